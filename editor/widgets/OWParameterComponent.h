#pragma once

#include "editor/widgets/OWParameterDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// A control that shows one host parameter. It caches the normalised value it displays and tells
// its delegate (not owned) about everything the user does; host changes come back by polling.
class OWParameterComponent : public juce::Component
{
public:
    OWParameterComponent() = default;
    ~OWParameterComponent() override = default;

    virtual void setDelegate (OWParameterDelegate* newDelegate);
    virtual void setValue (float newValue);
    virtual void setValue (float newValue, bool shouldRepaint);
    virtual float getValue();
    virtual void setParameterIndex (int32_t newParameterIndex);
    virtual int32_t getParameterIndex();

    // The value this control shows for the given parameter; a single-parameter control shows only
    // its own, whatever is asked.
    virtual float getParameterValue (int32_t index);

    // Called once per editor timer tick; only animated controls need it.
    virtual void update();

    // Takes the host's value over from the delegate. Returns false, touching nothing, when it is
    // exactly the cached one. Needs a delegate.
    virtual bool syncFromDelegate (bool notify);

protected:
    OWParameterDelegate* delegate = nullptr;
    float value = 0.0f;
    int32_t parameterIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OWParameterComponent)
};
