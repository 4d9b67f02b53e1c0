/*
 * Tests OWImageKnob end to end: how a value maps to an angle, when setValue repaints, and how
 * drags, the wheel and double-clicks turn into the begin/changed/end calls recorded by a delegate.
 * They also cover disabled input, hover reporting, and painting of either a rotated front image or
 * a fallback disc with a dot. OWImageKnobInput binds the knob to parameter index 3 at 64 by 64
 * pixels and drives it with the fixture's synthetic mouse. The last group uses Composition to
 * render HushlonKnob and HushlonKnobSCHPF into a black OWBackground, then checks where back
 * images, labels and the extra label image land.
 */
#include "editor/widgets/OWImageKnob.h"
#include "editor/widgets/HushlonKnob.h"
#include "editor/widgets/HushlonKnobSCHPF.h"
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
// Parameter index the fixture binds, and the key under which tests store a default in
// delegate.defaults.
constexpr int32_t knobIndex = 3;
constexpr float editorRange = 2.4033184f;

struct OWImageKnobInput : public WidgetFixture<OWImageKnob>
{
    // Binds knobIndex and sizes the knob to 64 by 64, the size the drag arithmetic below is based
    // on.
    OWImageKnobInput() : WidgetFixture (knobIndex, 64, 64) {}

    // Presses at y0, drags through every y in ys, releases at the last one.
    void drag (int y0, const std::vector<int>& ys, juce::ModifierKeys mods = {})
    {
        // x stays at 20 throughout because only vertical travel changes the value. ys must not be
        // empty, since the release uses ys.back().
        mouse.press (20.0f, static_cast<float> (y0), mods);

        for (auto y : ys)
            mouse.drag (20.0f, static_cast<float> (y), mods);

        mouse.release (20.0f, static_cast<float> (ys.back()), mods);
    }

    OWImageKnob& knob = widget;
};

juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool isRed (juce::Colour c)
{
    // Loose thresholds accept a scaled, rotated and antialiased red pixel, not just exact red.
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60 && c.getAlpha() > 200;
}
} // namespace

// --- values and angles ------------------------------------------------------------------------

TEST (OWImageKnob, StartsUnboundWithThreeQuarterPiRange)
{
    OWImageKnob knob;
    EXPECT_EQ (knob.getValue(), 0.0f);
    EXPECT_EQ (knob.getParameterIndex(), -1);
    // The default range is 3π/4 radians on each side of upright.
    EXPECT_EQ (knob.getRotationRange(), 2.3561945f);
    EXPECT_FALSE (knob.frontImage.isValid());
}

TEST (OWImageKnob, ValueToAngleSpansTheRotationRangeEitherSide)
{
    OWImageKnob knob;
    knob.setRotationRange (editorRange);

    // The mapping is linear, angle = 2 * range * value - range, so 0.25 gives -range / 2.
    EXPECT_EQ (knob.valueToAngle (0.0f), -editorRange);
    EXPECT_EQ (knob.valueToAngle (0.5f), 0.0f);
    EXPECT_EQ (knob.valueToAngle (1.0f), editorRange);
    EXPECT_EQ (knob.valueToAngle (0.25f), (editorRange + editorRange) * 0.25f - editorRange);
}

TEST (OWImageKnob, SetValueRepaintsOnlyAChangedValue)
{
    OWImageKnob knob;
    knob.setBounds (0, 0, 64, 64);
    auto& repaints = RepaintRecorder::attachTo (knob);

    // setValue repaints only when the new value differs from the cached one. Passing false as the
    // second argument updates the value without repainting.
    knob.setValue (0.0f); // the cached value already
    EXPECT_EQ (repaints.total(), 0);

    knob.setValue (0.3f);
    EXPECT_EQ (knob.getValue(), 0.3f);
    EXPECT_EQ (repaints.total(), 1);

    knob.setValue (0.3f);
    EXPECT_EQ (repaints.total(), 1);

    knob.setValue (0.6f, false);
    EXPECT_EQ (knob.getValue(), 0.6f);
    EXPECT_EQ (repaints.total(), 1);

    knob.setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (std::isnan (knob.getValue()));
    EXPECT_EQ (repaints.total(), 2);

    knob.setValue (std::numeric_limits<float>::quiet_NaN()); // NaN never equals the cached NaN
    EXPECT_EQ (repaints.total(), 3);
}

// --- drags --------------------------------------------------------------------------------------

