/*
 * Checks the info panel's fade, texts and layout by driving it by hand. setInfo and hide only set
 * texts and a direction; each timerCallback moves the fade level by 0.2, and paint is rendered
 * into an image whose inked pixels are measured. The fixture gives every font block glyphs of
 * known width (12 pixels at 24, 7 at 14), so positions can be worked out in whole pixels.
 * ProbeInfoView lifts the protected state into view, so the tests can see texts and level that
 * paint alone would not show.
 */
#include "editor/InfoView.h"
#include "editor/BlockFont.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Opens the panel's texts and fade to the tests.
struct ProbeInfoView : public InfoView
{
    using InfoView::barValue;
    using InfoView::description;
    using InfoView::fadeLevel;
    using InfoView::fadingIn;
    using InfoView::title;
    using InfoView::valueText;
    using InfoView::widestValueText;
};

// The inked extent of an image region: first and last inked column and row, or -1.
struct Ink
{
    // Each bound stays -1 until a pixel with alpha above 100 is seen, and all four are set
    // together.
    int left = -1, right = -1, top = -1, bottom = -1;
    // Testing left is enough, because the first inked pixel sets all four bounds at once.
    bool any() const { return left >= 0; }
};

// The threshold of 100 skips faint pixels: the bar's track (alpha 0x1a) is never counted as ink,
// while glyphs and the filled bar (about 0xd1) are.
Ink inkIn (const juce::Image& image, juce::Rectangle<int> region)
{
    Ink ink;
    // Clipping first lets callers pass regions that run past the image, as in { 0, 46, 683, 64 }
    // on a 110-pixel panel, without reading outside it.
    region = region.getIntersection (image.getBounds());
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 100)
            {
                // The left and top bounds test for -1 first, since jmin with the starting -1 would
                // never move; the right and bottom bounds can take jmax straight away.
                ink.left = ink.left < 0 ? x : juce::jmin (ink.left, x);
                ink.right = juce::jmax (ink.right, x);
                ink.top = ink.top < 0 ? y : juce::jmin (ink.top, y);
                ink.bottom = juce::jmax (ink.bottom, y);
            }
    return ink;
}

struct InfoViewTest : public ::testing::Test
{
    // 684 by 56 is the wide case: title, value and description all share one row, with the bar at
    // rows 42 and 43.
    InfoViewTest() { setUpPanel (684, 56); }

    // Calling this again inside a test changes the size and fonts of a panel that already holds
    // texts; the next render lays them out anew without another setInfo.
    void setUpPanel (int width, int height)
    {
        panel.setBounds (0, 0, width, height);
        panel.titleFont = makeBlockFont (24.0f);       // 12 pixels a glyph
        panel.valueFont = makeBlockFont (24.0f);       // 12 pixels a glyph
        panel.descriptionFont = makeBlockFont (14.0f); // 7 pixels a glyph
    }

    // paint is called straight on a cleared image, so the component's alpha plays no part: a panel
    // at alpha 0 still draws its texts here.
    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paint (g);
        return image;
    }

    // A parameter as the editor shows it: title 36 pixels wide, value 24, widest value 48.
    void showParameter (float bar = 0.5f, int32_t index = 7) { panel.setInfo ("Ab:", "xy", "Some words", "0000", bar, index); }

    // Calls timerCallback directly, so each call is exactly one fade step, whatever the timer's
    // real interval.
    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            panel.timerCallback();
    }

    ProbeInfoView panel;
};
} // namespace

// Before any setInfo the panel is invisible, shows no index, runs no timer and paints nothing.
TEST_F (InfoViewTest, NewPanelIsTransparentEmptyAndStill)
{
    EXPECT_EQ (panel.getAlpha(), 0.0f);
    EXPECT_EQ (panel.getShownIndex(), -1);
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (inkIn (render(), { 0, 0, 684, 56 }).any());
}

