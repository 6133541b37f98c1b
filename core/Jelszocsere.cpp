#include "Jelszocsere.h"

#include "ui_Jelszocsere.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "Uzenet.h"

TformJelszocsere* formJelszocsere = nullptr;

TformJelszocsere::TformJelszocsere(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformJelszocsere) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->btnOk->setIconSize(QSize(20, 20));
  ui->btnCancel->setIconSize(QSize(20, 20));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformJelszocsere::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TformJelszocsere::btnCancelClick);
}

TformJelszocsere::~TformJelszocsere() = default;

bool TformJelszocsere::Execute() {
  result_ = false;
  ui->editRegiJelszo->clear();
  ui->editJelszo1->clear();
  ui->editJelszo2->clear();
  ui->editRegiJelszo->setFocus();
  exec();
  return result_;
}

void TformJelszocsere::btnOkClick() {
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  if (!users.isActive() || users.isEmpty()) return;
  platform::Field password = users.fieldByName(QStringLiteral("JELSZO"));
  if (ui->editRegiJelszo->text() != password.asString()) {
    uzenet::Inform(QString::fromUtf8(OldMismatchText));
    ui->editRegiJelszo->clear();
    ui->editJelszo1->clear();
    ui->editJelszo2->clear();
    ui->editRegiJelszo->setFocus();
    return;
  }
  if (ui->editJelszo1->text() != ui->editJelszo2->text()) {
    uzenet::Inform(QString::fromUtf8(ConfirmMismatchText));
    ui->editJelszo1->clear();
    ui->editJelszo2->clear();
    ui->editJelszo1->setFocus();
    return;
  }
  // The row may be browsing when the form was opened without putting it
  // into edit mode; the new password must not be lost then.
  if (!users.isEditing()) users.edit();
  password.setValue(ui->editJelszo1->text());
  result_ = true;
  accept();
}

void TformJelszocsere::btnCancelClick() {
  result_ = false;
  reject();
}
