// The gallery: one window, read from its form file, with one page per family
// of the library's controls.  It runs in a real window when a display is
// there; --screenshot FILE renders it headless and writes it as a PNG after
// the other options have acted on it through simulated input.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ExampleInput.h"
#include "GalleryForm.h"
#include "host/Host.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/classes/ClassRegistry.h"
#include "winapi/Clock.h"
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
               "  the actions run in order; X,Y are in the window's client area; keys are\n"
               "  %s\n",
               Program, ExampleKeyNames());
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

void Perform(TGalleryForm* Form, const GalleryAction& Action, TExampleInput& Input) {
  switch (Action.What) {
    case GalleryAction::Page: {
      int Index = Form->PageIndexOf(Action.Argument);
      if (Index < 0) Index = ExampleNumber(Action.Argument, 0, Form->PageCount() - 1);
      Form->ShowPage(Index);
      break;
    }
    case GalleryAction::Click:
      Input.Click(Action.Argument);
      break;
    case GalleryAction::RightClick:
      Input.RightClick(Action.Argument);
      break;
    case GalleryAction::Key:
      Input.Key(Action.Argument);
      break;
    case GalleryAction::Wheel:
      Input.Wheel(Action.Argument);
      break;
    case GalleryAction::Settle:
      AdvanceClock(static_cast<DWORD>(ExampleNumber(Action.Argument, 0, 600000)));
      break;
  }
  ExampleSettle();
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
  ExampleSettle();
  TExampleInput Input(Form);
  for (const GalleryAction& Action : Options.Actions) Perform(Form, Action, Input);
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
