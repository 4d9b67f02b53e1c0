#!/usr/bin/env bash
# The main job: installs the dependencies, builds every format, installs the plug-ins where hosts
# look (~/.vst3, ~/.lv2) and the asset archive where the editor looks for it, then renders the
# demonstration through the real plug-in and prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build

artefacts=build/Hushlon_artefacts/Release
mkdir -p ~/.vst3 ~/.lv2
rm -rf ~/.vst3/Hushlon.vst3 ~/.lv2/Hushlon.lv2
cp -R "$artefacts/VST3/Hushlon.vst3" ~/.vst3/
cp -R "$artefacts/LV2/Hushlon.lv2" ~/.lv2/
echo "installed: ~/.vst3/Hushlon.vst3, ~/.lv2/Hushlon.lv2"

# The editor reads its images and fonts from the machine-wide application data folder.
assets_dir="/opt/Application Support/Ormwick/Hushlon/appdata"
scripts/as-root.sh mkdir -p "$assets_dir"
scripts/as-root.sh cp build/assets/Assets.vqa "$assets_dir/Assets.vqa"
echo "installed: $assets_dir/Assets.vqa"
echo "standalone: $artefacts/Standalone/Hushlon"

scripts/demo.sh build
