#include "Ugyfel.h"

#include "ui_Ugyfel.h"

#include <QApplication>
#include <QMenu>
#include <optional>
#include <vector>

#include "FontSubstitutes.h"
#include "ListKeys.h"
#include "Rutin.h"
#include "Transaction.h"
#include "Udm.h"
#include "Udmd.h"
#include "Ugyfeladatlap.h"
#include "Ugyfelrutin.h"
#include "Uzenet.h"

TformUgyfel* formUgyfel = nullptr;

using platform::ClientDataSet;
using platform::Field;
using uzenet::Guarded;
using uzenet::Inform;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// ------------------------------------------------------------------------
// One transaction over several datasets.
//
// applyUpdates writes a dataset inside the transaction the save holds with
// platform::Transaction without committing it, and on success merges the
// dataset's change log. When a later dataset of the same save is refused,
// the transaction is rolled back, and the datasets written before it must
// get their changes back as pending ones. A snapshot of their rows taken
// before the save is laid onto the rows read again from the database.

using Row = std::vector<QVariant>;

struct Snapshot {
  ClientDataSet* ds = nullptr;
  std::vector<Row> rows;
  bool merged = false;
};

Row RowAt(ClientDataSet& ds, int pos) {
  Row r(size_t(ds.fieldCount()));
  for (int f = 0; f < ds.fieldCount(); ++f) r[size_t(f)] = ds.valueAt(pos, f);
  return r;
}

Snapshot TakeAll(ClientDataSet* ds) {
  Snapshot s;
  s.ds = ds;
  if (!ds || !ds->isActive()) return s;
  for (int pos = 0; pos < ds->recordCount(); ++pos) s.rows.push_back(RowAt(*ds, pos));
  return s;
}

Snapshot TakeCurrent(ClientDataSet* ds) {
  Snapshot s;
  s.ds = ds;
  if (ds->recNo() > 0) s.rows.push_back(RowAt(*ds, ds->recNo() - 1));
  return s;
}

std::vector<int> KeyFields(ClientDataSet& ds) {
  std::vector<int> keys;
  for (int f = 0; f < ds.fieldCount(); ++f)
    if (ds.fieldDef(f).isKey && ds.fieldDef(f).kind == platform::FieldKind::Data) keys.push_back(f);
  return keys;
}

bool SameKey(const Row& a, const Row& b, const std::vector<int>& keys) {
  for (int k : keys)
    if (!ugyfelrutin::SameValue(a[size_t(k)], b[size_t(k)])) return false;
  return true;
}

