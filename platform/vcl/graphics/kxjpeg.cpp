/*
 * Holds a JPEG picture in two forms, the compressed bytes in data_ and the decoded pixels in
 * pixels_, and converts between them on demand. Decode fills pixels_ from data_ and sets decoded_
 * so that the work is not repeated; Compress goes the other way. While recompress_ is set the
 * pixels are the newer form, so SaveToStream encodes them before it writes, and a new scale or
 * speed no longer discards them. Drawing and AssignTo hand the pixels over through FillBitmap.
 */
#include "vcl/graphics/kxjpeg.h"

#include <algorithm>
#include <cstring>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Picture.h"
#include "vcl/rtl/Streams.h"

namespace {

// The file size accepted by LoadFromStream: far above any picture that
// fits kMaxJpegPixels.
constexpr std::int64_t kMaxJpegFile = std::int64_t{1} << 30;

void FillBitmap(TBitmap* bitmap, const TJpegPixels& pixels) {
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(pixels.Width, pixels.Height);
  for (int y = 0; y < pixels.Height; ++y)
    std::memcpy(bitmap->ScanLine(y), &pixels.Pixels[std::size_t(y) * pixels.Width], std::size_t(pixels.Width) * 4);
  // Comes last because the row copy above needs four bytes per pixel; a width of 100 copies 400
  // bytes per row.
  bitmap->SetPixelFormat(pf24bit);
}

}  // namespace

TJPEGImage::TJPEGImage() = default;

// The bitmap is made by the first Draw and owned here, so it is still null if nothing was drawn.
TJPEGImage::~TJPEGImage() {
  if (bitmap_) bitmap_->Free();
}

bool TJPEGImage::CanLoadFromData(const std::uint8_t* Data, std::size_t Size) {
  return Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF;
}

// Relies on the order of TJPEGScale: jsQuarter has the value 2, and 1 << 2 gives 4.
int TJPEGImage::ScaleDenominator() const { return 1 << static_cast<int>(scale_); }

// If DecodeJpeg throws, decoded_ stays false and the next call tries again.
void TJPEGImage::Decode() {
  if (decoded_ || data_.empty()) return;
  pixels_ = DecodeJpeg(data_.data(), data_.size(), ScaleDenominator(), grayscale_, performance_ == jpBestSpeed);
  decoded_ = true;
}

void TJPEGImage::DIBNeeded() { Decode(); }

// Both forms must be missing: a file not yet decoded has no pixels, and an assigned bitmap has no
// file.
bool TJPEGImage::GetEmpty() { return data_.empty() && pixels_.Pixels.empty(); }

int TJPEGImage::GetWidth() {
  Decode();
  return pixels_.Width;
}

