/*
 * Drives a grid for entering group care, where each row is a client on a day and each service
 * column holds a tick count. LoadGrid opens the window's dataset, reads the service id of each
 * column from its header row, labels or hides the columns, and then applies the row filter. Keys
 * and the tick delegate work on the current cell through ToggleCell and ToggleFlag. SaveGroupEntry
 * writes a save in one transaction: within each scope it deletes the rows of unticked cells and
 * extra rows, keeps one row per ticked cell, and inserts rows for cells that have none.
 * SetUpWindow has to run before LoadGrid and ShowModal, because both use grid_.
 */
#include "Csoportosnaplo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "DBGrid.h"
#include "DataSetModel.h"
#include "DialogPictures.h"
#include "FontSubstitutes.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "SqlParams.h"
#include "Transaction.h"
#include "DatabaseError.h"
#include "Udm.h"
#include "Uzenet.h"

namespace csoportosnaplo {

using platform::ClientDataSet;
using platform::FieldDef;

namespace {

// Converts UTF-8 literals, so the accented Hungarian text in statements, messages and registry
// names survives.
QString S(const char* text) { return QString::fromUtf8(text); }

// Flag fields are named prefix plus n, and their shown columns prefix plus n plus the suffix;
// ColumnOfField parses this second form back to n.
const QString kFlagPrefix = QStringLiteral("R_SZOLGALTATAS");
const QString kColumnSuffix = QStringLiteral("SZOV");

// What a new care row takes from its client.
struct ClientValues {
  // Keeps 0 when the client has no diagnosis code or it is null.
  int bno = 0;
  // Keeps 1 when the client's TAMOGATAS is null or no row comes back.
  int tamogatas = 1;
};

// Runs the statements of one save inside the open transaction; false with
// the database's message at the first failure.
bool WriteEntry(const QSqlDatabase& db, const ServiceIds& ids, const QList<Scope>& scopes,
                const QList<Cell>& cells, QString* error) {
  using platform::Statement;
  // Copies the statement's message only if a target was given; it returns false, so `return
  // failed(x)` ends the write.
  auto failed = [error](const Statement& st) {
    if (error) *error = st.error();
    return false;
  };

  // The columns' services as parameters :S1, :S2 ...
  QStringList serviceParams;
  platform::SqlParams deleteParams;
  // Id 0 marks a column without a service and is skipped. Names are numbered by how many are
  // already taken, so ids {5, 0, 7} give :S1 = 5 and :S2 = 7.
  for (int id : ids) {
    if (id == 0) continue;
    const QString name = QStringLiteral("S%1").arg(serviceParams.size() + 1);
    serviceParams << u':' + name;
    deleteParams.set(name, id, QMetaType::Int);
  }

  // A cell that stays ticked keeps the row it had, as it was written (its
  // worker, quantity, code, subsidy flag and comment); only the rows of
  // unticked cells, and a second row of one cell, go. Cells without a row
  // get a new one.
  const auto key = [](int client, const QDate& date, int service) {
    // For example, client 12 on 2025-03-01 with service 4 gives "12|2460736|4".
    return QStringLiteral("%1|%2|%3").arg(client).arg(date.toJulianDay()).arg(service);
  };
  // Duplicate cells collapse here, so a cell listed twice gets only one row.
  QSet<QString> wanted;
  for (const Cell& c : cells) wanted.insert(key(c.client, c.date, c.service));
  QSet<QString> kept;
  // With no service column or no scope nothing is read or deleted, kept stays empty, and every
  // cell gets a new row.
  if (!serviceParams.isEmpty() && !scopes.isEmpty()) {
    Statement rows(db);
    if (!rows.prepare(S("SELECT ID_NAPLO, DATUM, ID_SZOLGALTATAS FROM NAPLO WHERE ID_UGYFEL = "
                        ":P_UGYFEL AND DATUM BETWEEN :P_DATUM1 AND :P_DATUM2 AND "
                        "ID_SZOLGALTATAS IN (") +
                      serviceParams.join(QStringLiteral(", ")) + S(") ORDER BY ID_NAPLO")))
      return failed(rows);
    Statement del(db);
    if (!del.prepare(S("DELETE FROM NAPLO WHERE ID_NAPLO = :ID"))) return failed(del);
    // deleteParams already holds :S1, :S2 ..., so the client and the dates added here complete one
    // set of parameters for the row query.
    for (const Scope& s : scopes) {
      deleteParams.set(S("P_UGYFEL"), s.client, QMetaType::Int);
      deleteParams.set(S("P_DATUM1"), s.from, QMetaType::QDate);
      deleteParams.set(S("P_DATUM2"), s.to, QMetaType::QDate);
      if (!rows.exec(deleteParams)) return failed(rows);
      QList<int> gone;
      // Rows come in ID_NAPLO order, so the lowest id of a wanted cell is kept and any later row
      // of that cell is deleted. Rows of the scope's services that are not wanted are deleted too.
      while (rows.query().next()) {
        const QString k =
            key(s.client, rows.query().value(1).toDate(), rows.query().value(2).toInt());
        if (wanted.contains(k) && !kept.contains(k))
          kept.insert(k);
        else
          gone << rows.query().value(0).toInt();
      }
      rows.finish();
      // A cell whose client and date fall outside every scope is never in kept, so it always gets
      // a new row.
      platform::SqlParams id;
      for (int n : gone) {
        id.set(S("ID"), n, QMetaType::Int);
        if (!del.exec(id)) return failed(del);
      }
    }
  }
  // This also returns when no cells are wanted, once the deletes are done; the insert statements
  // are then never prepared.
  if (kept.size() == wanted.size()) return true;

  Statement bno(db);
  Statement tamogatas(db);
  Statement ins(db);
  if (!bno.prepare(Tdm::NewestDiagnosisCodeSql())) return failed(bno);
  if (!tamogatas.prepare(S("SELECT TAMOGATAS FROM UGYFEL WHERE ID_UGYFEL = :P_UGYFEL")))
    return failed(tamogatas);
  if (!ins.prepare(S("INSERT INTO NAPLO(DATUM, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, "
                     "ID_SZOLGALTATAS, MENNYISEG, TAMOGATAS) VALUES(:P_DATUM, :P_UGYFEL, "
                     ":P_ALKALMAZOTT, :P_BNO, :P_SZOLGALTATAS, :P_MENNYISEG, :P_TAMOGATAS)")))
    return failed(ins);

  // Caches each client's code and subsidy flag, so the two lookups run once per client however
  // many cells it has.
  QHash<int, ClientValues> known;
  platform::SqlParams p;
  for (const Cell& c : cells) {
    if (kept.contains(key(c.client, c.date, c.service))) continue;
    auto it = known.find(c.client);
    if (it == known.end()) {
      ClientValues v;
      platform::SqlParams client;
      client.set(S("P_UGYFEL"), c.client, QMetaType::Int);
      // The client is bound under both names, so whichever name the newest-code statement uses
      // gets filled.
      client.set(S("UGYFEL"), c.client, QMetaType::Int);
      if (!bno.exec(client)) return failed(bno);
      if (const auto b = bno.firstValue(); b && !b->isNull()) v.bno = b->toInt();
      if (!tamogatas.exec(client)) return failed(tamogatas);
      if (const auto t = tamogatas.firstValue(); t && !t->isNull()) v.tamogatas = t->toInt();
      it = known.insert(c.client, v);
    }
    p.set(S("P_DATUM"), c.date, QMetaType::QDate);
    p.set(S("P_UGYFEL"), c.client, QMetaType::Int);
    // New rows get worker 1 and quantity 1; rows that are kept keep their own values.
    p.set(S("P_ALKALMAZOTT"), 1, QMetaType::Int);
    p.set(S("P_BNO"), it->bno, QMetaType::Int);
    p.set(S("P_SZOLGALTATAS"), c.service, QMetaType::Int);
    p.set(S("P_MENNYISEG"), 1, QMetaType::Int);
    p.set(S("P_TAMOGATAS"), it->tamogatas, QMetaType::Int);
    if (!ins.exec(p)) return failed(ins);
  }
  return true;
}

}  // namespace

QString FlagField(int n) { return kFlagPrefix + QString::number(n); }

QString ColumnField(int n) { return kFlagPrefix + QString::number(n) + kColumnSuffix; }

// Case does not matter: "r_szolgaltatas3szov" gives 3. A flag field such as "R_SZOLGALTATAS3" has
// no suffix and gives 0, and so do non-numbers and numbers outside 1..kServiceColumns. 0 therefore
// means "not a service column".
int ColumnOfField(const QString& fieldName) {
  const QString name = fieldName.toUpper();
  if (!name.startsWith(kFlagPrefix) || !name.endsWith(kColumnSuffix)) return 0;
  bool ok = false;
  const int n = name.mid(kFlagPrefix.size(), name.size() - kFlagPrefix.size() - kColumnSuffix.size())
                    .toInt(&ok);
  return ok && n >= 1 && n <= kServiceColumns ? n : 0;
}

std::array<int, kServiceColumns> FlagFieldIndexes(const ClientDataSet& ds) {
  std::array<int, kServiceColumns> fields{};
  // Slot n-1 holds the field index of flag n.
  for (int n = 1; n <= kServiceColumns; ++n) fields[size_t(n - 1)] = ds.fieldIndex(FlagField(n));
  return fields;
}

// A header row has R_UGYFEL = -1; a dataset without that field marks it by a null R_DATUM instead.
bool IsHeaderRow(const ClientDataSet& ds, int pos) {
  const int client = ds.fieldIndex(S("R_UGYFEL"));
  if (client >= 0) return ds.valueAt(pos, client).toInt() == -1;
  const int date = ds.fieldIndex(S("R_DATUM"));
  return date >= 0 && ds.valueAt(pos, date).isNull();
}

// Only the first header row counts. Without one every id stays 0, and ShowServiceColumns then
// hides all the columns.
ServiceIds HeaderServiceIds(ClientDataSet& ds) {
  ServiceIds ids{};
  const auto flags = FlagFieldIndexes(ds);
  for (int pos = 0; pos < ds.recordCount(); ++pos) {
    if (!IsHeaderRow(ds, pos)) continue;
    for (int n = 0; n < kServiceColumns; ++n) ids[size_t(n)] = ds.valueAt(pos, flags[size_t(n)]).toInt();
    break;
  }
  return ids;
}

QHash<int, QString> ServiceNames() {
  QHash<int, QString> names;
  QSqlQuery q(dm->database());
  q.setForwardOnly(true);
  // A failed read throws EDatabaseError carrying the database's text.
  if (!q.exec(S("SELECT ID_SZOLGALTATAS, NEV FROM SZOLGALTATAS")))
    throw EDatabaseError(platform::DatabaseErrorText(q.lastError()));
  while (q.next()) names.insert(q.value(0).toInt(), q.value(1).toString());
  return names;
}

void ShowServiceColumns(ClientDataSet& ds, const ServiceIds& ids) {
  const QHash<int, QString> names = ServiceNames();
  for (int n = 1; n <= kServiceColumns; ++n) {
    platform::Field f = ds.fieldByName(ColumnField(n));
    const int id = ids[size_t(n - 1)];
    // An id missing from SZOLGALTATAS gets an empty label, since QHash::value returns a
    // default-constructed string.
    if (id != 0) f.setDisplayLabel(names.value(id));
    f.setVisible(id != 0);
  }
}

void ToggleFlag(ClientDataSet& ds, int n) {
  // Counts n from 1 and edits the current record.
  if (ds.isEmpty() || n < 1 || n > kServiceColumns) return;
  platform::Field flag = ds.fieldByName(FlagField(n));
  ds.edit();
  // A ticked cell (any count above 0) is unticked, an empty one ticked.
  flag.setValue(flag.asInteger() > 0 ? 0 : 1);
  ds.post();
}

bool SaveGroupEntry(const ServiceIds& ids, const QList<Scope>& scopes,
                    const QList<Cell>& cells, QString* error) {
  // A DataSetError becomes the error text and a false result; other exceptions pass on to the
  // caller.
  try {
    platform::Transaction tr(dm->database());
    // the statements are gone before the transaction ends
    if (!WriteEntry(dm->database(), ids, scopes, cells, error)) return false;
    tr.commit();
    return true;
  } catch (const platform::DataSetError& e) {
    if (error) *error = e.message();
  }
  return false;
}

// ---- the grid side -----------------------------------------------------

QPixmap TickPicture() {
  // Draws a 14x14 check stroke on a transparent background; SetUpWindow shows it on imageIgen and
  // hands it to the delegate.
  QPixmap pm(14, 14);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 0, 0));
  pen.setWidthF(2.4);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  QPainterPath path;
  path.moveTo(2.0, 7.5);
  path.lineTo(5.5, 11.0);
  path.lineTo(12.0, 3.0);
  p.drawPath(path);
  return pm;
}

