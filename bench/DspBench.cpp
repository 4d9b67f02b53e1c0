/*
 * Micro-benchmarks of the crossover split and of the band groups' gain computer, run on seeded
 * noise with denormals flushed and reported through one shared counter. Each benchmark builds its
 * filters or its NoiseReducer once, outside the timed loop, and then processes 512 stereo samples
 * per iteration. The AVX variants check the CPU first and skip with an error on a CPU without AVX.
 * Templates over the vector type and over GroupPath let one body be timed with the native
 * four-lane type, the portable one, and the eight-lane AVX functions.
 */
#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

#include "processor/AvxPath.h"
#include "processor/BandGroup.h"
#include "processor/CrossoverBlock.h"
#include "processor/NoiseReducer.h"

// Nanoseconds per stereo sample for the two heavy parts of the per-sample path: with the native
// four-lane body, the portable one, and (on CPUs with AVX) the eight-lane paths that the
// processor picks at run time.

namespace
{
// Samples per timed iteration. setPerStereoSample divides by this value, so each benchmark below
// processes exactly this many stereo samples in one pass of its loop.
constexpr int blockSize = 512;

// Uniform values in [-1, 1) from a fixed seed, so every run and every variant sees the same input.
// The left and right channels use different seeds so that they differ.
std::vector<float> noise (int count, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> samples (static_cast<size_t> (count));
    for (auto& s : samples)
        s = dist (rng);
    return samples;
}

// Worked through: an iteration taking 5120 ns gives 512e-9 x 1 / 5.12e-6 s = 0.1, which is
// inverted to 10 ns per stereo sample.
void setPerStereoSample (benchmark::State& state)
{
    // Inverted rate of blockSize x 1e-9 per iteration: nanoseconds per stereo sample.
    state.counters["ns_per_stereo_sample"] =
        benchmark::Counter (blockSize * 1.0e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One channel's bands as the processor forms them: the coarse block on the sample in every lane,
// then the fine block on lane 0 of the coarse outputs.
template <typename V>
void splitChannel (BasicCrossoverBlock<V>& coarse, BasicCrossoverBlock<V>& fine, float x, std::array<V, 4>& bands) noexcept
{
    V o1, o2, o3, o4;
    coarse.processSample (V (x), o1, o2, o3, o4);
    fine.processSample (firstLanes4 (o1, o2, o3, o4), bands[0], bands[1], bands[2], bands[3]);
}

template <typename V>
void crossoverSplit (benchmark::State& state)
{
    // b[0] and b[1] are the left channel's coarse and fine blocks, and b[2] and b[3] are the right
    // channel's; both pairs get the same design.
    auto blocks = std::make_unique<std::array<BasicCrossoverBlock<V>, 4>>();
    auto& b = *blocks;
    setCrossoverFrequencies (b[0], b[1], crossoverDesignTable);
    setCrossoverFrequencies (b[2], b[3], crossoverDesignTable);

    const auto left = noise (blockSize, 1), right = noise (blockSize, 2);
    std::array<V, 4> bands1, bands2;

    // As on the render thread: denormals flushed.
    const juce::ScopedNoDenormals noDenormals;

    // Both channels are split for each sample, as in the processor. DoNotOptimize on every sample
    // stops the compiler from dropping filter work whose results are never read.
    for (auto _ : state)
    {
        for (size_t i = 0; i < blockSize; ++i)
        {
            splitChannel (b[0], b[1], left[i], bands1);
            splitChannel (b[2], b[3], right[i], bands2);
            benchmark::DoNotOptimize (bands1);
            benchmark::DoNotOptimize (bands2);
        }
    }

    setPerStereoSample (state);
}

template <bool avx>
void stereoCrossoverSplit (benchmark::State& state)
{
    // Checked before any setup. SkipWithError followed by return keeps the timed loop from running
    // and leaves the counter unset.
    if (avx && ! cpuHasAvx())
    {
        state.SkipWithError ("no AVX on this CPU");
        return;
    }

    // One pair of stereo blocks carries both channels, where crossoverSplit uses one pair of
    // blocks per channel.
    auto blocks = std::make_unique<std::array<StereoCrossoverBlock, 2>>();
    auto& b = *blocks;
    setCrossoverFrequencies (b[0], b[1], crossoverDesignTable);

    const auto left = noise (blockSize, 1), right = noise (blockSize, 2);
    std::array<Float4, 4> bands1, bands2;

    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (size_t i = 0; i < blockSize; ++i)
        {
            // Chosen at compile time, so each instantiation times only one body.
            if constexpr (avx)
                splitStereoSampleAvx (b[0], b[1], left[i], right[i], bands1, bands2);
            else
                splitStereoSample (b[0], b[1], left[i], right[i], bands1, bands2);

            benchmark::DoNotOptimize (bands1);
            benchmark::DoNotOptimize (bands2);
        }
    }

    setPerStereoSample (state);
}

// Which body processes the four band groups.
enum class GroupPath
{
    // oneByOne calls each group's processFrame in turn, sideBySide hands all four groups to
    // processBandGroups at once, and avx hands them to processBandGroupsAvx.
    oneByOne,
    sideBySide,
    avx
};

template <typename V, GroupPath path>
void bandGroups (benchmark::State& state)
{
    auto groups = std::make_unique<std::array<BasicBandGroup<V>, 4>>();
    std::array<BasicDetectionFilter<V>, 4> filters;

    // All four groups get the same settings except the threshold, which differs per lane, so the
    // lanes do not all see one threshold.
    for (size_t j = 0; j < 4; ++j)
    {
        auto& g = (*groups)[j];
        g.setSampleRate (V (44100.0f));
        g.setRatio (1.5f);
        g.setKnee (4.0f);
        g.setThreshold (V (-60.0f, -70.0f, -50.0f, -80.0f));
        g.setAttackSeconds (10.0f / 2197.0f);
        g.setReleaseSeconds (100.0f / 2197.0f);
        filters[j].design (50.0f, 44100.0);
    }

    // Checked after setup, so a skipped run still builds the groups, but nothing is timed.
    if constexpr (path == GroupPath::avx)
    {
        if (! cpuHasAvx())
        {
            state.SkipWithError ("no AVX on this CPU");
            return;
        }
    }

    // Eight input values per sample step: step i reads s[0] to s[7] from offset 8i. The last step
    // (i = 511) therefore ends at index 4095, the buffer's final value.
    const auto input = noise (blockSize * 8, 3);

    // As on the render thread: denormals flushed.
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        for (size_t i = 0; i < blockSize; ++i)
        {
            const auto* s = input.data() + 8 * i;
            float wet1 = 0.0f, wet2 = 0.0f;

            if constexpr (path != GroupPath::oneByOne)
            {
                std::array<V, 4> p, q, kept1, kept2;
                for (size_t j = 0; j < 4; ++j)
                {
                    // p[j] holds s[j..j+3] and q[j] holds s[j+4] down to s[j+1]; for j = 3 that is
                    // s[3..6] and s[7], s[6], s[5], s[4]. The second input is therefore not a copy
                    // of the first.
                    p[j] = V (s[j], s[j + 1], s[j + 2], s[j + 3]);
                    q[j] = V (s[j + 4], s[j + 3], s[j + 2], s[j + 1]);
                }

                if constexpr (path == GroupPath::avx)
                    processBandGroupsAvx (*groups, filters, p, q, true, true, kept1, kept2);
                else
                    processBandGroups (*groups, filters, p, q, true, true, kept1, kept2);

                // Summing one lane of each kept output into a float that DoNotOptimize reads keeps
                // the group work live without storing whole vectors.
                for (size_t j = 0; j < 4; ++j)
                {
                    wet1 += kept1[j].lane (0);
                    wet2 += kept2[j].lane (3);
                }
            }
            else
            {
                // Builds the same two inputs per group as the other branch, so both bodies get
                // identical data.
                for (size_t j = 0; j < 4; ++j)
                {
                    V kept1, kept2;
                    (*groups)[j].processFrame (V (s[j], s[j + 1], s[j + 2], s[j + 3]), V (s[j + 4], s[j + 3], s[j + 2], s[j + 1]),
                                               filters[j], true, true, kept1, kept2);
                    wet1 += kept1.lane (0);
                    wet2 += kept2.lane (3);
                }
            }

            benchmark::DoNotOptimize (wet1);
            benchmark::DoNotOptimize (wet2);
        }
    }

    setPerStereoSample (state);
}
// The staged block path's two heavy stages over chunks of 128 samples: the split of both channels
// and the gain computer of the four groups (AVX paths where the CPU has them, else four lanes).
void stagedChunkSplit (benchmark::State& state)
{
    // The reducer is set up only through designCrossovers. splitChunk then runs by itself, without
    // the gain stage.
    auto reducer = std::make_unique<NoiseReducer>();
    reducer->designCrossovers (crossoverDesignTable);

    const auto left = noise (blockSize, 1), right = noise (blockSize, 2);
    const juce::ScopedNoDenormals noDenormals;

    // With chunkSize 128, four chunks cover the 512 samples of one iteration. ClobberMemory makes
    // the stored bands count as observed.
    for (auto _ : state)
        for (int start = 0; start < blockSize; start += NoiseReducer::chunkSize)
        {
            reducer->splitChunk (left.data() + start, right.data() + start, NoiseReducer::chunkSize);
            benchmark::ClobberMemory();
        }

    setPerStereoSample (state);
}

void stagedChunkGains (benchmark::State& state)
{
    auto reducer = std::make_unique<NoiseReducer>();
    reducer->designCrossovers (crossoverDesignTable);
    // The same per-lane thresholds as in bandGroups.
    for (size_t j = 0; j < 4; ++j)
        reducer->bandGroups[j].setThreshold (Float4 (-60.0f, -70.0f, -50.0f, -80.0f));

    // Bands of noise, split once: the gain computer sees the same chunk again and again.
    const auto left = noise (NoiseReducer::chunkSize, 1), right = noise (NoiseReducer::chunkSize, 2);
    // The split runs once, before timing, so only computeChunkGains is measured in the loop.
    reducer->splitChunk (left.data(), right.data(), NoiseReducer::chunkSize);

    const juce::ScopedNoDenormals noDenormals;

    // Four calls of chunkSize each per iteration, so the counter stays per stereo sample like the
    // others, even though the same chunk is processed every time.
    for (auto _ : state)
        for (int start = 0; start < blockSize; start += NoiseReducer::chunkSize)
        {
            reducer->computeChunkGains (NoiseReducer::chunkSize);
            benchmark::DoNotOptimize (reducer->bandGroups[0].smoothState);
        }

    setPerStereoSample (state);
}
} // namespace

