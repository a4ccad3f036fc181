/*
 * Implements a push button that paints itself, either from a strip of picture frames or with the
 * system's button frame, and can stay down as one of a group. Setters store a value and ask for a
 * repaint; the drawing itself happens in MyPaint, reached through WM_PAINT in DefaultHandler. The
 * pressed, hot and focused states together choose the picture frame and the caption colour. Clicks
 * go through Click, which latches the button and releases the others of its group. At run time,
 * controls placed on the button move to a hidden panel, and the button paints them itself as
 * decoration.
 */
#include "text/KxButton.h"

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/MMSystem.h"
#include "winapi/Windows.h"
#include "winapi/base/Resources.h"

namespace {

// Id of the sound resource that Click plays from the module HInstance() returns.
constexpr int kClickSound = 1001;

// ---- Guards for the painting steps: each undoes its step on every path.

struct TRestoreDC {
  HDC DC;
  int Saved;
  // Keeps the level SaveDC returns, so RestoreDC goes back to exactly this save, with its clip
  // region and origin, even if later saves were left open.
  explicit TRestoreDC(HDC ADC) : DC(ADC), Saved(::SaveDC(ADC)) {}
  ~TRestoreDC() { ::RestoreDC(DC, Saved); }
};

// Moves a DC's window origin by (DX, DY) for a scope.
struct TShiftedOrigin {
  HDC DC;
  POINT Old{};
  // Raising the origin moves drawing the other way: with DX = 30, what is drawn at x = 30 lands on
  // x = 0.
  TShiftedOrigin(HDC ADC, int DX, int DY) : DC(ADC) {
    ::GetWindowOrgEx(DC, &Old);
    ::SetWindowOrgEx(DC, Old.x + DX, Old.y + DY, nullptr);
  }
  ~TShiftedOrigin() { ::SetWindowOrgEx(DC, Old.x, Old.y, nullptr); }
};

// Takes a style bit off a window for a scope.
struct TWithoutStyle {
  HWND Window;
  LONG_PTR Old;
  // The whole old style is kept and written back, so any other style change made within the scope
  // is lost.
  TWithoutStyle(HWND AWindow, LONG_PTR Bits) : Window(AWindow), Old(::GetWindowLongPtr(AWindow, GWL_STYLE)) {
    ::SetWindowLongPtr(Window, GWL_STYLE, Old & ~Bits);
  }
  ~TWithoutStyle() { ::SetWindowLongPtr(Window, GWL_STYLE, Old); }
};

// Shifts the button's decoration while it is drawn pressed.
struct TPressedControls {
  TKxButton* Button;
  bool Down;
  // ADown is kept so that the destructor undoes exactly what was done here, even if the button's
  // state changes meanwhile. The controls' real bounds move, not just their drawing.
  TPressedControls(TKxButton* AButton, bool ADown) : Button(AButton), Down(ADown) {
    if (Down) Button->MoveControls(1, 1);
  }
  ~TPressedControls() {
    if (Down) Button->MoveControls(-1, -1);
  }
};

// Lends a DC to the canvas for a scope; the DC still belongs to the caller, and the canvas must
// not hold it afterwards.
struct TCanvasOnDC {
  TCanvas* Canvas;
  TCanvasOnDC(TCanvas* ACanvas, HDC DC) : Canvas(ACanvas) { Canvas->SetHandle(DC); }
  ~TCanvasOnDC() { Canvas->SetHandle(nullptr); }
};

struct TSelectedFont {
  HDC DC;
  HGDIOBJ Old;
  // SelectObject returns the font that was selected before. It must go back, because a DC should
  // not be left with a font whose owner may delete it.
  TSelectedFont(HDC ADC, HFONT Font) : DC(ADC), Old(::SelectObject(ADC, Font)) {}
  ~TSelectedFont() { ::SelectObject(DC, Old); }
};

}  // namespace

// ---- Life -------------------------------------------------------------------------

TKxButton::TKxButton(TComponent* AOwner) : TKxButtonControl(AOwner) {
  FPaintCanvas.Reset(new TCanvas());
  FPicture.Reset(new TPicture());
  // Redraws after changes made within the picture itself, which do not pass through SetPicture.
  // The button's size stays as it is in that case.
  FPicture->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
  // The panel has no owner and is never shown. It only holds the decoration, which MyPaintControls
  // draws.
  FHiddenPanel.Reset(new TPanel(nullptr));
  FHiddenPanel->SetVisible(false);
  FHiddenPanel->SetBounds(0, 0, Width(), Height());
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csReplicatable);
  FControlStyle.Include(csReflector);
  SetDoubleBuffered(true);
}

