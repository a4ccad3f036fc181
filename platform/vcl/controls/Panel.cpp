/*
 * Draws a panel from the outside in and keeps that drawing in step with its size and properties.
 * Paint passes one rectangle through Frame3D for the outer bevel, the border band and the inner
 * bevel, so each layer starts where the last one ended, then fills and writes the caption in what
 * is left. AdjustClientRect takes off the same bevel widths for child controls, so the bevel
 * setters realign as well as repaint. Resize compares the new size with the one kept from the
 * resize before to find which strips are out of date.
 */
#include "vcl/controls/Panel.h"

#include <algorithm>

#include "vcl/StdCtrls.h"
#include "vcl/controls/ThemeServices.h"

#include "vcl/classes/ClassRegistry.h"
#include "winapi/Windows.h"

void Frame3D(TCanvas* Canvas, RECT& Rect, TColor TopColor, TColor BottomColor, int Width) {
  Canvas->Pen()->SetWidth(1);
  // Rect's right and bottom lie one past the last pixel, while lines are drawn on the pixels
  // themselves, so both come in by one for the loop and go back after it. With Rect 0,0,10,10 and
  // Width 2 the frames run along 0 to 9 and 1 to 8, and Rect ends as 2,2,8,8.
  --Rect.bottom;
  --Rect.right;
  while (Width > 0) {
    --Width;
    // Polylines leave out their last point: the top line stops short of
    // the top-right corner, which the bottom colour takes.
    const TPoint TopLeft[] = {{Rect.left, Rect.bottom}, {Rect.left, Rect.top}, {Rect.right, Rect.top}};
    Canvas->Pen()->SetColor(TopColor);
    Canvas->Polyline(TopLeft, 3);
    // The end point one pixel left of Rect is the one left undrawn, so the bottom line still
    // covers the bottom-left corner.
    const TPoint BottomRight[] = {{Rect.right, Rect.top}, {Rect.right, Rect.bottom}, {Rect.left - 1, Rect.bottom}};
    Canvas->Pen()->SetColor(BottomColor);
    Canvas->Polyline(BottomRight, 3);
    InflateRect(&Rect, -1, -1);
  }
  ++Rect.bottom;
  ++Rect.right;
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque,          csDoubleClicks, csReplicatable};
  SetBounds(0, 0, 185, 41);
  // Equals the bounds just set, so the next resize measures its strips from the real starting
  // size.
  FPaintedSize = SIZE{185, 41};
  FParentColor = false;
  FColor = clBtnFace;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (FBorderStyle == bsSingle) {
    if (FCtl3D) Params.ExStyle |= WS_EX_CLIENTEDGE;
    else Params.Style |= WS_BORDER;
  }
  // With these class styles the system would invalidate the whole client area on each size change,
  // and the strips chosen in Resize would gain nothing.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value) {
  if (FVerticalAlignment == Value) return;
  FVerticalAlignment = Value;
  Invalidate();
}

void TCustomPanel::BevelChanged() {
  // Bevels take room from the children, so alignment has to run again and not just the painting.
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  BevelChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  BevelChanged();
}

void TCustomPanel::SetBevelWidth(TBevelWidth Value) {
  // Width 0 is not a way to hide a bevel; that is done with bvNone.
  if (Value < 1) Value = 1;
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  BevelChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
  if (Value != bsSingle) Value = bsNone;
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is the window's own (non-client): it needs a new window.
  if (HandleAllocated()) RecreateWnd();
  // The border takes its space from the client area, so the children are aligned again.
  Realign();
}

