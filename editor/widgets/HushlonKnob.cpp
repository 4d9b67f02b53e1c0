#include "editor/widgets/HushlonKnob.h"

HushlonKnob::~HushlonKnob() = default;

int HushlonKnob::backIndexForWidth (int width) noexcept
{
    if (width >= 64)
        return backMedium;

    return width >= 48 ? backSmall : backExtraSmall;
}

void HushlonKnob::drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    // Chosen by the knob's own width in window pixels, not by the doubled area.
    const auto index = static_cast<size_t> (backIndexForWidth (getWidth()));
    const auto& back = backImages[index];

    if (! back.isValid())
        return;

    const auto iw = static_cast<float> (back.getWidth());
    const auto ih = static_cast<float> (back.getHeight());
    const auto topLeft = origin + juce::Point<float> ((area.getWidth() - iw) / 2.0f, (area.getHeight() - ih) / 2.0f)
                         + backOffsets[index];

    // One image pixel per background pixel.
    g.drawImage (back, { topLeft.x, topLeft.y, iw, ih }, juce::RectanglePlacement::stretchToFit);
}
