/*
 * Tests a component that shows one square frame at a time from a vertical image strip. They cover
 * how frame size and count follow from the image, where the current frame's row lies, the alpha
 * ramp that fades in over 30 ticks and out over 60, how the frame advances each tick, and how
 * painting works. ProbeFilmstrip opens the protected state, so tests can set frame, alpha, scale
 * and state directly and read the ramp. makeStrip builds coloured strips so painted pixels can be
 * checked, and ticksUntilStateChanges drives update calls.
 */
#include "editor/widgets/AnimatedFilmstripComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Opens the strip's state to the tests.
struct ProbeFilmstrip : public AnimatedFilmstripComponent
{
    using AnimatedFilmstripComponent::alpha;
    using AnimatedFilmstripComponent::alphaRamp;
    using AnimatedFilmstripComponent::currentFrame;
    using AnimatedFilmstripComponent::frameRate;
    using AnimatedFilmstripComponent::scale;
    using AnimatedFilmstripComponent::state;
};

// A strip of square frames of the given side, one solid colour each, top to bottom.
juce::Image makeStrip (int side, std::initializer_list<juce::Colour> colours)
{
    // The image starts cleared, so any area no frame covers stays fully transparent. Frame i fills
    // rows i * side up to (i + 1) * side - 1.
    juce::Image strip (juce::Image::ARGB, side, side * static_cast<int> (colours.size()), true);
    juce::Graphics g (strip);
    int y = 0;
    for (const auto& colour : colours)
    {
        g.setColour (colour);
        g.fillRect (0, y, side, side);
        y += side;
    }
    return strip;
}

// Ticks until the state changes or the limit is hit; returns the ticks taken.
int ticksUntilStateChanges (ProbeFilmstrip& strip, int limit)
{
    // The state at entry is the reference. A result of -1 means the limit passed without change,
    // which is why callers that ignore the count assert on the state afterwards.
    const auto before = strip.getState();
    for (int tick = 1; tick <= limit; ++tick)
    {
        strip.update();
        if (strip.getState() != before)
            return tick;
    }
    return -1;
}
} // namespace

TEST (FilmstripComponent, SquareFramesFromTheImageGeometry)
{
    ProbeFilmstrip strip;
    strip.scale = 0.5f;
    strip.currentFrame = 4;
    // 200 wide by 4000 tall gives square frames of 200, so 4000 / 200 = 20 frames.
    const juce::Image image (juce::Image::ARGB, 200, 4000, true);
    strip.setImage (image);

    EXPECT_EQ (strip.getFrameWidth(), 200);
    EXPECT_EQ (strip.getFrameHeight(), 200);
    EXPECT_EQ (strip.getNumFrames(), 20);
    // The test expects setImage to reset a changed scale to 1 while keeping the current frame.
    EXPECT_EQ (strip.scale, 1.0f);
    EXPECT_EQ (strip.getCurrentFrame(), 4); // the frame position survives a new image

    // A height that is no whole number of frames drops the partial frame.
    const juce::Image ragged (juce::Image::ARGB, 30, 100, true);
    // 100 / 30 = 3 whole frames; the last 10 rows are ignored.
    strip.setImage (ragged);
    EXPECT_EQ (strip.getNumFrames(), 3);

    const juce::Image empty;
    strip.setImage (empty);
    EXPECT_EQ (strip.getFrameWidth(), 0);
    EXPECT_EQ (strip.getFrameHeight(), 0);
    EXPECT_EQ (strip.getNumFrames(), 0);
}

TEST (FilmstripComponent, FrameHeightAndCountDeriveEachOther)
{
    ProbeFilmstrip strip;
    strip.setNumFrames (5); // no image: no height
    EXPECT_EQ (strip.getNumFrames(), 5);
    EXPECT_EQ (strip.getFrameHeight(), 0);
    strip.setFrameHeight (40); // no image: the count stays
    EXPECT_EQ (strip.getFrameHeight(), 40);
    EXPECT_EQ (strip.getNumFrames(), 5);

    const juce::Image image (juce::Image::ARGB, 50, 1000, true);
    strip.setImage (image);
    // With the 1000-pixel image loaded, 1000 / 100 = 10 frames, and below 1000 / 8 = 125 pixels
    // per frame.
    strip.setFrameHeight (100);
    EXPECT_EQ (strip.getNumFrames(), 10);
    strip.setNumFrames (8);
    EXPECT_EQ (strip.getFrameHeight(), 125);

    // Non-positive arguments are a caller's fault; they leave the strip without frames, no crash.
    strip.setFrameHeight (0);
    EXPECT_EQ (strip.getNumFrames(), 0);
    strip.setNumFrames (0);
    EXPECT_EQ (strip.getFrameHeight(), 0);
}

