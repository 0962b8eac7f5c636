#!/bin/bash
# velmora on the left of two monitors plays the practice game in Chromium on
# the right one. One wide X screen is split into two RandR monitors of
# different sizes (Xvfb's own two screens under Xinerama keep the root as
# wide as the first, so the second could not be read). The page reports each
# press in desktop pixels. Play Hint presses the start dialog's OK on the
# right monitor; velmora rings a scene item there, and the ring's middle,
# pressed in the game, finds that item; the next Play Hint finds an item on
# the right monitor too. Nothing may land beside the game or off it, and
# velmora's dialog stays on the left.
# Usage: two_monitors_e2e.sh BIN_DIR   (under with-x11.sh --size 2880x1024)
set -u
bin=$1

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
e2e_begin two_monitors_e2e chromium

# The left monitor and the right one, side by side, tops aligned.
left_w=1600
left_h=1000
right_w=1280
right_h=1024
# Where velmora's dialog is remembered: on the left monitor.
dialog_x=1200
dialog_y=60

started=$SECONDS

# The physical sizes give both monitors 96 dots per inch.
if ! xrandr --setmonitor LEFT "${left_w}/423x${left_h}/264+0+0" screen >/dev/null 2>&1 ||
  ! xrandr --setmonitor RIGHT "${right_w}/338x${right_h}/270+${left_w}+0" none >/dev/null 2>&1; then
  fail "the X server refused RandR monitors"
fi
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "not two monitors: $(xrandr --listmonitors)"

