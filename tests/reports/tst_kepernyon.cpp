// The program's windows on a desktop with a window manager, which draws a
// frame and a title bar around them: a virtual X screen of the size the
// test is run for (RADEZID_TEST_SCREEN: 1366x768, 1280x800) with openbox.
//   - Every window placed by the program's one placement routine
//     (CenterOnScreen: every form the program makes, and the print
//     preview) lies, frame and title bar included, within the screen's
//     free area, in its middle; shown once more, the same. The frame read
//     by Qt is checked against the window manager's own (xwininfo, and the
//     frame extents it announces).
//   - The first window of a run, placed before any frame was known, ends
//     within the screen too; the later ones are placed right at once, with
//     the frame they get, and stay where they were placed when the window
//     manager draws it.
//   - The busy window ("Kérem várjon!") is on the screen, painted, when
//     the work behind it starts, also while another window keeps the event
//     loop busy.

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "DmFixture.h"
#include "FormPlacement.h"
#include "Informacio.h"
#include "Biztos.h"
#include "ModalTest.h"
#include "Pleasewait.h"
#include "ProgramForms.h"
#include "Udm.h"
#include "Udmd.h"
#include "Update.h"
#include "Uzenet.h"
#include "VirtualScreen.h"
#include "report/Report.h"

using S = QString;

