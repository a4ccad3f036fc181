/*
 * Loads the helper library, binds its interfaces on demand and reads their values through
 * caller-provided buffers. THelperBinding asks Require for an interface, which goes through
 * BindInterface to TLibraryList and the library's GetInstance, and keeps the reference in a slot
 * until ShutDown. StartUp opens the settings store before it reads the language and hands it to
 * the Localizer. Failures there are shown in a message box and end as TProgramHalt; ShutDown
 * releases the references before the library is unloaded.
 */
#include "finisher/intf_general.h"

#include <cstdio>
#include <cstring>

#include "winapi/base/DynamicLibrary.h"
#include "winapi/base/Locale.h"
#include "winapi/base/MessageBox.h"
#include "winapi/base/WinError.h"

// ---- TLibraryList ------------------------------------------------------------

TLibraryList::TLibraryList(std::string Folder) : folder_(std::move(Folder)) {}

TLibraryList::~TLibraryList() { Clear(); }

int TLibraryList::Find(const std::string& Name) const {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (SameText(names_[i], Name)) return static_cast<int>(i);
  return -1;
}

// With the folder "/opt/app", "helper.dll" gives "/opt/app/helper.dll", while a name starting with
// a slash is kept as it is. Without a folder the name stays relative, and Load refuses it.
std::string TLibraryList::PathOf(const std::string& Name) const {
  if (!Name.empty() && Name[0] == '/') return Name;
  if (folder_.empty()) return Name;
  return folder_.back() == '/' ? folder_ + Name : folder_ + "/" + Name;
}

HMODULE TLibraryList::Load(const std::string& Name) {
  // Only an absolute path: a relative one would go through the current
  // folder or the loader's search path.
  std::string path = PathOf(Name);
  if (path.empty() || path[0] != '/') {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) return nullptr;
  // Both lists grow together, because Get uses the index that Find takes from names_ to read
  // handles_.
  names_.push_back(Name);
  handles_.push_back(handle);
  return handle;
}

HMODULE TLibraryList::Get(const std::string& Name) {
  int index = Find(Name);
  return index >= 0 ? handles_[static_cast<std::size_t>(index)] : Load(Name);
}

// Emptying the lists makes a second call harmless, as when the destructor runs after ShutDown has
// already cleared them.
void TLibraryList::Clear() {
  for (HMODULE handle : handles_) FreeLibrary(handle);
  handles_.clear();
  names_.clear();
}

// ---- Binding -------------------------------------------------------------------

IHelperUnknown* BindInterface(TInterfaceSlot& Slot, TLibraryList& Libraries, const std::string& LibraryName,
                              const char* Iid, std::intptr_t Param) {
  if (Slot.State == TInterfaceSlot::ssFailed) return nullptr;
  if (Slot.State == TInterfaceSlot::ssBound) return Slot.Reference;
  // Set before the attempt, so that each early return below, and an exception too, leaves the slot
  // failed and later calls return nullptr without trying again.
  Slot.State = TInterfaceSlot::ssFailed;
  HMODULE library = Libraries.Get(LibraryName);
  if (!library) return nullptr;
  auto factory = reinterpret_cast<TGetInstanceProc>(GetProcAddress(library, "GetInstance"));
  if (!factory) return nullptr;
  IHelperUnknown* reference = factory(Iid, Param);
  if (reference) {
    // The slot keeps the one reference that the factory handed out, and ReleaseSlot gives it back.
    // Callers of BindInterface only borrow the pointer and must not release it.
    Slot.Reference = reference;
    Slot.State = TInterfaceSlot::ssBound;
  }
  return reference;
}

