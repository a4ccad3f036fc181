/*
 * Checks how a command line is split and how programs are started from an argument list or a line.
 * The start tests run a small shell script from WriteRecorder, which notes the arguments it
 * received in args.txt beside it, and WaitForFile collects that note because the program runs on
 * its own after the call returns.
 */
#include "winapi/base/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/winapi/base/TempFolder.h"
#include "winapi/base/WinError.h"

namespace {

using Args = std::vector<std::string>;

// Backslashes are special only in front of a quote, and the program name has simpler rules than
// the arguments. An empty line still gives one element, an empty program name.
TEST(SplitCommandLine, FollowsTheWindowsRules) {
  struct Case {
    const char* line;
    Args expected;
  };
  const Case cases[] = {
      {"prog", {"prog"}},
      {"\"C:\\Program Files\\a.exe\" /Done:C:\\x y", {"C:\\Program Files\\a.exe", "/Done:C:\\x", "y"}},
      {"prog  a\t b ", {"prog", "a", "b"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},       // 2n backslashes: n, and quoting toggles
      {"prog a\\\\\\\"b", {"prog", "a\\\"b"}},          // 2n+1: n and a literal quote
      {"prog a\\b\\\\c", {"prog", "a\\b\\\\c"}},       // no quote after: literal
      {"prog \"\"", {"prog", ""}},
      {"prog \"a\"\"b\"", {"prog", "a\"b"}},
      {"\"unterminated prog", {"unterminated prog"}},
      {"C:\\dir\\prog.exe arg", {"C:\\dir\\prog.exe", "arg"}},  // backslashes in the name stay
      {"", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.expected) << c.line;
}

// A script that writes its arguments, one per line, to a file beside it.
std::string WriteRecorder(const TempFolder& dir, const std::string& name) {
  // The script writes to a temporary name and then renames it, so a waiting test never reads a
  // half-written args.txt.
  std::string script = dir.Write(name,
                                 "#!/bin/sh\n"
                                 "out=\"$(dirname \"$0\")/args.txt\"\n"
                                 "printf '%s\\n' \"$0\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
  chmod(script.c_str(), 0755);
  return script;
}

std::string WaitForFile(const std::string& path) {
  // Polls for at most 500 times 10 ms, about five seconds. If the file never appears, the result
  // is an empty string and the caller's comparison fails.
  for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream file(path);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

TEST(WinExecArgv, StartsTheProgramWithItsArgumentsUnchanged) {
  TempFolder dir("kx process with blanks");
  std::string program = WriteRecorder(dir, "Hivemill.exe");
  // Blanks, shell syntax and an empty argument must all arrive as they are. If a shell took part,
  // the third one would create the file "injected".
  const Args args = {program, "/Done:/a folder/with blanks", "$(touch injected)", "a;b|c", ""};
  // By the WinExec convention, values above 31 mean success and lower ones are error codes.
  EXPECT_GT(WinExecArgv(args, SW_SHOWNORMAL), 31u);
  std::string expected;
  for (const std::string& a : args) expected += a + "\n";
  EXPECT_EQ(WaitForFile(dir / "args.txt"), expected);
  EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
}

TEST(WinExecArgv, LeavesNoChildToReap) {
  TempFolder dir;
  std::string program = WriteRecorder(dir, "prog");
  ASSERT_GT(WinExecArgv({program}, SW_SHOWNORMAL), 31u);
  // Waits until the program has really run, so the check below does not come too early.
  WaitForFile(dir / "args.txt");
  errno = 0;
  // With -1 any child would be found, running or finished; ECHILD says that there is none.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(WinExecArgv, ReportsAProgramThatCannotStart) {
  TempFolder dir;
  EXPECT_EQ(WinExecArgv({dir / "missing"}, SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExecArgv({dir / "missing/sub/prog"}, SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  std::string notExecutable = dir.Write("data", "not a program");
  chmod(notExecutable.c_str(), 0644);
  // Left out for root, to whom the usual permission checks do not apply.
  if (geteuid() != 0) {
    EXPECT_EQ(WinExecArgv({notExecutable}, SW_SHOWNORMAL), ERROR_ACCESS_DENIED);
  }
  EXPECT_EQ(WinExecArgv({}, SW_SHOWNORMAL), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), 0u);
}

TEST(WinExec, SplitsTheLineAndStartsTheProgram) {
  TempFolder dir("kx exec with blanks");
  std::string program = WriteRecorder(dir, "prog");
  // The program path contains blanks and would be cut at the first one without the quotes.
  std::string line = "\"" + program + "\" first \"second arg\"";
  EXPECT_GT(WinExec(line.c_str(), SW_SHOWNORMAL), 31u);
  EXPECT_EQ(WaitForFile(dir / "args.txt"), program + "\nfirst\nsecond arg\n");
}

}  // namespace
