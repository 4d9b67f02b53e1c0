#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "processor/Float4.h"

namespace float4test
{
// Same bits, or both NaN (NaN payloads carry no meaning here).
inline bool sameFloat (float a, float b)
{
    if (std::isnan (a) && std::isnan (b))
        return true;

    return float4detail::bitsOf (a) == float4detail::bitsOf (b);
}

template <typename A, typename B>
::testing::AssertionResult sameLanes (const A& a, const B& b)
{
    for (int i = 0; i < 4; ++i)
        if (! sameFloat (a.lane (i), b.lane (i)))
            return ::testing::AssertionFailure() << "lane " << i << ": " << a.lane (i) << " (0x" << std::hex << a.laneBits (i)
                                                 << ") vs " << b.lane (i) << " (0x" << b.laneBits (i) << ")";

    return ::testing::AssertionSuccess();
}

template <typename V>
V fromArray (const float (&lanes)[4])
{
    return V (lanes[0], lanes[1], lanes[2], lanes[3]);
}

// Magnitude and phase of a real impulse response at one frequency (plain DFT in double).
inline std::complex<double> responseAt (const std::vector<float>& impulseResponse, double frequency, double sampleRate)
{
    std::complex<double> sum;
    const auto step = -2.0 * M_PI * frequency / sampleRate;

    for (size_t n = 0; n < impulseResponse.size(); ++n)
        sum += static_cast<double> (impulseResponse[n]) * std::polar (1.0, step * static_cast<double> (n));

    return sum;
}
} // namespace float4test
