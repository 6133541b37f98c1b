// The shared datasets of the data module: what opens at start, the options
// row and the client order it sets, the rights loader, the handlers that
// compute texts and filter rows, and the diary's client names on a date.

#include <QSqlQuery>
#include <QtTest>

#include "DmFixture.h"
#include "Rutin.h"
#include "Udm.h"

using platform::ClientDataSet;

// The test slots run in the order they are declared and share one database copy and one Tdm, so
// later tests rely on rows and settings left by earlier ones, for example the employee with id 1
// that diaryNamesAndFilter inserts and codeTexts reads back.
class TestDmDataSets : public QObject {
  Q_OBJECT
  std::unique_ptr<Tdm> m_;
  QStringList messages_;

  // Returns ExecSql's result so each fixture statement can sit inside QVERIFY, and a failing
  // insert stops the test at that statement.
  bool exec(const QString& sql) { return m_->ExecSql(sql); }

 private Q_SLOTS:
  // The fixture is built with odd cases on purpose: client 2 leaves before it enters, client 3
  // enters today with no exit date and a NULL sex, and Eisenstadt lies in county 8 but in country
  // 2.
  void initTestCase() {
    m_ = testdb::openDm(testdb::copyOfUpgraded("datasets"), &messages_);
    // A small fixture: three clients, two codes, localities in two countries.
    QVERIFY(exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Paranoid schizophrenia')"));
    QVERIFY(exec("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depresszió')"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, KILEPES, NEME) VALUES "
                 "(1, 'Ábel Ödön', '2020-03-01', '2020-03-01', 0)"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, KILEPES, NEME) VALUES "
                 "(2, 'Öreg Éva', '2020-03-10', '2020-03-01', 1)"));
    QVERIFY(exec("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, NEME) VALUES "
                 "(3, 'Zentai Ágnes', CURRENT_DATE, NULL)"));
    QVERIFY(exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 1, '2020-03-01')"));
    QVERIFY(exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 2, '2021-01-01')"));
    QVERIFY(exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (2, 2, '2020-05-01')"));
    QVERIFY(exec("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (2, 'Ausztria')"));
    QVERIFY(exec("INSERT INTO HELYSEG (IRSZAM, HELYSEG, ID_MEGYE, ID_ORSZAG) VALUES ('9400', 'Sopron', 8, 1)"));
    QVERIFY(exec("INSERT INTO HELYSEG (IRSZAM, HELYSEG, ID_MEGYE, ID_ORSZAG) VALUES ('9700', 'Szombathely', 18, 1)"));
    QVERIFY(exec("INSERT INTO HELYSEG (IRSZAM, HELYSEG, ID_MEGYE, ID_ORSZAG) VALUES ('7000', 'Eisenstadt', 8, 2)"));
    // The three datasets are reopened after the inserts so that the rows written through ExecSql
    // are in them.
    rutin::OpenOrRefresh(*m_->cdsUgyfel);
    rutin::OpenOrRefresh(*m_->cdsHelyseg);
    rutin::OpenOrRefresh(*m_->cdsOrszag);
    // Every insert above must pass without the module reporting a message.
    QVERIFY(messages_.isEmpty());
  }

  void startUp() {
    // Opened with the module: reference lists; not the diary or statistics.
    QVERIFY(m_->cdsMegye->isActive());
    QCOMPARE(m_->cdsMegye->recordCount(), 20);
    QVERIFY(m_->cdsDokumentumtipus->isActive());
    QVERIFY(!m_->cdsNaplo->isActive());
    QVERIFY(!m_->cdsUgyfel2->isActive());
    QVERIFY(!m_->cdsStat->isActive());
    // Before a login no rights are loaded.
    QCOMPARE(m_->CurrentUserId, 0);
    QVERIFY(m_->cdsJogosultsag->isEmpty());
    QVERIFY(m_->cdsStatsema->isEmpty());
    // The options table holds a single row.
    QCOMPARE(m_->cdsOpcio->recordCount(), 1);
    QCOMPARE(m_->cdsOpcio->fieldByName("ALAPORSZAG").asInteger(), 1);
  }

