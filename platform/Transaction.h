#pragma once
// A transaction on one connection for the length of a block:
//
//   platform::Transaction tr(db);          // begins (throws when it cannot)
//   ... statements ...                     // throw on failure
//   tr.commit();                           // throws with the database's message
//
// Leaving the block without commit() rolls the work back, whatever path
// leaves it (an error, an early return). When the connection is already
// inside a transaction that somebody else started, the guard joins it:
// joined() says so, commit() and the rollback leave the outer transaction to
// its owner, and the outer owner decides about the whole.

#include <QSqlDatabase>
#include <QString>

namespace platform {

class Transaction {
 public:
  explicit Transaction(QSqlDatabase db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits the transaction this guard began (nothing for a joined one).
  // Throws DataSetError with the database's message when the commit fails;
  // the work is rolled back then.
  void commit();
  // Rolls back now (nothing for a joined one or after commit).
  void rollback();

  bool joined() const { return joined_; }
  bool active() const { return !joined_ && !done_; }
  QSqlDatabase database() const { return db_; }

  // True while some guard of this process owns a transaction on the
  // connection (by connection name).
  static bool isOpen(const QSqlDatabase& db);
  // A number that names the transaction a guard of this process owns on
  // the connection now, different for every transaction; 0 when there is
  // none. A statement prepared inside it may be run again until it ends.
  static quint64 currentId(const QSqlDatabase& db);

 private:
  QSqlDatabase db_;
  bool joined_ = false;
  bool done_ = false;
};

}  // namespace platform
