/*
 * Tests that check BandGroup's gain reduction, lookahead delay and reset behaviour, along with the
 * BandRing delay line, the DetectionFilter design, and bit-for-bit agreement across different ways
 * of running the same work. Most BandGroup tests build a group with makeGroup, adjust one or two
 * public fields, then drive processFrame. They check smoothState, the kept bands, or the chosen
 * coefficients against values worked out by hand. The later tests run the native and portable
 * vector bodies, or processBandGroups and one group at a time, on identical random input. Their
 * outputs and states must match on every frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "processor/BandGroup.h"
#include "tests/processor/Float4TestSupport.h"

using float4test::sameLanes;

namespace
{
// A group with the settings the processor starts from, at 44100 Hz.
std::unique_ptr<BandGroup> makeGroup (float rate = 44100.0f)
{
    // Each call builds a fresh group, so no smoothing or ring contents carry from one case or test
    // to the next.
    auto group = std::make_unique<BandGroup>();
    group->setSampleRate (Float4 (rate));
    group->setWindowSeconds (0.02f);
    group->setRatio (1.5f);
    group->setKnee (4.0f);
    group->setAttackSeconds (10.0f / 2197.0f);
    group->setReleaseSeconds (100.0f / 2197.0f);
    return group;
}

// Passes a default DetectionFilter with the high-pass switch false, so the filter is never used.
// Lookahead defaults to off and the kept bands are thrown away, so callers judge the frame by
// smoothState alone.
void frame (BandGroup& group, Float4 p, Float4 q, bool lookahead = false)
{
    DetectionFilter unused;
    Float4 keptP, keptQ;
    group.processFrame (p, q, unused, false, lookahead, keptP, keptQ);
}

TEST (BandGroup, GainReductionBranchesAtTheKneeEdges)
{
    // A level of exactly 1 is exactly 0 dB, so the threshold places 0 dB where each case needs it.
    struct Case
    {
        float threshold;
        float kneeDivisor;
        float expectedY;
        const char* what;
    };
    const auto s = -0.33333334f;
    // With a level of 0 dB, threshold T puts the level -T dB over it. At T = -4 the knee form
    // would give (8*8*s)/16 = 4s, the same as the linear 4s. Divisor 32 makes the knee form 2s, so
    // only the linear branch can produce 4s.
    const Case cases[] {
        { -10.0f, 16.0f, 10.0f * s, "above the knee: linear" },
        { -4.0f, 32.0f, 4.0f * s, "exactly kneeHigh: linear (a wider divisor would halve the knee value)" },
        { 0.0f, 16.0f, ((4.0f * 4.0f) * s) / 16.0f, "inside the knee" },
        { 4.0f, 16.0f, 0.0f, "exactly kneeLow: the knee value, 0" },
        { 10.0f, 16.0f, 0.0f, "below the knee" },
    };

    for (const auto& c : cases)
    {
        auto group = makeGroup();
        group->setThreshold (Float4 (c.threshold));
        group->kneeDivisor = Float4 (c.kneeDivisor);
        ASSERT_EQ (group->slope.lane (0), s);

        // Saving the state before the frame lets the expected value apply exactly one step of
        // smoothing.
        const auto before = group->smoothState;
        frame (*group, Float4 (1.0f), Float4 (-1.0f));

        // The smoothing target is the square of the reduction, not the reduction itself.
        const auto e = Float4 (c.expectedY) * Float4 (c.expectedY);
        // The attack coefficient applies only while the smoothed value is strictly below the
        // target; otherwise the release coefficient applies.
        const auto coef = before.lane (0) < e.lane (0) ? group->attackCoef : group->releaseCoef;
        // This is a one-pole step: each frame moves the state a fraction coef of the way toward e.
        const auto expected = (Float4 (1.0f) - coef) * before + coef * e;
        EXPECT_TRUE (sameLanes (group->smoothState, expected)) << c.what;
    }
}

TEST (BandGroup, EqualityWithTheSmoothedValueCountsAsRelease)
{
    // An attack coefficient of NaN shows which coefficient a lane took.
    auto group = makeGroup();
    group->setThreshold (Float4 (-4.0f));
    const auto y = Float4 (4.0f) * group->slope;
    const auto e = y * y;

    // If any lane takes the attack coefficient, its state becomes NaN.
    group->attackCoef = Float4 (std::numeric_limits<float>::quiet_NaN());
    // Lanes 0 and 2 equal the target and lane 3 is far above it, so they must release. Lane 1 is
    // one float below the target, so it alone attacks.
    group->smoothState = Float4 (e.lane (0), std::nextafter (e.lane (0), 0.0f), e.lane (0), 1.0e9f);
    frame (*group, Float4 (1.0f), Float4 (1.0f));

    EXPECT_FALSE (std::isnan (group->smoothState.lane (0)));
    EXPECT_TRUE (std::isnan (group->smoothState.lane (1)));
    EXPECT_FALSE (std::isnan (group->smoothState.lane (2)));
    EXPECT_FALSE (std::isnan (group->smoothState.lane (3)));
}

TEST (BandGroup, SilentLaneHasNoReductionEvenBelowAVeryLowThreshold)
{
    auto group = makeGroup();
    group->setThreshold (Float4 (-1000.0f));

    // Lanes 0 and 2 are exactly zero. Lane 1 is tiny but not zero, so it still counts as signal
    // and builds up reduction against the -1000 dB threshold.
    const Float4 bands (0.0f, 1.0e-20f, 0.0f, 0.5f);
    frame (*group, bands, bands);

    EXPECT_EQ (group->smoothState.lane (0), 0.0f);
    EXPECT_GT (group->smoothState.lane (1), 0.0f);
    EXPECT_EQ (group->smoothState.lane (2), 0.0f);
    EXPECT_GT (group->smoothState.lane (3), 0.0f);
}

TEST (BandGroup, BandBelowItsThresholdIsRemovedAndLoudBandIsKept)
{
    auto group = makeGroup();
    group->setThreshold (Float4 (-60.0f));
    DetectionFilter unused;
    Float4 keptP, keptQ;

    // Loud: 0 dB against a -60 dB threshold keeps most of the band.
    for (int n = 0; n < 20000; ++n)
        group->processFrame (Float4 (1.0f), Float4 (1.0f), unused, false, false, keptP, keptQ);
    // After enough frames to settle, lane 0 keeps more than 85% of a band that is 60 dB above
    // threshold.
    EXPECT_GT (keptP.lane (0), 0.85f);

    // Quiet: -120 dB lies below the knee, the reduction releases and the band goes.
    const auto quiet = Float4 (1.0e-6f);
    // One second of quiet at 44100 Hz. By then the kept part must fall below a thousandth of the
    // input, but never below zero.
    for (int n = 0; n < 44100; ++n)
        group->processFrame (quiet, quiet, unused, false, false, keptP, keptQ);
    EXPECT_LT (keptP.lane (0) / quiet.lane (0), 1.0e-3f);
    EXPECT_GE (keptP.lane (0), 0.0f);
}

TEST (BandGroup, LookaheadDelaysTheBandsByTheWindow)
{
    // The window is 0.02 s times the rate: 882, 960 and 1920 samples.
    for (const auto& [rate, window] : { std::pair { 44100.0f, 882 }, std::pair { 48000.0f, 960 }, std::pair { 96000.0f, 1920 } })
    {
        auto group = makeGroup (rate);
        ASSERT_EQ (group->getWindowSamples(), window);
        group->smoothState = Float4 (400.0f); // keeps g well below 1 for the whole window

        DetectionFilter unused;
        for (int n = 0; n < window + 100; ++n)
        {
            const auto p = n == 0 ? Float4 (0.0f, 0.0f, 1.0f, 0.0f) : Float4();
            Float4 keptP, keptQ;
            group->processFrame (p, Float4(), unused, false, true, keptP, keptQ);

            for (int lane = 0; lane < 4; ++lane)
            {
                // The single impulse in lane 2 at sample 0 must come out at sample window and
                // nowhere else. q stays zero throughout, so keptQ must stay zero.
                const auto expectImpulse = lane == 2 && n == window;
                EXPECT_EQ (keptP.lane (lane) != 0.0f, expectImpulse) << "sample " << n << " lane " << lane << " at " << rate;
                EXPECT_EQ (keptQ.lane (lane), 0.0f);
            }
        }
    }
}

TEST (BandGroup, DefaultsOfTheConstructor)
{
    BandGroup group;
    // The constructor defaults are an attack of 0.01 s and a release of 0.05 s. The coefficient is
    // 1 - exp(-1 / (44100 * 0.01)).
    EXPECT_EQ (group.attackSeconds.lane (0), 0.01f);
    EXPECT_EQ (group.releaseSeconds.lane (3), 0.05f);
    EXPECT_TRUE (sameLanes (group.attackCoef, Float4 (1.0f) - exp4 (Float4 (-1.0f) / (Float4 (44100.0f) * Float4 (0.01f)))));
    // The slope starts at zero, and the window is 0.02 s at 44100 Hz, which is 882 samples.
    EXPECT_TRUE (sameLanes (group.slope, Float4()));
    EXPECT_EQ (group.getWindowSamples(), 882);
}

TEST (BandGroup, ANewSampleRateEmptiesTheRingsAndTheSmoothing)
{
    // After the rate change the rings hold nothing: for one window (at the new rate) every band
    // comes out of them as 0, so nothing is kept, whatever the gain.
    auto group = makeGroup();
    // A threshold of -200 dB leaves the bands well above it, so any zero output below comes from
    // the emptied rings, not from the gain.
    group->setThreshold (Float4 (-200.0f));

    DetectionFilter unused;
    Float4 keptP, keptQ;
    const auto bands = Float4 (0.5f, -0.25f, 1.0f, 0.125f);

    for (int n = 0; n < 2000; ++n)
        group->processFrame (bands, -bands, unused, false, true, keptP, keptQ);
    // These asserts confirm that the rings and the smoothing hold real data before the rate
    // change.
    ASSERT_NE (keptP.lane (0), 0.0f);
    ASSERT_NE (group->smoothState.lane (0), 0.0f);

    group->setSampleRate (Float4 (48000.0f));
    EXPECT_TRUE (sameLanes (group->smoothState, Float4()));

    // The window at 48000 Hz is 960 samples.
    for (int n = 0; n < 960; ++n)
    {
        group->processFrame (bands, -bands, unused, false, true, keptP, keptQ);
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE (keptP.lane (lane) == 0.0f && keptQ.lane (lane) == 0.0f) << n << " lane " << lane;
    }

    // This is the first frame whose input reached the ring after the reset. Lane 2 holds the
    // largest band.
    group->processFrame (bands, -bands, unused, false, true, keptP, keptQ);
    EXPECT_NE (keptP.lane (2), 0.0f);
    EXPECT_NE (keptQ.lane (2), 0.0f);
}

//==============================================================================
TEST (BandRing, DelayIsExactAcrossTheWrap)
{
    BandRing ring;
    ring.setDelay (882);
    // The read index sits 882 slots back from the end of the buffer.
    EXPECT_EQ (ring.getReadIndex(), BandRing::capacity - 882);

    // The run goes around the buffer twice and then some, so every output is checked across the
    // wrap.
    for (int n = 0; n < 2 * BandRing::capacity + 1000; ++n)
    {
        const auto out = ring.processSample (Float4 (static_cast<float> (n + 1)));
        // The ring starts filled with zeros, so the output is 0 until 882 samples have gone in.
        // After that, sample n returns the value written 882 samples earlier.
        const auto expected = n >= 882 ? static_cast<float> (n + 1 - 882) : 0.0f;
        ASSERT_EQ (out.lane (0), expected) << n;
        ASSERT_EQ (out.lane (3), expected) << n;
    }
}

TEST (BandRing, LongestWindowStillDelays)
{
    BandRing ring;
    // Any delay above the longest window is clamped to maxLookaheadSamples. The output timing
    // below checks that limit.
    ring.setDelay (100000); // limited to the longest window

    for (int n = 0; n <= maxLookaheadSamples + 2; ++n)
    {
        const auto out = ring.processSample (Float4 (static_cast<float> (n + 1)));
        ASSERT_EQ (out.lane (1), n >= maxLookaheadSamples ? static_cast<float> (n + 1 - maxLookaheadSamples) : 0.0f) << n;
    }
}

//==============================================================================
TEST (DetectionFilter, DesignsAButterworthHighPass)
{
    DetectionFilter off;
    // A cutoff of 0 still yields a full set of coefficients rather than an error.
    off.design (0.0f, 44100.0);
    EXPECT_TRUE (sameLanes (off.b0, Float4 (1.0f)));
    EXPECT_TRUE (sameLanes (off.b1, Float4 (-2.0f)));
    EXPECT_TRUE (sameLanes (off.b2, Float4 (1.0f)));
    EXPECT_TRUE (sameLanes (off.c1, Float4 (2.0f)));
    EXPECT_TRUE (sameLanes (off.c2, Float4 (-1.0f)));

    // 50 Hz: DC is removed, 1 kHz passes, 50 Hz is -3 dB (up to the single-precision
    // coefficients, whose 1 + K^2 keeps few bits of K^2 at low cutoffs).
    DetectionFilter filter;
    filter.design (50.0f, 44100.0);

    std::vector<float> response;
    // One second of impulse response. Lane 2 stands for all lanes, because each lane gets the same
    // input.
    for (int n = 0; n < 44100; ++n)
        response.push_back (filter.process (Float4 (n == 0 ? 1.0f : 0.0f)).lane (2));

    EXPECT_LT (std::abs (float4test::responseAt (response, 2.0, 44100.0)), 0.01);
    EXPECT_NEAR (std::abs (float4test::responseAt (response, 50.0, 44100.0)), std::sqrt (0.5), 5.0e-3);
    EXPECT_NEAR (std::abs (float4test::responseAt (response, 1000.0, 44100.0)), 1.0, 1.0e-3);
}

//==============================================================================
TEST (BandGroup, NativeBodyGivesThePortableBits)
{
    // Builds without a native vector body have nothing to compare, so the test is skipped.
    if (! float4IsNative)
        GTEST_SKIP() << "no native vector body in this build";

    for (const auto rate : { 44100.0f, 96000.0f })
    {
        BandGroup native;
        BasicBandGroup<PortableFloat4> portable;
        DetectionFilter nativeFilter;
        BasicDetectionFilter<PortableFloat4> portableFilter;

        native.setSampleRate (Float4 (rate));
        portable.setSampleRate (PortableFloat4 (rate));
        nativeFilter.design (120.0f, static_cast<double> (rate));
        portableFilter.design (120.0f, static_cast<double> (rate));
        // The coefficients must match before processing starts, so that any later mismatch points
        // at processFrame and not at the design.
        ASSERT_TRUE (sameLanes (nativeFilter.c1, portableFilter.c1) && sameLanes (nativeFilter.c2, portableFilter.c2)
                     && sameLanes (nativeFilter.b0, portableFilter.b0) && sameLanes (nativeFilter.b1, portableFilter.b1));

        // Each lane gets its own threshold.
        const float profile[4] { -60.0f, -85.0f, -30.0f, -100.0f };
        const auto configure = [&profile] (auto& group)
        {
            using V = std::decay_t<decltype (group.slope)>;
            group.setRatio (3.25f);
            group.setKnee (4.0f);
            group.setThreshold (float4test::fromArray<V> (profile));
            group.setAttackSeconds (0.3f / 2197.0f);
            group.setReleaseSeconds (700.0f / 2197.0f);
        };
        configure (native);
        configure (portable);
        // The derived coefficients and slope must also match before processing starts.
        ASSERT_TRUE (sameLanes (native.attackCoef, portable.attackCoef) && sameLanes (native.releaseCoef, portable.releaseCoef)
                     && sameLanes (native.slope, portable.slope));

        std::mt19937 rng (5);
        std::uniform_real_distribution<float> level (-140.0f, 10.0f);
        std::uniform_real_distribution<float> sign (-1.0f, 1.0f);
        const auto sample = [&]
        {
            const auto r = sign (rng);
            // About one draw in twenty gives an exact zero, which exercises silent lanes. The rest
            // are 10^(dB/20) for dB between -140 and 10, carrying the sign of r.
            return r > 0.9f ? 0.0f : std::copysign (std::pow (10.0f, level (rng) / 20.0f), r);
        };

        for (int n = 0; n < 20000; ++n)
        {
            const float p[4] { sample(), sample(), sample(), sample() };
            const float q[4] { sample(), sample(), sample(), sample() };
            // The high-pass switch flips every 3000 frames and lookahead every 7000, so each
            // switch changes mid-run, in both directions.
            const auto hpf = (n / 3000) % 2 == 0;
            const auto lookahead = (n / 7000) % 2 == 0;

            Float4 nativeP, nativeQ;
            PortableFloat4 portableP, portableQ;
            native.processFrame (float4test::fromArray<Float4> (p), float4test::fromArray<Float4> (q), nativeFilter, hpf,
                                 lookahead, nativeP, nativeQ);
            portable.processFrame (float4test::fromArray<PortableFloat4> (p), float4test::fromArray<PortableFloat4> (q),
                                   portableFilter, hpf, lookahead, portableP, portableQ);

            // Both outputs and the smoothing must match bit for bit on every frame, not just at
            // the end.
            ASSERT_TRUE (sameLanes (nativeP, portableP)) << n;
            ASSERT_TRUE (sameLanes (nativeQ, portableQ)) << n;
            ASSERT_TRUE (sameLanes (native.smoothState, portable.smoothState)) << n;
        }
    }
}
} // namespace

namespace
{
TEST (BandGroup, SideBySideProcessingGivesTheBitsOfOneGroupAtATime)
{
    using Groups = std::array<BandGroup, 4>;
    using Filters = std::array<DetectionFilter, 4>;
    // Two sets of four identical groups and filters, so each path owns its own state.
    const auto oneByOne = std::make_unique<Groups>();
    const auto sideBySide = std::make_unique<Groups>();
    Filters filtersA, filtersB;

    for (size_t j = 0; j < 4; ++j)
    {
        for (auto* groups : { oneByOne.get(), sideBySide.get() })
        {
            auto& g = (*groups)[j];
            g.setSampleRate (Float4 (48000.0f));
            g.setRatio (2.0f + static_cast<float> (j));
            g.setKnee (4.0f);
            // Group j varies the ratio and lane 0's threshold. The other lanes share thresholds
            // from -20 to -100 dB.
            g.setThreshold (Float4 (-50.0f - 10.0f * static_cast<float> (j), -70.0f, -20.0f, -100.0f));
            g.setAttackSeconds (1.0f / 2197.0f);
            g.setReleaseSeconds (50.0f / 2197.0f);
        }

        filtersA[j].design (80.0f, 48000.0);
        filtersB[j].design (80.0f, 48000.0);
    }

    std::mt19937 rng (9);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

    for (int n = 0; n < 10000; ++n)
    {
        const auto hpf = (n / 1000) % 2 == 1;
        const auto lookahead = (n / 2500) % 2 == 0;
        // Every 1500 frames the scale switches between 1e-4 and full scale. Lane 2 stays full
        // scale and is exactly zero on every seventh frame.
        const auto scale = n % 3000 < 1500 ? 1.0e-4f : 1.0f;

        std::array<Float4, 4> p, q, keptP, keptQ;
        for (auto* v : { &p, &q })
            for (auto& x : *v)
                x = Float4 (dist (rng) * scale, dist (rng) * scale, n % 7 == 0 ? 0.0f : dist (rng), dist (rng) * scale);

        // All four groups run at once. Each group is then run alone on the same inputs, and the
        // two results are compared.
        processBandGroups (*sideBySide, filtersB, p, q, hpf, lookahead, keptP, keptQ);

        for (size_t j = 0; j < 4; ++j)
        {
            Float4 a, b;
            (*oneByOne)[j].processFrame (p[j], q[j], filtersA[j], hpf, lookahead, a, b);
            ASSERT_TRUE (sameLanes (a, keptP[j])) << n << " group " << j;
            ASSERT_TRUE (sameLanes (b, keptQ[j])) << n << " group " << j;
            ASSERT_TRUE (sameLanes ((*oneByOne)[j].smoothState, (*sideBySide)[j].smoothState)) << n;
            // The filter states must agree too, so that the next frame starts from the same place.
            ASSERT_TRUE (sameLanes (filtersA[j].y1, filtersB[j].y1) && sameLanes (filtersA[j].x2, filtersB[j].x2)) << n;
        }
    }
}
} // namespace
