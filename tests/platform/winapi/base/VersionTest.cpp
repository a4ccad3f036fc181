// The version query answers as the NT family does.
#include <gtest/gtest.h>

#include "winapi/base/Version.h"
#include "winapi/base/WinError.h"

TEST(Version, AnswersAsTheNTFamily) {
  OSVERSIONINFOA Info;
  // The size field is not set here, so a freshly built record must already pass the size check.
  ASSERT_TRUE(GetVersionExA(&Info));
  EXPECT_EQ(Info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(Info.dwMajorVersion, 5u);
  EXPECT_EQ(Info.dwMinorVersion, 1u);
  EXPECT_EQ(Info.dwBuildNumber, 2600u);
  // The packed form has the major version in the low byte, the minor in the next and the build in
  // the high word: 5, 1 and 2600 give 0x0A280105.
  const DWORD Packed = GetVersion();
  EXPECT_EQ(Packed & 0xFF, Info.dwMajorVersion);
  EXPECT_EQ((Packed >> 8) & 0xFF, Info.dwMinorVersion);
  EXPECT_EQ(Packed & 0x80000000u, 0u) << "the high bit marks the Windows 9x family";
  EXPECT_EQ(Packed >> 16, Info.dwBuildNumber);
}

TEST(Version, RefusesARecordOfAnotherSize) {
  OSVERSIONINFOA Info;
  Info.dwOSVersionInfoSize = 20;
  // Cleared first, so the code found below must come from this call.
  SetLastError(0);
  EXPECT_FALSE(GetVersionExA(&Info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Info.dwPlatformId, 0u) << "nothing is filled in";
  EXPECT_FALSE(GetVersionExA(nullptr));
}
