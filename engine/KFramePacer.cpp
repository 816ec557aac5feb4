// The frame pacer's state and its group-of-three rule.
#include "engine/KFramePacer.h"

#include "engine/KClock.h"

namespace
{
uint32_t g_refreshRate = 0;
bool g_verticalBlank = false;
uint32_t g_frameStart = 0;
uint32_t g_accumulated = 0;
uint32_t g_frameCount = 0;

// A clock that went backwards wrapped; the wrapped interval counts as 14 ms.
constexpr uint32_t kWrappedInterval = 14;
} // namespace

void SetPacerRefreshRate(uint32_t refreshHz)
{
    g_refreshRate = refreshHz;
}

void SetPacerVerticalBlank(bool displayWaits)
{
    g_verticalBlank = displayWaits;
}

void ResetFramePacer()
{
    g_frameStart = 0;
    g_accumulated = 0;
    g_frameCount = 0;
}

void MarkFrameStart()
{
    g_frameStart = GetMilliseconds();
}

void PaceFrame()
{
    // Pacing is off until a nonzero rate is set, and whenever the display waits for the blank
    // itself.
    if (g_refreshRate == 0 || g_verticalBlank)
        return;
    uint32_t now = GetMilliseconds();
    // Otherwise the unsigned difference below would be nearly 2^32 ms, and neither this frame nor
    // any later frame of the group would wait.
    if (now < g_frameStart)
        now = g_frameStart + kWrappedInterval;
    g_accumulated += now - g_frameStart;
    g_frameCount += 1;
    // This is the time the group should have taken so far: at 60 Hz, 16, 33 and 50 ms, so
    // truncation loses under a millisecond per group.
    const uint32_t target = g_frameCount * 1000u / g_refreshRate;
    if (g_accumulated < target)
    {
        const uint32_t t0 = GetMilliseconds();
        WaitMilliseconds(int32_t(target - g_accumulated), false);
        uint32_t t1 = GetMilliseconds();
        if (t1 < t0)
            t1 = t0 + kWrappedInterval;
        // Adding the measured sleep rather than the requested one lets an oversleep shorten the
        // next wait in the group.
        g_accumulated += t1 - t0;
    }
    if (g_frameCount > 2)
    {
        g_frameCount = 0;
        g_accumulated = 0;
    }
}
