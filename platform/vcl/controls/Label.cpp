/*
 * Shows a caption that is measured and drawn by the same virtual routine, DoDrawText, with
 * DT_CALCRECT choosing measurement. Setters that alter the text's extent call AdjustBounds, which
 * measures and resizes the label, and then repaint; those that only move the text inside its
 * bounds just repaint. Text, font and accelerator messages arrive through Dispatch. Paint fills
 * the background unless the label is transparent, then places the text by Alignment and Layout.
 */
#include "vcl/controls/Label.h"

#include <cctype>
#include <unordered_map>

#include "vcl/kernel/Form.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

// ---- TCustomLabel ------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // This style bit is the only record of transparency: Transparent() reads it and SetTransparent
  // flips it.
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 65, 17);
  // Set directly, because SetAutoSize would measure the text during construction.
  FAutoSize = true;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Transparent() == Value) return;
  if (Value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  FFocusControl.Set(Value);
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  TGraphicControl::SetAutoSize(Value);
  // Returns at once when AutoSize has just been turned off, so the label then keeps its present
  // size.
  AdjustBounds();
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds does nothing while the label is being read or loaded, so the size is worked out
  // here once the properties are in.
  AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
}

std::string TCustomLabel::GetLabelText() { return Caption(); }

int TCustomLabel::DrawTextBiDiModeFlags(int Flags) const {
  int Result = Flags;
  if (UseRightToLeftAlignment()) {
    // Right becomes left, left becomes right and centre stays. DT_LEFT is 0, so left shows only as
    // the absence of the other two flags.
    if ((Result & DT_RIGHT) == DT_RIGHT) Result &= ~static_cast<int>(DT_RIGHT);
    else if ((Result & DT_CENTER) != DT_CENTER) Result |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) Result |= DT_RTLREADING;
  return Result;
}

void TCustomLabel::DoDrawText(RECT& R, int Flags) {
  std::string Text = GetLabelText();
  // An empty caption (or a lone accelerator mark) still measures one line.
  if ((Flags & DT_CALCRECT) && (Text.empty() || (FShowAccelChar && Text == "&"))) Text += ' ';
  if (!FShowAccelChar) Flags |= DT_NOPREFIX;
  Flags = DrawTextBiDiModeFlags(Flags);
  TCanvas* C = Canvas();
  C->SetFont(Font());
  const UINT Format = static_cast<UINT>(Flags);
  // Disabled text is drawn twice: a highlight copy one pixel down and right, then a shadow copy
  // over it at the original place. Measuring skips this, since the result must not depend on
  // Enabled.
  if (!Enabled() && !(Flags & DT_CALCRECT)) {
    OffsetRect(&R, 1, 1);
    C->Font()->SetColor(clBtnHighlight);
    ::DrawText(C->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, Format);
    OffsetRect(&R, -1, -1);
    C->Font()->SetColor(clBtnShadow);
  }
  ::DrawText(C->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, Format);
}

void TCustomLabel::Paint() {
  TCanvas* C = Canvas();
  if (!Transparent()) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(ClientRect());
  }
  C->Brush()->SetStyle(bsClear);
  RECT R = ClientRect();
  // Indexed by TAlignment, so the order must be left, right, centre.
  static constexpr int Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  const int DrawStyle = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | Alignments[FAlignment];
  if (FLayout != tlTop) {
    // Measures into a copy so that R keeps the full width for aligning the text.
    RECT Calc = R;
    DoDrawText(Calc, DrawStyle | DT_CALCRECT);
    // With a height of 40 and text 16 high, Room is 24: tlBottom shifts the text by 24 and
    // tlCenter by 12. Text taller than the label gives a negative Room and moves up.
    const int Room = Height() - Calc.bottom;
    OffsetRect(&R, 0, FLayout == tlBottom ? Room : Room / 2);
  }
  DoDrawText(R, DrawStyle);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || IsReading() || IsLoading()) return;
  // Starts from the current client area, so with WordWrap the text wraps to the present width.
  RECT R = ClientRect();
  TCanvas* C = Canvas();
  HDC Borrowed = nullptr;
  // Measuring needs a device context even when the canvas has none, so the screen's is borrowed.
  // Both the normal and the exception path take it off the canvas and then release it.
  if (!C->HandleAllocated()) {
    Borrowed = ::GetDC(nullptr);
    C->SetHandle(Borrowed);
  }
  try {
    DoDrawText(R, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  } catch (...) {
    if (Borrowed) {
      C->SetHandle(nullptr);
      ::ReleaseDC(nullptr, Borrowed);
    }
    throw;
  }
  if (Borrowed) {
    C->SetHandle(nullptr);
    ::ReleaseDC(nullptr, Borrowed);
  }
  int X = Left();
  TAlignment Align = FAlignment;
  if (UseRightToLeftAlignment()) Align = ChangeBiDiModeAlignment(Align);
  // Keeps the right edge in place: at left 10 and width 65, text 40 wide moves the left edge to
  // 35, and both edges sums give 75. A centred label moves by half the difference, to 22.
  if (Align == taRightJustify) X += Width() - R.right;
  else if (Align == taCenter) X += (Width() - R.right) / 2;
  SetBounds(X, Top(), R.right, R.bottom);
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  // Names the base class so that the call does not come back through this class's Dispatch and
  // recurse.
  TGraphicControl::Dispatch(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  // The key is matched against Caption(), not GetLabelText(), so a derived label's own text does
  // not supply the accelerator.
  if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(static_cast<WORD>(Message.WParam), Caption())) {
    if (FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      // Marks the key as handled only when the focus target could take the focus; otherwise Result
      // is left as it came.
      Message.Result = 1;
    }
  }
}

void TCustomLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // Text and accelerator messages end here without reaching the base class; a font change is
    // passed on by its handler.
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    default: return TGraphicControl::Dispatch(Message);
  }
}

void TCustomLabel::DeclareProperties(TPropertyList& p) {
  p.Enumeration("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, taLeftJustify);
  p.Boolean("AutoSize", [](TCustomLabel* Self) { return Self->AutoSize(); },
            [](TCustomLabel* Self, bool Value) { Self->SetAutoSize(Value); }, true);
  p.Component("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
  p.Enumeration("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, tlTop);
  p.Boolean("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar, true);
  p.Boolean("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false);
  p.Boolean("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
}

namespace {
// Form files name this class.
const bool LabelRegistered = [] {
  // Registered during static initialisation; the constant only carries the call.
  RegisterClasses({TLabel::StaticClass()});
  return true;
}();
}  // namespace
