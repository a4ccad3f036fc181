/*
 * Turns the first command-line argument into one of four modes and carries it out: emptying and
 * removing the work folder, setting or blanking the RUN value of win.ini, or starting the main
 * program. RunMode selects and dispatches. Each mode works out its paths afresh from the reported
 * Windows folder, so the modes share no state, and they reach the system through the
 * TWindowsHelper they are given.
 */
#include "finisher/FinisherModes.h"

#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Process.h"

namespace {


// The short form of the path, or the path itself when the system has none
// that fits the buffer.
std::string ShortOrLongPath(TWindowsHelper& system, const std::string& path) {
  char buffer[ShortPathBufferSize];
  // A result that fits is the length without the terminating zero; for a buffer that is too small
  // it is the size needed, zero included. With 144 bytes, 143 is therefore the longest usable
  // result, and 0 or anything from 144 up falls back to the path.
  DWORD length = system.GetShortPathName(path, buffer, ShortPathBufferSize);
  if (length == 0 || length >= ShortPathBufferSize) return path;
  return std::string(buffer, length);
}

// An entry name from the enumeration that names something directly inside
// the folder.
bool IsOwnEntry(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void DeleteEntries(TWindowsHelper& system, const std::string& folder) {
  TSearchRec rec;
  if (system.FindFirst(folder + PathDelim + "*.*", CleanUpAttributes, rec) != 0) return;
  // Declared only after FindFirst succeeded, so a search that never opened is not closed; an
  // exception inside the loop still closes an open one.
  struct CloseGuard {
    TWindowsHelper& system;
    TSearchRec& rec;
    ~CloseGuard() { system.FindClose(rec); }
  } guard{system, rec};
  do {
    // The result is ignored: an entry that stays makes RemoveDir fail, and the next pass of
    // RunCleanUp tries it again.
    if (IsOwnEntry(rec.Name)) system.DeleteFile(folder + PathDelim + rec.Name);
  } while (system.FindNext(rec) == 0);
}

}  // namespace

TFinisherMode SelectMode(const std::vector<std::string>& Arguments) {
  if (Arguments.size() < 2) return cmLaunch;
  const std::string& first = Arguments[1];
  if (first == CleanUpSwitch) return cmCleanUp;
  if (first == RegisterSwitch) return cmRegister;
  if (first == UnregisterSwitch) return cmUnregister;
  return cmLaunch;
}

// Keeps the later joins from doubling the separator: "/win/" becomes "/win", from which
// WorkFolderOf makes "/win/Temp/Hivem". An empty folder stays empty.
std::string TrimWindowsFolder(const std::string& Reported) {
  if (!Reported.empty() && Reported.back() == PathDelim) return Reported.substr(0, Reported.size() - 1);
  return Reported;
}

std::string WorkFolderOf(const std::string& WindowsFolder) {
  return WindowsFolder + PathDelim + "Temp" + PathDelim + "Hivem";
}

std::string ProfileFileOf(const std::string& WindowsFolder) { return WindowsFolder + PathDelim + ProfileFileName; }

TLaunchCommand BuildLaunchCommand(const std::string& OwnPath, const std::string& WorkFolder) {
  std::string program = IncludeTrailingPathDelimiter(ExtractFileDir(OwnPath)) + MainProgramName;
  std::string done = DoneArgument + WorkFolder;
  return TLaunchCommand{"\"" + program + "\" " + done, {program, done}};
}

void RunCleanUp(TWindowsHelper& System) {
  const std::string work = WorkFolderOf(TrimWindowsFolder(System.WindowsFolder()));
  for (int pass = 1; pass <= MaxCleanUpPasses; ++pass) {
    // A link in place of the folder is removed itself; what it points at
    // is not the finisher's to empty.
    if (System.IsSymbolicLink(work)) {
      System.DeleteFile(work);
      return;
    }
    DeleteEntries(System, work);
    if (System.RemoveDir(ShortOrLongPath(System, work))) return;
    // Removal also fails when the folder is already gone or never existed; that counts as done and
    // needs no further pass.
    if (!System.DirectoryExists(ShortOrLongPath(System, work))) return;
    // No pause follows the last pass, so ten passes wait nine times 50 ms, 450 ms in all.
    if (pass < MaxCleanUpPasses) System.Pause(CleanUpPassPauseMs);
  }
}

void RunRegister(TWindowsHelper& System) {
  const std::string profile = ProfileFileOf(TrimWindowsFolder(System.WindowsFolder()));
  System.WriteProfileString(profile, StartSection, StartKey, System.ExtractShortPathName(System.OwnPath()));
}

void RunUnregister(TWindowsHelper& System) {
  const std::string profile = ProfileFileOf(TrimWindowsFolder(System.WindowsFolder()));
  // The key stays in the section with an empty value; it is not deleted.
  System.WriteProfileString(profile, StartSection, StartKey, "");
}

void RunLaunch(TWindowsHelper& System) {
  const std::string work = WorkFolderOf(TrimWindowsFolder(System.WindowsFolder()));
  System.Launch(BuildLaunchCommand(System.OwnPath(), work), SW_SHOWNORMAL);
}

void RunMode(const std::vector<std::string>& Arguments, TWindowsHelper& System) {
  switch (SelectMode(Arguments)) {
    case cmCleanUp: RunCleanUp(System); break;
    case cmRegister: RunRegister(System); break;
    case cmUnregister: RunUnregister(System); break;
    case cmLaunch: RunLaunch(System); break;
  }
}
