/*
 * Keeps a process-wide table of the resources that modules register, guarded by one mutex.
 * FindResource returns a pointer to a table entry as its handle; LoadResource and SizeofResource
 * read that entry without the lock. The bytes are never copied, so handles and data are usable
 * only while the module stays loaded and registered.
 */
#include "winapi/base/Resources.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

const LPCSTR RT_BITMAP = MAKEINTRESOURCE(2);
const LPCSTR RT_RCDATA = MAKEINTRESOURCE(10);

namespace {

struct Resource {
  // Borrowed from the registering module, never freed here.
  const unsigned char* data;
  std::size_t size;
};

// Keys use the upper-cased name; numbered resources are "#<number>", as the
// resource compiler spells them.
using Key = std::tuple<HMODULE, std::string, std::string>;

// Numbers and strings share one key space: 10 becomes "#10" and "logo" becomes "LOGO". The number
// test comes first because such a pointer must not be read as text.
std::string KeyPart(LPCSTR nameOrId) {
  if (IS_INTRESOURCE(nameOrId)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(nameOrId));
  std::string s(nameOrId);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  // "#1001" and MAKEINTRESOURCE(1001) name the same resource.
  return s;
}

struct Table {
  std::mutex lock;
  std::map<Key, Resource> entries;
};

Table& table() {
  static Table* t = new Table;  // outlives every module's static destructors
  return *t;
}

}  // namespace

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return nullptr;
  return static_cast<HMODULE>(info.dli_fbase);
}

void RegisterModuleResource(HMODULE module, const char* type, const char* name,
                            const unsigned char* data, std::size_t size) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  // Registering the same key again overwrites the entry in place, so handles already given out
  // then show the new data.
  t.entries[{module, KeyPart(type), KeyPart(name)}] = Resource{data, size};
}

void UnregisterModuleResources(HMODULE module) {
  Table& t = table();
  std::lock_guard guard(t.lock);
  // Erasing the entries invalidates every handle found for this module.
  std::erase_if(t.entries, [module](const auto& e) { return std::get<0>(e.first) == module; });
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  Table& t = table();
  std::lock_guard guard(t.lock);
  auto it = t.entries.find({module, KeyPart(type), KeyPart(name)});
  if (it == t.entries.end()) return nullptr;
  // The handle is the table entry; entries never move in a std::map.
  return reinterpret_cast<HRSRC>(&it->second);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) { return FindResource(module, name, type); }

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) return nullptr;
  return const_cast<unsigned char*>(reinterpret_cast<const Resource*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) return 0;
  return static_cast<DWORD>(reinterpret_cast<const Resource*>(resource)->size);
}

// Nothing is released, as the data belongs to the module; in Win32, FALSE means success here.
BOOL FreeResource(HGLOBAL) { return FALSE; }
