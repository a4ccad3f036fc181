// Private to kxhost: the real window that shows one top-level window of
// ours.  Includes Qt, so only the .cpp files of this folder include it.
#pragma once

#include <QtGui/QBackingStore>
#include <QtGui/QWindow>

#include <cstdint>

#include "winapi/base/WinTypes.h"

class HostWindow : public QWindow {
 public:
  explicit HostWindow(HWND hwnd);

  HWND hwnd() const { return hwnd_; }
  // Matches the real window to our window's styles, place and size.
  void syncFromWindow();
  // Copies what changed in the backing bitmap to the screen.
  void flushDamage();
  // Our window became the active one: let the window system know, unless
  // the window system told us.
  void activate();

  RECT lastFlushBounds() const { return lastFlush_; }
  std::uint64_t flushedPixels() const { return flushedPixels_; }

 protected:
  void exposeEvent(QExposeEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  POINT toScreen(const QPointF& local) const;
  void copyToScreen(const QRegion& region);

  HWND hwnd_;
  QBackingStore store_;
  bool applyingOurGeometry_ = false;
  bool activatedByWindowSystem_ = false;
  RECT lastFlush_{};
  std::uint64_t flushedPixels_ = 0;
};
