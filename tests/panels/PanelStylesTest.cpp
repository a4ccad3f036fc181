// The panel style objects: defaults, setter flavours, the element table,
// Assign orders, the header picture's stretching and the image list watch.
#include "PanelsTestSupport.h"

#include <functional>
#include <string>

#include "panels/KxPanelStyles.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/kxpngimage.h"

using paneltest::Owned;
using paneltest::RecordingClient;

namespace {

// Gives each test a fresh style with a client that records the index of each notification. The
// high byte of an index names the group: 1 body, 2 header, 3 items, 4 group, 5 animation.
class PanelStyleTest : public testing::Test {
protected:
  void SetUp() override { Style->RegisterClient(&Client); }
  // Client is declared after Style and so is destroyed first. Unregistering here keeps the style
  // from calling a client that no longer exists.
  void TearDown() override { Style->UnRegisterClient(&Client); }

  Owned<TKxGroupBaseStyle> Style{new TKxGroupBaseStyle(nullptr)};
  RecordingClient Client;
};

// The flavour test below writes some of these values back as "the same value", for example border
// width 1, height 25 and speed 20. If an initial value changes here, its row there has to change
// too.
TEST_F(PanelStyleTest, FreshSettingsHoldTheirInitialValues) {
  EXPECT_EQ(Style->Body()->BorderWidth(), 1);
  EXPECT_EQ(Style->Body()->BorderColor(), clWindow);
  EXPECT_EQ(Style->Body()->BodyColor(), clBtnFace);
  EXPECT_EQ(Style->Body()->Gradient()->StartColor(), clWindow);
  EXPECT_EQ(Style->Body()->Gradient()->EndColor(), clActiveCaption);
  // The gradient has its two colours from the start although it is switched off, so enabling it
  // needs no further setup.
  EXPECT_FALSE(Style->Body()->Gradient()->Enabled());
  EXPECT_EQ(Style->Header()->Height(), 25);
  EXPECT_EQ(Style->Header()->BorderColor(), clBlack);
  EXPECT_EQ(Style->Header()->EdgeWidth(), 0);
  EXPECT_TRUE(Style->Header()->ShowButton());
  EXPECT_EQ(Style->Header()->Button()->Minimize(), -1);
  EXPECT_EQ(Style->Header()->Button()->ImageList(), nullptr);
  EXPECT_EQ(Style->Header()->FocusRect()->HorzMargin(), 2);
  EXPECT_EQ(Style->Header()->HeaderImage()->StretchPointAt(), -1);
  EXPECT_EQ(Style->Items()->Color(), clNavy);
  EXPECT_EQ(Style->Items()->SelectedColor(), clPurple);
  EXPECT_TRUE(Style->Items()->StaticUnderline());
  EXPECT_TRUE(Style->Items()->AutoAlign());
  EXPECT_EQ(Style->Items()->AlignOffset(), 10);
  EXPECT_EQ(Style->Group()->Gradient()->TopColor(), clWindow);
  EXPECT_EQ(Style->Group()->Gradient()->BottomColor(), clNavy);
  EXPECT_FALSE(Style->Animation()->Enabled());
  EXPECT_EQ(Style->Animation()->Speed(), 20u);
  EXPECT_EQ(Style->Animation()->Steps(), 5u);
}

// Setting a value to what it already is: "always notifies" setters still
// tell the clients, "changes only" ones do not.
TEST_F(PanelStyleTest, SettersOfEachFlavourNotifyTheirGroupIndex) {
  // SetSame writes the value the setting already has, and Heard is the exact list of indices
  // expected. An empty list marks a setter that reports changes only; one entry marks a setter
  // that always reports.
  struct Case {
    const char* Name;
    std::function<void(TKxGroupBaseStyle*)> SetSame;
    std::vector<int> Heard;
  };
  // The flavour belongs to each setter, not to its object: on the same button the index stays
  // silent at -1 while the image list reports even when null replaces null. The same goes for
  // gradients, where the body's start colour is silent but the group's top colour reports.
  const std::vector<Case> Cases = {
      {"body colour", [](TKxGroupBaseStyle* S) { S->Body()->SetBodyColor(S->Body()->BodyColor()); }, {0x101}},
      {"body border width", [](TKxGroupBaseStyle* S) { S->Body()->SetBorderWidth(1); }, {0x101}},
      {"body gradient start", [](TKxGroupBaseStyle* S) { S->Body()->Gradient()->SetStartColor(clWindow); }, {}},
      {"header height", [](TKxGroupBaseStyle* S) { S->Header()->SetHeight(25); }, {0x201}},
      {"header gradient", [](TKxGroupBaseStyle* S) { S->Header()->Gradient()->SetEndColor(clActiveCaption); }, {}},
      {"button index", [](TKxGroupBaseStyle* S) { S->Header()->Button()->SetMinimize(-1); }, {}},
      {"button list", [](TKxGroupBaseStyle* S) { S->Header()->Button()->SetImageList(nullptr); }, {0x201}},
      {"focus margin", [](TKxGroupBaseStyle* S) { S->Header()->FocusRect()->SetVertMargin(2); }, {}},
      {"stretch point", [](TKxGroupBaseStyle* S) { S->Header()->HeaderImage()->SetStretchPointAt(-1); }, {}},
      {"item colour", [](TKxGroupBaseStyle* S) { S->Items()->SetColor(clNavy); }, {0x301}},
      {"group top", [](TKxGroupBaseStyle* S) { S->Group()->Gradient()->SetTopColor(clWindow); }, {0x401}},
      {"animation speed", [](TKxGroupBaseStyle* S) { S->Animation()->SetSpeed(20); }, {0x501}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The client has been recording since SetUp and goes on through all rows, so the list is
    // emptied before each one to keep earlier reports out.
    Client.Indices.clear();
    C.SetSame(Style.get());
    EXPECT_EQ(Client.Indices, C.Heard);
  }
}

TEST_F(PanelStyleTest, AFontChangeReachesTheClientsOnceAsTheHeaderGroup) {
  // The font sits two levels below the style, yet its change must arrive as one report under the
  // header's index, neither repeated on the way up nor given an index of its own.
  Style->Header()->Font()->SetSize(14);
  EXPECT_EQ(Client.Indices, (std::vector<int>{0x201}));
}

TEST_F(PanelStyleTest, SettingTheHeaderNotifiesForEachCopyAndOnceMore) {
  Owned<TKxGroupBaseStyle> Other(new TKxGroupBaseStyle(nullptr));
  Other->Header()->SetHeight(30);
  Style->SetHeader(Other->Header());
  // The copy order: ShowButton, Height, BorderWidth, EdgeWidth (always
  // notifying), Button, FocusRect, Gradient (whose Assign notifies once
  // more), HeaderImage, BorderColor, Font, FocusFont; each sub-object also
  // notifies through its setter.  Nothing inside the button, focus rectangle
  // or picture differs, so only their setters' own notifications count.
  const int Heard = static_cast<int>(Client.Indices.size());
  for (int Index : Client.Indices) EXPECT_EQ(Index, 0x201);
  // The eleven copies named above and the final report of SetHeader itself make 12. It is a lower
  // bound because the gradient reports once more of its own, while the loop before it makes sure
  // that no other group's index slips in.
  EXPECT_GE(Heard, 12);
  EXPECT_EQ(Style->Header()->Height(), 30);
}

TEST_F(PanelStyleTest, ElementTableAnswersAsPublished) {
  EXPECT_FALSE(Style->StyledElementEnabled(0x205)) << "0x205 is no element";
  EXPECT_TRUE(Style->StyledElementEnabled(0x20D));
  EXPECT_FALSE(Style->StyledElementEnabled(0x999));
  // An unknown element is no error: the number query answers 0 and the object query null. A 0
  // alone therefore does not tell an unknown element from one whose value is 0, such as 0x303
  // below.
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x999), 0);
  EXPECT_EQ(Style->GetObjectStyleElement(0x999), nullptr);
  // Three settings are moved off their initial values first, so the table has to read the live
  // settings to give the right answers.
  Style->Items()->SetAutoAlign(false);
  Style->Header()->SetHeight(23);
  Style->Body()->SetBodyColor(clRed);
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x303), 0);
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x20C), 23);
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x102), clRed);
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x20D), 1);
  // Nothing in this test touches the animation, so this is its initial step count of 5.
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x504), 5);
  // Pointers are compared: the table hands out the style's own objects, not copies, so a change
  // made through them changes the style.
  EXPECT_EQ(Style->GetObjectStyleElement(0x209), Style->Header()->Font());
  EXPECT_EQ(Style->GetObjectStyleElement(0x103), Style->Body()->BodyImage());
  EXPECT_EQ(Style->GetObjectStyleElement(0x501), Style->Animation());
  EXPECT_EQ(Style->GetObjectStyleElement(0x404), Style->Group()->GroupImage());
}

