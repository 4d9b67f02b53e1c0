#include <gtest/gtest.h>

#include "processor/HushlonAudioProcessor.h"

namespace
{
struct HostParameterCase
{
    ParameterIndex index;
    const char* id;
    float min;
    float max;
    float normalisedDefault;
};

const HostParameterCase hostParameterCases[] {
    { paramThreshold, "0Threshold", -1.0f, 1.0f, 0.5f },
    { paramAttack, "1Attack", 0.1f, 800.0f, 0.01237655f },
    { paramRelease, "2Release", 1.0f, 800.0f, 0.1239049f },
    { paramSmooth, "3Smooth", 0.0f, 1.0f, 0.0f },
    { paramTreble, "4Treble", 0.0f, 6.0f, 0.25f },
    { paramHpf, "5HPF", 0.0f, 200.0f, 0.25f },
    { paramLookahead, "6Lookahead", 0.0f, 1.0f, 1.0f },
    { paramMix, "7Mix", 0.0f, 1.0f, 1.0f },
    { paramLearn, "8Learn", 0.0f, 1.0f, 0.0f },
    { paramGain, "9Gain", -12.0f, 12.0f, 0.5f },
};
} // namespace

TEST (ParameterTable, NormalisedDefaultsAreExactFloats)
{
    for (const auto& c : hostParameterCases)
        EXPECT_FLOAT_EQ (parameterTable[static_cast<size_t> (c.index)].normalisedDefault(), c.normalisedDefault)
            << parameterTable[static_cast<size_t> (c.index)].name;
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
        EXPECT_EQ (parameter->getName (100), parameterTable[static_cast<size_t> (c.index)].name);
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << c.id;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->range.start, c.min);
        EXPECT_EQ (parameter->range.end, c.max);
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        const juce::AudioProcessorParameter& base = *parameter;
        EXPECT_EQ (base.getValue(), parameterTable[static_cast<size_t> (c.index)].normalisedDefault()) << c.id;
        EXPECT_FLOAT_EQ (base.getDefaultValue(), c.normalisedDefault) << c.id;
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
