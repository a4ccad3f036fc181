// Mode selection and the modes from arbitrary argument bytes: the input is
// split at zero bytes into the Windows folder, the program path and its
// arguments.  Nothing may crash, and each mode must do exactly its own work.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "finisher/FinisherModes.h"
#include "fuzz/finisher/FakeSystem.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Starting with one empty piece means pieces[0] exists even for empty input. Each zero byte opens
// a new piece, so the bytes a, 0, 0, b give "a", "" and "b", and a trailing zero leaves an empty
// last argument.
std::vector<std::string> Split(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back() += static_cast<char>(data[i]);
  }
  return pieces;
}

// With a start position of 0, rfind can match only at the very beginning, so this tests the prefix
// without searching the rest of the text.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces = Split(data, size);
  std::string windows = pieces[0];
  std::vector<std::string> arguments(pieces.begin() + 1, pieces.end());
  // Input without a zero byte yields no program path, and arguments[0] is read below, so a fixed
  // path fills the gap.
  if (arguments.empty()) arguments.push_back("/opt/app/HivemillFinish");

  TFakeSystem system(windows, arguments[0]);
  RunMode(arguments, system);

  // The fake system got the folder untrimmed, so the expected paths have to be built from the
  // trimmed form.
  const std::string work = WorkFolderOf(TrimWindowsFolder(windows));
  const std::string first = arguments.size() > 1 ? arguments[1] : std::string();
  // SelectMode sees the same arguments as RunMode did, so each case compares the recorded actions
  // with the mode that was due.
  switch (SelectMode(arguments)) {
    case cmCleanUp:
      Check(arguments.size() > 1 && first == "/r");
      Check(system.Launches.empty());
      // Passes counts FindFirst calls, so clean-up must have started exactly this many listings.
      Check(system.Passes == MaxCleanUpPasses);
      for (const std::string& call : system.Calls)
        Check(!StartsWith(call, "WriteProfileString") && !StartsWith(call, "DeleteFile"));
      break;
    case cmRegister:
    case cmUnregister:
      Check(first == "/a" || first == "/na");
      Check(system.Launches.empty() && system.Calls.size() == 1);
      // The one recorded call must carry the program path for "/a" and an empty value for "/na".
      Check(system.Calls[0] == "WriteProfileString " + TrimWindowsFolder(windows) + "/win.ini|WINDOWS|RUN|" +
                                   (first == "/a" ? arguments[0] : std::string()));
      break;
    case cmLaunch: {
      Check(first != "/r" && first != "/a" && first != "/na");
      Check(system.Calls.empty() && system.Launches.size() == 1);
      const TLaunchCommand& launch = system.Launches[0];
      Check(launch.Arguments.size() == 2);
      Check(launch.Arguments[1] == "/Done:" + work);
      Check(launch.CommandLine == "\"" + launch.Arguments[0] + "\" " + launch.Arguments[1]);
      const std::string& program = launch.Arguments[0];
      // The suffix is 12 characters long; testing the size first keeps the subtraction from
      // wrapping around on a shorter path.
      Check(program.size() >= 12 && program.compare(program.size() - 12, 12, "Hivemill.exe") == 0);
      break;
    }
  }
  return 0;
}
