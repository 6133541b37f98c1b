// The user register, the user sheet and the password form against a real
// database, driven as a user does: rows clicked in the grid, buttons and
// keys pressed, texts typed, and the sheet answered while it is up.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "ModalTest.h"
#include "Biztos.h"
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Dolgozo.h"
#include "Dolgozoadatlap.h"
#include "Helyseginput.h"
#include "Informacio.h"
#include "Jelszocsere.h"
#include "Jogosultsag.h"
#include "Rutin.h"
#include "Udm.h"


// Drives the user register, its sheet, the rights editor, the locality picker and the password
// form through real clicks and keys against a copy of an upgraded database, then checks the tables
// with SQL. Each test opens the register through withRegister. Before pressing the button that
// shows a form, it sets up a whenModal handler that types into that form and closes it.
// initTestCase seeds users and localities that every test shares, so order matters: QtTest runs
// the slots top to bottom, and later tests see the rows earlier ones added, changed or deleted.
// Interceptors stand in for the information and confirmation dialogs and record their texts.
class TestDolgozo : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  // Texts passed to the message channel given to openDm; cleanup fails any test that leaves one
  // here.
  QStringList messages_;
  // Texts shown through TformInformacio, in the order shown; deleteUser and the password tests
  // compare this list exactly.
  QStringList informed_;
  // Each confirmation as its question text and detail; the intercepted dialog returns answer_ for
  // it.
  QList<QPair<QString, QString>> asked_;
  // What every confirmation answers; init sets it back to true, and deleteUser sets it per data
  // row.
  bool answer_ = true;

  // Binds args by position as P0, P1 and so on, so the SQL names them :P0, :P1; for example userId
  // passes {name}, giving P0 = name.
  QVariant value(const QString& sql, const QVariantList& args = {}) {
    platform::SqlParams p;
    for (int i = 0; i < args.size(); ++i) p.set(QStringLiteral("P%1").arg(i), args[i]);
    return dm->SelectValueParams(sql, p, QVariant());
  }
  // When the query yields an invalid QVariant, toInt gives 0, so names not present read as 0 and
  // the id > 0 checks catch them.
  int userId(const QString& name) {
    return value(QStringLiteral("SELECT ID_DOLGOZO FROM DOLGOZO WHERE NEV = :P0"), {name}).toInt();
  }
  int userCount() { return value(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO")).toInt(); }
  // On failure QVERIFY2 returns from this helper only; the test is already marked failed but the
  // caller goes on, and the SQL text becomes the failure message.
  void exec(const QString& sql) { QVERIFY2(dm->ExecSql(sql), qPrintable(sql)); }

  QWidget* reg() { return formDolgozo; }
  platform::DBGrid* grid() { return child<platform::DBGrid>(reg(), "gridDolgozo"); }
  QLineEdit* search() { return child<QLineEdit>(reg(), "editKeres"); }
  QComboBox* sort() { return child<QComboBox>(reg(), "comboSorrend"); }
  // Name on the dataset's current record, the row the tests expect the register's buttons to act
  // on.
  QString currentName() {
    return dm->cdsDolgozo->fieldByName(QStringLiteral("NEV")).asString();
  }

  // Clicks the user's row in the grid.
  void clickRow(const QString& name) {
    // Only column 0 is compared, by exact text; the first row whose text equals name is clicked.
    QAbstractItemModel* m = grid()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      if (m->index(r, 0).data().toString() != name) continue;
      // Scrolled into view first, since the visual rect of a row outside the viewport lies outside
      // it and the click would miss.
      grid()->scrollTo(m->index(r, 0));
      QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                        grid()->visualRect(m->index(r, 0)).center());
      // Confirms the click moved the dataset's current record, not just the grid's selection.
      QCOMPARE(currentName(), name);
      return;
    }
    // Reached only when no row of column 0 equals name.
    QFAIL(qPrintable(QStringLiteral("no row for ") + name));
  }

  // Runs body while the register is shown.
  void withRegister(const std::function<void()>& body) {
    // Proves Execute actually showed the register; without it a body that never ran would let the
    // test pass with none of its checks made.
    bool ran = false;
    whenModal([&](QWidget*) {
      ran = true;
      body();
    }, formDolgozo);
    // The handler above is set up before this call, since the body has to run while the register
    // is up.
    formDolgozo->Execute();
    QVERIFY(ran);
  }

 private Q_SLOTS:
  void initTestCase() {
    // Set before the data module and the forms are created.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("dolgozo")), &messages_);
    // Kovács Anna is the only seeded user with a password; the password tests expect 'titok'.
    exec(QStringLiteral("INSERT INTO DOLGOZO (NEV, HELYSEGNEV, POSTACIM, JELSZO) VALUES "
                        "('Kovács Anna', 'Szeged', 'Petőfi u. 3.', 'titok')"));
    exec(QStringLiteral("INSERT INTO DOLGOZO (NEV, HELYSEGNEV, POSTACIM) VALUES "
                        "('Bíró Béla', 'Budapest', 'Ady tér 1.')"));
    exec(QStringLiteral("INSERT INTO DOLGOZO (NEV, HELYSEGNEV, POSTACIM) VALUES "
                        "('Zsigmond Ödön', 'Eger', 'Árpád út 9.')"));
    exec(QStringLiteral("INSERT INTO DOLGOZO (NEV, HELYSEGNEV, POSTACIM) VALUES "
                        "('Ács Éva', 'Ózd', 'Béke tér 2.')"));
    // Törlendő Tóbiás exists only to be deleted by the keypad-minus row of deleteUser.
    exec(QStringLiteral("INSERT INTO DOLGOZO (NEV) VALUES ('Törlendő Tóbiás')"));
    // A document issued by Bíró Béla makes him the user deleteUser cannot delete.
    exec(QStringLiteral("INSERT INTO BIZONYLAT (ID_DOLGOZO, DATUM) SELECT ID_DOLGOZO, "
                        "'2023-05-01' FROM DOLGOZO WHERE NEV = 'Bíró Béla'"));
    // Postcode 6720 feeds the lookup in newUserIsSaved; 3300 is what the picker finds for Eger.
    exec(QStringLiteral("INSERT INTO HELYSEG (IRSZAM, HELYSEG) VALUES ('6720', 'Szeged')"));
    exec(QStringLiteral("INSERT INTO HELYSEG (IRSZAM, HELYSEG) VALUES ('3300', 'Eger')"));
    // These rows came in through plain SQL, so the locality dataset is refreshed to see them.
    dm->cdsHelyseg->refresh();

    // Each form the register can open is created once here and shared by all tests through these
    // global pointers.
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    formDolgozo = new TformDolgozo;
    formDolgozoAdatlap = new TformDolgozoAdatlap;
    formJogosultsag = new TformJogosultsag;
    formHelysegInput = new TformHelysegInput;
    formJelszocsere = new TformJelszocsere;
    // Both dialogs are replaced so nothing waits for a user; texts are recorded and every question
    // is answered with answer_.
    TformInformacio::interceptor = [this](const QString& t) { informed_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked_ << qMakePair(q, d);
      return answer_;
    };
  }
  void cleanupTestCase() {
    // Cleared first, because both lambdas capture this and must not outlive the test object.
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    // Forms are deleted in the reverse of their creation order, then the pointers are emptied.
    for (QWidget* w : std::initializer_list<QWidget*>{
             formJelszocsere, formHelysegInput, formJogosultsag, formDolgozoAdatlap, formDolgozo,
             formBiztos, formInformacio})
      delete w;
    formJelszocsere = nullptr;
    formHelysegInput = nullptr;
    formJogosultsag = nullptr;
    formDolgozoAdatlap = nullptr;
    formDolgozo = nullptr;
    formBiztos = nullptr;
    formInformacio = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  // Every test starts with no recorded texts and with confirmations that say yes.
  void init() {
    messages_.clear();
    informed_.clear();
    asked_.clear();
    answer_ = true;
  }
  // Any text the data module reported during the test fails it.
  void cleanup() { QCOMPARE(messages_, QStringList()); }

  // A new user typed on the sheet is in the database with the locality the
  // postcode brought, and the database gave the user a right for every
  // operation.
  void newUserIsSaved() {
    // Counted at the start so the check holds whatever rows earlier tests left.
    const int before = userCount();
    withRegister([&] {
      // The sheet's handler is set up first; clicking btnUj below is what shows the sheet.
      whenModal([&](QWidget* sheet) {
        QCOMPARE(child<QTabWidget>(sheet, "PageControl1")->currentIndex(), 0);
        auto* nev = child<QLineEdit>(sheet, "editNev");
        // A new sheet opens on its first tab with the name edit focused.
        QCOMPARE(QApplication::focusWidget(), nev);
        typeText(nev, QStringLiteral("Új Ügyintéző"));
        // DBText1 already shows the typed name before anything is saved.
        QCOMPARE(child<QLineEdit>(sheet, "DBText1")->text(), QStringLiteral("Új Ügyintéző"));
        auto* irszam = child<QLineEdit>(sheet, "editIrszam");
        irszam->setFocus();
        typeText(irszam, QStringLiteral("6720"));
        QTest::keyClick(irszam, Qt::Key_Tab);  // leaving the postcode
        // 6720 maps to Szeged through the HELYSEG row seeded in initTestCase.
        QCOMPARE(child<QLineEdit>(sheet, "editVaros")->text(), QStringLiteral("Szeged"));
        typeText(child<QLineEdit>(sheet, "editCim"), QStringLiteral("Kossuth u. 1."));
        // The phone edit DBEdit5 sits on the second tab.
        child<QTabWidget>(sheet, "PageControl1")->setCurrentIndex(1);
        typeText(child<QLineEdit>(sheet, "DBEdit5"), QStringLiteral("+36 62 123"));
        click(sheet, "btnOk");
      }, formDolgozoAdatlap);
      click(reg(), "btnUj");
    });
    QCOMPARE(userCount(), before + 1);
    const int id = userId(QStringLiteral("Új Ügyintéző"));
    QVERIFY(id > 1);
    QVariantList row;
    QVERIFY(dm->SelectRow(QStringLiteral("SELECT IRSZAM, HELYSEGNEV, POSTACIM, TELEFON FROM "
                                         "DOLGOZO WHERE ID_DOLGOZO = %1").arg(id), row, 4));
    QCOMPARE(row, (QVariantList{QStringLiteral("6720"), QStringLiteral("Szeged"),
                                QStringLiteral("Kossuth u. 1."), QStringLiteral("+36 62 123")}));
    // One JOGOSULTSAG row per MUVELET row, although the test inserted no rights itself.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_DOLGOZO = :P0"), {id}),
             value(QStringLiteral("SELECT COUNT(*) FROM MUVELET")));
    // The dataset gained the row as well, and holds no updates left unapplied.
    QCOMPARE(dm->cdsDolgozo->recordCount(), before + 1);
    QVERIFY(!dm->cdsDolgozo->updatesPending());
  }

  // After a new user is saved the register stands on that user, even when
  // another workstation added a user meanwhile: " Jogosultságok" then
  // opens the new user's rights, and a flip there is written for that user
  // alone.
  void newUserStaysCurrentForItsRights() {
    const QString name = QStringLiteral("Újabb Ügyintéző");
    withRegister([&] {
      // Inserted while the register is open, so the table holds a row the dataset has not loaded
      // when the new user is saved.
      exec(QStringLiteral("INSERT INTO DOLGOZO (NEV) VALUES ('Ábel Ádám')"));
      whenModal([&](QWidget* sheet) {
        typeText(child<QLineEdit>(sheet, "editNev"), name);
        click(sheet, "btnOk");
      }, formDolgozoAdatlap);
      click(reg(), "btnUj");
      // The register must stand on the saved user, not on whichever row the outside insert pushed
      // into that place.
      QCOMPARE(currentName(), name);
      bool shown = false;
      whenModal([&](QWidget* editor) {
        shown = true;
        QCOMPARE(child<QLineEdit>(editor, "DBText1")->text(), name);
        auto* rightsGrid = child<platform::DBGrid>(editor, "grid");
        // Space on the rights grid flips the right on its current row.
        rightsGrid->setFocus();
        QTest::keyClick(rightsGrid, Qt::Key_Space);
        click(editor, "btnBezaras");
      }, formJogosultsag);
      click(reg(), "BitBtn1");
      QVERIFY(shown);
    });
    const int id = userId(name);
    // After the editor closes, the rights dataset is still parameterised with the new user's id.
    QCOMPARE(dm->cdsJogosultsag->param(QStringLiteral("ID_DOLGOZO")).toInt(), id);
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_DOLGOZO = :P0 "
                                  "AND JOG = 0"), {id}).toInt(), 1);
    // Across the whole table too, which holds only while no earlier test has left a JOG = 0 row.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM JOGOSULTSAG WHERE JOG = 0")).toInt(), 1);
  }

  // Cancelling the sheet of a new user leaves no row behind.
  void cancelledNewUserLeavesNoRow() {
    const int before = userCount();
    withRegister([&] {
      whenModal([&](QWidget* sheet) {
        typeText(child<QLineEdit>(sheet, "editNev"), QStringLiteral("Elvetett Elek"));
        click(sheet, "btnCancel");
      }, formDolgozoAdatlap);
      click(reg(), "btnUj");
      // Checked while the register is still up: the cancelled append left no record in the
      // dataset.
      QCOMPARE(dm->cdsDolgozo->recordCount(), before);
    });
    QCOMPARE(userCount(), before);
    // Nor is the dataset left in edit state or holding unapplied changes.
    QVERIFY(!dm->cdsDolgozo->isEditing());
    QVERIFY(!dm->cdsDolgozo->updatesPending());
  }

  // The picker beside the postcode fills in postcode and locality.
  void localityPickerFillsTheAddress() {
    withRegister([&] {
      clickRow(QStringLiteral("Ács Éva"));
      whenModal([&](QWidget* sheet) {
        // The picker's handler is set up inside the sheet's, before the tool button that opens the
        // picker is clicked.
        whenModal([&](QWidget* picker) {
          auto* keres = child<QLineEdit>(picker, "keresMezo");
          keres->setFocus();
          // Search text for the picker; OK takes the matching locality, seeded as 3300 Eger.
          typeText(keres, QStringLiteral("Eger"));
          QTest::mouseClick(child<QPushButton>(picker, "btnOk"), Qt::LeftButton);
        }, formHelysegInput);
        QTest::mouseClick(child<QToolButton>(sheet, "btnSelectIrszamAlap"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(sheet, "editIrszam")->text(), QStringLiteral("3300"));
        QCOMPARE(child<QLineEdit>(sheet, "editVaros")->text(), QStringLiteral("Eger"));
        click(sheet, "btnOk");
      }, formDolgozoAdatlap);
      // btnModositas opens the sheet on the current row, Ács Éva.
      click(reg(), "btnModositas");
    });
    QVariantList row;
    QVERIFY(dm->SelectRow(QStringLiteral("SELECT IRSZAM, HELYSEGNEV FROM DOLGOZO WHERE NEV = "
                                         "'Ács Éva'"), row, 2));
    QCOMPARE(row, (QVariantList{QStringLiteral("3300"), QStringLiteral("Eger")}));
  }

  // Modifying reads the row from the database first: a change made
  // elsewhere meanwhile is on the sheet, and the sheet's change is saved.
  void modifyShowsTheDatabaseRowAndSaves() {
    withRegister([&] {
      clickRow(QStringLiteral("Kovács Anna"));
      // Changed behind the dataset after the row is selected, so only a fresh read can put it on
      // the sheet.
      exec(QStringLiteral("UPDATE DOLGOZO SET TELEFON = '06 1 555' WHERE NEV = 'Kovács Anna'"));
      whenModal([&](QWidget* sheet) {
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QStringLiteral("Kovács Anna"));
        QCOMPARE(child<QLineEdit>(sheet, "DBEdit5")->text(), QStringLiteral("06 1 555"));
        auto* cim = child<QLineEdit>(sheet, "editCim");
        cim->setFocus();
        // Selecting all makes the typed address replace the old one.
        cim->selectAll();
        typeText(cim, QStringLiteral("Tisza Lajos krt. 5."));
        click(sheet, "btnOk");
      }, formDolgozoAdatlap);
      // Enter modifies.
      grid()->setFocus();
      QTest::keyClick(grid(), Qt::Key_Return);
    });
    QVariantList row;
    QVERIFY(dm->SelectRow(QStringLiteral("SELECT POSTACIM, TELEFON FROM DOLGOZO WHERE NEV = "
                                         "'Kovács Anna'"), row, 2));
    // The saved row keeps the outside phone change as well as the new address.
    QCOMPARE(row, (QVariantList{QStringLiteral("Tisza Lajos krt. 5."), QStringLiteral("06 1 555")}));
  }

  void deleteUser_data() {
    // Columns: name, whether the keypad minus is used instead of btnTorles, the confirmation's
    // answer, whether a question is expected, whether the user goes, and the expected information
    // text, empty for none.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keypadMinus");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("informed");
    // 'has documents' answers yes yet is never asked, because the refusal comes first; 'declined'
    // must run before 'confirmed', which deletes the same user.
    QTest::newRow("has documents") << "Bíró Béla" << false << true << false << false
                                   << "A felhasználó nem törölhető!";
    QTest::newRow("declined") << "Zsigmond Ödön" << false << false << true << false << "";
    QTest::newRow("confirmed") << "Zsigmond Ödön" << false << true << true << true << "";
    QTest::newRow("keypad minus") << "Törlendő Tóbiás" << true << true << true << true << "";
  }
  // Users who issued documents cannot be deleted; the others go after the
  // question, together with their rights.
  void deleteUser() {
    QFETCH(QString, name);
    QFETCH(bool, keypadMinus);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    QFETCH(QString, informed);
    // Read before deleting, so the later checks compare against this user's own id.
    const int id = userId(name);
    // Fails if an earlier data row already removed this user.
    QVERIFY(id > 0);
    answer_ = answer;
    withRegister([&] {
      clickRow(name);
      if (keypadMinus)
        QTest::keyClick(grid(), Qt::Key_Minus, Qt::KeypadModifier);
      else
        click(reg(), "btnTorles");
      // Locate finds the user in the dataset only when the deletion did not happen.
      QCOMPARE(dm->cdsDolgozo->locate(QStringLiteral("NEV"), name), !deleted);
    });
    // An empty expected text means no information was shown at all.
    QCOMPARE(informed_, informed.isEmpty() ? QStringList() : QStringList{informed});
    if (asked)
      QCOMPARE(asked_, (QList<QPair<QString, QString>>{
                           {QStringLiteral("Biztos, hogy törli az felhasználót?"), name}}));
    else
      QVERIFY(asked_.isEmpty());
    // A deleted name no longer yields its old id.
    QCOMPARE(userId(name) == id, !deleted);
    // Rights go with the user; a kept user still has some.
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_DOLGOZO = :P0"), {id})
                     .toInt() == 0,
             deleted);
  }

  void searchBySortColumn_data() {
    // order is the combo index, index the dataset index it must select; the typed texts mix cases
    // to show case is ignored, for example 'bÉK' finds Ács Éva by 'Béke tér 2.'.
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("inGrid");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::newRow("name in the box") << 0 << "byNev" << false << "kov" << "Kovács Anna";
    QTest::newRow("name in the grid") << 0 << "byNev" << true << "BÍ" << "Bíró Béla";
    QTest::newRow("locality") << 1 << "byVaros" << false << "buda" << "Bíró Béla";
    QTest::newRow("address, any case") << 2 << "byCim" << false << "bÉK" << "Ács Éva";
    QTest::newRow("address in the grid") << 2 << "byCim" << true << "ady" << "Bíró Béla";
  }
  // The search box finds the first user whose sort column begins with the
  // text, in any case; typing in the grid goes to the search box.
  void searchBySortColumn() {
    QFETCH(int, order);
    QFETCH(QString, index);
    QFETCH(bool, inGrid);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    withRegister([&] {
      // Each data row opens a fresh register with the first sort and an empty search box, whatever
      // the row before left.
      QCOMPARE(sort()->currentIndex(), 0);
      QCOMPARE(search()->text(), QString());
      sort()->setFocus();
      // Home then order presses of Down pick the sort by keyboard; order 2 selects the third
      // entry, byCim.
      QTest::keyClick(sort(), Qt::Key_Home);
      for (int i = 0; i < order; ++i) QTest::keyClick(sort(), Qt::Key_Down);
      QCOMPARE(dm->cdsDolgozo->indexName(), index);
      // Starts from a row that is none of the expected ones, so the right current row afterwards
      // shows the search moved it.
      clickRow(QStringLiteral("Rendszergazda"));
      // The cast gives both branches of the conditional one type.
      QWidget* target = inGrid ? static_cast<QWidget*>(grid()) : search();
      target->setFocus();
      typeText(target, typed);
      // Text typed into the grid lands in the search box.
      QCOMPARE(search()->text(), typed);
      QCOMPARE(currentName(), found);
      if (inGrid) {
        // Leaving the grid empties the search text; the row found stays.
        child<QPushButton>(reg(), "btnModositas")->setFocus();
        QCOMPARE(search()->text(), QString());
        QCOMPARE(currentName(), found);
      }
      // A changed sort empties the search text too.
      search()->setText(QStringLiteral("x"));
      // Picks an entry other than the current one: 1 when order is 0, else 0.
      sort()->setCurrentIndex(order == 0 ? 1 : 0);
      QCOMPARE(search()->text(), QString());
    });
  }

  // The keypad's plus adds outside the search box, and is typed inside it.
  // Enter in the search box modifies the user found.
  void keysInSearchBox() {
    const int before = userCount();
    withRegister([&] {
      search()->setFocus();
      // Inside the search box the keypad plus is an ordinary character.
      QTest::keyClick(search(), Qt::Key_Plus, Qt::KeypadModifier);
      QCOMPARE(search()->text(), QStringLiteral("+"));
      search()->clear();
      bool sheetShown = false;
      whenModal([&](QWidget* sheet) {
        sheetShown = true;
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QStringLiteral("Ács Éva"));
        click(sheet, "btnCancel");
      }, formDolgozoAdatlap);
      // 'ács' finds Ács Éva by name, since the register opens on the first sort; Return then opens
      // the sheet on her.
      typeText(search(), QStringLiteral("ács"));
      QTest::keyClick(search(), Qt::Key_Return);
      QVERIFY(sheetShown);

      bool newShown = false;
      whenModal([&](QWidget* sheet) {
        newShown = true;
        // An empty name shows this sheet came from adding, not from modifying.
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QString());
        click(sheet, "btnCancel");
      }, formDolgozoAdatlap);
      grid()->setFocus();
      QTest::keyClick(grid(), Qt::Key_Plus, Qt::KeypadModifier);
      QVERIFY(newShown);
    });
    // Both sheets were cancelled, so no user was added.
    QCOMPARE(userCount(), before);
  }

  // " Jogosultságok" opens the rights editor on the current user; the
  // rights dataset keeps that user's rights afterwards.
  void rightsOfTheCurrentUser() {
    const int id = userId(QStringLiteral("Kovács Anna"));
    // Every user has one right per operation, so the editor is expected to show this many rows.
    const int operations = value(QStringLiteral("SELECT COUNT(*) FROM MUVELET")).toInt();
    withRegister([&] {
      clickRow(QStringLiteral("Kovács Anna"));
      bool shown = false;
      whenModal([&](QWidget* editor) {
        shown = true;
        QCOMPARE(child<QLineEdit>(editor, "DBText1")->text(), QStringLiteral("Kovács Anna"));
        QCOMPARE(dm->cdsJogosultsag->recordCount(), operations);
        click(editor, "btnBezaras");
      }, formJogosultsag);
      click(reg(), "BitBtn1");
      QVERIFY(shown);
    });
    // After the editor closes, the rights dataset still holds Kovács Anna's rights, both by
    // parameter and by row.
    QCOMPARE(dm->cdsJogosultsag->param(QStringLiteral("ID_DOLGOZO")).toInt(), id);
    QCOMPARE(dm->cdsJogosultsag->fieldByName(QStringLiteral("ID_DOLGOZO")).asInteger(), id);
  }

  void passwordChange_data() {
    // oldAfter is what the old-password edit holds after a refused try: emptied for a wrong old
    // password, kept when only the confirmation differs; 'TITOK' is refused, so the match is
    // case-sensitive, and the expected confirmation text ends with a space as written.
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QString>("informed");
    QTest::addColumn<QString>("oldAfter");
    QTest::addColumn<bool>("changed");
    QTest::newRow("accepted") << "titok" << "Új jelszó" << "Új jelszó" << "" << "" << true;
    QTest::newRow("wrong old") << "rossz" << "a" << "a" << "A megadott régi jelszó nem egyezik!"
                               << "" << false;
    QTest::newRow("old in other case") << "TITOK" << "a" << "a"
                                       << "A megadott régi jelszó nem egyezik!" << "" << false;
    QTest::newRow("confirmation differs") << "titok" << "abc" << "abd"
                                          << "A jelszó megerősítése nem egyezik! " << "titok"
                                          << false;
  }
  // The old password must match exactly and the new one be typed twice
  // alike; a mismatch keeps the form open with the edits emptied as told.
  void passwordChange() {
    QFETCH(QString, old);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QString, informed);
    QFETCH(QString, oldAfter);
    QFETCH(bool, changed);
    platform::ClientDataSet& users = *dm->cdsDolgozo;
    // Refreshed and located anew for each row, so the record is Kovács Anna's whatever the last
    // row left.
    users.refresh();
    QVERIFY(users.locate(QStringLiteral("NEV"), QStringLiteral("Kovács Anna")));
    // The record is put in edit state first; the form writes JELSZO into it, as the check after
    // Execute shows.
    users.edit();
    bool result = !changed;
    whenModal([&](QWidget* form) {
      auto* regi = child<QLineEdit>(form, "editRegiJelszo");
      auto* j1 = child<QLineEdit>(form, "editJelszo1");
      auto* j2 = child<QLineEdit>(form, "editJelszo2");
      QCOMPARE(regi->echoMode(), QLineEdit::Password);
      typeText(regi, old);
      typeText(j1, new1);
      typeText(j2, new2);
      click(form, "btnOk");
      // Accepted: OK closes the form and Execute returns true.
      if (changed) {
        QVERIFY(!form->isVisible());
        return;
      }
      // Refused: the form stays up for another try, so the handler closes it with Cancel.
      QVERIFY(form->isVisible());
      QCOMPARE(regi->text(), oldAfter);
      QCOMPARE(j1->text(), QString());
      QCOMPARE(j2->text(), QString());
      click(form, "btnCancel");
    }, formJelszocsere);
    result = formJelszocsere->Execute();
    QCOMPARE(result, changed);
    QCOMPARE(informed_, informed.isEmpty() ? QStringList() : QStringList{informed});
    QCOMPARE(users.fieldByName(QStringLiteral("JELSZO")).asString(),
             changed ? new1 : QStringLiteral("titok"));
    // Cancel discards the edited JELSZO, so every row and later test starts from 'titok'.
    users.cancel();
  }

  // One form for several tries: after a refused try the next one in the
  // same window is judged on its own; Esc leaves the password as it was.
  void passwordTriesInOneWindow() {
    platform::ClientDataSet& users = *dm->cdsDolgozo;
    users.refresh();
    QVERIFY(users.locate(QStringLiteral("NEV"), QStringLiteral("Kovács Anna")));
    // Return in the confirmation edit acts as OK.
    const auto tryOnce = [](QWidget* form, const QString& old, const QString& n1,
                            const QString& n2) {
      typeText(child<QLineEdit>(form, "editRegiJelszo"), old);
      typeText(child<QLineEdit>(form, "editJelszo1"), n1);
      typeText(child<QLineEdit>(form, "editJelszo2"), n2);
      QTest::keyClick(child<QLineEdit>(form, "editJelszo2"), Qt::Key_Return);
    };
    users.edit();
    whenModal([&](QWidget* form) {
      // Wrong old password: the refusal text is shown and all three edits are emptied.
      tryOnce(form, QStringLiteral("rossz"), QStringLiteral("x"), QStringLiteral("x"));
      // Right old password but differing confirmations: the old edit keeps 'titok'.
      tryOnce(form, QStringLiteral("titok"), QStringLiteral("x"), QStringLiteral("y"));
      QVERIFY(form->isVisible());
      QCOMPARE(child<QLineEdit>(form, "editRegiJelszo")->text(), QStringLiteral("titok"));
      typeText(child<QLineEdit>(form, "editJelszo1"), QStringLiteral("tél"));
      // Escape closes the form, so Execute returns false and the field keeps 'titok'.
      QTest::keyClick(child<QLineEdit>(form, "editJelszo1"), Qt::Key_Escape);
    }, formJelszocsere);
    QVERIFY(!formJelszocsere->Execute());
    QCOMPARE(users.fieldByName(QStringLiteral("JELSZO")).asString(), QStringLiteral("titok"));
    whenModal([&](QWidget* form) {
      // Reopening empties the old-password edit the earlier try left filled.
      QCOMPARE(child<QLineEdit>(form, "editRegiJelszo")->text(), QString());
      tryOnce(form, QStringLiteral("rossz"), QStringLiteral("x"), QStringLiteral("x"));
      child<QLineEdit>(form, "editRegiJelszo")->setFocus();
      tryOnce(form, QStringLiteral("titok"), QStringLiteral("tél"), QStringLiteral("tél"));
    }, formJelszocsere);
    // Accepted, though so far the new password is only on the edited record.
    QVERIFY(formJelszocsere->Execute());
    // post and ApplyOrCancelUpdates carry the change to the database, read back below; this is the
    // last test, so Kovács Anna keeps 'tél'.
    users.post();
    rutin::ApplyOrCancelUpdates(users);
    // One text per refused try across both windows, none for the Escape.
    QCOMPARE(informed_, (QStringList{QStringLiteral("A megadott régi jelszó nem egyezik!"),
                                     QStringLiteral("A jelszó megerősítése nem egyezik! "),
                                     QStringLiteral("A megadott régi jelszó nem egyezik!")}));
    QCOMPARE(value(QStringLiteral("SELECT JELSZO FROM DOLGOZO WHERE NEV = 'Kovács Anna'")),
             QVariant(QStringLiteral("tél")));
  }
};

// QTEST_MAIN builds a full application object, which the widget forms need.
QTEST_MAIN(TestDolgozo)
#include "tst_dolgozo.moc"
