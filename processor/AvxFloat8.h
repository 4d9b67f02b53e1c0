#pragma once

#include "processor/VectorMaths.h"

// Eight single-precision lanes in one AVX register, for the code paths chosen at run time on
// CPUs that have AVX. The build itself assumes no more than SSE2, so every function here is
// compiled for AVX by its own target attribute and may only run where cpuHasAvx() (AvxPath.h)
// says yes.
//
// The lane operations have exactly the meaning of the SseFloat4 ones (see Float4.h), lane for
// lane: the 256-bit arithmetic, comparisons, conversions and min/max round and treat NaNs as the
// 128-bit instructions do, so eight lanes here give the bits of two Float4 side by side. AVX
// without AVX2 has no 256-bit integer instructions: the integer operations work on two halves.
// No FMA: "avx" does not include it, and contraction would change the bits.
//
// This header is only for the translation units that hold the AVX paths: a static of this type
// would be built before any check of the CPU.

#if HUSHLON_FLOAT4_SSE2 && (defined(__GNUC__) || defined(__clang__))
 #define HUSHLON_AVX_PATH 1
 #include <immintrin.h>

 #define HUSHLON_AVX_INLINE inline __attribute__ ((target ("avx")))

// The AVX paths' entry points are flattened: every helper, template and lambda they call
// (whatever its own target) is inlined into the AVX body, so the vector code stays in registers.
 #define HUSHLON_AVX_ENTRY __attribute__ ((target ("avx"), flatten))

struct AvxFloat8
{
    __m256 v;

    HUSHLON_AVX_INLINE AvxFloat8() noexcept : v (_mm256_setzero_ps()) {}
    HUSHLON_AVX_INLINE AvxFloat8 (__m256 x) noexcept : v (x) {}
    HUSHLON_AVX_INLINE explicit AvxFloat8 (float x) noexcept : v (_mm256_set1_ps (x)) {}

    // Lanes 0 to 3 from low, 4 to 7 from high.
    HUSHLON_AVX_INLINE AvxFloat8 (SseFloat4 low, SseFloat4 high) noexcept
        : v (_mm256_insertf128_ps (_mm256_castps128_ps256 (low.v), high.v, 1))
    {
    }

    // clang-format off
    HUSHLON_AVX_INLINE static AvxFloat8 fromBits (uint32_t bits) noexcept { return _mm256_castsi256_ps (_mm256_set1_epi32 (float4detail::intOf (bits))); }
    HUSHLON_AVX_INLINE static AvxFloat8 fromInt (int32_t value) noexcept { return _mm256_castsi256_ps (_mm256_set1_epi32 (value)); }

    HUSHLON_AVX_INLINE static AvxFloat8 load (const float* lanes) noexcept { return _mm256_loadu_ps (lanes); }
    HUSHLON_AVX_INLINE void store (float* lanes) const noexcept { _mm256_storeu_ps (lanes, v); }

    HUSHLON_AVX_INLINE SseFloat4 low() const noexcept { return _mm256_castps256_ps128 (v); }
    HUSHLON_AVX_INLINE SseFloat4 high() const noexcept { return _mm256_extractf128_ps (v, 1); }

    HUSHLON_AVX_INLINE friend AvxFloat8 operator+ (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_add_ps (a.v, b.v); }
    HUSHLON_AVX_INLINE friend AvxFloat8 operator- (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_sub_ps (a.v, b.v); }
    HUSHLON_AVX_INLINE friend AvxFloat8 operator* (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_mul_ps (a.v, b.v); }
    HUSHLON_AVX_INLINE friend AvxFloat8 operator/ (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_div_ps (a.v, b.v); }
    HUSHLON_AVX_INLINE friend AvxFloat8 operator- (AvxFloat8 a) noexcept { return _mm256_xor_ps (a.v, _mm256_castsi256_ps (_mm256_set1_epi32 (INT32_MIN))); }
    // clang-format on
};

namespace avxdetail
{
// An integer operation of 128 bits applied to both halves.
template <typename Op>
HUSHLON_AVX_INLINE AvxFloat8 onHalves (AvxFloat8 a, AvxFloat8 b, Op op) noexcept
{
    const auto a0 = _mm_castps_si128 (_mm256_castps256_ps128 (a.v));
    const auto a1 = _mm_castps_si128 (_mm256_extractf128_ps (a.v, 1));
    const auto b0 = _mm_castps_si128 (_mm256_castps256_ps128 (b.v));
    const auto b1 = _mm_castps_si128 (_mm256_extractf128_ps (b.v, 1));
    const auto r0 = _mm_castsi128_ps (op (a0, b0));
    const auto r1 = _mm_castsi128_ps (op (a1, b1));
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (r0), r1, 1);
}

// clang-format off
struct AddInt { HUSHLON_AVX_INLINE __m128i operator() (__m128i a, __m128i b) const noexcept { return _mm_add_epi32 (a, b); } };
struct SubInt { HUSHLON_AVX_INLINE __m128i operator() (__m128i a, __m128i b) const noexcept { return _mm_sub_epi32 (a, b); } };
struct EqualInt { HUSHLON_AVX_INLINE __m128i operator() (__m128i a, __m128i b) const noexcept { return _mm_cmpeq_epi32 (a, b); } };

