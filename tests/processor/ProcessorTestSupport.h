#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <random>
#include <vector>

#include "processor/HushlonAudioProcessor.h"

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

inline float laneOf (const Float4& v, size_t lane) { return v.lane (static_cast<int> (lane)); }

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace processor_test
