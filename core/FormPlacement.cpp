#include "FormPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

void CenterOnScreen(QWidget* w) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  w->adjustSize();
  QRect r(QPoint(), w->size());
  r.moveCenter(screen->availableGeometry().center());
  w->move(r.topLeft());
}
