// The report data modules: the datasets of dml over a real database, the
// master-detail chains the care-hours reports walk, the worker names of the
// daily report, the chooser's work rows, and the report dataset names of
// dmfr with the general report's variables.

#include <QtTest>

#include "DmFixture.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"

using platform::ClientDataSet;

// The slots run in the order they are declared and share one database, one Tdm and one instance
// each of Tdml and Tdmfr, which are also set as the global dml and dmfr.
class TestDml : public QObject {
  Q_OBJECT
  std::unique_ptr<Tdm> m_;
  // These own the report modules that the global pointers dml and dmfr point to. cleanupTestCase
  // destroys them in reverse order of creation.
  std::unique_ptr<Tdml> l_;
  std::unique_ptr<Tdmfr> fr_;
  QStringList messages_;

  bool exec(const QString& sql) { return m_->ExecSql(sql); }
  // Builds one diary insert, with the date pasted in as quoted text.
  static QString naplo(int client, int worker, int bno, int service, const char* date, int minutes) {
    return QStringLiteral(
               "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
               "MENNYISEG) VALUES (%1, %2, %3, %4, '%5', %6)")
        .arg(client).arg(worker).arg(bno).arg(service).arg(QLatin1String(date)).arg(minutes);
  }
  // The total row of GET_RADEZIDI_ORASZAM (R_SZOLGALTATAS -1) in minutes.
  static double totalMinutes(ClientDataSet& ds) {
    const QVariant v = ds.lookup("R_SZOLGALTATAS", {-1}, "R_MENNYISEG");
    // A missing total row gives -1 so it cannot be mistaken for a total of zero minutes.
    return v.isNull() ? -1 : v.toDouble();
  }

 private Q_SLOTS:
  // Worked totals for the checks below: client 1 has 60+30+20=110 minutes, client 2 has 45+15=60,
  // January comes to 135, February to 35 and the year to 170. Worker 2's name matches the text of
  // a total row.
  void initTestCase() {
    m_ = testdb::openDm(testdb::copyOfUpgraded("dml"), &messages_);
    QVERIFY(exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid schizophrenia')"));
    QVERIFY(exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depressziós epizód')"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, SORSZAM, BELEPES, NEME) VALUES "
                 "(1, 'Ábel Ödön', '123456788', 11, '2024-01-01', 0)"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, SORSZAM, BELEPES, NEME) VALUES "
                 "(2, 'Zentai Ágnes', NULL, 12, '2024-01-01', 1)"));
    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Kovács Anna', 0)"));
    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (2, 'Összesen (percben)', 0)"));
    // January: client 1 60 + 30 (services 100, 101), client 2 45;
    // February: client 1 20, client 2 15 (worker 2).
    QVERIFY(exec(naplo(1, 1, 2, 100, "2024-01-10", 60)));
    QVERIFY(exec(naplo(1, 1, 1, 101, "2024-01-05", 30)));
    QVERIFY(exec(naplo(2, 1, 1, 100, "2024-01-20", 45)));
    QVERIFY(exec(naplo(1, 1, 1, 100, "2024-02-03", 20)));
    QVERIFY(exec(naplo(2, 2, 1, 101, "2024-02-04", 15)));
    // The report module is built on the open Tdm and made global before DataModuleCreate opens its
    // datasets.
    l_ = std::make_unique<Tdml>(m_.get());
    dml = l_.get();
    fr_ = std::make_unique<Tdmfr>();
    dmfr = fr_.get();
    dml->DataModuleCreate();
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  // fr_ is released first, then l_.
  void cleanupTestCase() {
    fr_.reset();
    l_.reset();
  }

