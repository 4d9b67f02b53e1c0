/*
 * Tests the learn button bound the way the editor binds it. Mouse gestures and host values move it
 * between the Idle, Learning and Processing phases, and those phases start its filmstrip fades.
 * Calls to update() act as animation ticks that advance the fade, the frame and the rotation,
 * while each paint steps the ear's pulse. A probe subclass exposes the protected animation
 * members, so the tests read ramps, rotation, pulse and scale directly. Solid test images with
 * distinct colours let a single rendered pixel show which ear, turning image or filmstrip frame
 * was drawn.
 */
#include "editor/widgets/OWLearnButton.h"
#include "editor/widgets/RepaintRecorder.h"
#include "editor/widgets/TestImages.h"
#include "editor/widgets/WidgetFixture.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Opens the button's animation state to the tests.
struct ProbeLearnButton : public OWLearnButton
{
    using OWLearnButton::alpha;
    using OWLearnButton::alphaRamp;
    using OWLearnButton::currentFrame;
    using OWLearnButton::pressed;
    using OWLearnButton::pulse;
    using OWLearnButton::rotation;
    using OWLearnButton::rotationStep;
    using OWLearnButton::scale;
};

// Bound as the editor binds it, 200 x 200, visible so that repaints can be recorded.
struct OWLearnButtonTest : public WidgetFixture<ProbeLearnButton>
{
    // The 200 x 200 size puts the centre at (100, 100) with a hit radius of 50, and the turning
    // square at (50, 50, 100, 100), which are the coordinates the tests rely on.
    OWLearnButtonTest() : WidgetFixture (paramLearn, 200, 200) { button.setVisible (true); }

    // Every image has its own colour so one pixel names its source: red for the idle ear, lime for
    // the active ear, yellow and white bars for the idle and active turning images.
    void giveImages()
    {
        button.earA = testimages::solid (100, 100, juce::Colours::red);
        button.earInvA = testimages::solid (100, 100, juce::Colours::lime);
        // The turning images: only a bar along the top, so that most of the ear shows through.
        button.earB = juce::Image (juce::Image::ARGB, 100, 100, true);
        button.earB.clear ({ 0, 0, 100, 10 }, juce::Colours::yellow);
        button.earInvB = juce::Image (juce::Image::ARGB, 100, 100, true);
        button.earInvB.clear ({ 0, 0, 100, 10 }, juce::Colours::white);
        // The filmstrip holds two 200 x 200 frames stacked vertically, blue first and cyan second,
        // so the frame index can be read from a pixel's colour.
        button.learnImage = juce::Image (juce::Image::ARGB, 200, 400, true);
        button.learnImage.clear ({ 0, 0, 200, 200 }, juce::Colours::blue);
        button.learnImage.clear ({ 0, 200, 200, 200 }, juce::Colours::cyan);
        button.FilmstripComponent::setImage (button.learnImage);
    }

    // Paints straight into a fresh transparent image rather than a component snapshot, and every
    // call counts as one paint, which is what steps the pulse.
    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, 200, 200, true);
        juce::Graphics g (image);
        button.paint (g);
        return image;
    }

    // Each update() is one animation tick, and the fade, frame and rotation counts in the tests
    // are given in these ticks.
    void ticks (int count)
    {
        for (int i = 0; i < count; ++i)
            button.update();
    }

    ProbeLearnButton& button = widget;
};
} // namespace

TEST_F (OWLearnButtonTest, StartsIdleAndStill)
{
    // A separately constructed, unbound button, so the defaults are seen before the fixture binds
    // an index or sets a size.
    ProbeLearnButton fresh;
    EXPECT_EQ (fresh.getPhase(), LearnPhase::Idle);
    EXPECT_EQ (fresh.getValue(), 0.0f);
    EXPECT_EQ (fresh.getParameterIndex(), -1);
    EXPECT_EQ (fresh.getState(), FilmstripState::Stopped);
    EXPECT_TRUE (fresh.showLabel);
    EXPECT_FALSE (fresh.pulse.isSmoothing());
    EXPECT_EQ (fresh.pulse.getTargetValue(), 1.0);
    EXPECT_EQ (fresh.rotation, 0.0f);
    // One full turn takes 2520 ticks.
    EXPECT_FLOAT_EQ (fresh.rotationStep, juce::MathConstants<float>::twoPi / 2520.0f);
}

