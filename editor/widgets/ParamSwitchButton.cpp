#include "editor/widgets/ParamSwitchButton.h"

ParamSwitchButton::~ParamSwitchButton() = default;

void ParamSwitchButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->showInfo (this, getParameterIndex());
}

void ParamSwitchButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->hideInfo (this, getParameterIndex());
}

void ParamSwitchButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void ParamSwitchButton::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    // A press dragged off the switch and released outside is a cancelled click.
    if (e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight())
    {
        // Inverts the state shown, which is whatever the host last pushed in.
        setValue (getValue() >= 0.5f ? 0.0f : 1.0f);

        if (delegate != nullptr)
        {
            delegate->beginGesture (this, getParameterIndex());
            delegate->parameterChanged (this, getParameterIndex(), getValue());
            delegate->endGesture (this, getParameterIndex());
        }
    }

    repaint();
}

void ParamSwitchButton::paint (juce::Graphics& g)
{
    g.setOpacity (pressed ? 0.8f : 1.0f);

    // A NaN value shows off.
    const auto& shown = getValue() >= 0.5f ? onImage : offImage;

    if (shown.isValid())
        g.drawImage (shown, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
