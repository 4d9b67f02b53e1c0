#include "processor/HushlonAudioProcessor.h"

#include "editor/HushlonAudioProcessorEditor.h"
#include "processor/FiniteSamples.h"

namespace
{
juce::AudioParameterFloat* makeParameter (const ParameterInfo& info)
{
    const auto parameterId = juce::String (info.id) + info.name;

    return new juce::AudioParameterFloat (juce::ParameterID { parameterId, 1 }, info.name,
                                          juce::NormalisableRange<float> (info.minValue, info.maxValue), info.defaultValue,
                                          juce::AudioParameterFloatAttributes()
                                              .withCategory (juce::AudioProcessorParameter::genericParameter)
                                              .withAutomatable (true)
                                              .withMeta (false));
}

// The output of channel 1 and of channel 2 from the delayed dry sum, the shelved wet sum, Mix and
// the output gain, each with its operations in the order that gives the processor's bits.
inline float outputOfChannel1 (float dry, float shelved, float mix, float gain) noexcept
{
    return (dry * (1.0f - mix) + shelved * mix) * gain;
}

inline float outputOfChannel2 (float dry, float shelved, float mix, float gain) noexcept
{
    return gain * ((1.0f - mix) * dry + mix * shelved);
}

constexpr float quietNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

HushlonAudioProcessor::HushlonAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        parameterRamps[i] = ParameterRamp::atRest (parameterTable[i].defaultValue);
        addParameter (makeParameter (parameterTable[i]));
    }

    learnPressed = getParameters()[paramLearn]->getValue() > 0.5f ? 1 : 0;

    designCrossovers();

    lookaheadWanted = getParameters()[paramLookahead]->getValue() > 0.5f;
    // Also reports the latency of the lookahead it applies: lookaheadLatencyOn starts false.
    updateDsp (0);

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

const juce::String HushlonAudioProcessor::getName() const
{
    return "Hushlon";
}

// JUCE's LV2 wrapper tells the host a parameter's value only when it hears of a change, so a host
// that restores no state into a new instance shows every parameter at 0. Told of each value as it
// stands, the wrapper publishes them all in its next run. LV2 only: in the other formats the
// same notice is a change by the user, which a VST3 host records as automation.
static void publishParameterValuesToLv2Host (juce::AudioProcessor& processor)
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;

    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void HushlonAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // JUCE's LV2 wrapper prepares each instance once, when the host instantiates it.
    publishParameterValuesToLv2Host (*this);

    // The DSP is designed for 44.1 kHz and up; slower hosts (and a rate that is not a number)
    // run it at 44.1 kHz.
    const auto rate = sampleRate >= 44100.0 ? sampleRate : 44100.0;

    // The Lookahead switch as it stands now (a restored state may have moved it since the last
    // block), so that the latency the host learns here is the one the first block keeps.
    lookaheadWanted = getParameters().getUnchecked (paramLookahead)->getValue() > 0.5f;
    noiseReducer.lookaheadOn = lookaheadWanted;
    lookaheadLatencyOn = lookaheadWanted;

    if (rate != lastSampleRate)
        applySampleRate (rate);

    aimLookaheadDelays();
    reportLatency (lookaheadDelayFor (lookaheadWanted));
}

// The DSP follows a new rate: crossovers redesigned, delays re-aimed, latency reported.
void HushlonAudioProcessor::applySampleRate (double rate) noexcept
{
    lastSampleRate = rate;
    noiseReducer.setSampleRate (rate);
    designCrossovers();
    aimLookaheadDelays();
    reportLatency (lookaheadDelayFor (noiseReducer.lookaheadOn));
}

void HushlonAudioProcessor::reportLatency (int samples)
{
    if (samples != getLatencySamples())
        setLatencySamples (samples);
}

int HushlonAudioProcessor::lookaheadDelayFor (bool on) const noexcept
{
    return on ? lookaheadSamplesFor (noiseReducer.sampleRate, noiseReducer.lookaheadSeconds) : 0;
}

// One length for the dry delays, the band rings and the reported latency. The delay lines keep
// their samples and move in lockstep, so they are re-aimed only when the length changes.
void HushlonAudioProcessor::aimLookaheadDelays() noexcept
{
    const auto delay = lookaheadDelayFor (noiseReducer.lookaheadOn);

    for (auto& line : noiseReducer.lookaheadLines)
        if (line.getDelay() != delay)
            line.setDelay (delay);
}

