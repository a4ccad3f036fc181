/*
 * Runs a form from loading to release: it reads the stored form text after construction, creates
 * the window, shows and closes the form, and runs the modal loop. Visibility changes arrive as
 * CM_SHOWINGCHANGED, which places the form, raises the events and moves the focus. Focus changes
 * pass through SetFocusedControl, which keeps Screen, the active control and the chain of entered
 * controls in step and sends the enter, exit and activation messages. Handlers may move the focus
 * or close the form in the middle of these steps, so freeing is posted where there is a window and
 * focus steps check whether they were overtaken.
 */
#include "vcl/kernel/Form.h"

#include "vcl/kernel/Application.h"
#include "vcl/kernel/Screen.h"
#include <functional>
#include <vector>

#include "winapi/Windows.h"

// --- IDesignerHook --------------------------------------------------------------------------

bool IDesignerHook::IsDesignMsg(TControl* Sender, TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MOUSEMOVE:
      // A zero answer to the hit test gives the mouse message to the designer; a control that
      // answers otherwise handles the mouse itself, even at design time.
      return Sender->Perform(CM_DESIGNHITTEST, Message.WParam, Message.LParam) == 0;
    default:
      return false;
  }
}

// --- TCustomForm: life -------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomControl(AOwner) {
  // The fields are set directly, not through setters, as no window exists yet that would have to
  // follow.
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FParentShowHint = false;
  FShowHint = false;
  FColor = clBtnFace;
  if (Screen) Screen->AddForm(this);
}

void TCustomForm::AfterConstruction() {
  TCustomControl::AfterConstruction();
  // A second call, or one made while the form text is being read, must not load the form or raise
  // OnCreate again.
  if (FCreated || FCreating) return;
  FCreating = true;
  try {
    // The form text is looked up by class name in the module that holds the class. A form built
    // purely in code has none and goes straight on to OnCreate.
    const std::string Text = FindFormFile(ClassName(), ModuleFromAddress(ClassType()));
    if (!Text.empty()) ReadFormText(Text);
    // Comes after the reading, so OnCreate finds the stored components and properties in place.
    DoCreate();
  } catch (...) {
    FCreating = false;
    throw;
  }
  FCreating = false;
  FCreated = true;
  // A form stored visible shows once it is complete.
  if (FVisible && !FShowing) UpdateControlState();
}

void TCustomForm::BeforeDestruction() {
  // OnDestroy runs before the base class begins the teardown, while the form's components can
  // still be used.
  if (!IsDestroying()) DoDestroy();
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  TCustomControl::BeforeDestruction();
  if (Screen) Screen->RemoveForm(this);
}

TCustomForm::~TCustomForm() {
  // Repeated here because a derived constructor that throws gets this destructor without
  // BeforeDestruction, and Screen must not keep a pointer to the form.
  if (Screen) Screen->RemoveForm(this);
}

void TCustomForm::UpdateControlState() {
  // Showing waits until the whole form has been read; AfterConstruction catches up for a form
  // stored visible.
  if (FReadingForm) return;
  TCustomControl::UpdateControlState();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::DoDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    // The form does not own these pointers and must drop them before the component is gone.
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
  }
  if (FDesigner) FDesigner->Notification(AComponent, Operation);
}

// --- The window ------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // The base class prepares a child window; a form is a top-level one unless it has a parent, in
  // which case the child styles go back in below.
  Params.Style &= ~(WS_CHILD | WS_CLIPSIBLINGS);
  Params.ExStyle &= ~WS_EX_CONTROLPARENT;
  Params.WndParent = FParentWindow;
  if (FParent) {
    // Docked or placed inside another control: a child window there.
    Params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
    Params.WndParent = FParent->Handle();
  }
  Params.Style |= WS_CLIPCHILDREN;
  switch (FBorderStyle) {
    case bsNone: Params.Style |= WS_POPUP; break;
    case bsSingle: case bsToolWindow: Params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsDialog: Params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU; Params.ExStyle |= WS_EX_DLGMODALFRAME; break;
    case bsSizeable: case bsSizeToolWin: Params.Style |= WS_OVERLAPPEDWINDOW; break;
  }
  // The tool window styles share the frames of bsSingle and bsSizeable and differ only in this
  // flag, which gives the small caption.
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
  // Forms keep their client area free of the class redraw flags: they repaint
  // what changed.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
  // Without this class style Windows sends no double-click messages to the window.
  Params.WindowClass.style |= CS_DBLCLKS;
}

