// Rows and fields: the provider, the fields, open/close/refresh, calculated
// and look-up fields, the cursor, editing and the change log. Ordering,
// filters and search are in ClientDataSetOrder.cpp, writing back in
// ClientDataSetApply.cpp.
#include "ClientDataSet.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "ClientDataSetPrivate.h"
#include "DatabaseError.h"
#include "FilterExpr.h"
#include "Formatter.h"
#include "Transaction.h"

namespace platform {

using detail::isNullValue;
using detail::numericKey;
using detail::Restore;
using detail::sameValue;
using detail::textOf;

namespace {

// Maps the Qt metatype id a driver reports for a result column to a FieldType: signed and unsigned
// integers of one width share a type, Float joins Double, and any id not listed (QString among
// them) becomes Text.
FieldType typeFromMeta(int id) {
  switch (id) {
    case QMetaType::Short:
    case QMetaType::UShort:
      return FieldType::Int16;
    case QMetaType::Int:
    case QMetaType::UInt:
      return FieldType::Int32;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return FieldType::Int64;
    case QMetaType::Double:
    case QMetaType::Float:
      return FieldType::Double;
    case QMetaType::QDate:
      return FieldType::Date;
    case QMetaType::QTime:
      return FieldType::Time;
    case QMetaType::QDateTime:
      return FieldType::DateTime;
    case QMetaType::QByteArray:
      return FieldType::Blob;
    case QMetaType::Bool:
      return FieldType::Bool;
    default:
      return FieldType::Text;
  }
}

}  // namespace

// ===================================================================== Field

const FieldDef& Field::def() const { return ds_->fields_[size_t(index_)]; }

// Returns early when nothing changes, so no fieldsChanged is emitted; the other setters always go
// through fieldDefChanged, which also copies the change into the declared list of a dataset with
// persistent fields.
void Field::setVisible(bool visible) {
  if (def().visible == visible) return;
  ds_->fields_[size_t(index_)].visible = visible;
  ds_->fieldDefChanged();
}

void Field::setDisplayLabel(const QString& label) {
  ds_->fields_[size_t(index_)].displayLabel = label;
  ds_->fieldDefChanged();
}

void Field::setDisplayFormat(const QString& format) {
  ds_->fields_[size_t(index_)].displayFormat = format;
  ds_->fieldDefChanged();
}

void Field::setDisplayWidth(int chars) {
  ds_->fields_[size_t(index_)].displayWidth = chars;
  ds_->fieldDefChanged();
}

// Reads from activeRow, so inside an OnCalcFields handler this is the row being computed and
// during Edit or Insert it is the row being edited; with no row at all the result is an invalid
// QVariant.
QVariant Field::value() const {
  const int row = ds_->activeRow();
  if (row < 0) return QVariant();
  return ds_->rowPtr(row)[index_];
}

// No active row counts as null, matching value(), which then returns an invalid QVariant.
bool Field::isNull() const {
  const int row = ds_->activeRow();
  return row < 0 || isNullValue(ds_->rowPtr(row)[index_]);
}

qint64 Field::asLargeInt() const {
  const QVariant v = value();
  if (isNullValue(v)) return 0;
  switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return formatter::roundHalfAwayScaled(v.toDouble(), 0);
    case QMetaType::QString: {
      QString s = v.toString().trimmed();
      bool ok = false;
      const qint64 r = s.toLongLong(&ok);
      if (ok) return r;
      return formatter::roundHalfAwayScaled(s.replace(u',', u'.').toDouble(), 0);
    }
    default:
      return v.toLongLong();
  }
}

// Narrows the 64-bit result with a plain int cast.
int Field::asInteger() const { return int(asLargeInt()); }

// Text accepts a decimal comma, so " 3,5 " gives 3.5. A date or date-time becomes a day count plus
// the fraction of the day: 1900-01-01 12:00 is 2 days after 1899-12-30 plus 0.5, giving 2.5.
double Field::asFloat() const {
  const QVariant v = value();
  if (isNullValue(v)) return 0;
  if (v.metaType().id() == QMetaType::QString) {
    QString s = v.toString().trimmed();
    return s.replace(u',', u'.').toDouble();
  }
  if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime) {
    // days since 1899-12-30, as the original platform counts dates
    const QDateTime dt = asDateTime();
    return QDate(1899, 12, 30).daysTo(dt.date()) +
           dt.time().msecsSinceStartOfDay() / 86400000.0;
  }
  return v.toDouble();
}

// Text is trimmed and lower-cased, then compared with a fixed set of words and letters; any other
// text, including "false" or "0", gives false. Other types use QVariant::toBool.
bool Field::asBoolean() const {
  const QVariant v = value();
  if (isNullValue(v)) return false;
  if (v.metaType().id() == QMetaType::QString) {
    const QString s = v.toString().trimmed().toLower();
    return s == u"true" || s == u"igen" || s == u"1" || s == u"t" || s == u"i";
  }
  return v.toBool();
}

QString Field::asString() const {
  const QVariant v = value();
  if (isNullValue(v)) return QStringLiteral("");
  if (const QString* s = textOf(v)) return *s;
  return formatter::displayText(v, type(), QString());
}

QDate Field::asDate() const {
  // calculated fields read dates of every row: a date is taken as it is,
  // without going through a local date-time
  const int row = ds_->activeRow();
  // With no active row the result is the same 1899-12-30 zero date that asDateTime gives for null.
  if (row < 0) return QDate(1899, 12, 30);
  const QVariant& v = ds_->rowPtr(row)[index_];
  // A stored non-null QDate is read straight from the variant's storage; every other value, null
  // included, goes through asDateTime and takes its date part.
  if (v.metaType().id() == QMetaType::QDate && !v.isNull())
    return *static_cast<const QDate*>(v.constData());
  return asDateTime().date();
}

// Null gives midnight; a date-time gives its time part, and other types use QVariant::toTime.
QTime Field::asTime() const {
  const QVariant v = value();
  if (isNullValue(v)) return QTime(0, 0);
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
  return v.toTime();
}

QDateTime Field::asDateTime() const {
  const QVariant v = value();
  const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
  if (isNullValue(v)) return zero;
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
      return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QString: {
      const QDate d = formatter::parseDateLiteral(v.toString());
      if (d.isValid()) return QDateTime(d, QTime(0, 0));
      const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODate);
      return dt.isValid() ? dt : zero;
    }
    default:
      return zero;
  }
}

// Formats with the field's displayFormat; asString uses no format at all.
QString Field::displayText() const {
  return formatter::displayText(value(), type(), def().displayFormat);
}

// Every rule on writing (state, kind of field, conversion) is kept by
// ClientDataSet::setFieldValue.
void Field::setValue(const QVariant& v) { ds_->setFieldValue(index_, v); }

// ============================================================ ClientDataSet

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::ClientDataSet(const QString& name, QObject* parent)
    : QObject(parent) {
  setObjectName(name);
}

// The look-up lambdas touch fields_ and lookups_, which are destroyed before the QObject base
// would drop the connections itself, so they are cut here first.
ClientDataSet::~ClientDataSet() { disconnectLookups(); }

QSqlDatabase ClientDataSet::database() const {
  // Looks the connection up by name without opening it; fetch checks validity and openness itself.
  return QSqlDatabase::database(connectionName_, false);
}

// Parameters are rebuilt from the names in the new text. A name that was already there keeps its
// value and type, a new name starts null, and names the text no longer has are dropped. With :ID =
// 5 set, a new text using :ID and :NAME keeps ID at 5 and adds NAME as null.
void ClientDataSet::setCommandText(const QString& sql) {
  commandText_ = sql;
  commandType_ = CommandType::Text;
  SqlParams next;
  for (const QString& n : paramNames(sql)) {
    if (const SqlParam* old = params_.find(n))
      next.set(old->name, old->value, old->type);
    else
      next.set(n, QVariant());
  }
  params_ = next;
}

// In table mode effectiveSql selects every column of this table, and updateTableName returns it
// unless an explicit update table is set.
void ClientDataSet::setTableName(const QString& table) {
  tableName_ = table;
  commandType_ = CommandType::Table;
}

