#pragma once

#include <cstddef>

#include "processor/AlignedBuffer.h"
#include "processor/Float4.h"
#include "processor/Lookahead.h"

// Delays one channel's band vector by the lookahead window. The window aims all four lanes at one
// entry and they move together, so whole entries are read at one integer position. The storage
// has one entry more than the longest window, so that the longest window still delays (a read of
// the entry just written would be no delay at all).
template <typename V>
class BasicBandRing
{
public:
    static constexpr int capacity = maxLookaheadSamples + 1;

    BasicBandRing() : storage (static_cast<std::size_t> (capacity)) {}

    // The read position trails the write position by the window (limited to the longest window).
    void setWindow (int window) noexcept
    {
        window = window < 0 ? 0 : (window > maxLookaheadSamples ? maxLookaheadSamples : window);
        auto d = writeIndex - window;
        if (d < 0)
            d += capacity;
        readIndex = d;
    }

    void clear() noexcept { storage.clear(); }

    // Writes v, then returns the entry one window older.
    V process (V v) noexcept
    {
        storage[static_cast<std::size_t> (writeIndex)] = v;
        if (++writeIndex >= capacity)
            writeIndex = 0;

        const auto result = storage[static_cast<std::size_t> (readIndex)];
        if (++readIndex >= capacity)
            readIndex = 0;
        return result;
    }

    // process on count values in turn, each replaced by the entry one window older than it;
    // at (i) gives value i.
    template <typename At>
    void processRun (int count, At&& at) noexcept
    {
        delayThroughStorage (storage.data(), capacity, writeIndex, readIndex, count, at);
    }

    int getWriteIndex() const noexcept { return writeIndex; }

    // Every lane's read position (all lanes read the same entry).
    V getReadPositions() const noexcept { return V (static_cast<float> (readIndex)); }

private:
    AlignedBuffer<V> storage;
    int writeIndex = 0;
    int readIndex = 0;
};

using BandRing = BasicBandRing<Float4>;
