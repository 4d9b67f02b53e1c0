#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// The one lookahead length that the band-group rings, the dry-signal delay lines and the reported
// latency share, so that wet and dry stay aligned.

constexpr int maxLookaheadSamples = 16384;
constexpr float defaultLookaheadSeconds = 0.02f;

// The integer part of a sample rate, safe for any double: NaN and negative rates give 0, huge
// ones a value whose window is clamped anyway.
inline int32_t integerSampleRate (double rate) noexcept
{
    if (! (rate >= 0.0))
        return 0;

    return static_cast<int32_t> (std::fmin (rate, 1.0e9));
}

// ceil (seconds x rate) in single precision, limited to 0..maxLookaheadSamples.
inline int lookaheadWindowSamples (float seconds, int32_t integerRate) noexcept
{
    const auto window = std::ceil (seconds * static_cast<float> (integerRate));

    if (! (window > 0.0f))
        return 0;

    if (window >= static_cast<float> (maxLookaheadSamples))
        return maxLookaheadSamples;

    return static_cast<int> (window);
}

inline int lookaheadSamplesFor (double rate, float seconds = defaultLookaheadSeconds) noexcept
{
    return lookaheadWindowSamples (seconds, integerSampleRate (rate));
}

// The step shared by the lookahead's circular stores (the band rings and the dry delay lines), over
// count values: value i, at (i), is written at writeIndex and replaced by the one at readIndex, and
// both indices move on by one, wrapping at capacity. Worked in stretches over which neither index
// wraps, so the inner loop is plain copies.
template <typename T, typename At>
void delayThroughStorage (T* storage, int capacity, int& writeIndex, int& readIndex, int count, At&& at) noexcept
{
    for (int i = 0; i < count;)
    {
        const auto n = std::min ({ count - i, capacity - writeIndex, capacity - readIndex });
        auto* to = storage + writeIndex;
        const auto* from = storage + readIndex;

        for (int k = 0; k < n; ++k)
        {
            auto& value = at (i + k);
            to[k] = value;
            value = from[k];
        }

        i += n;
        writeIndex = writeIndex + n < capacity ? writeIndex + n : 0;
        readIndex = readIndex + n < capacity ? readIndex + n : 0;
    }
}
