// KxScrollWindow: the windowed base of the library's scrolling controls.
//
// A TKxScrollingWinControl has a virtual area larger than its client area:
// per direction a Range (the extent in pixels) and a Position (the scroll
// offset), kept by one TKxControlScrollBar each.  With AutoScroll the
// ranges follow the child controls; the window's own scroll bars (the flat
// scroll bars of the common controls) show range, page and position; the
// scroll requests of those bars move the view, in timed sub-steps when a
// bar is Smooth.  A position change moves the children, and with
// UseScrollWindow also the pixels of the client area; a descendant that
// paints its whole client area itself turns UseScrollWindow off and is
// invalidated on every change instead.
#pragma once

#include <cstdint>

#include "foundation/KxCommon.h"
#include "vcl/classes/Ownership.h"
#include "vcl/kernel/Form.h"

class TKxScrollingWinControl;

// ---- TKxControlScrollBar ---------------------------------------------------

// One scroll direction of a TKxScrollingWinControl: its range, position and
// steps, and the look of its flat bar.  Owned by the control.
class TKxControlScrollBar : public TPersistent {
  KX_CLASS(TKxControlScrollBar, TPersistent)
public:
  TKxControlScrollBar(TKxScrollingWinControl* AControl, TScrollBarKind AKind);
  static void DeclareProperties(TPropertyList& p);

  // From another bar: Visible, Range, Position and Increment, in that order
  // and through their setters (so Range switches AutoScroll off).
  void Assign(TPersistent* Source) override;

  TKxScrollingWinControl* OwnerControl() const { return FControl; }
  TScrollBarKind Kind() const { return FKind; }

  // ---- Published properties ----
  int ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TScrollBarInc Increment() const { return FIncrement; }
  void SetIncrement(TScrollBarInc Value) { FIncrement = Value; }
  std::uint16_t Margin() const { return FMargin; }
  void SetMargin(std::uint16_t Value) { FMargin = Value; }
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  int Position() const { return FPosition; }
  // Clamped to 0..MaxPosition; moves the contents by the difference.  While
  // the owner is read from a form file the value is only stored.
  void SetPosition(int Value);
  int Range() const { return FRange; }
  // Switches the owner's automatic range off (the other bar keeps its
  // range) and marks the range as set for scaling.
  void SetRange(int Value);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool Value) { FSmooth = Value; }
  int Size() const { return FSize; }
  void SetSize(int Value);
  TScrollBarStyle Style() const { return FStyle; }
  void SetStyle(TScrollBarStyle Value);
  int ThumbSize() const { return FThumbSize; }
  void SetThumbSize(int Value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Increment is recomputed while Smooth and so not written then.
  bool IsIncrementStored() const { return !FSmooth; }
  // Range is written only while the owner's range is not automatic.
  bool IsRangeStored() const;

  // ---- Public, not published ----
  // The largest valid Position; 0 while the bar is not Visible.
  int MaxPosition() const { return FMaxPosition; }
  // The page step (nine tenths of the visible extent), set on every update.
  std::uint16_t PageStep() const { return FPageStep; }
  int SmoothDelay() const { return FSmoothDelay; }
  void SetSmoothDelay(int Value) { FSmoothDelay = Value; }
  int LineSteps() const { return FLineSteps; }
  void SetLineSteps(int Value) { FLineSteps = Value; }
  int PageSteps() const { return FPageSteps; }
  void SetPageSteps(int Value) { FPageSteps = Value; }
  bool RangeScaled() const { return FRangeScaled; }
  void SetRangeScaled(bool Value) { FRangeScaled = Value; }

  // ---- Operations ----
  // The range from the owner's visible children (when its AutoScroll is on).
  void CalcAutoRange();
  // A visible horizontal bar moves to its right end when the owner uses a
  // right-to-left scroll bar, else to its left end.
  void ChangeBiDiPosition();
  // The visible extent along the bar: the client size, corrected for the
  // other bar as if it were absent (IgnoreOtherBar false, AssumeOtherBar
  // false, the bar shown) or present (AssumeOtherBar true, the bar hidden).
  int ControlSize(bool IgnoreOtherBar, bool AssumeOtherBar) const;
  // Stores the range (0 if negative) and updates the owner's bars.
  void DoSetRange(int Value);
  // Position while Visible, else 0.
  int GetScrollPos() const { return FVisible ? FPosition : 0; }
  // Visible and shown by the window.
  bool IsScrollBarVisible() const;
  // The range exceeds the visible extent.
  bool NeedsScrollBarVisible() const;
  // Answers a WM_HSCROLL / WM_VSCROLL request of the window's own bar.
  void ScrollMessage(TWMScroll& Msg);
  // Sends range, page, position and look to the flat bar.
  void Update(bool IgnoreOtherBar, bool AssumeOtherBar);

protected:
  ~TKxControlScrollBar() override = default;

private:
  int Bar() const { return FKind == sbHorizontal ? SB_HORZ : SB_VERT; }
  DWORD OwnStyleBit() const;
  DWORD OtherStyleBit() const;
  const TKxControlScrollBar* OtherBar() const;
  int OtherBarThickness(int Metric) const;
  void SendFlatProperties(HWND Handle);
  // Sets a size property at 0: the system metric goes to the flat bar, the
  // property reads 0 again afterwards.
  void SetSizeProperty(int& Field, int Value, int Metric);
  void PropsChanged();
  // The position a thumb request asks for (32 bits above 32767).
  int ThumbPosition(const TWMScroll& Msg) const;
  void SmoothScroll(int Code);
  bool CanMove(int Direction) const;

  TKxScrollingWinControl* FControl;
  TScrollBarInc FIncrement = 8;
  std::uint16_t FPageStep = 80;
  int FPosition = 0;
  int FRange = 0;
  int FMaxPosition = 0;
  TScrollBarKind FKind;
  std::uint16_t FMargin = 0;
  bool FVisible = true;
  bool FTracking = false;
  bool FRangeScaled = false;
  bool FSmooth = false;
  int FSmoothDelay = 10;
  int FButtonSize = 0;
  TColor FColor = clBtnHighlight;
  bool FParentColor = true;
  int FSize = 0;
  TScrollBarStyle FStyle = ssRegular;
  int FThumbSize = 0;
  int FPageSteps = 12;
  int FLineSteps = 4;
  bool FPropsDirty = true;
};

