/*
 * Runs one SQL statement through the Firebird client API in a transaction it starts itself on the
 * attachment behind a QSqlDatabase, then commits it or rolls it back. ExecReadCommitted builds the
 * transaction parameter block, prepares the statement, asks its type and describes its inputs into
 * an Sqlda. Bind converts each named parameter to the bytes the client expects, and may create a
 * blob inside the same transaction. A procedure call gets an output area from MakeRoom. Every
 * failure reaches one cleanup path that frees the statement and rolls back; Status holds the
 * vector each call fills and its text.
 */
#include "ReadCommitted.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <QVariant>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "FirebirdClient.h"
#include "Formatter.h"

namespace platform {

namespace {

// ISC_DATE counts days from this date, so daysTo gives the stored value: 1858-11-18 is 1.
const QDate kBaseDate(1858, 11, 17);  // day 0 of Firebird's dates

// A status vector and what it says.
struct Status {
  ISC_STATUS_ARRAY v{};

  // A zeroed vector means success; after an error v[0] is 1 and v[1] holds the error code.
  bool failed() const { return v[0] == 1 && v[1] != 0; }

  QString text() const { return firebird::statusText(v, QStringLiteral(" - ")); }

};

// An XSQLDA with room for n variables and the buffers its variables point
// to; freed with it.
class Sqlda {
 public:
  explicit Sqlda(int n) { allocate(n); }
  ~Sqlda() { std::free(da_); }
  Sqlda(const Sqlda&) = delete;
  Sqlda& operator=(const Sqlda&) = delete;

  // The block is zeroed, with room for at least one variable, so a statement with no parameters
  // still gets a valid XSQLDA. sqln is its capacity; describe fills sqld.
  void allocate(int n) {
    std::free(da_);
    n = std::max(1, n);
    da_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    da_->version = SQLDA_VERSION1;
    da_->sqln = short(n);
    buffers_.clear();
    indicators_.assign(size_t(n), 0);
  }
  XSQLDA* get() const { return da_; }
  int count() const { return da_->sqld; }
  // When describe reports more variables than there is room for, the caller reallocates and
  // describes again.
  bool fits() const { return da_->sqld <= da_->sqln; }
  XSQLVAR& var(int i) { return da_->sqlvar[i]; }

  // Gives variable i the bytes as its data (kept alive here) and an
  // indicator; null marks the value NULL.
  void set(int i, QByteArray bytes, bool null) {
    buffers_.push_back(std::move(bytes));
    XSQLVAR& x = var(i);
    x.sqldata = buffers_.back().data();
    x.sqltype = short(x.sqltype | 1);
    indicators_[size_t(i)] = null ? -1 : 0;
    // indicators_ is sized once in allocate and never grows, so this address stays valid until
    // execution.
    x.sqlind = &indicators_[size_t(i)];
  }

 private:
  XSQLDA* da_ = nullptr;
  std::vector<QByteArray> buffers_;  // a QByteArray keeps its data where it is when moved
  std::vector<short> indicators_;
};

template <typename T>
QByteArray BytesOf(const T& value) {
  return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The text a value is bound as where the statement expects text.
QByteArray TextOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QByteArray:
      return v.toByteArray();
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::Double:
    case QMetaType::Float:
      return QByteArray::number(v.toDouble(), 'g', 17);
    default:
      return v.toString().toUtf8();
  }
}

// An invalid QDate or QDateTime binds NULL instead of a meaningless day count.
bool IsNull(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QDate) return !v.toDate().isValid();
  if (v.typeId() == QMetaType::QDateTime) return !v.toDateTime().isValid();
  return false;
}

