/*
 * Reports one fixed system version, NT 5.1 build 2600, either as a filled record or packed into a
 * DWORD.
 */
#include "winapi/base/Version.h"

#include "winapi/base/WinError.h"

namespace {
constexpr DWORD kMajor = 5;
constexpr DWORD kMinor = 1;
constexpr DWORD kBuild = 2600;
}  // namespace

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->dwMajorVersion = kMajor;
  info->dwMinorVersion = kMinor;
  info->dwBuildNumber = kBuild;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = '\0';
  return TRUE;
}

// With 5, 1 and 2600 (0xA28) this packs to 0x0A280105.
DWORD GetVersion() { return kMajor | (kMinor << 8) | (kBuild << 16); }
