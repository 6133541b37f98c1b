/*
 * Runs the quarterly report dialog. Execute proposes the quarter containing today and waits in
 * exec(). btnOkClick checks the period, runs list ListId for it in the list result form, and
 * closes the dialog with accept only after that call returns. Cancel only rejects.
 */
#include "Negyedeveskimutatas.h"

#include "ui_Negyedeveskimutatas.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "FormPlacement.h"
#include "Listaeredmeny.h"
#include "Rutin.h"
#include "Uzenet.h"

TformNegyedevesKimutatas* formNegyedevesKimutatas = nullptr;

TformNegyedevesKimutatas::TformNegyedevesKimutatas(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformNegyedevesKimutatas) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setObjectName(QStringLiteral("formNegyedevesKimutatas"));
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformNegyedevesKimutatas::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformNegyedevesKimutatas::btnCancelClick);
}

TformNegyedevesKimutatas::~TformNegyedevesKimutatas() {
  if (formNegyedevesKimutatas == this) formNegyedevesKimutatas = nullptr;
}

void TformNegyedevesKimutatas::Execute() {
  const QDate today = QDate::currentDate();
  // Recomputed on every Execute, so dates chosen in an earlier run are not kept.
  ui->datumKezd->setDate(rutin::QuarterStart(today));
  ui->datumVege->setDate(rutin::QuarterEnd(today));
  CenterOnScreen(this);
  ui->datumKezd->setFocus();
  exec();
}

void TformNegyedevesKimutatas::btnOkClick() {
  // a date still being typed is taken over
  ui->btnOk->setFocus();
  const QDate from = ui->datumKezd->date();
  const QDate to = ui->datumVege->date();
  // Equal dates pass, so a one-day period is allowed; an end before the start keeps the dialog
  // open with the end date focused.
  if (to < from) {
    uzenet::Inform(QString::fromUtf8(BadPeriodText));
    ui->datumVege->setFocus();
    return;
  }
  // The result form is created on first use, with this dialog as its parent, and reused
  // afterwards.
  if (!formListaEredmeny) formListaEredmeny = new TformListaEredmeny(this);
  formListaEredmeny->Execute(QString::fromUtf8(Title), ListId, from, to);
  accept();
}

void TformNegyedevesKimutatas::btnCancelClick() { reject(); }
