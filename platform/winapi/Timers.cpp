// Window timers: kept as due times and turned into WM_TIMER by the queue.
#include "winapi/WindowManagerInternal.h"
#include "winapi/MessageQueueInternal.h"
#include "winapi/Clock.h"

#include <algorithm>
#include <limits>

using namespace kxwm;

namespace {

// Both limits are in milliseconds and SetTimer clamps to them, so an interval of 0 becomes 10.
constexpr UINT kMinimumInterval = 10;
constexpr UINT kMaximumInterval = 0x7FFFFFFF;
// As the system's quota of user objects: past it SetTimer fails.
constexpr std::size_t kMaximumTimers = 10000;

// SetTimer reuses an entry with the same hwnd and id, so the pair acts as the key of the list.
struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t due = 0;
  std::uint64_t order = 0;  // ties between timers due at once go in creation order
};

std::vector<Timer>& timers() {
  // Lives as long as the process: windows and controls that outlive
  // static destruction still kill their timers here.
  static auto* list = new std::vector<Timer>;
  return *list;
}

std::uint64_t g_nextOrder = 0;
UINT_PTR g_nextThreadTimerId = 0x7FFF;

// The pointer goes into the vector, so it holds only until the next timer is added or erased.
Timer* findTimer(HWND hwnd, UINT_PTR id) {
  for (Timer& t : timers())
    if (t.hwnd == hwnd && t.id == id) return &t;
  return nullptr;
}

}  // namespace

namespace kxwm {

// A range of 0 to 0 means no message filter; any other range has to contain WM_TIMER.
bool takeTimerMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  if (!(first == 0 && last == 0) && (WM_TIMER < first || WM_TIMER > last)) return false;
  const std::uint64_t now = ClockNow();
  Timer* best = nullptr;
  for (Timer& t : timers()) {
    if (t.due > now || !matchesWindowFilter(t.hwnd, filter)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  if (!best) return false;
  MSG msg;
  msg.hwnd = best->hwnd;
  msg.message = WM_TIMER;
  msg.wParam = best->id;
  msg.lParam = reinterpret_cast<LPARAM>(best->proc);
  msg.time = static_cast<DWORD>(now);
  GetCursorPos(&msg.pt);
  *out = msg;
  // The next tick counts from now, not from the old due time, so missed ticks are dropped: a 10 ms
  // timer due at 100 but taken at 145 gives one message and is next due at 155. Without remove the
  // due time stays, and the same tick is found again.
  if (remove) best->due = now + best->interval;
  return true;
}

bool timerHasProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  Timer* t = findTimer(hwnd, id);
  return t && t->proc == proc;
}

void shiftTimers(std::int64_t delta) {
  for (Timer& t : timers()) t.due = static_cast<std::uint64_t>(static_cast<std::int64_t>(t.due) + delta);
}

void killWindowTimers(HWND hwnd) {
  std::erase_if(timers(), [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace kxwm

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd && (!fromHandle(hwnd) || hwnd == GetDesktopWindow())) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  elapse = std::clamp(elapse, kMinimumInterval, kMaximumInterval);
  // Without a window, an id is kept only when it names a running windowless timer, which is then
  // restarted.
  if (!hwnd && (id == 0 || !findTimer(nullptr, id))) id = g_nextThreadTimerId++;
  const std::uint64_t due = ClockNow() + elapse;
  Timer* existing = hwnd || id ? findTimer(hwnd, id) : nullptr;
  // The quota stops new timers only; restarting one still works when the list is full.
  if (!existing && timers().size() >= kMaximumTimers) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  if (Timer* t = existing) {
    t->interval = elapse;
    t->proc = proc;
    t->due = due;
  } else {
    timers().push_back(Timer{hwnd, id, elapse, proc, due, g_nextOrder++});
  }
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto& list = timers();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == list.end()) return FALSE;
  list.erase(it);
  return TRUE;
}

// Returns -1 without timers and 0 when one is already due; with timers due at 120 and 150 and the
// clock at 100 it returns 20.
std::int64_t NextTimerDelay() {
  if (timers().empty()) return -1;
  std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
  for (const Timer& t : timers()) next = std::min(next, t.due);
  const std::uint64_t now = ClockNow();
  return next <= now ? 0 : static_cast<std::int64_t>(next - now);
}
