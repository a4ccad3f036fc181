// The panel: its parts, state changes with and without the timed
// animation, what the group hears, the style client contract, the window
// shape and form files.
#include "PanelFixture.h"

#include <cmath>

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"
#include "winapi/Clock.h"

using namespace paneltest;
using vcltest::Pump;

namespace {

// Short names for the event log; any value other than psMinimized reads as "max".
std::string StateName(TKxPanelState S) { return S == psMinimized ? "min" : "max"; }

// ---- Parts and defaults ----------------------------------------------------------

TEST_F(PanelTest, NewPanelHasItsPartsInPlace) {
  TKxPanel* P = NewPanel();
  EXPECT_EQ(P->Width(), 160);
  EXPECT_EQ(P->Height(), 120);
  EXPECT_EQ(P->State(), psMaximized);
  EXPECT_TRUE(P->AllowChangeState());
  EXPECT_FALSE(P->AutoHeight());
  EXPECT_TRUE(P->TabStop());
  EXPECT_EQ(P->GetHeaderHeight(), 25);
  EXPECT_EQ(P->Header()->BoundsRect(), (TRect{0, 0, 160, 25}));
  EXPECT_EQ(P->Body()->Left(), 0);
  EXPECT_EQ(P->Body()->Width(), 160);
  // The body is as high as the whole panel, not the 95 pixels left below the header. Its content
  // therefore starts lower down, which is why the items in their own tests begin at 36.
  EXPECT_EQ(P->Body()->Height(), 120);
  EXPECT_EQ(P->GetCurrentStyle(), P->DefaultStyle());
  EXPECT_EQ(P->Header()->HeaderState(), hsMinimizeNormal);
}

TEST_F(PanelTest, PublishesExactlyItsOwnListOfProperties) {
  TKxPanel* P = NewPanel();
  for (const char* Name : {"AutoHeight", "ItemImages", "State", "AllowChangeState", "OnStateChanging", "OnStateChanged",
                           "OnItemClick", "CustomStyle", "Align", "Anchors", "TabStop", "Caption", "Version",
                           "Constraints", "OnUnDock", "OnResize"})
    EXPECT_TRUE(IsPublishedProp(P, Name)) << Name;
  // Inherited properties that the panel keeps out of the published list, so they do not get into
  // form files. The first loop is the counterpart: names that must be there.
  for (const char* Name : {"Color", "Font", "ParentFont", "ParentColor", "BorderWidth", "DoubleBuffered", "OnKeyDown",
                           "Ctl3D", "DefaultStyleWrapper"})
    EXPECT_FALSE(IsPublishedProp(P, Name)) << Name;
  const TPropInfo* TabStop = GetPropInfo(P, "TabStop");
  ASSERT_NE(TabStop, nullptr);
  // The declared default is true, matching the panel's initial value, so an unchanged panel needs
  // no TabStop entry in a form file.
  EXPECT_TRUE(IsDefaultPropValue(P, TabStop)) << "a panel is a tab stop by default";
  EXPECT_EQ(GetClass("TKxPanel"), TKxPanel::StaticClass());
  EXPECT_EQ(GetClass("TKxPanelItem"), TKxPanelItem::StaticClass());
  EXPECT_EQ(GetClass("TKxPanelHeader"), TKxPanelHeader::StaticClass());
}

TEST_F(PanelTest, CaptionGoesToTheHeader) {
  TKxPanel* P = NewPanel();
  P->SetCaption("Tasks");
  EXPECT_EQ(P->Header()->Caption(), "Tasks");
}

// ---- State changes without animation -----------------------------------------------

TEST_F(PanelTest, CollapsingWithoutAnimationCompletesWithinTheCall) {
  TKxPanel* P = NewPanel();
  std::vector<std::string> Events;
  P->OnStateChanging = [&](TObject*, TKxPanelState C, TKxPanelState N) {
    Events.push_back("changing " + StateName(C) + ">" + StateName(N));
  };
  P->OnStateChanged = [&](TObject*, TKxPanelState C, TKxPanelState O) {
    // The height is recorded inside the handler. Reading 25 there shows that the panel already has
    // its final size when OnStateChanged fires.
    Events.push_back("changed " + StateName(C) + " from " + StateName(O) + " at " + std::to_string(P->Height()));
  };
  P->SetState(psMinimized);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing max>min", "changed min from max at 25"}));
  EXPECT_EQ(P->Height(), 25);
  EXPECT_FALSE(P->Animating());
  // Only the panel shrinks. The untouched body is where the expanded height survives, and the next
  // change of state brings the panel back to 120.
  EXPECT_EQ(P->Body()->Height(), 120) << "the body keeps the expanded height";
  P->SetState(psMaximized);
  EXPECT_EQ(P->Height(), 120);
  P->SetState(psMaximized);
  // Two real changes with two events each make 4; the third call asks for the present state and
  // adds none.
  EXPECT_EQ(Events.size(), 4u) << "the same state again changes nothing";
}

TEST_F(PanelTest, AllowChangeStateFalseKeepsTheStateAndFiresNothing) {
  TKxPanel* P = NewPanel();
  int Events = 0;
  P->OnStateChanging = [&](TObject*, TKxPanelState, TKxPanelState) { ++Events; };
  P->SetAllowChangeState(false);
  P->SetState(psMinimized);
  EXPECT_EQ(P->State(), psMaximized);
  // The refusal comes before OnStateChanging, so a handler is not even asked about a change that
  // cannot happen.
  EXPECT_EQ(Events, 0);
}

// ---- Timed animation ----------------------------------------------------------------------

struct StepCase {
  const char* Name;
  int StartHeight;
  TKxPanelState To;
  std::vector<int> Heights;  // after each tick, the last one the snap
};

class PanelAnimationTest : public PanelTest, public testing::WithParamInterface<StepCase> {};

TEST_P(PanelAnimationTest, StepsAccelerateAndEndAtTheTarget) {
  const StepCase& C = GetParam();
  // Timers run on a clock the test moves by hand, so the heights do not depend on how fast the
  // machine is.
  ManualClockScope Clock;
  TRecordingGroup* G = NewGroup();
  TKxPanel* P = NewPanel(G);
  P->SetHeight(C.StartHeight);
  P->SetCustomStyle(NewAnimatedStyle());
  ShowForm();
  // An expanding row has to start collapsed. The style is taken off for that step, so the panel
  // collapses at once without ticks and only the expansion is animated.
  if (C.To == psMaximized) {
    P->SetCustomStyle(nullptr);
    P->SetState(psMinimized);
    P->SetCustomStyle(NewAnimatedStyle());
  }
  // Drops what the group heard during the setup, since the counts below are exact for the steps
  // and the stop.
  G->Log.clear();
  std::vector<float> Progress;
  P->SetState(C.To);
  ASSERT_TRUE(P->Animating());
  std::vector<int> Heights;
  // The limit of 20 ends the loop if the animation never finishes; the comparison of heights then
  // fails and the test does not hang.
  while (P->Animating() && Heights.size() < 20) {
    AdvanceClock(20);
    Heights.push_back(P->Height());
    Progress.push_back(P->Body()->AnimationProgress());
  }
  EXPECT_EQ(Heights, C.Heights);
  // The group hears a start before every step, a step per tick with the
  // height change, and one stop.
  std::vector<int> Expected;
  // A collapse is measured from the start height, an expansion from 25. For the first row that
  // gives -8, -13, -19, -24, -29 and -2, which together are the 95 pixels from 120 to 25.
  int Previous = C.To == psMinimized ? C.StartHeight : 25;
  for (int H : C.Heights) {
    Expected.push_back(H - Previous);
    Previous = H;
  }
  EXPECT_EQ(G->Steps(), Expected);
  EXPECT_EQ(G->Count(PM_PANELSTOPANIMATE), 1);
  // A lower bound, because the closing tick needs no start of its own: six ticks require at least
  // five starts.
  EXPECT_GE(G->Count(PM_PANELSTARTANIMATE), static_cast<int>(C.Heights.size()) - 1);
  for (float F : Progress) {
    EXPECT_GE(F, 0.0f);
    EXPECT_LE(F, 1.0f);
  }
  EXPECT_FALSE(P->Body()->Animating()) << "the fade stops with the animation";
}

// A normal run has five growing steps and a sixth tick that snaps to the target: collapsing covers
// 8 + 13 + 19 + 24 + 29 = 93 of 95 pixels, and the snap takes the last 2. A run also ends early
// once the target is reached: from 26 the first tick gives 25 and the second closes the animation
// with a change of 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PanelAnimationTest,
    testing::Values(StepCase{"collapse", 120, psMinimized, {112, 99, 80, 56, 27, 25}},
                    StepCase{"expand", 120, psMaximized, {32, 45, 64, 88, 117, 120}},
                    // Short distance: the formula's steps would go backwards;
                    // each still moves at least a pixel the right way.
                    StepCase{"short collapse", 30, psMinimized, {28, 27, 26, 25, 25}},
                    StepCase{"flat collapse", 26, psMinimized, {25, 25}}),
    [](const testing::TestParamInfo<StepCase>& Info) {
      std::string Name = Info.param.Name;
      // GoogleTest allows only letters, digits and underscores in parameter names, so "short
      // collapse" becomes "short_collapse".
      for (char& Ch : Name)
        if (Ch == ' ') Ch = '_';
      return Name;
    });

