// The CM_* notifications that property changes and child lists send, and
// the inherited look (font, colour, hints) that flows to children.
#include "platform/vcl/VclTestSupport.h"

#include <functional>

#include "vcl/Themes.h"

using namespace vcltest;

namespace {

// Records every CM_* message that reaches it (by name) before handling it.
template <class Base>
class TRecording : public Base {
public:
  using Base::Base;
  // Nothing is recorded while this is null, so a test decides when the log begins.
  Log* Events = nullptr;
  void Dispatch(TMessage& Message) override {
    // CM_* numbers start at CM_BASE and end before CN_BASE. Ordinary window messages and the CN_*
    // ones are left out.
    if (Events && Message.Msg >= CM_BASE && Message.Msg < CN_BASE) {
      // The base is a template parameter, so its Name is found only through "this".
      std::string Line = this->Name() + " " + MessageName(Message.Msg);
      if (Message.Msg == CM_CONTROLLISTCHANGE || Message.Msg == CM_CONTROLCHANGE) {
        auto* Child = reinterpret_cast<TControl*>(Message.WParam);
        // The template also serves windowless controls, which have no child list. For those the
        // cast gives null and the child counts as not in the list.
        auto* Self = dynamic_cast<TWinControl*>(this);
        bool Contained = false;
        if (Self)
          for (int I = 0; I < Self->ControlCount(); ++I) Contained |= Self->Controls(I) == Child;
        // LParam tells insertion (not zero) from removal (zero). Whether the child is in the list
        // right now shows on which side of the list change the message was sent.
        Line += std::string(Message.LParam ? " insert " : " remove ") + Child->Name() + (Contained ? " (in list)" : " (not in list)");
      }
      Events->push_back(Line);
    }
    // Handled after it is recorded, so messages sent in response come later in the log. This gives
    // lines such as the parent's change followed by the child's.
    Base::Dispatch(Message);
  }
  static std::string MessageName(UINT Msg) {
    switch (Msg) {
      case CM_FONTCHANGED: return "FONTCHANGED";
      case CM_COLORCHANGED: return "COLORCHANGED";
      case CM_TEXTCHANGED: return "TEXTCHANGED";
      case CM_ENABLEDCHANGED: return "ENABLEDCHANGED";
      case CM_VISIBLECHANGED: return "VISIBLECHANGED";
      case CM_CURSORCHANGED: return "CURSORCHANGED";
      case CM_SHOWHINTCHANGED: return "SHOWHINTCHANGED";
      case CM_PARENTFONTCHANGED: return "PARENTFONTCHANGED";
      case CM_PARENTCOLORCHANGED: return "PARENTCOLORCHANGED";
      case CM_PARENTSHOWHINTCHANGED: return "PARENTSHOWHINTCHANGED";
      case CM_PARENTBIDIMODECHANGED: return "PARENTBIDIMODECHANGED";
      case CM_BIDIMODECHANGED: return "BIDIMODECHANGED";
      case CM_BORDERCHANGED: return "BORDERCHANGED";
      case CM_CTL3DCHANGED: return "CTL3DCHANGED";
      case CM_CONTROLLISTCHANGE: return "CONTROLLISTCHANGE";
      case CM_CONTROLCHANGE: return "CONTROLCHANGE";
      case CM_SHOWINGCHANGED: return "SHOWINGCHANGED";
      case CM_TABSTOPCHANGED: return "TABSTOPCHANGED";
      case CM_INVALIDATE: return "INVALIDATE";
      case CM_RECREATEWND: return "RECREATEWND";
      // A message without a name here still gets a distinct line, its distance from CM_BASE, so an
      // unexpected one makes the comparison fail and can be found.
      default: return "CM+" + std::to_string(Msg - CM_BASE);
    }
  }
};

class TRecWin : public TRecording<TCustomControl> {
  KX_CLASS(TRecWin, TCustomControl)
public:
  using TRecording<TCustomControl>::TRecording;
};
class TRecGraphic : public TRecording<TGraphicControl> {
  KX_CLASS(TRecGraphic, TGraphicControl)
public:
  using TRecording<TGraphicControl>::TRecording;
};

// A parent P with one windowless child C, both writing to one log, so the order between them can
// be checked. No form is shown.
class NotifyTest : public ::testing::Test {
protected:
  void SetUp() override {
    Parent = new TRecWin(nullptr);
    Parent->SetName("P");
    Child = new TRecGraphic(Parent);
    Child->SetName("C");
    Child->SetParent(Parent);
    // Connected last, so that naming the controls and inserting C leave nothing in the log.
    Parent->Events = &Events;
    Child->Events = &Events;
  }
  // Parent owns Child, so this frees both. A test that gives Parent a parent must take it out
  // again before this runs.
  void TearDown() override { Parent->Free(); }
  // Only the lines of the messages that tell about changes, without the
  // repaint requests.
  std::string Changes() {
    Log Kept;
    // Repaint requests are dropped because how many are sent is not part of what these tests
    // promise.
    for (const auto& Line : Events)
      if (Line.find("INVALIDATE") == std::string::npos) Kept.push_back(Line);
    return Join(Kept);
  }
  TRecWin* Parent = nullptr;
  TRecGraphic* Child = nullptr;
  Log Events;
};

struct PropertyCase {
  const char* Name;
  // Takes the base type, so a case can use just what TControl offers. It must set a fixed value
  // that differs from the default, because it runs twice and the second run has to change nothing.
  std::function<void(TControl*)> Change;
  const char* Expected;
};

class PropertyNotifyTest : public NotifyTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyNotifyTest, ChangeSendsItsNotification) {
  GetParam().Change(Child);
  // Exactly one line: neither the parent nor any second message of the child may appear.
  EXPECT_EQ(Changes(), GetParam().Expected);
  // The same value again says nothing.
  Events.clear();
  GetParam().Change(Child);
  EXPECT_EQ(Changes(), "");
}

