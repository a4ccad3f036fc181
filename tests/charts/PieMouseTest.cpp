// The section mouse events through the input simulator, hit tests, and the
// hot section when sections go.
#include "PieTestSupport.h"

using namespace pietest;
using vcltest::Join;
using vcltest::Log;

namespace {

// Gives the pie handlers that add one short text per event, so that a test can compare the whole
// sequence, order included, with a single string.
class PieMouseTest : public PieTest {
protected:
  // Two halves: section A below the centre line (0..180), B above.
  TKxPie* NewHalves() {
    TKxPie* Pie = NewPie({50, 50}, 200, 200);
    // Leaves 20 pixels of form to the left, so that a test can move the mouse off the control and
    // still be on the form.
    Pie->SetBounds(20, 0, 200, 200);
    Pie->Values()->Items(0)->SetCaption("A");
    Pie->Values()->Items(1)->SetCaption("B");
    Pie->OnSectorMouseEnter = [this](TObject*, TKxPieValue* S) { Events.push_back("enter " + S->Caption()); };
    Pie->OnSectorMouseLeave = [this](TObject*, TKxPieValue* S) { Events.push_back("leave " + S->Caption()); };
    Pie->OnSectorMouseOver = [this](TObject*, TShiftState, int, int, TKxPieValue* S) {
      Events.push_back("over " + S->Caption());
    };
    Pie->OnSectorMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int, TKxPieValue* S) {
      Events.push_back("down " + S->Caption());
    };
    Pie->OnSectorMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int, TKxPieValue* S) {
      Events.push_back("up " + S->Caption());
    };
    // Shown only after the handlers are set, so that no event of the first mouse move is missed.
    ShowForm();
    return Pie;
  }
  Log Events;
};

TEST_F(PieMouseTest, HitTestsFindTheSectionUnderThePoint) {
  TKxPie* Pie = NewHalves();
  const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
  struct Case {
    int X, Y;
    const char* Section;
  };
  // The last two points miss the pie, one in the corner and one below the 200 pixel high control;
  // both must give null, shown here as an empty string.
  for (Case C : {Case{CX + 20, CY + 20, "A"}, Case{CX - 20, CY + 30, "A"}, Case{CX + 20, CY - 20, "B"},
                 Case{CX - 40, CY - 5, "B"}, Case{2, 2, ""}, Case{CX, CY + 150, ""}}) {
    TKxPieValue* V = Pie->GetValueAtXY(C.X, C.Y);
    EXPECT_EQ(V ? V->Caption() : std::string(), C.Section) << C.X << "," << C.Y;
  }
}

TEST_F(PieMouseTest, EventsFollowTheMouseAcrossSections) {
  TKxPie* Pie = NewHalves();
  const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
  MoveTo(Pie, 2, 2);  // inside the control, outside the pie
  // A click beside the pie is a click on the control but on no section, so it must leave no entry.
  SimulateClick(MouseButton::Left, At(Pie, 2, 2).x, At(Pie, 2, 2).y);
  vcltest::Pump();
  MoveTo(Pie, CX + 20, CY + 20);
  // The first move into a section gives only its enter event; this second one, inside the same
  // section, gives the over event.
  MoveTo(Pie, CX + 22, CY + 20);
  SimulateMouseDown(MouseButton::Left, At(Pie, CX + 22, CY + 20).x, At(Pie, CX + 22, CY + 20).y);
  SimulateMouseUp(MouseButton::Left, At(Pie, CX + 22, CY + 20).x, At(Pie, CX + 22, CY + 20).y);
  vcltest::Pump();
  // Crossing the centre line has to report the leave of A before the enter of B.
  MoveTo(Pie, CX + 20, CY - 20);
  // Leaving the control must also end the hot section, although no further move reaches the pie.
  MoveTo(Pie, -10, CY);  // off the control
  EXPECT_EQ(Join(Events), "enter A, over A, down A, up A, leave A, enter B, leave B");
  EXPECT_EQ(Pie->HotSection(), nullptr);
}

