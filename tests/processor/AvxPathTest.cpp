#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "processor/AvxFloat8.h"
#include "processor/AvxPath.h"
#include "processor/NoiseReducer.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/Float4TestSupport.h"
#include "tests/processor/ProcessorProbe.h"

using crossover_test::channelBlock;
using crossover_test::splitSample;

// The eight-lane paths against the four-lane ones: every lane of every result and of the state
// they leave must have the same bits. NaNs only need to be NaNs: which operand's payload an
// operation passes on depends on the operand order the compiler picks for + and *, even between
// two builds of the same four-lane code.

namespace
{
::testing::AssertionResult sameBits (Float4 a, Float4 b)
{
    for (int i = 0; i < 4; ++i)
        if (! float4test::sameFloat (a.lane (i), b.lane (i)))
            return ::testing::AssertionFailure()
                   << "lane " << i << ": 0x" << std::hex << a.laneBits (i) << " vs 0x" << b.laneBits (i);

    return ::testing::AssertionSuccess();
}

template <size_t N>
::testing::AssertionResult sameBits (const std::array<Float4, N>& a, const std::array<Float4, N>& b)
{
    for (size_t j = 0; j < N; ++j)
        if (auto r = sameBits (a[j], b[j]); ! r)
            return r << " (vector " << j << ")";

    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameState (const StereoCrossoverBlock& a, const StereoCrossoverBlock& b)
{
    for (size_t n = 0; n < a.nodes.size(); ++n)
        for (size_t s = 0; s < 4; ++s)
            for (size_t c = 0; c < 2; ++c)
            {
                const auto& x = a.nodes[n].sections[s];
                const auto& y = b.nodes[n].sections[s];
                for (auto field : { &BasicFilterSection<StereoLanes>::w, &BasicFilterSection<StereoLanes>::w1,
                                    &BasicFilterSection<StereoLanes>::w2, &BasicFilterSection<StereoLanes>::c1 })
                    if (auto r = sameBits ((x.*field).v[c], (y.*field).v[c]); ! r)
                        return r << " (node " << n << ", section " << s << ", channel " << c << ")";
            }

    return ::testing::AssertionSuccess();
}

// Audio-like noise with now and then a full-scale step, a tiny value, an exact zero or (where
// asked) a value that is not finite.
struct TestSignal
{
    explicit TestSignal (unsigned seed, bool withNonFinite = false) : rng (seed), nonFinite (withNonFinite) {}

    float next()
    {
        const auto kind = pick (rng);
        if (kind < 4)
            return kind % 2 == 0 ? 1.0f : -1.0f;
        if (kind < 8)
            return 1.0e-30f * noise (rng);
        if (kind < 10)
            return 0.0f;
        if (nonFinite && kind == 10)
            return std::numeric_limits<float>::quiet_NaN();
        if (nonFinite && kind == 11)
            return std::numeric_limits<float>::infinity();

        return noise (rng) * level (rng);
    }

    std::mt19937 rng;
    std::uniform_int_distribution<int> pick { 0, 499 };
    std::uniform_real_distribution<float> noise { -1.0f, 1.0f };
    std::uniform_real_distribution<float> level { 0.0f, 2.0f };
    bool nonFinite;
};

class AvxPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! cpuHasAvx())
            GTEST_SKIP() << "no AVX on this CPU";
    }

    const juce::ScopedNoDenormals noDenormals;
};

#if HUSHLON_AVX_PATH
// The maths that the eight-lane paths evaluate, on eight lanes (compiled for AVX, with everything
// it calls inlined as in the AVX paths; called only where the CPU has AVX): exp4, floorOfSmall4
// (its own instruction there), logOfNormal4 and the decibel conversions.
enum class Maths
{
    exp,
    floor,
    log,
    decibels,
    fromDecibels
};

__attribute__ ((target ("avx"), flatten)) void eightLanes (Maths maths, const float* in, float* out)
{
    const auto x = AvxFloat8::load (in);
    AvxFloat8 y;

    switch (maths)
    {
        // clang-format off
        case Maths::exp: y = exp4 (x); break;
        case Maths::floor: y = floorOfSmall4 (x); break;
        case Maths::log: y = logOfNormal4 (x); break;
        case Maths::decibels: y = decibelsOfNormal4 (x); break;
        case Maths::fromDecibels: y = fromDecibels4 (x); break;
            // clang-format on
    }

    y.store (out);
}

