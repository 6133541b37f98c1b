// The program ends promptly and cleanly when its session ends around it:
// the display goes away, or SIGTERM, SIGHUP or SIGINT arrives. Each case
// starts the built program on a virtual screen of its own with a database
// of its own, waits for the login window (or logs in), ends it, and checks
// that it exited by itself within seconds (no crash signal) with a status
// that says why, and that another process can open the database at once.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

#include "DmFixture.h"
#include "VirtualScreen.h"

namespace {

// Runs an X client on the screen and returns its output.
QString XTool(const QString& display, const QString& program, const QStringList& args) {
  // The tool gets 5 seconds. Its standard output is returned whether or not it finished, and its
  // error output is dropped.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  p.setProcessEnvironment(env);
  p.start(program, args);
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Polls the whole window tree every 100 ms until some window's name contains the title.
bool WaitForWindow(const QString& display, const QString& title, int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    const QString tree = XTool(display, QStringLiteral("xwininfo"),
                               {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (tree.contains(title)) return true;
    QThread::msleep(100);
  }
  return false;
}

void Keys(const QString& display, const QStringList& args) {
  XTool(display, QStringLiteral("xdotool"), args);
}

}  // namespace

class TestEnding : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void endsCleanly_data();
  void endsCleanly();
  void startupFailureExitsNonZero();

 private:
  // A folder with a copy of the program, its settings.ini and database.
  struct Installation {
    // QTemporaryDir cannot be copied, so it is held by pointer to let Install return by value. The
    // folder is removed together with the Installation.
    std::unique_ptr<QTemporaryDir> dir;
    QString program;
    QString database;
  };
  Installation Install(const QString& dbPath);
  bool DatabaseOpensAtOnce(const QString& database);
};

void TestEnding::initTestCase() {
  // One missing tool skips every test in the class.
  for (const char* tool : {"Xvfb", "xwininfo", "xdotool", "isql-fb"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      QSKIP(qPrintable(QStringLiteral("%1 is not installed (tools/setup.sh installs it)")
                           .arg(QString::fromLatin1(tool))));
}

TestEnding::Installation TestEnding::Install(const QString& dbPath) {
  Installation in;
  in.dir = std::make_unique<QTemporaryDir>();
  in.program = in.dir->filePath(QStringLiteral("radezid"));
  // The copy keeps the program's permissions, so it can still be run. The settings.ini written
  // next to it points at the database, with CRLF line ends.
  QFile::copy(QStringLiteral(RADEZID_PROGRAM), in.program);
  QFile::setPermissions(in.program, QFile::permissions(QStringLiteral(RADEZID_PROGRAM)));
  // An empty path means a fresh copy of the upgraded test database.
  in.database = dbPath.isEmpty() ? testdb::copyOfUpgraded(QStringLiteral("ending")) : dbPath;
  QFile ini(in.dir->filePath(QStringLiteral("settings.ini")));
  if (ini.open(QIODevice::WriteOnly))
    ini.write("[Database]\r\nDBPath=" + QFile::encodeName(in.database) + "\r\n");
  return in;
}

// Another process opens the database and reads from it, within seconds.
bool TestEnding::DatabaseOpensAtOnce(const QString& database) {
  QTemporaryDir dir;
  QFile script(dir.filePath(QStringLiteral("q.sql")));
  if (!script.open(QIODevice::WriteOnly)) return false;
  script.write("CONNECT '" + QFile::encodeName(database) +
               "';\nSELECT 'kesz:' || COUNT(*) FROM MUVELET;\n");
  script.close();
  QProcess isql;
  isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"),
                                         script.fileName()});
  // The reader gets 10 seconds; after that it is killed, and a database still held counts as not
  // free.
  if (!isql.waitForFinished(10000)) {
    isql.kill();
    isql.waitForFinished();
    return false;
  }
  const QString out = QString::fromUtf8(isql.readAllStandardOutput());
  if (!out.contains(QStringLiteral("kesz:")))
    qWarning("isql: %s %s", qPrintable(out), isql.readAllStandardError().constData());
  // Success needs both exit code 0 and the marker text in the output.
  return isql.exitCode() == 0 && out.contains(QStringLiteral("kesz:"));
}

void TestEnding::endsCleanly_data() {
  QTest::addColumn<int>("sig");          // 0: the display goes away
  QTest::addColumn<bool>("loggedIn");
  // Death by signal is expected as 128 plus the signal number; SIGTERM (15) gives 143.
  QTest::addColumn<int>("status");      // the exit status expected, -1: any but 0

  QTest::newRow("display lost at the login") << 0 << false << -1;
  QTest::newRow("display lost after the login") << 0 << true << -1;
  QTest::newRow("SIGTERM at the login") << int(SIGTERM) << false << 128 + SIGTERM;
  QTest::newRow("SIGHUP at the login") << int(SIGHUP) << false << 128 + SIGHUP;
  QTest::newRow("SIGINT at the login") << int(SIGINT) << false << 128 + SIGINT;
  QTest::newRow("SIGTERM after the login") << int(SIGTERM) << true << 128 + SIGTERM;
}

void TestEnding::endsCleanly() {
  QFETCH(int, sig);
  QFETCH(bool, loggedIn);
  QFETCH(int, status);

  VirtualScreen screen;
  QVERIFY2(!screen.display().isEmpty(), "Xvfb did not start");
  const Installation in = Install(QString());

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), screen.display());
  // Removing the variable makes the program use the virtual X display rather than a platform
  // forced on the test's environment.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  program.setProcessEnvironment(env);
  // Merged channels put any crash output into the one text the failure message shows.
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(in.program, {});
  QVERIFY(program.waitForStarted());
  QVERIFY2(WaitForWindow(screen.display(), QStringLiteral("BEJELENTKEZÉS"), 60000),
           "no login window");
  if (loggedIn) {
    QThread::msleep(300);
    // Tab, the text "admin" and Return are sent to the login window, one tool run each.
    Keys(screen.display(), {QStringLiteral("key"), QStringLiteral("Tab")});
    Keys(screen.display(), {QStringLiteral("type"), QStringLiteral("admin")});
    Keys(screen.display(), {QStringLiteral("key"), QStringLiteral("Return")});
    QVERIFY2(WaitForWindow(screen.display(), QStringLiteral("MORVALIK NYILVÁNTARTÓ"), 10000),
             "no main window after the login");
    QThread::msleep(300);
    // Once logged in, the login window must be gone.
    QVERIFY(!XTool(screen.display(), QStringLiteral("xwininfo"),
                   {QStringLiteral("-root"), QStringLiteral("-tree")})
                 .contains(QStringLiteral("BEJELENTKEZÉS")));
  }

  QElapsedTimer t;
  // The timer starts just before the ending, so `took` measures only how long the program needs to
  // exit.
  t.start();
  if (sig == 0)
    screen.stop();
  else
    ::kill(pid_t(program.processId()), sig);
  const bool ended = program.waitForFinished(5000);
  const qint64 took = t.elapsed();
  // A program that did not end is killed, so it cannot outlive the test; its output is read
  // afterwards.
  if (!ended) {
    program.kill();
    program.waitForFinished();
  }
  const QByteArray output = program.readAll();
  QVERIFY2(ended, "the program did not end within 5 seconds");
  QVERIFY2(program.exitStatus() == QProcess::NormalExit,
           qPrintable(QStringLiteral("ended by a crash signal:\n") + QString::fromLocal8Bit(output)));
  if (status < 0)
    QVERIFY(program.exitCode() != 0);
  else
    QCOMPARE(program.exitCode(), status);
  qInfo("ended in %lld ms with status %d", took, program.exitCode());
  // Checked only after the exit, so it shows whether the program left the database free.
  QVERIFY2(DatabaseOpensAtOnce(in.database), "the database is not free for the next program");
}

