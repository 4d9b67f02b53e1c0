#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "processor/BandSums.h"
#include "tests/processor/Float4TestSupport.h"

// The staged path sums a channel's 16 bands four samples at a time, one sample per lane. Each
// sample's sum must take the additions of the one-sample form in its order: per band vector
// (l0 + l1) + (l2 + l3), then the four vectors in group order, from 0 for the kept bands.

namespace
{
float laneSum (const float* v)
{
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// Values whose sums depend on the order of the additions, signed zeros among them.
float awkward (std::mt19937& rng)
{
    static const float values[] { 1.0e8f, -1.0e8f, 1.0f, -1.0f, 3.0e-8f, 0.1f, -0.0f, 0.0f, 7.0e7f, -2.5f };
    std::uniform_int_distribution<size_t> pick (0, std::size (values) - 1);
    return values[pick (rng)];
}

template <typename V>
void expectOneSampleOrder (bool fromZero)
{
    for (const auto count : { 1, 3, 4, 5, 127, 128 })
    {
        SCOPED_TRACE (testing::Message() << count << " samples" << (fromZero ? ", from zero" : ""));

        // bands[i][c][j][l]: sample i, channel c, group j, lane l (room for the rounded-up count).
        std::mt19937 rng (static_cast<unsigned> (count));
        std::vector<std::array<std::array<std::array<float, 4>, 4>, 2>> bands (128);
        for (auto& sample : bands)
            for (auto& channel : sample)
                for (auto& group : channel)
                    for (auto& lane : group)
                        lane = awkward (rng);

        // A sample of silent bands that all carry the sign: its sum is -0 only without the 0.
        for (auto& channel : bands[0])
            for (auto& group : channel)
                group.fill (-0.0f);

        std::vector<float> sums1 (128), sums2 (128);
        const auto band = [&bands] (int i, std::size_t j, int c)
        {
            const auto& g = bands[static_cast<size_t> (i)][static_cast<size_t> (c)][j];
            return V (g[0], g[1], g[2], g[3]);
        };

        sumChunkBands<V> (count, fromZero, band, sums1.data(), sums2.data());

        for (size_t i = 0; i < static_cast<size_t> (count); ++i)
            for (size_t c = 0; c < 2; ++c)
            {
                const auto& g = bands[i][c];
                auto expected = fromZero ? 0.0f + laneSum (g[0].data()) : laneSum (g[0].data());
                for (size_t j = 1; j < 4; ++j)
                    expected = expected + laneSum (g[j].data());

                const auto actual = (c == 0 ? sums1 : sums2)[i];
                ASSERT_EQ (float4detail::bitsOf (actual), float4detail::bitsOf (expected)) << "sample " << i << ", channel " << c;
            }
    }
}

TEST (BandSums, NativeSumsTakeTheOneSampleOrder)
{
    expectOneSampleOrder<Float4> (false);
    expectOneSampleOrder<Float4> (true);
}

TEST (BandSums, PortableSumsTakeTheOneSampleOrder)
{
    expectOneSampleOrder<PortableFloat4> (false);
    expectOneSampleOrder<PortableFloat4> (true);
}
} // namespace
