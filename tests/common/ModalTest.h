#pragma once
// The tests' one kit for the windows of forms under test: answering a
// modal window once it is up, a watchdog for windows nobody answers, and
// driving widgets as a user does (finding, clicking, typing, picking).
//
//   whenModal("TformBiztos", [](QDialog* d) { ... });             // by class
//   onModal<TformUgyfelAdatlap>([](TformUgyfelAdatlap* f) { ... });  // by type
//   whenModal([&](QWidget* w) { ... }, form.get());                // that window
//   whenModal([&](QWidget* w) { ... });                            // any window
//   form->Execute();   // the answer runs while Execute waits in exec()
//
// An answer runs once the window is shown and active (a window the
// platform never activates is answered after a second). A window still up
// after its answer is closed, so exec() returns even when a check inside
// the answer failed. A window that does not come up within ten seconds
// fails the test; a poll that outlives its test (see `generation`) just
// stops.
//
// Pictures and printouts to look at go only through screenshot(),
// screenshotPdf() and keepFile(), which write nothing unless the
// environment variable RADEZID_SCREENSHOTS names a folder:
//   RADEZID_SCREENSHOTS=/tmp/shots ctest -R tst_naplo

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "ClientDataSet.h"

// Raised by a test's cleanup(): answers still waiting from that test stop
// instead of answering a window of the next one.
inline int generation = 0;

namespace modaltest {

inline void closeWindow(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w))
    d->reject();
  else
    w->close();
}

// Runs `answer` with the active modal window that `wanted` accepts, once
// it is up; `what` names it in a failure.
inline void answerWhenUp(std::function<bool(QWidget*)> wanted,
                         std::function<void(QWidget*)> answer, const QString& what) {
  auto* poll = new QTimer;
  auto tries = std::make_shared<int>(0);
  const int mine = generation;
  QObject::connect(poll, &QTimer::timeout, [=] {
    QWidget* w = QApplication::activeModalWidget();
    const bool up = w && w->isVisible() && wanted(w);
    // Active, so the focus moves as the user moves it.
    const bool ready = up && (w->isActiveWindow() || *tries > 200);
    if (!ready) {
      if (mine != generation) {
        poll->stop();
        poll->deleteLater();
        return;
      }
      if (++*tries < 2000) return;
    }
    poll->stop();
    poll->deleteLater();
    if (!ready) {
      // Whatever stands in the way is closed, so the test goes on to fail.
      if (w && w->isVisible()) closeWindow(w);
      QFAIL(qPrintable(what + QStringLiteral(" is not shown")));
      return;
    }
    answer(w);
    if (w->isVisible() && QApplication::activeModalWidget() == w) closeWindow(w);
  });
  poll->start(5);
}

}  // namespace modaltest

// The modal window of the class (its own class or a base class) named.
inline void whenModal(const char* className, std::function<void(QDialog*)> answer) {
  const QByteArray wanted(className);
  modaltest::answerWhenUp(
      [wanted](QWidget* w) { return w->inherits(wanted.constData()) && qobject_cast<QDialog*>(w); },
      [answer](QWidget* w) { answer(static_cast<QDialog*>(w)); },
      QString::fromLatin1(wanted));
}

// The modal window `expected`, or any modal window when it is null.
inline void whenModal(std::function<void(QWidget*)> answer, QWidget* expected = nullptr) {
  QPointer<QWidget> target(expected);
  const bool any = !expected;
  modaltest::answerWhenUp([any, target](QWidget* w) { return any || w == target; }, answer,
                          any ? QStringLiteral("a modal window")
                              : QString::fromLatin1(expected->metaObject()->className()));
}

