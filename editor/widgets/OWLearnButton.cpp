/*
 * Drives the Learn button from presses, host values and ticks. setPhase is the one place the
 * filmstrip fade and the pulse target change. update, called once per tick, advances the filmstrip
 * and the rotation and decides how much to repaint. paint reads the phase, the held flag and the
 * value to choose the active or inactive images, and it is also where the pulse smoother steps
 * forward.
 */
#include "editor/widgets/OWLearnButton.h"

#include "editor/widgets/DrawRotatedImage.h"

namespace
{
// Each ramp of the pulse spans 24 calls to getNextValue, which are 24 paints, between the low and
// high opacity.
constexpr int pulseSteps = 24;
constexpr double pulseLow = 0.3;
constexpr double pulseHigh = 1.0;
} // namespace

OWLearnButton::OWLearnButton()
{
    // One turn of the rotating image takes 42 seconds' worth of ticks.
    rotationStep = static_cast<float> (juce::MathConstants<double>::twoPi / (static_cast<double> (frameRate) * 42.0));
    pulse.reset (pulseSteps);
}

void OWLearnButton::setPhase (LearnPhase newPhase)
{
    // Returning early keeps a repeated phase from restarting the fade or retargeting the pulse
    // mid-ramp.
    if (phase == newPhase)
        return;

    phase = newPhase;

    if (newPhase == LearnPhase::Learning)
    {
        fadeIn();
        pulse.setTargetValue (pulseLow);
    }
    else if (! pressed)
    {
        // While the button is held the animation goes on; the release fades it out.
        fadeOut();
        pulse.setTargetValue (pulseHigh);
    }

    repaint();
}

void OWLearnButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->showInfo (this, getParameterIndex());
}

void OWLearnButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->hideInfo (this, getParameterIndex());
}

void OWLearnButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = true;
    // The two-argument setValue only stores the value and repaints; unlike this class's
    // one-argument override, it does not touch the phase, so the phase is set by hand first.
    setPhase (LearnPhase::Learning);
    setValue (1.0f, true);

    if (delegate != nullptr)
    {
        // The gesture opens before the 1 is reported, so the host groups it with the 0 that
        // mouseUp sends.
        delegate->beginGesture (this, getParameterIndex());
        delegate->parameterChanged (this, getParameterIndex(), getValue());
    }
}

void OWLearnButton::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    // Learning ends wherever the mouse is let go.
    pressed = false;
    // pressed is cleared first so that setPhase takes its fade-out branch instead of keeping the
    // animation running.
    setPhase (LearnPhase::Processing);
    setValue (0.0f, true);

    if (delegate != nullptr)
    {
        delegate->parameterChanged (this, getParameterIndex(), getValue());
        delegate->endGesture (this, getParameterIndex());
    }
}

bool OWLearnButton::hitTest (int x, int y)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto dx = static_cast<float> (x) - w / 2.0f;
    const auto dy = static_cast<float> (y) - h / 2.0f;
    // Only a disc of radius width/4 takes clicks, the circle inscribed in the drawn square; a
    // 200-pixel-wide button answers within 50 pixels of its centre.
    const auto radius = w / 4.0f;

    return dx * dx + dy * dy <= radius * radius;
}

void OWLearnButton::resized()
{
    // Scale is 1 at a width of 200 pixels; at a width of 100 it is 0.5.
    scale = static_cast<float> (static_cast<double> (getWidth()) / 200.0);
}

void OWLearnButton::setValue (float newValue)
{
    setValue (newValue, true);

    // A low value leaves an idle button idle; otherwise 0.2 moves to Processing and 0.7 moves to
    // Learning.
    if (phase == LearnPhase::Idle && newValue < 0.5f)
        return;

    setPhase (newValue < 0.5f ? LearnPhase::Processing : LearnPhase::Learning);
}

void OWLearnButton::update()
{
    // When nothing moves, the whole tick is skipped and the rotation stays where it is.
    if (phase == LearnPhase::Idle && getState() == FilmstripState::Stopped && ! pulse.isSmoothing() && getValue() < 0.5f)
        return;

    AnimatedFilmstripComponent::update();

    // The sum is taken in double and wrapped by one subtraction of 2π.
    const auto turned = static_cast<double> (rotation) + static_cast<double> (rotationStep);
    rotation = static_cast<float> (turned > juce::MathConstants<double>::twoPi ? turned - juce::MathConstants<double>::twoPi
                                                                               : turned);

    // Any other case, such as learning, the filmstrip playing or the pulse still ramping, repaints
    // the whole button.
    if (phase == LearnPhase::Processing && getState() == FilmstripState::Stopped)
    {
        // Only the turning image moves: repaint just its square.
        const auto w = static_cast<float> (getWidth());
        const auto square = getLocalBounds().toFloat().withSizeKeepingCentre (w / 2.0f, w / 2.0f);
        repaint (juce::roundToInt (square.getX()), juce::roundToInt (square.getY()), juce::roundToInt (square.getWidth()),
                 juce::roundToInt (square.getHeight()));
    }
    else
    {
        repaint();
    }
}

bool OWLearnButton::isActive()
{
    // A value of 0.5 or more counts as active whatever the phase.
    return phase == LearnPhase::Learning || pressed || getValue() >= 0.5f;
}

void OWLearnButton::paint (juce::Graphics& g)
{
    const auto active = isActive();

    paintFrame (g);

    const auto w = static_cast<double> (getWidth());
    const auto h = static_cast<double> (getHeight());
    const juce::Rectangle<float> square (static_cast<float> (w * 0.25), static_cast<float> (h * 0.25),
                                         static_cast<float> (w * 0.5), static_cast<float> (h * 0.5));

    if (active)
    {
        // Because the pulse steps once per paint, the breathing speed follows the repaint rate.
        g.setOpacity (static_cast<float> (pulse.getNextValue()));

        // The ear breathes between full and 0.3 opacity for as long as the button is active.
        if (! pulse.isSmoothing())
            pulse.setTargetValue (pulse.getTargetValue() > 0.99999 ? pulseLow : pulseHigh);

        g.drawImage (earInvA, square, juce::RectanglePlacement::stretchToFit);
        // Only the ear fades; the turning image is drawn at full opacity.
        g.setOpacity (1.0f);
        drawRotatedImage (g, earInvB, square, rotation);
    }
    else
    {
        // While inactive, the pulse heads back to full opacity, and both the ear and the turning
        // image take its current opacity.
        pulse.setTargetValue (pulseHigh);
        g.setOpacity (static_cast<float> (pulse.getNextValue()));
        g.drawImage (earA, square, juce::RectanglePlacement::stretchToFit);
        drawRotatedImage (g, earB, square, rotation);
    }
}

void OWLearnButton::drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin)
{
    if (showLabel)
        OWBackgroundElement::drawText (g, area, origin);
}
