// Starting programs, with the Win32 names, on POSIX.
//
// Programs start without a shell: an argument vector goes to exec as it
// stands, so no blank, quote or shell character inside an argument can
// change what is started.
#pragma once

#include <string>
#include <vector>

#include "winapi/base/WinTypes.h"

inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_NORMAL = 1;
inline constexpr UINT SW_SHOWMINIMIZED = 2;
inline constexpr UINT SW_SHOWMAXIMIZED = 3;
inline constexpr UINT SW_MAXIMIZE = 3;
inline constexpr UINT SW_SHOWNOACTIVATE = 4;
inline constexpr UINT SW_SHOW = 5;
inline constexpr UINT SW_MINIMIZE = 6;
inline constexpr UINT SW_SHOWMINNOACTIVE = 7;
inline constexpr UINT SW_SHOWNA = 8;
inline constexpr UINT SW_RESTORE = 9;
inline constexpr UINT SW_SHOWDEFAULT = 10;

// Splits a Windows command line as CreateProcess and CommandLineToArgvW do:
// the program name runs to the closing quotation mark when it starts with
// one, else to the first blank; in the arguments, 2n backslashes before a
// quotation mark give n backslashes and toggle quoting, 2n+1 give n and a
// literal quotation mark, and other backslashes are literal.
std::vector<std::string> SplitCommandLine(const std::string& CommandLine);

// Starts Arguments[0] with the arguments and returns at once, without
// waiting for the program to end; the started program is not a child that
// the caller must reap.  A program name without a separator is searched in
// PATH.  Returns a value greater than 31 on success, otherwise
// ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT, or 0 when
// the system is out of resources.  The show state has no effect here: the
// started program decides how it shows itself.
UINT WinExecArgv(const std::vector<std::string>& Arguments, UINT uCmdShow);

// WinExecArgv of SplitCommandLine(lpCmdLine).
UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
