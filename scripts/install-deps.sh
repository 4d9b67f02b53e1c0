#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian 12 machine, and any further
# Debian packages named as arguments.
#   scripts/install-deps.sh [PACKAGE...]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkgconf
    juce-modules-source          # JUCE 7 and, through it, every -dev package JUCE can use
    libgtest-dev libbenchmark-dev
    clang                        # libFuzzer for the archive fuzzer
    clang-format                 # scripts/format.sh: the house style
    xvfb xauth x11-apps          # the Standalone window test (xwd takes its screenshot)
    fonts-manrope fonts-inter    # free fonts packed into the asset archive
    alsa-utils                   # its spoken WAV files are the demonstration's speech
    # scripts/validate.sh: what the prebuilt validators load, and the LV2 specification bundles
    # (no plug-ins) that lv2lint reads class labels from
    libflac12 libvorbisfile3 libvorbisenc2 libogg0 libasound2 liblilv-0-0 libelf1 lv2-dev
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
    # sudo starts apt-get with a clean environment: the setting goes on its command line.
    as_root=("$(dirname "$0")/as-root.sh" env DEBIAN_FRONTEND=noninteractive)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
