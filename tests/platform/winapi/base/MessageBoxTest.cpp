/*
 * Checks both ways a message box is answered without a window: by an installed hook, or by text on
 * standard error and a result worked out from the button flags. The hook test records calls as Box
 * values; the other test catches the output through StandardErrorOf, which redirects descriptor 2
 * for one call.
 */
#include "winapi/base/MessageBox.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/winapi/base/TempFolder.h"

namespace {

struct Box {
  std::string text;
  std::string caption;
  UINT type = 0;
};

TEST(MessageBoxA, TheHookSeesEveryBoxExactly) {
  std::vector<Box> seen;
  // The lambda refers to the local vector, so the previous hook must be back in place before this
  // test returns.
  TMessageBoxHook previous = SetMessageBoxHook([&](HWND, const std::string& text, const std::string& caption, UINT type) {
    seen.push_back({text, caption, type});
    return IDOK;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "line one\r\n\r\nline two", "Hivemill Finish", MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL),
            IDOK);
  // Null text arrives as an empty string and a null caption as "Error".
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, MB_ICONWARNING), IDOK);
  SetMessageBoxHook(previous);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, "line one\r\n\r\nline two");
  EXPECT_EQ(seen[0].caption, "Hivemill Finish");
  EXPECT_EQ(seen[0].type, MB_ICONERROR | MB_TOPMOST | MB_TASKMODAL);
  EXPECT_EQ(seen[1].text, "");
  EXPECT_EQ(seen[1].caption, "Error");
}

// Runs one box with standard error sent to a file and returns what it wrote.
std::string StandardErrorOf(const char* text, const char* caption, UINT type, int* result) {
  TempFolder dir;
  std::string path = dir / "stderr";
  // Empties the stream first, so that text buffered earlier does not land in the file.
  std::fflush(stderr);
  int saved = dup(2);
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  // Descriptor 2 now keeps the file open by itself.
  close(file);
  *result = MessageBoxA(nullptr, text, caption, type);
  // Buffered output has to be written before descriptor 2 points back to its old target.
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(path);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// The result is that of the default button: OK and Cancel with MB_DEFBUTTON2 gives IDCANCEL, and
// without such a flag the first button counts.
TEST(MessageBoxA, WritesCaptionIconAndTextToStandardError) {
  struct Case {
    UINT type;
    const char* icon;
    int result;
  };
  const Case cases[] = {
      {MB_ICONERROR, "error", IDOK},
      {MB_ICONWARNING | MB_OKCANCEL, "warning", IDOK},
      {MB_ICONINFORMATION | MB_OKCANCEL | MB_DEFBUTTON2, "information", IDCANCEL},
      {MB_ICONQUESTION | MB_YESNO, "question", IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, "none", IDCANCEL},
  };
  for (const Case& c : cases) {
    int result = 0;
    // The percent signs must come out unchanged, which shows that the text is not used as a format
    // string.
    std::string written = StandardErrorOf("100% done %s %n", "Caption", c.type, &result);
    EXPECT_EQ(written, std::string("Caption [") + c.icon + "]\n100% done %s %n\n");
    EXPECT_EQ(result, c.result) << c.icon;
  }
}

}  // namespace