on_right() { [ "$1" -ge "$left_w" ] && [ "$1" -lt $((left_w + right_w)) ] && [ "$2" -ge 0 ] && [ "$2" -lt "$right_h" ]; }
geometry() { # x y w h of a window, frame excluded
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

session_start_trap "$tmp" "$bin" || fail "the trap window did not come up"
session_start_game "$bin" "$tmp" || fail "the practice server did not start"
session_start_browser "$tmp" || fail "chromium did not show the page"
timeout 5 xdotool windowmove --sync "$session_browser" "$left_w" 0 >/dev/null 2>&1
read -r bx by bw bh < <(geometry "$session_browser")
on_right "$bx" "$by" || fail "the browser is at $bx,$by, not on the right monitor"

mkdir -p "$tmp/velmora"
printf '[VELMORA]\nHintOverlay:=1\nWindowX:=%s\nWindowY:=%s\n' "$dialog_x" "$dialog_y" \
  >"$tmp/velmora/Korvalen.ini"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up"
timeout 5 xdotool windowmove --sync "$session_dialog" "$dialog_x" "$dialog_y" >/dev/null 2>&1
xdotool windowactivate "$session_browser" >/dev/null 2>&1
session_wait_for 30 grep -q "status: Monitoring game" "$tmp/velmora.log" ||
  fail "velmora did not find the game on the right monitor"

# Play Hint: one press, the start dialog's OK.
read -r ax ay < <(session_autoplay_button)
presses_are() { [ "$(session_state presses)" -ge "$1" ]; }
# One press of Play Hint; the game must count $1 presses. (Its one action
# waits while the click on velmora's window keeps the game behind it.)
play_hint_for() {
  xdotool mousemove --sync $((ax - 112)) $((ay + 36)) click 1
  session_wait_for 8 presses_are "$1"
}
play_hint_for 1 || fail "Play Hint pressed nothing"
read -r okx oky < <(grep -m 1 " screen: pressed at " "$tmp/practice.log" | sed -E 's/.* at ([0-9-]+),([0-9-]+).*/\1 \2/')
[ -n "${oky:-}" ] || fail "the page told no desktop point of the first press"
on_right "$okx" "$oky" || fail "the first press landed at $okx,$oky, not on the right monitor"
grep -m 1 -q "button: start-dialog: button" "$tmp/practice.log" || fail "the first press was not the OK button"

# The ring over the scene's first item: its window's middle.
ring_shown() {
  ring=$(xdotool search --classname velmora-hint | head -n 1)
  [ -n "$ring" ] && xwininfo -id "$ring" | grep -q IsViewable
}
session_wait_for 15 ring_shown || fail "no hint ring over the scene"
ring=$(xdotool search --classname velmora-hint | head -n 1)
read -r rx ry rw _ < <(geometry "$ring")
ring_x=$((rx + rw / 2))
ring_y=$((ry + rw / 2))
on_right "$ring_x" "$ring_y" || fail "the hint ring is at $ring_x,$ring_y, not on the right monitor"
if [ "$ring_x" -lt "$bx" ] || [ "$ring_x" -ge $((bx + bw)) ] || [ "$ring_y" -lt "$by" ] ||
  [ "$ring_y" -ge $((by + bh)) ]; then
  fail "the hint ring at $ring_x,$ring_y is off the browser"
fi

# The game's area on the screen, from the first press: where the page saw it
# on the desktop less where the game saw it in its area.
read -r okgx okgy < <(grep -m 1 "button: start-dialog: button" "$tmp/practice.log" |
  sed -E 's/.* at ([0-9-]+),([0-9-]+).*/\1 \2/')
area_x=$((okx - okgx))
area_y=$((oky - okgy))
on_right "$area_x" "$area_y" || fail "the game's area starts at $area_x,$area_y, not on the right monitor"

# The next Play Hint presses an item on the right monitor. (A fresh plan
# picks another item than the one ringed, as the planner varies its picks.)
play_hint_for 2 || fail "the second Play Hint pressed nothing"
read -r sx sy < <(grep " screen: pressed at " "$tmp/practice.log" | sed -n 2p | sed -E 's/.* at ([0-9-]+),([0-9-]+).*/\1 \2/')
sleep 0.5 # a stray press would be in by now
read -r vx vy vw _ < <(geometry "$session_dialog")
[ $((vx + vw)) -le "$left_w" ] || fail "velmora's dialog went to $vx,$vy, off the left monitor"
on_right "${sx:--1}" "${sy:--1}" || fail "the item press landed at ${sx:-none},${sy:-}, not on the right monitor"
grep " screen: pressed at " -A1 "$tmp/practice.log" | grep -q "^[0-9:]* item: scene .* found " ||
  fail "the second press found no item"

# The ring's middle, as a press in the game's area, finds an item too.
ring_gx=$((ring_x - area_x))
ring_gy=$((ring_y - area_y))
found_before=$(grep -c "^[0-9:]* item: " "$tmp/practice.log")
curl -sf -X POST "${session_url}press?x1=$ring_gx&y1=$ring_gy&x2=$ring_gx&y2=$ring_gy" >/dev/null ||
  fail "the game did not take a press"
[ "$(grep -c "^[0-9:]* item: " "$tmp/practice.log")" -gt "$found_before" ] ||
  fail "the ring at $ring_x,$ring_y (area $ring_gx,$ring_gy) is on no item: $(tail -n 1 "$tmp/practice.log")"

misses=$(grep -c '^[0-9:]* nothing: ' "$tmp/practice.log")
outside=$(grep -c '^[0-9:]* outside: ' "$tmp/practice.log")
trapped=$(grep -cE '^(press|release) ' "$tmp/trap.txt")
echo "two_monitors_e2e: monitors ${left_w}x${left_h}+0+0 and ${right_w}x${right_h}+${left_w}+0;" \
  "browser at $bx,$by, game area at $area_x,$area_y; OK pressed at $okx,$oky; ring at" \
  "$ring_x,$ring_y; item pressed at $sx,$sy; $misses on nothing, $outside outside, trap $trapped;" \
  "$((SECONDS - started))s"
[ "$trapped" -eq 0 ] || fail "$trapped presses reached the trap beside the browser"
[ "$outside" -eq 0 ] || fail "$outside presses on the page outside the game"
[ "$misses" -eq 0 ] || fail "$misses presses on nothing in the game"
echo "two_monitors_e2e: PASS"
