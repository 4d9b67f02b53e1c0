#include "processor/AvxPath.h"

#include "processor/AvxFloat8.h"

#include <utility>

// The crossover in eight-lane registers, both channels' copies of a stereo section in one
// register: per sample, and over the staged path's chunks.

#if HUSHLON_AVX_PATH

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
        const auto y = BasicFilterSection<StereoLanes>::step (x, load8 (section.c1), load8 (section.c2), load8 (section.gain),
                                                              load8 (section.b1), w, w1, w2);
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
        : home (section),
          c1 (load8 (section.c1)),
          c2 (load8 (section.c2)),
          gain (load8 (section.gain)),
          b1 (load8 (section.b1)),
          w (load8 (section.w)),
          w1 (load8 (section.w1)),
          w2 (load8 (section.w2))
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

using StereoSection = BasicFilterSection<StereoLanes>;

// Two sections that see the same input, at one frequency: a node's low-pass and high-pass halves,
// or the low-pass and high-pass nodes that split the same signal. Their feedback coefficients are
// designed alike and their states start alike, so w, which only the input and the feedback form,
// is one and the same in both: it is formed once. (Whether they still agree is checked before.)
HUSHLON_AVX_INLINE bool shareFeedback (const StereoSection& a, const StereoSection& b) noexcept
{
    auto differences = _mm256_setzero_ps();

    for (const auto field : { &StereoSection::w1, &StereoSection::w2, &StereoSection::c1, &StereoSection::c2 })
        differences = _mm256_or_ps (differences, _mm256_xor_ps (load8 (a.*field).v, load8 (b.*field).v));

    const auto bits = _mm256_castps_si256 (differences);
    return _mm256_testz_si256 (bits, bits) != 0;
}

struct SharedFeedbackInRegisters
{
    StereoSection& a;
    StereoSection& b;
    AvxFloat8 c1, c2, gainA, b1A, gainB, b1B, w1, w2;

    HUSHLON_AVX_INLINE SharedFeedbackInRegisters (StereoSection& first, StereoSection& second) noexcept
        : a (first),
          b (second),
          c1 (load8 (first.c1)),
          c2 (load8 (first.c2)),
          gainA (load8 (first.gain)),
          b1A (load8 (first.b1)),
          gainB (load8 (second.gain)),
          b1B (load8 (second.b1)),
          w1 (load8 (first.w1)),
          w2 (load8 (first.w2))
    {
    }

    // Both sections' outputs, as their own steps give them.
    HUSHLON_AVX_INLINE void operator() (AvxFloat8 x, AvxFloat8& yA, AvxFloat8& yB) noexcept
    {
        const auto w = x + (c1 * w1 + c2 * w2);
        yA = gainA * ((w + b1A * w1) + w2);
        yB = gainB * ((w + b1B * w1) + w2);
        w2 = w1;
        w1 = w;
    }

    HUSHLON_AVX_INLINE void store() const noexcept
    {
        for (auto* section : { &a, &b })
        {
            store8 (section->w, w1);
            store8 (section->w1, w1);
            store8 (section->w2, w2);
        }
    }
};

// The pairs of a block that share their feedback: (N0 LP, N3 HP) on the input, (N4 LP, N6 HP) on
// N3, (N7 LP, N8 HP) on N6, and the first sections of each all-pass node's halves.
HUSHLON_AVX_INLINE bool pairsShareFeedback (const StereoCrossoverBlock& block) noexcept
{
    const auto& n = block.nodes;
    bool shared = true;

    for (const auto& pair : { std::pair<size_t, size_t> { 0, 3 }, { 4, 6 }, { 7, 8 }, { 1, 1 }, { 2, 2 }, { 5, 5 } })
        shared = shareFeedback (n[pair.first].sections[0], n[pair.second].sections[2]) && shared;

    return shared;
}

// Hands the states of parts held in registers back to their sections.
template <typename... Parts>
HUSHLON_AVX_INLINE void storeAll (const Parts&... parts) noexcept
{
    (parts.store(), ...);
}

