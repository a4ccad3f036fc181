/*
 * Builds a list of four 16 x 16 images from one painted strip and checks how it cuts, draws,
 * edits, resizes and stores them. The fixture makes a new list for each test, so a test may delete
 * or move images without touching the next. Drawing tests paint onto a target of one colour and
 * read single pixels back: (5, 5) lies in an image's coloured square, (0, 0) in its masked part.
 * Objects made with new are released by hand with Free, within the test that made them.
 */
#include "vcl/controls/ImageList.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/rtl/Streams.h"
#include "winapi/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A strip of `count` 16 x 16 cells: each cell is red (the mask colour) with
// a 4 x 4 square of its own colour at (4, 4).
TBitmap* MakeStrip(int count, const TColor* colours) {
  // The caller owns the strip and must Free it.
  TBitmap* strip = new TBitmap(16 * count, 16);
  strip->Canvas()->Brush()->SetColor(clRed);
  strip->Canvas()->FillRect(TRect{0, 0, 16 * count, 16});
  for (int i = 0; i < count; ++i) {
    strip->Canvas()->Brush()->SetColor(colours[i]);
    // Right and bottom edges are exclusive: for i = 2 the square covers x 36 to 39 and y 4 to 7,
    // so pixel (8, 8) of a cell is mask colour again.
    strip->Canvas()->FillRect(TRect{16 * i + 4, 4, 16 * i + 8, 8});
  }
  return strip;
}

TBitmap* MakeTarget(TColor background) {
  TBitmap* target = new TBitmap(16, 16);
  target->Canvas()->Brush()->SetColor(background);
  target->Canvas()->FillRect(TRect{0, 0, 16, 16});
  return target;
}

// System colours such as clBtnFace hold an index, not a colour, so both sides of a comparison are
// resolved to RGB first.
COLORREF Rgb(TColor c) { return ColorToRGB(c); }

struct ListFixture : ::testing::Test {
  void SetUp() override {
    list = new TImageList(nullptr);
    const TColor colours[] = {clBlue, clLime, clYellow, clBlack};
    TBitmap* strip = MakeStrip(4, colours);
    first = list->AddMasked(strip, clRed);
    // The strip can go at once: the list draws from its own copy of the pixels in every later
    // step.
    strip->Free();
  }
  void TearDown() override { list->Free(); }
  TImageList* list = nullptr;
  // Starts at a value that is no index, so the check for 0 proves that AddMasked set it.
  int first = -1;
};

}  // namespace

TEST_F(ListFixture, AStripIsCutIntoImagesOfTheListSize) {
  EXPECT_EQ(first, 0);
  EXPECT_EQ(list->Count(), 4);
  EXPECT_EQ(list->Width(), 16);
  EXPECT_EQ(list->Height(), 16);
}

TEST_F(ListFixture, TheMaskColourIsTransparentWhenDrawn) {
  TBitmap* target = MakeTarget(clWhite);
  list->Draw(target->Canvas(), 0, 0, 2);
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(5, 5)), Rgb(clYellow));
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(0, 0)), Rgb(clWhite));
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(8, 8)), Rgb(clWhite));  // just past the square
  target->Free();
}

TEST_F(ListFixture, BackgroundColourFillsTheMaskUnlessDrawnTransparent) {
  list->SetBkColor(clGreen);
  TBitmap* target = MakeTarget(clWhite);
  list->Draw(target->Canvas(), 0, 0, 0);
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(0, 0)), Rgb(clGreen));
  target->Free();
  // A fresh target is needed, because the first one already has green pixels at (0, 0).
  TBitmap* again = MakeTarget(clWhite);
  // The green background colour is still set, so the white pixel comes from dsTransparent alone.
  list->Draw(again->Canvas(), 0, 0, 0, dsTransparent, itImage);
  EXPECT_EQ(Rgb(again->Canvas()->Pixels(0, 0)), Rgb(clWhite));
  again->Free();
}

TEST_F(ListFixture, SelectedImagesBlendHalfWithTheHighlight) {
  TBitmap* target = MakeTarget(clWhite);
  // Black makes the sum simple: half of 0 plus half of the highlight is highlight / 2 in each
  // channel, rounded down, so 215 gives 107.
  list->Draw(target->Canvas(), 0, 0, 3, dsSelected, itImage);  // black square
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  COLORREF got = Rgb(target->Canvas()->Pixels(5, 5));
  EXPECT_EQ(GetRValue(got), GetRValue(highlight) / 2);
  EXPECT_EQ(GetGValue(got), GetGValue(highlight) / 2);
  EXPECT_EQ(GetBValue(got), GetBValue(highlight) / 2);
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(0, 0)), Rgb(clWhite));
  target->Free();
}

TEST_F(ListFixture, DisabledImagesAreEmbossedInShadowAndHighlight) {
  TBitmap* target = MakeTarget(clWhite);
  list->Draw(target->Canvas(), 0, 0, 0, /*Enabled*/ false);
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(5, 5)), GetSysColor(COLOR_BTNSHADOW));
  // This pixel is one past the square, so the highlight copy is shifted by one to the right and
  // down. Where the two copies overlap, as at (5, 5), the shadow one is on top.
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(8, 8)), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(2, 2)), Rgb(clWhite));
  target->Free();
}

