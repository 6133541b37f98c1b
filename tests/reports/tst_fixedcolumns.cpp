// Every grid of the program that keeps its first columns in place (the
// care diary's "Dátum" and "Radezidtt neve", the registers' number and
// name, the group entries' client or day) scrolls the others sideways
// column by column: step by step with the scroll bar's arrow, there and
// back, each column comes right beside the fixed ones with its header
// drawn there (read from the picture of the grid), and the far end shows
// the last column whole. The forms are made as the program makes them, on
// a database with care in it, and opened as their callers open them.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "DBGrid.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Dolgozo.h"
#include "FrozenColumns.h"
#include "GroupEntryFixture.h"
#include "Gondozascsoportosnapiadatlap.h"
#include "Gondozascsoportosugyfeladatlap.h"
#include "Idoszakinput.h"
#include "ModalTest.h"
#include "Naplo.h"
#include "ProgramForms.h"
#include "Udm.h"
#include "Udmd.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"
#include "Ugyfelinput.h"
#include "Ugyfelinputcheck.h"
#include "Update.h"

using S = QString;
using namespace diarytest;

namespace {

// How a form with such a grid is opened, and the source that fixes its
// columns.
struct Opening {
  const char* source;
  std::function<QWidget*()> form;
  std::function<void()> open;  // the form's Execute, as its caller calls it
};

const std::map<QString, Opening>& Openings() {
  static const std::map<QString, Opening> openings{
      {S("client register"),
       {"clients/Ugyfel.cpp", [] { return formUgyfel; }, [] { formUgyfel->Execute(); }}},
      {S("waiting list"),
       {"clients/Ugyfel2.cpp", [] { return formUgyfel2; }, [] { formUgyfel2->Execute(); }}},
      {S("client picker"),
       {"clients/Ugyfelinput.cpp", [] { return formUgyfelInput; },
        [] { formUgyfelInput->Execute(); }}},
      {S("client chooser"),
       {"clients/Ugyfelinputcheck.cpp", [] { return formUgyfelInputCheck; },
        [] { formUgyfelInputCheck->Execute(int(dm->NextId(S("GEN_WORK"))), 0); }}},
      {S("users"), {"core/Dolgozo.cpp", [] { return formDolgozo; }, [] { formDolgozo->Execute(); }}},
      {S("care diary"),
       {"clients/Naplo.cpp", [] { return formNaplo; }, [] { formNaplo->Execute(0); }}},
      {S("group entry per day"),
       {"clients/Csoportosnaplo.cpp", [] { return formGondozasCsoportosNapiAdatlap; },
        [] {
          groupentry::AnswerTheDay(ThisYear(1, 5));
          formGondozasCsoportosNapiAdatlap->Execute();
        }}},
      {S("group entry per client"),
       {"clients/Csoportosnaplo.cpp", [] { return formGondozasCsoportosUgyfelAdatlap; },
        [] {
          groupentry::AnswerTheMonthAndClient(ThisYear(1, 15), kAnna);
          formGondozasCsoportosUgyfelAdatlap->Execute(false);
        }}},
  };
  return openings;
}

}  // namespace

class TestFixedColumns : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<ProgramForms> forms_;

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    QApplication::setQuitOnLastWindowClosed(false);
    watchModals(20);
    Tdm::SetSettingsPath(dir_.filePath(S("settings.ini")));
    Tdmd::SetTempFolder(dir_.path());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("fixedcolumns")));
    Seed();
    for (int day = 1; day <= 20; ++day) AddCare(kAnna, ThisYear(1, day), kSzolgMindig, kDolgozo, 30);
    AddCare(kBela, ThisYear(1, 5), kSzolgUj, kDolgozo2, 45, kF10);
    Exec(S("INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, TAJSZAM) VALUES (1, 1, "
           "'Várakozó Vilma', '555555550')"));
    forms_ = std::make_unique<ProgramForms>();
    formUpdate->SetProgramDir(dir_.path());
    dm->CurrentUserId = 1;
  }

  void cleanupTestCase() { forms_.reset(); }

  void cleanup() { QVERIFY2(!unansweredModal, "a window was left unanswered"); }

  // Every source that fixes a grid's columns has its form swept here.
  void everyGridWithFixedColumnsIsSwept() {
    QStringList fixing;
    for (const char* folder : {"clients", "core", "reports"}) {
      QDirIterator it(S(RADEZID_SOURCE_DIR "/") + QString::fromLatin1(folder), {S("*.cpp")});
      while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(f.readAll()).contains(QRegularExpression(S(R"(setFrozenColumns\(\s*[^0)])"))))
          fixing << QDir(S(RADEZID_SOURCE_DIR)).relativeFilePath(f.fileName());
      }
    }
    QVERIFY(fixing.size() >= 6);
    QSet<QString> swept;
    for (const auto& [name, opening] : Openings()) swept << QString::fromLatin1(opening.source);
    for (const QString& source : fixing) QVERIFY2(swept.contains(source), qPrintable(source));
  }

  void scrollsColumnByColumn_data() {
    QTest::addColumn<QString>("form");
    for (const auto& [name, opening] : Openings()) QTest::newRow(name.toUtf8()) << name;
  }
  void scrollsColumnByColumn() {
    QFETCH(QString, form);
    const Opening& opening = Openings().at(form);
    QStringList faults;
    int scrolled = 0;
    bool ran = false;
    whenModal([&](QWidget* w) {
      ran = true;
      for (platform::DBGrid* grid : w->findChildren<platform::DBGrid*>()) {
        if (grid->frozenColumns() == 0 || !grid->isVisible()) continue;
        // a window that may be made narrower is, until its grid scrolls
        for (int i = 0; i < 4 && grid->horizontalScrollBar()->maximum() == 0 &&
                        w->minimumWidth() < w->width();
             ++i) {
          w->resize(std::max(w->minimumWidth(), w->width() * 2 / 3), w->height());
          QApplication::processEvents();
        }
        if (grid->frozenWidth() == 0 || grid->horizontalScrollBar()->maximum() == 0) continue;
        ++scrolled;
        const QString name = grid->objectName();
        const frozencolumns::Walk right =
            frozencolumns::WalkSideways(grid, QAbstractSlider::SliderSingleStepAdd);
        screenshot(w, S("fixedcolumns-%1-%2").arg(form, name));
        const frozencolumns::Walk left =
            frozencolumns::WalkSideways(grid, QAbstractSlider::SliderSingleStepSub);
        for (const QString& f : right.faults + left.faults) faults << name + S(": ") + f;
        if (grid->horizontalScrollBar()->value() != 0) faults << name + S(": not back at the start");
      }
      modaltest::closeWindow(w);
    }, opening.form());
    opening.open();
    QVERIFY(ran);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    if (form == S("care diary") || form == S("client register")) QVERIFY(scrolled > 0);
    if (scrolled == 0) qInfo("%s: its grid shows every column without scrolling", qPrintable(form));
  }
};

QTEST_MAIN(TestFixedColumns)
#include "tst_fixedcolumns.moc"
