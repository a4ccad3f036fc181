/*
 * Gives every control its bounds, look, text, mouse events and docking, whether or not it has a
 * window of its own. A property setter stores the value and then sends a message through Perform,
 * which runs WindowProc, WndProc and Dispatch down to the handler that repaints or raises the
 * event. Changes of size pass through SetBounds, which applies limits and automatic size before it
 * tells the parent. Flags such as FParentColor and FParentFont mark values taken from the parent;
 * a direct change clears them. The free functions at the end track the mouse and capture controls,
 * and ControlDestroyed clears those pointers.
 */
#include "vcl/kernel/Control.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/kernel/ControlActionLink.h"
#include "vcl/controls/Menus.h"
#include "vcl/kernel/DragDock.h"
#include "vcl/kernel/WinControl.h"
#include "vcl/kernel/Form.h"
#include "vcl/kernel/Application.h"
#include "vcl/kernel/Screen.h"
#include "vcl/rtl/Math.h"
#include "winapi/Windows.h"

namespace {
// Set only for a control without its own window, while the parent's window holds the real capture.
// For a windowed control it stays null.
TControl* gCaptureControl = nullptr;
// The control that was last told the mouse entered it. The pointer owns nothing, so
// ControlDestroyed must clear it.
TControl* gMouseControl = nullptr;
}  // namespace

bool NewStyleControls = true;

TShiftState KeysToShiftState(WORD Keys) {
  TShiftState Result;
  if (Keys & MK_SHIFT) Result.Include(ssShift);
  if (Keys & MK_CONTROL) Result.Include(ssCtrl);
  if (Keys & MK_LBUTTON) Result.Include(ssLeft);
  if (Keys & MK_RBUTTON) Result.Include(ssRight);
  if (Keys & MK_MBUTTON) Result.Include(ssMiddle);
  // The mouse message flags have no bit for Alt, so the key state is asked; a negative value means
  // the key is down.
  if (GetKeyState(VK_MENU) < 0) Result.Include(ssAlt);
  return Result;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
  constexpr LPARAM AltMask = 0x20000000;
  TShiftState Result;
  if (GetKeyState(VK_SHIFT) < 0) Result.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) Result.Include(ssCtrl);
  // In a key message Alt is bit 29 of the key data, while Shift and Ctrl have no bit there and
  // come from the key state.
  if (KeyData & AltMask) Result.Include(ssAlt);
  return Result;
}

// --- TSizeConstraints ---------------------------------------------------------

TSizeConstraints::TSizeConstraints(TControl* Control) : FControl(Control) {}

void TSizeConstraints::DeclareProperties(TPropertyList& p) {
  p.Integer("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0);
  p.Integer("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0);
  p.Integer("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0);
  p.Integer("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
}

// Zero means no limit. A new maximum below the minimum pulls the minimum down: with MinHeight 100,
// setting MaxHeight to 80 makes both 80. The other field is written directly, so Change runs only
// once.
void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  if (Value > 0 && Value < FMinHeight) FMinHeight = Value;
  Change();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  if (Value > 0 && Value < FMinWidth) FMinWidth = Value;
  Change();
}

// The mirror case: a minimum above a set maximum pushes the maximum up. With MaxHeight 80, setting
// MinHeight to 100 makes both 100, while a MaxHeight of 0 stays without limit.
void TSizeConstraints::SetMinHeight(int Value) {
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  if (FMaxHeight > 0 && Value > FMaxHeight) FMaxHeight = Value;
  Change();
}

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (FMaxWidth > 0 && Value > FMaxWidth) FMaxWidth = Value;
  Change();
}

void TSizeConstraints::Change() {
  // Re-applies the limits to the current size.
  if (FControl) FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
  if (OnChange) OnChange(this);
}

// The four fields are copied before the single Change, so the control is resized once and no
// setter adjusts one limit against a half-copied pair.
void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinHeight = Other->FMinHeight;
    FMaxHeight = Other->FMaxHeight;
    FMinWidth = Other->FMinWidth;
    FMaxWidth = Other->FMaxWidth;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}

// --- TControl: life --------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // Perform sends messages through this function object and not straight to WndProc, so code that
  // replaces it sees them first.
  WindowProc = [this](TMessage& Message) { WndProc(Message); };
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont = new TFont();
  // Any change inside the font object ends in FontChanged, which also means that the font no
  // longer follows the parent's.
  FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  // DoConstrainedResize uses this object without a null test, so it must exist before the first
  // SetBounds.
  FConstraints = new TSizeConstraints(this);
}

// Takes the control out of everything that points to it while the object is still whole: the
// global pointers, the host's list of docked clients and the parent. The destructor calls
// ControlDestroyed again to catch a pointer set in between.
void TControl::BeforeDestruction() {
  TComponent::BeforeDestruction();
  ControlDestroyed(this);
  if (FHostDockSite) std::erase(FHostDockSite->FDockClients, this);
  if (FParent) FParent->RemoveControl(this);
}

TControl::~TControl() {
  ControlDestroyed(this);
  FreeActionLink();
  FreeAndNil(FConstraints);
  FreeAndNil(FFont);
}

bool TControl::IsLoading() const { return ComponentState().Contains(csLoading); }
bool TControl::IsReading() const { return ComponentState().Contains(csReading); }
bool TControl::IsDesigning() const { return ComponentState().Contains(csDesigning); }
bool TControl::IsDestroying() const { return ComponentState().Contains(csDestroying); }

// In the designer a hidden control still takes part in layout, so that it can be selected, unless
// its style says otherwise.
bool TControl::IsVisibleForLayout() const {
  return FVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible));
}

