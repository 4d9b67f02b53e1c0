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

// A stereo section over a run of samples, its coefficients and state held in locals (so in
// registers) for the whole run and handed back at the end.
struct SectionInRegisters
{
    BasicFilterSection<StereoLanes>& home;
    AvxFloat8 c1, c2, gain, b1, w, w1, w2;

    HUSHLON_AVX_INLINE explicit SectionInRegisters (BasicFilterSection<StereoLanes>& section) noexcept
        : home (section), c1 (load8 (section.c1)), c2 (load8 (section.c2)), gain (load8 (section.gain)),
          b1 (load8 (section.b1)), w (load8 (section.w)), w1 (load8 (section.w1)), w2 (load8 (section.w2))
    {
    }

    HUSHLON_AVX_INLINE AvxFloat8 operator() (AvxFloat8 x) noexcept
    {
        return BasicFilterSection<StereoLanes>::step (x, c1, c2, gain, b1, w, w1, w2);
    }

    HUSHLON_AVX_INLINE void store() const noexcept
    {
        store8 (home.w, w);
        store8 (home.w1, w1);
        store8 (home.w2, w2);
    }
};

// A node's low-pass pair (sections 0 and 1) or high-pass pair (2 and 3) in registers.
struct PairInRegisters
{
    SectionInRegisters first, second;

    HUSHLON_AVX_INLINE AvxFloat8 operator() (AvxFloat8 x) noexcept { return second (first (x)); }
    HUSHLON_AVX_INLINE void store() const noexcept { first.store(); second.store(); }
};

HUSHLON_AVX_INLINE PairInRegisters lowPassOf (BasicCrossoverNode<StereoLanes>& node) noexcept
{
    return { SectionInRegisters (node.sections[0]), SectionInRegisters (node.sections[1]) };
}

HUSHLON_AVX_INLINE PairInRegisters highPassOf (BasicCrossoverNode<StereoLanes>& node) noexcept
{
    return { SectionInRegisters (node.sections[2]), SectionInRegisters (node.sections[3]) };
}

// A node's all-pass: both pairs on the same input, summed.
struct AllPassInRegisters
{
    PairInRegisters low, high;

    HUSHLON_AVX_INLINE AvxFloat8 operator() (AvxFloat8 x) noexcept { return low (x) + high (x); }
    HUSHLON_AVX_INLINE void store() const noexcept { low.store(); high.store(); }
};

HUSHLON_AVX_INLINE AllPassInRegisters allPassOf (BasicCrossoverNode<StereoLanes>& node) noexcept
{
    return { lowPassOf (node), highPassOf (node) };
}

// processSample of a stereo block over count samples held in four streams, node by node rather
// than sample by sample: each loop keeps a few nodes' states in registers instead of loading and
// storing every section's state for every sample, and runs enough of them side by side to cover
// the latency of their feedback. Each section still sees its inputs in order, so the bits are
// the same. On entry s0 holds the input; on return s0, s2, s1 and s3 hold outputs 1 to 4.
HUSHLON_AVX_INLINE void blockOverStreams (StereoCrossoverBlock& block, StereoLanes* s0, StereoLanes* s1, StereoLanes* s2,
                                          StereoLanes* s3, int count) noexcept
{
    auto& n = block.nodes;

    {
        auto low0 = lowPassOf (n[0]), high3 = highPassOf (n[3]), low4 = lowPassOf (n[4]);
        for (int i = 0; i < count; ++i)
        {
            const auto x = load8 (s0[i]);
            const auto high1 = high3 (x);
            store8 (s0[i], low0 (x));
            store8 (s1[i], high1);
            store8 (s2[i], low4 (high1));
        }
        low0.store(); high3.store(); low4.store();
    }

    {
        auto all1 = allPassOf (n[1]);
        auto high6 = highPassOf (n[6]);
        for (int i = 0; i < count; ++i)
        {
            store8 (s0[i], all1 (load8 (s0[i])));
            store8 (s1[i], high6 (load8 (s1[i])));
        }
        all1.store(); high6.store();
    }

    {
        auto all2 = allPassOf (n[2]);
        auto high8 = highPassOf (n[8]);
        for (int i = 0; i < count; ++i)
        {
            store8 (s0[i], all2 (load8 (s0[i])));
            store8 (s3[i], high8 (load8 (s1[i])));
        }
        all2.store(); high8.store();
    }

    {
        auto all5 = allPassOf (n[5]);
        auto low7 = lowPassOf (n[7]);
        for (int i = 0; i < count; ++i)
        {
            store8 (s2[i], all5 (load8 (s2[i])));
            store8 (s1[i], low7 (load8 (s1[i])));
        }
        all5.store(); low7.store();
    }
}
} // namespace

HUSHLON_AVX_ENTRY void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                                             std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitStereo (coarse, fine, x1, x2, bands1, bands2);
}

HUSHLON_AVX_ENTRY void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1, const float* x2,
                                            int numSamples, StereoLanes* streams, BandFrame* frames) noexcept
{
    auto* s0 = streams;
    auto* s1 = s0 + numSamples;
    auto* s2 = s1 + numSamples;
    auto* s3 = s2 + numSamples;

    for (int i = 0; i < numSamples; ++i)
        store8 (s0[i], AvxFloat8 (Float4 (x1[i]), Float4 (x2[i])));

    blockOverStreams (coarse, s0, s1, s2, s3, numSamples);

    for (int i = 0; i < numSamples; ++i)
        store8 (s0[i], firstLanes4 (load8 (s0[i]), load8 (s2[i]), load8 (s1[i]), load8 (s3[i])));

    blockOverStreams (fine, s0, s1, s2, s3, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        const StereoLanes* bands[] { s0 + i, s2 + i, s1 + i, s3 + i };

        for (size_t j = 0; j < 4; ++j)
        {
            frames[i].channel1[j] = bands[j]->v[0];
            frames[i].channel2[j] = bands[j]->v[1];
        }
    }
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
                                             const BandFrame* frames, std::array<Float4, 4>* gains, std::array<Float4, 4>* decibels,
                                             int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<GroupPairs> (groups, filters, frames, gains, decibels, numSamples, hpfOn);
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
                          int numSamples, StereoLanes*, BandFrame* frames) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        splitStereoSample (coarse, fine, x1[i], x2[i], frames[i].channel1, frames[i].channel2);
}

void computeChunkGainsAvx (std::array<BandGroup, 4>& groups, std::array<DetectionFilter, 4>& filters,
                           const BandFrame* frames, std::array<Float4, 4>* gains, std::array<Float4, 4>* decibels,
                           int numSamples, bool hpfOn) noexcept
{
    computeChunkGainsAs<VectorPack<Float4, 4>> (groups, filters, frames, gains, decibels, numSamples, hpfOn);
}

#endif