TEST_F (OWImageKnobInput, DragIsOneGestureWithAChangePerDragEvent)
{
    // Travel is 10, then 22, then 32 pixels, 64 in all. Each drag event reports the running value,
    // which gives begin, three changes and end: five events.
    drag (40, { 30, 8, -24 }); // 64 pixels up in three steps

    const float step1 = 10.0f * 0.45f / 64.0f;
    const float step2 = step1 + 22.0f * 0.45f / 64.0f;
    const auto events = delegate.events();
    ASSERT_EQ (events.size(), 5u);
    EXPECT_EQ (events[0], begin());
    EXPECT_EQ (events[1].kind, Kind::parameterChanged);
    EXPECT_NEAR (events[1].value, step1, 1e-6f);
    EXPECT_NEAR (events[2].value, step2, 1e-6f);
    EXPECT_EQ (events[3], changed (0.45f)); // 64 pixels on a 64-pixel knob
    EXPECT_EQ (events[4], end());
    EXPECT_EQ (knob.getValue(), 0.45f);
}

// At least 60 pixels of travel give 0.45. A 48-pixel knob moved 48 pixels gives 48 / 60 * 0.45 =
// 0.36, a 100-pixel knob needs its full 100, and the option key divides the result by ten.
TEST_F (OWImageKnobInput, DragTravelDependsOnHeightWithSixtyPixelsAtLeastAndOptionForFine)
{
    struct Case
    {
        int size;
        int pixelsUp;
        bool fine;
        float expected;
    };

    // clang-format off
    const Case cases[] = {
        { 64, 64, false, 0.45f },
        { 48, 60, false, 0.45f }, // small knobs still travel over 60 pixels
        { 48, 48, false, 0.36f },
        { 64, 64, true, 0.045f },
        { 48, 60, true, 0.045f },
        { 100, 100, false, 0.45f },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size << " up " << c.pixelsUp << " fine " << c.fine);
        knob.setSize (c.size, c.size);
        knob.setValue (0.0f);
        delegate.clear();

        // Presses at y 100 and makes a single drag step, so the only events are begin, one change
        // and end.
        drag (100, { 100 - c.pixelsUp }, c.fine ? SyntheticMouse::option() : juce::ModifierKeys());

        EXPECT_NEAR (knob.getValue(), c.expected, 1e-6f);
        ASSERT_EQ (delegate.events().size(), 3u);
        EXPECT_EQ (delegate.events()[1], changed (knob.getValue()));
    }
}

TEST_F (OWImageKnobInput, DragDownLowersAndClampsWhileStillReportingEveryEvent)
{
    knob.setValue (0.9f);
    // Clamping is applied on each event, and later motion continues from the clamped value. From
    // 0.9, 64 pixels up gives 1.35, clamped to 1. Moving back down from -128 to -64 then gives 1 -
    // 0.45 = 0.55, then 0.1, and finally 0, which stays 0.
    drag (0, { -64, -128, -64, 0, 200, 300 });

    const auto changes = delegate.callsOfKind (Kind::parameterChanged);
    ASSERT_EQ (changes.size(), 6u);
    EXPECT_EQ (changes[0].value, 1.0f);
    EXPECT_EQ (changes[1].value, 1.0f); // clamped, reported again
    EXPECT_NEAR (changes[2].value, 0.55f, 1e-6f);
    EXPECT_NEAR (changes[3].value, 0.1f, 1e-6f);
    EXPECT_EQ (changes[4].value, 0.0f);
    EXPECT_EQ (changes[5].value, 0.0f);
    EXPECT_EQ (knob.getValue(), 0.0f);
}

TEST_F (OWImageKnobInput, DragStartsFromThePressPointRoundedToWholePixels)
{
    // The rounded press point 41 equals the drag point, so there is no travel, yet the drag event
    // still reports a change.
    mouse.press (10.0f, 40.6f); // rounds to 41
    mouse.drag (10.0f, 41.0f);
    EXPECT_EQ (knob.getValue(), 0.0f);
    EXPECT_EQ (delegate.callsOfKind (Kind::parameterChanged).size(), 1u);
}

TEST_F (OWImageKnobInput, PressAndReleaseDoNotRepaintButDragDoes)
{
    auto& repaints = RepaintRecorder::attachTo (knob);

    mouse.press (10.0f, 30.0f);
    EXPECT_EQ (repaints.total(), 0);
    mouse.drag (10.0f, 20.0f);
    EXPECT_EQ (repaints.total(), 1);
    mouse.release (10.0f, 20.0f);
    EXPECT_EQ (repaints.total(), 1);

    // The reported value is whatever 10 pixels of upward travel produced; the test checks only the
    // order of calls.
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (knob.getValue()), end() }));
}

