// The whole chain to the bit: a fixed session (a seeded noise burst, a learned profile, then
// processing while settings move) must give the stored output exactly, at 44.1 and 48 kHz, on
// every processing path (staged chunks or sample by sample, AVX or four-lane). Any change that
// alters a single output bit anywhere in the chain fails here.
//
// The stored data (ChainRegressionData.h) is a 64-bit FNV-1a hash of the bit patterns of every
// output sample of the session, channel 1 then channel 2 of each block in turn, and the bit
// patterns of every 64th sample of both channels after learning. It was made by this test on
// x86-64 Linux (GCC, SSE2, glibc's expf; the treble shelf's design uses the C library's double
// precision functions). To regenerate it deliberately, after a change that is meant to alter
// the output:
//
//     HUSHLON_REGENERATE_CHAIN_FIXTURE=1 build/tests/HushlonTests --gtest_filter='ChainRegression.*' |
//         sed -n '/^\/\/ BEGIN/,/^\/\/ END/p' | sed '1d;$d' > tests/processor/ChainRegressionData.h
//
// and say in the commit why the output changed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "tests/processor/ChainRegressionData.h"
#include "tests/processor/ProcessorTestSupport.h"
#include "tests/processor/ScalarMaths.h"

using namespace processor_test;

namespace
{
// Noise that is the same on every platform (the standard distributions are not).
struct SeededNoise
{
    explicit SeededNoise (uint32_t seed) : state (seed) {}

    float next (float amplitude)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (static_cast<float> (state >> 8) * (1.0f / 16777216.0f) - 0.5f) * 2.0f * amplitude;
    }

    uint32_t state;
};

struct SessionOutput
{
    uint64_t hash = 0xcbf29ce484222325ull;
    std::vector<uint32_t> everySixtyFourth;

    void add (float value)
    {
        auto bits = bitsOf (value);
        for (int b = 0; b < 4; ++b, bits >>= 8)
        {
            hash ^= bits & 0xFFu;
            hash *= 0x100000001b3ull;
        }
    }
};

// One setting moved before a block of the processing part.
struct Move
{
    int block;
    ParameterIndex index;
    float normalised;
};

// clang-format off
const Move moves[] {
    { 1, paramThreshold, 0.3f },  { 1, paramSmooth, 0.6f },    { 3, paramTreble, 0.8f },  { 4, paramAttack, 0.004f },
    { 4, paramRelease, 0.35f },   { 6, paramHpf, 0.6f },       { 7, paramMix, 0.75f },    { 7, paramGain, 0.62f },
    { 8, paramThreshold, 0.45f }, { 10, paramLookahead, 0.0f }, { 12, paramHpf, 0.0f },   { 13, paramLookahead, 1.0f },
    { 14, paramSmooth, 0.1f },    { 15, paramTreble, 0.0f },   { 16, paramMix, 1.0f },
};
// clang-format on

// Block sizes of the processing part, odd ones included so that chunks and ramps end anywhere.
const int blockSizes[] { 512, 37, 1, 300, 128, 1024, 211, 64, 700, 5, 999, 256, 480, 333, 1200, 77, 900, 1019 };

SessionOutput runSession (double rate, bool staged, bool avx)
{
    HushlonAudioProcessor processor;
    processor.setProcessingPaths ({ staged, avx });
    processor.setRateAndBufferSizeDetails (rate, 512);
    processor.prepareToPlay (rate, 512);

    SeededNoise background (12345u), burst (67890u);
    SessionOutput output;
    int position = 0;

    const auto run = [&] (int samples, bool keep)
    {
        juce::AudioBuffer<float> block (2, samples);

        for (int i = 0; i < samples; ++i, ++position)
            for (int c = 0; c < 2; ++c)
            {
                auto x = background.next (0.05f);
                if (position >= 3000 && position < 5500)
                    x += burst.next (0.4f);
                block.setSample (c, i, x);
            }

        process (processor, block);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < samples; ++i)
                output.add (block.getSample (c, i));

        if (keep)
            for (int i = 0; i < samples; ++i)
                if ((position - samples + i) % 64 == 0)
                    for (int c = 0; c < 2; ++c)
                        output.everySixtyFourth.push_back (bitsOf (block.getSample (c, i)));
    };

    // Learning over two blocks of background noise; the release block is processed.
    run (256, false);
    setNormalised (processor, paramLearn, 1.0f);
    run (1024, false);
    run (1024, false);
    setNormalised (processor, paramLearn, 0.0f);
    position = 0;

    auto block = 0;
    for (const auto size : blockSizes)
    {
        for (const auto& move : moves)
            if (move.block == block)
                setNormalised (processor, move.index, move.normalised);

        run (size, true);
        ++block;
    }

    return output;
}

void printFixture (const std::vector<std::pair<double, SessionOutput>>& sessions)
{
    std::printf ("// BEGIN\n");
    std::printf ("#pragma once\n\n// Made by ChainRegressionTest.cpp (see there); do not edit by hand.\n\n");
    std::printf ("#include <cstdint>\n\nnamespace chain_fixture\n{\n");
    std::printf ("struct Session\n{\n    double rate;\n    uint64_t hash;\n    uint32_t everySixtyFourth[%zu];\n};\n\n",
                 sessions.front().second.everySixtyFourth.size());
    std::printf ("inline constexpr Session sessions[] {\n");

    for (const auto& [rate, output] : sessions)
    {
        std::printf ("    { %.1f, 0x%016llxull, {", rate, static_cast<unsigned long long> (output.hash));
        for (size_t i = 0; i < output.everySixtyFourth.size(); ++i)
            std::printf ("%s0x%08x,", i % 8 == 0 ? "\n        " : " ", output.everySixtyFourth[i]);
        std::printf ("\n    } },\n");
    }

    std::printf ("};\n} // namespace chain_fixture\n// END\n");
}
} // namespace

TEST (ChainRegression, TheSessionGivesTheStoredOutputOnEveryPath)
{
    if (std::getenv ("HUSHLON_REGENERATE_CHAIN_FIXTURE") != nullptr)
    {
        std::vector<std::pair<double, SessionOutput>> sessions;
        for (const auto rate : { 44100.0, 48000.0 })
            sessions.emplace_back (rate, runSession (rate, true, true));
        printFixture (sessions);
        GTEST_SKIP() << "printed the fixture instead of checking it";
    }

    for (const auto& stored : chain_fixture::sessions)
        for (const auto staged : { true, false })
            for (const auto avx : { true, false })
            {
                SCOPED_TRACE (juce::String (stored.rate) + (staged ? " staged" : " per sample") + (avx ? " avx" : " four-lane"));
                const auto output = runSession (stored.rate, staged, avx);

                ASSERT_EQ (output.everySixtyFourth.size(), std::size (stored.everySixtyFourth));
                for (size_t i = 0; i < output.everySixtyFourth.size(); ++i)
                    ASSERT_EQ (output.everySixtyFourth[i], stored.everySixtyFourth[i])
                        << "sample " << 64 * (i / 2) << " of channel " << i % 2 + 1;

                EXPECT_EQ (output.hash, stored.hash);
            }
}
