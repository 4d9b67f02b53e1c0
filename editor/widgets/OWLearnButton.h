#pragma once

#include "editor/widgets/AnimatedFilmstripComponent.h"
#include "editor/widgets/LearnPhase.h"
#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWParameterComponent.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The round Learn button. Holding it sets the Learn parameter to 1 inside a gesture, releasing it
// sets 0 and ends the gesture. While learning, a filmstrip plays and fades in and the ear pulses;
// while learning or processing, a second image turns slowly. Animated by the owner's 16 ms tick.
class OWLearnButton : public OWParameterComponent,
                      public AnimatedFilmstripComponent,
                      public OWBackgroundElement
{
public:
    OWLearnButton();
    ~OWLearnButton() override = default;

    // Moves to a phase with its animation; the same phase again changes nothing.
    void setPhase (LearnPhase newPhase);
    LearnPhase getPhase() const noexcept { return phase; }

    // Whether the mouse is held down on the button (from an accepted press to its release).
    bool isHeld() const noexcept { return pressed; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // A value from the host: stores it and follows it into Learning or Processing (never Idle).
    using OWParameterComponent::setValue;
    void setValue (float newValue) override;

    // One animation tick, serving both the parameter component and the filmstrip.
    void update() override;

    // The label goes into the background only while showLabel is set.
    void drawText (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> origin) override;

    bool showLabel = true;

    // Set by the owner; the filmstrip refers to learnImage once it is handed over with
    // FilmstripComponent::setImage.
    juce::Image earA;       // ear while not active
    juce::Image earInvA;    // ear while active
    juce::Image earB;       // turning image while not active
    juce::Image earInvB;    // turning image while active
    juce::Image learnImage; // the filmstrip

protected:
    bool isActive();

    bool pressed = false;
    float rotation = 0.0f;
    float rotationStep = 0.0f;
    juce::LinearSmoothedValue<double> pulse { 1.0 };
    LearnPhase phase = LearnPhase::Idle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OWLearnButton)
};
