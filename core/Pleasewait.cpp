#include "Pleasewait.h"

#include "ui_Pleasewait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWindow>
#include <algorithm>

#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "report/Report.h"

TformPleaseWait* formPleaseWait = nullptr;

TformPleaseWait::TformPleaseWait(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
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

namespace {

// How long the busy window waits at most for the window system to put it
// on the screen (a window manager maps a window some milliseconds after it
// was shown).
constexpr int kMapMs = 300;

}  // namespace

void TformPleaseWait::ShowNow() {
  // what is pending (the paint of a window just closed): one turn of the
  // event loop
  QCoreApplication::processEvents();
  CenterOnScreen(this);
  show();
  raise();
  // The work behind the window blocks the event loop: the window is drawn
  // now, once the window system shows it, or not until the work is done.
  // The loop turns for moments, never until nothing is left to do, so
  // another window that keeps it busy does not hold the work up.
  const QDeadlineTimer deadline(kMapMs);
  while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  }
  repaint();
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

BusyWindow::Aside::Aside() : hidden_(formPleaseWait && formPleaseWait->isVisible()) {
  if (hidden_) formPleaseWait->hide();
}

BusyWindow::Aside::~Aside() {
  if (hidden_ && depth_ > 0 && formPleaseWait && !formPleaseWait->isVisible())
    formPleaseWait->ShowNow();
}
