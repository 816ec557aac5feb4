// The operating system's monotonic clock and sleeping.
#include "engine/platform/PlatformClock.h"

#include <ctime>
#include <sched.h>

namespace platform
{
uint32_t MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is formed in 64 bits and then truncated, so the result wraps about every 49.7 days.
    const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return uint32_t(ms);
}

void SleepMilliseconds(uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        sched_yield();
        return;
    }
    timespec pause{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    // nanosleep writes the time left back into pause, so an interrupted sleep goes on for only the
    // remainder.
    while (nanosleep(&pause, &pause) != 0)
    {
    }
}
} // namespace platform
