#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>

#include "processor/BandGroup.h"
#include "processor/DelayLine.h"
#include "tests/processor/Float4TestSupport.h"

// The staged block path moves whole runs of samples through the band rings and the dry delay
// lines. A run must leave exactly what the same samples one at a time leave, across the wrap of
// the storage and for every delay; and a ring whose lanes read one entry must read what a ring
// read lane by lane reads.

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
    // The shortest, a usual and the longest windows, and positions set lane by lane (different
    // per lane, or not entries of the storage at all).
    for (const auto window : { 0, 1, 960, maxLookaheadSamples })
    {
        for (const auto laneByLane : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "window " << window << (laneByLane ? ", lane by lane" : ""));

            auto one = std::make_unique<BandRing>();
            auto run = std::make_unique<BandRing>();

            for (auto* ring : { one.get(), run.get() })
            {
                ring->setWindow (window);
                if (laneByLane)
                    ring->setReadPositions (Float4 (static_cast<float> (window), 3.0f, std::numeric_limits<float>::quiet_NaN(), 1.0e9f));
            }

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
}

TEST (RunsThroughDelays, RingLanesAtOnePositionReadAsLaneByLane)
{
    // Lane k of a ring whose lanes read different entries is lane k of a ring whose lanes all
    // read lane k's entry.
    const float positions[] { 5.0f, 16000.0f, 0.0f, static_cast<float> (BandRing::capacity - 1) };

    auto mixed = std::make_unique<BandRing>();
    mixed->setReadPositions (Float4 (positions[0], positions[1], positions[2], positions[3]));

    std::array<std::unique_ptr<BandRing>, 4> single;
    for (size_t k = 0; k < 4; ++k)
    {
        single[k] = std::make_unique<BandRing>();
        single[k]->setReadPositions (Float4 (positions[k]));
        EXPECT_EQ (single[k]->getReadPositions().lane (3), positions[k]);
    }

    for (int n = 0; n < BandRing::capacity + 100; ++n)
    {
        const auto out = mixed->process (numbered (n));
        for (size_t k = 0; k < 4; ++k)
            ASSERT_EQ (float4detail::bitsOf (out.lane (static_cast<int> (k))),
                       float4detail::bitsOf (single[k]->process (numbered (n)).lane (static_cast<int> (k))))
                << n << ", lane " << k;
    }

    // Positions carried on lane by lane come back as set, plus the samples read, wrapped.
    EXPECT_EQ (mixed->getReadPositions().lane (0), positions[0] + 100.0f);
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
