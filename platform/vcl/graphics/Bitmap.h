// TBitmap: a picture of pixels with a canvas to draw on it.
//
// The pixels always live in a 32-bit bottom-up DIB section (bytes blue,
// green, red, alpha), whatever PixelFormat says; PixelFormat is what the
// bitmap reports and what SaveToStream writes.  Setting an indexed format
// (pf1bit, pf4bit, pf8bit) maps the pixels to that format's colour table at
// once, so that what is drawn is what is saved.
//
// ScanLine[y] follows the framework: rows are bottom-up, so the address of
// row 1 minus that of row 0 is negative (minus the stride).  pf24bit rows
// hold 3-byte pixels: they live in a row buffer of that layout that is
// written back into the DIB before the canvas next draws, the handle is
// used or the bitmap is drawn or saved; a pointer obtained before such a
// use must be fetched again.  Every other format gives the 4-byte rows of
// the DIB itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Canvas.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Graphic.h"
#include "winapi/gdi/GdiObjects.h"

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };
// How Draw treats the fourth byte of pf32bit pixels.
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

KX_ENUM_TYPE(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit",
             "pfCustom");
KX_ENUM_TYPE(TTransparentMode, "tmAuto", "tmFixed");

class TBitmapCanvas;

class TBitmap : public TGraphic {
  KX_GRAPHIC(TBitmap, TGraphic)
public:
  TBitmap();
  TBitmap(int AWidth, int AHeight);

  // From a TBitmap (a full copy), a TPicture (its graphic) or nil (empty);
  // other graphics copy themselves through their AssignTo.
  void Assign(TPersistent* Source) override;

  TCanvas* Canvas();

  // The DIB section; nullptr while the bitmap is empty.
  HBITMAP Handle() { return GetHandle(); }
  HBITMAP GetHandle();
  // Adopts a bitmap: its pixels are taken over and the bitmap deletes it.
  void SetHandle(HBITMAP Value);
  // Gives the DIB section away (the caller deletes it); the bitmap is empty.
  HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return dib_ != nullptr; }
  TBitmapHandleType HandleType() const { return handleType_; }
  // Reported only: the pixels stay in a DIB section.
  void SetHandleType(TBitmapHandleType Value) { handleType_ = Value; }

  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat AlphaFormat() const { return alphaFormat_; }
  void SetAlphaFormat(TAlphaFormat Value);
  // The colour table an indexed format maps to and saves (0x00RRGGBB).
  const std::vector<std::uint32_t>& Palette() const { return palette_; }

  // The address of row Row (0 = top); raises EInvalidGraphicOperation
  // "Scan line index out of range" outside 0..Height-1.
  void* ScanLine(int Row);
  // Bytes from one row to the next in ScanLine's layout (positive).
  int ScanLineStride() const;

  // True for data that starts like a BMP file ("BM").
  static bool CanLoadFromData(const std::uint8_t* Data, std::size_t Size);

  bool GetEmpty() override { return width_ == 0 || height_ == 0; }
  int GetWidth() override { return width_; }
  int GetHeight() override { return height_; }
  void SetWidth(int Value) override { SetSize(Value, height_); }
  void SetHeight(int Value) override { SetSize(width_, Value); }
  // Keeps the pixels of the old size that still fit; new ones take the
  // canvas brush (white until a canvas is used).
  void SetSize(int AWidth, int AHeight) override;

  // With tmAuto the colour of the bottom-left pixel, flagged 0x02000000 as
  // the framework reports it; clDefault sets tmAuto, any other tmFixed.
  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return transparentColor_ == clDefault ? tmAuto : tmFixed; }
  void SetTransparentMode(TTransparentMode Value);

  // A BMP file from the position to the end of the stream.  Truncated or
  // malformed data raises EInvalidGraphic and leaves the bitmap as it was.
  void LoadFromStream(TStream* Stream) override;
  // A BMP file of PixelFormat's depth; an empty bitmap writes nothing.
  void SaveToStream(TStream* Stream) override;
  // A bitmap resource (RT_BITMAP) of the module; EResNotFound
  // "Resource %s not found" when there is none.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName);
  void LoadFromResourceID(HINSTANCE Instance, int ResID);

  // Form-file payload: the BMP file preceded by its size (32 bits).
  void ReadData(TStream* Stream) override;
  void WriteData(TStream* Stream) override;

  // Gives the GDI handles back (DIB section and the canvas's DC) and keeps
  // the pixels in memory; the next use makes a handle again.
  void Dormant();
  // Drops the memory copies besides the handle (a dormant copy becomes a
  // handle again, a 24-bit row buffer is written back).
  void FreeImage();

protected:
  friend class TBitmapCanvas;

  ~TBitmap() override;
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;
  void DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) override;

private:
  void EnsureDib();
  void FlushRows24();
  void FreeContext();
  // Replaces the pixels by a new DIB of the size, top-down pixels given.
  void ReplacePixels(int AWidth, int AHeight, const std::vector<std::uint32_t>& TopDown);
  std::vector<std::uint32_t> TopDownPixels();
  std::uint32_t* DibRow(int Row);
  void QuantizeToPalette();
  void LoadFromBytes(const std::uint8_t* Data, std::size_t Size);
  std::vector<std::uint8_t> SaveToBytes();
  HDC SourceDC();

  int width_ = 0;
  int height_ = 0;
  HBITMAP dib_ = nullptr;
  std::uint8_t* bits_ = nullptr;
  TPixelFormat pixelFormat_ = pfDevice;
  TBitmapHandleType handleType_ = bmDIB;
  TAlphaFormat alphaFormat_ = afIgnored;
  bool rgb565_ = false;
  std::vector<std::uint32_t> palette_;
  TColor transparentColor_ = clDefault;
  TBitmapCanvas* canvas_ = nullptr;
  // Pixels kept while dormant (top-down).
  std::vector<std::uint32_t> dormant_;
  bool isDormant_ = false;
  // The 3-byte row buffer of pf24bit ScanLine (bottom-up).
  std::vector<std::uint8_t> rows24_;
  bool rows24Active_ = false;
};
