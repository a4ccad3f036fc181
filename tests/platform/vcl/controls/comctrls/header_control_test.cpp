// The header control: resizing sections by their edge, clicks with the
// pressed look, owner drawing, hot tracking, reordering, the height that
// follows the font and the header messages.
#include "ComCtrlsTestSupport.h"

#include "winapi/gdi/GdiObjects.h"

using namespace comctrlstest;
using vcltest::Join;
using vcltest::Log;
using vcltest::Pump;

namespace {

// Puts three sections side by side at the top of the form: Name from 0 to 100, Size from 100 to
// 180 and Date from 180 to 270. The tests aim the mouse by these edges, so another width here
// shifts what they hit. Events are logged as short texts, so that one joined string checks their
// order and their values together.
class HeaderTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    Header = new THeaderControl(Form);
    Header->SetParent(Form);
    First = Header->Sections()->Add();
    First->SetText("Name");
    First->SetWidth(100);
    First->SetMinWidth(40);
    First->SetMaxWidth(150);
    Second = Header->Sections()->Add();
    Second->SetText("Size");
    Second->SetWidth(80);
    Third = Header->Sections()->Add();
    Third->SetText("Date");
    Third->SetWidth(90);
    // The handlers are set after the widths, because a width set by code is reported too and would
    // leave resize entries in the log before a test begins.
    Header->OnSectionTrack = [this](TCustomHeaderControl*, THeaderSection* S, int W, TSectionTrackState State) {
      // State is used as the index, so the names must keep the order of the enumeration's values.
      static const char* Names[] = {"begin", "move", "end"};
      Events.push_back(std::string(Names[State]) + " " + S->Text() + " " + std::to_string(W));
    };
    Header->OnSectionResize = [this](TCustomHeaderControl*, THeaderSection* S) {
      Events.push_back("resize " + S->Text() + " " + std::to_string(S->Width()));
    };
    Header->OnSectionClick = [this](TCustomHeaderControl*, THeaderSection* S) { Events.push_back("click " + S->Text()); };
    ShowForm();
  }
  // This hides the inherited MoveTo that takes a control; a test that moves over another control
  // has to call ControlTest::MoveTo by its full name.
  void MoveTo(int X, int Y) { ControlTest::MoveTo(Header, X, Y); }
  bool CursorIsSplit() { return ::GetCursor() == Screen->Cursors(crHSplit); }

  THeaderControl* Header = nullptr;
  THeaderSection* First = nullptr;
  THeaderSection* Second = nullptr;
  THeaderSection* Third = nullptr;
  Log Events;
};

TEST_F(HeaderTest, StandsOnTopOfTheFormAndSectionsFollowEachOther) {
  EXPECT_EQ(Header->Align(), alTop);
  EXPECT_EQ(Header->Top(), 0);
  EXPECT_EQ(Header->Width(), Form->ClientWidth());
  EXPECT_EQ(First->Left(), 0);
  EXPECT_EQ(Second->Left(), 100);
  // Each section starts where the one before it ends: 100 + 80 = 180, and 180 + 90 = 270 for the
  // right edge of the last.
  EXPECT_EQ(Third->Left(), 180);
  EXPECT_EQ(Third->Right(), 270);
  EXPECT_EQ(Header->SectionRect(1).left, 100);
  EXPECT_EQ(Header->SectionRect(1).bottom, Header->ClientHeight());
}

TEST_F(HeaderTest, CursorTurnsToSplitNearTheRightEdgeOnly) {
  MoveTo(50, 8);
  EXPECT_FALSE(CursorIsSplit());
  // The edge of Name is at 100, so 98 and 102 lie 2 pixels to either side of it, while 50 and 140
  // are well inside a section.
  MoveTo(98, 8);
  EXPECT_TRUE(CursorIsSplit());
  MoveTo(102, 8);
  EXPECT_TRUE(CursorIsSplit()) << "the edge can be grabbed from both sides";
  MoveTo(140, 8);
  EXPECT_FALSE(CursorIsSplit());
}

