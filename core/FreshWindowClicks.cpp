/*
 * Keeps a newly shown window from taking the second half of a double click that began before it
 * appeared. One application-wide event filter records every window-system mouse press. When a
 * top-level window or dialog is shown after a press, the filter notes it together with that press.
 * That window's first press then decides what happens: a press that completes the double click is
 * swallowed, along with its double-click and release events. Any other press drops the window from
 * the watch.
 */
#include "FreshWindowClicks.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace freshwindowclicks {

namespace {

struct Press {
  bool seen = false;
  ulong timestamp = 0;
  Qt::MouseButton button = Qt::NoButton;
  QPointF globalPosition;
};

class Watch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (auto* w = qobject_cast<QWidget*>(receiver)) WindowShown(w);
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        break;
      default:
        return false;
    }
    // The window system's events, as they reach a window.
    auto* window = qobject_cast<QWindow*>(receiver);
    // Only events that arrive at the QWindow itself are taken, so each press is counted once,
    // before any widget sees it.
    if (!window || !event->spontaneous()) return false;
    return MouseEvent(window, static_cast<QMouseEvent*>(event));
  }

 private:
  struct Fresh {
    QPointer<QWindow> window;
    Press opening;             // the press before the window was shown
    bool swallowing = false;   // a press was swallowed: its release follows
  };

  void WindowShown(QWidget* w) {
    // Pop-ups and tool windows fail the type check and are never watched.
    if (!w->isWindow() || !lastPress_.seen) return;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return;
    QWindow* window = w->windowHandle();
    if (!window) return;
    // A window shown again starts over with the latest press.
    Forget(window);
    fresh_.append({window, lastPress_, false});
  }

  bool MouseEvent(QWindow* window, QMouseEvent* e) {
    Fresh* f = Find(window);
    if (e->type() == QEvent::MouseButtonPress) {
      const Press press{true, e->timestamp(), e->button(), e->globalPosition()};
      bool swallow = false;
      if (f && !f->swallowing) {
        swallow = SecondOfDoubleClick(f->opening, press);
        if (swallow)
          f->swallowing = true;
        else
          Forget(window);  // the first press of its own: an ordinary window now
      }
      // Every press, swallowed or not, becomes the opening press of the next window shown.
      lastPress_ = press;
      return swallow;
    }
    if (!f || !f->swallowing) return false;
    if (e->type() == QEvent::MouseButtonRelease) Forget(window);
    return true;  // the double click, or the release that ends it
  }

  static bool SecondOfDoubleClick(const Press& first, const Press& second) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = second.globalPosition - first.globalPosition;
    // With a 400 ms interval and a distance of 5, a press at 1000 ms and (100,100) and one at 1300
    // ms and (103,98) with the same button match. Checking the timestamp order first keeps the
    // unsigned subtraction from wrapping.
    return first.seen && second.button == first.button &&
           second.timestamp >= first.timestamp &&
           second.timestamp - first.timestamp < ulong(hints->mouseDoubleClickInterval()) &&
           qAbs(moved.x()) <= hints->mouseDoubleClickDistance() &&
           qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
  }

  Fresh* Find(QWindow* window) {
    for (Fresh& f : fresh_)
      if (f.window == window) return &f;
    return nullptr;
  }

  void Forget(QWindow* window) {
    // Entries whose window has been destroyed are dropped here as well.
    fresh_.removeIf([window](const Fresh& f) { return !f.window || f.window == window; });
  }

  Press lastPress_;
  QList<Fresh> fresh_;
};

}  // namespace

// The application owns the watch.
void Install(QCoreApplication& app) { app.installEventFilter(new Watch(&app)); }

}  // namespace freshwindowclicks
