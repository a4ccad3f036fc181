// Colour names, the integer syntax and system colours.
#include <gtest/gtest.h>

#include "vcl/classes/TypInfo.h"
#include "vcl/graphics/Colors.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/gdi/SysColors.h"

// Checks the conversions between colour values and text in both directions, then how a value
// becomes an RGB colour. Text goes through StringToColor and back through ColorToString, while the
// name table is also reached through IdentToColor, ColorToIdent and the converters registered for
// streaming. The system colour table is shared state, so the test that changes an entry resets it
// before it ends.
TEST(StringToColor, ReadsNamesAndTheIntegerSyntax) {
  struct Case {
    const char* text;
    TColor expected;
  };
  // Names match in any case. Hex digits may fill all 32 bits, so $FF00000F becomes a negative
  // TColor: high byte FF, system index 15, which is clBtnFace.
  const Case cases[] = {
      {"clRed", clRed},
      {"CLRED", clRed},
      {"clbtnface", clBtnFace},
      {"clNone", clNone},
      {"clDefault", clDefault},
      {"cl3DDkShadow", cl3DDkShadow},
      {"$00FF8000", 0x00FF8000},
      {"$FF00000F", clBtnFace},
      {"$ff", 0xFF},
      {"0x10", 16},
      {"255", 255},
      {"-1", -1},
      {"-$10", -16},
      {"  42", 42},
      {"2147483647", 0x7FFFFFFF},
      {"-2147483648", static_cast<TColor>(0x80000000u)},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToColor(c.text), c.expected) << c.text;
}

TEST(StringToColor, RejectsEverythingElseWithTheConversionMessage) {
  // Decimal stops at 2147483647, so 2147483648 fails, and $1FFFFFFFF needs 33 bits. A prefix
  // without digits or a space inside the number fails too.
  for (const char* text : {"", "clNotAColour", "12a", "$", "$1FFFFFFFF", "2147483648", "0x", "1 2", "- 1"}) {
    try {
      StringToColor(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

TEST(ColorToString, NamesKnownColoursAndWritesOthersInHex) {
  EXPECT_EQ(ColorToString(clRed), "clRed");
  EXPECT_EQ(ColorToString(clSilver), "clSilver");  // clLtGray is the same value
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(clNone), "clNone");
  EXPECT_EQ(ColorToString(0x00FF8000), "$00FF8000");
  EXPECT_EQ(ColorToString(0x0000ABCD), "$0000ABCD");
  EXPECT_EQ(ColorToString(static_cast<TColor>(0xFF000019)), "$FF000019");  // unused system index 25
  for (TColor c : {clMoneyGreen, clSkyBlue, clCream, clMedGray, clMenuBar, clHotLight, 0x123456})
    EXPECT_EQ(StringToColor(ColorToString(c)), c);
}

TEST(ColorIdents, ListTheWholeTableInOrder) {
  std::vector<std::string> names;
  GetColorValues([&](const std::string& s) { names.push_back(s); });
  ASSERT_EQ(names.size(), 52u);
  EXPECT_EQ(names.front(), "clBlack");
  EXPECT_EQ(names[15], "clWhite");
  EXPECT_EQ(names.back(), "clWindowText");
  // Going name to value to name must end at the same name, so an alias such as clLtGray can't be
  // in the list.
  for (const std::string& name : names) {
    std::int32_t value = 0;
    ASSERT_TRUE(IdentToColor(name, value)) << name;
    std::string back;
    ASSERT_TRUE(ColorToIdent(value, back));
    EXPECT_EQ(back, name);
  }
  std::string none;
  EXPECT_FALSE(ColorToIdent(0x00FF8000, none));
}

TEST(ColorToRGB, ResolvesSystemColoursAndKeepsTheRest) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(clWindowText), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ColorToRGB(clMenuBar), GetSysColor(COLOR_MENUBAR));
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
  // clNone is not a system colour and comes back unchanged.
  EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu);
  const INT index = COLOR_HIGHLIGHT;
  const COLORREF pink = RGB(255, 0, 128);
  SetSysColors(1, &index, &pink);
  EXPECT_EQ(ColorToRGB(clHighlight), pink);
  // Without this reset, later tests in the process would see pink as the highlight colour.
  GdiResetSysColors();
}

TEST(ColorIdents, AreRegisteredForStreaming) {
  const TIntToIdent* toIdent = FindIntToIdent(ColorTypeInfo());
  const TIdentToInt* toInt = FindIdentToInt(ColorTypeInfo());
  // Both lookups return pointers that are dereferenced below, so a null must stop the test here.
  ASSERT_NE(toIdent, nullptr);
  ASSERT_NE(toInt, nullptr);
  std::string name;
  EXPECT_TRUE((*toIdent)(clRed, name));
  EXPECT_EQ(name, "clRed");
  EXPECT_FALSE((*toIdent)(0x00FF8000, name));
  std::int32_t value = 0;
  EXPECT_TRUE((*toInt)("clHighlight", value));
  EXPECT_EQ(value, clHighlight);
}
