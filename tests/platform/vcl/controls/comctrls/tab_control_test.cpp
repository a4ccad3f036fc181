// The tab control: hit testing, highlighting, the display rectangle for
// each position, vetoed and allowed changes, hidden tabs, images, scrolling
// tabs, multi-line rows, keyboard selection, owner drawing and painting for
// descendants that route WM_PAINT past the class.
#include "ComCtrlsTestSupport.h"

#include "winapi/gdi/GdiObjects.h"

using namespace comctrlstest;
using vcltest::Join;
using vcltest::Log;
using vcltest::Pump;

namespace {

// A rectangle with no width or no height counts as empty, and so does an inverted one. TabRect
// answers with such a rectangle for an index past the end and for a tab scrolled out of view, so
// the tests use this to ask whether a tab has a place on screen.
bool IsEmptyRect(const RECT& R) { return R.right <= R.left || R.bottom <= R.top; }

// A tab control whose tabs can be left out, and that routes WM_PAINT to the
// plain windowed-control handling, as a page control does.
class HidingTabs : public TCustomTabControl {
  KX_CLASS(HidingTabs, TCustomTabControl)
public:
  using TCustomTabControl::TCustomTabControl;
  // Holds tab indices, not captions, so inserting or deleting an earlier tab makes an entry mean
  // another tab. It is a plain member: after changing it, call Invalidate if the painted tabs are
  // to show the difference.
  std::vector<int> Hidden;
  int ImageOffset = 0;
  // Like the other switches here it triggers nothing by itself; the next WM_PAINT sees it.
  bool PaintPastTheClass = false;
  void Dispatch(TMessage& Message) override {
    // Naming TWinControl skips TCustomTabControl's own Dispatch for this one message. Other
    // messages, WM_PRINTCLIENT among them, still take the usual way below.
    if (PaintPastTheClass && Message.Msg == WM_PAINT) return TWinControl::Dispatch(Message);
    TCustomTabControl::Dispatch(Message);
  }

protected:
  bool CanShowTab(int TabIndex) override {
    // An index that is not in the list may be shown, so with the list empty no tab is held back.
    return std::find(Hidden.begin(), Hidden.end(), TabIndex) == Hidden.end();
  }
  // The base class answers first and the offset is added to its answer: with an offset of 1, tab 0
  // goes from image 0 to image 1.
  int GetImageIndex(int TabIndex) override { return TCustomTabControl::GetImageIndex(TabIndex) + ImageOffset; }
};

class TabTest : public ControlTest {
protected:
  void SetUp() override {
    // The base fixture goes first because the lines below already need Form.
    ControlTest::SetUp();
    Tabs = new HidingTabs(Form);
    Tabs->SetBounds(10, 10, 360, 240);
    Tabs->SetParent(Form);
    for (const char* Caption : {"General", "Details", "Advanced"}) Tabs->Tabs()->Add(Caption);
    Tabs->SetTabIndex(0);
    // Runs before the index moves, so it logs the old tab. The answer is read from AllowChange at
    // the time of the call, which lets a test switch to refusing halfway through.
    Tabs->OnChanging = [this](TObject*, bool& Allow) {
      Events.push_back("changing from " + std::to_string(Tabs->TabIndex()));
      Allow = AllowChange;
    };
    // Runs once the index has moved, so it logs the new tab. A click from tab 0 to tab 1 therefore
    // leaves "changing from 0" and then "change to 1".
    Tabs->OnChange = [this](TObject*) { Events.push_back("change to " + std::to_string(Tabs->TabIndex())); };
    ShowForm();
  }
  // Asks through the window message instead of the control's own method, so that both routes get
  // tested. X and Y are client coordinates; the result is the tab's index or -1, and the control
  // writes the flags back into Info.
  LRESULT HitTest(int X, int Y, UINT* Flags = nullptr) {
    TCHITTESTINFO Info{};
    Info.pt = POINT{X, Y};
    const LRESULT Result = SendMessage(Tabs->Handle(), TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
    if (Flags) *Flags = Info.flags;
    return Result;
  }
  // The tab must be in view. The rectangle of a tab that is scrolled away is empty, and its centre
  // would be no place on that tab.
  void ClickTab(int Index) {
    const POINT C = Centre(Tabs->TabRect(Index));
    Click(Tabs, C.x, C.y);
  }
  // Appends to the three tabs made in SetUp: AddTabs(6) gives nine tabs, the last with index 8.
  // The numbers in the captions start at 0 again, so "Tab number 0" is tab 3.
  void AddTabs(int Count) {
    for (int I = 0; I < Count; ++I) Tabs->Tabs()->Add("Tab number " + std::to_string(I));
  }

  // Form is its owner, so the tests do not free it.
  HidingTabs* Tabs = nullptr;
  Log Events;
  bool AllowChange = true;
};

TEST_F(TabTest, HitTestFindsEveryTabAndNothingElse) {
  for (int I = 0; I < 3; ++I) {
    const RECT R = Tabs->TabRect(I);
    ASSERT_FALSE(IsEmptyRect(R));
    // The right and bottom of a RECT lie just outside it, so the last pixel of a tab is at right -
    // 1, bottom - 1. The pixel at R.right already belongs to the next tab.
    for (POINT P : {POINT{R.left, R.top}, Centre(R), POINT{R.right - 1, R.bottom - 1}}) {
      UINT Flags = 0;
      EXPECT_EQ(HitTest(P.x, P.y, &Flags), I) << P.x << "," << P.y;
      EXPECT_EQ(Flags, TCHT_ONITEMLABEL);
      EXPECT_EQ(Tabs->IndexOfTabAt(P.x, P.y), I);
    }
  }
  const RECT Last = Tabs->TabRect(2);
  const RECT Display = Tabs->DisplayRect();
  // Four ways to miss: beside the last tab, inside the body, in the two-pixel margin before the
  // strip, and left of the client area.
  for (POINT P : {POINT{Last.right + 5, Last.top + 5}, Centre(Display), POINT{1, 0}, POINT{-5, 5}}) {
    UINT Flags = 0;
    EXPECT_EQ(HitTest(P.x, P.y, &Flags), -1) << P.x << "," << P.y;
    EXPECT_EQ(Flags, TCHT_NOWHERE);
  }
  // This method answers with a set, hence Contains. The points to the left and below lie outside
  // the control, whose height is 240, and the set must name the side.
  EXPECT_TRUE(Tabs->GetHitTestInfoAt(Last.right + 5, 5).Contains(htNowhere));
  EXPECT_TRUE(Tabs->GetHitTestInfoAt(Centre(Last).x, Centre(Last).y).Contains(htOnItem));
  EXPECT_TRUE(Tabs->GetHitTestInfoAt(-3, 5).Contains(htToLeft));
  EXPECT_TRUE(Tabs->GetHitTestInfoAt(5, 500).Contains(htBelow));
}

TEST_F(TabTest, TabsStandSideBySideInTheirOrder) {
  RECT Previous = Tabs->TabRect(0);
  // The strip keeps a margin of two pixels, the room into which the selected tab grows when it is
  // drawn.
  EXPECT_EQ(Previous.left, 2);
  EXPECT_EQ(Previous.top, 2);
  for (int I = 1; I < 3; ++I) {
    const RECT R = Tabs->TabRect(I);
    // Since the right edge is exclusive, equal values mean that neighbours touch without a gap or
    // an overlap.
    EXPECT_EQ(R.left, Previous.right);
    EXPECT_EQ(R.top, Previous.top);
    EXPECT_GT(R.right - R.left, 20);
    Previous = R;
  }
  RECT ByMessage{};
  EXPECT_TRUE(SendMessage(Tabs->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&ByMessage)));
  EXPECT_EQ(ByMessage.left, Tabs->TabRect(1).left);
  EXPECT_EQ(SendMessage(Tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Tabs->RowCount(), 1);
}

// For each position: the tabs lie on that side, outside the display area,
// which is the client area less the strip and a 4-pixel frame.
struct PositionCase {
  TTabPosition Position;
  // Becomes part of the test's name and of the screenshot's, so it must be unique among the cases
  // and hold only letters, digits or underscores, as GoogleTest demands.
  const char* Name;
};

// Joins the tab fixture to a parameter. Each case gets a fresh fixture, so a position set in one
// does not reach the next.
class TabPositionTest : public TabTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(TabPositionTest, DisplayRectIsInsideTheStripAndTheFrame) {
  Tabs->SetTabPosition(GetParam().Position);
  Pump();
  const RECT D = Tabs->DisplayRect();
  const RECT Tab = Tabs->TabRect(0);
  const int W = Tabs->ClientWidth(), H = Tabs->ClientHeight();
  ASSERT_FALSE(IsEmptyRect(Tab));
  // Each case ties the body to the inner edge of the tabs and measures the rest from the client
  // area. On top, a tab 30 pixels high spans 2 to 32, which puts the body's top at 36.
  switch (GetParam().Position) {
    case tpTop:
      EXPECT_EQ(D.top, Tab.bottom + 4);
      EXPECT_EQ(D.bottom, H - 4);
      EXPECT_EQ(D.left, 4);
      EXPECT_EQ(D.right, W - 4);
      break;
    case tpBottom:
      EXPECT_EQ(D.bottom, Tab.top - 4);
      EXPECT_EQ(D.top, 4);
      EXPECT_EQ(Tab.bottom, H - 2);
      break;
    case tpLeft:
      EXPECT_EQ(D.left, Tab.right + 4);
      EXPECT_EQ(D.right, W - 4);
      EXPECT_EQ(Tab.left, 2);
      EXPECT_LT(Tabs->TabRect(0).bottom, Tabs->TabRect(1).bottom) << "tabs go down the side";
      break;
    case tpRight:
      EXPECT_EQ(D.right, Tab.left - 4);
      EXPECT_EQ(D.left, 4);
      EXPECT_EQ(Tab.right, W - 2);
      break;
  }
  // With FALSE the message turns the control's rectangle into the display area, in place; TRUE
  // would go the other way. Starting from the whole client area, it must give the same four edges
  // as DisplayRect.
  RECT Adjusted{0, 0, W, H};
  SendMessage(Tabs->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&Adjusted));
  EXPECT_EQ(Adjusted.left, D.left);
  EXPECT_EQ(Adjusted.top, D.top);
  EXPECT_EQ(Adjusted.right, D.right);
  EXPECT_EQ(Adjusted.bottom, D.bottom);
  // Children are aligned in the display area.
  auto* Page = new vcltest::TSolidWindow(Form);
  Page->SetParent(Tabs);
  Page->SetAlign(alClient);
  Pump();
  EXPECT_EQ(Page->BoundsRect().left, D.left);
  EXPECT_EQ(Page->BoundsRect().top, D.top);
  EXPECT_EQ(Page->BoundsRect().right, D.right);
  EXPECT_EQ(Page->BoundsRect().bottom, D.bottom);
  for (int I = 0; I < 3; ++I) {
    const RECT R = Tabs->TabRect(I);
    // IntersectRect needs somewhere to write, though only its result counts here. It is false when
    // the two share no area.
    RECT Overlap{};
    EXPECT_FALSE(IntersectRect(&Overlap, &R, &D)) << "tab " << I;
  }
  // Freed before the screenshot, so that the picture shows the control's own body and not the
  // child covering it.
  Page->Free();
  Screenshot(std::string("tabs_") + GetParam().Name);
}

TEST_P(TabPositionTest, ThemedSelectedTabShowsItsMarkOnTheOuterSide) {
  // The theme marks the selected tab with a warm line along its outer edge;
  // tabs on the other sides are turned so that the line stays outside.
  SetThemed(true);
  Tabs->SetTabPosition(GetParam().Position);
  Pump();
  const RECT R = Tabs->TabRect(0);
  const POINT C = Centre(R);
  // Outer is a point on the edge away from the body, Inner one just inside the edge next to it.
  // Checking both shows that the mark is on one side and not on the other.
  POINT Outer{}, Inner{};
  switch (GetParam().Position) {
    // The selected tab is drawn two pixels beyond its rectangle. On top its outermost row is R.top
    // - 2; at the bottom it is R.bottom + 1, because R.bottom itself is already the first row
    // outside.
    case tpTop: Outer = {C.x, R.top - 2}; Inner = {C.x, R.bottom - 2}; break;
    case tpBottom: Outer = {C.x, R.bottom + 1}; Inner = {C.x, R.top + 1}; break;
    case tpLeft: Outer = {R.left - 2, C.y}; Inner = {R.right - 2, C.y}; break;
    case tpRight: Outer = {R.right + 1, C.y}; Inner = {R.left + 1, C.y}; break;
  }
  const COLORREF Mark = RGB(248, 179, 48);
  EXPECT_EQ(ColorToRGB(Pixel(Tabs, Outer.x, Outer.y)), Mark);
  EXPECT_NE(ColorToRGB(Pixel(Tabs, Inner.x, Inner.y)), Mark);
  Screenshot(std::string("tabs_themed_") + GetParam().Name);
}

// The last argument names each case after its Name field; without it GoogleTest would number them.
INSTANTIATE_TEST_SUITE_P(Positions, TabPositionTest,
                         ::testing::Values(PositionCase{tpTop, "top"}, PositionCase{tpBottom, "bottom"},
                                           PositionCase{tpLeft, "left"}, PositionCase{tpRight, "right"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TabTest, ClickAsksCanChangeThenChanges) {
  ClickTab(1);
  EXPECT_EQ(Join(Events), "changing from 0, change to 1");
  EXPECT_EQ(Tabs->TabIndex(), 1);
  Events.clear();
  ClickTab(1);
  EXPECT_TRUE(Events.empty()) << "the selected tab again is no change";
}

TEST_F(TabTest, ClickingATabTakesTheFocus) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetBounds(0, 260, 20, 20);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  // The focus is put elsewhere first, and checked, since otherwise the tab control might hold it
  // already and the click would prove nothing.
  Other->SetFocus();
  Pump();
  ASSERT_FALSE(Tabs->Focused());
  ClickTab(2);
  EXPECT_TRUE(Tabs->Focused());
  Key(VK_LEFT);
  EXPECT_EQ(Tabs->TabIndex(), 1) << "the keys now go to the tabs";
}

TEST_F(TabTest, CanChangeVetoesAClick) {
  AllowChange = false;
  ClickTab(2);
  EXPECT_EQ(Join(Events), "changing from 0");
  EXPECT_EQ(Tabs->TabIndex(), 0);
  // The message must agree with the property: a refused change may not leave the two telling
  // different tabs.
  EXPECT_EQ(SendMessage(Tabs->Handle(), TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(TabTest, SettingTabIndexFiresNoEvents) {
  Tabs->SetTabIndex(2);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_EQ(SendMessage(Tabs->Handle(), TCM_SETCURSEL, 1, 0), 2) << "the previous selection";
  EXPECT_EQ(Tabs->TabIndex(), 1);
  // With three tabs, 7 is out of range and changes nothing. The next step shows that -1 is
  // different: it is accepted and means that no tab is selected.
  Tabs->SetTabIndex(7);
  EXPECT_EQ(Tabs->TabIndex(), 1) << "out of range is ignored";
  Tabs->SetTabIndex(-1);
  EXPECT_EQ(Tabs->TabIndex(), -1);
  EXPECT_TRUE(Events.empty());
}

TEST_F(TabTest, EditingTabsUpdatesTheControl) {
  Tabs->SetTabIndex(1);
  const int OldRight = Tabs->TabRect(2).right;
  Tabs->Tabs()->Insert(0, "First");
  EXPECT_EQ(Tabs->TabIndex(), 2) << "the selected tab stays selected";
  // What was tab 2 is now tab 3, and its right edge has moved by the width of the tab inserted
  // before it.
  EXPECT_GT(Tabs->TabRect(3).right, OldRight);
  EXPECT_EQ(HitTest(Centre(Tabs->TabRect(0)).x, Centre(Tabs->TabRect(0)).y), 0);
  Tabs->Tabs()->Put(0, "A much longer first caption");
  EXPECT_GT(Tabs->TabRect(0).right - Tabs->TabRect(0).left, 120);
  Tabs->Tabs()->Delete(0);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(SendMessage(Tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  TObject* Marker = Form;  // any object; the list does not own it
  Tabs->Tabs()->AddObject("With object", Marker);
  EXPECT_EQ(Tabs->Tabs()->Objects(3), Marker);
  TCITEM Item{};
  char Buffer[32] = {};
  // The mask names the fields to fill in. The text is copied into Buffer within the limit of
  // cchTextMax, and lParam receives the object stored beside the caption.
  Item.mask = TCIF_TEXT | TCIF_PARAM;
  Item.pszText = Buffer;
  Item.cchTextMax = sizeof Buffer;
  EXPECT_TRUE(SendMessage(Tabs->Handle(), TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&Item)));
  EXPECT_STREQ(Buffer, "With object");
  EXPECT_EQ(Item.lParam, reinterpret_cast<LPARAM>(Marker));
  Tabs->Tabs()->Clear();
  EXPECT_EQ(Tabs->TabIndex(), -1);
  // With the list cleared, index 0 is past the end. Asking for its rectangle is allowed, while
  // deleting it throws.
  EXPECT_TRUE(IsEmptyRect(Tabs->TabRect(0)));
  EXPECT_THROW(Tabs->Tabs()->Delete(0), EStringListError);
}

TEST_F(TabTest, TabsEditedInsideAnUpdateAreLaidOutOnDemand) {
  Tabs->Tabs()->BeginUpdate();
  Tabs->Tabs()->Add("Fourth");
  Tabs->Tabs()->Add("Fifth");
  // Three tabs and two new ones make index 4 the last. TabRect may not wait for EndUpdate to lay
  // them out.
  EXPECT_FALSE(IsEmptyRect(Tabs->TabRect(4))) << "asking during the update sees the new tabs";
  Tabs->Tabs()->Delete(0);
  Tabs->Tabs()->EndUpdate();
  EXPECT_EQ(Tabs->Tabs()->Count(), 4);
  EXPECT_EQ(Tabs->TabRect(0).left, 2);
  // Deleting one leaves four tabs, so index 4 must be past the end again and no old rectangle may
  // remain for it.
  EXPECT_TRUE(IsEmptyRect(Tabs->TabRect(4)));
}

TEST_F(TabTest, TheFirstTabOfAnEmptyControlIsSelected) {
  Tabs->Tabs()->Clear();
  EXPECT_EQ(Tabs->TabIndex(), -1);
  // The first tab added to an empty control becomes the selected one, without an event. Later ones
  // leave the selection where it is.
  Tabs->Tabs()->Add("Only");
  EXPECT_EQ(Tabs->TabIndex(), 0);
  Tabs->Tabs()->Add("Second");
  EXPECT_EQ(Tabs->TabIndex(), 0);
  EXPECT_TRUE(Events.empty());
}

TEST_F(TabTest, FixedTabSizes) {
  // A fixed width takes the place of the measured one, so three captions of different length get
  // equal tabs.
  Tabs->SetTabWidth(80);
  Tabs->SetTabHeight(30);
  for (int I = 0; I < 3; ++I) {
    const RECT R = Tabs->TabRect(I);
    EXPECT_EQ(R.right - R.left, 80);
    EXPECT_EQ(R.bottom - R.top, 30);
  }
  EXPECT_EQ(Tabs->DisplayRect().top, 2 + 30 + 4);
}

TEST_F(TabTest, ChildrenFollowTheDisplayAreaWhenTheControlResizes) {
  auto* Page = new vcltest::TSolidWindow(Form);
  Page->SetParent(Tabs);
  Page->SetAlign(alClient);
  Pump();
  Tabs->SetBounds(10, 10, 200, 150);
  Pump();
  const RECT D = Tabs->DisplayRect();
  // The width set above is also the client width, so the body ends four pixels short of it.
  EXPECT_EQ(D.right, 200 - 4);
  EXPECT_EQ(Page->BoundsRect().right, D.right);
  EXPECT_EQ(Page->BoundsRect().bottom, D.bottom);
  // Rows that appear when the control narrows push the body down.
  AddTabs(4);
  // Seven tabs do not fit into one row of 200 pixels. The control's bounds stay the same here, so
  // the child can move down only if the new row count itself leads to a fresh alignment.
  Tabs->SetMultiLine(true);
  Pump();
  EXPECT_GT(Tabs->RowCount(), 1);
  EXPECT_EQ(Page->Top(), Tabs->DisplayRect().top);
}

TEST_F(TabTest, CanShowTabGuardsTheAcceleratorAndGreysTheTab) {
  Tabs->Tabs()->Put(1, "&Details");
  Tabs->Tabs()->Put(2, "&Advanced");
  const RECT Second = Tabs->TabRect(1);
  Tabs->Hidden = {1};
  Tabs->SetFocus();
  // Changing Hidden does not tell the control anything, so the repaint has to be asked for.
  Tabs->Invalidate();
  Pump();
  EXPECT_EQ(Tabs->TabRect(1), Second) << "the tab stays in the strip";
  EXPECT_EQ(HitTest(Centre(Second).x, Centre(Second).y), 1);
  auto Alt = [this](UINT Key) {
    // Alt stays down around the key, since a plain letter would be no accelerator. It is released
    // again before the messages are pumped.
    SimulateKeyDown(VK_MENU);
    SimulateKeyPress(Key);
    SimulateKeyUp(VK_MENU);
    Pump();
  };
  Alt('D');
  EXPECT_EQ(Tabs->TabIndex(), 0) << "its accelerator may not select it";
  Alt('A');
  EXPECT_EQ(Tabs->TabIndex(), 2);
  // The refused accelerator left no trace: CanShowTab is asked before OnChanging, so a hidden tab
  // does not even get as far as that event.
  EXPECT_EQ(Join(Events), "changing from 0, change to 2");
  // Its caption is grey; an allowed tab's is in the font's colour.
  auto CaptionHas = [this](int Index, TColor Color) {
    RECT R = Tabs->TabRect(Index);
    // Keeps the search away from the tab's edges, so that the grey of a border is not taken for
    // grey text.
    InflateRect(&R, -3, -3);
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X)
        if (ColorToRGB(Pixel(Tabs, X, Y)) == ColorToRGB(Color)) return true;
    return false;
  };
  Pump();
  EXPECT_TRUE(CaptionHas(1, clGrayText));
  EXPECT_FALSE(CaptionHas(1, Tabs->Font()->Color()));
  EXPECT_TRUE(CaptionHas(0, Tabs->Font()->Color()));
  Tabs->Hidden.clear();
  // No repaint is needed for this one, as the accelerator consults CanShowTab when the key
  // arrives.
  Alt('D');
  EXPECT_EQ(Tabs->TabIndex(), 1) << "asked again each time";
}

// Moving one tab keeps the selection on the same tab, wherever the moving
// tab goes.
TEST_F(TabTest, MovingATabKeepsTheSelectedTabSelected) {
  Tabs->Tabs()->Add("Fourth");
  struct Case {
    // To is the index the tab has after the move. Moving 0 to 2 turns General, Details, Advanced,
    // Fourth into Details, Advanced, General, Fourth, so a selection on Details must go from 1 to
    // 0.
    int Selected, From, To;
    const char* SelectedCaption;
  };
  const Case Cases[] = {
      {1, 0, 2, "Details"},   // crosses it forwards
      {1, 3, 0, "Details"},   // crosses it backwards
      {1, 1, 3, "Details"},   // the selected one moves
      {1, 2, 3, "Details"},   // moves behind it
      {2, 0, 1, "Advanced"},  // stops before it
  };
  for (const Case& C : Cases) {
    // The list is built anew so that no case starts from the order the last one left. Clearing
    // drops the selection and the first Add selects tab 0, which is why the index is set
    // afterwards.
    Tabs->Tabs()->Clear();
    for (const char* Caption : {"General", "Details", "Advanced", "Fourth"}) Tabs->Tabs()->Add(Caption);
    Tabs->SetTabIndex(C.Selected);
    Tabs->Tabs()->Move(C.From, C.To);
    // Stops the test before a lost selection, -1, is used as an index into the list.
    ASSERT_GE(Tabs->TabIndex(), 0);
    EXPECT_EQ(Tabs->Tabs()->Strings(Tabs->TabIndex()), C.SelectedCaption)
        << "selected " << C.Selected << ", moved " << C.From << " to " << C.To;
  }
}

TEST_F(TabTest, ImagesComeFromGetImageIndex) {
  auto* Images = new TImageList(Form);
  Images->SetSize(8, 8);
  // Each image is one flat colour, so a single pixel tells which image was drawn: red is 0, lime
  // 1, blue 2.
  for (TColor C : {clRed, clLime, clBlue}) {
    TBitmap* Cell = new TBitmap(8, 8);
    Cell->Canvas()->Brush()->SetColor(C);
    Cell->Canvas()->FillRect(TRect{0, 0, 8, 8});
    Images->Add(Cell, nullptr);
    Cell->Free();
  }
  // Measured before the images are attached, to have the width of the caption alone to compare
  // with.
  const int PlainWidth = Tabs->TabRect(1).right - Tabs->TabRect(1).left;
  Tabs->SetImages(Images);
  Pump();
  EXPECT_EQ(Tabs->TabRect(1).right - Tabs->TabRect(1).left, PlainWidth + 8 + 3) << "room for the image";
  auto ImageColourOf = [&](int Tab) {
    const RECT R = Tabs->TabRect(Tab);
    // The image is the only run of 8 pure image pixels on the tab's middle row.
    for (int X = R.left; X < R.right; ++X) {
      // Goes from left to right and returns the first pure image colour; a tab without an image
      // gives clNone.
      const TColor C = Pixel(Tabs, X, (R.top + R.bottom) / 2);
      if (C == clRed || C == clLime || C == clBlue) return C;
    }
    return clNone;
  };
  EXPECT_EQ(ImageColourOf(0), clRed) << "by default tab i shows image i";
  EXPECT_EQ(ImageColourOf(1), clLime);
  Tabs->ImageOffset = 1;
  Tabs->Invalidate();
  Pump();
  EXPECT_EQ(ImageColourOf(0), clLime) << "the override decides";
  // The override would still add its offset to the handler's answer. Tab 0 would then ask for
  // image 3, and the list ends at 2.
  Tabs->ImageOffset = 0;
  // Reverses the order: tab 0 gets image 2, tab 1 keeps image 1 and tab 2 gets image 0.
  Tabs->OnGetImageIndex = [](TObject*, int TabIndex, int& ImageIndex) { ImageIndex = 2 - TabIndex; };
  Tabs->Invalidate();
  Pump();
  EXPECT_EQ(ImageColourOf(0), clBlue);
  EXPECT_EQ(ImageColourOf(2), clRed);
  UINT Flags = 0;
  const RECT R = Tabs->TabRect(1);
  // Two pixels into the image, which starts six pixels from the tab's left edge.
  HitTest(R.left + 6 + 2, (R.top + R.bottom) / 2, &Flags);
  EXPECT_EQ(Flags, TCHT_ONITEMICON);
  Screenshot("tabs_images");
  // Freed while still attached, on purpose: the control has to notice and drop its pointer, or the
  // next paint would use a dead list.
  Images->Free();
  EXPECT_EQ(Tabs->Images(), nullptr) << "freed image lists are let go";
}

TEST_F(TabTest, CaptionsBesideImagesKeepTheTabFont) {
  auto* Images = new TImageList(Form);
  Images->SetSize(8, 8);
  TBitmap* Cell = new TBitmap(8, 8);
  Cell->Canvas()->Brush()->SetColor(clRed);
  Cell->Canvas()->FillRect(TRect{0, 0, 8, 8});
  Images->Add(Cell, nullptr);
  Cell->Free();
  // The list has a single image, so the handler gives 0 for each tab; by default tab 1 would ask
  // for image 1.
  Tabs->OnGetImageIndex = [](TObject*, int, int& ImageIndex) { ImageIndex = 0; };
  Tabs->SetImages(Images);
  Pump();
  const RECT R = Tabs->TabRect(1);
  // The caption's dark pixels span what the tab font measures, not more:
  // a caption drawn in another font runs wider or is cut at the tab's edge.
  // Inside the tab's frame (two pixels of edge on each side).
  int First = R.right, Last = R.left - 1;
  // First starts beyond the right edge and Last before the left one. If no dark pixel is found
  // they stay crossed, and the assertion after the loop fails.
  for (int Y = R.top + 3; Y < R.bottom - 3; ++Y)
    for (int X = R.left + 2; X < R.right - 2; ++X) {
      const COLORREF C = ColorToRGB(Pixel(Tabs, X, Y));
      // Dark means low in all three channels. The red image fails on its red channel, so it does
      // not widen the span.
      if (GetRValue(C) < 80 && GetGValue(C) < 80 && GetBValue(C) < 80) {
        First = std::min(First, X);
        Last = std::max(Last, X);
      }
    }
  ASSERT_LE(First, Last) << "the caption is drawn";
  const std::string Caption = Tabs->Tabs()->Strings(1);
  // The caption is measured apart from the control, in a memory DC with the tab font selected. The
  // old font goes back before the DC is deleted, so that the tab font is not left selected in it.
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Tabs->Font()->Handle());
  SIZE Extent{};
  GetTextExtentPoint32(DC, Caption.c_str(), static_cast<int>(Caption.size()), &Extent);
  SelectObject(DC, Old);
  DeleteDC(DC);
  // Both ends are counted: pixels 10 to 14 are five, not four.
  EXPECT_LE(Last - First + 1, Extent.cx);
  EXPECT_LT(Last, R.right - 3) << "the caption ends inside the tab";
  Images->Free();
}

TEST_F(TabTest, HighlightItemDrawsTheTabHighlighted) {
  // Near the left edge instead of in the centre, where a letter of the caption could hide the
  // tab's fill.
  const POINT C{Tabs->TabRect(1).left + 4, Centre(Tabs->TabRect(1)).y};
  EXPECT_NE(ColorToRGB(Pixel(Tabs, C.x, C.y)), ColorToRGB(clHighlight));
  // The tab's index goes in wParam, and the low word of lParam switches the highlight on or off.
  // The result is false when there is no such tab, as with 9 below.
  EXPECT_TRUE(SendMessage(Tabs->Handle(), TCM_HIGHLIGHTITEM, 1, MAKELONG(1, 0)));
  Pump();
  EXPECT_TRUE(Tabs->TabHighlighted(1));
  EXPECT_EQ(ColorToRGB(Pixel(Tabs, C.x, C.y)), ColorToRGB(clHighlight));
  EXPECT_FALSE(Tabs->TabHighlighted(0));
  Screenshot("tabs_highlighted");
  SendMessage(Tabs->Handle(), TCM_HIGHLIGHTITEM, 1, MAKELONG(0, 0));
  Pump();
  EXPECT_FALSE(Tabs->TabHighlighted(1));
  EXPECT_NE(ColorToRGB(Pixel(Tabs, C.x, C.y)), ColorToRGB(clHighlight));
  EXPECT_FALSE(SendMessage(Tabs->Handle(), TCM_HIGHLIGHTITEM, 9, MAKELONG(1, 0)));
}

TEST_F(TabTest, SelectedTabStandsOutAndOpensIntoTheBody) {
  // Classic look: the body's top edge is white; under the selected tab it
  // is the face colour, because the tab and the body are one.
  const RECT Selected = Tabs->TabRect(0), Other = Tabs->TabRect(1);
  // The first row below the tabs, which is the body's top edge. The tabs of one row share it, so
  // the same Y serves for both.
  const int EdgeY = Selected.bottom;
  const COLORREF White = ColorToRGB(clBtnHighlight);
  EXPECT_EQ(ColorToRGB(Pixel(Tabs, Centre(Other).x, EdgeY)), White);
  EXPECT_NE(ColorToRGB(Pixel(Tabs, Centre(Selected).x, EdgeY)), White);
  EXPECT_EQ(ColorToRGB(Pixel(Tabs, Centre(Selected).x, Selected.top - 2)), White) << "two pixels taller";
  EXPECT_NE(ColorToRGB(Pixel(Tabs, Centre(Other).x, Other.top - 2)), White);
  Screenshot("tabs_classic");
  SetThemed(true);
  Screenshot("tabs_themed");
  // Compared at the same depth below the top of each tab, so a difference comes from the selected
  // state and not from a shading down the tab.
  EXPECT_NE(Pixel(Tabs, Centre(Selected).x, Selected.top + 4), Pixel(Tabs, Centre(Other).x, Other.top + 4));
}

TEST_F(TabTest, OverflowingTabsScrollWithTheArrows) {
  EXPECT_FALSE(Tabs->ScrollArrowsVisible());
  AddTabs(6);
  Pump();
  ASSERT_TRUE(Tabs->ScrollArrowsVisible());
  // Read once and used for the later clicks too, since the arrows stay in place while the tabs
  // scroll under them.
  const RECT Back = Tabs->ScrollArrowRect(false), Forward = Tabs->ScrollArrowRect(true);
  EXPECT_EQ(Forward.right, Tabs->ClientWidth() - 2) << "at the end of the strip";
  EXPECT_EQ(Back.right, Forward.left);
  EXPECT_EQ(HitTest(Centre(Forward).x, Centre(Forward).y), -1) << "the arrows are no tab";
  const int Last = Tabs->Tabs()->Count() - 1;
  // A tab that has no room gets an empty rectangle, not one beyond the client area.
  EXPECT_TRUE(IsEmptyRect(Tabs->TabRect(Last)));
  Screenshot("tabs_scrolling");
  Click(Tabs, Centre(Forward).x, Centre(Forward).y);
  EXPECT_EQ(Tabs->FirstVisibleTab(), 1);
  EXPECT_TRUE(IsEmptyRect(Tabs->TabRect(0)));
  EXPECT_EQ(Tabs->TabRect(1).left, 2);
  EXPECT_EQ(Tabs->TabIndex(), 0) << "scrolling selects nothing";
  Click(Tabs, Centre(Back).x, Centre(Back).y);
  EXPECT_EQ(Tabs->FirstVisibleTab(), 0);
  Click(Tabs, Centre(Back).x, Centre(Back).y);
  EXPECT_EQ(Tabs->FirstVisibleTab(), 0) << "nothing before the first";
  // Far more than there are tabs, so the control must limit it. It stops at the smallest first tab
  // that lets the last one show whole, and one step more changes nothing.
  Tabs->ScrollTabs(100);
  const RECT LastRect = Tabs->TabRect(Last);
  ASSERT_FALSE(IsEmptyRect(LastRect));
  EXPECT_LE(LastRect.right, Back.left) << "scrolled until the last tab shows whole";
  const int MaxFirst = Tabs->FirstVisibleTab();
  Tabs->ScrollTabs(1);
  EXPECT_EQ(Tabs->FirstVisibleTab(), MaxFirst);
  Screenshot("tabs_scrolled");
}

TEST_F(TabTest, HoldingAnArrowKeepsScrolling) {
  vcltest::Pump();
  // Started before the arrow is pressed, so that the repeat runs on the clock the test moves by
  // hand and does not depend on the machine's speed.
  ManualClockScope Clock;
  AddTabs(8);
  Pump();
  const POINT Forward = Centre(Tabs->ScrollArrowRect(true));
  Down(Tabs, Forward.x, Forward.y);
  EXPECT_EQ(Tabs->FirstVisibleTab(), 1);
  // Allows the first wait of 400 and two intervals of 100. The press itself has scrolled to tab 1,
  // so with two repeats the first visible tab is at least 3.
  AdvanceClock(400 + 2 * 100);
  EXPECT_GE(Tabs->FirstVisibleTab(), 3);
  Up(Tabs, Forward.x, Forward.y);
  const int Stopped = Tabs->FirstVisibleTab();
  // Long enough for several more repeats, had the release not ended them.
  AdvanceClock(500);
  EXPECT_EQ(Tabs->FirstVisibleTab(), Stopped);
}

TEST_F(TabTest, SelectingAHiddenTabScrollsItIntoView) {
  AddTabs(6);
  Pump();
  const int Last = Tabs->Tabs()->Count() - 1;
  Tabs->SetTabIndex(Last);
  const RECT R = Tabs->TabRect(Last);
  ASSERT_FALSE(IsEmptyRect(R));
  // Being partly in view is not enough: the tab has to end before the arrows begin.
  EXPECT_LE(R.right, Tabs->ScrollArrowRect(false).left);
  Tabs->SetTabIndex(0);
  EXPECT_EQ(Tabs->FirstVisibleTab(), 0);
}

TEST_F(TabTest, MultiLineRowsFillTheWidthAndKeepTheSelectedRowAtTheBody) {
  AddTabs(6);
  Tabs->SetMultiLine(true);
  Pump();
  EXPECT_FALSE(Tabs->ScrollArrowsVisible());
  ASSERT_GT(Tabs->RowCount(), 1);
  const int W = Tabs->ClientWidth();
  const RECT D = Tabs->DisplayRect();
  // Every row ends at the right margin.
  int RowEnds = 0;
  // In each row the last tab is stretched to the margin, so the tabs ending at W - 2 are as many
  // as the rows.
  for (int I = 0; I < Tabs->Tabs()->Count(); ++I)
    if (Tabs->TabRect(I).right == W - 2) ++RowEnds;
  EXPECT_EQ(RowEnds, Tabs->RowCount());
  EXPECT_EQ(Tabs->TabRect(0).bottom + 4, D.top) << "the selected row touches the body";
  const int Last = Tabs->Tabs()->Count() - 1;
  EXPECT_LT(Tabs->TabRect(Last).bottom, Tabs->TabRect(0).bottom);
  Screenshot("tabs_multiline");
  // Before this the last tab stood in a row away from the body. Selecting it brings its row down
  // beside the body.
  Tabs->SetTabIndex(Last);
  EXPECT_EQ(Tabs->TabRect(Last).bottom + 4, Tabs->DisplayRect().top) << "rows turn with the selection";
  Tabs->SetRaggedRight(true);
  RowEnds = 0;
  for (int I = 0; I < Tabs->Tabs()->Count(); ++I)
    if (Tabs->TabRect(I).right == W - 2) ++RowEnds;
  // Rows now keep their natural width. One of them may still happen to end at the margin, so the
  // test asks for fewer than before and not for none.
  EXPECT_LT(RowEnds, Tabs->RowCount());
  EXPECT_EQ(SendMessage(Tabs->Handle(), TCM_GETROWCOUNT, 0, 0), Tabs->RowCount());
}

TEST_F(TabTest, ScrollOppositeMovesEarlierRowsBelowTheBody) {
  AddTabs(6);
  Tabs->SetMultiLine(true);
  Tabs->SetScrollOpposite(true);
  const int Last = Tabs->Tabs()->Count() - 1;
  // The rows before the selected one change sides, so selecting the last tab is what sends tab 0
  // below the body.
  Tabs->SetTabIndex(Last);
  Pump();
  ASSERT_GT(Tabs->RowCount(), 1);
  const RECT D = Tabs->DisplayRect();
  EXPECT_GE(Tabs->TabRect(0).top, D.bottom) << "the first row went to the other side";
  EXPECT_LE(Tabs->TabRect(Last).bottom, D.top);
  // Tabs over there open towards the body: their dark edge is at the bottom.
  const RECT First = Tabs->TabRect(0);
  EXPECT_EQ(ColorToRGB(Pixel(Tabs, Centre(First).x, First.bottom - 1)), ColorToRGB(cl3DDkShadow));
  EXPECT_NE(ColorToRGB(Pixel(Tabs, Centre(First).x, First.top)), ColorToRGB(clBtnHighlight));
  Screenshot("tabs_scroll_opposite");
}

TEST_F(TabTest, ArrowKeysSelectWhenFocusedWithoutWrapping) {
  Tabs->SetFocus();
  Pump();
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  Key(VK_RIGHT);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  Key(VK_LEFT);
  // The third press of Right, at the last tab, adds nothing to the log: OnChanging is not asked
  // when there is nowhere to go.
  EXPECT_EQ(Join(Events), "changing from 0, change to 1, changing from 1, change to 2, changing from 2, change to 1");
  AllowChange = false;
  Key(VK_LEFT);
  EXPECT_EQ(Tabs->TabIndex(), 1);
}

TEST_F(TabTest, CtrlTabCyclesThroughTheTabs) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetBounds(0, 260, 20, 20);
  Other->SetParent(Form);
  Other->SetTabStop(true);
  Tabs->SetFocus();
  Pump();
  // Ctrl stays down over all the steps. Three presses go from 0 to 1, to 2 and back to 0, and with
  // Shift the fourth goes from 0 to 2.
  SimulateKeyDown(VK_CONTROL);
  Key(VK_TAB);
  Key(VK_TAB);
  Key(VK_TAB);
  EXPECT_EQ(Tabs->TabIndex(), 0) << "wraps at the end";
  SimulateKeyDown(VK_SHIFT);
  Key(VK_TAB);
  EXPECT_EQ(Tabs->TabIndex(), 2) << "Ctrl+Shift+Tab goes back, wrapping";
  SimulateKeyUp(VK_SHIFT);
  SimulateKeyUp(VK_CONTROL);
  Pump();
  EXPECT_EQ(Join(Events),
            "changing from 0, change to 1, changing from 1, change to 2, changing from 2, change to 0, "
            "changing from 0, change to 2");
  // Without the focus inside, Ctrl+Tab is not the tab control's.
  Events.clear();
  Other->SetFocus();
  Pump();
  SimulateKeyDown(VK_CONTROL);
  Key(VK_TAB);
  SimulateKeyUp(VK_CONTROL);
  Pump();
  EXPECT_TRUE(Events.empty());
}

TEST_F(TabTest, OwnerDrawPaintsTabContentThroughTheEvent) {
  Log Draws;
  // Fills the whole rectangle it is given, so the pixel in the middle of a tab shows which value
  // of Active it was drawn with.
  Tabs->OnDrawTab = [&](TCustomTabControl* Control, int Index, const TRect& R, bool Active) {
    Draws.push_back(std::to_string(Index) + (Active ? " active" : ""));
    Control->Canvas()->Brush()->SetColor(Active ? clRed : clLime);
    Control->Canvas()->FillRect(R);
  };
  Tabs->SetOwnerDraw(true);
  Pump();
  EXPECT_EQ(Pixel(Tabs, Centre(Tabs->TabRect(0)).x, Centre(Tabs->TabRect(0)).y), clRed);
  EXPECT_EQ(Pixel(Tabs, Centre(Tabs->TabRect(2)).x, Centre(Tabs->TabRect(2)).y), clLime);
  // Looks for the entries anywhere in the log, because neither the number of paints nor their
  // order is fixed.
  EXPECT_NE(std::find(Draws.begin(), Draws.end(), "0 active"), Draws.end());
  EXPECT_NE(std::find(Draws.begin(), Draws.end(), "1"), Draws.end());
  Screenshot("tabs_owner_draw");
}

TEST_F(TabTest, ButtonStylesHaveNoFrameAndPressTheSelectedButton) {
  Tabs->SetStyle(tsButtons);
  Pump();
  const RECT D = Tabs->DisplayRect();
  EXPECT_EQ(D.left, 0);
  EXPECT_GT(D.top, Tabs->TabRect(0).bottom);
  EXPECT_EQ(Tabs->TabRect(1).left, Tabs->TabRect(0).right + 3) << "buttons stand apart";
  Screenshot("tabs_buttons");
  Tabs->SetStyle(tsFlatButtons);
  Tabs->SetMultiSelect(true);
  Pump();
  const POINT C = Centre(Tabs->TabRect(2));
  // With Ctrl held, the click adds tab 2 to the selection and does not move the index. TabSelected
  // is then true for both tabs while TabIndex stays 0.
  SimulateKeyDown(VK_CONTROL);
  Click(Tabs, C.x, C.y);
  SimulateKeyUp(VK_CONTROL);
  Pump();
  EXPECT_TRUE(Tabs->TabSelected(2));
  EXPECT_TRUE(Tabs->TabSelected(0));
  EXPECT_EQ(Tabs->TabIndex(), 0);
  Screenshot("tabs_flat_buttons");
}

TEST_F(TabTest, HotTrackingMarksTheTabUnderTheMouse) {
  const POINT C = Centre(Tabs->TabRect(1));
  MoveTo(Tabs, C.x, C.y);
  EXPECT_EQ(Tabs->HotTab(), -1);
  Tabs->SetHotTrack(true);
  // One pixel further than before, so that this is a real movement; switching the option on need
  // not mark a tab by itself.
  MoveTo(Tabs, C.x + 1, C.y);
  EXPECT_EQ(Tabs->HotTab(), 1);
  MoveTo(Tabs, C.x, 150);
  EXPECT_EQ(Tabs->HotTab(), -1);
}

TEST_F(TabTest, PaintsAlsoWhenADescendantSendsWmPaintPastIt) {
  Tabs->PaintPastTheClass = true;
  Tabs->SetColor(clYellow);
  Tabs->Invalidate();
  Pump();
  // The strip's background is the control's colour, the tab its own face.
  EXPECT_EQ(Pixel(Tabs, Tabs->ClientWidth() - 5, 5), clYellow);
  // And into a DC handed over by WM_PRINTCLIENT, as a parent background.
  TBitmap* Picture = new TBitmap(Tabs->Width(), Tabs->Height());
  // Filled with black first, so that yellow in the picture can only have come from the control.
  Picture->Canvas()->Brush()->SetColor(clBlack);
  Picture->Canvas()->FillRect(TRect{0, 0, Tabs->Width(), Tabs->Height()});
  SendMessage(Tabs->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Picture->Canvas()->Handle()), PRF_CLIENT);
  EXPECT_EQ(Picture->Canvas()->Pixels(Tabs->ClientWidth() - 5, 5), clYellow);
  Picture->Free();
}

TEST_F(TabTest, PaintingLeaksNoGdiObjects) {
  AddTabs(6);
  for (bool Themed : {false, true}) {
    SetThemed(Themed);
    for (TTabPosition Position : {tpTop, tpLeft}) {
      Tabs->SetTabPosition(Position);
      Pump();
      // Counted after a first paint, so that objects the control creates once and keeps are
      // already included.
      const int Before = GdiLiveObjectTotal();
      // Repeated so often that a single object lost in each paint would show as a hundred.
      for (int I = 0; I < 100; ++I) vcltest::RepaintEveryWindow(Tabs);
      EXPECT_EQ(GdiLiveObjectTotal(), Before) << (Themed ? "themed " : "classic ") << Position;
    }
  }
}

TEST_F(TabTest, PublishedTabsComeBeforeTabIndex) {
  auto* Published = new TTabControl(Form);
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(Published)) Names.push_back(Info->Name());
  const auto TabsAt = std::find(Names.begin(), Names.end(), "Tabs");
  const auto IndexAt = std::find(Names.begin(), Names.end(), "TabIndex");
  ASSERT_NE(TabsAt, Names.end());
  ASSERT_NE(IndexAt, Names.end());
  // Streaming sets properties in this order. If TabIndex came first, it would be out of range for
  // a control without tabs and so be ignored, and the saved selection would be lost.
  EXPECT_LT(TabsAt, IndexAt);
  EXPECT_EQ(GetOrdProp(Published, "TabIndex"), -1);
  // A new control must already have the declared default, since a property at its default is not
  // written to the stream and would otherwise come back different.
  EXPECT_TRUE(IsDefaultPropValue(Published, GetPropInfo(Published, "TabStop")));
  Published->Free();
}

}  // namespace
