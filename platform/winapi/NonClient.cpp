// Frames, scroll-bar space, WM_NCCALCSIZE, the default hit test and the
// default non-client painting.
#include "winapi/WindowManagerInternal.h"

#include <algorithm>

using namespace kxwm;

namespace {

// A window's rectangle is split into frame, scroll bars, size box and client area, and sizing, hit
// testing and painting all work from that split. layoutInside does the arithmetic: the frame comes
// off every side, the bars off the right and bottom, and the rest is client. computeClientRect
// lets the window procedure alter the client through WM_NCCALCSIZE and stores it; layoutOf later
// joins that stored client with bars worked out from the styles. The hooks held here serve layout,
// painting, mouse handling and dispatch, and unset ones fall back to system metrics, a plain fill
// or no handling.
ScrollBarHooks g_scrollBarHooks;

RECT frameWidthsFor(DWORD style, DWORD exStyle, bool topLevel) {
  int edge = 0;
  // The host's window system draws caption and outer frame of top-level
  // windows; a bare WS_BORDER (a popup's line) is still ours.
  const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
  // The widest frame style wins. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so a captioned
  // child without WS_THICKFRAME gets the dialog frame's width.
  if (!topLevel) {
    if (style & WS_THICKFRAME)
      edge += GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
      edge += GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
      edge += GetSystemMetrics(SM_CXBORDER);
  } else if ((style & WS_BORDER) && !captioned && !(style & WS_THICKFRAME)) {
    edge += GetSystemMetrics(SM_CXBORDER);
  }
  // The extended edges add to the frame and to each other: a WS_BORDER child with
  // WS_EX_CLIENTEDGE, with metrics of 1 and 2, reserves 3 on each side.
  if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) edge += GetSystemMetrics(SM_CXBORDER);
  return {edge, edge, edge, edge};
}

