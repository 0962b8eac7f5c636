#!/bin/bash
# Runs one command on a private X server: Xvfb on a free display number with
# openbox as the window manager, both stopped afterwards whatever the command
# returns. Usage: with-x11.sh [--no-wm] [--size WxH] command [args...]
set -u

wm=1
size=1280x1024
while [ $# -gt 0 ]; do
  case "$1" in
    --no-wm) wm=0; shift ;;
    --size) size="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "with-x11: no command given" >&2
  exit 2
fi

xvfb_pid=""
wm_pid=""
tmp=$(mktemp -d)
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the pipe once it
# accepts connections, so parallel runs never collide.
mkfifo "$tmp/displayfd"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +extension MIT-SHM \
  3>"$tmp/displayfd" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
number=$(timeout 20 head -n 1 "$tmp/displayfd")
if [ -z "$number" ]; then
  echo "with-x11: Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi
display=":$number"
export DISPLAY="$display"

if [ "$wm" -eq 1 ]; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # openbox announces itself on the root window, and lists the (no) clients
  # once it manages the screen.
  for _ in $(seq 1 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
       xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW 2>/dev/null |
         grep -vq "not found"; then
      break
    fi
    sleep 0.05
  done
fi

"$@"
