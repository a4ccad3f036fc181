// The category group: categories and their defaults, the layout of the
// boxes, selection in each mode with its vetting, sound, event and action,
// the keyboard and wheel moves, the image list, the background, the form
// file and GDI leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "lists/KxCategoryGroup.h"
#include "platform/vcl/VclTestSupport.h"
#include "vcl/ImgList.h"
#include "vcl/kernel/Application.h"
#include "vcl/classes/ActnList.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "winapi/MMSystem.h"
#include "winapi/gdi/GdiObjects.h"

using vcltest::Pump;

namespace {

// Each test drives a group on a real form. Mouse helpers take the group's client coordinates, and
// every input helper ends in Pump, so the messages it caused are handled before the next assertion
// reads the state.
class CategoryGroupTest : public vcltest::FormTest {
protected:
  // The manual clock: each click comes well after the one before, so two
  // clicks on one category are never a double click.
  ManualClockScope Clock;

  // A 160 x 180 group at the form's left with Count categories.
  TKxCategoryGroup* NewGroup(int Count) {
    // The form owns the group, so a test with one group needs no cleanup. Tests that loop over
    // cases free each group themselves, because the next one takes the same bounds on the same
    // form.
    auto* G = new TKxCategoryGroup(Form);
    G->SetParent(Form);
    G->SetAlign(alNone);
    G->SetBounds(0, 0, 160, 180);
    for (int I = 0; I < Count; ++I) G->Categories()->Add();
    ShowForm();
    return G;
  }
  static TKxCategoryGroupItem* Item(TKxCategoryGroup* G, int I) { return G->Categories()->Items(I); }
  // The indexes come out in ascending order whatever the order of selection, so the expected
  // vectors are written sorted.
  static std::vector<int> Selected(TKxCategoryGroup* G) {
    std::vector<int> Indexes;
    for (int I = 0; I < G->Categories()->Count(); ++I)
      if (Item(G, I)->GetSelected()) Indexes.push_back(I);
    return Indexes;
  }
  void ClickAt(TKxCategoryGroup* G, int X, int Y) {
    AdvanceClock(1000);
    // The cursor is moved onto the spot before the button goes down, so the group sees the mouse
    // arrive first, as it would with a real click.
    MoveTo(G, X, Y);
    const POINT P = At(G, X, Y);
    SimulateClick(MouseButton::Left, P.x, P.y);
    Pump();
  }
  // A click in the middle of category I's box.
  void ClickCategory(TKxCategoryGroup* G, int I) {
    // The box is read at the time of the click, so it follows the current layout. For category 1
    // it is {5, 20, 155, 40} by default and the click lands on (80, 30). A hidden category has an
    // all-zero box, which would send the click to the corner, so pass only visible ones.
    const TRect Box = G->GetCategoryDrawRect(Item(G, I));
    ClickAt(G, (Box.left + Box.right) / 2, (Box.top + Box.bottom) / 2);
  }
  void Key(TKxCategoryGroup* G, UINT VirtualKey) {
    // Simulated keys go to the control with the focus, so the group takes it before every key.
    G->SetFocus();
    SimulateKeyPress(VirtualKey);
    Pump();
  }
  // -1 stands for no highlight, which lets a series of key presses be compared as plain numbers.
  static int HighlightedIndex(TKxCategoryGroup* G) {
    return G->HighlightedCategory() ? G->HighlightedCategory()->Index() : -1;
  }
};

// ---- Model ----------------------------------------------------------------------------

TEST_F(CategoryGroupTest, NewCategoriesAndStatesStartAsDescribed) {
  TKxCategoryGroup* G = NewGroup(3);
  TKxCategoryGroupItem* C = Item(G, 2);
  EXPECT_EQ(C->GetCaption(), "TKxCategoryGroupItem 2");
  EXPECT_TRUE(C->GetVisible());
  EXPECT_TRUE(C->GetEnabled());
  EXPECT_FALSE(C->GetSelected());
  EXPECT_EQ(C->GetImageIndex(), -1);
  EXPECT_EQ(C->Tag(), 0);
  // An empty caption makes the display name fall back to the bare class name, without the number
  // that the default caption carries.
  C->SetCaption("");
  EXPECT_EQ(C->GetDisplayName(), "TKxCategoryGroupItem");
  TKxCategoryGroupItemStates* S = G->States();
  EXPECT_EQ(S->Disabled()->TextColor(), clGray);
  EXPECT_EQ(S->Normal()->BodyColor(), clWhite);
  EXPECT_EQ(S->Normal()->BorderColor(), clWhite);
  EXPECT_EQ(S->Normal()->ShadowColor(), clWhite);
  EXPECT_TRUE(S->Highlited()->Raised());
  EXPECT_FALSE(S->Selected()->Raised());
  EXPECT_EQ(S->Selected()->BodyColor(), clSilver);
  EXPECT_EQ(S->Selected()->BorderColor(), clGray);
  EXPECT_EQ(G->CategoryHeight(), 20);
  EXPECT_EQ(G->CategoryOffset(), 5);
  EXPECT_TRUE(G->SingleSelected());
  EXPECT_TRUE(G->AllowAllUp());
  EXPECT_EQ(G->SelectionParams()->EdgeWidth(), 5);
  EXPECT_EQ(G->SelectionParams()->SelectedIndex(), -1);
}

// ---- Layout ---------------------------------------------------------------------------

TEST_F(CategoryGroupTest, BoxesStackWithOffsetAndSpacingAndSkipHiddenOnes) {
  // With V visible categories before it, a box starts at V * Height + (V + 1) * Spacing and runs
  // from Offset to 160 - Offset. Offset 10, spacing 4, index 2 gives 2 * 20 + 3 * 4 = 52. Hiding 1
  // and 2 leaves one before index 3: 25 + 2 * 3 = 31. Range is 5 * Height + 7 * Spacing with
  // hidden ones included, so 100 + 28 = 128.
  struct Case {
    int Offset, Spacing, Height;
    std::vector<int> Hidden;
    int Index;
    TRect Box;
    int Range;
  } Cases[] = {
      {5, 0, 20, {}, 0, {5, 0, 155, 20}, 100},        {5, 0, 20, {}, 3, {5, 60, 155, 80}, 100},
      {10, 4, 20, {}, 2, {10, 52, 150, 72}, 128},     {5, 3, 25, {1, 2}, 3, {5, 31, 155, 56}, 146},
      {0, 0, 16, {0}, 1, {0, 0, 160, 16}, 80},        {5, 0, 20, {2}, 2, {0, 0, 0, 0}, 100},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "offset " << C.Offset << " spacing " << C.Spacing << " index " << C.Index);
    TKxCategoryGroup* G = NewGroup(5);
    G->SetCategoryOffset(C.Offset);
    G->SetCategorySpacing(C.Spacing);
    G->SetCategoryHeight(C.Height);
    for (int H : C.Hidden) Item(G, H)->SetVisible(false);
    const TRect Box = G->GetCategoryDrawRect(Item(G, C.Index));
    EXPECT_EQ(Box.left, C.Box.left);
    EXPECT_EQ(Box.top, C.Box.top);
    EXPECT_EQ(Box.right, C.Box.right);
    EXPECT_EQ(Box.bottom, C.Box.bottom);
    EXPECT_EQ(G->VertScrollBar()->Range(), C.Range) << "hidden categories still count";
    // The last case asks for a hidden category, whose box is empty, so there is no point in it to
    // hit.
    if (Box.bottom > Box.top) {
      // Left and top belong to the box, right and bottom do not. For {10, 52, 150, 72} the point
      // (149, 71) is the last hit and x 150 is already outside.
      EXPECT_EQ(G->GetCategoryAtXY(Box.left, Box.top), Item(G, C.Index));
      EXPECT_EQ(G->GetCategoryAtXY(Box.right - 1, Box.bottom - 1), Item(G, C.Index));
      EXPECT_NE(G->GetCategoryAtXY(Box.right, Box.top), Item(G, C.Index));
      // Only with spacing is there a gap. For the box at 52 the one above ends at 48, so y 51
      // belongs to no category; without spacing that pixel would be the previous category's last
      // row.
      if (C.Spacing > 0) EXPECT_EQ(G->GetCategoryAtXY(Box.left, Box.top - 1), nullptr) << "the gap";
    }
    G->Free();
  }
}

