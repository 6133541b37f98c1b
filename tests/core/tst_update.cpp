// The update window against real FTP servers on 127.0.0.1 (pyftpdlib),
// driven as a user drives it: open the window, click " Frissítés indítása".

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "FullDisk.h"
#include "Informacio.h"
#include "Update.h"
#include "ModalTest.h"

namespace {

// The expected texts are compared exactly against what the interceptor collects, so any change to
// the messages the update window shows must be mirrored here; MsgWrite is only a prefix, and each
// row that uses it appends the native path of the target file.
const QString MsgConnect = QStringLiteral("Nem sikerült kapcsolódni a frissítési szerverhez!");
const QString MsgLogin = QStringLiteral(
    "A frissítési szerver nem fogadta el a bejelentkezést (hibás felhasználónév vagy jelszó)!");
const QString MsgNotFound =
    QStringLiteral("A frissítési szerveren nem található a telepítőfájl (DUVOZOD/SETUP.EXE)!");
const QString MsgInterrupted =
    QStringLiteral("A telepítőfájl letöltése megszakadt, a program frissítése nem sikerült!");
const QString MsgWrite = QStringLiteral("A letöltött telepítőfájl nem menthető: ");

// Shared by every server account and also set as the default update password; rows that test a
// failed login swap it out, and failures() puts it back afterwards.
const char* const Password = "titok1234";
// Planted at the installer path before a failing download; the tests then require it back byte for
// byte, which shows that a failed update leaves the earlier installer untouched.
const QByteArray OldInstaller = "the installer of the previous update\n";

// Three accounts: "radezid" sees DUVOZOD/SETUP.EXE, "ures" an empty
// DUVOZOD, "nodir" no DUVOZOD at all. A positive last argument throttles
// downloads to that many bytes a second.
const char* const ServerScript = R"PY(
import logging, os, sys, threading
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
base, password, limit = sys.argv[1], sys.argv[2], int(sys.argv[3])
logging.basicConfig(level=logging.WARNING)
auth = DummyAuthorizer()
for user in ("radezid", "ures", "nodir"):
    auth.add_user(user, password, os.path.join(base, user), perm="elr")
class Handler(FTPHandler):
    authorizer = auth
    auth_failed_timeout = 0.1
if limit > 0:
    class Slow(ThrottledDTPHandler):
        write_limit = limit
    Handler.dtp_handler = Slow
server = FTPServer(("127.0.0.1", 0), Handler)
print("PORT", server.socket.getsockname()[1], flush=True)
# Gone with the test: its end (even a crash) closes our standard input.
def watch():
    sys.stdin.read()
    os._exit(0)
threading.Thread(target=watch, daemon=True).start()
server.serve_forever()
)PY";

// Prefers the fixed system interpreter and falls back to a PATH search; an empty result makes
// QProcess::start fail, which Start then reports as false.
QString Python() {
  // The distribution's interpreter carries python3-pyftpdlib.
  if (QFile::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3");
  return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

// Succeeds only when the file opens and every byte is written; a short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Returns an empty array when the file cannot be opened, so a comparison against a missing file
// fails instead of erroring.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One pyftpdlib server process; stopped when the object goes.
struct FtpServer {
  QProcess process;
  // Stays 0 until the script reports its port; 0 is also what Start treats as failure.
  quint16 port = 0;

  // Passes the base folder, password and throttle to the script, then waits up to 10 s for the
  // single line the script prints after binding to a free port; any other line, or port 0, returns
  // false. A bytesPerSecond of 0 means no throttling.
  bool Start(const QString& base, const QString& script, int bytesPerSecond) {
    // The script's errors go straight to the test's stderr, so only the port line arrives on the
    // read channel.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(Python(), {script, base, QString::fromLatin1(Password),
                             QString::number(bytesPerSecond)});
    if (!process.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (!process.canReadLine() && t.elapsed() < 10000) process.waitForReadyRead(500);
    // Example: "PORT 40123\n" trims to "PORT 40123", splits into two words and yields port 40123.
    const QList<QByteArray> words = process.readLine().trimmed().split(' ');
    if (words.size() != 2 || words[0] != "PORT") return false;
    port = quint16(words[1].toUInt());
    return port != 0;
  }
  QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(port); }
  // Kills the process outright; the script also exits on its own when its standard input closes,
  // which covers a crash of the test.
  ~FtpServer() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
};

}  // namespace

