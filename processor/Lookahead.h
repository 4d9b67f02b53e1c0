#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "processor/AlignedBuffer.h"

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

// A circular store that delays what is written to it by 0 to maxLookaheadSamples values: the dry
// delay lines hold samples, the band rings four-lane band vectors. It has one slot more than the
// longest delay, so that every delay is exactly what comes out (without the spare slot the longest
// delay would read the value just written).
template <typename T>
class CircularDelay
{
public:
    static constexpr int capacity = maxLookaheadSamples + 1;

    CircularDelay() : storage (static_cast<std::size_t> (capacity)) {}

    // Re-aims the read position; the stored values stay. Delays are limited to 0..maxLookaheadSamples.
    void setDelay (int newDelay) noexcept
    {
        delay = newDelay < 0 ? 0 : (newDelay > maxLookaheadSamples ? maxLookaheadSamples : newDelay);

        readIndex = writeIndex - delay;
        if (readIndex < 0)
            readIndex += capacity;
    }

    int getDelay() const noexcept { return delay; }

    // Silences the stored values; the delay and positions stay.
    void clear() noexcept { storage.clear(); }

    // Writes x and returns the value written `delay` values earlier (x itself for delay 0).
    T processSample (T x) noexcept
    {
        storage[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = writeIndex + 1 < capacity ? writeIndex + 1 : 0;

        const auto y = storage[static_cast<std::size_t> (readIndex)];
        readIndex = readIndex + 1 < capacity ? readIndex + 1 : 0;
        return y;
    }

    // processSample on count values in turn, each replaced in place: at (i) gives value i. Worked in
    // stretches over which neither position wraps, so the inner loop is plain copies.
    template <typename At>
    void processRun (int count, At&& at) noexcept
    {
        for (int i = 0; i < count;)
        {
            const auto n = std::min ({ count - i, capacity - writeIndex, capacity - readIndex });
            auto* to = storage.data() + writeIndex;
            const auto* from = storage.data() + readIndex;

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

    int getWriteIndex() const noexcept { return writeIndex; }
    int getReadIndex() const noexcept { return readIndex; }

private:
    AlignedBuffer<T> storage;
    int delay = 0;
    int writeIndex = 0;
    int readIndex = 0;
};