TEST_F(PanelTest, ACollapseTakesSixTicksOf20Ms) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(NewAnimatedStyle(5, 20));
  ShowForm();
  P->SetState(psMinimized);
  // Five steps of 20 ms each use up the 100 ms. The panel still counts as animating until the
  // sixth tick, at 120 ms, sets the exact height and ends the run.
  AdvanceClock(100);
  EXPECT_TRUE(P->Animating()) << "five ticks are only the steps";
  AdvanceClock(20);
  EXPECT_FALSE(P->Animating());
  EXPECT_EQ(P->Height(), 25);
}

TEST_F(PanelTest, ReversingMidwayGoesOnFromTheCurrentHeight) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(NewAnimatedStyle());
  ShowForm();
  P->SetState(psMinimized);
  // Two ticks, which bring the collapse from 120 by way of 112 to 99, as in the first row of the
  // table.
  AdvanceClock(40);
  const int Midway = P->Height();
  ASSERT_EQ(Midway, 99);
  P->SetState(psMaximized);
  const std::vector<int> Heights = RunTicks(P);
  ASSERT_FALSE(Heights.empty());
  EXPECT_GT(Heights.front(), Midway) << "no jump down to the header";
  // Equal neighbours are allowed, since the closing tick may find the height already at its
  // target; a step downwards is not.
  for (size_t I = 1; I < Heights.size(); ++I) EXPECT_GE(Heights[I], Heights[I - 1]);
  EXPECT_EQ(Heights.back(), 120);
}

