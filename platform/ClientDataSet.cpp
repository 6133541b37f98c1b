#include "ClientDataSet.h"

#include <QCollator>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>

#include "DatabaseError.h"
#include "FilterExpr.h"
#include "Formatter.h"
#include "Transaction.h"

namespace platform {

using detail::isNullValue;
using detail::numericKey;

namespace {

constexpr double kNullKey = -std::numeric_limits<double>::infinity();

bool sameValue(const QVariant& a, const QVariant& b) {
  const bool an = isNullValue(a), bn = isNullValue(b);
  if (an || bn) return an == bn;
  return a == b;
}

const QString* textOf(const QVariant& v) {
  if (v.metaType().id() == QMetaType::QString)
    return static_cast<const QString*>(v.constData());
  return nullptr;
}

const QCollator& hungarianCollator() {
  static const QCollator c = [] {
    QCollator col(QLocale(QLocale::Hungarian, QLocale::Hungary));
    col.setCaseSensitivity(Qt::CaseSensitive);
    return col;
  }();
  return c;
}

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

QString quoteIdent(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  if (plain.match(name).hasMatch()) return u'"' + name + u'"';
  return name;
}

// Sets a value on scope exit.
template <typename T>
struct Restore {
  T& ref;
  T old;
  Restore(T& r, T v) : ref(r), old(r) { ref = v; }
  ~Restore() { ref = old; }
};


// Large in-memory steps run in up to four parts side by side: how many
// parts for n items (one below minPerPart items a part), and running
// body(begin, end, part) over them. Part i covers [n*i/parts, n*(i+1)/parts).
size_t partsFor(size_t n, size_t minPerPart) {
  const size_t hw = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp<size_t>(n / std::max<size_t>(minPerPart, 1), 1, std::min<size_t>(4, hw));
}

template <typename F>
void runParts(size_t n, size_t parts, F body) {
  if (parts <= 1) {
    body(size_t(0), n, size_t(0));
    return;
  }
  std::vector<std::thread> threads;
  for (size_t i = 1; i < parts; ++i)
    threads.emplace_back([&, i] { body(n * i / parts, n * (i + 1) / parts, i); });
  body(size_t(0), n / parts, size_t(0));
  for (auto& t : threads) t.join();
}

// std::sort on up to four threads for large arrays: the parts are sorted
// side by side and merged.
template <typename T, typename Less>
void parallelSort(std::vector<T>& v, Less less) {
  const size_t n = v.size();
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t parts = n < 100000 ? 1 : std::min<size_t>(4, hw);
  if (parts <= 1) {
    std::sort(v.begin(), v.end(), less);
    return;
  }
  std::vector<size_t> bounds;
  for (size_t i = 0; i <= parts; ++i) bounds.push_back(n * i / parts);
  std::vector<std::thread> threads;
  for (size_t i = 1; i < parts; ++i)
    threads.emplace_back([&, i] {
      std::sort(v.begin() + ptrdiff_t(bounds[i]), v.begin() + ptrdiff_t(bounds[i + 1]), less);
    });
  std::sort(v.begin(), v.begin() + ptrdiff_t(bounds[1]), less);
  for (auto& t : threads) t.join();
  for (size_t width = 1; width < parts; width *= 2)
    for (size_t i = 0; i + width < parts; i += 2 * width) {
      const size_t hi = std::min(parts, i + 2 * width);
      std::inplace_merge(v.begin() + ptrdiff_t(bounds[i]), v.begin() + ptrdiff_t(bounds[i + width]),
                         v.begin() + ptrdiff_t(bounds[hi]), less);
    }
}

// Sorts positions of the natural order by their key tuples; ties keep the
// natural order. The keys travel with the positions, so comparing touches
// no other memory.
template <size_t NK>
void sortByKeys(const std::vector<const double*>& cols, const std::vector<int>& base,
                std::vector<int>& out) {
  struct Item {
    double k[NK];
    int pos;
  };
  const size_t n = base.size();
  std::vector<Item> items(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < NK; ++j) items[i].k[j] = cols[j][size_t(base[i])];
    items[i].pos = int(i);
  }
  auto less = [](const Item& a, const Item& b) {
    for (size_t j = 0; j < NK; ++j) {
      if (a.k[j] < b.k[j]) return true;
      if (b.k[j] < a.k[j]) return false;
    }
    return a.pos < b.pos;
  };
  parallelSort(items, less);
  out.resize(n);
  for (size_t i = 0; i < n; ++i) out[i] = base[size_t(items[i].pos)];
}

}  // namespace

struct ClientDataSet::TextRanks {
  QHash<QString, double> rankOf;
};

struct ClientDataSet::LookupCache {
  bool valid = false;
  QHash<QString, QVariant> map;
  std::vector<int> keysHere;
};

// ===================================================================== Field

const FieldDef& Field::def() const { return ds_->fields_[size_t(index_)]; }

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

QVariant Field::value() const {
  const int row = ds_->activeRow();
  if (row < 0) return QVariant();
  return ds_->rowPtr(row)[index_];
}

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
      return qRound64(v.toDouble());
    case QMetaType::QString: {
      QString s = v.toString().trimmed();
      bool ok = false;
      const qint64 r = s.toLongLong(&ok);
      if (ok) return r;
      return qRound64(s.replace(u',', u'.').toDouble());
    }
    default:
      return v.toLongLong();
  }
}

int Field::asInteger() const { return int(asLargeInt()); }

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

QDate Field::asDate() const { return asDateTime().date(); }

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

QString Field::displayText() const {
  return formatter::displayText(value(), type(), def().displayFormat);
}

void Field::setValue(const QVariant& v) { ds_->setFieldValue(index_, v); }

// ============================================================ ClientDataSet

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::ClientDataSet(const QString& name, QObject* parent)
    : QObject(parent) {
  setObjectName(name);
}

ClientDataSet::~ClientDataSet() { disconnectLookups(); }

