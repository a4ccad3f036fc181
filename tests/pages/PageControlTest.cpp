// The page control: tabs kept in step with the pages, the page shown after
// each change, keyboard and mouse switching, the tabless notebook,
// highlighting and destruction.
#include "PageTestSupport.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/rtl/RTLConsts.h"

using namespace pagetest;

namespace {

// Uses plain TEST because looking up a class by its name needs no form or page control. The two
// assertions also guard the pointers used in the last line.
TEST(PageControlUnit, TheClassesCanBeMadeByName) {
  ASSERT_NE(GetClass("TKxTabSheet"), nullptr);
  ASSERT_NE(GetClass("TKxPageControl"), nullptr);
  EXPECT_TRUE(GetClass("TKxPageControl")->InheritsFrom(GetClass("TCustomTabControl")));
}

TEST_F(PageTest, NewObjectsStartAsDescribed) {
  EXPECT_EQ(Pages->ControlStyle(), (TControlStyle{csDoubleClicks, csOpaque}));
  EXPECT_FALSE(Pages->ShowTabs());
  EXPECT_EQ(Pages->ActivePage(), nullptr);
  EXPECT_EQ(Pages->GetActivePageIndex(), -1);
  // Owned by the form but not attached to a page control, so both its page and tab index stay at
  // -1.
  auto* Sheet = new TKxTabSheet(Form);
  EXPECT_EQ(Sheet->Align(), alClient);
  EXPECT_FALSE(Sheet->Visible());
  for (TControlStyleFlag Flag : {csAcceptsControls, csNoDesignVisible, csParentBackground})
    EXPECT_TRUE(Sheet->ControlStyle().Contains(Flag));
  EXPECT_EQ(Sheet->ImageIndex(), 0);
  EXPECT_TRUE(Sheet->TabVisible());
  EXPECT_FALSE(Sheet->TabShowing());
  EXPECT_TRUE(Sheet->Precreate());
  EXPECT_EQ(Sheet->PageControl(), nullptr);
  EXPECT_EQ(Sheet->GetTabIndex(), -1);
  // Without a page control the sheet only stores.
  Sheet->SetHighlighted(true);
  Sheet->SetTabVisible(false);
  // Without pages there is no range to check, so 3 raises no error here, whereas an index outside
  // the range on an attached sheet raises EListError.
  Sheet->SetPageIndex(3);
  EXPECT_TRUE(Sheet->Highlighted());
  EXPECT_EQ(Sheet->GetPageIndex(), -1);
}

TEST_F(PageTest, WithoutTabsTheActivePageCoversTheWholeControl) {
  TKxTabSheet* Only = AddSheet("Only");
  ShowForm();
  EXPECT_EQ(Pages->ActivePage(), Only) << "the first page shows";
  EXPECT_TRUE(Only->Showing());
  // ClientRect is the whole inside of the control, DisplayRect the part left beside the tabs.
  // Which one the page fills depends on whether tabs are showing.
  EXPECT_EQ(Only->BoundsRect(), Pages->ClientRect());
  Pages->SetShowTabs(true);
  Pump();
  EXPECT_EQ(Only->BoundsRect(), Pages->DisplayRect());
  EXPECT_GT(Only->Top(), 10) << "below the strip";
  // At design time the tabs are there whatever ShowTabs says.
  Pages->SetShowTabs(false);
  Pages->SetDesigning(true);
  // Asks for a new layout explicitly, so the bounds read next reflect design mode.
  Pages->Realign();
  EXPECT_EQ(Only->BoundsRect(), Pages->DisplayRect());
  Pages->SetDesigning(false);
}

TEST_F(PageTest, TablessControlIgnoresTheArrowKeys) {
  AddSheets(3);
  ShowForm();
  Pages->SetFocus();
  Pump();
  Key(VK_RIGHT);
  EXPECT_EQ(Active(), "0");
  Pages->SetShowTabs(true);
  // The same key goes to the same focused control as before; only ShowTabs has changed.
  Key(VK_RIGHT);
  EXPECT_EQ(Active(), "1") << "with tabs the arrows move between them";
}

// Which tab each page has when some pages hide theirs.
TEST_F(PageTest, TabIndexesCountOnlyTheShownTabs) {
  AddSheets(5);
  Pages->Pages(1)->SetTabVisible(false);
  Pages->Pages(3)->SetTabVisible(false);
  // With pages 1 and 3 hidden, pages 0, 2 and 4 take tabs 0, 1 and 2, and a page without a tab
  // answers -1.
  const int Expected[] = {0, -1, 1, -1, 2};
  for (int I = 0; I < 5; ++I) EXPECT_EQ(Pages->Pages(I)->GetTabIndex(), Expected[I]) << "page " << I;
  EXPECT_EQ(TabCaptions(), "0, 2, 4");
  // Showing again puts the tab back at its place, once.
  Pages->Pages(3)->SetTabVisible(true);
  // The repeated call must not insert a second tab for the same page.
  Pages->Pages(3)->SetTabVisible(true);
  EXPECT_EQ(TabCaptions(), "0, 2, 3, 4");
  Pages->Pages(1)->SetTabVisible(false);
  EXPECT_EQ(TabCaptions(), "0, 2, 3, 4");
  // Each tab's Objects entry is its page, which links a tab position back to a page. The tabs are
  // now 0, 2, 3, 4, so tab 2 leads to page 3.
  EXPECT_EQ(Pages->Tabs()->Objects(2), Pages->Pages(3));
}

TEST_F(PageTest, TabIndexIsATabAndShowsThatTabsPage) {
  AddSheets(3);
  Pages->Pages(2)->SetTabVisible(false);
  ShowForm();
  // Only tabs 0 and 1 exist because page 2 hides its own, so this index selects nothing and the
  // old choice stays.
  Pages->SetTabIndex(2);
  EXPECT_EQ(Active(), "0") << "there is no third tab";
  EXPECT_EQ(Pages->TabIndex(), 0);
  // Becomes page 3 but tab 2, which makes the two kinds of index differ for the next check.
  AddSheet("3");
  Pages->SetTabIndex(2);
  EXPECT_EQ(Active(), "3") << "the third tab is page 3's";
  EXPECT_EQ(Pages->Tabs()->Objects(Pages->TabIndex()), Pages->ActivePage());
  Pages->SetActivePageIndex(1);
  EXPECT_EQ(Pages->TabIndex(), 1);
  // A page index past the end clears the active page instead of raising an error, and the tab
  // selection goes to -1 with it.
  Pages->SetActivePageIndex(9);
  EXPECT_EQ(Active(), "none");
  EXPECT_EQ(Pages->TabIndex(), -1);
}

// The page shown after the active page hides its tab or goes.
TEST_F(PageTest, APageTakesOverWhenTheActiveOneHidesOrGoes) {
  struct Case {
    int Active;
    bool Free;  // else hide its tab
    const char* Then;
  };
  // Hiding and freeing differ at the end of the row: with pages 0 to 3, hiding page 3 activates
  // page 2, but freeing it activates page 0. From page 1, both lead to page 2.
  const Case Cases[] = {
      {1, false, "2"}, {3, false, "2"}, {1, true, "2"}, {3, true, "0"}, {0, true, "1"},
  };
  for (const Case& C : Cases) {
    while (Pages->PageCount() > 0) Pages->Pages(0)->Free();
    // The loop above has emptied the control, so each case starts from four fresh pages with all
    // tabs shown.
    AddSheets(4);
    Pages->SetActivePageIndex(C.Active);
    // Kept in a variable because ActivePage already names another page once this one leaves.
    TKxTabSheet* Leaving = Pages->ActivePage();
    if (C.Free) Leaving->Free();
    else Leaving->SetTabVisible(false);
    EXPECT_EQ(Active(), C.Then) << (C.Free ? "freeing " : "hiding ") << C.Active;
    ASSERT_NE(Pages->ActivePage(), nullptr);
    EXPECT_TRUE(Pages->ActivePage()->Visible());
    EXPECT_EQ(Pages->Tabs()->Objects(Pages->TabIndex()), Pages->ActivePage());
  }
}

TEST_F(PageTest, RemovingAnInactivePageKeepsTheActiveOne) {
  AddSheets(3);
  Pages->SetActivePageIndex(2);
  Pages->Pages(0)->Free();
  EXPECT_EQ(Active(), "2");
  // Freeing page 0 moved the others down: captions "1" and "2" are now at indexes 0 and 1. This
  // detaches the active page, "2", without freeing it, and the last Free removes "1".
  Pages->Pages(1)->SetPageControl(nullptr);
  EXPECT_EQ(Pages->PageCount(), 1);
  Pages->Pages(0)->Free();
  EXPECT_EQ(Active(), "none") << "the only page gone";
  EXPECT_EQ(Pages->TabIndex(), -1);
}

TEST_F(PageTest, FindNextPageWrapsAndSkipsHiddenTabs) {
  AddSheets(4);
  Pages->Pages(1)->SetTabVisible(false);
  struct Case {
    int From;  // -1: not a page
    bool Forward, Visible;
    int Expected;
  };
  // Page 1 is hidden. From 0 forward the search skips it and gives 2, or 1 when hidden tabs count
  // too. From 3 forward it wraps to 0, and from 0 back to 3. A null start gives the first page
  // forwards and the last one backwards.
  const Case Cases[] = {
      {0, true, true, 2},  {2, true, true, 3},  {3, true, true, 0},   {0, false, true, 3},
      {2, false, true, 0}, {0, true, false, 1}, {-1, true, true, 0},  {-1, false, true, 3},
  };
  for (const Case& C : Cases) {
    TKxTabSheet* From = C.From < 0 ? nullptr : Pages->Pages(C.From);
    EXPECT_EQ(Pages->FindNextPage(From, C.Forward, C.Visible), Pages->Pages(C.Expected))
        << "from " << C.From << (C.Forward ? " forward" : " back") << (C.Visible ? " visible" : " any");
  }
  for (int I = 0; I < 4; ++I) Pages->Pages(I)->SetTabVisible(false);
  // With every tab hidden the search must end with null and not keep going round.
  EXPECT_EQ(Pages->FindNextPage(Pages->Pages(0), true, true), nullptr);
}

TEST_F(PageTest, CtrlTabWrapsOverHiddenPagesAndCanBeVetoed) {
  AddSheets(4);
  Pages->Pages(2)->SetTabVisible(false);
  // Puts the focus on a control inside page 0, so the key starts from within a page and not from
  // the tabs.
  auto* Inside = new vcltest::TSolidWindow(Form);
  Inside->SetTabStop(true);
  Inside->SetParent(Pages->Pages(0));
  Log Events;
  bool Allow = true;
  Pages->OnChanging = [&](TObject*, bool& AllowChange) {
    Events.push_back("changing");
    // Allow is captured by reference, so changing it later in the test turns the same handler into
    // a veto.
    AllowChange = Allow;
  };
  Pages->OnChange = [&](TObject*) { Events.push_back("change " + Active()); };
  ShowForm();
  Inside->SetFocus();
  Pump();
  Log Seen;
  for (int I = 0; I < 4; ++I) {
    CtrlTab();
    Seen.push_back(Active());
  }
  // From page 0, over hidden page 2: to 1, to 3, round to 0, and to 1 again.
  EXPECT_EQ(Join(Seen), "1, 3, 0, 1");
  CtrlTab(true);
  // Two steps back from page 1: first to 0, then round to 3.
  CtrlTab(true);
  EXPECT_EQ(Active(), "3") << "backwards, over the hidden page";
  Allow = false;
  Events.clear();
  CtrlTab();
  EXPECT_EQ(Active(), "3");
  // A refused switch asks once through OnChanging and never gets as far as OnChange.
  EXPECT_EQ(Join(Events), "changing");
}

TEST_F(PageTest, ASwitchByClickFiresItsEventsInOrder) {
  Pages->SetShowTabs(true);
  AddSheets(3);
  Log Events;
  for (int I = 0; I < 3; ++I) {
    TKxTabSheet* Sheet = Pages->Pages(I);
    // Sheet is captured by value because each pass of the loop has its own; the log is shared by
    // reference.
    Sheet->OnShow = [&Events, Sheet](TObject*) { Events.push_back("show " + Sheet->Caption()); };
    Sheet->OnHide = [&Events, Sheet](TObject*) { Events.push_back("hide " + Sheet->Caption()); };
  }
  Pages->OnChanging = [&](TObject*, bool&) { Events.push_back("changing"); };
  Pages->OnChange = [&](TObject*) { Events.push_back("change"); };
  ShowForm();
  // Drops what showing the form logged, leaving only the events of the click.
  Events.clear();
  ClickTab(2);
  EXPECT_EQ(Active(), "2");
  // The new page is shown before the old one is hidden, and OnChange comes last, when the switch
  // is complete.
  EXPECT_EQ(Join(Events), "changing, show 2, hide 0, change");
}

TEST_F(PageTest, AFailingShowHandlerNeverStopsThePages) {
  AddSheets(3);
  Log Reported;
  Application->OnException = [&](TObject*, const std::exception& E) { Reported.push_back(E.what()); };
  Pages->Pages(1)->OnShow = [](TObject*) { throw Exception("show failed"); };
  ShowForm();
  // The handler's exception goes to Application->OnException and does not leave this call, so the
  // page still becomes active.
  Pages->SetActivePageIndex(1);
  EXPECT_EQ(Active(), "1");
  EXPECT_EQ(Join(Reported), "show failed");
  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Active(), "2");
  Pages->SetTabIndex(0);
  EXPECT_EQ(Active(), "0") << "TabIndex still switches";
  // The handler refers to the local log, so it must be removed before the test returns.
  Application->OnException = nullptr;
}

