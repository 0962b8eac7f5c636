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
  rm -rf "$run"
  mkdir -p "$run/screens"
  local pids=()
  # shellcheck disable=SC2317 # called by the trap
  stop() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
      kill -- "-${pids[i]}" 2>/dev/null || kill "${pids[i]}" 2>/dev/null || true
      wait "${pids[i]}" 2>/dev/null || true
    done
  }
  trap stop EXIT
  trap 'exit 130' INT TERM

  setsid "$bin/velmora-practice" --port 0 --port-file "$run/port" --log "$run/practice.log" \
    >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 1 100); do [ -s "$run/port" ] && break; sleep 0.1; done
  local url="http://127.0.0.1:$(cat "$run/port")/"
  setsid chromium --no-first-run --no-default-browser-check --disable-background-networking \
    --disable-sync --password-store=basic --force-device-scale-factor=1 \
    --user-data-dir="$run/profile" --window-size=1000,800 --window-position=0,0 \
    $([ "$mode" = headless ] && echo --no-sandbox --test-type --disable-gpu) "$url" \
    >"$run/chromium.log" 2>&1 &
  pids+=($!)
  echo "== the practice game: $url (its log: $run/practice.log)"

  setsid "$bin/velmora" 2>"$run/velmora.log" &
  pids+=($!)
  local velmora=${pids[-1]} dialog=""
  for _ in $(seq 1 300); do
    dialog=$(xdotool search --name "^Velmora 9.4" 2>/dev/null | head -n 1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  if [ -z "$dialog" ]; then
    echo "== velmora's window did not come up; its log: $run/velmora.log" >&2
    return 1
  fi

  if [ "$mode" = display ]; then
    echo "== velmora is ready: press AutoPlay to play the practice game;" \
      "close velmora's window to end it all"
    wait "$velmora" || true
    return 0
  fi

  # Headless: velmora beside the browser, AutoPlay pressed by a real click.
  local width
  width=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1] }')
  xdotool windowmove --sync "$dialog" $((width - 300)) 60 >/dev/null 2>&1 || true
  sleep 3 # chromium shows the page
  local x y
  x=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { print $4 }')
  y=$(xwininfo -id "$dialog" | awk '/Absolute upper-left Y/ { print $4 }')
  xdotool mousemove --sync $((x + 171)) $((y + 247)) click 1 # the AutoPlay button
  local browser
  browser=$(xdotool search --name "^Practice game" 2>/dev/null | head -n 1) &&
    xdotool windowactivate "$browser" >/dev/null 2>&1 || true
  echo "== AutoPlay is on; a picture of the screen every 5 s in $run/screens/" \
    "(the latest: build/velmora-screen.bmp) for ${seconds}s; Ctrl+C ends it"
  local shot=0 end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ] && kill -0 "$velmora" 2>/dev/null; do
    sleep 5
    shot=$((shot + 1))
    local file
    file=$(printf '%s/screens/screen-%03d.bmp' "$run" "$shot")
    "$bin/velmora-inspect" screen "$file" >/dev/null 2>&1 && cp "$file" build/velmora-screen.bmp
    echo "   $(date +%H:%M:%S) $file; the game: $(curl -sf "${url}state" |
      awk '$1 == "round" || $1 == "screen" || $1 == "rounds_finished" { printf "%s %s  ", $1, $2 }')"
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
