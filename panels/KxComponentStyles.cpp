/*
 * Fills the style objects inherited from TKxGroupBaseStyle with ready-made looks and registers the
 * style classes when the unit starts. The constructors create the image list before LoadImages
 * runs, because loading adds pictures to that list. The picture numbers given to the header button
 * are positions in the strip that was loaded, so strip and numbers have to change together. The
 * theme-following style can load again at any time through UpdateStyleData, and its StyleEnabled
 * alone decides between pictures drawn by the system theme and pictures from the resources.
 */
#include "panels/KxComponentStyles.h"

#include "foundation/KxUnits.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Ownership.h"
#include "vcl/controls/ThemeServices.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/ResourceStream.h"
#include "winapi/Windows.h"
#include "winapi/base/Resources.h"

namespace {

constexpr const char* kStyleData = "STYLEDATA";
// TColor keeps blue in the high byte and red in the low one, so 0xAB4D2A is red 2A, green 4D, blue
// AB.
constexpr TColor kKorvexFrame = 0xAB4D2A;
constexpr TColor kKorvexGroup = 0xC97534;

// The colours every editable and XP-like style starts from.
void CommonColours(TKxGroupBaseStyle* S) {
  S->Body()->SetBorderColor(clBtnFace);
  S->Body()->SetBodyColor(clWindow);
  S->Header()->SetBorderColor(clBtnFace);
  S->Header()->Gradient()->SetStartColor(clBtnFace);
  S->Header()->Gradient()->SetEndColor(clBtnFace);
  S->Header()->Font()->SetStyle(TFontStyles{fsBold});
  S->Header()->FocusFont()->SetStyle(TFontStyles{fsBold});
  S->Group()->Gradient()->SetTopColor(clWindow);
  S->Group()->Gradient()->SetBottomColor(clWindow);
}

// A bitmap read from the library's STYLEDATA resources.
TBitmap* ResourceBitmap(const char* Name) {
  // TOwned frees the stream, and the bitmap too if loading raises. Release then passes the bitmap
  // to the caller, who must free it; both callers here wrap it in a TOwned again.
  TOwned<TResourceStream> Stream(new TResourceStream(HInstance(), Name, kStyleData));
  TOwned<TBitmap> Bitmap(new TBitmap());
  Bitmap->LoadFromStream(&*Stream);
  return Bitmap.Release();
}

// The six numbers are picture positions in List. They are plain ints side by side, so a swapped
// pair still compiles: keep normal, hot, pressed for minimize first and then the same for
// maximize.
void SetButtonImages(TKxPanelHeaderButton* B, TImageList* List, int Min, int MinHot, int MinPressed, int Max,
                     int MaxHot, int MaxPressed) {
  B->SetImageList(List);
  B->SetMinimize(Min);
  B->SetMinimizeHot(MinHot);
  B->SetMinimizePressed(MinPressed);
  B->SetMaximize(Max);
  B->SetMaximizeHot(MaxHot);
  B->SetMaximizePressed(MaxPressed);
}

}  // namespace

// ---- TKxCustomComponentStyle ------------------------------------------------------

TKxCustomComponentStyle::TKxCustomComponentStyle(TComponent* AOwner)
    : TKxGroupBaseStyle(AOwner), FPanelsWrapper(new TKxPanelStyleWrapper(this)) {
  CommonColours(this);
}

// The wrapper was built on this style, so it goes before the base part it refers to.
TKxCustomComponentStyle::~TKxCustomComponentStyle() { FreeAndNil(FPanelsWrapper); }

void TKxCustomComponentStyle::DeclareProperties(TPropertyList& p) {
  p.Object("Panels", &TKxCustomComponentStyle::Panels, &TKxCustomComponentStyle::SetPanels);
  p.Object("Group", &TKxGroupBaseStyle::Group, &TKxGroupBaseStyle::SetGroup);
  p.Event("OnChange", &TKxComponentStyle::OnChange);
}

void TKxCustomAnimatedComponentStyle::DeclareProperties(TPropertyList& p) {
  p.Object("Animation", &TKxCustomAnimatedComponentStyle::GetAnimationStyle,
           &TKxCustomAnimatedComponentStyle::SetAnimationStyle);
}

// ---- TKxKorvexComponentStyle -----------------------------------------------------------

