// KxPanelParts: the parts a panel is made of.
//
// - TKxPanelHeader, the clickable title bar: a gradient or picture with a
//   frame and rounded top corners, the caption and a minimize/maximize
//   button; it turns clicks and keys into requests to its panel.
// - TKxPanelBody, the area below the header that holds the link items: a
//   pre-rendered surface (colour, gradient or picture, with a border) that
//   fades toward the group's background while its panel animates.
// - TKxPanelLinkItems, the panel's ordered list of its items.
//
// Header and body are made, owned, placed and sized by their panel
// (TKxBasePanel, unit KxPanel) and take their look from its current style
// through ApplyStyle.
#pragma once

#include "panels/KxPanelItemsContainer.h"
#include "panels/KxPanelStyles.h"

class TKxBasePanel;
class TKxPanelItemBase;

// ---- TKxPanelHeader ----------------------------------------------------------

class TKxPanelHeader : public TCustomControl {
  KX_CLASS(TKxPanelHeader, TCustomControl)
public:
  explicit TKxPanelHeader(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Look.  Border and edge change only, then re-initialise; the fonts and
  // the picture re-initialise on every change; the gradient, button and
  // focus rectangle are used by the next re-initialisation or paint.
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);  // negative widths become 0
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  // The diameter of the rounded top corners (0: square).  A change is
  // reported to the panel, whose window shape follows.
  int EdgeWidth() const { return FEdgeWidth; }
  void SetEdgeWidth(int Value);  // negative widths become 0
  TKxPanelHeaderGradient* Gradient() const { return FGradient; }
  void SetGradient(TKxPanelHeaderGradient* Value) { FGradient->Assign(Value); }
  TKxPanelHeaderButton* Button() const { return FButton; }
  void SetButton(TKxPanelHeaderButton* Value) { FButton->Assign(Value); }
  TFont* HeaderFont() const { return FHeaderFont; }
  void SetHeaderFont(TFont* Value);
  TFont* FocusFont() const { return FFocusFont; }
  void SetFocusFont(TFont* Value);
  bool ShowButton() const { return FShowButton; }
  void SetShowButton(bool Value);
  TKxPanelHeaderImage* HeaderImage() const { return FHeaderImage; }
  void SetHeaderImage(TKxPanelHeaderImage* Value);
  TKxPanelHeaderFocusRect* FocusRect() const { return FFocusRect; }
  void SetFocusRect(TKxPanelHeaderFocusRect* Value) { FFocusRect->Assign(Value); }
  // Copies every element Style offers, in the order that makes the last
  // re-initialisation see the new gradient.
  void ApplyStyle(TKxGroupBaseStyle* Style);

  // The button picture shown.  The pressed states are refused while the
  // panel does not allow a change of state.
  TKxPanelHeaderState HeaderState() const { return FHeaderState; }
  void SetHeaderState(TKxPanelHeaderState Value);
  bool HasFocus() const { return FHasFocus; }
  TRect GetHeaderRect() const { return ClientRect(); }
  // The header's shape (owned; valid after a re-initialisation).
  HRGN HeaderRegion() const { return FHeaderRegion; }
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap; }

  // Takes the input focus (not while designing or loading).
  void GetFocused();
  // The owner panel's AllowChangeState; True outside a panel.
  virtual bool CanChangeState();
  // The parent panel's synchronous answer, or -1 outside a panel.
  LRESULT SendMessageToOwnerPanel(UINT Msg, WPARAM WParam, LPARAM LParam);
  // Ignored while the panel forbids the header to change its bounds.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  // Rebuilds the region and the background bitmap for the current size.
  virtual void InitHeader();
  void HeaderChanged();

protected:
  ~TKxPanelHeader() override;

  virtual void Draw();
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Turns a released pressed button into the click request to the panel.
  void ChangeState();
  // Lets the group paint its background into the header (transparent
  // pictures).
  void DrawParentsBackground();

