#pragma once

#include <cstdint>
#include <cstring>

// Finding NaN and infinity in sample blocks without a branch per sample: the exponent field of
// a non-finite float is all ones.
namespace FiniteSamples
{
constexpr uint32_t exponentMask = 0x7F800000u;

inline bool allFinite (const float* samples, int numSamples) noexcept
{
    uint32_t nonFinite = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        nonFinite |= (bits & exponentMask) == exponentMask ? 1u : 0u;
    }

    return nonFinite == 0;
}

// Replaces every NaN and infinity by silence.
inline void silenceNonFinite (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));

        if ((bits & exponentMask) == exponentMask)
            samples[i] = 0.0f;
    }
}
} // namespace FiniteSamples
