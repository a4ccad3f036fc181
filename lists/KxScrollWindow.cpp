/*
 * Gives a windowed control two flat scroll bars and moves its children as they scroll. A bar holds
 * a range and a position; a new range leads to the control's UpdateScrollBars, where both bars
 * measure the client area and pass their numbers to the window. A new position goes back to the
 * control, whose ScrollContents shifts pixels and children by the difference. With AutoScroll on,
 * the range is taken from the children after alignment and resizing. FInScrollBarUpdate and
 * FAutoRangeLock keep these paths from re-entering each other, since showing a bar itself resizes
 * the client area.
 */
#include "lists/KxScrollWindow.h"

#include <algorithm>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Colors.h"
#include "vcl/rtl/Math.h"
#include "winapi/CommCtrl.h"
#include "winapi/Windows.h"

namespace {

// Sets a flag for a scope and gives back the value it had, also when the
// scope ends by an exception: nested guards restore the outer state.
class TFlagScope {
public:
  // The initialiser list saves the old value before the body overwrites the flag.
  TFlagScope(bool& Flag, bool Value) : FFlag(Flag), FSaved(Flag) { Flag = Value; }
  ~TFlagScope() { FFlag = FSaved; }
  // A copy would restore the flag a second time, at the end of its own scope.
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FSaved;
};

// Holds a counter up by one for a scope.
class TCountScope {
public:
  explicit TCountScope(int& Counter) : FCounter(Counter) { ++Counter; }
  ~TCountScope() { --FCounter; }
  // A copy would take the counter down twice for one increment.
  TCountScope(const TCountScope&) = delete;
  TCountScope& operator=(const TCountScope&) = delete;

private:
  int& FCounter;
};

bool IsUpCode(int Code) { return Code == SB_LINEUP || Code == SB_PAGEUP; }
// Only line and page steps can be split into sub-steps; thumb moves and jumps to either end go
// straight to their target.
bool IsSmoothCode(int Code) {
  return Code == SB_LINEUP || Code == SB_LINEDOWN || Code == SB_PAGEUP || Code == SB_PAGEDOWN;
}

// Waits until Delay milliseconds have passed since Last.  Unsigned
// arithmetic keeps the difference right across the tick counter's wrap;
// the wait never exceeds Delay.
void WaitSinceLastStep(DWORD Last, int Delay) {
  if (Delay <= 0) return;
  // With a Delay of 15 and 4 ms gone since Last, the wait is 11 ms; a step that took longer than
  // Delay is followed by no wait.
  const DWORD Elapsed = GetTickCount() - Last;
  const DWORD Wanted = static_cast<DWORD>(Delay);
  if (Elapsed < Wanted) Sleep(Wanted - Elapsed);
}

TWindowState WindowStateOfSize(UINT SizeType) {
  switch (SizeType) {
    case SIZE_MINIMIZED: return wsMinimized;
    case SIZE_MAXIMIZED: return wsMaximized;
    default: return wsNormal;
  }
}

}  // namespace

// ---- TKxControlScrollBar ---------------------------------------------------

TKxControlScrollBar::TKxControlScrollBar(TKxScrollingWinControl* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind) {}

void TKxControlScrollBar::DeclareProperties(TPropertyList& p) {
  using B = TKxControlScrollBar;
  p.Integer("ButtonSize", &B::ButtonSize, &B::SetButtonSize, 0);
  p.Color("Color", &B::Color, &B::SetColor, clBtnHighlight);
  p.Integer("Increment", &B::Increment, &B::SetIncrement, 8).Stored(&B::IsIncrementStored);
  p.Integer("Margin", &B::Margin, &B::SetMargin, 0);
  p.Boolean("ParentColor", &B::ParentColor, &B::SetParentColor, true);
  p.Integer("Position", &B::Position, &B::SetPosition, 0);
  p.Integer("Range", &B::Range, &B::SetRange, 0).Stored(&B::IsRangeStored);
  p.Boolean("Smooth", &B::Smooth, &B::SetSmooth, false);
  p.Integer("Size", &B::Size, &B::SetSize, 0);
  p.Enumeration("Style", &B::Style, &B::SetStyle, ssRegular);
  p.Integer("ThumbSize", &B::ThumbSize, &B::SetThumbSize, 0);
  p.Boolean("Tracking", &B::Tracking, &B::SetTracking, false);
  p.Boolean("Visible", &B::Visible, &B::SetVisible, true);
}

void TKxControlScrollBar::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TKxControlScrollBar*>(Source);
  // A foreign source is left to the base class. From another bar only the four properties below
  // are copied, not its colour, style or sizes.
  if (!Other) {
    TPersistent::Assign(Source);
    return;
  }
  SetVisible(Other->FVisible);
  // The range goes before the position, because SetPosition clamps to the maximum that the range
  // yields. SetRange also turns the control's AutoScroll off.
  SetRange(Other->FRange);
  SetPosition(Other->FPosition);
  SetIncrement(Other->FIncrement);
}

