/*
 * A rotary knob for one parameter. Vertical drags and the mouse wheel change its 0..1 value and
 * report every change to the delegate. Press and release open and close a gesture, and
 * double-click sends a whole reset gesture. paint turns the value into an angle between minus and
 * plus the rotation range, and draws either the rotated front image or a fallback disc with a dot.
 */
#include "editor/widgets/OWImageKnob.h"

#include "editor/widgets/DrawRotatedImage.h"

#include <cmath>

OWImageKnob::~OWImageKnob() = default;

void OWImageKnob::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->showInfo (this, parameterIndex);

    // Repaints on entering and leaving so the look can follow hover.
    repaint();
}

void OWImageKnob::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->hideInfo (this, parameterIndex);

    repaint();
}

void OWImageKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // The press position is the reference for the first drag step; each later step is measured
    // from the previous event.
    lastMousePosition = e.getMouseDownPosition();

    if (delegate != nullptr)
        delegate->beginGesture (this, parameterIndex);
}

void OWImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    // The pixel change is scaled by dragSensitivity and later divided by at least 60: on a
    // 40-pixel knob, a 30-pixel upward drag raises the value by 0.5 times dragSensitivity.
    auto delta = static_cast<float> (e.y - lastMousePosition.y) * dragSensitivity;

    if (e.mods.isAltDown())
        delta *= 0.1f;

    lastMousePosition = { e.x, e.y };

    // Small knobs still need a comfortable travel for the full range.
    delta /= static_cast<float> (juce::jmax (getHeight(), 60));

    // Upwards (negative y) raises the value.
    value = juce::jmin (1.0f, juce::jmax (0.0f, value - delta));

    // Reported on every drag event, also when clamping kept the value: the host sees the gesture
    // move.
    if (delegate != nullptr)
        delegate->parameterChanged (this, parameterIndex, value);

    repaint();
}

void OWImageKnob::mouseUp (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    if (delegate != nullptr)
        delegate->endGesture (this, parameterIndex);
}

void OWImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    // The default lives with the parameter, so without a delegate there is nothing to reset to.
    if (! isEnabled() || delegate == nullptr)
        return;

    // Takes the parameter's default, then reports it as a complete begin, change, end gesture.
    value = delegate->getDefaultValue (parameterIndex);
    delegate->beginGesture (this, parameterIndex);
    delegate->parameterChanged (this, parameterIndex, value);
    delegate->endGesture (this, parameterIndex);
    repaint();
}

void OWImageKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const auto step = e.mods.isAltDown() ? 0.02 : 0.2;
    // One wheel unit moves 0.2 of the range (0.02 with Alt); a deltaY of 0.1 adds 0.02, clamped to
    // 0..1.
    const auto stepped = static_cast<float> (static_cast<double> (value) + static_cast<double> (wheel.deltaY) * step);
    value = juce::jmin (1.0f, juce::jmax (0.0f, stepped));

    if (delegate != nullptr)
        delegate->parameterChanged (this, parameterIndex, value);

    repaint();
}

void OWImageKnob::paint (juce::Graphics& g)
{
    const auto angle = valueToAngle (getValue());

    if (frontImage.isValid())
    {
        drawRotatedImage (g, frontImage, { 0.0f, 0.0f, static_cast<float> (getWidth()), static_cast<float> (getHeight()) },
                          angle);
        return;
    }

    // The fallback gets pi minus the angle, so value 0.5 (angle 0) becomes pi: sin 0 and cos -1
    // put the dot at top centre.
    drawFallback (g, static_cast<float> (juce::MathConstants<double>::pi - static_cast<double> (angle)));
}

void OWImageKnob::resized() {}

void OWImageKnob::setValue (float newValue)
{
    setValue (newValue, true);
}

void OWImageKnob::setValue (float newValue, bool shouldRepaint)
{
    // A NaN compares unequal and is therefore taken over.
    if (newValue == value)
        return;

    value = newValue;

    if (shouldRepaint)
        repaint();
}

float OWImageKnob::valueToAngle (float v)
{
    const auto range = getRotationRange();
    // Linear: v 0 maps to -range, 0.5 to 0 and 1 to +range.
    return (range + range) * v - range;
}

void OWImageKnob::drawFallback (juce::Graphics& g, float angle)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (0.0f, 0.0f, w, h);

    // A 5-pixel dot on the ellipse 5 pixels inside the edge.
    const auto s = std::sin (angle);
    const auto c = std::cos (angle);
    g.setColour (juce::Colour (0xfff0f0f0));
    // The dot's centre is at (w/2 + (w/2 - 5) sin, h/2 + (h/2 - 5) cos), so angle 0 puts it at
    // bottom centre and pi at top centre.
    g.fillEllipse ((w / 2.0f - 5.0f) * (1.0f + s) + 2.5f, (h / 2.0f - 5.0f) * (1.0f + c) + 2.5f, 5.0f, 5.0f);
}

float OWImageKnob::getRotationRange()
{
    return rotationRange;
}

void OWImageKnob::setRotationRange (float range)
{
    rotationRange = range;
}
