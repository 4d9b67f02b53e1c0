#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Synthesised mouse events for calling a component's mouse callbacks directly. Positions are in
// the component's own coordinates; the press position defaults to the event position.
namespace testmouse
{
inline juce::MouseEvent at (juce::Component& component, float x, float y,
                            juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                            int clicks = 1, juce::Point<float> downPosition = { -1.0e9f, -1.0e9f })
{
    const auto position = juce::Point<float> (x, y);
    const auto down = downPosition.x < -1.0e8f ? position : downPosition;
    const auto now = juce::Time::getCurrentTime();

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, down, now, clicks,
                             false);
}

// The left button with the Option key held.
inline juce::ModifierKeys fine()
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
}

inline juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    return details;
}
} // namespace testmouse
