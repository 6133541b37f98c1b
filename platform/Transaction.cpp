/*
 * A process-wide table, keyed by connection name, records the connections on which a guard owns
 * the transaction, each with a number from a counter that rises for every transaction begun. The
 * constructor joins when its connection is already in the table, and otherwise begins a
 * transaction and registers it. commit and rollback remove the entry before calling the driver,
 * and a joined guard never touches the table or the database's transaction.
 */
#include "Transaction.h"

#include <QHash>
#include <QSqlError>

#include "DatabaseError.h"
#include "FieldDef.h"

namespace platform {

namespace {

// Connections on which a guard of ours owns the open transaction, with the
// number of that transaction.
QHash<QString, quint64>& OpenConnections() {
  static QHash<QString, quint64> names;
  return names;
}

quint64 NextTransactionId() {
  static quint64 last = 0;
  return ++last;
}

}  // namespace

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
  // Only transactions begun through a guard are in the table; one begun on db directly is not seen
  // here.
  if (OpenConnections().contains(db_.connectionName())) {
    joined_ = true;
    return;
  }
  if (!db_.transaction()) {
    const QString why = db_.lastError().text().trimmed();
    throw DataSetError(why.isEmpty() ? QStringLiteral("A tranzakció nem indítható.")
                                     : DatabaseErrorText(db_.lastError()));
  }
  OpenConnections().insert(db_.connectionName(), NextTransactionId());
}

Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
  if (joined_ || done_) return;
  done_ = true;
  OpenConnections().remove(db_.connectionName());
  if (!db_.commit()) {
    const QString why = DatabaseErrorText(db_.lastError());
    db_.rollback();
    throw DataSetError(why);
  }
}

void Transaction::rollback() {
  if (joined_ || done_) return;
  done_ = true;
  OpenConnections().remove(db_.connectionName());
  db_.rollback();
}

bool Transaction::isOpen(const QSqlDatabase& db) {
  return OpenConnections().contains(db.connectionName());
}

quint64 Transaction::currentId(const QSqlDatabase& db) {
  return OpenConnections().value(db.connectionName(), 0);
}

}  // namespace platform
