// System metrics and parameters, with fixed values (the classic Windows
// metrics at 96 dpi).  The screen is 1920 x 1080 unless the host reports
// the size of a real screen.
#pragma once

#include "winapi/base/WinTypes.h"
#include "winapi/base/MessageBox.h"  // the MB_* sound kinds of MessageBeep

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;       // 17
inline constexpr int SM_CYHSCROLL = 3;       // 17
inline constexpr int SM_CYCAPTION = 4;       // 19
inline constexpr int SM_CXBORDER = 5;        // 1
inline constexpr int SM_CYBORDER = 6;        // 1
inline constexpr int SM_CXDLGFRAME = 7;      // 3
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
inline constexpr int SM_CYDLGFRAME = 8;      // 3
inline constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
inline constexpr int SM_CYVTHUMB = 9;        // 17
inline constexpr int SM_CXHTHUMB = 10;       // 17
inline constexpr int SM_CXICON = 11;         // 32
inline constexpr int SM_CYICON = 12;         // 32
inline constexpr int SM_CXCURSOR = 13;       // 32
inline constexpr int SM_CYCURSOR = 14;       // 32
inline constexpr int SM_CYMENU = 15;         // 19
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;      // 17
inline constexpr int SM_CXHSCROLL = 21;      // 17
inline constexpr int SM_SWAPBUTTON = 23;     // 0
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;        // 4
inline constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
inline constexpr int SM_CYFRAME = 33;        // 4
inline constexpr int SM_CYSIZEFRAME = SM_CYFRAME;
inline constexpr int SM_CXDOUBLECLK = 36;    // 4
inline constexpr int SM_CYDOUBLECLK = 37;    // 4
inline constexpr int SM_CXEDGE = 45;         // 2
inline constexpr int SM_CYEDGE = 46;         // 2
inline constexpr int SM_CXSMICON = 49;       // 16
inline constexpr int SM_CYSMICON = 50;       // 16
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXDRAG = 68;         // 4
inline constexpr int SM_CYDRAG = 69;         // 4
inline constexpr int SM_CXMENUCHECK = 71;    // 13
inline constexpr int SM_CYMENUCHECK = 72;    // 13
inline constexpr int SM_MOUSEWHEELPRESENT = 75;  // 1
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;
inline constexpr int SM_CXFOCUSBORDER = 83;  // 1
inline constexpr int SM_CYFOCUSBORDER = 84;  // 1

// 0 for an unknown index.
int GetSystemMetrics(int index);
// The host reports the real screen size; tests may set one too.
void SetScreenSize(int width, int height);

inline constexpr UINT SPI_GETBEEP = 0x0001;
inline constexpr UINT SPI_GETMOUSE = 0x0003;
inline constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
inline constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
inline constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
inline constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
inline constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
inline constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
inline constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
inline constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
inline constexpr UINT SPI_GETCARETWIDTH = 0x2006;

// Reads one parameter into `param` (a UINT, a BOOL or, for SPI_GETWORKAREA,
// a RECT); FALSE for an unknown one.  SPI_GETWHEELSCROLLLINES is 3.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* param, UINT winIni);
inline BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* param, UINT winIni) {
  return SystemParametersInfo(action, uiParam, param, winIni);
}

UINT GetDoubleClickTime();  // 500 ms
BOOL SetDoubleClickTime(UINT ms);

// Counts the beeps (there is no speaker to sound); MessageBeepCount reads it.
BOOL MessageBeep(UINT type);
int MessageBeepCount();
