/*
 * Finds a resource in a module and exposes its bytes through the inherited memory stream without
 * copying them. Both constructors lead to Open, which raises EResNotFound before any pointer is
 * set.
 */
#include "vcl/rtl/ResourceStream.h"

#include "vcl/rtl/RTLConsts.h"
#include "vcl/rtl/SysUtils.h"

TResourceStream::TResourceStream(HINSTANCE Instance, const std::string& ResName, LPCSTR ResType) {
  Open(Instance, ResName.c_str(), ResName, ResType);
}

TResourceStream::TResourceStream(HINSTANCE Instance, int ResID, LPCSTR ResType) {
  // An integer resource name holds 16 bits, so ResID has to lie within 0..65535.
  Open(Instance, MAKEINTRESOURCE(static_cast<WORD>(ResID)), IntToStr(ResID), ResType);
}

void TResourceStream::Open(HINSTANCE Instance, LPCSTR Name, const std::string& Shown, LPCSTR ResType) {
  HRSRC found = FindResource(Instance, Name, ResType);
  if (!found) throw EResNotFound(Format(SResNotFound, Shown));
  void* data = LockResource(LoadResource(Instance, found));
  SetPointer(data, SizeofResource(Instance, found));
}

std::int64_t TResourceStream::Write(const void*, std::int64_t) {
  throw EStreamError("Can't write to a read-only resource stream");
}