// Reads the dataset again and makes the snapshot's rows its pending
// changes: rows the snapshot lacks are deleted (wholeList only), changed
// rows edited, missing rows appended.
void Restore(const Snapshot& s, bool wholeList) {
  ClientDataSet& ds = *s.ds;
  ds.refresh();
  const std::vector<int> keys = KeyFields(ds);
  auto inSnapshot = [&](const Row& r) {
    for (const Row& snap : s.rows)
      if (SameKey(r, snap, keys)) return true;
    return false;
  };
  if (wholeList) {
    for (int pos = ds.recordCount() - 1; pos >= 0; --pos) {
      if (inSnapshot(RowAt(ds, pos))) continue;
      ds.setRecNo(pos + 1);
      ds.deleteRecord();
    }
  }
  for (const Row& snap : s.rows) {
    int found = -1;
    for (int pos = 0; pos < ds.recordCount() && found < 0; ++pos)
      if (SameKey(RowAt(ds, pos), snap, keys)) found = pos;
    if (found >= 0) {
      ds.setRecNo(found + 1);
      const Row now = RowAt(ds, found);
      bool editing = false;
      for (int f = 0; f < ds.fieldCount(); ++f) {
        if (ds.fieldDef(f).kind != platform::FieldKind::Data) continue;
        if (ugyfelrutin::SameValue(now[size_t(f)], snap[size_t(f)])) continue;
        if (!editing) ds.edit();
        editing = true;
        ds.field(f).setValue(snap[size_t(f)]);
      }
      if (editing) ds.post();
    } else {
      ds.append();
      for (int f = 0; f < ds.fieldCount(); ++f)
        if (ds.fieldDef(f).kind == platform::FieldKind::Data && !ugyfelrutin::IsNull(snap[size_t(f)]))
          ds.field(f).setValue(snap[size_t(f)]);
      ds.post();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- the form

TformUgyfel::TformUgyfel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(new Ui::TformUgyfel) {
  controls::InstallFontSubstitutes();
  ui->setupUi(this);
  setFixedSize(size());
  ui->comboBNO->setMindenSzoveg(S("-- minden BNO kód--"));

  connect(ui->btnNew, &QPushButton::clicked, this, &TformUgyfel::btnNewClick);
  connect(ui->btnModify, &QPushButton::clicked, this, &TformUgyfel::btnModifyClick);
  connect(ui->btnDelete, &QPushButton::clicked, this, &TformUgyfel::btnDeleteClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &TformUgyfel::btnCloseClick);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &TformUgyfel::BitBtn1Click);
  connect(ui->comboSorrend, &QComboBox::currentIndexChanged, this, &TformUgyfel::comboSorrendChange);
  connect(ui->keresMezo, &QLineEdit::textChanged, this, &TformUgyfel::keresMezoChange);
  connect(ui->comboBNO, &TDBComboBase::changed, this, &TformUgyfel::comboBNOChange);
  connect(ui->grid, &platform::DBGrid::rowActivated, this, &TformUgyfel::btnModifyClick);
  connect(ui->RadezidttakadatainakEXCELbementse1, &QAction::triggered, this,
          &TformUgyfel::RadezidttakadatainakEXCELbementse1Click);
  connect(ui->grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    menu.addAction(ui->RadezidttakadatainakEXCELbementse1);
    menu.exec(ui->grid->viewport()->mapToGlobal(at));
  });

  keys_ = new ListKeys(this, ui->keresMezo, ui->grid);
  keys_->onAdd = [this] { btnNewClick(); };
  keys_->onDelete = [this] { btnDeleteClick(); };
  keys_->onModify = [this] { btnModifyClick(); };
}

TformUgyfel::~TformUgyfel() = default;

bool TformUgyfel::TextualNumbers() const { return dm->Options().textualRegisterNumbers; }

void TformUgyfel::Execute() {
  ClientDataSet& client = *dm->cdsUgyfel;
  ui->grid->setDataSet(&client);
  ui->grid->setFrozenColumns(2);  // the register number and the name stay in view
  ui->comboBNO->setDataSet(dm->cdsBNO);
  ui->comboBNO->setDataField(QStringLiteral("NEV"));
  ui->comboBNO->setNameID(QStringLiteral("ID_BNO"));
  Guarded([&] {
    ui->comboBNO->load();
    ui->comboBNO->IDBeallit(0);
    // Opens or refreshes the list.
    ApplyBnoFilter();
  });

  const int order = dm->Options().clientOrder;
  {
    const QSignalBlocker quiet(ui->comboSorrend);
    ui->comboSorrend->setCurrentIndex(order >= 0 && order < ui->comboSorrend->count() ? order : -1);
  }
  comboSorrendChange();

  // The register number: numeric (SORSZAM) or textual (NYILVANTARTASI_SZAM)
  // as the options say, both labelled "Nyilv.szám".
  const bool textual = TextualNumbers();
  Field sorszam = client.fieldByName(QStringLiteral("SORSZAM"));
  Field nyilvszam = client.fieldByName(QStringLiteral("NYILVANTARTASI_SZAM"));
  sorszam.setVisible(!textual);
  nyilvszam.setVisible(textual);
  sorszam.setDisplayLabel(S("Nyilv.szám"));
  nyilvszam.setDisplayLabel(S("Nyilv.szám"));

  ui->grid->setFocus();
  exec();

  Guarded([&] {
    ui->comboBNO->IDBeallit(0);
    ApplyBnoFilter();
  });
  static const char* const orders[] = {"byNev", "bySzuletesinev", "bySzulonev", "byTAJ",
                                       "byBelepes"};
  client.setIndexName(QString::fromLatin1(order >= 1 && order <= 4 ? orders[order] : orders[0]));
}

void TformUgyfel::ApplyBnoFilter() {
  ClientDataSet& client = *dm->cdsUgyfel;
  client.setParam(QStringLiteral("BNO"), ui->comboBNO->selectID(), QMetaType::Int);
  rutin::OpenOrRefresh(client);
}

void TformUgyfel::comboBNOChange() { Guarded([this] { ApplyBnoFilter(); }); }

void TformUgyfel::comboSorrendChange() {
  ClientDataSet& client = *dm->cdsUgyfel;
  const QString name = rutin::ClientOrderIndex(ui->comboSorrend->currentIndex());
  if (!name.isEmpty()) client.setIndexName(name);
  ui->keresMezo->clear();
}

void TformUgyfel::keresMezoChange() {
  const QString text = ui->keresMezo->text();
  // An emptied box leaves the list where it is.
  if (text.isEmpty()) return;
  ClientDataSet& client = *dm->cdsUgyfel;
  const QString field = rutin::ClientSearchField(ui->comboSorrend->currentIndex());
  if (field.isEmpty()) return;
  if (field == QLatin1String("SORSZAM")) {
    // A register number is matched as a whole number; a text that is no
    // whole number, and -1, search nothing.
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number == -1) return;
    client.locate(field, number, dm->LocateSearch);
    return;
  }
  client.locate(field, text, dm->LocateSearch);
}

