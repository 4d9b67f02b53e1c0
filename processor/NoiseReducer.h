#pragma once

#include <array>

#include "processor/AvxPath.h"
#include "processor/BandFrame.h"
#include "processor/BandGroup.h"
#include "processor/BandSums.h"
#include "processor/CrossoverBlock.h"
#include "processor/DelayLine.h"
#include "processor/LearnAccumulator.h"
#include "processor/StagedGainComputer.h"
#include "processor/StereoCrossover.h"

// All DSP state of one processor: the crossovers of both channels, the learned profile, the four
// band-group expanders with their detection filters, the dry lookahead delays and the learn sums.
// Everything is allocated here, at construction; rate changes and learn restarts work in place.
//
// Band layout everywhere: vector j lane k is band 4k + j (fine crossover output j).
//
// The chain runs one sample at a time (splitSample, processBands) while a ramp moves the gain
// computer's settings, and stage by stage over chunks (splitChunk to keptChunkSums) while they
// stand still. Where the CPU has AVX (and setAvxPaths leaves it on), the crossover and the gain
// computer run in eight-lane registers. Every variant gives the same bits as the others.
//
//   stage          file                       variants                                 held to the same bits by
//   crossover      CrossoverBlock.h           one channel's block                      CrossoverBlockTest
//                  StereoCrossover.h          both channels, four lanes, per sample    AvxPathTest
//                  AvxCrossover.cpp           AVX: per sample, and over a chunk        AvxPathTest
//   dry delay      DelayLine.h, Lookahead.h   per sample, and runs over a chunk        RunsThroughDelaysTest
//   gain computer  BandGroup.h                one group, or the four side by side      BandGroupTest
//                  DetectionFilter.h          the high-pass on the detection level     PinnedNumbersTest
//                  StagedGainComputer.h       stage by stage over a chunk              StagedProcessingTest
//                  AvxGainComputer.cpp        AVX: per sample, and staged              AvxPathTest
//   band rings     BandGroup.h, Lookahead.h   per sample, and runs over a chunk        RunsThroughDelaysTest
//   band sums      BandSums.h                 per sample, and four samples at a time   BandSumsTest
//   lane maths     Float4.h, VectorMaths.h    portable, SSE2, NEON (AVX: AvxFloat8.h)  VectorMathsTest, AvxPathTest
//   whole chain    HushlonAudioProcessor.cpp  processSample, processSteadyChunk        StagedProcessingTest,
//                                                                                      ChainRegressionTest
class NoiseReducer
{
public:
    // Built for 44100 Hz with the gain computer's default settings. The crossovers get their
    // sample rate here but are designed by the owner (designCrossovers).
    NoiseReducer();

    // Carries a new rate into every section (no redesign), the band groups (which clear their
    // rings and smoothing) and the dry delay lines, and redesigns the detection high-pass so that
    // it keeps its cutoff in Hz.
    void setSampleRate (double rate) noexcept;

    // Empties the learn sums and the profile and puts every threshold back to 0 dB.
    void resetLearning() noexcept;

    // Whether the filter, smoothing and learn states are all finite numbers (the rings and the
    // delay lines are not inspected: they only ever hold what these states produced).
    bool signalStateIsFinite() const noexcept;

    // Silences every filter, ring, delay and smoothing state, and empties learn sums that are
    // no longer finite. Settings, the profile and finite learn sums stay.
    void clearSignalState() noexcept;

    // Designs both channels' crossovers from the table (the same design in both).
    void designCrossovers (const CrossoverDesignTable& table) noexcept;