TEST (FilmstripComponent, FrameRowOfTheCurrentFrame)
{
    ProbeFilmstrip strip;
    const juce::Image image (juce::Image::ARGB, 200, 4000, true);
    strip.setImage (image);

    // The row is frame times height: 3 * 200 = 600 and 19 * 200 = 3800. Frames 20 and 25 lie past
    // the last index, 19, and give row 0.
    strip.currentFrame = 3;
    EXPECT_EQ (strip.getFrameY(), 600);
    strip.currentFrame = 19;
    EXPECT_EQ (strip.getFrameY(), 3800);
    strip.currentFrame = 20;
    EXPECT_EQ (strip.getFrameY(), 0);
    strip.currentFrame = 25;
    EXPECT_EQ (strip.getFrameY(), 0);
}

TEST (AnimatedFilmstripComponent, FadeInRisesByAThirtiethPerTickThenPlays)
{
    ProbeFilmstrip strip;
    strip.fadeIn();
    EXPECT_EQ (strip.getState(), FilmstripState::FadingIn);
    EXPECT_EQ (strip.alphaRamp.length, 30);
    EXPECT_EQ (strip.alphaRamp.remaining, 30);

    // The same float sum the ramp makes, tick by tick.
    const auto step = 1.0f / 30.0f;
    // The sum is built in float the way the ramp builds it, rather than as tick / 30, so exact
    // EXPECT_EQ compares hold. Alpha is checked only while the sum is below 1.
    float expected = 0.0f;
    int tick = 0;
    // The cap of 40 ticks ends the loop even if the strip never leaves FadingIn.
    while (strip.getState() == FilmstripState::FadingIn && tick < 40)
    {
        strip.update();
        ++tick;
        if (tick <= 30)
        {
            expected += step;
            if (expected < 1.0f)
            {
                EXPECT_EQ (strip.alpha, expected) << tick;
            }
        }
    }

    // Playing on the tick the sum first reaches 1, or on the tick after the ramp, when the sum
    // falls just short and the ramp answers its target.
    EXPECT_EQ (strip.getState(), FilmstripState::Playing);
    EXPECT_EQ (tick, expected >= 1.0f ? 30 : 31);
    EXPECT_EQ (strip.alpha, 1.0f);
}

TEST (AnimatedFilmstripComponent, FadeOutFallsBySixtiethsToExactlyZeroAndStops)
{
    ProbeFilmstrip strip;
    strip.fadeIn();
    ticksUntilStateChanges (strip, 40);
    ASSERT_EQ (strip.getState(), FilmstripState::Playing);

    strip.fadeOut();
    EXPECT_EQ (strip.getState(), FilmstripState::FadingOut);
    EXPECT_EQ (strip.alphaRamp.length, 60);
    strip.update();
    // The first tick after fading out from full level takes alpha down by one sixtieth.
    EXPECT_NEAR (strip.alpha, 1.0f - 1.0f / 60.0f, 1.0e-6f);

    const auto ticks = ticksUntilStateChanges (strip, 100);
    // ticks counts only the updates after the first, so ticks + 1 is the total. The 59 to 61
    // window allows the float sum to reach zero a tick early or late.
    EXPECT_GE (ticks + 1, 59);
    EXPECT_LE (ticks + 1, 61);
    EXPECT_EQ (strip.getState(), FilmstripState::Stopped);
    EXPECT_EQ (strip.alpha, 0.0f);
}

TEST (AnimatedFilmstripComponent, FadeInAgainRestartsTheCountdownFromThePresentLevel)
{
    ProbeFilmstrip strip;
    strip.fadeIn();
    for (int i = 0; i < 12; ++i)
        strip.update();

    // After 12 of 30 ticks the level is about 0.4. A second fadeIn restarts the 30-tick countdown
    // with step (1 - 0.4) / 30 = 0.02.
    const auto level = strip.alphaRamp.current;
    strip.fadeIn();
    EXPECT_EQ (strip.alphaRamp.remaining, 30);
    EXPECT_FLOAT_EQ (strip.alphaRamp.step, (1.0f - level) / 30.0f);
    strip.update();
    EXPECT_FLOAT_EQ (strip.alpha, level + (1.0f - level) / 30.0f);
}

TEST (AnimatedFilmstripComponent, FadeOutWhileAlreadyHeadingForZeroKeepsTheRamp)
{
    ProbeFilmstrip strip;
    strip.fadeIn();
    ticksUntilStateChanges (strip, 40);
    strip.fadeOut();
    for (int i = 0; i < 20; ++i)
        strip.update();

    // A repeated fadeOut while already heading for zero must keep both remaining and step, so
    // calling it again does not stretch the fade.
    const auto remaining = strip.alphaRamp.remaining;
    const auto step = strip.alphaRamp.step;
    strip.fadeOut();
    EXPECT_EQ (strip.alphaRamp.remaining, remaining);
    EXPECT_EQ (strip.alphaRamp.step, step);
}

