#include <cstdlib>
#include <iostream>
#include <string>

#include "bench/LearnedProcessor.h"

// The benchmark's scenario for a fixed number of blocks, so that instruction counts are repeatable:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*processBlocks*' HushlonSteadyBlocks
// Arguments: [blocks (default 200)] [perSample].

namespace
{
__attribute__ ((noinline)) float processBlocks (HushlonAudioProcessor& processor,
                                                const std::vector<juce::AudioBuffer<float>>& inputs, int blocks)
{
    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    juce::MidiBuffer midi;
    float check = 0.0f;

    for (int n = 0; n < blocks; ++n)
    {
        buffer.makeCopyOf (inputs[static_cast<size_t> (n) % inputs.size()], true);
        processor.processBlock (buffer, midi);
        check += buffer.getSample (0, n % bench::blockSize);
    }

    return check;
}
} // namespace

int main (int argc, char** argv)
{
    const auto blocks = argc > 1 ? std::atoi (argv[1]) : 200;
    const auto staged = ! (argc > 2 && std::string (argv[2]) == "perSample");

    std::vector<juce::AudioBuffer<float>> inputs;
    auto processor = bench::learnedProcessor (staged, inputs);

    std::cout << processBlocks (*processor, inputs, blocks) << "\n";
    return 0;
}
