/*
 * Turns numbers, dates and field values into Hungarian display text. A numeric picture is split
 * into sections by splitSections and read by analyse. The value goes to toDecimal as 15
 * significant decimal digits, is rounded on those digits by roundDecimal, and is written by
 * applySection. roundHalfAway, roundHalfAwayScaled and decimalsNeeded reuse the same digit
 * rounding, so every figure rounds on its decimal form rather than its binary one. Date pictures
 * are scanned by formatDT, which calls itself for composite tokens. displayText picks the
 * formatter by field type or by the variant's own type; the only shared state is the static
 * locale.
 */
#include "Formatter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::formatter {

// Built once, on the first call, and shared by every caller afterwards.
const QLocale& locale() {
  static const QLocale hu(QLocale::Hungarian, QLocale::Hungary);
  return hu;
}

QString shortDateFormat() { return QStringLiteral("yyyy. MM. dd."); }
QString longTimeFormat() { return QStringLiteral("H:mm:ss"); }

namespace {

// Written in place of the picture's '.' and of the '.' in floatToText's output.
const QChar kDecimalSep = u',';
// Thousands are grouped with a (non-breaking) space, as Hungarian Windows
// does.
const QChar kGroupSep = QChar(0x00A0);

// The decimal digits of |value| with 15 significant digits: digits without
// leading zeros and the position of the decimal point within them
// (pointPos may be negative or beyond the digits).
struct Decimal {
  QString digits;  // "" for zero
  int pointPos = 0;
};

// The sign is dropped here and callers put it back. Zero, NaN and infinities give empty digits.
// Example: 2.675 prints as "2.67500000000000e+00", which gives mantissa "267500000000000",
// exponent 0 and pointPos 1. After trimming zeros the digits are "2675", so the binary value lying
// just below 2.675 is no longer visible.
Decimal toDecimal(double value) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0 || !std::isfinite(value)) return d;
  // "d.dddddddddddddde+XX"
  const QString e = QString::number(value, 'e', 14);
  const qsizetype ePos = e.indexOf(u'e');
  QString mant = e.left(ePos);
  mant.remove(u'.');
  const int exp = e.mid(ePos + 1).toInt();
  d.digits = mant;
  d.pointPos = exp + 1;
  // trailing zeros carry nothing
  while (d.digits.size() > 1 && d.digits.endsWith(u'0')) d.digits.chop(1);
  return d;
}

// Rounds to |decimals| places half away from zero; returns integer digits
// (no leading zeros; empty for zero) and exactly |decimals| fraction digits.
void roundDecimal(const Decimal& d, int decimals, QString* intDigits,
                  QString* fracDigits) {
  // Lay out all digits with the point at pointPos.
  QString all;
  int point;  // index in |all| where the fraction starts
  // Zero becomes one integer zero plus `decimals` zeros. A value below 1 gets 1 - pointPos leading
  // zeros, so that one zero stands before the point: 0.001 (digits "1", pointPos -2) lays out as
  // "0001" with point 1.
  if (d.digits.isEmpty()) {
    all = QString(decimals + 1, u'0');
    point = 1;
  } else if (d.pointPos <= 0) {
    all = QString(1 - d.pointPos, u'0') + d.digits;
    point = 1;
  } else {
    all = d.digits;
    if (all.size() < d.pointPos) all += QString(d.pointPos - all.size(), u'0');
    point = d.pointPos;
  }
  // Example: "2675" with point 1 and 2 decimals gives keep 3; all[3] is '5', so "267" rounds up to
  // "268", giving integer "2" and fraction "68".
  const int keep = point + decimals;
  if (all.size() < keep) all += QString(keep - all.size(), u'0');
  bool up = all.size() > keep && all[keep] >= u'5';
  all.truncate(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0) {
      if (all[i] == u'9') {
        all[i] = u'0';
        --i;
      } else {
        all[i] = QChar(all[i].unicode() + 1);
        break;
      }
    }
    // The carry ran past the first digit. For 9.995 to 2 places, "999" turns into "000", so a '1'
    // is prepended and the point moves right, giving "10" and "00".
    if (i < 0) {
      all.prepend(u'1');
      ++point;
    }
  }
  QString ip = all.left(point);
  while (!ip.isEmpty() && ip[0] == u'0') ip.remove(0, 1);
  *intDigits = ip;
  *fracDigits = all.mid(point);
}

