/*
 * Tests a two-state switch bound to a parameter at 24 x 16, whose on and off images are solid
 * colours so that a pixel shows which state is painted. A press only dims the switch to 0.8
 * opacity and reports nothing. A release inside the bounds sets the opposite of the shown state
 * and reports a one-shot gesture, while a release outside only undoes the dimming. A value of 0.5
 * or more shows as on, and NaN shows as off. Host values set through setValue are never reported
 * back.
 */
#include "editor/widgets/ParamSwitchButton.h"
#include "editor/widgets/OWBackground.h"
#include "editor/widgets/RepaintRecorder.h"
#include "editor/widgets/TestImages.h"
#include "editor/widgets/WidgetFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int32_t switchIndex = 6;

struct ParamSwitchButtonInput : public WidgetFixture<ParamSwitchButton>
{
    ParamSwitchButtonInput() : WidgetFixture (switchIndex, 24, 16)
    {
        // The images are half the switch's size, so drawing them has to stretch them twofold.
        button.onImage = testimages::solid (12, 8, juce::Colours::lime);
        button.offImage = testimages::solid (12, 8, juce::Colours::blue);
    }

    // Pressed well inside, released at (x, y).
    void click (float x, float y)
    {
        mouse.press (5.0f, 5.0f);
        mouse.release (x, y);
    }

    // Takes a fresh snapshot and reads its centre pixel, (12, 8).
    juce::Colour centrePixel() { return button.createComponentSnapshot (button.getLocalBounds()).getPixelAt (12, 8); }

    ParamSwitchButton& button = widget;
};
} // namespace

TEST_F (ParamSwitchButtonInput, ClickSetsTheOppositeStateAsAOneShotGestureOnRelease)
{
    struct Case
    {
        float shown;
        float expected;
    };

    // clang-format off
    const Case cases[] = {
        { 1.0f, 0.0f },
        { 0.0f, 1.0f },
        { 0.5f, 0.0f }, // exactly half shows on
        { 0.49f, 1.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1.0f }, // unknown counts as off
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "shown " << c.shown);
        button.setValue (c.shown);
        delegate.clear();

        mouse.press (5.0f, 5.0f);
        EXPECT_TRUE (delegate.events().empty()); // nothing happens on the press

        // The release point differs from the press point but is still inside, which is enough to
        // toggle.
        mouse.release (6.0f, 6.0f);
        EXPECT_EQ (button.getValue(), c.expected);
        EXPECT_EQ (delegate.events(), oneShot (c.expected));
    }
}

TEST_F (ParamSwitchButtonInput, InvertsWhatTheHostLastPushedIn)
{
    button.setValue (1.0f);
    button.setValue (0.0f); // the editor's polling brings the host's change
    click (5.0f, 5.0f);
    EXPECT_EQ (button.getValue(), 1.0f);
    EXPECT_EQ (delegate.events(), oneShot (1.0f));
}

TEST_F (ParamSwitchButtonInput, ReleaseOutsideChangesNothingButRepaintsAndClearsThePress)
{
    // The bounds are exclusive at x 24 and y 16, so these four points each lie just outside one
    // edge.
    const juce::Point<float> outside[] = { { 24.0f, 5.0f }, { 5.0f, 16.0f }, { -1.0f, 5.0f }, { 5.0f, -1.0f } };

    for (const auto& p : outside)
    {
        SCOPED_TRACE (testing::Message() << p.x << ", " << p.y);
        button.setValue (1.0f);
        delegate.clear();
        mouse.press (5.0f, 5.0f);
        // While held, the image is dimmed to 0.8 opacity, and 255 × 0.8 = 204.
        EXPECT_NEAR (centrePixel().getAlpha(), 204, 1); // held: dimmed to 0.8

        {
            auto& repaints = RepaintRecorder::attachTo (button);
            mouse.release (p.x, p.y);
            EXPECT_EQ (repaints.total(), 1);
            button.setCachedComponentImage (nullptr);
        }

        EXPECT_EQ (button.getValue(), 1.0f);
        EXPECT_TRUE (delegate.events().empty());
        EXPECT_EQ (centrePixel().getAlpha(), 255); // released: no longer dimmed
    }

    // The last pixel row and column are still inside.
    click (23.0f, 15.0f);
    EXPECT_EQ (button.getValue(), 0.0f);
}

