// Every dialog of the client forms, one instance each as in the program,
// reused for every way of leaving it: Esc (wherever the focus is), the
// window's close button and Enter on a focused "Mégse" mean "Mégse": the
// dialog reports no choice and, once its caller has done what it does on
// "Mégse", the database is as it was, though something was typed. Enter in
// the box that has the focus and "Rendben" still confirm, and the change
// reaches the database.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "Csoportosnaplo.h"
#include "DBDateTimePicker.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Dokumentumadatlap.h"
#include "Dokumentumtipusadatlap.h"
#include "Dokumentumtipusinput.h"
#include "Gondozascsoportosnapiadatlap.h"
#include "Gondozascsoportosugyfeladatlap.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "Naploadatlap.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Udmd.h"
#include "Udml.h"
#include "Ugyfel.h"
#include "Ugyfel2adatlap.h"
#include "Ugyfeladatlap.h"
#include "Ugyfelarchivum.h"
#include "Ugyfelbnoadatlap.h"
#include "Ugyfelinput.h"
#include "Ugyfelinputcheck.h"
#include "Ugyfeltamadatlap.h"
#include "DialogCases.h"
#include "ModalTest.h"

using namespace diarytest;
using namespace dialogcases;
using platform::ClientDataSet;

// Each dialog is built once in initTestCase and kept for every data row, so the same instance is
// opened again after each earlier way out. The cases_ map holds, per dialog, how it is prepared,
// opened, filled, finished and probed.
class TestClientDialogCancel : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  std::unique_ptr<Tdm> dm_;
  // These are owned here. initTestCase points the global dml and dmd at them, and cleanupTestCase
  // clears those globals before the objects themselves go with the test object.
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmd> dmd_;
  // This is the period input that both group entry dialogs show first. The global formIdoszakInput
  // points at it, and their open steps press its "btnOk" so that the entry dialog itself comes up.
  std::unique_ptr<TformIdoszakInput> period_;
  std::unique_ptr<TformPleaseWait> busy_;
  std::unique_ptr<TformUgyfelInput> picker_;
  std::unique_ptr<TformUgyfelInputCheck> chooser_;
  std::unique_ptr<TformDokumentumtipusInput> typeChooser_;
  std::unique_ptr<TformDokumentumtipusAdatlap> typeSheet_;
  std::unique_ptr<TformDokumentumAdatlap> document_;
  std::unique_ptr<TformUgyfelAdatlap> clientSheet_;
  std::unique_ptr<TformUgyfel2Adatlap> applicantSheet_;
  std::unique_ptr<TformNaploAdatlap> entrySheet_;
  std::unique_ptr<TformUgyfelBNOAdatlap> codeSheet_;
  std::unique_ptr<TformUgyfelTamAdatlap> subsidySheet_;
  std::unique_ptr<TformUgyfelArchivum> nameChange_;
  std::unique_ptr<TformGondozasCsoportosNapiAdatlap> dayEntry_;
  std::unique_ptr<TformGondozasCsoportosUgyfelAdatlap> clientEntry_;
  // The keys are the dialog names that AddWaysOut turns into rows and leavingTheDialog fetches as
  // "dialog". The cases hold raw pointers to the dialogs, so BuildCases must run after every
  // dialog exists.
  QMap<QString, Case> cases_;
  // Every text given to the message box is collected here by the interceptor and cleared at the
  // start of each row. A confirming row may leave at most one entry.
  QStringList shown_;
  // This is the small file written in initTestCase. The document dialog is opened with it, so
  // confirming needs only a name.
  QString file_;
  int typed_ = 0;  // makes each typed text differ from the one before

  // With typed_ at 4, Typed("Lelet ") returns "Lelet 5". A fresh text each row means a confirmed
  // change still differs from what the probe read before, even if the same dialog was confirmed
  // with the same base in an earlier row. typed_ is also shared with the chooser's work id, the
  // care entry amount and the subsidy year.
  QString Typed(const QString& base) { return base + QString::number(++typed_); }

  // This is the fill step of both group entry dialogs. Space is pressed on their grid rather than
  // Enter, since Enter on these grids ticks the cell as well.
  void PressSpaceOnFirstServiceCell(QDialog* d) {
    auto* grid = child<QTableView>(d, "grid");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
  }

  // Builds one Case per dialog; fields left unset keep the defaults of Case. open returns the
  // dialog's own result, which leavingTheDialog compares with the row's "chosen" only where
  // hasResult holds.
  void BuildCases() {
    const QDate today = QDate::currentDate();
    Case picker;
    picker.dialog = picker_.get();
    picker.open = [this] { return picker_->Execute(); };
    // Choosing a client stores nothing, so a confirmed row is not required to change the probe.
    picker.okWrites = false;
    cases_[QStringLiteral("client picker")] = picker;

    Case chooser;
    chooser.dialog = chooser_.get();
    // A work id of its own each time: "Rendben" adds the chosen client.
    chooser.open = [this] { return chooser_->Execute(100 + ++typed_, 0); };
    // Counts TMPUGYFEL, where "Rendben" adds the chosen client under the fresh work id.
    chooser.probe = [] { return Rows(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL")); };
    cases_[QStringLiteral("client chooser")] = chooser;

    Case types;
    types.dialog = typeChooser_.get();
    // This chooser names its buttons btnMegse and btnRendben, so they are given here for Leave to
    // press.
    types.cancelButton = "btnMegse";
    types.okButton = "btnRendben";
    types.open = [this] { return typeChooser_->Execute(Tdmd::ClientDocumentFamily); };
    types.okWrites = false;
    cases_[QStringLiteral("document type chooser")] = types;

    Case typeSheet;
    typeSheet.dialog = typeSheet_.get();
    // Reopens the type data set filtered to the client family (JELZO) and appends a row with an id
    // drawn from GEN_DOKUMENTUMTIPUS. The sheet therefore edits a new, unposted record.
    typeSheet.prepare = [] {
      ClientDataSet& t = *dm->cdsDokumentumtipus;
      t.close();
      t.setParam(QStringLiteral("JELZO"), Tdmd::ClientDocumentFamily, QMetaType::Short);
      t.open();
      t.append();
      t.fieldByName(QStringLiteral("ID_DOKUMENTUMTIPUS"))
          .setValue(dm->SelectValue(QStringLiteral("SELECT GEN_ID(GEN_DOKUMENTUMTIPUS, 1) FROM RDB$DATABASE"), 0));
      t.fieldByName(QStringLiteral("JELZO")).setValue(Tdmd::ClientDocumentFamily);
    };
    typeSheet.open = [this] { return typeSheet_->Execute(); };
    typeSheet.fill = [this] { Retype(typeSheet_.get(), "editNev", Typed(QStringLiteral("Lelet "))); };
    // The probe lists every type name. On a cancelled row the appended record must therefore not
    // reach the table, whatever name was typed.
    typeSheet.finish = [](bool chosen) { Finish(*dm->cdsDokumentumtipus, chosen); };
    typeSheet.probe = [] { return Rows(QStringLiteral("SELECT NEV FROM DOKUMENTUMTIPUS ORDER BY 1")); };
    cases_[QStringLiteral("document type sheet")] = typeSheet;

    Case doc;
    doc.dialog = document_.get();
    // This dialog's cancel and confirm buttons are BitBtn4 and BitBtn5.
    doc.cancelButton = "BitBtn4";
    doc.okButton = "BitBtn5";
    // Opens for client kAnna with type 901, which initTestCase inserts, and with the file written
    // there.
    doc.open = [this] { return document_->Execute(kAnna, 901, file_); };
    doc.fill = [this] { Retype(document_.get(), "editNev", Typed(QStringLiteral("lelet "))); };
    doc.probe = [] { return Rows(QStringLiteral("SELECT NEV FROM DOKUMENTUM ORDER BY 1")); };
    doc.enterConfirms = false;  // neither of its buttons is the default one
    cases_[QStringLiteral("document")] = doc;

    Case client;
    client.dialog = clientSheet_.get();
    // Puts the kBela row of the client data set into edit after reloading the client codes, which
    // is the state the client sheet is opened in. The probe reads the whole UGYFEL row 1002.
    client.prepare = [] {
      rutin::OpenOrRefresh(*dm->cdsUgyfel);
      QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), kBela));
      TformUgyfel::ReloadClientCodes();
      dm->cdsUgyfel->edit();
    };
    client.open = [this] { return clientSheet_->Execute(); };
    client.fill = [this] { Retype(clientSheet_.get(), "editNev", Typed(QStringLiteral("Nagy Béla "))); };
    // A confirmed row goes through SaveClient, which must succeed; a cancelled row goes through
    // CancelClient. The name change case reuses this step.
    client.finish = [](bool chosen) {
      if (chosen)
        QVERIFY(TformUgyfel::SaveClient());
      else
        TformUgyfel::CancelClient();
    };
    client.probe = [] { return Rows(QStringLiteral("SELECT * FROM UGYFEL WHERE ID_UGYFEL = 1002")); };
    cases_[QStringLiteral("client sheet")] = client;

    Case applicant;
    applicant.dialog = applicantSheet_.get();
    applicant.prepare = [] {
      rutin::OpenOrRefresh(*dm->cdsUgyfel2);
      // Row 7 is the waiting-list applicant inserted in initTestCase.
      QVERIFY(dm->cdsUgyfel2->locate(QStringLiteral("ID_UGYFEL2"), 7));
      dm->cdsUgyfel2->edit();
    };
    applicant.open = [this] { return applicantSheet_->Execute(); };
    applicant.fill = [this] { Retype(applicantSheet_.get(), "editNev", Typed(QStringLiteral("Váró Vilma "))); };
    applicant.finish = [](bool chosen) { Finish(*dm->cdsUgyfel2, chosen); };
    applicant.probe = [] { return Rows(QStringLiteral("SELECT * FROM UGYFEL2")); };
    cases_[QStringLiteral("waiting-list sheet")] = applicant;

    Case entry;
    entry.dialog = entrySheet_.get();
    // Sets the NAPLO parameters to span the current year with both VANELLATAS flags at 0, opens
    // the data set and appends a complete entry for kAnna today. The sheet then only needs its
    // amount changed.
    entry.prepare = [today] {
      ClientDataSet& d = *dm->cdsNaplo;
      d.setParam(QStringLiteral("DATUM1"), rutin::YearStart(today), QMetaType::QDate);
      d.setParam(QStringLiteral("DATUM2"), rutin::YearEnd(today), QMetaType::QDate);
      d.setParam(QStringLiteral("VANELLATAS1"), 0, QMetaType::Int);
      d.setParam(QStringLiteral("ELLATAS1"), today, QMetaType::QDate);
      d.setParam(QStringLiteral("VANELLATAS2"), 0, QMetaType::Int);
      d.setParam(QStringLiteral("ELLATAS2"), today, QMetaType::QDate);
      rutin::OpenOrRefresh(d);
      d.append();
      d.fieldByName(QStringLiteral("DATUM")).setValue(today);
      d.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(kAnna);
      d.fieldByName(QStringLiteral("ID_BNO")).setValue(kF20);
      d.fieldByName(QStringLiteral("MENNYISEG")).setValue(0);
      d.fieldByName(QStringLiteral("ID_ALKALMAZOTT")).setValue(kDolgozo);
      d.fieldByName(QStringLiteral("ID_SZOLGALTATAS")).setValue(kSzolgMindig);
    };
    entry.open = [this] { return entrySheet_->Execute(kAnna); };
    // With typed_ at 6 this types "17", a number that differs from the previous row's.
    entry.fill = [this] { Retype(entrySheet_.get(), "DBNumericEdit1", QString::number(10 + ++typed_)); };
    entry.finish = [](bool chosen) { Finish(*dm->cdsNaplo, chosen); };
    entry.probe = [] { return Rows(QStringLiteral("SELECT DATUM, MENNYISEG FROM NAPLO ORDER BY 1, 2")); };
    cases_[QStringLiteral("care entry sheet")] = entry;

    Case code;
    code.dialog = codeSheet_.get();
    // Puts the first diagnosis period of kAnna into edit. The probe reads every UGYFELBNO row of
    // client 1001 in order of KEZDET.
    code.prepare = [] {
      ClientDataSet& c = *dm->cdsUgyfelBNO;
      c.setParam(QStringLiteral("UGYFEL"), kAnna, QMetaType::Int);
      rutin::OpenOrRefresh(c);
      c.first();
      c.edit();
    };
    code.open = [this] { return codeSheet_->Execute(); };
    code.fill = [this] {
      // Ticks or unticks the end of the period.
      child<TDBDateTimePicker>(codeSheet_.get(), "dateVege")->checkBox()->click();
      // Moves the focus off the check box into a date box, so the way out starts from an edit box.
      child<QWidget>(codeSheet_.get(), "dateKezdet")->setFocus();
    };
    code.finish = [](bool chosen) { Finish(*dm->cdsUgyfelBNO, chosen); };
    code.probe = [] { return Rows(QStringLiteral("SELECT * FROM UGYFELBNO WHERE ID_UGYFEL = 1001 ORDER BY KEZDET")); };
    cases_[QStringLiteral("code period sheet")] = code;

    Case subsidy;
    subsidy.dialog = subsidySheet_.get();
    // Appends a subsidy period for kAnna beginning on 1 January of a year that changes each row.
    // Since % binds tighter than +, typed_ reaching 7 gives 2000 + 7 % 50 = 2007, and the years
    // cycle through 2000 to 2049. There is no fill step: the new row is itself the change that
    // "Rendben" stores.
    subsidy.prepare = [this] {
      ClientDataSet& t = *dm->cdsUgyfeltam;
      t.setParam(QStringLiteral("UGYFEL"), kAnna, QMetaType::Int);
      rutin::OpenOrRefresh(t);
      t.append();
      t.fieldByName(QStringLiteral("ID_UGYFEL")).setValue(kAnna);
      t.fieldByName(QStringLiteral("KEZDET")).setValue(QDate(2000 + ++typed_ % 50, 1, 1));
    };
    subsidy.open = [this] { return subsidySheet_->Execute(); };
    subsidy.finish = [](bool chosen) { Finish(*dm->cdsUgyfeltam, chosen); };
    subsidy.probe = [] { return Rows(QStringLiteral("SELECT KEZDET FROM UGYFELTAMOGATAS ORDER BY 1")); };
    cases_[QStringLiteral("subsidy period sheet")] = subsidy;

    Case name;
    name.dialog = nameChange_.get();
    // Puts the kDenes client row into edit, as the client sheet case does.
    name.prepare = [] {
      rutin::OpenOrRefresh(*dm->cdsUgyfel);
      QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), kDenes));
      TformUgyfel::ReloadClientCodes();
      dm->cdsUgyfel->edit();
    };
    name.open = [this] { return nameChange_->Execute(); };
    name.fill = [this] { Retype(nameChange_.get(), "editNev", Typed(QStringLiteral("Tóth Dénes "))); };
    name.finish = client.finish;
    // Joins the name of client 1004 and all ARCHIVUM values with "/". A confirmed rename must
    // therefore change at least one of them, and a cancelled one neither.
    name.probe = [] {
      return Rows(QStringLiteral("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1004")) + u'/' +
             Rows(QStringLiteral("SELECT ERTEK FROM ARCHIVUM ORDER BY 1"));
    };
    cases_[QStringLiteral("name change")] = name;

    Case day;
    day.dialog = dayEntry_.get();
    // Execute's value is not used, so open always returns false and the result is not compared
    // with "chosen".
    day.hasResult = false;
    day.enterConfirms = false;  // Enter ticks the cell
    // The period input is armed first because it comes up before the group entry dialog. Pressing
    // its "btnOk" lets the entry dialog open for that period.
    day.open = [this] {
      whenModal([this](QWidget*) { child<QAbstractButton>(period_.get(), "btnOk")->click(); },
                period_.get());
      dayEntry_->Execute();
      return false;
    };
    day.fill = [this] { PressSpaceOnFirstServiceCell(dayEntry_.get()); };
    day.probe = [] { return Rows(QStringLiteral("SELECT ID_UGYFEL, ID_SZOLGALTATAS FROM NAPLO ORDER BY 1, 2")); };
    cases_[QStringLiteral("group entry per day")] = day;

    Case month;
    month.dialog = clientEntry_.get();
    month.hasResult = false;
    month.enterConfirms = false;
    month.open = [this] {
      whenModal([this](QWidget*) { child<QAbstractButton>(period_.get(), "btnOk")->click(); },
                period_.get());
      // One client, then the picker is given up.
      auto picks = std::make_shared<int>(0);
      // Only the first call locates kBela and reports success; every later call returns false, so
      // one client is added and then the picker is given up. The counter lives in a shared_ptr so
      // each copy of the lambda counts the same calls.
      TformGondozasCsoportosUgyfelAdatlap::clientPicker = [picks] {
        return ++*picks == 1 && dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), kBela);
      };
      clientEntry_->Execute(false);
      // Cleared after Execute so that no later row or dialog uses this picker.
      TformGondozasCsoportosUgyfelAdatlap::clientPicker = nullptr;
      return false;
    };
    month.fill = [this] { PressSpaceOnFirstServiceCell(clientEntry_.get()); };
    // Both group dialogs write to NAPLO, so they share one probe.
    month.probe = day.probe;
    cases_[QStringLiteral("group entry per client")] = month;
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Points XDG_CONFIG_HOME at the temporary folder, so settings that the forms store are written
    // there.
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    watchModals(5);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("clientdialogs")));
    Seed();
    // Type 901 is used by the document case and applicant 7 by the waiting-list case.
    Exec(QStringLiteral("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) VALUES (901, 'Zárójelentés', 1)"));
    Exec(QStringLiteral("INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, NEME) VALUES (7, 1, 'Váró Vilma', 1)"));
    file_ = dir_.filePath(QStringLiteral("lelet.pdf"));
    QFile f(file_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only a PDF header is written; the document dialog needs a file that exists.
    f.write("%PDF-1.4");
    f.close();
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    // Every question is answered yes, so a confirming path is never stopped by a question.
    TformBiztos::interceptor = [](const QString&, const QString&) { return true; };
    // The global module pointers and the period and busy forms are set before any dialog is made.
    // BuildCases runs last because its cases keep pointers to the dialogs.
    dml_ = std::make_unique<Tdml>();
    dml = dml_.get();
    dmd_ = std::make_unique<Tdmd>();
    dmd = dmd_.get();
    dmd->Connect();
    period_ = std::make_unique<TformIdoszakInput>();
    formIdoszakInput = period_.get();
    busy_ = std::make_unique<TformPleaseWait>();
    formPleaseWait = busy_.get();
    picker_ = std::make_unique<TformUgyfelInput>();
    chooser_ = std::make_unique<TformUgyfelInputCheck>();
    typeChooser_ = std::make_unique<TformDokumentumtipusInput>();
    typeSheet_ = std::make_unique<TformDokumentumtipusAdatlap>();
    document_ = std::make_unique<TformDokumentumAdatlap>();
    clientSheet_ = std::make_unique<TformUgyfelAdatlap>();
    applicantSheet_ = std::make_unique<TformUgyfel2Adatlap>();
    entrySheet_ = std::make_unique<TformNaploAdatlap>();
    codeSheet_ = std::make_unique<TformUgyfelBNOAdatlap>();
    subsidySheet_ = std::make_unique<TformUgyfelTamAdatlap>();
    nameChange_ = std::make_unique<TformUgyfelArchivum>();
    dayEntry_ = std::make_unique<TformGondozasCsoportosNapiAdatlap>();
    clientEntry_ = std::make_unique<TformGondozasCsoportosUgyfelAdatlap>();
    BuildCases();
  }
  void cleanupTestCase() {
    // The cases are cleared first because their lambdas capture this. The interceptors and globals
    // are reset so nothing points at objects about to be destroyed.
    cases_.clear();
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    formIdoszakInput = nullptr;
    formPleaseWait = nullptr;
    dmd = nullptr;
    dml = nullptr;
  }

  void leavingTheDialog_data() { AddWaysOut(cases_); }
  // Order of steps: prepare, read the probe, arm a handler that fills and then leaves, open (which
  // blocks while the dialog is modal), then finish with the result. The state is compared only
  // after finish, since "Mégse" is complete only once the caller has reacted to it.
  void leavingTheDialog() {
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    const Case& c = cases_[dialog];
    shown_.clear();
    c.prepare();
    const QString before = c.probe();
    bool seen = false;
    // seen proves the dialog actually came up. Without it, a dialog that returned at once would
    // pass the comparisons with an untouched database.
    whenModal([&](QWidget*) {
      seen = true;
      c.fill();
      Leave(c, how);
    }, c.dialog);
    const bool result = c.open();
    c.finish(result);
    QVERIFY(seen);
    if (c.hasResult) QCOMPARE(result, chosen);
    // A confirmed row must change the probe only where okWrites holds; a cancelled row must leave
    // it exactly as before. A confirmed row without okWrites is not checked against the database.
    if (chosen && c.okWrites)
      QVERIFY2(c.probe() != before, "the change is stored");
    else if (!chosen)
      QCOMPARE(c.probe(), before);
    // A confirming row may show at most one message. The messages are joined into the failure
    // text.
    QVERIFY2(!chosen || shown_.size() <= 1, qPrintable(shown_.join(u'\n')));
  }
};

QTEST_MAIN(TestClientDialogCancel)
#include "tst_clientdialogcancel.moc"
