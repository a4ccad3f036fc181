// The scroll-bar and check-box vocabulary that controls stream, and where a
// control's vertical scroll bar stands.
#include <gtest/gtest.h>

#include "vcl/Controls.h"
#include "vcl/rtl/SysUtils.h"

namespace {

class TBareControl : public TControl {
  KX_CLASS(TBareControl, TControl)
public:
  explicit TBareControl(TComponent* AOwner) : TControl(AOwner) {}
};

// Restores the locale whatever the test does.
struct LocaleScope {
  // Copies the global when the scope opens, and the destructor puts it back even if the test
  // leaves early. Otherwise a changed SysLocale would reach later tests in the same process.
  TSysLocale Saved = SysLocale;
  ~LocaleScope() { SysLocale = Saved; }
};

}  // namespace

TEST(ScrollVocabulary, EnumerationsStreamTheirFrameworkNames) {
  // Names are checked in both directions, from value to name and from name to value, as writing
  // and reading a stream need them.
  EXPECT_EQ(GetEnumName(TypeInfo<TScrollBarKind>(), sbVertical), "sbVertical");
  EXPECT_EQ(GetEnumValue(TypeInfo<TScrollBarKind>(), "sbHorizontal"), sbHorizontal);
  EXPECT_EQ(GetEnumName(TypeInfo<TScrollBarStyle>(), ssRegular), "ssRegular");
  EXPECT_EQ(GetEnumName(TypeInfo<TScrollBarStyle>(), ssFlat), "ssFlat");
  EXPECT_EQ(GetEnumName(TypeInfo<TScrollBarStyle>(), ssHotTrack), "ssHotTrack");
  EXPECT_EQ(GetEnumName(TypeInfo<TCheckBoxState>(), cbGrayed), "cbGrayed");
  EXPECT_EQ(GetEnumValue(TypeInfo<TCheckBoxState>(), "cbChecked"), cbChecked);
  // An unsigned 16-bit range: two bytes, with 65535 as the largest value.
  EXPECT_EQ(sizeof(TScrollBarInc), 2u);
  EXPECT_EQ(TypeInfo<TScrollBarInc>()->MaxValue, 65535);
  EXPECT_TRUE(NewStyleControls);
}

TEST(ScrollVocabulary, RightToLeftScrollBarNeedsAnAligningModeOnAMiddleEastSystem) {
  LocaleScope Restore;
  // Has no owner, so the test frees it itself.
  TBareControl* Control = new TBareControl(nullptr);
  struct Case {
    bool MiddleEast;
    TBiDiMode Mode;
    bool Expected;
  };
  // Both conditions must hold. A right-to-left mode without the Middle East flag gives false, and
  // so does the flag with a left-to-right mode. With the flag set, bdRightToLeftNoAlign still
  // moves the bar, while bdRightToLeftReadingOnly does not.
  const Case Cases[] = {
      {false, bdRightToLeft, false},          {true, bdLeftToRight, false},
      {true, bdRightToLeft, true},            {true, bdRightToLeftNoAlign, true},
      {true, bdRightToLeftReadingOnly, false},
  };
  for (const Case& C : Cases) {
    SysLocale.MiddleEast = C.MiddleEast;
    Control->SetBiDiMode(C.Mode);
    EXPECT_EQ(Control->UseRightToLeftScrollBar(), C.Expected)
        << "MiddleEast " << C.MiddleEast << ", mode " << GetEnumName(TypeInfo<TBiDiMode>(), C.Mode);
  }
  Control->Free();
}
