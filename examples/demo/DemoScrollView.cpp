/*
 * Shows a grid of coloured, named cells that is larger than the control and scrolls in both
 * directions. Scroll bar messages and keys go through Scroll, the wheel through ScrollByWheel, and
 * both end in ScrollTo, which limits the position, stores it, moves the bar, repaints and raises
 * OnScroll. UpdateBars tells Windows the range and page whenever the window is created or resized.
 * Paint reads the stored offset and draws the cells in view.
 */
#include "DemoScrollView.h"

#include <algorithm>
#include <string>

#include "winapi/CommCtrl.h"
#include "winapi/Windows.h"

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 18;
constexpr int kCellWidth = 44;
constexpr int kCellHeight = 26;
constexpr int kWheelLines = 3;

// A soft colour per column that deepens along the rows, so that where the
// view stands reads at a glance.
TColor CellColor(int Column, int Row) {
  static constexpr COLORREF Hues[] = {RGB(214, 234, 248), RGB(213, 245, 227), RGB(252, 243, 207),
                                      RGB(250, 219, 216), RGB(232, 218, 239)};
  // Five hues repeat across the columns, so column 5 looks like column 0. Each row takes 3 off
  // every channel: row 17 of column 0 goes from (214, 234, 248) to (163, 183, 197).
  const COLORREF Base = Hues[Column % 5];
  const int Shade = Row * 3;
  auto Darker = [Shade](int Channel) { return std::max(0, Channel - Shade); };
  return static_cast<TColor>(RGB(Darker(GetRValue(Base)), Darker(GetGValue(Base)), Darker(GetBValue(Base))));
}

std::string CellName(int Column, int Row) {
  // Letter for the column, number from 1 for the row: column 15, row 17 is "P18". More than 26
  // columns would run past the letter Z.
  return std::string(1, static_cast<char>('A' + Column)) + std::to_string(Row + 1);
}

}  // namespace

TDemoScrollView::TDemoScrollView(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csOpaque);
  SetBounds(0, 0, 200, 120);
  SetTabStop(true);
}

void TDemoScrollView::DeclareProperties(TPropertyList& p) {
  p.Enumeration("BarStyle", &TDemoScrollView::BarStyle, &TDemoScrollView::SetBarStyle, fbEncarta);
  p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  p.Event("OnScroll", &TDemoScrollView::OnScroll);
}

void TDemoScrollView::SetBarStyle(TFlatBarStyle Value) {
  if (FBarStyle == Value) return;
  FBarStyle = Value;
  ApplyBarStyle();
}

SIZE TDemoScrollView::ContentSize() const { return SIZE{kColumns * kCellWidth, kRows * kCellHeight}; }

int TDemoScrollView::ContentExtent(int Bar) const {
  const SIZE S = ContentSize();
  return Bar == SB_HORZ ? S.cx : S.cy;
}

int TDemoScrollView::PageExtent(int Bar) const { return Bar == SB_HORZ ? ClientWidth() : ClientHeight(); }

// One step serves both directions, so a sideways step is 26 pixels and not a full cell width.
int TDemoScrollView::LineStep() const { return kCellHeight; }

// A sunken edge, as a view of content has.
void TDemoScrollView::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The bars become flat once the window exists; their look and range follow.
void TDemoScrollView::CreateWnd() {
  TCustomControl::CreateWnd();
  ::InitializeFlatSB(Handle());
  // Flat scroll bars are set up per window, so this is repeated each time one is created. A style
  // chosen before the window existed was only stored, and takes effect here.
  ApplyBarStyle();
  UpdateBars();
}

// Does nothing without a window; CreateWnd calls it again once there is one. Only the second call
// asks for a redraw, so both bars are redrawn after both styles are set.
void TDemoScrollView::ApplyBarStyle() {
  if (!HandleAllocated()) return;
  ::FlatSB_SetScrollProp(Handle(), WSB_PROP_VSTYLE, FBarStyle, FALSE);
  ::FlatSB_SetScrollProp(Handle(), WSB_PROP_HSTYLE, FBarStyle, TRUE);
}

