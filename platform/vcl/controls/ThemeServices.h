// Theme services: the system's visual styles, as far as the controls use
// them.  When themes are enabled, controls draw the named elements of the
// style (explorer-bar group heads and buttons, check boxes, push buttons,
// tab bodies and items, header items) through DrawElement; when they are
// disabled, they draw their classic look themselves.
//
// The look of the elements is this platform's own: a light, blue "task
// pane" style.  Themes are enabled by default; KX_THEMES=0 in the
// environment starts without them, and SetThemesEnabled switches at run
// time, sending WM_THEMECHANGED to every window.
#pragma once

#include "winapi/base/WinTypes.h"

#include <functional>

enum TThemedElement { teButton, teExplorerBar, teHeader, teTab, teToolTip, teWindow };

enum TThemedButton {
  tbButtonDontCare, tbButtonRoot,
  tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled, tbPushButtonDefaulted,
  tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed, tbRadioButtonUncheckedDisabled,
  tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot, tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
  tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedDisabled,
  tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled,
  tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed, tbCheckBoxMixedDisabled,
  tbGroupBoxNormal, tbGroupBoxDisabled,
  tbUserButton
};

enum TThemedExplorerBar {
  tebExplorerBarDontCare, tebExplorerBarRoot,
  tebHeaderBackgroundNormal, tebHeaderBackgroundHot, tebHeaderBackgroundPressed,
  tebHeaderCloseNormal, tebHeaderCloseHot, tebHeaderClosePressed,
  tebHeaderPinNormal, tebHeaderPinHot, tebHeaderPinPressed,
  tebHeaderPinSelectedNormal, tebHeaderPinSelectedHot, tebHeaderPinSelectedPressed,
  tebIEBarMenuNormal, tebIEBarMenuHot, tebIEBarMenuPressed,
  tebNormalGroupBackground,
  tebNormalGroupCollapseNormal, tebNormalGroupCollapseHot, tebNormalGroupCollapsePressed,
  tebNormalGroupExpandNormal, tebNormalGroupExpandHot, tebNormalGroupExpandPressed,
  tebNormalGroupHead,
  tebSpecialGroupBackground,
  tebSpecialGroupCollapseSpecial, tebSpecialGroupCollapseHot, tebSpecialGroupCollapsePressed,
  tebSpecialGroupExpandSpecial, tebSpecialGroupExpandHot, tebSpecialGroupExpandPressed,
  tebSpecialGroupHead
};

enum TThemedHeader {
  thHeaderDontCare, thHeaderRoot,
  thHeaderItemNormal, thHeaderItemHot, thHeaderItemPressed,
  thHeaderItemLeftNormal, thHeaderItemLeftHot, thHeaderItemLeftPressed,
  thHeaderItemRightNormal, thHeaderItemRightHot, thHeaderItemRightPressed,
  thHeaderSortArrowSortedUp, thHeaderSortArrowSortedDown
};

enum TThemedTab {
  ttTabDontCare, ttTabRoot,
  ttTabItemNormal, ttTabItemHot, ttTabItemSelected, ttTabItemDisabled, ttTabItemFocused,
  ttTabItemLeftEdgeNormal, ttTabItemLeftEdgeHot, ttTabItemLeftEdgeSelected, ttTabItemLeftEdgeDisabled, ttTabItemLeftEdgeFocused,
  ttTabItemRightEdgeNormal, ttTabItemRightEdgeHot, ttTabItemRightEdgeSelected, ttTabItemRightEdgeDisabled, ttTabItemRightEdgeFocused,
  ttTabItemBothEdgeNormal, ttTabItemBothEdgeHot, ttTabItemBothEdgeSelected, ttTabItemBothEdgeDisabled, ttTabItemBothEdgeFocused,
  ttTopTabItemNormal, ttTopTabItemHot, ttTopTabItemSelected, ttTopTabItemDisabled, ttTopTabItemFocused,
  ttPane, ttBody
};

enum TThemedToolTip { tttToolTipDontCare, tttToolTipRoot, tttStandardNormal, tttStandardLink };

enum TThemedWindow { twWindowDontCare, twWindowRoot, twDialog };

// One element of the style: which control family, and which of its parts in
// which state (the value of the family's enumeration).
struct TThemedElementDetails {
  TThemedElement Element = teButton;
  int Part = 0;  // the value of the family's enumeration
  int State = 0;
  friend bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

class TThemeServices {
public:
  bool ThemesAvailable() const { return true; }
  bool ThemesEnabled() const { return enabled_; }
  // Switches the visual styles on or off; on a change, every window
  // receives WM_THEMECHANGED, every top-level window WM_SYSCOLORCHANGE (so
  // every control of the framework hears CM_SYSCOLORCHANGE once), and
  // OnThemeChange runs.
  void SetThemesEnabled(bool enabled);
  void ApplyThemeChange();

  TThemedElementDetails GetElementDetails(TThemedButton detail) const { return {teButton, detail, 0}; }
  TThemedElementDetails GetElementDetails(TThemedExplorerBar detail) const { return {teExplorerBar, detail, 0}; }
  TThemedElementDetails GetElementDetails(TThemedHeader detail) const { return {teHeader, detail, 0}; }
  TThemedElementDetails GetElementDetails(TThemedTab detail) const { return {teTab, detail, 0}; }
  TThemedElementDetails GetElementDetails(TThemedToolTip detail) const { return {teToolTip, detail, 0}; }
  TThemedElementDetails GetElementDetails(TThemedWindow detail) const { return {teWindow, detail, 0}; }

  // Draws the element into `rect`, clipped to `clip` when given.  Does
  // nothing while themes are disabled.
  void DrawElement(HDC dc, const TThemedElementDetails& details, const RECT& rect, const RECT* clip = nullptr);
  // Whether the element leaves parts of its rectangle undrawn (the parent
  // background shows through).
  bool HasTransparentParts(const TThemedElementDetails& details) const;
  // The part of `bounds` inside the element's border.
  RECT ContentRect(HDC dc, const TThemedElementDetails& details, const RECT& bounds) const;
  // Paints the parent's background under `window` into `dc` (in the
  // window's client coordinates), by asking the parent to erase and paint
  // its client area into an offset DC.  With `onlyIfTransparent`, does so
  // only for elements with transparent parts.
  void DrawParentBackground(HWND window, HDC dc, const TThemedElementDetails* details, bool onlyIfTransparent,
                            const RECT* bounds = nullptr);

  std::function<void(TThemeServices* sender)> OnThemeChange;

private:
  friend TThemeServices* ThemeServices();
  TThemeServices();
  bool enabled_;
};

// The one theme service of the application.
TThemeServices* ThemeServices();
