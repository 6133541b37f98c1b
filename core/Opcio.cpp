/*
 * Runs the options dialog over the single row of dm->cdsOpcio and over the printer name held in
 * dm. Execute fills the controls and puts the row into edit state so that the bound controls write
 * into it. After the modal run it either cancels that edit or writes the remaining values, posts
 * and applies. CheckInput, run by OK, saves the printer name before the dialog may close.
 */
#include "Opcio.h"

#include "ui_Opcio.h"

#include <QButtonGroup>
#include <QDate>
#include <QPrinterInfo>
#include <QScopeGuard>

#include "ClientDataSet.h"
#include "FontSubstitutes.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Sql.h"
#include "Udm.h"
#include "OkCancel.h"
#include "Uzenet.h"

TformOpcio* formOpcio = nullptr;

using platform::ClientDataSet;

namespace {

// Fields of the dataset's current row, which holds the options.
platform::Field Option(const char* name) {
  return dm->cdsOpcio->fieldByName(QString::fromLatin1(name));
}

}  // namespace

TformOpcio::TformOpcio(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformOpcio) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  // Fixes the dialog at the size setupUi gave it.
  setFixedSize(size());

  // The care types' radio group: button k stands for ELLATAS_TIPUS k.
  tipus_ = new QButtonGroup(ui->radioEllatasTipus);
  tipus_->addButton(ui->radioPszichiatriai, 0);
  tipus_->addButton(ui->radioSzenvedelybeteg, 1);

  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &ok_, [this] { return CheckInput(); });
  connect(ui->Button1, &QPushButton::clicked, this, &TformOpcio::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &TformOpcio::Button2Click);
  connect(ui->Button3, &QPushButton::clicked, this, &TformOpcio::Button3Click);
  connect(ui->DBLookupComboBox1, &TDBComboBase::changed, this,
          &TformOpcio::DBLookupComboBox1Change);
}

TformOpcio::~TformOpcio() = default;

void TformOpcio::FillPrinters() {
  ui->comboPrinter->clear();
  // Entry 0 is the default-printer text, so installed printers start at index 1.
  ui->comboPrinter->addItem(QString::fromUtf8(DefaultPrinterText));
  ui->comboPrinter->addItems(PrinterNames ? PrinterNames()
                                          : QPrinterInfo::availablePrinterNames());
  int chosen = 0;
  // The search starts at 1 and stops at the first match; no match leaves 0. If the setting equals
  // the second installed printer's name, index 2 is chosen.
  for (int i = 1; i < ui->comboPrinter->count() && chosen == 0; ++i)
    if (ui->comboPrinter->itemText(i) == dm->PrinterNameSetting) chosen = i;
  ui->comboPrinter->setCurrentIndex(chosen);
}

void TformOpcio::Execute() {
  ok_ = false;
  FillPrinters();

  ClientDataSet& options = *dm->cdsOpcio;
  // A failure to open shows the message and returns before any control or row is touched.
  try {
    if (!options.isActive()) options.open();
    rutin::OpenOrRefresh(*dm->cdsOrszag);
  } catch (const platform::DataSetError& e) {
    uzenet::InformError(e.message());
    return;
  }
  // Maps an out-of-range value to −1, meaning no entry: 5 with a three-entry combo gives −1.
  const auto item = [](int value, int count) { return value >= 0 && value < count ? value : -1; };
  ui->comboSorrend->setCurrentIndex(
      item(Option("RADEZIDTT_SORREND").asInteger(), ui->comboSorrend->count()));
  // A value no button stands for leaves none chosen.
  tipus_->setExclusive(false);
  for (QAbstractButton* b : tipus_->buttons())
    b->setChecked(tipus_->id(b) == Option("ELLATAS_TIPUS").asInteger());
  tipus_->setExclusive(true);
  ui->checkSzNyilv->setChecked(Option("SZOVEGES_NYILVSZAM").asInteger() == 1);
  ui->checkMultiUgyfel->setChecked(Option("MULTIUGYFEL").asInteger() == 1);

  // The country and the locality edit the row directly.
  ui->DBLookupComboBox1->setDataSet(dm->cdsOrszag);
  ui->DBLookupComboBox1->setDataField(QStringLiteral("NEV"));
  ui->DBLookupComboBox1->setNameID(QStringLiteral("ID_ORSZAG"));
  ui->DBLookupComboBox1->load();
  ui->DBLookupComboBox1->IDBeallit(Option("ALAPORSZAG").asInteger());
  ui->DBEdit1->setDataSet(&options);
  // Edit state comes after the combo is loaded and set, and DBLookupComboBox1Change writes only
  // while editing.
  options.edit();

  ui->PageControl1->setCurrentIndex(0);
  exec();

  if (!ok_) {
    // On Cancel, Esc or close, the edit is dropped, including anything the bound controls wrote.
    if (options.isEditing()) options.cancel();
    return;
  }
  try {
    // The row is put back into edit state if it has left it, before the values are written.
    if (!options.isEditing()) options.edit();
    // A value the controls could not show (none chosen) stays as it was.
    if (ui->comboSorrend->currentIndex() >= 0)
      Option("RADEZIDTT_SORREND").setValue(ui->comboSorrend->currentIndex());
    if (tipus_->checkedId() >= 0) Option("ELLATAS_TIPUS").setValue(tipus_->checkedId());
    Option("SZOVEGES_NYILVSZAM").setValue(ui->checkSzNyilv->isChecked() ? 1 : 0);
    Option("MULTIUGYFEL").setValue(ui->checkMultiUgyfel->isChecked() ? 1 : 0);
    options.post();
    rutin::ApplyOrCancelUpdates(options);
  } catch (const platform::DataSetError& e) {
    // A failing write or apply cancels a still-open edit and shows the message.
    if (options.isEditing()) options.cancel();
    uzenet::InformError(e.message());
  }
}

bool TformOpcio::CheckInput() {
  // The printer is written first (the default entry as its text): a
  // settings file that cannot be written keeps the dialog open with the
  // reason, before anything is saved.
  const QString before = dm->PrinterNameSetting;
  // SavePrinterName takes no name, so the setting is changed first. On failure the earlier value
  // is put back.
  dm->PrinterNameSetting = ui->comboPrinter->currentText();
  QString why;
  if (!dm->SavePrinterName(&why)) {
    dm->PrinterNameSetting = before;
    uzenet::Inform(QString::fromUtf8(PrinterSaveFailed) + u'\n' + why);
    return false;
  }
  return true;
}

void TformOpcio::DBLookupComboBox1Change(int id) {
  ClientDataSet& options = *dm->cdsOpcio;
  // Writes only while the row is being edited.
  if (options.isEditing()) Option("ALAPORSZAG").setValue(id);
}

void TformOpcio::Button1Click() { formSql->Execute(); }

void TformOpcio::Button3Click() {
  if (OpenListEditor) OpenListEditor();
}

void TformOpcio::Button2Click() {
  if (!uzenet::Confirm(QString::fromUtf8(RestoreQuestion))) return;
  // busy lives until the function returns, so it covers the whole restore.
  BusyWindow busy;
  uzenet::Guarded([] { dm->RestoreAllDiaryCodes(); });
}
