#!/bin/bash
# Pictures of velmora's window, frame included, on a desktop of 96, 120, 144
# and 192 dots per inch (Xft.dpi) with Qt's own scaling off, for the README:
# docs/velmora-<dpi>dpi.png. Runs a copy of the built program on a private
# Xvfb with the practice pack and a settings file of its own.
# Usage: tools/dpi-screenshots.sh BUILD_DIR
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${VELMORA_SHOTS_ON_X:-}" ]; then
  exec env VELMORA_SHOTS_ON_X=1 "$root/tests/platform/with-x11.sh" --size 1280x1024 "$0" "$@"
fi
build=$(cd "$1" && pwd)
out="$root/docs"
tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# The program keeps its settings beside itself when that folder holds the
# pack and is writable: a copy keeps the build's own settings untouched.
cp "$build/bin/velmora" "$tmp/"
ln -s "$build/bin/pack" "$tmp/pack"
cp "$build/bin/questions.txt" "$build/bin/mps.txt" "$tmp/"

for dpi in 96 120 144 192; do
  echo "Xft.dpi: $dpi" | xrdb -merge
  rm -f "$tmp/Korvalen.ini"
  QT_ENABLE_HIGHDPI_SCALING=0 "$tmp/velmora" 2>"$tmp/velmora.log" &
  pid=$!
  id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^Velmora 9.4" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && break
    sleep 0.1
  done
  if [ -z "$id" ]; then
    echo "dpi-screenshots: no window at $dpi dots per inch" >&2
    cat "$tmp/velmora.log" >&2
    exit 1
  fi
  # The status line settles once the first search for the game has run.
  sleep 2
  import -window "$id" -frame "$out/velmora-${dpi}dpi.png"
  echo "dpi-screenshots: $out/velmora-${dpi}dpi.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
done
