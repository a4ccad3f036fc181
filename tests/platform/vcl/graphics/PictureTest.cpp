// TPicture: the file-format registry, loading by extension and signature,
// and streaming in form files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "GraphicsTestSupport.h"
#include "PngFixtures.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Filer.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/graphics/kxjpeg.h"
#include "vcl/graphics/kxpngimage.h"
#include "vcl/rtl/Streams.h"

namespace {

// A component that publishes graphics the way controls do: a picture, a
// font, a colour and a PNG image object.
class TPictureHolder : public TComponent {
  KX_CLASS(TPictureHolder, TComponent)
public:
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // Binds each property name to its getter and setter. The default given for Color must equal the
  // field's initial value, because a value equal to the default is left out when the component is
  // written.
  static void DeclareProperties(TPropertyList& p) {
    p.Color("Color", &TPictureHolder::color, &TPictureHolder::color, clBtnFace);
    p.Object("Font", &TPictureHolder::GetFont, &TPictureHolder::SetFont);
    p.Object("Picture", &TPictureHolder::GetPicture, &TPictureHolder::SetPicture);
    p.Object("Png", &TPictureHolder::GetPng, &TPictureHolder::SetPng);
  }
  TFont* GetFont() const { return font; }
  // Copies the contents into the holder's own font and keeps no pointer to value. The picture and
  // PNG setters work the same way, so the caller still frees what it passed.
  void SetFont(TFont* value) { font->Assign(value); }
  TPicture* GetPicture() const { return picture; }
  void SetPicture(TPicture* value) { picture->Assign(value); }
  TPNGObject* GetPng() const { return png; }
  void SetPng(TPNGObject* value) { png->Assign(value); }

  TColor color = clBtnFace;
  TFont* font = new TFont;
  TPicture* picture = new TPicture;
  TPNGObject* png = new TPNGObject;

protected:
  // Protected, so a holder is created with new and released through Free.
  ~TPictureHolder() override {
    font->Free();
    picture->Free();
    png->Free();
  }
};

// Registers the PNG and JPEG classes as the library does, for one test.
class PictureTest : public ::testing::Test {
protected:
  // Registration order matters: it sets the order of the file filter, and the first extension
  // given for a class is its default one.
  void SetUp() override {
    TPicture::RegisterFileFormat("png", "Portable Network Graphics", PNGGraphicClass());
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", JPEGGraphicClass());
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", JPEGGraphicClass());
    RegisterClass(TPictureHolder::StaticClass());
  }
  // The registry is shared by the whole process, so what SetUp added is taken out again. In the
  // registry test PNG is already gone by now, so removing an absent class has to be harmless.
  void TearDown() override {
    TPicture::UnregisterGraphicClass(PNGGraphicClass());
    TPicture::UnregisterGraphicClass(JPEGGraphicClass());
  }
  TPicture* picture = nullptr;
};

struct Memory {
  TMemoryStream* s = new TMemoryStream;
  ~Memory() { s->Free(); }
  TMemoryStream* operator->() const { return s; }
  void Set(const std::vector<std::uint8_t>& bytes) {
    s->Clear();
    s->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    s->SetPosition(0);
  }
};

struct Holder {
  // Created without an owner, so this wrapper is the one that frees it.
  TPictureHolder* h = new TPictureHolder(nullptr);
  ~Holder() { h->Free(); }
  TPictureHolder* operator->() const { return h; }
};

}  // namespace

TEST_F(PictureTest, TheRegistryListsBitmapsFirstAndForgetsUnregisteredClasses) {
  std::vector<std::string> extensions;
  for (const TFileFormat& f : TPicture::RegisteredFileFormats()) extensions.push_back(f.Extension);
  // "bmp" is present although SetUp doesn't register it, and it comes before the formats that were
  // added.
  EXPECT_EQ(extensions, (std::vector<std::string>{"bmp", "png", "jpg", "jpeg"}));
  EXPECT_EQ(GraphicFilter(GraphicClassOf<TGraphic>()),
            "All (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|"
            "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg");
  // The filter is limited to formats of the given class, so asking for PNG leaves out the others
  // even in the "All" entry.
  EXPECT_EQ(GraphicFilter(PNGGraphicClass()), "All (*.png)|*.png|Portable Network Graphics (*.png)|*.png");
  EXPECT_EQ(GraphicExtension(JPEGGraphicClass()), "jpg");
  EXPECT_EQ(GraphicFileMask(GraphicClassOf<TBitmap>()), "*.bmp");
  // Class names are looked up without regard to case.
  EXPECT_EQ(TPicture::FindGraphicClass("tpngobject"), PNGGraphicClass());
  TPicture::UnregisterGraphicClass(PNGGraphicClass());
  EXPECT_EQ(TPicture::FindGraphicClass("TPNGObject"), nullptr);
  EXPECT_EQ(TPicture::RegisteredFileFormats().size(), 3u);
}