TEST_F(PanelStyleTest, StepsAndSizesAreClamped) {
  // The least step count is 1, whereas the sizes below may go down to 0.
  Style->Animation()->SetSteps(0);
  EXPECT_EQ(Style->Animation()->Steps(), 1u);
  Style->Body()->SetBorderWidth(-3);
  Style->Header()->SetBorderWidth(-1);
  Style->Header()->SetHeight(-20);
  Style->Header()->SetEdgeWidth(-4);
  EXPECT_EQ(Style->Body()->BorderWidth(), 0);
  EXPECT_EQ(Style->Header()->BorderWidth(), 0);
  EXPECT_EQ(Style->Header()->Height(), 0);
  EXPECT_EQ(Style->Header()->EdgeWidth(), 0);
  // The point is set to 4 first so that the two possible outcomes differ: a clamped -7 would read
  // -1, an ignored one leaves 4.
  Style->Header()->HeaderImage()->SetStretchPointAt(4);
  Style->Header()->HeaderImage()->SetStretchPointAt(-7);
  EXPECT_EQ(Style->Header()->HeaderImage()->StretchPointAt(), 4) << "values below -1 are ignored";
}

TEST_F(PanelStyleTest, CopyingItemSettingsCopiesBothColours) {
  Owned<TKxPanelLinkItemStyle> Source(new TKxPanelLinkItemStyle());
  // Each value differs from the initial one (navy, purple, 10 and underlined), so each check below
  // fails if its field is not copied.
  Source->SetColor(clRed);
  Source->SetSelectedColor(clLime);
  Source->SetAlignOffset(4);
  Source->SetStaticUnderline(false);
  Style->Items()->Assign(Source.get());
  EXPECT_EQ(Style->Items()->Color(), clRed);
  EXPECT_EQ(Style->Items()->SelectedColor(), clLime);
  EXPECT_EQ(Style->Items()->AlignOffset(), 4);
  EXPECT_FALSE(Style->Items()->StaticUnderline());
}

