/*
 * Decodes a BMP byte buffer into top-down 32-bit pixels and encodes such pixels into a bottom-up
 * file. Decoding checks the header, reads the colour table of an indexed file, proves that the
 * pixel data is present, and only then allocates the pixels and fills them by the uncompressed or
 * the run-length path. File bytes are reached through ByteReader, which raises EInvalidGraphic for
 * a range outside the buffer, so a decoder may use a returned pointer only within the length it
 * asked for. Encoding sizes the whole output first, then writes headers, table and rows in place,
 * matching indexed pixels to the table by colour distance.
 */
#include "vcl/graphics/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_map>

#include "vcl/rtl/SysUtils.h"

namespace {

constexpr std::uint32_t kBI_RGB = 0;
constexpr std::uint32_t kBI_RLE8 = 1;
constexpr std::uint32_t kBI_RLE4 = 2;
constexpr std::uint32_t kBI_BITFIELDS = 3;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;

// Callers depend on this not returning: the code after a failed check uses the values as if they
// had passed.
[[noreturn]] void Invalid(const char* reason) {
  throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + reason);
}

// Bounds-checked little-endian reads over the file.
class ByteReader {
public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Size() const { return size_; }
  // Compares by subtraction because offset + count could wrap around for a huge count. With 100
  // bytes, offset 90 and count 20, the test is 20 <= 10 and fails; an offset equal to the size
  // passes only with count 0.
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  const std::uint8_t* At(std::size_t offset, std::size_t count, const char* what) const {
    if (!Has(offset, count)) Invalid(what);
    return data_ + offset;
  }
  std::uint16_t U16(std::size_t offset) const {
    const std::uint8_t* p = At(offset, 2, "the header is truncated");
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }
  std::uint32_t U32(std::size_t offset) const {
    const std::uint8_t* p = At(offset, 4, "the header is truncated");
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 28 00 00 00 (hexadecimal) give 40.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// One channel of a BI_BITFIELDS mask, scaled to 8 bits.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Derives position and width from the mask: 0x07E0 has five trailing zeros and six set bits, so
  // shift is 5 and bits is 6. A zero mask leaves bits at 0, which is why Extract returns early for
  // it before it divides by bits.
  explicit ChannelMask(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
  }
  std::uint32_t Extract(std::uint32_t value) const {
    if (!mask) return 0;
    const std::uint32_t v = (value & mask) >> shift;
    // Wide channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
    if (bits >= 8) return v >> (bits - 8);
    // Repeat the high bits into the low ones so that full scale maps to 255.
    std::uint32_t out = 0;
    for (int filled = 0; filled < 8; filled += bits) out = (out << bits) | v;
    // Trims the repeated value to 8 bits. A 5-bit channel is repeated twice, giving 10 bits, so
    // the shift is 2 * 5 - 8 = 2: the value 31 becomes 1023 >> 2 = 255, and 16 becomes 528 >> 2 =
    // 132.
    return (out >> (((8 + bits - 1) / bits) * bits - 8)) & 0xFF;
  }
};

// What the decoders need from the headers, already validated when ReadHeader returns it. Width and
// height are 64-bit so that negating the lowest 32-bit height, or multiplying the two, cannot
// overflow.
struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;  // positive
  bool topDown = false;
  int bpp = 0;
  std::uint32_t compression = kBI_RGB;
  std::size_t paletteOffset = 0;
  std::size_t paletteCount = 0;
  std::size_t paletteEntrySize = 4;
  ChannelMask red, green, blue, alpha;
  // Set for BI_BITFIELDS only. Without it, 16-bit pixels are read as 5-5-5 and 32-bit pixels are
  // copied unchanged.
  bool masksGiven = false;
};

