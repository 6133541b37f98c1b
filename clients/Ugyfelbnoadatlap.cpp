/*
 * Edits the start and end dates of one diagnosis-code period. Execute binds both pickers to KEZDET
 * and VEGE of the current dm.cdsUgyfelBNO row and runs the dialog. On accept it writes each date
 * back from its picker, or NULL when that picker's box is unticked. tickClicked is hooked to each
 * picker's tick box and fills an empty date with today while the row is being edited.
 */
#include "Ugyfelbnoadatlap.h"

#include "ui_Ugyfelbnoadatlap.h"

#include <QCheckBox>

#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Udm.h"
#include "Ugyfelrutin.h"

TformUgyfelBNOAdatlap* formUgyfelBNOAdatlap = nullptr;

TformUgyfelBNOAdatlap::TformUgyfelBNOAdatlap(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelBNOAdatlap) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  ui->btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  ui->dateKezdet->setShowCheckbox(true);
  ui->dateVege->setShowCheckbox(true);
  connect(ui->btnOk, &QPushButton::clicked, this, &TformUgyfelBNOAdatlap::btnOkClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected after the picker's own handling, which has already written
  // the (empty) date into the field.
  connect(ui->dateKezdet->checkBox(), &QCheckBox::clicked, this,
          [this](bool on) { tickClicked(ui->dateKezdet, on); });
  connect(ui->dateVege->checkBox(), &QCheckBox::clicked, this,
          [this](bool on) { tickClicked(ui->dateVege, on); });
}

TformUgyfelBNOAdatlap::~TformUgyfelBNOAdatlap() = default;

void TformUgyfelBNOAdatlap::tickClicked(TDBDateTimePicker* picker, bool on) {
  platform::ClientDataSet* ds = picker->dataSet();
  // Only ticking acts; unticking keeps the empty value the picker has already written. The check
  // also needs a bound dataset whose row is in edit state.
  if (!on || !ds || !ds->isEditing()) return;
  platform::Field f = ds->fieldByName(picker->dataField());
  // A date that already has a value is kept; only an empty date becomes today.
  if (ugyfelrutin::IsEmptyDate(f)) f.setValue(QDate::currentDate());
}

bool TformUgyfelBNOAdatlap::Execute() {
  // Cleared for each run, so any close other than "Rendben" reports false and skips the
  // write-back.
  ok_ = false;
  // Bound at each call: the pickers show the row and tick a box exactly
  // when its date has a value.
  ui->dateKezdet->setDataSet(dm->cdsUgyfelBNO);
  ui->dateKezdet->setDataField(QStringLiteral("KEZDET"));
  ui->dateVege->setDataSet(dm->cdsUgyfelBNO);
  ui->dateVege->setDataField(QStringLiteral("VEGE"));
  ui->dateKezdet->setFocus();
  exec();
  if (ok_) {
    platform::ClientDataSet& ds = *dm->cdsUgyfelBNO;
    // Written back explicitly after the dialog, so an unticked picker gives NULL instead of the
    // date it still displays.
    ds.fieldByName(QStringLiteral("KEZDET"))
        .setValue(ui->dateKezdet->Checked() ? QVariant(ui->dateKezdet->date()) : QVariant());
    ds.fieldByName(QStringLiteral("VEGE"))
        .setValue(ui->dateVege->Checked() ? QVariant(ui->dateVege->date()) : QVariant());
  }
  return ok_;
}

void TformUgyfelBNOAdatlap::btnOkClick() {
  ok_ = true;
  accept();
}
