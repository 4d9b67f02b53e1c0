#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "processor/BandGroup.h"
#include "processor/DelayLine.h"
#include "tests/processor/Float4TestSupport.h"

// The staged block path moves whole runs of samples through the band rings and the dry delay
// lines. A run must leave exactly what the same samples one at a time leave, across the wrap of
// the storage and for every delay.

using float4test::sameLanes;

namespace
{
// Run lengths from 1 to a chunk and more, so that runs start and end on every side of the wrap.
struct RunLengths
{
    explicit RunLengths (unsigned seed) : rng (seed) {}
    int next() { return length (rng); }

    std::mt19937 rng;
    std::uniform_int_distribution<int> length { 1, 300 };
};

Float4 numbered (int n)
{
    return Float4 (static_cast<float> (n), static_cast<float> (-n), 0.5f * static_cast<float> (n), static_cast<float> (n + 7));
}

bool sameValue (Float4 a, Float4 b)
{
    return sameLanes (a, b);
}

bool sameValue (float a, float b)
{
    return a == b;
}

// Values numbered n = 0, 1, ... go through `run` in runs of random length (runOf) and through
// `one` one at a time (oneOf): each must come out of both alike, over twice round the storage.
template <typename Store, typename Numbered, typename RunOf, typename OneOf>
void expectRunsGiveTheValuesOneAtATime (Store& run, Store& one, unsigned seed, Numbered numbered, RunOf runOf, OneOf oneOf)
{
    RunLengths lengths (seed);
    std::vector<decltype (numbered (0))> values (300);

    for (int n = 0; n < 2 * Store::capacity + 500;)
    {
        const auto count = lengths.next();
        for (int i = 0; i < count; ++i)
            values[static_cast<size_t> (i)] = numbered (n + i);

        runOf (run, values.data(), count);

        for (int i = 0; i < count; ++i, ++n)
            ASSERT_TRUE (sameValue (values[static_cast<size_t> (i)], oneOf (one, numbered (n)))) << n;
    }
}

TEST (RunsThroughDelays, RingRunsGiveTheSamplesOneAtATime)
{
    // The shortest, a usual and the longest windows.
    for (const auto window : { 0, 1, 960, maxLookaheadSamples })
    {
        SCOPED_TRACE (testing::Message() << "window " << window);

        auto one = std::make_unique<BandRing>();
        auto run = std::make_unique<BandRing>();
        one->setDelay (window);
        run->setDelay (window);

        expectRunsGiveTheValuesOneAtATime (
            *run, *one, static_cast<unsigned> (window) + 1, numbered,
            [] (BandRing& ring, Float4* values, int count)
            {
                ring.processRun (count, [values] (int i) -> Float4& { return values[i]; });
            },
            [] (BandRing& ring, Float4 value) { return ring.processSample (value); });

        EXPECT_EQ (run->getWriteIndex(), one->getWriteIndex());
        EXPECT_EQ (run->getReadIndex(), one->getReadIndex());
    }
}

TEST (RunsThroughDelays, DelayLineRunsGiveTheSamplesOneAtATime)
{
    for (const auto delay : { 0, 1, 881, maxLookaheadSamples })
    {
        SCOPED_TRACE (delay);

        auto one = std::make_unique<DelayLine>();
        auto run = std::make_unique<DelayLine>();
        one->setDelay (delay);
        run->setDelay (delay);

        expectRunsGiveTheValuesOneAtATime (
            *run, *one, static_cast<unsigned> (delay) + 2, [] (int n) { return static_cast<float> (n + 1); },
            [] (DelayLine& line, float* samples, int count) { line.process (samples, count); },
            [] (DelayLine& line, float sample) { return line.processSample (sample); });

        EXPECT_EQ (run->getWriteIndex(), one->getWriteIndex());
        EXPECT_EQ (run->getReadIndex(), one->getReadIndex());
    }
}
} // namespace
