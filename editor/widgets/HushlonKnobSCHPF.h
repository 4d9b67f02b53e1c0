#pragma once

#include "editor/widgets/HushlonKnob.h"

// The SC HPF knob: its label carries a small image to the right of the text.
class HushlonKnobSCHPF : public HushlonKnob
{
public:
    HushlonKnobSCHPF() = default;
    ~HushlonKnobSCHPF() override;

    void drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    // Drawn at its natural size beside the label; set by the owner.
    juce::Image extraLabelImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonKnobSCHPF)
};