class TestUpdate : public QObject {
  Q_OBJECT
  QTemporaryDir work_;
  // The exact bytes served as SETUP.EXE, against which every downloaded copy is compared.
  QByteArray installer_;
  FtpServer server_;
  // Serves the same folders at 4096 bytes a second, used only to set off the window's stall
  // detection.
  FtpServer slowServer_;
  // Every message shown through the information form during the current test function; init()
  // empties it.
  QStringList messages_;

  // Opens the window, clicks the button once it is up, and returns what
  // Execute returned; fails the run rather than hang.
  bool RunUpdate(TformUpdate& form) {
    // The click is queued before Execute blocks and fires once the window has become modal.
    whenModal([](QWidget* w) { click(w, "btnFrissit"); }, &form);
    QTimer guard;
    guard.setSingleShot(true);
    // qFatal ends the whole run, because a modal loop that never returns would otherwise hang the
    // test without any result.
    connect(&guard, &QTimer::timeout, [] { qFatal("the update window did not close in 60 s"); });
    guard.start(60000);
    // The guard is a local, so it is destroyed when this returns and cannot fire during a later
    // test.
    return form.Execute();
  }

 private Q_SLOTS:
  // Builds the three account folders, writes the installer, starts both servers and sets the
  // default account in the environment; individual tests override the host and, in failures(), the
  // user and password.
  void initTestCase() {
    QVERIFY(work_.isValid());
    const QString base = work_.filePath(QStringLiteral("ftp"));
    QVERIFY(QDir().mkpath(base + "/radezid/DUVOZOD"));
    QVERIFY(QDir().mkpath(base + "/ures/DUVOZOD"));
    QVERIFY(QDir().mkpath(base + "/nodir"));
    // A shell script that records how it was started, followed by binary
    // bytes that the shell never reads: 300 KB in all, enough for several
    // progress events.
    installer_ = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$1/started.txt\"\nexit 0\n";
    // A fixed seed gives the same installer bytes on every run; four bytes are appended per step,
    // so the size ends at or just past 300 KB.
    QRandomGenerator rng(20240501);
    while (installer_.size() < 300 * 1024) {
      const quint32 v = rng.generate();
      installer_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    QVERIFY(WriteFile(base + "/radezid/DUVOZOD/SETUP.EXE", installer_));
    const QString script = work_.filePath(QStringLiteral("ftpserver.py"));
    QVERIFY(WriteFile(script, ServerScript));
    QVERIFY2(server_.Start(base, script, 0), "pyftpdlib server did not start");
    QVERIFY2(slowServer_.Start(base, script, 4096), "throttled pyftpdlib server did not start");

    // The interceptor diverts every message into messages_ instead of showing a dialog, which
    // would otherwise block the test.
    formInformacio = new TformInformacio();
    TformInformacio::interceptor = [this](const QString& text) { messages_ << text; };
    qputenv("RADEZID_UPDATE_USER", "radezid");
    qputenv("RADEZID_UPDATE_PASSWORD", Password);
  }

  void cleanupTestCase() {
    // The interceptor is cleared before the form is deleted, so nothing can reach the lambda that
    // holds this test object.
    TformInformacio::interceptor = nullptr;
    delete formInformacio;
    formInformacio = nullptr;
  }

  void init() { messages_.clear(); }

  // Checks the idle window: title, no close button, a version line built from the executable's
  // local modification date in the form yyyy. MM. dd., and the label "lab" hidden until an update
  // runs.
  void windowAsOpened() {
    TformUpdate form;
    QCOMPARE(form.windowTitle(), QStringLiteral("FRISSÍTÉS"));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    const QDate built =
        QFileInfo(QCoreApplication::applicationFilePath()).lastModified().toLocalTime().date();
    QString shown;
    bool labHidden = false;
    whenModal([&](QWidget*) {
      shown = form.findChild<QLabel*>(QStringLiteral("labVerzio"))->text();
      labHidden = !form.findChild<QLabel*>(QStringLiteral("lab"))->isVisible();
      screenshot(&form, QStringLiteral("update"));
      // reject makes Execute return false without any download, and no message may be shown.
      form.reject();  // closing without an update
    }, &form);
    QVERIFY(!form.Execute());
    QCOMPARE(shown, QStringLiteral("Aktuális program verzió: ") + built.toString("yyyy. MM. dd."));
    QVERIFY(labHidden);
    QVERIFY(messages_.isEmpty());
  }

  void downloadsAndStartsInstaller() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("SETUP.EXE"));
    QVERIFY(WriteFile(target, OldInstaller));
    // Points the update at the unthrottled server.
    qputenv("RADEZID_UPDATE_HOST", server_.Host().toUtf8());

