// The message queue (sending, posting, peeking, filters, quitting) and the
// timers on the manual clock.
#include <gtest/gtest.h>

#include <thread>

#include "window_test_support.h"

using namespace wintest;
using Log = std::vector<std::string>;

// A posted message waits in the queue, so the one sent after it is handled first. SendMessage also
// returns the handler's result, here 2 + 3 = 5.
TEST(Messages, SendIsSynchronousAndPostWaitsForTheLoop) {
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  t.handle(w, [](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_USER + 5) return static_cast<LRESULT>(wp + lp);
    return std::nullopt;
  });
  EXPECT_EQ(SendMessage(w, WM_USER + 5, 2, 3), 5);
  t.record({WM_USER, WM_USER + 1});
  PostMessage(w, WM_USER + 1, 0, 0);
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(t.log(), (Log{"w:WM_USER"}));
  PumpMessages();
  // The log writes WM_? for WM_USER + 1, so that entry is the posted message.
  EXPECT_EQ(t.log(), (Log{"w:WM_USER", "w:WM_?"}));
  // Posting to a handle that is no window fails, and sending to null yields 0 without reaching a
  // procedure.
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x12345), WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(nullptr, WM_USER, 0, 0), 0);
}

// The windows stay hidden so that no WM_PAINT can turn up among the peeks. The queue starts as +1
// for b, +2 for a1 and +3 for the thread, and every peek depends on what the earlier ones left.
TEST(Messages, PeekHonoursRemoveAndTheWindowAndRangeFilters) {
  TestWindows t;
  HWND a = t.create("a", WS_POPUP, 0, 0, 10, 10);
  HWND a1 = t.create("a1", WS_CHILD, 0, 0, 5, 5, a);
  HWND b = t.create("b", WS_POPUP, 0, 0, 10, 10);
  PostMessage(b, WM_USER + 1, 0, 0);
  PostMessage(a1, WM_USER + 2, 0, 0);
  PostMessage(nullptr, WM_USER + 3, 0, 0);
  MSG msg;
  // PM_NOREMOVE leaves +1 in place, which is why it can still be taken near the end.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 1);
  // Skips the older +1, since b is neither a nor a child of it.
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE)) << "a window filter includes its children";
  EXPECT_EQ(msg.hwnd, a1);
  ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3) << "(HWND)-1 takes thread messages";
  // By now only +1 is queued, so a range that starts at +2 finds nothing.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Every source is made ready before the first peek, and in another order than the expected one, so
// the result reflects the priorities and not the time of the calls.
TEST(Messages, PostedComeBeforeInputBeforeQuitBeforePaintBeforeTimers) {
  ManualClockScope clock;
  TestWindows t;
  HWND w = t.create("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
  // Works off the first showing, so the WM_PAINT seen later comes from the InvalidateRect below.
  PumpMessages();
  SetTimer(w, 1, 10, nullptr);
  Sleep(10);  // the timer is due now, nothing ran it yet
  InvalidateRect(w, nullptr, FALSE);
  SimulateMouseMove(10, 10);
  PostMessage(w, WM_USER, 0, 0);
  PostQuitMessage(3);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 5 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    // Dispatching matters for WM_PAINT: it validates the window, and while the window is invalid
    // the timer would never get its turn. WM_QUIT belongs to no window and is only noted.
    if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_MOUSEMOVE, WM_QUIT, WM_PAINT, WM_TIMER}));
}

// GetMessage returns 0 for WM_QUIT, so the loop body runs once, for the WM_USER that asked to
// quit. The message is still filled in, with the exit code in wParam.
TEST(Messages, GetMessageEndsOnQuitWithItsCode) {
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  t.handle(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) PostQuitMessage(7);
    return std::nullopt;
  });
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  int loops = 0;
  // Comparing with > 0 also ends the loop on -1, the error result checked at the end, which a
  // plain test for truth would take as a message.
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    DispatchMessage(&msg);
    ++loops;
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(GetMessage(&msg, reinterpret_cast<HWND>(0x999), 0, 0), -1) << "an invalid window filter";
}

// Uses the real clock, since on the manual one a GetMessage without messages or timers throws
// instead of waiting. The message arrives in the queue of the thread that created the window.
TEST(Messages, PostFromAnotherThreadWakesAWaitingGetMessage) {
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  std::thread poster([w] {
    // Gives the main thread time to start waiting. Should it be late, the message is already
    // queued and the outcome is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessage(w, WM_USER + 9, 1, 2);
  });
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  poster.join();
  EXPECT_EQ(msg.message, WM_USER + 9);
  EXPECT_EQ(msg.hwnd, w);
}

