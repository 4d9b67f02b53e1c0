#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;

// While no ramp moves the gain computer's settings, the processor runs a block stage by stage over
// chunks of samples; these tests hold that path to the per-sample one, bit for bit.
namespace
{
struct StagedCase
{
    double rate;
    int blockSize;
    int channels;
    float hpfHz;
    bool lookahead;
    float smooth;
};

// clang-format off
constexpr StagedCase stagedCases[] {
    { 44100.0, 1, 2, 50.0f, true, 0.0f },
    { 48000.0, 7, 2, 0.0f, false, 0.7f },
    { 48000.0, 256, 2, 200.0f, true, 1.0f },
    { 96000.0, 512, 2, 50.0f, false, 0.3f },
    { 44100.0, 1000, 1, 0.0f, true, 0.5f },
    { 88200.0, 4096, 2, 120.0f, true, 0.0f },
};
// clang-format on

constexpr int totalSamples = 9000;

// Noise whose level steps through quiet, loud and silent stretches, so that the gain computer
// attacks, releases and sees silence.
juce::AudioBuffer<float> steppedNoise (int channels, unsigned seed)
{
    constexpr float levels[] { 0.002f, 0.3f, 0.0f, 0.05f, 0.8f };
    auto buffer = noiseBuffer (channels, totalSamples, seed, 1.0f);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < totalSamples; ++i)
            buffer.setSample (c, i, buffer.getSample (c, i) * levels[(i / 700) % 5]);

    return buffer;
}

// A processor that has learned a profile and runs the case's settings.
std::unique_ptr<HushlonAudioProcessor> learnedProcessor (const StagedCase& c, bool staged, bool avx)
{
    auto processor = std::make_unique<HushlonAudioProcessor>();
    processor->setProcessingPaths ({ staged, avx });
    processor->setRateAndBufferSizeDetails (c.rate, c.blockSize);
    processor->prepareToPlay (c.rate, c.blockSize);

    setPlain (*processor, paramHpf, c.hpfHz);
    setPlain (*processor, paramLookahead, c.lookahead ? 1.0f : 0.0f);
    setPlain (*processor, paramSmooth, c.smooth);
    learnFrom (*processor, noiseBuffer (c.channels, 2048, 5, 0.01f));
    return processor;
}

// Parameter moves: the first third of the run steady, then ramps of every setting (HPF to and
// from 0, which keeps the filter on until its ramp ends), then the Lookahead switch as well.
void moveParameters (HushlonAudioProcessor& processor, const StagedCase& c, int step)
{
    if (step == 1)
    {
        setPlain (processor, paramThreshold, -0.6f);
        setPlain (processor, paramAttack, 1.0f);
        setPlain (processor, paramRelease, 300.0f);
        setPlain (processor, paramHpf, c.hpfHz == 0.0f ? 80.0f : 0.0f);
        setPlain (processor, paramMix, 0.8f);
        setPlain (processor, paramTreble, 4.0f);
        setPlain (processor, paramGain, 3.0f);
    }
    else
    {
        setPlain (processor, paramSmooth, 0.9f);
        setPlain (processor, paramThreshold, 0.4f);
        setPlain (processor, paramLookahead, c.lookahead ? 0.0f : 1.0f);
        setPlain (processor, paramHpf, 150.0f);
    }
}

bool sameBits (const float* a, const float* b, int count)
{
    return std::memcmp (a, b, sizeof (float) * static_cast<size_t> (count)) == 0;
}

bool sameBits (Float4 a, Float4 b)
{
    for (int k = 0; k < 4; ++k)
        if (a.laneBits (k) != b.laneBits (k))
            return false;
    return true;
}

void expectSameOutput (const StagedCase& c, bool avx)
{
    auto staged = learnedProcessor (c, true, avx);
    auto perSample = learnedProcessor (c, false, avx);
    const auto input = steppedNoise (c.channels, 21);

    int step = 0;

    for (int start = 0; start < totalSamples; start += c.blockSize)
    {
        // Ramps start with the block that crosses a third of the run, and again at two thirds.
        if (start >= (step + 1) * totalSamples / 3)
        {
            ++step;
            moveParameters (*staged, c, step);
            moveParameters (*perSample, c, step);
        }

        const auto count = juce::jmin (c.blockSize, totalSamples - start);
        juce::AudioBuffer<float> a (c.channels, count), b (c.channels, count);

        for (int channel = 0; channel < c.channels; ++channel)
        {
            a.copyFrom (channel, 0, input, channel, start, count);
            b.copyFrom (channel, 0, input, channel, start, count);
        }

        process (*staged, a);
        process (*perSample, b);

        for (int channel = 0; channel < c.channels; ++channel)
            ASSERT_TRUE (sameBits (a.getReadPointer (channel), b.getReadPointer (channel), count))
                << "block from sample " << start << ", channel " << channel;
    }

    const auto& x = probe (*staged).noiseReducer();
    const auto& y = probe (*perSample).noiseReducer();

    for (size_t j = 0; j < 4; ++j)
    {
        EXPECT_TRUE (sameBits (x.bandGroups[j].smoothState, y.bandGroups[j].smoothState)) << j;
        EXPECT_TRUE (sameBits (x.detectionFilters[j].y1, y.detectionFilters[j].y1)) << j;
    }
}
} // namespace

TEST (StagedProcessing, GivesThePerSampleBitsForEverySettingBlockSizeAndRate)
{
    for (const auto& c : stagedCases)
    {
        for (const auto avx : { false, true })
        {
            if (avx && ! cpuHasAvx())
                continue;

            SCOPED_TRACE (testing::Message()
                          << c.rate << " Hz, blocks of " << c.blockSize << ", " << c.channels << " channels, HPF " << c.hpfHz
                          << ", lookahead " << c.lookahead << ", smooth " << c.smooth << (avx ? ", AVX" : ", four lanes"));
            expectSameOutput (c, avx);
        }
    }
}

// The option itself: the two paths must really differ in how they run, or the test above proves
// nothing. A staged processor's bands of the last chunk are left in its scratch frames.
TEST (StagedProcessing, TheOptionChoosesThePath)
{
    const StagedCase c { 48000.0, 512, 2, 50.0f, true, 0.0f };

    for (const auto staged : { false, true })
    {
        auto processor = learnedProcessor (c, staged, cpuHasAvx());
        auto buffer = noiseBuffer (2, 512, 3, 0.2f);
        process (*processor, buffer);

        const auto& frame = HushlonProcessorProbe::firstChunkFrame (probe (*processor).noiseReducer());
        bool anyBand = false;
        for (size_t j = 0; j < 4; ++j)
            anyBand = anyBand || ! sameBits (frame.channel1[j], Float4());

        EXPECT_EQ (anyBand, staged);
    }
}
