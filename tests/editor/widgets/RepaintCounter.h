#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts the repaints a component asks for: a component with a cached image passes every
// repaint on to it. Install with attach(); the component owns the counter from then on.
struct RepaintCounter : public juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
    void releaseResources() override {}

    // The component must be visible for repaints to reach the counter.
    static RepaintCounter& attach (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->count = 0;
        return *counter;
    }

    int count = 0;
};
