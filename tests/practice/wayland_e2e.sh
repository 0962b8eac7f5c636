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

[ -n "${WAYLAND_DISPLAY:-}" ] || fail "not in a Wayland session"

# A Wayland client: the page loads, but no X11 window shows it.
session_start_game "$bin" "$tmp" || fail "the practice server did not start"
setsid chromium --no-sandbox --test-type --ozone-platform=wayland --disable-gpu --no-first-run \
  --no-default-browser-check --disable-background-networking --disable-component-update \
  --disable-sync --user-data-dir="$tmp/profile-wayland" "$session_url" \
  >"$tmp/chromium-wayland.log" 2>&1 &
session_pids+=($!)
session_wait_for 60 grep -q "begins with the start dialog" "$tmp/practice.log" ||
  fail "chromium did not load the page as a Wayland client"
session_start_velmora "$bin" "$tmp" private || fail "velmora's window did not come up"
session_wait_for 20 grep -q "status: Browser not visible: start it with X11" "$tmp/velmora.log" ||
  fail "the status line did not say to start the browser with X11"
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