// Showing or hiding one bar changes the client area and so the other bar's
// page; a second pass settles both.
void TDemoScrollView::UpdateBars() {
  // Showing or hiding a bar resizes the client area, which can lead back here through Resize; the
  // flag stops that recursion.
  if (!HandleAllocated() || FUpdatingBars) return;
  FUpdatingBars = true;
  for (int Pass = 0; Pass < 2; ++Pass) {
    for (int Bar : {SB_HORZ, SB_VERT}) {
      SCROLLINFO Info{};
      Info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      Info.nMin = 0;
      // The range includes its last value, so 704 pixels of width run from 0 to 703.
      Info.nMax = ContentExtent(Bar) - 1;
      Info.nPage = static_cast<UINT>(std::max(0, PageExtent(Bar)));
      Info.nPos = OffsetOf(Bar);
      // Windows returns the position after limiting it to the new range and page, and taking it
      // over keeps the offset valid when the view grows. At offset 504 a client width of 200 shows
      // the right end; widened to 300, the offset drops to 704 - 300 = 404. OnScroll is not raised
      // for this.
      OffsetOf(Bar) = ::FlatSB_SetScrollInfo(Handle(), Bar, &Info, TRUE);
    }
  }
  FUpdatingBars = false;
  Invalidate();
}

void TDemoScrollView::Resize() {
  TCustomControl::Resize();
  UpdateBars();
}

void TDemoScrollView::ScrollTo(int Bar, int Position) {
  // The last position that still fills the view; content smaller than the view gives 0 and cannot
  // scroll.
  const int Limit = std::max(0, ContentExtent(Bar) - PageExtent(Bar));
  Position = std::clamp(Position, 0, Limit);
  // Without this check, pushing against an end would repaint and raise OnScroll although nothing
  // moved.
  if (Position == OffsetOf(Bar)) return;
  OffsetOf(Bar) = Position;
  if (HandleAllocated()) ::FlatSB_SetScrollPos(Handle(), Bar, Position, TRUE);
  Invalidate();
  if (OnScroll) OnScroll(this);
}

void TDemoScrollView::Scroll(int Bar, int Request, int TrackPos) {
  const int Current = OffsetOf(Bar);
  // A page is one line less than the view, so one line stays visible for orientation; in a very
  // low view the step is still at least 1.
  const int Page = std::max(1, PageExtent(Bar) - LineStep());
  switch (Request) {
    // The horizontal requests have the same values as the vertical ones (SB_LINELEFT equals
    // SB_LINEUP), so one switch serves both bars.
    case SB_LINEUP: ScrollTo(Bar, Current - LineStep()); break;
    case SB_LINEDOWN: ScrollTo(Bar, Current + LineStep()); break;
    case SB_PAGEUP: ScrollTo(Bar, Current - Page); break;
    case SB_PAGEDOWN: ScrollTo(Bar, Current + Page); break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: ScrollTo(Bar, TrackPos); break;
    case SB_TOP: ScrollTo(Bar, 0); break;
    // Deliberately past the end; ScrollTo cuts it back to the limit.
    case SB_BOTTOM: ScrollTo(Bar, ContentExtent(Bar)); break;
    default: break;  // SB_ENDSCROLL
  }
}

bool TDemoScrollView::ScrollByWheel(int WheelDelta, bool Sideways) {
  const int Bar = Sideways ? SB_HORZ : SB_VERT;
  const int Before = OffsetOf(Bar);
  // Turning the wheel away from the user gives a positive delta and must lower the offset, hence
  // the minus: 120 gives -3 lines, or 78 pixels up.
  int Lines = -WheelDelta * kWheelLines / WHEEL_DELTA;
  // Fine-grained wheels send small deltas that divide to zero: 30 gives -90 / 120 = 0. They still
  // move one line in their direction.
  if (Lines == 0 && WheelDelta != 0) Lines = WheelDelta < 0 ? 1 : -1;
  ScrollTo(Bar, Before + Lines * LineStep());
  return OffsetOf(Bar) != Before;
}

bool TDemoScrollView::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  ScrollByWheel(WheelDelta, Shift.Contains(ssShift));
  return true;  // the wheel over the view never scrolls what lies behind it
}

void TDemoScrollView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

