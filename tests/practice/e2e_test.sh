# shellcheck shell=bash
# Sourced first by every end-to-end test of the practice game: it brings in
# practice/session.sh and gives the test its scratch folder, its end and its
# failure report. The caller sets bin (the programs' folder) first.
#
#   e2e_begin NAME BROWSER  names the test, skips it (exit 77) when BROWSER is
#                           not installed, makes tmp and ends the session at exit
#   e2e_fail TEXT           says what failed, saves the screen, shows the
#                           logs' last lines, keeps tmp and exits 1 (fail too)
#   e2e_wayland_client_is_told  Chromium as a Wayland client: velmora must say
#                           to start it with X11

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../practice/session.sh
. "$e2e_here/../../practice/session.sh"

e2e_name=e2e
e2e_keep=0
tmp=""

e2e_cleanup() {
  session_stop
  [ "$e2e_keep" -eq 0 ] && [ -n "$tmp" ] && rm -rf "$tmp"
}

e2e_begin() {
  e2e_name=$1
  local browser=$2
  if ! command -v "$browser" >/dev/null; then
    echo "$e2e_name: $browser is not installed (tools/install-deps.sh installs it); skipped"
    exit 77
  fi
  tmp=$(mktemp -d "/tmp/velmora-$e2e_name-XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
}

e2e_fail() {
  echo "$e2e_name: FAIL: $*" >&2
  "$bin/velmora-inspect" screen "$tmp/screen-at-failure.bmp" >/dev/null 2>&1
  local log
  for log in practice velmora; do
    if [ -f "$tmp/$log.log" ]; then
      echo "--- $log log (last lines)" >&2
      tail -n 25 "$tmp/$log.log" >&2
    fi
  done
  if [ -s "$tmp/trap.txt" ]; then
    echo "--- presses that reached the trap window (last lines)" >&2
    tail -n 5 "$tmp/trap.txt" >&2
  fi
  echo "--- kept: $tmp (the screen at the failure: screen-at-failure.bmp)" >&2
  e2e_keep=1
  exit 1
}

fail() { e2e_fail "$@"; }

# In a Wayland session: Chromium started as a Wayland client loads the page,
# but no X11 window shows it, and velmora must say to start it with X11.
e2e_wayland_client_is_told() {
  [ -n "${WAYLAND_DISPLAY:-}" ] || e2e_fail "not in a Wayland session"
  session_start_game "$bin" "$tmp" || e2e_fail "the practice server did not start"
  setsid chromium --no-sandbox --test-type --ozone-platform=wayland --disable-gpu --no-first-run \
    --no-default-browser-check --disable-background-networking --disable-component-update \
    --disable-sync --user-data-dir="$tmp/profile-wayland" "$session_url" \
    >"$tmp/chromium-wayland.log" 2>&1 &
  session_pids+=($!)
  session_wait_for 60 grep -q "begins with the start dialog" "$tmp/practice.log" ||
    e2e_fail "chromium did not load the page as a Wayland client"
  session_start_velmora "$bin" "$tmp" private || e2e_fail "velmora's window did not come up"
  session_wait_for 20 grep -q "status: Browser not visible: start it with X11" "$tmp/velmora.log" ||
    e2e_fail "the status line did not say to start the browser with X11"
}
