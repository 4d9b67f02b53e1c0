/*
 * Checks the four-lane maths functions against exact expected bit values, against the standard
 * library within a few ulp on random inputs, and for lane independence. When the build has a
 * native vector body, it then compares every function and lane operation bit for bit with the
 * portable body. Single-value tests build a vector from one float and read only lane 0. The
 * native-against-portable comparisons rotate each group of four inputs through all four lane
 * positions, so a difference confined to one lane still shows up.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "processor/VectorMaths.h"
#include "tests/processor/Float4TestSupport.h"

using float4test::sameFloat;
using float4test::sameLanes;

namespace
{
// Gives the first lane, which is the only lane the single-value tests inspect.
float lane0 (const Float4& v)
{
    return v.lane (0);
}

TEST (VectorMaths, DecibelConversionsAtKnownPoints)
{
    // One input and its expected decibel value. The check is EXPECT_EQ, so each dB value is the
    // exact float the implementation returns, not a rounded reference.
    struct Case
    {
        float in;
        float dB;
    };
    // The last input is the smallest normal float, which must still give a finite decibel value.
    const Case cases[] {
        { 1.0f, 0.0f }, { 10.0f, 20.0f }, { 0.5f, -6.0205994f }, { 1e-5f, -100.0f }, { 1.17549435e-38f, -758.59558f }
    };

    for (const auto& c : cases)
        EXPECT_EQ (lane0 (toDecibels4 (Float4 (c.in))), c.dB) << c.in;

    EXPECT_EQ (lane0 (toDecibels4 (Float4 (1.0f))), 0.0f);
    // Zero and negative inputs give NaN rather than minus infinity.
    EXPECT_TRUE (std::isnan (lane0 (toDecibels4 (Float4 (0.0f)))));
    EXPECT_TRUE (std::isnan (lane0 (toDecibels4 (Float4 (-1.0f)))));

    EXPECT_EQ (lane0 (fromDecibels4 (Float4 (0.0f))), 1.0f);
    // -20 dB yields 0.099999994, one ulp below the float nearest 0.1. The exact float is pinned,
    // so any change in the exp path fails here.
    EXPECT_EQ (lane0 (fromDecibels4 (Float4 (-20.0f))), 0.099999994f);
    EXPECT_EQ (lane0 (fromDecibels4 (Float4 (-6.0f))), 0.5011872f);

    // decibelsToGain is the scalar form. The 6 dB case uses EXPECT_FLOAT_EQ, which allows a few
    // ulp, not an exact match.
    EXPECT_EQ (decibelsToGain (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (decibelsToGain (6.0f), 1.9952623f);
}

TEST (VectorMaths, Ln10VectorIsTheCorrectlyRoundedLogOfTen)
{
    // Every lane of the constant holds the same value.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (ln10Vector.lane (i), 2.3025851f);

    // The constant must equal what log4 itself computes for 10, and also the double-precision log
    // of 10 rounded to float.
    EXPECT_TRUE (sameLanes (ln10Vector, log4 (Float4 (10.0f))));
    EXPECT_EQ (ln10Vector.lane (0), static_cast<float> (std::log (10.0)));
}

TEST (VectorMaths, ExpEdgesAndClamp)
{
    EXPECT_EQ (lane0 (exp4 (Float4 (0.0f))), 1.0f);
    EXPECT_EQ (lane0 (exp4 (Float4 (1.0f))), 2.7182817f);

    // Inputs beyond this point are clamped. exp4 of 100 must return exactly the same finite value,
    // about 2.406e38, rather than infinity.
    const auto top = lane0 (exp4 (Float4 (88.3762626647949f)));
    EXPECT_EQ (lane0 (exp4 (Float4 (100.0f))), top);
    EXPECT_TRUE (std::isfinite (top));
    EXPECT_NEAR (top, 2.406e38f, 0.001e38f);

    // Large negative inputs give +0.0; signbit rules out -0.0.
    EXPECT_EQ (lane0 (exp4 (Float4 (-100.0f))), 0.0f);
    EXPECT_FALSE (std::signbit (lane0 (exp4 (Float4 (-100.0f)))));
}

TEST (VectorMaths, LogOfZeroNegativeAndDenormal)
{
    // Zero of either sign, negatives and minus infinity all give the all-ones bit pattern, a NaN
    // with the sign bit set. laneBits is compared because a NaN never compares equal.
    for (const auto x : { 0.0f, -0.0f, -1.0f, -FLT_MAX, -std::numeric_limits<float>::infinity() })
    {
        const auto r = log4 (Float4 (x));
        EXPECT_EQ (r.laneBits (0), 0xFFFFFFFFu) << x;
    }

    // The denormal 1e-40 gives the same result as FLT_MIN, so denormal inputs are handled as
    // FLT_MIN rather than logged at their true value of about -92.1.
    EXPECT_EQ (lane0 (log4 (Float4 (1.0e-40f))), -87.336548f);
    EXPECT_EQ (lane0 (log4 (Float4 (1.0e-40f))), lane0 (log4 (Float4 (FLT_MIN))));
    EXPECT_EQ (lane0 (log4 (Float4 (1.0f))), 0.0f);
}

TEST (VectorMaths, SineOfThreeQuarterPiIsRootHalf)
{
    // 3π/4 lies in the second quadrant. The argument reduction must land exactly on 0.70710677.
    EXPECT_EQ (lane0 (sincos4 (Float4 (2.35619449f)).sine), 0.70710677f);
}

TEST (VectorMaths, AgreeWithTheLibraryFunctionsWithinAFewUlp)
{
    // Measures the error in units of the float spacing just above |b|. For b = 1 the spacing is
    // 2^-23, so a difference of 2^-22 counts as 2 ulp. The difference is taken in double so that
    // it is not rounded itself.
    const auto ulps = [] (float a, float b)
    {
        return std::abs (static_cast<double> (a) - static_cast<double> (b))
               / static_cast<double> (std::nextafter (std::abs (b), FLT_MAX) - std::abs (b));
    };

    // The fixed seed keeps the 5000 draws repeatable. Angles stay in the first quadrant, and
    // exponents stay within ±80 so that exp results remain finite and normal. Log inputs span
    // twelve decades.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> angle (1.0e-4f, 1.5707f);
    std::uniform_real_distribution<float> exponent (-80.0f, 80.0f);
    std::uniform_real_distribution<float> positive (1.0e-6f, 1.0e6f);

    for (int i = 0; i < 5000; ++i)
    {
        const auto a = angle (rng);
        const auto sc = sincos4 (Float4 (a));
        EXPECT_LE (ulps (lane0 (sc.sine), std::sin (a)), 4.0) << a;
        EXPECT_LE (ulps (lane0 (sc.cosine), std::cos (a)), 4.0) << a;

        const auto e = exponent (rng);
        EXPECT_LE (ulps (lane0 (exp4 (Float4 (e))), std::exp (e)), 4.0) << e;

        const auto p = positive (rng);
        // log gets an absolute tolerance of 4e-7, scaled by |ln p| once that exceeds 1. Near p = 1
        // the result approaches zero, where an ulp comparison would be far stricter.
        EXPECT_NEAR (lane0 (log4 (Float4 (p))), std::log (p),
                     4.0e-7 * std::max (1.0, std::abs (std::log (static_cast<double> (p)))))
            << p;
    }
}

TEST (VectorMaths, LanesAreIndependent)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Lane 0 is NaN, to show it does not spill into other lanes. 1000 is above exp's clamp point
    // and -3 is outside log's domain.
    const float inputs[4] { nan, 1000.0f, 0.5f, -3.0f };
    const auto v = float4test::fromArray<Float4> (inputs);

    const auto e = exp4 (v);
    const auto l = log4 (v);
    const auto sc = sincos4 (v);

    // Each of lanes 1 to 3 must match the same function applied to that value on its own.
    for (int i = 1; i < 4; ++i)
    {
        const auto alone = Float4 (inputs[i]);
        EXPECT_TRUE (sameFloat (e.lane (i), lane0 (exp4 (alone)))) << i;
        EXPECT_TRUE (sameFloat (l.lane (i), lane0 (log4 (alone)))) << i;
        EXPECT_TRUE (sameFloat (sc.sine.lane (i), lane0 (sincos4 (alone).sine))) << i;
        EXPECT_TRUE (sameFloat (sc.cosine.lane (i), lane0 (sincos4 (alone).cosine))) << i;
    }

    // Lane 3 (-3) still gives log's all-ones NaN, and lane 1 (1000) gives exp's clamped top value.
    EXPECT_EQ (l.laneBits (3), 0xFFFFFFFFu);
    EXPECT_EQ (e.lane (1), lane0 (exp4 (Float4 (88.3762626647949f))));
}

//==============================================================================
// The native body against the portable one: every function, every lane, on random bit patterns
// (NaNs, infinities and denormals included), on the ranges the DSP uses and on edge values.
std::vector<float> mathsInputs()
{
    // clang-format off
    std::vector<float> inputs {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 10.0f, 1e-5f, FLT_MIN, -FLT_MIN, 1.0e-40f, -1.0e-40f, FLT_MAX, -FLT_MAX,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), 88.3762626647949f, -88.3762626647949f, 87.68f, -87.68f,
        100.0f, -100.0f, 2.35619449f, 0.78539819f, 1.5707964f, 3.1415927f, 0.707106781f, 2147483648.0f,
        -2147483648.0f, 1.0e10f, -1.0e10f, 127.5f, -127.5f
    };
    // clang-format on

    std::mt19937 rng (2024);
    // Each of the 20000 rounds adds four values. The first is a random 32-bit pattern taken as a
    // float, so NaNs, infinities and denormals appear. The second and third are wide and narrow
    // uniform values. The fourth is a power of ten between 1e-45 and 1e45, whose ends overflow or
    // underflow in float.
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_real_distribution<float> wide (-120.0f, 120.0f);
    std::uniform_real_distribution<float> narrow (-4.0f, 4.0f);
    std::uniform_real_distribution<float> magnitude (-45.0f, 45.0f);

    for (int i = 0; i < 20000; ++i)
    {
        inputs.push_back (float4detail::floatOf (bits (rng)));
        inputs.push_back (wide (rng));
        inputs.push_back (narrow (rng));
        inputs.push_back (std::pow (10.0f, magnitude (rng)));
    }

    return inputs;
}

// Runs fn on the same four values as Float4 and as PortableFloat4 and requires identical lanes.
// Callers pass generic lambdas so that one fn serves both types.
template <typename Fn>
void expectNativeMatchesPortable (const char* name, Fn&& fn)
{
    const auto inputs = mathsInputs();
    int failures = 0;

    // A different shift per pass puts every value into every lane.
    for (size_t shift = 0; shift < 4; ++shift)
    {
        // failures is not reset between shifts, so reporting stops after 10 mismatches in total.
        // This keeps one systematic difference from flooding the log.
        for (size_t i = 0; i + 4 <= inputs.size() && failures < 10; i += 4)
        {
            // With shift 1, the lanes take inputs i+1, i+2, i+3 and i. Over the four passes, each
            // value visits every lane.
            const float lanes[4] { inputs[i + (shift + 0) % 4], inputs[i + (shift + 1) % 4], inputs[i + (shift + 2) % 4],
                                   inputs[i + (shift + 3) % 4] };
            const auto native = fn (float4test::fromArray<Float4> (lanes));
            const auto portable = fn (float4test::fromArray<PortableFloat4> (lanes));
            const auto same = sameLanes (native, portable);

            if (! same)
            {
                ++failures;
                ADD_FAILURE() << name << " (" << lanes[0] << ", " << lanes[1] << ", " << lanes[2] << ", " << lanes[3]
                              << "): " << same.message();
            }
        }
    }
}

TEST (VectorMaths, NativeBodyGivesThePortableBits)
{
    if (! float4IsNative)
        GTEST_SKIP() << "no native vector body in this build";

    expectNativeMatchesPortable ("exp4", [] (auto v) { return exp4 (v); });
    expectNativeMatchesPortable ("log4", [] (auto v) { return log4 (v); });
    expectNativeMatchesPortable ("sine", [] (auto v) { return sincos4 (v).sine; });
    expectNativeMatchesPortable ("cosine", [] (auto v) { return sincos4 (v).cosine; });
    expectNativeMatchesPortable ("tan4", [] (auto v) { return tan4 (v); });
    // pow4 is tested both ways: as 10^v, where the exponent varies, and as v^0.37, where the base
    // varies over all the inputs, including zero and negatives.
    expectNativeMatchesPortable ("pow4", [] (auto v) { return pow4 (decltype (v) (10.0f), v); });
    expectNativeMatchesPortable ("pow4 base", [] (auto v) { return pow4 (v, decltype (v) (0.37f)); });
    expectNativeMatchesPortable ("toDecibels4", [] (auto v) { return toDecibels4 (v); });
    expectNativeMatchesPortable ("fromDecibels4", [] (auto v) { return fromDecibels4 (v); });
}

TEST (VectorMaths, NativeLaneOperationsGiveThePortableBits)
{
    if (! float4IsNative)
        GTEST_SKIP() << "no native vector body in this build";

    // clang-format off
    const auto pairs = [] (auto fn) { return [fn] (auto v) { return fn (v, decltype (v) (v.lane (3), v.lane (0), v.lane (1), v.lane (2))); }; };
    // clang-format on

    expectNativeMatchesPortable ("min4", pairs ([] (auto a, auto b) { return min4 (a, b); }));
    // As with min4, pairs calls the two-argument fn with v and with v rotated by one lane (lanes
    // 3, 0, 1, 2). Each lane therefore meets a neighbouring input, including NaN against ordinary
    // numbers.
    expectNativeMatchesPortable ("max4", pairs ([] (auto a, auto b) { return max4 (a, b); }));
    expectNativeMatchesPortable ("lessThan4", pairs ([] (auto a, auto b) { return lessThan4 (a, b); }));
    expectNativeMatchesPortable ("lessEqual4", pairs ([] (auto a, auto b) { return lessEqual4 (a, b); }));
    expectNativeMatchesPortable ("greaterEqual4", pairs ([] (auto a, auto b) { return greaterEqual4 (a, b); }));
    // Uses the lessThan4 mask to choose the sum or the product lane by lane.
    expectNativeMatchesPortable ("select4", pairs ([] (auto a, auto b) { return select4 (lessThan4 (a, b), a + b, a * b); }));
    expectNativeMatchesPortable ("division", pairs ([] (auto a, auto b) { return a / b; }));
    expectNativeMatchesPortable ("sqrt4", [] (auto v) { return sqrt4 (v); });
    expectNativeMatchesPortable ("abs4", [] (auto v) { return abs4 (v); });
    expectNativeMatchesPortable ("negation", [] (auto v) { return -v; });
    // The inputs include ±2147483648 and ±1e10, outside the int range, so both bodies must agree
    // on out-of-range truncation too.
    expectNativeMatchesPortable ("truncateToInt4", [] (auto v) { return truncateToInt4 (v); });
    expectNativeMatchesPortable ("intToFloat4", [] (auto v) { return intToFloat4 (v); });
    expectNativeMatchesPortable ("firstLanes4", [] (auto v) { return firstLanes4 (v, -v, v * v, abs4 (v) + v); });
    expectNativeMatchesPortable ("equalInt4", pairs ([] (auto a, auto b) { return equalInt4 (a, b); }));
    // Integer lane operations run on the raw float bits: a shift left by 23 and a logical shift
    // right by 9 of the same pattern, then added as integers.
    expectNativeMatchesPortable ("shifts", [] (auto v) { return addInt4 (shiftLeft4<23> (v), shiftRightLogical4<9> (v)); });
}
} // namespace
