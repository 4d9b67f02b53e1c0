// What plug-in validators ask of a processor: state that survives a round trip, every rate and
// block size, both layouts, parameters changed from another thread while audio runs, no
// allocation on the render thread and finite output for any finite input.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

#include "tests/processor/AllocationCounter.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
// Copies the block's bytes into a vector, so that two saved states compare byte by byte with
// EXPECT_EQ and a mismatch prints its contents.
std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

// Reads every parameter's normalised value in the order getParameters lists them, so that two
// snapshots compare as whole vectors.
std::vector<float> parameterValues (HushlonAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// The learn states a host can find the processor in, reached as a user would reach them.
enum class Situation
{
    // Nothing learned: the processor is left as constructed or prepared.
    noProfile,
    // Learn is pressed and one block has run, so learning is still under way.
    learning,
    // A profile has been learned with Lookahead at whatever it already was.
    processing,
    // Lookahead is switched off before learning, so processing runs with a profile and no
    // lookahead delay.
    processingWithoutLookahead
};

// Noise with the same samples in every channel.
juce::AudioBuffer<float> alikeNoise (int channels, int samples, unsigned seed, float amplitude = 0.5f)
{
    // One channel of noise is made and copied into each channel, so every channel carries exactly
    // the same samples and a processor that treats channels alike must give equal outputs.
    const auto one = noiseBuffer (1, samples, seed, amplitude);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        buffer.copyFrom (c, 0, one, 0, 0, samples);
    return buffer;
}

// Drives the processor into a Situation through parameters and audio only, as a host would; the
// channel count must match the layout the processor runs with.
void enter (HushlonAudioProcessor& processor, Situation situation, int channels, bool channelsAlike = false)
{
    // Seed 99 and amplitude 0.05 give every call the same quiet noise; channelsAlike is used where
    // mono and stereo outputs are compared, so that the learned profiles match too.
    auto noise = channelsAlike ? alikeNoise (channels, 512, 99, 0.05f) : noiseBuffer (channels, 512, 99, 0.05f);

    switch (situation)
    {
        case Situation::noProfile:
            break;
        case Situation::learning:
            setNormalised (processor, paramLearn, 1.0f);
            process (processor, noise);
            break;
        case Situation::processingWithoutLookahead:
            // Lookahead is set before learning, so the profile is learned and applied with no
            // delay line in the path.
            setNormalised (processor, paramLookahead, 0.0f);
            learnFrom (processor, noise);
            break;
        case Situation::processing:
            learnFrom (processor, noise);
            break;
    }
}

// Every loop over situations runs through all four states, in this order.
constexpr Situation allSituations[] { Situation::noProfile, Situation::learning, Situation::processing,
                                      Situation::processingWithoutLookahead };

// Builds a named test signal; a kind that matches no branch, such as "silence", stays at zero
// because the buffer was cleared and x starts at 0.
juce::AudioBuffer<float> signal (const char* kind, int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    const juce::String name (kind);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
        {
            float x = 0.0f;
            if (name == "noise")
                x = static_cast<float> ((i * 7919 + c * 104729) % 2001 - 1000) / 1000.0f;
            else if (name == "square")
                x = (i / 50) % 2 == 0 ? 1.0f : -1.0f;
            else if (name == "dc")
                x = 1.0f;
            else if (name == "impulses")
                x = i % 1000 == 0 ? 1.0f : 0.0f;
            buffer.setSample (c, i, x);
        }

    return buffer;
}
} // namespace