QString ClientDataSet::effectiveSql() const {
  if (commandType_ == CommandType::Table)
    return QStringLiteral("SELECT * FROM ") + tableName_;
  return commandText_;
}

// An explicit update table wins, then the table of table mode, then the first name after FROM in
// the command text. A double-quoted name keeps its case without the quotes, and an unquoted one is
// upper-cased: "select a from orders o" gives ORDERS. No FROM gives an empty string.
QString ClientDataSet::updateTableName() const {
  if (!updateTableName_.isEmpty()) return updateTableName_;
  if (commandType_ == CommandType::Table) return tableName_;
  // the first table named after FROM, outside literals and comments
  const QString text = parseNamedParams(commandText_).text;
  static const QRegularExpression from(
      QStringLiteral("\\bFROM\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)"),
      QRegularExpression::CaseInsensitiveOption);
  // blank out quoted literals so a FROM inside one does not count
  QString scan = text;
  bool inQuote = false;
  // Characters between single quotes become spaces while the quotes themselves stay. A doubled
  // quote inside a literal flips the flag off and on again, so the rest of that literal stays
  // blanked.
  for (QChar& c : scan) {
    if (c == u'\'') inQuote = !inQuote;
    else if (inQuote) c = u' ';
  }
  const QRegularExpressionMatch m = from.match(scan);
  if (!m.hasMatch()) return QString();
  QString t = m.captured(1);
  // Takes the name without its surrounding quotes, case kept.
  if (t.startsWith(u'"')) return t.mid(1, t.size() - 2);
  return t.toUpper();
}

// ------------------------------------------------------------------ fields

Field ClientDataSet::addField(const FieldDef& def) {
  // Fields can be declared only while closed, and names must be unique case-insensitively.
  // Declaring one makes the field list persistent: fetch then keeps these fields and only maps
  // them to result columns instead of taking the columns as fields.
  if (isActive())
    throw DataSetError(QStringLiteral("%1: mező nem adható hozzá nyitott adathalmazhoz")
                           .arg(objectName()));
  for (const FieldDef& d : declared_)
    if (d.name.compare(def.name, Qt::CaseInsensitive) == 0)
      throw DataSetError(QStringLiteral("%1: a(z) %2 mező kétszer szerepel")
                             .arg(objectName(), def.name));
  declared_.push_back(def);
  persistent_ = true;
  fields_ = declared_;
  rebuildFieldIndex();
  // The new field is the last one, because fields_ was just set to the declared list.
  return Field(this, int(fields_.size()) - 1);
}

// Turns the dataset back to fields taken from each result; like addField it refuses while open,
// because every row holds nf_ cells laid out by the field list.
void ClientDataSet::clearFields() {
  if (isActive())
    throw DataSetError(QStringLiteral("%1: a mezők nyitott adathalmazon nem törölhetők")
                           .arg(objectName()));
  declared_.clear();
  fields_.clear();
  persistent_ = false;
  rebuildFieldIndex();
}

// Names are stored upper-cased for case-insensitive look-up. nf_, set here, is the cell count of
// every row and the stride fetch and the helper use to step through a block.
void ClientDataSet::rebuildFieldIndex() {
  fieldIndex_.clear();
  for (size_t i = 0; i < fields_.size(); ++i)
    fieldIndex_.insert(fields_[i].name.toUpper(), int(i));
  nf_ = int(fields_.size());
}

// Tries the name as given first, which finds an already upper-case name without building a copy,
// then the upper-cased name; -1 when absent.
int ClientDataSet::fieldIndex(const QString& name) const {
  auto it = fieldIndex_.constFind(name);
  if (it != fieldIndex_.cend()) return it.value();
  it = fieldIndex_.constFind(name.toUpper());
  return it == fieldIndex_.cend() ? -1 : it.value();
}

// Throws on an unknown name, while findField gives an empty Field.
Field ClientDataSet::fieldByName(const QString& name) {
  const int i = fieldIndex(name);
  if (i < 0)
    throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező").arg(objectName(), name));
  return Field(this, i);
}

Field ClientDataSet::findField(const QString& name) {
  const int i = fieldIndex(name);
  return i < 0 ? Field() : Field(this, i);
}

QStringList ClientDataSet::fieldNames() const {
  QStringList out;
  for (const FieldDef& d : fields_) out << d.name;
  return out;
}

// With persistent fields the change is copied into declared_, so a close and open keeps it. The
// signal waits while controls are disabled, and enableControls emits it.
void ClientDataSet::fieldDefChanged() {
  if (persistent_) declared_ = fields_;
  if (!controlsDisabled()) emit fieldsChanged();
}

// ------------------------------------------------------------- open/close

void ClientDataSet::checkActive() const {
  if (!isActive())
    throw DataSetError(QStringLiteral("%1: az adathalmaz nincs megnyitva").arg(objectName()));
}

// Emits only on a real change. open, post and cancel set state_ directly and emit stateChanged
// themselves at a later point.
void ClientDataSet::setState(State s) {
  if (state_ == s) return;
  state_ = s;
  emit stateChanged(s);
}

// Work on fetched rows that need not hold up the fetch, done on a thread
// of its own on the rows fetched so far while the database sends the next
// ones: repeated texts (names and codes from joined tables) are made to
// share one string (much less memory, and sort keys and searches then work
// per distinct value, see keysFor and locate), and the collation keys of
// the text fields the order sorts by are taken. The fetch hands over each
// new block of rows and, now and then, how many rows are complete; the
// helper touches no row the fetch is still writing.
struct ClientDataSet::FetchHelper {
  // The thread starts only when there are texts to share or sort keys to take. Without it every
  // public method returns at once, because each checks joinable first.
  FetchHelper(int fieldCount, const std::vector<int>& texts, const std::vector<int>& sorted)
      : nf_(fieldCount) {
    for (int f : texts) interns_.push_back(Intern{f});
    for (int f : sorted) keys_.push_back({f, TextKeyBuilder(true)});
    if (!interns_.empty() || !keys_.empty()) thread_ = std::thread([this] { run(); });
  }
  ~FetchHelper() { stop(); }

