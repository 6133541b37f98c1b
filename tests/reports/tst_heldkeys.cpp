// A key held down confirms nothing, tried where it happens: on a virtual X
// screen of the test's own (Xvfb), whose key repeat works as a physical
// keyboard's does (a release and a press for every repeat, about 25 a
// second), with the program's windows made as the program makes them. A
// button whose press opens a question or a window is given the focus and
// Enter or Space is held down on it for two seconds (xdotool), several
// times: each time the question (or window) the first press opened is
// still open after the key is released, and the database is as it was.
// The question is then answered "Nem" (the window given up) deliberately.
//
// Without Xvfb (or xdotool) the tests are skipped: the offscreen platform
// has no key repeat.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSqlRecord>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include "Biztos.h"
#include "DBGrid.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "GroupEntryFixture.h"
#include "Gondozascsoportosnapiadatlap.h"
#include "Gondozascsoportosugyfeladatlap.h"
#include "Idoszakinput.h"
#include "Lista.h"
#include "ModalTest.h"
#include "Naplo.h"
#include "ProgramForms.h"
#include "Statsemainput.h"
#include "Udm.h"
#include "Udmd.h"
#include "Ugyfel.h"
#include "Ugyfelinput.h"
#include "Update.h"
#include "VirtualScreen.h"

using S = QString;
using namespace diarytest;

namespace {

// Runs xdotool on the test's screen (DISPLAY is the application's).
QString XdoTool(const QStringList& args) {
  QProcess p;
  p.start(S("xdotool"), args);
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What the database holds that a held key could change: the clients, the
// care rows, the lists and the saved schemas, with their ids and contents.
QString Fingerprint() {
  QStringList parts;
  for (const char* sql :
       {"SELECT COUNT(*), SUM(ID_UGYFEL) FROM UGYFEL",
        "SELECT COUNT(*), SUM(ID_NAPLO), SUM(MENNYISEG), SUM(ID_SZOLGALTATAS) FROM NAPLO",
        "SELECT COUNT(*), SUM(ID_LISTA) FROM LISTA",
        "SELECT COUNT(*), SUM(ID_LISTATETEL) FROM LISTATETEL",
        "SELECT COUNT(*), SUM(ID_STATSEMA) FROM STATSEMA"}) {
    QSqlQuery q(dm->database());
    if (!q.exec(QString::fromLatin1(sql)) || !q.next()) return S("unreadable: ") + sql;
    QStringList cells;
    for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
    parts << cells.join(u'/');
  }
  return parts.join(S("; "));
}

// The window a hold left on top: its class and, for the question, its
// text; and how many presses of the key the window system brought to it.
struct Left {
  QString window;
  QString question;
  bool callerOpen = false;
  int clicks = 0;          // of the button held
  int presses = 0;         // of the key, in all
  int pressesOnTop = 0;    // of the key, at the window on top
};

// Counts the presses of a key as the window system brings them to each
// window (before the program's own handling sees them).
class PressCounter : public QObject {
 public:
  explicit PressCounter(int key) : key_(key) { qApp->installEventFilter(this); }
  int at(QWindow* window) const { return counts_.value(window); }
  int all() const {
    int n = 0;
    for (int c : counts_) n += c;
    return n;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && e->spontaneous() && static_cast<QKeyEvent*>(e)->key() == key_)
      if (auto* w = qobject_cast<QWindow*>(o)) ++counts_[w];
    return false;
  }

 private:
  int key_;
  QHash<QWindow*, int> counts_;
};

}  // namespace

