#!/bin/bash
# Builds the Debian package and checks it without a container and without
# installing it on this machine: dpkg -x unpacks it into a scratch root, the
# files must be where Debian and freedesktop expect them, and the unpacked
# velmora, run with a scratch HOME on Qt's offscreen platform, must find its
# pack in ../share/velmora, seed its data files into the XDG data folder and
# keep running until it is stopped.
# Usage: tools/check-deb.sh [BUILD_FOLDER]   (build by default, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/velmora_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
  echo "check-deb: $*" >&2
  exit 1
}

echo "check-deb: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg -x "$deb" "$root"
for f in usr/bin/velmora usr/bin/velmora-inspect usr/bin/velmora-packer \
  usr/share/velmora/pack/skin/156.bmp usr/share/velmora/pack/templates/988.bmp \
  usr/share/velmora/pack/letters.txt usr/share/velmora/mps.txt usr/share/velmora/questions.txt \
  usr/share/velmora/manual.html \
  usr/share/applications/velmora.desktop usr/share/icons/hicolor/48x48/apps/velmora.png; do
  [ -e "$root/$f" ] || fail "the package lacks /$f"
done

home=$root/home
mkdir -p "$home" "$root/run"
chmod 700 "$root/run"
set +e
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY HOME="$home" XDG_RUNTIME_DIR="$root/run" \
  QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/velmora" 2>"$root/velmora.log"
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$root/velmora.log" >&2; fail "velmora ended by itself (status $status)"; }
if grep -q "no pack in" "$root/velmora.log"; then
  cat "$root/velmora.log" >&2
  fail "the unpacked velmora did not find its pack"
fi
grep -q "loaded [0-9]* questions from $home/.local/share/velmora/questions.txt" "$root/velmora.log" ||
  { cat "$root/velmora.log" >&2; fail "the unpacked velmora did not read its seeded question file"; }
echo "check-deb: the unpacked velmora found its pack and data and ran until stopped"

# On a Debian root with apt (as in CI), install the package for real, with its
# dependencies, run the installed program the same way, and remove it again.
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null && [ "${VELMORA_DEB_INSTALL:-1}" = 1 ]; then
  if dpkg-query -W -f='${Status}' velmora 2>/dev/null | grep -q "install ok installed"; then
    echo "check-deb: velmora is already installed here; not replacing it"
    exit 0
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$(realpath "$deb")" \
    >"$root/apt.log" 2>&1 || { cat "$root/apt.log" >&2; fail "apt-get could not install $deb"; }
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -q velmora >/dev/null 2>&1; rm -rf "$root"' EXIT
  home2=$root/home-installed
  mkdir -p "$home2"
  set +e
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u DISPLAY HOME="$home2" XDG_RUNTIME_DIR="$root/run" \
    QT_QPA_PLATFORM=offscreen timeout 3 /usr/bin/velmora 2>"$root/installed.log"
  status=$?
  set -e
  [ "$status" -eq 124 ] || { cat "$root/installed.log" >&2; fail "installed velmora ended by itself (status $status)"; }
  grep -q "loaded [0-9]* questions from $home2/.local/share/velmora/questions.txt" "$root/installed.log" ||
    { cat "$root/installed.log" >&2; fail "the installed velmora did not find its pack and data"; }
  echo "check-deb: installed with apt-get, /usr/bin/velmora found /usr/share/velmora, removed again"
fi
