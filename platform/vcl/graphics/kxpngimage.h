// TPNGObject: a PNG image as a graphic of the framework.
//
// The image keeps the format of its file: colour type and bit depth of the
// header, palette and transparency (see TPngData in PngCodec.h for the row
// layouts Scanline and AlphaScanline expose).  Drawing blends per pixel
// over the destination (AlphaBlend with a premultiplied copy) whenever the
// image has an alpha channel or a tRNS chunk, and copies it otherwise.
//
// The class is not a registered picture format by itself; the library
// registers it with TPicture::RegisterFileFormat("png", ..., PNGGraphicClass()).
#pragma once

#include <cstdint>
#include <string>

#include "vcl/graphics/Canvas.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/graphics/PngCodec.h"

class TBitmap;

enum TPNGTransparencyMode { ptmNone, ptmBit, ptmPartial };

class TPNGObject : public TGraphic {
  KX_GRAPHIC(TPNGObject, TGraphic)
public:
  // An empty image (0 x 0, RGB of 8 bits).
  TPNGObject();
  // A blank image of that format and size: black, fully opaque where the
  // format has alpha; a palette image gets a black-and-white palette.
  TPNGObject(std::uint8_t ColorType, std::uint8_t BitDepth, int Width, int Height);

  // True for data that starts with the PNG signature.
  static bool CanLoadFromData(const std::uint8_t* Data, std::size_t Size);

  // From a TPNGObject (a full copy), a TBitmap (RGB, or RGB with alpha for
  // a 32-bit bitmap whose alpha is defined; a transparent bitmap's colour
  // becomes the tRNS colour), a TPicture (its graphic) or nil (empty).
  void Assign(TPersistent* Source) override;
  // To a TBitmap: pf24bit for an opaque image; pf32bit with straight alpha
  // and AlphaFormat afDefined when the image has transparency.
  void AssignTo(TPersistent* Dest) override;

  const TPngHeader& Header() const { return data_.Header; }
  // The whole image data (header, planes, palette, transparency).
  const TPngData& Data() const { return data_; }
  // Mutable access: the drawing copy is made again before the next draw.
  TPngData& Data() {
    layerStale_ = true;
    return data_;
  }

  bool GetEmpty() override { return data_.Empty(); }
  int GetWidth() override { return static_cast<int>(data_.Header.Width); }
  int GetHeight() override { return static_cast<int>(data_.Header.Height); }
  void SetWidth(int Value) override { Resize(Value, GetHeight()); }
  void SetHeight(int Value) override { Resize(GetWidth(), Value); }
  void SetSize(int AWidth, int AHeight) override { Resize(AWidth, AHeight); }
  // New size, keeping the pixels that still fit; new pixels are zero.
  void Resize(int AWidth, int AHeight);

  // Row y of the pixels in the header's format; rows are top-down.
  void* Scanline(int Row);
  // Row y of the alpha bytes, or nullptr when the format has no alpha.
  std::uint8_t* AlphaScanline(int Row);

  // The colour of a pixel (0 outside the image); setting stores the
  // nearest the format can hold and ignores pixels outside.
  TColor Pixels(int X, int Y) const;
  void SetPixels(int X, int Y, TColor Value);

  // Gives a greyscale or RGB image an alpha channel (all opaque, except the
  // pixels of a tRNS colour, which become transparent); greyscale below 8
  // bits widens to 8.  A palette image gets a tRNS table of opaque entries.
  void CreateAlpha();
  // Drops the alpha channel and any tRNS information.
  void RemoveTransparency();
  bool GetTransparent() override { return data_.HasTransparency(); }
  TPNGTransparencyMode TransparencyMode() const;
  // Makes this image a copy of the rectangle (X, Y, Width, Height) of
  // Source, in Source's format and with its alpha.  The rectangle is clipped
  // to Source; one that misses it entirely raises EPNGError.
  void CopyPartOf(TPNGObject* Source, int X, int Y, int Width, int Height);

  // zlib level used by SaveToStream (0..9).
  int CompressionLevel() const { return compressionLevel_; }
  void SetCompressionLevel(int Value) { compressionLevel_ = Value < 0 ? 0 : Value > 9 ? 9 : Value; }

  // One PNG file from the position; the stream is left right after its
  // IEND chunk.  Bad data raises an EPNGError and keeps the image as it was.
  void LoadFromStream(TStream* Stream) override;
  // A PNG file; an empty image raises EPNGError.
  void SaveToStream(TStream* Stream) override;
  // An RT_RCDATA resource of the module; EResNotFound "Resource %s not
  // found" when there is none.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& Name);

  // Draws stretched into Rect, blended with its alpha.
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

protected:
  ~TPNGObject() override;
  void DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) override;
  void Changed(TObject* Sender) override;

private:
  void Blend(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity);
  // The premultiplied 32-bit copy that drawing blends, made when the image
  // changed since the last draw and kept for the next one.
  TBitmap* Layer();
  void CheckRow(int Row) const;

  TPngData data_;
  int compressionLevel_ = 7;
  TBitmap* layer_ = nullptr;
  bool layerStale_ = true;
};

// The class reference to register: PNGGraphicClass() with
// TPicture::RegisterFileFormat("png", "Portable Network Graphics", ...).
inline TGraphicClass PNGGraphicClass() { return GraphicClassOf<TPNGObject>(); }
