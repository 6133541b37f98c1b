/*
 * Drives the waiting-list dialog over dm->cdsUgyfel2. Execute refreshes the list, binds it to the
 * grid and applies the options' sort order; the combo then picks the list's index, and the search
 * box locates a row in that order's field. New, change, delete and admission run under Guarded.
 * New and change run the sheet through EditEntry, which posts and applies the row and goes back to
 * the sheet while the database refuses it. Admission appends a client row in the client register,
 * copies the applicant into it and lets TformUgyfel::EditClient store it, deleting the applicant
 * inside the same transaction.
 */
#include "Ugyfel2.h"

#include "ui_Ugyfel2.h"

#include <QMenu>

#include "FontSubstitutes.h"
#include "ListKeys.h"
#include "Rutin.h"
#include "SqlParams.h"
#include "Udm.h"
#include "Ugyfel.h"
#include "Ugyfel2adatlap.h"
#include "Uzenet.h"

TformUgyfel2* formUgyfel2 = nullptr;

using platform::ClientDataSet;
using platform::Field;
using uzenet::Guarded;
using uzenet::Inform;

namespace {

// Turns the header's UTF-8 message constants, which hold accented letters, into QString.
QString S(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// The window flags give a title bar without the system buttons, and setFixedSize after setupUi
// freezes the size the form file gives.
TformUgyfel2::TformUgyfel2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfel2) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());

  connect(ui->btnNew, &QPushButton::clicked, this, &TformUgyfel2::btnNewClick);
  connect(ui->btnModify, &QPushButton::clicked, this, &TformUgyfel2::btnModifyClick);
  connect(ui->btnDelete, &QPushButton::clicked, this, &TformUgyfel2::btnDeleteClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformUgyfel2::btnCloseClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformUgyfel2::BitBtn1Click);
  connect(ui->comboSorrend, &QComboBox::currentIndexChanged, this,
          &TformUgyfel2::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformUgyfel2::keresMezoChange);
  // Activating a grid row runs the same change as the Modify button.
  connect(ui->grid, &platform::DBGrid::rowActivated, this, &TformUgyfel2::btnModifyClick);
  connect(ui->RadezidttakadatainakEXCELbementse1, &QAction::triggered, this,
          &TformUgyfel2::RadezidttakadatainakEXCELbementse1Click);
  // The menu holds only the export action. The position arrives in the viewport's coordinates,
  // hence the viewport's mapToGlobal, and exec blocks until the menu closes.
  connect(ui->grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(ui->RadezidttakadatainakEXCELbementse1);
    menu.exec(ui->grid->viewport()->mapToGlobal(at));
  });

  // ListKeys is parented to this dialog. Its keys go through the click slots, so each action stays
  // inside Guarded.
  keys_ = new ListKeys(this, ui->keresMezo, ui->grid);
  keys_->onAdd = [this] { btnNewClick(); };
  keys_->onDelete = [this] { btnDeleteClick(); };
  keys_->onModify = [this] { btnModifyClick(); };
}

TformUgyfel2::~TformUgyfel2() = default;

// The sheet made at start-up is used when it exists; otherwise one is made on first use, owned
// through ownSheet_, and reused afterwards.
TformUgyfel2Adatlap* TformUgyfel2::Sheet() {
  if (formUgyfel2Adatlap) return formUgyfel2Adatlap;
  if (!ownSheet_) ownSheet_ = std::make_unique<TformUgyfel2Adatlap>(this);
  return ownSheet_.get();
}

void TformUgyfel2::Execute() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  // The refresh runs before the list is bound to the grid; Guarded catches a failed refresh.
  Guarded([&] { RefreshList(); });
  ui->grid->setDataSet(&list);
  ui->grid->setFrozenColumns(2);  // the register number and the name stay in view
  const int order = dm->Options().clientOrder;
  {
    // The combo's signal is blocked while the index is set, and comboSorrendChange is then called
    // once by hand, so the order is applied even when the index did not change. An option outside
    // 0-4, e.g. 7, sets -1 and the list keeps its index.
    const QSignalBlocker quiet(ui->comboSorrend);
    ui->comboSorrend->setCurrentIndex(order >= 0 && order < ui->comboSorrend->count() ? order : -1);
  }
  comboSorrendChange();
  if (list.isActive()) list.fieldByName(QStringLiteral("SORSZAM")).setVisible(true);
  ui->grid->setFocus();
  exec();
}