  // Values 0 to 4 each choose their own index, while 5 and a NULL value both fall back to the name
  // index.
  void clientOrderFromOptions_data() {
    QTest::addColumn<QVariant>("sorrend");
    QTest::addColumn<QString>("index");
    QTest::newRow("name") << QVariant(0) << "byNev";
    QTest::newRow("birth name") << QVariant(1) << "bySzuletesinev";
    QTest::newRow("mother") << QVariant(2) << "bySzulonev";
    QTest::newRow("TAJ") << QVariant(3) << "byTAJ";
    QTest::newRow("care start") << QVariant(4) << "byBelepes";
    QTest::newRow("register number") << QVariant(5) << "byNev";
    QTest::newRow("NULL") << QVariant() << "byNev";
  }
  void clientOrderFromOptions() {
    QFETCH(QVariant, sorrend);
    QFETCH(QString, index);
    platform::SqlParams p;
    // The parameter is bound as a short integer to match the column type of RADEZIDTT_SORREND.
    p.set("S", sorrend, QMetaType::Short);
    QVERIFY(m_->ExecSqlParams("UPDATE OPCIO SET RADEZIDTT_SORREND = :S", p));
    rutin::OpenOrRefresh(*m_->cdsOpcio);
    // The client order is chosen while the module is created, so creation is run again after the
    // options row changes and the row is reloaded.
    m_->DataModuleCreate();
    QCOMPARE(m_->cdsUgyfel->indexName(), index);
    // Running the creation again must not add a second options row.
    QCOMPARE(m_->cdsOpcio->recordCount(), 1);
  }

  // Schema 20's right is switched off before loading, so the rights loader must keep schema 10 and
  // leave schema 20 out of cdsStatsema.
  void rightsOfAUser() {
    QVERIFY(exec("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (10, 'Heti', 2)"));
    QVERIFY(exec("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (20, 'Tiltott', 7)"));
    QVERIFY(exec("UPDATE JOGOSULTSAG SET JOG = 0 WHERE ID_DOLGOZO = 1 AND ID_MUVELET = "
                 "(SELECT ID_MUVELET FROM STATSEMA WHERE ID_STATSEMA = 20)"));
    m_->LoadUserRights(1);
    QCOMPARE(m_->cdsJogosultsag->recordCount(), 8);  // six operations, two queries
    QVERIFY(m_->cdsStatsema->locate("ID_STATSEMA", 10));
    // The period text is computed from IDOSZAKJELZO, and code 2 gives the current week.
    QCOMPARE(m_->cdsStatsema->fieldByName("IDOSZAK").asString(), QString("Aktuális hét"));
    QVERIFY(!m_->cdsStatsema->locate("ID_STATSEMA", 20));  // JOG = 0
    // The rights row written back by its two keys.
    QVERIFY(m_->cdsJogosultsag->locate("ID_MUVELET", 5));
    m_->cdsJogosultsag->edit();
    m_->cdsJogosultsag->fieldByName("JOG").setValue(0);
    m_->cdsJogosultsag->post();
    // applyUpdates returns the number of failed rows, so 0 means the edited row reached the table,
    // and the SELECT below confirms the stored value.
    QCOMPARE(m_->cdsJogosultsag->applyUpdates(-1), 0);
    QCOMPARE(m_->SelectValue("SELECT JOG FROM JOGOSULTSAG WHERE ID_DOLGOZO = 1 AND ID_MUVELET = 5", -1).toInt(), 0);
    // Every right is set back to 1 so the change to operation 5 and to schema 20 does not carry
    // over into the tests that follow.
    QVERIFY(exec("UPDATE JOGOSULTSAG SET JOG = 1"));
  }

