// Loads the library into a program that does not link it, and watches what
// its load and unload do to the framework's picture formats and classes.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/Picture.h"

namespace {

struct Format {
  std::string extension, description, className;
  bool operator==(const Format&) const = default;
};

std::vector<Format> LibraryFormats() {
  std::vector<Format> found;
  for (const TFileFormat& f : TPicture::RegisteredFileFormats())
    if (f.Extension == "png" || f.Extension == "jpeg" || f.Extension == "jpg")
      found.push_back({f.Extension, f.Description, f.GraphicClass->Class->name});
  return found;
}

TEST(LibraryLoad, RegistersThePictureFormatsAndRemovesThemOnUnload) {
  ASSERT_TRUE(LibraryFormats().empty());
  ASSERT_EQ(GetClass("TKxNotificationListener"), nullptr);
  ASSERT_EQ(dlopen(KX_PACKAGE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "already loaded";

  void* library = dlopen(KX_PACKAGE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  EXPECT_EQ(LibraryFormats(), (std::vector<Format>{{"png", "Portable Network Graphics", "TPNGObject"},
                                                   {"jpeg", "JPEG Image File", "TJPEGImage"},
                                                   {"jpg", "JPEG Image File", "TJPEGImage"}}));
  // The library's classes can be made by name while it is loaded.
  EXPECT_NE(GetClass("TKxNotificationListener"), nullptr);
  ASSERT_NE(GetClass("TKxCustomControl"), nullptr);
  // One record per class: the library's controls descend from the
  // framework's own TCustomControl.
  EXPECT_TRUE(GetClass("TKxCustomControl")->InheritsFrom(GetClass("TCustomControl")));
  TPicture* picture = new TPicture();  // the formats work for pictures made here
  EXPECT_NE(TPicture::FindGraphicClass("TPNGObject"), nullptr);
  picture->Free();

  // The processor features were detected on load: a set of one byte whose
  // bit 0 (Pentium class) every x86-64 processor has.
  const auto* cpuFlags = static_cast<const unsigned char*>(dlsym(library, "CPUFlags"));
  ASSERT_NE(cpuFlags, nullptr) << dlerror();
#if defined(__x86_64__)
  EXPECT_TRUE(*cpuFlags & 1u);
#endif

  ASSERT_EQ(dlclose(library), 0);
  EXPECT_EQ(dlopen(KX_PACKAGE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed in memory";
  EXPECT_TRUE(LibraryFormats().empty());
  EXPECT_EQ(TPicture::FindGraphicClass("TPNGObject"), nullptr);
  EXPECT_EQ(GetClass("TKxNotificationListener"), nullptr);
  EXPECT_EQ(GetClass("TKxCustomControl"), nullptr);
  // The framework's own registrations stay.
  EXPECT_NE(GetClass("TCustomControl"), nullptr);
}

}  // namespace
