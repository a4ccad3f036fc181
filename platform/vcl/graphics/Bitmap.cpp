/*
 * Holds an image as a bottom-up 32-bit DIB section whatever its pixel format says, and loads,
 * saves, resizes and draws it. The format matters for the palette, for the layout ScanLine hands
 * out and for the depth of a saved file. Two other stores can stand beside the DIB: dormant_
 * replaces it while the bitmap is dormant, and rows24_ is an editable 24-bit copy that FlushRows24
 * writes back before the pixels are used. The canvas keeps the DIB selected in a memory DC, so
 * FreeContext must run before the DIB is deleted or given away.
 */
#include "vcl/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "vcl/graphics/BmpCodec.h"
#include "vcl/graphics/Picture.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Resources.h"
#include "winapi/base/WinError.h"
#include "winapi/gdi/Gdi.h"

// The canvas of a bitmap: a memory DC with the bitmap selected, kept until
// the bitmap's pixels are replaced or the bitmap goes.
class TBitmapCanvas : public TCanvas {
  KX_CLASS(TBitmapCanvas, TCanvas)
public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : bitmap_(Bitmap) {}

  // Puts the DC's first bitmap back before deleting the DC, because GDI does not delete a bitmap
  // that is still selected. The canvas object itself survives, and CreateHandle can make a new DC
  // for it. A second call does nothing.
  void FreeContext() {
    if (!dc_) return;
    SetHandle(nullptr);
    if (oldBitmap_) SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
    dc_ = nullptr;
    oldBitmap_ = nullptr;
  }

protected:
  ~TBitmapCanvas() override { FreeContext(); }

  void CreateHandle() override {
    // This must come before the DC is made: waking a dormant bitmap goes through ReplacePixels,
    // which calls FreeContext and would delete a DC already stored in dc_.
    bitmap_->EnsureDib();
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) throw EOutOfResources("Out of system resources");
    // A bitmap of zero size has no DIB; the DC then keeps the bitmap it was created with, and
    // oldBitmap_ stays null.
    if (bitmap_->dib_) oldBitmap_ = SelectObject(dc_, bitmap_->dib_);
    SetHandle(dc_);
  }

  // Edits made through 24-bit scan lines must be in the DIB before the canvas reads or draws over
  // it.
  void BeforeUse() override { bitmap_->FlushRows24(); }

  void Changed() override {
    TCanvas::Changed();
    bitmap_->Changed(bitmap_);
  }

private:
  // Not owned; the bitmap owns this canvas and frees it in its destructor.
  TBitmap* bitmap_;
  HDC dc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