// The level rises 0.2 a tick, and alpha is the level capped at 1, so alpha reaches 1.0 on the
// fifth tick. The level goes on to 1.6 on the eighth tick, which is clamped to exactly 1.5.
TEST_F (InfoViewTest, FadesInOverFiveTicksAndHoldsAtOneAndAHalf)
{
    showParameter();
    EXPECT_TRUE (panel.isTimerRunning());
    EXPECT_EQ (panel.getShownIndex(), 7);
    // setInfo starts the timer but does not step the fade, so alpha is still 0.
    EXPECT_EQ (panel.getAlpha(), 0.0f); // the first tick brings the first step

    for (const auto expected : { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f })
    {
        panel.timerCallback();
        EXPECT_NEAR (panel.getAlpha(), expected, 1.0f / 255.0f);
    }
    // The level above 1 is what later keeps a hidden panel fully opaque for two more ticks.
    EXPECT_EQ (panel.fadeLevel, 1.5f);
    EXPECT_TRUE (panel.isTimerRunning()); // keeps ticking while shown
}

// After three ticks the level is about 0.6, and new texts arrive while the panel is still fading
// in.
TEST_F (InfoViewTest, NewTextsWhileShownReplaceTheOldWithoutTouchingTheFade)
{
    showParameter();
    ticks (3);
    const auto level = panel.fadeLevel;

    // With a title, the empty description and widest value are taken as they come rather than
    // treated as a hide.
    panel.setInfo ("Learning:", "Release to stop", {}, {}, 0.0f, 8);
    EXPECT_EQ (panel.title, "Learning:");
    EXPECT_EQ (panel.valueText, "Release to stop");
    EXPECT_TRUE (panel.description.isEmpty());
    EXPECT_EQ (panel.getShownIndex(), 8);
    EXPECT_EQ (panel.fadeLevel, level);
    EXPECT_TRUE (panel.fadingIn);
}

// From the held level of 1.5, hide steps down 0.2 a tick: 1.3 and 1.1 after ticks 1 and 2 (alpha
// still 1), 0.1 after tick 7, and on tick 8 it reaches -0.1, clamped to 0.
TEST_F (InfoViewTest, HideFadesOutOverEightTicksThenEmptiesAndStops)
{
    showParameter();
    ticks (8);
    panel.hide();
    EXPECT_EQ (panel.getShownIndex(), -1);
    // hide drops the shown index at once but leaves the texts, so the fade-out still has something
    // to draw.
    EXPECT_EQ (panel.title, "Ab:"); // still drawn while it fades

    for (int tick = 1; tick <= 8; ++tick)
    {
        panel.timerCallback();
        if (tick <= 2)
        {
            EXPECT_EQ (panel.getAlpha(), 1.0f) << tick;
        }
        if (tick < 8)
        {
            EXPECT_GT (panel.getAlpha(), 0.0f) << tick;
            EXPECT_EQ (panel.title, "Ab:") << tick;
        }
    }

    // Only when the level reaches 0 are the texts and bar emptied and the timer stopped, so the
    // last paint is blank.
    EXPECT_EQ (panel.getAlpha(), 0.0f);
    EXPECT_EQ (panel.fadeLevel, 0.0f);
    EXPECT_TRUE (panel.title.isEmpty());
    EXPECT_TRUE (panel.valueText.isEmpty());
    EXPECT_TRUE (panel.description.isEmpty());
    EXPECT_TRUE (panel.widestValueText.isEmpty());
    EXPECT_EQ (panel.barValue, 0.0f);
    EXPECT_FALSE (panel.isTimerRunning());
    EXPECT_FALSE (inkIn (render(), { 0, 0, 684, 56 }).any());
}

// Here hide comes while the level is still 0. The first tick empties the texts, yet the timer
// keeps running on the following ticks.
TEST_F (InfoViewTest, HideBeforeTheFirstTickClearsOnEveryTickUntilTheNextInfo)
{
    showParameter();
    panel.hide();
    panel.timerCallback();
    EXPECT_TRUE (panel.title.isEmpty());
    EXPECT_TRUE (panel.isTimerRunning());
    EXPECT_EQ (panel.getAlpha(), 0.0f);

    ticks (3);
    EXPECT_TRUE (panel.isTimerRunning());

    // A new setInfo then fades in from 0 as usual: one tick gives 0.2.
    showParameter();
    panel.timerCallback();
    EXPECT_NEAR (panel.getAlpha(), 0.2f, 1.0f / 255.0f);
}

