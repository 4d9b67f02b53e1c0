/*
 * Paints the image centred in the view, shrinking it when it is too large but never enlarging it.
 */
#include "editor/widgets/HLNImageView.h"

HLNImageView::~HLNImageView() = default;

void HLNImageView::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;

    g.drawImage (image, getLocalBounds().toFloat(),
                 juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
