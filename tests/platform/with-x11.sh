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
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${lock:-}" ] && rm -f "$lock"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Claim a display number through its lock file; the X server takes it over.
display=""
for n in $(seq 90 250); do
  lock="/tmp/.X${n}-lock"
  if [ ! -e "$lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset +extension MIT-SHM \
      >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      if [ -e "/tmp/.X11-unix/X${n}" ]; then display=":$n"; break; fi
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      sleep 0.05
    done
    if [ -n "$display" ]; then break; fi
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
  fi
  lock=""
done
lock=""
if [ -z "$display" ]; then
  echo "with-x11: could not start Xvfb on any display" >&2
  exit 1
fi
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
