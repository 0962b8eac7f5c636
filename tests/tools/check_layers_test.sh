#!/bin/bash
# The layering check must be able to fail: small trees with one fault each
# are refused, and a tree whose includes all point down passes.
# Usage: check_layers_test.sh <check-layers.sh>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect <exit status> <message part> <file> <line>...: a tree of one file.
expect() {
    local status=$1 message=$2 file=$3
    shift 3
    rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
    printf '%s\n' "$@" >"$work/tree/$file"
    output=$("$check" "$work/tree" 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || [[ $output != *"$message"* ]]; then
        echo "FAIL: $file with '$*': exit $got, output: $output"
        failures=$((failures + 1))
    else
        echo "ok: $file -> exit $got"
    fi
}

expect 0 "every include points down" engine/rule.cpp '#include "recognition/probes.h"' '#include "util/log.h"'
expect 0 "every include points down" tools/x.cpp '#include "platform/x11/x11_backend.h"'
expect 1 "the util layer includes engine/engine.h" util/context.h '#include "engine/engine.h"'
expect 1 "the screen layer includes recognition/scan_slots.h" screen/game_screen.h '#include "recognition/scan_slots.h"'
expect 1 "the image layer includes platform/desktop.h" screen/image/image.h '#include "platform/desktop.h"'
expect 1 "the data layer includes settings/config.h" data/question_file.cpp '#include "settings/config.h"'
expect 0 "every include points down" update/run.cpp '#include "data/question_file.h"' '#include "settings/config.h"'
expect 1 "the engine layer includes update/data_update.h" engine/x.cpp '#include "update/data_update.h"'
expect 1 "the update layer includes screen/game_screen.h" update/run.cpp '#include "screen/game_screen.h"'
expect 1 "toolkit header QThread" update/run.cpp '#include <QThread>'
expect 1 "the engine layer includes platform/x11/x11_backend.h" engine/run.cpp '#include "platform/x11/x11_backend.h"'
expect 1 "another platform backend" platform/x11/a.cpp '#include "platform/fake/fake_desktop.h"'
expect 1 "toolkit header X11/Xlib.h" screen/capture.cpp '#include <X11/Xlib.h>'
expect 1 "toolkit header QDialog" recognition/x.cpp '  #  include <QDialog>'
expect 1 "toolkit header QtCore/QTimer" play/loop.cpp '#include <QtCore/QTimer>'
expect 1 "the play layer includes platform/fake/fake_desktop.h" play/loop.cpp '#include "platform/fake/fake_desktop.h"'

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