TEST_F(PanelStyleTest, AssigningAnotherClassRaisesAndChangesNothing) {
  Owned<TKxPanelBodyGradient> Gradient(new TKxPanelBodyGradient());
  // Assign between unrelated settings classes raises EConvertError. The empty record afterwards
  // shows that no report went out before the raise, so clients never see a half-made copy.
  EXPECT_THROW(Style->Items()->Assign(Gradient.get()), EConvertError);
  EXPECT_EQ(Style->Items()->Color(), clNavy);
  EXPECT_TRUE(Client.Indices.empty());
}

TEST_F(PanelStyleTest, AnimationCopyOrderIsEnabledStepsSpeed) {
  Owned<TKxPanelAnimationStyle> Source(new TKxPanelAnimationStyle());
  Source->SetEnabled(true);
  Source->SetSteps(8);
  Source->SetSpeed(0);
  std::vector<std::string> Seen;
  // Takes a snapshot of enabled/steps/speed at each report, which makes the copy order visible
  // from outside.
  Client.OnChanged = [&](int) {
    Seen.push_back(std::to_string(Style->Animation()->Enabled()) + "/" + std::to_string(Style->Animation()->Steps()) +
                   "/" + std::to_string(Style->Animation()->Speed()));
  };
  Style->SetAnimation(Source.get());
  // Starting from 0/5/20, Enabled is copied first (1/5/20), then Steps (1/8/20), then Speed
  // (1/8/0). The fourth entry repeats the third because SetAnimation reports once more when the
  // copy is complete. It also shows that a speed of 0 is accepted.
  EXPECT_EQ(Seen, (std::vector<std::string>{"1/5/20", "1/8/20", "1/8/0", "1/8/0"}));
}

TEST_F(PanelStyleTest, FreeingTheButtonImageListClearsItAndNotifies) {
  auto* List = new TImageList(nullptr);
  Style->Header()->Button()->SetImageList(List);
  // Setting the list has already reported once; clearing the record leaves only what freeing it
  // causes.
  Client.Indices.clear();
  // The button does not own the list but watches it. When the list goes, the reference must become
  // null and the clients must hear of it, or they would go on drawing from a freed list.
  List->Free();
  EXPECT_EQ(Style->Header()->Button()->ImageList(), nullptr);
  EXPECT_EQ(Client.Indices, (std::vector<int>{0x201}));
}

TEST_F(PanelStyleTest, WrapperWritesThroughToTheStyle) {
  Owned<TKxPanelStyleWrapper> Wrapper(new TKxPanelStyleWrapper(Style.get()));
  Owned<TKxGroupBaseStyle> Other(new TKxGroupBaseStyle(nullptr));
  Other->Body()->SetBodyColor(clYellow);
  Other->Items()->SetColor(clGreen);
  Other->Group()->Gradient()->SetTopColor(clRed);
  // Copies into the wrapped style and does not replace it, so pointers held to that style stay
  // valid. Body and item settings arrive, while the group gradient keeps its initial clWindow.
  Wrapper->AssignStyle(Other.get());
  EXPECT_EQ(Style->Body()->BodyColor(), clYellow);
  EXPECT_EQ(Style->Items()->Color(), clGreen);
  EXPECT_EQ(Style->Group()->Gradient()->TopColor(), clWindow) << "group settings are not copied";
  EXPECT_EQ(Wrapper->Body(), Style->Body());
  // A null source has to be accepted quietly; the test only requires that the call returns.
  Wrapper->AssignStyle(nullptr);
}

