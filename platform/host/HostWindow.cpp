// The real window of a top-level window: pixels out, input in.
#include "host/HostWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <algorithm>
#include <vector>

#include "winapi/InputSimulator.h"
#include "winapi/WindowHost.h"
#include "winapi/Windows.h"

namespace {

struct KeyPair {
  int qt;
  UINT vk;
};

// Qt names the character typed while a virtual key names the key itself, so both characters of one
// key share a code: semicolon and colon both give VK_OEM_1. The table is searched in order and the
// first match wins.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},        {Qt::Key_AltGr, VK_RMENU},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},          {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},            {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},   {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},        {Qt::Key_Meta, VK_LWIN},       {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},  {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},      {Qt::Key_Equal, VK_OEM_PLUS},  {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},  {Qt::Key_Less, VK_OEM_COMMA},  {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},  {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3}, {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},  {Qt::Key_Bar, VK_OEM_5},       {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Ranges are tried first, then keypad operators, then the table; 0 means there is no virtual key
// and the caller must fall back to the text.
UINT virtualKeyFromQt(const QKeyEvent* e) {
  const int key = e->key();
  const bool keypad = e->modifiers() & Qt::KeypadModifier;
  // Qt's digit and letter codes equal the virtual-key codes, so they pass through unchanged. Only
  // keypad digits are shifted: keypad 7 becomes VK_NUMPAD0 + 7.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>(key);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  // Must come before the table, which would turn keypad plus into VK_OEM_PLUS instead of VK_ADD.
  // Other keypad keys, such as Enter, fall through to it.
  if (keypad) {
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  for (const KeyPair& k : kKeys)
    if (k.qt == key) return k.vk;
  return 0;
}

MouseButton ourButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

// Callers test this before ourButton, whose default would turn a side button into a left click.
bool isOurButton(Qt::MouseButton b) {
  return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton;
}

Qt::WindowFlags flagsFor(DWORD style, DWORD exStyle) {
  // A tool popup (a hint window, a drop-down) is shown by the window system
  // without a frame and without taking the focus.
  if ((style & WS_POPUP) && (exStyle & WS_EX_TOOLWINDOW) && (style & WS_CAPTION) != WS_CAPTION)
    return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
  Qt::WindowFlags flags = Qt::Window;
  // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared: a
  // window with only a thin border does not count as captioned and stays frameless.
  const bool decorated = (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
  if (!decorated) flags |= Qt::FramelessWindowHint;
  if (exStyle & WS_EX_TOOLWINDOW) flags |= Qt::Tool;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (exStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  return flags;
}

}  // namespace

HostWindow::HostWindow(HWND hwnd) : hwnd_(hwnd), store_(this) {
  setSurfaceType(QSurface::RasterSurface);
  syncFromWindow();
}

// Reads everything afresh from our window, so one method serves creation, showing, moving and
// renaming. Flags, geometry and title are set only when they differ, which keeps repeated calls
// from sending needless requests to the window system.
void HostWindow::syncFromWindow() {
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd_, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLong(hwnd_, GWL_EXSTYLE));
  const Qt::WindowFlags wanted = flagsFor(style, exStyle);
  if (flags() != wanted) setFlags(wanted);
  // A window the user may size keeps to the limits its WM_GETMINMAXINFO
  // gives while the window system sizes it.
  MINMAXINFO limits;
  if ((style & WS_THICKFRAME) && GetWindowSizeLimits(hwnd_, &limits)) {
    setMinimumSize(QSize(limits.ptMinTrackSize.x, limits.ptMinTrackSize.y));
    setMaximumSize(QSize(limits.ptMaxTrackSize.x, limits.ptMaxTrackSize.y));
  }
  RECT r;
  GetWindowRect(hwnd_, &r);
  // An empty window still gets a real one of at least 1 x 1: left 10 and right 10 give width 1.
  const QRect target(r.left, r.top, std::max(1, static_cast<int>(r.right - r.left)),
                     std::max(1, static_cast<int>(r.bottom - r.top)));
  if (geometry() != target) {
    // setGeometry may deliver move and resize events before it returns; the flag keeps those
    // handlers from writing the same change back to our window.
    applyingOurGeometry_ = true;
    setGeometry(target);
    applyingOurGeometry_ = false;
  }
  char text[512];
  GetWindowText(hwnd_, text, sizeof text);
  if (title() != QString::fromUtf8(text)) setTitle(QString::fromUtf8(text));
}

void HostWindow::activate() {
  // The flag breaks a circle: event() sets it while it passes on an activation that the window
  // system itself reported, so no request goes back.
  if (activatedByWindowSystem_ || !isVisible() || isActive()) return;
  if (flags() & Qt::WindowDoesNotAcceptFocus) return;
  requestActivate();
}

void HostWindow::copyToScreen(const QRegion& region) {
  WindowSurface s;
  // An unexposed window can skip the copy even though its damage is already taken, because
  // exposeEvent copies the whole bitmap once it is visible.
  if (region.isEmpty() || !isExposed() || !GetWindowSurface(hwnd_, &s)) return;
  const QSize size(s.width, s.height);
  if (store_.size() != size) store_.resize(size);
  // QImage only wraps the surface's memory here, so the bits must stay in place until painting
  // ends.
  const QImage image(static_cast<const uchar*>(s.bits), s.width, s.height, s.stride,
                     QImage::Format_RGB32);
  // Damage may reach beyond the bitmap, for instance when it was noted before the window shrank,
  // so it is clipped.
  const QRegion area = region & QRect(QPoint(0, 0), size);
  if (area.isEmpty()) return;
  store_.beginPaint(area);
  if (QPaintDevice* device = store_.paintDevice()) {
    QPainter painter(device);
    // Source mode replaces the store's pixels instead of blending with what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : area) painter.drawImage(r, image, r);
  }
  store_.endPaint();
  store_.flush(area);
  const QRect box = area.boundingRect();
  // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
  // itself. Left 10 and width 5 therefore give 15, not 14.
  lastFlush_ = {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
  // The rectangles of a QRegion do not overlap, so a pixel damaged twice counts once: two equal 10
  // x 10 rectangles add 100.
  for (const QRect& r : area) flushedPixels_ += static_cast<std::uint64_t>(r.width()) * r.height();
}

void HostWindow::flushDamage() {
  std::vector<RECT> rects;
  if (!TakeSurfaceDamage(hwnd_, &rects)) return;
  QRegion region;
  for (const RECT& r : rects) region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  copyToScreen(region);
}

void HostWindow::exposeEvent(QExposeEvent*) {
  // Qt also sends this event when the window becomes hidden, and then there is nothing to show.
  if (!isExposed()) return;
  // The window system lost what it showed: paint what is pending, then copy
  // the whole bitmap.
  UpdateWindow(hwnd_);
  WindowSurface s;
  if (GetWindowSurface(hwnd_, &s)) {
    // The full copy below covers pending damage, so it is discarded; otherwise the next flush
    // would copy those pixels again.
    TakeSurfaceDamage(hwnd_, nullptr);
    copyToScreen(QRegion(0, 0, s.width, s.height));
  }
}

void HostWindow::resizeEvent(QResizeEvent*) {
  if (applyingOurGeometry_ || !IsWindow(hwnd_)) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  // Equal sizes end the exchange between the two windows, including late events for a size we set
  // ourselves. A real difference is the user's sizing and goes to our window, whose place
  // SWP_NOMOVE preserves.
  if (r.right - r.left == width() && r.bottom - r.top == height()) return;
  SetWindowPos(hwnd_, nullptr, 0, 0, width(), height(), SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void HostWindow::moveEvent(QMoveEvent*) {
  if (applyingOurGeometry_ || !IsWindow(hwnd_)) return;
  RECT r;
  GetWindowRect(hwnd_, &r);
  if (r.left == x() && r.top == y()) return;
  // The counterpart for moves: SWP_NOSIZE makes the two zero sizes irrelevant.
  SetWindowPos(hwnd_, nullptr, x(), y(), 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Starts from our window's own rectangle rather than Qt's global position, so the point fits our
// window manager's coordinates. Fractions are cut off: x 12.7 in a window at left 100 gives 112.
POINT HostWindow::toScreen(const QPointF& local) const {
  RECT r;
  GetWindowRect(hwnd_, &r);
  return {r.left + static_cast<LONG>(local.x()), r.top + static_cast<LONG>(local.y())};
}

void HostWindow::mousePressEvent(QMouseEvent* e) {
  if (!isOurButton(e->button())) return;
  const POINT p = toScreen(e->position());
  // The move goes first so that the pointer is already at this point when the button goes down.
  SimulateMouseMove(p.x, p.y);
  SimulateMouseDown(ourButton(e->button()), p.x, p.y);
}

// Qt delivers the second press of a pair only as this event; ignoring it would leave a release
// without its press.
void HostWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  // Our window manager finds double clicks by the clock: this is a press.
  mousePressEvent(e);
}

void HostWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (!isOurButton(e->button())) return;
  const POINT p = toScreen(e->position());
  SimulateMouseUp(ourButton(e->button()), p.x, p.y);
}

void HostWindow::mouseMoveEvent(QMouseEvent* e) {
  const POINT p = toScreen(e->position());
  SimulateMouseMove(p.x, p.y);
}

void HostWindow::wheelEvent(QWheelEvent* e) {
  // Qt's angle delta is in eighths of a degree: 120 per notch, as ours.
  const int delta = e->angleDelta().y();
  // A purely horizontal scroll has no vertical delta and is dropped.
  if (delta == 0) return;
  const POINT p = toScreen(e->position());
  SimulateMouseWheel(delta, p.x, p.y);
}

void HostWindow::keyPressEvent(QKeyEvent* e) {
  const UINT vk = virtualKeyFromQt(e);
  const QByteArray text = e->text().toUtf8();
  // A known key carries its text along. A character without a virtual key, such as é, is sent as
  // text alone, and a key with neither is ignored.
  if (vk)
    SimulateKeyDown(vk, text.constData(), e->isAutoRepeat());
  else if (!text.isEmpty())
    SimulateText(text.constData());
}

void HostWindow::keyReleaseEvent(QKeyEvent* e) {
  // Releases that Qt marks as auto-repeat are dropped, so a held key reads as down, down, up
  // rather than as separate strokes.
  if (e->isAutoRepeat()) return;
  if (const UINT vk = virtualKeyFromQt(e)) SimulateKeyUp(vk);
}

bool HostWindow::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Close:
      // Our window decides: WM_CLOSE may destroy it, which closes this one.
      e->ignore();
      // Posted rather than sent, so that our window is not destroyed while Qt is still inside this
      // event.
      if (IsWindow(hwnd_)) PostMessage(hwnd_, WM_CLOSE, 0, 0);
      return true;
    case QEvent::Leave:
      SimulateMouseLeave();
      return true;
    case QEvent::WindowActivate:
      if (IsWindow(hwnd_) && GetActiveWindow() != hwnd_) {
        // SetActiveWindow can come back through ActiveWindowChanged to activate() on this object,
        // so the flag must be up for exactly the length of this call.
        activatedByWindowSystem_ = true;
        SetActiveWindow(hwnd_);
        activatedByWindowSystem_ = false;
      }
      return QWindow::event(e);
    default:
      return QWindow::event(e);
  }
}
