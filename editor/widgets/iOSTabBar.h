#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>

// A bar of three equal tabs with icons. Pressing a tab marks it; releasing the mouse selects the
// tab that was pressed and reports it.
class iOSTabBar : public juce::Component
{
public:
    iOSTabBar() = default;
    ~iOSTabBar() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int32_t getSelectedTab() const noexcept { return selectedTab; }
    int32_t getPressedTab() const noexcept { return pressedTab; } // -1 when none

    // The icons, drawn at half their pixel size; set by the owner.
    std::array<juce::Image, 3> tabImages;

    // Called with the new selection after a click.
    std::function<void (int32_t)> onTabSelected;

private:
    int32_t selectedTab = 0;
    int32_t pressedTab = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (iOSTabBar)
};
