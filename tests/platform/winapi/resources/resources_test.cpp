/*
 * Looks up resources linked into the test program and compares their bytes with known contents.
 * Lookups go by name and type, by number and by module, and the failing ones must give null or
 * zero.
 */
#include "winapi/base/Resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Takes the length from SizeofResource, because resource data may contain zero bytes and need not
// end in one.
std::string ResourceText(HRSRC found) {
  HGLOBAL data = LoadResource(HInstance(), found);
  return std::string(static_cast<const char*>(LockResource(data)), SizeofResource(HInstance(), found));
}
}  // namespace

TEST(Resources, FoundByNameAndTypeIgnoringCase) {
  HRSRC found = FindResource(HInstance(), "greeting", "Text");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(ResourceText(found), "hello resource");
}

TEST(Resources, NumberedNamesMatchTheirStringForm) {
  HRSRC byNumber = FindResource(HInstance(), MAKEINTRESOURCE(1001), "WAVE");
  HRSRC byString = FindResource(HInstance(), "#1001", "WAVE");
  ASSERT_NE(byNumber, nullptr);
  EXPECT_EQ(byNumber, byString);
  // The explicit length 4 matters: the literal starts with a zero byte and would otherwise become
  // an empty string.
  EXPECT_EQ(ResourceText(byNumber), std::string("\x00\x01\x02\xff", 4));
}

TEST(Resources, MissingOnesAreNotFound) {
  // The name exists under the type Text, so this shows that the type has to match as well.
  EXPECT_EQ(FindResource(HInstance(), "GREETING", "WAVE"), nullptr);
  EXPECT_EQ(FindResource(HInstance(), "NOPE", "TEXT"), nullptr);
  EXPECT_EQ(FindResource(nullptr, "GREETING", "TEXT"), nullptr);
  EXPECT_EQ(SizeofResource(HInstance(), nullptr), 0u);
  EXPECT_EQ(LoadResource(HInstance(), nullptr), nullptr);
}

TEST(Resources, ModuleOfCodeIsTheProgram) {
  EXPECT_NE(HInstance(), nullptr);
  EXPECT_EQ(ModuleFromAddress(reinterpret_cast<const void*>(&ResourceText)), HInstance());
}
