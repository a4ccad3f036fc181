// A sample helper.dll for HivemillFinish on Linux.
//
// Globals gives the captions and the settings key, Helper a Windows folder
// of the user's choice, Options keeps the settings store as a section of
// helper.ini named after its registry key, and Localizer applies the
// language through the message catalogue named by the language source.

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>

#include "HelperSettings.h"
#include "finisher/HelperInterfaces.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/FileSystem.h"

namespace {

HelperResult Give(const std::string& value, char* buffer, std::uint32_t size, std::uint32_t* length) {
  if (!length) return HELPER_E_POINTER;
  *length = static_cast<std::uint32_t>(value.size());
  if (!buffer || size <= value.size()) return HELPER_E_BUFFER_TOO_SMALL;
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return HELPER_S_OK;
}

// Runs an operation and turns any exception into a failure: none may cross
// the boundary.
template <class F>
HelperResult Guarded(F&& operation) {
  try {
    return operation();
  } catch (...) {
    return HELPER_E_FAIL;
  }
}

template <class Interface>
class TCounted : public Interface {
public:
  explicit TCounted(const char* iid) : iid_(iid) {}
  virtual ~TCounted() = default;

  HelperResult QueryInterface(const char* iid, void** object) override {
    if (!object) return HELPER_E_POINTER;
    if (iid && std::strcmp(iid, iid_) == 0) {
      this->AddRef();
      *object = static_cast<Interface*>(this);
      return HELPER_S_OK;
    }
    *object = nullptr;
    return HELPER_E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++count_; }
  std::uint32_t Release() override {
    std::uint32_t left = --count_;
    if (left == 0) delete this;
    return left;
  }

private:
  const char* iid_;
  std::atomic<std::uint32_t> count_{1};
};

class TSampleGlobals : public TCounted<Globals> {
public:
  TSampleGlobals() : TCounted(IID_Globals) {}
  HelperResult GetCaptionFirst(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Guarded([&] { return Give(ReadHelperSetting("Globals", "CaptionFirst", "Hivemill"), b, s, l); });
  }
  HelperResult GetCaptionSecond(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Guarded([&] { return Give(ReadHelperSetting("Globals", "CaptionSecond", "Finish"), b, s, l); });
  }
  HelperResult GetSettingsBase(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Guarded([&] { return Give(ReadHelperSetting("Globals", "SettingsBase", "Software\\Hivemill\\"), b, s, l); });
  }
  HelperResult GetLanguageSource(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Guarded([&] { return Give(ReadHelperSetting("Globals", "LanguageSource", "hivemill"), b, s, l); });
  }
};

class TSampleHelper : public TCounted<Helper> {
public:
  TSampleHelper() : TCounted(IID_Helper) {}
  // The folder is made on first use, so that win.ini can be written there.
  HelperResult GetWindowsFolder(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Guarded([&] {
      std::string folder = ReadHelperSetting("Helper", "WindowsFolder", HelperDataPath("windows"));
      ForceDirectories(folder);
      return Give(folder, b, s, l);
    });
  }
};

const char* RootName(std::uint32_t root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    default: return nullptr;
  }
}

class TSampleOptions : public TCounted<Options> {
public:
  TSampleOptions() : TCounted(IID_Options) {}
  HelperResult OpenStore(std::uint32_t root, const char* keyPath) override {
    const char* rootName = RootName(root);
    if (!rootName || !keyPath) return HELPER_E_FAIL;
    section_ = std::string(rootName) + "\\" + keyPath;
    defaults_.clear();
    return HELPER_S_OK;
  }
  // The defaults offered so far become stored values where none exist.
  HelperResult CommitStart() override {
    if (section_.empty()) return HELPER_E_FAIL;
    return Guarded([&] {
      for (const auto& [name, value] : defaults_)
        if (!HelperSettingExists(section_, name)) WriteHelperSetting(section_, name, value);
      return HELPER_S_OK;
    });
  }
  HelperResult CloseStore() override {
    section_.clear();
    defaults_.clear();
    return HELPER_S_OK;
  }
  HelperResult SetDefault(const char* name, const char* value) override {
    if (section_.empty() || !name || !value) return HELPER_E_FAIL;
    defaults_[name] = value;
    return HELPER_S_OK;
  }
  HelperResult ReadString(const char* name, char* b, std::uint32_t s, std::uint32_t* l) override {
    if (section_.empty() || !name) return HELPER_E_FAIL;
    return Guarded([&] {
      auto offered = defaults_.find(name);
      return Give(ReadHelperSetting(section_, name, offered == defaults_.end() ? "" : offered->second), b, s, l);
    });
  }

private:
  std::string section_;
  std::map<std::string, std::string> defaults_;
};

class TSampleLocalizer : public TCounted<Localizer> {
public:
  TSampleLocalizer() : TCounted(IID_Localizer) {}
  // "DE" selects the catalogues of "de": gettext reads LANGUAGE first.
  HelperResult SetLanguage(const char* language) override {
    if (!language) return HELPER_E_POINTER;
    std::string code = LowerCase(language);
    if (code.empty()) return HELPER_S_OK;  // keep the user's own choice
    setenv("LANGUAGE", code.c_str(), 1);
    std::setlocale(LC_MESSAGES, "");
    return HELPER_S_OK;
  }
  // The source names the message catalogue (the text domain).
  HelperResult SetLanguageSource(const char* source) override {
    if (!source || !*source) return HELPER_E_FAIL;
    std::string folder = ReadHelperSetting("Localizer", "CatalogFolder", HelperDataPath("locale"));
    if (!bindtextdomain(source, folder.c_str()) || !textdomain(source)) return HELPER_E_FAIL;
    return HELPER_S_OK;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IHelperUnknown* GetInstance(const char* iid, std::intptr_t) {
  if (!iid) return nullptr;
  try {
    if (std::strcmp(iid, IID_Globals) == 0) return static_cast<Globals*>(new TSampleGlobals);
    if (std::strcmp(iid, IID_Helper) == 0) return static_cast<Helper*>(new TSampleHelper);
    if (std::strcmp(iid, IID_Options) == 0) return static_cast<Options*>(new TSampleOptions);
    if (std::strcmp(iid, IID_Localizer) == 0) return static_cast<Localizer*>(new TSampleLocalizer);
  } catch (const std::exception&) {
  }
  return nullptr;
}
