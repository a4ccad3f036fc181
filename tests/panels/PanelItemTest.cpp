// The panel items: image and indent, focus, what they report to the panel,
// how the panel orders them, the list they live in, and a form file with
// panels, items and a style.
#include "PanelFixture.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/Forms.h"

using namespace paneltest;
using vcltest::Pump;

namespace {

// Builds the list from one wide bitmap that the image list cuts into cells: Count 3 at Size 16
// gives a 48 x 16 strip and so images 0 to 2. The cell size has to be set before Add, since it
// decides how the strip is divided. The list belongs to Owner, while the strip is only a source
// and is freed here.
TImageList* SquareImages(TComponent* Owner, int Count, int Size = 16) {
  auto* Images = new TImageList(Owner);
  Images->SetSize(Size, Size);
  auto* Strip = new TBitmap(Size * Count, Size);
  Strip->Canvas()->Brush()->SetColor(clRed);
  Strip->Canvas()->FillRect(TRect{0, 0, Size * Count, Size});
  Images->Add(Strip, nullptr);
  Strip->Free();
  return Images;
}

// Adds to the panel fixture a hook on one panel's window procedure, so a test can count the
// PM_PANELITEMMOVED messages its items send. Tests that never call CountReports leave Watched
// null, and TearDown then has nothing to restore.
class PanelItemTest : public PanelTest {
protected:
  // Counts the item reports that reach the panel.
  void CountReports(TKxBasePanel* P) {
    // The old procedure is kept because the hook passes each message on to it, so the panel goes
    // on working as usual while being watched. Call this once per test: a second call on the same
    // panel would store the hook itself in Original, and it would then call itself without end.
    Original = P->WindowProc;
    Watched = P;
    P->WindowProc = [this](TMessage& M) {
      if (M.Msg == PM_PANELITEMMOVED) ++Reports;
      Original(M);
    };
  }
  void TearDown() override {
    // The hook captures the fixture, so it must come off before the base class tears the panel
    // down. The watched panel therefore has to be still alive at this point.
    if (Watched) Watched->WindowProc = Original;
    PanelTest::TearDown();
  }
  TKxBasePanel* Watched = nullptr;
  TWndMethod Original;
  int Reports = 0;
};

TEST_F(PanelItemTest, ImageIndentIsImageWidthPlusTenForAUsableImage) {
  TKxPanel* P = NewPanel();
  P->SetItemImages(SquareImages(Form, 3));
  TKxPanelItem* Item = NewItem(P, "Open");
  // The list holds three images, so 0 to 2 are usable and give 16 + 10 = 26. Index 3 is the first
  // one past the end, 5 lies further out and -1 names no image; these reserve no room at all, not
  // even the 10 pixels of spacing.
  struct Case {
    int Index, Offset;
  } Cases[] = {{2, 26}, {0, 26}, {5, 0}, {3, 0}, {-1, 0}};
  for (const Case& C : Cases) {
    Item->SetImageIndex(C.Index);
    EXPECT_EQ(Item->GetDrawOffset(), C.Offset) << C.Index;
    EXPECT_EQ(Item->DrawOffset(), C.Offset) << C.Index;
  }
  EXPECT_EQ(Item->GetImageList(), P->ItemImages()) << "found through the body";
  P->SetItemImages(nullptr);
  EXPECT_EQ(Item->GetDrawOffset(), 0);
}

TEST_F(PanelItemTest, AnItemIsNeverShorterThanItsImage) {
  TKxPanel* P = NewPanel();
  P->SetItemImages(SquareImages(Form, 1, 30));
  TKxPanelItem* Item = NewItem(P, "Tall");
  Item->SetImageIndex(0);
  // A negative font height asks for characters of 8 pixels, so the text alone needs far less than
  // 30 and the height checked below has to come from the image.
  Item->Font()->SetHeight(-8);
  Item->SetCaption("Tall!");
  EXPECT_GE(Item->Height(), 30);
}

TEST_F(PanelItemTest, ItemsStandInAColumnAtTheAlignOffset) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* A = NewItem(P, "First");
  TKxPanelItem* B = NewItem(P, "Second");
  TKxPanelItem* C = NewItem(P, "Third");
  // Body 160 x 120 under a 25-pixel header: adjusted (1, 26, 159, 119).
  EXPECT_EQ(A->Left(), 11);
  // 36 is the top of the adjusted area, 26, plus the align offset of 10. The width is the area's
  // 158 pixels less that offset on both sides: 158 - 20 = 138.
  EXPECT_EQ(A->Top(), 36);
  EXPECT_EQ(A->Width(), 138);
  EXPECT_EQ(B->Top(), A->Top() + A->Height() + 10);
  EXPECT_EQ(C->Top(), B->Top() + B->Height() + 10);
  // The offset is also added below the last item, so the bottom margin is part of ContentBottom
  // and thus of the height that AutoHeight gives the panel further down.
  EXPECT_EQ(P->ContentBottom(), C->Top() + C->Height() + 10);
  EXPECT_EQ(A->Parent(), P->Body()) << "at run time items live in the body";
  // Hiding B must lay out the rest again at once: C moves up to the place B had, with a single gap
  // of 10 below A.
  B->SetVisible(false);
  EXPECT_EQ(C->Top(), A->Top() + A->Height() + 10) << "an invisible item is skipped";
  P->SetAutoHeight(true);
  EXPECT_EQ(P->Height(), P->ContentBottom());
}