Header ReadHeader(const ByteReader& in) {
  if (in.Size() < kFileHeaderSize + 4) Invalid("the header is truncated");
  if (in.U16(0) != 0x4D42) Invalid("the file does not start with \"BM\"");
  const std::uint32_t headerSize = in.U32(kFileHeaderSize);
  Header h;
  const std::size_t infoAt = kFileHeaderSize;
  // The 12-byte header stores unsigned 16-bit sizes and has no compression or colour count field.
  // Those keep their defaults, so the data counts as uncompressed and the colour table as full,
  // with 3-byte entries.
  if (headerSize == kCoreHeaderSize) {
    h.width = in.U16(infoAt + 4);
    h.height = in.U16(infoAt + 6);
    if (in.U16(infoAt + 8) != 1) Invalid("the plane count is not 1");
    h.bpp = in.U16(infoAt + 10);
    h.paletteEntrySize = 3;
  } else if (headerSize >= kInfoHeaderSize) {
    h.width = static_cast<std::int32_t>(in.U32(infoAt + 4));
    h.height = static_cast<std::int32_t>(in.U32(infoAt + 8));
    if (in.U16(infoAt + 12) != 1) Invalid("the plane count is not 1");
    h.bpp = in.U16(infoAt + 14);
    h.compression = in.U32(infoAt + 16);
    h.paletteCount = in.U32(infoAt + 32);
  } else {
    Invalid("the info header has an unknown size");
  }
  // A negative height marks rows stored top first: -480 means 480 rows with the top one at the
  // start of the data.
  if (h.height < 0) {
    h.topDown = true;
    h.height = -h.height;
  }
  if (h.width <= 0 || h.height <= 0) Invalid("the width or height is not positive");
  // Both factors are at most 2^31 here, so the product fits 64 bits. The limit also keeps the
  // later stride and length calculations small.
  if (h.width * h.height > kMaxBmpPixels) Invalid("the picture is too large");

  switch (h.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: Invalid("the bit count is not 1, 4, 8, 16, 24 or 32");
  }
  const bool rle = h.compression == kBI_RLE8 || h.compression == kBI_RLE4;
  if (h.compression == kBI_RLE8 && h.bpp != 8) Invalid("RLE8 needs 8 bits per pixel");
  if (h.compression == kBI_RLE4 && h.bpp != 4) Invalid("RLE4 needs 4 bits per pixel");
  if (h.compression == kBI_BITFIELDS && h.bpp != 16 && h.bpp != 32) Invalid("bit fields need 16 or 32 bits per pixel");
  if (h.compression != kBI_RGB && !rle && h.compression != kBI_BITFIELDS) Invalid("the compression is not supported");
  if (rle && h.topDown) Invalid("a compressed bitmap cannot be top-down");

  h.paletteOffset = infoAt + headerSize;
  if (h.compression == kBI_BITFIELDS) {
    // Masks follow a 40-byte header; longer headers hold them inside.
    const std::size_t masksAt = infoAt + 40;
    h.red = ChannelMask(in.U32(masksAt));
    h.green = ChannelMask(in.U32(masksAt + 4));
    h.blue = ChannelMask(in.U32(masksAt + 8));
    if (headerSize >= 56) h.alpha = ChannelMask(in.U32(masksAt + 12));
    // Only with a 40-byte header do the three masks lie between header and table, moving what
    // follows to 14 + 40 + 12 = 66. For longer headers the masks are already counted in
    // headerSize.
    if (headerSize == kInfoHeaderSize) h.paletteOffset += 12;
    h.masksGiven = true;
  }
  if (h.bpp <= 8) {
    const std::size_t full = std::size_t{1} << h.bpp;
    // Zero stands for a full table, 16 entries at 4 bits. A larger count is cut to what an index
    // can reach, which also bounds the allocation in ReadPalette.
    if (h.paletteCount == 0 || h.paletteCount > full) h.paletteCount = full;
  } else {
    h.paletteCount = 0;  // an optional table for palette devices; unused
  }
  return h;
}

// Entries are stored blue, green, red, which gives 0x00RRGGBB; a fourth byte is skipped. The
// single length check covers the whole loop.
std::vector<std::uint32_t> ReadPalette(const ByteReader& in, const Header& h) {
  std::vector<std::uint32_t> palette(h.paletteCount);
  const std::uint8_t* p = in.At(h.paletteOffset, h.paletteCount * h.paletteEntrySize, "the colour table is truncated");
  for (std::size_t i = 0; i < h.paletteCount; ++i, p += h.paletteEntrySize)
    palette[i] = p[0] | (p[1] << 8) | (p[2] << 16);
  return palette;
}

// An index beyond a short colour table gives black instead of reading past its end.
std::uint32_t PaletteColor(const std::vector<std::uint32_t>& palette, std::uint32_t index) {
  return index < palette.size() ? palette[index] : 0;
}

