// The pie's data model, settings, published properties and life cycle.
// Geometry and drawing are in KxPieGeometry.cpp, legend, captions and the
// mouse in KxPieLegend.cpp.
#include "charts/KxPie.h"

#include <cmath>

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/controls/Menus.h"
#include "vcl/rtl/Math.h"
#include "winapi/gdi/Gdi.h"

// Keeps a pie chart's sections and appearance settings and turns changes to them into a fresh
// off-screen rendering. A change in a section travels through the collection's Update to the pie's
// InitAndRepaint, while the shadow and text settings call that method directly. InitPieData then
// computes the geometry, redraws the buffer and renews the hit regions, and Paint later puts the
// result on the screen. Renderings are held back while the collection is locked or a section is
// half built, and while the pie is being read or destroyed. The helper objects point back to their
// pie without owning it; with no pie they just hold data.
const TColor DefaultValueColors[16] = {
    static_cast<TColor>(0xFFFFFF), static_cast<TColor>(0x000080), static_cast<TColor>(0x008000),
    static_cast<TColor>(0x008080), static_cast<TColor>(0x800000), static_cast<TColor>(0x800080),
    static_cast<TColor>(0x808000), static_cast<TColor>(0x808080), static_cast<TColor>(0xC0C0C0),
    static_cast<TColor>(0x0000FF), static_cast<TColor>(0x00FF00), static_cast<TColor>(0x00FFFF),
    static_cast<TColor>(0xFF0000), static_cast<TColor>(0xFF00FF), static_cast<TColor>(0xFFFF00),
    static_cast<TColor>(0xC0C0C0)};

namespace {

// White would vanish on the usual white background: a new section draws
// again until it gets a colour that shows.
TColor RandomSectionColor() {
  for (;;) {
    // RandomRange leaves out its upper bound, so the index runs from 0 to 15. White sits at index
    // 0 alone, so a second draw is rare; 0xC0C0C0 is listed twice and comes up twice as often as
    // the others.
    const TColor Color = DefaultValueColors[RandomRange(0, 16)];
    if (Color != static_cast<TColor>(0xFFFFFF)) return Color;
  }
}

// Null for a collection without an owner, such as the design-time samples, and for an owner that
// is not a pie. Callers take null to mean that there is nothing to render.
TKxCustomPie* PieOf(TPersistent* Owner) { return dynamic_cast<TKxCustomPie*>(Owner); }

// The sum of the absolute values with Changed standing for Section's value.
double TotalWith(const TCollection* Values, const TKxPieValue* Section, double Changed) {
  // Starts with the new value and skips the section's stored one below, so the sum is known before
  // anything is written. With values 10, -20 and 30, changing -20 to 5 gives 5 + 10 + 30 = 45.
  double Sum = std::fabs(Changed);
  for (int I = 0; I < Values->Count(); ++I) {
    auto* V = static_cast<TKxPieValue*>(Values->Items(I));
    if (V != Section) Sum += std::fabs(V->Value());
  }
  return Sum;
}

}  // namespace

// ---- TKxPieValue -----------------------------------------------------------

TKxPieValue::TKxPieValue(TCollection* Collection) : TCollectionItem(Collection), FColor(RandomSectionColor()) {
  // Second half of a handshake with TKxPieValues::Notify. By now the colour, strings and flags
  // exist, so the collection may let the pie draw this section. A null collection fails the cast
  // and is skipped.
  if (auto* Values = dynamic_cast<TKxPieValues*>(Collection)) Values->SectionConstructed(this);
}

TKxPieValue::~TKxPieValue() {
  // The section owns its region, and a GDI handle is not released by itself.
  if (FRegion) DeleteObject(FRegion);
}

void TKxPieValue::SetValue(double AValue) {
  if (AValue == FValue) return;
  // NaN compares unequal to everything, so it passes the test above and is caught here.
  if (!std::isfinite(AValue)) throw EInvalidOp("A pie section value must be a finite number");
  // Each value can be finite while the sum is not: with one section at 1e308, setting another to
  // 1e308 gives 2e308, beyond the range of a double. Both checks come before the store, so a
  // refused value leaves the section as it was.
  if (Collection() && !std::isfinite(TotalWith(Collection(), this, AValue)))
    throw EOverflow("The sum of the pie section values is too large");
  FValue = AValue;
  Changed();
}