TEST (HostContract, StateSurvivesRandomParameterChanges)
{
    // A fresh processor that has learned a profile, so every saved state below carries one.
    HushlonAudioProcessor processor;
    learnFrom (processor, noiseBuffer (2, 1024, 1));
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int round = 0; round < 20; ++round)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto values = parameterValues (processor);

        // Learn is left alone, because pressing it would start learning and change the profile
        // that the saved state is expected to bring back.
        for (int i = 0; i < numParameters; ++i)
            if (i != paramLearn)
                setNormalised (processor, static_cast<ParameterIndex> (i), unit (rng));

        // The restore must undo all the random moves made since the save.
        processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        // Parameter values come back exactly, not merely close.
        EXPECT_EQ (parameterValues (processor), values) << round;
        // Saving right after the restore gives the same bytes as before, so nothing is lost or
        // rewritten in a round trip.
        EXPECT_EQ (bytesOf (stateOf (processor)), bytesOf (saved)) << round;
        // The restored state keeps a profile: learnState is at least the apply-profile state,
        // never back at no profile or learning.
        EXPECT_GE (processor.learnState.load(), learnApplyProfile);

        // Move on to a new state to save in the next round.
        for (int i = 0; i < numParameters; ++i)
            if (i != paramLearn)
                setNormalised (processor, static_cast<ParameterIndex> (i), unit (rng));
        // A block with a seed that changes every round is run, so the next save is taken after
        // real processing with the new values.
        auto block = noiseBuffer (2, 256, static_cast<unsigned> (round));
        process (processor, block);
    }
}

TEST (HostContract, StateMovesBetweenInstances)
{
    HushlonAudioProcessor source;
    setPlain (source, paramRelease, 321.0f);
    learnFrom (source, noiseBuffer (2, 1024, 1));
    // The saved state holds the non-default Release of 321 and the learned profile.
    const auto saved = stateOf (source);

    HushlonAudioProcessor target;
    target.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (bytesOf (stateOf (target)), bytesOf (saved));
    EXPECT_EQ (parameterValues (target), parameterValues (source));
    // A fresh instance that receives a state with a profile waits in the apply-profile state until
    // a block runs.
    EXPECT_EQ (target.learnState.load(), learnApplyProfile);

    auto block = noiseBuffer (2, 64, 2);
    process (target, block);
    // After one block the target's band thresholds match the source's lane by lane, so the
    // restored profile gives the same thresholds as the one that was learned.
    for (size_t j = 0; j < 4; ++j)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ (laneOf (probe (target).noiseReducer().bandGroups[j].threshold, k),
                       laneOf (probe (source).noiseReducer().bandGroups[j].threshold, k));
}

TEST (HostContract, EveryCommonRateReportsItsLookaheadAndProcesses)
{
    // Each standard rate from 44.1 kHz to 192 kHz, each on a new processor.
    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        HushlonAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);

        // The latency is 20 ms of lookahead rounded up to whole samples; at 48000 Hz, 0.02 * 48000
        // = 960.
        const auto expected = static_cast<int> (std::ceil (0.02 * rate));
        EXPECT_EQ (processor.getLatencySamples(), expected) << rate;

        for (const auto situation : allSituations)
        {
            // The situations run one after another on the same processor, so each one starts from
            // the state the previous one left behind.
            enter (processor, situation, 2);
            auto block = noiseBuffer (2, 512, 3);
            process (processor, block);
            EXPECT_TRUE (allFinite (block)) << rate;
        }

        // The analysis window of the first band group has the same length as the reported latency.
        EXPECT_EQ (probe (processor).noiseReducer().bandGroups[0].getWindowSamples(), expected) << rate;
    }
}

