/*
 * Holds the look of a panel group as a tree of settings objects and passes changes in it upward. A
 * setter stores its value and calls Changed; a nested object's OnChange calls its owner's Changed,
 * and the handler of a top-level group calls TKxGroupBaseStyle::Changed with that group's element
 * index. Assign copies through the same setters, so listeners can be called several times during
 * one copy and see it half done. The wrappers write into an existing style instead of keeping
 * values of their own. Besides holding settings, the header image draws itself, stretching one of
 * its columns to fill a wide header.
 */
#include "panels/KxPanelStyles.h"

#include <algorithm>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/graphics/kxpngimage.h"
#include "winapi/Windows.h"

namespace {

// Stores Value and notifies only when it differs.
template <class T>
void ChangeOnly(TChangeablePersistent* Self, T& Field, T Value) {
  if (Field == Value) return;
  // The field is written before Changed runs, so a listener that reads the getter already sees the
  // new value.
  Field = Value;
  Self->Changed();
}

// Stores Value and notifies on every assignment.
template <class T>
void AlwaysNotify(TChangeablePersistent* Self, T& Field, T Value) {
  // There is no comparison here: storing the value that is already there still calls Changed.
  // Setters built on this suit callers that need a report for each assignment, at the price of
  // repeated work in the listeners.
  Field = Value;
  Self->Changed();
}

// An owned object whose changes call the owner's Changed.
template <class T>
T* NewChild(TChangeablePersistent* Owner) {
  T* Child = new T();
  // The handler keeps a bare pointer to Owner, so the child must not outlive it; the owners here
  // free their children in their destructors. Assigning OnChange elsewhere would replace this link
  // and cut the child off from its owner.
  Child->OnChange = [Owner](TObject*) { Owner->Changed(); };
  return Child;
}

TPicture* NewPicture(TChangeablePersistent* Owner) {
  auto* Picture = new TPicture();
  // The picture reports its own changes, so editing the picture object in place reaches the owner
  // without passing through a setter.
  Picture->OnChange = [Owner](TObject*) { Owner->Changed(); };
  return Picture;
}

TFont* NewFont(TChangeablePersistent* Owner) {
  auto* Font = new TFont();
  Font->OnChange = [Owner](TObject*) { Owner->Changed(); };
  return Font;
}

}  // namespace

// ---- TKxPanelBodyGradient ------------------------------------------------

void TKxPanelBodyGradient::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelBodyGradient;
  p.Color("StartColor", &C::StartColor, &C::SetStartColor);
  p.Color("EndColor", &C::EndColor, &C::SetEndColor);
  p.Enumeration("Direction", &C::Direction, &C::SetDirection, gdVertical);
  p.Boolean("Enabled", &C::Enabled, &C::SetEnabled);
}

void TKxPanelBodyGradient::SetStartColor(TColor Value) { ChangeOnly(this, FStartColor, Value); }
void TKxPanelBodyGradient::SetEndColor(TColor Value) { ChangeOnly(this, FEndColor, Value); }
void TKxPanelBodyGradient::SetDirection(TKxPanelBodyGradientDirection Value) { ChangeOnly(this, FDirection, Value); }
void TKxPanelBodyGradient::SetEnabled(bool Value) { ChangeOnly(this, FEnabled, Value); }

// A source of another class, or a null one, fails the cast and is left to the base class.
// Otherwise the fields go through the setters, which stay silent for values that are already
// equal.
void TKxPanelBodyGradient::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelBodyGradient*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetStartColor(S->StartColor());
  SetEndColor(S->EndColor());
  SetDirection(S->Direction());
  SetEnabled(S->Enabled());
  // Reports the copy even when nothing differed. With two differing colours and the rest equal,
  // Changed runs three times: once for each colour and once here.
  Changed();
}

// ---- TKxPanelBodyStyle ---------------------------------------------------

TKxPanelBodyStyle::TKxPanelBodyStyle()
    : FGradient(NewChild<TKxPanelBodyGradient>(this)), FBodyImage(NewPicture(this)), FFont(NewFont(this)) {}

// The children hold handlers that point back to this object, so they go while it still exists.
TKxPanelBodyStyle::~TKxPanelBodyStyle() {
  FreeAndNil(FGradient);
  FreeAndNil(FBodyImage);
  FreeAndNil(FFont);
}

void TKxPanelBodyStyle::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelBodyStyle;
  p.Object("Gradient", &C::Gradient, &C::SetGradient);
  p.Object("BodyImage", &C::BodyImage, &C::SetBodyImage);
  p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor);
  p.Color("BodyColor", &C::BodyColor, &C::SetBodyColor);
  p.Object("Font", &C::Font, &C::SetFont);
}

void TKxPanelBodyStyle::SetGradient(TKxPanelBodyGradient* Value) {
  // Copies the values into the owned gradient; the pointer itself is never taken over, so Value
  // stays the caller's. The copy already reports through the child's handler, and the Changed
  // below makes sure of a report whatever the copy did.
  FGradient->Assign(Value);
  Changed();
}