void TControl::Loaded() {
  // The base call comes first because UpdateAnchorRules and AdjustSize do nothing while csLoading
  // is set.
  TComponent::Loaded();
  if (FParent) {
    // The setters of the parent flags send nothing while the form file is read, so the values that
    // follow the parent are fetched here.
    if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
  }
  UpdateAnchorRules();
  if (FAutoSize) AdjustSize();
  RequestAlign();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    // SetPopupMenu asked the menu for this notice. Without it FPopupMenu would point to a freed
    // menu.
    if (AComponent == FPopupMenu) FPopupMenu = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(Action())) SetAction(nullptr);
    if (AComponent == FHostDockSite) FHostDockSite = nullptr;
  }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetName(const std::string& NewName) {
  const auto* OwnerControl = dynamic_cast<const TControl*>(Owner());
  // This is decided before the name changes, because it compares the old name with the text. A
  // control Button1 with the text "Button1" gets the new name as its text; with the text "Save" it
  // keeps that.
  const bool ChangeText = FControlStyle.Contains(csSetCaption) && !IsLoading() && Name() == GetText() &&
                          !(OwnerControl && OwnerControl->IsLoading());
  TComponent::SetName(NewName);
  if (ChangeText) SetText(NewName);
}

void TControl::SetParentComponent(TComponent* Value) {
  // A parent component that is not a windowed control is ignored, and the control keeps the parent
  // it has.
  if (auto* WinParent = dynamic_cast<TWinControl*>(Value)) SetParent(WinParent);
}

// --- Parent ------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  // The control leaves the old parent before it enters the new one, so it is never in two child
  // lists. A null parent only takes it out.
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// --- Geometry ------------------------------------------------------------------------

RECT TControl::GetClientRect() const { return RECT{0, 0, FWidth, FHeight}; }

void TControl::SetClientSize(int AWidth, int AHeight) {
  RECT Client = GetClientRect();
  // Adds the border, the difference between bounds and client area, to the wanted size. With a
  // width of 200 and a client width of 190, asking for 100 gives 110.
  SetBounds(FLeft, FTop, FWidth - (Client.right - Client.left) + AWidth,
            FHeight - (Client.bottom - Client.top) + AHeight);
}

POINT TControl::GetClientOrigin() const {
  // ClientToScreen and ScreenToClient fail the same way for a control without a parent. The
  // application's hint code relies on this error type to pass such controls over.
  if (!FParent) throw EInvalidOperation(std::string("Control '") + Name() + "' has no parent window");
  POINT P = FParent->ClientOrigin();
  return POINT{P.x + FLeft, P.y + FTop};
}

POINT TControl::ClientToScreen(POINT P) const {
  POINT Origin = ClientOrigin();
  return POINT{P.x + Origin.x, P.y + Origin.y};
}

POINT TControl::ScreenToClient(POINT P) const {
  POINT Origin = ClientOrigin();
  return POINT{P.x - Origin.x, P.y - Origin.y};
}

POINT TControl::ClientToParent(POINT P, TWinControl* AParent) const {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation(std::string("Control '") + Name() + "' has no parent window");
  const TControl* C = this;
  // Adds the offset of each control on the way up. With the control at 10,5 in a panel at 20,30,
  // the point 1,1 becomes 31,36 in the panel's parent. Reaching the top without meeting AParent is
  // an error.
  while (C && C != AParent) {
    P.x += C->FLeft;
    P.y += C->FTop;
    C = C->FParent;
  }
  if (!C) throw EInvalidOperation(std::string("Control '") + Name() + "' is not a child of the given parent");
  return P;
}

void TControl::DoConstrainedResize(int& NewWidth, int& NewHeight) {
  // The limits are copied to local variables, so what OnConstrainedResize changes counts for this
  // resize only.
  int MinWidth = FConstraints->MinWidth(), MinHeight = FConstraints->MinHeight();
  int MaxWidth = FConstraints->MaxWidth(), MaxHeight = FConstraints->MaxHeight();
  ConstrainedResize(MinWidth, MinHeight, MaxWidth, MaxHeight);
  // A limit of zero or less is skipped. With limits of 50 and 200, a width of 30 becomes 50 and
  // 250 becomes 200. Should a handler leave the minimum above the maximum, a size below the
  // minimum gets the minimum.
  if (MinWidth > 0 && NewWidth < MinWidth) NewWidth = MinWidth;
  else if (MaxWidth > 0 && NewWidth > MaxWidth) NewWidth = MaxWidth;
  if (MinHeight > 0 && NewHeight < MinHeight) NewHeight = MinHeight;
  else if (MaxHeight > 0 && NewHeight > MaxHeight) NewHeight = MaxHeight;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
  if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool Result = true;
  if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, Result);
  return Result;
}

bool TControl::CanAutoSize(int& NewWidth, int& NewHeight) { return true; }

