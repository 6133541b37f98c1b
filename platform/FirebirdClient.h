#pragma once
// What the platform's own calls to the Firebird client library share (the
// read-committed statements, the read-only list queries): the attachment
// behind a connection of Qt's QIBASE driver, on which they run beside the
// driver's own transactions, and the words and codes of a status vector.
// Include it only where ibase.h is at hand.

#include <QSqlDatabase>
#include <QString>
#include <ibase.h>

#include "DatabaseError.h"

namespace platform::firebird {

// The attachment of an open connection of the QIBASE driver; 0 when the
// connection is not open or not a Firebird one.
isc_db_handle attachment(const QSqlDatabase& db);

// The messages of a status vector, each as the client library words it
// (without surrounding blanks), joined by `separator`; empty when it holds
// none.
QString statusText(const ISC_STATUS* status, const QString& separator);

// What the error of a status vector means to the clerk, by its error codes
// (Other when none of them tells; DatabaseErrorText reads the words then).
DatabaseFault FaultOf(const ISC_STATUS* status);

}  // namespace platform::firebird
