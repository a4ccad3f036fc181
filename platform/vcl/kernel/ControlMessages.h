// The framework's private control messages (CM_*), the reflected
// notifications (CN_*), and the message records that handlers receive.
//
// A message travels as one TMessage.  The typed records (TWMMouse, TWMKey,
// TCMHintShow, ...) add no data: they are views with named accessors over the
// same four fields, so a handler takes the record it wants with
// Message.As<TWMMouse>() and may still pass the message on unchanged.
#pragma once

#include "winapi/Messages.h"
#include "winapi/base/WinTypes.h"

class TControl;
class TWinControl;
class TObject;
class TDragDockObject;
struct THintInfo;

inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
inline constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
inline constexpr UINT CM_CANCELMODE = CM_BASE + 4;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_HITTEST = CM_BASE + 10;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr UINT CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr UINT CM_PARENTCTL3DCHANGED = CM_BASE + 17;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
inline constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;
inline constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
inline constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
inline constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr UINT CM_WININICHANGE = CM_BASE + 37;
inline constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
inline constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
inline constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr UINT CM_GETDATALINK = CM_BASE + 45;
inline constexpr UINT CM_CHILDKEY = CM_BASE + 46;
inline constexpr UINT CM_DRAG = CM_BASE + 47;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;
inline constexpr UINT CM_INVALIDATE = CM_BASE + 52;
inline constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr UINT CM_CHANGED = CM_BASE + 55;
inline constexpr UINT CM_DOCKCLIENT = CM_BASE + 56;
inline constexpr UINT CM_UNDOCKCLIENT = CM_BASE + 57;
inline constexpr UINT CM_FLOAT = CM_BASE + 58;
inline constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
inline constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
inline constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;

// Notifications that a parent reflects back to the child window they
// concern: the child's own message number plus CN_BASE.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_CHARTOITEM = CN_BASE + 0x002F;       // WM_CHARTOITEM
inline constexpr UINT CN_COMMAND = CN_BASE + 0x0111;          // WM_COMMAND
inline constexpr UINT CN_COMPAREITEM = CN_BASE + 0x0039;      // WM_COMPAREITEM
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + 0x0135;      // WM_CTLCOLORBTN
inline constexpr UINT CN_CTLCOLORDLG = CN_BASE + 0x0136;      // WM_CTLCOLORDLG
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + 0x0133;     // WM_CTLCOLOREDIT
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + 0x0134;  // WM_CTLCOLORLISTBOX
inline constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + 0x0132;   // WM_CTLCOLORMSGBOX
inline constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + 0x0137;// WM_CTLCOLORSCROLLBAR
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + 0x0138;   // WM_CTLCOLORSTATIC
inline constexpr UINT CN_DELETEITEM = CN_BASE + 0x002D;       // WM_DELETEITEM
inline constexpr UINT CN_DRAWITEM = CN_BASE + 0x002B;         // WM_DRAWITEM
inline constexpr UINT CN_HSCROLL = CN_BASE + 0x0114;          // WM_HSCROLL
inline constexpr UINT CN_MEASUREITEM = CN_BASE + 0x002C;      // WM_MEASUREITEM
inline constexpr UINT CN_PARENTNOTIFY = CN_BASE + 0x0210;     // WM_PARENTNOTIFY
inline constexpr UINT CN_VKEYTOITEM = CN_BASE + 0x002E;       // WM_VKEYTOITEM
inline constexpr UINT CN_VSCROLL = CN_BASE + 0x0115;          // WM_VSCROLL
inline constexpr UINT CN_KEYDOWN = CN_BASE + 0x0100;          // WM_KEYDOWN
inline constexpr UINT CN_KEYUP = CN_BASE + 0x0101;            // WM_KEYUP
inline constexpr UINT CN_CHAR = CN_BASE + 0x0102;             // WM_CHAR
inline constexpr UINT CN_SYSKEYDOWN = CN_BASE + 0x0104;       // WM_SYSKEYDOWN
inline constexpr UINT CN_SYSCHAR = CN_BASE + 0x0106;          // WM_SYSCHAR
inline constexpr UINT CN_NOTIFY = CN_BASE + 0x004E;           // WM_NOTIFY

