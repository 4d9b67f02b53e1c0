/*
 * Exercises the noise-reduction processor end to end through its block, state and parameter calls,
 * and checks the results against a per-channel reference crossover bank run beside it. Learning
 * tests drive the Learn parameter through press and release blocks, then compare the learned band
 * profile and the faded release block with values rebuilt from ReferenceSplit. Update and
 * lookahead tests read the inner DSP through probe to check parameter ramps, threshold scaling and
 * latency. State tests edit the 166-byte blob at fixed offsets and restore it: flag at 0, sixteen
 * profile floats from 1, fifteen crossover floats from 65, nine parameter floats from 125, a flag
 * at 161 and Gain at 162. The reference bank keeps filter state, so it must see exactly the
 * samples the processor split, in the same order, or the bit-exact checks fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "processor/CrossoverBlock.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/ParameterRows.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;
using crossover_test::splitSample;

namespace
{
// Adds the four lanes as two pairs, (0 + 1) + (2 + 3). Float addition is not associative, so the
// exact comparisons below depend on this fixed grouping.
float sumLanesOf (const Float4& v)
{
    return (v.lane (0) + v.lane (1)) + (v.lane (2) + v.lane (3));
}

// The crossover bank of one channel, run beside the processor's.
struct ReferenceSplit
{
    // Loads the same crossover design table into both cascaded blocks, so a fresh reference starts
    // from the state that the checks expect the processor's bank to start from.
    ReferenceSplit() { setCrossoverFrequencies (coarse, fine, crossoverDesignTable); }

    // Pushes one sample through the bank and returns its sixteen band outputs as four Float4
    // groups. This advances the filter state, so every call must mirror a sample that the
    // processor also split.
    std::array<Float4, 4> split (float x)
    {
        std::array<Float4, 4> bands;
        splitSample (coarse, fine, x, bands);
        return bands;
    }

    // Reconstructs the dry crossover sum of one sample. It always calls split, so calling it only
    // to advance the state (discarding the result) is valid. The group order 0, 1, 2, 3 and the
    // bracketing are fixed because the tests compare with ASSERT_EQ.
    float drySum (float x)
    {
        const auto b = split (x);
        return ((sumLanesOf (b[0]) + sumLanesOf (b[1])) + sumLanesOf (b[2])) + sumLanesOf (b[3]);
    }

    // Both blocks hold filter state across calls, so one ReferenceSplit per channel is needed and
    // cannot be shared between channels.
    CrossoverBlock coarse, fine;
};

// Returns a copy with a linear gain ramp from 0 to 1 over the first min(n, 1024) samples; a
// 512-sample buffer is ramped over all 512. The source is left untouched.
juce::AudioBuffer<float> faded (const juce::AudioBuffer<float>& source)
{
    juce::AudioBuffer<float> copy (source);
    copy.applyGainRamp (0, juce::jmin (copy.getNumSamples(), 1024), 0.0f, 1.0f);
    return copy;
}

// Copies the processor's state block into a byte vector, so that blobs can be compared with == and
// edited at byte offsets.
std::vector<uint8_t> blobOf (HushlonAudioProcessor& processor)
{
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    return { bytes, bytes + block.getSize() };
}

// Writes a float at a byte offset in the vector. The offset is in bytes, not floats, hence the 4 *
// i arithmetic used by callers.
void putFloat (std::vector<uint8_t>& bytes, size_t offset, float value)
{
    processor_test::putFloat (bytes.data(), offset, value);
}

// Reads a float at a byte offset; the counterpart of putFloat.
float floatAt (const std::vector<uint8_t>& bytes, size_t offset)
{
    return processor_test::floatAt (bytes.data(), offset);
}

// The size is narrowed to int for setStateInformation; the blobs used here are far below int
// range.
void restore (HushlonAudioProcessor& processor, const std::vector<uint8_t>& bytes)
{
    processor.setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
}

// A blob of a fresh processor with every profile level set to `levelDb` and the flag set.
std::vector<uint8_t> profileBlob (float levelDb)
{
    // Starts from a fresh processor's blob so that every other field (crossover frequencies,
    // parameters, Gain) holds its default. Only byte 0 and the sixteen profile floats at offsets
    // 1, 5, ... 61 are overwritten.
    HushlonAudioProcessor source;
    auto bytes = blobOf (source);
    bytes[0] = 1;
    for (size_t i = 0; i < 16; ++i)
        putFloat (bytes, 1 + 4 * i, levelDb);
    return bytes;
}

// Checks all four lanes of every band group, i.e. all sixteen band thresholds, against one value.
void expectThresholds (const HushlonAudioProcessor& processor, float expected)
{
    for (const auto& group : probe (processor).noiseReducer().bandGroups)
        for (size_t lane = 0; lane < 4; ++lane)
            EXPECT_FLOAT_EQ (laneOf (group.threshold, lane), expected);
}
} // namespace

//==============================================================================
TEST (ProcessorLearning, ProfileIsTheChannelMeanOfBandRmsLessThreeDecibels)
{
    // Learning is checked here as a press block followed by a release block; the profile becomes
    // visible only after the release.
    HushlonAudioProcessor processor;
    const auto noise = noiseBuffer (2, 512, 7);

    // A normalised Learn of 1 is the press. Processing a block with it held moves learnState to
    // learnLearning.
    setNormalised (processor, paramLearn, 1.0f);
    auto learning = noise;
    process (processor, learning);
    EXPECT_EQ (processor.learnState.load(), learnLearning);

    // Reference: the same bands, their RMS per channel in double precision.
    ReferenceSplit left, right;
    // Per band, a running sum of squares in double precision: index j is the Float4 group and k
    // the lane, matching the processor's profile layout.
    std::array<std::array<double, 4>, 4> sumLeft {}, sumRight {};
    for (int i = 0; i < 512; ++i)
    {
        // Each channel gets its own reference bank, fed the same 512 samples the processor learned
        // from.
        const auto l = left.split (noise.getSample (0, i));
        const auto r = right.split (noise.getSample (1, i));
        for (size_t j = 0; j < 4; ++j)
            for (size_t k = 0; k < 4; ++k)
            {
                sumLeft[j][k] += static_cast<double> (laneOf (l[j], k)) * static_cast<double> (laneOf (l[j], k));
                sumRight[j][k] += static_cast<double> (laneOf (r[j], k)) * static_cast<double> (laneOf (r[j], k));
            }
    }

    // Releasing Learn and processing one more block finishes learning and switches to
    // learnProcessing.
    setNormalised (processor, paramLearn, 0.0f);
    auto release = noise;
    process (processor, release);
    EXPECT_EQ (processor.learnState.load(), learnProcessing);

    const auto& profile = probe (processor).noiseReducer().noiseProfileDb;
    for (size_t j = 0; j < 4; ++j)
        for (size_t k = 0; k < 4; ++k)
        {
            // Per band: the RMS of each channel, their arithmetic mean, then converted to dB. The
            // expected level subtracts 3.0103, which is 10 * log10(0.5), a halving of power. For
            // example, a mean RMS of 0.01 gives -40 dB and an expected profile level of about
            // -43.01 dB.
            const auto rmsDb = 20.0 * std::log10 ((std::sqrt (sumLeft[j][k] / 512.0) + std::sqrt (sumRight[j][k] / 512.0)) / 2.0);
            // Band number 4 * k + j is used in the messages, while the storage index is group j,
            // lane k.
            EXPECT_NEAR (static_cast<double> (laneOf (profile[j], k)), rmsDb - 3.0103, 0.01) << "band " << 4 * k + j;
        }

    // Both fades: the release block starts at gain 0.
    EXPECT_EQ (release.getSample (0, 0), 0.0f);
    // Both channels are checked because the fade at the start of the release block applies to
    // every channel.
    EXPECT_EQ (release.getSample (1, 0), 0.0f);
}

// With Lookahead 0 and Mix 0 the output is the crossover sum of the input, so it can be rebuilt
// exactly from a reference bank.
TEST (ProcessorLearning, ReleaseBlockIsFadedInOnItsInputAndItsOutput)
{
    // Lookahead off and Mix 0: the output is the crossover sum of the input, exactly.
    HushlonAudioProcessor processor;
    setNormalised (processor, paramLookahead, 0.0f);
    setNormalised (processor, paramMix, 0.0f);

    // Only the left channel is checked, so one reference bank is enough for this mono processor.
    ReferenceSplit left;
    auto warmUp = noiseBuffer (1, 256, 3);
    // The warm-up is not fed to the reference bank, because the check requires the reference state
    // to match only from the learning block on.
    process (processor, warmUp); // NoProfile: settles Mix and Lookahead

    const auto noise = noiseBuffer (1, 512, 11);
    setNormalised (processor, paramLearn, 1.0f);
    auto learning = noise;
    process (processor, learning);
    // Advances the reference bank through the learning samples, discarding the sums, so that its
    // filter state equals the processor's when the release block starts.
    for (int i = 0; i < 512; ++i)
        left.drySum (noise.getSample (0, i));

    setNormalised (processor, paramLearn, 0.0f);
    // 2048 samples exceeds the 1024-sample fade, so the comparison also covers the unfaded tail.
    const auto input = noiseBuffer (1, 2048, 12);
    const auto output = processed (processor, input);

    juce::AudioBuffer<float> expected (1, 2048);
    // The fade is applied twice: once to the input before it enters the crossover, and again to
    // the reconstructed output. Dropping either would break the exact match in the first 1024
    // samples.
    const auto fadedInput = faded (input);
    for (int i = 0; i < 2048; ++i)
        expected.setSample (0, i, left.drySum (fadedInput.getSample (0, i)));
    expected = faded (expected);

    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (output.getSample (0, i), expected.getSample (0, i)) << i;
}

TEST (ProcessorLearning, APressFadesTheFirst1024SamplesOfTheOutputOnly)
{
    // With Lookahead 0 there is no delay, so the faded input can be compared sample for sample
    // with the output.
    HushlonAudioProcessor processor;
    setNormalised (processor, paramLookahead, 0.0f);
    auto warmUp = noiseBuffer (2, 64, 1);
    // A short warm-up before the press means the faded block is not the processor's first block.
    process (processor, warmUp);

    // Pressing Learn from the no-profile state: the press block itself passes audio, but its first
    // 1024 output samples are faded in from 0.
    setNormalised (processor, paramLearn, 1.0f);
    const auto input = noiseBuffer (2, 2048, 2);
    const auto output = processed (processor, input);
    const auto expected = faded (input);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
}

TEST (ProcessorLearning, PressingWhileProcessingLearnsAgainAndPassesAudio)
{
    HushlonAudioProcessor processor;
    setNormalised (processor, paramLookahead, 0.0f);
    // learnFrom finishes with the processor applying a profile; the assertion confirms that state
    // before pressing again.
    learnFrom (processor, noiseBuffer (2, 512, 4));
    ASSERT_EQ (processor.learnState.load(), learnProcessing);

    // A new press while processing must discard the learned profile, so every profile level reads
    // 0 right after the press block.
    setNormalised (processor, paramLearn, 1.0f);
    auto pressBlock = noiseBuffer (2, 512, 5);
    process (processor, pressBlock);
    EXPECT_EQ (processor.learnState.load(), learnLearning);

    for (const auto& level : probe (processor).noiseReducer().noiseProfileDb)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (laneOf (level, k), 0.0f);

    // While learning the audio passes untouched.
    const auto input = noiseBuffer (2, 512, 6);
    // A second block while still learning shows that learning passes audio bit for bit, even after
    // a profile had existed.
    const auto output = processed (processor, input);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i));
}

TEST (ProcessorLearning, LearningNothingOrSilenceGivesMinus100Decibels)
{
    // Covers both an empty press block (0 samples) and 512 samples of digital silence; both must
    // yield -100 dB in every band rather than a non-finite value.
    for (const auto samples : { 0, 512 })
    {
        HushlonAudioProcessor processor;
        setNormalised (processor, paramLearn, 1.0f);
        juce::AudioBuffer<float> silence (2, samples);
        silence.clear();
        process (processor, silence);
        setNormalised (processor, paramLearn, 0.0f);
        // A short cleared block is processed to carry the release into the processor.
        juce::AudioBuffer<float> next (2, 16);
        next.clear();
        process (processor, next);

        EXPECT_EQ (processor.learnState.load(), learnProcessing);
        for (const auto& level : probe (processor).noiseReducer().noiseProfileDb)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ (laneOf (level, k), -100.0f) << samples;
    }
}

TEST (ProcessorLearning, AMonoBufferLearnsFromItsOneChannel)
{
    // The same noise is placed on both channels of a second buffer, so the channel mean of
    // identical RMS values must equal the mono RMS.
    const auto mono = noiseBuffer (1, 512, 8);
    juce::AudioBuffer<float> dual (2, 512);
    dual.copyFrom (0, 0, mono, 0, 0, 512);
    dual.copyFrom (1, 0, mono, 0, 0, 512);

    HushlonAudioProcessor fromMono, fromDual;
    learnFrom (fromMono, mono);
    learnFrom (fromDual, dual);

    // Every band of the two profiles is compared with EXPECT_FLOAT_EQ, which allows a few units of
    // rounding.
    for (size_t j = 0; j < 4; ++j)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ (laneOf (probe (fromMono).noiseReducer().noiseProfileDb[j], k),
                             laneOf (probe (fromDual).noiseReducer().noiseProfileDb[j], k));
}

TEST (ProcessorLearning, TheThresholdFactorScalesEveryNewlyLearnedProfile)
{
    // Threshold has long settled (its ramp is over and the update has nothing new to apply) when
    // a profile is learned again: the new profile still gets the factor (thr + 1) x 0.5 + 0.5.
    for (const auto threshold : { -1.0f, -0.4f, 0.6f })
    {
        // Each pass uses a new processor, so ramps and profiles from earlier threshold values
        // cannot leak in.
        HushlonAudioProcessor processor;
        setPlain (processor, paramThreshold, threshold);
        // The first profile comes from quiet noise (0.01); the second, learned below from louder
        // noise (0.2), must differ, so the check cannot pass on the old values.
        learnFrom (processor, noiseBuffer (2, 512, 1, 0.01f));
        auto settle = noiseBuffer (2, 1024, 2, 0.01f);
        process (processor, settle);
        // The ramp must have ended before relearning, since the point is that the factor is
        // applied even when no threshold change is pending.
        ASSERT_FALSE (probe (processor).parameterRamp (paramThreshold).isRunning());

        learnFrom (processor, noiseBuffer (2, 512, 3, 0.2f));
        ASSERT_EQ (processor.learnState.load(), learnProcessing);

        // The plain threshold is recovered from the normalised value as value * 2 - 1, so any
        // quantisation in setPlain is already included in the expected factor.
        const auto thr = processor.getParameters()[paramThreshold]->getValue() * 2.0f - 1.0f;
        // The factor is 0.5 at thr -1, 1 at thr 0 and 1.5 at thr 1. For example, thr -0.4 gives
        // 0.8, so a -50 dB band threshold becomes -40 dB.
        const auto factor = (thr + 1.0f) * 0.5f + 0.5f;
        const auto& dsp = probe (processor).noiseReducer();

        for (size_t j = 0; j < 4; ++j)
            for (size_t k = 0; k < 4; ++k)
            {
                const auto expected = laneOf (dsp.noiseProfileDb[j], k) * factor;
                EXPECT_EQ (laneOf (dsp.bandGroups[j].threshold, k), expected) << threshold << " band " << 4 * k + j;
                // The knees sit 4 dB either side of the scaled threshold.
                EXPECT_EQ (laneOf (dsp.bandGroups[j].kneeLow, k), expected - 4.0f);
                EXPECT_EQ (laneOf (dsp.bandGroups[j].kneeHigh, k), expected + 4.0f);
            }
    }
}

TEST (ProcessorLearning, AReleaseSeenOutsideLearningStartsLearning)
{
    // Learn is held when a state with a profile is restored (a host reloading while the button is
    // down): the release then finds the processor applying the profile, or already processing.
    for (const auto releasedByTheRestore : { true, false })
    {
        // The same press-then-restore sequence runs twice: once with the restored blob carrying
        // Learn 0, once with Learn 1.
        HushlonAudioProcessor processor;
        setNormalised (processor, paramLearn, 1.0f);
        auto pressBlock = noiseBuffer (2, 256, 1);
        process (processor, pressBlock);
        ASSERT_EQ (processor.learnState.load(), learnLearning);

        auto bytes = profileBlob (-50.0f);
        // Offset 125 + 4 * paramLearn is the Learn parameter's float within the nine parameter
        // floats starting at byte 125.
        putFloat (bytes, 125 + 4 * paramLearn, releasedByTheRestore ? 0.0f : 1.0f);
        restore (processor, bytes);
        // Restoring a profile into a learning processor moves it straight to learnApplyProfile,
        // whatever the blob's Learn value.
        ASSERT_EQ (processor.learnState.load(), learnApplyProfile);

        if (! releasedByTheRestore)
        {
            // In the held case one block is processed first, so the profile is applied
            // (learnProcessing) before Learn is released by hand.
            auto held = noiseBuffer (2, 256, 2);
            process (processor, held);
            ASSERT_EQ (processor.learnState.load(), learnProcessing);
            setNormalised (processor, paramLearn, 0.0f);
        }

        auto releaseBlock = noiseBuffer (2, 256, 3);
        process (processor, releaseBlock);

        // In both cases the release is treated as a new press: learning restarts and the restored
        // profile is cleared to 0 dB.
        EXPECT_EQ (processor.learnState.load(), learnLearning) << releasedByTheRestore;
        for (const auto& level : probe (processor).noiseReducer().noiseProfileDb)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ (laneOf (level, k), 0.0f) << releasedByTheRestore;
    }
}

//==============================================================================
TEST (ProcessorUpdate, SettingsReachTheGainComputers)
{
    HushlonAudioProcessor processor;
    // The reference stays valid across the calls below because the test only reads through it.
    const auto& dsp = probe (processor).noiseReducer();

    // The attack coefficient is checked at its default before any parameter is changed.
    EXPECT_NEAR (laneOf (dsp.bandGroups[0].attackCoef, 0), 0.0049695, 1.0e-6);

    setPlain (processor, paramSmooth, 0.5f);
    setPlain (processor, paramAttack, 50.0f);
    auto block = noiseBuffer (2, 64, 1);
    // Without a profile there is no ramp, so one block is enough for the new Smooth and Attack
    // targets to arrive.
    process (processor, block); // NoProfile applies the targets at once

    for (const auto& group : dsp.bandGroups)
    {
        EXPECT_FLOAT_EQ (laneOf (group.slope, 3), -0.6923077f);
        // Exact equality, so the attack time in seconds must be computed with these exact float
        // operations.
        EXPECT_EQ (laneOf (group.attackSeconds, 0), 50.0f / 2197.0f);
    }
    EXPECT_EQ (dsp.lastRatio, 3.25f);
}

TEST (ProcessorUpdate, ThresholdScalesTheProfile)
{
    HushlonAudioProcessor processor;
    // Restoring into a fresh processor, then processing one block, applies the profile. Default
    // Threshold (normalised 0.5, plain 0) gives factor 1, so thresholds equal the -60 dB profile.
    restore (processor, profileBlob (-60.0f));
    auto block = noiseBuffer (2, 64, 1);
    process (processor, block);

    expectThresholds (processor, -60.0f);
    EXPECT_FLOAT_EQ (laneOf (probe (processor).noiseReducer().bandGroups[1].kneeLow, 2), -64.0f);
    EXPECT_FLOAT_EQ (laneOf (probe (processor).noiseReducer().bandGroups[1].kneeHigh, 2), -56.0f);

    // Threshold -1 gives factor 0.5. A 256-sample block covers the whole ramp, so every threshold
    // ends at -60 * 0.5 = -30 dB.
    setPlain (processor, paramThreshold, -1.0f);
    juce::AudioBuffer<float> ramp (2, 256);
    ramp.clear();
    process (processor, ramp);
    expectThresholds (processor, -30.0f);
}

TEST (ProcessorUpdate, RampsStartAtTheNextSampleAndTake256Steps)
{
    HushlonAudioProcessor processor;
    restore (processor, profileBlob (-60.0f));
    auto first = noiseBuffer (2, 16, 1);
    process (processor, first);

    // Threshold 1 targets factor 1.5, i.e. -90 dB for a -60 dB profile.
    setPlain (processor, paramThreshold, 1.0f);
    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    process (processor, one);
    // One step of 256 from factor 1 toward 1.5.
    expectThresholds (processor, -60.0f * (((1.0f / 256.0f) + 1.0f) * 0.5f + 0.5f));

    // The remaining 255 samples complete the 256 steps. Both blocks are cleared so the check
    // depends only on the ramp, not on the audio.
    juce::AudioBuffer<float> rest (2, 255);
    rest.clear();
    process (processor, rest);
    expectThresholds (processor, -90.0f);
    EXPECT_FALSE (probe (processor).parameterRamp (paramThreshold).isRunning());
}

TEST (ProcessorUpdate, DetectionFilterRunsWhileItsCutoffRampsToZero)
{
    HushlonAudioProcessor processor;
    // Learning leaves the detection high-pass on at the default Hpf setting.
    learnFrom (processor, noiseBuffer (2, 512, 1));
    EXPECT_TRUE (probe (processor).noiseReducer().hpfOn);

    // Setting Hpf to 0 does not switch the filter off at once: after a 256-sample block the filter
    // is still on while its cutoff ramps.
    setPlain (processor, paramHpf, 0.0f);
    juce::AudioBuffer<float> block (2, 256);
    block.clear();
    process (processor, block);
    EXPECT_TRUE (probe (processor).noiseReducer().hpfOn);

    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    // One more sample is needed before the filter reports off and the last cutoff reads exactly 0.
    process (processor, one);
    EXPECT_FALSE (probe (processor).noiseReducer().hpfOn);
    EXPECT_EQ (probe (processor).noiseReducer().lastHpf, 0.0f);
}

//==============================================================================
TEST (ProcessorLookahead, OneLengthForDelaysRingsAndLatency)
{
    HushlonAudioProcessor processor;
    const auto& dsp = probe (processor).noiseReducer();

    // One length must agree across the reported latency, both lookahead delay lines and the window
    // of the last band group. The window is skipped at 0 because an empty window is not part of
    // the contract.
    const auto expectLength = [&] (int length)
    {
        EXPECT_EQ (processor.getLatencySamples(), length);
        EXPECT_EQ (dsp.lookaheadLines[0].getDelay(), length);
        EXPECT_EQ (dsp.lookaheadLines[1].getDelay(), length);
        if (length > 0)
        {
            EXPECT_EQ (dsp.bandGroups[3].getWindowSamples(), length);
        }
    };

    // 882 samples before any prepareToPlay; 960 at 48 kHz and 1920 at 96 kHz below keep the same
    // ratio to the rate (0.02 s).
    expectLength (882);

    processor.prepareToPlay (48000.0, 512);
    expectLength (960);

    // Lookahead 0 takes effect within the next processed block, dropping every length to 0.
    setNormalised (processor, paramLookahead, 0.0f);
    auto block = noiseBuffer (2, 32, 1);
    process (processor, block);
    expectLength (0);

    setNormalised (processor, paramLookahead, 1.0f);
    process (processor, block);
    expectLength (960);

    // A rate that reaches processBlock without prepareToPlay.
    processor.setRateAndBufferSizeDetails (96000.0, 512);
    process (processor, block);
    expectLength (1920);
    EXPECT_EQ (probe (processor).dspSampleRate(), 96000.0);

    // Lookahead off across a rate change keeps the delays at 0.
    setNormalised (processor, paramLookahead, 0.0f);
    process (processor, block);
    // prepareToPlay at a new rate must keep the lengths at 0 while Lookahead is off, rather than
    // restoring a rate-based length.
    processor.prepareToPlay (44100.0, 512);
    expectLength (0);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    setNormalised (processor, paramLearn, 1.0f);
    process (processor, block); // learning: no update runs
    expectLength (0);
}

TEST (ProcessorLookahead, DryAndWetStayAligned)
{
    // The same history with Mix 0 and with Mix 1, the bands wide open (a profile of silence,
    // the steepest Smooth, no treble): the two outputs correlate best at lag 0.
    std::array<juce::AudioBuffer<float>, 2> outputs;

    // m is used directly as the normalised Mix: 0 for the first output, 1 for the second, with
    // otherwise identical histories.
    for (size_t m = 0; m < 2; ++m)
    {
        HushlonAudioProcessor processor;
        setNormalised (processor, paramMix, static_cast<float> (m));
        setPlain (processor, paramSmooth, 1.0f);
        setPlain (processor, paramTreble, 0.0f);
        juce::AudioBuffer<float> silence (2, 512);
        silence.clear();
        // Learning from silence gives a -100 dB profile, so the gain computers leave every band
        // open and the wet path stays close to the dry one.
        learnFrom (processor, silence);

        auto warm = noiseBuffer (2, 8192, 1);
        process (processor, warm);
        // Each processor gets the same seeded noise block after the warm-up, so the two outputs
        // differ only in the Mix path.
        outputs[m] = noiseBuffer (2, 4096, 2);
        process (processor, outputs[m]);
    }

    const auto correlation = [&outputs] (int lag)
    {
        double sum = 0.0;
        // Skips 8 samples at each end so that i + lag stays within the block for lags of up to ±2.
        for (int i = 8; i < 4096 - 8; ++i)
            sum += static_cast<double> (outputs[0].getSample (0, i)) * static_cast<double> (outputs[1].getSample (0, i + lag));
        return sum;
    };

    for (const auto lag : { -2, -1, 1, 2 })
        EXPECT_GT (correlation (0), 2.0 * std::abs (correlation (lag))) << lag;
}

//==============================================================================
TEST (ProcessorBlocks, WithoutProfileOrLookaheadTheInputPassesBitForBit)
{
    HushlonAudioProcessor processor;
    // With Lookahead 0 and no profile, the non-default Gain, Mix and Treble settings must still
    // leave the audio untouched.
    setNormalised (processor, paramLookahead, 0.0f);
    setPlain (processor, paramGain, 12.0f);
    setPlain (processor, paramMix, 0.3f);
    setPlain (processor, paramTreble, 6.0f);

    // The same processor is reused for stereo, then mono, so a change of channel count is also
    // covered.
    for (const auto channels : { 2, 1 })
    {
        const auto input = noiseBuffer (channels, 777, 9);
        const auto output = processed (processor, input);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < 777; ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i));
    }
}

TEST (ProcessorBlocks, PassThroughAndBypassAreDelayedByTheLatency)
{
    for (const auto bypassed : { false, true })
        for (const auto channels : { 1, 2 })
        {
            HushlonAudioProcessor processor;
            // The default latency (882) is asserted first, so the offsets below are known.
            const auto latency = processor.getLatencySamples();
            ASSERT_EQ (latency, 882);

            const auto input = noiseBuffer (channels, 2048, 3);
            auto output = input;
            juce::MidiBuffer midi;
            if (bypassed)
                processor.processBlockBypassed (output, midi);
            else
                processor.processBlock (output, midi);

            // Both paths start with silence for exactly the latency, then output the input shifted
            // by 882 samples, identically on each channel.
            for (int c = 0; c < channels; ++c)
            {
                for (int i = 0; i < latency; ++i)
                    ASSERT_EQ (output.getSample (c, i), 0.0f);
                for (int i = latency; i < 2048; ++i)
                    ASSERT_EQ (output.getSample (c, i), input.getSample (c, i - latency));
            }
        }
}

TEST (ProcessorBlocks, MixZeroGivesTheDelayedCrossoverSumTimesTheGain)
{
    HushlonAudioProcessor processor;
    setNormalised (processor, paramMix, 0.0f);
    setPlain (processor, paramGain, 6.0f);
    ReferenceSplit left, right;

    // What the dry delay line is fed: the input while passing audio through, the crossover sum
    // of the (faded) input once processing.
    std::vector<float> lineLeft, lineRight;
    const auto feed = [&] (const juce::AudioBuffer<float>& input, bool split, bool passThrough)
    {
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            // When split is false the reference banks are not advanced, since the processor does
            // not run its crossover on the warm-up.
            const auto l = split ? left.drySum (input.getSample (0, i)) : 0.0f;
            const auto r = split ? right.drySum (input.getSample (1, i)) : 0.0f;
            lineLeft.push_back (passThrough ? input.getSample (0, i) : l);
            lineRight.push_back (passThrough ? input.getSample (1, i) : r);
        }
    };

    auto warmUp = noiseBuffer (2, 16, 1);
    feed (warmUp, false, true);
    process (processor, warmUp);

    const auto noise = noiseBuffer (2, 512, 2);
    setNormalised (processor, paramLearn, 1.0f);
    // During learning the processor both splits the audio (so the banks must advance) and feeds
    // the raw input to the dry line.
    feed (noise, true, true);
    auto learning = noise;
    process (processor, learning);

    setNormalised (processor, paramLearn, 0.0f);
    // The release block is faded before the split, so the reference gets the faded noise; the
    // processor itself is given the raw noise.
    feed (faded (noise), true, false);
    auto release = noise;
    process (processor, release);

    const auto input = noiseBuffer (2, 2048, 5);
    feed (input, true, false);
    const auto output = processed (processor, input);

    // Gain 6 dB converted to a linear factor, applied to the delayed dry sample with no further
    // rounding.
    const auto g = decibelsToGain (6.0f);
    // Index of the first sample of the last 2048-sample block. 16 + 512 + 512 + 2048 = 3088
    // samples were fed, so first is 1040, and output sample 0 reads entry 1040 - 882 = 158, inside
    // the learning block.
    const auto first = lineLeft.size() - 2048;
    for (size_t i = 0; i < 2048; ++i)
    {
        ASSERT_EQ (output.getSample (0, static_cast<int> (i)), lineLeft[first + i - 882] * g) << i;
        ASSERT_EQ (output.getSample (1, static_cast<int> (i)), lineRight[first + i - 882] * g) << i;
    }
}

TEST (ProcessorBlocks, ReducesLearnedNoiseAndKeepsLoudSignals)
{
    HushlonAudioProcessor processor;
    setPlain (processor, paramSmooth, 0.5f);
    // A long (8192-sample) quiet profile at amplitude 0.01 with Smooth 0.5 sets up the reduction.
    learnFrom (processor, noiseBuffer (2, 8192, 1, 0.01f));

    auto noise = noiseBuffer (2, 44100, 2, 0.01f);
    process (processor, noise);
    // Only the second half (samples 22050 to 44099) is measured, after the gain computers have
    // settled. Its RMS must be more than 15 dB below the 0.0057735 reference.
    const auto noiseOut = noise.getRMSLevel (0, 22050, 22050);
    EXPECT_LT (juce::Decibels::gainToDecibels (noiseOut / 0.0057735f), -15.0f);

    juce::AudioBuffer<float> tone (2, 44100);
    for (int i = 0; i < 44100; ++i)
        for (int c = 0; c < 2; ++c)
            tone.setSample (
                c, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f * static_cast<float> (i) / 44100.0f));
    process (processor, tone);
    // The 1 kHz sine at amplitude 0.5 has an RMS of 0.5 / sqrt 2, about 0.354, and must lose less
    // than 3 dB over its second half.
    EXPECT_GT (juce::Decibels::gainToDecibels (tone.getRMSLevel (0, 22050, 22050) / (0.5f / std::sqrt (2.0f))), -3.0f);
}

TEST (ProcessorBlocks, ExtraOutputChannelsAndEmptyBlocks)
{
    HushlonAudioProcessor processor;
    // A stereo block of 0 samples still counts as a press block and starts learning.
    juce::AudioBuffer<float> empty (2, 0);
    setNormalised (processor, paramLearn, 1.0f);
    process (processor, empty);
    EXPECT_EQ (processor.learnState.load(), learnLearning);

    // A block with no channels and 64 samples still carries the release and finishes learning.
    juce::AudioBuffer<float> none (0, 64);
    setNormalised (processor, paramLearn, 0.0f);
    process (processor, none);
    EXPECT_EQ (processor.learnState.load(), learnProcessing);
}

TEST (ProcessorBlocks, EachBlockTellsTheEditorTheTimeAndWhetherTheHostPlays)
{
    // A play head whose position can be left empty, so that a head without position information
    // can be tested.
    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return position; }
        juce::Optional<PositionInfo> position;
    };

    PlayHead stopped, playing, withoutPosition;
    stopped.position = juce::AudioPlayHead::PositionInfo();
    juce::AudioPlayHead::PositionInfo rolling;
    rolling.setIsPlaying (true);
    playing.position = rolling;

    struct Case
    {
        juce::AudioPlayHead* head;
        bool isPlaying;
    };
    // The final case repeats stopped after playing, so hostIsPlaying must go back to false.
    const Case cases[] {
        { nullptr, false }, { &withoutPosition, false }, { &stopped, false }, { &playing, true }, { &stopped, false }
    };

    HushlonAudioProcessor processor;
    for (const auto& c : cases)
    {
        processor.setPlayHead (c.head);
        // Each flag is preset to the opposite of the expected value and the time to 0, so a block
        // that left them alone would fail the checks.
        processor.hostIsPlaying = ! c.isPlaying;
        processor.lastProcessTimeMs = 0;

        const auto before = juce::Time::currentTimeMillis();
        auto block = noiseBuffer (2, 64, 1);
        process (processor, block);
        const auto after = juce::Time::currentTimeMillis();

        EXPECT_EQ (processor.hostIsPlaying.load(), c.isPlaying);
        // The stored time must lie between the clock readings taken just before and after the
        // block.
        EXPECT_GE (processor.lastProcessTimeMs.load(), before);
        EXPECT_LE (processor.lastProcessTimeMs.load(), after);
    }

    // The bypassed path leaves both alone, so that the editor sees the audio stop.
    processor.setPlayHead (&playing);
    processor.hostIsPlaying = false;
    // 1234 is just a marker value that the bypassed path must leave in place.
    processor.lastProcessTimeMs = 1234;
    juce::MidiBuffer midi;
    auto bypassed = noiseBuffer (2, 64, 2);
    processor.processBlockBypassed (bypassed, midi);
    EXPECT_FALSE (processor.hostIsPlaying.load());
    EXPECT_EQ (processor.lastProcessTimeMs.load(), 1234);
    processor.setPlayHead (nullptr);
}

//==============================================================================
TEST (ProcessorState, FreshProcessorWritesTheDefaults)
{
    HushlonAudioProcessor processor;
    // The block starts with two bytes so the test can check that getStateInformation appends to
    // existing data rather than replacing it. 166 bytes of state plus those 2 gives 168.
    juce::MemoryBlock block ("ab", 2);
    processor.getStateInformation (block);
    ASSERT_EQ (block.getSize(), 168u); // appended
    const auto* raw = static_cast<const uint8_t*> (block.getData()) + 2;
    const std::vector<uint8_t> bytes (raw, raw + 166);

    // Byte 0 is the profile flag, 0 on a fresh processor; bytes 1 to 64 are the sixteen profile
    // floats, all zero bytes.
    EXPECT_EQ (bytes[0], 0);
    for (size_t i = 1; i <= 64; ++i)
        EXPECT_EQ (bytes[i], 0) << i;
    // Fifteen crossover frequencies as floats at bytes 65 to 124, which must match the test
    // support's frequency list.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ (floatAt (bytes, 65 + 4 * i), crossover_test::frequencies[i]) << i;

    // The normalised defaults of Threshold to Learn: 0.5, 0.01237655, 0.1239049, 0, 0.25, 0.25,
    // 1, 1, 0 to seven digits.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ (floatAt (bytes, 125 + 4 * i), parameter_test::normalisedDefault (parameter_test::rows[i])) << i;
    // Byte 161 is a flag byte, 0 by default. The float at 162 is Gain, normalised 0.5 by default.
    EXPECT_EQ (bytes[161], 0);
    EXPECT_EQ (floatAt (bytes, 162), 0.5f);

    // The frequencies the processor holds internally must equal the written ones.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ (probe (processor).crossoverFrequencies()[i], crossover_test::frequencies[i]) << i;
}

TEST (ProcessorState, ProfileFlagFollowsTheLearnState)
{
    HushlonAudioProcessor processor;
    setNormalised (processor, paramLearn, 1.0f);
    auto block = noiseBuffer (2, 128, 1);
    process (processor, block);
    // While learning, no profile is stored yet, so the flag stays 0.
    EXPECT_EQ (blobOf (processor)[0], 0);

    setNormalised (processor, paramLearn, 0.0f);
    process (processor, block);
    const auto bytes = blobOf (processor);
    EXPECT_EQ (bytes[0], 1);
    // Offset 1 + 4 * i holds profile index i = 4 * group + lane. So offset 25 (i = 6) is group 1,
    // lane 2.
    EXPECT_EQ (floatAt (bytes, 1), laneOf (probe (processor).noiseReducer().noiseProfileDb[0], 0));
    EXPECT_EQ (floatAt (bytes, 1 + 4 * 6), laneOf (probe (processor).noiseReducer().noiseProfileDb[1], 2));
}

TEST (ProcessorState, RestoreRules)
{
    // Profile into NoProfile: ApplyProfile, then Processing at the next block.
    HushlonAudioProcessor processor;
    // A blob with a profile moves a fresh processor to learnApplyProfile; the next processed block
    // finishes the switch to learnProcessing.
    restore (processor, profileBlob (-50.0f));
    EXPECT_EQ (processor.learnState.load(), learnApplyProfile);
    auto block = noiseBuffer (2, 64, 1);
    process (processor, block);
    EXPECT_EQ (processor.learnState.load(), learnProcessing);

    // The same into Processing stays Processing.
    restore (processor, profileBlob (-40.0f));
    EXPECT_EQ (processor.learnState.load(), learnProcessing);

    // No profile into Processing: NoProfile.
    HushlonAudioProcessor fresh;
    // A fresh processor's blob carries flag 0, so restoring it drops the profile and returns to
    // learnNoProfile.
    restore (processor, blobOf (fresh));
    EXPECT_EQ (processor.learnState.load(), learnNoProfile);

    // Flags, crossover frequencies and parameters come back and are written again unchanged.
    auto bytes = blobOf (fresh);
    // Edits one field from each region: the flag byte at 161, the first crossover frequency,
    // parameter index 3 (Smooth) and Gain at 162. Together these show that each region is read
    // back and written out unchanged.
    bytes[161] = 1;
    putFloat (bytes, 65, 70.0f);
    putFloat (bytes, 125 + 4 * 3, 0.75f);
    putFloat (bytes, 162, 0.25f);
    restore (processor, bytes);
    EXPECT_TRUE (probe (processor).reservedFlag());
    EXPECT_EQ (probe (processor).crossoverFrequencies()[0], 70.0f);
    EXPECT_EQ (processor.getParameters()[paramSmooth]->getValue(), 0.75f);
    EXPECT_EQ (processor.getParameters()[paramGain]->getValue(), 0.25f);
    EXPECT_EQ (blobOf (processor), bytes);

    // A 162-byte blob sets Gain to its default, and so do 163 to 165 bytes.
    for (size_t size = 162; size <= 165; ++size)
    {
        setNormalised (processor, paramGain, 0.9f);
        // 162 to 165 bytes hold the parameters but not a full Gain float, so Gain falls back to
        // its default 0.5 while Smooth still comes from the blob.
        restore (processor, std::vector<uint8_t> (bytes.begin(), bytes.begin() + static_cast<long> (size)));
        EXPECT_EQ (processor.getParameters()[paramGain]->getValue(), 0.5f) << size;
        EXPECT_EQ (processor.getParameters()[paramSmooth]->getValue(), 0.75f) << size;
    }
}

TEST (ProcessorState, CorruptBlobsLeaveTheProcessorUntouched)
{
    HushlonAudioProcessor processor;
    restore (processor, profileBlob (-45.0f));
    setNormalised (processor, paramThreshold, 0.8f);
    const auto before = blobOf (processor);

    // Each call below must be rejected whole: an empty blob, a null pointer, a negative size, 161
    // bytes (one short of the minimum 162), a NaN parameter, and an infinite profile value at
    // offset 9 (profile index 2).
    restore (processor, {});
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (before.data(), -5);
    restore (processor, std::vector<uint8_t> (before.begin(), before.begin() + 161));

    HushlonAudioProcessor fresh;
    auto nan = blobOf (fresh);
    putFloat (nan, 125 + 4 * 7, std::numeric_limits<float>::quiet_NaN());
    restore (processor, nan);
    auto infinite = blobOf (fresh);
    putFloat (infinite, 9, std::numeric_limits<float>::infinity());
    restore (processor, infinite);

    EXPECT_EQ (blobOf (processor), before);
    // The earlier profile restore is still pending because no block was processed since, so the
    // state stays learnApplyProfile.
    EXPECT_EQ (processor.learnState.load(), learnApplyProfile);
}

TEST (ProcessorState, RestoredCrossoverFrequenciesDoNotChangeTheAudio)
{
    HushlonAudioProcessor plain, restored;
    auto bytes = blobOf (plain);
    // All fifteen stored crossover frequencies are set to 1000 Hz; the audio must still match a
    // default processor sample for sample.
    for (size_t i = 0; i < 15; ++i)
        putFloat (bytes, 65 + 4 * i, 1000.0f);
    restore (restored, bytes);

    // Both processors learn from the same seeded noise, so any difference in the output can only
    // come from the restored frequencies.
    learnFrom (plain, noiseBuffer (2, 512, 1));
    learnFrom (restored, noiseBuffer (2, 512, 1));
    const auto input = noiseBuffer (2, 1024, 2);
    const auto a = processed (plain, input);
    const auto b = processed (restored, input);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
}

//==============================================================================
TEST (ProcessorFaults, ARestoredProfileTakesEffectWithTheThresholdFactor)
{
    // Restored while processing: the new profile, scaled, from the next block on.
    HushlonAudioProcessor processor;
    // Threshold -1 (factor 0.5) is set before learning, and the settle block lets its ramp finish.
    setPlain (processor, paramThreshold, -1.0f);
    learnFrom (processor, noiseBuffer (2, 512, 1));
    juce::AudioBuffer<float> settle (2, 512);
    settle.clear();
    process (processor, settle);

    auto bytes = profileBlob (-60.0f);
    // Offset 125 is Threshold's normalised value; 0 means plain -1, so the restored parameters
    // keep the factor at 0.5.
    putFloat (bytes, 125, 0.0f); // Threshold -1 again
    restore (processor, bytes);
    EXPECT_EQ (processor.learnState.load(), learnProcessing);
    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    process (processor, one);
    // One sample is enough: the restored -60 dB profile times 0.5 gives -30 dB in every band.
    expectThresholds (processor, -30.0f);

    // Through NoProfile: the Threshold ramp has long settled at -1 when the profile comes back.
    HushlonAudioProcessor fresh;
    auto noProfile = blobOf (fresh);
    putFloat (noProfile, 125, 0.0f);
    restore (processor, noProfile);
    EXPECT_EQ (processor.learnState.load(), learnNoProfile);
    process (processor, settle);
    // Only profile index 0 (group 0, lane 0) changes to -40 dB, giving -20 dB there at factor 0.5,
    // while lane 1 stays at -60 * 0.5 = -30 dB.
    putFloat (bytes, 1, -40.0f);
    restore (processor, bytes);
    EXPECT_EQ (processor.learnState.load(), learnApplyProfile);
    process (processor, one);
    EXPECT_FLOAT_EQ (laneOf (probe (processor).noiseReducer().bandGroups[0].threshold, 0), -20.0f);
    EXPECT_FLOAT_EQ (laneOf (probe (processor).noiseReducer().bandGroups[0].threshold, 1), -30.0f);
}

TEST (ProcessorFaults, SetStateWaitsForTheRenderLockButNotForTheHost)
{
    HushlonAudioProcessor processor;
    const auto bytes = profileBlob (-55.0f);
    std::atomic<bool> done { false };

    std::unique_ptr<std::thread> restorer;
    {
        // The test holds the callback lock, as a block in progress would, while another thread
        // restores state.
        const juce::ScopedLock renderLock (processor.getCallbackLock());
        restorer = std::make_unique<std::thread> (
            [&]
            {
                restore (processor, bytes);
                done = true;
            });

        // The parameters are handed over before the lock is taken...
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;
        while (processor.getParameters()[paramThreshold]->getValue() != floatAt (bytes, 125)
               && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();
        // The extra 50 ms gives the restoring thread time to finish if it wrongly skipped the
        // lock.
        std::this_thread::sleep_for (std::chrono::milliseconds (50));

        // ...but the profile waits for the block in progress.
        EXPECT_FALSE (done.load());
        EXPECT_EQ (processor.learnState.load(), learnNoProfile);
    }

    // Leaving the scope released the lock, so the restore can complete; join must come before the
    // final checks.
    restorer->join();
    EXPECT_TRUE (done.load());
    EXPECT_EQ (processor.learnState.load(), learnApplyProfile);
}

TEST (ProcessorFaults, NonFiniteInputNeverPoisonsTheProcessor)
{
    const float poison[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() };

    for (const auto value : poison)
    {
        HushlonAudioProcessor processor;

        // While learning: the profile stays finite.
        setNormalised (processor, paramLearn, 1.0f);
        auto learning = noiseBuffer (2, 512, 1);
        // One bad sample per channel, at different positions, in the learning block; the output of
        // that block must still be finite.
        learning.setSample (0, 100, value);
        learning.setSample (1, 300, value);
        process (processor, learning);
        EXPECT_TRUE (allFinite (learning));
        setNormalised (processor, paramLearn, 0.0f);
        auto release = noiseBuffer (2, 512, 2);
        process (processor, release);

        for (const auto& level : probe (processor).noiseReducer().noiseProfileDb)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_TRUE (std::isfinite (laneOf (level, k)));

        // While processing and in bypass: finite output, and finite output afterwards.
        auto block = noiseBuffer (2, 512, 3);
        // Checks a single bad sample on the right channel while processing, then a bad first
        // sample in bypass; each output must stay finite.
        block.setSample (1, 10, value);
        process (processor, block);
        EXPECT_TRUE (allFinite (block));

        juce::MidiBuffer midi;
        auto bypassed = noiseBuffer (2, 512, 4);
        bypassed.setSample (0, 0, value);
        processor.processBlockBypassed (bypassed, midi);
        EXPECT_TRUE (allFinite (bypassed));

        auto after = noiseBuffer (2, 4096, 5);
        process (processor, after);
        EXPECT_TRUE (allFinite (after));
        // The processor must recover and pass real audio afterwards, not only output silence or
        // zeros.
        EXPECT_GT (after.getRMSLevel (0, 2048, 2048), 0.0f);
    }
}

TEST (ProcessorFaults, OverflowingStateIsClearedAtTheNextBlock)
{
    // Runs once while learning (no profile yet) and once after a profile was learned, so both the
    // learning and the processing paths face the overflow.
    for (const auto learnedFirst : { false, true })
    {
        HushlonAudioProcessor processor;
        if (learnedFirst)
            learnFrom (processor, noiseBuffer (2, 512, 1));
        else
            setNormalised (processor, paramLearn, 1.0f);

        // Finite samples so large that the filters overflow.
        auto huge = noiseBuffer (2, 512, 2, 3.0e38f);
        process (processor, huge);

        // The first block after the overflow may still be affected; only the second 4096-sample
        // block is checked for finite output and an RMS above 0.01.
        auto next = noiseBuffer (2, 4096, 3);
        process (processor, next);
        auto after = noiseBuffer (2, 4096, 4);
        process (processor, after);
        EXPECT_TRUE (allFinite (after)) << learnedFirst;
        EXPECT_GT (after.getRMSLevel (0, 2048, 2048), 0.01f) << learnedFirst;

        if (! learnedFirst)
        {
            // Releasing Learn after the overflowing learning session must leave finite internal
            // signal state and a finite profile.
            setNormalised (processor, paramLearn, 0.0f);
            process (processor, after);
            EXPECT_TRUE (probe (processor).noiseReducer().signalStateIsFinite());
            for (const auto& level : probe (processor).noiseReducer().noiseProfileDb)
                for (size_t k = 0; k < 4; ++k)
                    EXPECT_TRUE (std::isfinite (laneOf (level, k)));
        }
    }
}