    // Both channels' 16 bands for one sample (channel 1 from x1, channel 2 from x2).
    void splitSample (float x1, float x2, std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
    {
        if (avxPaths)
            splitStereoSampleAvx (crossovers[0], crossovers[1], x1, x2, bands1, bands2);
        else
            splitStereoSample (crossovers[0], crossovers[1], x1, x2, bands1, bands2);
    }

    // The four band groups for one sample of both channels' bands (see processBandGroups).
    void processBands (const std::array<Float4, 4>& bands1, const std::array<Float4, 4>& bands2, std::array<Float4, 4>& kept1,
                       std::array<Float4, 4>& kept2) noexcept
    {
        if (avxPaths)
            processBandGroupsAvx (bandGroups, detectionFilters, bands1, bands2, hpfOn, lookaheadOn, kept1, kept2);
        else
            processBandGroups (bandGroups, detectionFilters, bands1, bands2, hpfOn, lookaheadOn, kept1, kept2);
    }

    //==============================================================================
    // The staged path, for chunks over which the gain computer's settings stay constant (see
    // StagedGainComputer.h for why it is staged). A chunk holds up to chunkSize samples; its bands
    // and gains live in the scratch buffers below, allocated here once.
    static constexpr int chunkSize = 128;

    // The first stage, the crossovers: both channels' bands of numSamples samples into chunkBands.
    void splitChunk (const float* x1, const float* x2, int numSamples) noexcept
    {
        if (avxPaths)
            splitStereoChunkAvx (crossovers[0], crossovers[1], x1, x2, numSamples, chunkStreams.data(), chunkBands.data());
        else
            for (int i = 0; i < numSamples; ++i)
            {
                auto& frame = chunkBands[static_cast<std::size_t> (i)];
                splitStereoSample (crossovers[0], crossovers[1], x1[i], x2[i], frame.channel1, frame.channel2);
            }
    }

    // The gain computer's stages: every group's gains for the chunk's bands into chunkGains.
    void computeChunkGains (int numSamples) noexcept
    {
        if (avxPaths)
            computeChunkGainsAvx (bandGroups, detectionFilters, chunkBands.data(), chunkGains.data(), chunkDecibels.data(),
                                  numSamples, hpfOn);
        else
            computeChunkGainsAs<VectorPack<Float4, 4>> (bandGroups, detectionFilters, chunkBands.data(), chunkGains.data(),
                                                        chunkDecibels.data(), numSamples, hpfOn);
    }

    // The dry stage (after splitChunk): per sample, each channel's sum of its 16 bands, through
    // its lookahead delay line. dry1 and dry2 need room for chunkSize values.
    void delayedChunkDrySums (int numSamples, float* dry1, float* dry2) noexcept
    {
        const auto* frames = chunkBands.data();
        const auto band = [frames] (int i, std::size_t j, int channel)
        { return channel == 0 ? frames[i].channel1[j] : frames[i].channel2[j]; };

        sumChunkBands<Float4> (numSamples, false, band, dry1, dry2);

        lookaheadLines[0].process (dry1, numSamples);
        lookaheadLines[1].process (dry2, numSamples);
    }

    // The kept stage (after computeChunkGains and the dry stage): the bands through the rings
    // while lookahead is on, their kept parts band - g x band, and per sample each channel's sum
    // of its kept bands. wet1 and wet2 need room for chunkSize values.
    void keptChunkSums (int numSamples, float* wet1, float* wet2) noexcept
    {
        auto* frames = chunkBands.data();

        if (lookaheadOn)
            for (std::size_t j = 0; j < 4; ++j)
            {
                bandGroups[j].ring (0).processRun (numSamples, [frames, j] (int i) -> Float4& { return frames[i].channel1[j]; });
                bandGroups[j].ring (1).processRun (numSamples, [frames, j] (int i) -> Float4& { return frames[i].channel2[j]; });
            }

        const auto* gains = chunkGains.data();
        const auto keptBand = [frames, gains] (int i, std::size_t j, int channel)
        {
            const auto band = channel == 0 ? frames[i].channel1[j] : frames[i].channel2[j];
            return -(gains[i][j] * band - band);
        };

        sumChunkBands<Float4> (numSamples, true, keptBand, wet1, wet2);
    }

    // The gain computer's settings for the parameter defaults (Threshold 0, Attack 10 ms,
    // Release 100 ms, Smooth 0 = ratio 1.5, knee 8 dB).
    static constexpr float defaultAttackMs = 10.0f;
    static constexpr float defaultReleaseMs = 100.0f;
    static constexpr float defaultRatio = 1.5f;
    static constexpr float defaultHpfHz = 50.0f;
    static constexpr float kneeHalfWidthDb = 4.0f;
    // Milliseconds to the time constant in seconds (1000 x 2.197, close to 1000 x ln 9).
    static constexpr float timeConstantDivisor = 2197.0f;

    // 0: coarse, 1: fine; both channels in each.
    std::array<StereoCrossoverBlock, 2> crossovers;
    std::array<Float4, 4> noiseProfileDb;
    double sampleRate = 44100.0;
    std::array<BandGroup, 4> bandGroups;
    std::array<DelayLine, 2> lookaheadLines;
    std::array<DetectionFilter, 4> detectionFilters;
    std::array<LearnAccumulator, 4> learnAccumulators;

    // The settings last applied by the parameter update, to recompute only what changed.
    float lastThreshold = 0.0f;
    float lastAttack = defaultAttackMs;
    float lastRelease = defaultReleaseMs;
    float lastRatio = defaultRatio;
    float lastSmooth = 0.0f;
    float lastHpf = defaultHpfHz;

    float lookaheadSeconds = defaultLookaheadSeconds;
    bool hpfOn = true;
    bool lookaheadOn = true;

    // Whether the eight-lane AVX bodies run (only where the CPU has AVX; see AvxPath.h).
    void setAvxPaths (bool on) noexcept { avxPaths = on && cpuHasAvx(); }

private:
    friend struct HushlonProcessorProbe; // tests look at the path chosen and the staged bands

    bool avxPaths = cpuHasAvx();

    AlignedBuffer<BandFrame> chunkBands { static_cast<std::size_t> (chunkSize) };
    AlignedBuffer<std::array<Float4, 4>> chunkGains { static_cast<std::size_t> (chunkSize) };
    AlignedBuffer<std::array<Float4, 4>> chunkDecibels { static_cast<std::size_t> (chunkSize) };
    AlignedBuffer<StereoLanes> chunkStreams { static_cast<std::size_t> (4 * chunkSize) };
};
