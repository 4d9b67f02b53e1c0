#pragma once

#include <cstdint>

// Carries one host parameter's plain value to the DSP as a linear ramp, so that a jump in a
// parameter never reaches the audio as a step.
struct ParameterRamp
{
    static constexpr int32_t defaultSteps = 256;

    float current = 0.0f;
    float target = 0.0f;
    float increment = 0.0f;
    int32_t remaining = 0;
    int32_t steps = defaultSteps;

    static ParameterRamp atRest (float value) noexcept
    {
        ParameterRamp ramp;
        ramp.current = value;
        ramp.target = value;
        return ramp;
    }

    // A new target restarts the ramp from wherever it stands, so an interrupted ramp carries on
    // from its present value. NaN counts as a change (the comparison is unordered).
    void setTarget (float value) noexcept
    {
        if (value == target)
            return;

        target = value;
        remaining = steps;
        increment = (value - current) / static_cast<float> (steps);
    }

    // The value for one sample. Once the steps are used up the result is the target exactly,
    // whatever rounding the steps left in `current`.
    float step() noexcept
    {
        if (remaining >= 1)
        {
            --remaining;
            current = current + increment;
            return current;
        }

        return target;
    }

    void jumpToTarget() noexcept
    {
        current = target;
        remaining = 0;
    }

    bool isRunning() const noexcept { return remaining >= 1; }
};
