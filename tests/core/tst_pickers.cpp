// The locality and BNO code pickers against a real database: the user
// narrows the list with the county and country combos, sorts, types into
// the grid to search, adds a row on the spot and takes one with Enter; the
// caller then finds the shared dataset on the chosen row, whole again.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Bnodatlap.h"
#include "Bnoinput.h"
#include "DBComboFilter.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "ModalTest.h"
#include "Helysegadatlap.h"
#include "Helyseginput.h"
#include "Informacio.h"
#include "Torzsadat.h"
#include "Udm.h"

namespace {

// Collects the display text of column c for every row the grid's model reports, from top to
// bottom. The tests compare the result with the expected listing. An empty model yields an empty
// list.
QStringList column(QAbstractItemView* grid, int c) {
  QStringList out;
  QAbstractItemModel* m = grid->model();
  for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, c)).toString();
  return out;
}

// Decodes a UTF-8 literal, so the accented Hungarian names in the expected values compare equal to
// the QString data read back from the forms.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Drives the locality and BNO code pickers as modal dialogs. Each test hands whenModal a lambda
// for the dialog's class name before it calls Execute. The lambda works the dialog and stores what
// it sees in the test's locals, and the test checks those values once Execute has returned.
class TestPickers : public QObject {
  Q_OBJECT

 private:
  // Owns what openDm returned. cleanupTestCase resets it before the global pointer is set to null.
  std::unique_ptr<Tdm> dm_;
  // openDm receives a pointer to this list. init empties it, and cleanup fails any test that
  // leaves something in it.
  QStringList messages_;
  // Receives every text passed to the interceptor installed in initTestCase. init clears it before
  // each test.
  QStringList shown_;

  // Reports the SQL text itself as the failure message, so a failing setup statement can be
  // identified.
  void exec(const QString& sql) { QVERIFY2(dm->ExecSql(sql), qPrintable(sql)); }
  // Reads the name on the shared dataset's current row. This is what a caller sees after the
  // picker closes.
  QString currentLocality() { return dm->cdsHelyseg->fieldByName(S("HELYSEG")).asString(); }
  QString currentCode() { return dm->cdsBNO->fieldByName(S("KOD")).asString(); }

  // The caller's view after the picker closed: every locality, by name.
  void checkLocalitiesWhole() {
    platform::ClientDataSet& ds = *dm->cdsHelyseg;
    QVERIFY(!ds.isFiltered());
    // Both filter flags must be cleared as well as the dataset's own filter, so the next caller
    // gets the unfiltered list.
    QVERIFY(!dm->HelysegFilterCounty);
    QVERIFY(!dm->HelysegFilterCountry);
    QCOMPARE(ds.indexName(), S("byHelyseg"));
    // The count is checked against a fresh COUNT(*), so a leftover filter or a missing row fails
    // the check.
    QCOMPARE(ds.recordCount(), dm->SelectValue(S("SELECT COUNT(*) FROM HELYSEG"), -1).toInt());
  }

