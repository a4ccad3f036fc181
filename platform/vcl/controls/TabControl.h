// TTabControl: a strip of tabs above (or beside) a framed body.
//
// The tab captions and their objects live in Tabs; TabIndex is the selected
// tab (-1 for none).  A click, the arrow keys (while focused) and
// Ctrl+Tab / Ctrl+Shift+Tab select another tab, each time asking CanChange
// (OnChanging) first and calling Change (OnChange) after; Alt with a tab's
// accelerator selects it too, unless CanShowTab refuses that tab, which is
// then drawn greyed (it stays in the strip).  When the tabs do not fit
// on one line and MultiLine is off, a pair of arrow buttons at the end of
// the strip scrolls them.  Children live in DisplayRect, the area inside
// the strip and the frame.
//
// The window answers the tab control messages (TCM_HITTEST,
// TCM_HIGHLIGHTITEM, TCM_GETCURSEL, TCM_SETCURSEL, TCM_ADJUSTRECT,
// TCM_GETITEMRECT, TCM_GETITEMCOUNT, ...) and paints itself, also when a
// descendant routes WM_PAINT past this class to the windowed control's
// handling: the painting sits in PaintWindow and in the default handling of
// WM_PAINT and WM_PRINTCLIENT, where a system control would have it.
#pragma once

#include <vector>

#include "vcl/kernel/ControlCanvas.h"
#include "vcl/controls/ImageList.h"
#include "vcl/kernel/WinControl.h"
#include "vcl/rtl/StringList.h"
#include "winapi/CommCtrlMessages.h"

class TCustomTabControl;

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
KX_ENUM_TYPE(TTabStyle, "tsTabs", "tsButtons", "tsFlatButtons");
KX_ENUM_TYPE(TTabPosition, "tpTop", "tpBottom", "tpLeft", "tpRight");

// Where a point lies relative to the tabs (GetHitTestInfoAt).
enum THitTest {
  htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
  htOnStateIcon, htToLeft, htToRight
};
using THitTests = Set<THitTest>;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent = std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

// The Tabs list of a tab control: every edit goes straight to the control.
class TTabStrings : public TStrings {
  KX_CLASS(TTabStrings, TStrings)
public:
  explicit TTabStrings(TCustomTabControl* Control) : FControl(Control) {}
  int Count() const override;
  std::string Get(int Index) const override;
  void Put(int Index, const std::string& S) override;
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void InsertObject(int Index, const std::string& S, TObject* AObject) override;
  void Delete(int Index) override;
  void Clear() override;
  void Move(int CurIndex, int NewIndex) override;

protected:
  void SetUpdateState(bool Updating) override;

private:
  TCustomTabControl* FControl;
};

class TCustomTabControl : public TWinControl {
  KX_CLASS(TCustomTabControl, TWinControl)
public:
  explicit TCustomTabControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TCanvas* Canvas() const { return FCanvas; }
  TStrings* Tabs() const { return FTabs; }
  void SetTabs(TStrings* Value) { FTabs->Assign(Value); }
  int TabIndex() const { return FTabIndex; }
  // Selects without asking CanChange and without Change, as TCM_SETCURSEL;
  // an index out of range selects nothing.
  virtual void SetTabIndex(int Value);

  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  // With button styles, Ctrl+click selects several buttons (pressed look).
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  // Multi-line rows keep their natural widths instead of filling the line.
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool Value);
  // Multi-line: the rows before the selected one move to the opposite side.
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool Value);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle Value);
  // 0: from the font (and the images).
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int Value);
  TTabPosition TabPosition() const { return FTabPosition; }
  // tpLeft and tpRight stack the tabs in columns, so they imply MultiLine.
  void SetTabPosition(TTabPosition Value);
  // 0: from each caption.
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value);

  // The area inside the tab strip and the frame, where children live.
  TRect DisplayRect();
  // The tab at a client point, or -1.
  int IndexOfTabAt(int X, int Y);
  THitTests GetHitTestInfoAt(int X, int Y);
  // Client rectangle of a tab; empty for a tab that is not shown.
  TRect TabRect(int Index);
  int RowCount();
  // Moves the first shown tab by Delta while the tabs scroll (single line).
  void ScrollTabs(int Delta);
  // How many of the shown tabs are scrolled out before the strip.
  int FirstVisibleTab() const { return FFirstVisible; }
  // The scroll arrows are shown, and their rectangles (empty when hidden).
  bool ScrollArrowsVisible();
  TRect ScrollArrowRect(bool Forward);
  bool TabHighlighted(int Index) const;
  // Selected tabs of a multi-select button strip (the TabIndex one too).
  bool TabSelected(int Index) const;
  // The tab drawn hot (-1 for none).
  int HotTab() const { return FHotTab; }

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;
  TTabGetImageEvent OnGetImageIndex;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