std::string ReadHelperString(const std::function<HelperResult(char*, std::uint32_t, std::uint32_t*)>& Call,
                             const std::string& Operation) {
  // A value may change between two calls; a few rounds settle it.
  std::vector<char> buffer(256);
  // A value of 300 bytes fails the first round with length 300, the buffer grows to 301, and the
  // second round succeeds unless the value has grown meanwhile.
  for (int round = 0; round < 4; ++round) {
    std::uint32_t length = 0;
    HelperResult result = Call(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &length);
    if (HelperSucceeded(result)) {
      // Never trust the length beyond the buffer.
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }
    // A length below the buffer size contradicts the too-small result, since 255 bytes and a zero
    // fit into 256, so asking again would be pointless. The upper limit is checked before the
    // buffer grows, which keeps it to at most 65536 bytes.
    if (result != HELPER_E_BUFFER_TOO_SMALL || length < buffer.size() || length > MaxHelperStringLength) break;
    buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
  }
  throw EHelperError(Operation + " failed to give its value");
}

void CheckHelper(HelperResult Result, const THelperInterfaceInfo& Info, const char* Operation) {
  if (HelperSucceeded(Result)) return;
  char code[16];
  // The cast to unsigned prints the bit pattern of the negative result: HELPER_E_FAIL appears as
  // 0x80004005, ten characters that fit the 16 with their zero.
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(Result));
  throw EHelperError(std::string(Info.DisplayName) + ": " + Operation + " failed (" + code + ")");
}

std::string UserLanguageCode() {
  // Room for three letters and the terminating zero; the strnlen below then cuts the result to
  // two, or fewer if the text is shorter.
  char abbreviation[4] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, abbreviation, sizeof abbreviation) == 0)
    throw EOSError("The language of the user's locale has no abbreviation");
  return std::string(abbreviation, strnlen(abbreviation, 2));
}

// ---- THelperBinding -------------------------------------------------------------

THelperBinding::THelperBinding(std::string LibraryFolder, HINSTANCE Instance)
    : libraries_(std::move(LibraryFolder)), instance_(Instance) {}

THelperBinding::~THelperBinding() { ShutDown(); }

// Reporting is possible even when Globals itself fails to bind: its slot is already marked failed
// by then, so Caption uses the fallback and does not come back here.
IHelperUnknown& THelperBinding::Require(TInterfaceSlot& slot, const THelperInterfaceInfo& info, std::intptr_t param) {
  IHelperUnknown* reference = BindInterface(slot, libraries_, info.LibraryName, info.Iid, param);
  if (!reference) {
    ShowMessage(Format(LoadErrorMessage, info.DisplayName), MB_ICONERROR);
    throw TProgramHalt{};
  }
  return *reference;
}

// The downcast here and in the next three methods relies on each slot being bound only with its
// own info record, whose identifier names the type cast to.
Globals& THelperBinding::GlobalsIntf() { return static_cast<Globals&>(Require(globals_, GlobalsInfo, 0)); }

Helper& THelperBinding::HelperIntf() { return static_cast<Helper&>(Require(helper_, HelperInfo, 0)); }

Options& THelperBinding::OptionsIntf() { return static_cast<Options&>(Require(options_, OptionsInfo, 0)); }

Localizer& THelperBinding::LocalizerIntf() {
  return static_cast<Localizer&>(Require(localizer_, LocalizerInfo, reinterpret_cast<std::intptr_t>(instance_)));
}

std::string THelperBinding::Caption() {
  // Globals is never asked again once it failed, nor bound just for this.
  if (globals_.State != TInterfaceSlot::ssBound) return FallbackCaption;
  Globals& globals = *static_cast<Globals*>(globals_.Reference);
  // A caption that cannot be read must not replace the report being shown, so a failed read gives
  // the fallback.
  try {
    std::string first = ReadHelperString(
        [&](char* b, std::uint32_t s, std::uint32_t* l) { return globals.GetCaptionFirst(b, s, l); },
        "helper.dll::Globals: caption first part");
    std::string second = ReadHelperString(
        [&](char* b, std::uint32_t s, std::uint32_t* l) { return globals.GetCaptionSecond(b, s, l); },
        "helper.dll::Globals: caption second part");
    return first + " " + second;
  } catch (const Exception&) {
    return FallbackCaption;
  }
}

