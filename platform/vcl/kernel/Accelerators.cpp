/*
 * Finds the first single ampersand in a caption and compares the character after it with a virtual
 * key code, ignoring case.
 */
#include "vcl/kernel/Accelerators.h"

#include <cctype>

bool IsAccel(WORD VK, const std::string& Str) {
  for (std::size_t I = 0; I + 1 < Str.size(); ++I) {
    if (Str[I] != '&') continue;
    const char Next = Str[I + 1];
    if (Next == '&') {
      ++I;  // "&&" shows one ampersand
      continue;
    }
    const int Key = std::toupper(static_cast<unsigned char>(Next));
    return Key == std::toupper(static_cast<int>(VK & 0xFF));
  }
  return false;
}
