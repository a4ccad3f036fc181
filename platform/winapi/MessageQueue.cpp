// The message queue: posted messages, the order in which messages are
// taken, dispatching and the waiting of GetMessage.
#include "winapi/WindowManagerInternal.h"
#include "winapi/MessageQueueInternal.h"
#include "winapi/Clock.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace kxwm;

namespace {

// Messages reach the application from one locked deque of posted messages and from sources asked
// only on demand: input, a quit flag, paints and timers. PeekMessage tries them in turn and stops
// at the first hit; GetMessage repeats that and sleeps in waitForSomething between tries.
// DispatchMessage then passes the message to the scroll-bar filter, a timer procedure or the
// window's procedure. Other threads may post, so the deque has a mutex, while the quit flag and
// the last message's time and position are plain variables for the user-interface thread.
struct PostedQueue {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<MSG> messages;
};

PostedQueue& postedQueue() {
  // Lives as long as the process: windows destroyed at exit drop their
  // posted messages here.
  static auto* queue = new PostedQueue;
  return *queue;
}

bool g_quitPending = false;
int g_quitCode = 0;
DWORD g_messageTime = 0;
POINT g_messagePos{};
// Set during static initialisation, so the thread that runs this initialiser counts as the
// user-interface thread.
const std::thread::id g_uiThread = std::this_thread::get_id();

// The pair 0, 0 means no filter, so it cannot ask for message 0 alone. A range with first above
// last matches nothing.
bool inRange(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

MSG stampedMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(ClockNow());
  return msg;
}

// Takes the oldest message that passes both filters; those skipped keep their places. With WM_USER
// before WM_CHAR in the deque and a range of WM_CHAR to WM_CHAR, the second is taken and the first
// stays.
bool takePosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  PostedQueue& queue = postedQueue();
  std::lock_guard<std::mutex> lock(queue.mutex);
  for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
    if (!inRange(it->message, first, last) || !matchesWindowFilter(it->hwnd, filter)) continue;
    *out = *it;
    if (remove) queue.messages.erase(it);
    return true;
  }
  return false;
}

// Quitting is a flag and not a queue entry, so several PostQuitMessage calls yield one WM_QUIT
// with the last code. No window filter applies to it.
bool takeQuit(MSG* out, UINT first, UINT last, bool remove) {
  if (!g_quitPending || !inRange(WM_QUIT, first, last)) return false;
  *out = stampedMessage(nullptr, WM_QUIT, static_cast<WPARAM>(g_quitCode), 0);
  if (remove) g_quitPending = false;
  return true;
}

// Nothing is removed here: the same window is reported again until its update state is cleared,
// for instance by BeginPaint or ValidateRect.
bool takePaint(MSG* out, HWND filter, UINT first, UINT last) {
  if (!inRange(WM_PAINT, first, last)) return false;
  if (filter == reinterpret_cast<HWND>(-1)) return false;
  WindowObject* w = nextWindowToPaint(filter);
  if (!w) return false;
  *out = stampedMessage(w->handle, WM_PAINT, 0, 0);
  return true;
}

void waitForSomething() {
  const std::int64_t delay = NextTimerDelay();
  // The manual clock is not slept on but moved to the next timer: at time 1000 with a delay of 250
  // it jumps to 1250, and the caller's next look can find the timer due.
  if (IsManualClock()) {
    if (delay > 0) {
      AdvanceManualClockTo(ClockNow() + static_cast<std::uint64_t>(delay));
      return;
    }
    throw std::logic_error(
        "GetMessage would wait forever: nothing is queued and the manual clock has no timer "
        "to advance to");
  }
  if (WindowHost* h = host()) {
    h->WaitForEvents(delay < 0 ? -1 : static_cast<int>(delay));
    return;
  }
  PostedQueue& queue = postedQueue();
  std::unique_lock<std::mutex> lock(queue.mutex);
  // Checked under the lock that PostMessage pushes under, so a message posted since the caller's
  // last look is not slept through. A spurious wake does no harm in GetMessage, which simply looks
  // again.
  if (!queue.messages.empty()) return;
  if (delay < 0)
    queue.posted.wait(lock);
  else
    queue.posted.wait_for(lock, std::chrono::milliseconds(delay));
}

}  // namespace