// Binds value to input variable i, converting it to what the statement
// expects there. False with *error when it cannot.
bool Bind(Sqlda& in, int i, const QVariant& value, isc_db_handle* db, isc_tr_handle* tr,
          QString* error) {
  XSQLVAR& x = in.var(i);
  const int type = x.sqltype & ~1;
  if (IsNull(value)) {
    // The contents are ignored under indicator -1. The buffer needs at least sqllen bytes, at
    // least 8, plus 2 for a varying length prefix.
    in.set(i, QByteArray(std::max<int>(x.sqllen, 8) + 2, '\0'), true);
    return true;
  }
  switch (type) {
    case SQL_TEXT:
    case SQL_VARYING: {
      const QByteArray text = TextOf(value);
      // sqllen is a short, so this is the longest text it can describe.
      if (text.size() > 32767) {
        *error = QStringLiteral("A szöveg túl hosszú (%1 bájt).").arg(text.size());
        return false;
      }
      // As fixed text of exactly its own length, the value needs no length prefix, even for a
      // VARCHAR parameter.
      x.sqltype = SQL_TEXT;  // the character set (sqlsubtype) stays as described
      x.sqllen = short(text.size());
      // Empty text gets a one-byte buffer so sqldata is not null while sqllen stays 0.
      in.set(i, text.isEmpty() ? QByteArray(1, '\0') : text, false);
      return true;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
      // A fraction is rounded to the parameter's decimals by the program's
      // one rounding (1.005 into two decimals is 1.01).
      const int id = value.metaType().id();
      const bool fraction = id == QMetaType::Double || id == QMetaType::Float;
      // The scale stays as described, so the server reads n with the parameter's decimals. A
      // double bound to a column without a scale is rounded to a whole number. Sending INT64
      // serves SMALLINT, INTEGER and BIGINT alike.
      const ISC_INT64 n =
          x.sqlscale < 0 || fraction
              ? ISC_INT64(formatter::roundHalfAwayScaled(value.toDouble(), -x.sqlscale))
              : ISC_INT64(value.toLongLong());
      x.sqltype = SQL_INT64;
      x.sqllen = sizeof(ISC_INT64);
      in.set(i, BytesOf(n), false);
      return true;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      const double d = value.toDouble();
      // Every floating type is bound as a double.
      x.sqltype = SQL_DOUBLE;
      x.sqllen = sizeof(double);
      x.sqlscale = 0;
      in.set(i, BytesOf(d), false);
      return true;
    }
    case SQL_TYPE_DATE: {
      const ISC_DATE d = ISC_DATE(kBaseDate.daysTo(value.toDate()));
      in.set(i, BytesOf(d), false);
      return true;
    }
    case SQL_TYPE_TIME: {
      // ISC_TIME counts ten-thousandths of a second: 00:00:01.5 is 1500 ms, stored as 15000.
      const ISC_TIME t = ISC_TIME(QTime(0, 0).msecsTo(value.toTime()) * 10);
      in.set(i, BytesOf(t), false);
      return true;
    }
    case SQL_TIMESTAMP: {
      // A QDate given for a timestamp becomes midnight of that day.
      const QDateTime dt = value.typeId() == QMetaType::QDate
                               ? QDateTime(value.toDate(), QTime(0, 0))
                               : value.toDateTime();
      ISC_TIMESTAMP ts;
      ts.timestamp_date = ISC_DATE(kBaseDate.daysTo(dt.date()));
      ts.timestamp_time = ISC_TIME(QTime(0, 0).msecsTo(dt.time()) * 10);
      in.set(i, BytesOf(ts), false);
      return true;
    }
    case SQL_BOOLEAN: {
      const FB_BOOLEAN b = value.toBool() ? FB_TRUE : FB_FALSE;
      in.set(i, BytesOf(b), false);
      return true;
    }
    case SQL_NULL:  // "? IS NULL": only the indicator counts
      in.set(i, QByteArray(8, '\0'), false);
      return true;
    case SQL_BLOB: {
      const QByteArray bytes = TextOf(value);
      Status st;
      isc_blob_handle blob = 0;
      ISC_QUAD id{};
      // The blob belongs to transaction tr, so a rollback discards it along with the statement.
      isc_create_blob2(st.v, db, tr, &blob, &id, 0, nullptr);
      for (qsizetype at = 0; !st.failed() && at < bytes.size(); at += 16384) {
        // The segment length is an unsigned short, so 40000 bytes go in as 16384, 16384 and 7232.
        const auto n = static_cast<unsigned short>(std::min<qsizetype>(16384, bytes.size() - at));
        isc_put_segment(st.v, &blob, n, bytes.constData() + at);
      }
      if (st.failed()) {
        *error = st.text();
        // A separate vector keeps the first error's text intact.
        Status ignored;
        if (blob) isc_cancel_blob(ignored.v, &blob);
        return false;
      }
      isc_close_blob(st.v, &blob);
      if (st.failed()) {
        *error = st.text();
        return false;
      }
      // The parameter carries the blob's id, not its bytes.
      in.set(i, BytesOf(id), false);
      return true;
    }
    default:
      *error = QStringLiteral("Nem köthető paramétertípus: %1").arg(type);
      return false;
  }
}

// Room for every output variable (the outputs of EXECUTE PROCEDURE, which
// are read and thrown away).
void MakeRoom(Sqlda& out) {
  for (int i = 0; i < out.count(); ++i) {
    XSQLVAR& x = out.var(i);
    // VARYING needs 2 more bytes for its length prefix; any other type gets at least 8 bytes.
    const int size = (x.sqltype & ~1) == SQL_VARYING ? x.sqllen + 2 : std::max<int>(x.sqllen, 8);
    out.set(i, QByteArray(size, '\0'), false);
  }
}

// The reply is the item byte, a 2-byte little-endian length, then the value. The function gives 0
// on failure or an unexpected item.
int StatementType(Status& st, isc_stmt_handle* stmt) {
  const char items[] = {isc_info_sql_stmt_type};
  char buf[16] = {};
  isc_dsql_sql_info(st.v, stmt, sizeof items, items, sizeof buf, buf);
  if (st.failed() || buf[0] != isc_info_sql_stmt_type) return 0;
  const short len = short(isc_vax_integer(buf + 1, 2));
  return int(isc_vax_integer(buf + 3, len));
}

}  // namespace

