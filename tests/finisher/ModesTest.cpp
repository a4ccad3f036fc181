// The modes in process, against a system that records what it is asked to
// do and touches nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "finisher/FinisherModes.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Process.h"

namespace {

using Lines = std::vector<std::string>;

// Except for OwnPath and FindNext, the overrides append their name and arguments to calls in order
// of arrival, and the tests compare that list. The fields above calls choose the answers, so a
// test sets them before it runs a mode.
class TRecordingSystem : public TWindowsHelper {
public:
  // The lambda reads windows when it is called, so a test can still change the folder after
  // construction. The base constructor runs before the member windows exists and therefore must
  // not call it.
  TRecordingSystem() : TWindowsHelper([this] { return windows; }) {}

  std::string windows = "/win/";
  std::string own = "/opt/Hive Mill/HivemillFinish";
  Lines entries = {".", "..", "a.tmp", ".hidden"};
  bool removeSucceeds = true;
  bool stillExists = true;
  bool workIsLink = false;
  std::string shortForm;   // empty: the system gives the long path
  DWORD shortLength = 0;   // non-zero: the length the system claims
  bool deleteThrows = false;
  Lines calls;

  std::string OwnPath() override { return own; }
  // Restarts at the first entry, so a further pass meets the same names again even though
  // DeleteFile reported success. An empty list returns 18 from here and leaves F.Name unset.
  int FindFirst(const std::string& Path, int Attr, TSearchRec& F) override {
    calls.push_back("FindFirst " + Path + " " + std::to_string(Attr));
    next_ = 0;
    return FindNext(F);
  }
  int FindNext(TSearchRec& F) override {
    if (next_ >= entries.size()) return 18;
    F.Name = entries[next_++];
    return 0;
  }
  void FindClose(TSearchRec&) override { calls.push_back("FindClose"); }
  bool DeleteFile(const std::string& FileName) override {
    calls.push_back("DeleteFile " + FileName);
    if (deleteThrows) throw Exception("refused");
    return true;
  }
  bool RemoveDir(const std::string& Dir) override {
    calls.push_back("RemoveDir " + Dir);
    return removeSucceeds;
  }
  bool DirectoryExists(const std::string& Dir) override {
    calls.push_back("DirectoryExists " + Dir);
    return stillExists;
  }
  bool IsSymbolicLink(const std::string& Path) override {
    calls.push_back("IsSymbolicLink " + Path);
    return workIsLink;
  }
  DWORD GetShortPathName(const std::string& LongPath, char* Buffer, DWORD Size) override {
    calls.push_back("GetShortPathName " + LongPath + " " + std::to_string(Size));
    // Claims a length without writing to Buffer, so the caller has to judge the length before it
    // uses the contents.
    if (shortLength) return shortLength;
    std::string form = shortForm.empty() ? LongPath : shortForm;
    // Follows the Windows convention: a buffer that is too small yields the size needed with the
    // terminator, a filled one the length without it. "/win/Temp/Hivem" has 15 characters, so Size
    // 15 returns 16 and Size 144 returns 15.
    if (form.size() + 1 > Size) return static_cast<DWORD>(form.size() + 1);
    std::memcpy(Buffer, form.c_str(), form.size() + 1);
    return static_cast<DWORD>(form.size());
  }
  std::string ExtractShortPathName(const std::string& FileName) override {
    calls.push_back("ExtractShortPathName " + FileName);
    return "/OPT/HIVEMI~1/HIVEMI~1";
  }
  void WriteProfileString(const std::string& FileName, const std::string& Section, const std::string& Key,
                          const std::string& Value) override {
    calls.push_back("WriteProfileString " + FileName + " [" + Section + "] " + Key + "=" + Value);
  }
  UINT Launch(const TLaunchCommand& Command, UINT ShowState) override {
    calls.push_back("Launch " + Command.CommandLine + " show " + std::to_string(ShowState));
    return 33;
  }
  // Returns at once, so tests with repeated passes do not wait.
  void Pause(int Milliseconds) override { calls.push_back("Pause " + std::to_string(Milliseconds)); }

private:
  std::size_t next_ = 0;
};

// Searching backwards from position 0 can match only at the start of the text. Longer lines count
// too, so "DeleteFile" alone counts deletions of whatever path.
long CountPrefix(const Lines& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

TEST(SelectMode, ComparesOnlyTheFirstArgumentExactly) {
  struct Case {
    Lines args;
    TFinisherMode mode;
  };
  // The string built with length 4 keeps its embedded zero. A comparison that stopped at the zero
  // would take it for "/r" and clean up instead of launching.
  const Case cases[] = {
      {{"prog"}, cmLaunch},          {{}, cmLaunch},
      {{"prog", "/r"}, cmCleanUp},   {{"prog", "/r", "/a"}, cmCleanUp},
      {{"prog", "/a"}, cmRegister},  {{"prog", "/na"}, cmUnregister},
      {{"prog", "/R"}, cmLaunch},    {{"prog", "/Na"}, cmLaunch},
      {{"prog", "-r"}, cmLaunch},    {{"prog", "/r\n"}, cmLaunch},
      {{"prog", ""}, cmLaunch},      {{"prog", std::string("/r\0x", 4)}, cmLaunch},
      {{"/r"}, cmLaunch},  // the program name itself is never a switch
  };
  for (const Case& c : cases) EXPECT_EQ(SelectMode(c.args), c.mode) << (c.args.size() > 1 ? c.args[1] : "(none)");
}

TEST(WorkFolderOf, CutsOneTrailingSeparatorOfTheWindowsFolder) {
  struct Case {
    const char* reported;
    const char* work;
  };
  // "/win//" loses one slash and keeps the other, hence the double slash in its result. "/" is cut
  // to an empty text, so it ends at the same work folder as "".
  const Case cases[] = {
      {"/win/", "/win/Temp/Hivem"}, {"/win", "/win/Temp/Hivem"}, {"/win//", "/win//Temp/Hivem"},
      {"/", "/Temp/Hivem"},         {"", "/Temp/Hivem"},         {"/a b/c", "/a b/c/Temp/Hivem"},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkFolderOf(TrimWindowsFolder(c.reported)), c.work) << c.reported;
  EXPECT_EQ(ProfileFileOf(TrimWindowsFolder("/win/")), "/win/win.ini");
}

TEST(BuildLaunchCommand, QuotesTheProgramAndNotTheWorkFolder) {
  TLaunchCommand command = BuildLaunchCommand("/opt/Hive Mill/HivemillFinish", "/win/Temp/Hivem");
  EXPECT_EQ(command.CommandLine, "\"/opt/Hive Mill/Hivemill.exe\" /Done:/win/Temp/Hivem");
  EXPECT_EQ(command.Arguments, (Lines{"/opt/Hive Mill/Hivemill.exe", "/Done:/win/Temp/Hivem"}));
  // The quotes exist only in the line; splitting removes them and gives back the two arguments.
  EXPECT_EQ(SplitCommandLine(command.CommandLine), command.Arguments);

  EXPECT_EQ(BuildLaunchCommand("/HivemillFinish", "/w").CommandLine, "\"/Hivemill.exe\" /Done:/w");

  // The stated line would split a work folder with a blank; the started
  // vector keeps it whole.
  TLaunchCommand blank = BuildLaunchCommand("/app/HivemillFinish", "/my win/Temp/Hivem");
  EXPECT_EQ(blank.CommandLine, "\"/app/Hivemill.exe\" /Done:/my win/Temp/Hivem");
  EXPECT_EQ(blank.Arguments, (Lines{"/app/Hivemill.exe", "/Done:/my win/Temp/Hivem"}));
  // The pieces are "/app/Hivemill.exe", "/Done:/my" and "win/Temp/Hivem", because only the program
  // is quoted.
  EXPECT_EQ(SplitCommandLine(blank.CommandLine).size(), 3u);
}

// Comparing the whole list fixes the order: the enumeration is closed before the folder is
// removed. "." and ".." are skipped by name, while ".hidden" is an ordinary entry, so a test for a
// leading dot would be wrong.
TEST(RunCleanUp, DeletesEveryEntryThenRemovesTheFolder) {
  TRecordingSystem system;
  RunCleanUp(system);
  EXPECT_EQ(system.calls, (Lines{
                              "IsSymbolicLink /win/Temp/Hivem",
                              "FindFirst /win/Temp/Hivem/*.* 63",
                              "DeleteFile /win/Temp/Hivem/a.tmp",
                              "DeleteFile /win/Temp/Hivem/.hidden",
                              "FindClose",
                              "GetShortPathName /win/Temp/Hivem 144",
                              "RemoveDir /win/Temp/Hivem",
                          }));
}

// RemoveDir fails but the folder no longer exists, which counts as done: the existence check is
// the last call, with no pause and no second pass.
TEST(RunCleanUp, StopsWhenTheFolderIsGoneAfterAFailedRemoval) {
  TRecordingSystem system;
  system.removeSucceeds = false;
  system.stillExists = false;
  RunCleanUp(system);
  EXPECT_EQ(CountPrefix(system.calls, "FindFirst"), 1);
  EXPECT_EQ(system.calls.back(), "DirectoryExists /win/Temp/Hivem");
}

// stillExists stays true, so each removal fails and the passes run out. Pauses lie between passes,
// which makes them one fewer than the passes, and the failure raises no exception.
TEST(RunCleanUp, GivesUpSilentlyAfterTheLastPass) {
  TRecordingSystem system;
  system.removeSucceeds = false;
  RunCleanUp(system);
  EXPECT_EQ(CountPrefix(system.calls, "FindFirst"), MaxCleanUpPasses);
  EXPECT_EQ(CountPrefix(system.calls, "RemoveDir"), MaxCleanUpPasses);
  EXPECT_EQ(CountPrefix(system.calls, "Pause 50"), MaxCleanUpPasses - 1);
}

TEST(RunCleanUp, UsesTheShortFormOnlyWhenItFits) {
  TRecordingSystem fits;
  fits.shortForm = "/WIN/TEMP/HIVEM";
  fits.removeSucceeds = false;
  fits.stillExists = false;
  RunCleanUp(fits);
  EXPECT_EQ(CountPrefix(fits.calls, "RemoveDir /WIN/TEMP/HIVEM"), 1);
  EXPECT_EQ(CountPrefix(fits.calls, "DirectoryExists /WIN/TEMP/HIVEM"), 1);

  // A claimed length of 144 equals the buffer size and leaves no room for the terminator, so it is
  // refused just like 500. The long path is then used, and the buffer, which the recorder left
  // unwritten, is not.
  for (DWORD claimed : {DWORD(144), DWORD(500)}) {
    TRecordingSystem tooLong;
    tooLong.shortLength = claimed;
    RunCleanUp(tooLong);
    EXPECT_EQ(tooLong.calls.back(), "RemoveDir /win/Temp/Hivem") << claimed;
  }
}

// The exception comes from the first real entry. FindClose as the last call shows that the search
// is released while the exception passes on and that no removal is tried afterwards.
TEST(RunCleanUp, ClosesTheEnumerationWhenAnExceptionPasses) {
  TRecordingSystem system;
  system.deleteThrows = true;
  EXPECT_THROW(RunCleanUp(system), Exception);
  EXPECT_EQ(system.calls.back(), "FindClose");
}

TEST(RunCleanUp, TouchesOnlyEntriesDirectlyInsideTheFolder) {
  TRecordingSystem system;
  // Names that are empty or contain a separator are passed over, since appending them to the
  // folder would address something other than a direct entry. Of the five, only "ok" is left.
  system.entries = {"..", "../escape", "", "sub/inner", "ok"};
  RunCleanUp(system);
  EXPECT_EQ(CountPrefix(system.calls, "DeleteFile"), 1);
  EXPECT_EQ(CountPrefix(system.calls, "DeleteFile /win/Temp/Hivem/ok"), 1);
}

// The link check has to come before FindFirst; enumerating through the link would delete the files
// of its target. The link itself goes by DeleteFile, and RemoveDir is not called.
TEST(RunCleanUp, RemovesALinkInPlaceOfTheFolderWithoutEnteringIt) {
  TRecordingSystem system;
  system.workIsLink = true;
  RunCleanUp(system);
  EXPECT_EQ(system.calls, (Lines{"IsSymbolicLink /win/Temp/Hivem", "DeleteFile /win/Temp/Hivem"}));
}

// Both modes share one recorder, so the list also shows that unregistering does not ask for the
// program's path. It overwrites RUN with an empty value without reading what was there.
TEST(RunRegister, WritesTheShortOwnPathAndUnregisterAnEmptyValue) {
  TRecordingSystem system;
  RunRegister(system);
  RunUnregister(system);
  EXPECT_EQ(system.calls, (Lines{
                              "ExtractShortPathName /opt/Hive Mill/HivemillFinish",
                              "WriteProfileString /win/win.ini [WINDOWS] RUN=/OPT/HIVEMI~1/HIVEMI~1",
                              "WriteProfileString /win/win.ini [WINDOWS] RUN=",
                          }));
}

TEST(RunMode, LaunchStartsHivemillWithShowNormal) {
  TRecordingSystem system;
  // "/R" differs from "/r" in case and so falls through to launching. The program path comes from
  // own with the file name replaced, the work folder from windows.
  RunMode({"prog", "/R"}, system);
  EXPECT_EQ(system.calls,
            (Lines{"Launch \"/opt/Hive Mill/Hivemill.exe\" /Done:/win/Temp/Hivem show 1"}));
}

}  // namespace
