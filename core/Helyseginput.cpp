#include "Helyseginput.h"

#include "ui_Helyseginput.h"

#include "FontSubstitutes.h"
#include "Helysegadatlap.h"
#include "ListKeys.h"
#include "Torzsadat.h"
#include "Udm.h"
#include "OkCancel.h"

TformHelysegInput* formHelysegInput = nullptr;

TformHelysegInput::TformHelysegInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::TformHelysegInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);

  connect(ui->comboSorrend, &QComboBox::activated, this, &TformHelysegInput::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformHelysegInput::keresMezoChange);
  connect(ui->comboMegye, &TDBComboBase::changed, this, &TformHelysegInput::comboMegyeChange);
  connect(ui->comboOrszag, &TDBComboBase::changed, this, &TformHelysegInput::comboOrszagChange);
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  connect(ui->Button1, &QPushButton::clicked, this, &TformHelysegInput::Button1Click);
  // Enter or a double click in the grid chooses the row.
  connect(ui->gridHelyseg, &platform::DBGrid::rowActivated, ui->btnOk, &QAbstractButton::click);

  // Esc closes without a choice; outside the search box the keypad's plus
  // adds a locality and its minus does nothing; typing in the grid
  // searches.
  auto* keys = new ListKeys(this, ui->keresMezo, ui->gridHelyseg);
  keys->onAdd = [this] { Button1Click(); };
  keys->onDelete = [] {};
  keys->onEscape = [this] {
    result_ = false;
    reject();
  };
}

TformHelysegInput::~TformHelysegInput() = default;

bool TformHelysegInput::Execute() {
  platform::ClientDataSet& ds = *dm->cdsHelyseg;
  result_ = false;
  ui->comboMegye->setDataSet(dm->cdsMegye);
  ui->comboMegye->setDataField(QStringLiteral("NEV"));
  ui->comboMegye->setNameID(QStringLiteral("ID_MEGYE"));
  ui->comboOrszag->setDataSet(dm->cdsOrszag);
  ui->comboOrszag->setDataField(QStringLiteral("NEV"));
  ui->comboOrszag->setNameID(QStringLiteral("ID_ORSZAG"));
  ui->comboMegye->load();
  ui->comboOrszag->load();
  // Both combos show "all": the list starts unfiltered.
  comboMegyeChange();

  if (ui->gridHelyseg->dataSet() != &ds) {
    ui->gridHelyseg->setDataSet(&ds);
    // Room for every column without scrolling.
    const int widths[] = {70, 240, 190, 150};
    for (int c = 0; c < 4; ++c) ui->gridHelyseg->setColumnWidth(c, widths[c]);
  }
  ui->comboSorrend->setCurrentIndex(1);
  comboSorrendChange();
  ds.first();
  ui->gridHelyseg->setFocus();
  exec();

  // The caller gets the whole list back, by name, on the row chosen.
  const QVariant id = ds.isEmpty() ? QVariant() : ds.fieldByName(QStringLiteral("ID_HELYSEG")).value();
  dm->HelysegFilterCounty = false;
  dm->HelysegFilterCountry = false;
  ds.setFiltered(false);
  ds.setIndexName(QStringLiteral("byHelyseg"));
  if (id.isValid() && !id.isNull()) ds.locate(QStringLiteral("ID_HELYSEG"), id, dm->LocateExact);
  return result_;
}

void TformHelysegInput::comboSorrendChange() {
  platform::ClientDataSet& ds = *dm->cdsHelyseg;
  if (ui->comboSorrend->currentIndex() == 0) {
    ds.setIndexName(QStringLiteral("byIrszam"));
    ui->labelKeres->setText(QStringLiteral("Keresendő irányítószám"));
  } else {
    ds.setIndexName(QStringLiteral("byHelyseg"));
    ui->labelKeres->setText(QStringLiteral("Keresendő helység"));
  }
  ui->keresMezo->clear();
}

void TformHelysegInput::keresMezoChange() {
  const QString field = ui->comboSorrend->currentIndex() == 0 ? QStringLiteral("IRSZAM")
                                                              : QStringLiteral("HELYSEG");
  // No match leaves the grid where it was.
  dm->cdsHelyseg->locate(field, ui->keresMezo->text(), dm->LocateSearch);
}

void TformHelysegInput::comboMegyeChange() {
  platform::ClientDataSet& ds = *dm->cdsHelyseg;
  ds.disableControls();
  ds.setFiltered(false);
  dm->HelysegFilterCountry = ui->comboOrszag->selectID() != 0;
  dm->HelysegFilterCountryId = ui->comboOrszag->selectID();
  dm->HelysegFilterCounty = ui->comboMegye->selectID() != 0;
  dm->HelysegFilterCountyId = ui->comboMegye->selectID();
  ds.setFiltered(dm->HelysegFilterCountry || dm->HelysegFilterCounty);
  ds.enableControls();
}

void TformHelysegInput::comboOrszagChange() { comboMegyeChange(); }

void TformHelysegInput::Button1Click() {
  platform::ClientDataSet& ds = *dm->cdsHelyseg;
  ds.append();
  TformHelysegAdatlap::ProposeCountry(ds);
  // The postcode and name confirmed last, to find the new locality again.
  QStringList fields;
  QVariantList values;
  const bool saved = TformTorzsadat::SaveOnSheet(
      ds,
      [&] {
        if (!formHelysegAdatlap) formHelysegAdatlap = new TformHelysegAdatlap;
        if (!formHelysegAdatlap->Execute()) return false;
        fields.clear();
        values.clear();
        for (const QString& name : {QStringLiteral("IRSZAM"), QStringLiteral("HELYSEG")}) {
          const platform::Field f = ds.fieldByName(name);
          if (f.isNull()) continue;
          fields << name;
          values << f.value();
        }
        return true;
      },
      true);
  if (!saved || fields.isEmpty() || !ds.isFiltered()) return;
  if (ds.locate(fields.join(u';'), values, dm->LocateExact)) return;
  // A county or country the filters leave out: the whole list is shown
  // again, on the new locality, so that " Rendben" chooses that one.
  ui->comboMegye->IDBeallit(0);
  ui->comboOrszag->IDBeallit(0);
  comboMegyeChange();
  ds.locate(fields.join(u';'), values, dm->LocateExact);
}
