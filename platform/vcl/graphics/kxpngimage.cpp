/*
 * Keeps a picture in PNG sample format in data_ and converts it to and from bitmaps, streams and
 * resources. Operations that replace the whole image build a separate TPngData first, move it into
 * data_ when it is complete and then call Changed. Changed marks the drawing copy stale, and Layer
 * rebuilds that copy when Blend next asks for it. Scanline and AlphaScanline set the stale mark
 * when the pointer is fetched, not when it is written through, so a caller must fetch the pointer
 * again after a draw before writing more pixels.
 */
#include "vcl/graphics/kxpngimage.h"

#include <algorithm>
#include <cstring>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Picture.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Resources.h"
#include "winapi/gdi/Gdi.h"

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Scales a colour channel by alpha / 255 for AlphaBlend. The 127 rounds to nearest: 200 at alpha
// 128 gives (25600 + 127) / 255 = 100, and alpha 255 returns the channel unchanged.
std::uint8_t Premultiply(std::uint32_t channel, std::uint32_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
}

// Copies pixel (sx, sy) of `from` to (dx, dy) of `to`, both of one format.
void CopyPixel(const TPngData& from, std::uint32_t sx, std::uint32_t sy, TPngData& to, std::uint32_t dx,
               std::uint32_t dy) {
  const TPngHeader& h = from.Header;
  const bool rgb = h.ColorType == COLOR_RGB || h.ColorType == COLOR_RGBALPHA;
  // The extra and alpha planes are indexed by pixel number, which depends on each image's own
  // width: (2, 3) in a width of 10 is 32, while (0, 1) in a width of 4 is 4.
  const std::size_t fromAt = std::size_t{sy} * h.Width + sx;
  const std::size_t toAt = std::size_t{dy} * to.Header.Width + dx;
  if (rgb) {
    // RGB rows take three bytes per pixel; at 16 bits the rest of each sample sits in Extra with
    // the same spacing.
    std::memcpy(to.Row(dy) + 3 * std::size_t{dx}, from.Row(sy) + 3 * std::size_t{sx}, 3);
    if (h.BitDepth == 16) std::memcpy(&to.Extra[3 * toAt], &from.Extra[3 * fromAt], 3);
  } else if (h.BitDepth == 16) {
    to.Row(dy)[dx] = from.Row(sy)[sx];
    to.Extra[toAt] = from.Extra[fromAt];
  } else {
    // Greyscale and palette samples may be smaller than a byte, so they are moved through the
    // packed accessors rather than by byte address.
    to.SetPackedSample(dx, dy, from.PackedSample(sx, sy));
  }
  if (from.HasAlphaChannel()) {
    to.Alpha[toAt] = from.Alpha[fromAt];
    if (h.BitDepth == 16) to.AlphaExtra[toAt] = from.AlphaExtra[fromAt];
  }
}

// The rectangle of `from` copied into a new image of the same format.
TPngData CopyRect(const TPngData& from, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  // The rectangle must lie inside the source, as no bounds are tested here; CopyPartOf clips
  // before it calls.
  TPngData to;
  to.Palette = from.Palette;
  to.PaletteAlpha = from.PaletteAlpha;
  to.HasTransparentColor = from.HasTransparentColor;
  to.TransparentGray = from.TransparentGray;
  to.TransparentRed = from.TransparentRed;
  to.TransparentGreen = from.TransparentGreen;
  to.TransparentBlue = from.TransparentBlue;
  to.Reset(from.Header.ColorType, from.Header.BitDepth, width, height);
  // Reset is given only the colour type, depth and size, so the interlace method is set
  // afterwards.
  to.Header.InterlaceMethod = from.Header.InterlaceMethod;
  for (std::uint32_t row = 0; row < height; ++row)
    for (std::uint32_t col = 0; col < width; ++col) CopyPixel(from, x + col, y + row, to, col, row);
  return to;
}

}  // namespace

TPNGObject::TPNGObject() { data_.Reset(COLOR_RGB, 8, 0, 0); }

