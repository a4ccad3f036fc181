// The built-in styles: the editable one's starting colours and published
// settings, the Korvex look from the library's pictures, the XP-like look
// with and without themes and after a theme switch.
#include "PanelFixture.h"

#include "panels/KxComponentStyles.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/controls/ThemeServices.h"

using namespace paneltest;

namespace {

// Puts the theme state back after a test.
class ThemeScope {
public:
  // The initialiser reads the old state before the body changes it; the other way round, the
  // destructor would restore the test's own setting.
  explicit ThemeScope(bool On) : FWas(ThemeServices()->ThemesEnabled()) { ThemeServices()->SetThemesEnabled(On); }
  ~ThemeScope() { ThemeServices()->SetThemesEnabled(FWas); }

private:
  bool FWas;
};

TEST_F(PanelTest, AnEditableStyleStartsPlainAndPublishesItsSettings) {
  auto* S = new TKxCustomComponentStyle(Form);
  EXPECT_EQ(S->Header()->Gradient()->StartColor(), clBtnFace);
  EXPECT_EQ(S->Header()->Gradient()->EndColor(), clBtnFace);
  EXPECT_EQ(S->Header()->BorderColor(), clBtnFace);
  EXPECT_EQ(S->Body()->BodyColor(), clWindow);
  EXPECT_TRUE(S->Header()->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(S->Header()->FocusFont()->Style().Contains(fsBold));
  for (const char* Name : {"Panels", "Group", "OnChange"}) EXPECT_TRUE(IsPublishedProp(S, Name)) << Name;
  S->SetName("Plain");
  // The height is reached through Header() here but is expected in the text under Panels, so the
  // streamed path runs through the published Panels property.
  S->Header()->SetHeight(31);
  const std::string Text = WriteComponentToString(S);
  EXPECT_NE(Text.find("Panels.Header.Height = 31"), std::string::npos) << Text;
  EXPECT_EQ(GetClass("TKxKorvexComponentStyle"), TKxKorvexComponentStyle::StaticClass());
  EXPECT_EQ(GetClass("TKxXPComponentStyle"), TKxXPComponentStyle::StaticClass());
}

TEST_F(PanelTest, KorvexStyleGivesThePanelItsPictureHeader) {
  auto* S = new TKxKorvexComponentStyle(Form);
  // These are fatal checks: the picture indexes below need a list of four, and Image() is only
  // read once a picture is known to be there.
  ASSERT_EQ(S->ButtonImages()->Count(), 4);
  EXPECT_EQ(S->ButtonImages()->Width(), 16);
  ASSERT_TRUE(S->Header()->HeaderImage()->ContainsImage());
  EXPECT_EQ(S->Header()->HeaderImage()->Image()->Width(), 3);
  EXPECT_EQ(S->Header()->HeaderImage()->Image()->Height(), 23);
  EXPECT_TRUE(S->Animation()->Enabled());
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(S);
  // The panel's header takes the measures of the picture: its height of 23 and, as edge width, its
  // width of 3.
  EXPECT_EQ(P->GetHeaderHeight(), 23);
  EXPECT_EQ(P->Header()->EdgeWidth(), 3);
  EXPECT_EQ(P->Header()->HeaderFont()->Color(), clWhite);
  EXPECT_EQ(P->Body()->BodyColor(), clWhite);
  // A TColor holds blue in the high byte and red in the low one, so this is red 42, green 77, blue
  // 171.
  EXPECT_EQ(P->Body()->BorderColor(), static_cast<TColor>(0xAB4D2A));
  EXPECT_EQ(P->Header()->Button()->ImageOf(hsMinimizeNormal), 0);
  EXPECT_EQ(P->Header()->Button()->ImageOf(hsMaximizeNormal), 1);
  EXPECT_EQ(P->Header()->Button()->ImageOf(hsMinimizeHot), 2);
  EXPECT_EQ(P->Header()->Button()->ImageList(), S->ButtonImages());
}

TEST_F(PanelTest, XPStyleWithoutThemesUsesItsOwnButtonPictures) {
  // The scope stands before the style so that the style is already built without themes. Its
  // destructor also runs when an ASSERT leaves the test early.
  ThemeScope Off(false);
  auto* S = new TKxXPComponentStyle(Form);
  EXPECT_FALSE(S->StyleEnabled());
  ASSERT_EQ(S->ButtonImages()->Count(), 4);
  EXPECT_EQ(S->ButtonImages()->Width(), 18);
  TKxPanelHeaderButton* B = S->Header()->Button();
  EXPECT_EQ(B->Minimize(), 2);
  EXPECT_EQ(B->Maximize(), 0);
  EXPECT_EQ(B->RightOffset(), 2);
  // The same element is asked for again in the next test, where themes are on and it must not be
  // null.
  EXPECT_FALSE(S->StyledElementEnabled(0x404));
  EXPECT_EQ(S->GetObjectStyleElement(0x404), nullptr);
}

TEST_F(PanelTest, XPStyleFollowsASwitchToThemes) {
  // The scope is needed although the test sets the theme state itself: it brings back the state
  // from before the test, whichever switch was the last one reached.
  ThemeScope Off(false);
  auto* S = new TKxXPComponentStyle(Form);
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(S);
  ThemeServices()->SetThemesEnabled(true);
  // The test calls UpdateStyleData by hand after each switch, and the checks come only after that
  // call. It must answer 0 and swap the pictures, the list growing from four to six.
  EXPECT_EQ(S->UpdateStyleData(0), 0);
  EXPECT_TRUE(S->StyleEnabled());
  EXPECT_EQ(S->ButtonImages()->Count(), 6);
  // Index 5 exists only in the themed list of six; the plain list ends at 3. A panel that had
  // missed the change would still give an old index.
  EXPECT_EQ(P->Header()->Button()->ImageOf(hsMaximizePressed), 5) << "the panel heard the change";
  EXPECT_EQ(P->Header()->EdgeWidth(), 4);
  EXPECT_TRUE(S->Header()->HeaderImage()->ContainsImage());
  EXPECT_NE(S->GetObjectStyleElement(0x404), nullptr);
  ThemeServices()->SetThemesEnabled(false);
  // The way back is tested on the same style and panel, so nothing from the themed round may stay
  // behind, neither the list nor the button's indexes.
  S->UpdateStyleData(0);
  EXPECT_EQ(S->ButtonImages()->Count(), 4) << "back to the library's pictures";
  EXPECT_EQ(P->Header()->Button()->ImageOf(hsMinimizeNormal), 2);
}

}  // namespace
