// The operating-system version, as the Win32 calls report it.
//
// This platform offers the NT family's API (Unicode-free 8-bit calls over
// the NT rules for paths, regions and GDI), so it answers as Windows XP
// does: platform VER_PLATFORM_WIN32_NT, version 5.1, build 2600.
#pragma once

#include "winapi/base/WinTypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
  char szCSDVersion[128] = {};
};
using OSVERSIONINFO = OSVERSIONINFOA;
using LPOSVERSIONINFOA = OSVERSIONINFOA*;

// Fills the record; FALSE with ERROR_INVALID_PARAMETER when the pointer is
// null or dwOSVersionInfoSize is not the record's size.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
inline BOOL GetVersionEx(LPOSVERSIONINFOA lpVersionInformation) { return GetVersionExA(lpVersionInformation); }
// Major version in the low byte, minor in the next; the high bit clear
// (the NT family), build number in the high word.
DWORD GetVersion();
