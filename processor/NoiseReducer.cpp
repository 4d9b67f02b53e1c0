/*
 * Builds every DSP stage for 44100 Hz at the default settings, then carries rate changes, learn
 * restarts and recovery out in place on the same members. The constructor gives the crossover
 * sections their rate only; the crossover design itself comes later through designCrossovers.
 * signalStateIsFinite inspects the filter, smoothing and learn states by their bit patterns, and
 * clearSignalState zeroes those states while keeping settings, the profile and finite learn sums.
 */
#include "processor/NoiseReducer.h"

#include <cmath>

NoiseReducer::NoiseReducer()
{
    for (auto& block : crossovers)
        block.setSectionSampleRates (static_cast<float> (sampleRate));

    for (size_t j = 0; j < 4; ++j)
    {
        auto& group = bandGroups[j];
        group.setSampleRate (Float4 (static_cast<float> (sampleRate)));
        group.setWindowSeconds (lookaheadSeconds);
        group.setRatio (defaultRatio);
        group.setKnee (kneeHalfWidthDb);
        group.setThreshold (Float4 (0.0f));
        // With the default of 10 ms, the attack time constant is 10 / 2197, about 0.00455 s.
        group.setAttackSeconds (defaultAttackMs / timeConstantDivisor);
        group.setReleaseSeconds (defaultReleaseMs / timeConstantDivisor);

        detectionFilters[j].design (defaultHpfHz, sampleRate);
    }

    // At 44100 Hz and 0.02 s, ceil (0.02f x 44100) gives 882 samples for both dry delay lines.
    const auto delay = lookaheadSamplesFor (sampleRate, lookaheadSeconds);
    for (auto& line : lookaheadLines)
        line.setDelay (delay);
}

void NoiseReducer::setSampleRate (double rate) noexcept
{
    sampleRate = rate;

    // Callers pass 44100 Hz and up; anything else is only kept from overflowing or indexing
    // outside a buffer (lengths are limited further down).
    const auto usableRate = rate >= 0.0 ? std::fmin (rate, 1.0e30) : 0.0;
    const auto singleRate = static_cast<float> (usableRate);

    for (auto& block : crossovers)
        block.setSectionSampleRates (singleRate);

    for (auto& group : bandGroups)
        group.setSampleRate (Float4 (singleRate));

    // Every line gets the same delay as the band groups' window, so dry and wet stay aligned.
    const auto delay = lookaheadSamplesFor (usableRate, lookaheadSeconds);
    for (auto& line : lookaheadLines)
        line.setDelay (delay);

    // The detection high-pass keeps its cutoff in Hz: the HPF setting last applied, designed at
    // the new rate exactly as the parameter update designs it. Its state carries on.
    for (auto& filter : detectionFilters)
        filter.design (lastHpf, sampleRate);
}

void NoiseReducer::designCrossovers (const CrossoverDesignTable& table) noexcept
{
    setCrossoverFrequencies (crossovers[0], crossovers[1], table);
}

void NoiseReducer::resetLearning() noexcept
{
    for (size_t j = 0; j < 4; ++j)
    {
        // Every group starts over from an empty sum, a 0 dB profile and a 0 dB threshold.
        learnAccumulators[j].reset();
        noiseProfileDb[j] = Float4 (0.0f);
        bandGroups[j].setThreshold (Float4 (0.0f));
    }
}

namespace
{
// Lanes whose exponent field is all ones (NaN or infinity), accumulated into one mask.
struct NonFiniteLanes
{
    Float4 mask;

    void add (Float4 v) noexcept
    {
        // A lane is flagged when its masked exponent equals the all-ones field; the comparison's
        // all-ones result is OR-ed in, so a lane once flagged stays flagged.
        const auto exponent = Float4::fromBits (0x7F800000u);
        mask = or4 (mask, equalInt4 (and4 (v, exponent), exponent));
    }

    // Any flagged lane leaves non-zero bits in its slot of the mask.
    bool any() const noexcept { return (mask.laneBits (0) | mask.laneBits (1) | mask.laneBits (2) | mask.laneBits (3)) != 0; }
};

bool sumsAreFinite (const LearnAccumulator& accumulator) noexcept
{
    NonFiniteLanes lanes;
    for (int c = 0; c < LearnAccumulator::size; ++c)
        lanes.add (accumulator.sums[static_cast<size_t> (c)]);
    return ! lanes.any();
}
} // namespace

bool NoiseReducer::signalStateIsFinite() const noexcept
{
    NonFiniteLanes lanes;

    for (const auto& block : crossovers)
        for (const auto& node : block.nodes)
            for (const auto& section : node.sections)
                for (size_t c = 0; c < 2; ++c)
                {
                    // Both channel lanes of every section's two stored states are checked.
                    lanes.add (section.w1.v[c]);
                    lanes.add (section.w2.v[c]);
                }

    for (size_t j = 0; j < 4; ++j)
    {
        lanes.add (bandGroups[j].smoothState);

        const auto& filter = detectionFilters[j];
        lanes.add (filter.x1);
        lanes.add (filter.x2);
        lanes.add (filter.y1);
        lanes.add (filter.y2);

        for (int c = 0; c < LearnAccumulator::size; ++c)
            lanes.add (learnAccumulators[j].sums[static_cast<size_t> (c)]);
    }

    return ! lanes.any();
}

void NoiseReducer::clearSignalState() noexcept
{
    for (auto& block : crossovers)
        for (auto& node : block.nodes)
            for (auto& section : node.sections)
                section.w = section.w1 = section.w2 = StereoLanes();

    for (size_t j = 0; j < 4; ++j)
    {
        auto& group = bandGroups[j];
        group.smoothState = Float4();
        for (int r = 0; r < BandGroup::ringCount; ++r)
            group.ring (r).clear();

        auto& filter = detectionFilters[j];
        filter.x1 = filter.x2 = filter.y1 = filter.y2 = Float4();

        // Finite sums survive, so a learn in progress keeps what it gathered; non-finite ones also
        // lose their count.
        if (! sumsAreFinite (learnAccumulators[j]))
            learnAccumulators[j].reset();
    }

    // Only the stored samples are silenced; each line keeps its delay and positions.
    for (auto& line : lookaheadLines)
        line.clear();
}
