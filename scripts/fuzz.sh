#!/usr/bin/env bash
# Builds the asset-archive fuzzer with clang (libFuzzer and the address sanitizer) in build-fuzz/
# and runs it for a bounded time on a small generated seed corpus.
#   scripts/fuzz.sh [seconds]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHUSHLON_BUILD_FUZZERS=ON -DHUSHLON_BUILD_TESTS=OFF -DHUSHLON_BUILD_BENCH=OFF
cmake --build "$build" --target ArchiveFuzzer ArchiveSeeds

corpus="$build/fuzz-corpus/archive"

# Seeds: well-formed archives (with a real PNG entry) and a few broken ones, from the same writer
# that packs the editor's assets.
"$build/fuzz/ArchiveSeeds" "$corpus"

"$build/fuzz/ArchiveFuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus"
