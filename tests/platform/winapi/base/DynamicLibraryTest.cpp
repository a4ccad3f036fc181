/*
 * Exercises the Windows-style module and command-line functions against the real Linux loader.
 * ExePath asks the kernel for the program's path, which is the expected value for both
 * GetModuleFileNameA and ParamStr(0). Failures show as a null or FALSE result, and some cases
 * check GetLastError as well.
 */
#include "winapi/base/DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "winapi/base/CommandLine.h"
#include "winapi/base/WinError.h"

namespace {

std::string ExePath() {
  char buffer[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, n) : std::string();
}

TEST(LoadLibraryA, LoadsFindsAndFrees) {
  HMODULE math = LoadLibraryA("libm.so.6");
  ASSERT_NE(math, nullptr);
  auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(math, "cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(GetProcAddress(math, "no_such_export"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_NE(GetModuleName(math).find("libm"), std::string::npos);
  EXPECT_EQ(FreeLibrary(math), TRUE);
}

TEST(LoadLibraryA, FailsForAMissingLibrary) {
  // Resets the last error so that the code checked below must come from this load.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadLibraryA("/nonexistent/helper.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_NE(GetLibraryErrorText().find("helper.dll"), std::string::npos);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "cos"), nullptr);
  EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

TEST(GetModuleFileNameA, NamesTheRunningProgram) {
  std::string exe = ExePath();
  ASSERT_FALSE(exe.empty());
  char buffer[PATH_MAX];
  EXPECT_EQ(GetModuleFileNameA(nullptr, buffer, sizeof buffer), exe.size());
  EXPECT_EQ(std::string(buffer), exe);
  EXPECT_EQ(GetModuleFileName(GetModuleHandleA(nullptr), buffer, sizeof buffer), exe.size());

  // Cut and still terminated when the buffer is too small.
  char small[5];
  // A cut copy returns the buffer size, 5, and not the path's length; it holds 4 characters and
  // the terminator.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::string(small), exe.substr(0, 4));
}

TEST(GetModuleHandleA, GivesTheProgramAndLoadedModulesWithoutLoading) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self, GetModuleHandleA(nullptr));
  // The program's handle is the loader's own, so a search through it also reaches libraries loaded
  // with the program, such as the one with malloc.
  EXPECT_EQ(self, static_cast<HMODULE>(dlopen(nullptr, RTLD_LAZY)));
  EXPECT_NE(GetProcAddress(self, "malloc"), nullptr);
  EXPECT_EQ(GetModuleHandleA("libnot-loaded-anywhere.so"), nullptr);
}

TEST(ParamStr, GivesTheProgramPathAndTheArguments) {
  EXPECT_EQ(ParamStr(0), ExePath());
  EXPECT_GE(ParamCount(), 0);
  // An index outside 0 to ParamCount gives an empty string on either side.
  EXPECT_EQ(ParamStr(ParamCount() + 1), "");
  EXPECT_EQ(ParamStr(-1), "");
  // gtest_discover_tests and a plain run both start the binary with
  // arguments of gtest's own form or none.
  for (int i = 1; i <= ParamCount(); ++i) EXPECT_EQ(ParamStr(i).rfind("--", 0), 0u) << ParamStr(i);
}

}  // namespace