QSqlDatabase ClientDataSet::database() const {
  return QSqlDatabase::database(connectionName_, false);
}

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

void ClientDataSet::setTableName(const QString& table) {
  tableName_ = table;
  commandType_ = CommandType::Table;
}

QString ClientDataSet::effectiveSql() const {
  if (commandType_ == CommandType::Table)
    return QStringLiteral("SELECT * FROM ") + tableName_;
  return commandText_;
}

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
  for (QChar& c : scan) {
    if (c == u'\'') inQuote = !inQuote;
    else if (inQuote) c = u' ';
  }
  const QRegularExpressionMatch m = from.match(scan);
  if (!m.hasMatch()) return QString();
  QString t = m.captured(1);
  if (t.startsWith(u'"')) return t.mid(1, t.size() - 2);
  return t.toUpper();
}

// ------------------------------------------------------------------ fields

Field ClientDataSet::addField(const FieldDef& def) {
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
  return Field(this, int(fields_.size()) - 1);
}

void ClientDataSet::clearFields() {
  if (isActive())
    throw DataSetError(QStringLiteral("%1: a mezők nyitott adathalmazon nem törölhetők")
                           .arg(objectName()));
  declared_.clear();
  fields_.clear();
  persistent_ = false;
  rebuildFieldIndex();
}

void ClientDataSet::rebuildFieldIndex() {
  fieldIndex_.clear();
  for (size_t i = 0; i < fields_.size(); ++i)
    fieldIndex_.insert(fields_[i].name.toUpper(), int(i));
  nf_ = int(fields_.size());
}

int ClientDataSet::fieldIndex(const QString& name) const {
  auto it = fieldIndex_.constFind(name);
  if (it != fieldIndex_.cend()) return it.value();
  it = fieldIndex_.constFind(name.toUpper());
  return it == fieldIndex_.cend() ? -1 : it.value();
}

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

void ClientDataSet::fieldDefChanged() {
  if (persistent_) declared_ = fields_;
  if (!controlsDisabled()) emit fieldsChanged();
}

// ----------------------------------------------------------------- indexes

void ClientDataSet::addIndex(const QString& name, const QString& fields) {
  for (IndexDef& d : indexes_)
    if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
      d.fields = fields.split(u';', Qt::SkipEmptyParts);
      return;
    }
  IndexDef d;
  d.name = name;
  for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) d.fields << f.trimmed();
  indexes_.push_back(d);
}

QStringList ClientDataSet::indexNames() const {
  QStringList out;
  for (const IndexDef& d : indexes_) out << d.name;
  return out;
}

std::vector<int> ClientDataSet::sortFieldsOf(const QString& fields) const {
  std::vector<int> out;
  for (const QString& f : fields.split(u';', Qt::SkipEmptyParts)) {
    const QString name = f.trimmed();
    if (name.isEmpty()) continue;
    const int i = fieldIndex(name);
    if (i < 0)
      throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező").arg(objectName(), name));
    out.push_back(i);
  }
  return out;
}

QString ClientDataSet::indexFieldNames() const {
  QStringList names;
  for (int f : sortFields_) names << fields_[size_t(f)].name;
  return names.join(u';');
}

void ClientDataSet::setIndexName(const QString& name) {
  QString fields;
  QString found;
  if (!name.isEmpty()) {
    bool ok = false;
    for (const IndexDef& d : indexes_)
      if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
        fields = d.fields.join(u';');
        found = d.name;
        ok = true;
      }
    if (!ok)
      throw DataSetError(QStringLiteral("%1: nincs %2 nevű index").arg(objectName(), name));
  }
  setIndexFieldNames(fields);
  indexName_ = found;
}

void ClientDataSet::setIndexFieldNames(const QString& fields) {
  indexName_.clear();
  if (!isActive()) {
    // resolved at open
    pendingIndexFields_ = fields;
    return;
  }
  checkBrowseMode();
  std::vector<int> next = sortFieldsOf(fields);
  pendingIndexFields_ = fields;
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  sortFields_ = std::move(next);
  rebuildOrder();
  rebuildView();
  const int p = cur >= 0 ? findPos(cur) : -1;
  pos_ = p >= 0 ? p : (view_.empty() ? -1 : 0);
  bof_ = eof_ = view_.empty();
  notifyReset();
}

// ------------------------------------------------------------- open/close

void ClientDataSet::checkActive() const {
  if (!isActive())
    throw DataSetError(QStringLiteral("%1: az adathalmaz nincs megnyitva").arg(objectName()));
}

void ClientDataSet::setState(State s) {
  if (state_ == s) return;
  state_ = s;
  emit stateChanged(s);
}