Float4 fourLanes (Maths maths, Float4 x)
{
    switch (maths)
    {
        // clang-format off
        case Maths::exp: return exp4 (x);
        case Maths::floor: return floorOfSmall4 (x);
        case Maths::log: return logOfNormal4 (x);
        case Maths::decibels: return decibelsOfNormal4 (x);
        case Maths::fromDecibels: return fromDecibels4 (x);
            // clang-format on
    }

    return x;
}

TEST_F (AvxPath, MathsGiveTheBitsOfTheFourLaneMaths)
{
    std::mt19937 rng (9);
    std::uniform_int_distribution<uint32_t> mantissa (0u, 0x7FFFFFu);
    std::uniform_real_distribution<float> wide (-130.0f, 130.0f);

    // Every exponent field of a positive float for the logarithms, and arguments that reach every
    // power of two and both clamps for the exponential.
    std::vector<float> positive, arguments;
    for (uint32_t exponent = 1; exponent <= 254; ++exponent)
        for (int k = 0; k < 24; ++k)
            positive.push_back (float4detail::floatOf ((exponent << 23) | (k == 0 ? 0u : mantissa (rng))));
    for (int k = 0; k < 8000; ++k)
        arguments.push_back (wide (rng));
    for (const auto edge : { 88.3762626647949f, -88.3762626647949f, 0.0f, -0.0f, 0.5f, -0.5f, -87.33655f, 1.0e30f, -1.0e30f })
        arguments.push_back (edge);
    while (arguments.size() % 8 != 0)
        arguments.push_back (1.0f);

    // floorOfSmall4 takes what exp4 gives it: x log2 (e) + 0.5 of a clamped argument.
    std::vector<float> floorArguments;
    for (const auto x : arguments)
        floorArguments.push_back (std::fmax (std::fmin (x, 88.3762626647949f), -88.3762626647949f) * 1.44269504f + 0.5f);

    struct Case
    {
        Maths maths;
        const std::vector<float>* inputs;
    };

    for (const auto& c :
         { Case { Maths::exp, &arguments }, Case { Maths::floor, &floorArguments }, Case { Maths::log, &positive },
           Case { Maths::decibels, &positive }, Case { Maths::fromDecibels, &arguments } })
    {
        const auto& inputs = *c.inputs;
        SCOPED_TRACE (static_cast<int> (c.maths));

        for (size_t i = 0; i + 8 <= inputs.size(); i += 8)
        {
            float out[8];
            eightLanes (c.maths, inputs.data() + i, out);

            for (size_t half = 0; half < 2; ++half)
            {
                const auto* x = inputs.data() + i + 4 * half;
                const auto expected = fourLanes (c.maths, Float4 (x[0], x[1], x[2], x[3]));

                for (int lane = 0; lane < 4; ++lane)
                    ASSERT_TRUE (float4test::sameFloat (out[4 * half + static_cast<size_t> (lane)], expected.lane (lane)))
                        << "input " << x[lane];
            }
        }
    }
}
#endif