void TKxPanelBodyStyle::SetBodyImage(TPicture* Value) {
  FBodyImage->Assign(Value);
  Changed();
}

// A negative width is stored as 0, and the assignment is reported even when the result is the old
// value: setting -3 on a width of 0 still calls Changed.
void TKxPanelBodyStyle::SetBorderWidth(int Value) { AlwaysNotify(this, FBorderWidth, std::max(Value, 0)); }
void TKxPanelBodyStyle::SetBorderColor(TColor Value) { AlwaysNotify(this, FBorderColor, Value); }
void TKxPanelBodyStyle::SetBodyColor(TColor Value) { AlwaysNotify(this, FBodyColor, Value); }

void TKxPanelBodyStyle::SetFont(TFont* Value) {
  FFont->Assign(Value);
  Changed();
}

// No closing Changed is needed because each of the six setters calls it, even for equal values.
// Listeners run after each step, so a handler called for the border width still finds the old
// colours and picture.
void TKxPanelBodyStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelBodyStyle*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetBorderWidth(S->BorderWidth());
  SetGradient(S->Gradient());
  SetBodyColor(S->BodyColor());
  SetBorderColor(S->BorderColor());
  SetFont(S->Font());
  SetBodyImage(S->BodyImage());
}

// ---- TKxPanelHeaderButton ---------------------------------------------------

TKxPanelHeaderButton::TKxPanelHeaderButton() : FListener(new TKxNotificationListener(nullptr)) {
  // This object is no component and so gets no component notifications itself; the listener
  // receives them on its behalf and passes them on. It is made without an owner, which is why the
  // destructor has to free it.
  FListener->OnNotify = [this](TComponent* AComponent, TOperation Operation) {
    OnImageListNotification(AComponent, Operation);
  };
}

TKxPanelHeaderButton::~TKxPanelHeaderButton() {
  // The listener lets go of the image list before it is freed, because its handler points at this
  // object.
  FListener->SetComponent(nullptr);
  FreeAndNil(FListener);
}

void TKxPanelHeaderButton::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeaderButton;
  p.Component("ImageList", &C::ImageList, &C::SetImageList);
  p.Integer("Minimize", &C::Minimize, &C::SetMinimize);
  p.Integer("MinimizeHot", &C::MinimizeHot, &C::SetMinimizeHot);
  p.Integer("MinimizePressed", &C::MinimizePressed, &C::SetMinimizePressed);
  p.Integer("Maximize", &C::Maximize, &C::SetMaximize);
  p.Integer("MaximizeHot", &C::MaximizeHot, &C::SetMaximizeHot);
  p.Integer("MaximizePressed", &C::MaximizePressed, &C::SetMaximizePressed);
  p.Integer("TopOffset", &C::TopOffset, &C::SetTopOffset);
  p.Integer("RightOffset", &C::RightOffset, &C::SetRightOffset);
}

void TKxPanelHeaderButton::SetImageList(TCustomImageList* Value) {
  // The list is referenced, not copied or owned. Field and listener must be changed together: the
  // listener has to watch exactly the list held in FImageList, or the removal of that list would
  // go unnoticed. Unlike the index setters, this one reports even when the same list is set again.
  FImageList = Value;
  FListener->SetComponent(Value);
  Changed();
}

void TKxPanelHeaderButton::OnImageListNotification(TComponent* AComponent, TOperation Operation) {
  // Reacts only when the list in use is going away. The null test keeps a notification without a
  // component from matching an unset FImageList. Going through SetImageList also detaches the
  // listener and reports the change, so the owner learns that the pictures are gone.
  if (Operation == opRemove && AComponent && AComponent == FImageList) SetImageList(nullptr);
}

// The index is not checked against the image list, which may be set later or replaced; whoever
// draws has to cope with an index the list does not have.
void TKxPanelHeaderButton::SetIndex(TImageIndex& Field, TImageIndex Value) { ChangeOnly(this, Field, Value); }
void TKxPanelHeaderButton::SetMinimize(TImageIndex Value) { SetIndex(FMinimize, Value); }
void TKxPanelHeaderButton::SetMinimizeHot(TImageIndex Value) { SetIndex(FMinimizeHot, Value); }
void TKxPanelHeaderButton::SetMinimizePressed(TImageIndex Value) { SetIndex(FMinimizePressed, Value); }
void TKxPanelHeaderButton::SetMaximize(TImageIndex Value) { SetIndex(FMaximize, Value); }
void TKxPanelHeaderButton::SetMaximizeHot(TImageIndex Value) { SetIndex(FMaximizeHot, Value); }
void TKxPanelHeaderButton::SetMaximizePressed(TImageIndex Value) { SetIndex(FMaximizePressed, Value); }
void TKxPanelHeaderButton::SetTopOffset(int Value) { ChangeOnly(this, FTopOffset, Value); }
void TKxPanelHeaderButton::SetRightOffset(int Value) { ChangeOnly(this, FRightOffset, Value); }