  // The fetch adds a block before publishing any row in it, so the helper's copy of the list
  // always covers the rows it is told are ready.
  void addBlock(QVariant* block) {
    if (!thread_.joinable()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    blocks_.push_back(block);
  }
  // Rows [0, rows) are complete.
  void publish(size_t rows) {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = rows;
    }
    wake_.notify_one();
  }
  // The last rows are complete: waits for the helper to finish them.
  void finish(size_t rows) {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ready_ = rows;
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The sort keys taken, for `rows` rows.
  void takeKeys(size_t rows, std::vector<std::vector<double>>& keys,
                std::vector<std::unique_ptr<TextRanks>>& ranks) {
    // After a failure the keys stay as the caller left them, empty, and the order builds them when
    // it needs them.
    if (failed_) return;
    for (auto& [field, builder] : keys_) {
      try {
        builder.finish(rows, keys[size_t(field)], ranks[size_t(field)]);
      } catch (...) {
        keys[size_t(field)].clear();  // built again when the order needs it
        ranks[size_t(field)].reset();
      }
    }
  }

 private:
  // An open-addressing table of the column's texts, growing with them up
  // to a bound.
  struct Intern {
    int field;
    std::vector<QString> table = std::vector<QString>(256);
    size_t used = 0;
    // Probes at most 8 consecutive slots from the hash. An empty slot stores the text; an equal
    // text already stored replaces the caller's string with the stored one, so both share one
    // copy. When all 8 are taken, the home slot is overwritten.
    void put(QString& s) {
      const size_t mask = table.size() - 1;
      const size_t h = qHash(s);
      for (size_t k = 0; k < 8; ++k) {
        QString& slot = table[(h + k) & mask];
        if (slot.isNull()) {
          slot = s;
          // Grows once more than half the slots are used, and stops growing at 131072 slots. In a
          // 256-slot table the 129th stored text makes used * 2 = 258 > 256, so the table becomes
          // 512 slots.
          if (++used * 2 > table.size() && table.size() < 131072) grow();
          return;
        }
        if (slot.size() == s.size() && slot == s) {
          s = slot;
          return;
        }
      }
      table[h & mask] = s;  // crowded around here: the newest wins
    }
    // Rehashing uses open-ended linear probing; it always finds a slot because the new table is at
    // most a quarter full.
    void grow() {
      std::vector<QString> old(table.size() * 2);
      old.swap(table);
      const size_t mask = table.size() - 1;
      for (QString& o : old) {
        if (o.isNull()) continue;
        size_t i = qHash(o) & mask;
        while (!table[i].isNull()) i = (i + 1) & mask;
        table[i] = std::move(o);
      }
    }
  };

  // Called by the destructor, so the thread never outlives the row blocks it reads, even when the
  // fetch leaves by an exception. abandon_ makes run return without touching further rows.
  void stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
      abandon_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // Waits until more rows are complete or the fetch is done, then works outside the lock on rows
  // [doneRows, upto). It reads a private copy of the block list, taken only when the list has
  // grown, because the fetch keeps appending to blocks_.
  void run() {
    std::vector<QVariant*> blocks;
    size_t doneRows = 0;
    try {
      for (;;) {
        size_t upto;
        bool last;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          wake_.wait(lock, [&] { return ready_ > doneRows || done_; });
          if (abandon_) return;
          upto = ready_;
          last = done_;
          if (blocks.size() < blocks_.size()) blocks = blocks_;
        }
        for (size_t r = doneRows; r < upto; ++r) {
          // Row r lies in block r >> kBlockShift, at row r & (kBlockRows - 1) within it, nf_ cells
          // per row.
          QVariant* row = blocks[r >> kBlockShift] + (r & size_t(kBlockRows - 1)) * size_t(nf_);
          for (Intern& in : interns_) {
            QVariant& v = row[in.field];
            // Only QString cells are shared, and empty ones are skipped. The string is rewritten
            // inside the variant, so the row itself ends up holding the shared copy.
            if (v.metaType().id() != QMetaType::QString) continue;
            QString& text = *static_cast<QString*>(v.data());
            if (!text.isEmpty()) in.put(text);
          }
          for (auto& [field, builder] : keys_) builder.add(r, row[field]);
        }
        doneRows = upto;
        if (last && doneRows >= upto) return;
      }
    } catch (...) {
      // Any exception stops all work; the texts shared so far stay shared.
      failed_ = true;  // the keys are taken later, when the order needs them
    }
  }

  const int nf_;
  std::vector<Intern> interns_;
  std::vector<std::pair<int, TextKeyBuilder>> keys_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<QVariant*> blocks_;
  size_t ready_ = 0;
  bool done_ = false;
  bool abandon_ = false;
  bool failed_ = false;
};

// Runs the dataset's statement and loads every row. A persistent field list only gets its data
// fields mapped to result columns, while a non-persistent one is rebuilt from the result. On
// success all row bookkeeping is reset to a fresh, unmodified set and generation_ moves on, so
// older bookmarks stop working.
void ClientDataSet::fetch(bool refreshing, bool* rowsTouched) {
  emit beforeFetch();
  QSqlDatabase db = database();
  if (!db.isValid() || !db.isOpen())
    throw DataSetError(QStringLiteral("%1: nincs nyitott adatbázis-kapcsolat (%2)")
                           .arg(objectName(), connectionName_));
  QString err;
  const QString sql = effectiveSql();
  // Inside a transaction of the program's own (platform::Transaction) the
  // statement of the last fetch runs again when its text is the same: a
  // detail refreshed for every row of its master (a report walking client
  // after client) would otherwise have the database compile the same
  // statement thousands of times. Outside such a transaction every fetch
  // prepares its statement afresh, in a transaction of its own.
  const quint64 transaction = Transaction::currentId(db);
  std::unique_ptr<QSqlQuery> once;
  QSqlQuery* query = nullptr;
  if (transaction != 0 && reusable_ && reusableTransaction_ == transaction &&
      reusableSql_ == sql && reusableConnection_ == connectionName_) {
    query = reusable_.get();
    // Parameters are bound by position, in the order their names appear in the statement, with the
    // current values of params_.
    for (int i = 0; i < reusableNames_.size(); ++i)
      query->bindValue(i, bindValue(params_.find(reusableNames_[i])));
  } else {
    reusable_.reset();
    auto fresh = std::make_unique<QSqlQuery>(db);
    // Forward-only, because the rows are read once, in order, into the dataset's own blocks.
    fresh->setForwardOnly(true);
    if (!prepareWithParams(*fresh, sql, params_, &err))
      throw DataSetError(QStringLiteral("%1: %2").arg(objectName(), err));
    if (transaction != 0) {
      reusable_ = std::move(fresh);
      reusableSql_ = sql;
      reusableConnection_ = connectionName_;
      reusableNames_ = parseNamedParams(sql).names;
      reusableTransaction_ = transaction;
      query = reusable_.get();
    } else {
      once = std::move(fresh);
      query = once.get();
    }
  }
  QSqlQuery& q = *query;
  if (!q.exec()) {
    const QString why =
        DatabaseErrorText(QStringLiteral("%1: %2").arg(objectName(), q.lastError().text()),
                          QString(), {}, nullptr, DatabaseFaultOf(q.lastError()));
    // A failed statement is not kept for reuse, so the next fetch prepares it again.
    reusable_.reset();
    throw DataSetError(why);
  }
  const QSqlRecord rec = q.record();
  // from here on the fields and rows of the last fetch give way
  if (rowsTouched) *rowsTouched = true;

  // Remembered before the field list changes, because the old row blocks can be reused only when
  // the row width stays the same.
  const int oldFieldCount = nf_;
  if (!persistent_) {
    // a UTF8 connection reports text lengths in bytes, four per character
    const bool utf8 = db.connectOptions().contains(QStringLiteral("UTF8"), Qt::CaseInsensitive);
    // the columns of the result, keeping run-time settings of known names
    std::vector<FieldDef> next;
    for (int c = 0; c < rec.count(); ++c) {
      const QSqlField f = rec.field(c);
      FieldDef d;
      d.name = f.name();
      d.type = typeFromMeta(f.metaType().id());
      d.size = d.type == FieldType::Text ? std::max(0, f.length()) : 0;
      // A length of 200 on such a connection becomes 50 characters; lengths below 4 are kept as
      // reported.
      if (utf8 && d.size >= 4) d.size /= 4;
      if (refreshing) {
        const int old = fieldIndex(d.name);
        // A refresh keeps display label, format, width and visibility only for a column of the
        // same name and the same type; any other column starts with defaults.
        if (old >= 0 && fields_[size_t(old)].type == d.type) {
          const FieldDef& o = fields_[size_t(old)];
          d.displayLabel = o.displayLabel;
          d.displayFormat = o.displayFormat;
          d.displayWidth = o.displayWidth;
          d.visible = o.visible;
        }
      }
      next.push_back(d);
    }
    // Same names and types in the same positions keep the sort keys of the last fetch; any
    // difference drops them together with their ranks.
    bool same = next.size() == fields_.size();
    for (size_t i = 0; same && i < next.size(); ++i)
      same = next[i].name == fields_[i].name && next[i].type == fields_[i].type;
    fields_ = std::move(next);
    rebuildFieldIndex();
    if (!same) {
      keys_.clear();
      ranks_.clear();
      partialKeys_.clear();
    }
  }
  // srcCol_ maps each field to its result column. Calculated and look-up fields stay -1 and are
  // never written by the row loop; a data field the result lacks is an error before any row is
  // read.
  srcCol_.assign(size_t(nf_), -1);
  for (int f = 0; f < nf_; ++f) {
    if (fields_[size_t(f)].kind != FieldKind::Data) continue;
    const int c = rec.indexOf(fields_[size_t(f)].name);
    if (c < 0)
      throw DataSetError(QStringLiteral("%1: a lekérdezés nem adja a(z) %2 mezőt")
                             .arg(objectName(), fields_[size_t(f)].name));
    srcCol_[size_t(f)] = c;
  }

  // A refresh writes the rows over the blocks of the last fetch: no fresh
  // memory to fault in, and the old values go as the new ones come.
  std::vector<std::unique_ptr<QVariant[]>> reusable;
  // Moving the old blocks out empties blocks_, and the loop below takes them back one by one as
  // rows arrive.
  if (nf_ == oldFieldCount) reusable.swap(blocks_);
  blocks_.clear();
  status_.clear();
  seq_.clear();
  pending_.clear();
  const int* src = srcCol_.data();
  const int n = nf_;
  // max(n, 1) keeps a block from having zero cells when there are no fields.
  const size_t blockCells = size_t(kBlockRows) * size_t(std::max(n, 1));

  // The texts to share and the text fields the order sorts by go to the
  // helper, which works on the rows fetched so far while the database
  // sends the next ones.
  std::vector<int> texts;
  for (int f = 0; f < n; ++f)
    if (fields_[size_t(f)].kind == FieldKind::Data && fields_[size_t(f)].type == FieldType::Text)
      texts.push_back(f);
  // The first text field of the order (a text after it is ranked among
  // the rows that tie before it, see rebuildOrderRankingTies).
  std::vector<int> sorted;
  // Stops at the first field of the order that exists and is text. Only a data field is handed to
  // the helper; a calculated text field there ends the search without adding anything.
  for (const QString& name : pendingIndexFields_.split(u';', Qt::SkipEmptyParts)) {
    const int f = fieldIndex(name.trimmed());
    if (f < 0 || fields_[size_t(f)].type != FieldType::Text) continue;
    if (fields_[size_t(f)].kind == FieldKind::Data) sorted.push_back(f);
    break;
  }
  FetchHelper helper(n, texts, sorted);

  size_t rows = 0;
  size_t reused = 0;
  QVariant* p = nullptr;
  while (q.next()) {
    // A new block starts at every multiple of kBlockRows rows, taken from the old blocks while any
    // are left and freshly allocated after that.
    if ((rows & size_t(kBlockRows - 1)) == 0) {
      if (reused < reusable.size())
        blocks_.push_back(std::move(reusable[reused++]));
      else
        blocks_.emplace_back(new QVariant[blockCells]);
      p = blocks_.back().get();
      helper.addBlock(p);
    }
    for (int f = 0; f < n; ++f)
      if (src[f] >= 0) p[f] = q.value(src[f]);
    p += n;
    // Tells the helper about the completed rows once every 256 rows, so it does not wait for the
    // whole result.
    if ((++rows & 255) == 0) helper.publish(rows);
  }
  // The helper is joined before the error check, so an exception thrown below leaves no thread
  // reading the blocks.
  helper.finish(rows);
  if (q.lastError().isValid()) {
    // the database stopped part way (a value it could not compute, a lost
    // connection): the rows that came are not the result
    const QString why =
        DatabaseErrorText(QStringLiteral("%1: %2").arg(objectName(), q.lastError().text()),
                          QString(), {}, nullptr, DatabaseFaultOf(q.lastError()));
    reusable_.reset();
    throw DataSetError(why);
  }
  // the rest of the last block, when it held rows of the last fetch
  if (reused > 0 && (rows & size_t(kBlockRows - 1)) != 0 && reused == blocks_.size()) {
    QVariant* end = blocks_.back().get() + blockCells;
    for (QVariant* c = p; c != end; ++c) *c = QVariant();
  }
  reusable.clear();
  q.finish();
  // Every fetched row starts unmodified. Its natural-order number and its place in base_ are its
  // fetch index, so row 7 has seq 7.0 and base_[7] == 7.
  status_.assign(rows, RowStatus::Unmodified);
  seq_.resize(rows);
  base_.resize(rows);
  for (size_t i = 0; i < rows; ++i) {
    seq_[i] = double(i);
    base_[i] = int(i);
  }
  keys_.assign(size_t(nf_), {});
  partialKeys_.assign(size_t(nf_), false);
  ranks_.clear();
  ranks_.resize(size_t(nf_));
  // keys_ and ranks_ were just emptied for every field, so only the text sort field the helper
  // handled gets ready keys; the rest are built on demand.
  helper.takeKeys(rows, keys_, ranks_);
  ++generation_;
}

