/*
 * Implements a button without a window of its own, which can latch down as one of a group. FDown
 * and FGroupIndex hold the latched state, while FState holds the look; the mouse handlers, SetDown
 * and Paint keep the two in step. Grouped buttons know each other only through their parent:
 * UpdateExclusive broadcasts CM_BUTTONPRESSED and the siblings adjust themselves in
 * CMButtonPressed. Painting runs from face to layout to glyph and text, each step using what the
 * one before worked out. Glyph frames are made on demand, cached by state and dropped when the
 * picture, frame count or system colours change.
 */
#include "vcl/controls/SpeedButton.h"

#include "vcl/classes/ActnList.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/StdCtrls.h"
#include "winapi/Windows.h"

namespace {

// The right and bottom edges are outside: a button 23 wide takes X from 0 to 22.
bool PointIn(const RECT& R, int X, int Y) { return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom; }

// The checker of face and highlight that fills a latched button.
TBitmap* MakeExclusivePattern() {
  // Made anew for each call, so it has the current system colours; the caller owns it and must
  // free it. Its even size lets the checker repeat without a seam.
  auto* Pattern = new TBitmap(8, 8);
  TCanvas* C = Pattern->Canvas();
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) C->SetPixels(X, Y, (X + Y) % 2 ? clBtnHighlight : clBtnFace);
  return Pattern;
}

}  // namespace

// ---- TSpeedButtonActionLink -----------------------------------------------------

TSpeedButtonActionLink::TSpeedButtonActionLink(TSpeedButton* AClient) : TControlActionLink(AClient) {}

// The cast holds because the constructor accepts nothing but a TSpeedButton as client.
TSpeedButton* TSpeedButtonActionLink::Button() const { return static_cast<TSpeedButton*>(FClient); }

bool TSpeedButtonActionLink::IsCheckedLinked() {
  TCustomAction* A = CustomAction();
  // Down follows the action only for a button that can be switched on and off by itself: it needs
  // a group and leave to be all up. A button whose Down already differs from Checked counts as
  // unlinked.
  return TControlActionLink::IsCheckedLinked() && A && Button()->GroupIndex() != 0 && Button()->AllowAllUp() &&
         Button()->Down() == A->Checked();
}

bool TSpeedButtonActionLink::IsGroupIndexLinked() {
  TCustomAction* A = CustomAction();
  return A && Button()->GroupIndex() == A->GroupIndex();
}

void TSpeedButtonActionLink::SetChecked(bool Value) {
  // The test compares Down with the action's present Checked, so it works only while the action
  // still holds its old value.
  if (IsCheckedLinked()) Button()->SetDown(Value);
}

void TSpeedButtonActionLink::SetGroupIndex(int Value) {
  // As with SetChecked, the button follows only while its group index still equals the action's.
  if (IsGroupIndexLinked()) Button()->SetGroupIndex(Value);
}

// ---- TSpeedButton -------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  FGlyph.Reset(new TBitmap());
  // SetGlyph assigns into this bitmap and does not replace the object, so the handler is attached
  // only here.
  FGlyph->OnChange = [this](TObject* Sender) { GlyphChanged(Sender); };
  // csOpaque is left out to match the transparent default, and csClickEvents because MouseUp
  // decides itself when to call Click.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  SetBounds(0, 0, 23, 22);
  FParentFont = true;
  FParentColor = false;
  FColor = clBtnFace;
}

TSpeedButton::~TSpeedButton() {
  // The cached frames are plain pointers owned by the button, so they have to be freed by hand.
  InvalidateGlyphFrames();
}

// ---- Properties ---------------------------------------------------------------------

