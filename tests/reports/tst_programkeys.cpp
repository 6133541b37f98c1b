// What every window of the program shares, swept over every form and
// dialog the program makes (the forms the program creates, in its order,
// and the documents page the client sheet takes in):
//  - Enter (and the keypad's Enter) on a focused push or tool button does
//    what a click on it does: that button's clicked, no other button's;
//    held down, it clicks once (its repeats click nothing);
//  - a focused button looks focused, the default button included;
//  - a group of radio buttons is one stop of the Tab chain, its ticked
//    button; the arrows move within the group;
//  - Ctrl+Tab and Ctrl+Shift+Tab turn the pages whose tabs are shown, from
//    every field, a drop-down open or closed;
//  - a window opened by a key's press takes nothing of that key until it
//    is released (held on a real X server: tst_heldkeys).
//
// The sweep shows each form as it is made and presses Enter on each of its
// enabled, visible buttons, on every page of its page controls. What a
// click would do is kept out of the sweep: the forms' handlers are taken
// off the buttons' clicked signals first, so nothing opens, closes or is
// written, and each press shows only which buttons it clicked.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <map>
#include <memory>

#include "Bejelentkezes.h"
#include "Biztos.h"
#include "DmFixture.h"
#include "Eveskimutatas.h"
#include "Fomenu.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "ProgramForms.h"
#include "Udm.h"
#include "Udmd.h"
#include "Ugyfeladatlap.h"
#include "Update.h"

using S = QString;

namespace {

// The buttons of a window that Enter concerns: its push and tool buttons.
QList<QAbstractButton*> Buttons(QWidget* window) {
  QList<QAbstractButton*> out;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if ((qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)) && b->window() == window)
      out << b;
  return out;
}

QString NameOf(const QObject* o) {
  return o->objectName().isEmpty() ? S::fromLatin1(o->metaObject()->className()) : o->objectName();
}

// The page controls of a window whose pages the sweep turns: tab widgets,
// and stacked pages that are not a tab widget's own.
QList<QWidget*> PageControls(QWidget* window) {
  QList<QWidget*> out;
  for (QTabWidget* t : window->findChildren<QTabWidget*>()) out << t;
  for (QStackedWidget* s : window->findChildren<QStackedWidget*>())
    if (!qobject_cast<QTabWidget*>(s->parentWidget())) out << s;
  return out;
}

int PageCount(QWidget* control) {
  if (auto* t = qobject_cast<QTabWidget*>(control)) return t->count();
  return static_cast<QStackedWidget*>(control)->count();
}
int CurrentPage(QWidget* control) {
  if (auto* t = qobject_cast<QTabWidget*>(control)) return t->currentIndex();
  return static_cast<QStackedWidget*>(control)->currentIndex();
}
bool ShowPage(QWidget* control, int page) {
  if (auto* t = qobject_cast<QTabWidget*>(control)) {
    if (!t->isTabVisible(page) || !t->isTabEnabled(page)) return false;
    t->setCurrentIndex(page);
    return true;
  }
  static_cast<QStackedWidget*>(control)->setCurrentIndex(page);
  return true;
}

// The tab stops met walking the window's Tab chain from `from` with
// `key` (Tab or Backtab), until the chain comes back to where it started.
// (A date picker takes Tab for its parts first: it is one stop.)
QStringList TabStops(QWidget* from, Qt::Key key) {
  QStringList stops;
  from->setFocus();
  QWidget* start = QApplication::focusWidget();
  QWidget* last = start;
  for (int i = 0; i < 200; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QWidget* now = QApplication::focusWidget();
    if (!now || now == start) break;
    if (now != last) stops << NameOf(now);
    last = now;
  }
  return stops;
}

// The stops among the radio buttons.
QStringList RadioStops(const QStringList& stops) {
  QStringList out;
  for (const QString& s : stops)
    if (s.startsWith(QLatin1String("rb"))) out << s;
  return out;
}

}  // namespace

