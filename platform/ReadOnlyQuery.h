#pragma once
// A statement run in a read-only transaction of its own: for SQL that
// users write themselves (the rows of the user-defined lists), which must
// read and never change the records.
//
//   QVariant v = platform::selectValueReadOnly(db, sql, params);
//
// The transaction is read-only and read-committed, and it is rolled back
// when the statement is done, so nothing the statement could try (an
// UPDATE, a procedure that writes, a RETURNING clause) stays in the
// database: the server refuses the write and the refusal comes back as an
// error. Parameters are named as everywhere in the program (":NAME", see
// SqlParams.h); a name the caller does not supply is an error of the
// statement (the server is not asked), not a NULL, so that a user's typing
// slip does not pass for a result.
//
// Statements that make one result together (the rows of a list) run in
// one ReadOnlySnapshot: each sees the records as they were when the
// snapshot began, whatever other workstations commit meanwhile.
//
//   platform::ReadOnlySnapshot snapshot(db);
//   QVariant a = platform::selectValueReadOnly(snapshot, sqlA, params);
//   QVariant b = platform::selectValueReadOnly(snapshot, sqlB, params);
//
// The connection must be a Firebird connection of the QIBASE driver; the
// statement runs on the same attachment, beside the driver's own
// transactions.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>

#include "SqlParams.h"

namespace platform {

// The first column of the first row as a number (double), or a null
// QVariant when there is no row or the value is NULL. A statement that
// returns no columns (not a query) gives a null QVariant too. Throws
// DataSetError with the server's message when the statement fails, tries
// to write, or its first column is not a number, and naming the
// parameters when it uses one that params does not hold.
QVariant selectValueReadOnly(const QSqlDatabase& db, const QString& sql,
                             const SqlParams& params);

// A read-only transaction on the connection's attachment that sees the
// records as they were when it began (snapshot isolation, never waiting
// for a row), rolled back when it is destroyed. Throws DataSetError when
// it cannot begin.
class ReadOnlySnapshot {
 public:
  explicit ReadOnlySnapshot(const QSqlDatabase& db);
  ~ReadOnlySnapshot();
  ReadOnlySnapshot(const ReadOnlySnapshot&) = delete;
  ReadOnlySnapshot& operator=(const ReadOnlySnapshot&) = delete;

 private:
  friend QVariant selectValueReadOnly(ReadOnlySnapshot&, const QString&, const SqlParams&);
  struct Handles;
  std::unique_ptr<Handles> h_;
};

// The same as above, inside the snapshot; a statement that fails leaves
// the snapshot usable for the next.
QVariant selectValueReadOnly(ReadOnlySnapshot& snapshot, const QString& sql,
                             const SqlParams& params);

}  // namespace platform
