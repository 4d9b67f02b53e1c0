#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Where a background element's label goes relative to the element. Stored values outside this
// list are tolerated: their box sits at the text offset itself, text centred.
enum class TextPlacement : int32_t
{
    above = 0,
    right = 1,
    below = 2,
    left = 3,
    aboveLeft = 4,
    aboveRight = 5,
    belowLeft = 6,
    belowRight = 7,
    centre = 8
};

// Label settings of a background element. Lengths are in background-layer pixels (half a window
// pixel each).
struct OWTextStyle
{
    TextPlacement placement = TextPlacement::below;
    uint32_t textColour = 0xff020202;
    uint32_t colour2 = 0xff020202;                 // carried with the style; no drawing reads it
    uint32_t colour3 = 0xff020202;                 // carried with the style; no drawing reads it
    uint32_t extraWord1 = 0;                       // carried with the style; no drawing reads it
    uint32_t extraWord2 = 0;                       // carried with the style; no drawing reads it
    juce::Point<float> extraOffset { 0.0f, 3.0f }; // carried with the style; no drawing reads it
    juce::Point<float> textOffset { 0.0f, 0.0f };  // shift of the label box
    juce::Font font = juce::Font().withHeight (18.0f);
    float textHeight = 18.0f; // the label box is 5 pixels taller than this
};
