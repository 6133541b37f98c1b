// Speed of the client dataset at the size of a year of care: 20,000
// clients and 500,000 joined diary rows in a real embedded database.
// Prints the plain forward-only fetch and the dataset's open side by side,
// and the in-memory steps, which must stay under 200 ms each.

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include "ClientDataSet.h"
#include "TestDb.h"

using namespace platform;

namespace {

// Every query here runs on this one connection name: initTestCase opens it, plainFetch and the
// datasets look it up, and cleanupTestCase removes it.
const QString kConn = QStringLiteral("tst_perf");
// kClients and kRows must equal the WHILE bounds of 20000 and 500000 in script(), because the
// tests compare the fetched row counts against them.
constexpr int kClients = 20000;
constexpr int kRows = 500000;

// The DDL and one EXECUTE BLOCK fill all tables in a single script. SET TERM switches the
// terminator to ^ so the semicolons inside the block stay part of it. Every NAPLO foreign key
// lands in range. For example, row I=3 gets client 3*7 mod 20000 + 1 = 22, employee 4, BNO 4,
// service 3/3 mod 40 + 1 = 2, date 2018-01-04 and quantity 18. Only every tenth row has a COMMENT.
QString script() {
  return QStringLiteral(R"SQL(
CREATE TABLE UGYFEL (ID_UGYFEL INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(40),
  TAJSZAM VARCHAR(12), BELEPES DATE, KILEPES DATE, SZULETESIIDO DATE, NEME SMALLINT);
CREATE TABLE BNO (ID_BNO SMALLINT NOT NULL PRIMARY KEY, KOD VARCHAR(4), NEV VARCHAR(120));
CREATE TABLE SZOLGALTATAS (ID_SZOLGALTATAS SMALLINT NOT NULL PRIMARY KEY, NEV VARCHAR(40));
CREATE TABLE ALKALMAZOTT (ID_ALKALMAZOTT INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(40));
CREATE TABLE NAPLO (ID_NAPLO INTEGER NOT NULL PRIMARY KEY, ID_UGYFEL INTEGER,
  ID_ALKALMAZOTT INTEGER, ID_BNO SMALLINT, ID_SZOLGALTATAS SMALLINT, DATUM DATE,
  MENNYISEG DOUBLE PRECISION, "COMMENT" VARCHAR(250), TAMOGATAS SMALLINT);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 300) DO BEGIN
    INSERT INTO BNO VALUES (:I, 'F' || LPAD(MOD(:I, 100), 2, '0'),
      DECODE(MOD(:I, 5), 0, 'Ödémás ', 1, 'Álmatlanság ', 2, 'Szorongás ', 3, 'Űrfélelem ', 'Depresszió ') || :I);
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 40) DO BEGIN
    INSERT INTO SZOLGALTATAS VALUES (:I, 'Szolgáltatás ' || :I);
    INSERT INTO ALKALMAZOTT VALUES (:I, DECODE(MOD(:I, 4), 0, 'Őri', 1, 'Ács', 2, 'Zsák', 'Üveges') || ' Gondozó ' || :I);
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 20000) DO BEGIN
    INSERT INTO UGYFEL VALUES (:I,
      DECODE(MOD(:I, 10), 0, 'Kovács', 1, 'Szabó', 2, 'Tóth', 3, 'Nagy', 4, 'Horváth',
             5, 'Kiss', 6, 'Molnár', 7, 'Németh', 8, 'Őszi', 'Ábrahám') || ' ' ||
      DECODE(MOD(:I / 10, 8), 0, 'Ödön', 1, 'Ágnes', 2, 'Éva', 3, 'Ürsula', 4, 'Ősz',
             5, 'Zsolt', 6, 'Csaba', 'Anna') || ' ' || :I,
      LPAD(:I, 9, '0'), DATEADD(MOD(:I, 3000) DAY TO DATE '2010-01-01'), NULL,
      DATEADD(-MOD(:I, 20000) DAY TO DATE '1990-01-01'), MOD(:I, 2));
    I = I + 1;
  END
  I = 1;
  WHILE (I <= 500000) DO BEGIN
    INSERT INTO NAPLO VALUES (:I, MOD(:I * 7, 20000) + 1, MOD(:I, 40) + 1, MOD(:I, 300) + 1,
      MOD(:I / 3, 40) + 1, DATEADD(MOD(:I, 365) DAY TO DATE '2018-01-01'), MOD(:I, 120) + 15,
      IIF(MOD(:I, 10) = 0, 'megjegyzés ' || :I, NULL), MOD(:I, 2));
    I = I + 1;
  END
END^
SET TERM ; ^
)SQL");
}