// The modal window of the type T.
template <typename T>
void onModal(std::function<void(T*)> answer) {
  modaltest::answerWhenUp([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                          [answer](QWidget* w) { answer(qobject_cast<T*>(w)); },
                          QString::fromLatin1(T::staticMetaObject.className()));
}

// A modal window nobody answers (the test waited for another one, or went
// wrong) is closed after `seconds` and noted in unansweredModal, so such a
// test fails instead of hanging. The time leaves room for a machine loaded
// by the other tests (a form waiting some seconds there for its first
// answer has not been forgotten). Installed once; a later call changes the
// time.
inline bool unansweredModal = false;
inline void watchModals(int seconds = 10) {
  static int limit = 10;
  limit = seconds;
  static QTimer* timer = nullptr;
  if (timer) return;
  timer = new QTimer;
  static QPointer<QWidget> last;
  static QElapsedTimer since;
  static QElapsedTimer lastTick;
  QObject::connect(timer, &QTimer::timeout, [] {
    QWidget* w = QApplication::activeModalWidget();
    // No tick for a while: the event loop did not run, so no modal window
    // was waiting meanwhile; one up now (the same form shown again after a
    // long step of the test, say) has only just come.
    const bool loopWasStopped = lastTick.isValid() && lastTick.elapsed() > 1000;
    lastTick.start();
    if (w != last || loopWasStopped) {
      last = w;
      since.start();
      return;
    }
    if (w && since.elapsed() > limit * 1000) {
      qWarning("unanswered %s closed", w->metaObject()->className());
      unansweredModal = true;
      modaltest::closeWindow(w);
      since.start();
    }
  });
  timer->start(100);
}

// Notes every showing of the dialogs it watches, each as the dialog's
// object name and, for a sheet watched with its row, " new" or " edit" by
// the row's state. Each showing is given up at once ("Mégse"), so a test
// sees which windows a step opens without answering them; or, made with an
// answer, each showing is answered once it is up, as whenModal answers.
class ShownDialogs : public QObject {
 public:
  explicit ShownDialogs(std::function<void(QDialog*)> answer = {}) : answer_(std::move(answer)) {}
  ~ShownDialogs() override {
    for (const QPointer<QDialog>& d : watched_)
      if (d) d->removeEventFilter(this);
  }
  QStringList shown;
  void watch(QDialog* d, platform::ClientDataSet* row = nullptr) {
    rows_[d] = row;
    watched_ << QPointer<QDialog>(d);
    d->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* d = qobject_cast<QDialog*>(o);
    if (!d) return false;
    QString what = d->objectName();
    if (platform::ClientDataSet* row = rows_.value(d))
      what += row->state() == platform::ClientDataSet::State::Insert ? QStringLiteral(" new")
                                                                      : QStringLiteral(" edit");
    shown << what;
    if (answer_) {
      const QPointer<QDialog> target(d);
      const auto answer = answer_;
      modaltest::answerWhenUp([target](QWidget* w) { return w == target; },
                              [answer](QWidget* w) { answer(static_cast<QDialog*>(w)); }, what);
    } else {
      QTimer::singleShot(0, d, [d] { d->reject(); });
    }
    return false;
  }

 private:
  std::function<void(QDialog*)> answer_;
  QHash<QDialog*, platform::ClientDataSet*> rows_;
  QList<QPointer<QDialog>> watched_;
};

// ---- driving widgets --------------------------------------------------

// The child of that object name; the test stops when there is none.
template <typename T>
T* child(QObject* w, const QString& name) {
  T* c = w->findChild<T*>(name);
  if (!c)
    qFatal("no child %s in %s", qPrintable(name),
           qPrintable(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName()));
  return c;
}

// Clicks the button of that name with the mouse, as a user does; it must
// be enabled and shown.
inline void click(QObject* form, const char* name) {
  auto* b = child<QAbstractButton>(form, QString::fromLatin1(name));
  QVERIFY2(b->isEnabled() && b->isVisibleTo(b->window()), name);
  QTest::mouseClick(b, Qt::LeftButton);
}

// Types the text key by key into the widget (given the focus first), each
// character as the text of a key press: Hungarian letters included, which
// QTest::keyClicks cannot send; a line break is the Enter key.
inline void typeText(QWidget* w, const QString& text) {
  w->setFocus();
  for (const QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, ch == u'\n' ? Qt::Key_Return : Qt::Key_unknown,
                        QString(ch), Qt::NoModifier);
}

// Replaces the text of an edit as a user does: select all, delete, type.
inline void retype(QWidget* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  typeText(edit, text);
}

// A key pressed on the widget, given the focus first as a user does by
// tabbing to it (a focused button, the grid, a box).
inline void pressOn(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  w->setFocus();
  QTest::keyClick(w, key, modifiers);
}

// Moves the focus with Tab, as a user does, until the widget of that name
// in the window has it. The window is made the active one first, as the
// window system makes it when a window above it closes.
inline void tabTo(QWidget* window, const char* name) {
  auto* target = child<QWidget>(window, QString::fromLatin1(name));
  if (QGuiApplication::focusWindow() != window->windowHandle()) {
    window->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == window->windowHandle());
  }
  for (int i = 0; i < 200 && QApplication::focusWidget() != target; ++i) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == window ? focus : window, Qt::Key_Tab);
  }
  QVERIFY2(QApplication::focusWidget() == target, name);
}

// Enter on the widget of that name once Tab has brought the focus there
// (tabTo), as a user presses a button without the mouse.
inline void tabToAndPressEnter(QWidget* window, const char* name) {
  tabTo(window, name);
  if (QTest::currentTestFailed()) return;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// Leaves a dialog without its main action in one of the ways a user can:
// the button of that name clicked (way 0), Esc (1), the window's close
// button (2) or Enter on that button, reached with Tab (3).
inline void leaveBy(QDialog* d, int way, const char* button) {
  if (way == 1)
    QTest::keyClick(d, Qt::Key_Escape);
  else if (way == 2)
    d->close();
  else if (way == 3)
    tabToAndPressEnter(d, button);
  else
    click(d, button);
}

// A key pressed where the keyboard focus is in the window (the window
// itself when the focus is elsewhere).
inline void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != window) target = window;
  QTest::keyClick(target, key, modifiers);
}