// One message as every handler sees it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  WORD WParamLo() const { return LOWORD(WParam); }
  WORD WParamHi() const { return HIWORD(WParam); }
  WORD LParamLo() const { return LOWORD(static_cast<DWORD_PTR>(LParam)); }
  WORD LParamHi() const { return HIWORD(static_cast<DWORD_PTR>(LParam)); }

  // The same message seen through a typed record.
  template <class Record>
  Record& As() {
    static_assert(sizeof(Record) == sizeof(TMessage), "message records add no data");
    return *reinterpret_cast<Record*>(this);
  }
};

// Packed 16-bit client coordinates, as mouse messages carry them.
struct TSmallPoint {
  SHORT x = 0;
  SHORT y = 0;
};

inline LPARAM PointToLParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)), static_cast<WORD>(static_cast<SHORT>(y)));
}

// WM_MOUSEMOVE, WM_xBUTTONDOWN/UP/DBLCLK: keys in WParam, position in LParam.
struct TWMMouse : TMessage {
  WORD Keys() const { return static_cast<WORD>(WParam); }
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
  POINT Pos() const { return POINT{XPos(), YPos()}; }
  void SetPos(int x, int y) { LParam = PointToLParam(x, y); }
};

// WM_MOUSEWHEEL: keys in the low, delta in the high word of WParam; the
// position in screen coordinates.
struct TWMMouseWheel : TMessage {
  WORD Keys() const { return LOWORD(WParam); }
  SHORT WheelDelta() const { return static_cast<SHORT>(HIWORD(WParam)); }
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
  POINT Pos() const { return POINT{XPos(), YPos()}; }
};
// CM_MOUSEWHEEL carries the shift state in WParam's low word instead.
using TCMMouseWheel = TWMMouseWheel;

// WM_KEYDOWN/UP, WM_CHAR, CN_KEYDOWN, CM_DIALOGKEY, CM_WANTSPECIALKEY ...
struct TWMKey : TMessage {
  WORD CharCode() const { return static_cast<WORD>(WParam); }
  void SetCharCode(WORD code) { WParam = code; }
  LPARAM KeyData() const { return LParam; }
};
using TWMKeyDown = TWMKey;
using TWMKeyUp = TWMKey;
using TWMChar = TWMKey;
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMWantSpecialKey = TWMKey;

// CM_CHILDKEY: the key in WParam, the control that got it in LParam.
struct TCMChildKey : TMessage {
  WORD CharCode() const { return static_cast<WORD>(WParam); }
  TWinControl* Sender() const { return reinterpret_cast<TWinControl*>(LParam); }
};

struct TWMPaint : TMessage {
  HDC DC() const { return reinterpret_cast<HDC>(WParam); }
};
struct TWMEraseBkgnd : TMessage {
  HDC DC() const { return reinterpret_cast<HDC>(WParam); }
};

struct TWMSize : TMessage {
  UINT SizeType() const { return static_cast<UINT>(WParam); }
  int Width() const { return LParamLo(); }
  int Height() const { return LParamHi(); }
};
struct TWMMove : TMessage {
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
};

struct TWMSetFocus : TMessage {
  HWND FocusedWnd() const { return reinterpret_cast<HWND>(WParam); }
};
using TWMKillFocus = TWMSetFocus;

// WM_DRAWITEM / CN_DRAWITEM: the control's identifier in WParam (0 for a
// menu), what to draw and where in LParam.
struct TWMDrawItem : TMessage {
  UINT Ctl() const { return static_cast<UINT>(WParam); }
  DRAWITEMSTRUCT* DrawItemStruct() const { return reinterpret_cast<DRAWITEMSTRUCT*>(LParam); }
};
// WM_MEASUREITEM / CN_MEASUREITEM: the control's identifier in WParam, the
// record the receiver fills in with the item's size in LParam.
struct TWMMeasureItem : TMessage {
  UINT IDCtl() const { return static_cast<UINT>(WParam); }
  MEASUREITEMSTRUCT* MeasureItemStruct() const { return reinterpret_cast<MEASUREITEMSTRUCT*>(LParam); }
};

