// Every dialog of the application core that answers its caller, one
// instance each as in the program, reused for every way of leaving it: Esc
// (wherever the focus is), the window's close button and Enter on a focused
// "Mégse" mean "Mégse": the dialog reports no choice and, once its caller
// has done what it does on "Mégse", the database is as it was, though
// something was typed. Enter in the box that has the focus and "Rendben"
// still confirm, and the change reaches the database.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Alkalmazottadatlap.h"
#include "Bejelentkezes.h"
#include "Biztos.h"
#include "Bnodatlap.h"
#include "Bnoinput.h"
#include "DmFixture.h"
#include "Dolgozoadatlap.h"
#include "Eletkortartomanydatlap.h"
#include "Helysegadatlap.h"
#include "Helyseginput.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "Jelszocsere.h"
#include "Nyomtatasbeallit.h"
#include "Nyomtatoadatlap.h"
#include "Opcio.h"
#include "Orszagadatlap.h"
#include "Rutin.h"
#include "Szolgaltatasadatlap.h"
#include "Szolgaltatasnevadatlap.h"
#include "Udm.h"
#include "DialogCases.h"
#include "ModalTest.h"
#include "Udmfr.h"
#include "Udml.h"

using namespace dialogcases;
using platform::ClientDataSet;

namespace {

// Runs one seed statement on the global dm's database. qFatal stops the whole run at the first
// failure, since every case below needs the rows seeded at ids 901 and 902 and would otherwise
// fail for an unrelated reason.
void Exec(const QString& sql) {
  QSqlQuery q(dm->database());
  if (!q.exec(sql)) qFatal("seed statement failed: %s", qPrintable(sql));
}

}  // namespace

