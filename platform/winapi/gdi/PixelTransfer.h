// Block transfers between device contexts, blending and DIB access.
//
// Every transfer honours the destination's clip region, its window and
// viewport origins and the visible region of a window DC.  Pixels are 32-bit
// B, G, R, A; SRCCOPY copies all four bytes; a raster operation that reads
// the destination keeps its fourth byte, any other writes it as 0xFF
// (opaque), as drawing does.
#pragma once

#include "winapi/base/WinTypes.h"

struct BITMAPINFO;

// Ternary raster operations.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Any ternary operation given by its code in the high word's low byte works;
// the named ones above are the common ones.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
            DWORD rop);
// Nearest-pixel stretching (every stretch mode): each destination pixel
// takes the source pixel under its centre.  A negative width or height on
// either side mirrors the image.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;

struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

// Constant alpha a:  dst = (src*a + dst*(255-a)) / 255 for every channel.
// AC_SRC_ALPHA (premultiplied source):  with s = srcA*a/255,
// dst = src*a/255 + dst*(255-s)/255.  Both sides may differ in size (the
// source is then stretched, nearest pixels).
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, BLENDFUNCTION blend);
// Copies all pixels except those of colour `transparent` (stretching as StretchBlt).
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc,
                    int ySrc, int srcWidth, int srcHeight, UINT transparent);

// 32-bit DIB access.  Rows are read or written in the order that
// info->bmiHeader.biHeight asks for (positive: bottom-up).  GetDIBits with
// bits nullptr fills the header only.  Return the number of rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits,
              BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                      int ySrc, UINT startScan, UINT scanLines, const void* bits,
                      const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                  int ySrc, int srcWidth, int srcHeight, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop);
