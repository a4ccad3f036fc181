// kxview on the form files beside this test: its screenshots are pixel for
// pixel what the same forms show when built in code; form files that do
// not read end it with exit code 2 and the reader's line and column; the
// handlers a file names report their calls; the file is never written.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ExampleInput.h"
#include "host/Host.h"
#include "text/KxLabel.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/ExtCtrls.h"

namespace {

// Binary mode keeps every byte, so results can be compared exactly. A file that can't be opened
// gives an empty string, the same as an empty file.
std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// ExitCode stays -1 for a run that did not end by a normal exit, so it can't be mistaken for 0 or
// 2.
struct ViewerRun {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

class ViewerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs without its folder
    // or host.
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(HostInitialize(0, nullptr));
  }
  void TearDown() override {
    // Only Shot sets form_; tests that just run the viewer leave it null.
    if (form_) form_->Free();
    ExampleSettle();
  }

  std::string TempPath(const std::string& Name) const { return QDir(dir_.path()).filePath(QString::fromStdString(Name)).toStdString(); }

  // Runs kxview with Arguments (already quoted where needed).
  ViewerRun Run(const std::string& Arguments) const {
    // Each run overwrites the same two files. Their text is copied into the result, so an earlier
    // ViewerRun stays valid after a later one.
    const std::string Out = TempPath("out.txt");
    const std::string Err = TempPath("err.txt");
    // The viewer is a separate process on Qt's offscreen platform, with DISPLAY removed, so it
    // needs no screen. Single quotes let paths hold spaces, but a path must not hold a single
    // quote itself.
    const std::string Command = "env -u DISPLAY QT_QPA_PLATFORM=offscreen '" + std::string(KXVIEW_PATH) + "' " +
                                Arguments + " >'" + Out + "' 2>'" + Err + "'";
    const int Status = std::system(Command.c_str());
    ViewerRun R;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512. WEXITSTATUS has a meaning only when WIFEXITED holds.
    R.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    R.Out = ReadAll(Out);
    R.Err = ReadAll(Err);
    return R;
  }

  // A form file written to the temporary folder.
  std::string FormFile(const std::string& Name, const std::string& Text) const {
    const std::string Path = TempPath(Name);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the viewer.
    std::ofstream(Path, std::ios::binary) << Text;
    return Path;
  }

  // What the form built in code shows, through the same host.
  QImage Shot(TForm* Form) {
    // Stored before anything can fail, so TearDown frees the form in any case. There is room for
    // one form per test.
    form_ = Form;
    Form->Show();
    ExampleSettle();
    const std::string Path = TempPath("code.png");
    EXPECT_TRUE(HostSaveScreenshot(Form->Handle(), Path.c_str()));
    // Both shots are brought to RGB32, so a different pixel format or alpha channel in the PNG
    // files can't count as a difference.
    return QImage(QString::fromStdString(Path)).convertToFormat(QImage::Format_RGB32);
  }

  QImage ViewerShot(const std::string& FormName, const std::string& Extra = "") {
    const std::string Path = TempPath("viewer.png");
    // Extra is appended unquoted so that it can carry several arguments, such as "--size 100x50".
    const ViewerRun R = Run("'" + std::string(VIEWER_FORMS) + "/" + FormName + "' --screenshot '" + Path + "' " + Extra);
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value. After a
    // failed run the image is null, and Difference then says a picture is missing.
    EXPECT_EQ(R.ExitCode, 0) << R.Err;
    return QImage(QString::fromStdString(Path)).convertToFormat(QImage::Format_RGB32);
  }

  static TForm* NewForm(const std::string& Caption, int Width, int Height) {
    TForm* Form = TCustomForm::Create<TForm>(nullptr);
    // Only the position changes; the size is passed back as it was.
    Form->SetBounds(0, 0, Form->Width(), Form->Height());
    Form->SetCaption(Caption);
    Form->SetClientSize(Width, Height);
    return Form;
  }

  // gtest makes a new fixture for each test, so each has its own folder, which QTemporaryDir
  // removes when the fixture is destroyed.
  QTemporaryDir dir_;
  TForm* form_ = nullptr;
};

