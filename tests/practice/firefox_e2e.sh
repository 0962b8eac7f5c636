#!/bin/bash
# velmora plays the practice game in Firefox ESR, as practice_e2e.sh does in
# Chromium: on the private X server with-x11.sh gives it, over a trap window
# that records any press missing the browser, the page zoomed to 125 percent
# in a fresh profile; velmora must reset the zoom with Ctrl+0, find the game
# in Firefox's window and play two whole rounds with no press outside the
# game and none on nothing, its statistics equal to the game's own.
# Usage: firefox_e2e.sh BIN_DIR [ROUNDS] [TIMEOUT_S]   (under with-x11.sh)
set -u
bin=$(cd "$1" && pwd)
rounds=${2:-2}
limit=${3:-240}

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
# shellcheck source=e2e_rounds.sh
. "$here/e2e_rounds.sh"
e2e_begin firefox_e2e firefox-esr

e2e_start_zoomed session_start_firefox
e2e_play_rounds "$rounds" "$limit"
grep -q "game window: firefox" "$tmp/velmora.log" || e2e_fail "velmora played a window that is not Firefox's"
echo "firefox_e2e: PASS"
