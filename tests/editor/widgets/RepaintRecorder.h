#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Records the repaints of a component. A component with a cached image hands every repaint to it,
// whole-component ones as invalidateAll, partial ones with their area (already clipped to the
// component). Where a test only needs how many repaints were asked for, total() counts both kinds.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // Installs a recorder on the component, which owns it from then on. Makes the component
    // visible, since an invisible one never passes its repaints on.
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* recorder = new RepaintRecorder();
        component.setCachedComponentImage (recorder);
        recorder->clear();
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++wholeRepaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    int total() const { return wholeRepaints + static_cast<int> (areas.size()); }
    void clear()
    {
        wholeRepaints = 0;
        areas.clear();
    }

    int wholeRepaints = 0;
    std::vector<juce::Rectangle<int>> areas;
};
