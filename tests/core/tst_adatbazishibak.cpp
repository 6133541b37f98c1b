// The failures of the database a clerk can meet, provoked on real
// databases and shown through the program's one message route: its
// meaning in Hungarian first, the database's own words below it.
// - a database set read-only (gfix -mode read_only);
// - a key another workstation stored a moment before (a period of a
//   diagnosis code added on two workstations);
// - a full disk (the database on a small tmpfs filled to the last byte;
//   the test mounts it and so must run as root, else that case skips).
// A row another workstation changed or holds, and a connection that broke,
// are tried on a database server with two workstations (tst_server).

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

#include "ClientDataSet.h"
#include "DatabaseError.h"
#include "DmFixture.h"
#include "FullDisk.h"
#include "Informacio.h"
#include "Rutin.h"
#include "Udm.h"
#include "Uzenet.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The told text: the meaning, a blank line, then the database's words.
bool MeaningFirst(const QString& told, const char* meaning, const char* words) {
  return told.startsWith(S(meaning) + S("\n\n")) && told.contains(S(words), Qt::CaseInsensitive);
}

}  // namespace

class TestAdatbazisHibak : public QObject {
  Q_OBJECT

  QStringList told_;   // the program's message box
  QStringList plain_;  // the data module's own messages

  // A country added and saved, as the reference-data sheet saves it.
  void AddCountry(const QString& name) {
    platform::ClientDataSet& countries = *dm->cdsOrszag;
    rutin::OpenOrRefresh(countries);
    countries.append();
    countries.fieldByName(S("NEV")).setValue(name);
    countries.post();
    rutin::ApplyOrCancelUpdates(countries);
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    TformInformacio::interceptor = [this](const QString& t) { told_ << t; };
  }
  void cleanupTestCase() { TformInformacio::interceptor = nullptr; }
  void init() {
    told_.clear();
    plain_.clear();
  }

  // What the driver's words and SQLCODE mean: one SQLCODE stands for
  // several errors, of which only some are the clerk's to know.
  void faultOfTheDriversError_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sqlCode");
    QTest::addColumn<int>("fault");
    using F = platform::DatabaseFault;
    QTest::newRow("read-only database")
        << S("attempted update on read-only database") << -817 << int(F::ReadOnly);
    QTest::newRow("update in a read-only transaction")
        << S("attempted update during read-only transaction") << -817 << int(F::Other);
    QTest::newRow("duplicate key")
        << S("violation of PRIMARY or UNIQUE KEY constraint \"PK_ORSZAG\" on table \"ORSZAG\"")
        << -803 << int(F::DuplicateKey);
    QTest::newRow("update conflict")
        << S("deadlock update conflicts with concurrent update") << -913 << int(F::Conflict);
    QTest::newRow("lost connection, by the words")
        << S("Error writing data to the connection.") << -902 << int(F::ConnectionLost);
  }
  void faultOfTheDriversError() {
    QFETCH(QString, text);
    QFETCH(int, sqlCode);
    QFETCH(int, fault);
    QCOMPARE(int(platform::DatabaseFaultOf(text, sqlCode)), fault);
  }

  // The database set read-only: a save and a statement are refused, and
  // the clerk reads why.
  void readOnlyDatabase() {
    const QString gfix = QStandardPaths::findExecutable(S("gfix"));
    QVERIFY2(!gfix.isEmpty(), "gfix (firebird3.0-utils) is missing");
    const QString file = testdb::copyOfUpgraded(S("csakolvashato"));
    QProcess p;
    p.start(gfix, {S("-mode"), S("read_only"), S("-user"), S("SYSDBA"), file});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    auto module = testdb::openDm(file, &plain_);

    AddCountry(S("Csakolvashatónia"));
    QCOMPARE(told_.size(), 1);
    QVERIFY2(MeaningFirst(told_.first(), platform::ReadOnlyDatabaseText,
                          "attempted update on read-only database"),
             qPrintable(told_.first()));
    QVERIFY(!dm->cdsOrszag->updatesPending());

    told_.clear();
    QVERIFY(!uzenet::Guarded([] { dm->NextId(S("GEN_UGYFEL")); }));
    QCOMPARE(told_.size(), 1);
    QVERIFY2(MeaningFirst(told_.first(), platform::ReadOnlyDatabaseText, "read-only database"),
             qPrintable(told_.first()));
    QCOMPARE(plain_, QStringList());
    module.reset();
  }

  // Another workstation stored the client's period of a code a moment
  // before: the second one is refused as a key there already.
  void keyStoredByAnotherWorkstation() {
    auto module = testdb::openDm(testdb::copyOfUpgraded(S("kettoskulcs")), &plain_);
    QVERIFY(dm->ExecSql(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Skizofrénia')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (1, 'Kovács Anna')")));
    platform::ClientDataSet& periods = *dm->cdsUgyfelBNO;
    periods.setParam(S("UGYFEL"), 1, QMetaType::Int);
    rutin::OpenOrRefresh(periods);
    QVERIFY(periods.isEmpty());
    // The other workstation.
    QVERIFY(dm->ExecSql(S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1, 901)")));
    periods.append();
    periods.fieldByName(S("ID_UGYFEL")).setValue(1);
    periods.fieldByName(S("ID_BNO")).setValue(901);
    periods.post();
    rutin::ApplyOrCancelUpdates(periods);
    QCOMPARE(told_.size(), 1);
    QVERIFY2(MeaningFirst(told_.first(), platform::DuplicateKeyText,
                          "violation of PRIMARY or UNIQUE KEY constraint"),
             qPrintable(told_.first()));
    QCOMPARE(plain_, QStringList());
    module.reset();
  }

  // The disk the database lies on is full: a save that needs more room is
  // refused, and the clerk reads why.
  void fullDisk() {
    const QString source = testdb::copyOfUpgraded(S("teledisk"));
    const qint64 size = QFileInfo(source).size();
    testdisk::FullDisk disk(QString::number(size / 1024 + 512) + u'k');
    if (!disk.mounted()) QSKIP(qPrintable(disk.whyNot()));
    const QString file = disk.path(S("teledisk.fdb"));
    QVERIFY(QFile::copy(source, file));
    auto module = testdb::openDm(file, &plain_);
    QVERIFY(disk.fill());
    // Rows enough to need pages the file does not have yet.
    platform::ClientDataSet& countries = *dm->cdsOrszag;
    rutin::OpenOrRefresh(countries);
    for (int i = 0; i < 4000; ++i) {
      countries.append();
      countries.fieldByName(S("NEV")).setValue(S("Ország %1 ").arg(i).leftJustified(30, u'x'));
      countries.post();
    }
    rutin::ApplyOrCancelUpdates(countries);
    QCOMPARE(told_.size(), 1);
    QVERIFY2(MeaningFirst(told_.first(), platform::DiskFullText, "No space left on device"),
             qPrintable(told_.first()));
    module.reset();
  }
};

QTEST_MAIN(TestAdatbazisHibak)
#include "tst_adatbazishibak.moc"