void ClientDataSet::fetch(bool refreshing) {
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
    for (int i = 0; i < reusableNames_.size(); ++i)
      query->bindValue(i, bindValue(params_.find(reusableNames_[i])));
  } else {
    reusable_.reset();
    auto fresh = std::make_unique<QSqlQuery>(db);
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
    const QString why = q.lastError().text();
    reusable_.reset();
    throw DataSetError(QStringLiteral("%1: %2").arg(objectName(), why));
  }
  const QSqlRecord rec = q.record();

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
      if (utf8 && d.size >= 4) d.size /= 4;
      if (refreshing) {
        const int old = fieldIndex(d.name);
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
    bool same = next.size() == fields_.size();
    for (size_t i = 0; same && i < next.size(); ++i)
      same = next[i].name == fields_[i].name && next[i].type == fields_[i].type;
    fields_ = std::move(next);
    rebuildFieldIndex();
    if (!same) {
      keys_.clear();
      ranks_.clear();
    }
  }
  srcCol_.assign(size_t(nf_), -1);
  for (int f = 0; f < nf_; ++f) {
    if (fields_[size_t(f)].kind != FieldKind::Data) continue;
    const int c = rec.indexOf(fields_[size_t(f)].name);
    if (c < 0)
      throw DataSetError(QStringLiteral("%1: a lekérdezés nem adja a(z) %2 mezőt")
                             .arg(objectName(), fields_[size_t(f)].name));
    srcCol_[size_t(f)] = c;
  }

  blocks_.clear();
  status_.clear();
  seq_.clear();
  pending_.clear();
  const int* src = srcCol_.data();
  const int n = nf_;
  // Repeated texts (names and codes from joined tables) are made to share
  // one string: much less memory, and sort keys and searches then work per
  // distinct value (see keysFor and locate). A small open-addressing table
  // per column, growing with the rows up to a bound, finds the repeats.
  struct Intern {
    int field;
    std::vector<QString> table;
    void put(QString& s, bool share) {
      const size_t mask = table.size() - 1;
      const size_t h = qHash(s);
      for (size_t k = 0; k < 4; ++k) {
        QString& slot = table[(h + k) & mask];
        if (slot.isNull()) {
          slot = s;
          return;
        }
        if (slot == s) {
          if (share) s = slot;
          return;
        }
      }
      table[h & mask] = s;  // full around here: the newest wins
    }
    void grow(size_t size) {
      std::vector<QString> old(size);
      old.swap(table);
      for (QString& o : old)
        if (!o.isNull()) put(o, false);
    }
  };
  std::vector<Intern> interns;
  for (int f = 0; f < n; ++f)
    if (fields_[size_t(f)].kind == FieldKind::Data && fields_[size_t(f)].type == FieldType::Text)
      interns.push_back({f, std::vector<QString>(256)});
  size_t rows = 0;
  QVariant* p = nullptr;
  while (q.next()) {
    if ((rows & size_t(kBlockRows - 1)) == 0) {
      blocks_.emplace_back(new QVariant[size_t(kBlockRows) * size_t(std::max(n, 1))]);
      p = blocks_.back().get();
      const size_t want = std::bit_ceil(std::min<size_t>(131072, std::max<size_t>(256, rows * 2)));
      for (Intern& in : interns)
        if (in.table.size() < want) in.grow(want);
    }
    for (int f = 0; f < n; ++f)
      if (src[f] >= 0) p[f] = q.value(src[f]);
    for (Intern& in : interns) {
      QVariant& v = p[in.field];
      if (v.metaType().id() != QMetaType::QString || v.isNull()) continue;
      in.put(*static_cast<QString*>(v.data()), true);
    }
    p += n;
    ++rows;
  }
  q.finish();
  status_.assign(rows, RowStatus::Unmodified);
  seq_.resize(rows);
  base_.resize(rows);
  for (size_t i = 0; i < rows; ++i) {
    seq_[i] = double(i);
    base_[i] = int(i);
  }
  keys_.assign(size_t(nf_), {});
  ranks_.clear();
  ranks_.resize(size_t(nf_));
  ++generation_;
}

bool ClientDataSet::hasComputedFields() const {
  for (const FieldDef& d : fields_)
    if (d.kind != FieldKind::Data) return true;
  return false;
}

void ClientDataSet::open() {
  if (isActive()) return;
  if (!persistent_) fields_.clear();
  fetch(false);
  state_ = State::Browse;
  try {
    lookups_.clear();
    lookups_.resize(size_t(nf_));
    connectLookups();
    compileFilter();
    sortFields_ = sortFieldsOf(pendingIndexFields_);
    computeAll();
    rebuildOrder();
    rebuildView();
  } catch (...) {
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
  reusable_.reset();
  if (!isActive()) return;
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
  if (pos_ >= 0)
    for (int f : keyF) {
      keyVals << rowPtr(view_[size_t(pos_)])[f];
      keyNames << fields_[size_t(f)].name;
    }
  fetch(true);
  for (auto& l : lookups_)
    if (l) l->valid = false;
  compileFilter();
  sortFields_ = sortFieldsOf(pendingIndexFields_);
  computeAll();
  rebuildOrder();
  rebuildView();
  int p = -1;
  if (!keyVals.isEmpty()) {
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
      if (k) key += QChar(0x1f);
      // compare by the type of the field here
      key += keyText(row[there[k]], fields_[size_t(c.keysHere[k])].type, false);
    }
    if (!c.map.contains(key)) c.map.insert(key, row[result]);
  }
  return c;
}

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

void ClientDataSet::computeAll() {
  if (!hasComputedFields()) return;
  for (int r : base_) computeRow(r);
  for (int f = 0; f < nf_; ++f)
    if (fields_[size_t(f)].kind != FieldKind::Data) invalidateKeys(f);
}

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

// ---------------------------------------------------------------- ordering

void ClientDataSet::invalidateKeys(int field) {
  if (field < 0) {
    for (auto& k : keys_) std::vector<double>().swap(k);
    for (auto& r : ranks_) r.reset();
    return;
  }
  if (size_t(field) < keys_.size()) std::vector<double>().swap(keys_[size_t(field)]);
  if (size_t(field) < ranks_.size()) ranks_[size_t(field)].reset();
}

