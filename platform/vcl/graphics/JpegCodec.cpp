/*
 * Decodes and encodes JPEG data in memory by driving libjpeg. The outer functions check the input,
 * install the error manager and call a Run function that holds the setjmp. A libjpeg error jumps
 * back there and becomes a false result, which the outer function turns into an exception after
 * destroying the codec object. Header reading and full decoding share one path, and the header
 * read leaves it once the dimensions are known.
 */
#include "vcl/graphics/JpegCodec.h"

#include <cstdio>
// libjpeg's header needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <string>

namespace {

// The base member must stay first: libjpeg stores only a pointer to it, and OnError casts that
// pointer back to the whole struct.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  // The text is formatted before the jump, because the codec object is destroyed before the
  // message is used.
  errors->base.format_message(info, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings that mean the data is cut short or damaged end the decoding.
void OnMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  const int code = info->err->msg_code;
  // Other warnings are dropped and decoding carries on.
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC)
    OnError(info);
}

[[noreturn]] void Fail(const char* message) {
  throw EJPEG(std::string("JPEG image is not valid: ") + message);
}

// Everything the decoder fills lives outside the function that calls
// setjmp, so that a longjmp skips no destructor.
struct DecodeState {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  TJpegPixels* out = nullptr;
  std::vector<std::uint8_t> row;
  bool tooLarge = false;
};