TEST_F(PanelTest, SpeedZeroFinishesTheChangeAtOnce) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(NewAnimatedStyle(5, 0));
  ShowForm();
  int Changed = 0;
  P->OnStateChanged = [&](TObject*, TKxPanelState, TKxPanelState) { ++Changed; };
  P->SetState(psMinimized);
  // The clock has not moved since SetState, so the whole change, its event and the end of the fade
  // took place within the call.
  EXPECT_FALSE(P->Animating());
  EXPECT_EQ(P->Height(), 25);
  EXPECT_EQ(Changed, 1);
  EXPECT_FALSE(P->Body()->Animating());
}

TEST_F(PanelTest, AStyleFreedMidwayEndsTheAnimationSoundly) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  TKxGroupBaseStyle* Style = NewAnimatedStyle();
  P->SetCustomStyle(Style);
  ShowForm();
  P->SetState(psMinimized);
  AdvanceClock(40);
  ASSERT_TRUE(P->Body()->Animating());
  // The style supplies the animation settings and is freed in the middle of a run. The panel drops
  // its reference at once, and the next tick has to finish the collapse at 25 without touching the
  // freed object.
  Style->Free();
  EXPECT_EQ(P->CustomStyle(), nullptr);
  AdvanceClock(20);
  EXPECT_FALSE(P->Animating());
  EXPECT_FALSE(P->Body()->Animating());
  EXPECT_EQ(P->Height(), 25);
  EXPECT_EQ(NextTimerDelay(), -1) << "no timer left running";
}

