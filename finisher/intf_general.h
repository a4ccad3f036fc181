// Binding the helper library's interfaces: the list of loaded libraries,
// one lazily bound slot per interface, and the start-up and end-of-process
// steps that use them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "finisher/HelperInterfaces.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/WinTypes.h"

// The libraries loaded so far, one per case-insensitive name.
class TLibraryList {
public:
  // A name without a folder is loaded from Folder (the finisher's own
  // folder), never through the current folder or a search path: a name
  // that does not resolve to an absolute path is not loaded at all.
  explicit TLibraryList(std::string Folder);
  ~TLibraryList();
  TLibraryList(const TLibraryList&) = delete;
  TLibraryList& operator=(const TLibraryList&) = delete;

  // The index of the name, compared without regard to case, or -1.
  int Find(const std::string& Name) const;
  // Loads the library; on success appends name and handle and returns the
  // handle, on failure returns nullptr and changes nothing.
  HMODULE Load(const std::string& Name);
  // Find, and Load when not found.
  HMODULE Get(const std::string& Name);
  // Frees every loaded library once, in the order loaded, and empties the
  // list.
  void Clear();

  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Names(int Index) const { return names_.at(static_cast<std::size_t>(Index)); }
  HMODULE Handles(int Index) const { return handles_.at(static_cast<std::size_t>(Index)); }
  // The file that Load opens for the name.
  std::string PathOf(const std::string& Name) const;

private:
  std::string folder_;
  std::vector<std::string> names_;
  std::vector<HMODULE> handles_;
};

// One interface reference, asked for at most once.
struct TInterfaceSlot {
  enum TState { ssEmpty, ssFailed, ssBound };
  TState State = ssEmpty;
  IHelperUnknown* Reference = nullptr;
};

// Binds the slot through the library's GetInstance: nothing when the slot
// already failed, its reference when bound; otherwise marks it failed
// before the attempt and stores what the factory returns.
IHelperUnknown* BindInterface(TInterfaceSlot& Slot, TLibraryList& Libraries, const std::string& LibraryName,
                              const char* Iid, std::intptr_t Param);

// How one service interface is found and named in reports.  The records
// point at the identifiers of HelperInterfaces.h, which are TU-local, so
// they are TU-local too.
struct THelperInterfaceInfo {
  const char* LibraryName;
  const char* Iid;
  const char* DisplayName;
};

inline constexpr char HelperLibraryName[] = "helper.dll";
constexpr THelperInterfaceInfo HelperInfo = {HelperLibraryName, IID_Helper, "helper.dll::Helper"};
constexpr THelperInterfaceInfo LocalizerInfo = {HelperLibraryName, IID_Localizer, "helper.dll::Localizer"};
constexpr THelperInterfaceInfo OptionsInfo = {HelperLibraryName, IID_Options, "helper.dll::Options"};
constexpr THelperInterfaceInfo GlobalsInfo = {HelperLibraryName, IID_Globals, "helper.dll::Globals"};

// The caption of a report when Globals, which gives captions, failed.
inline constexpr char FallbackCaption[] = "HivemillFinish";
inline constexpr char LoadErrorMessage[] =
    "An error occurred while loading library %s. \r\n\r\nIt may have been removed. Please reinstall the "
    "application. If the problem persists, contact technical support.";
inline constexpr char LanguageValueName[] = "Language";
inline constexpr char SettingsKeySuffix[] = "Settings";

// A helper operation that returned a failure.
class EHelperError : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EHelperError"; }
};

// Thrown after a report that ends the program; not an Exception, so that no
// handler meant for errors swallows it.
struct TProgramHalt {};

// The longest string result the finisher accepts from the helper, in
// bytes without the terminating zero: its texts are captions, folders and
// key paths, and a larger claimed length is refused before any buffer for
// it is allocated.
inline constexpr std::uint32_t MaxHelperStringLength = 65535;

// Reads a string result through the buffer protocol of HelperInterfaces.h.
// Raises EHelperError naming Operation when the call fails or the value is
// longer than MaxHelperStringLength.
std::string ReadHelperString(const std::function<HelperResult(char*, std::uint32_t, std::uint32_t*)>& Call,
                             const std::string& Operation);

// The helper library as the finisher uses it: the library list, the four
// slots, the message box and the start-up and end-of-process steps.
class THelperBinding {
public:
  THelperBinding(std::string LibraryFolder, HINSTANCE Instance);
  ~THelperBinding();
  THelperBinding(const THelperBinding&) = delete;
  THelperBinding& operator=(const THelperBinding&) = delete;

  // Each binds on first use; a failure is reported and throws TProgramHalt,
  // and the slot is never asked again.
  Globals& GlobalsIntf();
  Helper& HelperIntf();
  Options& OptionsIntf();
  Localizer& LocalizerIntf();

  // Binds Globals, Helper and Options, opens the settings store, offers
  // the locale's language as default, and applies the language.  Any
  // failure is reported and throws TProgramHalt.
  void StartUp();
  // Closes the store, releases the interfaces and frees the libraries.
  // Runs once; later calls do nothing.
  void ShutDown();

  // A message box with the caption from Globals (or FallbackCaption) and
  // the icon combined with MB_TOPMOST and MB_TASKMODAL.
  int ShowMessage(const std::string& Text, UINT Icon);
  // The Windows folder as the Helper reports it.
  std::string WindowsFolder();

  TLibraryList& Libraries() { return libraries_; }

private:
  IHelperUnknown& Require(TInterfaceSlot& slot, const THelperInterfaceInfo& info, std::intptr_t param);
  std::string Caption();
  void OfferLocaleLanguage(Options& options);
  static void ReleaseSlot(TInterfaceSlot& slot);

  TLibraryList libraries_;
  HINSTANCE instance_;
  TInterfaceSlot globals_, helper_, options_, localizer_;
  bool shutDown_ = false;
};

// The first two characters of the user's language abbreviation ("DE" for
// DEU); raises EOSError when the system has none.
std::string UserLanguageCode();

// Raises EHelperError "<display name>: <operation> failed (0x...)" for a
// failing result.
void CheckHelper(HelperResult Result, const THelperInterfaceInfo& Info, const char* Operation);
