// The operating system's monotonic clock and sleeping; the clock in app/ is built on it.
#pragma once

#include <cstdint>

namespace platform
{
// Milliseconds of CLOCK_MONOTONIC, wrapping at 2^32.
uint32_t MonotonicMilliseconds();

// Sleeps the calling thread for about this many milliseconds (0 yields).
void SleepMilliseconds(uint32_t milliseconds);
} // namespace platform
