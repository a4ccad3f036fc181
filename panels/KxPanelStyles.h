// KxPanelStyles: the look of the panel family as a tree of small settings
// objects, and the style component that owns one such tree.
//
// Every settings object is a TChangeablePersistent: a setter stores and
// calls Changed, which reports to the one handler its owner installed.  So a
// change travels upward (a header font tells the header settings, they tell
// the group base style) and reaches the style's clients as the element
// index of its whole group (0x101 body, 0x201 header, 0x301 items, 0x401
// group, 0x501 animation).
//
// Setters of ordinal values notify on every assignment unless marked
// "changes only"; setters of owned objects assign into them and notify.
#pragma once

#include <cstdint>

#include "foundation/KxCommon.h"
#include "panels/KxStyles.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/ImgList.h"

// ---- Element indices ------------------------------------------------------
// High byte the group, low byte the element; low byte 1 is the group's
// settings object itself.  The elements after the first are numbered in the
// alphabetical order of their property names.
inline constexpr int kBodyElement = 0x101;
inline constexpr int kBodyColorElement = 0x102;
inline constexpr int kBodyImageElement = 0x103;
inline constexpr int kBodyBorderColorElement = 0x104;
inline constexpr int kBodyBorderWidthElement = 0x105;
inline constexpr int kBodyFontElement = 0x106;
inline constexpr int kBodyGradientElement = 0x107;
inline constexpr int kHeaderElement = 0x201;
inline constexpr int kHeaderBorderColorElement = 0x202;
inline constexpr int kHeaderBorderWidthElement = 0x203;
inline constexpr int kHeaderButtonElement = 0x204;
inline constexpr int kHeaderEdgeWidthElement = 0x206;
inline constexpr int kHeaderFocusFontElement = 0x207;
inline constexpr int kHeaderFocusRectElement = 0x208;
inline constexpr int kHeaderFontElement = 0x209;
inline constexpr int kHeaderGradientElement = 0x20A;
inline constexpr int kHeaderImageElement = 0x20B;
inline constexpr int kHeaderHeightElement = 0x20C;
inline constexpr int kHeaderShowButtonElement = 0x20D;
inline constexpr int kItemsElement = 0x301;
inline constexpr int kItemsAlignOffsetElement = 0x302;
inline constexpr int kItemsAutoAlignElement = 0x303;
inline constexpr int kItemsColorElement = 0x304;
inline constexpr int kItemsSelectedColorElement = 0x305;
inline constexpr int kItemsStaticUnderlineElement = 0x306;
inline constexpr int kGroupElement = 0x401;
inline constexpr int kGroupTopColorElement = 0x402;
inline constexpr int kGroupBottomColorElement = 0x403;
inline constexpr int kGroupImageElement = 0x404;
inline constexpr int kAnimationElement = 0x501;
inline constexpr int kAnimationEnabledElement = 0x502;
inline constexpr int kAnimationSpeedElement = 0x503;
inline constexpr int kAnimationStepsElement = 0x504;

enum TKxPanelBodyGradientDirection { gdVertical, gdHorizontal };
KX_ENUM_TYPE(TKxPanelBodyGradientDirection, "gdVertical", "gdHorizontal");

// ---- Body ----------------------------------------------------------------

// The optional gradient of a panel body.  Setters change only.
class TKxPanelBodyGradient : public TChangeablePersistent {
  KX_CLASS(TKxPanelBodyGradient, TChangeablePersistent)
public:
  TKxPanelBodyGradient() = default;
  static void DeclareProperties(TPropertyList& p);

  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);
  TKxPanelBodyGradientDirection Direction() const { return FDirection; }
  void SetDirection(TKxPanelBodyGradientDirection Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelBodyGradient() override = default;

private:
  TColor FStartColor = clWindow;
  TColor FEndColor = clActiveCaption;
  TKxPanelBodyGradientDirection FDirection = gdVertical;
  bool FEnabled = false;
};

class TKxPanelBodyStyle : public TChangeablePersistent {
  KX_CLASS(TKxPanelBodyStyle, TChangeablePersistent)
public:
  TKxPanelBodyStyle();
  static void DeclareProperties(TPropertyList& p);

