#include "processor/AvxPath.h"

#include "processor/AvxFloat8.h"
#include "processor/StagedGainComputer.h"

// The gain computer in eight-lane registers, two band groups to a register: per sample, and
// stage by stage over the staged path's chunks.

#if HUSHLON_AVX_PATH

// Groups 2m and 2m + 1 share member m: the first in lanes 0 to 3, the second in lanes 4 to 7.
using GroupPairs = VectorPack<AvxFloat8, 2>;

HUSHLON_AVX_INLINE void setVector (GroupPairs& wide, std::size_t i, Float4 v) noexcept
{
    auto& member = wide.v[i / 2];
    member.v = i % 2 == 0 ? _mm256_insertf128_ps (member.v, v.v, 0) : _mm256_insertf128_ps (member.v, v.v, 1);
}

HUSHLON_AVX_INLINE Float4 vectorOf (const GroupPairs& wide, std::size_t i) noexcept
{
    const auto& member = wide.v[i / 2];
    return i % 2 == 0 ? member.low() : member.high();
}

// Four consecutive groups' vectors in memory are two whole registers of a slice.
template <>
HUSHLON_AVX_INLINE GroupPairs loadVectors<GroupPairs, Float4> (const Float4* from) noexcept
{
    GroupPairs w;
    w.v[0] = AvxFloat8::load (reinterpret_cast<const float*> (from));
    w.v[1] = AvxFloat8::load (reinterpret_cast<const float*> (from + 2));
    return w;
}

template <>
HUSHLON_AVX_INLINE void storeVectors<GroupPairs, Float4> (Float4* to, const GroupPairs& w) noexcept
{
    w.v[0].store (reinterpret_cast<float*> (to));
    w.v[1].store (reinterpret_cast<float*> (to + 2));
}

HUSHLON_AVX_ENTRY void processBandGroupsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                                             const std::array<Float4, 4>& p, const std::array<Float4, 4>& q, bool hpfOn,
                                             bool lookaheadOn, std::array<Float4, 4>& keptP,
                                             std::array<Float4, 4>& keptQ) noexcept
{
    processBandGroupsAs<GroupPairs> (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}

HUSHLON_AVX_ENTRY void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                                             const BandFrame* frames, std::array<Float4, 4>* gains,
                                             std::array<Float4, 4>* decibels, int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<GroupPairs> (groups, filters, frames, gains, decibels, numSamples, hpfOn);
}

#else

// No AVX on this architecture: cpuHasAvx() is false and the four-lane paths run. These stay for
// the linker and give the same results if called.
void processBandGroupsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                           const std::array<Float4, 4>& p, const std::array<Float4, 4>& q, bool hpfOn, bool lookaheadOn,
                           std::array<Float4, 4>& keptP, std::array<Float4, 4>& keptQ) noexcept
{
    processBandGroups (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}

void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters, const BandFrame* frames,
                           std::array<Float4, 4>* gains, std::array<Float4, 4>* decibels, int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<VectorPack<Float4, 4>> (groups, filters, frames, gains, decibels, numSamples, hpfOn);
}

#endif
