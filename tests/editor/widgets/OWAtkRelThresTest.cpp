#include "editor/widgets/OWAtkRelThres.h"
#include "editor/widgets/RecordingDelegate.h"
#include "editor/widgets/RepaintRecorder.h"
#include "editor/widgets/SyntheticMouse.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Kind = RecordingDelegate::Kind;
using Call = RecordingDelegate::Call;

// The editor's binding: attack, release and threshold handles on Attack, Release and Threshold.
struct OWAtkRelThresTest : public ::testing::Test
{
    void SetUp() override { setUpControl (326, 167); }

    void setUpControl (int width, int height)
    {
        control.setBounds (0, 0, width, height);
        control.setVisible (true);
        control.parameterIndices = { { paramAttack, paramRelease, paramThreshold } };
        control.setDelegate (&delegate);
    }

    // Brings the host's values in, as the editor's timer does, and forgets the traffic.
    void setValues (float attack, float release, float threshold)
    {
        delegate.values[paramAttack] = attack;
        delegate.values[paramRelease] = release;
        delegate.values[paramThreshold] = threshold;
        control.syncFromDelegate (false);
        delegate.clear();
    }

    juce::Point<float> centre (int32_t handle) { return control.getHandleCentre (handle); }

    // Compares the recorded events with the expected ones, values to within float rounding.
    void expectEvents (const std::vector<Call>& expected)
    {
        const auto actual = delegate.events();
        ASSERT_EQ (actual.size(), expected.size()) << ::testing::PrintToString (actual);
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ (actual[i].kind, expected[i].kind) << i << ": " << actual[i];
            EXPECT_EQ (actual[i].source, expected[i].source) << i;
            EXPECT_EQ (actual[i].parameterIndex, expected[i].parameterIndex) << i << ": " << actual[i];
            EXPECT_FLOAT_EQ (actual[i].value, expected[i].value) << i << ": " << actual[i];
        }
    }

    Call changed (int32_t index, float value) { return { Kind::parameterChanged, &control, index, value }; }
    Call begin (int32_t index) { return { Kind::beginGesture, &control, index, 0.0f }; }
    Call end (int32_t index) { return { Kind::endGesture, &control, index, 0.0f }; }
    Call show (int32_t index) { return { Kind::showInfo, &control, index, 0.0f }; }
    Call hide (int32_t index) { return { Kind::hideInfo, &control, index, 0.0f }; }

    OWAtkRelThres control;
    RecordingDelegate delegate;
    SyntheticMouse mouse { control };
};

juce::Image render (OWAtkRelThres& control)
{
    juce::Image image (juce::Image::ARGB, control.getWidth(), control.getHeight(), true);
    juce::Graphics g (image);
    control.paint (g);
    return image;
}

bool isColour (juce::Colour pixel, juce::uint32 rgb, int tolerance = 12)
{
    const juce::Colour expected (rgb | 0xff000000u);
    return pixel.getAlpha() > 200 && std::abs (pixel.getRed() - expected.getRed()) <= tolerance
           && std::abs (pixel.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (pixel.getBlue() - expected.getBlue()) <= tolerance;
}
} // namespace

TEST_F (OWAtkRelThresTest, StartsWithItsOwnValuesAndNoBaseBinding)
{
    OWAtkRelThres fresh;
    fresh.parameterIndices = { { paramAttack, paramRelease, paramThreshold } };
    EXPECT_EQ (fresh.getParameterValue (paramAttack), 0.0125f);
    EXPECT_EQ (fresh.getParameterValue (paramRelease), 0.125f);
    EXPECT_EQ (fresh.getParameterValue (paramThreshold), 0.5f);
    EXPECT_EQ (fresh.getValue(), 0.0f);
    EXPECT_EQ (fresh.getParameterIndex(), -1);
}

