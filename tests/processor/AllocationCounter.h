#pragma once

#include <cstdint>

// Counts the heap calls made by the calling thread between start() and stop(): every way of
// obtaining memory (malloc, calloc, realloc, aligned_alloc, posix_memalign and memalign, and
// through malloc every operator new) and every free (and so every operator delete), whether the
// call comes from the project's code, JUCE, the C++ library or another shared library. The test
// binary interposes glibc's allocation functions for it; AddressSanitizer and ThreadSanitizer
// interpose them themselves, so under them, and without glibc, nothing is counted and
// available() is false.
namespace allocation_counter
{
bool available() noexcept;
void start() noexcept;

// Ends the counting and returns the number of allocations since start().
int64_t stop() noexcept;

// The number of blocks freed between the last start() and stop().
int64_t frees() noexcept;
} // namespace allocation_counter