template <int shift>
struct ShiftLeft { HUSHLON_AVX_INLINE __m128i operator() (__m128i a, __m128i) const noexcept { return _mm_slli_epi32 (a, shift); } };

template <int shift>
struct ShiftRightLogical { HUSHLON_AVX_INLINE __m128i operator() (__m128i a, __m128i) const noexcept { return _mm_srli_epi32 (a, shift); } };
// clang-format on
} // namespace avxdetail

// The comparisons use the predicates of cmpltps and cmpleps (ordered, signalling; exceptions
// are masked), so NaN lanes compare false as on SSE2.
// clang-format off
HUSHLON_AVX_INLINE AvxFloat8 min4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_min_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 max4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_max_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 sqrt4 (AvxFloat8 a) noexcept { return _mm256_sqrt_ps (a.v); }
HUSHLON_AVX_INLINE AvxFloat8 abs4 (AvxFloat8 a) noexcept { return _mm256_and_ps (a.v, _mm256_castsi256_ps (_mm256_set1_epi32 (0x7FFFFFFF))); }

HUSHLON_AVX_INLINE AvxFloat8 lessThan4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_cmp_ps (a.v, b.v, _CMP_LT_OS); }
HUSHLON_AVX_INLINE AvxFloat8 lessEqual4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_cmp_ps (a.v, b.v, _CMP_LE_OS); }
HUSHLON_AVX_INLINE AvxFloat8 greaterThan4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_cmp_ps (b.v, a.v, _CMP_LT_OS); }
HUSHLON_AVX_INLINE AvxFloat8 greaterEqual4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_cmp_ps (b.v, a.v, _CMP_LE_OS); }

HUSHLON_AVX_INLINE AvxFloat8 and4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_and_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 or4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_or_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 xor4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_xor_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 andNot4 (AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_andnot_ps (a.v, b.v); }
HUSHLON_AVX_INLINE AvxFloat8 select4 (AvxFloat8 mask, AvxFloat8 a, AvxFloat8 b) noexcept { return _mm256_or_ps (_mm256_and_ps (mask.v, a.v), _mm256_andnot_ps (mask.v, b.v)); }

// The rounding instruction's floor: for the numbers floorOfSmall4 takes, the same as its steps.
HUSHLON_AVX_INLINE AvxFloat8 floorOfSmall4 (AvxFloat8 a) noexcept { return _mm256_floor_ps (a.v); }

HUSHLON_AVX_INLINE AvxFloat8 truncateToInt4 (AvxFloat8 a) noexcept { return _mm256_castsi256_ps (_mm256_cvttps_epi32 (a.v)); }
HUSHLON_AVX_INLINE AvxFloat8 intToFloat4 (AvxFloat8 a) noexcept { return _mm256_cvtepi32_ps (_mm256_castps_si256 (a.v)); }
HUSHLON_AVX_INLINE AvxFloat8 addInt4 (AvxFloat8 a, AvxFloat8 b) noexcept { return avxdetail::onHalves (a, b, avxdetail::AddInt()); }
HUSHLON_AVX_INLINE AvxFloat8 subInt4 (AvxFloat8 a, AvxFloat8 b) noexcept { return avxdetail::onHalves (a, b, avxdetail::SubInt()); }
HUSHLON_AVX_INLINE AvxFloat8 equalInt4 (AvxFloat8 a, AvxFloat8 b) noexcept { return avxdetail::onHalves (a, b, avxdetail::EqualInt()); }

template <int shift>
HUSHLON_AVX_INLINE AvxFloat8 shiftLeft4 (AvxFloat8 a) noexcept { return avxdetail::onHalves (a, a, avxdetail::ShiftLeft<shift>()); }

template <int shift>
HUSHLON_AVX_INLINE AvxFloat8 shiftRightLogical4 (AvxFloat8 a) noexcept { return avxdetail::onHalves (a, a, avxdetail::ShiftRightLogical<shift>()); }
// clang-format on

// Per 128-bit half, as firstLanes4 on Float4: (a0, b0, c0, d0, a4, b4, c4, d4).
HUSHLON_AVX_INLINE AvxFloat8 firstLanes4 (AvxFloat8 a, AvxFloat8 b, AvxFloat8 c, AvxFloat8 d) noexcept
{
    return _mm256_shuffle_ps (_mm256_unpacklo_ps (a.v, b.v), _mm256_unpacklo_ps (c.v, d.v), _MM_SHUFFLE (1, 0, 1, 0));
}

// The constant that the decibel conversions read, widened from the four-lane one.
HUSHLON_AVX_INLINE AvxFloat8 ln10Of (const AvxFloat8&) noexcept
{
    return AvxFloat8 (ln10Vector, ln10Vector);
}

#else
 #define HUSHLON_AVX_PATH 0
#endif