TEST_F (OWAtkRelThresTest, HandlesSitWhereTheirValuesPutThem)
{
    // m = 15, inner width 296, inner height 137 at 326 x 167.
    setValues (0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::attackHandle).x, 15.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::attackHandle).y, 15.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::releaseHandle).x, 311.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::thresholdHandle).x, 163.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::thresholdHandle).y, 151.0f);

    setValues (1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::attackHandle).x, 133.4f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::releaseHandle).x, 192.6f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::releaseHandle).y, 15.0f);
    EXPECT_FLOAT_EQ (centre (OWAtkRelThres::thresholdHandle).y, 15.0f);
}

TEST_F (OWAtkRelThresTest, HitTestReachesJustUnderSeventeenPixelsAndPrefersTheEarlierHandle)
{
    setValues (0.0f, 0.0f, 0.0f);
    const auto a = centre (OWAtkRelThres::attackHandle);
    EXPECT_EQ (control.hitTestHandle (a.x + 16.9f, a.y), OWAtkRelThres::attackHandle);
    EXPECT_EQ (control.hitTestHandle (a.x, a.y + 16.9f), OWAtkRelThres::attackHandle);
    EXPECT_EQ (control.hitTestHandle (a.x + 17.0f, a.y), OWAtkRelThres::noHandle);
    EXPECT_EQ (control.hitTestHandle (a.x + 12.0f, a.y + 12.1f), OWAtkRelThres::noHandle); // 17.04 away

    const auto r = centre (OWAtkRelThres::releaseHandle);
    const auto t = centre (OWAtkRelThres::thresholdHandle);
    EXPECT_EQ (control.hitTestHandle (r.x, r.y), OWAtkRelThres::releaseHandle);
    EXPECT_EQ (control.hitTestHandle (t.x, t.y), OWAtkRelThres::thresholdHandle);
    EXPECT_EQ (control.hitTestHandle (163.0f, 80.0f), OWAtkRelThres::noHandle);

    // Attack and threshold near 1: the centres are 0.1 x 296 apart; a point between them belongs
    // to the attack handle.
    setValues (1.0f, 0.0f, 1.0f);
    EXPECT_EQ (control.hitTestHandle (148.0f, 15.0f), OWAtkRelThres::attackHandle);
    EXPECT_EQ (control.hitTestHandle (162.0f, 15.0f), OWAtkRelThres::thresholdHandle);
}

TEST_F (OWAtkRelThresTest, HoveringAHandleAsksForItsInfoOnEveryMove)
{
    setValues (0.0f, 0.0f, 0.5f);
    const auto t = centre (OWAtkRelThres::thresholdHandle);
    const auto r = centre (OWAtkRelThres::releaseHandle);

    mouse.enter (100.0f, 100.0f); // empty space: nothing
    mouse.move (t.x, t.y);
    mouse.move (t.x + 3.0f, t.y);
    mouse.move (100.0f, 100.0f); // off the handle: nothing, hovered stays Threshold
    mouse.move (r.x - 2.0f, r.y + 2.0f);
    mouse.exit (330.0f, 10.0f);

    EXPECT_EQ (delegate.events(),
               (std::vector<Call> { show (paramThreshold), show (paramThreshold), show (paramRelease), hide (paramRelease) }));

    // The editor asks the control for the hovered handle's value.
    EXPECT_EQ (control.getParameterValue (paramRelease), 0.0f);
    EXPECT_EQ (control.getParameterValue (paramThreshold), 0.5f);
}

TEST_F (OWAtkRelThresTest, EnteringOntoAHandleShowsItsInfoAndLeavingUnhoveredHidesIndexMinusOne)
{
    setValues (0.0f, 0.0f, 0.5f);
    mouse.exit (0.0f, 0.0f);
    const auto a = centre (OWAtkRelThres::attackHandle);
    mouse.enter (a.x, a.y);

    EXPECT_EQ (delegate.events(), (std::vector<Call> { hide (-1), show (paramAttack) }));
}

TEST_F (OWAtkRelThresTest, MovesDuringAPressShowNothingButEnteringStillDoes)
{
    setValues (0.0f, 0.0f, 0.5f);
    mouse.press (100.0f, 100.0f);
    const auto t = centre (OWAtkRelThres::thresholdHandle);
    mouse.move (t.x, t.y);
    EXPECT_TRUE (delegate.events().empty());

    mouse.enter (t.x, t.y);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { show (paramThreshold) }));
}