TEST (HostContract, BlocksFromOneSampleToLargerThanPrepared)
{
    for (const auto situation : allSituations)
    {
        // The same audio cut into blocks of any size gives the same output while nothing
        // changes at block boundaries (here: no profile, or settled processing).
        juce::AudioBuffer<float> reference;
        // The block sizes go from a single sample up to 4096, eight times the prepared 512.
        for (const auto blockSize : { 1, 7, 512, 4096 })
        {
            // Each block size gets its own freshly prepared processor, so that only the way the
            // audio is cut differs.
            HushlonAudioProcessor copy;
            copy.setRateAndBufferSizeDetails (48000.0, 512);
            copy.prepareToPlay (48000.0, 512);
            enter (copy, situation, 2);

            // The same seed gives identical input for every block size.
            auto audio = noiseBuffer (2, 8192, 4);
            for (int start = 0; start < audio.getNumSamples(); start += blockSize)
            {
                const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
                // This buffer refers to audio's own channels from start onward without copying, so
                // process writes its output straight back into audio.
                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, length);
                process (copy, block);
            }

            EXPECT_TRUE (allFinite (audio)) << blockSize;
            // The first block size, 1, becomes the reference that every larger size is compared
            // with.
            if (reference.getNumSamples() == 0)
            {
                reference = audio;
            }
            else
            {
                // Compared with exact equality, sample by sample: cutting the audio differently
                // must not change even the rounding.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < audio.getNumSamples(); ++i)
                        ASSERT_EQ (audio.getSample (c, i), reference.getSample (c, i)) << blockSize << " " << i;
            }
        }
    }
}

TEST (HostContract, MonoGivesTheLeftChannelOfStereoWithBothChannelsAlike)
{
    for (const auto situation : allSituations)
    {
        HushlonAudioProcessor mono, stereo;

        for (auto* processor : { &mono, &stereo })
        {
            // Mono and stereo processors are set up the same way, differing only in the channel
            // set.
            const auto set = processor == &mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (set);
            layout.outputBuses.add (set);
            // Both layouts must be accepted before preparing, or the channel count below would not
            // match.
            ASSERT_TRUE (processor->setBusesLayout (layout));
            processor->prepareToPlay (44100.0, 256);
            EXPECT_EQ (processor->getTotalNumInputChannels(), set.size());

            // Passing true learns from identical channels, so the stereo profile equals the mono
            // one.
            enter (*processor, situation, set.size(), true);
        }

        // Settings moved between the blocks, so that the ramps run too.
        for (int block = 0; block < 4; ++block)
        {
            for (auto* processor : { &mono, &stereo })
            {
                // The values change every block, so parameter ramps are running inside each
                // processed block.
                setNormalised (*processor, paramSmooth, 0.2f * static_cast<float> (block));
                setNormalised (*processor, paramTreble, 1.0f - 0.25f * static_cast<float> (block));
                setNormalised (*processor, paramHpf, 0.1f + 0.2f * static_cast<float> (block));
            }

            // Mono and stereo receive the same samples for each block, since both use the block
            // number as the seed.
            auto monoBlock = alikeNoise (1, 1024, static_cast<unsigned> (block));
            auto stereoBlock = alikeNoise (2, 1024, static_cast<unsigned> (block));
            process (mono, monoBlock);
            process (stereo, stereoBlock);

            for (int i = 0; i < 1024; ++i)
            {
                // The left channel of stereo must equal mono exactly, including the ramps.
                ASSERT_EQ (monoBlock.getSample (0, i), stereoBlock.getSample (0, i)) << "block " << block << " sample " << i;
                // With identical input, the stereo channels must stay identical.
                ASSERT_EQ (stereoBlock.getSample (1, i), stereoBlock.getSample (0, i)) << "block " << block << " sample " << i;
            }

            // The output is not silenced outright in any situation.
            EXPECT_GT (monoBlock.getMagnitude (0, 0, 1024), 0.0f);
        }
    }
}

