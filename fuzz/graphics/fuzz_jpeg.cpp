// JPEG files through TJPEGImage: decode, and save again when they load.
#include <cstdint>

#include "vcl/graphics/kxjpeg.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

// Loading or saving may raise an Exception, which ends the attempt quietly; the image and its
// input stream are freed after the handler.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream* stream = new TMemoryStream;
  TJPEGImage* jpeg = new TJPEGImage;
  try {
    stream->WriteBuffer(data, static_cast<std::int64_t>(size));
    stream->SetPosition(0);
    jpeg->LoadFromStream(stream);
    // The cast widens the product where long is wider than int; 256 by 256 pixels is the largest
    // square saved.
    if (jpeg->Width() * static_cast<long>(jpeg->Height()) <= 65536) {
      TMemoryStream* saved = new TMemoryStream;
      jpeg->SetCompressionQuality(50);
      jpeg->SaveToStream(saved);
      saved->Free();
    }
  } catch (const Exception&) {
  }
  jpeg->Free();
  stream->Free();
  return 0;
}