RECT deflate(RECT r, const RECT& by) {
  r.left += by.left;
  r.top += by.top;
  r.right -= by.right;
  r.bottom -= by.bottom;
  // A window thinner than its frame gives an empty rectangle, not an inverted one: 0 to 3 less 2
  // on each side would be 2 to 1 and becomes 2 to 2.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Lays out frame and bars inside `window` (any coordinates).
// The thickness of a window's bars: what the scroll-bar module says (a flat
// bar may be given its own size), else the system metric.
int barThickness(HWND hwnd, int bar, int metric) {
  int size = g_scrollBarHooks.thickness && hwnd ? g_scrollBarHooks.thickness(hwnd, bar) : 0;
  // A zero or negative answer from the hook counts as no answer.
  return size > 0 ? size : GetSystemMetrics(metric);
}

void layoutInside(HWND hwnd, const RECT& window, DWORD style, DWORD exStyle, bool topLevel,
                  NonClientLayout& out) {
  out.window = window;
  out.frameInner = deflate(window, frameWidthsFor(style, exStyle, topLevel));
  RECT client = out.frameInner;
  out.vScroll = out.hScroll = out.sizeBox = RECT{};
  const int cxV = barThickness(hwnd, SB_VERT, SM_CXVSCROLL);
  const int cyH = barThickness(hwnd, SB_HORZ, SM_CYHSCROLL);
  // A bar that does not fit is left out although its style is set. Both tests use the space inside
  // the frame before either bar is taken, so one bar cannot push out the other.
  const bool hasV = (style & WS_VSCROLL) && client.right - client.left >= cxV;
  const bool hasH = (style & WS_HSCROLL) && client.bottom - client.top >= cyH;
  // Both bars are taken off before any rectangle is built, so they stop short of the corner. A 100
  // by 80 interior with bars of 17 gives a client of 83 by 63, a vertical bar {83, 0, 100, 63}, a
  // horizontal bar {0, 63, 83, 80} and a size box {83, 63, 100, 80}.
  if (hasV) client.right -= cxV;
  if (hasH) client.bottom -= cyH;
  if (hasV) out.vScroll = {client.right, client.top, client.right + cxV, client.bottom};
  if (hasH) out.hScroll = {client.left, client.bottom, client.right, client.bottom + cyH};
  if (hasV && hasH) out.sizeBox = {client.right, client.bottom, client.right + cxV, client.bottom + cyH};
  out.client = client;
}

// Right and bottom edges are excluded, so adjoining parts never both claim a point.
bool inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LRESULT frameHitCode(const RECT& window, POINT p, bool sizable) {
  if (!sizable) return HTBORDER;
  // Corners reach further along the edge than the frame is thick, which makes them easier to grab.
  // With metrics of 4 and 17 the reach is 21: in a window 200 wide, (10, 2) is HTTOPLEFT and (30,
  // 2) is HTTOP.
  const int corner = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
  const bool left = p.x < window.left + corner;
  const bool right = p.x >= window.right - corner;
  const bool top = p.y < window.top + corner;
  const bool bottom = p.y >= window.bottom - corner;
  const int frame = GetSystemMetrics(SM_CXFRAME);
  if (p.y < window.top + frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (p.y >= window.bottom - frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  if (p.x < window.left + frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
  return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
}

void fillSys(HDC dc, const RECT& r, int colour) {
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, GetSysColorBrush(colour));
}

void paintPlainScrollBar(HDC dc, const RECT& bar) {
  fillSys(dc, bar, COLOR_SCROLLBAR);
}

}  // namespace

namespace kxwm {

RECT frameWidths(const WindowObject* w) { return frameWidthsFor(w->style, w->exStyle, isTopLevel(w)); }

// The result is in the coordinates of the rectangle passed in, which computeClientRect relies on
// when it passes the window's place in its parent.
RECT defaultClientRect(const WindowObject* w, const RECT& window) {
  NonClientLayout layout;
  layoutInside(w->handle, window, w->style, w->exStyle, isTopLevel(w), layout);
  return layout.client;
}

NonClientLayout layoutOf(const WindowObject* w) {
  NonClientLayout layout;
  layoutInside(w->handle, RECT{0, 0, w->width(), w->height()}, w->style, w->exStyle, isTopLevel(w), layout);
  layout.client = w->client;  // what WM_NCCALCSIZE settled
  return layout;
}

void computeClientRect(WindowObject* w, const RECT& windowRect, bool sendCalcSize,
                       const RECT* oldWindow, const RECT* oldClient, WINDOWPOS* pos) {
  HWND hwnd = w->handle;
  // Stored before the procedure is called, so its WM_NCCALCSIZE handler already sees the new size.
  w->rect = windowRect;
  NCCALCSIZE_PARAMS params;
  params.rgrc[0] = windowRect;
  if (sendCalcSize) {
    if (oldWindow && oldClient) {
      params.rgrc[1] = *oldWindow;
      // The stored client is relative to the window, but the message wants the old one in the
      // window rectangle's coordinates: window left 100 and client left 3 give 103.
      params.rgrc[2] = {oldWindow->left + oldClient->left, oldWindow->top + oldClient->top,
                        oldWindow->left + oldClient->right, oldWindow->top + oldClient->bottom};
      params.lppos = pos;
      callProc(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    } else {
      callProc(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    }
    // The procedure may have destroyed the window, so the pointer is looked up again before it is
    // written through.
    if (!(w = fromHandle(hwnd))) return;
  } else {
    params.rgrc[0] = defaultClientRect(w, windowRect);
  }
  RECT c = params.rgrc[0];
  // Left and top are clamped first and then bound right and bottom, so no answer can leave the
  // window or turn inside out. windowRect itself must not be inverted, as std::clamp needs ordered
  // bounds.
  c.left = std::clamp(c.left, windowRect.left, windowRect.right);
  c.right = std::clamp(c.right, c.left, windowRect.right);
  c.top = std::clamp(c.top, windowRect.top, windowRect.bottom);
  c.bottom = std::clamp(c.bottom, c.top, windowRect.bottom);
  w->client = {c.left - windowRect.left, c.top - windowRect.top, c.right - windowRect.left,
               c.bottom - windowRect.top};
}

LRESULT defaultHitTest(WindowObject* w, POINT screen) {
  POINT origin = windowOriginOnScreen(w);
  POINT p{screen.x - origin.x, screen.y - origin.y};
  NonClientLayout layout = layoutOf(w);
  if (!inside(layout.window, p)) return HTNOWHERE;
  if (w->hasWindowRgn && !w->windowRgn.contains(QPoint(p.x, p.y))) return HTNOWHERE;
  // The client is tested before the bars, so it wins where a WM_NCCALCSIZE handler let it grow
  // over them.
  if (inside(layout.client, p)) return HTCLIENT;
  if (inside(layout.vScroll, p)) return HTVSCROLL;
  if (inside(layout.hScroll, p)) return HTHSCROLL;
  // A top-level window's sizing frame belongs to the host, so only child windows report sizing
  // codes here.
  const bool sizable = (w->style & WS_THICKFRAME) && !isTopLevel(w);
  if (inside(layout.sizeBox, p)) return sizable ? HTBOTTOMRIGHT : HTNOWHERE;
  if (!inside(layout.frameInner, p)) return frameHitCode(layout.window, p, sizable);
  // Reached in a gap inside the frame, such as one left by a handler that made the client smaller.
  return HTNOWHERE;
}

bool scrollBarDispatchFilter(const MSG& msg) {
  return g_scrollBarHooks.dispatchFilter && g_scrollBarHooks.dispatchFilter(msg);
}

LRESULT scrollBarMouseHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                           bool* handled) {
  *handled = false;
  if (!g_scrollBarHooks.mouse) return 0;
  // In non-client mouse messages wParam carries the hit code, so other parts of the window never
  // reach the hook.
  if (wParam != static_cast<WPARAM>(HTHSCROLL) && wParam != static_cast<WPARAM>(HTVSCROLL))
    return 0;
  LRESULT result = 0;
  *handled = g_scrollBarHooks.mouse(hwnd, message, wParam, lParam, &result);
  return result;
}

}  // namespace kxwm

BOOL GetNonClientLayout(HWND hwnd, NonClientLayout* layout) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !layout) return FALSE;
  *layout = layoutOf(w);
  return TRUE;
}

RECT NonClientFrameWidths(HWND hwnd) {
  WindowObject* w = fromHandle(hwnd);
  return w ? frameWidths(w) : RECT{};
}

// Replaces the whole set, so a member left empty switches that hook off. Nothing is laid out or
// painted again here.
void SetScrollBarHooks(ScrollBarHooks hooks) { g_scrollBarHooks = std::move(hooks); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  // Without WS_CHILD the window counts as top-level. Scroll bars add nothing: a WS_BORDER child
  // with a border metric of 1 turns {0, 0, 100, 50} into {-1, -1, 101, 51}.
  RECT f = frameWidthsFor(style, exStyle, !(style & WS_CHILD));
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

void PaintNonClient(HWND hwnd, HDC dc) {
  WindowObject* w = fromHandle(hwnd);
  if (!w || !dc) return;
  const DWORD style = w->style;
  const DWORD exStyle = w->exStyle;
  const bool top = isTopLevel(w);
  RECT r{0, 0, w->width(), w->height()};
  // These branches choose the frame in the same order as frameWidthsFor; change both together, or
  // the painted frame no longer fills the reserved space.
  if (!top && (style & WS_THICKFRAME)) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    RECT inner = r;
    // BF_ADJUST has already shrunk r by the two pixels of the raised edge, so the bands fill what
    // remains of the frame: a metric of 4 leaves 2.
    const int rest = GetSystemMetrics(SM_CXFRAME) - 2;
    RECT bands[4] = {{r.left, r.top, r.right, r.top + rest},
                     {r.left, r.bottom - rest, r.right, r.bottom},
                     {r.left, r.top, r.left + rest, r.bottom},
                     {r.right - rest, r.top, r.right, r.bottom}};
    for (const RECT& b : bands) fillSys(dc, b, COLOR_BTNFACE);
    inner.left += rest;
    inner.top += rest;
    inner.right -= rest;
    inner.bottom -= rest;
    r = inner;
  } else if (!top && ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  } else if ((style & WS_BORDER) && (!top || ((style & WS_CAPTION) != WS_CAPTION &&
                                             !(style & WS_THICKFRAME)))) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    r.left += 1;
    r.top += 1;
    r.right -= 1;
    r.bottom -= 1;
  }
  // Each edge is drawn in what the previous step left of r, so the client edge lies outside the
  // static edge.
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);

  NonClientLayout layout = layoutOf(w);
  auto paintBar = [&](int bar, const RECT& rect) {
    // An empty rectangle means the bar is absent, so the hook is not called for it.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (g_scrollBarHooks.paint)
      g_scrollBarHooks.paint(hwnd, dc, bar, rect);
    else
      paintPlainScrollBar(dc, rect);
  };
  paintBar(SB_VERT, layout.vScroll);
  paintBar(SB_HORZ, layout.hScroll);
  fillSys(dc, layout.sizeBox, COLOR_BTNFACE);
}
