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
//   minutes: 110 in column 6 (Tanácsadás), 310 in column 8 (Gondozás), 420
//   in 10 events; Dénes Irén's 60 minutes of February under flag 1, her 20
//   of May under flag 0
// 1 February - 31 May 2024 (121 days, the window the period itself):
//   flag 1, F20: Antal 121, Bíró 78                    199 days, 2 -> 1.64
//   flag 1, F32: Dénes 29                               29 days, 1 -> 0.24
//   flag 0, F32: Cseh 90, Dénes 92                     182 days, 2 -> 1.50

#include <QRegularExpression>
#include <QSqlQuery>
#include <QScopeGuard>

#include "CareRows.h"
#include "Eveskimutatasszamitas.h"
#include "FieldDef.h"
#include "Formatter.h"
#include "LauncherFixture.h"
#include "PdfTable.h"
#include "SubsidyPeriodCases.h"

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

// Services in every half-yearly column the fixture leaves empty (5, 7, 9,
// 10, 11, 12), from 2024, each with a printed name other than its name,
// and care of Antal Ödön (Kovács Anna, F20) and Cseh Gábor (F32) in each
// in March 2024; the two services of the fixture get printed names too.
// Before 2016 the quarterly column 5 belongs to a service of its own, with
// care of Cseh Gábor in May 2015. Taken back by the returned guard.
struct ColumnService {
  int id, halfYearly;
  const char* name;
  const char* printed;
};
const ColumnService kColumnServices[] = {
    {311, 5, "Megkeresés", "Első lépés"},   {312, 7, "Esetkezelés", "Esetek kezelése"},
    {313, 9, "Fejlesztés", "Készség erősítés"},  {314, 10, "Csoport", "Csoportos munka"},
    {315, 11, "Kísérés", "Kísérés hivatalba"},  {316, 12, "Családi", "Családi segítés"},
};
auto ServicesInEveryColumn(Tdm& m) {
  QStringList sql;
  int minutes = 11;
  for (const ColumnService& c : kColumnServices) {
    sql << S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
             "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1) VALUES (%1, '%2', '%3', %4, 0, "
             "%5, '2024-01-01')")
               .arg(c.id).arg(S(c.name), S(c.printed)).arg(c.id - 300).arg(c.halfYearly);
    sql << care(1, 1, 1, c.id, "2024-03-04", minutes++) << care(3, 1, 2, c.id, "2024-03-05", 7);
  }
  sql << S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
           "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM2) VALUES (320, 'Régi', "
           "'Régi ellátás', 20, 5, 0, '2015-12-31')")
      << care(3, 1, 2, 320, "2015-05-06", 33)
      << S("UPDATE SZOLGALTATAS SET RIPORT_NEV = 'Lelki tanácsadás' WHERE ID_SZOLGALTATAS = 101")
      << S("UPDATE SZOLGALTATAS SET RIPORT_NEV = 'Otthoni gondozás' WHERE ID_SZOLGALTATAS = 103");
  for (const QString& q : sql) m.ExecSql(q);
  return qScopeGuard([&m] {
    m.ExecSql(S("DELETE FROM NAPLO WHERE ID_SZOLGALTATAS > 300"));
    m.ExecSql(S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS > 300"));
    m.ExecSql(S("UPDATE SZOLGALTATAS SET RIPORT_NEV = NEV"));
  });
}

// The rows of a diary's PDF with minutes: each client row (register
// number, name, worker), each code's total and the grand total, as their
// service cells (a "-" read as 0), the row's total and its encounters.
struct MinuteRow {
  QString line;
  QList<int> cells;
  int total = 0;
  int events = 0;
  QList<double> cellsAsMinutes() const { return QList<double>(cells.begin(), cells.end()); }
};
QList<MinuteRow> MinuteRows(const QString& pdfText) {
  static const QRegularExpression row(
      S("^(?:\\d+ .+? (?:Kovács Anna|Szabó Béla)|[A-Z]\\d[\\d.]* összesen|Mindösszesen) "
        "((?:[-0-9]+ )*)([-0-9]+) ([0-9]+)(?: \\d{4}\\..*)?$"));
  QList<MinuteRow> out;
  for (QString line : pdfText.split(u'\n')) {
    line = line.simplified();
    const QRegularExpressionMatch m = row.match(line);
    if (!m.hasMatch()) continue;
    MinuteRow r;
    r.line = line;
    for (const QString& c : m.captured(1).split(u' ', Qt::SkipEmptyParts))
      r.cells << (c == u"-" ? 0 : c.toInt());
    r.total = m.captured(2) == u"-" ? 0 : m.captured(2).toInt();
    r.events = m.captured(3).toInt();
    out << r;
  }
  return out;
}

