// The framework's notes of the system: the version it runs on and the
// locale's script direction.
#include <gtest/gtest.h>

#include "vcl/rtl/SysUtils.h"
#include "winapi/base/Version.h"

TEST(SystemInfo, VersionIsTheNTFamilysAsGetVersionExReportsIt) {
  OSVERSIONINFOA Info;
  ASSERT_TRUE(GetVersionExA(&Info));
  EXPECT_EQ(Win32Platform, static_cast<int>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(Win32MajorVersion, static_cast<int>(Info.dwMajorVersion));
  EXPECT_EQ(Win32MinorVersion, static_cast<int>(Info.dwMinorVersion));
  EXPECT_EQ(Win32BuildNumber, static_cast<int>(Info.dwBuildNumber));
  EXPECT_TRUE(CheckWin32Version(5, 0));
  EXPECT_TRUE(CheckWin32Version(5, 1));
  EXPECT_FALSE(CheckWin32Version(5, 2));
  EXPECT_FALSE(CheckWin32Version(6));
}

TEST(SystemInfo, LocaleSplitsTheLanguageIdentifier) {
  EXPECT_EQ(SysLocale.PriLangID, static_cast<int>(SysLocale.DefaultLCID & 0x3FF));
  EXPECT_EQ(SysLocale.SubLangID, static_cast<int>((SysLocale.DefaultLCID >> 10) & 0x3F));
  // The tests run in an English or C locale: neither script is right to left.
  EXPECT_FALSE(SysLocale.MiddleEast);
}
