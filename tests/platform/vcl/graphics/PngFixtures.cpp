/*
 * Turns a plain description of an image into PNG bytes and back by calling libpng directly, and
 * edits chunks in such bytes. A test typically builds a pattern, writes it, passes the bytes to
 * the code under test and reads the result back for comparison. Rows are kept in the file's own
 * layout throughout, so raw can be compared byte for byte. Row size and sample positions follow
 * from colour type, depth and width, which must therefore be set before raw is filled or read.
 * libpng errors surface as std::runtime_error.
 */
#include "PngFixtures.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

std::size_t PngFixture::RowBytes() const {
  // Rounds up to whole bytes: 7 palette pixels at 2 bits are 14 bits, and (14 + 7) / 8 gives 2.
  return (static_cast<std::size_t>(width) * Channels() * bitDepth + 7) / 8;
}

int PngFixture::Channels() const {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

std::uint32_t PngFixture::Sample(int x, int y, int channel) const {
  const std::uint8_t* row = raw.data() + RowBytes() * y;
  const std::size_t index = static_cast<std::size_t>(x) * Channels() + channel;
  if (bitDepth == 16) return (row[2 * index] << 8) | row[2 * index + 1];
  if (bitDepth == 8) return row[index];
  // Packed samples start at the high end of the byte. At depth 2, sample 1 begins at bit 2 and is
  // shifted down by 8 - 2 - 2 = 4. There is no bounds check; x, y and channel must lie inside the
  // image.
  const std::size_t bit = index * bitDepth;
  return (row[bit / 8] >> (8 - bitDepth - bit % 8)) & ((1u << bitDepth) - 1);
}

PngFixture MakePatternFixture(int colorType, int bitDepth, int width, int height) {
  PngFixture f;
  f.colorType = colorType;
  f.bitDepth = bitDepth;
  f.width = width;
  f.height = height;
  // Zeros are required, since packed samples are ORed in below and unused bits at a row's end must
  // match in comparisons.
  f.raw.assign(f.RowBytes() * height, 0);
  const std::uint32_t maxValue = (1u << bitDepth) - 1;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = f.raw.data() + f.RowBytes() * y;
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < f.Channels(); ++c) {
        const std::size_t index = static_cast<std::size_t>(x) * f.Channels() + c;
        // The unsigned product wraps, giving a scattered but repeatable value. Pixel (1, 0),
        // channel 0, is 45 at depth 8.
        std::uint32_t v = static_cast<std::uint32_t>(x * 37 + y * 101 + c * 59 + x * y * 13) * 2654435761u;
        v = (v >> 7) & maxValue;
        if (colorType == 3) v %= std::min(5u, maxValue + 1);  // stay inside the palette
        if (bitDepth == 16) {
          row[2 * index] = v >> 8;
          row[2 * index + 1] = v & 0xFF;
        } else if (bitDepth == 8) {
          row[index] = static_cast<std::uint8_t>(v);
        } else {
          const std::size_t bit = index * bitDepth;
          row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bitDepth - bit % 8));
        }
      }
  }
  if (colorType == 3) {
    f.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 250, 240, 230};
    // A palette may not have more entries than the depth can index: 2 remain at depth 1, 4 at
    // depth 2, and all 5 from depth 4 on.
    f.palette.resize(3 * std::min(5u, maxValue + 1));
  }
  return f;
}

namespace {

// libpng requires that its error handler does not return; throwing satisfies this without setjmp.
void Fail(png_structp, png_const_charp message) { throw std::runtime_error(message); }
void Quiet(png_structp, png_const_charp) {}

// A read position in a borrowed byte vector, which must outlive the libpng calls.
struct Reader {
  const std::vector<std::uint8_t>* file;
  std::size_t pos = 0;
};

}  // namespace