protected:
  ~TCustomTabControl() override;

  // Asks OnChanging; false vetoes the change of tab.
  virtual bool CanChange();
  // After the user selected another tab: fires OnChange.
  virtual void Change();
  // Whether tab TabIndex may be selected by its accelerator; a tab that
  // may not is drawn greyed.
  virtual bool CanShowTab(int TabIndex);
  // The image of a tab in Images: its index, or OnGetImageIndex's answer.
  virtual int GetImageIndex(int TabIndex);
  // Paints an owner-drawn tab's content; by default OnDrawTab, or a fill
  // with the brush.
  virtual void DrawTab(int TabIndex, const TRect& Rect, bool Active);
  // Lays the tabs out again and repaints (after the tabs or their images
  // changed).
  void TabsChanged();
  void UpdateTabImages() { TabsChanged(); }

  void AdjustClientRect(RECT& Rect) override;
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void Resize() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseLeave() override;

private:
  friend class TTabStrings;
  struct TabItem {
    std::string Text;
    TObject* Object = nullptr;
    bool Highlighted = false;
    bool Selected = false;  // multi-select
  };
  // The laid-out strip, in client coordinates.
  struct Layout {
    bool Valid = false;
    SIZE Client{};                // the client size it was made for
    std::vector<bool> Shown;      // in the strip
    std::vector<RECT> Rects;      // empty for tabs not in the strip
    std::vector<bool> Opposite;   // on the far side of the body (ScrollOpposite)
    int RowCount = 0;
    RECT Strip{};                 // the band the tabs take
    RECT Body{};                  // the framed body (or the area of the pages)
    bool Scrolling = false;
    RECT BackArrow{}, ForwardArrow{};
    int Clip = 0;                 // tabs past this main-axis point are cut off
    int MaxFirst = 0;
  };

  bool Vertical() const { return FTabPosition == tpLeft || FTabPosition == tpRight; }
  bool Buttons() const { return FStyle != tsTabs; }
  const Layout& CurrentLayout();
  void InvalidateLayout();
  struct Measures {
    std::vector<int> Lengths;  // along the strip, 0 for tabs not shown
    int Thickness = 0;         // across it, one line
  };
  void BuildLayout(Layout& L);
  Measures MeasureTabs(const std::vector<bool>& Shown);
  SIZE TabSize(HDC DC, int Index, int TextHeight);
  std::vector<std::vector<int>> BreakIntoLines(const std::vector<bool>& Shown, const Measures& M, int Available,
                                               int Gap, bool Wrap) const;
  void SpreadLines(const std::vector<std::vector<int>>& Lines, const Measures& M, int Available, int Gap,
                   std::vector<int>& Offsets, std::vector<int>& Widths) const;
  void PlaceOneLine(Layout& L, const std::vector<int>& Line, const Measures& M, int Available, int Gap,
                    std::vector<int>& Offsets);
  RECT PaintRect(int Index);
  void MakeTabVisible(int Index);
  // The user picked a tab: CanChange, select, Change.
  bool SelectTabByUser(int Index);
  bool SelectQuietly(int Value);
  bool StripMouseDown(const TWMMouse& Mouse);
  bool StopArrow();
  int NextShownTab(int From, int Step, bool Wrap);
  void SetHotTab(int Index);
  void ImageListChange(TObject* Sender);
  UINT HitTestFlags(POINT P, int& Index);

  void PaintTabs(HDC DC);
  void PaintBody(HDC DC, const RECT& Body);
  void PaintTab(HDC DC, int Index);
  void PaintTabFrame(HDC DC, const RECT& R, TTabPosition Side, bool Active, bool Hot);
  void PaintButtonFrame(HDC DC, const RECT& R, bool Down, bool Hot);
  void PaintTabContent(HDC DC, int Index, RECT R, bool Active, bool Hot);
  void PaintArrows(HDC DC);
  void PaintArrow(HDC DC, const RECT& R, bool Forward, bool Enabled, bool Pressed);
  void PaintToDC(HDC DC);

  void WMPaint(TWMPaint& Message);
  void WMGetDlgCode(TMessage& Message);
  void WMTimer(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  // After an edit of Tabs (not while the list is being updated).
  void TabsEdited();
  void TCMHitTest(TMessage& Message);
  void TCMHighlightItem(TMessage& Message);
  void TCMGetItemRect(TMessage& Message);
  void TCMAdjustRect(TMessage& Message);
  void TCMGetItem(TMessage& Message);
  void TCMSetItem(TMessage& Message);
  void TCMInsertItem(TMessage& Message);

  TControlCanvas* FCanvas = nullptr;
  TTabStrings* FTabs = nullptr;
  std::vector<TabItem> FItems;
  Layout FLayout;
  int FTabIndex = -1;
  int FFirstVisible = 0;
  int FHotTab = -1;
  int FArrowDown = 0;  // -1 back, +1 forward, 0 none
  int FUpdating = 0;
  TCustomImageList* FImages = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  bool FHotTrack = false;
  bool FMultiLine = false;
  bool FMultiSelect = false;
  bool FOwnerDraw = false;
  bool FRaggedRight = false;
  bool FScrollOpposite = false;
  TTabStyle FStyle = tsTabs;
  int FTabHeight = 0;
  TTabPosition FTabPosition = tpTop;
  int FTabWidth = 0;
};

class TTabControl : public TCustomTabControl {
  KX_CLASS(TTabControl, TCustomTabControl)
public:
  explicit TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TTabControl() override = default;
};
