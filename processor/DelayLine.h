#pragma once

#include "processor/Lookahead.h"

// The lookahead delay of one channel's dry signal.
class DelayLine : public CircularDelay<float>
{
public:
    // processSample on count samples in place.
    void process (float* samples, int count) noexcept
    {
        processRun (count, [samples] (int i) -> float& { return samples[i]; });
    }
};
