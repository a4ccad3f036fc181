// The framework's label (TCustomLabel, TLabel): a windowless control that
// shows a caption with an accelerator.
#pragma once

#include <string>

#include "vcl/classes/Ownership.h"
#include "vcl/kernel/Accelerators.h"
#include "vcl/kernel/Alignment.h"
#include "vcl/kernel/CustomControl.h"
#include "vcl/kernel/WinControl.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
KX_ENUM_TYPE(TTextLayout, "tlTop", "tlCenter", "tlBottom");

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
  TComponentRef<TWinControl> FFocusControl;
};

class TLabel : public TCustomLabel {
  KX_CLASS(TLabel, TCustomLabel)
public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}

protected:
  ~TLabel() override = default;
};
