#pragma once

#include <array>

#include "processor/HushlonAudioProcessor.h"

// The tests' one way into a processor's DSP state: a friend of HushlonAudioProcessor and of
// NoiseReducer, read-only.
struct HushlonProcessorProbe
{
    const HushlonAudioProcessor& processor;

    const NoiseReducer& noiseReducer() const noexcept { return processor.noiseReducer; }

    const ParameterRamp& parameterRamp (ParameterIndex index) const noexcept
    {
        return processor.parameterRamps[static_cast<std::size_t> (index)];
    }

    // The sample rate last applied to the DSP.
    double dspSampleRate() const noexcept { return processor.lastSampleRate; }

    const std::array<float, 15>& crossoverFrequencies() const noexcept { return processor.crossoverFrequencies; }
    bool reservedFlag() const noexcept { return processor.reservedFlag; }

    static bool usesAvxPaths (const NoiseReducer& reducer) noexcept { return reducer.avxPaths; }

    // The bands of the first sample of the last chunk that took the staged path.
    static const BandFrame& firstChunkFrame (const NoiseReducer& reducer) noexcept { return reducer.chunkBands[0]; }
};

inline HushlonProcessorProbe probe (const HushlonAudioProcessor& processor) noexcept
{
    return { processor };
}