// The pixel data of an uncompressed bitmap, checked for length before the
// picture is allocated.
const std::uint8_t* UncompressedBits(const ByteReader& in, std::size_t bitsAt, const Header& h) {
  // Rows are padded to 4 bytes. Three pixels of 24 bits take 9 bytes in a stride of 12, so two
  // rows need at least 12 + 9 = 21 bytes.
  const std::int64_t stride = ((h.width * h.bpp + 31) / 32) * 4;
  const std::int64_t rowBytes = (h.width * h.bpp + 7) / 8;
  // The last row may lack its padding; every pixel must be there.
  return in.At(bitsAt, static_cast<std::size_t>(stride * (h.height - 1) + rowBytes), "the pixel data is truncated");
}

void DecodeUncompressed(const ByteReader& in, std::size_t bitsAt, const Header& h, TBmpImage& out) {
  const std::int64_t stride = ((h.width * h.bpp + 31) / 32) * 4;
  const std::uint8_t* bits = UncompressedBits(in, bitsAt, h);
  const bool rgb16 = h.bpp == 16 && !h.masksGiven;
  // The 5-5-5 layout used when a 16-bit file brings no masks; the top bit is ignored.
  const ChannelMask r16(0x7C00), g16(0x03E0), b16(0x001F);
  for (std::int64_t y = 0; y < h.height; ++y) {
    // The output is top-down, so a bottom-up file is read from its last stored row: with 3 rows, y
    // = 0 takes stored row 2.
    const std::uint8_t* row = bits + stride * (h.topDown ? y : h.height - 1 - y);
    std::uint32_t* dest = out.Pixels.data() + y * h.width;
    for (std::int64_t x = 0; x < h.width; ++x) {
      std::uint32_t value = 0;
      switch (h.bpp) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. At 4
        // bits, likewise, even x takes the high half of the byte.
        case 1: value = PaletteColor(out.Palette, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: value = PaletteColor(out.Palette, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: value = PaletteColor(out.Palette, row[x]); break;
        case 16: {
          const std::uint32_t v = row[2 * x] | (row[2 * x + 1] << 8);
          const ChannelMask& r = rgb16 ? r16 : h.red;
          const ChannelMask& g = rgb16 ? g16 : h.green;
          const ChannelMask& b = rgb16 ? b16 : h.blue;
          value = b.Extract(v) | (g.Extract(v) << 8) | (r.Extract(v) << 16);
          break;
        }
        case 24: value = row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16); break;
        case 32: {
          const std::uint8_t* p = row + 4 * x;
          const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
          if (h.masksGiven)
            value = h.blue.Extract(v) | (h.green.Extract(v) << 8) | (h.red.Extract(v) << 16) | (h.alpha.Extract(v) << 24);
          else
            value = v;  // the fourth byte is kept as the framework keeps it
          break;
        }
      }
      dest[x] = value;
    }
  }
}

// Run-length data of 8 or 4 bits, bottom row first.  Pixels the data skips
// keep the colour of index 0; runs past the edges are clipped.  Without
// `out` the data is only walked through, so that a damaged stream is
// refused before the picture is allocated.
void DecodeRle(const ByteReader& in, std::size_t bitsAt, const Header& h, TBmpImage* out) {
  const bool four = h.compression == kBI_RLE4;
  if (out) std::fill(out->Pixels.begin(), out->Pixels.end(), PaletteColor(out->Palette, 0));
  std::int64_t x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](std::uint8_t index) {
    if (out && x < h.width && y < h.height)
      out->Pixels[static_cast<std::size_t>((h.height - 1 - y) * h.width + x)] = PaletteColor(out->Palette, index);
    // Counts clipped pixels too, and those of the pass without output, so both passes follow the
    // same positions through the data.
    ++x;
  };
  std::size_t pos = bitsAt;
  auto next = [&]() -> std::uint8_t { return *in.At(pos++, 1, "the compressed pixel data is truncated"); };
  for (;;) {
    // Once every row is passed the data may end without an end-of-bitmap code; before that,
    // running out of bytes raises.
    if (y >= h.height) break;
    const std::uint8_t count = next();
    const std::uint8_t value = next();
    if (count > 0) {
      // A 4-bit run alternates the two halves of its byte: count 5 with value 0x12 gives 1, 2, 1,
      // 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      // Moves right, then up, relative to the current position. The two bytes must be read in this
      // order.
      x += next();
      y += next();
    } else {  // absolute run of `value` pixels, padded to a word
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      const std::uint8_t* run = in.At(pos, bytes, "the compressed pixel data is truncated");
      for (int i = 0; i < value; ++i) put(four ? ((i & 1) ? run[i / 2] & 0xF : run[i / 2] >> 4) : run[i]);
      // Skips the pad byte that keeps codes on even lengths: five 4-bit pixels take 3 bytes, so
      // the position moves by 4.
      pos += bytes + (bytes & 1);
    }
  }
}

}  // namespace