TEST_F (OWLearnButtonTest, OnlyTheCentralCircleTakesTheMouse)
{
    // The accepted region is a circle of radius 50 with its edge included, so (150, 100) is inside
    // and (151, 100) is outside, while (136, 136) lies sqrt(36² + 36²) ≈ 50.9 away.
    EXPECT_TRUE (button.hitTest (100, 100));
    EXPECT_TRUE (button.hitTest (150, 100)); // exactly 50 from the centre
    EXPECT_TRUE (button.hitTest (100, 50));
    EXPECT_FALSE (button.hitTest (151, 100));
    EXPECT_FALSE (button.hitTest (136, 136)); // 50.9 away
    for (const auto& corner : { juce::Point<int> (2, 2), { 197, 2 }, { 2, 197 }, { 197, 197 } })
        EXPECT_FALSE (button.hitTest (corner.x, corner.y)) << corner.toString();

    // So the framework routes a click in the corner past the button.
    juce::Component parent;
    parent.setBounds (0, 0, 300, 300);
    parent.setVisible (true);
    parent.addAndMakeVisible (button);
    // Because the button rejects the point in the corner, getComponentAt falls through to the
    // parent.
    EXPECT_EQ (parent.getComponentAt (5, 5), &parent);
    EXPECT_EQ (parent.getComponentAt (100, 100), &button);
    // The parent is a local that dies before the fixture's button, so the child is detached first.
    parent.removeChildComponent (&button);
}

TEST_F (OWLearnButtonTest, PressLearnsAndReleaseProcessesInsideOneGesture)
{
    // The press alone opens the gesture with begin and changed(1.0), enters Learning, starts the
    // fade-in and aims the pulse at 0.3.
    mouse.press (100.0f, 100.0f);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (1.0f) }));
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);
    EXPECT_EQ (button.getValue(), 1.0f);
    EXPECT_EQ (button.getState(), FilmstripState::FadingIn);
    EXPECT_EQ (button.pulse.getTargetValue(), 0.3);

    ticks (10);
    // The release then reports changed(0.0) and end, enters Processing and starts a 60-tick
    // fade-out.
    mouse.release (400.0f, -30.0f); // let go anywhere: learning ends all the same
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (1.0f), changed (0.0f), end() }));
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    EXPECT_EQ (button.getValue(), 0.0f);
    EXPECT_EQ (button.getState(), FilmstripState::FadingOut);
    EXPECT_EQ (button.alphaRamp.length, 60);
    EXPECT_EQ (button.pulse.getTargetValue(), 1.0);
}

TEST_F (OWLearnButtonTest, PressWhileTheHostAlreadyLearnsRestartsNoFadeButStillReports)
{
    // The host value enters Learning and starts the fade-in, and 12 ticks use up part of that ramp
    // before the user presses.
    button.setValue (1.0f);
    ASSERT_EQ (button.getPhase(), LearnPhase::Learning);
    ticks (12);
    const auto remaining = button.alphaRamp.remaining;

    mouse.press (100.0f, 100.0f);
    // The press leaves the running ramp as it is instead of restarting it, yet it still reports
    // its own gesture.
    EXPECT_EQ (button.alphaRamp.remaining, remaining);
    EXPECT_EQ (button.getValue(), 1.0f);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (1.0f) }));
}

