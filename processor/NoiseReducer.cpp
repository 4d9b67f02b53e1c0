#include "processor/NoiseReducer.h"

#include <cmath>

NoiseReducer::NoiseReducer()
{
    for (auto& block : blocks)
        block.setSectionSampleRates (static_cast<float> (sampleRate));

    for (size_t j = 0; j < 4; ++j)
    {
        auto& group = bandGroups[j];
        group.setSampleRate (Float4 (static_cast<float> (sampleRate)));
        group.setWindowSeconds (lookaheadSeconds);
        group.setRatio (defaultRatio);
        group.setKnee (kneeHalfWidthDb);
        group.setThreshold (Float4 (0.0f));
        group.setAttackSeconds (defaultAttackMs / timeConstantDivisor);
        group.setReleaseSeconds (defaultReleaseMs / timeConstantDivisor);

        detectionFilters[j].design (defaultHpfHz, sampleRate);
    }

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

    for (auto& block : blocks)
        block.setSectionSampleRates (singleRate);

    for (auto& group : bandGroups)
        group.setSampleRate (Float4 (singleRate));

    const auto delay = lookaheadSamplesFor (usableRate, lookaheadSeconds);
    for (auto& line : lookaheadLines)
        line.setDelay (delay);
}

void NoiseReducer::resetLearning() noexcept
{
    for (size_t j = 0; j < 4; ++j)
    {
        learnAccumulators[j].reset();
        noiseProfileDb[j] = Float4 (0.0f);
        bandGroups[j].setThreshold (Float4 (0.0f));
    }
}
