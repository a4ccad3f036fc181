// The user's locale from arbitrary LC_ALL values: every item either fails
// cleanly or fits the buffer exactly as it reports, and the finisher's
// language code is at most two characters or an EOSError.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "finisher/intf_general.h"
#include "winapi/base/Locale.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr LCTYPE kItems[] = {LOCALE_ILANGUAGE,       LOCALE_SABBREVLANGNAME,  LOCALE_SENGLANGUAGE,
                             LOCALE_SISO639LANGNAME, LOCALE_SISO3166CTRYNAME, LOCALE_SNAME};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string value(reinterpret_cast<const char*>(data), size);
  value = value.substr(0, value.find('\0'));
  setenv("LC_ALL", value.c_str(), 1);

  for (LCTYPE item : kItems) {
    int needed = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, nullptr, 0);
    if (needed == 0) continue;
    Check(needed > 0 && needed < 64);
    char small[64];
    std::memset(small, '#', sizeof small);
    Check(GetLocaleInfoA(LOCALE_USER_DEFAULT, item, small, needed - 1) == 0);
    Check(small[0] == '#');
    Check(GetLocaleInfoA(LOCALE_USER_DEFAULT, item, small, needed) == needed);
    Check(std::strlen(small) + 1 == static_cast<std::size_t>(needed));
  }
  try {
    Check(UserLanguageCode().size() <= 2);
  } catch (const EOSError&) {
  }
  return 0;
}