ServiceCellDelegate::ServiceCellDelegate(const QPixmap& tick, QObject* parent)
    : QStyledItemDelegate(parent), tick_(tick) {}

// Returns 0 for a model that is not a DataSetModel, for a model without a dataset, for a column
// without a field, and for fields that are not service columns.
int ServiceCellDelegate::ServiceColumn(const QModelIndex& index) {
  const auto* model = qobject_cast<const platform::DataSetModel*>(index.model());
  if (!model || !model->dataSet()) return 0;
  const int field = model->fieldOfColumn(index.column());
  if (field < 0) return 0;
  return ColumnOfField(model->dataSet()->fieldDef(field).name);
}

bool ServiceCellDelegate::Ticked(const QModelIndex& index) {
  const int n = ServiceColumn(index);
  if (n == 0) return false;
  // The static_cast holds because a nonzero n means ServiceColumn already found a DataSetModel.
  const auto* model = static_cast<const platform::DataSetModel*>(index.model());
  const ClientDataSet* ds = model->dataSet();
  if (index.row() < 0 || index.row() >= ds->recordCount()) return false;
  const QVariant flag = ds->valueAt(index.row(), ds->fieldIndex(FlagField(n)));
  // Every count above 0 is ticked, as saving writes a row for it (two rows
  // of one service on the day count 2).
  return !flag.isNull() && flag.toInt() > 0;
}

void ServiceCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // The base paints first, so the tick lands on top. It is centred by its device-independent size,
  // so a high-DPI pixmap is not placed off-centre.
  QStyledItemDelegate::paint(painter, option, index);
  if (!Ticked(index)) return;
  const QRect r = option.rect;
  const QSize pic = tick_.deviceIndependentSize().toSize();
  painter->drawPixmap(r.left() + r.width() / 2 - pic.width() / 2,
                      r.top() + r.height() / 2 - pic.height() / 2, tick_);
}

void GoToFirstServiceCell(QAbstractItemView* grid) {
  QAbstractItemModel* model = grid->model();
  // Uses the first service column of row 0, or column 0 when there is none.
  if (!model || model->rowCount() == 0) return;
  int column = 0;
  for (int c = 0; c < model->columnCount(); ++c)
    if (ServiceCellDelegate::ServiceColumn(model->index(0, c)) > 0) {
      column = c;
      break;
    }
  grid->setCurrentIndex(model->index(0, column));
}

QSize StoredWindowSize(const QString& section) {
  // Falls back to 798 by 534 when no size is stored.
  const int w = rutin::ReadRegistryValue(section, S("Szélesség"), 798).toInt();
  const int h = rutin::ReadRegistryValue(section, S("Magasság"), 534).toInt();
  return QSize(w, h);
}

