// The basic types of the Windows API as our platform layer defines them.
//
// Sizes follow the 64-bit Windows ABI where code depends on them (DWORD and
// LONG are 32 bits, WPARAM/LPARAM/LRESULT are pointer sized).  Constants are
// constexpr values rather than macros so that they never collide with the
// names of system or Qt headers.
#pragma once

#include <cstdint>
#include <cstddef>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = std::int32_t;
using CHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;
using HRESULT = std::int32_t;
using LPINT = int*;
using ATOM = std::uint16_t;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// Opaque handles.  Each kind is a distinct pointer type so that the compiler
// catches a region passed where a brush is expected; as in Windows, the
// generic HGDIOBJ and HANDLE are untyped pointers that every handle converts
// to implicitly (converting back needs a cast).  The structs are never
// defined here: an implementation defines the ones it owns.
using HANDLE = void*;
using HGDIOBJ = void*;
struct HWND__;      using HWND = HWND__*;
struct HDC__;       using HDC = HDC__*;
struct HBITMAP__;   using HBITMAP = HBITMAP__*;
struct HPEN__;      using HPEN = HPEN__*;
struct HBRUSH__;    using HBRUSH = HBRUSH__*;
struct HFONT__;     using HFONT = HFONT__*;
struct HRGN__;      using HRGN = HRGN__*;
struct HPALETTE__;  using HPALETTE = HPALETTE__*;
struct HINSTANCE__; using HINSTANCE = HINSTANCE__*; using HMODULE = HINSTANCE;
struct HICON__;     using HICON = HICON__*;
struct HCURSOR__;   using HCURSOR = HCURSOR__*;
struct HMENU__;     using HMENU = HMENU__*;
struct HRSRC__;     using HRSRC = HRSRC__*;
using HGLOBAL = void*;
using FARPROC = void (*)();

struct POINT {
  LONG x = 0;
  LONG y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};
using LPPOINT = POINT*;

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  friend bool operator==(const SIZE&, const SIZE&) = default;
};
using LPSIZE = SIZE*;

// Half-open: a RECT covers columns left..right-1 and rows top..bottom-1.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  friend bool operator==(const RECT&, const RECT&) = default;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed in an LPARAM (GET_X_LPARAM / GET_Y_LPARAM).
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