TEST_F(CategoryGroupTest, CategoryOffsetIsAbsoluteAndBounded) {
  TKxCategoryGroup* G = NewGroup(2);
  // The stored offset is the magnitude of the value, held between 0 and (Width - 20) / 2. Width
  // 160 allows 70 and width 100 allows 40, while width 16 gives a negative limit and so 0. INT_MIN
  // has no positive counterpart in an int, so plain negation would overflow; it has to end at the
  // limit too.
  struct Case {
    int Width, Value, Stored;
  } Cases[] = {{160, -12, 12}, {160, 200, 70}, {160, INT_MIN, 70}, {16, 8, 0}, {16, -3, 0}, {100, 40, 40}};
  for (const Case& C : Cases) {
    G->SetWidth(C.Width);
    // A value equal to the current offset is raised by one, so the setter is handed a real change
    // in each case.
    G->SetCategoryOffset(C.Value == G->CategoryOffset() ? C.Value + 1 : C.Value);
    EXPECT_EQ(G->CategoryOffset(), C.Stored) << C.Width << " " << C.Value;
  }
}

// ---- Selection ------------------------------------------------------------------------

TEST_F(CategoryGroupTest, ClicksSelectByTheRulesOfEachMode) {
  // Single mode replaces the selection, multiple mode toggles the clicked category. Without AllUp
  // the last selected one cannot be cleared: clicks 0, 1, 0, 1 give {0}, {0, 1}, {1}, and the
  // final click on 1 leaves {1}.
  struct Case {
    bool Single, AllUp;
    std::vector<int> Clicks;
    std::vector<int> Selected;
  } Cases[] = {
      {true, true, {1}, {1}},         {true, true, {1, 3}, {3}},         {true, false, {2, 2}, {2}},
      {false, true, {0, 2}, {0, 2}},  {false, true, {0, 2, 0}, {2}},     {false, true, {1, 1}, {}},
      {false, false, {1, 1}, {1}},    {false, false, {0, 1, 0, 1}, {1}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << (C.Single ? "single" : "multiple") << (C.AllUp ? " all up" : ""));
    TKxCategoryGroup* G = NewGroup(4);
    // The mode is set before any click, because switching it clears the selection.
    G->SetSingleSelected(C.Single);
    G->SetAllowAllUp(C.AllUp);
    for (int I : C.Clicks) ClickCategory(G, I);
    EXPECT_EQ(Selected(G), C.Selected);
    G->Free();
  }
}

