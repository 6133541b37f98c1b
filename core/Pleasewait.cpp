#include "Pleasewait.h"

#include "ui_Pleasewait.h"

#include <QApplication>
#include <QScreen>

#include "FontSubstitutes.h"

TformPleaseWait* formPleaseWait = nullptr;

namespace {

void centreOnScreen(QWidget* w) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace

TformPleaseWait::TformPleaseWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ui(new Ui::TformPleaseWait) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  setModal(false);
}

TformPleaseWait::~TformPleaseWait() = default;

void TformPleaseWait::ShowNow() {
  QCoreApplication::processEvents();
  centreOnScreen(this);
  show();
  raise();
  repaint();
  // Let the window system map and draw the window before the work starts.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
