#pragma once

#include <cstdint>
#include <initializer_list>

#include "processor/Float4.h"

// Plain scalar code for the four-lane exponential, logarithm, sine and cosine, written from the
// formulas of the single-precision Cephes approximations, and the bit helpers the processor
// tests share.
//
// It works in single precision with one rounding per operation, in the order written (the build
// keeps floating-point contraction off). It shares no code with the vector templates, so a slip
// in a constant or in the order of two operations there shows against it. Two choices are
// deliberate and the tests rely on them:
// - The clamps compare the way the vector min and max do: a NaN compares false and so takes the
//   bound.
// - The exponent steps (2^n from n, the exponent field of x) are integer steps on the bit
//   patterns: shift, add, subtract. exp4 and log4 take them with floating-point operations, and
//   this is what holds those to the integer ones.
namespace processor_test
{
using float4detail::bitsOf;
using float4detail::floatOf;

inline float scalarExp (float x)
{
    x = x < 88.3762626647949f ? x : 88.3762626647949f;
    x = x > -88.3762626647949f ? x : -88.3762626647949f;

    // The clamp keeps fx well inside the int32 range, NaN included.
    const float fx = x * 1.44269504f + 0.5f;

    float n = static_cast<float> (static_cast<int32_t> (fx));
    if (n > fx)
        n = n - 1.0f;

    x = (x - n * 0.693359375f) + n * 2.12194440e-4f;
    const float z = x * x;

    float y = 1.9875691500e-4f;
    for (const float c : { 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f, 1.6666665459e-1f, 0.5f })
        y = y * x + c;
    y = (y * z + x) + 1.0f;

    const auto scale = (static_cast<uint32_t> (static_cast<int32_t> (n)) << 23) + 0x3F800000u;
    return y * floatOf (scale);
}

inline float scalarLog (float x)
{
    const bool invalid = x <= 0.0f;

    x = x > floatOf (0x00800000u) ? x : floatOf (0x00800000u); // the smallest normal float

    const auto bits = bitsOf (x);
    float e = static_cast<float> (static_cast<int32_t> (bits >> 23) - 127) + 1.0f;
    float m = floatOf ((bits & 0x807FFFFFu) | bitsOf (0.5f));

    if (m < 0.707106781f)
    {
        e = e - 1.0f;
        m = (m - 1.0f) + m;
    }
    else
    {
        m = m - 1.0f;
    }

    const float z = m * m;

    float y = 7.0376836292e-2f;
    for (const float c : { -1.1514610310e-1f, 1.1676998740e-1f, -1.2420140846e-1f, 1.4249322787e-1f, -1.6668057665e-1f,
                           2.0000714765e-1f, -2.4999993993e-1f, 3.3333331174e-1f })
        y = y * m + c;
    y = (y * m) * z;

    y = y + e * -2.12194440e-4f;
    y = y + z * -0.5f;

    const float result = (m + y) + e * 0.693359375f;
    return invalid ? floatOf (0xFFFFFFFFu) : result; // all ones: a NaN for x <= 0
}

struct SineCosine
{
    float sine, cosine;
};

inline SineCosine scalarSinCos (float x)
{
    const auto sign = bitsOf (x) & 0x80000000u;
    const float a = floatOf (bitsOf (x) & 0x7FFFFFFFu);

    auto j = static_cast<int32_t> (a * 1.27323954f);
    j = (j + 1) & ~1;
    const float y = static_cast<float> (j);

    const float r = ((a - y * 0.78515625f) - y * 2.4187564849853515625e-4f) - y * 3.77489497744594108e-8f;
    const float z = r * r;

    float pc = 2.443315711809948e-5f * z - 1.388731625493765e-3f;
    pc = pc * z + 4.166664568298827e-2f;
    pc = (pc * z) * z;
    pc = pc - 0.5f * z;
    pc = pc + 1.0f;

    float ps = -1.9515295891e-4f * z + 8.3321608736e-3f;
    ps = ps * z - 1.6666654611e-1f;
    ps = (ps * z) * r + r;

    const bool swapped = (j & 2) != 0;
    auto sine = bitsOf (swapped ? pc : ps);
    auto cosine = bitsOf (swapped ? ps : pc);

    if ((j & 4) != 0)
        sine ^= 0x80000000u;
    sine ^= sign;

    if (((j - 2) & 4) == 0)
        cosine ^= 0x80000000u;

    return { floatOf (sine), floatOf (cosine) };
}

inline float scalarTan (float x)
{
    const auto sc = scalarSinCos (x);
    return sc.sine / sc.cosine;
}
} // namespace processor_test
