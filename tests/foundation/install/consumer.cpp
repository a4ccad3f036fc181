// Uses the installed library through its installed headers; exits 0 when
// the library loaded, initialized its units and computes as it should.
#include <cstdio>
#include <cstring>

#include "foundation/KxColorUtils.h"
#include "foundation/KxUtils.h"

int main() {
  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::printf("failed: %s\n", what);
      ++failures;
    }
  };
  check(GetColorFromString("#FF8000", 0) == static_cast<TColor>(RGB(255, 128, 0)), "colour from text");
  check(NTPresent(), "unit initialization ran on load");
#if defined(__x86_64__)
  check(CPUFlags.Contains(pcfSSE2), "processor features detected on load");
#endif
  unsigned char source[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  unsigned char dest[4] = {};
  const TRect rect{0, 0, 1, 1};
  KxResample2x32MMX(dest, 4, rect, source, 8, 0, 0);
  const unsigned char expected[4] = {6, 7, 8, 9};  // (0+4+8+12)/4 ...
  check(std::memcmp(dest, expected, 4) == 0, "2x resampling");
  if (failures == 0) std::printf("ok\n");
  return failures == 0 ? 0 : 1;
}