// OnCanResize may refuse or change the size, then automatic size has its say, and the limits come
// last so that nothing can exceed them. On a refusal the caller's values stay untouched.
bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
  int W = NewWidth, H = NewHeight;
  if (!CanResize(W, H)) return false;
  int W2 = W, H2 = H;
  // When CanAutoSize refuses, whatever it wrote into the two values is thrown away.
  if (FAutoSize && !IsLoading() && !CanAutoSize(W2, H2)) {
    W2 = W;
    H2 = H;
  }
  DoConstrainedResize(W2, H2);
  NewWidth = W2;
  NewHeight = H2;
  return true;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The new size is settled before the comparison below, so a call with the present bounds still
  // applies changed limits or automatic size. TSizeConstraints::Change and AdjustSize depend on
  // that.
  if (!CheckNewSize(AWidth, AHeight)) return;
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool Resized = AWidth != FWidth || AHeight != FHeight;
  // Marks the old area for repainting before the fields change; the Invalidate below marks the new
  // one.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  UpdateAnchorRules();
  Invalidate();
  Perform(WM_WINDOWPOSCHANGED, 0, 0);
  RequestAlign();
  // OnResize is left out for a mere move, and also while loading, when the bounds are not final
  // yet.
  if (Resized && !IsLoading()) Resize();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  const TAlign OldAlign = FAlign;
  FAlign = Value;
  // An aligned control keeps the anchors that its side implies.
  switch (Value) {
    case alTop: FAnchors = TAnchors{akLeft, akTop, akRight}; break;
    case alBottom: FAnchors = TAnchors{akLeft, akRight, akBottom}; break;
    case alLeft: FAnchors = TAnchors{akLeft, akTop, akBottom}; break;
    case alRight: FAnchors = TAnchors{akRight, akTop, akBottom}; break;
    case alClient: FAnchors = TAnchors{akLeft, akTop, akRight, akBottom}; break;
    default:
      // Only a control that was aligned to a side goes back to left and top. Between alNone and
      // alCustom, anchors that were chosen by hand survive.
      if (OldAlign != alNone && OldAlign != alCustom) FAnchors = TAnchors{akLeft, akTop};
      break;
  }
  // Both sides of the comparison are true for top to left and both are false for left to top, so
  // each swaps width and height; top to bottom gives true against false and keeps them. A bar of
  // 300 by 25 docked at the top becomes 25 by 300 at the left.
  if (!IsLoading() && !IsDesigning() && FParent && !FParent->IsLoading() &&
      (OldAlign == alTop || OldAlign == alBottom) == (Value == alRight || Value == alLeft) &&
      OldAlign != alNone && OldAlign != alClient && Value != alNone && Value != alClient) {
    // Turning a horizontal bar into a vertical one swaps its thickness.
    SetBounds(FLeft, FTop, FHeight, FWidth);
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  if (FAnchors == Value) return;
  FAnchors = Value;
  if (!IsLoading()) UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  // Records the present layout as the reference for later changes of the parent's size. While
  // FAnchorMove is set the rules stay as they are, so a move made under that flag does not shift
  // its own reference.
  if (FAnchorMove || IsLoading()) return;
  // Left and top anchors alone need no reference, because such a control stays where it is when
  // the parent grows.
  if (FAnchors == TAnchors{akLeft, akTop}) {
    FOriginalParentSize = POINT{0, 0};
    return;
  }
  // Keeps the measure that does not follow from the other edge. For Left 10 and Width 100 that is
  // the width 100 with both sides anchored, the left 10 with only the right one, and the centre 60
  // with neither.
  if (FAnchors.Contains(akRight))
    FAnchorRules.x = FAnchors.Contains(akLeft) ? FWidth : FLeft;
  else
    FAnchorRules.x = FLeft + FWidth / 2;
  if (FAnchors.Contains(akBottom))
    FAnchorRules.y = FAnchors.Contains(akTop) ? FHeight : FTop;
  else
    FAnchorRules.y = FTop + FHeight / 2;
  if (FParent) {
    RECT Client = FParent->ClientRect();
    FOriginalParentSize = POINT{Client.right - Client.left, Client.bottom - Client.top};
  }
}

void TControl::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  if (Value) AdjustSize();
}

void TControl::AdjustSize() {
  // Setting the same bounds is enough, since CheckNewSize asks CanAutoSize for the real size on
  // the way.
  if (!IsLoading()) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) return;
  FParent->SetZOrderPosition(this, TopMost ? -1 : 0);
}

void TControl::ChangeScale(int M, int D) {
  if (M == D) return;
  auto Scale = [&](int V) { return MulDiv(V, M, D); };
  // The edges are scaled, not the sizes, so that neighbours still touch. At 4/3, Left 10 and Width
  // 10 give a left edge of 13 and a right edge of 27, hence a width of 14. The width alone would
  // scale to 13 and leave a gap before a neighbour at 20, which moves to 27.
  const int X = Scale(FLeft), Y = Scale(FTop);
  const int W = FControlStyle.Contains(csFixedWidth) ? FWidth : Scale(FLeft + FWidth) - X;
  const int H = FControlStyle.Contains(csFixedHeight) ? FHeight : Scale(FTop + FHeight) - Y;
  SetBounds(X, Y, W, H);
  // A font taken from the parent is left alone, since setting its size here would end in
  // FontChanged and cut that tie.
  if (!FParentFont) FFont->SetSize(Scale(FFont->Size()));
}

// --- Visibility and look ------------------------------------------------------------

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  // Called while FVisible still has its old value.
  VisibleChanging();
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::Show() {
  // The parent is asked first to bring the control into view. In the designer the Visible property
  // is then left unchanged, unless the control hides there as well.
  if (FParent) FParent->ShowControl(this);
  if (!IsDesigning() || FControlStyle.Contains(csNoDesignVisible)) SetVisible(true);
}

