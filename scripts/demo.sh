#!/usr/bin/env bash
# The main job, shown end to end through the real plug-in: real speech over generated noise, Learn
# held over the noise-only lead-in, then the noise in the speech gaps measured before and after.
# Usage: scripts/demo.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
out=${2:-$build/demo}
host=$build/tools/plugin_host/HushlonPluginHost_artefacts/Release/hushlon-plugin-host
signal=$build/tools/demo_signal/HushlonDemoSignal_artefacts/Release/hushlon-demo-signal
vst3=$build/Hushlon_artefacts/Release/VST3/Hushlon.vst3

"$signal" make --out-dir "$out" --speech-dir /usr/share/sounds/alsa --snr-db 15 --lead-in 2

# Learn is held from the start until just before the first word.
learn=(--set 8Learn=1@0 --set 8Learn=0@1.9)
render() { "$host" --vst3 "$vst3" --input "$1" --output "$2" --block-size 512 "${learn[@]}" "${@:3}"; }

render "$out/noisy.wav" "$out/processed.wav" > "$out/host.log"
render "$out/noisy-inverted.wav" "$out/processed-inverted.wav" > /dev/null
latency=$(sed -n 's/^Latency: \([0-9]*\) samples.*/\1/p' "$out/host.log" | tail -n 1)

echo "plug-in: $vst3 (latency ${latency} samples)"
"$signal" measure --segments "$out/segments.txt" --reference "$out/noisy.wav" --processed "$out/processed.wav" \
    --latency "$latency" --processed-inverted "$out/processed-inverted.wav" --speech "$out/speech.wav"
echo "listen: $out/noisy.wav (input) and $out/processed.wav (output)"
