/*
 * Runs the subsidy-period sheet over the current row of dm->cdsUgyfeltam. Execute binds the two
 * pickers to KEZDET and VEGE, copies TAMOGATAS into the check box and runs the dialog modally.
 * btnOkClick keeps the sheet open while KEZDET is empty. TAMOGATAS is written back only when the
 * sheet closes through OK, so Cancel leaves it as it was. Date edits, by contrast, have already
 * gone into the row through the pickers.
 */
#include "Ugyfeltamadatlap.h"

#include "ui_Ugyfeltamadatlap.h"

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "Ugyfelrutin.h"
#include "Uzenet.h"

// Stays null until an instance is assigned to it.
TformUgyfelTamAdatlap* formUgyfelTamAdatlap = nullptr;

TformUgyfelTamAdatlap::TformUgyfelTamAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelTamAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  connect(ui->btnOk, &QPushButton::clicked, this, &TformUgyfelTamAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->dateVege, &TDateTimePicker::edited, this, &TformUgyfelTamAdatlap::dateVegeChange);
}

TformUgyfelTamAdatlap::~TformUgyfelTamAdatlap() = default;

bool TformUgyfelTamAdatlap::Execute() {
  // Reset on each run, so a sheet closed by Cancel, Esc or the close button reports false even
  // after an earlier OK.
  ok_ = false;
  platform::ClientDataSet& ds = *dm->cdsUgyfeltam;
  ui->dateKezdet->setDataSet(&ds);
  ui->dateKezdet->setDataField(QStringLiteral("KEZDET"));
  ui->dateVege->setDataSet(&ds);
  ui->dateVege->setDataField(QStringLiteral("VEGE"));
  // Any value other than 1 shows unticked.
  ui->checkTamogatas->setChecked(ds.fieldByName(QStringLiteral("TAMOGATAS")).asInteger() == 1);
  ui->dateKezdet->setFocus();
  exec();
  if (ok_)
    ds.fieldByName(QStringLiteral("TAMOGATAS")).setValue(ui->checkTamogatas->isChecked() ? 1 : 0);
  return ok_;
}

void TformUgyfelTamAdatlap::dateVegeChange() {
  platform::ClientDataSet& ds = *dm->cdsUgyfeltam;
  // Acts only while the row is being edited or inserted.
  if (!ds.isEditing()) return;
  platform::Field vege = ds.fieldByName(QStringLiteral("VEGE"));
  // A VEGE left NULL by the user's change gets today's date shown in the picker.
  if (vege.isNull()) ui->dateVege->setDate(QDate::currentDate());
}

void TformUgyfelTamAdatlap::btnOkClick() {
  // Read from the row rather than the picker, because the picker writes each user change into the
  // field.
  const platform::Field kezdet = dm->cdsUgyfeltam->fieldByName(QStringLiteral("KEZDET"));
  if (ugyfelrutin::IsEmptyDate(kezdet)) {
    uzenet::Inform(QStringLiteral("Hiányzó adat: ") + kezdet.displayLabel());
    ui->dateKezdet->setFocus();
    return;
  }
  // Set before accept() so that Execute, returning from exec(), sees it.
  ok_ = true;
  accept();
}
