/*
 * Carries out the modes' system services by forwarding them to the run-time library and the
 * Windows-style API. The only state is the callback that supplies the Windows folder. A search
 * keeps its position in the caller's TSearchRec, so FindFirst has to succeed before FindNext and
 * FindClose are used on the same record.
 */
#include "finisher/SystemHelpers.h"

#include <chrono>
#include <thread>

#include "vcl/rtl/IniFiles.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/CommandLine.h"
#include "winapi/base/Process.h"

TWindowsHelper::TWindowsHelper(std::function<std::string()> WindowsFolder) : windowsFolder_(std::move(WindowsFolder)) {}

TWindowsHelper::~TWindowsHelper() = default;

// Asks the callback on each call and caches nothing; an unset callback gives an empty string,
// where calling it would throw.
std::string TWindowsHelper::WindowsFolder() { return windowsFolder_ ? windowsFolder_() : std::string(); }

std::string TWindowsHelper::OwnPath() { return ParamStr(0); }

// The leading :: here and in the methods below selects the free function; without it the method
// would call itself.
int TWindowsHelper::FindFirst(const std::string& Path, int Attr, TSearchRec& F) { return ::FindFirst(Path, Attr, F); }

int TWindowsHelper::FindNext(TSearchRec& F) { return ::FindNext(F); }

void TWindowsHelper::FindClose(TSearchRec& F) { ::FindClose(F); }

bool TWindowsHelper::DeleteFile(const std::string& FileName) { return ::DeleteFile(FileName); }

bool TWindowsHelper::RemoveDir(const std::string& Dir) { return ::RemoveDir(Dir); }

bool TWindowsHelper::DirectoryExists(const std::string& Dir) { return ::DirectoryExists(Dir); }

bool TWindowsHelper::IsSymbolicLink(const std::string& Path) {
  int attr = ::FileGetAttr(Path, false);
  // faInvalid is tested first because it is -1, with every bit set, and would otherwise pass for a
  // link.
  return attr != faInvalid && (attr & faSymLink) != 0;
}

DWORD TWindowsHelper::GetShortPathName(const std::string& LongPath, char* Buffer, DWORD Size) {
  return ::GetShortPathNameA(LongPath.c_str(), Buffer, Size);
}

std::string TWindowsHelper::ExtractShortPathName(const std::string& FileName) {
  return ::ExtractShortPathName(FileName);
}

void TWindowsHelper::WriteProfileString(const std::string& FileName, const std::string& Section,
                                        const std::string& Key, const std::string& Value) {
  TIniFile ini(FileName);
  ini.WriteString(Section, Key, Value);
}

UINT TWindowsHelper::Launch(const TLaunchCommand& Command, UINT ShowState) {
  // Only the argument vector is started; CommandLine is not used here.
  return WinExecArgv(Command.Arguments, ShowState);
}

void TWindowsHelper::Pause(int Milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }
