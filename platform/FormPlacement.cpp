#include "FormPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

QRect ScreenArea(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  const QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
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
  // The window's own area (without the frame) in the middle; one larger than
  // the screen keeps its top-left corner (and title bar) on the screen.
  // A window larger than the screen shrinks to it, as far as its layout
  // lets it (its grids scroll instead).
  if (w->width() > avail.width() || w->height() > avail.height()) {
    const QSize least = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint();
    w->resize(w->size().boundedTo(avail.size()).expandedTo(least).expandedTo(w->minimumSize()));
  }
  QRect r(QPoint(), w->size());
  r.moveCenter(avail.center());
  r.moveTopLeft(QPoint(qMax(r.left(), avail.left()), qMax(r.top(), avail.top())));
  w->setGeometry(r);
}

void FitAndCenterOnScreen(QWidget* w) {
  w->adjustSize();
  CenterOnScreen(w);
}
