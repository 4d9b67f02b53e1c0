#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

class OWParameterComponent;

// The one way a widget reaches its host parameter. The editor implements it; widgets know their
// parameter only by index and report values, gestures and hovering through it.
class OWParameterDelegate
{
public:
    virtual ~OWParameterDelegate() = default;

    // The user set a new normalised value (drag, click, wheel, double-click reset, or a sync that
    // was asked to notify).
    virtual void parameterChanged (OWParameterComponent* source, int32_t parameterIndex, float value) = 0;

    // The mouse entered (or moves over a handle of) the control / left it.
    virtual void showInfo (OWParameterComponent* source, int32_t parameterIndex) = 0;
    virtual void hideInfo (OWParameterComponent* source, int32_t parameterIndex) = 0;

    // Bracket a user change so that the host records it as one gesture.
    virtual void beginGesture (OWParameterComponent* source, int32_t parameterIndex) = 0;
    virtual void endGesture (OWParameterComponent* source, int32_t parameterIndex) = 0;

    // Kept for the interface's shape; nothing asks for it.
    virtual juce::String getParameterText() { return "strVal"; }

    virtual juce::String getParameterName (int32_t parameterIndex) = 0;
    virtual float getDefaultValue (int32_t parameterIndex) = 0;
    virtual float getValue (int32_t parameterIndex) = 0;
};
