/*
 * Handles the messages of push-button windows and keeps what the window style cannot hold in a map
 * keyed by window handle. Mouse, Space and BM_SETSTATE all change the pressed look through
 * SetPushed, which goes on to StateChanged: owner-draw buttons are drawn at once through the
 * parent, the others are invalidated and drawn later by PaintPushButton. A click is reported
 * separately by Clicked, after the pressed look has been taken back. Map entries come into being
 * on first use and go at WM_NCDESTROY.
 */
#include "vcl/controls/PushButtonWindow.h"

#include <string>
#include <unordered_map>

#include "vcl/kernel/WinControl.h"
#include "winapi/Windows.h"

namespace {

struct PushState {
  bool Pushed = false;    // BST_PUSHED: drawn pressed
  bool Tracking = false;  // the left button went down on the button
  // Space went down here and has not come up yet; losing the focus clears it, so a later release
  // is no click.
  bool SpaceDown = false;
  bool OwnerDefault = false;  // an owner-draw button told it is the default
  bool Measured = false;
  // Borrowed from the sender of WM_SETFONT and not deleted here; null means the stock GUI font.
  HFONT Font = nullptr;
};

// Indexing the map creates a default entry, so no message has to set one up first. A reference to
// an entry stays good while other windows are added, but ends when its own window is erased.
std::unordered_map<HWND, PushState>& States() {
  static std::unordered_map<HWND, PushState> map;
  return map;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
// The type bits hold one number and not separate flags, so they are masked and compared as a
// whole.
DWORD KindOf(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }
bool IsPushKind(DWORD Kind) { return Kind == BS_PUSHBUTTON || Kind == BS_DEFPUSHBUTTON || Kind == BS_OWNERDRAW; }
bool IsOwnerDraw(HWND hwnd) { return KindOf(hwnd) == BS_OWNERDRAW; }

WNDPROC StandardButtonProc() {
  // Registration comes first so that the lookup can find the class; if it still fails,
  // DefWindowProc takes the messages.
  RegisterStandardWindowClasses();
  WNDCLASS Class{};
  return GetClassInfo(nullptr, "BUTTON", &Class) ? Class.lpfnWndProc : DefWindowProc;
}


bool IsDefault(HWND hwnd) {
  // Owner-draw and default are two values of the same type bits, so an owner-draw button cannot
  // show in its style that it is the default and needs the flag.
  return KindOf(hwnd) == BS_DEFPUSHBUTTON || (IsOwnerDraw(hwnd) && States()[hwnd].OwnerDefault);
}

// Sends an owner-draw request to the parent; a framework parent passes it
// back to the button's control as CN_DRAWITEM/CN_MEASUREITEM.
LRESULT AskOwner(HWND hwnd, UINT Msg, LPARAM Data) {
  HWND Parent = GetParent(hwnd);
  const WPARAM Id = static_cast<WPARAM>(GetDlgCtrlID(hwnd));
  return Parent ? SendMessage(Parent, Msg, Id, Data) : 0;
}

void MeasureOnce(HWND hwnd) {
  PushState& State = States()[hwnd];
  if (State.Measured) return;
  // Set before the parent is asked, so a draw request that arrives during its answer does not
  // measure again.
  State.Measured = true;
  RECT R{};
  GetClientRect(hwnd, &R);
  MEASUREITEMSTRUCT Measure{};
  Measure.CtlType = ODT_BUTTON;
  Measure.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // A client rectangle starts at 0,0, so right and bottom are the width and height.
  Measure.itemWidth = static_cast<UINT>(R.right);
  Measure.itemHeight = static_cast<UINT>(R.bottom);
  AskOwner(hwnd, WM_MEASUREITEM, reinterpret_cast<LPARAM>(&Measure));
}

// Focus: 1 focused, 0 not, -1 ask the window manager (while the focus
// moves, the window knows better than GetFocus).
void OwnerDraw(HWND hwnd, HDC DC, UINT Action, int Focus = -1) {
  MeasureOnce(hwnd);
  const PushState& State = States()[hwnd];
  DRAWITEMSTRUCT Item{};
  Item.CtlType = ODT_BUTTON;
  Item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  Item.itemAction = Action;
  if (State.Pushed) Item.itemState |= ODS_SELECTED;
  if (Focus < 0 ? GetFocus() == hwnd : Focus != 0) Item.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) Item.itemState |= ODS_DISABLED;
  if (State.OwnerDefault) Item.itemState |= ODS_DEFAULT;
  Item.hwndItem = hwnd;
  Item.hDC = DC;
  GetClientRect(hwnd, &Item.rcItem);
  AskOwner(hwnd, WM_DRAWITEM, reinterpret_cast<LPARAM>(&Item));
}

// An owner-draw button redraws at once for a new selection or focus, as
// the system does; other buttons repaint through WM_PAINT.
void StateChanged(HWND hwnd, UINT Action, int Focus = -1) {
  if (!IsOwnerDraw(hwnd)) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // A context from GetDC is not limited to an update region, so the new state shows without
  // waiting for WM_PAINT.
  HDC DC = GetDC(hwnd);
  OwnerDraw(hwnd, DC, Action, Focus);
  ReleaseDC(hwnd, DC);
}

void SetPushed(HWND hwnd, bool Pushed) {
  PushState& State = States()[hwnd];
  // While the button is held, each mouse move calls this; equal states stop here, so only crossing
  // the edge redraws.
  if (State.Pushed == Pushed) return;
  State.Pushed = Pushed;
  StateChanged(hwnd, ODA_SELECT);
}

void Clicked(HWND hwnd) {
  // SendMessage returns only after the parent's handler has run, and that handler may destroy the
  // button. Callers therefore do this last and touch no state afterwards.
  if (HWND Parent = GetParent(hwnd))
    SendMessage(Parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd));
}