bool ClientDataSet::hasComputedFields() const {
  for (const FieldDef& d : fields_)
    if (d.kind != FieldKind::Data) return true;
  return false;
}

// Calculated and look-up values are computed before ordering and filtering, since both can use
// them; the order depends on the sort fields taken just before.
void ClientDataSet::prepareRows() {
  compileFilter();
  sortFields_ = sortFieldsOf(pendingIndexFields_);
  computeAll();
  rebuildOrder();
  rebuildView();
}

void ClientDataSet::open() {
  if (isActive()) return;
  // Non-persistent fields are emptied so that fetch, run with refreshing off, takes the result's
  // columns with default settings.
  if (!persistent_) fields_.clear();
  fetch(false);
  // Set without the signal so calculation handlers already see an open dataset; stateChanged is
  // emitted once the rows are ready.
  state_ = State::Browse;
  try {
    lookups_.clear();
    lookups_.resize(size_t(nf_));
    connectLookups();
    prepareRows();
  } catch (...) {
    // Any failure after the fetch leaves the dataset closed and without rows, then rethrows.
    state_ = State::Inactive;
    disconnectLookups();
    blocks_.clear();
    status_.clear();
    base_.clear();
    order_.clear();
    view_.clear();
    throw;
  }
  pos_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  emit stateChanged(state_);
  emit afterOpen();
  emit contentChanged();
  notifyReset();
  emit afterScroll();
}

void ClientDataSet::close() {
  // The kept statement is dropped even when the dataset is already closed.
  reusable_.reset();
  if (!isActive()) return;
  // An open edit is discarded, not posted, and unsaved changes in pending_ go with the rows.
  if (isEditing()) cancel();
  disconnectLookups();
  blocks_.clear();
  status_.clear();
  seq_.clear();
  pending_.clear();
  base_.clear();
  order_.clear();
  view_.clear();
  keys_.clear();
  partialKeys_.clear();
  ranks_.clear();
  lookups_.clear();
  pos_ = -1;
  bof_ = eof_ = true;
  ++generation_;
  setState(State::Inactive);
  emit afterClose();
  emit contentChanged();
  notifyReset();
}

