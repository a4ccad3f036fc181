/*
 * Runs the program's message loop, reports exceptions, and times the hint window through one
 * hidden window and a single timer. Run repeats HandleMessage, which takes one message from the
 * queue or, when there is none, calls Idle, which may wait for the next. For hints,
 * HintMouseMessage remembers the control under the mouse and starts a wait; the timer message
 * leads to HintTimerExpired, which shows or cancels the hint. FHintControl, FHintActive,
 * FHintCursorRect and FTimerMode carry the state between these steps, and CancelHint resets all of
 * them but the rectangle.
 */
#include "vcl/kernel/Application.h"

#include <cstdio>
#include <new>

#include "vcl/kernel/ControlCanvas.h"
#include "vcl/rtl/SysConst.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/kernel/Screen.h"
#include "winapi/Windows.h"

TApplication* Application = nullptr;

namespace {

constexpr const char* AppWindowClass = "TApplicationWindow";
constexpr UINT_PTR HintTimerId = 1;

// The framework's two globals live as long as the library; a program that
// does not call DoneApplication has them freed here while it exits.  What
// C++ makes on first use is destroyed in the reverse order of its making,
// so whatever freeing the globals touches must be made before them: the
// list of canvases with a DC, and the DC and GDI object tables that the
// screen opens when it reads the display's resolution.  Made later, those
// would be gone when the forms and the hint window give back their DCs.
struct GlobalsLifetime {
  GlobalsLifetime() {
    OpenDeviceContextList();
    Screen = new TScreen(nullptr);
    Application = new TApplication(nullptr);
  }
  // The application goes first: the forms it owns report their end to Screen through
  // ControlDestroyed, so Screen has to outlive them. After an earlier DoneApplication the first
  // call finds a null pointer and returns.
  ~GlobalsLifetime() {
    DoneApplication();
    FreeAndNil(Screen);
  }
} gGlobals;

// The control whose hint shows: the control itself or the nearest parent
// with ShowHint, never a control in design mode.
TControl* GetHintControl(TControl* Control) {
  while (Control && !Control->ShowHint()) Control = Control->Parent();
  if (Control && Control->ComponentState().Contains(csDesigning)) return nullptr;
  return Control;
}

// The hint text of a control, taken from its parents when it has none.
std::string GetHintOf(TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (!Control->Hint().empty()) return Control->Hint();
  return {};
}

bool PointIn(const RECT& R, POINT P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

}  // namespace

void DoneApplication() {
  if (!Application) return;
  Application->CancelHint();
  FreeAndNil(Application);
}

// For "Open|Opens a file" the bar is at index 4, so this gives "Open" and GetLongHint gives "Opens
// a file". Without a bar both return the whole text.
std::string GetShortHint(const std::string& Hint) {
  const auto Bar = Hint.find('|');
  return Bar == std::string::npos ? Hint : Hint.substr(0, Bar);
}

std::string GetLongHint(const std::string& Hint) {
  const auto Bar = Hint.find('|');
  return Bar == std::string::npos ? Hint : Hint.substr(Bar + 1);
}

// --- Life -------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

// The timer is stopped first because KillTimer needs FHandle, and the window itself goes last.
// FHintControl is cleared early so that a control destroyed on the way no longer matches it in
// ControlDestroyed.
TApplication::~TApplication() {
  StopHintTimer();
  FHintControl = nullptr;
  if (FHintWindow) FreeAndNil(FHintWindow);
  DestroyComponents();
  if (FHandle) {
    ::DestroyWindow(FHandle);
    FHandle = nullptr;
  }
}

void TApplication::Initialize() {}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
  // Without a window nothing is lost: Handle passes FTitle when it creates one.
  if (FHandle) ::SetWindowText(FHandle, Value.c_str());
}

void TApplication::SetHint(const std::string& Value) {
  if (FHint == Value) return;
  FHint = Value;
  if (OnHint) OnHint(this);
}

// The window is made on first use. The class may already be registered, for instance by an earlier
// TApplication in the same process, so it is looked up first. If creation fails, FHandle stays
// null and the next call tries again.
HWND TApplication::Handle() {
  if (FHandle) return FHandle;
  WNDCLASS Existing{};
  if (!::GetClassInfo(nullptr, AppWindowClass, &Existing)) {
    WNDCLASS Class{};
    Class.lpfnWndProc = &TApplication::WindowProcedure;
    Class.lpszClassName = AppWindowClass;
    ::RegisterClass(&Class);
  }
  // A hidden window that carries the application's timers.
  FHandle = ::CreateWindowEx(WS_EX_TOOLWINDOW, AppWindowClass, FTitle.c_str(), WS_POPUP, 0, 0, 0, 0,
                             nullptr, nullptr, nullptr, nullptr);
  return FHandle;
}