void TCustomPanel::SetParentBackground(bool Value) {
  if (Value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  TCustomControl::SetParentBackground(Value);
}

void TCustomPanel::AdjustClientRect(RECT& Rect) {
  TCustomControl::AdjustClientRect(Rect);  // keeps the border width out
  int Bevels = 0;
  if (FBevelOuter != bvNone) Bevels += FBevelWidth;
  if (FBevelInner != bvNone) Bevels += FBevelWidth;
  // With both bevels present and a bevel width of 2, each side loses 4 pixels here.
  InflateRect(&Rect, -Bevels, -Bevels);
}

void TCustomPanel::BevelColors(TBevelCut Bevel, TColor& TopColor, TColor& BottomColor) const {
  switch (Bevel) {
    // Light is taken to come from the top left: a lowered edge is dark there, a raised one bright.
    case bvLowered: TopColor = clBtnShadow; BottomColor = clBtnHighlight; break;
    case bvRaised: TopColor = clBtnHighlight; BottomColor = clBtnShadow; break;
    default: TopColor = BottomColor = Color(); break;  // a bevel of space
  }
}

void TCustomPanel::Paint() {
  TCanvas* C = Canvas();
  RECT R = ClientRect();
  TColor Top = clNone, Bottom = clNone;
  if (FBevelOuter != bvNone) {
    BevelColors(FBevelOuter, Top, Bottom);
    Frame3D(C, R, Top, Bottom, FBevelWidth);
  }
  // Uses the panel's own colour for both sides, so it shows as a plain gap between the bevels; a
  // width of 0 draws nothing.
  Frame3D(C, R, Color(), Color(), FBorderWidth);
  if (FBevelInner != bvNone) {
    BevelColors(FBevelInner, Top, Bottom);
    Frame3D(C, R, Top, Bottom, FBevelWidth);
  }
  // With themes a panel on its parent's background lets it show through
  // (the erase painted it).
  if (!ThemeServices()->ThemesEnabled() || !ParentBackground()) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
  }
  const std::string Text = Caption();
  if (Text.empty()) return;
  // A clear brush keeps the text from filling a box behind its letters.
  C->Brush()->SetStyle(bsClear);
  C->SetFont(Font());
  const int FontHeight = C->TextHeight("W");
  switch (FVerticalAlignment) {
    case taAlignTop: R.bottom = R.top + FontHeight; break;
    case taAlignBottom: R.top = R.bottom - FontHeight; break;
    case taVerticalCenter:
      // The rectangle is cut to a band one text line high. With R from 2 to 39 and a font height
      // of 13, the band runs from 14 to 27.
      R.top = (R.bottom + R.top - FontHeight) / 2;
      R.bottom = R.top + FontHeight;
      break;
  }
  // Indexed by FAlignment, so the entries must stay in the order of the TAlignment values.
  static constexpr UINT Alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT Flags = DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | Alignments[FAlignment];
  if (UseRightToLeftAlignment()) {
    // Right-to-left alignment swaps the sides and leaves centred text alone. DT_LEFT is 0, so
    // clearing DT_RIGHT is all it takes to get left alignment.
    if (FAlignment == taLeftJustify) Flags = (Flags & ~DT_LEFT) | DT_RIGHT;
    else if (FAlignment == taRightJustify) Flags &= ~DT_RIGHT;
  }
  if (UseRightToLeftReading()) Flags |= DT_RTLREADING;
  ::DrawText(C->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, Flags);
}

void TCustomPanel::Resize() {
  TCustomControl::Resize();
  // The old size is replaced before the early returns, so a resize without a window still leaves
  // the right starting point for the next one.
  const SIZE Old = FPaintedSize;
  FPaintedSize = SIZE{Width(), Height()};
  if (!HandleAllocated()) return;
  if (FFullRepaint || !Caption().empty()) {
    Invalidate();
    return;
  }
  int Edge = FBorderWidth;
  if (FBevelInner != bvNone) Edge += FBevelWidth;
  if (FBevelOuter != bvNone) Edge += FBevelWidth;
  if (Edge == 0) return;
  // The window keeps the rest of its picture: only the bevels along the
  // right and bottom edges move.
  if (Old.cx != Width()) {
    // The strip reaches from inside the smaller width to the larger one. From 100 to 120 wide with
    // Edge 3 it runs from 96 to 120, which covers the old bevel and the new one; shrinking from
    // 120 to 100 gives the same strip.
    const RECT Strip{std::min<int>(Old.cx, Width()) - Edge - 1, 0, std::max<int>(Old.cx, Width()), Height()};
    ::InvalidateRect(FHandle, &Strip, TRUE);
  }
  if (Old.cy != Height()) {
    const RECT Strip{0, std::min<int>(Old.cy, Height()) - Edge - 1, Width(), std::max<int>(Old.cy, Height())};
    ::InvalidateRect(FHandle, &Strip, TRUE);
  }
}

void TCustomPanel::CMTextChanged(TMessage& Message) {
  // The call names the base class because plain Dispatch would come straight back to this handler.
  TCustomControl::Dispatch(Message);
  Invalidate();
}

void TCustomPanel::CMBorderChanged(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  Invalidate();
}

void TCustomPanel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_BORDERCHANGED: return CMBorderChanged(Message);
    default: return TCustomControl::Dispatch(Message);
  }
}

void TCustomPanel::DeclareProperties(TPropertyList& p) {
  // The last value of these entries repeats what the constructor and member initialisers set, so a
  // changed default must be changed in both places.
  p.Enumeration("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, taCenter);
  p.Enumeration("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, bvNone);
  p.Enumeration("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised);
  p.Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1);
  p.Enumeration("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, bsNone);
  p.Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace).Stored(&TControl::IsColorStored);
  p.Boolean("FullRepaint", &TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint, true);
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  p.Enumeration("VerticalAlignment", &TCustomPanel::VerticalAlignment, &TCustomPanel::SetVerticalAlignment,
                taVerticalCenter);
}

namespace {
// Form files name this class.
const bool ExtCtrlsRegistered = [] {
  // Runs during static initialisation; the constant exists only to give this call a place to run.
  RegisterClass(TPanel::StaticClass());
  return true;
}();
}  // namespace
