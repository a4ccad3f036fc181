// Forms read from their form files: components made and parented, events
// bound by name, layout and showing after loading, writing back.
#include "platform/vcl/VclTestSupport.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"

using namespace vcltest;

namespace {

// Builds forms from form file text and checks the component tree, the bound events, the layout,
// the read errors and the text written back. TCustomForm::Create reads the text registered under
// the class name, makes the components it lists, and ties event names such as DotClick to the
// methods that the form registered in its constructor. The fixture registers this sample before
// each test and removes it afterwards. A test that needs a variation edits a copy and registers it
// before it creates the form.
const char* const SampleForm = R"(object SampleForm: TSampleForm
  Left = 40
  Top = 30
  Caption = 'Sample'
  ClientHeight = 150
  ClientWidth = 250
  Color = clYellow
  OnCreate = FormCreate
  OnShow = FormShow
  object Bar: TSolidWindow
    Left = 0
    Top = 0
    Width = 100
    Height = 40
    Align = alTop
    TabOrder = 0
    object Dot: TSolidGraphic
      Left = 5
      Top = 6
      Width = 20
      Height = 20
      Hint = 'A dot'
      OnClick = DotClick
      OnMouseDown = DotMouseDown
    end
  end
  object Body: TSolidWindow
    Left = 0
    Top = 0
    Width = 10
    Height = 10
    Align = alClient
    TabOrder = 1
  end
end
)";

class TSampleForm : public TForm {
  KX_CLASS(TSampleForm, TForm)
public:
  explicit TSampleForm(TComponent* AOwner) : TForm(AOwner) {
    // The handlers are registered in the constructor so that the names are known when the file is
    // read. Each string must match the spelling in the form text.
    RegisterHandler("FormCreate", &TSampleForm::FormCreate);
    RegisterHandler("FormShow", &TSampleForm::FormShow);
    RegisterHandler("DotClick", &TSampleForm::DotClick);
    RegisterHandler("DotMouseDown", &TSampleForm::DotMouseDown);
  }
  Log Events;
  // Stays -1 if FormCreate never ran and becomes -2 if it ran but found no Body; otherwise it is
  // Body's width at that moment.
  int BodyWidthAtCreate = -1;

  void FormCreate(TObject* Sender) {
    // Everything is read, named and laid out when OnCreate runs.
    auto* Body = dynamic_cast<TControl*>(FindComponent("Body"));
    BodyWidthAtCreate = Body ? Body->Width() : -2;
    Events.push_back(std::string("create ") + (Sender == this ? "self" : "other"));
  }
  void FormShow(TObject*) { Events.push_back("show"); }
  void DotClick(TObject* Sender) { Events.push_back("click " + static_cast<TComponent*>(Sender)->Name()); }
  void DotMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Events.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
  }
};

class FormFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The reader has only class names to go by, so each class that the text mentions must be
    // registered before a form is created.
    RegisterClasses({TSolidWindow::StaticClass(), TSolidGraphic::StaticClass(), TSampleForm::StaticClass()});
    RegisterFormFile("TSampleForm", SampleForm);
  }
  void TearDown() override {
    // Form stays null in tests that expect creation to fail or that free their form themselves.
    // The registration is removed afterwards, so no later test picks up this text.
    if (Form) Form->Free();
    UnregisterFormFile("TSampleForm");
    Pump();
  }
  TSampleForm* Form = nullptr;
};

TEST_F(FormFileTest, ReadsComponentsPropertiesAndLayout) {
  Form = TCustomForm::Create<TSampleForm>(nullptr);
  EXPECT_EQ(Form->Name(), "SampleForm");
  EXPECT_EQ(Form->Caption(), "Sample");
  EXPECT_EQ(Form->Color(), clYellow);
  EXPECT_EQ(Form->Left(), 40);
  EXPECT_EQ(Form->ClientWidth(), 250);
  EXPECT_EQ(Form->ClientHeight(), 150);
  auto* Bar = dynamic_cast<TSolidWindow*>(Form->FindComponent("Bar"));
  auto* Dot = dynamic_cast<TSolidGraphic*>(Form->FindComponent("Dot"));
  auto* Body = dynamic_cast<TSolidWindow*>(Form->FindComponent("Body"));
  ASSERT_TRUE(Bar && Dot && Body);
  EXPECT_EQ(Bar->Parent(), Form);
  EXPECT_EQ(Dot->Parent(), Bar);
  // Bar is Dot's parent, but the form owns it; that is why FindComponent on the form finds the
  // nested control.
  EXPECT_EQ(Dot->Owner(), Form);
  EXPECT_EQ(Dot->Hint(), "A dot");
  // The file says 100 wide. Alignment to the top stretches Bar to the client width of 250 and
  // keeps its height of 40.
  EXPECT_EQ(Bar->BoundsRect(), (RECT{0, 0, 250, 40}));
  // Body is 10 by 10 in the file but fills what Bar leaves: from 40 down to 150, so 110 high.
  EXPECT_EQ(Body->BoundsRect(), (RECT{0, 40, 250, 150}));
  // 250 and not the 10 from the file, so the alignment had already run when OnCreate was called.
  EXPECT_EQ(Form->BodyWidthAtCreate, 250);
  EXPECT_EQ(Dot->Color(), clYellow) << "ParentColor comes through Loaded";
  EXPECT_FALSE(Dot->ComponentState().Contains(csLoading));
  // The sample has no Visible line, so creating the form must not show it, and the log holds no
  // show entry.
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(Join(Form->Events), "create self");
}

