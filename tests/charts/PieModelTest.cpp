// The pie's data model: sections, the update lock, settings objects, the
// published properties and their round trip through a form file, refused
// values, and the unit's class registration.
#include <cmath>
#include <limits>

#include "PieTestSupport.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/rtl/Math.h"

using namespace pietest;

namespace {

// Counts the renderings of a pie through its buffer's changes.
struct RenderCounter {
  explicit RenderCounter(TKxPie* Pie) : Pie(Pie) {}
  // Returns 1 if the buffer was redrawn since the last call, otherwise 0; several renderings in
  // between also give 1. The first call only places the marker, so its result is to be ignored.
  int Renders() {
    // A rendering fills the buffer: paint a marker and see it gone.
    const bool Gone = Pie->Buffer()->Canvas()->Pixels(0, 0) != static_cast<TColor>(0x123456);
    Pie->Buffer()->Canvas()->SetPixels(0, 0, static_cast<TColor>(0x123456));
    return Gone ? 1 : 0;
  }
  // Not owned; the pie has to outlive the counter.
  TKxPie* Pie;
};

TEST_F(PieTest, NewPieHasTheDeclaredDefaults) {
  // Created directly, because NewPie would already replace the size and the colour.
  auto* Pie = new TKxPie(Form);
  EXPECT_EQ(Pie->Width(), 160);
  EXPECT_EQ(Pie->Height(), 160);
  EXPECT_EQ(Pie->PieZAngle(), 90);
  EXPECT_EQ(Pie->PieHeight(), 10);
  EXPECT_EQ(Pie->PieLineWidth(), 1);
  EXPECT_EQ(Pie->PieLegendPosition(), lpLeft);
  EXPECT_EQ(Pie->Quality(), smNoSmoothing);
  EXPECT_EQ(Pie->PieShadow()->Angle(), 45);
  EXPECT_EQ(Pie->PieShadow()->Distance(), 10);
  EXPECT_EQ(Pie->PieShadow()->Alpha(), 50);
  EXPECT_EQ(Pie->PieText()->TextType(), ctCaption);
  EXPECT_EQ(Pie->PieText()->TextFrameColor(), clInfoBk);
  EXPECT_TRUE(Pie->ControlStyle().Contains(csReplicatable));
  EXPECT_EQ(Pie->DesignValues(), nullptr);
  TKxPieValue* V = Pie->Values()->Add();
  EXPECT_EQ(V->Value(), 10.0);
  // Without a caption the display name falls back to the class name.
  EXPECT_EQ(V->GetDisplayName(), "TKxPieValue");
  V->SetCaption("Cars");
  EXPECT_EQ(V->GetDisplayName(), "Cars");
}

TEST_F(PieTest, NewSectionsTakePaletteColoursButNeverWhite) {
  auto* Pie = new TKxPie(Form);
  // Section colours are drawn at random; a fixed seed makes the 200 draws the same in each run.
  RandSeed = 1;
  Pie->Values()->BeginUpdate();
  for (int I = 0; I < 200; ++I) {
    const TColor C = Pie->Values()->Add()->Color();
    // White is left out, as such a section could not be told from a white background.
    EXPECT_NE(C, static_cast<TColor>(0xFFFFFF));
    EXPECT_NE(std::find(std::begin(DefaultValueColors), std::end(DefaultValueColors), C), std::end(DefaultValueColors));
  }
  Pie->Values()->EndUpdate();
}

TEST_F(PieTest, DesignTimePieShowsThreeSamples) {
  TComponent* Designer = new TComponent(nullptr);
  // The owner must be in design mode before the pie is created, since the samples are expected
  // right after construction.
  Designer->SetDesigning(true);
  auto* Pie = new TKxPie(Designer);
  ASSERT_NE(Pie->DesignValues(), nullptr);
  ASSERT_EQ(Pie->DesignValues()->Count(), 3);
  const char* Captions[] = {"Tables", "Monitors", "Cars"};
  for (int I = 0; I < 3; ++I) {
    TKxPieValue* V = Pie->DesignValues()->Items(I);
    EXPECT_EQ(V->Caption(), Captions[I]);
    // Sample values are random whole numbers from 10 to 49, so the test checks the range and the
    // missing fraction instead of fixed values.
    EXPECT_GE(V->Value(), 10);
    EXPECT_LT(V->Value(), 50);
    EXPECT_EQ(V->Value(), std::floor(V->Value()));
  }
  // The samples stand in only while the real list is empty; the first section added below takes
  // over the drawing.
  EXPECT_EQ(Pie->GetDrawingValues(), Pie->DesignValues());
  Pie->InitPieData(true);
  EXPECT_GT(Pie->Radius(), 2);
  EXPECT_EQ(Pie->PieRegion(), nullptr);  // no hit regions at design time
  EXPECT_EQ(Pie->GetValueAtXY(80, 80), nullptr);
  Pie->Values()->Add();
  EXPECT_EQ(Pie->GetDrawingValues(), Pie->Values());
  // Frees the pie too, as the designer owns it.
  Designer->Free();
}

TEST_F(PieTest, BorderOffsetIsLimitedToAQuarterOfTheWidth) {
  TKxPie* Pie = NewPie({1});
  // The default width is 160, so 100 is cut to 160 / 4 = 40.
  Pie->SetPieBorderOffset(100);
  EXPECT_EQ(Pie->PieBorderOffset(), 40);
}

TEST_F(PieTest, LegendChangesRenderOnlyWhenTheEntryShows) {
  TKxPie* Pie = NewPie({1, 2});
  TKxPieValue* V = Pie->Values()->Items(0);
  RenderCounter Counter(Pie);
  // Places the marker and drops the result, so that the checks below count only later renderings.
  Counter.Renders();
  V->SetLegend("Hidden");
  EXPECT_EQ(Counter.Renders(), 0) << "Legend without ShowLegend";
  // The text is emptied before the flag is set; otherwise the flag would make the entry visible
  // and a rendering would be right.
  V->SetLegend("");
  V->SetShowLegend(true);
  EXPECT_EQ(Counter.Renders(), 0) << "ShowLegend without a text";
  // Now both the flag and a text are present, so the legend changes and one rendering is due.
  V->SetLegend("Shown");
  EXPECT_EQ(Counter.Renders(), 1);
}

TEST_F(PieTest, UpdateLockDefersRenderingToTheOutermostEndUpdate) {
  TKxPie* Pie = NewPie({1, 2});
  RenderCounter Counter(Pie);
  Counter.Renders();
  Pie->Values()->BeginUpdate();
  // The lock is a counter: it stands at 2 here, falls to 1 at the first EndUpdate, and only 0 lets
  // the rendering through.
  Pie->Values()->BeginUpdate();
  Pie->Values()->Items(0)->SetValue(5);
  Pie->Values()->Add()->SetValue(3);
  Pie->Values()->EndUpdate();
  EXPECT_EQ(Counter.Renders(), 0);
  EXPECT_EQ(Pie->Values()->UpdateLock(), 1);
  Pie->Values()->EndUpdate();
  EXPECT_EQ(Counter.Renders(), 1);
  // The total takes in all changes made under the lock: 5 + 2 + 3 = 10.
  EXPECT_DOUBLE_EQ(Pie->Total(), 10);
}

TEST_F(PieTest, NonFiniteValuesAreRefusedAndChangeNothing) {
  TKxPie* Pie = NewPie({1, 2});
  TKxPieValue* V = Pie->Values()->Items(0);
  const double Max = std::numeric_limits<double>::max();
  EXPECT_THROW(V->SetValue(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(V->SetValue(std::numeric_limits<double>::infinity()), EInvalidOp);
  EXPECT_THROW(V->SetValue(-std::numeric_limits<double>::infinity()), EInvalidOp);
  EXPECT_EQ(V->Value(), 1);
  // The largest double is accepted, since adding the other section's 2 still gives a finite total.
  V->SetValue(Max);
  // The total adds absolute values, so -Max does not cancel Max but doubles it beyond the range of
  // a double.
  EXPECT_THROW(Pie->Values()->Items(1)->SetValue(-Max), EOverflow);  // |a| + |b| overflows
  // The check has to come before the value is stored, or the refused number would stay in the
  // section.
  EXPECT_EQ(Pie->Values()->Items(1)->Value(), 2);
  EXPECT_TRUE(std::isfinite(Pie->Total()));
}

TEST_F(PieTest, AssigningSettingsCopiesEveryMember) {
  TKxPie* A = NewPie({1});
  // The source has three sections and the target one, so the copy must also adjust the number of
  // sections.
  TKxPie* B = NewPie({4, 5, 6});
  B->PieShadow()->SetColor(clRed);
  B->PieShadow()->SetAngle(-30);
  B->PieShadow()->SetDistance(7);
  B->PieShadow()->SetAlpha(200);
  B->PieText()->SetTextType(ctValue);
  B->PieText()->SetTextFrame(true);
  B->PieText()->SetTextFrameColor(clLime);
  B->Values()->Items(1)->SetCaption("Five");
  B->Values()->Items(1)->SetLegend("Legend");
  B->Values()->Items(1)->SetShowLegend(true);
  // The setters copy the contents into the target's own objects, which is why the checks below
  // read the settings back through A.
  A->SetPieShadow(B->PieShadow());
  A->SetPieText(B->PieText());
  A->SetValues(B->Values());
  EXPECT_EQ(A->PieShadow()->Color(), clRed);
  EXPECT_EQ(A->PieShadow()->Angle(), -30);
  EXPECT_EQ(A->PieShadow()->Distance(), 7);
  EXPECT_EQ(A->PieShadow()->Alpha(), 200);
  EXPECT_EQ(A->PieText()->TextType(), ctValue);
  EXPECT_TRUE(A->PieText()->TextFrame());
  EXPECT_EQ(A->PieText()->TextFrameColor(), clLime);
  ASSERT_EQ(A->Values()->Count(), 3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(A->Values()->Items(I)->Value(), B->Values()->Items(I)->Value());
    // Colours came from the random palette, so they are compared with the source and not with
    // constants.
    EXPECT_EQ(A->Values()->Items(I)->Color(), B->Values()->Items(I)->Color());
  }
  EXPECT_EQ(A->Values()->Items(1)->Caption(), "Five");
  EXPECT_EQ(A->Values()->Items(1)->Legend(), "Legend");
  EXPECT_TRUE(A->Values()->Items(1)->ShowLegend());
  EXPECT_DOUBLE_EQ(A->Total(), 15);
}

TEST_F(PieTest, AFailedCopyLosesNothing) {
  TKxPie* Pie = NewPie({1, 2, 3});
  // A font is no pie setting: refused, and the settings stay.
  TFont* Font = new TFont();
  // The cast gets past the compiler, so the refusal has to come from a type check at run time.
  EXPECT_THROW(Pie->SetPieShadow(reinterpret_cast<TKxPieShadow*>(Font)), EConvertError);
  EXPECT_THROW(Pie->SetPieText(reinterpret_cast<TKxPieText*>(Font)), EConvertError);
  // The type must be checked before the old list is emptied; otherwise the three sections would be
  // gone when the exception arrives.
  EXPECT_THROW(Pie->SetValues(reinterpret_cast<TKxPieValues*>(Font)), EConvertError);
  Font->Free();
  EXPECT_EQ(Pie->PieShadow()->Distance(), 10);
  EXPECT_EQ(Pie->PieText()->TextType(), ctCaption);
  ASSERT_EQ(Pie->Values()->Count(), 3);
  EXPECT_EQ(Pie->Values()->Items(2)->Value(), 3);
}

TEST_F(PieTest, EveryPropertySurvivesAFormFile) {
  // Both numbers are exact in binary, so no rounding can blur the comparison after reading.
  TKxPie* Pie = NewPie({1.5, -2.25});
  Pie->SetName("Chart");
  Pie->SetPieBorderOffset(5);
  Pie->SetPieZAngle(40);
  Pie->SetPieHeight(22);
  Pie->SetPieLineColor(clNavy);
  Pie->SetPieLineWidth(3);
  Pie->SetShowLegend(true);
  Pie->SetQuality(smMMXSmoothing4x);
  Pie->SetPieStartAngle(-90);
  Pie->SetPieEdgeColor(EnhancedContrast);
  Pie->SetTransparent(true);
  Pie->SetPieLegendPosition(lpBottom);
  Pie->PieShadow()->SetColor(clGray);
  Pie->PieShadow()->SetAngle(120);
  // Zero is not the default here (distance 10, alpha 50), so it must be written; if left out, the
  // reader would end up with the defaults.
  Pie->PieShadow()->SetDistance(0);
  Pie->PieShadow()->SetAlpha(0);
  Pie->PieText()->SetTextType(ctNone);  // differs from the initial value
  Pie->PieText()->SetTextFrame(true);
  Pie->PieText()->SetTextFrameColor(clYellow);
  Pie->Values()->Items(0)->SetColor(clRed);
  // The apostrophe and the number sign both have a meaning in the string syntax of text form
  // files, so they test the quoting.
  Pie->Values()->Items(0)->SetCaption("It's");
  Pie->Values()->Items(0)->SetLegend("Legend #1");
  Pie->Values()->Items(0)->SetShowLegend(true);
  const std::string Text = WriteComponentToString(Pie);
  EXPECT_EQ(Text.find("Version"), std::string::npos) << Text;

  // Sections created while reading draw a random colour first. Another seed makes it unlikely that
  // a colour missing from the file, such as that of the second section, is matched by chance.
  RandSeed = 7;
  TKxPie* Back = static_cast<TKxPie*>(ReadComponentFromString(Text, nullptr));
  // Writing the copy again compares all stored properties at once; the checks that follow name a
  // few for a clearer failure.
  EXPECT_EQ(WriteComponentToString(Back), Text);
  EXPECT_EQ(Back->PieText()->TextType(), ctNone);
  EXPECT_EQ(Back->PieZAngle(), 40);
  EXPECT_EQ(Back->PieEdgeColor(), EnhancedContrast);
  EXPECT_EQ(Back->PieShadow()->Distance(), 0);
  ASSERT_EQ(Back->Values()->Count(), 2);
  EXPECT_EQ(Back->Values()->Items(1)->Value(), -2.25);
  EXPECT_EQ(Back->Values()->Items(0)->Caption(), "It's");
  Back->Free();

  // A new pie writes none of the pie's own properties.
  auto* Plain = new TKxPie(nullptr);
  Plain->SetName("Plain");
  const std::string PlainText = WriteComponentToString(Plain);
  // Values equal to their defaults are left out of the file, so the declared defaults must agree
  // with what the constructor sets.
  for (const char* Name : {"PieZAngle", "PieHeight", "TextType", "Quality", "PieLegendPosition", "Transparent"})
    EXPECT_EQ(PlainText.find(Name), std::string::npos) << Name << " in " << PlainText;
  Plain->Free();
}

TEST(PieUnit, FormFilesCreateThePieByName) {
  for (const char* Name : {"TKxPie", "TKxPieValue", "TKxPieValues", "TKxPieShadow", "TKxPieText"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
  // Creates the pie from its class name alone, which works only if the class is registered.
  TComponent* C = CreateComponent("TKxPie", nullptr);
  EXPECT_NE(dynamic_cast<TKxPie*>(C), nullptr);
  C->Free();
  // These names must not be found among the published properties, while those in the next list
  // must be.
  for (const char* Hidden : {"Caption", "Hint", "OnResize", "OnMouseEnter"})
    EXPECT_EQ(GetPropInfo(TKxPie::StaticClass(), Hidden), nullptr) << Hidden;
  for (const char* Shown : {"Align", "Font", "Color", "Action", "PopupMenu", "Anchors", "Enabled", "OnClick", "OnMouseMove",
                            "ParentColor", "OnDblClick", "Values", "PieShadow", "PieText", "OnSectorMouseEnter"})
    EXPECT_NE(GetPropInfo(TKxPie::StaticClass(), Shown), nullptr) << Shown;
}

}  // namespace
