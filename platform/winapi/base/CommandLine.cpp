/*
 * Reads the process arguments from /proc once, on first use, and serves the count and the single
 * arguments from that list, except for index 0, which comes from the module path.
 */
#include "winapi/base/CommandLine.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "winapi/base/DynamicLibrary.h"

namespace {

// The kernel keeps the arguments as NUL-terminated strings one after the
// other; reading them needs no cooperation from main.
const std::vector<std::string>& Arguments() {
  static const std::vector<std::string> arguments = [] {
    std::vector<std::string> result;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string::size_type start = 0;
    while (start < raw.size()) {
      // The bytes "app\0-x\0\0" give "app", "-x" and an empty argument; a last piece without a NUL
      // is kept too.
      std::string::size_type end = raw.find('\0', start);
      if (end == std::string::npos) end = raw.size();
      result.push_back(raw.substr(start, end - start));
      start = end + 1;
    }
    return result;
  }();
  return arguments;
}

}  // namespace

int ParamCount() {
  const std::vector<std::string>& arguments = Arguments();
  // The program name is not counted, and an unreadable file gives 0 instead of -1.
  return arguments.empty() ? 0 : static_cast<int>(arguments.size()) - 1;
}

std::string ParamStr(int Index) {
  if (Index == 0) return GetModuleName(nullptr);
  const std::vector<std::string>& arguments = Arguments();
  if (Index < 0 || static_cast<std::size_t>(Index) >= arguments.size()) return std::string();
  return arguments[static_cast<std::size_t>(Index)];
}
