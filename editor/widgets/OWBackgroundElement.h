#pragma once

#include "editor/widgets/OWDynamicImage.h"
#include "editor/widgets/OWTextStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Mix-in for a component that contributes a still image and a text label to the editor's shared
// background. It draws at the background's doubled scale; its owner or subclass sets the fields.
class OWBackgroundElement
{
public:
    OWBackgroundElement() = default;
    virtual ~OWBackgroundElement() = default;

    // Draw calls made while the background is composed. area is the element's bounds within its
    // parent and origin its top-left corner in the background, both in layer pixels.
    virtual void drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);
    virtual void drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);
    virtual void drawExtras (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin);

    // Composes this element, carried by component, into the background at layer position (x, y).
    virtual void renderInto (juce::Component& component, OWDynamicImage& dynamicImage, float x, float y);

    // The label box; empty when there is no text.
    virtual juce::Rectangle<float> getTextBounds (juce::Rectangle<float> area, juce::Point<float> origin);

    virtual void setup (const juce::Image& newImage, const juce::String& newText, const OWTextStyle& style);
    virtual void setImage (const juce::Image& newImage);

    // How the label text sits inside its box for a placement.
    static juce::Justification getJustification (TextPlacement placement) noexcept;

    OWTextStyle textStyle;
    juce::Image image;
    juce::String text;
    juce::Point<float> imageOffset { 0.0f, 0.0f };
    juce::Point<float> drawSize { 0.0f, 0.0f }; // (width, height) of image

private:
    JUCE_DECLARE_NON_COPYABLE (OWBackgroundElement)
};
