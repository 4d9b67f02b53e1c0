#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <random>
#include <vector>

#include "processor/HushlonAudioProcessor.h"

// The scenario that the processor's benchmarks measure: stereo, 48 kHz, 512-sample blocks, a
// profile learned from half a second of quiet noise, then louder noise with the default settings.
namespace bench
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

inline void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937& rng, float amplitude)
{
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, dist (rng));
}

// A processor that has learned the quiet noise and processed the block that releases Learn (which
// fades in), so that it is processing steadily; staged false keeps every sample on the
// per-sample path. inputs gets 16 blocks of the louder noise.
inline std::unique_ptr<HushlonAudioProcessor> learnedProcessor (bool staged, std::vector<juce::AudioBuffer<float>>& inputs)
{
    auto processor = std::make_unique<HushlonAudioProcessor>();
    processor->setProcessingPaths ({ staged });
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 rng (1);

    auto* learn = processor->getParameters()[paramLearn];
    learn->setValueNotifyingHost (1.0f);
    for (int n = 0; n < 48; ++n)
    {
        fillNoise (buffer, rng, 0.01f);
        processor->processBlock (buffer, midi);
    }

    learn->setValueNotifyingHost (0.0f);
    fillNoise (buffer, rng, 0.1f);
    processor->processBlock (buffer, midi);

    inputs.assign (16, juce::AudioBuffer<float> (2, blockSize));
    for (auto& input : inputs)
        fillNoise (input, rng, 0.1f);

    return processor;
}
} // namespace bench
