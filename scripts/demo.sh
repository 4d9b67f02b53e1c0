#!/usr/bin/env bash
# Noise reduction shown end to end through the real plug-in: real speech over generated noise, Learn
# held over the noise-only lead-in, then the noise in the speech gaps and the speech level measured
# before and after, with the default settings and with Smooth at 0.5; also the delay before
# learning against the reported latency, and the alignment of the dry (Mix 0) and processed
# (Mix 1) outputs.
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
render() { "$host" --vst3 "$vst3" --input "$1" --output "$2" --block-size 512 "${@:3}"; }

render "$out/noisy.wav" "$out/passed.wav" > "$out/host.log"
latency=$(sed -n 's/^Latency: \([0-9]*\) samples.*/\1/p' "$out/host.log" | tail -n 1)
echo "plug-in: $vst3 (latency ${latency} samples)"
echo "before learning, $("$signal" delay --reference "$out/noisy.wav" --processed "$out/passed.wav" --max-lag 20000)" \
     "(reported latency ${latency})"

measure() {
    local name=$1
    shift
    render "$out/noisy.wav" "$out/$name.wav" "${learn[@]}" "$@" > /dev/null
    render "$out/noisy-inverted.wav" "$out/$name-inverted.wav" "${learn[@]}" "$@" > /dev/null
    "$signal" measure --segments "$out/segments.txt" --reference "$out/noisy.wav" --processed "$out/$name.wav" \
        --latency "$latency" --processed-inverted "$out/$name-inverted.wav" --speech "$out/speech.wav"
}

echo "-- default settings"
measure processed
echo "-- Smooth 0.5"
measure processed-smooth --set Smooth=0.5@0

render "$out/noisy.wav" "$out/mix0.wav" "${learn[@]}" --set Mix=0@0 > /dev/null
echo "Mix 1 against Mix 0: $("$signal" delay --reference "$out/mix0.wav" --processed "$out/processed.wav" \
    --min-lag -64 --max-lag 64 --start-seconds 2)"
echo "listen: $out/noisy.wav (input), $out/processed.wav and $out/processed-smooth.wav (outputs)"
