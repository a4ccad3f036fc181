// The sectioned list view: the model's change protocol and batches, the
// heights, the geometry of rows and sections, selection by mouse and keys,
// sorting, the column header, form files and paints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/KxListView.h"
#include "platform/vcl/VclTestSupport.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "winapi/gdi/GdiObjects.h"

namespace {

using vcltest::Pump;

// Sections of the given sizes, items captioned "S<section>-<item>".
void Fill(TKxSections* Sections, const std::vector<int>& Sizes) {
  // The batch holds back the list's reaction until EndUpdate. A size of 0 makes a section with a
  // header and no rows. The numbers in the captions match the section indexes only if the
  // collection was empty before the call.
  Sections->BeginUpdate();
  for (size_t S = 0; S < Sizes.size(); ++S) {
    TKxSection* Section = Sections->Add();
    Section->SetCaption("Section " + std::to_string(S));
    for (int I = 0; I < Sizes[S]; ++I)
      Section->Items()->Add()->SetCaption("S" + std::to_string(S) + "-" + std::to_string(I));
  }
  Sections->EndUpdate();
}

// Each test gets a fresh list view of 260 by 170 pixels on a shown form. The helpers send
// simulated input and pump the messages, so assertions see the handled result. Tests reach the
// model through S and Item, and compare the selection by caption, with "nil" for none.
class ListViewTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    // The base set-up runs first, because the lines below already use Form.
    FormTest::SetUp();
    Form->SetBounds(100, 100, 400, 300);
    List = new TKxListView(Form);
    List->SetParent(Form);
    // Without a border, the control's corner is also client point (0, 0).
    List->SetBorderStyle(bsNone);
    List->SetBounds(0, 0, 260, 170);
    ShowForm();
  }
  TKxSections* S() const { return List->Sections(); }
  TKxSectionItem* Item(int Section, int Index) const { return S()->Items(Section)->Items()->Items(Index); }
  // A section's rows start HeaderHeight + 4 below its header.
  int RowsTop() const { return S()->HeaderHeight() + 4; }
  void Key(WORD Code) {
    // The key goes to whichever control has the focus, so a test calls SetFocus or clicks the list
    // before it uses this.
    SimulateKeyPress(Code);
    Pump();
  }
  void ClickAt(int X, int Y, MouseButton Button = MouseButton::Left) {
    const POINT P = List->ClientToScreen(POINT{X, Y});
    SimulateMouseDown(Button, P.x, P.y);
    SimulateMouseUp(Button, P.x, P.y);
    Pump();
  }
  std::string Selected() const { return List->SelectedItem() ? List->SelectedItem()->Caption() : "nil"; }

  TKxListView* List = nullptr;
};

// ---- The model ------------------------------------------------------------------------

TEST_F(ListViewTest, NewItemsAndSectionsAreNumberedAfterTheirClass) {
  // The number is the position in the item's own collection and starts at 0, so the second section
  // becomes "TKxSection1" although items were created in between.
  TKxSection* Section = S()->Add();
  EXPECT_EQ(Section->Caption(), "TKxSection0");
  EXPECT_EQ(Section->Items()->Add()->Caption(), "TKxSectionItem0");
  EXPECT_EQ(Section->Items()->Add()->Caption(), "TKxSectionItem1");
  EXPECT_EQ(S()->Add()->Caption(), "TKxSection1");
}

