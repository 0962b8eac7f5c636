#!/bin/bash
# Cross-builds the Windows programs with mingw-w64, runs their tests under
# Wine on a private X server, packs the installer and the portable zip and
# checks what they hold, then installs, updates and removes Velmora with the
# installer (packaging/check-installer.sh). Usage: tools/check-windows.sh
# [build folder] (build-win by default). Each stage prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
BUILD=${1:-build-win}
START=$SECONDS

stage() {
    local name=$1
    shift
    local t0=$SECONDS
    echo "check-windows: $name"
    "$@"
    echo "check-windows: $name took $((SECONDS - t0)) s"
}

for tool in x86_64-w64-mingw32-g++-posix wine wineserver Xvfb makensis 7z; do
    if ! command -v "$tool" >/dev/null; then
        echo "check-windows: $tool is missing; run tools/install-deps.sh" >&2
        exit 1
    fi
done

mkdir -p "$BUILD"
# Wine keeps its Windows in the build folder, so a fresh build folder is a
# fresh Windows and nothing leaks into the home folder.
export WINEPREFIX="$PWD/$BUILD/wine"
export WINEDEBUG=-all
# No prompts to fetch Mono or Gecko: nothing here needs .NET or a browser.
# No menu entries in the home folder for the shortcuts the installer makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# A private X server: Wine wants a display even for programs without windows.
XVFB_PID=""
cleanup() {
    wineserver -k 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -f "$DISPLAY_FILE"
}
DISPLAY_FILE=$(mktemp)
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$DISPLAY_FILE" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$DISPLAY_FILE" ] && break
    sleep 0.1
done
if [ ! -s "$DISPLAY_FILE" ]; then
    echo "check-windows: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$(cat "$DISPLAY_FILE")"

start_wine() {
    # A first start without the 32-bit half of Wine complains and may exit
    # non-zero, yet leaves a working 64-bit Windows: judge by the registry.
    timeout 300 wine wineboot -i || echo "check-windows: wineboot exited with $?"
    # The registry reaches the disk when the server stops.
    timeout 60 wineserver -w
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "check-windows: Wine made no Windows in $WINEPREFIX" >&2
        return 1
    fi
    # One wineserver for the whole run: every test program starts faster.
    # Its service processes start now, away from ctest's output pipes, which
    # they would otherwise hold open past the end of the first test.
    wineserver -p
    timeout 120 wine wineboot </dev/null >/dev/null 2>&1 || true
}
stage "starting Wine" start_wine

LAUNCHER=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
    LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
stage "configuring" cmake -S . -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=OFF "${LAUNCHER[@]}"
stage "building" cmake --build "$BUILD" -j"$JOBS"
stage "testing under Wine" ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" \
    -L 'unit|windows'

VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
SETUP="$BUILD/Velmora-$VERSION-setup.exe"

# Prints the version resource of a Windows program as NAME=VALUE lines.
version_resource() {
    7z e -so -tPE "$1" .rsrc/version.txt 2>/dev/null | iconv -f UTF-16LE -t UTF-8 | tr -d '\r'
}

pack() {
    (cd "$BUILD" && cpack -G "NSIS;ZIP")
    local setup=$SETUP
    local zip="$BUILD/Velmora-$VERSION-portable.zip"
    local file
    for file in "$setup" "$zip"; do
        if [ ! -f "$file" ]; then
            echo "check-windows: $file was not made" >&2
            return 1
        fi
        local listing
        listing=$(7z l -ba "$file" | tr '\\' '/')
        echo "check-windows: $(basename "$file") holds $(echo "$listing" | wc -l) entries"
        # The programs and their files lie side by side, as the program
        # looks for them beside itself.
        local expected=(velmora-inspect.exe mps.txt questions.txt manual.html pack/letters.txt)
        if [ -f "$BUILD/bin/velmora.exe" ]; then
            expected+=(velmora.exe)
        fi
        if [[ "$file" == *setup.exe ]]; then
            expected+=(Uninstall.exe)
        fi
        local entry
        for entry in "${expected[@]}"; do
            if ! echo "$listing" | grep -Eq "(^| |/)$entry\$"; then
                echo "check-windows: $(basename "$file") lacks $entry" >&2
                echo "$listing" >&2
                return 1
            fi
        done
    done
    # The installer shows the program icon: its six drawn sizes, 16 to 256.
    local icons
    icons=$(7z l -tPE -ba "$setup" | grep -c '\.rsrc/ICON/' || true)
    if [ "$icons" -ne 6 ]; then
        echo "check-windows: $(basename "$setup") has $icons icon pictures, not the program's 6" >&2
        return 1
    fi
    # Properties > Details shows one product and version on every file.
    local program
    for program in "$setup" "$BUILD/bin/velmora-inspect.exe" "$BUILD/bin/velmora.exe"; do
        [ -f "$program" ] || continue
        local details
        details=$(version_resource "$program")
        if ! echo "$details" | grep -q "ProductName.*Velmora" ||
            ! echo "$details" | grep -q "ProductVersion.*$VERSION" ||
            ! echo "$details" | grep -q "FileDescription.*Velmora"; then
            echo "check-windows: $(basename "$program") lacks its version resource:" >&2
            echo "$details" >&2
            return 1
        fi
    done
    # Shipped programs leave their debug information in the build folder.
    for program in velmora.exe velmora-inspect.exe; do
        [ -f "$BUILD/bin/$program" ] || continue
        if x86_64-w64-mingw32-objdump -h "$BUILD/bin/$program" | grep -q '\.debug_info'; then
            echo "check-windows: $program still carries its debug information" >&2
            return 1
        fi
    done
    echo "check-windows: $(basename "$setup") is $(stat -c %s "$setup") bytes"
}
stage "packing the installer" pack
stage "running the installer" packaging/check-installer.sh "$SETUP" "$BUILD"

echo "check-windows: done in $((SECONDS - START)) s"