// The words of the column header on the first page of a diary's PDF: below
// the period's line, down to the first group heading or total.
QStringList HeaderWords(const QString& pdf) {
  const QList<pdftable::Word> words = pdftable::Words(pdf);
  double top = -1, bottom = -1;
  for (const pdftable::Word& w : words) {
    if (w.page != 1) continue;
    if (top < 0 && (w.text == u"félév" || w.text == u"negyedév")) top = w.y2 + 0.5;
    if (top >= 0 && bottom < 0 && w.y1 > top + 2 &&
        (w.text == u"Támogatott" || w.text == u"Nem" || w.text == u"Mindösszesen"))
      bottom = w.y1 - 0.5;
  }
  QStringList out;
  for (const pdftable::Word& w : words)
    if (w.page == 1 && w.y1 >= top && w.y2 <= bottom) out << w.text;
  return out;
}

// The task indicator of a code, month by month, as the yearly report
// computes it for the period (all clients, or only the subsidised ones).
QList<double> TaskIndicator(Tdm& m, const QDate& from, const QDate& to, const QString& code,
                            bool subsidised = false) {
  TEvesKimutatasSzamitas::Tabla t;
  TEvesKimutatasSzamitas(m, *dml).Szamol({from, to, subsidised, TEvesKimutatasSzamitas::Bontas::Bno,
                                         TEvesKimutatasSzamitas::Gyujtendo::Feladatmutato},
                                        t);
  for (const TEvesKimutatasSzamitas::Sor& s : t.sorok)
    if (s.napnev == code) {
      QList<double> out;
      for (int month = from.month(); month <= to.month(); ++month)
        out << s.ho[size_t(month - 1)];
      return out;
    }
  return QList<double>(to.month() - from.month() + 1, 0.0);
}

// A printed diary's lines, blanks made single.
QStringList SimpleLines(const QString& text) {
  QStringList out;
  for (const QString& line : text.split(u'\n')) {
    const QString l = line.simplified();
    if (!l.isEmpty()) out << l;
  }
  return out;
}

