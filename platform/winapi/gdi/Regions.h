// Regions (sets of pixels) and the clip region of a device context.
//
// Shapes follow GDI's rasterisation: rectangles are half-open, elliptic and
// round-rect regions lie inside their half-open box, polygon regions use the
// top-left fill rule with ALTERNATE or WINDING.
#pragma once

#include "winapi/base/WinTypes.h"

// Region kinds returned by the region and clip calls.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = ERROR;

// CombineRgn and ExtSelectClipRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

inline constexpr DWORD RDH_RECTANGLES = 1;

struct RGNDATAHEADER {
  DWORD dwSize = sizeof(RGNDATAHEADER);
  DWORD iType = RDH_RECTANGLES;
  DWORD nCount = 0;
  DWORD nRgnSize = 0;
  RECT rcBound{};
};

// Followed in memory by nCount RECTs.
struct RGNDATA {
  RGNDATAHEADER rdh{};
  char Buffer[1] = {0};
};

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
// widthEllipse/heightEllipse: the size of the corner ellipse.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse,
                        int heightEllipse);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygonCount,
                          int fillMode);

// dest may be one of the sources; it must exist already.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN region, LPRECT box);
// With data nullptr or count too small, returns the size needed.
DWORD GetRegionData(HRGN region, DWORD count, RGNDATA* data);

// Region drawing (logical coordinates).
BOOL PaintRgn(HDC dc, HRGN region);  // with the selected brush
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Paints the pixels of the region that lie within `width` columns or
// `height` rows of its border.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);

// Clipping.  The application clip is kept in device pixels (as GDI keeps it)
// and always intersected with the DC's visible region.
int SelectClipRgn(HDC dc, HRGN region);  // nullptr clears the clip
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, LPRECT box);
// 1 and a copy in `region` when there is an application clip, 0 when none,
// -1 on error.
int GetClipRgn(HDC dc, HRGN region);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);
