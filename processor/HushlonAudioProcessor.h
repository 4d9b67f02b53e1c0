#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "processor/LearnState.h"
#include "processor/NoiseReducer.h"
#include "processor/ParameterTable.h"

class HushlonAudioProcessor final : public juce::AudioProcessor
{
public:
    HushlonAudioProcessor();
    ~HushlonAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                          const juce::AudioChannelSet& mainOutputLayout,
                                          bool idForAudioSuite) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Read by the editor on the message thread while the render thread writes them.
    std::atomic<int32_t> learnState { learnNoProfile };
    std::atomic<int64_t> lastProcessTimeMs { 0 };
    std::atomic<bool> hostIsPlaying { false };

    static const std::array<float, 15> defaultCrossoverFrequencies;

    // The sample rate last applied to the DSP.
    double getDspSampleRate() const noexcept { return lastSampleRate; }

    // All DSP state; designed for 44100 Hz at construction, redesigned by prepareToPlay.
    const NoiseReducer& getNoiseReducer() const noexcept { return noiseReducer; }

private:
    void stampActivity();
    void designCrossovers() noexcept;

    double lastSampleRate = 44100.0;
    bool lookaheadLatencyOn = false;
    NoiseReducer noiseReducer;
    std::array<float, 15> crossoverFrequencies = defaultCrossoverFrequencies;
    int32_t learnPressed = 0;
    bool reservedFlag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonAudioProcessor)
};
