// Sheets that show a panel borrowed from a form of another registered form
// class: made at once or on first show, given back, refused when it would
// recurse or names no panel, and safe whichever side is freed first.
#include "PageTestSupport.h"

#include "vcl/StdCtrls.h"
#include "vcl/classes/ClassRegistry.h"

using namespace pagetest;

namespace {

// A form class that counts its live instances.
class TPanelSource : public TForm {
  KX_CLASS(TPanelSource, TForm)
public:
  // The count rises only after the TForm part has been built, so a base constructor that throws
  // leaves it unchanged, and no destructor runs to lower it.
  explicit TPanelSource(TComponent* AOwner) : TForm(AOwner) { ++Alive; }
  static inline int Alive = 0;

protected:
  // Being protected, the destructor keeps tests from deleting an instance directly or placing one
  // on the stack; they go through Free or through an owner.
  ~TPanelSource() override { --Alive; }
};

// Panel1 carries a label of its own, so a test can see that children travel with it. Panel2 is the
// second choice when the name changes. Note2 exists but is a label, which separates "wrong kind of
// component" from "no such name".
const char* const PanelSourceForm = R"(object PanelSource: TPanelSource
  Caption = 'Source'
  ClientHeight = 100
  ClientWidth = 200
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 120
    Height = 60
    Caption = 'Borrowed'
    object Note: TLabel
      Left = 4
      Top = 4
      Caption = 'inside'
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 60
    Width = 120
    Height = 40
  end
  object Note2: TLabel
    Left = 130
    Top = 4
    Caption = 'not a panel'
  end
end
)";

// Two form classes whose page controls each host a panel of the other.
class THostA : public TForm {
  KX_CLASS(THostA, TForm)
public:
  using TForm::TForm;
};
class THostB : public TForm {
  KX_CLASS(THostB, TForm)
public:
  using TForm::TForm;
};

// Builds a form text with a panel called Own and a sheet that asks for the other class's Own. Self
// + 1 skips the first letter: for "THostA" and "THostB" the text starts "object HostA: THostA" and
// the sheet names 'THostB.Own'.
std::string MutualForm(const char* Self, const char* Other) {
  return std::string("object ") + (Self + 1) + ": " + Self + R"(
  ClientHeight = 100
  ClientWidth = 200
  object Own: TPanel
    Left = 0
    Top = 0
    Width = 50
    Height = 50
  end
  object Pages: TKxPageControl
    Left = 60
    Top = 0
    Width = 140
    Height = 100
    object Sheet: TKxTabSheet
      HostedPanelName = ')" + Other + R"(.Own'
    end
  end
end
)";
}

class HostedPanelTest : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    RegisterClasses({TPanelSource::StaticClass(), THostA::StaticClass(), THostB::StaticClass()});
    RegisterFormFile("TPanelSource", PanelSourceForm);
    RegisterFormFile("THostA", MutualForm("THostA", "THostB"));
    RegisterFormFile("THostB", MutualForm("THostB", "THostA"));
    // Failures that do not reach the caller as exceptions land here, so a test can compare their
    // messages. The handler captures this and must not outlive the fixture.
    Application->OnException = [this](TObject*, const std::exception& E) { Reported.push_back(E.what()); };
  }
  // The handler is cleared first because it refers to this object. The live count is read after
  // the base teardown, since several tests leave their sheet, and the form it owns, for that
  // teardown to release.
  void TearDown() override {
    Application->OnException = nullptr;
    PageTest::TearDown();
    EXPECT_EQ(TPanelSource::Alive, 0) << "every form made for a sheet is gone";
    UnregisterFormFile("TPanelSource");
    UnregisterFormFile("THostA");
    UnregisterFormFile("THostB");
  }
  // Searches what the sheet owns, not its child controls: the borrowed panel is a child of the
  // sheet, while the form it came from is only owned by it. Gives the first match, or null when
  // the sheet made no form.
  static TPanelSource* OwnedSource(TKxTabSheet* Sheet) {
    for (int I = 0; I < Sheet->ComponentCount(); ++I)
      if (auto* Source = dynamic_cast<TPanelSource*>(Sheet->Components(I))) return Source;
    return nullptr;
  }
  Log Reported;
};

TEST_F(HostedPanelTest, WithPrecreateThePanelIsHostedAtOnce) {
  TKxTabSheet* First = AddSheet("First");
  TKxTabSheet* Host = AddSheet("Host");
  Host->SetHostedPanelName("TPanelSource.Panel1");
  // The form has not been shown yet and Host is the second page, so the panel can only have come
  // from setting the name.
  ASSERT_NE(Host->HostedPanel(), nullptr);
  EXPECT_EQ(Host->HostedPanel()->Name(), "Panel1");
  EXPECT_EQ(Host->HostedPanel()->Parent(), Host);
  EXPECT_EQ(Host->HostedPanel()->Align(), alClient);
  TPanelSource* Source = OwnedSource(Host);
  ASSERT_NE(Source, nullptr) << "the sheet owns the form it made";
  // Three links hold at once: the sheet is the panel's parent, the source form still owns the
  // panel, and the sheet owns the source form. Freeing the sheet therefore reaches the panel
  // through its form.
  EXPECT_EQ(Host->HostedPanel()->Owner(), Source);
  ShowForm();
  Pages->SetActivePage(Host);
  Pump();
  EXPECT_EQ(Host->HostedPanel()->BoundsRect(), Host->ClientRect()) << "the panel fills the sheet";
  EXPECT_TRUE(Host->HostedPanel()->Showing());
  EXPECT_EQ(Pages->ActivePage(), Host);
  (void)First;
}