void TSpeedButton::SetGlyph(TBitmap* Value) {
  if (Value != FGlyph) {
    // A null value empties the glyph; the bitmap object itself stays, so other methods can use
    // FGlyph without a test.
    if (Value) FGlyph->Assign(Value);
    else FGlyph->SetSize(0, 0);
  }
  // A strip of square frames tells its frame count, as the framework's
  // glyph does (more than four square frames count as one picture).
  const int W = FGlyph->Width(), H = FGlyph->Height();
  // A 64 by 16 strip gives 4 frames and an 80 by 16 one gives 5, which is set to 1. A 20 by 16
  // picture does not divide evenly and leaves the count as it was.
  if (H > 0 && W % H == 0) {
    const int N = W / H;
    SetNumGlyphs(N >= 1 && N <= 4 ? N : 1);
  }
  GlyphChanged(FGlyph);
}

// The glyph changed (assigned or drawn on): its frames are made again.
void TSpeedButton::GlyphChanged(TObject*) {
  InvalidateGlyphFrames();
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  if (Value < 1) Value = 1;
  else if (Value > 4) Value = 4;
  if (FNumGlyphs == Value) return;
  FNumGlyphs = Value;
  // The width of a frame is the glyph's width divided by this count, so frames cut earlier no
  // longer fit.
  InvalidateGlyphFrames();
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  // -1 asks for an automatic margin; anything lower is ignored and the old value stays.
  if (FMargin == Value || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  if (FSpacing == Value) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  // An opaque control promises to cover its whole area. A transparent one does not, so what lies
  // behind it must be painted.
  if (Value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (FGroupIndex == Value) return;
  FGroupIndex = Value;
  // If this button is down, the one that is down in the new group has to come up.
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  // A button without a group cannot latch, so asking it to go down has no effect.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // The last button of a group stays down unless the group may be all up.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Value) {
    // Tested before FState is overwritten. After a mouse press the state is already bsDown, and
    // MouseUp does the repaint itself.
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Repaint();
  }
  // Sent last, because the siblings read this button's Down while they answer and must find the
  // new value.
  if (Value) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FParent) return;
  // Only children of the same parent are reached, so equal group indexes under different parents
  // do not affect each other. LParam carries the sender, which the receivers cast back to
  // TSpeedButton.
  TMessage Message{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
  FParent->Broadcast(Message);
}

// ---- Glyph frames -------------------------------------------------------------------

void TSpeedButton::InvalidateGlyphFrames() {
  // The loop variable is a reference, so the array slots themselves become null, which GlyphFrame
  // reads as not made yet.
  for (TBitmap*& Frame : FFrames) {
    if (Frame) Frame->Free();
    Frame = nullptr;
  }
}

// Returns the cached picture for a state or makes it on first use. The button keeps ownership, and
// an empty glyph gives null.
TBitmap* TSpeedButton::GlyphFrame(TButtonState State) {
  const int W = FNumGlyphs > 0 ? FGlyph->Width() / FNumGlyphs : 0, H = FGlyph->Height();
  if (W <= 0 || H <= 0) return nullptr;
  if (FFrames[State]) return FFrames[State];
  TCanvas* Source = FGlyph->Canvas();
  // The mask keeps only the red, green and blue bytes of the colour.
  const TColor Key = static_cast<TColor>(FGlyph->TransparentColor() & 0xFFFFFF);
  auto* Frame = new TBitmap(W, H);
  Frame->SetPixelFormat(pf32bit);
  TCanvas* Target = Frame->Canvas();
  const int Index = static_cast<int>(State);
  // The number of the state is also its place in the strip. A state beyond the last frame uses
  // frame 0, so with two frames states 2 and 3 look like the first; only a missing disabled frame
  // is built by greying.
  if (Index < FNumGlyphs || State != bsDisabled) {
    const int From = Index < FNumGlyphs ? Index : 0;
    Target->CopyRect(RECT{0, 0, W, H}, Source, RECT{From * W, 0, From * W + W, H});
    Frame->SetTransparentColor(Key);
  } else {
    // Greyed from the up frame: its drawn (not transparent, not white)
    // pixels embossed, in highlight one pixel down and right, shadow on top.
    TColor Back = Key;
    // A background equal to one of the two emboss colours would make the embossed pixels
    // transparent as well, so magenta takes its place.
    if (ColorToRGB(Back) == ColorToRGB(clBtnHighlight) || ColorToRGB(Back) == ColorToRGB(clBtnShadow))
      Back = static_cast<TColor>(RGB(255, 0, 255));
    Target->Brush()->SetColor(Back);
    Target->FillRect(RECT{0, 0, W, H});
    auto Drawn = [&](int X, int Y) {
      const COLORREF C = ColorToRGB(Source->Pixels(X, Y));
      return C != ColorToRGB(Key) && C != ColorToRGB(clWhite);
    };
    // The last row and column are left out because their shifted pixels would fall outside the
    // frame. The shadow pass comes second, so it wins where the two overlap.
    for (int Y = 0; Y + 1 < H; ++Y)
      for (int X = 0; X + 1 < W; ++X)
        if (Drawn(X, Y)) Target->SetPixels(X + 1, Y + 1, clBtnHighlight);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if (Drawn(X, Y)) Target->SetPixels(X, Y, clBtnShadow);
    Frame->SetTransparentColor(Back);
  }
  Frame->SetTransparent(true);
  // Stored only when complete: reading the glyph must not find a frame half made.
  if (FFrames[State]) FFrames[State]->Free();
  FFrames[State] = Frame;
  return Frame;
}

// ---- Layout and painting -------------------------------------------------------------

int TSpeedButton::DrawTextBiDiModeFlags(int Flags) const {
  // Under right-to-left alignment, right becomes left, centred stays, and left becomes right.
  // Paint passes 0, so it gets DT_RIGHT exactly when the layout has to be mirrored.
  int Result = Flags;
  if (UseRightToLeftAlignment()) {
    if ((Result & DT_RIGHT) == DT_RIGHT) Result &= ~static_cast<int>(DT_RIGHT);
    else if ((Result & DT_CENTER) != DT_CENTER) Result |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) Result |= DT_RTLREADING;
  return Result;
}

void TSpeedButton::CalcButtonLayout(TCanvas* ACanvas, const RECT& Client, POINT Offset, const std::string& Caption,
                                    TButtonLayout Layout, int Margin, int Spacing, POINT& GlyphPos,
                                    RECT& TextBounds, int BiDiFlags) {
  // DT_RIGHT here means a mirrored button: glyph and text change sides, while top and bottom
  // layouts stay.
  if ((BiDiFlags & DT_RIGHT) == DT_RIGHT) {
    if (Layout == blGlyphLeft) Layout = blGlyphRight;
    else if (Layout == blGlyphRight) Layout = blGlyphLeft;
  }
  const POINT ClientSize{Client.right - Client.left, Client.bottom - Client.top};
  POINT GlyphSize{0, 0};
  if (FNumGlyphs > 0 && FGlyph->Width() > 0 && FGlyph->Height() > 0)
    GlyphSize = POINT{FGlyph->Width() / FNumGlyphs, FGlyph->Height()};
  POINT TextSize{0, 0};
  TextBounds = RECT{0, 0, 0, 0};
  if (!Caption.empty()) {
    // The client width is offered as the limit. DT_CALCRECT draws nothing and writes the size the
    // text needs back into TextBounds.
    TextBounds = RECT{0, 0, ClientSize.x, 0};
    ::DrawText(ACanvas->Handle(), Caption.c_str(), static_cast<int>(Caption.size()), &TextBounds,
               DT_CALCRECT | static_cast<UINT>(BiDiFlags));
    TextSize = POINT{TextBounds.right - TextBounds.left, TextBounds.bottom - TextBounds.top};
  }
  POINT TextPos{0, 0};
  GlyphPos = POINT{0, 0};
  const bool Horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  if (Horizontal) {
    // Centres both parts across the layout direction; adding 1 rounds up, so a 15 high glyph in 22
    // pixels starts at 4.
    GlyphPos.y = (ClientSize.y - GlyphSize.y + 1) / 2;
    TextPos.y = (ClientSize.y - TextSize.y + 1) / 2;
  } else {
    GlyphPos.x = (ClientSize.x - GlyphSize.x + 1) / 2;
    TextPos.x = (ClientSize.x - TextSize.x + 1) / 2;
  }
  // With only a glyph or only text there is no gap to keep. This also turns an automatic spacing
  // into 0, so the single part is centred below.
  if (TextSize.x == 0 || GlyphSize.x == 0) Spacing = 0;
  if (Margin == -1) {
    if (Spacing == -1) {
      const POINT Total{GlyphSize.x + TextSize.x, GlyphSize.y + TextSize.y};
      // With both automatic, the free space is split into three: before, between and after. A
      // width of 100 with a glyph of 16 and text of 30 leaves 54, so margin and spacing are 18
      // each.
      Margin = Horizontal ? (ClientSize.x - Total.x) / 3 : (ClientSize.y - Total.y) / 3;
      Spacing = Margin;
    } else {
      const POINT Total{GlyphSize.x + Spacing + TextSize.x, GlyphSize.y + Spacing + TextSize.y};
      // Centres glyph, gap and text as one block: 100 wide with 16, 4 and 30 gives a margin of 25.
      Margin = Horizontal ? (ClientSize.x - Total.x + 1) / 2 : (ClientSize.y - Total.y + 1) / 2;
    }
  } else if (Spacing == -1) {
    const POINT Total{ClientSize.x - (Margin + GlyphSize.x), ClientSize.y - (Margin + GlyphSize.y)};
    // Centres the text in the space beyond the glyph. With a width of 100, margin 4, glyph 16 and
    // text 30, 80 pixels remain and the spacing is 25.
    Spacing = Horizontal ? (Total.x - TextSize.x) / 2 : (Total.y - TextSize.y) / 2;
  }
  switch (Layout) {
    case blGlyphLeft:
      GlyphPos.x = Margin;
      TextPos.x = GlyphPos.x + GlyphSize.x + Spacing;
      break;
    case blGlyphRight:
      // For the right and bottom layouts the margin counts from the far edge, and the text is
      // placed back from the glyph.
      GlyphPos.x = ClientSize.x - Margin - GlyphSize.x;
      TextPos.x = GlyphPos.x - Spacing - TextSize.x;
      break;
    case blGlyphTop:
      GlyphPos.y = Margin;
      TextPos.y = GlyphPos.y + GlyphSize.y + Spacing;
      break;
    case blGlyphBottom:
      GlyphPos.y = ClientSize.y - Margin - GlyphSize.y;
      TextPos.y = GlyphPos.y - Spacing - TextSize.y;
      break;
  }
  // Positions so far are relative to the client's corner; that corner and the pressed offset are
  // added to glyph and text alike, so they move together.
  GlyphPos.x += Client.left + Offset.x;
  GlyphPos.y += Client.top + Offset.y;
  OffsetRect(&TextBounds, TextPos.x + Client.left + Offset.x, TextPos.y + Client.top + Offset.y);
}

// PaintRect comes in as the whole button and goes out as the area inside the edge; Offset goes out
// as the shift for pressed contents.
void TSpeedButton::DrawButtonFace(RECT& PaintRect, POINT& Offset) {
  TCanvas* C = Canvas();
  const bool Pressed = FState == bsDown || FState == bsExclusive;
  if (!FFlat) {
    UINT Flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (Pressed) Flags |= DFCS_PUSHED;
    ::DrawFrameControl(C->Handle(), &PaintRect, DFC_BUTTON, Flags);
  } else {
    // A flat button shows its edge only when pressed or under the mouse.
    if (Pressed || (FMouseInControl && FState != bsDisabled) || IsDesigning()) {
      // The edge is also drawn at design time. A transparent button leaves out BF_MIDDLE, so its
      // inside stays unpainted.
      C->Brush()->SetColor(Color());
      ::DrawEdge(C->Handle(), &PaintRect, Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                 (FTransparent ? 0 : BF_MIDDLE) | BF_RECT);
    } else if (!FTransparent) {
      C->Brush()->SetColor(Color());
      C->FillRect(PaintRect);
    }
    // Shrinks whether or not an edge was drawn, so glyph and text do not jump when the mouse
    // brings the edge up.
    InflateRect(&PaintRect, -1, -1);
  }
  Offset = POINT{0, 0};
  if (Pressed) {
    // A latched flat button loses the checker while the mouse is over it.
    if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
      TBitmap* Pattern = MakeExclusivePattern();
      C->Brush()->SetBitmap(Pattern);
      C->FillRect(PaintRect);
      // The brush must let go of the bitmap before it is freed.
      C->Brush()->SetBitmap(nullptr);
      Pattern->Free();
    }
    Offset = POINT{1, 1};
  }
}