TEST_F(HeaderTest, DraggingTheEdgeTracksWithinMinAndMaxWidth) {
  Down(Header, 99, 8);
  EXPECT_TRUE(Header->Tracking());
  MoveTo(129, 8);  // grabbed 1 pixel left of the edge: the width is 130
  EXPECT_EQ(First->Width(), 130);
  EXPECT_EQ(Second->Left(), 130) << "the following sections move with the edge";
  // The offset from the press is kept for the whole drag: 400 + 1 = 401 is cut to 150, and 5 + 1 =
  // 6 is raised to 40.
  MoveTo(400, 8);
  EXPECT_EQ(First->Width(), 150) << "MaxWidth";
  MoveTo(5, 8);
  EXPECT_EQ(First->Width(), 40) << "MinWidth";
  // The release is at the point of the last move, so the width is already set and the end comes
  // without another resize.
  Up(Header, 5, 8);
  EXPECT_FALSE(Header->Tracking());
  EXPECT_EQ(Join(Events),
            "begin Name 100, move Name 130, resize Name 130, move Name 150, resize Name 150, "
            "move Name 40, resize Name 40, end Name 40");
  // After the release the mouse is free again.
  Events.clear();
  MoveTo(300, 8);
  EXPECT_EQ(First->Width(), 40);
  EXPECT_TRUE(Events.empty());
}

TEST_F(HeaderTest, WithoutFullDragTheWidthChangesOnRelease) {
  Header->SetFullDrag(false);
  // Pixel 180 is also where Date begins, but the press takes the edge to its left. The offset is 0
  // here, so moving to 220 gives 220 - 100 = 120.
  Down(Header, 180, 8);  // the edge of "Size"
  MoveTo(220, 8);
  EXPECT_EQ(Second->Width(), 80);
  Up(Header, 220, 8);
  EXPECT_EQ(Second->Width(), 120);
  // The move already reports 120 while the section still has 80. The resize follows the end, the
  // other way round from a drag with full drag on.
  EXPECT_EQ(Join(Events), "begin Size 80, move Size 120, end Size 120, resize Size 120");
}