TEST (AnimatedFilmstripComponent, FadeOutOfAStoppedStripStopsOnTheNextTickAdvancingOneFrame)
{
    ProbeFilmstrip strip;
    // 10 wide by 50 tall gives 5 frames, so frame 1 exists to advance to.
    const juce::Image image (juce::Image::ARGB, 10, 50, true);
    strip.setImage (image);

    strip.fadeOut(); // the ramp already stands at 0 with target 0
    EXPECT_EQ (strip.getState(), FilmstripState::FadingOut);
    EXPECT_EQ (strip.alphaRamp.remaining, 0);

    strip.update();
    EXPECT_EQ (strip.getState(), FilmstripState::Stopped);
    EXPECT_EQ (strip.alpha, 0.0f);
    EXPECT_EQ (strip.getCurrentFrame(), 1);
}

TEST (AnimatedFilmstripComponent, FramesLoopWhilePlayingAndStandStillWhenStopped)
{
    ProbeFilmstrip strip;
    const juce::Image image (juce::Image::ARGB, 200, 4000, true);
    strip.setImage (image);

    // A strip that was never faded in stays stopped, and its frame does not move.
    for (int i = 0; i < 5; ++i)
        strip.update();
    EXPECT_EQ (strip.getCurrentFrame(), 0); // stopped

    strip.fadeIn();
    // The frame moves on every tick from the first, fade-in ticks included, and wraps after 20:
    // tick 45 shows frame 5.
    for (int tick = 1; tick <= 45; ++tick)
    {
        strip.update();
        ASSERT_EQ (strip.getCurrentFrame(), tick % 20) << tick;
    }

    // A strip without frames keeps its ramp and states but never moves its frame.
    ProbeFilmstrip empty;
    empty.fadeIn();
    empty.update();
    EXPECT_EQ (empty.getCurrentFrame(), 0);
    EXPECT_GT (empty.alpha, 0.0f);

    // Unknown states count as stopped.
    strip.state = static_cast<FilmstripState> (7);
    const auto frame = strip.getCurrentFrame();
    strip.update();
    EXPECT_EQ (strip.getCurrentFrame(), frame);
}

TEST (AnimatedFilmstripComponent, PaintsTheCurrentFrameAtTheOriginWithItsAlpha)
{
    ProbeFilmstrip strip;
    // Three 10-pixel frames: red, lime and blue. Frame 1, lime, is drawn at the origin over pixels
    // 0 to 9.
    const auto image = makeStrip (10, { juce::Colours::red, juce::Colours::lime, juce::Colours::blue });
    strip.setImage (image);
    strip.state = FilmstripState::Playing;
    strip.currentFrame = 1;
    strip.alpha = 1.0f;

    juce::Image target (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (target);
        strip.paintFrame (g);
    }
    EXPECT_EQ (target.getPixelAt (0, 0), juce::Colours::lime);
    EXPECT_EQ (target.getPixelAt (9, 9), juce::Colours::lime);
    // (10, 10) lies just outside the 10 x 10 frame, so it stays transparent.
    EXPECT_EQ (target.getPixelAt (10, 10).getAlpha(), 0);

    // Half alpha, half scale: the frame covers 5 x 5 pixels at half opacity.
    strip.currentFrame = 2;
    strip.alpha = 0.5f;
    strip.scale = 0.5f;
    target.clear (target.getBounds());
    {
        juce::Graphics g (target);
        strip.paintFrame (g);
    }
    // Frame 2 is blue; at scale 0.5 it covers pixels 0 to 4. Alpha 0.5 gives about 128 of 255.
    EXPECT_EQ (target.getPixelAt (2, 2).getBlue(), 255);
    EXPECT_NEAR (target.getPixelAt (2, 2).getAlpha(), 128, 2);
    EXPECT_EQ (target.getPixelAt (6, 6).getAlpha(), 0);
}

TEST (AnimatedFilmstripComponent, AlphaIsLimitedAndLeftOnTheContextAlsoWhenNothingIsDrawn)
{
    ProbeFilmstrip strip;
    const auto image = makeStrip (4, { juce::Colours::red });
    strip.setImage (image);
    strip.state = FilmstripState::Playing;
    // The out-of-range alpha is clamped into 0 to 1 by paintFrame itself, as the stored value read
    // back after painting shows.
    strip.alpha = 1.2f;

    juce::Image target (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (target);
        strip.paintFrame (g);
    }
    EXPECT_EQ (strip.alpha, 1.0f);
    EXPECT_EQ (target.getPixelAt (1, 1), juce::Colours::red);

    strip.alpha = -0.5f;
    {
        juce::Graphics g (target);
        strip.paintFrame (g);
    }
    EXPECT_EQ (strip.alpha, 0.0f);

    // Stopped: nothing of the frame, but whatever the caller draws next takes the strip's alpha.
    strip.state = FilmstripState::Stopped;
    strip.alpha = 0.25f;
    target.clear (target.getBounds());
    {
        juce::Graphics g (target);
        strip.paintFrame (g);
        EXPECT_EQ (target.getPixelAt (1, 1).getAlpha(), 0);
        // The white image is drawn after paintFrame on a stopped strip, so it takes opacity 0.25:
        // about 64 of 255.
        g.drawImageAt (makeStrip (8, { juce::Colours::white }), 0, 0);
    }
    EXPECT_NEAR (target.getPixelAt (1, 1).getAlpha(), 64, 2);
}
