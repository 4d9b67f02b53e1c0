// What a host sees when it reloads a project: the saved state comes back whatever the host left
// in the parameters, and the latency it learns while preparing is the one the audio keeps.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/processor/ParameterRows.h"
#include "tests/processor/ProcessorTestSupport.h"

using namespace processor_test;
using parameter_test::normalisedDefault;

namespace
{
// Where a parameter's normalised value sits in the stored state.
size_t offsetOf (ParameterIndex index)
{
    return index == paramGain ? 162 : 125 + 4 * static_cast<size_t> (index);
}

void restore (HushlonAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// Counts the latency changes a host would hear of.
struct LatencyListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++changes;
    }

    int changes = 0;
};
} // namespace

//==============================================================================
TEST (HostRestore, AParameterLeftAtNaNIsSavedAsItsDefaultAndTheProfileSurvives)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (int p = 0; p < numParameters; ++p)
    {
        const auto index = static_cast<ParameterIndex> (p);
        SCOPED_TRACE (parameterTable[static_cast<size_t> (p)].name);

        HushlonAudioProcessor source;
        learnFrom (source, noiseBuffer (2, 1024, 1));
        ASSERT_EQ (source.learnState.load(), learnProcessing);

        // Every other parameter away from its default, so that a value written in the wrong
        // place shows.
        for (int other = 0; other < numParameters; ++other)
            if (other != p && other != paramLearn)
                setNormalised (source, static_cast<ParameterIndex> (other), 0.1f + 0.07f * static_cast<float> (other));

        // What a host's automation can do through the plug-in wrapper.
        source.getParameters()[index]->setValue (nan);

        const auto saved = stateOf (source);
        ASSERT_EQ (saved.getSize(), 166u);
        EXPECT_EQ (floatAt (saved.getData(), offsetOf (index)), normalisedDefault (index));

        HushlonAudioProcessor target;
        restore (target, saved);
        EXPECT_EQ (target.learnState.load(), learnApplyProfile);

        for (int other = 0; other < numParameters; ++other)
        {
            const auto expected = other == p ? normalisedDefault (index) : source.getParameters()[other]->getValue();
            EXPECT_EQ (target.getParameters()[other]->getValue(), expected) << "parameter " << other;
        }

        for (size_t j = 0; j < 4; ++j)
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ (laneOf (probe (target).noiseReducer().noiseProfileDb[j], k),
                           laneOf (probe (source).noiseReducer().noiseProfileDb[j], k));

        auto block = noiseBuffer (2, 256, 2);
        process (target, block);
        EXPECT_EQ (target.learnState.load(), learnProcessing);
        EXPECT_TRUE (allFinite (block));
    }
}

//==============================================================================
TEST (HostRestore, PrepareReportsTheLatencyOfTheRestoredLookaheadSwitch)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto lookahead : { false, true })
            for (const auto learned : { false, true })
            {
                SCOPED_TRACE (juce::String (rate) + (lookahead ? " on" : " off") + (learned ? " learned" : ""));

                HushlonAudioProcessor source;
                setNormalised (source, paramLookahead, lookahead ? 1.0f : 0.0f);
                if (learned)
                    learnFrom (source, noiseBuffer (2, 512, 1));
                const auto saved = stateOf (source);

                // A new instance, as a host builds it for a project: state first, then preparation.
                HushlonAudioProcessor target;
                restore (target, saved);
                LatencyListener listener;
                target.addListener (&listener);
                target.setRateAndBufferSizeDetails (rate, 512);
                target.prepareToPlay (rate, 512);

                const auto expected = lookahead ? static_cast<int> (std::ceil (0.02 * rate)) : 0;
                EXPECT_EQ (target.getLatencySamples(), expected);
                const auto changesWhilePreparing = listener.changes;
                EXPECT_LE (changesWhilePreparing, 1);

                // The audio is delayed by exactly that latency, and no block changes it.
                juce::AudioBuffer<float> impulse (2, 4096);
                impulse.clear();
                impulse.setSample (0, 0, 1.0f);
                impulse.setSample (1, 0, 1.0f);
                process (target, impulse);
                EXPECT_EQ (target.getLatencySamples(), expected);

                auto more = noiseBuffer (2, 512, 2);
                process (target, more);
                EXPECT_EQ (target.getLatencySamples(), expected);
                EXPECT_EQ (listener.changes, changesWhilePreparing);
                target.removeListener (&listener);

                if (! learned)
                {
                    for (int i = 0; i < 4096; ++i)
                        ASSERT_EQ (impulse.getSample (0, i), i == expected ? 1.0f : 0.0f) << i;
                }
            }
}

TEST (HostRestore, PrepareFollowsTheSwitchAtAnUnchangedRate)
{
    // Lookahead turned off while no block ran (a restore, or the host's own parameter view),
    // then the same rate prepared again: the latency follows the switch there and then.
    HushlonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.getLatencySamples(), 960);

    setNormalised (processor, paramLookahead, 0.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (probe (processor).noiseReducer().lookaheadLines[0].getDelay(), 0);
    EXPECT_EQ (probe (processor).noiseReducer().lookaheadLines[1].getDelay(), 0);

    setNormalised (processor, paramLookahead, 1.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.getLatencySamples(), 960);
    EXPECT_EQ (probe (processor).noiseReducer().lookaheadLines[1].getDelay(), 960);
}