void TControl::DoSetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // A colour set directly ends the tie to the parent. CMParentColorChanged also comes through here
  // and has to set the flag again afterwards.
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // While the properties are being read the message is held back; Loaded sends it once the parent
  // is known.
  if (FParent && !IsReading()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::FontChanged(TObject*) {
  FParentFont = false;
  FDesktopFont = false;
  // A font without a height sends no message.
  if (FFont->Height() != 0) Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (FParent && !IsReading()) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (FCursor == Value) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
  if (FShowHint == Value) return;
  FShowHint = Value;
  FParentShowHint = false;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (FParent && !IsReading()) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetText(const TCaption& Value) {
  if (GetText() == Value) return;
  // The text is stored through WM_SETTEXT first, so a handler of CM_TEXTCHANGED already reads the
  // new one.
  SetTextBuf(Value);
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetTextBuf(const TCaption& Value) {
  // Through WM_SETTEXT, as the framework does, so that a window and a dock
  // host hear about the new text.
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TControl::SetBiDiMode(TBiDiMode Value) {
  // The tie to the parent is cut even when the value stays the same, so choosing the parent's own
  // mode still makes it the control's own.
  FParentBiDiMode = false;
  if (FBiDiMode == Value) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (FParentBiDiMode == Value) return;
  FParentBiDiMode = Value;
  if (FParent && !IsReading()) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// Only the full right-to-left mode mirrors the alignment. The other modes that are not
// left-to-right change the reading order but keep the text on its side.
bool TControl::UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
bool TControl::IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
  return SysLocale.MiddleEast && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

bool TControl::GetShowing() const {
  // One hidden parent anywhere up the chain makes the whole branch count as not showing.
  return FVisible && FParent && FParent->GetShowing();
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  // Giving capture up only happens when this control holds it, because the test above returns
  // first otherwise.
  SetCaptureControl(Value ? this : nullptr);
}

// --- Painting --------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  if (!(IsVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible)))) return;
  // A control without a parent window has nothing to repaint. The rectangle below is in the
  // parent's coordinates, since that window does the painting.
  if (!FParent || !FParent->HandleAllocated()) return;
  // Does nothing while the parent has csChildPixelsMoved set.
  if (FParent->FControlState.Contains(csChildPixelsMoved)) return;
  RECT R = BoundsRect();
  ::InvalidateRect(FParent->HandleIfAllocated(), &R,
                   !(IsOpaque || FParent->FControlStyle.Contains(csOpaque) ||
                     FControlStyle.Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FParent || !(FVisible || (IsDesigning() && !FControlStyle.Contains(csNoDesignVisible))) ||
      !FParent->HandleAllocated())
    return;
  if (FControlStyle.Contains(csOpaque)) {
    // An opaque control paints itself directly over its area.
    HDC DC = ::GetDC(FParent->HandleIfAllocated());
    // Saving the DC lets the narrowed clip region be undone before the DC is given back.
    const int Saved = ::SaveDC(DC);
    ::IntersectClipRect(DC, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
    FParent->PaintControls(DC, this);
    ::RestoreDC(DC, Saved);
    ::ReleaseDC(FParent->HandleIfAllocated(), DC);
  } else {
    // A control that is not opaque needs the parent's background under it, so it goes through the
    // parent's normal painting, and Update makes that happen at once.
    Invalidate();
    Update();
  }
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
  if (!FParent) throw EInvalidOperation(std::string("Control '") + Name() + "' has no parent window");
  // The parent's DC is used with its origin moved to the control's corner, so 0,0 is the control's
  // own top left. The clip is set after that and is therefore given in the control's coordinates.
  HDC DC = FParent->GetDeviceContext(WindowHandle);
  ::SetViewportOrgEx(DC, FLeft, FTop, nullptr);
  ::IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  return DC;
}

// --- Messages --------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage Message{Msg, WParam, LParam, 0};
  // Runs the handlers directly and returns when they are done, without the message queue. It also
  // works for controls that have no window.
  WindowProc(Message);
  return Message.Result;
}

void TControl::WndProc(TMessage& Message) {
  if (IsDesigning()) {
    // In the designer the designer sees the messages first.
    TCustomForm* Form = GetParentForm(this, false);
    // A form has no parent form above it when it stands alone, so it looks to itself for the
    // designer.
    if (!Form) Form = dynamic_cast<TCustomForm*>(this);
    if (Form && Form->Designer() && Form->Designer()->IsDesignMsg(this, Message)) return;
  }
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    if (!FControlStyle.Contains(csDoubleClicks)) {
      switch (Message.Msg) {
        case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
          // Turns a double click into a plain press for controls that do not want double clicks.
          // The two message numbers lie equally far apart for all three buttons, so one difference
          // serves them all.
          Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
          break;
      }
    }
    // The wheel message goes to the window with the focus, so it does not tell where the mouse is.
    if (Message.Msg != WM_MOUSEWHEEL) UpdateMouseControl(this);
    switch (Message.Msg) {
      case WM_MOUSEMOVE:
        if (Application) Application->HintMouseMessage(this, Message);
        break;
      case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        // With automatic dragging the press starts a drag and goes no further, so no click is
        // prepared and OnMouseDown does not fire.
        if (FDragMode == dmAutomatic && !IsDesigning()) {
          BeginDrag(false);
          return;
        }
        break;
    }
    // While a drag is going on it may take the message, and the control's own handlers then see
    // nothing of it.
    if (DragMouseMessage(Message)) return;
    switch (Message.Msg) {
      case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        // WMCancelMode reads this mark to know whether a press is still waiting for its release.
        FControlState.Include(csLButtonDown);
        break;
      case WM_LBUTTONUP:
        FControlState.Exclude(csLButtonDown);
        break;
    }
  }
  // A docked control tells its host about a new caption or visibility.
  // This comes first: nothing of the control may be touched after Dispatch,
  // which can free it (CM_RELEASE).
  if (FHostDockSite && !IsDestroying() && (Message.Msg == WM_SETTEXT || Message.Msg == CM_VISIBLECHANGED))
    FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&Message));
  Dispatch(Message);
}

// Sends each message to its handler. Message numbers without one end in DefaultHandler, which
// knows only the three text messages and leaves the result of the others as it is.
void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: return WMLButtonDown(Message.As<TWMMouse>());
    case WM_LBUTTONDBLCLK: return WMLButtonDblClk(Message.As<TWMMouse>());
    case WM_LBUTTONUP: return WMLButtonUp(Message.As<TWMMouse>());
    case WM_RBUTTONDOWN: return WMRButtonDown(Message.As<TWMMouse>());
    case WM_RBUTTONDBLCLK: return WMRButtonDblClk(Message.As<TWMMouse>());
    case WM_RBUTTONUP: return WMRButtonUp(Message.As<TWMMouse>());
    case WM_MBUTTONDOWN: return WMMButtonDown(Message.As<TWMMouse>());
    case WM_MBUTTONDBLCLK: return WMMButtonDblClk(Message.As<TWMMouse>());
    case WM_MBUTTONUP: return WMMButtonUp(Message.As<TWMMouse>());
    case WM_MOUSEMOVE: return WMMouseMove(Message.As<TWMMouse>());
    case WM_CANCELMODE: return WMCancelMode(Message);
    case WM_CONTEXTMENU: return WMContextMenu(Message);
    case WM_WINDOWPOSCHANGED: return WMWindowPosChanged(Message);
    case CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case CM_FONTCHANGED: return CMFontChanged(Message);
    case CM_COLORCHANGED: return CMColorChanged(Message);
    case CM_PARENTCOLORCHANGED: return CMParentColorChanged(Message);
    case CM_PARENTFONTCHANGED: return CMParentFontChanged(Message);
    case CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(Message);
    case CM_PARENTBIDIMODECHANGED: return CMParentBiDiModeChanged(Message);
    case CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case CM_MOUSEENTER: return CMMouseEnter(Message);
    case CM_MOUSELEAVE: return CMMouseLeave(Message);
    case CM_HITTEST: return CMHitTest(Message.As<TCMHitTest>());
    case CM_HINTSHOW: return CMHintShow(Message.As<TCMHintShow>());
    case CM_FLOAT: return CMFloat(Message);
    case CM_ACTIONUPDATE: return CMActionUpdate(Message);
    case CM_ACTIONEXECUTE: return CMActionExecute(Message);
    case CM_CURSORCHANGED: return CMCursorChanged(Message);
    case CM_TEXTCHANGED: case CM_SHOWHINTCHANGED:
      return DefaultHandler(Message);
    default:
      return DefaultHandler(Message);
  }
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETTEXT: {
      // WParam: buffer size; LParam: the buffer.
      const std::string Text = FText;
      auto* Buffer = reinterpret_cast<char*>(Message.LParam);
      const std::size_t Size = static_cast<std::size_t>(Message.WParam);
      if (Buffer && Size > 0) {
        // One place is kept for the closing zero. A buffer of 4 gets "Hel" from "Hello", and the
        // result 3 does not count the zero.
        const std::size_t N = std::min(Text.size(), Size - 1);
        Text.copy(Buffer, N);
        Buffer[N] = '\0';
        Message.Result = static_cast<LRESULT>(N);
      }
      break;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = static_cast<LRESULT>(FText.size());
      break;
    case WM_SETTEXT:
      // A null pointer counts as an empty text.
      FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
      Message.Result = 1;
      break;
  }
}

