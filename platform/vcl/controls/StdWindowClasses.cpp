/*
 * Supplies the window procedures for the "BUTTON" and "STATIC" classes and registers them with the
 * system. Both procedures keep what a window needs between messages in maps keyed by window
 * handle, and erase the entry at WM_NCDESTROY. Mouse, Space and BM_CLICK all lead to
 * ButtonClicked, which updates an auto button before it notifies the parent. The kind of a button
 * is read from its style bits each time it matters, so a BM_SETSTYLE takes effect at the next
 * message. RegisterStandardWindowClasses must have run before a window of either class can be
 * created from these procedures.
 */
#include "vcl/controls/StdWindowClasses.h"

#include <string>
#include <unordered_map>

#include "winapi/Windows.h"

namespace {

// A button's record appears with these defaults the first time Buttons()[hwnd] is evaluated, so no
// handler has to test for it. Font is borrowed from whoever sent WM_SETFONT and is not deleted
// here.
struct ButtonState {
  WPARAM Check = BST_UNCHECKED;
  bool Pushed = false;
  // True from a mouse press until its release or the loss of capture. Space sets only Pushed, so
  // mouse moves do not disturb a press made by key.
  bool Tracking = false;
  HFONT Font = nullptr;
};

// Never destroyed: windows destroyed while the library unloads still use
// them.
std::unordered_map<HWND, ButtonState>& Buttons() {
  static auto* map = new std::unordered_map<HWND, ButtonState>;
  return *map;
}

// Holds an entry only for statics that were sent WM_SETFONT. Like Buttons(), it is deliberately
// left alive at exit.
std::unordered_map<HWND, HFONT>& StaticFonts() {
  static auto* map = new std::unordered_map<HWND, HFONT>;
  return *map;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }


bool IsCheckKind(DWORD Kind) {
  return Kind == BS_CHECKBOX || Kind == BS_AUTOCHECKBOX || Kind == BS_3STATE || Kind == BS_AUTO3STATE;
}
bool IsRadioKind(DWORD Kind) { return Kind == BS_RADIOBUTTON || Kind == BS_AUTORADIOBUTTON; }

// The parent hears the click; an auto button changes its state first.
void ButtonClicked(HWND hwnd) {
  ButtonState& State = Buttons()[hwnd];
  const DWORD Kind = StyleOf(hwnd) & BS_TYPEMASK;
  if (Kind == BS_AUTOCHECKBOX) State.Check = State.Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  // Cycles 0, 1, 2 and back to 0: from indeterminate, (2 + 1) % 3 gives unchecked.
  if (Kind == BS_AUTO3STATE) State.Check = (State.Check + 1) % 3;
  if (Kind == BS_AUTORADIOBUTTON) State.Check = BST_CHECKED;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Sent last, because the parent's handler may destroy the button and with it the record State
  // refers to. Neither is touched after this call.
  if (HWND Parent = GetParent(hwnd))
    SendMessage(Parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), BN_CLICKED),
                reinterpret_cast<LPARAM>(hwnd));
}

