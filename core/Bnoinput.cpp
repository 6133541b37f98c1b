/*
 * Picks a BNO code from dm->cdsBNO. Execute narrows the set through the UGYFEL parameter, binds
 * the grid, resets the sort and runs the dialog modally. Afterwards it restores "byKod" and, after
 * a client-filtered run, reopens the full list on the chosen code. The sort combo's index drives
 * both the index and the search field: 0 means byKod/KOD, any other index means byNev/NEV.
 */
#include "Bnoinput.h"

#include "ui_Bnoinput.h"

#include "FontSubstitutes.h"
#include "ListKeys.h"
#include "Rutin.h"
#include "Torzsadat.h"
#include "Udm.h"
#include "OkCancel.h"

TformBNOInput* formBNOInput = nullptr;

TformBNOInput::TformBNOInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      ui(new Ui::TformBNOInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);

  connect(ui->comboSorrend, &QComboBox::activated, this, &TformBNOInput::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformBNOInput::keresMezoChange);
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  connect(ui->Button1, &QPushButton::clicked, this, &TformBNOInput::Button1Click);
  // Activating a grid row clicks "Rendben", so it closes the picker with a choice.
  connect(ui->grid, &platform::DBGrid::rowActivated, ui->btnOk, &QAbstractButton::click);

  // Typing in the grid searches; Esc is "Mégse". No keys of its own.
  auto* keys = new ListKeys(this, ui->keresMezo, ui->grid);
  // Esc is handled here so that it clears result_ as "Mégse" does.
  keys->onEscape = [this] {
    result_ = false;
    reject();
  };
}

TformBNOInput::~TformBNOInput() = default;

bool TformBNOInput::Execute(int clientId) {
  platform::ClientDataSet& ds = *dm->cdsBNO;
  result_ = false;
  ds.setParam(QStringLiteral("UGYFEL"), clientId);
  rutin::OpenOrRefresh(ds);
  // The grid is bound, and its three column widths set, only on the first run with this data set.
  if (ui->grid->dataSet() != &ds) {
    ui->grid->setDataSet(&ds);
    const int widths[] = {55, 420, 200};
    for (int c = 0; c < 3; ++c) ui->grid->setColumnWidth(c, widths[c]);
  }
  ui->comboSorrend->setCurrentIndex(0);
  // Called directly, because setting the index from code does not emit activated.
  comboSorrendChange();
  ds.first();
  ui->grid->setFocus();
  exec();

  ds.setIndexName(QStringLiteral("byKod"));
  if (clientId != 0) {
    // Every code is listed again, on the one chosen.
    const QVariant id = ds.isEmpty() ? QVariant() : ds.fieldByName(QStringLiteral("ID_BNO")).value();
    ds.setParam(QStringLiteral("UGYFEL"), 0);
    rutin::OpenOrRefresh(ds);
    if (result_ && id.isValid() && !id.isNull())
      ds.locate(QStringLiteral("ID_BNO"), id, dm->LocateExact);
  }
  return result_;
}

void TformBNOInput::comboSorrendChange() {
  dm->cdsBNO->setIndexName(ui->comboSorrend->currentIndex() == 0 ? QStringLiteral("byKod")
                                                                 : QStringLiteral("byNev"));
  ui->keresMezo->clear();
}

void TformBNOInput::keresMezoChange() {
  const QString field =
      ui->comboSorrend->currentIndex() == 0 ? QStringLiteral("KOD") : QStringLiteral("NEV");
  dm->cdsBNO->locate(field, ui->keresMezo->text(), dm->LocateSearch);
}

void TformBNOInput::Button1Click() {
  // The master data form is made on first use and kept.
  if (!formTorzsadat) formTorzsadat = new TformTorzsadat;
  formTorzsadat->NewBno();
}