// :DATUM1 and :DATUM2 are named parameters that declareDiary fills with setParam. The plain fetch
// swaps them for ? placeholders.
const char* kDiarySql =
    "SELECT N.*, U.NEV AS NEVORIG, U.SZULETESIIDO, B.KOD AS BNOKOD, B.NEV AS BNONEV, "
    "SZ.NEV AS SZOLGALTATASNEV, A.NEV AS ALKALMAZOTTNEV FROM NAPLO N, UGYFEL U, BNO B, "
    "SZOLGALTATAS SZ, ALKALMAZOTT A WHERE N.ID_UGYFEL = U.ID_UGYFEL AND N.ID_BNO = B.ID_BNO "
    "AND N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS AND N.ID_ALKALMAZOTT = A.ID_ALKALMAZOTT "
    "AND N.DATUM >= :DATUM1 AND N.DATUM <= :DATUM2 ORDER BY DATUM, ID_NAPLO";

// A plain forward-only fetch reading every value.
qint64 plainFetch(const QString& sql, const QVariantList& binds, int* rows) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(QSqlDatabase::database(kConn));
  // Forward-only lets the driver drop each row once it is read, giving the cheapest baseline the
  // dataset is measured against.
  q.setForwardOnly(true);
  q.prepare(sql);
  // Values bind by position in list order, so binds must follow the order of the ? placeholders in
  // sql.
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
  q.exec();
  // The column count is read after exec, once the result record is known.
  const int cols = q.record().count();
  int n = 0;
  QVariant sink;
  while (q.next()) {
    // Every value is read, not just counted, so the baseline pays the same per-value conversion
    // that the dataset's open has to.
    for (int c = 0; c < cols; ++c) sink = q.value(c);
    ++n;
  }
  *rows = n;
  // The time covers prepare, exec and the full fetch, matching what ds.open() is timed for.
  return t.elapsed();
}

// UGYFELNEV has no database column. It is calculated, and the handler below copies the hidden
// NEVORIG alias into it for every row. The four indexes give setIndexName something to switch
// between.
void declareDiary(ClientDataSet& ds) {
  ds.setConnectionName(kConn);
  ds.setCommandText(QString::fromLatin1(kDiarySql));
  ds.addField(FieldDef::int32("ID_NAPLO").hidden().key());
  ds.addField(FieldDef::int32("ID_UGYFEL").hidden().required());
  ds.addField(FieldDef::int32("ID_ALKALMAZOTT").hidden().required());
  ds.addField(FieldDef::int16("ID_BNO").hidden().required());
  ds.addField(FieldDef::int16("ID_SZOLGALTATAS").hidden().required());
  ds.addField(FieldDef::date("DATUM").label("Dátum").format("yyyy.MM.dd."));
  ds.addField(FieldDef::text("UGYFELNEV", 40).calculated().label("Név").width(30));
  ds.addField(FieldDef::float64("MENNYISEG").label("Időtartam").format("#0 perc"));
  ds.addField(FieldDef::text("SZOLGALTATASNEV", 40).notWrittenBack());
  ds.addField(FieldDef::text("BNOKOD", 4).notWrittenBack());
  ds.addField(FieldDef::text("BNONEV", 120).notWrittenBack());
  ds.addField(FieldDef::date("SZULETESIIDO").notWrittenBack());
  ds.addField(FieldDef::text("ALKALMAZOTTNEV", 40).notWrittenBack());
  ds.addField(FieldDef::text("COMMENT", 250));
  ds.addField(FieldDef::int16("TAMOGATAS").hidden());
  ds.addField(FieldDef::text("NEVORIG", 40).hidden().notWrittenBack());
  ds.addIndex(QStringLiteral("byDatum"), QString());
  ds.addIndex(QStringLiteral("byUgyfel"), QStringLiteral("DATUM;UGYFELNEV"));
  ds.addIndex(QStringLiteral("byBNONev"), QStringLiteral("BNONEV;DATUM"));
  ds.addIndex(QStringLiteral("byAlkalmazott"), QStringLiteral("ALKALMAZOTTNEV;DATUM"));
  Field nev = ds.fieldByName(QStringLiteral("UGYFELNEV"));
  Field orig = ds.fieldByName(QStringLiteral("NEVORIG"));
  // The Field handles are captured by copy, and the lambda is mutable because setValue is called
  // on that captured copy.
  ds.setOnCalcFields([nev, orig](ClientDataSet&) mutable { nev.setValue(orig.value()); });
  // The range spans all of 2018. Every NAPLO date is 2018-01-01 plus 0 to 364 days, so all 500,000
  // rows qualify.
  ds.setParam(QStringLiteral("DATUM1"), QDate(2018, 1, 1));
  ds.setParam(QStringLiteral("DATUM2"), QDate(2018, 12, 31));
}

// Returns the wall-clock milliseconds of one call of f.
template <typename F>
qint64 timed(F&& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.elapsed();
}

}  // namespace

class TestDataSetPerf : public QObject {
  Q_OBJECT

