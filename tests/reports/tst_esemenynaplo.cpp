// The event-diary launchers (reports 5, 9, 11, 12, 17) on the hand-worked
// data of LauncherFixture.h: the group totals and the value array of a
// period, the report id by the start's year and by the answer to the
// question, the main window's items and the " Eseménynapló " button, the
// period chooser's cancel, a failure half-way, and the printouts read back
// from their PDFs.
//
// The first half of 2024 (182 days, the counting window the half-year):
//   flag 1, F20: Antal (182 days; two rows, two workers, counted once),
//                Bíró (admitted 15 March: 108)        290 days, 2 -> 1.59
//   flag 1, F32: Dénes (subsidised to 29 February: 60)  60 days, 1 -> 0.33
//   flag 0, F32: Cseh (discharged 30 April: 121),
//                Dénes (unsubsidised from 1 March: 122) 243 days, 2 -> 1.34
//   all 593 days, 3.26; subsidised 350, 1.92; others 243, 1.34
// 1 February - 31 May 2024 (121 days, the window the period itself):
//   flag 1, F20: Antal 121, Bíró 78                    199 days, 2 -> 1.64
//   flag 1, F32: Dénes 29                               29 days, 1 -> 0.24
//   flag 0, F32: Cseh 90, Dénes 92                     182 days, 2 -> 1.50

#include <QSqlQuery>

#include "FieldDef.h"
#include "Formatter.h"
#include "LauncherFixture.h"

using namespace launchertest;
using riportinditok::DiaryLauncher;
using platform::ClientDataSet;

Q_DECLARE_METATYPE(riportinditok::DiaryLauncher)

namespace {

// A value of the array as the print dialog prints it; the sum of the
// averages (single precision) with the report's "0.###".
QString valueText(const QVariant& v, int i) {
  if (i == 3) return platform::formatter::formatFloat(S("0.###"), double(v.value<float>()));
  return TformNyomtatasBeallit::ValueText(v);
}

QStringList valueTexts(const QVariantList& values) {
  QStringList out;
  for (int i = 0; i < values.size(); ++i) out << valueText(values[i], i);
  return out;
}

// The group totals as rows "code flag days count average".
QStringList groupRows() {
  ClientDataSet& g = *dml->cdsGondozasNegyedevOssz;
  QStringList out;
  for (int pos = 0; pos < g.recordCount(); ++pos) {
    const auto v = [&](const char* f) { return g.valueAt(pos, g.fieldIndex(S(f))); };
    out << S("%1 %2 %3 %4 %5")
               .arg(v("ID_BNO").toInt())
               .arg(v("TAMOGATAS").toInt())
               .arg(v("GONDOZASNAPOK").toInt())
               .arg(v("LETSZAM").toInt())
               .arg(v("ATLAG").toDouble(), 0, 'f', 2);
  }
  return out;
}

}  // namespace

class TestEsemenynaplo : public QObject {
  Q_OBJECT
  Bench b_;

  void cleanDiary() {
    dml->cdsGondozasNegyedev->close();
    dml->cdsGondozasNegyedevOssz->cancelUpdates();
  }

 private Q_SLOTS:
  void initTestCase() { b_.Open("esemenynaplo"); }
  void cleanupTestCase() { b_.Close(); }
  void init() { b_.Reset(); }

  // ------------------------------------------------------------ arithmetic