void TKxPieValue::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

void TKxPieValue::SetLegend(const std::string& AValue) {
  if (AValue == FLegend) return;
  FLegend = AValue;
  // A legend text that is not shown changes nothing on the screen, so it is stored without a
  // rendering. SetShowLegend applies the same rule from the other side, with an empty text.
  if (FShowLegend) Changed();
}

void TKxPieValue::SetShowLegend(bool AValue) {
  if (AValue == FShowLegend) return;
  FShowLegend = AValue;
  if (!FLegend.empty()) Changed();
}

void TKxPieValue::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Changed();
}

std::string TKxPieValue::GetDisplayName() { return FCaption.empty() ? std::string("TKxPieValue") : FCaption; }

void TKxPieValue::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TKxPieValue*>(Source);
  if (!Other) return TCollectionItem::Assign(Source);
  // The check runs against this section's own collection, not the source's, with the incoming
  // value in place of the current one.
  if (Collection() && !std::isfinite(TotalWith(Collection(), this, Other->FValue)))
    throw EOverflow("The sum of the pie section values is too large");
  // The fields are written directly instead of through the setters, so the copy reports one change
  // rather than up to five. The geometry and the region stay out of it: the region belongs to the
  // source, and a shared handle would be deleted twice.
  FValue = Other->FValue;
  FColor = Other->FColor;
  FLegend = Other->FLegend;
  FShowLegend = Other->FShowLegend;
  FCaption = Other->FCaption;
  Changed();
}

void TKxPieValue::Changed() { TCollectionItem::Changed(false); }

void TKxPieValue::DeclareProperties(TPropertyList& p) {
  p.Float("Value", &TKxPieValue::Value, &TKxPieValue::SetValue).NoDefault();
  // No default is given here, since a new section starts with a random colour and no constant
  // would describe it.
  p.Color("Color", &TKxPieValue::Color, &TKxPieValue::SetColor);
  p.String("Legend", &TKxPieValue::Legend, &TKxPieValue::SetLegend).NoDefault();
  p.Boolean("ShowLegend", &TKxPieValue::ShowLegend, &TKxPieValue::SetShowLegend, false);
  p.String("Caption", &TKxPieValue::Caption, &TKxPieValue::SetCaption).NoDefault();
}

// ---- TKxPieValues ----------------------------------------------------------

TKxPieValues::TKxPieValues(TPersistent* Owner) : TCollection(TKxPieValue::StaticClass()), FOwner(Owner) {}

TKxPieValue* TKxPieValues::Add() {
  auto* Item = static_cast<TKxPieValue*>(TCollection::Add());
  // Needed when the section was constructed before the collection heard of it: SectionConstructed
  // then reports nothing itself.
  Changed();
  return Item;
}

TKxPieValue* TKxPieValues::Items(int Index) const { return static_cast<TKxPieValue*>(TCollection::Items(Index)); }

void TKxPieValues::BeginUpdate() {
  TCollection::BeginUpdate();
  // A count of its own beside the base class's, which lets EndUpdate decide exactly when the pie
  // renders.
  ++FUpdateLock;
}

void TKxPieValues::EndUpdate() {
  // The base goes first, while FUpdateLock is still above zero, so an Update it triggers is
  // swallowed below. After two nested BeginUpdate calls the lock goes 2, 1, 0, and the one
  // rendering comes at 0. Lowering the lock first could render twice.
  TCollection::EndUpdate();
  if (FUpdateLock <= 0) return;
  if (--FUpdateLock == 0) Update(nullptr);
}

void TKxPieValues::Update(TCollectionItem*) {
  // A section still in its base constructor is already in the list, but its colour and strings do
  // not exist yet. Rendering now would read them; SectionConstructed reports the change later.
  if (FUnfinished) return;
  if (TKxCustomPie* Pie = PieOf(FOwner); Pie && FUpdateLock == 0) Pie->InitAndRepaint();
}

