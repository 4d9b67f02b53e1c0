#!/usr/bin/env bash
# Applies .clang-format to the tracked C++ sources; with --check, changes nothing and lists the files it would change.
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"

if [[ $# -gt 1 || ( $# -eq 1 && "$1" != "--check" ) ]]; then
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
fi

# Debian's clang-format 14: the style and its clang-format off regions are tuned to that version's output.
if ! command -v clang-format > /dev/null; then
    echo "format.sh: clang-format is not installed (Debian package: clang-format)" >&2
    exit 1
fi
if ! clang-format --version | grep -q ' version 14\.'; then
    echo "format.sh: needs clang-format 14, found: $(clang-format --version)" >&2
    exit 1
fi

# ChainRegressionData.h is written by ChainRegressionTest.cpp (HUSHLON_REGENERATE_CHAIN_FIXTURE), not by hand.
mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp' ':!:tests/processor/ChainRegressionData.h')

if [[ $# -eq 0 ]]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi

status=0
for file in "${files[@]}"; do
    if ! clang-format --style=file "$file" | cmp -s - "$file"; then
        echo "$file"
        status=1
    fi
done
[[ $status -eq 0 ]] || echo "format.sh: the files above need scripts/format.sh" >&2
exit $status