TEST_F(PictureTest, KeepsItsOwnCopyAndReportsChanges) {
  Holder holder;
  int changes = 0;
  holder->picture->OnChange = [&](TObject*) { ++changes; };
  TBitmap* bitmap = MakeBitmap(3, 2, 0xFF0000);
  holder->picture->SetGraphic(bitmap);
  EXPECT_EQ(changes, 1);
  // The picture holds a copy, which is why the source bitmap can be freed below while the picture
  // stays usable.
  EXPECT_NE(holder->picture->Graphic(), bitmap);
  EXPECT_EQ(holder->picture->Width(), 3);
  bitmap->Free();
  // Drawing on the picture's bitmap reaches the picture.
  holder->picture->Bitmap()->Canvas()->FillRect(RECT{0, 0, 1, 1});
  EXPECT_EQ(changes, 2);
  // Asking a PNG picture for its bitmap replaces the PNG.
  TPNGObject* png = new TPNGObject(COLOR_RGB, 8, 5, 5);
  holder->picture->Assign(png);
  png->Free();
  EXPECT_TRUE(holder->picture->Graphic()->InheritsFrom(TPNGObject::StaticClass()));
  // Bitmap() doesn't convert: the PNG is dropped and a new, empty bitmap takes its place. Check
  // the graphic's class first if its contents matter.
  EXPECT_TRUE(holder->picture->Bitmap()->Empty());
  // Assigning null clears the picture, and the size of a picture without a graphic is 0.
  holder->picture->Assign(nullptr);
  EXPECT_EQ(holder->picture->Graphic(), nullptr);
  EXPECT_EQ(holder->picture->Height(), 0);
}

TEST_F(PictureTest, LoadsStreamsByTheirSignature) {
  Holder holder;
  Memory m;
  m.Set(WriteFixturePng(MakePatternFixture(COLOR_RGBALPHA, 8, 4, 2)));
  holder->picture->LoadFromStream(m.s);
  ASSERT_NE(holder->picture->Graphic(), nullptr);
  // The stream carries no file name, so the class was found from the first bytes of the data.
  EXPECT_STREQ(holder->picture->Graphic()->ClassName(), "TPNGObject");
  TBitmap* bitmap = MakeBitmap(2, 2);
  m->Clear();
  bitmap->SaveToStream(m.s);
  bitmap->Free();
  m->SetPosition(0);
  holder->picture->LoadFromStream(m.s);
  EXPECT_STREQ(holder->picture->Graphic()->ClassName(), "TBitmap");
  // These bytes start a GIF, for which no class is registered. The search fails before the current
  // graphic is touched.
  m.Set({'G', 'I', 'F', '8', '9', 'a', 0, 0});
  EXPECT_THROW(holder->picture->LoadFromStream(m.s), EInvalidGraphic);
  EXPECT_STREQ(holder->picture->Graphic()->ClassName(), "TBitmap");  // kept
}