class TestHeldKeys : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<ProgramForms> forms_;

  // Holds `key` (an X key name: "Return", "space") down on the button for
  // two seconds through the X server, the button's window active and the
  // button focused as Tab focuses it. Once the key is up and its events
  // are handled, notes the window on top, then closes every window above
  // the caller deliberately: a question with "Nem", any other with Esc's
  // meaning (reject).
  Left Hold(QAbstractButton* button, const char* key) {
    Left left;
    QWidget* window = button->window();
    window->activateWindow();
    [&] { QTRY_VERIFY(window->isActiveWindow()); }();
    // the X server's focus too, where xdotool's keys go
    [&] {
      QTRY_COMPARE(XdoTool({S("getwindowfocus")}), QString::number(window->winId()));
    }();
    if (QTest::currentTestFailed()) return left;
    button->setFocus(Qt::TabFocusReason);
    const QString name = QString::fromLatin1(key);
    const PressCounter presses(QString::fromLatin1(key) == S("space") ? Qt::Key_Space
                                                                      : Qt::Key_Return);
    const QSignalSpy clicked(button, &QAbstractButton::clicked);
    QProcess hold;
    hold.start(S("xdotool"), {S("keydown"), name, S("sleep"), S("2"), S("keyup"), name});
    bool done = false;
    QElapsedTimer since;  // since the key went up
    QTimer poll;
    const QPointer<QWidget> caller(window);
    connect(&poll, &QTimer::timeout, this, [&] {
      if (hold.state() != QProcess::NotRunning) return;
      if (!since.isValid()) since.start();
      if (since.elapsed() < 600) return;  // the last repeats are handled
      poll.stop();
      QWidget* top = QApplication::activeModalWidget();
      left.callerOpen = caller && caller->isVisible();
      if (top && top != caller) {
        left.window = QString::fromLatin1(top->metaObject()->className());
        if (auto* q = top->findChild<QLabel*>(S("kerdes1"))) left.question = q->text();
        left.pressesOnTop = presses.at(top->windowHandle());
      }
      left.presses = presses.all();
      for (int i = 0; i < 10; ++i) {
        top = QApplication::activeModalWidget();
        if (!top || top == caller) break;
        if (auto* no = top->findChild<QAbstractButton*>(S("b_nem")))
          no->click();
        else
          modaltest::closeWindow(top);
      }
      done = true;
    });
    poll.start(20);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 30000); }();
    left.clicks = int(clicked.count());  // told once the click's action is over
    return left;
  }

  // Holds Enter, Space and Enter again on the button, one after the
  // other: each time `window` (with `question`, when given) is left open
  // above the caller, and the database is as it was.
  void HoldSeveralTimes(QAbstractButton* button, const QString& window, const QString& question) {
    const QString before = Fingerprint();
    for (const char* key : {"Return", "space", "Return"}) {
      const Left left = Hold(button, key);
      if (QTest::currentTestFailed()) return;
      const QString what = S("%1 held on %2").arg(QString::fromLatin1(key), button->text());
      QVERIFY2(left.callerOpen, qPrintable(what + S(": the window closed")));
      QVERIFY2(left.window == window,
               qPrintable(what + S(": on top %1, not %2").arg(left.window, window)));
      QVERIFY2(left.question == question,
               qPrintable(what + S(": the question is \"%1\"").arg(left.question)));
      QVERIFY2(left.clicks == 1, qPrintable(what + S(": %1 clicks").arg(left.clicks)));
      // the key did repeat, and Enter's repeats reached the window its
      // first press opened: the hold tried what it should
      QVERIFY2(left.presses >= 10, qPrintable(what + S(": %1 presses").arg(left.presses)));
      if (QString::fromLatin1(key) == S("Return"))
        QVERIFY2(left.pressesOnTop >= 5,
                 qPrintable(what + S(": %1 presses reached it").arg(left.pressesOnTop)));
      QVERIFY2(Fingerprint() == before,
               qPrintable(what + S(": the database changed: %1 -> %2").arg(before, Fingerprint())));
    }
  }

  // Runs `inside` while the form is up (it is closed afterwards, as Esc
  // closes it).
  template <typename F>
  void While(QWidget* form, F inside, std::function<void()> open) {
    bool ran = false;
    whenModal([&](QWidget* w) {
      ran = true;
      inside(w);
      if (w->isVisible()) modaltest::closeWindow(w);
    }, form);
    open();
    QVERIFY(ran);
  }

 private Q_SLOTS:
  void initTestCase() {
    if (QGuiApplication::platformName() != S("xcb"))
      QSKIP("no virtual X screen (Xvfb and xdotool: tools/setup.sh installs them)");
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QApplication::setQuitOnLastWindowClosed(false);
    watchModals(30);
    Tdm::SetSettingsPath(dir_.filePath(S("settings.ini")));
    Tdmd::SetTempFolder(dir_.path());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("heldkeys")));
    Seed();
    // care of the first client only: the others can be deleted
    for (int day = 1; day <= 20; ++day)
      AddCare(kAnna, ThisYear(1, day), kSzolgMindig, kDolgozo, 30);
    AddCare(kAnna, ThisYear(1, 5), kSzolgUj, kDolgozo2, 45);
    Exec(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (50, 'Próba lista')"));
    Exec(S("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (50, 'Próba séma', 0)"));
    Exec(S("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (51, 'Másik séma', 0)"));
    forms_ = std::make_unique<ProgramForms>();
    formUpdate->SetProgramDir(dir_.path());
    dm->CurrentUserId = 1;
    dm->LoadUserRights(1);
  }

  void cleanupTestCase() { forms_.reset(); }

  void cleanup() { QVERIFY2(!unansweredModal, "a window was left unanswered"); }

  // The screen repeats a held key as a physical keyboard does: the test
  // would prove nothing otherwise. A multi-line box takes the repeats.
  void theScreenRepeatsAHeldKey() {
    QDialog d;
    auto* memo = new QPlainTextEdit(&d);
    (new QVBoxLayout(&d))->addWidget(memo);
    d.show();
    d.activateWindow();
    QTRY_VERIFY(d.isActiveWindow());
    QTRY_COMPARE(XdoTool({S("getwindowfocus")}), QString::number(d.winId()));
    memo->setFocus();
    XdoTool({S("keydown"), S("Return"), S("sleep"), S("1"), S("keyup"), S("Return")});
    QTRY_VERIFY2(memo->blockCount() > 10, qPrintable(QString::number(memo->blockCount())));
  }

  // The client register's " Törlés" on a client without care: the
  // question "Biztos, hogy törli?" stays open, no client is deleted.
  void clientRegisterDelete() {
    While(formUgyfel, [&](QWidget* w) {
      QVERIFY(dm->cdsUgyfel->locate(S("ID_UGYFEL"), kBela));
      HoldSeveralTimes(child<QAbstractButton>(w, "btnDelete"), S("TformBiztos"),
                       S("Biztos, hogy törli?"));
    }, [] { formUgyfel->Execute(); });
  }

  // The care diary's " Törlés".
  void careDiaryDelete() {
    While(formNaplo, [&](QWidget* w) {
      HoldSeveralTimes(child<QAbstractButton>(w, "btnDelete"), S("TformBiztos"),
                       S("Biztos, hogy törli?"));
    }, [] { formNaplo->Execute(0); });
  }

  // The care diary's " Új gondozás" with the service and the worker
  // filters set: the client picker stays open, nothing is chosen, no care
  // row is made.
  void careDiaryNewEntry() {
    While(formNaplo, [&](QWidget* w) {
      QVERIFY(pick(child<QComboBox>(w, "comboSzolgaltatas"), S("Teszt szolgáltatás")));
      QVERIFY(pick(child<QComboBox>(w, "comboAlkalmazott"), S("Kovács Ottó")));
      HoldSeveralTimes(child<QAbstractButton>(w, "btnNew"), S("TformUgyfelInput"), QString());
    }, [] { formNaplo->Execute(0); });
  }

  // The group entries, of a day and of a client: "Rendben" with a cell
  // ticked; the question "Biztosan rögzíti a változásokat?" stays open,
  // nothing is saved.
  void groupEntry_data() {
    QTest::addColumn<bool>("perDay");
    QTest::newRow("per day") << true;
    QTest::newRow("per client") << false;
  }
  void groupEntry() {
    QFETCH(bool, perDay);
    QWidget* form = perDay ? static_cast<QWidget*>(formGondozasCsoportosNapiAdatlap)
                           : static_cast<QWidget*>(formGondozasCsoportosUgyfelAdatlap);
    if (perDay)
      groupentry::AnswerTheDay(ThisYear(1, 5));
    else
      groupentry::AnswerTheMonthAndClient(ThisYear(1, 15), kAnna);
    While(form, [&](QWidget* w) {
      auto* grid = w->findChild<platform::DBGrid*>();
      QVERIFY(grid && rows(grid) > 2);
      grid->setFocus();
      grid->setCurrentIndex(grid->model()->index(2, columns(grid) - 1));
      QTest::keyClick(grid, Qt::Key_Space);
      HoldSeveralTimes(child<QAbstractButton>(w, "btnOk"), S("TformBiztos"),
                       S("Biztosan rögzíti a változásokat?"));
    }, [perDay] {
      if (perDay)
        formGondozasCsoportosNapiAdatlap->Execute();
      else
        formGondozasCsoportosUgyfelAdatlap->Execute(false);
    });
  }

  // The list editor's " Törlés".
  void listDelete() {
    While(formLista, [&](QWidget* w) {
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 50));
      HoldSeveralTimes(child<QAbstractButton>(w, "BitBtn12"), S("TformBiztos"),
                       S(TformLista::DeleteQuestion));
    }, [] { formLista->Execute(); });
  }

  // The saved schemas' " Séma törlése".
  void schemaDelete() {
    While(formStatsemaInput, [&](QWidget* w) {
      QVERIFY(dm->cdsStatsema->locate(S("ID_STATSEMA"), 50));
      HoldSeveralTimes(child<QAbstractButton>(w, "btnTorles"), S("TformBiztos"),
                       S("Valóban törli a sémát?"));
    }, [] { formStatsemaInput->Execute(); });
  }
};

// The screen is started before the application, which is made on it.
int main(int argc, char** argv) {
  VirtualScreen screen;
  if (!screen.display().isEmpty() && !QStandardPaths::findExecutable(S("xdotool")).isEmpty()) {
    qputenv("DISPLAY", screen.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  TestHeldKeys test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_heldkeys.moc"
