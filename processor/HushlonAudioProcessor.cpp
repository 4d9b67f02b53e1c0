#include "processor/HushlonAudioProcessor.h"

#include "editor/HushlonAudioProcessorEditor.h"

const std::array<float, 15> HushlonAudioProcessor::defaultCrossoverFrequencies {
    63.2444f, 222.978f, 489.2f,   861.911f, 1341.11f, 1926.8f,  2618.98f, 3417.64f,
    4322.8f,  5334.44f, 6452.58f, 7677.2f,  9008.31f, 10445.9f, 11990.0f
};

namespace
{
juce::AudioParameterFloat* makeParameter (const ParameterInfo& info)
{
    const auto parameterId = juce::String (info.id) + info.name;

    return new juce::AudioParameterFloat (
        juce::ParameterID { parameterId, 1 },
        info.name,
        juce::NormalisableRange<float> (info.minValue, info.maxValue),
        info.defaultValue,
        juce::AudioParameterFloatAttributes().withCategory (juce::AudioProcessorParameter::genericParameter)
                                             .withAutomatable (true)
                                             .withMeta (false));
}
} // namespace

HushlonAudioProcessor::HushlonAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (const auto& info : parameterTable)
        addParameter (makeParameter (info));

    learnPressed = getParameters()[paramLearn]->getValue() > 0.5f ? 1 : 0;

    designCrossovers();

    stampActivity();
}

HushlonAudioProcessor::~HushlonAudioProcessor()
{
    // An editor that outlives its processor must never read it again: silence its timer first.
    if (auto* editor = dynamic_cast<HushlonAudioProcessorEditor*> (getActiveEditor()))
    {
        editor->stopTimer();
        editor->processorGone.exchange (true);
    }
}

const juce::String HushlonAudioProcessor::getName() const { return "Hushlon"; }

void HushlonAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The DSP is designed for 44.1 kHz and up; slower hosts (and a rate that is not a number)
    // run it at 44.1 kHz.
    const auto rate = sampleRate >= 44100.0 ? sampleRate : 44100.0;

    if (rate == lastSampleRate)
        return;

    lastSampleRate = rate;
    noiseReducer.setSampleRate (rate);
    designCrossovers();

    const auto latency = noiseReducer.lookaheadOn ? noiseReducer.lookaheadLines[0].getDelay() : 0;
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void HushlonAudioProcessor::designCrossovers() noexcept
{
    setCrossoverFrequencies (noiseReducer.coarseBlock (0), noiseReducer.fineBlock (0), crossoverDesignTable);
    setCrossoverFrequencies (noiseReducer.coarseBlock (1), noiseReducer.fineBlock (1), crossoverDesignTable);
}

void HushlonAudioProcessor::releaseResources() {}

void HushlonAudioProcessor::stampActivity()
{
    lastProcessTimeMs.store (static_cast<int64_t> (juce::Time::currentTimeMillis()), std::memory_order_relaxed);
}

void HushlonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    stampActivity();

    bool playing = false;
    if (auto* host = getPlayHead())
        if (const auto position = host->getPosition())
            playing = position->getIsPlaying();
    hostIsPlaying.store (playing, std::memory_order_relaxed);

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

void HushlonAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
}

double HushlonAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool HushlonAudioProcessor::acceptsMidi() const { return false; }
bool HushlonAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* HushlonAudioProcessor::createEditor()
{
    return new HushlonAudioProcessorEditor (*this);
}

bool HushlonAudioProcessor::hasEditor() const { return true; }

int HushlonAudioProcessor::getNumPrograms() { return 1; }
int HushlonAudioProcessor::getCurrentProgram() { return 0; }
void HushlonAudioProcessor::setCurrentProgram (int) {}
const juce::String HushlonAudioProcessor::getProgramName (int) { return {}; }
void HushlonAudioProcessor::changeProgramName (int, const juce::String&) {}

void HushlonAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void HushlonAudioProcessor::setStateInformation (const void*, int) {}

juce::int32 HushlonAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                   const juce::AudioChannelSet& mainOutputLayout,
                                                                   bool idForAudioSuite) const
{
    if (! idForAudioSuite)
    {
        const auto mono = juce::AudioChannelSet::mono();
        const auto stereo = juce::AudioChannelSet::stereo();

        if (mainInputLayout == mono && mainOutputLayout == mono)
            return static_cast<juce::int32> (juce::ByteOrder::bigEndianInt ("jcaa"));

        if (mainInputLayout == stereo && mainOutputLayout == stereo)
            return static_cast<juce::int32> (juce::ByteOrder::bigEndianInt ("jcab"));
    }

    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout, idForAudioSuite);
}

bool HushlonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input == output && (input.size() == 1 || input.size() == 2);
}

// The plug-in wrappers' one way in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new HushlonAudioProcessor();
}
