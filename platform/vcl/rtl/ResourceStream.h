// A read-only stream over a resource of a module.
#pragma once

#include "vcl/rtl/Streams.h"
#include "winapi/base/Resources.h"

#include <string>

class TResourceStream : public TCustomMemoryStream {
  KX_CLASS(TResourceStream, TCustomMemoryStream)
public:
  // Opens resource ResName of type ResType in Instance; raises EResNotFound
  // "Resource <name> not found" when the module does not carry it.
  TResourceStream(HINSTANCE Instance, const std::string& ResName, LPCSTR ResType);
  // The same for a numbered resource (the framework's CreateFromID).
  TResourceStream(HINSTANCE Instance, int ResID, LPCSTR ResType);

  // Resources are read-only: raises EStreamError.
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;

protected:
  ~TResourceStream() override = default;

private:
  void Open(HINSTANCE Instance, LPCSTR Name, const std::string& Shown, LPCSTR ResType);
};
