/*
 * Centres windows on the available area of their parent's screen or the primary screen, optionally
 * sizing them to their contents first.
 */
#include "FormPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget* w) {
  const QWidget* parent = w->parentWidget();
  const QScreen* screen = parent ? parent->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, the window keeps its place.
  if (!screen) return;
  // The window's own area (without the frame) in the middle.
  QRect r(QPoint(), w->size());
  r.moveCenter(screen->availableGeometry().center());
  w->setGeometry(r);
}

void FitAndCenterOnScreen(QWidget* w) {
  w->adjustSize();
  CenterOnScreen(w);
}
