#include "Informacio.h"

#include "ui_Informacio.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"

TformInformacio* formInformacio = nullptr;

TformInformacio::TformInformacio(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformInformacio) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->pnlKerdes->setBackgroundRole(QPalette::Base);
  ui->imgInformacio->setPixmap(dialogpictures::Information(96));
  lineHeight_ = ui->lblKerdes->height();
  connect(ui->btnTovabb, &QPushButton::clicked, this, &TformInformacio::btnTovabbClick);
}

TformInformacio::~TformInformacio() = default;

QStringList TformInformacio::WrapLines(const QString& text, int width) {
  QStringList lines;
  const QStringList paragraphs = text.split(u'\n');
  for (QString rest : paragraphs) {
    if (rest.endsWith(u'\r')) rest.chop(1);
    while (rest.size() > width) {
      qsizetype space = rest.left(width).lastIndexOf(u' ');
      // With no space among them, a space right after them still ends a
      // full line; a word longer than a line is cut.
      if (space < 0 && rest.at(width) == u' ') space = width;
      if (space >= 0) {
        lines << rest.left(space);
        rest = rest.mid(space + 1);
      } else {
        lines << rest.left(width);
        rest = rest.mid(width);
      }
    }
    if (!rest.isEmpty()) lines << rest;
  }
  return lines;
}

void TformInformacio::WrapText(const QString& text) {
  const QStringList lines = WrapLines(text);
  const int count = int(lines.size());
  ui->lblKerdes->resize(ui->lblKerdes->width(), lineHeight_ * count);
  ui->lblKerdes->setText(lines.join(u'\n'));
  const int growth = (count - 1) * lineHeight_;
  ui->pnlKerdes->resize(ui->pnlKerdes->width(), ui->pnlKerdes->height() + growth);
  ui->btnTovabb->move(ui->btnTovabb->x(), ui->btnTovabb->y() + growth);
  setFixedSize(width(), height() + growth);
}

void TformInformacio::ShowText(const QString& text) {
  if (interceptor) {
    interceptor(text);
    return;
  }
  const int labelHeight = ui->lblKerdes->height();
  const int panelHeight = ui->pnlKerdes->height();
  const int buttonTop = ui->btnTovabb->y();
  const int formHeight = height();

  WrapText(text);
  ui->btnTovabb->setFocus();
  exec();

  ui->lblKerdes->resize(ui->lblKerdes->width(), labelHeight);
  ui->pnlKerdes->resize(ui->pnlKerdes->width(), panelHeight);
  ui->btnTovabb->move(ui->btnTovabb->x(), buttonTop);
  setFixedSize(width(), formHeight);
}

void TformInformacio::btnTovabbClick() { accept(); }
