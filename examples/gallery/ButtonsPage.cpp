// The "Buttons" page: smooth labels at each quality and with a shadow, and
// the custom button in its states, in latching groups and with a picture
// strip.  A right click on a smooth label opens a menu that switches its
// quality or its shadow.
#include <memory>
#include <string>
#include <vector>

#include "GalleryPage.h"
#include "text/KxButton.h"
#include "text/KxSmoothLabel.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/graphics/Bitmap.h"

namespace {

// Fills one gallery page with smooth labels on the left and custom buttons from x 420 rightwards.
// The initialiser of Registered hands BuildButtonsPage to the gallery; when called, it builds the
// labels with their shared menu, then lets a TButtonsPage build the buttons. Components are
// created with the container's owner, or with the container itself when it has none. The handlers
// capture the status object by reference and the TButtonsPage by pointer, so both must outlive the
// controls.
TComponent* OwnerOf(TWinControl* Container) { return Container->Owner() ? Container->Owner() : Container; }

// Takes the label off the parent's font before setting bold, so that a later change of that font
// does not undo the style.
TLabel* AddHeading(TWinControl* Container, const std::string& Text, int Left, int Top) {
  auto* Heading = new TLabel(OwnerOf(Container));
  Heading->SetParent(Container);
  Heading->SetParentFont(false);
  Heading->Font()->SetStyle(TFontStyles{fsBold});
  Heading->SetCaption(Text);
  Heading->SetLeft(Left);
  Heading->SetTop(Top);
  return Heading;
}

// Places a label by its top edge only; the left edge is fixed at 16 and no width or height is set.
// The negative font height asks for characters 22 pixels high, not counting internal leading. The
// colour is in blue-green-red order, so 0x804000 is a dark blue.
TKxSmoothLabel* AddSmoothLabel(TWinControl* Container, const std::string& Text, TKxSmoothingMode Quality, int Top) {
  auto* Label = new TKxSmoothLabel(OwnerOf(Container));
  Label->SetParent(Container);
  Label->SetParentFont(false);
  Label->Font()->SetName("DejaVu Sans");
  Label->Font()->SetHeight(-22);
  Label->Font()->SetColor(TColor(0x804000));
  Label->SetTransparent(true);
  Label->SetQuality(Quality);
  Label->SetCaption(Text);
  Label->SetLeft(16);
  Label->SetTop(Top);
  return Label;
}

// Pairs a mode with two texts: Caption carries the & of the menu's access key, while Name is
// plain, for use within a status sentence.
struct NamedQuality {
  const char* Caption;
  TKxSmoothingMode Quality;
  const char* Name;
};

constexpr NamedQuality kQualities[] = {{"&No smoothing", smNoSmoothing, "no smoothing"},
                                       {"&Font smoothing", smGDISmoothing, "font smoothing"},
                                       {"Supersampled &2x", smMMXSmoothing2x, "supersampled 2x"},
                                       {"Supersampled &4x", smMMXSmoothing4x, "supersampled 4x"}};

// The menu of the smooth labels: it acts on the label it was opened on.
TPopupMenu* NewQualityMenu(TWinControl* Container, TGalleryStatus& Status) {
  TComponent* Owner = OwnerOf(Container);
  auto* Menu = new TPopupMenu(Owner);
  Menu->SetName("QualityMenu");
  // Looks the label up at the moment of use, so one menu can serve many labels. The cast gives
  // null when the menu was opened on something else or on nothing, and the callers test for that.
  auto LabelOf = [Menu] { return dynamic_cast<TKxSmoothLabel*>(Menu->PopupComponent()); };
  std::vector<TMenuItem*> Qualities;
  for (const NamedQuality& Q : kQualities) {
    auto* Item = new TMenuItem(Owner);
    Item->SetCaption(Q.Caption);
    Item->SetRadioItem(true);
    // Radio items with the same group index exclude one another, so marking one quality clears the
    // mark of the others.
    Item->SetGroupIndex(1);
    // Q is captured by value, so the handler has its own copy of the entry after the loop has
    // moved on. Status is only referenced.
    Item->OnClick = [LabelOf, &Status, Q](TObject*) {
      if (TKxSmoothLabel* Label = LabelOf()) {
        Label->SetQuality(Q.Quality);
        Status.SetStatus("\"" + Label->Caption() + "\" now drawn with " + Q.Name);
      }
    };
    Menu->Items()->Add(Item);
    Qualities.push_back(Item);
  }
  auto* Line = new TMenuItem(Owner);
  // A caption of a single dash makes the item a separator line.
  Line->SetCaption("-");
  Menu->Items()->Add(Line);
  auto* Shadow = new TMenuItem(Owner);
  Shadow->SetCaption("&Shadow");
  Shadow->OnClick = [LabelOf, &Status](TObject*) {
    if (TKxSmoothLabel* Label = LabelOf()) {
      // The status text below reads Shadow() after this toggle, so it names the new state.
      Label->SetShadow(!Label->Shadow());
      Status.SetStatus("\"" + Label->Caption() + "\" " + (Label->Shadow() ? "with" : "without") + " a shadow");
    }
  };
  Menu->Items()->Add(Shadow);
  // The marks follow the label the menu opens on.
  Menu->OnPopup = [LabelOf, Qualities, Shadow](TObject*) {
    TKxSmoothLabel* Label = LabelOf();
    if (!Label) return;
    // Sets each mark anew on every opening, because the menu may last have been used on another
    // label. For a label at smMMXSmoothing2x only item 2 is checked.
    for (std::size_t I = 0; I < Qualities.size(); ++I)
      Qualities[I]->SetChecked(Label->Quality() == kQualities[I].Quality);
    Shadow->SetChecked(Label->Shadow());
  };
  return Menu;
}

// Builds the labels in rows and gives them one common menu. The first four rows are 32 pixels
// apart, from 34 to 130.
void BuildSmoothLabels(TWinControl* Container, TGalleryStatus& Status) {
  AddHeading(Container, "Smooth labels", 16, 12);
  std::vector<TKxSmoothLabel*> Labels;
  Labels.push_back(AddSmoothLabel(Container, "No smoothing", smNoSmoothing, 34));
  Labels.push_back(AddSmoothLabel(Container, "Font smoothing", smGDISmoothing, 66));
  Labels.push_back(AddSmoothLabel(Container, "Supersampled 2x", smMMXSmoothing2x, 98));
  Labels.push_back(AddSmoothLabel(Container, "Supersampled 4x", smMMXSmoothing4x, 130));
  TKxSmoothLabel* Shadowed = AddSmoothLabel(Container, "With a shadow", smMMXSmoothing4x, 166);
  Shadowed->SetShadowColor(clSilver);
  Shadowed->SetShadowDistance(3);
  Shadowed->SetShadow(true);
  Labels.push_back(Shadowed);
  // This label is not added to Labels, so the loop at the end gives it no menu.
  TKxSmoothLabel* Disabled = AddSmoothLabel(Container, "Disabled", smMMXSmoothing4x, 202);
  Disabled->SetEnabled(false);
  TPopupMenu* Menu = NewQualityMenu(Container, Status);
  for (TKxSmoothLabel* Label : Labels) Label->SetPopupMenu(Menu);
}

// A strip of four frames (disabled, normal, hot, down): rounded faces in
// grey, blue, light blue and dark blue on a transparent magenta ground.
TPicture* NewButtonStrip(int FrameWidth, int FrameHeight) {
  // One colour for each frame, in frame order, written blue-green-red: 0xD08030 has its high byte
  // in blue.
  const TColor Faces[] = {TColor(0xC0C0C0), TColor(0xD08030), TColor(0xF0B060), TColor(0x904010)};
  auto* Strip = new TBitmap(FrameWidth * 4, FrameHeight);
  TCanvas* C = Strip->Canvas();
  C->Brush()->SetColor(clFuchsia);
  // The ground must be filled before the faces are drawn: what the rounded corners leave uncovered
  // stays magenta and becomes transparent.
  C->FillRect(RECT{0, 0, FrameWidth * 4, FrameHeight});
  for (int I = 0; I < 4; ++I) {
    C->Brush()->SetColor(Faces[I]);
    C->Pen()->SetColor(TColor(0x603000));
    // Each face is inset by one pixel within its frame, so that neighbours do not touch. With a
    // width of 150, frame 1 starts at 150 and its face runs from 151 to 299.
    C->RoundRect(I * FrameWidth + 1, 1, I * FrameWidth + FrameWidth - 1, FrameHeight - 1, 12, 12);
  }
  Strip->SetTransparentColor(clFuchsia);
  Strip->SetTransparent(true);
  // The caller owns the returned picture; Build frees it after passing it to SetPicture.
  auto* Picture = new TPicture();
  Picture->SetBitmap(Strip);
  Strip->Free();
  return Picture;
}

// Keeps the container and the status object at hand for the button handlers, which reach the
// latter through the captured this. It does not own the buttons; their component owner does.
class TButtonsPage {
public:
  TButtonsPage(TWinControl* Container, TGalleryStatus& Status) : FContainer(Container), FStatus(Status) {}