void TformUgyfel2::RefreshList() { rutin::OpenOrRefresh(*dm->cdsUgyfel2); }

// ------------------------------------------------------ order and search

void TformUgyfel2::comboSorrendChange() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  // The index names follow the Sorrend order, so the combo index selects one directly; -1 leaves
  // the list's index as it is. The search box is cleared on every change, because its text was
  // typed for the previous order's field.
  static const char* const indexes[] = {"byNev", "bySzuletesinev", "bySzulonev", "byTAJ",
                                        "bySorszam"};
  const int i = ui->comboSorrend->currentIndex();
  if (i >= 0 && i < int(std::size(indexes)))
    list.setIndexName(QString::fromLatin1(indexes[i]));
  ui->keresMezo->clear();
}

// Each change of the text locates a row with dm->LocateSearch in the field of the current order;
// e.g. order Taj with "123" searches TAJSZAM.
void TformUgyfel2::keresMezoChange() {
  const QString text = ui->keresMezo->text();
  // An emptied box leaves the list where it is.
  if (text.isEmpty()) return;
  ClientDataSet& list = *dm->cdsUgyfel2;
  if (!list.isActive()) return;
  QString field;
  switch (ui->comboSorrend->currentIndex()) {
    case Nev: field = QStringLiteral("NEV"); break;
    case SzuletesiNev: field = QStringLiteral("SZULETESINEV"); break;
    case AnyjaNeve: field = QStringLiteral("SZULONEV"); break;
    case Taj: field = QStringLiteral("TAJSZAM"); break;
    case NyilvantartasiSzam: {
      // A register number is matched as a whole number; a text that is no
      // whole number, and -1, search nothing.
      bool ok = false;
      // "12" finds register number 12; "12a" or a blank fails toInt and searches nothing.
      const int number = text.toInt(&ok);
      if (!ok || number == -1) return;
      list.locate(QStringLiteral("SORSZAM"), number, dm->LocateSearch);
      return;
    }
    // With no order chosen (-1) there is no field to search.
    default: return;
  }
  list.locate(field, text, dm->LocateSearch);
}

// ---------------------------------------------------------------- records

void TformUgyfel2::btnNewClick() { Guarded([this] { NewEntry(); }); }
void TformUgyfel2::btnModifyClick() { Guarded([this] { ModifyEntry(); }); }
void TformUgyfel2::btnDeleteClick() { Guarded([this] { DeleteEntry(); }); }
void TformUgyfel2::btnCloseClick() { close(); }
void TformUgyfel2::BitBtn1Click() { Guarded([this] { AdmitEntry(); }); }

// applyUpdates(-1) returning 0 ends the loop as stored. Any other result shows the database's
// message, and edit() puts the posted row back into edit state, so the sheet opens again with the
// typed values.
bool TformUgyfel2::EditEntry() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  for (;;) {
    // On Mégse, cancel drops the edit in progress, so an appended row disappears and a changed row
    // gets its stored values back.
    if (!Sheet()->Execute()) {
      list.cancel();
      // A row posted by a refused apply is given up as well.
      list.revertRecord();
      return false;
    }
    list.post();
    if (list.applyUpdates(-1) == 0) return true;
    // Back to the sheet with what was typed.
    Inform(S(SaveFailed) + u'\n' + list.lastError());
    list.edit();
  }
}

// The id comes from the generator before the append and is kept, so after the refresh the new row
// is found again by it.
void TformUgyfel2::NewEntry() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  if (!list.isActive()) RefreshList();
  const int id = dm->NextId(QStringLiteral("GEN_UGYFEL2"));
  // The waiting list numbers its entries itself, whatever the clients use.
  const int number =
      dm->SelectValue(QStringLiteral("SELECT MAX(SORSZAM) FROM UGYFEL2"), 0).toInt() + 1;
  list.append();
  list.fieldByName(QStringLiteral("ID_UGYFEL2")).setValue(id);
  list.fieldByName(QStringLiteral("SORSZAM")).setValue(number);
  list.fieldByName(QStringLiteral("ALLAMPOLGARSAG")).setValue(QStringLiteral("Magyar"));
  // Given up, EditEntry has already dropped the appended row, and the list is left as it was.
  if (!EditEntry()) return;
  RefreshList();
  list.locate(QStringLiteral("ID_UGYFEL2"), id, dm->LocateExact);
}