TEST_F (ParamSwitchButtonInput, HoveringReportsWithoutRepaintWhilePressRepaintsWithoutReporting)
{
    auto& repaints = RepaintRecorder::attachTo (button);

    // Hovering sends show and hide without any repaint, while the press that follows repaints once
    // and makes no delegate call.
    mouse.enter (1.0f, 1.0f);
    mouse.exit (-1.0f, 1.0f);
    EXPECT_EQ (repaints.total(), 0);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { show(), hide() }));

    delegate.clear();
    mouse.press (1.0f, 1.0f);
    EXPECT_EQ (repaints.total(), 1);
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (ParamSwitchButtonInput, WorksWithoutDelegateAndWhileDisabled)
{
    // Clicking with no delegate still toggles the switch.
    button.setDelegate (nullptr);
    click (5.0f, 5.0f);
    EXPECT_EQ (button.getValue(), 1.0f);

    button.setDelegate (&delegate);
    // Unlike the learn button, a disabled switch still toggles and reports its click.
    button.setEnabled (false);
    click (5.0f, 5.0f);
    EXPECT_EQ (button.getValue(), 0.0f);
    EXPECT_EQ (delegate.events(), oneShot (0.0f));
}

TEST_F (ParamSwitchButtonInput, PaintsTheImageOfItsStateStretchedAndDimmedWhileHeld)
{
    button.setValue (0.0f);
    auto snapshot = button.createComponentSnapshot (button.getLocalBounds());
    // Stretched over the whole switch (the far edge is resampled, hence the pixel next to it).
    EXPECT_EQ (snapshot.getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (snapshot.getPixelAt (22, 14), juce::Colours::blue);
    // Resampling softens the far edge, so the last pixel is only checked for near-full alpha.
    EXPECT_GT (snapshot.getPixelAt (23, 15).getAlpha(), 250);

    button.setValue (1.0f);
    snapshot = button.createComponentSnapshot (button.getLocalBounds());
    EXPECT_EQ (snapshot.getPixelAt (0, 0), juce::Colours::lime);
    EXPECT_EQ (snapshot.getPixelAt (22, 14), juce::Colours::lime);

    button.setValue (0.5f);
    EXPECT_EQ (centrePixel(), juce::Colours::lime);

    mouse.press (5.0f, 5.0f);
    const auto held = centrePixel();
    EXPECT_NEAR (held.getAlpha(), 204, 1);
    // The held pixel is lime at about 204 alpha.
    EXPECT_EQ (held.withAlpha (1.0f), juce::Colours::lime);
    mouse.release (5.0f, 5.0f);
    // Releasing on the switch turned it from on to off, and the dimming is gone.
    EXPECT_EQ (centrePixel(), juce::Colours::blue); // released on it: switched off, full opacity
}

TEST_F (ParamSwitchButtonInput, WithoutImagesDrawsNothingButStillToggles)
{
    // With the images emptied, painting leaves every pixel transparent in both states.
    button.onImage = {};
    button.offImage = {};

    for (const auto v : { 0.0f, 1.0f })
    {
        button.setValue (v);
        const auto snapshot = button.createComponentSnapshot (button.getLocalBounds());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_EQ (snapshot.getPixelAt (x, y).getAlpha(), 0);
    }

    click (5.0f, 5.0f);
    EXPECT_EQ (button.getValue(), 0.0f);
    EXPECT_EQ (delegate.events(), oneShot (0.0f));
}

TEST_F (ParamSwitchButtonInput, LabelGoesLeftOfTheSwitchInTheBackground)
{
    OWTextStyle style;
    style.placement = TextPlacement::left;
    style.textOffset = { -10.0f, 0.0f };
    style.textColour = 0xffffffff;
    button.setup ({}, "LOOKAHEAD", style);

    juce::Component parent;
    parent.setSize (200, 40);
    parent.addAndMakeVisible (button);
    button.setBounds (150, 10, 24, 16);

    OWBackground background;
    background.colour = 0xff000000;
    background.rebuild (parent, 200.0f, 40.0f);
    parent.removeChildComponent (&button);

    const auto& image = background.getImage();
    int leftOfSwitch = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != juce::Colours::black)
            {
                // The limit of 300 places the switch's left edge at layer x 300, twice its parent
                // x of 150, and lets the label reach no closer than 10 layer pixels to it.
                ASSERT_LT (x, 300 - 10 + 1) << "label must end 10 layer pixels left of the switch";
                ++leftOfSwitch;
            }

    // More than 20 non-black pixels show that the label was actually drawn.
    EXPECT_GT (leftOfSwitch, 20);
}