TEST (OWImageKnob, WithoutDelegateDragAndWheelStillMoveTheKnob)
{
    OWImageKnob knob;
    knob.setBounds (0, 0, 64, 64);
    auto& repaints = RepaintRecorder::attachTo (knob);
    SyntheticMouse mouse (knob);

    // Without a delegate the same rules apply: 64 pixels up gives 0.45, and a wheel delta of 0.25
    // adds 0.25 * 0.2.
    mouse.press (10.0f, 64.0f);
    mouse.drag (10.0f, 0.0f);
    mouse.release (10.0f, 0.0f);
    EXPECT_EQ (knob.getValue(), 0.45f);

    mouse.wheel (10.0f, 10.0f, 0.25f);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);

    const auto before = repaints.total();
    // The count of 2 marks the event as a double-click. With no delegate there is no default to
    // fetch, so neither the value nor the repaint count changes.
    knob.mouseDoubleClick (mouse.event (10.0f, 10.0f, {}, 2));
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f); // no default without a delegate
    EXPECT_EQ (repaints.total(), before);
}

// --- double-click, wheel, enabled state, hovering ------------------------------------------------

TEST_F (OWImageKnobInput, DoubleClickResetsToTheDefaultInAGestureOfItsOwn)
{
    delegate.defaults[knobIndex] = 0.7f;
    knob.setValue (0.2f);
    auto& repaints = RepaintRecorder::attachTo (knob);

    // The delegate is asked for the default before the gesture opens, which makes four calls in
    // all: default, begin, change and end.
    knob.mouseDoubleClick (mouse.event (10.0f, 10.0f, {}, 2));

    EXPECT_EQ (knob.getValue(), 0.7f);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), changed (0.7f), end() }));
    ASSERT_EQ (delegate.calls.size(), 4u);
    EXPECT_EQ (delegate.calls[0].kind, Kind::getDefaultValue); // the default is fetched first
    EXPECT_EQ (repaints.total(), 1);
}

// Where the double-click arrives before the second release (press, release, press, double-click,
// release), the reset's own gesture sits inside the second press's gesture. The editor's delegate
// has to cope with that nesting.
TEST_F (OWImageKnobInput, DoubleClickAsTheFrameworkDeliversItNestsTheResetInThePress)
{
    delegate.defaults[knobIndex] = 0.7f;

    mouse.press (10.0f, 10.0f);
    mouse.release (10.0f, 10.0f);
    mouse.press (10.0f, 10.0f, {}, 2);
    knob.mouseDoubleClick (mouse.event (10.0f, 10.0f, {}, 2));
    mouse.release (10.0f, 10.0f, {}, 2);

    // The first click gives begin and end, the second press opens a gesture, the reset adds begin,
    // change and end inside it, and the second release closes it.
    EXPECT_EQ (delegate.events(), (std::vector<Call> { begin(), end(), begin(), begin(), changed (0.7f), end(), end() }));
}

TEST_F (OWImageKnobInput, WheelStepsReportWithoutGesture)
{
    struct Case
    {
        float start;
        float delta;
        bool fine;
        float expected;
    };

    // Each wheel step adds delta * 0.2, or delta * 0.02 with the option key, clamped to 0..1. So
    // 0.9 + 0.2 stops at 1.0. Each step is reported as one change with no begin or end.
    const Case cases[] = {
        { 0.5f, 0.25f, false, static_cast<float> (0.5 + 0.25 * 0.2) },
        { 0.5f, 0.25f, true, static_cast<float> (0.5 + 0.25 * 0.02) },
        { 0.5f, -0.25f, false, static_cast<float> (0.5 - 0.25 * 0.2) },
        { 0.9f, 1.0f, false, 1.0f },
        { 0.1f, -1.0f, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "start " << c.start << " delta " << c.delta << " fine " << c.fine);
        knob.setValue (c.start);
        delegate.clear();

        mouse.wheel (10.0f, 10.0f, c.delta, c.fine ? SyntheticMouse::option() : juce::ModifierKeys());

        EXPECT_EQ (knob.getValue(), c.expected);
        EXPECT_EQ (delegate.events(), (std::vector<Call> { changed (c.expected) }));
    }
}