  TKxPanelBodyGradient* Gradient() const { return FGradient; }
  void SetGradient(TKxPanelBodyGradient* Value);
  TPicture* BodyImage() const { return FBodyImage; }
  void SetBodyImage(TPicture* Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);  // negative widths become 0
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor BodyColor() const { return FBodyColor; }
  void SetBodyColor(TColor Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelBodyStyle() override;

private:
  TKxPanelBodyGradient* FGradient;
  TPicture* FBodyImage;
  int FBorderWidth = 1;
  TColor FBorderColor = clWindow;
  TColor FBodyColor = clBtnFace;
  TFont* FFont;
};

// ---- Header ----------------------------------------------------------------

// The pictures of the header's button, as indexes into an image list.  The
// indexes and offsets change only; the image list always notifies.  When the
// list is destroyed, ImageList becomes nil (and notifies).
class TKxPanelHeaderButton : public TChangeablePersistent {
  KX_CLASS(TKxPanelHeaderButton, TChangeablePersistent)
public:
  TKxPanelHeaderButton();
  static void DeclareProperties(TPropertyList& p);

  virtual TCustomImageList* GetImageList() { return FImageList; }
  TCustomImageList* ImageList() { return GetImageList(); }
  void SetImageList(TCustomImageList* Value);
  TImageIndex Minimize() const { return FMinimize; }
  void SetMinimize(TImageIndex Value);
  TImageIndex MinimizeHot() const { return FMinimizeHot; }
  void SetMinimizeHot(TImageIndex Value);
  TImageIndex MinimizePressed() const { return FMinimizePressed; }
  void SetMinimizePressed(TImageIndex Value);
  TImageIndex Maximize() const { return FMaximize; }
  void SetMaximize(TImageIndex Value);
  TImageIndex MaximizeHot() const { return FMaximizeHot; }
  void SetMaximizeHot(TImageIndex Value);
  TImageIndex MaximizePressed() const { return FMaximizePressed; }
  void SetMaximizePressed(TImageIndex Value);
  int TopOffset() const { return FTopOffset; }
  void SetTopOffset(int Value);
  int RightOffset() const { return FRightOffset; }
  void SetRightOffset(int Value);
  // The picture of a header state (hsMinimizeNormal .. hsMaximizePressed).
  TImageIndex ImageOf(TKxPanelHeaderState State) const;

  void OnImageListNotification(TComponent* AComponent, TOperation Operation);
  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelHeaderButton() override;

private:
  void SetIndex(TImageIndex& Field, TImageIndex Value);

  TCustomImageList* FImageList = nullptr;
  TImageIndex FMinimize = -1, FMinimizeHot = -1, FMinimizePressed = -1;
  TImageIndex FMaximize = -1, FMaximizeHot = -1, FMaximizePressed = -1;
  int FTopOffset = 0;
  int FRightOffset = 0;
  TKxNotificationListener* FListener;
};

// The dotted focus rectangle of a focused header.  Setters change only.
class TKxPanelHeaderFocusRect : public TChangeablePersistent {
  KX_CLASS(TKxPanelHeaderFocusRect, TChangeablePersistent)
public:
  TKxPanelHeaderFocusRect() = default;
  static void DeclareProperties(TPropertyList& p);

  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value);
  std::uint16_t HorzMargin() const { return FHorzMargin; }
  void SetHorzMargin(std::uint16_t Value);
  std::uint16_t VertMargin() const { return FVertMargin; }
  void SetVertMargin(std::uint16_t Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelHeaderFocusRect() override = default;

private:
  bool FShowFocusRect = true;
  std::uint16_t FHorzMargin = 2;
  std::uint16_t FVertMargin = 2;
};

// The header's background gradient, left to right.  Setters change only.
class TKxPanelHeaderGradient : public TChangeablePersistent {
  KX_CLASS(TKxPanelHeaderGradient, TChangeablePersistent)
public:
  TKxPanelHeaderGradient() = default;
  static void DeclareProperties(TPropertyList& p);

  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelHeaderGradient() override = default;

private:
  TColor FStartColor = clWindow;
  TColor FEndColor = clActiveCaption;
};

// A picture drawn as the header's background, optionally stretched around
// one column so that its left and right ends keep their shape.
class TKxPanelHeaderImage : public TChangeablePersistent {
  KX_CLASS(TKxPanelHeaderImage, TChangeablePersistent)
public:
  TKxPanelHeaderImage();
  static void DeclareProperties(TPropertyList& p);

  TPicture* Image() const { return FImage; }
  void SetImage(TPicture* Value);
  bool DoStretch() const { return FDoStretch; }
  void SetDoStretch(bool Value);
  int StretchPointAt() const { return FStretchPointAt; }
  // Changes only; values below -1 are ignored.
  void SetStretchPointAt(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

  // The picture holds a graphic that is not empty.
  bool ContainsImage() const;
  // Paints the picture into (0, 0, Width, Height) of Canvas: unscaled, or
  // with DoStretch around column StretchPointAt.
  void DrawTo(TCanvas* Canvas, int Width, int Height);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelHeaderImage() override;

private:
  void DrawStretched(TCanvas* Canvas, int Width, int Height);
  void DrawMiddleColumn(TCanvas* Canvas, int Column, const TRect& Target);

  TPicture* FImage;
  bool FDoStretch = false;
  int FStretchPointAt = -1;
  bool FTransparent = false;
};

class TKxPanelHeaderStyle : public TChangeablePersistent {
  KX_CLASS(TKxPanelHeaderStyle, TChangeablePersistent)
public:
  TKxPanelHeaderStyle();
  static void DeclareProperties(TPropertyList& p);

