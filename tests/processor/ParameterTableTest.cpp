/*
 * Checks the processor's parameter table, and the host parameters built from it, against rows
 * written out by hand in ParameterRows.h: ids, names, units, descriptions, ranges, defaults and
 * value texts. It also checks normalised-to-plain conversion at the range ends, and that every
 * host parameter is a linear, continuous AudioParameterFloat whose value starts at its normalised
 * default.
 */
#include <gtest/gtest.h>

#include "processor/HushlonAudioProcessor.h"
#include "tests/processor/ParameterRows.h"

using parameter_test::normalisedDefault;

TEST (ParameterTable, RowsHoldTheirNamesRangesAndDefaults)
{
    for (const auto& c : parameter_test::rows)
    {
        // The table is indexed by ParameterIndex, and each row's id must equal its own position.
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
    for (const auto& c : parameter_test::rows)
    {
        const auto exact = normalisedDefault (c);
        // The default must be exactly the float (default - min) / (max - min); for attack, (10 -
        // 0.1) / 799.9 is about 0.01237655.
        EXPECT_EQ (parameterTable[static_cast<size_t> (c.index)].normalisedDefault(), exact) << c.name;

        // The seven-digit values are that float, rounded.
        EXPECT_NEAR (exact, c.roundedNormalisedDefault, 5.0e-7f * c.roundedNormalisedDefault) << c.name;
    }
}

TEST (ParameterTable, PlainValuesAtTheRangeEnds)
{
    const auto& gain = parameterTable[paramGain];
    EXPECT_EQ (gain.plainFromNormalised (0.0f), -12.0f);
    // Plain values are n (max - min) + min, so for the -12 to 12 dB gain, 0.5 gives 0.5 x 24 - 12
    // = 0.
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
    // Learn has a third value text even though its range is 0 to 1.
    EXPECT_STREQ (learn.valueTexts[2], "Processing. Hold to clear memory and learn again.");

    // Value texts are present exactly for the rows marked discrete.
    for (const auto& info : parameterTable)
        EXPECT_EQ (info.valueTexts != nullptr, info.isDiscrete == 1) << info.name;
}

TEST (HostParameters, IdsRangesAndDefaultsFollowTheTable)
{
    HushlonAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), numParameters);

    for (const auto& c : parameter_test::rows)
    {
        // Every parameter is created as an AudioParameterFloat, including the Lookahead and Learn
        // switches; a failed cast gives nullptr and stops this row.
        auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (parameters[c.index]);
        ASSERT_NE (parameter, nullptr) << c.id;

        EXPECT_EQ (parameter->getParameterIndex(), c.index);
        EXPECT_EQ (parameter->getParameterID(), c.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), c.name);
        // The unit in the table is not passed on as the host label.
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << c.id;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->range.start, c.min);
        EXPECT_EQ (parameter->range.end, c.max);
        // An interval of 0 and a skew of 1 make the range continuous and linear.
        EXPECT_EQ (parameter->range.interval, 0.0f);
        EXPECT_EQ (parameter->range.skew, 1.0f);
        // Through the base class, getValue and getDefaultValue give normalised values.
        const juce::AudioProcessorParameter& base = *parameter;
        EXPECT_EQ (base.getValue(), normalisedDefault (c)) << c.id;
        EXPECT_EQ (base.getDefaultValue(), normalisedDefault (c)) << c.id;
    }
}

TEST (HostParameters, SwitchesAcceptAnyValueBetweenZeroAndOne)
{
    HushlonAudioProcessor processor;
    for (auto index : { paramLookahead, paramLearn })
    {
        auto* parameter = processor.getParameters()[index];
        // Because the switches are floats, 0.3 and 0.7 are kept as they are rather than snapped to
        // 0 or 1.
        parameter->setValueNotifyingHost (0.3f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.3f);
        parameter->setValueNotifyingHost (0.7f);
        EXPECT_FLOAT_EQ (parameter->getValue(), 0.7f);
    }
}