TEST_F(PanelTest, FreeingAnAnimatingPanelLeavesNoTimer) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  P->SetCustomStyle(NewAnimatedStyle());
  ShowForm();
  P->SetState(psMinimized);
  AdvanceClock(20);
  P->Free();
  // 200 ms would be ten more ticks. A timer that outlived its panel would fire in this time and
  // call into freed memory; the check below shows that none is waiting.
  EXPECT_NO_FATAL_FAILURE(AdvanceClock(200));
  EXPECT_EQ(NextTimerDelay(), -1);
}

TEST_F(PanelTest, FreeingItemsAndImagesWhileAnimatingLeavesNothingDangling) {
  ManualClockScope Clock;
  TKxPanel* P = NewPanel();
  auto* Images = new TImageList(Form);
  P->SetItemImages(Images);
  TKxPanelItem* A = NewItem(P, "A");
  NewItem(P, "B");
  P->SetCustomStyle(NewAnimatedStyle());
  ShowForm();
  P->SetState(psMinimized);
  AdvanceClock(20);
  // An item and the image list go away between two ticks. The list must then hold only B, and the
  // ticks that follow work with what is left.
  A->Free();
  Images->Free();
  EXPECT_EQ(P->ItemImages(), nullptr);
  EXPECT_EQ(P->LinkItems()->Count(), 1);
  RunTicks(P);
  // Runs a full expansion as well, so that laying out and showing the items again is also tried
  // after the removal.
  P->SetState(psMaximized);
  RunTicks(P);
  EXPECT_EQ(P->Height(), 120);
}

// ---- Styles -------------------------------------------------------------------------------------

TEST_F(PanelTest, AppliesItsStyleAndFallsBackWhenTheStyleGoes) {
  TKxPanel* P = NewPanel();
  auto* Style = new TKxGroupBaseStyle(Form);
  Style->Header()->SetHeight(30);
  Style->Header()->SetEdgeWidth(4);
  Style->Body()->SetBodyColor(clYellow);
  P->SetCustomStyle(Style);
  EXPECT_EQ(P->GetHeaderHeight(), 30);
  EXPECT_EQ(P->Header()->EdgeWidth(), 4);
  EXPECT_EQ(P->Body()->BodyColor(), clYellow);
  EXPECT_EQ(P->Color(), clYellow) << "the body colour is the panel's colour";
  // The panel is a client of the style: it takes over the new height without the style being set
  // again.
  Style->Header()->SetHeight(28);
  EXPECT_EQ(P->GetHeaderHeight(), 28) << "a change of the style reaches the panel";
  Style->Free();
  EXPECT_EQ(P->CustomStyle(), nullptr);
  // The values are not kept from the freed style; header height and body colour return to those of
  // the panel's default style.
  EXPECT_EQ(P->GetHeaderHeight(), 25);
  EXPECT_EQ(P->Body()->BodyColor(), clBtnFace);
}

TEST_F(PanelTest, ThreeClientsOfOneStyleAllFallBack) {
  auto* Style = new TKxGroupBaseStyle(Form);
  Style->Header()->SetHeight(40);
  TKxPanel* Panels[] = {NewPanel(), NewPanel(), NewPanel()};
  for (TKxPanel* P : Panels) P->SetCustomStyle(Style);
  // Each panel registers once as a client. Having three matters for the next step: if the list of
  // clients were walked wrongly while clients leave it, one of the panels would be passed over and
  // keep a freed style.
  EXPECT_EQ(Style->ClientCount(), 3);
  Style->Free();
  for (TKxPanel* P : Panels) {
    EXPECT_EQ(P->CustomStyle(), nullptr);
    EXPECT_EQ(P->GetHeaderHeight(), 25);
  }
}

TEST_F(PanelTest, SettingTheSameStyleNotifiesNothing) {
  TKxPanel* P = NewPanel();
  auto* Style = new TKxGroupBaseStyle(Form);
  P->SetCustomStyle(Style);
  RecordingClient Watcher;
  // The watcher joins after the first SetCustomStyle, so whatever it hears can only come from the
  // second call.
  Style->RegisterClient(&Watcher);
  int Fired = 0;
  Style->OnChange = [&](TObject*) { ++Fired; };
  P->SetCustomStyle(Style);
  EXPECT_EQ(Fired, 0);
  EXPECT_TRUE(Watcher.Indices.empty());
  // The watcher is a local object while the style belongs to the form and lives longer, so it has
  // to be unregistered before the test returns.
  Style->UnRegisterClient(&Watcher);
}