TPNGObject::TPNGObject(std::uint8_t ColorType, std::uint8_t BitDepth, int Width, int Height) {
  // Tested before the casts below, where -1 would turn into a width of 4294967295.
  if (Width < 0 || Height < 0) throw EPNGInvalidSize("The size of a \"Portable Network Graphics\" image cannot be negative.");
  data_.Reset(ColorType, BitDepth, static_cast<std::uint32_t>(Width), static_cast<std::uint32_t>(Height));
  if (ColorType == COLOR_PALETTE) data_.Palette = {{0, 0, 0}, {255, 255, 255}};
  // Opaque is 255 in both alpha planes; for a format without them the ranges are empty and nothing
  // happens.
  std::fill(data_.Alpha.begin(), data_.Alpha.end(), 0xFF);
  std::fill(data_.AlphaExtra.begin(), data_.AlphaExtra.end(), 0xFF);
}

bool TPNGObject::CanLoadFromData(const std::uint8_t* Data, std::size_t Size) {
  // The length is tested first, so a shorter buffer is not read.
  return Size >= sizeof kSignature && std::memcmp(Data, kSignature, sizeof kSignature) == 0;
}

void TPNGObject::Assign(TPersistent* Source) {
  if (!Source) {
    // Starting from a fresh TPngData drops the old palette and transparency too; the compression
    // level is kept.
    data_ = TPngData{};
    data_.Reset(COLOR_RGB, 8, 0, 0);
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TPNGObject::StaticClass())) {
    auto* source = static_cast<TPNGObject*>(Source);
    if (source == this) return;
    data_ = source->data_;
    compressionLevel_ = source->compressionLevel_;
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TPicture::StaticClass())) {
    Assign(static_cast<TPicture*>(Source)->Graphic());
    return;
  }
  if (Source->InheritsFrom(TBitmap::StaticClass())) {
    auto* bitmap = static_cast<TBitmap*>(Source);
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    // The fourth byte of a pixel counts as alpha only if the bitmap is 32-bit and says so;
    // otherwise the image becomes plain RGB.
    const bool alpha = bitmap->PixelFormat() == pf32bit && bitmap->AlphaFormat() != afIgnored;
    TPngData image;
    image.Reset(alpha ? COLOR_RGBALPHA : COLOR_RGB, 8, static_cast<std::uint32_t>(width),
                static_cast<std::uint32_t>(height));
    if (!bitmap->Empty()) {
      // Read the 32-bit DIB rows whatever the bitmap's reported format.
      TBitmap* copy = new TBitmap;
      try {
        copy->Assign(bitmap);
        copy->SetPixelFormat(pf32bit);
        const bool premultiplied = bitmap->AlphaFormat() == afPremultiplied;
        for (int y = 0; y < height; ++y) {
          const auto* src = static_cast<const std::uint8_t*>(copy->ScanLine(y));
          std::uint8_t* dst = image.Row(static_cast<std::uint32_t>(y));
          for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + 4 * x;
            const std::uint8_t a = p[3];
            // Undoes premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199. The limit of 255 catches a channel larger than its alpha, and a zero alpha
            // takes the plain copy, which avoids dividing by zero.
            for (int c = 0; c < 3; ++c)
              dst[3 * x + c] = premultiplied && a ? static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a))
                                                  : p[c];
            if (alpha) image.Alpha[std::size_t(y) * width + x] = a;
          }
        }
      } catch (...) {
        copy->Free();
        throw;
      }
      copy->Free();
    }
    // An image with an alpha channel already states its transparency per pixel, so the key colour
    // is recorded only for RGB.
    if (bitmap->Transparent() && !alpha) {
      const COLORREF key = ColorToRGB(bitmap->TransparentColor() & 0xFFFFFF);
      image.HasTransparentColor = true;
      image.TransparentRed = GetRValue(key);
      image.TransparentGreen = GetGValue(key);
      image.TransparentBlue = GetBValue(key);
    }
    data_ = std::move(image);
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TPNGObject::AssignTo(TPersistent* Dest) {
  if (!Dest || !Dest->InheritsFrom(TBitmap::StaticClass())) {
    TGraphic::AssignTo(Dest);
    return;
  }
  auto* bitmap = static_cast<TBitmap*>(Dest);
  const int width = GetWidth();
  const int height = GetHeight();
  // Read before the loop and used after it to choose the final format, because the loop itself
  // writes four bytes per pixel in either case.
  const bool transparent = data_.HasTransparency();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetAlphaFormat(afIgnored);
  bitmap->SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t color = data_.PixelColor(x, y);
      std::uint8_t* p = row + 4 * x;
      // A colour value has red in its low byte while DIB pixels start with blue, so the order is
      // reversed: 0xFF8000 is stored as 255, 128, 0.
      p[0] = static_cast<std::uint8_t>((color >> 16) & 0xFF);
      p[1] = static_cast<std::uint8_t>((color >> 8) & 0xFF);
      p[2] = static_cast<std::uint8_t>(color & 0xFF);
      p[3] = data_.PixelAlpha(x, y);
    }
  }
  if (transparent) {
    bitmap->SetAlphaFormat(afDefined);
  } else {
    bitmap->SetPixelFormat(pf24bit);
  }
}