TEST_F(FormFileTest, EventsAreBoundByName) {
  Form = TCustomForm::Create<TSampleForm>(nullptr);
  Form->SetBorderStyle(bsNone);
  Form->Show();
  Pump();
  auto* Dot = dynamic_cast<TControl*>(Form->FindComponent("Dot"));
  // The click lands at 3,4 inside Dot. The log shows the same pair, so the handler gets
  // coordinates relative to the control, and the mouse-down comes before the click.
  const POINT P = Dot->ClientToScreen(POINT{3, 4});
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  EXPECT_EQ(Join(Form->Events), "create self, show, down 3,4, click Dot");
}

TEST_F(FormFileTest, VisibleInTheFileShowsOnceTheFormIsComplete) {
  std::string Text = SampleForm;
  // This puts Visible ahead of the event lines and the child objects. A form that showed itself as
  // soon as the property was read would miss OnShow and have no children yet.
  Text.insert(Text.find("  OnCreate"), "  Visible = True\n");
  // Registering the same class name again replaces the text from SetUp, and TearDown still removes
  // it by that name.
  RegisterFormFile("TSampleForm", Text);
  Form = TCustomForm::Create<TSampleForm>(nullptr);
  EXPECT_TRUE(Form->Showing());
  EXPECT_EQ(Join(Form->Events), "create self, show");
}

TEST_F(FormFileTest, CreateFormMakesTheFirstFormTheMainForm) {
  TCustomForm* OldMain = Application->MainForm();
  // CreateForm picks a main form while there is none, so the current one is set aside here and put
  // back at the end for other tests.
  Application->SetMainForm(nullptr);
  TSampleForm* Made = nullptr;
  Application->CreateForm(Made);
  ASSERT_NE(Made, nullptr);
  EXPECT_EQ(Application->MainForm(), Made);
  EXPECT_EQ(Made->Owner(), Application);
  // Made is not stored in Form, so the test frees it itself; freeing the main form must also clear
  // MainForm.
  Made->Free();
  EXPECT_EQ(Application->MainForm(), nullptr);
  Application->SetMainForm(OldMain);
}

TEST_F(FormFileTest, ABadFileRaisesAReadErrorAndLeavesNoForm) {
  std::string Text = SampleForm;
  // The line lands inside Dot, which has no such property. By then the form, Bar and Dot have been
  // started, so the error has to undo a half-built tree.
  Text.insert(Text.find("    Hint"), "      Wobble = 3\n");
  RegisterFormFile("TSampleForm", Text);
  const int Forms = Screen->FormCount();
  EXPECT_THROW(TCustomForm::Create<TSampleForm>(nullptr), EReadError);
  // The count must be back to what it was: the unfinished form may not stay in the screen's list.
  EXPECT_EQ(Screen->FormCount(), Forms);
}

