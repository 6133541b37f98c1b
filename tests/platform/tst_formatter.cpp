// Number and date pictures of the formatter module.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <limits>

#include "Formatter.h"

using namespace platform;

// The "#,##0" grouping rows expect this non-breaking space between thousands groups. The "literal
// spaces" rows keep the ordinary spaces written in the picture.
static const QString NB = QString(QChar(0x00A0));  // thousands separator

// Each pair of slots is a Qt Test data-driven case: the _data slot declares columns and adds named
// rows, and the slot of the same name runs once per row, reading that row with QFETCH.
class TestFormatter : public QObject {
  Q_OBJECT

 private slots:
  // Output uses a comma as the decimal separator. A picture may hold up to three sections
  // separated by ';', for positive, negative and zero values. Ties round half away from zero, so
  // "#0.00" turns -0.125 into "-0,13".
  void formatFloat_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minutes") << "#0 perc" << 90.0 << "90 perc";
    QTest::newRow("minutes rounded") << "#0 perc" << 89.5 << "90 perc";
    QTest::newRow("days") << "#0 nap" << 0.0 << "0 nap";
    QTest::newRow("persons") << "#0 Fő" << 12.0 << "12 Fő";
    QTest::newRow("optional decimals") << "#0.###" << 1.5 << "1,5";
    QTest::newRow("optional decimals whole") << "#0.###" << 2.0 << "2";
    QTest::newRow("optional decimals rounded") << "#0.###" << 1.23456 << "1,235";
    QTest::newRow("optional decimals half up") << "#0.###" << 0.0005 << "0,001";
    QTest::newRow("optional decimals no int") << "0.###" << 0.25 << "0,25";
    QTest::newRow("zero picture half up") << "0" << 2.5 << "3";
    QTest::newRow("zero picture half away neg") << "0" << -2.5 << "-3";
    QTest::newRow("zero picture small") << "0" << 0.4 << "0";
    QTest::newRow("two decimals zero") << "#0.00" << 0.0 << "0,00";
    QTest::newRow("two decimals binary tie") << "#0.00" << 2.675 << "2,68";
    QTest::newRow("two decimals big") << "#0.00" << 1234.5 << "1234,50";
    QTest::newRow("two decimals negative") << "#0.00" << -0.125 << "-0,13";
    QTest::newRow("literal spaces") << "### ### ##0" << 1234567.0 << "1 234 567";
    // Digits beyond the picture's places go into the leftmost group: 12345678901 fills "678" and
    // "901", and "12345" takes the rest.
    QTest::newRow("more digits than places") << "### ### ##0" << 12345678901.0 << "12345 678 901";
    QTest::newRow("grouping") << "#,##0" << 1234567.8 << QString("1" + NB + "234" + NB + "568");
    // Rounding happens before grouping: 999.95 becomes 1000,0, so a separator appears that the
    // unrounded value would not need.
    QTest::newRow("grouping small") << "#,##0.0" << 999.95 << "1" + NB + "000,0";
    QTest::newRow("section positive") << "igen; ;nem" << 1.0 << "igen";
    // The negative section here is a single space, so any negative value prints as " " with no
    // digits or sign.
    QTest::newRow("section negative") << "igen; ;nem" << -1.0 << " ";
    QTest::newRow("section zero") << "igen; ;nem" << 0.0 << "nem";
    // A negative section prints the absolute value, so "(3,50)" carries no minus sign.
    QTest::newRow("negative section no sign") << "#0.00;(#0.00)" << -3.5 << "(3,50)";
    // An empty zero section falls back to the first section, giving "0,0".
    QTest::newRow("empty zero section") << "#0.0;;" << 0.0 << "0,0";
    QTest::newRow("zero section text") << "#0.0;;nulla" << 0.0 << "nulla";
    // -0.04 rounds to zero at one decimal, and the result is "0,0" rather than "-0,0".
    QTest::newRow("rounds to zero no sign") << "0.0" << -0.04 << "0,0";
    QTest::newRow("quoted literal") << "#0 \"db.\"" << 3.0 << "3 db.";
    QTest::newRow("leading zeros") << "000" << 7.0 << "007";
  }
  void formatFloat() {
    QFETCH(QString, picture);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatter::formatFloat(picture, value), expected);
  }

  void formatDateTime_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("expected");
    // The fixed moment is Sunday 1 July 2018, 09:05:07. Its zero-padded month, day, hour and
    // minute show which codes pad and which do not.
    const QDateTime dt(QDate(2018, 7, 1), QTime(9, 5, 7));
    QTest::newRow("dotted, MM month") << "yyyy.MM.dd." << dt << "2018.07.01.";
    QTest::newRow("short date") << "yyyy. MM. dd." << dt << "2018. 07. 01.";
    QTest::newRow("month name") << "yyyy.MMMM.dd." << dt << "2018.július.01.";
    QTest::newRow("lower case") << "yyyy.mm.dd" << dt << "2018.07.01";
    // "mm" means month in "yyyy.mm.dd" but minute after "hh", so the meaning of "m" depends on
    // what precedes it.
    QTest::newRow("m after hour is minute") << "hh:mm" << dt << "09:05";
    QTest::newRow("n minute") << "h:nn:ss" << dt << "9:05:07";
    // The '/' in the picture comes out as '.', and single "m"/"d" drop leading zeros: 18.7.1.
    QTest::newRow("two digit year, slash") << "yy/m/d" << dt << "18.7.1";
    QTest::newRow("quoted") << "yyyy'. év'" << dt << "2018. év";
    QTest::newRow("day name") << "dddd" << dt << "vasárnap";
  }
  void formatDateTime() {
    QFETCH(QString, picture);
    QFETCH(QDateTime, value);
    QFETCH(QString, expected);
    QCOMPARE(formatter::formatDateTime(picture, value), expected);
  }

  // The type column is stored as int and cast back to FieldType in the test. An empty format
  // selects a default per type, such as the "yyyy. MM. dd." form for dates.
  void displayText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("int plain") << QVariant(42) << int(FieldType::Int32) << "" << "42";
    QTest::newRow("int with section format")
        << QVariant(1) << int(FieldType::Int16) << "igen; ;nem" << "igen";
    QTest::newRow("double plain") << QVariant(1.5) << int(FieldType::Double) << "" << "1,5";
    QTest::newRow("double with picture")
        << QVariant(45.0) << int(FieldType::Double) << "#0 perc" << "45 perc";
    QTest::newRow("date default short date")
        << QVariant(QDate(2018, 7, 1)) << int(FieldType::Date) << "" << "2018. 07. 01.";
    QTest::newRow("date with picture")
        << QVariant(QDate(2018, 7, 1)) << int(FieldType::Date) << "yyyy.MM.dd." << "2018.07.01.";
    // A DateTime at exactly midnight shows only the date. Any other time appends "h:mm:ss".
    QTest::newRow("datetime at midnight")
        << QVariant(QDateTime(QDate(2018, 7, 1), QTime(0, 0))) << int(FieldType::DateTime) << ""
        << "2018. 07. 01.";
    QTest::newRow("datetime with time")
        << QVariant(QDateTime(QDate(2018, 7, 1), QTime(9, 5))) << int(FieldType::DateTime) << ""
        << "2018. 07. 01. 9:05:00";
    // QVariant built from a QMetaType alone is a null Int. Such a value yields an empty string
    // even with a picture given.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << int(FieldType::Int32) << "#0"
                          << "";
    QTest::newRow("text") << QVariant(QStringLiteral("Győr")) << int(FieldType::Text) << ""
                          << "Győr";
  }
  void displayText() {
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(formatter::displayText(value, FieldType(type), format), expected);
  }

  // Rows like 1.005, 0.285 and 2.675 have binary values slightly below the decimal tie, yet must
  // still round up. Values such as 1.0049 or 0.12499999, which are truly below the half, must
  // still round down.
  void roundHalfAway_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("half away negative") << -2.5 << 0 << -3.0;
    QTest::newRow("a half of one") << 0.5 << 0 << 1.0;
    QTest::newRow("a half of one, negative") << -0.5 << 0 << -1.0;
    QTest::newRow("decimal tie stored below") << 1.005 << 2 << 1.01;
    QTest::newRow("0.285 stored below") << 0.285 << 2 << 0.29;
    QTest::newRow("2.675 stored below") << 2.675 << 2 << 2.68;
    QTest::newRow("1.015 stored above") << 1.015 << 2 << 1.02;
    QTest::newRow("8.345 stored below") << 8.345 << 2 << 8.35;
    QTest::newRow("-2.675 stored above") << -2.675 << 2 << -2.68;
    QTest::newRow("-0.285") << -0.285 << 2 << -0.29;
    QTest::newRow("an exact binary half, 1/8") << 0.125 << 2 << 0.13;
    QTest::newRow("an exact binary half, 3/8") << 0.375 << 2 << 0.38;
    QTest::newRow("an exact binary half, -1/8") << -0.125 << 2 << -0.13;
    QTest::newRow("23 days over 40") << 23.0 / 40 << 2 << 0.58;
    QTest::newRow("1 day over 200") << 1.0 / 200 << 2 << 0.01;
    // 1.005 * 100 is not exactly 100.5 as a double, but is still expected to round to 101.
    QTest::newRow("a product that misses the half") << 1.005 * 100 << 0 << 101.0;
    QTest::newRow("a difference that misses the half") << 1.45 - 1.0 << 1 << 0.5;
    QTest::newRow("below half") << 1.0049 << 2 << 1.0;
    QTest::newRow("just below half") << 0.12499999 << 2 << 0.12;
    QTest::newRow("just above half") << 0.12500001 << 2 << 0.13;
    QTest::newRow("just below half, negative") << -0.12499999 << 2 << -0.12;
    QTest::newRow("just below a whole half") << 2.4999999 << 0 << 2.0;
    QTest::newRow("just above a whole half, negative") << -2.5000001 << 0 << -3.0;
    QTest::newRow("three decimals") << 1.0005 << 3 << 1.001;
    // A carry through every kept digit must lift the integer part: 9.995 at two decimals gives
    // 10.0.
    QTest::newRow("carry") << 9.995 << 2 << 10.0;
    QTest::newRow("carry, negative") << -9.995 << 2 << -10.0;
    QTest::newRow("carry into a new digit") << 999.5 << 0 << 1000.0;
    QTest::newRow("large") << 123456789.125 << 2 << 123456789.13;
    QTest::newRow("small to zero") << 0.004 << 2 << 0.0;
    QTest::newRow("whole stays") << 42.0 << 2 << 42.0;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    // Infinity must pass through unchanged rather than be scaled or clamped.
    QTest::newRow("infinity stays") << qInf() << 2 << qInf();
  }
  void roundHalfAway() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(formatter::roundHalfAway(value, decimals), expected);
  }

  // The same rounding as a whole number of the last decimal kept, as a
  // scaled column or a whole-number field takes it.
  void roundHalfAwayScaled_data() {
    // The expected value counts units of the last kept decimal: 123.456 at 3 decimals is 123456,
    // and -2.675 at 2 is -268.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<qlonglong>("expected");
    QTest::newRow("1.005 in hundredths") << 1.005 << 2 << 101LL;
    QTest::newRow("0.285 in hundredths") << 0.285 << 2 << 29LL;
    QTest::newRow("-2.675 in hundredths") << -2.675 << 2 << -268LL;
    QTest::newRow("a half") << 2.5 << 0 << 3LL;
    QTest::newRow("a half, negative") << -2.5 << 0 << -3LL;
    QTest::newRow("a product that misses the half") << 1.005 * 100 << 0 << 101LL;
    QTest::newRow("just below a half") << 2.4999999 << 0 << 2LL;
    QTest::newRow("thousandths") << 123.456 << 3 << 123456LL;
    QTest::newRow("small to zero") << 0.004 << 2 << 0LL;
    QTest::newRow("zero") << 0.0 << 0 << 0LL;
    QTest::newRow("beyond the range") << 1e30 << 0 << std::numeric_limits<qlonglong>::max();
    // Out-of-range values saturate symmetrically: the negative limit is minus the maximum, not the
    // type's lowest value.
    QTest::newRow("beyond the range, negative")
        << -1e30 << 0 << -std::numeric_limits<qlonglong>::max();
    // NaN maps to 0 rather than to either limit.
    QTest::newRow("NaN") << qQNaN() << 2 << 0LL;
  }
  void roundHalfAwayScaled() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(qlonglong, expected);
    // The result is converted to qlonglong so that QCOMPARE compares the same type as the expected
    // column.
    QCOMPARE(qlonglong(formatter::roundHalfAwayScaled(value, decimals)), expected);
  }

  // Every figure the program rounds goes through the one rounding above:
  // no source of the program rounds a number by its own means (the
  // library's round, lround, llround, nearbyint, rint, Qt's qRound, adding
  // a half before cutting, SQL's ROUND). Only the places that turn
  // millimetres and points into pixels, twips and font sizes, and a
  // date's fraction of a day into milliseconds, round for themselves.
  void noFigureRoundedElsewhere() {
    // The pattern catches calls to the listed functions, with optional "std::" and spaces before
    // '('. It also catches "+ 0.5)" and SQL-style ROUND( or RoundTo. Matching ignores case, so
    // "Round(" is caught too.
    const QRegularExpression byHand(QStringLiteral(
        "\\b(std::)?(round|lround|llround|nearbyint|rint|roundf|qRound|qRound64)\\s*\\(|"
        "\\+\\s*0\\.5\\s*\\)|\\bROUND\\s*\\(|\\bRoundTo\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // layout and time arithmetic, not figures
    const QStringList layout{"platform/report/Metrics.cpp", "platform/report/Export.cpp",
                             "platform/report/Render.cpp", "core/DialogPictures.cpp"};
    // RADEZID_SOURCE_DIR must be defined at build time as the source root. Relative names computed
    // from it are what the exclusion list and the skip test compare against.
    const QDir root(QStringLiteral(RADEZID_SOURCE_DIR));
    QStringList found;
    int files = 0;
    // Each folder is walked recursively for C++ sources, headers and SQL scripts.
    for (const char* folder : {"platform", "controls", "core", "clients", "reports", "app"}) {
      QDirIterator it(root.filePath(QLatin1String(folder)),
                      {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.sql")},
                      QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        // Formatter.cpp is skipped because it holds the one rounding being protected. The layout
        // files are skipped by exact relative path.
        if (name == QStringLiteral("platform/Formatter.cpp") || layout.contains(name)) continue;
        QFile f(path);
        // A file that cannot be opened fails the whole test, with its path as the message.
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        ++files;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
          const QString line = lines[i].trimmed();
          // Only whole-line comments are skipped: lines starting with "//", or with '*' as inside
          // block comments. A rounding call followed by a trailing comment is still caught.
          if (line.startsWith(QStringLiteral("//")) || line.startsWith(u'*')) continue;
          const QRegularExpressionMatch m = byHand.match(line);
          if (!m.hasMatch()) continue;
          // the report engine's ROUND() is the one rounding itself
          if (name == QStringLiteral("platform/report/Expression.cpp") &&
              (line.contains(QStringLiteral("u\"ROUND\"")) ||
               line.contains(QStringLiteral("86400000"))))
            continue;
          // Each hit is recorded as "relative/path:line: text", with a 1-based line number.
          found << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(line);
        }
      }
    }
    // This guards against a wrong source root: an empty walk would find nothing and pass the check
    // below.
    QVERIFY(files > 100);
    // On failure the message lists every offending line, one per line.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
  }

  // Slash dates are read month first, as in 12/31/2017, and ISO dates are also accepted. An
  // impossible day such as 6/31 or unparseable text yields a null QDate.
  void parseDateLiteral_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("M/D/YYYY") << "7/1/2018" << QDate(2018, 7, 1);
    QTest::newRow("MM/DD/YYYY") << "12/31/2017" << QDate(2017, 12, 31);
    QTest::newRow("ISO") << "2018-07-01" << QDate(2018, 7, 1);
    QTest::newRow("day 31 in a 30-day month") << "6/31/2018" << QDate();
    QTest::newRow("garbage") << "tegnap" << QDate();
  }
  void parseDateLiteral() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(formatter::parseDateLiteral(text), expected);
  }
};

// This runs the tests under a QCoreApplication with no GUI. The moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
