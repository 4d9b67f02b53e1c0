#pragma once

#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A two-state switch drawn from two images: values from 0.5 up show on, below show off. A click
// sets the opposite state as one complete host gesture; while held it is drawn dimmed.
class ParamSwitchButton : public OWParameterComponent,
                          public OWBackgroundElement
{
public:
    ParamSwitchButton() = default;
    ~ParamSwitchButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Set by the owner.
    juce::Image offImage;
    juce::Image onImage;

private:
    bool pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSwitchButton)
};