const std::vector<double>& ClientDataSet::keysFor(int field) {
  if (keys_.size() < size_t(nf_)) keys_.resize(size_t(nf_));
  if (ranks_.size() < size_t(nf_)) ranks_.resize(size_t(nf_));
  std::vector<double>& keys = keys_[size_t(field)];
  const size_t rows = status_.size();
  if (keys.size() == rows && rows > 0) return keys;
  keys.assign(rows, kNullKey);
  const FieldType type = fields_[size_t(field)].type;
  const size_t parts = partsFor(rows, 50000);
  if (type == FieldType::Text) {
    // One collation key per distinct value, then a rank per row. Texts
    // fetched alike share their data (see fetch), so a map on the data
    // pointer answers most rows without reading the text. The rows are
    // taken in parts side by side; each part numbers its own texts.
    struct Part {
      QHash<const void*, int> byPtr;
      QHash<QString, int> ids;
      std::vector<QString> distinct;
    };
    std::vector<Part> pp(parts);
    std::vector<int> idOf(rows, -1);
    runParts(rows, parts, [&](size_t b, size_t e, size_t pi) {
      Part& P = pp[pi];
      for (size_t r = b; r < e; ++r) {
        const QVariant& v = rowPtr(int(r))[field];
        if (isNullValue(v)) continue;
        const QString* sp = textOf(v);
        const void* ptr = sp && !sp->isEmpty() ? sp->constData() : nullptr;
        if (ptr) {
          auto pit = P.byPtr.constFind(ptr);
          if (pit != P.byPtr.cend()) {
            idOf[r] = pit.value();
            continue;
          }
        }
        const QString str = sp ? *sp : v.toString();
        auto it = P.ids.constFind(str);
        if (it == P.ids.cend()) {
          it = P.ids.insert(str, int(P.distinct.size()));
          P.distinct.push_back(str);
        }
        idOf[r] = it.value();
        if (ptr) P.byPtr.insert(ptr, it.value());
      }
    });
    // the parts' numbers to common ones
    QHash<QString, int> ids;
    std::vector<QString> distinct;
    std::vector<std::vector<int>> remap(parts);
    for (size_t pi = 0; pi < parts; ++pi) {
      remap[pi].resize(pp[pi].distinct.size());
      for (size_t i = 0; i < pp[pi].distinct.size(); ++i) {
        const QString& str = pp[pi].distinct[i];
        auto it = ids.constFind(str);
        if (it == ids.cend()) {
          it = ids.insert(str, int(distinct.size()));
          distinct.push_back(str);
        }
        remap[pi][i] = it.value();
      }
    }
    // collation keys, a collator per part
    const size_t nd = distinct.size();
    const size_t kparts = partsFor(nd, 4000);
    std::vector<std::vector<QCollatorSortKey>> skParts(kparts);
    runParts(nd, kparts, [&](size_t b, size_t e, size_t pi) {
      QCollator coll(QLocale(QLocale::Hungarian, QLocale::Hungary));
      coll.setCaseSensitivity(Qt::CaseSensitive);
      skParts[pi].reserve(e - b);
      for (size_t i = b; i < e; ++i) skParts[pi].push_back(coll.sortKey(distinct[i]));
    });
    std::vector<const QCollatorSortKey*> sk;
    sk.reserve(nd);
    for (auto& part : skParts)
      for (auto& k : part) sk.push_back(&k);
    std::vector<int> ord(nd);
    for (size_t i = 0; i < nd; ++i) ord[i] = int(i);
    std::sort(ord.begin(), ord.end(),
              [&](int a, int b) { return sk[size_t(a)]->compare(*sk[size_t(b)]) < 0; });
    std::vector<double> rank(nd);
    auto ranks = std::make_unique<TextRanks>();
    ranks->rankOf.reserve(qsizetype(nd));
    double cur = 0;
    for (size_t i = 0; i < nd; ++i) {
      if (i == 0 || sk[size_t(ord[i - 1])]->compare(*sk[size_t(ord[i])]) != 0) cur += 1;
      rank[size_t(ord[i])] = cur;
      ranks->rankOf.insert(distinct[size_t(ord[i])], cur);
    }
    runParts(rows, parts, [&](size_t b, size_t e, size_t pi) {
      const std::vector<int>& map = remap[pi];
      for (size_t r = b; r < e; ++r)
        if (idOf[r] >= 0) keys[r] = rank[size_t(map[size_t(idOf[r])])];
    });
    ranks_[size_t(field)] = std::move(ranks);
  } else {
    runParts(rows, parts, [&](size_t b, size_t e, size_t) {
      for (size_t r = b; r < e; ++r) {
        const QVariant& v = rowPtr(int(r))[field];
        if (!isNullValue(v)) keys[r] = numericKey(v, type);
      }
    });
  }
  return keys;
}

void ClientDataSet::updateKeysForRow(int row) {
  const size_t rows = status_.size();
  for (int f = 0; f < nf_; ++f) {
    std::vector<double>& keys = keys_[size_t(f)];
    if (keys.empty()) continue;
    const bool sorting = std::find(sortFields_.begin(), sortFields_.end(), f) != sortFields_.end();
    if (!sorting) {
      invalidateKeys(f);
      continue;
    }
    if (keys.size() < rows) keys.resize(rows, kNullKey);
    const QVariant& v = rowPtr(row)[f];
    if (isNullValue(v)) {
      keys[size_t(row)] = kNullKey;
    } else if (fields_[size_t(f)].type == FieldType::Text) {
      TextRanks* tr = ranks_[size_t(f)].get();
      auto it = tr ? tr->rankOf.constFind(v.toString()) : QHash<QString, double>::const_iterator();
      if (tr && it != tr->rankOf.cend()) {
        keys[size_t(row)] = it.value();
      } else {
        invalidateKeys(f);  // a new text: rank all again
        keysFor(f);
      }
    } else {
      keys[size_t(row)] = numericKey(v, fields_[size_t(f)].type);
    }
  }
}

bool ClientDataSet::lessInOrder(int a, int b) {
  for (int f : sortFields_) {
    const std::vector<double>& k = keys_[size_t(f)];
    const double ka = k[size_t(a)], kb = k[size_t(b)];
    if (ka < kb) return true;
    if (kb < ka) return false;
  }
  return seq_[size_t(a)] < seq_[size_t(b)];
}