// With AutoScroll on, the range is worked out again from the children, so a stored value would be
// of no use.
bool TKxControlScrollBar::IsRangeStored() const { return !FControl->AutoScroll(); }

void TKxControlScrollBar::PropsChanged() {
  // The flag outlives an UpdateScrollBars that returns early (no window yet, or an update already
  // running); the next Update then sends the properties and clears it.
  FPropsDirty = true;
  FControl->UpdateScrollBars();
}

void TKxControlScrollBar::SetSizeProperty(int& Field, int Value, int Metric) {
  if (Field == Value) return;
  // Update sends only sizes above 0; the metric puts the bar back to the
  // system's size, and the property then reads 0 again.
  Field = Value == 0 ? GetSystemMetrics(Metric) : Value;
  FPropsDirty = true;
  try {
    FControl->UpdateScrollBars();
  } catch (...) {
    // The field ends as Value on this path too; otherwise the borrowed metric would stay behind as
    // if it had been set.
    Field = Value;
    throw;
  }
  Field = Value;
}

void TKxControlScrollBar::SetButtonSize(int Value) {
  SetSizeProperty(FButtonSize, Value, FKind == sbHorizontal ? SM_CXHSCROLL : SM_CXVSCROLL);
}

void TKxControlScrollBar::SetSize(int Value) {
  SetSizeProperty(FSize, Value, FKind == sbHorizontal ? SM_CYHSCROLL : SM_CYVSCROLL);
}

void TKxControlScrollBar::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // A colour set explicitly ends ParentColor. The flag is cleared directly, as its setter has
  // nothing more to do for false.
  FParentColor = false;
  PropsChanged();
}

void TKxControlScrollBar::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // Turning the flag off keeps the present colour, so there is nothing to send; turning it on puts
  // the default colour back.
  if (!Value) return;
  FColor = clBtnHighlight;
  PropsChanged();
}

void TKxControlScrollBar::SetStyle(TScrollBarStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  PropsChanged();
}

void TKxControlScrollBar::SetThumbSize(int Value) {
  if (FThumbSize == Value) return;
  FThumbSize = Value;
  PropsChanged();
}

void TKxControlScrollBar::SetVisible(bool Value) {
  // Hiding also scrolls home: Update gives a hidden bar a maximum position of 0, and its
  // SetPosition call then clamps the position to that.
  FVisible = Value;
  FControl->UpdateScrollBars();
}

void TKxControlScrollBar::SetRange(int Value) {
  // Only the flag: turning AutoScroll off through its setter would zero the
  // other bar's range as well.
  FControl->FAutoScroll = false;
  // Marks the range as one set by hand, so that ScaleScrollBars scales it even while the control
  // is loading.
  FRangeScaled = true;
  DoSetRange(Value);
}

void TKxControlScrollBar::DoSetRange(int Value) {
  // Leaves AutoScroll alone, unlike SetRange, so the automatic calculation can come through here
  // without switching itself off.
  FRange = std::max(0, Value);
  FControl->UpdateScrollBars();
}

// ---- Geometry ----

DWORD TKxControlScrollBar::OwnStyleBit() const { return FKind == sbHorizontal ? WS_HSCROLL : WS_VSCROLL; }
DWORD TKxControlScrollBar::OtherStyleBit() const { return FKind == sbHorizontal ? WS_VSCROLL : WS_HSCROLL; }

const TKxControlScrollBar* TKxControlScrollBar::OtherBar() const {
  return FKind == sbHorizontal ? FControl->FVertScrollBar : FControl->FHorzScrollBar;
}

// The other bar's thickness: its own Size when set, else the metric.
int TKxControlScrollBar::OtherBarThickness(int Metric) const {
  // The null test covers a call made while the control has not yet built its other bar.
  const TKxControlScrollBar* Other = OtherBar();
  return Other && Other->FSize > 0 ? Other->FSize : GetSystemMetrics(Metric);
}

