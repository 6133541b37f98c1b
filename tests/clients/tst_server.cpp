// Several workstations on one database server. The test starts Debian's
// Firebird 3 server itself (/usr/sbin/firebird of firebird3.0-server) on
// 127.0.0.1, with a port, configuration, security database, lock and
// temporary folder of its own, never the system's service, and stops it
// at the end; it skips only when that server cannot be started at all.
// Two data modules, as two workstations, connect to one database through
// it ("127.0.0.1/port:path"): their statements run read committed, the
// same client saved from both keeps both saves or refuses the second with
// a reason and keeps it for another try, and a server stopped in the
// middle of a save leaves the program running, the user told, and nothing
// of the save in the database.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <future>
#include <memory>
#include <thread>

#include <signal.h>
#include <sys/prctl.h>

#include "DatabaseError.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "ReadCommitted.h"
#include "Transaction.h"
#include "Udm.h"
#include "Uzenet.h"

namespace {

const char* const ServerBinary = "/usr/sbin/firebird";
const char* const Isql = "/usr/bin/isql-fb";
const char* const Password = "radezid1";

QByteArray Text(const QString& s) { return s.toUtf8(); }

bool WriteFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Copies the named files of one folder into another (made when missing).
bool CopyFiles(const QString& from, const QString& to, std::initializer_list<const char*> names) {
  if (!QDir().mkpath(to)) return false;
  for (const char* n : names) {
    const QString name = QString::fromLatin1(n);
    if (!QFile::copy(QFileInfo(from + u'/' + name).canonicalFilePath(), to + u'/' + name))
      return false;
  }
  return true;
}

// One Firebird server process of the test's own.
class FirebirdServer {
 public:
  ~FirebirdServer() { Stop(); }

