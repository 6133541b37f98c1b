// Client datasets against a real embedded Firebird database: fetching with
// parameters, navigation, Hungarian index order, Locate, filter texts,
// calculated and look-up fields, editing and applying the change log.

#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "ClientDataSet.h"
#include "DataSetModel.h"
#include "Transaction.h"
#include "SampleDb.h"
#include "Transaction.h"

using namespace platform;

namespace {

// One connection name, shared by the fixture's open and close and by the helpers that query the
// database beside the dataset.
const QString kConn = QStringLiteral("tst_cds");

// Reads the key column in the order the dataset shows its rows, index and filter included. The
// Field handle is taken once and reads whichever row is current after each move. Going back to the
// bookmark leaves the caller's current row where it was.
QList<int> ids(ClientDataSet& ds, const QString& field = QStringLiteral("ID_UGYFEL")) {
  QList<int> out;
  const Bookmark b = ds.bookmark();
  Field f = ds.fieldByName(field);
  for (ds.first(); !ds.eof(); ds.next()) out << f.asInteger();
  ds.gotoBookmark(b);
  return out;
}

// Asks the database directly, ordered by key, so results can be compared with a dataset in query
// order. A failing statement only warns and returns an empty list, which then fails the
// comparison.
QList<int> sqlIds(const QString& where) {
  QSqlQuery q(QSqlDatabase::database(kConn));
  QList<int> out;
  if (!q.exec(QStringLiteral("SELECT ID_UGYFEL FROM UGYFEL WHERE %1 ORDER BY ID_UGYFEL").arg(where)))
    qWarning() << q.lastError().text();
  while (q.next()) out << q.value(0).toInt();
  return out;
}

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// returns no rows.
QVariant sqlValue(const QString& sql) {
  QSqlQuery q(QSqlDatabase::database(kConn));
  if (!q.exec(sql) || !q.next()) return QVariant();
  return q.value(0);
}

// The client table with declared fields, the way the data modules declare
// theirs.
void declareClients(ClientDataSet& ds) {
  ds.setConnectionName(kConn);
  ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL ORDER BY ID_UGYFEL"));
  // ID_UGYFEL is the key: the change log finds rows in the database by it.
  ds.addField(FieldDef::int32("ID_UGYFEL").hidden().key());
  ds.addField(FieldDef::text("NEV", 40).label("Név").required());
  ds.addField(FieldDef::text("TAJSZAM", 12).label("TAJ szám"));
  ds.addField(FieldDef::date("BELEPES").label("Ellátás kezdete").format("yyyy.MM.dd."));
  ds.addField(FieldDef::date("KILEPES").label("Ellátás vége"));
  // NEME is read but not written back; applyInsertUpdateDelete checks that a change to it never
  // reaches the database.
  ds.addField(FieldDef::int16("NEME").hidden().notWrittenBack());
  ds.addField(FieldDef::int16("STATUS").label("Állapot"));
  ds.addField(FieldDef::int16("ID_MEGYE").hidden());
  ds.addField(FieldDef::float64("MENNYISEG").label("Időtartam").format("#0 perc"));
  ds.addField(FieldDef::text("COMMENT", 200).label("Megjegyzés"));
}

// Two pending changes: a good one (client 5 renamed "Ábel Anikó") and one
// the database refuses (a new row with the key of an existing one).
bool PendGoodAndRefusedRow(ClientDataSet& ds) {
  // Returns false when client 5 is missing, so the caller's QVERIFY fails before anything is
  // pending.
  if (!ds.locate(QStringLiteral("ID_UGYFEL"), 5)) return false;
  ds.edit();
  ds.fieldByName("NEV").setValue(QStringLiteral("Ábel Anikó"));
  ds.post();
  ds.append();
  ds.fieldByName("ID_UGYFEL").setValue(1);  // the key of an existing row
  ds.fieldByName("NEV").setValue(QStringLiteral("Kettős Kulcs"));
  ds.post();
  return true;
}

}  // namespace

// initTestCase builds the template once per run. init gives every test function, and every data
// row, a fresh copy under kConn, and cleanup drops it, so no test sees another test's changes.
class TestClientDataSet : public QObject {
  Q_OBJECT

 private:
  sampledb::Fixture fx_;

 private slots:
  void initTestCase() {
    QString err;
    QVERIFY2(fx_.init(&err), qPrintable(err));
  }
  void init() { QVERIFY(fx_.open(kConn).isOpen()); }
  void cleanup() { sampledb::Fixture::close(kConn); }

  // ---- fetching --------------------------------------------------------