TEST_F(PageTest, FocusFollowsThePage) {
  AddSheets(2);
  auto* First = new vcltest::TSolidWindow(Form);
  First->SetTabStop(true);
  First->SetParent(Pages->Pages(0));
  auto* Second = new vcltest::TSolidWindow(Form);
  Second->SetTabStop(true);
  Second->SetParent(Pages->Pages(1));
  ShowForm();
  First->SetFocus();
  Pump();
  // The focused control sits on the page being left, so the focus has to move to something on the
  // new page.
  Pages->SetActivePageIndex(1);
  Pump();
  EXPECT_EQ(Form->ActiveControl(), Second) << "the new page's first control";
  EXPECT_TRUE(Second->Focused());
}

TEST_F(PageTest, PageIndexMovesThePageAndItsTab) {
  Pages->SetShowTabs(true);
  AddSheets(4);
  Pages->SetActivePageIndex(1);
  struct Case {
    int Page, To;
    const char* Order;
  };
  // The cases build on each other, and Page is the current position. From 0, 1, 2, 3, moving
  // position 0 to 2 gives 1, 2, 0, 3; position 3 to 0 gives 3, 1, 2, 0; position 1, which holds
  // "1", to 3 gives 3, 2, 0, 1. To is the final place, counted after the page has been taken out.
  const Case Cases[] = {{0, 2, "1, 2, 0, 3"}, {3, 0, "3, 1, 2, 0"}, {1, 3, "3, 2, 0, 1"}};
  for (const Case& C : Cases) {
    Pages->Pages(C.Page)->SetPageIndex(C.To);
    Log Order;
    for (int I = 0; I < Pages->PageCount(); ++I) Order.push_back(Pages->Pages(I)->Caption());
    EXPECT_EQ(Join(Order), C.Order);
    EXPECT_EQ(TabCaptions(), C.Order);
    // Compares the caption rather than an index, because the active page's tab position changes
    // with the moves.
    EXPECT_EQ(Pages->Tabs()->Strings(Pages->TabIndex()), "1") << "the active page keeps its tab selected";
  }
  try {
    // Four pages allow 0 to 3, so 4 is the first index past the end. The check happens before
    // anything moves.
    Pages->Pages(0)->SetPageIndex(4);
    FAIL() << "no error";
  } catch (const EListError& E) {
    EXPECT_STREQ(E.what(), "4 is an invalid PageIndex value.  PageIndex must be between 0 and 3");
  }
  EXPECT_THROW(Pages->Pages(0)->SetPageIndex(-1), EListError);
  EXPECT_EQ(TabCaptions(), "3, 2, 0, 1") << "nothing moved";
  EXPECT_THROW(Pages->Pages(4), EListError);
}

