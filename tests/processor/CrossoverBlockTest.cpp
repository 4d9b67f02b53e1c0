/*
 * Checks the two-stage crossover that splits one channel into sixteen bands. A coarse block, whose
 * four lanes stay identical, splits the input four ways, and a fine block fed lane 0 of each
 * coarse output splits each coarse band again in its own lane. Most tests feed impulses or noise
 * and measure the response with responseAt: sums must be flat, far frequencies blocked, each
 * node's pair -6 dB and in phase, and a redesign must keep the filter states. The rest pin the
 * design table's layout, show its fourth lane is ignored, and hold a native vector body to the
 * portable bits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "processor/CrossoverBlock.h"
#include "tests/processor/CrossoverTestSupport.h"
#include "tests/processor/Float4TestSupport.h"

using crossover_test::splitSample;
using float4test::responseAt;
using float4test::sameLanes;

namespace
{
// One channel's coarse and fine blocks, chained the way the processor chains them.
template <typename V>
struct ChannelSplit
{
    BasicCrossoverBlock<V> coarse, fine;

    // Rates are set before the design, since setting a rate alone designs nothing (see
    // RedesignKeepsTheSectionStates).
    explicit ChannelSplit (float rate)
    {
        coarse.setSectionSampleRates (rate);
        fine.setSectionSampleRates (rate);
        setCrossoverFrequencies (coarse, fine, crossoverDesignTable);
    }

    std::array<V, 4> process (float x)
    {
        std::array<V, 4> bands;
        splitSample (coarse, fine, x, bands);
        return bands;
    }
};

// Band b is fine output b % 4, lane b / 4.
float band (const std::array<Float4, 4>& bands, int b)
{
    // For example band 9 is fine output 1 in lane 2, the second sub-band of coarse band 2.
    return bands[static_cast<size_t> (b % 4)].lane (b / 4);
}

TEST (CrossoverBlock, SplitFeedsLaneZeroOfTheCoarseOutputsToTheFineBlock)
{
    ChannelSplit<Float4> split (44100.0f);
    // Copies taken before any processing, so they replay the same samples from the same states
    // independently of split.
    CrossoverBlock coarse = split.coarse, fine = split.fine;

    for (int n = 0; n < 200; ++n)
    {
        // An impulse at n = 3 on top of a repeating ramp 0, 0.25, 0.5, 0.75, 1.0.
        const auto x = n == 3 ? 1.0f : 0.25f * static_cast<float> (n % 5);
        const auto bands = split.process (x);

        Float4 o1, o2, o3, o4, b1, b2, b3, b4;
        coarse.processSample (Float4 (x), o1, o2, o3, o4);
        // The fine input takes lane 0 of each coarse output, so lane k of the fine block splits
        // coarse band k.
        fine.processSample (Float4 (o1.lane (0), o2.lane (0), o3.lane (0), o4.lane (0)), b1, b2, b3, b4);

        ASSERT_TRUE (sameLanes (bands[0], b1) && sameLanes (bands[1], b2) && sameLanes (bands[2], b3) && sameLanes (bands[3], b4))
            << n;
    }
}

TEST (CrossoverBlock, FineBlockOutputsSumToAFlatMagnitudeInEveryLane)
{
    constexpr double rate = 44100.0;
    CrossoverBlock coarse, fine;
    setCrossoverFrequencies (coarse, fine, crossoverDesignTable);

    std::array<std::vector<float>, 4> sums;
    for (int n = 0; n < 8192; ++n)
    {
        Float4 o1, o2, o3, o4;
        // The fine block alone, fed the impulse in all four lanes, so each lane's four sub-bands
        // must add back to a flat 1 within 1e-3.
        fine.processSample (Float4 (n == 0 ? 1.0f : 0.0f), o1, o2, o3, o4);
        const auto sum = ((o1 + o2) + o3) + o4;

        for (size_t lane = 0; lane < 4; ++lane)
            sums[lane].push_back (sum.lane (static_cast<int> (lane)));
    }

    // Frequencies step by 3% at a time, from 10 Hz up to 21 kHz.
    for (size_t lane = 0; lane < 4; ++lane)
        for (double f = 10.0; f < 21000.0; f *= 1.03)
            EXPECT_NEAR (std::abs (responseAt (sums[lane], f, rate)), 1.0, 1.0e-3) << "lane " << lane << " at " << f << " Hz";
}

TEST (CrossoverBlock, EachOfTheSixteenBandsBlocksFarFrequencies)
{
    constexpr double rate = 44100.0;
    ChannelSplit<Float4> split (static_cast<float> (rate));
    std::array<std::vector<float>, 16> responses;

    for (int n = 0; n < 8192; ++n)
    {
        const auto bands = split.process (n == 0 ? 1.0f : 0.0f);
        for (int b = 0; b < 16; ++b)
            responses[static_cast<size_t> (b)].push_back (band (bands, b));
    }

    // Band b lies between edge b and edge b + 1; two octaves outside it, 24 dB per octave leave
    // less than -40 dB.
    std::array<double, 17> edges { 0.0 };
    // edges[0] is 0 and edges[16] the Nyquist frequency, so band 0 reaches down to DC and band 15
    // up to half the rate.
    for (size_t i = 0; i < 15; ++i)
        edges[i + 1] = static_cast<double> (crossover_test::frequencies[i]);
    edges[16] = rate / 2.0;

    for (size_t b = 0; b < 16; ++b)
    {
        // Band 0 has no lower edge and is skipped here; band 1's check is at 63.2444 / 4, about
        // 15.8 Hz.
        if (edges[b] / 4.0 > 5.0)
        {
            EXPECT_LT (std::abs (responseAt (responses[b], edges[b] / 4.0, rate)), 0.01) << "band " << b;
        }

        // Upper checks stop where four times the edge passes 20 kHz: band 7 is checked at 4322.8 *
        // 4, about 17291 Hz, while band 8 (about 21338 Hz) is skipped.
        if (edges[b + 1] * 4.0 < 20000.0)
        {
            EXPECT_LT (std::abs (responseAt (responses[b], edges[b + 1] * 4.0, rate)), 0.01) << "band " << b;
        }

        // Bands 0 and 15 have no finite geometric centre (an edge of 0 or the Nyquist frequency),
        // so fixed points of 20 Hz and 16 kHz stand in for them.
        const auto centre = b == 0 ? 20.0 : (b == 15 ? 16000.0 : std::sqrt (edges[b] * edges[b + 1]));
        EXPECT_GT (std::abs (responseAt (responses[b], centre, rate)), 0.2) << "band " << b;
    }
}

TEST (CrossoverBlock, CoarseBlockLanesAreIdenticalAndSumFlat)
{
    CrossoverBlock coarse, fine;
    setCrossoverFrequencies (coarse, fine, crossoverDesignTable);

    std::vector<float> sum, low;
    for (int n = 0; n < 4096; ++n)
    {
        Float4 o1, o2, o3, o4;
        coarse.processSample (Float4 (n == 0 ? 1.0f : 0.0f), o1, o2, o3, o4);

        // Every lane of every coarse output must equal lane 0 bit for bit, which is why the fine
        // block only needs lane 0.
        for (const auto& o : { o1, o2, o3, o4 })
            for (int lane = 1; lane < 4; ++lane)
                ASSERT_EQ (o.laneBits (lane), o.laneBits (0));

        sum.push_back (((o1 + o2) + (o3 + o4)).lane (0));
        low.push_back (o1.lane (0));
    }

    for (double f = 20.0; f < 20000.0; f *= 1.1)
        EXPECT_NEAR (std::abs (responseAt (sum, f, 44100.0)), 1.0, 1.0e-3) << f;

    // The lowest coarse band passes 300 Hz almost whole and holds 5 kHz below 0.01.
    EXPECT_GT (std::abs (responseAt (low, 300.0, 44100.0)), 0.95);
    EXPECT_LT (std::abs (responseAt (low, 5000.0, 44100.0)), 0.01);
}

TEST (CrossoverBlock, ConstantInputEndsInBandZeroOnly)
{
    ChannelSplit<Float4> split (44100.0f);
    std::array<Float4, 4> bands;

    // One second of DC at 44.1 kHz, long enough for the low sections to settle.
    for (int n = 0; n < 44100; ++n)
        bands = split.process (1.0f);

    // Low-frequency sections in single precision hold DC states of thousands, so "zero" here is
    // zero up to their rounding (about 1e-3 of full scale).
    EXPECT_NEAR (band (bands, 0), 1.0f, 1.0e-3f);
    for (int b = 1; b < 16; ++b)
        EXPECT_NEAR (band (bands, b), 0.0f, 2.0e-3f) << "band " << b;
}

TEST (CrossoverBlock, PairsAreMinusSixDbAndInPhaseAtTheirFrequency)
{
    for (const auto rate : { 44100.0f, 96000.0f })
    {
        // Each lane gets its own frequency and is measured only at that frequency.
        const float frequencies[4] { 63.2444f, 1000.0f, 5334.44f, 11990.0f };

        CrossoverNode node;
        for (auto& section : node.sections)
            section.sampleRate = Float4 (rate);
        CrossoverBlock::designNodeB (node, float4test::fromArray<Float4> (frequencies));

        // Separate copies so the low-pass and high-pass runs keep separate section states.
        auto lowNode = node, highNode = node;
        std::vector<Float4> lowResponse, highResponse;
        for (int n = 0; n < 32768; ++n)
        {
            const auto x = Float4 (n == 0 ? 1.0f : 0.0f);
            lowResponse.push_back (lowNode.lowPass (x, CrossoverNode::SectionStep()));
            highResponse.push_back (highNode.highPass (x, CrossoverNode::SectionStep()));
        }

        for (int lane = 0; lane < 4; ++lane)
        {
            std::vector<float> lp, hp;
            for (size_t n = 0; n < lowResponse.size(); ++n)
            {
                lp.push_back (lowResponse[n].lane (lane));
                hp.push_back (highResponse[n].lane (lane));
            }

            const auto f = static_cast<double> (frequencies[lane]);
            const auto l = responseAt (lp, f, static_cast<double> (rate));
            const auto h = responseAt (hp, f, static_cast<double> (rate));

            // -6.0206 dB is 20 log10 (0.5): each half of the pair carries half the amplitude, and
            // arg (l / h) near 0 means the two are in phase.
            EXPECT_NEAR (20.0 * std::log10 (std::abs (l)), -6.0206, 0.01) << f << " Hz at " << rate;
            EXPECT_NEAR (20.0 * std::log10 (std::abs (h)), -6.0206, 0.01) << f << " Hz at " << rate;
            EXPECT_NEAR (std::arg (l / h), 0.0, 1.0e-3) << f << " Hz at " << rate;
        }
    }
}

TEST (CrossoverBlock, RedesignKeepsTheSectionStates)
{
    ChannelSplit<Float4> split (44100.0f);
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int n = 0; n < 1000; ++n)
        split.process (noise (rng));

    // A full copy, states and coefficients, to compare against after the rate change and the
    // redesign.
    const auto before = split;

    split.coarse.setSectionSampleRates (48000.0f);
    split.fine.setSectionSampleRates (48000.0f);

    // The rate alone designs nothing.
    EXPECT_TRUE (sameLanes (split.fine.nodes[4].sections[1].c1, before.fine.nodes[4].sections[1].c1));

    setCrossoverFrequencies (split.coarse, split.fine, crossoverDesignTable);

    for (const auto* blocks : { &split.coarse, &split.fine })
    {
        const auto& old = blocks == &split.coarse ? before.coarse : before.fine;

        // Every section of all nine nodes of both blocks must keep its w, w1 and w2 states through
        // the redesign.
        for (size_t n = 0; n < 9; ++n)
            for (size_t s = 0; s < 4; ++s)
            {
                const auto& now = blocks->nodes[n].sections[s];
                const auto& was = old.nodes[n].sections[s];
                EXPECT_TRUE (sameLanes (now.w, was.w));
                EXPECT_TRUE (sameLanes (now.w1, was.w1));
                EXPECT_TRUE (sameLanes (now.w2, was.w2));
            }
    }

    // The redesign at 48 kHz did change the coefficients, so the unchanged states above are not
    // because nothing was designed.
    EXPECT_NE (split.fine.nodes[4].sections[1].c1.lane (2), before.fine.nodes[4].sections[1].c1.lane (2));
}

TEST (CrossoverBlock, DesignTableHoldsTheFifteenFrequenciesThreeToAVector)
{
    for (size_t v = 0; v < 5; ++v)
    {
        // Vector v holds frequencies 3v to 3v + 2; for example crossoverDesignTable[2][1] must be
        // frequencies[7], 3417.64 Hz.
        for (size_t lane = 0; lane < 3; ++lane)
            EXPECT_EQ (crossoverDesignTable[v][lane], crossover_test::frequencies[3 * v + lane]) << v << " " << lane;
        EXPECT_EQ (crossoverDesignTable[v][3], 0.0f) << v;
    }
}

TEST (CrossoverBlock, DesignIgnoresTheFourthLaneOfTheTable)
{
    // Any value in the fourth lane, here 12345 Hz, must leave every designed coefficient
    // unchanged.
    auto table = crossoverDesignTable;
    for (auto& vector : table)
        vector[3] = 12345.0f;

    CrossoverBlock coarseA, fineA, coarseB, fineB;
    setCrossoverFrequencies (coarseA, fineA, crossoverDesignTable);
    setCrossoverFrequencies (coarseB, fineB, table);

    for (size_t n = 0; n < 9; ++n)
        for (size_t s = 0; s < 4; ++s)
        {
            EXPECT_TRUE (sameLanes (fineA.nodes[n].sections[s].c1, fineB.nodes[n].sections[s].c1));
            EXPECT_TRUE (sameLanes (fineA.nodes[n].sections[s].c2, fineB.nodes[n].sections[s].c2));
            EXPECT_TRUE (sameLanes (fineA.nodes[n].sections[s].gain, fineB.nodes[n].sections[s].gain));
            // For the coarse block only the section gains are compared.
            EXPECT_TRUE (sameLanes (coarseA.nodes[n].sections[s].gain, coarseB.nodes[n].sections[s].gain));
        }
}

TEST (CrossoverBlock, NativeBodyGivesThePortableBits)
{
    if (! float4IsNative)
        GTEST_SKIP() << "no native vector body in this build";

    // The rates include a non-integer one and rates up to 192 kHz, so the design is compared away
    // from round numbers too.
    for (const auto rate : { 44100.0f, 44100.9f, 48000.0f, 96000.0f, 192000.0f })
    {
        ChannelSplit<Float4> native (rate);
        ChannelSplit<PortableFloat4> portable (rate);

        for (size_t n = 0; n < 9; ++n)
            for (size_t s = 0; s < 4; ++s)
            {
                const auto& a = native.fine.nodes[n].sections[s];
                const auto& b = portable.fine.nodes[n].sections[s];
                // The designs are compared first, so a mismatch in processing below is not just a
                // coefficient that differs.
                ASSERT_TRUE (sameLanes (a.c1, b.c1) && sameLanes (a.c2, b.c2) && sameLanes (a.gain, b.gain)
                             && sameLanes (a.b1, b.b1))
                    << "node " << n << " section " << s << " at " << rate;
            }

        std::mt19937 rng (11);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        for (int i = 0; i < 20000; ++i)
        {
            // Every 5000th sample is an impulse of 1000, driving the section states far beyond the
            // noise's range.
            const auto x = i % 5000 == 0 ? 1000.0f : noise (rng);
            const auto a = native.process (x);
            const auto b = portable.process (x);

            for (size_t j = 0; j < 4; ++j)
                ASSERT_TRUE (sameLanes (a[j], b[j])) << "sample " << i << " output " << j << " at " << rate;
        }
    }
}
} // namespace
