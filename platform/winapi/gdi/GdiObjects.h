// GDI objects: pens, brushes, fonts, bitmaps and the generic object calls.
//
// Every object is counted per kind while it lives, so that tests can prove
// that drawing code releases what it creates (GdiLiveObjects).  Stock objects
// and system colour brushes are never counted and never deleted.
#pragma once

#include <cstdint>

#include "winapi/base/WinTypes.h"

// Object kinds (GetObjectType, GdiLiveObjects).
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;
inline constexpr DWORD OBJ_EXTPEN = 11;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int OEM_FIXED_FONT = 10;
inline constexpr int ANSI_FIXED_FONT = 11;
inline constexpr int ANSI_VAR_FONT = 12;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEVICE_DEFAULT_FONT = 14;
inline constexpr int SYSTEM_FIXED_FONT = 16;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

// Pen styles.
inline constexpr UINT PS_SOLID = 0;
inline constexpr UINT PS_DASH = 1;
inline constexpr UINT PS_DOT = 2;
inline constexpr UINT PS_DASHDOT = 3;
inline constexpr UINT PS_DASHDOTDOT = 4;
inline constexpr UINT PS_NULL = 5;
inline constexpr UINT PS_INSIDEFRAME = 6;
inline constexpr UINT PS_USERSTYLE = 7;
inline constexpr UINT PS_ALTERNATE = 8;
inline constexpr UINT PS_STYLE_MASK = 0x0000000F;
inline constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
inline constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
inline constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
inline constexpr UINT PS_JOIN_ROUND = 0x00000000;
inline constexpr UINT PS_JOIN_BEVEL = 0x00001000;
inline constexpr UINT PS_JOIN_MITER = 0x00002000;
inline constexpr UINT PS_JOIN_MASK = 0x0000F000;
inline constexpr UINT PS_COSMETIC = 0x00000000;
inline constexpr UINT PS_GEOMETRIC = 0x00010000;
inline constexpr UINT PS_TYPE_MASK = 0x000F0000;

// Brush styles and hatches.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT BS_DIBPATTERN = 5;
inline constexpr LONG HS_HORIZONTAL = 0;   // -----
inline constexpr LONG HS_VERTICAL = 1;     // |||||
inline constexpr LONG HS_FDIAGONAL = 2;    // \\\\\ (top-left to bottom-right)
inline constexpr LONG HS_BDIAGONAL = 3;    // /////
inline constexpr LONG HS_CROSS = 4;        // +++++
inline constexpr LONG HS_DIAGCROSS = 5;    // xxxxx

// Font weights, qualities, character sets and pitch.
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_THIN = 100;
inline constexpr LONG FW_EXTRALIGHT = 200;
inline constexpr LONG FW_LIGHT = 300;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_REGULAR = 400;
inline constexpr LONG FW_MEDIUM = 500;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;
inline constexpr LONG FW_EXTRABOLD = 800;
inline constexpr LONG FW_HEAVY = 900;
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;
inline constexpr BYTE CLEARTYPE_QUALITY = 5;
inline constexpr BYTE CLEARTYPE_NATURAL_QUALITY = 6;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE OEM_CHARSET = 255;
inline constexpr BYTE OUT_DEFAULT_PRECIS = 0;
inline constexpr BYTE OUT_TT_PRECIS = 4;
inline constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
inline constexpr BYTE DEFAULT_PITCH = 0;
inline constexpr BYTE FIXED_PITCH = 1;
inline constexpr BYTE VARIABLE_PITCH = 2;
inline constexpr BYTE FF_DONTCARE = 0x00;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr int LF_FACESIZE = 32;

// Bitmap formats.
inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth{};  // only x is used
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  std::uintptr_t lbHatch = 0;  // HS_* for BS_HATCHED, the HBITMAP for BS_PATTERN
};

struct EXTLOGPEN {
  DWORD elpPenStyle = PS_SOLID;
  DWORD elpWidth = 0;
  UINT elpBrushStyle = BS_SOLID;
  COLORREF elpColor = 0;
  std::uintptr_t elpHatch = 0;
  DWORD elpNumEntries = 0;
  DWORD elpStyleEntry[1] = {0};
};

