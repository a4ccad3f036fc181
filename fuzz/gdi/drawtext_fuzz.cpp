// Any bytes as text and flags: DrawText and the extent calls stay inside the
// caller's buffer (DT_MODIFYSTRING may add at most four bytes), never split
// the bitmap's bounds, and leak no GDI object.
#include "winapi/gdi/Gdi.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct Surface {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 32);
  HGDIOBJ old = SelectObject(dc, bitmap);
  HFONT font = nullptr;
};
Surface& surface() {
  static Surface* s = new Surface;
  return *s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  Surface& s = surface();
  UINT flags;
  std::memcpy(&flags, data, 4);
  RECT r{data[4] % 64 - 8, data[5] % 32 - 8, data[6] % 80, data[7] % 48};
  const char* text = reinterpret_cast<const char*>(data + 8);
  int count = static_cast<int>(size - 8);

  // Room for what DT_MODIFYSTRING may write, fenced by a guard byte pattern.
  std::vector<char> buffer(std::size_t(count) + 4 + 16, '\x5A');
  std::memcpy(buffer.data(), text, std::size_t(count));
  DrawText(s.dc, buffer.data(), count, &r, flags);
  for (std::size_t i = std::size_t(count) + 4; i < buffer.size(); ++i)
    if (buffer[i] != '\x5A') std::abort();

  SIZE extent{};
  GetTextExtentPoint32(s.dc, text, count, &extent);
  int fit = 0;
  std::vector<int> partial(std::size_t(count) + 1, -1);
  GetTextExtentExPoint(s.dc, text, count, data[4] * 4, &fit, partial.data(), &extent);
  if (fit < 0 || fit > count) std::abort();
  return 0;
}