TEST_F(HostedPanelTest, WithoutPrecreateTheFormIsMadeWhenTheSheetFirstShows) {
  AddSheet("First");
  TKxTabSheet* Host = AddSheet("Host");
  // Must come before the name is set; with Precreate on, its starting value, the name is acted on
  // at once.
  Host->SetPrecreate(false);
  Host->SetHostedPanelName("TPanelSource.Panel1");
  EXPECT_EQ(Host->HostedPanel(), nullptr);
  EXPECT_EQ(TPanelSource::Alive, 0);
  Pages->SetActivePage(Host);
  ASSERT_NE(Host->HostedPanel(), nullptr);
  EXPECT_EQ(TPanelSource::Alive, 1);
  // Leaves the page and returns, so the sheet shows a second time. Making the form on each show
  // would bring the count to 2.
  Pages->SetActivePageIndex(0);
  Pages->SetActivePage(Host);
  EXPECT_EQ(TPanelSource::Alive, 1) << "made once";
}

TEST_F(HostedPanelTest, NamesThatCannotBeHostedDoNothingOrAreRefused) {
  TKxTabSheet* Host = AddSheet("Host");
  // No dot, or no registered form class: nothing happens, the name stays.
  for (const char* Name : {"TPanelSource", "TNoSuchForm.Panel1", "TPanel.Panel1"}) {
    Host->SetHostedPanelName(Name);
    EXPECT_EQ(Host->HostedPanel(), nullptr) << Name;
    EXPECT_EQ(Host->HostedPanelName(), Name);
    // The sheet owns any form it makes, so zero components means that none was left behind.
    EXPECT_EQ(Host->ComponentCount(), 0) << Name;
  }
  // A form without such a panel: refused, the form made for it freed, the
  // name not kept to fail again.
  for (const char* Name : {"TPanelSource.Nothing", "TPanelSource.Note2"}) {
    try {
      Host->SetHostedPanelName(Name);
      ADD_FAILURE() << Name << " was accepted";
    } catch (const Exception& E) {
      // Takes the part after the dot: "TPanelSource.Note2" gives "Note2". The message says there
      // is no such panel although a label of that name exists.
      const std::string Panel = std::string(Name).substr(std::string(Name).find('.') + 1);
      EXPECT_EQ(E.Message(), "TPanelSource has no panel named " + Panel);
    }
    EXPECT_EQ(TPanelSource::Alive, 0) << Name;
    EXPECT_EQ(Host->HostedPanelName(), "") << Name;
  }
  Pages->SetActivePage(Host);
  EXPECT_EQ(Pages->ActivePage(), Host) << "the refused name does not block the page";
}

TEST_F(HostedPanelTest, AHostedFormThatFailsOnFirstShowDoesNotBlockTheSwitching) {
  AddSheet("First");
  TKxTabSheet* Host = AddSheet("Host");
  AddSheet("Last");
  Host->SetPrecreate(false);
  Host->SetHostedPanelName("TPanelSource.Nothing");
  // With Precreate off, the bad name is first looked up when the page is activated, so the
  // exception comes out of the page switch and not out of the setter.
  EXPECT_THROW(Pages->SetActivePage(Host), Exception);
  EXPECT_EQ(TPanelSource::Alive, 0);
  // A third page gives the switch somewhere new to go, which shows that the failure left no
  // half-finished change before Host is tried again.
  Pages->SetActivePageIndex(2);
  EXPECT_EQ(Active(), "Last") << "the next switch works";
  Pages->SetActivePage(Host);
  EXPECT_EQ(Active(), "Host") << "the refused name is gone, so the page shows";
}

TEST_F(HostedPanelTest, AFormCannotHostAPanelOfItsOwnClass) {
  // The page control lives on a TPanelSource here.
  auto* Owner = TCustomForm::Create<TPanelSource>(nullptr);
  auto* OwnPages = new TKxPageControl(Owner);
  OwnPages->SetParent(Owner);
  auto* Sheet = new TKxTabSheet(Owner);
  Sheet->SetPageControl(OwnPages);
  try {
    Sheet->SetHostedPanelName("TPanelSource.Panel1");
    ADD_FAILURE() << "accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TPanelSource cannot be parent of the host panel");
  }
  EXPECT_EQ(Sheet->HostedPanel(), nullptr);
  EXPECT_EQ(Sheet->HostedPanelName(), "");
  EXPECT_EQ(TPanelSource::Alive, 1) << "no second form was made";
  Owner->Free();
}

