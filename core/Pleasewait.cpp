#include "Pleasewait.h"

#include "ui_Pleasewait.h"

#include <QApplication>

#include "FontSubstitutes.h"
#include "FormPlacement.h"

TformPleaseWait* formPleaseWait = nullptr;

namespace {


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
  CenterOnScreen(this);
  show();
  raise();
  repaint();
  // Let the window system map and draw the window before the work starts.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