TEST_F(PanelItemTest, ItemsFreedOrMovedLeaveTheListAtOnce) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* A = NewItem(P, "A");
  TKxPanelItem* B = NewItem(P, "B");
  TKxPanelItem* C = NewItem(P, "C");
  ASSERT_EQ(P->LinkItems()->Count(), 3);
  // Freeing an item has to take it out of the list and lay out the others in the same step. B then
  // stands at 36, the place of a first item.
  A->Free();
  EXPECT_EQ(P->LinkItems()->Count(), 2);
  EXPECT_EQ(B->Top(), 36) << "the others close up";
  // Giving the item a parent outside the panel is enough to take it out of the list, although the
  // item itself lives on.
  B->SetParent(Form);
  EXPECT_EQ(P->LinkItems()->Count(), 1);
  EXPECT_EQ(P->LinkItems()->Items(0), C);
  TKxPanel* Other = NewPanel();
  // The new parent given is the panel, yet the item ends up in that panel's body, as the last
  // check shows. One SetParent call both leaves the old list and joins the new one.
  C->SetParent(Other);
  EXPECT_EQ(P->LinkItems()->Count(), 0);
  EXPECT_EQ(Other->LinkItems()->Count(), 1);
  EXPECT_EQ(C->Parent(), Other->Body());
}

TEST_F(PanelItemTest, UnchangedBoundsReportNothingAndLockedItemsDoNotMove) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* Item = NewItem(P, "Still");
  CountReports(P);
  // Writing back the present bounds must stay silent, otherwise each layout pass that changes
  // nothing would still send reports.
  Item->SetBounds(Item->Left(), Item->Top(), Item->Width(), Item->Height());
  EXPECT_EQ(Reports, 0);
  Item->SetAlignLocked(true);
  const TRect Before = Item->BoundsRect();
  // While the item is locked the whole request is dropped, size as well as position, so the
  // rectangle stays exactly as it was.
  Item->SetBounds(0, 0, 5, 5);
  EXPECT_EQ(Item->BoundsRect(), Before);
  Item->SetAlignLocked(false);
  Item->SetTop(Item->Top() + 3);
  // The count has run since CountReports, so a total of one also shows that the refused SetBounds
  // and the switching of the lock sent nothing.
  EXPECT_EQ(Reports, 1);
}