// Maps a header state to its picture index exactly as configured. There is no fallback from a hot
// or pressed state to the normal picture, so a button that should look the same in those states
// needs its index repeated.
TImageIndex TKxPanelHeaderButton::ImageOf(TKxPanelHeaderState State) const {
  switch (State) {
    case hsMinimizeNormal: return FMinimize;
    case hsMinimizeHot: return FMinimizeHot;
    case hsMinimizePressed: return FMinimizePressed;
    case hsMaximizeNormal: return FMaximize;
    case hsMaximizeHot: return FMaximizeHot;
    case hsMaximizePressed: return FMaximizePressed;
  }
  // Reached only for a value outside the six states; -1 is the usual index for no image.
  return -1;
}

// Both buttons end up referring to the same image list, each watching it through its own listener.
// The index and offset setters report only differences, but SetImageList always reports, so a copy
// gives at least one Changed.
void TKxPanelHeaderButton::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelHeaderButton*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetMinimize(S->Minimize());
  SetMinimizeHot(S->MinimizeHot());
  SetMinimizePressed(S->MinimizePressed());
  SetMaximize(S->Maximize());
  SetMaximizeHot(S->MaximizeHot());
  SetMaximizePressed(S->MaximizePressed());
  SetImageList(S->GetImageList());
  SetTopOffset(S->TopOffset());
  SetRightOffset(S->RightOffset());
}

// ---- TKxPanelHeaderFocusRect ---------------------------------------------------

void TKxPanelHeaderFocusRect::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeaderFocusRect;
  p.Boolean("ShowFocusRect", &C::ShowFocusRect, &C::SetShowFocusRect, true);
  p.Integer("HorzMargin", &C::HorzMargin, &C::SetHorzMargin);
  p.Integer("VertMargin", &C::VertMargin, &C::SetVertMargin);
}

void TKxPanelHeaderFocusRect::SetShowFocusRect(bool Value) { ChangeOnly(this, FShowFocusRect, Value); }
// The unsigned 16-bit type keeps the margin between 0 and 65535, so there is no clamp to 0 as for
// the border widths.
void TKxPanelHeaderFocusRect::SetHorzMargin(std::uint16_t Value) { ChangeOnly(this, FHorzMargin, Value); }
void TKxPanelHeaderFocusRect::SetVertMargin(std::uint16_t Value) { ChangeOnly(this, FVertMargin, Value); }

// Unlike the gradients of the panel body and header, this copy ends without a Changed of its own,
// so copying equal values is silent here. TKxPanelHeaderStyle::SetFocusRect adds the report one
// level up.
void TKxPanelHeaderFocusRect::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelHeaderFocusRect*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetShowFocusRect(S->ShowFocusRect());
  SetHorzMargin(S->HorzMargin());
  SetVertMargin(S->VertMargin());
}

// ---- TKxPanelHeaderGradient -----------------------------------------------------

void TKxPanelHeaderGradient::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeaderGradient;
  p.Color("StartColor", &C::StartColor, &C::SetStartColor);
  p.Color("EndColor", &C::EndColor, &C::SetEndColor);
}

void TKxPanelHeaderGradient::SetStartColor(TColor Value) { ChangeOnly(this, FStartColor, Value); }
void TKxPanelHeaderGradient::SetEndColor(TColor Value) { ChangeOnly(this, FEndColor, Value); }

void TKxPanelHeaderGradient::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelHeaderGradient*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetStartColor(S->StartColor());
  SetEndColor(S->EndColor());
  // Guarantees one report for each copy, even when both colours were already equal.
  Changed();
}

// ---- TKxPanelHeaderImage ------------------------------------------------------------

TKxPanelHeaderImage::TKxPanelHeaderImage() : FImage(NewPicture(this)) {}

TKxPanelHeaderImage::~TKxPanelHeaderImage() { FreeAndNil(FImage); }

void TKxPanelHeaderImage::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeaderImage;
  p.Object("Image", &C::Image, &C::SetImage);
  p.Boolean("DoStretch", &C::DoStretch, &C::SetDoStretch);
  p.Integer("StretchPointAt", &C::StretchPointAt, &C::SetStretchPointAt);
  p.Boolean("Transparent", &C::Transparent, &C::SetTransparent);
}

// There is no explicit Changed: the report comes from the picture's OnChange, set in NewPicture.
void TKxPanelHeaderImage::SetImage(TPicture* Value) { FImage->Assign(Value); }

void TKxPanelHeaderImage::SetDoStretch(bool Value) { ChangeOnly(this, FDoStretch, Value); }

void TKxPanelHeaderImage::SetStretchPointAt(int Value) {
  // Anything below -1 is ignored and the old value stays, without a report. -1 itself is accepted
  // and means that no column is stretched; DrawTo then draws the picture at its own size.
  if (Value < -1) return;
  ChangeOnly(this, FStretchPointAt, Value);
}

void TKxPanelHeaderImage::SetTransparent(bool Value) { ChangeOnly(this, FTransparent, Value); }

// A picture object always exists, so having an image means that it holds a graphic and that this
// graphic is not empty. The null test must come first.
bool TKxPanelHeaderImage::ContainsImage() const { return FImage->Graphic() && !FImage->Graphic()->Empty(); }