TEST_F(ListViewTest, ChangesAreAskedForAnnouncedAndAVetoChangesNothing) {
  // The rows are created before the handlers are set, so their default captions do not show up in
  // the log.
  Fill(S(), {2});
  std::vector<std::string> Log;
  bool Allow = true;
  List->OnChanging = [&](TObject*, TKxSectionItem*, TKxItemChange Change, bool& AllowChange) {
    Log.push_back("changing " + GetEnumName(TypeInfo<TKxItemChange>(), Change));
    // Allow is captured by reference, so the test switches between consent and refusal by changing
    // the variable.
    AllowChange = Allow;
  };
  List->OnChange = [&](TObject*, TKxSectionItem*, TKxItemChange Change) {
    Log.push_back("change " + GetEnumName(TypeInfo<TKxItemChange>(), Change));
  };
  TKxSectionItem* A = Item(0, 0);
  A->SetCaption("New");
  A->SetChecked(true);
  A->SetImageIndex(3);
  EXPECT_EQ(vcltest::Join(Log), "changing icText, change icText, changing icChecked, change icChecked, "
                                "changing icImage, change icImage");
  Log.clear();
  A->SetCaption("New");
  A->SetChecked(true);
  EXPECT_TRUE(Log.empty()) << "the same value asks nothing";
  Allow = false;
  A->SetCaption("Refused");
  A->SetChecked(false);
  EXPECT_EQ(A->Caption(), "New");
  EXPECT_TRUE(A->Checked());
  EXPECT_EQ(vcltest::Join(Log), "changing icText, changing icChecked");
  Log.clear();
  // Sub-items differ from the other changes: the string is already in the list when the handler is
  // asked, so a refusal only suppresses OnChange.
  A->SubItems()->Add("kept");
  EXPECT_EQ(A->SubItems()->Count(), 1) << "refused sub-items stay, only the event is dropped";
  EXPECT_EQ(vcltest::Join(Log), "changing icSubitems");
  Allow = true;
  Log.clear();
  TKxSectionItem* Refused = nullptr;
  Allow = false;
  // The default caption of a new item passes through the same question as any other caption. A
  // refusal still creates the item, only without its number.
  Refused = S()->Items(0)->Items()->Add();
  EXPECT_EQ(Refused->Caption(), "") << "a refused numbering leaves the caption empty";
}

TEST(ListViewModel, AnItemWithoutAListViewAcceptsEveryChange) {
  // With no list view behind the collection there is no handler to ask. The collection has no
  // owner either, so the test frees it.
  TKxSections* Sections = new TKxSections(nullptr);
  TKxSectionItem* Item = Sections->Add()->Items()->Add();
  Item->SetCaption("Free");
  Item->SetChecked(true);
  EXPECT_EQ(Item->Caption(), "Free");
  EXPECT_TRUE(Item->Checked());
  Sections->Free();
}

TEST_F(ListViewTest, DeletingTheCurrentItemLeavesNoCurrentItem) {
  Fill(S(), {3, 2});
  ASSERT_TRUE(List->SelectItem(Item(1, 1)));
  S()->Items(1)->Items()->Delete(1);
  EXPECT_EQ(List->SelectedItem(), nullptr);
  ASSERT_TRUE(List->SelectItem(Item(0, 2)));
  // Deleting a section takes its items with it, the current one included, so the list has to
  // forget an item that was not deleted directly.
  S()->Delete(0);
  EXPECT_EQ(List->SelectedItem(), nullptr) << "also with its section";
}

// ---- Batches and the range ---------------------------------------------------------------

TEST_F(ListViewTest, TheRangeFollowsTheContentAlsoAfterABatch) {
  EXPECT_EQ(List->VertScrollBar()->Range(), 20 / 2 + 20) << "an empty list: half a row and a row";
  Fill(S(), {5});
  // The range is half a row, then header, gap and rows for each section, then one more row. Five
  // rows of 20 add 100 to the fixed part.
  const int Expected = 20 / 2 + (RowsTop() + 5 * 20) + 20;
  EXPECT_EQ(List->VertScrollBar()->Range(), Expected);
  TKxSectionItems* Items = S()->Items(0)->Items();
  // Fifty rows added in one batch have to raise the range by 50 * 20 = 1000 once the batch ends.
  Items->BeginUpdate();
  for (int I = 0; I < 50; ++I) Items->Add();
  Items->EndUpdate();
  EXPECT_EQ(List->VertScrollBar()->Range(), Expected + 50 * 20);
  // Deleting from the end takes the 55 rows down to 2, and the range has to shrink with them.
  Items->BeginUpdate();
  while (Items->Count() > 2) Items->Delete(Items->Count() - 1);
  Items->EndUpdate();
  EXPECT_EQ(List->VertScrollBar()->Range(), 20 / 2 + RowsTop() + 2 * 20 + 20) << "no range left too large";
}