std::vector<std::uint8_t> WriteFixturePng(const PngFixture& f) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
               f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (std::size_t i = 0; i + 2 < f.palette.size(); i += 3)
    palette.push_back(png_color{f.palette[i], f.palette[i + 1], f.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!f.paletteAlpha.empty())
    png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()), nullptr);
  if (f.hasTransparentColor) {
    png_color_16 c{};
    // libpng takes gray for greyscale images and red, green, blue for RGB, so slot 0 goes into
    // both gray and red.
    c.gray = f.transparent[0];
    c.red = f.transparent[0];
    c.green = f.transparent[1];
    c.blue = f.transparent[2];
    png_set_tRNS(png, info, nullptr, 0, &c);
  }
  png_write_info(png, info);
  // Gives 7 passes for Adam7 and 1 otherwise. Every pass is handed all the full rows; libpng picks
  // the pixels that belong to it.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < f.height; ++y) png_write_row(png, f.raw.data() + f.RowBytes() * y);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

PngFixture ReadFixturePng(const std::vector<std::uint8_t>& file) {
  PngFixture f;
  Reader reader{&file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // png_error ends in Fail, which throws, so the copy below never runs past the end of the file.
    if (n > r->file->size() - r->pos) png_error(p, "short");
    std::memcpy(out, r->file->data() + r->pos, n);
    r->pos += n;
  });
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &w, &h, &f.bitDepth, &f.colorType, &interlace, nullptr, nullptr);
  f.width = static_cast<int>(w);
  f.height = static_cast<int>(h);
  f.interlaced = interlace != 0;
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count))
    for (int i = 0; i < count; ++i) f.palette.insert(f.palette.end(), {palette[i].red, palette[i].green, palette[i].blue});
  png_bytep trans = nullptr;
  png_color_16p colour = nullptr;
  if (png_get_tRNS(png, info, &trans, &count, &colour)) {
    if (f.colorType == 3) {
      f.paletteAlpha.assign(trans, trans + count);
    } else {
      f.hasTransparentColor = true;
      f.transparent[0] = f.colorType == 0 ? colour->gray : colour->red;
      f.transparent[1] = colour->green;
      f.transparent[2] = colour->blue;
    }
  }
  // Must come before png_read_update_info and the reading of rows. No other conversion is
  // requested, so the rows arrive at the file's depth and fit RowBytes().
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  f.raw.assign(f.RowBytes() * f.height, 0);
  std::vector<png_bytep> rows(f.height);
  // The pointers lead into raw, which must not be resized until the image is read.
  for (int y = 0; y < f.height; ++y) rows[y] = f.raw.data() + f.RowBytes() * y;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return f;
}

void FixChunkCrc(std::vector<std::uint8_t>& file, std::size_t chunkAt) {
  const std::uint32_t length = (file[chunkAt] << 24) | (file[chunkAt + 1] << 16) | (file[chunkAt + 2] << 8) | file[chunkAt + 3];
  // The CRC covers type and data but not the length field, hence the start at +4 and the 4 extra
  // bytes. The length must already be right, as it also locates the stored CRC.
  const uLong crc = crc32(0, file.data() + chunkAt + 4, length + 4);
  const std::size_t at = chunkAt + 8 + length;
  file[at] = (crc >> 24) & 0xFF;
  file[at + 1] = (crc >> 16) & 0xFF;
  file[at + 2] = (crc >> 8) & 0xFF;
  file[at + 3] = crc & 0xFF;
}

std::size_t FindChunk(const std::vector<std::uint8_t>& file, const std::string& type) {
  // Skips the signature, then steps from chunk to chunk by length plus 12 bytes for length, type
  // and CRC. The offset returned is that of the length field, so a chunk's data begins 8 bytes
  // later.
  std::size_t at = 8;
  while (at + 8 <= file.size()) {
    const std::uint32_t length = (file[at] << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
    if (std::memcmp(file.data() + at + 4, type.data(), 4) == 0) return at;
    at += 12 + length;
  }
  return std::string::npos;
}
