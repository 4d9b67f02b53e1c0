#pragma once

#include <array>
#include <cstddef>

#include "processor/VectorMaths.h"

// N independent four-lane vectors treated as one wide vector: every operation runs on each member
// in turn. The maths templates then evaluate N chains side by side, which lets the processor
// overlap work that is independent (the four band groups of one sample) without changing a
// single operation per lane, so the results keep their bits.
template <typename V, std::size_t N>
struct VectorPack
{
    std::array<V, N> v;

    VectorPack() noexcept = default;
    explicit VectorPack (float x) noexcept { v.fill (V (x)); }
    explicit VectorPack (const std::array<V, N>& members) noexcept : v (members) {}

    // Every member holds the same four lanes.
    VectorPack (float a, float b, float c, float d) noexcept { v.fill (V (a, b, c, d)); }

    static VectorPack fromBits (uint32_t bits) noexcept { return VectorPack (filled (V::fromBits (bits))); }
    static VectorPack fromInt (int32_t value) noexcept { return VectorPack (filled (V::fromInt (value))); }

    template <typename Fn>
    static VectorPack map (const VectorPack& a, Fn&& fn) noexcept
    {
        VectorPack r;
        for (std::size_t i = 0; i < N; ++i)
            r.v[i] = fn (a.v[i]);
        return r;
    }

    template <typename Fn>
    static VectorPack zip (const VectorPack& a, const VectorPack& b, Fn&& fn) noexcept
    {
        VectorPack r;
        for (std::size_t i = 0; i < N; ++i)
            r.v[i] = fn (a.v[i], b.v[i]);
        return r;
    }

    // clang-format off
    friend VectorPack operator+ (const VectorPack& a, const VectorPack& b) noexcept { return zip (a, b, [] (V x, V y) { return x + y; }); }
    friend VectorPack operator- (const VectorPack& a, const VectorPack& b) noexcept { return zip (a, b, [] (V x, V y) { return x - y; }); }
    friend VectorPack operator* (const VectorPack& a, const VectorPack& b) noexcept { return zip (a, b, [] (V x, V y) { return x * y; }); }
    friend VectorPack operator/ (const VectorPack& a, const VectorPack& b) noexcept { return zip (a, b, [] (V x, V y) { return x / y; }); }
    friend VectorPack operator- (const VectorPack& a) noexcept { return map (a, [] (V x) { return -x; }); }
    // clang-format on

private:
    static std::array<V, N> filled (V x) noexcept
    {
        std::array<V, N> members;
        members.fill (x);
        return members;
    }
};

// clang-format off
#define HUSHLON_PACK_UNARY(name) \
    template <typename V, std::size_t N> \
    inline VectorPack<V, N> name (const VectorPack<V, N>& a) noexcept { return VectorPack<V, N>::map (a, [] (V x) { return name (x); }); }

#define HUSHLON_PACK_BINARY(name) \
    template <typename V, std::size_t N> \
    inline VectorPack<V, N> name (const VectorPack<V, N>& a, const VectorPack<V, N>& b) noexcept { return VectorPack<V, N>::zip (a, b, [] (V x, V y) { return name (x, y); }); }
// clang-format on

HUSHLON_PACK_UNARY (sqrt4)
HUSHLON_PACK_UNARY (abs4)
HUSHLON_PACK_UNARY (truncateToInt4)
HUSHLON_PACK_UNARY (intToFloat4)
HUSHLON_PACK_UNARY (floorOfSmall4)
HUSHLON_PACK_BINARY (min4)
HUSHLON_PACK_BINARY (max4)
HUSHLON_PACK_BINARY (lessThan4)
HUSHLON_PACK_BINARY (lessEqual4)
HUSHLON_PACK_BINARY (greaterThan4)
HUSHLON_PACK_BINARY (greaterEqual4)
HUSHLON_PACK_BINARY (and4)
HUSHLON_PACK_BINARY (or4)
HUSHLON_PACK_BINARY (xor4)
HUSHLON_PACK_BINARY (andNot4)
HUSHLON_PACK_BINARY (addInt4)
HUSHLON_PACK_BINARY (subInt4)
HUSHLON_PACK_BINARY (equalInt4)

#undef HUSHLON_PACK_UNARY
#undef HUSHLON_PACK_BINARY

template <typename V, std::size_t N>
inline VectorPack<V, N> select4 (const VectorPack<V, N>& mask, const VectorPack<V, N>& a, const VectorPack<V, N>& b) noexcept
{
    VectorPack<V, N> r;
    for (std::size_t i = 0; i < N; ++i)
        r.v[i] = select4 (mask.v[i], a.v[i], b.v[i]);
    return r;
}

// clang-format off
template <int shift, typename V, std::size_t N>
inline VectorPack<V, N> shiftLeft4 (const VectorPack<V, N>& a) noexcept { return VectorPack<V, N>::map (a, [] (V x) { return shiftLeft4<shift> (x); }); }

template <int shift, typename V, std::size_t N>
inline VectorPack<V, N> shiftRightLogical4 (const VectorPack<V, N>& a) noexcept { return VectorPack<V, N>::map (a, [] (V x) { return shiftRightLogical4<shift> (x); }); }

template <typename V, std::size_t N>
inline VectorPack<V, N> ln10Of (const VectorPack<V, N>&) noexcept { return VectorPack<V, N>::map (VectorPack<V, N>(), [] (V x) { return ln10Of (x); }); }
// clang-format on

//==============================================================================
// Four-lane vector i of a wide vector type W. For W = VectorPack<V, N>, vector i is member i;
// other wide types (AvxGainComputer.cpp) hold two vectors in one register and overload these.
template <typename V, std::size_t N>
inline void setVector (VectorPack<V, N>& wide, std::size_t i, V v) noexcept
{
    wide.v[i] = v;
}

template <typename V, std::size_t N>
inline V vectorOf (const VectorPack<V, N>& wide, std::size_t i) noexcept
{
    return wide.v[i];
}

// Consecutive four-lane vectors from memory as one wide vector, one vector at a time.
template <typename W, typename V>
inline W packVectors (const V* from) noexcept
{
    W w;
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        setVector (w, k, from[k]);
    return w;
}

// The same, and back, in whatever loads and stores suit W (wide types may read and write whole
// registers: AvxGainComputer.cpp). For vectors stored a moment ago one at a time, packVectors
// is quicker: a load wider than those stores waits until they have reached the cache.
template <typename W, typename V>
inline W loadVectors (const V* from) noexcept
{
    return packVectors<W> (from);
}

template <typename W, typename V>
inline void storeVectors (V* to, const W& w) noexcept
{
    for (std::size_t k = 0; k < sizeof (W) / sizeof (V); ++k)
        to[k] = vectorOf (w, k);
}