void HushlonAudioProcessor::designCrossovers() noexcept
{
    noiseReducer.designCrossovers (crossoverDesignTable);
}

void HushlonAudioProcessor::releaseResources() {}

void HushlonAudioProcessor::setProcessingPaths (ProcessingPaths paths) noexcept
{
    stagedProcessing = paths.staged;
    noiseReducer.setAvxPaths (paths.avx);
}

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

    const auto numChannels = buffer.getNumChannels();
    for (auto channel = getTotalNumInputChannels(); channel < juce::jmin (getTotalNumOutputChannels(), numChannels); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    silenceNonFiniteInput (buffer);
    followHostSampleRate();
    setParameterTargets();

    const auto edge = handleLearnEdge (buffer);
    runLearnState (buffer);

    if (edge)
        fadeIn (buffer);

    recoverFromNonFiniteState (buffer);
}

void HushlonAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    silenceNonFiniteInput (buffer);
    passThroughBlock (buffer);
}

// A NaN or infinity would stay in the filter states for good; such samples count as silence.
void HushlonAudioProcessor::silenceNonFiniteInput (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    for (int channel = 0; channel < juce::jmin (buffer.getNumChannels(), 2); ++channel)
        if (! FiniteSamples::allFinite (buffer.getReadPointer (channel), numSamples))
            FiniteSamples::silenceNonFinite (buffer.getWritePointer (channel), numSamples);
}

// A host may change its rate without preparing again; rates up to 44 kHz are left to
// prepareToPlay, which runs them at 44.1 kHz.
void HushlonAudioProcessor::followHostSampleRate() noexcept
{
    const auto rate = getSampleRate();

    if (rate != lastSampleRate && rate > 44000.0)
        applySampleRate (rate);
}

void HushlonAudioProcessor::setParameterTargets() noexcept
{
    const auto& parameters = getParameters();

    for (size_t i = 0; i < parameterRamps.size(); ++i)
    {
        const auto plain = parameterTable[i].plainFromNormalised (parameters.getUnchecked (static_cast<int> (i))->getValue());

        // A value that is not a number never reaches the DSP.
        if (std::isfinite (plain))
            parameterRamps[i].setTarget (plain);
    }

    lookaheadWanted = parameters.getUnchecked (paramLookahead)->getValue() > 0.5f;
}

void HushlonAudioProcessor::updateDsp (int advance) noexcept
{
    auto& dsp = noiseReducer;
    auto& thresholdRamp = parameterRamps[paramThreshold];
    auto& hpfRamp = parameterRamps[paramHpf];

    float thr, atk, rel, smooth, hpf;
    bool hpfOn;

    if (advance == 0)
    {
        thr = thresholdRamp.target;
        atk = parameterRamps[paramAttack].target;
        rel = parameterRamps[paramRelease].target;
        smooth = parameterRamps[paramSmooth].target;
        hpf = hpfRamp.target;
        hpfOn = hpf != 0.0f;
    }
    else
    {
        // The filter stays on while its cutoff ramps down to 0 and goes off after the ramp.
        hpfOn = hpfRamp.isRunning() || hpfRamp.target != 0.0f;
        thr = thresholdRamp.step();
        atk = parameterRamps[paramAttack].step();
        rel = parameterRamps[paramRelease].step();
        smooth = parameterRamps[paramSmooth].step();
        hpf = hpfRamp.step();
    }

    if (thr != dsp.lastThreshold)
    {
        dsp.lastThreshold = thr;
        // Threshold -1 to +1 scales the profile by 0.5 to 1.5; the profile is negative dB, so a
        // lower Threshold means a higher threshold and more reduction.
        const auto factor = Float4 ((thr + 1.0f) * 0.5f + 0.5f);

        for (size_t k = 0; k < dsp.bandGroups.size(); ++k)
            dsp.bandGroups[k].setThreshold (dsp.noiseProfileDb[k] * factor);
    }

    if (atk != dsp.lastAttack)
    {
        dsp.lastAttack = atk;
        for (auto& group : dsp.bandGroups)
            group.setAttackSeconds (atk / NoiseReducer::timeConstantDivisor);
    }

    if (rel != dsp.lastRelease)
    {
        dsp.lastRelease = rel;
        for (auto& group : dsp.bandGroups)
            group.setReleaseSeconds (rel / NoiseReducer::timeConstantDivisor);
    }

    if (smooth != dsp.lastSmooth)
    {
        dsp.lastSmooth = smooth;
        const auto ratio = smooth * 5.0f * 0.7f + 1.5f;

        if (ratio != dsp.lastRatio)
        {
            dsp.lastRatio = ratio;
            for (auto& group : dsp.bandGroups)
                group.setRatio (ratio);
        }
    }

    if (hpf != dsp.lastHpf)
    {
        dsp.lastHpf = hpf;
        for (auto& filter : dsp.detectionFilters)
            filter.design (hpf, dsp.sampleRate);
    }

    dsp.hpfOn = hpfOn;

    if (lookaheadWanted != dsp.lookaheadOn)
    {
        dsp.lookaheadOn = lookaheadWanted;
        aimLookaheadDelays();
    }

    if (dsp.lookaheadOn != lookaheadLatencyOn)
    {
        lookaheadLatencyOn = dsp.lookaheadOn;
        reportLatency (lookaheadDelayFor (dsp.lookaheadOn));
    }
}