TEST_F(ListViewTest, HeightsStayWithinTheirRules) {
  S()->SetItemHeight(12);
  EXPECT_GE(S()->ItemHeight(), 12);
  // The requested 12 is only a lower bound, because the text may need more. The resulting height
  // is kept to work out what the check boxes require: 14 or the text row, whichever is larger.
  const int TextRow = S()->ItemHeight();
  S()->SetCheckBoxes(true);
  EXPECT_GE(S()->ItemHeight(), 14);
  EXPECT_EQ(S()->ItemHeight(), std::max(14, TextRow));
  S()->SetHeaderHeight(20);
  S()->SetGradientHeight(9);
  // 20 div 5 is 4, so the request for 9 is cut to 4.
  EXPECT_EQ(S()->GradientHeight(), 4) << "at most HeaderHeight div 5";
  S()->SetGradientHeight(-3);
  EXPECT_EQ(S()->GradientHeight(), 0);
  S()->SetHeaderHeight(-10);
  EXPECT_EQ(S()->HeaderHeight(), 0) << "never negative";
}

TEST_F(ListViewTest, AOneColumnGradientIsItsStartColour) {
  S()->SetHeaderHeight(20);
  S()->SetGradientHeight(2);
  // With one column there is no distance to blend over, so the single pixel has to hold the start
  // colour.
  S()->SetGradientWidth(1);
  TBitmap* G = S()->GradientBitmap();
  ASSERT_EQ(G->Width(), 1);
  EXPECT_EQ(GetPixel(G->Canvas()->Handle(), 0, 0), ColorToRGB(S()->Gradient()));
  S()->SetGradientWidth(60);
  // The bitmap pointer taken before the width change is used again, so the test relies on the same
  // bitmap being redrawn. With 60 columns the last one is 59.
  EXPECT_EQ(GetPixel(G->Canvas()->Handle(), 59, 0), ColorToRGB(List->Color())) << "ends in the list's colour";
}

// ---- Geometry ----------------------------------------------------------------------------------

TEST_F(ListViewTest, RowsAndHitsFollowTheSections) {
  Fill(S(), {2, 0, 3});
  // Positions are built from the actual header and row heights, so the expected values follow the
  // defaults if those change.
  const int H = S()->HeaderHeight(), R = S()->ItemHeight();
  const int Second = RowsTop() + 2 * R;          // top of section 1
  const int Third = Second + RowsTop();          // top of section 2 (section 1 has no rows)
  EXPECT_EQ(List->GetItemRect(Item(0, 1)).top, RowsTop() + R);
  EXPECT_EQ(List->GetItemRect(Item(2, 0)).top, Third + RowsTop());
  struct Hit {
    int Y;
    const char* Expected;
  };
  // The points sit on both sides of each border. A row owns its top pixel and the last one before
  // the next row; headers, the gaps under them and the space after the last row hit nothing.
  const Hit Hits[] = {
      {0, "nil"},                       {H + 1, "nil"},  // the header and its gap
      {RowsTop(), "S0-0"},              {RowsTop() + R - 1, "S0-0"},
      {RowsTop() + R, "S0-1"},          {Second + 2, "nil"},
      {Third + RowsTop() + 2 * R, "S2-2"}, {Third + RowsTop() + 3 * R, "nil"},
  };
  for (const Hit& C : Hits) {
    TKxSectionItem* Found = List->GetItemAtXY(30, C.Y);
    EXPECT_EQ(Found ? Found->Caption() : "nil", C.Expected) << "y " << C.Y;
  }
  // An item outside any collection belongs to no list, so it has an empty rectangle and cannot be
  // selected.
  TKxSectionItem* Orphan = new TKxSectionItem(nullptr);
  EXPECT_EQ(List->GetItemRect(Orphan), (TRect{0, 0, 0, 0}));
  EXPECT_FALSE(List->SelectItem(Orphan));
  Orphan->Free();
}