// The last argument names each run after its case. These names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyNotifyTest,
    ::testing::Values(
        PropertyCase{"Caption", [](TControl* C) { C->SetCaption("Hello"); }, "C TEXTCHANGED"},
        PropertyCase{"Color", [](TControl* C) { C->SetColor(clRed); }, "C COLORCHANGED"},
        PropertyCase{"FontSize", [](TControl* C) { C->Font()->SetSize(14); }, "C FONTCHANGED"},
        PropertyCase{"Enabled", [](TControl* C) { C->SetEnabled(false); }, "C ENABLEDCHANGED"},
        PropertyCase{"Visible", [](TControl* C) { C->SetVisible(false); }, "C VISIBLECHANGED"},
        PropertyCase{"Cursor", [](TControl* C) { C->SetCursor(crHandPoint); }, "C CURSORCHANGED"},
        PropertyCase{"BiDiMode", [](TControl* C) { C->SetBiDiMode(bdRightToLeft); }, "C BIDIMODECHANGED"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(NotifyTest, InsertAndRemoveSendListChangeOutsideAndControlChangeInside) {
  // Owned by Parent but not yet inside it; ownership alone does not put it in the control list.
  auto* Other = new TRecGraphic(Parent);
  Other->SetName("O");
  Other->Events = &Events;
  Events.clear();
  Other->SetParent(Parent);
  Other->SetParent(nullptr);
  // The two messages mirror each other. CONTROLLISTCHANGE is sent before the child enters the list
  // and after it leaves. CONTROLCHANGE is sent while it is in the list. Between them on insertion,
  // the child is told to take over the parent's look; on removal it is told nothing.
  EXPECT_EQ(Changes(),
            "P CONTROLLISTCHANGE insert O (not in list), "
            "O PARENTCOLORCHANGED, O PARENTFONTCHANGED, O PARENTSHOWHINTCHANGED, O PARENTBIDIMODECHANGED, "
            "P CONTROLCHANGE insert O (in list), "
            "P CONTROLCHANGE remove O (in list), "
            "P CONTROLLISTCHANGE remove O (not in list)");
  Other->Free();
}

TEST_F(NotifyTest, ListChangeTravelsUpToEveryParent) {
  auto* Grand = new TRecWin(nullptr);
  Grand->SetName("G");
  Grand->Events = &Events;
  Parent->SetParent(Grand);
  auto* Other = new TRecGraphic(Parent);
  Other->SetName("O");
  Events.clear();
  Other->SetParent(Parent);
  // Freed while still inside Parent, so the removal messages must also come from the destructor's
  // path, with the name still readable.
  Other->Free();
  Log Heard;
  for (const auto& Line : Events)
    if (Line.find("CONTROLLISTCHANGE") != std::string::npos) Heard.push_back(Line);
  // Each list change is heard first by the direct parent and then by the one above it.
  EXPECT_EQ(Join(Heard),
            "P CONTROLLISTCHANGE insert O (not in list), G CONTROLLISTCHANGE insert O (not in list), "
            "P CONTROLLISTCHANGE remove O (not in list), G CONTROLLISTCHANGE remove O (not in list)");
  // A parent frees its children. Without this step Grand would free Parent, and TearDown would
  // free it a second time.
  Parent->SetParent(nullptr);
  Grand->Free();
}

TEST_F(NotifyTest, ParentFontFlowsToChildrenThatFollowIt) {
  auto* Own = new TRecGraphic(Parent);
  Own->SetName("Own");
  Own->Events = &Events;
  Own->SetParent(Parent);
  // Changing any part of the font makes it the control's own and switches ParentFont off.
  Own->Font()->SetName("DejaVu Serif");  // no longer follows the parent
  EXPECT_FALSE(Own->ParentFont());
  Events.clear();
  Parent->Font()->SetSize(20);
  // Both children are told that the parent's font changed, but only C follows it and so reports a
  // change of its own. Own stops after the first message.
  EXPECT_EQ(Changes(), "P FONTCHANGED, C PARENTFONTCHANGED, C FONTCHANGED, Own PARENTFONTCHANGED");
  EXPECT_EQ(Child->Font()->Size(), 20);
  EXPECT_TRUE(Child->ParentFont()) << "taking the parent's font keeps following it";
  EXPECT_NE(Own->Font()->Size(), 20);
  // Back to following: the parent's font comes at once.
  Own->SetParentFont(true);
  EXPECT_EQ(Own->Font()->Size(), 20);
  EXPECT_EQ(Own->Font()->Name(), Parent->Font()->Name());
}

TEST_F(NotifyTest, ParentColorFlowsToChildrenUntilTheyGetAColourOfTheirOwn) {
  Parent->SetColor(clYellow);
  EXPECT_EQ(Child->Color(), clYellow);
  EXPECT_TRUE(Child->ParentColor());
  // Setting a colour switches ParentColor off, so the next change of the parent passes this child
  // by.
  Child->SetColor(clLime);
  EXPECT_FALSE(Child->ParentColor());
  Parent->SetColor(clAqua);
  EXPECT_EQ(Child->Color(), clLime);
  Child->SetParentColor(true);
  // Taking the parent's colour again works at once and does not wait for the parent to change.
  EXPECT_EQ(Child->Color(), clAqua);
}

TEST_F(NotifyTest, ShowHintFollowsTheParentUntilSet) {
  Parent->SetShowHint(true);
  EXPECT_TRUE(Child->ShowHint());
  Child->SetShowHint(false);
  EXPECT_FALSE(Child->ParentShowHint());
  // Turned off and on again because setting the value it already has would send nothing, and the
  // child would not be put to the test.
  Parent->SetShowHint(false);
  Parent->SetShowHint(true);
  EXPECT_FALSE(Child->ShowHint());
}

TEST_F(NotifyTest, BorderWidthAndCtl3DNotify) {
  Events.clear();
  Parent->SetBorderWidth(3);
  Parent->SetCtl3D(false);
  // C is connected to the same log, so the missing C lines show that neither change is passed on
  // to the child as a CM_* message.
  EXPECT_EQ(Changes(), "P BORDERCHANGED, P CTL3DCHANGED");
}

}  // namespace

namespace {

// Records the controls it is asked to bring into view.
class TShowingContainer : public TCustomControl {
  KX_CLASS(TShowingContainer, TCustomControl)
public:
  using TCustomControl::TCustomControl;
  Log Shown;
  void ShowControl(TControl* AControl) override {
    // Recorded before the base call, which passes the request on to the next parent.
    Shown.push_back(AControl->Name());
    TCustomControl::ShowControl(AControl);
  }
};

TEST(ShowControl, ShowAsksEveryParentOnTheWayUp) {
  auto* Outer = new TShowingContainer(nullptr);
  auto* Inner = new TShowingContainer(Outer);
  Inner->SetName("Inner");
  Inner->SetParent(Outer);
  auto* Leaf = new TSolidGraphic(Outer);
  Leaf->SetName("Leaf");
  Leaf->SetParent(Inner);
  // Hidden first, so that Show has something to change.
  Leaf->SetVisible(false);
  Leaf->Show();
  EXPECT_TRUE(Leaf->Visible());
  EXPECT_EQ(Join(Inner->Shown), "Leaf");
  // Outer is asked for Inner, not for Leaf: each parent is asked to bring its own direct child
  // into view.
  EXPECT_EQ(Join(Outer->Shown), "Inner");
  Outer->Free();
}

}  // namespace

namespace {

// Counts the colour-change messages it gets.
template <class Base>
class TColourCounter : public Base {
public:
  using Base::Base;
  // Kept apart because the same event arrives in two forms: the WM_ message for windows, and the
  // CM_ one that controls without a window also get.
  int Wm = 0, Cm = 0;
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_SYSCOLORCHANGE) ++Wm;
    if (Message.Msg == CM_SYSCOLORCHANGE) ++Cm;
    Base::Dispatch(Message);
  }
};
class TColourWindow : public TColourCounter<TSolidWindow> {
  KX_CLASS(TColourWindow, TSolidWindow)
public:
  using TColourCounter<TSolidWindow>::TColourCounter;
};
class TColourGraphic : public TColourCounter<TSolidGraphic> {
  KX_CLASS(TColourGraphic, TSolidGraphic)
public:
  using TColourCounter<TSolidGraphic>::TColourCounter;
};