// Builds one case per dialog in initTestCase and runs each case through every way out that
// AddWaysOut lists. The dialogs and data modules live for the whole run, so each row reuses
// whatever state the row before left behind, as the program reuses its dialogs.
class TestDialogCancel : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Keeps the data module returned by testdb::openDm alive for the whole run, after the dialogs
  // and the cases that use it.
  std::unique_ptr<Tdm> dm_;
  // dml_ and dmfr_ own the objects whose raw pointers go into the globals dml and dmfr.
  // cleanupTestCase sets those globals to null, and these unique_ptrs free the objects when the
  // test object goes.
  std::unique_ptr<Tdml> dml_;
  std::unique_ptr<Tdmfr> dmfr_;
  // formInformacio points at this box. While the interceptor is set, a shown text goes to shown_
  // instead of up on screen.
  std::unique_ptr<TformInformacio> info_;
  std::unique_ptr<TformBiztos> question_;
  std::unique_ptr<TformIdoszakInput> period_;
  std::unique_ptr<TformHelysegInput> places_;
  std::unique_ptr<TformBNOInput> codes_;
  std::unique_ptr<TformNyomtatasBeallit> print_;
  std::unique_ptr<TformBejelentkezes> login_;
  std::unique_ptr<TformJelszocsere> password_;
  std::unique_ptr<TformOpcio> options_;
  // Owns the reference-data sheets made by AddSheet. The Case entries hold only raw pointers into
  // it, which is why cleanupTestCase clears cases_ before this vector.
  std::vector<std::unique_ptr<QDialog>> sheets_;
  // Looked up by leavingTheDialog through the dialog column of each data row.
  QMap<QString, Case> cases_;
  // Texts the message box would have shown during the current row. Any text left here at the end
  // fails the row, and the texts are added to the failure message when a confirmed change was not
  // stored.
  QStringList shown_;
  // Number of reports the print dialog sent out, raised by outputInterceptor. The print case's
  // probe compares this count before and after.
  int outputs_ = 0;
  int typed_ = 0;  // makes each typed text differ from the one before

  // Typed("Szeged ") gives "Szeged 1" on the first call and "Szeged 2" on the next, whichever case
  // makes the call. So each fill differs from the text any earlier fill typed. With an empty base,
  // as for the service report name sheet, the text is the bare number.
  QString Typed(const QString& base) { return base + QString::number(++typed_); }

  // A reference-data sheet over a row of one of dm's datasets.
  template <typename Sheet>
  void AddSheet(const QString& name, ClientDataSet* ds, const char* key, int id,
                const char* edit, const QString& base, const char* table) {
    // The static_cast recovers the Sheet type of the element just pushed, which the lambdas need
    // to reach the sheet's Execute and its edit boxes.
    sheets_.push_back(std::make_unique<Sheet>());
    auto* sheet = static_cast<Sheet*>(sheets_.back().get());
    Case c;
    c.dialog = sheet;
    // prepare opens or refreshes the dataset, moves to the row with the given key and puts that
    // row in edit mode. This way the sheet edits that row and finish can decide whether its
    // changes are kept.
    c.prepare = [ds, key, id] {
      rutin::OpenOrRefresh(*ds);
      QVERIFY(ds->locate(QString::fromLatin1(key), id));
      ds->edit();
    };
    c.open = [sheet] { return sheet->Execute(); };
    // Each fill hands Retype the named box and a new text from Typed, so a confirmed row has
    // something new to store.
    c.fill = [this, sheet, edit, base] { Retype(sheet, edit, Typed(base)); };
    // finish gets the dialog's result and hands it, with the dataset, to Finish, doing what the
    // sheet's caller does on each answer.
    c.finish = [ds](bool chosen) { Finish(*ds, chosen); };
    // The probe reads the whole table ordered by its first column, so a change to any column of
    // any row shows up. For example, the worker sheet reads SELECT * FROM ALKALMAZOTT ORDER BY 1.
    const QString probe = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(table));
    c.probe = [probe] { return Rows(probe); };
    cases_[name] = c;
  }

  // The question and the three choosers write nothing on confirm, so they set okWrites to false.
  // leavingTheDialog then compares their probe only on rows that do not choose.
  void BuildCases() {
    Case question;
    question.dialog = question_.get();
    // The question dialog's own button names, handed on for the rows that leave through a button.
    question.cancelButton = "b_nem";
    question.okButton = "b_igen";
    question.open = [this] { return question_->Execute(QStringLiteral("Biztos, hogy törli?")); };
    question.okWrites = false;
    cases_[QStringLiteral("confirmation")] = question;

    Case period;
    period.dialog = period_.get();
    period.open = [this] { return period_->Execute(TformIdoszakInput::CurrentYear); };
    period.okWrites = false;
    cases_[QStringLiteral("period chooser")] = period;

    Case places;
    places.dialog = places_.get();
    places.open = [this] { return places_->Execute(); };
    places.okWrites = false;
    cases_[QStringLiteral("locality picker")] = places;

    Case codes;
    codes.dialog = codes_.get();
    codes.open = [this] { return codes_->Execute(0); };
    codes.okWrites = false;
    cases_[QStringLiteral("code picker")] = codes;

    Case print;
    print.dialog = print_.get();
    print.cancelButton = "bMegse";
    print.okButton = "bRendben";
    print.open = [this] {
      // QVariantList(6) passes six default-constructed QVariants as the report's parameters.
      return print_->PrintReport(ReportId::CareDiary, QVariantList(6));
    };
    // The probe is the output count. Confirming has the report sent out through outputInterceptor,
    // raising the count; leaving any other way keeps it as before.
    print.probe = [this] { return QString::number(outputs_); };
    cases_[QStringLiteral("print dialog")] = print;

    Case login;
    login.dialog = login_.get();
    login.cancelButton = "BitBtn2";
    login.okButton = "bBelepes";
    // Resetting the current user to 0 before each row makes a confirmed login visible as a changed
    // CurrentUserId.
    login.prepare = [] { dm->CurrentUserId = 0; };
    login.open = [this] { return login_->Execute(); };
    login.fill = [this] {
      // Home moves to the first entry, then Down steps until "Belépő Béla" is current, at most
      // count presses if the name is missing. The password typed next is the one seeded for that
      // user, row 902.
      auto* users = child<QComboBox>(login_.get(), "comboDolgozo");
      users->setFocus();
      QTest::keyClick(users, Qt::Key_Home);
      for (int i = 0; i < users->count() && users->currentText() != QStringLiteral("Belépő Béla"); ++i)
        QTest::keyClick(users, Qt::Key_Down);
      Retype(login_.get(), "editJelszo", QStringLiteral("belep"));
    };
    login.probe = [] { return QString::number(dm->CurrentUserId); };
    cases_[QStringLiteral("login")] = login;

    Case password;
    password.dialog = password_.get();
    password.prepare = [] {
      ClientDataSet& users = *dm->cdsDolgozo;
      rutin::OpenOrRefresh(users);
      QVERIFY(users.locate(QStringLiteral("ID_DOLGOZO"), 901));
      users.edit();
    };
    password.open = [this] { return password_->Execute(); };
    password.fill = [this] {
      // The old password is read from the row prepare located, so it matches whatever an earlier
      // confirmed row stored. The new password goes into both boxes.
      const QString old = dm->cdsDolgozo->fieldByName(QStringLiteral("JELSZO")).asString();
      const QString next = Typed(QStringLiteral("titok"));
      Retype(password_.get(), "editRegiJelszo", old);
      Retype(password_.get(), "editJelszo1", next);
      Retype(password_.get(), "editJelszo2", next);
    };
    password.finish = [](bool chosen) { Finish(*dm->cdsDolgozo, chosen); };
    password.probe = [] { return Rows(QStringLiteral("SELECT JELSZO FROM DOLGOZO WHERE ID_DOLGOZO = 901")); };
    cases_[QStringLiteral("password change")] = password;

    Case options;
    options.dialog = options_.get();
    // This dialog's return value gives this test no answer, so open returns false every time.
    // hasResult false keeps leavingTheDialog from comparing that value.
    options.hasResult = false;
    options.open = [this] {
      options_->Execute();
      return false;
    };
    options.fill = [this] {
      auto* box = child<QCheckBox>(options_.get(), "checkMultiUgyfel");
      // The click toggles the box, so the stored flag differs on confirm. The focus is then put on
      // the box so the Enter ways press Enter in it.
      box->click();
      box->setFocus();
    };
    options.probe = [] { return Rows(QStringLiteral("SELECT MULTIUGYFEL FROM OPCIO")); };
    cases_[QStringLiteral("options")] = options;

    AddSheet<TformAlkalmazottAdatlap>(QStringLiteral("worker sheet"), dm->cdsAlkalmazott,
                                      "ID_ALKALMAZOTT", 901, "editNev", QStringLiteral("Gondozó Géza "),
                                      "ALKALMAZOTT");
    AddSheet<TformBNOAdatlap>(QStringLiteral("code sheet"), dm->cdsBNO, "ID_BNO", 901, "editNev",
                              QStringLiteral("Skizofrénia "), "BNO");
    AddSheet<TformDolgozoAdatlap>(QStringLiteral("user sheet"), dm->cdsDolgozo, "ID_DOLGOZO", 901,
                                  "editNev", QStringLiteral("Teszt Elek "), "DOLGOZO");
    AddSheet<TformEletkorTartomanyAdatlap>(QStringLiteral("age range sheet"),
                                           dm->cdsEletkorTartomany, "ID_ELETKOR_TARTOMANY", 901,
                                           "editNev", QStringLiteral("Idős "), "ELETKOR_TARTOMANY");
    AddSheet<TformHelysegAdatlap>(QStringLiteral("locality sheet"), dm->cdsHelyseg, "ID_HELYSEG",
                                  901, "editHelyseg", QStringLiteral("Szeged "), "HELYSEG");
    AddSheet<TformOrszagAdatlap>(QStringLiteral("country sheet"), dm->cdsOrszag, "ID_ORSZAG", 901,
                                 "editOrszag", QStringLiteral("Ausztria "), "ORSZAG");
    AddSheet<TformSzolgaltatasAdatlap>(QStringLiteral("service sheet"), dm->cdsSzolgaltatas,
                                       "ID_SZOLGALTATAS", 901, "editNev",
                                       QStringLiteral("Étkeztetés "), "SZOLGALTATAS");
    // Uses the same dataset and table as the service sheet, but a different box and an empty base,
    // so its typed text is the bare counter.
    AddSheet<TformSzolgaltatasNevAdatlap>(QStringLiteral("service report name sheet"),
                                          dm->cdsSzolgaltatas, "ID_SZOLGALTATAS", 901,
                                          "editNegyedeves", QString(), "SZOLGALTATAS");
    AddSheet<TformNyomtatoAdatlap>(QStringLiteral("printer sheet"), dm->cdsNyomtato,
                                   "ID_NYOMTATO", 901, "editNev", QStringLiteral("Irodai "),
                                   "NYOMTATO");
  }

 private Q_SLOTS:
  // The database is opened before the seed rows are inserted. BuildCases runs last because its
  // cases hold raw pointers to the dialogs made above it.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("dialogcancel")));
    // The settings file goes into the temporary directory, which is removed along with dir_.
    Tdm::SetSettingsPath(dir_.filePath(QStringLiteral("settings.ini")));
    Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (901, 'Gondozó Géza', 0)"));
    Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Skizofrénia')"));
    Exec(QStringLiteral("INSERT INTO DOLGOZO (ID_DOLGOZO, NEV, JELSZO) VALUES (901, 'Teszt Elek', 'titok')"));
    Exec(QStringLiteral("INSERT INTO DOLGOZO (ID_DOLGOZO, NEV, JELSZO) VALUES (902, 'Belépő Béla', 'belep')"));
    Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (901, 'Idős', 65, 120)"));
    Exec(QStringLiteral("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (901, 'Ausztria')"));
    Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG, ID_ORSZAG) VALUES (901, '6720', 'Szeged', 901)"));
    Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (901, 'Étkeztetés', 1)"));
    Exec(QStringLiteral("INSERT INTO NYOMTATO (ID_NYOMTATO, NEV, TIPUS, VEZERLOKOD, SOROKSZAMA, ALAPERTELMEZETT) VALUES (901, 'Irodai', 0, -1, 0, 1)"));
    // With the interceptor set, a message that would pop up lands in shown_. An error text then
    // neither blocks the row nor passes unseen.
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    // The options dialog is offered this single printer name.
    TformOpcio::PrinterNames = [] { return QStringList{QStringLiteral("Irodai")}; };
    TformNyomtatasBeallit::programDir = QStringLiteral(RADEZID_SOURCE_DIR);
    // Each report the print dialog sends out calls this hook, which counts the report and returns
    // true.
    TformNyomtatasBeallit::outputInterceptor = [this](platform::report::Report&, int) {
      ++outputs_;
      return true;
    };
    dml_ = std::make_unique<Tdml>(dm_.get());
    // The globals point at the objects owned here. dml must exist before DataModuleCreate runs on
    // it, and cleanupTestCase resets the globals to null.
    dml = dml_.get();
    dml->DataModuleCreate();
    dmfr_ = std::make_unique<Tdmfr>();
    dmfr = dmfr_.get();
    info_ = std::make_unique<TformInformacio>();
    formInformacio = info_.get();
    question_ = std::make_unique<TformBiztos>();
    period_ = std::make_unique<TformIdoszakInput>();
    places_ = std::make_unique<TformHelysegInput>();
    codes_ = std::make_unique<TformBNOInput>();
    print_ = std::make_unique<TformNyomtatasBeallit>();
    formNyomtatasBeallit = print_.get();
    login_ = std::make_unique<TformBejelentkezes>();
    password_ = std::make_unique<TformJelszocsere>();
    options_ = std::make_unique<TformOpcio>();
    BuildCases();
  }
  void cleanupTestCase() {
    // cases_ goes before sheets_, so no case outlives the sheet it points at. The static hooks are
    // cleared so none keeps a lambda that captured this.
    cases_.clear();
    sheets_.clear();
    TformInformacio::interceptor = nullptr;
    TformOpcio::PrinterNames = nullptr;
    TformNyomtatasBeallit::programDir.clear();
    TformNyomtatasBeallit::outputInterceptor = nullptr;
    formInformacio = nullptr;
    formNyomtatasBeallit = nullptr;
    dml = nullptr;
    dmfr = nullptr;
  }

  // AddWaysOut makes the rows from the cases, with the columns dialog, how and chosen read below.
  void leavingTheDialog_data() { AddWaysOut(cases_); }
  void leavingTheDialog() {
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    const Case& c = cases_[dialog];
    // Only messages shown during this row count.
    shown_.clear();
    c.prepare();
    // before is taken after prepare, so what prepare changes itself, such as the reset user id or
    // the row put in edit, is not counted as the dialog's doing.
    const QString before = c.probe();
    bool seen = false;
    // The callback runs once the dialog is up. It fills the boxes and leaves the dialog the row's
    // way, which is what lets the blocking open call below return.
    whenModal([&](QWidget*) {
      seen = true;
      c.fill();
      Leave(c, how);
    }, c.dialog);
    // open returns the dialog's answer once the callback has left it; finish then does with that
    // answer what the dialog's caller does.
    const bool result = c.open();
    c.finish(result);
    QVERIFY(seen);
    // Confirmed rows of writing dialogs must change the probe, and rows that do not choose must
    // leave it equal. Confirmed rows of dialogs that write nothing are not probed.
    if (c.hasResult) QCOMPARE(result, chosen);
    if (chosen && c.okWrites)
      QVERIFY2(c.probe() != before, qPrintable(QStringLiteral("not stored ") + shown_.join(u'\n')));
    else if (!chosen)
      QCOMPARE(c.probe(), before);
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'\n')));
  }
};

// QTEST_MAIN makes the application object and runs the private slots in order: initTestCase, then
// every row of leavingTheDialog, then cleanupTestCase.
QTEST_MAIN(TestDialogCancel)
#include "tst_dialogcancel.moc"