namespace {

// The screen's free area.
QRect FreeArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window has its frame from the window manager.
bool Decorated(const QWidget* w) {
  return w->windowHandle() && w->isVisible() && !w->windowHandle()->frameMargins().isNull();
}

// The window's frame as the window manager has it: where the window is
// (xwininfo) and the frame the window manager says it drew around it
// (_NET_FRAME_EXTENTS: left, right, top, bottom).
QRect FrameByTheWindowManager(const QWidget* w) {
  const auto run = [](const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  const QString id = QString::number(w->winId());
  const QString info = run(S("xwininfo"), {S("-id"), id});
  const auto value = [&](const char* label) {
    return QRegularExpression(S("%1:\\s+(-?\\d+)").arg(S(label))).match(info).captured(1).toInt();
  };
  const QRect inner(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"),
                    value("Height"));
  const QStringList extents = run(S("xprop"), {S("-id"), id, S("_NET_FRAME_EXTENTS")})
                                  .section(u'=', 1)
                                  .split(u',', Qt::SkipEmptyParts);
  if (extents.size() != 4) return inner;
  return inner.marginsAdded(QMargins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                                     extents[1].trimmed().toInt(), extents[3].trimmed().toInt()));
}

QString Where(const QRect& r) {
  return S("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A window's frame lies within the free area, in its middle along each axis
// it fits in; along one it is too large for (its layout will not shrink so
// far), it starts at the area's edge, so its title bar stays within reach.
QString PlacementFault(const QWidget* w) {
  const QRect free = FreeArea();
  const QRect at = w->frameGeometry();
  const QSize least = (w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint())
                          .expandedTo(w->minimumSize())
                          .grownBy(w->windowHandle()->frameMargins());
  const QString where = S("%1 at %2 on %3").arg(w->metaObject()->className(), Where(at), Where(free));
  const QPoint off = at.center() - free.center();
  if (least.width() <= free.width()) {
    if (at.left() < free.left() || at.right() > free.right() || qAbs(off.x()) > 2)
      return where + S(": not in the middle across");
  } else if (at.left() != free.left()) {
    return where + S(": its left edge off the screen's");
  }
  if (least.height() <= free.height()) {
    if (at.top() < free.top() || at.bottom() > free.bottom() || qAbs(off.y()) > 2)
      return where + S(": not in the middle from top to bottom");
  } else if (at.top() != free.top()) {
    return where + S(": its title bar off the screen's top");
  }
  return {};
}

}  // namespace

Q_DECLARE_METATYPE(QWidget*)

class TestKepernyon : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<ProgramForms> forms_;
  QStringList messages_;

  // Places the window as the program does (CenterOnScreen, then shown),
  // waits until the window manager has decorated it and it has settled,
  // and checks where it is. `placedRight`: where it was placed is where it
  // stays, with the frame it was placed with (nothing moves when the
  // window manager draws the frame).
  void ShowAndCheck(QWidget* w, bool placedRight) {
    CenterOnScreen(w);
    const QMargins assumed = FrameMargins(w);
    const QRect asked = w->geometry();
    w->show();
    // (a window without a frame is not decorated: it is only shown)
    if (w->windowFlags() & Qt::FramelessWindowHint)
      QVERIFY(QTest::qWaitForWindowExposed(w));
    else
      QTRY_VERIFY2(Decorated(w), w->metaObject()->className());
    // settled: placed again, if at all, at once
    QElapsedTimer still;
    still.start();
    for (QRect last = w->frameGeometry(); still.elapsed() < 150;) {
      QTest::qWait(20);
      if (w->frameGeometry() != last) {
        last = w->frameGeometry();
        still.start();
      }
    }
    const QString fault = PlacementFault(w);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(FrameByTheWindowManager(w), w->frameGeometry());
    if (placedRight) {
      QCOMPARE(w->windowHandle()->frameMargins(), assumed);
      QCOMPARE(w->geometry(), asked);
    }
  }

  // A main window the busy window belongs to, shown and active.
  void ShowMainWindow(QWidget* main) {
    main->resize(900, 600);
    CenterOnScreen(main);
    main->show();
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QApplication::setQuitOnLastWindowClosed(false);
    Tdm::SetSettingsPath(dir_.filePath(S("settings.ini")));
    Tdmd::SetTempFolder(dir_.path());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("kepernyon")));
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      messages_ << q;
      return false;
    };
    watchModals(30);
  }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    forms_.reset();
  }

  // Before any window of the run has been decorated its frame is a guess
  // (the frame drawn around a window of another kind, one the user can or
  // cannot resize, at best): the window is placed again with its real
  // frame, within the screen, as soon as the window manager has drawn it.
  // (Windows as tall as the screen's free area: the guess matters.)
  void firstWindowsOfTheRun_data() {
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("resizable") << false;
    QTest::newRow("fixed size") << true;
  }
  void firstWindowsOfTheRun() {
    QFETCH(bool, fixedSize);
    QDialog d;
    auto* inside = new QWidget;
    (new QVBoxLayout(&d))->addWidget(inside);
    inside->setMinimumSize(300, 200);
    d.resize(1000, FreeArea().height() - 4);
    if (fixedSize) d.setFixedSize(d.size());
    ShowAndCheck(&d, false);
    d.hide();
  }

  // Every form the program makes, shown twice. (The main window opens
  // maximized, as large as the window manager lets it be.)
  void everyForm_data() {
    QTest::addColumn<QWidget*>("form");
    if (!forms_) forms_ = std::make_unique<ProgramForms>();
    formUpdate->SetProgramDir(dir_.path());
    for (QDialog* d : forms_->Dialogs())
      QTest::newRow(d->metaObject()->className()) << static_cast<QWidget*>(d);
  }
  void everyForm() {
    QFETCH(QWidget*, form);
    for (int showing = 1; showing <= 2; ++showing) {
      ShowAndCheck(form, true);
      if (QTest::currentTestFailed()) return;
      form->hide();
      QTRY_VERIFY(!form->windowHandle()->isVisible());
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  // The print preview, opened as every printout opens it (1000 x 760 where
  // the screen has room).
  void printPreview() {
    platform::report::Report r;
    r.loadFromData(
        "<report><page name=\"Page1\" orientation=\"landscape\"><data name=\"sorok\" "
        "rowCount=\"5\" height=\"5\"><memo name=\"sor\" width=\"80\" height=\"5\">[Line#]. "
        "sor</memo></data></page></report>",
        S("elonezet.fr3"));
    r.prepare();
    bool shown = false;
    whenModal("platform::report::ReportPreview", [&](QDialog* d) {
      shown = true;
      QTRY_VERIFY(Decorated(d));
      QTest::qWait(100);
      const QString fault = PlacementFault(d);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
      QCOMPARE(FrameByTheWindowManager(d), d->frameGeometry());
      // as large as it was made where the screen has room
      if (FreeArea().height() >= 760 + d->windowHandle()->frameMargins().top() +
                                     d->windowHandle()->frameMargins().bottom())
        QCOMPARE(d->size(), QSize(1000, 760));
      screenshot(d, S("elonezet-keretben"));
      QTest::keyClick(d, Qt::Key_Escape);
    });
    r.showPreview();
    QVERIFY(shown);
  }

  // The busy window is up and painted when the work starts (the work
  // blocks the event loop: what is not drawn then is drawn only after it),
  // within a moment, also while another window keeps the loop busy.
  void busyWindowBeforeTheWork_data() {
    QTest::addColumn<bool>("busyLoop");
    QTest::newRow("idle") << false;
    QTest::newRow("another window busy") << true;
  }
  void busyWindowBeforeTheWork() {
    QFETCH(bool, busyLoop);
    // as in the program: the busy window belongs to the main window, and
    // the work starts from a window over it that has the focus (the
    // preview, a form), which changes its layout at every turn of the
    // event loop when it keeps the loop busy
    QWidget main;
    ShowMainWindow(&main);
    if (QTest::currentTestFailed()) return;
    TformPleaseWait wait(&main);
    QDialog over(&main);
    auto* layout = new QVBoxLayout(&over);
    auto* toggled = new QWidget;
    toggled->setMinimumHeight(20);
    layout->addWidget(toggled);
    layout->addWidget(new QWidget);
    over.resize(700, 500);
    CenterOnScreen(&over);
    over.show();
    over.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&over));
    QTimer again;
    again.setInterval(0);
    connect(&again, &QTimer::timeout, toggled, [toggled] { toggled->setVisible(!toggled->isVisible()); });
    if (busyLoop) again.start();

    QElapsedTimer took;
    took.start();
    wait.ShowNow();
    const qint64 ms = took.elapsed();
    // the work: nothing more of the event loop
    QThread::msleep(200);
    const QRect at = wait.frameGeometry();
    const QImage seen =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), at.width(), at.height()).toImage();
    again.stop();
    screenshot(seen, S("varjon-%1").arg(busyLoop ? S("foglalt") : S("szabad")));
    int text = 0;  // pixels of the navy "Kérem várjon!"
    for (int y = 0; y < seen.height(); ++y)
      for (int x = 0; x < seen.width(); ++x) {
        const QColor c = seen.pixelColor(x, y);
        if (c.blue() > 100 && c.red() < 60 && c.green() < 60) ++text;
      }
    QVERIFY2(text > 200, qPrintable(S("%1 pixels of its text on the screen").arg(text)));
    QVERIFY2(ms < 1000, qPrintable(S("%1 ms").arg(ms)));
    QVERIFY(FreeArea().contains(at));
    wait.Close();
  }

  // A message or a question the work shows while the busy window is up (a
  // failure told from inside the work) is where the clerk can read and
  // answer it: no busy window above it. Answered, the busy window is back
  // for the rest of the work, and it goes with the work.
  void aMessageDuringTheWorkIsNotUnderTheBusyWindow_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("message") << false;
    QTest::newRow("question") << true;
  }
  void aMessageDuringTheWorkIsNotUnderTheBusyWindow() {
    QFETCH(bool, question);
    QWidget main;
    ShowMainWindow(&main);
    if (QTest::currentTestFailed()) return;
    TformPleaseWait wait(&main);
    TformPleaseWait* const programs = formPleaseWait;
    formPleaseWait = &wait;
    const auto interceptedInform = TformInformacio::interceptor;
    const auto interceptedConfirm = TformBiztos::interceptor;
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    const auto restore = qScopeGuard([&] {
      formPleaseWait = programs;
      TformInformacio::interceptor = interceptedInform;
      TformBiztos::interceptor = interceptedConfirm;
    });
    {
      BusyWindow busy;
      QVERIFY(wait.isVisible());
      bool answered = false;
      whenModal(question ? "TformBiztos" : "TformInformacio", [&](QDialog* box) {
        QTRY_VERIFY(Decorated(box));
        QTest::qWait(100);  // the window manager has stacked it
        // the windows from the bottom up, as the window manager keeps them
        const QString stacking = [] {
          QProcess p;
          p.start(S("xprop"), {S("-root"), S("_NET_CLIENT_LIST_STACKING")});
          p.waitForFinished(5000);
          return QString::fromUtf8(p.readAllStandardOutput());
        }();
        QList<qulonglong> order;
        for (const QString& id : stacking.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
          order << id.trimmed().toULongLong(nullptr, 16);
        const qsizetype boxAt = order.indexOf(qulonglong(box->winId()));
        const qsizetype busyAt = wait.isVisible() ? order.indexOf(qulonglong(wait.winId())) : -1;
        screenshot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                   S("varjon-uzenet-%1").arg(question ? S("kerdes") : S("uzenet")));
        QVERIFY2(boxAt >= 0, qPrintable(stacking));
        QVERIFY2(busyAt < boxAt,
                 qPrintable(S("the busy window above the %1: %2").arg(box->metaObject()->className(), stacking)));
        answered = true;
        box->reject();
      });
      if (question)
        uzenet::Confirm(S("Folytatja?"));
      else
        uzenet::Inform(S("Hiba történt."));
      QVERIFY(answered);
      QVERIFY(wait.isVisible());  // the rest of the work
    }
    QVERIFY(!wait.isVisible());
  }
};

VIRTUAL_SCREEN_TEST_MAIN(TestKepernyon)
#include "tst_kepernyon.moc"
