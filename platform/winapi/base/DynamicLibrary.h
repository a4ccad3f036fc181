// Loading shared libraries and finding their exports, over dlopen.
//
// A module handle is the handle dlopen gives; loading the same file twice
// gives the same handle and needs two FreeLibrary calls, as in Win32.
#pragma once

#include <string>

#include "winapi/base/WinTypes.h"

// The file name is given to dlopen unchanged: a name without a separator is
// looked up in the system's library search path, so callers that must not
// depend on it pass an absolute path.  Every symbol is bound at load time.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL FreeLibrary(HMODULE hLibModule);

// nullptr gives the running program's own module (its instance handle);
// a name gives a module that is already loaded, without adding a reference.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

// The full path of the module's file; nullptr names the running program
// (from /proc/self/exe).  Returns the length copied without the
// terminating zero; when nSize is too small the name is cut, still
// terminated, nSize is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
inline DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  return GetModuleFileNameA(hModule, lpFilename, nSize);
}
// The same as a string, of any length; empty on failure.
std::string GetModuleName(HMODULE hModule);

// The text of the last loader failure of this thread, for diagnostics.
std::string GetLibraryErrorText();