TEST_F(CategoryGroupTest, SingleSelectionRulesForHiddenCategoriesAndModeSwitches) {
  TKxCategoryGroup* G = NewGroup(4);
  Item(G, 1)->SetSelected(true);
  Item(G, 3)->SetVisible(false);
  Item(G, 3)->SetSelected(true);
  EXPECT_EQ(Selected(G), (std::vector<int>{1, 3})) << "selecting a hidden category keeps the others";
  // Category 1 is still selected at this point. Showing category 3 again is what enforces the
  // single rule, and the one just shown wins over the one selected earlier.
  Item(G, 3)->SetVisible(true);
  EXPECT_EQ(Selected(G), (std::vector<int>{3})) << "shown again, the single rule applies";
  G->SetSingleSelected(false);
  EXPECT_TRUE(Selected(G).empty()) << "switching the mode clears";
  // Two selections are made in multiple mode, so the switch back has something to clear and the
  // test covers both directions.
  Item(G, 0)->SetSelected(true);
  Item(G, 2)->SetSelected(true);
  G->SetSingleSelected(true);
  EXPECT_TRUE(Selected(G).empty());
}

TEST_F(CategoryGroupTest, DisabledOrRefusedClicksDoNothingMore) {
  TKxCategoryGroup* G = NewGroup(3);
  G->SetPlaySound(true);
  std::vector<std::string> Sounds;
  // The observer holds a reference to the local vector, so it has to be removed before the test
  // ends.
  SetPlaySoundObserver([&](const PlaySoundRequest& R) { Sounds.push_back(R.source); });
  int Clicks = 0, Executed = 0;
  G->OnCategoryClick = [&](TObject*, TKxCategoryGroupItem*) { ++Clicks; };
  auto* List = new TActionList(Form);
  auto* Act = new TAction(Form);
  Act->SetActionList(List);
  Act->SetOnExecute([&](TObject*) { ++Executed; });
  // All three categories share one action, so Executed counts accepted clicks whichever category
  // they hit.
  for (int I = 0; I < 3; ++I) Item(G, I)->SetAction(Act);
  Item(G, 1)->SetEnabled(false);
  ClickCategory(G, 1);
  EXPECT_TRUE(Selected(G).empty());
  bool Refuse = true;
  // Only the selection change is vetoed. Refuse is captured by reference, so flipping it later
  // changes the answer without installing a new handler.
  G->OnChanging = [&](TObject*, TKxCategoryGroupItem*, TKxItemChange Change, bool& Allow) {
    if (Change == icChecked) Allow = !Refuse;
  };
  ClickCategory(G, 2);
  EXPECT_TRUE(Selected(G).empty());
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Executed, 0);
  EXPECT_TRUE(Sounds.empty()) << "a refused change plays no sound";
  Refuse = false;
  ClickCategory(G, 2);
  // The observer comes off before the ASSERT below, since a failed ASSERT returns from the test at
  // once and would leave the observer pointing at a dead vector.
  SetPlaySoundObserver(nullptr);
  EXPECT_EQ(Selected(G), (std::vector<int>{2}));
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(Executed, 1);
  ASSERT_EQ(Sounds.size(), 1u);
  EXPECT_NE(Sounds[0].find("resource:"), std::string::npos) << Sounds[0];
  EXPECT_NE(Sounds[0].find("1001"), std::string::npos) << Sounds[0];
  // An action freed while the group shows leaves its categories alone.
  Act->Free();
  // Freeing the action clears the reference in the categories. The click below therefore still
  // selects category 0, in place of 2 by the single rule, while Executed stays at 1.
  EXPECT_EQ(Item(G, 0)->GetAction(), nullptr);
  G->SetPlaySound(false);
  ClickCategory(G, 0);
  EXPECT_EQ(Selected(G), (std::vector<int>{0}));
  EXPECT_EQ(Executed, 1);
}