// The keys a scroll bar answers, for the bar they move.
void TDemoScrollView::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  struct KeyScroll {
    WORD Key;
    int Bar;
    int Request;
  };
  static constexpr KeyScroll Keys[] = {
      {VK_UP, SB_VERT, SB_LINEUP},     {VK_DOWN, SB_VERT, SB_LINEDOWN}, {VK_LEFT, SB_HORZ, SB_LINELEFT},
      {VK_RIGHT, SB_HORZ, SB_LINERIGHT}, {VK_PRIOR, SB_VERT, SB_PAGEUP},  {VK_NEXT, SB_VERT, SB_PAGEDOWN},
      {VK_HOME, SB_VERT, SB_TOP},      {VK_END, SB_VERT, SB_BOTTOM}};
  for (const KeyScroll& K : Keys) {
    if (K.Key != Key) continue;
    // Home and End move vertically, and with Ctrl horizontally; the other keys ignore Ctrl.
    Scroll(Shift.Contains(ssCtrl) && (K.Request == SB_TOP || K.Request == SB_BOTTOM) ? SB_HORZ : K.Bar, K.Request);
    // Zero marks the key as used up. It also matches no table entry, so a key the base handler has
    // cleared is passed over.
    Key = 0;
    return;
  }
}

void TDemoScrollView::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Without this answer the arrow keys would be taken for moving between controls and never
      // reach KeyDown.
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_VSCROLL: case WM_HSCROLL: {
      const int Bar = Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
      int TrackPos = 0;
      const int Request = LOWORD(Message.WParam);
      if (Request == SB_THUMBTRACK || Request == SB_THUMBPOSITION) {
        SCROLLINFO Info{};
        // The message itself carries just 16 bits of the thumb position, so the full value is
        // asked for while the thumb is dragged.
        Info.fMask = SIF_TRACKPOS;
        ::FlatSB_GetScrollInfo(Handle(), Bar, &Info);
        TrackPos = Info.nTrackPos;
      }
      Scroll(Bar, Request, TrackPos);
      Message.Result = 0;
      return;
    }
    case WM_SETFOCUS: case WM_KILLFOCUS:
      // Paint draws the focus rectangle from the current state, so a change of focus needs a
      // repaint. The message still goes on to the base class.
      Invalidate();
      break;
  }
  TCustomControl::Dispatch(Message);
}

void TDemoScrollView::PaintCell(TCanvas* C, int Column, int Row, const RECT& R) {
  C->Brush()->SetColor(CellColor(Column, Row));
  C->FillRect(R);
  C->Pen()->SetColor(clWhite);
  C->MoveTo(R.left, R.bottom - 1);
  C->LineTo(R.right - 1, R.bottom - 1);
  // A line leaves out its end point, so it aims one pixel above the cell to include the top one.
  C->LineTo(R.right - 1, R.top - 1);
  RECT Text = R;
  std::string Name = CellName(Column, Row);
  C->Brush()->SetStyle(bsClear);
  C->TextRect(Text, Name, TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter, tfNoPrefix});
}

void TDemoScrollView::Paint() {
  TCanvas* C = Canvas();
  const RECT Client = ClientRect();
  C->Brush()->SetColor(clWindow);
  C->FillRect(Client);
  C->Font()->Assign(Font());
  C->Font()->SetColor(static_cast<TColor>(RGB(60, 60, 70)));
  // Starts at the first cell that is at least partly visible: offset 100 gives 100 / 44 = column
  // 2, drawn at 88 - 100 = -12. The loops stop at the first cell beyond the client area.
  const int FirstColumn = FOffset.x / kCellWidth;
  const int FirstRow = FOffset.y / kCellHeight;
  for (int Row = FirstRow; Row < kRows; ++Row) {
    const int Top = Row * kCellHeight - FOffset.y;
    if (Top >= Client.bottom) break;
    for (int Column = FirstColumn; Column < kColumns; ++Column) {
      const int Left = Column * kCellWidth - FOffset.x;
      if (Left >= Client.right) break;
      PaintCell(C, Column, Row, RECT{Left, Top, Left + kCellWidth, Top + kCellHeight});
    }
  }
  // Drawn last so that no cell covers it. The brush is made solid again because PaintCell leaves
  // it clear.
  if (Focused()) {
    RECT Focus{Client.left + 1, Client.top + 1, Client.right - 1, Client.bottom - 1};
    C->Brush()->SetStyle(bsSolid);
    C->DrawFocusRect(Focus);
  }
}