ReadCommittedResult ExecReadCommitted(const QSqlDatabase& db, const QString& sql,
                                      const SqlParams& params, int lockWaitSeconds) {
  ReadCommittedResult r;
  isc_db_handle attachment = firebird::attachment(db);
  if (!attachment) {
    r.error = QStringLiteral("Nincs nyitott adatbázis-kapcsolat.");
    return r;
  }

  // Read committed, newest committed version of a row, writing; a row
  // another transaction changed is waited for, at most lockWaitSeconds.
  QByteArray tpb;
  tpb += char(isc_tpb_version3);
  tpb += char(isc_tpb_write);
  tpb += char(isc_tpb_read_committed);
  tpb += char(isc_tpb_rec_version);
  tpb += char(isc_tpb_wait);
  // The timeout is a length byte of 4 followed by the seconds, little-endian: 10 becomes 0A 00 00
  // 00. Without it, isc_tpb_wait waits with no limit.
  if (lockWaitSeconds > 0) {
    tpb += char(isc_tpb_lock_timeout);
    tpb += char(4);
    for (int b = 0; b < 4; ++b) tpb += char((lockWaitSeconds >> (8 * b)) & 0xFF);
  }
  Status st;
  isc_tr_handle tr = 0;
  isc_start_transaction(st.v, &tr, 1, &attachment, static_cast<unsigned short>(tpb.size()),
                        tpb.constData());
  if (st.failed()) {
    r.error = st.text();
    // outcome stays NotStarted here.
    r.fault = firebird::FaultOf(st.v);
    r.connectionLost = r.fault == DatabaseFault::ConnectionLost;
    return r;
  }

  // Without parameters the text runs as it is: a procedure's body names
  // its own variables with colons too.
  const ParsedSql parsed = params.count() > 0 ? parseNamedParams(sql) : ParsedSql{sql, {}};
  const QByteArray text = parsed.text.toUtf8();
  isc_stmt_handle stmt = 0;
  QString error;
  // Records the first failure's text and what it means; conflict is set only here.
  const auto failed = [&](Status& s) {
    if (!s.failed()) return false;
    error = s.text();
    r.fault = firebird::FaultOf(s.v);
    r.conflict = r.fault == DatabaseFault::Conflict;
    r.connectionLost = r.fault == DatabaseFault::ConnectionLost;
    return true;
  };

  bool ok = false;
  // Each step breaks out to the single cleanup below, so a statement or transaction is never left
  // open.
  do {
    isc_dsql_allocate_statement(st.v, &attachment, &stmt);
    if (failed(st)) break;
    isc_dsql_prepare(st.v, &tr, &stmt, 0, text.constData(), SQL_DIALECT_V6, nullptr);
    if (failed(st)) break;
    const int type = StatementType(st, &stmt);
    if (failed(st)) break;

    // There is initially room for one variable per named parameter; a "?" in the text can add
    // more.
    Sqlda in(int(parsed.names.size()));
    isc_dsql_describe_bind(st.v, &stmt, SQL_DIALECT_V6, in.get());
    if (failed(st)) break;
    if (!in.fits()) {
      in.allocate(in.count());
      isc_dsql_describe_bind(st.v, &stmt, SQL_DIALECT_V6, in.get());
      if (failed(st)) break;
    }
    bool bound = true;
    for (int i = 0; i < in.count() && bound; ++i) {
      // Variables beyond the named list, and every variable when no parameters were given, are
      // bound NULL.
      const QVariant value =
          i < parsed.names.size() ? bindValue(params.find(parsed.names[i])) : QVariant();
      bound = Bind(in, i, value, &attachment, &tr, &error);
    }
    if (!bound) break;

    // A procedure's outputs must be received by execute2; they are then discarded.
    if (type == isc_info_sql_stmt_exec_procedure) {
      Sqlda out(1);
      isc_dsql_describe(st.v, &stmt, SQL_DIALECT_V6, out.get());
      if (failed(st)) break;
      if (!out.fits()) {
        out.allocate(out.count());
        isc_dsql_describe(st.v, &stmt, SQL_DIALECT_V6, out.get());
        if (failed(st)) break;
      }
      MakeRoom(out);
      isc_dsql_execute2(st.v, &tr, &stmt, SQL_DIALECT_V6, in.count() ? in.get() : nullptr,
                        out.count() ? out.get() : nullptr);
    } else {
      isc_dsql_execute(st.v, &tr, &stmt, SQL_DIALECT_V6, in.count() ? in.get() : nullptr);
    }
    if (failed(st)) break;
    // The statement is dropped before the commit. Zeroing stmt keeps the cleanup from dropping it
    // twice.
    isc_dsql_free_statement(st.v, &stmt, DSQL_drop);
    stmt = 0;
    if (failed(st)) break;
    isc_commit_transaction(st.v, &tr);
    if (failed(st)) break;
    ok = true;
  } while (false);

  if (ok) {
    r.outcome = ReadCommittedResult::Done;
    return r;
  }
  // Errors during cleanup go to a separate vector so they do not replace the message already
  // recorded.
  Status ignored;
  if (stmt) isc_dsql_free_statement(ignored.v, &stmt, DSQL_drop);
  if (tr) isc_rollback_transaction(ignored.v, &tr);
  r.outcome = ReadCommittedResult::Failed;
  r.error = error.isEmpty() ? QStringLiteral("Ismeretlen adatbázis-hiba.") : error;
  return r;
}

}  // namespace platform
