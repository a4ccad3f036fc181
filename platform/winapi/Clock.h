// The clock service behind GetTickCount, timers and double clicks.
//
// Real by default.  Tests switch to a manual clock that only moves when
// they say so; AdvanceClock then runs every timer tick that falls due on
// the way, in time order, each through the message queue.
#pragma once

#include "winapi/base/WinTypes.h"

#include <cstdint>

// Switches to the manual clock, starting at `startMs`.
void UseManualClock(std::uint64_t startMs = 1000);
// Back to real time (from now on; pending timers stay).
void UseRealClock();
bool IsManualClock();
// Milliseconds of the current clock.
std::uint64_t ClockNow();

// Manual clock: moves time forward by `ms` in steps to each due timer,
// pumping the queue (PumpMessages) at each step and at the end, so a 20 ms
// timer sees exactly six WM_TIMER in 120 ms.  Real clock: sleeps for `ms`
// while pumping the queue.  Returns the number of messages dispatched.
int AdvanceClock(DWORD ms);

// The time until the next timer is due, in ms (0 if one is due now), or -1
// if there is no timer.
std::int64_t NextTimerDelay();

// Uses the manual clock for a scope, e.g. one test.
class ManualClockScope {
 public:
  explicit ManualClockScope(std::uint64_t startMs = 1000) { UseManualClock(startMs); }
  ~ManualClockScope() { UseRealClock(); }
  ManualClockScope(const ManualClockScope&) = delete;
  ManualClockScope& operator=(const ManualClockScope&) = delete;
};
