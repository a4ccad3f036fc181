// The controls demo: a form read from its form file (DemoForm.dfm, embedded
// as a resource) with labels, buttons, speed buttons, panels, a header
// control, a tab control with images, a scroll area with flat scroll bars
// and a timer.  It runs in a real window when a display is there;
// --screenshot FILE renders the form headless and writes it as a PNG.  The
// other options act on the form first, through the same mouse input that a
// user makes, so that a picture shows what a click changes.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DemoBanner.h"
#include "DemoForm.h"
#include "DemoScrollView.h"
#include "host/Host.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/controls/ImageList.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/InputSimulator.h"
#include "winapi/Windows.h"

namespace {

// Something to do to the form before the picture is taken.
struct DemoAction {
  enum Kind { ClickControl, SelectTab, ClickSection, Wheel, Key } What;
  std::string Argument;
};

struct DemoOptions {
  const char* Screenshot = nullptr;
  std::vector<DemoAction> Actions;
};

void PrintUsage(const char* Program) {
  std::fprintf(stderr,
               "usage: %s [--screenshot FILE] [--click NAME] [--select-tab N] [--click-section N] "
               "[--wheel NOTCHES] [--key Up|Down|Left|Right|PageUp|PageDown|Home|End|Tab|Enter|Space|LETTER]\n",
               Program);
}

bool ParseOptions(int argc, char** argv, DemoOptions& Options) {
  for (int I = 1; I < argc; ++I) {
    const char* Option = argv[I];
    if (I + 1 >= argc) return false;
    const char* Value = argv[++I];
    if (std::strcmp(Option, "--screenshot") == 0) Options.Screenshot = Value;
    else if (std::strcmp(Option, "--click") == 0) Options.Actions.push_back({DemoAction::ClickControl, Value});
    else if (std::strcmp(Option, "--select-tab") == 0) Options.Actions.push_back({DemoAction::SelectTab, Value});
    else if (std::strcmp(Option, "--click-section") == 0) Options.Actions.push_back({DemoAction::ClickSection, Value});
    else if (std::strcmp(Option, "--wheel") == 0) Options.Actions.push_back({DemoAction::Wheel, Value});
    else if (std::strcmp(Option, "--key") == 0) Options.Actions.push_back({DemoAction::Key, Value});
    else return false;
  }
  return true;
}

// A whole number from the command line; anything else is an error.
int NumberArgument(const DemoAction& Action) {
  char* End = nullptr;
  const long Value = std::strtol(Action.Argument.c_str(), &End, 10);
  if (Action.Argument.empty() || *End != '\0' || Value < -1000 || Value > 1000)
    throw Exception("not a number: " + Action.Argument);
  return static_cast<int>(Value);
}

// A key by its name, or a single letter or digit.
UINT KeyArgument(const DemoAction& Action) {
  struct NamedKey {
    const char* Name;
    UINT Key;
  };
  static constexpr NamedKey Keys[] = {{"Up", VK_UP},       {"Down", VK_DOWN},       {"Left", VK_LEFT},
                                      {"Right", VK_RIGHT}, {"PageUp", VK_PRIOR},    {"PageDown", VK_NEXT},
                                      {"Home", VK_HOME},   {"End", VK_END},         {"Tab", VK_TAB},
                                      {"Enter", VK_RETURN}, {"Space", VK_SPACE}};
  for (const NamedKey& K : Keys)
    if (Action.Argument == K.Name) return K.Key;
  if (Action.Argument.size() == 1 && std::isalnum(static_cast<unsigned char>(Action.Argument[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(Action.Argument[0])));
  throw Exception("not a key: " + Action.Argument);
}

void Settle() {
  HostProcessEvents();
  Application->ProcessMessages();
  HostProcessEvents();
}

POINT Centre(const RECT& R) { return POINT{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }

void ClickAt(TControl* Owner, POINT ClientPoint) {
  const POINT P = Owner->ClientToScreen(ClientPoint);
  SimulateMouseMove(P.x, P.y);
  Settle();
  SimulateClick(MouseButton::Left, P.x, P.y);
  Settle();
}

template <class T>
T* Named(TDemoForm* Form, const std::string& Name) {
  T* Found = dynamic_cast<T*>(Form->Control(Name));
  if (!Found) throw Exception("no control named " + Name);
  return Found;
}

void Perform(TDemoForm* Form, const DemoAction& Action) {
  switch (Action.What) {
    case DemoAction::ClickControl: {
      TControl* Target = Named<TControl>(Form, Action.Argument);
      ClickAt(Target, Centre(Target->ClientRect()));
      break;
    }
    case DemoAction::SelectTab: {
      auto* Tabs = Named<TCustomTabControl>(Form, "Tabs");
      const int Index = NumberArgument(Action);
      if (Index < 0 || Index >= Tabs->Tabs()->Count()) throw Exception("no tab " + Action.Argument);
      ClickAt(Tabs, Centre(Tabs->TabRect(Index)));
      break;
    }
    case DemoAction::ClickSection: {
      auto* Header = Named<TCustomHeaderControl>(Form, "FilesHeader");
      const int Index = NumberArgument(Action);
      if (Index < 0 || Index >= Header->Sections()->Count()) throw Exception("no section " + Action.Argument);
      ClickAt(Header, Centre(Header->SectionRect(Index)));
      break;
    }
    case DemoAction::Wheel: {
      TControl* View = Named<TControl>(Form, "ScrollView");
      const POINT P = View->ClientToScreen(Centre(View->ClientRect()));
      SimulateMouseMove(P.x, P.y);
      SimulateMouseWheel(-WHEEL_DELTA * NumberArgument(Action), P.x, P.y);
      Settle();
      break;
    }
    case DemoAction::Key:
      SimulateKeyPress(KeyArgument(Action));
      Settle();
      break;
  }
}

int RunDemo(int argc, char** argv) {
  DemoOptions Options;
  if (!ParseOptions(argc, argv, Options)) {
    PrintUsage(argv[0]);
    return 2;
  }
  if (!HostInitialize(argc, argv)) {
    std::fprintf(stderr, "demo: no window system\n");
    return 1;
  }
  RegisterClasses({TDemoBanner::StaticClass(), TDemoScrollView::StaticClass(), TImageList::StaticClass(),
                   TDemoForm::StaticClass()});
  Application->Initialize();
  Application->SetTitle("Controls demo");
  TDemoForm* Form = nullptr;
  Application->CreateForm(Form);
  int Result = 0;
  Form->Show();
  Settle();
  if (Options.Screenshot) {
    // Three ticks, so the picture shows what the timer changes.
    for (int I = 0; I < 3; ++I) Form->Tick();
    for (const DemoAction& Action : Options.Actions) Perform(Form, Action);
    Settle();
    std::printf("%s\n", Form->StatusText().c_str());
    if (!HostSaveScreenshot(Form->Handle(), Options.Screenshot)) {
      std::fprintf(stderr, "demo: cannot write %s\n", Options.Screenshot);
      Result = 1;
    }
  } else {
    for (const DemoAction& Action : Options.Actions) Perform(Form, Action);
    Application->Run();
  }
  DoneApplication();
  HostShutdown();
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunDemo(argc, argv);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "demo: %s\n", E.what());
    return 1;
  }
}
