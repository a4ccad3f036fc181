// Page controls in form files: the sheets in page order with their tab
// visibility, highlight and hosted panel, read back as written.
#include "PageTestSupport.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"

#include <algorithm>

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

// Supplies the panel that the sheet Third borrows by name; the sheet depends on this form being
// registered before the pages form loads.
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

// ActivePage names a sheet that is defined further down, so the reference can be settled only
// after the sheets have been read. One hidden tab makes page and tab indexes differ, and the
// caption of Third differs from its name, so mixing up the two would show.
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

// Sorting makes the comparison independent of the order in which properties were declared or
// inherited.
std::vector<std::string> PublishedNames(TClass Class) {
  std::vector<std::string> Names;
  for (const TPropInfo* Info : GetPropList(Class)) Names.push_back(Info->Name());
  std::sort(Names.begin(), Names.end());
  return Names;
}

// What form files see of the two classes: the framework control's
// geometry and the Part's own list, nothing else.
TEST(PagePublishing, EachClassPublishesExactlyItsList) {
  std::vector<std::string> Sheet{"Caption", "Color", "Cursor", "Enabled", "Height", "Highlighted",
                                 "Hint", "HostedPanelName", "ImageIndex", "Left", "Name", "OnEnter",
                                 "OnExit", "OnHide", "OnResize", "OnShow", "PageIndex", "ParentColor",
                                 "Precreate", "TabVisible", "Tag", "Top", "Visible", "Width"};
  // Sorted by the same rule as the names being compared, so the list above may be kept in whatever
  // order reads best.
  std::sort(Sheet.begin(), Sheet.end());
  EXPECT_EQ(PublishedNames(TKxTabSheet::StaticClass()), Sheet);
  std::vector<std::string> Pages{
      "ActivePage", "Align", "Anchors", "BiDiMode", "Constraints", "Cursor", "DockSite", "DragCursor",
      "DragKind", "DragMode", "Enabled", "Font", "Height", "Hint", "HotTrack", "Images", "Left", "MultiLine",
      "Name", "OnChange", "OnChanging", "OnContextPopup", "OnDockDrop", "OnDockOver", "OnDragDrop",
      "OnDragOver", "OnDrawTab", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnGetImageIndex",
      "OnGetSiteInfo", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize", "OnStartDock", "OnStartDrag",
      "OnUnDock", "OwnerDraw", "ParentBiDiMode", "ParentFont", "ParentShowHint", "PopupMenu", "RaggedRight",
      "ScrollOpposite", "ShowHint", "ShowTabs", "Style", "TabHeight", "TabIndex", "TabOrder", "TabPosition",
      "TabStop", "TabWidth", "Tag", "Top", "Version", "Visible", "Width"};
  std::sort(Pages.begin(), Pages.end());
  // The whole list must match: a property published or withdrawn, even in a base class, fails here
  // until the list is changed too.
  EXPECT_EQ(PublishedNames(TKxPageControl::StaticClass()), Pages);
  const TPropInfo* TabIndex = GetPropInfo(TKxPageControl::StaticClass(), "TabIndex");
  ASSERT_NE(TabIndex, nullptr);
  // A value equal to the declared default is left out of form files, so -1, no tab selected, is
  // what a missing TabIndex stands for.
  EXPECT_EQ(TabIndex->DefaultOrd(), -1);
  const TPropInfo* Color = GetPropInfo(TKxTabSheet::StaticClass(), "Color");
  ASSERT_NE(Color, nullptr);
  // The default is kept as a plain ordinal and has to be cast back to a colour for the comparison.
  EXPECT_EQ(static_cast<TColor>(Color->DefaultOrd()), clWindow);
}

class PageStreamingTest : public ::testing::Test {
protected:
  // Registers only what does not vary between loads. The text for TPagesForm comes from Load, and
  // TearDown removes both.
  void SetUp() override {
    RegisterClasses({TPagesForm::StaticClass(), TPanelDonor::StaticClass()});
    RegisterFormFile("TPanelDonor", DonorForm);
  }
  void TearDown() override {
    UnregisterFormFile("TPagesForm");
    UnregisterFormFile("TPanelDonor");
    Pump();
  }
  // The text must be registered before Create, which finds it through the class. The form has no
  // owner, so the caller has to free it. The round trip calls this twice, the second time with the
  // text just written.
  static TPagesForm* Load(const std::string& Text) {
    RegisterFormFile("TPagesForm", Text);
    return TCustomForm::Create<TPagesForm>(nullptr);
  }
  // Shared by the original and the reloaded form, so both are held to the same expectations. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  static void ExpectTheSamePages(TPagesForm* Form) {
    auto* Pages = dynamic_cast<TKxPageControl*>(Form->FindComponent("Pages"));
    ASSERT_NE(Pages, nullptr);
    ASSERT_EQ(Pages->PageCount(), 4);
    const char* Names[] = {"First", "Hidden", "Marked", "Third"};
    for (int I = 0; I < 4; ++I) EXPECT_EQ(Pages->Pages(I)->Name(), Names[I]);
    EXPECT_TRUE(Pages->ShowTabs());
    EXPECT_EQ(Pages->ActivePage()->Name(), "Third");
    EXPECT_FALSE(Pages->Pages(1)->TabVisible());
    // Four pages but three tabs, because Hidden has none.
    EXPECT_EQ(Pages->Tabs()->Count(), 3);
    EXPECT_TRUE(Pages->Pages(2)->Highlighted());
    // Marked is page 2 but tab 1, so the tab index is asked for instead of reusing the page index.
    EXPECT_TRUE(Pages->TabHighlighted(Pages->Pages(2)->GetTabIndex())) << "the highlight survives the load";
    EXPECT_EQ(Pages->Pages(2)->ImageIndex(), 2);
    ASSERT_NE(Pages->Pages(3)->HostedPanel(), nullptr);
    EXPECT_EQ(Pages->Pages(3)->HostedPanel()->Name(), "Lent");
    // Third is page 3; with Hidden left out, its tab is number 2.
    EXPECT_EQ(Pages->TabIndex(), 2);
  }
};

TEST_F(PageStreamingTest, APageControlReadsAndWritesItsSheets) {
  TPagesForm* Form = Load(PagesForm);
  ExpectTheSamePages(Form);
  // The form is freed once its text is taken, so the second load can draw on nothing but that
  // text. The searches below start property names with a space: " Visible =" must be absent, while
  // "TabVisible = False", which contains the same word, must be there.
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
  // Sheets are written in page order, so a smaller position in the text means an earlier page.
  EXPECT_LT(Written.find("object First"), Written.find("object Hidden"));
  TPagesForm* Again = Load(Written);
  ExpectTheSamePages(Again);
  Again->Free();
}

TEST_F(PageStreamingTest, TheWrittenOrderIsThePageOrder) {
  TPagesForm* Form = Load(PagesForm);
  auto* Pages = dynamic_cast<TKxPageControl*>(Form->FindComponent("Pages"));
  // Moves Third from the end to the front without touching the other sheets, so the order in the
  // text can change only through the page index.
  Pages->Pages(3)->SetPageIndex(0);
  const std::string Written = WriteComponentToString(Form);
  Form->Free();
  // A sheet missing from the text gives npos, the largest position, so the check also fails if
  // Third was not written at all.
  EXPECT_LT(Written.find("object Third"), Written.find("object First")) << Written;
}

}  // namespace
