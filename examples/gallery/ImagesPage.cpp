// The "Images" page: PNG speed buttons enabled and disabled, and a header
// control and a category group whose pictures come from a PNG image list
// fed by a PNG collection.
#include <cmath>
#include <string>

#include "GalleryPage.h"
#include "images/KxPngImageList.h"
#include "images/KxPngSpeedButton.h"
#include "lists/KxCategoryGroup.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

// A container without an owner becomes the owner itself, so the controls made for it still have
// one to free them.
TComponent* OwnerOf(TWinControl* Container) { return Container->Owner() ? Container->Owner() : Container; }

// A soft-edged disc of Colour on a transparent ground, Side pixels square,
// with a lighter spot: the kind of icon that needs per-pixel alpha.
TOwned<TPNGObject> Disc(TColor Colour, int Side) {
  TOwned<TPNGObject> Png(new TPNGObject(COLOR_RGBALPHA, 8, Side, Side));
  // One pixel less than half the side leaves a clear margin: Side 24 gives a radius of 11.
  const double R = Side / 2.0 - 1;
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Side; ++X) {
      // The added 0.5 measures from the pixel's centre, which keeps the disc symmetrical when Side
      // is even.
      const double DX = X + 0.5 - Side / 2.0, DY = Y + 0.5 - Side / 2.0;
      // Depth inside the rim in pixels: positive within the disc, negative outside. The alpha
      // below is derived from it.
      const double Edge = R - std::sqrt(DX * DX + DY * DY);
      // The spot's centre lies a third of the radius left of and above the disc's centre, and its
      // own radius is also R / 3.
      const double Spot = std::hypot(DX + R / 3, DY + R / 3) < R / 3 ? 0.45 : 0.0;
      const COLORREF C = ColorToRGB(Colour);
      // Moves a channel towards 255 by the share Spot: 32 becomes 32 + 223 * 0.45, cut to 132.
      // With Spot 0 the channel is unchanged.
      auto Light = [&](int Channel) { return static_cast<int>(Channel + (255 - Channel) * Spot); };
      Png->SetPixels(X, Y, static_cast<TColor>(RGB(Light(GetRValue(C)), Light(GetGValue(C)), Light(GetBValue(C)))));
      // Opaque from one pixel inside the rim, clear from the rim outwards, and a ramp between: an
      // Edge of 0.5 gives 127. This ramp is what softens the outline.
      Png->AlphaScanline(Y)[X] = static_cast<std::uint8_t>(Edge >= 1 ? 255 : Edge <= 0 ? 0 : Edge * 255);
    }
  return Png;
}

TLabel* AddHeading(TWinControl* Container, const std::string& Text, int Left, int Top) {
  auto* Heading = new TLabel(OwnerOf(Container));
  Heading->SetParent(Container);
  // Detached from the parent's font first, so that the bold style belongs to this label alone.
  Heading->SetParentFont(false);
  Heading->Font()->SetStyle(TFontStyles{fsBold});
  Heading->SetCaption(Text);
  Heading->SetLeft(Left);
  Heading->SetTop(Top);
  return Heading;
}

void BuildImagesPage(TWinControl* Container, TGalleryStatus& Status) {
  TComponent* Owner = OwnerOf(Container);
  // A TColor has red in its low byte and blue in its third, so 0x2020D0 is a strong red. The
  // entries run parallel to Names.
  const TColor Colours[] = {TColor(0x2020D0), TColor(0x20A020), TColor(0xD06020), TColor(0x20A0E0)};
  const char* Names[] = {"Red", "Green", "Blue", "Amber"};

  AddHeading(Container, "PNG speed buttons", 16, 12);
  for (int I = 0; I < 4; ++I) {
    auto* Button = new TKxPngSpeedButton(Owner);
    Button->SetParent(Container);
    // A step of 44 less the width of 36 leaves gaps of 8 pixels: the buttons start at 16, 60, 104
    // and 148.
    Button->SetBounds(16 + I * 44, 34, 36, 36);
    TOwned<TPNGObject> Png = Disc(Colours[I], 24);
    Button->SetPngImage(Png);
    Button->SetFlat(I == 2);
    Button->SetEnabled(I != 3);
    const std::string Name = Names[I];
    // Name is captured by value because it ends with this round of the loop. Status is captured by
    // reference and must outlive the button.
    Button->OnClick = [&Status, Name](TObject*) { Status.SetStatus("PNG button \"" + Name + "\" clicked"); };
  }
  AddHeading(Container, "enabled, enabled, flat, disabled", 16, 76);

  auto* Collection = new TKxPngImageCollection(Owner);
  for (int I = 0; I < 4; ++I) {
    TKxPngImageCollectionItem* Item = Collection->Items()->Add();
    Item->SetName(Names[I]);
    Item->SetPngImage(Disc(Colours[I], 16));
  }
  auto* Images = new TKxPngImageList(Owner);
  // The header and the category group below share this list; their image indexes 0 to 3 count the
  // collection's items in the order added.
  Images->SetPngImageCollection(Collection);

  AddHeading(Container, "A header whose pictures come from a PNG image list", 16, 112);
  auto* Header = new THeaderControl(Owner);
  Header->SetParent(Container);
  Header->SetAlign(alNone);
  Header->SetBounds(16, 134, 440, 24);
  Header->SetImages(Images);
  for (int I = 0; I < 4; ++I) {
    THeaderSection* Section = Header->Sections()->Add();
    Section->SetText(Names[I]);
    // Four sections of 110 fill the header's width of 440 exactly.
    Section->SetWidth(110);
    Section->SetImageIndex(I);
  }

  AddHeading(Container, "A category group with PNG images (Amber disabled)", 16, 176);
  auto* Group = new TKxCategoryGroup(Owner);
  Group->SetParent(Container);
  Group->SetAlign(alNone);
  Group->SetBounds(16, 198, 220, 140);
  Group->SetCategoryImages(Images);
  Group->SetCategoryHeight(24);
  Group->SetPlaySound(false);
  // Brackets the additions so that the group can treat them as one change; the matching EndUpdate
  // must follow.
  Group->Categories()->BeginUpdate();
  for (int I = 0; I < 4; ++I) {
    TKxCategoryGroupItem* Category = Group->Categories()->Add();
    Category->SetCaption(std::string(Names[I]) + " category");
    Category->SetImageIndex(I);
  }
  Group->Categories()->EndUpdate();
  Group->Categories()->Items(3)->SetEnabled(false);
  Group->OnCategoryClick = [&Status](TObject*, TKxCategoryGroupItem* Category) {
    Status.SetStatus("Category \"" + Category->GetCaption() + "\" clicked");
  };
}

const bool Registered = RegisterGalleryPage({"Images", 70, BuildImagesPage});

}  // namespace