class TestProgramKeys : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<ProgramForms> forms_;
  TformFomenu* main_ = nullptr;  // freed with the forms
  std::unique_ptr<QWidget> documentsPage_;
  // The swept windows by their class name, in the order they were made.
  std::vector<std::pair<QString, QWidget*>> windows_;
  QStringList shown_;

  // The forms and data modules made as the program makes them, in its
  // start-up order, each into its global, owned by the main window.
  void CreateForms() {
    forms_ = std::make_unique<ProgramForms>();
    main_ = forms_->Main();
    formUpdate->SetProgramDir(dir_.path());
    dmd->Connect();
    // The documents page, made as the client sheet makes it.
    documentsPage_.reset(TformUgyfelAdatlap::createDocumentsPage(nullptr));

    windows_.emplace_back(S::fromLatin1(main_->metaObject()->className()), main_);
    for (QDialog* d : forms_->Dialogs())
      windows_.emplace_back(S::fromLatin1(d->metaObject()->className()), d);
    windows_.emplace_back(S::fromLatin1(documentsPage_->metaObject()->className()),
                          documentsPage_.get());
  }

  QWidget* Window(const QString& className) {
    for (const auto& [name, w] : windows_)
      if (name == className) return w;
    return nullptr;
  }

  // Shows a window as the user meets it: the main window after its first
  // activation (logged in as the administrator), the others shown with
  // nothing else up.
  void Show(QWidget* w) {
    if (w == main_) {
      whenModal([](QWidget* d) {
        QVERIFY(pick(child<QComboBox>(d, "comboDolgozo"), S("Rendszergazda")));
        auto* edit = child<QLineEdit>(d, "editJelszo");
        edit->setFocus();
        QTest::keyClicks(edit, S("admin"));
        QTest::keyClick(edit, Qt::Key_Return);
      }, formBejelentkezes);
      main_->FormActivate();
    } else {
      w->show();
    }
    // The window itself, not only the main window it belongs to.
    w->activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == w->windowHandle());
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QApplication::setQuitOnLastWindowClosed(false);
    watchModals();
    Tdm::SetSettingsPath(dir_.filePath(S("settings.ini")));
    Tdmd::SetTempFolder(dir_.path());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("programkeys")));
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      shown_ << q;
      return false;
    };
    CreateForms();
  }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    documentsPage_.reset();
    main_ = nullptr;
    forms_.reset();
  }

  void cleanup() { QVERIFY2(!unansweredModal, "a window was left unanswered"); }

  // The yearly form's two radio groups are one Tab stop each, the ticked
  // button, whichever way the chain is walked and whichever button the
  // arrows or the form itself ticked; the arrows move (and tick) within a
  // group. (A form of its own: the sweep takes the handlers off the
  // program's.)
  void radioGroupIsOneTabStop() {
    TfromEvesKimutatas form;
    QStringList backward, forward, afterArrows, afterArrowsBack, reopened;
    const auto walk = [](QWidget* d, Qt::Key key) {
      return RadioStops(TabStops(child<QWidget>(d, "checkTamogatas"), key));
    };
    whenModal([&](QWidget* d) {
      backward = walk(d, Qt::Key_Backtab);
      forward = walk(d, Qt::Key_Tab);
      pressOn(child<QRadioButton>(d, "rbNapi"), Qt::Key_Down);
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "rbBno"));
      pressOn(child<QRadioButton>(d, "rbLetszam"), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "rbEsetszam"));
      QVERIFY(child<QRadioButton>(d, "rbBno")->isChecked());
      QVERIFY(child<QRadioButton>(d, "rbEsetszam")->isChecked());
      afterArrows = walk(d, Qt::Key_Tab);
      afterArrowsBack = walk(d, Qt::Key_Backtab);
      screenshot(d, S("programkeys-radio"));
      click(d, "btnClose");
    }, &form);
    form.Execute();
    // Opened again, the form ticks the first button of each group.
    whenModal([&](QWidget* d) {
      reopened = walk(d, Qt::Key_Tab);
      click(d, "btnClose");
    }, &form);
    form.Execute();
    QCOMPARE(backward, QStringList({"rbLetszam", "rbNapi"}));
    QCOMPARE(forward, QStringList({"rbNapi", "rbLetszam"}));
    QCOMPARE(afterArrows, QStringList({"rbBno", "rbEsetszam"}));
    QCOMPARE(afterArrowsBack, QStringList({"rbEsetszam", "rbBno"}));
    QCOMPARE(reopened, QStringList({"rbNapi", "rbLetszam"}));
  }

  // Where Enter has a meaning of its own it keeps it: in a box it presses
  // the window's default button (a dialog's "Rendben"), in a multi-line
  // edit it breaks the line, on a check box it is the window's, not the
  // box's; with Ctrl it presses nothing. A tool button whose click opens
  // its menu opens it on Enter.
  void whatEnterLeavesAlone_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QString>("memo");
    QTest::newRow("in a box") << "box" << int(Qt::NoModifier) << QStringList{"ok"} << "";
    QTest::newRow("in a multi-line edit") << "memo" << int(Qt::NoModifier) << QStringList{} << "\n";
    QTest::newRow("on a check box") << "check" << int(Qt::NoModifier) << QStringList{"ok"} << "";
    QTest::newRow("Ctrl+Enter on a button") << "cancel" << int(Qt::ControlModifier) << QStringList{}
                                            << "";
    QTest::newRow("on a button") << "cancel" << int(Qt::NoModifier) << QStringList{"cancel"} << "";
  }
  void whatEnterLeavesAlone() {
    QFETCH(QString, where);
    QFETCH(int, modifiers);
    QFETCH(QStringList, clicked);
    QFETCH(QString, memo);
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* box = new QLineEdit(&d);
    auto* memoEdit = new QPlainTextEdit(&d);
    auto* check = new QCheckBox(S("Jelölő"), &d);
    auto* ok = new QPushButton(S("Rendben"), &d);
    auto* cancel = new QPushButton(S("Mégse"), &d);
    for (QWidget* c : std::initializer_list<QWidget*>{box, memoEdit, check, ok, cancel})
      layout->addWidget(c);
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    QStringList seen;
    connect(ok, &QPushButton::clicked, [&] { seen << S("ok"); });
    connect(cancel, &QPushButton::clicked, [&] { seen << S("cancel"); });
    d.show();
    d.activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == d.windowHandle());
    QWidget* target = where == S("box") ? static_cast<QWidget*>(box)
                      : where == S("memo") ? static_cast<QWidget*>(memoEdit)
                      : where == S("check") ? static_cast<QWidget*>(check)
                                            : static_cast<QWidget*>(cancel);
    pressOn(target, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(seen, clicked);
    QCOMPARE(memoEdit->toPlainText(), memo);
    QVERIFY(!check->isChecked());
  }

  // A key held down, as the window system brings it to the windows (its
  // repeats marked as such): a window that became active after the key
  // went down (the question its press opened) takes none of it, neither
  // the repeats nor the release, so its default button is not pressed; a
  // new press is its own. In the window where the key went down the
  // repeats go on: a multi-line box adds a line for each.
  void aWindowOpenedByAKeyTakesNoneOfIt() {
    // The key through the window: down, up, or `n` repeats (an up and a
    // down each, marked as repeats).
    const auto down = [](QWindow* w, Qt::Key key, bool isDown = true) {
      QTest::simulateEvent(w, isDown, key, Qt::NoModifier, key == Qt::Key_Space ? S(" ") : S("\r"),
                           false);
    };
    const auto repeats = [](QWindow* w, Qt::Key key, int n) {
      const QString text = key == Qt::Key_Space ? S(" ") : S("\r");
      for (int i = 0; i < n; ++i) {
        QTest::simulateEvent(w, false, key, Qt::NoModifier, text, true);
        QTest::simulateEvent(w, true, key, Qt::NoModifier, text, true);
      }
    };
    QDialog caller;
    auto* layout = new QVBoxLayout(&caller);
    auto* memo = new QPlainTextEdit(&caller);
    auto* remove = new QPushButton(S("Törlés"), &caller);
    layout->addWidget(memo);
    layout->addWidget(remove);
    int asked = 0, yes = 0;
    bool stillOpen = false, edited = false;
    connect(remove, &QPushButton::clicked, [&] {
      ++asked;
      QDialog question(&caller);
      auto* qLayout = new QVBoxLayout(&question);
      auto* edit = new QLineEdit(&question);
      auto* yesButton = new QPushButton(S("Igen"), &question);
      qLayout->addWidget(edit);
      qLayout->addWidget(yesButton);
      yesButton->setDefault(true);
      connect(yesButton, &QPushButton::clicked, [&] {
        ++yes;
        question.accept();
      });
      whenModal([&](QWidget* q) {
        QWindow* window = q->windowHandle();
        for (QWidget* target : {static_cast<QWidget*>(edit), static_cast<QWidget*>(yesButton)}) {
          target->setFocus();
          repeats(window, Qt::Key_Return, 3);
        }
        down(window, Qt::Key_Return, false);
        stillOpen = q->isVisible() && yes == 0;
        edited = !edit->text().isEmpty();
        // a deliberate press is the window's
        edit->setFocus();
        QTest::keyClick(window, Qt::Key_Return);
      }, &question);
      question.exec();
    });
    caller.show();
    caller.activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == caller.windowHandle());
    QWindow* window = caller.windowHandle();
    remove->setFocus();
    down(window, Qt::Key_Return);
    QVERIFY(stillOpen);
    QVERIFY(!edited);
    QCOMPARE(yes, 1);
    QCOMPARE(asked, 1);
    // the caller, active again, takes the rest of that key neither
    repeats(window, Qt::Key_Return, 1);
    down(window, Qt::Key_Return, false);
    QCOMPARE(asked, 1);
    // held in the multi-line box: a line for the press and each repeat
    memo->setFocus();
    down(window, Qt::Key_Return);
    repeats(window, Qt::Key_Return, 3);
    down(window, Qt::Key_Return, false);
    QCOMPARE(memo->blockCount(), 5);
    // and held on the button, it presses it once
    remove->setFocus();
    down(window, Qt::Key_Space);
    repeats(window, Qt::Key_Space, 3);
    down(window, Qt::Key_Space, false);
    QCOMPARE(asked, 2);
  }

  void enterOpensAToolButtonsMenu() {
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* tool = new QToolButton(&d);
    tool->setText(S("Sablon"));
    tool->setFocusPolicy(Qt::StrongFocus);
    QMenu menu;
    menu.addAction(S("Első"));
    tool->setMenu(&menu);
    tool->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(tool);
    d.show();
    d.activateWindow();
    QTRY_VERIFY(QGuiApplication::focusWindow() == d.windowHandle());
    bool opened = false;
    QTimer::singleShot(50, [&] {
      opened = QApplication::activePopupWidget() == &menu;
      menu.close();
    });
    pressOn(tool, Qt::Key_Return);
    QVERIFY(opened);
  }

  // The sweep covers every form the program's entry makes: a form added
  // there without being swept here fails this.
  void everyFormOfTheProgramIsSwept() {
    QFile entry(S::fromUtf8(RADEZID_SOURCE_DIR "/app/Urlapok.cpp"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    QStringList made;
    const QRegularExpression creation(S(R"(new\s+(Tf(?:orm|rom)\w+)\b)"));
    for (auto it = creation.globalMatch(text); it.hasNext();) made << it.next().captured(1);
    made.removeDuplicates();
    QVERIFY(made.size() >= 50);
    QStringList swept;
    for (const auto& [name, w] : windows_) swept << name;
    for (const QString& form : made) QVERIFY2(swept.contains(form), qPrintable(form));
    QCOMPARE(windows_.size(), size_t(made.size() + 1));  // and the documents page
  }

  // Enter and the keypad's Enter on each enabled, visible push or tool
  // button, given the focus as Tab gives it: that button is clicked, and
  // no other; the button looks focused while it has the focus.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("form");
    for (const auto& [name, w] : windows_) QTest::newRow(name.toUtf8()) << name;
  }
  void enterPressesTheFocusedButton() {
    QFETCH(QString, form);
    QWidget* w = Window(form);
    QVERIFY(w);
    const QList<QAbstractButton*> buttons = Buttons(w);
    // What a click would do stays out of the sweep.
    for (QAbstractButton* b : buttons)
      QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractButton* b : buttons)
      spies[b] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
    // The buttons clicked since the spies were last cleared, once a click.
    const auto clickedSince = [&spies] {
      QStringList clicked;
      for (auto& [button, spy] : spies)
        for (int i = 0; i < spy->count(); ++i) clicked << NameOf(button);
      for (auto& [button, spy] : spies) spy->clear();
      return clicked;
    };
    Show(w);
    if (QTest::currentTestFailed()) return;
    // As after the user's first Tab in the window.
    w->setAttribute(Qt::WA_KeyboardFocusChange);

    QStringList faults;
    QSet<QAbstractButton*> swept;
    const auto sweepVisible = [&] {
      for (QAbstractButton* b : buttons) {
        if (swept.contains(b) || !b->isVisible() || !b->isEnabled()) continue;
        swept.insert(b);
        if (b->focusPolicy() == Qt::NoFocus) continue;  // never has the focus
        if (b->hasFocus()) w->setFocus();
        const QImage unfocused = b->grab().toImage();
        b->setFocus(Qt::TabFocusReason);
        if (!b->hasFocus()) {
          faults << S("%1 cannot take the focus").arg(NameOf(b));
          continue;
        }
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->isDefault())
          screenshot(w, S("programkeys-%1-default-focused").arg(form));
        if (b->grab().toImage() == unfocused)
          faults << S("%1 looks the same focused and unfocused").arg(NameOf(b));
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
          clickedSince();
          QTest::keyClick(b, key, modifiers);
          const QStringList clicked = clickedSince();
          if (clicked != QStringList{NameOf(b)})
            faults << S("%1 on %2 clicked [%3]")
                          .arg(key == Qt::Key_Return ? S("Enter") : S("keypad Enter"), NameOf(b),
                               clicked.join(S(", ")));
        }
        // Enter held down: one click, however long the key repeats
        clickedSince();
        QTest::simulateEvent(b, true, Qt::Key_Return, Qt::NoModifier, S("\r"), false);
        for (int i = 0; i < 3; ++i) {
          QTest::simulateEvent(b, false, Qt::Key_Return, Qt::NoModifier, S("\r"), true);
          QTest::simulateEvent(b, true, Qt::Key_Return, Qt::NoModifier, S("\r"), true);
        }
        QTest::simulateEvent(b, false, Qt::Key_Return, Qt::NoModifier, S("\r"), false);
        const QStringList held = clickedSince();
        if (held != QStringList{NameOf(b)})
          faults << S("Enter held on %1 clicked [%2]").arg(NameOf(b), held.join(S(", ")));
      }
    };
    sweepVisible();
    for (QWidget* pages : PageControls(w)) {
      const int was = CurrentPage(pages);
      for (int p = 0; p < PageCount(pages); ++p)
        if (ShowPage(pages, p)) sweepVisible();
      ShowPage(pages, was);
    }
    screenshot(w, S("programkeys-") + form);
    w->hide();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'\n')));
  }

  // Ctrl+Tab and Ctrl+Shift+Tab on every form with pages, from every field
  // of every page (and from the fields outside the pages), a drop-down
  // closed and open: the next or previous page whose tab is shown, round
  // the end, and never a page whose tab is hidden (one of three or more is
  // hidden, as a form hides a page); a page control without a tab row
  // keeps its page.
  void ctrlTabTurnsTheShownPages_data() {
    QTest::addColumn<QString>("form");
    for (const auto& [name, w] : windows_) {
      QList<QTabWidget*> own = w->findChildren<QTabWidget*>();
      own.removeIf([w](QTabWidget* t) { return t->window() != w; });
      if (!own.isEmpty()) QTest::newRow(name.toUtf8()) << name;
    }
  }
  void ctrlTabTurnsTheShownPages() {
    QFETCH(QString, form);
    QWidget* w = Window(form);
    QVERIFY(w);
    Show(w);
    if (QTest::currentTestFailed()) return;
    QStringList faults;
    QList<QTabWidget*> all = w->findChildren<QTabWidget*>();
    all.removeIf([w](QTabWidget* t) { return t->window() != w || !t->isVisible(); });
    // The pages a user can turn to, and one of three or more hidden.
    struct Control {
      QTabWidget* pages;
      QList<int> shown;
      int hidden = -1;
    };
    QList<Control> controls;
    for (QTabWidget* t : all) {
      Control c{t, {}};
      for (int i = 0; i < t->count(); ++i)
        if (t->isTabVisible(i) && t->isTabEnabled(i)) c.shown << i;
      if (t->tabBar()->isHidden()) c.shown.clear();
      if (c.shown.size() >= 3) {
        c.hidden = c.shown.takeAt(1);
        t->setTabVisible(c.hidden, false);
      }
      controls << c;
    }
    // The window's one page control with pages to turn to, if it has one.
    QTabWidget* only = nullptr;
    int withPages = 0;
    for (const Control& c : controls)
      if (c.shown.size() >= 2) {
        only = c.pages;
        ++withPages;
      }
    if (withPages != 1) only = nullptr;
    const auto expected = [](const Control& c, int from, bool backwards) {
      if (c.shown.size() < 2) return from;
      const qsizetype at = c.shown.indexOf(from);
      const qsizetype n = c.shown.size();
      return c.shown.at(((at + (backwards ? -1 : 1)) % n + n) % n);
    };
    const auto pageOf = [](QWidget* field) -> QTabWidget* {
      for (QWidget* p = field; p && !p->isWindow(); p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p)) return t;
      return nullptr;
    };
    // Every control's page after the key, against what it should be.
    const auto check = [&](const QString& from, QTabWidget* turned, int was, bool backwards,
                           const QList<int>& before) {
      for (qsizetype i = 0; i < controls.size(); ++i) {
        const Control& c = controls.at(i);
        const int should = c.pages == turned ? expected(c, was, backwards) : before.at(i);
        if (c.pages->currentIndex() != should)
          faults << S("%1 from %2 on page %3 of %4: page %5, not %6")
                        .arg(backwards ? S("Ctrl+Shift+Tab") : S("Ctrl+Tab"), from)
                        .arg(was)
                        .arg(NameOf(c.pages))
                        .arg(c.pages->currentIndex())
                        .arg(should);
      }
    };
    const auto pagesNow = [&] {
      QList<int> now;
      for (const Control& c : controls) now << c.pages->currentIndex();
      return now;
    };
    const auto fieldsOf = [&](QWidget* within) {
      QList<QWidget*> out;
      for (QWidget* f : within->findChildren<QWidget*>())
        if ((f->focusPolicy() & Qt::TabFocus) && f->isVisibleTo(w) && f->isEnabled() &&
            !f->focusProxy() && f->window() == w && !qobject_cast<QTabBar*>(f))
          out << f;
      return out;
    };
    int turns = 0;  // presses that should turn a page
    for (const Control& c : controls) {
      const QList<int> pagesToVisit = c.shown.isEmpty() ? QList<int>{c.pages->currentIndex()} : c.shown;
      for (int p : pagesToVisit) {
        c.pages->setCurrentIndex(p);
        for (QWidget* field : fieldsOf(c.pages->widget(p))) {
          if (pageOf(field) != c.pages) continue;  // a page control of its own
          for (bool backwards : {false, true}) {
            c.pages->setCurrentIndex(p);
            field->setFocus(Qt::TabFocusReason);
            if (!field->isVisible() || QApplication::focusWidget() != field) continue;
            const QList<int> before = pagesNow();
            pressCtrlTab(backwards);
            check(NameOf(field), c.pages, p, backwards, before);
            if (c.shown.size() >= 2) ++turns;
            auto* combo = qobject_cast<QComboBox*>(field);
            if (!combo || combo->count() == 0) continue;
            // the drop-down open
            c.pages->setCurrentIndex(p);
            combo->setFocus(Qt::TabFocusReason);
            combo->showPopup();
            if (!QApplication::activePopupWidget()) {
              faults << S("%1 does not open").arg(NameOf(combo));
              continue;
            }
            pressCtrlTab(backwards);
            check(NameOf(combo) + S(" (open)"), c.pages, p, backwards, before);
            if (QApplication::activePopupWidget()) {
              if (c.shown.size() >= 2) faults << S("%1 stays open").arg(NameOf(combo));
              combo->hidePopup();
            }
          }
        }
      }
    }
    // the fields outside any page control turn the window's only one
    QSet<QWidget*> onPages;
    for (const Control& c : controls)
      for (QWidget* f : fieldsOf(c.pages)) onPages.insert(f);
    for (QWidget* field : fieldsOf(w)) {
      if (onPages.contains(field) || pageOf(field)) continue;
      for (bool backwards : {false, true}) {
        field->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != field) continue;
        const QList<int> before = pagesNow();
        const int was = only ? only->currentIndex() : -1;
        pressCtrlTab(backwards);
        check(NameOf(field), only, was, backwards, before);
      }
    }
    for (const Control& c : controls)
      if (c.hidden >= 0) c.pages->setTabVisible(c.hidden, true);
    screenshot(w, S("programkeys-pages-") + form);
    w->hide();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(turns > 0 || withPages == 0);
  }
};

QTEST_MAIN(TestProgramKeys)
#include "tst_programkeys.moc"
