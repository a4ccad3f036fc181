// Window handles made on demand and re-made; freeing forms and controls
// that hold the focus, the capture or the mouse.
#include "platform/vcl/VclTestSupport.h"

using namespace vcltest;

namespace {

// Adds a style bit in CreateParams and counts its windows.
class TCountingWindow : public TSolidWindow {
  KX_CLASS(TCountingWindow, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  // Goes up by one for each run of CreateWnd, so a window made once reads 1 and one rebuild makes
  // it 2.
  int Creates = 0;
  // Read when CreateParams runs. Setting it on a control whose window exists changes nothing on
  // screen until the window is made again.
  DWORD ExtraStyle = 0;
  using TWinControl::RecreateWnd;

protected:
  void CreateParams(TCreateParams& Params) override {
    TSolidWindow::CreateParams(Params);
    // The base call comes first because it fills Params. The extra bit is then added with OR, so
    // the styles the base chose, such as WS_CHILD, stay.
    Params.Style |= ExtraStyle;
  }
  void CreateWnd() override {
    // Counted before the base call, so the number stands for attempts to make a window.
    ++Creates;
    TSolidWindow::CreateWnd();
  }
};

TEST_F(FormTest, HandleIsMadeOnDemandFromCreateParams) {
  auto* Control = new TCountingWindow(Form);
  Control->SetBounds(10, 20, 30, 40);
  // Must be set before the handle is asked for, since the style bits are handed to Windows when
  // the window is created.
  Control->ExtraStyle = WS_BORDER;
  Control->SetParent(Form);
  EXPECT_FALSE(Control->HandleAllocated()) << "the form is not showing yet";
  // Handle() makes the window if there is none, while HandleAllocated() just asks. Swapping the
  // two would hide whether the window was made on demand.
  HWND H = Control->Handle();
  EXPECT_TRUE(Control->HandleAllocated());
  EXPECT_EQ(FindControl(H), Control);
  EXPECT_EQ(::GetParent(H), Form->Handle());
  EXPECT_TRUE(GetWindowLongPtr(H, GWL_STYLE) & WS_BORDER);
  EXPECT_TRUE(GetWindowLongPtr(H, GWL_STYLE) & WS_CHILD);
  char Class[64] = {};
  ::GetClassName(H, Class, sizeof Class);
  // The window class carries the name of the C++ class, so a subclass gets a window class of its
  // own and not its base's.
  EXPECT_STREQ(Class, "TCountingWindow");
  RECT R{};
  ::GetWindowRect(H, &R);
  // GetWindowRect answers in screen coordinates. Converting the corner to the form's client area
  // makes it comparable with the 10, 20 given to SetBounds.
  POINT TopLeft{R.left, R.top};
  ::ScreenToClient(Form->Handle(), &TopLeft);
  EXPECT_EQ(TopLeft.x, 10);
  EXPECT_EQ(TopLeft.y, 20);
  // One creation in all: setting the bounds and the parent earlier did not make a window that
  // later had to be replaced.
  EXPECT_EQ(Control->Creates, 1);
}

// Nobody asks for the child's handle here; showing the form has to create it. The two ways to
// vanish are then checked in turn: the child hidden by itself, then the form hidden.
TEST_F(FormTest, ChildWindowsAppearWhenTheFormShows) {
  auto* Control = new TSolidWindow(Form);
  Control->SetParent(Form);
  ShowForm();
  ASSERT_TRUE(Control->HandleAllocated());
  EXPECT_TRUE(Control->Showing());
  // HandleIfAllocated reads the handle without creating one, so the check cannot bring about the
  // state it is looking for.
  EXPECT_TRUE(::IsWindowVisible(Control->HandleIfAllocated()));
  Control->SetVisible(false);
  EXPECT_FALSE(Control->Showing());
  EXPECT_FALSE(::IsWindowVisible(Control->HandleIfAllocated()));
  Form->Hide();
  EXPECT_FALSE(Form->Showing());
  EXPECT_FALSE(::IsWindowVisible(Form->Handle()));
}

// RecreateWnd destroys the window and makes a new one under the same control object. What Windows
// kept for the old window (text, place, focus, child windows) has to be carried over by the
// control.
TEST_F(FormTest, RecreatingTheWindowKeepsTextBoundsChildrenFocusAndStyle) {
  auto* Control = new TCountingWindow(Form);
  Control->SetBounds(10, 20, 80, 60);
  Control->SetTabStop(true);
  Control->SetParent(Form);
  auto* Inner = new TSolidWindow(Form);
  Inner->SetBounds(5, 5, 10, 10);
  Inner->SetParent(Control);
  // A windowless child has no handle to rebuild. It is here to show that it stays in the control
  // list, which must still count 2.
  auto* Dot = new TSolidGraphic(Form);
  Dot->SetParent(Control);
  ShowForm();
  // Set while the window exists, so the text has to survive both in the control and in the new
  // window. Both are read below.
  Control->SetCaption("kept");
  Control->SetFocus();
  Pump();
  // Both handles are saved now, because after the rebuild Handle() answers with the new ones.
  HWND Old = Control->Handle();
  HWND OldInner = Inner->Handle();
  // This style is absent from the first window. Finding it on the new one proves that CreateParams
  // ran again.
  Control->ExtraStyle = WS_BORDER;
  Control->RecreateWnd();
  Pump();
  HWND New = Control->Handle();
  EXPECT_NE(New, Old);
  EXPECT_FALSE(::IsWindow(Old));
  // Windows destroys child windows along with their parent, so the inner control loses its handle
  // too and needs a new one inside the new window.
  EXPECT_FALSE(::IsWindow(OldInner));
  // The lookup from handle to control must forget the old handle. Windows can give the same value
  // to another window later.
  EXPECT_EQ(FindControl(Old), nullptr);
  EXPECT_TRUE(GetWindowLongPtr(New, GWL_STYLE) & WS_BORDER);
  // One creation came from showing the form and one from RecreateWnd.
  EXPECT_EQ(Control->Creates, 2);
  EXPECT_EQ(Control->Caption(), "kept");
  char Text[32] = {};
  ::GetWindowText(New, Text, sizeof Text);
  EXPECT_STREQ(Text, "kept");
  // Bounds are left, top, width and height, but the rectangle holds edges: 10 + 80 = 90 and 20 +
  // 60 = 80.
  EXPECT_EQ(Control->BoundsRect(), (RECT{10, 20, 90, 80}));
  EXPECT_EQ(Control->ControlCount(), 2);
  EXPECT_TRUE(Inner->HandleAllocated());
  EXPECT_EQ(::GetParent(Inner->Handle()), New);
  // Destroying the old window takes the keyboard focus away from it, so the new window has to be
  // given the focus again.
  EXPECT_TRUE(Control->Focused());
  EXPECT_TRUE(Control->TabStop());
}

// Three references point into the form when it is freed: the capture and the mouse control point
// to Dot, the active control to Panel. Each must be cleared, or the next input would reach freed
// memory.
TEST_F(FormTest, FreeingAFormWithFocusAndCaptureInsideLeavesNothingBehind) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 10, 150, 150);
  Panel->SetTabStop(true);
  Panel->SetParent(Form);
  auto* Dot = new TSolidGraphic(Form);
  Dot->SetBounds(10, 10, 40, 40);
  Dot->SetParent(Panel);
  ShowForm();
  Panel->SetFocus();
  MoveTo(Dot, 5, 5);
  // Worked out while Dot is alive. The same screen point is used after the form is gone, when Dot
  // can no longer be asked.
  const POINT P = At(Dot, 5, 5);
  SimulateMouseDown(MouseButton::Left, P.x, P.y);
  Pump();
  // These are ASSERTs because the checks after the free would pass without meaning anything if the
  // capture, the mouse or the focus had not been inside the form to begin with.
  ASSERT_EQ(GetCaptureControl(), Dot);
  ASSERT_EQ(MouseControl(), Dot);
  ASSERT_TRUE(Panel->Focused());
  // Handles and the form count are copied before Free, since the objects cannot be asked
  // afterwards.
  HWND FormWindow = Form->Handle();
  HWND PanelWindow = Panel->Handle();
  const int FormsBefore = Screen->FormCount();
  Form->Free();
  // The pointer belongs to the fixture. It is cleared so that nothing later uses or frees the form
  // a second time.
  Form = nullptr;
  Pump();
  EXPECT_FALSE(::IsWindow(FormWindow));
  EXPECT_FALSE(::IsWindow(PanelWindow));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  // The framework's capture and the one Windows holds are separate records. Dot has no window, so
  // Windows' capture was on a window and must be let go as well.
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(MouseControl(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  EXPECT_EQ(Screen->ActiveForm(), nullptr);
  EXPECT_EQ(Screen->FormCount(), FormsBefore - 1);
  // The rest of the input goes nowhere and breaks nothing.
  SimulateMouseUp(MouseButton::Left, P.x, P.y);
  SimulateMouseMove(P.x + 5, P.y);
  Pump();
}

TEST_F(FormTest, FreeingAChildRemovesItFromItsParentAndOwner) {
  auto* Dot = new TSolidGraphic(Form);
  Dot->SetParent(Form);
  // Counted after Dot was created, so it includes Dot. The comparison is relative because the form
  // may own other components.
  const int Components = Form->ComponentCount();
  EXPECT_EQ(Form->ControlCount(), 1);
  Dot->Free();
  EXPECT_EQ(Form->ControlCount(), 0);
  EXPECT_EQ(Form->ComponentCount(), Components - 1);
}

// Owner and parent differ here: Owner holds both controls as components, but Dot sits inside
// Panel. Freeing Panel takes Dot along, and each must also leave Owner's list, which goes from 2
// to 0.
TEST_F(FormTest, ChildrenOwnedElsewhereDieWithTheirParent) {
  auto* Owner = new TComponent(nullptr);
  auto* Panel = new TSolidWindow(Owner);
  Panel->SetParent(Form);
  auto* Dot = new TSolidGraphic(Owner);
  Dot->SetParent(Panel);
  EXPECT_EQ(Owner->ComponentCount(), 2);
  Panel->Free();
  EXPECT_EQ(Owner->ComponentCount(), 0) << "the parent frees its children";
  // Owner frees whatever is still in its list. An entry left behind by Panel or Dot would be freed
  // twice here.
  Owner->Free();
}

TEST_F(FormTest, CloseHidesAndCaFreeReleasesTheForm) {
  ShowForm();
  Log Events;
  Form->OnCloseQuery = [&](TObject*, bool& CanClose) {
    Events.push_back("query");
    // The event is added before the test, so the first query sees size 1 and refuses, and the
    // second sees size 2 and agrees.
    CanClose = Events.size() > 1;  // refuses the first time
  };
  Form->OnClose = [&](TObject*, TCloseAction& Action) {
    Events.push_back("close");
    Action = caFree;
  };
  Form->OnDestroy = [&](TObject*) { Events.push_back("destroy"); };
  Form->Close();
  // The refused close stops after the query: the form stays visible and OnClose does not run. That
  // is why the log later shows two queries but one close.
  EXPECT_TRUE(Form->Visible());
  ::SendMessage(Form->Handle(), WM_CLOSE, 0, 0);
  // No "destroy" yet. With caFree the form outlives the message that closed it, so code still
  // running inside its window procedure does not return into a freed object.
  EXPECT_EQ(Join(Events), "query, query, close");
  Pump();  // the release runs from the queue
  EXPECT_EQ(Join(Events), "query, query, close, destroy");
  // The release has already freed the form, so the fixture must not touch it again.
  Form = nullptr;
}

// With no OnClose handler to change the action, closing hides the form and keeps the object, which
// can still be asked for its state.
TEST_F(FormTest, CloseWithTheDefaultActionHides) {
  ShowForm();
  Form->Close();
  EXPECT_FALSE(Form->Visible());
  EXPECT_FALSE(::IsWindowVisible(Form->Handle()));
}

}  // namespace

namespace {

TEST_F(FormTest, ScreenCenterPlacesTheFormInTheMiddleWhenItFirstShows) {
  Form->SetPosition(poScreenCenter);
  ShowForm();
  // Computed after the form has shown, from its final size. The division is whole-number, so an
  // odd difference loses its half pixel.
  EXPECT_EQ(Form->Left(), (Screen->Width() - Form->Width()) / 2);
  EXPECT_EQ(Form->Top(), (Screen->Height() - Form->Height()) / 2);
}

TEST_F(FormTest, ActivatingAnotherFormDeactivatesThisOne) {
  auto* A = new TSolidWindow(Form);
  A->SetTabStop(true);
  A->SetParent(Form);
  // Created without an owner, so this test has to free it at the end.
  TCustomForm* Second = TCustomForm::Create<TForm>(nullptr);
  Second->SetBorderStyle(bsNone);
  Second->SetBounds(500, 100, 200, 150);
  auto* B = new TSolidWindow(Second);
  B->SetTabStop(true);
  B->SetParent(Second);
  Log Events;
  Form->OnActivate = [&](TObject*) { Events.push_back("first active"); };
  Form->OnDeactivate = [&](TObject*) { Events.push_back("first inactive"); };
  Second->OnActivate = [&](TObject*) { Events.push_back("second active"); };
  ShowForm();
  Second->Show();
  Pump();
  EXPECT_EQ(Screen->ActiveForm(), Second);
  // Nobody called SetFocus on B. Activating the form gives the focus to its one tab stop.
  EXPECT_TRUE(B->Focused());
  // Focusing a control in the inactive form is enough to activate that form.
  A->SetFocus();
  Pump();
  EXPECT_EQ(Screen->ActiveForm(), Form);
  EXPECT_EQ(Screen->ActiveControl(), A);
  // Leaving the second form adds no line, because it has no OnDeactivate handler.
  EXPECT_EQ(Join(Events), "first active, first inactive, second active, first active");
  Second->Free();
}

TEST_F(FormTest, ScaleByScalesBoundsAndOwnFonts) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 20, 100, 40);
  Panel->SetParent(Form);
  auto* Dot = new TSolidGraphic(Form);
  Dot->SetBounds(4, 6, 20, 10);
  Dot->SetParent(Panel);
  Dot->Font()->SetSize(10);
  Panel->ScaleBy(3, 2);
  // Each value is multiplied by 3 and divided by 2: 10, 20, 100, 40 become 15, 30, 150, 60, so the
  // edges are 15 + 150 = 165 and 30 + 60 = 90.
  EXPECT_EQ(Panel->BoundsRect(), (RECT{15, 30, 165, 90}));
  // The child scales in its parent's coordinates: 4, 6, 20, 10 become 6, 9, 30, 15, which gives
  // the edges 36 and 24.
  EXPECT_EQ(Dot->BoundsRect(), (RECT{6, 9, 36, 24}));
  EXPECT_EQ(Dot->Font()->Size(), 15);
}

