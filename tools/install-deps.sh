#!/bin/bash
# Puts every Debian 12 package the project needs on this machine. Safe to run
# again: it installs only what is missing, and never prompts.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14
  libstb-dev libpng-dev
  libx11-dev libxext-dev libxtst-dev libxi-dev libxrandr-dev
  xvfb openbox xdotool x11-utils curl weston xwayland sway x11-xserver-utils
  libopencv-dev
  chromium firefox-esr
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-multimedia-dev
  libcurl4-openssl-dev ca-certificates openssl
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 wine wine64 nsis p7zip-full
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