// Splits on ';' outside quotes and keeps the quotes in each section; an unclosed quote takes the
// rest of the picture. The result always holds at least one section, even for an empty picture,
// which is why formatFloat may read sections[0] before testing for emptiness.
QStringList splitSections(const QString& picture) {
  QStringList out;
  QString cur;
  QChar quote;
  for (QChar c : picture) {
    if (!quote.isNull()) {
      cur += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      cur += c;
      continue;
    }
    if (c == u';') {
      out << cur;
      cur.clear();
      continue;
    }
    cur += c;
  }
  out << cur;
  return out;
}

// Example: "#,##0.0#" gives intPlaces 4, mandatoryInt 1, decPlaces 2, mandatoryDec 1 and grouping
// true.
struct PictureInfo {
  int intPlaces = 0;    // digit placeholders before the point
  int mandatoryInt = 0; // of them, from the first '0' on
  int decPlaces = 0;    // placeholders after the point
  int mandatoryDec = 0; // up to and including the last '0' after the point
  bool grouping = false;
  bool hasPoint = false;
  bool hasDigits() const { return intPlaces + decPlaces > 0; }
};

// Only the first '.' counts as the point, and a ',' after it sets no grouping. Quoted text and
// every other character are ignored.
PictureInfo analyse(const QString& sec) {
  PictureInfo p;
  QChar quote;
  bool afterPoint = false;
  bool seenZero = false;
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'0' || c == u'#') {
      if (afterPoint) {
        ++p.decPlaces;
        if (c == u'0') p.mandatoryDec = p.decPlaces;
      } else {
        ++p.intPlaces;
        if (c == u'0') seenZero = true;
        if (seenZero) ++p.mandatoryInt;
      }
    } else if (c == u'.' && !afterPoint) {
      afterPoint = true;
      p.hasPoint = true;
    } else if (c == u',' && !afterPoint) {
      p.grouping = true;
    }
  }
  return p;
}

// Walks the section again with k counting the integer placeholders still to come. The placeholder
// met with k left writes digit L - k, the k-th digit from the right, and writes nothing when k >
// L. That is how optional '#' positions stay empty. The minus sign goes before any literal text.
QString applySection(const QString& sec, const PictureInfo& p,
                     const QString& intDigitsIn, const QString& fracIn,
                     bool minus) {
  // integer digits padded to the mandatory count
  QString intDigits = intDigitsIn;
  if (intDigits.size() < p.mandatoryInt)
    intDigits = QString(p.mandatoryInt - intDigits.size(), u'0') + intDigits;
  // fraction trimmed of optional trailing zeros
  QString frac = fracIn;
  while (frac.size() > p.mandatoryDec && frac.endsWith(u'0')) frac.chop(1);

  QString out;
  if (minus) out += u'-';
  const int L = intDigits.size();
  int k = p.intPlaces;  // placeholders still to come in the integer part
  int fracIdx = 0;
  bool afterPoint = false;
  QChar quote;
  for (QChar c : sec) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out += c;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
      continue;
    }
    if ((c == u'0' || c == u'#') && !afterPoint) {
      // Example: "#,##0.00" with 1234567.89 has L 7 and intPlaces 4. The first '#' first writes
      // the surplus "123" as "1 23", then '4' and a separator, and the remaining placeholders
      // write "567". After the point the result is "1 234 567,89".
      if (k == p.intPlaces && L > k) {
        // digits beyond the picture all go where the picture starts
        const QString extra = intDigits.left(L - k);
        if (p.grouping) {
          for (int i = 0; i < extra.size(); ++i) {
            out += extra[i];
            const int place = L - i;  // place of this digit, 1 = units
            if (place > 1 && (place - 1) % 3 == 0) out += kGroupSep;
          }
        } else {
          out += extra;
        }
      }
      if (k <= L) {
        out += intDigits[L - k];
        if (p.grouping && k > 1 && (k - 1) % 3 == 0) out += kGroupSep;
      }
      --k;
      continue;
    }
    if ((c == u'0' || c == u'#') && afterPoint) {
      if (fracIdx < frac.size()) out += frac[fracIdx];
      ++fracIdx;
      continue;
    }
    if (c == u'.' && !afterPoint) {
      afterPoint = true;
      // The separator appears only when fraction digits remain after the optional zeros are
      // trimmed: "0.##" writes 3.0 as "3".
      if (!frac.isEmpty()) out += kDecimalSep;
      continue;
    }
    if (c == u',' && !afterPoint) continue;  // grouping flag, not text
    out += c;
  }
  return out;
}

}  // namespace