void TKxPieValues::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  if (Action == cnAdded) {
    // Added from the item's base constructor: its own fields come later.
    if (Item != FLastConstructed) FUnfinished = static_cast<TKxPieValue*>(Item);
    // The remembered section has served its purpose whether it matched or not. A stale pointer
    // could later match a new section allocated at the same address.
    FLastConstructed = nullptr;
    return;
  }
  // A section that goes before its constructor finished must take the marker with it, or Update
  // would go on ignoring changes.
  if (Item == FUnfinished) FUnfinished = nullptr;
  if (TKxCustomPie* Pie = PieOf(FOwner)) Pie->SectionRemoving(static_cast<TKxPieValue*>(Item));
}

void TKxPieValues::SectionConstructed(TKxPieValue* Section) {
  // Two orders are possible. If Notify came first, the section is marked as unfinished and is
  // released below. Otherwise it is remembered, so that the Notify still to come does not mark a
  // finished section as unfinished.
  if (FUnfinished != Section) {
    FLastConstructed = Section;  // the collection hears of it afterwards
    return;
  }
  FUnfinished = nullptr;
  Changed();
}

void TKxPieValues::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TKxPieValues*>(Source);
  // Assigning a collection to itself must stop here, because Clear below would destroy the very
  // sections to be copied.
  if (!Other || Other == this) {
    if (!Other) TCollection::Assign(Source);  // raises for what cannot be copied
    return;
  }
  // Checked before anything is cleared, so that a refused source loses
  // nothing of this collection.
  double Sum = 0;
  for (int I = 0; I < Other->Count(); ++I) Sum += std::fabs(Other->Items(I)->Value());
  if (!std::isfinite(Sum)) throw EOverflow("The sum of the pie section values is too large");
  // Clearing and refilling reports many changes; the lock folds them into one rendering at the
  // final EndUpdate.
  BeginUpdate();
  try {
    Clear();
    for (int I = 0; I < Other->Count(); ++I) static_cast<TKxPieValue*>(TCollection::Add())->Assign(Other->Items(I));
  } catch (...) {
    // The lock has to be released on failure too. Left above zero, it would keep this collection
    // from rendering again.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TKxPieShadow ----------------------------------------------------------

TKxPieShadow::TKxPieShadow(TKxCustomPie* Pie) : FPie(Pie) {}

void TKxPieShadow::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TKxPieShadow::SetAngle(TAngle Value) {
  if (Value == FAngle) return;
  FAngle = Value;
  Changed();
}

void TKxPieShadow::SetDistance(std::uint16_t Value) {
  if (Value == FDistance) return;
  FDistance = Value;
  Changed();
}

void TKxPieShadow::SetAlpha(std::uint8_t Value) {
  if (Value == FAlpha) return;
  FAlpha = Value;
  Changed();
}

void TKxPieShadow::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TKxPieShadow*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  // Copied past the setters, so that four fields cost one rendering instead of up to four.
  FColor = Other->FColor;
  FAngle = Other->FAngle;
  FDistance = Other->FDistance;
  FAlpha = Other->FAlpha;
  Changed();
}

void TKxPieShadow::Changed() {
  if (FPie) FPie->InitAndRepaint();
}

void TKxPieShadow::DeclareProperties(TPropertyList& p) {
  // The defaults here must equal the field initialisers in the class. A property at its default is
  // left out when saved, and on loading it keeps whatever the new object started with.
  p.Color("Color", &TKxPieShadow::Color, &TKxPieShadow::SetColor, 0);
  p.Integer("Angle", &TKxPieShadow::Angle, &TKxPieShadow::SetAngle, 45);
  p.Integer("Distance", &TKxPieShadow::Distance, &TKxPieShadow::SetDistance, 10);
  p.Integer("Alpha", &TKxPieShadow::Alpha, &TKxPieShadow::SetAlpha, 50);
}

// ---- TKxPieText ------------------------------------------------------------

TKxPieText::TKxPieText(TKxCustomPie* Pie) : FPie(Pie) {}

void TKxPieText::SetTextType(TKxPieTextType Value) {
  if (Value == FTextType) return;
  FTextType = Value;
  Changed();
}

void TKxPieText::SetTextFrame(bool Value) {
  if (Value == FTextFrame) return;
  FTextFrame = Value;
  Changed();
}