// Returns the client extent along this bar, optionally corrected for the other bar. IgnoreOtherBar
// takes the client area as it stands. Otherwise the result is what the extent would be with the
// other bar shown (AssumeOtherBar) or hidden. For a client width of 300 and a vertical bar 17
// thick, without a border: bar hidden but assumed gives 283, bar shown but not assumed gives 317.
int TKxControlScrollBar::ControlSize(bool IgnoreOtherBar, bool AssumeOtherBar) const {
  const HWND Handle = FControl->HandleIfAllocated();
  // The window style tells whether the other bar is on screen now. Without a window it counts as
  // hidden.
  const DWORD Style = Handle ? static_cast<DWORD>(GetWindowLong(Handle, GWL_STYLE)) : 0;
  const int BorderAdjust = (Style & (WS_BORDER | WS_THICKFRAME)) ? 1 : 0;
  int Adjustment = 0;
  if (!IgnoreOtherBar) {
    const int Thickness = OtherBarThickness(FKind == sbVertical ? SM_CXHSCROLL : SM_CYVSCROLL) - BorderAdjust;
    const bool OtherShown = (Style & OtherStyleBit()) != 0;
    if (AssumeOtherBar && !OtherShown) Adjustment = -Thickness;
    else if (!AssumeOtherBar && OtherShown) Adjustment = Thickness;
  }
  return (FKind == sbVertical ? FControl->ClientHeight() : FControl->ClientWidth()) + Adjustment;
}

// Measures as if the other bar were hidden, so the answer does not depend on which bars happen to
// show at the moment.
bool TKxControlScrollBar::NeedsScrollBarVisible() const { return FRange > ControlSize(false, false); }

bool TKxControlScrollBar::IsScrollBarVisible() const {
  const HWND Handle = FControl->HandleIfAllocated();
  // The system sets and clears this style bit as it shows and hides the bar, so the bit reflects
  // the screen and not just the property.
  return FVisible && Handle && (static_cast<DWORD>(GetWindowLong(Handle, GWL_STYLE)) & OwnStyleBit());
}

// ---- Showing the bar ----

void TKxControlScrollBar::SendFlatProperties(HWND Handle) {
  const bool Horizontal = FKind == sbHorizontal;
  // The redraw argument is true only after a property change. The calls below ask for no redraw,
  // since Update sets the scroll info with redraw right afterwards.
  FlatSB_SetScrollProp(Handle, Horizontal ? WSB_PROP_HSTYLE : WSB_PROP_VSTYLE, FStyle, FPropsDirty);
  if (FButtonSize > 0)
    FlatSB_SetScrollProp(Handle, Horizontal ? WSB_PROP_CXHSCROLL : WSB_PROP_CYVSCROLL, FButtonSize, FALSE);
  if (FThumbSize > 0)
    FlatSB_SetScrollProp(Handle, Horizontal ? WSB_PROP_CXHTHUMB : WSB_PROP_CYVTHUMB, FThumbSize, FALSE);
  if (FSize > 0) FlatSB_SetScrollProp(Handle, Horizontal ? WSB_PROP_CYHSCROLL : WSB_PROP_CXVSCROLL, FSize, FALSE);
  FlatSB_SetScrollProp(Handle, Horizontal ? WSB_PROP_HBKGCOLOR : WSB_PROP_VBKGCOLOR, ColorToRGB(FColor), FALSE);
  FPropsDirty = false;
}

// Works out the maximum position for the current client size and hands range, page and position to
// the window. UpdateScrollBars calls it only once the window exists, and picks the two arguments
// so that the bars agree about each other.
void TKxControlScrollBar::Update(bool IgnoreOtherBar, bool AssumeOtherBar) {
  const HWND Handle = FControl->Handle();
  const int Extent = ControlSize(IgnoreOtherBar, AssumeOtherBar);
  FMaxPosition = FVisible ? std::max(0, FRange - Extent) : 0;
  SCROLLINFO Info;
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_ALL;
  Info.nMin = 0;
  Info.nMax = FMaxPosition > 0 ? FRange : 0;
  // The system lets the thumb travel to nMax - nPage + 1, hence the extra 1. With a range of 500
  // and an extent of 200, FMaxPosition is 300, nMax 500 and nPage 201, and 500 - 201 + 1 is 300
  // again. When everything fits, nMax is 0 and the page covers it, which hides the bar.
  Info.nPage = static_cast<UINT>(std::max(0, Extent + 1));
  Info.nPos = FPosition;
  Info.nTrackPos = FPosition;
  SendFlatProperties(Handle);
  FlatSB_SetScrollInfo(Handle, Bar(), &Info, TRUE);
  // Looks redundant but clamps the old position to the new maximum: when the range shrinks or the
  // window grows, the contents are pulled back into view.
  SetPosition(FPosition);
  // Taken after the bar has been set, because showing or hiding it may have changed the client
  // area. A smooth page is nine tenths of the client extent: 400 gives 360, and with Smooth on an
  // Increment of 36, which replaces the one set before.
  FPageStep = static_cast<std::uint16_t>(std::clamp(ControlSize(true, false) * 9 / 10, 0, 0xFFFF));
  if (FSmooth) FIncrement = static_cast<TScrollBarInc>(FPageStep / 10);
}

