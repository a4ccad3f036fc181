// The framework's standard controls that the library builds on: the label
// (TCustomLabel, TLabel) and the push button (TButton).
#pragma once

#include <string>

#include "vcl/Alignment.h"
#include "vcl/CustomControl.h"
#include "vcl/Form.h"
#include "vcl/PushButtonWindow.h"
#include "vcl/WinControl.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
KX_ENUM_TYPE(TTextLayout, "tlTop", "tlCenter", "tlBottom");

// True when Str marks the character of virtual key VK as its accelerator
// ("&S" for S; "&&" is a plain ampersand).  Letters compare without case.
bool IsAccel(WORD VK, const std::string& Str);

// ---- TCustomLabel ---------------------------------------------------------

// A windowless control that shows a caption.  With AutoSize (the default)
// it fits its bounds to the text; Alignment, Layout and WordWrap place the
// text, "&" marks an accelerator whose key focuses FocusControl.
class TCustomLabel : public TGraphicControl {
  KX_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  virtual void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  virtual void SetWordWrap(bool Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  virtual void SetShowAccelChar(bool Value);
  bool Transparent() const { return !FControlStyle.Contains(csOpaque); }
  void SetTransparent(bool Value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* Value);
  void SetAutoSize(bool Value) override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

  // Fits the bounds to the text when AutoSize is on (not while loading):
  // the left edge stays for left-aligned, the right edge for right-aligned
  // and the centre for centred labels.
  virtual void AdjustBounds();

protected:
  ~TCustomLabel() override = default;

  // The text to show; the caption here.
  virtual std::string GetLabelText();
  // Measures (DT_CALCRECT: R gets the text's extent) or draws the label
  // text into R; a disabled label draws it embossed.
  virtual void DoDrawText(RECT& R, int Flags);
  // Flags with the alignment mirrored and DT_RTLREADING for right-to-left.
  int DrawTextBiDiModeFlags(int Flags) const;
  void Paint() override;

  void CMTextChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMDialogChar(TMessage& Message);

  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  KX_CLASS(TLabel, TCustomLabel)
public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

protected:
  ~TLabel() override = default;
};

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