void TPNGObject::Resize(int AWidth, int AHeight) {
  if (AWidth < 0 || AHeight < 0) throw EPNGInvalidSize("The size of a \"Portable Network Graphics\" image cannot be negative.");
  // An unchanged size returns without calling Changed, so the drawing copy stays valid.
  if (static_cast<std::uint32_t>(AWidth) == data_.Header.Width && static_cast<std::uint32_t>(AHeight) == data_.Header.Height)
    return;
  TPngData resized;
  resized.Palette = data_.Palette;
  resized.PaletteAlpha = data_.PaletteAlpha;
  resized.HasTransparentColor = data_.HasTransparentColor;
  resized.TransparentGray = data_.TransparentGray;
  resized.TransparentRed = data_.TransparentRed;
  resized.TransparentGreen = data_.TransparentGreen;
  resized.TransparentBlue = data_.TransparentBlue;
  resized.Reset(data_.Header.ColorType, data_.Header.BitDepth, static_cast<std::uint32_t>(AWidth),
                static_cast<std::uint32_t>(AHeight));
  // Only the overlap is copied: going from 100 x 50 to 80 x 70 keeps 80 x 50 pixels.
  const std::uint32_t keepWidth = std::min<std::uint32_t>(AWidth, data_.Header.Width);
  const std::uint32_t keepHeight = std::min<std::uint32_t>(AHeight, data_.Header.Height);
  for (std::uint32_t y = 0; y < keepHeight; ++y)
    for (std::uint32_t x = 0; x < keepWidth; ++x) CopyPixel(data_, x, y, resized, x, y);
  data_ = std::move(resized);
  Changed(this);
}

void TPNGObject::CheckRow(int Row) const {
  if (Row < 0 || static_cast<std::uint32_t>(Row) >= data_.Header.Height)
    throw EPNGError("Scan line index " + std::to_string(Row) + " is outside the \"Portable Network Graphics\" image.");
}

TPNGObject::~TPNGObject() {
  if (layer_) layer_->Free();
}

void TPNGObject::Changed(TObject* Sender) {
  // Marked before the base class passes the change on, so a handler that redraws at once gets the
  // new pixels.
  layerStale_ = true;
  TGraphic::Changed(Sender);
}

void* TPNGObject::Scanline(int Row) {
  layerStale_ = true;
  CheckRow(Row);
  return data_.Row(static_cast<std::uint32_t>(Row));
}

std::uint8_t* TPNGObject::AlphaScanline(int Row) {
  layerStale_ = true;
  CheckRow(Row);
  return data_.AlphaRow(static_cast<std::uint32_t>(Row));
}

TColor TPNGObject::Pixels(int X, int Y) const {
  if (X < 0 || Y < 0 || static_cast<std::uint32_t>(X) >= data_.Header.Width ||
      static_cast<std::uint32_t>(Y) >= data_.Header.Height)
    return 0;
  return static_cast<TColor>(data_.PixelColor(X, Y));
}

// Each call that hits the image runs Changed; for many pixels, writing through Scanline avoids
// that cost.
void TPNGObject::SetPixels(int X, int Y, TColor Value) {
  if (X < 0 || Y < 0 || static_cast<std::uint32_t>(X) >= data_.Header.Width ||
      static_cast<std::uint32_t>(Y) >= data_.Header.Height)
    return;
  data_.SetPixelColor(X, Y, ColorToRGB(Value));
  Changed(this);
}

