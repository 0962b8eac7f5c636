#!/bin/bash
# The main job: installs what is missing, builds everything, and starts the
# desktop program velmora. With a display it runs there until its window is
# closed; with none it runs for a few seconds on a private Xvfb and leaves a
# picture of that screen behind, printing where it is.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== velmora on $DISPLAY: close its window or press Escape to end it"
  exec build/bin/velmora
fi

shot=$PWD/build/velmora-screen.bmp
echo "== no display: velmora runs for a few seconds on a private Xvfb"
tests/platform/with-x11.sh --size 480x400 bash -c '
  build/bin/velmora 2>build/velmora-run.log &
  pid=$!
  for _ in $(seq 1 100); do
    xdotool search --name "^Velmora 9.4" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2 # a few monitor ticks, so the status line has its text
  build/bin/velmora-inspect screen "$1"
  kill $pid
  wait $pid 2>/dev/null || true
' run "$shot"
echo "== the screen with velmora on it: $shot (its log: build/velmora-run.log)"
