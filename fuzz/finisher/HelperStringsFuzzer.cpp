// The finisher's start-up, a report and the Windows folder against a
// helper library whose every answer comes from the input (see
// FuzzHelper.cpp).  Whatever the helper answers, the finisher either goes
// on or halts after a report; it never reads past what the helper wrote,
// keeps a caption made of what an honest helper gave, and gives back every
// reference it took.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "finisher/intf_general.h"
#include "winapi/base/MessageBox.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct TLibrary {
  void (*script)(const std::uint8_t*, std::size_t);
  int (*references)();
  const char* (*honest)(int);
  TLibrary() {
    // Kept loaded for the whole run, so the finisher's own load and free
    // share this copy and its state.
    void* handle = dlopen(FUZZ_HELPER_PATH, RTLD_NOW);
    Check(handle != nullptr);
    script = reinterpret_cast<decltype(script)>(dlsym(handle, "FuzzHelperScript"));
    references = reinterpret_cast<decltype(references)>(dlsym(handle, "FuzzHelperReferences"));
    honest = reinterpret_cast<decltype(honest)>(dlsym(handle, "FuzzHelperHonest"));
    Check(script && references && honest);
  }
};

std::string Folder() {
  std::string path = FUZZ_HELPER_PATH;
  return path.substr(0, path.rfind('/'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TLibrary library;
  static std::string caption;
  static const bool hooked = [] {
    SetMessageBoxHook([](HWND, const std::string&, const std::string& boxCaption, UINT) {
      caption = boxCaption;
      return IDOK;
    });
    return true;
  }();
  (void)hooked;

  library.script(data, size);
  {
    THelperBinding binding(Folder(), reinterpret_cast<HINSTANCE>(0x1234));
    try {
      binding.StartUp();
    } catch (const TProgramHalt&) {
    }
    try {
      const std::string folder = binding.WindowsFolder();
      if (const char* given = library.honest(2)) Check(folder == given);
    } catch (const TProgramHalt&) {
    } catch (const EHelperError&) {
    }
    caption.clear();
    binding.ShowMessage("text", MB_OK);
    if (caption != FallbackCaption) {
      const char* first = library.honest(0);
      const char* second = library.honest(1);
      if (first && second) Check(caption == std::string(first) + " " + second);
    }
  }
  Check(library.references() == 0);
  return 0;
}
