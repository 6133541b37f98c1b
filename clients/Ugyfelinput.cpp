/*
 * Provides a client chooser over dm.cdsUgyfel: a grid with a diagnosis-code filter combo, an order
 * combo and a type-ahead search box. Execute binds the grid, loads the code combo from dm.cdsBNO
 * at id 0, applies the filter and the stored order, and runs the dialog. Afterwards it resets the
 * filter to 0 and the index to the option's one. When "Rendben" chose a row, it locates that
 * client again so dm.cdsUgyfel stands on it. Changing the order clears the search text.
 */
#include "Ugyfelinput.h"

#include "ui_Ugyfelinput.h"


#include "FontSubstitutes.h"
#include "Rutin.h"
#include "Udm.h"
#include "OkCancel.h"
#include "FormPlacement.h"
#include "Uzenet.h"


TformUgyfelInput* formUgyfelInput = nullptr;

namespace {

using platform::ClientDataSet;

}  // namespace

TformUgyfelInput::TformUgyfelInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfelInput) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());

  connect(ui->btnNew, &QPushButton::clicked, this, &TformUgyfelInput::btnNewClick);
  SetUpOkCancel(this, ui->btnOk, ui->btnCancel, &result_);
  connect(ui->comboSorrend, &QComboBox::activated, this, &TformUgyfelInput::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformUgyfelInput::keresMezoChange);
  connect(ui->comboBNO, &TDBComboBase::changed, this, &TformUgyfelInput::comboBNOChange);
  // Typing in the grid goes to the search box; Enter and a double click
  // choose the row.
  connect(ui->grid, &platform::DBGrid::keyTyped, this, [this](QChar key) {
    ui->keresMezo->setText(rutin::TypeAheadText(ui->keresMezo->text(), key));
  });
  connect(ui->grid, &platform::DBGrid::rowActivated, ui->btnOk, &QAbstractButton::click);
}

TformUgyfelInput::~TformUgyfelInput() = default;

// The combo's selected id becomes the BNO parameter, and the list is opened or refreshed with it.
// Execute sets the combo to 0 both before and after the dialog, so the list is always left with
// the same parameter.
void TformUgyfelInput::ApplyBnoFilter() {
  dm->cdsUgyfel->setParam(QStringLiteral("BNO"), ui->comboBNO->selectID(), QMetaType::Int);
  rutin::OpenOrRefresh(*dm->cdsUgyfel);
}

bool TformUgyfelInput::Execute() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  // Nothing is chosen until "Rendben": Esc and the window's close button
  // give up as "Mégse" does.
  result_ = false;
  ui->grid->setDataSet(&clients);
  ui->grid->setFrozenColumns(2);  // the register number and the name stay in view

  ClientDataSet& codes = *dm->cdsBNO;
  if (!codes.isActive()) codes.open();
  ui->comboBNO->setDataSet(&codes);
  ui->comboBNO->setDataField(QStringLiteral("NEV"));
  ui->comboBNO->setNameID(QStringLiteral("ID_BNO"));
  ui->comboBNO->load();
  ui->comboBNO->IDBeallit(0);
  ApplyBnoFilter();

  ui->comboSorrend->setCurrentIndex(dm->Options().clientOrder);
  // This sets the index for the stored order and clears the search box before the list goes to its
  // first row.
  comboSorrendChange();
  clients.first();

  const bool textual = dm->Options().textualRegisterNumbers;
  // Only one of the two register-number columns is shown, chosen by the option.
  clients.fieldByName(QStringLiteral("SORSZAM")).setVisible(!textual);
  clients.fieldByName(QStringLiteral("NYILVANTARTASI_SZAM")).setVisible(textual);

  CenterOnScreen(this);
  ui->grid->setFocus();

  exec();

  // An empty list has no row to return, so even an accepted dialog gives false.
  if (clients.isEmpty()) result_ = false;
  // The id is read before the filter and index are reset, and is found again with an exact locate
  // after those steps.
  const QVariant chosen =
      clients.isEmpty() ? QVariant() : clients.fieldByName(QStringLiteral("ID_UGYFEL")).value();
  ui->comboBNO->IDBeallit(0);
  ApplyBnoFilter();
  // This restores the index given by the options, not the order picked in the combo.
  clients.setIndexName(rutin::ClientOptionIndex());
  if (result_) clients.locate(QStringLiteral("ID_UGYFEL"), chosen, dm->LocateExact);
  // Unbinds the grid so it no longer follows dm.cdsUgyfel between runs.
  ui->grid->setDataSet(nullptr);
  return result_;
}

void TformUgyfelInput::btnNewClick() {
  uzenet::Guarded([] {
    // The newClient callback may be unset; a failure inside it is handled by uzenet::Guarded.
    if (newClient) newClient();
  });
}

void TformUgyfelInput::comboBNOChange() { uzenet::Guarded([this] { ApplyBnoFilter(); }); }

void TformUgyfelInput::comboSorrendChange() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  const QString name = rutin::ClientOrderIndex(ui->comboSorrend->currentIndex());
  // An order with no index name keeps the current index.
  if (!name.isEmpty()) clients.setIndexName(name);
  // Clearing the search text stops it from being matched against the new order's field.
  ui->keresMezo->clear();
}

void TformUgyfelInput::keresMezoChange() {
  ClientDataSet& clients = *dm->cdsUgyfel;
  if (!clients.isActive()) return;
  const QString field = rutin::ClientSearchField(ui->comboSorrend->currentIndex());
  // Textual register numbers only; numeric ones are not searched.
  if (field.isEmpty() || field == QLatin1String("SORSZAM")) return;
  // Moves the current row to a match of the typed text in the search field of the chosen order.
  clients.locate(field, ui->keresMezo->text(), dm->LocateSearch);
}
