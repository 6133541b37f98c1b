#pragma once
// One statement in a read-committed transaction of its own, on the
// attachment of a QIBASE connection.
//
// Qt's Firebird driver starts every transaction with Firebird's default
// parameters (snapshot isolation, waiting without end for a row another
// connection holds) and offers no way to ask for others. With several
// workstations on one server a short statement should see what the others
// committed and not wait forever for them, so this starts the transaction
// through the Firebird client library itself, on the driver's own
// attachment (QSqlDriver::handle()): read committed (the latest committed
// version of a row, without waiting for readers), waiting at most
// lockWaitSeconds for a row another transaction changed; when that
// transaction commits during the wait, Firebird 3 refuses the statement
// as a conflict (see ReadCommittedResult::conflict) and it may be tried
// again at once.
//
//   const platform::ReadCommittedResult r =
//       platform::ExecReadCommitted(db, "UPDATE NAPLO SET ID_BNO = :BNO WHERE ...", params);
//   if (r.outcome == platform::ReadCommittedResult::NotStarted) ...  // no transaction
//   else if (r.outcome == platform::ReadCommittedResult::Failed) ...  // rolled back: r.error
//
// The statement runs on the same attachment as the driver's own queries,
// in a transaction the driver does not know of: it neither sees nor waits
// for work of a transaction left open through the driver, so callers run
// it with none open.

#include <QSqlDatabase>
#include <QString>

#include "DatabaseError.h"
#include "SqlParams.h"

namespace platform {

struct ReadCommittedResult {
  enum Outcome {
    Done,        // executed and committed
    Failed,      // the statement or the commit failed; rolled back
    NotStarted,  // no transaction could be started (no connection)
  };
  Outcome outcome = NotStarted;
  QString error;  // the database's message (for the user: DatabaseErrorText)
  // Another transaction changed a row the statement writes: it held it
  // longer than the wait, or committed while the statement waited (this
  // server does not restart the statement then; another try does).
  bool conflict = false;
  bool connectionLost = false;
  // What the error means, by its codes (for DatabaseErrorText).
  DatabaseFault fault = DatabaseFault::Other;
};

// Runs sql with its named parameters (":NAME", bound from params as
// prepareWithParams binds them; a missing one is NULL; with no params the
// text runs as it stands, colons and all) in a read-committed
// transaction of its own on db, and commits it. A statement that returns
// rows is executed and its rows are left unread.
ReadCommittedResult ExecReadCommitted(const QSqlDatabase& db, const QString& sql,
                                      const SqlParams& params = SqlParams(),
                                      int lockWaitSeconds = 10);

}  // namespace platform
