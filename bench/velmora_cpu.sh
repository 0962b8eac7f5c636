#!/bin/bash
# velmora's own processor time while it monitors a located game: a composed
# game screen shown in a browser-like window on a private X server, velmora
# started beside it, and its user and system time read from /proc over
# SECONDS (60 by default) after a warm-up. Prints the share of one core
# against the 1 % goal. Usage: bench/velmora_cpu.sh [SECONDS] (after a build)
set -euo pipefail
cd "$(dirname "$0")/.."
run_seconds=${1:-60}
bin=${VELMORA_BIN:-build/bin}

if [ -z "${VELMORA_CPU_INNER:-}" ]; then
  exec env VELMORA_CPU_INNER=1 tests/platform/with-x11.sh "$0" "$run_seconds"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

"$bin/velmora-test-window" --out "$tmp/window.log" --undecorated --title practice \
  --geometry 1280x800+0+0 --bmp build/sample/scene-plain.bmp &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$tmp/window.log" 2>/dev/null && break; sleep 0.1; done

"$bin/velmora" 2>"$tmp/velmora.log" &
velmora=$!
pids+=("$velmora")
sleep 10 # start-up, locate and the first scans are not the steady state

ticks() { awk '{print $14 + $15}' "/proc/$velmora/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$run_seconds"
after=$(ticks)
percent=$(awk -v d=$((after - before)) -v hz="$hz" -v s="$run_seconds" \
  'BEGIN { printf "%.3f", 100 * d / hz / s }')
clicks=$(grep -c "^press" "$tmp/window.log" || true)
grep -q "status: Monitoring game..." "$tmp/velmora.log" ||
  { cat "$tmp/velmora.log" >&2; echo "velmora_cpu: the game was never located" >&2; exit 1; }
echo "velmora monitoring a located game: $percent % of one core over ${run_seconds} s" \
  "(goal 1 %, ratio $(awk -v p="$percent" 'BEGIN { printf "%.3f", p / 1 }')); clicks on the game: $clicks"