namespace {

// Room for headers and palette on top of the pixel bytes, used for the size limit in
// LoadFromStream.
constexpr std::size_t kStreamSlack = 1 << 20;

// DIB pixels (B, G, R, A bytes) and TColor (red in the low byte) swap the
// red and blue bytes.
TColor DibToColor(std::uint32_t p) {
  // The alpha byte is dropped. For example, the pixel 0x00FF8000 (red FF, green 80, blue 00)
  // becomes the colour 0x000080FF.
  return static_cast<TColor>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

// The alpha byte of the result is 0; a caller that wants an opaque pixel must add 0xFF000000.
std::uint32_t ColorToDib(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

int BitsOf(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    // Both formats take 16 bits in a file; the Rgb565 flag of the image tells them apart.
    case pf15bit: case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
  }
}

bool Indexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

TPixelFormat FormatOf(const TBmpImage& image) {
  switch (image.BitsPerPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return image.Rgb565 ? pf16bit : pf15bit;
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

// Rows are padded to a multiple of four bytes. A width of 5 needs 120 bits: (120 + 31) / 32 = 4
// whole words, so 16 bytes, of which 15 hold pixels.
int Stride24(int width) { return ((width * 24 + 31) / 32) * 4; }

// A bitmap the system could not make: EOutOfMemory when its pixels could
// not be had, else the framework's EOutOfResources.
[[noreturn]] void BitmapCreationError() {
  if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) OutOfMemoryError();
  throw EOutOfResources("Out of system resources");
}

HBITMAP CreateDib(int width, int height, std::uint8_t** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biBitCount = 32;
  void* memory = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
  if (!dib || !memory) BitmapCreationError();
  *bits = static_cast<std::uint8_t*>(memory);
  return dib;
}

// A bitmap resource is a DIB without the file header; give it one.
std::vector<std::uint8_t> WithFileHeader(const std::uint8_t* data, std::size_t size) {
  // Data that already begins with a file header is passed on unchanged.
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return {data, data + size};
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    // Reads little-endian, and gives 0 for a field beyond the end, so short data never causes a
    // read outside the buffer.
    return at + 4 <= size ? data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::uint32_t{data[at + 3]} << 24)
                          : 0;
  };
  auto u16 = [&](std::size_t at) -> std::uint32_t { return at + 2 <= size ? data[at] | (data[at + 1] << 8) : 0; };
  const std::uint32_t headerSize = u32(0);
  std::uint32_t tableBytes = 0;
  if (headerSize == 12) {
    const std::uint32_t bpp = u16(10);
    // The 12-byte header is followed by three-byte palette entries, always a full table: 3 << 8 =
    // 768 bytes at 8 bits per pixel.
    tableBytes = bpp <= 8 ? 3u << bpp : 0;
  } else if (headerSize >= 40) {
    const std::uint32_t bpp = u16(14);
    const std::uint32_t used = u32(32);
    // Entries take four bytes here. A used count of 0, or one too large for the depth, means a
    // full table: 4 bits per pixel with a count of 0 gives 4 * 16 = 64 bytes, so the pixels start
    // at 14 + 40 + 64 = 118.
    if (bpp <= 8) tableBytes = 4 * (used && used <= (1u << bpp) ? used : (1u << bpp));
    // With compression 3 (bit fields), a 40-byte header is followed by three four-byte colour
    // masks; longer headers hold the masks inside themselves.
    if (u32(16) == 3 && headerSize == 40) tableBytes += 12;
  }
  std::vector<std::uint8_t> file(14, 0);
  const std::uint32_t total = static_cast<std::uint32_t>(14 + size);
  const std::uint32_t bitsAt = 14 + headerSize + tableBytes;
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = (total >> (8 * i)) & 0xFF;
    file[10 + i] = (bitsAt >> (8 * i)) & 0xFF;
  }
  file.insert(file.end(), data, data + size);
  return file;
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The DC goes first, so that the DIB is no longer selected when it is deleted.
  if (canvas_) {
    canvas_->FreeContext();
    canvas_->Free();
  }
  if (dib_) DeleteObject(dib_);
}

bool TBitmap::CanLoadFromData(const std::uint8_t* Data, std::size_t Size) {
  return Size >= 2 && Data[0] == 'B' && Data[1] == 'M';
}

TCanvas* TBitmap::Canvas() {
  // Made on first use and kept for the bitmap's life. Replacing the pixels drops only its DC, so
  // the canvas object and its brush remain. The caller must not free it.
  if (!canvas_) canvas_ = new TBitmapCanvas(this);
  return canvas_;
}

void TBitmap::FreeContext() {
  if (canvas_) canvas_->FreeContext();
}

// Row counts from the top while the DIB stores the bottom row first. With width 4 and height 3,
// row 0 lies at byte (3 - 1 - 0) * 4 * 4 = 32. There is no check here: bits_ must be set and Row
// in range.
std::uint32_t* TBitmap::DibRow(int Row) {
  return reinterpret_cast<std::uint32_t*>(bits_ + std::size_t(height_ - 1 - Row) * std::size_t(width_) * 4);
}

void TBitmap::EnsureDib() {
  if (isDormant_) {
    isDormant_ = false;
    // The pixels are moved to a local first, because ReplacePixels clears dormant_ before it
    // copies from its argument.
    std::vector<std::uint32_t> pixels = std::move(dormant_);
    dormant_.clear();
    ReplacePixels(width_, height_, pixels);
    return;
  }
  if (!dib_ && width_ > 0 && height_ > 0) ReplacePixels(width_, height_, {});
}