TEST_F(PageTest, HighlightingFollowsTheTabWhereverItGoes) {
  Pages->SetShowTabs(true);
  AddSheets(3);
  TKxTabSheet* Sheet = Pages->Pages(1);
  Sheet->SetHighlighted(true);
  EXPECT_TRUE(Pages->TabHighlighted(1));
  // Hiding removes the tab itself, so the sheet has to remember the highlight and give it to the
  // tab that comes back.
  Sheet->SetTabVisible(false);
  Sheet->SetTabVisible(true);
  EXPECT_TRUE(Pages->TabHighlighted(1)) << "the tab comes back highlighted";
  Sheet->SetPageIndex(0);
  EXPECT_TRUE(Pages->TabHighlighted(0));
  // The page that slid into position 1 must not inherit the highlight.
  EXPECT_FALSE(Pages->TabHighlighted(1));
  Sheet->SetHighlighted(false);
  EXPECT_FALSE(Pages->TabHighlighted(0));
}

TEST_F(PageTest, ADisabledSheetHasAGreyTabThatItsAcceleratorCannotSelect) {
  Pages->SetShowTabs(true);
  AddSheet("&General");
  // The ampersand marks the accelerator letter, so Alt+D stands for this tab.
  AddSheet("&Details");
  ShowForm();
  Pages->SetFocus();
  Pages->Pages(1)->SetEnabled(false);
  Pump();
  // VK_MENU is the Alt key; it stays down while D is pressed.
  SimulateKeyDown(VK_MENU);
  Key('D');
  SimulateKeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(Active(), "&General");
  // A rectangle wider than zero shows that disabling, unlike hiding, keeps the tab.
  EXPECT_FALSE(Pages->TabRect(1).right <= Pages->TabRect(1).left) << "the tab is still there";
  Pages->Pages(1)->SetEnabled(true);
  SimulateKeyDown(VK_MENU);
  Key('D');
  SimulateKeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(Active(), "&Details");
}

