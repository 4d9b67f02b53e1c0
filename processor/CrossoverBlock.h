#pragma once

#include <array>

#include "processor/VectorMaths.h"
#include "processor/VectorPack.h"

// One two-pole section, four independent lanes: w = x + (c1 w1 + c2 w2), y = gain (w + b1 w1 + w2).
// Aligned to 32 bytes so that the stereo sections' eight-lane vectors sit in whole AVX lines.
template <typename V>
struct alignas (32) BasicFilterSection
{
    V w, w1, w2;
    V c1, c2, gain, b1;
    V sampleRate { 44100.0f };

    V process (V x) noexcept { return step (x, c1, c2, gain, b1, w, w1, w2); }

    // The section on any vector type (this section's own lanes, or a wider register that holds
    // several sections' lanes).
    template <typename W>
    static W step (W x, const W& c1_, const W& c2_, const W& gain_, const W& b1_, W& w_, W& w1_, W& w2_) noexcept
    {
        w_ = x + (c1_ * w1_ + c2_ * w2_);
        const auto y = gain_ * ((w_ + b1_ * w1_) + w2_);
        w2_ = w1_;
        w1_ = w_;
        return y;
    }
};

// Sections 0 and 1: the low-pass pair; sections 2 and 3: the high-pass pair. Each pair is a
// fourth-order Linkwitz-Riley half (two identical Butterworth sections in series).
template <typename V>
struct BasicCrossoverNode
{
    std::array<BasicFilterSection<V>, 4> sections;

    // Runs a section on its own lanes.
    struct SectionStep
    {
        V operator() (BasicFilterSection<V>& section, V x) const noexcept { return section.process (x); }
    };

    // The pairs and their sum, with the sections run by step (section, x) on whatever vector type
    // step uses (SectionStep for the node's own lanes).
    template <typename W, typename Step>
    W lowPass (W x, const Step& step) noexcept
    {
        return step (sections[1], step (sections[0], x));
    }

    template <typename W, typename Step>
    W highPass (W x, const Step& step) noexcept
    {
        return step (sections[3], step (sections[2], x));
    }

    template <typename W, typename Step>
    W allPass (W x, const Step& step) noexcept
    {
        return lowPass (x, step) + highPass (x, step);
    }
};

// Lanes 0 to 2 of the five vectors hold the 15 crossover frequencies in ascending order; lane 3
// is never read. The filter design always uses this table.
using CrossoverDesignTable = std::array<std::array<float, 4>, 5>;

inline constexpr CrossoverDesignTable crossoverDesignTable { {
    { 63.2444f, 222.978f, 489.2f, 0.0f },
    { 861.911f, 1341.11f, 1926.8f, 0.0f },
    { 2618.98f, 3417.64f, 4322.8f, 0.0f },
    { 5334.44f, 6452.58f, 7677.2f, 0.0f },
    { 9008.31f, 10445.9f, 11990.0f, 0.0f },
} };

// The 15 frequencies of a table in ascending order (lanes 0 to 2 of each vector), as a saved state
// lists them.
constexpr std::array<float, 15> crossoverFrequenciesOf (const CrossoverDesignTable& table) noexcept
{
    std::array<float, 15> frequencies {};
    for (std::size_t v = 0; v < table.size(); ++v)
        for (std::size_t lane = 0; lane < 3; ++lane)
            frequencies[3 * v + lane] = table[v][lane];
    return frequencies;
}

/*  A three-way split of four lanes into four outputs that sum to an all-pass response.
    Each lane has its own split frequencies a < b < c.

                   +-> N0 LP(a) -> N1 AP(b) -> N2 AP(c) ---------------> out1
                   |
    input ---------+
                   |                  +-> N4 LP(b) -> N5 AP(c) --------> out2
                   +-> N3 HP(a) ------+
                                      |                 +-> N7 LP(c) --> out3
                                      +-> N6 HP(b) -----+
                                                        +-> N8 HP(c) --> out4

    The all-pass nodes put the lower outputs through the same phase turns that the higher splits
    give the upper ones, so out1 + out2 + out3 + out4 = AP(c) AP(b) AP(a) input: flat magnitude.

    Per channel, a coarse block (all lanes alike: 861.911, 3417.64, 7677.2 Hz) feeds a fine block
    whose lane k splits coarse group k in four. Fine output j + 1, lane k, is band 4k + j.
*/
template <typename V>
struct BasicCrossoverBlock
{
    std::array<BasicCrossoverNode<V>, 9> nodes;

