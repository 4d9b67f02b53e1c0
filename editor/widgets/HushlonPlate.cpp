#include "editor/widgets/HushlonPlate.h"

HushlonPlate::~HushlonPlate() = default;

void HushlonPlate::drawImage (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float>)
{
    // The plate's doubled bounds in its parent. Plates sit directly on the composed window, where
    // that is also the place the background walk gives them.
    g.setColour (juce::Colour (0x0dffffff));
    g.fillRoundedRectangle (area, 2.0f);
}
