/*
 * Fixes the results of the string, file name and file system helpers on small literal inputs. Most
 * calls only return a value, but Delete and Insert change their argument, so the steps of that
 * case build on one another. Plain comparison and case functions handle ASCII letters alone, while
 * the Ansi forms also know accented letters, which are written as UTF-8 byte escapes. The file
 * system case makes its own folder and removes the environment variable it sets.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "TempDir.h"
#include "vcl/rtl/SysUtils.h"

namespace {

TEST(Trim, RemovesBlanksAndControlCharactersAtTheEnds) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(TrimLeft("\x01 a "), "a ");
  EXPECT_EQ(TrimRight(" a \x1F"), " a");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(Trim("\xC3\xA9 "), "\xC3\xA9");  // UTF-8 bytes are above ' '
}

TEST(Compare, CaseRulesOfTheFramework) {
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));
  // The result is exactly -1, 0 or 1 here, and a string that is the beginning of the other counts
  // as smaller.
  EXPECT_EQ(CompareText("abc", "ABD"), -1);
  EXPECT_EQ(CompareText("b", "A"), 1);
  EXPECT_EQ(CompareText("ab", "AB"), 0);
  EXPECT_EQ(CompareText("ab", "abc"), -1);
  EXPECT_EQ(CompareStr("a", "B"), 1);  // byte order: 'B' < 'a'
  EXPECT_EQ(CompareStr("same", "same"), 0);
  // The plain forms fold ASCII only.
  EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
  EXPECT_TRUE(AnsiSameText("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
  EXPECT_LT(AnsiCompareText("apple", "\xC3\x89T\xC3\x89"), 0);
}

TEST(CaseMapping, AsciiOrEveryLetter) {
  EXPECT_EQ(UpperCase("abc xyz \xC3\xA9"), "ABC XYZ \xC3\xA9");
  EXPECT_EQ(LowerCase("ABC \xC3\x89"), "abc \xC3\x89");
  // The sharp s has no single-letter capital in simple case mapping, so it stays. The literal is
  // split to keep 'e' out of the \x9F escape.
  EXPECT_EQ(AnsiUpperCase("stra\xC3\x9F" "e \xC3\xA9t\xC3\xA9 \xD0\xB6"), "STRA\xC3\x9F" "E \xC3\x89T\xC3\x89 \xD0\x96");
  EXPECT_EQ(AnsiLowerCase("\xC3\x89T\xC3\x89 \xCE\xA3"), "\xC3\xA9t\xC3\xA9 \xCF\x83");
  EXPECT_EQ(AnsiUpperCase("a\xFF" "b\xC3"), "A\xFF" "B\xC3");  // invalid bytes pass through
}

TEST(Positions, AreOneBasedAndClipped) {
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  // The third argument is where the search starts, but the result still counts from the start of
  // the string.
  EXPECT_EQ(Pos("l", "hello", 4), 4);
  EXPECT_EQ(Pos("l", "hello", 5), 0);
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  // An index below 1 is taken as 1 and the count is not reduced, so two characters come back.
  EXPECT_EQ(Copy("hello", 0, 2), "he");
  EXPECT_EQ(Copy("hello", 4, 100), "lo");
  EXPECT_EQ(Copy("hello", 6, 1), "");
  EXPECT_EQ(Copy("hello", 2, -1), "");
  EXPECT_EQ(Copy("hello", 3), "llo");

  std::string s = "hello";
  Delete(s, 2, 2);
  EXPECT_EQ(s, "hlo");
  // Unlike Copy, Delete does nothing for an index below 1. A count that is too large is merely
  // cut, and Insert moves its index to the nearer end.
  Delete(s, 0, 5);
  EXPECT_EQ(s, "hlo");
  Delete(s, 3, 99);
  EXPECT_EQ(s, "hl");
  Insert("el", s, 2);
  EXPECT_EQ(s, "hell");
  Insert("o", s, 99);
  EXPECT_EQ(s, "hello");
  Insert(">", s, -3);
  EXPECT_EQ(s, ">hello");
}

TEST(StringReplace, FirstOrAllWithOrWithoutCase) {
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", {}), "a+b-c");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  EXPECT_EQ(StringReplace("Hello hello", "HELLO", "bye", rfIgnoreCase), "bye hello");
  EXPECT_EQ(StringReplace("Hello hello", "HELLO", "bye", {rfReplaceAll, rfIgnoreCase}), "bye bye");
  EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");  // no re-scan
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
  // Ignoring case covers accented letters too; each two-byte match gives way to one byte.
  EXPECT_EQ(StringReplace("\xC3\xA9t\xC3\xA9", "\xC3\x89", "e", {rfReplaceAll, rfIgnoreCase}), "ete");
}

TEST(Quoting, DoublesTheQuoteCharacter) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(AnsiQuotedStr("say \"x\"", '"'), "\"say \"\"x\"\"\"");
  // Text after the closing quote is dropped; without an opening or closing quote the input comes
  // back unchanged.
  EXPECT_EQ(AnsiDequotedStr("'it''s' rest", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
}

struct NameCase {
  const char* name;
  const char* dir;
  const char* path;
  const char* file;
  const char* ext;
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, SplitAtTheLastDelimiter) {
  const NameCase& c = GetParam();
  EXPECT_EQ(ExtractFileDir(c.name), c.dir);
  EXPECT_EQ(ExtractFilePath(c.name), c.path);
  EXPECT_EQ(ExtractFileName(c.name), c.file);
  EXPECT_EQ(ExtractFileExt(c.name), c.ext);
}

// The folder loses its trailing delimiter except at the root, where nothing would be left. The
// extension starts at the last dot of the file name, so the dot in "dir.d/file" does not count.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileNames,
    ::testing::Values(NameCase{"/opt/hive/Hivemill.exe", "/opt/hive", "/opt/hive/", "Hivemill.exe", ".exe"},
                      NameCase{"/a folder/b.tar.gz", "/a folder", "/a folder/", "b.tar.gz", ".gz"},
                      NameCase{"/root.ini", "/", "/", "root.ini", ".ini"},
                      NameCase{"plain", "", "", "plain", ""},
                      NameCase{"dir.d/file", "dir.d", "dir.d/", "file", ""},
                      NameCase{"/trailing/", "/trailing", "/trailing/", "", ""}));

TEST(FileNames, ChangeExtAndTrailingDelimiters) {
  EXPECT_EQ(ChangeFileExt("/a/b.txt", ".ini"), "/a/b.ini");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".ini"), "/a.d/b.ini");
  EXPECT_EQ(ChangeFileExt("b.txt", ""), "b");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
  EXPECT_EQ(PathDelim, '/');
}

TEST(FileSystem, FilesFoldersAndEnvironment) {
  TempDir dir;
  TempDir::Write(dir.File("f"), "x");
  EXPECT_TRUE(FileExists(dir.File("f")));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("missing")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(dir.Path()));
  EXPECT_FALSE(DirectoryExists(dir.File("f")));

  ::setenv("KXRTL_TEST_VARIABLE", "some value", 1);
  EXPECT_EQ(GetEnvironmentVariable("KXRTL_TEST_VARIABLE"), "some value");
  ::unsetenv("KXRTL_TEST_VARIABLE");
  // A variable that is not set reads as an empty string, not as an error.
  EXPECT_EQ(GetEnvironmentVariable("KXRTL_TEST_VARIABLE"), "");
}

TEST(SysErrorMessage, IsTheSystemText) {
  EXPECT_EQ(SysErrorMessage(2), "No such file or directory");
}

}  // namespace
