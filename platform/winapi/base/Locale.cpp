/*
 * Answers locale queries from a fixed table of languages and the POSIX locale variables.
 * GetLocaleInfoA checks its arguments, has LocaleFor turn the identifier into a TLocaleName, and
 * lets ItemOf render the wanted item as text before copying it out. The two default identifiers go
 * through UserLocaleValue and ParseLocaleName, while other identifiers are looked up in the table
 * directly. Nothing is cached, so a change of the environment shows in the next call.
 */
#include "winapi/base/Locale.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "winapi/base/WinError.h"

namespace {

struct TLanguageEntry {
  LANGID id;
  // Lower case here and upper case in iso3166, because FindEntry compares them exactly with the
  // normalized codes.
  const char* iso639;
  const char* iso3166;
  const char* abbreviation;  // LOCALE_SABBREVLANGNAME
  const char* english;
};

// The first entry of each language is its primary form, used when the
// territory is missing or not listed.
constexpr TLanguageEntry kLanguages[] = {
    {0x0409, "en", "US", "ENU", "English"},    {0x0809, "en", "GB", "ENG", "English"},
    {0x0C09, "en", "AU", "ENA", "English"},    {0x1009, "en", "CA", "ENC", "English"},
    {0x1409, "en", "NZ", "ENZ", "English"},    {0x1809, "en", "IE", "ENI", "English"},
    {0x1C09, "en", "ZA", "ENS", "English"},    {0x0407, "de", "DE", "DEU", "German"},
    {0x0807, "de", "CH", "DES", "German"},     {0x0C07, "de", "AT", "DEA", "German"},
    {0x1007, "de", "LU", "DEL", "German"},     {0x040C, "fr", "FR", "FRA", "French"},
    {0x080C, "fr", "BE", "FRB", "French"},     {0x0C0C, "fr", "CA", "FRC", "French"},
    {0x100C, "fr", "CH", "FRS", "French"},     {0x0C0A, "es", "ES", "ESN", "Spanish"},
    {0x080A, "es", "MX", "ESM", "Spanish"},    {0x0410, "it", "IT", "ITA", "Italian"},
    {0x0810, "it", "CH", "ITS", "Italian"},    {0x0413, "nl", "NL", "NLD", "Dutch"},
    {0x0813, "nl", "BE", "NLB", "Dutch"},      {0x0816, "pt", "PT", "PTG", "Portuguese"},
    {0x0416, "pt", "BR", "PTB", "Portuguese"}, {0x041D, "sv", "SE", "SVE", "Swedish"},
    {0x081D, "sv", "FI", "SVF", "Swedish"},    {0x0406, "da", "DK", "DAN", "Danish"},
    {0x0414, "nb", "NO", "NOR", "Norwegian Bokmal"},
    {0x0814, "nn", "NO", "NON", "Norwegian Nynorsk"},
    {0x040B, "fi", "FI", "FIN", "Finnish"},    {0x0415, "pl", "PL", "PLK", "Polish"},
    {0x0405, "cs", "CZ", "CSY", "Czech"},      {0x041B, "sk", "SK", "SKY", "Slovak"},
    {0x040E, "hu", "HU", "HUN", "Hungarian"},  {0x0419, "ru", "RU", "RUS", "Russian"},
    {0x0422, "uk", "UA", "UKR", "Ukrainian"},  {0x041F, "tr", "TR", "TRK", "Turkish"},
    {0x0408, "el", "GR", "ELL", "Greek"},      {0x0411, "ja", "JP", "JPN", "Japanese"},
    {0x0412, "ko", "KR", "KOR", "Korean"},     {0x0804, "zh", "CN", "CHS", "Chinese"},
    {0x0404, "zh", "TW", "CHT", "Chinese"},    {0x0401, "ar", "SA", "ARA", "Arabic"},
    {0x040D, "he", "IL", "HEB", "Hebrew"},     {0x0418, "ro", "RO", "ROM", "Romanian"},
    {0x041A, "hr", "HR", "HRV", "Croatian"},   {0x0424, "sl", "SI", "SLV", "Slovenian"},
    {0x0402, "bg", "BG", "BGR", "Bulgarian"},  {0x0425, "et", "EE", "ETI", "Estonian"},
    {0x0426, "lv", "LV", "LVI", "Latvian"},    {0x0427, "lt", "LT", "LTH", "Lithuanian"},
    {0x041E, "th", "TH", "THA", "Thai"},       {0x042A, "vi", "VN", "VIT", "Vietnamese"},
    {0x0421, "id", "ID", "IND", "Indonesian"}, {0x0439, "hi", "IN", "HIN", "Hindi"},
    {0x040F, "is", "IS", "ISL", "Icelandic"},  {0x0403, "ca", "ES", "CAT", "Catalan"},
    {0x042D, "eu", "ES", "EUQ", "Basque"},
};

// A locale as far as this layer understands it: the language and territory
// codes, and the table entry when there is one.
struct TLocaleName {
  std::string language;   // lower case ISO 639
  std::string territory;  // upper case ISO 3166, may be empty
  // Points into kLanguages, so copies of the record stay valid. It may be the primary entry of the
  // language and then name another territory than the field above.
  const TLanguageEntry* entry = nullptr;
};

// An exact match of language and territory wins; otherwise the first row of the language is
// returned, or null for an unlisted language. So "de" with "AT" gives 0x0C07, while "de" with an
// empty or unlisted territory gives 0x0407.
const TLanguageEntry* FindEntry(const std::string& language, const std::string& territory) {
  const TLanguageEntry* primary = nullptr;
  for (const TLanguageEntry& e : kLanguages) {
    if (language != e.iso639) continue;
    if (territory == e.iso3166) return &e;
    if (!primary) primary = &e;
  }
  return primary;
}

// True for an empty text, so callers check the length themselves. The characters go in as unsigned
// char because the <cctype> functions are undefined for negative values.
bool AllOf(const std::string& text, int (*test)(int)) {
  for (unsigned char c : text)
    if (!test(c)) return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Reduces a value to its two codes and checks their form: "de_CH.UTF-8@euro" becomes "de" and "CH"
// with entry 0x0807. An empty result means the form is wrong; a well-formed but unlisted language
// succeeds with a null entry.
std::optional<TLocaleName> ParseLocaleName(std::string value) {
  value = value.substr(0, value.find('@'));
  value = value.substr(0, value.find('.'));
  // Tested after the codeset is cut off, so that "C.UTF-8" is covered as well.
  if (value == "C" || value == "POSIX") value = "en_US";
  std::string::size_type underscore = value.find('_');
  TLocaleName name;
  name.language = Lower(value.substr(0, underscore));
  if (underscore != std::string::npos) name.territory = Upper(value.substr(underscore + 1));

  bool languageOk = (name.language.size() == 2 || name.language.size() == 3) && AllOf(name.language, std::isalpha);
  // Either two letters or a three-digit area code, as in "es_419".
  bool territoryOk = name.territory.empty() || (name.territory.size() == 2 && AllOf(name.territory, std::isalpha)) ||
                     (name.territory.size() == 3 && AllOf(name.territory, std::isdigit));
  // "en_" announces a territory but gives none, which is malformed, unlike plain "en".
  if (underscore != std::string::npos && name.territory.empty()) territoryOk = false;
  if (!languageOk || !territoryOk) return std::nullopt;
  // Must precede the lookup, since the table lists only "nb": "no_NO" thus finds 0x0414.
  if (name.language == "no") name.language = "nb";  // the old name of Bokmal
  name.entry = FindEntry(name.language, name.territory);
  return name;
}

// An empty variable counts as unset. The first non-empty one decides even if ParseLocaleName then
// rejects it; later variables are not tried.
std::string UserLocaleValue() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "C";
}

std::optional<TLocaleName> LocaleFor(LCID locale) {
  if (locale == LOCALE_USER_DEFAULT || locale == LOCALE_SYSTEM_DEFAULT) return ParseLocaleName(UserLocaleValue());
  // Only the low 16 bits hold the language identifier; the sort order above them is dropped, so
  // 0x00010407 is looked up as 0x0407.
  LANGID id = static_cast<LANGID>(locale & 0xFFFF);
  // Explicit identifiers need an exact row; there is no fallback to the primary form here.
  for (const TLanguageEntry& e : kLanguages) {
    if (e.id == id) return TLocaleName{e.iso639, e.iso3166, &e};
  }
  return std::nullopt;
}

// Lets GetLocaleInfoA tell an unknown item from one the locale lacks, which have different error
// codes. Keep it in step with the switch in ItemOf: an item added only there is refused before
// ItemOf is reached.
bool KnownItem(LCTYPE type) {
  switch (type) {
    case LOCALE_ILANGUAGE:
    case LOCALE_SABBREVLANGNAME:
    case LOCALE_SENGLANGUAGE:
    case LOCALE_SISO639LANGNAME:
    case LOCALE_SISO3166CTRYNAME:
    case LOCALE_SNAME: return true;
    default: return false;
  }
}

// Items taken from the table are empty without an entry, whereas the ISO items can still be built
// from the parsed codes alone.
std::optional<std::string> ItemOf(const TLocaleName& name, LCTYPE type) {
  const TLanguageEntry* e = name.entry;
  // A missing territory is borrowed from the primary entry, so "de" is named "de-DE". A given one
  // is kept even if the entry is for another: "en_IN" is named "en-IN" but has the language
  // identifier 0409.
  std::string territory = name.territory.empty() && e ? std::string(e->iso3166) : name.territory;
  switch (type) {
    case LOCALE_SISO639LANGNAME: return name.language;
    case LOCALE_SNAME: return territory.empty() ? name.language : name.language + "-" + territory;
    case LOCALE_SISO3166CTRYNAME:
      if (territory.empty()) return std::nullopt;
      return territory;
    case LOCALE_SABBREVLANGNAME:
      if (!e) return std::nullopt;
      return std::string(e->abbreviation);
    case LOCALE_SENGLANGUAGE:
      if (!e) return std::nullopt;
      return std::string(e->english);
    case LOCALE_ILANGUAGE: {
      if (!e) return std::nullopt;
      char text[8];
      // Four lower-case hexadecimal digits without a prefix: 0x0C07 becomes "0c07".
      std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(e->id));
      return std::string(text);
    }
    default: return std::nullopt;
  }
}

}  // namespace

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  // A null buffer is accepted only together with size 0, the query for the size.
  if (cchData < 0 || (cchData > 0 && !lpLCData)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!KnownItem(LCType)) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  std::optional<TLocaleName> name = LocaleFor(Locale);
  std::optional<std::string> item = name ? ItemOf(*name, LCType) : std::nullopt;
  if (!item) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Counts the terminating zero: "DEU" needs 4, so a buffer of 3 is refused rather than filled
  // with a cut text.
  int needed = static_cast<int>(item->size()) + 1;
  if (cchData == 0) return needed;
  if (needed > cchData) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpLCData, item->c_str(), item->size() + 1);
  return needed;
}

// An unlisted territory still yields the primary identifier of its language, 0x0409 for "en_IN". A
// value that cannot be parsed and an unlisted language give the same result, and the last error is
// not set here.
LCID GetUserDefaultLCID() {
  std::optional<TLocaleName> name = LocaleFor(LOCALE_USER_DEFAULT);
  return name && name->entry ? name->entry->id : LOCALE_CUSTOM_UNSPECIFIED;
}