TEST_F(HeaderTest, CancelModeEndsAResizeWhereItStands) {
  Down(Header, 99, 8);
  MoveTo(120, 8);
  // Cancelling keeps the width reached so far, 120 + 1 = 121, and does not go back to 100. It also
  // gives up the capture, so the move and release below add no event.
  SendMessage(Header->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(Header->Tracking());
  EXPECT_NE(::GetCapture(), Header->Handle());
  MoveTo(140, 8);
  Up(Header, 140, 8);
  EXPECT_EQ(First->Width(), 121);
  EXPECT_EQ(Join(Events), "begin Name 100, move Name 121, resize Name 121, end Name 121");
}

TEST_F(HeaderTest, ProgrammaticWidthIsClampedAndReported) {
  // The width is clamped before it is stored and reported, so the event says 150 and not 500.
  First->SetWidth(500);
  EXPECT_EQ(First->Width(), 150);
  First->SetWidth(10);
  EXPECT_EQ(First->Width(), 40);
  // Setting the width the section already has reports nothing, which is why the log holds two
  // entries for three calls.
  First->SetWidth(40);
  EXPECT_EQ(Join(Events), "resize Name 150, resize Name 40");
}

TEST_F(HeaderTest, ClickFiresOnReleaseOverTheSameSection) {
  // Pixel 130 is far from the edges at 100 and 180, so the press starts a click and not a resize.
  Down(Header, 130, 8);
  EXPECT_EQ(Header->PressedSection(), 1);
  EXPECT_TRUE(Events.empty()) << "nothing before the release";
  // The release may be at another point, as long as it is in the section that was pressed.
  Up(Header, 135, 9);
  EXPECT_EQ(Join(Events), "click Size");
  EXPECT_EQ(Header->PressedSection(), -1);
}

TEST_F(HeaderTest, ReleasingElsewhereGivesNoClickAndTheLookPopsOut) {
  Down(Header, 130, 8);
  MoveTo(230, 8);
  EXPECT_EQ(Header->PressedSection(), -1) << "pressed only while the mouse is over it";
  // The section pressed first is remembered while the mouse is over Date, so coming back shows it
  // pressed again without a new press.
  MoveTo(130, 8);
  EXPECT_EQ(Header->PressedSection(), 1);
  MoveTo(230, 8);
  Up(Header, 230, 8);
  EXPECT_TRUE(Events.empty());
}

TEST_F(HeaderTest, OnlyClickableSectionsOfAButtonHeaderAreClicked) {
  // Two conditions are tested apart: the section must allow clicks, and the header must have the
  // button style. The click on Size adds no entry, so the log holds that of Name alone.
  Second->SetAllowClick(false);
  Click(Header, 130, 8);
  EXPECT_EQ(Header->PressedSection(), -1);
  Click(Header, 30, 8);
  EXPECT_EQ(Join(Events), "click Name");
  Events.clear();
  Header->SetStyle(hsFlat);
  Click(Header, 30, 8);
  EXPECT_TRUE(Events.empty()) << "flat sections are no buttons";
}

TEST_F(HeaderTest, PressedSectionLooksPushedIn) {
  // Classic look: a raised edge (white at the left, dark at the right)
  // until pressed, then a flat shadow frame.
  const COLORREF White = ColorToRGB(clBtnHighlight), Shadow = ColorToRGB(clBtnShadow);
  const COLORREF Face = ColorToRGB(clBtnFace);
  // Pixel 100 is the first column of Size and 179 its last, so the two reads catch the left and
  // right edge of the same section.
  EXPECT_EQ(ColorToRGB(Pixel(Header, 100, 6)), White);
  EXPECT_EQ(ColorToRGB(Pixel(Header, 179, 6)), ColorToRGB(cl3DDkShadow));
  Down(Header, 130, 8);
  EXPECT_EQ(ColorToRGB(Pixel(Header, 100, 6)), Shadow);
  EXPECT_EQ(ColorToRGB(Pixel(Header, 179, 6)), Shadow);
  // One pixel further in the face colour is back, so the pressed frame is 1 pixel wide.
  EXPECT_EQ(ColorToRGB(Pixel(Header, 101, 6)), Face);
  Screenshot("header_pressed_classic");
  Up(Header, 130, 8);
  EXPECT_EQ(ColorToRGB(Pixel(Header, 100, 6)), White);
}

TEST_F(HeaderTest, ThemedSectionsUseTheHeaderItemsOfTheTheme) {
  SetThemed(true);
  // The colours belong to the theme and are not known here, so the same pixel is compared before,
  // during and after the press.
  const TColor Normal = Pixel(Header, 130, 4);
  Down(Header, 130, 8);
  const TColor Pressed = Pixel(Header, 130, 4);
  EXPECT_NE(Normal, Pressed);
  Screenshot("header_pressed_themed");
  Up(Header, 130, 8);
  EXPECT_EQ(Pixel(Header, 130, 4), Normal);
}

TEST_F(HeaderTest, OwnerDrawnSectionsArePaintedByTheEvent) {
  Log Draws;
  Header->OnDrawSection = [&](TCustomHeaderControl* H, THeaderSection* S, const TRect& R, bool Pressed) {
    Draws.push_back(S->Text() + " " + std::to_string(R.left) + "-" + std::to_string(R.right) + (Pressed ? " pressed" : ""));
    H->Canvas()->Brush()->SetColor(clRed);
    H->Canvas()->FillRect(R);
  };
  Second->SetStyle(hsOwnerDraw);
  Pump();
  EXPECT_EQ(Pixel(Header, 140, 8), clRed);
  EXPECT_NE(Pixel(Header, 50, 8), clRed) << "text sections draw themselves";
  ASSERT_FALSE(Draws.empty());
  // One change may cause several paints, so the test looks at the last entry and not at the number
  // of them.
  EXPECT_EQ(Draws.back(), "Size 100-180");
  Down(Header, 140, 8);
  EXPECT_EQ(Draws.back(), "Size 100-180 pressed");
  Up(Header, 140, 8);
  Screenshot("header_owner_draw");
}

// Replaces drawing and click handling by overriding, with no handler set and no call to the
// inherited methods, and logs both into one list.
class DrawingHeader : public TCustomHeaderControl {
  KX_CLASS(DrawingHeader, TCustomHeaderControl)
public:
  using TCustomHeaderControl::TCustomHeaderControl;
  Log Calls;

protected:
  void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) override {
    Calls.push_back("draw " + Section->Text());
    Canvas()->Brush()->SetColor(clLime);
    Canvas()->FillRect(Rect);
  }
  void SectionClick(THeaderSection* Section) override { Calls.push_back("click " + Section->Text()); }
};

