#pragma once

#include <cmath>

#include "processor/Float4.h"

// Lane-wise transcendental functions on four floats, branch-free and without calls into the
// platform's maths library. They are the classic single-precision Cephes approximations; every
// constant and every operation order below decides the processor's output to the last bit, so
// they are written once, as templates over the vector type, and the native and the portable
// vector run exactly the same sequence.

// floor (x) for numbers below 2^31 in size, not NaN and not -0 (which truncation turns into +0):
// truncate, then step down where truncation went up (negative x). Vector types with a floor
// instruction give the same results with it. (exp4's argument is a sum with 0.5, never -0.)
template <typename V>
inline V floorOfSmall4 (V x) noexcept
{
    const auto n = intToFloat4 (truncateToInt4 (x));
    return n - and4 (greaterThan4 (n, x), V (1.0f));
}

template <typename V>
inline V exp4 (V x) noexcept
{
    x = min4 (x, V (88.3762626647949f));
    x = max4 (x, V (-88.3762626647949f));

    const auto fx = x * V (1.44269504f) + V (0.5f);
    const auto n = floorOfSmall4 (fx);

    // ln 2 in two parts, the first exact, so that the reduction loses nothing.
    x = (x - n * V (0.693359375f)) + n * V (2.12194440e-4f);

    const auto z = x * x;

    auto y = V (1.9875691500e-4f);
    y = y * x + V (1.3981999507e-3f);
    y = y * x + V (8.3334519073e-3f);
    y = y * x + V (4.1665795894e-2f);
    y = y * x + V (1.6666665459e-1f);
    y = y * x + V (0.5f);
    y = (y * z + x) + V (1.0f);

    // 2^n built directly in the exponent field: the bits (n << 23) + 0x3F800000, the pattern of
    // 1.0 with n added to its exponent; n = -127 gives the pattern 0 and so +0. They are formed
    // as the integer (n + 127) x 2^23, which is the same number: n is a whole number from -128
    // to 128, so the sum, the product and the conversion are exact. (Floating-point steps keep
    // eight-lane code in whole registers where the integer ones would split.)
    const auto scale = truncateToInt4 ((n + V (127.0f)) * V (8388608.0f));
    return y * scale;
}

// log4 for x at or above the smallest normal float (or +infinity), where its first steps change
// nothing: the same results without them.
template <typename V>
inline V logOfNormal4 (V x) noexcept
{
    // The exponent field E minus 127, plus 1: x is positive here, so its bits masked to the
    // exponent are the integer E x 2^23, and every step after that is exact.
    auto e = intToFloat4 (and4 (x, V::fromBits (0x7F800000u))) * V (1.0f / 8388608.0f) - V (126.0f);
    auto m = or4 (and4 (x, V::fromBits (0x807FFFFFu)), V (0.5f));

    const auto belowRootHalf = lessThan4 (m, V (0.707106781f));
    const auto extra = and4 (m, belowRootHalf);
    e = e - and4 (V (1.0f), belowRootHalf);
    m = (m - V (1.0f)) + extra;

    const auto z = m * m;

    auto y = V (7.0376836292e-2f);
    y = y * m + V (-1.1514610310e-1f);
    y = y * m + V (1.1676998740e-1f);
    y = y * m + V (-1.2420140846e-1f);
    y = y * m + V (1.4249322787e-1f);
    y = y * m + V (-1.6668057665e-1f);
    y = y * m + V (2.0000714765e-1f);
    y = y * m + V (-2.4999993993e-1f);
    y = y * m + V (3.3333331174e-1f);
    y = (y * m) * z;

    y = y + e * V (-2.12194440e-4f);
    y = y + z * V (-0.5f);

    return (m + y) + e * V (0.693359375f);
}

template <typename V>
inline V log4 (V x) noexcept
{
    const auto invalid = lessEqual4 (x, V (0.0f));
    const auto result = logOfNormal4 (max4 (x, V::fromBits (0x00800000u))); // smallest normal float
    return or4 (result, invalid);                                           // all ones: a NaN for x <= 0
}

