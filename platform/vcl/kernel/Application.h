// TApplication: the message loop, the main form, exceptions and hints.
// One instance, the global Application.
//
// Hints: when the mouse rests on a control with ShowHint for HintPause
// milliseconds, the control receives CM_HINTSHOW with a THintInfo that it
// may change; a result of 0 shows the hint window, which hides again after
// HideTimeout (HintHidePause by default) or when the mouse moves to another
// control.  The waits run on window timers, so a manual clock drives them.
#pragma once

#include <exception>
#include <string>

#include "vcl/kernel/Form.h"
#include "vcl/kernel/HintWindow.h"
#include "winapi/Messages.h"

// What CM_HINTSHOW carries; the control may change any field.
struct THintInfo {
  TControl* HintControl = nullptr;
  TClass HintWindowClass = nullptr;
  POINT HintPos{};         // screen position of the hint window
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  RECT CursorRect{};       // the hint stays while the mouse is inside (control coordinates)
  POINT CursorPos{};       // the mouse, in control coordinates
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  std::string HintStr;
  void* HintData = nullptr;
};

using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TShowHintEvent = std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using THintWindowFactory = std::function<THintWindow*(TComponent* Owner)>;

class TApplication : public TComponent {
  KX_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner);

  void Initialize();
  // Makes a form of class T (reading its form file); the first form made
  // becomes MainForm.
  template <class T>
  void CreateForm(T*& Reference) {
    // The reference is set first, so that OnCreate can already use it.
    T* Form = new T(this);
    Reference = Form;
    try {
      Form->AfterConstruction();
    } catch (...) {
      Reference = nullptr;
      Form->Free();
      throw;
    }
    if (!FMainForm) FMainForm = Form;
  }
  // Shows the main form and handles messages until Terminate.
  void Run();
  // Handles every waiting message, then returns.
  void ProcessMessages();
  // Handles one message, or waits for one (after OnIdle) when none waits.
  void HandleMessage();
  void Terminate();
  // Hands an action that has no handler of its own to the active form and
  // its controls (CM_ACTIONEXECUTE / CM_ACTIONUPDATE); true when one took it.
  bool ExecuteAction(TBasicAction* Action);
  bool UpdateAction(TBasicAction* Action);
  bool Terminated() const { return FTerminated; }
  // Clears Terminated so that a later Run can loop again (tests run more
  // than one program in one process).
  void ResetTerminated() { FTerminated = false; }

  // Reports the exception in flight: OnException when assigned, else
  // ShowException.  Call inside a catch block.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  // The text ShowException reported last (also written to stderr).
  const std::string& LastExceptionMessage() const { return FLastExceptionMessage; }

  // While set, keyboard messages go to this window whatever has the focus
  // (a pop-up menu that is being tracked takes the keys this way).
  HWND KeyboardGrab() const { return FKeyboardGrab; }
  void SetKeyboardGrab(HWND Window) { FKeyboardGrab = Window; }

  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Form) { FMainForm = Form; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value);
  // The long part of the hint of the control under the mouse (for a status
  // bar); OnHint fires when it changes.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  HWND Handle();

  // --- Hints ----------------------------------------------------------------------
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int Value) { FHintShortPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  void CancelHint();
  void ActivateHint(POINT CursorPos);
  // The window that shows hints; null until the first hint.
  THintWindow* HintWindow() const { return FHintWindow; }
  bool HintShowing() const;
  TControl* HintControl() const { return FHintControl; }
  // Replaces the hint window (a restyled one); the old one is freed.
  void SetHintWindowFactory(THintWindowFactory Factory);
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;

  // Called by the controls.
  void HintMouseMessage(TControl* Control, TMessage& Message);
  void ControlDestroyed(TControl* Control);

protected:
  ~TApplication() override;

private:
  enum THintTimerMode { htNone, htShowHint, htHideHint };
  bool ProcessMessage(MSG& Msg);
  void Idle();
  void StartHintTimer(int Value, THintTimerMode Mode);
  void StopHintTimer();
  void HintTimerExpired();
  static LRESULT WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  std::string FTitle;
  std::string FHint;
  std::string FLastExceptionMessage;
  bool FTerminated = false;
  bool FRunning = false;
  bool FShowHint = true;
  bool FHintActive = false;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  TColor FHintColor = clInfoBk;
  TControl* FHintControl = nullptr;
  HWND FKeyboardGrab = nullptr;
  RECT FHintCursorRect{};
  THintWindow* FHintWindow = nullptr;
  THintWindowFactory FHintWindowFactory;
  THintTimerMode FTimerMode = htNone;
};

extern TApplication* Application;
// Frees the application with the forms it owns (before the window system
// goes away at the end of a program).
void DoneApplication();

// The first part of a hint ("short|long" gives "short") and the second.
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);