TEST_F (OWAtkRelThresTest, AttackDragIsOneGestureWithAChangePerEvent)
{
    // 330 pixels wide: inner width 300, so the attack travels 120 pixels from 0 to 1.
    setUpControl (330, 167);
    setValues (0.0f, 0.0f, 0.5f);
    const auto a = centre (OWAtkRelThres::attackHandle); // (15, 15)

    mouse.press (a.x, a.y);
    mouse.drag (a.x + 60.0f, a.y);
    mouse.drag (a.x + 60.0f, a.y + 30.0f); // no horizontal move: reported unchanged
    mouse.drag (a.x + 120.0f, a.y);
    mouse.drag (a.x + 200.0f, a.y); // past the end: stays at 1
    mouse.drag (a.x - 10.0f, a.y);  // all the way back: clamped at 0
    mouse.release (a.x - 10.0f, a.y);

    EXPECT_EQ (delegate.events(),
               (std::vector<Call> { begin (paramAttack), changed (paramAttack, 0.5f), changed (paramAttack, 0.5f),
                                    changed (paramAttack, 1.0f), changed (paramAttack, 1.0f), changed (paramAttack, 0.0f),
                                    end (paramAttack) }));
}

TEST_F (OWAtkRelThresTest, OptionKeyScalesTheDragByATenthButTheMouseIsTrackedUnscaled)
{
    setUpControl (330, 167);
    setValues (0.0f, 0.0f, 0.5f);
    const auto a = centre (OWAtkRelThres::attackHandle);

    mouse.press (a.x, a.y);
    mouse.drag (a.x + 120.0f, a.y, SyntheticMouse::option()); // a full-travel move in fine mode
    EXPECT_FLOAT_EQ (control.getParameterValue (paramAttack), 0.1f);

    mouse.drag (a.x + 180.0f, a.y); // 60 pixels on from the last position, not from a scaled one
    EXPECT_FLOAT_EQ (control.getParameterValue (paramAttack), 0.6f);

    mouse.drag (a.x + 168.0f, a.y, SyntheticMouse::option());
    mouse.release (a.x + 168.0f, a.y);
    EXPECT_FLOAT_EQ (control.getParameterValue (paramAttack), 0.59f);

    const auto calls = delegate.events();
    ASSERT_EQ (calls.size(), 5u);
    EXPECT_EQ (calls.front(), begin (paramAttack));
    EXPECT_EQ (calls.back(), end (paramAttack));
}

TEST_F (OWAtkRelThresTest, ReleaseHandleFollowsTheMouseTheOtherWay)
{
    setUpControl (330, 167);
    setValues (0.0f, 0.5f, 0.5f);
    const auto r = centre (OWAtkRelThres::releaseHandle); // 315 - 60 = 255

    mouse.press (r.x + 1.0f, r.y - 1.0f);
    mouse.drag (r.x - 59.0f, r.y - 1.0f); // left raises the release
    mouse.drag (r.x + 1.0f, r.y);         // back to where it started
    mouse.drag (r.x + 13.0f, r.y, SyntheticMouse::option());
    mouse.release (0.0f, 0.0f);

    expectEvents ({ begin (paramRelease), changed (paramRelease, 1.0f), changed (paramRelease, 0.5f),
                    changed (paramRelease, 0.49f), end (paramRelease) });
}

TEST_F (OWAtkRelThresTest, ThresholdDragUpByTheInnerHeightReachesExactlyOne)
{
    setValues (0.0f, 0.0f, 0.0f);
    const auto t = centre (OWAtkRelThres::thresholdHandle); // (163, 151); inner height 137

    mouse.press (t.x, t.y);
    mouse.drag (t.x + 40.0f, t.y); // sideways: the threshold takes no x, reported unchanged
    mouse.drag (t.x, t.y - 137.0f);
    mouse.drag (t.x, t.y - 150.0f); // further up: stays at 1
    mouse.release (t.x, t.y - 150.0f);

    EXPECT_EQ (delegate.events(),
               (std::vector<Call> { begin (paramThreshold), changed (paramThreshold, 0.0f), changed (paramThreshold, 1.0f),
                                    changed (paramThreshold, 1.0f), end (paramThreshold) }));
}