 private:
  // Holds the database file. QTemporaryDir deletes it by default when the test object is
  // destroyed.
  QTemporaryDir dir_;
  QList<QPair<QString, qint64>> steps_;  // the steps bound to 200 ms

  // Prints a step; |bound| steps must stay under 200 ms. Steps that run a
  // handler of the caller for every row are shown but not bound.
  void step(const QString& name, qint64 ms, bool bound = true) {
    // Unbound steps are printed with a marker and kept out of steps_, so they never fail the test.
    qInfo("%-45s %6lld ms%s", qPrintable(name), ms, bound ? "" : "  (handler per row)");
    if (bound) steps_ << qMakePair(name, ms);
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QString file = dir_.filePath(QStringLiteral("perf.fdb"));
    QElapsedTimer t;
    t.start();
    QString err;
    // On failure, err carries the reason into the test message.
    QVERIFY2(testdb::createDatabase(file, script(), &err), qPrintable(err));
    qInfo("database of %d clients and %d diary rows made in %lld ms", kClients, kRows, t.elapsed());
    QVERIFY(testdb::open(file, kConn).isOpen());
  }

  void cleanupTestCase() {
    { QSqlDatabase::database(kConn).close(); }
    QSqlDatabase::removeDatabase(kConn);
  }

  void clientsOpen() {
    const QString sql = QStringLiteral("SELECT * FROM UGYFEL ORDER BY NEV");
    int rows = 0;
    // The first result is discarded so that cold-cache I/O does not skew the comparison.
    plainFetch(sql, {}, &rows);  // warm the cache
    qint64 plain = LLONG_MAX, layer = LLONG_MAX;
    // Each side keeps its best of three runs, and a fresh dataset each time makes every open a
    // first open.
    for (int i = 0; i < 3; ++i) {
      plain = std::min(plain, plainFetch(sql, {}, &rows));
      ClientDataSet ds;
      ds.setConnectionName(kConn);
      ds.setCommandText(sql);
      layer = std::min(layer, timed([&] { ds.open(); }));
      QCOMPARE(ds.recordCount(), rows);
    }
    QCOMPARE(rows, kClients);
    // max(plain, 1) avoids dividing by zero when the plain fetch rounds to 0 ms. For example,
    // layer 5 against plain 0 prints 5.00x.
    qInfo("clients: %d rows, plain fetch %lld ms, dataset open %lld ms (%.2fx)", rows, plain,
          layer, double(layer) / double(std::max<qint64>(plain, 1)));

    ClientDataSet ds;
    ds.setConnectionName(kConn);
    ds.setCommandText(sql);
    ds.addIndex(QStringLiteral("byTAJ"), QStringLiteral("TAJSZAM;NEV"));
    ds.addIndex(QStringLiteral("byNev"), QStringLiteral("NEV;TAJSZAM"));
    ds.open();
    // Moving to the last row means the index switches below start from a cursor that is not on the
    // first record.
    ds.last();
    step(QStringLiteral("clients: index byNev"), timed([&] { ds.setIndexName(QStringLiteral("byNev")); }));
    step(QStringLiteral("clients: index byTAJ"), timed([&] { ds.setIndexName(QStringLiteral("byTAJ")); }));
    step(QStringLiteral("clients: partial Locate"), timed([&] {
           // No client is named exactly this. Client 199 is "Ábrahám Ürsula 199" (199 mod 10 = 9,
           // 199/10 = 19, 19 mod 8 = 3), which begins with the text apart from case. The check
           // therefore relies on search() matching a partial text regardless of case.
           QVERIFY(ds.locate(QStringLiteral("NEV"), QStringLiteral("ábrahám ürsula 19"), LocateOptions::search()));
         }));
  }