void TControl::SendCancelMode(TControl* Sender) {
  TCustomForm* Form = GetParentForm(this);
  // Lets the form tell others that a press has begun elsewhere. Without a form, or before the form
  // has a window, there is nobody to tell.
  if (Form && Form->HandleAllocated()) Form->SendCancelModeTo(Sender);
}

void TControl::DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  // The key flags of the message cannot say that a press was a double click, so the caller adds
  // ssDouble through Shift.
  MouseDown(Button, KeysToShiftState(Message.Keys()) + Shift, Message.XPos(), Message.YPos());
}

void TControl::DoMouseUp(TWMMouse& Message, TMouseButton Button) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(Button, KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMLButtonDown(TWMMouse& Message) {
  // Others cancel first, then this control takes the capture, so the cancel cannot take it away
  // again. Capture makes sure that the release arrives here even when the mouse has left the
  // control.
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // Only a mark at this point: Click runs in WMLButtonUp, and only if the mark is still there.
  if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  // OnDblClick fires at the second press. csClicked is not set here, so the release that follows
  // raises no second OnClick.
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  // Capture is given up before Click, so a handler that opens a dialog does not keep the mouse
  // tied to this control.
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    // Cleared before the handler runs, so that a further release coming in during Click cannot
    // click again.
    FControlState.Exclude(csClicked);
    RECT R = GetClientRect();
    const POINT P = Message.Pos();
    // The right and bottom edges lie outside: in a control 80 wide, a release at x 79 clicks and
    // one at 80 does not. OnClick runs before OnMouseUp.
    if (P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom) Click();
  }
  DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TWMMouse& Message) {
  SendCancelMode(this);
  DefaultHandler(Message);
  DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TWMMouse& Message) {
  DefaultHandler(Message);
  DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TWMMouse& Message) {
  DefaultHandler(Message);
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(Message.Keys()), Message.XPos(), Message.YPos());
}