void TformUgyfel::btnNewClick() { Guarded([this] { NewClient(); }); }
void TformUgyfel::btnModifyClick() { Guarded([this] { ModifyClient(); }); }
void TformUgyfel::btnDeleteClick() { Guarded([this] { DeleteClient(); }); }
void TformUgyfel::btnCloseClick() { close(); }

void TformUgyfel::NewClient() {
  AppendNewClient();
  if (EditClient()) rutin::OpenOrRefresh(*dm->cdsUgyfel);
  ReloadClientCodes();
}

void TformUgyfel::ModifyClient() {
  ClientDataSet& client = *dm->cdsUgyfel;
  if (client.isEmpty()) return;
  client.edit();
  // The list is read again: its row shows what the database computes.
  if (EditClient()) rutin::OpenOrRefresh(client);
  ReloadClientCodes();
}

void TformUgyfel::DeleteClient() {
  ClientDataSet& client = *dm->cdsUgyfel;
  if (client.isEmpty()) return;
  platform::SqlParams params;
  params.set(QStringLiteral("ID"), client.fieldByName(QStringLiteral("ID_UGYFEL")).asInteger(),
             QMetaType::Int);
  const int n =
      dm->SelectValueParams(QStringLiteral("SELECT COUNT(*) FROM NAPLO WHERE ID_UGYFEL = :ID"),
                            params, 0)
          .toInt();
  if (n >= 1) {
    Inform(S(DeleteRefusal));
    return;
  }
  if (!uzenet::Confirm(S("Biztos, hogy törli?"),
                            client.fieldByName(QStringLiteral("NEV")).asString()))
    return;
  client.deleteRecord();
  if (client.applyUpdates(-1) != 0) {
    const QString reason = client.lastError();
    client.cancelUpdates();
    Inform(S("A gondozott nem lett törölve!") + u'\n' + reason);
  }
}

void TformUgyfel::BitBtn1Click() {
  ClientDataSet& client = *dm->cdsUgyfel;
  if (client.isEmpty() || !openCareDiary) return;
  const int id = client.fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
  client.disableControls();
  Guarded([&] { openCareDiary(id); });
  client.locate(QStringLiteral("ID_UGYFEL"), id, dm->LocateExact);
  client.enableControls();
}

void TformUgyfel::RadezidttakadatainakEXCELbementse1Click() {
  dm->ExportToExcel(*dm->cdsUgyfel, S(ExportFileName));
}

// ------------------------------------------------------- writing a client

void TformUgyfel::AppendNewClient() {
  ClientDataSet& client = *dm->cdsUgyfel;
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  client.append();
  const int id = dm->NextId(QStringLiteral("GEN_UGYFEL"));
  client.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(id);
  client.fieldByName(QStringLiteral("BELEPES")).setValue(QDate::currentDate());
  if (dm->Options().textualRegisterNumbersValue == 0)
    client.fieldByName(QStringLiteral("SORSZAM"))
        .setValue(dm->SelectValue(QStringLiteral("SELECT MAX(SORSZAM) FROM UGYFEL"), 0).toInt() + 1);
  client.fieldByName(QStringLiteral("ALLAMPOLGARSAG")).setValue(QStringLiteral("Magyar"));
  client.fieldByName(QStringLiteral("TAMOGATAS")).setValue(1);

  // The first code of the list, with no dates.
  codes.setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
  rutin::OpenOrRefresh(codes);
  ClientDataSet& bno = *dm->cdsBNO;
  if (!bno.isActive()) bno.open();
  bno.first();
  if (bno.isEmpty()) return;
  codes.append();
  codes.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(id);
  codes.fieldByName(QStringLiteral("ID_BNO")).setValue(bno.fieldByName(QStringLiteral("ID_BNO")).value());
  codes.fieldByName(QStringLiteral("BNOKOD")).setValue(bno.fieldByName(QStringLiteral("KOD")).value());
  codes.fieldByName(QStringLiteral("BNONEV")).setValue(bno.fieldByName(QStringLiteral("NEV")).value());
  codes.post();
}

