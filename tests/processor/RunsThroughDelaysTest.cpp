#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "processor/BandRing.h"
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

Float4 numbered (int n) { return Float4 (static_cast<float> (n), static_cast<float> (-n), 0.5f * static_cast<float> (n), static_cast<float> (n + 7)); }

TEST (RunsThroughDelays, RingRunsGiveTheSamplesOneAtATime)
{
    // The shortest, a usual and the longest windows.
    for (const auto window : { 0, 1, 960, maxLookaheadSamples })
    {
        SCOPED_TRACE (testing::Message() << "window " << window);

        auto one = std::make_unique<BandRing>();
        auto run = std::make_unique<BandRing>();
        one->setWindow (window);
        run->setWindow (window);

        RunLengths lengths (static_cast<unsigned> (window) + 1);
        std::vector<Float4> values (300);
        int n = 0;

        while (n < 2 * BandRing::capacity + 500)
        {
            const auto count = lengths.next();
            for (int i = 0; i < count; ++i)
                values[static_cast<size_t> (i)] = numbered (n + i);

            run->processRun (count, [&values] (int i) -> Float4& { return values[static_cast<size_t> (i)]; });

            for (int i = 0; i < count; ++i, ++n)
                ASSERT_TRUE (sameLanes (values[static_cast<size_t> (i)], one->process (numbered (n)))) << n;
        }

        EXPECT_EQ (run->getWriteIndex(), one->getWriteIndex());
        EXPECT_TRUE (sameLanes (run->getReadPositions(), one->getReadPositions()));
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

        RunLengths lengths (static_cast<unsigned> (delay) + 2);
        std::vector<float> samples (300);
        int n = 0;

        while (n < 2 * DelayLine::capacity + 500)
        {
            const auto count = lengths.next();
            for (int i = 0; i < count; ++i)
                samples[static_cast<size_t> (i)] = static_cast<float> (n + i + 1);

            run->process (samples.data(), count);

            for (int i = 0; i < count; ++i, ++n)
                ASSERT_EQ (samples[static_cast<size_t> (i)], one->processSample (static_cast<float> (n + 1))) << n;
        }

        EXPECT_EQ (run->getWriteIndex(), one->getWriteIndex());
        EXPECT_EQ (run->getReadIndex(), one->getReadIndex());
    }
}
} // namespace
