#!/bin/bash
# velmora under a real Wayland window manager (under with-sway.sh): Chromium
# started as a Wayland client cannot be seen through XWayland and the status
# line says to start it with X11; started as an X11 client it is the active
# window sway's XWayland names, velmora's presses reach it, and AutoPlay finds
# the first scene's items with no press outside the game and none on nothing.
# Sway ignores the places X11 windows ask for, so swaymsg puts them in place.
# Usage: sway_e2e.sh BIN_DIR   (under with-sway.sh)
set -u
bin=$1

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
e2e_begin sway_e2e chromium

# The first scene's items, all of which AutoPlay must find: the pack's
# question file holds one record (a key line, then a place line) for each.
scene=$(head -n 1 "$bin/mps.txt" | cut -d: -f1)
items=$(awk -v s="$scene:" 'index($0, s) == 1 { key = substr($0, length(s) + 1); getline
  if (key ~ /^[0-9,]+$/ && split(key, f, ",") == 6) n++ } END { print n + 0 }' "$bin/questions.txt")
[ "$items" -gt 0 ] || fail "no item of $scene in $bin/questions.txt"

e2e_wayland_client_is_told
session_stop
wayland_took=$SECONDS

# The same browser as an X11 client: in front, found, and played.
session_start_game "$bin" "$tmp" || fail "the practice server did not start again"
session_browser_flags=(--ozone-platform=x11)
session_start_browser "$tmp" || fail "chromium did not show the page as an X11 client"
active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
browser_active() { [ "$(($(active)))" -eq "$session_browser" ]; }
session_wait_for 5 browser_active ||
  fail "sway did not put the browser in front (active window $(active), browser $session_browser)"
# Sway places floating windows itself, in the middle, whatever place an X11
# client asks for: its own command puts the browser in the corner and velmora
# beside it, as other window managers do at the clients' request.
swaymsg "[id=$session_browser] move position 0 0" >/dev/null ||
  fail "swaymsg could not move the browser"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up again"
swaymsg "[id=$session_dialog] move position 1300 60" >/dev/null ||
  fail "swaymsg could not move velmora's window"
session_autoplay || fail "velmora did not find the game, or AutoPlay did not start"
play_started=$SECONDS
all_found() { [ "$(session_state items_found)" -ge "$items" ]; }
session_wait_for 60 all_found ||
  fail "AutoPlay found $(session_state items_found) of $items items (at the $(session_state screen) screen)"
scene_took=$((SECONDS - play_started))
misses=$(session_state missed_presses)
outside=$(session_state outside_presses)
echo "sway_e2e: Wayland client told to use X11 in ${wayland_took}s; X11 client:" \
  "$(session_state items_found) of $scene's $items items found, $(session_state presses) presses, $misses on nothing," \
  "$outside outside the game; the scene in ${scene_took}s, ${SECONDS}s in all"
[ "$outside" -eq 0 ] || fail "$outside presses on the page outside the game"
[ "$misses" -eq 0 ] || fail "$misses presses on nothing in the game"
echo "sway_e2e: PASS"
