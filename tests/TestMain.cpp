#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Timers, components and images need the message manager for the whole run; snapshots render
// without a display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
