// The clock service: real monotonic time or a manual clock for tests.
#include "winapi/Clock.h"
#include "winapi/MessageQueue.h"
#include "winapi/MessageQueueInternal.h"
#include "winapi/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool g_manual = false;
std::uint64_t g_manualNow = 0;

std::uint64_t realNow() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

namespace kxwm {

void AdvanceManualClockTo(std::uint64_t ms) { g_manualNow = std::max(g_manualNow, ms); }

}  // namespace kxwm

void UseManualClock(std::uint64_t startMs) {
  // Must be read before the switch, while ClockNow still answers from the clock in use until now.
  const std::uint64_t before = ClockNow();
  g_manual = true;
  g_manualNow = startMs;
  // The jump is signed because the new clock may be behind the old: going from 5000 to 100 passes
  // -4900.
  kxwm::shiftTimers(static_cast<std::int64_t>(startMs) - static_cast<std::int64_t>(before));
}

void UseRealClock() {
  // Without this return, a stale g_manualNow would produce a bogus timer shift.
  if (!g_manual) return;
  const std::uint64_t before = g_manualNow;
  g_manual = false;
  kxwm::shiftTimers(static_cast<std::int64_t>(realNow()) - static_cast<std::int64_t>(before));
}

bool IsManualClock() { return g_manual; }

std::uint64_t ClockNow() { return g_manual ? g_manualNow : realNow(); }

int AdvanceClock(DWORD ms) {
  int dispatched = PumpMessages();
  // Taken after the first pump, so real time spent in its handlers does not count towards ms.
  const std::uint64_t target = ClockNow() + ms;
  if (g_manual) {
    // Steps from timer to timer, so handlers see the clock at the due time. From 1000 with ms 50
    // and a timer every 20, it stops at 1020 and 1040, then jumps to 1050.
    for (;;) {
      const std::int64_t delay = NextTimerDelay();
      if (delay < 0 || g_manualNow + static_cast<std::uint64_t>(delay) > target) break;
      g_manualNow += static_cast<std::uint64_t>(delay);
      const int n = PumpMessages();
      dispatched += n;
      if (n == 0 && delay == 0) break;  // a due timer nobody can take
      // On quit the clock stays where it is instead of moving on to target.
      if (QuitRequested()) return dispatched;
    }
    g_manualNow = target;
    return dispatched + PumpMessages();
  }
  for (std::uint64_t now = ClockNow(); now < target && !QuitRequested(); now = ClockNow()) {
    std::int64_t wait = static_cast<std::int64_t>(target - now);
    const std::int64_t timer = NextTimerDelay();
    // Waits at least 1 ms even when a timer is already due, so the loop does not spin.
    if (timer >= 0) wait = std::min(wait, std::max<std::int64_t>(timer, 1));
    if (WindowHost* h = GetWindowHost())
      h->WaitForEvents(static_cast<int>(wait));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    dispatched += PumpMessages();
  }
  return dispatched;
}

// Keeps the low 32 bits, so the result wraps to 0 after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(ClockNow()); }
std::uint64_t GetTickCount64() { return ClockNow(); }
DWORD timeGetTime() { return static_cast<DWORD>(ClockNow()); }

void Sleep(DWORD milliseconds) {
  if (g_manual) {
    // Dispatches nothing; timers that fall due wait for a later pump.
    g_manualNow += milliseconds;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
