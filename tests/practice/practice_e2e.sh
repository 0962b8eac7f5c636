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
# shellcheck source=../../practice/session.sh
. "$here/../../practice/session.sh"

tmp=$(mktemp -d /tmp/velmora-e2e-XXXXXX)
keep=0
cleanup() {
  session_stop
  [ "$keep" -eq 0 ] && rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "practice_e2e: FAIL: $*" >&2
  "$bin/velmora-inspect" screen "$tmp/screen-at-failure.bmp" >/dev/null 2>&1
  echo "--- practice log (last lines)" >&2
  tail -n 25 "$tmp/practice.log" >&2
  echo "--- velmora log (last lines)" >&2
  tail -n 25 "$tmp/velmora.log" >&2
  echo "--- kept: $tmp (the screen at the failure: screen-at-failure.bmp)" >&2
  keep=1
  exit 1
}

if ! command -v chromium >/dev/null; then
  echo "practice_e2e: chromium is not installed; skipped"
  exit 77
fi

session_start_trap "$tmp" "$bin" || fail "the trap window did not come up"
session_start_game "$bin" "$tmp" || fail "the practice server did not start"
session_start_browser "$tmp" || fail "chromium did not show the page"
zoom_is() { [ "$(session_state page_zoom)" = "$1" ]; }
session_zoom_in
session_wait_for 20 zoom_is 125 ||
  fail "the page never showed at 125 percent (it reports $(session_state page_zoom))"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up"
session_autoplay || fail "velmora did not find the game, or AutoPlay did not start"
grep -q "zoom reset sent" "$tmp/velmora.log" || fail "velmora found the game without a zoom reset"
session_wait_for 5 zoom_is 100 || fail "the page is at $(session_state page_zoom) percent"
started=$SECONDS
state() { session_state "$1"; }

# Play until the rounds are done, watching both sides.
end=$((SECONDS + limit))
while [ $SECONDS -lt $end ]; do
  done_rounds=$(state rounds_finished)
  counted=$(grep -c "STATS Rounds: " "$tmp/velmora.log")
  if [ "${done_rounds:-0}" -ge "$rounds" ] && [ "$counted" -ge "$rounds" ]; then
    break
  fi
  kill -0 "$session_velmora" 2>/dev/null || fail "velmora ended by itself"
  sleep 1
done
took=$((SECONDS - started))
[ "$(state rounds_finished)" -ge "$rounds" ] ||
  fail "the game finished $(state rounds_finished) of $rounds rounds in ${limit}s"

stats=$(grep "STATS Rounds: $rounds " "$tmp/velmora.log" | head -n 1)
[ -n "$stats" ] || fail "velmora counted no round $rounds (its last: $(grep 'STATS' "$tmp/velmora.log" | tail -n 1))"
hiscore=$(sed -E 's/.*HiScore: ([0-9]+).*/\1/' <<<"$stats")
tokens=$(sed -E 's/.* Tokens: ([0-9]+).*/\1/' <<<"$stats")

# The game's counts at the moment velmora saw round $rounds end.
best=$(grep -E "round [0-9]+ ends with score" "$tmp/practice.log" | head -n "$rounds" |
  sed -E 's/.*ends with score ([0-9]+).*/\1/' | sort -n | tail -n 1)
game_tokens=$(grep -E "round [0-9]+ ends with score" "$tmp/practice.log" | head -n "$rounds" |
  sed -E 's/.* and ([0-9]+) tokens.*/\1/' | awk '{ s += $1 } END { print s + 0 }')
misses=$(grep -c '^[0-9:]* nothing: ' "$tmp/practice.log")
outside=$(grep -c '^[0-9:]* outside: ' "$tmp/practice.log")
trapped=$(grep -cE '^(press|release) ' "$tmp/trap.txt")
solved=$(state minigames_solved)

echo "practice_e2e: $rounds rounds in ${took}s; game: best score $best, tokens $game_tokens," \
  "$(state items_found) items, $solved mini-games, $(state presses) presses," \
  "$misses on nothing, $outside outside the game; trap: $trapped; velmora: $stats"

[ "$trapped" -eq 0 ] || fail "$trapped presses reached the trap beneath the browser"
[ "$outside" -eq 0 ] || fail "$outside presses on the page outside the game"
[ "$misses" -eq 0 ] || fail "$misses presses on nothing in the game"
[ "$solved" -ge $((8 * rounds)) ] || fail "only $solved mini-games solved"
[ "$hiscore" = "$best" ] || fail "velmora's HiScore $hiscore, the game's best round $best"
[ "$tokens" = "$game_tokens" ] || fail "velmora's Tokens $tokens, the game gave $game_tokens"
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