TEST_F(HeaderTest, DescendantsOverrideDrawingAndClicks) {
  // The sections go with their header, so First, Second and Third may not be used after this line.
  Header->Free();
  Header = nullptr;
  auto* Own = new DrawingHeader(Form);
  Own->SetParent(Form);
  THeaderSection* S = Own->Sections()->Add();
  S->SetText("A");
  S->SetStyle(hsOwnerDraw);
  Pump();
  EXPECT_EQ(Pixel(Own, 10, 8), clLime);
  EXPECT_EQ(Join(Own->Calls).find("click"), std::string::npos);
  Click(Own, 10, 8);
  // The number of draw entries depends on the repaints, so the test searches the log and does not
  // compare it as a whole.
  EXPECT_NE(std::find(Own->Calls.begin(), Own->Calls.end(), "click A"), Own->Calls.end());
  EXPECT_NE(std::find(Own->Calls.begin(), Own->Calls.end(), "draw A"), Own->Calls.end());
}

TEST_F(HeaderTest, HotTrackingFollowsTheMouse) {
  MoveTo(130, 8);
  EXPECT_EQ(Header->HotSection(), -1) << "off by default";
  Header->SetHotTrack(true);
  MoveTo(130, 8);
  // The mouse already stood at 130 before tracking was switched on; this move changes its position
  // and stays in Size.
  MoveTo(131, 8);
  EXPECT_EQ(Header->HotSection(), 1);
  MoveTo(230, 8);
  EXPECT_EQ(Header->HotSection(), 2);
  SimulateMouseLeave();
  Pump();
  EXPECT_EQ(Header->HotSection(), -1);
}

TEST_F(HeaderTest, HeightFollowsTheFont) {
  EXPECT_GE(Header->Height(), 17);
  Header->Font()->SetSize(20);
  // The height in pixels depends on the font's metrics, so it is kept and compared with later
  // heights.
  const int Big = Header->Height();
  EXPECT_GT(Big, 25);
  Header->Font()->SetSize(8);
  EXPECT_LT(Header->Height(), Big);
  // An explicit height stays until the font changes size again, also when
  // the parent hands down an equal font.
  Header->SetHeight(30);
  Header->SetParentFont(true);
  // The colour reaches the header through its parent font, but the size stays equal, so the
  // explicit height of 30 must survive.
  Form->Font()->SetColor(clRed);
  Pump();
  EXPECT_EQ(Header->Font()->Color(), clRed);
  EXPECT_EQ(Header->Height(), 30);
  Form->Font()->SetSize(16);
  EXPECT_NE(Header->Height(), 30);
}

TEST_F(HeaderTest, AutoSizedSectionsShareTheRemainingWidth) {
  Second->SetAutoSize(true);
  Third->SetAutoSize(true);
  // Name keeps its fixed width and the other two divide what is left. An odd rest can't be halved,
  // hence the difference of up to 1 pixel allowed below.
  const int Rest = Header->ClientWidth() - First->Width();
  EXPECT_EQ(Second->Width() + Third->Width(), Rest);
  EXPECT_LE(std::abs(Second->Width() - Third->Width()), 1);
  Form->SetWidth(Form->Width() + 40);
  Pump();
  EXPECT_EQ(Second->Width() + Third->Width(), Header->ClientWidth() - First->Width());
}