int THelperBinding::ShowMessage(const std::string& Text, UINT Icon) {
  std::string caption = Caption();
  return MessageBoxA(nullptr, Text.c_str(), caption.c_str(), Icon | MB_TOPMOST | MB_TASKMODAL);
}

std::string THelperBinding::WindowsFolder() {
  Helper& helper = HelperIntf();
  return ReadHelperString(
      [&](char* b, std::uint32_t s, std::uint32_t* l) { return helper.GetWindowsFolder(b, s, l); },
      "helper.dll::Helper: Windows folder");
}

// The default has to be offered before CommitStart. When the locale gives no code or SetDefault
// fails, the exception skips CommitStart as well, and StartUp carries on.
void THelperBinding::OfferLocaleLanguage(Options& options) {
  std::string code = UserLanguageCode();
  CheckHelper(options.SetDefault(LanguageValueName, code.c_str()), OptionsInfo, "language default");
  CheckHelper(options.CommitStart(), OptionsInfo, "commit at start");
}

void THelperBinding::StartUp() {
  try {
    Globals& globals = GlobalsIntf();
    // The result is not needed yet; binding now makes a missing Helper end the program at start-up
    // instead of in the middle of a mode.
    HelperIntf();
    Options& options = OptionsIntf();

    std::string key = ReadHelperString(
        [&](char* b, std::uint32_t s, std::uint32_t* l) { return globals.GetSettingsBase(b, s, l); },
        "helper.dll::Globals: settings base");
    // The suffix is joined directly, with no separator added between the base and "Settings".
    CheckHelper(options.OpenStore(HKEY_CURRENT_USER, (key + SettingsKeySuffix).c_str()), OptionsInfo, "open store");

    // Without a language from the locale the settings keep theirs.
    try {
      OfferLocaleLanguage(options);
    } catch (...) {
    }

    Localizer& localizer = LocalizerIntf();
    // Read after the default was offered, so that a store without a language can answer with the
    // locale's.
    std::string language = ReadHelperString(
        [&](char* b, std::uint32_t s, std::uint32_t* l) { return options.ReadString(LanguageValueName, b, s, l); },
        "helper.dll::Options: read string");
    CheckHelper(localizer.SetLanguage(language.c_str()), LocalizerInfo, "set language");

    std::string source = ReadHelperString(
        [&](char* b, std::uint32_t s, std::uint32_t* l) { return globals.GetLanguageSource(b, s, l); },
        "helper.dll::Globals: language source");
    CheckHelper(localizer.SetLanguageSource(source.c_str()), LocalizerInfo, "set language source");
  } catch (const TProgramHalt&) {
    // Require has already shown its message, so the halt passes on without a second one.
    throw;
  } catch (const Exception& error) {
    ShowMessage(error.Message(), MB_ICONEXCLAMATION);
    throw TProgramHalt{};
  } catch (const std::exception& error) {
    ShowMessage(error.what(), MB_ICONEXCLAMATION);
    throw TProgramHalt{};
  }
}

void THelperBinding::ReleaseSlot(TInterfaceSlot& slot) {
  // The slot is marked failed and emptied right after this, so a reference is released only once.
  if (slot.State == TInterfaceSlot::ssBound && slot.Reference) slot.Reference->Release();
  // Released references are gone for good: nothing binds them again.
  slot.State = TInterfaceSlot::ssFailed;
  slot.Reference = nullptr;
}

void THelperBinding::ShutDown() {
  if (shutDown_) return;
  // Set before the work starts, so the destructor's call after an explicit ShutDown returns at
  // once.
  shutDown_ = true;
  // Only a store that was bound is closed: an Options that failed is not
  // asked again at the end.
  if (options_.State == TInterfaceSlot::ssBound) static_cast<Options*>(options_.Reference)->CloseStore();
  ReleaseSlot(localizer_);
  ReleaseSlot(globals_);
  ReleaseSlot(helper_);
  ReleaseSlot(options_);
  // Must come last: CloseStore and Release run code inside the library, which may be unloaded
  // here.
  libraries_.Clear();
}
