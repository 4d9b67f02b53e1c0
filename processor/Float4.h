/*
 * Gives the DSP one four-lane float type, Float4, chosen at compile time: SseFloat4 when the
 * compiler reports SSE2, NeonFloat4 on AArch64 with NEON, otherwise PortableFloat4. Each body is a
 * small struct that holds its lanes, plus free functions with shared names (min4, select4,
 * transpose4 and the rest), so templates written against those names compile for any body by
 * overload. Masks and integers travel in the float lanes as raw bit patterns. Comparisons give
 * all-ones or all-zero lanes that and4, or4 and select4 consume, and the integer functions
 * reinterpret the lanes on the way in and out.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

// Four single-precision lanes. The DSP is written once against the small set of lane operations
// below (see VectorMaths.h, CrossoverBlock.h, BandGroup.h) and instantiated for the native type
// (SSE2 on x86-64, NEON on arm64, whichever the build has) that the plug-in runs, and for a plain
// C++ type that gives the same bits and serves as the reference the tests hold the native one to.
// The same templates also run on wider types with these operations: several four-lane vectors
// side by side (VectorPack.h) and eight AVX lanes (AvxFloat8.h).
//
// Every operation has one meaning on every type, chosen to be the SSE2 one so that results agree
// to the last bit, NaNs included where it matters:
//   min4 (a, b)          a < b ? a : b   (so a NaN in a gives b)
//   max4 (a, b)          a > b ? a : b
//   truncateToInt4 (a)   truncation toward zero; NaN and out-of-range lanes give INT32_MIN
//   andNot4 (a, b)       ~a & b
//   select4 (m, a, b)    a where the mask lane is all ones, b where it is all zeros
// Integer operations work on the lanes' bit patterns, which the vector carries unchanged.

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #define HUSHLON_FLOAT4_SSE2 1
 #include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
 // Reached only when the SSE2 test fails, so x86 builds never take the NEON body; with neither
 // macro set, Float4 falls back to PortableFloat4.
 #define HUSHLON_FLOAT4_NEON 1
 #include <arm_neon.h>
#endif

namespace float4detail
{
// memcpy moves the bits without any conversion, whereas reading a float through a uint32_t pointer
// would break strict aliasing; the helpers below work the same way for the other pairings.
inline uint32_t bitsOf (float f) noexcept
{
    uint32_t u;
    std::memcpy (&u, &f, sizeof (u));
    return u;
}

inline float floatOf (uint32_t u) noexcept
{
    float f;
    std::memcpy (&f, &u, sizeof (f));
    return f;
}

// intOf and bitsOfInt let a lane's bits stand for a signed 32-bit value, the form in which the SSE
// and NEON integer intrinsics take it.
inline int32_t intOf (uint32_t u) noexcept
{
    int32_t i;
    std::memcpy (&i, &u, sizeof (i));
    return i;
}

inline uint32_t bitsOfInt (int32_t i) noexcept
{
    uint32_t u;
    std::memcpy (&u, &i, sizeof (u));
    return u;
}

// The SSE2 truncating conversion: out of range and NaN give the "integer indefinite" value.
inline int32_t truncateLikeSse (float f) noexcept
{
    // Both bounds are exact floats, so the test admits -2^31 up to, but not including, 2^31; a NaN
    // fails both comparisons and falls through. Example: -1.7f gives -1, and 3.0e9f gives
    // INT32_MIN.
    if (f >= -2147483648.0f && f < 2147483648.0f)
        return static_cast<int32_t> (f);

    return INT32_MIN;
}
} // namespace float4detail

//==============================================================================
// Plain C++ lanes: the reference body.
struct alignas (16) PortableFloat4
{
    // Zero-initialised, so a default-constructed vector is all zeros, as on the SSE and NEON
    // bodies.
    float v[4] { 0.0f, 0.0f, 0.0f, 0.0f };

    PortableFloat4() noexcept = default;
    // explicit, so a lone float is broadcast only on purpose and never by an implicit conversion
    // in an operator call.
    explicit PortableFloat4 (float x) noexcept : v { x, x, x, x } {}
    PortableFloat4 (float a, float b, float c, float d) noexcept : v { a, b, c, d } {}

    // Every lane gets the same bit pattern, such as a mask or the sign bit, with no float
    // conversion.
    static PortableFloat4 fromBits (uint32_t bits) noexcept { return PortableFloat4 (float4detail::floatOf (bits)); }

    // Broadcasts the integer's bits, not its value: fromInt (1) holds the pattern 1 in each lane,
    // which as a float is the smallest denormal; intToFloat4 turns it into 1.0f.
    static PortableFloat4 fromInt (int32_t value) noexcept { return fromBits (float4detail::bitsOfInt (value)); }

    // index must lie in 0 to 3.
    float lane (int index) const noexcept { return v[index]; }
    void setLane (int index, float value) noexcept { v[index] = value; }
    uint32_t laneBits (int index) const noexcept { return float4detail::bitsOf (v[index]); }

    // map, zip and zipBits apply a scalar function lane by lane; zipBits passes in and stores back
    // raw bit patterns, which the bitwise and integer operations below need.
    template <typename Fn>
    static PortableFloat4 map (const PortableFloat4& a, Fn&& fn) noexcept
    {
        return { fn (a.v[0]), fn (a.v[1]), fn (a.v[2]), fn (a.v[3]) };
    }

    template <typename Fn>
    static PortableFloat4 zip (const PortableFloat4& a, const PortableFloat4& b, Fn&& fn) noexcept
    {
        return { fn (a.v[0], b.v[0]), fn (a.v[1], b.v[1]), fn (a.v[2], b.v[2]), fn (a.v[3], b.v[3]) };
    }

    template <typename Fn>
    static PortableFloat4 zipBits (const PortableFloat4& a, const PortableFloat4& b, Fn&& fn) noexcept
    {
        PortableFloat4 r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = float4detail::floatOf (fn (a.laneBits (i), b.laneBits (i)));
        return r;
    }

    // clang-format off
    friend PortableFloat4 operator+ (PortableFloat4 a, PortableFloat4 b) noexcept { return zip (a, b, [] (float x, float y) { return x + y; }); }
    friend PortableFloat4 operator- (PortableFloat4 a, PortableFloat4 b) noexcept { return zip (a, b, [] (float x, float y) { return x - y; }); }
    friend PortableFloat4 operator* (PortableFloat4 a, PortableFloat4 b) noexcept { return zip (a, b, [] (float x, float y) { return x * y; }); }
    friend PortableFloat4 operator/ (PortableFloat4 a, PortableFloat4 b) noexcept { return zip (a, b, [] (float x, float y) { return x / y; }); }
    // clang-format on

    friend PortableFloat4 operator- (PortableFloat4 a) noexcept
    {
        // Flips only the sign bit rather than computing 0 - a, so -(+0) gives -0 where 0 - 0 would
        // give +0; this matches the SSE xor.
        return zipBits (a, a, [] (uint32_t x, uint32_t) { return x ^ 0x80000000u; });
    }
};

// clang-format off
inline PortableFloat4 min4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zip (a, b, [] (float x, float y) { return x < y ? x : y; }); }
// With a NaN in either lane the compare is false and y is returned: max4 (NaN, 1) is 1 but max4
// (1, NaN) is NaN, and min4 above behaves the same way.
inline PortableFloat4 max4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zip (a, b, [] (float x, float y) { return x > y ? x : y; }); }
inline PortableFloat4 sqrt4 (PortableFloat4 a) noexcept { return PortableFloat4::map (a, [] (float x) { return __builtin_sqrtf (x); }); }
// Clears only the sign bit, so abs4 (-0) is +0 and a NaN keeps its payload.
inline PortableFloat4 abs4 (PortableFloat4 a) noexcept { return PortableFloat4::zipBits (a, a, [] (uint32_t x, uint32_t) { return x & 0x7FFFFFFFu; }); }

// A true lane holds all-ones bits and a false lane holds zero; only the pattern matters, because
// select4 and the bitwise functions read it. A NaN operand makes the lane false.
inline PortableFloat4 lessThan4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zip (a, b, [] (float x, float y) { return float4detail::floatOf (x < y ? 0xFFFFFFFFu : 0u); }); }
inline PortableFloat4 lessEqual4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zip (a, b, [] (float x, float y) { return float4detail::floatOf (x <= y ? 0xFFFFFFFFu : 0u); }); }
// Swapping the operands keeps NaN lanes false, since an ordered comparison fails on NaN in either
// position.
inline PortableFloat4 greaterThan4 (PortableFloat4 a, PortableFloat4 b) noexcept { return lessThan4 (b, a); }
inline PortableFloat4 greaterEqual4 (PortableFloat4 a, PortableFloat4 b) noexcept { return lessEqual4 (b, a); }

inline PortableFloat4 and4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x & y; }); }
inline PortableFloat4 or4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x | y; }); }
inline PortableFloat4 xor4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x ^ y; }); }
inline PortableFloat4 andNot4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return ~x & y; }); }
// Works bit by bit: a mask lane of all ones gives a and all zeros gives b, while any other pattern
// mixes bits from both.
inline PortableFloat4 select4 (PortableFloat4 mask, PortableFloat4 a, PortableFloat4 b) noexcept { return or4 (and4 (mask, a), andNot4 (mask, b)); }

inline PortableFloat4 truncateToInt4 (PortableFloat4 a) noexcept
{
    // The integer result is kept as its bit pattern in the float lane, ready for the integer
    // operations or intToFloat4.
    return PortableFloat4::map (a, [] (float x) { return float4detail::floatOf (float4detail::bitsOfInt (float4detail::truncateLikeSse (x))); });
}

inline PortableFloat4 intToFloat4 (PortableFloat4 a) noexcept
{
    // Reads each lane's bits as a signed 32-bit integer and converts that value, so the pattern of
    // -3 becomes -3.0f.
    return PortableFloat4::map (a, [] (float x) { return static_cast<float> (float4detail::intOf (float4detail::bitsOf (x))); });
}

// Unsigned arithmetic wraps modulo 2^32, as the vector integer adds do, and avoids signed overflow
// in C++.
inline PortableFloat4 addInt4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x + y; }); }
inline PortableFloat4 subInt4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x - y; }); }
// Compares bit patterns, so +0 and -0 differ here and two identical NaN patterns count as equal,
// unlike the float comparisons.
inline PortableFloat4 equalInt4 (PortableFloat4 a, PortableFloat4 b) noexcept { return PortableFloat4::zipBits (a, b, [] (uint32_t x, uint32_t y) { return x == y ? 0xFFFFFFFFu : 0u; }); }

// Zeros enter from the right, and bits shifted past bit 31 are lost.
template <int shift>
inline PortableFloat4 shiftLeft4 (PortableFloat4 a) noexcept { return PortableFloat4::zipBits (a, a, [] (uint32_t x, uint32_t) { return x << shift; }); }

// Logical shift: zeros enter from the left, so a lane with the sign bit set does not stay
// negative.
template <int shift>
inline PortableFloat4 shiftRightLogical4 (PortableFloat4 a) noexcept { return PortableFloat4::zipBits (a, a, [] (uint32_t x, uint32_t) { return x >> shift; }); }
// clang-format on

// (lane 0 of a, lane 0 of b, lane 0 of c, lane 0 of d).
inline PortableFloat4 firstLanes4 (PortableFloat4 a, PortableFloat4 b, PortableFloat4 c, PortableFloat4 d) noexcept
{
    return { a.v[0], b.v[0], c.v[0], d.v[0] };
}

// Rows to columns: afterwards a holds lane 0 of the four inputs, b lane 1, c lane 2, d lane 3.
inline void transpose4 (PortableFloat4& a, PortableFloat4& b, PortableFloat4& c, PortableFloat4& d) noexcept
{
    // Copies the inputs first, because a to d are overwritten while the rows are still being read.
    const PortableFloat4 rows[4] { a, b, c, d };
    a = { rows[0].v[0], rows[1].v[0], rows[2].v[0], rows[3].v[0] };
    b = { rows[0].v[1], rows[1].v[1], rows[2].v[1], rows[3].v[1] };
    c = { rows[0].v[2], rows[1].v[2], rows[2].v[2], rows[3].v[2] };
    d = { rows[0].v[3], rows[1].v[3], rows[2].v[3], rows[3].v[3] };
}

//==============================================================================
#if HUSHLON_FLOAT4_SSE2

struct alignas (16) SseFloat4
{
    // Zero by default, like the portable body.
    __m128 v = _mm_setzero_ps();

    SseFloat4() noexcept = default;
    // Implicit, so functions can return intrinsic results directly.
    SseFloat4 (__m128 x) noexcept : v (x) {}
    explicit SseFloat4 (float x) noexcept : v (_mm_set1_ps (x)) {}
    SseFloat4 (float a, float b, float c, float d) noexcept : v (_mm_setr_ps (a, b, c, d)) {}

    // clang-format off
    static SseFloat4 fromBits (uint32_t bits) noexcept { return _mm_castsi128_ps (_mm_set1_epi32 (float4detail::intOf (bits))); }
    // _mm_set1_epi32 takes an int, so fromBits passes the pattern through intOf; both functions
    // only reinterpret and never convert.
    static SseFloat4 fromInt (int32_t value) noexcept { return _mm_castsi128_ps (_mm_set1_epi32 (value)); }
    // clang-format on

    float lane (int index) const noexcept
    {
        // lane and setLane go through an aligned array, and index must lie in 0 to 3; setLane
        // stores the vector, edits one element and reloads all four.
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v);
        return lanes[index];
    }

    void setLane (int index, float value) noexcept
    {
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v);
        lanes[index] = value;
        v = _mm_load_ps (lanes);
    }

    uint32_t laneBits (int index) const noexcept { return float4detail::bitsOf (lane (index)); }

    // clang-format off
    friend SseFloat4 operator+ (SseFloat4 a, SseFloat4 b) noexcept { return _mm_add_ps (a.v, b.v); }
    friend SseFloat4 operator- (SseFloat4 a, SseFloat4 b) noexcept { return _mm_sub_ps (a.v, b.v); }
    friend SseFloat4 operator* (SseFloat4 a, SseFloat4 b) noexcept { return _mm_mul_ps (a.v, b.v); }
    friend SseFloat4 operator/ (SseFloat4 a, SseFloat4 b) noexcept { return _mm_div_ps (a.v, b.v); }
    // Xor with INT32_MIN, whose only set bit is the sign bit, flips the sign alone, as in the
    // portable body.
    friend SseFloat4 operator- (SseFloat4 a) noexcept { return _mm_xor_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (INT32_MIN))); }
    // clang-format on
};

// clang-format off
inline SseFloat4 min4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_min_ps (a.v, b.v); }
// minps and maxps return the second operand whenever the compare is false, which is the meaning
// the header fixes for all bodies.
inline SseFloat4 max4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_max_ps (a.v, b.v); }
inline SseFloat4 sqrt4 (SseFloat4 a) noexcept { return _mm_sqrt_ps (a.v); }
// Masks off only the sign bit, as in the portable abs4.
inline SseFloat4 abs4 (SseFloat4 a) noexcept { return _mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7FFFFFFF))); }

inline SseFloat4 lessThan4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_cmplt_ps (a.v, b.v); }
inline SseFloat4 lessEqual4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_cmple_ps (a.v, b.v); }
// Uses cmplt and cmple with swapped operands, matching the portable greaterThan4 and
// greaterEqual4.
inline SseFloat4 greaterThan4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_cmplt_ps (b.v, a.v); }
inline SseFloat4 greaterEqual4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_cmple_ps (b.v, a.v); }

inline SseFloat4 and4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_and_ps (a.v, b.v); }
inline SseFloat4 or4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_or_ps (a.v, b.v); }
inline SseFloat4 xor4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_xor_ps (a.v, b.v); }
// _mm_andnot_ps complements its first operand, which is exactly the ~a & b order that andNot4
// promises.
inline SseFloat4 andNot4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_andnot_ps (a.v, b.v); }
// Bitwise blend in the same three steps as the portable select4.
inline SseFloat4 select4 (SseFloat4 mask, SseFloat4 a, SseFloat4 b) noexcept { return _mm_or_ps (_mm_and_ps (mask.v, a.v), _mm_andnot_ps (mask.v, b.v)); }

// cvttps truncates toward zero and returns 0x80000000 for NaN and out-of-range lanes;
// truncateLikeSse reproduces exactly this.
inline SseFloat4 truncateToInt4 (SseFloat4 a) noexcept { return _mm_castsi128_ps (_mm_cvttps_epi32 (a.v)); }
inline SseFloat4 intToFloat4 (SseFloat4 a) noexcept { return _mm_cvtepi32_ps (_mm_castps_si128 (a.v)); }
// The epi32 forms operate on the bits, and the casts only relabel the register.
inline SseFloat4 addInt4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_castsi128_ps (_mm_add_epi32 (_mm_castps_si128 (a.v), _mm_castps_si128 (b.v))); }
inline SseFloat4 subInt4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_castsi128_ps (_mm_sub_epi32 (_mm_castps_si128 (a.v), _mm_castps_si128 (b.v))); }
inline SseFloat4 equalInt4 (SseFloat4 a, SseFloat4 b) noexcept { return _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_castps_si128 (a.v), _mm_castps_si128 (b.v))); }

template <int shift>
inline SseFloat4 shiftLeft4 (SseFloat4 a) noexcept { return _mm_castsi128_ps (_mm_slli_epi32 (_mm_castps_si128 (a.v), shift)); }

template <int shift>
inline SseFloat4 shiftRightLogical4 (SseFloat4 a) noexcept { return _mm_castsi128_ps (_mm_srli_epi32 (_mm_castps_si128 (a.v), shift)); }
// clang-format on

inline SseFloat4 firstLanes4 (SseFloat4 a, SseFloat4 b, SseFloat4 c, SseFloat4 d) noexcept
{
    // unpacklo gives (a0, b0, a1, b1) and (c0, d0, c1, d1), and movelh joins their low halves into
    // (a0, b0, c0, d0).
    return _mm_movelh_ps (_mm_unpacklo_ps (a.v, b.v), _mm_unpacklo_ps (c.v, d.v));
}

inline void transpose4 (SseFloat4& a, SseFloat4& b, SseFloat4& c, SseFloat4& d) noexcept
{
    // The macro transposes the four registers in place.
    _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v);
}

using Float4 = SseFloat4;

//==============================================================================
#elif HUSHLON_FLOAT4_NEON

struct alignas (16) NeonFloat4
{
    // Zero by default, like the other bodies.
    float32x4_t v = vdupq_n_f32 (0.0f);

    NeonFloat4() noexcept = default;
    NeonFloat4 (float32x4_t x) noexcept : v (x) {}
    explicit NeonFloat4 (float x) noexcept : v (vdupq_n_f32 (x)) {}
    NeonFloat4 (float a, float b, float c, float d) noexcept
    {
        // Loads the lanes from an aligned array in argument order, with a in lane 0.
        alignas (16) const float lanes[4] { a, b, c, d };
        v = vld1q_f32 (lanes);
    }

    // clang-format off
    static NeonFloat4 fromBits (uint32_t bits) noexcept { return vreinterpretq_f32_u32 (vdupq_n_u32 (bits)); }
    static NeonFloat4 fromInt (int32_t value) noexcept { return vreinterpretq_f32_s32 (vdupq_n_s32 (value)); }
    // clang-format on

    float lane (int index) const noexcept
    {
        // index must lie in 0 to 3; setLane below stores the vector, edits one element and reloads
        // it.
        alignas (16) float lanes[4];
        vst1q_f32 (lanes, v);
        return lanes[index];
    }

    void setLane (int index, float value) noexcept
    {
        alignas (16) float lanes[4];
        vst1q_f32 (lanes, v);
        lanes[index] = value;
        v = vld1q_f32 (lanes);
    }

    uint32_t laneBits (int index) const noexcept { return float4detail::bitsOf (lane (index)); }

    // clang-format off
    friend NeonFloat4 operator+ (NeonFloat4 a, NeonFloat4 b) noexcept { return vaddq_f32 (a.v, b.v); }
    friend NeonFloat4 operator- (NeonFloat4 a, NeonFloat4 b) noexcept { return vsubq_f32 (a.v, b.v); }
    friend NeonFloat4 operator* (NeonFloat4 a, NeonFloat4 b) noexcept { return vmulq_f32 (a.v, b.v); }
    friend NeonFloat4 operator/ (NeonFloat4 a, NeonFloat4 b) noexcept { return vdivq_f32 (a.v, b.v); }
    // vnegq_f32 flips the sign bit, so -(+0) gives -0 as on the other bodies.
    friend NeonFloat4 operator- (NeonFloat4 a) noexcept { return vnegq_f32 (a.v); }
    // clang-format on
};

// clang-format off
inline NeonFloat4 and4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vandq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }
inline NeonFloat4 or4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vorrq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }
inline NeonFloat4 xor4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (veorq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }
// vbicq clears in its first operand the bits that are set in its second, so b & ~a needs the
// operands swapped.
inline NeonFloat4 andNot4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vbicq_u32 (vreinterpretq_u32_f32 (b.v), vreinterpretq_u32_f32 (a.v))); }
// vbslq takes each bit from a where the mask bit is 1 and from b where it is 0, the same blend as
// the other select4 bodies.
inline NeonFloat4 select4 (NeonFloat4 mask, NeonFloat4 a, NeonFloat4 b) noexcept { return vbslq_f32 (vreinterpretq_u32_f32 (mask.v), a.v, b.v); }

// The compares give u32 all-ones or zero lanes, reinterpreted as float so they travel like the
// other masks.
inline NeonFloat4 lessThan4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vcltq_f32 (a.v, b.v)); }
inline NeonFloat4 lessEqual4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vcleq_f32 (a.v, b.v)); }
inline NeonFloat4 greaterThan4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vcltq_f32 (b.v, a.v)); }
inline NeonFloat4 greaterEqual4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vcleq_f32 (b.v, a.v)); }

// NEON's own min and max propagate NaNs; the x86 meaning is built from a compare and a select.
inline NeonFloat4 min4 (NeonFloat4 a, NeonFloat4 b) noexcept { return select4 (lessThan4 (a, b), a, b); }
// Traced: min4 (NaN, 1) compares false and gives 1, and min4 (1, NaN) compares false and gives
// NaN, as minps does.
inline NeonFloat4 max4 (NeonFloat4 a, NeonFloat4 b) noexcept { return select4 (greaterThan4 (a, b), a, b); }
// vdivq_f32 and vsqrtq_f32 are AArch64 instructions, which the selection at the top requires for
// this body.
inline NeonFloat4 sqrt4 (NeonFloat4 a) noexcept { return vsqrtq_f32 (a.v); }
inline NeonFloat4 abs4 (NeonFloat4 a) noexcept { return vabsq_f32 (a.v); }

// NEON saturates and maps NaN to 0; lanes outside the int32 range take the x86 value instead.
inline NeonFloat4 truncateToInt4 (NeonFloat4 a) noexcept
{
    // vcaltq compares absolute values, |a| < 2^31. NaN compares false, and so does -2^31 itself,
    // whose correct result 0x80000000 is what the fallback supplies anyway. Example: 3.0e9f gets
    // 0x80000000 instead of the saturated 0x7FFFFFFF.
    const auto inRange = vcaltq_f32 (a.v, vdupq_n_f32 (2147483648.0f));
    const auto converted = vreinterpretq_u32_s32 (vcvtq_s32_f32 (a.v));
    return vreinterpretq_f32_u32 (vbslq_u32 (inRange, converted, vdupq_n_u32 (0x80000000u)));
}

// Like the SSE conversion, reads each lane's bits as int32 before converting.
inline NeonFloat4 intToFloat4 (NeonFloat4 a) noexcept { return vcvtq_f32_s32 (vreinterpretq_s32_f32 (a.v)); }
inline NeonFloat4 addInt4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vaddq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }
inline NeonFloat4 subInt4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vsubq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }
inline NeonFloat4 equalInt4 (NeonFloat4 a, NeonFloat4 b) noexcept { return vreinterpretq_f32_u32 (vceqq_u32 (vreinterpretq_u32_f32 (a.v), vreinterpretq_u32_f32 (b.v))); }

// vshlq_n_u32 and vshrq_n_u32 need the count as a constant, hence the template parameter.
template <int shift>
inline NeonFloat4 shiftLeft4 (NeonFloat4 a) noexcept { return vreinterpretq_f32_u32 (vshlq_n_u32 (vreinterpretq_u32_f32 (a.v), shift)); }

template <int shift>
inline NeonFloat4 shiftRightLogical4 (NeonFloat4 a) noexcept { return vreinterpretq_f32_u32 (vshrq_n_u32 (vreinterpretq_u32_f32 (a.v), shift)); }
// clang-format on

inline NeonFloat4 firstLanes4 (NeonFloat4 a, NeonFloat4 b, NeonFloat4 c, NeonFloat4 d) noexcept
{
    // vzip1q gives (a0, b0, a1, b1) and (c0, d0, c1, d1), and their low halves combine into (a0,
    // b0, c0, d0).
    return vcombine_f32 (vget_low_f32 (vzip1q_f32 (a.v, b.v)), vget_low_f32 (vzip1q_f32 (c.v, d.v)));
}

inline void transpose4 (NeonFloat4& a, NeonFloat4& b, NeonFloat4& c, NeonFloat4& d) noexcept
{
    const auto ab = vtrnq_f32 (a.v, b.v); // (a0 b0 a2 b2), (a1 b1 a3 b3)
    const auto cd = vtrnq_f32 (c.v, d.v); // (c0 d0 c2 d2), (c1 d1 c3 d3)
    // The low halves of the first results give column 0 and their high halves column 2; the second
    // results give columns 1 and 3.
    a = vcombine_f32 (vget_low_f32 (ab.val[0]), vget_low_f32 (cd.val[0]));
    b = vcombine_f32 (vget_low_f32 (ab.val[1]), vget_low_f32 (cd.val[1]));
    c = vcombine_f32 (vget_high_f32 (ab.val[0]), vget_high_f32 (cd.val[0]));
    d = vcombine_f32 (vget_high_f32 (ab.val[1]), vget_high_f32 (cd.val[1]));
}

using Float4 = NeonFloat4;

//==============================================================================
#else

using Float4 = PortableFloat4;

#endif

// True when the build has a vector body distinct from the portable one.
constexpr bool float4IsNative = ! std::is_same<Float4, PortableFloat4>::value;