TEST_F(PanelItemTest, FocusIsSetByThePanelAndDrawnDotted) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* Item = NewItem(P, "Focus me");
  ShowForm();
  const TRect Area = Item->BoundsRect();
  // Counts the pixels of the item's area that have its selected link colour. Pixels are read from
  // the form, so the item's origin is first converted to form coordinates, and both colours go
  // through ColorToRGB so that system colours compare by their real value.
  auto CountPurple = [&] {
    int N = 0;
    const TPoint Origin = Item->ClientToParent(TPoint{0, 0}, Form);
    for (int Y = 0; Y < Area.bottom - Area.top; ++Y)
      for (int X = 0; X < Area.right - Area.left; ++X)
        N += ColorToRGB(PixelAt(Origin.x + X, Origin.y + Y)) == ColorToRGB(Item->LinkSelectedColor());
    return N;
  };
  EXPECT_EQ(CountPurple(), 0);
  // The item answers 0 for a handled message. The focus mark only shows after painting, so Pump
  // has to run before pixels are counted again.
  EXPECT_EQ(Item->Perform(PM_FOCUS, 1, 0), 0);
  Pump();
  EXPECT_TRUE(Item->IsFocused());
  EXPECT_GT(CountPurple(), 4) << "a dotted rectangle in the selected colour";
  EXPECT_EQ(Item->Perform(PM_FOCUS, 0, 0), 0);
  Pump();
  EXPECT_FALSE(Item->IsFocused());
  EXPECT_EQ(CountPurple(), 0);
}

TEST_F(PanelItemTest, AClickReachesThePanelsEvent) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* Item = NewItem(P, "Go");
  TKxPanelItem* Clicked = nullptr;
  P->OnItemClick = [&](TObject* Sender, TKxPanelItem* I) {
    EXPECT_EQ(Sender, P);
    Clicked = I;
  };
  // The focus is given first so that the last check means something: the click itself must take
  // the focus mark away again.
  Item->Perform(PM_FOCUS, 1, 0);
  Item->Click();
  EXPECT_EQ(Clicked, Item);
  EXPECT_FALSE(Item->IsFocused());
}

// A style that offers no item colour.
class TNoItemColourStyle : public TKxGroupBaseStyle {
  KX_CLASS(TNoItemColourStyle, TKxGroupBaseStyle)
public:
  using TKxGroupBaseStyle::TKxGroupBaseStyle;
  // Refuses one single element and leaves the other answers to the base class, so the selected
  // colour and the underline are still offered.
  bool StyledElementEnabled(int Index) override {
    return Index != kItemsColorElement && TKxGroupBaseStyle::StyledElementEnabled(Index);
  }
};

TEST_F(PanelItemTest, ItemsTakeOnlyTheColoursTheStyleOffers) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* Item = NewItem(P, "Coloured");
  auto* Style = new TNoItemColourStyle(Form);
  Style->Items()->SetColor(clRed);
  Style->Items()->SetSelectedColor(clLime);
  Style->Items()->SetStaticUnderline(true);
  // Blue is set before the style is attached. If the panel copied the style's red without asking
  // whether the element is enabled, the blue would be lost.
  Item->SetLinkColor(clBlue);
  P->SetCustomStyle(Style);
  EXPECT_EQ(Item->LinkColor(), clBlue);
  EXPECT_EQ(Item->LinkSelectedColor(), clLime);
  EXPECT_TRUE(Item->StaticUnderline());
}

TEST_F(PanelItemTest, AnActionSetAtRunTimeGivesItsImage) {
  TKxPanel* P = NewPanel();
  TKxPanelItem* Item = NewItem(P, "Act");
  auto* Action = new TAction(Form);
  Action->SetCaption("Acted");
  Action->SetImageIndex(4);
  Item->SetAction(Action);
  // The test gives the panel no image list, so the index is taken over from the action as it
  // stands, without being checked against a list.
  EXPECT_EQ(Item->ImageIndex(), 4);
  EXPECT_EQ(Item->Caption(), "Acted");
}

TEST_F(PanelItemTest, NewItemsAreLinkLabelsWithoutStaticUnderline) {
  auto* Item = new TKxPanelItem(Form);
  EXPECT_EQ(Item->ImageIndex(), -1);
  EXPECT_EQ(Item->LabelType(), ltLink);
  EXPECT_FALSE(Item->StaticUnderline());
  EXPECT_TRUE(Item->AutoSize());
  EXPECT_TRUE(Item->ReportMoves());
  // -1 tells "nobody received it" apart from the 0 that a handled message returns.
  EXPECT_EQ(Item->SendMessageToParent(PM_PANELITEMMOVED, 0), -1) << "no parent: not delivered";
  // These stay usable in code but are not published, which keeps them out of form files.
  for (const char* Hidden : {"LinkColor", "LinkSelectedColor", "LabelType", "InnerText"})
    EXPECT_FALSE(IsPublishedProp(Item, Hidden)) << Hidden;
  EXPECT_TRUE(IsPublishedProp(Item, "ImageIndex"));
  EXPECT_TRUE(IsDefaultPropValue(Item, GetPropInfo(Item, "StaticUnderline")));
}

