/*
 * Makes a BUTTON window click from the parent's notification, an accelerator, Enter or Esc, all of
 * which end in Click. Dispatch routes the messages; a key handler that clicks sets the result to 1
 * and stops, and otherwise passes the message on. FDefault is the lasting setting, while FActive
 * says whether Enter works now: CreateWnd seeds it and CMFocusChanged updates it together with the
 * window style.
 */
#include "vcl/controls/Button.h"

#include <cctype>
#include <unordered_map>

#include "vcl/kernel/Form.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

// ---- TButton ----------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 75, 25);
  FTabStop = true;
}

void TButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, "BUTTON");
  // Push buttons take the procedure that knows default frames and owner
  // drawing; it hands every other kind to the standard one.
  Params.WindowClass.lpfnWndProc = PushButtonWndProc;
  Params.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
  TWinControl::CreateWnd();
  // CreateParams chose the window style from FDefault, so FActive starts out equal to it.
  FActive = FDefault;
}

void TButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  FDefault = Value;
  // Without a window there is nothing to restyle: CreateParams reads FDefault when one is made.
  if (!HandleAllocated()) return;
  // The form re-tells every button which one is the default now.
  if (TCustomForm* Form = GetParentForm(this))
    Form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Form->ActiveControl()));
}

void TButton::SetButtonStyle(bool ADefault) {
  if (!HandleAllocated()) return;
  const DWORD Style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // Compares the type bits alone and sends nothing when they match, which saves a repaint. The
  // final 1 asks for a redraw.
  if ((GetWindowLongPtr(FHandle, GWL_STYLE) & BS_TYPEMASK) != Style) SendMessage(FHandle, BM_SETSTYLE, Style, 1);
}

void TButton::Click() {
  // The result is set first, so code run by the inherited Click can still change it.
  if (TCustomForm* Form = GetParentForm(this)) Form->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CNCommand(TMessage& Message) {
  if (HIWORD(Message.WParam) == BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& Message) {
  const WORD Key = static_cast<WORD>(Message.WParam);
  if (((Key == VK_RETURN && FActive) || (Key == VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TWinControl::Dispatch(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
  auto* Sender = reinterpret_cast<TWinControl*>(Message.LParam);
  // With OK as the default, focus on Help makes Help active and OK inactive; focus on an edit box,
  // or on nothing, makes OK active again.
  if (dynamic_cast<TButton*>(Sender)) FActive = Sender == this;
  else FActive = FDefault;
  SetButtonStyle(FActive);
  TWinControl::Dispatch(Message);
}

void TButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND: return CNCommand(Message);
    case CM_DIALOGKEY: return CMDialogKey(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case CM_FOCUSCHANGED: return CMFocusChanged(Message);
    default: return TWinControl::Dispatch(Message);
  }
}

void TButton::DeclareProperties(TPropertyList& p) {
  p.Component("Action", &TControl::Action, &TControl::SetAction);
  // These defaults match the constructor and the field initialisers, and have to change together
  // with them.
  p.Boolean("Cancel", &TButton::Cancel, &TButton::SetCancel, false);
  p.Boolean("Default", &TButton::Default, &TButton::SetDefault, false);
  p.Integer("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
}

namespace {
// Form files name this class.
const bool ButtonRegistered = [] {
  RegisterClasses({TButton::StaticClass()});
  return true;
}();
}  // namespace
