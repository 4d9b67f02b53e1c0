/*
 * Composes a window's still parts into an OWDynamicImage at twice the window's size, which
 * getImage then hands out. rebuild paints the fill colour, the picture and the delegate's extras,
 * then calls renderElements. renderElements walks the component tree and lets each visible
 * OWBackgroundElement draw itself at its doubled position. It stops descending below components
 * marked OWBackgroundLayer.
 */
#include "editor/widgets/OWBackground.h"

#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWBackgroundLayer.h"

void OWBackground::rebuild (juce::Component& component, float width, float height)
{
    // Dropped first, so a zero-size rebuild leaves getImage returning the empty image instead of
    // an old one.
    dynamicImage.reset();
    resultImage = nullptr;

    // A 400 x 300 window gives an 800 x 600 bitmap.
    const auto w2 = static_cast<int> (2.0f * width);
    const auto h2 = static_cast<int> (2.0f * height);

    // A window without area has nothing to compose; painting then draws nothing.
    if (w2 <= 0 || h2 <= 0)
        return;

    dynamicImage = std::make_unique<OWDynamicImage> (w2, h2);

    juce::Graphics g (dynamicImage->getImage());
    g.fillAll (juce::Colour (colour));

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (w2), static_cast<float> (h2)),
                     juce::RectanglePlacement::stretchToFit);

    if (delegate != nullptr)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        delegate->paintBackgroundExtras (g, width, height);
    }

    renderElements (component.getChildren(), 0.0f, 0.0f, *dynamicImage);

    // The pixel view is renewed only after all Graphics drawing has finished, then the result is
    // published.
    dynamicImage->refreshPixelView();
    resultImage = &dynamicImage->getImage();
}

const juce::Image& OWBackground::getImage() const noexcept
{
    return dynamicImage != nullptr && resultImage != nullptr ? *resultImage : emptyImage;
}

void OWBackground::renderElements (juce::Array<juce::Component*> children, float offsetX, float offsetY, OWDynamicImage& target)
{
    // children is a copy: drawing must not be disturbed by a child list that changes meanwhile.
    for (auto* child : children)
    {
        // Offsets add up in window pixels and are doubled only when passed on; a child at (10, 5)
        // inside a parent at (100, 50) lands at (220, 110).
        const auto childX = static_cast<float> (child->getX());
        const auto childY = static_cast<float> (child->getY());

        if (auto* element = dynamic_cast<OWBackgroundElement*> (child))
            if (child->isVisible())
                element->renderInto (*child, target, 2.0f * (childX + offsetX), 2.0f * (childY + offsetY));

        // A layer's own element was drawn above, but its children are not walked.
        if (dynamic_cast<OWBackgroundLayer*> (child) != nullptr)
            continue;

        // A hidden component is skipped together with its whole subtree.
        if (child->isVisible())
            renderElements (child->getChildren(), offsetX + childX, offsetY + childY, target);
    }
}
