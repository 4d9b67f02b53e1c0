#pragma once

#include "editor/widgets/OWBackgroundElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A panel under a group of controls. It paints nothing live; it adds a faint rounded rectangle
// of its doubled bounds to the shared background. Meant to sit directly on the composed window:
// the rectangle is placed by the plate's bounds in its parent alone.
class HushlonPlate : public juce::Component,
                     public OWBackgroundElement
{
public:
    HushlonPlate() = default;
    ~HushlonPlate() override;

    void drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonPlate)
};