// Draws one of three shapes by kind: box with text, group frame, or push button. The DC may belong
// to the caller, so the font selected here is swapped back at the end.
void PaintButton(HWND hwnd, HDC DC) {
  const ButtonState& State = Buttons()[hwnd];
  const DWORD Kind = StyleOf(hwnd) & BS_TYPEMASK;
  const bool Enabled = IsWindowEnabled(hwnd) != FALSE;
  RECT Client{};
  GetClientRect(hwnd, &Client);
  HGDIOBJ OldFont = SelectObject(DC, State.Font ? static_cast<HGDIOBJ>(State.Font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, GetSysColor(Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const std::string Text = WindowText(hwnd);
  if (IsCheckKind(Kind) || IsRadioKind(Kind)) {
    const int Box = 13;
    // Centres the box vertically: in a client area 25 high the top is (25 - 13) / 2 = 6 and the
    // bottom 19.
    RECT Mark{Client.left, (Client.top + Client.bottom - Box) / 2, Client.left + Box, 0};
    Mark.bottom = Mark.top + Box;
    UINT Flags = IsRadioKind(Kind) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (State.Check == BST_CHECKED) Flags |= DFCS_CHECKED;
    if (State.Pushed) Flags |= DFCS_PUSHED;
    if (!Enabled) Flags |= DFCS_INACTIVE;
    DrawFrameControl(DC, &Mark, DFC_BUTTON, Flags);
    RECT TextRect{Mark.right + 4, Client.top, Client.right, Client.bottom};
    DrawTextA(DC, Text.c_str(), -1, &TextRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  } else if (Kind == BS_GROUPBOX) {
    SIZE Extent{};
    GetTextExtentPointA(DC, Text.c_str(), static_cast<int>(Text.size()), &Extent);
    // The etched line starts at half the caption's height, so it runs through the middle of the
    // text.
    RECT Frame{Client.left, Client.top + Extent.cy / 2, Client.right, Client.bottom};
    DrawEdge(DC, &Frame, EDGE_ETCHED, BF_RECT);
    // Blanks the line behind the caption with 2 pixels to spare at each end: a caption 40 wide
    // clears 8 to 52 and is drawn from 10 to 50.
    RECT TextRect{Client.left + 8, Client.top, Client.left + 12 + Extent.cx, Client.top + Extent.cy};
    FillRect(DC, &TextRect, GetSysColorBrush(COLOR_BTNFACE));
    TextRect.left += 2;
    DrawTextA(DC, Text.c_str(), -1, &TextRect, DT_SINGLELINE | DT_LEFT);
  } else {
    UINT Flags = DFCS_BUTTONPUSH;
    if (State.Pushed) Flags |= DFCS_PUSHED;
    if (!Enabled) Flags |= DFCS_INACTIVE;
    RECT Face = Client;
    DrawFrameControl(DC, &Face, DFC_BUTTON, Flags);
    RECT TextRect = Client;
    if (State.Pushed) TextRect = RECT{Client.left + 1, Client.top + 1, Client.right + 1, Client.bottom + 1};
    DrawTextA(DC, Text.c_str(), -1, &TextRect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    if (GetFocus() == hwnd) {
      RECT Focus{Client.left + 4, Client.top + 4, Client.right - 4, Client.bottom - 4};
      DrawFocusRect(DC, &Focus);
    }
  }
  SelectObject(DC, OldFont);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // The last message a window receives. An erase any earlier could be undone by a later message
    // that looks the button up again.
    case WM_NCDESTROY:
      Buttons().erase(hwnd);
      break;
    case WM_PAINT: {
      PAINTSTRUCT PS{};
      // A nonzero wParam is a DC to paint into. BeginPaint and EndPaint are then skipped as a
      // pair.
      HDC DC = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(hwnd, &PS);
      PaintButton(hwnd, DC);
      if (!wParam) EndPaint(hwnd, &PS);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT R{};
      GetClientRect(hwnd, &R);
      FillRect(reinterpret_cast<HDC>(wParam), &R, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click; it
    // is handled as a press or it would be lost.
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: {
      ButtonState& State = Buttons()[hwnd];
      State.Pushed = State.Tracking = true;
      // With the capture, moves and the release still arrive when the pointer has left the button.
      SetCapture(hwnd);
      if (GetFocus() != hwnd) SetFocus(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ButtonState& State = Buttons()[hwnd];
      if (State.Tracking) {
        RECT R{};
        GetClientRect(hwnd, &R);
        const int X = GET_X_LPARAM(lParam), Y = GET_Y_LPARAM(lParam);
        const bool Inside = X >= R.left && X < R.right && Y >= R.top && Y < R.bottom;
        if (Inside != State.Pushed) {
          State.Pushed = Inside;
          InvalidateRect(hwnd, nullptr, TRUE);
        }
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      ButtonState& State = Buttons()[hwnd];
      const bool Click = State.Tracking && State.Pushed;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
      // finds no tracking and does nothing. Click was worked out above for the same reason.
      State.Tracking = State.Pushed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      InvalidateRect(hwnd, nullptr, TRUE);
      if (Click) ButtonClicked(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED: {
      ButtonState& State = Buttons()[hwnd];
      // Another window took the capture during a press: the press is dropped without a click.
      if (State.Tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        State.Tracking = State.Pushed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        Buttons()[hwnd].Pushed = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      break;
    case WM_KEYUP:
      // A click needs an earlier press, so a Space released here but pressed in another window
      // does nothing.
      if (wParam == VK_SPACE && Buttons()[hwnd].Pushed) {
        Buttons()[hwnd].Pushed = false;
        ButtonClicked(hwnd);
        return 0;
      }
      break;
    case WM_GETDLGCODE: {
      const DWORD Kind = StyleOf(hwnd) & BS_TYPEMASK;
      if (Kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (Kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (IsRadioKind(Kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    }
    case BM_CLICK:
      ButtonClicked(hwnd);
      return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(Buttons()[hwnd].Check);
    case BM_SETCHECK:
      Buttons()[hwnd].Check = wParam;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_GETSTATE: {
      const ButtonState& State = Buttons()[hwnd];
      // The check value sits in the low bits and the flags above it: checked, pushed and focused
      // gives 1 + 4 + 8 = 13.
      return static_cast<LRESULT>(State.Check) | (State.Pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
      Buttons()[hwnd].Pushed = wParam != 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE:
      // Replaces only the low 16 bits, which hold the button styles; the general window styles
      // above them survive.
      SetWindowLongPtr(hwnd, GWL_STYLE, (StyleOf(hwnd) & ~0xFFFFu) | (wParam & 0xFFFF));
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      Buttons()[hwnd].Font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Buttons()[hwnd].Font);
    // The default handling goes first, so that the repaint sees the new text or state.
    case WM_SETTEXT: case WM_ENABLE: case WM_SETFOCUS: case WM_KILLFOCUS: {
      const LRESULT Result = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return Result;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCDESTROY:
      StaticFonts().erase(hwnd);
      break;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the static is transparent to the mouse, which goes to the window beneath
      // it.
      if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND:
      return 1;  // painted with the text
    case WM_PAINT: {
      PAINTSTRUCT PS{};
      HDC DC = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(hwnd, &PS);
      RECT R{};
      GetClientRect(hwnd, &R);
      // The parent chooses the colours (and may answer with its brush).
      HBRUSH Brush = nullptr;
      // Asked before the text is drawn, because the parent may set the text colour in this DC.
      // That colour is used as it was left.
      if (HWND Parent = GetParent(hwnd))
        Brush = reinterpret_cast<HBRUSH>(SendMessage(Parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(DC),
                                                     reinterpret_cast<LPARAM>(hwnd)));
      FillRect(DC, &R, Brush ? Brush : GetSysColorBrush(COLOR_BTNFACE));
      // Uses find rather than [], so painting adds no entry for a static without a font.
      auto It = StaticFonts().find(hwnd);
      HGDIOBJ OldFont = SelectObject(DC, It != StaticFonts().end() && It->second
                                             ? static_cast<HGDIOBJ>(It->second)
                                             : GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(DC, TRANSPARENT);
      const DWORD Style = StyleOf(hwnd);
      UINT Format = DT_WORDBREAK | ((Style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
      // The low two bits give the alignment; values other than centre and right fall to left.
      switch (Style & 0x3) {
        case SS_CENTER: Format |= DT_CENTER; break;
        case SS_RIGHT: Format |= DT_RIGHT; break;
        default: Format |= DT_LEFT; break;
      }
      const std::string Text = WindowText(hwnd);
      DrawTextA(DC, Text.c_str(), -1, &R, Format);
      SelectObject(DC, OldFont);
      if (!wParam) EndPaint(hwnd, &PS);
      return 0;
    }
    case WM_SETFONT:
      StaticFonts()[hwnd] = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      auto It = StaticFonts().find(hwnd);
      return It == StaticFonts().end() ? 0 : reinterpret_cast<LRESULT>(It->second);
    }
    case WM_SETTEXT: case WM_ENABLE: {
      const LRESULT Result = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return Result;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStandardWindowClasses() {
  // A function-local static is initialised once, even when several threads call in, so the classes
  // are registered a single time.
  static const bool Registered = [] {
    WNDCLASS Button{};
    Button.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    Button.lpfnWndProc = ButtonProc;
    Button.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Button.lpszClassName = "BUTTON";
    RegisterClass(&Button);
    WNDCLASS Static{};
    Static.style = CS_DBLCLKS | CS_PARENTDC;
    Static.lpfnWndProc = StaticProc;
    Static.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Static.lpszClassName = "STATIC";
    RegisterClass(&Static);
    return true;
  }();
  (void)Registered;
}