// processSample of a block whose pairs share their feedback (pairsShareFeedback) over count
// samples held in four streams, node by node rather than sample by sample: each of the three
// passes keeps eight sections' coefficients and states in registers instead of loading and
// storing every section's state for every sample, and runs enough of them side by side to cover
// the latency of their feedback. Each section still sees its inputs in order, so the bits are the
// same. On entry s0 holds the input; on return s0, s2, s1 and s3 hold outputs 1 to 4.
HUSHLON_AVX_INLINE void sharingBlockOverStreams (StereoCrossoverBlock& block, StereoLanes* s0, StereoLanes* s1, StereoLanes* s2,
                                                 StereoLanes* s3, int count) noexcept
{
    auto& n = block.nodes;

    {
        SharedFeedbackInRegisters split0 (n[0].sections[0], n[3].sections[2]), split1 (n[4].sections[0], n[6].sections[2]);
        SectionInRegisters low0 (n[0].sections[1]), high3 (n[3].sections[3]), low4 (n[4].sections[1]), high6 (n[6].sections[3]);

        for (int i = 0; i < count; ++i)
        {
            AvxFloat8 a, b, c, d;
            split0 (load8 (s0[i]), a, b);
            const auto high1 = high3 (b);
            store8 (s0[i], low0 (a));
            split1 (high1, c, d);
            store8 (s2[i], low4 (c));
            store8 (s1[i], high6 (d));
        }

        storeAll (split0, split1, low0, high3, low4, high6);
    }

    {
        SharedFeedbackInRegisters all1 (n[1].sections[0], n[1].sections[2]), split2 (n[7].sections[0], n[8].sections[2]);
        SectionInRegisters low1 (n[1].sections[1]), high1 (n[1].sections[3]), low7 (n[7].sections[1]), high8 (n[8].sections[3]);

        for (int i = 0; i < count; ++i)
        {
            AvxFloat8 a, b, c, d;
            all1 (load8 (s0[i]), a, b);
            store8 (s0[i], low1 (a) + high1 (b));
            split2 (load8 (s1[i]), c, d);
            store8 (s1[i], low7 (c));
            store8 (s3[i], high8 (d));
        }

        storeAll (all1, split2, low1, high1, low7, high8);
    }

    {
        SharedFeedbackInRegisters all2 (n[2].sections[0], n[2].sections[2]), all5 (n[5].sections[0], n[5].sections[2]);
        SectionInRegisters low2 (n[2].sections[1]), high2 (n[2].sections[3]), low5 (n[5].sections[1]), high5 (n[5].sections[3]);

        for (int i = 0; i < count; ++i)
        {
            AvxFloat8 a, b, c, d;
            all2 (load8 (s0[i]), a, b);
            store8 (s0[i], low2 (a) + high2 (b));
            all5 (load8 (s2[i]), c, d);
            store8 (s2[i], low5 (c) + high5 (d));
        }

        storeAll (all2, all5, low2, high2, low5, high5);
    }
}

// In the processor's coarse block every lane of a channel carries the same signal through the same
// design: the input is the channel's sample in all four lanes, and every frequency of the design
// is the same in all four. Then one lane of each section gives the others' bits, and a register
// can hold four different sections instead of four copies of one. This checks that the lanes of
// each channel's copy agree, bit for bit, in every state and coefficient that a step reads.
HUSHLON_AVX_INLINE bool lanesAgreeWithinEachChannel (const StereoCrossoverBlock& block) noexcept
{
    auto differences = _mm256_setzero_ps();

    for (const auto& node : block.nodes)
        for (const auto& section : node.sections)
            for (const auto field : { &StereoSection::w1, &StereoSection::w2, &StereoSection::c1, &StereoSection::c2,
                                      &StereoSection::gain, &StereoSection::b1 })
            {
                const auto x = load8 (section.*field).v;
                differences = _mm256_or_ps (differences, _mm256_xor_ps (x, _mm256_permute_ps (x, 0)));
            }

    const auto bits = _mm256_castps_si256 (differences);
    return _mm256_testz_si256 (bits, bits) != 0;
}