void TPNGObject::CreateAlpha() {
  const TPngHeader h = data_.Header;
  if (data_.HasAlphaChannel()) return;
  if (h.ColorType == COLOR_PALETTE) {
    if (data_.PaletteAlpha.empty()) {
      // The table gets at least one entry even for an empty palette, because an empty table means
      // no transparency to TransparencyMode.
      data_.PaletteAlpha.assign(std::max<std::size_t>(data_.Palette.size(), 1), 0xFF);
      Changed(this);
    }
    return;
  }
  const bool grey = h.ColorType == COLOR_GRAYSCALE;
  // PNG allows greyscale with alpha only at 8 or 16 bits, so depths of 1, 2 and 4 are raised to 8.
  const std::uint8_t depth = grey && h.BitDepth < 8 ? 8 : h.BitDepth;
  TPngData widened;
  widened.Reset(grey ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA, depth, h.Width, h.Height);
  widened.Header.InterlaceMethod = h.InterlaceMethod;
  for (std::uint32_t y = 0; y < h.Height; ++y)
    for (std::uint32_t x = 0; x < h.Width; ++x) {
      const std::size_t at = std::size_t{y} * h.Width + x;
      if (grey && h.BitDepth < 8) {
        widened.Row(y)[x] = static_cast<std::uint8_t>(data_.PixelColor(x, y) & 0xFF);
      } else if (grey) {
        widened.Row(y)[x] = data_.Row(y)[x];
        if (depth == 16) widened.Extra[at] = data_.Extra[at];
      } else {
        std::memcpy(widened.Row(y) + 3 * std::size_t{x}, data_.Row(y) + 3 * std::size_t{x}, 3);
        if (depth == 16) std::memcpy(&widened.Extra[3 * at], &data_.Extra[3 * at], 3);
      }
      // Read from the old data, where a transparent colour still applies. That colour is not
      // carried into the new image, since the alpha plane now expresses it.
      const std::uint8_t alpha = data_.PixelAlpha(x, y);
      widened.Alpha[at] = alpha;
      // The same byte in both planes maps the ends of the range exactly: 255 becomes 65535 and 0
      // stays 0.
      if (depth == 16) widened.AlphaExtra[at] = alpha;
    }
  data_ = std::move(widened);
  Changed(this);
}

void TPNGObject::RemoveTransparency() {
  const TPngHeader h = data_.Header;
  if (data_.HasAlphaChannel()) {
    TPngData opaque;
    opaque.Reset(h.ColorType == COLOR_RGBALPHA ? COLOR_RGB : COLOR_GRAYSCALE, h.BitDepth, h.Width, h.Height);
    opaque.Header.InterlaceMethod = h.InterlaceMethod;
    // Alpha lives in planes of its own, so the colour planes fit the new type as they are. Pixels
    // that were fully transparent show their stored colour from now on.
    opaque.Pixels = data_.Pixels;
    opaque.Extra = data_.Extra;
    data_ = std::move(opaque);
  } else {
    data_.PaletteAlpha.clear();
    data_.HasTransparentColor = false;
  }
  Changed(this);
}

// An alpha channel reports ptmPartial without a look at its values. A palette table is inspected:
// entries 0 and 255 alone give ptmBit, while a single 128 gives ptmPartial.
TPNGTransparencyMode TPNGObject::TransparencyMode() const {
  if (data_.HasAlphaChannel()) return ptmPartial;
  if (data_.Header.ColorType == COLOR_PALETTE && !data_.PaletteAlpha.empty()) {
    const bool partial = std::any_of(data_.PaletteAlpha.begin(), data_.PaletteAlpha.end(),
                                     [](std::uint8_t a) { return a != 0 && a != 255; });
    return partial ? ptmPartial : ptmBit;
  }
  return data_.HasTransparentColor ? ptmBit : ptmNone;
}

void TPNGObject::CopyPartOf(TPNGObject* Source, int X, int Y, int Width, int Height) {
  if (!Source) throw EPNGError("CopyPartOf needs a source image.");
  // Clipping keeps the edges in place: X = -10 with Width = 30 gives left 0 and right 20, so 20
  // columns are copied.
  const long left = std::max(X, 0), top = std::max(Y, 0);
  const long right = std::min<long>(long{X} + Width, Source->GetWidth());
  const long bottom = std::min<long>(long{Y} + Height, Source->GetHeight());
  if (Width <= 0 || Height <= 0 || right <= left || bottom <= top)
    throw EPNGError("CopyPartOf: the rectangle (" + std::to_string(X) + ", " + std::to_string(Y) + ", " +
                    std::to_string(Width) + " x " + std::to_string(Height) + ") lies outside the source image.");
  TPngData part = CopyRect(Source->data_, static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(top),
                           static_cast<std::uint32_t>(right - left), static_cast<std::uint32_t>(bottom - top));
  // The part is finished before data_ is replaced, so Source may be this same image.
  data_ = std::move(part);
  Changed(this);
}