TEST_F (OWLearnButtonTest, HostValuesMoveThePhaseButNeverBackToIdle)
{
    auto& repaints = RepaintRecorder::attachTo (button);

    // Even with no change of phase, the stored value causes one whole repaint.
    button.setValue (0.0f); // idle and below 0.5: stored and repainted, still idle
    EXPECT_EQ (button.getPhase(), LearnPhase::Idle);
    EXPECT_EQ (button.getState(), FilmstripState::Stopped);
    EXPECT_EQ (repaints.wholeRepaints, 1);

    button.setValue (1.0f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);
    EXPECT_EQ (button.getState(), FilmstripState::FadingIn);
    // The fade-in lasts 30 ticks, half as long as the 60-tick fade-out.
    EXPECT_EQ (button.alphaRamp.length, 30);
    EXPECT_EQ (button.pulse.getTargetValue(), 0.3);

    button.setValue (0.0f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    EXPECT_EQ (button.getState(), FilmstripState::FadingOut);
    EXPECT_EQ (button.alphaRamp.length, 60);
    EXPECT_EQ (button.pulse.getTargetValue(), 1.0);

    // Below 0.5 the phase only moves to Processing and from 0.5 up to Learning, so host values
    // never lead back to Idle.
    button.setValue (0.25f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    button.setValue (0.5f); // 0.5 counts as learning
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);

    EXPECT_TRUE (delegate.events().empty()); // host values are never reported back
}

TEST_F (OWLearnButtonTest, HostReleaseWhileHeldKeepsTheAnimationAndTheReleaseStartsNoFade)
{
    mouse.press (100.0f, 100.0f);
    ticks (5);
    // While the mouse is held, the host's release changes the phase but keeps the fade-in and the
    // pulse target of 0.3.
    button.setValue (0.0f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    EXPECT_EQ (button.getState(), FilmstripState::FadingIn);
    EXPECT_EQ (button.pulse.getTargetValue(), 0.3);

    // The user's release still closes the gesture with changed(0.0) and end, but it starts no
    // fade-out.
    mouse.release (100.0f, 100.0f);
    EXPECT_EQ (button.getState(), FilmstripState::FadingIn);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (1.0f), changed (0.0f), end() }));
}

TEST_F (OWLearnButtonTest, SetPhaseToTheSamePhaseDoesNothingAndIdleWhileHeldKeepsPlaying)
{
    auto& repaints = RepaintRecorder::attachTo (button);
    // Setting the phase the button already has triggers no repaint.
    button.setPhase (LearnPhase::Idle);
    EXPECT_EQ (repaints.total(), 0);

    mouse.press (100.0f, 100.0f);
    button.setPhase (LearnPhase::Idle); // the editor's timer finds no profile
    EXPECT_EQ (button.getPhase(), LearnPhase::Idle);
    EXPECT_EQ (button.getState(), FilmstripState::FadingIn);

    // The constructor's start in Processing: a fade-out of the still invisible strip, no report.
    ProbeLearnButton opened;
    opened.setPhase (LearnPhase::Processing);
    EXPECT_EQ (opened.getState(), FilmstripState::FadingOut);
    // A single tick is enough to bring this fade-out to Stopped.
    opened.update();
    EXPECT_EQ (opened.getState(), FilmstripState::Stopped);
}

TEST_F (OWLearnButtonTest, ProcessingTicksRepaintOnlyTheTurningSquare)
{
    // Processing spins the turning image, so each tick adds exactly one rotationStep.
    button.setPhase (LearnPhase::Processing);
    auto& repaints = RepaintRecorder::attachTo (button);

    for (int tick = 1; tick <= 3; ++tick)
    {
        const auto before = button.rotation;
        button.update();
        EXPECT_FLOAT_EQ (button.rotation - before, button.rotationStep);
    }

    EXPECT_EQ (repaints.wholeRepaints, 0);
    ASSERT_EQ (repaints.areas.size(), 3u);
    for (const auto& area : repaints.areas)
        EXPECT_EQ (area, juce::Rectangle<int> (50, 50, 100, 100));

    // While learning, the whole button repaints on every tick.
    repaints.clear();
    // setValue repaints by itself, so the recorder is cleared again to count only the ticks that
    // follow.
    button.setValue (1.0f);
    repaints.clear();
    ticks (2);
    EXPECT_EQ (repaints.wholeRepaints, 2);
    EXPECT_TRUE (repaints.areas.empty());
}

TEST_F (OWLearnButtonTest, IdleAtRestNeitherTurnsNorRepaints)
{
    auto& repaints = RepaintRecorder::attachTo (button);
    ticks (5);
    EXPECT_EQ (repaints.total(), 0);
    EXPECT_EQ (button.rotation, 0.0f);

    // Back to idle after learning: the button moves until the fade and the pulse have settled.
    mouse.press (100.0f, 100.0f);
    mouse.release (100.0f, 100.0f);
    // The 61 ticks outlast the 60-tick fade-out, and the pulse moves only on paints, so rendering
    // continues until it settles.
    button.setPhase (LearnPhase::Idle);
    ticks (61);
    ASSERT_EQ (button.getState(), FilmstripState::Stopped);
    while (button.pulse.isSmoothing())
        render();

    const auto rotation = button.rotation;
    repaints.clear();
    ticks (5);
    EXPECT_EQ (repaints.total(), 0);
    EXPECT_EQ (button.rotation, rotation);
}

