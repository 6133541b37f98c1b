// The SQL console against a real database: statements are typed into the
// memo and started with " Indít" as a user does; queries fill the grid,
// commands run and are answered "Kész!" only when they really ran.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ModalTest.h"
#include "ClientDataSet.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Sql.h"
#include "Udm.h"


class TestSql : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  QStringList messages_;  // dm's plain message box
  QStringList informed_;  // the program's message box
  std::unique_ptr<TformSql> form_;
  QTemporaryDir dir_;

  QPlainTextEdit* memo() { return child<QPlainTextEdit>(form_.get(), "utasitas"); }
  QTableView* grid() { return child<QTableView>(form_.get(), "grid"); }

  // Types the statement and presses " Indít".
  void run(const QString& statement) {
    memo()->clear();
    memo()->setFocus();
    typeText(memo(), statement);
    QCOMPARE(memo()->toPlainText(), statement);
    QTest::mouseClick(child<QPushButton>(form_.get(), "btnOk"), Qt::LeftButton);
  }
  QVariant value(const QString& sql) { return dm->SelectValue(sql, QVariant()); }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("sql")), &messages_);
    TformInformacio::interceptor = [this](const QString& t) { informed_ << t; };
    // Two diary rows, so counts differ from 0 and 1.
    QVERIFY(dm->ExecSql(QStringLiteral(
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (1, 'Próba Péter')")));
    form_ = std::make_unique<TformSql>();
    form_->show();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    dm->askSaveFileName = nullptr;
    form_.reset();
    dm_.reset();
    dm = nullptr;
  }
  void init() {
    messages_.clear();
    informed_.clear();
  }

  void isQuery_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("query");
    QTest::newRow("upper") << "SELECT 1 FROM RDB$DATABASE" << true;
    QTest::newRow("lower") << "select 1 from rdb$database" << true;
    QTest::newRow("mixed") << "SeLeCt 1 from rdb$database" << true;
    QTest::newRow("leading space") << " select 1 from rdb$database" << false;
    QTest::newRow("leading line break") << "\nSELECT 1 FROM RDB$DATABASE" << false;
    QTest::newRow("update") << "UPDATE OPCIO SET HELYSEG = 'x'" << false;
    QTest::newRow("too short") << "SELEC" << false;
    QTest::newRow("empty") << "" << false;
  }
  void isQuery() {
    QFETCH(QString, statement);
    QFETCH(bool, query);
    QCOMPARE(TformSql::IsQuery(statement), query);
  }

  // A lower-case query shows its one column and one row.
  void lowerCaseQueryShowsItsResult() {
    run(QStringLiteral("select count(*) as DB from muvelet"));
    const int expected = value(QStringLiteral("SELECT COUNT(*) FROM MUVELET")).toInt();
    QVERIFY(expected > 1);
    QCOMPARE(messages_, QStringList());
    QAbstractItemModel* m = grid()->model();
    QCOMPARE(m->columnCount(), 1);
    QCOMPARE(m->rowCount(), 1);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DB"));
    QCOMPARE(m->index(0, 0).data().toString(), QString::number(expected));
  }

  // The grid takes the columns of whichever statement ran last.
  void columnsFollowTheStatement() {
    run(QStringLiteral("SELECT ID_MUVELET, LEIRAS FROM MUVELET WHERE ID_MUVELET IN (4, 5) "
                       "ORDER BY ID_MUVELET"));
    QCOMPARE(messages_, QStringList());
    QAbstractItemModel* m = grid()->model();
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("LEIRAS"));
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("Gondozottak nyilvántartása"));
    QCOMPARE(m->index(1, 1).data().toString(), QStringLiteral("Felhasználók nyilvántartása"));
  }

  // With a leading space the same query is a command: it runs, the grid
  // empties and the answer is "Kész!".
  void leadingSpaceRunsAsCommand() {
    run(QStringLiteral("select count(*) as DB from muvelet"));
    QCOMPARE(rows(grid()), 1);
    run(QStringLiteral(" select count(*) from muvelet"));
    QCOMPARE(messages_, QStringList{QStringLiteral("Kész!")});
    QVERIFY(!form_->cdsTabla()->isActive());
    QCOMPARE(rows(grid()), 0);
    QCOMPARE(columns(grid()), 0);
  }

  void commandChangesTheDatabase() {
    run(QStringLiteral("UPDATE UGYFEL SET NEV = 'Árvíztűrő Tükörfúrógép' WHERE ID_UGYFEL = 1"));
    QCOMPARE(messages_, QStringList{QStringLiteral("Kész!")});
    QCOMPARE(value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1")).toString(),
             QStringLiteral("Árvíztűrő Tükörfúrógép"));
  }

  // A command that never succeeds is reported, and not answered "Kész!".
  void failingCommandIsNotDone() {
    run(QStringLiteral("UPDATE NINCSILYENTABLA SET X = 1"));
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_.first(),
             QStringLiteral("Nincs végrehajtva: UPDATE NINCSILYENTABLA SET X = 1"));
    QVERIFY(!messages_.contains(QStringLiteral("Kész!")));
  }

  // A query the database refuses shows the database's reason in the
  // program's message box; the console stays usable with an empty grid.
  void failingQueryShowsTheError() {
    run(QStringLiteral("SELECT * FROM NINCSILYENTABLA"));
    QCOMPARE(messages_, QStringList());  // not the plain box, no "Kész!"
    QCOMPARE(informed_.size(), 1);
    QVERIFY2(informed_.first().contains(QStringLiteral("NINCSILYENTABLA")),
             qPrintable(informed_.first()));
    QVERIFY(!form_->cdsTabla()->isActive());
    QCOMPARE(rows(grid()), 0);
    QCOMPARE(columns(grid()), 0);
    QVERIFY(form_->isVisible());
    informed_.clear();
    run(QStringLiteral("SELECT 7 AS HET FROM RDB$DATABASE"));
    QCOMPARE(messages_, QStringList());
    QCOMPARE(informed_, QStringList());
    QCOMPARE(grid()->model()->index(0, 0).data().toString(), QStringLiteral("7"));
  }

  // "Mentés xls-ben" of the grid's pop-up menu saves the shown result.
  void exportSavesTheResult() {
    run(QStringLiteral("SELECT ID_MUVELET, LEIRAS FROM MUVELET"));
    const QString file = dir_.filePath(QStringLiteral("muvelet.xls"));
    QString proposed = QStringLiteral("unasked");
    dm->askSaveFileName = [&](const QString& p) {
      proposed = p;
      return file;
    };
    QAction* save = grid()->findChild<QAction*>(QStringLiteral("Mentsxlsben1"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Mentés xls-ben"));
    QVERIFY(grid()->actions().contains(save));
    save->trigger();
    QCOMPARE(proposed, QString());
    QCOMPARE(informed_, QStringList{QStringLiteral("A mentés befejeződött!")});
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An OLE2 compound file, as .xls workbooks are.
    QCOMPARE(f.read(4), QByteArray("\xD0\xCF\x11\xE0", 4));
  }

  // Each opening starts with an empty statement in focus; the last result
  // is kept until the next " Indít".
  void executeEmptiesTheStatement() {
    run(QStringLiteral("SELECT 1 AS EGY FROM RDB$DATABASE"));
    form_->hide();
    memo()->setPlainText(QStringLiteral("régi"));
    bool checked = false;
    whenModal([&](QWidget*) {
      checked = true;
      QCOMPARE(memo()->toPlainText(), QString());
      QCOMPARE(QApplication::focusWidget(), memo());
      QCOMPARE(rows(grid()), 1);
      QTest::mouseClick(child<QPushButton>(form_.get(), "btnBezaras"), Qt::LeftButton);
    }, form_.get());
    form_->Execute();
    QVERIFY(checked);
    QVERIFY(!form_->isVisible());
    form_->show();
  }

  // Enter on a focused " Bezárás" closes the console; it does not run the
  // statement typed (" Indít" is the default button only while no other
  // button has the focus).
  void enterOnBezarasRunsNothing() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    const QVariant before = value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1"));
    memo()->clear();
    memo()->setFocus();
    typeText(memo(), QStringLiteral("UPDATE UGYFEL SET NEV = 'Más Márton'"));
    auto* close = child<QPushButton>(form_.get(), "btnBezaras");
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    QVERIFY(!form_->isVisible());
    QCOMPARE(value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1")), before);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(informed_, QStringList());
  }
};

QTEST_MAIN(TestSql)
#include "tst_sql.moc"
