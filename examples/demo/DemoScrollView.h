// TDemoScrollView: a windowed control whose content (a grid of lettered
// cells) is larger than its client area.  It scrolls with flat scroll bars
// on WM_VSCROLL / WM_HSCROLL, with the mouse wheel (Shift scrolls
// sideways) and, while focused, with the arrow, page, Home and End keys.
#pragma once

#include "vcl/kernel/CustomControl.h"
#include "vcl/classes/TypInfo.h"
#include "winapi/Messages.h"

// The look of the flat bars (FSB_REGULAR_MODE, FSB_ENCARTA_MODE,
// FSB_FLAT_MODE).
enum TFlatBarStyle { fbRegular, fbEncarta, fbFlat };
KX_ENUM_TYPE(TFlatBarStyle, "fbRegular", "fbEncarta", "fbFlat");

class TDemoScrollView : public TCustomControl {
  KX_CLASS(TDemoScrollView, TCustomControl)
public:
  explicit TDemoScrollView(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TFlatBarStyle BarStyle() const { return FBarStyle; }
  void SetBarStyle(TFlatBarStyle Value);

  // The size of the whole content and how far it is scrolled.
  SIZE ContentSize() const;
  POINT ScrollOffset() const { return FOffset; }
  // Scrolls by a request of a scroll bar (SB_LINEDOWN, SB_THUMBTRACK, ...).
  void Scroll(int Bar, int Request, int TrackPos = 0);
  // Scrolls by wheel units (WHEEL_DELTA a notch); true when it moved.
  bool ScrollByWheel(int WheelDelta, bool Sideways);

  TNotifyEvent OnScroll;
  void Dispatch(TMessage& Message) override;

protected:
  ~TDemoScrollView() override = default;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

private:
  int& OffsetOf(int Bar) { return Bar == SB_HORZ ? FOffset.x : FOffset.y; }
  int ContentExtent(int Bar) const;
  int PageExtent(int Bar) const;
  int LineStep() const;
  void ScrollTo(int Bar, int Position);
  void UpdateBars();
  void ApplyBarStyle();
  void PaintCell(TCanvas* C, int Column, int Row, const RECT& R);

  TFlatBarStyle FBarStyle = fbEncarta;
  POINT FOffset{};
  bool FUpdatingBars = false;  // setting a bar resizes the client, which sets the bars
};