TBmpImage DecodeBmp(const std::uint8_t* data, std::size_t size) {
  const ByteReader in(data, size);
  const Header h = ReadHeader(in);
  TBmpImage out;
  out.Width = static_cast<int>(h.width);
  out.Height = static_cast<int>(h.height);
  out.BitsPerPixel = h.bpp;
  // The green mask alone decides: six bits at 0x07E0 mean 5-6-5. EncodeBmp writes the same mask,
  // so the flag survives a save and reload.
  out.Rgb565 = h.bpp == 16 && h.masksGiven && h.green.mask == 0x07E0;
  if (h.bpp <= 8) out.Palette = ReadPalette(in, h);

  std::size_t bitsAt = in.U32(10);
  // With no offset in the file header, the pixels are taken to follow the colour table directly.
  if (bitsAt == 0) bitsAt = h.paletteOffset + h.paletteCount * h.paletteEntrySize;
  if (bitsAt >= size) Invalid("the pixel data is missing");
  // Whatever the file cannot hold is refused before the picture is
  // allocated, so that a bad file costs memory in proportion to its size.
  const bool rle = h.compression == kBI_RLE8 || h.compression == kBI_RLE4;
  if (rle)
    DecodeRle(in, bitsAt, h, nullptr);
  else
    UncompressedBits(in, bitsAt, h);
  out.Pixels.assign(static_cast<std::size_t>(h.width * h.height), 0);
  if (rle)
    DecodeRle(in, bitsAt, h, &out);
  else
    DecodeUncompressed(in, bitsAt, h, out);
  return out;
}

// Above 8 bits there is no table and the result is empty. Pixels matters only at 8 bits, where the
// colours used are listed in order of first appearance, without their fourth byte.
std::vector<std::uint32_t> DefaultBmpPalette(int BitsPerPixel, const std::vector<std::uint32_t>& Pixels) {
  switch (BitsPerPixel) {
    case 1:
      return {0x000000, 0xFFFFFF};
    case 4:
      return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
              0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    case 8: {
      std::vector<std::uint32_t> used;
      std::unordered_map<std::uint32_t, bool> seen;
      for (std::uint32_t p : Pixels) {
        const std::uint32_t rgb = p & 0xFFFFFF;
        if (seen.emplace(rgb, true).second) {
          // This is the 257th distinct colour. Emptying the list marks the exact table as
          // impossible and leads to the cube below.
          if (used.size() == 256) {
            used.clear();
            break;
          }
          used.push_back(rgb);
        }
      }
      // A picture without pixels still gets one black entry, so an 8-bit table is never empty.
      if (!used.empty() || Pixels.empty()) return used.empty() ? std::vector<std::uint32_t>{0} : used;
      std::vector<std::uint32_t> cube(256);
      for (std::uint32_t i = 0; i < 256; ++i) {
        // Index bits are rrrgggbb, each part scaled to 0..255. Index 36 is 001 001 00, so red and
        // green are 255 / 7 = 36 and blue is 0.
        const std::uint32_t r = ((i >> 5) & 7) * 255 / 7, g = ((i >> 2) & 7) * 255 / 7, b = (i & 3) * 255 / 3;
        cube[i] = (r << 16) | (g << 8) | b;
      }
      return cube;
    }
    default:
      return {};
  }
}

namespace {

// Finds the closest table entry and remembers the answer per colour, so the table is searched once
// for each distinct colour. It keeps a reference, so the table must outlive it and stay unchanged.
class NearestIndex {
public:
  explicit NearestIndex(const std::vector<std::uint32_t>& palette) : palette_(palette) {}
  std::uint8_t operator()(std::uint32_t pixel) {
    const std::uint32_t rgb = pixel & 0xFFFFFF;
    auto found = cache_.find(rgb);
    if (found != cache_.end()) return found->second;
    std::uint8_t best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < palette_.size(); ++i) {
      const long dr = long((rgb >> 16) & 0xFF) - long((palette_[i] >> 16) & 0xFF);
      const long dg = long((rgb >> 8) & 0xFF) - long((palette_[i] >> 8) & 0xFF);
      const long db = long(rgb & 0xFF) - long(palette_[i] & 0xFF);
      const long distance = dr * dr + dg * dg + db * db;
      // The negative start value makes the first entry win at once. The strict comparison gives
      // ties to the lower index.
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<std::uint8_t>(i);
      }
    }
    cache_.emplace(rgb, best);
    return best;
  }

