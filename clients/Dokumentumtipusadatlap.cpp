/*
 * Edits the name of dm->cdsDokumentumtipus's current row in a fixed-size modal dialog and reports
 * whether it closed with OK. Execute binds the edit field to that row on each call, so the caller
 * must have appended the row or put it into edit first; the dialog itself neither posts nor
 * cancels it.
 */
#include "Dokumentumtipusadatlap.h"

#include "ui_Dokumentumtipusadatlap.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "Uzenet.h"

TformDokumentumtipusAdatlap* formDokumentumtipusAdatlap = nullptr;

TformDokumentumtipusAdatlap::TformDokumentumtipusAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformDokumentumtipusAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(24)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(24)));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformDokumentumtipusAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this,
          &TformDokumentumtipusAdatlap::btnCancelClick);
}

TformDokumentumtipusAdatlap::~TformDokumentumtipusAdatlap() = default;

bool TformDokumentumtipusAdatlap::Execute() {
  // ok_ is reset so that an earlier OK does not carry over to a closing by Mégse or Esc.
  ok_ = false;
  ui->editNev->setDataSet(dm->cdsDokumentumtipus);
  ui->editNev->setDataField(QStringLiteral("NEV"));
  ui->editNev->setFocus();
  exec();
  return ok_;
}

void TformDokumentumtipusAdatlap::btnOkClick() {
  // A name of spaces only counts as empty, because it is trimmed first; the dialog then stays open
  // with the focus back on the field.
  if (dm->cdsDokumentumtipus->fieldByName(QStringLiteral("NEV")).asString().trimmed().isEmpty()) {
    uzenet::Inform(QString::fromUtf8(NoNameMessage));
    ui->editNev->setFocus();
    return;
  }
  ok_ = true;
  accept();
}

void TformDokumentumtipusAdatlap::btnCancelClick() { reject(); }