// Returns a copy with the top row first, including pending scan-line edits. A dormant bitmap is
// copied without being woken, and an empty one gives an empty vector.
std::vector<std::uint32_t> TBitmap::TopDownPixels() {
  FlushRows24();
  if (isDormant_) return dormant_;
  std::vector<std::uint32_t> pixels;
  if (!dib_) return pixels;
  pixels.resize(std::size_t(width_) * height_);
  for (int y = 0; y < height_; ++y) std::memcpy(&pixels[std::size_t(y) * width_], DibRow(y), std::size_t(width_) * 4);
  return pixels;
}

void TBitmap::ReplacePixels(int AWidth, int AHeight, const std::vector<std::uint32_t>& TopDown) {
  HBITMAP dib = nullptr;
  std::uint8_t* bits = nullptr;
  // The new DIB is made before the old one is touched, so a failure to create it throws with the
  // bitmap unchanged.
  if (AWidth > 0 && AHeight > 0) dib = CreateDib(AWidth, AHeight, &bits);
  FreeContext();
  if (dib_) DeleteObject(dib_);
  dib_ = dib;
  bits_ = bits;
  width_ = AWidth;
  height_ = AHeight;
  isDormant_ = false;
  dormant_.clear();
  // Pending scan-line edits are discarded here; a caller that needs them must flush first. Callers
  // also set the pixel format and call Changed themselves.
  rows24Active_ = false;
  if (!dib_) return;
  if (TopDown.size() == std::size_t(AWidth) * AHeight) {
    for (int y = 0; y < height_; ++y)
      std::memcpy(DibRow(y), &TopDown[std::size_t(y) * width_], std::size_t(width_) * 4);
  } else {
    // A vector of any other size, usually an empty one, means no pixels were given: the image
    // becomes opaque white.
    std::memset(bits_, 0xFF, std::size_t(width_) * height_ * 4);
  }
}

void TBitmap::FlushRows24() {
  if (!rows24Active_) return;
  // From here on, writes through row pointers handed out earlier no longer reach the DIB. Call
  // ScanLine again for further edits.
  rows24Active_ = false;
  if (!bits_) return;
  const int stride = Stride24(width_);
  for (int y = 0; y < height_; ++y) {
    // Both stores are bottom-up, but with different row lengths, so each row is addressed by its
    // own rule. The alpha byte in the DIB is kept, as the 24-bit copy has none.
    const std::uint8_t* src = rows24_.data() + std::size_t(height_ - 1 - y) * stride;
    std::uint32_t* dst = DibRow(y);
    for (int x = 0; x < width_; ++x)
      dst[x] = (dst[x] & 0xFF000000u) | src[3 * x] | (src[3 * x + 1] << 8) | (src[3 * x + 2] << 16);
  }
}

void* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= height_ || width_ <= 0)
    throw EInvalidGraphicOperation("Scan line index out of range");
  EnsureDib();
  // Every format except pf24bit gets a pointer straight into the DIB, with four bytes per pixel
  // even for the indexed and 16-bit formats.
  if (pixelFormat_ != pf24bit) return DibRow(Row);
  const int stride = Stride24(width_);
  // The copy is filled only when none is active, so rows fetched one after another share one
  // buffer and earlier edits are not overwritten.
  if (!rows24Active_) {
    rows24_.assign(std::size_t(stride) * height_, 0);
    for (int y = 0; y < height_; ++y) {
      const std::uint32_t* src = DibRow(y);
      std::uint8_t* dst = rows24_.data() + std::size_t(height_ - 1 - y) * stride;
      for (int x = 0; x < width_; ++x) {
        dst[3 * x] = src[x] & 0xFF;
        dst[3 * x + 1] = (src[x] >> 8) & 0xFF;
        dst[3 * x + 2] = (src[x] >> 16) & 0xFF;
      }
    }
    rows24Active_ = true;
  }
  return rows24_.data() + std::size_t(height_ - 1 - Row) * stride;
}

// The distance in bytes between neighbouring rows. Rows are stored bottom-up, so the pointer for
// Row + 1 lies this far below the one for Row.
int TBitmap::ScanLineStride() const { return pixelFormat_ == pf24bit ? Stride24(width_) : width_ * 4; }

