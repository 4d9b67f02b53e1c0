#pragma once

#include "processor/ParameterTable.h"

// The ten host parameters' rows, written out here rather than read from the parameter table, so
// that a slip in that table fails the tests; each with its normalised default rounded to seven
// digits.
namespace parameter_test
{
struct Row
{
    ParameterIndex index;
    const char* id;
    const char* name;
    const char* unit;
    int isDiscrete;
    float min;
    float max;
    float plainDefault;
    float roundedNormalisedDefault;
    const char* description;
};

inline const Row rows[] {
    { paramThreshold, "0Threshold", "Threshold", "%", 0, -1.0f, 1.0f, 0.0f, 0.5f,
      "Threshold curve offset. A lower value means more reduction." },
    { paramAttack, "1Attack", "Attack", "ms", 0, 0.1f, 800.0f, 10.0f, 0.01237655f,
      "Reduction attack. The time it will take for the reducer to start working." },
    { paramRelease, "2Release", "Release", "ms", 0, 1.0f, 800.0f, 100.0f, 0.1239049f,
      "Reduction release. The time it will take for the reducer to stop working." },
    { paramSmooth, "3Smooth", "Smooth", "%", 0, 0.0f, 1.0f, 0.0f, 0.0f,
      "Controls the reduction intensity. A high value gives a smoother reduction." },
    { paramTreble, "4Treble", "Treble", "dB", 0, 0.0f, 6.0f, 1.5f, 0.25f, "Boosts high frequencies." },
    { paramHpf, "5HPF", "HPF", "Hz", 0, 0.0f, 200.0f, 50.0f, 0.25f, "Reduces low frequencies." },
    { paramLookahead, "6Lookahead", "Lookahead", "", 1, 0.0f, 1.0f, 1.0f, 1.0f, "Lookahead on/off." },
    { paramMix, "7Mix", "Mix", "%", 0, 0.0f, 1.0f, 1.0f, 1.0f, "Mix dry/wet signal." },
    { paramLearn, "8Learn", "Learn", "", 1, 0.0f, 1.0f, 0.0f, 0.0f, "Learn description" },
    { paramGain, "9Gain", "Gain", "dB", 0, -12.0f, 12.0f, 0.0f, 0.5f, "Output gain level." },
};

// (default - min) / (max - min) in single precision: the conversion every reader uses.
inline float normalisedDefault (const Row& row)
{
    return (row.plainDefault - row.min) / (row.max - row.min);
}

inline float normalisedDefault (ParameterIndex index)
{
    return normalisedDefault (rows[static_cast<size_t> (index)]);
}
} // namespace parameter_test