 private Q_SLOTS:
  // Sets the Hungarian locale, installs the modal watcher, opens the database and creates every
  // form before any test runs. The seed rows are then inserted by direct SQL.
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    watchModals();
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("pickers")), &messages_);
    formInformacio = new TformInformacio;
    // The lambda captures this. cleanupTestCase clears it before the fixture is destroyed.
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    formHelysegAdatlap = new TformHelysegAdatlap;
    formBNOAdatlap = new TformBNOAdatlap;
    formTorzsadat = new TformTorzsadat;
    formHelysegInput = new TformHelysegInput;
    formBNOInput = new TformBNOInput;

    // Country 2 joins the existing country 1. Setting the generator to 10 makes ids created later
    // by the forms start above the fixed ids used here.
    exec(S("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (2, 'Ausztria')"));
    exec(S("SET GENERATOR GEN_ORSZAG TO 10"));
    // Columns are id, postcode, name, county id and country id. Határfalu has county 6 and country
    // 2, so it passes both the Csongrád-Csanád filter and the Ausztria filter. Graz and Wien have
    // no county.
    const char* rows[] = {
        "1, '6720', 'Szeged', 6, 1",         "2, '6800', 'Hódmezővásárhely', 6, 1",
        "3, '1011', 'Budapest I.', 5, 1",    "4, '2000', 'Szentendre', 14, 1",
        "5, '8010', 'Graz', NULL, 2",        "6, '9020', 'Győr', 8, 1",
        "7, '1000', 'Wien', NULL, 2",        "8, '6000', 'Határfalu', 6, 2",
    };
    // Each row is wrapped into one INSERT, and the closing parenthesis is appended as a QChar.
    for (const char* r : rows)
      exec(S("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG, ID_MEGYE, ID_ORSZAG) VALUES (") +
           S(r) + u')');
    exec(S("SET GENERATOR GEN_HELYSEG TO 10"));
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F200', 'Paranoid schizophrenia')"));
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F329', 'Depressziós epizód')"));
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (3, 'F100', 'Alkohol okozta zavar')"));
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (4, 'G300', 'Alzheimer-kór')"));
    exec(S("SET GENERATOR GEN_BNO TO 10"));
    exec(S("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (1, 'Próba Péter')"));
    exec(S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1, 2)"));
    exec(S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1, 4)"));
    // Rows were written with direct SQL, so the shared datasets must reload before any picker
    // shows them.
    for (auto* ds : {dm->cdsOrszag, dm->cdsHelyseg, dm->cdsBNO}) ds->refresh();
  }
  // Clears the interceptor first because it captures this. It then frees the object and nulls the
  // global, so later code cannot reach the freed instance.
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  // Empties both collectors, so cleanup judges only what the current test produced.
  void init() {
    ++generation;
    shown_.clear();
    messages_.clear();
  }
  // Every test must leave both datasets browsing with no pending updates. A picker or data sheet
  // that edits or inserts must therefore post or cancel before it closes, and no watched window
  // may be left unanswered.
  void cleanup() {
    QVERIFY2(!unansweredModal, "a window was left unanswered");
    unansweredModal = false;
    for (auto* ds : {dm->cdsHelyseg, dm->cdsBNO}) {
      QCOMPARE(ds->state(), platform::ClientDataSet::State::Browse);
      QVERIFY(!ds->updatesPending());
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  // ------------------------------------------------------------ localities

  void layout() {
    // Set only inside the handler. Without it, a dialog that never opened would let every check
    // inside the lambda pass unseen.
    bool seen = false;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      seen = true;
      QCOMPARE(d->windowTitle(), S("HELYSÉG VÁLASZTÁS"));
      auto* megye = child<TDBComboFilter>(d, "comboMegye");
      auto* orszag = child<TDBComboFilter>(d, "comboOrszag");
      QCOMPARE(megye->currentText(), S("-- minden megye --"));
      QCOMPARE(orszag->currentText(), S("-- minden ország --"));
      QCOMPARE(megye->count(), 21);  // "all" and the 20 counties
      // "All" plus Magyarország and Ausztria.
      QCOMPARE(orszag->count(), 3);
      auto* sort = child<QComboBox>(d, "comboSorrend");
      QCOMPARE(sort->currentText(), S("Helységnév"));
      QCOMPARE(child<QLabel>(d, "labelKeres")->text(), S("Keresendő helység"));
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      // Focus starts in the grid, so typing at once searches it.
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
      QStringList titles;
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
      QCOMPARE(titles, (QStringList{S("Ir.szám"), S("Helység"), S("Megye"), S("Ország")}));
      // Sorted by name, on the first row.
      QCOMPARE(column(grid, 1), (QStringList{S("Budapest I."), S("Graz"), S("Győr"),
                                             S("Határfalu"), S("Hódmezővásárhely"), S("Szeged"),
                                             S("Szentendre"), S("Wien")}));
      // The dataset stands on the first row by name order.
      QCOMPARE(currentLocality(), S("Budapest I."));
      QCOMPARE(child<QPushButton>(d, "Button1")->text(), S("Új helység"));
      QVERIFY(child<QPushButton>(d, "btnOk")->isDefault());
    });
    // The handler takes no row, so Execute reports false.
    QVERIFY(!formHelysegInput->Execute());
    QVERIFY(seen);
  }

  // County and country filters combine. Határfalu (county 6, country 2) shows under the county,
  // under the country and under both, but drops out when the country is Magyarország. Zala has no
  // localities, so its list is empty.
  void filters_data() {
    QTest::addColumn<QString>("county");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("all") << S("-- minden megye --") << S("-- minden ország --")
                         << QStringList{S("Budapest I."), S("Graz"), S("Győr"), S("Határfalu"),
                                        S("Hódmezővásárhely"), S("Szeged"), S("Szentendre"),
                                        S("Wien")};
    QTest::newRow("county") << S("Csongrád-Csanád") << S("-- minden ország --")
                            << QStringList{S("Határfalu"), S("Hódmezővásárhely"), S("Szeged")};
    QTest::newRow("country") << S("-- minden megye --") << S("Ausztria")
                             << QStringList{S("Graz"), S("Határfalu"), S("Wien")};
    QTest::newRow("county and country") << S("Csongrád-Csanád") << S("Ausztria")
                                        << QStringList{S("Határfalu")};
    QTest::newRow("county of the home country")
        << S("Csongrád-Csanád") << S("Magyarország")
        << QStringList{S("Hódmezővásárhely"), S("Szeged")};
    QTest::newRow("nothing in it") << S("Zala") << S("-- minden ország --") << QStringList{};
  }
  void filters() {
    QFETCH(QString, county);
    QFETCH(QString, country);
    QFETCH(QStringList, listed);
    QStringList shown;
    QString closedOn;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboOrszag"), country));
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), county));
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      shown = column(grid, 1);
      // An empty list has no row to land on, so the close-on-row step and its later check are
      // skipped.
      if (!listed.isEmpty()) {
        // Close on the last listed locality.
        grid->setFocus();
        // Ctrl+End moves to the last listed row. Escape still leaves the dataset there, which the
        // check after Execute confirms once the filter is gone.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        closedOn = currentLocality();
      }
      QTest::keyClick(grid, Qt::Key_Escape);
    });
    QVERIFY(!formHelysegInput->Execute());
    QCOMPARE(shown, listed);
    checkLocalitiesWhole();
    // For the "county" row, Szeged is listed last and must remain current in the whole list.
    if (!listed.isEmpty()) QCOMPARE(currentLocality(), listed.constLast());
  }

  // Going back to all counties keeps the country filter. Only the five country-1 localities are
  // listed, not all eight.
  void allCountiesAgainKeepsTheCountry() {
    QStringList shown;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboOrszag"), S("Magyarország")));
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), S("Csongrád-Csanád")));
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), S("-- minden megye --")));
      shown = column(child<platform::DBGrid>(d, "gridHelyseg"), 1);
      click(d, "btnCancel");
    });
    QVERIFY(!formHelysegInput->Execute());
    QCOMPARE(shown, (QStringList{S("Budapest I."), S("Győr"), S("Hódmezővásárhely"), S("Szeged"),
                                 S("Szentendre")}));
    checkLocalitiesWhole();
  }

  // Pest is chosen and the dialog is cancelled. On the second opening both combos must be back at
  // "all" and all eight rows must be listed.
  void filtersStartAtAllEachTime() {
    QString county, country;
    int rows = -1;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), S("Pest")));
      click(d, "btnCancel");
    });
    formHelysegInput->Execute();
    whenModal("TformHelysegInput", [&](QDialog* d) {
      county = child<QComboBox>(d, "comboMegye")->currentText();
      country = child<QComboBox>(d, "comboOrszag")->currentText();
      rows = child<platform::DBGrid>(d, "gridHelyseg")->model()->rowCount();
      click(d, "btnCancel");
    });
    formHelysegInput->Execute();
    QCOMPARE(county, S("-- minden megye --"));
    QCOMPARE(country, S("-- minden ország --"));
    QCOMPARE(rows, 8);
  }

  // A "\b" in typed stands for one Backspace key. With postcode order, "6" meets 6000, 6720 and
  // 6800 and stops on the first, Határfalu (6000). "gyx" leaves the row on Győr, reached by "gy".
  // "szen\bg" ends as "szeg", which is Szeged.
  void search_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("found");
    QTest::newRow("name") << S("Helységnév") << S("sze") << S("Keresendő helység") << S("Szeged");
    QTest::newRow("name, longer") << S("Helységnév") << S("szen") << S("Keresendő helység")
                                  << S("Szentendre");
    QTest::newRow("name, Hungarian letters, any case")
        << S("Helységnév") << S("HÓD") << S("Keresendő helység") << S("Hódmezővásárhely");
    QTest::newRow("postcode") << S("Irányítószám") << S("68") << S("Keresendő irányítószám")
                              << S("Hódmezővásárhely");
    QTest::newRow("postcode, first of several") << S("Irányítószám") << S("6")
                                                << S("Keresendő irányítószám") << S("Határfalu");
    QTest::newRow("nothing matches: the row stays")
        << S("Helységnév") << S("gyx") << S("Keresendő helység") << S("Győr");
    QTest::newRow("backspace searches again")
        << S("Helységnév") << S("szen\bg") << S("Keresendő helység") << S("Szeged");
  }
  void search() {
    QFETCH(QString, sort);
    QFETCH(QString, typed);
    QFETCH(QString, label);
    QFETCH(QString, found);
    QString box, shownLabel, current;
    QStringList order;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      auto* sortCombo = child<QComboBox>(d, "comboSorrend");
      auto* keres = child<QLineEdit>(d, "keresMezo");
      // The box is pre-filled so the next check proves that changing the order empties it.
      keres->setText(S("előző"));
      QVERIFY(pick(sortCombo, sort));
      QVERIFY(keres->text().isEmpty());  // a new order empties the search
      shownLabel = child<QLabel>(d, "labelKeres")->text();
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      // Takes the postcode column under postcode order and the name column otherwise.
      order = column(grid, sort == S("Irányítószám") ? 0 : 1);
      grid->setFocus();
      // Keys go to the grid one at a time, and each "\b" becomes a real Backspace press.
      for (const QChar ch : typed) {
        if (ch == u'\b')
          QTest::keyClick(grid, Qt::Key_Backspace);
        else
          typeText(grid, QString(ch));
      }
      box = keres->text();
      current = currentLocality();
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
      click(d, "btnCancel");
    });
    formHelysegInput->Execute();
    // Each "\b" removes itself and the character before it. "szen\bg" becomes "szeg", which the
    // search box must show.
    QString expectedBox = typed;
    while (expectedBox.contains(u'\b')) {
      const int i = expectedBox.indexOf(u'\b');
      expectedBox.remove(i - 1, 2);
    }
    QCOMPARE(box, expectedBox);
    QCOMPARE(shownLabel, label);
    QCOMPARE(current, found);
    QStringList sorted = order;
    // Only the postcode order is compared with a plain string sort. For these four-digit
    // postcodes, string order and numeric order agree.
    if (sort == S("Irányítószám")) {
      std::sort(sorted.begin(), sorted.end());
      QCOMPARE(order, sorted);
    }
    // The caller finds it on the row the picker closed on.
    QCOMPARE(currentLocality(), found);
    checkLocalitiesWhole();
  }

  // "gr" matches Graz before Győr, because 'r' sorts before 'y'. Return in the grid takes the row,
  // so Execute reports true.
  void enterChooses() {
    whenModal("TformHelysegInput", [&](QDialog* d) {
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      grid->setFocus();
      typeText(grid, S("gr"));
      QTest::keyClick(grid, Qt::Key_Return);
    });
    QVERIFY(formHelysegInput->Execute());
    QCOMPARE(currentLocality(), S("Graz"));
    QCOMPARE(dm->cdsHelyseg->fieldByName(S("IRSZAM")).asString(), S("8010"));
    checkLocalitiesWhole();

    // Enter in the search box takes the row too.
    whenModal("TformHelysegInput", [&](QDialog* d) {
      auto* keres = child<QLineEdit>(d, "keresMezo");
      keres->setFocus();
      typeText(keres, S("győ"));
      QTest::keyClick(keres, Qt::Key_Return);
    });
    QVERIFY(formHelysegInput->Execute());
    QCOMPARE(currentLocality(), S("Győr"));
  }

  // The Ausztria filter lists Graz, Határfalu and Wien, and "w" lands on Wien. After OK the list
  // must be whole again and still stand on Wien.
  void chosenUnderAFilterIsFoundInTheWholeList() {
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboOrszag"), S("Ausztria")));
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      grid->setFocus();
      typeText(grid, S("w"));
      click(d, "btnOk");
    });
    QVERIFY(formHelysegInput->Execute());
    checkLocalitiesWhole();
    QCOMPARE(currentLocality(), S("Wien"));
  }

  // The row count is taken from the whole dataset before the picker opens. Neither the cancelled
  // add nor Minus may change it.
  void keypadKeys() {
    // Plus in the search box is text; in the grid it adds (here given up);
    // minus does nothing.
    const int before = dm->cdsHelyseg->recordCount();
    QString box;
    bool sheetShown = false;
    int rowsAfterMinus = -1;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      auto* keres = child<QLineEdit>(d, "keresMezo");
      keres->setFocus();
      QTest::keyClick(keres, Qt::Key_Plus, Qt::KeypadModifier);
      box = keres->text();
      auto* grid = child<platform::DBGrid>(d, "gridHelyseg");
      grid->setFocus();
      // Registered inside the picker's handler and before the key that opens the sheet. The
      // sheet's own handler answers it by cancelling.
      whenModal("TformHelysegAdatlap", [&](QDialog* sheet) {
        sheetShown = true;
        click(sheet, "btnCancel");
      });
      QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
      QVERIFY(d->isVisible());  // the picker stays
      QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
      rowsAfterMinus = grid->model()->rowCount();
      QCOMPARE(keres->text(), box);
      click(d, "btnCancel");
    });
    QVERIFY(!formHelysegInput->Execute());
    QCOMPARE(box, S("+"));
    QVERIFY(sheetShown);
    QCOMPARE(rowsAfterMinus, before);
    QCOMPARE(dm->cdsHelyseg->recordCount(), before);
  }

  // The county filter is Csongrád-Csanád, and the sheet is given the same county, so the new row
  // stays listed and sorts after Szeged. The sheet proposes Magyarország as the country.
  void newLocalityIsListedAndCanBeChosen() {
    QString proposedCountry;
    QStringList listed;
    QString currentAfterSave;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), S("Csongrád-Csanád")));
      whenModal("TformHelysegAdatlap", [&](QDialog* sheet) {
        proposedCountry = child<QComboBox>(sheet, "comboOrszag")->currentText();
        typeText(child<QWidget>(sheet, "editIrszam"), S("6726"));
        auto* name = child<QWidget>(sheet, "editHelyseg");
        name->setFocus();
        typeText(name, S("Újszeged"));
        QVERIFY(pick(child<QComboBox>(sheet, "comboMegye"), S("Csongrád-Csanád")));
        click(sheet, "btnOk");
      });
      click(d, "Button1");
      listed = column(child<platform::DBGrid>(d, "gridHelyseg"), 1);
      currentAfterSave = currentLocality();
      click(d, "btnOk");
    });
    QVERIFY(formHelysegInput->Execute());
    QCOMPARE(proposedCountry, S("Magyarország"));
    QCOMPARE(listed, (QStringList{S("Határfalu"), S("Hódmezővásárhely"), S("Szeged"),
                                  S("Újszeged")}));
    QCOMPARE(currentAfterSave, S("Újszeged"));
    QCOMPARE(currentLocality(), S("Újszeged"));
    QCOMPARE(dm->cdsHelyseg->fieldByName(S("IRSZAM")).asString(), S("6726"));
    // The saved row must carry a database id, not just the typed fields.
    QVERIFY(!dm->cdsHelyseg->fieldByName(S("ID_HELYSEG")).isNull());
    checkLocalitiesWhole();
    // Deletes the row again and refreshes, so tests that follow still see the eight seeded
    // localities.
    exec(S("DELETE FROM HELYSEG WHERE HELYSEG = 'Újszeged'"));
    dm->cdsHelyseg->refresh();
  }

  // A new locality the county filter would hide (no county given): the
  // list is shown whole again, on the new locality, and " Rendben"
  // chooses that one, not the row the list happened to stand on.
  void newLocalityOutsideTheFilterIsChosen() {
    QString currentAfterSave;
    QStringList listed;
    int countyAfterSave = -1;
    whenModal("TformHelysegInput", [&](QDialog* d) {
      QVERIFY(pick(child<QComboBox>(d, "comboMegye"), S("Csongrád-Csanád")));
      whenModal("TformHelysegAdatlap", [&](QDialog* sheet) {
        typeText(child<QWidget>(sheet, "editIrszam"), S("2344"));
        auto* name = child<QWidget>(sheet, "editHelyseg");
        name->setFocus();
        typeText(name, S("Dömsöd"));
        click(sheet, "btnOk");
      });
      click(d, "Button1");
      listed = column(child<platform::DBGrid>(d, "gridHelyseg"), 1);
      currentAfterSave = currentLocality();
      // A selectID of 0, together with Dömsöd appearing in the list, shows the county filter was
      // lifted for a row it would hide.
      countyAfterSave = child<TDBComboFilter>(d, "comboMegye")->selectID();
      click(d, "btnOk");
    });
    QVERIFY(formHelysegInput->Execute());
    QCOMPARE(dm->SelectValue(S("SELECT COUNT(*) FROM HELYSEG WHERE HELYSEG = 'Dömsöd'"), 0).toInt(),
             1);
    QVERIFY(listed.contains(S("Dömsöd")));
    QCOMPARE(countyAfterSave, 0);
    QCOMPARE(currentAfterSave, S("Dömsöd"));
    QCOMPARE(currentLocality(), S("Dömsöd"));
    QCOMPARE(dm->cdsHelyseg->fieldByName(S("IRSZAM")).asString(), S("2344"));
    checkLocalitiesWhole();
    // Removes the row again, so later tests keep the seeded data.
    exec(S("DELETE FROM HELYSEG WHERE HELYSEG = 'Dömsöd'"));
    dm->cdsHelyseg->refresh();
  }

  // ------------------------------------------------------------ BNO codes

  void codes() {
    // The default Kód order lists F100, F200, F329, G300, and "f3" lands on F329. Switching to
    // Megnevezés empties the box and uses byNev. There "alz" goes past "Alkohol…" to Alzheimer-kór
    // (G300). After closing, the index is byKod again.
    QStringList codes, names;
    QString label, sort, afterTyping, afterSortSwitch, box;
    whenModal("TformBNOInput", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), S("BNO KÓD VÁLASZTÁS"));
      auto* grid = child<platform::DBGrid>(d, "grid");
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
      codes = column(grid, 0);
      names = column(grid, 1);
      label = child<QLabel>(d, "labelKeres")->text();
      sort = child<QComboBox>(d, "comboSorrend")->currentText();
      QCOMPARE(child<QPushButton>(d, "Button1")->text(), S(" Új BNO kód"));
      typeText(grid, S("f3"));
      afterTyping = currentCode();
      QVERIFY(pick(child<QComboBox>(d, "comboSorrend"), S("Megnevezés")));
      box = child<QLineEdit>(d, "keresMezo")->text();
      QCOMPARE(dm->cdsBNO->indexName(), S("byNev"));
      grid->setFocus();
      typeText(grid, S("alz"));
      afterSortSwitch = currentCode();
      QTest::keyClick(grid, Qt::Key_Return);
    });
    QVERIFY(formBNOInput->Execute(0));
    QCOMPARE(codes, (QStringList{S("F100"), S("F200"), S("F329"), S("G300")}));
    QCOMPARE(names[0], S("Alkohol okozta zavar"));
    QCOMPARE(label, S("Keresendő"));
    QCOMPARE(sort, S("Kód"));
    QCOMPARE(afterTyping, S("F329"));
    QVERIFY(box.isEmpty());
    QCOMPARE(afterSortSwitch, S("G300"));
    QCOMPARE(dm->cdsBNO->indexName(), S("byKod"));
    QCOMPARE(currentCode(), S("G300"));
  }

  // The client's codes are checked under both closing buttons.
  void codesOfOneClient_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("Rendben") << true;
    QTest::newRow("Mégse") << false;
  }
  // Execute(1) lists only the codes linked to client 1 in UGYFELBNO, which are F329 and G300.
  // Ctrl+End lands on G300. Either way, all four codes return afterwards with the UGYFEL parameter
  // at 0. Only OK leaves the dataset on G300.
  void codesOfOneClient() {
    QFETCH(bool, choose);
    QStringList codes;
    whenModal("TformBNOInput", [&](QDialog* d) {
      auto* grid = child<platform::DBGrid>(d, "grid");
      codes = column(grid, 0);
      QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
      click(d, choose ? "btnOk" : "btnCancel");
    });
    QCOMPARE(formBNOInput->Execute(1), choose);
    QCOMPARE(codes, (QStringList{S("F329"), S("G300")}));
    // Every code is listed again afterwards, on the chosen one.
    QCOMPARE(dm->cdsBNO->recordCount(), 4);
    QCOMPARE(dm->cdsBNO->param(S("UGYFEL")).toInt(), 0);
    QCOMPARE(dm->cdsBNO->indexName(), S("byKod"));
    if (choose) QCOMPARE(currentCode(), S("G300"));
  }

  // Adding from the picker keeps it open. The new code F067 sorts first, becomes the current row,
  // and its name is read back from the table.
  void newCodeFromThePicker() {
    QStringList codes;
    bool stayed = false;
    whenModal("TformBNOInput", [&](QDialog* d) {
      whenModal("TformBNOAdatlap", [&](QDialog* sheet) {
        typeText(child<QWidget>(sheet, "editKod"), S("F067"));
        auto* name = child<QWidget>(sheet, "editNev");
        name->setFocus();
        typeText(name, S("Enyhe kognitív zavar"));
        click(sheet, "btnOk");
      });
      click(d, "Button1");
      stayed = d->isVisible();
      codes = column(child<platform::DBGrid>(d, "grid"), 0);
      click(d, "btnOk");
    });
    QVERIFY(formBNOInput->Execute(0));
    QVERIFY(stayed);
    QCOMPARE(codes, (QStringList{S("F067"), S("F100"), S("F200"), S("F329"), S("G300")}));
    QCOMPARE(currentCode(), S("F067"));
    QCOMPARE(dm->SelectValue(S("SELECT NEV FROM BNO WHERE KOD = 'F067'"), QString()).toString(),
             S("Enyhe kognitív zavar"));
  }
};

// Builds the application object that the dialogs need and runs every private slot in order. The
// moc include is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
