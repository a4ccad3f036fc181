// Splitting a Windows command line, from arbitrary bytes: it must never
// crash, and quoting the pieces again by the same rules must give them back
// unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "winapi/base/Process.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Quotes one argument so that the splitting rules give it back: backslashes
// before a quotation mark or the closing quote are doubled, quotation marks
// escaped.
std::string Quote(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      quoted.append(backslashes * 2 + 1, '\\');
    } else {
      quoted.append(backslashes, '\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces = SplitCommandLine(line);
  Check(!pieces.empty());
  if (pieces[0].find('"') != std::string::npos) return 0;  // a program name cannot be quoted again

  std::string rebuilt = "\"" + pieces[0] + "\"";
  for (std::size_t i = 1; i < pieces.size(); ++i) rebuilt += " " + Quote(pieces[i]);
  Check(SplitCommandLine(rebuilt) == pieces);
  return 0;
}