// Up to four sections of a block whose lanes agree, one lane each: lanes k and 4 + k hold slot k's
// section for channel 1 and channel 2 (empty slots hold zeros).
using SectionSlots = std::array<StereoSection*, 4>;

HUSHLON_AVX_INLINE AvxFloat8 gatherSlots (const SectionSlots& slots, StereoLanes StereoSection::*field) noexcept
{
    alignas (32) float lanes[8] {};

    for (size_t k = 0; k < 4; ++k)
        if (slots[k] != nullptr)
        {
            const auto& copies = slots[k]->*field;
            lanes[k] = copies.v[0].lane (0);
            lanes[4 + k] = copies.v[1].lane (0);
        }

    return AvxFloat8::load (lanes);
}

// The sections of some slots held in registers for a run of samples (a plain value, so that the
// compiler keeps it in registers rather than in memory).
struct PackedSections
{
    AvxFloat8 c1, c2, gain, b1, w1, w2;

    HUSHLON_AVX_INLINE static PackedSections of (const SectionSlots& slots) noexcept
    {
        return { gatherSlots (slots, &StereoSection::c1),   gatherSlots (slots, &StereoSection::c2),
                 gatherSlots (slots, &StereoSection::gain), gatherSlots (slots, &StereoSection::b1),
                 gatherSlots (slots, &StereoSection::w1),   gatherSlots (slots, &StereoSection::w2) };
    }

    HUSHLON_AVX_INLINE AvxFloat8 operator() (AvxFloat8 x) noexcept
    {
        AvxFloat8 w;
        return StereoSection::step (x, c1, c2, gain, b1, w, w1, w2);
    }

    // Hands the state back to every lane of the slots' sections; after a step the newest w is w1.
    HUSHLON_AVX_INLINE void storeTo (const SectionSlots& slots) const noexcept
    {
        alignas (32) float newest[8], older[8];
        w1.store (newest);
        w2.store (older);

        for (size_t k = 0; k < 4; ++k)
            if (auto* section = slots[k])
            {
                section->w = section->w1 = StereoLanes ({ Float4 (newest[k]), Float4 (newest[4 + k]) });
                section->w2 = StereoLanes ({ Float4 (older[k]), Float4 (older[4 + k]) });
            }
    }
};

template <int imm>
HUSHLON_AVX_INLINE AvxFloat8 permuted (AvxFloat8 x) noexcept
{
    return _mm256_permute_ps (x.v, imm);
}

