#include <gtest/gtest.h>

#include "processor/HushlonAudioProcessor.h"

namespace
{
// The ten rows written out here rather than read from the table, each with its normalised
// default rounded to seven digits.
struct HostParameterCase
{
    ParameterIndex index;
    const char* id;
    const char* name;
    const char* unit;
    int isDiscrete;
    float min;
    float max;
    float plainDefault;
    float roundedNormalisedDefault;
    const char* description;
};

const HostParameterCase hostParameterCases[] {
    { paramThreshold, "0Threshold", "Threshold", "%", 0, -1.0f, 1.0f, 0.0f, 0.5f,
      "Threshold curve offset. A lower value means more reduction." },
    { paramAttack, "1Attack", "Attack", "ms", 0, 0.1f, 800.0f, 10.0f, 0.01237655f,
      "Reduction attack. The time it will take for the reducer to start working." },
    { paramRelease, "2Release", "Release", "ms", 0, 1.0f, 800.0f, 100.0f, 0.1239049f,
      "Reduction release. The time it will take for the reducer to stop working." },
    { paramSmooth, "3Smooth", "Smooth", "%", 0, 0.0f, 1.0f, 0.0f, 0.0f,
      "Controls the reduction intensity. A high value gives a smoother reduction." },
    { paramTreble, "4Treble", "Treble", "dB", 0, 0.0f, 6.0f, 1.5f, 0.25f, "Boosts high frequencies." },
    { paramHpf, "5HPF", "HPF", "Hz", 0, 0.0f, 200.0f, 50.0f, 0.25f, "Reduces low frequencies." },
    { paramLookahead, "6Lookahead", "Lookahead", "", 1, 0.0f, 1.0f, 1.0f, 1.0f, "Lookahead on/off." },
    { paramMix, "7Mix", "Mix", "%", 0, 0.0f, 1.0f, 1.0f, 1.0f, "Mix dry/wet signal." },
    { paramLearn, "8Learn", "Learn", "", 1, 0.0f, 1.0f, 0.0f, 0.0f, "Learn description" },
    { paramGain, "9Gain", "Gain", "dB", 0, -12.0f, 12.0f, 0.0f, 0.5f, "Output gain level." },
};

// (default - min) / (max - min) in single precision: the conversion every reader uses.
float normalisedDefaultOf (const HostParameterCase& c)
{
    return (c.plainDefault - c.min) / (c.max - c.min);
}
} // namespace

TEST (ParameterTable, RowsHoldTheirNamesRangesAndDefaults)
{
    for (const auto& c : hostParameterCases)
    {
        const auto& row = parameterTable[static_cast<size_t> (c.index)];
        SCOPED_TRACE (c.name);

        EXPECT_EQ (row.id, c.index);
        EXPECT_STREQ (row.name, c.name);
        EXPECT_STREQ (row.unit, c.unit);
        EXPECT_STREQ (row.description, c.description);
        EXPECT_EQ (row.isDiscrete, c.isDiscrete);
        EXPECT_EQ (row.minValue, c.min);
        EXPECT_EQ (row.maxValue, c.max);
        EXPECT_EQ (row.defaultValue, c.plainDefault);
    }
}

TEST (ParameterTable, NormalisedDefaultsAreExactFloats)
{
    for (const auto& c : hostParameterCases)
    {
        const auto exact = normalisedDefaultOf (c);
        EXPECT_EQ (parameterTable[static_cast<size_t> (c.index)].normalisedDefault(), exact) << c.name;

        // The seven-digit values are that float, rounded.
        EXPECT_NEAR (exact, c.roundedNormalisedDefault, 5.0e-7f * c.roundedNormalisedDefault) << c.name;
    }
}

TEST (ParameterTable, PlainValuesAtTheRangeEnds)
{
    const auto& gain = parameterTable[paramGain];
    EXPECT_EQ (gain.plainFromNormalised (0.0f), -12.0f);
    EXPECT_EQ (gain.plainFromNormalised (0.5f), 0.0f);
    EXPECT_EQ (gain.plainFromNormalised (1.0f), 12.0f);

    const auto& attack = parameterTable[paramAttack];
    EXPECT_EQ (attack.plainFromNormalised (0.0f), 0.1f);
    EXPECT_EQ (attack.plainFromNormalised (1.0f), 800.0f);
}

TEST (ParameterTable, DiscreteRowsCarryTheirValueTexts)
{
    const auto& lookahead = parameterTable[paramLookahead];
    ASSERT_NE (lookahead.valueTexts, nullptr);
    EXPECT_STREQ (lookahead.valueTexts[0], "OFF");
    EXPECT_STREQ (lookahead.valueTexts[1], "ON");

    const auto& learn = parameterTable[paramLearn];
    ASSERT_NE (learn.valueTexts, nullptr);
    EXPECT_STREQ (learn.valueTexts[2], "Processing. Hold to clear memory and learn again.");

    for (const auto& info : parameterTable)
        EXPECT_EQ (info.valueTexts != nullptr, info.isDiscrete == 1) << info.name;
}

TEST (HostParameters, IdsRangesAndDefaultsFollowTheTable)
{
    HushlonAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), numParameters);

    for (const auto& c : hostParameterCases)
    {
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[c.index]);
        ASSERT_NE (parameter, nullptr) << c.id;

        EXPECT_EQ (parameter->getParameterIndex(), c.index);
        EXPECT_EQ (parameter->getParameterID(), c.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), c.name);
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << c.id;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->range.start, c.min);
        EXPECT_EQ (parameter->range.end, c.max);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        const juce::AudioProcessorParameter& base = *parameter;
        EXPECT_EQ (base.getValue(), normalisedDefaultOf (c)) << c.id;
        EXPECT_EQ (base.getDefaultValue(), normalisedDefaultOf (c)) << c.id;
    }
}

TEST (HostParameters, SwitchesAcceptAnyValueBetweenZeroAndOne)
{
    HushlonAudioProcessor processor;
    for (auto index : { paramLookahead, paramLearn })
    {
        auto* parameter = processor.getParameters()[index];
        parameter->setValueNotifyingHost (0.3f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.3f);
        parameter->setValueNotifyingHost (0.7f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.7f);
    }
}
