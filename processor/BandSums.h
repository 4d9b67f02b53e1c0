#pragma once

#include <array>
#include <cstring>

#include "processor/Float4.h"

// A channel's sums of its 16 bands: the dry signal (the bands as the crossover gives them) and the
// wet signal (the kept bands). Per band vector the lanes add as (l0 + l1) + (l2 + l3), then the
// four vectors in group order; the wet sum starts from 0. The staged path forms the same sums four
// samples at a time, with the same additions in the same order.

// The sums (l0 + l1) + (l2 + l3) of four vectors' lanes: vector k's sum in lane k.
template <typename V>
inline V laneSumsOf (V a, V b, V c, V d) noexcept
{
    transpose4 (a, b, c, d);
    return (a + b) + (c + d);
}

// Per sample of a chunk and per channel, the lane sums of the four band vectors that
// band (i, j, channel) gives for sample i and group j, added in group order: (((0 + S0) + S1) +
// S2) + S3 from zero, ((S0 + S1) + S2) + S3 otherwise. Four samples at a time, one per lane, so
// numSamples is rounded up to a multiple of four: band must accept those extra samples (their
// values are not used) and sums1 and sums2 must have room for their sums.
template <typename V, typename Band>
void sumChunkBands (int numSamples, bool fromZero, const Band& band, float* sums1, float* sums2) noexcept
{
    for (int i = 0; i < numSamples; i += 4)
    {
        V total1, total2;

        for (std::size_t j = 0; j < 4; ++j)
        {
            const auto s1 = laneSumsOf (band (i, j, 0), band (i + 1, j, 0), band (i + 2, j, 0), band (i + 3, j, 0));
            const auto s2 = laneSumsOf (band (i, j, 1), band (i + 1, j, 1), band (i + 2, j, 1), band (i + 3, j, 1));

            if (j > 0)
            {
                total1 = total1 + s1;
                total2 = total2 + s2;
            }
            else if (fromZero)
            {
                total1 = V (0.0f) + s1;
                total2 = V (0.0f) + s2;
            }
            else
            {
                total1 = s1;
                total2 = s2;
            }
        }

        static_assert (sizeof (V) == 4 * sizeof (float), "four lanes");
        std::memcpy (sums1 + i, &total1, sizeof (V));
        std::memcpy (sums2 + i, &total2, sizeof (V));
    }
}

// A channel's dry signal, one sample.
inline float drySum (const std::array<Float4, 4>& bands) noexcept
{
    const auto sums = laneSumsOf (bands[0], bands[1], bands[2], bands[3]);
    return ((sums.lane (0) + sums.lane (1)) + sums.lane (2)) + sums.lane (3);
}

// A channel's kept bands, summed onto 0, one sample.
inline float wetSum (const std::array<Float4, 4>& kept) noexcept
{
    const auto sums = laneSumsOf (kept[0], kept[1], kept[2], kept[3]);
    return (((0.0f + sums.lane (0)) + sums.lane (1)) + sums.lane (2)) + sums.lane (3);
}
