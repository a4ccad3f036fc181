// The registry of window classes.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kxwm {

std::string classKey(const char* name) {
  std::string key = name ? name : "";
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

WindowClassInfo* findClass(LPCSTR name) {
  if (!name) return nullptr;
  auto& classes = wm().classes;
  if (IS_INTRESOURCE(name)) {
    auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    for (auto& [key, cls] : classes)
      if (cls->atom == atom) return cls.get();
    return nullptr;
  }
  auto it = classes.find(classKey(name));
  return it == classes.end() ? nullptr : it->second.get();
}

}  // namespace kxwm

using namespace kxwm;

namespace {

ATOM registerClassInfo(const WNDCLASSEX& wc) {
  if (!wc.lpfnWndProc || !wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) ||
      !*wc.lpszClassName || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowManager& state = wm();
  std::string key = classKey(wc.lpszClassName);
  if (state.classes.count(key)) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_unique<WindowClassInfo>();
  cls->atom = state.nextAtom++;
  cls->name = wc.lpszClassName;
  cls->style = wc.style;
  cls->proc = wc.lpfnWndProc;
  cls->clsExtra = wc.cbClsExtra;
  cls->wndExtra = wc.cbWndExtra;
  cls->instance = wc.hInstance;
  cls->icon = wc.hIcon;
  cls->iconSmall = wc.hIconSm;
  cls->cursor = wc.hCursor;
  cls->background = wc.hbrBackground;
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
  cls->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
  ATOM atom = cls->atom;
  state.classes.emplace(std::move(key), std::move(cls));
  return atom;
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wndClass) {
  if (!wndClass) return 0;
  WNDCLASSEX ex;
  ex.style = wndClass->style;
  ex.lpfnWndProc = wndClass->lpfnWndProc;
  ex.cbClsExtra = wndClass->cbClsExtra;
  ex.cbWndExtra = wndClass->cbWndExtra;
  ex.hInstance = wndClass->hInstance;
  ex.hIcon = wndClass->hIcon;
  ex.hCursor = wndClass->hCursor;
  ex.hbrBackground = wndClass->hbrBackground;
  ex.lpszMenuName = wndClass->lpszMenuName;
  ex.lpszClassName = wndClass->lpszClassName;
  return registerClassInfo(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wndClass) {
  if (!wndClass || wndClass->cbSize != sizeof(WNDCLASSEX)) return 0;
  return registerClassInfo(*wndClass);
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  WindowClassInfo* cls = findClass(className);
  if (!cls) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (cls->windows > 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  wm().classes.erase(classKey(cls->name.c_str()));
  return TRUE;
}

BOOL GetClassInfoEx(HINSTANCE, LPCSTR className, WNDCLASSEX* out) {
  WindowClassInfo* cls = findClass(className);
  if (!cls || !out) return FALSE;
  out->style = cls->style;
  out->lpfnWndProc = cls->proc;
  out->cbClsExtra = cls->clsExtra;
  out->cbWndExtra = cls->wndExtra;
  out->hInstance = cls->instance;
  out->hIcon = cls->icon;
  out->hIconSm = cls->iconSmall;
  out->hCursor = cls->cursor;
  out->hbrBackground = cls->background;
  out->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  out->lpszClassName = cls->name.c_str();
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* out) {
  WNDCLASSEX ex;
  if (!out || !GetClassInfoEx(instance, className, &ex)) return FALSE;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !w->cls || !buffer || maxCount <= 0) return 0;
  int n = std::min(static_cast<int>(w->cls->name.size()), maxCount - 1);
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !w->cls) return 0;
  WindowClassInfo* cls = w->cls;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<DWORD_PTR>(cls->background);
    case GCLP_HCURSOR: return reinterpret_cast<DWORD_PTR>(cls->cursor);
    case GCLP_HICON: return reinterpret_cast<DWORD_PTR>(cls->icon);
    case GCLP_HMODULE: return reinterpret_cast<DWORD_PTR>(cls->instance);
    case GCL_CBWNDEXTRA: return static_cast<DWORD_PTR>(cls->wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<DWORD_PTR>(cls->clsExtra);
    case GCLP_WNDPROC: return reinterpret_cast<DWORD_PTR>(cls->proc);
    case GCL_STYLE: return cls->style;
    case GCW_ATOM: return cls->atom;
    default: break;
  }
  if (index >= 0 && index + static_cast<int>(sizeof(LONG_PTR)) <= cls->clsExtra) {
    LONG_PTR value = 0;
    std::memcpy(&value, cls->extra.data() + index, sizeof value);
    return static_cast<DWORD_PTR>(value);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !w->cls) return 0;
  DWORD_PTR old = GetClassLongPtr(hwnd, index);
  WindowClassInfo* cls = w->cls;
  switch (index) {
    case GCLP_HBRBACKGROUND: cls->background = reinterpret_cast<HBRUSH>(value); return old;
    case GCLP_HCURSOR: cls->cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCLP_HICON: cls->icon = reinterpret_cast<HICON>(value); return old;
    case GCLP_WNDPROC: cls->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCL_STYLE: cls->style = static_cast<UINT>(value); return old;
    default: break;
  }
  if (index >= 0 && index + static_cast<int>(sizeof(LONG_PTR)) <= cls->clsExtra) {
    std::memcpy(cls->extra.data() + index, &value, sizeof value);
    return old;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  WindowManager& state = wm();
  ++state.callDepth;
  struct Unwind {
    WindowManager& s;
    ~Unwind() { --s.callDepth; }
  } unwind{state};
  return proc(hwnd, message, wParam, lParam);
}
