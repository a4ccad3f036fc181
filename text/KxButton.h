// KxButton: a push button that paints itself completely.  Over a copy of
// its parent's background it draws one frame of a picture strip (one frame
// per state) or the system's push-button frame, then the caption in a
// colour chosen by state, the focus rectangle and the controls placed on
// it.  It can latch down with radio-like groups, plays a click sound and
// shows a hot look while the mouse is over it.
#pragma once

#include "foundation/KxCommon.h"
#include "vcl/classes/Ownership.h"
#include "vcl/controls/Panel.h"
#include "vcl/graphics/Picture.h"

class TKxButton : public TKxButtonControl {
  KX_CLASS(TKxButton, TKxButtonControl)
public:
  explicit TKxButton(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // ---- Caption ----
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Left or right distance of an aligned caption from the frame's inside.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Added to the vertically centred caption position.
  int VertMargin() const { return FVertMargin; }
  void SetVertMargin(int Value);

  // ---- Caption colours by state (the focused ones while IsFocused).  The
  // disabled caption is embossed; ColorDisabled 0 (black, the default)
  // shows it in the system's grey.
  TColor ColorNormal() const { return FColorNormal; }
  void SetColorNormal(TColor Value) { SetCaptionColor(FColorNormal, Value); }
  TColor ColorHilite() const { return FColorHilite; }
  void SetColorHilite(TColor Value) { SetCaptionColor(FColorHilite, Value); }
  TColor ColorDown() const { return FColorDown; }
  void SetColorDown(TColor Value) { SetCaptionColor(FColorDown, Value); }
  TColor ColorNormalFocused() const { return FColorNormalFocused; }
  void SetColorNormalFocused(TColor Value) { SetCaptionColor(FColorNormalFocused, Value); }
  TColor ColorHiliteFocused() const { return FColorHiliteFocused; }
  void SetColorHiliteFocused(TColor Value) { SetCaptionColor(FColorHiliteFocused, Value); }
  TColor ColorDownFocused() const { return FColorDownFocused; }
  void SetColorDownFocused(TColor Value) { SetCaptionColor(FColorDownFocused, Value); }
  TColor ColorDisabled() const { return FColorDisabled; }
  void SetColorDisabled(TColor Value) { SetCaptionColor(FColorDisabled, Value); }

  // ---- Focus rectangle: insets from the client rectangle ----
  int FocusLeft() const { return FFocusLeft; }
  void SetFocusLeft(int Value) { SetFocusInset(FFocusLeft, Value); }
  int FocusTop() const { return FFocusTop; }
  void SetFocusTop(int Value) { SetFocusInset(FFocusTop, Value); }
  int FocusRight() const { return FFocusRight; }
  void SetFocusRight(int Value) { SetFocusInset(FFocusRight, Value); }
  int FocusBottom() const { return FFocusBottom; }
  void SetFocusBottom(int Value) { SetFocusInset(FFocusBottom, Value); }

  // ---- Picture strip: 4 frames (disabled, normal, hot, down) or, with
  // OwnerDrawFocus, 7 (then focused normal, hot and down).  A strip
  // narrower than its frame count is not used: the system frame shows.
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value);
  bool OwnerDrawFocus() const { return FOwnerDrawFocus; }
  void SetOwnerDrawFocus(bool Value);
  // Pos: left edge of the current state's frame in the strip; Width: the
  // frame width (0 without a usable strip).
  void GetBitmapPosSize(int& Pos, int& Width);
  // Fits the button to one frame of the strip.
  void RecalculateSize();
  void PictureChanged(TObject* Sender);

  // ---- Latching ----
  // A latching button stays down after a real click (a press and release
  // inside, the space bar, Enter on the default button, the accelerator);
  // the others of its owner with the same GroupIndex come up again.
  bool PushButton() const { return FPushButton; }
  void SetPushButton(bool Value);
  bool Pushed() const { return FPushed; }
  // Fires OnPush on every change; does nothing unless PushButton.
  void SetPushed(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  void ReleaseOtherButtons();
  TNotifyEvent OnPush;

  // Plays the library's click (WAVE resource 1001) on every click.
  bool PlaySound() const { return FPlaySound; }
  void SetPlaySound(bool Value) { FPlaySound = Value; }

  // ---- State ----
  bool Hot() const { return FHot; }
  // The framework shows this button as the default one.
  bool IsFocused() const { return FIsFocused; }
  // Held down by the mouse or the keyboard, or latched.
  bool IsButtonDown();
  // Holds the controls placed on the button at run time; they are painted
  // on it as decoration and get no input.
  TPanel* HiddenPanel() const { return FHiddenPanel; }
  // Moves every control of HiddenPanel.
  void MoveControls(int DX, int DY);

  // ---- Painting ----
  void MyPaint(HDC DC);
  void MyPaintControls(HDC DC);
  // The owner-draw request: repaints the whole button through WM_PAINT.
  virtual void DrawItem(const DRAWITEMSTRUCT& DrawItemStruct);

  void Click() override;
  void SetButtonStyle(bool ADefault) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

protected:
  ~TKxButton() override = default;
  void CreateParams(TCreateParams& Params) override;
  // The framework's enter and leave: the button fires its events only when
  // Hot really changes, so each fires once per visit.
  void MouseEnter() override;
  void MouseLeave() override;

private:
  void SetCaptionColor(TColor& Field, TColor Value);
  void SetFocusInset(int& Field, int Value);
  void SetHot(bool Value);
  int FrameCount() const { return FOwnerDrawFocus ? 7 : 4; }
  bool HasPictureGraphic() const;
  bool PointerIsOver();
  void PaintParentBackground(HDC DC);
  void PaintFace(HDC DC, RECT& R, bool Down);
  void PaintFocus(bool Down);
  void PaintCaption(HDC DC, const RECT& R, bool Down);
  TColor CaptionColor(bool Down) const;
  void AdoptChildControls();

  void WMCaptureChanged(TMessage& Message);
  void WMLButtonDblClk(TMessage& Message);
  void CMControlChange(TMessage& Message);

  TOwned<TCanvas> FPaintCanvas;
  TOwned<TPanel> FHiddenPanel;
  TOwned<TPicture> FPicture;
  bool FHot = false;
  bool FIsFocused = false;
  TAlignment FAlignment = taCenter;
  int FMargin = 4;
  int FVertMargin = 0;
  bool FPushButton = true;
  bool FPushed = false;
  int FGroupIndex = 0;
  bool FPlaySound = true;
  TColor FColorNormal = 0;
  TColor FColorHilite = 0;
  TColor FColorDown = 0;
  TColor FColorNormalFocused = 0;
  TColor FColorHiliteFocused = 0;
  TColor FColorDownFocused = 0;
  TColor FColorDisabled = 0;
  bool FInControlChange = false;
  int FFocusLeft = 2;
  int FFocusTop = 2;
  int FFocusRight = 2;
  int FFocusBottom = 2;
  bool FOwnerDrawFocus = false;
};
