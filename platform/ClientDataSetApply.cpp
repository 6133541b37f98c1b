// Writing back: the change log to the update table in one transaction.
#include "ClientDataSet.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <optional>

#include "ClientDataSetPrivate.h"
#include "DatabaseError.h"
#include "Transaction.h"

namespace platform {

using detail::isNullValue;
using detail::sameValue;

namespace {

// Wraps a name in double quotes only when it starts with an upper-case letter and goes on with
// upper-case letters, digits, underscores or dollar signs. For example NEV becomes "NEV", while
// Nev, or a name holding a space or a dot, comes back unchanged.
QString quoteIdent(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  if (plain.match(name).hasMatch()) return u'"' + name + u'"';
  return name;
}

}  // namespace

// ------------------------------------------------------------------- apply

QStringList ClientDataSet::keyFieldsForApply() {
  // Data fields flagged as keys win. The update table's primary index is asked only when no data
  // field carries the flag.
  QStringList keys;
  for (const FieldDef& d : fields_)
    if (d.isKey && d.kind == FieldKind::Data) keys << d.name;
  if (!keys.isEmpty()) return keys;
  QSqlDatabase db = database();
  const QSqlIndex pk = db.primaryIndex(updateTableName());
  for (int i = 0; i < pk.count(); ++i) {
    const int f = fieldIndex(pk.fieldName(i));
    // A primary-key column with no matching data field empties the whole result. applyUpdates then
    // refuses deletes and updates rather than match rows by part of their key.
    if (f < 0 || fields_[size_t(f)].kind != FieldKind::Data) return {};
    keys << fields_[size_t(f)].name;
  }
  return keys;
}

// Writes every delete, then every update, then every insert, each group in ascending row order.
// Returns 0 on success, 1 for a failure before any row is written, otherwise the number of refused
// rows. A negative maxErrors sets no limit; with 0 the first refusal stops every later row.
int ClientDataSet::applyUpdates(int maxErrors) {
  checkActive();
  checkBrowseMode();
  // The errors of an earlier apply are cleared even when the log is empty, so an empty log returns
  // 0 with no stale errors left behind.
  applyErrors_.clear();
  lastError_.clear();
  if (pending_.empty()) return 0;

  const QString table = updateTableName();
  // A setup failure is recorded as one error without a row, becomes lastError_, emits applyFailed
  // and counts as 1.
  auto failAll = [this](const QString& msg) {
    ApplyError e;
    e.message = msg;
    applyErrors_ << e;
    lastError_ = msg;
    emit applyFailed(msg);
    return 1;
  };
  if (table.isEmpty())
    return failAll(QStringLiteral("%1: nincs megadva a módosítandó tábla").arg(objectName()));
  QSqlDatabase db = database();
  if (!db.isOpen())
    return failAll(QStringLiteral("%1: nincs nyitott adatbázis-kapcsolat").arg(objectName()));

  // Log entries whose row has any other status are skipped.
  std::vector<int> dels, upds, ins;
  for (const auto& [row, p] : pending_) {
    switch (status_[size_t(row)]) {
      case RowStatus::Deleted: dels.push_back(row); break;
      case RowStatus::Modified: upds.push_back(row); break;
      case RowStatus::Inserted: ins.push_back(row); break;
      default: break;
    }
  }
  std::sort(dels.begin(), dels.end());
  std::sort(upds.begin(), upds.end());
  std::sort(ins.begin(), ins.end());

  std::vector<int> keyF;
  // Keys are only needed for WHERE clauses, so a log holding nothing but inserts works on a table
  // without keys.
  if (!dels.empty() || !upds.empty()) {
    for (const QString& k : keyFieldsForApply()) keyF.push_back(fieldIndex(k));
    if (keyF.empty())
      return failAll(QStringLiteral("%1: a(z) %2 tábla sorai nem azonosíthatók (nincs kulcsmező)")
                         .arg(objectName(), table));
  }

  // One transaction for the whole change log. Inside a transaction that a
  // caller's guard holds on the same connection (several datasets saved
  // together) the apply joins it: the caller commits or rolls back the
  // whole, and rows merged here must be made pending again by the caller
  // when it rolls back.
  std::optional<Transaction> tr;
  try {
    tr.emplace(db);
  } catch (const DataSetError& e) {
    return failAll(e.message());
  }
  // Joined, the apply still takes back its own writes when a row is
  // refused (or anything throws): the caller's transaction then holds
  // nothing of it, whatever the caller does next.
  struct Savepoint {
    QSqlDatabase db;
    bool open = false;
    bool exec(const QString& sql) { return QSqlQuery(db).exec(sql); }
    // open is cleared before the explicit rollback or release below, so the destructor never runs
    // a second statement after them.
    ~Savepoint() {
      if (open) exec(QStringLiteral("ROLLBACK TO SAVEPOINT CDS_APPLY"));
    }
  } savepoint{db};
  if (tr->joined()) {
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SAVEPOINT CDS_APPLY");
    if (!q.exec(sql)) return failAll(DatabaseErrorText(q.lastError(), sql, {}, this));
    savepoint.open = true;
  }
  // Prepared queries are keyed by their SQL text. Rows that change the same columns, with nulls in
  // the same key fields, reuse one prepared query.
  QHash<QString, std::shared_ptr<QSqlQuery>> stmts;
  int errors = 0;
  const QString qTable = quoteIdent(table);

  // Matches the row by its original key values, so an edited key still finds the stored row. A
  // null key becomes IS NULL and binds nothing, because = ? never matches a null. For example ID=5
  // with SUB null gives "ID" = ? AND "SUB" IS NULL with one bind, 5. The binds are appended after
  // any SET binds, in placeholder order.
  auto whereKeys = [&](const std::vector<QVariant>& orig, QVariantList& binds) {
    QStringList parts;
    for (int k : keyF) {
      const QString col = quoteIdent(fields_[size_t(k)].name);
      if (isNullValue(orig[size_t(k)])) {
        parts << col + QStringLiteral(" IS NULL");
      } else {
        parts << col + QStringLiteral(" = ?");
        binds << orig[size_t(k)];
      }
    }
    return parts.join(QStringLiteral(" AND "));
  };

  // With mustHit, an execution that affects no rows counts as a refusal, because the row no longer
  // matches its original key values.
  auto run = [&](ApplyError::Kind kind, int row, const QString& sql,
                 const QVariantList& binds, bool mustHit) {
    auto& q = stmts[sql];
    QString err;
    DatabaseFault fault = DatabaseFault::Other;
    if (!q) {
      q = std::make_shared<QSqlQuery>(db);
      if (!q->prepare(sql)) {
        err = q->lastError().text();
        fault = DatabaseFaultOf(q->lastError());
      }
    }
    if (err.isEmpty()) {
      for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
      if (!q->exec()) {
        err = q->lastError().text();
        fault = DatabaseFaultOf(q->lastError());
      } else if (mustHit && q->numRowsAffected() == 0)
        err = QStringLiteral("A sor nem található a(z) %1 táblában (más felhasználó "
                             "módosította vagy törölte)")
                  .arg(table);
    }
    if (err.isEmpty()) return true;
    ++errors;
    ApplyError e;
    e.kind = kind;
    e.row = row;
    e.message = DatabaseErrorText(err, sql, binds, this, fault);
    e.statement = sql;
    applyErrors_ << e;
    // The reconcile handler sees each refused row as it happens, before the whole apply is taken
    // back.
    if (onReconcile_) onReconcile_(*this, e);
    return false;
  };
  auto tooMany = [&] { return maxErrors >= 0 && errors > maxErrors; };

  for (int row : dels) {
    if (tooMany()) break;
    QVariantList binds;
    const QString where = whereKeys(pending_[row].original, binds);
    run(ApplyError::Delete, row, QStringLiteral("DELETE FROM %1 WHERE %2").arg(qTable, where),
        binds, true);
  }
  for (int row : upds) {
    if (tooMany()) break;
    const Pending& p = pending_[row];
    const QVariant* cells = rowPtr(row);
    QStringList sets;
    QVariantList binds;
    // Only writable fields whose value differs from the original go into SET. A modified row with
    // no such field is skipped without a statement.
    for (int f = 0; f < nf_; ++f) {
      if (!fields_[size_t(f)].writable()) continue;
      if (sameValue(cells[f], p.original[size_t(f)])) continue;
      sets << quoteIdent(fields_[size_t(f)].name) + QStringLiteral(" = ?");
      binds << cells[f];
    }
    if (sets.isEmpty()) continue;
    const QString where = whereKeys(p.original, binds);
    run(ApplyError::Update, row,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(qTable, sets.join(QStringLiteral(", ")), where),
        binds, true);
  }
  for (int row : ins) {
    if (tooMany()) break;
    const Pending& p = pending_[row];
    const QVariant* cells = rowPtr(row);
    QStringList cols, marks;
    QVariantList binds;
    for (int f = 0; f < nf_; ++f) {
      if (!fields_[size_t(f)].writable()) continue;
      // Inserts name only the writable fields that were assigned, leaving the rest to the table's
      // defaults. With none assigned the row is inserted with DEFAULT VALUES.
      if (size_t(f) >= p.assigned.size() || !p.assigned[size_t(f)]) continue;
      cols << quoteIdent(fields_[size_t(f)].name);
      marks << QStringLiteral("?");
      binds << cells[f];
    }
    const QString sql =
        cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qTable)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(qTable, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    run(ApplyError::Insert, row, sql, binds, false);
  }
  // The prepared queries are dropped before the transaction ends.
  stmts.clear();

  // One refusal takes back every row written here. The change log stays pending, so the same rows
  // can be applied again.
  if (errors > 0) {
    if (savepoint.open) {
      savepoint.open = false;
      savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT CDS_APPLY"));
    }
    tr->rollback();
    lastError_ = applyErrors_.first().message;
    emit applyFailed(lastError_);
    return errors;
  }
  // The savepoint is released before the commit, so the transaction holds no open savepoint of
  // this apply.
  if (savepoint.open) {
    savepoint.open = false;
    savepoint.exec(QStringLiteral("RELEASE SAVEPOINT CDS_APPLY"));
  }
  try {
    tr->commit();
  } catch (const DataSetError& e) {
    return failAll(e.message());
  }
  // The log is merged only after a successful commit. A failing commit leaves every row pending.
  mergeChangeLog();
  emit afterApplyUpdates();
  emit contentChanged();
  return 0;
}

// Deleted rows have their cells emptied and become Dead, and every other logged row becomes
// Unmodified. Row slots stay where they are, so row numbers held in status_ and the orders keep
// their meaning.
void ClientDataSet::mergeChangeLog() {
  for (auto& [row, p] : pending_) {
    RowStatus& st = status_[size_t(row)];
    if (st == RowStatus::Deleted) {
      QVariant* cells = rowPtr(row);
      for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
      st = RowStatus::Dead;
    } else {
      st = RowStatus::Unmodified;
    }
  }
  pending_.clear();
  notifyReset();
}

}  // namespace platform