void TSpeedButton::DrawButtonGlyph(TCanvas* ACanvas, POINT GlyphPos, TButtonState State) {
  if (TBitmap* Frame = GlyphFrame(State)) ACanvas->Draw(GlyphPos.x, GlyphPos.y, Frame);
}

void TSpeedButton::DrawButtonText(TCanvas* ACanvas, const std::string& Caption, RECT TextBounds,
                                  TButtonState State, int BiDiFlags) {
  if (Caption.empty()) return;
  ACanvas->Brush()->SetStyle(bsClear);
  const UINT Format = DT_CENTER | DT_VCENTER | static_cast<UINT>(BiDiFlags);
  const int Length = static_cast<int>(Caption.size());
  if (State == bsDisabled) {
    // Draws the highlight one pixel down and right, then moves back so the shadow text lands on
    // top. TextBounds is a copy, so the caller's rectangle does not move.
    OffsetRect(&TextBounds, 1, 1);
    ACanvas->Font()->SetColor(clBtnHighlight);
    ::DrawText(ACanvas->Handle(), Caption.c_str(), Length, &TextBounds, Format);
    OffsetRect(&TextBounds, -1, -1);
    ACanvas->Font()->SetColor(clBtnShadow);
  }
  ::DrawText(ACanvas->Handle(), Caption.c_str(), Length, &TextBounds, Format);
}