// ---- TKxScrollingWinControl ----------------------------------------------------

class TKxScrollingWinControl : public TKxWinControl {
  KX_CLASS(TKxScrollingWinControl, TKxWinControl)
public:
  explicit TKxScrollingWinControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Writing a bar copies the given one into the control's own (Assign).
  TKxControlScrollBar* HorzScrollBar() const { return FHorzScrollBar; }
  void SetHorzScrollBar(TKxControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
  TKxControlScrollBar* VertScrollBar() const { return FVertScrollBar; }
  void SetVertScrollBar(TKxControlScrollBar* Value) { FVertScrollBar->Assign(Value); }

  // Published by descendants (default True): the ranges follow the
  // children.  On: the ranges are computed now; off: both become 0.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);

  // Suspend and resume the automatic range (counted); resuming to 0
  // recomputes it when a bar is Visible.
  void DisableAutoRange();
  void EnableAutoRange();
  int AutoRangeLock() const { return FAutoRangeLock; }
  // Set while the bars are being updated (also during the automatic range
  // of a size change); updates asked for meanwhile do nothing.
  bool InScrollBarUpdate() const { return FInScrollBarUpdate; }

  // Scrolls so that the control (with the bars' margins) is in view.
  void ScrollInView(TControl* AControl);
  // Scaling: positions back to 0, explicit ranges scaled by M/D.
  void ScaleScrollBars(int M, int D);
  // Shows and sizes both bars; nothing before the window exists or while
  // an update runs.
  void UpdateScrollBars();

  // Both bars' automatic ranges, unless suspended.
  virtual void CalcAutoRange();
  // False for an AutoSize control or a dock site with a dock manager.
  virtual bool AutoScrollEnabled();
  // ScrollInView unless the control is nil or either is loading.
  virtual void AutoScrollInView(TControl* AControl);
  // Called on every WM_SIZE with the window state it reports.
  virtual void Resizing(TWindowState State) {}

  // The virtual area: shifted by the positions, at least the client size.
  void AdjustClientRect(RECT& Rect) override;
  void AlignControls(TControl* AControl, RECT& Rect) override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TKxScrollingWinControl() override = default;

  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void ChangeScale(int M, int D) override;
  void DoFlipChildren() override;
  // The wheel scrolls the vertical bar (the horizontal one with Shift or
  // when only it shows) by lines of Increment, never in smooth steps.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) override;

  void WMSize(TWMSize& Message);
  void WMHScroll(TWMScroll& Message);
  void WMVScroll(TWMScroll& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMFocusChanged(TMessage& Message);

  // Whether a child moves with the contents; a descendant keeps a child
  // of its own (a column header) in place by answering false.
  virtual bool ScrollsChild(TControl* Child) const { return true; }

  // True: a position change scrolls the client area's pixels and child
  // windows with ScrollWindow.  False: only the children move and the
  // client area is invalidated; for controls that paint all of it.
  bool UseScrollWindow = true;

private:
  friend class TKxControlScrollBar;
  // Moves the contents by a position change (dx, dy) and realigns.
  void ScrollContents(int DeltaX, int DeltaY);
  void MoveContents(int DeltaX, int DeltaY);
  void MoveChild(TControl* Control, int DeltaX, int DeltaY, bool WindowScrolled);
  void NotifyDesigner();

  TOwned<TKxControlScrollBar> FHorzScrollBar;
  TOwned<TKxControlScrollBar> FVertScrollBar;
  bool FAutoScroll = true;
  int FAutoRangeLock = 0;
  bool FInScrollBarUpdate = false;
};