// A change of the Learn button's pressed state, seen once per block. A press in any state
// starts learning again; the release that ends learning fades the block's input in.
bool HushlonAudioProcessor::handleLearnEdge (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto pressed = getParameters().getUnchecked (paramLearn)->getValue() > 0.5f ? 1 : 0;

    if (pressed == learnPressed)
        return false;

    learnPressed = pressed;

    if (learnState.load (std::memory_order_relaxed) == learnLearning)
    {
        learnState.store (learnFinishLearning, std::memory_order_relaxed);
        fadeIn (buffer);
    }
    else
    {
        learnState.store (learnStartLearning, std::memory_order_relaxed);
    }

    return true;
}

void HushlonAudioProcessor::fadeIn (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto fadeLength = juce::jmin (buffer.getNumSamples(), 1024);

    if (buffer.getNumChannels() > 0 && fadeLength > 0)
        buffer.applyGainRamp (0, fadeLength, 0.0f, 1.0f);
}

void HushlonAudioProcessor::runLearnState (juce::AudioBuffer<float>& buffer) noexcept
{
    switch (learnState.load (std::memory_order_relaxed))
    {
        case learnStartLearning:
            noiseReducer.resetLearning();
            learnState.store (learnLearning, std::memory_order_relaxed);
            learnBlock (buffer);
            break;

        case learnLearning:
            learnBlock (buffer);
            break;

        case learnFinishLearning:
            buildProfile (juce::jlimit (1, 2, buffer.getNumChannels()));
            learnState.store (learnApplyProfile, std::memory_order_relaxed);
            applyProfile();
            processingBlock (buffer);
            break;

        case learnApplyProfile:
            applyProfile();
            processingBlock (buffer);
            break;

        case learnProcessing:
            processingBlock (buffer);
            break;

        default:
            updateDsp (0);
            parameterRamps[paramMix].jumpToTarget();
            passThroughBlock (buffer);
            break;
    }
}

// The profile: per band, the channel mean of sqrt (sum of squares / count). The count grows by
// two per sample (one per channel), so the levels lie 3.01 dB below the bands' RMS levels;
// stored states hold levels on this scale.
void HushlonAudioProcessor::buildProfile (int numChannels) noexcept
{
    for (size_t k = 0; k < noiseReducer.learnAccumulators.size(); ++k)
    {
        const auto& accumulator = noiseReducer.learnAccumulators[k];
        Float4 mean;

        if (accumulator.count != 0)
        {
            const auto n = Float4 (static_cast<float> (accumulator.count));

            for (int c = 0; c < numChannels; ++c)
                mean = mean + sqrt4 (accumulator.sums[static_cast<size_t> (c)] / n);

            mean = mean / Float4 (static_cast<float> (numChannels));
        }

        const auto audible = greaterThan4 (mean, Float4 (1.0e-5f));
        noiseReducer.noiseProfileDb[k] = select4 (audible, toDecibels4 (mean), Float4 (-100.0f));
    }
}

