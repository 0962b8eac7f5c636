#!/bin/bash
# Runs one command inside a Wayland session: weston's headless backend with
# XWayland, on a private socket, stopped afterwards whatever the command
# returns. DISPLAY names XWayland and WAYLAND_DISPLAY the compositor, as in a
# user's Wayland desktop. Exits 77 (skipped) where weston is not installed.
# Usage: with-weston.sh [--size WxH] command [args...]
set -u

size=1600x1000
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "with-weston: no command given" >&2
  exit 2
fi
if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "with-weston: weston or Xwayland is not installed; skipped" >&2
  exit 77
fi

tmp=$(mktemp -d)
chmod 700 "$tmp"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export XDG_RUNTIME_DIR="$tmp"
socket="velmora-$$"
weston --backend=headless-backend.so --xwayland --socket="$socket" \
  --width="${size%x*}" --height="${size#*x}" --idle-time=0 --log="$tmp/weston.log" \
  >/dev/null 2>&1 &
weston_pid=$!
# XWayland starts with the first X client; weston names its display at once.
number=""
for _ in $(seq 1 200); do
  number=$(sed -n 's/.*xserver listening on display :\([0-9]*\).*/\1/p' "$tmp/weston.log" \
    2>/dev/null | head -n 1)
  [ -n "$number" ] && break
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    break
  fi
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-weston: weston did not start XWayland:" >&2
  cat "$tmp/weston.log" >&2
  exit 1
fi
export DISPLAY=":$number"
export WAYLAND_DISPLAY="$socket"

"$@"
