#include "processor/AvxPath.h"

#include "processor/AvxFloat8.h"

#if HUSHLON_AVX_PATH

// The entry points are flattened: every helper, template and lambda they call (whatever its own
// target) is inlined into the AVX body, so the vector code stays in registers.
 #define HUSHLON_AVX_ENTRY __attribute__ ((target ("avx"), flatten))

bool cpuHasAvx() noexcept
{
    // The explicit init keeps the answer right even when asked from a static constructor.
    static const bool hasAvx = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0;
    }();

    return hasAvx;
}

namespace
{
static_assert (sizeof (StereoLanes) == 8 * sizeof (float), "a stereo vector is eight adjacent floats");

// One stereo vector (channel 1's four lanes, then channel 2's) as eight lanes, and back.
HUSHLON_AVX_INLINE AvxFloat8 load8 (const StereoLanes& lanes) noexcept
{
    return AvxFloat8::load (reinterpret_cast<const float*> (lanes.v.data()));
}

HUSHLON_AVX_INLINE void store8 (StereoLanes& lanes, AvxFloat8 x) noexcept
{
    x.store (reinterpret_cast<float*> (lanes.v.data()));
}

// Both channels' halves of a stereo section in one register.
struct StereoSectionStep
{
    HUSHLON_AVX_INLINE AvxFloat8 operator() (BasicFilterSection<StereoLanes>& section, AvxFloat8 x) const noexcept
    {
        auto w = load8 (section.w), w1 = load8 (section.w1), w2 = load8 (section.w2);
        const auto y = BasicFilterSection<StereoLanes>::step (x, load8 (section.c1), load8 (section.c2),
                                                              load8 (section.gain), load8 (section.b1), w, w1, w2);
        store8 (section.w, w);
        store8 (section.w1, w1);
        store8 (section.w2, w2);
        return y;
    }
};
} // namespace

namespace
{
HUSHLON_AVX_INLINE void splitStereo (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                                     std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    const StereoSectionStep step;

    AvxFloat8 o1, o2, o3, o4;
    coarse.processSample (AvxFloat8 (Float4 (x1), Float4 (x2)), o1, o2, o3, o4, step);

    std::array<AvxFloat8, 4> bands;
    fine.processSample (firstLanes4 (o1, o2, o3, o4), bands[0], bands[1], bands[2], bands[3], step);

    for (size_t j = 0; j < 4; ++j)
    {
        bands1[j] = bands[j].low();
        bands2[j] = bands[j].high();
    }
}
} // namespace

HUSHLON_AVX_ENTRY void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                                             std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitStereo (coarse, fine, x1, x2, bands1, bands2);
}

HUSHLON_AVX_ENTRY void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1, const float* x2,
                                            int numSamples, BandFrame* frames) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        splitStereo (coarse, fine, x1[i], x2[i], frames[i].channel1, frames[i].channel2);
}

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

HUSHLON_AVX_ENTRY void processBandGroupsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                                             const std::array<Float4, 4>& p, const std::array<Float4, 4>& q, bool hpfOn, bool lookaheadOn,
                                             std::array<Float4, 4>& keptP, std::array<Float4, 4>& keptQ) noexcept
{
    processBandGroupsAs<GroupPairs> (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}

// Groups 2m and 2m + 1 of a staged slice: the first in lanes 0 to 3, the second in lanes 4 to 7.
HUSHLON_AVX_INLINE void setVector (AvxFloat8& wide, std::size_t i, Float4 v) noexcept
{
    wide.v = i == 0 ? _mm256_insertf128_ps (wide.v, v.v, 0) : _mm256_insertf128_ps (wide.v, v.v, 1);
}

HUSHLON_AVX_INLINE Float4 vectorOf (AvxFloat8 wide, std::size_t i) noexcept
{
    return i == 0 ? wide.low() : wide.high();
}

HUSHLON_AVX_ENTRY void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                                             const BandFrame* frames, std::array<Float4, 4>* gains, int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<AvxFloat8> (groups, filters, frames, gains, numSamples, hpfOn);
}

#else

// No AVX on this architecture: cpuHasAvx() is false and the four-lane paths run. These stay
// for the linker and give the same results if called.
bool cpuHasAvx() noexcept { return false; }

void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                           std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitStereoSample (coarse, fine, x1, x2, bands1, bands2);
}

void processBandGroupsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                           const std::array<Float4, 4>& p, const std::array<Float4, 4>& q, bool hpfOn, bool lookaheadOn,
                           std::array<Float4, 4>& keptP, std::array<Float4, 4>& keptQ) noexcept
{
    processBandGroups (groups, filters, p, q, hpfOn, lookaheadOn, keptP, keptQ);
}

void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1, const float* x2,
                          int numSamples, BandFrame* frames) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        splitStereoSample (coarse, fine, x1[i], x2[i], frames[i].channel1, frames[i].channel2);
}

void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                           const BandFrame* frames, std::array<Float4, 4>* gains, int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<Float4> (groups, filters, frames, gains, numSamples, hpfOn);
}

#endif