void StoreWindowSize(const QString& section, const QSize& size) {
  rutin::WriteRegistryValue(section, S("Szélesség"), size.width());
  rutin::WriteRegistryValue(section, S("Magasság"), size.height());
}

// ---- the window ------------------------------------------------------------

EntryWindow::EntryWindow(QWidget* parent, const char* registrySection)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      section_(QString::fromLatin1(registrySection)) {
  controls::InstallFontSubstitutes();
}

EntryWindow::~EntryWindow() = default;

void EntryWindow::SetUpWindow(platform::DBGrid* grid, QLabel* imageIgen, QLabel* imageNem,
                              QPushButton* btnOk, QPushButton* btnCancel, int frozen) {
  grid_ = grid;
  imageIgen->setPixmap(TickPicture());
  imageIgen->hide();
  imageNem->hide();
  btnOk->setIcon(QIcon(dialogpictures::Ok(32)));
  btnCancel->setIcon(QIcon(dialogpictures::Cancel(32)));
  // A cell is ticked, so the current cell is what the selection shows.
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  // The delegate gets imageIgen's pixmap once it has been set and hidden, so the label only serves
  // as the picture's holder.
  grid->setItemDelegate(new ServiceCellDelegate(imageIgen->pixmap(), grid));
  grid->setFrozenColumns(frozen);
  grid->installEventFilter(this);
  connect(btnOk, &QPushButton::clicked, this, &EntryWindow::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void EntryWindow::LoadGrid(const QString& indexName, const QString& rowFilter) {
  ClientDataSet* grid = dataSet();
  if (!grid) return;
  BusyWindow busy;
  ClientDataSet& ds = *grid;
  grid_->setDataSet(grid);
  // Controls are disabled while the dataset is reopened and refiltered, and enabled again after
  // Guarded returns.
  ds.disableControls();
  uzenet::Guarded([&] {
    ds.close();
    // The filter is cleared before opening, so the header row is present for HeaderServiceIds and
    // Loaded; rowFilter is applied only after them.
    ds.setFiltered(false);
    ds.setFilter(QString());
    SetParams(ds);
    ds.open();
    ds.setIndexName(indexName);
    // The header row says which service each column stands for.
    ServiceIds = HeaderServiceIds(ds);
    ShowServiceColumns(ds, ServiceIds);
    Loaded(ds);
    ds.setFilter(rowFilter);
    ds.setFiltered(true);
    ds.first();
  });
  ds.enableControls();
  GoToFirstServiceCell(grid_);
}

void EntryWindow::ToggleCell(int n) {
  ClientDataSet* grid = dataSet();
  if (!grid || !grid->isActive() || grid->isEmpty()) return;
  // The column is remembered because editing and posting can move the current index. recNo counts
  // from 1, hence the -1 when the cell is restored.
  const int column = grid_->currentIndex().column();
  uzenet::Guarded([&] { ToggleFlag(*grid, n); });
  if (grid->recNo() > 0 && column >= 0)
    grid_->setCurrentIndex(grid_->model()->index(grid->recNo() - 1, column));
}

int EntryWindow::ShowModal() {
  resize(StoredWindowSize(section_));
  grid_->setFocus();
  return exec();
}

void EntryWindow::btnOkClick() {
  if (!uzenet::Confirm(S("Biztosan rögzíti a változásokat?"))) return;
  QString error;
  bool saved = false;
  {
    // The busy window is scoped so that it is gone before the result message shows.
    BusyWindow busy;
    saved = Save(&error);
  }
  if (saved) {
    uzenet::Inform(S("A rögzítés sikerült!"));
    accept();
  } else {
    uzenet::Inform(S("A rögzítés nem sikerült!\n") + error);
  }
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // These keys are consumed even outside a service column, so they never reach the grid's own
    // handling.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      const int n = ServiceCellDelegate::ServiceColumn(grid_->currentIndex());
      if (n > 0) ToggleCell(n);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void EntryWindow::done(int result) {
  // Stores the size on accept and on reject alike.
  StoreWindowSize(section_, size());
  QDialog::done(result);
}

}  // namespace csoportosnaplo