// ---- Form files -------------------------------------------------------------------------

class TPanelsForm : public TForm {
  // A form class of its own is needed because the form file is registered under a class name, and
  // Create looks for the text of the class it is given.
  KX_CLASS(TPanelsForm, TForm)
public:
  explicit TPanelsForm(TComponent* AOwner) : TForm(AOwner) {}
};

TEST_F(PanelItemTest, FormFileRoundTripKeepsItemsStyleAndImages) {
  // Names matter here: references such as CustomStyle are written by name, and FindComponent looks
  // the parts up by name after reading.
  Form->SetName("PanelsForm");
  auto* Style = new TKxGroupBaseStyle(Form);
  Style->SetName("PlainStyle");
  TImageList* Images = SquareImages(Form, 2);
  Images->SetName("ItemPictures");
  TKxPanel* P = NewPanel();
  P->SetName("Tasks");
  P->SetCaption("Tasks");
  P->SetCustomStyle(Style);
  P->SetItemImages(Images);
  TKxPanelItem* A = NewItem(P, "Alpha");
  A->SetName("Alpha");
  A->SetImageIndex(1);
  TKxPanelItem* B = NewItem(P, "Beta");
  B->SetName("Beta");
  std::string Text = WriteComponentToString(Form);
  EXPECT_NE(Text.find("CustomStyle = PlainStyle"), std::string::npos) << Text;
  EXPECT_NE(Text.find("object Alpha: TKxPanelItem"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("TKxPanelHeader"), std::string::npos) << "the parts are not written: " << Text;
  // Turns the root's class into the registered one. The first ": TForm" in the text is on the root
  // object's line, and 7 is the length of that piece.
  Text.replace(Text.find(": TForm"), 7, ": TPanelsForm");
  RegisterFormFile("TPanelsForm", Text);
  auto* Read = TCustomForm::Create<TPanelsForm>(nullptr);
  auto* RP = dynamic_cast<TKxPanel*>(Read->FindComponent("Tasks"));
  ASSERT_NE(RP, nullptr);
  // The comparison is with the components of the form just read, so a reference that still pointed
  // at the first form's style or images would fail.
  EXPECT_EQ(RP->CustomStyle(), Read->FindComponent("PlainStyle"));
  EXPECT_EQ(RP->ItemImages(), Read->FindComponent("ItemPictures"));
  ASSERT_EQ(RP->LinkItems()->Count(), 2);
  auto* RA = dynamic_cast<TKxPanelItem*>(Read->FindComponent("Alpha"));
  auto* RB = dynamic_cast<TKxPanelItem*>(Read->FindComponent("Beta"));
  ASSERT_TRUE(RA && RB);
  EXPECT_EQ(RA->Parent(), RP->Body());
  EXPECT_EQ(RA->ImageIndex(), 1);
  EXPECT_LT(RA->Top(), RB->Top()) << "the order is kept";
  // Header height 25, body border 1 and align offset 10 make 36, the same place a first item gets
  // when it is made in code.
  EXPECT_EQ(RA->Top(), 25 + 1 + 10);
  // Freeing the style and the images of the read form leaves nothing
  // dangling.
  Read->FindComponent("PlainStyle")->Free();
  Read->FindComponent("ItemPictures")->Free();
  EXPECT_EQ(RP->CustomStyle(), nullptr);
  EXPECT_EQ(RP->ItemImages(), nullptr);
  // The item still has image index 1, but without a list there is no usable image and the offset
  // falls back to 0.
  EXPECT_EQ(RA->GetDrawOffset(), 0);
  // The form was created without an owner, so the test has to free it.
  Read->Free();
}

}  // namespace