TEST_F (OWImageKnobInput, DisabledKnobIgnoresInputButStillReportsHovering)
{
    delegate.defaults[knobIndex] = 0.7f;
    knob.setValue (0.4f);

    juce::Component parent;
    parent.addAndMakeVisible (knob);

    // Disabling the parent counts as disabling the knob. Both flags are re-enabled at the top of
    // each pass so that only one component is disabled at a time.
    for (auto* disabled : { static_cast<juce::Component*> (&knob), &parent })
    {
        SCOPED_TRACE (disabled == &knob ? "knob disabled" : "parent disabled");
        knob.setEnabled (true);
        parent.setEnabled (true);
        disabled->setEnabled (false);
        delegate.clear();

        mouse.enter (10.0f, 10.0f);
        mouse.press (10.0f, 60.0f);
        mouse.drag (10.0f, 0.0f);
        mouse.release (10.0f, 0.0f);
        knob.mouseDoubleClick (mouse.event (10.0f, 0.0f, {}, 2));
        mouse.wheel (10.0f, 0.0f, 1.0f);
        mouse.exit (10.0f, 0.0f);

        EXPECT_EQ (knob.getValue(), 0.4f);
        // Only hover calls reach the delegate, and the value stays at 0.4 through drag,
        // double-click and wheel.
        EXPECT_EQ (delegate.calls, (std::vector<Call> { show(), hide() }));
    }

    // Detaches the fixture's knob from the local parent before that parent goes out of scope.
    parent.removeChildComponent (&knob);
}

TEST_F (OWImageKnobInput, EnterAndExitReportHoveringAndRepaint)
{
    auto& repaints = RepaintRecorder::attachTo (knob);

    mouse.enter (1.0f, 1.0f);
    EXPECT_EQ (repaints.total(), 1);
    mouse.exit (-1.0f, 1.0f);
    EXPECT_EQ (repaints.total(), 2);
    EXPECT_EQ (delegate.events(), (std::vector<Call> { show(), hide() }));

    // Hover changes still repaint after the delegate is removed, though nothing is reported.
    knob.setDelegate (nullptr);
    mouse.enter (1.0f, 1.0f);
    EXPECT_EQ (repaints.total(), 3); // repaints without a delegate too
}

// --- painting ----------------------------------------------------------------------------------

TEST (OWImageKnob, FrontImageTurnsWithTheValue)
{
    OWImageKnob knob;
    knob.setBounds (0, 0, 64, 64);
    // A 32-pixel face on a 64-pixel knob is drawn scaled to the knob's width.
    knob.frontImage = testimages::knobFace (32); // scaled up to the knob's width
    // With a quarter-turn range, value 1 turns the face a quarter turn clockwise and value 0 a
    // quarter turn counter-clockwise.
    knob.setRotationRange (juce::MathConstants<float>::halfPi);

    struct Case
    {
        float value;
        juce::Point<int> pointerTip; // where the pointer must show
        juce::Point<int> elsewhere;  // the disc, where a wrong rotation would put the pointer
    };

    const Case cases[] = {
        { 0.5f, { 32, 10 }, { 54, 32 } }, // upright
        { 1.0f, { 54, 32 }, { 32, 10 } }, // a quarter turn clockwise: pointing right
        { 0.0f, { 10, 32 }, { 54, 32 } }, // a quarter turn counter-clockwise: pointing left
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value);
        knob.setValue (c.value);
        const auto snapshot = knob.createComponentSnapshot (knob.getLocalBounds());

        EXPECT_TRUE (isRed (pixel (snapshot, c.pointerTip.x, c.pointerTip.y)));
        EXPECT_FALSE (isRed (pixel (snapshot, c.elsewhere.x, c.elsewhere.y)));
        EXPECT_GT (pixel (snapshot, c.elsewhere.x, c.elsewhere.y).getAlpha(), 200); // the disc is there
        // The corner lies outside the round face, so it stays fully transparent.
        EXPECT_EQ (pixel (snapshot, 1, 1).getAlpha(), 0);                           // corner outside the disc
    }
}

