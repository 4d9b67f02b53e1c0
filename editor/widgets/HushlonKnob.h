#pragma once

#include "editor/widgets/OWImageKnob.h"

#include <array>

// The product's knob: instead of the element image it composes one of three back images into
// the background, chosen by the knob's size.
class HushlonKnob : public OWImageKnob
{
public:
    enum BackSize
    {
        backMedium = 0,    // 64 pixels wide and up
        backSmall = 1,     // 48 to 63
        backExtraSmall = 2 // below 48
    };

    HushlonKnob() = default;
    ~HushlonKnob() override;

    void drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    // The back image that suits a knob of this width.
    static int backIndexForWidth (int width) noexcept;

    // Made for the background's doubled scale; the offsets shift them from their centred place,
    // in background pixels. Set by the owner.
    std::array<juce::Image, 3> backImages;
    std::array<juce::Point<float>, 3> backOffsets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonKnob)
};
