/*
 * Execute empties the three edits, focuses the old-password field and runs the dialog modally.
 * SetUpOkCancel ties the OK and Cancel buttons to result_ and to CheckInput. CheckInput compares
 * the old password with JELSZO of the current dm->cdsDolgozo row, checks that both new entries
 * match and only then writes the new password into the row.
 */
#include "Jelszocsere.h"

#include "ui_Jelszocsere.h"

#include "DBControl.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformJelszocsere* formJelszocsere = nullptr;

TformJelszocsere::TformJelszocsere(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformJelszocsere) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  // The password column's size.
  for (QLineEdit* e : {ui->editRegiJelszo, ui->editJelszo1, ui->editJelszo2})
    platform::RefuseTooLongText(e);
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_, [this] { return CheckInput(); });
}

TformJelszocsere::~TformJelszocsere() = default;

bool TformJelszocsere::Execute() {
  // The single instance is reused, so an earlier success must not carry over.
  result_ = false;
  ui->editRegiJelszo->clear();
  ui->editJelszo1->clear();
  ui->editJelszo2->clear();
  ui->editRegiJelszo->setFocus();
  exec();
  return result_;
}

bool TformJelszocsere::CheckInput() {
  platform::ClientDataSet& users = *dm->cdsDolgozo;
  // With no active or non-empty user set there is nothing to compare, so the check fails without a
  // message.
  if (!users.isActive() || users.isEmpty()) return false;
  platform::Field password = users.fieldByName(QStringLiteral("JELSZO"));
  // The comparison is exact and case-sensitive; on a mismatch all three edits are emptied so the
  // user starts over.
  if (ui->editRegiJelszo->text() != password.asString()) {
    uzenet::Inform(QString::fromUtf8(OldMismatchText));
    ui->editRegiJelszo->clear();
    ui->editJelszo1->clear();
    ui->editJelszo2->clear();
    ui->editRegiJelszo->setFocus();
    return false;
  }
  // Here only the two new entries are emptied; the old password, already accepted, stays.
  if (ui->editJelszo1->text() != ui->editJelszo2->text()) {
    uzenet::Inform(QString::fromUtf8(ConfirmMismatchText));
    ui->editJelszo1->clear();
    ui->editJelszo2->clear();
    ui->editJelszo1->setFocus();
    return false;
  }
  // The row may be browsing when the form was opened without putting it
  // into edit mode; the new password must not be lost then.
  if (!users.isEditing()) users.edit();
  password.setValue(ui->editJelszo1->text());
  return true;
}