// Ctrl+Tab (Ctrl+Shift+Tab backwards), the keys that turn a page, where
// the keyboard focus is: in the list of an open drop-down, else the
// focused widget.
inline void pressCtrlTab(bool backwards = false) {
  QWidget* target = QApplication::activePopupWidget();
  if (target && target->focusWidget()) target = target->focusWidget();
  if (!target) target = QApplication::focusWidget();
  QVERIFY2(target, "nothing has the focus");
  QTest::keyClick(target, Qt::Key_Tab,
                  backwards ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
}

// Picks the entry of a combo with the keys, as a user does: Home, then
// Down until it shows. False when there is no such entry.
inline bool pick(QComboBox* combo, const QString& text) {
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Home);
  for (int i = 0; i <= combo->count() && combo->currentText() != text; ++i)
    QTest::keyClick(combo, Qt::Key_Down);
  return combo->currentText() == text;
}

// Picks a date in a date picker with the keyboard: a day next to it in the
// same month, then one step on the day.
inline void pickDate(QDateTimeEdit* picker, const QDate& date) {
  const bool fromBefore = date.day() > 1;
  picker->setFocus();
  picker->setDate(date.addDays(fromBefore ? -1 : 1));
  picker->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(picker, fromBefore ? Qt::Key_Up : Qt::Key_Down);
  QCOMPARE(picker->date(), date);
}

// ---- input through the window system ------------------------------------
//
// The helpers above hand their events to the widget itself, past Qt's
// check of modal windows. These go the way a user's mouse and keyboard
// go: to the window, where Qt drops what reaches a window that a modal
// window blocks. Use them where it matters which window takes input.

// A mouse click on the middle of the widget, through its window.
inline void clickThroughWindow(QWidget* w) {
  QWindow* window = w->window()->windowHandle();
  QVERIFY2(window, qPrintable(w->objectName()));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                    w->mapTo(w->window(), w->rect().center()));
}

// A key pressed and released in the window (it goes to the window's
// focused widget).
inline void keyThroughWindow(QWidget* window, Qt::Key key) {
  QVERIFY2(window->windowHandle(), qPrintable(window->objectName()));
  QTest::keyClick(window->windowHandle(), key);
}

// The window's close button. Qt passes the window manager's close on to
// a window only when no modal window blocks it: the modal window on top
// itself, its windows, or any window while none is modal (a call of
// QWindow::close() from code is let through in any case, so that check is
// made here).
inline void closeThroughWindow(QWidget* window) {
  QWindow* handle = window->windowHandle();
  QVERIFY2(handle, qPrintable(window->objectName()));
  QWindow* modal = QGuiApplication::modalWindow();
  if (modal && modal != handle && !modal->isAncestorOf(handle, QWindow::IncludeTransients))
    return;
  handle->close();
}

// What a caption (a menu item, a button, a group box) draws: "&&" is one
// "&", a single "&" marks the next letter as the shortcut and is not drawn.
inline QString drawnCaption(const QString& caption) {
  QString drawn;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    drawn += caption[i];
  }
  return drawn;
}

inline int rows(QAbstractItemView* v) { return v->model() ? v->model()->rowCount() : 0; }
inline int columns(QAbstractItemView* v) { return v->model() ? v->model()->columnCount() : 0; }

// ---- screenshots ------------------------------------------------------

// Where a picture or a printout named `fileName` is kept: in the folder
// RADEZID_SCREENSHOTS names (made when missing); empty, and nothing is to
// be written, when the variable is unset.
inline QString screenshotPath(const QString& fileName) {
  const QString dir = qEnvironmentVariable("RADEZID_SCREENSHOTS");
  if (dir.isEmpty()) return QString();
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + fileName;
}

// Saves the picture as <name>.png there.
inline void screenshot(const QImage& picture, const QString& name) {
  const QString path = screenshotPath(name + QStringLiteral(".png"));
  if (!path.isEmpty()) picture.save(path);
}

// The same with a picture of the widget as the user sees it.
inline void screenshot(QWidget* w, const QString& name) {
  if (!w || screenshotPath(QString()).isEmpty()) return;
  screenshot(w->grab().toImage(), name);
}

// Keeps a copy of a file the test made (a printout, a spreadsheet) there,
// under `name` (its own file name when empty).
inline void keepFile(const QString& path, const QString& name = QString()) {
  const QString to = screenshotPath(name.isEmpty() ? QFileInfo(path).fileName() : name);
  if (to.isEmpty()) return;
  QFile::remove(to);
  QFile::copy(path, to);
}

// The pages of a PDF printout as pictures there (<its name>-1.png …).
inline void screenshotPdf(const QString& pdfPath) {
  const QString base = screenshotPath(QFileInfo(pdfPath).completeBaseName());
  if (base.isEmpty()) return;
  QProcess::execute(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), pdfPath, base});
}