// ---- Moving ----

void TKxControlScrollBar::SetPosition(int Value) {
  // While properties are being read the maximum is not settled, so the value is kept unclamped and
  // nothing scrolls. An Update after reading clamps it.
  if (FControl->ComponentState().Contains(csReading)) {
    FPosition = Value;
    return;
  }
  Value = std::clamp(Value, 0, FMaxPosition);
  if (Value != FPosition) {
    // Old minus new: going from 0 to 30 gives -30, which moves the contents up or to the left.
    const int Delta = FPosition - Value;
    // Stored before scrolling, because the layout at the end of ScrollContents reads the position
    // again through AdjustClientRect and CalcAutoRange.
    FPosition = Value;
    if (FKind == sbHorizontal) FControl->ScrollContents(Delta, 0);
    else FControl->ScrollContents(0, Delta);
    FControl->NotifyDesigner();
  }
  const HWND Handle = FControl->HandleIfAllocated();
  // Setting only a differing value avoids a needless redraw of the bar, for instance right after
  // Update has sent the same position.
  if (Handle && FlatSB_GetScrollPos(Handle, Bar()) != FPosition) FlatSB_SetScrollPos(Handle, Bar(), FPosition, TRUE);
}

void TKxControlScrollBar::CalcAutoRange() {
  if (!FControl->AutoScroll()) return;
  if (!FControl->AutoScrollEnabled()) {
    DoSetRange(0);
    return;
  }
  const bool Horizontal = FKind == sbHorizontal;
  const TAnchorKind Near = Horizontal ? akLeft : akTop;
  const TAnchorKind Far = Horizontal ? akRight : akBottom;
  const TAlign NearAlign = Horizontal ? alLeft : alTop;
  const TAlign FarAlign = Horizontal ? alRight : alBottom;
  int NewRange = 0;
  int AlignMargin = 0;
  for (int I = 0; I < FControl->ControlCount(); ++I) {
    TControl* Control = FControl->Controls(I);
    // Hidden children take no room at run time, but in the designer they are on show and must be
    // reachable.
    if (!Control->Visible() && !FControl->ComponentState().Contains(csDesigning)) continue;
    const TAnchors Anchors = Control->Anchors();
    // A child tied to the far edge moves or stretches with the area, so counting it would let the
    // range feed on itself.
    const bool NearAnchored = Anchors.Contains(Near) && !Anchors.Contains(Far);
    if (Control->Align() == NearAlign || (Control->Align() == alNone && NearAnchored)) {
      const int FarEdge = Horizontal ? Control->Left() + Control->Width() : Control->Top() + Control->Height();
      // Children stand in scrolled coordinates; adding the position undoes that. A bottom edge at
      // 150 with the position at 50 lies at 200.
      NewRange = std::max(NewRange, FPosition + FarEdge);
    } else if (Control->Align() == FarAlign) {
      // Far-aligned children stack up at the far end, so their sizes are summed and added behind
      // the furthest edge of the others.
      AlignMargin += Horizontal ? Control->Width() : Control->Height();
    }
  }
  DoSetRange(NewRange + AlignMargin + FMargin);
}

void TKxControlScrollBar::ChangeBiDiPosition() {
  if (FKind != sbHorizontal || !IsScrollBarVisible()) return;
  // FRange lies at or beyond the last valid position; SetPosition clamps it to the right-hand end.
  SetPosition(FControl->UseRightToLeftScrollBar() ? FRange : 0);
}

// ---- Scroll requests ----

int TKxControlScrollBar::ThumbPosition(const TWMScroll& Msg) const {
  // The message carries only 16 bits of position. For longer ranges the full 32-bit track position
  // is asked of the bar, with the short value as fallback should that fail.
  const int Short = static_cast<WORD>(HIWORD(Msg.WParam));
  if (FMaxPosition <= 32767) return Short;
  SCROLLINFO Info;
  Info.cbSize = sizeof(SCROLLINFO);
  Info.fMask = SIF_TRACKPOS;
  if (FlatSB_GetScrollInfo(FControl->Handle(), Bar(), &Info)) return Info.nTrackPos;
  return Short;
}

bool TKxControlScrollBar::CanMove(int Direction) const {
  return Direction < 0 ? FPosition > 0 : FPosition < FMaxPosition;
}

