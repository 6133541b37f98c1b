#pragma once
// Small helpers of the administration forms' tests: finding a form's
// controls by object name, typing as a user does, and answering a modal
// window while it is up.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace adminui {

template <typename T>
T* child(QObject* w, const char* name) {
  T* c = w->findChild<T*>(QString::fromLatin1(name));
  if (!c) qFatal("no child %s", name);
  return c;
}

// Types the text key by key (Hungarian letters and line breaks included).
inline void typeText(QWidget* w, const QString& text) {
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, ch == u'\n' ? Qt::Key_Return : Qt::Key_unknown,
                        QString(ch), Qt::NoModifier);
}

inline int rows(QAbstractItemView* v) { return v->model() ? v->model()->rowCount() : 0; }
inline int columns(QAbstractItemView* v) { return v->model() ? v->model()->columnCount() : 0; }

// Runs `answer` with the modal window `expected` (any modal window when
// null) once it is up and active. Whatever `answer` does, the window is
// closed afterwards so exec() returns even when a check failed.
inline void whenModal(std::function<void(QWidget*)> answer, QWidget* expected = nullptr) {
  auto* poll = new QTimer;
  auto* tries = new int(0);
  QObject::connect(poll, &QTimer::timeout, [poll, tries, answer, expected] {
    QWidget* w = QApplication::activeModalWidget();
    const bool ready = w && w->isActiveWindow() && (!expected || w == expected);
    if (!ready && ++*tries < 400) return;
    poll->stop();
    poll->deleteLater();
    delete tries;
    if (!ready) {
      if (w) w->close();
      QFAIL("the modal window is not shown");
      return;
    }
    answer(w);
    if (QApplication::activeModalWidget() == w) w->close();
  });
  poll->start(5);
}

}  // namespace adminui
