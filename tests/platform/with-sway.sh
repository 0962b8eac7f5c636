#!/bin/bash
# Runs one command inside a Wayland session with a real window manager: sway's
# headless backend with XWayland, stopped afterwards whatever the command
# returns. Sway refuses root, so it runs as nobody in a private runtime folder
# that root's clients can still reach. DISPLAY names XWayland, WAYLAND_DISPLAY
# and SWAYSOCK the compositor. Exits 77 (skipped) where sway is not installed.
# Usage: with-sway.sh [--size WxH] command [args...]
set -u

size=1600x1000
while [ $# -gt 0 ]; do
  case "$1" in
    --size) size="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "with-sway: no command given" >&2
  exit 2
fi
if ! command -v sway >/dev/null || ! command -v Xwayland >/dev/null || ! command -v xhost >/dev/null; then
  echo "with-sway: sway, Xwayland or xhost is not installed (tools/install-deps.sh installs them); skipped" >&2
  exit 77
fi

user=$(id -un)
group=$(id -gn)
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  group=nogroup
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

tmp=$(mktemp -d)
chmod 755 "$tmp"
runtime=$tmp/runtime
mkdir "$runtime"
chown "$user:$group" "$runtime"
chmod 700 "$runtime"
# XWayland at once rather than with the first X client; a window asking to be
# activated gets the focus; X11 windows float at their own size, as under a
# stacking window manager, rather than being tiled across the output.
cat >"$tmp/sway.conf" <<CONF
xwayland force
output HEADLESS-1 resolution $size position 0 0
focus_on_window_activation focus
default_border none
default_floating_border none
for_window [class=".*"] floating enable
CONF
chmod 644 "$tmp/sway.conf"

sway_pid=""
cleanup() {
  if [ -n "$sway_pid" ]; then
    # Sway ends its XWayland with it.
    kill "$sway_pid" 2>/dev/null
    wait "$sway_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"${run_as[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway --verbose -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
sway_pid=$!

# Sway names the display it gives XWayland in its log; other X servers may
# run beside it, so none is assumed.
number=""
for _ in $(seq 1 200); do
  number=$(sed -n 's/.*Starting Xwayland on :\([0-9]*\).*/\1/p' "$tmp/sway.log" | head -n 1)
  if [ -n "$number" ]; then
    # XWayland admits only its own user at first: root's clients are let in.
    if [ "$(id -u)" -eq 0 ]; then
      "${run_as[@]}" env -i PATH="$PATH" DISPLAY=":$number" xhost +si:localuser:root >/dev/null 2>&1
    fi
    DISPLAY=":$number" timeout 5 xdpyinfo >/dev/null 2>&1 && break
  fi
  number=""
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "with-sway: sway did not start XWayland:" >&2
  tail -n 30 "$tmp/sway.log" >&2
  exit 1
fi
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$runtime"
for s in "$runtime"/wayland-*; do
  [ -S "$s" ] && export WAYLAND_DISPLAY="${s##*/}" && break
done
for s in "$runtime"/sway-ipc.*.sock; do
  [ -S "$s" ] && export SWAYSOCK="$s" && break
done

"$@"
