#!/bin/bash
# Runs one Windows program under Wine on a private X server showing two
# monitors: the primary on the right, and a second one up and to its left,
# so the Windows virtual screen starts at -1280,-512. Wine gets a Windows of
# its own in PREFIX (a copy of $WINEPREFIX when that is one, else a new
# one), removed afterwards, so other programs keep their desktop.
# Usage: with-two-monitors.sh PREFIX program.exe [args...]
set -u

if [ $# -lt 2 ]; then
  echo "with-two-monitors: usage: with-two-monitors.sh PREFIX program.exe [args...]" >&2
  exit 2
fi
prefix=$1
shift


xvfb_pid=""
tmp=$(mktemp -d)
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp" "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 2560x1536x24 -nolisten tcp -noreset \
  3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
number=$(timeout 20 head -n 1 "$tmp/displayfd")
if [ -z "$number" ]; then
  echo "with-two-monitors: Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

# The server's one output becomes two RandR monitors of 1280x1024 (about
# 96 dpi), the primary ("*") below and right of the other; it comes first
# in the server's Xinerama list, which Wine reads.
if ! xrandr --setmonitor LEFT 1280/338x1024/271+0+0 none >/dev/null ||
   ! xrandr --setmonitor '*PRIMARY' 1280/338x1024/271+1280+512 screen >/dev/null; then
  echo "with-two-monitors: xrandr cannot split the screen" >&2
  exit 1
fi

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
source_prefix=${WINEPREFIX:-}
rm -rf "$prefix"
if [ -n "$source_prefix" ] && [ -f "$source_prefix/system.reg" ]; then
  cp -a "$source_prefix" "$prefix"
else
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" timeout 300 wine wineboot -i >/dev/null 2>&1
  WINEPREFIX="$prefix" timeout 60 wineserver -w
fi
export WINEPREFIX="$prefix"
if [ ! -f "$WINEPREFIX/user.reg" ]; then
  echo "with-two-monitors: Wine made no Windows in $WINEPREFIX" >&2
  exit 1
fi
# Wine's RandR path knows only the server's one output; without it Wine
# reads the monitors through Xinerama.
printf '\n[Software\\\\Wine\\\\X11 Driver]\n"UseXRandR"="N"\n' >>"$WINEPREFIX/user.reg"

# The program's status, whatever the clean-up afterwards returns.
wine "$@"
status=$?
exit "$status"