TEST (OWImageKnob, FallbackIsADiscWithADotThatFollowsTheValue)
{
    OWImageKnob knob;
    knob.setBounds (0, 0, 64, 64);
    knob.setRotationRange (juce::MathConstants<float>::halfPi);

    struct Case
    {
        float value;
        juce::Point<int> dot; // centre of the 5-pixel dot
    };

    // At 0.5 the dot's top-left corner is (w/2 - 2.5, 2.5): centred at (32, 5).
    const Case cases[] = { { 0.5f, { 32, 5 } }, { 1.0f, { 59, 32 } }, { 0.0f, { 5, 32 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value);
        knob.setValue (c.value);
        const auto snapshot = knob.createComponentSnapshot (knob.getLocalBounds());

        const auto dot = pixel (snapshot, c.dot.x, c.dot.y);
        // The dot is drawn opaque in 0xf0 grey over a translucent dark disc whose alpha is 0xa0.
        EXPECT_EQ (dot.getARGB(), 0xfff0f0f0u);

        const auto disc = pixel (snapshot, 32, 32);
        EXPECT_EQ (disc.getAlpha(), 0xa0);
        EXPECT_NEAR (disc.getRed(), 0x22, 1); // premultiplied storage rounds

        EXPECT_EQ (pixel (snapshot, 1, 1).getAlpha(), 0);

        // Only the expected one of the three dot places is lit.
        for (const auto& other : cases)
        {
            if (other.dot != c.dot)
            {
                // The other dot places must not be dot-coloured, which proves the dot moved rather
                // than being drawn at every angle.
                EXPECT_NE (pixel (snapshot, other.dot.x, other.dot.y).getARGB(), 0xfff0f0f0u);
            }
        }
    }
}

// --- background elements -----------------------------------------------------------------------

namespace
{
// A parent with one knob at (10, 20), composed into a black background.
struct Composition
{
    // The background is rebuilt while the knob is a child of the parent. The knob is then removed,
    // so the composed image holds only the background layer and never the live front image. The
    // tests below find the knob's area at twice its bounds, (20, 40, 2 * size, 2 * size).
    explicit Composition (juce::Component& knob, int size)
    {
        parent.setSize (200, 160);
        parent.addAndMakeVisible (knob);
        knob.setBounds (10, 20, size, size);
        background.colour = 0xff000000;
        background.rebuild (parent, 200.0f, 160.0f);
        parent.removeChildComponent (&knob);
    }

    const juce::Image& image() const { return background.getImage(); }

    juce::Component parent;
    OWBackground background;
};
} // namespace

TEST (HushlonKnob, BackImageFollowsTheKnobWidthWithItsOffset)
{
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::lime, juce::Colours::blue };

    struct Case
    {
        int size;
        int index;
    };

    // The cases bracket the width thresholds: 64 and 80 choose image 0, 63 and 48 image 1, 47 and
    // 40 image 2.
    const Case cases[] = { { 64, 0 }, { 80, 0 }, { 63, 1 }, { 48, 1 }, { 47, 2 }, { 40, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "size " << c.size);
        HushlonKnob knob;
        // Neither the image passed to setup nor the front image may appear in the background; the
        // full scan below checks that no yellow appears.
        knob.setup (testimages::solid (30, 30, juce::Colours::yellow), {}, {}); // must not be drawn
        knob.frontImage = testimages::solid (30, 30, juce::Colours::yellow);    // live only

        for (int i = 0; i < 3; ++i)
            knob.backImages[static_cast<size_t> (i)] = testimages::solid (40, 40, colours[i]);

        knob.backOffsets = { juce::Point<float> (0.0f, -6.0f), { 0.0f, -4.0f }, { 0.0f, -2.0f } };
        const int offsets[] = { -6, -4, -2 };

        EXPECT_EQ (HushlonKnob::backIndexForWidth (c.size), c.index);

        const Composition composition (knob, c.size);
        const auto& image = composition.image();

        // The area is the knob's doubled bounds: (20, 40, 2 size, 2 size).
        const int left = 20 + (2 * c.size - 40) / 2;
        const int top = 40 + (2 * c.size - 40) / 2 + offsets[c.index];
        const auto colour = colours[c.index];

        // Pixels inside both corners carry the colour and the pixels just past each edge are
        // black, which shows the back image is drawn at its own 40 by 40 size, unscaled.
        EXPECT_EQ (image.getPixelAt (left, top), colour);
        EXPECT_EQ (image.getPixelAt (left + 39, top + 39), colour);
        EXPECT_EQ (image.getPixelAt (left - 1, top + 20), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (left + 20, top - 1), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (left + 40, top + 20), juce::Colours::black);
        EXPECT_EQ (image.getPixelAt (left + 20, top + 40), juce::Colours::black);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_NE (image.getPixelAt (x, y), juce::Colours::yellow) << x << ", " << y;
    }
}

