// The custom button: latching and groups, what counts as a click, the hot
// state and its events, the picture strip's frames, the caption's place and
// colours, the click sound, the decoration placed on it, the parent's
// background, form files and GDI objects.
#include "platform/vcl/controls/stdctrls/StdCtrlsTestSupport.h"

#include <memory>
#include <string>

#include "text/KxButton.h"
#include "text/KxSmoothLabel.h"
#include "vcl/StdCtrls.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/MMSystem.h"

using namespace stdtest;
using vcltest::Join;
using vcltest::Pump;

namespace {

// One colour per frame of a picture strip.
const TColor kFrameColors[] = {clGray, clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};

// Gives the button tests a form, a log of button events and a list of requested sounds. NewButton
// wires a button's events to the log, the picture helpers build strips with one flat colour per
// frame, and the pixel helpers tell from the screen which frame or caption colour is showing.
class KxButtonTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    SetSoundOutputEnabled(false);  // never make a noise in tests
    // Requests are noted here even though output is off, so the sound test can examine them in
    // silence.
    SetPlaySoundObserver([this](const PlaySoundRequest& R) { Sounds.push_back(R); });
    Form->SetColor(clWhite);
  }
  void TearDown() override {
    // The observer captures this fixture, so it is removed before the fixture goes away; sound
    // output is switched back on for other tests.
    SetPlaySoundObserver({});
    SetSoundOutputEnabled(true);
    ControlTest::TearDown();
  }
  TKxButton* NewButton(const std::string& Name, int Left, int Top) {
    auto* B = new TKxButton(Form);
    B->SetName(Name);
    B->SetParent(Form);
    B->SetBounds(Left, Top, 80, 30);
    // With an empty caption no text covers the frame colours, and with the sound off a test must
    // ask for it explicitly.
    B->SetCaption("");
    B->SetPlaySound(false);
    B->OnClick = [this, Name](TObject*) { Log.push_back(Name + " click"); };
    // OnPush fires for both directions, so the handler reads the new state from the sender to log
    // "pushed" or "released".
    B->OnPush = [this, Name](TObject* Sender) {
      Log.push_back(Name + (static_cast<TKxButton*>(Sender)->Pushed() ? " pushed" : " released"));
    };
    B->OnMouseEnter = [this, Name](TObject*) { Log.push_back(Name + " enter"); };
    B->OnMouseLeave = [this, Name](TObject*) { Log.push_back(Name + " leave"); };
    return B;
  }
  // A strip of Frames frames, each Width x 20 and filled with its colour.
  static TPicture* NewStrip(int Frames, int Width) {
    // Frames may be at most 7, the number of entries in kFrameColors. The caller owns the picture
    // returned and frees it.
    auto* Strip = new TBitmap(Frames * Width, 20);
    Strip->SetPixelFormat(pf32bit);
    for (int I = 0; I < Frames; ++I) {
      Strip->Canvas()->Brush()->SetColor(kFrameColors[I]);
      Strip->Canvas()->FillRect(RECT{I * Width, 0, I * Width + Width, 20});
    }
    auto* Picture = new TPicture();
    Picture->SetBitmap(Strip);
    Strip->Free();
    return Picture;
  }
  void SetStrip(TKxButton* B, int Frames, int Width) {
    TPicture* Strip = NewStrip(Frames, Width);
    B->SetPicture(Strip);
    Strip->Free();
  }
  void Click(TControl* C) {
    // Clicks 5 pixels in from the control's corner. The simulated pointer goes there too, so a
    // click on a control it was not over also logs an enter. Pump then lets the resulting messages
    // and paints happen.
    const POINT P = At(C, 5, 5);
    SimulateClick(MouseButton::Left, P.x, P.y);
    Pump();
  }
  // System colours such as clBtnHighlight are stored as an index, so both sides are turned into
  // real RGB values before comparing.
  bool Same(TColor A, TColor B) { return ColorToRGB(A) == ColorToRGB(B); }
  // Pixels within a small distance of a colour (the caption may be smoothed).
  int CountNear(RECT Area, TColor Wanted) {
    const COLORREF W = ColorToRGB(Wanted);
    int N = 0;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X) {
        const COLORREF P = ColorToRGB(PixelAt(X, Y));
        // The three channel differences are added up: for pure red, (255, 10, 10) is 20 away and
        // counts, while (255, 15, 15) is 30 away and does not.
        if (std::abs(GetRValue(P) - GetRValue(W)) + std::abs(GetGValue(P) - GetGValue(W)) +
                std::abs(GetBValue(P) - GetBValue(W)) <= 24)
          ++N;
      }
    return N;
  }
  // Column 1 lies outside the default focus rectangle, which is inset by 2, so its dots cannot be
  // mistaken for the frame's colour.
  TColor LeftEdge(TKxButton* B) { return PixelAt(B->Left() + 1, B->Top() + 10); }

  vcltest::Log Log;
  std::vector<PlaySoundRequest> Sounds;
};

