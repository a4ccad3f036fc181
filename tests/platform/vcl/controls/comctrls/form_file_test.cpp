// Header and tab controls written to a form file and read back: the
// published properties, the section collection and the tab list.
#include "ComCtrlsTestSupport.h"

#include "vcl/classes/Filer.h"

using namespace comctrlstest;

namespace {

class ComCtrlsFormFileTest : public ControlTest {};

TEST_F(ComCtrlsFormFileTest, ControlsSurviveARoundTrip) {
  Form->SetName("Holder");
  auto* Header = new THeaderControl(Form);
  Header->SetName("Columns");
  Header->SetParent(Form);
  Header->SetStyle(hsFlat);
  THeaderSection* S = Header->Sections()->Add();
  S->SetText("Name");
  S->SetWidth(120);
  S->SetMinWidth(30);
  S->SetAlignment(taRightJustify);
  // This section gets a text and nothing else, so that its width can be checked against the
  // default of 50 after reading.
  Header->Sections()->Add()->SetText("Size");
  auto* Tabs = new TTabControl(Form);
  Tabs->SetName("Pages");
  Tabs->SetParent(Form);
  Tabs->Tabs()->Add("One");
  Tabs->Tabs()->Add("Two");
  Tabs->Tabs()->Add("Three");
  // Index 2 is the last of the three tabs, so it is set once they exist.
  Tabs->SetTabIndex(2);
  Tabs->SetTabPosition(tpBottom);
  Tabs->SetMultiLine(true);
  const std::string Text = WriteComponentToString(Form);
  EXPECT_NE(Text.find("object Columns: THeaderControl"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("Align = alTop"), std::string::npos) << "the header's default alignment is not written";
  // The strings have to stand before the index in the text, because on reading an index of 2 fits
  // only when three tabs are already there.
  EXPECT_LT(Text.find("Tabs.Strings"), Text.find("TabIndex = 2")) << Text;

  // The copy starts without controls, so whatever is found in it below came from the text. It has
  // no owner and is freed by hand at the end.
  TCustomForm* Copy = TCustomForm::Create<TForm>(nullptr);
  Copy->SetName("Other");
  ReadComponentFromString(Text, Copy);
  // The cast gives null for a missing component and for one of the wrong class, and the assert
  // below stops the test in both cases.
  auto* ReadHeader = dynamic_cast<THeaderControl*>(Copy->FindComponent("Columns"));
  auto* ReadTabs = dynamic_cast<TTabControl*>(Copy->FindComponent("Pages"));
  ASSERT_TRUE(ReadHeader && ReadTabs) << Text;
  EXPECT_EQ(ReadHeader->Style(), hsFlat);
  ASSERT_EQ(ReadHeader->Sections()->Count(), 2);
  EXPECT_EQ(ReadHeader->Sections()->Items(0)->Text(), "Name");
  EXPECT_EQ(ReadHeader->Sections()->Items(0)->Width(), 120);
  EXPECT_EQ(ReadHeader->Sections()->Items(0)->MinWidth(), 30);
  EXPECT_EQ(ReadHeader->Sections()->Items(0)->Alignment(), taRightJustify);
  EXPECT_EQ(ReadHeader->Sections()->Items(1)->Width(), 50);
  ASSERT_EQ(ReadTabs->Tabs()->Count(), 3);
  EXPECT_EQ(ReadTabs->Tabs()->Strings(1), "Two");
  EXPECT_EQ(ReadTabs->TabIndex(), 2);
  EXPECT_EQ(ReadTabs->TabPosition(), tpBottom);
  EXPECT_TRUE(ReadTabs->MultiLine());
  Copy->Free();
}

}  // namespace
