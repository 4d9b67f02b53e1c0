#pragma once

#include <array>

#include "processor/BandGroup.h"
#include "processor/CrossoverBlock.h"
#include "processor/DelayLine.h"
#include "processor/LearnAccumulator.h"

// All DSP state of one processor: the crossovers of both channels, the learned profile, the four
// band-group expanders with their detection filters, the dry lookahead delays and the learn sums.
// Everything is allocated here, at construction; rate changes and learn restarts work in place.
//
// Band layout everywhere: vector j lane k is band 4k + j (fine crossover output j).
class NoiseReducer
{
public:
    // Built for 44100 Hz with the gain computer's default settings. The crossovers get their
    // sample rate here but are designed by the owner (setCrossoverFrequencies on both pairs).
    NoiseReducer();

    // Carries a new rate into every section (no redesign), the band groups (which clear their
    // rings and smoothing) and the dry delay lines.
    void setSampleRate (double rate) noexcept;

    // Empties the learn sums and the profile and puts every threshold back to 0 dB.
    void resetLearning() noexcept;

    // Whether the filter, smoothing and learn states are all finite numbers (the rings and the
    // delay lines are not inspected: they only ever hold what these states produced).
    bool signalStateIsFinite() const noexcept;

    // Silences every filter, ring, delay and smoothing state, and empties learn sums that are
    // no longer finite. Settings, the profile and finite learn sums stay.
    void clearSignalState() noexcept;

    CrossoverBlock& coarseBlock (int channel) noexcept { return blocks[static_cast<std::size_t> (2 * channel)]; }
    CrossoverBlock& fineBlock (int channel) noexcept { return blocks[static_cast<std::size_t> (2 * channel + 1)]; }

    // The gain computer's settings for the parameter defaults (Threshold 0, Attack 10 ms,
    // Release 100 ms, Smooth 0 = ratio 1.5, knee 8 dB).
    static constexpr float defaultAttackMs = 10.0f;
    static constexpr float defaultReleaseMs = 100.0f;
    static constexpr float defaultRatio = 1.5f;
    static constexpr float defaultHpfHz = 50.0f;
    static constexpr float kneeHalfWidthDb = 4.0f;
    // Milliseconds to the time constant in seconds (1000 x 2.197, close to 1000 x ln 9).
    static constexpr float timeConstantDivisor = 2197.0f;

    // 0: channel 1 coarse, 1: channel 1 fine, 2: channel 2 coarse, 3: channel 2 fine.
    std::array<CrossoverBlock, 4> blocks;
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
};