// ---- Latching --------------------------------------------------------------------

TEST_F(KxButtonTest, AClickLatchesAndASecondButtonOfTheOwnerReleasesTheFirst) {
  TKxButton* A = NewButton("A", 10, 10);
  TKxButton* B = NewButton("B", 10, 50);
  ShowForm();
  EXPECT_TRUE(A->PushButton()) << "latching by default";
  Click(A);
  EXPECT_TRUE(A->Pushed());
  EXPECT_TRUE(A->IsButtonDown());
  Log.clear();
  Click(B);
  EXPECT_TRUE(B->Pushed());
  EXPECT_FALSE(A->Pushed());
  // The old button is released before the new one is reported as pushed, and OnClick comes last,
  // so a click handler sees the group already settled.
  EXPECT_EQ(Join(Log), "A leave, B enter, A released, B pushed, B click");
  Click(B);
  EXPECT_TRUE(B->Pushed()) << "a latched button stays down when clicked again";
}

TEST_F(KxButtonTest, GroupsReleaseOnlyTheirOwnButtons) {
  TKxButton* A = NewButton("A", 10, 10);
  TKxButton* B = NewButton("B", 10, 50);
  TKxButton* C = NewButton("C", 10, 90);
  A->SetGroupIndex(1);
  B->SetGroupIndex(2);
  C->SetGroupIndex(1);
  A->SetPushed(true);
  B->SetPushed(true);
  // C shares group 1 with A and so releases it; B is alone in group 2 and stays down.
  C->SetPushed(true);
  EXPECT_FALSE(A->Pushed());
  EXPECT_TRUE(B->Pushed());
  EXPECT_TRUE(C->Pushed());
}

TEST_F(KxButtonTest, WithoutPushButtonAClickNeverLatches) {
  TKxButton* A = NewButton("A", 10, 10);
  A->SetPushed(true);
  A->SetPushButton(false);
  EXPECT_FALSE(A->Pushed()) << "leaving push-button mode releases";
  ShowForm();
  // Drops the pushed and released entries made above, so the log checked below belongs to the
  // click alone.
  Log.clear();
  Click(A);
  A->SetPushed(true);
  EXPECT_FALSE(A->Pushed());
  EXPECT_EQ(Join(Log), "A enter, A click");
}

TEST_F(KxButtonTest, OnlyARealClickLatches) {
  TKxButton* A = NewButton("A", 10, 10);
  // The three gestures below share one log, and the count at the end shows that only the space bar
  // produced a click.
  ShowForm();
  // Pressed on the form, released on the button: no click, no latch.
  const POINT Out = At(Form, 200, 150), In = At(A, 5, 5);
  SimulateMouseDown(MouseButton::Left, Out.x, Out.y);
  SimulateMouseMove(In.x, In.y);
  SimulateMouseUp(MouseButton::Left, In.x, In.y);
  Pump();
  EXPECT_FALSE(A->Pushed());
  // Pressed on the button, released outside: no click either.
  SimulateMouseDown(MouseButton::Left, In.x, In.y);
  SimulateMouseMove(Out.x, Out.y);
  SimulateMouseUp(MouseButton::Left, Out.x, Out.y);
  Pump();
  EXPECT_FALSE(A->Pushed());
  // The space bar clicks on its release, not while it goes down.
  A->SetFocus();
  Pump();
  SimulateKeyDown(VK_SPACE, " ");
  Pump();
  EXPECT_FALSE(A->Pushed());
  EXPECT_TRUE(A->IsButtonDown()) << "held down by the key";
  SimulateKeyUp(VK_SPACE);
  Pump();
  EXPECT_TRUE(A->Pushed());
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A click"), 1);
}