TEST (HostContract, ParametersChangedFromAnotherThreadWhileAudioRuns)
{
    HushlonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    std::atomic<bool> stop { false };
    std::atomic<int> changes { 0 };

    // The automation thread writes random values to random parameters, Learn included, with no
    // pause, for as long as audio runs.
    std::thread automation (
        [&]
        {
            std::mt19937 rng (9);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            std::uniform_int_distribution<int> which (0, numParameters - 1);

            while (! stop.load())
            {
                // setValueNotifyingHost is the path a host's automation takes; here it races with
                // process on the main thread.
                processor.getParameters()[which (rng)]->setValueNotifyingHost (unit (rng));
                ++changes;
            }
        });

    // Whatever the automation does between and during blocks: the output stays finite and within
    // what the largest Treble and Gain can make of the input, and the reported latency is the
    // delay the audio has.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (300);
    auto allOutputSound = true, latencyFollowsTheDelay = true;
    int blocks = 0;

    while (std::chrono::steady_clock::now() < end)
    {
        auto block = noiseBuffer (2, 256, static_cast<unsigned> (blocks++));
        process (processor, block);
        // The bound of 16 is what the largest Treble and Gain are allowed to make of noise; a
        // single bad block turns the flag false for good.
        allOutputSound = allOutputSound && allFinite (block) && block.getMagnitude (0, 256) < 16.0f;
        // After every block the reported latency must equal the delay of the first lookahead line,
        // even while Lookahead is being switched in the middle of the race.
        latencyFollowsTheDelay = latencyFollowsTheDelay
                                 && processor.getLatencySamples()
                                        == probe (processor).noiseReducer().lookaheadLines[0].getDelay();
    }

    // Stopping the automation thread and joining it before any checks means nothing writes
    // parameters during the settling below.
    stop = true;
    automation.join();

    EXPECT_TRUE (allOutputSound);
    EXPECT_TRUE (latencyFollowsTheDelay);
    EXPECT_GT (changes.load(), 0);
    EXPECT_GT (blocks, 0);

    // Once the automation stops, the processor settles on the last values, as it would have
    // without the race. (Learn is pressed and released until a profile is in use.)
    for (int attempt = 0; attempt < 3 && processor.learnState.load() != learnProcessing; ++attempt)
        for (const auto learn : { 1.0f, 0.0f })
        {
            // Pressing and then releasing Learn, with one block for each, finishes a learn; it is
            // tried up to three times until the state reaches processing.
            setNormalised (processor, paramLearn, learn);
            auto block = noiseBuffer (2, 256, static_cast<unsigned> (blocks++));
            process (processor, block);
        }
    ASSERT_EQ (processor.learnState.load(), learnProcessing);

    // Ten values, one for each parameter in index order, applied only after the race has ended.
    const float finalValues[] { 0.3f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 1.0f, 0.8f, 0.0f, 0.45f };
    for (int i = 0; i < numParameters; ++i)
        setNormalised (processor, static_cast<ParameterIndex> (i), finalValues[i]);
    for (int i = 0; i < 2; ++i)
    {
        auto block = noiseBuffer (2, 256, static_cast<unsigned> (blocks++));
        process (processor, block);
    }

    const auto& dsp = probe (processor).noiseReducer();
    // Maps a normalised final value onto the parameter's plain range; for example 0.5 on a range
    // from 0 to 100 gives 0.5 * 100 + 0 = 50.
    const auto plain = [&finalValues] (ParameterIndex i)
    {
        const auto& row = parameterTable[static_cast<size_t> (i)];
        return finalValues[i] * (row.maxValue - row.minValue) + row.minValue;
    };

    // After two blocks every ramp must have reached its target and stopped, whatever the race left
    // half-way.
    for (const auto i : { paramThreshold, paramAttack, paramRelease, paramSmooth, paramTreble, paramHpf, paramMix, paramGain })
    {
        EXPECT_EQ (probe (processor).parameterRamp (i).target, plain (i)) << i;
        EXPECT_FALSE (probe (processor).parameterRamp (i).isRunning()) << i;
    }

    // The noise reducer holds the plain final values, so nothing from the race is left behind in
    // the processing.
    EXPECT_EQ (dsp.lastThreshold, plain (paramThreshold));
    EXPECT_EQ (dsp.lastAttack, plain (paramAttack));
    EXPECT_EQ (dsp.lastRelease, plain (paramRelease));
    EXPECT_EQ (dsp.lastSmooth, plain (paramSmooth));
    EXPECT_EQ (dsp.lastHpf, plain (paramHpf));
    EXPECT_TRUE (dsp.lookaheadOn);
    // 960 samples is 20 ms at 48000 Hz, with Lookahead on after the final values.
    EXPECT_EQ (processor.getLatencySamples(), 960);
    EXPECT_EQ (dsp.lookaheadLines[1].getDelay(), 960);
}