// The profile becomes the thresholds, and the next update applies the Threshold factor to it
// whatever Threshold stood at before (after a restore the factor may not have moved).
void HushlonAudioProcessor::applyProfile() noexcept
{
    for (size_t k = 0; k < noiseReducer.bandGroups.size(); ++k)
        noiseReducer.bandGroups[k].setThreshold (noiseReducer.noiseProfileDb[k]);

    noiseReducer.lastThreshold = quietNaN;
    learnState.store (learnProcessing, std::memory_order_relaxed);
}

void HushlonAudioProcessor::passThroughBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    const ChannelPointers channels (buffer);
    auto& line1 = noiseReducer.lookaheadLines[0];
    auto& line2 = noiseReducer.lookaheadLines[1];

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto x1 = channels.first[i];
        const auto x2 = channels.input2 (i);

        channels.first[i] = line1.processSample (x1);
        const auto y2 = line2.processSample (x2);

        if (channels.second != nullptr)
            channels.second[i] = y2;
    }
}

void HushlonAudioProcessor::learnBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    const ChannelPointers channels (buffer);
    auto& dsp = noiseReducer;
    const auto numSamples = buffer.getNumSamples();

    std::array<Float4, 4> sums1, sums2;
    for (size_t k = 0; k < 4; ++k)
    {
        sums1[k] = dsp.learnAccumulators[k].sums[0];
        sums2[k] = dsp.learnAccumulators[k].sums[1];
    }

    std::array<Float4, 4> bands1, bands2;

    for (int i = 0; i < numSamples; ++i)
    {
        dsp.splitSample (channels.first[i], channels.input2 (i), bands1, bands2);

        for (size_t k = 0; k < 4; ++k)
        {
            sums1[k] = sums1[k] + bands1[k] * bands1[k];
            sums2[k] = sums2[k] + bands2[k] * bands2[k];
        }
    }

    for (size_t k = 0; k < 4; ++k)
    {
        auto& accumulator = dsp.learnAccumulators[k];
        accumulator.sums[0] = sums1[k];
        accumulator.sums[1] = sums2[k];
        accumulator.count += 2 * static_cast<int64_t> (numSamples);
    }

    passThroughBlock (buffer);
}

void HushlonAudioProcessor::updateTrebleShelf (float trebleDb) noexcept
{
    if (trebleDb == shelfDb)
        return;

    shelfDb = trebleDb;
    const auto coefficients = juce::IIRCoefficients::makeHighShelf (shelfRate, 3500.0, 1.0, decibelsToGain (trebleDb));

    for (auto& filter : trebleFilters)
        filter.setCoefficients (coefficients);
}

void HushlonAudioProcessor::processingBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    const ChannelPointers channels (buffer);
    const auto numSamples = buffer.getNumSamples();

    // The shelf's design follows the host's rate (never below 44.1 kHz), even where the DSP
    // did not follow it.
    const auto rate = juce::jmax (44100.0, getSampleRate());
    if (rate != shelfRate)
    {
        shelfRate = rate;
        shelfDb = quietNaN;
    }

    // Sample by sample while a ramp moves the gain computer's settings, staged in chunks once
    // they stand still (the same bits either way: see computeChunkGainsAs).
    for (int start = 0; start < numSamples;)
    {
        const auto left = numSamples - start;

        if (stagedProcessing && gainComputerSettingsAreSteady())
        {
            const auto count = juce::jmin (left, NoiseReducer::chunkSize);
            processSteadyChunk (channels, start, count);
            start += count;
        }
        else
        {
            const auto count = stagedProcessing ? juce::jmin (left, samplesUntilSettingsAreSteady()) : left;
            for (int i = start; i < start + count; ++i)
                processSample (channels, i);
            start += count;
        }
    }
}

// Whether the ramps of Threshold, Attack, Release, Smooth and HPF all stand still: then the
// update of the next sample applies their targets and the updates after it change nothing.
bool HushlonAudioProcessor::gainComputerSettingsAreSteady() const noexcept
{
    return samplesUntilSettingsAreSteady() == 0;
}