HBITMAP TBitmap::GetHandle() {
  FlushRows24();
  EnsureDib();
  return dib_;
}

void TBitmap::SetHandle(HBITMAP Value) {
  // Setting the handle the bitmap already holds must stop here, or the code below would delete the
  // DIB it is about to adopt.
  if (Value && Value == dib_) return;
  if (!Value) {
    ReplacePixels(0, 0, {});
    Changed(this);
    return;
  }
  DIBSECTION section{};
  BITMAP bm{};
  const int got = GetObject(Value, sizeof section, &section);
  // Only this layout can be adopted, because DibRow assumes bottom-up rows of four-byte pixels.
  // GetObject fills a whole DIBSECTION only for DIB sections.
  if (got == sizeof section && section.dsBm.bmBits && section.dsBmih.biHeight > 0 &&
      section.dsBm.bmBitsPixel == 32) {
    // A bottom-up 32-bit DIB section: adopt it as it is.
    FreeContext();
    if (dib_) DeleteObject(dib_);
    dib_ = Value;
    bits_ = static_cast<std::uint8_t*>(section.dsBm.bmBits);
    width_ = section.dsBm.bmWidth;
    height_ = section.dsBm.bmHeight;
    isDormant_ = false;
    rows24Active_ = false;
    pixelFormat_ = pf32bit;
    Changed(this);
    return;
  }
  if (GetObject(Value, sizeof bm, &bm) != sizeof bm) throw EInvalidGraphic("Invalid bitmap handle");
  // Any other bitmap: copy its pixels, then it is ours to delete.
  std::vector<std::uint32_t> pixels(std::size_t(bm.bmWidth) * bm.bmHeight);
  BITMAPINFO info{};
  info.bmiHeader.biWidth = bm.bmWidth;
  // A negative height asks for the top row first, the order ReplacePixels expects.
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, Value, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(Value);
  ReplacePixels(bm.bmWidth, bm.bmHeight, pixels);
  pixelFormat_ = pfDevice;
  Changed(this);
}

// The caller becomes the owner of the handle and must delete it. The DC is freed so that the
// handle is not left selected, and the bitmap is then empty; Changed is not called.
HBITMAP TBitmap::ReleaseHandle() {
  FlushRows24();
  EnsureDib();
  FreeContext();
  HBITMAP handle = dib_;
  dib_ = nullptr;
  bits_ = nullptr;
  width_ = height_ = 0;
  return handle;
}

// The new pixels are made in the fill colour in one pass; the kept part of
// each row then comes straight from the old DIB, with no copies between.
void TBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == width_ && AHeight == height_) return;
  // Brings scan-line edits into the DIB, so that the kept rows include them.
  FlushRows24();
  std::uint32_t fill = 0xFFFFFFFFu;
  // New area takes the brush colour only if a canvas exists and its brush is solid; otherwise it
  // is opaque white.
  if (canvas_ && canvas_->Brush()->Style() == bsSolid)
    fill = 0xFF000000u | ColorToDib(ColorToRGB(canvas_->Brush()->Color()));
  HBITMAP dib = nullptr;
  std::uint8_t* bits = nullptr;
  if (AWidth > 0 && AHeight > 0) {
    void* memory = nullptr;
    dib = CreateFilledDIBSection(AWidth, AHeight, fill, &memory);
    if (!dib || !memory) BitmapCreationError();
    bits = static_cast<std::uint8_t*>(memory);
  }
  // The old pixels are taken only after the new DIB exists, so a failed creation leaves a dormant
  // bitmap's pixels in place.
  const bool fromDormant = isDormant_;
  const std::vector<std::uint32_t> dormant = std::move(dormant_);
  const int oldWidth = width_, oldHeight = height_;
  const bool hadPixels = fromDormant ? !dormant.empty() : dib_ != nullptr;
  // Going from 10 x 4 to 6 x 8 keeps 6 pixels of each of the 4 old rows; rows 4 to 7 stay in the
  // fill colour.
  const int keepWidth = hadPixels ? std::min(AWidth, oldWidth) : 0;
  const int keepHeight = hadPixels ? std::min(AHeight, oldHeight) : 0;
  for (int y = 0; y < keepHeight; ++y) {
    // The address is worked out by hand, since DibRow still describes the old DIB until the
    // members are replaced below.
    auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(AHeight - 1 - y) * std::size_t(AWidth) * 4);
    const std::uint32_t* old = fromDormant ? &dormant[std::size_t(y) * oldWidth] : DibRow(y);
    std::memcpy(row, old, std::size_t(keepWidth) * 4);
  }
  FreeContext();
  if (dib_) DeleteObject(dib_);
  dib_ = dib;
  bits_ = bits;
  width_ = AWidth;
  height_ = AHeight;
  isDormant_ = false;
  dormant_.clear();
  rows24Active_ = false;
  Changed(this);
}