// The avx8 registrations are listed on every CPU and report a skip where cpuHasAvx is false.
BENCHMARK (stagedChunkSplit)->Name ("StagedChunkSplit");
BENCHMARK (stagedChunkGains)->Name ("StagedChunkGains");
BENCHMARK (crossoverSplit<Float4>)->Name ("CrossoverSplitStereo/native");
BENCHMARK (crossoverSplit<PortableFloat4>)->Name ("CrossoverSplitStereo/portable");
BENCHMARK (stereoCrossoverSplit<false>)->Name ("CrossoverSplitStereoBlocks/native4");
BENCHMARK (stereoCrossoverSplit<true>)->Name ("CrossoverSplitStereoBlocks/avx8");
BENCHMARK (bandGroups<Float4, GroupPath::oneByOne>)->Name ("FourBandGroupsStereo/native");
BENCHMARK (bandGroups<PortableFloat4, GroupPath::oneByOne>)->Name ("FourBandGroupsStereo/portable");
BENCHMARK (bandGroups<Float4, GroupPath::sideBySide>)->Name ("FourBandGroupsSideBySide/native4");
BENCHMARK (bandGroups<PortableFloat4, GroupPath::sideBySide>)->Name ("FourBandGroupsSideBySide/portable");
BENCHMARK (bandGroups<Float4, GroupPath::avx>)->Name ("FourBandGroupsSideBySide/avx8");

BENCHMARK_MAIN();