int HushlonAudioProcessor::samplesUntilSettingsAreSteady() const noexcept
{
    int samples = 0;

    for (const auto index : { paramThreshold, paramAttack, paramRelease, paramSmooth, paramHpf })
        samples = juce::jmax (samples, static_cast<int> (parameterRamps[static_cast<size_t> (index)].remaining));

    return samples;
}

void HushlonAudioProcessor::processSample (const ChannelPointers& channels, int i) noexcept
{
    auto& dsp = noiseReducer;
    std::array<Float4, 4> bands1, bands2, kept1, kept2;

    updateDsp (1);

    dsp.splitSample (channels.first[i], channels.input2 (i), bands1, bands2);

    const auto dry1 = dsp.lookaheadLines[0].processSample (drySum (bands1));
    const auto dry2 = dsp.lookaheadLines[1].processSample (drySum (bands2));

    dsp.processBands (bands1, bands2, kept1, kept2);

    writeOutput (channels, i, dry1, dry2, wetSum (kept1), wetSum (kept2));
}

// The staged form of processSample for `count` samples from `start`, while the gain computer's
// settings stand still: each stage runs over the whole chunk before the next one starts.
void HushlonAudioProcessor::processSteadyChunk (const ChannelPointers& channels, int start, int count) noexcept
{
    auto& dsp = noiseReducer;

    // The first sample's update; those of the others would change nothing.
    updateDsp (1);

    dsp.splitChunk (channels.first + start, channels.inputs2() + start, count);
    dsp.computeChunkGains (count);
    dsp.delayedChunkDrySums (count, chunkDry1.data(), chunkDry2.data());
    dsp.keptChunkSums (count, chunkWet1.data(), chunkWet2.data());

    const auto rampsIdle = ! parameterRamps[paramTreble].isRunning() && ! parameterRamps[paramMix].isRunning()
                           && ! parameterRamps[paramGain].isRunning();

    if (rampsIdle)
    {
        writeSteadyOutput (channels, start, count);
        return;
    }

    for (int k = 0; k < count; ++k)
    {
        const auto c = static_cast<size_t> (k);
        writeOutput (channels, start + k, chunkDry1[c], chunkDry2[c], chunkWet1[c], chunkWet2[c]);
    }
}

// writeOutput for the chunk's samples while the Treble, Mix and Gain ramps stand still (each step
// would give its target and change nothing).
void HushlonAudioProcessor::writeSteadyOutput (const ChannelPointers& channels, int start, int count) noexcept
{
    updateTrebleShelf (parameterRamps[paramTreble].target);
    const auto mix = parameterRamps[paramMix].target;
    const auto gain = outputGainFor (parameterRamps[paramGain].target);
    auto* out1 = channels.first + start;

    if (channels.second == nullptr)
    {
        for (int k = 0; k < count; ++k)
        {
            const auto c = static_cast<size_t> (k);
            out1[k] = outputOfChannel1 (chunkDry1[c], trebleFilters[0].processSingleSampleRaw (chunkWet1[c]), mix, gain);
        }

        return;
    }

    auto* out2 = channels.second + start;

    for (int k = 0; k < count; ++k)
    {
        const auto c = static_cast<size_t> (k);
        out1[k] = outputOfChannel1 (chunkDry1[c], trebleFilters[0].processSingleSampleRaw (chunkWet1[c]), mix, gain);
        out2[k] = outputOfChannel2 (chunkDry2[c], trebleFilters[1].processSingleSampleRaw (chunkWet2[c]), mix, gain);
    }
}

// The end of the chain for sample i: treble shelf on the wet sums, dry/wet mix and output gain.
void HushlonAudioProcessor::writeOutput (const ChannelPointers& channels, int i, float dry1, float dry2, float wet1,
                                         float wet2) noexcept
{
    updateTrebleShelf (parameterRamps[paramTreble].step());
    const auto shelf1 = trebleFilters[0].processSingleSampleRaw (wet1);
    const auto mix = parameterRamps[paramMix].step();
    const auto gain = outputGainFor (parameterRamps[paramGain].step());

    channels.first[i] = outputOfChannel1 (dry1, shelf1, mix, gain);

    if (channels.second != nullptr)
        channels.second[i] = outputOfChannel2 (dry2, trebleFilters[1].processSingleSampleRaw (wet2), mix, gain);
}

