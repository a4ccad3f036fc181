// A helper.dll whose every answer comes from a script of fuzz bytes.  Each
// string getter takes from the script how to answer: honestly, with a
// length that lies, filling the whole buffer without a terminating zero,
// or with a failure; every other operation takes whether it fails.  The
// library checks what the finisher hands back to it: a string the
// finisher read from an honest answer must arrive exactly as given (up to
// a zero byte in it).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "finisher/HelperInterfaces.h"

namespace {

const std::uint8_t* script = nullptr;
std::size_t scriptLeft = 0;
int references = 0;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint8_t Next() {
  if (scriptLeft == 0) return 0;
  --scriptLeft;
  return *script++;
}

std::uint32_t Next32() {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | Next();
  return v;
}

HelperResult Status() { return Next() == 0xFF ? HELPER_E_FAIL : HELPER_S_OK; }

// What the finisher should have read from the last successful answer of
// one getter, and whether that answer was honest.
struct TAnswer {
  bool honest = false;
  std::string value;
};

HelperResult Give(char* buffer, std::uint32_t size, std::uint32_t* length, TAnswer& answer) {
  const std::uint8_t mode = Next();
  std::string value;
  for (std::uint8_t n = Next(); n > 0 && scriptLeft > 0; --n) value += static_cast<char>(Next());
  if (!length) return HELPER_E_POINTER;
  answer.honest = false;
  switch (mode % 4) {
    case 0:  // as the rules say
      *length = static_cast<std::uint32_t>(value.size());
      if (!buffer || size <= value.size()) return HELPER_E_BUFFER_TOO_SMALL;
      std::memcpy(buffer, value.data(), value.size());
      buffer[value.size()] = '\0';
      answer.honest = true;
      answer.value = value.substr(0, value.find('\0'));
      return HELPER_S_OK;
    case 1:  // too small, with any length
      *length = Next32();
      return HELPER_E_BUFFER_TOO_SMALL;
    case 2:  // success, the whole buffer filled, no zero, any length
      *length = Next32();
      if (buffer)
        for (std::uint32_t i = 0; i < size; ++i) buffer[i] = value.empty() ? 'x' : value[i % value.size()];
      return HELPER_S_OK;
    default:  // any failure
      *length = Next32();
      return static_cast<HelperResult>(Next32() | 0x80000000u);
  }
}

template <class I>
class TObjectOf : public I {
public:
  HelperResult QueryInterface(const char*, void** object) override {
    if (object) *object = nullptr;
    return HELPER_E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return static_cast<std::uint32_t>(++references); }
  std::uint32_t Release() override {
    Check(references > 0);
    return static_cast<std::uint32_t>(--references);
  }
};

TAnswer caption1, caption2, settingsBase, languageSource, windowsFolder, language;

class TGlobals : public TObjectOf<Globals> {
public:
  HelperResult GetCaptionFirst(char* b, std::uint32_t s, std::uint32_t* l) override { return Give(b, s, l, caption1); }
  HelperResult GetCaptionSecond(char* b, std::uint32_t s, std::uint32_t* l) override { return Give(b, s, l, caption2); }
  HelperResult GetSettingsBase(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Give(b, s, l, settingsBase);
  }
  HelperResult GetLanguageSource(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Give(b, s, l, languageSource);
  }
} globals;

class THelper : public TObjectOf<Helper> {
public:
  HelperResult GetWindowsFolder(char* b, std::uint32_t s, std::uint32_t* l) override {
    return Give(b, s, l, windowsFolder);
  }
} helper;

class TOptions : public TObjectOf<Options> {
public:
  HelperResult OpenStore(std::uint32_t root, const char* keyPath) override {
    Check(root == HKEY_CURRENT_USER && keyPath);
    if (settingsBase.honest) Check(std::string(keyPath) == settingsBase.value + "Settings");
    return Status();
  }
  HelperResult CommitStart() override { return Status(); }
  HelperResult CloseStore() override { return Status(); }
  HelperResult SetDefault(const char* name, const char* value) override {
    Check(name && value && std::strlen(value) <= 2);
    return Status();
  }
  HelperResult ReadString(const char* name, char* b, std::uint32_t s, std::uint32_t* l) override {
    Check(name && std::string(name) == "Language");
    return Give(b, s, l, language);
  }
} options;

class TLocalizer : public TObjectOf<Localizer> {
public:
  HelperResult SetLanguage(const char* value) override {
    Check(value != nullptr);
    if (language.honest) Check(value == language.value);
    return Status();
  }
  HelperResult SetLanguageSource(const char* source) override {
    Check(source != nullptr);
    if (languageSource.honest) Check(source == languageSource.value);
    return Status();
  }
} localizer;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void FuzzHelperScript(const std::uint8_t* data, std::size_t size) {
  script = data;
  scriptLeft = size;
  caption1 = caption2 = settingsBase = languageSource = windowsFolder = language = TAnswer{};
}

__attribute__((visibility("default"))) int FuzzHelperReferences() { return references; }

// What the finisher read last from each getter, when the answer was honest
// (empty otherwise): caption parts and the Windows folder.
__attribute__((visibility("default"))) const char* FuzzHelperHonest(int which) {
  const TAnswer* answers[] = {&caption1, &caption2, &windowsFolder};
  const TAnswer& a = *answers[which];
  return a.honest ? a.value.c_str() : nullptr;
}

__attribute__((visibility("default"))) IHelperUnknown* GetInstance(const char* iid, std::intptr_t) {
  if (Next() == 0xFE) return nullptr;
  IHelperUnknown* object = nullptr;
  if (std::strcmp(iid, IID_Globals) == 0) object = &globals;
  if (std::strcmp(iid, IID_Helper) == 0) object = &helper;
  if (std::strcmp(iid, IID_Options) == 0) object = &options;
  if (std::strcmp(iid, IID_Localizer) == 0) object = &localizer;
  if (object) object->AddRef();
  return object;
}
}