void TBitmap::QuantizeToPalette() {
  const int bpp = BitsOf(pixelFormat_);
  std::vector<std::uint32_t> pixels = TopDownPixels();
  // An existing palette is kept if it fits the depth, at most 16 entries for 4 bits; otherwise one
  // is derived from the pixels. An empty bitmap gets a palette too.
  if (palette_.empty() || palette_.size() > (std::size_t{1} << bpp)) palette_ = DefaultBmpPalette(bpp, pixels);
  if (pixels.empty()) return;
  // The codec maps each pixel to its nearest entry; reading back gives the
  // pixels exactly as a save will store them.
  TBmpImage image{width_, height_, bpp, false, palette_, std::move(pixels)};
  const std::vector<std::uint8_t> file = EncodeBmp(image);
  const TBmpImage back = DecodeBmp(file.data(), file.size());
  ReplacePixels(width_, height_, back.Pixels);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == pixelFormat_) return;
  FlushRows24();
  // Set before QuantizeToPalette, which reads the depth from it. Colours lost to a palette do not
  // return on a later change to pf24bit, as the other formats leave the pixels alone.
  pixelFormat_ = Value;
  if (Indexed(Value))
    QuantizeToPalette();
  else
    palette_.clear();
  Changed(this);
}

void TBitmap::SetAlphaFormat(TAlphaFormat Value) {
  if (Value == alphaFormat_) return;
  alphaFormat_ = Value;
  Changed(this);
}