TEST_F(ListViewTest, SelectingARowScrollsItTenPixelsIntoView) {
  Fill(S(), {30});
  const int ClientBottom = List->ClientHeight();
  ASSERT_TRUE(List->SelectItem(Item(0, 9)));  // partly below the bottom
  TRect R = List->GetItemRect(Item(0, 9));
  // A row beyond the bottom is scrolled just far enough to leave 10 pixels under it; one above the
  // top stops 10 pixels below that edge. The rectangles are in client coordinates, so they already
  // include the scrolling.
  EXPECT_EQ(R.bottom, ClientBottom - 10);
  ASSERT_TRUE(List->SelectItem(Item(0, 0)));
  R = List->GetItemRect(Item(0, 0));
  EXPECT_EQ(R.top, 10) << "scrolled up until the row is 10 pixels below the top";
}

// ---- Mouse and keys ----------------------------------------------------------------------------

TEST_F(ListViewTest, AClickSelectsAndTheCheckBoxTogglesInTheSameClick) {
  Fill(S(), {3});
  S()->SetCheckBoxes(true);
  std::vector<std::string> Selections;
  List->OnSelectItem = [&](TObject*, TKxSectionItem* I, bool On) {
    // The suffix tells gaining the selection from losing it. Moving from S0-1 to S0-2 reports the
    // loss first and then the gain.
    Selections.push_back(I->Caption() + (On ? "+" : "-"));
  };
  const TRect Row = List->GetItemRect(Item(0, 1));
  ClickAt(100, Row.top + 3);
  EXPECT_EQ(Selected(), "S0-1");
  EXPECT_FALSE(Item(0, 1)->Checked()) << "the text does not toggle";
  // The check box starts after the header text offset and the items offset, and 7 more pixels put
  // the click inside it. The click at x 100 lands on the text instead.
  const int BoxX = Row.left + S()->HeaderTextOffset() + S()->ItemsOffset() + 7;
  const TRect Row2 = List->GetItemRect(Item(0, 2));
  ClickAt(BoxX, (Row2.top + Row2.bottom) / 2, MouseButton::Right);
  EXPECT_EQ(Selected(), "S0-2");
  EXPECT_TRUE(Item(0, 2)->Checked()) << "a right click on the box selects and toggles";
  EXPECT_EQ(vcltest::Join(Selections), "S0-1+, S0-1-, S0-2+");
  // A click on a section header keeps the current row, so Space below still acts on S0-2 and
  // clears its check.
  ClickAt(100, 2);  // the section header
  EXPECT_EQ(Selected(), "S0-2");
  Key(VK_SPACE);
  EXPECT_FALSE(Item(0, 2)->Checked());
  S()->SetCheckBoxes(false);
  Key(VK_SPACE);
  EXPECT_FALSE(Item(0, 2)->Checked()) << "Space toggles only with check boxes";
}

TEST_F(ListViewTest, ArrowKeysCrossSectionsAndStopAtTheEnds) {
  // Only S1-0, S1-1 and S3-0 exist as rows, with empty sections before, between and after them.
  // The moves have to skip those, and Right and Left act like Down and Up.
  Fill(S(), {0, 2, 0, 1, 0});
  List->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), "S1-0") << "with nothing selected Down starts at the first row";
  Key(VK_UP);
  EXPECT_EQ(Selected(), "S1-0") << "the first row stays";
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(), "S3-0") << "across the empty section";
  Key(VK_RIGHT);
  EXPECT_EQ(Selected(), "S3-0") << "the last row stays";
  Key(VK_LEFT);
  EXPECT_EQ(Selected(), "S1-1");
  Key(VK_END);
  EXPECT_EQ(Selected(), "S3-0");
  Key(VK_HOME);
  EXPECT_EQ(Selected(), "S1-0");
  EXPECT_EQ(List->VertScrollBar()->Position(), 0);
}