// Refuses while changes are pending, because the refetch overwrites the rows they belong to. An
// open edit is posted first by checkBrowseMode.
void ClientDataSet::refresh() {
  checkActive();
  checkBrowseMode();
  if (!pending_.empty())
    throw DataSetError(QStringLiteral(
                           "%1: frissítés előtt a módosításokat menteni vagy "
                           "elvetni kell")
                           .arg(objectName()));
  // remember the current row by its key fields (or its position)
  std::vector<int> keyF;
  for (int f = 0; f < nf_; ++f)
    if (fields_[size_t(f)].isKey) keyF.push_back(f);
  QVariantList keyVals;
  QStringList keyNames;
  const int oldPos = pos_;
  // The current row is remembered by the values of its key fields; with no key fields only the old
  // position is kept.
  if (pos_ >= 0)
    for (int f : keyF) {
      keyVals << rowPtr(view_[size_t(pos_)])[f];
      keyNames << fields_[size_t(f)].name;
    }
  bool rowsTouched = false;
  try {
    fetch(true, &rowsTouched);
    // Each cache is marked stale so it is rebuilt against the refreshed field list.
    for (auto& l : lookups_)
      if (l) l->valid = false;
    prepareRows();
  } catch (...) {
    // The new rows are written over the last fetch's: once that began,
    // neither may be shown as the list. Nothing was pending (see above).
    if (rowsTouched) close();
    throw;
  }
  int p = -1;
  if (!keyVals.isEmpty()) {
    // A linear search for the first visible row whose key values all match. Failing that, the old
    // position is clamped to the new row count: old position 10 with 5 rows now gives position 4.
    for (size_t i = 0; i < view_.size() && p < 0; ++i) {
      const QVariant* r = rowPtr(view_[i]);
      bool all = true;
      for (int k = 0; k < int(keyF.size()) && all; ++k)
        all = sameValue(r[keyF[size_t(k)]], keyVals[k]);
      if (all) p = int(i);
    }
  }
  if (p < 0 && !view_.empty())
    p = std::clamp(oldPos, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  bof_ = eof_ = view_.empty();
  emit afterRefresh();
  emit contentChanged();
  notifyReset();
  emit afterScroll();
}

// -------------------------------------------------- calculated and look-up

void ClientDataSet::connectLookups() {
  disconnectLookups();
  QList<ClientDataSet*> seen;
  for (const FieldDef& d : fields_) {
    if (d.kind != FieldKind::Lookup || !d.lookupDataSet || seen.contains(d.lookupDataSet))
      continue;
    ClientDataSet* other = d.lookupDataSet;
    seen << other;
    lookupConnections_.push_back(
        connect(other, &ClientDataSet::contentChanged, this, [this, other] {
          bool any = false;
          for (size_t f = 0; f < fields_.size(); ++f)
            if (fields_[f].kind == FieldKind::Lookup && fields_[f].lookupDataSet == other &&
                f < lookups_.size() && lookups_[f]) {
              lookups_[f]->valid = false;
              any = true;
            }
          if (!any || !isActive() || isEditing()) return;
          recalculate();
        }));
    // a look-up dataset that goes away leaves its fields empty
    lookupConnections_.push_back(connect(other, &QObject::destroyed, this, [this, other] {
      // The pointer is cleared in both field lists so neither keeps a dangling one; with no
      // dataset the caches rebuild empty and those fields read null.
      for (auto* list : {&fields_, &declared_})
        for (FieldDef& fd : *list)
          if (fd.lookupDataSet == other) fd.lookupDataSet = nullptr;
      for (auto& l : lookups_)
        if (l) l->valid = false;
    }));
  }
}

void ClientDataSet::disconnectLookups() {
  for (auto& c : lookupConnections_) disconnect(c);
  lookupConnections_.clear();
}

// Builds one part of a look-up key. All nulls give the same fixed text. A text field compares as
// text, case-folded when ci is set. Any other field, whether its value is text or a number, goes
// through numericKey and is printed with 17 significant digits, so text and numbers with the same
// numericKey give the same key.
QString ClientDataSet::keyText(const QVariant& v, FieldType type, bool ci) {
  if (isNullValue(v)) return QStringLiteral("\x01");
  if (type == FieldType::Text || v.metaType().id() == QMetaType::QString) {
    if (type != FieldType::Text && type != FieldType::Blob) {
      // a text value for a typed key: compare by number
      return QString::number(numericKey(v, type), 'g', 17);
    }
    return ci ? v.toString().toCaseFolded() : v.toString();
  }
  return QString::number(numericKey(v, type), 'g', 17);
}

// Maps the joined key text of every live row of the look-up dataset, in natural order and ignoring
// its filter, to that row's result value; the first row with a key wins. The cache is rebuilt only
// after it is marked stale.
ClientDataSet::LookupCache& ClientDataSet::lookupCache(int field) {
  if (size_t(field) >= lookups_.size()) lookups_.resize(size_t(nf_));
  auto& slot = lookups_[size_t(field)];
  if (!slot) slot = std::make_unique<LookupCache>();
  LookupCache& c = *slot;
  if (c.valid) return c;
  c.map.clear();
  c.keysHere = sortFieldsOf(fields_[size_t(field)].keyFields);
  ClientDataSet* other = fields_[size_t(field)].lookupDataSet;
  c.valid = true;
  // With no look-up dataset, or a closed one, the empty map is still marked valid, so these fields
  // read null until something marks the cache stale.
  if (!other || !other->isActive()) return c;
  const std::vector<int> there = other->sortFieldsOf(fields_[size_t(field)].lookupKeyFields);
  const int result = other->fieldIndex(fields_[size_t(field)].lookupResultField);
  if (result < 0)
    throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező")
                           .arg(other->objectName(), fields_[size_t(field)].lookupResultField));
  if (there.size() != c.keysHere.size())
    throw DataSetError(QStringLiteral("%1: a(z) %2 keresőmező kulcsai nem illenek össze")
                           .arg(objectName(), fields_[size_t(field)].name));
  c.map.reserve(qsizetype(other->base_.size()));
  for (int r : other->base_) {
    const QVariant* row = other->rowPtr(r);
    QString key;
    for (size_t k = 0; k < there.size(); ++k) {
      // The parts of a composite key are joined with a separator character.
      if (k) key += QChar(0x1f);
      // compare by the type of the field here
      key += keyText(row[there[k]], fields_[size_t(c.keysHere[k])].type, false);
    }
    if (!c.map.contains(key)) c.map.insert(key, row[result]);
  }
  return c;
}

// Look-up fields are filled first, in field order, and a key not found gives null. Calculated
// fields are reset to null, then the OnCalcFields handler runs once for the row, seeing it as the
// active row through rowOverride_, in the CalcFields state in which setFieldValue writes only
// non-data fields.
void ClientDataSet::computeRow(int row) {
  QVariant* cells = rowPtr(row);
  bool calc = false;
  for (int f = 0; f < nf_; ++f) {
    const FieldDef& d = fields_[size_t(f)];
    if (d.kind == FieldKind::Lookup) {
      LookupCache& c = lookupCache(f);
      QString key;
      for (size_t k = 0; k < c.keysHere.size(); ++k) {
        if (k) key += QChar(0x1f);
        key += keyText(cells[c.keysHere[k]], fields_[size_t(c.keysHere[k])].type, false);
      }
      cells[f] = c.map.value(key);
    } else if (d.kind == FieldKind::Calculated) {
      cells[f] = QVariant();
      calc = true;
    }
  }
  if (calc && onCalcFields_) {
    Restore<int> r(rowOverride_, row);
    Restore<State> s(state_, State::CalcFields);
    onCalcFields_(*this);
  }
}

// Covers every live row, including those the filter hides. Keys of computed fields are invalidated
// because their values may have changed.
void ClientDataSet::computeAll() {
  if (!hasComputedFields()) return;
  for (int r : base_) computeRow(r);
  for (int f = 0; f < nf_; ++f)
    if (fields_[size_t(f)].kind != FieldKind::Data) invalidateKeys(f);
}

// Rebuilds look-up caches and computed values. During an edit only the controls are told, and the
// order waits for post; otherwise the order and view are rebuilt and the cursor follows the same
// row, or is clamped when that row is no longer visible.
void ClientDataSet::recalculate() {
  if (!isActive()) return;
  for (auto& l : lookups_)
    if (l) l->valid = false;
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  computeAll();
  if (isEditing()) {
    notifyReset();
    return;
  }
  rebuildOrder();
  rebuildView();
  const int p = cur >= 0 ? findPos(cur) : -1;
  pos_ = p >= 0 ? p : (view_.empty() ? -1 : std::min(std::max(pos_, 0), int(view_.size()) - 1));
  notifyReset();
}

// ------------------------------------------------------------------ cursor

int ClientDataSet::activeRow() const {
  if (rowOverride_ >= 0) return rowOverride_;
  if (editRow_ >= 0 && (state_ == State::Edit || state_ == State::Insert)) return editRow_;
  return pos_ >= 0 && size_t(pos_) < view_.size() ? view_[size_t(pos_)] : -1;
}

// Every notify helper stays silent while controls are disabled; enableControls makes up for it
// with one full set of signals.
void ClientDataSet::notifyReset() {
  if (controlsDisabled()) return;
  emit dataReset();
  emit currentRowChanged(pos_);
}

void ClientDataSet::notifyRow(int pos) {
  if (controlsDisabled() || pos < 0) return;
  emit rowDataChanged(pos);
}

void ClientDataSet::notifyCurrent() {
  if (controlsDisabled()) return;
  emit currentRowChanged(pos_);
}

