// The transaction guard against a real embedded Firebird database: what a
// block writes stays only when the block commits; any other way out of the
// block (an early return, an exception) rolls it back; a guard inside a
// transaction that another guard owns joins it and leaves the decision to
// the owner; a commit the database refuses is reported and rolled back.

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

#include "FieldDef.h"
#include "TestDb.h"
#include "Transaction.h"

using platform::Transaction;

namespace {

const QString kConn = QStringLiteral("tst_transaction");

// A table to write, and a commit trigger that refuses the commit of a
// transaction that set its FAIL context variable (the way a rule checked
// at commit refuses).
const char* const kScript = R"SQL(
CREATE TABLE SOR (ID INTEGER NOT NULL PRIMARY KEY, NEV VARCHAR(20));
CREATE EXCEPTION E_COMMIT 'A véglegesítés nem engedélyezett.';
SET TERM ^ ;
CREATE TRIGGER T_COMMIT ON TRANSACTION COMMIT AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'FAIL') = '1') THEN EXCEPTION E_COMMIT;
END^
SET TERM ; ^
)SQL";

}  // namespace

class TestTransaction : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

  QSqlDatabase db() { return QSqlDatabase::database(kConn, false); }

  void insert(int id, const char* name) {
    QSqlQuery q(db());
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO SOR (ID, NEV) VALUES (%1, '%2')")
                        .arg(id)
                        .arg(QString::fromUtf8(name))),
             qPrintable(q.lastError().text()));
  }
  // The rows as a fresh transaction of the connection sees them.
  QList<int> stored() {
    QList<int> ids;
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("SELECT ID FROM SOR ORDER BY ID"))) {
      qWarning() << q.lastError().text();
      return {-1};
    }
    while (q.next()) ids << q.value(0).toInt();
    return ids;
  }
  void makeCommitFail() {
    QSqlQuery q(db());
    // The value is set when the row is fetched.
    QVERIFY(q.exec(QStringLiteral(
        "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'FAIL', '1') FROM RDB$DATABASE")));
    QVERIFY(q.next());
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    const QString file = dir_.filePath(QStringLiteral("transaction.fdb"));
    QString error;
    QVERIFY2(testdb::createDatabase(file, QString::fromUtf8(kScript), &error), qPrintable(error));
    QVERIFY(testdb::open(file, kConn).isOpen());
  }
  void cleanupTestCase() {
    db().close();
    QSqlDatabase::removeDatabase(kConn);
  }
  void init() {
    QSqlQuery q(db());
    QVERIFY(q.exec(QStringLiteral("DELETE FROM SOR")));
    QVERIFY(!Transaction::isOpen(db()));
  }
  void cleanup() { QVERIFY(!Transaction::isOpen(db())); }

  void committedWorkStays() {
    {
      Transaction tr(db());
      QVERIFY(!tr.joined());
      QVERIFY(tr.active());
      QVERIFY(Transaction::isOpen(db()));
      insert(1, "egy");
      insert(2, "kettő");
      tr.commit();
      QVERIFY(!tr.active());
      QVERIFY(!Transaction::isOpen(db()));
    }
    QCOMPARE(stored(), (QList<int>{1, 2}));
  }

  // Leaving the block without commit(), or with an explicit rollback(),
  // leaves the database as it was.
  void leavingWithoutCommitRollsBack() {
    {
      Transaction tr(db());
      insert(1, "egy");
    }
    QCOMPARE(stored(), QList<int>());
    {
      Transaction tr(db());
      insert(2, "kettő");
      tr.rollback();
      QVERIFY(!tr.active());
      tr.commit();  // nothing left to commit
    }
    QCOMPARE(stored(), QList<int>());
  }

  void anExceptionRollsBack() {
    bool caught = false;
    try {
      Transaction tr(db());
      insert(1, "egy");
      insert(2, "kettő");
      throw std::runtime_error("a második lépés nem sikerült");
    } catch (const std::runtime_error&) {
      caught = true;
    }
    QVERIFY(caught);
    QCOMPARE(stored(), QList<int>());
    // The connection takes the next transaction as usual.
    Transaction tr(db());
    insert(3, "három");
    tr.commit();
    QCOMPARE(stored(), QList<int>{3});
  }

  // An inner guard joins the outer one: its commit and its rollback leave
  // the outer transaction alone; the owner decides about the whole.
  void anInnerGuardJoinsTheOuterTransaction_data() {
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::newRow("both commit") << true << true;
    QTest::newRow("inner gives up, outer commits") << false << true;
    QTest::newRow("inner commits, outer gives up") << true << false;
  }
  void anInnerGuardJoinsTheOuterTransaction() {
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    {
      Transaction outer(db());
      insert(1, "külső");
      {
        Transaction inner(db());
        QVERIFY(inner.joined());
        QVERIFY(!inner.active());
        insert(2, "belső");
        if (innerCommits) inner.commit();
      }
      QVERIFY(outer.active());
      QVERIFY(Transaction::isOpen(db()));
      insert(3, "külső");
      if (outerCommits) outer.commit();
    }
    QCOMPARE(stored(), outerCommits ? (QList<int>{1, 2, 3}) : QList<int>());
  }

  // A commit the database refuses throws with the database's message and
  // rolls the work back.
  void aRefusedCommitIsReported() {
    QString reason;
    {
      Transaction tr(db());
      insert(1, "egy");
      makeCommitFail();
      try {
        tr.commit();
      } catch (const platform::DataSetError& e) {
        reason = e.message();
      }
      QVERIFY(!tr.active());
    }
    QVERIFY2(reason.contains(QStringLiteral("E_COMMIT")) ||
                 reason.contains(QStringLiteral("A véglegesítés nem engedélyezett.")),
             qPrintable(reason));
    QCOMPARE(stored(), QList<int>());
    QVERIFY(!Transaction::isOpen(db()));
    // The connection goes on with the next transaction.
    Transaction next(db());
    insert(2, "kettő");
    next.commit();
    QCOMPARE(stored(), QList<int>{2});
  }

  // A connection that cannot begin a transaction is reported at once.
  void aClosedConnectionCannotBegin() {
    const QString name = kConn + QStringLiteral("-zart");
    {
      QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
      QVERIFY_THROWS_EXCEPTION(platform::DataSetError, Transaction{closed});
      QVERIFY(!Transaction::isOpen(closed));
    }
    QSqlDatabase::removeDatabase(name);
  }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
