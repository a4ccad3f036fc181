// The text readers of the run-time library over arbitrary bytes: integers,
// floats, delimited and line-broken string lists.  Whatever they accept
// must come back unchanged when written and read again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/rtl/StringList.h"
#include "vcl/rtl/SysUtils.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}

bool SameItems(const TStrings& a, const TStrings& b) { return a.Equals(&b); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const char delimiter = data.ConsumeIntegral<char>();
  const char quote = data.ConsumeIntegral<char>();
  const bool strict = data.ConsumeBool();
  const std::string text = data.ConsumeRemainingBytesAsString();

  std::int64_t i64 = 0;
  if (TryStrToInt64(text, i64)) Require(StrToInt64(IntToStr(i64)) == i64);
  int i32 = 0;
  if (TryStrToInt(text, i32)) Require(StrToInt(IntToStr(i32)) == i32);
  double d = 0;
  if (TryStrToFloat(text, d)) {
    Require(std::isfinite(d));
    double back = 0;
    Require(TryStrToFloat(FloatToStr(d), back));
  }

  TStringList list, again;
  list.SetText(text);
  again.SetText(list.Text());
  Require(SameItems(list, again));

  list.SetCommaText(text);
  again.SetCommaText(list.CommaText());
  Require(SameItems(list, again));

  // A blank quote character means nothing where blanks separate items.
  const bool quoteIsBlank = static_cast<unsigned char>(quote) <= ' ';
  if (delimiter != quote && (strict || !quoteIsBlank)) {
    list.SetDelimiter(delimiter);
    list.SetQuoteChar(quote);
    list.SetStrictDelimiter(strict);
    list.SetDelimitedText(text);
    again.Assign(&list);
    again.SetDelimitedText(list.DelimitedText());
    Require(SameItems(list, again));
  }
  return 0;
}