TEST_F (OWLearnButtonTest, RotationWrapsAndNeverExceedsAFullTurn)
{
    button.setPhase (LearnPhase::Processing);
    bool wrapped = false;
    // 2600 ticks are more than the 2520 needed for one turn, so at least one wrap has to happen,
    // and each tick is checked to stay at or below twoPi.
    for (int tick = 0; tick < 2600; ++tick)
    {
        const auto before = button.rotation;
        button.update();
        ASSERT_LE (button.rotation, juce::MathConstants<float>::twoPi) << tick;
        wrapped = wrapped || button.rotation < before;
    }
    EXPECT_TRUE (wrapped); // one turn takes 2520 ticks
}

TEST_F (OWLearnButtonTest, WidthSetsTheFilmstripScale)
{
    // A width of 100 gives a scale of 0.5 and a width of 200 gives 1.0, so the scale follows the
    // width relative to 200.
    button.setSize (100, 100);
    EXPECT_EQ (button.scale, 0.5f);
    button.setSize (200, 200);
    EXPECT_EQ (button.scale, 1.0f);
}

TEST_F (OWLearnButtonTest, EnteringAndLeavingAskForTheLearnInfo)
{
    mouse.enter (100.0f, 100.0f);
    mouse.exit (0.0f, 0.0f);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { show(), hide() }));
}

TEST_F (OWLearnButtonTest, DisabledButtonOrParentIgnoresPresses)
{
    // A disabled button and then an enabled button inside a disabled parent both ignore the press
    // and the release.
    button.setEnabled (false);
    mouse.press (100.0f, 100.0f);
    mouse.release (100.0f, 100.0f);

    juce::Component parent;
    parent.addAndMakeVisible (button);
    button.setEnabled (true);
    parent.setEnabled (false);
    mouse.press (100.0f, 100.0f);
    mouse.release (100.0f, 100.0f);
    // Detached before the local parent is destroyed.
    parent.removeChildComponent (&button);

    EXPECT_TRUE (delegate.events().empty());
    EXPECT_EQ (button.getPhase(), LearnPhase::Idle);
    EXPECT_EQ (button.getValue(), 0.0f);
}

TEST_F (OWLearnButtonTest, WithoutADelegatePressesStillAnimate)
{
    button.setDelegate (nullptr);
    mouse.enter (100.0f, 100.0f);
    mouse.press (100.0f, 100.0f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Learning);
    mouse.release (100.0f, 100.0f);
    EXPECT_EQ (button.getPhase(), LearnPhase::Processing);
    // With no delegate set, the recording delegate gets no calls at all, not even value queries.
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (OWLearnButtonTest, EarPulsesBetweenFullAndThreeTenthsOnePaintPerStep)
{
    // Each paint moves the pulse by 0.7 / 24, so 24 paints take it from 1.0 exactly to 0.3.
    mouse.press (100.0f, 100.0f);

    for (int i = 0; i < 24; ++i)
        render();
    EXPECT_DOUBLE_EQ (button.pulse.getCurrentValue(), 0.3);
    EXPECT_EQ (button.pulse.getTargetValue(), 1.0); // sent back up on the paint that arrived

    for (int i = 0; i < 24; ++i)
        render();
    EXPECT_DOUBLE_EQ (button.pulse.getCurrentValue(), 1.0);
    EXPECT_EQ (button.pulse.getTargetValue(), 0.3);

    // Ticks do not step the pulse.
    ticks (10);
    EXPECT_DOUBLE_EQ (button.pulse.getCurrentValue(), 1.0);

    // Once inactive, the next paint aims it at full opacity again.
    render();
    mouse.release (100.0f, 100.0f);
    render();
    EXPECT_EQ (button.pulse.getTargetValue(), 1.0);
}

TEST_F (OWLearnButtonTest, DrawsTheIdleEarAndTheTurningImageAtFullOpacity)
{
    giveImages();
    const auto image = render();

    // Rotation is still 0, so the bar of the turning image lies unturned at the top of the square,
    // in row 52.
    EXPECT_EQ (image.getPixelAt (100, 100), juce::Colours::red);   // ear, centre of (50, 50, 100, 100)
    EXPECT_EQ (image.getPixelAt (100, 52), juce::Colours::yellow); // the unturned bar at the top
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);           // no filmstrip while stopped
    EXPECT_EQ (image.getPixelAt (45, 100).getAlpha(), 0);          // outside the square
}

