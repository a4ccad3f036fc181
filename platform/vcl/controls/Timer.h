// TTimer: a component that calls OnTimer every Interval milliseconds while
// it is Enabled, on a window timer of a hidden window of its own.
//
// The window timer runs only while Enabled, Interval is not 0 and OnTimer
// is assigned; every change of the three restarts it, so the next tick
// comes a whole Interval after the change.  Ticks come from the message
// loop (the manual clock in tests).  An exception raised by OnTimer goes to
// Application->HandleException.
#pragma once

#include "vcl/classes/Component.h"
#include "winapi/Windows.h"

class TTimer : public TComponent {
  KX_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds between ticks; 0 stops the timer.  Intervals below 10 ms
  // tick every 10 ms, as window timers do.
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

protected:
  ~TTimer() override;
  // Calls OnTimer; descendants override it to act on each tick.
  virtual void Timer();

private:
  static LRESULT WindowProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
  void UpdateTimer();

  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  HWND FWindowHandle = nullptr;
  bool FRunning = false;
};