TKxKorvexComponentStyle::TKxKorvexComponentStyle(TComponent* AOwner) : TKxCustomAnimatedComponentStyle(AOwner) {
  Body()->SetBodyColor(clWhite);
  Body()->SetBorderColor(kKorvexFrame);
  Header()->SetBorderColor(kKorvexFrame);
  TKxPanelHeaderButton* B = Header()->Button();
  // Positions in the strip that LoadImages adds: 0 and 1 are the normal pictures, 2 and 3 the hot
  // ones, which also serve as pressed.
  B->SetMaximize(1);
  B->SetMaximizeHot(3);
  B->SetMaximizePressed(3);
  B->SetMinimize(0);
  B->SetMinimizeHot(2);
  B->SetMinimizePressed(2);
  Header()->HeaderImage()->SetDoStretch(true);
  Header()->HeaderImage()->SetStretchPointAt(1);
  Header()->HeaderImage()->SetTransparent(false);
  Header()->SetHeight(23);
  for (TFont* F : {Header()->Font(), Header()->FocusFont()}) {
    F->SetColor(clWhite);
    F->SetStyle(TFontStyles{fsBold});
  }
  Header()->SetEdgeWidth(3);
  // Owned by this component, which frees it, so the destructor has nothing to do. It must exist
  // before LoadImages adds the strip to it.
  FButtonImages = new TImageList(this);
  LoadImages();
  Animation()->SetEnabled(true);
  // Equal end colours turn the gradient into one flat colour.
  Group()->Gradient()->SetTopColor(kKorvexGroup);
  Group()->Gradient()->SetBottomColor(kKorvexGroup);
}

void TKxKorvexComponentStyle::LoadImages() {
  TOwned<TResourceStream> Stream(new TResourceStream(HInstance(), "KORVEX_HEADER_IMAGE", kStyleData));
  TOwned<TPNGObject> Png(new TPNGObject());
  Png->LoadFromStream(&*Stream);
  // Png is freed when this method returns, so the picture has to hold a copy of its own.
  Header()->HeaderImage()->Image()->SetGraphic(&*Png);
  TOwned<TBitmap> Strip(ResourceBitmap("KORVEX_HEADER_BUTTON"));
  // Red pixels of the strip become transparent.
  FButtonImages->AddMasked(&*Strip, clRed);
  Header()->Button()->SetImageList(FButtonImages);
}

// ---- TKxXPComponentStyle ------------------------------------------------------------------

TKxXPComponentStyle::TKxXPComponentStyle(TComponent* AOwner)
    : TKxCustomAnimatedComponentStyle(AOwner), FButtonImages(nullptr), FGroupBitmap(nullptr) {
  CommonColours(this);
  // List and bitmap both come before LoadImages, which clears the list and, with themes on, draws
  // into the bitmap. The list belongs to this component; the bitmap has no owner and is freed in
  // the destructor.
  FButtonImages = new TImageList(this);
  FGroupBitmap = new TBitmap();
  LoadImages();
  Animation()->SetEnabled(true);
}

TKxXPComponentStyle::~TKxXPComponentStyle() { FreeAndNil(FGroupBitmap); }

bool TKxXPComponentStyle::StyleEnabled() {
  // In the designer the answer is false even with themes on, so LoadImages takes the library's
  // pictures there.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csDestroying)) return false;
  return ThemeServices()->ThemesEnabled();
}

bool TKxXPComponentStyle::StyledElementEnabled(int Index) {
  if (Index == kGroupImageElement) return StyleEnabled();
  return TKxGroupBaseStyle::StyledElementEnabled(Index);
}

TObject* TKxXPComponentStyle::GetObjectStyleElement(int Index) {
  // The bitmap may still hold an earlier theme's drawing after the themes went off; returning null
  // then keeps it from being used. The style goes on owning the bitmap it returns.
  if (Index == kGroupImageElement) return StyleEnabled() ? FGroupBitmap : nullptr;
  return TKxGroupBaseStyle::GetObjectStyleElement(Index);
}

// Also when the themes went off, so that the buttons fall back to the
// library's pictures at once.
int TKxXPComponentStyle::UpdateStyleData(int) {
  // The index is ignored: the pictures are reloaded as one set.
  if (!ComponentState().Contains(csDestroying)) LoadImages();
  return 0;
}

