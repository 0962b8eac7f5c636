#!/bin/bash
# velmora and the practice game in Chromium drawn at a device scale of 125,
# 150 and 200 percent, on the private X server with-x11.sh gives it: each
# time status line 0 must say at which scale the game is drawn and the log
# give the fix, AutoPlay pressed with a real click must stay off, and nothing
# may be pressed, in the game or on the trap window beneath the browser. The server, the trap and velmora
# start once; only Chromium is started again for each scale.
# Usage: scale_e2e.sh BIN_DIR   (under with-x11.sh)
set -u
bin=$1

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
e2e_begin scale_e2e chromium

session_start_trap "$tmp" "$bin" || fail "the trap window did not come up"
session_start_game "$bin" "$tmp" || fail "the practice server did not start"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up"
refused() { [ "$(grep -c "AutoPlay stays off" "$tmp/velmora.log")" -gt "$1" ]; }

for factor in 1.25 1.5 2; do
  percent=$(awk -v f="$factor" 'BEGIN { printf "%d", f * 100 + 0.5 }')
  session_device_scale=$factor
  session_start_browser "$tmp" || fail "chromium did not show the page at $percent percent"
  browser_pid=${session_pids[-1]}
  scale_is() { [ "$(session_state page_zoom)" = "$percent" ]; }
  session_wait_for 10 scale_is || fail "the page reports $(session_state page_zoom) percent, not $percent"
  status="status: Game drawn at $percent %: set the browser's scale to 100 %"
  session_wait_for 20 grep -qF "$status" "$tmp/velmora.log" ||
    fail "status line 0 did not say the game is drawn at $percent percent"
  grep -q "drawn at $percent % of its size.*--force-device-scale-factor" "$tmp/velmora.log" ||
    fail "the log gave no fix for Chromium at $percent percent"
  # velmora's window above the browser, which at 200 percent covers the screen.
  timeout 5 xdotool windowactivate --sync "$session_dialog" >/dev/null 2>&1 || true
  refusals=$(grep -c "AutoPlay stays off" "$tmp/velmora.log")
  read -r play_x play_y < <(session_autoplay_button)
  # The pointer still rests on the button from the last scale: a move
  # --sync to where it already is waits for a motion that never comes.
  xdotool mousemove --sync "$play_x" $((play_y + 30))
  xdotool mousemove --sync "$play_x" "$play_y" click 1
  session_wait_for 5 refused "$refusals" || fail "AutoPlay did not stay off at $percent percent"
  sleep 1 # a press already sent would reach the game
  presses=$(session_state presses)
  trapped=$(grep -cE '^(press|release) ' "$tmp/trap.txt")
  [ "${presses:-1}" -eq 0 ] || fail "the game counted $presses presses at $percent percent"
  [ "$trapped" -eq 0 ] || fail "$trapped presses reached the trap at $percent percent"
  echo "scale_e2e: $percent % told, no press"
  kill -- "-$browser_pid" 2>/dev/null
  wait "$browser_pid" 2>/dev/null
  unset 'session_pids[-1]'
  rm -rf "$tmp/profile"
done
echo "scale_e2e: PASS"
