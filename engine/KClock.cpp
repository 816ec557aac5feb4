// The real and the virtual clock, the busy wait, the display's refresh wait and the simulated
// vertical blank of the tests.
#include "engine/KClock.h"

#include "engine/platform/PlatformClock.h"

#include <cmath>

namespace
{
ClockSource g_source = ClockSource::Real;
uint32_t g_virtualNow = 0;
uint32_t g_virtualStep = 0;
uint32_t g_lastRefresh = 0;
bool g_refreshSeen = false;
uint32_t g_presentCount = 0;
// Presents that moved the clock: the 16, 17, 17 pattern follows these, not the held ones.
uint32_t g_periodCount = 0;
bool g_held = false;
uint32_t g_heldSince = 0;  // real milliseconds
uint32_t g_realOffset = 0; // real milliseconds held so far
void (*g_dispatchOne)() = nullptr;
double g_simulatedHz = 0;
int64_t g_firstBlank = -1, g_lastBlank = -1;
uint32_t g_simulatedPresents = 0;

uint32_t RefreshPeriodEnd(uint32_t refreshHz)
{
    // Period n ends at floor(n * 1000 / hz) from the first present, so 60 Hz gives 16, 17, 17.
    const uint64_t n = g_periodCount;
    const uint64_t hz = refreshHz ? refreshHz : 60;
    return uint32_t((n + 1) * 1000 / hz - n * 1000 / hz);
}
} // namespace

void InitClock()
{
    // The monotonic clock needs no set-up; kept so callers keep their order of calls.
}

uint32_t GetMilliseconds()
{
    if (g_source == ClockSource::Virtual)
        return g_virtualNow;
    return platform::MonotonicMilliseconds() - g_realOffset;
}

void WaitMilliseconds(int32_t duration, bool dispatch)
{
    if (g_source == ClockSource::Virtual)
    {
        if (dispatch && g_dispatchOne)
            g_dispatchOne();
        if (duration > 0)
            g_virtualNow += uint32_t(duration);
        return;
    }
    const uint32_t start = GetMilliseconds();
    int32_t elapsed = int32_t(GetMilliseconds() - start);
    while (elapsed >= 0)
    {
        if (dispatch && g_dispatchOne)
            g_dispatchOne();
        if (elapsed >= duration)
            break;
        elapsed = int32_t(GetMilliseconds() - start);
    }
}

void SetClockSource(ClockSource source, uint32_t virtualStepMs)
{
    g_source = source;
    g_virtualNow = 0;
    g_virtualStep = virtualStepMs;
    g_refreshSeen = false;
    g_presentCount = 0;
    g_periodCount = 0;
    g_held = false;
    g_realOffset = 0;
}

ClockSource GetClockSource()
{
    return g_source;
}

void WaitForRefresh(uint32_t refreshHz)
{
    if (g_held && g_source == ClockSource::Virtual)
    {
        ++g_presentCount;
        return;
    }
    const uint32_t period =
        g_virtualStep && g_source == ClockSource::Virtual ? g_virtualStep : RefreshPeriodEnd(refreshHz);
    if (g_refreshSeen)
    {
        const uint32_t due = g_lastRefresh + period;
        if (g_source == ClockSource::Virtual)
        {
            if (int32_t(due - g_virtualNow) > 0)
                g_virtualNow = due;
        }
        else
        {
            // Sleep most of the wait, then spin the last stretch so the present is on time.
            for (int32_t left = int32_t(due - GetMilliseconds()); left > 0;
                 left = int32_t(due - GetMilliseconds()))
            {
                if (left > 2)
                    platform::SleepMilliseconds(uint32_t(left - 2));
            }
        }
        // A late frame starts a new period instead of trying to catch up.
        const uint32_t now = GetMilliseconds();
        g_lastRefresh = int32_t(now - due) > int32_t(period) ? now : due;
    }
    else
    {
        g_lastRefresh = GetMilliseconds();
        g_refreshSeen = true;
    }
    ++g_presentCount;
    ++g_periodCount;
}

void HoldClock(bool held)
{
    if (held == g_held)
        return;
    g_held = held;
    const uint32_t real = platform::MonotonicMilliseconds();
    if (held)
    {
        g_heldSince = real;
        return;
    }
    const uint32_t paused = real - g_heldSince;
    g_realOffset += paused;
    if (g_source == ClockSource::Real)
        g_lastRefresh -= paused;
}

uint32_t GetPresentCount()
{
    return g_presentCount;
}

void SetSimulatedVerticalBlank(double refreshHz)
{
    g_simulatedHz = refreshHz > 0 ? refreshHz : 0;
    g_firstBlank = g_lastBlank = -1;
    g_simulatedPresents = 0;
}

bool IsSimulatedVerticalBlank()
{
    return g_simulatedHz > 0 && g_source == ClockSource::Virtual;
}

void WaitForSimulatedVerticalBlank()
{
    if (!IsSimulatedVerticalBlank())
        return;
    // Blank k comes at k periods; a swap is shown at the first blank after it, and one blank
    // shows one frame, so a second swap before it waits for the next.
    const double period = 1000.0 / g_simulatedHz;
    int64_t blank = int64_t(std::floor(double(g_virtualNow) / period)) + 1;
    if (blank <= g_lastBlank)
        blank = g_lastBlank + 1;
    g_virtualNow = uint32_t(std::ceil(double(blank) * period));
    if (g_firstBlank < 0)
        g_firstBlank = blank;
    g_lastBlank = blank;
    ++g_simulatedPresents;
}

SimulatedBlanks GetSimulatedBlanks()
{
    SimulatedBlanks counts;
    counts.presents = g_simulatedPresents;
    counts.blanks = g_firstBlank < 0 ? 0 : uint32_t(g_lastBlank - g_firstBlank + 1);
    return counts;
}

void SetMessageDispatcher(void (*dispatchOne)())
{
    g_dispatchOne = dispatchOne;
}
