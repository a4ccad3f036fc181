// Any bytes as the stored image data of an image list: reading either
// raises EReadError and leaves the list as it was, or gives images that
// write back to the same bytes.
#include "vcl/controls/ImageList.h"
#include "vcl/rtl/Streams.h"

#include <cstdlib>
#include <cstring>

namespace {
class TStoreList : public TImageList {
public:
  TStoreList() : TImageList(nullptr) {}
  void Write(TStream* s) { WriteData(s); }
  void Read(TStream* s) { ReadData(s); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStoreList* list = new TStoreList;
  TMemoryStream* in = new TMemoryStream;
  in->WriteBuffer(data, std::int64_t(size));
  in->SetPosition(0);
  bool read = true;
  try {
    list->Read(in);
  } catch (const EReadError&) {
    read = false;
    if (list->Count() != 0) std::abort();  // a refused store changes nothing
  }
  if (read) {
    TMemoryStream* out = new TMemoryStream;
    list->Write(out);
    // What was read is the whole store followed by anything at all.
    if (out->Size() > std::int64_t(size) || std::memcmp(out->Memory(), data, std::size_t(out->Size())) != 0)
      std::abort();
    out->Free();
  }
  in->Free();
  list->Free();
  return 0;
}
