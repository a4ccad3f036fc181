// The interfaces of the helper library "helper.dll", as HivemillFinish
// uses them.  A helper library includes this header, implements the four
// interfaces and exports GetInstance.
//
// Rules of the boundary (the two sides may be built by different compilers
// and link different run-time libraries, so nothing is allocated on one
// side and freed on the other):
//
// - Objects are reference counted.  GetInstance and QueryInterface hand out
//   a pointer that carries one reference for the caller; the caller gives it
//   back with Release.  The helper deletes its objects itself.
// - Strings are 8-bit, zero-terminated, and belong to whoever passes them.
//   A string argument is only valid during the call; the callee copies what
//   it keeps.
// - A string result ("gives a string") comes back through a buffer that the
//   caller provides: the callee always stores the value's length in bytes,
//   without the terminating zero, in *length.  When buffer is not null and
//   size > *length it copies the value and a zero into buffer and returns
//   HELPER_S_OK; otherwise it leaves buffer untouched and returns
//   HELPER_E_BUFFER_TOO_SMALL, and the caller asks again with a buffer of
//   *length + 1 bytes.
// - Every operation returns a HelperResult; negative values are failures.
//   No C++ exception ever crosses the boundary.
#pragma once

#include <cstdint>

using HelperResult = std::int32_t;

// The constants here are plain constexpr (internal linkage) on purpose:
// inline variables become unique symbols with GCC, and a library holding
// such a symbol can never be unloaded again.

constexpr HelperResult HELPER_S_OK = 0;
constexpr HelperResult HELPER_E_NOINTERFACE = static_cast<HelperResult>(0x80004002u);
constexpr HelperResult HELPER_E_POINTER = static_cast<HelperResult>(0x80004003u);
constexpr HelperResult HELPER_E_FAIL = static_cast<HelperResult>(0x80004005u);
constexpr HelperResult HELPER_E_BUFFER_TOO_SMALL = static_cast<HelperResult>(0x8007007Au);

constexpr bool HelperSucceeded(HelperResult result) { return result >= 0; }

// Registry roots that Options::OpenStore accepts, as 32-bit handle values.
constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;

// The identifiers that GetInstance and QueryInterface take.
constexpr char IID_Helper[] = "{5C9ABD04-59E8-4686-8E32-FF648BB7FDD5}";
constexpr char IID_Localizer[] = "{CEAFD95D-A12E-4FFB-91D5-710330109877}";
constexpr char IID_Options[] = "{6D84DC42-1982-4CEE-A37E-5DF3BD71C1AD}";
constexpr char IID_Globals[] = "{E3B78765-F359-4D65-86A3-5FE2CA92922E}";

// The base of every interface.
class IHelperUnknown {
public:
  // Stores the interface named by iid (with a reference) in *object, or
  // nullptr and HELPER_E_NOINTERFACE when the object does not have it.
  virtual HelperResult QueryInterface(const char* iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

protected:
  ~IHelperUnknown() = default;  // objects end through Release only
};

// Texts of the application.
class Globals : public IHelperUnknown {
public:
  // The two parts of every message-box caption, joined with a blank.
  virtual HelperResult GetCaptionFirst(char* buffer, std::uint32_t size, std::uint32_t* length) = 0;
  virtual HelperResult GetCaptionSecond(char* buffer, std::uint32_t size, std::uint32_t* length) = 0;
  // The key path to which "Settings" is appended for the settings store.
  virtual HelperResult GetSettingsBase(char* buffer, std::uint32_t size, std::uint32_t* length) = 0;
  // Handed to Localizer::SetLanguageSource after the language is set.
  virtual HelperResult GetLanguageSource(char* buffer, std::uint32_t size, std::uint32_t* length) = 0;

protected:
  ~Globals() = default;
};

// Facts about the system.
class Helper : public IHelperUnknown {
public:
  virtual HelperResult GetWindowsFolder(char* buffer, std::uint32_t size, std::uint32_t* length) = 0;

protected:
  ~Helper() = default;
};

// The application's settings store.
class Options : public IHelperUnknown {
public:
  virtual HelperResult OpenStore(std::uint32_t root, const char* keyPath) = 0;
  // Called once, after the language default has been offered.
  virtual HelperResult CommitStart() = 0;
  virtual HelperResult CloseStore() = 0;
  // Offers a value to use while the store holds none under that name.
  virtual HelperResult SetDefault(const char* name, const char* value) = 0;
  virtual HelperResult ReadString(const char* name, char* buffer, std::uint32_t size, std::uint32_t* length) = 0;

protected:
  ~Options() = default;
};

// The language of the user interface.
class Localizer : public IHelperUnknown {
public:
  virtual HelperResult SetLanguage(const char* language) = 0;
  virtual HelperResult SetLanguageSource(const char* source) = 0;

protected:
  ~Localizer() = default;
};

// The factory.  param is 0, or for the Localizer the finisher's instance
// handle (pointer sized, so it is an intptr_t).  Returns the interface named
// by iid, as a pointer to its IHelperUnknown base that the caller may
// static_cast to that interface, with one reference for the caller; or
// nullptr.  C linkage and the platform's standard C calling convention.
using TGetInstanceProc = IHelperUnknown* (*)(const char* iid, std::intptr_t param);
extern "C" IHelperUnknown* GetInstance(const char* iid, std::intptr_t param);