    TformUpdate form;
    // The target folder already holds an older SETUP.EXE that the download must replace
    // completely.
    form.SetProgramDir(dir.path());
    auto* pb = form.findChild<QProgressBar*>(QStringLiteral("pb"));
    QList<int> values;
    bool busyLook = false;
    // Only the first progress event records whether the labels have swapped and presses Escape;
    // every event adds its value, so the list can be checked for never decreasing.
    connect(pb, &QProgressBar::valueChanged, &form, [&](int v) {
      if (values.isEmpty()) {
        busyLook = form.findChild<QLabel*>(QStringLiteral("lab"))->isVisible() &&
                   !form.findChild<QLabel*>(QStringLiteral("labVerzio"))->isVisible();
        screenshot(&form, QStringLiteral("update-running"));
        // No cancel while the installer is coming.
        QTest::keyClick(&form, Qt::Key_Escape);
      }
      values << v;
    });
    QVERIFY(RunUpdate(form));

    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(ReadFile(target), installer_);
    QVERIFY(QFileInfo(target).permissions() & QFileDevice::ExeOwner);
    // Only SETUP.EXE may remain, so any temporary file used during the download must be gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"SETUP.EXE"});
    QVERIFY(busyLook);
    QVERIFY(!form.isVisible());
    // The bar measures against the installer's real size and ends full.
    QCOMPARE(pb->maximum(), int(installer_.size()));
    QCOMPARE(pb->value(), pb->maximum());
    QVERIFY(std::is_sorted(values.begin(), values.end()));

