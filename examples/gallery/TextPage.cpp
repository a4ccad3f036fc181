// The text controls: formatted labels with bold, italic and coloured text
// and links (a click shows in the status line), shadows at each quality, a
// disabled label, and a pair of labels of which only one is Default.
#include "GalleryPage.h"
#include "text/KxLabel.h"

namespace {

struct Quality {
  const char* Name;
  TKxSmoothingMode Mode;
};

// One label is built per row, top to bottom. Name serves as both caption and link target, and the
// number of Mode goes into the component name, so two rows must not share a mode.
constexpr Quality kQualities[] = {{"No smoothing", smNoSmoothing},
                                  {"GDI smoothing", smGDISmoothing},
                                  {"2x supersampling", smMMXSmoothing2x},
                                  {"4x supersampling", smMMXSmoothing4x}};

// The label is owned by the container's owner but shown inside the container. Name must therefore
// be unique among all that owner's components, not just on this page.
TKxLabel* NewLabel(TWinControl* Container, const std::string& Name, const std::string& Caption, int Left, int Top,
                   TGalleryStatus& Status) {
  auto* L = new TKxLabel(Container->Owner());
  L->SetName(Name);
  L->SetParent(Container);
  L->SetLeft(Left);
  L->SetTop(Top);
  L->SetCaption(Caption);
  // Status is held by reference and must outlive the label; Name is copied because callers may
  // pass a temporary.
  L->OnLinkClick = [&Status, Name](int Index, const std::string& Text, const std::string& Href) {
    Status.SetStatus("Link clicked on " + Name + ": #" + std::to_string(Index) + " \"" + Text + "\" -> " + Href);
  };
  return L;
}

void AddMarkup(TWinControl* Container, TGalleryStatus& Status) {
  TKxLabel* Markup = NewLabel(Container, "MarkupLabel",
                              "<a href=\"https://example.org/docs\">Read the docs</a> or try the markup: <b>bold</b>, "
                              "<i>italic</i>, <font color=\"#C00000\">red</font>, <font color=\"#008000\">green"
                              "</font> and <b><i>bold italic</i></b> text.<br>A forced break starts this line, "
                              "and long lines wrap at the label's width.",
                              16, 16, Status);
  // Auto-sizing goes off before the bounds are set, so that the 420 by 60 box stands and gives the
  // wrapping its width.
  Markup->SetAutoSize(false);
  Markup->SetWordWrap(true);
  Markup->SetBounds(16, 16, 420, 60);
  Markup->SetColor(clWhite);

  TKxLabel* Links = NewLabel(Container, "LinksLabel",
                             "Hover and click: <a href=\"first\">first link</a> | <a href=\"second\">second link</a> | "
                             "<a href=\"third\">third, <b>bold</b> link</a>",
                             16, 88, Status);
  Links->SetStaticUnderline(false);
  Links->SetTransparent(true);
  // Only entering a link is handled, so nothing here resets the status text when the pointer
  // leaves.
  Links->OnLinkMouseEnter = [&Status](int, const std::string& Text, const std::string&) {
    Status.SetStatus("Link under the mouse: " + Text);
  };
}

// The tops are 124, 164, 204 and 244, which ends above the disabled label at 300. A fifth quality
// would land at 284 and crowd it.
void AddShadows(TWinControl* Container, TGalleryStatus& Status) {
  int Top = 124;
  for (const Quality& Q : kQualities) {
    TKxLabel* L = NewLabel(Container, std::string("Shadow") + std::to_string(Q.Mode),
                           std::string("<b>") + Q.Name + "</b> with a <a href=\"" + Q.Name + "\">shadowed link</a>",
                           16, Top, Status);
    L->Font()->SetHeight(-20);
    L->SetShadow(true);
    L->SetShadowDistance(3);
    // TColor keeps blue in the high byte and red in the low one; equal bytes make a grey in either
    // order.
    L->SetShadowColor(static_cast<TColor>(0xB0B0B0));
    L->SetQuality(Q.Mode);
    L->SetTransparent(true);
    Top += 40;
  }
}

void AddDisabledAndDefault(TWinControl* Container, TGalleryStatus& Status) {
  TKxLabel* Disabled = NewLabel(Container, "DisabledLabel",
                                "A <b>disabled</b> label with a <a href=\"never\">link</a> that cannot be clicked",
                                16, 300, Status);
  Disabled->Font()->SetHeight(-14);
  // The click handler from NewLabel stays attached, so only the disabled state holds clicks back.
  Disabled->SetEnabled(false);

  TKxLabel* Pair[2] = {};
  const char* Names[2] = {"DefaultFirst", "DefaultSecond"};
  for (int I = 0; I < 2; ++I) {
    Pair[I] = NewLabel(Container, Names[I], std::string("Make the ") + (I == 0 ? "first" : "second") +
                                                " label the Default one",
                       16, 340 + 26 * I, Status);
    // These captions contain no anchor tag; the label type makes them links instead.
    Pair[I]->SetLabelType(ltLink);
    Pair[I]->Font()->SetHeight(-14);
  }
  for (TKxLabel* L : Pair) {
    // Replaces the handler set by NewLabel. Nothing here clears the other label's flag: the page
    // relies on SetDefault to do that within the parent.
    L->OnLinkClick = [&Status, L](int, const std::string&, const std::string&) {
      L->SetDefault(true);
      Status.SetStatus(L->Name() + " is now the Default label of its parent");
    };
  }
  Pair[0]->SetDefault(true);
}

void BuildTextPage(TWinControl* Container, TGalleryStatus& Status) {
  AddMarkup(Container, Status);
  AddShadows(Container, Status);
  AddDisabledAndDefault(Container, Status);
}

// The variable exists for its initializer, which registers the page during static initialization,
// without main having to name it.
const bool Registered = RegisterGalleryPage({"Text", 10, BuildTextPage});

}  // namespace