// The first pixel that differs, or "" when the pictures are the same.
std::string Difference(const QImage& A, const QImage& B) {
  if (A.isNull() || B.isNull()) return "a picture is missing";
  // The sizes must match before the scan, because both pictures are read with the coordinates of
  // A.
  if (A.size() != B.size())
    return "sizes " + std::to_string(A.width()) + "x" + std::to_string(A.height()) + " and " +
           std::to_string(B.width()) + "x" + std::to_string(B.height());
  // Goes row by row, so the pixel reported is the leftmost one in the topmost row that differs.
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X)
      if (A.pixel(X, Y) != B.pixel(X, Y)) return "pixel " + std::to_string(X) + "," + std::to_string(Y);
  return "";
}

TEST_F(ViewerTest, ShowsTheFrameworksControlsAsTheFormBuiltInCode) {
  TForm* Form = NewForm("Controls", 240, 120);
  Form->SetColor(clWindow);
  TPanel* Box = new TPanel(Form);
  Box->SetParent(Form);
  Box->SetBounds(8, 8, 120, 60);
  Box->SetCaption("A panel");
  Box->SetColor(clSkyBlue);
  TLabel* Hello = new TLabel(Form);
  Hello->SetParent(Form);
  // Passing back the label's own width and height moves it without fixing a size here.
  Hello->SetBounds(140, 12, Hello->Width(), Hello->Height());
  Hello->SetCaption("Hello");
  TButton* Press = new TButton(Form);
  Press->SetParent(Form);
  Press->SetBounds(140, 40, 90, 28);
  Press->SetCaption("Press");
  const QImage Code = Shot(Form);
  EXPECT_EQ(Difference(ViewerShot("Controls.dfm"), Code), "");
}

TEST_F(ViewerTest, ShowsTheLibrarysControlsAsTheFormBuiltInCode) {
  TForm* Form = NewForm("Library", 200, 60);
  TKxLabel* Shadowed = new TKxLabel(Form);
  Shadowed->SetParent(Form);
  Shadowed->SetBounds(10, 10, Shadowed->Width(), Shadowed->Height());
  Shadowed->SetCaption("Shadowed text");
  Shadowed->SetShadow(true);
  const QImage Code = Shot(Form);
  EXPECT_EQ(Difference(ViewerShot("Library.dfm"), Code), "");
}

TEST_F(ViewerTest, SizeSetsTheClientArea) {
  // The form built in code for this file is 240x120, so a picture of 100x50 has to come from the
  // option.
  const QImage Shot = ViewerShot("Controls.dfm", "--size 100x50");
  EXPECT_EQ(Shot.size(), QSize(100, 50));
}

TEST_F(ViewerTest, NamedHandlersReportTheirCallsAndTheFileStaysAsItWas) {
  const std::string Text = ReadAll(std::string(VIEWER_FORMS) + "/Controls.dfm");
  // The viewer gets a copy, so the form file beside the test is not at risk if this test fails.
  const std::string Path = FormFile("Controls.dfm", Text);
  // Catches a rewrite with identical bytes, which comparing the text alone would miss.
  const auto Stamp = std::filesystem::last_write_time(Path);
  // In the form built in code the button covers x 140 to 230 and y 40 to 68, so 180,54 hits it;
  // 20,20 lies on the panel at 8,8 with size 120x60.
  const ViewerRun R = Run("'" + Path + "' --screenshot '" + TempPath("shot.png") + "' --click 180,54 --click 20,20");
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(R.Out, "Press.OnClick: PressClick\n") << "one click on the button, one on the panel";
  EXPECT_EQ(ReadAll(Path), Text);
  EXPECT_EQ(std::filesystem::last_write_time(Path), Stamp);
}

TEST_F(ViewerTest, KeysGoThroughTheSimulatedKeyboard) {
  // Space presses the focused button, the first in tab order.
  const ViewerRun R = Run("'" + std::string(VIEWER_FORMS) + "/Controls.dfm' --screenshot '" + TempPath("shot.png") +
                          "' --key Space");
  EXPECT_EQ(R.ExitCode, 0) << R.Err;
  EXPECT_EQ(R.Out, "Press.OnClick: PressClick\n");
}

