/*
 * Checks the language data that GetLocaleInfoA and GetUserDefaultLCID derive from the locale
 * variables of the process. A LocaleEnvironment at the top of a test or loop pass sets the
 * variables and puts the old values back when it goes out of scope. Item then turns one query into
 * an optional string, nullopt meaning failure, and leaves the last error for the test to read. The
 * tables change the variables between queries, so answers must not be cached from one call to the
 * next.
 */
#include "winapi/base/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "winapi/base/WinError.h"

namespace {

// Sets the three locale variables for one test and restores them after.
class LocaleEnvironment {
public:
  // A null argument unsets the variable and "" sets it to an empty value; the tests need both
  // cases.
  LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
    // Has to come before the first Set, or the destructor would restore the test's own values.
    Save();
    Set("LC_ALL", lcAll);
    Set("LC_MESSAGES", lcMessages);
    Set("LANG", lang);
  }
  ~LocaleEnvironment() {
    // A variable that was unset before is unset again, not left behind as an empty one.
    for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  void Save() {
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      // The text is copied because a later setenv or unsetenv may invalidate the pointer from
      // getenv.
      if (value) saved_[i] = value;
    }
  }
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> saved_[3];
};

std::optional<std::string> Item(LCTYPE type, LCID locale = LOCALE_USER_DEFAULT) {
  char buffer[64];
  int written = GetLocaleInfoA(locale, type, buffer, sizeof buffer);
  if (written == 0) return std::nullopt;
  // The returned count includes the closing zero, so "DEU" gives 4.
  EXPECT_EQ(static_cast<std::size_t>(written), std::string(buffer).size() + 1);
  return std::string(buffer);
}

// The encoding after "." and the modifier after "@" do not affect the result, and C and POSIX
// count as US English. A missing territory is filled in, "sv" giving SE. An unlisted one keeps its
// country name but takes the identifier of the primary form, so de_LI gives LI with 0407.
TEST(GetLocaleInfoA, NamesTheLanguageOfTheUserLocale) {
  struct Case {
    const char* lang;
    const char* abbreviation;
    const char* iso639;
    const char* country;
    const char* english;
    const char* id;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "DEU", "de", "DE", "German", "0407"},
      {"de_CH.UTF-8", "DES", "de", "CH", "German", "0807"},
      {"de_LI.UTF-8", "DEU", "de", "LI", "German", "0407"},  // territory not listed: primary form
      {"en_GB.ISO-8859-1", "ENG", "en", "GB", "English", "0809"},
      {"fr_CA", "FRC", "fr", "CA", "French", "0c0c"},
      {"ja_JP.eucJP", "JPN", "ja", "JP", "Japanese", "0411"},
      {"zh_CN.GB18030", "CHS", "zh", "CN", "Chinese", "0804"},
      {"sv", "SVE", "sv", "SE", "Swedish", "041d"},
      {"no_NO", "NOR", "nb", "NO", "Norwegian Bokmal", "0414"},
      {"C", "ENU", "en", "US", "English", "0409"},
      {"POSIX", "ENU", "en", "US", "English", "0409"},
      {"C.UTF-8", "ENU", "en", "US", "English", "0409"},
      {"ca_ES@valencia", "CAT", "ca", "ES", "Catalan", "0403"},
  };
  for (const Case& c : cases) {
    LocaleEnvironment env(nullptr, nullptr, c.lang);
    EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME), c.abbreviation) << c.lang;
    EXPECT_EQ(Item(LOCALE_SISO639LANGNAME), c.iso639) << c.lang;
    EXPECT_EQ(Item(LOCALE_SISO3166CTRYNAME), c.country) << c.lang;
    EXPECT_EQ(Item(LOCALE_SENGLANGUAGE), c.english) << c.lang;
    EXPECT_EQ(Item(LOCALE_ILANGUAGE), c.id) << c.lang;
  }
}

// An empty variable counts as unset: "", "de_DE", "it_IT" gives DEU. With nothing usable in all
// three the answer is US English.
TEST(GetLocaleInfoA, TakesTheFirstNonEmptyOfLcAllLcMessagesLang) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  const Case cases[] = {
      {"fr_FR", "de_DE", "it_IT", "FRA"},  {nullptr, "de_DE", "it_IT", "DEU"}, {"", "de_DE", "it_IT", "DEU"},
      {"", "", "it_IT", "ITA"},            {nullptr, nullptr, nullptr, "ENU"}, {"", "", "", "ENU"},
  };
  for (const Case& c : cases) {
    LocaleEnvironment env(c.lcAll, c.lcMessages, c.lang);
    // Null pointers are shown as "-", since streaming a null char pointer is undefined.
    EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
}

// A well-formed code outside the table still yields the names that can be read from the variable
// itself. Items that need a table entry or a territory fail, and the identifier becomes
// LOCALE_CUSTOM_UNSPECIFIED.
TEST(GetLocaleInfoA, AnUnlistedLanguageHasIsoNamesOnly) {
  LocaleEnvironment env(nullptr, nullptr, "eo.UTF-8");
  EXPECT_EQ(Item(LOCALE_SISO639LANGNAME), "eo");
  EXPECT_EQ(Item(LOCALE_SNAME), "eo");
  EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME), std::nullopt);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Item(LOCALE_SISO3166CTRYNAME), std::nullopt);
  EXPECT_EQ(GetUserDefaultLCID(), LOCALE_CUSTOM_UNSPECIFIED);
}

// A malformed value is an error, not a reason to try the next variable: LANG holds a good de_DE
// here and must not be used.
TEST(GetLocaleInfoA, AValueThatIsNoLocaleNameFailsEveryItem) {
  for (const char* value : {"1234", "x", "german_", "de_DEUTSCHLAND", ".UTF-8", "d3_DE"}) {
    LocaleEnvironment env(value, nullptr, "de_DE");  // LC_ALL decides, even when unusable
    EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME), std::nullopt) << value;
    EXPECT_EQ(Item(LOCALE_SISO639LANGNAME), std::nullopt) << value;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << value;
  }
}

TEST(GetLocaleInfoA, FollowsTheBufferRules) {
  LocaleEnvironment env(nullptr, nullptr, "de_DE.UTF-8");
  // A null buffer with size 0 asks for the space needed, three letters and the closing zero.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, nullptr, 0), 4);
  char exact[4];
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, exact, 4), 4);
  EXPECT_STREQ(exact, "DEU");
  char small[3] = {'a', 'b', 'c'};
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, small, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A buffer one byte too small is left untouched, without even a partial text.
  EXPECT_EQ(std::string(small, 3), "abc");
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, 0x7777, exact, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  // Null is allowed only together with size 0.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME, nullptr, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// An explicit identifier is looked up without regard to the variables, while LOCALE_SYSTEM_DEFAULT
// follows them just as the user default does.
TEST(GetLocaleInfoA, AcceptsListedLanguageIdentifiers) {
  LocaleEnvironment env(nullptr, nullptr, "de_DE");
  EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME, 0x040C), "FRA");
  EXPECT_EQ(Item(LOCALE_SNAME, 0x0816), "pt-PT");
  EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME, LOCALE_SYSTEM_DEFAULT), "DEU");
  EXPECT_EQ(Item(LOCALE_SABBREVLANGNAME, 0x0999), std::nullopt);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
}

}  // namespace
