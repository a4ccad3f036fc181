// The fixed messages of the run-time library's conversions and run-time
// errors, with the framework's wording.  Texts with %s or %d are formats.
#pragma once

// Gathers error texts as inline constants, so each has one definition however many sources include
// the header. The number conversions in SysUtils.cpp fill their texts through CreateFmt, where %s
// takes the input that could not be read.
inline constexpr const char* SInvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* SInvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* SInvalidBoolean = "'%s' is not a valid boolean value";
// FormatWriter puts the whole format string here, not just the specifier that failed.
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SOverflow = "Floating point overflow";
inline constexpr const char* SUnderflow = "Floating point underflow";
inline constexpr const char* SDivByZero = "Division by zero";
inline constexpr const char* SRangeError = "Range check error";
inline constexpr const char* SIntOverflow = "Integer overflow";
inline constexpr const char* SInvalidCast = "Invalid class typecast";
inline constexpr const char* SInvalidPointer = "Invalid pointer operation";
inline constexpr const char* SOutOfMemory = "Out of memory";
inline constexpr const char* SOperationAborted = "Operation aborted";
// Takes two arguments in this order: an integer code, then a string that lands on a second line.
inline constexpr const char* SOSError = "System Error.  Code: %d.\r\n%s";
inline constexpr const char* SUnkOSError = "A call to an OS function failed";
