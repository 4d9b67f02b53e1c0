#include "editor/widgets/HushlonKnobSCHPF.h"

HushlonKnobSCHPF::~HushlonKnobSCHPF() = default;

void HushlonKnobSCHPF::drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (text.isNotEmpty())
        HushlonKnob::drawText (g, area, origin);

    // The smallest knobs have no room for it beside their label.
    if (getWidth() < 48 || ! extraLabelImage.isValid())
        return;

    const auto box = getTextBounds (area, origin);
    const auto iw = static_cast<float> (extraLabelImage.getWidth());
    const auto ih = static_cast<float> (extraLabelImage.getHeight());

    // Beside the text box, centred on it and raised a little to sit on the text's cap height.
    const auto x = box.getX() + box.getWidth() + 6.0f;
    const auto y = box.getY() + (box.getHeight() - ih) / 2.0f - 4.0f;
    g.drawImage (extraLabelImage, { x, y, iw, ih }, juce::RectanglePlacement::stretchToFit);
}
