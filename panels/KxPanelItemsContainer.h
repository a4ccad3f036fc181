// KxPanelItemsContainer: the base of the panel and of the panel body, and the
// private messages with which the panel family talks.
//
// A container keeps the framework's automatic alignment away from the link
// items it holds while the panel places them itself: the framework aligns
// the other children, the items keep the positions their panel gave them.
#pragma once

#include "foundation/KxCommon.h"

// ---- Private messages of the panel family (always sent synchronously) ----
inline constexpr UINT PM_HEADERCLICK = 0x501;          // header -> panel: WParam 0 collapse, 1 expand
inline constexpr UINT PM_HEADEREDGECHANGE = 0x502;     // header -> panel: WParam the new EdgeWidth
inline constexpr UINT PM_FORCERESIZE = 0x503;          // group -> panel: WParam the new width
inline constexpr UINT PM_PANELMOVED = 0x504;           // panel -> group: LParam >= 1 re-stack always
inline constexpr UINT PM_FOCUSITEM = 0x505;            // -> panel: WParam > 0 next; LParam != 0 clear
inline constexpr UINT PM_HEADERKEYDOWN = 0x506;        // header -> panel: WParam the key; > 0 handled
inline constexpr UINT PM_HEADERCANCHANGESIZE = 0x507;  // header -> panel: > 0 the header keeps its bounds
inline constexpr UINT PM_HEADERSIZECHANGE = 0x508;     // header -> panel: WParam width, LParam height
inline constexpr UINT PM_PANELSTARTANIMATE = 0x509;    // panel -> group: WParam the panel
inline constexpr UINT PM_PANELSTOPANIMATE = 0x50A;     // panel -> group: WParam the panel
inline constexpr UINT PM_PANELANIMATIONSTEP = 0x50B;   // panel -> group: WParam the panel, LParam the change
inline constexpr UINT PM_HEADERFOCUS = 0x50C;          // panel -> header: WParam > 0 show focus
inline constexpr UINT PM_PANELITEMMOVED = 0x601;       // item -> panel: WParam the item
inline constexpr UINT PM_ITEMCLICK = 0x602;            // item -> panel: WParam the item
inline constexpr UINT PM_FOCUS = 0x603;                // panel -> item: WParam > 0 focused

class TKxPanelItemsContainer : public TKxCustomControl {
  KX_CLASS(TKxPanelItemsContainer, TKxCustomControl)
public:
  explicit TKxPanelItemsContainer(TComponent* AOwner) : TKxCustomControl(AOwner) {}

  // Whether the framework may align the link items too; False here.
  virtual bool CanAlignPanelItems() { return false; }
  // Aligns the children; unless CanAlignPanelItems, the items are locked
  // and taken out of the alignment for the duration.
  void AlignControls(TControl* AControl, RECT& Rect) override;

protected:
  ~TKxPanelItemsContainer() override = default;
};
