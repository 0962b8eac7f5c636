# shellcheck shell=bash
# Sourced by tools/run.sh, tools/soak.sh and the end-to-end tests: starts the
# practice game's server, a browser showing it and velmora on $DISPLAY, and
# presses AutoPlay with a real click once velmora has found the game.
# Every process goes in a process group of its own and session_stop ends
# them all, newest first.
#
#   session_start_trap DIR         a desktop window under everything that logs presses
#   session_start_game BIN DIR     the server; sets session_url
#   session_start_browser DIR      Chromium on session_url, with session_browser_flags
#                                  added, drawing at session_device_scale (1 unless
#                                  set); sets session_browser
#   session_start_firefox DIR      Firefox ESR on session_url, in a fresh profile in
#                                  DIR/firefox-profile; sets session_browser
#   session_start_velmora BIN DIR [private|learn]
#                                  velmora (private: a copy in DIR/velmora with
#                                  its own settings and log; learn: such a copy
#                                  with an empty question file and learning from
#                                  the player's play on); sets session_velmora,
#                                  session_velmora_log and session_dialog
#   session_zoom_in                the page to 125 percent (Ctrl+plus twice)
#   session_autoplay               waits for velmora to find the game, presses AutoPlay
#   session_autoplay_button        prints where AutoPlay (STOP while playing) is: x y
#   session_stop

session_pids=()
session_browser_flags=()
session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
session_device_scale=1

session_stop() {
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    kill -- "-${session_pids[i]}" 2>/dev/null || kill "${session_pids[i]}" 2>/dev/null || true
    wait "${session_pids[i]}" 2>/dev/null || true
  done
  session_pids=()
}

# Waits up to $1 seconds for the command after it to succeed.
session_wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  "$@" >/dev/null 2>&1
}

session_screen_size() {
  xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }'
}

session_start_trap() {
  local dir=$1 bin=$2 w h
  read -r w h < <(session_screen_size)
  setsid "$bin/velmora-test-window" --out "$dir/trap.txt" --type desktop --title "trap" \
    --geometry "${w}x${h}+0+0" --undecorated &
  session_pids+=($!)
  session_wait_for 20 grep -q '^ready' "$dir/trap.txt"
}

session_start_game() {
  local bin=$1 dir=$2
  rm -f "$dir/port"
  setsid "$bin/velmora-practice" --port 0 --port-file "$dir/port" --log "$dir/practice.log" \
    >/dev/null 2>&1 &
  session_pids+=($!)
  session_wait_for 20 test -s "$dir/port" || return 1
  session_url="http://127.0.0.1:$(cat "$dir/port")/"
}

# One value of the game's /state.
session_state() {
  curl -sf "${session_url}state" | awk -v k="$1" '$1 == k { print $2 }'
}

session_start_browser() {
  local dir=$1 flags=("${session_browser_flags[@]}")
  # Chromium's sandbox refuses root; the infobar that says so is hidden.
  if [ "$(id -u)" -eq 0 ]; then
    flags+=(--no-sandbox --test-type)
  fi
  setsid chromium "${flags[@]}" --disable-gpu --no-first-run --no-default-browser-check \
    --disable-background-networking --disable-component-update --disable-sync \
    --disable-features=Translate --password-store=basic --force-device-scale-factor="$session_device_scale" \
    --force-color-profile=srgb --user-data-dir="$dir/profile" \
    --window-size=1000,800 --window-position=0,0 "$session_url" >"$dir/chromium.log" 2>&1 &
  session_pids+=($!)
  session_wait_for 60 xdotool search --name "^Practice game" || return 1
  session_browser=$(xdotool search --name "^Practice game" | head -n 1)
  timeout 5 xdotool windowactivate --sync "$session_browser" >/dev/null 2>&1 || true
}

