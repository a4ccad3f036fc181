/*
 * Each timer owns a hidden window whose user data points back to it. Ticks reach WindowProcedure,
 * which finds the timer there and calls Timer, and that runs the handler. The setters store their
 * value and go through UpdateTimer, which alone starts or kills the window timer and keeps
 * FRunning in step with it.
 */
#include "vcl/controls/Timer.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/kernel/Application.h"
#include "vcl/rtl/SysUtils.h"

namespace {

constexpr const char* kTimerWindowClass = "TPUtilWindow";
// One id is enough, since each timer has a window of its own.
constexpr UINT_PTR kTimerId = 1;
constexpr const char* kNoTimers = "Not enough timers available";

void RegisterTimerWindowClass(WNDPROC Procedure) {
  WNDCLASS Existing{};
  if (::GetClassInfo(nullptr, kTimerWindowClass, &Existing)) return;
  WNDCLASS Class{};
  Class.lpfnWndProc = Procedure;
  Class.lpszClassName = kTimerWindowClass;
  ::RegisterClass(&Class);
}

}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  RegisterTimerWindowClass(&TTimer::WindowProcedure);
  // A hidden window that only carries the timer.
  FWindowHandle = ::CreateWindowEx(WS_EX_TOOLWINDOW, kTimerWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
  if (!FWindowHandle) throw EOutOfResources("Error creating window");
  ::SetWindowLongPtr(FWindowHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TTimer::~TTimer() {
  // Disabled first, so that UpdateTimer kills the window timer and returns before it could start
  // another or throw.
  FEnabled = false;
  UpdateTimer();
  ::SetWindowLongPtr(FWindowHandle, GWLP_USERDATA, 0);
  ::DestroyWindow(FWindowHandle);
}

LRESULT TTimer::WindowProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Self = reinterpret_cast<TTimer*>(::GetWindowLongPtr(Window, GWLP_USERDATA));
  // Self is null for messages sent while CreateWindowEx runs, before the constructor has stored
  // the pointer.
  if (Msg != WM_TIMER || !Self || WParam != kTimerId) return ::DefWindowProc(Window, Msg, WParam, LParam);
  try {
    Self->Timer();
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(Self);
  }
  return 0;
}

void TTimer::UpdateTimer() {
  if (FRunning) ::KillTimer(FWindowHandle, kTimerId);
  // Cleared before the early return and the throw, so FRunning stays false when no timer was
  // started.
  FRunning = false;
  if (FInterval == 0 || !FEnabled || !FOnTimer) return;
  if (!::SetTimer(FWindowHandle, kTimerId, FInterval, nullptr)) throw EOutOfResources(kNoTimers);
  FRunning = true;
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  // Unlike the other setters this has no check for an equal value: assigning the same handler
  // again also restarts the interval.
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::Timer() {
  if (!FOnTimer) return;
  // A copy runs: a handler that frees the timer frees FOnTimer with it.
  const TNotifyEvent Handler = FOnTimer;
  Handler(this);
}

void TTimer::DeclareProperties(TPropertyList& p) {
  p.Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true);
  p.Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000);
  p.Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

namespace {
// Form files name this class.
const bool TimerRegistered = [] {
  RegisterClass(TTimer::StaticClass());
  return true;
}();
}  // namespace