bool TformUgyfel::EditClient(const std::function<bool(QString*)>& alsoSave) {
  TformUgyfelAdatlap* sheet = formUgyfelAdatlap;
  std::unique_ptr<TformUgyfelAdatlap> own;
  if (!sheet) {
    own = std::make_unique<TformUgyfelAdatlap>(QApplication::activeWindow());
    sheet = own.get();
  }
  for (;;) {
    if (!sheet->Execute()) {
      CancelClient();
      return false;
    }
    if (SaveClient(nullptr, alsoSave)) return true;
    // Back to the sheet with everything as it was typed.
    ClientDataSet& client = *dm->cdsUgyfel;
    if (!client.isEditing()) client.edit();
  }
}

bool TformUgyfel::SaveClient(QString* error, const std::function<bool(QString*)>& alsoSave) {
  ClientDataSet& client = *dm->cdsUgyfel;
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  ClientDataSet& tam = *dm->cdsUgyfeltam;
  ClientDataSet& archive = *dm->cdsUgyfelArchivum;
  const QVariant id = client.fieldByName(QStringLiteral("ID_UGYFEL")).value();

  QString failure;
  auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    Inform(S(SaveFailed) + u'\n' + reason);
    return false;
  };

  // Rows of the lists still being edited are finished first.
  try {
    for (ClientDataSet* ds : {&codes, &tam, &archive})
      if (ds->isActive()) ds->checkBrowseMode();
  } catch (const platform::DataSetError& e) {
    return fail(e.message());
  }

  // In the order the lists come on the sheet, the client row last.
  Snapshot details[] = {TakeAll(&codes), TakeAll(&tam), TakeAll(&archive)};
  Snapshot clientRow = TakeCurrent(&client);

  // One transaction for the lists, the client row and what the caller saves
  // with them (alsoSave).
  std::optional<platform::Transaction> tr;
  try {
    tr.emplace(dm->database());
  } catch (const platform::DataSetError& e) {
    return fail(e.message());
  }

  bool ok = true;
  for (Snapshot& s : details) {
    ClientDataSet& ds = *s.ds;
    if (!ds.isActive() || !ds.updatesPending()) continue;
    if (ds.applyUpdates(-1) != 0) {
      failure = ds.lastError();
      ok = false;
      break;
    }
    s.merged = true;
  }
  if (ok) {
    try {
      client.checkBrowseMode();
    } catch (const platform::DataSetError& e) {
      failure = e.message();
      ok = false;
    }
  }
  if (ok && client.updatesPending()) {
    if (client.applyUpdates(-1) != 0) {
      failure = client.lastError();
      ok = false;
    } else {
      clientRow.merged = true;
    }
  }
  if (ok && alsoSave) {
    QString reason;
    if (!alsoSave(&reason)) {
      failure = reason;
      ok = false;
    }
  }
  if (ok) {
    try {
      tr->commit();
    } catch (const platform::DataSetError& e) {
      failure = e.message();
      ok = false;
    }
  }
  if (ok) return true;

  tr->rollback();
  // What was written before the refusal is pending again.
  if (clientRow.merged) Restore(clientRow, false);
  for (const Snapshot& s : details) {
    if (!s.merged) continue;
    if (s.ds == &codes) codes.setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
    Restore(s, true);
  }
  return fail(failure);
}

void TformUgyfel::CancelClient() {
  ClientDataSet& client = *dm->cdsUgyfel;
  const QVariant id = client.isActive() && !client.isEmpty()
                          ? client.fieldByName(QStringLiteral("ID_UGYFEL")).value()
                          : QVariant();
  // The codes first: the client list reloads them when it moves.
  dm->cdsUgyfelBNO->cancelUpdates();
  for (ClientDataSet* ds : {dm->cdsUgyfeltam, dm->cdsUgyfelArchivum})
    if (ds->isActive() && ds->updatesPending()) ds->cancelUpdates();
  client.cancel();
  // A row posted by a refused save is undone too.
  client.revertRecord();
  // Documents are stored at once, over their own connection: those added
  // on the sheet of a client that was never stored go with the client. A
  // stored client keeps them.
  if (dmd && dmd->IsConnected() && !ugyfelrutin::IsNull(id))
    uzenet::Guarded([&] { dmd->DropDocumentsOfUnsavedClient(id.toInt()); });
  ReloadClientCodes();
}

void TformUgyfel::ReloadClientCodes() {
  ClientDataSet& client = *dm->cdsUgyfel;
  ClientDataSet& codes = *dm->cdsUgyfelBNO;
  if (codes.isActive() && codes.updatesPending()) return;
  const QVariant id = (client.isActive() && !client.isEmpty())
                          ? client.fieldByName(QStringLiteral("ID_UGYFEL")).value()
                          : QVariant();
  codes.setParam(QStringLiteral("UGYFEL"), id, QMetaType::Int);
  rutin::OpenOrRefresh(codes);
}
