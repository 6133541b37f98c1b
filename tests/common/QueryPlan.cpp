/*
 * Asks the server for a statement's plan by preparing the statement with the Firebird client API
 * directly and querying only its plan, so nothing is executed. The preparation runs in its own
 * short read-only transaction on the connection's attachment. Any failed call throws with the
 * server's status text, and that transaction is always rolled back.
 */
#include "QueryPlan.h"

#include <QStringList>
#include <ibase.h>

#include <stdexcept>
#include <vector>

#include "FirebirdClient.h"
#include "SqlParams.h"

namespace queryplan {

namespace {

std::runtime_error Failure(const ISC_STATUS* status) {
  return std::runtime_error(platform::firebird::statusText(status, QStringLiteral(" ")).toStdString());
}

}  // namespace

QString Plan(const QSqlDatabase& db, const QString& sql) {
  isc_db_handle dbh = platform::firebird::attachment(db);
  if (!dbh) throw std::runtime_error("not a Firebird connection");

  ISC_STATUS_ARRAY status;
  static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                             isc_tpb_rec_version, isc_tpb_nowait};
  isc_tr_handle tr = 0;
  if (isc_start_transaction(status, &tr, 1, &dbh, short(sizeof tpb), tpb)) throw Failure(status);
  isc_stmt_handle st = 0;
  // Declared once both handles are zeroed, so that every later throw frees the statement and then
  // rolls back the transaction; a handle still at zero is skipped.
  struct Cleanup {
    isc_tr_handle* tr;
    isc_stmt_handle* st;
    ~Cleanup() {
      ISC_STATUS_ARRAY s;
      if (*st) isc_dsql_free_statement(s, st, DSQL_drop);
      if (*tr) isc_rollback_transaction(s, tr);
    }
  } cleanup{&tr, &st};

  const QByteArray text = platform::parseNamedParams(sql).text.toUtf8();
  if (isc_dsql_allocate_statement(status, &dbh, &st)) throw Failure(status);
  if (isc_dsql_prepare(status, &tr, &st, 0, text.constData(), SQL_DIALECT_V6, nullptr))
    throw Failure(status);

  const char info[] = {isc_info_sql_get_plan};
  std::vector<char> res(32000);
  if (isc_dsql_sql_info(status, &st, short(sizeof info), info, short(res.size()), res.data()))
    throw Failure(status);
  // The reply is the item code, a two-byte little-endian length, then the text; for example, bytes
  // 0x10 0x00 mean 16 characters from the fourth byte. A reply that does not start with the plan
  // item gives an empty plan.
  if (res[0] != isc_info_sql_get_plan) return QString();
  const int len = int(isc_vax_integer(res.data() + 1, 2));
  return QString::fromUtf8(res.data() + 3, len).simplified();
}

}  // namespace queryplan
