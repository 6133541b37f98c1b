#pragma once
// Answering the modal windows of forms under test: a window of a given
// class is answered once it is up, and a watchdog closes a modal window
// nobody answers, so such a test fails instead of hanging.

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

inline int generation = 0;  // polls of an earlier test stop

// Runs `answer` with the modal window of the class once it is up. A window
// still up afterwards is closed, so its exec() returns.
inline void whenModal(const char* className, std::function<void(QDialog*)> answer) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  const int mine = generation;
  const QByteArray wanted(className);
  QObject::connect(poll, &QTimer::timeout, [=] {
    QWidget* w = QApplication::activeModalWidget();
    const bool up = w && w->isVisible() && wanted == w->metaObject()->className();
    const bool ready = up && w->isActiveWindow();
    if (!ready && mine == generation && ++*tries < 600) return;
    poll->stop();
    poll->deleteLater();
    if (!up) return;
    auto* d = static_cast<QDialog*>(w);
    answer(d);
    if (d->isVisible() && QApplication::activeModalWidget() == d) d->reject();
  });
  poll->start(5);
}

// A modal window nobody answers (the test waited for another one) is
// closed after a few seconds and noted, so such a test fails instead of
// hanging.
inline bool unansweredModal = false;
inline void watchModals() {
  static QTimer* timer = nullptr;
  if (timer) return;
  timer = new QTimer;
  static QPointer<QWidget> last;
  static QElapsedTimer since;
  QObject::connect(timer, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    if (w != last) {
      last = w;
      since.start();
      return;
    }
    if (w && since.elapsed() > 4000) {
      qWarning("unanswered %s closed", w->metaObject()->className());
      unansweredModal = true;
      static_cast<QDialog*>(w)->reject();
      since.start();
    }
  });
  timer->start(100);
}

template <typename T>
T* child(QWidget* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("no child %s", name);
  return c;
}

// Saves a picture of the widget as <name>.png into the folder named by the
// environment variable RADEZID_SCREENSHOTS; nothing when it is unset. For
// looking at a form as the user sees it:
//   RADEZID_SCREENSHOTS=/tmp/shots ctest -R tst_naplo
inline void screenshot(QWidget* w, const QString& name) {
  const QString dir = qEnvironmentVariable("RADEZID_SCREENSHOTS");
  if (dir.isEmpty() || !w) return;
  QDir().mkpath(dir);
  w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