// Chooses one of three ways to draw. For a picture 200 wide with stretching on and a stretch point
// of 0 or more, a width of 150 scales the whole picture to 150 by Height, while a width of 300
// keeps the ends unscaled and fills the middle. Without an image nothing is drawn, so the caller
// must supply any background.
void TKxPanelHeaderImage::DrawTo(TCanvas* Canvas, int Width, int Height) {
  if (!ContainsImage()) return;
  // Width and Height play no part here: a wider target stays uncovered to the right of the
  // picture, and a narrower one is overdrawn.
  if (!FDoStretch || FStretchPointAt == -1) {
    Canvas->Draw(0, 0, FImage->Graphic());
    return;
  }
  // Equal widths are handled here too, so DrawStretched can rely on Width being larger than the
  // picture, which leaves at least one column for the middle to fill.
  if (Width <= FImage->Graphic()->Width()) {
    Canvas->StretchDraw(TRect{0, 0, Width, Height}, FImage->Graphic());
    return;
  }
  DrawStretched(Canvas, Width, Height);
}

namespace {

// Draws Graphic at (X, 0) with the canvas clipped to Clip; the clipping is
// removed afterwards.
void DrawClipped(TCanvas* Canvas, TGraphic* Graphic, int X, const TRect& Clip) {
  HRGN Region = CreateRectRgn(Clip.left, Clip.top, Clip.right, Clip.bottom);
  // SelectClipRgn works on a copy of the region, which is why the region still has to be deleted
  // below. It takes device coordinates while Draw takes logical ones, so the two agree only while
  // the canvas has its origin at 0, 0 and no scaling.
  SelectClipRgn(Canvas->Handle(), Region);
  Canvas->Draw(X, 0, Graphic);
  // A null region removes clipping altogether; a clip region the caller had selected before is not
  // restored.
  SelectClipRgn(Canvas->Handle(), nullptr);
  DeleteObject(Region);
}

}  // namespace

// Three pieces at the picture's own height: columns P..W-1 end at the right
// edge, columns 0..P-1 stay at the left, and column P fills the middle.
void TKxPanelHeaderImage::DrawStretched(TCanvas* Canvas, int Width, int) {
  TGraphic* Graphic = FImage->Graphic();
  const int W = Graphic->Width(), H = Graphic->Height();
  // A stretch point beyond the picture is moved to its last column: 500 with a width of 100
  // becomes 99. The lower end needs no check because DrawTo has already turned -1 away. With P at
  // 0 the left piece has an empty clip rectangle and draws nothing.
  const int P = std::min(FStretchPointAt, W - 1);
  // Example: W 100, P 30 and Width 250. The picture is drawn at X 150 and clipped to 180..250,
  // which shows its columns 30 to 99; then at X 0 clipped to 0..30, which shows columns 0 to 29;
  // column 30 then fills 30..180. The pieces meet without overlapping, so a transparent picture is
  // not blended twice at the seams.
  DrawClipped(Canvas, Graphic, Width - W, TRect{Width - (W - P), 0, Width, H});
  DrawClipped(Canvas, Graphic, 0, TRect{0, 0, P, H});
  DrawMiddleColumn(Canvas, P, TRect{P, 0, Width - (W - P), H});
}

void TKxPanelHeaderImage::DrawMiddleColumn(TCanvas* Canvas, int Column, const TRect& Target) {
  TGraphic* Graphic = FImage->Graphic();
  const int H = Graphic->Height();
  // A PNG column is kept as a PNG, because painting it on a plain bitmap first would mix its
  // partly transparent pixels with the bitmap's background.
  if (auto* Png = dynamic_cast<TPNGObject*>(Graphic)) {
    auto* Strip = new TPNGObject();
    try {
      Strip->CopyPartOf(Png, Column, 0, 1, H);
      Canvas->StretchDraw(Target, Strip);
    } catch (...) {
      // The strip is a plain pointer, so it must be freed on the failing path as well before the
      // exception goes on.
      Strip->Free();
      throw;
    }
    Strip->Free();
    return;
  }
  auto* Strip = new TBitmap(1, H);
  // The bitmap is one pixel wide, so shifting the graphic left by Column leaves just that column
  // visible: for column 30 it is drawn at X -30 and its pixel column 30 lands on 0.
  Strip->Canvas()->Draw(-Column, 0, Graphic);
  Canvas->StretchDraw(Target, Strip);
  Strip->Free();
}

// Each setter reports only a real change, the picture through its own handler. An unconditional
// report is added by TKxPanelHeaderStyle::SetHeaderImage.
void TKxPanelHeaderImage::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelHeaderImage*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetImage(S->Image());
  SetDoStretch(S->DoStretch());
  SetStretchPointAt(S->StretchPointAt());
  SetTransparent(S->Transparent());
}

// ---- TKxPanelHeaderStyle --------------------------------------------------------------