namespace kxwm {

bool matchesWindowFilter(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return hwnd == nullptr;
  return hwnd == filter || IsChild(filter, hwnd);
}

void setMessageTimeAndPos(DWORD time, POINT pos) {
  g_messageTime = time;
  g_messagePos = pos;
}

}  // namespace kxwm

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    std::vector<HWND> tops;
    // Handles are collected first because the procedures called below may create or destroy
    // windows and so change the list of children.
    for (WindowObject* t : desktopWindow()->children)
      if (!t->messageOnly) tops.push_back(t->handle);
    for (HWND t : tops) sendTo(t, message, wParam, lParam);
    collectGarbage();
    return 0;
  }
  LRESULT result = sendTo(hwnd, message, wParam, lParam);
  collectGarbage();
  return result;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool uiThread = std::this_thread::get_id() == g_uiThread;
  if (hwnd == HWND_BROADCAST) {
    // The broadcast walks the window list, which has no lock here, so other threads are refused.
    if (!uiThread) return FALSE;
    std::vector<HWND> tops;
    for (WindowObject* t : desktopWindow()->children)
      if (!t->messageOnly) tops.push_back(t->handle);
    for (HWND t : tops) PostMessage(t, message, wParam, lParam);
    return TRUE;
  }
  // Only the user-interface thread checks the handle. A stale handle posted from another thread is
  // queued with TRUE, and DispatchMessage drops it when the lookup fails.
  if (uiThread && hwnd && !fromHandle(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = static_cast<DWORD>(ClockNow());
  if (uiThread) GetCursorPos(&msg.pt);
  {
    // The inner block frees the mutex before the notification, so the woken thread does not run
    // straight into a held lock.
    PostedQueue& queue = postedQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.messages.push_back(msg);
  }
  postedQueue().posted.notify_all();
  // With a host the waiting happens in WaitForEvents, which the condition variable does not end,
  // hence the separate wake.
  if (!uiThread && host()) host()->Wake();
  return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  g_quitPending = true;
  g_quitCode = exitCode;
}

bool QuitRequested() { return g_quitPending; }
void ResetQuitRequest() { g_quitPending = false; }

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !fromHandle(hwnd)) return FALSE;
  const bool removing = (remove & PM_REMOVE) != 0;
  MSG found;
  // Short-circuiting sets the priority: once one source delivers, the later ones are not asked, so
  // reordering these calls changes which message wins.
  const bool got = takePosted(&found, hwnd, first, last, removing) ||
                   takeInputMessage(&found, hwnd, first, last, removing) ||
                   takeQuit(&found, first, last, removing) ||
                   takePaint(&found, hwnd, first, last) ||
                   takeTimerMessage(&found, hwnd, first, last, removing);
  if (!got) return FALSE;
  *msg = found;
  // A mere peek leaves GetMessageTime and GetMessagePos at the last message removed.
  if (removing) setMessageTimeAndPos(found.time, found.pt);
  collectGarbage();
  return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  if (!msg) return -1;
  // PeekMessage answers FALSE both for a bad window and for an empty queue, so the bad window must
  // be caught here or the loop would wait on it.
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !fromHandle(hwnd)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  for (;;) {
    if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    waitForSomething();
  }
}

BOOL WaitMessage() {
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  waitForSomething();
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // The text can be taken once, so translating the same message again returns FALSE. The
  // characters are posted, and posted messages outrank input, so they arrive before the next key
  // message.
  const std::u32string chars = takeKeyText(msg->lPrivate);
  if (chars.empty()) return FALSE;
  const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  for (char32_t c : chars) PostMessage(msg->hwnd, charMessage, static_cast<WPARAM>(c), msg->lParam);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (scrollBarDispatchFilter(*msg)) {
    collectGarbage();
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The timer may have been killed after its message was taken, and lParam is a bare function
    // pointer, so it is called only while the timer still has that procedure.
    if (!timerHasProc(msg->hwnd, msg->wParam, proc)) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    collectGarbage();
    return 0;
  }
  WindowObject* w = fromHandle(msg->hwnd);
  if (!w) return 0;
  LRESULT result = callProc(w, msg->message, msg->wParam, msg->lParam);
  collectGarbage();
  return result;
}

DWORD GetMessageTime() { return g_messageTime; }

DWORD GetMessagePos() {
  // Each coordinate keeps its low 16 bits, so callers must read the halves as signed: x = -5, y =
  // 10 gives 0x000AFFFB.
  return MAKELONG(static_cast<WORD>(g_messagePos.x), static_cast<WORD>(g_messagePos.y));
}

BOOL InSendMessage() { return FALSE; }

DWORD GetCurrentThreadId() {
  return static_cast<DWORD>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

int PumpMessages() {
  int dispatched = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // left for the loop that ends on it
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++dispatched;
  }
  return dispatched;
}