void TCustomForm::SetClientSize(int AWidth, int AHeight) {
  // The size of the frame is settled only with a real window, so the wanted client size is kept
  // and applied again in CreateWnd.
  if (!FHandle) FPendingClientSize = SIZE{AWidth, AHeight};
  TCustomControl::SetClientSize(AWidth, AHeight);
}

void TCustomForm::CreateWnd() {
  TCustomControl::CreateWnd();
  if (FPendingClientSize.cx > 0 || FPendingClientSize.cy > 0) {
    const SIZE Wanted = FPendingClientSize;
    FPendingClientSize = SIZE{};
    // A dimension that was not asked for keeps its current value: a pending size of 400 by 0 sets
    // the width to 400 and leaves the height alone.
    TCustomControl::SetClientSize(Wanted.cx > 0 ? Wanted.cx : ClientWidth(), Wanted.cy > 0 ? Wanted.cy : ClientHeight());
  }
  if (FWindowState == wsMaximized) ::ShowWindow(FHandle, SW_MAXIMIZE);
}

POINT TCustomForm::GetClientOrigin() const {
  if (FHandle) return TWinControl::GetClientOrigin();
  // Without a window the form's own top left corner stands in; the frame is not counted.
  return POINT{FLeft, FTop};
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is part of the window's creation styles, so a change needs a new window. At design
  // time the value is only stored.
  if (!IsDesigning()) RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  // For a hidden form the state is only remembered; CMShowingChanged reads it when the form shows.
  if (FHandle && FShowing) {
    // Indexed by the state, so the order must match TWindowState.
    const int Commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_MAXIMIZE};
    ::ShowWindow(FHandle, Commands[Value]);
  }
}

void TCustomForm::Paint() {
  // The form's own area is erased by WM_ERASEBKGND; subclasses draw on top.
}

// --- Showing and closing -------------------------------------------------------------------------

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::PlaceOnScreen() {
  // Placed once only: a form that is hidden and shown again stays where the user moved it. A form
  // inside a parent is not placed at all.
  if (FPositioned || FParent) return;
  FPositioned = true;
  int X = FLeft, Y = FTop;
  switch (FPosition) {
    case poScreenCenter: case poDesktopCenter:
      // A form 320 wide on a screen of 1920 gets X = (1920 - 320) / 2 = 800.
      X = (Screen->Width() - FWidth) / 2;
      Y = (Screen->Height() - FHeight) / 2;
      break;
    case poMainFormCenter: case poOwnerFormCenter: {
      // An owner that is no form gives null, and the main form takes its place. With no form to
      // centre on, or only this one, the stored position stays.
      TCustomForm* Center = FPosition == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
      if (!Center && Application) Center = Application->MainForm();
      if (Center && Center != this) {
        X = Center->Left() + (Center->Width() - FWidth) / 2;
        Y = Center->Top() + (Center->Height() - FHeight) / 2;
      }
      break;
    }
    default: break;
  }
  if (X != FLeft || Y != FTop) SetBounds(X, Y, FWidth, FHeight);
}