void DrawCaption(HDC DC, const std::string& Text, RECT R, bool Enabled) {
  constexpr UINT Format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  // Without transparent mode the second, shadow pass of disabled text would wipe out the highlight
  // under it.
  SetBkMode(DC, TRANSPARENT);
  if (Enabled) {
    SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(DC, Text.c_str(), -1, &R, Format);
    return;
  }
  // Disabled text is embossed: highlight one pixel down and right, shadow on top.
  RECT Low{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1};
  SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
  DrawTextA(DC, Text.c_str(), -1, &Low, Format);
  SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
  DrawTextA(DC, Text.c_str(), -1, &R, Format);
}

void PaintPushButton(HWND hwnd, HDC DC) {
  const PushState& State = States()[hwnd];
  const bool Enabled = IsWindowEnabled(hwnd) != FALSE;
  RECT Face{};
  GetClientRect(hwnd, &Face);
  if (IsDefault(hwnd)) {
    // The default button wears a one-pixel black frame around its face.
    FrameRect(DC, &Face, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&Face, -1, -1);
  }
  // DrawFrameControl shrinks Face to the inside of the edge, so the outer rectangle is kept for
  // placing the caption and the focus rectangle.
  const RECT Outer = Face;
  UINT Flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
  if (State.Pushed) Flags |= DFCS_PUSHED;
  if (!Enabled) Flags |= DFCS_INACTIVE;
  DrawFrameControl(DC, &Face, DFC_BUTTON, Flags);
  HGDIOBJ OldFont = SelectObject(DC, State.Font ? static_cast<HGDIOBJ>(State.Font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT TextRect = Outer;
  if (State.Pushed) OffsetRect(&TextRect, 1, 1);
  DrawCaption(DC, WindowText(hwnd), TextRect, Enabled);
  // The context may belong to the caller and the font is borrowed, so the old font goes back in.
  SelectObject(DC, OldFont);
  if (GetFocus() == hwnd) {
    RECT Focus = Outer;
    // On a default button of 75 by 23, Outer is 1,1,74,22 and the focus rectangle becomes
    // 4,4,71,19.
    InflateRect(&Focus, -3, -3);
    DrawFocusRect(DC, &Focus);
  }
}

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT R{};
  GetClientRect(hwnd, &R);
  // Coordinates are signed: with the mouse captured, a pointer left of or above the button gives
  // negative values, which plain LOWORD would turn into large positive ones.
  const int X = GET_X_LPARAM(lParam), Y = GET_Y_LPARAM(lParam);
  return X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
}

}  // namespace


