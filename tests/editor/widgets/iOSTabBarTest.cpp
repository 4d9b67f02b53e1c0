/*
 * Checks the tab bar's mouse handling and drawing on a 300 x 40 bar of three 100-pixel tabs: a
 * press marks the tab under the point as pressed, a release selects the pressed tab and reports
 * it, and the paint tells pressed, selected and plain tabs apart and draws icons at half size.
 */
#include "editor/widgets/iOSTabBar.h"
#include "editor/widgets/RepaintRecorder.h"
#include "editor/widgets/SyntheticMouse.h"
#include "editor/widgets/TestImages.h"

#include <gtest/gtest.h>

#include <vector>

TEST (iOSTabBar, PressPicksTheTabUnderTheMouse)
{
    iOSTabBar bar;
    bar.setBounds (0, 0, 300, 40);
    SyntheticMouse mouse (bar);

    struct Case
    {
        float x;
        float y;
        // The tab expected under (x, y), or -1 where the point is outside the bar.
        int tab;
    };

    // clang-format off
    const Case cases[] = {
        { 0.0f, 0.0f, 0 }, { 99.0f, 20.0f, 0 }, { 100.0f, 20.0f, 1 }, { 199.0f, 39.0f, 1 },
        { 200.0f, 20.0f, 2 }, { 299.0f, 20.0f, 2 }, { 300.0f, 20.0f, -1 }, { -1.0f, 20.0f, -1 },
        { 50.0f, 40.0f, -1 }, { 50.0f, -1.0f, -1 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.x << ", " << c.y);
        // Presses follow one another with no release, so each result replaces the last: x 100 and
        // 200 start tabs 1 and 2, while x 300, y 40 and negative points are outside.
        mouse.press (c.x, c.y);
        EXPECT_EQ (bar.getPressedTab(), c.tab);
    }
}

TEST (iOSTabBar, ReleaseSelectsThePressedTabWhereverItHappens)
{
    iOSTabBar bar;
    bar.setBounds (0, 0, 300, 40);
    SyntheticMouse mouse (bar);
    auto& repaints = RepaintRecorder::attachTo (bar);
    std::vector<int32_t> reported;
    bar.onTabSelected = [&reported] (int32_t tab) { reported.push_back (tab); };

    mouse.press (250.0f, 10.0f);
    EXPECT_EQ (repaints.total(), 1);
    // The release lands far outside, yet tab 2 is selected, the pressed tab cleared and a second
    // repaint recorded.
    mouse.release (-500.0f, 900.0f);
    EXPECT_EQ (repaints.total(), 2);
    EXPECT_EQ (bar.getSelectedTab(), 2);
    EXPECT_EQ (bar.getPressedTab(), -1);
    EXPECT_EQ (reported, std::vector<int32_t> { 2 });

    // A release without a press inside the bar selects nothing and reports nothing.
    mouse.release (50.0f, 10.0f);
    // A press at x 400 is outside, leaving no pressed tab, so the release over tab 0 changes
    // nothing.
    mouse.press (400.0f, 10.0f);
    mouse.release (50.0f, 10.0f);
    EXPECT_EQ (bar.getSelectedTab(), 2);
    EXPECT_EQ (reported, std::vector<int32_t> { 2 });

    // Without a callback the selection still changes.
    bar.onTabSelected = nullptr;
    mouse.press (10.0f, 10.0f);
    mouse.release (10.0f, 10.0f);
    EXPECT_EQ (bar.getSelectedTab(), 0);
}

TEST (iOSTabBar, PaintsPressedSelectedAndPlainTabsAndHalfSizeIcons)
{
    iOSTabBar bar;
    bar.setBounds (0, 0, 300, 40);
    SyntheticMouse mouse (bar);
    bar.tabImages[0] = testimages::solid (20, 20, juce::Colours::red);
    bar.tabImages[2] = testimages::solid (40, 10, juce::Colours::blue);

    mouse.press (150.0f, 10.0f); // tab 1 pressed, tab 0 still selected
    const auto image = bar.createComponentSnapshot (bar.getLocalBounds());

    EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 0x1a);  // selected
    EXPECT_EQ (image.getPixelAt (150, 10).getAlpha(), 0x26); // pressed
    EXPECT_EQ (image.getPixelAt (250, 5).getAlpha(), 0x0d);  // plain
    EXPECT_GT (image.getPixelAt (20, 38).getAlpha(), 0x80);  // selection bar along the bottom
    // Row 37 still has the selected fill, so the bar begins at row 38 of 40.
    EXPECT_EQ (image.getPixelAt (20, 37).getAlpha(), 0x1a);
    EXPECT_EQ (image.getPixelAt (150, 39).getAlpha(), 0x26); // only the selected tab has the bar

    // Icons at half their size, centred in their tab: tab 0's 10 x 10 at (45, 15), tab 2's
    // 20 x 5 at (240, 17.5).
    EXPECT_EQ (image.getPixelAt (45, 15), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (54, 24), juce::Colours::red);
    // A 20 x 20 icon halved is 10 x 10 centred on (50, 20), covering columns and rows 45 to 54 and
    // 15 to 24, so column 44, column 55 and row 25 lie just outside.
    EXPECT_NE (image.getPixelAt (44, 20), juce::Colours::red);
    EXPECT_NE (image.getPixelAt (55, 20), juce::Colours::red);
    EXPECT_NE (image.getPixelAt (50, 25), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (240, 20), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (259, 20), juce::Colours::blue);
    // Halved, the 40 x 10 icon spans 240 to 259 across and 17.5 to 22.5 down, so column 239 and
    // row 16 miss it.
    EXPECT_NE (image.getPixelAt (239, 20), juce::Colours::blue);
    EXPECT_NE (image.getPixelAt (250, 16), juce::Colours::blue);
}
