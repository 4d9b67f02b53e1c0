#pragma once

#include <array>
#include <cstdint>

// The ten host parameters, in the order of the processor's parameter list.
enum ParameterIndex : int32_t
{
    paramNone = -1, // a widget bound to no parameter
    paramThreshold = 0,
    paramAttack,
    paramRelease,
    paramSmooth,
    paramTreble,
    paramHpf,
    paramLookahead,
    paramMix,
    paramLearn,
    paramGain,
    numParameters
};

// One row of the parameter table. Discrete rows hold whole numbers in their range fields; every
// reader takes them as floats, so a discrete row behaves exactly like a float row with the same
// numbers.
struct ParameterInfo
{
    int32_t id;
    int32_t isDiscrete;
    float minValue;
    float maxValue;
    float defaultValue;
    const char* name;
    const char* unit;
    const char* description;
    const char* const* valueTexts; // texts for the values of a discrete parameter, or null

    // n × (max − min) + min, in single precision: the one conversion every reader uses.
    constexpr float plainFromNormalised (float normalised) const noexcept
    {
        return normalised * (maxValue - minValue) + minValue;
    }

    constexpr float normalisedDefault() const noexcept { return (defaultValue - minValue) / (maxValue - minValue); }
};

extern const std::array<ParameterInfo, numParameters> parameterTable;