LRESULT PushButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsPushKind(KindOf(hwnd))) {
    // The kind is read anew for each message and can change, so a window that is no push button
    // now may still have an entry.
    if (msg == WM_NCDESTROY) States().erase(hwnd);
    return CallWindowProc(StandardButtonProc(), hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      // The system may give the same handle to a later window, which would otherwise start with
      // this button's state.
      States().erase(hwnd);
      break;
    case WM_PAINT: {
      PAINTSTRUCT PS{};
      // A non-zero wParam is a context supplied by the sender; BeginPaint and EndPaint are then
      // left out as a pair.
      HDC DC = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(hwnd, &PS);
      if (IsOwnerDraw(hwnd)) OwnerDraw(hwnd, DC, ODA_DRAWENTIRE);
      else PaintPushButton(hwnd, DC);
      if (!wParam) EndPaint(hwnd, &PS);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT R{};
      GetClientRect(hwnd, &R);
      FillRect(reinterpret_cast<HDC>(wParam), &R, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      // A double click counts as a press too, so the second of two quick clicks is not lost. The
      // capture keeps moves and the release coming here when the pointer leaves the button.
      States()[hwnd].Tracking = true;
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      SetPushed(hwnd, true);
      return 0;
    case WM_MOUSEMOVE:
      if (States()[hwnd].Tracking) SetPushed(hwnd, Inside(hwnd, lParam));
      return 0;
    case WM_LBUTTONUP: {
      PushState& State = States()[hwnd];
      // The click is decided and Tracking cleared before the capture is released, because
      // ReleaseCapture sends WM_CAPTURECHANGED at once and that handler would take the press for a
      // cancelled one.
      const bool Click = State.Tracking && Inside(hwnd, lParam);
      State.Tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      SetPushed(hwnd, false);
      if (Click) Clicked(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture. Losing it to another window ends the press
      // without a click.
      if (States()[hwnd].Tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        States()[hwnd].Tracking = false;
        SetPushed(hwnd, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        States()[hwnd].SpaceDown = true;
        SetPushed(hwnd, true);
        return 0;
      }
      break;
    case WM_KEYUP:
      // Only a release whose press was seen here clicks; Space pressed in another control before
      // the focus moved does not.
      if (wParam == VK_SPACE && States()[hwnd].SpaceDown) {
        States()[hwnd].SpaceDown = false;
        SetPushed(hwnd, false);
        Clicked(hwnd);
        return 0;
      }
      break;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (KindOf(hwnd) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_CLICK:
      Clicked(hwnd);
      return 0;
    case BM_GETSTATE:
      return (States()[hwnd].Pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(hwnd, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      // The low 16 bits are the button's own styles, the high ones general window styles that must
      // survive. A style of 0x50010000 with Wanted 1 becomes 0x50010001.
      const DWORD Wanted = static_cast<DWORD>(wParam) & 0xFFFF;
      if (IsOwnerDraw(hwnd) && (Wanted & BS_TYPEMASK) != BS_OWNERDRAW) {
        // An owner-draw button stays owner-drawn; it only notes whether it
        // is the default one (ODS_DEFAULT).
        States()[hwnd].OwnerDefault = (Wanted & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      } else {
        SetWindowLongPtr(hwnd, GWL_STYLE, (StyleOf(hwnd) & ~0xFFFFu) | Wanted);
      }
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_SETFONT:
      States()[hwnd].Font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(States()[hwnd].Font);
    case WM_SETFOCUS: case WM_KILLFOCUS: {
      const LRESULT Result = DefWindowProc(hwnd, msg, wParam, lParam);
      if (msg == WM_KILLFOCUS) States()[hwnd].SpaceDown = false;
      StateChanged(hwnd, ODA_FOCUS, msg == WM_SETFOCUS ? 1 : 0);
      return Result;
    }
    case WM_SETTEXT: case WM_ENABLE: {
      // The default procedure stores the new text or state first, so the repaint shows the new
      // one.
      const LRESULT Result = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return Result;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}
