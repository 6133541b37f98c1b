/*
 * Helpers for the Firebird client API behind Qt's QIBASE driver: getting the raw attachment handle
 * from a Qt connection, turning a status vector into readable text, and sorting a status vector
 * into the program's DatabaseFault kinds.
 */
#include "FirebirdClient.h"

#include <cerrno>

#include <QList>
#include <QSqlDriver>
#include <QVariant>

namespace platform::firebird {

// Returns 0 unless the connection is open on QIBASE and the driver's handle variant holds exactly
// an isc_db_handle.
isc_db_handle attachment(const QSqlDatabase& db) {
  if (!db.isOpen() || !db.driver() || db.driverName() != QLatin1String("QIBASE")) return 0;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || h.metaType() != QMetaType::fromType<isc_db_handle>()) return 0;
  return *static_cast<const isc_db_handle*>(h.constData());
}

QString statusText(const ISC_STATUS* status, const QString& separator) {
  QString text;
  char buf[1024];
  const ISC_STATUS* p = status;
  // fb_interpret writes one message into buf and advances p; the loop joins the trimmed messages
  // with separator until it returns 0.
  while (fb_interpret(buf, sizeof buf, &p) > 0) {
    if (!text.isEmpty()) text += separator;
    text += QString::fromUtf8(buf).trimmed();
  }
  return text;
}

// Collects the isc_arg_gds codes by stepping two slots per argument, or three for isc_arg_cstring
// (type, length, pointer). Checks run in priority order, so a status holding both a lock conflict
// and a network error gives ConnectionLost.
DatabaseFault FaultOf(const ISC_STATUS* status) {
  QList<ISC_STATUS> codes;
  bool diskFull = false;
  for (int i = 0; i + 1 < ISC_STATUS_LENGTH && status[i] != isc_arg_end;) {
    if (status[i] == isc_arg_gds) codes << status[i + 1];
    // The system's own error of a failed write: no room left.
    if (status[i] == isc_arg_unix && status[i + 1] == ENOSPC) diskFull = true;
    i += status[i] == isc_arg_cstring ? 3 : 2;
  }
  const auto any = [&codes](std::initializer_list<ISC_STATUS> wanted) {
    for (const ISC_STATUS c : wanted)
      if (codes.contains(c)) return true;
    return false;
  };
  if (any({isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost,
           isc_lost_db_connection, isc_att_shutdown, isc_shutdown}))
    return DatabaseFault::ConnectionLost;
  if (diskFull) return DatabaseFault::DiskFull;
  if (any({isc_read_only_database})) return DatabaseFault::ReadOnly;
  if (any({isc_lock_timeout, isc_update_conflict, isc_lock_conflict, isc_deadlock}))
    return DatabaseFault::Conflict;
  if (any({isc_unique_key_violation, isc_no_dup})) return DatabaseFault::DuplicateKey;
  return DatabaseFault::Other;
}

}  // namespace platform::firebird