TEST_F (OWAtkRelThresTest, PressOutsideTheHandlesOpensNoGestureAndDragsNothing)
{
    setValues (0.2f, 0.3f, 0.4f);
    auto& repaints = RepaintRecorder::attachTo (control);

    mouse.press (163.0f, 40.0f);
    mouse.drag (200.0f, 10.0f);
    mouse.release (200.0f, 10.0f);

    EXPECT_TRUE (delegate.events().empty());
    EXPECT_EQ (repaints.wholeRepaints, 2); // press and release
    EXPECT_EQ (control.getParameterValue (paramAttack), 0.2f);
    EXPECT_EQ (control.getParameterValue (paramRelease), 0.3f);
    EXPECT_EQ (control.getParameterValue (paramThreshold), 0.4f);
}

TEST_F (OWAtkRelThresTest, HostValueArrivingMidDragIsWhereTheNextEventContinues)
{
    setUpControl (330, 167);
    setValues (0.0f, 0.0f, 0.5f);
    const auto a = centre (OWAtkRelThres::attackHandle);

    mouse.press (a.x, a.y);
    mouse.drag (a.x + 12.0f, a.y); // 0.1
    delegate.values[paramAttack] = 0.5f;
    EXPECT_TRUE (control.syncFromDelegate (false));
    mouse.drag (a.x + 24.0f, a.y); // 0.5 + 0.1
    mouse.release (a.x + 24.0f, a.y);

    expectEvents ({ begin (paramAttack), changed (paramAttack, 0.1f), changed (paramAttack, 0.6f), end (paramAttack) });
}

TEST_F (OWAtkRelThresTest, DoubleClickResetsTheHandleInAGestureOfItsOwn)
{
    setValues (0.2f, 0.9f, 0.4f);
    delegate.defaults[paramRelease] = 0.1239049f;
    const auto r = centre (OWAtkRelThres::releaseHandle);

    mouse.doubleClick (r.x, r.y);

    // The two clicks of the double-click each open and close an empty gesture first.
    EXPECT_EQ (delegate.events(),
               (std::vector<Call> { begin (paramRelease), end (paramRelease), begin (paramRelease), end (paramRelease),
                                    begin (paramRelease), changed (paramRelease, 0.1239049f), end (paramRelease) }));
    EXPECT_EQ (control.getParameterValue (paramRelease), 0.1239049f);

    // The default is asked for between the clicks' gestures and the reset's.
    const auto& calls = delegate.calls;
    ASSERT_EQ (calls.size(), 8u);
    EXPECT_EQ (calls[4], (Call { Kind::getDefaultValue, nullptr, paramRelease, 0.1239049f }));
}

TEST_F (OWAtkRelThresTest, DoubleClickAwayFromHandlesOrWhileDisabledDoesNothing)
{
    setValues (0.2f, 0.9f, 0.4f);
    delegate.defaults[paramThreshold] = 0.5f;
    auto& repaints = RepaintRecorder::attachTo (control);

    control.mouseDoubleClick (mouse.event (163.0f, 40.0f, {}, 2));
    EXPECT_TRUE (delegate.calls.empty());
    EXPECT_EQ (repaints.total(), 0);

    control.setEnabled (false);
    const auto t = centre (OWAtkRelThres::thresholdHandle);
    control.mouseDoubleClick (mouse.event (t.x, t.y, {}, 2));
    EXPECT_TRUE (delegate.calls.empty());
    EXPECT_EQ (control.getParameterValue (paramThreshold), 0.4f);

    // The other handlers still work while disabled.
    mouse.press (t.x, t.y);
    mouse.release (t.x, t.y);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin (paramThreshold), end (paramThreshold) }));
}