    void processSample (V input, V& out1, V& out2, V& out3, V& out4) noexcept
    {
        processSample (input, out1, out2, out3, out4, typename BasicCrossoverNode<V>::SectionStep());
    }

    // The same with the sections run by step (section, x), on whatever vector type step uses.
    template <typename W, typename Step>
    void processSample (W input, W& out1, W& out2, W& out3, W& out4, const Step& step) noexcept
    {
        auto& n = nodes;

        out1 = n[2].allPass (n[1].allPass (n[0].lowPass (input, step), step), step);
        const auto high1 = n[3].highPass (input, step);
        const auto high2 = n[6].highPass (high1, step);
        out4 = n[8].highPass (high2, step);
        out2 = n[5].allPass (n[4].lowPass (high1, step), step);
        out3 = n[7].lowPass (high2, step);
    }

    // Stores the rate in every section; designs nothing (the owner redesigns afterwards).
    void setSectionSampleRates (float rate) noexcept
    {
        for (auto& node : nodes)
            for (auto& section : node.sections)
                section.sampleRate = V (rate);
    }

    static void designNodeA (BasicCrossoverNode<V>& node, V frequency) noexcept
    {
        designSection (node.sections[0], frequency, true);
        designSection (node.sections[1], frequency, true);
    }

    static void designNodeB (BasicCrossoverNode<V>& node, V frequency) noexcept
    {
        designNodeA (node, frequency);
        designNodeC (node, frequency);
    }

    static void designNodeC (BasicCrossoverNode<V>& node, V frequency) noexcept
    {
        designSection (node.sections[2], frequency, false);
        designSection (node.sections[3], frequency, false);
    }

    void design (V a, V b, V c) noexcept
    {
        designNodeA (nodes[0], a);
        designNodeB (nodes[1], b);
        designNodeB (nodes[2], c);
        designNodeC (nodes[3], a);
        designNodeA (nodes[4], b);
        designNodeB (nodes[5], c);
        designNodeC (nodes[6], b);
        designNodeA (nodes[7], c);
        designNodeC (nodes[8], c);
    }

private:
    // Butterworth section by the bilinear transform with tangent pre-warping. Only the
    // coefficients change: the state carries on through a redesign.
    static void designSection (BasicFilterSection<V>& section, V frequency, bool lowPass) noexcept
    {
        const auto w = (frequency * V (3.14159274f)) / section.sampleRate;
        const auto k = tan4 (w);
        const auto damping = sincos4 (V (2.35619449f)).sine; // sin (3 pi / 4) = sqrt (1/2)

        const auto kk = k * k;
        const auto twoKDamping = (k + k) * damping;
        const auto d = (kk + twoKDamping) + V (1.0f);
        const auto oneMinusKk = V (1.0f) - kk;

        section.c1 = (oneMinusKk + oneMinusKk) / d;
        section.c2 = (V (0.0f) - ((kk - twoKDamping) + V (1.0f))) / d;

        if (lowPass)
        {
            section.gain = kk / d;
            section.b1 = V (2.0f);
        }
        else
        {
            section.gain = V (1.0f) / d;
            section.b1 = V (-2.0f);
        }
    }
};

// Designs one channel's coarse block and its fine block from the table (lane g of the flattened
// table is table[g / 4][g % 4]).
template <typename V>
void setCrossoverFrequencies (BasicCrossoverBlock<V>& coarse, BasicCrossoverBlock<V>& fine,
                              const CrossoverDesignTable& table) noexcept
{
    const auto g = [&table] (int index) { return table[static_cast<size_t> (index / 4)][static_cast<size_t> (index % 4)]; };

    coarse.design (V (g (4)), V (g (9)), V (g (14)));
    // clang-format off
    fine.design (V (g (0), g (5), g (10), g (16)),
                 V (g (1), g (6), g (12), g (17)),
                 V (g (2), g (8), g (13), g (18)));
    // clang-format on
}

using FilterSection = BasicFilterSection<Float4>;
using CrossoverNode = BasicCrossoverNode<Float4>;
using CrossoverBlock = BasicCrossoverBlock<Float4>;