// lfHeight in pixels: negative = the character (em) height, positive = the
// cell height (ascent + descent), 0 = the default size.
struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = OUT_DEFAULT_PRECIS;
  BYTE lfClipPrecision = CLIP_DEFAULT_PRECIS;
  BYTE lfQuality = DEFAULT_QUALITY;
  BYTE lfPitchAndFamily = DEFAULT_PITCH;
  char lfFaceName[LF_FACESIZE] = {0};
};
using LOGFONT = LOGFONTA;

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  LPVOID bmBits = nullptr;
};

struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;  // > 0 bottom-up rows, < 0 top-down rows
  WORD biPlanes = 1;
  WORD biBitCount = 32;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader{};
  RGBQUAD bmiColors[1]{};
};

struct DIBSECTION {
  BITMAP dsBm{};
  BITMAPINFOHEADER dsBmih{};
  DWORD dsBitfields[3] = {0, 0, 0};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

// Pens.  Cosmetic dash styles apply to width 1 only, as in GDI; a wider pen
// of a dash style draws solid.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* logPen);
// Geometric pens honour PS_ENDCAP_* and PS_JOIN_*; the brush gives the colour.
HPEN ExtCreatePen(DWORD penStyle, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                  const DWORD* styles);

// Brushes.
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
// The brush keeps its own copy of the pattern; the bitmap may be deleted.
HBRUSH CreatePatternBrush(HBITMAP pattern);

// Fonts.
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
inline HFONT CreateFontIndirect(const LOGFONTA* logFont) { return CreateFontIndirectA(logFont); }
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName);
inline HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                        DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                        DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                        DWORD pitchAndFamily, LPCSTR faceName) {
  return CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                     strikeOut, charSet, outPrecision, clipPrecision, quality,
                     pitchAndFamily, faceName);
}

// Bitmaps.  Every bitmap is held as 32-bit pixels in the byte order
// B, G, R, A/reserved; CreateBitmap also accepts 1-bit data (1 = white).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Always 32-bit, whatever `dc` holds (every surface here is 32-bit); the
// pixels start black with a zero fourth byte.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A 32-bit DIB section: *bits receives the pixel memory, valid for the
// bitmap's whole life.  A positive biHeight lays the rows out bottom-up (the
// first row in memory is the bottom one), a negative one top-down.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                         HANDLE section, DWORD offset);
// Our extension for bitmaps that set every pixel at once: a bottom-up 32-bit
// DIB section whose pixels all hold `pixel` (bytes blue, green, red, fourth
// byte), written in one pass instead of cleared first.
HBITMAP CreateFilledDIBSection(int width, int height, std::uint32_t pixel, void** bits);

// Bitmaps whose pixels cannot be had fail with ERROR_NOT_ENOUGH_MEMORY.  For
// tests of what the callers then do, this scope makes every bitmap of more
// than `bytes` pixel bytes fail so while it lives.
class GdiMemoryLimitScope {
public:
  explicit GdiMemoryLimitScope(std::size_t bytes);
  ~GdiMemoryLimitScope();
  GdiMemoryLimitScope(const GdiMemoryLimitScope&) = delete;
  GdiMemoryLimitScope& operator=(const GdiMemoryLimitScope&) = delete;

private:
  std::size_t previous_;
};

// Generic object calls.
// GetObject fills LOGPEN/EXTLOGPEN, LOGBRUSH, LOGFONT, BITMAP or DIBSECTION
// (by size) and returns the bytes written; with buffer nullptr, the size needed.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
inline int GetObject(HGDIOBJ object, int size, void* buffer) { return GetObjectA(object, size, buffer); }
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// A selected object is not freed at once: DeleteObject returns TRUE and the
// object goes when the last device context lets it go (deselects it or is
// deleted); meanwhile it can no longer be selected.  Stock objects are
// ignored.  An unknown handle returns FALSE.
BOOL DeleteObject(HGDIOBJ object);
// Returns the previously selected object of the same kind; for a region, the
// clip-region result (SIMPLEREGION, COMPLEXREGION, NULLREGION) or
// HGDI_ERROR.  nullptr when the handle or the DC is invalid.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);

inline const HGDIOBJ HGDI_ERROR = reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(-1));

// Live-object counters: how many objects of a kind (OBJ_PEN, OBJ_EXTPEN,
// OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_DC, OBJ_MEMDC) exist now.
int GdiLiveObjects(DWORD kind);
// The sum over all kinds.
int GdiLiveObjectTotal();