TEST_F (OWAtkRelThresTest, WithoutADelegateDraggingStillMovesTheHandles)
{
    setUpControl (330, 167);
    setValues (0.0f, 0.0f, 0.5f);
    control.setDelegate (nullptr);
    const auto a = centre (OWAtkRelThres::attackHandle);

    mouse.enter (a.x, a.y);
    mouse.press (a.x, a.y);
    mouse.drag (a.x + 30.0f, a.y);
    mouse.release (a.x + 30.0f, a.y);
    control.mouseDoubleClick (mouse.event (a.x + 30.0f, a.y, {}, 2));
    mouse.exit (0.0f, 0.0f);

    EXPECT_FLOAT_EQ (control.getParameterValue (paramAttack), 0.25f);
    EXPECT_TRUE (delegate.calls.empty());
}

TEST_F (OWAtkRelThresTest, ParameterValueLooksUpTheHandleByIndex)
{
    setValues (0.1f, 0.2f, 0.3f);
    EXPECT_EQ (control.getParameterValue (paramAttack), 0.1f);
    EXPECT_EQ (control.getParameterValue (paramRelease), 0.2f);
    EXPECT_EQ (control.getParameterValue (paramThreshold), 0.3f);
    EXPECT_EQ (control.getParameterValue (paramHpf), 0.0f);
    EXPECT_EQ (control.getParameterValue (-1), 0.0f);
}

TEST_F (OWAtkRelThresTest, SyncTakesChangedValuesOverWithOneRepaint)
{
    setValues (0.1f, 0.2f, 0.3f);
    auto& repaints = RepaintRecorder::attachTo (control);

    EXPECT_FALSE (control.syncFromDelegate (false));
    EXPECT_FALSE (control.syncFromDelegate (true));
    EXPECT_EQ (repaints.total(), 0);
    EXPECT_TRUE (delegate.events().empty());

    delegate.values[paramAttack] = 0.7f;
    delegate.values[paramThreshold] = 0.9f;
    EXPECT_TRUE (control.syncFromDelegate (false));
    EXPECT_EQ (repaints.wholeRepaints, 1);
    EXPECT_TRUE (delegate.events().empty());
    EXPECT_EQ (control.getParameterValue (paramAttack), 0.7f);
    EXPECT_EQ (control.getParameterValue (paramRelease), 0.2f);
    EXPECT_EQ (control.getParameterValue (paramThreshold), 0.9f);

    delegate.values[paramRelease] = 0.4f;
    delegate.values[paramThreshold] = 0.0f;
    EXPECT_TRUE (control.syncFromDelegate (true));
    EXPECT_EQ (repaints.wholeRepaints, 2);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { changed (paramRelease, 0.4f), changed (paramThreshold, 0.0f) }));
}

TEST_F (OWAtkRelThresTest, DrawsTheEnvelopeThresholdLineAreaAndHandles)
{
    setValues (0.5f, 0.5f, 0.5f);
    const auto image = render (control);
    // m 15, xA = 15 + 59.2, xR = 311 - 59.2, threshold line at y = 15 + 0.5 x 136 = 83.

    // The flat top of the envelope, between the attack and release handles.
    EXPECT_TRUE (isColour (image.getPixelAt (130, 15), 0xeaeaeb)) << image.getPixelAt (130, 15).toString();

    // The threshold line, away from the threshold handle in the middle.
    EXPECT_TRUE (isColour (image.getPixelAt (100, 82), 0x50e3c2)) << image.getPixelAt (100, 82).toString();
    EXPECT_TRUE (isColour (image.getPixelAt (230, 82), 0x50e3c2)) << image.getPixelAt (230, 82).toString();

    // The area under the line is tinted, the space above it inside the envelope is left clear.
    EXPECT_NEAR (image.getPixelAt (100, 110).getAlpha(), 0x33, 2);
    EXPECT_EQ (image.getPixelAt (100, 60).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 100).getAlpha(), 0); // outside the inset

    // Handles: a translucent halo around an opaque dot.
    const auto a = centre (OWAtkRelThres::attackHandle);
    const auto t = centre (OWAtkRelThres::thresholdHandle);
    EXPECT_TRUE (isColour (image.getPixelAt (juce::roundToInt (a.x), juce::roundToInt (a.y)), 0xeaeaeb));
    EXPECT_TRUE (isColour (image.getPixelAt (juce::roundToInt (t.x), juce::roundToInt (t.y)), 0x50e3c2));
    EXPECT_NEAR (image.getPixelAt (juce::roundToInt (a.x), juce::roundToInt (a.y) + 5).getAlpha(), 0x80, 2);
}