  TKxPanelHeaderImage* HeaderImage() const { return FHeaderImage; }
  void SetHeaderImage(TKxPanelHeaderImage* Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);  // negative heights become 0
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);  // negative widths become 0
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  int EdgeWidth() const { return FEdgeWidth; }
  void SetEdgeWidth(int Value);  // negative widths become 0
  TKxPanelHeaderGradient* Gradient() const { return FGradient; }
  void SetGradient(TKxPanelHeaderGradient* Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  TFont* FocusFont() const { return FFocusFont; }
  void SetFocusFont(TFont* Value);
  TKxPanelHeaderButton* Button() const { return FButton; }
  void SetButton(TKxPanelHeaderButton* Value);
  bool ShowButton() const { return FShowButton; }
  void SetShowButton(bool Value);
  TKxPanelHeaderFocusRect* FocusRect() const { return FFocusRect; }
  void SetFocusRect(TKxPanelHeaderFocusRect* Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelHeaderStyle() override;

private:
  TKxPanelHeaderImage* FHeaderImage;
  int FHeight = 25;
  int FBorderWidth = 1;
  // Black although the stream default is clWindow: a fresh header style
  // writes its border colour.
  TColor FBorderColor = clBlack;
  int FEdgeWidth = 0;
  TKxPanelHeaderGradient* FGradient;
  TFont* FFont;
  TFont* FFocusFont;
  TKxPanelHeaderButton* FButton;
  bool FShowButton = true;
  TKxPanelHeaderFocusRect* FFocusRect;
};

// ---- Items -------------------------------------------------------------------

// How the link items of a panel look and are placed.
class TKxPanelLinkItemStyle : public TChangeablePersistent {
  KX_CLASS(TKxPanelLinkItemStyle, TChangeablePersistent)
public:
  TKxPanelLinkItemStyle() = default;
  static void DeclareProperties(TPropertyList& p);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  bool StaticUnderline() const { return FStaticUnderline; }
  void SetStaticUnderline(bool Value);
  bool AutoAlign() const { return FAutoAlign; }
  void SetAutoAlign(bool Value);
  int AlignOffset() const { return FAlignOffset; }
  void SetAlignOffset(int Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelLinkItemStyle() override = default;

private:
  TColor FColor = clNavy;
  TColor FSelectedColor = clPurple;
  bool FStaticUnderline = true;
  bool FAutoAlign = true;
  int FAlignOffset = 10;
};

// ---- Group -------------------------------------------------------------------

// The vertical background gradient of the panel group.
class TKxGroupGradient : public TChangeablePersistent {
  KX_CLASS(TKxGroupGradient, TChangeablePersistent)
public:
  TKxGroupGradient() = default;
  static void DeclareProperties(TPropertyList& p);

  TColor TopColor() const { return FTopColor; }
  void SetTopColor(TColor Value);
  TColor BottomColor() const { return FBottomColor; }
  void SetBottomColor(TColor Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxGroupGradient() override = default;

private:
  TColor FTopColor = clWindow;
  TColor FBottomColor = clNavy;
};

class TKxGroupStyle : public TChangeablePersistent {
  KX_CLASS(TKxGroupStyle, TChangeablePersistent)
public:
  TKxGroupStyle();
  static void DeclareProperties(TPropertyList& p);

  TKxGroupGradient* Gradient() const { return FGradient; }
  void SetGradient(TKxGroupGradient* Value);
  TPicture* GroupImage() const { return FGroupImage; }
  void SetGroupImage(TPicture* Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxGroupStyle() override;

private:
  TKxGroupGradient* FGradient;
  TPicture* FGroupImage;
};

// ---- Animation ------------------------------------------------------------------

// The collapse and expand animation of panels.  Every setter notifies.
class TKxPanelAnimationStyle : public TChangeablePersistent {
  KX_CLASS(TKxPanelAnimationStyle, TChangeablePersistent)
public:
  TKxPanelAnimationStyle() = default;
  static void DeclareProperties(TPropertyList& p);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // The timer interval of one step, in milliseconds.
  std::uint32_t Speed() const { return FSpeed; }
  void SetSpeed(std::uint32_t Value);
  // At least 1.
  std::uint32_t Steps() const { return FSteps; }
  void SetSteps(std::uint32_t Value);

  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelAnimationStyle() override = default;

private:
  bool FEnabled = false;
  std::uint32_t FSpeed = 20;
  std::uint32_t FSteps = 5;
};

// ---- The style component ----------------------------------------------------------

// A style that owns one settings object of each kind and maps them to
// element indices.  Publishes nothing beyond Name and Tag.
class TKxGroupBaseStyle : public TKxComponentStyle {
  KX_CLASS(TKxGroupBaseStyle, TKxComponentStyle)
public:
  explicit TKxGroupBaseStyle(TComponent* AOwner);

  TKxPanelBodyStyle* Body() const { return FBody; }
  TKxPanelHeaderStyle* Header() const { return FHeader; }
  TKxPanelLinkItemStyle* Items() const { return FItems; }
  TKxGroupStyle* Group() const { return FGroup; }
  TKxPanelAnimationStyle* Animation() const { return FAnimation; }
  // Each assigns into the owned object, then notifies the group's index
  // once more.
  void SetBody(TKxPanelBodyStyle* Value);
  void SetHeader(TKxPanelHeaderStyle* Value);
  void SetItems(TKxPanelLinkItemStyle* Value);
  void SetGroup(TKxGroupStyle* Value);
  void SetAnimation(TKxPanelAnimationStyle* Value);

  // True exactly for the element indices listed above.
  bool StyledElementEnabled(int Index) override;
  // 0 for indices that are no ordinal element.
  int GetOrdinaryStyleElement(int Index) override;
  // nil for indices that are no object element.
  TObject* GetObjectStyleElement(int Index) override;

protected:
  ~TKxGroupBaseStyle() override;

private:
  TKxPanelBodyStyle* FBody;
  TKxPanelHeaderStyle* FHeader;
  TKxPanelLinkItemStyle* FItems;
  TKxGroupStyle* FGroup;
  TKxPanelAnimationStyle* FAnimation;
};

// ---- Wrappers --------------------------------------------------------------------------

// The panel settings of a style as published properties of a control, so
// that a control's own default style is edited and stored with the form.
class TKxPanelStyleWrapper : public TChangeablePersistent {
  KX_CLASS(TKxPanelStyleWrapper, TChangeablePersistent)
public:
  explicit TKxPanelStyleWrapper(TKxGroupBaseStyle* Style) : FStyle(Style) {}
  static void DeclareProperties(TPropertyList& p);

  TKxGroupBaseStyle* Style() const { return FStyle; }
  TKxPanelBodyStyle* Body() const { return FStyle->Body(); }
  void SetBody(TKxPanelBodyStyle* Value) { FStyle->Body()->Assign(Value); }
  TKxPanelHeaderStyle* Header() const { return FStyle->Header(); }
  void SetHeader(TKxPanelHeaderStyle* Value) { FStyle->Header()->Assign(Value); }
  TKxPanelLinkItemStyle* Items() const { return FStyle->Items(); }
  void SetItems(TKxPanelLinkItemStyle* Value) { FStyle->Items()->Assign(Value); }
  TKxPanelAnimationStyle* Animation() const { return FStyle->Animation(); }
  void SetAnimation(TKxPanelAnimationStyle* Value) { FStyle->Animation()->Assign(Value); }

  // Copies the body, header, items and animation of Style (not its group
  // settings); nothing for nil.
  void AssignStyle(TKxGroupBaseStyle* Style);
  void Assign(TPersistent* Source) override;

protected:
  ~TKxPanelStyleWrapper() override = default;

private:
  TKxGroupBaseStyle* FStyle;
};

// A whole style (group and panel settings) as published properties; it
// reports every change of the style through its own Changed.
class TKxGroupBaseStyleWrapper : public TChangeablePersistent {
  KX_CLASS(TKxGroupBaseStyleWrapper, TChangeablePersistent)
public:
  explicit TKxGroupBaseStyleWrapper(TKxGroupBaseStyle* Style);
  static void DeclareProperties(TPropertyList& p);

  TKxGroupBaseStyle* Style() const { return FStyle; }
  TKxGroupStyle* Group() const { return FStyle->Group(); }
  void SetGroup(TKxGroupStyle* Value) { FStyle->Group()->Assign(Value); }
  TKxPanelStyleWrapper* Panels() const { return FPanels; }
  void SetPanels(TKxPanelStyleWrapper* Value) { FPanels->Assign(Value); }

  void WrappedStyleChanged(TObject* Sender) { Changed(); }
  void Assign(TPersistent* Source) override;

protected:
  ~TKxGroupBaseStyleWrapper() override;

private:
  TKxGroupBaseStyle* FStyle;
  TKxPanelStyleWrapper* FPanels;
};
