#pragma once

#include <array>

#include "processor/BandFrame.h"
#include "processor/BandGroup.h"

// The gain computer over a chunk of samples, for stretches in which its settings stay constant.
//
// Per sample the gain computer is one long chain of dependent steps (level, detection high-pass,
// logarithm, knee, smoothing, square root, exponential), so within one sample there is little for
// the CPU to overlap. Across samples only the high-pass and the smoothing carry state; the
// logarithms and exponentials of successive samples are independent. Running the chain stage by
// stage over a whole chunk puts those independent steps next to each other, and the CPU overlaps
// them. Every lane still goes through the same operations in the same order, so the results keep
// their bits; only the loops are arranged differently.

// The stages of one slice of groups over a chunk. Only the high-pass and the smoothing carry from
// one sample to the next; each of the other stages is independent across samples.
template <typename W, typename V, std::size_t N>
struct GainComputerStages
{
    using G = BasicBandGroup<V>;

    DetectionSlice<W, V> detection;
    ExpanderSlice<W, V> expander;
    std::size_t first;
    int numSamples;

    W at (const std::array<V, N>* values, int i) const noexcept { return loadVectors<W> (&values[i][first]); }
    void put (std::array<V, N>* values, int i, W w) const noexcept { storeVectors (&values[i][first], w); }

    // The linked level of every frame, through the detection high-pass while it is on.
    void levels (const BasicBandFrame<V, N>* frames, std::array<V, N>* out, bool hpfOn) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto& frame = frames[i];
            const auto level = G::linkedLevel (loadVectors<W> (&frame.channel1[first]), loadVectors<W> (&frame.channel2[first]));
            put (out, i, hpfOn ? detection.process (level) : level);
        }
    }

    void decibels (const std::array<V, N>* levels_, std::array<V, N>* out) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            put (out, i, G::decibelsOf (at (levels_, i)));
    }

    // The squared reductions, in place of the levels.
    void squaredReductions (std::array<V, N>* levels_, const std::array<V, N>* decibels_) noexcept
    {
        const auto& e = expander;

        for (int i = 0; i < numSamples; ++i)
            put (levels_, i,
                 G::squaredReductionAt (at (levels_, i), at (decibels_, i), e.threshold, e.slope, e.kneeHalfWidth, e.kneeDivisor,
                                        e.kneeLow, e.kneeHigh));
    }

    // The smoothed squared reductions and the gains they leave, in place. The smoothing carries a
    // chain of dependent steps from one sample to the next; in the same pass the CPU fills the
    // waits with the independent square roots and exponentials of neighbouring samples.
    void smoothedGains (std::array<V, N>* values) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            G::smoothReduction (at (values, i), expander.attackCoef, expander.releaseCoef, expander.smoothState);
            put (values, i, G::gainForSmoothed (expander.smoothState));
        }
    }
};

// The gains of every group for numSamples frames into gains, slice by slice (W holds one slice of
// groups; with all four groups in one slice their chains also overlap each other). The groups'
// settings must not change over the frames. decibels is scratch space for numSamples entries.
template <typename W, typename V, std::size_t N>
void computeChunkGainsAs (std::array<BasicBandGroup<V>, N>& groups, std::array<BasicDetectionFilter<V>, N>& filters,
                          const BasicBandFrame<V, N>* frames, std::array<V, N>* gains, std::array<V, N>* decibels, int numSamples,
                          bool hpfOn) noexcept
{
    constexpr auto groupsPerSlice = sizeof (W) / sizeof (V);
    static_assert (groupsPerSlice >= 1 && N % groupsPerSlice == 0, "the slices cover the groups");

    for (std::size_t first = 0; first < N; first += groupsPerSlice)
    {
        GainComputerStages<W, V, N> stages { DetectionSlice<W, V>::load (&filters[first]),
                                             ExpanderSlice<W, V>::load (&groups[first]), first, numSamples };

        stages.levels (frames, gains, hpfOn);
        stages.decibels (gains, decibels);
        stages.squaredReductions (gains, decibels);
        stages.smoothedGains (gains);

        stages.detection.storeState (&filters[first]);
        stages.expander.storeState (&groups[first]);
    }
}