TEST (HostContract, ProcessingAllocatesNothing)
{
    // Allocation counting is not available in every build, so the test is skipped rather than
    // failed.
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";

    // The counter itself sees an allocation.
    allocation_counter::start();
    ::operator delete (::operator new (16));
    // Shows that the counter sees a single new/delete pair; without this, a count of zero below
    // would prove nothing.
    ASSERT_EQ (allocation_counter::stop(), 1);

    HushlonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    // A stereo and a mono buffer are both allocated here, before any counting starts.
    juce::AudioBuffer<float> block (2, 512), mono (1, 512);
    juce::MidiBuffer midi;
    // Refills both buffers with a fixed pattern in [-0.5, 0.495]: (x % 200 - 100) / 200 runs from
    // -100 / 200 to 99 / 200.
    const auto fill = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, static_cast<float> ((i * 31 + c * 17) % 200 - 100) / 200.0f);
        mono.copyFrom (0, 0, block, 0, 0, 512);
    };

    // Each run counts one stereo block and then one mono block on the same processor, so a change
    // of channel count between calls must not allocate either.
    const auto run = [&] (const char* what)
    {
        fill();
        allocation_counter::start();
        processor.processBlock (block, midi);
        processor.processBlock (mono, midi);
        EXPECT_EQ (allocation_counter::stop(), 0) << what;
    };

    // The runs follow the learn cycle: no profile, pressed, released, every setting moved, and a
    // new rate.
    run ("no profile");
    setNormalised (processor, paramLearn, 1.0f);
    run ("press and learning");
    setNormalised (processor, paramLearn, 0.0f);
    run ("release");
    for (int i = 0; i < numParameters; ++i)
        if (i != paramLearn)
            setNormalised (processor, static_cast<ParameterIndex> (i), 0.3f);
    run ("ramps and the lookahead switch");
    // The rate changes with no new prepareToPlay, so whatever the processor does for the new rate
    // happens inside the counted processBlock calls.
    processor.setRateAndBufferSizeDetails (96000.0, 512);
    run ("rate change");

    // A single NaN in the first channel tests the handling of non-finite input, bypass included,
    // without allocation.
    block.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    allocation_counter::start();
    processor.processBlock (block, midi);
    processor.processBlockBypassed (block, midi);
    EXPECT_EQ (allocation_counter::stop(), 0) << "non-finite input and bypass";

    const auto state = stateOf (processor);
    allocation_counter::start();
    // The restore itself is not checked; the counter is stopped only so that the run that follows
    // starts clean.
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    allocation_counter::stop();
    run ("restored profile");
}

// Every situation with every signal kind, both extremes of Gain and Smooth, and Treble at its
// maximum.
TEST (HostContract, FiniteInputGivesFiniteOutputInEveryState)
{
    for (const auto situation : allSituations)
        for (const auto* kind : { "noise", "square", "dc", "impulses", "silence" })
            for (const auto gain : { 0.0f, 1.0f })
            {
                HushlonAudioProcessor processor;
                setNormalised (processor, paramGain, gain);
                setNormalised (processor, paramTreble, 1.0f);
                setNormalised (processor, paramSmooth, gain);
                enter (processor, situation, 2);

                // 16384 samples of the chosen signal in a single call to process.
                auto audio = signal (kind, 2, 16384);
                process (processor, audio);
                EXPECT_TRUE (allFinite (audio)) << kind;
            }
}
