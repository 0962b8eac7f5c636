#!/bin/bash
# The installed-style start of the real program on a display: velmora comes
# up, shows its window, and is still running two seconds later.
# Usage: velmora_starts.sh VELMORA   (run under with-x11.sh)
set -u
velmora=$1
"$velmora" 2>"${TMPDIR:-/tmp}/velmora-starts.$$.log" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -f "${TMPDIR:-/tmp}/velmora-starts.$$.log"' EXIT
for _ in $(seq 1 100); do
  if xdotool search --name "^Velmora 9.4" >/dev/null 2>&1; then
    sleep 2
    if kill -0 $pid 2>/dev/null; then
      echo "velmora_starts: the window is up and the program runs"
      exit 0
    fi
    echo "velmora_starts: the program ended by itself" >&2
    exit 1
  fi
  sleep 0.1
done
echo "velmora_starts: no window titled Velmora 9.4 appeared" >&2
cat "${TMPDIR:-/tmp}/velmora-starts.$$.log" >&2
exit 1