  // Care days count both ends: in and out on the same day gives 1, an exit before entry gives 0
  // rather than a negative number, and a missing exit counts up to today, so a client who started
  // today also gets 1.
  void clientCalculatedFields_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("sex");
    QTest::newRow("same day in and out") << 1 << 1 << "Férfi";
    QTest::newRow("left before start") << 2 << 0 << "Nő";
    QTest::newRow("started today, still in care") << 3 << 1 << "Férfi";
  }
  void clientCalculatedFields() {
    QFETCH(int, id);
    QFETCH(int, days);
    QFETCH(QString, sex);
    QVERIFY(m_->cdsUgyfel->locate("ID_UGYFEL", id, m_->LocateExact));
    QCOMPARE(m_->cdsUgyfel->fieldByName("ELLATAS_IDOTARTAMA").asInteger(), days);
    // A NULL sex shows the same text as 0.
    QCOMPARE(m_->cdsUgyfel->fieldByName("NEMESZOV").asString(), sex);
    QCOMPARE(m_->cdsUgyfel->fieldByName("UJBELEPOSZOV").asString(),
             QString(id == 3 ? "Új" : "Régi"));
  }

  // The codes follow the client that is current, with the newest KEZDET first, so client 1's F32
  // from 2021 comes before F20 from 2020.
  void clientCodesFollowTheClient() {
    QVERIFY(m_->cdsUgyfel->locate("ID_UGYFEL", 1));
    QCOMPARE(m_->cdsUgyfelBNO->recordCount(), 2);
    QCOMPARE(m_->cdsUgyfelBNO->fieldByName("BNOKOD").asString(), QString("F32"));  // newest first
    QVERIFY(m_->cdsUgyfel->locate("ID_UGYFEL", 3));
    QVERIFY(m_->cdsUgyfelBNO->isEmpty());

    // Walking the list with the controls off does not query per row; the
    // codes catch up when the controls come back.
    int reloads = 0;
    // Counts the refreshes of the detail list so the test can show that stepping through the
    // master with its controls off does not reload the codes.
    auto c = connect(m_->cdsUgyfelBNO, &ClientDataSet::afterRefresh, [&] { ++reloads; });
    m_->cdsUgyfel->disableControls();
    for (m_->cdsUgyfel->first(); !m_->cdsUgyfel->eof(); m_->cdsUgyfel->next()) {}
    QCOMPARE(reloads, 0);
    QVERIFY(m_->cdsUgyfel->locate("ID_UGYFEL", 2));
    m_->cdsUgyfel->enableControls();
    disconnect(c);
    // Turning the controls back on reloads the codes once, and only for client 2, where the cursor
    // was left.
    QCOMPARE(reloads, 1);
    QCOMPARE(m_->cdsUgyfelBNO->recordCount(), 1);
    QCOMPARE(m_->cdsUgyfelBNO->fieldByName("ID_UGYFEL").asInteger(), 2);
  }

  // Client 1 and client 2 both carry code 2, so filtering on it gives two clients, and 0 removes
  // the filter again.
  void clientsOfACode() {
    m_->cdsUgyfel->setParam("BNO", 2);
    rutin::OpenOrRefresh(*m_->cdsUgyfel);
    QCOMPARE(m_->cdsUgyfel->recordCount(), 2);
    // The lower-case name sets the same parameter as "BNO", so parameter names do not depend on
    // letter case.
    m_->cdsUgyfel->setParam("bno", 0);
    rutin::OpenOrRefresh(*m_->cdsUgyfel);
    QCOMPARE(m_->cdsUgyfel->recordCount(), 3);
    m_->cdsBNO->setParam("UGYFEL", 2);
    rutin::OpenOrRefresh(*m_->cdsBNO);
    QCOMPARE(m_->cdsBNO->recordCount(), 1);
    // BNOSZOVEG joins the code and its name with " - ".
    QCOMPARE(m_->cdsBNO->fieldByName("BNOSZOVEG").asString(), QString("F32 - Depresszió"));
    // The parameter is set back to 0 so later users of cdsBNO are not limited to client 2's codes.
    m_->cdsBNO->setParam("UGYFEL", 0);
    rutin::OpenOrRefresh(*m_->cdsBNO);
  }

  // When a flag is off, its id is ignored. The two filters combine with AND, so county 8 together
  // with country 2 leaves only Eisenstadt, and the byHelyseg index keeps the names in alphabetical
  // order.
  void localityFilter_data() {
    QTest::addColumn<bool>("county");
    QTest::addColumn<int>("countyId");
    QTest::addColumn<bool>("country");
    QTest::addColumn<int>("countryId");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("off") << false << 0 << false << 0
                         << QStringList{"Eisenstadt", "Sopron", "Szombathely"};
    QTest::newRow("country only") << false << 0 << true << 1 << QStringList{"Sopron", "Szombathely"};
    QTest::newRow("county only") << true << 8 << false << 0 << QStringList{"Eisenstadt", "Sopron"};
    QTest::newRow("both") << true << 8 << true << 2 << QStringList{"Eisenstadt"};
  }
  void localityFilter() {
    QFETCH(bool, county);
    QFETCH(int, countyId);
    QFETCH(bool, country);
    QFETCH(int, countryId);
    QFETCH(QStringList, names);
    ClientDataSet* h = m_->cdsHelyseg;
    m_->HelysegFilterCounty = county;
    m_->HelysegFilterCountyId = countyId;
    m_->HelysegFilterCountry = country;
    m_->HelysegFilterCountryId = countryId;
    h->setIndexName("byHelyseg");
    // Filtering is switched on only when a flag is set; refilter runs the filter handler again
    // after the member flags have changed.
    h->setFiltered(county || country);
    h->refilter();
    QStringList got;
    for (h->first(); !h->eof(); h->next()) got << h->fieldByName("HELYSEG").asString();
    QCOMPARE(got, names);
    QVERIFY(h->locate("HELYSEG", names.first()));
    if (names.first() == "Eisenstadt") {
      QCOMPARE(h->fieldByName("ORSZAGNEV").asString(), QString("Ausztria"));
      // The county name comes from county 8 even for a locality in Austria.
      QCOMPARE(h->fieldByName("MEGYENEV").asString(), QString("Győr-Moson-Sopron"));
    }
    // Filtering is switched off so the other tests see all three localities.
    h->setFiltered(false);
  }

  // An archive row keeps a client's earlier name until its stamp. On the 14th client 1 is
  // therefore "Régi Név". Client 2's midnight stamp is ignored, so client 2 keeps "Öreg Éva".
  void diaryNamesAndFilter() {
    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Gondozó Gáspár')"));
    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (2, 'Segítő Sára')"));
    // Client 1 was "Régi Név" until 2021-06-15 (the change is stamped then).
    QVERIFY(exec("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, IDOPONT) "
                 "VALUES (1, 1, 1, 'Régi Név', '2021-06-15', '10:00:00')"));
    // A stamp of exactly midnight is not taken into account.
    QVERIFY(exec("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, IDOPONT) "
                 "VALUES (1, 2, 1, 'Éjféli Név', '2021-12-31', '00:00:00')"));
    const char* rows[] = {
        "(1, 1, 1, 100, '2021-06-14', 30)", "(1, 1, 1, 100, '2021-06-15', 40)",
        "(1, 2, 2, 101, '2021-06-16', 50)", "(2, 1, 2, 100, '2021-06-14', 60)"};
    for (const char* r : rows)
      QVERIFY(exec(QString("INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, "
                           "ID_SZOLGALTATAS, DATUM, MENNYISEG) VALUES ") + r));
    ClientDataSet* n = m_->cdsNaplo;
    // The date range takes in all four diary rows.
    n->setParam("DATUM1", QDate(2021, 1, 1));
    n->setParam("DATUM2", QDate(2021, 12, 31));
    n->setParam("VANELLATAS1", 0);
    n->setParam("VANELLATAS2", 0);
    rutin::OpenOrRefresh(*n);
    QCOMPARE(n->recordCount(), 4);
    QStringList names;
    for (n->first(); !n->eof(); n->next()) names << n->fieldByName("UGYFELNEV").asString();
    // Ordered by date, then by the name on the date in Hungarian order (Ö
    // before R), not by the order of entry: the 14th (client 2, client 1),
    // the 15th, the 16th.
    QCOMPARE(names, QStringList({"Öreg Éva", "Régi Név", "Régi Név", "Ábel Ödön"}));

    // The same names come from the database's own procedure.
    QCOMPARE(m_->SelectValue("SELECT R_ERTEK FROM get_archivumbejegyzes(1, 1, 1, 'Ábel Ödön', "
                             "'2021-06-15', '00:00:00')", "").toString(), QString("Régi Név"));
    // On the 16th no later archive row remains, so the procedure returns the current name it was
    // given.
    QCOMPARE(m_->SelectValue("SELECT R_ERTEK FROM get_archivumbejegyzes(1, 1, 1, 'Ábel Ödön', "
                             "'2021-06-16', '00:00:00')", "").toString(), QString("Ábel Ödön"));

    // A name change made after the diary was read shows at the next refresh.
    QVERIFY(exec("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, IDOPONT) "
                 "VALUES (1, 2, 1, 'Fiatal Éva', '2021-07-01', '09:00:00')"));
    n->refresh();
    QVERIFY(n->locate("ID_UGYFEL", 2));
    QCOMPARE(n->fieldByName("UGYFELNEV").asString(), QString("Fiatal Éva"));

    // Client and service filter together.
    m_->NaploFilterClient = true;
    m_->NaploFilterClientId = 1;
    m_->NaploFilterService = true;
    m_->NaploFilterServiceId = 100;
    n->setFiltered(true);
    n->refilter();
    QCOMPARE(n->recordCount(), 2);
    m_->NaploFilterService = false;
    m_->NaploFilterEmployee = true;
    m_->NaploFilterEmployeeId = 2;
    n->refilter();
    QCOMPARE(n->recordCount(), 1);
    QCOMPARE(n->fieldByName("MENNYISEG").asFloat(), 50.0);
    // The flags are cleared and the diary is closed so no filter or open diary is left for later
    // tests.
    m_->NaploFilterClient = m_->NaploFilterEmployee = false;
    n->setFiltered(false);
    n->close();
  }

  // Items 2 and 3 already exist in list 1 of the upgraded database. The added item of type 5 shows
  // that a type with no text gives an empty string.
  void codeTexts() {
    QVERIFY(exec("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS) VALUES (100, 1, 'x', 5)"));
    m_->cdsListaTetel->setParam("LISTA", 1);
    rutin::OpenOrRefresh(*m_->cdsListaTetel);
    QVERIFY(m_->cdsListaTetel->locate("ID_LISTATETEL", 2));
    QCOMPARE(m_->cdsListaTetel->fieldByName("SORTIPUS").asString(), QString("Tagoló sor"));
    QVERIFY(m_->cdsListaTetel->locate("ID_LISTATETEL", 3));
    QCOMPARE(m_->cdsListaTetel->fieldByName("SORTIPUS").asString(), QString("Számított sor"));
    QVERIFY(m_->cdsListaTetel->locate("ID_LISTATETEL", 100));
    QCOMPARE(m_->cdsListaTetel->fieldByName("SORTIPUS").asString(), QString());

    QVERIFY(exec("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (3, 'Volt Valaki', 1)"));
    rutin::OpenOrRefresh(*m_->cdsAlkalmazott);
    QVERIFY(m_->cdsAlkalmazott->locate("ID_ALKALMAZOTT", 3));
    // STATUS 1 gives "Megszűnt". Employee 1, inserted without a status in diaryNamesAndFilter,
    // shows "Aktív".
    QCOMPARE(m_->cdsAlkalmazott->fieldByName("STATUSSZOV").asString(), QString("Megszűnt"));
    QVERIFY(m_->cdsAlkalmazott->locate("ID_ALKALMAZOTT", 1));
    QCOMPARE(m_->cdsAlkalmazott->fieldByName("STATUSSZOV").asString(), QString("Aktív"));
  }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDmDataSets)
#include "tst_dmdatasets.moc"
