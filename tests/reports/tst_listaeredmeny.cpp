// List results and the quarterly report against the hand-worked year of
// YearlyTestData.h, under the program's decimal-comma locale: list 1 with
// the computed and with a typed headcount, rows that fail or try to write
// (refused, told in one message, the records unchanged), the quarterly
// dialog's ways in and out, and report 8's text.

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "BusyTimeline.h"
#include "ClientDataSet.h"
#include "DateTimePicker.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Listaeredmeny.h"
#include "ModalTest.h"
#include "Negyedeveskimutatas.h"
#include "NumericEdit.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "ReadOnlyQuery.h"
#include "Rutin.h"
#include "TestDb.h"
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

// The result as the grid shows it: "caption = value text", row by row.
QStringList shown() {
  QStringList out;
  ClientDataSet& ds = *dml->cdsListaEredmeny;
  for (int p = 0; p < ds.recordCount(); ++p)
    out << ds.valueAt(p, 0).toString() + S(" = ") + ds.valueAt(p, 4).toString();
  return out;
}

// List 1 for the first quarter of 2024 with a headcount of 2 and of 3 (the
// rows' captions shortened to their numbers).
QStringList quarter(const QString& perHead) {
  return {S("Az összes ellátott vonatkozásában =  "),
          S("1.1.8.1 = 3"),
          S("1.1.8.2. = 3"),
          S("- új igénybevevő = 2"),
          S("- régi igénybevevő = 1"),
          S("1.1.8.3 = 4,76"),
          S("1.1.8.4 = ") + perHead,
          S("1.1.8.5 = 0"),
          S("1.1.8.6 = 4"),
          S("- F20-29 és F31-32 / fő = 2 Fő"),
          S("- F40-42 diagnóziskód = 0 Fő"),
          S("- Egyéb diagnóziskód = 2 Fő")};
}

// The seeded captions start with their numbers; the rest is cut off.
QStringList shortened(const QStringList& rows) {
  QStringList out;
  for (const QString& r : rows) {
    const int eq = int(r.indexOf(S(" = ")));
    QString caption = r.left(eq);
    if (caption.startsWith(u'1')) caption = caption.section(u' ', 0, 0);
    out << caption + r.mid(eq);
  }
  return out;
}

}  // namespace

