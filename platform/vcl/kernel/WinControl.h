// TWinControl: a control with a window of its own.
//
// The window is made on demand (HandleNeeded, or when the control starts to
// show inside a showing parent) from CreateParams, and can be destroyed and
// re-made (RecreateWnd) without losing the control's state.  A windowed
// control holds child controls: windowless ones, which it paints
// (PaintControls) and to which it routes mouse messages, and windowed ones,
// which are child windows.  It aligns its children (AlignControls), keeps
// the keyboard focus order (TabOrder) and sends the keyboard events.
#pragma once

#include <vector>

#include "vcl/kernel/Control.h"
#include "winapi/WindowClass.h"

// The window that CreateWnd makes, as CreateParams describes it.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  void* Param = nullptr;
  WNDCLASS WindowClass{};
  std::string WinClassName;
};

class TWinControl : public TControl {
  KX_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);
  // Makes a windowed control that lives inside a window that is no control
  // of this framework.
  static TWinControl* CreateParented(HWND ParentWindow);

  // --- The window ----------------------------------------------------------------
  HWND Handle();
  HWND HandleIfAllocated() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  void RecreateWnd();
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value);
  // The window that comes before the child in z-order (for SetWindowPos).
  HWND PrecedingWindow(TWinControl* Control) const;

  // --- Children ----------------------------------------------------------------------
  int ControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
  // Windowless children first (bottom to top), then the windowed ones.
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(POINT Pos, bool AllowDisabled, bool AllowWinControls = false,
                         bool AllLevels = false) const;
  // Called when a child (or a child's child) is to be shown; passes it up.
  virtual void ShowControl(TControl* AControl);
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);
  TControl* FindChildControl(const std::string& ControlName) const;
  // Calls Proc for each child in z-order with the root (owner) component;
  // used by the form writer to stream child controls.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // --- Layout ---------------------------------------------------------------------------
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel != 0; }
  void Realign();
  void AlignControl(TControl* AControl);
  virtual void AlignControls(TControl* AControl, RECT& Rect);
  virtual void AdjustClientRect(RECT& Rect);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  void ScaleBy(int M, int D);
  // Mirrors the children (right to left layouts); with AllLevels also
  // theirs, then CM_ALLCHILDRENFLIPPED.
  virtual void FlipChildren(bool AllLevels);

  // --- Focus and keyboard ---------------------------------------------------------------
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  int TabOrder() const;
  void SetTabOrder(int Value);
  virtual bool CanFocus() const;
  virtual bool Focused() const;
  virtual void SetFocus();
  void SelectFirst();
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                               bool CheckParent) const;
  void GetTabOrderList(std::vector<TWinControl*>& List) const;
  bool Showing() const { return FShowing; }
  bool GetShowing() const override { return FShowing; }
  virtual void UpdateControlState();

  // --- Look and painting ----------------------------------------------------------------------
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  virtual void SetParentBackground(bool Value);
  bool IsCtl3DStored() const { return !FParentCtl3D; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  void Invalidate() override;
  void Repaint() override;
  void Update() override;
  void PaintTo(HDC DC, int X, int Y);
  // Paints the windowless children from First (all when nullptr) into DC,
  // in z-order, each clipped to its bounds.
  void PaintControls(HDC DC, TControl* First);

  // --- Docking ------------------------------------------------------------------------------------
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool Value) { FDockSite = Value; }
  int DockClientCount() const { return static_cast<int>(FDockClients.size()); }
  TControl* DockClients(int Index) const { return FDockClients.at(Index); }
  bool UseDockManager() const { return FUseDockManager; }

  // --- Events ------------------------------------------------------------------------------------------
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;
  TGetSiteInfoEvent OnGetSiteInfo;
  TUnDockEvent OnUnDock;

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  RECT GetClientRect() const override;
  POINT GetClientOrigin() const override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void BeforeDestruction() override;
  // Whether mouse messages for a windowless child go to it; routes them.
  bool IsControlMouseMsg(TWMMouse& Message);
  virtual void ControlsAligned() {}