// The rounded digits are rebuilt as C-locale text and parsed back, so the result is the double
// nearest to the decimal figure. Example: 1.005 has digits "1005", which round to "101", giving
// "1.01" and then 1.01.
double roundHalfAway(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  QString ip, fp;
  roundDecimal(toDecimal(value), decimals, &ip, &fp);
  QString s = (ip.isEmpty() ? QStringLiteral("0") : ip);
  if (!fp.isEmpty()) s += u'.' + fp;
  const double r = s.toDouble();
  return value < 0 ? -r : r;
}

// The digits of the integer and fraction parts run together, so the result is scaled by
// 10^decimals. Too many digits make toLongLong fail, and the signed bound is returned instead.
// Example: 2.5 with no decimals has digits "25"; the '5' rounds "2" up to 3.
qint64 roundHalfAwayScaled(double value, int decimals) {
  if (std::isnan(value)) return 0;
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  if (std::isinf(value)) return value < 0 ? -kMax : kMax;
  QString ip, fp;
  roundDecimal(toDecimal(value), std::max(decimals, 0), &ip, &fp);
  const QString digits = ip + fp;
  bool ok = true;
  const qint64 n = digits.isEmpty() ? 0 : digits.toLongLong(&ok);
  if (!ok) return value < 0 ? -kMax : kMax;
  return value < 0 ? -n : n;
}

// The zero test is made after rounding to the first section's decimals. With "0.00;(0.00);-", the
// value -0.004 rounds to zero and takes the zero section "-". A chosen section with other decimals
// rounds the original digits again, not the already rounded ones.
QString formatFloat(const QString& picture, double value) {
  if (!std::isfinite(value)) return floatToText(value);
  const QStringList sections = splitSections(picture);
  const QString& first = sections[0];
  if (picture.isEmpty()) return floatToText(value);
  const PictureInfo p0 = analyse(first);

  QString ip, fp;
  const Decimal dec = toDecimal(value);
  roundDecimal(dec, p0.decPlaces, &ip, &fp);
  bool zero = ip.isEmpty();
  for (QChar c : fp)
    if (c != u'0') zero = false;

  QString sec = first;
  bool minus = false;
  if (zero) {
    if (sections.size() > 2 && !sections[2].isEmpty()) sec = sections[2];
  } else if (value < 0) {
    if (sections.size() > 1 && !sections[1].isEmpty())
      sec = sections[1];
    else
      minus = true;
  }
  const PictureInfo p = (sec == first) ? p0 : analyse(sec);
  // A section without placeholders, such as a zero section "-", writes only its text.
  if (!p.hasDigits()) {
    // a section of text only
    return applySection(sec, p, QString(), QString(), minus);
  }
  if (p.decPlaces != p0.decPlaces || sec != first)
    roundDecimal(dec, p.decPlaces, &ip, &fp);
  return applySection(sec, p, ip, fp, minus);
}

int decimalPlaces(const QString& picture) {
  return analyse(splitSections(picture).value(0)).decPlaces;
}