void TSpeedButton::Paint() {
  if (!Enabled()) {
    // Paint brings FState into line with Enabled, so a handler that changes the enabled state need
    // only ask for a repaint. Disabling also drops a press in progress.
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  TCanvas* C = Canvas();
  // Set for each paint because drawing disabled text changes the colour of the canvas font.
  C->SetFont(Font());
  RECT PaintRect{0, 0, Width(), Height()};
  POINT Offset{0, 0};
  // Has to come before the layout, which needs both the shrunken rectangle and the offset.
  DrawButtonFace(PaintRect, Offset);
  const int BiDi = DrawTextBiDiModeFlags(0);
  POINT GlyphPos{};
  RECT TextBounds{};
  const std::string Text = Caption();
  CalcButtonLayout(C, PaintRect, Offset, Text, FLayout, FMargin, FSpacing, GlyphPos, TextBounds, BiDi);
  DrawButtonGlyph(C, GlyphPos, FState);
  DrawButtonText(C, Text, TextBounds, FState, BiDi);
}

// ---- Mouse ------------------------------------------------------------------------------

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  // A latched button keeps its bsExclusive look while it is pressed again.
  if (!FDown) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // The look follows the pointer during a press: an unlatched button comes up outside and goes
  // down again inside, while a latched one stays exclusive throughout.
  TButtonState NewState = FDown ? bsExclusive : bsUp;
  if (PointIn(ClientRect(), X, Y)) NewState = FDown ? bsExclusive : bsDown;
  if (NewState != FState) {
    FState = NewState;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  // Cleared before Click, whose handler can run other code that must not find a press still open.
  FDragging = false;
  const bool DoClick = PointIn(ClientRect(), X, Y);
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (DoClick) {
    SetDown(!FDown);
    // SetDown may refuse to release the group's last button, and it does not repaint one that was
    // already in the bsDown look, so a button that ends down is painted here.
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  // Comes last, so the handler sees the final Down value and nothing here uses the button after
  // it.
  if (DoClick) Click();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

TControlActionLink* TSpeedButton::CreateActionLink() { return new TSpeedButtonActionLink(this); }

void TSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  // While a form loads, the properties arrive one by one; the look is worked out again from their
  // final values.
  FState = Enabled() ? (FDown ? bsExclusive : bsUp) : bsDisabled;
}

// ---- Messages ---------------------------------------------------------------------------

void TSpeedButton::CMButtonPressed(TMessage& Message) {
  if (static_cast<int>(Message.WParam) != FGroupIndex) return;
  auto* Sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
  // The broadcast reaches the sender too, which must not release itself.
  if (Sender == this) return;
  if (Sender->Down() && FDown) {
    // Set directly, because SetDown would refuse to release a button whose group may not be all
    // up.
    FDown = false;
    FState = bsUp;
    if (auto* Act = dynamic_cast<TCustomAction*>(Action())) Act->SetChecked(false);
    Invalidate();
  }
  // The group shares one AllowAllUp value, taken from the latest sender even if it is not down.
  // Writing the field and not calling the setter avoids another broadcast.
  FAllowAllUp = Sender->AllowAllUp();
}

void TSpeedButton::CMMouseEnter(TMessage& Message) {
  TGraphicControl::Dispatch(Message);
  if (Message.LParam != 0) return;
  // While some window holds the mouse capture, for example during a press begun elsewhere, the
  // button does not light up.
  if (!FMouseInControl && Enabled() && FDragMode != dmAutomatic && ::GetCapture() == nullptr) {
    FMouseInControl = true;
    if (FFlat) Invalidate();
  }
}

void TSpeedButton::CMMouseLeave(TMessage& Message) {
  TGraphicControl::Dispatch(Message);
  if (Message.LParam != 0) return;
  if (FMouseInControl) {
    FMouseInControl = false;
    // During a press MouseMove looks after the repainting, so leaving needs none.
    if (FFlat && Enabled() && !FDragging) Invalidate();
  }
}

void TSpeedButton::CMEnabledChanged(TMessage& Message) {
  // Without this, a flat button enabled again later would show its raised edge with the mouse
  // elsewhere.
  if (!Enabled()) FMouseInControl = false;
  TGraphicControl::Dispatch(Message);
  Repaint();
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(static_cast<WORD>(Message.WParam), Caption()) && Enabled() && Visible() && FParent &&
      FParent->Showing()) {
    // The accelerator calls Click without touching Down or FState. The result of 1 reports the
    // character as handled.
    Click();
    Message.Result = 1;
  }
}

void TSpeedButton::CMTextChanged(TMessage&) { Invalidate(); }

void TSpeedButton::CMSysColorChange(TMessage&) {
  // Greyed frames contain system colours as drawn pixels, so they have to be made again.
  InvalidateGlyphFrames();
  Invalidate();
}

void TSpeedButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED: return CMButtonPressed(Message);
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case CM_DIALOGCHAR: return CMDialogChar(Message);
    case CM_TEXTCHANGED: return CMTextChanged(Message);
    case CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    default: return TGraphicControl::Dispatch(Message);
  }
}

void TSpeedButton::DeclareProperties(TPropertyList& p) {
  p.Component("Action", &TControl::Action, &TControl::SetAction);
  p.Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp, false);
  // GroupIndex stands before Down because SetDown forces false while the group is 0; set the other
  // way round, Down would be lost.
  p.Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex, 0);
  p.Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown, false);
  p.Color("Color", &TControl::Color, &TControl::SetColor, clBtnFace).Stored(&TControl::IsColorStored);
  p.Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
  p.Object("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  p.Enumeration("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, blGlyphLeft);
  p.Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin, -1);
  // SetGlyph works out a frame count by itself, so a count set after the glyph replaces that
  // guess.
  p.Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, 1);
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false);
  p.Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing, 4);
  p.Boolean("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent, true);
}

namespace {
// Form files name this class.
const bool ButtonsRegistered = [] {
  RegisterClass(TSpeedButton::StaticClass());
  return true;
}();
}  // namespace