TEST_F (OWAtkRelThresTest, DraggedHandleGrowsAndItsCurveTurnsWhite)
{
    setValues (0.5f, 0.5f, 0.5f);
    const auto a = centre (OWAtkRelThres::attackHandle);
    const auto r = centre (OWAtkRelThres::releaseHandle);

    // A point on the attack curve, where the pixel row y = 100 meets it (left of the threshold).
    auto brightestRedOnRow = [] (const juce::Image& image, int y, int x0, int x1)
    {
        int best = 0;
        for (int x = x0; x < x1; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() > 200)
                best = juce::jmax (best, static_cast<int> (pixel.getRed()));
        }
        return best;
    };

    const auto idle = render (control);
    mouse.press (a.x, a.y);
    const auto dragged = render (control);
    mouse.release (a.x, a.y);

    EXPECT_LT (brightestRedOnRow (idle, 100, 15, 40), 240);
    EXPECT_EQ (brightestRedOnRow (dragged, 100, 15, 40), 255);
    EXPECT_LT (brightestRedOnRow (dragged, 100, 290, 315), 240); // the release curve stays grey

    // The halo of the dragged handle reaches r x 1.1 = 8.25 pixels.
    // Pixel (74, 22) has its centre 7.5 pixels below the handle's: on the edge of the idle halo,
    // well inside the dragged one.
    const auto haloProbe = [&] (const juce::Image& image) { return image.getPixelAt (74, 22).getAlpha(); };
    EXPECT_LT (haloProbe (idle), 100);
    EXPECT_GT (haloProbe (dragged), 130);

    mouse.press (r.x, r.y);
    const auto releaseDragged = render (control);
    mouse.release (r.x, r.y);
    EXPECT_EQ (brightestRedOnRow (releaseDragged, 100, 290, 315), 255);
    EXPECT_LT (brightestRedOnRow (releaseDragged, 100, 15, 40), 240);
}

TEST_F (OWAtkRelThresTest, DraggedThresholdLineIsThicker)
{
    setValues (0.5f, 0.5f, 0.5f);
    const auto t = centre (OWAtkRelThres::thresholdHandle);

    auto coverageAt = [] (const juce::Image& image, int x)
    {
        int sum = 0;
        for (int y = 78; y < 90; ++y)
            sum += image.getPixelAt (x, y).getGreen();
        return sum;
    };

    const auto idle = render (control);
    mouse.press (t.x, t.y);
    const auto dragged = render (control);
    mouse.release (t.x, t.y);

    EXPECT_GT (coverageAt (dragged, 100), coverageAt (idle, 100));
}

TEST_F (OWAtkRelThresTest, ThresholdAtTheTopRunsAlongTheTopEdgeBetweenTheHandles)
{
    setValues (0.25f, 0.25f, 1.0f);
    const auto image = render (control);
    const auto a = centre (OWAtkRelThres::attackHandle);
    const auto r = centre (OWAtkRelThres::releaseHandle);

    // Row 14 is the upper half of the line, above the tinted area.
    for (const auto x : { juce::roundToInt (a.x) + 20, 120, 200, juce::roundToInt (r.x) - 20 })
        EXPECT_TRUE (isColour (image.getPixelAt (x, 14), 0x50e3c2)) << x << ": " << image.getPixelAt (x, 14).toString();

    // Threshold 0 puts the line one pixel above the bottom edge: no teal at the top.
    setValues (0.25f, 0.25f, 0.0f);
    const auto low = render (control);
    EXPECT_TRUE (isColour (low.getPixelAt (120, 14), 0xeaeaeb));
}

