#include "Pleasewait.h"

#include "ui_Pleasewait.h"

#include <QApplication>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "report/Report.h"

TformPleaseWait* formPleaseWait = nullptr;

TformPleaseWait::TformPleaseWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ui(new Ui::TformPleaseWait) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  setModal(false);
  // Laying out a long report, printing it or writing it to a file takes
  // seconds: every report does it behind this window.
  platform::report::Report::setBusyIndicator(&BusyWindow::Begin, &BusyWindow::End);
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

void BusyWindow::Begin() {
  ++depth_;
  // shown again when somebody closed it meanwhile (to show a message)
  if (formPleaseWait && !formPleaseWait->isVisible()) formPleaseWait->ShowNow();
}

void BusyWindow::End() {
  if (depth_ > 0) --depth_;
  if (depth_ == 0 && formPleaseWait) formPleaseWait->Close();
}
