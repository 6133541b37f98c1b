#include "Leallitas.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace leallitas {

namespace {

int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signal = 0;
constexpr unsigned kGraceSeconds = 8;  // for an orderly close once asked

// Ends the process when an orderly close takes too long (a loop that does
// not come back to the event loop, an engine that does not shut down).
void OnAlarm(int) { _exit(128 + (g_signal ? g_signal : SIGALRM)); }

void OnSignal(int sig) {
  if (g_signal) _exit(128 + g_signal);  // asked again: no more waiting
  g_signal = sig;
  alarm(kGraceSeconds);
  const int saved = errno;
  const char c = static_cast<char>(sig);
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &c, 1);
  errno = saved;
}

void AtExit() {
  // exit() may have been called from the middle of anything (the
  // windowing layer does so when the display goes away): whatever hangs
  // from here on is cut off.
  signal(SIGALRM, OnAlarm);
  alarm(kGraceSeconds);
  CloseDatabases();
}

void SetHandler(int sig, void (*handler)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void Install() {
  static bool first = true;
  if (first) {
    first = false;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
      // The signal is acted on in the event loop: every loop (the main
      // window's and any dialog's) is ended, so the program closes as it
      // does after its main window closed.
      auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
      QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buf[16];
        while (read(g_pipe[0], buf, sizeof buf) > 0) {
        }
        QApplication::closeAllWindows();
        QCoreApplication::exit(128 + g_signal);
      });
    }
  }
  // Registered after the database client's own exit handlers (it registers
  // them while connecting), so it runs before them.
  static bool exitHandlerAfterConnect = false;
  if (!exitHandlerAfterConnect && !QSqlDatabase::connectionNames().isEmpty()) {
    exitHandlerAfterConnect = true;
    std::atexit(AtExit);
  }
  SetHandler(SIGALRM, OnAlarm);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) SetHandler(sig, OnSignal);
}

int RequestedBy() { return g_signal; }

void CloseDatabases() {
  for (const QString& name : QSqlDatabase::connectionNames()) {
    {
      QSqlDatabase db = QSqlDatabase::database(name, false);
      if (db.isValid() && db.isOpen()) {
        db.rollback();
        db.close();
      }
    }
    QSqlDatabase::removeDatabase(name);
  }
}

}  // namespace leallitas