  bool Start(QString* why) {
    if (!QFile::exists(QString::fromLatin1(ServerBinary)) ||
        !QFile::exists(QString::fromLatin1(Isql))) {
      *why = QStringLiteral("%1 or %2 is missing (packages firebird3.0-server, firebird3.0-utils)")
                 .arg(QLatin1StringView(ServerBinary), QLatin1StringView(Isql));
      return false;
    }
    if (!root_.isValid()) {
      *why = QStringLiteral("no temporary folder");
      return false;
    }
    {
      QTcpServer probe;  // a free port of the loopback
      if (!probe.listen(QHostAddress::LocalHost, 0)) {
        *why = QStringLiteral("no free port");
        return false;
      }
      port_ = probe.serverPort();
    }
    const QString dir = root_.path();
    QDir().mkpath(dir + QStringLiteral("/lock"));
    QDir().mkpath(dir + QStringLiteral("/tmp"));
    const QString security = dir + QStringLiteral("/security3.fdb");
    // The server reads firebird.conf, databases.conf, plugins.conf and its
    // messages from the folder FIREBIRD names, and looks for its character
    // sets and external functions under it: copies of the package's.
    const QString libDir = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
    if (!WriteFile(dir + QStringLiteral("/firebird.conf"),
                   Text(QStringLiteral("RemoteServicePort = %1\n"
                                       "RemoteBindAddress = 127.0.0.1\n"
                                       "SecurityDatabase = %2\n"
                                       "ServerMode = Super\n"
                                       "UdfAccess = Restrict UDF\n"
                                       "GuardianOption = 0\n")
                            .arg(port_)
                            .arg(security))) ||
        !WriteFile(dir + QStringLiteral("/databases.conf"),
                   Text(QStringLiteral("security.db = %1\n").arg(security))) ||
        !QFile::link(libDir + QStringLiteral("/firebird.msg"), dir + QStringLiteral("/firebird.msg")) ||
        // character sets and external functions are looked for under the
        // root, and taken only from files that really lie there
        !CopyFiles(libDir + QStringLiteral("/intl"), dir + QStringLiteral("/intl"), {"libfbintl.so"}) ||
        !CopyFiles(libDir + QStringLiteral("/lib"), dir + QStringLiteral("/lib"), {"libib_util.so"}) ||
        !CopyFiles(libDir + QStringLiteral("/UDF"), dir + QStringLiteral("/UDF"), {"ib_udf.so", "fbudf.so"}) ||
        !QFile::link(QStringLiteral("/etc/firebird/3.0/plugins.conf"),
                     dir + QStringLiteral("/plugins.conf"))) {
      *why = QStringLiteral("cannot write the server's configuration in %1").arg(dir);
      return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), dir);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), dir + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), dir + QStringLiteral("/tmp"));
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));

    // A security database of its own with the administrator's password.
    QProcess isql;
    isql.setProcessEnvironment(env);
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QString::fromLatin1(Isql), {QStringLiteral("-q"), QStringLiteral("-user"),
                                           QStringLiteral("SYSDBA")});
    isql.write(Text(QStringLiteral("CREATE DATABASE '%1'; COMMIT; CREATE USER SYSDBA PASSWORD "
                                   "'%2' USING PLUGIN Srp; COMMIT;\n")
                        .arg(security, QLatin1StringView(Password))));
    isql.closeWriteChannel();
    if (!isql.waitForFinished(30000) || isql.exitCode() != 0 || !QFile::exists(security)) {
      *why = QStringLiteral("the security database was not made: ") +
             QString::fromLocal8Bit(isql.readAll());
      return false;
    }

    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::ForwardedChannels);
    // Gone with the test, even when the test dies.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start(QString::fromLatin1(ServerBinary), {});
    if (!server_.waitForStarted(10000)) {
      *why = QStringLiteral("the server did not start: ") + server_.errorString();
      return false;
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
      QTcpSocket s;
      s.connectToHost(QHostAddress::LocalHost, port_);
      if (s.waitForConnected(200)) return true;
      if (server_.state() == QProcess::NotRunning) break;
      QThread::msleep(50);
    }
    *why = QStringLiteral("the server does not listen on port %1").arg(port_);
    Stop();
    return false;
  }

  // Stops the server as a shutdown of its machine does (SIGTERM).
  void Stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(15000)) {
      server_.kill();
      server_.waitForFinished(5000);
    }
  }
  bool Running() const { return server_.state() != QProcess::NotRunning; }

  QString Location(const QString& file) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(port_).arg(file);
  }

 private:
  QTemporaryDir root_;
  quint16 port_ = 0;
  QProcess server_;
};

}  // namespace

// Another workstation, in a thread of its own: changes one row and keeps
// its transaction open for holdMs before it commits.
class RowHolder {
 public:
  RowHolder(const QString& location, const QString& update, int holdMs)
      : thread_([this, location, update, holdMs] { Run(location, update, holdMs); }) {
    held_.get_future().wait();
  }
  ~RowHolder() { Finish(); }
  // Waits for the commit; the other workstation's error, if any.
  QString Finish() {
    if (thread_.joinable()) thread_.join();
    return error_;
  }

 private:
  void Run(const QString& location, const QString& update, int holdMs) {
    const QString name = QStringLiteral("masik%1").arg(quintptr(this));
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
      db.setDatabaseName(location);
      db.setUserName(QStringLiteral("SYSDBA"));
      db.setPassword(QString::fromLatin1(Password));
      db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
      if (!db.open() || !db.transaction()) {
        error_ = db.lastError().text();
        held_.set_value();
      } else {
        QSqlQuery q(db);
        if (!q.exec(update)) error_ = q.lastError().text();
        held_.set_value();
        QThread::msleep(holdMs);
        if (!db.commit()) error_ = db.lastError().text();
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(name);
  }
  std::promise<void> held_;
  QString error_;
  std::thread thread_;  // last: started when the rest is ready
};

class TestServer : public QObject {
  Q_OBJECT
  FirebirdServer server_;
  QString file_;
  std::unique_ptr<Tdm> a_, b_;  // two workstations
  QStringList told_;            // the message box
  QStringList messages_;        // the data modules' own messages

