#pragma once

#include <juce_graphics/juce_graphics.h>

// A font whose every glyph is a solid block half its height wide (the space advances as much but
// draws nothing), so text widths and positions in the editor's tests are exact numbers.
inline juce::Font makeBlockFont (float height)
{
    auto* typeface = new juce::CustomTypeface();
    typeface->setCharacteristics ("Block", 0.8f, false, false, ' ');
    juce::Path block;
    block.addRectangle (0.0f, -0.8f, 0.5f, 1.0f);
    for (juce::juce_wchar c = '!'; c <= 'z'; ++c)
        typeface->addGlyph (c, block, 0.5f);
    typeface->addGlyph (' ', juce::Path(), 0.5f);

    return juce::Font (juce::Typeface::Ptr (typeface)).withHeight (height);
}
