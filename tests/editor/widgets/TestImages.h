#pragma once

#include <juce_graphics/juce_graphics.h>

// Small images for widget tests, made in memory so that no test depends on the asset archive.
namespace testimages
{
inline juce::Image solid (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// A knob face: a grey disc with a red pointer from the centre straight up to the rim, so that
// the direction it points shows the rotation. Transparent outside the disc.
inline juce::Image knobFace (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = static_cast<float> (size);
    g.setColour (juce::Colour (0xff505050));
    g.fillEllipse (0.0f, 0.0f, s, s);
    g.setColour (juce::Colour (0xffff0000));
    g.fillRect (juce::Rectangle<float> (s * 0.5f - s / 16.0f, s * 0.06f, s / 8.0f, s * 0.44f));
    return image;
}

// A ring of the given colour for a knob's back image: a band around a transparent centre.
inline juce::Image ring (int size, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const auto s = static_cast<float> (size);
    g.setColour (colour);
    g.drawEllipse (s * 0.05f, s * 0.05f, s * 0.9f, s * 0.9f, s * 0.08f);
    return image;
}
} // namespace testimages
