#!/bin/bash
# Long play on the practice game, on a private Xvfb: velmora plays it with
# AutoPlay for MINUTES minutes (60 by default) while every minute its memory
# (resident set), its processor use over that minute and its click accuracy
# (presses that hit something in the game, of all presses) are printed.
# Not part of the tests; it needs the build (tools/run.sh or tools/check.sh).
# Usage: tools/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
case "$minutes" in
  '' | *[!0-9]*) echo "usage: tools/soak.sh [MINUTES]" >&2; exit 2 ;;
esac
for program in velmora velmora-practice velmora-test-window velmora-inspect; do
  if [ ! -x "build/bin/$program" ]; then
    echo "soak: build/bin/$program is missing; build first (tools/run.sh)" >&2
    exit 1
  fi
done

soak() {
  local minutes=$1 bin=$PWD/build/bin
  soak_dir=$(mktemp -d /tmp/velmora-soak-XXXXXX)
  local dir=$soak_dir
  # shellcheck source=../practice/session.sh
  . practice/session.sh
  # The logs stay for a look afterwards; the browser's profile goes.
  trap 'session_stop; rm -rf "$soak_dir/profile"' EXIT
  trap 'exit 130' INT TERM
  session_start_trap "$dir" "$bin" || { echo "soak: no trap window" >&2; return 1; }
  session_start_game "$bin" "$dir" || { echo "soak: the practice server did not start" >&2; return 1; }
  session_start_browser "$dir" || { echo "soak: chromium did not show the game" >&2; return 1; }
  session_start_velmora "$bin" "$dir" private || { echo "soak: velmora did not start" >&2; return 1; }
  session_autoplay || { echo "soak: AutoPlay did not start; see $dir/velmora.log" >&2; return 1; }

  local ticks pid=$session_velmora
  ticks=$(getconf CLK_TCK)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  local before now rss presses missed outside trapped rounds accuracy
  before=$(cpu_ticks)
  echo "soak: velmora (pid $pid) plays for $minutes minutes; files in $dir"
  printf '%6s %10s %8s %8s %8s %8s %8s %9s\n' minute rss_kib cpu_% presses missed outside trapped accuracy
  for ((m = 1; m <= minutes; m++)); do
    sleep 60
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "soak: velmora ended in minute $m; its log: $dir/velmora.log" >&2
      return 1
    fi
    now=$(cpu_ticks)
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    presses=$(session_state presses)
    missed=$(session_state missed_presses)
    outside=$(session_state outside_presses)
    trapped=$(grep -c '^press ' "$dir/trap.txt" || true)
    rounds=$(session_state rounds_finished)
    # Of every press, on the page or past the browser onto the trap.
    accuracy=$(awk -v p="$presses" -v t="$trapped" -v bad=$((missed + outside)) \
      'BEGIN { if (p + t == 0) print "-"; else printf "%.4f", (p - bad) / (p + t) }')
    printf '%6d %10d %8s %8d %8d %8d %8d %9s   rounds %d\n' "$m" "$rss" \
      "$(awk -v d=$((now - before)) -v t="$ticks" 'BEGIN { printf "%.1f", 100 * d / t / 60 }')" \
      "$presses" "$missed" "$outside" "$trapped" "$accuracy" "$rounds"
    before=$now
  done
  echo "soak: done; the game's totals:"
  curl -sf "${session_url}state" | sed 's/^/  /'
}

export -f soak
tests/platform/with-x11.sh --size 1600x1000 bash -c 'soak "$1"' soak "$minutes"