TEST_F(FormTest, SystemColourChangeReachesEveryControlOnce) {
  auto* Panel = new TColourWindow(Form);
  Panel->SetParent(Form);
  auto* Inner = new TColourWindow(Form);
  // Two levels deep, so a message sent both to all windows and down through the parents would be
  // counted twice here.
  Inner->SetParent(Panel);
  auto* Dot = new TColourGraphic(Form);
  Dot->SetParent(Panel);
  ShowForm();
  ::SendMessage(Form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Panel->Wm, 1);
  EXPECT_EQ(Inner->Wm, 1);
  EXPECT_EQ(Panel->Cm, 1);
  EXPECT_EQ(Inner->Cm, 1);
  // Only the CM_ count is checked for Dot, since it has no window for the WM_ message to go to.
  EXPECT_EQ(Dot->Cm, 1);
}

// Reloads its look (here: whether it is themed) when the system's colours
// change, as the framework's controls do.
class TThemeFollower : public TColourGraphic {
  KX_CLASS(TThemeFollower, TColourGraphic)
public:
  using TColourGraphic::TColourGraphic;
  bool Themed = false;
  void Dispatch(TMessage& Message) override {
    // Read before the base call. The service must therefore have its new state before it tells the
    // controls.
    if (Message.Msg == CM_SYSCOLORCHANGE) Themed = ThemeServices()->ThemesEnabled();
    TColourGraphic::Dispatch(Message);
  }
};