  void opensWithTheModule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("open");
    QTest::newRow("client hours") << "cdsGondozasReszletes" << true;
    QTest::newRow("clients of a period") << "cdsRadezidtt" << true;
    QTest::newRow("months, in memory") << "cdsHonap" << true;
    QTest::newRow("services") << "cdsSzolgaltatas" << true;
    QTest::newRow("workers") << "cdsAlkalmazott" << true;
    QTest::newRow("event diary") << "cdsGondozasNegyedev" << true;
    QTest::newRow("chooser") << "cdsTmpUgyfel" << true;
    QTest::newRow("chooser result") << "cdsUgyfelLista" << true;
    QTest::newRow("group entry of a day") << "cdsCsoportosNaploNapi" << true;
    QTest::newRow("client data") << "cdsRadezidttAdatok" << false;
    QTest::newRow("yearly head count") << "cdsEvesKimutatasLetszam" << false;
    QTest::newRow("group entry of a client") << "cdsCsoportosNaploUgyfel" << false;
    QTest::newRow("day-care diary") << "cdsNappaliEsemenynaplo" << false;
    QTest::newRow("day-care yearly") << "cdsNappaliEsemenynaploEves" << false;
  }
  void opensWithTheModule() {
    QFETCH(QString, name);
    QFETCH(bool, open);
    // The name is passed in upper case, so the lookup must ignore letter case to find the
    // mixed-case dataset names.
    ClientDataSet* ds = dml->FindDataSet(name.toUpper());
    QVERIFY2(ds, qPrintable(name));
    QCOMPARE(ds->isActive(), open);
    // the chooser's list fetches every client at start
    if (name == "cdsTmpUgyfel") QCOMPARE(ds->recordCount(), 2);
  }

  // Only the exact unaccented labels of the total rows are turned into accented text. A label in a
  // different case, or a worker whose name already has the accents, stays as it is.
  void workerNamesOfTheDailyReport_data() {
    QTest::addColumn<QString>("rNev");
    QTest::addColumn<QString>("shown");
    QTest::newRow("minutes total") << "Osszesen (percben)" << "Összesen (percben)";
    QTest::newRow("hours total") << "Osszesen (oraban)" << "Összesen (órában)";
    QTest::newRow("worker named with accents") << "Összesen (percben)" << "Összesen (percben)";
    QTest::newRow("other case is a name") << "osszesen (percben)" << "osszesen (percben)";
    QTest::newRow("a worker") << "Kovács Anna" << "Kovács Anna";
  }
  void workerNamesOfTheDailyReport() {
    QFETCH(QString, rNev);
    QFETCH(QString, shown);
    QCOMPARE(Tdml::WorkerDisplayName(rNev), shown);
    // the same through the calculated field of the real list
    ClientDataSet& ds = *dml->cdsAlkalmazott;
    // The check runs only for names that occur as a row in the worker list.
    if (ds.locate("R_NEV", rNev)) QCOMPARE(ds.fieldByName("R_NEV2").asString(), shown);
  }

  void workerListEndsWithTheTotals() {
    ClientDataSet& ds = *dml->cdsAlkalmazott;
    // The last row is the hours total, marked by R_ALKALMAZOTT -1.
    QCOMPARE(ds.recordCount(), 4);  // two workers, two total rows
    ds.last();
    QCOMPARE(ds.fieldByName("R_ALKALMAZOTT").asInteger(), -1);
    QCOMPARE(ds.fieldByName("R_NEV2").asString(), QString("Összesen (órában)"));
  }

  // The hours parameters are set before the clients open, because each move of the client cursor
  // sets UGYFEL on the hours and reloads them. Client 1 then gives 110 minutes and client 2 gives
  // 60.
  void clientRowsDriveTheirHours() {
    ClientDataSet& clients = *dml->cdsRadezidtt;
    ClientDataSet& hours = *dml->cdsGondozasReszletes;
    hours.setParam("DATUM1", QDate(2024, 1, 1));
    hours.setParam("DATUM2", QDate(2024, 12, 31));
    hours.setParam("EVES", 0);
    clients.setParam("DATUM1", QDate(2024, 1, 1));
    clients.setParam("DATUM2", QDate(2024, 12, 31));
    rutin::OpenOrRefresh(clients);
    QCOMPARE(clients.recordCount(), 2);
    // (in the database's name order, which puts accented capitals last)
    QVERIFY(clients.locate("ID_UGYFEL", 1));
    QCOMPARE(clients.fieldByName("NEV").asString(), QString("Ábel Ödön"));
    QCOMPARE(hours.param("UGYFEL").toInt(), 1);
    QCOMPARE(totalMinutes(hours), 110.0);
    QVERIFY(clients.locate("ID_UGYFEL", 2));
    QCOMPARE(hours.param("UGYFEL").toInt(), 2);
    QCOMPARE(totalMinutes(hours), 60.0);
    clients.first();
    QCOMPARE(hours.param("UGYFEL").toInt(), clients.fieldByName("ID_UGYFEL").asInteger());
  }

  // The months live only in memory. With HonapScrollOn off, moving between months leaves the hours
  // alone, so the whole year for all clients (UGYFEL 0) stays at 170. With it on, January gives
  // 60+30+45=135 and February gives 20+15=35.
  void monthRowsDriveTheHoursOnlyWhenSwitchedOn() {
    ClientDataSet& months = *dml->cdsHonap;
    ClientDataSet& hours = *dml->cdsGondozasReszletes;
    months.close();
    months.open();
    QVERIFY(months.isEmpty());
    dml->HonapScrollOn = false;
    const QList<QPair<QDate, QDate>> periods = {{QDate(2024, 1, 1), QDate(2024, 1, 31)},
                                                {QDate(2024, 2, 1), QDate(2024, 2, 29)}};
    for (int i = 0; i < periods.size(); ++i) {
      months.append();
      months.fieldByName("SORSZAM").setValue(i + 1);
      months.fieldByName("NEV").setValue(rutin::MonthName(i + 1));
      months.fieldByName("DATUM1").setValue(periods[i].first);
      months.fieldByName("DATUM2").setValue(periods[i].second);
      months.post();
    }
    hours.setParam("UGYFEL", 0);
    hours.setParam("DATUM1", QDate(2024, 1, 1));
    hours.setParam("DATUM2", QDate(2024, 12, 31));
    rutin::OpenOrRefresh(hours);
    months.first();
    months.next();
    QCOMPARE(hours.param("DATUM1").toDate(), QDate(2024, 1, 1));  // left alone
    QCOMPARE(totalMinutes(hours), 170.0);

    dml->HonapScrollOn = true;
    months.first();
    QCOMPARE(hours.param("DATUM2").toDate(), QDate(2024, 1, 31));
    QCOMPARE(totalMinutes(hours), 135.0);
    months.next();
    QCOMPARE(hours.param("DATUM1").toDate(), QDate(2024, 2, 1));
    QCOMPARE(totalMinutes(hours), 35.0);
    // Switched off again so that later changes to the months do not reset the hours parameters.
    dml->HonapScrollOn = false;
  }

  // The worker rows follow the current service. Service 101 gives worker 1 30 minutes and worker 2
  // 15 minutes. Service 100 gives worker 1 60+45+20=125 minutes.
  void serviceRowsDriveTheWorkersMinutes() {
    ClientDataSet& services = *dml->cdsGondozasNapiFej;
    ClientDataSet& workers = *dml->cdsGondozasNapi;
    workers.setParam("DATUM1", QDate(2024, 1, 1));
    workers.setParam("DATUM2", QDate(2024, 12, 31));
    QVERIFY(services.locate("ID_SZOLGALTATAS", 101));
    QCOMPARE(workers.param("SZOLGALTATAS").toInt(), 101);
    QCOMPARE(workers.lookup("R_ALKALMAZOTT", {1}, "R_MENNYISEG").toDouble(), 30.0);
    QCOMPARE(workers.lookup("R_ALKALMAZOTT", {2}, "R_MENNYISEG").toDouble(), 15.0);
    QVERIFY(services.locate("ID_SZOLGALTATAS", 100));
    QCOMPARE(workers.lookup("R_ALKALMAZOTT", {1}, "R_MENNYISEG").toDouble(), 125.0);
  }

  void eventDiaryLooksUpTheTotals() {
    ClientDataSet& totals = *dml->cdsGondozasNegyedevOssz;
    ClientDataSet& diary = *dml->cdsGondozasNegyedev;
    diary.setParam("DATUM1", QDate(2024, 1, 1));
    diary.setParam("DATUM2", QDate(2024, 6, 30));
    rutin::OpenOrRefresh(diary);
    QVERIFY(diary.locate("R_BNO", 1));
    QVERIFY(diary.fieldByName("GONDOZASNAPOK").isNull());
    // The subsidy is copied from the diary row so the totals row carries the same value.
    const int subsidy = diary.fieldByName("R_TAMOGATAS").asInteger();
    // the launcher fills the totals afterwards; the diary rows follow
    totals.append();
    totals.fieldByName("ID_BNO").setValue(1);
    totals.fieldByName("TAMOGATAS").setValue(subsidy);
    totals.fieldByName("GONDOZASNAPOK").setValue(4);
    totals.fieldByName("LETSZAM").setValue(2);
    totals.fieldByName("ATLAG").setValue(2.0);
    totals.post();
    // The diary row is located again after the totals row is posted, and then shows that row's day
    // count, head count and average.
    QVERIFY(diary.locate("R_BNO", 1));
    QCOMPARE(diary.fieldByName("GONDOZASNAPOK").asInteger(), 4);
    QCOMPARE(diary.fieldByName("LETSZAM").asInteger(), 2);
    QCOMPARE(diary.fieldByName("ATLAG").asFloat(), 2.0);
    QVERIFY(diary.locate("R_BNO", 2));
    QVERIFY(diary.fieldByName("LETSZAM").isNull());  // no totals row for F32
  }

  void chooserResultBecomesWorkRows() {
    ClientDataSet& list = *dml->cdsUgyfelLista;
    // The chooser's rows are kept per work id, so id 77 starts with an empty list.
    list.setParam("WORK", 77);
    rutin::OpenOrRefresh(list);
    QVERIFY(list.isEmpty());
    list.append();
    list.fieldByName("ID_WORK").setValue(77);
    list.fieldByName("ID_UGYFEL").setValue(2);
    list.post();
    QCOMPARE(list.applyUpdates(-1), 0);
    QCOMPARE(m_->SelectValue("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 77 AND ID_UGYFEL = 2", 0)
                 .toInt(), 1);
    list.refresh();
    QCOMPARE(list.recordCount(), 1);
    // After the refresh the row carries the joined client's id and name.
    QCOMPARE(list.fieldByName("ID_UGYFEL_1").asInteger(), 2);
    QCOMPARE(list.fieldByName("NEV").asString(), QString("Zentai Ágnes"));
    list.deleteRecord();
    QCOMPARE(list.applyUpdates(-1), 0);
    // Deleting and applying the change leaves TMPUGYFEL completely empty.
    QCOMPARE(m_->SelectValue("SELECT COUNT(*) FROM TMPUGYFEL", -1).toInt(), 0);
  }

  // The code is taken from the client's earliest care event, so the row of 5 January with F20 wins
  // over the row of 10 January with F32.
  void clientDataWithTheFirstCode() {
    ClientDataSet& ds = *dml->cdsRadezidttAdatok;
    ds.setParam("UGYFEL", 1);
    rutin::OpenOrRefresh(ds);
    QCOMPARE(ds.fieldCount(), 25);
    QCOMPARE(ds.fieldByName("NEV").asString(), QString("Ábel Ödön"));
    // the first care event (5 January) has F20, the later one F32
    QCOMPARE(ds.fieldByName("BNO_KOD").asString(), QString("F20"));
    QCOMPARE(ds.fieldByName("BNO_NEV").asString(), QString("Paranoid schizophrenia"));
  }

  // ---------------------------------------------------------------- dmfr

  void reportNamesReachTheirDataSets_data() {
    // Names are matched without regard to letter case. Names spelled as "Napplai" are matched
    // exactly as written, and an unknown name gives no dataset.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dataSet");
    QTest::newRow("diary") << "frdsNaplo" << "cdsNaplo";
    QTest::newRow("diary, upper case") << "FRDSNAPLO" << "cdsNaplo";
    QTest::newRow("options") << "frdsopcio" << "cdsOpcio";
    QTest::newRow("statistics") << "frdsStat" << "cdsStat";
    QTest::newRow("lists") << "frdsLista" << "cdsLista";
    QTest::newRow("first wrapper, other case") << "FRdsGondozasReszletes" << "cdsGondozasReszletes";
    QTest::newRow("client hours total") << "frdsGondozasReszletesOssz" << "cdsGondozasReszletesOssz";
    QTest::newRow("daily workers") << "frdsGondozasNapi" << "cdsGondozasNapi";
    QTest::newRow("event diary") << "frdsGondozasNegyedev" << "cdsGondozasNegyedev";
    QTest::newRow("client data") << "frdsRadezidttAdatok" << "cdsRadezidttAdatok";
    QTest::newRow("active clients") << "frdsAktivEllatottak" << "cdsAktivEllatottak";
    QTest::newRow("day-care monthly summary") << "frdsNapplaiHaviOsszesito" << "cdsNapplaiHaviOsszesito";
    QTest::newRow("unknown") << "frdsNincsIlyen" << "";
  }
  void reportNamesReachTheirDataSets() {
    QFETCH(QString, name);
    QFETCH(QString, dataSet);
    const platform::report::DataBindings* b = dmfr->Bindings();
    ClientDataSet* ds = b->find(name);
    if (dataSet.isEmpty()) {
      QVERIFY(!ds);
      return;
    }
    QVERIFY2(ds, qPrintable(name));
    QCOMPARE(ds->objectName(), dataSet);
    // The binding table and DataSetOf must give the same dataset for each name.
    QCOMPARE(dmfr->DataSetOf(name), ds);
  }

  // Of the 26 names, only the five yearly ones stay unbound until SetEvesKimutatasDataSets hands
  // them over. Binding them does not change the count of names.
  void everyNameIsBoundOnceItsModuleExists() {
    QCOMPARE(Tdmfr::WrapperNames().size(), 26);
    QStringList unbound;
    for (const QString& n : Tdmfr::WrapperNames())
      if (!dmfr->DataSetOf(n)) unbound << n;
    // the yearly report form has not handed its datasets over yet
    QCOMPARE(unbound, QStringList({"frdsEvesKimutatas", "frdsEvesKimutatas1", "frdsEvesKimutatas2",
                                   "frdsEvesKimutatas3", "frdsEvesKimutatas4"}));
    // These datasets live on the stack, so they are unbound again before they go out of scope,
    // leaving dmfr with no pointer to a destroyed object.
    ClientDataSet a("cdsAdatok"), a1("cdsAdatok1"), a2("cdsAdatok2"), a3("cdsAdatok3"), a4("cdsAdatok4");
    dmfr->SetEvesKimutatasDataSets(&a, &a1, &a2, &a3, &a4);
    QCOMPARE(dmfr->Bindings()->find("frdsEvesKimutatas"), &a);
    QCOMPARE(dmfr->Bindings()->find("FRDSEVESKIMUTATAS4"), &a4);
    QCOMPARE(dmfr->Bindings()->names().size(), 26);
    dmfr->SetEvesKimutatasDataSets(nullptr, nullptr, nullptr, nullptr, nullptr);
    QVERIFY(!dmfr->Bindings()->find("frdsEvesKimutatas2"));
  }

  void generalReportVariables_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("lower-case name") << "nev" << QVariant() << QVariant("Zentai Ágnes");
    QTest::newRow("field name") << "SORSZAM" << QVariant("x") << QVariant(12);
    QTest::newRow("NULL field is an empty text") << "TAJSZAM" << QVariant() << QVariant(QString(""));
    QTest::newRow("no such field keeps its value") << "Ugyintezo" << QVariant("Kiss") << QVariant("Kiss");
    QTest::newRow("no such field, nothing given") << "Ugyintezo" << QVariant() << QVariant();
  }
  // The variable is read from client 2's row of cdsRadezidttAdatok, with the name matched
  // regardless of letter case. A NULL field gives an empty text, and an unknown name leaves the
  // value it was given unchanged.
  void generalReportVariables() {
    QFETCH(QString, variable);
    QFETCH(QVariant, given);
    QFETCH(QVariant, expected);
    dml->cdsRadezidttAdatok->setParam("UGYFEL", 2);
    rutin::OpenOrRefresh(*dml->cdsRadezidttAdatok);
    QVariant v = given;
    dmfr->rptAltalanosGetValue(variable, v);
    // Validity is compared first and then the text, so the number 12 and the text "12" count as
    // equal.
    QCOMPARE(v.isValid(), expected.isValid());
    if (expected.isValid()) QCOMPARE(v.toString(), expected.toString());
  }
};

// Creates a full application object before running the tests.
QTEST_MAIN(TestDml)
#include "tst_dml.moc"