// processSample of a block whose lanes agree (lanesAgreeWithinEachChannel), over count samples: x1
// and x2 are the channels' inputs, out[i] gets outputs 1 to 4 of sample i in lanes 0 to 3 of each
// channel (the fine block's input). Each row of the tree runs as one step of four sections:
//   N0 LP, N3 HP                    on the input
//   N1 LP, N1 HP, N4 LP, N6 HP      on low (N0) and high (N3)
//   N2 LP, N2 HP, N5 LP, N5 HP      on the all-pass sum of N1 and on N4
//   N7 LP, N8 HP                    on N6
// with a step for each section of a pair, and the all-pass sums LP + HP as in the four-lane path.
HUSHLON_AVX_INLINE void agreeingBlockOverStream (StereoCrossoverBlock& block, const float* x1, const float* x2, StereoLanes* out,
                                                 int count) noexcept
{
    auto& n = block.nodes;
    const auto at = [&n] (size_t node, size_t section) { return &n[node].sections[section]; };

    const SectionSlots slots[] { { at (0, 0), at (3, 2), nullptr, nullptr },     { at (0, 1), at (3, 3), nullptr, nullptr },
                                 { at (1, 0), at (1, 2), at (4, 0), at (6, 2) }, { at (1, 1), at (1, 3), at (4, 1), at (6, 3) },
                                 { at (2, 0), at (2, 2), at (5, 0), at (5, 2) }, { at (2, 1), at (2, 3), at (5, 1), at (5, 3) },
                                 { at (7, 0), at (8, 2), nullptr, nullptr },     { at (7, 1), at (8, 3), nullptr, nullptr } };

    auto split0 = PackedSections::of (slots[0]), split0b = PackedSections::of (slots[1]);
    auto split1 = PackedSections::of (slots[2]), split1b = PackedSections::of (slots[3]);
    auto split2 = PackedSections::of (slots[4]), split2b = PackedSections::of (slots[5]);
    auto split3 = PackedSections::of (slots[6]), split3b = PackedSections::of (slots[7]);

    for (int i = 0; i < count; ++i)
    {
        // (low, high) of the first split, then (N1 LP, N1 HP, N4, N6).
        const auto first = split0b (split0 (AvxFloat8 (Float4 (x1[i]), Float4 (x2[i]))));
        const auto second = split1b (split1 (permuted<_MM_SHUFFLE (1, 1, 0, 0)> (first)));

        // Lane 0: N1's all-pass sum LP + HP; lanes 2 and 3: N4 and N6 as they are.
        const auto sums = second + permuted<_MM_SHUFFLE (2, 3, 0, 1)> (second);
        const AvxFloat8 allPassAndRest = _mm256_blend_ps (sums.v, second.v, 0xCC);

        const auto third = split2b (split2 (permuted<_MM_SHUFFLE (2, 2, 0, 0)> (allPassAndRest)));
        const auto fourth = split3b (split3 (permuted<_MM_SHUFFLE (3, 3, 3, 3)> (second)));

        // Outputs 1 and 2 are the all-pass sums of N2 and N5; 3 and 4 are N7 and N8.
        const auto thirdSums = third + permuted<_MM_SHUFFLE (2, 3, 0, 1)> (third);
        store8 (out[i], _mm256_shuffle_ps (thirdSums.v, fourth.v, _MM_SHUFFLE (1, 0, 2, 0)));
    }

    split0.storeTo (slots[0]);
    split0b.storeTo (slots[1]);
    split1.storeTo (slots[2]);
    split1b.storeTo (slots[3]);
    split2.storeTo (slots[4]);
    split2b.storeTo (slots[5]);
    split3.storeTo (slots[6]);
    split3b.storeTo (slots[7]);
}
} // namespace

HUSHLON_AVX_ENTRY void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                                             std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitStereo (coarse, fine, x1, x2, bands1, bands2);
}

HUSHLON_AVX_ENTRY void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1,
                                            const float* x2, int numSamples, StereoLanes* streams, BandFrame* frames) noexcept
{
    if (numSamples <= 0)
        return;

    // The processor's blocks always run alike lanes and shared feedback; blocks that do not
    // (only ever set up so by hand) take the per-sample split.
    if (! (lanesAgreeWithinEachChannel (coarse) && pairsShareFeedback (fine)))
    {
        for (int i = 0; i < numSamples; ++i)
            splitStereo (coarse, fine, x1[i], x2[i], frames[i].channel1, frames[i].channel2);

        return;
    }

    auto* s0 = streams;
    auto* s1 = s0 + numSamples;
    auto* s2 = s1 + numSamples;
    auto* s3 = s2 + numSamples;

    agreeingBlockOverStream (coarse, x1, x2, s0, numSamples);
    sharingBlockOverStreams (fine, s0, s1, s2, s3, numSamples);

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

#else

// No AVX on this architecture: cpuHasAvx() is false and the four-lane paths run. These stay for
// the linker and give the same results if called.
void splitStereoSampleAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, float x1, float x2,
                           std::array<Float4, 4>& bands1, std::array<Float4, 4>& bands2) noexcept
{
    splitStereoSample (coarse, fine, x1, x2, bands1, bands2);
}

void splitStereoChunkAvx (StereoCrossoverBlock& coarse, StereoCrossoverBlock& fine, const float* x1, const float* x2,
                          int numSamples, StereoLanes*, BandFrame* frames) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        splitStereoSample (coarse, fine, x1[i], x2[i], frames[i].channel1, frames[i].channel2);
}

#endif
