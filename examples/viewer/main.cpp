// kxview: opens a form file and shows it, with every class the framework
// and the library register.  The form's own class and its event handlers
// need not exist: the form is read into a plain form, and each handler the
// file names is bound to a stand-in that reports its calls on standard
// output (and in a window's title bar).  Nothing is ever written to the form file.
//
// In a real window (DISPLAY set) the form stays open until closed, and
// --reload re-reads the file whenever it changes.  Headless, or with
// --screenshot, the options act in order and the program ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExampleInput.h"
#include "host/Host.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"

namespace {

// Exit codes: 1 for the program's own troubles, 2 for a form file that
// does not read (and for a command line that does not parse).
constexpr int kFailed = 1;
constexpr int kUnreadable = 2;
constexpr unsigned kReloadPollMs = 300;

struct ViewerAction {
  enum Kind { Click, Key, Wheel, Settle } What;
  std::string Argument;
};

struct ViewerOptions {
  std::string FormFile;
  const char* Screenshot = nullptr;
  const char* Size = nullptr;
  bool Reload = false;
  bool StandIns = false;
  std::vector<ViewerAction> Actions;
};

void PrintUsage(const char* Program) {
  std::fprintf(stderr,
               "usage: %s FORM.dfm [--screenshot FILE.png] [--size WxH] [--click X,Y] [--key NAME]\n"
               "       [--wheel NOTCHES] [--settle MS] [--reload] [--stand-ins]\n"
               "  --size sets the client area (what a screenshot shows); the input options and --settle act in order (X,Y in the form's client area); keys are\n"
               "  %s; --reload re-reads the file when it changes (in a window);\n"
               "  --stand-ins shows a panel for each class nobody registered, without the properties it lacks\n",
               Program, ExampleKeyNames());
}

bool ParseOptions(int argc, char** argv, ViewerOptions& Options) {
  struct Named {
    const char* Option;
    ViewerAction::Kind Kind;
  };
  static constexpr Named kActions[] = {{"--click", ViewerAction::Click},
                                       {"--key", ViewerAction::Key},
                                       {"--wheel", ViewerAction::Wheel},
                                       {"--settle", ViewerAction::Settle}};
  for (int I = 1; I < argc; ++I) {
    const char* Option = argv[I];
    if (std::strcmp(Option, "--reload") == 0) {
      Options.Reload = true;
      continue;
    }
    if (std::strcmp(Option, "--stand-ins") == 0) {
      Options.StandIns = true;
      continue;
    }
    if (std::strncmp(Option, "--", 2) != 0) {
      if (!Options.FormFile.empty()) return false;
      Options.FormFile = Option;
      continue;
    }
    if (I + 1 >= argc) return false;
    const char* Value = argv[++I];
    if (std::strcmp(Option, "--screenshot") == 0) {
      Options.Screenshot = Value;
      continue;
    }
    if (std::strcmp(Option, "--size") == 0) {
      Options.Size = Value;
      continue;
    }
    bool Known = false;
    for (const Named& A : kActions)
      if (std::strcmp(Option, A.Option) == 0) {
        Options.Actions.push_back({A.Kind, Value});
        Known = true;
      }
    if (!Known) return false;
  }
  return !Options.FormFile.empty();
}

// "WxH" as a size; raises Exception when it is not one.
SIZE SizeArgument(const std::string& Text) {
  const std::size_t X = Text.find('x');
  if (X == std::string::npos) throw Exception("not a size WxH: " + Text);
  return SIZE{ExampleNumber(Text.substr(0, X), 1, 10000), ExampleNumber(Text.substr(X + 1), 1, 10000)};
}

// The whole file, or an EReadError naming it.
std::string ReadText(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw EReadError("cannot open " + FileName);
  std::ostringstream Text;
  Text << In.rdbuf();
  return Text.str();
}

// Where the stand-in handlers report their calls: standard output always,
// and in a window the title bar too, after the form's own caption.
class TCallReport {
public:
  void ShowIn(TForm* Form) {
    FForm = Form;
    FCaption = Form ? Form->Caption() : std::string();
  }
  void Report(const std::string& Call) {
    std::printf("%s\n", Call.c_str());
    std::fflush(stdout);
    if (FForm) FForm->SetCaption(FCaption + " \u2014 " + Call);
  }

private:
  TForm* FForm = nullptr;
  std::string FCaption;
};
TCallReport g_calls;

// Handlers the form file names, bound to stand-ins that report each call as
// "Button1.OnClick: Button1Click".
TReadOptions StandInOptions(bool StandInClasses) {
  TReadOptions Options;
  if (StandInClasses) {
    Options.StandInClass = [](const std::string&) -> TClass { return TPanel::StaticClass(); };
    Options.SkippedProperty = [](TComponent* StandIn, const std::string& ClassName, const std::string& Name) {
      std::fprintf(stderr, "kxview: %s is a panel standing in for %s, without its %s\n", StandIn->Name().c_str(),
                   ClassName.c_str(), Name.c_str());
    };
  }
  Options.AnyRootClass = true;
  Options.FindHandler = [](TPersistent* Instance, const TPropInfo* Event, const std::string& HandlerName) {
    auto* Component = dynamic_cast<TComponent*>(Instance);
    const std::string Who = Component ? Component->Name() : Instance->GetNamePath();
    const std::string Call = Who + "." + Event->Name() + ": " + HandlerName;
    return Event->MakeEventHandler([Call] { g_calls.Report(Call); });
  };
  return Options;
}

// A plain form holding what the file describes; freed when it does not read.
TForm* OpenForm(const std::string& FileName, const char* Size, bool StandInClasses) {
  const std::string Text = ReadText(FileName);
  TForm* Form = TCustomForm::Create<TForm>(Application);
  try {
    Form->ReadFormText(Text, StandInOptions(StandInClasses));
    if (Size) {
      const SIZE S = SizeArgument(Size);
      Form->SetClientSize(S.cx, S.cy);
    }
  } catch (...) {
    Form->Free();
    throw;
  }
  return Form;
}

// Lets the message loop and the form's timers run for Ms on the real clock.
void SettleFor(int Ms) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  ExampleSettle();
  while (std::chrono::steady_clock::now() < End) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ExampleSettle();
  }
}

