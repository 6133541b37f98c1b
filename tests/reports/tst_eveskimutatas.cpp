// The yearly report against the hand-worked year of YearlyTestData.h: the
// form driven as a user does (period, subsidy box, breakdown, measure,
// "Összesítés"), every table read back from its spreadsheet export, the
// printouts' text, the yearly form's four tables, the refused periods, a
// failure half way, and the headcount by day from one statement against
// the day-by-day count.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "ClientDataSet.h"
#include "DBGrid.h"
#include "DateTimePicker.h"
#include "DmFixture.h"
#include "Eveskimutatas.h"
#include "Eveskimutatasszamitas.h"
#include "Fomenu.h"
#include "Formatter.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "TestDb.h"
#include "Transaction.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "YearlyTestData.h"
#include "report/Report.h"

using platform::ClientDataSet;
using platform::report::ExportFormat;
using platform::report::Report;
using Bontas = TEvesKimutatasSzamitas::Bontas;
using Gyujtendo = TEvesKimutatasSzamitas::Gyujtendo;

namespace {

// Builds a QString from UTF-8 bytes, so that the accented Hungarian labels and messages compared
// below match the text the form and the printouts produce.
QString S(const char* s) { return QString::fromUtf8(s); }

// "label:h1,...,h12:total" (an empty total: the cell is empty) as cells.
struct Expected {
  // The text of the row's first cell; compareRow looks the row up by it.
  QString label;
  // The twelve month cells in calendar order, January first.
  QList<double> months;
  // Stays a null QVariant when the expected total is empty, and compareRow then requires an empty
  // cell rather than a zero.
  QVariant total;
};

// Splits from the right, so a label that holds a colon survives: "Összesen::48,…:484" splits into
// "Összesen", "", "48,…" and "484"; with n = 4 the first two parts rejoin to "Összesen:", part 2
// gives the months and part 3 the total. "1:0,…,0:" splits into three parts whose last is empty,
// so the total stays null.
Expected parse(const QString& line) {
  const QStringList parts = line.split(u':');
  // the total row's label "Összesen:" holds a colon itself
  const int n = int(parts.size());
  Expected e;
  e.label = parts.mid(0, n - 2).join(u':');
  // Each comma-separated figure becomes a double; a figure that does not parse counts as 0.
  for (const QString& v : parts[n - 2].split(u',')) e.months << v.toDouble();
  if (!parts[n - 1].isEmpty()) e.total = parts[n - 1].toDouble();
  return e;
}

// Compares with a tolerance of 1e-6, because figures such as 1.55 or 20.6 read back from the
// export are not exact in binary and would fail an equality test.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

}  // namespace