void TCustomForm::CMShowingChanged(TMessage&) {
  if (FShowing) {
    // Placing and OnShow come before the window appears, so changes made there are not seen as a
    // jump.
    PlaceOnScreen();
    DoShow();
    ::ShowWindow(FHandle, FWindowState == wsMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
    ::SetActiveWindow(FHandle);
    if (!FActiveControl) SelectFirst();
    SetWindowFocus();
  } else {
    DoHide();
    // Screen must not go on naming a hidden form as the focused one; the next form to take the
    // focus then sends it no CM_DEACTIVATE.
    if (Screen && Screen->FocusedForm() == this) Screen->SetFocusedForm(nullptr);
    ::ShowWindow(FHandle, SW_HIDE);
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  if (OnCloseQuery) OnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TCustomForm::Close() {
  // A modal form is not closed here. The result ends the wait in ShowModal, whose loop calls
  // CloseModal to ask CloseQuery and OnClose.
  if (FModal) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction Action = caHide;
  DoClose(Action);
  // OnClose can still keep the form open by setting caNone.
  if (Action == caNone) return;
  // Closing the main form ends the application, whichever action other than caNone was chosen.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    if (Action == caFree) Release();
    else Hide();
    return;
  }
  switch (Action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

// Asks whether the modal form may close. A refusal by OnCloseQuery, or caNone from OnClose, sets
// the result back to mrNone, and the loop in ShowModal goes on.
void TCustomForm::CloseModal() {
  try {
    TCloseAction Action = caNone;
    if (CloseQuery()) {
      Action = caHide;
      DoClose(Action);
    }
    if (Action == caNone) FModalResult = mrNone;
    else if (Action == caFree) Release();
  } catch (...) {
    // An exception in a handler counts as a refusal: it is reported and the form stays open.
    FModalResult = mrNone;
    if (Application) Application->HandleException(this);
    else throw;
  }
}

namespace {

// The other enabled, visible forms, disabled while a modal form runs.
std::vector<HWND> DisableOtherForms(TCustomForm* Modal) {
  // Only windows that were visible and enabled are recorded. A form already disabled, by its own
  // code or by an outer modal form, is therefore not enabled too early when this one ends.
  std::vector<HWND> Disabled;
  if (!Screen) return Disabled;
  for (int I = 0; I < Screen->FormCount(); ++I) {
    TCustomForm* Form = Screen->Forms(I);
    if (Form == Modal || !Form->HandleAllocated()) continue;
    HWND Window = Form->HandleIfAllocated();
    if (::IsWindowVisible(Window) && ::IsWindowEnabled(Window)) {
      ::EnableWindow(Window, FALSE);
      Disabled.push_back(Window);
    }
  }
  return Disabled;
}

// Windows may have gone while the modal form ran.
void EnableForms(const std::vector<HWND>& Windows) {
  for (HWND Window : Windows)
    if (::IsWindow(Window)) ::EnableWindow(Window, TRUE);
}

}  // namespace

TModalResult TCustomForm::ShowModal() {
  // The form must start hidden, since showing it is part of the modal run, and must not be in such
  // a run already.
  if (FVisible || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  // Whatever holds the mouse, such as a menu or a drag, is told to stop before its window is
  // disabled.
  if (HWND Capture = ::GetCapture()) ::SendMessage(Capture, WM_CANCELMODE, 0, 0);
  ::ReleaseCapture();
  FModal = true;
  const std::vector<HWND> Disabled = DisableOtherForms(this);
  TModalResult Result = mrNone;
  try {
    Show();
    // Reset after Show: a result set before the loop, in OnShow for instance, does not count.
    FModalResult = mrNone;
    do {
      Application->HandleMessage();
      // Hiding the form or ending the application also ends the wait, as a cancel. CloseModal is
      // still asked afterwards.
      if (Application->Terminated() || !FVisible) FModalResult = mrCancel;
      if (FModalResult != mrNone) CloseModal();
    } while (FModalResult == mrNone);
    Result = FModalResult;
  } catch (...) {
    FModal = false;
    // The other forms are enabled before this one hides. Otherwise Windows would find no enabled
    // window of the application to activate and could bring another program to the front.
    EnableForms(Disabled);
    Hide();
    throw;
  }
  FModal = false;
  EnableForms(Disabled);
  Hide();
  return Result;
}

void TCustomForm::Release() {
  // Posting lets the handlers now running on the form return first; CMRelease then frees it from
  // the message loop. Without a window nothing can be posted, and the form is freed at once.
  if (FHandle) ::PostMessage(FHandle, CM_RELEASE, 0, 0);
  else Free();
}

void TCustomForm::CMRelease(TMessage&) { Free(); }

void TCustomForm::WMClose(TMessage&) { Close(); }

// --- Focus -------------------------------------------------------------------------------------------

bool TCustomForm::CanFocus() const { return FVisible && Enabled(); }

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (FActiveControl == Control) return;
  // The control must lie on this form, not be the form, and be able to take the focus. That last
  // test is waived while loading, when controls may not be visible yet.
  if (Control && (Control == this || GetParentForm(Control) != this || !(IsLoading() || Control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  // An inactive form only remembers the control; WMActivate moves the focus there later.
  if (!IsLoading() && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  // Read first: on an active form SetActiveControl has already moved the focus, otherwise SetFocus
  // must activate the form as well.
  const bool WasActive = FActive;
  SetActiveControl(Control);
  if (!WasActive) SetFocus();
}

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ::SetActiveWindow(Handle());
  SetWindowFocus();
}

void TCustomForm::SetWindowFocus() {
  if (!FHandle) return;
  HWND FocusHandle = (FActiveControl && !FDesigner && FActiveControl->HandleAllocated())
                         ? FActiveControl->HandleIfAllocated()
                         : FHandle;
  // Only a window can have the focus, so an active control without one gets it created here.
  if (FActiveControl && !FActiveControl->HandleAllocated()) FocusHandle = FActiveControl->Handle();
  ::SetFocus(FocusHandle);
}

// Sends a focus message and tells whether the focus stayed put. SetFocusedControl raises
// FFocusCount on each call, so a handler that moves the focus changes the count from, say, 7 to 8,
// and the result is false. The caller must then stop, as the newer change has replaced its own.
bool TCustomForm::SendFocusMessage(TWinControl* Target, UINT Msg) {
  const int Count = FFocusCount;
  Target->Perform(Msg, 0, 0);
  return FFocusCount == Count;
}

// Moves the focus from the old control to the new one through the parent chain. Going from an edit
// on one panel to an edit on another sends CM_EXIT to the first edit and its panel, then CM_ENTER
// to the second panel and its edit. Returns false when the change was overtaken or is already
// under way for this control.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  ++FFocusCount;
  if (!FDesigner) FActiveControl = Control != this ? Control : nullptr;
  if (Screen) Screen->SetActive(this, Control);
  // The control is already receiving the focus further up the call stack; that call finishes the
  // work.
  if (Control->FControlState.Contains(csFocusing)) return false;
  Control->FControlState.Include(csFocusing);
  // Clears the flag on each way out, including the early returns and exceptions.
  struct FocusingGuard {
    TWinControl* C;
    ~FocusingGuard() { C->FControlState.Exclude(csFocusing); }
  } Guard{Control};
  if (Screen && Screen->FocusedForm() != this) {
    if (TCustomForm* Old = Screen->FocusedForm()) {
      // Cleared before the message, so code run by CM_DEACTIVATE does not find the old form still
      // focused.
      Screen->SetFocusedForm(nullptr);
      if (!SendFocusMessage(Old, CM_DEACTIVATE)) return false;
    }
    Screen->SetFocusedForm(this);
    if (!SendFocusMessage(this, CM_ACTIVATE)) return false;
  }
  if (!FFocusedControl) FFocusedControl = this;
  if (FFocusedControl != Control) {
    while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
      TWinControl* Leaving = FFocusedControl;
      // Moved on before the message is sent, so a handler that changes the focus starts from a
      // control not yet left.
      FFocusedControl = FFocusedControl->Parent();
      if (!SendFocusMessage(Leaving, CM_EXIT)) return false;
    }
    while (FFocusedControl != Control) {
      // Climbs from the target to the child directly below the current level, so containers are
      // entered from the outside in.
      TWinControl* Entering = Control;
      while (Entering->Parent() != FFocusedControl) Entering = Entering->Parent();
      FFocusedControl = Entering;
      if (!SendFocusMessage(Entering, CM_ENTER)) return false;
    }
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
  }
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  // The chain falls back to the parent of the control being removed, without CM_EXIT, so it never
  // points into a removed part of the form.
  if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
  if (Control->ContainsControl(FActiveControl)) {
    FActiveControl = nullptr;
    // The window that had the focus goes: the form keeps it.
    if (FHandle && FActive && Control != this) ::SetFocus(FHandle);
  }
  if (Screen && Control->ContainsControl(Screen->ActiveControl())) Screen->SetActive(this, nullptr);
}

void TCustomForm::SendCancelModeTo(TControl* Sender) {
  HWND Captured = ::GetCapture();
  // The capture is left alone when the form, the sender or the sender's parent holds it; another
  // holder is told to cancel.
  if (Captured && Captured != FHandle && FindControl(Captured) != Sender->Parent() &&
      FindControl(Captured) != Sender)
    ::SendMessage(Captured, WM_CANCELMODE, 0, 0);
}

void TCustomForm::Activate() {
  if (OnActivate && FActive) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::CMActivate(TMessage&) {
  // Set before Activate, which raises OnActivate only while the flag is true.
  FActive = true;
  Activate();
}

void TCustomForm::CMDeactivate(TMessage&) {
  FActive = false;
  Deactivate();
}

void TCustomForm::WMActivate(TMessage& Message) {
  DefaultHandler(Message);
  // The focus goes to the active control; its WM_SETFOCUS moves the focused
  // form (CM_DEACTIVATE to the old one, CM_ACTIVATE to this one).
  FActive = LOWORD(Message.WParam) != WA_INACTIVE;
  if (FActive && !IsDesigning()) {
    if (!FActiveControl) {
      // A form activated without an active control takes the first one found. The field is set
      // directly because SetWindowFocus below moves the focus anyway.
      if (TWinControl* First = FindNextControl(nullptr, true, true, false)) FActiveControl = First;
    }
    SetWindowFocus();
  }
}

void TCustomForm::WMSetFocus(TMessage& Message) {
  // The form's window got the focus: hand it on to the active control.
  DefaultHandler(Message);
  if (FActiveControl && FActiveControl != this && FActiveControl->HandleAllocated())
    ::SetFocus(FActiveControl->HandleIfAllocated());
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  // GetKeyState is negative while a key is down, so this reads as Alt not pressed. Keys held with
  // Alt go to the base class.
  if (::GetKeyState(VK_MENU) >= 0) {
    switch (Message.WParam) {
      case VK_TAB:
        if (::GetKeyState(VK_CONTROL) >= 0) {
          // Tab moves forwards, Shift+Tab backwards; Ctrl+Tab is left to the base class.
          SelectNext(FActiveControl, ::GetKeyState(VK_SHIFT) >= 0, true);
          Message.Result = 1;
          return;
        }
        break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        if (FActiveControl && FActiveControl->Parent()) {
          // Arrow keys move among the children of the active control's own parent: right and down
          // to the next, left and up to the previous.
          FActiveControl->Parent()->SelectNext(FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
          Message.Result = 1;
        }
        return;
    }
  }
  TCustomControl::Dispatch(Message);
}

// --- Actions -------------------------------------------------------------------------------------

void TCustomForm::UpdateActions() {
  // Owned controls, and the children of the form that others own.
  std::vector<TControl*> Controls;
  std::function<void(TWinControl*)> Collect = [&](TWinControl* Parent) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
      TControl* C = Parent->Controls(I);
      Controls.push_back(C);
      if (auto* W = dynamic_cast<TWinControl*>(C)) Collect(W);
    }
  };
  // The controls are gathered before any action is updated, so children added by an update do not
  // shift the indexes of the walk.
  Collect(this);
  InitiateAction();
  for (TControl* C : Controls)
    if (C->Visible()) C->InitiateAction();
}

void TCustomForm::CMActionMessage(TMessage& Message) {
  // An action that works on a kind of control tries the active control,
  // then the form, then every other control of the form.
  auto Try = [&](TControl* C) { return C && C->Perform(Message.Msg, Message.WParam, Message.LParam) != 0; };
  if (FActiveControl && Try(FActiveControl)) {
    Message.Result = 1;
    return;
  }
  // A copy goes straight to the base class. Performing the message on the form would come back
  // into this method without end, and the copy keeps the caller's result untouched until something
  // has taken the action.
  TMessage Own = Message;
  TCustomControl::Dispatch(Own);
  if (Own.Result != 0) {
    Message.Result = 1;
    return;
  }
  std::function<bool(TWinControl*)> Walk = [&](TWinControl* Parent) {
    for (int I = 0; I < Parent->ControlCount(); ++I) {
      TControl* C = Parent->Controls(I);
      // The active control had its turn at the start. The search stops at the first control that
      // answers with a nonzero result.
      if (C != FActiveControl && C->Visible() && Try(C)) return true;
      if (auto* W = dynamic_cast<TWinControl*>(C); W && Walk(W)) return true;
    }
    return false;
  };
  if (Walk(this)) Message.Result = 1;
}

// --- Message path ------------------------------------------------------------------------------------------

void TCustomForm::WndProc(TMessage& Message) {
  // The form itself always asks its designer; its controls do in design mode.
  if (FDesigner && Message.Msg != CM_RELEASE && !IsDesigning()) {
    // A message the designer claims goes no further. CM_RELEASE is not offered to it, so a form
    // under design can still be freed.
    if (FDesigner->IsDesignMsg(this, Message)) return;
  }
  TCustomControl::WndProc(Message);
}

void TCustomForm::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_ACTIONUPDATE: case CM_ACTIONEXECUTE: return CMActionMessage(Message);
    case CM_ACTIVATE: return CMActivate(Message);
    case CM_DEACTIVATE: return CMDeactivate(Message);
    case CM_RELEASE: return CMRelease(Message);
    case WM_CLOSE: return WMClose(Message);
    case WM_ACTIVATE: return WMActivate(Message);
    case WM_SETFOCUS:
      WMSetFocus(Message);
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

// --- TForm ------------------------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

// --- Published properties -------------------------------------------------------------------------------------

void TCustomForm::DeclareProperties(TPropertyList& p) {
  // The trailing values are the defaults and repeat what the constructor sets, such as clBtnFace
  // for Color and false for ParentFont and Visible. Change both places together.
  p.Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  p.Enumeration("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable);
  p.Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace).Stored(&TControl::IsColorStored);
  p.Integer("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
  p.Integer("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
  p.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false);
  p.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, false);
  p.Enumeration("Position", &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned);
  p.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, false);
  p.Enumeration("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, wsNormal);
  p.Event("OnActivate", &TCustomForm::OnActivate);
  p.Event("OnClose", &TCustomForm::OnClose);
  p.Event("OnCloseQuery", &TCustomForm::OnCloseQuery);
  p.Event("OnCreate", &TCustomForm::OnCreate);
  p.Event("OnDeactivate", &TCustomForm::OnDeactivate);
  p.Event("OnDestroy", &TCustomForm::OnDestroy);
  p.Event("OnHide", &TCustomForm::OnHide);
  p.Event("OnShow", &TCustomForm::OnShow);
}
