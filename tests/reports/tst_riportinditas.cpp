// The way every report launcher of the main window goes, on the data of
// LauncherFixture.h: the busy window is up while the launcher reads its data
// and while the print dialog lays the pages out (and writes the file), is
// down whenever a window waits for the user, and is down at the end
// however the run ends; no read transaction of the program's connection is
// open while the print dialog or the preview waits for the user (the
// server's own list of transactions, read from a second connection, says
// so); and a read transaction that cannot be ended, before the print dialog
// or after the pages are laid out, is reported with the reason and leaves
// no printout and nothing open.
//
// The server refuses to end a transaction through a commit trigger that
// fails the next snapshot transaction of a connection once its session
// variable LEZARAS_HIBA is set.

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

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
  ReadingFails,   // the launcher's read transaction cannot be ended
  PagesFail,      // the print dialog's read transaction cannot be ended
  TemplateFails,  // the template fails while the pages are laid out
};

// The showings of the busy window, and the other events of a run, in order.
struct Timeline : QObject {
  QStringList events;
  std::function<void()> onBusy;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      events << S("busy");
      if (onBusy) onBusy();
    } else if (e->type() == QEvent::Hide) {
      events << S("-busy");
    }
    return false;
  }
};

}  // namespace

Q_DECLARE_METATYPE(Way)

class TestRiportInditas : public QObject {
  Q_OBJECT
  Bench b_;
  QSqlDatabase monitor_;
  QString attachment_;
  Timeline timeline_;

  // The transactions the program's connection has open, as the server
  // lists them to another connection.
  int OpenTransactions() {
    QSqlQuery q(monitor_);
    if (!q.exec(S("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ") +
                attachment_) ||
        !q.next())
      return -1;
    return q.value(0).toInt();
  }

  // The program's connection opened again; the server ends the old one.
  void EndConnection() {
    const QString old = attachment_;
    QSqlDatabase db = dm->database();
    db.close();
    QVERIFY(db.open());
    attachment_ = dm->SelectValue(S("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), 0).toString();
    QSqlQuery q(monitor_);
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
    attachment_ = dm->SelectValue(S("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), 0).toString();
    monitor_ = testdb::open(dm->database().databaseName(), S("riportinditas-monitor"));
    QVERIFY2(monitor_.isOpen(), qPrintable(monitor_.lastError().text()));
    formPleaseWait->installEventFilter(&timeline_);
    watchModals();
  }
  void cleanupTestCase() {
    formPleaseWait->removeEventFilter(&timeline_);
    monitor_.close();
    b_.Close();
    QVERIFY(!unansweredModal);
  }
  void init() {
    b_.Reset();
    timeline_.events.clear();
    timeline_.onBusy = nullptr;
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
                {Way::ReadingFails, "reading not ended"},
                {Way::PagesFail, "pages' reading not ended"},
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
    if (way == Way::ReadingFails) timeline_.onBusy = [this] { RefuseCommits(true); };

    bool busyAtDialog = true, busyAtPreview = true, openAtDialog = true, openAtPreview = true;
    int transactionsAtDialog = -1, transactionsAtPreview = -1;
    b_.inPrintDialog = [&](QDialog* d) {
      timeline_.events << S("print dialog");
      busyAtDialog = formPleaseWait->isVisible();
      openAtDialog = platform::Transaction::isOpen(dm->database());
      transactionsAtDialog = OpenTransactions();
      if (way == Way::PagesFail) RefuseCommits(true);
      if (way == Way::Preview) {
        whenModal("platform::report::ReportPreview", [&](QDialog* p) {
          timeline_.events << S("preview");
          busyAtPreview = formPleaseWait->isVisible();
          openAtPreview = platform::Transaction::isOpen(dm->database());
          transactionsAtPreview = OpenTransactions();
          QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(child<QAbstractButton>(d, "bRendben"), Qt::LeftButton);
      }
    };
    if (way != Way::Preview) b_.pdfPath = b_.PdfFile(S("inditas"));
    QFile::remove(b_.pdfPath);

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

    if (way == Way::ReadingFails) {
      QVERIFY2(!b_.printDialogSeen, qPrintable(events));
      QCOMPARE(b_.messages.size(), 1);
      QVERIFY2(b_.messages[0].startsWith(S("Az adatok olvasása nem zárható le: ")) &&
                   b_.messages[0].contains(S("A kiszolgáló nem zárja le a tranzakciót.")),
               qPrintable(b_.messages[0]));
      return;
    }
    QVERIFY2(b_.printDialogSeen, qPrintable(events));
    QVERIFY2(!busyAtDialog, qPrintable(events));
    QVERIFY2(!openAtDialog, qPrintable(events));
    QCOMPARE(transactionsAtDialog, 0);
    const qsizetype dialogAt = timeline_.events.indexOf(S("print dialog"));
    QVERIFY2(timeline_.events.mid(0, dialogAt).count(S("busy")) >= 1, qPrintable(events));
    // the pages laid out (and written) behind the busy window, which is
    // down again by the end
    if (!agreement || way != Way::TemplateFails)
      QVERIFY2(timeline_.events.mid(dialogAt).count(S("busy")) >= 1, qPrintable(events));
    QCOMPARE(timeline_.events.mid(dialogAt).count(S("busy")),
             timeline_.events.mid(dialogAt).count(S("-busy")));

    switch (way) {
      case Way::Pdf:
        QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
        QVERIFY(QFile::exists(b_.pdfPath));
        break;
      case Way::Preview:
        QVERIFY2(b_.messages.isEmpty(), qPrintable(b_.messages.join(u'\n')));
        QVERIFY2(timeline_.events.contains(S("preview")), qPrintable(events));
        QVERIFY(!busyAtPreview);
        QVERIFY(!openAtPreview);
        QCOMPARE(transactionsAtPreview, 0);
        break;
      case Way::PagesFail:
        QVERIFY(!QFile::exists(b_.pdfPath));
        QCOMPARE(b_.messages.size(), 1);
        QVERIFY2(b_.messages[0].startsWith(
                     S("A nyomtatvány nem készült el: az adatok olvasása nem zárható le.\n")) &&
                     b_.messages[0].contains(S("A kiszolgáló nem zárja le a tranzakciót.")),
                 qPrintable(b_.messages[0]));
        break;
      case Way::TemplateFails:
        QVERIFY(!QFile::exists(b_.pdfPath));
        QCOMPARE(b_.messages.size(), 1);
        QVERIFY2(b_.messages[0].startsWith(S("A nyomtatvány nem készült el.")),
                 qPrintable(b_.messages[0]));
        break;
      case Way::ReadingFails:
        break;
    }
  }
};

QTEST_MAIN(TestRiportInditas)
#include "tst_riportinditas.moc"
