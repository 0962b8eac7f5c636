#!/bin/bash
# velmora in a Wayland session (under with-weston.sh): Chromium started as a
# Wayland client cannot be seen through XWayland, and velmora's status line
# says to start it with X11, the log giving the command; started as an X11
# client it is found, the game area located and its screens read from the
# window's own picture. The headless compositor has no seat, so no window
# is ever in front and velmora, rightly, clicks nothing: the game must count
# no press at all.
# Usage: wayland_e2e.sh BIN_DIR   (under with-weston.sh)
set -u
bin=$1

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_test.sh
. "$here/e2e_test.sh"
e2e_begin wayland_e2e chromium


e2e_wayland_client_is_told
grep -q -- "--ozone-platform=x11" "$tmp/velmora.log" || fail "the log gave no command"
session_stop

# The same browser as an X11 client: found, located and read.
session_start_game "$bin" "$tmp" || fail "the practice server did not start again"
session_browser_flags=(--ozone-platform=x11)
session_start_browser "$tmp" || fail "chromium did not show the page as an X11 client"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up again"
session_wait_for 60 grep -q "status: Monitoring game" "$tmp/velmora.log" ||
  fail "velmora did not find the game area in the X11 browser"
grep -q "captured from their own pictures" "$tmp/velmora.log" ||
  fail "velmora did not read the window's own picture"
sleep 2
presses=$(session_state presses)
[ "${presses:-1}" -eq 0 ] || fail "the game counted $presses presses with no window in front"
echo "wayland_e2e: PASS"