void TControl::WMCancelMode(TMessage&) {
  if (MouseCapture()) {
    SetMouseCapture(false);
    // Ends a press that was cut short. The point -1,-1 lies outside the client area, so csClicked
    // is cleared without a Click, while OnMouseUp still fires.
    if (FControlState.Contains(csLButtonDown)) Perform(WM_LBUTTONUP, 0, PointToLParam(-1, -1));
  }
}

void TControl::WMWindowPosChanged(TMessage& Message) { DefaultHandler(Message); }

void TControl::WMContextMenu(TMessage& Message) {
  // LParam: the mouse in screen coordinates, -1/-1 from the keyboard.
  POINT Pos{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  const bool FromKeyboard = Pos.x == -1 && Pos.y == -1;
  // OnContextPopup gets control coordinates, and -1,-1 stays as it is so that a handler can tell
  // the keyboard from the mouse.
  POINT Local = FromKeyboard ? POINT{-1, -1} : ScreenToClient(Pos);
  bool Handled = false;
  DoContextPopup(Local, Handled);
  // A handler that sets Handled has shown its own menu, so the PopupMenu stays closed.
  if (Handled) {
    Message.Result = 1;
    return;
  }
  if (FPopupMenu && FPopupMenu->AutoPopup() && !IsDesigning()) {
    // From the keyboard the menu opens below the control.
    if (FromKeyboard) Pos = ClientToScreen(POINT{0, FHeight});
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(Pos.x, Pos.y);
    Message.Result = 1;
    return;
  }
  DefaultHandler(Message);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (FPopupMenu == Value) return;
  // The old menu must no longer report to this control, and the new one has to, so that
  // Notification can clear the pointer when the menu is freed.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TControl::DoContextPopup(POINT MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::CMVisibleChanged(TMessage&) {
  // Passes true in place of FVisible: a control that was just hidden must still have its area
  // repainted.
  if (!IsDesigning() || FControlStyle.Contains(csNoDesignVisible)) InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMCursorChanged(TMessage&) {
  // Under the mouse the new cursor shows at once.
  if (gMouseControl != this) return;
  TWinControl* Window = dynamic_cast<TWinControl*>(this);
  // A control without its own window has the parent's window ask for the cursor. The message looks
  // like a mouse move over the client area, so the usual handling picks the cursor.
  if (!Window) Window = FParent;
  if (Window && Window->HandleAllocated())
    ::SendMessage(Window->HandleIfAllocated(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Window->HandleIfAllocated()),
                  MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(WM_MOUSEMOVE)));
}

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage& Message) {
  if (!FParentColor) return;
  // WParam non-zero carries the colour itself (sent by a parent whose
  // colour changed); otherwise the parent is asked.
  TColor NewColor = Message.WParam ? static_cast<TColor>(Message.LParam) : (FParent ? FParent->Color() : FColor);
  SetColor(NewColor);
  // SetColor has cleared the flag if the colour changed, so it is set again to keep following the
  // parent.
  FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
  if (!FParentFont) return;
  TFont* Source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : (FParent ? FParent->Font() : nullptr);
  if (Source) {
    // Assign reports a change through FontChanged, which clears FParentFont, hence the line below.
    // With no source at all the font is left alone.
    FFont->Assign(Source);
    FParentFont = true;
  }
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  // SetShowHint counts this as a direct change and drops the flag, so it has to be put back.
  FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  // SetBiDiMode clears the flag even for an equal value, so the next line is needed each time.
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMMouseEnter(TMessage& Message) {
  // The message climbs through all parents with the control where it began in LParam. Only that
  // control finds LParam zero and raises its own event; a parent is told but does not fire
  // OnMouseEnter.
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0) MouseEnter();
}

void TControl::CMMouseLeave(TMessage& Message) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0) MouseLeave();
}

void TControl::CMHitTest(TCMHitTest& Message) { Message.Result = HTCLIENT; }

// A result of 0 allows the hint. A control that wants none answers with another value, and may
// change the hint's data before it is shown.
void TControl::CMHintShow(TCMHintShow& Message) { Message.Result = 0; }

void TControl::CMFloat(TMessage&) {
  // Undocked into nowhere: the control stands alone without a host.
  FHostDockSite = nullptr;
}

// --- Dock ---------------------------------------------------------------------------------

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
  // Docking again to the present site is refused. A null site is let through and means floating.
  if (NewDockSite == FHostDockSite && NewDockSite) return false;
  if (!NewDockSite) {
    RECT R = BoundsRect();
    if (FParent) {
      // The floating place is given in screen coordinates, and without a parent the bounds already
      // serve as such.
      const POINT P = ClientToScreen(POINT{0, 0});
      R = RECT{P.x, P.y, P.x + FWidth, P.y + FHeight};
    }
    return ManualFloat(R);
  }
  TDragDockObject* DockObject = new TDragDockObject(this);
  struct FreeAtEnd {
    TDragDockObject* Object;
    // Frees the dock object on every way out, also when docking throws.
    ~FreeAtEnd() { Object->Free(); }
  } Guard{DockObject};
  DockObject->SetDropOnControl(DropControl);
  DockObject->SetDropAlign(ControlSide);
  // From code the control takes the site's whole client area.
  const RECT Client = NewDockSite->ClientRect();
  const POINT Origin = NewDockSite->ClientToScreen(POINT{0, 0});
  DockObject->SetDockRect(RECT{Origin.x + Client.left, Origin.y + Client.top, Origin.x + Client.right,
                               Origin.y + Client.bottom});
  DockObject->SetDragTarget(NewDockSite);
  return DockInto(NewDockSite, DockObject, POINT{0, 0});
}