TEST_F (AvxPath, StereoCrossoverGivesTheBandsAndStateOfTheFourLanePathAtEveryRate)
{
    for (const auto rate : { 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f })
    {
        SCOPED_TRACE (rate);

        // Two copies of the stereo blocks, plus each channel's own blocks as the reference.
        auto blocks = std::make_unique<std::array<StereoCrossoverBlock, 4>>();
        auto channels = std::make_unique<std::array<CrossoverBlock, 4>>();
        auto& coarse4 = (*blocks)[0];
        auto& fine4 = (*blocks)[1];
        auto& coarse8 = (*blocks)[2];
        auto& fine8 = (*blocks)[3];

        const auto designAll = [&] (float designRate)
        {
            for (auto* b : { &coarse4, &fine4, &coarse8, &fine8 })
                b->setSectionSampleRates (designRate);
            for (auto& b : *channels)
                b.setSectionSampleRates (designRate);

            setCrossoverFrequencies (coarse4, fine4, crossoverDesignTable);
            setCrossoverFrequencies (coarse8, fine8, crossoverDesignTable);
            setCrossoverFrequencies ((*channels)[0], (*channels)[1], crossoverDesignTable);
            setCrossoverFrequencies ((*channels)[2], (*channels)[3], crossoverDesignTable);
        };

        designAll (rate);

        TestSignal left (static_cast<unsigned> (rate)), right (static_cast<unsigned> (rate) + 1);

        for (int n = 0; n < 6000; ++n)
        {
            // Halfway the design changes under running state, as a rate change does.
            if (n == 3000)
                designAll (rate * 0.5f + 1000.0f);

            const auto x1 = left.next(), x2 = right.next();

            std::array<Float4, 4> ref1, ref2, bands1, bands2, wide1, wide2;
            splitSample ((*channels)[0], (*channels)[1], x1, ref1);
            splitSample ((*channels)[2], (*channels)[3], x2, ref2);
            splitStereoSample (coarse4, fine4, x1, x2, bands1, bands2);
            splitStereoSampleAvx (coarse8, fine8, x1, x2, wide1, wide2);

            ASSERT_TRUE (sameBits (bands1, ref1)) << n;
            ASSERT_TRUE (sameBits (bands2, ref2)) << n;
            ASSERT_TRUE (sameBits (wide1, ref1)) << n;
            ASSERT_TRUE (sameBits (wide2, ref2)) << n;
        }

        EXPECT_TRUE (sameState (coarse8, coarse4));
        EXPECT_TRUE (sameState (fine8, fine4));

        // A channel's view of the stereo block is that channel's own block.
        for (int b = 0; b < 4; ++b)
        {
            const auto view = channelBlock (b % 2 == 0 ? coarse8 : fine8, b / 2);
            const auto& own = (*channels)[static_cast<size_t> (b)];
            for (size_t n = 0; n < own.nodes.size(); ++n)
                for (size_t s = 0; s < 4; ++s)
                {
                    const auto& x = view.nodes[n].sections[s];
                    const auto& y = own.nodes[n].sections[s];
                    ASSERT_TRUE (sameBits (x.w1, y.w1) && sameBits (x.w2, y.w2) && sameBits (x.c2, y.c2)
                                 && sameBits (x.gain, y.gain) && sameBits (x.sampleRate, y.sampleRate))
                        << b << " " << n << " " << s;
                }
        }
    }
}

TEST_F (AvxPath, StereoCrossoverKeepsTheBitsOfNonFiniteInput)
{
    auto blocks = std::make_unique<std::array<StereoCrossoverBlock, 4>>();
    auto& coarse4 = (*blocks)[0];
    auto& fine4 = (*blocks)[1];
    auto& coarse8 = (*blocks)[2];
    auto& fine8 = (*blocks)[3];
    setCrossoverFrequencies (coarse4, fine4, crossoverDesignTable);
    setCrossoverFrequencies (coarse8, fine8, crossoverDesignTable);

    TestSignal left (7, true), right (8, true);

    for (int n = 0; n < 3000; ++n)
    {
        const auto x1 = left.next(), x2 = right.next();
        std::array<Float4, 4> bands1, bands2, wide1, wide2;
        splitStereoSample (coarse4, fine4, x1, x2, bands1, bands2);
        splitStereoSampleAvx (coarse8, fine8, x1, x2, wide1, wide2);

        ASSERT_TRUE (sameBits (wide1, bands1) && sameBits (wide2, bands2)) << n;
    }
}