TEST_F(CategoryGroupTest, SmoothScrollingShowsEachStep) {
  TKxCategoryGroup* G = NewGroup(40);
  G->VertScrollBar()->SetSmooth(true);
  G->VertScrollBar()->SetPageSteps(4);
  std::vector<int> Tops;
  G->OnDrawCategory = [&](TCanvas*, TKxCategoryGroupItem* C, TRect& R, bool&) {
    // Category 8 starts at 8 * 20 = 160, inside the 180 pixel client, and serves as a marker for
    // the scroll position. A top equal to the last one recorded is skipped, so repeated paints at
    // one position count once.
    if (C->Index() == 8 && (Tops.empty() || Tops.back() != R.top)) Tops.push_back(R.top);
  };
  G->Invalidate();
  Pump();
  // The first paint has recorded the unscrolled top. Clearing it leaves only the positions drawn
  // during the page scroll.
  Tops.clear();
  G->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
  Pump();
  EXPECT_GE(Tops.size(), 4u) << "a picture for every step of the page";
  ASSERT_FALSE(Tops.empty());
  // The last picture has to match the final scroll position, so the steps end where the scroll bar
  // says they do.
  EXPECT_EQ(Tops.back(), 160 - G->VertScrollBar()->Position());
}

TEST_F(CategoryGroupTest, InfoTipsNameTheCategoryUnderTheCursor) {
  TKxCategoryGroup* G = NewGroup(4);
  Item(G, 2)->SetCaption("Archive");
  G->OnInfoTip = [](TObject*, TKxCategoryGroupItem* C, std::string& Tip) { Tip = "Open " + Tip; };
  THintInfo Info;
  // y 45 lies in category 2, whose box covers 40 to 60. The handler receives the caption as the
  // proposed tip and extends it, which gives "Open Archive".
  Info.CursorPos = POINT{50, 45};
  Info.HintStr = "unchanged";
  G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
  EXPECT_EQ(Info.HintStr, "Open Archive");
  EXPECT_EQ(Info.CursorRect.top, 40);
  EXPECT_EQ(Info.CursorRect.bottom, 60);
  EXPECT_EQ(Info.HintMaxWidth, G->ClientWidth());
  THintInfo Outside;
  // Four categories end at y 80, so y 170 hits none and the caller's hint text has to come back
  // untouched.
  Outside.CursorPos = POINT{50, 170};
  Outside.HintStr = "unchanged";
  G->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Outside));
  EXPECT_EQ(Outside.HintStr, "unchanged") << "no category under the cursor";
}

