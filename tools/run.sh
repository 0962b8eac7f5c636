#!/bin/bash
# The main job: installs what is missing, builds everything, and starts the
# practice game (its server on 127.0.0.1 and Chromium showing it) with the
# desktop program velmora beside it, ready for AutoPlay.
# With a display everything runs there until velmora's window is closed.
# With none it all runs on a private Xvfb with openbox, AutoPlay is pressed
# for you, and a picture of the screen is saved every few seconds, for
# SECONDS seconds (default 300) or until Ctrl+C.
# Usage: tools/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tools/run.sh [SECONDS]" >&2; exit 2 ;;
esac

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  mode=display
else
  mode=headless
fi

# The session itself; runs on whichever display DISPLAY names.
session() {
  local mode=$1 seconds=$2
  local bin=$PWD/build/bin run=$PWD/build/practice-run
  # shellcheck source=../practice/session.sh
  . practice/session.sh
  rm -rf "$run"
  mkdir -p "$run/screens"
  trap session_stop EXIT
  trap 'exit 130' INT TERM

  session_start_game "$bin" "$run" || { echo "== the practice server did not start" >&2; return 1; }
  session_start_browser "$run" || { echo "== chromium did not show $session_url" >&2; return 1; }
  echo "== the practice game: $session_url (its log: $run/practice.log)"
  if [ "$mode" = display ]; then
    session_start_velmora "$bin" "$run" || { echo "== velmora did not start" >&2; return 1; }
    echo "== velmora is ready (its log: $run/velmora.log): press AutoPlay to play the" \
      "practice game; close velmora's window to end it all"
    wait "$session_velmora" || true
    return 0
  fi

  session_start_velmora "$bin" "$run" private || { echo "== velmora did not start" >&2; return 1; }
  if ! session_autoplay; then
    echo "== velmora did not start playing; its log: $run/velmora.log" >&2
    return 1
  fi
  echo "== AutoPlay is on; a picture of the screen every 5 s in $run/screens/" \
    "(the latest: build/velmora-screen.bmp) for ${seconds}s; Ctrl+C ends it"
  local shot=0 end=$((SECONDS + seconds)) file
  while [ $SECONDS -lt $end ] && kill -0 "$session_velmora" 2>/dev/null; do
    sleep 5
    shot=$((shot + 1))
    file=$(printf '%s/screens/screen-%03d.bmp' "$run" "$shot")
    "$bin/velmora-inspect" screen "$file" >/dev/null 2>&1 && cp "$file" build/velmora-screen.bmp
    echo "   $(date +%H:%M:%S) $file: round $(session_state round)," \
      "$(session_state screen), $(session_state rounds_finished) rounds finished"
  done
  echo "== velmora's log: $run/velmora.log"
}

if [ "$mode" = display ]; then
  echo "== the practice game and velmora on $DISPLAY"
  session display "$seconds"
else
  echo "== no display: the practice game and velmora on a private Xvfb"
  export -f session
  tests/platform/with-x11.sh --size 1600x1000 bash -c 'session headless "$1"' run "$seconds"
fi
