#pragma once

#include <array>

#include "processor/CrossoverBlock.h"
#include "processor/VectorPack.h"

// Both channels' copies of one block in one set of sections: in every vector of a stereo block,
// member 0 (lanes 0 to 3) belongs to channel 1 and member 1 (lanes 4 to 7) to channel 2, so that
// one section's two copies are eight adjacent floats. Four-lane code runs the two halves in turn;
// with AVX one eight-lane register runs both (see AvxPath.h). Every lane goes through the same
// operations either way, so a stereo block gives the bits of two CrossoverBlocks.
using StereoLanes = VectorPack<Float4, 2>;
using StereoCrossoverBlock = BasicCrossoverBlock<StereoLanes>;

// Runs one channel's half of a stereo section as a four-lane section.
template <std::size_t channel>
struct ChannelSectionStep
{
    Float4 operator() (BasicFilterSection<StereoLanes>& s, Float4 x) const noexcept
    {
        return BasicFilterSection<StereoLanes>::step (x, s.c1.v[channel], s.c2.v[channel], s.gain.v[channel], s.b1.v[channel],
                                                      s.w.v[channel], s.w1.v[channel], s.w2.v[channel]);
    }
};

// One channel's 16 bands from a pair of stereo blocks: the coarse block on x in all four lanes,
// then the fine block on lane 0 of the four coarse outputs. Fine output j lane k is band 4k + j.
template <std::size_t channel>
inline void splitChannelSample (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x,
                                std::array<Float4, 4>& bands) noexcept
{
    const ChannelSectionStep<channel> step;

    Float4 o1, o2, o3, o4;
    coarse.processSample (Float4 (x), o1, o2, o3, o4, step);
    fine.processSample (firstLanes4 (o1, o2, o3, o4), bands[0], bands[1], bands[2], bands[3], step);
}

// Both channels' 16 bands for one sample, four lanes at a time: channel 1, then channel 2.
inline void splitStereoSample (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                               std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitChannelSample<0> (coarse, fine, x1, bands1);
    splitChannelSample<1> (coarse, fine, x2, bands2);
}
