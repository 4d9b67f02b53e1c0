#pragma once

#include <array>

#include "processor/BandFrame.h"
#include "processor/BandGroup.h"
#include "processor/StereoCrossover.h"

// The DSP's two heavy stages in eight-lane AVX registers, for CPUs that have AVX (the build
// assumes only SSE2). Each entry point gives exactly the bits of its four-lane counterpart, and
// may only be called where cpuHasAvx() is true. The noise reducer picks them (see NoiseReducer.h).

// Whether this CPU (and its operating system) runs AVX code. Asked once; the answer is kept.
bool cpuHasAvx() noexcept;

//==============================================================================
// The crossover (AvxCrossover.cpp): each stereo section's two channel halves in one register.

// splitStereoSample, one sample.
void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                           std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept;

// The staged path's split: both channels' bands of numSamples samples (x1[i], x2[i]) into
// frames. streams is scratch space for 4 x numSamples vectors.
void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1, const float* x2,
                          int numSamples, StereoLanes* streams, BandFrame* frames) noexcept;

//==============================================================================
// The gain computer (AvxGainComputer.cpp): groups 0 and 1 in one register, 2 and 3 in another.

// processBandGroups for the four groups, one sample.
void processBandGroupsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                           const std::array<Float4, 4>& p, const std::array<Float4, 4>& q, bool hpfOn, bool lookaheadOn,
                           std::array<Float4, 4>& keptP, std::array<Float4, 4>& keptQ) noexcept;

// computeChunkGainsAs for the four groups. decibels is scratch space for numSamples entries.
void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters, const BandFrame* frames,
                           std::array<Float4, 4>* gains, std::array<Float4, 4>* decibels, int numSamples, bool hpfOn) noexcept;