// The staged split over chunks of every length, against the four-lane split one sample at a time.
// The processor's coarse block keeps all four lanes of a channel alike, which the chunk split uses
// to run four different sections in one register; and in both blocks the two sections that split
// one signal at one frequency keep alike feedback states, which it forms once. Where that is not
// so (here set so by hand) it must notice and keep each lane's and each section's own state.
TEST_F (AvxPath, StereoChunkSplitGivesTheBandsAndStateOfTheFourLanePath)
{
    using Blocks = std::array<StereoCrossoverBlock, 2>;

    struct Poke
    {
        const char* what;
        void (*apply) (Blocks&);
    };

    // clang-format off
    const Poke pokes[] {
        { "nothing", [] (Blocks&) {} },
        { "coarse lanes unlike in w2", [] (Blocks& b) { b[0].nodes[5].sections[3].w2.v[1] = Float4 (0.25f, -0.5f, 0.125f, 1.0f); } },
        { "coarse lanes unlike in gain", [] (Blocks& b) { b[0].nodes[7].sections[0].gain.v[0].setLane (2, 0.75f); } },
        { "an all-pass node's halves unlike in w1",
          [] (Blocks& b) { b[1].nodes[1].sections[2].w1.v[0] = Float4 (0.5f, 0.0f, -0.25f, 0.0f); } },
        { "the nodes that split N6 unlike in w2", [] (Blocks& b) { b[1].nodes[8].sections[2].w2.v[1].setLane (3, 0.125f); } },
        { "the nodes that split N3 unlike in c2", [] (Blocks& b) { b[1].nodes[4].sections[0].c2.v[0].setLane (1, -0.5f); } },
    };
    // clang-format on

    for (const auto rate : { 44100.0f, 48000.0f, 192000.0f })
    {
        for (const auto& poke : pokes)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << poke.what);

            auto reference = std::make_unique<Blocks>(), wide = std::make_unique<Blocks>();
            auto& coarse4 = (*reference)[0];
            auto& fine4 = (*reference)[1];
            auto& coarse8 = (*wide)[0];
            auto& fine8 = (*wide)[1];

            const auto designAll = [&] (float designRate)
            {
                for (auto* blocks : { reference.get(), wide.get() })
                {
                    for (auto& b : *blocks)
                        b.setSectionSampleRates (designRate);
                    setCrossoverFrequencies ((*blocks)[0], (*blocks)[1], crossoverDesignTable);
                }
            };

            designAll (rate);
            poke.apply (*reference);
            poke.apply (*wide);

            constexpr int chunk = 128;
            AlignedBuffer<StereoLanes> streams (4 * chunk);
            AlignedBuffer<BandFrame> frames (chunk);
            std::vector<float> in1 (chunk), in2 (chunk);

            TestSignal left (static_cast<unsigned> (rate) + 5), right (static_cast<unsigned> (rate) + 6);
            std::mt19937 lengths (static_cast<unsigned> (rate));
            std::uniform_int_distribution<int> length (1, chunk);
            bool redesigned = false;

            for (int n = 0; n < 6000;)
            {
                // Halfway the design changes under running state, as a rate change does.
                if (n >= 3000 && ! redesigned)
                {
                    designAll (rate * 0.5f + 1000.0f);
                    redesigned = true;
                }

                const auto count = length (lengths);
                for (size_t i = 0; i < static_cast<size_t> (count); ++i)
                {
                    in1[i] = left.next();
                    in2[i] = right.next();
                }

                splitStereoChunkAvx (coarse8, fine8, in1.data(), in2.data(), count, streams.data(), frames.data());

                for (int i = 0; i < count; ++i, ++n)
                {
                    std::array<Float4, 4> bands1, bands2;
                    splitStereoSample (coarse4, fine4, in1[static_cast<size_t> (i)], in2[static_cast<size_t> (i)], bands1,
                                       bands2);

                    const auto& frame = frames[static_cast<size_t> (i)];
                    ASSERT_TRUE (sameBits (frame.channel1, bands1) && sameBits (frame.channel2, bands2)) << n;
                }

                // Differences in lanes that no output reads die away in the state: compare it
                // after every chunk, while they last.
                ASSERT_TRUE (sameState (coarse8, coarse4)) << n;
                ASSERT_TRUE (sameState (fine8, fine4)) << n;
            }
        }
    }
}

// Four band groups with different settings per group and per lane.
struct GroupSet
{
    std::array<BandGroup, 4> groups;
    std::array<DetectionFilter, 4> filters;

    GroupSet (float rate, float hpfHz)
    {
        for (size_t j = 0; j < 4; ++j)
        {
            auto& g = groups[j];
            const auto f = static_cast<float> (j);
            g.setSampleRate (Float4 (rate));
            g.setWindowSeconds (0.005f + 0.004f * f);
            g.setRatio (1.0f + 0.5f * f);
            g.setKnee (4.0f);
            g.setThreshold (Float4 (-60.0f - f, -70.0f + f, -50.0f, -100.0f));
            g.setAttackSeconds ((5.0f + f) / 2197.0f);
            g.setReleaseSeconds ((80.0f + 10.0f * f) / 2197.0f);
            filters[j].design (hpfHz, static_cast<double> (rate));
        }
    }
};