TEST_F(PictureTest, LoadsAndSavesFilesByExtension) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kx_picture_test";
  std::filesystem::create_directories(dir);
  Holder holder;
  TPNGObject* png = new TPNGObject(COLOR_RGBALPHA, 8, 6, 3);
  png->SetPixels(2, 1, clRed);
  holder->picture->Assign(png);
  png->Free();
  // The extension is in capitals on purpose: "PNG" must find the format registered as "png", both
  // when saving and when loading.
  const std::string pngFile = (dir / "strip.PNG").string();
  holder->picture->SaveToFile(pngFile);
  Holder other;
  other->picture->LoadFromFile(pngFile);
  // The class is checked before the static_cast on the next line relies on it.
  EXPECT_STREQ(other->picture->Graphic()->ClassName(), "TPNGObject");
  EXPECT_EQ(static_cast<TPNGObject*>(other->picture->Graphic())->Pixels(2, 1), clRed);
  try {
    // This file doesn't exist either, yet the error is about the extension, so the format is
    // looked up before the file is opened. The missing .png below gets past that and fails on
    // opening.
    other->picture->LoadFromFile((dir / "strip.xyz").string());
    ADD_FAILURE() << "unknown extension accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
  }
  EXPECT_THROW(other->picture->LoadFromFile((dir / "missing.png").string()), EFOpenError);
  EXPECT_STREQ(other->picture->Graphic()->ClassName(), "TPNGObject");
  std::filesystem::remove_all(dir);
}

TEST_F(PictureTest, DataHoldsTheClassNameThenTheGraphicsData) {
  Holder holder;
  TBitmap* bitmap = MakeBitmap(2, 1, 0x00FF00);
  holder->picture->SetGraphic(bitmap);
  bitmap->Free();
  Memory m;
  // The layout is one length byte (7), the seven letters "TBitmap", four bytes of size and then
  // the bitmap file. That puts the size at offset 8 and the file at offset 12, where its "BM"
  // begins.
  holder->picture->WriteData(m.s);
  const auto* bytes = static_cast<const std::uint8_t*>(m->Memory());
  // Guards the reads up to bytes[12] below.
  ASSERT_GT(m->Size(), 12);
  EXPECT_EQ(bytes[0], 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 7), "TBitmap");
  // TBitmap's data: its size, then the file.
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), m->Size() - 12);
  EXPECT_EQ(bytes[12], 'B');
  m->SetPosition(0);
  Holder other;
  other->picture->ReadData(m.s);
  EXPECT_EQ(PixelAt(other->picture->Bitmap(), 1, 0), 0x00FF00u);
}

TEST_F(PictureTest, DamagedDataIsRefusedAndTheOldGraphicKept) {
  GdiLeakCheck leaks;
  Holder holder;
  TBitmap* bitmap = MakeBitmap(1, 1, 0x123456);
  holder->picture->SetGraphic(bitmap);
  bitmap->Free();
  Memory m;
  // A well-formed name of a class that exists but is not a registered graphic must be refused by
  // name.
  m.Set({5, 'T', 'F', 'o', 'n', 't'});
  try {
    holder->picture->ReadData(m.s);
    ADD_FAILURE() << "an unknown class was accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Picture data names the unknown graphic class \"TFont\"");
  }
  // The length byte promises ten letters and four follow, so reading the name runs off the end of
  // the stream.
  m.Set({10, 'T', 'P', 'N', 'G'});  // name cut short
  EXPECT_THROW(holder->picture->ReadData(m.s), EReadError);
  std::vector<std::uint8_t> png = {10, 'T', 'P', 'N', 'G', 'O', 'b', 'j', 'e', 'c', 't'};
  const std::vector<std::uint8_t> file = WriteFixturePng(MakePatternFixture(COLOR_RGB, 8, 2, 2));
  // A PNG ends with a 12-byte IEND chunk, so dropping 10 bytes leaves the pixel data whole and
  // cuts the file inside that last chunk. Even so it must be refused.
  png.insert(png.end(), file.begin(), file.end() - 10);
  m.Set(png);
  EXPECT_THROW(holder->picture->ReadData(m.s), EPNGUnexpectedEnd);
  // After three failed reads the first pixel still has its old colour, so new data replaces the
  // graphic only once it has loaded completely.
  EXPECT_EQ(PixelAt(holder->picture->Bitmap(), 0, 0), 0x123456u);
}