// Shares one database, one form and one set of hooks across all test slots. initTestCase builds
// them and installs the interceptors that record messages, exports and printouts. init clears what
// the interceptors collected before each slot.
class TestEvesKimutatas : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // The main database, filled with the hand-worked year; the global dm points at it while tests
  // run.
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  std::unique_ptr<TformPleaseWait> wait_;
  std::unique_ptr<TfromEvesKimutatas> form_;
  // Each text the message box would have shown, in order, collected by
  // TformInformacio::interceptor.
  QStringList messages_;
  // The path the export's save-file hook returns; exported() sets it before each click on
  // btnMasolat.
  QString exportPath_;
  // Counts exports, so each export writes to a new file: eves1.xls, eves2.xls and so on.
  int exports_ = 0;
  // The text of each PDF the preview hook writes, one entry per preview in the order they happen.
  QList<QString> pdfTexts_;
  QStringList captions_;  // memoCaption, memoBontas or memoEv of each printout
  std::unique_ptr<Tdm> other_;  // the database of the headcount comparison

  TfromEvesKimutatas* form() { return form_.get(); }
  template <typename T>
  T* w(const char* name) {
    // Looks up a named child widget of the form as type T, so tests address controls by their
    // object names.
    return child<T>(form(), name);
  }
  // A click as the user makes it: on a radio button or check box onto its
  // mark (the middle of a wide one is empty space).
  void click(const char* name) {
    // Radio buttons and check boxes are clicked 8 pixels from their left edge at mid height, where
    // the mark is; any other button is clicked at its centre, which is what an empty QPoint gives
    // QTest.
    QAbstractButton* b = w<QAbstractButton>(name);
    const bool mark = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : QPoint());
  }

  // Runs `inside` while the form is shown (opened with Execute, as the
  // main window does), then closes it with " Bezárás", Esc (1) or the
  // window's close button (2).
  void withForm(const std::function<void()>& inside, int way = 0) {
    // Records that the modal handler ran. If Execute returned without ever showing the dialog, the
    // QVERIFY below fails instead of the test passing silently.
    bool ran = false;
    // The handler runs while Execute's modal loop is active, so `inside` acts on the live, visible
    // form.
    whenModal("TfromEvesKimutatas", [&](QDialog* d) {
      ran = true;
      inside();
      // way 0 clicks btnClose, 1 presses Esc and 2 uses the window's close button.
      leaveBy(d, way, "btnClose");
    });
    // Blocks until the dialog is closed by the handler above.
    form()->Execute();
    QVERIFY(ran);
    // Whichever way was used, the form must end hidden.
    QVERIFY(!form()->isVisible());
  }

  // Sets the dates on the pickers directly, then clicks the subsidy box only when its state
  // differs, since each click toggles it.
  void choose(const QDate& from, const QDate& to, bool subsidy, Bontas b, Gyujtendo g) {
    w<TDateTimePicker>("datumKezd")->setDate(from);
    w<TDateTimePicker>("datumVege")->setDate(to);
    if (w<QCheckBox>("checkTamogatas")->isChecked() != subsidy) click("checkTamogatas");
    // Indexed by the enum's value, so this order must match Gyujtendo's: Letszam, GondozasiIdo,
    // Esetszam, Feladatmutato.
    static const char* const measures[] = {"rbLetszam", "rbGondozasiIdo", "rbEsetszam",
                                           "rbFeladatmutato"};
    click(measures[int(g)]);
    // The task indicator disables the breakdown group, as defaultsOnEveryOpening checks, so no
    // breakdown is clicked for it.
    if (g != Gyujtendo::Feladatmutato) click(b == Bontas::Napi ? "rbNapi" : "rbBno");
  }

  // Exports the table shown and reads it back.
  xlsread::Sheet exported() {
    // The file is named before the click, because the save-file hook installed in initTestCase
    // returns exportPath_.
    exportPath_ = dir_.filePath(QStringLiteral("eves%1.xls").arg(++exports_));
    click("btnMasolat");
    const QList<xlsread::Sheet> sheets = xlsread::ReadXls(exportPath_);
    // If nothing could be read back, an empty Sheet is returned. The row lookups then fail, and no
    // empty list is ever indexed.
    return sheets.isEmpty() ? xlsread::Sheet() : sheets.first();
  }

  void compareRow(const xlsread::Sheet& s, const QString& line) {
    const Expected e = parse(line);
    // Row 0 holds the column labels, so a found data row has an index above 0.
    const int r = s.rowOf(e.label);
    QVERIFY2(r > 0, qPrintable(e.label));
    // A data row has 14 cells: the label, twelve months and the total.
    QCOMPARE(s.cells[r].size(), 14);
    // Month m sits in column m + 1, after the label column.
    for (int m = 0; m < 12; ++m)
      QVERIFY2(near(s.cells[r][m + 1].toDouble(), e.months[m]),
               qPrintable(QStringLiteral("%1, month %2: %3 instead of %4")
                              .arg(e.label)
                              .arg(m + 1)
                              .arg(s.cells[r][m + 1].toDouble())
                              .arg(e.months[m])));
    // An expected empty total must match an empty cell, not a 0. The minutes table, for example,
    // leaves day 1's total empty.
    if (e.total.isNull())
      QVERIFY2(s.cells[r][13].isNull(), qPrintable(e.label + " total should be empty"));
    else
      QVERIFY2(near(s.cells[r][13].toDouble(), e.total.toDouble()),
               qPrintable(QStringLiteral("%1 total: %2 instead of %3")
                              .arg(e.label)
                              .arg(s.cells[r][13].toDouble())
                              .arg(e.total.toDouble())));
  }

  // The values of a table as the computation gives them, row by row.
  static QStringList rowsOf(ClientDataSet& ds) {
    // Each record becomes its field values as text joined by '|'. Two tables compare equal only if
    // they have the same rows in the same order with the same texts.
    QStringList out;
    for (int p = 0; p < ds.recordCount(); ++p) {
      QStringList v;
      for (int f = 0; f < ds.fieldCount(); ++f) v << ds.valueAt(p, f).toString();
      out << v.join(u'|');
    }
    return out;
  }

 private Q_SLOTS:
  // Everything the form touches is built here, in order, before any slot runs. The locale comes
  // first, then the filled database, then the objects behind the global pointers, then the form,
  // the report templates and the hooks.
  void initTestCase() {
    // Hungarian formatting makes printed decimals use a comma, as the expected "1,55" in
    // printoutFollowsTheTable shows.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("eves")));
    // Loads the hand-worked year the expected tables below are computed from.
    QVERIFY(yearly::Fill(*dm_));
    dml_ = std::make_unique<Tdml>(dm_.get());
    // The global pointers are pointed at objects the unique_ptrs own. The globals never own
    // anything, and cleanupTestCase releases the objects.
    dml = dml_.get();
    dml->DataModuleCreate();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    wait_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = wait_.get();
    form_ = std::make_unique<TfromEvesKimutatas>();
    fromEvesKimutatas = form_.get();
    // Report templates are looked up under this directory; CopyReports puts them there, and
    // templateProblems swaps the directory for a while.
    TformNyomtatasBeallit::programDir = dir_.path();
    QVERIFY(yearly::CopyReports(dir_.path()));
    // Message boxes are replaced by recording their text, so the tests can check what the user
    // would have been told without a modal box.
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    // Only the export's proposed name "eveskimutatas.xls" is answered with exportPath_; any other
    // proposed name gets an empty string.
    dm_->askSaveFileName = [this](const QString& proposed) {
      // the file name the export proposes
      if (proposed != QStringLiteral("eveskimutatas.xls")) return QString();
      return exportPath_;
    };
    // The preview is replaced by a PDF export, its text and the texts of its named memos, so a
    // printout can be checked without a window.
    TfromEvesKimutatas::previewInterceptor = [this](Report& r) {
      // Files are numbered by how many previews this slot has already made; init clears pdfTexts_,
      // so later slots reuse and overwrite the same names.
      const QString pdf = dir_.filePath(QStringLiteral("eves%1.pdf").arg(pdfTexts_.size()));
      r.exportTo(ExportFormat::Pdf, pdf);
      pdfTexts_ << yearly::PdfText(pdf);
      QStringList memos;
      // Memos the template lacks are skipped. A caption therefore holds only the memos found: the
      // yearly template gives "2024|Időszak : …", from memoEv and memoFeltetel.
      for (const char* name : {"memoCaption", "memoBontas", "memoEv", "memoFeltetel"})
        if (auto* m = dynamic_cast<platform::report::MemoObject*>(r.findObject(S(name))))
          memos << m->text();
      captions_ << memos.join(u'|');
      // no total row reaches the printout
      QList<ClientDataSet*> printed{form()->cdsAdatok};
      if (r.findObject(S("memoEv")))
        printed = {form()->cdsAdatokN[0], form()->cdsAdatokN[1], form()->cdsAdatokN[2],
                   form()->cdsAdatokN[3]};
      // Field 1 holds a row's label. Each "Összesen:" row found appends "|TOTAL", so the exact
      // caption comparisons fail if a total row reached the printout.
      for (ClientDataSet* ds : printed)
        for (int p = 0; p < ds->recordCount(); ++p)
          if (ds->valueAt(p, 1).toString() == S("Összesen:")) captions_.last() += S("|TOTAL");
      return true;
    };
    // Starts the modal watch that whenModal handlers rely on.
    watchModals();
  }

  void init() {
    ++generation;  // polls of an earlier test stop
    messages_.clear();
    pdfTexts_.clear();
    captions_.clear();
  }

  // The static hooks capture this object, so they are cleared before it goes away. The form is
  // destroyed before the data modules it was built against.
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TfromEvesKimutatas::previewInterceptor = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    form_.reset();
    other_.reset();
    // Points the global back at the main database before the remaining objects are released.
    dm = dm_.get();
    dmfr_.reset();
    dml_.reset();
    // No modal dialog may be left without a handler at the end of the run.
    QVERIFY(!unansweredModal);
  }

  // ------------------------------------------------------------ choices

  void defaultsOnEveryOpening() {
    // The defaults below depend on the current year, so the day is read once at the start.
    const QDate today = QDate::currentDate();
    // the first opening computes a table and leaves other choices behind
    withForm([&] {
      // 2024 by code with cases gives 3 rows: F20, Z73 and the total.
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), true, Bontas::Bno, Gyujtendo::Esetszam);
      click("btnOk");
      QCOMPARE(form()->cdsAdatok->recordCount(), 3);
    });
    // the second and third openings start afresh
    for (int run = 0; run < 2; ++run) {
      // run 0 leaves with Esc and run 1 with the window's close button, so every way of closing is
      // shown to reset the choices.
      withForm([&] {
        QCOMPARE(w<TDateTimePicker>("datumKezd")->date(), QDate(today.year(), 1, 1));
        QCOMPARE(w<TDateTimePicker>("datumVege")->date(), QDate(today.year(), 12, 31));
        QVERIFY(!w<QCheckBox>("checkTamogatas")->isChecked());
        QVERIFY(w<QRadioButton>("rbNapi")->isChecked());
        QVERIFY(w<QRadioButton>("rbLetszam")->isChecked());
        QVERIFY(w<QGroupBox>("rgBontas")->isEnabled());
        QCOMPARE(form()->cdsAdatok->recordCount(), 0);
        // the task indicator is by code only
        click("rbFeladatmutato");
        QVERIFY(w<QRadioButton>("rbBno")->isChecked());
        QVERIFY(!w<QGroupBox>("rgBontas")->isEnabled());
        // Any other measure enables the group again, and the day breakdown can be chosen once
        // more.
        click("rbGondozasiIdo");
        QVERIFY(w<QGroupBox>("rgBontas")->isEnabled());
        click("rbNapi");
        QVERIFY(w<QRadioButton>("rbNapi")->isChecked());
        choose(QDate(2024, 1, 1), QDate(2024, 12, 31), true, Bontas::Bno, Gyujtendo::Letszam);
        click("btnOk");
      }, run + 1);  // left with Esc, then with the close button
    }
  }

  // ------------------------------------------------------------ the tables

  void tables_data() {
    // Each row gives a measure, a breakdown and the subsidy box, plus the expected number of data
    // rows and some expected rows in parse's "label:months:total" form.
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("breakdown");
    QTest::addColumn<bool>("subsidy");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("expected");
    // By day there are 32 rows: days 1 to 31 and the total. By code there are 3: F20, Z73 and the
    // total.
    const int day = int(Bontas::Napi), code = int(Bontas::Bno);
    // Day 29 has February's 3 while days 30 and 31 have 0 there, since February 2024 has 29 days;
    // day 31 is also 0 in April, June, September and November. The total row's months add up to
    // 484: 48 + 78 + 51 + … + 62.
    QTest::newRow("headcount by day")
        << int(Gyujtendo::Letszam) << day << false << 32
        << QStringList{"1:1,2,2,1,1,1,1,1,1,1,1,2:15", "15:2,3,2,1,1,1,1,1,1,1,1,2:17",
                       "29:2,3,1,1,1,1,1,1,1,1,1,2:16", "30:2,0,1,1,1,1,1,1,1,1,2,2:14",
                       "31:2,0,1,0,1,0,1,1,0,1,0,2:9",
                       "Összesen::48,78,51,30,31,30,31,31,30,31,31,62:484"};
    QTest::newRow("headcount by day, subsidised")
        << int(Gyujtendo::Letszam) << day << true << 32
        << QStringList{"1:1,1,1,1,1,1,1,1,1,1,1,2:13", "15:1,2,1,1,1,1,1,1,1,1,1,2:14",
                       "29:1,2,0,1,1,1,1,1,1,1,1,2:13", "30:1,0,0,1,1,1,1,1,1,1,2,2:12",
                       "31:1,0,0,0,1,0,1,1,0,1,0,2:7",
                       "Összesen::31,49,20,30,31,30,31,31,30,31,31,62:407"};
    // Day 1 has no minutes in any month and an empty total, while the cases table below shows 0 as
    // day 1's total.
    QTest::newRow("minutes by day")
        << int(Gyujtendo::GondozasiIdo) << day << false << 32
        << QStringList{"1:0,0,0,0,0,0,0,0,0,0,0,0:", "15:0,25,20.6,0,0,0,0,0,0,0,0,0:45.6",
                       "29:0,125,0,0,0,0,0,0,0,0,0,0:125", "31:75,0,0,0,0,0,0,0,0,0,0,90:165",
                       "Összesen::75,150,60.6,35,0,0,0,0,0,0,10,90:420.6"};
    // the status on the period's last day decides: client 1 counts in March
    QTest::newRow("minutes by day, subsidised")
        << int(Gyujtendo::GondozasiIdo) << day << true << 32
        << QStringList{"15:0,0,20.6,0,0,0,0,0,0,0,0,0:20.6", "31:60,0,0,0,0,0,0,0,0,0,0,90:150",
                       "Összesen::60,125,60.6,35,0,0,0,0,0,0,10,90:380.6"};
    // January's 2 cases all fall on the 31st, and the total row's 11 is the same as in the by-code
    // table below.
    QTest::newRow("cases by day")
        << int(Gyujtendo::Esetszam) << day << false << 32
        << QStringList{"1:0,0,0,0,0,0,0,0,0,0,0,0:0", "15:0,1,1,0,0,0,0,0,0,0,0,0:2",
                       "29:0,3,0,0,0,0,0,0,0,0,0,0:3", "31:2,0,0,0,0,0,0,0,0,0,0,1:3",
                       "Összesen::2,4,2,1,0,0,0,0,0,0,1,1:11"};
    QTest::newRow("cases by day, subsidised")
        << int(Gyujtendo::Esetszam) << day << true << 32
        << QStringList{"15:0,0,0,0,0,0,0,0,0,0,0,0:0", "31:1,0,0,0,0,0,0,0,0,0,0,1:2",
                       "Összesen::1,3,1,1,0,0,0,0,0,0,1,1:8"};
    QTest::newRow("headcount by code")
        << int(Gyujtendo::Letszam) << code << false << 3
        << QStringList{"F20:2,2,1,1,0,0,0,0,0,0,0,0:6", "Z73:0,1,1,0,0,0,0,0,0,0,1,1:4",
                       "Összesen::2,3,2,1,0,0,0,0,0,0,1,1:10"};
    QTest::newRow("headcount by code, subsidised")
        << int(Gyujtendo::Letszam) << code << true << 3
        << QStringList{"F20:1,1,0,1,0,0,0,0,0,0,0,0:3", "Z73:0,1,1,0,0,0,0,0,0,0,1,1:4",
                       "Összesen::1,2,1,1,0,0,0,0,0,0,1,1:7"};
    // The same March minutes are 60.6 by day but 61 by code (21 + 40), and the year's total is
    // 420.6 against 421.
    QTest::newRow("minutes by code")
        << int(Gyujtendo::GondozasiIdo) << code << false << 3
        << QStringList{"F20:75,100,21,35,0,0,0,0,0,0,0,0:231", "Z73:0,50,40,0,0,0,0,0,0,0,10,90:190",
                       "Összesen::75,150,61,35,0,0,0,0,0,0,10,90:421"};
    QTest::newRow("minutes by code, subsidised")
        << int(Gyujtendo::GondozasiIdo) << code << true << 3
        << QStringList{"F20:60,75,0,35,0,0,0,0,0,0,0,0:170", "Z73:0,50,40,0,0,0,0,0,0,0,10,90:190",
                       "Összesen::60,125,40,35,0,0,0,0,0,0,10,90:360"};
    QTest::newRow("cases by code")
        << int(Gyujtendo::Esetszam) << code << false << 3
        << QStringList{"F20:2,3,1,1,0,0,0,0,0,0,0,0:7", "Z73:0,1,1,0,0,0,0,0,0,0,1,1:4",
                       "Összesen::2,4,2,1,0,0,0,0,0,0,1,1:11"};
    QTest::newRow("cases by code, subsidised")
        << int(Gyujtendo::Esetszam) << code << true << 3
        << QStringList{"F20:1,2,0,1,0,0,0,0,0,0,0,0:4", "Z73:0,1,1,0,0,0,0,0,0,0,1,1:4",
                       "Összesen::1,3,1,1,0,0,0,0,0,0,1,1:8"};
    // January and February: client 3 (not subsidised) adds to client 1 in
    // the cell of F20
    QTest::newRow("task indicator")
        << int(Gyujtendo::Feladatmutato) << day << false << 3
        << QStringList{"F20:1.55,2,1,1,0,0,0,0,0,0,0,0:5.55",
                       "Z73:0,0.69,0.65,0,0,0,0,0,0,0,0.03,1:2.37",
                       "Összesen::1.55,2.69,1.65,1,0,0,0,0,0,0,0.03,1:7.92"};
    QTest::newRow("task indicator, subsidised")
        << int(Gyujtendo::Feladatmutato) << code << true << 3
        << QStringList{"F20:1,1,0,1,0,0,0,0,0,0,0,0:3", "Z73:0,0.69,0.65,0,0,0,0,0,0,0,0.03,1:2.37",
                       "Összesen::1,1.69,0.65,1,0,0,0,0,0,0,0.03,1:5.37"};
  }
  // Drives the form once with the row's choices, exports the table shown, and checks the sheet's
  // name, size, labels and values, and the row order.
  void tables() {
    QFETCH(int, measure);
    QFETCH(int, breakdown);
    QFETCH(bool, subsidy);
    QFETCH(int, rows);
    QFETCH(QStringList, expected);
    xlsread::Sheet s;
    QStringList order;
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), subsidy, Bontas(breakdown),
             Gyujtendo(measure));
      click("btnOk");
      // The busy window must be gone and the grid's controls enabled again once the computation
      // returns.
      QVERIFY(!formPleaseWait->isVisible());
      QVERIFY(!form()->cdsAdatok->controlsDisabled());
      s = exported();
      // The order is read from the dataset itself, because the export is looked up by label and
      // does not show the order.
      for (int p = 0; p < form()->cdsAdatok->recordCount(); ++p)
        order << form()->cdsAdatok->valueAt(p, 1).toString();
      screenshot(form(), QStringLiteral("eveskimutatas_%1_%2_%3").arg(measure).arg(breakdown).arg(subsidy));
    });
    // The export's completion notice must be the only message.
    QVERIFY2(messages_.size() == 1 && messages_[0] == S("A mentés befejeződött!"),
             qPrintable(messages_.join('\n')));
    QCOMPARE(s.name, QStringLiteral("Munkalap1"));
    // One label row above the data rows.
    QCOMPARE(s.rows(), rows + 1);
    // labels, no NAP column
    const bool byCode = breakdown == int(Bontas::Bno) || measure == int(Gyujtendo::Feladatmutato);
    QStringList labels;
    for (const QVariant& v : s.cells[0]) labels << v.toString();
    QCOMPARE(labels, (QStringList{byCode ? "BNO kód" : "Nap", "Január", "Február", "Március",
                                  "Április", "Május", "Június", "Július", "Aug.", "Szept.",
                                  "Okt.", "Nov.", "Dec.", "Összesen"}));
    for (const QString& line : expected) compareRow(s, line);
    // the total row last; codes in their order, not by their ids
    QCOMPARE(order.last(), S("Összesen:"));
    // F20 comes before Z73 here whatever ids the codes have in the database.
    if (byCode) QCOMPARE(order, (QStringList{"F20", "Z73", "Összesen:"}));
  }

  // The grid shows the formats of the funder's table: months always, the
  // row total nothing for 0 and for no value.
  void displayFormats() {
    withForm([&] {
      // Day 1 of the cases table: January holds 0 and the total is also 0, yet the month shows "0"
      // while the total shows nothing.
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Napi, Gyujtendo::Esetszam);
      click("btnOk");
      ClientDataSet& ds = *form()->cdsAdatok;
      QVERIFY(ds.locate(S("NAP"), 1));
      QCOMPARE(ds.fieldByName(S("HO1")).displayText().trimmed(), S("0"));
      QCOMPARE(ds.fieldByName(S("OSSZESEN")).displayText().trimmed(), QString());  // 0
      QVERIFY(ds.locate(S("NAP"), 29));
      QCOMPARE(ds.fieldByName(S("HO2")).displayText().trimmed(), S("3"));
      QCOMPARE(ds.fieldByName(S("OSSZESEN")).displayText().trimmed(), S("3"));
      // In the minutes table day 1's total is null, not 0, and it also displays as nothing.
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Napi, Gyujtendo::GondozasiIdo);
      click("btnOk");
      QVERIFY(ds.locate(S("NAP"), 1));
      QVERIFY(ds.fieldByName(S("OSSZESEN")).isNull());
      QCOMPARE(ds.fieldByName(S("OSSZESEN")).displayText().trimmed(), QString());  // no value
      // Record 32 is the total row, after days 1 to 31.
      QVERIFY(ds.locate(S("NAP"), 32));
      QCOMPARE(ds.fieldByName(S("NAPNEV")).asString(), S("Összesen:"));
      // March's 60.6 displays as the whole number 61.
      QCOMPARE(ds.fieldByName(S("HO3")).displayText().trimmed(), S("61"));  // 60.6
      QCOMPARE(ds.fieldByName(S("NAPNEV")).displayLabel(), S("Nap"));
      // 14 grid columns: the label, twelve months and the total.
      QCOMPARE(child<platform::DBGrid>(form(), "DBGrid3")->model()->columnCount(), 14);
    });
  }

  // A period from 15 March to 20 April: only March and April get values;
  // March counts 15-31 March (17 days), April 1-20 April (20 days).
  void partOfTwoMonths_data() {
    QTest::addColumn<int>("measure");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("task indicator")
        << int(Gyujtendo::Feladatmutato)
        << QStringList{"F20:0,0,1,1,0,0,0,0,0,0,0,0:2", "Z73:0,0,0.35,0,0,0,0,0,0,0,0,0:0.35"};
    QTest::newRow("minutes") << int(Gyujtendo::GondozasiIdo)
                             << QStringList{"F20:0,0,21,35,0,0,0,0,0,0,0,0:56",
                                            "Z73:0,0,40,0,0,0,0,0,0,0,0,0:40"};
  }
  void partOfTwoMonths() {
    QFETCH(int, measure);
    QFETCH(QStringList, expected);
    xlsread::Sheet s;
    withForm([&] {
      // The code breakdown is passed, but for the task indicator choose leaves it unclicked. Both
      // measures give code rows.
      choose(QDate(2024, 3, 15), QDate(2024, 4, 20), false, Bontas::Bno, Gyujtendo(measure));
      click("btnOk");
      s = exported();
    });
    // F20's March 21 minutes match the whole year's March, so none of that month's F20 care falls
    // before the 15th; April's 35 all fall by the 20th.
    for (const QString& line : expected) compareRow(s, line);
  }

  void taskIndicatorRounding_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("window");
    QTest::addColumn<double>("expected");
    // days divided by window, rounded to two places with halves going away from zero: 41 / 31 =
    // 1.3226 gives 1.32, and 1 / 30 = 0.0333 gives 0.03.
    QTest::newRow("two clients of January") << 41 << 31 << 1.32;
    // 1 / 8 = 0.125 gives 0.13, 3 / 8 = 0.375 gives 0.38, and 5 / 8 = 0.625 gives 0.63.
    QTest::newRow("a half, away from zero: 1/8") << 1 << 8 << 0.13;
    QTest::newRow("a half, away from zero: 3/8") << 3 << 8 << 0.38;
    QTest::newRow("a half, away from zero: 5/8") << 5 << 8 << 0.63;
    // 23 / 40 = 0.575 is stored in binary just under 0.575, so rounding the double as it stands
    // would give 0.57; the expected 0.58 requires the half to be treated as exact.
    QTest::newRow("a half, away from zero: 23/40") << 23 << 40 << 0.58;
    QTest::newRow("one day of November") << 1 << 30 << 0.03;
    // A window of zero days gives 0 instead of dividing by zero.
    QTest::newRow("no window") << 5 << 0 << 0.0;
  }
  void taskIndicatorRounding() {
    QFETCH(int, days);
    QFETCH(int, window);
    QFETCH(double, expected);
    QCOMPARE(TEvesKimutatasSzamitas::Feladatmutato(days, window), expected);
  }

  // The total row adds up in single precision, as the funder's form does.
  void totalsInSinglePrecision() {
    TEvesKimutatasSzamitas::Tabla t;
    // Three rows hold 0.1, 0.2 and 0.3 in January and in their totals.
    for (double v : {0.1, 0.2, 0.3}) {
      TEvesKimutatasSzamitas::Sor s;
      s.ho[0] = v;
      s.osszesen = v;
      t.sorok.push_back(s);
    }
    // An empty last row: the test reads the computed total back from the last row.
    t.sorok.push_back({});
    TEvesKimutatasSzamitas::OsszesenSor(t);
    float f = 0;
    // Reproduces the expected sum as the funder's form makes it: each step rounds to float before
    // the next addition.
    for (double v : {0.1, 0.2, 0.3}) f = float(double(f) + v);
    QCOMPARE(t.sorok.back().ho[0], double(f));
    // Checks that the float sum differs from the plain double sum 0.1 + 0.2 + 0.3, so the test can
    // tell the two ways of adding apart.
    QVERIFY(t.sorok.back().ho[0] != 0.1 + 0.2 + 0.3);
    QCOMPARE(t.sorok.back().osszesen.toDouble(), double(f));
  }

  // ------------------------------------------------------------ periods

  void periodsRefused_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("message");
    // A period that ends before it starts, and one that runs into a second calendar year, are both
    // refused with their own message.
    QTest::newRow("ends before it starts")
        << QDate(2024, 5, 1) << QDate(2024, 4, 30)
        << S(TEvesKimutatasSzamitas::ForditottIdoszakText);
    QTest::newRow("two years") << QDate(2024, 12, 1) << QDate(2025, 1, 31)
                               << S(TEvesKimutatasSzamitas::KetEvText);
  }
  void periodsRefused() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, message);
    // Both the table button and the yearly form's button must refuse the period the same way.
    for (const char* button : {"btnOk", "BitBtn1"}) {
      messages_.clear();
      int printouts = -1;
      QStringList before, after;
      withForm([&] {
        // A valid table is computed first, so there is something that must survive the refusal.
        choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Bno, Gyujtendo::Letszam);
        click("btnOk");
        before = rowsOf(*form()->cdsAdatok);
        choose(from, to, false, Bontas::Napi, Gyujtendo::Esetszam);
        click(button);
        after = rowsOf(*form()->cdsAdatok);
        printouts = pdfTexts_.size();
      });
      // Exactly one message, the one for this kind of period.
      QCOMPARE(messages_, QStringList{message});
      QCOMPARE(after, before);  // the table shown stays
      // Checked inside the form, so only previews made by the refused click are counted, and there
      // must be none.
      QCOMPARE(printouts, 0);
      QVERIFY(!formPleaseWait->isVisible());
    }
  }

  // ------------------------------------------------------------ printouts

  // The printout follows the breakdown and measure that made the table,
  // not the radio buttons as they stand when " Nyomtatás" is pressed.
  void printoutFollowsTheTable_data() {
    // The memos column holds the expected caption: memoCaption, memoBontas and memoFeltetel joined
    // by '|'; the printed column holds texts the PDF must contain.
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("breakdown");
    QTest::addColumn<QString>("memos");
    QTest::addColumn<QStringList>("printed");
    // the period and subsidy box that made the table
    const QString year = S("Időszak : 2024. 01. 01. - 2024. 12. 31.");
    // 484, 78 and 62 are the headcount table's year total and its February and December totals.
    QTest::newRow("headcount by day")
        << int(Gyujtendo::Letszam) << int(Bontas::Napi) << S("ÉVES KIMUTATÁS - LÉTSZÁM|Nap|") + year
        << QStringList{"484", "78", "62"};
    QTest::newRow("minutes by code")
        << int(Gyujtendo::GondozasiIdo) << int(Bontas::Bno)
        << S("ÉVES KIMUTATÁS - GONDOZÁSI IDŐ|BNO KÓD|") + year << QStringList{"F20", "Z73", "231", "190"};
    QTest::newRow("cases by code") << int(Gyujtendo::Esetszam) << int(Bontas::Bno)
                                   << S("ÉVES KIMUTATÁS - ESETSZÁM|BNO KÓD|") + year
                                   << QStringList{"F20", "Z73"};
    // The task indicator's printout keeps the code caption, and its decimals print with a comma:
    // 1,55 and 5,55.
    QTest::newRow("task indicator keeps the template's caption")
        << int(Gyujtendo::Feladatmutato) << int(Bontas::Bno)
        << S("ÉVES KIMUTATÁS - FELADATMUTATÓ|BNO KÓD|") + year
        << QStringList{"F20", "1,55", "0,69", "5,55"};
  }
  void printoutFollowsTheTable() {
    QFETCH(int, measure);
    QFETCH(int, breakdown);
    QFETCH(QString, memos);
    QFETCH(QStringList, printed);
    QStringList after;
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas(breakdown), Gyujtendo(measure));
      click("btnOk");
      const QStringList before = rowsOf(*form()->cdsAdatok);
      // other choices afterwards
      choose(QDate(2024, 2, 1), QDate(2024, 2, 29), true,
             breakdown == int(Bontas::Napi) ? Bontas::Bno : Bontas::Napi,
             measure == int(Gyujtendo::Esetszam) ? Gyujtendo::Letszam : Gyujtendo::Esetszam);
      click("btnPrint");
      after = rowsOf(*form()->cdsAdatok);
      QCOMPARE(after, before);  // every row back, unfiltered
      QVERIFY(!form()->cdsAdatok->controlsDisabled());
      // Printing must leave no filter on the dataset behind.
      QVERIFY(form()->cdsAdatok->filter().isEmpty());
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(captions_.size(), 1);
    QCOMPARE(captions_[0], memos);  // and no total row went to the printout
    const QString text = pdfTexts_.value(0);
    // Each expected figure must appear in the PDF text; on failure the whole text is shown.
    for (const QString& t : printed) QVERIFY2(text.contains(t), qPrintable(t + "\n" + text));
    // The total row's label must not appear anywhere in the printout.
    QVERIFY(!text.contains(S("Összesen:")));
  }

  // A template without the named memos prints without them; a missing
  // template is told, and the table and the grid are back as they were.
  void templateProblems() {
    // A template with one data band and one memo, showing NAPNEV, and none of the memos the
    // preview hook looks for.
    QTemporaryDir other;
    const QString reports = other.filePath(QStringLiteral("Reports"));
    QDir().mkpath(reports);
    QFile f(reports + QStringLiteral("/eveskimutatas.fr3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report><page name=\"Page1\">"
            "<data name=\"MasterData1\" dataSet=\"frdsEvesKimutatas\" height=\"5\">"
            "<memo name=\"m\" width=\"30\" height=\"5\">[frdsEvesKimutatas.\"NAPNEV\"]</memo>"
            "</data></page></report>\n");
    f.close();
    // Points template lookup at the directory that holds the plain template under Reports.
    TformNyomtatasBeallit::programDir = other.path();
    QStringList before, afterMissing;
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Bno, Gyujtendo::Letszam);
      click("btnOk");
      before = rowsOf(*form()->cdsAdatok);
      click("btnPrint");  // the plain template
      // The template is deleted between the two prints, so the second print finds no template.
      QVERIFY(QFile::remove(reports + QStringLiteral("/eveskimutatas.fr3")));
      click("btnPrint");  // no template
      afterMissing = rowsOf(*form()->cdsAdatok);
      QVERIFY(!form()->cdsAdatok->controlsDisabled());
    });
    // Put back right after the form closes, before any check below can end the slot early, so
    // later slots find the real templates.
    TformNyomtatasBeallit::programDir = dir_.path();
    // Only the first print reached the preview; the second produced the single message checked
    // next.
    QCOMPARE(pdfTexts_.size(), 1);
    QVERIFY(pdfTexts_[0].contains(S("F20")));
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].startsWith(S("A nyomtatvány nem készült el.")), qPrintable(messages_[0]));
    QCOMPARE(afterMissing, before);
  }

  // The yearly form: the four measures by code into four tables with the
  // same code rows, printed together with the year.
  void yearlyForm() {
    // The table shown by btnOk, then the four tables BitBtn1 fills, are each captured as rows of
    // text.
    QStringList shown, tables[4];
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Napi, Gyujtendo::Letszam);
      click("btnOk");
      shown = rowsOf(*form()->cdsAdatok);
      // BitBtn1 fills the four tables and prints them with the yearly template.
      click("BitBtn1");
      QVERIFY(!formPleaseWait->isVisible());
      for (int i = 0; i < 4; ++i) tables[i] = rowsOf(*form()->cdsAdatokN[size_t(i)]);
      // the table shown is neither used nor changed
      QCOMPARE(rowsOf(*form()->cdsAdatok), shown);
    });
    // One printout, whose caption is the year and the period, with no "|TOTAL" appended.
    QCOMPARE(captions_, QStringList{S("2024|Időszak : 2024. 01. 01. - 2024. 12. 31.")});
    // each table as the report computes it by code
    const Gyujtendo measures[4] = {Gyujtendo::Letszam, Gyujtendo::GondozasiIdo,
                                   Gyujtendo::Esetszam, Gyujtendo::Feladatmutato};
    // Each table is recomputed directly, by code for the whole year with no subsidy, and written
    // into a fresh in-memory dataset with the same fields. Its rows must match the form's table
    // exactly.
    for (int i = 0; i < 4; ++i) {
      TEvesKimutatasSzamitas::Tabla t;
      TEvesKimutatasSzamitas(*dm, *dml).Szamol(
          {QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Bno, measures[i]}, t);
      ClientDataSet ds(QStringLiteral("cdsMinta"));
      ds.setConnectionName(dm->connectionName());
      TEvesKimutatasSzamitas::DeclareFields(ds);
      Tdml::MakeInMemory(ds);
      ds.open();
      TEvesKimutatasSzamitas::Kiir(t, ds);
      QCOMPARE(tables[i], rowsOf(ds));
      QCOMPARE(tables[i].size(), 3);
      // Each table starts with F20's row, whose first field is 7, and ends with the total row,
      // whose first field is 0.
      QVERIFY(tables[i][0].startsWith(S("7|F20|")));
      QVERIFY(tables[i][2].startsWith(S("0|Összesen:|")));
    }
    const QString text = pdfTexts_.value(0);
    QVERIFY2(text.contains(S("2024")) && text.contains(S("Z73")), qPrintable(text));
    QVERIFY(!text.contains(S("Összesen:")));
  }

  // A client renamed within February (Ács Anna, on 20 February: a visit
  // before, two after) and a client unsubsidised from 15 December (Dénes
  // Dóra: a visit on each side). The yearly form, printed, gives each
  // table's month totals from the care rows: the renamed client counts once
  // in February's task indicator, the other once on each side of the change
  // in December's (31 days of 31 subsidised, 17 of 31 not: 1 + 0.55).
  void yearlyFormWithRenamedAndReflaggedClients() {
    // Four rows: client 1 is renamed on 20 February, with one extra 25-minute visit on 5 February;
    // client 4 is unsubsidised from 15 to 31 December, with a 30-minute visit on 10 December.
    const QStringList data{
        S("INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
          "IDOPONT) VALUES (901, 1, 1, 1, 'Kiss Anna', '2024-02-20', '10:00:00')"),
        S("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
          "DATUM, MENNYISEG) VALUES (901, 1, 1, 7, 100, '2024-02-05', 25)"),
        S("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES "
          "(4, 0, '2024-12-15', '2024-12-31')"),
        S("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
          "DATUM, MENNYISEG) VALUES (902, 4, 1, 5, 100, '2024-12-10', 30)")};
    // The rows are deleted when the slot ends, even if a check fails, so later slots see the
    // hand-worked year unchanged.
    const auto undo = qScopeGuard([] {
      dm->ExecSql(S("DELETE FROM ARCHIVUM WHERE ID_ARCHIVUM = 901"));
      dm->ExecSql(S("DELETE FROM NAPLO WHERE ID_NAPLO IN (901, 902)"));
      dm->ExecSql(S("DELETE FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = 4"));
    });
    for (const QString& sql : data) QVERIFY2(dm->ExecSql(sql), qPrintable(sql));
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Napi, Gyujtendo::Letszam);
      click("btnOk");
      click("BitBtn1");
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    const QString text = pdfTexts_.value(0);
    // the four tables' total lines, in their order
    QList<QList<double>> totals;
    // Printed total lines start with "Összesen " and are followed by the month figures and the
    // total; line.mid(9) drops that 9-character label.
    for (const QString& raw : text.split(u'\n')) {
      const QString line = raw.trimmed();
      if (!line.startsWith(S("Összesen "))) continue;
      QList<double> figures;
      for (const QString& t : line.mid(9).split(u' ', Qt::SkipEmptyParts))
        figures << platform::formatter::locale().toDouble(t);
      totals << figures;
    }
    QCOMPARE(totals.size(), 4);
    // Compared with the plain year: minutes rise by 25 in February (175) and 30 in December (120),
    // cases by one in each, and the headcount stays 10. December's task indicator is 1 + 17 / 31 =
    // 1 + 0.55 = 1.55, so the year's total is 7.92 + 0.55 = 8.47.
    const QList<double> expected[4] = {
        {2, 3, 2, 1, 0, 0, 0, 0, 0, 0, 1, 1, 10},                     // headcount
        {75, 175, 61, 35, 0, 0, 0, 0, 0, 0, 10, 120, 476},            // minutes
        {2, 5, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 13},                     // cases
        {1.55, 2.69, 1.65, 1, 0, 0, 0, 0, 0, 0, 0.03, 1.55, 8.47}};   // task indicator
    for (int i = 0; i < 4; ++i) {
      // Each total line has 13 figures: twelve months and the year.
      QCOMPARE(totals[i].size(), 13);
      for (int m = 0; m < 13; ++m)
        QVERIFY2(near(totals[i][m], expected[i][m]),
                 qPrintable(QStringLiteral("table %1, column %2: %3 instead of %4\n%5")
                                .arg(i + 1).arg(m + 1).arg(totals[i][m]).arg(expected[i][m])
                                .arg(text)));
    }
  }

  // The yearly form's table and its printout of four tables each show one
  // snapshot of the database: a care row another workstation saves and
  // commits while they are computed (Ács Anna in September, when the task
  // indicator's diary is first read) reaches neither, and nothing is left
  // open while the form or the preview waits; the next run shows the row.
  void oneSnapshot_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("table") << "btnOk";
    QTest::newRow("printout") << "BitBtn1";
  }
  void oneSnapshot() {
    QFETCH(QString, button);
    const bool printout = button == S("BitBtn1");
    // A second connection to the same database, standing for another workstation.
    testdb::OtherWorkstation other(dm->database(), S("eves-masik"));
    QVERIFY2(other.isOpen(), qPrintable(other.errorText()));
    const auto undo = qScopeGuard([] { dm->ExecSql(S("DELETE FROM NAPLO WHERE ID_NAPLO = 950")); });
    QStringList saved;  // what the other workstation's save said
    QMetaObject::Connection during;
    // Hooks the first fetch of cdsGondozasNegyedev in the next run: the connection removes itself,
    // then the other workstation inserts and commits a September care row for client 1.
    const auto saveWhileReading = [&] {
      during = connect(dml->cdsGondozasNegyedev, &ClientDataSet::beforeFetch, this, [&] {
        disconnect(during);
        saved << other.save(S("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, "
                              "ID_SZOLGALTATAS, DATUM, MENNYISEG) VALUES (950, 1, 1, 7, 100, "
                              "'2024-09-10', 30)"));
      });
    };
    // Wraps the preview hook to record, at each preview, 1 if the main connection has a
    // transaction open plus 10 for each transaction the other side sees open from this program.
    // One open here and two seen there would record 21.
    const auto previewShown = TfromEvesKimutatas::previewInterceptor;
    QList<int> openAtPreview;
    TfromEvesKimutatas::previewInterceptor = [&](Report& r) {
      openAtPreview << (platform::Transaction::isOpen(dm->database()) ? 1 : 0) +
                           10 * other.programsOpenTransactions();
      return previewShown(r);
    };
    // Puts the plain preview hook back when the slot ends, since the wrapper captures locals of
    // this slot.
    const auto restore =
        qScopeGuard([previewShown] { TfromEvesKimutatas::previewInterceptor = previewShown; });
    // one run: what it shows, and what is open once it waits
    const auto run = [&](bool save) {
      QStringList out;
      pdfTexts_.clear();
      if (save) saveWhileReading();
      withForm([&] {
        choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Bno,
               Gyujtendo::Feladatmutato);
        click(qPrintable(button));
        QVERIFY(!platform::Transaction::isOpen(dm->database()));
        QCOMPARE(other.programsOpenTransactions(), 0);
        out = printout ? pdfTexts_.value(0).split(u'\n') : rowsOf(*form()->cdsAdatok);
      });
      // Disconnects again in case the fetch never happened, so the hook cannot fire in a later
      // run; disconnecting a connection already removed does nothing.
      disconnect(during);
      return out;
    };
    const QStringList before = run(false);
    const QStringList whileSaved = run(true);
    QCOMPARE(saved, QStringList{S("saved")});
    const QStringList after = run(false);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    // The run during which the row was saved must show exactly what the run before it showed; the
    // next run must show the row.
    QCOMPARE(whileSaved, before);
    QVERIFY2(after != before, qPrintable(after.join(u'\n')));
    // The printout variant makes one preview per run, three runs in all, each of which must record
    // 0; the table variant makes no preview, so the list stays empty.
    const QList<int> nothingOpen = printout ? QList<int>(3, 0) : QList<int>();
    QCOMPARE(openAtPreview, nothingOpen);
  }

  // ------------------------------------------------------------ failures

  // A failure half way (an archived name too long for the event diary
  // makes February fail) is told; the busy window is gone, the grid works,
  // January stays as computed.
  void failureHalfWay() {
    // An archived name of 60 characters, for client 2 on the year's last day, is too long for the
    // event diary and makes the computation fail part way through.
    QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO ARCHIVUM (ID_ARCHIVUM, TABLA, ID_HIVATKOZAS, "
                                       "INFORMACIO, ERTEK, DATUM, IDOPONT) VALUES (900, 1, 2, 1, "
                                       "'%1', '2024-12-31', '12:00:00')")
                            .arg(QString(60, u'B'))));
    QStringList rows;
    withForm([&] {
      choose(QDate(2024, 1, 1), QDate(2024, 12, 31), false, Bontas::Bno, Gyujtendo::Feladatmutato);
      click("btnOk");
      QVERIFY(!formPleaseWait->isVisible());
      QVERIFY(!form()->cdsAdatok->controlsDisabled());
      rows = rowsOf(*form()->cdsAdatok);
    });
    // The row is removed before the checks, so a failed check does not leave it behind for later
    // slots.
    QVERIFY(dm->ExecSql("DELETE FROM ARCHIVUM WHERE ID_ARCHIVUM = 900"));
    QCOMPARE(messages_.size(), 1);
    // The database's truncation error reaches the user as the single message.
    QVERIFY2(messages_[0].contains(S("truncation")), qPrintable(messages_[0]));
    QCOMPARE(rows.size(), 3);
    // F20's January stays 1.55 as computed before the failure, and February holds 0.
    QVERIFY2(rows[0].startsWith(S("7|F20|1.55|0|")), qPrintable(rows[0]));
  }

  // ------------------------------------------------------------ main window

  void mainWindowOpensTheForms() {
    TformFomenu menu;
    QStringList opened;
    using Item = TformFomenu::Item;
    // Each menu item's opener is replaced by one that records the item's name, so the test sees
    // which item opened without any form opening.
    for (const Item item : {Item::veskimutatsksztse1, Item::Negyedvesjelentsksztse1, Item::Aktvelltottaklistja1})
      TformFomenu::SetOpener(item, [&opened, item] { opened << TformFomenu::ItemName(item); });
    for (const char* item : {"veskimutatsksztse1", "Negyedvesjelentsksztse1", "Aktvelltottaklistja1"})
      child<QAction>(&menu, item)->trigger();
    // The speed button must open the same form as the first menu item.
    QTest::mouseClick(child<QAbstractButton>(&menu, "spEvesKimutatas"), Qt::LeftButton);
    QCOMPARE(opened, (QStringList{"veskimutatsksztse1", "Negyedvesjelentsksztse1",
                                  "Aktvelltottaklistja1", "veskimutatsksztse1"}));
  }

  // ------------------------------------------------------------ headcount

  // The headcount from one statement over the period gives what counting
  // day by day gives, on clients of every kind: no admission date, left
  // before admitted, overlapping subsidy periods, periods without an end.
  void headcountOneStatementAgreesWithTheDayWalk_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("a leap year") << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    QTest::newRow("February") << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("one day") << QDate(2024, 7, 14) << QDate(2024, 7, 14);
  }
  void headcountOneStatementAgreesWithTheDayWalk() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // The second database is built and filled on the first data row, then reused by the later
    // rows.
    std::unique_ptr<Tdm>& other = other_;
    // The main database is remembered here and set back as the global after the second one is
    // opened and filled.
    Tdm* main = dm;
    if (!other) {
      other = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("letszam")));
      // A fixed seed gives the same 120 clients and subsidy periods on every run.
      QRandomGenerator rnd(20240229);
      // A random day within `years` times 365 days from 1 January of fromYear.
      auto day = [&rnd](int fromYear, int years) {
        return QDate(fromYear, 1, 1).addDays(rnd.bounded(365 * years));
      };
      // A quoted ISO date, or NULL for an invalid date, as the INSERTs below need.
      auto lit = [](const QDate& d) {
        return d.isValid() ? QStringLiteral("'%1'").arg(d.toString(Qt::ISODate)) : S("NULL");
      };
      for (int id = 1; id <= 120; ++id) {
        // One client in ten has no admission date.
        const QDate belepes = rnd.bounded(10) == 0 ? QDate() : day(2022, 4);
        QDate kilepes;
        // Half the clients get a leave date. For one in eight of those it is random, so it may
        // fall before admission; otherwise it is up to 499 days after admission, or a random day
        // from 2023 on when there is no admission date.
        if (rnd.bounded(2)) kilepes = rnd.bounded(8) == 0 ? day(2022, 4) : belepes.isValid() ? belepes.addDays(rnd.bounded(500)) : day(2023, 2);
        // The client's own subsidy flag is NULL for one in eight, otherwise 0 or 1.
        const QString tam = rnd.bounded(8) == 0 ? S("NULL") : QString::number(rnd.bounded(2));
        QVERIFY(other->ExecSql(QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, NEV, BELEPES, "
                                              "KILEPES, TAMOGATAS) VALUES (%1, 'U%1', %2, %3, %4)")
                                   .arg(id)
                                   .arg(lit(belepes), lit(kilepes), tam)));
        // Each client gets 0 to 3 subsidy periods, which may overlap.
        const int periods = rnd.bounded(4);
        QSet<QString> keys;  // a flag starts a client's period once on a day
        for (int k = 0; k < periods; ++k) {
          // One period in five starts on 1 March 2024, so overlapping periods on the same start
          // day are common.
          const QDate kezdet = rnd.bounded(5) == 0 ? QDate(2024, 3, 1) : day(2023, 3);
          // One period in six has no end.
          const QDate vege = rnd.bounded(6) == 0 ? QDate() : kezdet.addDays(rnd.bounded(200));
          const int flag = int(rnd.bounded(2));
          const QString key = QStringLiteral("%1 %2").arg(flag).arg(kezdet.toJulianDay());
          // A second period with the same flag and start day is skipped.
          if (keys.contains(key)) continue;
          keys.insert(key);
          QVERIFY(other->ExecSql(QStringLiteral("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, "
                                                "TAMOGATAS, KEZDET, VEGE) VALUES (%1, %2, %3, %4)")
                                     .arg(id)
                                     .arg(flag)
                                     .arg(lit(kezdet), lit(vege))));
        }
      }
    }
    dm = main;
    // Both ways of counting run on the second database.
    TEvesKimutatasSzamitas sz(*other, *dml);
    for (bool subsidy : {false, true}) {
      const std::vector<int> walk = sz.LetszamNaponkent(from, to, subsidy);
      const std::vector<int> once = sz.LetszamEgyben(from, to, subsidy);
      // One count per day of the period: 366 for 2024, 29 for February, 1 for the single day.
      QCOMPARE(once.size(), size_t(from.daysTo(to) + 1));
      QCOMPARE(once, walk);
      int sum = 0;
      for (int n : once) sum += n;
      // A nonzero sum shows that the random clients reach into the period, so the agreement is not
      // just two lists of zeros.
      QVERIFY(sum > 0);
    }
  }
};

// Runs the private slots in declaration order, with initTestCase first, init before each slot and
// cleanupTestCase last.
QTEST_MAIN(TestEvesKimutatas)
#include "tst_eveskimutatas.moc"