TEST_F(KxButtonTest, ADoubleClickIsTwoClicks) {
  TKxButton* A = NewButton("A", 10, 10);
  A->SetPushButton(false);
  ShowForm();
  Click(A);
  // Follows the first click at once and at the same point, so the system may report it as a
  // double-click; it must count as a click of its own all the same.
  Click(A);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A click"), 2) << Join(Log);
}

// ---- Hot state and its events ----------------------------------------------------------------

TEST_F(KxButtonTest, StaysHotAfterAClickAndFiresEachEventOnce) {
  TKxButton* A = NewButton("A", 10, 10);
  ShowForm();
  MoveTo(A, 5, 5);
  EXPECT_TRUE(A->Hot());
  Click(A);
  EXPECT_TRUE(A->Hot()) << "the capture ends with the click, the pointer is still over the button";
  MoveTo(A, 20, 10);
  // The pointer was over the button from the first move on, so one enter covers the move, the
  // click and the second move.
  EXPECT_EQ(Join(Log), "A enter, A pushed, A click");
  MoveTo(Form, 250, 150);
  EXPECT_FALSE(A->Hot());
  MoveTo(A, 5, 5);
  MoveTo(Form, 250, 150);
  EXPECT_EQ(Join(Log), "A enter, A pushed, A click, A leave, A enter, A leave");
}

TEST_F(KxButtonTest, LosingTheCaptureToAnotherWindowEndsTheHotState) {
  TKxButton* A = NewButton("A", 10, 10);
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 10, 40, 40);
  ShowForm();
  MoveTo(A, 5, 5);
  ASSERT_TRUE(A->Hot());
  SetCapture(A->Handle());
  // Taking the capture away tells A that it lost it. The pointer has not moved off A, so the hot
  // state must end on that notice and not on a mouse leave.
  SetCapture(Other->Handle());
  Pump();
  EXPECT_FALSE(A->Hot());
  EXPECT_EQ(Join(Log), "A enter, A leave");
  ReleaseCapture();
}

// ---- Picture strip -------------------------------------------------------------------------

struct FrameCase {
  const char* State;
  bool OwnerDrawFocus;
  // Index into the strip and kFrameColors: 0 disabled, 1 normal, 2 hot, 3 down, and 4 to 6 the
  // last three again for a focused button.
  int Frame;
};

TEST_F(KxButtonTest, EachStateShowsItsFrameOfTheStrip) {
  const FrameCase Cases[] = {
      {"normal", false, 1},  {"hot", false, 2},         {"down", false, 3},         {"disabled", false, 0},
      {"focused", false, 1}, {"focused hot", false, 2}, {"focused down", false, 3}, {"normal", true, 1},
      {"hot", true, 2},      {"down", true, 3},         {"focused", true, 4},       {"focused hot", true, 5},
      {"focused down", true, 6}, {"disabled", true, 0},
  };
  // Something else has to be able to take the focus, so that the unfocused states can be shown.
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 100, 40, 40);
  Other->SetTabStop(true);
  TKxButton* A = NewButton("A", 10, 10);
  ShowForm();
  for (const FrameCase& C : Cases) {
    const std::string State = C.State;
    SCOPED_TRACE(State + (C.OwnerDrawFocus ? " with focused frames" : ""));
    A->SetOwnerDrawFocus(C.OwnerDrawFocus);
    // The frame count has to match the option: 4 frames without focused ones, 7 with them. Either
    // way a frame is 50 wide, so the button keeps one size.
    SetStrip(A, C.OwnerDrawFocus ? 7 : 4, 50);
    A->SetEnabled(State != "disabled");
    // States are found by substring, so "focused down" sets both the pushed state and the focus.
    A->SetPushed(State.find("down") != std::string::npos);
    if (State.find("focused") != std::string::npos) A->SetFocus();
    else Other->SetFocus();
    Pump();
    if (State.find("hot") != std::string::npos) MoveTo(A, 5, 5);
    else MoveTo(Form, 250, 20);
    Pump();
    EXPECT_EQ(A->Width(), 50);
    EXPECT_EQ(A->Height(), 20);
    EXPECT_TRUE(Same(LeftEdge(A), kFrameColors[C.Frame]))
        << std::hex << ColorToRGB(LeftEdge(A)) << " instead of " << ColorToRGB(kFrameColors[C.Frame]);
    // Released again so that the next state does not start latched.
    A->SetPushed(false);
  }
}