    // The installer's shell header writes the argument count and first argument into started.txt,
    // so "1|" plus the folder proves it ran with exactly that folder as its only argument; the
    // check polls for up to 10 s because the start does not wait for the script.
    QVERIFY(TformUpdate::StartInstaller(dir.path()));
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(dir.filePath("started.txt")),
                              ("1|" + QDir::toNativeSeparators(dir.path())).toUtf8(), 10000);
    // StartInstaller must return false for a folder that does not exist.
    QVERIFY(!TformUpdate::StartInstaller(dir.filePath(QStringLiteral("nincs"))));
  }

  // server is one of good, dead (port closed), silent (accepts, never replies) or slow
  // (throttled); maxMs caps how long each failure may take with the 2 s limits that failures()
  // sets.
  void failures_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("oldFile");
    QTest::addColumn<QString>("programDir");  // empty: a fresh folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("maxMs");
    const QString pw = QString::fromLatin1(Password);
    // Creating the installer under this path is expected to fail, which yields the write message
    // with that path appended.
    const QString noDir = QStringLiteral("/nonexistent-radezid-folder");
    QTest::newRow("wrong password") << "good" << "radezid" << "titok9999" << true << QString()
                                    << MsgLogin << 10000;
    QTest::newRow("unknown user") << "good" << "senki" << pw << false << QString() << MsgLogin
                                  << 10000;
    QTest::newRow("missing file") << "good" << "ures" << pw << false << QString() << MsgNotFound
                                  << 10000;
    QTest::newRow("missing file, old installer kept")
        << "good" << "ures" << pw << true << QString() << MsgNotFound << 10000;
    QTest::newRow("missing directory") << "good" << "nodir" << pw << true << QString()
                                       << MsgNotFound << 10000;
    QTest::newRow("refused connection") << "dead" << "radezid" << pw << true << QString()
                                        << MsgConnect << 3000;
    QTest::newRow("server never answers") << "silent" << "radezid" << pw << true << QString()
                                          << MsgConnect << 5000;
    // The throttled server's 4096 bytes a second stays below the 100000 bytes a second that
    // failures() demands over 2 s, so the window must give up mid-transfer.
    QTest::newRow("stalled transfer") << "slow" << "radezid" << pw << true << QString()
                                      << MsgInterrupted << 8000;
    QTest::newRow("program folder not writable")
        << "good" << "radezid" << pw << false << noDir
        << MsgWrite + QDir::toNativeSeparators(noDir + "/SETUP.EXE") << 10000;
    // A 16 KB disk filled to the last byte (needs root to mount it).
    QTest::newRow("full disk, old installer kept")
        << "good" << "radezid" << pw << true << QStringLiteral("<full disk>") << MsgWrite << 10000;
  }

  void failures() {
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, oldFile);
    QFETCH(QString, programDir);
    QFETCH(QString, message);
    QFETCH(int, maxMs);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::unique_ptr<testdisk::FullDisk> disk;
    // Mounting the tiny disk needs root; when it cannot be mounted the row is skipped, not failed.
    if (programDir == QStringLiteral("<full disk>")) {
      disk = std::make_unique<testdisk::FullDisk>();
      if (!disk->mounted()) QSKIP(qPrintable(disk->whyNot()));
      programDir = disk->path();
    }
    if (programDir.isEmpty()) programDir = dir.path();
    // Asking the form for its own target path keeps the checks on the same file whatever folder is
    // used.
    const QString target = TformUpdate::InstallerPath(programDir);
    if (oldFile) QVERIFY(WriteFile(target, OldInstaller));
    // The disk is filled only after the old installer is written, so the old file fits but no new
    // data can; the path is appended to the message here because it is known only after mounting.
    if (disk) {
      QVERIFY(disk->fill());
      message += QDir::toNativeSeparators(target);
    }

    // For dead, the socket is closed right after its port is read, so connections to that port are
    // refused; for silent it keeps listening and accepts connections without ever replying.
    QTcpServer silent;  // takes connections and never says a word
    QString host = server_.Host();
    if (server == "slow") {
      host = slowServer_.Host();
    } else if (server == "dead" || server == "silent") {
      QVERIFY(silent.listen(QHostAddress::LocalHost));
      host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
      if (server == "dead") silent.close();
    }
    qputenv("RADEZID_UPDATE_HOST", host.toUtf8());
    qputenv("RADEZID_UPDATE_USER", user.toUtf8());
    qputenv("RADEZID_UPDATE_PASSWORD", password.toUtf8());

    TformUpdate form;
    form.SetProgramDir(programDir);
    // Short limits keep each failing row within its maxMs.
    form.connectTimeoutSeconds = 2;
    form.responseTimeoutSeconds = 2;
    form.stallSeconds = 2;
    form.stallBytesPerSecond = 100000;  // far above the throttled server's 4 KB/s

    QElapsedTimer elapsed;
    elapsed.start();
    const bool ok = RunUpdate(form);
    const qint64 ms = elapsed.elapsed();
    // The defaults are restored before any check, because a failing QVERIFY returns at once and
    // would otherwise leave the wrong account set for later tests.
    qputenv("RADEZID_UPDATE_USER", "radezid");
    qputenv("RADEZID_UPDATE_PASSWORD", Password);

    QVERIFY(!ok);
    QCOMPARE(messages_, QStringList{message});
    QVERIFY2(ms < maxMs, qPrintable(QStringLiteral("took %1 ms").arg(ms)));
    QVERIFY(!form.isVisible());
    // The throttled transfer delivers some but not all of the 300 KB before the stall, so the bar
    // must stop strictly between 0 and its maximum.
    if (server == "slow") {
      // The bar showed the part that came before the stall.
      auto* pb = form.findChild<QProgressBar*>(QStringLiteral("pb"));
      QVERIFY(pb->value() > 0 && pb->value() < pb->maximum());
    }
    // A failure either leaves the planted old installer unchanged or leaves no installer at all.
    if (oldFile)
      QCOMPARE(ReadFile(target), OldInstaller);
    else
      QVERIFY(!QFile::exists(target));
    // No half-written installer left behind under any name.
    if (disk) QCOMPARE(disk->files(), QStringList{"SETUP.EXE"});
    // In the fresh folder nothing but the planted SETUP.EXE, if any, may remain.
    if (programDir == dir.path())
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
               oldFile ? QStringList{"SETUP.EXE"} : QStringList{});
  }

  void serverFromEnvironment() {
    qputenv("RADEZID_UPDATE_HOST", "ftp.example.test:2121");
    qputenv("RADEZID_UPDATE_USER", "masik");
    qputenv("RADEZID_UPDATE_PASSWORD", "abcd1234");
    // Configured takes host, user and password from these variables when they are set.
    UpdateServer s = UpdateServer::Configured();
    QCOMPARE(s.host, QStringLiteral("ftp.example.test:2121"));
    QCOMPARE(s.user, QStringLiteral("masik"));
    QCOMPARE(s.password, QStringLiteral("abcd1234"));
    qunsetenv("RADEZID_UPDATE_HOST");
    qunsetenv("RADEZID_UPDATE_USER");
    qunsetenv("RADEZID_UPDATE_PASSWORD");
    // Without them the account built into the program applies.
    s = UpdateServer::Configured();
    QVERIFY(!s.host.isEmpty() && !s.user.isEmpty() && !s.password.isEmpty());
    QVERIFY(s.host != QStringLiteral("ftp.example.test:2121") && s.user != QStringLiteral("masik"));
    // The default account is restored for later tests; the host stays unset because each test that
    // needs a server sets it itself.
    qputenv("RADEZID_UPDATE_USER", "radezid");
    qputenv("RADEZID_UPDATE_PASSWORD", Password);
  }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
