#pragma once

#include <cstdint>

#include "processor/AlignedBuffer.h"
#include "processor/Float4.h"

// Running sums of squared band samples of one band group while a noise profile is learned: one
// sum per channel, and the number of squared vectors added (both channels together).
struct LearnAccumulator
{
    static constexpr int32_t size = 2;

    void reset() noexcept
    {
        count = 0;
        sums.clear();
    }

    int64_t count = 0;
    AlignedBuffer<Float4> sums { static_cast<std::size_t> (size) };
};
