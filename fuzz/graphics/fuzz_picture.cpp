// The Data payload of a picture in a form file: a class name, then that
// graphic's own data (bitmaps with their size first, PNG and JPEG files).
#include <cstdint>

#include "vcl/graphics/Picture.h"
#include "vcl/graphics/kxjpeg.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

namespace {
const bool kRegistered = [] {
  TPicture::RegisterFileFormat("png", "Portable Network Graphics", PNGGraphicClass());
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", JPEGGraphicClass());
  return true;
}();
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream* stream = new TMemoryStream;
  TPicture* picture = new TPicture;
  try {
    stream->WriteBuffer(data, static_cast<std::int64_t>(size));
    stream->SetPosition(0);
    picture->ReadData(stream);
    stream->SetPosition(0);
    picture->LoadFromStream(stream);
  } catch (const Exception&) {
  }
  picture->Free();
  stream->Free();
  return 0;
}
