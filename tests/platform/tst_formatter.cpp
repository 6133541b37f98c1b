// Number and date pictures of the formatter module.

#include <QtTest>

#include "Formatter.h"

using namespace platform;

static const QString NB = QString(QChar(0x00A0));  // thousands separator

class TestFormatter : public QObject {
  Q_OBJECT

 private slots:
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
    QTest::newRow("more digits than places") << "### ### ##0" << 12345678901.0 << "12345 678 901";
    QTest::newRow("grouping") << "#,##0" << 1234567.8 << QString("1" + NB + "234" + NB + "568");
    QTest::newRow("grouping small") << "#,##0.0" << 999.95 << "1" + NB + "000,0";
    QTest::newRow("section positive") << "igen; ;nem" << 1.0 << "igen";
    QTest::newRow("section negative") << "igen; ;nem" << -1.0 << " ";
    QTest::newRow("section zero") << "igen; ;nem" << 0.0 << "nem";
    QTest::newRow("negative section no sign") << "#0.00;(#0.00)" << -3.5 << "(3,50)";
    QTest::newRow("empty zero section") << "#0.0;;" << 0.0 << "0,0";
    QTest::newRow("zero section text") << "#0.0;;nulla" << 0.0 << "nulla";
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
    const QDateTime dt(QDate(2018, 7, 1), QTime(9, 5, 7));
    QTest::newRow("dotted, MM month") << "yyyy.MM.dd." << dt << "2018.07.01.";
    QTest::newRow("short date") << "yyyy. MM. dd." << dt << "2018. 07. 01.";
    QTest::newRow("month name") << "yyyy.MMMM.dd." << dt << "2018.július.01.";
    QTest::newRow("lower case") << "yyyy.mm.dd" << dt << "2018.07.01";
    QTest::newRow("m after hour is minute") << "hh:mm" << dt << "09:05";
    QTest::newRow("n minute") << "h:nn:ss" << dt << "9:05:07";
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
    QTest::newRow("datetime at midnight")
        << QVariant(QDateTime(QDate(2018, 7, 1), QTime(0, 0))) << int(FieldType::DateTime) << ""
        << "2018. 07. 01.";
    QTest::newRow("datetime with time")
        << QVariant(QDateTime(QDate(2018, 7, 1), QTime(9, 5))) << int(FieldType::DateTime) << ""
        << "2018. 07. 01. 9:05:00";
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

  void roundHalfAway_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 2.5 << 0 << 3.0;
    QTest::newRow("half away negative") << -2.5 << 0 << -3.0;
    QTest::newRow("decimal tie stored below") << 1.005 << 2 << 1.01;
    QTest::newRow("below half") << 1.0049 << 2 << 1.0;
    QTest::newRow("carry") << 9.995 << 2 << 10.0;
  }
  void roundHalfAway() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(formatter::roundHalfAway(value, decimals), expected);
  }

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

QTEST_GUILESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
