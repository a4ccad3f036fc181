/*
 * Maps the Win32 module calls onto dlopen, dlsym, dlclose and dlinfo. Failures set the Win32 last
 * error, and those of the loader also store the dlerror text per thread for GetLibraryErrorText.
 * Module paths come from the loader's link map, or from /proc for the program itself, and
 * GetModuleFileNameA copies them into the caller's buffer.
 */
#include "winapi/base/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "winapi/base/WinError.h"

namespace {

thread_local std::string lastLoaderError;

void NoteLoaderError(DWORD code) {
  // dlerror hands out its text once and then clears it, so it is saved here.
  const char* text = dlerror();
  lastLoaderError = text ? text : "";
  SetLastError(code);
}

HMODULE ProgramModule() {
  // dlopen(nullptr) names the program; it is never unloaded, so one
  // reference held for the life of the process is harmless.
  static HMODULE self = static_cast<HMODULE>(dlopen(nullptr, RTLD_LAZY));
  return self;
}

std::string ProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    // readlink adds no terminator and cuts silently. A result that fills the buffer may be
    // incomplete, so it is read again with twice the space.
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  void* handle = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    NoteLoaderError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (!hModule || !lpProcName) {
    SetLastError(hModule ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Discards an older message, so the text saved on failure belongs to this lookup.
  dlerror();
  void* symbol = dlsym(hModule, lpProcName);
  if (!symbol) {
    NoteLoaderError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  if (!hLibModule) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dlclose(hLibModule) != 0) {
    NoteLoaderError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
  if (!lpModuleName) return ProgramModule();
  void* handle = dlopen(lpModuleName, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) {
    NoteLoaderError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(handle);  // NOLOAD added a reference; the module stays loaded
  return static_cast<HMODULE>(handle);
}

std::string GetModuleName(HMODULE hModule) {
  if (!hModule || hModule == ProgramModule()) return ProgramPath();
  link_map* map = nullptr;
  if (dlinfo(hModule, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name) {
    NoteLoaderError(ERROR_INVALID_HANDLE);
    return std::string();
  }
  return map->l_name;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  // Cleared first so that an empty name can be told apart: a loader failure has set its own code,
  // while a failed /proc read has not.
  SetLastError(ERROR_SUCCESS);
  std::string name = GetModuleName(hModule);
  if (name.empty()) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A 10-character name needs nSize 11; with nSize 5, four characters and the zero are written and
  // 5 is returned.
  if (name.size() + 1 > nSize) {
    std::memcpy(lpFilename, name.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, name.c_str(), name.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(name.size());
}

std::string GetLibraryErrorText() { return lastLoaderError; }