// Calls nest: only the call that brings the count back to zero emits, and extra calls beyond zero
// do nothing.
void ClientDataSet::enableControls() {
  if (disableCount_ == 0) return;
  if (--disableCount_ == 0) {
    emit fieldsChanged();
    emit dataReset();
    emit currentRowChanged(pos_);
  }
}

void ClientDataSet::setPos(int pos, bool scrolled) {
  pos_ = pos;
  notifyCurrent();
  if (scrolled) emit afterScroll();
}

// Each move first posts an open edit through checkBrowseMode, so any failure of post stops the
// move.
void ClientDataSet::first() {
  checkActive();
  checkBrowseMode();
  bof_ = true;
  eof_ = view_.empty();
  setPos(view_.empty() ? -1 : 0);
}

void ClientDataSet::last() {
  checkActive();
  checkBrowseMode();
  eof_ = true;
  bof_ = view_.empty();
  // On an empty view this sets position -1, with both flags true.
  setPos(int(view_.size()) - 1);
}

void ClientDataSet::next() { moveBy(1); }
void ClientDataSet::prior() { moveBy(-1); }

// Clamps the target to the view and sets bof_ or eof_ only when a move in that direction fell
// short. At position 3 of 5 rows, distance +4 moves 1 row to position 4 and sets eof_. Returns the
// distance actually moved.
int ClientDataSet::moveBy(int distance) {
  checkActive();
  checkBrowseMode();
  if (view_.empty()) {
    bof_ = eof_ = true;
    return 0;
  }
  const int n = int(view_.size());
  const int target = std::clamp(pos_ + distance, 0, n - 1);
  const int moved = target - pos_;
  bof_ = distance < 0 && moved != distance;
  eof_ = distance > 0 && moved != distance;
  if (moved != 0) setPos(target);
  return moved;
}

// recNo counts from 1 and is clamped, so 0 or any negative number goes to the first row and a
// number past the end goes to the last.
void ClientDataSet::setRecNo(int recNo) {
  checkActive();
  checkBrowseMode();
  if (view_.empty()) return;
  const int target = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
  bof_ = eof_ = false;
  if (target != pos_) setPos(target);
}

// Holds the row's storage index and the fetch generation; with no current row, or a closed
// dataset, the bookmark stays default-constructed.
Bookmark ClientDataSet::bookmark() const {
  Bookmark b;
  if (pos_ >= 0 && isActive()) {
    b.row = view_[size_t(pos_)];
    b.generation = generation_;
  }
  return b;
}

bool ClientDataSet::bookmarkValid(const Bookmark& b) const {
  // A bookmark holds only within the same fetch, for a row that is neither deleted nor dead and
  // that the filter still shows.
  if (!isActive() || b.row < 0 || b.generation != generation_) return false;
  if (size_t(b.row) >= status_.size()) return false;
  const RowStatus s = status_[size_t(b.row)];
  if (s == RowStatus::Dead || s == RowStatus::Deleted) return false;
  return findPos(b.row) >= 0;
}

bool ClientDataSet::gotoBookmark(const Bookmark& b) {
  if (!bookmarkValid(b)) return false;
  // Posting an open edit can move rows, so the position is looked up again after it.
  checkBrowseMode();
  const int p = findPos(b.row);
  if (p < 0) return false;
  bof_ = eof_ = false;
  setPos(p);
  return true;
}

// ----------------------------------------------------------------- editing

QVariant ClientDataSet::convertForField(int field, const QVariant& v) const {
  if (isNullValue(v)) return QVariant();
  const FieldDef& d = fields_[size_t(field)];
  auto bad = [&]() -> DataSetError {
    return DataSetError(QStringLiteral("'%1' nem érvényes érték a(z) %2 mezőben")
                            .arg(v.toString(), d.labelOrName()));
  };
  const int id = v.metaType().id();
  switch (d.type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64: {
      qint64 r;
      // Text must be a whole integer, so "12.5" is refused, while a double is rounded. Int16 then
      // has to fit in -32768..32767 (40000 is refused), and negatives are refused when the field
      // disallows them.
      if (id == QMetaType::QString) {
        QString s = v.toString().trimmed();
        bool ok = false;
        r = s.toLongLong(&ok);
        if (!ok) throw bad();
      } else if (id == QMetaType::Double || id == QMetaType::Float) {
        // Beyond 64 bits (or no number at all) rounding would wrap round.
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) throw bad();
        r = formatter::roundHalfAwayScaled(d, 0);
      } else {
        bool ok = false;
        r = v.toLongLong(&ok);
        if (!ok) throw bad();
      }
      if (d.type == FieldType::Int16 && (r < -32768 || r > 32767)) throw bad();
      if (!d.negativeAllowed && r < 0) throw bad();
      if (d.type == FieldType::Int64) return QVariant(qlonglong(r));
      if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) throw bad();
      return QVariant(int(r));
    }
    case FieldType::Double:
    case FieldType::Decimal: {
      bool ok = false;
      double r;
      if (id == QMetaType::QString) {
        QString s = v.toString().trimmed();
        // Spaces and no-break spaces are removed and a decimal comma becomes a point, so "1 234,5"
        // becomes 1234.5; Decimal is stored as a double too.
        s.remove(QChar(0x00A0)).remove(u' ');
        r = s.replace(u',', u'.').toDouble(&ok);
      } else {
        r = v.toDouble(&ok);
      }
      if (!ok || (!d.negativeAllowed && r < 0)) throw bad();
      return QVariant(r);
    }
    case FieldType::Date: {
      QDate r;
      if (id == QMetaType::QDate) r = v.toDate();
      else if (id == QMetaType::QDateTime) r = v.toDateTime().date();
      else if (id == QMetaType::QString) {
        r = formatter::parseDateLiteral(v.toString());
        if (!r.isValid()) r = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
      }
      if (!r.isValid()) throw bad();
      return QVariant(r);
    }
    case FieldType::Time: {
      QTime r;
      if (id == QMetaType::QTime) r = v.toTime();
      else if (id == QMetaType::QDateTime) r = v.toDateTime().time();
      else if (id == QMetaType::QString) {
        // Seconds are optional: "8:05" is accepted once "H:mm:ss" has failed.
        r = QTime::fromString(v.toString().trimmed(), QStringLiteral("H:mm:ss"));
        if (!r.isValid()) r = QTime::fromString(v.toString().trimmed(), QStringLiteral("H:mm"));
      }
      if (!r.isValid()) throw bad();
      return QVariant(r);
    }
    case FieldType::DateTime: {
      QDateTime r;
      if (id == QMetaType::QDateTime) r = v.toDateTime();
      else if (id == QMetaType::QDate) r = QDateTime(v.toDate(), QTime(0, 0));
      else if (id == QMetaType::QString) {
        const QDate d2 = formatter::parseDateLiteral(v.toString());
        r = d2.isValid() ? QDateTime(d2, QTime(0, 0))
                         : QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
      }
      if (!r.isValid()) throw bad();
      return QVariant(r);
    }
    case FieldType::Text:
      if (id == QMetaType::QString) return v;
      return QVariant(formatter::displayText(v));
    case FieldType::Bool:
      // Bool and Blob take any value QVariant converts, with no error.
      return QVariant(v.toBool());
    case FieldType::Blob:
      return QVariant(v.toByteArray());
  }
  return v;
}

