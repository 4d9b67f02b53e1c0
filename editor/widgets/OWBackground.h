#pragma once

#include "editor/widgets/OWDynamicImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Composes the still parts of a window into one bitmap of twice the window's size: fill colour,
// background picture, the delegate's extras, then every visible background element in the
// component tree. The window paints the result at half scale.
class OWBackground
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        // g is scaled by 2, so width and height (and all drawing) are in window pixels.
        virtual void paintBackgroundExtras (juce::Graphics& g, float width, float height) = 0;
    };

    OWBackground() = default;

    // Replaces the bitmap with a new composition of component at width x height window pixels.
    void rebuild (juce::Component& component, float width, float height);

    // The composed bitmap, or an invalid image before the first rebuild.
    const juce::Image& getImage() const noexcept;

    // Draws the background elements among children (and, recursively, their children) whose
    // parent sits at (offsetX, offsetY) window pixels.
    void renderElements (juce::Array<juce::Component*> children, float offsetX, float offsetY, OWDynamicImage& target);

    Delegate* delegate = nullptr;
    uint32_t colour = 0xff7f7f7f;
    juce::Image backgroundImage;

private:
    juce::Image emptyImage;
    std::unique_ptr<OWDynamicImage> dynamicImage;
    juce::Image* resultImage = nullptr;

    JUCE_DECLARE_NON_COPYABLE (OWBackground)
};
