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

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

class VirtualScreen {
 public:
  VirtualScreen() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const QByteArray fd = QByteArray::number(fds[1]);
      const int null = ::open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDERR_FILENO);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-ardelay", "250",
             "-arinterval", "40", "-screen", "0", "1280x1024x24", static_cast<char*>(nullptr));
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
  }
  ~VirtualScreen() { stop(); }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  QString display() const { return display_; }

  // The screen goes away (ended, killed after five seconds).
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (waited.elapsed() > 5000) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      QThread::msleep(20);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  QString display_;
};
