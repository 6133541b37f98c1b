// The list of active clients against the hand-worked clients of
// YearlyTestData.h: a few days at a time, with the register number as a
// number and as text, read back from the spreadsheet export and from
// report 10's text; a period ending before it starts; a list longer than a
// sheet; the list given up in the progress window, and the form taking no
// input meanwhile; a list longer than its output holds, refused; a
// database gone half way.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "ClientDataSet.h"
#include "Aktivellatottlista.h"
#include "DateTimePicker.h"
#include "DmFixture.h"
#include "Folyamatjelzo.h"
#include "Formatter.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "SqlParams.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "YearlyTestData.h"
#include "report/Report.h"

using platform::ClientDataSet;
using platform::report::ExportFormat;
using platform::report::Report;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

class TestAktivEllatottLista : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  std::unique_ptr<TformPleaseWait> wait_;
  std::unique_ptr<TformFolyamatjelzo> progress_;
  std::unique_ptr<TformNyomtatasBeallit> print_;
  std::unique_ptr<TformAktivEllatottLista> form_;
  QStringList messages_;
  QString exportPath_;
  int saveAsked_ = 0;  // file names asked for since the test began
  int exports_ = 0;
  QStringList pdfTexts_;
  QStringList conditions_;
  QStringList columnsShown_;

  void setTextual(bool on) {
    QVERIFY(dm->ExecSql(QStringLiteral("UPDATE OPCIO SET SZOVEGES_NYILVSZAM = %1").arg(on ? 1 : 0)));
    rutin::OpenOrRefresh(*dm->cdsOpcio);
  }

  // Opens the form as the main window does, sets the period and runs
  // `inside`; closes it with " Bezárás".
  void withForm(const QDate& from, const QDate& to, const std::function<void(QDialog*)>& inside,
                int way = 0) {
    bool ran = false;
    whenModal("TformAktivEllatottLista", [&](QDialog* d) {
      ran = true;
      const QDate today = QDate::currentDate();
      QCOMPARE(child<TDateTimePicker>(d, "datumKezd")->date(), rutin::MonthStart(today));
      QCOMPARE(child<TDateTimePicker>(d, "datumVege")->date(), rutin::MonthEnd(today));
      child<TDateTimePicker>(d, "datumKezd")->setDate(from);
      child<TDateTimePicker>(d, "datumVege")->setDate(to);
      inside(d);
      leaveBy(d, way, "btnClose");
    });
    form_->Execute();
    QVERIFY(ran);
    QVERIFY(!form_->isVisible());
  }

  QList<xlsread::Sheet> exportList(QDialog* d) {
    exportPath_ = dir_.filePath(QStringLiteral("aktiv%1.xls").arg(++exports_));
    click(d, "btnMasolat");
    return xlsread::ReadXls(exportPath_);
  }

  // The 3000 clients in care from 2020 on that the long lists below are
  // made of ("Z1000" ... "Z3999"), for the length of a block.
  struct ManyClients {
    ManyClients() {
      QVERIFY(dm->ExecSql(S("EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN WHILE (I < 4000) "
                            "DO BEGIN INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES) "
                            "VALUES (:I, :I, 'Z' || :I, '2020-01-01'); I = I + 1; END END")));
    }
    ~ManyClients() { QVERIFY(dm->ExecSql(S("DELETE FROM UGYFEL WHERE ID_UGYFEL >= 1000"))); }
  };

  // The lines of a period's list as the database counts them: the days
  // each client is in care within it.
  static qint64 linesOf(const QDate& from, const QDate& to) {
    platform::SqlParams p;
    p.set(S("D1"), from, QMetaType::QDate);
    p.set(S("D2"), to, QMetaType::QDate);
    return dm->SelectValueParams(
                 S("SELECT SUM(DATEDIFF(DAY FROM MAXVALUE(BELEPES, CAST(:D1 AS DATE)) TO "
                   "MINVALUE(COALESCE(KILEPES, CAST(:D2 AS DATE)), CAST(:D2 AS DATE))) + 1) "
                   "FROM UGYFEL WHERE BELEPES <= :D2 AND (KILEPES IS NULL OR KILEPES >= :D1)"),
                 p, 0)
        .toLongLong();
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("aktiv")));
    QVERIFY(yearly::Fill(*dm_));
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    dml->DataModuleCreate();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    wait_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = wait_.get();
    progress_ = std::make_unique<TformFolyamatjelzo>();
    formFolyamatjelzo = progress_.get();
    print_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = print_.get();
    form_ = std::make_unique<TformAktivEllatottLista>();
    formAktivEllatottLista = form_.get();
    TformNyomtatasBeallit::programDir = dir_.path();
    QVERIFY(yearly::CopyReports(dir_.path()));
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    dm_->askSaveFileName = [this](const QString& proposed) {
      ++saveAsked_;
      return proposed == S("aktivellatottak.xls") ? exportPath_ : QString();
    };
    TformNyomtatasBeallit::outputInterceptor = [this](Report& r, int) {
      const QString pdf = dir_.filePath(QStringLiteral("aktiv%1.pdf").arg(pdfTexts_.size()));
      r.exportTo(ExportFormat::Pdf, pdf);
      pdfTexts_ << yearly::PdfText(pdf);
      conditions_ << r.memo(S("memoFeltetel"))->text();
      QStringList shown;
      for (const char* name : {"memoSorszam", "memoNYILVANTARTASI_SZAM"})
        if (r.findObject(S(name))->isVisible()) shown << S(name);
      columnsShown_ << shown.join(u',');
      return true;
    };
    watchModals();
  }

  void init() {
    ++generation;  // polls of an earlier test stop
    messages_.clear();
    saveAsked_ = 0;
    pdfTexts_.clear();
    conditions_.clear();
    columnsShown_.clear();
  }

  // The watch on unanswered windows sees the form closed before the next
  // test opens the same form again (else it counts both as one showing).
  void cleanup() { QTest::qWait(150); }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    form_.reset();
    print_.reset();
    progress_.reset();
    wait_.reset();
    dmfr_.reset();
    dml_.reset();
    QVERIFY(!unansweredModal);
  }

  // A few days: who was in care each day, by name within a day; the
  // register number from the column the options name, never both.
  void fewDays_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("textual");
    QTest::addColumn<QStringList>("expected");
    // Bodó Béla came on the last day
    QTest::newRow("admitted on the last day")
        << QDate(2024, 2, 8) << QDate(2024, 2, 10) << false
        << QStringList{"2024. 02. 08.|11|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 02. 08.|13|Cseh Cecília||",
                       "2024. 02. 09.|11|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 02. 09.|13|Cseh Cecília||",
                       "2024. 02. 10.|11|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 02. 10.|12|Bodó Béla|222 222 220|Bodó Béla",
                       "2024. 02. 10.|13|Cseh Cecília||"};
    // Cseh Cecília left on the first day
    QTest::newRow("left on the first day, textual numbers")
        << QDate(2024, 2, 29) << QDate(2024, 3, 2) << true
        << QStringList{"2024. 02. 29.|N-011|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 02. 29.|N-012|Bodó Béla|222 222 220|Bodó Béla",
                       "2024. 02. 29.|N-013|Cseh Cecília||",
                       "2024. 03. 01.|N-011|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 03. 01.|N-012|Bodó Béla|222 222 220|Bodó Béla",
                       "2024. 03. 02.|N-011|Ács Anna|111 111 110|Kiss Anna",
                       "2024. 03. 02.|N-012|Bodó Béla|222 222 220|Bodó Béla"};
    QTest::newRow("one day") << QDate(2024, 11, 30) << QDate(2024, 11, 30) << false
                             << QStringList{"2024. 11. 30.|11|Ács Anna|111 111 110|Kiss Anna",
                                            "2024. 11. 30.|14|Dénes Dóra|444 444 440|Vég Dóra"};
  }
  void fewDays() {
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, textual);
    QFETCH(QStringList, expected);
    setTextual(textual);
    QList<xlsread::Sheet> sheets;
    QString counter;
    static int run = 0;  // the same form left by each of its ways in turn
    withForm(from, to, [&](QDialog* d) {
      screenshot(d, S("aktivellatottlista"));
      sheets = exportList(d);
      QVERIFY(!formFolyamatjelzo->isVisible());
      QVERIFY(!formPleaseWait->isVisible());
      counter = child<QLabel>(formFolyamatjelzo, "labelFolyamat")->text();
      // and the printout of the same days
      whenModal("TformNyomtatasBeallit", [](QDialog* p) { click(p, "bRendben"); });
      click(d, "BitBtn1");
    }, run++ % 3);
    const int days = int(from.daysTo(to)) + 1;
    QCOMPARE(counter, QStringLiteral("Adatok generálása (%1/%1)").arg(days));
    QCOMPARE(messages_, QStringList{S("A mentés befejeződött!")});
    QCOMPARE(sheets.size(), 1);
    const xlsread::Sheet& s = sheets[0];
    QStringList labels;
    for (const QVariant& v : s.cells[0]) labels << v.toString();
    QCOMPARE(labels, (QStringList{"Dátum", "Nyilv.szám", "Név", "TAJ szám", "Születési név"}));
    QCOMPARE(s.lines().mid(1), expected);
    // report 10: the period as its condition, the register number as the
    // options say
    QCOMPARE(conditions_, QStringList{S("Időszak : ") +
                                      from.toString(QStringLiteral("yyyy. MM. dd.")) + S(" - ") +
                                      to.toString(QStringLiteral("yyyy. MM. dd."))});
    QCOMPARE(columnsShown_,
             QStringList{textual ? S("memoNYILVANTARTASI_SZAM") : S("memoSorszam")});
    const QString text = pdfTexts_.value(0);
    for (const QString& line : expected) {
      const QStringList parts = line.split(u'|');
      QVERIFY2(text.contains(parts[1]) && text.contains(parts[2]), qPrintable(line + "\n" + text));
    }
    QCOMPARE(text.contains(S("N-011")), textual);
  }

  // A period that ends before it starts is refused; nothing is listed.
  void periodEndingBeforeItStarts() {
    setTextual(false);
    int rowsAfter = -1;
    withForm(QDate(2024, 2, 10), QDate(2024, 2, 8), [&](QDialog* d) {
      dml->cdsAktivEllatottak->close();
      dml->cdsAktivEllatottak->open();
      exportPath_ = dir_.filePath(QStringLiteral("nincs.xls"));
      click(d, "btnMasolat");
      click(d, "BitBtn1");
      rowsAfter = dml->cdsAktivEllatottak->recordCount();
    });
    QCOMPARE(messages_, (QStringList{S(TformAktivEllatottLista::BadPeriodText),
                                     S(TformAktivEllatottLista::BadPeriodText)}));
    QCOMPARE(rowsAfter, 0);
    QVERIFY(!QFile::exists(exportPath_));
    QVERIFY(pdfTexts_.isEmpty());
  }

  // More lines than a sheet holds go on in a second sheet, the labels
  // repeated; none is lost, and they come in the list's order. The rows go
  // straight into the spreadsheet: the list is not held as a dataset too.
  void longerThanASheet() {
    QList<xlsread::Sheet> sheets;
    int held = -1;
    {
      ManyClients many;
      withForm(QDate(2024, 6, 1), QDate(2024, 6, 23), [&](QDialog* d) {
        sheets = exportList(d);
        held = dml->cdsAktivEllatottak->recordCount();
      });
    }
    const int rows = 23 * 3001;  // Ács Anna and the 3000, each day
    QCOMPARE(held, 0);
    QCOMPARE(sheets.size(), 2);
    QCOMPARE(sheets[0].name, S("Munkalap1"));
    QCOMPARE(sheets[1].name, S("Munkalap2"));
    QCOMPARE(sheets[0].rows(), 65536);
    QCOMPARE(sheets[1].rows(), rows - 65535 + 1);
    QCOMPARE(sheets[1].cells[0][2].toString(), S("Név"));
    // line 65,536: the 22nd day's 2,515th client by name (Ács Anna first)
    QCOMPARE(sheets[0].cells.last()[0].toString(), S("2024. 06. 22."));
    QCOMPARE(sheets[0].cells.last()[2].toString(), S("Z3512"));
    QCOMPARE(sheets[1].cells[1][0].toString(), S("2024. 06. 22."));
    QCOMPARE(sheets[1].cells[1][2].toString(), S("Z3513"));
    QCOMPARE(sheets[1].cells.last()[0].toString(), S("2024. 06. 23."));
    QCOMPARE(sheets[1].cells.last()[2].toString(), S("Z3999"));  // the last of the last day
  }

  // Giving the list up in the progress window ("Mégse", Esc, its close
  // button) half way leaves nothing: no file is asked for or written, no
  // printout comes, the list is empty and both windows are gone.
  void cancelLeavesNothing_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("way");
    for (const bool print : {false, true})
      for (const int way : {0, 1, 2})
        QTest::newRow(qPrintable(S(print ? "printout, " : "spreadsheet, ") +
                                 S(way == 0 ? "Mégse" : way == 1 ? "Esc" : "close button")))
            << print << way;
  }
  void cancelLeavesNothing() {
    QFETCH(bool, print);
    QFETCH(int, way);
    ManyClients many;
    // a printout's list is at most 100,000 lines: 33 days of 3001 clients
    const QDate from(2024, 6, 1), to = print ? QDate(2024, 7, 3) : QDate(2024, 12, 31);
    exportPath_ = dir_.filePath(S("megszakitva.xls"));
    QFile::remove(exportPath_);
    ShownDialogs printDialog;
    printDialog.watch(formNyomtatasBeallit);
    // the user gives up once a few days are listed
    auto* bar = child<QProgressBar>(formFolyamatjelzo, "pbFolyamat");
    int stepsWhenGivenUp = -1;
    const QMetaObject::Connection giveUp =
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
          if (value < 3 || stepsWhenGivenUp >= 0) return;
          stepsWhenGivenUp = value;
          // as the user's mouse and keys reach it, past the list's form
          if (way == 0)
            clickThroughWindow(child<QPushButton>(formFolyamatjelzo, "btnCancel"));
          else if (way == 1)
            keyThroughWindow(formFolyamatjelzo, Qt::Key_Escape);
          else
            closeThroughWindow(formFolyamatjelzo);
          QVERIFY(formFolyamatjelzo->isVisible());  // until the list stops
          QVERIFY(formFolyamatjelzo->Cancelled());
        });
    int held = -1;
    withForm(from, to, [&](QDialog* d) {
      click(d, print ? "BitBtn1" : "btnMasolat");
      held = dml->cdsAktivEllatottak->recordCount();
      QVERIFY(!formFolyamatjelzo->isVisible());
      QVERIFY(!formPleaseWait->isVisible());
    });
    disconnect(giveUp);
    QVERIFY(stepsWhenGivenUp >= 3 && stepsWhenGivenUp < int(from.daysTo(to)) + 1);
    QCOMPARE(held, 0);
    QCOMPARE(saveAsked_, 0);
    QVERIFY(!QFile::exists(exportPath_));
    QCOMPARE(printDialog.shown, QStringList());
    QVERIFY(pdfTexts_.isEmpty());
    QCOMPARE(messages_, QStringList());
  }

  // While the list is made the progress window is the only window taking
  // input: a second click on "Nyomtatás" (a double click), a click on
  // "Másolat" or "Bezárás", Esc or the close button of the list's form go
  // nowhere. The list is made once, printed once with each day once, and
  // the form stays open.
  void formTakesNoInputMeanwhile_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("Nyomtatás again") << "BitBtn1";
    QTest::newRow("Másolat") << "btnMasolat";
    QTest::newRow("Bezárás") << "btnClose";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close button") << "close";
  }
  void formTakesNoInputMeanwhile() {
    QFETCH(QString, input);
    setTextual(false);
    const QDate from(2024, 2, 1), to(2024, 2, 29);
    exportPath_ = dir_.filePath(S("kozben.xls"));
    QFile::remove(exportPath_);
    // every showing of the print dialog is answered, a second one included
    ShownDialogs printDialog([](QDialog* p) { click(p, "bRendben"); });
    printDialog.watch(formNyomtatasBeallit);
    QDialog* form = form_.get();
    auto* bar = child<QProgressBar>(formFolyamatjelzo, "pbFolyamat");
    bool given = false, openWhileWorking = false;
    const QMetaObject::Connection meanwhile =
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
          if (value < 3 || given) return;
          given = true;
          if (input == u"Esc")
            keyThroughWindow(form, Qt::Key_Escape);
          else if (input == u"close")
            closeThroughWindow(form);
          else
            clickThroughWindow(child<QAbstractButton>(form, input));
          openWhileWorking = form->isVisible();
        });
    int held = -1;
    bool openAfter = false;
    withForm(from, to, [&](QDialog* d) {
      click(d, "BitBtn1");
      held = dml->cdsAktivEllatottak->recordCount();
      openAfter = d->isVisible();
    });
    disconnect(meanwhile);
    QVERIFY(given);
    QVERIFY(openWhileWorking);
    QVERIFY(openAfter);
    QCOMPARE(saveAsked_, 0);
    QVERIFY(!QFile::exists(exportPath_));
    QCOMPARE(printDialog.shown, QStringList{S("formNyomtatasBeallit")});
    QCOMPARE(pdfTexts_.size(), 1);
    QCOMPARE(held, int(linesOf(from, to)));
    // each day once: Ács Anna, in care the whole month, is on the paper
    // once a day
    QCOMPARE(int(pdfTexts_[0].count(S("Ács Anna"))), int(from.daysTo(to)) + 1);
    QCOMPARE(messages_, QStringList());
  }

  // The lines a period's list has: each client's days in care within the
  // period, the admission and leaving days included.
  void lineCount_data() {
    using Spans = QList<QPair<QDate, QDate>>;
    QTest::addColumn<Spans>("clients");
    QTest::addColumn<qint64>("lines");
    // the period is June 2024 (30 days)
    const QDate none;
    QTest::newRow("nobody") << Spans{} << qint64(0);
    QTest::newRow("in care throughout") << Spans{{QDate(2020, 1, 1), none}} << qint64(30);
    QTest::newRow("admitted within") << Spans{{QDate(2024, 6, 21), none}} << qint64(10);
    QTest::newRow("admitted on the last day") << Spans{{QDate(2024, 6, 30), none}} << qint64(1);
    QTest::newRow("admitted after") << Spans{{QDate(2024, 7, 1), none}} << qint64(0);
    QTest::newRow("left within") << Spans{{QDate(2020, 1, 1), QDate(2024, 6, 10)}} << qint64(10);
    QTest::newRow("left on the first day")
        << Spans{{QDate(2020, 1, 1), QDate(2024, 6, 1)}} << qint64(1);
    QTest::newRow("left the day before")
        << Spans{{QDate(2020, 1, 1), QDate(2024, 5, 31)}} << qint64(0);
    QTest::newRow("admitted and left within")
        << Spans{{QDate(2024, 6, 5), QDate(2024, 6, 7)}} << qint64(3);
    QTest::newRow("left before admitted") << Spans{{QDate(2024, 6, 20), QDate(2024, 6, 10)}}
                                          << qint64(0);
    QTest::newRow("several") << Spans{{QDate(2020, 1, 1), none},
                                      {QDate(2024, 6, 21), none},
                                      {QDate(2020, 1, 1), QDate(2024, 6, 10)}}
                             << qint64(50);
  }
  void lineCount() {
    using Spans = QList<QPair<QDate, QDate>>;
    QFETCH(Spans, clients);
    QFETCH(qint64, lines);
    QCOMPARE(TformAktivEllatottLista::LineCount(QDate(2024, 6, 1), QDate(2024, 6, 30), clients),
             lines);
  }

  // A list longer than its output can hold is refused before any line is
  // made, with a message giving its length and the most; nothing is
  // listed, written or printed. A long period with few in care is listed.
  void tooLongIsRefused_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("many");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("refused");
    QTest::newRow("spreadsheet of a year of 3001 clients")
        << false << true << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true;
    QTest::newRow("printout of 40 days of 3001 clients")
        << true << true << QDate(2024, 6, 1) << QDate(2024, 7, 10) << true;
    QTest::newRow("spreadsheet from 1900 to 9999")
        << false << false << QDate(1900, 1, 1) << QDate(9999, 12, 31) << true;
    QTest::newRow("printout from 1900 to 9999")
        << true << false << QDate(1900, 1, 1) << QDate(9999, 12, 31) << true;
    QTest::newRow("spreadsheet from 1900, few in care")
        << false << false << QDate(1900, 1, 1) << QDate(2024, 1, 31) << false;
  }
  void tooLongIsRefused() {
    QFETCH(bool, print);
    QFETCH(bool, many);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, refused);
    std::unique_ptr<ManyClients> clients;
    if (many) clients = std::make_unique<ManyClients>();
    const qint64 lines = linesOf(from, to);
    exportPath_ = dir_.filePath(S("hosszu.xls"));
    QFile::remove(exportPath_);
    QList<xlsread::Sheet> sheets;
    QElapsedTimer t;
    withForm(from, to, [&](QDialog* d) {
      t.start();
      if (print) {
        click(d, "BitBtn1");
      } else {
        click(d, "btnMasolat");
        if (QFile::exists(exportPath_)) sheets = xlsread::ReadXls(exportPath_);
      }
      QVERIFY(!formFolyamatjelzo->isVisible());
      QVERIFY(!formPleaseWait->isVisible());
    });
    const qint64 most = print ? TformAktivEllatottLista::MaxPrintLines
                              : TformAktivEllatottLista::MaxExportLines;
    const QString grouped = platform::formatter::formatFloat(S("#,##0"), double(lines));
    if (refused) {
      QVERIFY(lines > most);
      QCOMPARE(messages_.size(), 1);
      QVERIFY2(messages_[0].startsWith(S("Az időszak listája ") + grouped + S(" sor lenne, ")) &&
                   messages_[0].contains(
                       platform::formatter::formatFloat(S("#,##0"), double(most))),
               qPrintable(messages_[0]));
      QVERIFY(!QFile::exists(exportPath_));
      QVERIFY(pdfTexts_.isEmpty());
      QCOMPARE(dml->cdsAktivEllatottak->recordCount(), 0);
      QVERIFY2(t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
      return;
    }
    QCOMPARE(messages_, QStringList{S("A mentés befejeződött!")});
    QCOMPARE(sheets.size(), 1);
    QCOMPARE(sheets[0].rows() - 1, int(lines));
    QCOMPARE(sheets[0].cells[1][0].toString(), S("2023. 06. 01."));
    QCOMPARE(sheets[0].cells[1][2].toString(), S("Ács Anna"));
  }

  // The most lines an output takes is still made (here given up in the
  // progress window as soon as the first day is listed); one line more is
  // refused before any line is made.
  void mostLinesAreMade_data() {
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("over");  // lines beyond the most
    QTest::newRow("printout, the most") << true << 0;
    QTest::newRow("printout, one more") << true << 1;
    QTest::newRow("spreadsheet, the most") << false << 0;
    QTest::newRow("spreadsheet, one more") << false << 1;
  }
  void mostLinesAreMade() {
    QFETCH(bool, print);
    QFETCH(int, over);
    const qint64 most = print ? TformAktivEllatottLista::MaxPrintLines
                              : TformAktivEllatottLista::MaxExportLines;
    ManyClients many;
    // A period whose list is a little shorter than the most; clients in
    // care through all of it, and one admitted within it, make up the rest.
    const QDate from(2024, 1, 1), to = from.addDays(most / 3001 - 2);
    const qint64 days = from.daysTo(to) + 1;
    const qint64 rest = most + over - linesOf(from, to);
    QVERIFY(rest > 0);
    int id = 5000;
    const auto admit = [&id](const QDate& day) {
      QVERIFY(dm->ExecSql(S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES) VALUES "
                            "(%1, %1, 'Y%1', '%2')")
                              .arg(id++)
                              .arg(day.toString(Qt::ISODate))));
    };
    for (qint64 i = 0; i < rest / days; ++i) admit(from);
    if (rest % days) admit(to.addDays(-(rest % days - 1)));
    QCOMPARE(linesOf(from, to), most + over);

    exportPath_ = dir_.filePath(S("legtobb.xls"));
    QFile::remove(exportPath_);
    auto* bar = child<QProgressBar>(formFolyamatjelzo, "pbFolyamat");
    int listed = 0;  // the days listed when the user gave the list up
    const QMetaObject::Connection giveUp =
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
          if (value < 1 || listed > 0) return;
          listed = value;
          keyThroughWindow(formFolyamatjelzo, Qt::Key_Escape);
        });
    withForm(from, to, [&](QDialog* d) { click(d, print ? "BitBtn1" : "btnMasolat"); });
    disconnect(giveUp);
    QCOMPARE(saveAsked_, 0);
    QVERIFY(!QFile::exists(exportPath_));
    QVERIFY(pdfTexts_.isEmpty());
    if (over == 0) {
      QCOMPARE(listed, 1);
      QCOMPARE(messages_, QStringList());
      return;
    }
    QCOMPARE(listed, 0);
    QCOMPARE(messages_.size(), 1);
    const auto grouped = [](qint64 n) {
      return platform::formatter::formatFloat(S("#,##0"), double(n));
    };
    QVERIFY2(messages_[0].startsWith(S("Az időszak listája ") + grouped(most + 1) +
                                     S(" sor lenne, ")) &&
                 messages_[0].contains(S(" legfeljebb ") + grouped(most) + S(" sor ")),
             qPrintable(messages_[0]));
  }

  // The database gone half way: the failure is told, both windows are
  // closed and the list works again.
  void databaseGone() {
    bool enabled = false;
    withForm(QDate(2024, 2, 1), QDate(2024, 2, 29), [&](QDialog* d) {
      QSqlDatabase db = dm->database();
      db.close();
      click(d, "btnMasolat");
      db.open();
      enabled = !dml->cdsAktivEllatottak->controlsDisabled();
    });
    QCOMPARE(messages_.size(), 1);
    QVERIFY(!formFolyamatjelzo->isVisible());
    QVERIFY(!formPleaseWait->isVisible());
    QVERIFY(enabled);
  }
};

QTEST_MAIN(TestAktivEllatottLista)
#include "tst_aktivellatottlista.moc"