protected:
  ~TWinControl() override;

  // --- The window's life ---------------------------------------------------------------
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void DestroyHandle();
  // Makes the window a subclass of a predefined class such as "BUTTON": its
  // messages then fall through to that class's window procedure.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  void UpdateBounds();
  void UpdateShowing();

  // --- Painting ------------------------------------------------------------------------------
  virtual void PaintWindow(HDC DC);
  void PaintHandler(TWMPaint& Message);
  // WM_PAINT of a control that paints itself: marks csCustomPaint for the
  // windowed control's paint handling, so it paints even without children.
  void CustomPaintHandler(TWMPaint& Message);
  HDC GetDeviceContext(HWND& WindowHandle) override;

  // --- Keyboard -----------------------------------------------------------------------------------
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  bool DoKeyDown(TWMKey& Message);
  bool DoKeyPress(TWMKey& Message);
  bool DoKeyUp(TWMKey& Message);
  virtual void DoEnter();
  virtual void DoExit();
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos);
  virtual bool DoMouseWheelDown(TShiftState Shift, POINT MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, POINT MousePos);
  void RemoveFocus(bool Removing);
  void SelectControl(TWinControl* Control);

  // --- Children --------------------------------------------------------------------------------------
  void SetZOrder(bool TopMost) override;
  virtual void DoFlipChildren();
  void SetChildOrder(TComponent* Child, int Order) override;
  void SetZOrderPosition(TControl* Control, int Position);
  virtual void DoAddDockClient(TControl* Client, const RECT& ARect);
  virtual void DoRemoveDockClient(TControl* Client);
  // Dock-site hooks while a control is dragged to dock: whether it may dock
  // here, the feedback while over, the drop.
  virtual void GetSiteInfo(TControl* Client, RECT& InfluenceRect, POINT MousePos, bool& CanDock);
  // DockOver places the dock rectangle under the mouse, then DoDockOver
  // fires OnDockOver; DockDrop sends CM_DOCKCLIENT, then OnDockDrop when
  // the site took the control.
  virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  void DoDockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DockDrop(TDragDockObject* Source, int X, int Y);
  virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
  void DoDock(TWinControl* NewDockSite, RECT& ARect) override;

  void DoSetEnabled(bool Value) override;
  TCaption GetText() const override;
  void ChangeScale(int M, int D) override;

  // Message handlers of the class.
  void WMPaint(TWMPaint& Message);
  void WMEraseBkgnd(TWMEraseBkgnd& Message);
  void WMSize(TWMSize& Message);
  void WMMove(TWMMove& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMKeyDown(TWMKey& Message);
  void WMKeyUp(TWMKey& Message);
  void WMChar(TWMKey& Message);
  void WMMouseWheel(TWMMouseWheel& Message);
  // A context-menu request over a windowless child is the child's first.
  void WMContextMenu(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMCommand(TMessage& Message);
  void WMDrawItem(TMessage& Message);
  void WMMeasureItem(TMessage& Message);
  void WMNotify(TMessage& Message);
  void WMCtlColor(TMessage& Message);
  void WMMouseLeave(TMessage& Message);
  void WMNCDestroy(TMessage& Message);
  void CNKeyDown(TWMKey& Message);
  void CNChar(TWMKey& Message);
  void CNSysChar(TWMKey& Message);
  void CMShowingChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void CMChildKey(TMessage& Message);
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void CMRecreateWnd(TMessage& Message);
  void CMInvalidate(TMessage& Message);
  void CMControlListChange(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CMBorderChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void WMSysColorChange(TMessage& Message);
  void CMShowHintChanged(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message);
  void CMDockClient(TMessage& Message);
  void CMUnDockClient(TMessage& Message);
  void CMMouseWheel(TCMMouseWheel& Message);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;      // windowless children, bottom to top
  std::vector<TWinControl*> FWinControls;  // windowed children, in window z-order
  std::vector<TWinControl*> FTabList;      // windowed children in tab order
  std::vector<TControl*> FDockClients;
  int FAlignLevel = 0;
  int FBorderWidth = 0;
  bool FShowing = false;
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FDockSite = false;
  bool FUseDockManager = false;
  bool FInSetBounds = false;
  std::string FSavedText;  // text kept while the window is re-made

private:
  void Insert(TControl* AControl);
  void Remove(TControl* AControl);
  void DoAlign(TAlign AAlign, TControl* AControl, RECT& Rect);
  void UpdateTabOrder(int Value);
  void ReflectToChild(TMessage& Message, HWND Child);
  friend LRESULT KxControlWndProc(HWND, UINT, WPARAM, LPARAM);
  friend class TControl;
  friend class TCustomForm;
  friend struct TDragTracker;
};

// The window procedure of every control window.
LRESULT KxControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