TEST_F(CategoryGroupTest, AClickSurvivesAHandlerThatDeletesItsCategory) {
  TKxCategoryGroup* G = NewGroup(3);
  G->SetAllowAllUp(false);
  // The handler deletes the category that the click is still being processed for. Anything the
  // group does after the event has to cope with that item being gone, and the highlight on it has
  // to be dropped.
  G->OnCategoryClick = [G](TObject*, TKxCategoryGroupItem* C) { G->Categories()->Delete(C->Index()); };
  ClickCategory(G, 1);
  EXPECT_EQ(G->Categories()->Count(), 2);
  EXPECT_EQ(G->HighlightedCategory(), nullptr);
  // A later move still finds the remaining categories: (80, 5) lies in category 0.
  MoveTo(G, 80, 5);
  EXPECT_EQ(HighlightedIndex(G), 0);
}

TEST_F(CategoryGroupTest, ChangesAreVettedAndReported) {
  TKxCategoryGroup* G = NewGroup(2);
  std::vector<std::string> Log;
  G->OnChanging = [&](TObject*, TKxCategoryGroupItem* C, TKxItemChange Change, bool& Allow) {
    Log.push_back("changing " + std::to_string(C->Index()) + " " + std::to_string(Change));
    // Text changes are refused and other kinds allowed, so one handler covers both outcomes.
    Allow = Change != icText;
  };
  G->OnChange = [&](TObject*, TKxCategoryGroupItem* C, TKxItemChange Change) {
    Log.push_back("changed " + std::to_string(C->Index()) + " " + std::to_string(Change));
  };
  Item(G, 0)->SetCaption("Mail");
  Item(G, 0)->SetCaption(Item(G, 0)->GetCaption());
  Item(G, 1)->SetImageIndex(3);
  Item(G, 1)->SetImageIndex(3);
  EXPECT_EQ(Item(G, 0)->GetCaption(), "TKxCategoryGroupItem 0") << "the text change was refused";
  // The refused caption is asked about but never reported as changed. Setting the value a category
  // already has, as the second caption and second image calls do, asks nothing, so four calls
  // leave three entries.
  EXPECT_EQ(Log, (std::vector<std::string>{"changing 0 0", "changing 1 2", "changed 1 2"}));
}

// ---- Keyboard and wheel -----------------------------------------------------------------

TEST_F(CategoryGroupTest, ArrowKeysMoveOverEnabledVisibleCategories) {
  TKxCategoryGroup* G = NewGroup(6);
  Item(G, 0)->SetEnabled(false);
  Item(G, 2)->SetVisible(false);
  Item(G, 5)->SetEnabled(false);
  // Categories 1, 3 and 4 are eligible. Down gives 1, 3, 4 and then stays; Up gives 3, Home 1, End
  // 4 and Up 3. The mouse is never moved into the group here, since arrows do not move the
  // highlight while it is inside.
  std::vector<int> Path;
  for (UINT K : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_HOME, VK_END, VK_UP}) {
    Key(G, K);
    Path.push_back(HighlightedIndex(G));
  }
  EXPECT_EQ(Path, (std::vector<int>{1, 3, 4, 4, 4, 3, 1, 4, 3})) << "no wrap at the ends";
  // With nothing highlighted or selected, Up starts at the last one.
  G->HighLightCategory(nullptr);
  Key(G, VK_UP);
  EXPECT_EQ(HighlightedIndex(G), 4);
  // Enter selects the highlighted category.
  Key(G, VK_RETURN);
  EXPECT_EQ(Selected(G), (std::vector<int>{4}));
}

TEST_F(CategoryGroupTest, KeysDoNothingWithoutAnEligibleCategory) {
  TKxCategoryGroup* G = NewGroup(3);
  for (int I = 0; I < 3; ++I) Item(G, I)->SetEnabled(false);
  for (UINT K : {VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_RETURN}) {
    Key(G, K);
    EXPECT_EQ(G->HighlightedCategory(), nullptr) << K;
  }
  EXPECT_TRUE(Selected(G).empty());
}

TEST_F(CategoryGroupTest, OwnerDrawnCategoriesStillMoveFromTheHighlight) {
  TKxCategoryGroup* G = NewGroup(5);
  // DefaultDraw false turns off the group's own drawing of the category, and the key moves below
  // have to work without it: 2, then 3, then back over 2 to 1.
  G->OnDrawCategory = [](TCanvas* C, TKxCategoryGroupItem*, TRect& R, bool& DefaultDraw) {
    C->Brush()->SetColor(clYellow);
    C->FillRect(R);
    DefaultDraw = false;
  };
  G->HighLightCategory(Item(G, 2));
  Key(G, VK_DOWN);
  EXPECT_EQ(HighlightedIndex(G), 3);
  Key(G, VK_UP);
  Key(G, VK_UP);
  EXPECT_EQ(HighlightedIndex(G), 1);
}