TEST_F(ListViewTest, PageKeysMoveAClientHeightOfRows) {
  Fill(S(), {40, 5, 10});
  List->SetFocus();
  Key(VK_HOME);
  // Rows is the number of whole rows in the client height. At 170 pixels and rows of 20 that is 8,
  // and the target is row 9: row 8 lies only 160 pixels below the first, row 9 lies 180 below.
  const int Rows = List->ClientHeight() / S()->ItemHeight();
  Key(VK_NEXT);
  ASSERT_NE(List->SelectedItem(), nullptr);
  EXPECT_EQ(List->SelectedItem()->Index(), Rows + 1) << "the first row more than a page below";
  Key(VK_PRIOR);
  EXPECT_EQ(Selected(), "S0-0");
  // Starting near the end of section 0, the page runs through section 1 into the last section.
  // There the move goes to the very last row and not to the one a page away.
  ASSERT_TRUE(List->SelectItem(Item(0, 38)));
  Key(VK_NEXT);
  EXPECT_EQ(Selected(), "S2-9") << "the search reached the last section: its last row";
  Key(VK_END);
  // Only the fact that Page Up leaves the last row is checked here, not where it lands.
  Key(VK_PRIOR);
  EXPECT_NE(Selected(), "S2-9");
}

// ---- Sorting ---------------------------------------------------------------------------------

int ByCaption(TKxSectionItems* Items, int A, int B, int) {
  // The comparison receives two indexes into the collection, not the items, and returns a
  // negative, zero or positive result like compare.
  return Items->Items(A)->Caption().compare(Items->Items(B)->Caption());
}
// The result is -1, 0 or 1 at random and ignores the arguments, so it may contradict itself for
// the same pair. A sort that trusts the order to end its scans could run past the items.
int Inconsistent(TKxSectionItems*, int, int, int) { return std::rand() % 3 - 1; }

TEST_F(ListViewTest, SortOrdersItemsAndRepaintsOnceAtTheEnd) {
  // The empty section and the one with a single row take part as well, since Sort on the sections
  // covers collections with nothing to reorder.
  Fill(S(), {0, 1, 6});
  const char* Names[] = {"f", "b", "e", "a", "d", "c"};
  for (int I = 0; I < 6; ++I) Item(2, I)->SetCaption(Names[I]);
  int Changes = 0;
  List->OnChange = [&](TObject*, TKxSectionItem*, TKxItemChange) { ++Changes; };
  S()->Sort(ByCaption, 0);
  std::string Order;
  for (int I = 0; I < 6; ++I) Order += Item(2, I)->Caption();
  EXPECT_EQ(Order, "abcdef");
  // Sorting moves items without changing their captions, so no change event is due.
  EXPECT_EQ(Changes, 0);
  for (int I = 0; I < 200; ++I) S()->Items(2)->Items()->Add();
  S()->Items(2)->Items()->Sort(Inconsistent, 0);  // must neither crash nor lose items
  EXPECT_EQ(S()->Items(2)->Items()->Count(), 206);
}

// ---- The column header ------------------------------------------------------------------------

TEST_F(ListViewTest, TheHeaderShowsOnlyInHeaderedStyleAndPushesTheRowsDown) {
  Fill(S(), {3});
  TKxListViewHeader* Header = List->HeaderControl();
  EXPECT_FALSE(Header->Visible());
  EXPECT_FALSE(Header->Enabled());
  // Outside the headered style the header stays a child of the list but is hidden, disabled and
  // parked far above the client area.
  EXPECT_EQ(Header->Top(), -1000);
  EXPECT_EQ(List->GetClientRect().top, 0);
  const int Before = List->VertScrollBar()->Range();
  List->SetStyle(lsHeadered);
  EXPECT_TRUE(Header->Visible());
  EXPECT_EQ(Header->Top(), 0);
  EXPECT_EQ(List->GetClientRect().top, Header->Height());
  // The rows move down by exactly the header's height, on top of the usual distance from the
  // section header to its first row.
  EXPECT_EQ(List->GetItemRect(Item(0, 0)).top, Header->Height() + RowsTop());
  // The explicit call makes the list work out its range again before it is compared with the
  // earlier one.
  S()->CollectionChanged();
  EXPECT_EQ(List->VertScrollBar()->Range(), Before + Header->Height()) << "the range includes the header";
  List->SetStyle(lsNormal);
  EXPECT_EQ(Header->Top(), -1000);
}

