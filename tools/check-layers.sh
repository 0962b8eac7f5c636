#!/bin/bash
# Fails when a source file includes a header of a layer above its own, or
# when the core includes a Qt or X11 header. Layers, bottom to top:
#   util → image → platform → state → data, settings → screen → text
#   → recognition → engine → play → app, chrome, winapp, tools, practice
# and, beside that column, data, settings → update → app (the data-file
# update is seen by the programs only).
# Platform backends (x11, win32, null, fake) see the interfaces and what lies
# below them, and only the programs above the core see the backends.
# Usage: tools/check-layers.sh [ROOT]   (the repository by default)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The layer a path belongs to; empty for files outside the layered tree.
layer_of() {
    case "$1" in
    util/*) echo util ;;
    screen/image/*) echo image ;;
    platform/x11/* | platform/win32/* | platform/null/* | platform/fake/*) echo backend ;;
    platform/*) echo platform ;;
    state/*) echo state ;;
    data/*) echo data ;;
    settings/*) echo settings ;;
    update/*) echo update ;;
    screen/*) echo screen ;;
    text/*) echo text ;;
    recognition/*) echo recognition ;;
    engine/*) echo engine ;;
    play/*) echo play ;;
    app/* | chrome/* | winapp/* | tools/* | practice/* | bench/* | tests/* | fuzz/*) echo top ;;
    esac
}

# The layers each layer may include, itself among them.
allowed_for() {
    case "$1" in
    util) echo "util" ;;
    image) echo "util image" ;;
    platform) echo "util image platform" ;;
    backend) echo "util image platform backend" ;;
    state) echo "util image platform state" ;;
    data) echo "util image platform state data" ;;
    settings) echo "util image platform state settings" ;;
    update) echo "util image platform state data settings update" ;;
    screen) echo "util image platform state data settings screen" ;;
    text) echo "util image platform state data settings screen text" ;;
    recognition) echo "util image platform state data settings screen text recognition" ;;
    engine) echo "util image platform state data settings screen text recognition engine" ;;
    play) echo "util image platform state data settings screen text recognition engine play" ;;
    top) echo "util image platform backend state data settings update screen text recognition engine play top" ;;
    esac
}

is_core() {
    case "$1" in
    util | image | platform | state | data | settings | update | screen | text | recognition | engine | play) return 0 ;;
    esac
    return 1
}

faults=0
while IFS= read -r file; do
    from=$(layer_of "$file")
    [ -n "$from" ] || continue
    allowed=" $(allowed_for "$from") "
    while IFS=: read -r line include; do
        if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            target=${BASH_REMATCH[1]}
            to=$(layer_of "$target")
            # A backend may include its own folder only, not a sibling backend.
            if [ "$from" = backend ] && [ "$to" = backend ] &&
                [ "$(cut -d/ -f1-2 <<<"$file")" != "$(cut -d/ -f1-2 <<<"$target")" ]; then
                echo "$file:$line: includes $target, another platform backend"
                faults=$((faults + 1))
            elif [ -n "$to" ] && [[ $allowed != *" $to "* ]]; then
                echo "$file:$line: the $from layer includes $target, of the $to layer, which it may not see"
                faults=$((faults + 1))
            fi
        elif [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*(/[^>]*)?|X11/[^>]*)\> ]] &&
            is_core "$from"; then
            echo "$file:$line: the core includes the toolkit header ${BASH_REMATCH[1]}"
            faults=$((faults + 1))
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -path ./build\* -prune -o -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print |
    sed 's|^\./||' | sort)

if [ "$faults" -ne 0 ]; then
    echo "check-layers: $faults include(s) point up or out of the core"
    exit 1
fi
echo "check-layers: every include points down"
