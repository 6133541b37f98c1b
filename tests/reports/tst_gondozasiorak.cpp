// The care-hours launchers (reports 1, 2 and 3) on the hand-worked data of
// LauncherFixture.h: the texts of the value array, the month rows of the
// yearly summary, what the report datasets hold while the report prints
// (the caption rows of the total columns, one client, month or service
// after another), what is left afterwards, the period chooser's cancel, a
// run that fails in the print, and the printouts read back from their PDFs.
//
// Minutes in 2024 (services 101 Tanácsadás, 103 Gondozás):
//   Antal Ödön  55 + 150 = 205      Cseh Gábor  40 + 50 = 90
//   Bíró Éva    15 +  30 =  45      Dénes Irén   0 + 80 = 80
//   all        110 + 310 = 420 (7 hours 0 minutes)
//   by month: January 100, February 115, March 30, April 140, May 35
// 15 November 2023 - 10 February 2024: the months November 20, December 30,
//   January 100, February 115 (whole months), the period itself 235.
// From 1 April 2024 to today, per service and worker:
//   Tanácsadás: Kovács 25, Szabó 15;  Gondozás: Kovács 140, Szabó 20;
//   all: Kovács 165, Szabó 35, together 200 (3 hours 20 minutes).

#include <QScopeGuard>

#include "LauncherFixture.h"
#include "report/Metrics.h"

using namespace launchertest;
using platform::ClientDataSet;
using riportinditok::CareHoursReport;

Q_DECLARE_METATYPE(riportinditok::CareHoursReport)

namespace {

QString field(ClientDataSet& ds, const char* name) {
  return ds.fieldByName(S(name)).asString();
}

// The rows of a dataset as "a/b/c" of the given fields, one a row.
QStringList rowsOf(ClientDataSet& ds, const QStringList& fields) {
  QStringList out;
  if (!ds.isActive()) return {S("closed")};
  for (ds.first(); !ds.eof(); ds.next()) {
    QStringList cells;
    for (const QString& f : fields) cells << ds.fieldByName(f).asString();
    out << cells.join('/');
  }
  return out;
}

// The minutes of a care-hours dataset: "service=minutes", the hours-total
// row with its hours and minutes.
QString minutesOf(ClientDataSet& ds, const char* key) {
  QStringList out;
  for (ds.first(); !ds.eof(); ds.next()) {
    const int id = ds.fieldByName(S(key)).asInteger();
    QString cell = QString::number(id) + '=' + field(ds, "R_MENNYISEG");
    if (id == -1) cell += S(" (%1:%2)").arg(field(ds, "R_ORA"), field(ds, "R_PERC"));
    out << cell;
  }
  return out.join(' ');
}

}  // namespace

class TestGondozasiOrak : public QObject {
  Q_OBJECT
  Bench b_;

 private Q_SLOTS:
  void initTestCase() { b_.Open("gondozasiorak"); }
  void cleanupTestCase() { b_.Close(); }
  void init() { b_.Reset(); }

  // ------------------------------------------------------------ texts