TColor TBitmap::TransparentColor() {
  if (transparentColor_ != clDefault) return transparentColor_;
  if (GetEmpty()) return clDefault;
  FlushRows24();
  // While the colour is clDefault it follows the bottom-left pixel, read from the dormant store if
  // there is one, so that asking does not wake the bitmap.
  const std::uint32_t bottomLeft = isDormant_ ? dormant_[std::size_t(height_ - 1) * width_] : (EnsureDib(), DibRow(height_ - 1)[0]);
  return DibToColor(bottomLeft) | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == transparentColor_) return;
  transparentColor_ = Value;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == TransparentMode()) return;
  // Leaving automatic mode fixes the colour that the bottom-left pixel has now; later drawing no
  // longer changes it.
  SetTransparentColor(Value == tmAuto ? clDefault : TransparentColor());
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    ReplacePixels(0, 0, {});
    palette_.clear();
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TBitmap::StaticClass())) {
    TBitmap* source = static_cast<TBitmap*>(Source);
    if (source == this) return;
    // A full copy, including the source's pending scan-line edits; the two bitmaps share no pixels
    // afterwards.
    const std::vector<std::uint32_t> pixels = source->TopDownPixels();
    ReplacePixels(source->width_, source->height_, pixels);
    pixelFormat_ = source->pixelFormat_;
    alphaFormat_ = source->alphaFormat_;
    handleType_ = source->handleType_;
    rgb565_ = source->rgb565_;
    palette_ = source->palette_;
    transparentColor_ = source->transparentColor_;
    TGraphic::SetTransparent(source->Transparent());
    Changed(this);
    return;
  }
  if (Source->InheritsFrom(TPicture::StaticClass())) {
    // Assigns the graphic the picture holds; a null graphic empties this bitmap through the first
    // branch.
    Assign(static_cast<TPicture*>(Source)->Graphic());
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::LoadFromBytes(const std::uint8_t* Data, std::size_t Size) {
  // Decoding comes first, so if it throws, the old image is still whole.
  TBmpImage image = DecodeBmp(Data, Size);
  ReplacePixels(image.Width, image.Height, image.Pixels);
  pixelFormat_ = FormatOf(image);
  rgb565_ = image.Rgb565;
  palette_ = std::move(image.Palette);
  Changed(this);
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() {
  TBmpImage image;
  image.Width = width_;
  image.Height = height_;
  image.BitsPerPixel = BitsOf(pixelFormat_);
  image.Rgb565 = pixelFormat_ == pf16bit;
  if (Indexed(pixelFormat_)) image.Palette = palette_;
  image.Pixels = TopDownPixels();
  return EncodeBmp(image);
}

void TBitmap::LoadFromStream(TStream* Stream) {
  const std::int64_t remaining = Stream->Size() - Stream->Position();
  if (remaining <= 0) {
    Assign(nullptr);
    return;
  }
  // The file header says how long the file is; a stream may hold more.
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::min<std::int64_t>(remaining, 14)));
  Stream->ReadBuffer(data.data(), static_cast<std::int64_t>(data.size()));
  std::int64_t size = remaining;
  if (data.size() == 14 && data[0] == 'B' && data[1] == 'M') {
    const std::int64_t declared = data[2] | (data[3] << 8) | (data[4] << 16) | (std::int64_t{data[5]} << 24);
    // The declared length is used only if it can hold the 14-byte file header and the smallest,
    // 12-byte info header, and lies within the stream. With 1000 bytes left and 600 declared, 600
    // are read and the stream stands just behind the image; otherwise all the rest is taken.
    if (declared >= 14 + 12 && declared <= remaining) size = declared;
  }
  const std::int64_t limit = kMaxBmpPixels * 4 + static_cast<std::int64_t>(kStreamSlack);
  // Bounds the buffer to what the largest accepted image could need, however long the stream is.
  if (size > limit) size = limit;
  data.resize(static_cast<std::size_t>(size));
  if (size > 14) Stream->ReadBuffer(data.data() + 14, size - 14);
  LoadFromBytes(data.data(), data.size());
}

void TBitmap::SaveToStream(TStream* Stream) {
  // An empty bitmap writes nothing at all here, while WriteData writes a length of 0 that ReadData
  // can recognise.
  if (GetEmpty()) return;
  const std::vector<std::uint8_t> file = SaveToBytes();
  Stream->WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
}

// Reads what WriteData stores: a four-byte length, then a whole bitmap file. Exactly that many
// bytes are consumed, so other data may follow in the stream.
void TBitmap::ReadData(TStream* Stream) {
  std::int32_t size = 0;
  Stream->ReadBuffer(&size, sizeof size);
  if (size <= 0) {
    Assign(nullptr);
    return;
  }
  // Checked before the buffer is made, so a wrong length does not cause a large allocation.
  if (size > Stream->Size() - Stream->Position())
    throw EInvalidGraphic("Bitmap image is not valid: the data is truncated");
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  Stream->ReadBuffer(data.data(), size);
  LoadFromBytes(data.data(), data.size());
}

void TBitmap::WriteData(TStream* Stream) {
  const std::vector<std::uint8_t> file = GetEmpty() ? std::vector<std::uint8_t>{} : SaveToBytes();
  const std::int32_t size = static_cast<std::int32_t>(file.size());
  Stream->WriteBuffer(&size, sizeof size);
  if (size > 0) Stream->WriteBuffer(file.data(), size);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const std::string& ResName) {
  HRSRC resource = FindResource(Instance, ResName.c_str(), RT_BITMAP);
  if (!resource) throw EResNotFound("Resource " + ResName + " not found");
  HGLOBAL loaded = LoadResource(Instance, resource);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  const std::size_t size = SizeofResource(Instance, resource);
  if (!data) throw EResNotFound("Resource " + ResName + " not found");
  // This is a copy, so the resource can be released before decoding.
  const std::vector<std::uint8_t> file = WithFileHeader(data, size);
  FreeResource(loaded);
  LoadFromBytes(file.data(), file.size());
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID) {
  const LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(ResID));
  HRSRC resource = FindResource(Instance, name, RT_BITMAP);
  if (!resource) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
  HGLOBAL loaded = LoadResource(Instance, resource);
  const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
  const std::size_t size = SizeofResource(Instance, resource);
  if (!data) throw EResNotFound("Resource " + std::to_string(ResID) + " not found");
  const std::vector<std::uint8_t> file = WithFileHeader(data, size);
  FreeResource(loaded);
  LoadFromBytes(file.data(), file.size());
}

