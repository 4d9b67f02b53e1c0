#pragma once

#include <cstdint>

// Counts heap allocations made by the calling thread between start() and stop(). The counting
// replaces the global operator new, which AddressSanitizer owns itself; under it nothing is
// counted and available() is false.
namespace allocation_counter
{
bool available() noexcept;
void start() noexcept;
int64_t stop() noexcept;
} // namespace allocation_counter
