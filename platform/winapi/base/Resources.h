// Named resources embedded into a module (a program or shared library).
//
// A module's resources are compiled into it by the CMake function
// kx_embed_resources() and registered when the module loads; they are
// looked up by module, type and name as FindResource does.  Types and names
// are strings compared case-insensitively, or numbers made with
// MAKEINTRESOURCE.
#pragma once

#include "winapi/base/WinTypes.h"

#include <cstdint>

// A number in place of a resource name or type.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// Standard resource types.
// Defined once in the library that owns them: an inline definition here
// would be made again in every library that uses one, and a library loaded
// later could then have its copy bound by ours and never unload.
extern const LPCSTR RT_BITMAP;  // MAKEINTRESOURCE(2)
extern const LPCSTR RT_RCDATA;  // MAKEINTRESOURCE(10)

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);

// The module that contains the given address (its load address), or
// nullptr.
HMODULE ModuleFromAddress(const void* address);

// Used by the generated registration code of kx_embed_resources().
void RegisterModuleResource(HMODULE module, const char* type, const char* name,
                            const unsigned char* data, std::size_t size);
void UnregisterModuleResources(HMODULE module);

namespace kx_module_detail {
// One anchor per module: its address tells which module a piece of code is
// in.  Internal linkage keeps each module's copy its own.
[[maybe_unused]] static const char anchor = 0;
}  // namespace kx_module_detail

// The module handle of the module whose code includes this header, as the
// framework's HInstance.
[[maybe_unused]] static HINSTANCE HInstance() { return ModuleFromAddress(&kx_module_detail::anchor); }