TEST_F(FormTest, PaintToDrawsTheControlAndItsChildrenIntoAnotherDC) {
  auto* Panel = new TSolidWindow(Form);
  Panel->SetBounds(10, 10, 60, 40);
  Panel->Fill = clYellow;
  Panel->SetParent(Form);
  auto* Dot = new TSolidGraphic(Form);
  Dot->SetBounds(10, 10, 10, 10);
  Dot->Fill = clBlue;
  Dot->SetParent(Panel);
  ShowForm();
  // This local name hides the global Screen object for the rest of the test.
  HDC Screen = ::GetDC(nullptr);
  HDC Memory = ::CreateCompatibleDC(Screen);
  // Made from the screen's DC, not from Memory: a new memory DC holds a one-pixel monochrome
  // bitmap, and a bitmap compatible with that would have no colours.
  HBITMAP Bitmap = ::CreateCompatibleBitmap(Screen, 100, 100);
  ::ReleaseDC(nullptr, Screen);
  // The bitmap that was there is kept, because a bitmap has to be selected out of its DC before it
  // can be deleted.
  HGDIOBJ Old = ::SelectObject(Memory, Bitmap);
  RECT All{0, 0, 100, 100};
  HBRUSH White = ::CreateSolidBrush(RGB(255, 255, 255));
  ::FillRect(Memory, &All, White);
  ::DeleteObject(White);
  // The 60 by 40 panel lands on columns 20 to 79 and rows 30 to 69. Dot, at 10, 10 inside it,
  // covers 30 to 39 and 40 to 49.
  Panel->PaintTo(Memory, 20, 30);
  EXPECT_EQ(::GetPixel(Memory, 19, 30), RGB(255, 255, 255));
  EXPECT_EQ(::GetPixel(Memory, 21, 31), RGB(255, 255, 0));
  EXPECT_EQ(::GetPixel(Memory, 35, 45), RGB(0, 0, 255));
  EXPECT_EQ(::GetPixel(Memory, 79, 69), RGB(255, 255, 0));
  // The first pixel past the bottom right corner. With 79, 69 still yellow, this pair pins the
  // exact size that was drawn.
  EXPECT_EQ(::GetPixel(Memory, 80, 70), RGB(255, 255, 255));
  ::SelectObject(Memory, Old);
  ::DeleteObject(Bitmap);
  ::DeleteDC(Memory);
}

}  // namespace