// Line and page steps in LineSteps / PageSteps sub-steps, at least
// SmoothDelay apart, each painted at once.  Nothing waits once the bar is
// at its end, nor before the first sub-step.
void TKxControlScrollBar::SmoothScroll(int Code) {
  const bool Line = Code == SB_LINEUP || Code == SB_LINEDOWN;
  const int Direction = IsUpCode(Code) ? -1 : 1;
  const int Total = Line ? FIncrement : FPageStep;
  // At least 1, as the count divides the total below.
  const int Count = std::max(1, Line ? FLineSteps : FPageSteps);
  const int Step = Total / Count;
  // The remainder of the division is moved last, so the whole distance is exact: 38 in 4 sub-steps
  // is 4 times 9, then 2. A total of 3 in 4 sub-steps has a step of 0 and is made in one move of
  // 3.
  const int Rest = Step > 0 ? Total % Count : Total;
  if (Step > 0) {
    DWORD Last = 0;
    for (int I = 0; I < Count && CanMove(Direction); ++I) {
      if (I > 0) WaitSinceLastStep(Last, FSmoothDelay);
      Last = GetTickCount();
      SetPosition(FPosition + Direction * Step);
      FControl->Update();
    }
  }
  if (Rest > 0 && CanMove(Direction)) SetPosition(FPosition + Direction * Rest);
}

void TKxControlScrollBar::ScrollMessage(TWMScroll& Msg) {
  const int Code = Msg.ScrollCode();
  if (FSmooth && IsSmoothCode(Code)) {
    SmoothScroll(Code);
    return;
  }
  switch (Code) {
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    // Without Smooth a page is the whole client extent, not the nine tenths held in FPageStep.
    case SB_PAGEUP: SetPosition(FPosition - ControlSize(true, false)); break;
    case SB_PAGEDOWN: SetPosition(FPosition + ControlSize(true, false)); break;
    case SB_THUMBPOSITION: SetPosition(ThumbPosition(Msg)); break;
    case SB_THUMBTRACK:
      // Without Tracking the contents stay put during the drag and move once, on SB_THUMBPOSITION.
      if (FTracking) SetPosition(ThumbPosition(Msg));
      break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(FMaxPosition); break;
    default: break;
  }
}

// ---- TKxScrollingWinControl ------------------------------------------------

TKxScrollingWinControl::TKxScrollingWinControl(TComponent* AOwner)
    : TKxWinControl(AOwner),
      FHorzScrollBar(new TKxControlScrollBar(this, sbHorizontal)),
      FVertScrollBar(new TKxControlScrollBar(this, sbVertical)) {
  FControlStyle.Include(csNeedsBorderPaint);
}

void TKxScrollingWinControl::DeclareProperties(TPropertyList& p) {
  using C = TKxScrollingWinControl;
  p.Object("HorzScrollBar", &C::HorzScrollBar, &C::SetHorzScrollBar);
  p.Object("VertScrollBar", &C::VertScrollBar, &C::SetVertScrollBar);
}

void TKxScrollingWinControl::SetAutoScroll(bool Value) {
  if (FAutoScroll == Value) return;
  // Set before the ranges are touched, since the bars' CalcAutoRange does nothing while the flag
  // is off. Switching off drops both ranges to 0, which also scrolls back to the start.
  FAutoScroll = Value;
  if (Value) {
    CalcAutoRange();
  } else {
    FHorzScrollBar->DoSetRange(0);
    FVertScrollBar->DoSetRange(0);
  }
}

void TKxScrollingWinControl::DisableAutoRange() { ++FAutoRangeLock; }

void TKxScrollingWinControl::EnableAutoRange() {
  // An enable without a matching disable is ignored, so the lock never goes below zero here.
  if (FAutoRangeLock <= 0) return;
  --FAutoRangeLock;
  if (FAutoRangeLock == 0 && (FHorzScrollBar->Visible() || FVertScrollBar->Visible())) CalcAutoRange();
}

void TKxScrollingWinControl::CalcAutoRange() {
  if (FAutoRangeLock > 0) return;
  FHorzScrollBar->CalcAutoRange();
  FVertScrollBar->CalcAutoRange();
}

// A control that sizes itself to its contents, or leaves its layout to a dock manager, gets an
// automatic range of 0.
bool TKxScrollingWinControl::AutoScrollEnabled() { return !AutoSize() && !(DockSite() && UseDockManager()); }

void TKxScrollingWinControl::UpdateScrollBars() {
  // Setting a bar can resize the client area and lead back here through WMSize; the flag ends that
  // recursion. Before the window exists there is nothing to set, and CreateWnd catches up.
  if (FInScrollBarUpdate || !HandleAllocated()) return;
  TFlagScope Guard(FInScrollBarUpdate, true);
  // The vertical bar first decides: a bar it needs narrows the width the
  // horizontal one pages through.
  if (FVertScrollBar->NeedsScrollBarVisible()) {
    // The first bar is measured with the other assumed shown, before it really is. The second then
    // takes the client area as the first has left it, so the order of the two calls matters.
    FHorzScrollBar->Update(false, true);
    FVertScrollBar->Update(true, false);
  } else {
    FVertScrollBar->Update(false, FHorzScrollBar->NeedsScrollBarVisible());
    FHorzScrollBar->Update(true, false);
  }
}

void TKxScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl)) return;
  RECT R = AControl->ClientRect();
  R.left -= FHorzScrollBar->Margin();
  R.right += FHorzScrollBar->Margin();
  R.top -= FVertScrollBar->Margin();
  R.bottom += FVertScrollBar->Margin();
  // The margins are already in R, so the control comes into view with that much space around it.
  // Both corners are taken before any scrolling; the horizontal move leaves their y values valid.
  const POINT TopLeft = AControl->ClientToParent(POINT{R.left, R.top}, this);
  POINT BottomRight = AControl->ClientToParent(POINT{R.right, R.bottom}, this);
  const int Width = ClientWidth();
  const int Height = ClientHeight();
  if (TopLeft.x < 0) {
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + TopLeft.x);
  } else if (BottomRight.x > Width) {
    // A control wider than the client area shows its left edge. With a client width of 200, one
    // from 50 to 350 gets its right end cut to 250 and scrolls by 50; one from 150 to 260 fits and
    // scrolls by 60.
    if (BottomRight.x - TopLeft.x > Width) BottomRight.x = TopLeft.x + Width;
    FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + BottomRight.x - Width);
  }
  if (TopLeft.y < 0) {
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + TopLeft.y);
  } else if (BottomRight.y > Height) {
    if (BottomRight.y - TopLeft.y > Height) BottomRight.y = TopLeft.y + Height;
    FVertScrollBar->SetPosition(FVertScrollBar->Position() + BottomRight.y - Height);
  }
}

void TKxScrollingWinControl::AutoScrollInView(TControl* AControl) {
  // During loading the children's places and the ranges are not final yet.
  if (!AControl || AControl->ComponentState().Contains(csLoading) || ComponentState().Contains(csLoading)) return;
  ScrollInView(AControl);
}

void TKxScrollingWinControl::ScaleScrollBars(int M, int D) {
  if (M != D) {
    // While loading, only a range set through SetRange carries the mark and is scaled; later both
    // are.
    if (!ComponentState().Contains(csLoading)) {
      FHorzScrollBar->SetRangeScaled(true);
      FVertScrollBar->SetRangeScaled(true);
    }
    // Scrolled home first, so that the children are scaled from their unscrolled places.
    FHorzScrollBar->SetPosition(0);
    FVertScrollBar->SetPosition(0);
    if (!FAutoScroll) {
      for (TKxControlScrollBar* Bar : {FHorzScrollBar.Get(), FVertScrollBar.Get()})
        if (Bar->RangeScaled()) Bar->DoSetRange(MulDiv(Bar->Range(), M, D));
    }
  }
  FHorzScrollBar->SetRangeScaled(false);
  FVertScrollBar->SetRangeScaled(false);
}

// ---- Moving the contents ----

