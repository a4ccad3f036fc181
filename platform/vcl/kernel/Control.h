// TControl: the base of every visual control, windowed or not.
//
// A control has a parent (a TWinControl), bounds in the parent's client
// coordinates, alignment and anchors that its parent applies, size
// constraints, the inherited look (font, colour, hint flags) and a message
// path: Perform -> WindowProc (WndProc by default) -> Dispatch (the message
// handlers of the class and its ancestors) -> DefaultHandler.
//
// Message handlers: a class overrides Dispatch with a switch over the
// message numbers it handles and passes every other message to its base
// class's Dispatch.  A handler that wants the inherited handling calls the
// base class's Dispatch with the same message, exactly like "inherited" in a
// framework message method.
#pragma once

#include <string>
#include <vector>

#include "vcl/kernel/ControlMessages.h"
#include "vcl/kernel/ControlTypes.h"
#include "vcl/classes/Classes.h"
#include "vcl/graphics/Canvas.h"

class TWinControl;
class TCustomForm;
class TControl;
class TBasicAction;
class TControlActionLink;
class TPopupMenu;

using TWndMethod = std::function<void(TMessage& Message)>;

// Minimum and maximum sizes of a control; 0 means "no limit".
class TSizeConstraints : public TPersistent {
  KX_CLASS(TSizeConstraints, TPersistent)
public:
  explicit TSizeConstraints(TControl* Control);
  static void DeclareProperties(TPropertyList& p);