TKxPanelHeaderStyle::TKxPanelHeaderStyle()
    : FHeaderImage(NewChild<TKxPanelHeaderImage>(this)),
      FGradient(NewChild<TKxPanelHeaderGradient>(this)),
      FFont(NewFont(this)),
      FFocusFont(NewFont(this)),
      FButton(NewChild<TKxPanelHeaderButton>(this)),
      FFocusRect(NewChild<TKxPanelHeaderFocusRect>(this)) {}

TKxPanelHeaderStyle::~TKxPanelHeaderStyle() {
  FreeAndNil(FHeaderImage);
  FreeAndNil(FGradient);
  FreeAndNil(FFont);
  FreeAndNil(FFocusFont);
  FreeAndNil(FButton);
  FreeAndNil(FFocusRect);
}

void TKxPanelHeaderStyle::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelHeaderStyle;
  p.Object("HeaderImage", &C::HeaderImage, &C::SetHeaderImage);
  p.Integer("Height", &C::Height, &C::SetHeight);
  p.Integer("BorderWidth", &C::BorderWidth, &C::SetBorderWidth, 1);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor, clWindow);
  p.Integer("EdgeWidth", &C::EdgeWidth, &C::SetEdgeWidth, 0);
  p.Object("Gradient", &C::Gradient, &C::SetGradient);
  p.Object("Font", &C::Font, &C::SetFont);
  p.Object("FocusFont", &C::FocusFont, &C::SetFocusFont);
  p.Object("Button", &C::Button, &C::SetButton);
  p.Boolean("ShowButton", &C::ShowButton, &C::SetShowButton, true);
  p.Object("FocusRect", &C::FocusRect, &C::SetFocusRect);
}

void TKxPanelHeaderStyle::SetHeaderImage(TKxPanelHeaderImage* Value) {
  FHeaderImage->Assign(Value);
  // Needed because the image's Assign can finish without a report when nothing in it differs.
  Changed();
}

// Negative heights become 0, and even an unchanged height is reported.
void TKxPanelHeaderStyle::SetHeight(int Value) { AlwaysNotify(this, FHeight, std::max(Value, 0)); }
void TKxPanelHeaderStyle::SetBorderWidth(int Value) { AlwaysNotify(this, FBorderWidth, std::max(Value, 0)); }
void TKxPanelHeaderStyle::SetBorderColor(TColor Value) { AlwaysNotify(this, FBorderColor, Value); }
void TKxPanelHeaderStyle::SetEdgeWidth(int Value) { AlwaysNotify(this, FEdgeWidth, std::max(Value, 0)); }
void TKxPanelHeaderStyle::SetShowButton(bool Value) { AlwaysNotify(this, FShowButton, Value); }

void TKxPanelHeaderStyle::SetGradient(TKxPanelHeaderGradient* Value) {
  FGradient->Assign(Value);
  Changed();
}

void TKxPanelHeaderStyle::SetFont(TFont* Value) {
  FFont->Assign(Value);
  Changed();
}

void TKxPanelHeaderStyle::SetFocusFont(TFont* Value) {
  FFocusFont->Assign(Value);
  Changed();
}

void TKxPanelHeaderStyle::SetButton(TKxPanelHeaderButton* Value) {
  FButton->Assign(Value);
  Changed();
}

void TKxPanelHeaderStyle::SetFocusRect(TKxPanelHeaderFocusRect* Value) {
  FFocusRect->Assign(Value);
  Changed();
}

// Listeners are called between the steps: when SetHeight reports, the button, gradient, picture
// and fonts are still the old ones. A handler that rebuilds something must therefore accept a
// mixed state and rely on the later reports to correct it.
void TKxPanelHeaderStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelHeaderStyle*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetShowButton(S->ShowButton());
  SetHeight(S->Height());
  SetBorderWidth(S->BorderWidth());
  SetEdgeWidth(S->EdgeWidth());
  SetButton(S->Button());
  SetFocusRect(S->FocusRect());
  SetGradient(S->Gradient());
  SetHeaderImage(S->HeaderImage());
  SetBorderColor(S->BorderColor());
  SetFont(S->Font());
  SetFocusFont(S->FocusFont());
}

// ---- TKxPanelLinkItemStyle -------------------------------------------------------------

void TKxPanelLinkItemStyle::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelLinkItemStyle;
  p.Color("Color", &C::Color, &C::SetColor);
  p.Color("SelectedColor", &C::SelectedColor, &C::SetSelectedColor);
  p.Boolean("StaticUnderline", &C::StaticUnderline, &C::SetStaticUnderline);
  p.Boolean("AutoAlign", &C::AutoAlign, &C::SetAutoAlign, true);
  p.Integer("AlignOffset", &C::AlignOffset, &C::SetAlignOffset, 10);
}