// A start that cannot reach its database tells the user why and ends with
// a non-zero status.
void TestEnding::startupFailureExitsNonZero() {
  VirtualScreen screen;
  QVERIFY2(!screen.display().isEmpty(), "Xvfb did not start");
  QTemporaryDir missing;
  // The folder "nincs" is never created, so the database path cannot exist.
  const Installation in = Install(missing.filePath(QStringLiteral("nincs/ilyen.fdb")));

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), screen.display());
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  program.setProcessEnvironment(env);
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(in.program, {});
  QVERIFY(program.waitForStarted());
  // The message box with the driver's reason.
  QString window;
  QElapsedTimer t;
  t.start();
  // (a loaded machine may take a while to start the program)
  while (window.isEmpty() && program.state() == QProcess::Running && t.elapsed() < 60000) {
    // Takes only the first window id that xdotool prints.
    window = XTool(screen.display(), QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"), QStringLiteral("Morvalik")})
                 .section(QLatin1Char('\n'), 0, 0)
                 .trimmed();
    if (window.isEmpty()) QThread::msleep(100);
  }
  QVERIFY2(!window.isEmpty(),
           qPrintable(QStringLiteral("no message box; the program %1 (status %2):\n%3")
                          .arg(program.state() == QProcess::Running ? QStringLiteral("runs")
                                                                    : QStringLiteral("ended"))
                          .arg(program.exitCode())
                          .arg(QString::fromLocal8Bit(program.readAll()))));
  // The program must still be running while its message is on screen.
  QVERIFY2(program.state() == QProcess::Running, "ended without telling the user");
  // Focuses the message box and presses Return; closing it must end the program with status 1.
  Keys(screen.display(), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window,
                          QStringLiteral("key"), QStringLiteral("Return")});
  QVERIFY(program.waitForFinished(5000));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  QCOMPARE(program.exitCode(), 1);
}

// The test itself needs no GUI, because the program runs on its own virtual screen.
QTEST_GUILESS_MAIN(TestEnding)
#include "tst_ending.moc"
