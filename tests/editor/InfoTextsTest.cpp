/*
 * These tests check the info texts the editor shows for each parameter and for the learn control.
 * makeParameterInfoTexts is driven by an index and a normalised value, so the tests fetch defaults
 * from parameterTable and compare every returned field against literal strings.
 * makeLearnStateInfoTexts is driven by a learn phase and whether input is present. All
 * expectations are exact string matches, so any change in wording, units or rounding shows up
 * here.
 */
#include "editor/InfoTexts.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

TEST (InfoTexts, EveryParameterAtItsDefault)
{
    struct Row
    {
        int32_t index;
        const char* title;
        const char* valueText;
        const char* widestValueText;
        const char* description;
    };

    // The rows skip index 8; the learn-state test below expects that index on every learn text.
    const Row rows[] {
        { 0, "Threshold:", "0%", "100%", "Threshold curve offset. A lower value means more reduction." },
        { 1, "Attack:", "10ms", "800ms", "Reduction attack. The time it will take for the reducer to start working." },
        { 2, "Release:", "100ms", "800ms", "Reduction release. The time it will take for the reducer to stop working." },
        { 3, "Smooth:", "0%", "100%", "Controls the reduction intensity. A high value gives a smoother reduction." },
        { 4, "Treble:", "1.5dB", "6dbdB", "Boosts high frequencies." },
        { 5, "HPF:", "50Hz", "200Hz", "Reduces low frequencies." },
        { 6, "Lookahead:", "On", "Off",
          "Lookahead allows faster response to peaks, but could be undesirable for realtime critic usage." },
        { 7, "Mix:", "100%", "100%", "Mix dry/wet signal." },
        { 9, "Gain:", "0.0dB", "-120dB", "Output gain level." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.title);
        // parameterTable is indexed by size_t, hence the cast; the normalised default is also the
        // value the bar is expected to carry.
        const auto value = parameterTable[static_cast<size_t> (row.index)].normalisedDefault();
        const auto texts = makeParameterInfoTexts (row.index, value);

        EXPECT_EQ (texts.title, row.title);
        EXPECT_EQ (texts.valueText, row.valueText);
        EXPECT_EQ (texts.widestValueText, row.widestValueText);
        // Exact float equality holds because barValue is expected to be the normalised input
        // passed through unchanged.
        EXPECT_EQ (texts.barValue, value);
        EXPECT_EQ (texts.index, row.index);
        EXPECT_EQ (texts.description, row.description);
    }
}

TEST (InfoTexts, ValueTextsAcrossTheRanges)
{
    struct Row
    {
        int32_t index;
        float value;
        const char* valueText;
    };

    // clang-format off
    const Row rows[] {
        { paramThreshold, 0.25f, "-50%" }, { paramThreshold, 0.0f, "-100%" },
        { paramSmooth, 0.125f, "12%" },    { paramSmooth, 0.375f, "38%" }, // halves go to even
        { paramAttack, 1.0f, "800ms" },    { paramRelease, 0.0f, "1ms" },
        { paramLookahead, 0.5f, "Off" },   { paramLookahead, std::nextafter (0.5f, 1.0f), "On" },
        { paramLookahead, 0.0f, "Off" },
        { paramGain, 0.0f, "-12.0dB" },    { paramGain, 1.0f, "12.0dB" },
        { paramTreble, 0.0f, "0.0dB" },    { paramTreble, 1.0f, "6.0dB" },
        { paramHpf, 1.0f, "200Hz" },       { paramMix, 0.5f, "50%" },
    };
    // clang-format on

    for (const auto& row : rows)
    {
        // Rows carry no title, so the trace labels a failure by index and value.
        SCOPED_TRACE (juce::String (row.index) + " at " + juce::String (row.value));
        EXPECT_EQ (makeParameterInfoTexts (row.index, row.value).valueText, row.valueText);
    }
}

TEST (InfoTexts, LearnTextsByPhaseAndInput)
{
    struct Row
    {
        int32_t phase;
        bool inputActive;
        const char* title;
        const char* valueText;
    };

    // When inputActive is false, every phase reads Idle and No input, whatever the phase.
    const Row rows[] {
        { 0, true, "Idle:", "Hold to create noise profile" },
        { 1, true, "Learning:", "Release to stop" },
        { 2, true, "Processing:", "Hold to clear memory and learn again" },
        { 0, false, "Idle:", "No input" },
        { 1, false, "Idle:", "No input" },
        { 2, false, "Idle:", "No input" },
    };

    for (const auto& row : rows)
    {
        const auto texts = makeLearnStateInfoTexts (row.phase, row.inputActive);
        EXPECT_EQ (texts.title, row.title);
        EXPECT_EQ (texts.valueText, row.valueText);
        EXPECT_TRUE (texts.description.isEmpty());
        EXPECT_TRUE (texts.widestValueText.isEmpty());
        EXPECT_EQ (texts.barValue, 0.0f);
        EXPECT_EQ (texts.index, 8);
    }
}
