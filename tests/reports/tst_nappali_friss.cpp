// The day-care reports on a database as the program makes it (its own
// services, no care events; one client to choose): only the services
// valid over the whole period are printed, in their order, each with no
// visits. The upgrade closes the early services on 30 June 2018 and opens
// five new ones ("Megkeresés" ... "Készségfejlesztés") on 1 July 2018;
// "Problémakezelés, tanácsadás" runs from 2016 to the switch.

#include "DayCareFixture.h"
#include "PdfTable.h"

using namespace launchertest;
using riportinditok::DayCareReport;

Q_DECLARE_METATYPE(riportinditok::DayCareReport)

class TestNappaliFriss : public QObject {
  Q_OBJECT
  Bench b_;

 private Q_SLOTS:
  void initTestCase() {
    b_.Open("nappali_friss",
            {S("UPDATE OPCIO SET NAPPALI = 1, HELYSEG = 'Ajak'"),
             S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES) VALUES "
               "(1, 1, 'Teszt Elek', '2016-01-04')")});
  }
  void cleanupTestCase() { b_.Close(); }
  void init() { b_.Reset(); }

  void services_data() {
    QTest::addColumn<DayCareReport>("report");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("rows");
    const QStringList fromJuly2018{"Megkeresés: Össz.=0", "Tanácsadás: Össz.=0",
                                   "Esetkezelés: Össz.=0", "Gondozás: Össz.=0",
                                   "Készségfejlesztés: Össz.=0", "Összesen: Össz.=0"};
    QTest::newRow("16 2020") << DayCareReport::YearlySummary << QDate(2020, 1, 1)
                             << QDate(2020, 12, 31) << fromJuly2018;
    QTest::newRow("16 2017") << DayCareReport::YearlySummary << QDate(2017, 1, 1)
                             << QDate(2017, 12, 31)
                             << QStringList{"Problémakezelés, tanácsadás: Össz.=0",
                                            "Összesen: Össz.=0"};
    QTest::newRow("16 2018, the year of the switch")
        << DayCareReport::YearlySummary << QDate(2018, 1, 1) << QDate(2018, 12, 31)
        << QStringList{"Összesen: Össz.=0"};
    QTest::newRow("13 June 2018") << DayCareReport::MonthlyDiary << QDate(2018, 6, 1)
                                  << QDate(2018, 6, 30)
                                  << QStringList{"Problémakezelés, tanácsadás: Össz.=0",
                                                 "Összesen: Össz.=0"};
    QTest::newRow("13 July 2018") << DayCareReport::MonthlyDiary << QDate(2018, 7, 1)
                                  << QDate(2018, 7, 31) << fromJuly2018;
    QTest::newRow("15 2018") << DayCareReport::YearlyDiary << QDate(2018, 1, 1)
                             << QDate(2018, 12, 31) << QStringList{"Összesen: Össz.=0"};
  }
  void services() {
    QFETCH(DayCareReport, report);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, rows);
    b_.pdfPath = b_.PdfFile(S("friss"));
    if (riportinditok::IsOneClient(report)) answerPicker(S("Teszt"));
    if (report == DayCareReport::MonthlyDiary)
      answerMonth(from.year(), from.month());
    else
      answerPeriod(from, to);
    b_.Choose(itemOf(report));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join('\n')));
    QCOMPARE(riportinditok::DayCareDataSet(report).param(S("P_DATUM1")).toDate(), from);
    QCOMPARE(riportinditok::DayCareDataSet(report).param(S("P_DATUM2")).toDate(), to);
    QCOMPARE(pdftable::Table(b_.pdfPath, S("Szolgáltatás")), rows);
  }
};

QTEST_MAIN(TestNappaliFriss)
#include "tst_nappali_friss.moc"
