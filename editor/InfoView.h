#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The header panel that explains the control under the mouse: a title, the present value, up to
// four lines of description and a thin bar showing where the value sits in its range. It fades in
// when given texts and out when hidden, on a 16 ms timer of its own.
class InfoView : public juce::Component,
                 private juce::Timer
{
public:
    InfoView();
    ~InfoView() override = default;

    // Shows the texts, starting the fade-in unless the panel is already shown or fading in. An
    // empty title hides the panel instead. A non-empty widestValueText sizes the value box and
    // turns the value bar on.
    void setInfo (const juce::String& newTitle, const juce::String& newValueText, const juce::String& newDescription,
                  const juce::String& newWidestValueText, float newBarValue, int32_t index);

    // Starts the fade-out; the texts stay until it has ended.
    void hide();

    // Empties the texts, leaving the fade alone.
    void clear();

    // The parameter whose information is shown; -1 for none.
    int32_t getShownIndex() const noexcept { return shownIndex; }

    void paint (juce::Graphics& g) override;

    // One fade step. Public so that the owner's tests can step the fade without a message loop.
    void timerCallback() override;

    using juce::Timer::isTimerRunning;

    juce::Font titleFont;
    juce::Font valueFont;
    juce::Font descriptionFont;

protected:
    juce::String title;
    juce::String valueText;
    juce::String description;
    juce::String widestValueText;
    float barValue = 0.0f;
    bool fadingIn = false;
    float fadeLevel = 0.0f; // 0 to 1.5; every level of 1 or more is fully opaque
    int32_t shownIndex = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoView)
};