void ClientDataSet::rebuildOrder() {
  if (sortFields_.empty()) {
    order_ = base_;
    return;
  }
  const size_t nk = sortFields_.size();
  std::vector<const double*> cols;
  for (int f : sortFields_) cols.push_back(keysFor(f).data());
  switch (nk) {
    case 1: sortByKeys<1>(cols, base_, order_); return;
    case 2: sortByKeys<2>(cols, base_, order_); return;
    case 3: sortByKeys<3>(cols, base_, order_); return;
    default: break;
  }
  // longer indexes: sort positions over a key matrix
  const size_t n = base_.size();
  std::vector<double> mat(n * nk);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < nk; ++j) mat[i * nk + j] = cols[j][size_t(base_[i])];
  std::vector<int> perm(n);
  for (size_t i = 0; i < n; ++i) perm[i] = int(i);
  parallelSort(perm, [&](int a, int b) {
    const double* pa = &mat[size_t(a) * nk];
    const double* pb = &mat[size_t(b) * nk];
    for (size_t j = 0; j < nk; ++j) {
      if (pa[j] < pb[j]) return true;
      if (pb[j] < pa[j]) return false;
    }
    return a < b;
  });
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = base_[size_t(perm[i])];
}

void ClientDataSet::compileFilter() {
  if (filterText_.trimmed().isEmpty()) {
    filterExpr_.reset();
    return;
  }
  auto expr = std::make_unique<detail::FilterExpr>(filterText_);
  expr->resolve([this](const QString& n) { return fieldIndex(n); },
                [this](int f) { return fields_[size_t(f)].type; },
                filterCaseInsensitive_);
  filterExpr_ = std::move(expr);
}

bool ClientDataSet::rowPasses(int row) {
  if (!filtered_) return true;
  if (filterExpr_ && !filterExpr_->matches(rowPtr(row))) return false;
  if (onFilterRecord_) {
    Restore<int> r(rowOverride_, row);
    Restore<State> s(state_, State::Filter);
    return onFilterRecord_(*this);
  }
  return true;
}

void ClientDataSet::rebuildView() {
  if (!filtered_ || (!filterExpr_ && !onFilterRecord_)) {
    view_ = order_;
    return;
  }
  view_.clear();
  view_.reserve(order_.size());
  if (filterExpr_ && !onFilterRecord_) {
    // a filter text alone reads nothing but the rows: parts side by side
    const detail::FilterExpr& e = *filterExpr_;
    const size_t n = order_.size();
    const size_t parts = partsFor(n, 50000);
    std::vector<std::vector<int>> out(parts);
    runParts(n, parts, [&](size_t b, size_t en, size_t pi) {
      for (size_t i = b; i < en; ++i)
        if (e.matches(rowPtr(order_[i]))) out[pi].push_back(order_[i]);
    });
    for (auto& part : out) view_.insert(view_.end(), part.begin(), part.end());
    return;
  }
  for (int r : order_)
    if (rowPasses(r)) view_.push_back(r);
}

int ClientDataSet::findPos(int row) const {
  auto it = std::find(view_.begin(), view_.end(), row);
  return it == view_.end() ? -1 : int(it - view_.begin());
}

void ClientDataSet::removeFromOrders(int row) {
  auto rm = [row](std::vector<int>& v) {
    auto it = std::find(v.begin(), v.end(), row);
    if (it != v.end()) v.erase(it);
  };
  rm(order_);
  rm(view_);
}

void ClientDataSet::repositionRow(int row) {
  removeFromOrders(row);
  for (int f : sortFields_) keysFor(f);
  auto less = [this](int a, int b) { return lessInOrder(a, b); };
  order_.insert(std::lower_bound(order_.begin(), order_.end(), row, less), row);
  if (rowPasses(row))
    view_.insert(std::lower_bound(view_.begin(), view_.end(), row, less), row);
}

