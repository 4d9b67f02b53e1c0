#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "processor/HushlonAudioProcessor.h"

// The benchmark's scenario (stereo, 48 kHz, 512-sample blocks, a learned profile, default
// settings) for a fixed number of blocks, so that instruction counts are repeatable:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=processBlocks HushlonSteadyBlocks
// Arguments: [blocks (default 200)] [perSample].

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937& rng, float amplitude)
{
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, dist (rng));
}

__attribute__ ((noinline)) float processBlocks (HushlonAudioProcessor& processor, std::vector<juce::AudioBuffer<float>>& inputs, int blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float check = 0.0f;

    for (int n = 0; n < blocks; ++n)
    {
        buffer.makeCopyOf (inputs[static_cast<size_t> (n) % inputs.size()], true);
        processor.processBlock (buffer, midi);
        check += buffer.getSample (0, n % blockSize);
    }

    return check;
}
} // namespace

int main (int argc, char** argv)
{
    const auto blocks = argc > 1 ? std::atoi (argv[1]) : 200;
    const auto staged = ! (argc > 2 && std::string (argv[2]) == "perSample");

    auto processor = std::make_unique<HushlonAudioProcessor>();
    processor->setStagedProcessing (staged);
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

    // The release block fades in and applies the profile; steady processing starts after it.
    fillNoise (buffer, rng, 0.1f);
    processor->processBlock (buffer, midi);

    std::vector<juce::AudioBuffer<float>> inputs (16, juce::AudioBuffer<float> (2, blockSize));
    for (auto& input : inputs)
        fillNoise (input, rng, 0.1f);

    std::cout << processBlocks (*processor, inputs, blocks) << "\n";
    return 0;
}
