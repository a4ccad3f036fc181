// PNG files through TPNGObject: decode, draw, then encode and decode again,
// which must give the same header and pixels.
#include <cstdint>
#include <cstdlib>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

// Each input gets a fresh image, target and stream, freed after the handler whether or not
// decoding raised an Exception. A mismatch calls abort, which no handler catches.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream* stream = new TMemoryStream;
  TPNGObject* png = new TPNGObject;
  TBitmap* target = new TBitmap;
  try {
    stream->WriteBuffer(data, static_cast<std::int64_t>(size));
    stream->SetPosition(0);
    png->LoadFromStream(stream);
    // Keeps drawing and re-encoding cheap: 64 by 64 pixels still passes, while larger images are
    // only decoded.
    if (png->Width() * static_cast<long>(png->Height()) <= 4096) {
      target->SetPixelFormat(pf32bit);
      // The target stays 8 by 8 whatever the image size, so larger images are drawn past its
      // edges.
      target->SetSize(8, 8);
      target->Canvas()->Draw(0, 0, png);
      const std::vector<std::uint8_t> encoded = EncodePng(png->Data(), 1);
      const TPngData again = DecodePng(encoded.data(), encoded.size());
      if (again.Header.ColorType != png->Header().ColorType || again.Header.BitDepth != png->Header().BitDepth ||
          again.Pixels != png->Data().Pixels || again.Alpha != png->Data().Alpha)
        std::abort();
    }
  } catch (const Exception&) {
  }
  target->Free();
  png->Free();
  stream->Free();
  return 0;
}