// Two top-level windows each get one sent and one posted message, which makes four entries. The
// child is left out both times.
TEST(Messages, BroadcastReachesEveryTopLevelWindow) {
  TestWindows t;
  t.create("one", WS_POPUP, 0, 0, 10, 10);
  HWND two = t.create("two", WS_POPUP, 0, 0, 10, 10);
  t.create("child", WS_CHILD, 0, 0, 1, 1, two);
  t.record({WM_USER});
  SendMessage(HWND_BROADCAST, WM_USER, 0, 0);
  PostMessage(HWND_BROADCAST, WM_USER, 0, 0);
  PumpMessages();
  EXPECT_EQ(t.log().size(), 4u);
  EXPECT_TRUE(filtered(t.log(), "child").empty());
}

// The handler reads the clock at each tick, which shows that AdvanceClock stops at every due time
// instead of jumping to the end. The ticks fall at 20, 40 and so on up to 120 after the start.
TEST(Timers, TwentyMillisecondsGiveSixTicksIn120Milliseconds) {
  ManualClockScope clock;
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  std::vector<DWORD> ticks;
  t.handle(w, [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && id == 1) ticks.push_back(GetTickCount());
    return std::nullopt;
  });
  const DWORD start = GetTickCount();
  ASSERT_NE(SetTimer(w, 1, 20, nullptr), 0u);
  AdvanceClock(120);
  ASSERT_EQ(ticks.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ticks[i], start + 20 * (i + 1));
  EXPECT_EQ(GetTickCount(), start + 120);
  // One millisecond short of the seventh tick at 140, which pins the boundary from both sides.
  AdvanceClock(19);
  EXPECT_EQ(ticks.size(), 6u);
  AdvanceClock(1);
  EXPECT_EQ(ticks.size(), 7u);
}

// Each tick appends its timer id, so the string holds both the order and the number of ticks.
TEST(Timers, TwoTimersInterleaveInTimeOrderAndKillTimerStopsOne) {
  ManualClockScope clock;
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  std::string ticks;
  t.handle(w, [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) ticks += std::to_string(id);
    return std::nullopt;
  });
  SetTimer(w, 1, 30, nullptr);
  SetTimer(w, 2, 20, nullptr);
  AdvanceClock(60);  // 20:2 30:1 40:2 60:1,2 (timer 1 was set first)
  EXPECT_EQ(ticks, "21212");
  EXPECT_TRUE(KillTimer(w, 2));
  // The timer is already gone, so there is nothing to stop and the call reports it.
  EXPECT_FALSE(KillTimer(w, 2));
  ticks.clear();
  // Runs from 60 to 120, in which timer 1 with its 30 milliseconds is due at 90 and 120.
  AdvanceClock(60);
  EXPECT_EQ(ticks, "11");
  // Counted from 120, the new due time is 170, so 49 milliseconds bring nothing and one more
  // brings the tick.
  SetTimer(w, 1, 50, nullptr);  // setting an existing timer restarts it
  ticks.clear();
  AdvanceClock(49);
  EXPECT_EQ(ticks, "");
  AdvanceClock(1);
  EXPECT_EQ(ticks, "1");
}

// A timer needs an existing window or none at all, and DestroyWindow removes those that belong to
// the window.
TEST(Timers, FailForANonWindowAndDieWithTheirWindow) {
  ManualClockScope clock;
  TestWindows t;
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x4444), 1, 10, nullptr), 0u);
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  // Keeps the handle's value for the last check, where it no longer names a window.
  HWND handle = w;
  SetTimer(w, 3, 10, nullptr);
  DestroyWindow(w);
  EXPECT_EQ(NextTimerDelay(), -1) << "no timer survives its window";
  EXPECT_FALSE(KillTimer(handle, 3));
}

namespace {
// Global because a timer procedure is a plain function and cannot capture anything. Each test
// using it has to reset it.
int g_procTicks = 0;
void countTimerTicks(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++g_procTicks;
}
}  // namespace

// With a procedure given, dispatching WM_TIMER calls that and not the window, so the log stays
// empty. Three timers of 10 milliseconds give three calls.
TEST(Timers, ATimerProcRunsInsteadOfTheWindowProcedureAndThreadTimersGetTheirOwnIds) {
  ManualClockScope clock;
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  t.record({WM_TIMER});
  g_procTicks = 0;
  SetTimer(w, 1, 10, countTimerTicks);
  // Without a window the requested id is ignored and the returned one is the only way to name the
  // timer.
  const UINT_PTR a = SetTimer(nullptr, 0, 10, countTimerTicks);
  const UINT_PTR b = SetTimer(nullptr, 0, 10, countTimerTicks);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  AdvanceClock(10);
  EXPECT_EQ(g_procTicks, 3);
  EXPECT_TRUE(t.log().empty());
  // These timers belong to no window, so destroying w would not end them.
  KillTimer(nullptr, a);
  KillTimer(nullptr, b);
}