// The output gain for the ramped Gain in dB, recomputed only when that moved.
float HushlonAudioProcessor::outputGainFor (float gainDb) noexcept
{
    if (gainDb != outputGainDb)
    {
        outputGainDb = gainDb;
        outputGain = decibelsToGain (gainDb);
    }

    return outputGain;
}

// Audio that overflowed or a NaN that got past the input check leaves filter states that
// would never recover: they are cleared before the next block.
void HushlonAudioProcessor::recoverFromNonFiniteState (const juce::AudioBuffer<float>& buffer) noexcept
{
    auto finite = noiseReducer.signalStateIsFinite() && trebleFilters[0].hasFiniteState() && trebleFilters[1].hasFiniteState();

    for (int channel = 0; channel < juce::jmin (buffer.getNumChannels(), 2) && finite; ++channel)
        finite = FiniteSamples::allFinite (buffer.getReadPointer (channel), buffer.getNumSamples());

    if (finite)
        return;

    noiseReducer.clearSignalState();

    for (auto& filter : trebleFilters)
        filter.reset();
}

// clang-format off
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
// Hosts show the one program by this name; VST3 validation refuses a nameless one.
const juce::String HushlonAudioProcessor::getProgramName (int) { return "Default"; }
void HushlonAudioProcessor::changeProgramName (int, const juce::String&) {}
// clang-format on

ProcessorState HushlonAudioProcessor::captureState()
{
    ProcessorState state;

    {
        const juce::ScopedLock lock (getCallbackLock());

        state.profileLearned = hasLearnedProfile (learnState.load (std::memory_order_relaxed));

        for (size_t j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                state.noiseProfileDb[4 * j + static_cast<size_t> (k)] = noiseReducer.noiseProfileDb[j].lane (k);

        state.crossoverFrequencies = crossoverFrequencies;
        state.reservedFlag = reservedFlag;
    }

    // A host can leave a parameter at NaN; the blob would then be refused on reload and take the
    // learned profile with it. Such a value is saved as the parameter's default.
    const auto& parameters = getParameters();
    const auto savedValue = [&parameters] (ParameterIndex index)
    {
        const auto value = parameters.getUnchecked (index)->getValue();
        return std::isfinite (value) ? value : parameterTable[static_cast<size_t> (index)].normalisedDefault();
    };

    for (size_t i = 0; i < state.parameterValues.size(); ++i)
        state.parameterValues[i] = savedValue (static_cast<ParameterIndex> (i));

    state.gainValue = savedValue (paramGain);
    return state;
}

void HushlonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto bytes = ProcessorStateBlob::write (captureState());
    destData.append (bytes.data(), bytes.size());
}

void HushlonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = ProcessorStateBlob::read (data, sizeInBytes > 0 ? static_cast<size_t> (sizeInBytes) : 0);

    // Not a state this plug-in wrote: keep everything as it is.
    if (! state.has_value())
        return;

    // The host hears of every value; its callbacks must not run under the render thread's lock.
    const auto& parameters = getParameters();
    for (size_t i = 0; i < state->parameterValues.size(); ++i)
        parameters.getUnchecked (static_cast<int> (i))->setValueNotifyingHost (state->parameterValues[i]);

    parameters.getUnchecked (paramGain)->setValueNotifyingHost (state->gainValue);

    const juce::ScopedLock lock (getCallbackLock());

    for (size_t j = 0; j < 4; ++j)
    {
        const auto* levels = state->noiseProfileDb.data() + 4 * j;
        noiseReducer.noiseProfileDb[j] = Float4 (levels[0], levels[1], levels[2], levels[3]);
    }

    crossoverFrequencies = state->crossoverFrequencies;
    reservedFlag = state->reservedFlag;

    const auto current = learnState.load (std::memory_order_relaxed);
    if (state->profileLearned != hasLearnedProfile (current))
        learnState.store (state->profileLearned ? learnApplyProfile : learnNoProfile, std::memory_order_relaxed);

    // A profile restored into a processor that keeps processing takes effect, with the
    // Threshold factor, at the next update.
    if (state->profileLearned)
        noiseReducer.lastThreshold = quietNaN;
}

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
