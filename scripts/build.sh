#!/usr/bin/env bash
# Installs the dependencies, builds the plug-in in every format and starts the Standalone.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

app=build/Hushlon_artefacts/Release/Standalone/Hushlon
echo "Built: build/Hushlon_artefacts/Release/{VST3,LV2,Standalone}"
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
    exec "$app"
fi