LRESULT TApplication::WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive while CreateWindowEx is still running find FHandle unset and take the
  // default path below.
  if (msg == WM_TIMER && Application && Application->FHandle == hwnd && wParam == HintTimerId) {
    // An exception must not travel through the window system's code that called this procedure, so
    // it is reported here.
    try {
      Application->HintTimerExpired();
    } catch (...) {
      Application->HandleException(Application);
    }
    return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// --- The message loop -------------------------------------------------------------------------

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!::PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // Returning true for WM_QUIT keeps HandleMessage from going to Idle, and Run then sees
  // FTerminated and leaves its loop.
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  // A key press or click hides a showing hint.
  if (HintShowing() && (Msg.message == WM_KEYDOWN || Msg.message == WM_SYSKEYDOWN ||
                        Msg.message == WM_LBUTTONDOWN || Msg.message == WM_RBUTTONDOWN ||
                        Msg.message == WM_MBUTTONDOWN))
    CancelHint();
  const bool KeyMessage = Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST;
  // IsWindow guards against a grab window that was destroyed without the grab being cleared; the
  // keys then go to their normal target.
  if (KeyMessage && FKeyboardGrab && ::IsWindow(FKeyboardGrab)) Msg.hwnd = FKeyboardGrab;
  ::TranslateMessage(&Msg);
  ::DispatchMessage(&Msg);
  FreeDeviceContexts();
  return true;
}

// Idle is not called, so this never waits. A WM_QUIT taken here is not lost, because FTerminated
// stays set and ends the loop in Run.
void TApplication::ProcessMessages() {
  MSG Msg{};
  while (ProcessMessage(Msg)) {
  }
}

void TApplication::Idle() {
  // OnIdle sets Done to false to be called again at once. Left at true, the program sleeps in
  // WaitMessage until a message arrives.
  bool Done = true;
  try {
    if (OnIdle) OnIdle(this, Done);
    // Actions refresh their state while the program has nothing to do.
    if (Screen)
      for (int I = 0; I < Screen->FormCount(); ++I) {
        TCustomForm* Form = Screen->Forms(I);
        if (Form->Visible()) Form->UpdateActions();
      }
  } catch (...) {
    HandleException(this);
  }
  if (Done && !FTerminated) ::WaitMessage();
}

void TApplication::HandleMessage() {
  MSG Msg{};
  if (!ProcessMessage(Msg)) Idle();
}

void TApplication::Run() {
  FRunning = true;
  try {
    if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
    while (!FTerminated) HandleMessage();
  } catch (...) {
    // The flag is cleared on this path too, since Terminate uses it to choose between posting
    // WM_QUIT and setting FTerminated.
    FRunning = false;
    throw;
  }
  FRunning = false;
}

bool TApplication::ExecuteAction(TBasicAction* Action) {
  TCustomForm* Form = Screen ? Screen->ActiveForm() : nullptr;
  return Form && Form->Perform(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(Action)) != 0;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
  TCustomForm* Form = Screen ? Screen->ActiveForm() : nullptr;
  return Form && Form->Perform(CM_ACTIONUPDATE, 0, reinterpret_cast<LPARAM>(Action)) != 0;
}

// While Run is looping, WM_QUIT lets the messages already posted be handled first. Before Run, the
// flag alone keeps the loop from starting.
void TApplication::Terminate() {
  if (FRunning) ::PostQuitMessage(0);
  else FTerminated = true;
}

