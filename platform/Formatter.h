#pragma once
// The one place that turns numbers and dates into text for grids, exports
// and reports, always the Hungarian way (decimal comma, "yyyy. MM. dd."
// dates, Hungarian month and day names), whatever the machine's locale.
//
// Numeric pictures (formatFloat):
//   0      a digit, always written
//   #      a digit, written when significant
//   .      place of the decimal separator (written as ",")
//   ,      anywhere in the integer part: group thousands
//   "x" 'x' literal text; any other character is copied where it stands
//   a;b;c  sections: positive; negative; zero. An empty or missing section
//          falls back to the first one (with a minus sign for negatives);
//          the negative section is written without a sign.
// Values are rounded half away from zero to the number of decimal places of
// the picture, on their 15 significant decimal digits.
//
// Date pictures (formatDateTime), letters in either case:
//   d dd ddd dddd   day, two-digit day, short and long day name
//   m mm mmm mmmm   month, two-digit month, short and long month name
//                   (m right after an hour means minutes)
//   yy yyyy         two- and four-digit year
//   h hh n nn s ss z zzz  hour, minute, second, millisecond
//   ddddd           the short date format "yyyy. MM. dd."
//   / :             date separator "." and time separator ":"
//   "x" 'x'         literal text; any other character is copied

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>

#include "FieldDef.h"

namespace platform {

namespace formatter {

// The Hungarian locale every format uses.
const QLocale& locale();

// Short date format: "yyyy. MM. dd.".
QString shortDateFormat();
// Long time format: "H:mm:ss".
QString longTimeFormat();

// FormatFloat: the value written with a numeric picture.
QString formatFloat(const QString& picture, double value);

// FormatDateTime: the value written with a date picture.
QString formatDateTime(const QString& picture, const QDateTime& value);
QString formatDate(const QString& picture, const QDate& value);
QString formatTime(const QString& picture, const QTime& value);

// Places after the point of a picture ("#,##0.0#" 2).
int decimalPlaces(const QString& picture);
// Decimal places a picture may leave out: its '#' placeholders after the
// point beyond the last '0' ("#,##0.##" 2, "0.0#" 1, "#,##0" 0).
int optionalDecimals(const QString& picture);
// The picture with exactly `decimals` places after the point in each
// section, every one written ("#,##0.##" with 1: "#,##0.0"; with 0:
// "#,##0"); literal text stays where it stands.
QString fixedDecimals(const QString& picture, int decimals);
// The picture with its thousands grouped ("#0.00" gives "#,##0.00"'s
// text); literal text and the decimals stay as they are.
QString withGrouping(const QString& picture);
// How many of `most` decimal places the value needs once rounded to them
// (3.85 of 2: 2; 4.2: 1; 4.001: 0).
int decimalsNeeded(double value, int most);

// Plain text of a number: the shortest form with up to 15 significant
// digits and a decimal comma ("1,5", "12", "0,001").
QString floatToText(double value);

// The program's one rounding: half away from zero to the given number of
// decimals, on the value's 15 significant digits, so that a number keeps
// the half it was written with although its binary form lies just below
// (2.675 gives 2.68, 1.005 gives 1.01, 23 / 40 gives 0.58, -0.125 gives
// -0.13). Infinities and NaN stay as they are. Every figure the program
// rounds (averages, indicators, minutes, whole numbers stored or bound)
// goes through here or through roundHalfAwayScaled.
double roundHalfAway(double value, int decimals);

// The same rounding as a whole number of the last decimal kept: the value
// times 10^decimals (1.005 with 2 decimals gives 101, 2.5 with none gives
// 3, -2.5 gives -3). Beyond the range of qint64 it gives its bound; NaN
// gives 0.
qint64 roundHalfAwayScaled(double value, int decimals);

// Display text of a field value of the given type: the display format
// applied when there is one, otherwise the plain text (dates in the short
// date format, date-times with the time when it is not midnight). NULL
// gives an empty text.
QString displayText(const QVariant& value, FieldType type,
                    const QString& displayFormat = QString());

// Display text by the value's own type.
QString displayText(const QVariant& value,
                    const QString& displayFormat = QString());

// Reads a date literal M/D/YYYY (also YYYY-MM-DD and YYYY.MM.DD.).
QDate parseDateLiteral(const QString& text);

}  // namespace formatter

}  // namespace platform
