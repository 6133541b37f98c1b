// The common dialogs, answered as a user answers them: modal ones from a
// timer once they are up, through their buttons and keys.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "Biztos.h"
#include "Folyamatjelzo.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "Pleasewait.h"

namespace {

// words(6) is six nine-letter words joined by single spaces, 6*9+5 = 59 characters, one short of
// the 60 that still fit a line. words(14) is 139 characters.
QString words(int count) {
  QStringList w;
  for (int i = 0; i < count; ++i) w << QStringLiteral("abcdefghi");
  return w.join(u' ');
}

// The label shows all of its text: no line is wider than the label, and
// the label has the room its text asks for.
void ShowsItsWholeText(QLabel* label) {
  // Measures with the label's own font, so the check holds for whatever font the dialog gave the
  // label. The lines are the label's text split at each '\n'.
  const QFontMetrics metrics(label->font());
  for (const QString& line : label->text().split(u'\n'))
    QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
  // sizeHint is the room the whole text asks for; both its width and its height must fit in the
  // label's actual size.
  QVERIFY(label->sizeHint().width() <= label->width());
  QVERIFY(label->sizeHint().height() <= label->height());
}

// A text without its line breaks and blanks: what breaking it into lines
// may change.
QString Unbroken(QString text) { return text.remove(u'\n').remove(u' '); }

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // Set before any form is made, so that anything the forms format through the default locale
    // comes out Hungarian.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // The forms are the program's globals, made once and shared by every test function. Each test
    // therefore leaves them as the next one expects, and cleanupTestCase deletes them.
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    formPleaseWait = new TformPleaseWait;
    formFolyamatjelzo = new TformFolyamatjelzo;
    formIdoszakInput = new TformIdoszakInput;
  }
  void cleanupTestCase() {
    delete formInformacio;
    delete formBiztos;
    delete formPleaseWait;
    delete formFolyamatjelzo;
    delete formIdoszakInput;
  }
  // Runs after each test function, so an interceptor one test sets does not swallow the boxes of
  // the next.
  void cleanup() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
  }

  // --- message box -------------------------------------------------------

  void wrapLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString a30(30, u'a'), b30(30, u'b');
    // 30 a's, a space and 29 b's make exactly 60 characters, the longest text that stays on one
    // line.
    QTest::newRow("exactly 60 characters") << a30 + u' ' + QString(29, u'b')
                                           << QStringList{a30 + u' ' + QString(29, u'b')};
    // With 30 b's the text is 61 characters long and breaks at the space, which neither line
    // keeps.
    QTest::newRow("61 characters break at the space") << a30 + u' ' + b30
                                                      << QStringList{a30, b30};
    // words(6) plus " end" is 63 characters. The last space within the first 60 is at index 59, so
    // the lines are words(6) and "end".
    QTest::newRow("last space among the first 60") << words(6) + QStringLiteral(" end")
                                                   << QStringList{words(6), "end"};
    // words(14) plus a space is 140 characters. The first 59 go to line one and the space after
    // them is dropped, the next 59 go to line two, and the last 20, "abcdefghi abcdefghi ", keep
    // their trailing space.
    QTest::newRow("three lines") << words(14) + u' '
                                 << QStringList{words(6), words(6), words(2) + u' '};
    // Without any space the text is cut after every 60 characters: 130 = 60 + 60 + 10.
    QTest::newRow("no space: cut after 60") << QString(130, u'x')
                                            << QStringList{QString(60, u'x'), QString(60, u'x'),
                                                           QString(10, u'x')};
    // The space sits right at index 60 and the break goes there, so the first line is exactly the
    // 60 y's and nothing else is lost.
    QTest::newRow("space right after 60") << QString(60, u'y') + QStringLiteral(" zz")
                                          << QStringList{QString(60, u'y'), "zz"};
    // 'ő' is one QString character, though two bytes in UTF-8, so 60 of them still make one line.
    QTest::newRow("Hungarian letters count once") << QString(60, u'ő')
                                                  << QStringList{QString(60, u'ő')};
    QTest::newRow("line breaks kept") << QStringLiteral("Első sor\nMásodik sor")
                                      << QStringList{"Első sor", "Második sor"};
    // An empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << QString() << QStringList{};
  }
  void wrapLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TformInformacio::WrapLines(text), lines);
  }

  void messageBoxGrowsWithTheLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lineCount");
    QTest::newRow("one line") << QStringLiteral("Az adatbázis mentése sikerült!") << 1;
    QTest::newRow("three lines") << words(14) << 3;
    QTest::newRow("empty") << QString() << 0;
  }
  void messageBoxGrowsWithTheLines() {
    QFETCH(QString, text);
    QFETCH(int, lineCount);
    // Each line past the first adds 20 pixels. Three lines give a growth of 40: label 60, panel
    // 97, button at 144, box 200. No text gives lineCount 0 and a growth of -20: label 0, panel
    // 37, button at 84, box 140.
    const int growth = (lineCount - 1) * 20;
    bool checked = false;
    whenModal([&](QWidget* box) {
      QCOMPARE(box->windowTitle(), QStringLiteral("INFORMÁCIÓ"));
      auto* label = child<QLabel>(box, "lblKerdes");
      QCOMPARE(label->text(), TformInformacio::WrapLines(text).join(u'\n'));
      QCOMPARE(label->height(), 20 * lineCount);
      QCOMPARE(child<QWidget>(box, "pnlKerdes")->height(), 57 + growth);
      auto* button = child<QPushButton>(box, "btnTovabb");
      QCOMPARE(button->y(), 104 + growth);
      QCOMPARE(box->height(), 160 + growth);
      QCOMPARE(button->text(), QStringLiteral(" Tovább"));
      QVERIFY(button->isDefault());
      checked = true;
      // Enter presses the default " Tovább" button, which closes the box so that ShowText returns.
      pressKey(box, Qt::Key_Return);
    });
    formInformacio->ShowText(text);
    QVERIFY(checked);
    QVERIFY(!formInformacio->isVisible());
    // Back at the design layout for the next message.
    QCOMPARE(formInformacio->height(), 160);
    QCOMPARE(formInformacio->findChild<QWidget*>("pnlKerdes")->height(), 57);
    QCOMPARE(formInformacio->findChild<QWidget*>("btnTovabb")->y(), 104);
    QCOMPARE(formInformacio->findChild<QWidget*>("lblKerdes")->height(), 20);
  }

  // " Tovább" closes the box, and so do Enter, Esc and the window's close
  // button.
  void messageBoxClosed_data() {
    QTest::addColumn<int>("way");  // as leaveBy has it
    QTest::newRow("Tovább clicked") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close button") << 2;
    QTest::newRow("Enter on Tovább") << 3;
  }
  void messageBoxClosed() {
    QFETCH(int, way);
    bool left = false;
    whenModal([&](QWidget* box) {
      // leaveBy gets the way number and the button's name, which it needs for the click and
      // Enter-on-button ways.
      leaveBy(static_cast<QDialog*>(box), way, "btnTovabb");
      left = true;
    });
    formInformacio->ShowText(QStringLiteral("Kész."));
    QVERIFY(left);
    QVERIFY(!formInformacio->isVisible());
  }

  // Whatever the text, the box shows all of it: no line is wider than the
  // label, the label has the room its text needs, nothing of the text is
  // lost in the breaking, and the box stays on the screen (a text taller
  // than the screen scrolls inside it).
  void messageBoxShowsTheWholeText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("character set refused")
        << QStringLiteral("A(z) „Megnevezés” mezőben olyan karakter van (például emoji vagy "
                          "kínai írásjel), amelyet az adatbázis nem tud tárolni. Kérem, javítsa "
                          "a szöveget!")
        << false;
    // Sixty capitals stay one line by character count but are wide in most fonts, so this row
    // tests the label's width rather than WrapLines.
    QTest::newRow("wide capitals") << QString(60, u'Ő') << false;
    // The 150 W's have no space, so they are cut by the 60-character rule into lines the label
    // must still be wide enough to show.
    QTest::newRow("a word longer than a line")
        << QStringLiteral("Nincs végrehajtva: ") + QString(150, u'W') << false;
    QStringList many;
    for (int i = 1; i <= 80; ++i) many << QStringLiteral("%1. sor: Hibás lekérdezés").arg(i);
    // Eighty lines make the one row expected to need the scroll bar.
    QTest::newRow("taller than the screen") << many.join(u'\n') << true;
  }
  void messageBoxShowsTheWholeText() {
    QFETCH(QString, text);
    QFETCH(bool, scrolls);
    // Counts across the rows, so each row's screenshot gets its own name.
    static int shot = 0;
    bool checked = false;
    whenModal([&](QWidget* box) {
      auto* label = child<QLabel>(box, "lblKerdes");
      ShowsItsWholeText(label);
      // A failed QVERIFY inside the helper returns only from the helper, so this check ends the
      // callback there instead of measuring further.
      if (QTest::currentTestFailed()) return;
      // Only the breaks differ from the text.
      QCOMPARE(Unbroken(label->text()), Unbroken(text));
      // The label's part the box shows: all of it, or, scrolling, the
      // box's height of it.
      auto* area = child<QScrollArea>(box, "scrollKerdes");
      // Only the 80-line row must show the scroll bar; every other row fits.
      QCOMPARE(area->verticalScrollBar()->isVisible(), scrolls);
      // Without scrolling, the viewport is at least as tall as the label, so no line is cut off at
      // the bottom.
      if (!scrolls) QVERIFY(area->viewport()->height() >= label->height());
      const QRect panel = child<QWidget>(box, "pnlKerdes")->geometry();
      QVERIFY(box->rect().contains(panel));
      // The scroll area's geometry is in the panel's coordinates, so it is checked against a rect
      // at the origin with the panel's size.
      QVERIFY(QRect(QPoint(), panel.size()).contains(area->geometry()));
      auto* button = child<QWidget>(box, "btnTovabb");
      // The button starts below the panel's bottom edge, so the text never covers it.
      QVERIFY(panel.bottom() < button->y());
      QVERIFY(box->rect().contains(button->geometry()));
      // The box on the screen, title bar and borders included.
      const QRect avail = box->screen()->availableGeometry();
      QVERIFY2(box->width() + TformInformacio::kFrameWidth <= avail.width(),
               qPrintable(QString::number(box->width())));
      QVERIFY2(box->height() + TformInformacio::kFrameHeight <= avail.height(),
               qPrintable(QString::number(box->height())));
      // Beyond fitting in size, the box must also be placed inside the available area.
      QVERIFY(avail.contains(box->geometry()));
      screenshot(box, QStringLiteral("informacio-%1").arg(++shot));
      checked = true;
      pressKey(box, Qt::Key_Return);
    });
    formInformacio->ShowText(text);
    QVERIFY(checked);
    // Back at the design layout for the next message.
    QCOMPARE(formInformacio->size(), QSize(705, 160));
    QCOMPARE(formInformacio->findChild<QWidget*>("pnlKerdes")->size(), QSize(537, 57));
    QCOMPARE(formInformacio->findChild<QWidget*>("btnTovabb")->pos(), QPoint(368, 104));
  }

  void messageInterceptor() {
    QStringList shown;
    TformInformacio::interceptor = [&](const QString& t) {
      // The interceptor is called while no modal widget is active, so the box itself never came
      // up.
      QVERIFY(!QApplication::activeModalWidget());
      shown << t;
    };
    formInformacio->ShowText(QStringLiteral("Nincs kiválasztott gondozott!"));
    QCOMPARE(shown, QStringList{"Nincs kiválasztott gondozott!"});
  }

  // --- confirmation ------------------------------------------------------

  void confirmationAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    // Each row's how is either a key name or "click " followed by a button's object name.
    QTest::newRow("Igen clicked") << "click b_igen" << true;
    QTest::newRow("Nem clicked") << "click b_nem" << false;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Esc") << "esc" << false;
  }
  void confirmationAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    whenModal([how](QWidget* dialog) {
      if (how == "enter")
        pressKey(dialog, Qt::Key_Return);
      else if (how == "esc")
        pressKey(dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(child<QPushButton>(dialog, how.mid(6).toLatin1().constData()),
                          Qt::LeftButton);
    });
    // Igen and Enter answer true; Nem and Esc answer false.
    QCOMPARE(formBiztos->Execute(QStringLiteral("Biztos, hogy törli?")), answer);
  }

  void confirmationStartsUnansweredEachCall() {
    whenModal([](QWidget* d) { QTest::mouseClick(child<QPushButton>(d, "b_igen"), Qt::LeftButton); });
    // A yes here must not carry over: Esc on the next question still returns false.
    QVERIFY(formBiztos->Execute(QStringLiteral("Első?")));
    whenModal([](QWidget* d) { pressKey(d, Qt::Key_Escape); });
    QVERIFY(!formBiztos->Execute(QStringLiteral("Második?")));
  }

  // A question or a detail line wider than the dialog is broken into
  // lines that fit, and the dialog grows to show them all above its
  // buttons; the next question starts from the design size again.
  void confirmationShowsTheWholeText_data() {
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("detail");
    QTest::newRow("long detail") << QStringLiteral("Biztos, hogy törölni kívánja a lisát?")
                                 << QStringLiteral("Őrzött ügyfelek negyedéves jelentése (ÉSZAK-ALFÖLDI RÉGIÓ)");
    QTest::newRow("long question")
        << QStringLiteral("A kiválasztott időszakban már van rögzített gondozás, biztos, hogy "
                          "felülírja a teljes időszak összes bejegyzését?")
        << QString();
  }
  void confirmationShowsTheWholeText() {
    QFETCH(QString, question);
    QFETCH(QString, detail);
    static int shot = 0;
    bool checked = false;
    whenModal([&](QWidget* d) {
      auto* page = child<QWidget>(d, "PageControl1");
      // kerdes1 holds the question and kerdes2 the detail. An empty label, as with no detail, is
      // skipped.
      for (const char* name : {"kerdes1", "kerdes2"}) {
        auto* label = child<QLabel>(d, QString::fromLatin1(name));
        if (label->text().isEmpty()) continue;
        ShowsItsWholeText(label);
        if (QTest::currentTestFailed()) return;
        // A label's geometry is relative to its parent, so it is moved into the page's coordinates
        // through mapTo before the page's rect must contain it.
        QVERIFY(page->rect().contains(label->geometry().translated(label->parentWidget()->mapTo(page, QPoint()))));
      }
      // Together the two labels hold exactly the question followed by the detail, apart from
      // breaks and blanks.
      QCOMPARE(Unbroken(child<QLabel>(d, "kerdes1")->text() + child<QLabel>(d, "kerdes2")->text()),
               Unbroken(question + detail));
      if (!detail.isEmpty()) {
        auto* q = child<QLabel>(d, "kerdes1");
        // The detail starts at or below the question's bottom edge, so a question grown to more
        // lines pushes the detail down instead of overlapping it.
        QVERIFY(child<QLabel>(d, "kerdes2")->y() >= q->y() + q->height());
      }
      // The page ends above the yes button, so the grown text never covers the buttons.
      QVERIFY(page->geometry().bottom() < child<QWidget>(d, "b_igen")->y());
      QVERIFY(d->rect().contains(child<QWidget>(d, "b_nem")->geometry()));
      QVERIFY(d->screen()->availableGeometry().contains(d->geometry()));
      screenshot(d, QStringLiteral("biztos-%1").arg(++shot));
      checked = true;
      pressKey(d, Qt::Key_Escape);
    });
    if (detail.isEmpty())
      formBiztos->Execute(question);
    else
      formBiztos->Execute(question, detail);
    QVERIFY(checked);
    // Once answered, the form is back at its design size of 730x161, with the yes button at
    // 302,112 and the question label at 561x28.
    QCOMPARE(formBiztos->size(), QSize(730, 161));
    QCOMPARE(formBiztos->findChild<QWidget*>("b_igen")->pos(), QPoint(302, 112));
    QCOMPARE(formBiztos->findChild<QWidget*>("kerdes1")->size(), QSize(561, 28));
  }

  void confirmationLayout_data() {
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("twoLines");
    QTest::addColumn<int>("questionTop");
    // Alone, the question sits at y 28; with a detail line the question moves up to 16 and the
    // detail goes at 44.
    QTest::newRow("one line") << QString() << false << 28;
    QTest::newRow("two lines") << QStringLiteral("Hódmezővásárhely") << true << 16;
  }
  void confirmationLayout() {
    QFETCH(QString, detail);
    QFETCH(bool, twoLines);
    QFETCH(int, questionTop);
    bool checked = false;
    whenModal([&](QWidget* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("MEGERŐSÍTÉS"));
      auto* q = child<QLabel>(d, "kerdes1");
      auto* dl = child<QLabel>(d, "kerdes2");
      QCOMPARE(q->text(), QStringLiteral("Biztos, hogy törli a helységet?"));
      QCOMPARE(q->y(), questionTop);
      QCOMPARE(dl->text(), detail);
      if (twoLines) QCOMPARE(dl->y(), 44);
      QVERIFY(child<QPushButton>(d, "b_igen")->hasFocus());
      checked = true;
      pressKey(d, Qt::Key_Escape);
    });
    if (twoLines)
      formBiztos->Execute(QStringLiteral("Biztos, hogy törli a helységet?"), detail);
    else
      formBiztos->Execute(QStringLiteral("Biztos, hogy törli a helységet?"));
    QVERIFY(checked);
  }

  void confirmationInterceptor() {
    QStringList asked;
    // The interceptor answers in the dialog's place, true only when the detail is "igen". A
    // question asked without a detail arrives with an empty detail, as "Törli?|" shows.
    TformBiztos::interceptor = [&](const QString& q, const QString& d) {
      asked << q + u'|' + d;
      return d == QStringLiteral("igen");
    };
    QVERIFY(formBiztos->Execute(QStringLiteral("Felülírja?"), QStringLiteral("igen")));
    QVERIFY(!formBiztos->Execute(QStringLiteral("Törli?")));
    QCOMPARE(asked, (QStringList{"Felülírja?|igen", "Törli?|"}));
  }

  // --- busy and progress windows -----------------------------------------

  void busyWindowShowsWithoutBlocking() {
    // ShowNow returns at once with the window up but neither modal nor holding the input, so the
    // caller's work goes on under it; Close hides it.
    formPleaseWait->ShowNow();
    QVERIFY(formPleaseWait->isVisible());
    QVERIFY(!formPleaseWait->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(formPleaseWait->windowFlags() & Qt::FramelessWindowHint);
    // The design size, as a frameless window with its single label.
    QCOMPARE(formPleaseWait->size(), QSize(298, 148));
    QVERIFY(formPleaseWait->findChild<QLabel*>() != nullptr);
    QCOMPARE(formPleaseWait->findChild<QLabel*>()->text(), QStringLiteral("Kérem várjon!"));
    formPleaseWait->Close();
    QVERIFY(!formPleaseWait->isVisible());
  }

  void progressCounter() {
    // Starts with 120 steps. The call returns at once, with the window active as the modal widget.
    formFolyamatjelzo->StartProgress(QStringLiteral("Adatok generálása"), 120);
    auto* label = child<QLabel>(formFolyamatjelzo, "labelFolyamat");
    auto* bar = child<QProgressBar>(formFolyamatjelzo, "pbFolyamat");
    QVERIFY(formFolyamatjelzo->isVisible());
    // StartProgress returns at once, the window up as the one taking input
    QCOMPARE(QApplication::activeModalWidget(), formFolyamatjelzo);
    QCOMPARE(formFolyamatjelzo->windowTitle(), QStringLiteral("ADATOK GENERÁLÁSA"));
    QCOMPARE(label->text(), QStringLiteral("Adatok generálása"));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->maximum(), 120);
    // A step with true adds one to the bar and writes the count after the text, as in "(3/120)".
    for (int i = 0; i < 3; ++i) formFolyamatjelzo->StepProgress(true);
    QCOMPARE(label->text(), QStringLiteral("Adatok generálása (3/120)"));
    QCOMPARE(bar->value(), 3);
    // A step with false moves the bar to 4 but leaves the label at the last counted "(3/120)".
    formFolyamatjelzo->StepProgress(false);
    QCOMPARE(bar->value(), 4);
    QCOMPARE(label->text(), QStringLiteral("Adatok generálása (3/120)"));

    // A new start begins again from the text alone and 0.
    formFolyamatjelzo->StartProgress(QStringLiteral("Két lépés"), 2);
    QCOMPARE(label->text(), QStringLiteral("Két lépés"));
    QCOMPARE(bar->value(), 0);
    // Three steps on a maximum of 2 stop the count at 2/2.
    for (int i = 0; i < 3; ++i) formFolyamatjelzo->StepProgress(true);
    QCOMPARE(label->text(), QStringLiteral("Két lépés (2/2)"));  // stops at the end
    formFolyamatjelzo->Close();
    QVERIFY(!formFolyamatjelzo->isVisible());
  }

  // The work behind the progress window can be given up: "Mégse", Esc and
  // the window's close button mark it cancelled; the window says so and
  // stays until the work closes it, and the next start begins afresh. The
  // work is started from a modal form, as the program's forms are, and the
  // user's input goes through the window system: the progress window takes
  // it, and the form under it takes none while the work goes on.
  void progressCanBeGivenUp_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Mégse") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close button") << 2;
  }
  void progressCanBeGivenUp() {
    QFETCH(int, way);
    // A plain dialog plays the program's modal form: its start button runs the work, and its close
    // button rejects the form, ending form.exec().
    QDialog form;
    form.resize(400, 200);
    auto* start = new QPushButton(QStringLiteral("Indítás"), &form);
    start->setObjectName(QStringLiteral("btnStart"));
    start->setGeometry(20, 20, 120, 30);
    auto* close = new QPushButton(QStringLiteral("Bezárás"), &form);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setGeometry(20, 80, 120, 30);
    connect(close, &QPushButton::clicked, &form, &QDialog::reject);
    int starts = 0;
    // starts counts every click that reaches the handler. Its staying at 1 shows that the clicks
    // sent through the window during the work never reached the form.
    connect(start, &QPushButton::clicked, &form, [&] {
      if (++starts > 1) return;  // a second start inside the first is noted only
      formFolyamatjelzo->StartProgress(QStringLiteral("Adatok generálása"), 10);
      auto* label = child<QLabel>(formFolyamatjelzo, "labelFolyamat");
      auto* bar = child<QProgressBar>(formFolyamatjelzo, "pbFolyamat");
      auto* cancel = child<QPushButton>(formFolyamatjelzo, "btnCancel");
      // Before anything is given up, Mégse is shown, enabled and labelled, and the window has a
      // close button for the close-button way.
      QVERIFY(cancel->isVisible() && cancel->isEnabled());
      QCOMPARE(cancel->text(), QStringLiteral("Mégse"));
      QVERIFY(formFolyamatjelzo->windowFlags() & Qt::WindowCloseButtonHint);
      screenshot(formFolyamatjelzo, QStringLiteral("folyamatjelzo"));
      formFolyamatjelzo->StepProgress(true);
      QVERIFY(!formFolyamatjelzo->Cancelled());
      // the form under the window takes no click, key or close meanwhile
      clickThroughWindow(start);
      clickThroughWindow(close);
      keyThroughWindow(&form, Qt::Key_Escape);
      closeThroughWindow(&form);
      formFolyamatjelzo->StepProgress(true);
      QCOMPARE(starts, 1);
      QVERIFY(form.isVisible());
      QVERIFY(!formFolyamatjelzo->Cancelled());
      // Two steps so far: one before the attempts on the form and one after them.
      QCOMPARE(bar->value(), 2);
      // Way 0 clicks Mégse, way 1 presses Esc on the progress window, and way 2 closes it with the
      // window's close button.
      if (way == 0)
        clickThroughWindow(cancel);
      else if (way == 1)
        keyThroughWindow(formFolyamatjelzo, Qt::Key_Escape);
      else
        closeThroughWindow(formFolyamatjelzo);
      QVERIFY(formFolyamatjelzo->Cancelled());
      QVERIFY(formFolyamatjelzo->isVisible());
      // Once the work is given up, Mégse is disabled and the label ends in ": megszakítva". The
      // window stays visible until the work calls Close.
      QVERIFY(!cancel->isEnabled());
      QCOMPARE(label->text(), QStringLiteral("Adatok generálása: megszakítva"));
      formFolyamatjelzo->StepProgress(true);  // a step after it is given up changes nothing
      QCOMPARE(bar->value(), 2);
      formFolyamatjelzo->Close();
      QVERIFY(!formFolyamatjelzo->isVisible());

      // A new start clears the cancelled mark and enables Mégse again. StepProgress(true, 2) then
      // steps by two, giving "(2/3)".
      formFolyamatjelzo->StartProgress(QStringLiteral("Újra"), 3);
      QVERIFY(!formFolyamatjelzo->Cancelled());
      QVERIFY(cancel->isEnabled());
      formFolyamatjelzo->StepProgress(true, 2);
      QCOMPARE(label->text(), QStringLiteral("Újra (2/3)"));
      formFolyamatjelzo->Close();
      QVERIFY(!formFolyamatjelzo->Cancelled());  // the work's own close gives nothing up
    });
    bool ran = false, openAfter = false;
    // Runs once the form is up. The start click runs the whole handler above, the work included,
    // before returning; after that the form must still be open and take the close click.
    whenModal(
        [&](QWidget*) {
          ran = true;
          clickThroughWindow(start);
          openAfter = form.isVisible();
          // with the work done the form takes input again
          clickThroughWindow(close);
        },
        &form);
    // Blocks until the close click rejects the form.
    form.exec();
    QVERIFY(ran);
    QCOMPARE(starts, 1);
    QVERIFY(openAfter);
    QVERIFY(!form.isVisible());
    QVERIFY(!formFolyamatjelzo->isVisible());
  }

  // A long walk steps many times a second: the window takes the user's
  // clicks while it goes on.
  void progressLetsClicksThrough() {
    // A maximum of a million keeps the bar from reaching its end during the loop.
    formFolyamatjelzo->StartProgress(QStringLiteral("Hosszú munka"), 1000000);
    bool delivered = false;
    // The single-shot runs only when the event loop gets a turn, and nothing but StepProgress runs
    // in this loop. So delivered turns true only if stepping lets pending events through. The loop
    // gives up after 2000 ms, and the step count goes into the failure message.
    QTimer::singleShot(0, formFolyamatjelzo, [&delivered] { delivered = true; });
    QElapsedTimer t;
    t.start();
    int steps = 0;
    while (!delivered && t.elapsed() < 2000) {
      formFolyamatjelzo->StepProgress(true);
      ++steps;
    }
    formFolyamatjelzo->Close();
    QVERIFY2(delivered, qPrintable(QString::number(steps)));
  }

  // --- period chooser ----------------------------------------------------

  void periodModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("oneDay");
    const QDate t = QDate::currentDate();
    const int y = t.year(), m = t.month();
    // qm is the first month of the current quarter. For May, (5-1)/3*3+1 = 4, so the quarter runs
    // from April 1 to June 30; for December qm is 10, giving October 1 to December 31.
    const int qm = (m - 1) / 3 * 3 + 1;
    QTest::newRow("0 current month") << 0 << QDate(y, m, 1) << QDate(y, m, t.daysInMonth())
                                     << false;
    QTest::newRow("1 current year") << 1 << QDate(y, 1, 1) << QDate(y, 12, 31) << false;
    QTest::newRow("2 one day") << 2 << t << t << true;
    QTest::newRow("3 current quarter") << 3 << QDate(y, qm, 1)
                                       << QDate(y, qm + 2, QDate(y, qm + 2, 1).daysInMonth())
                                       << false;
    // The half-year runs from January to June for months up to 6, and from July to December
    // otherwise.
    QTest::newRow("4 current half-year")
        << 4 << (m <= 6 ? QDate(y, 1, 1) : QDate(y, 7, 1))
        << (m <= 6 ? QDate(y, 6, 30) : QDate(y, 12, 31)) << false;
  }
  void periodModes() {
    QFETCH(int, mode);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, oneDay);
    bool checked = false;
    whenModal([&](QWidget* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("IDŐSZAK VÁLASZTÁS"));
      auto* pages = child<QTabWidget>(d, "pcOrszag");
      QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsAltalanos"));
      QCOMPARE(child<QGroupBox>(d, "gbIdoszak")->title(),
               oneDay ? QStringLiteral(" Dátum ") : QStringLiteral(" Időszak "));
      // In one-day mode the second picker and its label are hidden, and the first picker widens
      // from 133 to 289 pixels.
      QCOMPARE(formIdoszakInput->pickerDatum2->isVisible(), !oneDay);
      QCOMPARE(child<QLabel>(d, "labelKezd")->isVisible(), !oneDay);
      QCOMPARE(formIdoszakInput->pickerDatum1->width(), oneDay ? 289 : 133);
      QVERIFY(formIdoszakInput->pickerDatum1->hasFocus());
      QCOMPARE(formIdoszakInput->pickerDatum1->date(), first);
      QCOMPARE(formIdoszakInput->pickerDatum2->date(), last);
      checked = true;
      QTest::mouseClick(child<QPushButton>(d, "btnOk"), Qt::LeftButton);
    });
    QVERIFY(formIdoszakInput->Execute(mode));
    QVERIFY(checked);
    QCOMPARE(formIdoszakInput->pickerDatum1->date(), first);
    QCOMPARE(formIdoszakInput->pickerDatum2->date(), last);
    QVERIFY(!formIdoszakInput->pickerDatum1ClosedUp);
    QVERIFY(!formIdoszakInput->pickerDatum2ClosedUp);
  }

  void pickedMonthOfALeapYear() {
    bool checked = false;
    whenModal([&](QWidget* d) {
      auto* pages = child<QTabWidget>(d, "pcOrszag");
      QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tabHonap"));
      // PickedMonth opens on the month page, with today's date in the month picker and the focus
      // on it.
      QCOMPARE(formIdoszakInput->dtpDatum->date(), QDate::currentDate());
      QVERIFY(formIdoszakInput->dtpDatum->hasFocus());
      formIdoszakInput->dtpDatum->setDate(QDate(2024, 2, 10));
      checked = true;
      pressKey(d, Qt::Key_Return);
    });
    QVERIFY(formIdoszakInput->Execute(TformIdoszakInput::PickedMonth));
    QVERIFY(checked);
    // Any day of February 2024 gives the whole month, and since 2024 is a leap year the month ends
    // on the 29th.
    QCOMPARE(formIdoszakInput->pickerDatum1->date(), QDate(2024, 2, 1));
    QCOMPARE(formIdoszakInput->pickerDatum2->date(), QDate(2024, 2, 29));
  }

  void cancelledMonthLeavesThePickers() {
    // These dates, set beforehand, show that a cancelled month pick does not write the pickers,
    // even though a month was chosen.
    formIdoszakInput->pickerDatum1->setDate(QDate(2020, 5, 6));
    formIdoszakInput->pickerDatum2->setDate(QDate(2020, 7, 8));
    whenModal([](QWidget* d) {
      formIdoszakInput->dtpDatum->setDate(QDate(2024, 2, 10));
      QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(!formIdoszakInput->Execute(TformIdoszakInput::PickedMonth));
    QCOMPARE(formIdoszakInput->pickerDatum1->date(), QDate(2020, 5, 6));
    QCOMPARE(formIdoszakInput->pickerDatum2->date(), QDate(2020, 7, 8));
  }

  void escCancels() {
    whenModal([](QWidget* d) { pressKey(d, Qt::Key_Escape); });
    QVERIFY(!formIdoszakInput->Execute(TformIdoszakInput::CurrentYear));
  }

  void unknownModeKeepsTheDates() {
    formIdoszakInput->pickerDatum1->setDate(QDate(2019, 3, 4));
    formIdoszakInput->pickerDatum2->setDate(QDate(2019, 9, 10));
    whenModal([](QWidget* d) {
      QCOMPARE(child<QTabWidget>(d, "pcOrszag")->currentWidget()->objectName(),
               QStringLiteral("tsAltalanos"));
      pressKey(d, Qt::Key_Return);
    });
    // Mode 9 matches none of the modes tried above. The dialog still opens on the general page,
    // Enter confirms, and the dates set before are kept.
    QVERIFY(formIdoszakInput->Execute(9));
    QCOMPARE(formIdoszakInput->pickerDatum1->date(), QDate(2019, 3, 4));
    QCOMPARE(formIdoszakInput->pickerDatum2->date(), QDate(2019, 9, 10));
  }

  // A year typed into the first picker and confirmed with Enter is taken.
  void typedDateIsTaken() {
    whenModal([](QWidget* d) {
      TDateTimePicker* p = formIdoszakInput->pickerDatum1;
      // With the year section selected, typing "2019" replaces only the year of the January 1 that
      // CurrentYear filled in. The last date stays December 31 of the current year.
      p->setSelectedSection(QDateTimeEdit::YearSection);
      QTest::keyClicks(p, QStringLiteral("2019"));
      pressKey(d, Qt::Key_Return);
    });
    QVERIFY(formIdoszakInput->Execute(TformIdoszakInput::CurrentYear));
    QCOMPARE(formIdoszakInput->pickerDatum1->date(), QDate(2019, 1, 1));
    QCOMPARE(formIdoszakInput->pickerDatum2->date(),
             QDate(QDate::currentDate().year(), 12, 31));
    // The pickers carry the time of day of the form's design.
    QCOMPARE(formIdoszakInput->pickerDatum1->time(), TformIdoszakInput::DesignTime());
  }
};

// QTEST_MAIN makes the application and runs the private slots in order, running each data-driven
// slot once per row and cleanup after each test function.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