// --- Exceptions -----------------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  try {
    // Throwing the exception again lets the catch clauses sort it by type. bad_alloc must come
    // before std::exception, its base class, or it would never be reached.
    std::rethrow_exception(Current);
  } catch (const std::bad_alloc&) {
    // A failed allocation reaches the handlers as the framework's own error.
    const EOutOfMemory OutOfMemory(SOutOfMemory);
    if (OnException) OnException(Sender, OutOfMemory);
    else ShowException(OutOfMemory);
  } catch (const std::exception& E) {
    if (OnException) OnException(Sender, E);
    else ShowException(E);
  } catch (...) {
    const Exception Unknown("Unknown exception");
    if (OnException) OnException(Sender, Unknown);
    else ShowException(Unknown);
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string Message = E.what();
  // "Disk full" is reported as "Disk full.", while a text that already ends in a full stop stays
  // as it is.
  if (!Message.empty() && Message.back() != '.') Message += '.';
  FLastExceptionMessage = Message;
  std::fprintf(stderr, "%s: %s\n", FTitle.empty() ? "Exception" : FTitle.c_str(), Message.c_str());
}

// --- Hints ----------------------------------------------------------------------------------------------

void TApplication::SetShowHint(bool Value) {
  if (FShowHint == Value) return;
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::SetHintWindowFactory(THintWindowFactory Factory) {
  // The hint is cancelled while the old window still exists. The new factory is first used when
  // ActivateHint next needs a window.
  CancelHint();
  FreeAndNil(FHintWindow);
  FHintWindowFactory = std::move(Factory);
}

bool TApplication::HintShowing() const { return FHintWindow && FHintWindow->IsHintShowing(); }

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  const TWMMouse& Mouse = Message.As<TWMMouse>();
  POINT CursorPos{};
  try {
    CursorPos = Control->ClientToScreen(Mouse.Pos());
  } catch (const EInvalidOperation&) {
    return;  // a control without a parent window shows no hints
  }
  // The long hint is set before ShowHint is looked at, so a status bar follows the mouse even when
  // hint windows are turned off.
  SetHint(GetLongHint(GetHintOf(Control)));
  if (!FShowHint) return;
  TControl* NewHintControl = GetHintControl(Control);
  if (!NewHintControl || !NewHintControl->ShowHint()) {
    CancelHint();
    return;
  }
  // Inside the rectangle of the hint already shown nothing changes. During the wait the rectangle
  // is empty and PointIn is false, so each mouse move starts the wait again.
  if (NewHintControl == FHintControl && PointIn(FHintCursorRect, CursorPos)) return;
  const bool WasActive = FHintActive;
  int Pause = WasActive ? FHintShortPause : FHintPause;
  NewHintControl->Perform(CM_HINTSHOWPAUSE, WasActive ? 1 : 0, reinterpret_cast<LPARAM>(&Pause));
  CancelHint();
  // CancelHint has just cleared the flag. Putting it back keeps the short pause, 50 instead of 500
  // by default, while the mouse goes from one hint to the next.
  FHintActive = WasActive;
  FHintControl = NewHintControl;
  FHintCursorRect = RECT{};
  StartHintTimer(Pause, htShowHint);
}

void TApplication::StartHintTimer(int Value, THintTimerMode Mode) {
  StopHintTimer();
  FTimerMode = Mode;
  // If no timer can be had, the step it would have led to is taken at once: the hint is shown, or
  // the showing one is cancelled.
  if (!::SetTimer(Handle(), HintTimerId, static_cast<UINT>(Value), nullptr)) {
    FTimerMode = htNone;
    if (Mode == htShowHint) {
      POINT P{};
      ::GetCursorPos(&P);
      ActivateHint(P);
    } else {
      CancelHint();
    }
  }
}

void TApplication::StopHintTimer() {
  if (FTimerMode != htNone && FHandle) ::KillTimer(FHandle, HintTimerId);
  FTimerMode = htNone;
}

void TApplication::HintTimerExpired() {
  // The mode is read before StopHintTimer resets it. The timer has to be stopped because a window
  // timer keeps firing until it is killed.
  const THintTimerMode Mode = FTimerMode;
  StopHintTimer();
  if (Mode == htShowHint) {
    POINT P{};
    ::GetCursorPos(&P);
    ActivateHint(P);
  } else if (Mode == htHideHint) {
    CancelHint();
  }
}

