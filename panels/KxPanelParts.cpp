/*
 * Paints and drives the two windows of a panel, the clickable header and the body beneath it, and
 * applies styles to the list of link items. Each window keeps a bitmap that is rebuilt when its
 * size or look changes and copied when it paints, so a setter that alters what the bitmap holds
 * must rebuild it before invalidating. The header holds its own button state and reports clicks,
 * keys and sizes to the panel by messages performed at once. For an animation, StartAnimate turns
 * on a blend of the group's background over the body, MoveAnimate sets its strength and
 * StopAnimate turns it off.
 */
#include "panels/KxPanelParts.h"

#include <algorithm>
#include <cmath>

#include "foundation/KxUnits.h"
#include "panels/KxPanel.h"
#include "panels/KxPanelItem.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Colors.h"
#include "vcl/rtl/Math.h"
#include "winapi/Windows.h"

namespace {

// (start + MulDiv(i, end - start, n)) modulo 256 for each channel, from
// resolved colours: a linear gradient.
COLORREF GradientColor(COLORREF Start, COLORREF End, int I, int N) {
  auto Channel = [I, N](int S, int E) { return (S + MulDiv(I, E - S, N)) & 0xFF; };
  return RGB(Channel(GetRValue(Start), GetRValue(End)), Channel(GetGValue(Start), GetGValue(End)),
             Channel(GetBValue(Start), GetBValue(End)));
}

// The panel a header or body belongs to, or nullptr outside one.
TKxBasePanel* PanelOf(const TControl* Control) { return dynamic_cast<TKxBasePanel*>(Control->Parent()); }

}  // namespace

// ---- TKxPanelHeader ------------------------------------------------------------

TKxPanelHeader::TKxPanelHeader(TComponent* AOwner)
    : TCustomControl(AOwner),
      FGradientBitmap(new TBitmap()),
      FBackgroundBitmap(new TBitmap()),
      FGradient(new TKxPanelHeaderGradient()),
      FButton(new TKxPanelHeaderButton()),
      FHeaderFont(new TFont()),
      FHeaderImage(new TKxPanelHeaderImage()),
      FFocusRect(new TKxPanelHeaderFocusRect()),
      FFocusFont(new TFont()) {
  SetCursor(crHandPoint);
  SetTabStop(false);
  // The fonts can be edited in place without passing through a setter, so their change events also
  // lead to HeaderChanged.
  FHeaderFont->OnChange = [this](TObject*) { HeaderChanged(); };
  FFocusFont->OnChange = [this](TObject*) { HeaderChanged(); };
}

TKxPanelHeader::~TKxPanelHeader() {
  FreeAndNil(FGradientBitmap);
  FreeAndNil(FBackgroundBitmap);
  FreeAndNil(FGradient);
  FreeAndNil(FButton);
  FreeAndNil(FHeaderFont);
  FreeAndNil(FHeaderImage);
  FreeAndNil(FFocusRect);
  FreeAndNil(FFocusFont);
  // The region is a plain GDI handle owned by the header, so it is deleted by hand.
  if (FHeaderRegion) DeleteObject(FHeaderRegion);
}

void TKxPanelHeader::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeader;
  // Inherited entries are hidden before the header declares its own. BorderWidth is in both sets,
  // and hiding by name after the declaration would hit the new entry.
  for (const char* Name : {"Left", "Top", "Align", "Anchors", "BiDiMode", "Color", "Constraints", "Cursor",
                           "DragCursor", "DragKind", "DragMode", "Enabled", "Hint", "ParentBiDiMode", "ParentColor",
                           "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "BorderWidth", "Ctl3D",
                           "DockSite", "DoubleBuffered", "ParentBackground", "ParentCtl3D", "TabOrder", "TabStop"})
    if (p.Find(Name)) p.Hide(Name);
  for (int I = p.Count() - 1; I >= 0; --I)
    if (p[I]->PropertyKind() == TPropertyKind::Event) p.Hide(p[I]->Name());
  p.Object("HeaderImage", &C::HeaderImage, &C::SetHeaderImage);
  p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 1);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor, clWindow);
  p.Integer("EdgeWidth", &C::EdgeWidth, &C::SetEdgeWidth, 0);
  p.Object("Gradient", &C::Gradient, &C::SetGradient);
  p.Object("Font", &C::HeaderFont, &C::SetHeaderFont);
  p.Object("FocusFont", &C::FocusFont, &C::SetFocusFont);
  p.Object("Button", &C::Button, &C::SetButton);
  p.Boolean("ShowButton", &C::ShowButton, &C::SetShowButton, true);
  p.Object("FocusRect", &C::FocusRect, &C::SetFocusRect);
}

void TKxPanelHeader::SetBorderWidth(int Value) {
  // Negative widths become 0 before the comparison, so setting -3 on a width of 0 changes nothing
  // and rebuilds nothing.
  Value = std::max(Value, 0);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  HeaderChanged();
}

void TKxPanelHeader::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  HeaderChanged();
}

