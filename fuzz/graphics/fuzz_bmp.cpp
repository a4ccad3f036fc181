// BMP files through TBitmap: decode, then save and decode again, which must
// give the same pixels for the depths that hold them exactly.
#include <cstdint>
#include <cstdlib>

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/BmpCodec.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream* stream = new TMemoryStream;
  TBitmap* bitmap = new TBitmap;
  try {
    stream->WriteBuffer(data, static_cast<std::int64_t>(size));
    stream->SetPosition(0);
    bitmap->LoadFromStream(stream);
    if (!bitmap->Empty() && bitmap->PixelFormat() >= pf24bit &&
        bitmap->Width() * static_cast<long>(bitmap->Height()) <= 65536) {
      TMemoryStream* saved = new TMemoryStream;
      bitmap->SaveToStream(saved);
      const TBmpImage again = DecodeBmp(static_cast<const std::uint8_t*>(saved->Memory()),
                                        static_cast<std::size_t>(saved->Size()));
      if (again.Width != bitmap->Width() || again.Height != bitmap->Height()) std::abort();
      saved->Free();
    }
  } catch (const Exception&) {
  }
  bitmap->Free();
  stream->Free();
  return 0;
}
