// Painting: windowless children in z-order, clipped to their bounds;
// opaque children; double buffering; the canvas of a windowless control.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

class PaintTest : public FormTest {
protected:
  // Turns the corners of R into left, top, width and height: {40, 40, 90, 90} becomes 50 by 50 at
  // (40, 40). The form owns the graphic whatever Parent is, so tests need not free it. R is in the
  // parent's client coordinates.
  TSolidGraphic* Graphic(TWinControl* Parent, RECT R, TColor Fill) {
    auto* G = new TSolidGraphic(Form);
    G->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
    G->Fill = Fill;
    G->SetParent(Parent);
    return G;
  }
};

TEST_F(PaintTest, WindowlessChildrenPaintInZOrderClippedToTheirBounds) {
  // Each child fills 50 pixels beyond its bounds; only its own rectangle may
  // show, and where two overlap the later one wins.
  TSolidGraphic* Red = Graphic(Form, RECT{10, 10, 60, 60}, clRed);
  // The two squares share the pixels from 40 to 59 in both directions, so (45, 45) shows which one
  // is in front.
  TSolidGraphic* Blue = Graphic(Form, RECT{40, 40, 90, 90}, clBlue);
  ShowForm();
  EXPECT_EQ(PixelAt(5, 5), clWhite);
  EXPECT_EQ(PixelAt(15, 15), clRed);
  EXPECT_EQ(PixelAt(45, 45), clBlue);
  EXPECT_EQ(PixelAt(85, 85), clBlue);
  EXPECT_EQ(PixelAt(95, 95), clWhite);
  EXPECT_EQ(PixelAt(65, 15), clWhite) << "red clipped at its right edge";
  // Right and bottom edges are exclusive: left 10 and width 50 cover columns 10 to 59, and 60 is
  // already the form's.
  EXPECT_EQ(PixelAt(59, 15), clRed);
  EXPECT_EQ(PixelAt(60, 15), clWhite);
  EXPECT_GT(Red->Paints, 0);
  EXPECT_GT(Blue->Paints, 0);
  // Bringing red to the front repaints the overlap red.
  Red->BringToFront();
  // Changing the order only makes the area due for repainting; the messages have to run before the
  // pixel is read.
  Pump();
  EXPECT_EQ(PixelAt(45, 45), clRed);
  Red->SendToBack();
  Pump();
  EXPECT_EQ(PixelAt(45, 45), clBlue);
}

TEST_F(PaintTest, WindowlessChildrenOfAWindowedChildPaintInsideIt) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(100, 50, 100, 100);
  Panel->Fill = clYellow;
  Panel->SetParent(Form);
  // The rectangle counts from the panel's corner, so on the form the green square covers columns
  // 110 to 129 and rows 60 to 79. The probe at (131, 65) lies just past its right edge and must
  // still be the panel's yellow.
  Graphic(Panel, RECT{10, 10, 30, 30}, clGreen);
  ShowForm();
  EXPECT_EQ(PixelAt(105, 55), clYellow);
  EXPECT_EQ(PixelAt(115, 65), clGreen);
  EXPECT_EQ(PixelAt(131, 65), clYellow);
}

TEST_F(PaintTest, HiddenAndMovedChildrenRepaintWhatTheyUncover) {
  TSolidGraphic* Red = Graphic(Form, RECT{10, 10, 60, 60}, clRed);
  ShowForm();
  ASSERT_EQ(PixelAt(20, 20), clRed);
  Red->SetVisible(false);
  Pump();
  EXPECT_EQ(PixelAt(20, 20), clWhite);
  Red->SetVisible(true);
  // Shown and moved before one Pump, so the old place must stay white although the control became
  // visible there first. Its new columns are 100 to 149.
  Red->SetLeft(100);
  Pump();
  EXPECT_EQ(PixelAt(20, 20), clWhite);
  EXPECT_EQ(PixelAt(110, 20), clRed);
}

TEST_F(PaintTest, ParentColourChangeRepaintsTheBackground) {
  ShowForm();
  EXPECT_EQ(PixelAt(150, 100), clWhite);
  Form->SetColor(clAqua);
  Pump();
  EXPECT_EQ(PixelAt(150, 100), clAqua);
}

TEST_F(PaintTest, DoubleBufferedControlGivesTheSamePicture) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 10, 100, 100);
  Panel->Fill = clYellow;
  Panel->SetDoubleBuffered(true);
  Panel->SetParent(Form);
  // On the form this square covers 30 to 49 in both directions, since the panel stands at (10,
  // 10). The buffered picture must keep that offset.
  Graphic(Panel, RECT{20, 20, 40, 40}, clMaroon);
  ShowForm();
  EXPECT_EQ(PixelAt(15, 15), clYellow);
  EXPECT_EQ(PixelAt(35, 35), clMaroon);
  EXPECT_EQ(PixelAt(51, 35), clYellow);
  // Counted after the first paint, so whatever is created once and kept is already included. Only
  // objects left behind by the 20 repaints can raise the numbers.
  const int Bitmaps = GdiLiveObjects(OBJ_BITMAP);
  // Memory and window contexts are added together, so a leak of either kind shows.
  const int DCs = GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_DC);
  for (int I = 0; I < 20; ++I) {
    Panel->Invalidate();
    Pump();
  }
  EXPECT_EQ(GdiLiveObjects(OBJ_BITMAP), Bitmaps) << "the paint buffer is freed every time";
  EXPECT_EQ(GdiLiveObjects(OBJ_MEMDC) + GdiLiveObjects(OBJ_DC), DCs);
}

