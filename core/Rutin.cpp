/*
 * Date boundaries (year, month, Monday-to-Sunday week, quarter, half-year), small text helpers,
 * the nine-digit TAJ check, the client list's index and search-field names, dataset and
 * transaction helpers, and per-user settings. The functions share no state; the client-order
 * helpers read dm's options when dm exists. WriteRegistryValue stores each value in a plain form
 * (number, bool or ISO text), and ReadRegistryValue parses it back by the type of the default it
 * is given.
 */
#include "Rutin.h"

#include <QSettings>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "Transaction.h"
#include "Udm.h"
#include "Uzenet.h"

namespace rutin {

// Month first, no zero padding: 5 March 2024 gives "3/5/2024".
QString DateToSqlText(const QDate& date) {
  return QStringLiteral("%1/%2/%3")
      .arg(date.month())
      .arg(date.day())
      .arg(date.year());
}

QDate YearStart(const QDate& d) { return QDate(d.year(), 1, 1); }
// The day before the next 1 January, so always 31 December.
QDate YearEnd(const QDate& d) { return QDate(d.year() + 1, 1, 1).addDays(-1); }
QDate MonthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// December is handled apart because month + 1 would be 13.
QDate MonthEnd(const QDate& d) {
  if (d.month() == 12) return QDate(d.year(), 12, 31);
  return QDate(d.year(), d.month() + 1, 1).addDays(-1);
}

// dayOfWeek runs from Monday = 1 to Sunday = 7: a Wednesday (3) goes back 2 days to Monday, and
// WeekEnd moves it forward 4 days to Sunday.
QDate WeekStart(const QDate& d) { return d.addDays(-(d.dayOfWeek() - 1)); }
QDate WeekEnd(const QDate& d) { return d.addDays(7 - d.dayOfWeek()); }

QDateTime WeekStart(const QDateTime& d) {
  return QDateTime(WeekStart(d.date()), d.time());
}
QDateTime WeekEnd(const QDateTime& d) {
  return QDateTime(WeekEnd(d.date()), d.time());
}

// August (8) passes the first two tests, giving 4 and then 7, but not the third, so its quarter
// starts in July.
static int quarterFirstMonth(int month) {
  int m = 1;
  if (month > 3) m = 4;
  if (month > 6) m += 3;
  if (month > 9) m += 3;
  return m;
}

QDate QuarterStart(const QDate& d) {
  return QDate(d.year(), quarterFirstMonth(d.month()), 1);
}

// The last month is 3, 6, 9 or 12: March and December have 31 days, June and September 30.
QDate QuarterEnd(const QDate& d) {
  const int m = quarterFirstMonth(d.month()) + 2;
  return QDate(d.year(), m, (m == 3 || m == 12) ? 31 : 30);
}

QDate HalfYearStart(const QDate& d) {
  return QDate(d.year(), d.month() <= 6 ? 1 : 7, 1);
}

QDate HalfYearEnd(const QDate& d) {
  return d.month() <= 6 ? QDate(d.year(), 6, 30) : QDate(d.year(), 12, 31);
}

// A single & in a Qt caption marks a mnemonic; doubling it shows the character itself.
QString CaptionText(const QString& stored) {
  QString caption = stored;
  caption.replace(u'&', QStringLiteral("&&"));
  return caption;
}

QString MonthName(int month) {
  static const char* const names[] = {
      "Január", "Február", "Március",   "Április", "Május",    "Június",
      "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
  if (month < 1 || month > 12) return QString();
  return QString::fromUtf8(names[month - 1]);
}

// 1.01 hours is 60.6 minutes, which rounds to 61 and gives 1 hour 1 minute; a negative value gives
// negative minutes too (-90 gives -1 and -30).
void SplitHours(double hours, int& wholeHours, int& minutes) {
  // The minutes in all, rounded once by the program's rounding, then split
  // into whole hours (toward zero) and the minutes left; 60 minutes thus
  // carry into the hours. Rounding the hour's fraction instead would meet
  // the error that subtracting the whole hours leaves in it (60.5 minutes
  // would give 1 hour and 0 minutes).
  const qint64 total = platform::formatter::roundHalfAwayScaled(hours * 60.0, 0);
  wholeHours = static_cast<int>(total / 60);
  minutes = static_cast<int>(total % 60);
}

// Non-digits are skipped, so spaces or dashes are allowed; example: "123456788" has sum 3·16 +
// 7·20 = 188, whose last digit 8 matches the ninth digit.
bool IsValidTaj(const QString& text) {
  QList<int> d;
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') d.append(c.unicode() - u'0');
  if (d.size() != 9) return false;
  const int sum = 3 * (d[0] + d[2] + d[4] + d[6]) + 7 * (d[1] + d[3] + d[5] + d[7]);
  return d[8] == sum % 10;
}

// Backspace (8) drops the last character (nothing when empty), Tab (9) leaves the text as it is,
// and any other key is appended.
QString TypeAheadText(const QString& current, QChar key) {
  if (key.unicode() == 8) return current.isEmpty() ? current : current.chopped(1);
  if (key.unicode() == 9) return current;
  return current + key;
}

// A nonzero result from applyUpdates is taken as failure: the error is shown and every pending
// change is dropped.
void ApplyOrCancelUpdates(platform::ClientDataSet& ds) {
  if (ds.changeCount() == 0) return;
  if (ds.applyUpdates(-1) == 0) return;
  uzenet::InformError(ds.lastError());
  ds.cancelUpdates();
}

// Order 5 depends on textualRegisterNumbersValue; any other value of it, a missing dm, or an order
// outside 0..5 gives an empty name.
QString ClientOrderIndex(int order) {
  static const char* const names[] = {"byNev", "bySzuletesinev", "bySzulonev", "byTAJ",
                                      "byBelepes"};
  if (order >= 0 && order <= 4) return QString::fromLatin1(names[order]);
  if (order == 5 && dm) {
    const int textual = dm->Options().textualRegisterNumbersValue;
    if (textual == 1) return QStringLiteral("byNyilvantartasiSzam");
    if (textual == 0) return QStringLiteral("bySorszam");
  }
  return QString();
}

QString ClientSearchField(int order) {
  switch (order) {
    case 0:
    // Order 4 searches by name even though its index is byBelepes.
    case 4: return QStringLiteral("NEV");
    case 1: return QStringLiteral("SZULETESINEV");
    case 2: return QStringLiteral("SZULONEV");
    case 3: return QStringLiteral("TAJSZAM");
    case 5: {
      const int textual = dm ? dm->Options().textualRegisterNumbersValue : 0;
      if (textual == 1) return QStringLiteral("NYILVANTARTASI_SZAM");
      if (textual == 0) return QStringLiteral("SORSZAM");
      return QString();
    }
    default: return QString();
  }
}

// A stored order outside 1..4, including 5, falls back to 0 (byNev).
QString ClientOptionIndex() {
  const int order = dm ? dm->Options().clientOrder : 0;
  return ClientOrderIndex(order >= 1 && order <= 4 ? order : 0);
}

void OpenOrRefresh(platform::ClientDataSet& ds) {
  // A dataset that has just been opened holds the current rows already;
  // fetching them a second time would only double the wait.
  if (!ds.isActive())
    ds.open();
  else
    ds.refresh();
}

// The failure is thrown again with a Hungarian prefix, and the original message is kept after it.
void EndReading(platform::Transaction& reading) {
  try {
    reading.commit();
  } catch (const platform::DataSetError& e) {
    throw platform::DataSetError(QStringLiteral("Az adatok olvasása nem zárható le: ") +
                                 e.message());
  }
}

bool DataSetHasField(const platform::ClientDataSet& ds, const QString& name) {
  return ds.fieldIndex(name) >= 0;
}

// "\Forms\Main\" becomes "Forms/Main".
static QString settingsGroup(const QString& section) {
  QString g = section;
  g.replace(u'\\', u'/');
  while (g.startsWith(u'/')) g.remove(0, 1);
  while (g.endsWith(u'/')) g.chop(1);
  return g;
}

// Integer types are stored as long long and dates as ISO text with milliseconds; sync writes the
// value out at once.
void WriteRegistryValue(const QString& section, const QString& name,
                        const QVariant& value) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope,
              QStringLiteral("Duvozod"), QStringLiteral("radezid"));
  s.beginGroup(settingsGroup(section));
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
      s.setValue(name, value.toLongLong());
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      s.setValue(name, value.toDouble());
      break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      s.setValue(name, value.toDateTime().toString(Qt::ISODateWithMs));
      break;
    case QMetaType::Bool:
      s.setValue(name, value.toBool());
      break;
    default:
      s.setValue(name, value.toString());
  }
  s.endGroup();
  s.sync();
}