void TKxPieText::SetTextFrameColor(TColor Value) {
  if (Value == FTextFrameColor) return;
  FTextFrameColor = Value;
  Changed();
}

void TKxPieText::Assign(TPersistent* Source) {
  auto* Other = dynamic_cast<TKxPieText*>(Source);
  if (!Other) return TPersistent::Assign(Source);
  FTextType = Other->FTextType;
  FTextFrame = Other->FTextFrame;
  FTextFrameColor = Other->FTextFrameColor;
  Changed();
}

void TKxPieText::Changed() {
  if (FPie) FPie->InitAndRepaint();
}

// The declared default is the value a new object starts with, so that
// ctNone is written and every text type reads back as it was saved.
void TKxPieText::DeclareProperties(TPropertyList& p) {
  p.Enumeration("TextType", &TKxPieText::TextType, &TKxPieText::SetTextType, ctCaption);
  p.Boolean("TextFrame", &TKxPieText::TextFrame, &TKxPieText::SetTextFrame, false);
  p.Color("TextFrameColor", &TKxPieText::TextFrameColor, &TKxPieText::SetTextFrameColor, clInfoBk);
}

// ---- TKxCustomPie: life ------------------------------------------------------

TKxCustomPie::TKxCustomPie(TComponent* AOwner) : TKxGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  // The collection, settings and buffer have to exist before SetBounds at the end of this
  // constructor, which can reach Resize and from there a full rendering.
  FValues.Reset(new TKxPieValues(this));
  FPieShadow.Reset(new TKxPieShadow(this));
  FPieText.Reset(new TKxPieText(this));
  FBuffer.Reset(new TBitmap());
  if (IsDesigning()) {
    // Without an owner these samples do not trigger renderings while they are filled.
    // GetDrawingValues puts them in place of an empty Values.
    FDesignValues.Reset(new TKxPieValues(nullptr));
    for (const char* Caption : {"Tables", "Monitors", "Cars"}) {
      TKxPieValue* V = FDesignValues->Add();
      // Gives 10 to 49, as the upper bound is left out.
      V->SetValue(RandomRange(10, 50));
      V->SetCaption(Caption);
    }
  }
  SetBounds(Left(), Top(), 160, 160);
}

// The sections go first, while the pie is whole: their removal reaches it.
TKxCustomPie::~TKxCustomPie() {
  // Cleared first, so that the pie no longer points at a section about to be freed.
  FHotSection = nullptr;
  FreeHitRegions();
  // Left to the member destructors, FValues would go last because it is declared first. The buffer
  // and the shadow and text settings would be gone while Notify still called into the pie.
  FValues.Reset();
  FDesignValues.Reset();
}

void TKxCustomPie::Loaded() {
  TKxGraphicControl::Loaded();
  // InitPieData returns at once while the pie is being read, so the properties that were loaded
  // are rendered here for the first time.
  if (Width() * Height() > 0) InitAndRepaint();
}

void TKxCustomPie::Resize() {
  TKxGraphicControl::Resize();
  if (Width() * Height() > 0) InitAndRepaint();
}

void TKxCustomPie::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      // The inherited handling comes first and the rendering after it, because the buffer has the
      // colour and font baked in and must be redrawn with the new ones.
      TKxGraphicControl::Dispatch(Message);
      InitAndRepaint();
      return;
    case CM_MOUSELEAVE:
      TKxGraphicControl::Dispatch(Message);
      LeaveHotSection();
      return;
    default: return TKxGraphicControl::Dispatch(Message);
  }
}

// ---- TKxCustomPie: settings --------------------------------------------------

namespace {
template <class T>
bool StoreChanged(T& Field, T Value) {
  // The result tells the setters whether a rendering is due, so setting the same value again costs
  // nothing.
  if (Field == Value) return false;
  Field = Value;
  return true;
}
}  // namespace