// Sleep moves the clock but dispatches nothing. After 250 milliseconds the timer has been due at
// 5100 and 5200, yet the pump delivers a single tick.
TEST(Clock, SleepAdvancesTheManualClockWithoutRunningTimers) {
  ManualClockScope clock(5000);
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  int ticks = 0;
  t.handle(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) ++ticks;
    return std::nullopt;
  });
  SetTimer(w, 1, 100, nullptr);
  EXPECT_EQ(GetTickCount64(), 5000u);
  Sleep(250);
  EXPECT_EQ(timeGetTime(), 5250u);
  EXPECT_EQ(ticks, 0);
  PumpMessages();
  EXPECT_EQ(ticks, 1) << "an overdue timer ticks once, as Windows merges missed ticks";
}

// Instead of waiting, GetMessage moves the clock from 0 to the timer's due time of 40.
TEST(Clock, GetMessageOnTheManualClockMovesToTheNextTimerOrRefusesToHang) {
  ManualClockScope clock(0);
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  SetTimer(w, 1, 40, nullptr);
  MSG msg;
  ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(ClockNow(), 40u);
  KillTimer(w, 1);
  // With the timer gone and the queue empty, no event could ever end the wait, so an exception
  // takes the place of a hang.
  EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), std::logic_error);
}

// No manual clock is in force, so AdvanceClock has to let real time pass. The limits are lower
// bounds only, because the scheduler may delay or merge ticks.
TEST(Clock, RealTimeAdvancesAndRealTimersFire) {
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  int ticks = 0;
  t.handle(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) ++ticks;
    return std::nullopt;
  });
  const std::uint64_t start = GetTickCount64();
  SetTimer(w, 1, 10, nullptr);
  AdvanceClock(60);
  EXPECT_GE(GetTickCount64() - start, 60u);
  EXPECT_GE(ticks, 1);
}

struct MetricCase {
  int index;
  int value;
};

// Needs no state; it exists to give each index and value pair a test of its own.
class Metrics : public ::testing::TestWithParam<MetricCase> {};

TEST_P(Metrics, HaveTheirFixedValues) { EXPECT_EQ(GetSystemMetrics(GetParam().index), GetParam().value); }

// Layout code can rely on these values being the same on every machine. The last row shows that an
// index nobody knows yields 0.
INSTANTIATE_TEST_SUITE_P(
    Fixed, Metrics,
    ::testing::Values(MetricCase{SM_CXVSCROLL, 17}, MetricCase{SM_CYHSCROLL, 17},
                      MetricCase{SM_CXHSCROLL, 17}, MetricCase{SM_CYVSCROLL, 17},
                      MetricCase{SM_CXHTHUMB, 17}, MetricCase{SM_CYVTHUMB, 17},
                      MetricCase{SM_CXCURSOR, 32}, MetricCase{SM_CYCURSOR, 32},
                      MetricCase{SM_CXSCREEN, 1920}, MetricCase{SM_CYSCREEN, 1080},
                      MetricCase{SM_CXBORDER, 1}, MetricCase{SM_CXEDGE, 2},
                      MetricCase{SM_CXDOUBLECLK, 4}, MetricCase{SM_CXDRAG, 4},
                      MetricCase{SM_CXSMICON, 16}, MetricCase{SM_SWAPBUTTON, 0},
                      MetricCase{SM_MOUSEWHEELPRESENT, 1}, MetricCase{-12345, 0}));

// The work area equals the whole 1920 by 1080 screen, so nothing is reserved for a task bar. An
// unknown action must return FALSE.
TEST(SystemParameters, WheelLinesDoubleClickTimeAndWorkArea) {
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1080}));
  EXPECT_FALSE(SystemParametersInfo(0xDEAD, 0, &lines, 0));
}

// The manual clock stands still, so none of the many timers comes due while they are being set.
TEST(Timers, SetTimerFailsPastTheQuotaOfTimers) {
  ManualClockScope clock;
  TestWindows t;
  HWND w = t.create("w", WS_POPUP, 0, 0, 10, 10);
  // The loop stops at the first refused id, which means that id - 1 timers are in place. That
  // number is used again below to show that a freed place can be taken.
  UINT_PTR id = 1;
  while (SetTimer(w, id, 1000, nullptr) != 0) ++id;
  // Read before any other call, which might replace the error code.
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  EXPECT_GT(id, 1000u) << "the quota is the system's, not a handful";
  // Timer 1 already exists, so it is only changed, and this succeeds although the quota is full.
  EXPECT_NE(SetTimer(w, 1, 500, nullptr), 0u) << "changing a timer takes no more";
  ASSERT_TRUE(KillTimer(w, 1));
  EXPECT_NE(SetTimer(w, id, 1000, nullptr), 0u) << "a killed timer frees a place";
  DestroyWindow(w);
}
