#pragma once

#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary control: the value turns a front image about its centre; the still parts (image and
// label) go into the shared background. Drag vertically to turn it (Option for fine steps),
// double-click to reset it to the parameter's default, or use the mouse wheel. Without a front
// image it draws a plain disc with a dot.
class OWImageKnob : public OWParameterComponent,
                    public OWBackgroundElement
{
public:
    OWImageKnob() = default;
    ~OWImageKnob() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void setValue (float newValue) override;

    // Unlike the base, an unchanged value is neither stored again nor repainted: the editor's
    // polling pushes values in every tick.
    void setValue (float newValue, bool shouldRepaint) override;

    // Value 0 turns the front image by -rotationRange, 0.5 leaves it upright, 1 turns it by
    // +rotationRange (clockwise).
    virtual float valueToAngle (float v);

    // The look without a front image; angle is measured from straight down, counter-clockwise.
    virtual void drawFallback (juce::Graphics& g, float angle);

    virtual float getRotationRange();
    virtual void setRotationRange (float range);

    // The image that rotates with the value; set by the owner.
    juce::Image frontImage;

protected:
    juce::Point<int> lastMousePosition;
    float rotationRange = 2.3561945f; // 3 pi / 4 either side of the centre
    float dragSensitivity = 0.45f;    // value change for a drag of max (height, 60) pixels

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OWImageKnob)
};
