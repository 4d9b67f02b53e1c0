#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Shows one image centred, scaled down to fit but never enlarged.
class HLNImageView : public juce::Component
{
public:
    HLNImageView() = default;
    ~HLNImageView() override;

    void paint (juce::Graphics& g) override;

    // Set by the owner; an invalid image shows nothing.
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HLNImageView)
};
