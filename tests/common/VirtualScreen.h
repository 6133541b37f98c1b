#pragma once
// A virtual X screen of a test's own: Xvfb on a display number it picks
// itself (-displayfd), so parallel runs never collide, and, when asked, a
// window manager on it (openbox), so that windows get frames and title
// bars as on a desktop. Everything it started ends with it.
//
//   VirtualScreen screen(QSize(1366, 768), VirtualScreen::WithWindowManager);
//   if (screen.display().isEmpty()) ...   // Xvfb could not start
//   screen.Run("xdotool", {...});          // an X client on that screen
//
// A test program that shows its own windows there makes the screen before
// its application, so that Qt connects to it: VIRTUAL_SCREEN_TEST_MAIN.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <cstdio>

class VirtualScreen {
 public:
  enum Manager { NoWindowManager, WithWindowManager };

  explicit VirtualScreen(QSize size = QSize(1280, 1024), Manager manager = NoWindowManager) {
    xvfb_.setProgram(QStringLiteral("Xvfb"));
    xvfb_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height())});
    xvfb_.start();
    if (!xvfb_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!xvfb_.canReadLine() && t.elapsed() < 10000) xvfb_.waitForReadyRead(200);
    const QString n = QString::fromLatin1(xvfb_.readLine()).trimmed();
    if (n.isEmpty()) return;
    display_ = QLatin1Char(':') + n;
    if (manager == WithWindowManager) managed_ = StartWindowManager();
  }
  ~VirtualScreen() { stop(); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  // ":n", or empty when Xvfb did not start.
  QString display() const { return display_; }
  // The window manager asked for runs and has taken the screen over.
  bool managed() const { return managed_; }

  void stop() {
    for (QProcess* p : {&manager_, &xvfb_}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
      p->waitForFinished(1000);
    }
  }

  // Runs an X client on the screen and returns what it wrote.
  QString Run(const QString& program, const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

 private:
  // openbox, once it has taken the screen over (it announces itself on
  // the root window).
  bool StartWindowManager() {
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    manager_.setProcessEnvironment(env);
    manager_.setProgram(QStringLiteral("openbox"));
    manager_.setArguments({QStringLiteral("--sm-disable")});
    manager_.setStandardOutputFile(QProcess::nullDevice());
    manager_.setStandardErrorFile(QProcess::nullDevice());
    manager_.start();
    if (!manager_.waitForStarted(5000)) return false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && manager_.state() == QProcess::Running) {
      if (Run(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                        QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
              .contains(QStringLiteral("window id")))
        return true;
      QThread::msleep(50);
    }
    return false;
  }

  QProcess xvfb_;
  QProcess manager_;
  QString display_;
  bool managed_ = false;
};

// The main() of a test program whose own windows go to a virtual screen
// with a window manager, of the size RADEZID_TEST_SCREEN gives ("1366x768";
// 1366 x 768 when unset): the screen is made before the application, so
// that Qt connects to it. A machine where Xvfb cannot start skips the tests
// (exit status 77, ctest's SKIP_RETURN_CODE); one without the window
// manager fails them.
#define VIRTUAL_SCREEN_TEST_MAIN(TestObject)                                           \
  int main(int argc, char** argv) {                                                    \
    QSize size(1366, 768);                                                             \
    const QByteArray asked = qgetenv("RADEZID_TEST_SCREEN");                           \
    if (const qsizetype x = asked.indexOf('x'); x > 0)                                 \
      size = QSize(asked.left(x).toInt(), asked.mid(x + 1).toInt());                   \
    VirtualScreen screen(size, VirtualScreen::WithWindowManager);                      \
    if (screen.display().isEmpty()) {                                                  \
      std::fprintf(stderr, "SKIP: Xvfb does not start\n");                             \
      return 77;                                                                       \
    }                                                                                  \
    if (!screen.managed()) {                                                           \
      std::fprintf(stderr, "FAIL: no window manager (openbox, see tools/setup.sh)\n"); \
      return 1;                                                                        \
    }                                                                                  \
    qputenv("DISPLAY", screen.display().toLocal8Bit());                                \
    qputenv("QT_QPA_PLATFORM", "xcb");                                                 \
    int status = 0;                                                                    \
    {                                                                                  \
      QApplication app(argc, argv);                                                    \
      TestObject t;                                                                    \
      status = QTest::qExec(&t, argc, argv);                                           \
    }                                                                                  \
    return status;                                                                     \
  }
