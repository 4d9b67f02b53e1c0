#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "processor/HushlonAudioProcessor.h"

// The whole plug-in callback while it reduces noise: stereo, 48 kHz, 512-sample blocks. Reports
// the real-time factor (seconds of audio per second of CPU) and nanoseconds per stereo sample.

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937& rng, float amplitude)
{
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, dist (rng));
}

void processBlockWhileProcessing (benchmark::State& state, bool staged)
{
    auto processor = std::make_unique<HushlonAudioProcessor>();
    processor->setStagedProcessing (staged);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::mt19937 rng (1);

    // Learn half a second of quiet noise, then process louder noise with the defaults.
    auto* learn = processor->getParameters()[paramLearn];
    learn->setValueNotifyingHost (1.0f);
    for (int n = 0; n < 48; ++n)
    {
        fillNoise (buffer, rng, 0.01f);
        processor->processBlock (buffer, midi);
    }
    learn->setValueNotifyingHost (0.0f);

    std::vector<juce::AudioBuffer<float>> inputs (16, juce::AudioBuffer<float> (2, blockSize));
    for (auto& input : inputs)
        fillNoise (input, rng, 0.1f);

    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        buffer.makeCopyOf (inputs[next], true);
        next = (next + 1) % inputs.size();
        state.ResumeTiming();

        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["ns_per_stereo_sample"] = benchmark::Counter (blockSize * 1.0e-9,
                                                                 benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (blockSize / sampleRate,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

// The plug-in as it runs, and the same with every sample on the per-sample path (the path that
// ramps take; it was the only one before blocks were staged).
BENCHMARK_CAPTURE (processBlockWhileProcessing, staged, true)->Name ("ProcessBlock/Processing/stereo48k/512");
BENCHMARK_CAPTURE (processBlockWhileProcessing, perSample, false)->Name ("ProcessBlock/Processing/stereo48k/512/perSample");