TEST_F(CategoryGroupTest, PageDownCountsTheCategoriesThatFit) {
  TKxCategoryGroup* G = NewGroup(30);
  Item(G, 4)->SetEnabled(false);
  // 180 - 20 = 160 pixels hold eight categories: the start and seven more
  // (the disabled one is skipped and adds nothing).
  Key(G, VK_DOWN);
  ASSERT_EQ(HighlightedIndex(G), 0);
  // The page counts 0, 1, 2, 3, 5, 6, 7 and 8, eight boxes, so the target is 8. Page Up counts the
  // same way back and skips 4 again, which ends at 0.
  Key(G, VK_NEXT);
  EXPECT_EQ(HighlightedIndex(G), 8);
  const TRect Box = G->GetCategoryDrawRect(G->HighlightedCategory());
  EXPECT_GE(Box.top, 0);
  EXPECT_LE(Box.bottom, G->ClientHeight()) << "the target is in view";
  Key(G, VK_PRIOR);
  EXPECT_EQ(HighlightedIndex(G), 0);
}

TEST_F(CategoryGroupTest, WithTheMouseInsideOnlyEnterActs) {
  TKxCategoryGroup* G = NewGroup(5);
  Item(G, 3)->SetSelected(true);
  // Category 3 is selected and category 1 is under the mouse, so the results below show which of
  // the two a key acts on.
  MoveTo(G, 80, 30);  // over category 1
  ASSERT_EQ(HighlightedIndex(G), 1);
  Key(G, VK_DOWN);
  EXPECT_EQ(HighlightedIndex(G), 1) << "arrows do nothing of the group's own";
  Key(G, VK_RETURN);
  EXPECT_EQ(Selected(G), (std::vector<int>{1})) << "Enter acts on the category under the mouse";
  MoveTo(G, 80, 170);  // below the categories
  Key(G, VK_RETURN);
  EXPECT_EQ(Selected(G), (std::vector<int>{1})) << "else on the first selected one";
}

TEST_F(CategoryGroupTest, AWheelNotchScrollsOneCategory) {
  TKxCategoryGroup* G = NewGroup(40);
  MoveTo(G, 80, 50);
  ASSERT_EQ(HighlightedIndex(G), 2);
  // The wheel messages all use this one point. The mouse does not move between them, so a change
  // of highlight can only come from the scrolling.
  const POINT P = At(G, 80, 50);
  SimulateMouseWheel(-WHEEL_DELTA, P.x, P.y);
  Pump();
  EXPECT_EQ(G->VertScrollBar()->Position(), 20);
  // Client y 50 with a scroll position of 20 is content row 70, which lies in category 3.
  EXPECT_EQ(HighlightedIndex(G), 3) << "the box under the cursor is highlighted";
  // A message that carries two notches still moves by 20, from 20 to 40 and not to 60.
  SimulateMouseWheel(-2 * WHEEL_DELTA, P.x, P.y);
  Pump();
  EXPECT_EQ(G->VertScrollBar()->Position(), 40) << "one category per wheel message";
  SimulateMouseWheel(WHEEL_DELTA, P.x, P.y);
  Pump();
  EXPECT_EQ(G->VertScrollBar()->Position(), 20);
}

// ---- Images, background, files and resources ------------------------------------------------------

TEST_F(CategoryGroupTest, TheImageListIsWatchedNotTakenOver) {
  TKxCategoryGroup* G = NewGroup(3);
  auto* Images = new TImageList(32, 32);
  int OwnChanges = 0;
  // The application's handler is installed before the group gets the list. The group has to learn
  // of changes without replacing it.
  Images->OnChange = [&](TObject*) { ++OwnChanges; };
  G->SetCategoryImages(Images);
  EXPECT_EQ(G->CategoryHeight(), 32) << "the height grows to the images";
  // The image height is the lower bound, so asking for 24 leaves 32.
  G->SetCategoryHeight(24);
  EXPECT_EQ(G->CategoryHeight(), 32);
  auto* Image = new TBitmap(32, 32);
  Images->Add(Image, nullptr);
  Image->Free();
  EXPECT_EQ(OwnChanges, 1) << "the application's handler still runs";
  // Giving a category an image and pumping makes the group paint with the list before it is freed.
  Item(G, 0)->SetImageIndex(0);
  Pump();
  Images->Free();
  EXPECT_EQ(G->CategoryImages(), nullptr);
  // Category 0 still has image index 0 although the list is gone, and this paint has to get
  // through without it.
  G->Invalidate();
  Pump();
}

