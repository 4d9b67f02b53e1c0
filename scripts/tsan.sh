#!/usr/bin/env bash
# Builds the test suite with ThreadSanitizer (in build-tsan/) and runs it. The threaded tests
# (automation from another thread while audio runs, state saved and restored during audio, the
# editor's timer with the processor running) show their races only here. Reports that lie wholly
# inside JUCE are suppressed in scripts/tsan.supp, each with its reason; the project's own code
# is never suppressed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUSHLON_WERROR=ON \
      -DHUSHLON_SANITIZERS=thread -DHUSHLON_BUILD_BENCH=OFF
cmake --build build-tsan --target HushlonTests

export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
build-tsan/tests/HushlonTests --gtest_brief=1