void TPNGObject::LoadFromStream(TStream* Stream) {
  const std::vector<std::uint8_t> file = ReadPngFile([Stream](std::uint8_t* buffer, std::size_t count) {
    const std::int64_t got = Stream->Read(buffer, static_cast<std::int64_t>(count));
    // Zero and negative results both become 0; a negative count cast to size_t would look like a
    // huge read.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  });
  TPngData image = DecodePng(file.data(), file.size());
  data_ = std::move(image);
  Changed(this);
}

void TPNGObject::SaveToStream(TStream* Stream) {
  // The file is built in memory first, so a failure while encoding writes nothing to the stream.
  const std::vector<std::uint8_t> file = EncodePng(data_, compressionLevel_);
  Stream->WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

void TPNGObject::LoadFromResourceName(HINSTANCE Instance, const std::string& Name) {
  HRSRC resource = FindResource(Instance, Name.c_str(), RT_RCDATA);
  if (!resource) throw EResNotFound("Resource " + Name + " not found");
  HGLOBAL loaded = LoadResource(Instance, resource);
  const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
  const std::size_t size = SizeofResource(Instance, resource);
  if (!bytes) throw EResNotFound("Resource " + Name + " not found");
  TPngData image = DecodePng(bytes, size);
  // DecodePng reads straight from the locked resource, so the release has to come after it.
  FreeResource(loaded);
  data_ = std::move(image);
  Changed(this);
}

TBitmap* TPNGObject::Layer() {
  const int width = GetWidth();
  const int height = GetHeight();
  if (layer_ && !layerStale_) return layer_;
  if (!layer_) {
    TBitmap* made = new TBitmap;
    try {
      made->SetPixelFormat(pf32bit);
    } catch (...) {
      made->Free();
      throw;
    }
    // Stored only once the pixel format is set, so a failure above leaves layer_ null and the next
    // call starts afresh.
    layer_ = made;
  }
  layer_->SetSize(width, height);
  const bool transparent = data_.HasTransparency();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(layer_->ScanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t color = data_.PixelColor(x, y);
      // With alpha 255 Premultiply returns the colours unchanged, so the same loop serves opaque
      // images.
      const std::uint32_t alpha = transparent ? data_.PixelAlpha(x, y) : 255;
      std::uint8_t* p = row + 4 * x;
      p[0] = Premultiply((color >> 16) & 0xFF, alpha);
      p[1] = Premultiply((color >> 8) & 0xFF, alpha);
      p[2] = Premultiply(color & 0xFF, alpha);
      p[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  // Cleared only after the last row; an exception on the way leaves the copy stale and it is built
  // again.
  layerStale_ = false;
  return layer_;
}

void TPNGObject::Blend(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) {
  const int width = GetWidth();
  const int height = GetHeight();
  // An empty image leaves before a layer or any device context is requested.
  if (width == 0 || height == 0) return;
  const bool transparent = data_.HasTransparency();
  HDC source = Layer()->Canvas()->Handle();
  HDC target = ACanvas->Handle();
  const int destWidth = Rect.right - Rect.left;
  const int destHeight = Rect.bottom - Rect.top;
  // The plain copy is right only if neither the image nor Opacity lets the background through.
  if (!transparent && Opacity == 255) {
    StretchBlt(target, Rect.left, Rect.top, destWidth, destHeight, source, 0, 0, width, height, SRCCOPY);
  } else {
    // AC_SRC_ALPHA expects premultiplied colours, which Layer supplies. Opacity multiplies the
    // pixel's own alpha: 128 with an Opacity of 128 covers about a quarter of the background.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, Opacity, AC_SRC_ALPHA};
    AlphaBlend(target, Rect.left, Rect.top, destWidth, destHeight, source, 0, 0, width, height, blend);
  }
}

void TPNGObject::Draw(TCanvas* ACanvas, const RECT& Rect) { Blend(ACanvas, Rect, 255); }

void TPNGObject::DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) {
  Blend(ACanvas, Rect, Opacity);
}
