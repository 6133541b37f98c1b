// The shared routines as tables of cases.

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Rutin.h"

using namespace rutin;

class TestRutin : public QObject {
  Q_OBJECT
  QTemporaryDir config_;

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(config_.isValid());
    // Setting XDG_CONFIG_HOME before any test runs sends the per-user config locations Qt derives
    // from it into the temporary directory. QTemporaryDir deletes that directory when the test
    // object is destroyed, so values written in registryValues do not outlive the run.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
  }

  // The expected text is month/day/year with no zero padding. So 5 March 2021 becomes "3/5/2021",
  // not "05/03/2021".
  void dateToSqlText_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("year end") << QDate(2020, 12, 31) << "12/31/2020";
    QTest::newRow("no leading zeros") << QDate(2021, 1, 1) << "1/1/2021";
    QTest::newRow("month before day") << QDate(2021, 3, 5) << "3/5/2021";
  }
  void dateToSqlText() {
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateToSqlText(date), text);
  }

  // The rows are chosen at period boundaries: the last day of a month or quarter, and the first
  // day of the next one. This catches an off-by-one in the month arithmetic, for example 30
  // September must stay in Q3 while 1 October moves to Q4.
  void periods_data() {
    QTest::addColumn<QString>("fn");
    QTest::addColumn<QDate>("in");
    QTest::addColumn<QDate>("out");
    QTest::newRow("YearStart") << "YearStart" << QDate(2023, 7, 9) << QDate(2023, 1, 1);
    QTest::newRow("YearEnd") << "YearEnd" << QDate(2023, 7, 9) << QDate(2023, 12, 31);
    QTest::newRow("MonthStart") << "MonthStart" << QDate(2023, 7, 9) << QDate(2023, 7, 1);
    QTest::newRow("MonthEnd leap February") << "MonthEnd" << QDate(2024, 2, 15) << QDate(2024, 2, 29);
    QTest::newRow("MonthEnd December") << "MonthEnd" << QDate(2023, 12, 10) << QDate(2023, 12, 31);
    QTest::newRow("MonthEnd 30-day month") << "MonthEnd" << QDate(2023, 4, 30) << QDate(2023, 4, 30);
    // Weeks start on Monday: Sunday 10 March 2024 maps back six days to Monday 4 March.
    QTest::newRow("WeekStart of Sunday") << "WeekStart" << QDate(2024, 3, 10) << QDate(2024, 3, 4);
    QTest::newRow("WeekStart of Monday") << "WeekStart" << QDate(2024, 3, 4) << QDate(2024, 3, 4);
    QTest::newRow("WeekEnd of Monday") << "WeekEnd" << QDate(2024, 3, 4) << QDate(2024, 3, 10);
    // The week of Monday 30 December 2024 ends on Sunday 5 January 2025, so WeekEnd must carry
    // over into the next year.
    QTest::newRow("WeekEnd across year") << "WeekEnd" << QDate(2024, 12, 30) << QDate(2025, 1, 5);
    QTest::newRow("QuarterStart 30 Sep") << "QuarterStart" << QDate(2023, 9, 30) << QDate(2023, 7, 1);
    QTest::newRow("QuarterStart March") << "QuarterStart" << QDate(2023, 3, 31) << QDate(2023, 1, 1);
    QTest::newRow("QuarterStart April") << "QuarterStart" << QDate(2023, 4, 1) << QDate(2023, 4, 1);
    QTest::newRow("QuarterEnd 1 Oct") << "QuarterEnd" << QDate(2023, 10, 1) << QDate(2023, 12, 31);
    QTest::newRow("QuarterEnd May") << "QuarterEnd" << QDate(2023, 5, 5) << QDate(2023, 6, 30);
    QTest::newRow("QuarterEnd August") << "QuarterEnd" << QDate(2023, 8, 5) << QDate(2023, 9, 30);
    QTest::newRow("QuarterEnd January") << "QuarterEnd" << QDate(2023, 1, 5) << QDate(2023, 3, 31);
    QTest::newRow("HalfYearStart June") << "HalfYearStart" << QDate(2023, 6, 30) << QDate(2023, 1, 1);
    QTest::newRow("HalfYearStart July") << "HalfYearStart" << QDate(2023, 7, 1) << QDate(2023, 7, 1);
    QTest::newRow("HalfYearEnd June") << "HalfYearEnd" << QDate(2023, 6, 1) << QDate(2023, 6, 30);
    QTest::newRow("HalfYearEnd July") << "HalfYearEnd" << QDate(2023, 7, 1) << QDate(2023, 12, 31);
  }
  void periods() {
    QFETCH(QString, fn);
    QFETCH(QDate, in);
    QFETCH(QDate, out);
    // The function-pointer map lets one test body cover every period routine. Each row's fn column
    // must match one of these keys.
    static const QMap<QString, QDate (*)(const QDate&)> fns = {
        {"YearStart", YearStart},         {"YearEnd", YearEnd},
        {"MonthStart", MonthStart},       {"MonthEnd", MonthEnd},
        {"WeekStart", WeekStart},         {"WeekEnd", WeekEnd},
        {"QuarterStart", QuarterStart},   {"QuarterEnd", QuarterEnd},
        {"HalfYearStart", HalfYearStart}, {"HalfYearEnd", HalfYearEnd}};
    QCOMPARE(fns.value(fn)(in), out);
  }

  // The QDateTime overloads move only the date and keep the time of day. WeekEnd of a Sunday
  // returns the same moment unchanged.
  void weekKeepsTimeOfDay() {
    const QDateTime sunday(QDate(2024, 3, 10), QTime(15, 30));
    QCOMPARE(WeekStart(sunday), QDateTime(QDate(2024, 3, 4), QTime(15, 30)));
    QCOMPARE(WeekEnd(sunday), sunday);
  }

  // Months 1 to 12 give Hungarian names. Anything outside that range gives a null QString instead
  // of failing.
  void monthName() {
    QCOMPARE(MonthName(1), QString("Január"));
    QCOMPARE(MonthName(8), QString("Augusztus"));
    QCOMPARE(MonthName(12), QString("December"));
    QCOMPARE(MonthName(0), QString());
    QCOMPARE(MonthName(13), QString());
  }

  // Hours are rounded to the nearest whole minute, and 60 minutes carry into the hour. For
  // example, 2.9999 h is 179.994 min, which rounds to 180 and gives 3 h 0 min.
  void splitHours_data() {
    QTest::addColumn<double>("hours");
    QTest::addColumn<int>("whole");
    QTest::addColumn<int>("minutes");
    QTest::newRow("half") << 1.5 << 1 << 30;
    QTest::newRow("carry") << 2.9999 << 3 << 0;
    QTest::newRow("quarter") << 0.25 << 0 << 15;
    QTest::newRow("round half minute up") << 1.0 + 30.5 / 60 << 1 << 31;
    // minutes turned into hours lose a trace in the binary fraction: the
    // half minute still goes up
    QTest::newRow("60.5 minutes") << 60.5 / 60 << 1 << 1;
    QTest::newRow("122.5 minutes") << 122.5 / 60 << 2 << 3;
    QTest::newRow("600.5 minutes") << 600.5 / 60 << 10 << 1;
    // 3097.25 minutes is 51 h 37.25 min, so the quarter minute rounds down to 37.
    QTest::newRow("3097.25 minutes, a quarter down") << 3097.25 / 60 << 51 << 37;
    QTest::newRow("half a minute") << 0.5 / 60 << 0 << 1;
    QTest::newRow("59.5 minutes carry") << 59.5 / 60 << 1 << 0;
    // Half minutes round away from zero, and the sign goes to both parts. So -0.5 min gives 0 h -1
    // min, and -59.5 min rounds to -60, giving -1 h 0 min.
    QTest::newRow("negative half a minute") << -0.5 / 60 << 0 << -1;
    QTest::newRow("negative carry") << -59.5 / 60 << -1 << 0;
    QTest::newRow("zero") << 0.0 << 0 << 0;
  }
  void splitHours() {
    QFETCH(double, hours);
    QFETCH(int, whole);
    QFETCH(int, minutes);
    // Starting both outputs at -1 makes a row that expects 0 fail if SplitHours never writes them.
    int h = -1, m = -1;
    SplitHours(hours, h, m);
    QCOMPARE(h, whole);
    QCOMPARE(m, minutes);
  }

  // Blanks and dashes are dropped, and exactly nine digits must remain. The first eight digits are
  // weighted alternately 3 and 7, and the ninth must equal the sum mod 10. In the first row, eight
  // ones give 3·4 + 7·4 = 40, so the check digit is 0.
  void taj_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blanks between, sum 40") << "1 1 1 1 1 1 1 1 0" << true;
    QTest::newRow("wrong check digit") << "1 1 1 1 1 1 1 1 1" << false;
    QTest::newRow("eight digits") << "11111111" << false;
    // These ten digits would pass the checksum if the last were dropped, so the length check must
    // reject them on its own.
    QTest::newRow("ten digits") << "1111111100" << false;
    QTest::newRow("dashes ignored") << "123-456-788" << true;  // 3*16+7*20=188
    QTest::newRow("dashes, wrong") << "123-456-789" << false;
    QTest::newRow("empty") << "" << false;
  }
  void taj() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(IsValidTaj(text), valid);
  }

  void typeAhead_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("result");
    QTest::newRow("append") << "Ki" << int('s') << "Kis";
    // 0x151 is the character ő. Accented letters are appended like any other printable key.
    QTest::newRow("append accented") << "K" << 0x151 << "Kő";
    // Key 8 is Backspace, which drops the last character and leaves an empty string empty. Key 9,
    // Tab, leaves the text unchanged.
    QTest::newRow("backspace") << "Kis" << 8 << "Ki";
    QTest::newRow("backspace on empty") << "" << 8 << "";
    QTest::newRow("tab") << "Kis" << 9 << "Kis";
  }
  void typeAhead() {
    QFETCH(QString, current);
    QFETCH(int, key);
    QFETCH(QString, result);
    QCOMPARE(TypeAheadText(current, QChar(key)), result);
  }

  void registryValues() {
    const QString section = "\\formGondozasCsoportosNapiAdatlap\\Form";
    // A missing key, and later a missing section, returns the given default.
    QCOMPARE(ReadRegistryValue(section, "Szélesség", 798).toInt(), 798);  // missing
    WriteRegistryValue(section, "Szélesség", 1024);
    WriteRegistryValue(section, "Magasság", QString("magas"));
    QCOMPARE(ReadRegistryValue(section, "Szélesség", 798).toInt(), 1024);
    // Not an integer: the default.
    QCOMPARE(ReadRegistryValue(section, "Magasság", 534).toInt(), 534);
    QCOMPARE(ReadRegistryValue(section, "Magasság", QVariant()).toString(), QString("magas"));
    // Bool and QDateTime values must survive a write and read back equal, including the seconds.
    WriteRegistryValue("\\x", "kész", true);
    QCOMPARE(ReadRegistryValue("\\x", "kész", false).toBool(), true);
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    WriteRegistryValue("\\x", "mikor", when);
    QCOMPARE(ReadRegistryValue("\\x", "mikor", QDateTime()).toDateTime(), when);
    QCOMPARE(ReadRegistryValue("\\nincs\\ilyen", "Szélesség", 5).toInt(), 5);
  }
};

// The GUI-less main runs the slots without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRutin)
#include "tst_rutin.moc"
