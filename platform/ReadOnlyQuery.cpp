/*
 * Evaluates a query inside a read-only Firebird transaction and returns the first column of its
 * first row as a double, never committing anything. selectValueReadOnly checks the parameters,
 * takes the attachment behind the Qt connection and starts a read-committed transaction that it
 * rolls back when done. ReadOnlySnapshot instead holds one snapshot transaction from construction
 * to destruction, so each query run through it sees the same committed state. Both paths end in
 * RunReadOnly, which prepares the statement, binds inputs natively or as text, points the first
 * output column at a double and executes according to the statement type. Failures are thrown as
 * DataSetError.
 */
#include "ReadOnlyQuery.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QStringList>
#include <QTime>
#include <ibase.h>

#include <cstdlib>
#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

#include "FieldDef.h"
#include "FirebirdClient.h"

namespace platform {

namespace {

constexpr unsigned short kDialect = SQL_DIALECT_V6;

// What the user is told of a failure: its meaning by its codes, the
// database's words below (DatabaseErrorText).
QString statusText(const ISC_STATUS* status) {
  const QString text = firebird::statusText(status, QStringLiteral(" "));
  return text.isEmpty() ? QStringLiteral("Ismeretlen adatbázis-hiba.")
                        : DatabaseErrorText(text, QString(), {}, nullptr, firebird::FaultOf(status));
}

struct SqlDa {
  XSQLDA* da = nullptr;
  explicit SqlDa(int n) { resize(n); }
  ~SqlDa() { std::free(da); }
  SqlDa(const SqlDa&) = delete;
  SqlDa& operator=(const SqlDa&) = delete;
  // Frees the old block, so earlier pointers into it become invalid. At least one variable is
  // allocated.
  void resize(int n) {
    std::free(da);
    n = std::max(1, n);
    da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
  }
};

// A parameter value as text the server converts to the parameter's type.
QByteArray paramText(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QDateTime:
      return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QTime:
      return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::Bool:
      return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
      return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
      return v.toByteArray();
    default:
      return v.toString().toUtf8();
  }
}

// Puts the value into the parameter in the parameter's own type when it
// is a date, a whole number (no scale) or a floating-point number and the
// value is of a kind that fits; false leaves the parameter alone.
bool NativeValue(XSQLVAR& var, const QVariant& v, QByteArray& buf) {
  const int t = var.sqltype & ~1;
  const int id = v.metaType().id();
  const bool number = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong ||
                      id == QMetaType::ULongLong || id == QMetaType::Short ||
                      id == QMetaType::UShort || id == QMetaType::Double ||
                      id == QMetaType::Float || id == QMetaType::Bool;
  const bool whole = number && id != QMetaType::Double && id != QMetaType::Float;
  // buf is the caller's per-variable buffer, which keeps the data alive until execution; bit 1
  // makes the client read sqlind.
  auto put = [&](const void* data, int size) {
    buf = QByteArray(static_cast<const char*>(data), size);
    var.sqldata = buf.data();
    var.sqllen = short(size);
    var.sqltype = t | 1;
  };
  // A QDateTime given for a DATE contributes only its date.
  if (t == SQL_TYPE_DATE && (id == QMetaType::QDate || id == QMetaType::QDateTime)) {
    const QDate d = id == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    ISC_DATE date = 0;
    isc_encode_sql_date(&tm, &date);
    put(&date, sizeof date);
    return true;
  }
  if (var.sqlscale == 0 && whole) {
    if (t == SQL_SHORT) {
      const short n = short(v.toInt());
      put(&n, sizeof n);
      return true;
    }
    if (t == SQL_LONG) {
      const ISC_LONG n = ISC_LONG(v.toLongLong());
      put(&n, sizeof n);
      return true;
    }
    if (t == SQL_INT64) {
      const ISC_INT64 n = v.toLongLong();
      put(&n, sizeof n);
      return true;
    }
  }
  if (number && t == SQL_DOUBLE) {
    const double n = v.toDouble();
    put(&n, sizeof n);
    return true;
  }
  if (number && t == SQL_FLOAT) {
    // A double sent to a FLOAT parameter is narrowed to float.
    const float n = float(v.toDouble());
    put(&n, sizeof n);
    return true;
  }
  return false;
}

bool isTextType(int sqltype) {
  const int t = sqltype & ~1;
  return t == SQL_TEXT || t == SQL_VARYING;
}

// The attachment of a Firebird connection of the QIBASE driver.
isc_db_handle Attachment(const QSqlDatabase& db) {
  // Throws instead of returning a null handle, so callers never start a transaction on nothing.
  if (!db.isOpen() || !db.driver())
    throw DataSetError(QStringLiteral("Nincs nyitott adatbázis-kapcsolat."));
  const isc_db_handle h = firebird::attachment(db);
  if (!h) throw DataSetError(QStringLiteral("Az adatbázis-kapcsolat nem Firebird-kapcsolat."));
  return h;
}

// A parameter the caller does not supply is an error of the statement.
void CheckParams(const QString& sql, const SqlParams& params) {
  if (const QStringList unknown = unknownParams(sql, params); !unknown.isEmpty()) {
    QStringList known;
    // Names are listed with a colon and in upper case, so the message can be compared with the
    // SQL.
    for (const SqlParam& p : params.list()) known << QLatin1Char(':') + p.name.toUpper();
    throw DataSetError(
        QStringLiteral("ismeretlen paraméter: :%1 (a program ezeket adja: %2)")
            .arg(unknown.join(QStringLiteral(", :")),
                 known.isEmpty() ? QStringLiteral("egyet sem") : known.join(QStringLiteral(", "))));
  }
}

// Starts a read-only transaction on the attachment: read committed, or a
// snapshot of the database as it is now.
isc_tr_handle StartReadOnly(isc_db_handle& dbh, bool snapshot) {
  ISC_STATUS_ARRAY status;
  // isc_tpb_nowait makes a lock conflict fail at once instead of waiting. Read committed with
  // rec_version reads each row's latest committed version, while concurrency fixes one snapshot
  // when the transaction starts.
  static const char readCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                       isc_tpb_rec_version, isc_tpb_nowait};
  static const char concurrency[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                     isc_tpb_nowait};
  isc_tr_handle tr = 0;
  const char* tpb = snapshot ? concurrency : readCommitted;
  const short size = snapshot ? short(sizeof concurrency) : short(sizeof readCommitted);
  // A nonzero return means failure, and no handle is returned.
  if (isc_start_transaction(status, &tr, 1, &dbh, size, tpb)) throw DataSetError(statusText(status));
  return tr;
}

