// The framework's push button (TButton): a window of the BUTTON class that
// clicks from the mouse, the keyboard and the form's default and cancel keys.
#pragma once

#include "vcl/kernel/Accelerators.h"
#include "vcl/kernel/Form.h"
#include "vcl/kernel/WinControl.h"
#include "vcl/controls/PushButtonWindow.h"

// ---- TButton ---------------------------------------------------------------

// A push button: a window of the BUTTON class.  Its clicks come back from
// the parent as CN_COMMAND/BN_CLICKED.  While it has the focus it is the
// form's default button (Enter clicks it); otherwise the button with
// Default does; Esc clicks the Cancel button.  A click sets the form's
// ModalResult to the button's (ending the form's ShowModal when not mrNone).
class TButton : public TWinControl {
  KX_CLASS(TButton, TWinControl)
public:
  explicit TButton(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Whether Enter clicks this button now (focused, or the default one
  // while no other button has the focus).
  bool Active() const { return FActive; }

  void Click() override;
  // Shows the button as the default one or not (BS_DEFPUSHBUTTON).
  virtual void SetButtonStyle(bool ADefault);
  void Dispatch(TMessage& Message) override;

protected:
  ~TButton() override = default;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

  void CNCommand(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);

  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};