TEST_F(HostedPanelTest, FormsHostingEachOthersPanelsDoNotRecurse) {
  // Loading the first form meets 'THostB.Own' and makes a THostB, whose own sheet then asks for
  // 'THostA.Own'. That is refused because a THostA already stands further up, so the nesting ends
  // after two forms.
  auto* A = TCustomForm::Create<THostA>(nullptr);
  auto* Sheet = dynamic_cast<TKxTabSheet*>(A->FindComponent("Sheet"));
  ASSERT_NE(Sheet, nullptr);
  ASSERT_NE(Sheet->HostedPanel(), nullptr) << "A shows B's panel";
  EXPECT_EQ(Sheet->HostedPanel()->Owner()->ClassName(), std::string("THostB"));
  // The B made for A's sheet would host A's panel again: refused there.
  auto* B = static_cast<TComponent*>(Sheet->HostedPanel()->Owner());
  auto* InnerSheet = dynamic_cast<TKxTabSheet*>(B->FindComponent("Sheet"));
  ASSERT_NE(InnerSheet, nullptr);
  EXPECT_EQ(InnerSheet->HostedPanel(), nullptr);
  // The inner refusal is reported to the application instead of leaving Create, so the outer form
  // loads in full. Exactly one message is expected.
  EXPECT_EQ(Join(Reported), "THostA cannot be parent of the host panel");
  A->Free();
}

TEST_F(HostedPanelTest, ANewNameGivesTheOldPanelBackAndFreesItsForm) {
  TKxTabSheet* Host = AddSheet("Host");
  Host->SetHostedPanelName("TPanelSource.Panel1");
  // The reference turns null when its component is destroyed, so it can be checked after the
  // rename, where a plain pointer would dangle.
  TComponentRef<TPanel> First(Host->HostedPanel());
  Host->SetHostedPanelName("TPanelSource.Panel2");
  EXPECT_EQ(First.Get(), nullptr) << "went with the form made for it";
  // One, not two: the form behind Panel1 is gone and the one behind Panel2 has been made.
  EXPECT_EQ(TPanelSource::Alive, 1);
  ASSERT_NE(Host->HostedPanel(), nullptr);
  EXPECT_EQ(Host->HostedPanel()->Name(), "Panel2");
  Host->SetHostedPanelName("");
  EXPECT_EQ(Host->HostedPanel(), nullptr);
  EXPECT_EQ(TPanelSource::Alive, 0);
}

TEST_F(HostedPanelTest, APanelSetFromCodeGoesBackToItsFormWhenTheSheetGoes) {
  auto* Source = TCustomForm::Create<TPanelSource>(nullptr);
  auto* Panel = dynamic_cast<TPanel*>(Source->FindComponent("Panel1"));
  ASSERT_NE(Panel, nullptr);
  TKxTabSheet* Host = AddSheet("Host");
  // Handing over a panel directly makes the sheet a borrower only: the source form stays the
  // test's to free, unlike a form the sheet made from a name.
  Host->SetHostedPanel(Panel);
  EXPECT_EQ(Panel->Parent(), Host);
  Host->Free();
  EXPECT_EQ(Panel->Parent(), Source) << "returned before the sheet's children were freed";
  // The single child is the label Note.
  EXPECT_EQ(Panel->ControlCount(), 1) << "with its own children";
  Source->Free();
}

TEST_F(HostedPanelTest, TheHostFormFreedWhileTheSheetLives) {
  auto* Source = TCustomForm::Create<TPanelSource>(nullptr);
  TKxTabSheet* Host = AddSheet("Host");
  Host->SetHostedPanel(dynamic_cast<TPanel*>(Source->FindComponent("Panel1")));
  ShowForm();
  Pages->SetActivePage(Host);
  Pump();
  // The reverse order: the panel is destroyed with its form while it is still a child of the
  // visible sheet.
  Source->Free();
  EXPECT_EQ(Host->HostedPanel(), nullptr) << "the sheet heard that the panel went";
  EXPECT_EQ(Host->ControlCount(), 0);
  // Painting and handling messages afterwards would touch the panel again if the sheet still held
  // on to it.
  Form->Repaint();
  Pump();
  Host->Free();
}

TEST_F(HostedPanelTest, FreeingTheSheetFreesTheFormItMade) {
  TKxTabSheet* Host = AddSheet("Host");
  Host->SetHostedPanelName("TPanelSource.Panel1");
  TComponentRef<TPanel> Panel(Host->HostedPanel());
  ASSERT_EQ(TPanelSource::Alive, 1);
  // Only the sheet is freed here. The form was made from a name, so it belongs to the sheet and
  // takes the panel with it.
  Host->Free();
  EXPECT_EQ(TPanelSource::Alive, 0);
  EXPECT_EQ(Panel.Get(), nullptr);
}

}  // namespace