TEST_F(ViewerTest, SettleLetsTimersRunOnTheRealClock) {
  const std::string Path = FormFile("Timer.dfm",
                                    "object F: TForm\n"
                                    "  object Tick: TTimer\n"
                                    "    Interval = 20\n"
                                    "    OnTimer = TickTimer\n"
                                    "  end\n"
                                    "end\n");
  const std::string Shot = " --screenshot '" + TempPath("shot.png") + "'";
  const ViewerRun Still = Run("'" + Path + "'" + Shot);
  EXPECT_EQ(Still.ExitCode, 0) << Still.Err;
  EXPECT_EQ(Still.Out, "") << "without --settle no timer ticks";
  const ViewerRun Settled = Run("'" + Path + "'" + Shot + " --settle 300");
  EXPECT_EQ(Settled.ExitCode, 0) << Settled.Err;
  // The expected line is 24 characters long with its newline. Only the start is compared, since
  // the number of ticks varies.
  EXPECT_EQ(Settled.Out.substr(0, 24), "Tick.OnTimer: TickTimer\n");
  // 300 ms of 20 ms ticks: many, however busy the machine, and not more than fit.
  const auto Ticks = std::count(Settled.Out.begin(), Settled.Out.end(), '\n');
  // Each call writes one line, so newlines count ticks. 300 / 20 = 15 is the upper bound; the
  // lower one leaves room for a slow machine.
  EXPECT_GE(Ticks, 3);
  EXPECT_LE(Ticks, 15);
}

// A null Text means that no file is written. Message need only occur somewhere in the error
// output.
struct BadForm {
  const char* Name;
  const char* Text;
  const char* Message;
};

TEST_F(ViewerTest, AFormFileThatDoesNotReadEndsWithItsErrorAndCode2) {
  // Columns count from 1 and point at the start of the offending token: in "  Caption = 'open" the
  // quote is character 13, in "  Width 3" the 3 is character 9.
  const BadForm kCases[] = {
      {"unterminated", "object F: TForm\n  Caption = 'open\nend\n", "Unterminated string at line 2, column 13"},
      {"no_equals", "object F: TForm\n  Width 3\nend\n", "'=' expected at line 2, column 9"},
      {"unknown_class", "object F: TForm\n  object X: TNoSuchControl\n  end\nend\n",
       "Class TNoSuchControl not found at line 2, column 3"},
      {"unknown_property", "object F: TForm\n  Colour = clRed\nend\n", "line 2, column 3"},
      {"missing_file", nullptr, "cannot open"},
  };
  for (const BadForm& Case : kCases) {
    const std::string Path = Case.Text ? FormFile(std::string(Case.Name) + ".dfm", Case.Text) : TempPath("none.dfm");
    const ViewerRun R = Run("'" + Path + "' --screenshot '" + TempPath("bad.png") + "'");
    EXPECT_EQ(R.ExitCode, 2) << Case.Name;
    EXPECT_NE(R.Err.find(Case.Message), std::string::npos) << Case.Name << ": " << R.Err;
    // All cases share bad.png, so a picture left by one case would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(TempPath("bad.png"))) << Case.Name;
    if (Case.Text) EXPECT_EQ(ReadAll(Path), Case.Text) << Case.Name;
  }
}

TEST_F(ViewerTest, ACommandLineThatDoesNotParseShowsTheUsage) {
  // In turn: no form file, an option without its value, two form files, and an unknown option.
  // Exit code 2 is shared with unreadable forms, so the usage text is what tells the two apart.
  for (const char* Arguments : {"", "--size", "a.dfm b.dfm", "a.dfm --frobnicate 1"}) {
    const ViewerRun R = Run(Arguments);
    EXPECT_EQ(R.ExitCode, 2) << Arguments;
    EXPECT_NE(R.Err.find("usage:"), std::string::npos) << Arguments;
  }
}

}  // namespace