void ClientDataSet::setFieldValue(int field, const QVariant& v) {
  const FieldDef& d = fields_[size_t(field)];
  // In the CalcFields state only calculated and look-up fields can be written; the value goes to
  // the row being calculated and does not mark it modified.
  if (state_ == State::CalcFields) {
    if (d.kind == FieldKind::Data)
      throw DataSetError(QStringLiteral("%1: számításkor a(z) %2 adatmező nem írható")
                             .arg(objectName(), d.name));
    rowPtr(rowOverride_)[field] = convertForField(field, v);
    return;
  }
  if (!isEditing())
    throw DataSetError(QStringLiteral("%1: az adathalmaz nincs szerkesztő állapotban (%2)")
                           .arg(objectName(), d.name));
  if (d.kind != FieldKind::Data)
    throw DataSetError(QStringLiteral("%1: a(z) %2 számított mező nem írható")
                           .arg(objectName(), d.name));
  // Converted before anything is stored, so a refused value leaves the row as it was.
  const QVariant conv = convertForField(field, v);
  rowPtr(editRow_)[field] = conv;
  // post uses these flags to record which fields of an inserted row were set.
  editAssigned_[size_t(field)] = true;
  modified_ = true;
  const bool computed = hasComputedFields();
  // Computed fields follow each assignment, and every one of them is announced, because any of
  // them may depend on the field just written.
  if (computed) computeRow(editRow_);
  if (controlsDisabled()) return;
  notifyRow(pos_);
  emit fieldValueChanged(field);
  if (computed)
    for (int f = 0; f < nf_; ++f)
      if (fields_[size_t(f)].kind != FieldKind::Data) emit fieldValueChanged(f);
}

void ClientDataSet::edit() {
  checkActive();
  if (isEditing()) return;
  // On an empty view an edit becomes an append.
  if (view_.empty()) {
    append();
    return;
  }
  editRow_ = view_[size_t(pos_)];
  const QVariant* r = rowPtr(editRow_);
  // The row's values before the edit, which cancel restores and which post compares against to
  // decide whether anything changed.
  editBackup_.assign(r, r + nf_);
  editAssigned_.assign(size_t(nf_), false);
  modified_ = false;
  setState(State::Edit);
  emit afterEdit();
}

// seq_ holds each row's place in the natural order as a double, so a row can go between two
// neighbours at their midpoint: neighbours at 3 and 4 give 3.5. When doubles leave no room, the
// natural order is renumbered 0, 2, 4 …, and the current row's number minus one is free.
void ClientDataSet::placeNewRow(int row, bool atEnd) {
  // natural order: at the end, or before the current row
  int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  if (atEnd || cur < 0) {
    seq_[size_t(row)] = base_.empty() ? 0 : seq_[size_t(base_.back())] + 1;
    base_.push_back(row);
    order_.push_back(row);
    view_.push_back(row);
    pos_ = int(view_.size()) - 1;
    return;
  }
  // Finds the current row in base_, which is kept sorted by seq_.
  auto bit = std::lower_bound(base_.begin(), base_.end(), cur, [this](int a, int b) {
    return seq_[size_t(a)] < seq_[size_t(b)];
  });
  const double hi = seq_[size_t(cur)];
  double lo = bit == base_.begin() ? hi - 1 : seq_[size_t(*(bit - 1))];
  double mid = (lo + hi) / 2;
  if (!(mid > lo && mid < hi)) {
    // no room left between the two: number the natural order afresh
    for (size_t i = 0; i < base_.size(); ++i) seq_[size_t(base_[i])] = double(i) * 2;
    mid = seq_[size_t(cur)] - 1;
  }
  seq_[size_t(row)] = mid;
  base_.insert(bit, row);
  // The new row goes just before the current row in the order and the view, whatever the sort, and
  // pos_ then points at it.
  order_.insert(std::find(order_.begin(), order_.end(), cur), row);
  view_.insert(view_.begin() + pos_, row);
}

void ClientDataSet::growStorage() {
  const size_t row = status_.size();
  // A new block is added when the next row index starts a fresh block.
  if ((row & size_t(kBlockRows - 1)) == 0)
    blocks_.emplace_back(new QVariant[size_t(kBlockRows) * size_t(std::max(nf_, 1))]);
}

void ClientDataSet::append() { beginNewRow(true); }

void ClientDataSet::insert() { beginNewRow(false); }

// Row indexes are never reused: the new row takes the next storage slot even when dead rows exist.
// The previously current row is kept so cancel can go back to it.
void ClientDataSet::beginNewRow(bool atEnd) {
  checkActive();
  checkBrowseMode();
  const int row = int(status_.size());
  rowBeforeInsert_ = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  growStorage();
  status_.push_back(RowStatus::Inserted);
  seq_.push_back(0);
  placeNewRow(row, atEnd);
  editRow_ = row;
  editBackup_.assign(size_t(nf_), QVariant());
  editAssigned_.assign(size_t(nf_), false);
  modified_ = false;
  bof_ = eof_ = false;
  setState(State::Insert);
  // The handler runs in the Insert state, so defaults it sets through setFieldValue count as
  // assigned fields.
  if (onNewRecord_) onNewRecord_(*this);
  if (hasComputedFields()) computeRow(row);
  notifyReset();
  emit afterInsert();
  emit afterScroll();
}

// Adds a row as if it had been fetched: it is Unmodified and has no entry in pending_, so it is
// not part of the change log. All values are converted before anything changes; extra values are
// ignored and missing ones stay null.
void ClientDataSet::appendRow(const QVariantList& values) {
  checkActive();
  checkBrowseMode();
  std::vector<QVariant> conv(static_cast<size_t>(nf_));
  for (int f = 0; f < nf_ && f < values.size(); ++f)
    if (fields_[size_t(f)].kind == FieldKind::Data) conv[size_t(f)] = convertForField(f, values[f]);
  const int row = int(status_.size());
  growStorage();
  status_.push_back(RowStatus::Unmodified);
  seq_.push_back(base_.empty() ? 0 : seq_[size_t(base_.back())] + 1);
  QVariant* cells = rowPtr(row);
  for (int f = 0; f < nf_; ++f) cells[f] = std::move(conv[size_t(f)]);
  if (hasComputedFields()) computeRow(row);
  base_.push_back(row);
  updateKeysForRow(row, nullptr);
  if (sortFields_.empty() && !(filtered_ && (filterExpr_ || onFilterRecord_))) {
    // the query's order, nothing filtered: the row simply comes last
    order_.push_back(row);
    view_.push_back(row);
  } else {
    repositionRow(row);
  }
  // A row added to an empty view becomes the current row.
  const bool wasEmpty = pos_ < 0;
  if (wasEmpty && !view_.empty()) {
    pos_ = 0;
    bof_ = eof_ = false;
  }
  notifyReset();
  emit contentChanged();
  if (wasEmpty && pos_ >= 0) emit afterScroll();
}

// Any move or structural change first saves an open edit, and errors from post reach the caller.
void ClientDataSet::checkBrowseMode() {
  if (isEditing()) post();
}

