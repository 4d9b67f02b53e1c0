/*
 * Tests the noise reducer's state after construction, after a sample rate change and after its
 * learned profile is cleared, then the delay line used for lookahead, then how the processor's
 * prepareToPlay passes a rate to the reducer. The tests read the reducer's public fields directly
 * and compare four-lane values with sameLanes, lane by lane and to the bit. Order matters here:
 * setSampleRate updates lookahead lengths, window lengths and the rate stored in each crossover
 * section, but the crossover coefficients change only when designCrossovers runs again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "processor/HushlonAudioProcessor.h"
#include "processor/NoiseReducer.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/Float4TestSupport.h"
#include "tests/processor/ProcessorProbe.h"

using crossover_test::crossoverBlockOf;
using float4test::sameLanes;

namespace
{
TEST (NoiseReducer, ConstructionGivesTheDefaultSettingsAt44100)
{
    const auto reducer = std::make_unique<NoiseReducer>();

    EXPECT_EQ (reducer->sampleRate, 44100.0);
    EXPECT_TRUE (reducer->lookaheadOn);
    EXPECT_EQ (reducer->lookaheadSeconds, 0.02f);
    // 0.02 s of lookahead at 44100 Hz is 882 samples, and both channels' lines get the same delay.
    EXPECT_EQ (reducer->lookaheadLines[0].getDelay(), 882);
    EXPECT_EQ (reducer->lookaheadLines[1].getDelay(), 882);

    EXPECT_EQ (reducer->lastThreshold, 0.0f);
    EXPECT_EQ (reducer->lastAttack, 10.0f);
    EXPECT_EQ (reducer->lastRelease, 100.0f);
    EXPECT_EQ (reducer->lastRatio, 1.5f);
    EXPECT_EQ (reducer->lastSmooth, 0.0f);
    EXPECT_EQ (reducer->lastHpf, 50.0f);

    DetectionFilter fiftyHz;
    fiftyHz.design (50.0f, 44100.0);

    for (size_t j = 0; j < 4; ++j)
    {
        const auto& g = reducer->bandGroups[j];
        // The slope is 1/ratio - 1, so the default ratio 1.5 gives -1/3 in float.
        EXPECT_EQ (g.slope.lane (0), -0.33333334f);
        EXPECT_TRUE (sameLanes (g.threshold, Float4()));
        // The threshold defaults to 0 dB, so the knee's edges sit at threshold -4 and threshold
        // +4.
        EXPECT_TRUE (sameLanes (g.kneeHalfWidth, Float4 (4.0f)));
        EXPECT_TRUE (sameLanes (g.kneeDivisor, Float4 (16.0f)));
        EXPECT_TRUE (sameLanes (g.kneeLow, Float4 (-4.0f)));
        EXPECT_TRUE (sameLanes (g.kneeHigh, Float4 (4.0f)));
        // The 10 ms attack is stored as 0.0045516612 s and the 100 ms release as ten times that;
        // every lane holds the same value.
        EXPECT_EQ (g.attackSeconds.lane (1), 0.0045516612f);
        EXPECT_EQ (g.releaseSeconds.lane (2), 0.045516614f);
        // The expected value uses the same exp4 expression, 1 - exp(-1 / (rate x seconds)), so the
        // bits must match; for example 44100 x 0.0045516612 is about 200.73 samples, and 1 -
        // exp(-1/200.73) is about 0.0049695, as the next check confirms.
        EXPECT_TRUE (
            sameLanes (g.attackCoef, Float4 (1.0f) - exp4 (Float4 (-1.0f) / (Float4 (44100.0f) * Float4 (0.0045516612f)))));
        EXPECT_NEAR (g.attackCoef.lane (0), 0.0049695f, 1.0e-7f);
        EXPECT_TRUE (
            sameLanes (g.releaseCoef, Float4 (1.0f) - exp4 (Float4 (-1.0f) / (Float4 (44100.0f) * Float4 (0.045516614f)))));
        EXPECT_EQ (g.getWindowSamples(), 882);
        EXPECT_EQ (g.windowSeconds, 0.02f);

        const auto& f = reducer->detectionFilters[j];
        // Each band's detection filter starts as a high-pass at the default HPF of 50 Hz, so it
        // must equal a filter designed fresh at 50 Hz and 44100 Hz.
        EXPECT_TRUE (sameLanes (f.b0, fiftyHz.b0) && sameLanes (f.b1, fiftyHz.b1) && sameLanes (f.b2, fiftyHz.b2)
                     && sameLanes (f.c1, fiftyHz.c1) && sameLanes (f.c2, fiftyHz.c2));

        EXPECT_TRUE (sameLanes (reducer->noiseProfileDb[j], Float4()));
        EXPECT_EQ (reducer->learnAccumulators[j].count, 0);
        EXPECT_EQ (reducer->learnAccumulators[j].sums.size(), 2u);
    }
}

TEST (NoiseReducer, RatioOfSmoothHalfGivesItsSlope)
{
    BandGroup group;
    group.setRatio (3.25f);
    EXPECT_EQ (group.slope.lane (0), -0.6923077f);
}

TEST (NoiseReducer, SampleRateSetsOneLookaheadLengthEverywhere)
{
    // clang-format off
    struct Case { double rate; int samples; };
    // Each rate maps to 0.02 s in whole samples: 44100.9 gives 882.018, which truncates to 882.
    // From 819200 Hz upward the length is capped at 16384, even at infinity. A zero, negative or
    // NaN rate gives 0, and unlike the processor, the reducer accepts 22050 and gives 441.
    const Case cases[] { { 44100.0, 882 }, { 44100.9, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 192000.0, 3840 },
                         { 819200.0, 16384 }, { 5.0e6, 16384 }, { 1.0e300, 16384 },
                         { std::numeric_limits<double>::infinity(), 16384 }, { 22050.0, 441 }, { 0.0, 0 },
                         { -48000.0, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
    // clang-format on

    const auto reducer = std::make_unique<NoiseReducer>();

    for (const auto& c : cases)
    {
        reducer->setSampleRate (c.rate);
        // The free function lookaheadSamplesFor, both delay lines and every band group's window
        // must agree on one length.
        EXPECT_EQ (lookaheadSamplesFor (c.rate), c.samples) << c.rate;
        EXPECT_EQ (reducer->lookaheadLines[0].getDelay(), c.samples) << c.rate;
        EXPECT_EQ (reducer->lookaheadLines[1].getDelay(), c.samples) << c.rate;

        for (const auto& g : reducer->bandGroups)
            EXPECT_EQ (g.getWindowSamples(), c.samples) << c.rate;

        // Whatever the rate, the per-sample paths stay inside their buffers.
        for (int n = 0; n < 100; ++n)
        {
            Float4 p (static_cast<float> (n)), kept1, kept2;
            reducer->bandGroups[0].processFrame (p, p, reducer->detectionFilters[0], true, true, kept1, kept2);
            reducer->lookaheadLines[0].processSample (1.0f);
        }
    }

    reducer->setSampleRate (44100.9);
    // Crossover sections keep the rate as a float (44100.9f), while the band groups keep it
    // truncated to an int (44100).
    EXPECT_EQ (crossoverBlockOf (*reducer, 3).nodes[8].sections[3].sampleRate.lane (2), 44100.9f);
    EXPECT_EQ (reducer->bandGroups[1].sampleRateInt, 44100);
}

TEST (NoiseReducer, SampleRateChangeKeepsTheDesignUntilRedesigned)
{
    const auto reducer = std::make_unique<NoiseReducer>();
    reducer->designCrossovers (crossoverDesignTable);
    // The coefficient is copied before the rate change so that it can be compared afterwards.
    const auto designed = crossoverBlockOf (*reducer, 1).nodes[0].sections[0].c1;

    reducer->setSampleRate (96000.0);
    // The new rate is stored, but the coefficients stay as designed until the redesign below.
    EXPECT_TRUE (sameLanes (crossoverBlockOf (*reducer, 1).nodes[0].sections[0].c1, designed));
    EXPECT_EQ (crossoverBlockOf (*reducer, 1).nodes[0].sections[0].sampleRate.lane (0), 96000.0f);

    reducer->designCrossovers (crossoverDesignTable);
    EXPECT_FALSE (sameLanes (crossoverBlockOf (*reducer, 1).nodes[0].sections[0].c1, designed));
}

TEST (NoiseReducer, ResetLearningClearsProfileSumsAndThresholds)
{
    const auto reducer = std::make_unique<NoiseReducer>();

    for (size_t j = 0; j < 4; ++j)
    {
        reducer->noiseProfileDb[j] = Float4 (-60.0f);
        reducer->bandGroups[j].setThreshold (Float4 (-60.0f, -70.0f, -80.0f, -90.0f));
        reducer->learnAccumulators[j].count = 1234;
        reducer->learnAccumulators[j].sums[1] = Float4 (5.0f);
    }

    // Clearing the learning zeroes the profile and the accumulators and sets each threshold back
    // to 0, and the knee edges follow back to -4 and +4.
    reducer->resetLearning();

    for (size_t j = 0; j < 4; ++j)
    {
        EXPECT_TRUE (sameLanes (reducer->noiseProfileDb[j], Float4()));
        EXPECT_TRUE (sameLanes (reducer->bandGroups[j].threshold, Float4()));
        EXPECT_TRUE (sameLanes (reducer->bandGroups[j].kneeLow, Float4 (-4.0f)));
        EXPECT_TRUE (sameLanes (reducer->bandGroups[j].kneeHigh, Float4 (4.0f)));
        EXPECT_EQ (reducer->learnAccumulators[j].count, 0);
        EXPECT_TRUE (sameLanes (reducer->learnAccumulators[j].sums[0], Float4()));
        EXPECT_TRUE (sameLanes (reducer->learnAccumulators[j].sums[1], Float4()));
    }
}

//==============================================================================
TEST (DelayLine, DelaysByExactlyItsDelay)
{
    // These cases cover a delay of 0 (the input passes straight through), the default 882 and both
    // sides of the 16384 limit. The loop runs twice the capacity plus 10 samples, so the write
    // position wraps at least twice.
    for (const auto delay : { 0, 1, 882, 16383, 16384 })
    {
        DelayLine line;
        line.setDelay (delay);

        for (int n = 0; n < 2 * DelayLine::capacity + 10; ++n)
        {
            const auto out = line.processSample (static_cast<float> (n + 1));
            // Sample n carries the value n + 1, so the output must be the value written delay
            // samples earlier, n + 1 - delay, or 0 while that slot was never written; with a delay
            // of 882, sample 882 gives 1.
            ASSERT_EQ (out, n >= delay ? static_cast<float> (n + 1 - delay) : 0.0f) << "delay " << delay << " sample " << n;
        }
    }
}

TEST (DelayLine, SetDelayWrapsTheReadPositionAndKeepsTheSamples)
{
    DelayLine line;
    for (int n = 0; n < 10; ++n)
        line.processSample (static_cast<float> (n + 1));

    // After 10 writes the write index is 10, and a delay of 20 puts the read index at 10 - 20,
    // wrapped to capacity - 10.
    line.setDelay (20);
    EXPECT_EQ (line.getWriteIndex(), 10);
    EXPECT_EQ (line.getReadIndex(), DelayLine::capacity - 10);

    // The slots before the start were never written: zeros first, then the earlier samples.
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (line.processSample (0.0f), 0.0f);
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ (line.processSample (0.0f), static_cast<float> (n + 1));

    // A negative delay clamps to 0 and a huge one clamps to maxLookaheadSamples.
    line.setDelay (-5);
    EXPECT_EQ (line.getDelay(), 0);
    line.setDelay (1 << 30);
    EXPECT_EQ (line.getDelay(), maxLookaheadSamples);
}

//==============================================================================
TEST (HushlonAudioProcessorDsp, DesignedAt44100AndRedesignedByPrepareToPlay)
{
    HushlonAudioProcessor processor;
    const auto& dsp = probe (processor).noiseReducer();

    CrossoverBlock coarse, fine;
    // The reference blocks are designed from the same table at the default rate; even-numbered
    // blocks must match the coarse design and odd-numbered blocks the fine one.
    setCrossoverFrequencies (coarse, fine, crossoverDesignTable);

    for (size_t b = 0; b < 4; ++b)
    {
        const auto& expected = b % 2 == 0 ? coarse : fine;
        EXPECT_TRUE (
            sameLanes (crossoverBlockOf (dsp, static_cast<int> (b)).nodes[5].sections[2].c1, expected.nodes[5].sections[2].c1))
            << b;
        EXPECT_TRUE (sameLanes (crossoverBlockOf (dsp, static_cast<int> (b)).nodes[7].sections[1].gain,
                                expected.nodes[7].sections[1].gain))
            << b;
    }

    // Below 44100 Hz (and not a number) counts as 44100: nothing changes.
    processor.prepareToPlay (22050.0, 512);
    // The floor to 44100 is applied by the processor, since the reducer's own setSampleRate
    // accepts 22050.
    processor.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512);
    EXPECT_EQ (probe (processor).dspSampleRate(), 44100.0);
    EXPECT_EQ (dsp.lookaheadLines[0].getDelay(), 882);

    // At 96000 Hz, 0.02 s is 1920 samples, which is the lookahead length, the window length and
    // the latency reported to the host.
    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (probe (processor).dspSampleRate(), 96000.0);
    EXPECT_EQ (dsp.lookaheadLines[1].getDelay(), 1920);
    EXPECT_EQ (dsp.bandGroups[2].getWindowSamples(), 1920);
    EXPECT_EQ (processor.getLatencySamples(), 1920);

    CrossoverBlock coarse96, fine96;
    // The reference blocks get the section rate before they are designed, because a design uses
    // the rate already stored in each section.
    coarse96.setSectionSampleRates (96000.0f);
    fine96.setSectionSampleRates (96000.0f);
    setCrossoverFrequencies (coarse96, fine96, crossoverDesignTable);
    for (size_t b = 0; b < 4; ++b)
    {
        const auto& expected = b % 2 == 0 ? coarse96 : fine96;
        EXPECT_TRUE (
            sameLanes (crossoverBlockOf (dsp, static_cast<int> (b)).nodes[3].sections[3].c2, expected.nodes[3].sections[3].c2))
            << b;
    }
}
} // namespace