TEST_F(PanelTest, NegativeSizesFromAStyleAreClamped) {
  TKxPanel* P = NewPanel();
  // The values go straight to the header and the body, not through a style, so it is the setters
  // of these parts that must turn negatives into 0.
  P->Header()->SetBorderWidth(-5);
  P->Body()->SetBorderWidth(-2);
  P->Header()->SetEdgeWidth(-3);
  EXPECT_EQ(P->Header()->BorderWidth(), 0);
  EXPECT_EQ(P->Body()->BorderWidth(), 0);
  EXPECT_EQ(P->Header()->EdgeWidth(), 0);
}

// ---- Window region ------------------------------------------------------------------------------------

TEST_F(PanelTest, EdgeWidthRoundsTheTopCornersOfTheWindow) {
  TKxPanel* P = NewPanel();
  auto* Style = new TKxGroupBaseStyle(Form);
  Style->Header()->SetEdgeWidth(8);
  P->SetCustomStyle(Style);
  ShowForm();
  // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
  // ERROR if the window has no region, which would mean that the edge width had no effect.
  HRGN Region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(P->Handle(), Region), ERROR);
  EXPECT_FALSE(PtInRegion(Region, 0, 0)) << "top-left corner cut";
  // The panel is 160 x 120, so its last column is 159 and its last row 119.
  EXPECT_FALSE(PtInRegion(Region, 159, 0)) << "top-right corner cut";
  EXPECT_TRUE(PtInRegion(Region, 80, 0));
  EXPECT_TRUE(PtInRegion(Region, 0, 119)) << "bottom corners square";
  EXPECT_TRUE(PtInRegion(Region, 159, 119));
  // The copy belongs to the test and not to the window, so it is deleted here.
  DeleteObject(Region);
}

// ---- Form files ----------------------------------------------------------------------------------------

TEST_F(PanelTest, ACollapsedPanelReadBackExpandsToItsFormerHeight) {
  TKxPanel* P = NewPanel();
  P->SetName("Panel1");
  P->SetHeight(150);
  // Without an animated style the collapse is complete on return, so the text below is written
  // from a panel that is 25 high.
  P->SetState(psMinimized);
  ASSERT_EQ(P->Height(), 25);
  const std::string Text = WriteComponentToString(P);
  EXPECT_NE(Text.find("State = psMinimized"), std::string::npos) << Text;
  // Freed before reading, so that the name Panel1 is not taken twice on the form.
  P->Free();
  auto* Read = static_cast<TKxPanel*>(ReadComponentFromString(Text, nullptr, Form));
  Read->SetParent(Form);
  EXPECT_EQ(Read->State(), psMinimized);
  EXPECT_EQ(Read->Height(), 25);
  EXPECT_EQ(Read->Header()->HeaderState(), hsMaximizeNormal);
  Read->SetState(psMaximized);
  // The panel was 25 high when it was written, so 150 cannot come from that height: the expanded
  // height has to make the trip through the text separately.
  EXPECT_EQ(Read->Height(), 150);
}

// ---- Painting and leaks ------------------------------------------------------------------------------------

TEST_F(PanelTest, ManyPaintsAndAnimationsLeaveNoGdiObject) {
  ManualClockScope Clock;
  TRecordingGroup* G = NewGroup();
  TKxPanel* P = NewPanel(G);
  P->SetCustomStyle(NewAnimatedStyle(3, 10));
  P->Header()->SetEdgeWidth(3);
  ShowForm();
  // One full collapse and expansion runs before the count is taken, so objects made on first use
  // and kept are already part of Before and do not look like leaks.
  P->SetState(psMinimized);
  AdvanceClock(200);
  P->SetState(psMaximized);
  AdvanceClock(200);
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) {
    P->Header()->Invalidate();
    P->Body()->Invalidate();
    Pump();
    if (I % 10 == 0) {
      P->SetState(I % 20 == 0 ? psMinimized : psMaximized);
      AdvanceClock(50);
    }
  }
  // Brings the panel back to the expanded, resting state in which Before was taken; otherwise the
  // two totals would not be comparable.
  P->SetState(psMaximized);
  AdvanceClock(100);
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

}  // namespace
