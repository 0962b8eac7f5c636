#!/bin/bash
# velmora plays the practice game in Chromium from start to finish, on the
# private X server with-x11.sh gives it: a trap window covering the screen
# beneath everything records any press that misses the browser, the page is
# zoomed to 125 percent, AutoPlay is pressed with a real click, and velmora
# must reset the zoom, find the game and play two whole rounds (a scene and
# eight mini-games each). Then the game's own counts and velmora's statistics
# must agree, with no press outside the game and none on nothing. Last, in
# the middle of the next round, the user's hand takes the pointer to STOP
# just after one of velmora's presses and rests there: velmora must not press
# the game while the hand is on its window, the click stops play, and still
# nothing was pressed on nothing or outside.
# Usage: practice_e2e.sh BIN_DIR [ROUNDS] [TIMEOUT_S]   (under with-x11.sh)
set -u
bin=$1
rounds=${2:-2}
limit=${3:-540}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
# shellcheck source=e2e_rounds.sh
. "$here/e2e_rounds.sh"
e2e_begin practice_e2e chromium

state() { session_state "$1"; }

e2e_start_zoomed session_start_browser
# Play until the rounds are done, watching both sides.
e2e_play_rounds "$rounds" "$limit"
# The hand comes to STOP just after a press of velmora's, mid-play.
stop_started=$SECONDS
presses_above() { [ "$(state presses)" -gt "$1" ]; }
session_wait_for 20 presses_above "$(state presses)" || fail "velmora pressed nothing more after the rounds"
read -r stop_x stop_y < <(session_autoplay_button)
monitoring=$(grep -c "status: Monitoring game" "$tmp/velmora.log")
xdotool mousemove --sync "$stop_x" "$stop_y"
sleep 0.3 # a press already sent reaches the game
resting=$(state presses)
sleep 1.5 # longer than two play ticks
[ "$(state presses)" = "$resting" ] ||
  fail "velmora pressed the game $(($(state presses) - resting)) times while the hand was on its window"
xdotool click 1
stopped() { [ "$(grep -c "status: Monitoring game" "$tmp/velmora.log")" -gt "$monitoring" ]; }
session_wait_for 5 stopped || fail "the click on STOP did not stop play"
after_stop=$(state presses)
sleep 1
[ "$(state presses)" = "$after_stop" ] || fail "velmora pressed the game after STOP"
[ "$resting" = "$after_stop" ] || fail "a press reached the game while STOP was being pressed"
misses=$(grep -c '^[0-9:]* nothing: ' "$tmp/practice.log")
outside=$(grep -c '^[0-9:]* outside: ' "$tmp/practice.log")
[ "$misses" -eq 0 ] || fail "$misses presses on nothing in the game after STOP was pressed mid-play"
[ "$outside" -eq 0 ] || fail "$outside presses outside the game after STOP was pressed mid-play"
gave_way=$(grep -c "the pointer is on velmora's own window" "$tmp/velmora.log")
echo "practice_e2e: STOP mid-play took $((SECONDS - stop_started))s; game presses stayed at" \
  "$resting; velmora gave way to the hand $gave_way times"

echo "practice_e2e: PASS"