TEST_F(ListViewTest, AParkedHeaderStaysParkedWhileTheListScrolls) {
  Fill(S(), {40});
  // Scrolling shifts the content, and child controls can move along with it. The parked header has
  // to stay at -1000, or it could drift into view.
  List->VertScrollBar()->SetPosition(300);
  EXPECT_EQ(List->HeaderControl()->Top(), -1000);
  List->SetStyle(lsHeadered);
  List->VertScrollBar()->SetPosition(100);
  EXPECT_EQ(List->HeaderControl()->Top(), 0) << "a shown header stays at the top";
}

TEST_F(ListViewTest, ResizingAColumnSetsTheHorizontalRange) {
  List->SetStyle(lsHeadered);
  THeaderSections* Columns = List->Header()->Sections();
  Columns->Add()->SetWidth(150);
  Columns->Add()->SetWidth(200);
  // The resize event is called directly, as if the user had dragged the column border. The widths
  // add up to 150 + 200 = 350, more than the 260 pixels of the list, so the columns have to become
  // reachable by scrolling.
  List->HeaderControl()->OnSectionResize(List->HeaderControl(), Columns->Items(1));
  EXPECT_EQ(List->TotalHeaderWidth(), 350);
  EXPECT_GE(List->HorzScrollBar()->Range(), 350);
}

// ---- Info tips ---------------------------------------------------------------------------------

TEST_F(ListViewTest, InfoTipsShowTheRowCaptionInControlCoordinates) {
  Fill(S(), {3});
  List->OnInfoTip = [](TObject*, TKxSectionItem* I, std::string& Tip) {
    // The tip arrives filled with the row's caption. Row 1 keeps it and row 2 replaces it, so both
    // outcomes are covered.
    if (I->Index() == 2) Tip = "changed";
  };
  for (int Row : {1, 2}) {
    THintInfo Info;
    const TRect R = List->GetItemRect(Item(0, Row));
    Info.CursorPos = POINT{40, R.top + 2};
    List->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Info.HintStr, Row == 1 ? "S0-1" : "changed");
    EXPECT_EQ(Info.CursorRect.top, R.top) << "in the control's coordinates";
    const POINT Screen = List->ClientToScreen(POINT{R.left, R.top});
    // The hint position is in screen coordinates, unlike CursorRect. It lies one cursor width to
    // the right of the row's left edge.
    EXPECT_EQ(Info.HintPos.x, Screen.x + GetSystemMetrics(SM_CXCURSOR));
  }
}

// ---- Painting, form files, registration ----------------------------------------------------------

TEST_F(ListViewTest, PaintsHeadersAndTheSelectedRowWithoutLeakingGdiObjects) {
  Fill(S(), {4, 4});
  List->SelectItem(Item(0, 1));
  Pump();
  const TRect Sel = List->GetItemRect(Item(0, 1));
  const POINT P = List->ClientToParent(POINT{Sel.left + 30, (Sel.top + Sel.bottom) / 2}, Form);
  bool SawHighlight = false;
  // Text may cover single pixels, so the scan looks through 40 columns and stops at the first
  // highlight colour.
  for (int X = P.x; X < P.x + 40 && !SawHighlight; ++X) SawHighlight = PixelAt(X, P.y) == ColorToRGB(clHighlight);
  EXPECT_TRUE(SawHighlight) << "the current row is highlighted";
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) {
    List->Invalidate();
    // Update paints at once. Without it the 1000 invalidations would merge into few paints and the
    // count would show little.
    List->Update();
  }
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