  void average_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("period");
    QTest::addColumn<double>("average");
    QTest::newRow("226 over 181") << 226 << 181 << 1.25;
    QTest::newRow("half way, even below") << 1 << 8 << 0.12;
    QTest::newRow("half way, even above") << 3 << 8 << 0.38;
    QTest::newRow("half way of 5/8") << 5 << 8 << 0.62;
    QTest::newRow("just over half way") << 1251 << 10000 << 0.13;
    QTest::newRow("negative half way") << -1 << 8 << -0.12;
    QTest::newRow("nothing") << 0 << 182 << 0.0;
  }
  void average() {
    QFETCH(int, days);
    QFETCH(int, period);
    QFETCH(double, average);
    QCOMPARE(riportinditok::DiaryAverage(days, period), average);
  }

  void periodText_data() {
    QTest::addColumn<DiaryLauncher>("launcher");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("report");
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    QTest::newRow("first half of 2019") << DiaryLauncher::Diary << d(2019, 1, 1) << d(2019, 6, 30)
                                        << "2019. 1. félév" << 181 << 9;
    QTest::newRow("second quarter of 2015") << DiaryLauncher::Diary << d(2015, 4, 1)
                                            << d(2015, 6, 30) << "2015. 2. negyedév" << 91 << 5;
    QTest::newRow("a quarter from 2016 is no half-year")
        << DiaryLauncher::Diary << d(2016, 4, 1) << d(2016, 6, 30)
        << "Időszak : 2016.04.01 - 2016.06.30" << 91 << 9;
    QTest::newRow("a half-year before 2016 is no quarter")
        << DiaryLauncher::Diary << d(2015, 1, 1) << d(2015, 6, 30)
        << "Időszak : 2015.01.01 - 2015.06.30" << 181 << 5;
    QTest::newRow("not a whole half-year") << DiaryLauncher::From2018 << d(2019, 2, 1)
                                           << d(2019, 5, 31)
                                           << "Időszak : 2019.02.01 - 2019.05.31" << 120 << 11;
    QTest::newRow("2018 form, second half") << DiaryLauncher::From2018 << d(2018, 7, 1)
                                            << d(2018, 12, 31) << "2018. 2. félév" << 184 << 11;
    QTest::newRow("2018 form always by half-years") << DiaryLauncher::From2018 << d(2015, 4, 1)
                                                    << d(2015, 6, 30)
                                                    << "Időszak : 2015.04.01 - 2015.06.30" << 91
                                                    << 11;
    QTest::newRow("2020 form") << DiaryLauncher::From2020 << d(2020, 1, 1) << d(2020, 6, 30)
                               << "2020. 1. félév" << 182 << 17;
  }
  void periodText() {
    QFETCH(DiaryLauncher, launcher);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QFETCH(int, days);
    QFETCH(int, report);
    QCOMPARE(riportinditok::DiaryPeriodText(launcher, from, to), text);
    QCOMPARE(riportinditok::DiaryDays(from, to), days);
    QCOMPARE(int(riportinditok::DiaryReportId(launcher, from, false)), report);
  }

  // The walk's rules on rows given directly (code, client, flag, days;
  // -1 days for none): groups of consecutive rows of one code and flag, a
  // client's further rows in a group counted once with the first one's
  // days, the same client on both sides of the flag's change counted in
  // both groups. Period of 181 days.
  void walkRules_data() {
    QTest::addColumn<QList<QList<int>>>("rows");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("totals");
    QTest::newRow("three clients, 90 + 91 + 45")
        << QList<QList<int>>{{1, 1, 1, 90}, {1, 2, 1, 91}, {1, 3, 1, 45}}
        << QStringList{"1 1 226 3 1.25"} << "226 1.25 / 226 1.25 / 0 0 / 3";
    QTest::newRow("a client's second worker counts once")
        << QList<QList<int>>{{1, 1, 1, 90}, {1, 1, 1, 50}, {1, 2, 1, 91}}
        << QStringList{"1 1 181 2 1"} << "181 1 / 181 1 / 0 0 / 2";
    QTest::newRow("one client on both sides of the flag")
        << QList<QList<int>>{{2, 4, 1, 60}, {2, 4, 0, 122}}
        << QStringList{"2 1 60 1 0.33", "2 0 122 1 0.67"} << "182 1 / 60 0.33 / 122 0.67 / 2";
    QTest::newRow("no days add nothing")
        << QList<QList<int>>{{1, 1, 0, -1}, {1, 2, 0, 10}}
        << QStringList{"1 0 10 2 0.06"} << "10 0.06 / 0 0 / 10 0.06 / 2";
    QTest::newRow("another code closes the group")
        << QList<QList<int>>{{1, 1, 1, 10}, {2, 1, 1, 20}}
        << QStringList{"1 1 10 1 0.06", "2 1 20 1 0.11"} << "30 0.17 / 30 0.17 / 0 0 / 2";
    QTest::newRow("no rows") << QList<QList<int>>{} << QStringList{} << "0 0 / 0 0 / 0 0 / 0";
  }
  void walkRules() {
    QFETCH(QList<QList<int>>, rows);
    QFETCH(QStringList, groups);
    QFETCH(QString, totals);
    ClientDataSet diary(S("naploSorok"));
    diary.setConnectionName(b_.m->connectionName());
    for (const char* f : {"R_BNO", "R_UGYFEL", "R_TAMOGATAS", "R_NAPOK"})
      diary.addField(platform::FieldDef::int32(S(f)));
    Tdml::MakeInMemory(diary);
    diary.open();
    for (const QList<int>& r : rows) {
      diary.append();
      diary.fieldByName(S("R_BNO")).setValue(r[0]);
      diary.fieldByName(S("R_UGYFEL")).setValue(r[1]);
      diary.fieldByName(S("R_TAMOGATAS")).setValue(r[2]);
      if (r[3] >= 0) diary.fieldByName(S("R_NAPOK")).setValue(r[3]);
      diary.post();
    }
    const riportinditok::DiaryTotals t =
        riportinditok::SumDiaryGroups(diary, *dml->cdsGondozasNegyedevOssz, 181);
    QCOMPARE(groupRows().replaceInStrings(S(".00"), QString()), groups);
    const auto f = [](float v) { return QString::number(double(v), 'g', 3); };
    QCOMPARE(S("%1 %2 / %3 %4 / %5 %6 / %7")
                 .arg(t.days).arg(f(t.average))
                 .arg(t.subsidisedDays).arg(f(t.subsidisedAverage))
                 .arg(t.otherDays).arg(f(t.otherAverage))
                 .arg(t.clients),
             totals);
    QCOMPARE(t.groups, groups.size());
    dml->cdsGondozasNegyedevOssz->cancelUpdates();
  }

  // The value array of a period: the figures of the walk over the diary
  // rows, and for the 2020 form the head counts and the four counts.
  void values_data() {
    QTest::addColumn<DiaryLauncher>("launcher");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("first half of 2024, 2020 form")
        << DiaryLauncher::From2020 << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << QStringList{"2024. 1. félév", "182", "593", "3,26", "350", "1,92", "243", "1,34",
                       "2", "3", "5", "1", "1", "2", "2"}
        << QStringList{"1 1 290 2 1.59", "2 1 60 1 0.33", "2 0 243 2 1.34"};
    QTest::newRow("February to May 2024, 2020 form")
        << DiaryLauncher::From2020 << QDate(2024, 2, 1) << QDate(2024, 5, 31)
        << QStringList{"Időszak : 2024.02.01 - 2024.05.31", "121", "410", "3,38", "228", "1,88",
                       "182", "1,5", "2", "3", "5", "1", "1", "2", "2"}
        << QStringList{"1 1 199 2 1.64", "2 1 29 1 0.24", "2 0 182 2 1.50"};
    QTest::newRow("first half of 2024, first form")
        << DiaryLauncher::Diary << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << QStringList{"2024. 1. félév", "182", "593", "3,26", "350", "1,92", "243", "1,34"}
        << QStringList{"1 1 290 2 1.59", "2 1 60 1 0.33", "2 0 243 2 1.34"};
    QTest::newRow("a quarter without care")
        << DiaryLauncher::Diary << QDate(2015, 4, 1) << QDate(2015, 6, 30)
        << QStringList{"2015. 2. negyedév", "91", "0", "0", "0", "0", "0", "0"} << QStringList{};
    QTest::newRow("a half-year without care, 2020 form")
        << DiaryLauncher::From2020 << QDate(2021, 1, 1) << QDate(2021, 6, 30)
        << QStringList{"2021. 1. félév", "181", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0", "0", "2"}
        << QStringList{};
  }
  void values() {
    QFETCH(DiaryLauncher, launcher);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, values);
    QFETCH(QStringList, groups);
    const QVariantList v = riportinditok::EventDiaryValues(launcher, from, to);
    QCOMPARE(valueTexts(v), values);
    QCOMPARE(v.value(1).metaType().id(), int(QMetaType::Int));
    QCOMPARE(v.value(3).metaType().id(), int(QMetaType::Float));  // summed in single precision
    QCOMPARE(groupRows(), groups);
    cleanDiary();
  }

  // Each diary row shows its group's figures; a client's second row in a
  // group (another worker) shows them too, though it counted once.
  void rowsReadTheirGroup() {
    riportinditok::EventDiaryValues(DiaryLauncher::From2020, QDate(2024, 1, 1), QDate(2024, 6, 30));
    ClientDataSet& rows = *dml->cdsGondozasNegyedev;
    QStringList seen;
    for (rows.first(); !rows.eof(); rows.next())
      seen << S("%1 %2 %3/%4 %5")
                  .arg(rows.fieldByName(S("R_UGYFELNEV")).asString())
                  .arg(rows.fieldByName(S("R_TAMOGATAS")).asInteger())
                  .arg(rows.fieldByName(S("R_NAPOK")).asInteger())
                  .arg(rows.fieldByName(S("GONDOZASNAPOK")).asInteger())
                  .arg(rows.fieldByName(S("ATLAG")).asFloat(), 0, 'f', 2);
    seen.sort();
    QCOMPARE(seen, (QStringList{"Antal Ödön 1 182/290 1.59", "Antal Ödön 1 182/290 1.59",
                                "Bíró Éva 1 108/290 1.59", "Cseh Gábor 0 121/243 1.34",
                                "Dénes Irén 0 122/243 1.34", "Dénes Irén 1 60/60 0.33"}));
    cleanDiary();
  }

  // The workers' count of the 2020 form is the statement's answer.
  void workersCountedAsTheStatementDoes() {
    const QVariantList v =
        riportinditok::EventDiaryValues(DiaryLauncher::From2020, QDate(2024, 2, 1), QDate(2024, 5, 31));
    cleanDiary();
    QSqlQuery q(b_.m->database());
    QVERIFY(q.exec(S("SELECT COUNT(DISTINCT R_ALKALMAZOTT) FROM "
                     "GET_GONDOZASI_ESEMENYNAPLO('2024-02-01', '2024-05-31')")));
    QVERIFY(q.next());
    QCOMPARE(v.value(13).toString(), q.value(0).toString());
  }

  // ------------------------------------------------------------ the launchers

  // From the main window: the item (or the button), the period typed into
  // the chooser, the question answered; what reaches the print dialog.
  void fromTheMainWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("answer");  // the key for the question, 0: none asked
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("count");
    QTest::newRow("diary, 2024") << "Gondozsisesemnynapl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
                                 << 0 << 9 << "2024. 1. félév" << 8;
    QTest::newRow("diary, 2015 quarter") << "Gondozsisesemnynapl1" << QDate(2015, 4, 1)
                                         << QDate(2015, 6, 30) << 0 << 5 << "2015. 2. negyedév" << 8;
    QTest::newRow("2018 form, by service (Enter)")
        << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << int(Qt::Key_Return) << 12 << "2024. 1. félév" << 8;
    QTest::newRow("2018 form, not by service (Esc)")
        << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << int(Qt::Key_Escape) << 11 << "2024. 1. félév" << 8;
    QTest::newRow("2018 form, question closed")
        << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
        << int(Qt::Key_unknown) << 11 << "2024. 1. félév" << 8;
    QTest::newRow("the Eseménynapló button") << "spEsemenyNaplo" << QDate(2024, 2, 1)
                                             << QDate(2024, 5, 31) << int(Qt::Key_Return) << 12
                                             << "Időszak : 2024.02.01 - 2024.05.31" << 8;
    QTest::newRow("2020 form") << "Gondozsisesemnynapl20180701tl2" << QDate(2024, 1, 1)
                               << QDate(2024, 6, 30) << 0 << 17 << "2024. 1. félév" << 15;
  }
  void fromTheMainWindow() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, answer);
    QFETCH(int, report);
    QFETCH(QString, period);
    QFETCH(int, count);
    QString duringPrint;
    b_.whilePrinting = [&](int) {
      duringPrint = S("%1 rows, %2 groups, busy %3")
                        .arg(dml->cdsGondozasNegyedev->recordCount())
                        .arg(dml->cdsGondozasNegyedevOssz->recordCount())
                        .arg(formPleaseWait->isVisible() ? "shown" : "hidden");
    };
    answerPeriod(from, to, Leave::Enter, [answer] {
      if (answer) answerQuestion(Qt::Key(answer));
    });
    b_.Choose(item.toLatin1().constData());
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].id, report);
    QCOMPARE(b_.printed[0].values.size(), count);
    QCOMPARE(b_.printed[0].values[0].toString(), period);
    QVERIFY(b_.printDialogSeen);
    // while the report prints, the rows and their group totals are there
    // and the busy window is gone
    const bool empty = from.year() == 2015;
    QCOMPARE(duringPrint, empty ? S("0 rows, 0 groups, busy hidden")
                                : S("6 rows, 3 groups, busy hidden"));
    // afterwards: the diary closed, the totals empty
    QVERIFY(!dml->cdsGondozasNegyedev->isActive());
    QCOMPARE(dml->cdsGondozasNegyedevOssz->recordCount(), 0);
  }

  // The print dialog keeps its size from one report to the next: its
  // buttons stay inside the window however often it is used.
  void printDialogKeepsItsButtons() {
    for (int run = 0; run < 4; ++run) {
      b_.Reset();
      answerPeriod(QDate(2015, 4, 1), QDate(2015, 6, 30));
      b_.Choose("Gondozsisesemnynapl1");
      QVERIFY(b_.printDialogSeen);
      QVERIFY2(b_.printDialogButtons, qPrintable(QString::number(run)));
      QTest::qWait(50);  // what the window system still had to say
    }
  }

  // "Mégse", Esc or the close button in the period chooser: nothing is
  // asked, read, opened or printed.
  void cancelledPeriod_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("leave");
    for (const char* item :
         {"Gondozsisesemnynapl1", "Gondozsisesemnynapl20180701tl1", "Gondozsisesemnynapl20180701tl2"}) {
      QTest::addRow("%s, Esc", item) << item << int(Leave::Esc);
      QTest::addRow("%s, Mégse", item) << item << int(Leave::Megse);
      QTest::addRow("%s, close button", item) << item << int(Leave::CloseButton);
    }
  }
  void cancelledPeriod() {
    QFETCH(QString, item);
    QFETCH(int, leave);
    const QString before = DataSetState();
    const QVariant from = dml->cdsGondozasNegyedev->param(S("DATUM1"));
    bool asked = false;
    TformBiztos::interceptor = [&](const QString&, const QString&) { return asked = true; };
    answerPeriod(QDate(2024, 1, 1), QDate(2024, 6, 30), Leave(leave));
    b_.Choose(item.toLatin1().constData());
    TformBiztos::interceptor = nullptr;
    QVERIFY(!asked);
    QVERIFY(b_.printed.isEmpty());
    QVERIFY(b_.messages.isEmpty());
    QCOMPARE(DataSetState(), before);
    QCOMPARE(dml->cdsGondozasNegyedev->param(S("DATUM1")), from);
  }

  // A diary that cannot be read (a client's stored old name too long for
  // the diary's column) is reported with the database's reason; the busy
  // window goes and nothing of the run stays behind, however often it is
  // tried; once the data is mended the same window gives the right
  // figures.
  void failureHalfWay() {
    QVERIFY(b_.m->ExecSql(S("INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, INFORMACIO, "
                            "ERTEK, DATUM, IDOPONT) VALUES (1, 1, 3, 1, '%1', '2024-12-31', "
                            "'10:00:00')")
                              .arg(QString(60, QLatin1Char('x')))));
    // the state a run that went well leaves
    answerPeriod(QDate(2015, 4, 1), QDate(2015, 6, 30));
    b_.Choose("Gondozsisesemnynapl1");
    QCOMPARE(b_.printed.size(), 1);
    const QString good = DataSetState();
    for (int run = 0; run < 2; ++run) {
      b_.Reset();
      answerPeriod(QDate(2024, 1, 1), QDate(2024, 6, 30));
      b_.Choose("Gondozsisesemnynapl20180701tl2");
      QVERIFY(b_.printed.isEmpty());
      QCOMPARE(b_.messages.size(), 1);
      QVERIFY2(b_.messages[0].contains(S("truncation"), Qt::CaseInsensitive),
               qPrintable(b_.messages[0]));
      QCOMPARE(DataSetState(), good);
      QVERIFY(!formPleaseWait->isVisible());
    }
    QVERIFY(b_.m->ExecSql(S("DELETE FROM ARCHIVUM")));
    b_.Reset();
    answerPeriod(QDate(2024, 1, 1), QDate(2024, 6, 30));
    b_.Choose("Gondozsisesemnynapl20180701tl2");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(valueTexts(b_.printed[0].values).mid(1, 3), (QStringList{"182", "593", "3,26"}));
  }

  // ------------------------------------------------------------ printouts

  // Each form exported to PDF through the print dialog and read back: the
  // title block, the period, the rows under their groups with the groups'
  // figures, the totals the launcher worked out, the closing line and the
  // page footer; landscape A4.
  void printout_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("ordered");   // lines in this order
    QTest::addColumn<QStringList>("anywhere");  // lines in no fixed order
    const QStringList head{"Gondozási és eseménynapló", "Kisvárda – Pszichiátriai ellátás"};
    const QString dates = S("2024. 01. 01. 2024. 06. 30.");
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30) << 0
        << head + QStringList{
               "2024. 1. félév", "Név Gondozó 5. 6. 7. 8. 9. 10. 11. 12.",
               "Támogatott ellátottak", "BNO: F20 (F20 - F32)",
               "2 Bíró Éva Szabó Béla - 15 - 30 - - - - 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen - 70 - 180 - - - - 250 6",
               "Ellátottak: 2 fő, gondozási napok: 290, átlagos ellátotti létszám: 1,59",
               "BNO: F32 (F20 - F32)",
               "4 Dénes Irén Szabó Béla - - - 80 - - - - 80 2 2024. 01. 01. 2024. 02. 29. 60",
               "F32 összesen - - - 80 - - - - 80 2",
               "Ellátottak: 1 fő, gondozási napok: 60, átlagos ellátotti létszám: 0,33",
               "Nem támogatott ellátottak", "BNO: F32 (F20 - F32)",
               "3 Cseh Gábor Kovács Anna - 40 - 50 - - - - 90 2 " + dates.left(14) + "2024. 04. 30. 121",
               "4 Dénes Irén Szabó Béla - - - 80 - - - - 80 2 2024. 03. 01. 2024. 06. 30. 122",
               "F32 összesen - 40 - 130 - - - - 170 4",
               "Ellátottak: 2 fő, gondozási napok: 243, átlagos ellátotti létszám: 1,34",
               "Mindösszesen - 110 - 390 - - - - 500 12",
               "Összesítés Ellátási napok Átlagos ellátotti létszám",
               "Támogatott ellátottak 350 1,92", "Nem támogatott ellátottak 243 1,34",
               "Összesen 593 3,26", "Az 5–12. oszlop"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - - - - 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna - 10 - 150 - - - - 160 3 " + dates + " 182"};
    QTest::newRow("report 5, a quarter without care")
        << "Gondozsisesemnynapl1" << QDate(2015, 4, 1) << QDate(2015, 6, 30) << 0
        << head + QStringList{"2015. 2. negyedév", "Név Gondozó 5. 6. 7. 8. 9. 10. 11.",
                              "Mindösszesen - - - - - - - - -", "Támogatott ellátottak 0 0",
                              "Nem támogatott ellátottak 0 0", "Összesen 0 0", "Az 5–11. oszlop"}
        << QStringList{};
    QTest::newRow("report 11") << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1)
        << QDate(2024, 6, 30) << int(Qt::Key_Escape)
        << head + QStringList{
               "2024. 1. félév", "Támogatott ellátottak", "BNO: F20 (F20 - F32)",
               "2 Bíró Éva Szabó Béla 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen 250 6",
               "Ellátottak: 2 fő, gondozási napok: 290, átlagos ellátotti létszám: 1,59",
               "4 Dénes Irén Szabó Béla 80 2 2024. 01. 01. 2024. 02. 29. 60",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna 90 2 2024. 01. 01. 2024. 04. 30. 121",
               "4 Dénes Irén Szabó Béla 80 2 2024. 03. 01. 2024. 06. 30. 122",
               "F32 összesen 170 4", "Mindösszesen 500 12", "Támogatott ellátottak 350 1,92",
               "Nem támogatott ellátottak 243 1,34", "Összesen 593 3,26"}
        << QStringList{"1 Antal Ödön Szabó Béla 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna 160 3 " + dates + " 182"};
    const QString feb = S("2024. 02. 01. 2024. 05. 31.");
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 2, 1)
        << QDate(2024, 5, 31) << int(Qt::Key_Return)
        << head + QStringList{
               "Időszak : 2024.02.01 - 2024.05.31",
               "Megkeresés Tanácsadás Esetkezelés Gondozás", "Támogatott ellátottak",
               "2 Bíró Éva Szabó Béla - 15 - 30 - 45 2 2024. 03. 15. 2024. 05. 31. 78",
               "F20 összesen - 70 - 120 - 190 5",
               "Ellátottak: 2 fő, gondozási napok: 199, átlagos ellátotti létszám: 1,64",
               "4 Dénes Irén Szabó Béla - - - 80 - 80 2 2024. 02. 01. 2024. 02. 29. 29",
               "F32 összesen - - - 80 - 80 2",
               "Ellátottak: 1 fő, gondozási napok: 29, átlagos ellátotti létszám: 0,24",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna - - - 50 - 50 1 2024. 02. 01. 2024. 04. 30. 90",
               "4 Dénes Irén Szabó Béla - - - 80 - 80 2 2024. 03. 01. 2024. 05. 31. 92",
               "F32 összesen - - - 130 - 130 3",
               "Ellátottak: 2 fő, gondozási napok: 182, átlagos ellátotti létszám: 1,50",
               "Mindösszesen - 70 - 330 - 400 10", "Támogatott ellátottak 228 1,88",
               "Nem támogatott ellátottak 182 1,5", "Összesen 410 3,38"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - 45 1 " + feb + " 121",
                       "1 Antal Ödön Kovács Anna - 10 - 90 - 100 2 " + feb + " 121"};
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << QDate(2024, 1, 1)
        << QDate(2024, 6, 30) << 0
        << head + QStringList{
               "2024. 1. félév", "Megkeresés Tanácsadás Esetkezelés Gondozás",
               "Támogatott ellátottak",
               "2 Bíró Éva Szabó Béla - 15 - 30 - 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen - 70 - 180 - 250 6",
               "4 Dénes Irén Szabó Béla - - - 80 - 80 2 2024. 01. 01. 2024. 02. 29. 60",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna - 40 - 50 - 90 2 2024. 01. 01. 2024. 04. 30. 121",
               "F32 összesen - 40 - 130 - 170 4", "Mindösszesen - 110 - 390 - 500 12",
               "Összesítés Ellátási napok Átlagos ellátotti létszám Ellátottak (fő)",
               "Támogatott ellátottak 350 1,92 3", "Nem támogatott ellátottak 243 1,34 2",
               "Összesen 593 3,26 5"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna - 10 - 150 - 160 3 " + dates + " 182",
                       "Az időszak napjainak száma: 182", "Gondozók száma: 2",
                       "Az időszakban felvett ellátottak: 1",
                       "Az időszakban megszűnt ellátások: 1", "Várakozók a várólistán: 2"};
  }
  void printout() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, answer);
    QFETCH(QStringList, ordered);
    QFETCH(QStringList, anywhere);
    b_.pdfPath = b_.PdfFile(QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0).replace(' ', '_'));
    QFile::remove(b_.pdfPath);
    answerPeriod(from, to, Leave::Enter, [answer] {
      if (answer) answerQuestion(Qt::Key(answer));
    });
    b_.Choose(item.toLatin1().constData());
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString text = PdfText(b_.pdfPath);
    const QStringList lines = CompactLines(text);
    const QString today = QDate::currentDate().toString(S("yyyy. MM. dd."));
    const QString missing = MissingInOrder(
        lines, ordered + QStringList{"Kisvárda, " + today + " Készítette:", "1. oldal / 1"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + text));
    for (const QString& phrase : anywhere)
      QVERIFY2(MissingInOrder(lines, {phrase}).isEmpty(), qPrintable(phrase + S("\n") + text));
    const PdfPages pages = PdfInfo(b_.pdfPath);
    QCOMPARE(pages.count, 1);
    QVERIFY(pages.landscape);
    screenshotPdf(b_.pdfPath);
  }

  // A diary of several pages: every page has the column header and the
  // page footer, and a page that begins inside a group repeats the
  // group's headings; the group's figures close it on the last page.
  void severalPages() {
    QVERIFY(b_.m->ExecSql(ManyClientsIn2022(80)));
    b_.pdfPath = b_.PdfFile(S("tobboldalas"));
    answerPeriod(QDate(2022, 1, 1), QDate(2022, 6, 30));
    b_.Choose("Gondozsisesemnynapl1");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString text = PdfText(b_.pdfPath);
    const QStringList pages = PdfPageTexts(text);
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    QCOMPARE(PdfInfo(b_.pdfPath).count, pages.size());
    for (int i = 0; i < pages.size(); ++i) {
      const QStringList lines = CompactLines(pages[i]);
      const QString n = QString::number(pages.size());
      const QString missing = MissingInOrder(
          lines, {"Név Gondozó", "Támogatott ellátottak", "BNO: F20",
                  QString::number(i + 1) + ". oldal / " + n});
      QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + pages[i]));
    }
    QVERIFY(MissingInOrder(CompactLines(pages.first()), {"2022. 1. félév", "1001 Ügyfél 001"})
                .isEmpty());
    const QString last = MissingInOrder(
        CompactLines(pages.last()),
        {"1080 Ügyfél 080 Kovács Anna", "F20 összesen",
         "Ellátottak: 80 fő, gondozási napok: 14 480, átlagos ellátotti létszám: 80,00",
         "Mindösszesen", "Támogatott ellátottak 14480 80", "Összesen 14480 80"});
    QVERIFY2(last.isEmpty(), qPrintable(last + S("\n") + pages.last()));
    screenshotPdf(b_.pdfPath);
  }
};

QTEST_MAIN(TestEsemenynaplo)
#include "tst_esemenynaplo.moc"