// The line a code group closes with: its clients, days and average.
QString GroupLine(int clients, int days, int periodDays) {
  return S("Ellátottak: %1 fő, gondozási napok: %2, átlagos ellátotti létszám: %3")
      .arg(clients)
      .arg(days)
      .arg(QString::number(riportinditok::DiaryAverage(days, periodDays), 'f', 2)
               .replace(u'.', u','));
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
    QTest::newRow("half way, 1/8") << 1 << 8 << 0.13;
    QTest::newRow("half way, 3/8") << 3 << 8 << 0.38;
    QTest::newRow("half way of 5/8") << 5 << 8 << 0.63;
    QTest::newRow("half way, 23 days over 40") << 23 << 40 << 0.58;
    QTest::newRow("half way, 57 days over 200") << 57 << 200 << 0.29;
    QTest::newRow("just under half way") << 1249 << 10000 << 0.12;
    QTest::newRow("just over half way") << 1251 << 10000 << 0.13;
    QTest::newRow("negative half way") << -1 << 8 << -0.13;
    QTest::newRow("nothing") << 0 << 182 << 0.0;
    QTest::newRow("no period") << 5 << 0 << 0.0;
  }
  void average() {
    QFETCH(int, days);
    QFETCH(int, period);
    QFETCH(double, average);
    QCOMPARE(riportinditok::DiaryAverage(days, period), average);
  }

  // The diary's average and the yearly report's task indicator are the same
  // figure (days of care over the days of the period): they round alike for
  // every count of days over every length of period up to a year.
  void averageRoundsAsTheTaskIndicator() {
    int differ = 0;
    QString first;
    for (int period = 1; period <= 366; ++period)
      for (int days = 0; days <= 4 * period; ++days) {
        const double diary = riportinditok::DiaryAverage(days, period);
        const double yearly = TEvesKimutatasSzamitas::Feladatmutato(days, period);
        if (diary != yearly && differ++ == 0)
          first = S("%1/%2: %3 and %4").arg(days).arg(period).arg(diary).arg(yearly);
      }
    QVERIFY2(differ == 0, qPrintable(S("%1 differ, first %2").arg(differ).arg(first)));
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
  // -1 for none): groups of consecutive rows of one code and flag, a
  // client's further rows in a group counted once with the first one's
  // days, the same client on both sides of the flag's change counted in
  // both groups, no flag read as 0 (not subsidised). Period of 181 days.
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
    QTest::newRow("no flag: with the others")
        << QList<QList<int>>{{1, 1, 0, 10}, {1, 2, -1, 20}}
        << QStringList{"1 0 30 2 0.17"} << "30 0.17 / 0 0 / 30 0.17 / 2";
    QTest::newRow("no flag: a client's further row")
        << QList<QList<int>>{{1, 1, 0, 10}, {1, 1, -1, 20}, {1, 2, 1, 5}}
        << QStringList{"1 0 10 1 0.06", "1 1 5 1 0.03"} << "15 0.09 / 5 0.03 / 10 0.06 / 2";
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
      if (r[2] >= 0) diary.fieldByName(S("R_TAMOGATAS")).setValue(r[2]);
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


  // ------------------------------------------------------------ days of care

  // The clients of SubsidyPeriodCases.h, one at a time: the printed diary
  // of the first half of 2024 shows the client's rows with the hand-worked
  // first and last day and days (none of the dates when no day is left),
  // its code group closes with them; the yearly report's task indicator of
  // the code gives each month's days over the month's.
  void subsidyPeriods_data() {
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("rows");    // each row's end: first, last day, days
    QTest::addColumn<QStringList>("groups");  // the code group's closing lines
    QTest::addColumn<QList<double>>("months");
    for (const subsidyperiods::Case& c : subsidyperiods::Cases(1, 103)) {
      QStringList rows, groups;
      for (const subsidyperiods::DiaryRow& r : c.rows) {
        const auto date = [](const QString& iso) {
          return QDate::fromString(iso, Qt::ISODate).toString(S("yyyy. MM. dd."));
        };
        rows << (r.first.isEmpty() ? S(" 0") : S(" %1 %2 %3").arg(date(r.first), date(r.last)).arg(r.days));
        groups << GroupLine(1, r.days, 182);
      }
      QTest::newRow(c.tag) << c.statements << rows << groups << c.months;
    }
  }
  void subsidyPeriods() {
    QFETCH(QStringList, data);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, groups);
    QFETCH(QList<double>, months);
    const auto undo = qScopeGuard([this] {
      for (const QString& sql : subsidyperiods::Cleanup()) b_.m->ExecSql(sql);
    });
    for (const QString& sql : data) QVERIFY2(b_.m->ExecSql(sql), qPrintable(sql));

    const QString text = b_.PrintToPdf("Gondozsisesemnynapl20180701tl2", QDate(2024, 1, 1),
                                       QDate(2024, 6, 30), 0,
                                       S("idoszakok_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QStringList lines = SimpleLines(text);
    QStringList clientRows, groupLines;
    for (int i = 0; i < lines.size(); ++i) {
      if (lines[i].startsWith(S("50 Próba Pál Kovács Anna "))) clientRows << lines[i];
      if (lines[i].startsWith(S("BNO: G30")))
        for (int j = i + 1; j < lines.size(); ++j)
          if (lines[j].startsWith(S("Ellátottak:"))) {
            groupLines << lines[j];
            break;
          }
    }
    QVERIFY2(clientRows.size() == rows.size(), qPrintable(clientRows.join('\n') + S("\n") + text));
    const QRegularExpression date(S("\\d{4}\\. \\d\\d\\. \\d\\d\\."));
    for (int i = 0; i < rows.size(); ++i) {
      QVERIFY2(clientRows[i].endsWith(rows[i]), qPrintable(clientRows[i] + S(" / ") + rows[i]));
      // a row without days shows no first and last day
      if (rows[i] == S(" 0")) QVERIFY2(!clientRows[i].contains(date), qPrintable(clientRows[i]));
    }
    QVERIFY2(groupLines == groups, qPrintable(groupLines.join('|') + S("\n") + text));

    QCOMPARE(TaskIndicator(*b_.m, QDate(2024, 1, 1), QDate(2024, 6, 30), S("G30")), months);
    screenshotPdf(b_.pdfPath);
  }

  // A row with no day left (care outside every period of its flag) prints
  // no first and last day and 0 days on every diary form, and its code
  // group 0 days.
  void rowWithoutDays_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << 0;
    QTest::newRow("report 11") << "Gondozsisesemnynapl20180701tl1" << int(Qt::Key_Escape);
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << int(Qt::Key_Return);
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << 0;
  }
  void rowWithoutDays() {
    QFETCH(QString, item);
    QFETCH(int, answer);
    QStringList data;
    for (const subsidyperiods::Case& c : subsidyperiods::Cases(1, 103))
      if (QLatin1String(c.tag) == QLatin1String("care outside every period")) data = c.statements;
    QVERIFY(!data.isEmpty());
    const auto undo = qScopeGuard([this] {
      for (const QString& sql : subsidyperiods::Cleanup()) b_.m->ExecSql(sql);
    });
    for (const QString& sql : data) QVERIFY2(b_.m->ExecSql(sql), qPrintable(sql));
    const QString text =
        b_.PrintToPdf(item.toLatin1().constData(), QDate(2024, 1, 1), QDate(2024, 6, 30), answer,
                      S("napok_nelkul_") + QString::fromLatin1(QTest::currentDataTag()).right(2));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QStringList rows = SimpleLines(text).filter(QRegularExpression(S("^50 Próba Pál ")));
    QVERIFY2(rows.size() == 1, qPrintable(text));
    QVERIFY2(QRegularExpression(S("Kovács Anna( [-0-9]+)* 30 1 0$")).match(rows[0]).hasMatch(),
             qPrintable(rows[0]));
    const QString missing = MissingInOrder(CompactLines(text), {"BNO: G30", GroupLine(1, 0, 182)});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + text));
    screenshotPdf(b_.pdfPath);
  }

  // A client whose subsidy flag is not given (NULL) and who has no period
  // counts as not subsidised, as the printed diary heads it, in one group
  // with the code's other clients who are not subsidised: in the diary's
  // group figures, its printout and the yearly report's task indicator
  // alike. Nemes Nóra (flag 0) and Null Nándor (no flag), both admitted on
  // 17 January 2024 with the code G30 (15 days each of January's 31), and
  // Orosz Olga (flag 0, the code H10, all January) between them in the
  // code order.
  void missingFlagCountsAsNotSubsidised() {
    const QStringList data{
        S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (30, 'G30', 'Alzheimer-kór')"),
        S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (31, 'H10', 'Kötőhártya-gyulladás')"),
        S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
          "(51, 51, 'Nemes Nóra', '2024-01-17', 0, 1)"),
        S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
          "(52, 52, 'Null Nándor', '2024-01-17', NULL, 0)"),
        S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
          "(53, 53, 'Orosz Olga', '2024-01-01', 0, 1)"),
        care(51, 1, 30, 103, "2024-01-20", 30), care(52, 1, 30, 103, "2024-01-21", 30),
        care(53, 1, 31, 103, "2024-01-22", 30)};
    const auto undo = qScopeGuard([this] {
      for (const char* sql : {"DELETE FROM NAPLO WHERE ID_UGYFEL IN (51, 52, 53)",
                              "DELETE FROM UGYFEL WHERE ID_UGYFEL IN (51, 52, 53)",
                              "DELETE FROM BNO WHERE ID_BNO IN (30, 31)"})
        b_.m->ExecSql(S(sql));
    });
    for (const QString& sql : data) QVERIFY2(b_.m->ExecSql(sql), qPrintable(sql));
    const QDate from(2024, 1, 1), to(2024, 1, 31);

    // the diary's groups: Antal Ödön (F20, subsidised) and Cseh Gábor
    // (F32) all January; G30 with both its clients
    const QVariantList values = riportinditok::EventDiaryValues(DiaryLauncher::From2020, from, to);
    QCOMPARE(groupRows(), (QStringList{"1 1 31 1 1.00", "2 0 31 1 1.00", "30 0 30 2 0.97",
                                       "31 0 31 1 1.00"}));
    QCOMPARE(valueTexts(values).mid(4, 4), (QStringList{"31", "1", "92", "2,97"}));
    double diaryG30 = -1;
    ClientDataSet& g = *dml->cdsGondozasNegyedevOssz;
    for (int pos = 0; pos < g.recordCount(); ++pos)
      if (g.valueAt(pos, g.fieldIndex(S("ID_BNO"))).toInt() == 30)
        diaryG30 = g.valueAt(pos, g.fieldIndex(S("ATLAG"))).toDouble();
    cleanDiary();

    // the yearly report's January: the same figure; none for the
    // subsidised only
    QCOMPARE(TaskIndicator(*b_.m, from, to, S("G30")), QList<double>{0.97});
    QCOMPARE(TaskIndicator(*b_.m, from, to, S("G30")).value(0), diaryG30);
    QCOMPARE(TaskIndicator(*b_.m, from, to, S("H10")), QList<double>{1.0});
    QCOMPARE(TaskIndicator(*b_.m, from, to, S("G30"), true), QList<double>{0.0});

    // printed: one G30 group among those not subsidised, both clients in
    // it, closed with their figures, before H10
    const QString text = b_.PrintToPdf("Gondozsisesemnynapl20180701tl2", from, to, 0, S("jelzo_nelkul"));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QStringList lines = SimpleLines(text);
    QCOMPARE(lines.filter(QRegularExpression(S("^BNO: G30"))).size(), 1);
    const QString missing = MissingInOrder(
        CompactLines(text),
        {"Nem támogatott ellátottak", "BNO: G30", "51 Nemes Nóra Kovács Anna",
         "52 Null Nándor Kovács Anna", GroupLine(2, 30, 31), "BNO: H10", "53 Orosz Olga",
         GroupLine(1, 31, 31), "Mindösszesen"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + text));
    screenshotPdf(b_.pdfPath);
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
               "2024. 1. félév", "Név Gondozó 5. Tanácsadás 7. Gondozás 9. 10. 11. 12.",
               "Támogatott ellátottak", "BNO: F20 (F20 - F32)",
               "2 Bíró Éva Szabó Béla - 15 - 30 - - - - 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen - 70 - 180 - - - - 250 6",
               "Ellátottak: 2 fő, gondozási napok: 290, átlagos ellátotti létszám: 1,59",
               "BNO: F32 (F20 - F32)",
               "4 Dénes Irén Szabó Béla - - - 60 - - - - 60 1 2024. 01. 01. 2024. 02. 29. 60",
               "F32 összesen - - - 60 - - - - 60 1",
               "Ellátottak: 1 fő, gondozási napok: 60, átlagos ellátotti létszám: 0,33",
               "Nem támogatott ellátottak", "BNO: F32 (F20 - F32)",
               "3 Cseh Gábor Kovács Anna - 40 - 50 - - - - 90 2 " + dates.left(14) + "2024. 04. 30. 121",
               "4 Dénes Irén Szabó Béla - - - 20 - - - - 20 1 2024. 03. 01. 2024. 06. 30. 122",
               "F32 összesen - 40 - 70 - - - - 110 3",
               "Ellátottak: 2 fő, gondozási napok: 243, átlagos ellátotti létszám: 1,34",
               "Mindösszesen - 110 - 310 - - - - 420 10",
               "Összesítés Ellátási napok Átlagos ellátotti létszám",
               "Támogatott ellátottak 350 1,92", "Nem támogatott ellátottak 243 1,34",
               "Összesen 593 3,26"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - - - - 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna - 10 - 150 - - - - 160 3 " + dates + " 182"};
    QTest::newRow("report 5, a quarter without care")
        << "Gondozsisesemnynapl1" << QDate(2015, 4, 1) << QDate(2015, 6, 30) << 0
        << head + QStringList{"2015. 2. negyedév", "Név Gondozó 5. 6. 7. 8. 9. 10. 11.",
                              "Mindösszesen - - - - - - - - -", "Támogatott ellátottak 0 0",
                              "Nem támogatott ellátottak 0 0", "Összesen 0 0"}
        << QStringList{};
    QTest::newRow("report 11") << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1)
        << QDate(2024, 6, 30) << int(Qt::Key_Escape)
        << head + QStringList{
               "2024. 1. félév", "Támogatott ellátottak", "BNO: F20 (F20 - F32)",
               "2 Bíró Éva Szabó Béla 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen 250 6",
               "Ellátottak: 2 fő, gondozási napok: 290, átlagos ellátotti létszám: 1,59",
               "4 Dénes Irén Szabó Béla 60 1 2024. 01. 01. 2024. 02. 29. 60",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna 90 2 2024. 01. 01. 2024. 04. 30. 121",
               "4 Dénes Irén Szabó Béla 20 1 2024. 03. 01. 2024. 06. 30. 122",
               "F32 összesen 110 3", "Mindösszesen 420 10", "Támogatott ellátottak 350 1,92",
               "Nem támogatott ellátottak 243 1,34", "Összesen 593 3,26"}
        << QStringList{"1 Antal Ödön Szabó Béla 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna 160 3 " + dates + " 182"};
    const QString feb = S("2024. 02. 01. 2024. 05. 31.");
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 2, 1)
        << QDate(2024, 5, 31) << int(Qt::Key_Return)
        << head + QStringList{
               "Időszak : 2024.02.01 - 2024.05.31",
               "Név Gondozó 5. Tanácsadás 7. Gondozás 9. 10. 11. 12.", "Támogatott ellátottak",
               "2 Bíró Éva Szabó Béla - 15 - 30 - - - - 45 2 2024. 03. 15. 2024. 05. 31. 78",
               "F20 összesen - 70 - 120 - - - - 190 5",
               "Ellátottak: 2 fő, gondozási napok: 199, átlagos ellátotti létszám: 1,64",
               "4 Dénes Irén Szabó Béla - - - 60 - - - - 60 1 2024. 02. 01. 2024. 02. 29. 29",
               "F32 összesen - - - 60 - - - - 60 1",
               "Ellátottak: 1 fő, gondozási napok: 29, átlagos ellátotti létszám: 0,24",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna - - - 50 - - - - 50 1 2024. 02. 01. 2024. 04. 30. 90",
               "4 Dénes Irén Szabó Béla - - - 20 - - - - 20 1 2024. 03. 01. 2024. 05. 31. 92",
               "F32 összesen - - - 70 - - - - 70 2",
               "Ellátottak: 2 fő, gondozási napok: 182, átlagos ellátotti létszám: 1,50",
               "Mindösszesen - 70 - 250 - - - - 320 8", "Támogatott ellátottak 228 1,88",
               "Nem támogatott ellátottak 182 1,5", "Összesen 410 3,38"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - - - - 45 1 " + feb + " 121",
                       "1 Antal Ödön Kovács Anna - 10 - 90 - - - - 100 2 " + feb + " 121"};
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << QDate(2024, 1, 1)
        << QDate(2024, 6, 30) << 0
        << head + QStringList{
               "2024. 1. félév", "Név Gondozó 5. Tanácsadás 7. Gondozás 9. 10. 11. 12.",
               "Támogatott ellátottak",
               "2 Bíró Éva Szabó Béla - 15 - 30 - - - - 45 2 2024. 03. 15. 2024. 06. 30. 108",
               "F20 összesen - 70 - 180 - - - - 250 6",
               "4 Dénes Irén Szabó Béla - - - 60 - - - - 60 1 2024. 01. 01. 2024. 02. 29. 60",
               "Nem támogatott ellátottak",
               "3 Cseh Gábor Kovács Anna - 40 - 50 - - - - 90 2 2024. 01. 01. 2024. 04. 30. 121",
               "F32 összesen - 40 - 70 - - - - 110 3", "Mindösszesen - 110 - 310 - - - - 420 10",
               "Összesítés Ellátási napok Átlagos ellátotti létszám Ellátottak (fő)",
               "Támogatott ellátottak 350 1,92 3", "Nem támogatott ellátottak 243 1,34 2",
               "Összesen 593 3,26 5"}
        << QStringList{"1 Antal Ödön Szabó Béla - 45 - - - - - - 45 1 " + dates + " 182",
                       "1 Antal Ödön Kovács Anna - 10 - 150 - - - - 160 3 " + dates + " 182",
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
    const QString text =
        b_.PrintToPdf(item.toLatin1().constData(), from, to, answer,
                      QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0).replace(' ', '_'));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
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

  // A client renamed inside the period (Antal Ödön, on 10 February 2024)
  // beside a client whose subsidy changes (Dénes Irén, on 1 March), and in
  // the second quarter of 2015 a client with both (Erdei Ernő, formerly
  // Erdős Ernő, subsidised in May): each diary form prints every
  // care event once. Its grand total gives the minutes of each column, all
  // minutes and the events as the care rows hold them; its code groups add
  // up to the grand total; the 2020 form counts the care rows' workers.
  void everyEventPrintedOnce_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("columns");  // the grand total prints every column
    const QDate h1(2024, 1, 1), h1End(2024, 6, 30);
    QTest::newRow("report 5") << "Gondozsisesemnynapl1" << QDate(2015, 4, 1)
                              << QDate(2015, 6, 30) << 0 << true;
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << h1 << h1End << 0 << true;
    QTest::newRow("report 11") << "Gondozsisesemnynapl20180701tl1" << h1 << h1End
                               << int(Qt::Key_Escape) << false;
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << h1 << h1End
                               << int(Qt::Key_Return) << false;
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << h1 << h1End << 0 << false;
  }
  void everyEventPrintedOnce() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, answer);
    QFETCH(bool, columns);
    const QStringList data{
        S("INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
          "IDOPONT) VALUES (11, 1, 1, 1, 'Arany Ödön', '2024-02-10', '10:00:00')"),
        // Erdei Ernő (5), in care since 2014 with the code F32, in the
        // second quarter of 2015: subsidised in May only, renamed on 20 May
        S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
          "(5, 5, 'Erdei Ernő', '2014-01-01', 0, 0)"),
        S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (5, 2, '2014-01-01')"),
        S("INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
          "IDOPONT) VALUES (12, 1, 5, 1, 'Erdős Ernő', '2015-05-20', '10:00:00')"),
        S("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES "
          "(5, 1, '2015-05-01', '2015-05-31')"),
        care(5, 1, 2, 101, "2015-04-10", 25), care(5, 1, 2, 103, "2015-05-12", 35),
        care(5, 2, 2, 103, "2015-05-25", 15), care(5, 1, 2, 101, "2015-06-20", 40)};
    const auto undo = qScopeGuard([this] {
      for (const char* sql : {"DELETE FROM ARCHIVUM WHERE ID_ARCHIVUM IN (11, 12)",
                              "DELETE FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = 5",
                              "DELETE FROM NAPLO WHERE ID_UGYFEL = 5",
                              "DELETE FROM UGYFELBNO WHERE ID_UGYFEL = 5",
                              "DELETE FROM UGYFEL WHERE ID_UGYFEL = 5"})
        b_.m->ExecSql(S(sql));
    });
    for (const QString& sql : data) QVERIFY2(b_.m->ExecSql(sql), qPrintable(sql));

    const QString text =
        b_.PrintToPdf(item.toLatin1().constData(), from, to, answer,
                      S("egyszer_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const carerows::Totals care = carerows::Of(b_.m->database(), from, to);
    QVERIFY2(care.error.isEmpty(), qPrintable(care.error));
    QVERIFY(care.events > 0);

    // the renamed clients' rows are under both names
    const bool early = from.year() < 2016;
    const QStringList names = early ? QStringList{S("Erdős Ernő"), S("Erdei Ernő")}
                                    : QStringList{S("Arany Ödön"), S("Antal Ödön")};
    for (const QString& name : names)
      QVERIFY2(text.contains(name), qPrintable(name + S("\n") + text));

    QList<MinuteRow> grand, groups;
    for (const MinuteRow& r : MinuteRows(text)) {
      if (r.line.startsWith(S("Mindösszesen"))) grand << r;
      if (r.line.contains(S(" összesen "))) groups << r;
    }
    QVERIFY2(grand.size() == 1, qPrintable(text));
    QCOMPARE((QList<double>{double(grand[0].total), double(grand[0].events)}),
             (QList<double>{care.minutes, double(care.events)}));
    // (seven columns in a quarter before 2016, eight from 2016)
    if (columns) QCOMPARE(grand[0].cellsAsMinutes(), care.columns.mid(0, from.year() < 2016 ? 7 : 8));

    // the code groups add up to the grand total
    double groupMinutes = 0, groupEvents = 0;
    QVERIFY2(!groups.isEmpty(), qPrintable(text));
    for (const MinuteRow& g : groups) {
      groupMinutes += g.total;
      groupEvents += g.events;
    }
    QCOMPARE(groupMinutes, care.minutes);
    QCOMPARE(groupEvents, double(care.events));

    if (item == S("Gondozsisesemnynapl20180701tl2")) {
      QCOMPARE(b_.printed.value(0).values.value(13).toString(), QString::number(care.workers));
      QVERIFY2(QRegularExpression(S("Gondozók száma:\\s*%1(?!\\d)").arg(care.workers))
                   .match(text)
                   .hasMatch(),
               qPrintable(text));
    }
    screenshotPdf(b_.pdfPath);
  }

  // Every service column that holds minutes is printed: on each client
  // row, each code's total and the grand total the service cells add up
  // to "Összesen (perc)", and the grand total is every minute of the
  // period's services that have a column.
  void everyMinuteInAPrintedColumn_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("answer");
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << 0;
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << int(Qt::Key_Return);
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << 0;
  }
  void everyMinuteInAPrintedColumn() {
    QFETCH(QString, item);
    QFETCH(int, answer);
    const auto undo = ServicesInEveryColumn(*b_.m);
    const QString text =
        b_.PrintToPdf(item.toLatin1().constData(), QDate(2024, 1, 1), QDate(2024, 6, 30), answer,
                      S("oszlopok_") + QString::fromLatin1(QTest::currentDataTag()).right(2));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QList<MinuteRow> rows = MinuteRows(text);
    // 6 client rows, 3 code totals, the grand total
    QVERIFY2(rows.size() == 10, qPrintable(text));
    for (const MinuteRow& r : rows) {
      QVERIFY2(r.cells.size() == 8, qPrintable(r.line));
      int sum = 0;
      for (int c : r.cells) sum += c;
      QVERIFY2(sum == r.total, qPrintable(S("%1: columns %2, total %3").arg(r.line).arg(sum).arg(r.total)));
    }
    // the grand total's columns are the diary's columns
    QSqlQuery q(b_.m->database());
    QVERIFY(q.exec(S("SELECT SUM(R_SZOLGALTATAS1), SUM(R_SZOLGALTATAS2), SUM(R_SZOLGALTATAS3), "
                     "SUM(R_SZOLGALTATAS4), SUM(R_SZOLGALTATAS5), SUM(R_SZOLGALTATAS6), "
                     "SUM(R_SZOLGALTATAS7), SUM(R_SZOLGALTATAS8), SUM(R_MENNYISEG) FROM "
                     "GET_GONDOZASI_ESEMENYNAPLO('2024-01-01', '2024-06-30')")));
    QVERIFY(q.next());
    QList<int> diary;
    for (int c = 0; c < 8; ++c) diary << q.value(c).toInt();
    const MinuteRow& all = rows.last();
    QVERIFY(all.line.startsWith(S("Mindösszesen")));
    QCOMPARE(all.cells, diary);
    QCOMPARE(all.total, q.value(8).toInt());
    // columns 10 to 12 hold minutes of their own
    QCOMPARE(all.cells.mid(5), (QList<int>{14 + 7, 15 + 7, 16 + 7}));
    screenshotPdf(b_.pdfPath);
  }

  // The service columns are headed with the printed names of the services
  // that have that column number for the period's kind: the half-yearly
  // number from 2016, the quarterly one before; services not valid in the
  // period and without care in it are left out, and a column no service
  // has keeps its number.
  void serviceNamesHeadTheColumns_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QStringList>("absent");
    const QStringList halfYear{"Első lépés", "Lelki tanácsadás", "Esetek kezelése",
                               "Otthoni gondozás", "Készség erősítés", "Csoportos munka",
                               "Kísérés hivatalba", "Családi segítés"};
    const QStringList names{"Megkeresés", "Tanácsadás", "Esetkezelés", "Fejlesztés", "Csoport",
                            "Régi"};
    QTest::newRow("report 9") << "Gondozsisesemnynapl1" << QDate(2024, 1, 1) << QDate(2024, 6, 30)
                              << 0 << halfYear << names + QStringList{"5.", "12."};
    QTest::newRow("report 12") << "Gondozsisesemnynapl20180701tl1" << QDate(2024, 1, 1)
                               << QDate(2024, 6, 30) << int(Qt::Key_Return) << halfYear
                               << names + QStringList{"5.", "12."};
    QTest::newRow("report 17") << "Gondozsisesemnynapl20180701tl2" << QDate(2024, 1, 1)
                               << QDate(2024, 6, 30) << 0 << halfYear
                               << names + QStringList{"5.", "12."};
    QTest::newRow("report 5") << "Gondozsisesemnynapl1" << QDate(2015, 4, 1) << QDate(2015, 6, 30)
                              << 0 << QStringList{"Régi ellátás", "6.", "7.", "8.", "9.", "10.", "11."}
                              << QStringList{"Tanácsadás", "Lelki", "Otthoni", "Első", "5."};
  }
  void serviceNamesHeadTheColumns() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, answer);
    QFETCH(QStringList, heads);
    QFETCH(QStringList, absent);
    const auto undo = ServicesInEveryColumn(*b_.m);
    b_.PrintToPdf(item.toLatin1().constData(), from, to, answer,
                  S("fejlec_") + QString::fromLatin1(QTest::currentDataTag()).right(2));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QStringList words = HeaderWords(b_.pdfPath);
    QVERIFY2(words.contains(S("Gondozó")), qPrintable(words.join(' ')));
    for (const QString& head : heads)
      for (const QString& word : head.split(u' '))
        QVERIFY2(words.contains(word), qPrintable(head + S(": ") + words.join(' ')));
    for (const QString& word : absent)
      QVERIFY2(!words.contains(word), qPrintable(word + S(": ") + words.join(' ')));
    screenshotPdf(b_.pdfPath);
  }

  // The names of a column: the services valid on a day of the period or
  // with care in it, in their order, joined; the quarterly numbers before
  // 2016; nothing for a period that is not given.
  void diaryServiceColumns() {
    const auto undo = ServicesInEveryColumn(*b_.m);
    QCOMPARE(dml->DiaryServiceColumns(QDate(2024, 1, 1), QDate(2024, 6, 30)),
             (QStringList{"Első lépés", "Lelki tanácsadás", "Esetek kezelése",
                          "Otthoni gondozás", "Készség erősítés", "Csoportos munka",
                          "Kísérés hivatalba", "Családi segítés"}));
    // 2018: a service of column 7 ended in June and one begun in July
    // share column 7 (a printed name left empty: the name)
    QVERIFY(b_.m->ExecSql(S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                            "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM2) VALUES (321, "
                            "'Problémakezelés', '', 0, 0, 7, '2018-06-30')")));
    QVERIFY(b_.m->ExecSql(S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND, "
                            "NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX, DATUM1) VALUES (322, "
                            "'Eseti', 'Eseti ügyek', 1, 0, 7, '2018-07-01')")));
    QCOMPARE(dml->DiaryServiceColumns(QDate(2018, 1, 1), QDate(2018, 12, 31)),
             (QStringList{"", "Lelki tanácsadás", "Problémakezelés / Eseti ügyek",
                          "Otthoni gondozás", "", "", "", ""}));
    // the first half of 2018: the one begun in July has no day in it
    QCOMPARE(dml->DiaryServiceColumns(QDate(2018, 1, 1), QDate(2018, 6, 30)).value(2),
             S("Problémakezelés"));
    QCOMPARE(dml->DiaryServiceColumns(QDate(2015, 4, 1), QDate(2015, 6, 30)),
             (QStringList{"Régi ellátás", "", "", "", "", "", "", ""}));
    QCOMPARE(dml->DiaryServiceColumns(QDate(2015, 7, 1), QDate(2015, 9, 30)),
             (QStringList{"Régi ellátás", "", "", "", "", "", "", ""}));
    QCOMPARE(dml->DiaryServiceColumns(QDate(), QDate()), QStringList(8));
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
