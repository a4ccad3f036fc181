/*
 * Reports message boxes as text, or passes them to a replaceable hook. MessageBoxA takes a copy of
 * the hook under hookLock; if there is one, its result is final and nothing is written. Otherwise
 * the box goes to standard error and syslog, and DefaultButton supplies the answer.
 */
#include "winapi/base/MessageBox.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex hookLock;
// Call it only with hookLock held, since it hands out a reference to the shared hook.
TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

// Rows follow the MB_ button sets, and shorter sets repeat their last button. MB_YESNO |
// MB_DEFBUTTON2 is 0x104: row 4, column 1, IDNO.
int DefaultButton(UINT type) {
  static constexpr int kButtons[][3] = {
      {IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDCANCEL},   {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL},      {IDYES, IDNO, IDNO},          {IDRETRY, IDCANCEL, IDCANCEL},
  };
  UINT buttons = type & MB_TYPEMASK;
  if (buttons >= sizeof kButtons / sizeof kButtons[0]) buttons = 0;
  UINT which = (type & MB_DEFMASK) >> 8;
  // A fourth default button (0x300) has no column and falls back to the first.
  if (which > 2) which = 0;
  return kButtons[buttons][which];
}

int SyslogPriority(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return LOG_ERR;
    case MB_ICONWARNING: return LOG_WARNING;
    case MB_ICONQUESTION: return LOG_NOTICE;
    default: return LOG_INFO;
  }
}

// The system log keeps one line per record.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  bool lastWasBreak = false;
  for (char c : text) {
    bool isBreak = c == '\r' || c == '\n';
    if (isBreak) {
      // A run of breaks becomes one blank: "a\r\n\r\nb" gives "a b".
      if (!lastWasBreak) line += ' ';
    } else {
      line += c;
    }
    lastWasBreak = isBreak;
  }
  return line;
}

}  // namespace

const char* MessageBoxIconName(UINT uType) {
  switch (uType & MB_ICONMASK) {
    case MB_ICONERROR: return "error";
    case MB_ICONWARNING: return "warning";
    case MB_ICONINFORMATION: return "information";
    case MB_ICONQUESTION: return "question";
    default: return "none";
  }
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  std::string text = lpText ? lpText : "";
  std::string caption = lpCaption ? lpCaption : "Error";
  TMessageBoxHook hook;
  {
    std::lock_guard<std::mutex> lock(hookLock);
    // Copied so that the hook runs without the lock and may itself call MessageBoxA or
    // SetMessageBoxHook without a deadlock.
    hook = Hook();
  }
  if (hook) return hook(hWnd, text, caption, uType);

  std::fprintf(stderr, "%s [%s]\n%s\n", caption.c_str(), MessageBoxIconName(uType), text.c_str());
  std::fflush(stderr);
  // The text goes in as an argument, never as the format.
  syslog(LOG_USER | SyslogPriority(uType), "%s [%s]: %s", OneLine(caption).c_str(), MessageBoxIconName(uType),
         OneLine(text).c_str());
  return DefaultButton(uType);
}

TMessageBoxHook SetMessageBoxHook(TMessageBoxHook hook) {
  std::lock_guard<std::mutex> lock(hookLock);
  TMessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}
