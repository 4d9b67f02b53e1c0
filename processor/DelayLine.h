#pragma once

#include "processor/AlignedBuffer.h"
#include "processor/Lookahead.h"

// The lookahead delay of one channel's dry signal. The storage has one slot more than the longest
// delay, so that every delay from 0 to maxLookaheadSamples is exactly what comes out.
class DelayLine
{
public:
    static constexpr int capacity = maxLookaheadSamples + 1;

    DelayLine();

    // Re-aims the read position; the stored samples stay. Delays are limited to 0..maxLookaheadSamples.
    void setDelay (int newDelay) noexcept;
    int getDelay() const noexcept { return delay; }

    // Silences the stored samples; the delay and positions stay.
    void clear() noexcept { buffer.clear(); }

    // Writes x and returns the sample written `delay` samples earlier (x itself for delay 0).
    float processSample (float x) noexcept
    {
        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = writeIndex + 1 < capacity ? writeIndex + 1 : 0;

        const auto y = buffer[static_cast<std::size_t> (readIndex)];
        readIndex = readIndex + 1 < capacity ? readIndex + 1 : 0;
        return y;
    }

    // processSample on count samples in place.
    void process (float* samples, int count) noexcept
    {
        delayThroughStorage (buffer.data(), capacity, writeIndex, readIndex, count,
                             [samples] (int i) -> float& { return samples[i]; });
    }

    int getWriteIndex() const noexcept { return writeIndex; }
    int getReadIndex() const noexcept { return readIndex; }

private:
    AlignedBuffer<float> buffer;
    int delay = 0;
    int writeIndex = 0;
    int readIndex = 0;
};
