// The prepared statement with named parameters against a real database:
// prepared once and run with other values, names matched without regard to
// case, a name used twice bound once, a missing value bound as NULL, a
// colon inside a literal left alone, and the database's message on failure.

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "SampleDb.h"
#include "SqlParams.h"

using platform::SqlParams;
using platform::Statement;

// Each test gets its own connection named "stmt" from the fixture in init() and gives it up in
// cleanup(), while initTestCase() prepares the database once for the whole run.
class TstStatement : public QObject {
  Q_OBJECT
  sampledb::Fixture fixture_;
  QSqlDatabase db_;

  // Returns the first column of each row as text, with SQL NULL shown as "NULL"; if the query
  // fails, the list holds only the error text, so a QCOMPARE against it prints the database's
  // message.
  QStringList column(const QString& sql) {
    QSqlQuery q(db_);
    QStringList out;
    if (!q.exec(sql)) return {q.lastError().text()};
    while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
  }

 private slots:
  void initTestCase() {
    QString error;
    QVERIFY2(fixture_.init(&error), qPrintable(error));
  }
  void init() { db_ = fixture_.open(QStringLiteral("stmt")); }
  void cleanup() {
    // The member copy is dropped before the fixture closes the connection by name, so this object
    // holds no handle to it at that point.
    db_ = QSqlDatabase();
    sampledb::Fixture::close(QStringLiteral("stmt"));
  }

  void preparedOnceRunWithOtherValues() {
    Statement ins(db_);
    // The parameters are set as "ID", "nev" and "TAJ" but appear here as :id, :NEV/:nev and :Taj,
    // so matching ignores case and :NEV and :nev take one value; the "10:30" inside the quoted
    // literal must stay text and not become a parameter.
    QVERIFY2(ins.prepare(QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, TAJSZAM, \"COMMENT\") "
                                        "VALUES (:id, :NEV, :Taj, 'idő: 10:30 ' || :nev)")),
             qPrintable(ins.error()));
    const QStringList names{"Ábel Ödön", "Zentai Ágnes", "Kis Éva"};
    for (int i = 0; i < names.size(); ++i) {
      SqlParams p;
      p.set(QStringLiteral("ID"), 100 + i, QMetaType::Int);
      p.set(QStringLiteral("nev"), names[i]);
      // The third row never sets TAJ, so that row expects NULL in TAJSZAM.
      if (i != 2) p.set(QStringLiteral("TAJ"), QStringLiteral("12345678%1").arg(i));
      QVERIFY2(ins.exec(p), qPrintable(ins.error()));
    }
    // COALESCE turns the missing TAJSZAM into the text "NULL", and ORDER BY gives rows 100, 101
    // and 102 in the order they were written.
    QCOMPARE(column("SELECT NEV || '|' || COALESCE(TAJSZAM, 'NULL') || '|' || \"COMMENT\" FROM UGYFEL "
                    "WHERE ID_UGYFEL >= 100 ORDER BY ID_UGYFEL"),
             QStringList({"Ábel Ödön|123456780|idő: 10:30 Ábel Ödön",
                          "Zentai Ágnes|123456781|idő: 10:30 Zentai Ágnes",
                          "Kis Éva|NULL|idő: 10:30 Kis Éva"}));
  }

  void firstValue_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a row") << 2 << QVariant(QStringLiteral("Ödön Ede"));
    QTest::newRow("no row") << 99 << QVariant();
  }
  void firstValue() {
    QFETCH(int, client);
    QFETCH(QVariant, value);
    Statement sel(db_);
    QVERIFY(sel.prepare(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = :ID")));
    // the same statement twice: the first result is closed before the next run
    for (int run = 0; run < 2; ++run) {
      // Each brace holds a name, a type and a value; the loop runs twice to show that the first
      // result is closed before the next exec.
      QVERIFY2(sel.exec({{QStringLiteral("ID"), QMetaType::Int, client}}), qPrintable(sel.error()));
      const auto v = sel.firstValue();
      // For client 99 no row exists, so firstValue() must return an empty optional, matching the
      // invalid QVariant.
      QCOMPARE(v.has_value(), value.isValid());
      if (v) QCOMPARE(v->toString(), value.toString());
    }
  }

  void failuresGiveTheDatabasesMessage() {
    Statement bad(db_);
    // NINCS is not a column, so prepare fails and the error names it.
    QVERIFY(!bad.prepare(QStringLiteral("SELECT NINCS FROM UGYFEL WHERE ID_UGYFEL = :ID")));
    QVERIFY2(bad.error().contains(QStringLiteral("NINCS")), qPrintable(bad.error()));
    Statement ins(db_);
    QVERIFY(ins.prepare(QStringLiteral("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, MENNYISEG) "
                                       "VALUES (:ID, :UGYFEL, :M)")));
    // MENNYISEG = -5 must be refused by the database; the count below confirms that row 900 was
    // not left behind.
    QVERIFY(!ins.exec({{QStringLiteral("ID"), QMetaType::Int, 900},
                       {QStringLiteral("UGYFEL"), QMetaType::Int, 1},
                       {QStringLiteral("M"), QMetaType::Int, -5}}));
    QVERIFY2(ins.error().contains(QStringLiteral("CHECK"), Qt::CaseInsensitive) ||
                 ins.error().contains(QStringLiteral("validation"), Qt::CaseInsensitive),
             qPrintable(ins.error()));
    QCOMPARE(column("SELECT COUNT(*) FROM NAPLO WHERE ID_NAPLO = 900"), QStringList{"0"});
  }
};

QTEST_MAIN(TstStatement)
#include "tst_statement.moc"
