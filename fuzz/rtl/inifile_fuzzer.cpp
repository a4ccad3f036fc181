// The INI document over arbitrary bytes: reading and writing back must give
// the same bytes; writing one key changes only that key's line (or adds
// lines) and every other key keeps its value.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/rtl/IniFiles.h"
#include "vcl/rtl/SysUtils.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}

bool HasByteOrderMark(const std::string& bytes) { return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0; }

// The lines after a leading byte-order mark, each with its line break.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = HasByteOrderMark(bytes) ? 3 : 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string WithoutBreak(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

struct Entry {
  std::string section, key, value;
};

std::vector<Entry> AllValues(const TIniDocument& doc) {
  std::vector<Entry> result;
  for (const std::string& section : doc.Sections())
    for (const std::string& key : doc.Keys(section)) {
      std::string value;
      Require(doc.Find(section, key, value));
      result.push_back({section, key, value});
    }
  return result;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const std::string section = data.ConsumeRandomLengthString(16);
  const std::string key = data.ConsumeRandomLengthString(16);
  const std::string value = data.ConsumeRandomLengthString(32);
  const int operation = data.ConsumeIntegralInRange(0, 2);
  const std::string original = data.ConsumeRemainingBytesAsString();

  TIniDocument doc(original);
  Require(doc.Bytes() == original);
  const std::vector<Entry> before = AllValues(doc);

  if (operation == 1) {
    doc.DeleteKey(section, key);
    std::string ignored;
    Require(!doc.Find(section, key, ignored));
    return 0;
  }
  if (operation == 2) {
    doc.EraseSection(section);
    Require(!doc.SectionExists(section));
    for (const Entry& e : AllValues(doc)) Require(!AnsiSameText(e.section, Trim(section)));
    return 0;
  }

  bool existed = false;
  {
    std::string ignored;
    existed = doc.Find(section, key, ignored);
  }
  try {
    doc.Write(section, key, value);
  } catch (const EIniFileException&) {
    Require(doc.Bytes() == original);  // a refused write changes nothing
    return 0;
  }
  std::string read;
  Require(doc.Find(section, key, read));
  Require(read == Trim(value));
  for (const Entry& e : before) {
    if (AnsiSameText(e.section, Trim(section)) && AnsiSameText(e.key, Trim(key))) continue;
    std::string now;
    Require(doc.Find(e.section, e.key, now));
    Require(now == e.value);
  }

  // The layout: the old lines are all still there, in order; only the one
  // key line changed, or up to four lines were added.
  Require(HasByteOrderMark(doc.Bytes()) == HasByteOrderMark(original));
  const std::vector<std::string> oldLines = SplitLines(original);
  const std::vector<std::string> newLines = SplitLines(doc.Bytes());
  if (existed) {
    Require(newLines.size() == oldLines.size());
    int changed = 0;
    for (std::size_t i = 0; i < oldLines.size(); ++i) changed += oldLines[i] != newLines[i];
    Require(changed <= 1);
  } else {
    Require(newLines.size() > oldLines.size() && newLines.size() <= oldLines.size() + 4);
    std::size_t j = 0;
    for (const std::string& line : newLines)
      if (j < oldLines.size() && WithoutBreak(line) == WithoutBreak(oldLines[j])) ++j;
    Require(j == oldLines.size());
  }
  return 0;
}