TEST_F(HeaderTest, DragReorderMovesTheSectionUnlessVetoed) {
  Header->SetDragReorder(true);
  // The handler reads this variable by reference, so the same handler refuses the first drag and
  // allows the second.
  bool Allow = false;
  Header->OnSectionDrag = [&](TObject*, THeaderSection* From, THeaderSection* To, bool& AllowDrag) {
    Events.push_back("drag " + From->Text() + " to " + To->Text());
    AllowDrag = Allow;
  };
  Down(Header, 30, 8);
  // Pixels 30 and 60 are both in Name: the first move begins the drag inside the section, the
  // second carries it to Date. The log shows one drag and no click, so a release after a drag does
  // not count as a click.
  MoveTo(60, 8);
  MoveTo(230, 8);
  Up(Header, 230, 8);
  EXPECT_EQ(Join(Events), "drag Name to Date");
  EXPECT_EQ(First->Index(), 0) << "vetoed";
  Events.clear();
  Allow = true;
  Down(Header, 30, 8);
  MoveTo(60, 8);
  MoveTo(230, 8);
  Up(Header, 230, 8);
  EXPECT_EQ(Join(Events), "drag Name to Date");
  EXPECT_EQ(First->Index(), 2);
  // With Name moved to the end, Size is the first section and starts at 0.
  EXPECT_EQ(Second->Left(), 0);
}

TEST_F(HeaderTest, SectionImagesComeFromTheImageList) {
  auto* Images = new TImageList(Form);
  Images->SetSize(8, 8);
  for (TColor C : {clRed, clBlue}) {
    TBitmap* Cell = new TBitmap(8, 8);
    Cell->Canvas()->Brush()->SetColor(C);
    Cell->Canvas()->FillRect(TRect{0, 0, 8, 8});
    Images->Add(Cell, nullptr);
    // The list keeps its own picture, so the cell can be freed as soon as it is added.
    Cell->Free();
  }
  Header->SetImages(Images);
  Second->SetImageIndex(1);
  Pump();
  const int Middle = Header->ClientHeight() / 2;
  // Size starts at 100, the padding takes 6 pixels, and 3 more lead into the image, which is 8
  // wide: x is 109.
  EXPECT_EQ(Pixel(Header, 100 + 6 + 3, Middle), clBlue) << "at the section's left, inside the padding";
  EXPECT_NE(Pixel(Header, 6 + 3, Middle), clRed) << "no image index, no image";
  // The header must let go of the list when it is freed; otherwise the repaint below would draw
  // from a list that no longer exists.
  Images->Free();
  EXPECT_EQ(Header->Images(), nullptr);
  Header->Invalidate();
  Pump();
  EXPECT_NE(Pixel(Header, 100 + 6 + 3, Middle), clBlue);
}

// A header parked inside another control, as a list view keeps its column
// header: hidden above the control, then shown at the top and scrolled.
TEST_F(HeaderTest, ParkedHeaderShowsAtTheTopAndScrollsWithItsOwner) {
  auto* Owner = new vcltest::TSolidWindow(Form);
  Owner->SetBounds(20, 40, 200, 120);
  Owner->SetParent(Form);
  auto* Columns = new THeaderControl(Owner);
  Columns->SetParent(Owner);
  Columns->SetHeight(18);
  Columns->SetAlign(alNone);
  Columns->SetVisible(false);
  Columns->SetEnabled(false);
  Columns->SetTop(-1000);
  for (int W : {80, 90, 100}) Columns->Sections()->Add()->SetWidth(W);
  int Total = 0;
  Columns->OnSectionResize = [&](TCustomHeaderControl* H, THeaderSection*) {
    Total = 0;
    // The event names just the section that changed, so the sum is built again from all of them.
    for (int I = 0; I < H->Sections()->Count(); ++I) Total += H->Sections()->Items(I)->Width();
  };
  Pump();
  EXPECT_EQ(Columns->Top(), -1000);
  Columns->SetVisible(true);
  Columns->SetEnabled(true);
  // With alNone the header stayed at -1000. Now it goes to 0 and takes the owner's width of 200,
  // although its sections add up to 270; the height of 18 is kept.
  Columns->SetAlign(alTop);
  Pump();
  EXPECT_EQ(Columns->Top(), 0);
  EXPECT_EQ(Columns->Height(), 18);
  EXPECT_EQ(Columns->Width(), 200);
  // The press is 1 pixel left of the edge at 80, so the move to 99 makes the first section 100
  // wide.
  Down(Columns, 79, 9);
  ControlTest::MoveTo(Columns, 99, 9);
  Up(Columns, 99, 9);
  EXPECT_EQ(Total, 100 + 90 + 100);
  Columns->SetAlign(alNone);
  // The width of 290 is the new sum of the sections. Moved left by 50, the first edge at 100 in
  // the header stands at 50 in the owner.
  Columns->SetBounds(-50, 0, 290, 18);
  Pump();
  const POINT Edge = Columns->ClientToParent(POINT{Columns->Sections()->Items(0)->Right(), 0}, Owner);
  EXPECT_EQ(Edge.x, 50) << "the sections move with the header";
}

