#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// What an LV2 host sees when it starts a new instance of a plug-in without restoring a state (a
// plug-in just added to a session, jalv without a saved state): the parameter values that the
// plug-in reports on its own, as patch:Set messages on its output atom ports, in its first run.
//
// JUCE's LV2 hosting cannot show this: its prepareToPlay replaces the instance with a new one
// and restores the old one's state into it, so the host always starts from a restored state.
// This path drives the plug-in with the LV2 library directly instead: it loads only the given
// folders, instantiates the plug-in at the given rate, activates it, runs one block of silence
// and reads what the plug-in wrote.
struct Lv2StartUpReport
{
    struct Value
    {
        juce::String property; // the parameter's URI
        juce::String label;    // its rdfs:label, where the plug-in's data gives one
        float value = 0.0f;    // the plain value reported
    };

    std::vector<Value> values;
};

// Throws std::runtime_error when the plug-in cannot be found, instantiated or run.
Lv2StartUpReport runLv2StartUp (const juce::String& uri, const juce::StringArray& folders, double rate, int blockSize);
