// Fixed system metrics and parameters.
#include "winapi/WindowManagerInternal.h"
#include "winapi/InputInternal.h"

using namespace kxwm;

namespace {

UINT g_doubleClickTime = 500;
int g_beeps = 0;

}  // namespace

// Sizes are constants except for the screen dimensions and the swapped-button state, which are
// read at each call. An unknown index gives 0, the same value as a metric that is really 0.
int GetSystemMetrics(int index) {
  const WindowManager& state = wm();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return state.screenWidth;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYVIRTUALSCREEN: return state.screenHeight;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    // Also the default button and thumb length of the scroll bars when no custom size is set.
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_SWAPBUTTON: return input().swapButtons ? 1 : 0;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMONITORS: return 1;
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    default: return 0;
  }
}

// Updates the desktop window together with the metrics so that both report the same size; the
// desktop has no frame, so its client area equals its rectangle. A zero or negative size leaves
// everything unchanged.
void SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  WindowManager& state = wm();
  state.screenWidth = width;
  state.screenHeight = height;
  state.desktop->rect = {0, 0, width, height};
  state.desktop->client = state.desktop->rect;
}

// Answers queries only; other actions return FALSE and leave `param` untouched. The action decides
// the type written through `param`: UINT, BOOL or RECT, so the caller's buffer must match it.
BOOL SystemParametersInfo(UINT action, UINT, void* param, UINT) {
  if (!param) return FALSE;
  auto setUint = [param](UINT v) {
    *static_cast<UINT*>(param) = v;
    return TRUE;
  };
  switch (action) {
    case SPI_GETWHEELSCROLLLINES: return setUint(3);
    case SPI_GETWHEELSCROLLCHARS: return setUint(3);
    case SPI_GETMOUSEHOVERTIME: return setUint(400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return setUint(4);
    case SPI_GETMENUSHOWDELAY: return setUint(400);
    case SPI_GETKEYBOARDDELAY: return setUint(1);
    case SPI_GETKEYBOARDSPEED: return setUint(31);
    case SPI_GETCARETWIDTH: return setUint(1);
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
      *static_cast<BOOL*>(param) = TRUE;
      return TRUE;
    // The work area is the whole screen, with nothing reserved for a taskbar.
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(param) = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
      return TRUE;
    default: return FALSE;
  }
}

UINT GetDoubleClickTime() { return g_doubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero restores the default of 500 ms, as in Windows.
  g_doubleClickTime = ms == 0 ? 500 : ms;
  return TRUE;
}

BOOL MessageBeep(UINT) {
  // No sound is played; the call is only counted, for MessageBeepCount to report.
  ++g_beeps;
  return TRUE;
}

int MessageBeepCount() { return g_beeps; }