TEST_F(PageTest, ImagesAndCaptionsComeFromTheSheetOfEachTab) {
  Pages->SetShowTabs(true);
  AddSheets(3);
  Pages->Pages(0)->SetTabVisible(false);
  Pages->Pages(2)->SetImageIndex(5);
  // Asks the native tab control which image it would draw. Page 0 hides its tab, so tab 0 is page
  // 1 and tab 1 is page 2.
  TCITEM Item{};
  Item.mask = TCIF_IMAGE;
  ASSERT_TRUE(Pages->Perform(TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&Item)));
  EXPECT_EQ(Item.iImage, 5) << "tab 1 is page 2";
  Pages->Pages(2)->SetCaption("Renamed");
  EXPECT_EQ(TabCaptions(), "1, Renamed");
}

// Children are freed before destructor bodies run: the control must not
// activate pages or fire page events on its way out.
TEST_F(PageTest, FreeingTheControlActivatesNothing) {
  AddSheets(3);
  Log Events;
  for (int I = 0; I < 3; ++I)
    Pages->Pages(I)->OnShow = [&Events, I](TObject*) { Events.push_back("show " + std::to_string(I)); };
  Pages->OnChange = [&](TObject*) { Events.push_back("change"); };
  ShowForm();
  Events.clear();
  Pages->Free();
  // The fixture's pointer would dangle after the Free, so it is cleared at once.
  Pages = nullptr;
  EXPECT_TRUE(Events.empty()) << Join(Events);
  // The sheets must go with the control and not stay behind on the form.
  EXPECT_EQ(Form->FindComponent("Sheet0"), nullptr);
}

}  // namespace
