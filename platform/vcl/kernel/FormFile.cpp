// Form files of form classes: registered texts and RCDATA resources.
#include <map>

#include "vcl/kernel/Form.h"
#include "vcl/classes/Filer.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/Windows.h"

namespace {
struct CaseInsensitiveLess {
  bool operator()(const std::string& A, const std::string& B) const { return CompareText(A, B) < 0; }
};
std::map<std::string, std::string, CaseInsensitiveLess>& FormFiles() {
  static auto* files = new std::map<std::string, std::string, CaseInsensitiveLess>;
  return *files;
}
}  // namespace

void RegisterFormFile(const std::string& FormClassName, const std::string& Text) {
  FormFiles()[FormClassName] = Text;
}

void UnregisterFormFile(const std::string& FormClassName) { FormFiles().erase(FormClassName); }

std::string FindFormFile(const std::string& FormClassName, HMODULE Module) {
  auto it = FormFiles().find(FormClassName);
  if (it != FormFiles().end()) return it->second;
  HRSRC Resource = ::FindResource(Module, FormClassName.c_str(), RT_RCDATA);
  if (!Resource) return {};
  HGLOBAL Data = ::LoadResource(Module, Resource);
  const auto* Bytes = static_cast<const char*>(::LockResource(Data));
  if (!Bytes) return {};
  return std::string(Bytes, ::SizeofResource(Module, Resource));
}

void TCustomForm::ReadFormText(const std::string& Text, const TReadOptions& Options) {
  // The form shows only once it is complete (AfterConstruction), even when
  // its file says Visible = True.
  const bool WasReading = FReadingForm;
  FReadingForm = true;
  try {
    ReadComponentFromString(Text, this, Owner(), Options);
  } catch (...) {
    FReadingForm = WasReading;
    throw;
  }
  FReadingForm = WasReading;
  // A complete form read again shows now when its file says so.
  if (!WasReading && FCreated && FVisible && !FShowing) UpdateControlState();
}