bool RunDecode(DecodeState& s, const std::uint8_t* data, std::size_t size, int scale, bool grayscale, bool fast,
               bool headerOnly) {
  // The first call returns 0 and falls through; a longjmp from OnError lands here again with 1.
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_decompress(&s.info);
  jpeg_mem_src(&s.info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.info, TRUE);
  const bool fileGrey = s.info.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  s.out->Grayscale = fileGrey;
  s.info.scale_num = 1;
  s.info.scale_denom = static_cast<unsigned>(scale);
  // libjpeg turns YCCK into CMYK but not into RGB, so four-ink files are decoded as CMYK and
  // converted in the loop below.
  s.info.out_color_space = grayscale || fileGrey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  if (fast) {
    s.info.dct_method = JDCT_IFAST;
    s.info.do_fancy_upsampling = FALSE;
  }
  jpeg_calc_output_dimensions(&s.info);
  // The limit applies to the scaled size and is tested before pixel memory is allocated. A 16384 x
  // 8192 file (2^27 pixels) is refused at scale 1 but passes at scale 2, as 8192 x 4096 (2^25).
  if (std::uint64_t{s.info.output_width} * s.info.output_height > kMaxJpegPixels) {
    s.tooLarge = true;
    return false;
  }
  s.out->Width = static_cast<int>(s.info.output_width);
  s.out->Height = static_cast<int>(s.info.output_height);
  if (headerOnly) return true;
  jpeg_start_decompress(&s.info);
  const std::size_t width = s.info.output_width;
  s.out->Pixels.assign(width * s.info.output_height, 0);
  s.row.assign(width * static_cast<std::size_t>(s.info.output_components), 0);
  while (s.info.output_scanline < s.info.output_height) {
    const std::size_t y = s.info.output_scanline;
    JSAMPROW rows[1] = {s.row.data()};
    jpeg_read_scanlines(&s.info, rows, 1);
    std::uint32_t* dst = s.out->Pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      if (s.info.out_color_space == JCS_GRAYSCALE) {
        const std::uint32_t g = s.row[x];
        dst[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
      } else if (s.info.out_color_space == JCS_CMYK) {
        // Adobe writes the inks inverted: each channel times black.
        const std::uint8_t* p = &s.row[4 * x];
        // With an inverted ink of 200 and an inverted black of 128, the channel is 200 * 128 / 255
        // = 100.
        const std::uint32_t r = p[0] * p[3] / 255, g = p[1] * p[3] / 255, b = p[2] * p[3] / 255;
        dst[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
      } else {
        const std::uint8_t* p = &s.row[4 * x];
        // The row holds blue, green, red and a filler byte; the filler is replaced by 0xFF.
        dst[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
      }
    }
  }
  jpeg_finish_decompress(&s.info);
  return true;
}

TJpegPixels Decode(const std::uint8_t* data, std::size_t size, int scale, bool grayscale, bool fast,
                   bool headerOnly) {
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) Fail("it does not start with a JPEG marker");
  // An unsupported scale falls back to full size instead of failing.
  if (scale != 1 && scale != 2 && scale != 4 && scale != 8) scale = 1;
  TJpegPixels out;
  DecodeState s;
  s.out = &out;
  // The error manager must be in place before RunDecode creates the decompressor, since creation
  // itself can report an error.
  s.info.err = jpeg_std_error(&s.errors.base);
  s.errors.base.error_exit = OnError;
  s.errors.base.emit_message = OnMessage;
  const bool ok = RunDecode(s, data, size, scale, grayscale, fast, headerOnly);
  // Runs on success and failure alike; info starts zeroed, so this also works when creation failed
  // early.
  jpeg_destroy_decompress(&s.info);
  // Tested before ok, because this refusal returns false without filling in a message.
  if (s.tooLarge) Fail("the picture is too large");
  if (!ok) Fail(s.errors.message);
  return out;
}

struct EncodeState {
  jpeg_compress_struct info{};
  ErrorManager errors{};
  // Starts null so that jpeg_mem_dest allocates the output itself; EncodeJpeg then has to release
  // it with free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<std::uint8_t> row;
};

bool RunEncode(EncodeState& s, const TJpegPixels& image, int quality, bool grayscale, bool progressive) {
  if (setjmp(s.errors.jump)) return false;
  jpeg_create_compress(&s.info);
  jpeg_mem_dest(&s.info, &s.buffer, &s.size);
  s.info.image_width = static_cast<JDIMENSION>(image.Width);
  s.info.image_height = static_cast<JDIMENSION>(image.Height);
  s.info.input_components = 4;
  s.info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&s.info);
  // Has to follow jpeg_set_defaults, which would otherwise choose the colour space again.
  if (grayscale) jpeg_set_colorspace(&s.info, JCS_GRAYSCALE);
  jpeg_set_quality(&s.info, std::clamp(quality, 1, 100), TRUE);
  // Comes after the colour space is settled, because the scan script depends on the number of
  // components.
  if (progressive) jpeg_simple_progression(&s.info);
  jpeg_start_compress(&s.info, TRUE);
  const std::size_t width = static_cast<std::size_t>(image.Width);
  s.row.assign(width * 4, 0);
  while (s.info.next_scanline < s.info.image_height) {
    const std::uint32_t* src = image.Pixels.data() + s.info.next_scanline * width;
    for (std::size_t x = 0; x < width; ++x) {
      s.row[4 * x] = src[x] & 0xFF;
      s.row[4 * x + 1] = (src[x] >> 8) & 0xFF;
      s.row[4 * x + 2] = (src[x] >> 16) & 0xFF;
      s.row[4 * x + 3] = 0xFF;
    }
    JSAMPROW rows[1] = {s.row.data()};
    jpeg_write_scanlines(&s.info, rows, 1);
  }
  jpeg_finish_compress(&s.info);
  return true;
}

}  // namespace

TJpegPixels DecodeJpeg(const std::uint8_t* data, std::size_t size, int scaleDenominator, bool grayscale, bool fast) {
  return Decode(data, size, scaleDenominator, grayscale, fast, false);
}

TJpegPixels ReadJpegHeader(const std::uint8_t* data, std::size_t size) {
  return Decode(data, size, 1, false, false, true);
}

std::vector<std::uint8_t> EncodeJpeg(const TJpegPixels& image, int quality, bool grayscale, bool progressive) {
  // Surplus pixels are accepted and ignored. The sides are widened before multiplying so the
  // product is not computed in int.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() < static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
    throw EJPEG("An empty JPEG image cannot be saved");
  EncodeState s;
  s.info.err = jpeg_std_error(&s.errors.base);
  s.errors.base.error_exit = OnError;
  const bool ok = RunEncode(s, image, quality, grayscale, progressive);
  std::vector<std::uint8_t> out;
  if (ok && s.buffer) out.assign(s.buffer, s.buffer + s.size);
  jpeg_destroy_compress(&s.info);
  if (s.buffer) free(s.buffer);
  if (!ok) throw EJPEG(std::string("The JPEG image could not be written: ") + s.errors.message);
  return out;
}