struct TWMTimer : TMessage {
  UINT_PTR TimerID() const { return WParam; }
};

// WM_HSCROLL / WM_VSCROLL: code and position in WParam, the bar window in
// LParam (0 for the window's own bars).
struct TWMScroll : TMessage {
  WORD ScrollCode() const { return LOWORD(WParam); }
  SHORT Pos() const { return static_cast<SHORT>(HIWORD(WParam)); }
  HWND ScrollBar() const { return reinterpret_cast<HWND>(LParam); }
};
using TWMHScroll = TWMScroll;
using TWMVScroll = TWMScroll;

struct TWMNCHitTest : TMessage {
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
};

// CM_HITTEST / CM_DESIGNHITTEST: a client point in LParam; result 0 means
// "not here".
struct TCMHitTest : TMessage {
  int XPos() const { return GET_X_LPARAM(LParam); }
  int YPos() const { return GET_Y_LPARAM(LParam); }
  POINT Pos() const { return POINT{XPos(), YPos()}; }
};
using TCMDesignHitTest = TCMHitTest;

// CM_CONTROLCHANGE: the control in WParam, inserting flag in LParam.
struct TCMControlChange : TMessage {
  TControl* Control() const { return reinterpret_cast<TControl*>(WParam); }
  bool Inserting() const { return LParam != 0; }
};
// CM_CONTROLLISTCHANGE: the same fields.
using TCMControlListChange = TCMControlChange;

// CM_HINTSHOW: the THintInfo in LParam; a non-zero result suppresses the hint.
struct TCMHintShow : TMessage {
  THintInfo* HintInfo() const { return reinterpret_cast<THintInfo*>(LParam); }
};

// CM_FOCUSCHANGED: the newly focused control in LParam.
struct TCMFocusChanged : TMessage {
  TWinControl* Sender() const { return reinterpret_cast<TWinControl*>(LParam); }
};

// CM_MOUSEENTER / CM_MOUSELEAVE: LParam 0 for the control itself, else the
// child the mouse entered or left (sent on to the parents).
struct TCMMouseEnterLeave : TMessage {
  TControl* Child() const { return reinterpret_cast<TControl*>(LParam); }
};

// CM_ACTIONUPDATE / CM_ACTIONEXECUTE: the action in LParam; result 1 when
// the control handled it.
struct TCMActionMessage : TMessage {
  TObject* Action() const { return reinterpret_cast<TObject*>(LParam); }
};

// CM_DOCKCLIENT: the dock object in WParam (its control and its dock
// rectangle in screen coordinates), the mouse in the site's client
// coordinates in LParam; result 0 when the site took the control.
struct TCMDockClient : TMessage {
  TDragDockObject* DockSource() const { return reinterpret_cast<TDragDockObject*>(WParam); }
  POINT MousePos() const {
    return POINT{static_cast<short>(LOWORD(static_cast<DWORD_PTR>(LParam))),
                 static_cast<short>(HIWORD(static_cast<DWORD_PTR>(LParam)))};
  }
};
// CM_UNDOCKCLIENT: the new target in WParam, the client in LParam.
struct TCMUnDockClient : TMessage {
  TControl* NewTarget() const { return reinterpret_cast<TControl*>(WParam); }
  TControl* Client() const { return reinterpret_cast<TControl*>(LParam); }
};
// CM_DOCKNOTIFICATION: the client in WParam, the message it received in LParam.
struct TCMDockNotification : TMessage {
  TControl* Client() const { return reinterpret_cast<TControl*>(WParam); }
  TMessage* NotifyRec() const { return reinterpret_cast<TMessage*>(LParam); }
};