void RollBack(isc_tr_handle& tr) {
  ISC_STATUS_ARRAY status;
  // Zeroing tr makes a second call do nothing.
  if (tr) isc_rollback_transaction(status, &tr);
  tr = 0;
}

// Runs the statement in the read-only transaction tr and gives the first
// column of its first row.
QVariant RunReadOnly(isc_db_handle& dbh, isc_tr_handle& tr, const QString& sql,
                     const SqlParams& params) {
  ISC_STATUS_ARRAY status;
  auto fail = [&status]() -> DataSetError { return DataSetError(statusText(status)); };
  isc_stmt_handle st = 0;
  // Whatever happens below, the statement is freed.
  struct Cleanup {
    isc_stmt_handle* st;
    ~Cleanup() {
      ISC_STATUS_ARRAY s;
      if (*st) isc_dsql_free_statement(s, st, DSQL_drop);
    }
  } cleanup{&st};

  const ParsedSql parsed = parseNamedParams(sql);
  const QByteArray text = parsed.text.toUtf8();
  if (isc_dsql_allocate_statement(status, &dbh, &st)) throw fail();

  SqlDa out(1);
  // Prepare describes at most one output column here; more columns need a larger block and a
  // second describe.
  if (isc_dsql_prepare(status, &tr, &st, 0, text.constData(), kDialect, out.da)) throw fail();
  if (out.da->sqld > out.da->sqln) {
    out.resize(out.da->sqld);
    if (isc_dsql_describe(status, &st, kDialect, out.da)) throw fail();
  }

  // The kind of statement.
  const char info[] = {isc_info_sql_stmt_type};
  char res[16] = {};
  if (isc_dsql_sql_info(status, &st, short(sizeof info), info, short(sizeof res), res))
    throw fail();
  // An absent type stays 0, and such a statement takes the plain execute path.
  int stmtType = 0;
  if (res[0] == isc_info_sql_stmt_type) {
    const short len = short(isc_vax_integer(res + 1, 2));
    stmtType = int(isc_vax_integer(res + 3, len));
  }

  // Input: dates, whole numbers and floating-point numbers in the type the
  // statement expects them in (a value the server had to convert would be
  // converted again at every use); anything else as text, converted by the
  // server.
  SqlDa in(int(parsed.names.size()));
  if (isc_dsql_describe_bind(status, &st, kDialect, in.da)) throw fail();
  if (in.da->sqld > in.da->sqln) {
    in.resize(in.da->sqld);
    if (isc_dsql_describe_bind(status, &st, kDialect, in.da)) throw fail();
  }
  std::vector<QByteArray> inData(static_cast<size_t>(in.da->sqld));
  std::vector<short> inNull(static_cast<size_t>(in.da->sqld), 0);
  for (int i = 0; i < in.da->sqld; ++i) {
    XSQLVAR& var = in.da->sqlvar[i];
    const QString name = i < parsed.names.size() ? parsed.names[i] : QString();
    const QVariant v = bindValue(params.find(name));
    var.sqlind = &inNull[size_t(i)];
    // A NULL needs a valid buffer and indicator -1; its bytes are not read.
    if (v.isNull() || !v.isValid()) {
      inNull[size_t(i)] = -1;
      var.sqltype |= 1;
      inData[size_t(i)] = QByteArray(std::max<int>(var.sqllen, 1) + 2, '\0');
      var.sqldata = inData[size_t(i)].data();
      continue;
    }
    if (NativeValue(var, v, inData[size_t(i)])) continue;
    // A text parameter keeps its sqlsubtype (its character set); any other type has it cleared
    // before being re-described as text.
    if (!isTextType(var.sqltype)) var.sqlsubtype = 0;
    var.sqltype = SQL_TEXT | 1;
    var.sqlscale = 0;
    const QByteArray text = paramText(v);
    // Empty text gets a one-byte buffer while sqllen stays 0.
    inData[size_t(i)] = text.isEmpty() ? QByteArray(1, '\0') : text;
    var.sqldata = inData[size_t(i)].data();
    var.sqllen = short(text.size());
  }

  // Output: the first column as a double; the others fetched as they are.
  const int columns = out.da->sqld;
  std::vector<std::vector<char>> outData(static_cast<size_t>(columns));
  // Every indicator starts at -1, so a column the server never fills reads as NULL.
  std::vector<short> outNull(static_cast<size_t>(columns), -1);
  double first = 0;
  for (int c = 0; c < columns; ++c) {
    XSQLVAR& var = out.da->sqlvar[c];
    if (c == 0) {
      const int t = var.sqltype & ~1;
      // Blob and array columns cannot be coerced to a double.
      if (t == SQL_BLOB || t == SQL_ARRAY)
        throw DataSetError(QStringLiteral("A lekérdezés első oszlopa nem szám."));
      // The server converts the first column to a double, whatever its declared type or scale.
      var.sqltype = SQL_DOUBLE | 1;
      var.sqlscale = 0;
      var.sqlsubtype = 0;
      var.sqllen = short(sizeof(double));
      var.sqldata = reinterpret_cast<char*>(&first);
    } else {
      const bool varying = (var.sqltype & ~1) == SQL_VARYING;
      // Room for sqllen, plus the 2-byte length prefix of VARYING, plus 8 spare bytes.
      outData[size_t(c)].assign(size_t(var.sqllen) + (varying ? 2 : 0) + 8, 0);
      var.sqldata = outData[size_t(c)].data();
    }
    var.sqlind = &outNull[size_t(c)];
  }

  bool row = false;
  XSQLDA* inDa = in.da->sqld > 0 ? in.da : nullptr;
  if (stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd) {
    if (isc_dsql_execute(status, &tr, &st, kDialect, inDa)) throw fail();
    if (columns > 0) {
      // 0 is a row and 100 means there is none; any other code is an error.
      const ISC_STATUS fetched = isc_dsql_fetch(status, &st, kDialect, out.da);
      if (fetched == 0)
        row = true;
      else if (fetched != 100)
        throw fail();
    }
  } else if (stmtType == isc_info_sql_stmt_exec_procedure && columns > 0) {
    // A procedure with outputs returns its single row through execute2, without a cursor.
    if (isc_dsql_execute2(status, &tr, &st, kDialect, inDa, out.da)) throw fail();
    row = true;
  } else {
    // Other statements run but return nothing; the read-only transaction never commits them.
    if (isc_dsql_execute(status, &tr, &st, kDialect, inDa)) throw fail();
  }
  // No row, no column or a NULL first value all give an invalid QVariant.
  if (!row || columns == 0 || outNull[0] < 0) return QVariant();
  return QVariant(first);
}

}  // namespace