TEST_F(CategoryGroupTest, TheBackgroundIsTheBodyColourOrTheStretchedPicture) {
  // With no categories the whole client is background, so any pixel can be sampled. The group sits
  // at the form's origin, so its coordinates are also the form's.
  TKxCategoryGroup* G = NewGroup(0);
  G->SetBodyColor(clTeal);
  Pump();
  EXPECT_EQ(PixelAt(80, 90), clTeal);
  // Stretched over 160 pixels, each of the two source pixels covers 80 columns. The samples at x
  // 10 and x 150 lie far from the border between them.
  auto* Picture = new TBitmap(2, 1);
  Picture->Canvas()->SetPixels(0, 0, clRed);
  Picture->Canvas()->SetPixels(1, 0, clBlue);
  G->BackGroundImage()->SetGraphic(Picture);
  Picture->Free();
  // This assigns the group's own picture back to it. The picture has to survive that, which the
  // two pixels below show.
  G->SetBackGroundImage(G->BackGroundImage());
  Pump();
  EXPECT_EQ(PixelAt(10, 170), clRed) << "the left half";
  EXPECT_EQ(PixelAt(150, 10), clBlue) << "the right half";
}

TEST_F(CategoryGroupTest, HighlightAndSelectionShowInTheStateColours) {
  TKxCategoryGroup* G = NewGroup(3);
  // Empty captions keep text from covering the sampled pixels.
  for (int I = 0; I < 3; ++I) Item(G, I)->SetCaption("");
  G->SetBodyColor(clWhite);
  G->States()->Highlited()->SetBodyColor(clYellow);
  G->States()->Selected()->SetBodyColor(clLime);
  G->States()->Disabled()->SetBodyColor(clSilver);
  Item(G, 2)->SetEnabled(false);
  Item(G, 1)->SetSelected(true);
  MoveTo(G, 80, 10);
  Pump();
  EXPECT_EQ(PixelAt(80, 10), clYellow) << "highlighted";
  // The box of category 0 ends at x 155, but a raised body stops short of that edge and leaves a
  // strip for the shadow, so x 153 shows the shadow colour.
  EXPECT_EQ(PixelAt(153, 10), clSilver) << "its shadow, right of the raised body";
  EXPECT_EQ(PixelAt(80, 30), clLime) << "selected";
  EXPECT_EQ(PixelAt(100, 50), clSilver) << "disabled";
  MoveTo(G, 80, 170);
  Pump();
  EXPECT_EQ(PixelAt(80, 10), clWhite) << "a normal category has no box";
}

