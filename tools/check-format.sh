#!/bin/bash
# Fails when a C or C++ file of the tree differs from what clang-format makes
# of it. tools/check-format.sh --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(find . -path ./build\* -prune -o -path ./.git -prune -o -type f \
    \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print | sort)
if [ "${1:-}" = "--fix" ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
if ! "$format" --dry-run --Werror "${files[@]}"; then
    echo "check-format: run tools/check-format.sh --fix"
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