int TJPEGImage::GetHeight() {
  Decode();
  return pixels_.Height;
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

void TJPEGImage::SettingsChanged() {
  if (!GetEmpty()) {
    // Encoding works from pixels_, so they must exist before recompress_ declares them the newer
    // form.
    Decode();
    recompress_ = true;
  }
  Changed(this);
}

void TJPEGImage::SetCompressionQuality(int Value) {
  // Clamped before the comparison, so 150 on an image already at 100 changes nothing.
  Value = std::clamp(Value, 1, 100);
  if (Value == quality_) return;
  quality_ = Value;
  SettingsChanged();
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (Value == grayscale_) return;
  // The decoded picture follows the new setting.
  if (!GetEmpty()) {
    Decode();
    if (Value) {
      for (std::uint32_t& p : pixels_.Pixels) {
        const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (76245 + 500) /
        // 1000 = 76.
        const std::uint32_t y = (r * 299 + g * 587 + b * 114 + 500) / 1000;
        p = 0xFF000000u | (y << 16) | (y << 8) | y;
      }
    } else if (!data_.empty() && !recompress_) {
      decoded_ = false;
      // Set before Decode, which passes grayscale_ to the codec.
      grayscale_ = Value;
      Decode();
    }
  }
  grayscale_ = Value;
  SettingsChanged();
}

void TJPEGImage::SetProgressiveEncoding(bool Value) {
  if (Value == progressive_) return;
  progressive_ = Value;
  SettingsChanged();
}

void TJPEGImage::SetScale(TJPEGScale Value) {
  if (Value == scale_) return;
  scale_ = Value;
  // Only a stored file can be decoded at another scale.
  if (!data_.empty() && !recompress_) decoded_ = false;
  Changed(this);
}

// Speed matters to decoding only, so recompress_ is left alone and saving still writes the same
// bytes.
void TJPEGImage::SetPerformance(TJPEGPerformance Value) {
  if (Value == performance_) return;
  performance_ = Value;
  if (!data_.empty() && !recompress_) decoded_ = false;
  Changed(this);
}

void TJPEGImage::Compress() {
  if (GetEmpty()) return;
  Decode();
  data_ = EncodeJpeg(pixels_, quality_, grayscale_, progressive_);
  recompress_ = false;
}

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    data_.clear();
    pixels_ = TJpegPixels{};
    decoded_ = recompress_ = false;
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TJPEGImage::StaticClass())) {
    auto* source = static_cast<TJPEGImage*>(Source);
    if (source == this) return;
    // Both forms and their flags travel together, since the flags say which form is current.
    data_ = source->data_;
    pixels_ = source->pixels_;
    decoded_ = source->decoded_;
    recompress_ = source->recompress_;
    quality_ = source->quality_;
    grayscale_ = source->grayscale_;
    progressive_ = source->progressive_;
    scale_ = source->scale_;
    performance_ = source->performance_;
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TPicture::StaticClass())) {
    Assign(static_cast<TPicture*>(Source)->Graphic());
    return;
  }
  if (Source->InheritsFrom(TBitmap::StaticClass())) {
    auto* bitmap = static_cast<TBitmap*>(Source);
    TJpegPixels pixels;
    pixels.Width = bitmap->Width();
    pixels.Height = bitmap->Height();
    if (!bitmap->Empty()) {
      // The conversion works on a temporary copy, so the caller's bitmap keeps its own pixel
      // format.
      TBitmap* copy = new TBitmap;
      try {
        copy->Assign(bitmap);
        copy->SetPixelFormat(pf32bit);
        pixels.Pixels.resize(std::size_t(pixels.Width) * pixels.Height);
        for (int y = 0; y < pixels.Height; ++y)
          std::memcpy(&pixels.Pixels[std::size_t(y) * pixels.Width], copy->ScanLine(y), std::size_t(pixels.Width) * 4);
      } catch (...) {
        copy->Free();
        throw;
      }
      copy->Free();
    }
    // Nothing in this image changes until the rows are copied. With data_ empty and decoded_ true,
    // Decode does nothing and pixels_ is the only form.
    data_.clear();
    pixels_ = std::move(pixels);
    decoded_ = true;
    recompress_ = !pixels_.Pixels.empty();
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (!Dest || !Dest->InheritsFrom(TBitmap::StaticClass())) {
    TGraphic::AssignTo(Dest);
    return;
  }
  Decode();
  FillBitmap(static_cast<TBitmap*>(Dest), pixels_);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  const std::int64_t remaining = Stream->Size() - Stream->Position();
  if (remaining <= 0) throw EJPEG("JPEG image is not valid: the stream holds no data");
  if (remaining > kMaxJpegFile) throw EJPEG("JPEG image is not valid: the file is too large");
  std::vector<std::uint8_t> data(static_cast<std::size_t>(remaining));
  Stream->ReadBuffer(data.data(), remaining);
  // Decoding now reports bad data at once and keeps this image unchanged.
  TJpegPixels pixels =
      DecodeJpeg(data.data(), data.size(), ScaleDenominator(), grayscale_, performance_ == jpBestSpeed);
  data_ = std::move(data);
  pixels_ = std::move(pixels);
  decoded_ = true;
  recompress_ = false;
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (GetEmpty()) throw EJPEG("An empty JPEG image cannot be saved");
  if (recompress_ || data_.empty()) Compress();
  Stream->WriteBuffer(data_.data(), static_cast<std::int64_t>(data_.size()));
}

void TJPEGImage::Draw(TCanvas* ACanvas, const RECT& Rect) {
  if (GetEmpty()) return;
  Decode();
  if (!bitmap_) bitmap_ = new TBitmap;
  // Filled again on each draw, so the bitmap needs no flag to tell whether it is current.
  FillBitmap(bitmap_, pixels_);
  ACanvas->StretchDraw(Rect, bitmap_);
}
