#include <benchmark/benchmark.h>

#include "bench/LearnedProcessor.h"

// The whole plug-in callback while it reduces noise: stereo, 48 kHz, 512-sample blocks. Reports
// the real-time factor (seconds of audio per second of CPU) and nanoseconds per stereo sample.

namespace
{
void processBlockWhileProcessing (benchmark::State& state, bool staged)
{
    std::vector<juce::AudioBuffer<float>> inputs;
    auto processor = bench::learnedProcessor (staged, inputs);

    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    juce::MidiBuffer midi;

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

    state.counters["ns_per_stereo_sample"] = benchmark::Counter (bench::blockSize * 1.0e-9,
                                                                 benchmark::Counter::kIsIterationInvariantRate
                                                                     | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (bench::blockSize / bench::sampleRate,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

// The plug-in as it runs, and the same with every sample on the per-sample path (the path that
// ramps take; it was the only one before blocks were staged).
BENCHMARK_CAPTURE (processBlockWhileProcessing, staged, true)->Name ("ProcessBlock/Processing/stereo48k/512");
BENCHMARK_CAPTURE (processBlockWhileProcessing, perSample, false)->Name ("ProcessBlock/Processing/stereo48k/512/perSample");