void ClientDataSet::setFilter(const QString& text) {
  if (text == filterText_ && (filterExpr_ || text.trimmed().isEmpty())) return;
  std::unique_ptr<detail::FilterExpr> expr;
  if (!text.trimmed().isEmpty()) {
    expr = std::make_unique<detail::FilterExpr>(text);  // syntax errors now
    if (isActive() || persistent_)
      expr->resolve([this](const QString& n) { return fieldIndex(n); },
                    [this](int f) { return fields_[size_t(f)].type; },
                    filterCaseInsensitive_);
  }
  filterText_ = text;
  filterExpr_ = std::move(expr);
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setFilterCaseInsensitive(bool on) {
  if (filterCaseInsensitive_ == on) return;
  filterCaseInsensitive_ = on;
  if (filterExpr_ && (isActive() || persistent_)) compileFilter();
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setOnFilterRecord(FilterHandler handler) {
  onFilterRecord_ = std::move(handler);
  if (isActive() && filtered_) refilter();
}

void ClientDataSet::setFiltered(bool on) {
  if (filtered_ == on) return;
  filtered_ = on;
  if (isActive()) refilter();
}

void ClientDataSet::refilter() {
  if (!isActive()) return;
  checkBrowseMode();
  if (filterExpr_ && !filterExpr_->isResolved()) compileFilter();
  const int cur = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  rebuildView();
  int p = cur >= 0 ? findPos(cur) : -1;
  if (p < 0) p = view_.empty() ? -1 : 0;
  const bool moved = p != pos_ || cur < 0 || (p >= 0 && view_[size_t(p)] != cur);
  pos_ = p;
  bof_ = eof_ = view_.empty();
  notifyReset();
  if (moved) emit afterScroll();
}

// ------------------------------------------------------------------ cursor

int ClientDataSet::activeRow() const {
  if (rowOverride_ >= 0) return rowOverride_;
  if (editRow_ >= 0 && (state_ == State::Edit || state_ == State::Insert)) return editRow_;
  return pos_ >= 0 && size_t(pos_) < view_.size() ? view_[size_t(pos_)] : -1;
}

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
  setPos(int(view_.size()) - 1);
}

void ClientDataSet::next() { moveBy(1); }
void ClientDataSet::prior() { moveBy(-1); }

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

void ClientDataSet::setRecNo(int recNo) {
  checkActive();
  checkBrowseMode();
  if (view_.empty()) return;
  const int target = std::clamp(recNo - 1, 0, int(view_.size()) - 1);
  bof_ = eof_ = false;
  if (target != pos_) setPos(target);
}

Bookmark ClientDataSet::bookmark() const {
  Bookmark b;
  if (pos_ >= 0 && isActive()) {
    b.row = view_[size_t(pos_)];
    b.generation = generation_;
  }
  return b;
}

bool ClientDataSet::bookmarkValid(const Bookmark& b) const {
  if (!isActive() || b.row < 0 || b.generation != generation_) return false;
  if (size_t(b.row) >= status_.size()) return false;
  const RowStatus s = status_[size_t(b.row)];
  if (s == RowStatus::Dead || s == RowStatus::Deleted) return false;
  return findPos(b.row) >= 0;
}

bool ClientDataSet::gotoBookmark(const Bookmark& b) {
  if (!bookmarkValid(b)) return false;
  checkBrowseMode();
  const int p = findPos(b.row);
  if (p < 0) return false;
  bof_ = eof_ = false;
  setPos(p);
  return true;
}

// --------------------------------------------------------------- searching

namespace {

struct Matcher {
  int field;
  bool text;
  bool null;
  QString s;
  double num;
  // answers by the text's data pointer: texts fetched alike share it
  std::vector<std::pair<const void*, bool>> memo;
};

}  // namespace

bool ClientDataSet::locate(const QString& fields, const QVariantList& values,
                           LocateOptions options) {
  checkActive();
  checkBrowseMode();
  const std::vector<int> fs = sortFieldsOf(fields);
  if (fs.empty() || int(fs.size()) != values.size())
    throw DataSetError(QStringLiteral("%1: a keresett mezők (%2) és értékek száma eltér")
                           .arg(objectName(), fields));
  std::vector<Matcher> ms;
  for (size_t i = 0; i < fs.size(); ++i) {
    Matcher m;
    m.field = fs[i];
    const FieldType t = fields_[size_t(fs[i])].type;
    m.text = t == FieldType::Text;
    m.null = isNullValue(values[int(i)]);
    m.num = 0;
    if (!m.null) {
      if (m.text) {
        m.s = values[int(i)].toString();
        m.memo.assign(4096, {nullptr, false});
      } else {
        QVariant conv;
        try {
          conv = convertForField(fs[i], values[int(i)]);
        } catch (const DataSetError&) {
          return false;  // a value of the wrong kind matches nothing
        }
        m.num = numericKey(conv, t);
      }
    }
    ms.push_back(m);
  }
  const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (size_t p = 0; p < view_.size(); ++p) {
    const QVariant* row = rowPtr(view_[p]);
    bool ok = true;
    for (Matcher& m : ms) {
      const QVariant& v = row[m.field];
      const bool vn = isNullValue(v);
      if (m.null || vn) {
        ok = m.null && vn;
      } else if (m.text) {
        const QString* sp = textOf(v);
        if (sp && !sp->isEmpty()) {
          auto& slot = m.memo[(quintptr(sp->constData()) >> 4) & 4095];
          if (slot.first == sp->constData()) {
            ok = slot.second;
          } else {
            ok = options.partialKey ? sp->startsWith(m.s, cs) : sp->compare(m.s, cs) == 0;
            slot = {sp->constData(), ok};
          }
        } else {
          const QString s = v.toString();
          ok = options.partialKey ? s.startsWith(m.s, cs) : s.compare(m.s, cs) == 0;
        }
      } else {
        ok = numericKey(v, fields_[size_t(m.field)].type) == m.num;
      }
      if (!ok) break;
    }
    if (ok) {
      bof_ = eof_ = false;
      setPos(int(p));
      return true;
    }
  }
  return false;
}

QVariant ClientDataSet::lookup(const QString& keyFields, const QVariantList& values,
                               const QString& resultField) {
  checkActive();
  const int res = fieldIndex(resultField);
  if (res < 0)
    throw DataSetError(QStringLiteral("%1: nincs %2 nevű mező").arg(objectName(), resultField));
  const std::vector<int> fs = sortFieldsOf(keyFields);
  if (int(fs.size()) != values.size()) return QVariant();
  QString key;
  for (size_t k = 0; k < fs.size(); ++k) {
    if (k) key += QChar(0x1f);
    key += keyText(values[int(k)], fields_[size_t(fs[k])].type, false);
  }
  for (int r : view_) {
    const QVariant* row = rowPtr(r);
    QString rk;
    for (size_t k = 0; k < fs.size(); ++k) {
      if (k) rk += QChar(0x1f);
      rk += keyText(row[fs[k]], fields_[size_t(fs[k])].type, false);
    }
    if (rk == key) return row[res];
  }
  return QVariant();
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
      if (id == QMetaType::QString) {
        QString s = v.toString().trimmed();
        bool ok = false;
        r = s.toLongLong(&ok);
        if (!ok) throw bad();
      } else if (id == QMetaType::Double || id == QMetaType::Float) {
        r = qRound64(v.toDouble());
      } else {
        bool ok = false;
        r = v.toLongLong(&ok);
        if (!ok) throw bad();
      }
      if (d.type == FieldType::Int16 && (r < -32768 || r > 32767)) throw bad();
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
        s.remove(QChar(0x00A0)).remove(u' ');
        r = s.replace(u',', u'.').toDouble(&ok);
      } else {
        r = v.toDouble(&ok);
      }
      if (!ok) throw bad();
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
      return QVariant(v.toBool());
    case FieldType::Blob:
      return QVariant(v.toByteArray());
  }
  return v;
}