private:
  void PaintGradient();
  void FrameBorder();
  void DrawButton();
  void DrawFocusRectangle();
  void WMPaint(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CNKeyDown(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void PMHeaderFocus(TMessage& Message);

  int FBorderWidth = 1;
  TColor FBorderColor = clWindow;
  int FEdgeWidth = 0;
  TBitmap* FGradientBitmap;
  TBitmap* FBackgroundBitmap;
  HRGN FHeaderRegion = nullptr;
  TKxPanelHeaderGradient* FGradient;
  TKxPanelHeaderButton* FButton;
  TFont* FHeaderFont;
  bool FShowButton = true;
  TKxPanelHeaderState FHeaderState = hsMinimizeNormal;
  TKxPanelHeaderImage* FHeaderImage;
  bool FHasFocus = false;
  TKxPanelHeaderFocusRect* FFocusRect;
  TFont* FFocusFont;
};

// ---- TKxPanelBody ------------------------------------------------------------------

class TKxPanelBody : public TKxPanelItemsContainer {
  KX_CLASS(TKxPanelBody, TKxPanelItemsContainer)
public:
  explicit TKxPanelBody(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Look; each change re-renders the surface.  Border and colours change
  // only; a new body colour is also the panel's colour.
  TPicture* BodyImage() const { return FBodyImage; }
  void SetBodyImage(TPicture* Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);  // negative widths become 0
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor BodyColor() const { return FBodyColor; }
  void SetBodyColor(TColor Value);
  TKxPanelBodyGradient* Gradient() const { return FGradient; }
  void SetGradient(TKxPanelBodyGradient* Value);
  void ApplyStyle(TKxGroupBaseStyle* Style);

  // The area inside the border and below the header.
  TRect GetAdjustedClientRect() const;
  void AdjustClientRect(RECT& Rect) override;
  // The negation of the panel's answer inside a panel; else False.
  bool CanAlignPanelItems() override;

  // The fade while the panel animates: progress 0..1 (clamped).
  void StartAnimate();
  void MoveAnimate(float Progress);
  void StopAnimate();
  bool Animating() const { return FAnimating; }
  float AnimationProgress() const { return FAnimationProgress; }
  // The constant alpha of the group background over the body.
  BYTE FadeAlpha() const;

  TBitmap* BodyBitmap() const { return FBodyBitmap; }
  TComponent* OwnerPanel() const { return FOwnerPanel; }
  // Renders the surface for the current size.
  void InitBodyImage();
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

protected:
  ~TKxPanelBody() override;

  virtual void Draw();
  void BodyChanged();
  void Paint() override;
  void Resize() override;

private:
  int OwnerHeaderHeight() const;
  void FillGradient(TCanvas* Canvas, int W, int H);
  void BlendGroupBackground(const TRect& Clip);
  // Double buffering into a kept bitmap, painted and copied only where the
  // window is invalid.
  void PaintBuffered(TMessage& Message);
  void FreePaintBuffer();

  TComponent* FOwnerPanel;
  TBitmap* FBodyBitmap;
  TPicture* FBodyImage;
  int FBorderWidth = 1;
  TColor FBodyColor = clBtnFace;
  TColor FBorderColor = clWindow;
  bool FAnimating = false;
  float FAnimationProgress = 0;
  TKxPanelBodyGradient* FGradient;
  HDC FBufferDC = nullptr;
  HBITMAP FBufferBitmap = nullptr;
  HGDIOBJ FBufferOldBitmap = nullptr;
  SIZE FBufferSize{0, 0};
};

// ---- TKxPanelLinkItems ----------------------------------------------------------------

// A panel's items in their order.  The list owns none of them: the panel
// takes an item out before it goes away.
class TKxPanelLinkItems : public TKxOrderedControlList {
  KX_CLASS(TKxPanelLinkItems, TKxOrderedControlList)
public:
  TKxPanelLinkItems() = default;

  TKxPanelItemBase* Items(int Index) const;
  ISortableControl* Controls(int Index) const { return TKxOrderedControlList::Items(Index); }
  bool Contains(TKxPanelItemBase* Item) const;
  void Add(TKxPanelItemBase* Item);
  void Remove(TKxPanelItemBase* Item);
  int IndexOfItem(TKxPanelItemBase* Item) const;

  // The item settings of Style (underline, link colours) for every item.
  void ApplyStyle(TKxGroupBaseStyle* Style);
  void ApplyStyleToSingleItem(int Index, TKxGroupBaseStyle* Style);

protected:
  ~TKxPanelLinkItems() override = default;
};
