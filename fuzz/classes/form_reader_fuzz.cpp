// Feeds any bytes to the form reader, through the classes that are really
// registered: the framework's controls and every class of the library,
// whose load registers them.  The same bytes are also the form file of a
// form class, so a form can name its own class (directly or nested) and
// read its own file.  A read either succeeds or raises an Exception; a
// crash, a leak or any other exception is a fault.  What was read must
// write, and what was written must read back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/KxLabel.h"
#include "vcl/Forms.h"
#include "vcl/classes/Classes.h"
#include "winapi/MessageQueue.h"
#include "winapi/Windows.h"

namespace {

class TFuzzForm : public TForm {
  KX_CLASS(TFuzzForm, TForm)
public:
  explicit TFuzzForm(TComponent* AOwner) : TForm(AOwner) {}
};

// Linking a class of the library makes sure its load registers the rest.
const bool registered = [] {
  RegisterClasses({TFuzzForm::StaticClass(), TKxLabel::StaticClass()});
  return true;
}();

TComponent* Read(const std::string& text) {
  try {
    return ReadComponentFromString(text);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RegisterFormFile("TFuzzForm", text);
  try {
    TCustomForm::Create<TFuzzForm>(nullptr)->Free();
  } catch (const Exception&) {
  }
  if (TComponent* root = Read(text)) {
    std::string written;
    try {
      written = WriteComponentToString(root);
    } catch (const Exception&) {
      std::abort();  // what was read must write
    }
    root->Free();
    UnregisterFormFile("TFuzzForm");
    TComponent* again = Read(written);
    if (!again) std::abort();  // what was written must read back
    again->Free();
  }
  UnregisterFormFile("TFuzzForm");
  PumpMessages();
  return 0;
}