TEST_F(HeaderTest, HitTestMessageReportsSectionsAndEdges) {
  // Each point comes with the section and flag expected for it. Pixel 99 is near enough to the
  // edge at 100 to count as the divider and belongs to the section on its left; 300 is past the
  // last edge at 270, so no section is hit.
  struct Case {
    POINT Pt;
    int Item;
    UINT Flags;
  } Cases[] = {
      {{10, 5}, 0, HHT_ONHEADER},   {{99, 5}, 0, HHT_ONDIVIDER}, {{150, 5}, 1, HHT_ONHEADER},
      {{300, 5}, -1, HHT_NOWHERE},  {{10, -3}, -1, HHT_ABOVE},   {{-2, 5}, -1, HHT_TOLEFT},
  };
  for (const Case& C : Cases) {
    HDHITTESTINFO Info{};
    Info.pt = C.Pt;
    // The index comes back twice, as the result of the message and in iItem, and both must agree.
    const LRESULT Item = SendMessage(Header->Handle(), HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&Info));
    EXPECT_EQ(Item, C.Item) << C.Pt.x << "," << C.Pt.y;
    EXPECT_EQ(Info.iItem, C.Item);
    EXPECT_EQ(Info.flags, C.Flags) << C.Pt.x << "," << C.Pt.y;
  }
  EXPECT_EQ(SendMessage(Header->Handle(), HDM_GETITEMCOUNT, 0, 0), 3);
  RECT R{};
  EXPECT_TRUE(SendMessage(Header->Handle(), HDM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&R)));
  EXPECT_EQ(R.left, 180);
  EXPECT_EQ(R.right, 270);
  // Index 3 is one past the last section, so the message reports failure.
  EXPECT_FALSE(SendMessage(Header->Handle(), HDM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&R)));
}

TEST_F(HeaderTest, SectionsAssignCopiesEverySetting) {
  First->SetAlignment(taCenter);
  First->SetImageIndex(2);
  auto* Other = new THeaderControl(Form);
  Other->SetParent(Form);
  // The sections are copied, not shared: the copy below belongs to Other, while the originals stay
  // with Header.
  Other->SetSections(Header->Sections());
  ASSERT_EQ(Other->Sections()->Count(), 3);
  THeaderSection* Copy = Other->Sections()->Items(0);
  EXPECT_EQ(Copy->Text(), "Name");
  EXPECT_EQ(Copy->Width(), 100);
  EXPECT_EQ(Copy->MinWidth(), 40);
  EXPECT_EQ(Copy->MaxWidth(), 150);
  EXPECT_EQ(Copy->Alignment(), taCenter);
  EXPECT_EQ(Copy->ImageIndex(), 2);
  EXPECT_EQ(Copy->HeaderControl(), Other);
}

TEST_F(HeaderTest, PaintingLeaksNoGdiObjects) {
  // Painting once before counting keeps objects made for the first paint out of the comparison.
  // One object lost per paint would then show as a difference of 200.
  Pump();
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 200; ++I) vcltest::RepaintEveryWindow(Header);
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

}  // namespace