  void diaryOpenAndInMemorySteps() {
    int rows = 0;
    const QVariantList binds{QDate(2018, 1, 1), QDate(2018, 12, 31)};
    // QSqlQuery binds by position here, so the named parameters become ? in the order DATUM1,
    // DATUM2, matching binds.
    const QString plainSql = QString::fromLatin1(kDiarySql)
                                 .replace(QStringLiteral(":DATUM1"), QStringLiteral("?"))
                                 .replace(QStringLiteral(":DATUM2"), QStringLiteral("?"));
    plainFetch(plainSql, binds, &rows);  // warm the cache
    qint64 plain = LLONG_MAX, layer = LLONG_MAX;
    for (int i = 0; i < 3; ++i) {
      plain = std::min(plain, plainFetch(plainSql, binds, &rows));
      ClientDataSet ds;
      declareDiary(ds);
      layer = std::min(layer, timed([&] { ds.open(); }));
      QCOMPARE(ds.recordCount(), rows);
    }
    // Because every date falls within 2018, the join returns every NAPLO row.
    QCOMPARE(rows, kRows);
    const double ratio = double(layer) / double(std::max<qint64>(plain, 1));
    qInfo("diary: %d rows, plain fetch %lld ms, dataset open %lld ms (%.2fx)", rows, plain, layer, ratio);

    ClientDataSet ds;
    declareDiary(ds);
    ds.open();
    // Picks a record in the middle. The ID check after the index switch shows the current record
    // follows the reorder rather than staying at the same position.
    ds.setRecNo(250000);
    const int id = ds.fieldByName(QStringLiteral("ID_NAPLO")).asInteger();
    step(QStringLiteral("diary: index byUgyfel (DATUM;UGYFELNEV)"),
         timed([&] { ds.setIndexName(QStringLiteral("byUgyfel")); }));
    QCOMPARE(ds.fieldByName(QStringLiteral("ID_NAPLO")).asInteger(), id);
    step(QStringLiteral("diary: index byBNONev"), timed([&] { ds.setIndexName(QStringLiteral("byBNONev")); }));
    step(QStringLiteral("diary: index byAlkalmazott"),
         timed([&] { ds.setIndexName(QStringLiteral("byAlkalmazott")); }));
    step(QStringLiteral("diary: back to byBNONev (keys kept)"),
         timed([&] { ds.setIndexName(QStringLiteral("byBNONev")); }));
    step(QStringLiteral("diary: filter text"), timed([&] {
           ds.setFilter(QStringLiteral("(ID_UGYFEL > 100 OR ID_UGYFEL IS NULL) AND DATUM >= '7/1/2018' AND MENNYISEG <> 32"));
           ds.setFiltered(true);
         }));
    QVERIFY(ds.recordCount() > 0 && ds.recordCount() < kRows);
    // wanted and szolg are captured by reference, so the handler reads their current values every
    // time it runs.
    int wanted = 17;
    Field szolg = ds.fieldByName(QStringLiteral("ID_SZOLGALTATAS"));
    step(QStringLiteral("diary: filter handler"), timed([&] {
           ds.setOnFilterRecord([&](ClientDataSet&) { return szolg.asInteger() == wanted; });
         }),
         false);
    step(QStringLiteral("diary: filter off"), timed([&] { ds.setFiltered(false); }));
    step(QStringLiteral("diary: partial Locate (no match)"), timed([&] {
           // With no match, the search has to visit every row, which is the worst case for a
           // partial locate.
           QVERIFY(!ds.locate(QStringLiteral("BNONEV"), QStringLiteral("nincs ilyen"), LocateOptions::search()));
         }));
    step(QStringLiteral("diary: exact Locate of a key"), timed([&] {
           // IDs run from 1 to 500000, and the filter is off, so key 499999 exists and is visible.
           QVERIFY(ds.locate(QStringLiteral("ID_NAPLO"), 499999));
         }));
    step(QStringLiteral("diary: edit + post (recalc, new index text)"), timed([&] {
           ds.edit();
           // This text is not among the BNO names, so the step measures adding a new index text.
           ds.fieldByName(QStringLiteral("BNONEV")).setValue(QStringLiteral("Új diagnózis név"));
           ds.post();
         }));
    step(QStringLiteral("diary: edit + post (known text)"), timed([&] {
           ds.edit();
           ds.fieldByName(QStringLiteral("MENNYISEG")).setValue(61);
           // BNO row 2 is named "Szorongás 2" (2 mod 5 = 2), so this text already exists in the
           // data.
           ds.fieldByName(QStringLiteral("BNONEV")).setValue(QStringLiteral("Szorongás 2"));
           ds.post();
         }));
    // recalculate runs the calc handler once for each of the 500,000 rows, so it is reported but
    // not bound.
    step(QStringLiteral("diary: recalculate all rows"), timed([&] { ds.recalculate(); }), false);
    step(QStringLiteral("diary: scroll 1000 rows"), timed([&] {
           for (int i = 0; i < 1000; ++i) ds.next();
         }));
    step(QStringLiteral("diary: format a grid page (40 rows)"), timed([&] {
           QString s;
           // Formats every field of 40 rows, that is 40 × fieldCount() calls to displayTextAt.
           for (int r = 0; r < 40; ++r)
             for (int f = 0; f < ds.fieldCount(); ++f) s += ds.displayTextAt(r, f);
         }));

    // Qt runs test functions in declaration order, so steps_ also holds the clientsOpen steps.
    // They are checked here only after every time has been printed.
    for (const auto& [name, ms] : steps_) QVERIFY2(ms < 200, qPrintable(name));
    // Only the diary open is bound by a ratio. The clients ratio is printed without being checked.
    QVERIFY2(ratio <= 1.3, qPrintable(QStringLiteral("open ratio %1").arg(ratio)));
  }
};

// The test runs under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataSetPerf)
#include "tst_dataset_perf.moc"