  // Buttons that belong together get the same Group. Build gives each standalone button an index
  // that no other button on the page uses, such as 100 to 104, which keeps it out of the latching
  // groups 1 and 2.
  TKxButton* Add(const std::string& Caption, int Left, int Top, int Group = 0) {
    auto* Button = new TKxButton(OwnerOf(FContainer));
    Button->SetParent(FContainer);
    Button->SetBounds(Left, Top, 110, 28);
    Button->SetCaption(Caption);
    Button->SetGroupIndex(Group);
    Button->SetPlaySound(false);
    Button->OnClick = [this, Caption](TObject*) { FStatus.SetStatus("Clicked \"" + Caption + "\""); };
    Button->OnPush = [this, Caption](TObject* Sender) {
      // Reads the state from the sender, so one handler reports both directions. The static_cast
      // relies on Sender being the TKxButton that this handler is set on.
      const bool Down = static_cast<TKxButton*>(Sender)->Pushed();
      FStatus.SetStatus("\"" + Caption + "\" " + (Down ? "latched down" : "released"));
    };
    return Button;
  }

  void Build() {
    // Left edge of the button columns. They are 120 apart and a button is 110 wide, so three in a
    // row start at 420, 540 and 660 with gaps of 10.
    const int X = 420;
    AddHeading(FContainer, "Buttons in their states", X, 12);
    TKxButton* Plain = Add("&Plain", X, 34, 100);
    Plain->SetPushButton(false);
    TKxButton* Latched = Add("Latched", X + 120, 34, 101);
    Latched->SetPushed(true);
    TKxButton* Disabled = Add("Disabled", X + 240, 34, 102);
    Disabled->SetEnabled(false);
    TKxButton* Coloured = Add("Colours", X, 70, 103);
    Coloured->SetPushButton(false);
    Coloured->SetColorNormal(TColor(0x800000));
    Coloured->SetColorHilite(clRed);
    Coloured->SetColorDown(clBlue);
    TKxButton* Left = Add("Left aligned", X + 120, 70, 104);
    Left->SetPushButton(false);
    Left->SetAlignment(taLeftJustify);

    AddHeading(FContainer, "Latching groups", X, 114);
    const char* Sides[] = {"Left", "Centre", "Right"};
    // The comparison is true for one button of the group, so Centre starts latched and its
    // neighbours do not; the Sizes row does the same with Small.
    for (int I = 0; I < 3; ++I) Add(Sides[I], X + I * 120, 136, 1)->SetPushed(I == 1);
    const char* Sizes[] = {"Small", "Large"};
    for (int I = 0; I < 2; ++I) Add(Sizes[I], X + I * 120, 172, 2)->SetPushed(I == 0);

    AddHeading(FContainer, "Picture strip with a label on it", X, 216);
    TPicture* Strip = NewButtonStrip(150, 36);
    TKxButton* Pictured = Add("", X, 238, 3);
    Pictured->SetPicture(Strip);
    Strip->Free();
    Pictured->SetColorNormal(clWhite);
    Pictured->SetColorHilite(clWhite);
    Pictured->SetColorDown(clWhite);
    Pictured->SetPushButton(false);
    auto* Decor = new TKxSmoothLabel(OwnerOf(FContainer));
    Decor->SetParentFont(false);
    Decor->Font()->SetName("DejaVu Sans");
    Decor->Font()->SetHeight(-15);
    Decor->Font()->SetColor(clWhite);
    Decor->Font()->SetStyle(TFontStyles{fsBold});
    Decor->SetTransparent(true);
    Decor->SetQuality(smMMXSmoothing4x);
    Decor->SetShadow(true);
    Decor->SetShadowColor(TColor(0x402000));
    Decor->SetShadowDistance(1);
    Decor->SetCaption("Picture");
    Decor->SetLeft(44);
    Decor->SetTop(9);
    // With the button as its parent, the label's position (44, 9) counts from the button's corner
    // and the label moves along with it.
    Decor->SetParent(Pictured);
    TKxButton* Latching = Add("", X + 160, 238, 4);
    TPicture* Second = NewButtonStrip(150, 36);
    Latching->SetPicture(Second);
    Second->Free();
    Latching->SetCaption("Latching strip");
    Latching->SetColorNormal(clWhite);
    Latching->SetColorHilite(clWhite);
    Latching->SetColorDown(clYellow);
  }

private:
  TWinControl* FContainer;
  TGalleryStatus& FStatus;
};

void BuildButtonsPage(TWinControl* Container, TGalleryStatus& Status) {
  Container->SetColor(TColor(0xF4EEE8));
  BuildSmoothLabels(Container, Status);
  // The page's handlers live as long as the gallery.
  static std::vector<std::unique_ptr<TButtonsPage>> Pages;
  // The handlers keep the address of the page object. Holding it by unique_ptr lets the vector
  // reallocate without moving the object; storing TButtonsPage by value would leave them with
  // dangling pointers.
  Pages.push_back(std::make_unique<TButtonsPage>(Container, Status));
  Pages.back()->Build();
}

// The registration is the side effect of initialising this constant, whose value is not read here.
const bool Registered = RegisterGalleryPage({"Buttons", 20, BuildButtonsPage});

}  // namespace
