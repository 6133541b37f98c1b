#include "Biztos.h"

#include "ui_Biztos.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "OkCancel.h"

TformBiztos* formBiztos = nullptr;

TformBiztos::TformBiztos(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformBiztos) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->Image1->setPixmap(dialogpictures::Question(96));
  SetOkCancelIcons(ui->b_igen, ui->b_nem);
  connect(ui->b_igen, &QPushButton::clicked, this, &TformBiztos::b_igenClick);
  connect(ui->b_nem, &QPushButton::clicked, this, &QDialog::reject);
}

TformBiztos::~TformBiztos() = default;

bool TformBiztos::Execute(const QString& question) {
  return ask(question, QString(), false);
}

bool TformBiztos::Execute(const QString& question, const QString& detail) {
  return ask(question, detail, true);
}

bool TformBiztos::ask(const QString& question, const QString& detail, bool twoLines) {
  answer_ = false;
  if (interceptor) return interceptor(question, detail);
  ui->kerdes1->setText(question);
  ui->kerdes2->setText(detail);
  ui->kerdes1->move(ui->kerdes1->x(), twoLines ? 16 : 28);
  if (twoLines) ui->kerdes2->move(ui->kerdes2->x(), 44);
  setWindowTitle(QStringLiteral("MEGERŐSÍTÉS"));
  ui->b_igen->setFocus();
  exec();
  return answer_;
}

void TformBiztos::b_igenClick() {
  answer_ = true;
  accept();
}
