#!/bin/bash
# The main job. Until the desktop program exists it builds everything and
# inspects a sample capture that the build makes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
echo "== velmora-inspect on the sample capture build/sample/capture.bmp"
build/bin/velmora-inspect hash build/sample/capture.bmp