// An empty title behaves like hide: the other arguments and the index 3 are dropped, and the texts
// already shown stay.
TEST_F (InfoViewTest, EmptyTitleHidesKeepingTheTextsUntilTheFadeEnds)
{
    showParameter();
    ticks (2);
    panel.setInfo ({}, "ignored", "ignored", "ignored", 0.9f, 3);

    EXPECT_EQ (panel.getShownIndex(), -1);
    EXPECT_FALSE (panel.fadingIn);
    EXPECT_EQ (panel.valueText, "xy");
    EXPECT_EQ (panel.barValue, 0.5f);

    // Two ticks from 0.4 bring the level to 0, which clears the texts and stops the timer.
    ticks (2);
    EXPECT_EQ (panel.fadeLevel, 0.0f);
    EXPECT_TRUE (panel.valueText.isEmpty());
    EXPECT_FALSE (panel.isTimerRunning());
}

// A new setInfo turns the fade around at the present level instead of starting from 0.
TEST_F (InfoViewTest, InfoDuringAFadeOutFadesBackInFromThePresentLevel)
{
    showParameter();
    ticks (8);
    panel.hide();
    // Four ticks down from 1.5 come to 0.7, and the next tick fades up again to 0.9.
    ticks (4); // 1.5 -> 0.7
    panel.setInfo ("Mix:", "50%", "Blend", "100%", 0.5f, 7);
    panel.timerCallback();
    EXPECT_NEAR (panel.fadeLevel, 0.9f, 1.0e-5f);
    EXPECT_NEAR (panel.getAlpha(), 0.9f, 1.0f / 255.0f);
}

// The track runs from x 12 to 671, 660 pixels (684 - 24), and a bar value of 0.5 fills 330 of
// them, from 12 to 341.
TEST_F (InfoViewTest, ValueBarShowsTheFilledShareAcrossThePanel)
{
    showParameter (0.5f);
    const auto image = render();

    // Filled part (12, 42, 330, 2) drawn over the track, which runs to W - 12: 0xcc over 0x1a.
    const auto filled = 0xcc + 0x1a * (255 - 0xcc) / 255;
    for (const auto y : { 42, 43 })
    {
        EXPECT_EQ (image.getPixelAt (11, y).getAlpha(), 0);
        EXPECT_NEAR (image.getPixelAt (12, y).getAlpha(), filled, 1);
        EXPECT_NEAR (image.getPixelAt (341, y).getAlpha(), filled, 1);
        EXPECT_EQ (image.getPixelAt (342, y).getAlpha(), 0x1a);
        EXPECT_EQ (image.getPixelAt (671, y).getAlpha(), 0x1a);
        EXPECT_EQ (image.getPixelAt (672, y).getAlpha(), 0);
    }
    // The bar is two rows tall, so row 44 holds nothing.
    EXPECT_EQ (image.getPixelAt (400, 44).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (200, 42).getRed(), 0xee, 3);

    // No widest value text: no bar.
    panel.setInfo ("Ab:", "xy", "Some words", {}, 0.5f, 7);
    // Rows 42 and 43 are blank here, in the filled half and in the track alike.
    const auto noBar = render();
    EXPECT_EQ (noBar.getPixelAt (200, 42).getAlpha(), 0);
    EXPECT_EQ (noBar.getPixelAt (600, 43).getAlpha(), 0);
}

