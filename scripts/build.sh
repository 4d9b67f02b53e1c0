#!/usr/bin/env bash
# Installs the dependencies, builds every format, installs the plug-ins where hosts look (~/.vst3,
# ~/.lv2) and the asset archive where the editor looks for it, then renders the demonstration
# through the real plug-in and prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

# The root CMakeLists.txt says where each component goes: the plug-ins below the prefix, the asset
# archive in the machine-wide application data folder, which takes root.
cmake --install build --component plugins --prefix "$HOME"
scripts/as-root.sh cmake --install build --component assets
echo "standalone: build/Hushlon_artefacts/Release/Standalone/Hushlon"

scripts/demo.sh build