// A missing key returns def; a stored value that does not parse as def's type also gives def.
QVariant ReadRegistryValue(const QString& section, const QString& name,
                           const QVariant& def) {
  QSettings s(QSettings::NativeFormat, QSettings::UserScope,
              QStringLiteral("Duvozod"), QStringLiteral("radezid"));
  s.beginGroup(settingsGroup(section));
  if (!s.contains(name)) return def;
  const QVariant v = s.value(name);
  // A default with no type (an invalid QVariant) returns the stored value as text.
  if (def.isNull() && !def.isValid()) return v.toString();
  bool ok = false;
  switch (def.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt: {
      const qlonglong n = v.toString().trimmed().toLongLong(&ok);
      // The long long is narrowed to int even when def was LongLong or UInt.
      return ok ? QVariant::fromValue(static_cast<int>(n)) : def;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
      const double x = v.toString().trimmed().toDouble(&ok);
      return ok ? QVariant(x) : def;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
      const QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
      if (!dt.isValid()) return def;
      return def.typeId() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
    }
    case QMetaType::Bool: {
      const QString t = v.toString().trimmed().toLower();
      // Matching is case-insensitive after trimming, and only true/1 and false/0 are accepted.
      if (t == u"true" || t == u"1") return true;
      if (t == u"false" || t == u"0") return false;
      return def;
    }
    default:
      return v.toString();
  }
}

}  // namespace rutin