int optionalDecimals(const QString& picture) {
  const PictureInfo p = analyse(splitSections(picture).value(0));
  return p.decPlaces - p.mandatoryDec;
}

// At the first placeholder after the point, the point's placeholders are replaced by `decimals`
// zeros; the point itself is dropped for 0 decimals. A section without a '.' gets no decimals
// added: "0" with 2 stays "0". Literal text after the point is kept.
QString fixedDecimals(const QString& picture, int decimals) {
  QStringList sections = splitSections(picture);
  for (QString& sec : sections) {
    QString out;
    QChar quote;
    bool afterPoint = false;
    bool placed = false;
    for (QChar c : sec) {
      if (!quote.isNull()) {
        out += c;
        if (c == quote) quote = QChar();
        continue;
      }
      if (c == u'"' || c == u'\'') {
        quote = c;
        out += c;
        continue;
      }
      if (c == u'.' && !afterPoint) {
        afterPoint = true;
        if (decimals > 0) out += c;
        continue;
      }
      if (afterPoint && (c == u'0' || c == u'#')) {
        // the places after the point become as many digits always written
        if (!placed) out += QString(decimals, u'0');
        placed = true;
        continue;
      }
      out += c;
    }
    sec = out;
  }
  return sections.join(u';');
}

// Grouping is only a flag in analyse, so one ',' placed before the first integer placeholder is
// enough: "#0.00" becomes "#,#0.00". Sections whose first placeholder follows the point, or that
// have no placeholder, stay as they are.
QString withGrouping(const QString& picture) {
  QStringList sections = splitSections(picture);
  for (QString& sec : sections) {
    if (analyse(sec).grouping) continue;
    QChar quote;
    for (int i = 0; i < sec.size(); ++i) {
      const QChar c = sec[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        continue;
      }
      if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'.') {
        break;
      } else if (c == u'0' || c == u'#') {
        sec.insert(i, u',');  // a grouping mark anywhere before the point
        break;
      }
    }
  }
  return sections.join(u';');
}

// Example: 4.001 with 2 places has digits "4001"; '1' does not round up, so the fraction is "00"
// and, once trimmed, needs 0 places.
int decimalsNeeded(double value, int most) {
  if (most <= 0 || !std::isfinite(value)) return 0;
  QString ip, fp;
  roundDecimal(toDecimal(value), most, &ip, &fp);
  while (fp.endsWith(u'0')) fp.chop(1);
  return int(fp.size());
}

// QString::number's 'g' form switches to an exponent for very large or small magnitudes, for
// instance 1e20, which becomes "1E+20" once upper-cased.
QString floatToText(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  QString s = QString::number(value, 'g', 15);
  if (s.contains(u'e')) {
    // big or tiny values: keep the exponent form with a comma
    s.replace(u'.', kDecimalSep);
    return s.toUpper();
  }
  s.replace(u'.', kDecimalSep);
  return s;
}