  void opensWithResultFieldsWhenNoneDeclared() {
    // No fields are declared, so the fields come from the result with the database's names and
    // sizes (NEV VARCHAR(30) becomes a 30-long text). The update table is taken from setTableName.
    // fieldByName finds "nev" too, so field names are matched regardless of case.
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setTableName(QStringLiteral("MEGYE"));
    QSignalSpy opened(&ds, &ClientDataSet::afterOpen);
    ds.open();
    QCOMPARE(opened.count(), 1);
    QCOMPARE(ds.fieldNames(), (QStringList{"ID_MEGYE", "NEV"}));
    QCOMPARE(ds.fieldDef(1).type, FieldType::Text);
    QCOMPARE(ds.fieldDef(1).size, 30);
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.updateTableName(), QStringLiteral("MEGYE"));
    ds.locate(QStringLiteral("ID_MEGYE"), 3);
    QCOMPARE(ds.fieldByName(QStringLiteral("nev")).asString(), QStringLiteral("Győr-Moson-Sopron"));
  }

  // The declared NEV is absent from the result, so open must throw and leave the dataset closed,
  // not open with a field that has no column.
  void declaredFieldMissingFromResultFails() {
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral("SELECT ID_MEGYE FROM MEGYE"));
    ds.addField(FieldDef::int16("ID_MEGYE"));
    ds.addField(FieldDef::text("NEV", 30));
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.open());
    QVERIFY(!ds.isActive());
  }

  // The message is expected to carry the database's words, here the name of the missing table.
  void badStatementReportsTheDatabaseMessage() {
    ClientDataSet ds(QStringLiteral("cdsRossz"));
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral("SELECT * FROM NINCSILYEN"));
    try {
      ds.open();
      QFAIL("open succeeded");
    } catch (const DataSetError& e) {
      QVERIFY2(e.message().contains(QStringLiteral("NINCSILYEN")), qPrintable(e.message()));
    }
  }

  void parametersAreCaseInsensitiveAndRepeated() {
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral(
        "SELECT * FROM UGYFEL WHERE (:st = -1 OR STATUS = :ST) AND ID_UGYFEL > :MinId "
        "AND COALESCE(\"COMMENT\", 'x:y') <> 'a:b' ORDER BY ID_UGYFEL"));
    // :st and :ST are one parameter and :MinId is a second. The colons inside the quoted literals
    // 'x:y' and 'a:b' are not parameters, so the count is 2.
    QCOMPARE(ds.params().count(), 2);  // ST and MINID; ':y' and ':b' are literal text
    ds.setParam(QStringLiteral("St"), 1);
    ds.setParam(QStringLiteral("minid"), 2);
    ds.open();
    QCOMPARE(ids(ds), sqlIds(QStringLiteral("STATUS = 1 AND ID_UGYFEL > 2")));
    QCOMPARE(ds.updateTableName(), QStringLiteral("UGYFEL"));
    // refresh runs again with the current values
    ds.setParam(QStringLiteral("ST"), -1);
    ds.refresh();
    QCOMPARE(ids(ds), sqlIds(QStringLiteral("ID_UGYFEL > 2")));
  }

  // Inside a transaction of the program's own a refresh runs the statement
  // it prepared before with the new parameter values; a new text is
  // prepared anew; after the transaction a refresh sees what was committed
  // meanwhile.
  void refreshesInsideATransaction() {
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL WHERE STATUS = :ST ORDER BY ID_UGYFEL"));
    ds.setParam(QStringLiteral("ST"), 0);
    ds.open();
    QSqlDatabase db = QSqlDatabase::database(kConn);
    {
      Transaction tr(db);
      // Switching 1, 0, 1 checks that each refresh binds the new value; a result cached from an
      // earlier value would show up as a mismatch.
      for (int st : {1, 0, 1}) {
        ds.setParam(QStringLiteral("ST"), st);
        ds.refresh();
        QCOMPARE(ids(ds), sqlIds(QStringLiteral("STATUS = %1").arg(st)));
      }
      // The new text reuses the parameter name ST with a different meaning, so only a fresh
      // prepare gives clients 1 and 2.
      ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL WHERE ID_UGYFEL <= :ST ORDER BY ID_UGYFEL"));
      ds.setParam(QStringLiteral("ST"), 2);
      ds.refresh();
      QCOMPARE(ids(ds), (QList<int>{1, 2}));
      tr.commit();
    }
    ds.setCommandText(QStringLiteral("SELECT * FROM UGYFEL WHERE STATUS = :ST ORDER BY ID_UGYFEL"));
    ds.setParam(QStringLiteral("ST"), 0);
    {
      Transaction tr(db);
      ds.refresh();  // prepared in this transaction
      tr.commit();
    }
    // The update runs on the same connection but outside any guard. The next refresh, also outside
    // a transaction, must already see client 3 with STATUS 0.
    QSqlQuery change(db);
    QVERIFY(change.exec(QStringLiteral("UPDATE UGYFEL SET STATUS = 0 WHERE ID_UGYFEL = 3")));
    ds.refresh();
    QVERIFY(ids(ds).contains(3));
    QVERIFY(change.exec(QStringLiteral("UPDATE UGYFEL SET STATUS = 1 WHERE ID_UGYFEL = 3")));
    {
      // The guard is left without commit. The refresh inside it must see client 3 back at STATUS
      // 1, not a result kept from before.
      Transaction tr(db);
      ds.refresh();
      QVERIFY(!ids(ds).contains(3));
    }
  }

  void valuesReadByType() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    // Client 1 entered on 2018-01-10 with MENNYISEG 10.5 and no leaving date, which gives the
    // values below.
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 1));
    QCOMPARE(ds.fieldByName("BELEPES").asDate(), QDate(2018, 1, 10));
    QCOMPARE(ds.fieldByName("BELEPES").displayText(), QStringLiteral("2018.01.10."));
    // asString ignores the declared format: the date reads "2018. 01. 10." and the number "10,5",
    // while displayText applies "yyyy.MM.dd." and "#0 perc", and "#0 perc" shows 10.5 rounded to
    // "11 perc".
    QCOMPARE(ds.fieldByName("BELEPES").asString(), QStringLiteral("2018. 01. 10."));
    QCOMPARE(ds.fieldByName("MENNYISEG").asFloat(), 10.5);
    QCOMPARE(ds.fieldByName("MENNYISEG").asString(), QStringLiteral("10,5"));
    QCOMPARE(ds.fieldByName("MENNYISEG").displayText(), QStringLiteral("11 perc"));
    QCOMPARE(ds.fieldByName("COMMENT").asString(), QStringLiteral("idő: 10:30"));
    QVERIFY(ds.fieldByName("KILEPES").isNull());
    // an empty date reads as the zero date
    QCOMPARE(ds.fieldByName("KILEPES").asDate(), QDate(1899, 12, 30));
    QCOMPARE(ds.fieldByName("KILEPES").asInteger(), 0);
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.fieldByName(QStringLiteral("NINCS")));
  }

  // A fraction written into a whole-number field, or read from a float
  // field as a whole number, is rounded once, half away from zero, on the
  // number as it was written (100.49999999999999 is 1.005 * 100).
  void wholeNumbersRoundHalfAway_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    QTest::newRow("a half") << 2.5 << 3;
    QTest::newRow("a half, negative") << -2.5 << -3;
    QTest::newRow("below a half") << 2.4 << 2;
    QTest::newRow("a product that misses the half") << 1.005 * 100 << 101;
    QTest::newRow("a difference that misses the half") << (1.45 - 1.0) * 10 << 5;
  }
  void wholeNumbersRoundHalfAway() {
    QFETCH(double, value);
    QFETCH(int, whole);
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    // The query returns no rows but types the two result fields, INTEGER and DOUBLE PRECISION. The
    // appended row exists only in the dataset, so nothing is written to the database.
    ds.setCommandText(QStringLiteral("SELECT CAST(NULL AS INTEGER) AS SZAM, CAST(NULL AS DOUBLE "
                                     "PRECISION) AS ERTEK FROM RDB$DATABASE WHERE 1 = 0"));
    ds.open();
    ds.append();
    ds.fieldByName(QStringLiteral("SZAM")).setValue(value);
    ds.fieldByName(QStringLiteral("ERTEK")).setValue(value);
    ds.post();
    // The same double goes into an integer field and a float field. Either way, reading it as a
    // whole number must give the row's expected value, e.g. 2.5 gives 3 and -2.5 gives -3.
    QCOMPARE(ds.fieldByName(QStringLiteral("SZAM")).asInteger(), whole);
    QCOMPARE(ds.fieldByName(QStringLiteral("ERTEK")).asInteger(), whole);
    QCOMPARE(ds.fieldByName(QStringLiteral("ERTEK")).asLargeInt(), qint64(whole));
  }

  // A number an integer field cannot hold is refused, naming the field,
  // and the field keeps its value: it is never wrapped round to another
  // number, whatever the size of the integer.
  void integerFieldsRefuseNumbersTheyCannotHold_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<double>("value");
    // SMALLINT holds -32768..32767, so ±40000 falls outside it. INTEGER tops out at 2147483647,
    // below 3e9. BIGINT tops out near 9.22e18, below 1e20. Infinity and NaN have no integer at
    // all.
    QTest::newRow("SMALLINT, 40000") << "STATUS" << 40000.0;
    QTest::newRow("SMALLINT, -40000") << "STATUS" << -40000.0;
    QTest::newRow("INTEGER, 3e9") << "ID_MEGYE" << 3e9;
    QTest::newRow("INTEGER, 1e20") << "ID_MEGYE" << 1e20;
    QTest::newRow("BIGINT, 1e20") << "MEGYE64" << 1e20;
    QTest::newRow("BIGINT, -1e20") << "MEGYE64" << -1e20;
    QTest::newRow("BIGINT, infinite") << "MEGYE64" << qInf();
    QTest::newRow("BIGINT, not a number") << "MEGYE64" << qQNaN();
  }
  void integerFieldsRefuseNumbersTheyCannotHold() {
    QFETCH(QString, field);
    QFETCH(double, value);
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    // MEGYE64 is a cast, not a table column, hence notWrittenBack below.
    ds.setCommandText(QStringLiteral("SELECT ID_UGYFEL, STATUS, ID_MEGYE, CAST(ID_MEGYE AS "
                                     "BIGINT) AS MEGYE64 FROM UGYFEL ORDER BY ID_UGYFEL"));
    ds.addField(FieldDef::int32("ID_UGYFEL").key());
    ds.addField(FieldDef::int16("STATUS").label("Állapot"));
    ds.addField(FieldDef::int32("ID_MEGYE").label("Megye"));
    ds.addField(FieldDef::int64("MEGYE64").label("Megye száma").notWrittenBack());
    ds.open();
    ds.edit();
    // The value is saved before the refused write, so the test can show the field kept it
    // unchanged.
    const QVariant before = ds.fieldByName(field).value();
    bool refused = false;
    try {
      ds.fieldByName(field).setValue(value);
    } catch (const DataSetError& e) {
      refused = true;
      // The message must name the field by its label (e.g. "Állapot" for STATUS), not by its
      // column name.
      QVERIFY2(e.message().contains(ds.fieldByName(field).displayLabel()), qPrintable(e.message()));
    }
    QVERIFY2(refused, qPrintable(ds.fieldByName(field).value().toString()));
    QCOMPARE(ds.fieldByName(field).value(), before);
    ds.cancel();
  }

  // ---- navigation --------------------------------------------------------

  void navigationAndBookmarks() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    // The 15 clients of the sample script. After open the first row is current with bof set, and
    // prior on the first row stays there.
    QCOMPARE(ds.recordCount(), 15);
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 1);
    ds.prior();
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 1);
    int visited = 0;
    for (ds.first(); !ds.eof(); ds.next()) ++visited;
    QCOMPARE(visited, 15);
    // When next runs past the end, eof is set but the last row (recNo 15) stays current; last()
    // sets eof the same way.
    QCOMPARE(ds.recNo(), 15);
    ds.last();
    QVERIFY(ds.eof());
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 15);
    // In query order recNo 4 is client 4. moveBy returns how many rows it moved, here all 3,
    // reaching client 7.
    ds.setRecNo(4);
    const Bookmark b = ds.bookmark();
    QCOMPARE(ds.moveBy(3), 3);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 7);
    QVERIFY(ds.gotoBookmark(b));
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 4);
    // a bookmark outlives an index switch but not a filter that hides it
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV"));
    ds.setIndexName(QStringLiteral("byNev"));
    QVERIFY(ds.bookmarkValid(b));
    // Client 4 has STATUS 2, so this filter hides the bookmarked row and the bookmark stops being
    // valid.
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    QVERIFY(!ds.bookmarkValid(b));
    QVERIFY(!ds.gotoBookmark(b));
    ds.refresh();
    ds.setFiltered(false);
    QVERIFY(!ds.bookmarkValid(b));  // rows fetched again
  }

  void disableControlsHoldsViewsBackUntilTheLastEnable() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QSignalSpy resets(&ds, &ClientDataSet::dataReset);
    QSignalSpy current(&ds, &ClientDataSet::currentRowChanged);
    QSignalSpy scrolled(&ds, &ClientDataSet::afterScroll);
    // The calls nest: two disables need two enables before the views hear anything.
    ds.disableControls();
    ds.disableControls();
    for (ds.first(); !ds.eof(); ds.next()) {
    }
    ds.setFilter(QStringLiteral("STATUS = 1"));
    ds.setFiltered(true);
    // After the first enable one disable is still held, so no reset or row change is sent yet.
    ds.enableControls();
    QCOMPARE(resets.count(), 0);
    QCOMPARE(current.count(), 0);
    QVERIFY(scrolled.count() > 0);  // dataset events still run
    ds.enableControls();
    // The last enable sends a single reset and a single row change for all the moves and the
    // filter made meanwhile.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(current.count(), 1);
    QVERIFY(!ds.controlsDisabled());
  }

  // ---- indexes -----------------------------------------------------------

  void hungarianIndexOrder_data() {
    // Traced for NEV;TAJSZAM: 9 has no name and comes first. 14 "Abel" precedes 5 "Ábel" only by
    // the accent, then 6 "Abonyi". 13 "Cecei" comes before 12 "Cseh". 2 "Ödön" comes before 4
    // "Őze", since d precedes z. The two "Pál Péter" go by TAJ, 15 with 000 before 1 with 111. 10
    // "Űrhajós" comes before 8 "Üveges", since r precedes v. In BELEPES;NEV clients 6 and 3 share
    // 2018-07-01, so NEV puts "Abonyi" first.
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QList<int>>("expected");
    // Hungarian alphabet: a=á and o=ó before ö=ő, u=ú before ü=ű, cs after
    // c; an accent only decides between otherwise equal words; NULL first;
    // equal names by TAJ.
    QTest::newRow("NEV;TAJSZAM")
        << "NEV;TAJSZAM" << QList<int>{9, 14, 5, 6, 13, 12, 3, 2, 4, 15, 1, 7, 10, 8, 11};
    // dates with the NULL first, ties in query order
    QTest::newRow("BELEPES;NEV") << "BELEPES;NEV"
                                 << QList<int>{7, 8, 4, 11, 1, 9, 2, 12, 13, 14, 15, 6, 3, 10, 5};
    // STATUS alone: 3 with NULL first, then the STATUS 0 rows in query order (1, 5, 7 … 15), then
    // 2, 6 and 13 with 1, and 4 with 2 last.
    QTest::newRow("STATUS then query order")
        << "STATUS" << QList<int>{3, 1, 5, 7, 8, 9, 10, 11, 12, 14, 15, 2, 6, 13, 4};
  }
  void hungarianIndexOrder() {
    QFETCH(QString, fields);
    QFETCH(QList<int>, expected);
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("idx"), fields);
    ds.open();
    ds.setIndexName(QStringLiteral("idx"));
    QCOMPARE(ids(ds), expected);
  }

  // byQuery has no fields, so it is query order. byNev, set before open, is already in force when
  // the rows arrive, so the first row is client 9, which has no name.
  void indexSwitchKeepsCurrentRow() {
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.addIndex(QStringLiteral("byQuery"), QString());
    ds.setIndexName(QStringLiteral("byNev"));  // before open: applied at open
    ds.open();
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 9);
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 8));
    // Client 8 is 14th by name and 8th in query order. The switches that follow keep it current
    // and report its position in each order.
    QCOMPARE(ds.recNo(), 14);
    ds.setIndexName(QStringLiteral("byQuery"));
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 8);
    QCOMPARE(ds.recNo(), 8);
    QCOMPARE(ds.indexName(), QStringLiteral("byQuery"));
    // Index names are matched regardless of case, and an unknown name throws.
    ds.setIndexName(QStringLiteral("BYNEV"));
    QCOMPARE(ds.recNo(), 14);
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setIndexName(QStringLiteral("nincs")));
  }

  void editedRowMovesToItsPlaceInTheIndex() {
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.open();
    ds.setIndexName(QStringLiteral("byNev"));
    // Client 11 is last by name. Renamed "Ödön Anna", it moves in front of client 2, "Ödön Ede",
    // because A precedes E, and stays current.
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 11));  // Vilma Vera, last
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Ödön Anna"));  // a new name
    ds.post();
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 11);
    QCOMPARE(ids(ds), (QList<int>{9, 14, 5, 6, 13, 12, 3, 11, 2, 4, 15, 1, 7, 10, 8}));
    // The appended client 50, "Aba Ádám", sorts right after client 9, which has no name, so the
    // new row is at recNo 2.
    ds.append();
    ds.fieldByName("ID_UGYFEL").setValue(50);
    ds.fieldByName("NEV").setValue(QStringLiteral("Aba Ádám"));
    ds.post();
    QCOMPARE(ds.recNo(), 2);
    QCOMPARE(ids(ds).mid(0, 3), (QList<int>{9, 50, 14}));
  }

  // A name edited to equal another client's: the two then go by the next
  // field of the index, whatever that field held for rows without a twin.
  void editedNameMeetsAnotherOrdersByTheNextField_data() {
    // "before its twin": client 3 becomes "Utas Ubul" with TAJ 333 and lands before client 7 with
    // 777. "after its twin": client 8 keeps 888, so it lands after client 7. With TAJ 999, client
    // 3 lands after client 7. "twins parted": "Pál Pálné" precedes "Pál Péter" by a before e, so
    // the order stays as it was.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("taj");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("before its twin")
        << 3 << "Utas Ubul" << QString() << QList<int>{9, 14, 5, 6, 13, 12, 2, 4, 15, 1, 3, 7, 10, 8, 11};
    QTest::newRow("after its twin")
        << 8 << "Utas Ubul" << QString() << QList<int>{9, 14, 5, 6, 13, 12, 3, 2, 4, 15, 1, 7, 8, 10, 11};
    QTest::newRow("after its twin by a new TAJ")
        << 3 << "Utas Ubul" << "999" << QList<int>{9, 14, 5, 6, 13, 12, 2, 4, 15, 1, 7, 3, 10, 8, 11};
    QTest::newRow("twins parted")
        << 15 << "Pál Pálné" << QString() << QList<int>{9, 14, 5, 6, 13, 12, 3, 2, 4, 15, 1, 7, 10, 8, 11};
  }
  void editedNameMeetsAnotherOrdersByTheNextField() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, taj);
    QFETCH(QList<int>, expected);
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.setIndexName(QStringLiteral("byNev"));
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), id));
    ds.edit();
    ds.fieldByName("NEV").setValue(name);
    if (!taj.isNull()) ds.fieldByName("TAJSZAM").setValue(taj);
    ds.post();
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), id);
    QCOMPARE(ids(ds), expected);
    // the same order from scratch
    ds.setIndexName(QString());
    ds.setIndexName(QStringLiteral("byNev"));
    QCOMPARE(ids(ds), expected);
  }

  // An edit under an index and a filter: the row stays where it is when
  // neither its keys nor the filter's answer change, moves when a key
  // does, and leaves the view when the filter no longer lets it through.
  void editUnderIndexAndFilter_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<int>("current");
    // STATUS = 0 by name: 9, 14, 5, 12, 15, 1, 7, 10, 8, 11
    QTest::newRow("not in the index")
        << "MENNYISEG" << QVariant(99.5) << QList<int>{9, 14, 5, 12, 15, 1, 7, 10, 8, 11} << 12;
    QTest::newRow("a key of the index")
        << "NEV" << QVariant(QStringLiteral("Aba Ádám")) << QList<int>{9, 12, 14, 5, 15, 1, 7, 10, 8, 11}
        << 12;
    QTest::newRow("no longer through the filter")
        << "STATUS" << QVariant(1) << QList<int>{9, 14, 5, 15, 1, 7, 10, 8, 11} << 15;
    QTest::newRow("the same value again")
        << "NEV" << QVariant(QStringLiteral("Cseh Csaba")) << QList<int>{9, 14, 5, 12, 15, 1, 7, 10, 8, 11}
        << 12;
  }
  void editUnderIndexAndFilter() {
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QList<int>, listed);
    QFETCH(int, current);
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.setIndexName(QStringLiteral("byNev"));
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    ds.open();
    QCOMPARE(ids(ds), (QList<int>{9, 14, 5, 12, 15, 1, 7, 10, 8, 11}));
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 12));
    ds.edit();
    ds.fieldByName(field).setValue(value);
    ds.post();
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), current);
    QCOMPARE(ids(ds), listed);
    // recordCount counts only the rows the filter lets through.
    QCOMPARE(ds.recordCount(), listed.size());
    // the same as a fresh sort and filter gives
    ds.refilter();
    ds.setIndexName(QString());
    ds.setIndexName(QStringLiteral("byNev"));
    QCOMPARE(ids(ds), listed);
  }

  // ---- Locate ------------------------------------------------------------

  void locate_data() {
    // search finds by prefix and ignores case but not accents. exact wants the whole value in the
    // right case. expected 0 means no row matches, and then the current row must stay put.
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("search");  // partial + case-insensitive
    QTest::addColumn<int>("expected"); // id found, 0 = not found
    QTest::newRow("exact") << "" << "NEV" << QVariantList{"Ödön Ede"} << false << 2;
    QTest::newRow("exact is case-sensitive") << "" << "NEV" << QVariantList{"ödön ede"} << false << 0;
    QTest::newRow("exact is whole value") << "" << "NEV" << QVariantList{"Ödön"} << false << 0;
    QTest::newRow("search partial, any case") << "" << "NEV" << QVariantList{"ödö"} << true << 2;
    // "ab" does not match "Ábel", so in query order 6 "Abonyi" comes first. Under byNev, 14 "Abel
    // Anna" comes before it.
    QTest::newRow("search keeps accents") << "" << "NEV" << QVariantList{"ab"} << true << 6;
    QTest::newRow("search in index order") << "byNev" << "NEV" << QVariantList{"ab"} << true << 14;
    QTest::newRow("search from first in order") << "byNev" << "NEV" << QVariantList{"pál"} << true << 15;
    // A prefix search on the key would find 14 first under byNev; the expected 1 shows numbers are
    // matched as whole values.
    QTest::newRow("number as whole value") << "byNev" << "ID_UGYFEL" << QVariantList{"1"} << true << 1;
    // Client 1 has MENNYISEG 10.5, which a prefix "1" would match. The expected 10, the client
    // holding exactly 1, rules that out.
    QTest::newRow("number not partial") << "" << "MENNYISEG" << QVariantList{1} << true << 10;
    QTest::newRow("two fields") << "" << "NEV;TAJSZAM" << QVariantList{"Pál Péter", "000"} << false << 15;
    // Clients 3 and 6 both entered on 2018-07-01. Locate takes the first in query order, 3.
    QTest::newRow("date") << "" << "BELEPES" << QVariantList{QDate(2018, 7, 1)} << false << 3;
    QTest::newRow("null") << "" << "NEV" << QVariantList{QVariant()} << false << 9;
    QTest::newRow("wrong kind matches nothing") << "" << "STATUS" << QVariantList{"x"} << true << 0;
  }
  void locate() {
    QFETCH(QString, index);
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    QFETCH(bool, search);
    QFETCH(int, expected);
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.open();
    ds.setIndexName(index);
    // The last row is made current so that a failed locate can be told apart from one that landed
    // on the first row.
    ds.last();
    const int before = ds.fieldByName("ID_UGYFEL").asInteger();
    const bool found = ds.locate(fields, values, search ? LocateOptions::search() : LocateOptions::exact());
    QCOMPARE(found, expected != 0);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), expected ? expected : before);
  }

  void locateSeesOnlyFilteredRows() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    // Client 2 has STATUS 1 and is hidden, so locate cannot reach it. lookup, also under the
    // filter, still returns client 1's TAJSZAM, "111".
    QVERIFY(!ds.locate(QStringLiteral("ID_UGYFEL"), 2));
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 7));
    QCOMPARE(ds.lookup(QStringLiteral("ID_UGYFEL"), {1}, QStringLiteral("TAJSZAM")).toString(),
             QStringLiteral("111"));
  }

  // ---- filters -----------------------------------------------------------

  void filterText_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sqlWhere");  // the same condition in SQL
    QTest::newRow("not equal or null")
        << "(STATUS <> 1) OR (STATUS IS NULL)" << "(STATUS <> 1) OR (STATUS IS NULL)";
    // The filter writes dates as month/day/year and the SQL as ISO, both meaning 2018-07-01.
    QTest::newRow("date window")
        << "(KILEPES IS NULL OR KILEPES >= '7/1/2018') AND (BELEPES IS NULL OR BELEPES <= '7/1/2018')"
        << "(KILEPES IS NULL OR KILEPES >= '2018-07-01') AND (BELEPES IS NULL OR BELEPES <= '2018-07-01')";
    QTest::newRow("greater than zero") << "ID_MEGYE > 0" << "ID_MEGYE > 0";
    QTest::newRow("not equal") << "STATUS <> 0" << "STATUS <> 0";
    QTest::newRow("lower case names") << "status = 1 and id_megye = 2" << "STATUS = 1 AND ID_MEGYE = 2";
    QTest::newRow("decimal") << "MENNYISEG >= 2.25 AND MENNYISEG < 10.5" << "MENNYISEG >= 2.25 AND MENNYISEG < 10.5";
    QTest::newRow("string") << "TAJSZAM = '111' OR NEV = 'Ödön Ede'" << "TAJSZAM = '111' OR NEV = 'Ödön Ede'";
    QTest::newRow("string with quote") << "NEV <> 'O''Neil'" << "NEV <> 'O''Neil'";
    QTest::newRow("not") << "NOT (ID_MEGYE = 1) AND ID_MEGYE IS NOT NULL" << "NOT (ID_MEGYE = 1) AND ID_MEGYE IS NOT NULL";
    // AND binds tighter than OR, as in SQL, so the row matches STATUS 1 or (STATUS 2 and ID_MEGYE
    // 3).
    QTest::newRow("precedence") << "STATUS = 1 OR STATUS = 2 AND ID_MEGYE = 3" << "STATUS = 1 OR STATUS = 2 AND ID_MEGYE = 3";
    QTest::newRow("is not null") << "KILEPES IS NOT NULL" << "KILEPES IS NOT NULL";
    // An empty filter text lets every row through, the same as 1 = 1.
    QTest::newRow("empty text") << "" << "1 = 1";
  }
  void filterText() {
    QFETCH(QString, filter);
    QFETCH(QString, sqlWhere);
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.setFilter(filter);
    ds.setFiltered(true);
    const QList<int> expected = sqlIds(sqlWhere);
    QCOMPARE(ids(ds), expected);
    QCOMPARE(ds.recordCount(), expected.size());
    ds.setFiltered(false);
    QCOMPARE(ds.recordCount(), 15);
  }

  void nullComparisonsAreFalseUnderNot() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    // STATUS of client 3 is NULL: "STATUS = 1" is false, so NOT gives true
    ds.setFilter(QStringLiteral("NOT (STATUS = 1)"));
    ds.setFiltered(true);
    // In SQL the NOT of an unknown stays unknown and client 3 would be dropped. Here it is kept.
    // Client 2, with STATUS 1, is excluded.
    QVERIFY(ids(ds).contains(3));
    QVERIFY(!ids(ds).contains(2));
  }

  void malformedFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::newRow("missing operand") << "STATUS <>";
    QTest::newRow("open parenthesis") << "(STATUS = 1";
    QTest::newRow("unclosed string") << "NEV = 'Pál";
    QTest::newRow("unknown operator") << "NEV LIKE 'P%'";
    QTest::newRow("unknown field") << "NINCSILYEN = 1";
    QTest::newRow("bad date") << "BELEPES >= '13/45/2018'";
    QTest::newRow("number for a date") << "BELEPES >= 5";
    QTest::newRow("text for a number") << "STATUS = 'egy'";
    QTest::newRow("trailing words") << "STATUS = 1 1";
    QTest::newRow("IS without NULL") << "STATUS IS 1";
    QTest::newRow("stray character") << "STATUS = 1 ; DROP";
  }
  void malformedFilter() {
    QFETCH(QString, filter);
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    // A working filter is set first so that the test can show a refused text leaves it, and the
    // row count, unchanged.
    const int before = ds.recordCount();
    try {
      ds.setFilter(filter);
      QFAIL("no error");
    } catch (const DataSetError& e) {
      // The message must quote the refused filter text.
      QVERIFY2(e.message().contains(filter), qPrintable(e.message()));
    }
    // the previous filter stays in force
    QCOMPARE(ds.filter(), QStringLiteral("STATUS = 0"));
    QCOMPARE(ds.recordCount(), before);
  }

  void filterHandlerAndTextTogether() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    int wanted = 1;
    Field megye = ds.fieldByName("ID_MEGYE");
    // The handler reads through a Field taken once, which gives the row being judged. A row must
    // pass both the handler and the text.
    ds.setOnFilterRecord([&](ClientDataSet&) { return megye.asInteger() == wanted; });
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    QCOMPARE(ids(ds), sqlIds(QStringLiteral("ID_MEGYE = 1 AND STATUS = 0")));
    wanted = 2;
    // The handler's answer depends on wanted, which the dataset cannot see change, so refilter
    // must run again.
    ds.refilter();
    QCOMPARE(ids(ds), sqlIds(QStringLiteral("ID_MEGYE = 2 AND STATUS = 0")));
    // a posted row that no longer passes leaves the view
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 8));
    ds.edit();
    ds.fieldByName("ID_MEGYE").setValue(3);
    ds.post();
    QVERIFY(!ids(ds).contains(8));
  }

  // ---- calculated and look-up fields -----------------------------------

  void calculatedAndLookupFields() {
    ClientDataSet megye;
    megye.setConnectionName(kConn);
    megye.setTableName(QStringLiteral("MEGYE"));
    megye.open();

    ClientDataSet ds;
    declareClients(ds);
    ds.clearFields();
    ds.addField(FieldDef::int32("ID_UGYFEL").key());
    ds.addField(FieldDef::text("NEV", 40));
    ds.addField(FieldDef::int16("ID_MEGYE"));
    // MEGYENEV shows megye's NEV for the row whose ID_MEGYE equals this row's ID_MEGYE. megye must
    // stay alive as long as ds, since only a pointer to it is given.
    ds.addField(FieldDef::text("MEGYENEV", 30).lookup(&megye, "ID_MEGYE", "ID_MEGYE", "NEV").label("Megye"));
    ds.addField(FieldDef::int32("NEVHOSSZ").calculated());
    ds.addField(FieldDef::text("CIMKE", 60).calculated());
    int calls = 0;
    ds.setOnCalcFields([&](ClientDataSet& d) {
      ++calls;
      d.fieldByName("NEVHOSSZ").setValue(d.fieldByName("NEV").asString().size());
      // look-up values are there for the calculation
      d.fieldByName("CIMKE").setValue(d.fieldByName("NEV").asString() + " / " +
                                      d.fieldByName("MEGYENEV").asString());
    });
    ds.addIndex(QStringLiteral("byMegye"), QStringLiteral("MEGYENEV;ID_UGYFEL"));
    ds.open();
    // Opening runs the handler once per row, so 15 calls.
    QCOMPARE(calls, 15);  // once per fetched row
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 4));
    QCOMPARE(ds.fieldByName("MEGYENEV").asString(), QStringLiteral("Győr-Moson-Sopron"));
    // "Őze Áron" is 8 characters, counted as letters, not as UTF-8 bytes.
    QCOMPARE(ds.fieldByName("NEVHOSSZ").asInteger(), 8);
    QCOMPARE(ds.fieldByName("CIMKE").asString(), QStringLiteral("Őze Áron / Győr-Moson-Sopron"));
    for (int i = 0; i < 20; ++i) ds.fieldByName("NEVHOSSZ").asInteger();
    QCOMPARE(calls, 15);  // reads do not calculate

    ds.edit();
    ds.fieldByName("ID_MEGYE").setValue(2);
    // The look-up follows the new ID_MEGYE during the edit, before any post.
    QCOMPARE(ds.fieldByName("MEGYENEV").asString(), QStringLiteral("Pest"));
    ds.post();
    // The post may recalculate, but no more than a few times.
    QVERIFY(calls <= 18);
    QCOMPARE(ds.fieldByName("CIMKE").asString(), QStringLiteral("Őze Áron / Pest"));
    // A calculated field is written only by the handler; writing it from outside throws.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.fieldByName("NEVHOSSZ").setValue(1));

    // the look-up follows changes of the other dataset, index included
    ds.setIndexName(QStringLiteral("byMegye"));
    // Client 5 has no county, so its NULL MEGYENEV sorts first.
    QCOMPARE(ids(ds).first(), 5);  // no county: NULL first
    QVERIFY(megye.locate(QStringLiteral("ID_MEGYE"), 2));
    megye.edit();
    megye.fieldByName("NEV").setValue(QStringLiteral("Aaa megye"));
    megye.post();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 6));
    QCOMPARE(ds.fieldByName("MEGYENEV").asString(), QStringLiteral("Aaa megye"));
    // Renaming county 2 to "Aaa megye" must reach ds's values and its index: the county 2 clients
    // 2, 4, 6, 8 and 12, ordered by ID_UGYFEL, move right behind client 5.
    QCOMPARE(ids(ds).mid(0, 6), (QList<int>{5, 2, 4, 6, 8, 12}));
  }

  // ---- editing and applying ---------------------------------------------

  void requiredFieldNamesItsLabel() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.append();
    ds.fieldByName("ID_UGYFEL").setValue(60);
    try {
      ds.post();
      QFAIL("posted without a name");
    } catch (const DataSetError& e) {
      // The message names the field by its label "Név", not by NEV.
      QCOMPARE(e.message(), QStringLiteral("Hiányzó adat: Név"));
    }
    // A refused post keeps the row in Insert state for mending. Cancel then drops it and leaves no
    // change behind.
    QCOMPARE(ds.state(), ClientDataSet::State::Insert);
    ds.cancel();
    QCOMPARE(ds.recordCount(), 15);
    QCOMPARE(ds.changeCount(), 0);
  }

  void writingNeedsEditState() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    // A write in browse state is refused, as is text that is not a number for a SMALLINT. "3" is
    // converted to the number 3.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.fieldByName("NEV").setValue(QStringLiteral("x")));
    ds.edit();
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.fieldByName("STATUS").setValue(QStringLiteral("egy")));
    ds.fieldByName("STATUS").setValue(QStringLiteral("3"));
    QCOMPARE(ds.fieldByName("STATUS").value(), QVariant(3));
    ds.cancel();
    // Cancel gives client 1 back its STATUS 0 and logs no change.
    QCOMPARE(ds.fieldByName("STATUS").asInteger(), 0);
    QCOMPARE(ds.changeCount(), 0);
  }

  void applyInsertUpdateDelete() {
    ClientDataSet ds;
    declareClients(ds);
    ds.addField(FieldDef::text("ORSZAG", 20).label("Ország"));
    ds.open();
    // insert: ORSZAG (NOT NULL with a default) is left unassigned
    ds.append();
    ds.fieldByName("ID_UGYFEL").setValue(100);
    ds.fieldByName("NEV").setValue(QStringLiteral("Új Ügyfél"));
    ds.fieldByName("BELEPES").setValue(QDate(2020, 2, 29));
    ds.post();
    // update, including a field not written back
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 1));
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Pál Pálné"));
    ds.fieldByName("MENNYISEG").setValue(12.75);
    ds.fieldByName("NEME").setValue(1);
    ds.post();
    // delete
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 13));
    ds.deleteRecord();
    QCOMPARE(ds.changeCount(), 3);
    // 15 rows plus the inserted one minus the deleted one is 15 shown, with three changes pending.
    QCOMPARE(ds.recordCount(), 15);

    // applyUpdates returns the number of rows refused. 0 is the count the test expects, not a
    // limit on it.
    QVERIFY2(ds.applyUpdates(0) == 0, qPrintable(ds.lastError()));
    QCOMPARE(ds.changeCount(), 0);
    QVERIFY(ds.lastError().isEmpty());
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 100").toString(), QStringLiteral("Új Ügyfél"));
    // ORSZAG was never assigned, so the insert must leave it to the column default rather than
    // write NULL into a NOT NULL column.
    QCOMPARE(sqlValue("SELECT ORSZAG FROM UGYFEL WHERE ID_UGYFEL = 100").toString(), QStringLiteral("Magyarország"));
    QCOMPARE(sqlValue("SELECT BELEPES FROM UGYFEL WHERE ID_UGYFEL = 100").toDate(), QDate(2020, 2, 29));
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(), QStringLiteral("Pál Pálné"));
    QCOMPARE(sqlValue("SELECT MENNYISEG FROM UGYFEL WHERE ID_UGYFEL = 1").toDouble(), 12.75);
    // NEME was set to 1 in the dataset, but it is not written back, so the database keeps 0.
    QCOMPARE(sqlValue("SELECT NEME FROM UGYFEL WHERE ID_UGYFEL = 1").toInt(), 0);  // not written
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = 13").toInt(), 0);
    // nothing left to write
    QCOMPARE(ds.applyUpdates(), 0);
    ds.refresh();
    QCOMPARE(ds.recordCount(), 15);
  }

  void editedKeyIdentifiesTheRowByItsOriginalValue() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 3));
    ds.edit();
    // The key itself is changed. The update must find the row by its original 3, or it would
    // update nothing.
    ds.fieldByName("ID_UGYFEL").setValue(300);
    ds.fieldByName("TAJSZAM").setValue(QStringLiteral("300"));
    ds.post();
    ds.edit();  // a second edit keeps the first original
    ds.fieldByName("TAJSZAM").setValue(QStringLiteral("301"));
    ds.post();
    // Two edits of one row make one change, whose original is still the key 3.
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = 3").toInt(), 0);
    QCOMPARE(sqlValue("SELECT TAJSZAM FROM UGYFEL WHERE ID_UGYFEL = 300").toString(), QStringLiteral("301"));
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 300").toString(), QStringLiteral("Ottó Oszkár"));
  }

  // Nothing is declared, so the row is found by the table's primary key ID_MEGYE. Only Pest's row
  // changes, not Budapest's.
  void keyFromPrimaryKeyWhenNoneDeclared() {
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(QStringLiteral("SELECT * FROM MEGYE ORDER BY NEV"));
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("NEV"), QStringLiteral("Pest")));
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Pest vármegye"));
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(sqlValue("SELECT NEV FROM MEGYE WHERE ID_MEGYE = 2").toString(), QStringLiteral("Pest vármegye"));
    QCOMPARE(sqlValue("SELECT NEV FROM MEGYE WHERE ID_MEGYE = 1").toString(), QStringLiteral("Budapest"));
  }

  void refusedRowRollsBackAndStaysPending() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QSignalSpy failed(&ds, &ClientDataSet::applyFailed);
    QList<ApplyError> reconciled;
    ds.setOnReconcileError([&](ClientDataSet&, const ApplyError& e) { reconciled << e; });
    QVERIFY(PendGoodAndRefusedRow(ds));

    // The refused insert returns 1 and emits applyFailed once, with lastError as its first
    // argument. It reaches the reconcile handler once, as an Insert.
    QCOMPARE(ds.applyUpdates(), 1);
    QCOMPARE(failed.count(), 1);
    QVERIFY2(ds.lastError().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive) ||
                 ds.lastError().contains(QStringLiteral("violation"), Qt::CaseInsensitive),
             qPrintable(ds.lastError()));
    QCOMPARE(failed.first().first().toString(), ds.lastError());
    QCOMPARE(reconciled.size(), 1);
    QCOMPARE(reconciled.first().kind, ApplyError::Insert);
    QCOMPARE(ds.applyErrors().size(), 1);
    // the good update was rolled back with it, both wait
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anna"));
    QCOMPARE(ds.changeCount(), 2);
    QVERIFY(ds.locate(QStringLiteral("NEV"), QStringLiteral("Kettős Kulcs")));

    // mended, it goes through
    ds.edit();
    // Moved from key 1 to the free key 101, the insert goes through, and the rename of client 5
    // goes with it.
    ds.fieldByName("ID_UGYFEL").setValue(101);
    ds.post();
    QCOMPARE(ds.applyUpdates(), 0);
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anikó"));
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 101").toString(), QStringLiteral("Kettős Kulcs"));
  }

  void rowGoneFromDatabaseIsAnError() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    // The row is removed behind the dataset's back, so the later update of client 11 matches no
    // row and counts as refused.
    QSqlQuery(QSqlDatabase::database(kConn)).exec(QStringLiteral("DELETE FROM UGYFEL WHERE ID_UGYFEL = 11"));
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 11));
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Valaki"));
    ds.post();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 12));
    ds.deleteRecord();
    // maxErrors -1 tries every row: one error
    QCOMPARE(ds.applyUpdates(-1), 1);
    QVERIFY(!ds.lastError().isEmpty());
    QCOMPARE(ds.applyErrors().first().kind, ApplyError::Update);
    QCOMPARE(ds.changeCount(), 2);
    // The delete of client 12 is undone with the refused update: the row is still there, and both
    // changes remain pending.
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = 12").toInt(), 1);
    // refresh refuses to fetch while changes are pending, since fetching would lose them.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.refresh());  // changes wait
    // cancelUpdates drops both changes: client 12 is shown again and client 11 has its old name.
    ds.cancelUpdates();
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(ds.recordCount(), 15);
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 11));
    QCOMPARE(ds.fieldByName("NEV").asString(), QStringLiteral("Vilma Vera"));
  }

  void foreignKeyRefusalOnDelete() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 1));  // has a diary row
    ds.deleteRecord();
    QCOMPARE(ds.applyUpdates(), 1);
    // The database refuses the delete through NAPLO's foreign key. The row stays out of the list,
    // 14 rows, with its change still pending.
    QVERIFY2(ds.lastError().contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive),
             qPrintable(ds.lastError()));
    QCOMPARE(ds.changeCount(), 1);
    QCOMPARE(ds.recordCount(), 14);
  }

  // Several datasets saved together: the caller's transaction guard holds
  // the transaction, the apply joins it and the caller decides the whole.
  void applyJoinsTheCallersTransaction_data() {
    QTest::addColumn<bool>("commit");
    QTest::newRow("caller commits") << true;
    QTest::newRow("caller gives up") << false;
  }
  void applyJoinsTheCallersTransaction() {
    QFETCH(bool, commit);
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 5));
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Ábel Anikó"));
    ds.post();
    {
      Transaction tr(QSqlDatabase::database(kConn));
      // The guard began the transaction itself, so it has joined none. The apply then works inside
      // it without committing.
      QVERIFY(!tr.joined());
      QVERIFY2(ds.applyUpdates() == 0, qPrintable(ds.lastError()));
      QCOMPARE(ds.changeCount(), 0);
      // still open: the apply committed nothing of its own
      QVERIFY(Transaction::isOpen(QSqlDatabase::database(kConn)));
      if (commit) tr.commit();
    }
    // Without commit, leaving the guard leaves the old name in the database.
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(),
             commit ? QStringLiteral("Ábel Anikó") : QStringLiteral("Ábel Anna"));
  }

  // Refused inside a caller's transaction, the apply takes back what it
  // wrote before the refusal: the transaction holds nothing of it, whatever
  // the caller does next, and the rows wait to be applied whole.
  void refusedRowInsideTheCallersTransactionTakesItsWritesBack() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(PendGoodAndRefusedRow(ds));
    {
      Transaction tr(QSqlDatabase::database(kConn));
      // Work of the caller's own, in the same transaction, which the refused apply must not take
      // back.
      QVERIFY(QSqlQuery(QSqlDatabase::database(kConn))
                  .exec(QStringLiteral("UPDATE UGYFEL SET COMMENT = 'hívó' WHERE ID_UGYFEL = 7")));
      QCOMPARE(ds.applyUpdates(), 1);
      QCOMPARE(ds.changeCount(), 2);
      // read inside the same transaction: the good update is gone with the refused insert
      QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anna"));
      QCOMPARE(sqlValue("SELECT COMMENT FROM UGYFEL WHERE ID_UGYFEL = 7").toString(), QStringLiteral("hívó"));
      tr.commit();  // the caller keeps its own work
    }
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anna"));
    QCOMPARE(sqlValue("SELECT COMMENT FROM UGYFEL WHERE ID_UGYFEL = 7").toString(), QStringLiteral("hívó"));
    // mended, both go through in the next transaction of the caller
    ds.edit();
    ds.fieldByName("ID_UGYFEL").setValue(101);
    ds.post();
    {
      Transaction tr(QSqlDatabase::database(kConn));
      QVERIFY2(ds.applyUpdates() == 0, qPrintable(ds.lastError()));
      tr.commit();
    }
    QCOMPARE(ds.changeCount(), 0);
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anikó"));
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM UGYFEL WHERE NEV = 'Kettős Kulcs'").toInt(), 1);
  }

  // A transaction somebody opened on the connection without the guard is
  // not joined silently: the apply says so and everything stays pending.
  void applyInsideAnUnguardedTransactionFails() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 5));
    ds.edit();
    ds.fieldByName("NEV").setValue(QStringLiteral("Ábel Anikó"));
    ds.post();
    QSignalSpy failed(&ds, &ClientDataSet::applyFailed);
    QSqlDatabase db = QSqlDatabase::database(kConn);
    // A transaction begun straight on the connection, with no guard. The apply refuses to run
    // inside it and returns 1 with nothing written.
    QVERIFY(db.transaction());
    QCOMPARE(ds.applyUpdates(), 1);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!ds.lastError().isEmpty());
    QCOMPARE(ds.changeCount(), 1);
    // Once that transaction is rolled back, the same pending change applies.
    QVERIFY(db.rollback());
    QVERIFY2(ds.applyUpdates() == 0, qPrintable(ds.lastError()));
    QCOMPARE(sqlValue("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 5").toString(), QStringLiteral("Ábel Anikó"));
  }

  void insertBeforeCurrentAndCancel() {
    ClientDataSet ds;
    declareClients(ds);
    ds.open();
    ds.setRecNo(3);
    // insert puts the new row before the current one, at recNo 3. It is counted even before the
    // post, so there are 16 rows.
    ds.insert();
    QCOMPARE(ds.recNo(), 3);
    QCOMPARE(ds.recordCount(), 16);
    ds.fieldByName("ID_UGYFEL").setValue(70);
    ds.fieldByName("NEV").setValue(QStringLiteral("Beszúrt"));
    ds.post();
    QCOMPARE(ids(ds).mid(0, 4), (QList<int>{1, 2, 70, 3}));
    // recNo 5 is client 4 in the list 1, 2, 70, 3, 4. Cancelling the append returns to that row.
    ds.setRecNo(5);
    ds.append();
    ds.cancel();
    QCOMPARE(ds.recordCount(), 16);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 4);  // back where it was
    // cancelUpdates also drops the posted insert, so client 70 disappears.
    ds.cancelUpdates();
    QCOMPARE(ids(ds).mid(0, 3), (QList<int>{1, 2, 3}));
  }

  void refreshKeepsRowIndexAndFilter() {
    ClientDataSet ds;
    declareClients(ds);
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.open();
    ds.setIndexName(QStringLiteral("byNev"));
    ds.setFilter(QStringLiteral("STATUS = 0"));
    ds.setFiltered(true);
    QVERIFY(ds.locate(QStringLiteral("ID_UGYFEL"), 8));
    // The row is inserted behind the dataset. The refresh must fetch it, keep client 8 current and
    // keep the index and the filter.
    QSqlQuery(QSqlDatabase::database(kConn))
        .exec(QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, STATUS) VALUES (200, 'Aaron', 0)"));
    QSignalSpy refreshed(&ds, &ClientDataSet::afterRefresh);
    ds.refresh();
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(ds.fieldByName("ID_UGYFEL").asInteger(), 8);
    QCOMPARE(ds.indexName(), QStringLiteral("byNev"));
    // "Aaron" precedes every name except client 9's NULL, so client 200 is second.
    QCOMPARE(ids(ds).mid(0, 2), (QList<int>{9, 200}));
    QCOMPARE(ds.recordCount(), sqlIds(QStringLiteral("STATUS = 0")).size());
  }

  // The database can refuse a statement after sending part of its rows (a
  // value it cannot compute, here a division by zero at row 2001 of
  // 10,000). What came before is not the result: the open or refresh
  // fails with the database's message, and no part of the rows, new or
  // left over from the last fetch, is shown as if it were the list.
  void fetchRefusedPartWayIsAnError_data() {
    QTest::addColumn<bool>("refreshing");
    QTest::newRow("open") << false;
    QTest::newRow("refresh") << true;
  }
  void fetchRefusedPartWayIsAnError() {
    QFETCH(bool, refreshing);
    ClientDataSet ds;
    ds.setConnectionName(kConn);
    // R gives 0..99, and the cross join gives 10,000 rows with ID from 1 to 10,000. Q divides by
    // ID - ZERO, so ZERO 0 never divides by zero, while ZERO 2001 fails on the row whose ID is
    // 2001.
    ds.setCommandText(QStringLiteral(
        "WITH RECURSIVE R(N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL "
        "SELECT N + 1 FROM R WHERE N < 99) "
        "SELECT A.N * 100 + B.N + 1 AS ID, 'Név ' || MOD(B.N, 7) AS NEV, "
        "100000 / (A.N * 100 + B.N + 1 - CAST(:ZERO AS INTEGER)) AS Q "
        "FROM R A CROSS JOIN R B"));
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;ID"));
    ds.setIndexName(QStringLiteral("byNev"));
    ds.setParam(QStringLiteral("ZERO"), refreshing ? 0 : 2001);
    // The model watches the dataset, so the test can show that views see an empty list after a
    // failure, not a partial one.
    DataSetModel model(&ds);
    if (refreshing) {
      ds.open();
      QCOMPARE(ds.recordCount(), 10000);
      QCOMPARE(model.rowCount(), 10000);
      ds.setParam(QStringLiteral("ZERO"), 2001);
      QVERIFY_THROWS_EXCEPTION(DataSetError, ds.refresh());
    } else {
      QVERIFY_THROWS_EXCEPTION(DataSetError, ds.open());
    }
    // The failed fetch leaves the dataset closed and empty, even when a full list was there
    // before.
    QVERIFY(!ds.isActive());
    QCOMPARE(ds.recordCount(), 0);
    QCOMPARE(model.rowCount(), 0);
    // the same dataset reads the whole list again once the database can
    ds.setParam(QStringLiteral("ZERO"), 0);
    ds.open();
    QCOMPARE(ds.recordCount(), 10000);
    QCOMPARE(model.rowCount(), 10000);
    ds.first();
    // By NEV;ID the first row is "Név 0" with the smallest ID, 1 (A.N = 0, B.N = 0), which shows
    // the reopened list is whole and sorted.
    QCOMPARE(ds.fieldByName(QStringLiteral("NEV")).asString(), QStringLiteral("Név 0"));
    QCOMPARE(ds.fieldByName(QStringLiteral("ID")).asInteger(), 1);
  }
};

// No GUI application is needed here, unlike the message-box tests, which build their own.
QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