TEST_F(FormTest, ThemeSwitchReachesEveryControlAsAColourChange) {
  // The theme setting is shared by the whole process, so it is remembered and put back for the
  // tests that follow.
  const bool WasEnabled = ThemeServices()->ThemesEnabled();
  auto* Panel = new TColourWindow(Form);
  Panel->SetParent(Form);
  auto* Follower = new TThemeFollower(Form);
  Follower->SetParent(Panel);
  // Starts out equal to the present state, so the first switch must turn it over whichever way the
  // machine is set.
  Follower->Themed = WasEnabled;
  ShowForm();
  ThemeServices()->SetThemesEnabled(!WasEnabled);
  // No Pump before this check: the controls have been told by the time SetThemesEnabled returns.
  EXPECT_EQ(Follower->Themed, !WasEnabled);
  EXPECT_EQ(Follower->Cm, 1);
  EXPECT_EQ(Panel->Cm, 1);
  ThemeServices()->SetThemesEnabled(WasEnabled);
  EXPECT_EQ(Follower->Themed, WasEnabled);
  // One message for each of the two switches.
  EXPECT_EQ(Follower->Cm, 2);
}

}  // namespace

namespace {

TEST(SetCaptionStyle, ANewNameBecomesTheCaptionWhileTheyAreEqual) {
  auto* C = new TSolidGraphic(nullptr);
  // Name and caption are both empty at first and so count as equal, which lets the first name
  // become the caption.
  C->SetName("First");
  EXPECT_EQ(C->Caption(), "First");
  C->SetName("Second");
  EXPECT_EQ(C->Caption(), "Second");
  // From here on caption and name differ, so renaming leaves the caption alone.
  C->SetCaption("Own text");
  C->SetName("Third");
  EXPECT_EQ(C->Caption(), "Own text");
  C->Free();
  auto* NoCaption = new TSolidGraphic(nullptr);
  TControlStyle Style = NoCaption->ControlStyle();
  // Without csSetCaption the link is off from the start, although name and caption are equal here
  // too.
  NoCaption->SetControlStyle(Style.Exclude(csSetCaption));
  NoCaption->SetName("Named");
  EXPECT_EQ(NoCaption->Caption(), "");
  NoCaption->Free();
}

}  // namespace

namespace {

TEST(ControlTag, IsTheComponentsTag) {
  auto* C = new TSolidGraphic(nullptr);
  C->SetTag(7);
  // Reads through the component base what was set through the control. If the control kept a tag
  // of its own, the two would differ.
  EXPECT_EQ(static_cast<TComponent*>(C)->Tag(), 7);
  EXPECT_EQ(C->Tag(), 7);
  C->Free();
}

}  // namespace