namespace {

QString pad2(int v) { return QString::number(v).rightJustified(2, u'0'); }

// Letters are read in runs, case-insensitively, so "Yy" is one run. A quote copies text up to its
// partner, or up to the end, without the quotes. lastWasHour is reset only by date and n or s
// tokens; ':' and literal text keep it. That lets the "mm" in "H:mm:ss" mean minutes. When hasDate
// is false, date tokens write nothing.
QString formatDT(const QString& pic, const QDate& date, const QTime& time,
                 bool hasDate) {
  const QLocale& loc = locale();
  QString out;
  const qsizetype n = pic.size();
  bool lastWasHour = false;
  qsizetype i = 0;
  auto run = [&](QChar c) {
    qsizetype j = i;
    while (j < n && pic[j].toLower() == c) ++j;
    return int(j - i);
  };
  while (i < n) {
    const QChar c = pic[i];
    const QChar lc = c.toLower();
    if (c == u'"' || c == u'\'') {
      const qsizetype end = pic.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? n : end;
      out += pic.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (lc == u'a' && pic.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (lc == u'a' && pic.mid(i, 3).compare(QStringLiteral("a/p"), Qt::CaseInsensitive) == 0) {
      out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
      i += 3;
      continue;
    }
    // Two or fewer y's give the last two digits of the year; three or more give four digits.
    if (lc == u'y') {
      const int k = run(u'y');
      if (hasDate) {
        if (k <= 2)
          out += pad2(date.year() % 100);
        else
          out += QString::number(date.year()).rightJustified(4, u'0');
      }
      i += k;
      lastWasHour = false;
      continue;
    }
    if (lc == u'd') {
      const int k = run(u'd');
      if (hasDate) {
        switch (k) {
          case 1: out += QString::number(date.day()); break;
          case 2: out += pad2(date.day()); break;
          case 3: out += loc.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
          case 4: out += loc.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
          // Five d's expand to the short date format; six or more give the locale's long date.
          case 5: out += formatDT(shortDateFormat(), date, time, true); break;
          default: out += loc.toString(date, QLocale::LongFormat); break;
        }
      }
      i += k;
      lastWasHour = false;
      continue;
    }
    if (lc == u'm') {
      const int k = run(u'm');
      // Only one or two m's become minutes after an hour; "mmm" there still writes the month name.
      // Example: "hh:mm" at 9:05 gives "09:05".
      if (lastWasHour && k <= 2) {
        out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
      } else if (hasDate) {
        switch (k) {
          case 1: out += QString::number(date.month()); break;
          case 2: out += pad2(date.month()); break;
          case 3: out += loc.monthName(date.month(), QLocale::ShortFormat); break;
          default: out += loc.monthName(date.month(), QLocale::LongFormat); break;
        }
      }
      i += k;
      lastWasHour = false;
      continue;
    }
    if (lc == u'h') {
      const int k = run(u'h');
      out += k == 1 ? QString::number(time.hour()) : pad2(time.hour());
      i += k;
      lastWasHour = true;
      continue;
    }
    if (lc == u'n') {
      const int k = run(u'n');
      out += k == 1 ? QString::number(time.minute()) : pad2(time.minute());
      i += k;
      lastWasHour = false;
      continue;
    }
    if (lc == u's') {
      const int k = run(u's');
      out += k == 1 ? QString::number(time.second()) : pad2(time.second());
      i += k;
      lastWasHour = false;
      continue;
    }
    if (lc == u'z') {
      const int k = run(u'z');
      out += k >= 3 ? QString::number(time.msec()).rightJustified(3, u'0')
                    : QString::number(time.msec());
      i += k;
      continue;
    }
    if (lc == u't') {
      const int k = run(u't');
      out += formatDT(k == 1 ? QStringLiteral("h:nn") : longTimeFormat(), date,
                      time, hasDate);
      i += k;
      continue;
    }
    if (lc == u'c' ) {
      out += formatDT(shortDateFormat(), date, time, hasDate);
      // Like an empty picture in formatDateTime, 'c' adds the long time only when the time is not
      // midnight.
      if (time.isValid() && time.msecsSinceStartOfDay() != 0)
        out += u' ' + formatDT(longTimeFormat(), date, time, hasDate);
      ++i;
      continue;
    }
    if (c == u'/') {
      out += u'.';
      ++i;
      continue;
    }
    out += c;  // ':' and every other character as it stands
    ++i;
  }
  return out;
}

}  // namespace

QString formatDateTime(const QString& picture, const QDateTime& value) {
  if (!value.isValid()) return QString();
  if (picture.isEmpty()) {
    QString s = formatDT(shortDateFormat(), value.date(), value.time(), true);
    if (value.time().msecsSinceStartOfDay() != 0)
      s += u' ' + formatDT(longTimeFormat(), value.date(), value.time(), true);
    return s;
  }
  return formatDT(picture, value.date(), value.time(), true);
}

// The time is midnight, so hour or minute tokens in the picture write zeros.
QString formatDate(const QString& picture, const QDate& value) {
  if (!value.isValid()) return QString();
  return formatDT(picture.isEmpty() ? shortDateFormat() : picture, value,
                  QTime(0, 0), true);
}

// hasDate is false, so date tokens in the picture write nothing.
QString formatTime(const QString& picture, const QTime& value) {
  if (!value.isValid()) return QString();
  return formatDT(picture.isEmpty() ? longTimeFormat() : picture,
                  QDate(1899, 12, 30), value, false);
}

// A variant holding a null QString counts as NULL; an empty string that is not null still shows as
// text.
static bool isNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.metaType().id() == QMetaType::QString) return v.toString().isNull();
  return false;
}