TEST_F(PieMouseTest, ASingleSectionIsHotOnItsWallToo) {
  TKxPie* Pie = NewPie({7}, 200, 200);
  Pie->SetPieZAngle(40);
  Pie->SetPieHeight(30);
  ShowForm();
  const TRect R = Pie->PieRect();
  const int CX = static_cast<int>(Pie->CenterX());
  // The depth is 30 * cos 40 = 22.98, so the point lies 11 rows under the ellipse, on the wall.
  EXPECT_EQ(Pie->GetValueAtXY(CX, R.bottom + static_cast<int>(Pie->Depth()) / 2), Pie->Values()->Items(0));
  TKxPieValue* Hot = nullptr;
  Pie->OnSectorMouseEnter = [&Hot](TObject*, TKxPieValue* S) { Hot = S; };
  MoveTo(Pie, CX, R.bottom + static_cast<int>(Pie->Depth()) / 2);
  EXPECT_EQ(Hot, Pie->Values()->Items(0));
}

TEST_F(PieMouseTest, RemovingTheHotSectionLeavesItFirst) {
  TKxPie* Pie = NewHalves();
  const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
  MoveTo(Pie, CX + 20, CY + 20);
  ASSERT_EQ(Pie->HotSection(), Pie->Values()->Items(0));
  // The leave handler reads the section's caption, so the event must fire while the section still
  // exists.
  Pie->Values()->Delete(0);
  EXPECT_EQ(Join(Events), "enter A, leave A");
  EXPECT_EQ(Pie->HotSection(), nullptr);
  // B is now the only section and fills the circle; the earlier leave must not keep it from
  // becoming hot.
  MoveTo(Pie, CX - 20, CY - 20);
  MoveTo(Pie, CX - 20, CY - 22);
  EXPECT_EQ(Join(Events), "enter A, leave A, enter B, over B");
  Pie->Values()->Clear();
  EXPECT_EQ(Join(Events), "enter A, leave A, enter B, over B, leave B");
  EXPECT_EQ(Pie->HotSection(), nullptr);
  EXPECT_EQ(Pie->PieRegion(), nullptr);
  // With no sections left, a move over the old centre adds nothing to the five events.
  MoveTo(Pie, CX, CY);
  EXPECT_EQ(Events.size(), 5u);
}

TEST_F(PieMouseTest, ASectionSetToZeroStopsBeingHot) {
  TKxPie* Pie = NewHalves();
  const int CX = static_cast<int>(Pie->CenterX()), CY = static_cast<int>(Pie->CenterY());
  MoveTo(Pie, CX + 20, CY + 20);
  // The section stays in the list but loses its area, so its leave event must come at once,
  // without a mouse move.
  Pie->Values()->Items(0)->SetValue(0);
  EXPECT_EQ(Pie->HotSection(), nullptr);
  EXPECT_EQ(Join(Events), "enter A, leave A");
}

}  // namespace

namespace {

// Painting: the buffer is copied; a transparent pie shows what lies
// beneath it outside the pie.
TEST_F(PieTest, PaintCopiesTheBufferOrDrawsOverTheParent) {
  // Yellow differs from the pie's white, so a pixel beside the pie tells whether the buffer or the
  // form is seen.
  Form->SetColor(clYellow);
  TKxPie* Pie = NewPie({1, 3}, 120, 100);
  Pie->SetBounds(10, 10, 120, 100);
  Pie->SetPieLineWidth(0);
  ShowForm();
  EXPECT_EQ(PixelAt(12, 12), clWhite);  // the pie's own Color outside the pie
  // The pie sits at (10, 10), which is added because PixelAt takes form coordinates.
  const int CX = 10 + static_cast<int>(Pie->CenterX()), CY = 10 + static_cast<int>(Pie->CenterY());
  // The first of the values 1 and 3 covers 0 to 90 degrees, and this point lies near the middle of
  // it.
  EXPECT_EQ(PixelAt(CX + 10, CY + 10), Pie->Values()->Items(0)->Color());
  Pie->SetTransparent(true);
  vcltest::Pump();
  EXPECT_EQ(PixelAt(12, 12), clYellow);  // the form beneath
  EXPECT_EQ(PixelAt(CX + 10, CY + 10), Pie->Values()->Items(0)->Color());
  // Smoothed drawing must leave the form visible too, and must not bring the white background
  // back.
  Pie->SetQuality(smMMXSmoothing4x);
  vcltest::Pump();
  EXPECT_EQ(PixelAt(12, 12), clYellow);
  EXPECT_EQ(PixelAt(CX + 10, CY + 10), Pie->Values()->Items(0)->Color());
}

}  // namespace