void TKxPanelLinkItemStyle::SetColor(TColor Value) { AlwaysNotify(this, FColor, Value); }
void TKxPanelLinkItemStyle::SetSelectedColor(TColor Value) { AlwaysNotify(this, FSelectedColor, Value); }
void TKxPanelLinkItemStyle::SetStaticUnderline(bool Value) { AlwaysNotify(this, FStaticUnderline, Value); }
void TKxPanelLinkItemStyle::SetAutoAlign(bool Value) { AlwaysNotify(this, FAutoAlign, Value); }
// The offset is stored as given, with no lower limit, unlike the widths and heights of the body
// and header.
void TKxPanelLinkItemStyle::SetAlignOffset(int Value) { AlwaysNotify(this, FAlignOffset, Value); }

void TKxPanelLinkItemStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelLinkItemStyle*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetAutoAlign(S->AutoAlign());
  SetAlignOffset(S->AlignOffset());
  SetColor(S->Color());
  SetSelectedColor(S->SelectedColor());
  SetStaticUnderline(S->StaticUnderline());
}

// ---- TKxGroupGradient and TKxGroupStyle --------------------------------------------------

void TKxGroupGradient::DeclareProperties(TPropertyList& p) {
  p.Color("TopColor", &TKxGroupGradient::TopColor, &TKxGroupGradient::SetTopColor);
  p.Color("BottomColor", &TKxGroupGradient::BottomColor, &TKxGroupGradient::SetBottomColor);
}

// These colours report on every assignment, in contrast to the body and header gradients, so
// Assign below needs no closing Changed: its two setters already report twice.
void TKxGroupGradient::SetTopColor(TColor Value) { AlwaysNotify(this, FTopColor, Value); }
void TKxGroupGradient::SetBottomColor(TColor Value) { AlwaysNotify(this, FBottomColor, Value); }

void TKxGroupGradient::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxGroupGradient*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetTopColor(S->TopColor());
  SetBottomColor(S->BottomColor());
}

// Both children receive this object while it is still being built; they only keep the pointer for
// their handlers.
TKxGroupStyle::TKxGroupStyle() : FGradient(NewChild<TKxGroupGradient>(this)), FGroupImage(NewPicture(this)) {}

TKxGroupStyle::~TKxGroupStyle() {
  FreeAndNil(FGradient);
  FreeAndNil(FGroupImage);
}

void TKxGroupStyle::DeclareProperties(TPropertyList& p) {
  p.Object("Gradient", &TKxGroupStyle::Gradient, &TKxGroupStyle::SetGradient);
  p.Object("GroupImage", &TKxGroupStyle::GroupImage, &TKxGroupStyle::SetGroupImage);
}

void TKxGroupStyle::SetGradient(TKxGroupGradient* Value) {
  FGradient->Assign(Value);
  Changed();
}

void TKxGroupStyle::SetGroupImage(TPicture* Value) {
  FGroupImage->Assign(Value);
  Changed();
}

void TKxGroupStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxGroupStyle*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetGradient(S->Gradient());
  SetGroupImage(S->GroupImage());
}

// ---- TKxPanelAnimationStyle ------------------------------------------------------------------

void TKxPanelAnimationStyle::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelAnimationStyle;
  p.Boolean("Enabled", &C::Enabled, &C::SetEnabled);
  p.Integer("Speed", &C::Speed, &C::SetSpeed);
  p.Integer("Steps", &C::Steps, &C::SetSteps);
}

void TKxPanelAnimationStyle::SetEnabled(bool Value) { AlwaysNotify(this, FEnabled, Value); }
void TKxPanelAnimationStyle::SetSpeed(std::uint32_t Value) { AlwaysNotify(this, FSpeed, Value); }
// At least one step is kept, so 0 is stored as 1; the speed above has no such limit. The template
// argument is spelled out because std::max cannot deduce one type from an unsigned value and the
// int literal 1.
void TKxPanelAnimationStyle::SetSteps(std::uint32_t Value) { AlwaysNotify(this, FSteps, std::max<std::uint32_t>(Value, 1)); }

void TKxPanelAnimationStyle::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelAnimationStyle*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  SetEnabled(S->Enabled());
  SetSteps(S->Steps());
  SetSpeed(S->Speed());
}

// ---- TKxGroupBaseStyle ---------------------------------------------------------------------------

namespace {

// Makes one top-level group and ties it to its element index. Nested changes arrive under the
// group's index, not their own: a new start colour in the body gradient goes from gradient to body
// style and reaches the style as kBodyElement, not kBodyGradientElement.
template <class T>
T* NewStyleGroup(TKxGroupBaseStyle* Style, int Index) {
  T* Settings = new T();
  Settings->OnChange = [Style, Index](TObject*) { Style->Changed(Index); };
  return Settings;
}

}  // namespace

// The five groups are created here and stay the same objects until the destructor, as the setters
// copy into them. Pointers handed out by the getters therefore remain valid for the life of the
// style.
TKxGroupBaseStyle::TKxGroupBaseStyle(TComponent* AOwner)
    : TKxComponentStyle(AOwner),
      FBody(NewStyleGroup<TKxPanelBodyStyle>(this, kBodyElement)),
      FHeader(NewStyleGroup<TKxPanelHeaderStyle>(this, kHeaderElement)),
      FItems(NewStyleGroup<TKxPanelLinkItemStyle>(this, kItemsElement)),
      FGroup(NewStyleGroup<TKxGroupStyle>(this, kGroupElement)),
      FAnimation(NewStyleGroup<TKxPanelAnimationStyle>(this, kAnimationElement)) {}