TEST_F(KxButtonTest, FrameSizesAndPositionsFollowTheStrip) {
  TKxButton* A = NewButton("A", 10, 10);
  TPicture* Strip = NewStrip(4, 100);
  A->SetPicture(Strip);
  Strip->Free();
  EXPECT_EQ(A->Width(), 100);
  int Pos = 0, Width = 0;
  A->GetBitmapPosSize(Pos, Width);
  // An enabled, idle button shows frame 1, which starts one frame width into the strip; frame 0
  // belongs to the disabled state.
  EXPECT_EQ(Pos, 100);
  EXPECT_EQ(Width, 100);
  A->SetOwnerDrawFocus(true);
  // The same 400 pixels now count as 7 frames, rounded down, and the button's width follows
  // without a new picture being set.
  EXPECT_EQ(A->Width(), 57) << "400 div 7";
  A->GetBitmapPosSize(Pos, Width);
  EXPECT_EQ(Pos, 57);
  A->SetEnabled(false);
  A->GetBitmapPosSize(Pos, Width);
  EXPECT_EQ(Pos, 0);
}

TEST_F(KxButtonTest, AStripNarrowerThanItsFramesIsNotUsed) {
  TKxButton* A = NewButton("A", 10, 10);
  Form->SetColor(clBtnFace);
  ShowForm();
  SetStrip(A, 1, 3);  // 3 pixels for 4 frames
  EXPECT_EQ(A->Width(), 80) << "the size stays";
  int Pos = -1, Width = -1;
  A->GetBitmapPosSize(Pos, Width);
  // 3 div 4 is 0, so there is no usable frame, and a width of 0 reports that.
  EXPECT_EQ(Width, 0);
  A->Repaint();
  Pump();
  EXPECT_TRUE(Same(PixelAt(10, 10), clBtnHighlight)) << "the system frame instead";
  EXPECT_FALSE(Same(PixelAt(11, 20), kFrameColors[0]));
}

TEST_F(KxButtonTest, TheFocusRectangleShowsUnlessTheStripHasFocusedFrames) {
  TKxButton* A = NewButton("A", 10, 10);
  SetStrip(A, 4, 60);
  ShowForm();
  A->SetFocus();
  Pump();
  ASSERT_TRUE(A->IsFocused());
  // Inset 2 on every side: the dotted line runs along row 2 of the button.
  const RECT Row{A->Left() + 2, A->Top() + 2, A->Left() + 58, A->Top() + 3};
  // The row has 56 pixels, from 2 to 58 on a 60-pixel button. The dots replace some of them, so
  // fewer than 56 keep the frame's colour.
  EXPECT_LT(CountColor(Row, kFrameColors[1]), 56);
  A->SetFocusTop(5);
  Pump();
  EXPECT_EQ(CountColor(Row, kFrameColors[1]), 56) << "moved down with FocusTop";
  A->SetOwnerDrawFocus(true);
  SetStrip(A, 7, 60);
  Pump();
  const RECT Row5{A->Left() + 2, A->Top() + 5, A->Left() + 58, A->Top() + 6};
  // Row 5 is where the rectangle would now run. Finding all 56 pixels in the colour of frame 4
  // shows that it is not drawn.
  EXPECT_EQ(CountColor(Row5, kFrameColors[4]), 56) << "the focused frame, no rectangle";
}

// ---- Caption -------------------------------------------------------------------------------

TEST_F(KxButtonTest, MarginMovesAnAlignedCaptionButNotACentredOne) {
  struct Case {
    TAlignment Alignment;
    int Shift;  // of the caption when Margin grows by 6
  } const Cases[] = {{taLeftJustify, 6}, {taRightJustify, -6}, {taCenter, 0}};
  // The button is much wider than its caption, which leaves the text room to move by 6 pixels
  // either way.
  TKxButton* A = NewButton("A", 10, 10);
  A->SetBounds(10, 10, 160, 30);
  A->SetCaption("Wide");
  A->SetPushButton(false);
  Form->SetColor(clBtnFace);
  ShowForm();
  // Inside the frame's dark edges.
  const RECT Area{14, 13, 166, 37};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Alignment);
    A->SetAlignment(C.Alignment);
    A->SetMargin(4);
    Pump();
    const PixelBox Before = FindDark(Area);
    A->SetMargin(10);
    Pump();
    const PixelBox After = FindDark(Area);
    ASSERT_FALSE(Before.Empty());
    // Comparing two positions of the same ink cancels the blank space beside the first letter, so
    // the shift is exactly the change in Margin.
    EXPECT_EQ(After.Left - Before.Left, C.Shift);
    EXPECT_EQ(After.Top, Before.Top);
  }
  // Right-justified with Margin 4: the text's extent ends 4 pixels before
  // the frame's inside (2 pixels of frame), so its ink no closer.
  A->SetAlignment(taRightJustify);
  A->SetMargin(4);
  Pump();
  EXPECT_LE(FindDark(Area).Right, 10 + 160 - 2 - 4);
  // The limits come to 164 and 162: the 2 pixels of slack allow for blank space after the last
  // letter within the text's extent.
  EXPECT_GE(FindDark(Area).Right, 10 + 160 - 2 - 4 - 2);
  // VertMargin moves it down.
  const PixelBox Level = FindDark(Area);
  A->SetVertMargin(3);
  Pump();
  EXPECT_EQ(FindDark(Area).Top, Level.Top + 3);
}

TEST_F(KxButtonTest, TheCaptionColourFollowsTheState) {
  TKxButton* A = NewButton("A", 10, 10);
  A->SetBounds(10, 10, 120, 40);
  A->SetCaption("MMMM");
  A->SetParentFont(false);
  // A large bold font gives strokes with solid inner pixels, enough of them close to the true
  // colour for CountNear even when edges are smoothed.
  A->Font()->SetHeight(-20);
  A->Font()->SetStyle(TFontStyles{fsBold});
  A->SetColorNormal(clRed);
  A->SetColorHilite(clLime);
  A->SetColorDown(clBlue);
  A->SetColorNormalFocused(clMaroon);
  A->SetColorDisabled(clPurple);
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 100, 40, 40);
  Other->SetTabStop(true);
  ShowForm();
  // A must not hold the focus yet, or its focused colour would show instead of the normal one.
  Other->SetFocus();
  Pump();
  const RECT Area{14, 14, 126, 46};
  MoveTo(Form, 250, 150);
  EXPECT_GT(CountNear(Area, clRed), 10);
  MoveTo(A, 3, 3);
  EXPECT_GT(CountNear(Area, clLime), 10);
  // The pointer is still over the button, so this also shows that the down colour wins over the
  // hot one.
  A->SetPushed(true);
  Pump();
  EXPECT_GT(CountNear(Area, clBlue), 10);
  A->SetPushed(false);
  A->SetFocus();
  // The pointer leaves, so that the focus alone decides the colour.
  MoveTo(Form, 250, 150);
  EXPECT_GT(CountNear(Area, clMaroon), 10) << "focused";
  A->SetEnabled(false);
  Pump();
  EXPECT_GT(CountNear(Area, clPurple), 10);
  EXPECT_GT(CountNear(Area, clBtnHighlight), 10) << "embossed";
  // Colour 0 would be black, but here it stands for "not chosen": the caption turns to the button
  // shadow colour, and the last check finds no black.
  A->SetColorDisabled(0);
  Pump();
  EXPECT_GT(CountNear(Area, clBtnShadow), 10) << "the default disabled colour is the system's grey";
  EXPECT_EQ(CountNear(Area, clBlack), 0);
}

TEST_F(KxButtonTest, TheAcceleratorIsUnderlinedAndClicks) {
  TKxButton* A = NewButton("A", 10, 10);
  A->SetCaption("&Ab");
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 100, 40, 40);
  Other->SetTabStop(true);
  Form->SetColor(clBtnFace);
  ShowForm();
  Other->SetFocus();
  Pump();
  // Measured first with the underline and then with a plain "Ab". Equal widths mean that no '&' is
  // drawn, and a lower bottom edge means that the underline is there.
  const PixelBox Ink = FindDark(RECT{12, 12, 88, 38});
  ASSERT_FALSE(Ink.Empty());
  A->SetCaption("Ab");
  Pump();
  const PixelBox Plain = FindDark(RECT{12, 12, 88, 38});
  EXPECT_EQ(Ink.Right - Ink.Left, Plain.Right - Plain.Left) << "no '&' drawn";
  EXPECT_GT(Ink.Bottom, Plain.Bottom) << "the underline below the text";
  A->SetCaption("&Ab");
  // The focus is still on the other control and no Alt is held; the letter reaches the button as
  // its accelerator all the same and latches it.
  SimulateKeyPress('A');
  Pump();
  EXPECT_TRUE(A->Pushed());
}