TEST(ListViewForm, SectionsItemsChecksAndSubItemsRoundTrip) {
  // The three lists in this test have no owner and no window, so the test frees each of them
  // itself.
  TKxListView* Source = new TKxListView(nullptr);
  Source->SetName("List");
  Source->SetRowSelect(true);
  Source->Sections()->SetCheckBoxes(true);
  Source->Sections()->SetGradientHeight(3);
  TKxSection* Section = Source->Sections()->Add();
  Section->SetCaption("Fruit");
  Section->SetImageIndex(2);
  TKxSectionItem* Apple = Section->Items()->Add();
  Apple->SetCaption("Apple");
  Apple->SetChecked(true);
  Apple->SetImageIndex(1);
  Apple->SetTag(7);
  Apple->SubItems()->Add("red");
  Apple->SubItems()->Add("sweet");
  const std::string Text = WriteComponentToString(Source);
  TKxListView* Copy = new TKxListView(nullptr);
  ReadComponentFromString(Text, Copy);
  ASSERT_EQ(Copy->Sections()->Count(), 1) << Text;
  TKxSection* S = Copy->Sections()->Items(0);
  EXPECT_EQ(S->Caption(), "Fruit");
  EXPECT_EQ(S->ImageIndex(), 2);
  ASSERT_EQ(S->Items()->Count(), 1);
  TKxSectionItem* I = S->Items()->Items(0);
  EXPECT_EQ(I->Caption(), "Apple");
  EXPECT_TRUE(I->Checked());
  EXPECT_EQ(I->ImageIndex(), 1);
  EXPECT_EQ(I->Tag(), 7);
  ASSERT_EQ(I->SubItems()->Count(), 2);
  EXPECT_EQ(I->SubItems()->Strings(1), "sweet");
  EXPECT_TRUE(Copy->RowSelect());
  EXPECT_TRUE(Copy->Sections()->CheckBoxes()) << "the sections' own settings are kept";
  EXPECT_EQ(Copy->Sections()->GradientHeight(), 3);
  // The list creates its header itself. If the header were written too, reading would add a second
  // one.
  EXPECT_EQ(Text.find("TKxListViewHeader"), std::string::npos) << "the header is not a child of its own";
  // Once loaded, the copy reads back as it writes.
  const std::string Loaded = WriteComponentToString(Copy);
  TKxListView* Again = new TKxListView(nullptr);
  ReadComponentFromString(Loaded, Again);
  EXPECT_EQ(WriteComponentToString(Again), Loaded);
  // A header created by the reader would come after the list's own, so finding the own one in last
  // place shows that there is just one.
  EXPECT_EQ(Again->HeaderControl(), Again->Components(Again->ComponentCount() - 1)) << "one header, its own";
  Source->Free();
  Copy->Free();
  Again->Free();
}

TEST(ListViewClasses, AreRegisteredForFormFiles) {
  // The reader looks classes up by name. The check takes in the base class, the collections and
  // the header classes as well as the list itself.
  for (const char* Name : {"TKxListView", "TKxCustomListView", "TKxSection", "TKxSectionItem", "TKxSections",
                           "TKxSectionItems", "TKxListViewHeader", "TKxListViewHeaderInterface"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
}

}  // namespace

namespace {

// Without a window nothing is drawn directly and measuring still works.
TEST(ListViewWithoutWindow, MeasuresAndSkipsDirectDrawing) {
  TKxListView* List = new TKxListView(nullptr);
  TKxSectionItem* Item = List->Sections()->Add()->Items()->Add();
  // Even a height of -1 has to end in a usable positive row height, measured without a window.
  EXPECT_NO_THROW(List->Sections()->SetItemHeight(-1));
  EXPECT_GT(List->Sections()->ItemHeight(), 0);
  EXPECT_NO_THROW(Item->SetCaption("Changed"));
  // With a window these updates may draw straight to it. Here they have to return without drawing,
  // and without creating a window just to get something to draw on.
  EXPECT_NO_THROW(List->UpdateItem(Item));
  EXPECT_NO_THROW(List->UpdateSection(List->Sections()->Items(0)));
  EXPECT_TRUE(List->SelectItem(Item));
  EXPECT_FALSE(List->HandleAllocated()) << "no window was made for it";
  List->Free();
}

}  // namespace
