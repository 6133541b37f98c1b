#pragma once
// A virtual X screen of a test's own (Xvfb), on the display number Xvfb
// picks (-displayfd), so that tests running side by side never share one.
// Its keyboard repeats a key held down as a physical keyboard does: after
// a quarter of a second, 25 times a second. It needs no application, so a
// test whose own application is to run on it starts it first:
//
//   int main(int argc, char** argv) {
//     VirtualScreen screen;
//     if (!screen.display().isEmpty()) qputenv("DISPLAY", screen.display().toLatin1());
//     QApplication app(argc, argv);
//     ...
//
// display() is empty when Xvfb is missing or did not start.
//
// A screen of another size, and with a window manager (openbox), which
// draws frames and title bars around the windows as a desktop does:
//
//   VirtualScreen screen(QSize(1366, 768), VirtualScreen::WithWindowManager);
//   screen.managed()   // the window manager runs and has taken the screen
//
// VIRTUAL_SCREEN_TEST_MAIN(TestX) is the main() of a test program whose
// windows go to such a screen, of the size RADEZID_TEST_SCREEN names.

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

class VirtualScreen {
 public:
  enum Manager { NoWindowManager, WithWindowManager };

  explicit VirtualScreen(QSize size = QSize(1280, 1024), Manager manager = NoWindowManager) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // ends with the test, also when the test does not end cleanly
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::close(fds[0]);
      const QByteArray fd = QByteArray::number(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      const QByteArray geometry = QByteArray::number(size.width()) + 'x' +
                                  QByteArray::number(size.height()) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-ardelay", "250",
             "-arinterval", "40", "-screen", "0", geometry.constData(), static_cast<char*>(nullptr));
      _exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    // the display number, once Xvfb is ready (nothing if it ends first)
    QByteArray number;
    pollfd ready{fds[0], POLLIN, 0};
    char buffer[32];
    while (!number.contains('\n') && ::poll(&ready, 1, 10000) > 0) {
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, int(n));
    }
    ::close(fds[0]);
    number = number.trimmed();
    if (!number.isEmpty()) display_ = QLatin1Char(':') + QString::fromLatin1(number);
    if (!display_.isEmpty() && manager == WithWindowManager) StartWindowManager();
  }
  ~VirtualScreen() { stop(); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  QString display() const { return display_; }
  // The window manager asked for runs and has taken the screen over.
  bool managed() const { return managed_; }

  // The screen goes away (ended, killed after five seconds), its window
  // manager first.
  void stop() {
    End(managerPid_);
    End(pid_);
    managed_ = false;
  }

 private:
  static void End(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (waited.elapsed() > 5000) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      QThread::msleep(20);
    }
    pid = -1;
  }

  // openbox, until it announces itself on the root window.
  void StartWindowManager() {
    const QByteArray display = display_.toLatin1();
    managerPid_ = fork();
    if (managerPid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      setenv("DISPLAY", display.constData(), 1);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    if (managerPid_ < 0) return;
    const QByteArray ask = "xprop -display " + display + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
    QElapsedTimer waited;
    waited.start();
    while (!managed_ && waited.elapsed() < 10000 && waitpid(managerPid_, nullptr, WNOHANG) == 0) {
      if (FILE* out = popen(ask.constData(), "r")) {
        char line[256] = {};
        managed_ = fgets(line, sizeof line, out) && QByteArray(line).contains("window id");
        pclose(out);
      }
      if (!managed_) QThread::msleep(50);
    }
  }

  pid_t pid_ = -1;
  pid_t managerPid_ = -1;
  QString display_;
  bool managed_ = false;
};

// The main() of a test program whose own windows go to a virtual screen
// with a window manager, of the size RADEZID_TEST_SCREEN gives ("1366x768";
// 1366 x 768 when unset): the screen is made before the application, so
// that Qt connects to it. Where Xvfb cannot start the tests are skipped
// (exit status 77: ctest's SKIP_RETURN_CODE); without the window manager
// they fail.
#define VIRTUAL_SCREEN_TEST_MAIN(TestObject)                                            \
  int main(int argc, char** argv) {                                                     \
    QSize size(1366, 768);                                                              \
    const QByteArray asked = qgetenv("RADEZID_TEST_SCREEN");                            \
    if (const qsizetype x = asked.indexOf('x'); x > 0)                                  \
      size = QSize(asked.left(x).toInt(), asked.mid(x + 1).toInt());                    \
    VirtualScreen screen(size, VirtualScreen::WithWindowManager);                       \
    if (screen.display().isEmpty()) {                                                   \
      std::fprintf(stderr, "SKIP: Xvfb does not start\n");                              \
      return 77;                                                                        \
    }                                                                                   \
    if (!screen.managed()) {                                                            \
      std::fprintf(stderr, "FAIL: no window manager (openbox, see tools/setup.sh)\n");  \
      return 1;                                                                         \
    }                                                                                   \
    qputenv("DISPLAY", screen.display().toLatin1());                                    \
    qputenv("QT_QPA_PLATFORM", "xcb");                                                  \
    int status = 0;                                                                     \
    {                                                                                   \
      QApplication app(argc, argv);                                                     \
      TestObject t;                                                                     \
      status = QTest::qExec(&t, argc, argv);                                            \
    }                                                                                   \
    return status;                                                                      \
  }
