#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <random>
#include <vector>

#include "processor/HushlonAudioProcessor.h"
#include "tests/processor/ProcessorProbe.h"
#include "tests/processor/ScalarMaths.h"

// Driving a processor the way a host does: parameters by plain value, audio block by block.
namespace processor_test
{
inline void setPlain (HushlonAudioProcessor& processor, ParameterIndex index, float plain)
{
    const auto& info = parameterTable[static_cast<size_t> (index)];
    processor.getParameters()[index]->setValueNotifyingHost ((plain - info.minValue) / (info.maxValue - info.minValue));
}

inline void setNormalised (HushlonAudioProcessor& processor, ParameterIndex index, float normalised)
{
    processor.getParameters()[index]->setValueNotifyingHost (normalised);
}

inline juce::AudioBuffer<float> noiseBuffer (int channels, int samples, unsigned seed, float amplitude = 0.5f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, dist (rng));
    return buffer;
}

inline void process (HushlonAudioProcessor& processor, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

// A copy of `source` processed in one block.
inline juce::AudioBuffer<float> processed (HushlonAudioProcessor& processor, const juce::AudioBuffer<float>& source)
{
    juce::AudioBuffer<float> buffer (source);
    process (processor, buffer);
    return buffer;
}

// Holds Learn over one block of `noise`, releases it on the next block (processed too), and
// leaves the processor processing.
inline void learnFrom (HushlonAudioProcessor& processor, const juce::AudioBuffer<float>& noise)
{
    setNormalised (processor, paramLearn, 1.0f);
    auto learning = noise;
    process (processor, learning);
    setNormalised (processor, paramLearn, 0.0f);
    auto release = noise;
    process (processor, release);
}

inline juce::MemoryBlock stateOf (HushlonAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A float stored little-endian at `offset` in a state blob, and the same for writing one.
inline float floatAt (const void* data, size_t offset)
{
    const auto* bytes = static_cast<const uint8_t*> (data) + offset;
    uint32_t bits = 0;
    for (size_t b = 0; b < 4; ++b)
        bits |= static_cast<uint32_t> (bytes[b]) << (8 * b);
    return floatOf (bits);
}

inline void putFloat (void* data, size_t offset, float value)
{
    auto* bytes = static_cast<uint8_t*> (data) + offset;
    const auto bits = bitsOf (value);
    for (size_t b = 0; b < 4; ++b)
        bytes[b] = static_cast<uint8_t> (bits >> (8 * b));
}

inline float laneOf (const Float4& v, size_t lane)
{
    return v.lane (static_cast<int> (lane));
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace processor_test