void TApplication::ActivateHint(POINT CursorPos) {
  if (!FHintControl) return;
  THintInfo HintInfo;
  HintInfo.HintControl = FHintControl;
  // Starting from the class of the present window means that a control which leaves this field
  // alone keeps that window.
  HintInfo.HintWindowClass = FHintWindow ? FHintWindow->ClassType() : THintWindow::StaticClass();
  HintInfo.HintPos = POINT{CursorPos.x, CursorPos.y + ::GetSystemMetrics(SM_CYCURSOR)};
  HintInfo.HintMaxWidth = Screen ? Screen->Width() : ::GetSystemMetrics(SM_CXSCREEN);
  HintInfo.HintColor = FHintColor;
  HintInfo.CursorRect = FHintControl->ClientRect();
  HintInfo.CursorPos = FHintControl->ScreenToClient(CursorPos);
  HintInfo.HintStr = GetShortHint(GetHintOf(FHintControl));
  HintInfo.ReshowTimeout = 0;
  HintInfo.HideTimeout = FHintHidePause;
  // The control answers first and OnShowHint is asked only when it agreed; both may change
  // HintInfo before it is used.
  bool CanShow = FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&HintInfo)) == 0;
  if (CanShow && OnShowHint) OnShowHint(HintInfo.HintStr, CanShow, HintInfo);
  // FHintControl is tested again because a handler may have cancelled the hint in the meantime.
  FHintActive = CanShow && FHintControl;
  if (FHintActive && !HintInfo.HintStr.empty()) {
    // The control may ask for another hint window class.
    if (FHintWindow && HintInfo.HintWindowClass && FHintWindow->ClassType() != HintInfo.HintWindowClass &&
        HintInfo.HintWindowClass->InheritsFrom(THintWindow::StaticClass()) && HintInfo.HintWindowClass->create)
      FreeAndNil(FHintWindow);
    if (!FHintWindow) {
      if (HintInfo.HintWindowClass && HintInfo.HintWindowClass != THintWindow::StaticClass() &&
          HintInfo.HintWindowClass->InheritsFrom(THintWindow::StaticClass()) && HintInfo.HintWindowClass->create)
        FHintWindow = static_cast<THintWindow*>(HintInfo.HintWindowClass->create(this));
      else
        FHintWindow = FHintWindowFactory ? FHintWindowFactory(this) : new THintWindow(this);
    }
    FHintWindow->SetColor(HintInfo.HintColor);
    RECT R = FHintWindow->CalcHintRect(HintInfo.HintMaxWidth, HintInfo.HintStr, HintInfo.HintData);
    // CalcHintRect measures without a position, so the result is moved to HintPos: 0,0,80,20 at
    // 300,400 becomes 300,400,380,420.
    R = RECT{R.left + HintInfo.HintPos.x, R.top + HintInfo.HintPos.y, R.right + HintInfo.HintPos.x,
             R.bottom + HintInfo.HintPos.y};
    FHintWindow->ActivateHint(R, HintInfo.HintStr);
    const POINT TopLeft = FHintControl->ClientToScreen(POINT{HintInfo.CursorRect.left, HintInfo.CursorRect.top});
    const POINT BottomRight =
        FHintControl->ClientToScreen(POINT{HintInfo.CursorRect.right, HintInfo.CursorRect.bottom});
    // Kept in screen coordinates, since HintMouseMessage compares it with a screen position.
    FHintCursorRect = RECT{TopLeft.x, TopLeft.y, BottomRight.x, BottomRight.y};
    if (HintInfo.ReshowTimeout > 0) StartHintTimer(HintInfo.ReshowTimeout, htShowHint);
    else if (HintInfo.HideTimeout > 0) StartHintTimer(HintInfo.HideTimeout, htHideHint);
    return;
  }
  // Nothing was shown: the control may ask to be tried again later, otherwise the hint state is
  // cleared.
  if (HintInfo.ReshowTimeout > 0) StartHintTimer(HintInfo.ReshowTimeout, htShowHint);
  else CancelHint();
}

void TApplication::CancelHint() {
  // A hint that is still waiting has a control but no showing window, and it must go on to
  // StopHintTimer below.
  if (!FHintControl && !HintShowing()) return;
  if (FHintWindow && FHintWindow->HandleAllocated())
    ::ShowWindow(FHintWindow->HandleIfAllocated(), SW_HIDE);
  if (FHintWindow) FHintWindow->SetVisible(false);
  FHintControl = nullptr;
  FHintActive = false;
  StopHintTimer();
}

// Drops the application's plain pointers to a control that is going away. A hint window freed by
// someone else is only forgotten here, so it is not freed twice.
void TApplication::ControlDestroyed(TControl* Control) {
  if (Control == FMainForm) FMainForm = nullptr;
  if (Control == FHintControl) CancelHint();
  if (Control == FHintWindow) FHintWindow = nullptr;
}