// Draws on its canvas outside of Paint, as a control that animates would.
TEST_F(PaintTest, CanvasOfAWindowlessControlDrawsOnTheParentAtTheControlsPlace) {
  TSolidGraphic* G = Graphic(Form, RECT{50, 60, 70, 80}, clRed);
  ShowForm();
  // The canvas has the control's own origin: (0, 0) is (50, 60) on the form. The fill of 100 by
  // 100 is far larger than the 20 by 20 control, so the clipping decides where lime ends: the last
  // pixel is (69, 79).
  G->Canvas()->Brush()->SetColor(clLime);
  G->Canvas()->FillRect(RECT{0, 0, 100, 100});
  // No Pump follows the drawing, and a normal paint would give the red of Fill. Lime on the form
  // therefore comes from the canvas itself.
  FreeDeviceContexts();
  EXPECT_EQ(PixelAt(50, 60), clLime);
  EXPECT_EQ(PixelAt(69, 79), clLime);
  EXPECT_EQ(PixelAt(70, 79), clWhite) << "clipped to the control";
  EXPECT_EQ(PixelAt(49, 60), clWhite);
}

TEST_F(PaintTest, ControlWithoutAParentHasNoCanvasDC) {
  auto* G = new TSolidGraphic(Form);
  // A windowless control draws on its parent's window, so without a parent there is no device
  // context to hand out and asking for the handle raises.
  EXPECT_THROW(G->Canvas()->Handle(), EInvalidOperation);
  G->Free();
}

TEST_F(PaintTest, ThousandRepaintsLeakNoGdiObjects) {
  Graphic(Form, RECT{10, 10, 60, 60}, clRed);
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(100, 50, 100, 100);
  Panel->SetParent(Form);
  ShowForm();
  // The baseline is taken once the form has been shown, so objects made by the first paint do not
  // count as leaks.
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) RepaintEveryWindow(Form);
  EXPECT_EQ(GdiLiveObjectTotal(), Before);
}

}  // namespace

namespace {

TEST_F(PaintTest, InvalidatingAChildWindowRepaintsOnlyTheChild) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 10, 200, 150);
  Panel->SetParent(Form);
  auto* Inner = new TSolidWindow(Form);
  Inner->SetBounds(10, 10, 50, 50);
  Inner->SetParent(Panel);
  ShowForm();
  // Showing the form has already painted both windows, so the checks compare with these counts
  // instead of zero.
  const int PanelPaints = Panel->Paints, InnerPaints = Inner->Paints;
  Inner->Invalidate();
  Pump();
  EXPECT_EQ(Inner->Paints, InnerPaints + 1);
  // The panel must not be painted just because a window inside it was.
  EXPECT_EQ(Panel->Paints, PanelPaints);
  Panel->Invalidate();
  Pump();
  EXPECT_EQ(Panel->Paints, PanelPaints + 1);
}

// A windowed child that paints nothing of its own: with ParentBackground
// the parent's background shows through it, without it its own colour.
class TBareWindow : public TCustomControl {
  KX_CLASS(TBareWindow, TCustomControl)
public:
  using TCustomControl::TCustomControl;
};

TEST_F(PaintTest, ParentBackgroundShowsTheParentsBackgroundInTheChild) {
  auto* Plain = new TBareWindow(Form);
  Plain->SetBounds(10, 10, 40, 40);
  // Both windows get a red of their own, cut off from the form's colour. Navy at (70, 20) can then
  // only be the form's background showing through, not a colour inherited through ParentColor.
  Plain->SetParentColor(false);
  Plain->SetColor(clRed);
  Plain->SetParent(Form);
  auto* SeeThrough = new TBareWindow(Form);
  SeeThrough->SetBounds(60, 10, 40, 40);
  SeeThrough->SetParentColor(false);
  SeeThrough->SetColor(clRed);
  SeeThrough->SetParentBackground(true);
  SeeThrough->SetParent(Form);
  Form->SetColor(clNavy);
  ShowForm();
  EXPECT_EQ(PixelAt(20, 20), clRed);
  EXPECT_EQ(PixelAt(70, 20), clNavy);
  // Nothing invalidates the child directly; the change of the form's colour has to reach it.
  Form->SetColor(clGreen);
  Pump();
  EXPECT_EQ(PixelAt(70, 20), clGreen) << "repainted with the parent";
}

}  // namespace

namespace {

// Counts the window position changes it hears.
class TPositionCounter : public TSolidWindow {
public:
  using TSolidWindow::TSolidWindow;
  int PositionChanges = 0;
  void Dispatch(TMessage& Message) override {
    // Counts before passing the message on, so the base class still handles it as usual.
    if (Message.Msg == WM_WINDOWPOSCHANGED) ++PositionChanges;
    TSolidWindow::Dispatch(Message);
  }
};

TEST_F(PaintTest, BringingTheFrontChildToFrontAgainMovesNothing) {
  auto* Back = new TPositionCounter(Form);
  Back->SetParent(Form);
  auto* Front = new TPositionCounter(Form);
  Front->SetParent(Form);
  TSolidGraphic* Top = Graphic(Form, RECT{0, 0, 5, 5}, clRed);
  ShowForm();
  // Creating and showing the windows may send position changes too, so the counts start again from
  // zero here.
  Front->PositionChanges = Back->PositionChanges = 0;
  const int TopPaints = Top->Paints;
  Front->BringToFront();
  Back->SendToBack();
  Top->BringToFront();
  Pump();
  EXPECT_EQ(Front->PositionChanges, 0) << "already in front";
  EXPECT_EQ(Back->PositionChanges, 0) << "already at the back";
  EXPECT_EQ(Top->Paints, TopPaints) << "a windowless child already on top is not repainted";
  // No Pump is needed before the check: the window hears of its new position during the call.
  Back->BringToFront();
  EXPECT_EQ(Back->PositionChanges, 1);
  // The last entry in Controls is the front one, so the list must follow the window order.
  EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), Back);
}

}  // namespace
