#include "FormPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The frames seen around decorated windows of the program, by the kind of
// window: the window manager draws the same around the next one of that
// kind. (It may draw another around a window the user cannot resize, for
// one: no handle to drag.)
int kindOf(Qt::WindowType type, bool fixedSize) { return int(type) * 2 + (fixedSize ? 1 : 0); }
int kindOf(const QWindow* w) {
  return kindOf(w->type(), w->minimumSize() == w->maximumSize());
}
int kindOf(const QWidget* w) {
  return kindOf(w->windowType(), w->minimumSize() == w->maximumSize());
}
QHash<int, QMargins>& seenFrames() {
  static QHash<int, QMargins> frames;
  return frames;
}

bool drawsNoFrame(const QWidget* w) {
  const Qt::WindowFlags f = w->windowFlags();
  return (f & Qt::FramelessWindowHint) || (f & Qt::BypassWindowManagerHint) ||
         w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
         w->windowType() == Qt::SplashScreen;
}

// Platforms that show windows without a window manager, so without frames.
bool withoutWindowManager() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal") ||
         p == QLatin1String("minimalegl") || p == QLatin1String("eglfs") ||
         p == QLatin1String("linuxfb") || p == QLatin1String("vnc");
}

// The frame of a window the window manager has decorated (null before).
QMargins decoratedFrame(const QWindow* window) {
  if (!window || !window->isVisible()) return {};
  return window->frameMargins();
}

// A title bar and borders as the style draws them, for a window manager
// whose frame no window has shown yet.
QMargins estimatedFrame(const QWidget* w) {
  QStyleOptionTitleBar option;
  option.initFrom(w);
  option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
  const int title = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, w);
  const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
  return QMargins(border, title + border, border, border);
}

// The window at `frame` (its size and margins) in the middle of `avail`,
// shrunk to fit as far as its layout lets it; the window's own area.
QRect placed(QWidget* w, const QRect& avail, const QMargins& frame) {
  const QSize room = avail.size().shrunkBy(frame);
  QSize size = w->size();
  // A window larger than the room shrinks to it, as far as its layout lets
  // it (its grids scroll instead).
  if (size.width() > room.width() || size.height() > room.height()) {
    const QSize least = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint();
    size = size.boundedTo(room).expandedTo(least).expandedTo(w->minimumSize());
  }
  QRect outer(QPoint(), size.grownBy(frame));
  outer.moveCenter(avail.center());
  // One larger than the screen keeps its top-left corner (and title bar) on
  // the screen.
  outer.moveTopLeft(QPoint(qMax(outer.left(), avail.left()), qMax(outer.top(), avail.top())));
  return outer.marginsRemoved(frame);
}


// Follows a window placed with a frame it did not know yet until the
// window manager has decorated it: then places it again with its real
// frame when that differs, once, before the user sees much of it.
class FrameFollower : public QObject {
 public:
  FrameFollower(QWidget* w, const QRect& avail, const QMargins& assumed)
      : QObject(w), window_(w), avail_(avail), assumed_(assumed) {
    setObjectName(QStringLiteral("FormPlacementFrameFollower"));
    w->installEventFilter(this);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != window_) return false;
    switch (e->type()) {
      case QEvent::Show:
        // a window manager decorates a window within moments, or never
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        Check();
        break;
      case QEvent::Hide:
        deleteLater();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void Check() {
    const QMargins frame = decoratedFrame(window_->windowHandle());
    if (frame.isNull()) return;
    seenFrames()[kindOf(window_)] = frame;
    window_->removeEventFilter(this);
    deleteLater();
    if (frame == assumed_) return;
    const QRect inner = placed(window_, avail_, frame);
    if (inner != window_->geometry()) window_->setGeometry(inner);
  }

  QPointer<QWidget> window_;
  QRect avail_;
  QMargins assumed_;
};

}  // namespace

QRect ScreenArea(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  const QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameMargins(const QWidget* w) {
  if (drawsNoFrame(w) || withoutWindowManager()) return {};
  QHash<int, QMargins>& seen = seenFrames();
  QMargins frame = decoratedFrame(w->windowHandle());
  if (!frame.isNull()) return seen[kindOf(w)] = frame;
  // what the program's windows on the screen show
  for (const QWindow* other : QGuiApplication::topLevelWindows()) {
    if (other->flags() & (Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)) continue;
    if (other->type() != Qt::Window && other->type() != Qt::Dialog) continue;
    frame = decoratedFrame(other);
    if (!frame.isNull()) seen[kindOf(other)] = frame;
  }
  if (const auto it = seen.constFind(kindOf(w)); it != seen.constEnd()) return *it;
  // a window of another kind tells the title bar at least
  if (!seen.isEmpty()) return *seen.constBegin();
  return estimatedFrame(w);
}

void CenterOnScreen(QWidget* w) {
  const QRect avail = ScreenArea(w);
  if (!avail.isValid()) return;
  // Settle the size before placing the window: one never sized yet takes the
  // size its contents ask for (as it would at its first showing), and the
  // layout grows any window to its minimum now, not after it has been placed
  // (which would push it off the middle, past the screen's edge).
  if (!w->testAttribute(Qt::WA_Resized))
    w->adjustSize();
  else if (w->layout())
    w->layout()->activate();
  // The window with its frame and title bar in the middle of the screen's
  // free area.
  const QMargins frame = FrameMargins(w);
  w->setGeometry(placed(w, avail, frame));
  // Until the window manager has decorated the window its frame is
  // assumed: it is placed again once the real one is known, if need be.
  if (!drawsNoFrame(w) && !withoutWindowManager() &&
      decoratedFrame(w->windowHandle()).isNull()) {
    delete w->findChild<QObject*>(QStringLiteral("FormPlacementFrameFollower"),
                                  Qt::FindDirectChildrenOnly);
    new FrameFollower(w, avail, frame);
  }
}

void FitAndCenterOnScreen(QWidget* w) {
  w->adjustSize();
  CenterOnScreen(w);
}