TEST_F(ListFixture, BadIndexesRaiseTheListIndexError) {
  // The exception is caught by hand because its text is checked too, which EXPECT_THROW can't do.
  try {
    list->Delete(5);
    FAIL() << "no error";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (5)");
  }
  // Valid indexes run from 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(list->Move(0, 4), EListError);
  EXPECT_EQ(list->Count(), 4);
  // Drawing an index the list does not hold draws nothing.
  TBitmap* target = MakeTarget(clWhite);
  list->Draw(target->Canvas(), 0, 0, 9);
  EXPECT_EQ(Rgb(target->Canvas()->Pixels(5, 5)), Rgb(clWhite));
  target->Free();
}

TEST_F(ListFixture, ChangeLinksHearEveryChangeUntilTheyGo) {
  int heard = 0;
  TChangeLink* link = new TChangeLink;
  link->OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, list);
    ++heard;
  };
  list->RegisterChanges(link);
  EXPECT_EQ(link->Sender(), list);
  list->Delete(0);
  list->Move(0, 1);
  EXPECT_EQ(heard, 2);
  list->BeginUpdate();
  // Two deletes inside one update give a single notice, sent by EndUpdate: the count goes from 2
  // to 3, not 4.
  list->Delete(0);
  list->Delete(0);
  EXPECT_EQ(heard, 2);
  list->EndUpdate();
  EXPECT_EQ(heard, 3);
  link->Free();  // unregisters itself
  // One image is still left here (4 - 1 - 2), so Clear is a real change that a registered link
  // would hear.
  list->Clear();
  EXPECT_EQ(heard, 3);

  TChangeLink* orphan = new TChangeLink;
  TImageList* other = new TImageList(nullptr);
  other->RegisterChanges(orphan);
  // Here the list goes first. It must reset the link's Sender, or freeing the link would
  // unregister it from a list that is gone.
  other->Free();
  EXPECT_EQ(orphan->Sender(), nullptr);
  orphan->Free();
}

TEST_F(ListFixture, ResizingEmptiesTheList) {
  // Setting the size it already has is no change and keeps the images.
  list->SetSize(16, 16);
  EXPECT_EQ(list->Count(), 4);
  list->SetWidth(18);
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->Width(), 18);
}

TEST_F(ListFixture, GetBitmapCopiesOneImage) {
  TBitmap* copy = new TBitmap;
  ASSERT_TRUE(list->GetBitmap(1, copy));
  EXPECT_EQ(copy->GetWidth(), 16);
  EXPECT_EQ(Rgb(copy->Canvas()->Pixels(5, 5)), Rgb(clLime));
  // The transparent part comes back filled with the button face colour, not with the red of the
  // strip.
  EXPECT_EQ(Rgb(copy->Canvas()->Pixels(0, 0)), Rgb(clBtnFace));
  EXPECT_FALSE(list->GetBitmap(7, copy));
  copy->Free();
}

namespace {
// Opens the image store of a list to the test.
class TStoreList : public TImageList {
public:
  TStoreList() : TImageList(nullptr) {}
  void Write(TStream* s) { WriteData(s); }
  void Read(TStream* s) { ReadData(s); }
};
}  // namespace

TEST_F(ListFixture, TheImageStoreRoundTripsAndRejectsBadData) {
  TStoreList* source = new TStoreList;
  source->AddImages(list);
  TMemoryStream* stream = new TMemoryStream;
  source->Write(stream);
  TStoreList* copy = new TStoreList;
  // Writing leaves the position at the end, so the stream is rewound before each read.
  stream->SetPosition(0);
  copy->Read(stream);
  ASSERT_EQ(copy->Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copy->ImagePixels(i), list->ImagePixels(i)) << i;

  // A truncated store is refused and leaves the list as it was.
  stream->SetSize(stream->Size() - 10);
  stream->SetPosition(0);
  EXPECT_THROW(copy->Read(stream), EReadError);
  EXPECT_EQ(copy->Count(), 4);
  TMemoryStream* garbage = new TMemoryStream;
  // 24 is the length of the text without its closing null.
  garbage->WriteBuffer("not an image list at all", 24);
  garbage->SetPosition(0);
  EXPECT_THROW(copy->Read(garbage), EReadError);
  garbage->Free();
  stream->Free();
  copy->Free();
  source->Free();
}

TEST_F(ListFixture, AFormFileCarriesTheImages) {
  RegisterClass(TImageList::StaticClass());
  list->SetName("Images");
  list->SetBkColor(clAqua);
  std::string text = WriteComponentToString(list);
  EXPECT_NE(text.find("Bitmap = {"), std::string::npos) << text;
  EXPECT_NE(text.find("BkColor = clAqua"), std::string::npos) << text;
  EXPECT_EQ(text.find("Width"), std::string::npos) << text;  // default, not written
  TImageList* read = new TImageList(nullptr);
  ReadComponentFromString(text, read);
  ASSERT_EQ(read->Count(), 4);
  EXPECT_EQ(read->ImagePixels(2), list->ImagePixels(2));
  EXPECT_EQ(read->BkColor(), clAqua);
  read->Free();
}
