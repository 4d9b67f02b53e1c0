/*
 * Splits the bar into three equal columns. mouseDown records which column was hit, mouseUp commits
 * that column as the selection and calls onTabSelected, and paint shades each column as pressed,
 * selected or neither, underlines the selected one and centres its icon at half size.
 */
#include "editor/widgets/iOSTabBar.h"

iOSTabBar::~iOSTabBar() = default;

void iOSTabBar::mouseDown (const juce::MouseEvent& e)
{
    // A press outside the bounds leaves pressedTab at -1, so the release that follows selects
    // nothing.
    pressedTab = -1;

    if (e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight())
    {
        const auto tabWidth = static_cast<float> (getWidth()) / 3.0f;
        const auto x = static_cast<float> (e.x);
        // For a 300-pixel bar each tab is 100 wide: x = 150 falls in tab 1 and x = 299 in tab 2.
        pressedTab = x < tabWidth ? 0 : (x < 2.0f * tabWidth ? 1 : 2);
    }

    repaint();
}

void iOSTabBar::mouseUp (const juce::MouseEvent&)
{
    // The release point does not matter: the tab pressed is the tab selected.
    if (pressedTab != -1)
    {
        selectedTab = pressedTab;

        if (onTabSelected)
            onTabSelected (selectedTab);
    }

    pressedTab = -1;
    repaint();
}

void iOSTabBar::paint (juce::Graphics& g)
{
    const auto tabWidth = static_cast<float> (getWidth()) / 3.0f;
    const auto h = static_cast<float> (getHeight());

    for (int32_t i = 0; i < 3; ++i)
    {
        const auto x = static_cast<float> (i) * tabWidth;

        // Pressed shading takes precedence over selected, so a pressed tab gets the highest-alpha
        // fill even when it is already selected.
        if (i == pressedTab)
            g.setColour (juce::Colour (0x26ffffff));
        else if (i == selectedTab)
            g.setColour (juce::Colour (0x1affffff));
        else
            g.setColour (juce::Colour (0x0dffffff));

        g.fillRect (juce::Rectangle<float> (x, 0.0f, tabWidth, h));

        if (i == selectedTab)
        {
            g.setColour (juce::Colour (0x80ffffff));
            g.fillRect (juce::Rectangle<float> (x, h - 2.0f, tabWidth, 2.0f));
        }

        g.setColour (juce::Colours::white);

        const auto& icon = tabImages[static_cast<size_t> (i)];

        // Icons with no pixels are skipped; a 40×40 icon is drawn into a 20×20 box centred in its
        // tab.
        if (icon.isValid() && icon.getWidth() >= 1 && icon.getHeight() >= 1)
        {
            const auto iw = static_cast<float> (icon.getWidth());
            const auto ih = static_cast<float> (icon.getHeight());
            g.drawImage (icon, { x + tabWidth / 2.0f - iw / 4.0f, h / 2.0f - ih / 4.0f, iw / 2.0f, ih / 2.0f },
                         juce::RectanglePlacement::stretchToFit);
        }
    }
}
