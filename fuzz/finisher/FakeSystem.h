// A system for the finisher's modes that records what it is asked and
// performs no file or process action.
#pragma once

#include <string>
#include <vector>

#include "finisher/SystemHelpers.h"

// Stands in for the real helper by overriding its system calls with fixed answers. File operations
// and profile writes are logged as text in Calls in the order they arrive, launches go to
// Launches, and Passes counts the listings begun. Deletions and folder removals report failure
// while every folder is said to exist, so a caller sees no progress however often it retries.
class TFakeSystem : public TWindowsHelper {
public:
  // The base class is constructed before windows_, so it receives a function that reads the member
  // when called; calling it during base construction would read a string that does not exist yet.
  TFakeSystem(std::string WindowsFolder, std::string OwnPath)
      : TWindowsHelper([this] { return windows_; }), windows_(std::move(WindowsFolder)), own_(std::move(OwnPath)) {}

  std::vector<std::string> Calls;
  std::vector<TLaunchCommand> Launches;
  int Passes = 0;

  std::string OwnPath() override { return own_; }
  // Every folder appears to hold the single entry ".", as FindNext then returns a nonzero result.
  int FindFirst(const std::string& Path, int, TSearchRec& F) override {
    ++Passes;
    Calls.push_back("FindFirst " + Path);
    F.Name = ".";
    return 0;
  }
  int FindNext(TSearchRec&) override { return 18; }
  void FindClose(TSearchRec&) override { Calls.push_back("FindClose"); }
  bool DeleteFile(const std::string& FileName) override {
    Calls.push_back("DeleteFile " + FileName);
    return false;
  }
  bool RemoveDir(const std::string& Dir) override {
    Calls.push_back("RemoveDir " + Dir);
    return false;
  }
  bool DirectoryExists(const std::string&) override { return true; }
  bool IsSymbolicLink(const std::string&) override { return false; }
  // A buffer that is too small stays untouched and the result counts the terminating zero; on
  // success it does not. A five-character path returns 6 for Size 5, and 5 for Size 6.
  DWORD GetShortPathName(const std::string& LongPath, char* Buffer, DWORD Size) override {
    if (LongPath.size() + 1 > Size) return static_cast<DWORD>(LongPath.size() + 1);
    LongPath.copy(Buffer, LongPath.size());
    Buffer[LongPath.size()] = '\0';
    return static_cast<DWORD>(LongPath.size());
  }
  std::string ExtractShortPathName(const std::string& FileName) override { return FileName; }
  void WriteProfileString(const std::string& FileName, const std::string& Section, const std::string& Key,
                          const std::string& Value) override {
    // A write passed to the real implementation returns early and leaves no entry in Calls.
    if (realProfile_) {
      TWindowsHelper::WriteProfileString(FileName, Section, Key, Value);
      return;
    }
    Calls.push_back("WriteProfileString " + FileName + "|" + Section + "|" + Key + "|" + Value);
  }
  UINT Launch(const TLaunchCommand& Command, UINT) override {
    Launches.push_back(Command);
    return 33;
  }
  void Pause(int) override {}

  // Lets profile writes reach the real TIniFile (on a scratch file).
  void UseRealProfile() { realProfile_ = true; }

private:
  std::string windows_;
  std::string own_;
  bool realProfile_ = false;
};