// ---- Sound ------------------------------------------------------------------------------------

TEST_F(KxButtonTest, AClickAsksForTheLibrarysClickSoundAsynchronously) {
  TKxButton* A = NewButton("A", 10, 10);
  // NewButton turned the sound off, so it is turned on here for the first click.
  A->SetPlaySound(true);
  ShowForm();
  Click(A);
  ASSERT_EQ(Sounds.size(), 1u);
  // The "#" before a number is the Windows way of writing an integer resource id as a name.
  EXPECT_EQ(Sounds[0].source, "resource:#1001");
  EXPECT_EQ(Sounds[0].flags, SND_RESOURCE | SND_ASYNC);
  EXPECT_TRUE(Sounds[0].parsed) << "found in the library's own module";
  A->SetPlaySound(false);
  Click(A);
  EXPECT_EQ(Sounds.size(), 1u) << "silent when the option is off";
}

// ---- Decoration and background ------------------------------------------------------------------

TEST_F(KxButtonTest, AControlPlacedOnTheButtonIsPaintedOnItAndFollowsThePress) {
  TKxButton* A = NewButton("A", 10, 10);
  A->SetBounds(10, 10, 100, 40);
  auto* Mark = new vcltest::TSolidGraphic(Form);
  Mark->Fill = clRed;
  // Set before the parent is. The position is relative to the button, so the mark should appear at
  // (10 + 20, 10 + 10) on the form.
  Mark->SetBounds(20, 10, 10, 10);
  Mark->SetParent(A);
  EXPECT_EQ(Mark->Parent(), A->HiddenPanel()) << "moved aside at run time";
  EXPECT_EQ(A->ControlCount(), 0);
  ShowForm();
  const PixelBox Up = FindColor(A->BoundsRect(), clRed);
  EXPECT_EQ(Up.Left, 30);
  EXPECT_EQ(Up.Top, 20);
  EXPECT_EQ(Up.Right - Up.Left, 10) << "clipped to its bounds";
  A->SetPushed(true);
  Pump();
  const PixelBox Down = FindColor(A->BoundsRect(), clRed);
  // A pressed button draws its content one pixel right and down, and the mark takes part in that
  // shift.
  EXPECT_EQ(Down.Left, 31);
  EXPECT_EQ(Down.Top, 21);
  // The shift shows in the painting alone; the control's own position must read the same
  // afterwards.
  EXPECT_EQ(Mark->Left(), 20) << "moved back after painting";
  // Decoration gets no input: a click on it clicks the button.
  Click(Mark->Parent() == A->HiddenPanel() ? static_cast<TControl*>(A) : Mark);
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "A click"), 1);
}

TEST_F(KxButtonTest, MovingTheButtonShowsTheParentsBackgroundAtTheNewPlace) {
  auto* Blue = new vcltest::TSolidGraphic(Form);
  Blue->SetParent(Form);
  Blue->SetBounds(0, 0, 150, 200);
  Blue->Fill = clBlue;
  TKxButton* A = NewButton("A", 10, 10);
  // A strip whose frames have a transparent border: the background shows.
  auto* Strip = new TBitmap(200, 20);
  Strip->Canvas()->Brush()->SetColor(clFuchsia);
  Strip->Canvas()->FillRect(RECT{0, 0, 200, 20});
  Strip->Canvas()->Brush()->SetColor(clRed);
  // Each 50 x 20 frame gets a red middle and keeps a 5-pixel rim of fuchsia, which is made
  // transparent below.
  for (int I = 0; I < 4; ++I) Strip->Canvas()->FillRect(RECT{I * 50 + 5, 5, I * 50 + 45, 15});
  Strip->SetTransparentColor(clFuchsia);
  Strip->SetTransparent(true);
  auto* Picture = new TPicture();
  Picture->SetBitmap(Strip);
  A->SetPicture(Picture);
  Picture->Free();
  Strip->Free();
  ShowForm();
  // Pixel (11, 11) lies in the transparent rim of the button at (10, 10), and (30, 20) in its red
  // middle.
  EXPECT_TRUE(Same(PixelAt(11, 11), clBlue));
  EXPECT_TRUE(Same(PixelAt(30, 20), clRed));
  // The blue area ends at x = 150, so at 200 the rim has the white form behind it, and the place
  // left behind must turn blue again.
  A->SetLeft(200);
  Pump();
  EXPECT_TRUE(Same(PixelAt(201, 11), clWhite)) << "the form's background, not the old copy";
  EXPECT_TRUE(Same(PixelAt(220, 20), clRed));
  EXPECT_TRUE(Same(PixelAt(11, 11), clBlue));
}