  int MaxHeight() const { return FMaxHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MinHeight() const { return FMinHeight; }
  int MinWidth() const { return FMinWidth; }
  void SetMaxHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMinHeight(int Value);
  void SetMinWidth(int Value);
  TControl* Control() const { return FControl; }
  TNotifyEvent OnChange;

  void Assign(TPersistent* Source) override;

protected:
  virtual void Change();

private:
  TControl* FControl;
  int FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

class TControl : public TComponent {
  KX_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // --- Parent and geometry ------------------------------------------------
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  RECT BoundsRect() const { return RECT{FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }
  void SetBoundsRect(const RECT& R) { SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top); }
  RECT ClientRect() const { return GetClientRect(); }
  virtual RECT GetClientRect() const;
  int ClientWidth() const { return ClientRect().right; }
  int ClientHeight() const { return ClientRect().bottom; }
  void SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }
  virtual void SetClientSize(int AWidth, int AHeight);
  POINT ClientOrigin() const { return GetClientOrigin(); }
  virtual POINT GetClientOrigin() const;
  POINT ClientToScreen(POINT P) const;
  POINT ScreenToClient(POINT P) const;
  POINT ClientToParent(POINT P, TWinControl* AParent = nullptr) const;

  // --- Layout ---------------------------------------------------------------
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return FConstraints; }
  void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool Value);
  // Asks the parent to lay this control out again; a control may override
  // it to take the request itself (a container that lays out its own
  // children) instead of passing it up.
  virtual void RequestAlign();
  void BringToFront() { SetZOrder(true); }
  void SendToBack() { SetZOrder(false); }
  // Remembers the distances that anchors keep; called after every move.
  void UpdateAnchorRules();

  // --- Visibility, state and look ---------------------------------------------
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // Makes the control visible and asks the parents to bring it into view
  // (a page control shows the sheet that holds it).
  void Show();
  void Hide() { SetVisible(false); }
  bool Enabled() const { return GetEnabled(); }
  void SetEnabled(bool Value) { DoSetEnabled(Value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCaption Caption() const { return GetText(); }
  void SetCaption(const TCaption& Value) { SetText(Value); }
  TCaption Text() const { return GetText(); }
  void SetText(const TCaption& Value);
  int GetTextLen() const { return static_cast<int>(GetText().size()); }
  // Shown on a right click, the menu key or Shift+F10 unless
  // OnContextPopup handles it; watched (a freed menu is forgotten).
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  bool UseRightToLeftAlignment() const;
  bool UseRightToLeftReading() const;
  bool IsRightToLeft() const;
  // The vertical scroll bar stands on the left: a right-to-left mode that
  // aligns (bdRightToLeft, bdRightToLeftNoAlign) on a Middle-East system.
  bool UseRightToLeftScrollBar() const;
  // True while the control and all its parents are visible and the top one
  // shows (a windowed control answers from its window).
  virtual bool GetShowing() const;
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // --- Painting -----------------------------------------------------------------
  virtual void Invalidate();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  virtual void Update();

  // --- Messages -------------------------------------------------------------------
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The entry of every message; replace it to hook a control (the old one
  // must be called for the messages the hook does not eat).
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Calls the handler of the message, or DefaultHandler when no class of
  // the chain handles it.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  // --- Actions ----------------------------------------------------------------------
  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  virtual void InitiateAction();
  // Lets an action that works on a kind of control (HandlesTarget) update
  // or run on this one; true when it did.
  virtual bool UpdateAction(TBasicAction* Action);
  virtual bool ExecuteAction(TBasicAction* Action);

  // --- Drag and dock ---------------------------------------------------------------------
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
  // Starts dragging (DragKind dkDrag) or docking (dkDock) the control: at
  // once, or when the mouse has moved Threshold pixels (-1: the system's
  // drag distance).  The mouse then drives it; releasing drops on the
  // control under the mouse (OnDragOver/OnDragDrop, OnEndDrag) or docks into
  // the dock site under it (OnDockOver/OnDockDrop, OnEndDock); Escape or
  // EndDrag(false) cancels.
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;
  // Docks the control into NewDockSite (its host, through the site's
  // DockDrop and CM_DOCKCLIENT) or, with no site, floats it where it is
  // (ManualFloat).  The old host may veto (OnUnDock).  Returns True when the
  // control moved.
  bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
  // Takes the control out of its host and lets it stand alone at ScreenPos:
  // a form becomes a top-level window again; any other control floats in
  // a floating dock form (CreateFloatingDockSite).
  bool ManualFloat(const RECT& ScreenPos);
  // Leaves the host (OnUnDock may veto, then CM_UNDOCKCLIENT) and drops on
  // NewDockSite with DockObject at a point of the site's client area.
  bool DockInto(TWinControl* NewDockSite, TDragDockObject* DockObject, POINT SitePos);
  // Moves the control into NewDockSite at ARect through the site's
  // DoAddDockClient, or out of any site when NewDockSite is null (ARect
  // then in screen coordinates).  The old site's DoRemoveDockClient runs
  // after the control has left it.
  void Dock(TWinControl* NewDockSite, const RECT& ARect);
  TWinControl* HostDockSite() const { return FHostDockSite; }
  void SetHostDockSite(TWinControl* Value) { FHostDockSite = Value; }
  bool Floating() const { return FHostDockSite == nullptr && FParent == nullptr; }

  // --- Events -----------------------------------------------------------------------------
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TConstrainedResizeEvent OnConstrainedResize;
  TContextPopupEvent OnContextPopup;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TEndDragEvent OnEndDock;
  TStartDragEvent OnStartDrag;
  TStartDockEvent OnStartDock;

  // Fires OnClick (or executes the action) as a real click would.
  virtual void Click();
  virtual void DblClick();

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A control whose caption still equals its name (csSetCaption) takes the
  // new name as its caption.
  void SetName(const std::string& NewName) override;
  // Stored tests of the published properties: a value that comes from the
  // parent or the action is not written.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsVisibleStored() const;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void BeforeDestruction() override;

protected:
  ~TControl() override;

  // --- Dynamic methods (override and call the base first to keep events) ---
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Resize();
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
  virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
  virtual void AdjustSize();
  // Applies constraints, CanResize and AutoSize to a wanted size; false
  // vetoes the change.
  bool CheckNewSize(int& NewWidth, int& NewHeight);
  void DoConstrainedResize(int& NewWidth, int& NewHeight);

  virtual TCaption GetText() const { return FText; }
  virtual void SetTextBuf(const TCaption& Value);
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void DoSetEnabled(bool Value);
  virtual void SetZOrder(bool TopMost);
  virtual void VisibleChanging() {}
  virtual void ChangeScale(int M, int D);
  // The DC to paint this control outside WM_PAINT: the parent's, moved to
  // the control's origin and clipped to it.
  virtual HDC GetDeviceContext(HWND& WindowHandle);
  // Marks this control's area of the parent invalid.
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  virtual TControlActionLink* CreateActionLink();
  TControlActionLink* ActionLink() const { return FActionLink; }
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void DoActionChange(TObject* Sender);
  virtual void SendCancelMode(TControl* Sender);
  virtual void DoDock(TWinControl* NewDockSite, RECT& ARect);
  // Drag hooks (dynamic methods): each fires its event.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoStartDrag();
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  // Starts a dock drag; a handler may supply the dock object.
  virtual void DoStartDock(TDragDockObject*& DragObject);
  // The site a floated control lives in: a new floating dock form at
  // Bounds (screen), shown by ManualFloat; a form floats alone (nullptr).
  virtual TWinControl* CreateFloatingDockSite(const RECT& Bounds);
  // The old host agrees to let the control go (OnUnDock) and hears
  // CM_UNDOCKCLIENT; true without a host.
  bool LeaveHostDockSite(TWinControl* NewTarget);
  virtual void DoEndDock(TObject* Target, int X, int Y);
  // Runs the drag while the mouse holds it; true when the message was used.
  bool DragMouseMessage(TMessage& Message);

  // Message handlers of the class.
  void WMLButtonDown(TWMMouse& Message);
  void WMLButtonDblClk(TWMMouse& Message);
  void WMLButtonUp(TWMMouse& Message);
  void WMRButtonDown(TWMMouse& Message);
  void WMRButtonDblClk(TWMMouse& Message);
  void WMRButtonUp(TWMMouse& Message);
  void WMMButtonDown(TWMMouse& Message);
  void WMMButtonDblClk(TWMMouse& Message);
  void WMMButtonUp(TWMMouse& Message);
  void WMMouseMove(TWMMouse& Message);
  void WMCancelMode(TMessage& Message);
  void WMContextMenu(TMessage& Message);
  virtual void DoContextPopup(POINT MousePos, bool& Handled);
  void WMWindowPosChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMCursorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMParentColorChanged(TMessage& Message);
  void CMParentFontChanged(TMessage& Message);
  void CMParentShowHintChanged(TMessage& Message);
  void CMParentBiDiModeChanged(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMHitTest(TCMHitTest& Message);
  void CMHintShow(TCMHintShow& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMFloat(TMessage& Message);
  void CMActionUpdate(TMessage& Message);
  void CMActionExecute(TMessage& Message);

  void DoMouseDown(TWMMouse& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TWMMouse& Message, TMouseButton Button);

  // Scaling of the stored font and sizes (ScaleBy on a windowed control).
  bool IsLoading() const;
  bool IsReading() const;
  bool IsDesigning() const;
  bool IsDestroying() const;
  // Visible, or shown in the designer.
  bool IsVisibleForLayout() const;

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TControlStyle FControlStyle;
  TControlState FControlState;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  bool FParentColor = true;
  bool FParentShowHint = true;
  bool FParentBiDiMode = true;
  bool FShowHint = false;
  bool FAutoSize = false;
  bool FAnchorMove = false;
  bool FDesktopFont = false;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  POINT FAnchorRules{};
  POINT FOriginalParentSize{};
  TColor FColor = clWindow;
  TFont* FFont = nullptr;
  TCursor FCursor = crDefault;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  TBiDiMode FBiDiMode = bdLeftToRight;
  std::string FHint;
  TCaption FText;
  TSizeConstraints* FConstraints = nullptr;
  TControlActionLink* FActionLink = nullptr;
  TPopupMenu* FPopupMenu = nullptr;
  TWinControl* FHostDockSite = nullptr;

private:
  void FontChanged(TObject* Sender);
  void FreeActionLink();
  friend class TWinControl;
  friend class TControlCanvas;
  friend struct TDragTracker;
  friend class TSizeConstraints;
};

// The control that holds the mouse capture (a windowless one keeps its
// parent's window captured), as the framework's globals.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);

// The form that contains the control (the top-most parent when it is a form).
TCustomForm* GetParentForm(TControl* Control, bool TopForm = true);
// The control object that owns a window, or nullptr.
TWinControl* FindControl(HWND Handle);
// The control under a screen point (windowless ones too unless
// AllowDisabled is False and the control is disabled).
TControl* FindDragTarget(POINT Pos, bool AllowDisabled);
// The windowed control that owns the window under a screen point.
TWinControl* FindVCLWindow(POINT Pos);
// Tracks the control under the mouse and sends CM_MOUSELEAVE/CM_MOUSEENTER
// as it changes; every mouse message routed to a control reports here.
void UpdateMouseControl(TControl* Control);
TControl* MouseControl();
// Clears every global reference to a control that is going away.
void ControlDestroyed(TControl* Control);
// The control being dragged or docked now, or nullptr; CancelDrag ends
// that drag without a drop.
TControl* DragControl();
void CancelDrag();
void DragControlDestroyed(TControl* Control);
