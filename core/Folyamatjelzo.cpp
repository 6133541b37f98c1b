#include "Folyamatjelzo.h"

#include "ui_Folyamatjelzo.h"

#include <QApplication>
#include <QPushButton>

#include "FontSubstitutes.h"
#include "Formatter.h"
#include "FormPlacement.h"

TformFolyamatjelzo* formFolyamatjelzo = nullptr;

TformFolyamatjelzo::TformFolyamatjelzo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformFolyamatjelzo) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  // While the work goes on this is the one window that takes input: the
  // steps let events through, and a click elsewhere must neither start
  // the same work again inside the running one nor close its form. Being
  // the modal window also lets "Mégse", Esc and the close button reach it
  // when the work was started from a modal form (a blocked window gets
  // none of them).
  setWindowModality(Qt::ApplicationModal);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformFolyamatjelzo::btnCancelClick);
}

TformFolyamatjelzo::~TformFolyamatjelzo() = default;

void TformFolyamatjelzo::StartProgress(const QString& text, int max) {
  running_ = true;
  cancelled_ = false;
  ui->btnCancel->setEnabled(true);
  setWindowTitle(platform::formatter::locale().toUpper(text));
  ui->labelFolyamat->setText(text);
  text_ = text;
  ui->pbFolyamat->setMinimum(0);
  ui->pbFolyamat->setMaximum(max);
  step_ = 1;
  ui->pbFolyamat->setValue(0);
  if (!isVisible()) CenterOnScreen(this);
  show();
  raise();
  repaint();
  QCoreApplication::processEvents();
  sinceEvents_.start();
}

void TformFolyamatjelzo::StepProgress(bool showCounter, int steps) {
  if (cancelled_) return;  // the label says so
  // The bar stops at its maximum, and so does the counter.
  const qint64 next = qint64(ui->pbFolyamat->value()) + qint64(step_) * steps;
  const int position = int(qMin<qint64>(next, ui->pbFolyamat->maximum()));
  ui->pbFolyamat->setValue(position);
  if (showCounter) {
    ui->labelFolyamat->setText(QStringLiteral("%1 (%2/%3)")
                               .arg(text_)
                               .arg(ui->pbFolyamat->value())
                               .arg(ui->pbFolyamat->maximum()));
  }
  // A long walk steps hundreds of thousands of times: the window paints
  // and takes clicks a few dozen times a second, and at the end.
  if (position >= ui->pbFolyamat->maximum() || !sinceEvents_.isValid() ||
      sinceEvents_.elapsed() >= 30) {
    QCoreApplication::processEvents();
    sinceEvents_.start();
  }
}

void TformFolyamatjelzo::btnCancelClick() { reject(); }

void TformFolyamatjelzo::reject() {
  if (!running_) {
    QDialog::reject();
    return;
  }
  if (cancelled_) return;
  // the caller stops at its next step and closes the window
  cancelled_ = true;
  ui->btnCancel->setEnabled(false);
  ui->labelFolyamat->setText(text_ + QStringLiteral(": megszakítva"));
}

void TformFolyamatjelzo::Close() {
  running_ = false;
  close();
}