void Perform(TExampleInput& Input, const ViewerAction& Action) {
  switch (Action.What) {
    case ViewerAction::Click:
      Input.Click(Action.Argument);
      break;
    case ViewerAction::Key:
      Input.Key(Action.Argument);
      break;
    case ViewerAction::Wheel:
      Input.Wheel(Action.Argument);
      break;
    case ViewerAction::Settle:
      SettleFor(ExampleNumber(Action.Argument, 0, 600000));
      break;
  }
}

// Watches the form file and shows it again, where the window was, each
// time it changes and reads; a file that does not read leaves the form
// shown as it was and says why on standard error.
class TReloader {
public:
  TReloader(const ViewerOptions& Options, TForm* Form) : FOptions(Options), FForm(Form), FStamp(Stamp()) {
    FTimer = new TTimer(Application);
    FTimer->SetInterval(kReloadPollMs);
    FTimer->SetOnTimer([this](TObject*) { Poll(); });
  }
  ~TReloader() { FTimer->Free(); }
  TReloader(const TReloader&) = delete;
  TReloader& operator=(const TReloader&) = delete;

private:
  std::filesystem::file_time_type Stamp() const {
    std::error_code Error;
    return std::filesystem::last_write_time(FOptions.FormFile, Error);
  }

  void Poll() {
    const auto Now = Stamp();
    if (Now == FStamp) return;
    FStamp = Now;
    // Both forms belong to the application, which allows a name once.
    const std::string Name = FForm->Name();
    FForm->SetName("");
    TForm* Fresh = nullptr;
    try {
      Fresh = OpenForm(FOptions.FormFile, FOptions.Size, FOptions.StandIns);
    } catch (const Exception& E) {
      FForm->SetName(Name);
      std::fprintf(stderr, "kxview: %s: %s\n", FOptions.FormFile.c_str(), E.Message().c_str());
      return;
    }
    Fresh->SetBounds(FForm->Left(), FForm->Top(), Fresh->Width(), Fresh->Height());
    Application->SetMainForm(Fresh);
    Fresh->Show();
    g_calls.ShowIn(Fresh);
    FForm->Free();
    FForm = Fresh;
    std::fprintf(stderr, "kxview: %s read again\n", FOptions.FormFile.c_str());
  }

  const ViewerOptions& FOptions;
  TForm* FForm;
  TTimer* FTimer;
  std::filesystem::file_time_type FStamp;
};

// True when the host shows real windows: a display is named and Qt is not
// told to render offscreen.
bool HasDisplay() {
  const char* Display = std::getenv("DISPLAY");
  const char* Platform = std::getenv("QT_QPA_PLATFORM");
  return Display && *Display && !(Platform && std::strcmp(Platform, "offscreen") == 0);
}

int RunViewer(int argc, char** argv) {
  ViewerOptions Options;
  if (!ParseOptions(argc, argv, Options)) {
    PrintUsage(argv[0]);
    return kUnreadable;
  }
  if (!HostInitialize(argc, argv)) {
    std::fprintf(stderr, "kxview: no window system\n");
    return kFailed;
  }
  Application->Initialize();
  Application->SetTitle("kxview " + Options.FormFile);
  TForm* Form = nullptr;
  try {
    Form = OpenForm(Options.FormFile, Options.Size, Options.StandIns);
  } catch (const EReadError& E) {
    std::fprintf(stderr, "kxview: %s: %s\n", Options.FormFile.c_str(), E.Message().c_str());
    DoneApplication();
    HostShutdown();
    return kUnreadable;
  }
  Application->SetMainForm(Form);
  Form->Show();
  ExampleSettle();
  TExampleInput Input(Form);
  for (const ViewerAction& Action : Options.Actions) Perform(Input, Action);
  int Result = 0;
  const bool InWindow = HasDisplay() && !Options.Screenshot;
  if (Options.Screenshot) {
    if (!HostSaveScreenshot(Form->Handle(), Options.Screenshot)) {
      std::fprintf(stderr, "kxview: cannot write %s\n", Options.Screenshot);
      Result = kFailed;
    }
  } else if (InWindow) {
    g_calls.ShowIn(Form);
    std::optional<TReloader> Reloader;
    if (Options.Reload) Reloader.emplace(Options, Form);
    Application->Run();
  }
  DoneApplication();
  HostShutdown();
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunViewer(argc, argv);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "kxview: %s\n", E.what());
    return kFailed;
  }
}