void TKxXPComponentStyle::LoadImages() {
  // Emptying the list makes the new pictures start at 0 again. Otherwise a reload would append
  // them, and the fixed numbers passed to SetButtonImages would still mean the old ones.
  FButtonImages->Clear();
  FButtonImages->SetSize(18, 18);
  if (StyleEnabled()) LoadThemedImages();
  else LoadClassicImages();
}

void TKxXPComponentStyle::LoadThemedImages() {
  TThemeServices* Themes = ThemeServices();
  auto* Head = new TBitmap(200, 50);
  // Ten rows taller than the bitmap, so the lowest rows of the element are cut off.
  RECT HeadRect{0, 0, 200, 60};
  Themes->DrawElement(Head->Canvas()->Handle(), Themes->GetElementDetails(tebNormalGroupHead), HeadRect);
  Header()->HeaderImage()->Image()->SetGraphic(Head);
  Head->Free();
  Header()->HeaderImage()->SetTransparent(false);
  Header()->HeaderImage()->SetDoStretch(true);
  Header()->HeaderImage()->SetStretchPointAt(1);
  Header()->SetEdgeWidth(4);
  auto* Strip = new TBitmap(108, 18);
  // Lime is the mask colour: whatever the theme leaves unpainted stays lime and becomes
  // transparent in AddMasked.
  Strip->Canvas()->Brush()->SetColor(clLime);
  Strip->Canvas()->FillRect(TRect{0, 0, 108, 18});
  const TThemedExplorerBar Parts[] = {tebNormalGroupCollapseNormal, tebNormalGroupCollapseHot,
                                      tebNormalGroupCollapsePressed, tebNormalGroupExpandNormal,
                                      tebNormalGroupExpandHot, tebNormalGroupExpandPressed};
  for (int I = 0; I < 6; ++I) {
    RECT Cell{I * 18, 0, I * 18 + 18, 18};
    Themes->DrawElement(Strip->Canvas()->Handle(), Themes->GetElementDetails(Parts[I]), Cell);
  }
  FButtonImages->AddMasked(Strip, clLime);
  Strip->Free();
  SetButtonImages(Header()->Button(), FButtonImages, 0, 1, 2, 3, 4, 5);
  Header()->Button()->SetRightOffset(2);
  auto* Body = new TBitmap(400, 400);
  RECT BodyRect{0, 0, 400, 400};
  Themes->DrawElement(Body->Canvas()->Handle(), Themes->GetElementDetails(tebNormalGroupBackground), BodyRect);
  this->Body()->BodyImage()->SetGraphic(Body);
  Body->Free();
  // Redrawn in place, so a pointer handed out by GetObjectStyleElement stays valid across a
  // reload.
  FGroupBitmap->SetSize(200, 500);
  RECT GroupRect{0, 0, 200, 500};
  Themes->DrawElement(FGroupBitmap->Canvas()->Handle(), Themes->GetElementDetails(tebHeaderBackgroundNormal),
                      GroupRect);
}

void TKxXPComponentStyle::LoadClassicImages() {
  TOwned<TBitmap> Strip(ResourceBitmap("XP_HEADER_BUTTON"));
  FButtonImages->AddMasked(&*Strip, clRed);
  // The resource strip has another order than the themed one: minimize is 2 with 1 as hot,
  // maximize is 0 with 3 as hot, and pressed repeats hot.
  SetButtonImages(Header()->Button(), FButtonImages, 2, 1, 1, 0, 3, 3);
  Header()->Button()->SetRightOffset(2);
}

namespace {

// One table serves registering and unregistering, so a class added here gets both.
const TClass kStyleClasses[] = {TKxCustomComponentStyle::StaticClass(), TKxCustomAnimatedComponentStyle::StaticClass(),
                                TKxKorvexComponentStyle::StaticClass(), TKxXPComponentStyle::StaticClass()};

void RegisterComponentStyles() {
  for (TClass Class : kStyleClasses) RegisterClass(Class);
}

void UnregisterComponentStyles() {
  for (TClass Class : kStyleClasses) UnRegisterClass(Class);
}

}  // namespace

KX_UNIT(KxComponentStyles, RegisterComponentStyles, UnregisterComponentStyles, "KxPanelStyles",
        "KxPictureFormats");
