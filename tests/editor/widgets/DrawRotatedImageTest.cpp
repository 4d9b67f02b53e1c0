#include <gtest/gtest.h>

#include "editor/widgets/DrawRotatedImage.h"

namespace
{
// A 20 x 10 image: red left half, blue right half.
juce::Image makeHalves()
{
    juce::Image image (juce::Image::ARGB, 20, 10, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    g.fillRect (0, 0, 10, 10);
    g.setColour (juce::Colours::blue);
    g.fillRect (10, 0, 10, 10);
    return image;
}

juce::Image render (float angle, juce::Rectangle<float> area)
{
    juce::Image target (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (target);
    drawRotatedImage (g, makeHalves(), area, angle);
    return target;
}
} // namespace

TEST (DrawRotatedImage, ScalesToTheAreaWidthKeepingProportions)
{
    const auto target = render (0.0f, { 10.0f, 20.0f, 40.0f, 5.0f });

    EXPECT_EQ (target.getPixelAt (15, 25).getRed(), 255);  // left half, scaled by 2
    EXPECT_EQ (target.getPixelAt (45, 35).getBlue(), 255); // right half; height 20 although area says 5
    EXPECT_EQ (target.getPixelAt (5, 25).getAlpha(), 0);   // left of the area
    EXPECT_EQ (target.getPixelAt (30, 45).getAlpha(), 0);  // below the drawn height
}

TEST (DrawRotatedImage, RotatesClockwiseAboutTheImageCentre)
{
    // A quarter turn clockwise puts the red (left) half on top.
    const auto target = render (juce::MathConstants<float>::halfPi, { 0.0f, 0.0f, 20.0f, 20.0f });

    EXPECT_EQ (target.getPixelAt (10, 2).getRed(), 255);
    EXPECT_EQ (target.getPixelAt (10, 8).getBlue(), 255);
}

TEST (DrawRotatedImage, InvalidImageOrEmptyAreaDrawsNothing)
{
    juce::Image target (juce::Image::ARGB, 8, 8, true);
    juce::Graphics g (target);
    drawRotatedImage (g, {}, { 0.0f, 0.0f, 8.0f, 8.0f }, 0.0f);
    drawRotatedImage (g, makeHalves(), { 0.0f, 0.0f, 0.0f, 8.0f }, 0.0f);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (target.getPixelAt (x, y).getARGB(), 0u);
}

// Whatever opacity the context carries when it is called (the Learn button's pulse, for one),
// the image is drawn opaque.
TEST (DrawRotatedImage, DrawsAtFullOpacityWhateverTheContextHeld)
{
    juce::Image target (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (target);
    g.setOpacity (0.3f);
    drawRotatedImage (g, makeHalves(), { 0.0f, 0.0f, 20.0f, 10.0f }, 0.0f);

    EXPECT_EQ (target.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (17, 2), juce::Colours::blue);
}
