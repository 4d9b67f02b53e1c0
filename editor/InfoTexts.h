#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// What the information panel shows for one control: the four texts, where the value bar stands
// and which parameter they describe.
struct InfoTexts
{
    juce::String title;
    juce::String valueText;
    juce::String description;
    juce::String widestValueText; // empty: no value bar
    float barValue = 0.0f;
    int32_t index = -1;
};

// The panel's texts for a parameter other than Learn (index 0 to 9, not 8) at a normalised value.
InfoTexts makeParameterInfoTexts (int32_t parameterIndex, float normalisedValue);

// The panel's texts for the Learn button in a phase (0 idle, 1 learning, 2 processing); without
// incoming audio it says so instead, whatever the phase.
InfoTexts makeLearnStateInfoTexts (int32_t learnPhase, bool inputActive);