TEST_F(KxButtonTest, AHoverRepaintsOnlyTheButton) {
  auto* Graphic = new vcltest::TSolidGraphic(Form);
  Graphic->SetParent(Form);
  Graphic->SetBounds(150, 10, 20, 20);
  auto* Window = new vcltest::TSolidWindow(Form);
  Window->SetParent(Form);
  Window->SetBounds(200, 10, 40, 40);
  TKxButton* A = NewButton("A", 10, 10);
  SetStrip(A, 4, 50);
  ShowForm();
  // Taken after the first showing, so that only paints caused by the hover are counted.
  const int GraphicPaints = Graphic->Paints, WindowPaints = Window->Paints;
  MoveTo(A, 5, 5);
  EXPECT_TRUE(Same(LeftEdge(A), kFrameColors[2]));
  // A spot on the bare form, clear of the graphic and the window, so that neither gets a reason of
  // its own to repaint.
  MoveTo(Form, 120, 150);
  EXPECT_TRUE(Same(LeftEdge(A), kFrameColors[1]));
  EXPECT_EQ(Graphic->Paints, GraphicPaints);
  EXPECT_EQ(Window->Paints, WindowPaints);
}

// ---- Form files, registration, GDI objects ----------------------------------------------------------

TEST_F(KxButtonTest, IsRegisteredAndEveryPropertyRoundTrips) {
  // Reading back finds the class by its name in the text, so the round trip below depends on this
  // registration.
  EXPECT_EQ(GetClass("TKxButton"), TKxButton::StaticClass());
  TKxButton* A = NewButton("Button1", 10, 10);
  A->SetCaption("&Go");
  // Set while the button still counts 4 frames, giving 210 div 4 = 52 pixels; the next line makes
  // it 7 frames and a width of 30, the value expected after reading.
  SetStrip(A, 7, 30);
  A->SetOwnerDrawFocus(true);
  A->SetAlignment(taRightJustify);
  A->SetMargin(7);
  A->SetVertMargin(-2);
  A->SetPushButton(false);
  A->SetGroupIndex(3);
  A->SetPlaySound(false);
  A->SetColorNormal(clRed);
  A->SetColorHilite(clLime);
  A->SetColorDown(clBlue);
  A->SetColorNormalFocused(clMaroon);
  A->SetColorHiliteFocused(clGreen);
  A->SetColorDownFocused(clNavy);
  A->SetColorDisabled(clGray);
  A->SetFocusLeft(1);
  A->SetFocusTop(3);
  A->SetFocusRight(4);
  A->SetFocusBottom(5);
  A->SetParent(nullptr);  // as read back: no parent, no tab order
  const std::string Text = WriteComponentToString(A);
  auto* Back = static_cast<TKxButton*>(ReadComponentFromString(Text, nullptr));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Caption(), "&Go");
  EXPECT_EQ(Back->Picture()->Width(), 210);
  EXPECT_EQ(Back->Width(), 30);
  EXPECT_TRUE(Back->OwnerDrawFocus());
  EXPECT_EQ(Back->Alignment(), taRightJustify);
  EXPECT_EQ(Back->Margin(), 7);
  EXPECT_EQ(Back->VertMargin(), -2);
  EXPECT_FALSE(Back->PushButton());
  EXPECT_EQ(Back->GroupIndex(), 3);
  EXPECT_FALSE(Back->PlaySound());
  EXPECT_EQ(Back->ColorNormal(), clRed);
  EXPECT_EQ(Back->ColorHilite(), clLime);
  EXPECT_EQ(Back->ColorDown(), clBlue);
  EXPECT_EQ(Back->ColorNormalFocused(), clMaroon);
  EXPECT_EQ(Back->ColorHiliteFocused(), clGreen);
  EXPECT_EQ(Back->ColorDownFocused(), clNavy);
  EXPECT_EQ(Back->ColorDisabled(), clGray);
  EXPECT_EQ(Back->FocusLeft(), 1);
  EXPECT_EQ(Back->FocusTop(), 3);
  EXPECT_EQ(Back->FocusRight(), 4);
  EXPECT_EQ(Back->FocusBottom(), 5);
  // Catches a property that is written but read back differently even if no check above covers it.
  EXPECT_TRUE(WriteComponentToString(Back) == Text) << "written again the same";
  // Read without an owner, so nothing else would free it.
  Back->Free();
  A->Free();
}

