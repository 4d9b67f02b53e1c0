#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

#include "processor/LearnState.h"
#include "processor/NoiseReducer.h"
#include "processor/ParameterRamp.h"
#include "processor/ParameterTable.h"
#include "processor/ProcessorStateBlob.h"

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

    // The DSP's bodies are interchangeable, each giving the same output bits: stretches over which
    // the gain computer's settings stand still run stage by stage in chunks or sample by sample,
    // and on CPUs with AVX in eight-lane or in four-lane registers. The plug-in runs the default,
    // the fastest; the benchmark and the output digest choose the others to measure against it.
    // Set between blocks, from the thread that processes them.
    struct ProcessingPaths
    {
        bool staged = true;
        bool avx = true; // only where the CPU has AVX
    };

    void setProcessingPaths (ProcessingPaths paths) noexcept;

private:
    friend struct HushlonProcessorProbe; // tests look at the DSP state directly

    static constexpr std::array<float, 15> defaultCrossoverFrequencies = crossoverFrequenciesOf (crossoverDesignTable);

    // Applies the ramped settings to the gain computers and the Lookahead switch to the delays
    // and the latency. advance 0 applies the ramp targets as they stand; any other value steps
    // the ramps of Threshold, Attack, Release, Smooth and HPF by one sample first.
    void updateDsp (int advance) noexcept;

    // Channel 2's samples, or channel 1's when the buffer is mono.
    struct ChannelPointers
    {
        explicit ChannelPointers (juce::AudioBuffer<float>& buffer) noexcept
            : first (buffer.getWritePointer (0)),
              second (buffer.getNumChannels() >= 2 ? buffer.getWritePointer (1) : nullptr)
        {
        }

        float* first;
        float* second;

        const float* inputs2() const noexcept { return second != nullptr ? second : first; }
        float input2 (int i) const noexcept { return inputs2()[i]; }
    };

    void stampActivity();
    void designCrossovers() noexcept;
    void followHostSampleRate() noexcept;
    void applySampleRate (double rate) noexcept;
    void silenceNonFiniteInput (juce::AudioBuffer<float>& buffer) noexcept;
    void aimLookaheadDelays() noexcept;
    int lookaheadDelayFor (bool on) const noexcept;
    void reportLatency (int samples);

    void setParameterTargets() noexcept;
    bool handleLearnEdge (juce::AudioBuffer<float>& buffer) noexcept;
    void runLearnState (juce::AudioBuffer<float>& buffer) noexcept;
    void buildProfile (int numChannels) noexcept;
    void applyProfile() noexcept;

    void passThroughBlock (juce::AudioBuffer<float>& buffer) noexcept;
    void learnBlock (juce::AudioBuffer<float>& buffer) noexcept;
    void processingBlock (juce::AudioBuffer<float>& buffer) noexcept;
    bool gainComputerSettingsAreSteady() const noexcept;
    int samplesUntilSettingsAreSteady() const noexcept;
    void processSample (const ChannelPointers& channels, int i) noexcept;
    void processSteadyChunk (const ChannelPointers& channels, int start, int count) noexcept;
    void writeOutput (const ChannelPointers& channels, int i, float dry1, float dry2, float wet1, float wet2) noexcept;
    void writeSteadyOutput (const ChannelPointers& channels, int start, int count) noexcept;
    float outputGainFor (float gainDb) noexcept;
    void updateTrebleShelf (float trebleDb) noexcept;
    static void fadeIn (juce::AudioBuffer<float>& buffer) noexcept;

    void recoverFromNonFiniteState (const juce::AudioBuffer<float>& buffer) noexcept;

    ProcessorState captureState();

    // The treble shelf of one channel; its state is visible so that a poisoned filter can be
    // found and cleared.
    struct TrebleShelf : juce::IIRFilter
    {
        bool hasFiniteState() const noexcept { return std::isfinite (v1) && std::isfinite (v2); }
    };

    double lastSampleRate = 44100.0;
    std::array<ParameterRamp, numParameters> parameterRamps;
    bool lookaheadLatencyOn = false;
    NoiseReducer noiseReducer;
    std::array<float, 15> crossoverFrequencies = defaultCrossoverFrequencies;
    int32_t learnPressed = 0;
    std::array<TrebleShelf, 2> trebleFilters;
    bool reservedFlag = false;

    // The Lookahead switch as read at the start of the block (or at construction).
    bool lookaheadWanted = true;

    // Off only to measure or compare the per-sample path (see ProcessingPaths).
    bool stagedProcessing = true;

    // The staged path's delayed dry sums and wet sums of one chunk, per channel.
    std::array<float, NoiseReducer::chunkSize> chunkDry1 {}, chunkDry2 {}, chunkWet1 {}, chunkWet2 {};

    // The treble and output gains are recomputed only when their ramped values change.
    float shelfDb = std::numeric_limits<float>::quiet_NaN();
    double shelfRate = 0.0;
    float outputGainDb = std::numeric_limits<float>::quiet_NaN();
    float outputGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushlonAudioProcessor)
};
