// Text output, measurement and DrawText.
//
// Strings are 8-bit strings holding UTF-8.  Counts and positions are in
// bytes; a multi-byte character is never split.  Widths are sums of the
// integral advances of the characters, so that measuring and drawing agree.
// Control characters have no width and draw nothing.
//
// Fonts resolve through fontconfig: "Tahoma", "MS Sans Serif", "Arial",
// "Segoe UI", "Verdana" and an empty name give DejaVu Sans, "Courier New"
// DejaVu Sans Mono, "Times New Roman" DejaVu Serif; other names go to
// fontconfig as they are.  DEFAULT_QUALITY and NONANTIALIASED_QUALITY draw
// aliased text, ANTIALIASED_QUALITY and the ClearType qualities grey
// antialiased text.  Metrics are whole pixels.
#pragma once

#include "winapi/base/WinTypes.h"

inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

struct TEXTMETRICA {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  char tmFirstChar = ' ';
  char tmLastChar = '~';
  char tmDefaultChar = '?';
  char tmBreakChar = ' ';
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICA;

// The reference point (x, y) is placed by the DC's text alignment.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
inline BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  return TextOutA(dc, x, y, text, count);
}
// dx (optional): the advance of each character, one entry per byte as GDI
// takes them for 8-bit strings (the entries of continuation bytes are added
// to their character).
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                 UINT count, const INT* dx);
inline BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                       UINT count, const INT* dx) {
  return ExtTextOutA(dc, x, y, options, rect, text, count, dx);
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
inline BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(dc, text, count, size);
}
BOOL GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size);
inline BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPointA(dc, text, count, size);
}
// fit (optional): how many bytes fit within maxExtent (whole characters).
// partial (optional): for each byte, the extent up to the end of the
// character it belongs to.
BOOL GetTextExtentExPointA(HDC dc, LPCSTR text, int count, int maxExtent, INT* fit,
                           INT* partial, LPSIZE size);
inline BOOL GetTextExtentExPoint(HDC dc, LPCSTR text, int count, int maxExtent, INT* fit,
                                 INT* partial, LPSIZE size) {
  return GetTextExtentExPointA(dc, text, count, maxExtent, fit, partial, size);
}
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
inline BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics) { return GetTextMetricsA(dc, metrics); }
// Widths of the characters first..last (code points).
BOOL GetCharWidth32A(HDC dc, UINT first, UINT last, INT* widths);
inline BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths) {
  return GetCharWidth32A(dc, first, last, widths);
}
int GetTextFaceA(HDC dc, int count, LPSTR faceName);
inline int GetTextFace(HDC dc, int count, LPSTR faceName) { return GetTextFaceA(dc, count, faceName); }

// DrawText.
inline constexpr UINT DT_TOP = 0x00000000;
inline constexpr UINT DT_LEFT = 0x00000000;
inline constexpr UINT DT_CENTER = 0x00000001;
inline constexpr UINT DT_RIGHT = 0x00000002;
inline constexpr UINT DT_VCENTER = 0x00000004;
inline constexpr UINT DT_BOTTOM = 0x00000008;
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_EXPANDTABS = 0x00000040;
inline constexpr UINT DT_TABSTOP = 0x00000080;
inline constexpr UINT DT_NOCLIP = 0x00000100;
inline constexpr UINT DT_EXTERNALLEADING = 0x00000200;
inline constexpr UINT DT_CALCRECT = 0x00000400;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_INTERNAL = 0x00001000;
inline constexpr UINT DT_EDITCONTROL = 0x00002000;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr UINT DT_END_ELLIPSIS = 0x00008000;
inline constexpr UINT DT_MODIFYSTRING = 0x00010000;
inline constexpr UINT DT_RTLREADING = 0x00020000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr UINT DT_HIDEPREFIX = 0x00100000;
inline constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0;    // in average character widths
  int iLeftMargin = 0;
  int iRightMargin = 0;
  UINT uiLengthDrawn = 0;  // out: bytes processed
};

// count -1: the text is zero-terminated.  Returns the height of the text
// (0 on failure); with DT_CALCRECT only measures and sets rect's right and
// bottom.  With DT_MODIFYSTRING and an ellipsis, the shortened text is
// written back into `text` (which then needs room for count + 4 bytes).
int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format);
inline int DrawText(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return DrawTextA(dc, text, count, rect, format);
}
int DrawTextExA(HDC dc, LPSTR text, int count, LPRECT rect, UINT format,
                DRAWTEXTPARAMS* params);
inline int DrawTextEx(HDC dc, LPSTR text, int count, LPRECT rect, UINT format,
                      DRAWTEXTPARAMS* params) {
  return DrawTextExA(dc, text, count, rect, format, params);
}