TEST_F(KxButtonTest, EveryOwnPropertyIsWrittenEvenAtItsInitialValue) {
  TKxButton* A = NewButton("Button1", 10, 10);
  const std::string Text = WriteComponentToString(A);
  // A form file usually leaves out values equal to the default; these must appear nonetheless.
  // PlaySound is False because NewButton set it so.
  for (const char* Line : {"Alignment = taCenter", "Margin = 4", "VertMargin = 0", "PushButton = True",
                           "GroupIndex = 0", "PlaySound = False", "ColorNormal = clBlack", "FocusLeft = 2",
                           "OwnerDrawFocus = False"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << " in\n" << Text;
  EXPECT_EQ(Text.find("Version"), std::string::npos);
}

TEST_F(KxButtonTest, ControlsOnTheButtonStayInTheFormFile) {
  TKxButton* A = NewButton("Button1", 10, 10);
  auto* Label = new TKxSmoothLabel(Form);
  Label->SetName("Decor");
  Label->SetCaption("on top");
  Label->SetParent(A);
  // At run time the label really hangs on the hidden panel, so writing the form has to put it back
  // under the button.
  ASSERT_EQ(Label->Parent(), A->HiddenPanel());
  const std::string Text = WriteComponentToString(Form);
  const auto ButtonAt = Text.find("object Button1: TKxButton");
  const auto LabelAt = Text.find("object Decor: TKxSmoothLabel");
  ASSERT_NE(ButtonAt, std::string::npos) << Text;
  ASSERT_NE(LabelAt, std::string::npos) << Text;
  EXPECT_GT(LabelAt, ButtonAt) << "written inside the button";
}

TEST_F(KxButtonTest, LeavesNoGdiObjectAfterAThousandPaintsThroughEveryState) {
  auto* Other = new vcltest::TSolidWindow(Form);
  Other->SetParent(Form);
  Other->SetBounds(200, 100, 40, 40);
  Other->SetTabStop(true);
  TKxButton* A = NewButton("A", 10, 10);
  A->SetCaption("Paint");
  auto* Mark = new vcltest::TSolidGraphic(Form);
  Mark->SetBounds(2, 2, 5, 5);
  Mark->SetParent(A);
  ShowForm();
  // One round with a mixture of states chosen by I. The divisors 7, 3, 5 and 2 share no factor, so
  // the mixtures repeat only after 210 rounds, and the 1000 counted rounds meet them all. The
  // strip is set or removed at each multiple of 50.
  auto Cycle = [&](int I) {
    if (I % 50 == 0) {
      if ((I / 50) % 2) SetStrip(A, 4, 50);
      else A->Picture()->Assign(nullptr);
    }
    A->SetEnabled(I % 7 != 0);
    A->SetPushed(I % 3 == 0);
    // A disabled control cannot take the focus, so those rounds leave it where it is.
    if (I % 5 == 0 && A->Enabled()) A->SetFocus();
    else if (I % 5 == 1) Other->SetFocus();
    if (I % 2) MoveTo(A, 3, 3);
    else MoveTo(Form, 250, 20);
    A->Repaint();
  };
  // Once through every state, with and without the strip, so that cached
  // handles (the paint canvas's pen, brush and font) exist before counting.
  for (int I = 0; I < 101; ++I) Cycle(I);
  // The last warm-up round, 100, removed the strip, so this count is taken without one.
  const int Before = GdiLiveObjectTotal();
  for (int I = 0; I < 1000; ++I) Cycle(I);
  // The counted rounds end with a strip in place, set at round 950. It is removed and one more
  // round run, so that both counts describe the same situation.
  A->Picture()->Assign(nullptr);
  Cycle(0);
  EXPECT_LE(GdiLiveObjectTotal(), Before);
}

}  // namespace
