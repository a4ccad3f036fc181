/*
 * Turns PNG files into separate pixel planes and back, with libpng doing the compression and this
 * code the checking and rearranging. Decoding copies and checks the file chunk by chunk, lets
 * libpng unpack the rows, then splits them into the planes of TPngData; encoding joins the planes
 * into rows again and hands them to libpng. One CodecContext carries buffers, libpng structs and
 * error text through either run. A libpng error jumps back to a helper that returns false, and
 * only its caller throws. The pixel methods of TPngData rely on Reset having sized the planes to
 * match the header.
 */
#include "vcl/graphics/PngCodec.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr std::uint32_t kMaxSide = std::uint32_t{1} << 20;
constexpr std::size_t kReadPiece = 64 * 1024;

// Start of a sentence that each message completes, so the text added after it has to read on from
// "because".
const std::string kPrefix = "This \"Portable Network Graphics\" image is not valid because ";

// Depths below 8 exist only for the types with one sample per pixel. A palette stops at 8 bits
// because it holds at most 256 entries.
bool ValidDepth(std::uint8_t colorType, std::uint8_t depth) {
  switch (colorType) {
    case COLOR_GRAYSCALE: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case COLOR_PALETTE: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case COLOR_RGB: case COLOR_GRAYSCALEALPHA: case COLOR_RGBALPHA: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The colour type is tested first, since ValidDepth is also false for an unknown type and the
// message would then blame the depth.
void CheckFormat(std::uint8_t colorType, std::uint8_t depth) {
  if (colorType != COLOR_GRAYSCALE && colorType != COLOR_RGB && colorType != COLOR_PALETTE &&
      colorType != COLOR_GRAYSCALEALPHA && colorType != COLOR_RGBALPHA)
    throw EPNGUnsupportedFormat(kPrefix + "its colour type " + std::to_string(colorType) + " is unknown.");
  if (!ValidDepth(colorType, depth))
    throw EPNGUnsupportedFormat(kPrefix + "bit depth " + std::to_string(depth) +
                                " is not allowed with colour type " + std::to_string(colorType) + ".");
}

// The product is taken in 64 bits: two sides of 2^20 give 2^40, which would wrap in 32. An image
// of 8192 x 4096 is exactly 2^25 pixels and still passes.
void CheckSize(std::uint32_t width, std::uint32_t height, bool allowEmpty) {
  const bool empty = width == 0 || height == 0;
  if ((empty && !allowEmpty) || width > kMaxSide || height > kMaxSide ||
      std::uint64_t{width} * height > kMaxPngPixels)
    throw EPNGInvalidSize(kPrefix + "its size (" + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels) is zero or too large.");
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Runs before the name is known to be letters, so bytes that cannot be printed become '?' to keep
// error messages readable.
std::string ChunkName(const std::uint8_t* type) {
  std::string name(reinterpret_cast<const char*>(type), 4);
  for (char& c : name)
    if (c < 32 || c > 126) c = '?';
  return name;
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Reads exactly `count` bytes onto the end of `out`, in pieces so that a
// length field claiming gigabytes fails at the real end of the data instead
// of allocating first.
bool ReadExactly(const TPngReadFunction& read, std::vector<std::uint8_t>& out, std::size_t count) {
  while (count > 0) {
    const std::size_t piece = std::min(count, kReadPiece);
    const std::size_t at = out.size();
    out.resize(at + piece);
    std::size_t got = 0;
    // The read function may return less than asked, so only a return of 0 counts as the end of the
    // data.
    while (got < piece) {
      const std::size_t n = read(out.data() + at + got, piece - got);
      if (n == 0) {
        // Drops the unfilled tail, so after a failure `out` ends with the last byte really read.
        // ReadPngFile relies on this to judge a partial signature.
        out.resize(at + got);
        return false;
      }
      got += n;
    }
    count -= piece;
  }
  return true;
}

void CheckHeaderChunk(const std::uint8_t* data, std::uint32_t length) {
  // The length has to be checked before anything else, because the checks below read up to
  // data[12].
  if (length != 13) throw EPNGInvalidFileHeader(kPrefix + "its IHDR chunk has the wrong length.");
  CheckSize(BigEndian32(data), BigEndian32(data + 4), false);
  CheckFormat(data[9], data[8]);
  if (data[10] != 0 || data[11] != 0)
    throw EPNGUnsupportedFormat(kPrefix + "its compression or filter method is unknown.");
  if (data[12] > 1) throw EPNGUnsupportedFormat(kPrefix + "its interlace method is unknown.");
}

// Deflate turns a byte into at most about 1032 (a run of 258 from a few
// bits); image data that would need more than this could ever give is
// refused before the image is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1040;

// The bytes the image data must inflate to: each row with its filter byte,
// for every pass of an interlaced image.
std::uint64_t InflatedImageBytes(const std::uint8_t* ihdr) {
  // For 10 x 10 pixels of 8-bit RGB without interlacing, a row is 1 + (10 * 3 * 8 + 7) / 8 = 31
  // bytes and the result is 310.
  const std::uint64_t width = BigEndian32(ihdr), height = BigEndian32(ihdr + 4);
  const unsigned depth = ihdr[8], colorType = ihdr[9];
  const unsigned channels = colorType == COLOR_RGB ? 3 : colorType == COLOR_GRAYSCALEALPHA ? 2
                            : colorType == COLOR_RGBALPHA ? 4 : 1;
  const auto rows = [&](std::uint64_t w, std::uint64_t h) {
    return w == 0 || h == 0 ? 0 : h * (1 + (w * channels * depth + 7) / 8);
  };
  // For an interlaced image only the first pass is counted, which takes every eighth pixel of
  // every eighth row. It starts at the top left pixel, so it is never empty, and the result is a
  // lower bound.
  if (ihdr[12] == 0) return rows(width, height);
  // Adam7: the smallest pass alone bounds the data from below.
  return rows((width + 7) / 8, (height + 7) / 8);
}

}  // namespace

std::vector<std::uint8_t> ReadPngFile(const TPngReadFunction& read) {
  std::vector<std::uint8_t> file;
  const bool complete = ReadExactly(read, file, sizeof kSignature);
  // Compares only the bytes that arrived. A short input that matches so far is reported below as
  // an unexpected end; an empty or differing one is reported as not being a PNG at all.
  if (file.empty() || std::memcmp(file.data(), kSignature, file.size()) != 0)
    throw EPNGInvalidFileHeader(kPrefix + "it does not start with the PNG signature (invalid header).");
  if (!complete) throw EPNGUnexpectedEnd(kPrefix + "it ends within its signature.");

  bool first = true;
  bool palette = false;
  bool imageData = false;
  std::uint8_t colorType = 0;
  std::uint64_t imageDataBytes = 0;
  std::uint64_t inflatedBytes = 0;
  // One round per chunk: 4 bytes of length, 4 of type, the body and 4 of CRC. The loop ends only
  // by reaching IEND or by an exception.
  for (;;) {
    const std::size_t chunkAt = file.size();
    if (!ReadExactly(read, file, 8)) throw EPNGUnexpectedEnd(kPrefix + "the data ends before its IEND chunk.");
    const std::uint32_t length = BigEndian32(file.data() + chunkAt);
    // Copied out of `file`, because the next ReadExactly can reallocate the vector and leave
    // pointers into it dangling.
    const std::uint8_t type[4] = {file[chunkAt + 4], file[chunkAt + 5], file[chunkAt + 6], file[chunkAt + 7]};
    const std::string name = ChunkName(type);
    // PNG limits a chunk to 2^31 - 1 bytes. The limit also keeps `length + 4` in the CRC call
    // below from wrapping in 32 bits.
    if (length > 0x7FFFFFFFu) throw EPNGCorruptData(kPrefix + "the chunk \"" + name + "\" has an impossible length.");
    if (!std::all_of(type, type + 4, IsLetter))
      throw EPNGCorruptData(kPrefix + "it contains a chunk with an invalid name.");
    if (!ReadExactly(read, file, std::size_t{length} + 4))
      throw EPNGUnexpectedEnd(kPrefix + "the data ends within its \"" + name + "\" chunk.");

    // Taken only after the whole chunk has been read, since reading may have moved the buffer.
    const std::uint8_t* body = file.data() + chunkAt + 8;
    // The CRC covers the type and the body but not the length field, hence the start at chunkAt +
    // 4. The stored value follows the body, big-endian.
    const uLong crc = crc32(crc32(0, nullptr, 0), file.data() + chunkAt + 4, length + 4);
    if (crc != BigEndian32(body + length))
      throw EPNGInvalidCRC(kPrefix + "its \"" + name + "\" chunk is damaged (CRC error).");

    if (first) {
      if (name != "IHDR") throw EPNGInvalidFileHeader(kPrefix + "it does not start with an IHDR chunk (invalid header).");
      CheckHeaderChunk(body, length);
      colorType = body[9];
      inflatedBytes = InflatedImageBytes(body);
      first = false;
    } else if (name == "IHDR") {
      throw EPNGCorruptData(kPrefix + "it contains a second IHDR chunk.");
    } else if (name == "PLTE") {
      // Each entry is three bytes, red, green and blue, and there can be at most 256 of them.
      if (length == 0 || length % 3 != 0 || length > 256 * 3)
        throw EPNGCorruptData(kPrefix + "its palette has an invalid size.");
      palette = true;
    } else if (name == "IDAT") {
      if (colorType == COLOR_PALETTE && !palette)
        throw EPNGMissingPalette(kPrefix + "it uses a palette but has no PLTE chunk before its image data.");
      imageData = true;
      // Image data may be split over several IDAT chunks, so their lengths are added up for the
      // test at IEND.
      imageDataBytes += length;
    } else if (name == "IEND") {
      if (!imageData) throw EPNGCorruptData(kPrefix + "it contains no image data (IDAT chunk).");
      // An RGB image of 1000 x 1000 at 8 bits inflates to 3001000 bytes, so 2884 bytes of IDAT are
      // refused (2884 * 1040 + 1024 = 3000384) and 2885 pass. The extra 1024 leaves room for tiny
      // images.
      if (inflatedBytes > imageDataBytes * kMaxInflateRatio + 1024)
        throw EPNGCorruptData(kPrefix + "its image data is too short for its size.");
      return file;
    } else if ((type[0] & 0x20) == 0) {
      // An upper-case first letter (bit 0x20 clear) marks a chunk a reader must understand.
      // Unknown chunks with a lower-case first letter, and known ones such as tRNS, stay in the
      // buffer for libpng.
      throw EPNGUnknownCriticalChunk(kPrefix + "it contains the unknown critical chunk \"" + name + "\".");
    }
  }
}

// ---- TPngData --------------------------------------------------------------

std::size_t TPngData::RowBytes() const {
  // Packed rows are rounded up to whole bytes: 10 pixels of 1 bit take 2 bytes. 16-bit images need
  // no more than 8-bit ones here, since their low bytes are in Extra, and alpha is not counted
  // because it has its own plane.
  const std::size_t w = Header.Width;
  switch (Header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_PALETTE:
      return Header.BitDepth < 8 ? (w * Header.BitDepth + 7) / 8 : w;
    case COLOR_GRAYSCALEALPHA: return w;
    default: return 3 * w;
  }
}

void TPngData::Reset(std::uint8_t ColorType, std::uint8_t BitDepth, std::uint32_t Width, std::uint32_t Height) {
  // Both checks come before the first change, so a refused format or size leaves the image as it
  // was. A width or height of zero is allowed here, unlike in a file.
  CheckFormat(ColorType, BitDepth);
  CheckSize(Width, Height, true);
  // The header must be set before the planes, because RowBytes and HasAlphaChannel read it.
  Header = TPngHeader{Width, Height, BitDepth, ColorType, 0, 0, 0};
  const std::size_t pixels = std::size_t{Width} * Height;
  Pixels.assign(RowBytes() * Height, 0);
  const bool wide = BitDepth == 16;
  Extra.assign(wide ? Pixels.size() : 0, 0);
  // Zero alpha means that a new image with an alpha channel starts fully transparent.
  Alpha.assign(HasAlphaChannel() ? pixels : 0, 0);
  AlphaExtra.assign(HasAlphaChannel() && wide ? pixels : 0, 0);
  // PNG does not allow tRNS together with an alpha channel, so such leftovers are dropped. For
  // other colour types they are kept, which SplitRaw depends on.
  if (HasAlphaChannel()) PaletteAlpha.clear(), HasTransparentColor = false;
}

// The caller must keep x and y inside the image, as nothing is checked here. For 16-bit images
// this gives the high byte only.
std::uint32_t TPngData::PackedSample(std::uint32_t x, std::uint32_t y) const {
  const std::uint8_t* row = Row(y);
  const unsigned depth = Header.BitDepth;
  if (depth >= 8) return row[x];
  const std::size_t bit = std::size_t{x} * depth;
  // With 2 bits per pixel, x = 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, then
  // masked with 3.
  return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

void TPngData::SetPackedSample(std::uint32_t x, std::uint32_t y, std::uint32_t value) {
  std::uint8_t* row = Row(y);
  const unsigned depth = Header.BitDepth;
  if (depth >= 8) {
    row[x] = static_cast<std::uint8_t>(value);
    // The low byte repeats the high one, so 0x80 becomes 0x8080 and 0xFF reaches the full 0xFFFF.
    if (depth == 16) Extra[std::size_t{y} * Header.Width + x] = static_cast<std::uint8_t>(value);
    return;
  }
  const std::size_t bit = std::size_t{x} * depth;
  const unsigned shift = 8 - depth - bit % 8;
  const unsigned mask = ((1u << depth) - 1) << shift;
  // Only this pixel's bits change; its neighbours in the byte are kept, and bits of `value` too
  // large for the depth are cut off.
  row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

namespace {

// Spreads the sample over the full range, so the largest value becomes 255 at any depth: a 2-bit 2
// gives 2 * 255 / 3 = 170.
std::uint8_t GreyTo8(std::uint32_t sample, unsigned depth) {
  if (depth >= 8) return static_cast<std::uint8_t>(sample);
  return static_cast<std::uint8_t>(sample * 255 / ((1u << depth) - 1));
}

}  // namespace

std::uint32_t TPngData::PixelColor(std::uint32_t x, std::uint32_t y) const {
  switch (Header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: {
      const std::uint32_t g = GreyTo8(PackedSample(x, y), Header.BitDepth);
      return g | (g << 8) | (g << 16);
    }
    case COLOR_PALETTE: {
      const std::uint32_t index = PackedSample(x, y);
      // A file may hold indexes past the end of its palette; these show as black.
      if (index >= Palette.size()) return 0;
      const TPngPaletteEntry& e = Palette[index];
      return e.Red | (e.Green << 8) | (e.Blue << 16);
    }
    default: {
      const std::uint8_t* p = Row(y) + 3 * std::size_t{x};
      // Rows store blue, green, red, while the result has red in its lowest byte.
      return p[2] | (p[1] << 8) | (p[0] << 16);
    }
  }
}

std::uint8_t TPngData::PixelAlpha(std::uint32_t x, std::uint32_t y) const {
  const std::size_t at = std::size_t{y} * Header.Width + x;
  if (HasAlphaChannel()) return Alpha[at];
  if (Header.ColorType == COLOR_PALETTE) {
    const std::uint32_t index = PackedSample(x, y);
    // The alpha list may be shorter than the palette; entries beyond it are opaque.
    return index < PaletteAlpha.size() ? PaletteAlpha[index] : 255;
  }
  if (!HasTransparentColor) return 255;
  // The transparent colour is compared at full depth, so 16-bit samples are put together again
  // from both planes: 0x12 in Pixels and 0x34 in Extra give 0x1234. Comparing high bytes alone
  // would make similar colours transparent too.
  const bool wide = Header.BitDepth == 16;
  if (Header.ColorType == COLOR_GRAYSCALE) {
    const std::uint32_t g = wide ? (std::uint32_t{Row(y)[x]} << 8) | Extra[at] : PackedSample(x, y);
    return g == TransparentGray ? 0 : 255;
  }
  const std::uint8_t* p = Row(y) + 3 * std::size_t{x};
  auto sample = [&](int i) -> std::uint32_t { return wide ? (std::uint32_t{p[i]} << 8) | Extra[3 * at + i] : p[i]; };
  return sample(2) == TransparentRed && sample(1) == TransparentGreen && sample(0) == TransparentBlue ? 0 : 255;
}

// Changes colour only; the alpha planes, the palette and the transparent colour stay as they are.
void TPngData::SetPixelColor(std::uint32_t x, std::uint32_t y, std::uint32_t color) {
  const std::uint8_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const std::size_t at = std::size_t{y} * Header.Width + x;
  switch (Header.ColorType) {
    case COLOR_GRAYSCALE:
    case COLOR_GRAYSCALEALPHA: {
      // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and pure red
      // gives 76745 / 1000 = 76. At 2 bits the next step stores (76 * 3 + 127) / 255 = 1.
      const std::uint32_t lum = (r * 299u + g * 587u + b * 114u + 500u) / 1000u;
      const unsigned depth = Header.BitDepth;
      SetPackedSample(x, y, depth >= 8 ? lum : (lum * ((1u << depth) - 1) + 127) / 255);
      break;
    }
    case COLOR_PALETTE: {
      std::uint32_t best = 0;
      long bestDistance = -1;
      // Entries the bit depth cannot address are left out, or the chosen index would be cut off
      // when stored. Among equally near entries the lowest index wins, and an empty palette stores
      // index 0.
      const std::size_t usable = std::min<std::size_t>(Palette.size(), std::size_t{1} << Header.BitDepth);
      for (std::size_t i = 0; i < usable; ++i) {
        const long dr = long(Palette[i].Red) - r, dg = long(Palette[i].Green) - g, db = long(Palette[i].Blue) - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<std::uint32_t>(i);
      }
      SetPackedSample(x, y, best);
      break;
    }
    default: {
      std::uint8_t* p = Row(y) + 3 * std::size_t{x};
      p[0] = b, p[1] = g, p[2] = r;
      if (Header.BitDepth == 16) Extra[3 * at] = b, Extra[3 * at + 1] = g, Extra[3 * at + 2] = r;
    }
  }
}

// Judged by the format alone, without looking at pixels: an alpha plane filled with 255 still
// counts as transparency.
bool TPngData::HasTransparency() const {
  return HasAlphaChannel() || HasTransparentColor || (Header.ColorType == COLOR_PALETTE && !PaletteAlpha.empty());
}

// ---- libpng decoding -------------------------------------------------------

namespace {

// Everything libpng touches lives here, outside the function that calls
// setjmp, so a longjmp never skips a destructor.
struct CodecContext {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  std::vector<std::uint8_t>* output = nullptr;
  // A copy, cut to fit, because libpng may build its text in a stack frame that the longjmp
  // discards.
  char message[200] = {0};
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> raw;
  std::vector<png_bytep> rows;
};

// libpng requires that an error handler does not return. The jump lands at the setjmp of ReadRaw
// or WriteRaw, whichever is running.
void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<CodecContext*>(png_get_error_ptr(png));
  std::snprintf(context->message, sizeof context->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* context = static_cast<CodecContext*>(png_get_io_ptr(png));
  // Since pos never exceeds size, the subtraction cannot wrap, as adding count to pos might.
  // png_error does not return, so the copy below is not reached.
  if (count > context->size - context->pos) png_error(png, "unexpected end of data");
  std::memcpy(out, context->data + context->pos, count);
  context->pos += count;
}

void WriteToVector(png_structp png, png_bytep data, png_size_t count) {
  auto* context = static_cast<CodecContext*>(png_get_io_ptr(png));
  context->output->insert(context->output->end(), data, data + count);
}

// Has to be given even though a vector needs no flushing: for a null flush function libpng falls
// back to one that treats the I/O pointer as a FILE.
void FlushNothing(png_structp) {}

// Reads the image rows in libpng's own layout (samples big-endian).  False
// after a libpng error; context.message tells it.
bool ReadRaw(CodecContext& c, TPngData& image) {
  // Must come before the other libpng calls, as their errors jump here. Locals in this function
  // have to stay plain values without destructors; anything that owns memory belongs in the
  // context or in `image`.
  if (setjmp(png_jmpbuf(c.png))) return false;
  png_set_read_fn(c.png, &c, ReadFromMemory);
  png_read_info(c.png, c.info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(c.png, c.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  image.Header = TPngHeader{width, height, static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colorType),
                            0, 0, static_cast<std::uint8_t>(interlace)};
  png_colorp palette = nullptr;
  int paletteCount = 0;
  if (png_get_PLTE(c.png, c.info, &palette, &paletteCount) & PNG_INFO_PLTE) {
    image.Palette.resize(static_cast<std::size_t>(paletteCount));
    for (int i = 0; i < paletteCount; ++i) image.Palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
  }
  png_bytep trans = nullptr;
  int transCount = 0;
  png_color_16p transColor = nullptr;
  if (png_get_tRNS(c.png, c.info, &trans, &transCount, &transColor) & PNG_INFO_tRNS) {
    if (colorType == PNG_COLOR_TYPE_PALETTE && trans) {
      // The array belongs to libpng and goes away with its structs, so the values are copied.
      image.PaletteAlpha.assign(trans, trans + transCount);
    } else if (transColor) {
      image.HasTransparentColor = true;
      image.TransparentGray = transColor->gray;
      image.TransparentRed = transColor->red;
      image.TransparentGreen = transColor->green;
      image.TransparentBlue = transColor->blue;
    }
  }
  // Has to precede png_read_update_info. With it png_read_image runs all Adam7 passes itself and
  // leaves complete rows.
  png_set_interlace_handling(c.png);
  png_read_update_info(c.png, c.info);
  const std::size_t rowBytes = png_get_rowbytes(c.png, c.info);
  c.raw.assign(rowBytes * height, 0);
  c.rows.resize(height);
  // These pointers go into c.raw, which must not be resized until the image has been read.
  for (png_uint_32 y = 0; y < height; ++y) c.rows[y] = c.raw.data() + rowBytes * y;
  png_read_image(c.png, c.rows.data());
  png_read_end(c.png, nullptr);
  return true;
}

// Splits libpng's interleaved rows into the planes of TPngData.
void SplitRaw(const std::vector<std::uint8_t>& raw, TPngData& image) {
  // A copy, because Reset replaces image.Header and sets the interlace method back to 0, which is
  // why that is restored afterwards.
  const TPngHeader header = image.Header;
  image.Reset(header.ColorType, header.BitDepth, header.Width, header.Height);
  image.Header.InterlaceMethod = header.InterlaceMethod;
  const std::size_t w = header.Width;
  const bool wide = header.BitDepth == 16;
  const int channels = header.ColorType == COLOR_RGBALPHA ? 4
                       : header.ColorType == COLOR_RGB      ? 3
                       : header.ColorType == COLOR_GRAYSCALEALPHA ? 2 : 1;
  // Must equal the row size libpng reported, which holds because no conversion of the samples was
  // requested. Ten pixels of 16-bit RGBA take 10 * 4 * 2 = 80 bytes.
  const std::size_t rawRow = header.BitDepth < 8 ? image.RowBytes() : w * channels * (wide ? 2 : 1);
  for (std::uint32_t y = 0; y < header.Height; ++y) {
    const std::uint8_t* src = raw.data() + rawRow * y;
    std::uint8_t* dst = image.Row(y);
    const std::size_t pixelAt = w * y;
    // Grey and palette rows of up to 8 bits have the same layout on both sides and are copied
    // whole.
    if (channels == 1 && !wide) {
      std::memcpy(dst, src, image.RowBytes());
      continue;
    }
    const int step = wide ? 2 : 1;
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t* s = src + x * channels * step;
      // Colour samples in the file's order (grey, or red, green, blue).
      const int colours = channels >= 3 ? 3 : 1;
      for (int i = 0; i < colours; ++i) {
        const std::size_t plane = colours == 3 ? 3 * x + (2 - i) : x;  // RGB -> BGR
        dst[plane] = s[i * step];
        // `plane` counts from the start of the row, but Extra is indexed from the start of the
        // image, hence the added colours * pixelAt.
        if (wide) image.Extra[colours * pixelAt + plane] = s[i * step + 1];
      }
      if (image.HasAlphaChannel()) {
        // Alpha follows the colour samples: for 16-bit RGBA its high byte is s[6] and its low byte
        // s[7].
        image.Alpha[pixelAt + x] = s[colours * step];
        if (wide) image.AlphaExtra[pixelAt + x] = s[colours * step + 1];
      }
    }
  }
}

// Frees the libpng structs however DecodePng is left, also when creating the info struct failed
// and c.info is still null. It must be declared after the context it refers to, so that it is
// destroyed first.
struct ReadStructs {
  CodecContext& c;
  ~ReadStructs() { png_destroy_read_struct(&c.png, c.info ? &c.info : nullptr, nullptr); }
};

struct WriteStructs {
  CodecContext& c;
  ~WriteStructs() { png_destroy_write_struct(&c.png, c.info ? &c.info : nullptr); }
};

}  // namespace

TPngData DecodePng(const std::uint8_t* data, std::size_t size) {
  std::size_t pos = 0;
  // The reader returns 0 once the buffer is used up, which ReadExactly takes as the end. Bytes
  // after IEND are ignored.
  std::vector<std::uint8_t> file = ReadPngFile([&](std::uint8_t* out, std::size_t count) {
    const std::size_t n = std::min(count, size - pos);
    // With nothing to copy the call is skipped, as `data` may be null for a size of 0.
    if (n) std::memcpy(out, data + pos, n);
    pos += n;
    return n;
  });

  CodecContext c;
  c.data = file.data();
  c.size = file.size();
  c.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &c, OnError, OnWarning);
  if (!c.png) throw EOutOfResources("Out of memory while reading a PNG image");
  ReadStructs guard{c};
  c.info = png_create_info_struct(c.png);
  if (!c.info) throw EOutOfResources("Out of memory while reading a PNG image");
  TPngData image;
  if (!ReadRaw(c, image))
    throw EPNGCorruptData(kPrefix + "its image data is damaged (" + c.message + ").");
  SplitRaw(c.raw, image);
  return image;
}

namespace {

// The reverse of SplitRaw: colours go back to red, green, blue, each 16-bit sample gets its low
// byte from Extra, and alpha is put after the colours. The two must change together, or a loaded
// image would not be saved unchanged.
void JoinRows(const TPngData& image, std::vector<std::uint8_t>& raw, std::size_t& rowBytes) {
  const TPngHeader& h = image.Header;
  const std::size_t w = h.Width;
  const bool wide = h.BitDepth == 16;
  const int colours = h.ColorType == COLOR_RGB || h.ColorType == COLOR_RGBALPHA ? 3 : 1;
  const int channels = colours + (image.HasAlphaChannel() ? 1 : 0);
  const int step = wide ? 2 : 1;
  rowBytes = h.BitDepth < 8 ? image.RowBytes() : w * channels * step;
  raw.assign(rowBytes * h.Height, 0);
  for (std::uint32_t y = 0; y < h.Height; ++y) {
    const std::uint8_t* src = image.Row(y);
    std::uint8_t* dst = raw.data() + rowBytes * y;
    if (channels == 1 && !wide) {
      std::memcpy(dst, src, rowBytes);
      continue;
    }
    const std::size_t pixelAt = w * y;
    for (std::size_t x = 0; x < w; ++x) {
      std::uint8_t* d = dst + x * channels * step;
      for (int i = 0; i < colours; ++i) {
        const std::size_t plane = colours == 3 ? 3 * x + (2 - i) : x;
        d[i * step] = src[plane];
        if (wide) d[i * step + 1] = image.Extra[colours * pixelAt + plane];
      }
      if (image.HasAlphaChannel()) {
        d[colours * step] = image.Alpha[pixelAt + x];
        if (wide) d[colours * step + 1] = image.AlphaExtra[pixelAt + x];
      }
    }
  }
}

bool WriteRaw(CodecContext& c, const TPngData& image, std::size_t rowBytes, int level) {
  if (setjmp(png_jmpbuf(c.png))) return false;
  // Levels outside 0..9 are clamped rather than refused.
  png_set_compression_level(c.png, level < 0 ? 0 : level > 9 ? 9 : level);
  const TPngHeader& h = image.Header;
  png_set_write_fn(c.png, &c, WriteToVector, FlushNothing);
  png_set_IHDR(c.png, c.info, h.Width, h.Height, h.BitDepth, h.ColorType,
               h.InterlaceMethod ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (h.ColorType == COLOR_PALETTE) {
    png_color palette[256];
    // Limits the count to what the depth can address, 16 entries at 4 bits. As palette depths end
    // at 8, it also never exceeds the local array of 256.
    const int count = static_cast<int>(std::min<std::size_t>(image.Palette.size(), std::size_t{1} << h.BitDepth));
    for (int i = 0; i < count; ++i)
      palette[i] = png_color{image.Palette[i].Red, image.Palette[i].Green, image.Palette[i].Blue};
    png_set_PLTE(c.png, c.info, palette, count);
    if (!image.PaletteAlpha.empty()) {
      png_byte alpha[256];
      // There may not be more alpha values than palette entries written, so surplus ones are left
      // out.
      const int alphaCount = std::min(count, static_cast<int>(image.PaletteAlpha.size()));
      std::copy_n(image.PaletteAlpha.begin(), alphaCount, alpha);
      png_set_tRNS(c.png, c.info, alpha, alphaCount, nullptr);
    }
  } else if (image.HasTransparentColor && !image.HasAlphaChannel()) {
    png_color_16 colour{};
    colour.gray = image.TransparentGray;
    colour.red = image.TransparentRed;
    colour.green = image.TransparentGreen;
    colour.blue = image.TransparentBlue;
    png_set_tRNS(c.png, c.info, nullptr, 0, &colour);
  }
  // Writes everything that comes before the image data, so the palette and transparency must have
  // been set by now.
  png_write_info(c.png, c.info);
  // Gives 7 for Adam7 and 1 otherwise. Every pass is given all the rows, and libpng picks the
  // pixels that belong to it.
  const int passes = png_set_interlace_handling(c.png);
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < h.Height; ++y) png_write_row(c.png, c.raw.data() + rowBytes * y);
  png_write_end(c.png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const TPngData& image, int compressionLevel) {
  if (image.Empty()) throw EPNGError("An empty \"Portable Network Graphics\" image cannot be saved.");
  if (image.Header.ColorType == COLOR_PALETTE && image.Palette.empty())
    throw EPNGMissingPalette("This \"Portable Network Graphics\" image cannot be saved because it uses a palette but has none.");
  std::vector<std::uint8_t> output;
  CodecContext c;
  c.output = &output;
  std::size_t rowBytes = 0;
  // Done before the libpng structs exist, so running out of memory here leaves nothing of libpng's
  // to free.
  JoinRows(image, c.raw, rowBytes);
  c.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &c, OnError, OnWarning);
  if (!c.png) throw EOutOfResources("Out of memory while writing a PNG image");
  WriteStructs guard{c};
  c.info = png_create_info_struct(c.png);
  if (!c.info) throw EOutOfResources("Out of memory while writing a PNG image");
  if (!WriteRaw(c, image, rowBytes, compressionLevel))
    throw EPNGError(std::string("This \"Portable Network Graphics\" image could not be written (") + c.message + ").");
  return output;
}