void TformUgyfel2::ModifyEntry() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  // A closed or empty list has no current row to change.
  if (!list.isActive() || list.isEmpty()) return;
  list.edit();
  // The row is read again: its age is computed by the database.
  if (EditEntry()) RefreshList();
}

// The delete is applied at once. When the database refuses it, cancelUpdates puts the row back in
// the list; the reason is read before that undo and then shown.
void TformUgyfel2::DeleteEntry() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  if (!list.isActive() || list.isEmpty()) return;
  if (!uzenet::Confirm(S(DeleteQuestion), list.fieldByName(QStringLiteral("NEV")).asString()))
    return;
  list.deleteRecord();
  if (list.applyUpdates(-1) != 0) {
    const QString reason = list.lastError();
    list.cancelUpdates();
    Inform(S(DeleteFailed) + u'\n' + reason);
  }
}

void TformUgyfel2::RadezidttakadatainakEXCELbementse1Click() {
  // Guarded shows a failed export instead of letting it escape the slot.
  Guarded([] { dm->ExportToExcel(*dm->cdsUgyfel2, S(ExportFileName)); });
}

// -------------------------------------------------------------- admission

void TformUgyfel2::CopyApplicantToClient() {
  // Reads the current waiting-list row and writes into the client row that AppendNewClient left
  // appended; both data sets must be on those rows when this is called.
  ClientDataSet& from = *dm->cdsUgyfel2;
  ClientDataSet& to = *dm->cdsUgyfel;
  static const char* const fields[] = {
      "NEV",     "SZULETESINEV", "SZULONEV",         "SZULETESIHELY",       "SZULETESIIDO",
      "TAJSZAM", "IRSZAM",       "HELYSEG",          "CIM",                 "ALLAMPOLGARSAG",
      "COMMENT", "HOZZATARTOZO_NEV", "HOZZATARTOZO_IRSZAM", "HOZZATARTOZO_HELYSEG",
      "HOZZATARTOZO_CIM", "TARTOZKODAS"};
  // An empty value stays empty: a missing birth date is not made the zero
  // date, and an empty citizenship replaces "Magyar".
  for (const char* name : fields) {
    const QString f = QString::fromLatin1(name);
    to.fieldByName(f).setValue(from.fieldByName(f).value());
  }
  // NEME goes across through asInteger rather than as the raw value; the sheets read 0 as "Férfi"
  // and any other value as "Nő".
  to.fieldByName(QStringLiteral("NEME")).setValue(from.fieldByName(QStringLiteral("NEME")).asInteger());
}

void TformUgyfel2::AdmitEntry() {
  ClientDataSet& list = *dm->cdsUgyfel2;
  if (!list.isActive() || list.isEmpty()) return;
  if (!uzenet::Confirm(S(AdmitQuestion))) return;
  // The applicant's id is taken before the client row is appended, because the delete that uses it
  // runs later, inside the client's save.
  const QVariant applicant = list.fieldByName(QStringLiteral("ID_UGYFEL2")).value();

  // The copy runs after the append, so the applicant's fields overwrite the new row's defaults,
  // citizenship included.
  TformUgyfel::AppendNewClient();
  CopyApplicantToClient();
  // The applicant leaves the list in the same transaction as the client is
  // stored: a refusal of either leaves both as they were.
  auto removeApplicant = [&](QString* error) {
    platform::Statement del(dm->database());
    if (del.prepare(QStringLiteral("DELETE FROM UGYFEL2 WHERE ID_UGYFEL2 = :ID_UGYFEL2")) &&
        del.exec({{QStringLiteral("ID_UGYFEL2"), QMetaType::Int, applicant}}))
      return true;
    if (error) *error = del.error();
    return false;
  };
  // Given up, there is no client, and documents attached on its sheet go
  // as well (TformUgyfel::CancelClient).
  if (!TformUgyfel::EditClient(removeApplicant)) return;
  // The list is refreshed only after a stored client, which drops the admitted applicant's row.
  RefreshList();
}
