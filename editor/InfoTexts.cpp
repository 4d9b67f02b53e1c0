/*
 * Turns a parameter's table entry and normalised value, or the Learn button's phase, into the
 * texts the information panel shows. Parameter texts map the value onto the parameter's range,
 * format it per parameter and give the widest text the value can take, which the panel uses to
 * size its value box and to turn its bar on. The Learn texts leave that widest text empty, so the
 * Learn button gets no bar.
 */
#include "editor/InfoTexts.h"

#include "processor/ParameterTable.h"

namespace
{
// A null pointer gives an empty string; any other text is read as UTF-8.
juce::String fromNullable (const char* text)
{
    return text != nullptr ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
}

// The number as the standard stream writes it by default: up to six significant digits, no
// trailing zeros.
juce::String plainNumber (float value)
{
    return juce::String (value, 0);
}
} // namespace

InfoTexts makeParameterInfoTexts (int32_t parameterIndex, float normalisedValue)
{
    InfoTexts texts;
    texts.barValue = normalisedValue;
    texts.index = parameterIndex;

    // An index out of range leaves the title empty, which the panel's setInfo takes as a request
    // to hide.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return texts;

    const auto& info = parameterTable[static_cast<size_t> (parameterIndex)];
    const auto minValue = info.minValue;
    const auto maxValue = info.maxValue;
    const auto name = fromNullable (info.name);
    const auto unit = fromNullable (info.unit);

    // Linear mapping onto the range: for 0 to 1 with unit %, a normalised 0.25 gives 0.25, then 25
    // below, shown as "25%" with the widest text "100%".
    auto plain = minValue + (maxValue - minValue) * normalisedValue;
    auto maxText = plainNumber (maxValue);

    if (unit == "%")
    {
        maxText = plainNumber (maxValue * 100.0f);
        plain = plain * 100.0f;
    }

    juce::String valueText;
    juce::String widestValueText;

    switch (parameterIndex)
    {
        case paramTreble:
            valueText = juce::String (plain, 1);
            widestValueText = "6db";
            break;

        case paramLookahead:
            valueText = plain > 0.5f ? "On" : "Off";
            widestValueText = "Off";
            break;

        case paramGain:
            valueText = juce::String (plain, 1);
            widestValueText = plainNumber (minValue * 10.0f);
            break;

        default:
            // Every other parameter shows a whole number and sizes its value box by the range's
            // maximum.
            valueText = juce::String (juce::roundToInt (plain));
            widestValueText = maxText;
            break;
    }

    texts.title = name + ":";
    texts.valueText = valueText + unit;
    texts.widestValueText = widestValueText + unit;
    texts.description = parameterIndex == paramLookahead
                            ? juce::String ("Lookahead allows faster response to peaks, but could be undesirable "
                                            "for realtime critic usage.")
                            : fromNullable (info.description);
    return texts;
}

InfoTexts makeLearnStateInfoTexts (int32_t learnPhase, bool inputActive)
{
    InfoTexts texts;
    texts.index = paramLearn;

    // Missing input wins over every phase, and any phase other than 1 or 2 gets the idle hint.
    // Neither a description nor a widest value text is set, so the panel shows no bar for Learn.
    if (! inputActive)
    {
        texts.title = "Idle:";
        texts.valueText = "No input";
    }
    else if (learnPhase == 1)
    {
        texts.title = "Learning:";
        texts.valueText = "Release to stop";
    }
    else if (learnPhase == 2)
    {
        texts.title = "Processing:";
        texts.valueText = "Hold to clear memory and learn again";
    }
    else
    {
        texts.title = "Idle:";
        texts.valueText = "Hold to create noise profile";
    }

    return texts;
}