TEST_F (InfoViewTest, StandardHeaderPutsTitleValueAndDescriptionInARow)
{
    showParameter();
    const auto image = render();

    // Title at 12, three glyphs of 12 pixels.
    const auto title = inkIn (image, { 0, 0, 50, 42 });
    EXPECT_EQ (title.left, 12);
    EXPECT_EQ (title.right, 47);

    // Value right-justified in (36, 11, 48 + 20, 31): it ends at 104.
    const auto value = inkIn (image, { 50, 0, 60, 42 });
    EXPECT_EQ (value.left, 80);
    EXPECT_EQ (value.right, 103);

    // Description from round(36 + 68) + 10 = 114, in the 14-pixel font within (y 16, height 24).
    const auto description = inkIn (image, { 105, 0, 579, 42 });
    EXPECT_EQ (description.left, 114);
    EXPECT_GE (description.top, 16);
    EXPECT_LE (description.bottom, 40);
    EXPECT_NEAR (description.bottom - description.top + 1, 14, 1);

    // With no widest value the value sits 36 pixels after the title's width, left-justified.
    panel.setInfo ("Ab:", "xy", {}, {}, 0.0f, 8);
    // 72 is the title's 36 pixels plus another 36, and the two glyphs then ink up to column 95.
    const auto learnText = inkIn (render(), { 50, 0, 634, 42 });
    EXPECT_EQ (learnText.left, 72);
    EXPECT_EQ (learnText.right, 95);
}

// One pixel narrower than the fixture's 684 is enough to move the description from the row to a
// line of its own.
TEST_F (InfoViewTest, NarrowPanelMovesTheDescriptionUnderTheTitle)
{
    setUpPanel (683, 110);
    showParameter();
    const auto image = render();

    EXPECT_FALSE (inkIn (image, { 105, 0, 578, 42 }).any()); // nothing right of the value any more
    const auto description = inkIn (image, { 0, 46, 683, 64 });
    EXPECT_EQ (description.left, 12);
    EXPECT_EQ (description.top, 48); // top-left in (12, 48, 671, 52)
    EXPECT_NEAR (description.bottom - description.top + 1, 14, 1);
    // Only the description moves; the value keeps its place beside the title.
    EXPECT_EQ (inkIn (image, { 50, 0, 60, 42 }).left, 80); // the value stays where it was

    // Very narrow: the description font shrinks to 0.9 of its height.
    setUpPanel (247, 110);
    const auto small = inkIn (render(), { 0, 46, 247, 64 });
    EXPECT_EQ (small.top, 48);
    EXPECT_NEAR (small.bottom - small.top + 1, 12.6, 1.0);

    setUpPanel (248, 110);
    const auto notSoSmall = inkIn (render(), { 0, 46, 248, 64 });
    EXPECT_NEAR (notSoSmall.bottom - notSoSmall.top + 1, 14, 1);
}

// With no description to move, the value itself goes below the title, at 0.6 of the 24-pixel font:
// 14.4 pixels tall, and 7.2 pixels for each of its two glyphs.
TEST_F (InfoViewTest, NarrowPanelWithoutDescriptionMovesTheValueUnderTheTitleAtSixTenths)
{
    setUpPanel (683, 110);
    panel.setInfo ("Ab:", "xy", {}, {}, 0.0f, 8);
    const auto image = render();

    // The region starts at 50, so the title may still ink to the left while nothing else is drawn
    // on that row.
    EXPECT_FALSE (inkIn (image, { 50, 0, 633, 42 }).any());
    const auto value = inkIn (image, { 0, 46, 683, 64 });
    EXPECT_EQ (value.left, 12);
    EXPECT_EQ (value.top, 48);
    EXPECT_NEAR (value.bottom - value.top + 1, 14.4, 1.0);
    EXPECT_NEAR (value.right - value.left + 1, 2 * 7.2, 1.0);
}

// The title is cleared behind setInfo's back, and paint then draws nothing at all, neither the
// widest value nor the full bar.
TEST_F (InfoViewTest, OnlyAWidestValueTextDrawsNothing)
{
    panel.setInfo ("x", {}, {}, "0000", 1.0f, 3);
    panel.title.clear();
    EXPECT_FALSE (inkIn (render(), { 0, 0, 684, 56 }).any());
}
