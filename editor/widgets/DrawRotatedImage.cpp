/*
 * Rotates an image about its centre, scales it uniformly to the area's width and moves it to the
 * area's top-left.
 */
#include "editor/widgets/DrawRotatedImage.h"

void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float angle)
{
    g.setOpacity (1.0f);

    if (! image.isValid() || area.getWidth() <= 0.0f || g.isClipEmpty())
        return;

    const auto iw = static_cast<float> (image.getWidth());
    const auto ih = static_cast<float> (image.getHeight());
    const auto k = iw / area.getWidth();
    // ih / k equals ih × width / iw, so both scale factors match: a 200×400 image in a 100-wide
    // area is scaled by 0.5 both ways.
    const auto drawnHeight = ih / k;

    const auto transform = juce::AffineTransform::rotation (angle, iw / 2.0f, ih / 2.0f)
                               .scaled (area.getWidth() / iw, drawnHeight / ih)
                               .translated (area.getX(), area.getY());

    g.drawImageTransformed (image, transform, false);
}
