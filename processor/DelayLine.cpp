/*
 * Sizes the buffer to capacity and sets a read position a clamped delay behind the write position.
 */
#include "processor/DelayLine.h"

DelayLine::DelayLine() : buffer (static_cast<std::size_t> (capacity)) {}

void DelayLine::setDelay (int newDelay) noexcept
{
    delay = newDelay < 0 ? 0 : (newDelay > maxLookaheadSamples ? maxLookaheadSamples : newDelay);

    readIndex = writeIndex - delay;
    if (readIndex < 0)
        readIndex += capacity;
}