namespace {

// Leaves everything to Windows, so the host window knows nothing of controls and cannot help the
// one inside it.
LRESULT ForeignProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(CreateParented, AControlLivesInsideAWindowThatIsNoControl) {
  WNDCLASS Class{};
  Class.lpfnWndProc = ForeignProc;
  Class.lpszClassName = "ForeignHost";
  RegisterClass(&Class);
  // A popup without border or caption has its client area at its window corner, so client 0, 0 is
  // screen 50, 50.
  HWND Host = CreateWindowEx(0, "ForeignHost", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 200, 100,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(Host, nullptr);
  TWinControl* Control = TWinControl::CreateParented(Host);
  ASSERT_TRUE(Control->HandleAllocated()) << "visible from the start, it shows at once";
  Control->SetBounds(10, 10, 50, 30);
  EXPECT_EQ(::GetParent(Control->HandleIfAllocated()), Host);
  EXPECT_TRUE(Control->Showing());
  // The host's corner plus the control's offset inside it: 50 + 10 = 60 both ways.
  EXPECT_EQ(Control->ClientOrigin(), (POINT{60, 60}));
  // Freed before the host, because destroying the host would also destroy the control's window
  // while the control still held it.
  Control->Free();
  DestroyWindow(Host);
}

}  // namespace

namespace {

// A panel borrowed from another form lives in its new parent until the
// form that owns it goes.
TEST_F(FormTest, APanelTakenFromAnotherFormShowsHereAndGoesWithItsOwner) {
  auto* Sheet = new TSolidWindow(Form);
  Sheet->SetBounds(10, 10, 200, 150);
  Sheet->SetParent(Form);
  ShowForm();
  // Owned by the fixture's form and not shown, so Panel can become visible only through its new
  // parent.
  TCustomForm* Other = TCustomForm::Create<TForm>(Form);
  auto* Panel = new TSolidWindow(Other);
  Panel->SetName("Borrowed");
  Panel->Fill = clFuchsia;
  Panel->SetParent(Other);
  // Moving to another parent leaves the owner as it was: Panel now sits in Sheet but is still a
  // component of Other.
  Panel->SetParent(Sheet);
  Panel->SetAlign(alClient);
  Pump();
  // alClient fills the parent's client area, and the rectangle is relative to Sheet, hence 0, 0
  // and not 10, 10.
  EXPECT_EQ(Panel->BoundsRect(), (RECT{0, 0, 200, 150}));
  EXPECT_TRUE(Panel->Showing()) << "its owner is not showing, its parent is";
  EXPECT_EQ(PixelAt(50, 50), clFuchsia);
  // Frees Panel as one of its components. Panel must take itself out of Sheet's list on the way,
  // or Sheet would keep a dead child.
  Other->Free();
  EXPECT_EQ(Sheet->ControlCount(), 0);
  Pump();
  EXPECT_EQ(PixelAt(50, 50), clRed) << "the sheet shows again";
}

}  // namespace

namespace {

// A control whose device context cannot be had (as for a window that is
// not on any screen).
class TNoDCWindow : public TSolidWindow {
  KX_CLASS(TNoDCWindow, TSolidWindow)
public:
  using TSolidWindow::TSolidWindow;
  int Requests = 0;

protected:
  // Reports failure by giving back neither a DC nor a window, and counts the request so that
  // repeated tries can be told from a cached answer.
  HDC GetDeviceContext(HWND& WindowHandle) override {
    ++Requests;
    WindowHandle = nullptr;
    return nullptr;
  }
};

}  // namespace

// A canvas that got no DC must not stay in the list that FreeDeviceContexts
// walks, or the list would keep it after the control is freed.
TEST_F(FormTest, ACanvasWithoutADCIsNotKeptAfterItsControlGoes) {
  auto* Control = new TNoDCWindow(Form);
  Control->SetParent(Form);
  ShowForm();
  EXPECT_THROW(Control->Canvas()->Handle(), EInvalidOperation);
  EXPECT_THROW(Control->Canvas()->Handle(), EInvalidOperation);
  EXPECT_EQ(Control->Requests, 2) << "each use asks again; nothing is cached";
  // Read before the free, since it is used afterwards to ask for the release of that window's DC.
  const HWND Window = Control->Handle();
  Control->Free();
  // Both walk the list; a freed canvas left in it is read here.
  FreeDeviceContexts();
  FreeDeviceContext(Window);
  auto* Other = new TSolidWindow(Form);
  Other->SetParent(Form);
  Pump();
  // An ordinary control still gets its DC afterwards, so the failed attempts did not upset the
  // shared list.
  EXPECT_NE(Other->Canvas()->Handle(), nullptr);
  Other->Free();
  FreeDeviceContexts();
}

TEST_F(FormTest, AFreedControlIsNeverLeftAsTheScreensActiveControl) {
  // Active while it had no parent (it left the form after it was made
  // active elsewhere): freeing it clears the screen's reference, so a form
  // that goes later does not look at it.
  auto* Control = new TSolidWindow(nullptr);
  ShowForm();
  Screen->SetActive(Form, Control);
  ASSERT_EQ(Screen->ActiveControl(), Control);
  Control->Free();
  EXPECT_EQ(Screen->ActiveControl(), nullptr);
  // Just the control is dropped. The form that was made active together with it stays active.
  EXPECT_EQ(Screen->ActiveForm(), Form);
}
