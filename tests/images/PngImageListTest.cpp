// The PNG collection and image list: item names, copies into every linked
// list, mask colour and disabled copies, drawing with alpha, lists without
// a collection, form files, change notices and GDI objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "images/KxPngImageList.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Colors.h"
#include "winapi/Windows.h"

namespace {

// A Side x Side PNG of the colour type: Colour inside, a transparent
// (alpha 0) border of one pixel where the type has alpha.
TOwned<TPNGObject> Png(TColor Colour, std::uint8_t ColorType = COLOR_RGBALPHA, int Side = 16) {
  TOwned<TPNGObject> P(new TPNGObject(ColorType, 8, Side, Side));
  // With this palette only black, red and blue can be stored exactly, so palette images here
  // should be asked for in one of these.
  if (ColorType == COLOR_PALETTE) P->Data().Palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
  for (int Y = 0; Y < Side; ++Y)
    for (int X = 0; X < Side; ++X) {
      P->SetPixels(X, Y, Colour);
      if (std::uint8_t* A = P->AlphaScanline(Y))
        A[X] = X == 0 || Y == 0 || X == Side - 1 || Y == Side - 1 ? 0 : 255;
    }
  return P;
}

// The colour of pixel (X, Y) of image Index of a list.
COLORREF ListPixel(TCustomImageList* List, int Index, int X, int Y) {
  // List pixels are rows of 0xAARRGGBB, while a COLORREF has red in the low byte, so the channels
  // are taken apart and put together again. Pure red is 0xFFFF0000 in the list and 0x000000FF as a
  // COLORREF.
  const std::uint32_t P = List->ImagePixels(Index)[std::size_t(Y) * List->Width() + X];
  return RGB((P >> 16) & 0xFF, (P >> 8) & 0xFF, P & 0xFF);
}
std::uint8_t ListAlpha(TCustomImageList* List, int Index, int X, int Y) {
  // The alpha is the top byte: 0 for a masked pixel, 255 for a solid one.
  return List->ImagePixels(Index)[std::size_t(Y) * List->Width() + X] >> 24;
}

// Allows a difference of 2 in each channel, so that blending code may round differently from Half.
bool Close(COLORREF A, COLORREF B) {
  for (int S : {0, 8, 16})
    if (std::abs(int((A >> S) & 0xFF) - int((B >> S) & 0xFF)) > 2) return false;
  return true;
}

// Colour at alpha 255 / 2 over the background.
COLORREF Half(TColor Colour, TColor Back) {
  const COLORREF F = ColorToRGB(Colour), B = ColorToRGB(Back);
  // Weights 127 and 128 add up to 255, and the extra 127 rounds to the nearest value. Red over
  // white gives (255 * 127 + 255 * 128 + 127) / 255 = 255 for red and (0 + 255 * 128 + 127) / 255
  // = 128 for green and blue.
  auto Mix = [&](int S) { return (int((F >> S) & 0xFF) * 127 + int((B >> S) & 0xFF) * 128 + 127) / 255; };
  return RGB(Mix(0), Mix(8), Mix(16));
}

class PngImageListTest : public ::testing::Test {
protected:
  // Collections and lists made by the helpers belong to Owner and go with it in TearDown, so tests
  // free them only when the early end is the point. Components read back with a null owner have to
  // be freed by the test itself.
  void SetUp() override { Owner = new TComponent(nullptr); }
  void TearDown() override { Owner->Free(); }
  TKxPngImageCollection* NewCollection(std::initializer_list<TColor> Colours) {
    auto* C = new TKxPngImageCollection(Owner);
    for (TColor Colour : Colours) C->Items()->Add()->SetPngImage(Png(Colour));
    return C;
  }
  // Without a collection the list stays unlinked, so a test can set it up first, for instance with
  // an OnChange handler.
  TKxPngImageList* NewList(TKxPngImageCollection* Collection = nullptr) {
    auto* L = new TKxPngImageList(Owner);
    if (Collection) L->SetPngImageCollection(Collection);
    return L;
  }
  TComponent* Owner = nullptr;
};

// ---- Items and copies -----------------------------------------------------------------

TEST_F(PngImageListTest, NewItemsAreNamedByTheirIndex) {
  TKxPngImageCollection* C = NewCollection({});
  for (int I = 0; I < 3; ++I) C->Items()->Add();
  EXPECT_EQ(C->Items()->Items(0)->Name(), "PngImage0");
  EXPECT_EQ(C->Items()->Items(2)->Name(), "PngImage2");
  EXPECT_EQ(C->Items()->Items(1)->GetDisplayName(), "PngImage1");
  // A new item already has a PNG object, an empty one, so callers can ask it questions without a
  // null test.
  EXPECT_TRUE(C->Items()->Items(1)->GetPngImage()->Empty());
}

TEST_F(PngImageListTest, EveryLinkedListGetsACopyOfEveryItemAndFollowsChanges) {
  TKxPngImageCollection* C = NewCollection({clRed, clLime, clBlue, clYellow, clAqua});
  TKxPngImageList* A = NewList(C);
  TKxPngImageList* B = NewList(C);
  ASSERT_EQ(A->Count(), 5);
  EXPECT_EQ(B->Count(), 5);
  EXPECT_EQ(C->ImageLists().size(), 2u);
  EXPECT_EQ(ListPixel(A, 2, 8, 8), ColorToRGB(clBlue));
  // The change replaces the copy at index 2 in both lists. Appending a new copy would shift the
  // indices and raise the count above 5.
  C->Items()->Items(2)->SetPngImage(Png(clFuchsia));
  EXPECT_EQ(ListPixel(A, 2, 8, 8), ColorToRGB(clFuchsia));
  EXPECT_EQ(ListPixel(B, 2, 8, 8), ColorToRGB(clFuchsia));
  EXPECT_EQ(A->Count(), 5);
  // An item added while lists are linked is copied as soon as it is whole.
  C->Items()->Add();
  EXPECT_EQ(A->Count(), 6);
  // The empty item still takes up a cell, which keeps the index in the list equal to the index in
  // the collection.
  EXPECT_EQ(ListPixel(A, 5, 8, 8), ColorToRGB(clBtnFace)) << "an empty PNG gives a plain cell";
  // Unlinking by hand drops the copies and takes the list out of ImageLists. Freeing the
  // collection is different: there the copies stay, as CopiesThatOutliveTheirCollectionAreSaved
  // shows.
  A->SetPngImageCollection(nullptr);
  EXPECT_EQ(A->Count(), 0);
  EXPECT_EQ(C->ImageLists().size(), 1u);
}

TEST_F(PngImageListTest, TheBackgroundIsButtonFaceOrTheMaskColour) {
  TKxPngImageCollection* C = NewCollection({clRed});
  TKxPngImageList* L = NewList(C);
  // The transparent border shows the background, unmasked.
  EXPECT_EQ(ListPixel(L, 0, 0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(ListAlpha(L, 0, 0, 0), 255);
  // Set after linking, so the copies already made must be rebuilt. The corner has PNG alpha 0 and
  // shows pure fuchsia, which is then masked out, while the red inside covers the background and
  // stays solid.
  L->SetMaskColor(clFuchsia);
  EXPECT_EQ(ListAlpha(L, 0, 0, 0), 0) << "masked by the fuchsia background";
  EXPECT_EQ(ListAlpha(L, 0, 8, 8), 255);
  EXPECT_EQ(ListPixel(L, 0, 8, 8), ColorToRGB(clRed));
}

TEST_F(PngImageListTest, DisabledCopiesAreHalfTransparent) {
  TKxPngImageCollection* C = NewCollection({clRed});
  TKxPngImageList* L = NewList(C);
  L->SetEnabledImages(false);
  EXPECT_TRUE(Close(ListPixel(L, 0, 8, 8), Half(clRed, clBtnFace)));
  EXPECT_EQ(C->Items()->Items(0)->GetPngImage()->AlphaScanline(8)[8], 255) << "the item's PNG is untouched";
  // Returning to full red works only because the halving was done on a copy. Had the item's PNG
  // been halved in place, its lost alpha could not be brought back.
  L->SetEnabledImages(true);
  EXPECT_EQ(ListPixel(L, 0, 8, 8), ColorToRGB(clRed));
}

TEST_F(PngImageListTest, LinkingManyItemsTellsTheListsClientsOnce) {
  TKxPngImageCollection* C = NewCollection({});
  // The update bracket holds back notices while the thousand items are added and filled.
  C->Items()->BeginUpdate();
  for (int I = 0; I < 1000; ++I) C->Items()->Add()->SetPngImage(Png(clRed, COLOR_RGBALPHA, 4));
  C->Items()->EndUpdate();
  TKxPngImageList* L = NewList();
  int Changes = 0;
  // Attached before linking, so that notices sent during the copying are counted: one for all 1000
  // images, not one for each.
  L->OnChange = [&](TObject*) { ++Changes; };
  L->SetPngImageCollection(C);
  EXPECT_EQ(L->Count(), 1000);
  EXPECT_EQ(Changes, 1);
}

// ---- Assigning -------------------------------------------------------------------------------

TEST_F(PngImageListTest, AssigningItemsCopiesThemWithTheirNames) {
  TKxPngImageCollection* A = NewCollection({clRed, clLime});
  A->Items()->Items(1)->SetName("Go");
  TKxPngImageCollection* B = NewCollection({});
  B->SetItems(A->Items());
  ASSERT_EQ(B->Items()->Count(), 2);
  EXPECT_NE(B->Items(), A->Items()) << "each collection keeps its own items";
  EXPECT_EQ(B->Items()->Items(1)->Name(), "Go");
  EXPECT_EQ(B->Items()->Items(1)->GetPngImage()->Pixels(8, 8), clLime);
  // Frees the source to show that the copied items do not depend on it.
  A->Free();
  EXPECT_EQ(B->Items()->Count(), 2);
}

TEST_F(PngImageListTest, AssigningAListLinksTheCopyToTheSameCollection) {
  TKxPngImageCollection* C = NewCollection({clRed, clLime});
  TKxPngImageList* A = NewList(C);
  A->SetEnabledImages(false);
  TKxPngImageList* B = NewList();
  // Assign carries over the link and the disabled look, not just pixels. B is entered in the
  // collection's ImageLists, so there are two lists now.
  B->Assign(A);
  EXPECT_EQ(B->PngImageCollection(), C);
  EXPECT_FALSE(B->EnabledImages());
  EXPECT_EQ(B->Count(), 2);
  EXPECT_EQ(C->ImageLists().size(), 2u);
}

// ---- Drawing ------------------------------------------------------------------------------------

class PngDrawTest : public PngImageListTest {
protected:
  void SetUp() override {
    // The base must run first, since it creates the Owner that the helpers need.
    PngImageListTest::SetUp();
    // 40 x 20 leaves room for two 16 x 16 images side by side, at 0 and at 20. The white fill
    // gives the blends a known background.
    Target.Reset(new TBitmap(40, 20));
    Target->SetPixelFormat(pf32bit);
    Target->Canvas()->Brush()->SetColor(clWhite);
    Target->Canvas()->FillRect(RECT{0, 0, 40, 20});
  }
  COLORREF At(int X, int Y) { return ColorToRGB(Target->Canvas()->Pixels(X, Y)); }
  TOwned<TBitmap> Target;
};

TEST_F(PngDrawTest, DrawsThePngWithItsAlphaAndHalfWhenDisabled) {
  TKxPngImageCollection* C = NewCollection({clRed});
  TKxPngImageList* L = NewList(C);
  TCanvas* Canvas = Target->Canvas();
  // An unusual colour and style, so that a brush changed by Draw and not put back would be
  // noticed.
  Canvas->Brush()->SetColor(clNavy);
  Canvas->Brush()->SetStyle(bsDiagCross);
  L->Draw(Canvas, 0, 0, 0, true);
  L->Draw(Canvas, 20, 0, 0, false);
  EXPECT_EQ(At(0, 0), ColorToRGB(clWhite)) << "the transparent border";
  EXPECT_EQ(At(8, 8), ColorToRGB(clRed));
  // The disabled image starts at x = 20, so (28, 8) is its pixel (8, 8). Red at alpha 127 over
  // white is about (255, 128, 128).
  EXPECT_TRUE(Close(At(28, 8), Half(clRed, clWhite)));
  EXPECT_EQ(Canvas->Brush()->Color(), clNavy) << "the caller's brush stays";
  EXPECT_EQ(Canvas->Brush()->Style(), bsDiagCross);
}

TEST_F(PngDrawTest, AnIndexOutsideTheCollectionRaisesTheListIndexError) {
  TKxPngImageCollection* C = NewCollection({clRed, clLime});
  TKxPngImageList* L = NewList(C);
  // Two images allow the indices 0 and 1.
  EXPECT_THROW(L->Draw(Target->Canvas(), 0, 0, 3, true), EListError);
}

TEST_F(PngDrawTest, AListWithoutACollectionIsAPlainImageList) {
  // With no collection to copy from, Add, Draw and saving work on the list's own images. They
  // exist nowhere else, so the form text has to contain them.
  TKxPngImageList* L = NewList();
  TOwned<TBitmap> Image(new TBitmap(16, 16));
  Image->Canvas()->Brush()->SetColor(clLime);
  Image->Canvas()->FillRect(RECT{0, 0, 16, 16});
  L->Add(Image, nullptr);
  L->Draw(Target->Canvas(), 0, 0, 0, true);
  EXPECT_EQ(At(5, 5), ColorToRGB(clLime));
  L->SetName("Plain");
  const std::string Text = WriteComponentToString(L);
  auto* Back = static_cast<TKxPngImageList*>(ReadComponentFromString(Text, nullptr));
  EXPECT_EQ(Back->Count(), 1) << "its own images are saved";
  Back->Free();
}

TEST_F(PngDrawTest, LeavesNoGdiObjectAfterAThousandDraws) {
  TKxPngImageCollection* C = NewCollection({clRed, clBlue});
  TKxPngImageList* L = NewList(C);
  // Each image once enabled and once disabled: the drawing copies they keep
  // exist before counting.
  for (int I = 0; I < 2; ++I)
    for (bool Enabled : {true, false}) L->Draw(Target->Canvas(), 0, 0, I, Enabled);
  // Counted after the warm-up, so that the copies kept for later draws are not mistaken for a
  // leak.
  const int Before = GdiLiveObjectTotal();
  // I % 2 picks the image and every third draw is disabled. As 2 and 3 share no factor, all four
  // combinations of image and state come up. The offset ends at 19, so the image reaches x = 35 at
  // most and stays on the target.
  for (int I = 0; I < 1000; ++I) L->Draw(Target->Canvas(), I % 20, 0, I % 2, I % 3 != 0);
  // Fewer objects than before are fine; only growth would be a leak.
  EXPECT_LE(GdiLiveObjectTotal(), Before);
}

// ---- Form files --------------------------------------------------------------------------------

TEST_F(PngImageListTest, AFormFileKeepsThePngsInTheCollectionOnly) {
  auto* Form = new TComponent(nullptr);
  Form->SetName("Holder");
  auto* C = new TKxPngImageCollection(Form);
  C->SetName("Pngs");
  // Four colour types, each with a colour it can hold exactly: blue is in the test palette and
  // clGray is a pure grey.
  C->Items()->Add()->SetPngImage(Png(clRed, COLOR_RGBALPHA));
  C->Items()->Add()->SetPngImage(Png(clLime, COLOR_RGB));
  C->Items()->Add()->SetPngImage(Png(clBlue, COLOR_PALETTE));
  C->Items()->Add()->SetPngImage(Png(clGray, COLOR_GRAYSCALEALPHA));
  C->Items()->Items(2)->SetName("Palette");
  auto* A = new TKxPngImageList(Form);
  A->SetName("Small");
  // The link is written as the name of the collection, so the collection needs its name before the
  // form is saved.
  A->SetPngImageCollection(C);
  auto* B = new TKxPngImageList(Form);
  B->SetName("Faded");
  B->SetEnabledImages(false);
  B->SetPngImageCollection(C);
  const std::string Text = WriteComponentToString(Form);
  EXPECT_NE(Text.find("PngImageCollection = Pngs"), std::string::npos);
  // Linked lists save no pixels of their own, as these can be made again from the collection once
  // the form is read.
  EXPECT_NE(Text.find("Bitmap = {}"), std::string::npos) << "an empty image store for each list";

  auto* Copy = new TComponent(nullptr);
  ReadComponentFromString(Text, Copy);
  auto* C2 = dynamic_cast<TKxPngImageCollection*>(Copy->FindComponent("Pngs"));
  auto* A2 = dynamic_cast<TKxPngImageList*>(Copy->FindComponent("Small"));
  auto* B2 = dynamic_cast<TKxPngImageList*>(Copy->FindComponent("Faded"));
  // Stops here if a component is absent, since the lines below use all three pointers.
  ASSERT_TRUE(C2 && A2 && B2);
  ASSERT_EQ(C2->Items()->Count(), 4);
  EXPECT_EQ(C2->Items()->Items(2)->Name(), "Palette");
  for (int I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(C2->Items()->Items(I)->GetPngImage()->Header().ColorType,
              C->Items()->Items(I)->GetPngImage()->Header().ColorType);
    for (int Y = 0; Y < 16; ++Y)
      for (int X = 0; X < 16; ++X) {
        // The PNGs were saved with the collection, so equal pixels mean that the lists read back
        // have found it by name and made their copies again. For B2 this also covers the disabled
        // blend.
        ASSERT_EQ(ListPixel(A2, I, X, Y), ListPixel(A, I, X, Y)) << X << "," << Y;
        ASSERT_EQ(ListPixel(B2, I, X, Y), ListPixel(B, I, X, Y)) << X << "," << Y;
      }
  }
  EXPECT_FALSE(B2->EnabledImages());
  Copy->Free();
  Form->Free();
}

TEST_F(PngImageListTest, CopiesThatOutliveTheirCollectionAreSaved) {
  TKxPngImageCollection* C = NewCollection({clRed, clLime});
  TKxPngImageList* L = NewList(C);
  // The list outlives its collection: the link becomes null and the two copies turn into images of
  // its own. They can no longer be made again, so now they must be saved with the list.
  C->Free();
  EXPECT_EQ(L->PngImageCollection(), nullptr);
  ASSERT_EQ(L->Count(), 2) << "the copies stay";
  L->SetName("Orphan");
  auto* Back = static_cast<TKxPngImageList*>(ReadComponentFromString(WriteComponentToString(L), nullptr));
  EXPECT_EQ(Back->Count(), 2);
  EXPECT_EQ(ListPixel(Back, 1, 8, 8), ColorToRGB(clLime));
  Back->Free();
}

TEST_F(PngImageListTest, ClassesAreRegistered) {
  for (const char* Name : {"TKxPngImageCollection", "TKxPngImageList", "TKxPngImageCollectionItem"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
}

}  // namespace

namespace {

TEST_F(PngImageListTest, ABadPngInAFormFileIsAReadErrorThatLosesNothingElse) {
  auto* Form = new TComponent(nullptr);
  auto* C = new TKxPngImageCollection(Form);
  C->SetName("Pngs");
  C->Items()->Add()->SetPngImage(Png(clRed));
  const std::string Good = WriteComponentToString(C);
  // Damage the PNG's header chunk (its bytes follow the "IHDR" letters).
  std::string Bad = Good;
  // The PNG is stored as hexadecimal text, so the letters IHDR appear as 49484452.
  const auto Ihdr = Bad.find("49484452");
  ASSERT_NE(Ihdr, std::string::npos) << Good.substr(0, 400);
  // Eight digits are four bytes, the width field at the start of the header. 0xFFFFFFFF is beyond
  // the largest width the PNG standard allows, and the chunk's checksum no longer fits either.
  Bad.replace(Ihdr + 8, 8, "FFFFFFFF");
  auto* Target = new TKxPngImageCollection(Form);
  // Gives the target an item before the read, so that there is something to lose when it fails.
  Target->Items()->Add()->SetPngImage(Png(clLime));
  try {
    ReadComponentFromString(Bad, Target);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& E) {
    // The error must tell the user where in the form text the bad data is.
    EXPECT_NE(std::string(E.what()).find("line"), std::string::npos) << E.what();
  }
  EXPECT_GE(Target->Items()->Count(), 1);
  Form->Free();
}

}  // namespace

namespace {

TEST_F(PngImageListTest, PngsOfOtherSizesAreStretchedToTheListsCells) {
  TKxPngImageCollection* C = NewCollection({});
  // RGB images have no transparent border here, so the cell's last pixel shows the image colour
  // itself.
  C->Items()->Add()->SetPngImage(Png(clRed, COLOR_RGB, 32));
  C->Items()->Add()->SetPngImage(Png(clLime, COLOR_RGB, 8));
  TKxPngImageList* L = NewList(C);
  EXPECT_EQ(L->Width(), 16);
  EXPECT_EQ(L->Height(), 16);
  ASSERT_EQ(L->Count(), 2);
  EXPECT_EQ(ListPixel(L, 0, 15, 15), ColorToRGB(clRed));
  // Copied without stretching, the 8 x 8 image would end at pixel 7 and leave the background at
  // (15, 15).
  EXPECT_EQ(ListPixel(L, 1, 15, 15), ColorToRGB(clLime)) << "the small one fills the cell";
}

}  // namespace
