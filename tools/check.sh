#!/bin/bash
# Checks the formatting and the layering, builds everything and runs every
# test: the plain build and its Debian package, the Windows cross build with
# its tests under Wine and its installer, then the unit tests again under the
# address and undefined-behaviour sanitizers, and the engine's plan hand-over
# under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

# Each stage says how long it took, so the slowest is plain in a CI log.
stage() {
  local name=$1
  shift
  local t0=$SECONDS
  echo "check: $name"
  "$@"
  echo "check: $name took $((SECONDS - t0)) s"
}

stage "dependencies" tools/install-deps.sh
stage "format" tools/check-format.sh
stage "layers" tools/check-layers.sh

stage "configure" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "build" cmake --build build -j"$JOBS"
stage "tests" ctest --test-dir build --output-on-failure -j"$JOBS"
stage "Debian package" tools/check-deb.sh build

stage "Windows" tools/check-windows.sh build-win

stage "sanitizer configure" cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
  -DVELMORA_SANITIZE=address,undefined -DVELMORA_BENCH=OFF
stage "sanitizer build" cmake --build build-asan -j"$JOBS" --target velmora_unit_tests
stage "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j"$JOBS" -L unit

stage "thread sanitizer configure" cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_SANITIZE=thread -DVELMORA_BENCH=OFF
stage "thread sanitizer build" cmake --build build-tsan -j"$JOBS" \
  --target engine_concurrency_tests engine_decide_tests
stage "thread sanitizer tests, concurrency" build-tsan/bin/engine_concurrency_tests
stage "thread sanitizer tests, decisions" build-tsan/bin/engine_decide_tests
echo "check: everything passed in $SECONDS s"