// Moves the pixels to ordinary memory and gives up the DC and the DIB. The size stays, and
// EnsureDib rebuilds the DIB when it is next needed. A handle obtained earlier from GetHandle is
// no longer valid.
void TBitmap::Dormant() {
  if (!dib_) return;
  std::vector<std::uint32_t> pixels = TopDownPixels();
  FreeContext();
  DeleteObject(dib_);
  dib_ = nullptr;
  bits_ = nullptr;
  dormant_ = std::move(pixels);
  isDormant_ = true;
}

void TBitmap::FreeImage() {
  FlushRows24();
  // Releases the 24-bit buffer, so row pointers from ScanLine become invalid for a pf24bit bitmap.
  rows24_.clear();
  rows24_.shrink_to_fit();
  EnsureDib();
}

HDC TBitmap::SourceDC() { return Canvas()->Handle(); }

void TBitmap::Draw(TCanvas* ACanvas, const RECT& Rect) {
  if (GetEmpty()) return;
  HDC source = SourceDC();
  HDC target = ACanvas->Handle();
  const int width = Rect.right - Rect.left;
  const int height = Rect.bottom - Rect.top;
  // Transparency by colour comes before alpha: a transparent bitmap is drawn with the key colour
  // even if it has an alpha format.
  if (Transparent()) {
    // The mask removes the flag bits that TransparentColor adds to the pixel's colour.
    const UINT key = ColorToRGB(TransparentColor() & 0xFFFFFF) & 0xFFFFFF;
    TransparentBlt(target, Rect.left, Rect.top, width, height, source, 0, 0, width_, height_, key);
    return;
  }
  if (pixelFormat_ == pf32bit && alphaFormat_ != afIgnored) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (alphaFormat_ == afPremultiplied) {
      AlphaBlend(target, Rect.left, Rect.top, width, height, source, 0, 0, width_, height_, blend);
      return;
    }
    // Straight alpha: blend a premultiplied copy.
    TBitmap* copy = new TBitmap;
    try {
      copy->Assign(this);
      copy->SetAlphaFormat(afPremultiplied);
      for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(copy->ScanLine(y));
        for (int x = 0; x < width_; ++x) {
          std::uint8_t* p = row + 4 * x;
          // Scales each colour byte by the alpha byte, rounding to nearest: 200 with alpha 128
          // gives (25600 + 127) / 255 = 100. The copy is pf32bit like this bitmap, so its scan
          // lines are the DIB rows themselves.
          for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
        }
      }
      AlphaBlend(target, Rect.left, Rect.top, width, height, copy->SourceDC(), 0, 0, width_, height_, blend);
    } catch (...) {
      copy->Free();
      throw;
    }
    copy->Free();
    return;
  }
  // Only this plain path follows the canvas's CopyMode.
  StretchBlt(target, Rect.left, Rect.top, width, height, source, 0, 0, width_, height_,
             static_cast<DWORD>(ACanvas->CopyMode()));
}

void TBitmap::DrawTransparent(TCanvas* ACanvas, const RECT& Rect, std::uint8_t Opacity) {
  if (GetEmpty()) return;
  if (Transparent() || alphaFormat_ != afIgnored) {
    TGraphic::DrawTransparent(ACanvas, Rect, Opacity);
    return;
  }
  // Opacity applies to the whole image, 0 leaving the target as it is and 255 covering it. The
  // last 0 makes AlphaBlend ignore the alpha bytes of the pixels.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, Opacity, 0};
  AlphaBlend(ACanvas->Handle(), Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, SourceDC(), 0,
             0, width_, height_, blend);
}
