#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "processor/VectorMaths.h"
#include "tests/processor/Float4TestSupport.h"
#include "tests/processor/ScalarMaths.h"

// exp4 and log4 form their exponent steps (2^n from n, the exponent field of x) with
// floating-point operations. These tests hold them, over every exponent they can meet, to the
// scalar code in ScalarMaths.h, which takes the integer steps on the bit patterns: shift, add,
// subtract. A NaN here may be any NaN.

using processor_test::bitsOf;
using processor_test::floatOf;

namespace
{
// Inputs that reach every n of exp4 (and both sides of each step) and every exponent field of
// log4, with random mantissas and the edges.
std::vector<float> expInputs()
{
    // clang-format off
    std::vector<float> inputs { 0.0f, -0.0f, 88.3762626647949f, -88.3762626647949f, 88.38f, -88.38f, 1.0e30f,
                                -1.0e30f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(), 1.0e-40f, -87.33655f, -87.6f, -87.7f };
    // clang-format on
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
    // clang-format off
    std::vector<float> inputs { 0.0f, -0.0f, -1.0f, -1.0e-30f, std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 1.0e-40f };
    // clang-format on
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
            ASSERT_TRUE (float4test::sameFloat (out.lane (lane), reference (x)))
                << "input " << x << " (0x" << std::hex << bitsOf (x) << "): 0x" << bitsOf (out.lane (lane)) << " instead of 0x"
                << bitsOf (reference (x));
        }
    }
}

template <typename V>
void expectBothFunctions()
{
    // clang-format off
    expectReference<V> (expInputs(), [] (V x) { return exp4 (x); }, processor_test::scalarExp);
    expectReference<V> (logInputs(), [] (V x) { return log4 (x); }, processor_test::scalarLog);
    // clang-format on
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