TKxGroupBaseStyle::~TKxGroupBaseStyle() {
  FreeAndNil(FBody);
  FreeAndNil(FHeader);
  FreeAndNil(FItems);
  FreeAndNil(FGroup);
  FreeAndNil(FAnimation);
}

void TKxGroupBaseStyle::SetBody(TKxPanelBodyStyle* Value) {
  FBody->Assign(Value);
  // The same index has usually been reported several times by then, as the body's own setters come
  // through its handler while Assign runs. This last report arrives when the copy is complete.
  Changed(kBodyElement);
}

void TKxGroupBaseStyle::SetHeader(TKxPanelHeaderStyle* Value) {
  FHeader->Assign(Value);
  Changed(kHeaderElement);
}

void TKxGroupBaseStyle::SetItems(TKxPanelLinkItemStyle* Value) {
  FItems->Assign(Value);
  Changed(kItemsElement);
}

void TKxGroupBaseStyle::SetGroup(TKxGroupStyle* Value) {
  FGroup->Assign(Value);
  Changed(kGroupElement);
}

void TKxGroupBaseStyle::SetAnimation(TKxPanelAnimationStyle* Value) {
  FAnimation->Assign(Value);
  Changed(kAnimationElement);
}

// Lists the elements this style provides. Each index here is answered by exactly one of the two
// lookups below, GetOrdinaryStyleElement for numbers and GetObjectStyleElement for objects, so a
// new element has to be added both here and in the fitting lookup.
bool TKxGroupBaseStyle::StyledElementEnabled(int Index) {
  switch (Index) {
    case kBodyElement: case kBodyColorElement: case kBodyImageElement: case kBodyBorderColorElement:
    case kBodyBorderWidthElement: case kBodyFontElement: case kBodyGradientElement:
    case kHeaderElement: case kHeaderBorderColorElement: case kHeaderBorderWidthElement:
    case kHeaderButtonElement: case kHeaderEdgeWidthElement: case kHeaderFocusFontElement:
    case kHeaderFocusRectElement: case kHeaderFontElement: case kHeaderGradientElement:
    case kHeaderImageElement: case kHeaderHeightElement: case kHeaderShowButtonElement:
    case kItemsElement: case kItemsAlignOffsetElement: case kItemsAutoAlignElement: case kItemsColorElement:
    case kItemsSelectedColorElement: case kItemsStaticUnderlineElement:
    case kGroupElement: case kGroupTopColorElement: case kGroupBottomColorElement: case kGroupImageElement:
    case kAnimationElement: case kAnimationEnabledElement: case kAnimationSpeedElement: case kAnimationStepsElement:
      return true;
    default:
      return false;
  }
}

// Packs numbers, colours and flags into one int, flags as 1 or 0. An index that is unknown or
// belongs to an object gives 0, which is also a valid value such as black or a zero width, so the
// result alone does not tell whether the element exists.
int TKxGroupBaseStyle::GetOrdinaryStyleElement(int Index) {
  switch (Index) {
    case kBodyColorElement: return FBody->BodyColor();
    case kBodyBorderColorElement: return FBody->BorderColor();
    case kBodyBorderWidthElement: return FBody->BorderWidth();
    case kHeaderBorderColorElement: return FHeader->BorderColor();
    case kHeaderBorderWidthElement: return FHeader->BorderWidth();
    case kHeaderEdgeWidthElement: return FHeader->EdgeWidth();
    case kHeaderHeightElement: return FHeader->Height();
    case kHeaderShowButtonElement: return FHeader->ShowButton() ? 1 : 0;
    case kItemsAlignOffsetElement: return FItems->AlignOffset();
    case kItemsAutoAlignElement: return FItems->AutoAlign() ? 1 : 0;
    case kItemsColorElement: return FItems->Color();
    case kItemsSelectedColorElement: return FItems->SelectedColor();
    case kItemsStaticUnderlineElement: return FItems->StaticUnderline() ? 1 : 0;
    // The group's gradient has no index of its own in these lookups; it is reached through its two
    // colours.
    case kGroupTopColorElement: return FGroup->Gradient()->TopColor();
    case kGroupBottomColorElement: return FGroup->Gradient()->BottomColor();
    case kAnimationEnabledElement: return FAnimation->Enabled() ? 1 : 0;
    case kAnimationSpeedElement: return static_cast<int>(FAnimation->Speed());
    case kAnimationStepsElement: return static_cast<int>(FAnimation->Steps());
    default: return 0;
  }
}