// Required data fields must be neither null nor empty text, or nothing is posted. An insert enters
// the change log with the fields it assigned. An edit counts only when some data field differs
// from its value before the edit; the first edit of an unmodified row records those values, and
// later edits keep them.
void ClientDataSet::post() {
  if (!isEditing()) return;
  const int row = editRow_;
  QVariant* cells = rowPtr(row);
  for (int f = 0; f < nf_; ++f) {
    const FieldDef& d = fields_[size_t(f)];
    if (!d.isRequired || d.kind != FieldKind::Data) continue;
    const QVariant& v = cells[f];
    const QString* s = textOf(v);
    if (isNullValue(v) || (s && s->isEmpty()))
      throw DataSetError(QStringLiteral("Hiányzó adat: %1").arg(d.labelOrName()));
  }
  if (hasComputedFields()) computeRow(row);
  const int oldPos = pos_;
  const bool wasEdit = state_ == State::Edit;
  bool changed = false;
  if (state_ == State::Insert) {
    Pending& p = pending_[row];
    p.assigned = editAssigned_;
    changed = true;
  } else {
    for (int f = 0; f < nf_ && !changed; ++f)
      if (fields_[size_t(f)].kind == FieldKind::Data && !sameValue(cells[f], editBackup_[size_t(f)]))
        changed = true;
    if (changed) {
      RowStatus& st = status_[size_t(row)];
      if (st == RowStatus::Unmodified) {
        st = RowStatus::Modified;
        pending_[row].original = editBackup_;
      } else if (st == RowStatus::Inserted) {
        Pending& p = pending_[row];
        // An inserted row edited again keeps its earlier assigned flags and adds the new ones.
        if (p.assigned.size() < size_t(nf_)) p.assigned.resize(size_t(nf_), false);
        for (int f = 0; f < nf_; ++f)
          if (editAssigned_[size_t(f)]) p.assigned[size_t(f)] = true;
      }
    }
  }
  std::vector<QVariant> before;
  before.swap(editBackup_);
  editRow_ = -1;
  editAssigned_.clear();
  modified_ = false;
  rowBeforeInsert_ = -1;
  // The state goes back to Browse before repositioning, so the order and filter code sees a
  // finished edit.
  state_ = State::Browse;
  int p = -1;
  if (changed) {
    // An edited row whose keys of the order stayed and that the filter
    // still lets through stays where it is.
    const bool keysChanged = updateKeysForRow(row, wasEdit ? &before : nullptr);
    const bool filtering = filtered_ && (filterExpr_ || onFilterRecord_);
    const bool inPlace = wasEdit && !keysChanged && oldPos >= 0 &&
                         size_t(oldPos) < view_.size() && view_[size_t(oldPos)] == row;
    if (inPlace && (!filtering || rowPasses(row)))
      p = oldPos;
    else
      p = repositionRow(row);
  } else {
    p = oldPos >= 0 && size_t(oldPos) < view_.size() && view_[size_t(oldPos)] == row
            ? oldPos
            : findPos(row);
  }
  if (p < 0 && !view_.empty()) p = std::clamp(oldPos, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  bof_ = eof_ = view_.empty();
  emit stateChanged(state_);
  // Only when the row stayed in place and nothing changed is a single-row notice enough; otherwise
  // the whole view is reported reset.
  if (p == oldPos && !controlsDisabled() && !changed) {
    notifyRow(pos_);
  } else {
    notifyReset();
  }
  emit afterPost();
  if (changed) emit contentChanged();
  if (p != oldPos) emit afterScroll();
}

// An edit gets its values back from the backup and stays in place. A new row is turned Dead,
// leaves the change log and every order, and the cursor goes back to the row current before the
// insert.
void ClientDataSet::cancel() {
  if (!isEditing()) return;
  const int row = editRow_;
  if (state_ == State::Edit) {
    QVariant* cells = rowPtr(row);
    for (int f = 0; f < nf_; ++f) cells[f] = editBackup_[size_t(f)];
    editRow_ = -1;
    editBackup_.clear();
    editAssigned_.clear();
    modified_ = false;
    state_ = State::Browse;
    emit stateChanged(state_);
    notifyRow(pos_);
    notifyCurrent();
    emit afterCancel();
    return;
  }
  // insert: the new row goes away
  QVariant* cells = rowPtr(row);
  for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
  status_[size_t(row)] = RowStatus::Dead;
  pending_.erase(row);
  base_.erase(std::find(base_.begin(), base_.end(), row));
  removeFromOrders(row);
  editRow_ = -1;
  editBackup_.clear();
  editAssigned_.clear();
  modified_ = false;
  state_ = State::Browse;
  int p = rowBeforeInsert_ >= 0 ? findPos(rowBeforeInsert_) : -1;
  if (p < 0 && !view_.empty()) p = std::clamp(pos_, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  bof_ = eof_ = view_.empty();
  rowBeforeInsert_ = -1;
  emit stateChanged(state_);
  notifyReset();
  emit afterCancel();
  emit afterScroll();
}

// A new row is dropped as by cancel, and an open edit is discarded first. A row inserted and
// already posted simply dies. An unmodified row keeps its values in the change log; a modified one
// keeps the values recorded at its first edit. Deleted rows stay in storage so the log can still
// reach them.
void ClientDataSet::deleteRecord() {
  checkActive();
  if (state_ == State::Insert) {
    cancel();
    return;
  }
  if (state_ == State::Edit) cancel();
  if (view_.empty())
    throw DataSetError(QStringLiteral("%1: üres adathalmazban nincs törölhető sor")
                           .arg(objectName()));
  const int row = view_[size_t(pos_)];
  RowStatus& st = status_[size_t(row)];
  QVariant* cells = rowPtr(row);
  if (st == RowStatus::Inserted) {
    st = RowStatus::Dead;
    pending_.erase(row);
    for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
  } else {
    if (st == RowStatus::Unmodified) pending_[row].original.assign(cells, cells + nf_);
    st = RowStatus::Deleted;
  }
  base_.erase(std::find(base_.begin(), base_.end(), row));
  removeFromOrders(row);
  // The cursor keeps its index, so it lands on the next row, or the last one when the deleted row
  // was at the end.
  pos_ = view_.empty() ? -1 : std::min(pos_, int(view_.size()) - 1);
  bof_ = eof_ = view_.empty();
  notifyReset();
  emit afterDelete();
  emit contentChanged();
  emit afterScroll();
}

// Counts rows with pending changes: inserted, modified and deleted alike.
int ClientDataSet::changeCount() const { return int(pending_.size()); }

// Undoes every pending change. Inserted rows die, modified and deleted rows get back their values
// from the log, and base_ is rebuilt from all rows that are not dead in seq_ order, which brings
// deleted rows back in their natural places.
void ClientDataSet::cancelUpdates() {
  if (!isActive()) return;
  if (isEditing()) cancel();
  if (pending_.empty()) return;
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  for (auto& [row, p] : pending_) {
    RowStatus& st = status_[size_t(row)];
    QVariant* cells = rowPtr(row);
    if (st == RowStatus::Inserted) {
      for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
      st = RowStatus::Dead;
    } else {
      for (int f = 0; f < nf_ && size_t(f) < p.original.size(); ++f) cells[f] = p.original[size_t(f)];
      st = RowStatus::Unmodified;
    }
  }
  pending_.clear();
  base_.clear();
  for (size_t r = 0; r < status_.size(); ++r)
    if (status_[r] != RowStatus::Dead) base_.push_back(int(r));
  std::sort(base_.begin(), base_.end(),
            [this](int a, int b) { return seq_[size_t(a)] < seq_[size_t(b)]; });
  invalidateKeys();
  rebuildOrder();
  rebuildView();
  int p = cur >= 0 ? findPos(cur) : -1;
  if (p < 0 && !view_.empty()) p = std::clamp(pos_, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  bof_ = eof_ = view_.empty();
  notifyReset();
  emit contentChanged();
  emit afterScroll();
}

// Undoes the pending change of the current row only: an inserted row dies, any other gets back its
// logged values and its place in the order.
void ClientDataSet::revertRecord() {
  if (!isActive() || pos_ < 0) return;
  if (isEditing()) cancel();
  const int row = view_[size_t(pos_)];
  auto it = pending_.find(row);
  if (it == pending_.end()) return;
  RowStatus& st = status_[size_t(row)];
  QVariant* cells = rowPtr(row);
  if (st == RowStatus::Inserted) {
    for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
    st = RowStatus::Dead;
    base_.erase(std::find(base_.begin(), base_.end(), row));
    removeFromOrders(row);
  } else {
    for (int f = 0; f < nf_ && size_t(f) < it->second.original.size(); ++f)
      cells[f] = it->second.original[size_t(f)];
    st = RowStatus::Unmodified;
    updateKeysForRow(row, nullptr);
    repositionRow(row);
  }
  pending_.erase(it);
  int p = findPos(row);
  if (p < 0 && !view_.empty()) p = std::clamp(pos_, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  notifyReset();
  emit contentChanged();
}

// ----------------------------------------------------------- view access

QVariant ClientDataSet::valueAt(int pos, int field) const {
  if (pos < 0 || size_t(pos) >= view_.size() || field < 0 || field >= nf_) return QVariant();
  return rowPtr(view_[size_t(pos)])[field];
}

QString ClientDataSet::displayTextAt(int pos, int field) const {
  if (pos < 0 || size_t(pos) >= view_.size() || field < 0 || field >= nf_) return QString();
  const FieldDef& d = fields_[size_t(field)];
  // Formats with the field's display format, as Field::displayText does for the current row.
  return formatter::displayText(rowPtr(view_[size_t(pos)])[field], d.type, d.displayFormat);
}

}  // namespace platform
