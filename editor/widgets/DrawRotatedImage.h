#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws image rotated clockwise by angle (radians) about its centre, scaled uniformly so that its
// width fills area's width; area's height is not used. Draws at full opacity.
void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float angle);