TEST (HushlonKnob, MissingBackImageDrawsNothingButTheLabel)
{
    HushlonKnob knob;
    OWTextStyle style;
    style.textColour = 0xffffffff;
    knob.setup ({}, "SMOOTH", style);

    const Composition composition (knob, 64);
    const auto& image = composition.image();
    // getTextBounds gives the label box for the knob's doubled area. Every lit pixel must fall
    // within one pixel of that box.
    const auto labelBox = knob.getTextBounds ({ 20.0f, 40.0f, 128.0f, 128.0f }, { 20.0f, 40.0f });

    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) != juce::Colours::black)
            {
                ++lit;
                ASSERT_TRUE (labelBox.expanded (1.0f).contains (static_cast<float> (x), static_cast<float> (y)))
                    << x << ", " << y;
            }

    EXPECT_GT (lit, 0);
}

TEST (HushlonKnobSCHPF, ExtraLabelImageSitsRightOfTheLabelOnKnobsFrom48Pixels)
{
    // 64 and 48 are at or above the threshold for the extra image; 47 is just below it.
    for (const int size : { 64, 48, 47 })
    {
        SCOPED_TRACE (testing::Message() << "size " << size);
        HushlonKnobSCHPF knob;
        OWTextStyle style;
        style.textColour = 0xffffffff;
        style.textHeight = 22.0f;
        style.textOffset = { 0.0f, 4.0f };
        knob.setup ({}, "SC HPF", style);
        knob.extraLabelImage = testimages::solid (20, 12, juce::Colours::magenta);

        const Composition composition (knob, size);
        const auto& image = composition.image();

        const auto area = juce::Rectangle<float> (20.0f, 40.0f, 2.0f * static_cast<float> (size),
                                                  2.0f * static_cast<float> (size));
        const auto box = knob.getTextBounds (area, area.getPosition());
        // The expected image is placed 6 pixels right of the label box, centred on the box
        // vertically and raised by the style's 4-pixel text offset. Its centre is then half of 20
        // by 12 in from that corner.
        const auto x = box.getRight() + 6.0f;
        const auto y = box.getY() + (box.getHeight() - 12.0f) / 2.0f - 4.0f;
        const auto centre = juce::Point<float> (x + 10.0f, y + 6.0f).roundToInt();

        int magenta = 0;
        for (int py = 0; py < image.getHeight(); ++py)
            for (int px = 0; px < image.getWidth(); ++px)
                if (image.getPixelAt (px, py) == juce::Colours::magenta)
                    ++magenta;

        if (size >= 48)
        {
            EXPECT_EQ (image.getPixelAt (centre.x, centre.y), juce::Colours::magenta);
            EXPECT_NE (image.getPixelAt (juce::roundToInt (x) - 2, centre.y), juce::Colours::magenta);
            EXPECT_NE (image.getPixelAt (juce::roundToInt (x) + 22, centre.y), juce::Colours::magenta);
            EXPECT_NE (image.getPixelAt (centre.x, juce::roundToInt (y) - 2), juce::Colours::magenta);
            // 19 by 11 instead of 20 by 12 leaves room for a row and column lost to rounding at
            // the edges.
            EXPECT_GE (magenta, 19 * 11);
        }
        else
        {
            EXPECT_EQ (magenta, 0);
        }

        // The text label is drawn in every case.
        int white = 0;
        for (int py = juce::roundToInt (box.getY()); py < juce::roundToInt (box.getBottom()); ++py)
            for (int px = juce::roundToInt (box.getX()); px < juce::roundToInt (box.getRight()); ++px)
                if (image.getPixelAt (px, py).getBrightness() > 0.5f)
                    ++white;
        EXPECT_GT (white, 10);
    }
}

// Without label text the extra image is still drawn, placed by the empty label box (0, 0, 0, 0):
// its top-left corner at (6, (0 - 40) / 2 - 4) = (6, -24) of the layer.
TEST (HushlonKnobSCHPF, ExtraLabelImageIsDrawnAlsoWithoutLabelText)
{
    HushlonKnobSCHPF knob;
    knob.extraLabelImage = testimages::solid (20, 40, juce::Colours::magenta);

    const Composition composition (knob, 64);
    const auto& image = composition.image();

    // The 20 by 40 image spans x 6..25 and y -24..15 of the layer, so x 5, x 26 and y 16 fall just
    // outside it.
    EXPECT_EQ (image.getPixelAt (6, 0), juce::Colours::magenta);
    EXPECT_EQ (image.getPixelAt (25, 15), juce::Colours::magenta);
    EXPECT_EQ (image.getPixelAt (5, 8), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (26, 8), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (15, 16), juce::Colours::black);
}