# The same window as Chromium's, at the same place. The profile's prefs
# (firefox-user.js) keep first-run pages and bars off the page, and the
# window's size and place are the ones a profile remembers from a last run.
session_start_firefox() {
  local dir=$1 profile=$1/firefox-profile
  mkdir -p "$profile"
  cp "$session_dir/firefox-user.js" "$profile/user.js"
  cat >"$profile/xulstore.json" <<'JSON'
{"chrome://browser/content/browser.xhtml":{"main-window":{"screenX":"0","screenY":"0","width":"1000","height":"800","sizemode":"normal"}}}
JSON
  MOZ_ENABLE_WAYLAND=0 MOZ_CRASHREPORTER_DISABLE=1 setsid firefox-esr --no-remote --new-instance \
    --profile "$profile" "$session_url" >"$dir/firefox.log" 2>&1 &
  session_pids+=($!)
  session_wait_for 60 xdotool search --name "^Practice game" || return 1
  session_browser=$(xdotool search --name "^Practice game" | head -n 1)
  timeout 5 xdotool windowactivate --sync "$session_browser" >/dev/null 2>&1 || true
}

session_zoom_in() {
  sleep 1 # the page's first picture
  xdotool key --window "$session_browser" ctrl+equal
  sleep 0.3
  xdotool key --window "$session_browser" ctrl+equal
}

session_start_velmora() {
  local bin=$1 dir=$2 private=${3:-}
  local folder=$bin
  if [ -n "$private" ]; then
    folder=$dir/velmora
    mkdir -p "$folder"
    cp "$bin/velmora" "$bin/mps.txt" "$bin/questions.txt" "$folder/"
    ln -sfn "$bin/pack" "$folder/pack"
  fi
  if [ "$private" = learn ]; then
    : >"$folder/questions.txt"
    printf '[VELMORA]\nLearnFromPlay:=1\n' >"$folder/Korvalen.ini"
  fi
  session_velmora_log=$dir/velmora.log
  (cd "$folder" && exec setsid ./velmora 2>"$session_velmora_log") &
  session_velmora=$!
  session_pids+=("$session_velmora")
  session_wait_for 30 xdotool search --name "^Velmora 9.4" || return 1
  session_dialog=$(xdotool search --name "^Velmora 9.4" | head -n 1)
  # Beside the browser, so it covers no part of the game.
  local w h
  read -r w h < <(session_screen_size)
  if [ "$w" -ge 1300 ]; then
    timeout 5 xdotool windowmove --sync "$session_dialog" $((w - 300)) 60 >/dev/null 2>&1 || true
  fi
}

# The middle of the AutoPlay button (STOP while playing), in screen pixels.
session_autoplay_button() {
  local info x y top
  info=$(xwininfo -id "$session_dialog")
  x=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
  # Whatever the window holds above its 328-pixel skin (a menu bar) pushes
  # the skin down.
  top=$(($(awk '/Height:/ { print $2 }' <<<"$info") - 328))
  [ "$top" -ge 0 ] || top=0
  # The button's middle, in the skin's pixels.
  echo $((x + 171)) $((y + top + 247))
}

session_autoplay() {
  # The browser in front, where velmora owes it the zoom reset; AutoPlay
  # only once velmora has found the game.
  xdotool windowactivate "$session_browser" >/dev/null 2>&1 || true
  session_wait_for 60 grep -q "status: Monitoring game" "$session_velmora_log" || return 1
  local x y try under
  for try in 1 2; do
    read -r x y < <(session_autoplay_button)
    xdotool mousemove --sync "$x" "$y" click 1
    under=$(xdotool getmouselocation --shell 2>/dev/null | awk -F= '/^WINDOW=/ { print $2 }')
    xdotool windowactivate "$session_browser" >/dev/null 2>&1 || true
    # "Playing" shows at the next half-second monitor tick once AutoPlay is on.
    session_wait_for 8 grep -q "status: Playing" "$session_velmora_log" && return 0
    grep -q "AutoPlay stays off" "$session_velmora_log" && return 1
    # Like a user whose click went astray: say where it went, bring velmora
    # up and press once more.
    echo "session: the AutoPlay press at $x,$y (try $try) changed nothing; under the pointer:" \
      "window $under, velmora's window $session_dialog at" \
      "$(xwininfo -id "$session_dialog" 2>&1 | awk '/Absolute upper-left|Width:|Height:|Map State/' | tr -s ' \n' ' ')" >&2
    xdotool windowactivate --sync "$session_dialog" >/dev/null 2>&1 ||
      xdotool windowraise "$session_dialog" >/dev/null 2>&1 || true
  done
  return 1
}
