#include "editor/widgets/OWParameterComponent.h"

void OWParameterComponent::setDelegate (OWParameterDelegate* newDelegate)
{
    delegate = newDelegate;
}

void OWParameterComponent::setValue (float newValue)
{
    setValue (newValue, true);
}

void OWParameterComponent::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;

    // Repaints even when the value is unchanged: callers rely on a fresh paint after a set.
    if (shouldRepaint)
        repaint();
}

float OWParameterComponent::getValue()
{
    return value;
}

void OWParameterComponent::setParameterIndex (int32_t newParameterIndex)
{
    parameterIndex = newParameterIndex;
}

int32_t OWParameterComponent::getParameterIndex()
{
    return parameterIndex;
}

float OWParameterComponent::getParameterValue (int32_t)
{
    return getValue();
}

void OWParameterComponent::update() {}

bool OWParameterComponent::syncFromDelegate (bool notify)
{
    jassert (delegate != nullptr);

    const auto newValue = delegate->getValue (parameterIndex);

    // Exact comparison on purpose: any difference, however small, is the host's and must show.
    // A NaN on either side compares unequal and so counts as a change.
    if (newValue == value)
        return false;

    setValue (newValue);

    if (notify)
        delegate->parameterChanged (this, parameterIndex, value);

    return true;
}