TEST_F (AvxPath, BandGroupsGiveTheKeptBandsAndStateOfTheFourLanePath)
{
    struct Case
    {
        float rate, hpfHz;
        bool hpfOn, lookaheadOn, nonFinite;
    };

    for (const auto& c : { Case { 44100.0f, 50.0f, true, true, false }, Case { 48000.0f, 120.0f, true, false, false },
                           Case { 96000.0f, 50.0f, false, true, false }, Case { 192000.0f, 20.0f, false, false, false },
                           Case { 48000.0f, 50.0f, true, true, true } })
    {
        SCOPED_TRACE (::testing::Message() << c.rate << " Hz, hpf " << c.hpfOn << ", lookahead " << c.lookaheadOn
                                           << ", non-finite " << c.nonFinite);

        auto four = std::make_unique<GroupSet> (c.rate, c.hpfHz);
        auto eight = std::make_unique<GroupSet> (c.rate, c.hpfHz);
        TestSignal signal (static_cast<unsigned> (c.rate) + (c.nonFinite ? 1u : 0u), c.nonFinite);

        for (int n = 0; n < 4000; ++n)
        {
            // Half the time quiet, so that the gain computer works in the knee and below it.
            const auto scale = (n / 500) % 2 == 0 ? 1.0f : 1.0e-4f;

            std::array<Float4, 4> p, q;
            for (size_t j = 0; j < 4; ++j)
            {
                p[j] = Float4 (signal.next() * scale, signal.next() * scale, signal.next(), signal.next() * scale);
                q[j] = Float4 (signal.next() * scale, signal.next(), signal.next() * scale, signal.next() * scale);
            }

            std::array<Float4, 4> keptP4, keptQ4, keptP8, keptQ8;
            processBandGroups (four->groups, four->filters, p, q, c.hpfOn, c.lookaheadOn, keptP4, keptQ4);
            processBandGroupsAvx (eight->groups, eight->filters, p, q, c.hpfOn, c.lookaheadOn, keptP8, keptQ8);

            ASSERT_TRUE (sameBits (keptP8, keptP4)) << n;
            ASSERT_TRUE (sameBits (keptQ8, keptQ4)) << n;
        }

        for (size_t j = 0; j < 4; ++j)
        {
            EXPECT_TRUE (sameBits (eight->groups[j].smoothState, four->groups[j].smoothState)) << j;
            const auto& a = eight->filters[j];
            const auto& b = four->filters[j];
            EXPECT_TRUE (sameBits (a.x1, b.x1) && sameBits (a.x2, b.x2) && sameBits (a.y1, b.y1) && sameBits (a.y2, b.y2)) << j;
        }
    }
}

// The reducer's own dispatch: one reducer on the AVX paths, one told to keep to four lanes, fed
// the same audio through learnt-looking thresholds and a rate change.
TEST_F (AvxPath, NoiseReducerGivesTheSameBitsOnEitherPath)
{
    auto wide = std::make_unique<NoiseReducer>();
    auto narrow = std::make_unique<NoiseReducer>();
    ASSERT_TRUE (HushlonProcessorProbe::usesAvxPaths (*wide));
    narrow->setAvxPaths (false);

    TestSignal left (11), right (12);

    for (const auto rate : { 44100.0, 96000.0 })
    {
        for (auto* r : { wide.get(), narrow.get() })
        {
            r->setSampleRate (rate);
            r->designCrossovers (crossoverDesignTable);
            for (size_t j = 0; j < 4; ++j)
                r->bandGroups[j].setThreshold (Float4 (-40.0f - static_cast<float> (j), -55.0f, -62.0f, -80.0f));
        }

        for (int n = 0; n < 5000; ++n)
        {
            const auto x1 = left.next() * 0.1f, x2 = right.next() * 0.1f;

            std::array<Float4, 4> bandsW1, bandsW2, keptW1, keptW2, bandsN1, bandsN2, keptN1, keptN2;
            wide->splitSample (x1, x2, bandsW1, bandsW2);
            wide->processBands (bandsW1, bandsW2, keptW1, keptW2);
            narrow->splitSample (x1, x2, bandsN1, bandsN2);
            narrow->processBands (bandsN1, bandsN2, keptN1, keptN2);

            ASSERT_TRUE (sameBits (bandsW1, bandsN1) && sameBits (bandsW2, bandsN2)) << rate << " " << n;
            ASSERT_TRUE (sameBits (keptW1, keptN1) && sameBits (keptW2, keptN2)) << rate << " " << n;
        }
    }
}
} // namespace