bool TControl::LeaveHostDockSite(TWinControl* NewTarget) {
  // A control that is not docked may always leave. Otherwise the site can refuse in DoUnDock, and
  // CM_UNDOCKCLIENT is sent only after it has agreed. FHostDockSite keeps its value here; Dock
  // changes it later.
  if (!FHostDockSite) return true;
  if (!FHostDockSite->DoUnDock(NewTarget, this)) return false;
  FHostDockSite->Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewTarget), reinterpret_cast<LPARAM>(this));
  return true;
}

bool TControl::DockInto(TWinControl* NewDockSite, TDragDockObject* DockObject, POINT SitePos) {
  // The old site is asked before the new one gets the drop, so a refusal leaves everything as it
  // was.
  if (NewDockSite != FHostDockSite && !LeaveHostDockSite(NewDockSite)) return false;
  NewDockSite->DockDrop(DockObject, SitePos.x, SitePos.y);
  return true;
}

bool TControl::ManualFloat(const RECT& ScreenPos) {
  if (!LeaveHostDockSite(nullptr)) return false;
  TWinControl* FloatHost = CreateFloatingDockSite(ScreenPos);
  if (!FloatHost) {
    // Without a floating host the control loses its parent and takes the screen rectangle as its
    // bounds.
    Dock(nullptr, ScreenPos);
    return true;
  }
  // The host already stands at the wanted place, so the control just fills its client area. Show
  // comes after Dock, so the window appears with the control in it.
  Dock(FloatHost, FloatHost->ClientRect());
  FloatHost->Show();
  return true;
}

TWinControl* TControl::CreateFloatingDockSite(const RECT& Bounds) {
  // The application owns the host form, so it is freed with the application at the latest.
  auto* Host = TCustomForm::Create<TCustomDockForm>(Application);
  Host->SetBounds(Bounds.left, Bounds.top, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top);
  return Host;
}

void TControl::Dock(TWinControl* NewDockSite, const RECT& ARect) {
  TWinControl* OldSite = FHostDockSite;
  // Moves the control between the two lists before it is really moved; the catch block below puts
  // them right if that fails. The search below keeps it from being listed twice in one site.
  if (OldSite && OldSite != NewDockSite) std::erase(OldSite->FDockClients, this);
  if (NewDockSite && std::find(NewDockSite->FDockClients.begin(), NewDockSite->FDockClients.end(), this) ==
                         NewDockSite->FDockClients.end())
    NewDockSite->FDockClients.push_back(this);
  FControlState.Include(csDocking);
  struct DockingFlag {
    TControlState& State;
    // Clears the flag at the end of the function, also when an exception leaves it.
    ~DockingFlag() { State.Exclude(csDocking); }
  } Flag{FControlState};
  try {
    if (NewDockSite) {
      // The site places the control. Without a site DoDock does it here, with no parent.
      NewDockSite->DoAddDockClient(this, ARect);
    } else {
      RECT R = ARect;
      DoDock(nullptr, R);
    }
  } catch (...) {
    // The lists must tell where the control really is: a site that took it
    // before the failure keeps it, one that did not forgets it.
    const bool Moved = NewDockSite && NewDockSite->ContainsControl(this);
    if (!Moved) {
      if (NewDockSite && NewDockSite != OldSite) std::erase(NewDockSite->FDockClients, this);
      // The control returns to the end of the old site's list, which need not be the place it had
      // before.
      if (OldSite && OldSite != NewDockSite) OldSite->FDockClients.push_back(this);
      throw;
    }
    FHostDockSite = NewDockSite;
    if (OldSite && OldSite != NewDockSite) OldSite->DoRemoveDockClient(this);
    throw;
  }
  FHostDockSite = NewDockSite;
  // Only now that the control has left may the old site tidy up (a page
  // control frees the sheet the control lived on).
  if (OldSite && OldSite != NewDockSite) OldSite->DoRemoveDockClient(this);
}

void TControl::DoDock(TWinControl* NewDockSite, RECT& ARect) {
  // The parent is set first, because the rectangle is meant in the new parent's coordinates.
  SetParent(NewDockSite);
  SetBoundsRect(ARect);
}

// --- Globals --------------------------------------------------------------------------------

TControl* GetCaptureControl() {
  // The window system decides who has the capture. The stored control counts only while its own
  // parent's window holds it, and is dropped once no window of the framework does.
  TWinControl* Windowed = FindControl(::GetCapture());
  if (Windowed && gCaptureControl && gCaptureControl->Parent() == Windowed) return gCaptureControl;
  if (!Windowed) gCaptureControl = nullptr;
  return Windowed;
}

void SetCaptureControl(TControl* Control) {
  gCaptureControl = nullptr;
  ::ReleaseCapture();
  if (!Control) return;
  auto* Windowed = dynamic_cast<TWinControl*>(Control);
  if (!Windowed) {
    // A control with neither window nor parent cannot hold the mouse; the earlier capture has been
    // released all the same.
    if (!Control->Parent()) return;
    gCaptureControl = Control;
    Windowed = Control->Parent();
  }
  ::SetCapture(Windowed->Handle());
}

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
  while (Control && Control->Parent()) {
    // Without TopForm the search stops at the nearest form, which may itself sit inside another
    // control. With TopForm it climbs to the top, and the result is null when the topmost control
    // is not a form.
    if (!TopForm) {
      if (auto* Form = dynamic_cast<TCustomForm*>(Control)) return Form;
    }
    Control = Control->Parent();
  }
  return dynamic_cast<TCustomForm*>(Control);
}