QVariant selectValueReadOnly(const QSqlDatabase& db, const QString& sql,
                             const SqlParams& params) {
  if (!db.isOpen() || !db.driver())
    throw DataSetError(QStringLiteral("Nincs nyitott adatbázis-kapcsolat."));
  // The parameters are checked before any transaction starts, so a bad name costs no round trip.
  CheckParams(sql, params);
  isc_db_handle dbh = Attachment(db);
  isc_tr_handle tr = StartReadOnly(dbh, false);
  // nothing is committed, whatever the statement tried
  const auto rollBack = qScopeGuard([&tr] { RollBack(tr); });
  return RunReadOnly(dbh, tr, sql, params);
}

struct ReadOnlySnapshot::Handles {
  // Both handles live as long as the object; the transaction is held open throughout.
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
};

// If StartReadOnly throws, no transaction exists and h_ is freed with the half-built object.
ReadOnlySnapshot::ReadOnlySnapshot(const QSqlDatabase& db) : h_(std::make_unique<Handles>()) {
  h_->db = Attachment(db);
  h_->tr = StartReadOnly(h_->db, true);
}

// Rollback ends the snapshot; nothing done through it is ever committed.
ReadOnlySnapshot::~ReadOnlySnapshot() { RollBack(h_->tr); }

QVariant selectValueReadOnly(ReadOnlySnapshot& snapshot, const QString& sql,
                             const SqlParams& params) {
  // The connection is not checked again here; the attachment was checked when the snapshot was
  // made.
  CheckParams(sql, params);
  return RunReadOnly(snapshot.h_->db, snapshot.h_->tr, sql, params);
}

}  // namespace platform
