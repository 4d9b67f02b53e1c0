#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drives a component's mouse callbacks directly with made-up events, the way the framework would
// deliver them: positions in the component's own pixels, the press position carried along by the
// events that follow it.
class SyntheticMouse
{
public:
    explicit SyntheticMouse (juce::Component& target) : component (target) {}

    juce::MouseEvent event (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                                 downPosition, now, clicks, false);
    }

    void enter (float x, float y) { component.mouseEnter (event (x, y)); }
    void move (float x, float y) { component.mouseMove (event (x, y)); }
    void exit (float x, float y) { component.mouseExit (event (x, y)); }

    void press (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        downPosition = { x, y };
        component.mouseDown (event (x, y, mods.withFlags (juce::ModifierKeys::leftButtonModifier), clicks));
    }

    void drag (float x, float y, juce::ModifierKeys mods = {})
    {
        component.mouseDrag (event (x, y, mods.withFlags (juce::ModifierKeys::leftButtonModifier)));
    }

    void release (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        component.mouseUp (event (x, y, mods, clicks));
    }

    // The whole of a double-click as the framework delivers it: two clicks, the double-click
    // callback coming after the second release.
    void doubleClick (float x, float y)
    {
        press (x, y);
        release (x, y);
        press (x, y, {}, 2);
        release (x, y, {}, 2);
        component.mouseDoubleClick (event (x, y, {}, 2));
    }

    // A wheel movement of deltaY (positive upwards), no button held.
    void wheel (float x, float y, float deltaY, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        component.mouseWheelMove (event (x, y, mods), details);
    }

    static juce::ModifierKeys option() { return juce::ModifierKeys (juce::ModifierKeys::altModifier); }

private:
    juce::Component& component;
    juce::Point<float> downPosition;
};
