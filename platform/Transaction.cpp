#include "Transaction.h"

#include <QSet>
#include <QSqlError>

#include "FieldDef.h"

namespace platform {

namespace {

// Connections on which a guard of ours owns the open transaction.
QSet<QString>& OpenConnections() {
  static QSet<QString> names;
  return names;
}

}  // namespace

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
  if (OpenConnections().contains(db_.connectionName())) {
    joined_ = true;
    return;
  }
  if (!db_.transaction()) {
    const QString why = db_.lastError().text().trimmed();
    throw DataSetError(why.isEmpty() ? QStringLiteral("A tranzakció nem indítható.") : why);
  }
  OpenConnections().insert(db_.connectionName());
}

Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
  if (joined_ || done_) return;
  done_ = true;
  OpenConnections().remove(db_.connectionName());
  if (!db_.commit()) {
    const QString why = db_.lastError().text();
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

}  // namespace platform
