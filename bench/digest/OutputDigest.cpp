#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <random>

#include "processor/AvxPath.h"
#include "processor/HushlonAudioProcessor.h"

// Prints one digest of the processor's output bits per case: a seeded noise burst is learned,
// then louder, level-stepped noise is processed while settings move (ramps mid-block, the
// Lookahead switch, HPF to and from 0, a second Learn, a host rate change without preparing).
// Every case runs with the staged path on and off and the AVX paths on and off; their digests
// must agree, and must not change when the DSP is made faster. Compare the output of two builds
// with diff.

namespace
{
constexpr int totalSamples = 60000;

struct Fnv1a
{
    uint64_t hash = 0xcbf29ce484222325ull;

    void add (const float* samples, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            for (int b = 0; b < 4; ++b)
            {
                hash ^= (bits >> (8 * b)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
    }
};

void setPlain (HushlonAudioProcessor& processor, ParameterIndex index, float plain)
{
    const auto& info = parameterTable[static_cast<size_t> (index)];
    processor.getParameters()[index]->setValueNotifyingHost ((plain - info.minValue) / (info.maxValue - info.minValue));
}

void setLearn (HushlonAudioProcessor& processor, bool pressed)
{
    processor.getParameters()[paramLearn]->setValueNotifyingHost (pressed ? 1.0f : 0.0f);
}

juce::AudioBuffer<float> input (int channels, unsigned seed)
{
    constexpr float levels[] { 0.01f, 0.3f, 0.0f, 0.05f, 0.9f, 0.002f };
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    juce::AudioBuffer<float> buffer (channels, totalSamples);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < totalSamples; ++i)
            buffer.setSample (c, i, dist (rng) * (i < 6000 ? 0.01f : levels[(i / 1700) % 6]));

    return buffer;
}

// Settings moved at fixed sample positions (at the first block that reaches each).
void moveSettings (HushlonAudioProcessor& p, int step, double rate)
{
    // clang-format off
    switch (step)
    {
        case 0: setLearn (p, true); break;                 // learn the quiet start
        case 1: setLearn (p, false); break;                // processing from here
        case 2: setPlain (p, paramThreshold, -0.5f); setPlain (p, paramTreble, 4.5f); break;
        case 3: setPlain (p, paramAttack, 2.0f); setPlain (p, paramRelease, 400.0f); setPlain (p, paramMix, 0.7f); break;
        case 4: setPlain (p, paramSmooth, 0.6f); setPlain (p, paramHpf, 0.0f); setPlain (p, paramGain, -4.0f); break;
        case 5: setPlain (p, paramLookahead, 0.0f); setPlain (p, paramHpf, 180.0f); break;
        case 6: setPlain (p, paramLookahead, 1.0f); setPlain (p, paramThreshold, 0.7f); setPlain (p, paramTreble, 0.0f); break;
        case 7: p.setRateAndBufferSizeDetails (rate * 2.0, p.getBlockSize()); break; // host rate change, no prepare
        case 8: setLearn (p, true); break;                 // learn again
        case 9: setLearn (p, false); setPlain (p, paramMix, 1.0f); setPlain (p, paramGain, 6.0f); break;
        default: break;
    }
    // clang-format on
}

constexpr int stepStarts[] { 0, 5000, 9000, 15000, 21000, 27000, 33000, 39000, 45000, 48000 };

uint64_t digestOf (double rate, int channels, int blockSize, bool avx, bool staged)
{
    auto p = std::make_unique<HushlonAudioProcessor>();
    p->setProcessingPaths ({ staged, avx });
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);

    const auto source = input (channels, 7);
    juce::MidiBuffer midi;
    Fnv1a digest;
    size_t step = 0;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        while (step < std::size (stepStarts) && start >= stepStarts[step])
            moveSettings (*p, static_cast<int> (step++), rate);

        const auto count = juce::jmin (blockSize, totalSamples - start);
        juce::AudioBuffer<float> block (channels, count);
        for (int c = 0; c < channels; ++c)
            block.copyFrom (c, 0, source, c, start, count);

        p->processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            digest.add (block.getReadPointer (c), count);
    }

    return digest.hash;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;
    bool consistent = true;

    for (const auto rate : { 44100.0, 48000.0 })
        for (const auto channels : { 1, 2 })
            for (const auto blockSize : { 1, 61, 512, 4096 })
            {
                uint64_t first = 0;
                bool haveFirst = false;

                for (const auto avx : { false, true })
                    for (const auto staged : { false, true })
                    {
                        if (avx && ! cpuHasAvx())
                            continue;

                        const auto d = digestOf (rate, channels, blockSize, avx, staged);
                        std::cout << rate << " Hz, " << channels << " ch, blocks of " << std::setw (4) << blockSize
                                  << (avx ? ", avx " : ", sse ") << (staged ? "staged   " : "perSample") << "  " << std::hex
                                  << std::setw (16) << std::setfill ('0') << d << std::dec << std::setfill (' ') << "\n";

                        consistent = consistent && (! haveFirst || d == first);
                        first = haveFirst ? first : d;
                        haveFirst = true;
                    }
            }

    std::cout << (consistent ? "all paths agree\n" : "PATHS DISAGREE\n");
    return consistent ? 0 : 1;
}
