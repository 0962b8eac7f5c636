#!/bin/bash
# Checks the formatting and the layering, builds everything and runs every
# test: the plain build and its Debian package, the Windows cross build with
# its tests under Wine and its installer, then the unit tests again under the
# address and undefined-behaviour sanitizers, and the engine's plan hand-over
# under the thread sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

tools/install-deps.sh
tools/check-format.sh
tools/check-layers.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
(cd build && ctest --output-on-failure -j"$JOBS")
tools/check-deb.sh build

tools/check-windows.sh build-win

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=address,undefined \
  -DVELMORA_BENCH=OFF
cmake --build build-asan -j"$JOBS"
(cd build-asan && ctest --output-on-failure -j"$JOBS" -L unit)

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=thread \
  -DVELMORA_BENCH=OFF
cmake --build build-tsan -j"$JOBS" --target engine_concurrency_tests engine_decide_tests
build-tsan/bin/engine_concurrency_tests
build-tsan/bin/engine_decide_tests
