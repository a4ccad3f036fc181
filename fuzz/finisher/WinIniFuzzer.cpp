// The finisher's update of win.ini through the real TIniFile: the input is
// a program path (its length in the first byte) and the rest a win.ini as
// found on the disk.  Register must leave the path in RUN and every other
// section as it was, unregister an empty RUN; a path the file cannot hold
// must leave the file untouched.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "finisher/FinisherModes.h"
#include "fuzz/finisher/FakeSystem.h"
#include "vcl/rtl/IniFiles.h"
#include "vcl/rtl/StringList.h"
#include "vcl/rtl/SysUtils.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& ScratchFolder() {
  static const std::string folder = [] {
    // tmpfs when there is one: the atomic writes flush every time.
    std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/kx-winini-fuzz-XXXXXX" : "/tmp/kx-winini-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// Every section but WINDOWS, as name=value lines in file order.
std::string OtherSections(TIniFile& ini) {
  TStringList sections;
  ini.ReadSections(&sections);
  std::string all;
  for (int i = 0; i < sections.Count(); ++i) {
    const std::string name = sections.Strings(i);
    if (SameText(name, "WINDOWS")) continue;
    TStringList values;
    ini.ReadSectionValues(name, &values);
    all += "[" + name + "]\n" + values.Text();
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t pathLength = std::min<std::size_t>(data[0], size - 1);
  std::string ownPath(reinterpret_cast<const char*>(data + 1), pathLength);
  std::string original(reinterpret_cast<const char*>(data + 1 + pathLength), size - 1 - pathLength);

  const std::string windows = ScratchFolder();
  const std::string profile = windows + "/win.ini";
  std::ofstream(profile, std::ios::binary | std::ios::trunc) << original;

  TIniFile ini(profile);
  const std::string othersBefore = OtherSections(ini);

  TFakeSystem system(windows + "/", ownPath);
  system.UseRealProfile();
  bool registered = true;
  try {
    RunRegister(system);
  } catch (const Exception&) {
    registered = false;
  }
  if (!registered) {
    Check(ReadFile(profile) == original);
    return 0;
  }
  Check(ini.ReadString("WINDOWS", "RUN", "<missing>") == Trim(ownPath));
  Check(OtherSections(ini) == othersBefore);

  RunUnregister(system);
  Check(ini.ValueExists("WINDOWS", "RUN"));
  Check(ini.ReadString("WINDOWS", "RUN", "<missing>").empty());
  Check(OtherSections(ini) == othersBefore);
  return 0;
}