void TKxScrollingWinControl::MoveChild(TControl* Control, int DeltaX, int DeltaY, bool WindowScrolled) {
  auto* Windowed = dynamic_cast<TWinControl*>(Control);
  // The list view, for one, excludes its column header from scrolling this way.
  if (!ScrollsChild(Control)) {
    // ScrollWindow moved its window too: back to where the control says.
    if (WindowScrolled && Windowed && Windowed->HandleAllocated())
      ::SetWindowPos(Windowed->Handle(), nullptr, Control->Left(), Control->Top(), Control->Width(), Control->Height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (Windowed && Windowed->HandleAllocated()) {
    // ScrollWindow moved the child windows already.
    if (WindowScrolled) return;
    ::SetWindowPos(Windowed->Handle(), nullptr, Control->Left() + DeltaX, Control->Top() + DeltaY, Control->Width(),
                   Control->Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Reached by windowless children and by those whose window does not exist yet; ScrollWindow has
  // moved neither, so their bounds are changed here in both modes.
  Control->SetBounds(Control->Left() + DeltaX, Control->Top() + DeltaY, Control->Width(), Control->Height());
}

void TKxScrollingWinControl::ScrollContents(int DeltaX, int DeltaY) {
  // One layout at the end, not one per child that moves.
  DisableAlign();
  try {
    MoveContents(DeltaX, DeltaY);
  } catch (...) {
    // Balances DisableAlign on the failing path; otherwise the control would never lay out its
    // children again.
    EnableAlign();
    throw;
  }
  // Asks EnableAlign for a layout even if no child requested one while alignment was off.
  FControlState.Include(csAlignmentNeeded);
  EnableAlign();
}

void TKxScrollingWinControl::MoveContents(int DeltaX, int DeltaY) {
  const bool Shown = HandleAllocated() && IsWindowVisible(Handle());
  // The virtual client rectangle bounds the repaint and clips the scrolled pixels. The list view's
  // starts below its column header, which keeps the header's pixels in place.
  const RECT Client = GetClientRect();
  if (!UseScrollWindow || !Shown) {
    // Nothing moves the pixels: what moved must be painted again.
    if (Shown) ::InvalidateRect(Handle(), &Client, !FControlStyle.Contains(csOpaque));
    for (int I = 0; I < ControlCount(); ++I) MoveChild(Controls(I), DeltaX, DeltaY, false);
    return;
  }
  ::ScrollWindow(Handle(), DeltaX, DeltaY, nullptr, &Client);
  // The windowless children's pixels moved with the window's: their moves
  // need no painting, only the strip the scroll uncovered does.
  HRGN Uncovered = ::CreateRectRgn(0, 0, 0, 0);
  ::GetUpdateRgn(Handle(), Uncovered, FALSE);
  // What the moves would invalidate is validated below anyway.
  FControlState.Include(csChildPixelsMoved);
  try {
    for (int I = 0; I < ControlCount(); ++I) MoveChild(Controls(I), DeltaX, DeltaY, true);
  } catch (...) {
    // Left set, the flag would go on telling later moves that their pixels need no painting.
    FControlState.Exclude(csChildPixelsMoved);
    ::DeleteObject(Uncovered);
    throw;
  }
  FControlState.Exclude(csChildPixelsMoved);
  ::ValidateRect(Handle(), nullptr);
  ::InvalidateRgn(Handle(), Uncovered, TRUE);
  ::DeleteObject(Uncovered);
}

void TKxScrollingWinControl::NotifyDesigner() {
  if (!ComponentState().Contains(csDesigning)) return;
  TCustomForm* Form = GetParentForm(this);
  // The form counts as modified only in the designer; scrolling at run time changes nothing that
  // is saved.
  if (Form && Form->Designer()) Form->Designer()->Modified();
}

// ---- Layout and window ----

void TKxScrollingWinControl::AdjustClientRect(RECT& Rect) {
  // The layout area starts off-screen by the scrolled distance and is as large as the range, but
  // no smaller than the client area. At position 50 with a range of 500 and a client height of
  // 200, it runs from -50 to 450.
  Rect = Bounds(-FHorzScrollBar->Position(), -FVertScrollBar->Position(),
                std::max(FHorzScrollBar->Range(), ClientWidth()), std::max(ClientHeight(), FVertScrollBar->Range()));
  TKxWinControl::AdjustClientRect(Rect);
}

// The range sizes the area the children align in; once they are aligned
// it is taken again, so that aligned children count where they now stand.
void TKxScrollingWinControl::AlignControls(TControl* AControl, RECT& Rect) {
  CalcAutoRange();
  TKxWinControl::AlignControls(AControl, Rect);
  CalcAutoRange();
}

void TKxScrollingWinControl::CreateParams(TCreateParams& Params) {
  TKxWinControl::CreateParams(Params);
  // With these styles each resize would invalidate the whole client area; without them only newly
  // exposed parts are painted.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TKxScrollingWinControl::CreateWnd() {
  TKxWinControl::CreateWnd();
  // Always flat: the bars take their look, sizes and colour from the bar
  // objects on every system.
  InitializeFlatSB(Handle());
  // Earlier calls returned at once for want of a window, so ranges, positions and looks reach the
  // bars here for the first time.
  UpdateScrollBars();
}

void TKxScrollingWinControl::ChangeScale(int M, int D) {
  // Before the inherited scaling, because it scrolls home and the children must be scaled from
  // there.
  ScaleScrollBars(M, D);
  TKxWinControl::ChangeScale(M, D);
}

void TKxScrollingWinControl::DoFlipChildren() {
  int Width = ClientWidth();
  // With an active bar the children are mirrored within the whole scrolled range, not just the
  // visible width, and from position 0, where Left is unscrolled.
  const bool BarActive = FHorzScrollBar->IsScrollBarVisible() && Width < FHorzScrollBar->Range();
  if (BarActive) {
    Width = FHorzScrollBar->Range();
    FHorzScrollBar->SetPosition(0);
  }
  std::vector<TControl*> Flipped;
  Flipped.reserve(ControlCount());
  // A copy of the list, so that moves and messages that alter the control list cannot make either
  // loop skip a child.
  for (int I = 0; I < ControlCount(); ++I) Flipped.push_back(Controls(I));
  // Mirrors the place: in a width of 300, a child at 10 that is 50 wide goes to 240. All children
  // are moved before the first one is notified.
  for (TControl* Control : Flipped) Control->SetLeft(Width - Control->Width() - Control->Left());
  for (TControl* Control : Flipped) Control->Perform(CM_ALLCHILDRENFLIPPED, 0, 0);
  if (BarActive) FHorzScrollBar->ChangeBiDiPosition();
}

bool TKxScrollingWinControl::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  if (TKxWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  TKxControlScrollBar* Bar = FVertScrollBar;
  // The wheel drives the vertical bar, or the horizontal one with Shift held or when no vertical
  // bar shows.
  if (Shift.Contains(ssShift) || !Bar->IsScrollBarVisible()) Bar = FHorzScrollBar;
  if (!Bar->IsScrollBarVisible()) return false;
  // Stays 3 if the system setting cannot be read.
  UINT Lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  // One notch of 120 with 3 lines and an Increment of 8 gives 24. A finer wheel reporting 40 gives
  // 8. Turning away from the user is positive and lowers the position.
  const int Distance = MulDiv(WheelDelta, static_cast<int>(Lines) * Bar->Increment(), WHEEL_DELTA);
  Bar->SetPosition(Bar->Position() - Distance);
  return true;
}

// ---- Messages ----

void TKxScrollingWinControl::WMSize(TWMSize& Message) {
  {
    // The inherited handling aligns the children, which would take the range several times at
    // half-finished sizes; the lock puts that off until the block below.
    TCountScope Lock(FAutoRangeLock);
    TKxWinControl::Dispatch(Message);
    Resizing(WindowStateOfSize(Message.SizeType()));
  }
  {
    // Lets the ranges be stored without touching the bars, so that the one UpdateScrollBars after
    // the block sets them together. If this message came from a bar update in progress, the guard
    // restores true and that call returns at once.
    TFlagScope Guard(FInScrollBarUpdate, true);
    CalcAutoRange();
  }
  if (FHorzScrollBar->Visible() || FVertScrollBar->Visible()) UpdateScrollBars();
}

void TKxScrollingWinControl::WMHScroll(TWMScroll& Message) {
  // A message that names a scroll bar control comes from a child, not from the window's own bar,
  // and is passed on.
  if (!Message.ScrollBar() && FHorzScrollBar->Visible()) FHorzScrollBar->ScrollMessage(Message);
  else TKxWinControl::Dispatch(Message);
}

void TKxScrollingWinControl::WMVScroll(TWMScroll& Message) {
  if (!Message.ScrollBar() && FVertScrollBar->Visible()) FVertScrollBar->ScrollMessage(Message);
  else TKxWinControl::Dispatch(Message);
}

void TKxScrollingWinControl::CMBiDiModeChanged(TMessage& Message) {
  {
    // The inherited handling may change WParam; callers read it afterwards.
    const WPARAM Saved = Message.WParam;
    // A destructor does the restoring, so WParam is put back even if the inherited handling
    // throws.
    struct TRestore {
      TMessage& M;
      WPARAM W;
      ~TRestore() { M.WParam = W; }
    } Restore{Message, Saved};
    TKxWinControl::Dispatch(Message);
  }
  if (!HandleAllocated()) return;
  FHorzScrollBar->ChangeBiDiPosition();
  UpdateScrollBars();
}

// A child that takes the focus is brought into view.
void TKxScrollingWinControl::CMFocusChanged(TMessage& Message) {
  TKxWinControl::Dispatch(Message);
  auto* Focused = reinterpret_cast<TControl*>(Message.LParam);
  // Focus on the control itself or outside it scrolls nothing.
  if (Focused && Focused != this && ContainsControl(Focused)) AutoScrollInView(Focused);
}

void TKxScrollingWinControl::Dispatch(TMessage& Message) {
  // The handlers pass messages on through TKxWinControl::Dispatch; calling this override instead
  // would bring them back here without end.
  switch (Message.Msg) {
    case WM_SIZE: return WMSize(Message.As<TWMSize>());
    case WM_HSCROLL: return WMHScroll(Message.As<TWMScroll>());
    case WM_VSCROLL: return WMVScroll(Message.As<TWMScroll>());
    case CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case CM_FOCUSCHANGED: return CMFocusChanged(Message);
    default: TKxWinControl::Dispatch(Message);
  }
}

// ---- Registration ----

namespace {

void RegisterScrollWindowClasses() {
  RegisterClasses({TKxScrollingWinControl::StaticClass(), TKxControlScrollBar::StaticClass()});
}

// Mirrors the registration above; a class added there needs its line here as well.
void UnregisterScrollWindowClasses() {
  UnRegisterClass(TKxScrollingWinControl::StaticClass());
  UnRegisterClass(TKxControlScrollBar::StaticClass());
}

}  // namespace

KX_UNIT(KxScrollWindow, RegisterScrollWindowClasses, UnregisterScrollWindowClasses, "KxCommon");