TEST_F(PictureTest, FormFilesRoundTripPicturesFontsColoursAndPngObjects) {
  Holder holder;
  holder->SetName("Holder1");
  holder->color = clRed;
  holder->font->SetStyle({fsBold});
  holder->font->SetColor(static_cast<TColor>(0x00FF8000));
  TPNGObject* png = new TPNGObject(COLOR_RGBALPHA, 8, 3, 23);
  png->SetPixels(1, 5, clBlue);
  // One pixel gets a colour and a partial alpha of 99, so that the checks after reading can tell
  // whether both survived.
  png->AlphaScanline(5)[1] = 99;
  holder->picture->Assign(png);
  holder->png->Assign(png);
  png->Free();
  const std::string text = WriteComponentToString(holder.h);
  // A named colour is written by name. The font's 0x00FF8000 has no name and becomes decimal: 255
  // * 65536 + 128 * 256 = 16744448.
  EXPECT_NE(text.find("Color = clRed"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Charset = DEFAULT_CHARSET"), std::string::npos) << text;
  // A colour without a name is written as a number, as the framework does.
  EXPECT_NE(text.find("Font.Color = 16744448"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Height = -11"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Name = 'Tahoma'"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Style = [fsBold]"), std::string::npos) << text;
  // Size is left out because Height already fixes it; writing both would store the same fact
  // twice.
  EXPECT_EQ(text.find("Font.Size"), std::string::npos) << text;
  // Class name "TPNGObject" as a short string, then the PNG signature.
  EXPECT_NE(text.find("Picture.Data = {\n    0A54504E474F626A65637489504E47"), std::string::npos) << text;
  // The Png property always holds a PNG object, so its data starts directly with the file. A
  // picture can hold different classes and therefore puts the class name first.
  EXPECT_NE(text.find("Png.Data = {\n    89504E47"), std::string::npos) << text;

  Holder back;
  ReadComponentFromString(text, back.h);
  EXPECT_EQ(back->color, clRed);
  EXPECT_EQ(back->font->Style(), TFontStyles{fsBold});
  EXPECT_EQ(back->font->Color(), 0x00FF8000);
  ASSERT_NE(back->picture->Graphic(), nullptr);
  auto* readPng = static_cast<TPNGObject*>(back->picture->Graphic());
  // Checked before readPng is used, because the static_cast above doesn't verify the class.
  ASSERT_TRUE(readPng->InheritsFrom(TPNGObject::StaticClass()));
  EXPECT_EQ(readPng->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(readPng->Pixels(1, 5), clBlue);
  EXPECT_EQ(readPng->AlphaScanline(5)[1], 99);
  EXPECT_EQ(back->png->Height(), 23);
  EXPECT_EQ(back->png->AlphaScanline(5)[1], 99);
  // Writing what was read gives the same text, so a form file doesn't change just by being loaded
  // and saved.
  EXPECT_EQ(WriteComponentToString(back.h), text);
}

TEST_F(PictureTest, ColoursAreReadByNameOrInTheIntegerSyntax) {
  Holder holder;
  // The $ form is accepted on reading although the writer produces decimal. Font.Color reaches a
  // property of the nested object through the dotted name.
  ReadComponentFromString("object Holder1: TPictureHolder\n  Color = $00FF8000\n  Font.Color = clHighlight\nend\n",
                          holder.h);
  EXPECT_EQ(holder->color, 0x00FF8000);
  EXPECT_EQ(holder->font->Color(), clHighlight);
}

TEST_F(PictureTest, EmptyGraphicsWriteNoData) {
  Holder holder;
  holder->SetName("Holder1");
  const std::string text = WriteComponentToString(holder.h);
  // A new holder has a picture without a graphic and an empty PNG, so neither Data property may
  // appear.
  EXPECT_EQ(text.find("Data"), std::string::npos) << text;
}

TEST_F(PictureTest, AFormFileWithBrokenPictureDataFailsToRead) {
  // Also covers the graphic that is created from the class name before its data turns out to be
  // broken: it must be freed on the way out.
  GdiLeakCheck leaks;
  const std::string text =
      "object Holder1: TPictureHolder\n"
      "  Picture.Data = {\n"
      "    0A54504E474F626A65637489504E470D0A1A0A0000}\n"
      "end\n";
  Holder holder;
  // The data names a valid class and has the full PNG signature, then stops two bytes into the
  // first chunk. Just the base exception class is required, so the test doesn't fix which layer
  // reports the error.
  EXPECT_THROW(ReadComponentFromString(text, holder.h), Exception);
  // A failed read leaves no half-loaded graphic behind; the picture stays as empty as it was.
  EXPECT_EQ(holder->picture->Graphic(), nullptr);
}