// Returns the live objects, still owned by the style: changing one changes the style and is
// reported, and the caller must not free it. Ordinary or unknown indexes give null.
TObject* TKxGroupBaseStyle::GetObjectStyleElement(int Index) {
  switch (Index) {
    case kBodyElement: return FBody;
    case kBodyImageElement: return FBody->BodyImage();
    case kBodyFontElement: return FBody->Font();
    case kBodyGradientElement: return FBody->Gradient();
    case kHeaderElement: return FHeader;
    case kHeaderButtonElement: return FHeader->Button();
    case kHeaderFocusFontElement: return FHeader->FocusFont();
    case kHeaderFocusRectElement: return FHeader->FocusRect();
    case kHeaderFontElement: return FHeader->Font();
    case kHeaderGradientElement: return FHeader->Gradient();
    case kHeaderImageElement: return FHeader->HeaderImage();
    case kItemsElement: return FItems;
    case kGroupElement: return FGroup;
    case kGroupImageElement: return FGroup->GroupImage();
    case kAnimationElement: return FAnimation;
    default: return nullptr;
  }
}

// ---- Wrappers -----------------------------------------------------------------------------------------

void TKxPanelStyleWrapper::DeclareProperties(TPropertyList& p) {
  using C = TKxPanelStyleWrapper;
  p.Object("Body", &C::Body, &C::SetBody);
  p.Object("Header", &C::Header, &C::SetHeader);
  p.Object("Items", &C::Items, &C::SetItems);
  p.Object("Animation", &C::Animation, &C::SetAnimation);
}

void TKxPanelStyleWrapper::AssignStyle(TKxGroupBaseStyle* Style) {
  // A null style leaves the current settings untouched and reports nothing.
  if (!Style) return;
  // Copies four of the five groups into the wrapped style. The group background is left out
  // because this wrapper covers the panels only; TKxGroupBaseStyleWrapper handles it.
  FStyle->SetBody(Style->Body());
  FStyle->SetHeader(Style->Header());
  FStyle->SetItems(Style->Items());
  FStyle->SetAnimation(Style->Animation());
}

void TKxPanelStyleWrapper::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxPanelStyleWrapper*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  FStyle->SetBody(S->Body());
  FStyle->SetHeader(S->Header());
  FStyle->SetItems(S->Items());
  FStyle->SetAnimation(S->Animation());
}

TKxGroupBaseStyleWrapper::TKxGroupBaseStyleWrapper(TKxGroupBaseStyle* Style)
    : FStyle(Style), FPanels(nullptr) {
  // Takes over the style's OnChange, replacing a handler set before. Style is used at once and so
  // must not be null.
  FStyle->OnChange = [this](TObject* Sender) { WrappedStyleChanged(Sender); };
  // The panel wrapper works on the same style object, so a change made through Panels comes back
  // through the handler set above.
  FPanels = new TKxPanelStyleWrapper(Style);
}

TKxGroupBaseStyleWrapper::~TKxGroupBaseStyleWrapper() {
  // Only the panel wrapper was made here, so only it is freed; the style came from the caller.
  FreeAndNil(FPanels);
}

void TKxGroupBaseStyleWrapper::DeclareProperties(TPropertyList& p) {
  using C = TKxGroupBaseStyleWrapper;
  p.Object("Group", &C::Group, &C::SetGroup);
  p.Object("Panels", &C::Panels, &C::SetPanels);
}

// Writes all five groups straight into the wrapped style, reading four of them through the
// source's panel wrapper. The values are copied, so the two wrappers keep separate styles
// afterwards.
void TKxGroupBaseStyleWrapper::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TKxGroupBaseStyleWrapper*>(Source);
  if (!S) return TChangeablePersistent::Assign(Source);
  FStyle->SetGroup(S->Group());
  FStyle->SetBody(S->Panels()->Body());
  FStyle->SetHeader(S->Panels()->Header());
  FStyle->SetItems(S->Panels()->Items());
  FStyle->SetAnimation(S->Panels()->Animation());
}

namespace {

// One table serves both registering and unregistering, so the two cannot drift apart. A new style
// class has to be added here to be found by name when stored properties are read.
const TClass kPanelStyleClasses[] = {
    TKxPanelBodyGradient::StaticClass(),   TKxPanelBodyStyle::StaticClass(),      TKxPanelHeaderButton::StaticClass(),
    TKxPanelHeaderFocusRect::StaticClass(), TKxPanelHeaderGradient::StaticClass(), TKxPanelHeaderImage::StaticClass(),
    TKxPanelHeaderStyle::StaticClass(),    TKxPanelLinkItemStyle::StaticClass(),  TKxGroupGradient::StaticClass(),
    TKxGroupStyle::StaticClass(),          TKxPanelAnimationStyle::StaticClass(), TKxGroupBaseStyle::StaticClass(),
    TKxPanelStyleWrapper::StaticClass(),   TKxGroupBaseStyleWrapper::StaticClass()};

void RegisterPanelStyleClasses() {
  for (TClass Class : kPanelStyleClasses) RegisterClass(Class);
}

void UnregisterPanelStyleClasses() {
  for (TClass Class : kPanelStyleClasses) UnRegisterClass(Class);
}

}  // namespace

// Hands both functions to the unit macro; nothing else here calls them.
KX_UNIT(KxPanelStyles, RegisterPanelStyleClasses, UnregisterPanelStyleClasses, "KxStyles");
