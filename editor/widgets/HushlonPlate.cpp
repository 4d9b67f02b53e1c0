#include "editor/widgets/HushlonPlate.h"

HushlonPlate::~HushlonPlate() = default;

void HushlonPlate::drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    // The plate is drawn where the background walk places it (origin) at its doubled size. For a
    // plate that is a direct child of the composed window this is its doubled bounds; for one
    // nested deeper, origin also carries the parents' offsets, which the bounds alone do not.
    g.setColour (juce::Colour (0x0dffffff));
    g.fillRoundedRectangle (area.withPosition (origin), 2.0f);
}
