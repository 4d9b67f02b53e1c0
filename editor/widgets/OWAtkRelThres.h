#pragma once

#include "editor/widgets/OWBackgroundElement.h"
#include "editor/widgets/OWParameterComponent.h"

#include <array>
#include <cstdint>

// One control for three parameters: a stylised envelope whose rise (attack), fall (release) and
// threshold line are set by dragging three round handles. The base value and index go unused;
// every handle has its own parameter index and value.
class OWAtkRelThres : public OWParameterComponent,
                      public OWBackgroundElement
{
public:
    enum Handle : int32_t
    {
        attackHandle = 0,
        releaseHandle = 1,
        thresholdHandle = 2,
        noHandle = 3
    };

    OWAtkRelThres() = default;
    ~OWAtkRelThres() override = default;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The value of the first handle bound to that parameter; 0 when none is.
    float getParameterValue (int32_t index) override;

    // Takes the host's three values over, repainting once if any differed. Needs a delegate.
    bool syncFromDelegate (bool notify) override;

    // The first handle (attack, release, threshold) within reach of the point, else noHandle.
    int32_t hitTestHandle (float x, float y);

    // Where a handle's centre sits at the present size and values, in component pixels.
    juce::Point<float> getHandleCentre (int32_t handle);

    // The host parameter of each handle, in handle order; the owner sets all three before use.
    std::array<int32_t, 3> parameterIndices { { -1, -1, -1 } };

protected:
    struct Geometry
    {
        float inset;       // the drawing stays this far inside every edge
        float innerWidth;  // never negative
        float innerHeight; // never negative
    };

    Geometry getGeometry() const noexcept;
    void hoverAt (const juce::MouseEvent& e);

    int32_t hoveredParameter = -1;
    int32_t activeHandle = noHandle;
    bool mouseIsDown = false;
    juce::Point<float> lastMousePosition;
    std::array<float, 3> values { { 0.0125f, 0.125f, 0.5f } };
    float handleRadius = 7.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OWAtkRelThres)
};
