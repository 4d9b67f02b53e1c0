#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "processor/VectorMaths.h"

// exp4 and log4 form their exponent steps (2^n from n, the exponent field of x) with
// floating-point operations. These tests hold them, over every exponent they can meet, to scalar
// code that takes the integer steps on the bit patterns: shift, add, subtract.

namespace
{
uint32_t bitsOf (float f)
{
    uint32_t u;
    std::memcpy (&u, &f, sizeof (u));
    return u;
}

float floatOf (uint32_t u)
{
    float f;
    std::memcpy (&f, &u, sizeof (f));
    return f;
}

// The vector comparisons' meaning: a NaN compares false.
float minLikeVector (float a, float b) { return a < b ? a : b; }
float maxLikeVector (float a, float b) { return a > b ? a : b; }

int32_t truncateLikeVector (float f)
{
    return f >= -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t> (f) : INT32_MIN;
}

float referenceExp (float x)
{
    x = minLikeVector (x, 88.3762626647949f);
    x = maxLikeVector (x, -88.3762626647949f);

    const auto fx = x * 1.44269504f + 0.5f;
    auto n = static_cast<float> (truncateLikeVector (fx));
    if (n > fx)
        n = n - 1.0f;

    x = (x - n * 0.693359375f) + n * 2.12194440e-4f;
    const auto z = x * x;

    auto y = 1.9875691500e-4f;
    for (const auto c : { 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f, 1.6666665459e-1f, 0.5f })
        y = y * x + c;
    y = (y * z + x) + 1.0f;

    const auto scaleBits = (static_cast<uint32_t> (truncateLikeVector (n)) << 23) + 0x3F800000u;
    return y * floatOf (scaleBits);
}

float referenceLog (float x)
{
    const auto invalid = x <= 0.0f;
    x = maxLikeVector (x, floatOf (0x00800000u));

    auto e = static_cast<float> (static_cast<int32_t> ((bitsOf (x) >> 23) - 127u)) + 1.0f;
    auto m = floatOf ((bitsOf (x) & 0x807FFFFFu) | bitsOf (0.5f));

    const auto below = m < 0.707106781f;
    const auto extra = below ? m : 0.0f;
    e = e - (below ? 1.0f : 0.0f);
    m = (m - 1.0f) + extra;

    const auto z = m * m;
    auto y = 7.0376836292e-2f;
    for (const auto c : { -1.1514610310e-1f, 1.1676998740e-1f, -1.2420140846e-1f, 1.4249322787e-1f,
                          -1.6668057665e-1f, 2.0000714765e-1f, -2.4999993993e-1f, 3.3333331174e-1f })
        y = y * m + c;
    y = (y * m) * z;

    y = y + e * -2.12194440e-4f;
    y = y + z * -0.5f;

    const auto result = (m + y) + e * 0.693359375f;
    return invalid ? floatOf (bitsOf (result) | 0xFFFFFFFFu) : result;
}

bool sameResult (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || bitsOf (a) == bitsOf (b);
}

// Inputs that reach every n of exp4 (and both sides of each step) and every exponent field of
// log4, with random mantissas and the edges.
std::vector<float> expInputs()
{
    std::vector<float> inputs { 0.0f, -0.0f, 88.3762626647949f, -88.3762626647949f, 88.38f, -88.38f, 1.0e30f,
                                -1.0e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(), 1.0e-40f, -87.33655f, -87.6f, -87.7f };
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> jitter (-0.5f, 0.5f);

    for (int n = -130; n <= 130; ++n)
    {
        const auto centre = static_cast<float> (n) * 0.693147181f;
        inputs.push_back (centre);
        for (int k = 0; k < 40; ++k)
            inputs.push_back (centre + jitter (rng) * 0.693147181f);
    }

    return inputs;
}

std::vector<float> logInputs()
{
    std::vector<float> inputs { 0.0f, -0.0f, -1.0f, -1.0e-30f, std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 1.0e-40f };
    std::mt19937 rng (4);
    std::uniform_int_distribution<uint32_t> mantissa (0u, 0x7FFFFFu);

    for (uint32_t exponent = 0; exponent <= 254; ++exponent)
    {
        inputs.push_back (floatOf (exponent << 23));
        inputs.push_back (floatOf ((exponent << 23) | 0x7FFFFFu));
        for (int k = 0; k < 40; ++k)
            inputs.push_back (floatOf ((exponent << 23) | mantissa (rng)));
    }

    return inputs;
}

template <typename V, typename Function, typename Reference>
void expectReference (const std::vector<float>& inputs, Function function, Reference reference)
{
    for (size_t i = 0; i + 4 <= inputs.size(); i += 4)
    {
        const auto out = function (V (inputs[i], inputs[i + 1], inputs[i + 2], inputs[i + 3]));
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto x = inputs[i + static_cast<size_t> (lane)];
            ASSERT_TRUE (sameResult (out.lane (lane), reference (x)))
                << "input " << x << " (0x" << std::hex << bitsOf (x) << "): 0x" << bitsOf (out.lane (lane))
                << " instead of 0x" << bitsOf (reference (x));
        }
    }
}

template <typename V>
void expectBothFunctions()
{
    expectReference<V> (expInputs(), [] (V x) { return exp4 (x); }, referenceExp);
    expectReference<V> (logInputs(), [] (V x) { return log4 (x); }, referenceLog);
}

// The gain computer takes the decibels of levels it has raised to the smallest normal float, and
// skips log4's own guard for smaller inputs.
TEST (ExponentSteps, LogOfNormalInputsGivesTheBitsOfLog)
{
    std::vector<float> inputs;
    for (const auto x : logInputs())
        if (x >= floatOf (0x00800000u))
            inputs.push_back (x);

    ASSERT_GT (inputs.size(), 10000u);

    for (size_t i = 0; i + 4 <= inputs.size(); i += 4)
    {
        const Float4 x (inputs[i], inputs[i + 1], inputs[i + 2], inputs[i + 3]);
        const PortableFloat4 px (inputs[i], inputs[i + 1], inputs[i + 2], inputs[i + 3]);
        const auto a = logOfNormal4 (x), b = log4 (x), c = decibelsOfNormal4 (x), d = toDecibels4 (x);
        const auto pa = logOfNormal4 (px), pc = decibelsOfNormal4 (px);

        for (int lane = 0; lane < 4; ++lane)
        {
            ASSERT_EQ (bitsOf (a.lane (lane)), bitsOf (b.lane (lane))) << inputs[i + static_cast<size_t> (lane)];
            ASSERT_EQ (bitsOf (c.lane (lane)), bitsOf (d.lane (lane))) << inputs[i + static_cast<size_t> (lane)];
            ASSERT_EQ (bitsOf (pa.lane (lane)), bitsOf (b.lane (lane))) << inputs[i + static_cast<size_t> (lane)];
            ASSERT_EQ (bitsOf (pc.lane (lane)), bitsOf (d.lane (lane))) << inputs[i + static_cast<size_t> (lane)];
        }
    }
}

TEST (ExponentSteps, NativeExpAndLogTakeTheIntegerStepsBits)
{
    expectBothFunctions<Float4>();
}

TEST (ExponentSteps, PortableExpAndLogTakeTheIntegerStepsBits)
{
    expectBothFunctions<PortableFloat4>();
}
} // namespace