template <typename V>
struct SinCos4
{
    V sine;
    V cosine;
};

template <typename V>
inline SinCos4<V> sincos4 (V x) noexcept
{
    const auto signMask = V::fromBits (0x80000000u);
    auto sineSign = and4 (x, signMask);
    const auto a = andNot4 (signMask, x);

    // Octant, rounded up to the next even one.
    auto j = truncateToInt4 (a * V (1.27323954f));
    j = and4 (addInt4 (j, V::fromInt (1)), V::fromInt (~1));
    const auto y = intToFloat4 (j);

    const auto sineFlip = shiftLeft4<29> (and4 (j, V::fromInt (4)));
    const auto useFirstPolynomials = equalInt4 (and4 (j, V::fromInt (2)), V::fromInt (0));
    const auto cosineSign = shiftLeft4<29> (andNot4 (subInt4 (j, V::fromInt (2)), V::fromInt (4)));

    // pi/4 in three parts (extended-precision modular arithmetic).
    const auto r = ((a - y * V (0.78515625f)) - y * V (2.4187564849853515625e-4f)) - y * V (3.77489497744594108e-8f);
    const auto z = r * r;

    auto pc = V (2.443315711809948e-5f) * z - V (1.388731625493765e-3f);
    pc = pc * z + V (4.166664568298827e-2f);
    pc = (pc * z) * z;
    pc = pc - V (0.5f) * z;
    pc = pc + V (1.0f);

    auto ps = V (-1.9515295891e-4f) * z + V (8.3321608736e-3f);
    ps = ps * z - V (1.6666654611e-1f);
    ps = ((ps * z) * r) + r;

    const auto sine = select4 (useFirstPolynomials, ps, pc);
    const auto cosine = select4 (useFirstPolynomials, pc, ps);

    sineSign = xor4 (sineSign, sineFlip);
    return { xor4 (sine, sineSign), xor4 (cosine, cosineSign) };
}

template <typename V>
inline V tan4 (V x) noexcept
{
    const auto sc = sincos4 (x);
    return sc.sine / sc.cosine;
}

template <typename V>
inline V pow4 (V a, V b) noexcept
{
    return exp4 (b * log4 (a));
}

//==============================================================================
// log4 (10), computed once at load. It is read by every decibel conversion and never written.
inline const Float4 ln10Vector = log4 (Float4 (10.0f));

inline const Float4& ln10Of (const Float4&) noexcept
{
    return ln10Vector;
}

#if HUSHLON_FLOAT4_SSE2 || HUSHLON_FLOAT4_NEON
inline const PortableFloat4 portableLn10Vector = log4 (PortableFloat4 (10.0f));

inline const PortableFloat4& ln10Of (const PortableFloat4&) noexcept
{
    return portableLn10Vector;
}
#endif

// 20 log10 (x): logarithm, division by ln 10, then the factor 20. NaN for x <= 0.
template <typename V>
inline V toDecibels4 (V x) noexcept
{
    return (log4 (x) / ln10Of (x)) * V (20.0f);
}

// toDecibels4 for x at or above the smallest normal float (see logOfNormal4).
template <typename V>
inline V decibelsOfNormal4 (V x) noexcept
{
    return (logOfNormal4 (x) / ln10Of (x)) * V (20.0f);
}

// 10^(d / 20), as pow4 (10, d / 20) with the logarithm of 10 taken from the static vector.
template <typename V>
inline V fromDecibels4 (V d) noexcept
{
    return exp4 ((d / V (20.0f)) * ln10Of (d));
}

// The scalar conversion of the output gain; 0.115129255 is ln(10) / 20 in single precision.
inline float decibelsToGain (float decibels) noexcept
{
    return std::exp (decibels * 0.115129255f);
}
