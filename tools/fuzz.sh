#!/bin/bash
# Builds every libFuzzer target with clang and runs each for SECONDS (300 by
# default), as many at once as there are cores. Prints each target's
# executions and whether it stopped; exits non-zero when any stopped. An input
# that stops a target is left in build-fuzz/artifacts/: copy it to
# tests/<module>/data/regressions/ so the unit tests replay it.
#   tools/fuzz.sh [SECONDS] [TARGET...]   (every target when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-300}
shift || true
JOBS=$(nproc)
OUT=build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_BENCH=OFF -DVELMORA_PLATFORM=null >/dev/null
targets=${*:-$(sed -n 's/^velmora_fuzz(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)}
# shellcheck disable=SC2086
cmake --build "$OUT" -j"$JOBS" --target $targets >/dev/null

# A folder holding one seed file, when the build has made that file.
seed_file() {
  if [ -f "$1" ]; then
    mkdir -p "$OUT/seeds/$2"
    cp "$1" "$OUT/seeds/$2/"
    echo "$OUT/seeds/$2"
  fi
}

# Seeds: the inputs that once broke a reader, and the shipped data files.
seeds_for() {
  case "$1" in
    fuzz_question_file) echo tests/data/data/regressions ;;
    fuzz_ini) echo tests/settings/data/regressions ;;
    fuzz_image_loader) echo tests/screen/data/regressions ;;
    fuzz_letter_table) echo tests/text/data/regressions ;;
    fuzz_version_number) echo tests/update/data/regressions ;;
    fuzz_title_fingerprints) seed_file build/bin/pack/fingerprints.txt "$1" ;;
    fuzz_pair_lists) seed_file build/bin/pack/pairs.txt "$1" ;;
    fuzz_pack_manifest) echo tests/screen/data/pack-seeds tests/screen/data/manifest-regressions ;;
    fuzz_zip_archive) echo tests/screen/data/pack-seeds ;;
    *) ;;
  esac
}

mkdir -p "$OUT/artifacts" "$OUT/logs"
run_one() {
  local target=$1 corpus="$OUT/corpus/$1" seeds=()
  mkdir -p "$corpus"
  for s in $(seeds_for "$target"); do
    [ -d "$s" ] && seeds+=("$s")
  done
  "$OUT/bin/$target" -max_total_time="$SECONDS_EACH" -print_final_stats=1 -rss_limit_mb=4096 \
    -artifact_prefix="$OUT/artifacts/$target-" "$corpus" "${seeds[@]}" \
    >"$OUT/logs/$target.log" 2>&1
}

pids=()
names=()
for target in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do
    sleep 1
  done
  run_one "$target" &
  pids+=($!)
  names+=("$target")
done

stopped=0
for i in "${!pids[@]}"; do
  target=${names[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$OUT/logs/$target.log" | tail -1)
  if [ "$status" -eq 0 ]; then
    printf '%-22s %12s executions  ran %ss, no stop\n' "$target" "${runs:-?}" "$SECONDS_EACH"
  else
    stopped=$((stopped + 1))
    printf '%-22s %12s executions  STOPPED (exit %d), see %s\n' "$target" "${runs:-?}" "$status" \
      "$OUT/logs/$target.log"
  fi
done
echo "fuzz: $stopped target(s) stopped"
[ "$stopped" -eq 0 ]
