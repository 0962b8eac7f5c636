#!/bin/bash
# The main job: installs what is missing, builds everything, and starts the
# practice game (its server on 127.0.0.1 and Chromium showing it) with the
# desktop program velmora beside it, ready for AutoPlay.
# With a display everything runs there until velmora's window is closed.
# With none it all runs on a private Xvfb with openbox, AutoPlay is pressed
# for you, and a picture of the screen is saved every few seconds, for
# SECONDS seconds (default 300) or until Ctrl+C.
# "learn" starts velmora knowing no scene, with an empty question file and
# learning from the player's play on: play a scene by hand and velmora
# writes where its items lie; it needs a display, for the hand.
# Usage: tools/run.sh [SECONDS]
#        tools/run.sh learn
set -euo pipefail
cd "$(dirname "$0")/.."
learn=0
if [ "${1:-}" = learn ]; then
  learn=1
  shift
fi
seconds=${1:-300}
case "$seconds" in
  '' | *[!0-9]*) echo "usage: tools/run.sh [SECONDS] | tools/run.sh learn" >&2; exit 2 ;;
esac
if [ "$learn" -eq 1 ] && ! { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  echo "tools/run.sh learn: no display; learning needs you to play a scene by hand" >&2
  exit 2
fi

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
  if [ "$mode" = learn ]; then
    session_start_velmora "$bin" "$run" learn || { echo "== velmora did not start" >&2; return 1; }
    cat <<EOF
== velmora knows no scene yet (an empty questions.txt) and learns from your play
   (its log: $run/velmora.log; Options > "Learn from my play" is ticked).
   1. In the browser, press OK to start the round.
   2. Find every item of the scene by hand, one click each; velmora's status
      line says "Learning..." with the count of places learned, and each
      place is one "learned scene" line in its log.
   3. What it learned is in $run/velmora/questions.learned.txt.
   4. When the scene comes again, press AutoPlay: velmora plays it from
      what it learned. Close velmora's window to end it all.
EOF
    wait "$session_velmora" || true
    return 0
  fi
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

if [ "$learn" -eq 1 ]; then
  echo "== the practice game and velmora, learning, on $DISPLAY"
  session learn "$seconds"
elif [ "$mode" = display ]; then
  echo "== the practice game and velmora on $DISPLAY"
  session display "$seconds"
else
  echo "== no display: the practice game and velmora on a private Xvfb"
  export -f session
  tests/platform/with-x11.sh --size 1600x1000 bash -c 'session headless "$1"' run "$seconds"
fi