// Integer fields without a format keep their exact digits through toLongLong; with one, they pass
// through double. A Bool format's first two ';' parts are its true and false texts; a format with
// fewer parts falls back to "igen"/"nem".
QString displayText(const QVariant& value, FieldType type,
                    const QString& fmt) {
  if (isNullValue(value)) return QString();
  switch (type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
      if (fmt.isEmpty()) return QString::number(value.toLongLong());
      return formatFloat(fmt, value.toDouble());
    case FieldType::Double:
    case FieldType::Decimal:
      if (fmt.isEmpty()) return floatToText(value.toDouble());
      return formatFloat(fmt, value.toDouble());
    case FieldType::Date: {
      const QDate d = value.metaType().id() == QMetaType::QDateTime
                          ? value.toDateTime().date()
                          : value.toDate();
      return formatDate(fmt, d);
    }
    case FieldType::Time: {
      const QTime t = value.metaType().id() == QMetaType::QDateTime
                          ? value.toDateTime().time()
                          : value.toTime();
      return formatTime(fmt, t);
    }
    case FieldType::DateTime:
      return formatDateTime(fmt, value.toDateTime());
    case FieldType::Bool: {
      const bool b = value.toBool();
      if (!fmt.isEmpty()) {
        const QStringList parts = fmt.split(u';');
        if (parts.size() >= 2) return b ? parts[0] : parts[1];
      }
      return b ? QStringLiteral("igen") : QStringLiteral("nem");
    }
    case FieldType::Blob:
      return QStringLiteral("(BLOB)");
    case FieldType::Text:
      return value.toString();
  }
  return value.toString();
}

// Integer variants are all shown as Int64 and Float as Double. Strings and any unlisted type show
// their toString text.
QString displayText(const QVariant& value, const QString& fmt) {
  if (isNullValue(value)) return QString();
  switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return displayText(value, FieldType::Int64, fmt);
    case QMetaType::Double:
    case QMetaType::Float:
      return displayText(value, FieldType::Double, fmt);
    case QMetaType::QDate:
      return displayText(value, FieldType::Date, fmt);
    case QMetaType::QTime:
      return displayText(value, FieldType::Time, fmt);
    case QMetaType::QDateTime:
      return displayText(value, FieldType::DateTime, fmt);
    case QMetaType::Bool:
      return displayText(value, FieldType::Bool, fmt);
    case QMetaType::QByteArray:
      return displayText(value, FieldType::Blob, fmt);
    default:
      return value.toString();
  }
}

// The M/D/YYYY form is tried first. The second pattern takes '-' or '.' between year, month and
// day, each optionally followed by a space, with an optional trailing dot: "YYYY. M. D.". Numbers
// out of range give an invalid date from the QDate constructor, and text matching neither pattern
// gives a null date.
QDate parseDateLiteral(const QString& textIn) {
  const QString text = textIn.trimmed();
  static const QRegularExpression mdy(
      QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
  static const QRegularExpression iso(
      QStringLiteral("^(\\d{4})[-.] ?(\\d{1,2})[-.] ?(\\d{1,2})\\.?$"));
  QRegularExpressionMatch m = mdy.match(text);
  if (m.hasMatch())
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(),
                 m.captured(2).toInt());
  m = iso.match(text);
  if (m.hasMatch())
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(),
                 m.captured(3).toInt());
  return QDate();
}

}  // namespace platform::formatter