void ClientDataSet::setFieldValue(int field, const QVariant& v) {
  const FieldDef& d = fields_[size_t(field)];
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
  const QVariant conv = convertForField(field, v);
  rowPtr(editRow_)[field] = conv;
  editAssigned_[size_t(field)] = true;
  modified_ = true;
  const bool computed = hasComputedFields();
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
  if (view_.empty()) {
    append();
    return;
  }
  editRow_ = view_[size_t(pos_)];
  const QVariant* r = rowPtr(editRow_);
  editBackup_.assign(r, r + nf_);
  editAssigned_.assign(size_t(nf_), false);
  modified_ = false;
  setState(State::Edit);
  emit afterEdit();
}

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
  order_.insert(std::find(order_.begin(), order_.end(), cur), row);
  view_.insert(view_.begin() + pos_, row);
}

void ClientDataSet::growStorage() {
  const size_t row = status_.size();
  if ((row & size_t(kBlockRows - 1)) == 0)
    blocks_.emplace_back(new QVariant[size_t(kBlockRows) * size_t(std::max(nf_, 1))]);
}

void ClientDataSet::append() {
  checkActive();
  checkBrowseMode();
  const int row = int(status_.size());
  rowBeforeInsert_ = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  growStorage();
  status_.push_back(RowStatus::Inserted);
  seq_.push_back(0);
  placeNewRow(row, true);
  editRow_ = row;
  editBackup_.assign(size_t(nf_), QVariant());
  editAssigned_.assign(size_t(nf_), false);
  modified_ = false;
  bof_ = eof_ = false;
  setState(State::Insert);
  if (onNewRecord_) onNewRecord_(*this);
  if (hasComputedFields()) computeRow(row);
  notifyReset();
  emit afterInsert();
  emit afterScroll();
}

void ClientDataSet::insert() {
  checkActive();
  checkBrowseMode();
  const int row = int(status_.size());
  rowBeforeInsert_ = pos_ >= 0 ? view_[size_t(pos_)] : -1;
  growStorage();
  status_.push_back(RowStatus::Inserted);
  seq_.push_back(0);
  placeNewRow(row, false);
  editRow_ = row;
  editBackup_.assign(size_t(nf_), QVariant());
  editAssigned_.assign(size_t(nf_), false);
  modified_ = false;
  bof_ = eof_ = false;
  setState(State::Insert);
  if (onNewRecord_) onNewRecord_(*this);
  if (hasComputedFields()) computeRow(row);
  notifyReset();
  emit afterInsert();
  emit afterScroll();
}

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
  updateKeysForRow(row);
  if (sortFields_.empty() && !(filtered_ && (filterExpr_ || onFilterRecord_))) {
    // the query's order, nothing filtered: the row simply comes last
    order_.push_back(row);
    view_.push_back(row);
  } else {
    repositionRow(row);
  }
  const bool wasEmpty = pos_ < 0;
  if (wasEmpty && !view_.empty()) {
    pos_ = 0;
    bof_ = eof_ = false;
  }
  notifyReset();
  emit contentChanged();
  if (wasEmpty && pos_ >= 0) emit afterScroll();
}

void ClientDataSet::checkBrowseMode() {
  if (isEditing()) post();
}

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
        if (p.assigned.size() < size_t(nf_)) p.assigned.resize(size_t(nf_), false);
        for (int f = 0; f < nf_; ++f)
          if (editAssigned_[size_t(f)]) p.assigned[size_t(f)] = true;
      }
    }
  }
  editRow_ = -1;
  editBackup_.clear();
  editAssigned_.clear();
  modified_ = false;
  rowBeforeInsert_ = -1;
  state_ = State::Browse;
  if (changed) {
    updateKeysForRow(row);
    repositionRow(row);
  }
  int p = findPos(row);
  if (p < 0 && !view_.empty()) p = std::clamp(oldPos, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  bof_ = eof_ = view_.empty();
  emit stateChanged(state_);
  if (p == oldPos && !controlsDisabled() && !changed) {
    notifyRow(pos_);
  } else {
    notifyReset();
  }
  emit afterPost();
  if (changed) emit contentChanged();
  if (p != oldPos) emit afterScroll();
}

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
  pos_ = view_.empty() ? -1 : std::min(pos_, int(view_.size()) - 1);
  bof_ = eof_ = view_.empty();
  notifyReset();
  emit afterDelete();
  emit contentChanged();
  emit afterScroll();
}

int ClientDataSet::changeCount() const { return int(pending_.size()); }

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
    updateKeysForRow(row);
    repositionRow(row);
  }
  pending_.erase(it);
  int p = findPos(row);
  if (p < 0 && !view_.empty()) p = std::clamp(pos_, 0, int(view_.size()) - 1);
  pos_ = view_.empty() ? -1 : p;
  notifyReset();
  emit contentChanged();
}

// ------------------------------------------------------------------- apply

QStringList ClientDataSet::keyFieldsForApply() {
  QStringList keys;
  for (const FieldDef& d : fields_)
    if (d.isKey && d.kind == FieldKind::Data) keys << d.name;
  if (!keys.isEmpty()) return keys;
  QSqlDatabase db = database();
  const QSqlIndex pk = db.primaryIndex(updateTableName());
  for (int i = 0; i < pk.count(); ++i) {
    const int f = fieldIndex(pk.fieldName(i));
    if (f < 0 || fields_[size_t(f)].kind != FieldKind::Data) return {};
    keys << fields_[size_t(f)].name;
  }
  return keys;
}

