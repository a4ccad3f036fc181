// Format and FormatFloat with a format string and arguments taken from the
// input: they may only ever raise EConvertError.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace {
TVarRec MakeArgument(FuzzedDataProvider& data) {
  switch (data.ConsumeIntegralInRange(0, 6)) {
    case 0: return TVarRec(data.ConsumeIntegral<std::int32_t>());
    case 1: return TVarRec(data.ConsumeIntegral<std::int64_t>());
    case 2: return TVarRec(data.ConsumeIntegral<std::uint64_t>());
    case 3: return TVarRec(data.ConsumeFloatingPoint<double>());
    case 4: return TVarRec(data.ConsumeRandomLengthString(32));
    case 5: return TVarRec(reinterpret_cast<const void*>(data.ConsumeIntegral<std::uintptr_t>()));
    default: return TVarRec(data.ConsumeIntegral<char>());
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  std::vector<TVarRec> args;
  const int count = data.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count; ++i) args.push_back(MakeArgument(data));
  const double value = data.ConsumeFloatingPoint<double>();
  const std::string fmt = data.ConsumeRemainingBytesAsString();
  try {
    const std::string text = Format(fmt, args);
    // Padding is bounded: the result cannot be absurdly larger than asked.
    if (text.size() > fmt.size() * (65535 + 400) + 1024) std::abort();
  } catch (const EConvertError&) {
  }
  (void)FormatFloat(fmt, value);
  return 0;
}
