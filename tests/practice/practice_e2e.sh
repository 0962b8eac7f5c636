#!/bin/bash
# velmora plays the practice game in Chromium from start to finish, on the
# private X server with-x11.sh gives it: a trap window covering the screen
# beneath everything records any press that misses the browser, the page is
# zoomed to 125 percent, AutoPlay is pressed with a real click, and velmora
# must reset the zoom, find the game and play two whole rounds (a scene and
# two mini-games each). Then the game's own counts and velmora's statistics
# must agree, with no press outside the game and none on nothing.
# Usage: practice_e2e.sh BIN_DIR [ROUNDS] [TIMEOUT_S]   (under with-x11.sh)
set -u
bin=$1
rounds=${2:-2}
limit=${3:-540}

tmp=$(mktemp -d /tmp/velmora-e2e-XXXXXX)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -- "-${pids[i]}" 2>/dev/null || kill "${pids[i]}" 2>/dev/null
    wait "${pids[i]}" 2>/dev/null
  done
  if [ "${keep:-0}" -eq 0 ]; then
    rm -rf "$tmp"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "practice_e2e: FAIL: $*" >&2
  "$bin/velmora-inspect" screen "$tmp/screen-at-failure.bmp" >/dev/null 2>&1
  echo "--- practice log (last lines)" >&2
  tail -n 25 "$tmp/practice.log" >&2
  echo "--- velmora log (last lines)" >&2
  tail -n 25 "$tmp/velmora.err" >&2
  echo "--- kept: $tmp (the screen at the failure: screen-at-failure.bmp)" >&2
  keep=1
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.25
  done
  "$@" >/dev/null 2>&1
}

# Runs a program in a process group of its own, so it goes with its helpers.
start() {
  setsid "$@" &
  pids+=($!)
}

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')

# 1. The trap: a desktop window under everything, logging every press.
start "$bin/velmora-test-window" --out "$tmp/trap.txt" --type desktop --title "trap" \
  --geometry "${screen_w}x${screen_h}+0+0" --undecorated
wait_for 20 grep -q '^ready' "$tmp/trap.txt" || fail "the trap window did not come up"

# 2. The game's server and the browser showing it, zoomed to 125 percent.
start "$bin/velmora-practice" --port 0 --port-file "$tmp/port" --log "$tmp/practice.log" \
  >/dev/null 2>&1
wait_for 20 test -s "$tmp/port" || fail "the practice server did not start"
port=$(cat "$tmp/port")
state() { curl -sf "http://127.0.0.1:$port/state" | awk -v k="$1" '$1 == k { print $2 }'; }

start chromium --no-sandbox --disable-gpu --no-first-run --no-default-browser-check \
  --disable-background-networking --disable-component-update --disable-sync \
  --password-store=basic --test-type --force-device-scale-factor=1 --force-color-profile=srgb \
  --disable-features=Translate --user-data-dir="$tmp/profile" \
  --window-size=1000,800 --window-position=0,0 "http://127.0.0.1:$port/" \
  >"$tmp/chromium.log" 2>&1
wait_for 60 xdotool search --name "^Practice game" || fail "chromium did not show the page"
browser=$(xdotool search --name "^Practice game" | head -n 1)
xdotool windowactivate --sync "$browser" >/dev/null 2>&1
sleep 1 # the page's first picture
xdotool key --window "$browser" ctrl+equal
sleep 0.3
xdotool key --window "$browser" ctrl+equal

# 3. velmora in a folder of its own: its settings, data files and log.
mkdir -p "$tmp/velmora"
cp "$bin/velmora" "$bin/mps.txt" "$bin/questions.txt" "$tmp/velmora/"
ln -s "$bin/pack" "$tmp/velmora/pack"
(cd "$tmp/velmora" && exec setsid ./velmora 2>"$tmp/velmora.err") &
pids+=($!)
wait_for 30 xdotool search --name "^Velmora 9.4" || fail "velmora's window did not come up"
dialog=$(xdotool search --name "^Velmora 9.4" | head -n 1)
# Beside the browser, so it covers no part of the game.
xdotool windowmove --sync "$dialog" $((screen_w - 300)) 60 >/dev/null 2>&1
sleep 0.5
X=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ { print $4 }')
Y=$(xwininfo -id "$dialog" | awk '/Absolute upper-left Y/ { print $4 }')
# The browser in front, where velmora owes it the zoom reset; AutoPlay once
# velmora has found the game at 100 percent.
xdotool windowactivate "$browser" >/dev/null 2>&1
wait_for 60 grep -q "status: Monitoring game" "$tmp/velmora.err" ||
  fail "velmora did not find the game"
grep -q "zoom reset sent" "$tmp/velmora.err" || fail "velmora found the game without a zoom reset"
# The AutoPlay button's middle, in the dialog's client area.
xdotool mousemove --sync $((X + 171)) $((Y + 247)) click 1
started=$SECONDS
xdotool windowactivate "$browser" >/dev/null 2>&1
wait_for 10 grep -q "status: Playing" "$tmp/velmora.err" || fail "AutoPlay did not start"

# 4. Play until the rounds are done, watching both sides.
end=$((SECONDS + limit))
while [ $SECONDS -lt $end ]; do
  done_rounds=$(state rounds_finished)
  counted=$(grep -c "STATS Rounds: " "$tmp/velmora.err")
  if [ "${done_rounds:-0}" -ge "$rounds" ] && [ "$counted" -ge "$rounds" ]; then
    break
  fi
  kill -0 "${pids[-1]}" 2>/dev/null || fail "velmora ended by itself"
  sleep 1
done
took=$((SECONDS - started))
[ "$(state rounds_finished)" -ge "$rounds" ] ||
  fail "the game finished $(state rounds_finished) of $rounds rounds in ${limit}s"

stats=$(grep "STATS Rounds: $rounds " "$tmp/velmora.err" | head -n 1)
[ -n "$stats" ] || fail "velmora counted no round $rounds (its last: $(grep 'STATS' "$tmp/velmora.err" | tail -n 1))"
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
[ "$solved" -ge $((2 * rounds)) ] || fail "only $solved mini-games solved"
[ "$hiscore" = "$best" ] || fail "velmora's HiScore $hiscore, the game's best round $best"
[ "$tokens" = "$game_tokens" ] || fail "velmora's Tokens $tokens, the game gave $game_tokens"
echo "practice_e2e: PASS"