TControl* FindDragTarget(POINT Pos, bool AllowDisabled) {
  TWinControl* Window = FindVCLWindow(Pos);
  if (!Window) return nullptr;
  TControl* Result = Window;
  POINT Client = Window->ScreenToClient(Pos);
  // Starts from the window under the point and prefers the child found there, which may be a
  // control without a window of its own.
  if (TControl* Child = Window->ControlAtPos(Client, AllowDisabled)) Result = Child;
  return Result;
}

TWinControl* FindVCLWindow(POINT Pos) {
  HWND Window = ::WindowFromPoint(Pos);
  // A window that belongs to no control, such as an inner part of a system control, is passed over
  // in favour of its parents.
  while (Window) {
    if (TWinControl* Control = FindControl(Window)) return Control;
    Window = ::GetParent(Window);
  }
  return nullptr;
}

TControl* MouseControl() { return gMouseControl; }

void UpdateMouseControl(TControl* Control) {
  if (Control == gMouseControl) return;
  TControl* Old = gMouseControl;
  // Set before the leave message, so that a handler asking MouseControl already gets the new
  // control. The test below skips the enter message if a handler changed it again.
  gMouseControl = Control;
  if (Old) Old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave handler may have moved the mouse control again.
  if (Control && gMouseControl == Control) {
    Control->Perform(CM_MOUSEENTER, 0, 0);
    if (auto* Windowed = dynamic_cast<TWinControl*>(Control)) {
      // Asks to be told when the mouse leaves the window. Such a request is used up once it has
      // reported, so it is renewed at every entry. A control without a window watches its
      // parent's.
      if (Windowed->HandleAllocated()) {
        TRACKMOUSEEVENT Track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Windowed->HandleIfAllocated(), 0};
        ::TrackMouseEvent(&Track);
      }
    } else if (Control->Parent() && Control->Parent()->HandleAllocated()) {
      TRACKMOUSEEVENT Track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, Control->Parent()->HandleIfAllocated(), 0};
      ::TrackMouseEvent(&Track);
    }
  }
}

// Clears the global pointers to the control, releases the capture held for it, and passes the news
// on to dragging, the application and the screen. The two tests for null matter at the start and
// end of a program, when those objects may be absent.
void ControlDestroyed(TControl* Control) {
  if (gMouseControl == Control) gMouseControl = nullptr;
  if (gCaptureControl == Control) {
    gCaptureControl = nullptr;
    ::ReleaseCapture();
  }
  DragControlDestroyed(Control);
  if (Application) Application->ControlDestroyed(Control);
  if (Screen) Screen->ControlDestroyed(Control);
}

// --- Published properties ----------------------------------------------------------------

bool TControl::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
// While a linked action supplies the value it counts as the action's and is not stored with the
// control; without a link it is.
bool TControl::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TControl::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TControl::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }

// Ties the published names to the usual getters and setters, so a value set by name has the same
// effects as one set from code. Color, for example, clears ParentColor through SetColor, and the
// setters hold back some of their messages while a form is being read.
void TControl::DeclareProperties(TPropertyList& p) {
  p.Integer("Left", &TControl::Left, &TControl::SetLeft);
  p.Integer("Top", &TControl::Top, &TControl::SetTop);
  p.Integer("Width", &TControl::Width, &TControl::SetWidth);
  p.Integer("Height", &TControl::Height, &TControl::SetHeight);
  p.Enumeration("Align", &TControl::Align, &TControl::SetAlign, alNone);
  p.Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
  p.Enumeration("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Stored(&TControl::IsBiDiModeStored);
  p.String("Caption", &TControl::Caption, &TControl::SetCaption).Stored(&TControl::IsCaptionStored);
  p.Color("Color", &TControl::Color, &TControl::SetColor, clWindow).Stored(&TControl::IsColorStored);
  p.Object("Constraints", &TControl::Constraints, &TControl::SetConstraints);
  p.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault);
  p.Integer("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  p.Enumeration("DragKind", &TControl::DragKind, &TControl::SetDragKind, dkDrag);
  p.Enumeration("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual);
  p.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true).Stored(&TControl::IsEnabledStored);
  p.Object("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
  p.String("Hint", &TControl::Hint, &TControl::SetHint).Stored(&TControl::IsHintStored);
  p.Boolean("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true);
  p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true);
  p.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true);
  p.Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
  p.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  p.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false).Stored(&TControl::IsShowHintStored);
  p.Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true).Stored(&TControl::IsVisibleStored);
  p.Event("OnCanResize", &TControl::OnCanResize);
  p.Event("OnClick", &TControl::OnClick);
  p.Event("OnConstrainedResize", &TControl::OnConstrainedResize);
  p.Event("OnContextPopup", &TControl::OnContextPopup);
  p.Event("OnDblClick", &TControl::OnDblClick);
  p.Event("OnDragDrop", &TControl::OnDragDrop);
  p.Event("OnDragOver", &TControl::OnDragOver);
  p.Event("OnEndDock", &TControl::OnEndDock);
  p.Event("OnEndDrag", &TControl::OnEndDrag);
  p.Event("OnMouseDown", &TControl::OnMouseDown);
  p.Event("OnMouseEnter", &TControl::OnMouseEnter);
  p.Event("OnMouseLeave", &TControl::OnMouseLeave);
  p.Event("OnMouseMove", &TControl::OnMouseMove);
  p.Event("OnMouseUp", &TControl::OnMouseUp);
  p.Event("OnResize", &TControl::OnResize);
  p.Event("OnStartDock", &TControl::OnStartDock);
  p.Event("OnStartDrag", &TControl::OnStartDrag);
}
