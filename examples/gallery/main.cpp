// The gallery: one window, read from its form file, with one page per family
// of the library's controls.  It runs in a real window when a display is
// there; --screenshot FILE renders it headless and writes it as a PNG after
// the other options have acted on it through simulated input.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GalleryForm.h"
#include "host/Host.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Clock.h"
#include "winapi/InputSimulator.h"
#include "winapi/Windows.h"

namespace {

struct GalleryAction {
  enum Kind { Page, Click, RightClick, Key, Wheel, Settle } What;
  std::string Argument;
};

struct GalleryOptions {
  const char* Screenshot = nullptr;
  bool ListPages = false;
  std::vector<GalleryAction> Actions;
};

void PrintUsage(const char* Program) {
  std::fprintf(stderr,
               "usage: %s [--list-pages] [--screenshot FILE] [--page N|CAPTION] [--click X,Y] [--right-click X,Y]\n"
               "  [--key NAME] [--wheel NOTCHES] [--settle MS]\n"
               "  the actions run in order; X,Y are in the window's client area; keys are Up, Down, Left, Right,\n"
               "  PageUp, PageDown, Home, End, Tab, Enter, Space, Escape or a letter or digit\n",
               Program);
}

bool ParseOptions(int argc, char** argv, GalleryOptions& Options) {
  struct Named {
    const char* Option;
    GalleryAction::Kind Kind;
  };
  static constexpr Named Actions[] = {{"--page", GalleryAction::Page},
                                      {"--click", GalleryAction::Click},
                                      {"--right-click", GalleryAction::RightClick},
                                      {"--key", GalleryAction::Key},
                                      {"--wheel", GalleryAction::Wheel},
                                      {"--settle", GalleryAction::Settle}};
  for (int I = 1; I < argc; ++I) {
    const char* Option = argv[I];
    if (std::strcmp(Option, "--list-pages") == 0) {
      Options.ListPages = true;
      continue;
    }
    if (I + 1 >= argc) return false;
    const char* Value = argv[++I];
    if (std::strcmp(Option, "--screenshot") == 0) {
      Options.Screenshot = Value;
      continue;
    }
    bool Known = false;
    for (const Named& A : Actions)
      if (std::strcmp(Option, A.Option) == 0) {
        Options.Actions.push_back({A.Kind, Value});
        Known = true;
      }
    if (!Known) return false;
  }
  return true;
}

int Number(const std::string& Text, int Low, int High) {
  char* End = nullptr;
  const long Value = std::strtol(Text.c_str(), &End, 10);
  if (Text.empty() || *End != '\0' || Value < Low || Value > High) throw Exception("not a number: " + Text);
  return static_cast<int>(Value);
}

POINT PointArgument(const std::string& Text) {
  const std::size_t Comma = Text.find(',');
  if (Comma == std::string::npos) throw Exception("not a point X,Y: " + Text);
  return POINT{Number(Text.substr(0, Comma), -10000, 10000), Number(Text.substr(Comma + 1), -10000, 10000)};
}

UINT KeyArgument(const std::string& Name) {
  struct NamedKey {
    const char* Name;
    UINT Key;
  };
  static constexpr NamedKey Keys[] = {{"Up", VK_UP},         {"Down", VK_DOWN},     {"Left", VK_LEFT},
                                      {"Right", VK_RIGHT},   {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},
                                      {"Home", VK_HOME},     {"End", VK_END},       {"Tab", VK_TAB},
                                      {"Enter", VK_RETURN},  {"Space", VK_SPACE},   {"Escape", VK_ESCAPE}};
  for (const NamedKey& K : Keys)
    if (Name == K.Name) return K.Key;
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(Name[0])));
  throw Exception("not a key: " + Name);
}

// The application's loop runs first: it hands the simulated keys to an open
// pop-up menu, which the host's own pumping would not.
void Settle() {
  Application->ProcessMessages();
  HostProcessEvents();
  Application->ProcessMessages();
  HostProcessEvents();
}

