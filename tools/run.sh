#!/bin/bash
# The main job. Until the desktop program exists it builds everything and
# inspects a sample capture that the build makes.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

inspect=build/bin/velmora-inspect
capture=build/sample/capture.bmp
template=build/sample/template.bmp
echo "== velmora-inspect on the sample capture $capture (1000 x 800)"
echo "-- the hash of the whole capture:"
"$inspect" hash "$capture"
echo "-- the scene id of the 49 x 11 rectangle 100,100,148,110:"
"$inspect" sceneid "$capture" 100,100,148,110
echo "-- where the 23 x 23 template $template is (hidden with its centre at 742 528):"
"$inspect" find "$capture" "$template"
echo "-- the same search limited to the rectangle 600,400,999,799, with tolerance 35:"
"$inspect" find "$capture" "$template" --rect 600,400,999,799 --tolerance 35
echo "-- how many pixels of the template's magenta-ring colour 0x00ff1ec8 (within 10) lie in 700,500,799,599:"
"$inspect" count "$capture" 700,500,799,599 0x00ff1ec8 10
echo
echo "== velmora-inspect scan on two composed practice captures (the pack and data files are in build/bin)"
echo "-- a hidden-object scene: phase, origin, signature, scene name, item bar, the decision and its targets:"
"$inspect" scan build/sample/scene.bmp 2>/dev/null
echo "-- an end-of-round dialog: the buttons found, tokens and score read from the dialog, the decision:"
"$inspect" scan build/sample/round-end.bmp 2>/dev/null