void TKxCustomPie::SetPieBorderOffset(std::uint16_t Value) {
  // Limits the offset to a quarter of the width at the time of the call: at width 160, a value of
  // 100 is stored as 40. The comparison uses the limited value, so setting 100 again renders
  // nothing.
  const auto Limited = static_cast<std::uint16_t>(std::min<int>(Value, Width() >> 2));
  if (StoreChanged(FPieBorderOffset, Limited)) InitAndRepaint();
}
void TKxCustomPie::SetPieZAngle(TAngle Value) {
  if (StoreChanged(FPieZAngle, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieHeight(std::uint16_t Value) {
  if (StoreChanged(FPieHeight, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieLineColor(TColor Value) {
  if (StoreChanged(FPieLineColor, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieLineWidth(std::uint8_t Value) {
  if (StoreChanged(FPieLineWidth, Value)) InitAndRepaint();
}
void TKxCustomPie::SetShowLegend(bool Value) {
  if (StoreChanged(FShowLegend, Value)) InitAndRepaint();
}
void TKxCustomPie::SetQuality(TKxSmoothingMode Value) {
  if (StoreChanged(FQuality, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieStartAngle(TAngle Value) {
  if (StoreChanged(FPieStartAngle, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieEdgeColor(TEdgeColorType Value) {
  if (StoreChanged(FPieEdgeColor, Value)) InitAndRepaint();
}
void TKxCustomPie::SetTransparent(bool Value) {
  if (StoreChanged(FTransparent, Value)) InitAndRepaint();
}
void TKxCustomPie::SetPieLegendPosition(TKxPieLegendPosition Value) {
  if (StoreChanged(FPieLegendPosition, Value)) InitAndRepaint();
}

TKxPieValues* TKxCustomPie::GetDrawingValues() const {
  // One real section is enough to replace the samples. Outside the designer FDesignValues is not
  // created, and an empty pie stays empty.
  if (IsDesigning() && FDesignValues && FValues->Count() == 0) return FDesignValues.Get();
  return FValues.Get();
}

// ---- TKxCustomPie: rendering -------------------------------------------------

void TKxCustomPie::InitAndRepaint() {
  InitPieData(true);
  // Only marks the control for painting. The buffer is already up to date when Paint gets to copy
  // it.
  Invalidate();
}

void TKxCustomPie::InitPieData(bool Repaint) {
  // While reading, properties arrive one by one and Loaded renders them together. While being
  // destroyed, the sections still report their removal, but there is nothing left to draw for.
  if (IsReading() || IsDestroying()) return;
  InitPieData(TRect{0, 0, Width(), Height()}, 1);
  // A control without area still gets its geometry and hit regions renewed, but no bitmap is
  // drawn.
  if (Repaint && Width() > 0 && Height() > 0) {
    FBuffer->SetPixelFormat(pf32bit);
    FBuffer->SetSize(Width(), Height());
    TCanvas* C = FBuffer->Canvas();
    // The bitmap's canvas has a font of its own, so the control's font must be set before DrawPie
    // measures or writes any text.
    C->SetFont(Font());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color());
    // The buffer is reused and still holds the previous picture, so all of it is filled before
    // drawing.
    C->FillRect(TRect{0, 0, Width(), Height()});
    DrawPie(C, false);
  }
  BuildHitRegions();
}

void TKxCustomPie::Paint() {
  TKxGraphicControl::Paint();
  TCanvas* C = Canvas();
  if (!FTransparent) {
    const TRect Clip = C->ClipRect();
    // The buffer matches the client area pixel for pixel, so the same coordinates serve as source
    // and target, and only the part that needs painting is copied.
    BitBlt(C->Handle(), Clip.left, Clip.top, Clip.right - Clip.left, Clip.bottom - Clip.top,
           FBuffer->Canvas()->Handle(), Clip.left, Clip.top, SRCCOPY);
    return;
  }
  TBitmap* Under = new TBitmap();
  try {
    Under->SetPixelFormat(pf32bit);
    Under->SetSize(Width(), Height());
    TCanvas* U = Under->Canvas();
    // Picks up what is already on the canvas beneath this windowless control. The pie is drawn
    // over that copy and goes back in a single blit, so no half-drawn state shows. FBuffer plays
    // no part here.
    BitBlt(U->Handle(), 0, 0, Width(), Height(), C->Handle(), 0, 0, SRCCOPY);
    U->SetFont(Font());
    // Uses the geometry left by the last InitPieData; nothing is recomputed during painting.
    DrawPie(U, false);
    BitBlt(C->Handle(), 0, 0, Width(), Height(), U->Handle(), 0, 0, SRCCOPY);
  } catch (...) {
    // The bitmap is held by a plain pointer, so it must be freed on this path as well before the
    // exception goes on.
    Under->Free();
    throw;
  }
  Under->Free();
}

// ---- TKxPie --------------------------------------------------------------------

void TKxPie::DeclareProperties(TPropertyList& p) {
  // What the pie does not publish of the framework's control.
  for (const char* Name : {"Caption", "Cursor", "Hint", "OnCanResize", "OnConstrainedResize", "OnMouseEnter",
                           "OnMouseLeave", "OnResize"})
    p.Hide(Name);
  p.Component("Action", &TControl::Action, &TControl::SetAction);
  // As with the shadow, each default from here on repeats the initialiser of its field and must
  // change together with it.
  p.Integer("PieBorderOffset", &TKxPie::PieBorderOffset, &TKxPie::SetPieBorderOffset, 0);
  p.Integer("PieZAngle", &TKxPie::PieZAngle, &TKxPie::SetPieZAngle, 90);
  p.Integer("PieHeight", &TKxPie::PieHeight, &TKxPie::SetPieHeight, 10);
  p.Color("PieLineColor", &TKxPie::PieLineColor, &TKxPie::SetPieLineColor, 0);
  p.Integer("PieLineWidth", &TKxPie::PieLineWidth, &TKxPie::SetPieLineWidth, 1);
  // This setter, like those of PieText and Values, copies the contents through Assign. The pie
  // keeps its own object, and the one passed in stays with the caller.
  p.Object("PieShadow", &TKxPie::PieShadow, &TKxPie::SetPieShadow);
  p.Boolean("ShowLegend", &TKxPie::ShowLegend, &TKxPie::SetShowLegend, false);
  p.Enumeration("Quality", &TKxPie::Quality, &TKxPie::SetQuality, smNoSmoothing);
  p.Integer("PieStartAngle", &TKxPie::PieStartAngle, &TKxPie::SetPieStartAngle, 0);
  p.Enumeration("PieEdgeColor", &TKxPie::PieEdgeColor, &TKxPie::SetPieEdgeColor, SurfaceColor);
  p.Object("PieText", &TKxPie::PieText, &TKxPie::SetPieText);
  p.Boolean("Transparent", &TKxPie::Transparent, &TKxPie::SetTransparent, false);
  p.Enumeration("PieLegendPosition", &TKxPie::PieLegendPosition, &TKxPie::SetPieLegendPosition, lpLeft);
  p.Event("OnSectorMouseOver", &TKxPie::OnSectorMouseOver);
  p.Event("OnSectorMouseUp", &TKxPie::OnSectorMouseUp);
  p.Event("OnSectorMouseDown", &TKxPie::OnSectorMouseDown);
  p.Event("OnSectorMouseEnter", &TKxPie::OnSectorMouseEnter);
  p.Event("OnSectorMouseLeave", &TKxPie::OnSectorMouseLeave);
  p.Collection("Values", &TKxPie::Values, &TKxPie::SetValues);
}

// ---- Unit initialization ------------------------------------------------------

namespace {

void InitializeKxPie() {
  // Seeds the generator behind the section colours and sample values, which would otherwise repeat
  // the same sequence in every run.
  Randomize();
  // Registration lets the streaming system find these classes by name when a form is loaded.
  RegisterClasses({TKxPie::StaticClass(), TKxPieValue::StaticClass(), TKxPieValues::StaticClass(),
                   TKxPieShadow::StaticClass(), TKxPieText::StaticClass()});
}

void FinalizeKxPie() {
  // The ancestors that RegisterClass took along and that live in this
  // library go too.
  for (TClass C : {TKxPie::StaticClass(), TKxCustomPie::StaticClass(), TKxGraphicControl::StaticClass(),
                   TKxPieValue::StaticClass(),
                   TKxPieValues::StaticClass(), TKxPieShadow::StaticClass(), TKxPieText::StaticClass()})
    UnRegisterClass(C);
}

}  // namespace

KX_UNIT(KxPie, InitializeKxPie, FinalizeKxPie, "KxCommon", "KxUtils");