private:
  const std::vector<std::uint32_t>& palette_;
  std::unordered_map<std::uint32_t, std::uint8_t> cache_;
};

// Writes into bytes that must already exist; neither this nor Put32 grows the buffer or checks the
// position.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = v & 0xFF;
  out[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
}

}  // namespace

// A negative size counts as 0, which gives a file of headers and table without rows. More pixels
// than width * height are accepted and the surplus is ignored.
std::vector<std::uint8_t> EncodeBmp(const TBmpImage& Image) {
  const int bpp = Image.BitsPerPixel;
  switch (bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: throw EInvalidGraphic("Bitmap image is not valid: the bit count is not 1, 4, 8, 16, 24 or 32");
  }
  const std::size_t width = static_cast<std::size_t>(std::max(Image.Width, 0));
  const std::size_t height = static_cast<std::size_t>(std::max(Image.Height, 0));
  if (Image.Pixels.size() < width * height) throw EInvalidGraphic("Bitmap image is not valid: pixel data is missing");

  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    palette = Image.Palette.empty() ? DefaultBmpPalette(bpp, Image.Pixels) : Image.Palette;
    // Cuts a table that is too long for the depth, so that every index NearestIndex returns fits
    // the pixel's bits.
    palette.resize(std::min<std::size_t>(palette.size(), std::size_t{1} << bpp));
  }
  const bool masks = bpp == 16 && Image.Rgb565;
  const std::size_t stride = ((width * bpp + 31) / 32) * 4;
  const std::size_t bitsAt = kFileHeaderSize + kInfoHeaderSize + (masks ? 12 : 0) + palette.size() * 4;
  // The zero fill is needed: it supplies row padding and unset header fields, and the 1-bit and
  // 4-bit cases below only OR bits into their bytes.
  std::vector<std::uint8_t> out(bitsAt + stride * height, 0);

  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(bitsAt));
  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, static_cast<std::uint32_t>(width));
  Put32(out, 22, static_cast<std::uint32_t>(height));
  Put16(out, 26, 1);
  Put16(out, 28, static_cast<std::uint32_t>(bpp));
  Put32(out, 30, masks ? kBI_BITFIELDS : kBI_RGB);
  Put32(out, 34, static_cast<std::uint32_t>(stride * height));
  // A short table is valid because its length is stored here. With 2 colours at 8 bits the pixels
  // start at 14 + 40 + 8 = 62.
  Put32(out, 46, static_cast<std::uint32_t>(palette.size()));
  std::size_t at = kFileHeaderSize + kInfoHeaderSize;
  if (masks) {
    Put32(out, at, 0xF800);
    Put32(out, at + 4, 0x07E0);
    Put32(out, at + 8, 0x001F);
    at += 12;
  }
  for (std::uint32_t entry : palette) {
    Put32(out, at, entry & 0xFFFFFF);
    at += 4;
  }

  NearestIndex nearest(palette);
  for (std::size_t y = 0; y < height; ++y) {
    // Source row 0 is the top one and goes to the end of the file, matching the positive height in
    // the header.
    std::uint8_t* row = out.data() + bitsAt + stride * (height - 1 - y);
    const std::uint32_t* src = Image.Pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t p = src[x];
      const std::uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      switch (bpp) {
        case 1: row[x >> 3] |= static_cast<std::uint8_t>((nearest(p) & 1) << (7 - (x & 7))); break;
        case 4: row[x >> 1] |= static_cast<std::uint8_t>((nearest(p) & 0xF) << ((x & 1) ? 0 : 4)); break;
        case 8: row[x] = nearest(p); break;
        case 16: {
          // Low bits are dropped, not rounded. Pure red becomes 31 << 11 = 0xF800 in 5-6-5 and 31
          // << 10 = 0x7C00 in 5-5-5.
          const std::uint32_t v = masks ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                        : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
          row[2 * x] = v & 0xFF;
          row[2 * x + 1] = (v >> 8) & 0xFF;
          break;
        }
        case 24:
          row[3 * x] = static_cast<std::uint8_t>(b);
          row[3 * x + 1] = static_cast<std::uint8_t>(g);
          row[3 * x + 2] = static_cast<std::uint8_t>(r);
          break;
        case 32: Put32(out, static_cast<std::size_t>(row - out.data()) + 4 * x, p); break;
      }
    }
  }
  return out;
}