TEST_F(FormFileTest, WritingTheFormGivesBackWhatDiffersFromTheDefaults) {
  Form = TCustomForm::Create<TSampleForm>(nullptr);
  const std::string Text = WriteComponentToString(Form);
  EXPECT_NE(Text.find("object Dot: TSolidGraphic"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Align = alTop"), std::string::npos) << Text;
  EXPECT_NE(Text.find("OnClick = DotClick"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Color = clYellow"), std::string::npos) << Text;
  // Defaults and inherited values are not written.
  const std::string DotPart = Text.substr(Text.find("object Dot"));
  EXPECT_EQ(DotPart.find("Visible"), std::string::npos) << Text;
  EXPECT_EQ(DotPart.find("Color"), std::string::npos) << "follows its parent: " << Text;
  EXPECT_EQ(DotPart.find("Font"), std::string::npos) << Text;
  EXPECT_EQ(DotPart.find("Enabled"), std::string::npos) << Text;
}

}  // namespace

namespace {

// A form whose window has a sunken edge of its own (non-client pixels).
class TEdgedForm : public TSampleForm {
  KX_CLASS(TEdgedForm, TSampleForm)
public:
  using TSampleForm::TSampleForm;

protected:
  void CreateParams(TCreateParams& Params) override {
    TSampleForm::CreateParams(Params);
    // Added after the inherited call has filled Params, so the edge joins the other styles and is
    // not overwritten by them.
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  }
};

TEST_F(FormFileTest, ClientSizeFromTheFileHoldsOnceTheFramedWindowExists) {
  std::string Text = SampleForm;
  // 11 is the length of TSampleForm. The first match is the class name in the header line, so the
  // object keeps its name and only its class changes.
  Text.replace(Text.find("TSampleForm"), 11, "TEdgedForm");
  RegisterFormFile("TEdgedForm", Text);
  RegisterClass(TEdgedForm::StaticClass());
  Form = TCustomForm::Create<TEdgedForm>(nullptr);
  // The text is needed only while the form is created, and TearDown removes just the TSampleForm
  // entry.
  UnregisterFormFile("TEdgedForm");
  Form->Show();
  Pump();
  EXPECT_EQ(Form->ClientWidth(), 250);
  EXPECT_EQ(Form->ClientHeight(), 150);
  EXPECT_GT(Form->Width(), 250) << "the frame comes on top of the client area";
  auto* Body = dynamic_cast<TControl*>(Form->FindComponent("Body"));
  EXPECT_EQ(Body->BoundsRect(), (RECT{0, 40, 250, 150}));
}

TEST_F(FormFileTest, ConstraintsAreReadAsASubObject) {
  std::string Text = SampleForm;
  Text.insert(Text.find("    Align = alClient"), "    Constraints.MaxWidth = 200\n    Constraints.MinHeight = 30\n");
  RegisterFormFile("TSampleForm", Text);
  Form = TCustomForm::Create<TSampleForm>(nullptr);
  auto* Body = dynamic_cast<TControl*>(Form->FindComponent("Body"));
  EXPECT_EQ(Body->Constraints()->MaxWidth(), 200);
  EXPECT_EQ(Body->Constraints()->MinHeight(), 30);
  // Body is aligned to fill 250 but MaxWidth holds it at 200, so constraints win over alignment.
  EXPECT_EQ(Body->Width(), 200);
  const std::string Written = WriteComponentToString(Form);
  EXPECT_NE(Written.find("Constraints.MaxWidth = 200"), std::string::npos) << Written;
  // MaxHeight was never set, so it must not be written: a sub-object is stored property by
  // property, not as a whole.
  EXPECT_EQ(Written.find("Constraints.MaxHeight"), std::string::npos) << Written;
}

}  // namespace

namespace {

class TFormWithList : public TForm {
  KX_CLASS(TFormWithList, TForm)
public:
  explicit TFormWithList(TComponent* AOwner) : TForm(AOwner) {}
};

TEST(FormFileComponents, ComponentsWithoutAParentAreWrittenAndReadBack) {
  TCustomForm* Written = TCustomForm::Create<TForm>(nullptr);
  Written->SetName("FormWithList");
  // The form owns the list, but the list has no parent. Writing has to find it through ownership,
  // since a walk over child controls would miss it.
  auto* List = new TImageList(Written);
  List->SetName("Pictures");
  List->SetSize(20, 20);
  auto* Bar = new TPanel(Written);
  // Bar is made after the list yet must be written before it, so the order in the text is not the
  // order of creation.
  Bar->SetName("Bar");
  Bar->SetParent(Written);
  std::string Text = WriteComponentToString(Written);
  Written->Free();
  EXPECT_NE(Text.find("object Pictures: TImageList"), std::string::npos) << Text;
  EXPECT_LT(Text.find("object Bar"), Text.find("object Pictures")) << "the controls, then the components without a parent";
  // The 7 characters of the form's class are swapped for a class with a name of its own, so the
  // text can be registered without giving plain TForm a form file.
  Text.replace(Text.find(": TForm"), 7, ": TFormWithList");
  RegisterFormFile("TFormWithList", Text);
  TCustomForm* Read = TCustomForm::Create<TFormWithList>(nullptr);
  auto* ReadList = dynamic_cast<TImageList*>(Read->FindComponent("Pictures"));
  ASSERT_NE(ReadList, nullptr);
  EXPECT_EQ(ReadList->Width(), 20);
  Read->Free();
}

}  // namespace

namespace {

class TNestingFormA : public TForm {
  KX_CLASS(TNestingFormA, TForm)
public:
  using TForm::TForm;
};
class TNestingFormB : public TForm {
  KX_CLASS(TNestingFormB, TForm)
public:
  using TForm::TForm;
};

// Registers the classes and form files of one case and removes them again.
struct NestedForms {
  // An empty B means that only A gets a file. The destructor still asks for both names to be
  // removed and leaves the classes registered.
  NestedForms(const std::string& A, const std::string& B) {
    RegisterClasses({TNestingFormA::StaticClass(), TNestingFormB::StaticClass(), TSolidWindow::StaticClass()});
    RegisterFormFile("TNestingFormA", A);
    if (!B.empty()) RegisterFormFile("TNestingFormB", B);
  }
  ~NestedForms() {
    UnregisterFormFile("TNestingFormA");
    UnregisterFormFile("TNestingFormB");
  }
};

// Returns the text of the read error, or a fixed phrase when nothing was raised, so a failed
// search prints something readable. Other exceptions pass through.
std::string ReadErrorOf(const std::function<void()>& Make) {
  try {
    Make();
  } catch (const EReadError& E) {
    return E.Message();
  }
  return "no error";
}

}  // namespace

TEST(NestedFormFiles, AFormFileThatHoldsItsOwnClassRaisesAReadError) {
  // Building Inner would read the same file again, and so on without end. The reader must notice
  // that the class is already being built and name the chain in its message.
  NestedForms Files("object A: TNestingFormA\n  object Inner: TNestingFormA\n  end\nend\n", "");
  const int Forms = Screen->FormCount();
  const std::string Message = ReadErrorOf([] { TCustomForm::Create<TNestingFormA>(nullptr); });
  EXPECT_NE(Message.find("The form file of TNestingFormA is read while a TNestingFormA is being built from it "
                         "(TNestingFormA > TNestingFormA)"),
            std::string::npos)
      << Message;
  EXPECT_EQ(Screen->FormCount(), Forms) << "nothing is left of the forms begun";
}

TEST(NestedFormFiles, FormFilesThatHoldEachOtherRaiseAReadError) {
  // Here neither file holds its own class. A opens B, B opens A again, and only the chain across
  // both files shows the loop.
  NestedForms Files("object A: TNestingFormA\n  object B1: TNestingFormB\n  end\nend\n",
                    "object B: TNestingFormB\n  object A1: TNestingFormA\n  end\nend\n");
  const int Forms = Screen->FormCount();
  const std::string Message = ReadErrorOf([] { TCustomForm::Create<TNestingFormA>(nullptr); });
  EXPECT_NE(Message.find("(TNestingFormA > TNestingFormB > TNestingFormA)"), std::string::npos) << Message;
  EXPECT_EQ(Screen->FormCount(), Forms);
  // A form of the other class inside is fine while it does not come back.
  RegisterFormFile("TNestingFormB", "object B: TNestingFormB\n  object Panel: TSolidWindow\n  end\nend\n");
  // A's file is unchanged and failed a moment ago. That it loads now also shows that the failed
  // build left neither class marked as still being read.
  auto* A = TCustomForm::Create<TNestingFormA>(nullptr);
  EXPECT_NE(A->FindComponent("B1"), nullptr);
  A->Free();
}

TEST(NestedFormFiles, TheNestingLimitCountsAcrossNestedFormFiles) {
  // Each file nests 60 windows, within the limit alone but not together.
  auto Deep = [](const std::string& Head, const std::string& Inner) {
    std::string Text = Head + "\n";
    // The windows are opened one inside the other and closed only after Inner, so Inner sits below
    // all 60.
    for (int I = 0; I < 60; ++I) Text += "object W" + std::to_string(I) + ": TSolidWindow\n";
    Text += Inner;
    for (int I = 0; I < 60; ++I) Text += "end\n";
    return Text + "end\n";
  };
  // B1 lies under the 60 windows of A, and its own file adds 60 more. The depth reaches 120
  // windows, which must fail although 60 pass the limit.
  NestedForms Files(Deep("object A: TNestingFormA", "object B1: TNestingFormB\nend\n"),
                    Deep("object B: TNestingFormB", ""));
  const std::string Message = ReadErrorOf([] { TCustomForm::Create<TNestingFormA>(nullptr); });
  EXPECT_NE(Message.find("Nesting too deep"), std::string::npos) << Message;
}