int ClientDataSet::applyUpdates(int maxErrors) {
  checkActive();
  checkBrowseMode();
  applyErrors_.clear();
  lastError_.clear();
  if (pending_.empty()) return 0;

  const QString table = updateTableName();
  auto failAll = [this](const QString& msg) {
    ApplyError e;
    e.message = msg;
    applyErrors_ << e;
    lastError_ = msg;
    emit applyFailed(msg);
    return 1;
  };
  if (table.isEmpty())
    return failAll(QStringLiteral("%1: nincs megadva a módosítandó tábla").arg(objectName()));
  QSqlDatabase db = database();
  if (!db.isOpen())
    return failAll(QStringLiteral("%1: nincs nyitott adatbázis-kapcsolat").arg(objectName()));

  std::vector<int> dels, upds, ins;
  for (const auto& [row, p] : pending_) {
    switch (status_[size_t(row)]) {
      case RowStatus::Deleted: dels.push_back(row); break;
      case RowStatus::Modified: upds.push_back(row); break;
      case RowStatus::Inserted: ins.push_back(row); break;
      default: break;
    }
  }
  std::sort(dels.begin(), dels.end());
  std::sort(upds.begin(), upds.end());
  std::sort(ins.begin(), ins.end());

  std::vector<int> keyF;
  if (!dels.empty() || !upds.empty()) {
    for (const QString& k : keyFieldsForApply()) keyF.push_back(fieldIndex(k));
    if (keyF.empty())
      return failAll(QStringLiteral("%1: a(z) %2 tábla sorai nem azonosíthatók (nincs kulcsmező)")
                         .arg(objectName(), table));
  }

  const bool own = db.transaction();
  QHash<QString, std::shared_ptr<QSqlQuery>> stmts;
  int errors = 0;
  const QString qTable = quoteIdent(table);

  auto whereKeys = [&](const std::vector<QVariant>& orig, QVariantList& binds) {
    QStringList parts;
    for (int k : keyF) {
      const QString col = quoteIdent(fields_[size_t(k)].name);
      if (isNullValue(orig[size_t(k)])) {
        parts << col + QStringLiteral(" IS NULL");
      } else {
        parts << col + QStringLiteral(" = ?");
        binds << orig[size_t(k)];
      }
    }
    return parts.join(QStringLiteral(" AND "));
  };

  auto run = [&](ApplyError::Kind kind, int row, const QString& sql,
                 const QVariantList& binds, bool mustHit) {
    auto& q = stmts[sql];
    QString err;
    if (!q) {
      q = std::make_shared<QSqlQuery>(db);
      if (!q->prepare(sql)) err = q->lastError().text();
    }
    if (err.isEmpty()) {
      for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
      if (!q->exec())
        err = q->lastError().text();
      else if (mustHit && q->numRowsAffected() == 0)
        err = QStringLiteral("A sor nem található a(z) %1 táblában (más felhasználó "
                             "módosította vagy törölte)")
                  .arg(table);
    }
    if (err.isEmpty()) return true;
    ++errors;
    ApplyError e;
    e.kind = kind;
    e.row = row;
    e.message = DatabaseErrorText(err, sql, binds, this);
    e.statement = sql;
    applyErrors_ << e;
    if (onReconcile_) onReconcile_(*this, e);
    return false;
  };
  auto tooMany = [&] { return maxErrors >= 0 && errors > maxErrors; };

  for (int row : dels) {
    if (tooMany()) break;
    QVariantList binds;
    const QString where = whereKeys(pending_[row].original, binds);
    run(ApplyError::Delete, row, QStringLiteral("DELETE FROM %1 WHERE %2").arg(qTable, where),
        binds, true);
  }
  for (int row : upds) {
    if (tooMany()) break;
    const Pending& p = pending_[row];
    const QVariant* cells = rowPtr(row);
    QStringList sets;
    QVariantList binds;
    for (int f = 0; f < nf_; ++f) {
      if (!fields_[size_t(f)].writable()) continue;
      if (sameValue(cells[f], p.original[size_t(f)])) continue;
      sets << quoteIdent(fields_[size_t(f)].name) + QStringLiteral(" = ?");
      binds << cells[f];
    }
    if (sets.isEmpty()) continue;
    const QString where = whereKeys(p.original, binds);
    run(ApplyError::Update, row,
        QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(qTable, sets.join(QStringLiteral(", ")), where),
        binds, true);
  }
  for (int row : ins) {
    if (tooMany()) break;
    const Pending& p = pending_[row];
    const QVariant* cells = rowPtr(row);
    QStringList cols, marks;
    QVariantList binds;
    for (int f = 0; f < nf_; ++f) {
      if (!fields_[size_t(f)].writable()) continue;
      if (size_t(f) >= p.assigned.size() || !p.assigned[size_t(f)]) continue;
      cols << quoteIdent(fields_[size_t(f)].name);
      marks << QStringLiteral("?");
      binds << cells[f];
    }
    const QString sql =
        cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(qTable)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(qTable, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    run(ApplyError::Insert, row, sql, binds, false);
  }
  stmts.clear();

  if (errors > 0) {
    if (own) db.rollback();
    lastError_ = applyErrors_.first().message;
    emit applyFailed(lastError_);
    return errors;
  }
  if (own && !db.commit()) {
    const QString msg = db.lastError().text();
    db.rollback();
    return failAll(msg);
  }
  mergeChangeLog();
  emit afterApplyUpdates();
  emit contentChanged();
  return 0;
}

void ClientDataSet::mergeChangeLog() {
  for (auto& [row, p] : pending_) {
    RowStatus& st = status_[size_t(row)];
    if (st == RowStatus::Deleted) {
      QVariant* cells = rowPtr(row);
      for (int f = 0; f < nf_; ++f) cells[f] = QVariant();
      st = RowStatus::Dead;
    } else {
      st = RowStatus::Unmodified;
    }
  }
  pending_.clear();
  notifyReset();
}

// ----------------------------------------------------------- view access

QVariant ClientDataSet::valueAt(int pos, int field) const {
  if (pos < 0 || size_t(pos) >= view_.size() || field < 0 || field >= nf_) return QVariant();
  return rowPtr(view_[size_t(pos)])[field];
}

QString ClientDataSet::displayTextAt(int pos, int field) const {
  if (pos < 0 || size_t(pos) >= view_.size() || field < 0 || field >= nf_) return QString();
  const FieldDef& d = fields_[size_t(field)];
  return formatter::displayText(rowPtr(view_[size_t(pos)])[field], d.type, d.displayFormat);
}

}  // namespace platform