void Perform(TGalleryForm* Form, const GalleryAction& Action, POINT& Pointer) {
  switch (Action.What) {
    case GalleryAction::Page: {
      int Index = Form->PageIndexOf(Action.Argument);
      if (Index < 0) Index = Number(Action.Argument, 0, Form->PageCount() - 1);
      Form->ShowPage(Index);
      break;
    }
    case GalleryAction::Click:
    case GalleryAction::RightClick:
      Pointer = Form->ClientToScreen(PointArgument(Action.Argument));
      SimulateMouseMove(Pointer.x, Pointer.y);
      Settle();
      SimulateClick(Action.What == GalleryAction::Click ? MouseButton::Left : MouseButton::Right, Pointer.x,
                    Pointer.y);
      break;
    case GalleryAction::Key:
      SimulateKeyPress(KeyArgument(Action.Argument));
      break;
    case GalleryAction::Wheel:
      SimulateMouseWheel(-WHEEL_DELTA * Number(Action.Argument, -1000, 1000), Pointer.x, Pointer.y);
      break;
    case GalleryAction::Settle:
      AdvanceClock(static_cast<DWORD>(Number(Action.Argument, 0, 600000)));
      break;
  }
  Settle();
}

// The window with an open pop-up menu drawn over it, as the screen shows it.
bool SaveWithMenu(TGalleryForm* Form, TPopupMenu* Menu, const char* Path) {
  const POINT Origin = Form->ClientToScreen(POINT{0, 0});
  auto* Picture = new TBitmap(Form->ClientWidth(), Form->ClientHeight());
  Form->PaintTo(Picture->Canvas()->Handle(), 0, 0);
  for (TMenuWindow* Level : Menu->Windows())
    Level->PaintTo(Picture->Canvas()->Handle(), Level->Left() - Origin.x, Level->Top() - Origin.y);
  auto* Png = new TPNGObject();
  Png->Assign(Picture);
  bool Saved = true;
  try {
    Png->SaveToFile(Path);
  } catch (...) {
    Saved = false;
  }
  Png->Free();
  Picture->Free();
  return Saved;
}

int RunGallery(int argc, char** argv) {
  GalleryOptions Options;
  if (!ParseOptions(argc, argv, Options)) {
    PrintUsage(argv[0]);
    return 2;
  }
  if (!HostInitialize(argc, argv)) {
    std::fprintf(stderr, "gallery: no window system\n");
    return 1;
  }
  // Headless pictures are taken on the manual clock, so that --settle shows
  // exactly the timer ticks it names, however fast the machine is.
  if (Options.Screenshot) UseManualClock();
  RegisterClasses({TGalleryForm::StaticClass()});
  Application->Initialize();
  Application->SetTitle("KxPackage10 gallery");
  TGalleryForm* Form = nullptr;
  Application->CreateForm(Form);
  if (Options.ListPages) {
    // One caption a line, in the order of the tabs, for scripts.
    for (int I = 0; I < Form->PageCount(); ++I) std::printf("%s\n", Form->PageCaption(I).c_str());
    DoneApplication();
    HostShutdown();
    return 0;
  }
  Form->Show();
  Settle();
  POINT Pointer = Form->ClientToScreen(POINT{0, 0});
  for (const GalleryAction& Action : Options.Actions) Perform(Form, Action, Pointer);
  int Result = 0;
  if (Options.Screenshot) {
    std::printf("%s\n", Form->Status().c_str());
    TPopupMenu* Open = ActivePopupMenu();
    const bool Saved =
        Open ? SaveWithMenu(Form, Open, Options.Screenshot) : HostSaveScreenshot(Form->Handle(), Options.Screenshot);
    if (!Saved) {
      std::fprintf(stderr, "gallery: cannot write %s\n", Options.Screenshot);
      Result = 1;
    }
  } else {
    Application->Run();
  }
  DoneApplication();
  HostShutdown();
  return Result;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunGallery(argc, argv);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "gallery: %s\n", E.what());
    return 1;
  }
}
