// The panel group: stacking and sizing, the followers of an animating
// panel, the remembered re-stack, stable places, the background and the
// style handed to every panel.
#include "PanelFixture.h"

#include "panels/KxGroup.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "winapi/Clock.h"

using namespace paneltest;
using vcltest::Pump;

namespace {

// The tests build a group on the form, put panels into it and compare their tops with sums worked
// out by hand. Those sums rest on three numbers: the group's offset of 10, used above, between and
// beside the panels, the panel heights given, and 25 for a minimized panel, which is its header
// alone.
class GroupTest : public PanelTest {
protected:
  TKxGroup* NewGroupOf(int Width = 170, int Height = 380) {
    auto* G = new TKxGroup(Form);
    G->SetParent(Form);
    // A new group is aligned to the left, and the form would then dictate its bounds. The
    // alignment has to go before the bounds are set.
    G->SetAlign(alNone);
    G->SetBounds(0, 0, Width, Height);
    return G;
  }
  TKxPanel* PanelIn(TKxGroup* G, int Height) {
    auto* P = new TKxPanel(Form);
    // The height is set before the parent, so the group stacks the panel with its final height
    // from the start.
    P->SetHeight(Height);
    P->SetParent(G);
    return P;
  }
  static std::vector<int> Tops(std::initializer_list<TControl*> Controls) {
    std::vector<int> Out;
    for (TControl* C : Controls) Out.push_back(C->Top());
    return Out;
  }
};

TEST_F(GroupTest, NewGroupKeepsItsDeclaredDefaults) {
  auto* G = new TKxGroup(Form);
  EXPECT_EQ(G->AlignOffset(), 10) << "stored before the width existed";
  EXPECT_EQ(G->Width(), 170);
  EXPECT_EQ(G->Align(), alLeft);
  EXPECT_TRUE(G->AutoAlignPanels());
  EXPECT_EQ(GetClass("TKxGroup"), TKxGroup::StaticClass());
  EXPECT_EQ(GetClass("TKxGroupPanel"), TKxGroupPanel::StaticClass());
}

TEST_F(GroupTest, PanelsStandInAColumnWithEqualGaps) {
  TKxGroup* G = NewGroupOf();
  TKxPanel* A = PanelIn(G, 100);
  TKxPanel* B = PanelIn(G, 25);
  TKxPanel* C = PanelIn(G, 80);
  // Each top is the one before plus that panel's height plus the gap: 10, then 10 + 100 + 10 =
  // 120, then 120 + 25 + 10 = 155.
  EXPECT_EQ(Tops({A, B, C}), (std::vector<int>{10, 120, 155}));
  for (TKxPanel* P : {A, B, C}) {
    EXPECT_EQ(P->Left(), 10);
    // The group's width less an offset on both sides: 170 - 2 * 10.
    EXPECT_EQ(P->Width(), 150);
  }
  B->SetVisible(false);
  EXPECT_EQ(C->Top(), 120) << "an invisible panel takes no place";
  B->SetVisible(true);
  EXPECT_EQ(Tops({A, B, C}), (std::vector<int>{10, 120, 155})) << "shown again, it keeps its place";
  B->SetParent(Form);
  EXPECT_EQ(C->Top(), 120) << "a panel removed from the group leaves the layout";
}

TEST_F(GroupTest, AlignOffsetIsAtMostAQuarterOfTheWidth) {
  TKxGroup* G = NewGroupOf();
  G->SetAlignOffset(60);
  // A quarter of 170 in whole numbers is 42, so the 60 asked for is cut down.
  EXPECT_EQ(G->AlignOffset(), 42);
  G->SetAlignOffset(-5);
  EXPECT_EQ(G->AlignOffset(), 42) << "negative values are ignored";
  G->SetWidth(40);
  EXPECT_EQ(G->AlignOffset(), 10) << "the width shrank: clamped again";
}

TEST_F(GroupTest, ANarrowGroupNeverHandsOutANegativeWidth) {
  TKxGroup* G = NewGroupOf(170);
  TKxPanel* P = PanelIn(G, 50);
  // With the old offset of 10 the width would be 12 - 20 = -8. With the offset cut to a quarter,
  // 3, there are 6 pixels left.
  G->SetWidth(12);
  EXPECT_GE(P->Width(), 0);
}

TEST_F(GroupTest, FollowersMoveWithEveryStepOfACollapse) {
  ManualClockScope Clock;
  TKxGroup* G = NewGroupOf();
  TKxGroupBaseStyle* Style = NewAnimatedStyle();
  // The group gets its style while it is still empty, so each panel has to take the style over as
  // it joins.
  G->SetCustomStyle(Style);
  TKxPanel* A = PanelIn(G, 120);
  TKxPanel* B = PanelIn(G, 60);
  TKxPanel* C = PanelIn(G, 60);
  EXPECT_EQ(A->CustomStyle(), Style) << "the group hands its style to its panels";
  ShowForm();
  // These are the places at full height: 10, 10 + 120 + 10 = 140 and 140 + 60 + 10 = 210.
  ASSERT_EQ(Tops({A, B, C}), (std::vector<int>{10, 140, 210}));
  A->SetState(psMinimized);
  std::vector<std::vector<int>> Seen;
  while (A->Animating()) {
    AdvanceClock(20);
    Seen.push_back(Tops({B, C}));
    // Checked after every tick and not just at the end, so a follower that lags one step behind
    // fails here.
    EXPECT_EQ(B->Top(), A->Top() + A->Height() + 10) << "the follower sticks to the panel";
  }
  EXPECT_EQ(Seen.size(), 6u);
  // The collapsed panel is 25 high, so the followers end at 10 + 25 + 10 = 45 and 45 + 60 + 10 =
  // 115.
  EXPECT_EQ(Seen.back(), (std::vector<int>{45, 115}));
  EXPECT_EQ(G->GetAnimatingPanelsCount(), 0);
}

TEST_F(GroupTest, AReStackAskedForDuringAnAnimationIsDoneAtItsEnd) {
  ManualClockScope Clock;
  TKxGroup* G = NewGroupOf();
  G->SetCustomStyle(NewAnimatedStyle());
  TKxPanel* A = PanelIn(G, 120);
  TKxPanel* B = PanelIn(G, 60);
  TKxPanel* C = PanelIn(G, 60);
  ShowForm();
  A->SetState(psMinimized);
  AdvanceClock(20);
  B->SetVisible(false);  // asks for a re-stack while A animates
  while (A->Animating()) AdvanceClock(20);
  EXPECT_EQ(C->Top(), A->Top() + A->Height() + 10) << "no gap where B was";
}

TEST_F(GroupTest, APanelFreedWhileItAnimatesLeavesTheGroupsList) {
  ManualClockScope Clock;
  TKxGroup* G = NewGroupOf();
  G->SetCustomStyle(NewAnimatedStyle());
  TKxPanel* A = PanelIn(G, 120);
  TKxPanel* B = PanelIn(G, 60);
  ShowForm();
  A->SetState(psMinimized);
  AdvanceClock(20);
  ASSERT_EQ(G->GetAnimatingPanelsCount(), 1);
  // The panel goes after one tick, with its animation still running. The group must drop it from
  // the count, or it would go on waiting for an animation that can no longer end.
  A->Free();
  EXPECT_EQ(G->GetAnimatingPanelsCount(), 0);
  EXPECT_EQ(B->Top(), 10) << "the group re-stacks at once";
  TKxPanel* C = PanelIn(G, 40);
  // The new panel lands below B: 10 + 60 + 10 = 80. A group that still held back its layout for
  // the freed panel would not place it there.
  EXPECT_EQ(C->Top(), 80);
}

TEST_F(GroupTest, BackgroundIsTheVerticalGradientOfTheStyle) {
  // With 101 rows the last one is row 100, where the bottom colour must be reached exactly.
  TKxGroup* G = NewGroupOf(170, 101);
  auto* Style = new TKxGroupBaseStyle(Form);
  Style->Group()->Gradient()->SetTopColor(RGB(200, 0, 0));
  Style->Group()->Gradient()->SetBottomColor(RGB(0, 0, 200));
  G->SetCustomStyle(Style);
  // The DC is fetched once and read again after the style is gone, so the group has to redraw its
  // background into the same DC.
  HDC DC = G->GetBkDC();
  EXPECT_EQ(GetPixel(DC, 5, 0), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(DC, 5, 100), RGB(0, 0, 200));
  Style->Free();
  EXPECT_EQ(G->CustomStyle(), nullptr);
  EXPECT_EQ(GetPixel(DC, 5, 100), ColorToRGB(clNavy)) << "the default style's gradient again";
}

TEST_F(GroupTest, DestroyingTheGroupsStyleReturnsEveryPanelToItsDefault) {
  TKxGroup* G = NewGroupOf();
  TKxPanel* A = PanelIn(G, 50);
  TKxPanel* B = PanelIn(G, 50);
  auto* Style = new TKxGroupBaseStyle(Form);
  // A height of 31 differs from the default 25, so the checks can tell which style a panel is
  // using.
  Style->Header()->SetHeight(31);
  G->SetCustomStyle(Style);
  EXPECT_EQ(B->CustomStyle(), Style);
  EXPECT_EQ(A->GetHeaderHeight(), 31);
  Style->Free();
  for (TKxPanel* P : {A, B}) {
    EXPECT_EQ(P->CustomStyle(), nullptr);
    EXPECT_EQ(P->GetHeaderHeight(), 25);
  }
}

TEST_F(GroupTest, AGroupPanelAcceptsOnlyAGroupAsItsParent) {
  TKxGroup* G = NewGroupOf();
  auto* P = new TKxGroupPanel(Form);
  try {
    P->SetParent(Form);
    FAIL() << "a form is no group";
  } catch (const EInvalidOperation& E) {
    EXPECT_STREQ(E.what(), "KxGroupPanel can only be used with TKxGroup component");
  }
  // A refused parent must leave the panel without one, so that the same object can still go into a
  // real group below.
  EXPECT_EQ(P->Parent(), nullptr);
  EXPECT_NO_THROW(P->SetParent(G));
  EXPECT_EQ(P->Parent(), G);
  EXPECT_TRUE(P->AutoHeight());
  EXPECT_FALSE(IsPublishedProp(P, "Align"));
}

TEST_F(GroupTest, ABodyBelowTheBackgroundStillFadesSafely) {
  ManualClockScope Clock;
  TKxGroup* G = NewGroupOf(170, 120);
  G->SetCustomStyle(NewAnimatedStyle());
  PanelIn(G, 100);
  TKxPanel* Low = PanelIn(G, 100);  // reaches below the group's background
  ShowForm();
  Low->SetState(psMinimized);
  while (Low->Animating()) {
    AdvanceClock(20);
    // The repaint makes the body fade at each step. The panel's top is 10 + 100 + 10 = 120, while
    // the group's rows end at 119, so there is no background behind it to blend with.
    Low->Body()->Repaint();
  }
  EXPECT_EQ(Low->Height(), 25);
}

}  // namespace
