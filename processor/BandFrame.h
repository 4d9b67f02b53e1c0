#pragma once

#include <array>

#include "processor/Float4.h"

// Both channels' band vectors of one sample, group 0 to N - 1: what the staged path's crossover
// stage writes for each sample of a chunk, and its gain, ring and sum stages read.
template <typename V, std::size_t N>
struct BasicBandFrame
{
    std::array<V, N> channel1, channel2;
};

using BandFrame = BasicBandFrame<Float4, 4>;