  void values_data() {
    QTest::addColumn<CareHoursReport>("report");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("per client") << CareHoursReport::PerClient << QDate(2019, 1, 1)
                                << QDate(2019, 12, 31)
                                << QStringList{"2019. 01. 01. - 2019. 12. 31."};
    QTest::newRow("yearly") << CareHoursReport::Yearly << QDate(2019, 1, 1) << QDate(2019, 12, 31)
                            << QStringList{"2019. év", "(2019. 01. 01. - 2019. 12. 31.)"};
    QTest::newRow("yearly over a new year")
        << CareHoursReport::Yearly << QDate(2019, 11, 15) << QDate(2020, 2, 10)
        << QStringList{"2019. év", "(2019. 11. 15. - 2020. 02. 10.)"};
    QTest::newRow("daily, one day") << CareHoursReport::Daily << QDate(2024, 3, 5)
                                    << QDate(2024, 3, 5) << QStringList{"2024.március.05."};
    QTest::newRow("daily, up to today") << CareHoursReport::Daily << QDate(2024, 3, 1)
                                        << QDate(2024, 3, 5)
                                        << QStringList{"2024.03.01. - 2024.03.05."};
    QTest::newRow("daily, a day after today") << CareHoursReport::Daily << QDate(2024, 3, 6)
                                              << QDate(2024, 3, 5)
                                              << QStringList{"2024.03.06. - 2024.03.05."};
  }
  void values() {
    QFETCH(CareHoursReport, report);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, values);
    QStringList texts;
    for (const QVariant& v : riportinditok::CareHoursValues(report, from, to)) texts << v.toString();
    QCOMPARE(texts, values);
  }

  void monthRows_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("over a new year")
        << QDate(2019, 11, 15) << QDate(2020, 2, 10)
        << QStringList{"11 November 2019-11-01 2019-11-30", "12 December 2019-12-01 2019-12-31",
                       "1 Január 2020-01-01 2020-01-31", "2 Február 2020-02-01 2020-02-29"};
    QTest::newRow("one month, part of it") << QDate(2023, 2, 10) << QDate(2023, 2, 20)
                                           << QStringList{"2 Február 2023-02-01 2023-02-28"};
    QTest::newRow("end before the start") << QDate(2024, 3, 10) << QDate(2024, 2, 1)
                                          << QStringList{};
  }
  void monthRows() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const riportinditok::MonthRow& m : riportinditok::MonthRows(from, to))
      got << S("%1 %2 %3 %4")
                 .arg(m.number)
                 .arg(m.name, m.first.toString(Qt::ISODate), m.last.toString(Qt::ISODate));
    QCOMPARE(got, rows);
    QCOMPARE(riportinditok::MonthRows(QDate(2024, 1, 1), QDate(2024, 12, 31)).size(), 12);
  }

  // ------------------------------------------------------------ report 1

  // While the report prints: the clients of the period, each bringing its
  // own minutes as the engine moves to it, the services with the two total
  // columns, and the totals of every client. Twice: the captions of the
  // first run are gone before the second.
  void perClient() {
    for (int run = 0; run < 2; ++run) {
      b_.Reset();
      QStringList seen;
      b_.whilePrinting = [&](int) {
        Tdml& l = *dml;
        seen << rowsOf(*l.cdsSzolgaltatas, {S("ID_SZOLGALTATAS"), S("SORREND"), S("NEV")});
        seen << rowsOf(*l.cdsSzolgaltatas, {S("RIPORT_NEV")}).join('|').replace('\n', '~');
        for (l.cdsRadezidtt->first(); !l.cdsRadezidtt->eof(); l.cdsRadezidtt->next())
          seen << field(*l.cdsRadezidtt, "NEV") + ": " +
                      minutesOf(*l.cdsGondozasReszletes, "R_SZOLGALTATAS");
        seen << S("all: ") + minutesOf(*l.cdsGondozasReszletesOssz, "R_SZOLGALTATAS");
      };
      answerPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
      b_.Choose("Gondozsirkgondozottanknt1");
      QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
      QCOMPARE(b_.printed.size(), 1);
      QCOMPARE(b_.printed[0].id, 1);
      QCOMPARE(b_.printed[0].values, QVariantList{S("2024. 01. 01. - 2024. 12. 31.")});
      QCOMPARE(seen, (QStringList{
                         "101/2/Tanácsadás", "103/4/Gondozás", "0/9998/Összesen (percben)",
                         "-1/9999/Összesen (órában)",
                         "Tanácsadás|Gondozás|Összesen~(percben)|Összesen~(órában)",
                         "Antal Ödön: 101=55 103=150 0=205 -1=205 (3:25)",
                         "Bíró Éva: 101=15 103=30 0=45 -1=45 (0:45)",
                         "Cseh Gábor: 101=40 103=50 0=90 -1=90 (1:30)",
                         "Dénes Irén: 101=0 103=80 0=80 -1=80 (1:20)",
                         "all: 101=110 103=310 0=420 -1=420 (7:0)"}));
      // afterwards the report's datasets are closed, nothing pending
      for (ClientDataSet* ds : {dml->cdsRadezidtt, dml->cdsGondozasReszletes,
                                dml->cdsGondozasReszletesOssz, dml->cdsSzolgaltatas})
        QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
    }
  }

  // A year without any care: no client, every total 0 minutes and 0 hours
  // (the caption rows still there once), the value array as for any year.
  void perClientWithoutCare() {
    QStringList seen;
    b_.whilePrinting = [&](int) {
      Tdml& l = *dml;
      seen << S("clients: %1").arg(l.cdsRadezidtt->recordCount());
      seen << rowsOf(*l.cdsSzolgaltatas, {S("ID_SZOLGALTATAS")}).join(' ');
      seen << S("all: ") + minutesOf(*l.cdsGondozasReszletesOssz, "R_SZOLGALTATAS");
    };
    answerPeriod(QDate(2021, 1, 1), QDate(2021, 12, 31));
    b_.Choose("Gondozsirkgondozottanknt1");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].values, QVariantList{S("2021. 01. 01. - 2021. 12. 31.")});
    QCOMPARE(seen, (QStringList{"clients: 0", "101 103 0 -1", "all: 101=0 103=0 0=0 -1=0 (0:0)"}));
    for (ClientDataSet* ds : {dml->cdsRadezidtt, dml->cdsGondozasReszletes,
                              dml->cdsGondozasReszletesOssz, dml->cdsSzolgaltatas})
      QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
  }

  // ------------------------------------------------------------ report 2

  // One row per calendar month the period touches; each month row brings
  // the minutes of its whole month, the total row those of the period.
  void yearly_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("months");
    QTest::addColumn<QString>("total");
    QTest::newRow("2024") << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                          << QStringList{"1 Január: 101=40 103=60 -1=100 (1:40)",
                                         "2 Február: 101=55 103=60 -1=115 (1:55)",
                                         "3 Március: 101=0 103=30 -1=30 (0:30)",
                                         "4 Április: 101=0 103=140 -1=140 (2:20)",
                                         "5 Május: 101=15 103=20 -1=35 (0:35)",
                                         "6 Június: 101=0 103=0 -1=0 (0:0)",
                                         "7 Július: 101=0 103=0 -1=0 (0:0)",
                                         "8 Augusztus: 101=0 103=0 -1=0 (0:0)",
                                         "9 Szeptember: 101=0 103=0 -1=0 (0:0)",
                                         "10 Október: 101=0 103=0 -1=0 (0:0)",
                                         "11 November: 101=0 103=0 -1=0 (0:0)",
                                         "12 December: 101=0 103=0 -1=0 (0:0)"}
                          << "101=110 103=310 -1=420 (7:0)";
    QTest::newRow("over a new year, whole months")
        << QDate(2023, 11, 15) << QDate(2024, 2, 10)
        << QStringList{"11 November: 101=0 103=20 -1=20 (0:20)",
                       "12 December: 101=30 103=0 -1=30 (0:30)",
                       "1 Január: 101=40 103=60 -1=100 (1:40)",
                       "2 Február: 101=55 103=60 -1=115 (1:55)"}
        << "101=115 103=120 -1=235 (3:55)";
    // A period inside one month: its one month row is the whole month (4
    // events, 115 minutes), the total the period itself (10 and 20
    // February: 70 minutes).
    QTest::newRow("inside one month")
        << QDate(2024, 2, 10) << QDate(2024, 2, 20)
        << QStringList{"2 Február: 101=55 103=60 -1=115 (1:55)"} << "101=10 103=60 -1=70 (1:10)";
  }
  void yearly() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, months);
    QFETCH(QString, total);
    QStringList seen, services;
    QString all;
    bool scrolling = false;
    b_.whilePrinting = [&](int) {
      Tdml& l = *dml;
      scrolling = l.HonapScrollOn;
      services = rowsOf(*l.cdsSzolgaltatas, {S("ID_SZOLGALTATAS"), S("SORREND"), S("NEV")});
      for (l.cdsHonap->first(); !l.cdsHonap->eof(); l.cdsHonap->next())
        seen << field(*l.cdsHonap, "SORSZAM") + ' ' + field(*l.cdsHonap, "NEV") + ": " +
                    minutesOf(*l.cdsGondozasReszletes, "R_SZOLGALTATAS");
      all = minutesOf(*l.cdsGondozasReszletesOssz, "R_SZOLGALTATAS");
    };
    answerPeriod(from, to, Leave::Rendben);
    b_.Choose("Radezidsirkvessszestje1");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].id, 2);
    QCOMPARE(b_.printed[0].values.value(0).toString(), S("%1. év").arg(from.year()));
    QVERIFY(scrolling);
    QCOMPARE(services, (QStringList{"101/2/Tanácsadás", "103/4/Gondozás", "-1/9999/Összesen"}));
    QCOMPARE(seen, months);
    QCOMPARE(all, total);
    // afterwards: no month rows, the months no longer drive the hours
    QCOMPARE(dml->cdsHonap->recordCount(), 0);
    QVERIFY(!dml->HonapScrollOn);
    for (ClientDataSet* ds :
         {dml->cdsGondozasReszletes, dml->cdsGondozasReszletesOssz, dml->cdsSzolgaltatas})
      QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
  }

  // ------------------------------------------------------------ report 3

  // One day is asked for; the report runs from it up to today, one service
  // after another with the minutes of every current worker.
  void daily() {
    QStringList seen;
    bool oneDayShown = false;
    b_.whilePrinting = [&](int) {
      Tdml& l = *dml;
      seen << rowsOf(*l.cdsAlkalmazott, {S("R_ALKALMAZOTT"), S("R_NEV2")}).join('|');
      for (l.cdsGondozasNapiFej->first(); !l.cdsGondozasNapiFej->eof(); l.cdsGondozasNapiFej->next())
        seen << field(*l.cdsGondozasNapiFej, "NEV") + ": " +
                    minutesOf(*l.cdsGondozasNapi, "R_ALKALMAZOTT");
      seen << S("all: ") + minutesOf(*l.cdsGondozasNapiOssz, "R_ALKALMAZOTT");
    };
    answerPeriod(QDate(2024, 4, 1), QDate(), Leave::Enter, [&] {
      oneDayShown = formIdoszakInput->pickerDatum1->isVisible() &&
                    !formIdoszakInput->pickerDatum2->isVisible();
    });
    b_.Choose("Gondozsirknapisszestje1");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QVERIFY(oneDayShown);
    QCOMPARE(b_.printed.size(), 1);
    QCOMPARE(b_.printed[0].id, 3);
    QCOMPARE(b_.printed[0].values.value(0).toString(),
             S("2024.04.01. - ") + QDate::currentDate().toString(S("yyyy.MM.dd.")));
    QCOMPARE(seen, (QStringList{"1/Kovács Anna|2/Szabó Béla|0/Összesen (percben)|-1/Összesen (órában)",
                                "Tanácsadás: 1=25 2=15 0=40 -1=40 (0:40)",
                                "Gondozás: 1=140 2=20 0=160 -1=160 (2:40)",
                                "all: 1=165 2=35 0=200 -1=200 (3:20)"}));
    for (ClientDataSet* ds : {dml->cdsAlkalmazott, dml->cdsGondozasNapiFej, dml->cdsGondozasNapi,
                              dml->cdsGondozasNapiOssz})
      QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
  }

  // ------------------------------------------------------------ cancel, failure

  void cancelledPeriod_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("leave");
    for (const char* item :
         {"Gondozsirkgondozottanknt1", "Radezidsirkvessszestje1", "Gondozsirknapisszestje1"}) {
      QTest::addRow("%s, Esc", item) << item << int(Leave::Esc);
      QTest::addRow("%s, Mégse", item) << item << int(Leave::Megse);
      QTest::addRow("%s, close button", item) << item << int(Leave::CloseButton);
    }
  }
  void cancelledPeriod() {
    QFETCH(QString, item);
    QFETCH(int, leave);
    const QString before = DataSetState();
    const auto params = [] {
      QStringList out;
      for (ClientDataSet* ds : {dml->cdsGondozasReszletes, dml->cdsRadezidtt,
                                dml->cdsGondozasReszletesOssz, dml->cdsGondozasNapi,
                                dml->cdsGondozasNapiOssz})
        for (const platform::SqlParam& p : ds->params().list())
          out << ds->objectName() + '.' + p.name + '=' + p.value.toString();
      return out;
    };
    const QStringList paramsBefore = params();
    answerPeriod(QDate(2024, 1, 1), QDate(), Leave(leave));
    b_.Choose(item.toLatin1().constData());
    QVERIFY(b_.printed.isEmpty());
    QVERIFY(b_.messages.isEmpty());
    QCOMPARE(DataSetState(), before);
    QCOMPARE(params(), paramsBefore);
  }

  // A run that fails while the report is printing is told with its reason,
  // and leaves what a run that went well leaves: no caption rows, no month
  // rows, the datasets closed. The next run prints as ever.
  void failureWhilePrinting_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("services");  // the service list while printing
    QTest::newRow("report 1") << "Gondozsirkgondozottanknt1" << 4;
    QTest::newRow("report 2") << "Radezidsirkvessszestje1" << 3;
  }
  void failureWhilePrinting() {
    QFETCH(QString, item);
    QFETCH(int, services);
    const QByteArray name = item.toLatin1();
    answerPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    b_.Choose(name.constData());
    const QString good = DataSetState();
    for (int run = 0; run < 2; ++run) {
      b_.Reset();
      int listed = 0;
      b_.whilePrinting = [&](int) {
        listed = dml->cdsSzolgaltatas->recordCount();
        throw EDatabaseError(S("A kapcsolat megszakadt."));
      };
      answerPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
      b_.Choose(name.constData());
      QCOMPARE(listed, services);
      QCOMPARE(b_.messages, QStringList{S("A kapcsolat megszakadt.")});
      QCOMPARE(DataSetState(), good);
    }
    b_.Reset();
    int listed = 0;
    b_.whilePrinting = [&](int) { listed = dml->cdsSzolgaltatas->recordCount(); };
    answerPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    b_.Choose(name.constData());
    QCOMPARE(listed, services);
    QVERIFY(b_.messages.isEmpty());
  }

  // ------------------------------------------------------------ printouts

  // Each report exported to PDF through the print dialog and read back:
  // title block, period, one row per client, month or service with a
  // column per service or worker, the totals, the closing line and the
  // page footer; landscape A4. The yearly summary's month rows are whole
  // months, its total row the period itself (265 minutes of whole months
  // against 235 in the period).
  void printout_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("ordered");
    const QStringList head{"Kisvárda – Pszichiátriai ellátás"};
    QTest::newRow("report 1") << "Gondozsirkgondozottanknt1" << QDate(2024, 1, 1) << QDate(2024, 12, 31)
        << QStringList{"Éves nyilvántartás és összesítő a gondozási órákról"} + head +
               QStringList{"2024. 01. 01. - 2024. 12. 31.", "Gondozott neve Tanácsadás Gondozás",
                           "Antal Ödön 55 p 150 p 205 p 3 ó 25 p",
                           "Bíró Éva 15 p 30 p 45 p 45 p", "Cseh Gábor 40 p 50 p 90 p 1 ó 30 p",
                           "Dénes Irén - 80 p 80 p 1 ó 20 p",
                           "Összesen (4 gondozott) 110 p 310 p 420 p 7 ó 0 p"};
    QTest::newRow("report 2") << "Radezidsirkvessszestje1" << QDate(2023, 11, 15) << QDate(2024, 2, 10)
        << QStringList{"Gondozási órák éves összesítője"} + head +
               QStringList{"2023. év", "(2023. 11. 15. - 2024. 02. 10.)",
                           "Hónap Tanácsadás Gondozás Összesen", "2023. november - 20 p 20 p",
                           "2023. december 30 p - 30 p", "2024. január 40 p 60 p 1 ó 40 p",
                           "2024. február 55 p 60 p 1 ó 55 p", "Összesen 115 p 120 p 3 ó 55 p",
                           "A hónapok sorai egész naptári hónapokat mutatnak"};
    QTest::newRow("report 1, a year without care")
        << "Gondozsirkgondozottanknt1" << QDate(2021, 1, 1) << QDate(2021, 12, 31)
        << QStringList{"Éves nyilvántartás és összesítő a gondozási órákról"} + head +
               QStringList{"2021. 01. 01. - 2021. 12. 31.", "Gondozott neve Tanácsadás Gondozás",
                           "Összesen (0 gondozott) - - - -"};
    QTest::newRow("report 2, inside one month")
        << "Radezidsirkvessszestje1" << QDate(2024, 2, 10) << QDate(2024, 2, 20)
        << QStringList{"Gondozási órák éves összesítője"} + head +
               QStringList{"2024. év", "(2024. 02. 10. - 2024. 02. 20.)",
                           "Hónap Tanácsadás Gondozás Összesen", "2024. február 55 p 60 p 1 ó 55 p",
                           "Összesen 10 p 60 p 1 ó 10 p",
                           "A hónapok sorai egész naptári hónapokat mutatnak"};
    QTest::newRow("report 3") << "Gondozsirknapisszestje1" << QDate(2024, 4, 1) << QDate()
        << QStringList{"Gondozási órák napi összesítője"} + head +
               QStringList{"2024.04.01. - " + QDate::currentDate().toString(S("yyyy.MM.dd.")),
                           "Nyújtott szolgáltatások Kovács Anna Szabó Béla Összesen (percben) "
                           "Összesen (órában)",
                           "Tanácsadás 25 p 15 p 40 p 40 p", "Gondozás 140 p 20 p 160 p 2 ó 40 p",
                           "ÖSSZESEN: 165 p 35 p 200 p 3 ó 20 p"};
  }
  void printout() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, ordered);
    b_.pdfPath = b_.PdfFile(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QFile::remove(b_.pdfPath);
    answerPeriod(from, to);
    b_.Choose(item.toLatin1().constData());
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString text = PdfText(b_.pdfPath);
    const QString today = QDate::currentDate().toString(S("yyyy. MM. dd."));
    const QString missing = MissingInOrder(
        CompactLines(text),
        ordered + QStringList{"Kisvárda, " + today + " Készítette:", "1. oldal / 1"});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + text));
    const PdfPages pages = PdfInfo(b_.pdfPath);
    QCOMPARE(pages.count, 1);
    QVERIFY(pages.landscape);
    screenshotPdf(b_.pdfPath);
  }

  // A service with many services: the columns share the width of the
  // subreports equally, and every cell's text wraps inside its column
  // (the band grows) instead of running over or being cut.
  void manyServicesFit_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("columns");  // services and total columns
    QTest::newRow("report 1") << "Gondozsirkgondozottanknt1" << 14 + 2;
    QTest::newRow("report 2") << "Radezidsirkvessszestje1" << 14 + 1;
  }
  void manyServicesFit() {
    QFETCH(QString, item);
    QFETCH(int, columns);
    // twelve more services, one of them with care of every client
    for (int i = 1; i <= 12; ++i)
      QVERIFY(b_.m->ExecSql(S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, RIPORT_NEV, SORREND) "
                              "VALUES (%1, 'Szolgáltatás %2', 'Hosszú nevű szolgáltatás %2', %3)")
                                .arg(200 + i).arg(i).arg(10 + i)));
    QVERIFY(b_.m->ExecSql(care(1, 1, 1, 212, "2024-03-03", 123456)));
    const auto undo = qScopeGuard([this] {
      b_.m->ExecSql(S("DELETE FROM NAPLO WHERE ID_SZOLGALTATAS > 200"));
      b_.m->ExecSql(S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS > 200"));
    });
    platform::report::PreparedPages pages;
    b_.pdfPath = b_.PdfFile(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + S("_sok"));
    TformNyomtatasBeallit::outputInterceptor = [&](platform::report::Report& r, int) {
      pages = r.preparedPages();
      return false;  // and on into the file
    };
    answerPeriod(QDate(2024, 1, 1), QDate(2024, 12, 31));
    b_.Choose(item.toLatin1().constData());
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QVERIFY(!pages.isEmpty());

    const double width = item.startsWith("Gondozsirk") ? 222.0 : 232.0;  // the subreports
    QStringList headers;
    int cells = 0;
    for (const platform::report::PreparedPage& page : pages) {
      for (const platform::report::PreparedItem& it : page.items) {
        if (it.kind != platform::report::PreparedItem::Kind::Text) continue;
        const QString name = it.objectName.toLower();
        if (name != "memoszolgaltatas" && name != "memooraszam" && name != "memoossz") continue;
        ++cells;
        QVERIFY2(qAbs(it.rect.width() - width / columns) < 0.01, qPrintable(name));
        QVERIFY2(it.rect.right() <= page.size.width() - 10 + 0.01, qPrintable(it.text()));
        for (const QString& line : it.lines)
          QVERIFY2(platform::report::metrics::textWidth(line, it.style) <=
                       it.rect.width() - 2 * it.padding + 0.01,
                   qPrintable(line));
        QVERIFY2(it.lines.size() * it.lineHeight <= it.rect.height() - it.paddingTop + 0.01,
                 qPrintable(it.text()));
        if (name == "memoszolgaltatas") headers << it.lines.join(QString()).remove(' ');
      }
    }
    QVERIFY(cells > columns * 2);
    screenshotPdf(b_.pdfPath);
    // every heading whole, though wrapped
    QCOMPARE(headers.size() % columns, 0);
    for (int i = 1; i <= 12; ++i)
      QVERIFY2(headers.contains(S("Hosszúnevűszolgáltatás%1").arg(i)), qPrintable(headers.join('|')));
  }

  // A year of many clients runs over several pages: each page repeats the
  // column header with the services and carries its footer; the totals
  // come once, on the last page.
  void severalPages() {
    QVERIFY(b_.m->ExecSql(ManyClientsIn2022(80)));
    b_.pdfPath = b_.PdfFile(S("tobboldalas"));
    answerPeriod(QDate(2022, 1, 1), QDate(2022, 12, 31));
    b_.Choose("Gondozsirkgondozottanknt1");
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    const QString text = PdfText(b_.pdfPath);
    const QStringList pages = PdfPageTexts(text);
    QVERIFY2(pages.size() >= 2, qPrintable(text));
    for (int i = 0; i < pages.size(); ++i) {
      const QString missing = MissingInOrder(
          CompactLines(pages[i]), {"Gondozott neve Tanácsadás Gondozás",
                                   QString::number(i + 1) + ". oldal / " +
                                       QString::number(pages.size())});
      QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + pages[i]));
      QCOMPARE(pages[i].contains(S("Összesen (80 gondozott)")), i == pages.size() - 1);
    }
    const QString last = MissingInOrder(
        CompactLines(pages.last()),
        {"Ügyfél 080 - 30 p 30 p 30 p", "Összesen (80 gondozott) - 2 400 p 2 400 p 40 ó 0 p"});
    QVERIFY2(last.isEmpty(), qPrintable(last + S("\n") + pages.last()));
    screenshotPdf(b_.pdfPath);
  }
};

QTEST_MAIN(TestGondozasiOrak)
#include "tst_gondozasiorak.moc"