void TKxButton::CreateParams(TCreateParams& Params) {
  TKxButtonControl::CreateParams(Params);
  // Button types are numbers in the low bits, not separate flags, so the old type must be cleared
  // before BS_OWNERDRAW is put in. WS_CLIPCHILDREN keeps the button from painting over child
  // windows.
  Params.Style = (Params.Style & ~BS_TYPEMASK) | BS_OWNERDRAW | WS_CLIPCHILDREN;
}

void TKxButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TKxButtonControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The decoration keeps the button's size for its own alignment.
  if (FHiddenPanel) FHiddenPanel->SetBounds(0, 0, Width(), Height());
}

// ---- Properties ----------------------------------------------------------------------

void TKxButton::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TKxButton::SetMargin(int Value) {
  if (FMargin == Value) return;
  FMargin = Value;
  Invalidate();
}

void TKxButton::SetVertMargin(int Value) {
  if (FVertMargin == Value) return;
  FVertMargin = Value;
  Invalidate();
}

// Works on whichever colour field the caller passes by reference, so the colour properties can
// share one check and repaint.
void TKxButton::SetCaptionColor(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TKxButton::SetFocusInset(int& Field, int Value) {
  if (Field == Value) return;
  Field = Value;
  Invalidate();
}

void TKxButton::SetPicture(TPicture* Value) {
  FPicture->Assign(Value);
  // A new picture also sets the button's size, to that of one frame.
  RecalculateSize();
}

void TKxButton::SetOwnerDrawFocus(bool Value) {
  if (FOwnerDrawFocus == Value) return;
  FOwnerDrawFocus = Value;
  // Without a picture this does not repaint, and need not: PaintFocus looks at the flag only when
  // there is a frame to draw.
  RecalculateSize();
}

void TKxButton::SetPushButton(bool Value) {
  if (FPushButton == Value) return;
  FPushButton = Value;
  // Cleared directly, because SetPushed does nothing once FPushButton is false. OnPush is
  // therefore not called for this release.
  FPushed = false;
  Invalidate();
}

void TKxButton::PictureChanged(TObject*) { Invalidate(); }

// ---- Picture strip -----------------------------------------------------------------------

bool TKxButton::HasPictureGraphic() const {
  TGraphic* Graphic = FPicture->Graphic();
  return Graphic && !Graphic->Empty();
}

// Frames lie side by side: 0 disabled, 1 normal, 2 hot, 3 down, and 4 to 6 the same three with
// focus. In a strip 140 wide with 7 frames, hot with focus is state 5, giving Pos 100 and Width
// 20. Without a picture both results are 0, which callers take as no frame.
void TKxButton::GetBitmapPosSize(int& Pos, int& Width) {
  int State;
  if (!Enabled()) State = 0;
  else if (IsButtonDown()) State = FIsFocused ? 6 : 3;
  else if (FHot) State = FIsFocused ? 5 : 2;
  else State = FIsFocused ? 4 : 1;
  // Without focus frames of its own, the strip shows the plain ones: 6 becomes 3, 5 becomes 2, 4
  // becomes 1.
  if (!FOwnerDrawFocus && State > 3) State -= 3;
  const int Count = FrameCount();
  const int StripWidth = HasPictureGraphic() ? FPicture->Width() : 0;
  // Multiplying first keeps the rounding error from growing along the strip: 100 pixels in 7
  // frames put state 5 at 71, while 5 times the rounded width of 14 would give 70.
  Pos = StripWidth * State / Count;
  Width = StripWidth / Count;
}

void TKxButton::RecalculateSize() {
  if (!HasPictureGraphic() || FPicture->Height() <= 0) return;
  int Pos = 0, FrameWidth = 0;
  // Only the width matters here; it is the same for every state.
  GetBitmapPosSize(Pos, FrameWidth);
  if (FrameWidth <= 0) return;  // too narrow for its frames: not used
  SetBounds(Left(), Top(), FrameWidth, FPicture->Height());
  // Needed even when the bounds stay the same, since a new picture may have the size of the old
  // one.
  Invalidate();
}

// ---- Latching and clicks --------------------------------------------------------------------

void TKxButton::SetPushed(bool Value) {
  if (!FPushButton || FPushed == Value) return;
  FPushed = Value;
  // FPushed is already set, and the others are released before OnPush runs here, so their OnPush
  // calls come first. Releasing does not spread further, because only a true Value gets to this
  // line.
  if (Value) ReleaseOtherButtons();
  Invalidate();
  if (OnPush) OnPush(this);
}

void TKxButton::ReleaseOtherButtons() {
  // A group is made of the buttons with the same owner and the same GroupIndex. No index is
  // special, so buttons left at 0 form a group too.
  TComponent* Group = Owner();
  if (!Group) return;
  for (int I = 0; I < Group->ComponentCount(); ++I) {
    auto* Other = dynamic_cast<TKxButton*>(Group->Components(I));
    if (Other && Other != this && Other->FGroupIndex == FGroupIndex) Other->SetPushed(false);
  }
}

bool TKxButton::IsButtonDown() {
  if (FPushed) return true;
  // Asks the system whether the button is held down right now. HandleAllocated comes first so that
  // a mere question does not create the window.
  return HandleAllocated() && (SendMessage(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

void TKxButton::Click() {
  // Every real click comes here (the window's release inside after a press
  // inside, the space bar, Enter, the accelerator), so the button latches
  // here and nowhere else.
  SetPushed(true);
  // SND_ASYNC returns at once, so the sound does not hold up the click handler.
  if (FPlaySound) ::PlaySound(MAKEINTRESOURCE(kClickSound), HInstance(), SND_RESOURCE | SND_ASYNC);
  TKxButtonControl::Click();
}

// Takes the default-button state as the focus state that picks frames, colours and the focus
// rectangle.
void TKxButton::SetButtonStyle(bool ADefault) {
  if (FIsFocused == ADefault) return;
  FIsFocused = ADefault;
  if (HandleAllocated()) Refresh();
}

// ---- Hot state ---------------------------------------------------------------------------------

void TKxButton::SetHot(bool Value) {
  // The early return makes enter and leave events fire once per change, though both the mouse and
  // the capture handler report leaving. In the designer the button never becomes hot.
  if (FHot == Value || (Value && IsDesigning())) return;
  FHot = Value;
  Repaint();
  const TNotifyEvent& Event = Value ? OnMouseEnter : OnMouseLeave;
  if (Event) Event(this);
}

void TKxButton::MouseEnter() { SetHot(true); }
void TKxButton::MouseLeave() { SetHot(false); }

bool TKxButton::PointerIsOver() {
  if (!HandleAllocated()) return false;
  POINT P{};
  ::GetCursorPos(&P);
  // WindowFromPoint gives the topmost window there, so a button covered by another window at that
  // point does not count.
  return ::WindowFromPoint(P) == Handle();
}

// The system ends the capture on every release without a new capture
// window; the pointer has left only when another window takes the capture
// or the pointer is no longer over the button.
void TKxButton::WMCaptureChanged(TMessage& Message) {
  TKxButtonControl::Dispatch(Message);
  const auto NewCapture = reinterpret_cast<HWND>(Message.LParam);
  if (NewCapture == HandleIfAllocated()) return;
  // After a normal release over the button NewCapture is null and the pointer is still there, so
  // the button stays hot.
  if (NewCapture || !PointerIsOver()) SetHot(false);
}

void TKxButton::WMLButtonDblClk(TMessage& Message) {
  // A double click is a second press, so it clicks a second time.
  TMessage Press = Message;
  Press.Msg = WM_LBUTTONDOWN;
  TKxButtonControl::Dispatch(Press);
  Message.Result = Press.Result;
}

// ---- Controls placed on the button --------------------------------------------------------------

void TKxButton::CMControlChange(TMessage& Message) {
  TKxButtonControl::Dispatch(Message);
  // In the designer the controls stay on the button itself. The flag stops re-entry, since moving
  // a child away changes the control list again.
  if (IsDesigning() || FInControlChange) return;
  AdoptChildControls();
}

// Each SetParent takes the control out of the list, so the loop always moves the first one until
// none is left; a counting loop would skip some. The flag is reset on failure too, or later
// controls would never be adopted.
void TKxButton::AdoptChildControls() {
  FInControlChange = true;
  try {
    while (ControlCount() > 0) Controls(0)->SetParent(FHiddenPanel);
  } catch (...) {
    FInControlChange = false;
    throw;
  }
  FInControlChange = false;
}

void TKxButton::MoveControls(int DX, int DY) {
  for (int I = 0; I < FHiddenPanel->ControlCount(); ++I) {
    TControl* Control = FHiddenPanel->Controls(I);
    Control->SetBounds(Control->Left() + DX, Control->Top() + DY, Control->Width(), Control->Height());
  }
}

// The decoration streams as the button's children, as it was placed.
void TKxButton::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Covers controls still on the button, as in the designer; the loop adds those moved to the
  // hidden panel.
  TKxButtonControl::GetChildren(Proc, Root);
  for (int I = 0; I < FHiddenPanel->ControlCount(); ++I) {
    TControl* Control = FHiddenPanel->Controls(I);
    if (Control->Owner() == Root) Proc(Control);
  }
}

// ---- Painting ----------------------------------------------------------------------------------------

void TKxButton::DrawItem(const DRAWITEMSTRUCT&) {
  // The request to draw only marks the button as invalid, so the drawing is done by the WM_PAINT
  // that follows.
  if (HandleAllocated()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

// The order is from back to front: parent background, face, focus, caption, decoration. Down is
// read once so that all steps agree, and the guards put the controls and the canvas back at the
// end.
void TKxButton::MyPaint(HDC DC) {
  TCanvasOnDC Bound(FPaintCanvas, DC);
  PaintParentBackground(DC);
  const bool Down = IsButtonDown();
  TPressedControls Pressed(this, Down);
  RECT R = ClientRect();
  // The system frame shrinks R to the area inside its border, and the caption is placed in what
  // remains. A picture leaves R as the full client area.
  PaintFace(DC, R, Down);
  if (Down) OffsetRect(&R, 1, 1);
  PaintFocus(Down);
  PaintCaption(DC, R, Down);
  if (IsDesigning()) PaintControls(DC, nullptr);
  else MyPaintControls(DC);
  // Whatever the steps above invalidated has just been drawn; leaving it invalid would bring
  // another WM_PAINT.
  if (HandleAllocated()) ::ValidateRect(Handle(), nullptr);
}

// The parent paints its background and its windowless controls into the
// button's DC, shifted so that the button's place lands on it.
void TKxButton::PaintParentBackground(HDC DC) {
  TWinControl* Host = Parent();
  if (!Host || !Host->HandleAllocated()) return;
  HWND HostWindow = Host->Handle();
  TWithoutStyle Unclipped(HostWindow, WS_CLIPSIBLINGS);
  const RECT Place = BoundsRect();
  ::InvalidateRect(HostWindow, &Place, TRUE);
  {
    // For a button at 30,20 the parent's point 30,20 lands on 0,0 of the button's DC.
    TShiftedOrigin AtPlace(DC, Left(), Top());
    Host->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    Host->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
  ::ValidateRect(HostWindow, &Place);
}

void TKxButton::PaintFace(HDC DC, RECT& R, bool Down) {
  int Pos = 0, FrameWidth = 0;
  GetBitmapPosSize(Pos, FrameWidth);
  if (FrameWidth > 0) {
    // Draws the whole strip moved left, so the wanted frame starts at 0: with Pos 100, strip pixel
    // 100 lands on x = 0. The button's width, which RecalculateSize sets to one frame, cuts off
    // the rest.
    FPaintCanvas->Draw(-Pos, 0, FPicture->Graphic());
    return;
  }
  UINT State = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (Down) State |= DFCS_PUSHED;
  if (!Enabled()) State |= DFCS_INACTIVE;
  ::DrawFrameControl(DC, &R, DFC_BUTTON, State);
}

void TKxButton::PaintFocus(bool Down) {
  if (!FIsFocused || !(TabStop() || IsDesigning())) return;
  int Pos = 0, FrameWidth = 0;
  GetBitmapPosSize(Pos, FrameWidth);
  if (FOwnerDrawFocus && FrameWidth > 0) return;  // the strip shows the focus
  RECT Focus = ClientRect();
  // The insets count inwards from each side: a width of 90 with 4 on the left and 4 on the right
  // gives 4 to 86.
  Focus.left += FFocusLeft;
  Focus.top += FFocusTop;
  Focus.right -= FFocusRight;
  Focus.bottom -= FFocusBottom;
  if (Down) OffsetRect(&Focus, 1, 1);
  FPaintCanvas->DrawFocusRect(Focus);
}

// Down wins over hot, and focus picks the variant. PaintCaption handles the disabled colour
// itself.
TColor TKxButton::CaptionColor(bool Down) const {
  if (Down) return FIsFocused ? FColorDownFocused : FColorDown;
  if (FHot) return FIsFocused ? FColorHiliteFocused : FColorHilite;
  return FIsFocused ? FColorNormalFocused : FColorNormal;
}

// The caption with its accelerator underlined: placed by its measured
// extent, horizontally by Alignment and Margin (not when centred),
// vertically centred plus VertMargin.
void TKxButton::PaintCaption(HDC DC, const RECT& R, bool Down) {
  const std::string Text = Caption();
  if (Text.empty()) return;
  // Must be selected before the text is measured, or the extent would belong to another font.
  TSelectedFont Selected(DC, Font()->Handle());
  constexpr UINT Format = DT_SINGLELINE | DT_NOCLIP;
  RECT Extent{0, 0, 0, 0};
  ::DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &Extent, Format | DT_CALCRECT);
  const int TextWidth = Extent.right, TextHeight = Extent.bottom;
  // With R from 0 to 28 and text 14 high, Y is 7; a VertMargin of 2 makes it 9.
  const int Y = FVertMargin + R.top + (R.bottom - R.top - TextHeight) / 2;
  int X;
  if (FAlignment == taLeftJustify) X = R.left + FMargin;
  else if (FAlignment == taRightJustify) X = R.right - TextWidth - FMargin;
  else X = R.left + (R.right - R.left - TextWidth) / 2;
  ::SetBkMode(DC, TRANSPARENT);
  auto DrawAt = [&](int AtX, int AtY, TColor Color) {
    RECT Place{AtX, AtY, AtX + TextWidth, AtY + TextHeight};
    ::SetTextColor(DC, ColorToRGB(Color));
    ::DrawText(DC, Text.c_str(), static_cast<int>(Text.size()), &Place, Format);
  };
  if (Enabled()) {
    DrawAt(X, Y, CaptionColor(Down));
    return;
  }
  // A light copy one pixel down and right, drawn first so that the darker text covers it, gives
  // the engraved look of disabled text.
  DrawAt(X + 1, Y + 1, clBtnHighlight);
  // A value of 0 means no colour was chosen, so black, which is also 0, shows as the system's
  // shadow colour.
  DrawAt(X, Y, FColorDisabled == 0 ? clBtnShadow : FColorDisabled);
}

void TKxButton::MyPaintControls(HDC DC) {
  for (int I = 0; I < FHiddenPanel->ControlCount(); ++I) {
    TControl* Control = FHiddenPanel->Controls(I);
    const bool Shown = IsDesigning() ? !Control->ControlStyle().Contains(csNoDesignVisible) : Control->Visible();
    if (!Shown) continue;
    const RECT Place = Control->BoundsRect();
    // Tested before the origin moves, because Place is in the button's coordinates.
    if (!::RectVisible(DC, &Place)) continue;
    // Declared before the shift, so it is undone last. Without it the clip rectangles would
    // intersect from one control to the next and hide later ones.
    TRestoreDC Restore(DC);
    // The negative shift puts the control's own 0,0 at its place: with Left 10, its x = 0 lands on
    // 10.
    TShiftedOrigin AtControl(DC, -Control->Left(), -Control->Top());
    ::IntersectClipRect(DC, 0, 0, Control->Width(), Control->Height());
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

// ---- Messages ---------------------------------------------------------------------------------------------

void TKxButton::DefaultHandler(TMessage& Message) {
  if (Message.Msg != WM_PAINT) {
    TKxButtonControl::DefaultHandler(Message);
    return;
  }
  // A DC in WParam comes from a caller that wants the picture drawn there, so BeginPaint is not
  // used.
  if (Message.WParam) {
    MyPaint(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  PAINTSTRUCT PS{};
  HDC DC = ::BeginPaint(Handle(), &PS);
  // EndPaint must follow every BeginPaint, even when MyPaint throws.
  struct TEndPaint {
    HWND Window;
    PAINTSTRUCT& PS;
    ~TEndPaint() { ::EndPaint(Window, &PS); }
  } End{Handle(), PS};
  MyPaint(DC);
}

void TKxButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_MEASUREITEM: {
      auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      Measure->itemWidth = static_cast<UINT>(Width());
      Measure->itemHeight = static_cast<UINT>(Height());
      Message.Result = 1;
      return;
    }
    case CN_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
      Message.Result = 1;
      return;
    // Reports the background as erased without drawing it, since MyPaint fills it from the parent;
    // erasing first would flicker.
    case WM_ERASEBKGND:
      ::SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
      Message.Result = 1;
      return;
    // The base class handles the change first, so the repaint uses the new font or state.
    case CM_FONTCHANGED: case CM_ENABLEDCHANGED:
      TKxButtonControl::Dispatch(Message);
      Invalidate();
      return;
    case WM_CAPTURECHANGED: return WMCaptureChanged(Message);
    case WM_LBUTTONDBLCLK: return WMLButtonDblClk(Message);
    case WM_MOVE:
      TKxButtonControl::Dispatch(Message);
      // The background comes from the parent: new place, new background.
      if (HandleAllocated()) ::InvalidateRect(Handle(), nullptr, TRUE);
      return;
    case CM_CONTROLCHANGE: return CMControlChange(Message);
    default: return TKxButtonControl::Dispatch(Message);
  }
}

// ---- Published properties and registration ----------------------------------------------------------

void TKxButton::DeclareProperties(TPropertyList& p) {
  // Declared without defaults: every value is written to form files.
  p.Enumeration("Alignment", &TKxButton::Alignment, &TKxButton::SetAlignment);
  // The strings are the names used in form files, so renaming one breaks files that already
  // contain it.
  p.Color("ColorDisabled", &TKxButton::ColorDisabled, &TKxButton::SetColorDisabled);
  p.Color("ColorDown", &TKxButton::ColorDown, &TKxButton::SetColorDown);
  p.Color("ColorDownFocused", &TKxButton::ColorDownFocused, &TKxButton::SetColorDownFocused);
  p.Color("ColorHilite", &TKxButton::ColorHilite, &TKxButton::SetColorHilite);
  p.Color("ColorHiliteFocused", &TKxButton::ColorHiliteFocused, &TKxButton::SetColorHiliteFocused);
  p.Color("ColorNormal", &TKxButton::ColorNormal, &TKxButton::SetColorNormal);
  p.Color("ColorNormalFocused", &TKxButton::ColorNormalFocused, &TKxButton::SetColorNormalFocused);
  p.Integer("FocusBottom", &TKxButton::FocusBottom, &TKxButton::SetFocusBottom);
  p.Integer("FocusLeft", &TKxButton::FocusLeft, &TKxButton::SetFocusLeft);
  p.Integer("FocusRight", &TKxButton::FocusRight, &TKxButton::SetFocusRight);
  p.Integer("FocusTop", &TKxButton::FocusTop, &TKxButton::SetFocusTop);
  p.Integer("GroupIndex", &TKxButton::GroupIndex, &TKxButton::SetGroupIndex);
  p.Integer("Margin", &TKxButton::Margin, &TKxButton::SetMargin);
  p.Boolean("OwnerDrawFocus", &TKxButton::OwnerDrawFocus, &TKxButton::SetOwnerDrawFocus);
  p.Object("Picture", &TKxButton::Picture, &TKxButton::SetPicture);
  p.Boolean("PlaySound", &TKxButton::PlaySound, &TKxButton::SetPlaySound);
  p.Boolean("PushButton", &TKxButton::PushButton, &TKxButton::SetPushButton);
  p.Integer("VertMargin", &TKxButton::VertMargin, &TKxButton::SetVertMargin);
  p.Event("OnPush", &TKxButton::OnPush);
}

namespace {

// Registration lets the class be found by name, as reading a form file requires.
void RegisterButton() { RegisterClass(TKxButton::StaticClass()); }
void UnregisterButton() { UnRegisterClass(TKxButton::StaticClass()); }

}  // namespace

KX_UNIT(KxButton, RegisterButton, UnregisterButton, "KxCommon");
