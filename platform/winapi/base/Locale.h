// Locale information with the Win32 names, from the POSIX locale variables.
//
// The user's locale is the first non-empty one of LC_ALL, LC_MESSAGES and
// LANG, read as language[_TERRITORY][.codeset][@modifier].  None set, "C"
// and "POSIX" (with any codeset) mean English (United States), as the C
// locale does.  A language of two or three letters that the table does not
// know still has its ISO names but no Windows names; a value that is not
// of that form at all cannot be interpreted, and every item fails with
// ERROR_INVALID_PARAMETER rather than pretend a language.
#pragma once

#include "winapi/base/WinTypes.h"

using LCID = DWORD;
using LCTYPE = DWORD;
using LANGID = WORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_CUSTOM_UNSPECIFIED = 0x1000;

inline constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;
inline constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x0003;
inline constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
inline constexpr LCTYPE LOCALE_SENGLISHLANGUAGENAME = 0x1001;
inline constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x0059;
inline constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;
inline constexpr LCTYPE LOCALE_SNAME = 0x005C;

// Copies the item with its terminating zero and returns the characters
// written, zero included.  With cchData 0 returns the size needed.  Fails
// with 0 and the last error: ERROR_INSUFFICIENT_BUFFER (the buffer is left
// untouched), ERROR_INVALID_FLAGS for an item this layer does not know,
// ERROR_INVALID_PARAMETER for a locale it cannot interpret or an item the
// locale does not have.  Locale is LOCALE_USER_DEFAULT,
// LOCALE_SYSTEM_DEFAULT (both from the variables above) or a language
// identifier from the table (0x0407 German, ...).
int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);

// The language identifier of the user's locale, LOCALE_CUSTOM_UNSPECIFIED
// when the table does not know it.
LCID GetUserDefaultLCID();
