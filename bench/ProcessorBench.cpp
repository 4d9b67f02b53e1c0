#include <benchmark/benchmark.h>

#include <chrono>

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

    state.counters["ns_per_stereo_sample"] = benchmark::Counter (
        bench::blockSize * 1.0e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (bench::blockSize / bench::sampleRate,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}
// Both paths in turn, block by block, on one processor (they leave the same state), each block
// timed on its own: both see the same load on the machine, so their ratio holds where absolute
// times drift. Counters: nanoseconds per stereo sample and real-time factor of the staged path (as
// the plug-in runs) and of the per-sample path, and how many times faster the staged path is.
void stagedAgainstPerSample (benchmark::State& state)
{
    std::vector<juce::AudioBuffer<float>> inputs;
    auto processor = bench::learnedProcessor (true, inputs);

    juce::AudioBuffer<float> buffer (2, bench::blockSize);
    juce::MidiBuffer midi;
    double seconds[2] {};

    size_t next = 0;
    for (auto _ : state)
    {
        for (const auto staged : { true, false })
        {
            buffer.makeCopyOf (inputs[next], true);
            next = (next + 1) % inputs.size();
            processor->setProcessingPaths ({ staged });

            const auto begin = std::chrono::steady_clock::now();
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            seconds[staged ? 0 : 1] += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        }
    }

    const auto samples = static_cast<double> (state.iterations()) * bench::blockSize;
    state.counters["staged_ns_per_stereo_sample"] = seconds[0] * 1.0e9 / samples;
    state.counters["staged_realtime_factor"] = samples / bench::sampleRate / seconds[0];
    state.counters["perSample_ns_per_stereo_sample"] = seconds[1] * 1.0e9 / samples;
    state.counters["perSample_realtime_factor"] = samples / bench::sampleRate / seconds[1];
    state.counters["staged_speedup"] = seconds[1] / seconds[0];
}
} // namespace

// The plug-in as it runs, and the same with every sample on the per-sample path (the path that
// ramps take; it was the only one before blocks were staged).
BENCHMARK_CAPTURE (processBlockWhileProcessing, staged, true)->Name ("ProcessBlock/Processing/stereo48k/512");
BENCHMARK_CAPTURE (processBlockWhileProcessing, perSample, false)->Name ("ProcessBlock/Processing/stereo48k/512/perSample");
BENCHMARK (stagedAgainstPerSample)->Name ("ProcessBlock/Processing/stereo48k/512/stagedAgainstPerSample");