class TestListaEredmeny : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  std::unique_ptr<TformPleaseWait> wait_;
  std::unique_ptr<TformNyomtatasBeallit> print_;
  std::unique_ptr<TformListaEredmeny> result_;
  std::unique_ptr<TformNegyedevesKimutatas> quarterly_;
  QStringList messages_;
  QStringList pdfTexts_;

  // Runs `inside` while the result form shows the list.
  bool showList(const QString& title, int listId, const QDate& from, const QDate& to,
                const std::function<void(QDialog*)>& inside) {
    bool shown = false;
    whenModal("TformListaEredmeny", [&](QDialog* d) {
      shown = true;
      QCOMPARE(d->windowTitle(), title);
      inside(d);
      click(d, "btnClose");
    });
    result_->Execute(title, listId, from, to);
    return shown;
  }

  void typeHeadcount(QDialog* d, const QString& text) {
    auto* edit = child<TNumericEdit>(d, "editLetszam");
    edit->setFocus();
    edit->selectAll();
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("listaeredmeny")));
    QVERIFY(yearly::Fill(*dm_));
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    dml->DataModuleCreate();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    wait_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = wait_.get();
    print_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = print_.get();
    result_ = std::make_unique<TformListaEredmeny>();
    formListaEredmeny = result_.get();
    quarterly_ = std::make_unique<TformNegyedevesKimutatas>();
    formNegyedevesKimutatas = quarterly_.get();
    TformNyomtatasBeallit::programDir = dir_.path();
    QVERIFY(yearly::CopyReports(dir_.path()));
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    TformNyomtatasBeallit::outputInterceptor = [this](Report& r, int) {
      const QString pdf = dir_.filePath(QStringLiteral("lista%1.pdf").arg(pdfTexts_.size()));
      r.exportTo(ExportFormat::Pdf, pdf);
      pdfTexts_ << yearly::PdfText(pdf);
      return true;
    };
    watchModals();
  }

  void init() {
    ++generation;  // polls of an earlier test stop
    messages_.clear();
    pdfTexts_.clear();
  }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    quarterly_.reset();
    result_.reset();
    print_.reset();
    dmfr_.reset();
    dml_.reset();
    QVERIFY(!unansweredModal);
  }

  // The headcount written into a row's query: with a decimal point
  // whatever the locale; only the first " / :LETSZAM", exactly so.
  void queryText_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<double>("headcount");
    QTest::addColumn<QString>("runs");
    QTest::newRow("whole") << "SUM(N.MENNYISEG / 60.0) / :LETSZAM) + :LETSZAM" << 4.0
                           << "SUM(N.MENNYISEG / 60.0) / 4) + :LETSZAM";
    QTest::newRow("decimal") << "X / :LETSZAM" << 2.5 << "X / 2.5";
    QTest::newRow("third") << "X / :LETSZAM" << 1.0 / 3 << "X / 0.333333333333333";
    QTest::newRow("zero") << "X / :LETSZAM" << 0.0 << "X / 0";
    QTest::newRow("second left") << "A / :LETSZAM / :LETSZAM" << 7.0 << "A / 7 / :LETSZAM";
    QTest::newRow("case matters") << "X / :letszam" << 4.0 << "X / :letszam";
    QTest::newRow("no blank") << "X /:LETSZAM" << 4.0 << "X /:LETSZAM";
  }
  void queryText() {
    QFETCH(QString, sql);
    QFETCH(double, headcount);
    QFETCH(QString, runs);
    QCOMPARE(TformListaEredmeny::QueryText(sql, headcount), runs);
  }

  void valueText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("persons") << 12.0 << "#0 Fő" << "12 Fő";
    QTest::newRow("two decimals") << 0.0 << "#0.00" << "0,00";
    QTest::newRow("no format") << 1.5 << "" << "1,5";
    QTest::newRow("quoted literal") << 3.0 << "#0 \"db\"" << "3 db";
    QTest::newRow("sections") << 0.0 << "#0;-#0;nincs" << "nincs";
    // thousands grouped, whatever the row's format
    QTest::newRow("thousands") << 2174.0 << "#0.00" << "2\u00A0174,00";
    QTest::newRow("thousands, no format") << 12345.5 << "" << "12\u00A0345,5";
    QTest::newRow("thousands in a section") << -4096.0 << "#0;(#0);-" << "(4\u00A0096)";
  }
  void valueText() {
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(TformListaEredmeny::ValueText(value, format), text);
  }

  // The quarterly report through its dialog, as the main window opens it:
  // the first result already has the period's headcount (2 workers);
  // a typed headcount and "Újraszámol" compute list 1 again, a decimal one
  // written into the query with a point; " Nyomtatás" prints report 8.
  void quarterlyReport() {
    QStringList first, typed, decimal, zero;
    double headcount = -1;
    bool resultShown = false;
    whenModal("TformNegyedevesKimutatas", [&](QDialog* dialog) {
      auto* from = child<TDateTimePicker>(dialog, "datumKezd");
      auto* to = child<TDateTimePicker>(dialog, "datumVege");
      const QDate today = QDate::currentDate();
      QCOMPARE(from->date(), rutin::QuarterStart(today));
      QCOMPARE(to->date(), rutin::QuarterEnd(today));
      from->setDate(QDate(2024, 1, 1));
      to->setDate(QDate(2024, 3, 31));
      whenModal("TformListaEredmeny", [&](QDialog* d) {
        resultShown = true;
        QCOMPARE(d->windowTitle(), S("NEGYEDÉVES KIMUTATÁS"));
        headcount = child<TNumericEdit>(d, "editLetszam")->Ertek();
        first = shown();
        typeHeadcount(d, S("3"));
        click(d, "BitBtn1");
        typed = shown();
        typeHeadcount(d, S("2,5"));
        click(d, "BitBtn1");
        decimal = shown();
        typeHeadcount(d, S("0"));
        click(d, "BitBtn1");
        zero = shown();
        // report 8 through the print dialog
        whenModal("TformNyomtatasBeallit", [](QDialog* p) { click(p, "bRendben"); });
        click(d, "BitBtn2");
        screenshot(d, S("listaeredmeny"));
        click(d, "btnClose");
      });
      // Enter in the period is "Rendben"
      to->setFocus();
      QTest::keyClick(to, Qt::Key_Return);
    });
    quarterly_->Execute();
    QVERIFY(resultShown);
    QVERIFY(!quarterly_->isVisible());  // closes with the result form
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(headcount, 2.0);
    QCOMPARE(shortened(first), quarter(S("2,38")));
    QCOMPARE(shortened(typed), quarter(S("1,59")));
    QCOMPARE(shortened(decimal), quarter(S("1,90")));
    // 0: the row divides by nothing, as its query says
    QCOMPARE(shortened(zero), quarter(S("2,38")));
    QCOMPARE(pdfTexts_.size(), 1);
    const QString text = pdfTexts_[0];
    // the list's name, the period and the headcount the values were
    // computed with (the last: 0)
    for (const QString& t : {S("Negyedéves kimutatás"), S("Időszak : 2024. 01. 01. - 2024. 03. 31."),
                             S("személyi segítők létszáma: 0"), S("1.1.8.3"), S("4,76"), S("2 Fő"),
                             S("- régi igénybevevő")})
      QVERIFY2(text.contains(t), qPrintable(t + S("\n") + text));
  }

  // Mégse, Esc and the close button run nothing; a period that ends before
  // it starts is refused and the dialog stays.
  void quarterlyWaysOut_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Mégse") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close button") << 2;
    QTest::newRow("Enter on Mégse, reached with Tab") << 3;
  }
  void quarterlyWaysOut() {
    QFETCH(int, way);
    bool stayed = false;
    QDate shownFrom, shownTo;
    whenModal("TformNegyedevesKimutatas", [&](QDialog* dialog) {
      screenshot(dialog, S("negyedeveskimutatas"));
      // Opened again, the form shows the current quarter, whatever period
      // it was given the time before.
      shownFrom = child<TDateTimePicker>(dialog, "datumKezd")->date();
      shownTo = child<TDateTimePicker>(dialog, "datumVege")->date();
      child<TDateTimePicker>(dialog, "datumKezd")->setDate(QDate(2024, 4, 1));
      child<TDateTimePicker>(dialog, "datumVege")->setDate(QDate(2024, 3, 31));
      click(dialog, "btnOk");
      stayed = dialog->isVisible();
      leaveBy(dialog, way, "btnCancel");
    });
    dml->cdsListaEredmeny->close();
    dml->cdsListaEredmeny->open();
    quarterly_->Execute();
    QVERIFY(stayed);
    QCOMPARE(shownFrom, rutin::QuarterStart(QDate::currentDate()));
    QCOMPARE(shownTo, rutin::QuarterEnd(QDate::currentDate()));
    QCOMPARE(messages_, QStringList{S(TformNegyedevesKimutatas::BadPeriodText)});
    QCOMPARE(dml->cdsListaEredmeny->recordCount(), 0);
  }

  // Rows that fail show "hiba" in place of a value, on screen and on the
  // printout, and are told, all in one message after the rest was
  // computed; a parameter the program does not supply fails its row like
  // an error of the SQL; rows that try to write are refused and the
  // records stay.
  void failingAndWritingRows() {
    const QStringList rows = {
        "(500, 'Öt', 1, 'SELECT 5 FROM RDB$DATABASE', '#0 Fő')",
        "(501, 'Hibás', 1, 'SELECT FROM', NULL)",
        "(502, 'Író', 1, 'UPDATE UGYFEL SET NEV = ''X''', NULL)",
        "(503, 'Író blokk', 1, 'EXECUTE BLOCK RETURNS (X INTEGER) AS BEGIN DELETE FROM NAPLO; X = "
        "1; SUSPEND; END', NULL)",
        "(504, 'Visszaadó', 1, 'UPDATE UGYFEL SET NEV = ''Y'' WHERE ID_UGYFEL = 1 RETURNING "
        "ID_UGYFEL', NULL)",
        "(505, 'Szöveg', 1, 'SELECT ''abc'' FROM RDB$DATABASE', NULL)",
        "(506, 'Üres', 1, NULL, '#0.00')",
        "(507, 'Semmi', 1, 'SELECT NULL FROM RDB$DATABASE', '#0.00')",
        "(508, 'Nincs sor', 1, 'SELECT 1 FROM RDB$DATABASE WHERE 1 = 0', NULL)",
        "(509, 'Tagoló', 0, 'SELECT 9 FROM RDB$DATABASE', NULL)",
        "(510, 'Paraméteres', 1, 'SELECT COUNT(*) FROM NAPLO WHERE DATUM BETWEEN :P_DATUM1 AND "
        ":P_DATUM2 AND :LETSZAM = 2', NULL)",
        "(511, 'Elírt paraméter', 1, 'SELECT COUNT(*) FROM NAPLO WHERE DATUM BETWEEN :NINCS AND "
        ":P_DATUM2', '#0 Fő')"};
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (50, 'Próba')")));
    for (const QString& r : rows)
      QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS, SQL, "
                            "FORMATUM) VALUES ") +
                          QString(r).insert(r.indexOf(u',') + 1, S(" 50,"))));
    const int naplo = dm->SelectValue(S("SELECT COUNT(*) FROM NAPLO"), 0).toInt();
    QStringList result;
    QVERIFY(showList(S("PRÓBA"), 50, QDate(2024, 2, 1), QDate(2024, 2, 29), [&](QDialog* d) {
      result = shown();
      whenModal("TformNyomtatasBeallit", [](QDialog* p) { click(p, "bRendben"); });
      click(d, "BitBtn2");
    }));
    QCOMPARE(result, (QStringList{S("Öt = 5 Fő"), S("Hibás = hiba"), S("Író = hiba"),
                                  S("Író blokk = hiba"), S("Visszaadó = hiba"), S("Szöveg = hiba"),
                                  S("Üres = 0,00"), S("Semmi = 0,00"), S("Nincs sor = 0"),
                                  S("Tagoló =  "), S("Paraméteres = 4"),
                                  S("Elírt paraméter = hiba")}));
    // a failed row has no value behind its text
    ClientDataSet& values = *dml->cdsListaEredmeny;
    QVERIFY(values.valueAt(1, values.fieldIndex(S("ERTEK"))).isNull());
    QCOMPARE(values.valueAt(8, values.fieldIndex(S("ERTEK"))).toDouble(), 0.0);
    QCOMPARE(messages_.size(), 1);
    const QString m = messages_[0];
    QVERIFY2(m.startsWith(S("A lista alábbi sorai nem számíthatók ki, értékük helyén \"hiba\" áll:")),
             qPrintable(m));
    for (const char* failed :
         {"\nHibás: ", "\nÍró: ", "\nÍró blokk: ", "\nVisszaadó: ", "\nSzöveg: ",
          "\nElírt paraméter: ismeretlen paraméter: :NINCS (a program ezeket adja: :P_DATUM1, "
          ":P_DATUM2, :LETSZAM)"})
      QVERIFY2(m.contains(S(failed)), qPrintable(m));
    // the printout marks the failed rows and prints the others
    QCOMPARE(pdfTexts_.size(), 1);
    QStringList printed;
    for (const QString& line : pdfTexts_[0].split(u'\n')) printed << line.simplified();
    for (const char* line : {"Öt 5 Fő", "Hibás hiba", "Író hiba", "Nincs sor 0", "Paraméteres 4",
                             "Elírt paraméter hiba"})
      QVERIFY2(printed.contains(S(line)), qPrintable(S(line) + S("\n") + pdfTexts_[0]));
    for (const char* fine : {"Öt", "Üres", "Semmi", "Nincs sor", "Tagoló", "Paraméteres"})
      QVERIFY2(!m.contains(S("\n") + S(fine) + S(":")), qPrintable(m));
    QVERIFY2(m.contains(S("read-only")), qPrintable(m));
    // the records as they were
    QCOMPARE(dm->SelectValue(S("SELECT COUNT(*) FROM NAPLO"), 0).toInt(), naplo);
    QCOMPARE(dm->SelectValue(S("SELECT COUNT(*) FROM UGYFEL WHERE NEV IN ('X', 'Y')"), -1).toInt(),
             0);
    // the read-only query itself refuses a write
    QVERIFY_THROWS_EXCEPTION(platform::DataSetError,
                             platform::selectValueReadOnly(dm->database(),
                                                           S("DELETE FROM NAPLO"), {}));
    // and a parameter it is not given, while the program's own statements
    // still bind one they are not given as NULL
    QVERIFY_THROWS_EXCEPTION(platform::DataSetError,
                             platform::selectValueReadOnly(
                                 dm->database(), S("SELECT COUNT(*) FROM NAPLO WHERE :X IS NULL"),
                                 {}));
    QCOMPARE(dm->SelectValueParams(S("SELECT COUNT(*) FROM NAPLO WHERE COALESCE(:X, 1) = 1"), {},
                                   -1)
                 .toInt(),
             naplo);
    QCOMPARE(dm->SelectValue(S("SELECT COUNT(*) FROM NAPLO"), 0).toInt(), naplo);
  }

  // A list is computed behind the busy window, at its first run and again
  // with "Újraszámol" (its rows' queries may take seconds), and the rows
  // that failed are told once the busy window is gone.
  void failedRowsToldAfterTheBusyWindow() {
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (60, 'Várakozó')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS, SQL) "
                          "VALUES (600, 60, 'Hibás', 1, 'SELECT FROM')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS, SQL) "
                          "VALUES (601, 60, 'Jó', 1, 'SELECT COUNT(*) FROM NAPLO')")));
    // the showings of the busy window and the messages, in order
    BusyTimeline timeline(formPleaseWait);
    TformInformacio::interceptor = [&](const QString& t) {
      timeline.events << S("message: ") + t.section(u'\n', 1, 1);
    };
    const auto restore = qScopeGuard([this] {
      TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    });
    QStringList atFirstRun;
    QVERIFY(showList(S("VÁRAKOZÓ"), 60, QDate(2024, 1, 1), QDate(2024, 3, 31), [&](QDialog* d) {
      atFirstRun = timeline.events;
      timeline.events.clear();
      click(d, "BitBtn1");
    }));
    const QStringList once{S("busy"), S("-busy"), S("message: Hibás: ") };
    const auto told = [&once](const QStringList& events) {
      return events.size() == 3 && events[0] == once[0] && events[1] == once[1] &&
             events[2].startsWith(once[2]);
    };
    QVERIFY2(told(atFirstRun), qPrintable(atFirstRun.join(S(" | "))));
    QVERIFY2(told(timeline.events), qPrintable(timeline.events.join(S(" | "))));
    QVERIFY(!formPleaseWait->isVisible());
  }

  // The headcount and every row of a list read one snapshot of the
  // records: care another workstation saves and commits while the list is
  // computed (a third worker's visit once the list's rows are read, another
  // visit once the first row is done) reaches neither the headcount nor
  // any row, so rows that count the same agree; nothing is left open
  // while the result waits, and the next run counts both visits. In the
  // first quarter of 2024: 8 care rows, 2 workers.
  void oneSnapshot() {
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (70, 'Pillanatkép')")));
    const char* const rows[] = {
        "(700, 'Sorok', 1, 'SELECT COUNT(*) FROM NAPLO WHERE DATUM BETWEEN :P_DATUM1 AND "
        ":P_DATUM2')",
        "(701, 'Segítők', 1, 'SELECT COUNT(DISTINCT ID_ALKALMAZOTT) FROM NAPLO WHERE DATUM "
        "BETWEEN :P_DATUM1 AND :P_DATUM2')",
        "(702, 'Létszám', 1, 'SELECT CAST(:LETSZAM AS INTEGER) FROM RDB$DATABASE')",
        "(703, 'Sorok újra', 1, 'SELECT COUNT(*) FROM NAPLO WHERE DATUM BETWEEN :P_DATUM1 AND "
        ":P_DATUM2')"};
    for (const char* r : rows)
      QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS, SQL) "
                            "VALUES ") +
                          S(r).insert(S(r).indexOf(u',') + 1, S(" 70,"))));
    testdb::OtherWorkstation other(dm->database(), S("lista-masik"));
    QVERIFY2(other.isOpen(), qPrintable(other.errorText()));
    const auto undo = qScopeGuard([] {
      dm->ExecSql(S("DELETE FROM NAPLO WHERE ID_NAPLO IN (970, 971)"));
      dm->ExecSql(S("DELETE FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 3"));
    });
    QStringList saved;
    const auto save = [&](const char* sql) { saved << other.save(S(sql)); };
    QList<QMetaObject::Connection> during;
    const auto saveWhileComputing = [&] {
      during << connect(dm->cdsListaTetel, &ClientDataSet::beforeFetch, this, [&] {
        disconnect(during.takeFirst());
        save("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (3, 'Harmadik Hedvig')");
        save("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
             "DATUM, MENNYISEG) VALUES (970, 1, 3, 7, 100, '2024-03-05', 15)");
      });
      during << connect(dml->cdsListaEredmeny, &ClientDataSet::contentChanged, this, [&] {
        if (dml->cdsListaEredmeny->recordCount() != 1) return;
        disconnect(during.takeLast());
        save("INSERT INTO NAPLO (ID_NAPLO, ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
             "DATUM, MENNYISEG) VALUES (971, 1, 1, 7, 100, '2024-03-06', 25)");
      });
    };
    QList<QStringList> seen;
    QList<int> openWhileShown;
    for (int run = 0; run < 2; ++run) {
      if (run == 0) saveWhileComputing();
      QVERIFY(showList(S("PILLANATKÉP"), 70, QDate(2024, 1, 1), QDate(2024, 3, 31), [&](QDialog*) {
        seen << shown();
        openWhileShown << other.programsOpenTransactions();
      }));
      for (const QMetaObject::Connection& c : std::as_const(during)) disconnect(c);
      during.clear();
    }
    QCOMPARE(saved, QStringList(3, S("saved")));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(seen.value(0), (QStringList{S("Sorok = 8"), S("Segítők = 2"), S("Létszám = 2"),
                                         S("Sorok újra = 8")}));
    QCOMPARE(seen.value(1), (QStringList{S("Sorok = 10"), S("Segítők = 3"), S("Létszám = 3"),
                                         S("Sorok újra = 10")}));
    QCOMPARE(openWhileShown, (QList<int>{0, 0}));
  }

  // A headcount that cannot be read (the database gone) is told; the
  // busy window closes and no result is shown.
  void headcountFails() {
    QSqlDatabase db = dm->database();
    db.close();
    // were the form shown, nobody would answer it (the watchdog notes that)
    result_->Execute(S("HIBA"), 1, QDate(2024, 1, 1), QDate(2024, 3, 31));
    db.open();
    QVERIFY(!result_->isVisible());
    QVERIFY(!formPleaseWait->isVisible());
    QCOMPARE(messages_.size(), 1);
  }

  // A headcount beyond the integer range is refused, naming it: the rows
  // are not computed with a number cut to fit, and stay as they were.
  void headcountBeyondTheIntegerRangeIsRefused() {
    QStringList before, after;
    double kept = -1;
    QWidget* focused = nullptr;
    QVERIFY(showList(S("NAGY LÉTSZÁM"), 1, QDate(2024, 1, 1), QDate(2024, 3, 31), [&](QDialog* d) {
      before = shown();
      typeHeadcount(d, S("99999999999999999999"));
      click(d, "BitBtn1");
      after = shown();
      kept = child<TNumericEdit>(d, "editLetszam")->Ertek();
      focused = QApplication::focusWidget();
      screenshot(d, S("listaeredmeny-letszam"));
    }));
    QCOMPARE(messages_, QStringList{S("Személyi segítők létszáma: a megadott szám túl nagy, "
                                      "legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!")});
    QCOMPARE(after, before);
    QCOMPARE(kept, 2.0);
    QCOMPARE(focused, static_cast<QWidget*>(child<TNumericEdit>(result_.get(), "editLetszam")));
  }

  // The one form shows a second and a third list afresh: each run takes
  // the headcount of its own period, whatever was typed before.
  void secondAndThirdRun() {
    QStringList q1, q2;
    double typedBefore = -1, second = -1, third = -1;
    const bool firstShown = showList(S("ELSŐ"), 1, QDate(2024, 1, 1), QDate(2024, 3, 31), [&](QDialog* d) {
      typeHeadcount(d, S("9"));
      click(d, "BitBtn1");
      typedBefore = child<TNumericEdit>(d, "editLetszam")->Ertek();
    });
    QVERIFY2(firstShown, qPrintable(messages_.join('\n')));
    QVERIFY(showList(S("MÁSODIK"), 1, QDate(2024, 11, 1), QDate(2024, 12, 31), [&](QDialog* d) {
      second = child<TNumericEdit>(d, "editLetszam")->Ertek();
      q1 = shown();
    }));
    QVERIFY(showList(S("HARMADIK"), 1, QDate(2024, 1, 1), QDate(2024, 3, 31), [&](QDialog* d) {
      third = child<TNumericEdit>(d, "editLetszam")->Ertek();
      q2 = shown();
    }));
    QCOMPARE(typedBefore, 9.0);
    QCOMPARE(second, 1.0);  // only worker 1 in November and December
    QCOMPARE(third, 2.0);
    QCOMPARE(shortened(q2), quarter(S("2,38")));
    // client 4 alone, admitted in the year: new
    QCOMPARE(shortened(q1).mid(1, 4), (QStringList{S("1.1.8.1 = 1"), S("1.1.8.2. = 1"),
                                                   S("- új igénybevevő = 1"),
                                                   S("- régi igénybevevő = 0")}));
    QVERIFY(messages_.isEmpty());
  }
};

QTEST_MAIN(TestListaEredmeny)
#include "tst_listaeredmeny.moc"