TEST_F (OWAtkRelThresTest, TinyControlDrawsNothingAndItsHandlesStayPut)
{
    setUpControl (30, 30); // no larger than four handle radii: no inner area
    setValues (0.5f, 0.5f, 0.5f);
    const auto image = render (control);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    mouse.press (15.0f, 15.0f);
    mouse.drag (25.0f, 5.0f);
    mouse.release (25.0f, 5.0f);
    EXPECT_EQ (control.getParameterValue (paramAttack), 0.5f);
    EXPECT_EQ (delegate.callsOfKind (Kind::parameterChanged), (std::vector<Call> { changed (paramAttack, 0.5f) }));
}

// Each handle's halo over an empty picture, idle and while that handle is dragged, probed 5
// pixels from its centre: outside the dot, inside the halo, clear of every line.
TEST_F (OWAtkRelThresTest, HaloColoursIdleAndDragged)
{
    struct Case
    {
        int32_t handle;
        bool dragged;
        juce::uint32 halo; // ARGB
        float probeDy;     // above the threshold line for the threshold handle, below the top edge for the others
    };

    // clang-format off
    const Case cases[] {
        { OWAtkRelThres::attackHandle, false, 0x80ffffff, 5.0f },
        { OWAtkRelThres::attackHandle, true, 0x8cffffff, 5.0f },
        { OWAtkRelThres::releaseHandle, false, 0x80ffffff, 5.0f },
        { OWAtkRelThres::releaseHandle, true, 0x8cffffff, 5.0f },
        { OWAtkRelThres::thresholdHandle, false, 0x5c50e3c2, -5.0f },
        { OWAtkRelThres::thresholdHandle, true, 0x8050e3c2, -5.0f },
    };
    // clang-format on

    setValues (0.5f, 0.5f, 0.5f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "handle " << c.handle << (c.dragged ? " dragged" : " idle"));
        const auto at = centre (c.handle);
        if (c.dragged)
            mouse.press (at.x, at.y);

        const auto image = render (control);
        if (c.dragged)
            mouse.release (at.x, at.y);

        const auto pixel = image.getPixelAt (static_cast<int> (at.x), static_cast<int> (at.y + c.probeDy));
        const juce::Colour expected (c.halo);
        EXPECT_NEAR (pixel.getAlpha(), expected.getAlpha(), 1) << pixel.toString();
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 3) << pixel.toString();
        EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 3) << pixel.toString();
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 3) << pixel.toString();
    }
}

// The tinted area under the threshold follows the attack and release curves down to the bottom
// edge: its curved sides are those curves' own pieces, not a looser or tighter bend.
TEST_F (OWAtkRelThresTest, AreaUnderTheThresholdFollowsTheEnvelopeCurves)
{
    setValues (1.0f, 1.0f, 0.9f);
    const auto image = render (control);

    // Attack curve at 326 x 167: from (15, 152) with control (15, 15) to (133.4, 15).
    const auto attackCurveX = [] (float y)
    {
        const auto t = 1.0f - std::sqrt ((y - 15.0f) / 137.0f);
        return 15.0f + t * t * 118.4f;
    };

    for (const int row : { 50, 90, 130 })
    {
        SCOPED_TRACE (row);
        const auto left = attackCurveX (static_cast<float> (row) + 0.5f);
        const auto right = 326.0f - left; // the release curve mirrors it

        EXPECT_EQ (image.getPixelAt (juce::roundToInt (left - 3.0f), row).getAlpha(), 0);
        EXPECT_NEAR (image.getPixelAt (juce::roundToInt (left + 3.0f), row).getAlpha(), 0x33, 3);
        EXPECT_NEAR (image.getPixelAt (juce::roundToInt (right - 3.0f), row).getAlpha(), 0x33, 3);
        EXPECT_EQ (image.getPixelAt (juce::roundToInt (right + 3.0f), row).getAlpha(), 0);
    }
}
