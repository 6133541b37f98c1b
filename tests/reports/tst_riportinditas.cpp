// The way every report launcher of the main window goes, on the data of
// LauncherFixture.h: the busy window is up while the launcher reads its data
// and while the print dialog lays the pages out (and writes the file), is
// down whenever a window waits for the user, and is down at the end
// however the run ends. The launcher's data and its pages are one snapshot
// of the database: the launcher's one read transaction is open while the
// print dialog waits (and nothing another workstation saves meanwhile
// reaches the printout), and it is ended as soon as the pages are ready, so
// no transaction of the program's connection is open while the preview,
// the printer's dialog or the file dialog waits (the server's own list of
// transactions, read from a second connection, says so). A read
// transaction that cannot be ended is reported with the reason and leaves
// no printout and nothing open; a print dialog closed with "Bezárás" ends
// it as well.
//
// The server refuses to end a transaction through a commit trigger that
// fails the next snapshot transaction of a connection once its session
// variable LEZARAS_HIBA is set.

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <memory>

#include "BusyTimeline.h"
#include "DayCareFixture.h"
#include "ReadCommitted.h"
#include "TestDb.h"
#include "Transaction.h"

using namespace launchertest;

namespace {

// What happens to a run.
enum class Way {
  Pdf,            // the user goes on to a PDF file
  Preview,        // the user goes on to the screen
  Printer,        // the user goes on to the printer (and gives its dialog up)
  Closed,         // the user closes the print dialog ("Bezárás")
  ReadingFails,   // the read transaction cannot be ended (refused from the
                  // moment the launcher reads)
  PagesFail,      // the same, refused from the moment the print dialog is up
  TemplateFails,  // the template fails while the pages are laid out
};

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestRiportInditas : public QObject {
  Q_OBJECT
  Bench b_;
  std::unique_ptr<testdb::OtherWorkstation> monitor_;
  // the showings of the busy window, and the other events of a run, in order
  BusyTimeline timeline_;

  // The transactions the program's connection has open, as the server
  // lists them to another connection.
  int OpenTransactions() { return monitor_->programsOpenTransactions(); }

  // The program's connection opened again; the server ends the old one.
  void EndConnection() {
    const QString old = monitor_->programAttachment();
    QSqlDatabase db = dm->database();
    db.close();
    QVERIFY(db.open());
    monitor_->programReconnected(db);
    QSqlQuery q(monitor_->db());
    QVERIFY(q.exec(S("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ") + old));
  }

  // The server refuses to end the next snapshot transaction of the
  // program's connection (with false: no longer).
  void RefuseCommits(bool on) {
    const auto r = platform::ExecReadCommitted(
        dm->database(),
        S("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
          "X = RDB$SET_CONTEXT('USER_SESSION', 'LEZARAS_HIBA', %1); END")
            .arg(on ? S("'1'") : S("NULL")));
    QVERIFY2(r.outcome == platform::ReadCommittedResult::Done, qPrintable(r.error));
  }

 private Q_SLOTS:
  void initTestCase() {
    b_.Open("riportinditas");
    QVERIFY(dm->ExecSql(S("CREATE EXCEPTION E_LEZARAS 'A kiszolgáló nem zárja le a tranzakciót.'")));
    QVERIFY(dm->ExecSql(
        S("CREATE TRIGGER T_LEZARAS ON TRANSACTION COMMIT AS BEGIN "
          "IF (RDB$GET_CONTEXT('USER_SESSION', 'LEZARAS_HIBA') = '1' AND "
          "RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') THEN BEGIN "
          "RDB$SET_CONTEXT('USER_SESSION', 'LEZARAS_HIBA', NULL); EXCEPTION E_LEZARAS; END END")));
    monitor_ =
        std::make_unique<testdb::OtherWorkstation>(dm->database(), S("riportinditas-monitor"));
    QVERIFY2(monitor_->isOpen(), qPrintable(monitor_->errorText()));
    timeline_.watch(formPleaseWait);
    watchModals();
  }
  void cleanupTestCase() {
    monitor_.reset();
    b_.Close();
    QVERIFY(!unansweredModal);
  }
  void init() {
    b_.Reset();
    timeline_.events.clear();
    timeline_.onShow = nullptr;
  }
  void cleanup() { ++generation; }

  // Every launcher, each way a run can go.
  void everyLauncher_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("picker");
    QTest::addColumn<bool>("question");
    QTest::addColumn<Way>("way");
    const struct {
      TformFomenu::Item item;
      bool picker, question;
    } launchers[] = {
        {TformFomenu::Item::Gondozsirkgondozottanknt1, false, false},
        {TformFomenu::Item::Radezidsirkvessszestje1, false, false},
        {TformFomenu::Item::Gondozsirknapisszestje1, false, false},
        {TformFomenu::Item::Gondozsisesemnynapl1, false, false},
        {TformFomenu::Item::Gondozsisesemnynapl20180701tl1, false, true},
        {TformFomenu::Item::Gondozsisesemnynapl20180701tl2, false, false},
        {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynaplja1, true, false},
        {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynapljahavi1, true, false},
        {TformFomenu::Item::Nappalielltsbanrszeslkltogatsisesemnynapljaves1, false, false},
        {TformFomenu::Item::Havisszestlap1, false, false},
        {TformFomenu::Item::miMegallapodas, true, false},
    };
    QCOMPARE(int(std::size(launchers)), int(riportinditok::Launchers().size()));
    const struct {
      Way way;
      const char* name;
    } ways[] = {{Way::Pdf, "pdf"},
                {Way::Preview, "preview"},
                {Way::Printer, "printer"},
                {Way::Closed, "print dialog closed"},
                {Way::ReadingFails, "reading not ended"},
                {Way::PagesFail, "reading not ended, refused in the print dialog"},
                {Way::TemplateFails, "template fails"}};
    for (const auto& l : launchers) {
      const QString item = TformFomenu::ItemName(l.item);
      for (const auto& w : ways) {
        QTest::newRow(qPrintable(item + S(", ") + S(w.name)))
            << item << l.picker << l.question << w.way;
      }
    }
  }
  void everyLauncher() {
    QFETCH(QString, item);
    QFETCH(bool, picker);
    QFETCH(bool, question);
    QFETCH(Way, way);
    const bool agreement = item == S("miMegallapodas");

    // the template of the report this launcher prints, kept to put back
    QString templatePath;
    QByteArray templateText;
    if (way == Way::TemplateFails) {
      b_.whilePrinting = [&](int id) {
        const QString file =
            dm->SelectValue(S("SELECT ALLOMANY FROM NYOMTATVANY WHERE ID_NYOMTATVANY = %1").arg(id),
                            QString())
                .toString()
                .replace(u'\\', u'/');
        templatePath = TformNyomtatasBeallit::ResolvePath(file);
        QFile f(templatePath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        templateText = f.readAll();
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (!agreement) {
          // a memo that names a variable nobody knows: the pages cannot be
          // laid out
          QByteArray broken = templateText;
          const qsizetype at = broken.indexOf("<memo ");
          QVERIFY(at > 0);
          broken.insert(
              at, "<memo name=\"hibasMemo\" width=\"10\" height=\"5\">[NincsIlyenValtozo]</memo>");
          f.write(broken);
        } else {
          f.close();
          QVERIFY(f.remove());  // the rich text is gone
        }
      };
    }
    if (way == Way::ReadingFails) timeline_.onShow = [this] { RefuseCommits(true); };

    // the window that waits for the user once the pages are ready: the
    // preview, or the printer's dialog
    const char* waiting = way == Way::Preview   ? "platform::report::ReportPreview"
                          : way == Way::Printer ? "QPrintDialog"
                                                : nullptr;
    bool busyAtDialog = true, busyAtWaiting = true, openAtDialog = false, openAtWaiting = true;
    int transactionsAtDialog = -1, transactionsAtWaiting = -1;
    // where the pages are handed on (before the preview, the printer's
    // dialog or a file is made) and where the file name is asked
    QList<int> transactionsAtOutput, transactionsAtFileDialog;
    QList<bool> openAtOutput, openAtFileDialog;
    TformNyomtatasBeallit::outputInterceptor = [&](platform::report::Report&, int) {
      openAtOutput << platform::Transaction::isOpen(dm->database());
      transactionsAtOutput << OpenTransactions();
      return false;  // and on to the output
    };
    platform::report::Report::setFileNameProvider(
        [&](platform::report::ExportFormat, const QString&, QWidget*) {
          openAtFileDialog << platform::Transaction::isOpen(dm->database());
          transactionsAtFileDialog << OpenTransactions();
          return b_.pdfPath;
        });
    const auto restore = qScopeGuard([this] {
      TformNyomtatasBeallit::outputInterceptor = nullptr;
      platform::report::Report::setFileNameProvider(
          [this](platform::report::ExportFormat, const QString&, QWidget*) { return b_.pdfPath; });
    });
    b_.inPrintDialog = [&](QDialog* d) {
      timeline_.events << S("print dialog");
      busyAtDialog = formPleaseWait->isVisible();
      openAtDialog = platform::Transaction::isOpen(dm->database());
      transactionsAtDialog = OpenTransactions();
      if (way == Way::PagesFail) RefuseCommits(true);
      if (waiting) {
        whenModal(waiting, [&](QDialog* p) {
          timeline_.events << S(waiting);
          busyAtWaiting = formPleaseWait->isVisible();
          openAtWaiting = platform::Transaction::isOpen(dm->database());
          transactionsAtWaiting = OpenTransactions();
          QTest::keyClick(p, Qt::Key_Escape);
        });
        if (way == Way::Printer) child<QAbstractButton>(d, "radioNyomtato")->click();
        QTest::mouseClick(child<QAbstractButton>(d, "bRendben"), Qt::LeftButton);
      }
    };
    if (!waiting && way != Way::Closed) b_.pdfPath = b_.PdfFile(S("inditas"));
    QFile::remove(b_.PdfFile(S("inditas")));

    if (picker) answerPicker(S("Antal"));
    answerPeriod(QDate(), QDate(), Leave::Rendben);
    if (question) answerQuestion(Qt::Key_Escape);
    b_.Choose(qPrintable(item));
    RefuseCommits(false);
    if (!templatePath.isEmpty()) {
      QFile f(templatePath);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(templateText);
    }

    const QString events = timeline_.events.join(u' ');
    // the busy window while the data was read, and down before the print
    // dialog came up
    QVERIFY2(timeline_.events.value(0) == S("busy"), qPrintable(events));
    QVERIFY2(!formPleaseWait->isVisible(), qPrintable(events));
    QVERIFY(!platform::Transaction::isOpen(dm->database()));
    if (way == Way::ReadingFails || way == Way::PagesFail) {
      // The transaction whose end the server refused is the one left: the
      // database driver lets go of a transaction whose commit fails, and
      // no rollback gets past the refusal either. The test ends it with
      // the connection, from outside.
      QCOMPARE(OpenTransactions(), 1);
      EndConnection();
    }
    QCOMPARE(OpenTransactions(), 0);

    // The print dialog waits inside the launcher's one read transaction,
    // in which the pages are laid out after it.
    QVERIFY2(b_.printDialogSeen, qPrintable(events));
    QVERIFY2(!busyAtDialog, qPrintable(events));
    QVERIFY2(openAtDialog, qPrintable(events));
    QCOMPARE(transactionsAtDialog, 1);
    const qsizetype dialogAt = timeline_.events.indexOf(S("print dialog"));
    QVERIFY2(timeline_.events.mid(0, dialogAt).count(S("busy")) >= 1, qPrintable(events));
    // the pages laid out (and written) behind the busy window, which is
    // down again by the end
    if (way != Way::Closed && (!agreement || way != Way::TemplateFails))
      QVERIFY2(timeline_.events.mid(dialogAt).count(S("busy")) >= 1, qPrintable(events));
    QCOMPARE(timeline_.events.mid(dialogAt).count(S("busy")),
             timeline_.events.mid(dialogAt).count(S("-busy")));
    // once the pages are ready nothing is open: not when they are handed
    // on, nor while the file's name is asked
    for (const bool open : openAtOutput + openAtFileDialog) QVERIFY(!open);
    for (const int n : transactionsAtOutput + transactionsAtFileDialog) QCOMPARE(n, 0);

    switch (way) {
      case Way::Pdf:
        QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
        QVERIFY(QFile::exists(b_.pdfPath));
        QCOMPARE(transactionsAtOutput.size(), 1);
        QCOMPARE(transactionsAtFileDialog.size(), 1);
        break;
      case Way::Preview:
      case Way::Printer:
        QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
        QVERIFY2(timeline_.events.contains(S(waiting)), qPrintable(events));
        QCOMPARE(transactionsAtOutput.size(), 1);
        QVERIFY(transactionsAtFileDialog.isEmpty());
        QVERIFY(!busyAtWaiting);
        QVERIFY(!openAtWaiting);
        QCOMPARE(transactionsAtWaiting, 0);
        break;
      case Way::Closed:
        QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
        QVERIFY(transactionsAtOutput.isEmpty());
        QVERIFY(!QFile::exists(b_.PdfFile(S("inditas"))));
        break;
      case Way::ReadingFails:
      case Way::PagesFail:
        // nothing is handed on, nothing written
        QVERIFY(transactionsAtOutput.isEmpty());
        QVERIFY(transactionsAtFileDialog.isEmpty());
        QVERIFY(!QFile::exists(b_.pdfPath));
        QCOMPARE(b_.messages.size(), 1);
        QVERIFY2(b_.messages[0].startsWith(S("A nyomtatvány nem készült el.\n"
                                             "Az adatok olvasása nem zárható le: ")) &&
                     b_.messages[0].contains(S("A kiszolgáló nem zárja le a tranzakciót.")),
                 qPrintable(b_.messages[0]));
        break;
      case Way::TemplateFails:
        QVERIFY(!QFile::exists(b_.pdfPath));
        QCOMPARE(b_.messages.size(), 1);
        QVERIFY2(b_.messages[0].startsWith(S("A nyomtatvány nem készült el.")),
                 qPrintable(b_.messages[0]));
        break;
    }
  }

  // What reports 1, 2 and 3 print is the database as the launcher read it:
  // care another workstation saves and commits while the print dialog is
  // up reaches none of the printed rows, so the rows of each client, month
  // and service add up to the printed totals (the care-hours data of
  // LauncherFixture.h, worked out by hand); the next run prints the new
  // care.
  void oneSnapshot_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("nextRun");
    QTest::newRow("report 1")
        << "Gondozsirkgondozottanknt1" << QDate(2024, 1, 1) << QDate(2024, 12, 31)
        << QStringList{"Antal Ödön 55 p 150 p 205 p 3 ó 25 p", "Bíró Éva 15 p 30 p 45 p 45 p",
                       "Cseh Gábor 40 p 50 p 90 p 1 ó 30 p", "Dénes Irén - 80 p 80 p 1 ó 20 p",
                       "Összesen (4 gondozott) 110 p 310 p 420 p 7 ó 0 p"}
        << QStringList{"Antal Ödön 62 p 150 p 212 p 3 ó 32 p", "Bíró Éva 15 p 41 p 56 p 56 p",
                       "Cseh Gábor 40 p 50 p 90 p 1 ó 30 p", "Dénes Irén - 80 p 80 p 1 ó 20 p",
                       "Zádor Zoltán - 13 p 13 p 13 p",
                       "Összesen (5 gondozott) 117 p 334 p 451 p 7 ó 31 p"};
    QTest::newRow("report 2")
        << "Radezidsirkvessszestje1" << QDate(2023, 11, 15) << QDate(2024, 2, 10)
        << QStringList{"2023. november - 20 p 20 p", "2023. december 30 p - 30 p",
                       "2024. január 40 p 60 p 1 ó 40 p", "2024. február 55 p 60 p 1 ó 55 p",
                       "Összesen 115 p 120 p 3 ó 55 p"}
        << QStringList{"2023. november - 20 p 20 p", "2023. december 30 p - 30 p",
                       "2024. január 47 p 73 p 2 ó 0 p", "2024. február 55 p 60 p 1 ó 55 p",
                       "Összesen 122 p 133 p 4 ó 15 p"};
    QTest::newRow("report 3")
        << "Gondozsirknapisszestje1" << QDate(2024, 4, 1) << QDate()
        << QStringList{"Tanácsadás 25 p 15 p 40 p 40 p", "Gondozás 140 p 20 p 160 p 2 ó 40 p",
                       "ÖSSZESEN: 165 p 35 p 200 p 3 ó 20 p"}
        << QStringList{"Tanácsadás 25 p 15 p 40 p 40 p", "Gondozás 140 p 31 p 171 p 2 ó 51 p",
                       "ÖSSZESEN: 165 p 46 p 211 p 3 ó 31 p"};
  }
  void oneSnapshot() {
    QFETCH(QString, item);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, nextRun);
    // What the other workstation saves: Antal Ödön in January 2024
    // (Tanácsadás, 7 minutes), Bíró Éva in June 2024 (Gondozás, Szabó Béla,
    // 11 minutes) and a new client, Zádor Zoltán, in January 2024
    // (Gondozás, 13 minutes).
    const QStringList saved{
        S("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, TAMOGATAS, NEME) VALUES "
          "(9, 9, 'Zádor Zoltán', '2024-01-02', 1, 0)"),
        S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (9, 2, '2024-01-02')"),
        care(1, 1, 1, 101, "2024-01-20", 7), care(2, 2, 1, 103, "2024-06-03", 11),
        care(9, 1, 2, 103, "2024-01-25", 13)};
    const auto undo = qScopeGuard([] {
      dm->ExecSql(S("DELETE FROM NAPLO WHERE ID_UGYFEL = 9 OR (ID_UGYFEL = 1 AND DATUM = "
                    "'2024-01-20') OR (ID_UGYFEL = 2 AND DATUM = '2024-06-03')"));
      dm->ExecSql(S("DELETE FROM UGYFELBNO WHERE ID_UGYFEL = 9"));
      dm->ExecSql(S("DELETE FROM UGYFEL WHERE ID_UGYFEL = 9"));
    });
    const int before = dm->SelectValue(S("SELECT COUNT(*) FROM NAPLO"), 0).toInt();
    QStringList failed;
    b_.inPrintDialog = [&](QDialog*) {
      for (const QString& sql : saved) {
        const QString outcome = monitor_->save(sql);  // committed at once
        if (outcome != S("saved")) failed << outcome;
      }
    };
    b_.pdfPath = b_.PdfFile(S("pillanatkep"));
    QFile::remove(b_.pdfPath);
    answerPeriod(from, to);
    b_.Choose(qPrintable(item));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
    // the other workstation's care is in the database
    QCOMPARE(dm->SelectValue(S("SELECT COUNT(*) FROM NAPLO"), 0).toInt(), before + 3);
    const QString text = pdftext::Run(b_.pdfPath);
    QString missing = MissingInOrder(CompactLines(text), printed);
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + text));
    QVERIFY2(!text.contains(S("Zádor")), qPrintable(text));
    screenshotPdf(b_.pdfPath);

    // the next run reads it
    b_.Reset();
    b_.pdfPath = b_.PdfFile(S("pillanatkep2"));
    QFile::remove(b_.pdfPath);
    answerPeriod(from, to);
    b_.Choose(qPrintable(item));
    QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
    const QString next = pdftext::Run(b_.pdfPath);
    missing = MissingInOrder(CompactLines(next), nextRun);
    QVERIFY2(missing.isEmpty(), qPrintable(missing + S("\n") + next));
  }
};

QTEST_MAIN(TestRiportInditas)
#include "tst_riportinditas.moc"