void TKxPanelHeader::SetEdgeWidth(int Value) {
  Value = std::max(Value, 0);
  if (FEdgeWidth == Value) return;
  FEdgeWidth = Value;
  // The header rebuilds its region and bitmap first, so its own shape is up to date when the panel
  // reacts to the new edge.
  HeaderChanged();
  SendMessageToOwnerPanel(PM_HEADEREDGECHANGE, static_cast<WPARAM>(FEdgeWidth), 0);
}

void TKxPanelHeader::SetHeaderFont(TFont* Value) {
  FHeaderFont->Assign(Value);
  HeaderChanged();
}

void TKxPanelHeader::SetFocusFont(TFont* Value) {
  FFocusFont->Assign(Value);
  HeaderChanged();
}

void TKxPanelHeader::SetHeaderImage(TKxPanelHeaderImage* Value) {
  FHeaderImage->Assign(Value);
  HeaderChanged();
}

void TKxPanelHeader::SetShowButton(bool Value) {
  if (FShowButton == Value) return;
  FShowButton = Value;
  // A repaint is enough here: Draw adds the button on top of the cached bitmap, which does not
  // contain it.
  Invalidate();
}

// The one place where the button state changes. The panel can refuse the two pressed states;
// normal and hot pass without asking. Since ChangeState acts on a pressed state alone, a refused
// press also makes the following release do nothing.
void TKxPanelHeader::SetHeaderState(TKxPanelHeaderState Value) {
  if (Value == FHeaderState) return;
  const bool Pressed = Value == hsMinimizePressed || Value == hsMaximizePressed;
  if (Pressed && !CanChangeState()) return;
  FHeaderState = Value;
  Invalidate();
}

void TKxPanelHeader::HeaderChanged() {
  InitHeader();
  Invalidate();
}

// Copies just the elements the style has enabled and leaves the rest as they are. The values go
// through the ordinary setters, so clamping, rebuilding and the edge message happen as for a
// direct change.
void TKxPanelHeader::ApplyStyle(TKxGroupBaseStyle* Style) {
  if (ComponentState().Contains(csDestroying) || !Style) return;
  TKxPanelHeaderStyle* H = Style->Header();
  auto Has = [Style](int Index) { return Style->StyledElementEnabled(Index); };
  if (Has(kHeaderBorderWidthElement)) SetBorderWidth(H->BorderWidth());
  if (Has(kHeaderBorderColorElement)) SetBorderColor(H->BorderColor());
  if (Has(kHeaderButtonElement)) SetButton(H->Button());
  if (Has(kHeaderFocusFontElement)) SetFocusFont(H->FocusFont());
  if (Has(kHeaderFocusRectElement)) SetFocusRect(H->FocusRect());
  if (Has(kHeaderFontElement)) SetHeaderFont(H->Font());
  if (Has(kHeaderGradientElement)) SetGradient(H->Gradient());
  if (Has(kHeaderImageElement)) SetHeaderImage(H->HeaderImage());
  if (Has(kHeaderShowButtonElement)) SetShowButton(H->ShowButton());
  if (Has(kHeaderHeightElement)) SetHeight(std::max(H->Height(), 0));
  if (Has(kHeaderEdgeWidthElement)) SetEdgeWidth(H->EdgeWidth());
}

// Moves the keyboard focus to the header, despite reading like a getter. It does nothing while
// designing or loading, or when the header cannot take the focus.
void TKxPanelHeader::GetFocused() {
  if (IsDesigning() || IsLoading()) return;
  if (CanFocus()) SetFocus();
}

bool TKxPanelHeader::CanChangeState() {
  TKxBasePanel* Panel = PanelOf(this);
  // A header outside a panel has nobody to ask and may change state freely.
  return Panel ? Panel->AllowChangeState() : true;
}

LRESULT TKxPanelHeader::SendMessageToOwnerPanel(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TKxBasePanel* Panel = PanelOf(this);
  // Without a panel the answer is -1. Callers test for > 0, so a missing panel reads as not
  // refused in SetBounds and as not handled in CNKeyDown.
  return Panel ? Panel->Perform(Msg, WParam, LParam) : -1;
}

void TKxPanelHeader::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The panel can hold the header's bounds fixed; the request is then dropped, not remembered for
  // later.
  if (SendMessageToOwnerPanel(PM_HEADERCANCHANGESIZE, 0, 0) > 0) return;
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TKxPanelHeader::Loaded() {
  TCustomControl::Loaded();
  SetHeight(25);
  HeaderChanged();
}

void TKxPanelHeader::Resize() {
  TCustomControl::Resize();
  // While properties are being read the rebuild is left out, and Loaded makes it up through
  // HeaderChanged. The parent is realigned in either case.
  if (!IsReading()) InitHeader();
  if (Parent()) Parent()->Realign();
}

// ---- Re-initialisation ----