TEST_F (OWLearnButtonTest, DrawsTheFilmstripAndThePulsingEarWhileLearning)
{
    giveImages();
    mouse.press (100.0f, 100.0f);
    // 15 of the 30 fade-in ticks give an alpha of 0.5, and the frame index is 15 % 2 = 1 because
    // the strip has two frames.
    ticks (15); // alpha 0.5, frame 15 % 2 = 1
    EXPECT_EQ (button.getCurrentFrame(), 1);

    for (int i = 0; i < 11; ++i)
        render();
    const auto image = render(); // the twelfth step: pulse 1 - 12 x 0.7 / 24 = 0.65

    const auto corner = image.getPixelAt (10, 10);
    // The cyan frame drawn at alpha 0.5 gives about 255 × 0.5 ≈ 128.
    EXPECT_NEAR (corner.getAlpha(), 128, 2);
    EXPECT_EQ (corner.getGreen(), 255); // cyan: the second frame
    EXPECT_EQ (corner.getBlue(), 255);

    // The lime ear at a pulse of 0.65 keeps green near full and covers most of the frame's blue.
    const auto ear = image.getPixelAt (100, 100); // the active ear over the frame
    EXPECT_GT (ear.getGreen(), 250);
    EXPECT_LT (ear.getBlue(), 255 - 150);

    EXPECT_EQ (image.getPixelAt (100, 52), juce::Colours::white); // turning image at full opacity
}

TEST_F (OWLearnButtonTest, WithoutImagesNothingIsDrawnInAnyPhase)
{
    // The three steps check idle, learning after a press and processing after a release.
    for (int step = 0; step < 3; ++step)
    {
        if (step == 1)
            mouse.press (100.0f, 100.0f);
        if (step == 2)
            mouse.release (100.0f, 100.0f);
        ticks (10);

        const auto image = render();
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 200; x += 3)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << step << ": " << x << "," << y;
    }
}

TEST_F (OWLearnButtonTest, LabelGoesIntoTheBackgroundOnlyWhenShown)
{
    button.text = "LEARN";
    button.textStyle.textColour = 0xffffffff;

    auto drawLabel = [this]
    {
        juce::Image layer (juce::Image::ARGB, 400, 500, true);
        juce::Graphics g (layer);
        // The label is drawn below the 400 x 400 area it is given, so only the band from row 400
        // to 499 is counted.
        button.drawText (g, { 0.0f, 0.0f, 400.0f, 400.0f }, { 0.0f, 0.0f });
        int inked = 0;
        for (int y = 400; y < 500; ++y)
            for (int x = 0; x < 400; ++x)
                inked += layer.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return inked;
    };

    EXPECT_GT (drawLabel(), 0);
    button.showLabel = false;
    EXPECT_EQ (drawLabel(), 0);
}

// While the mouse holds the button it stays active, whatever its value and phase say: after the
// host sent Learn back to 0, and after that also a change of phase to Idle.
TEST_F (OWLearnButtonTest, HeldButtonDrawsTheActiveEarAfterAHostReleaseOrAPhaseReset)
{
    // Each iteration applies the host release again, and the second one also resets the phase to
    // Idle, so both cases are checked while the mouse is still held.
    giveImages();
    mouse.press (100.0f, 100.0f);

    for (const bool thenIdle : { false, true })
    {
        SCOPED_TRACE (thenIdle ? "host release, then Idle" : "host release");
        button.setValue (0.0f);
        if (thenIdle)
            button.setPhase (LearnPhase::Idle);
        ASSERT_LT (button.getValue(), 0.5f);
        ASSERT_NE (button.getPhase(), LearnPhase::Learning);

        const auto image = render();
        const auto ear = image.getPixelAt (100, 100);
        EXPECT_GT (ear.getGreen(), 200) << ear.toString();            // the lime active ear ...
        EXPECT_LT (ear.getRed(), 50) << ear.toString();               // ... not the red idle one
        EXPECT_EQ (image.getPixelAt (100, 52), juce::Colours::white); // the active turning image
    }
}
