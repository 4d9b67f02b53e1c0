#pragma once

#include <array>

#include "processor/NoiseReducer.h"

// The crossover frequencies written out, and one channel's crossovers on their own: the
// references that the stereo blocks and the processor are held to.
namespace crossover_test
{
// The 15 crossover frequencies in Hz, ascending, written out here rather than taken from the
// processor's own tables, so that a slip in one of those tables fails the tests.
constexpr float frequencies[15] { 63.2444f, 222.978f, 489.2f,   861.911f, 1341.11f, 1926.8f,  2618.98f, 3417.64f,
                                  4322.8f,  5334.44f, 6452.58f, 7677.2f,  9008.31f, 10445.9f, 11990.0f };

// One channel's 16 bands for one sample: the coarse block on x in all four lanes, then the fine
// block on lane 0 of the four coarse outputs. Fine output j lane k is band 4k + j.
template <typename V>
void splitSample (BasicCrossoverBlock<V>& coarse, BasicCrossoverBlock<V>& fine, float x, std::array<V, 4>& bands) noexcept
{
    V o1, o2, o3, o4;
    coarse.processSample (V (x), o1, o2, o3, o4);
    fine.processSample (firstLanes4 (o1, o2, o3, o4), bands[0], bands[1], bands[2], bands[3]);
}

// One channel's copy of a stereo block (state and design), as a block of its own.
inline CrossoverBlock channelBlock (const StereoCrossoverBlock& stereo, int channel) noexcept
{
    const auto c = static_cast<size_t> (channel);
    CrossoverBlock block;

    for (size_t n = 0; n < block.nodes.size(); ++n)
    {
        for (size_t s = 0; s < 4; ++s)
        {
            const auto& from = stereo.nodes[n].sections[s];
            auto& to = block.nodes[n].sections[s];
            to.w = from.w.v[c];
            to.w1 = from.w1.v[c];
            to.w2 = from.w2.v[c];
            to.c1 = from.c1.v[c];
            to.c2 = from.c2.v[c];
            to.gain = from.gain.v[c];
            to.b1 = from.b1.v[c];
            to.sampleRate = from.sampleRate.v[c];
        }
    }

    return block;
}

// A reducer's blocks one channel at a time: 0 channel 1 coarse, 1 channel 1 fine, 2 channel 2
// coarse, 3 channel 2 fine.
inline CrossoverBlock crossoverBlockOf (const NoiseReducer& reducer, int index) noexcept
{
    return channelBlock (reducer.crossovers[static_cast<size_t> (index % 2)], index / 2);
}
} // namespace crossover_test