TEST_F(PanelStyleTest, GroupWrapperReportsEveryStyleChange) {
  Owned<TKxGroupBaseStyleWrapper> Wrapper(new TKxGroupBaseStyleWrapper(Style.get()));
  int Changes = 0;
  // The sender is null, so a handler cannot learn from it which style or group has changed.
  Wrapper->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, nullptr);
    ++Changes;
  };
  Style->Group()->Gradient()->SetBottomColor(clRed);
  Style->Body()->SetBorderWidth(2);
  // One change in the group settings and one in the body settings: the wrapper passes both on,
  // once each, whichever group they come from.
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(Wrapper->Panels()->Style(), Style.get());
}

TEST(PanelStyleStreaming, StreamDefaultsAreThePublishedOnes) {
  Owned<TKxPanelHeaderStyle> Header(new TKxPanelHeaderStyle());
  // Tells whether a property holds its declared default, which is what decides if it can be left
  // out of a form file. The declared default and the value a new object starts with are two
  // different things, and this test pins down where they part.
  auto Default = [&](const char* Name) { return IsDefaultPropValue(Header.get(), GetPropInfo(Header.get(), Name)); };
  EXPECT_FALSE(Default("BorderColor")) << "black is written although the default is clWindow";
  EXPECT_TRUE(Default("BorderWidth"));
  EXPECT_TRUE(Default("EdgeWidth"));
  EXPECT_TRUE(Default("ShowButton"));
  EXPECT_FALSE(Default("Height")) << "stored always";
  // Once the colour equals the declared default it counts as default, although a new header starts
  // with black.
  Header->SetBorderColor(clWindow);
  EXPECT_TRUE(Default("BorderColor"));
  Owned<TKxPanelLinkItemStyle> Items(new TKxPanelLinkItemStyle());
  EXPECT_TRUE(IsDefaultPropValue(Items.get(), GetPropInfo(Items.get(), "AlignOffset")));
  // The value a new object holds is not the declared default here, so it gets written even if
  // nobody has changed it.
  EXPECT_FALSE(IsDefaultPropValue(Items.get(), GetPropInfo(Items.get(), "StaticUnderline")));
  std::vector<std::string> Names;
  for (const TPropInfo* P : GetPropList(Header.get())) Names.push_back(P->Name());
  // Order is compared as well as names, so adding, removing or moving a published property of the
  // header makes this fail.
  EXPECT_EQ(Names, (std::vector<std::string>{"HeaderImage", "Height", "BorderWidth", "BorderColor", "EdgeWidth",
                                             "Gradient", "Font", "FocusFont", "Button", "ShowButton", "FocusRect"}));
}