TEST_F(CategoryGroupTest, SurvivesAFormFile) {
  // The form reader creates components by class name, so the class has to be registered before the
  // text can be read back.
  EXPECT_EQ(GetClass("TKxCategoryGroup"), TKxCategoryGroup::StaticClass());
  Form->SetName("Holder");
  TKxCategoryGroup* G = NewGroup(0);
  G->SetName("Navigation");
  auto* Images = new TImageList(Form);
  Images->SetName("Icons");
  G->SetCategoryImages(Images);
  G->SetCategoryHeight(28);
  G->SetCategorySpacing(3);
  G->SetCategoryOffset(7);
  G->SetBodyColor(clNavy);
  G->SetPlaySound(true);
  G->SetAllowAllUp(false);
  // Multiple mode comes before the two selections below; in single mode the second would replace
  // the first.
  G->SetSingleSelected(false);
  G->SelectionParams()->SetSelectedIndex(2);
  G->SelectionParams()->SetTransparent(true);
  G->States()->Selected()->SetTextColor(clMaroon);
  TKxCategoryGroupItem* C = G->Categories()->Add();
  C->SetCaption("Inbox");
  C->SetImageIndex(1);
  C->SetTag(9);
  C->SetSelected(true);
  TKxCategoryGroupItem* D = G->Categories()->Add();
  D->SetCaption("Drafts");
  D->SetEnabled(false);
  D->SetVisible(false);
  G->Categories()->Add()->SetSelected(true);
  const std::string Text = WriteComponentToString(Form);
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(G)) Names.push_back(Info->Name());
  for (const char* Name : {"States", "Categories", "CategoryHeight", "CategoryImages", "CategoryOffset",
                           "CategorySpacing", "BackGroundImage", "BodyColor", "PlaySound", "AllowAllUp",
                           "SelectionParams", "SingleSelected", "OnDrawCategory", "OnCategoryClick", "OnChanging",
                           "OnChange", "OnInfoTip", "VertScrollBar", "HorzScrollBar", "Version", "TabStop", "Align",
                           "Font", "ParentColor", "Visible", "Enabled", "PopupMenu", "OnClick", "OnMouseWheel"})
    EXPECT_NE(std::find(Names.begin(), Names.end(), Name), Names.end()) << Name;
  for (const char* Name : {"Caption", "Color", "DoubleBuffered", "OnEnter", "OnKeyDown", "Anchors"})
    EXPECT_EQ(std::find(Names.begin(), Names.end(), Name), Names.end()) << Name;
  // The group's name must not turn up in the file as a caption as well.
  EXPECT_EQ(Text.find("Caption = 'Navigation'"), std::string::npos) << Text;
  TCustomForm* Copy = TCustomForm::Create<TForm>(nullptr);
  Copy->SetName("Other");
  ReadComponentFromString(Text, Copy);
  auto* R = dynamic_cast<TKxCategoryGroup*>(Copy->FindComponent("Navigation"));
  ASSERT_NE(R, nullptr) << Text;
  // The image list is a reference to another component. It has to resolve to the copy's own list
  // and not to the one on the source form.
  EXPECT_EQ(R->CategoryImages(), Copy->FindComponent("Icons"));
  EXPECT_EQ(R->CategoryHeight(), 28);
  EXPECT_EQ(R->CategorySpacing(), 3);
  EXPECT_EQ(R->CategoryOffset(), 7);
  EXPECT_EQ(R->BodyColor(), clNavy);
  EXPECT_TRUE(R->PlaySound());
  EXPECT_FALSE(R->AllowAllUp());
  EXPECT_FALSE(R->SingleSelected());
  EXPECT_EQ(R->SelectionParams()->SelectedIndex(), 2);
  EXPECT_TRUE(R->SelectionParams()->Transparent());
  EXPECT_EQ(R->States()->Selected()->TextColor(), clMaroon);
  ASSERT_EQ(R->Categories()->Count(), 3) << Text;
  // Both selections are kept, although the categories are read before
  // SingleSelected.
  EXPECT_TRUE(R->Categories()->Items(2)->GetSelected());
  EXPECT_EQ(R->Categories()->Items(0)->GetCaption(), "Inbox");
  EXPECT_EQ(R->Categories()->Items(0)->GetImageIndex(), 1);
  EXPECT_EQ(R->Categories()->Items(0)->Tag(), 9);
  EXPECT_TRUE(R->Categories()->Items(0)->GetSelected());
  EXPECT_FALSE(R->Categories()->Items(1)->GetEnabled());
  EXPECT_FALSE(R->Categories()->Items(1)->GetVisible());
  Copy->Free();
}

TEST_F(CategoryGroupTest, PaintsLeaveNoGdiObjects) {
  TKxCategoryGroup* G = NewGroup(12);
  Item(G, 3)->SetSelected(true);
  // The first paint is finished before counting, so objects created once and then kept are already
  // in Before.
  Pump();
  const int Before = GdiLiveObjects(OBJ_PEN) + GdiLiveObjects(OBJ_BRUSH) + GdiLiveObjects(OBJ_BITMAP) +
                     GdiLiveObjects(OBJ_DC) + GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_REGION) +
                     GdiLiveObjects(OBJ_FONT);
  for (int I = 0; I < 1000; ++I) {
    // Twelve categories need 240 pixels, so the cycle also highlights ones that start below the
    // 180 pixel client. Every tenth step adds a repaint of the whole group, 100 in all.
    G->HighLightCategory(Item(G, I % 12));
    if (I % 10 == 0) {
      G->Invalidate();
      Pump();
    }
  }
  // Pending paints are completed first, so nothing in use by an unfinished paint is counted. After
  // has to add up the same object types as Before.
  Pump();
  const int After = GdiLiveObjects(OBJ_PEN) + GdiLiveObjects(OBJ_BRUSH) + GdiLiveObjects(OBJ_BITMAP) +
                    GdiLiveObjects(OBJ_DC) + GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_REGION) +
                    GdiLiveObjects(OBJ_FONT);
  EXPECT_EQ(After, Before);
}

}  // namespace