  std::unique_ptr<Tdm> Workstation() {
    auto m = std::make_unique<Tdm>();
    m->DbLocation = server_.Location(file_);
    m->showMessage = [this](const QString& t) { messages_ << t; };
    m->Open();
    return m;
  }
  // A column of client 1 as the database holds it, read by workstation a.
  QString Column(const char* column, int id = 1) {
    platform::SqlParams p;
    p.set(QStringLiteral("ID"), id);
    return a_->SelectValueParams(
                 QStringLiteral("SELECT %1 FROM UGYFEL WHERE ID_UGYFEL = :ID").arg(QLatin1StringView(column)),
                 p, QVariant())
        .toString();
  }
  // Puts the workstation's client list on client id in edit state.
  static platform::ClientDataSet& EditClient(Tdm& m, int id) {
    platform::ClientDataSet& list = *m.cdsUgyfel;
    list.setParam(QStringLiteral("BNO"), 0);
    if (!list.isActive()) list.open();
    list.refresh();
    if (!list.locate(QStringLiteral("ID_UGYFEL"), id, m.LocateExact))
      qFatal("client %d not listed", id);
    list.edit();
    return list;
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QElapsedTimer t;
    t.start();
    QString why;
    if (!server_.Start(&why)) QSKIP(qPrintable(QStringLiteral("no Firebird server: ") + why));
    const qint64 started = t.elapsed();
    qputenv("ISC_USER", "SYSDBA");
    qputenv("ISC_PASSWORD", Password);
    file_ = testdb::copyOfUpgraded(QStringLiteral("kiszolgalo"));
    t.restart();
    a_ = Workstation();
    b_ = Workstation();
    qInfo("server started in %lld ms, two workstations connected in %lld ms", started,
          t.elapsed());
    dm = a_.get();
    QVERIFY(a_->ExecSql(QStringLiteral(
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV, CIM, COMMENT) VALUES (1, 'Kovács Anna', 'Fő utca 1.', NULL)")));
    QVERIFY(a_->ExecSql(QStringLiteral(
        "INSERT INTO UGYFEL (ID_UGYFEL, NEV, CIM) VALUES (2, 'Nagy Éva', 'Kert utca 3.')")));
    formInformacio = new TformInformacio;
    TformInformacio::interceptor = [this](const QString& text) { told_ << text; };
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    delete formInformacio;
    formInformacio = nullptr;
    a_.reset();
    b_.reset();
    dm = nullptr;
    server_.Stop();
  }
  void init() {
    told_.clear();
    messages_.clear();
  }

  // A statement of ExecSql through the server runs read committed, and what
  // one workstation commits the other reads at once.
  void statementsRunReadCommitted() {
    QVERIFY(b_->ExecSql(QStringLiteral(
        "INSERT INTO TMPUGYFEL (ID_WORK, ID_UGYFEL) SELECT -5, T.MON$ISOLATION_MODE FROM "
        "MON$TRANSACTIONS T WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION")));
    QCOMPARE(a_->SelectValue(QStringLiteral("SELECT ID_UGYFEL FROM TMPUGYFEL WHERE ID_WORK = -5"), 0)
                 .toInt(),
             2);
    QVERIFY(messages_.isEmpty());
  }

  // Both workstations change the same client, one after the other: each
  // save writes the fields it changed, so neither is lost; where both
  // changed one field, the later save is what stays (rows are found by
  // their key), and both lists show it after a refresh.
  void sameClientSavedOneAfterTheOther() {
    platform::ClientDataSet& onA = EditClient(*a_, 1);
    platform::ClientDataSet& onB = EditClient(*b_, 1);
    onA.fieldByName(QStringLiteral("NEV")).setValue(QStringLiteral("Kovács Anna Mária"));
    onA.post();
    onB.fieldByName(QStringLiteral("CIM")).setValue(QStringLiteral("Kossuth utca 2."));
    onB.post();
    QCOMPARE(onA.applyUpdates(-1), 0);
    QCOMPARE(onB.applyUpdates(-1), 0);
    QCOMPARE(Column("NEV"), QStringLiteral("Kovács Anna Mária"));
    QCOMPARE(Column("CIM"), QStringLiteral("Kossuth utca 2."));

    EditClient(*a_, 1).fieldByName(QStringLiteral("NEV")).setValue(QStringLiteral("Első Anna"));
    EditClient(*b_, 1).fieldByName(QStringLiteral("NEV")).setValue(QStringLiteral("Második Anna"));
    a_->cdsUgyfel->post();
    b_->cdsUgyfel->post();
    QCOMPARE(a_->cdsUgyfel->applyUpdates(-1), 0);
    QCOMPARE(b_->cdsUgyfel->applyUpdates(-1), 0);
    QCOMPARE(Column("NEV"), QStringLiteral("Második Anna"));
    a_->cdsUgyfel->refresh();
    QVERIFY(a_->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 1, a_->LocateExact));
    QCOMPARE(a_->cdsUgyfel->fieldByName(QStringLiteral("NEV")).asString(),
             QStringLiteral("Második Anna"));
  }

  // The same client saved from both at the same moment: while the first
  // save's transaction is still open the second waits for it, then is
  // refused, because the row changed under it; the user is told why in
  // Hungarian, the change stays pending, and saving again applies it.
  void sameClientSavedAtTheSameMoment() {
    RowHolder other(server_.Location(file_),
                    QStringLiteral("UPDATE UGYFEL SET COMMENT = 'A másik gépről' WHERE ID_UGYFEL = 1"),
                    800);

    platform::ClientDataSet& onB = EditClient(*b_, 1);
    onB.fieldByName(QStringLiteral("COMMENT")).setValue(QStringLiteral("B gépről"));
    onB.post();
    QElapsedTimer waited;
    waited.start();
    const int refused = onB.applyUpdates(-1);
    const qint64 ms = waited.elapsed();
    const QString otherError = other.Finish();
    QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
    QCOMPARE(refused, 1);
    QVERIFY2(ms >= 500, qPrintable(QString::number(ms)));  // it waited for the other save
    // In Hungarian first, the database's words below.
    QVERIFY2(onB.lastError().startsWith(QString::fromUtf8(platform::ConcurrentChangeText) +
                                        QStringLiteral("\n\n")) &&
                 onB.lastError().contains(QStringLiteral("update conflicts with concurrent update")),
             qPrintable(onB.lastError()));
    QVERIFY(onB.updatesPending());
    QCOMPARE(Column("COMMENT"), QStringLiteral("A másik gépről"));

    QCOMPARE(onB.applyUpdates(-1), 0);
    QCOMPARE(Column("COMMENT"), QStringLiteral("B gépről"));
  }

  // A statement of the data module waits for a row another workstation
  // holds, but not without end: after the wait it is refused and the user
  // is told why. When the other workstation commits during the wait, the
  // statement runs (tried again at once: this server refuses the first
  // try as a conflict).
  void rowHeldByAnotherWorkstation() {
    platform::SqlParams p;
    p.set(QStringLiteral("CIM"), QStringLiteral("Liget utca 4."));
    const QString update = QStringLiteral("UPDATE UGYFEL SET CIM = :CIM WHERE ID_UGYFEL = 2");
    {
      RowHolder other(server_.Location(file_),
                      QStringLiteral("UPDATE UGYFEL SET CIM = 'Tartva' WHERE ID_UGYFEL = 2"), 2500);
      QElapsedTimer waited;
      waited.start();
      const platform::ReadCommittedResult r =
          platform::ExecReadCommitted(a_->database(), update, p, 1);
      const qint64 ms = waited.elapsed();
      QCOMPARE(r.outcome, platform::ReadCommittedResult::Failed);
      QVERIFY(r.conflict);
      // The wait ends (Firebird counts it in whole seconds, from the last tick)
      // long before the other workstation lets the row go.
      QVERIFY2(ms < 2400, qPrintable(QString::number(ms)));
      QCOMPARE(r.fault, platform::DatabaseFault::Conflict);  // by its codes
      const QString told = platform::DatabaseErrorText(r.error, QString(), {}, nullptr, r.fault);
      QVERIFY2(told.startsWith(QString::fromUtf8(platform::ConcurrentChangeText) +
                               QStringLiteral("\n\n")) &&
                   told.contains(QStringLiteral("deadlock")),
               qPrintable(told));
      QVERIFY(other.Finish().isEmpty());
    }
    QCOMPARE(Column("CIM", 2), QStringLiteral("Tartva"));
    {
      RowHolder other(server_.Location(file_),
                      QStringLiteral("UPDATE UGYFEL SET CIM = 'Rövid ideig' WHERE ID_UGYFEL = 2"), 500);
      QVERIFY(a_->ExecSqlParams(update, p));
      QVERIFY(other.Finish().isEmpty());
    }
    QCOMPARE(Column("CIM", 2), QStringLiteral("Liget utca 4."));
    QVERIFY(messages_.isEmpty());
  }

  // The server stops between two statements of one save: the save fails
  // with a message, the program keeps working (every later call fails
  // cleanly and is shown), and the database holds nothing of the save.
  void serverStoppedInTheMiddleOfASave() {
    platform::ClientDataSet& client = EditClient(*a_, 2);
    client.fieldByName(QStringLiteral("NEV")).setValue(QStringLiteral("Nagy Éva Mária"));
    client.post();
    platform::ClientDataSet& countries = *a_->cdsOrszag;
    if (!countries.isActive()) countries.open();
    countries.append();
    countries.fieldByName(QStringLiteral("NEV")).setValue(QStringLiteral("Félbehagyott ország"));
    countries.post();

    QString failure;
    {
      platform::Transaction save(a_->database());
      QCOMPARE(countries.applyUpdates(-1), 0);  // written, not yet committed
      server_.Stop();
      QVERIFY(!server_.Running());
      if (client.applyUpdates(-1) != 0) failure = client.lastError();
      else
        try {
          save.commit();
        } catch (const platform::DataSetError& e) {
          failure = e.message();
        }
    }
    const QString lost = QString::fromUtf8(platform::ConnectionLostText) + QStringLiteral("\n\n");
    QVERIFY2(failure.startsWith(lost) && failure.size() > lost.size(), qPrintable(failure));
    QVERIFY(client.updatesPending());

    // The program goes on: each later action is refused with a message.
    QVERIFY(!uzenet::Guarded([&] { a_->SelectValue(QStringLiteral("SELECT COUNT(*) FROM UGYFEL"), 0); }));
    QVERIFY(!uzenet::Guarded([&] { a_->ExecSql(QStringLiteral("DELETE FROM TMPUGYFEL")); }));
    QVERIFY(!uzenet::Guarded([&] { b_->cdsUgyfel->refresh(); }));
    QCOMPARE(told_.size(), 3);
    for (const QString& t : told_) QVERIFY2(t.startsWith(lost), qPrintable(t));
    a_.reset();
    b_.reset();

    // Nothing of the save reached the database.
    auto local = testdb::openDm(file_);
    QCOMPARE(local->SelectValue(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 2"), QString())
                 .toString(),
             QStringLiteral("Nagy Éva"));
    QCOMPARE(local->SelectValue(QStringLiteral("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Félbehagyott ország'"),
                                -1)
                 .toInt(),
             0);
    QCOMPARE(local->SelectValue(QStringLiteral("SELECT COMMENT FROM UGYFEL WHERE ID_UGYFEL = 1"), QString())
                 .toString(),
             QStringLiteral("B gépről"));
    local.reset();
    dm = nullptr;
  }
};

QTEST_MAIN(TestServer)
#include "tst_server.moc"
