// Page controls in form files: the sheets in page order with their tab
// visibility, highlight and hosted panel, read back as written.
#include "PageTestSupport.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"

using namespace pagetest;

namespace {

class TPagesForm : public TForm {
  KX_CLASS(TPagesForm, TForm)
public:
  using TForm::TForm;
};

class TPanelDonor : public TForm {
  KX_CLASS(TPanelDonor, TForm)
public:
  using TForm::TForm;
};

const char* const DonorForm = R"(object PanelDonor: TPanelDonor
  object Lent: TPanel
    Left = 0
    Top = 0
    Width = 80
    Height = 40
    Caption = 'Lent'
  end
end
)";

const char* const PagesForm = R"(object PagesForm: TPagesForm
  ClientHeight = 240
  ClientWidth = 320
  object Pages: TKxPageControl
    Left = 0
    Top = 0
    Width = 320
    Height = 240
    ActivePage = Third
    ShowTabs = True
    TabOrder = 0
    object First: TKxTabSheet
      Caption = 'First'
    end
    object Hidden: TKxTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
    object Marked: TKxTabSheet
      Caption = 'Marked'
      Highlighted = True
      ImageIndex = 2
    end
    object Third: TKxTabSheet
      Caption = 'Hosting'
      HostedPanelName = 'TPanelDonor.Lent'
    end
  end
end
)";

class PageStreamingTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterClasses({TPagesForm::StaticClass(), TPanelDonor::StaticClass()});
    RegisterFormFile("TPanelDonor", DonorForm);
  }
  void TearDown() override {
    UnregisterFormFile("TPagesForm");
    UnregisterFormFile("TPanelDonor");
    Pump();
  }
  static TPagesForm* Load(const std::string& Text) {
    RegisterFormFile("TPagesForm", Text);
    return TCustomForm::Create<TPagesForm>(nullptr);
  }
  static void ExpectTheSamePages(TPagesForm* Form) {
    auto* Pages = dynamic_cast<TKxPageControl*>(Form->FindComponent("Pages"));
    ASSERT_NE(Pages, nullptr);
    ASSERT_EQ(Pages->PageCount(), 4);
    const char* Names[] = {"First", "Hidden", "Marked", "Third"};
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Pages->Pages(I)->Name(), Names[I]);
    EXPECT_TRUE(Pages->ShowTabs());
    EXPECT_EQ(Pages->ActivePage()->Name(), "Third");
    EXPECT_FALSE(Pages->Pages(1)->TabVisible());
    EXPECT_EQ(Pages->Tabs()->Count(), 3);
    EXPECT_TRUE(Pages->Pages(2)->Highlighted());
    EXPECT_TRUE(Pages->TabHighlighted(Pages->Pages(2)->GetTabIndex())) << "the highlight survives the load";
    EXPECT_EQ(Pages->Pages(2)->ImageIndex(), 2);
    ASSERT_NE(Pages->Pages(3)->HostedPanel(), nullptr);
    EXPECT_EQ(Pages->Pages(3)->HostedPanel()->Name(), "Lent");
    EXPECT_EQ(Pages->TabIndex(), 2);
  }
};

TEST_F(PageStreamingTest, APageControlReadsAndWritesItsSheets) {
  TPagesForm* Form = Load(PagesForm);
  ExpectTheSamePages(Form);
  const std::string Written = WriteComponentToString(Form);
  Form->Free();
  // Only what differs from the defaults, and never the hosted panel itself
  // (it belongs to the donor form).
  for (const char* Absent :
       {" PageIndex =", " Visible =", " TabIndex =", " Precreate =", "object Lent", " Version =", " Align ="})
    EXPECT_EQ(Written.find(Absent), std::string::npos) << Absent << " in\n" << Written;
  for (const char* Present : {"TabVisible = False", "Highlighted = True", "HostedPanelName = 'TPanelDonor.Lent'",
                              "ActivePage = Third", "ShowTabs = True"})
    EXPECT_NE(Written.find(Present), std::string::npos) << Present << " not in\n" << Written;
  EXPECT_LT(Written.find("object First"), Written.find("object Hidden"));
  TPagesForm* Again = Load(Written);
  ExpectTheSamePages(Again);
  Again->Free();
}

TEST_F(PageStreamingTest, TheWrittenOrderIsThePageOrder) {
  TPagesForm* Form = Load(PagesForm);
  auto* Pages = dynamic_cast<TKxPageControl*>(Form->FindComponent("Pages"));
  Pages->Pages(3)->SetPageIndex(0);
  const std::string Written = WriteComponentToString(Form);
  Form->Free();
  EXPECT_LT(Written.find("object Third"), Written.find("object First")) << Written;
}

}  // namespace
