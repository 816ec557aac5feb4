// The game's millisecond clock and busy wait. Every part of the program reads time here,
// so the test harness can swap the real clock for a virtual one that only moves when told.
#pragma once

#include <cstdint>

void InitClock();
uint32_t GetMilliseconds();
// Spins (or, on the virtual clock, advances) for at least this many milliseconds. With
// dispatch set, pending window messages are handled one per pass.
void WaitMilliseconds(int32_t duration, bool dispatch);

enum class ClockSource
{
    Real,
    Virtual
};

// The virtual clock starts at 0 and moves only through WaitMilliseconds and WaitForRefresh.
// A step of 0 means 60 Hz (16 or 17 ms, keeping exactly 60 presents a second).
void SetClockSource(ClockSource source, uint32_t virtualStepMs = 0);
ClockSource GetClockSource();

// The display's own wait for the vertical blank: returns no sooner than one refresh period
// after the previous call. On the virtual clock it jumps there. Counts presents.
void WaitForRefresh(uint32_t refreshHz);
// Number of WaitForRefresh calls (presented frames) since the clock source was set.
uint32_t GetPresentCount();

// A display held to the vertical blank, simulated on the virtual clock for tests: at this rate
// (0 switches it off), an OpenGL swap returns at the first blank after it was asked, as a
// driver's swap interval of 1 does. The blanks are counted, so a test sees frames shown twice.
void SetSimulatedVerticalBlank(double refreshHz);
bool IsSimulatedVerticalBlank();
// The simulated swap's wait: nothing unless the simulation is on and the clock is virtual.
void WaitForSimulatedVerticalBlank();
struct SimulatedBlanks
{
    uint32_t presents = 0; // swaps since the simulation was set
    uint32_t blanks = 0;   // blanks from the first swap's to the last one's, both counted
};
SimulatedBlanks GetSimulatedBlanks();
// While held (a paused game), the virtual clock stands still through presents, and the real
// clock's held time is taken off every later reading: play after a pause goes on as if the
// pause had never been.
void HoldClock(bool held);

// Installs the function WaitMilliseconds calls to dispatch one window message.
void SetMessageDispatcher(void (*dispatchOne)());