TEST(PanelStyleStreaming, SettingsClassesAreRegistered) {
  // Reading by class name needs each of these in the registry, where GetClass returns null for a
  // name it does not know.
  for (const char* Name : {"TKxGroupBaseStyle", "TKxPanelBodyStyle", "TKxPanelHeaderStyle", "TKxPanelLinkItemStyle",
                           "TKxPanelAnimationStyle", "TKxGroupStyle", "TKxPanelHeaderButton"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
}

// ---- The header picture ---------------------------------------------------------------

// A PNG strip whose columns are told apart by their red channel (10 * x).
TPNGObject* ColumnStrip(int Width, int Height) {
  // The red channel has to stay within a byte, so a strip may be at most 26 columns wide: column
  // 25 gives 250. The caller frees the result.
  auto* Png = new TPNGObject(2, 8, Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) Png->SetPixels(X, Y, RGB(10 * X, 0, 200));
  return Png;
}

// Dividing the result by 10 gives the strip column a target pixel came from: 80 means column 8.
int RedAt(TBitmap* Bitmap, int X, int Y) { return GetRValue(ColorToRGB(Bitmap->Canvas()->Pixels(X, Y))); }

TEST(PanelHeaderImage, StretchesAroundTheLastColumnWhenThePointLiesBeyond) {
  Owned<TKxPanelHeaderImage> Image(new TKxPanelHeaderImage());
  Owned<TPNGObject> Strip(ColumnStrip(10, 4));
  Image->Image()->SetGraphic(Strip.get());
  Image->SetDoStretch(true);
  // The strip has columns 0 to 9 only, so a point at 20 is brought back to the last one.
  Image->SetStretchPointAt(20);
  Owned<TBitmap> Target(new TBitmap(40, 4));
  Image->DrawTo(Target->Canvas(), 40, 4);
  // P = 9: columns 0..8 stay at the left, column 9 fills the rest.
  EXPECT_EQ(RedAt(Target.get(), 0, 1), 0);
  // The nine columns 0 to 8 are drawn one to one, and column 9 is stretched over the remaining 40
  // - 9 = 31 pixels, targets 9 to 39. No column lies to its right, so there is no right end to
  // keep.
  EXPECT_EQ(RedAt(Target.get(), 8, 1), 80);
  EXPECT_EQ(RedAt(Target.get(), 9, 1), 90);
  EXPECT_EQ(RedAt(Target.get(), 25, 1), 90);
  EXPECT_EQ(RedAt(Target.get(), 39, 1), 90);
}

TEST(PanelHeaderImage, KeepsBothEndsAndStretchesTheMiddleColumn) {
  Owned<TKxPanelHeaderImage> Image(new TKxPanelHeaderImage());
  Owned<TPNGObject> Strip(ColumnStrip(3, 5));
  Image->Image()->SetGraphic(Strip.get());
  Image->SetDoStretch(true);
  Image->SetStretchPointAt(1);
  Owned<TBitmap> Target(new TBitmap(30, 5));
  Image->DrawTo(Target->Canvas(), 30, 5);
  EXPECT_EQ(RedAt(Target.get(), 0, 2), 0);
  // With the point at 1, one column is kept on each side and the middle one fills 30 - 2 = 28
  // pixels, targets 1 to 28. The three positions are its first, an inner and its last pixel;
  // target 29 is column 2 with red 20.
  for (int X : {1, 14, 28}) EXPECT_EQ(RedAt(Target.get(), X, 2), 10) << X;
  EXPECT_EQ(RedAt(Target.get(), 29, 2), 20);
}

TEST(PanelHeaderImage, SqueezesIntoANarrowHeaderAndDrawsUnscaledWithoutStretching) {
  Owned<TKxPanelHeaderImage> Image(new TKxPanelHeaderImage());
  Owned<TPNGObject> Strip(ColumnStrip(10, 4));
  Image->Image()->SetGraphic(Strip.get());
  Image->SetDoStretch(true);
  Image->SetStretchPointAt(20);
  Owned<TBitmap> Narrow(new TBitmap(5, 4));
  Image->DrawTo(Narrow->Canvas(), 5, 4);
  // The left end alone is 9 pixels wide and the target only 5, so the picture is scaled down. The
  // bounds allow for the choice scaling makes: at most 10 means column 0 or 1, at least 80 means
  // column 8 or 9.
  EXPECT_LE(RedAt(Narrow.get(), 0, 1), 10) << "the left end is squeezed in";
  EXPECT_GE(RedAt(Narrow.get(), 4, 1), 80) << "the right end is squeezed in";
  // The stretch point of 20 stays set but no longer counts: the strip covers targets 0 to 9 as it
  // is, and the white fill shows that the pixels after it are left alone.
  Image->SetDoStretch(false);
  Owned<TBitmap> Wide(new TBitmap(20, 4));
  Wide->Canvas()->Brush()->SetColor(clWhite);
  Wide->Canvas()->FillRect(TRect{0, 0, 20, 4});
  Image->DrawTo(Wide->Canvas(), 20, 4);
  EXPECT_EQ(RedAt(Wide.get(), 9, 1), 90);
  EXPECT_EQ(ColorToRGB(Wide->Canvas()->Pixels(15, 1)), ColorToRGB(clWhite)) << "unscaled: nothing beyond its width";
}

TEST(PanelHeaderImage, AnEmptyPictureDrawsNothing) {
  Owned<TKxPanelHeaderImage> Image(new TKxPanelHeaderImage());
  // ContainsImage is false for a new object, and drawing must then leave the target's white fill
  // as it was without raising.
  EXPECT_FALSE(Image->ContainsImage());
  Owned<TBitmap> Target(new TBitmap(4, 4));
  Target->Canvas()->Brush()->SetColor(clWhite);
  Target->Canvas()->FillRect(TRect{0, 0, 4, 4});
  Image->DrawTo(Target->Canvas(), 4, 4);
  EXPECT_EQ(ColorToRGB(Target->Canvas()->Pixels(1, 1)), ColorToRGB(clWhite));
}

}  // namespace
