#include "Folyamatjelzo.h"

#include "ui_Folyamatjelzo.h"

#include <QApplication>

#include "FontSubstitutes.h"
#include "Formatter.h"
#include "FormPlacement.h"

TformFolyamatjelzo* formFolyamatjelzo = nullptr;

TformFolyamatjelzo::TformFolyamatjelzo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformFolyamatjelzo) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  setModal(false);
}

TformFolyamatjelzo::~TformFolyamatjelzo() = default;

void TformFolyamatjelzo::StartProgress(const QString& text, int max) {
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
}

void TformFolyamatjelzo::StepProgress(bool showCounter) {
  // The bar stops at its maximum, and so does the counter.
  const int position = qMin(ui->pbFolyamat->value() + step_, ui->pbFolyamat->maximum());
  ui->pbFolyamat->setValue(position);
  if (showCounter) {
    ui->labelFolyamat->setText(QStringLiteral("%1 (%2/%3)")
                               .arg(text_)
                               .arg(ui->pbFolyamat->value())
                               .arg(ui->pbFolyamat->maximum()));
  }
  QCoreApplication::processEvents();
}