void TKxPanelHeader::InitHeader() {
  // Rebuilds the clip region and the cached background from the current size, edge, border and
  // gradient. With a width or height below 1 it leaves the old region and bitmap in place, and
  // Draw paints nothing at such a size.
  const int W = Width(), H = Height();
  if (W < 1 || H < 1) return;
  FBackgroundBitmap->SetSize(W, H);
  if (FHeaderRegion) DeleteObject(FHeaderRegion);
  // Reaches EdgeWidth below the header, so only the top corners are round.
  FHeaderRegion = CreateRoundRectRgn(0, 0, W + 1, H + 1 + FEdgeWidth, FEdgeWidth, FEdgeWidth);
  HDC DC = FBackgroundBitmap->Canvas()->Handle();
  // GDI clips with a copy of the region, so FHeaderRegion stays the header's own and Draw can
  // select it again later.
  SelectClipRgn(DC, FHeaderRegion);
  // With an image the cache is left unfilled, because Draw paints the image straight to the
  // canvas.
  if (!FHeaderImage->ContainsImage()) {
    PaintGradient();
    BitBlt(DC, 0, 0, W, H, FGradientBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (FBorderWidth > 0) FrameBorder();
  }
  // The clip is taken off again so that it does not limit later drawing into this bitmap.
  SelectClipRgn(DC, nullptr);
}

void TKxPanelHeader::PaintGradient() {
  const int W = Width(), H = Height();
  FGradientBitmap->SetSize(W, H);
  TCanvas* Canvas = FGradientBitmap->Canvas();
  const COLORREF Start = ColorToRGB(FGradient->StartColor()), End = ColorToRGB(FGradient->EndColor());
  Canvas->Pen()->SetStyle(psSolid);
  Canvas->Pen()->SetWidth(1);
  // One vertical line for each column, so the colour runs from left to right. LineTo leaves out
  // its end point, which makes H the right end for rows 0 to H - 1.
  for (int X = 0; X < W; ++X) {
    Canvas->Pen()->SetColor(static_cast<TColor>(GradientColor(Start, End, X, W)));
    Canvas->MoveTo(X, 0);
    Canvas->LineTo(X, H);
  }
}

// The frame follows the rounded top and runs along the bottom edge: the
// header's shape cut at its own height, framed with strokes BorderWidth
// high and BorderWidth wide.
void TKxPanelHeader::FrameBorder() {
  const int W = Width(), H = Height();
  TCanvas* Canvas = FBackgroundBitmap->Canvas();
  Canvas->Pen()->SetColor(FBorderColor);
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(FBorderColor);
  HRGN Shape = CreateRoundRectRgn(0, 0, W + 1, H + 1 + FEdgeWidth, FEdgeWidth, FEdgeWidth);
  HRGN Cut = CreateRectRgn(0, 0, W + 1, H);
  // The rounded shape reaches below the header; cutting it at H gives it a straight bottom side
  // for the frame to follow. Without the cut the bottom stroke would lie outside the bitmap.
  CombineRgn(Shape, Shape, Cut, RGN_AND);
  HDC DC = Canvas->Handle();
  FrameRgn(DC, Shape, Canvas->Brush()->Handle(), 1, FBorderWidth);
  FrameRgn(DC, Shape, Canvas->Brush()->Handle(), FBorderWidth, 1);
  DeleteObject(Cut);
  DeleteObject(Shape);
}

// ---- Painting ----

void TKxPanelHeader::Paint() { Draw(); }

void TKxPanelHeader::Draw() {
  const int W = Width(), H = Height();
  if (IsLoading() || W < 1 || H < 1) return;
  // The region is missing until InitHeader has run once at a usable size, so the first paint
  // builds it if need be.
  if (!FHeaderRegion) InitHeader();
  TCanvas* C = Canvas();
  C->SetFont(FHasFocus ? FFocusFont : FHeaderFont);
  SelectClipRgn(C->Handle(), FHeaderRegion);
  if (FHeaderImage->ContainsImage()) {
    // A transparent image lets the group show through, so the group's background has to be on the
    // canvas before the image is drawn.
    if (FHeaderImage->Transparent()) DrawParentsBackground();
    FHeaderImage->DrawTo(C, W, H);
  } else {
    BitBlt(C->Handle(), 0, 0, W, H, FBackgroundBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  C->Brush()->SetStyle(bsClear);
  // The caption starts 4 pixels in and is centred vertically over the whole height. The clear
  // brush set above keeps the background visible behind the letters.
  RECT TextArea{4, 0, W, H};
  const std::string Text = Caption();
  DrawText(C->Handle(), Text.c_str(), -1, &TextArea, DT_SINGLELINE | DT_VCENTER);
  if (FShowButton) DrawButton();
  SelectClipRgn(C->Handle(), nullptr);
}

void TKxPanelHeader::DrawButton() {
  TCustomImageList* Images = FButton->ImageList();
  const int Index = FButton->ImageOf(FHeaderState);
  // No list, or an index outside it, means no button is drawn; the header still reacts to clicks.
  if (!Images || Index < 0 || Index >= Images->Count()) return;
  // Measured from the right edge: a 200 pixel wide header with a 16 pixel image and no offset puts
  // it at 180. A larger RightOffset moves it left, a larger TopOffset moves it down.
  const int X = Width() - Images->Width() - 4 - FButton->RightOffset();
  const int Y = (Height() - Images->Height()) / 2 + FButton->TopOffset();
  Images->Draw(Canvas(), X, Y, Index, true);
}

// Has the group paint itself into the header's canvas. This needs a group with a window; otherwise
// nothing is drawn.
void TKxPanelHeader::DrawParentsBackground() {
  TWinControl* Panel = Parent();
  TWinControl* Group = Panel ? Panel->Parent() : nullptr;
  if (!Group || !Group->HandleAllocated()) return;
  HWND GroupWindow = Group->Handle();
  const LONG Style = GetWindowLong(GroupWindow, GWL_STYLE);
  // With this style set, the group would leave out the area its child panel covers, which is the
  // very area wanted here. The old style is put back at the end.
  SetWindowLong(GroupWindow, GWL_STYLE, Style & ~static_cast<LONG>(WS_CLIPCHILDREN));
  RECT Area = GetHeaderRect();
  OffsetRect(&Area, Panel->Left() + Left(), Panel->Top() + Top());
  InvalidateRect(GroupWindow, &Area, FALSE);
  HDC DC = Canvas()->Handle();
  POINT Old{};
  // Moves the origin so that the group's own coordinates fit this canvas: for a panel at 10, 40
  // the group's point 10, 40 lands on 0, 0. The old origin is needed afterwards for the caption
  // and button.
  SetWindowOrgEx(DC, Panel->Left(), Panel->Top(), &Old);
  Group->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
  Group->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  // Takes back the invalidation made above, so the group does not get a paint of its own for this
  // area.
  ValidateRect(GroupWindow, &Area);
  SetWindowOrgEx(DC, Old.x, Old.y, nullptr);
  SetWindowLong(GroupWindow, GWL_STYLE, Style);
}

void TKxPanelHeader::DrawFocusRectangle() {
  if (!FHasFocus || !FFocusRect->ShowFocusRect() || !HandleAllocated()) return;
  // Draws on the window itself, outside the paint cycle. WMPaint therefore calls this after the
  // inherited painting, which would otherwise cover the rectangle.
  HDC DC = GetDC(Handle());
  RECT R = GetHeaderRect();
  InflateRect(&R, -FFocusRect->HorzMargin(), -FFocusRect->VertMargin());
  ::DrawFocusRect(DC, &R);
  ReleaseDC(Handle(), DC);
}

// ---- Mouse, keys, focus ----

// The mouse enters: the resting glyph lights up.
void TKxPanelHeader::CMMouseEnter(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  // In the VCL a nonzero LParam names a child control whose message is passed up; that does not
  // count as entering the header.
  if (IsDesigning() || Message.LParam != 0) return;
  if (FHeaderState == hsMinimizeNormal) SetHeaderState(hsMinimizeHot);
  else if (FHeaderState == hsMaximizeNormal) SetHeaderState(hsMaximizeHot);
}

void TKxPanelHeader::CMMouseLeave(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  if (IsDesigning() || Message.LParam != 0) return;
  // Leaving also ends a press: the state goes back to normal, and a later release finds nothing to
  // toggle.
  if (FHeaderState == hsMinimizeHot || FHeaderState == hsMinimizePressed) SetHeaderState(hsMinimizeNormal);
  else if (FHeaderState == hsMaximizeHot || FHeaderState == hsMaximizePressed) SetHeaderState(hsMaximizeNormal);
}

// Only the left button presses the button; the second press of a double
// click does not, so a double click toggles the panel once.
void TKxPanelHeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  BringToFront();
  GetFocused();
  if (Button == mbLeft && !Shift.Contains(ssDouble)) {
    if (FHeaderState == hsMinimizeNormal || FHeaderState == hsMinimizeHot) SetHeaderState(hsMinimizePressed);
    else if (FHeaderState == hsMaximizeNormal || FHeaderState == hsMaximizeHot) SetHeaderState(hsMaximizePressed);
  }
  // Shows the focus look at once, even if GetFocused could not move the real focus.
  if (!FHasFocus) {
    FHasFocus = true;
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// Released over the header: the click goes to the panel.  Released
// elsewhere: the press is cancelled and the glyph rests again.
void TKxPanelHeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    const TRect Area = GetHeaderRect();
    if (PtInRect(&Area, POINT{X, Y})) {
      ChangeState();
    } else if (FHeaderState == hsMinimizePressed) {
      SetHeaderState(hsMinimizeNormal);
    } else if (FHeaderState == hsMaximizePressed) {
      SetHeaderState(hsMaximizeNormal);
    }
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TKxPanelHeader::ChangeState() {
  if (FHeaderState == hsMinimizePressed) {
    // The state changes before the message goes out, so the header already shows the opposite
    // button while the panel handles the click. It becomes hot rather than normal because the
    // mouse is still over the header.
    SetHeaderState(hsMaximizeHot);
    SendMessageToOwnerPanel(PM_HEADERCLICK, 0, 0);
  } else if (FHeaderState == hsMaximizePressed) {
    SetHeaderState(hsMinimizeHot);
    SendMessageToOwnerPanel(PM_HEADERCLICK, 1, 0);
  }
}

void TKxPanelHeader::CNKeyDown(TMessage& Message) {
  if (SendMessageToOwnerPanel(PM_HEADERKEYDOWN, Message.WParam, 0) > 0) {
    // A key the panel has handled ends here and does not reach the inherited handling.
    Message.Result = 1;
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TKxPanelHeader::WMSetFocus(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  FHasFocus = true;
  Invalidate();
}

void TKxPanelHeader::WMKillFocus(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  FHasFocus = false;
  // WParam 0 with LParam 1 asks the panel to clear its focused item, so no item keeps a focus
  // frame after the header has lost the keyboard.
  SendMessageToOwnerPanel(PM_FOCUSITEM, 0, 1);
  Invalidate();
}

void TKxPanelHeader::WMWindowPosChanged(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  // Sent after the inherited handling, so that Width and Height already hold the new size.
  SendMessageToOwnerPanel(PM_HEADERSIZECHANGE, static_cast<WPARAM>(Width()), Height());
}

// Changes just the look, font and rectangle; the real keyboard focus stays where it is.
void TKxPanelHeader::PMHeaderFocus(TMessage& Message) {
  const bool Show = static_cast<LONG_PTR>(Message.WParam) > 0;
  if (Show == FHasFocus) return;
  FHasFocus = Show;
  Invalidate();
}

void TKxPanelHeader::WMPaint(TMessage& Message) {
  TCustomControl::Dispatch(Message);
  DrawFocusRectangle();
}

void TKxPanelHeader::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT: return WMPaint(Message);
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CN_KEYDOWN: return CNKeyDown(Message);
    case WM_SETFOCUS: return WMSetFocus(Message);
    case WM_KILLFOCUS: return WMKillFocus(Message);
    case WM_WINDOWPOSCHANGED: return WMWindowPosChanged(Message);
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(Message);
      return Invalidate();
    case PM_HEADERFOCUS: return PMHeaderFocus(Message);
    case WM_ERASEBKGND:
      // Every pixel is painted by Draw: nothing to erase.
      Message.Result = 1;
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

// ---- TKxPanelBody ------------------------------------------------------------------

TKxPanelBody::TKxPanelBody(TComponent* AOwner)
    : TKxPanelItemsContainer(AOwner),
      FOwnerPanel(AOwner),
      FBodyBitmap(new TBitmap()),
      FBodyImage(new TPicture()),
      FGradient(new TKxPanelBodyGradient()) {
  FControlStyle.Include(csReplicatable);
  SetTabStop(false);
}

TKxPanelBody::~TKxPanelBody() {
  FreePaintBuffer();
  FreeAndNil(FBodyBitmap);
  FreeAndNil(FBodyImage);
  FreeAndNil(FGradient);
}

void TKxPanelBody::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelBody;
  for (int I = p.Count() - 1; I >= 0; --I) {
    // The name is copied before the entry is hidden. Font stays through the loop and is then
    // hidden and declared again, this time with its own rule for when it is stored.
    const std::string Name = p[I]->Name();
    if (Name != "Name" && Name != "Tag" && Name != "Font" && Name != "Version") p.Hide(Name);
  }
  p.Object("BodyImage", &C::BodyImage, &C::SetBodyImage);
  p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 1);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor, clWindow);
  p.Color("BodyColor", &C::BodyColor, &C::SetBodyColor, clBtnFace);
  p.Object("Gradient", &C::Gradient, &C::SetGradient);
  p.Hide("Font");
  p.Object("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
}

void TKxPanelBody::SetBodyImage(TPicture* Value) {
  FBodyImage->Assign(Value);
  BodyChanged();
}

void TKxPanelBody::SetBorderWidth(int Value) {
  Value = std::max(Value, 0);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  BodyChanged();
}

void TKxPanelBody::SetBorderColor(TColor Value) {
  if (FBorderColor == Value) return;
  FBorderColor = Value;
  BodyChanged();
}

void TKxPanelBody::SetBodyColor(TColor Value) {
  if (FBodyColor == Value) return;
  FBodyColor = Value;
  BodyChanged();
  // The panel takes over the same colour, but just on a real change, as an equal value has already
  // returned above.
  if (TKxBasePanel* Panel = PanelOf(this)) Panel->SetColor(Value);
}

void TKxPanelBody::SetGradient(TKxPanelBodyGradient* Value) {
  FGradient->Assign(Value);
  BodyChanged();
}

void TKxPanelBody::ApplyStyle(TKxGroupBaseStyle* Style) {
  if (ComponentState().Contains(csDestroying) || !Style) return;
  TKxPanelBodyStyle* B = Style->Body();
  auto Has = [Style](int Index) { return Style->StyledElementEnabled(Index); };
  if (Has(kBodyImageElement)) SetBodyImage(B->BodyImage());
  if (Has(kBodyBorderWidthElement)) SetBorderWidth(B->BorderWidth());
  if (Has(kBodyColorElement)) SetBodyColor(B->BodyColor());
  if (Has(kBodyBorderColorElement)) SetBorderColor(B->BorderColor());
  if (Has(kBodyGradientElement)) SetGradient(B->Gradient());
  if (Has(kBodyFontElement)) Font()->Assign(B->Font());
}

// Asks the owner, which is known from construction on, so the bitmap can be built before the body
// has a parent. With an owner that is no panel the height is 0.
int TKxPanelBody::OwnerHeaderHeight() const {
  auto* Panel = dynamic_cast<TKxBasePanel*>(FOwnerPanel);
  return Panel ? Panel->GetHeaderHeight() : 0;
}

TRect TKxPanelBody::GetAdjustedClientRect() const {
  TKxBasePanel* Panel = PanelOf(this);
  const int H = Panel ? Panel->GetHeaderHeight() : 0;
  // The body also extends behind the header, so the usable area starts below it: a 200 by 150 body
  // with a 25 pixel header and a border of 1 gives 1, 26, 199, 149.
  return TRect{FBorderWidth, H + FBorderWidth, Width() - FBorderWidth, Height() - FBorderWidth};
}

void TKxPanelBody::AdjustClientRect(RECT& Rect) { Rect = GetAdjustedClientRect(); }

bool TKxPanelBody::CanAlignPanelItems() {
  TKxBasePanel* Panel = PanelOf(this);
  return Panel ? !Panel->CanAlignPanelItems() : TKxPanelItemsContainer::CanAlignPanelItems();
}

void TKxPanelBody::StartAnimate() {
  FAnimating = true;
  FAnimationProgress = 0;
}

// A new fade is painted: the body's pixels may have been moved with it.
void TKxPanelBody::MoveAnimate(float Progress) {
  // NaN must be caught first, since clamp would let it through and FadeAlpha would then convert it
  // to a byte.
  const float Clamped = std::isnan(Progress) ? 0.0f : std::clamp(Progress, 0.0f, 1.0f);
  if (Clamped == FAnimationProgress) return;
  FAnimationProgress = Clamped;
  if (!FAnimating || !HandleAllocated()) return;
  // Only the rows that show below the header.
  TKxBasePanel* Panel = PanelOf(this);
  // The body's bottom is lined up with the panel's: with a 25 pixel header, a 150 pixel body and a
  // panel now 100 high, the rows above 75 are hidden. Draw uses the same sum, so the two must
  // change together.
  const int Top = Panel ? std::max(0, OwnerHeaderHeight() + Height() - Panel->Height()) : 0;
  const RECT Shown{0, Top, Width(), Height()};
  InvalidateRect(Handle(), &Shown, FALSE);
}

void TKxPanelBody::StopAnimate() { FAnimating = false; }

// Runs from 0 to 155, not 255: half way gives 77, and at the end the background has about 61
// percent, so the body still shows through.
BYTE TKxPanelBody::FadeAlpha() const { return static_cast<BYTE>(std::trunc(155.0f * FAnimationProgress)); }

void TKxPanelBody::Loaded() {
  TKxPanelItemsContainer::Loaded();
  SetWidth(100);
  SetHeight(100);
}

void TKxPanelBody::Resize() {
  TKxPanelItemsContainer::Resize();
  InitBodyImage();
}

void TKxPanelBody::BodyChanged() {
  InitBodyImage();
  Invalidate();
}

// Rebuilds the body's surface in layers: a picture if there is one, else the gradient if enabled,
// else the plain colour, with the border on top. A size below 1 keeps the old bitmap.
void TKxPanelBody::InitBodyImage() {
  const int W = Width(), H = Height(), B = FBorderWidth;
  if (W < 1 || H < 1) return;
  FBodyBitmap->SetSize(W, H);
  TCanvas* C = FBodyBitmap->Canvas();
  C->Pen()->SetStyle(psSolid);
  C->Pen()->SetWidth(std::max(B, 1));
  C->Pen()->SetColor(FBorderColor);
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(FBodyColor);
  bool Filled = false;
  if (FBodyImage->Graphic() && !FBodyImage->Graphic()->Empty()) {
    auto* Picture = new TBitmap();
    Picture->Assign(FBodyImage->Graphic());
    C->StretchDraw(TRect{B, OwnerHeaderHeight(), W - B, H - B}, Picture);
    Picture->Free();
    // The clear brush lets the border's Rectangle draw its outline without filling over the
    // picture.
    C->Brush()->SetStyle(bsClear);
    Filled = true;
  } else if (FGradient->Enabled()) {
    FillGradient(C, W, H);
    C->Brush()->SetStyle(bsClear);
    Filled = true;
  }
  if (B >= 1) {
    // GDI centres a wide pen on the outline and leaves out the right and bottom edge. With a
    // border of 2 and E = 1 the right line covers columns W - 2 and W - 1; with 3 and E = 0 it
    // covers W - 3 to W - 1. Without E an even border would end one pixel short.
    const int E = B % 2 == 0 ? 1 : 0;
    C->Rectangle(B / 2, 0, W - B / 2 + E, H - B / 2 + E);
  } else if (!Filled) {
    // Needed just without a border: otherwise Rectangle has already filled the surface with the
    // body colour.
    C->FillRect(TRect{0, 0, W, H});
  }
  // Puts the new surface on the window at once instead of waiting for the next paint message.
  if (HandleAllocated() && Showing()) {
    HDC DC = GetDC(Handle());
    BitBlt(DC, 0, 0, W, H, C->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(Handle(), DC);
  }
  if (IsDesigning())
    if (TKxBasePanel* Panel = PanelOf(this)) Panel->Invalidate();
}

void TKxPanelBody::FillGradient(TCanvas* Canvas, int W, int H) {
  auto* G = new TBitmap(W, H);
  TCanvas* GC = G->Canvas();
  const COLORREF Start = ColorToRGB(FGradient->StartColor()), End = ColorToRGB(FGradient->EndColor());
  GC->Pen()->SetWidth(1);
  if (FGradient->Direction() == gdVertical) {
    for (int Y = 0; Y < H; ++Y) {
      GC->Pen()->SetColor(static_cast<TColor>(GradientColor(Start, End, Y, H)));
      GC->MoveTo(0, Y);
      GC->LineTo(W, Y);
    }
  } else {
    for (int X = 0; X < W; ++X) {
      GC->Pen()->SetColor(static_cast<TColor>(GradientColor(Start, End, X, W)));
      GC->MoveTo(X, 0);
      GC->LineTo(X, H);
    }
  }
  // The lines are drawn into a bitmap of their own and copied over, so the pen set up for the
  // border on the target canvas stays unchanged.
  BitBlt(Canvas->Handle(), 0, 0, W, H, GC->Handle(), 0, 0, SRCCOPY);
  G->Free();
}

void TKxPanelBody::Dispatch(TMessage& Message) {
  // The surface covers every pixel: nothing to erase.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  // A WM_PAINT that brings a DC in WParam is to be painted there and goes to the inherited
  // handling. PaintBuffered uses that path for its memory DC.
  if (Message.Msg == WM_PAINT && Message.WParam == 0 && DoubleBuffered() && HandleAllocated())
    return PaintBuffered(Message);
  TKxPanelItemsContainer::Dispatch(Message);
}

void TKxPanelBody::FreePaintBuffer() {
  if (FBufferDC) {
    // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
    // first. The fields are cleared at the end, and a second call finds nothing to free.
    SelectObject(FBufferDC, FBufferOldBitmap);
    DeleteDC(FBufferDC);
  }
  if (FBufferBitmap) DeleteObject(FBufferBitmap);
  FBufferDC = nullptr;
  FBufferBitmap = nullptr;
  FBufferOldBitmap = nullptr;
  FBufferSize = SIZE{0, 0};
}

// As the framework's double buffering, but the bitmap is kept between
// paints and only the invalid part of it is painted (items outside it are
// skipped) and copied, so an animation step costs the rows it changes.
void TKxPanelBody::PaintBuffered(TMessage& Message) {
  const RECT Client = GetClientRect();
  PAINTSTRUCT PS{};
  HDC DC = BeginPaint(Handle(), &PS);
  RECT Area{};
  // With nothing to paint the drawing is skipped, but BeginPaint and EndPaint still run as a pair;
  // without them the window would stay invalid and be sent WM_PAINT again and again.
  if (Client.right > 0 && Client.bottom > 0 && IntersectRect(&Area, &PS.rcPaint, &Client)) {
    // The buffer is made again when the client size changes in either direction, so it matches the
    // window exactly.
    if (!FBufferDC || FBufferSize.cx != Client.right || FBufferSize.cy != Client.bottom) {
      FreePaintBuffer();
      HDC ScreenDC = GetDC(nullptr);
      // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give
      // a buffer without colours.
      FBufferBitmap = CreateCompatibleBitmap(ScreenDC, Client.right, Client.bottom);
      ReleaseDC(nullptr, ScreenDC);
      FBufferDC = CreateCompatibleDC(nullptr);
      FBufferOldBitmap = SelectObject(FBufferDC, FBufferBitmap);
      FBufferSize = SIZE{Client.right, Client.bottom};
    }
    HDC Mem = FBufferDC;
    // The DC outlives this paint, so its state is saved; otherwise this clip would still limit the
    // next paint.
    const int Saved = SaveDC(Mem);
    IntersectClipRect(Mem, Area.left, Area.top, Area.right, Area.bottom);
    try {
      Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(Mem), reinterpret_cast<LPARAM>(Mem));
      Message.WParam = reinterpret_cast<WPARAM>(Mem);
      // Calls the inherited Dispatch by name, which passes by this class's WM_PAINT test. The
      // items are painted into the memory DC along with the body.
      TKxPanelItemsContainer::Dispatch(Message);
      Message.WParam = 0;
    } catch (...) {
      // If painting raises, WParam, the DC state and the paint cycle are all put right before the
      // exception goes on.
      Message.WParam = 0;
      RestoreDC(Mem, Saved);
      EndPaint(Handle(), &PS);
      throw;
    }
    RestoreDC(Mem, Saved);
    BitBlt(DC, Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, Mem, Area.left, Area.top,
           SRCCOPY);
  }
  EndPaint(Handle(), &PS);
}

void TKxPanelBody::Paint() {
  TKxPanelItemsContainer::Paint();
  Draw();
}

// Nothing is painted behind the header, also while the panel is shorter
// or taller than the body during an animation.
void TKxPanelBody::Draw() {
  TRect Clip = Canvas()->ClipRect();
  if (TKxBasePanel* Panel = PanelOf(this))
    Clip.top = std::max<LONG>(Clip.top, OwnerHeaderHeight() + Height() - Panel->Height());
  if (Clip.right <= Clip.left || Clip.bottom <= Clip.top) return;
  BitBlt(Canvas()->Handle(), Clip.left, Clip.top, Clip.right - Clip.left, Clip.bottom - Clip.top,
         FBodyBitmap->Canvas()->Handle(), Clip.left, Clip.top, SRCCOPY);
  // The blend goes over the finished surface, and within the same clip, so the rows hidden by the
  // header are left out here too.
  if (FAnimating) BlendGroupBackground(Clip);
}

// The panel's parent paints the background the body fades toward: the same
// area in the parent's coordinates, blended at 155 x progress.
void TKxPanelBody::BlendGroupBackground(const TRect& Clip) {
  TKxBasePanel* Panel = PanelOf(this);
  IKxPanelGroup* Group = Panel ? Panel->ParentGroup() : nullptr;
  if (!Group || FadeAlpha() == 0) return;
  HDC Background = Group->GetBkDC();
  if (!Background) return;
  // Source and destination are cut to the background on both sides, so a
  // body below the group's visible area still fades where it can.
  const int DX = Panel->Left(), DY = Panel->Top() + Top();
  const SIZE Size = Group->GetBkSize();
  // In the parent's coordinates: with DY 300, rows 25 to 150 become 325 to 450. A background 400
  // high cuts them to 325 to 400, and subtracting DY again gives body rows 25 to 100, so both
  // sides keep the same size.
  RECT Source{Clip.left + DX, std::max<LONG>(0, Clip.top + DY), Clip.right + DX, Clip.bottom + DY};
  const RECT Bounds{0, 0, Size.cx, Size.cy};
  if (!IntersectRect(&Source, &Source, &Bounds)) return;
  const int W = Source.right - Source.left, H = Source.bottom - Source.top;
  if (W <= 0 || H <= 0) return;
  BLENDFUNCTION Blend{AC_SRC_OVER, 0, FadeAlpha(), 0};
  AlphaBlend(Canvas()->Handle(), Source.left - DX, Source.top - DY, W, H, Background, Source.left, Source.top, W, H,
             Blend);
}

// ---- TKxPanelLinkItems ----------------------------------------------------------------

TKxPanelItemBase* TKxPanelLinkItems::Items(int Index) const {
  // The list stores items by their sorting interface, so the way back leads through GetInstance.
  // The cast is unchecked and relies on the list holding panel items, the type that Add accepts.
  return static_cast<TKxPanelItemBase*>(TKxOrderedControlList::Items(Index)->GetInstance());
}

int TKxPanelLinkItems::IndexOfItem(TKxPanelItemBase* Item) const { return IndexOf(Item); }

bool TKxPanelLinkItems::Contains(TKxPanelItemBase* Item) const { return IndexOf(Item) >= 0; }

void TKxPanelLinkItems::Add(TKxPanelItemBase* Item) { AddControl(Item); }

void TKxPanelLinkItems::Remove(TKxPanelItemBase* Item) { RemoveControl(Item); }

void TKxPanelLinkItems::ApplyStyle(TKxGroupBaseStyle* Style) {
  if (!Style) return;
  for (int I = 0; I < Count(); ++I) ApplyStyleToSingleItem(I, Style);
}

// Sets just the link properties the style has enabled. Index must be valid, as it goes to Items
// without a check.
void TKxPanelLinkItems::ApplyStyleToSingleItem(int Index, TKxGroupBaseStyle* Style) {
  if (!Style) return;
  TKxPanelItemBase* Item = Items(Index);
  if (Style->StyledElementEnabled(kItemsStaticUnderlineElement))
    Item->SetStaticUnderline(Style->Items()->StaticUnderline());
  if (Style->StyledElementEnabled(kItemsColorElement)) Item->SetLinkColor(Style->Items()->Color());
  if (Style->StyledElementEnabled(kItemsSelectedColorElement))
    Item->SetLinkSelectedColor(Style->Items()->SelectedColor());
}

namespace {

void RegisterPanelPartClasses() {
  RegisterClass(TKxPanelHeader::StaticClass());
  RegisterClass(TKxPanelBody::StaticClass());
}

void UnregisterPanelPartClasses() {
  // Unregistered in the reverse order of registration.
  UnRegisterClass(TKxPanelBody::StaticClass());
  UnRegisterClass(TKxPanelHeader::StaticClass());
}

}  // namespace

KX_UNIT(KxPanelParts, RegisterPanelPartClasses, UnregisterPanelPartClasses, "KxPanelItemsContainer", "KxPanelStyles");
