// TJPEGImage: a JPEG picture as a graphic of the framework.
//
// The image keeps the compressed file it was loaded from and a decoded
// bitmap for drawing.  Saving writes the file unchanged unless the picture
// was replaced (Assign) or CompressionQuality, Grayscale or
// ProgressiveEncoding changed since, in which case the bitmap is
// compressed again with those settings.
//
// The class is not a registered picture format by itself; the library
// registers it for "jpeg" and "jpg" with JPEGGraphicClass().
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/graphics/Graphic.h"
#include "vcl/graphics/JpegCodec.h"

class TBitmap;

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };

class TJPEGImage : public TGraphic {
  KX_GRAPHIC(TJPEGImage, TGraphic)
public:
  TJPEGImage();

  // True for data that starts with a JPEG start-of-image marker.
  static bool CanLoadFromData(const std::uint8_t* Data, std::size_t Size);

  // From a TJPEGImage (a copy), a TBitmap (compressed when saved), a
  // TPicture (its graphic) or nil (empty).
  void Assign(TPersistent* Source) override;
  // To a TBitmap: the decoded pixels, pf24bit.
  void AssignTo(TPersistent* Dest) override;

  bool GetEmpty() override;
  int GetWidth() override;
  int GetHeight() override;
  // A JPEG image cannot be resized: EInvalidGraphicOperation.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;

  // 1..100; used when the picture is compressed.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int Value);
  // Decode (and compress) in shades of grey.
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool Value);
  bool ProgressiveEncoding() const { return progressive_; }
  void SetProgressiveEncoding(bool Value);
  // Decoding at 1/1, 1/2, 1/4 or 1/8 of the size.
  TJPEGScale Scale() const { return scale_; }
  void SetScale(TJPEGScale Value);
  // jpBestSpeed decodes with the fast integer transform.
  TJPEGPerformance Performance() const { return performance_; }
  void SetPerformance(TJPEGPerformance Value);

  // Compresses the picture now with the current settings.
  void Compress();
  // Decodes the picture now (drawing does it when needed).
  void DIBNeeded();

  // The rest of the stream is the file; bad data raises EJPEG and keeps
  // the image as it was.
  void LoadFromStream(TStream* Stream) override;
  // An empty image raises EJPEG.
  void SaveToStream(TStream* Stream) override;

protected:
  ~TJPEGImage() override;
  void Draw(TCanvas* ACanvas, const RECT& Rect) override;

private:
  int ScaleDenominator() const;
  void Decode();
  void SettingsChanged();

  std::vector<std::uint8_t> data_;
  TJpegPixels pixels_;
  bool decoded_ = false;
  bool recompress_ = false;
  int quality_ = 90;
  bool grayscale_ = false;
  bool progressive_ = false;
  TJPEGScale scale_ = jsFullSize;
  TJPEGPerformance performance_ = jpBestQuality;
  TBitmap* bitmap_ = nullptr;
};

inline TGraphicClass JPEGGraphicClass() { return GraphicClassOf<TJPEGImage>(); }
