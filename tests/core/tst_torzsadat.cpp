// The reference-data hub and its data sheets against a real database: the
// hub is shown, pages are chosen in the tree, rows picked in the grids and
// the buttons clicked; the sheets that open are filled in and answered
// with their own buttons and keys.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "Alkalmazottadatlap.h"
#include "Biztos.h"
#include "Bnodatlap.h"
#include "DBDateTimePicker.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "ModalTest.h"
#include "Eletkortartomanydatlap.h"
#include "Helysegadatlap.h"
#include "Informacio.h"
#include "Orszagadatlap.h"
#include "Szolgaltatasadatlap.h"
#include "Szolgaltatasnevadatlap.h"
#include "Torzsadat.h"
#include "Udm.h"

namespace {

// Replaces the number of a numeric edit: its text is selected, then typed
// over (the edit takes only the keys of a number).
void retypeNumber(QWidget* w, const QString& text) {
  // Focus has to come first: the keys typed below go to the focused widget, and selectAll only
  // makes them replace the old number if this edit is the one receiving them.
  w->setFocus();
  // The cast assumes the widget passed in is a QLineEdit. Selecting all of it makes the first
  // typed digit replace the whole old value instead of being inserted into it.
  static_cast<QLineEdit*>(w)->selectAll();
  typeText(w, text);
}

// Builds a QString from UTF-8 bytes, so accented literals such as "Törlés" compare equal to the
// texts the widgets and the database return.
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Drives the reference-data hub as a user would. It clicks tree nodes, grid rows and buttons,
// answers the sheets that open through whenModal callbacks, and then checks both the on-screen
// lists and the database rows behind them.
class TestTorzsadat : public QObject {
  Q_OBJECT

 private:
  // Path of the database copy that this run opens and changes.
  QString dbFile_;
  // Owns the data module for the whole run; cleanupTestCase resets it after the hub is gone.
  std::unique_ptr<Tdm> dm_;
  // Texts the data module reports through openDm's message sink. cleanup fails the test function
  // if any are left over.
  QStringList messages_;  // dm's own messages
  // Texts passed to TformInformacio while its interceptor is set; tests compare them instead of
  // answering a real message box.
  QStringList shown_;     // message box texts
  // Each confirmation that was asked, stored as question and detail joined by '|', so a test can
  // check both in one comparison.
  QStringList asked_;     // confirmations: "question|detail"
  // What the TformBiztos interceptor answers. init sets it back to true before every test
  // function, so a "no" only lasts for the test that asks for it.
  bool answer_ = true;
  // Also stored in the program's formTorzsadat pointer. This object owns it and deletes it in
  // cleanupTestCase.
  TformTorzsadat* hub_ = nullptr;

  // The -1 default is what comes back when the query yields no value. Some callers read SORREND or
  // MAX(SORREND) through this helper, not just COUNT(*).
  int count(const QString& sql) { return dm->SelectValue(sql, -1).toInt(); }
  // On failure the SQL text itself becomes the failure message, so the statement that broke is
  // named in the log.
  void exec(const QString& sql) { QVERIFY2(dm->ExecSql(sql), qPrintable(sql)); }

  // Shows the page of a tree node by clicking it.
  void choosePage(int node) {
    // The tree's top-level nodes map to pages: 0 employees, 1 services, 2 codes, 3 countries, 4
    // localities, 5 age ranges.
    auto* tree = child<QTreeWidget>(hub_, "TreeView1");
    QTreeWidgetItem* item = tree->topLevelItem(node);
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport. The hub's
    // page switch then runs through the same mouse handling a user's click would.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
  }
  // Clicks the row of the page's grid whose column shows the text.
  bool pickRow(const char* grid, const QString& text, int column = 0) {
    // Looks the grid up in the whole hub by name, so it works whichever page is showing.
    auto* g = child<platform::DBGrid>(hub_, grid);
    QAbstractItemModel* m = g->model();
    // Linear scan of the visible rows; the first row whose text matches wins, so duplicate names
    // always pick the upper one.
    for (int r = 0; r < m->rowCount(); ++r) {
      const QModelIndex i = m->index(r, column);
      if (m->data(i).toString() != text) continue;
      // Scrolling first keeps visualRect inside the viewport. For a row below the fold the click
      // would otherwise land outside the visible area.
      g->scrollTo(i);
      // Selecting by mouse makes the grid move its dataset's current record, which is what the
      // hub's Modify and Delete buttons act on.
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
      return true;
    }
    // No matching row: nothing is clicked, and callers wrap the call in QVERIFY so a missing
    // fixture row stops the test.
    return false;
  }
  // Flattens every cell row by row. Two snapshots compare equal only if both row order and
  // contents are unchanged.
  QStringList allTexts(platform::DBGrid* g) {
    QAbstractItemModel* m = g->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 0; c < m->columnCount(); ++c) out << m->data(m->index(r, c)).toString();
    return out;
  }
  // One column's texts in display order, used for the order checks of the service moves and for
  // presence checks after a delete.
  QStringList gridTexts(const char* grid, int column = 0) {
    QAbstractItemModel* m = child<platform::DBGrid>(hub_, grid)->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->data(m->index(r, column)).toString();
    return out;
  }

  // The services as the upgrade leaves them: 1, 2, 3, 3, 4, 5.
  void resetServices() {
    // Keeps only the six services the upgrade provides. Rows added by earlier tests, such as "Új
    // szolgáltatás" or id 50, are dropped so the order tests start alike.
    exec(S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS NOT IN (1, 100, 101, 102, 103, 104)"));
    // Service 1 gets 3 on purpose, so two services share 3 (ids 1 and 102) and the tie case is
    // always present.
    exec(S("UPDATE SZOLGALTATAS SET SORREND = 3 WHERE ID_SZOLGALTATAS = 1"));
    // id - 99 maps 100→1, 101→2, 102→3, 103→4, 104→5.
    for (int id = 100; id <= 104; ++id)
      exec(QStringLiteral("UPDATE SZOLGALTATAS SET SORREND = %1 WHERE ID_SZOLGALTATAS = %2")
               .arg(id - 99)
               .arg(id));
    // The grid shows the dataset, not the table, so the direct SQL only becomes visible after a
    // refresh.
    dm->cdsSzolgaltatas->refresh();
  }

 private Q_SLOTS:
  void initTestCase() {
    // Set before any form is built, so widgets created below format numbers and dates with
    // Hungarian rules.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Started before any form exists, so every modal window the tests open can be caught by
    // whenModal.
    watchModals();
    dbFile_ = testdb::copyOfUpgraded(QStringLiteral("torzsadat"));
    // The data module's own messages land in messages_, which cleanup requires to be empty after
    // each test function.
    dm_ = testdb::openDm(dbFile_, &messages_);
    // The sheets are created into the program's global pointers before the hub is constructed; the
    // hub is made last.
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    formAlkalmazottAdatlap = new TformAlkalmazottAdatlap;
    formSzolgaltatasAdatlap = new TformSzolgaltatasAdatlap;
    formSzolgaltatasNevAdatlap = new TformSzolgaltatasNevAdatlap;
    formBNOAdatlap = new TformBNOAdatlap;
    formOrszagAdatlap = new TformOrszagAdatlap;
    formHelysegAdatlap = new TformHelysegAdatlap;
    formEletkorTartomanyAdatlap = new TformEletkorTartomanyAdatlap;
    // The same object is kept in the global and in hub_, so the program's code and the tests act
    // on one hub.
    formTorzsadat = hub_ = new TformTorzsadat;
    // Message boxes are recorded instead of shown, so no real window blocks the event loop.
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    // Confirmations are recorded as "question|detail" and answered with answer_, so each test
    // decides Yes or No up front.
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked_ << q + u'|' + d;
      return answer_;
    };

    // A client with one care row that uses an employee, a service and a
    // code; and a locality in a second country.
    exec(S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Kiss Anna')"));
    // Employee 2 has no diary rows; employeeStatus edits this one, while employee 1 stays
    // referenced.
    exec(S("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (2, 'Nagy Béla')"));
    // Code 1 (F200) is used in the diary row below, so deleting it is refused; code 2 is not used
    // there.
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F200', 'Paranoid schizophrenia')"));
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F329', 'Depressziós epizód')"));
    exec(S("INSERT INTO UGYFEL (ID_UGYFEL, NEV) VALUES (1, 'Próba Péter')"));
    // This one diary row references employee 1, code 1 and service 101, which makes those three
    // the guarded rows in deleteGuarded.
    exec(S("INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
           "MENNYISEG) VALUES (1, 1, 1, 101, '2024-03-01', 30)"));
    // Country 2 gets the locality Graz below, so it cannot be deleted. Country 3 has no localities
    // and newLocality uses it as the default.
    exec(S("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (2, 'Ausztria')"));
    exec(S("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (3, 'Szlovákia')"));
    exec(S("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG, ID_ORSZAG) "
           "VALUES (1, '7000', 'Graz', 2)"));
    // County 6 and country 1 are taken to exist already in the upgraded copy.
    exec(S("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG, ID_MEGYE, ID_ORSZAG) "
           "VALUES (2, '6720', 'Szeged', 6, 1)"));
    // Code 50 (made by the test that needs it) is one of the client's codes
    // (its period), not in the diary.
    exec(S("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1, 50)"));
    // Puts the key generators above the explicit keys 1–3 inserted here, so rows the sheets create
    // do not clash with them.
    exec(S("SET GENERATOR GEN_HELYSEG TO 10"));
    exec(S("SET GENERATOR GEN_ORSZAG TO 10"));
    exec(S("SET GENERATOR GEN_ALKALMAZOTT TO 10"));
    exec(S("SET GENERATOR GEN_BNO TO 10"));
    // Every dataset the hub shows is re-read after the direct inserts; until then the grids would
    // not list the new rows.
    for (auto* ds : {dm->cdsAlkalmazott, dm->cdsBNO, dm->cdsOrszag, dm->cdsHelyseg,
                     dm->cdsSzolgaltatas, dm->cdsEletkorTartomany})
      ds->refresh();
    hub_->show();
    // Waiting until the hub is exposed ensures that the coordinate clicks in later tests hit real,
    // laid-out widgets.
    QVERIFY(QTest::qWaitForWindowExposed(hub_));
  }
  void cleanupTestCase() {
    // Interceptors capture this object, so they are cleared before anything is torn down.
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    // The hub is deleted before the data module is released.
    delete hub_;
    formTorzsadat = nullptr;
    dm_.reset();
    // The global dm is nulled after its owner has destroyed it, so nothing later reaches the freed
    // module through it.
    dm = nullptr;
  }
  void init() {
    // generation is advanced once per test function, before that test's state is cleared.
    ++generation;
    shown_.clear();
    asked_.clear();
    messages_.clear();
    // Every test function starts out answering "yes" to confirmations.
    answer_ = true;
  }
  void cleanup() {
    // A window left open by the previous test would otherwise be answered by the next one's
    // callback; the flag is reset so only one test fails.
    QVERIFY2(!unansweredModal, "a window was left unanswered");
    unansweredModal = false;
    // Every operation leaves its dataset browsing, nothing pending.
    for (auto* ds : {dm->cdsAlkalmazott, dm->cdsBNO, dm->cdsOrszag, dm->cdsHelyseg,
                     dm->cdsSzolgaltatas, dm->cdsEletkorTartomany}) {
      // Checked after every test function: a sheet or a delete that left a dataset in Insert or
      // Edit, or with cached updates, fails here with the dataset's name.
      QCOMPARE(ds->state(), platform::ClientDataSet::State::Browse);
      QVERIFY2(!ds->updatesPending(), qPrintable(ds->objectName()));
    }
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  // ------------------------------------------------------------ pages

  void pages_data() {
    // node is the tree index, page the tab's object name, banner the header label's text. buttons
    // holds "objectName|text" pairs that pages() splits at '|'.
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("nodeText");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("buttons");
    // Node texts end in a space and button texts begin with one, because they are compared exactly
    // as the widgets hold them.
    QTest::newRow("employees") << 0 << S("Alkalmazottak ") << "tabAlkalmazott" << S("Alkalmazottak")
                               << "gridAlkalmazott" << QStringList{S("Megnevezés"), S("Állapot")}
                               << QStringList{S("BitBtn7| Új alkalmazott"), S("BitBtn8| Módosítás"),
                                              S("BitBtn9| Törlés")};
    QTest::newRow("services") << 1 << S("Szolgáltatások ") << "tabSzolgaltatas"
                              << S("Szolgáltatások") << "gridSzolgaltatas"
                              << QStringList{S("Megnevezés")}
                              << QStringList{S("BitBtn10| Új szolgáltatás"),
                                             S("BitBtn11| Módosítás"), S("BitBtn12| Törlés")};
    QTest::newRow("codes") << 2 << S("BNO kódok ") << "tabBNO" << S("BNO kódok") << "gridBNO"
                           << QStringList{S("Kód"), S("Megnevezés"), S("BNOSZOVEG")}
                           << QStringList{S("BitBtn4| Új BNO"), S("BitBtn5| Módosítás"),
                                          S("BitBtn6| Törlés")};
    QTest::newRow("countries") << 3 << S("Országok ") << "tabOrszag" << S("Országok")
                               << "gridOrszag" << QStringList{S("Megnevezés")}
                               << QStringList{S("BitBtn1| Új ország"), S("BitBtn2| Módosítás"),
                                              S("BitBtn3| Törlés")};
    QTest::newRow("localities") << 4 << S("Helységek ") << "tabHelyseg" << S("Helységek")
                                << "gridHelyseg"
                                << QStringList{S("Ir.szám"), S("Helység"), S("Megye"), S("Ország")}
                                << QStringList{S("BitBtn28| Új helység"), S("BitBtn29| Módosítás"),
                                               S("BitBtn30| Törlés")};
    QTest::newRow("age ranges") << 5 << S("Életkor tartományok ") << "tabEletkor"
                                << S("Életkor tartományok") << "gridEletkor"
                                << QStringList{S("Megnevezés"), S("Tól"), S("Ig")}
                                << QStringList{S("BitBtn13| Új tartomány"),
                                               S("BitBtn14| Módosítás"), S("BitBtn15| Törlés")};
  }
  void pages() {
    QFETCH(int, node);
    QFETCH(QString, nodeText);
    QFETCH(QString, page);
    QFETCH(QString, banner);
    QFETCH(QString, grid);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, buttons);

    auto* tree = child<QTreeWidget>(hub_, "TreeView1");
    // The tree node's label is checked before it is clicked, so a reordered tree fails here
    // instead of on the wrong page.
    QCOMPARE(tree->topLevelItem(node)->text(0), nodeText);
    choosePage(node);
    // Clicking node n must select page n; the hub's PageIndex is the index the tree click
    // produced.
    QCOMPARE(hub_->PageIndex(), node);
    auto* pages = child<QTabWidget>(hub_, "page");
    QCOMPARE(pages->currentWidget()->objectName(), page);
    // The tab bar stays hidden, so the tree is the only way to change pages.
    QVERIFY(!pages->tabBar()->isVisible());
    QWidget* tab = pages->currentWidget();
    // The banner widget is named "Ablaknev" plus the node number, and its caption is read through
    // its "Text" property, not a QLabel text.
    QCOMPARE(child<QWidget>(tab, qPrintable(QStringLiteral("Ablaknev%1").arg(node)))
                 ->property("Text")
                 .toString(),
             banner);
    // Headers are read from the grid's model, so hidden or reordered columns show up as a
    // mismatch.
    auto* g = child<platform::DBGrid>(tab, qPrintable(grid));
    QStringList titles;
    for (int c = 0; c < g->model()->columnCount(); ++c)
      titles << g->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(titles, columns);
    for (const QString& b : buttons) {
      const QStringList parts = b.split(u'|');
      // parts[0] is the button's object name and parts[1] its expected caption, leading space
      // included.
      QCOMPARE(child<QPushButton>(tab, qPrintable(parts[0]))->text(), parts[1]);
    }
  }

  void escClosesAndTheLastPageComesBack() {
    // Starts at -1, so if the second opening never happens the comparison with 4 fails.
    int shownPage = -1;
    // The hub is hidden so that Execute can show it again as a modal dialog.
    hub_->hide();
    // Registered before Execute, because Execute does not return until the dialog closes and the
    // callback runs inside its loop.
    whenModal("TformTorzsadat", [&](QDialog* d) {
      choosePage(4);
      // Escape on the tree closes the modal hub after page 4 has been chosen.
      QTest::keyClick(child<QTreeWidget>(d, "TreeView1"), Qt::Key_Escape);
    });
    hub_->Execute();
    QVERIFY(!hub_->isVisible());
    // On the second opening the hub must come back on the localities page, with that tree node
    // current and the tree focused.
    whenModal("TformTorzsadat", [&](QDialog* d) {
      shownPage = child<QTabWidget>(d, "page")->currentIndex();
      QCOMPARE(child<QTreeWidget>(d, "TreeView1")->currentItem()->text(0), S("Helységek "));
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "TreeView1"));
      click(d, "btnClose");
    });
    hub_->Execute();
    // Read inside the callback, because the dialog has closed by the time Execute returns.
    QCOMPARE(shownPage, 4);
    // Shown again as a plain window, because the following tests click it directly.
    hub_->show();
    QVERIFY(QTest::qWaitForWindowExposed(hub_));
  }

  // ------------------------------------------------------------ deleting

  void deleteGuarded_data() {
    // Each case names a row that is still referenced: through the diary row from initTestCase, or
    // for Ausztria through the locality Graz.
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("countSql");
    QTest::newRow("employee in the diary")
        << 0 << "gridAlkalmazott" << "BitBtn9" << S("Kiss Anna") << 0
        << S("Az alkalmazott nem törölhető!") << "SELECT COUNT(*) FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 1";
    QTest::newRow("service in the diary")
        << 1 << "gridSzolgaltatas" << "BitBtn12" << S("Tanácsadás") << 0
        << S("A szolgáltatás nem törölhető!") << "SELECT COUNT(*) FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 101";
    QTest::newRow("code in the diary")
        << 2 << "gridBNO" << "BitBtn6" << S("F200") << 0 << S("A BNO kód nem törölhető!")
        << "SELECT COUNT(*) FROM BNO WHERE ID_BNO = 1";
    QTest::newRow("country of a locality")
        << 3 << "gridOrszag" << "BitBtn3" << S("Ausztria") << 0 << S("Az ország nem törölhető!")
        << "SELECT COUNT(*) FROM ORSZAG WHERE ID_ORSZAG = 2";
  }
  void deleteGuarded() {
    QFETCH(int, node);
    QFETCH(QString, grid);
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QString, refusal);
    QFETCH(QString, countSql);

    choosePage(node);
    QVERIFY(pickRow(qPrintable(grid), name, column));
    // Row count taken before the click, to prove the refused delete removed nothing from the list
    // either.
    const int rows = child<platform::DBGrid>(hub_, qPrintable(grid))->model()->rowCount();
    click(hub_, qPrintable(button));
    QCOMPARE(shown_, QStringList{refusal});
    // The refusal must come without a confirmation being asked first.
    QVERIFY(asked_.isEmpty());  // refused before any question
    // The row is still in the table: exactly one match for its key.
    QCOMPARE(count(countSql), 1);
    QCOMPARE(child<platform::DBGrid>(hub_, qPrintable(grid))->model()->rowCount(), rows);
  }

  void deleteAsks_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("insertSql");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("countSql");
    QTest::addColumn<bool>("yes");
    // The loop makes every case twice, first all the "yes" rows, then all the "no" rows.
    for (const bool yes : {true, false}) {
      const char* tag = yes ? ", Igen" : ", Nem";
      QTest::newRow(qPrintable(QStringLiteral("employee") + tag))
          << 0 << "gridAlkalmazott" << "BitBtn9"
          << "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (50, 'Törlendő Tamás')"
          << S("Törlendő Tamás") << 0 << S("Biztos, hogy törli az alkalmazottat?")
          << S("Törlendő Tamás") << "SELECT COUNT(*) FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 50" << yes;
      QTest::newRow(qPrintable(QStringLiteral("service") + tag))
          << 1 << "gridSzolgaltatas" << "BitBtn12"
          << "INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (50, 'Törlendő', 90)"
          << S("Törlendő") << 0 << S("Biztos, hogy törli a szolgáltatást?") << S("Törlendő")
          << "SELECT COUNT(*) FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 50" << yes;
      // A code neither in the diary nor in a client's periods.
      QTest::newRow(qPrintable(QStringLiteral("code in no use") + tag))
          << 2 << "gridBNO" << "BitBtn6"
          << "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (51, 'Z998', 'Törlendő kód')"
          << S("Z998") << 0 << S("Biztos, hogy törli a BNO kódot?") << S("Törlendő kód")
          << "SELECT COUNT(*) FROM BNO WHERE ID_BNO = 51" << yes;
      QTest::newRow(qPrintable(QStringLiteral("country") + tag))
          << 3 << "gridOrszag" << "BitBtn3"
          << "INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (50, 'Törlendő ország')"
          << S("Törlendő ország") << 0 << S("Biztosan törli az országot?") << S("Törlendő ország")
          << "SELECT COUNT(*) FROM ORSZAG WHERE ID_ORSZAG = 50" << yes;
      // Localities are picked and checked in column 1, the name, because column 0 holds the
      // postcode.
      QTest::newRow(qPrintable(QStringLiteral("locality") + tag))
          << 4 << "gridHelyseg" << "BitBtn30"
          << "INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG, ID_ORSZAG) VALUES (50, '9999', "
             "'Törlendőfalva', 1)"
          << S("Törlendőfalva") << 1 << S("Biztos, hogy törli a helységet?") << S("Törlendőfalva")
          << "SELECT COUNT(*) FROM HELYSEG WHERE ID_HELYSEG = 50" << yes;
      QTest::newRow(qPrintable(QStringLiteral("age range") + tag))
          << 5 << "gridEletkor" << "BitBtn15"
          << "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
             "VALUES (50, 'Törlendő kor', 200, 210)"
          << S("Törlendő kor") << 0 << S("Biztos, hogy törli?") << S("Törlendő kor")
          << "SELECT COUNT(*) FROM ELETKOR_TARTOMANY WHERE ID_ELETKOR_TARTOMANY = 50" << yes;
    }
  }
  void deleteAsks() {
    QFETCH(int, node);
    QFETCH(QString, grid);
    QFETCH(QString, button);
    QFETCH(QString, insertSql);
    QFETCH(QString, name);
    QFETCH(int, column);
    QFETCH(QString, question);
    QFETCH(QString, detail);
    QFETCH(QString, countSql);
    QFETCH(bool, yes);

    // The "no" row runs after the matching "yes" row has deleted the record, so the record is
    // inserted again only when it is missing.
    if (count(countSql) == 0) exec(insertSql);
    // All lists are re-read, so the freshly inserted row appears in whichever grid the case uses.
    for (auto* ds : {dm->cdsAlkalmazott, dm->cdsBNO, dm->cdsOrszag, dm->cdsHelyseg,
                     dm->cdsSzolgaltatas, dm->cdsEletkorTartomany})
      ds->refresh();
    choosePage(node);
    QVERIFY(pickRow(qPrintable(grid), name, column));
    // The interceptor returns this, so the delete goes ahead only for the "yes" rows.
    answer_ = yes;
    click(hub_, qPrintable(button));
    // Exactly one confirmation, with the row's name or description as its detail.
    QCOMPARE(asked_, QStringList{question + u'|' + detail});
    QVERIFY(shown_.isEmpty());
    // yes → the row is gone (0); no → it is still there (1).
    QCOMPARE(count(countSql), yes ? 0 : 1);
    // The grid must agree with the table: the name is listed only when the delete was declined.
    QCOMPARE(gridTexts(qPrintable(grid), column).contains(name), !yes);
  }

  void deleteRefusedByTheDatabaseIsReported() {
    // A locality the database will not let go (as another program's
    // reference would): the row stays in the list and the reason is shown.
    exec(S("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (60, '1111', 'Maradó')"));
    // The trigger raises this exception only for key 60, so any other locality is deleted
    // normally.
    exec(S("CREATE EXCEPTION E_MARADO 'A helyseg nem torolheto (proba)'"));
    exec(S("CREATE TRIGGER HELYSEG_MARADO FOR HELYSEG BEFORE DELETE AS BEGIN "
           "IF (OLD.ID_HELYSEG = 60) THEN EXCEPTION E_MARADO; END"));
    dm->cdsHelyseg->refresh();
    choosePage(4);
    QVERIFY(pickRow("gridHelyseg", S("Maradó"), 1));
    click(hub_, "BitBtn30");
    // The user is asked once and says yes; it is the database, not the hub's own checks, that then
    // refuses.
    QCOMPARE(asked_.size(), 1);
    QCOMPARE(shown_.size(), 1);
    // The exception's text must reach the user in the message shown.
    QVERIFY2(shown_[0].contains(S("A helyseg nem torolheto (proba)")), qPrintable(shown_[0]));
    // The row stays in the list after the failed delete instead of disappearing until the next
    // refresh.
    QVERIFY(gridTexts("gridHelyseg", 1).contains(S("Maradó")));
    QCOMPARE(count(S("SELECT COUNT(*) FROM HELYSEG WHERE ID_HELYSEG = 60")), 1);
  }

  void deleteOnEmptyListDoesNothing() {
    // With no age ranges left, the page has no current record.
    exec(S("DELETE FROM ELETKOR_TARTOMANY"));
    dm->cdsEletkorTartomany->refresh();
    choosePage(5);
    // Delete and then Modify on the empty list: neither may ask or show anything. cleanup then
    // checks the dataset is still browsing and no window was left open.
    click(hub_, "BitBtn15");
    click(hub_, "BitBtn14");
    QVERIFY(asked_.isEmpty());
    QVERIFY(shown_.isEmpty());
  }

  // ------------------------------------------------------------ new rows

  void newAgeRangeProposal_data() {
    QTest::addColumn<QString>("setupSql");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Empty table: both proposed bounds are 0.
    QTest::newRow("empty table") << "DELETE FROM ELETKOR_TARTOMANY" << 0 << 0;
    // The ranges are inserted with the higher one first. The proposal 65 follows the largest upper
    // bound, 64, whatever the insert order.
    QTest::newRow("after 18-64")
        << "EXECUTE BLOCK AS BEGIN DELETE FROM ELETKOR_TARTOMANY; INSERT INTO ELETKOR_TARTOMANY "
           "(NEV, ELETKOR_TOL, ELETKOR_IG) VALUES ('Felnőtt', 18, 64); INSERT INTO ELETKOR_TARTOMANY "
           "(NEV, ELETKOR_TOL, ELETKOR_IG) VALUES ('Fiatal', 0, 17); END"
        << 65 << 65;
  }
  void newAgeRangeProposal() {
    QFETCH(QString, setupSql);
    QFETCH(int, from);
    QFETCH(int, to);
    // EXECUTE BLOCK lets the delete and both inserts run as a single ExecSql call.
    exec(setupSql);
    dm->cdsEletkorTartomany->refresh();
    choosePage(5);
    QString tol, ig;
    // The sheet's proposals are captured before anything is typed, so they are the values the
    // sheet opened with.
    whenModal("TformEletkorTartomanyAdatlap", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), S("ÉLETKOR TARTOMÁNY ADATLAP"));
      tol = child<QLineEdit>(d, "editTol")->text();
      ig = child<QLineEdit>(d, "editIg")->text();
      // A new range opens with the name focused, so typing goes straight into it.
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "editNev"));
      typeText(child<QWidget>(d, "editNev"), S("Idős"));
      click(d, "btnOk");
    });
    click(hub_, "BitBtn13");
    QCOMPARE(tol, QString::number(from));
    QCOMPARE(ig, QString::number(to));
    platform::SqlParams p;
    p.set(S("NEV"), S("Idős"));
    QVariantList row;
    // The row is read back by its name; the bounds saved must be exactly the ones proposed.
    QVERIFY(dm->SelectRow(QStringLiteral("SELECT ELETKOR_TOL, ELETKOR_IG FROM ELETKOR_TARTOMANY "
                                         "WHERE NEV = 'Idős'"),
                          row, 2));
    QCOMPARE(row[0].toInt(), from);
    QCOMPARE(row[1].toInt(), to);
    // Read back with its key, and current.
    QCOMPARE(dm->cdsEletkorTartomany->fieldByName(S("NEV")).asString(), S("Idős"));
    QVERIFY(!dm->cdsEletkorTartomany->fieldByName(S("ID_ELETKOR_TARTOMANY")).isNull());
  }

  void ageRangeEndingBeforeItStartsIsRefused() {
    // The table is emptied so that the single-row read-back below can only find the row this test
    // creates.
    exec(S("DELETE FROM ELETKOR_TARTOMANY"));
    dm->cdsEletkorTartomany->refresh();
    choosePage(5);
    bool stayedOpen = false;
    whenModal("TformEletkorTartomanyAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editNev"), S("Fordított"));
      // 30 to 20 ends before it starts; this is the case the sheet must refuse.
      retypeNumber(child<QWidget>(d, "editTol"), S("30"));
      retypeNumber(child<QWidget>(d, "editIg"), S("20"));
      click(d, "btnOk");
      // Captured right after Rendben: a refused sheet must still be showing.
      stayedOpen = d->isVisible();
      QCOMPARE(shown_, QStringList{S(TformEletkorTartomanyAdatlap::BadRangeText)});
      // Only the upper bound is corrected, 20 → 39, so the saved 30 proves the first value was
      // kept through the refusal.
      retypeNumber(child<QWidget>(d, "editIg"), S("39"));
      click(d, "btnOk");
    });
    click(hub_, "BitBtn13");
    QVERIFY(stayedOpen);
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT ELETKOR_TOL, ELETKOR_IG FROM ELETKOR_TARTOMANY"), row, 2));
    QCOMPARE(row[0].toInt(), 30);
    QCOMPARE(row[1].toInt(), 39);
  }

  void newLocality() {
    // The options' default country is proposed; without a name the sheet
    // says so and stays open, nothing half-added behind it.
    exec(S("UPDATE OPCIO SET ALAPORSZAG = 3"));
    // The options dataset is refreshed too, because the sheet reads the default from it rather
    // than from the table.
    dm->cdsOpcio->refresh();
    dm->cdsHelyseg->refresh();
    // Count taken up front, to prove the first, refused Rendben inserted nothing.
    const int before = count(S("SELECT COUNT(*) FROM HELYSEG"));
    choosePage(4);
    QString country, county;
    bool stayedOpen = false;
    int rowsWhileOpen = -1;
    whenModal("TformHelysegAdatlap", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), S("HELYSÉG ADATLAP"));
      // Focus starts on the postcode, so the name is left empty on purpose by this test.
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "editIrszam"));
      country = child<QComboBox>(d, "comboOrszag")->currentText();
      typeText(child<QWidget>(d, "editIrszam"), S("92001"));
      click(d, "btnOk");
      stayedOpen = d->isVisible();
      // Counted while the sheet is still open: no half-saved row may exist in the table behind it.
      rowsWhileOpen = count(S("SELECT COUNT(*) FROM HELYSEG"));
      QCOMPARE(shown_, QStringList{S(TformHelysegAdatlap::MissingNameText)});
      // After the refusal the focus moves to the name field, ready for the missing value.
      QCOMPARE(QApplication::focusWidget(), child<QWidget>(d, "editHelyseg"));
      // Blanks are no name either.
      typeText(child<QWidget>(d, "editHelyseg"), S("  "));
      // The second refusal adds a second message, so two entries are expected in shown_ at the
      // end.
      click(d, "btnOk");
      QVERIFY(d->isVisible());
      retype(child<QWidget>(d, "editHelyseg"), S("Pozsony-Récse"));
      auto* megye = child<QComboBox>(d, "comboMegye");
      megye->setFocus();
      // Down arrow on the focused combo changes its current item the way a user's key would, not
      // by setting it in code.
      QTest::keyClick(megye, Qt::Key_Down);  // a user's pick
      county = megye->currentText();
      click(d, "btnOk");
    });
    click(hub_, "BitBtn28");
    QCOMPARE(country, S("Szlovákia"));
    QVERIFY(stayedOpen);
    QCOMPARE(rowsWhileOpen, before);
    QCOMPARE(shown_.size(), 2);
    QCOMPARE(count(S("SELECT COUNT(*) FROM HELYSEG")), before + 1);
    QVariantList row;
    // The LEFT JOIN keeps the row even without a county, so a missing county shows up as a failed
    // comparison, not a missing row.
    QVERIFY(dm->SelectRow(S("SELECT H.IRSZAM, H.ID_ORSZAG, M.NEV FROM HELYSEG H LEFT JOIN MEGYE M "
                            "ON M.ID_MEGYE = H.ID_MEGYE WHERE H.HELYSEG = 'Pozsony-Récse'"),
                          row, 3));
    QCOMPARE(row[0].toString(), S("92001"));
    QCOMPARE(row[1].toInt(), 3);
    // A non-empty pick proves the Down key really chose a county before the comparison below.
    QVERIFY(!county.isEmpty());
    QCOMPARE(row[2].toString(), county);
    // The new row is the current one and shows its looked-up names.
    QCOMPARE(dm->cdsHelyseg->fieldByName(S("HELYSEG")).asString(), S("Pozsony-Récse"));
    // ORSZAGNEV is a looked-up field: it must show the country's name right after the save,
    // without a refresh by the test.
    QCOMPARE(dm->cdsHelyseg->fieldByName(S("ORSZAGNEV")).asString(), S("Szlovákia"));
    // The default country is set back to 1 and re-read, so later locality tests see the usual
    // default.
    exec(S("UPDATE OPCIO SET ALAPORSZAG = 1"));
    dm->cdsOpcio->refresh();
  }

  void cancelLeavesTheListAsItWas_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("byEscape");
    // Both ways out are covered, the Mégse button and Escape in the edit, on both new and changed
    // rows.
    QTest::newRow("new employee, Mégse") << 0 << "BitBtn7" << "TformAlkalmazottAdatlap" << "editNev" << false;
    QTest::newRow("changed employee, Esc") << 0 << "BitBtn8" << "TformAlkalmazottAdatlap" << "editNev" << true;
    QTest::newRow("new code, Mégse") << 2 << "BitBtn4" << "TformBNOAdatlap" << "editNev" << false;
    QTest::newRow("changed country, Mégse") << 3 << "BitBtn2" << "TformOrszagAdatlap" << "editOrszag" << false;
    QTest::newRow("changed locality, Esc") << 4 << "BitBtn29" << "TformHelysegAdatlap" << "editHelyseg" << true;
    QTest::newRow("new service, Esc") << 1 << "BitBtn10" << "TformSzolgaltatasAdatlap" << "editNev" << true;
  }
  void cancelLeavesTheListAsItWas() {
    QFETCH(int, node);
    QFETCH(QString, button);
    QFETCH(QString, sheet);
    QFETCH(QString, edit);
    QFETCH(bool, byEscape);
    choosePage(node);
    // The page's grid is found as the first DBGrid on the current tab, and its dataset is the one
    // the sheet edits.
    auto* g = child<QTabWidget>(hub_, "page")->currentWidget()->findChild<platform::DBGrid*>();
    platform::ClientDataSet* ds = g->dataSet();
    // Moves to record 2 where there are two, so a cancel that moves the cursor back to the start
    // is caught by the recNo check.
    ds->setRecNo(std::min(2, ds->recordCount()));
    const int rows = ds->recordCount();
    const int current = ds->recNo();
    const QStringList texts = allTexts(g);
    bool seen = false;
    whenModal(qPrintable(sheet), [&](QDialog* d) {
      seen = true;
      // The edit is changed before cancelling, so a cancel that kept edits would leave the text
      // visible in the list or stored.
      retype(child<QWidget>(d, qPrintable(edit)), S("Elvetett szöveg"));
      if (byEscape)
        QTest::keyClick(child<QWidget>(d, qPrintable(edit)), Qt::Key_Escape);
      else
        click(d, "btnCancel");
    });
    click(hub_, qPrintable(button));
    QVERIFY(seen);
    // Cancel must leave the list exactly as it was: same count, same current record, same texts.
    QCOMPARE(ds->recordCount(), rows);
    QCOMPARE(ds->recNo(), current);
    QCOMPARE(allTexts(g), texts);
    // None of the five tables may hold the discarded text, whichever sheet was cancelled.
    QCOMPARE(count(S("SELECT COUNT(*) FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ALKALMAZOTT "
                     "WHERE NEV = 'Elvetett szöveg') OR EXISTS (SELECT 1 FROM BNO WHERE NEV = "
                     "'Elvetett szöveg') OR EXISTS (SELECT 1 FROM ORSZAG WHERE NEV = 'Elvetett "
                     "szöveg') OR EXISTS (SELECT 1 FROM HELYSEG WHERE HELYSEG = 'Elvetett szöveg') "
                     "OR EXISTS (SELECT 1 FROM SZOLGALTATAS WHERE NEV = 'Elvetett szöveg')")),
             0);
  }

  void rowRefusedByTheDatabaseComesBackOnTheSheet() {
    // The trigger refuses only the name 'Tiltott'; every other new country can be inserted.
    exec(S("CREATE EXCEPTION E_TILTOTT 'Ez az orszag nem veheto fel'"));
    exec(S("CREATE TRIGGER ORSZAG_TILTOTT FOR ORSZAG BEFORE INSERT AS BEGIN "
           "IF (NEW.NEV = 'Tiltott') THEN EXCEPTION E_TILTOTT; END"));
    choosePage(3);
    const int before = count(S("SELECT COUNT(*) FROM ORSZAG"));
    QString secondText;
    whenModal("TformOrszagAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editOrszag"), S("Tiltott"));
      // The inner callback is registered before Rendben is clicked, because after the refusal the
      // same sheet class opens again from inside this callback.
      whenModal("TformOrszagAdatlap", [&](QDialog* d2) {
        // Shown again with what was typed, after the reason.
        secondText = child<QLineEdit>(d2, "editOrszag")->text();
        retype(child<QWidget>(d2, "editOrszag"), S("Engedett"));
        click(d2, "btnOk");
      });
      // Clicking Rendben here sends the insert, which the trigger refuses, and the sheet opens
      // again.
      click(d, "btnOk");
    });
    click(hub_, "BitBtn1");
    // The reopened sheet shows what was typed, not an empty field.
    QCOMPARE(secondText, S("Tiltott"));
    // One message, carrying the trigger's exception text.
    QCOMPARE(shown_.size(), 1);
    QVERIFY2(shown_[0].contains(S("Ez az orszag nem veheto fel")), qPrintable(shown_[0]));
    // Only the corrected name 'Engedett' is stored: one row more than before.
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG")), before + 1);
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Engedett'")), 1);
    QCOMPARE(dm->cdsOrszag->fieldByName(S("NEV")).asString(), S("Engedett"));

    // Given up after the refusal: nothing is left behind.
    const int rows = dm->cdsOrszag->recordCount();
    whenModal("TformOrszagAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editOrszag"), S("Tiltott"));
      whenModal("TformOrszagAdatlap", [&](QDialog* d2) { click(d2, "btnCancel"); });
      click(d, "btnOk");
    });
    click(hub_, "BitBtn1");
    // Neither the list nor the table grows when the user gives up after the refusal.
    QCOMPARE(dm->cdsOrszag->recordCount(), rows);
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG")), before + 1);
  }

  // ------------------------------------------------------------ sheets

  void employeeStatus_data() {
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<bool>("checkedAtStart");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<bool>("ok");
    // stored is the STATUS read back; -1 there means NULL, because the read below passes -1 as its
    // default.
    QTest::addColumn<int>("stored");  // -1: NULL
    // Status 1 shows the box ticked; unticking it and saving stores 0.
    QTest::newRow("left, unticked, Rendben") << QVariant(1) << true << true << true << 0;
    QTest::newRow("left, unticked, Mégse") << QVariant(1) << true << true << false << 1;
    QTest::newRow("employed, ticked, Rendben") << QVariant(0) << false << true << true << 1;
    // A NULL status opens unticked and, saved as is, is stored as 0.
    QTest::newRow("no status reads as employed") << QVariant() << false << false << true << 0;
    // Mégse leaves a NULL status NULL even after the box was toggled.
    QTest::newRow("no status, Mégse keeps it empty") << QVariant() << false << true << false << -1;
  }
  void employeeStatus() {
    QFETCH(QVariant, status);
    QFETCH(bool, checkedAtStart);
    QFETCH(bool, toggle);
    QFETCH(bool, ok);
    QFETCH(int, stored);
    platform::SqlParams p;
    // The parameter is typed as Int, so an invalid QVariant binds as an integer NULL.
    p.set(S("STATUS"), status, QMetaType::Int);
    QVERIFY(dm->ExecSqlParams(S("UPDATE ALKALMAZOTT SET STATUS = :STATUS WHERE ID_ALKALMAZOTT = 2"), p));
    dm->cdsAlkalmazott->refresh();
    choosePage(0);
    QVERIFY(pickRow("gridAlkalmazott", S("Nagy Béla")));
    // Starts as the opposite of the expected value, so a sheet that never opened fails the
    // comparison below.
    bool wasChecked = !checkedAtStart;
    whenModal("TformAlkalmazottAdatlap", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), S("ALKALMAZOTT ADATLAP"));
      auto* check = child<QCheckBox>(d, "checkMegszunt");
      QCOMPARE(check->text(), S("Megszűnt alkalmazott"));
      wasChecked = check->isChecked();
      if (toggle) {
        check->setFocus();
        // Space on the focused box toggles it the way a user's key press would.
        QTest::keyClick(check, Qt::Key_Space);
      }
      click(d, ok ? "btnOk" : "btnCancel");
    });
    click(hub_, "BitBtn8");
    QCOMPARE(wasChecked, checkedAtStart);
    const QVariant v = dm->SelectValue(S("SELECT STATUS FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 2"), -1);
    QCOMPARE(v.toInt(), stored);
    // Whatever was answered, the edited employee stays the current record.
    QCOMPARE(dm->cdsAlkalmazott->fieldByName(S("NEV")).asString(), S("Nagy Béla"));
  }

  void serviceDates_data() {
    QTest::addColumn<QVariant>("from");
    QTest::addColumn<QVariant>("to");
    // Clicking the tick box switches a date on or off. pickFrom and pickTo are set only when
    // valid, after the ticking.
    QTest::addColumn<bool>("tickFrom");  // click the tick box
    QTest::addColumn<bool>("tickTo");
    QTest::addColumn<QDate>("pickFrom");  // date shown once ticked
    QTest::addColumn<QDate>("pickTo");
    QTest::addColumn<QVariant>("storedFrom");
    QTest::addColumn<QVariant>("storedTo");
    const QDate d1(2024, 1, 1), d2(2024, 12, 31);
    QTest::newRow("no dates stay empty") << QVariant() << QVariant() << false << false << QDate()
                                         << QDate() << QVariant() << QVariant();
    QTest::newRow("start ticked") << QVariant() << QVariant() << true << false << d1 << QDate()
                                  << QVariant(d1) << QVariant();
    // Both stored dates are switched off, and both must be saved as NULL.
    QTest::newRow("both unticked") << QVariant(d1) << QVariant(d2) << true << true << QDate()
                                   << QDate() << QVariant() << QVariant();
    // Ticking the end date of a service that has only a start adds 2024-12-31 and keeps the start.
    QTest::newRow("end ticked") << QVariant(d1) << QVariant() << false << true << QDate() << d2
                                << QVariant(d1) << QVariant(d2);
  }
  void serviceDates() {
    QFETCH(QVariant, from);
    QFETCH(QVariant, to);
    QFETCH(bool, tickFrom);
    QFETCH(bool, tickTo);
    QFETCH(QDate, pickFrom);
    QFETCH(QDate, pickTo);
    QFETCH(QVariant, storedFrom);
    QFETCH(QVariant, storedTo);
    platform::SqlParams p;
    // Typed as QDate, so an invalid QVariant binds as a date NULL.
    p.set(S("D1"), from, QMetaType::QDate);
    p.set(S("D2"), to, QMetaType::QDate);
    QVERIFY(dm->ExecSqlParams(
        S("UPDATE SZOLGALTATAS SET DATUM1 = :D1, DATUM2 = :D2 WHERE ID_SZOLGALTATAS = 103"), p));
    dm->cdsSzolgaltatas->refresh();
    choosePage(1);
    QVERIFY(pickRow("gridSzolgaltatas", S("Gondozás")));
    bool startChecked = false, endChecked = false;
    whenModal("TformSzolgaltatasAdatlap", [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), S("SZOLGÁLTATÁS ADATLAP"));
      auto* k = child<TDBDateTimePicker>(d, "dateKezdet");
      auto* v = child<TDBDateTimePicker>(d, "dateVege");
      // A picker opens ticked only when its column holds a date; the checks after the sheet closes
      // compare this with the stored value.
      startChecked = k->Checked();
      endChecked = v->Checked();
      if (tickFrom) QTest::mouseClick(k->checkBox(), Qt::LeftButton);
      if (tickTo) QTest::mouseClick(v->checkBox(), Qt::LeftButton);
      if (pickFrom.isValid()) k->setDate(pickFrom);
      if (pickTo.isValid()) v->setDate(pickTo);
      click(d, "btnOk");
    });
    click(hub_, "BitBtn11");
    QCOMPARE(startChecked, from.isValid());
    QCOMPARE(endChecked, to.isValid());
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT DATUM1, DATUM2 FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 103"),
                          row, 2));
    // NULL-ness is compared first; the date itself is compared only where a date is expected.
    QCOMPARE(row[0].isNull(), !storedFrom.isValid());
    QCOMPARE(row[1].isNull(), !storedTo.isValid());
    if (storedFrom.isValid()) QCOMPARE(row[0].toDate(), storedFrom.toDate());
    if (storedTo.isValid()) QCOMPARE(row[1].toDate(), storedTo.toDate());
  }

  void servicePeriodEndingBeforeItStartsIsRefused() {
    // The service starts 2024-06-01 and has no end, so the end picker opens unticked.
    exec(S("UPDATE SZOLGALTATAS SET DATUM1 = '2024-06-01', DATUM2 = NULL WHERE ID_SZOLGALTATAS = 103"));
    dm->cdsSzolgaltatas->refresh();
    choosePage(1);
    QVERIFY(pickRow("gridSzolgaltatas", S("Gondozás")));
    bool stayedOpen = false;
    whenModal("TformSzolgaltatasAdatlap", [&](QDialog* d) {
      auto* v = child<TDBDateTimePicker>(d, "dateVege");
      QTest::mouseClick(v->checkBox(), Qt::LeftButton);
      // 2024-05-31 is one day before the start, and the sheet must refuse it.
      v->setDate(QDate(2024, 5, 31));
      click(d, "btnOk");
      stayedOpen = d->isVisible();
      // An end equal to the start is accepted.
      v->setDate(QDate(2024, 6, 1));  // one day is a period
      click(d, "btnOk");
    });
    click(hub_, "BitBtn11");
    QVERIFY(stayedOpen);
    // Only the period message is shown, once, for the refused Rendben.
    QCOMPARE(shown_, QStringList{S(TformSzolgaltatasAdatlap::BadPeriodText)});
    QCOMPARE(dm->SelectValue(S("SELECT DATUM2 FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 103"), 0)
                 .toDate(),
             QDate(2024, 6, 1));
  }

  void printSettingsGoWithTheService_data() {
    QTest::addColumn<bool>("settingsOk");
    QTest::addColumn<bool>("serviceOk");
    // saved: the new print settings reach the table only when both the settings sheet and the
    // service sheet are answered with Rendben.
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("settings Mégse, service Rendben") << false << true << true << false;
    // Rendben on the settings sheet followed by Mégse on the service sheet discards the settings
    // as well.
    QTest::newRow("settings Rendben, service Mégse") << true << false << false << false;
    // Tabbed to, the button takes Enter as its own, not as "Rendben".
    QTest::newRow("Enter on the button; settings Rendben, service Rendben")
        << true << true << true << true;
  }
  void printSettingsGoWithTheService() {
    QFETCH(bool, settingsOk);
    QFETCH(bool, serviceOk);
    QFETCH(bool, saved);
    QFETCH(bool, byKeys);
    // Known old values, 'Régi' with 8 and 8, so both the saved and the discarded outcomes can be
    // told apart.
    exec(S("UPDATE SZOLGALTATAS SET RIPORT_NEV = 'Régi', NEGYEDEVES_OSZLOPINDEX = 8, "
           "FELEVES_OSZLOPINDEX = 8 WHERE ID_SZOLGALTATAS = 103"));
    dm->cdsSzolgaltatas->refresh();
    choosePage(1);
    QVERIFY(pickRow("gridSzolgaltatas", S("Gondozás")));
    QString shownName;
    whenModal("TformSzolgaltatasAdatlap", [&](QDialog* d) {
      // Registered inside the service sheet's callback, before the tool button is pressed, because
      // the settings sheet opens from the service sheet.
      whenModal("TformSzolgaltatasNevAdatlap", [&](QDialog* n) {
        QCOMPARE(n->windowTitle(), S("NYOMTATVÁNY BEÁLLÍTÁSOK"));
        auto* memo = child<QPlainTextEdit>(n, "memoNev");
        shownName = memo->toPlainText();
        // The settings sheet opens with the name memo focused and showing the service's current
        // print name.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(memo));
        retype(memo, S("Gondozás (új név)"));
        retypeNumber(child<QWidget>(n, "editNegyedeves"), S("11"));
        retypeNumber(child<QWidget>(n, "editFeleves"), S("12"));
        click(n, settingsOk ? "btnOk" : "btnCancel");
      });
      auto* button = child<QToolButton>(d, "SpeedButton1");
      if (byKeys) {
        // One Tab from the name edit must land on the tool button; the tab order is part of what
        // this case checks.
        pressOn(child<QWidget>(d, "editNev"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(button));
        // Return on the focused tool button opens the settings sheet instead of accepting the
        // service sheet.
        QTest::keyClick(button, Qt::Key_Return);
      } else {
        QTest::mouseClick(button, Qt::LeftButton);
      }
      click(d, serviceOk ? "btnOk" : "btnCancel");
    });
    click(hub_, "BitBtn11");
    QCOMPARE(shownName, S("Régi"));
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT RIPORT_NEV, NEGYEDEVES_OSZLOPINDEX, FELEVES_OSZLOPINDEX FROM "
                            "SZOLGALTATAS WHERE ID_SZOLGALTATAS = 103"),
                          row, 3));
    // Either all three new values are stored or all three old ones remain.
    QCOMPARE(row[0].toString(), saved ? S("Gondozás (új név)") : S("Régi"));
    QCOMPARE(row[1].toInt(), saved ? 11 : 8);
    QCOMPARE(row[2].toInt(), saved ? 12 : 8);
  }

  void sheetsSelectTheirFirstText_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("edit");
    // Each sheet opens with its first text edit focused and its whole text selected.
    QTest::newRow("country") << 3 << "BitBtn2" << "TformOrszagAdatlap" << S("ORSZÁG ADATLAP") << "editOrszag";
    QTest::newRow("code") << 2 << "BitBtn5" << "TformBNOAdatlap" << S("BNO ADATLAP") << "editKod";
    QTest::newRow("employee") << 0 << "BitBtn8" << "TformAlkalmazottAdatlap" << S("ALKALMAZOTT ADATLAP") << "editNev";
  }
  void sheetsSelectTheirFirstText() {
    QFETCH(int, node);
    QFETCH(QString, button);
    QFETCH(QString, sheet);
    QFETCH(QString, title);
    QFETCH(QString, edit);
    choosePage(node);
    auto* g = child<QTabWidget>(hub_, "page")->currentWidget()->findChild<platform::DBGrid*>();
    // The first record always exists and gives a non-empty text to edit.
    g->dataSet()->first();
    QString selected, text;
    bool fixed = false;
    whenModal(qPrintable(sheet), [&](QDialog* d) {
      QCOMPARE(d->windowTitle(), title);
      auto* e = child<QLineEdit>(d, qPrintable(edit));
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
      text = e->text();
      selected = e->selectedText();
      // Equal minimum and maximum sizes mean the sheet cannot be resized.
      fixed = d->minimumSize() == d->maximumSize();
      QVERIFY(child<QPushButton>(d, "btnOk")->isDefault());
      // Enter is "Rendben": the change is saved. (It fits the column: the
      // code's four characters are taken already.)
      typeText(e, text.chopped(1) + S("ő"));
      // Return in the edit acts as Rendben, because Rendben is the default button.
      QTest::keyClick(e, Qt::Key_Return);
    });
    click(hub_, qPrintable(button));
    QVERIFY(!text.isEmpty());
    // Equality of the selection with the full text proves all of it was selected when the sheet
    // opened.
    QCOMPARE(selected, text);
    QVERIFY(fixed);
    QVERIFY(shown_.isEmpty());
    // Put back what was there.
    whenModal(qPrintable(sheet), [&](QDialog* d) {
      retype(child<QWidget>(d, qPrintable(edit)), text);
      click(d, "btnOk");
    });
    click(hub_, qPrintable(button));
  }

  // ------------------------------------------------------------ order

  void moveService_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("orderAfter");
    // Query order breaks the tie of the two services numbered 3.
    const QStringList start{S("Megkeresés"), S("Tanácsadás"), S("Problémakezelés, tanácsadás"),
                            S("Esetkezelés"), S("Gondozás"), S("Készségfejlesztés")};
    // Moving the first up or the last down changes nothing.
    QTest::newRow("first up: nothing") << S("Megkeresés") << true << start;
    QTest::newRow("last down: nothing") << S("Készségfejlesztés") << false << start;
    // Moving up swaps the picked service with the one above it in the list.
    QTest::newRow("second up") << S("Tanácsadás") << true
                               << QStringList{S("Tanácsadás"), S("Megkeresés"),
                                              S("Problémakezelés, tanácsadás"), S("Esetkezelés"),
                                              S("Gondozás"), S("Készségfejlesztés")};
    QTest::newRow("fifth down") << S("Gondozás") << false
                                << QStringList{S("Megkeresés"), S("Tanácsadás"),
                                               S("Problémakezelés, tanácsadás"), S("Esetkezelés"),
                                               S("Készségfejlesztés"), S("Gondozás")};
  }
  void moveService() {
    QFETCH(QString, name);
    QFETCH(bool, up);
    QFETCH(QStringList, orderAfter);
    // Every case starts from the same six services and the same 1, 2, 3, 3, 4, 5 numbering.
    resetServices();
    choosePage(1);
    QVERIFY(pickRow("gridSzolgaltatas", name));
    // btnFelArkat moves the current service up and btnLeArkat moves it down.
    click(hub_, up ? "btnFelArkat" : "btnLeArkat");
    // The list and the database agree; the moved service stays selected.
    QCOMPARE(gridTexts("gridSzolgaltatas"), orderAfter);
    // The moved service is still the current record after the move.
    QCOMPARE(dm->cdsSzolgaltatas->fieldByName(S("NEV")).asString(), name);
    const int pos = orderAfter.indexOf(name);
    // Maps a list position to its SORREND: positions 0–2 give 1–3 and 3–5 give 3–5. For example,
    // Gondozás moved to position 5 must hold 5, and Tanácsadás moved to position 0 must hold 1.
    const int expectedOrder = pos <= 2 ? pos + 1 : pos;  // 1, 2, 3, 3, 4, 5
    platform::SqlParams p;
    p.set(S("NEV"), name);
    QCOMPARE(dm->SelectValueParams(S("SELECT SORREND FROM SZOLGALTATAS WHERE NEV = :NEV"), p, 0)
                 .toInt(),
             expectedOrder);
  }

  void newServiceCanBeMoved() {
    resetServices();
    // After the reset MAX(SORREND) is 5; count() returns that value here, not a count.
    const int last = count(S("SELECT MAX(SORREND) FROM SZOLGALTATAS"));
    choosePage(1);
    whenModal("TformSzolgaltatasAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editNev"), S("Új szolgáltatás"));
      click(d, "btnOk");
    });
    click(hub_, "BitBtn10");
    QVariantList row;
    QVERIFY(dm->SelectRow(S("SELECT SORREND, NEGYEDEVES_OSZLOPINDEX FROM SZOLGALTATAS WHERE NEV = "
                            "'Új szolgáltatás'"),
                          row, 2));
    // A new service is numbered one after the last (6 here) and gets 0 as its quarterly column
    // index.
    QCOMPARE(row[0].toInt(), last + 1);
    QCOMPARE(row[1].toInt(), 0);
    QCOMPARE(gridTexts("gridSzolgaltatas").constLast(), S("Új szolgáltatás"));
    QCOMPARE(dm->cdsSzolgaltatas->fieldByName(S("NEV")).asString(), S("Új szolgáltatás"));
    // The new service is still current, so the button moves it without picking a row.
    click(hub_, "btnFelArkat");
    // Moving up swaps the new service with the last one: it gets 5, and Készségfejlesztés moves to
    // the end.
    QCOMPARE(count(S("SELECT SORREND FROM SZOLGALTATAS WHERE NEV = 'Új szolgáltatás'")), last);
    QCOMPARE(gridTexts("gridSzolgaltatas").constLast(), S("Készségfejlesztés"));
    QCOMPARE(dm->cdsSzolgaltatas->fieldByName(S("NEV")).asString(), S("Új szolgáltatás"));
  }

  void serviceWithoutPlaceIsNotMoved() {
    // No SORREND is given, so this service has no place in the order.
    exec(S("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV) VALUES (70, 'Helyetlen')"));
    dm->cdsSzolgaltatas->refresh();
    choosePage(1);
    QVERIFY(pickRow("gridSzolgaltatas", S("Helyetlen")));
    click(hub_, "btnLeArkat");
    // The move is refused with one message, and the column stays NULL, read back as the -1
    // default.
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(dm->SelectValue(S("SELECT SORREND FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 70"), -1)
                 .toInt(),
             -1);
    // Removed again, so the next test's service list holds only the known rows.
    exec(S("DELETE FROM SZOLGALTATAS WHERE ID_SZOLGALTATAS = 70"));
    dm->cdsSzolgaltatas->refresh();
  }

  // ------------------------------------------------------------ keys

  void defaultCountryIsNotDeleted() {
    // A country without localities that the options propose for every new
    // locality: deleting it would leave new localities in a country that
    // is no more.
    exec(S("INSERT INTO ORSZAG (ID_ORSZAG, NEV) VALUES (40, 'Lengyelország')"));
    // Country 40 becomes the default, and it has no localities to protect it.
    exec(S("UPDATE OPCIO SET ALAPORSZAG = 40"));
    // Both the options and the countries list are re-read, so the hub sees the new default and the
    // new row.
    dm->cdsOpcio->refresh();
    dm->cdsOrszag->refresh();
    choosePage(3);
    QVERIFY(pickRow("gridOrszag", S("Lengyelország")));
    click(hub_, "BitBtn3");
    // The default country is refused before any question is asked.
    QCOMPARE(shown_, QStringList{S("Az ország nem törölhető!")});
    QVERIFY(asked_.isEmpty());
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE ID_ORSZAG = 40")), 1);
    QVERIFY(gridTexts("gridOrszag").contains(S("Lengyelország")));
    // The default is set back to country 1, so country 40 is now an ordinary country with no
    // localities.
    exec(S("UPDATE OPCIO SET ALAPORSZAG = 1"));
    dm->cdsOpcio->refresh();
    // No longer the default: it goes after the question.
    QVERIFY(pickRow("gridOrszag", S("Lengyelország")));
    click(hub_, "BitBtn3");
    // Asked once with the country's name as detail and, answered yes by default, the country is
    // deleted.
    QCOMPARE(asked_, QStringList{S("Biztosan törli az országot?|Lengyelország")});
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE ID_ORSZAG = 40")), 0);
  }

  void clientsCodeIsNotDeleted() {
    // A code only in a client's code periods, not in the diary: deleting it
    // would drop the period from the client's sheet.
    exec(S("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (50, 'Z999', 'Ügyfél kódja')"));
    // Code 50's only reference is the client-code row inserted in initTestCase.
    dm->cdsBNO->refresh();
    choosePage(2);
    QVERIFY(pickRow("gridBNO", S("Z999")));
    click(hub_, "BitBtn6");
    QCOMPARE(shown_, QStringList{S("A BNO kód nem törölhető!")});
    QVERIFY(asked_.isEmpty());
    QCOMPARE(count(S("SELECT COUNT(*) FROM BNO WHERE ID_BNO = 50")), 1);
    // The client's code row is untouched by the refused delete.
    QCOMPARE(count(S("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_BNO = 50")), 1);
    // Once the client is deleted (its periods stay behind, seen nowhere),
    // the code goes after the question.
    exec(S("UPDATE UGYFELBNO SET ID_UGYFEL = 99 WHERE ID_BNO = 50"));
    shown_.clear();
    answer_ = true;
    QVERIFY(pickRow("gridBNO", S("Z999")));
    click(hub_, "BitBtn6");
    // This time the delete goes through the question with the code's description as detail, and
    // the row is removed.
    QCOMPARE(asked_, QStringList{S("Biztos, hogy törli a BNO kódot?|Ügyfél kódja")});
    QCOMPARE(count(S("SELECT COUNT(*) FROM BNO WHERE ID_BNO = 50")), 0);
  }

  void dayCareWorkerIsNotDeleted() {
    // In day care every entry is written for worker 1: that worker stays
    // even before the first entry.
    exec(S("UPDATE NAPLO SET ID_ALKALMAZOTT = 2 WHERE ID_ALKALMAZOTT = 1"));
    // NAPPALI set to 1 selects day care in the options, which the hub reads through the refreshed
    // options dataset.
    exec(S("UPDATE OPCIO SET NAPPALI = 1"));
    dm->cdsOpcio->refresh();
    dm->cdsAlkalmazott->refresh();
    choosePage(0);
    QVERIFY(pickRow("gridAlkalmazott", S("Kiss Anna")));
    click(hub_, "BitBtn9");
    QCOMPARE(shown_, QStringList{S("Az alkalmazott nem törölhető!")});
    QVERIFY(asked_.isEmpty());
    QCOMPARE(count(S("SELECT COUNT(*) FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 1")), 1);
    // In home care worker 1 is a worker like the others.
    exec(S("UPDATE OPCIO SET NAPPALI = 0"));
    dm->cdsOpcio->refresh();
    // Home care now: the question must come, and it is answered no so that worker 1 stays for
    // later tests.
    answer_ = false;
    // Kiss Anna is still the current row, so the button acts on it without picking it again.
    click(hub_, "BitBtn9");
    QCOMPARE(asked_, QStringList{S("Biztos, hogy törli az alkalmazottat?|Kiss Anna")});
    QCOMPARE(count(S("SELECT COUNT(*) FROM ALKALMAZOTT WHERE ID_ALKALMAZOTT = 1")), 1);
    // The diary row is given back to worker 1, as initTestCase left it.
    exec(S("UPDATE NAPLO SET ID_ALKALMAZOTT = 1 WHERE ID_ALKALMAZOTT = 2"));
  }

  void listKeys() {
    // On the countries page: keypad plus adds, Enter modifies, keypad
    // minus deletes.
    exec(S("DELETE FROM ORSZAG WHERE NEV IN ('Kulcs', 'Kulcsos')"));
    dm->cdsOrszag->refresh();
    choosePage(3);
    auto* grid = child<platform::DBGrid>(hub_, "gridOrszag");
    // The grid takes the key clicks only while it has the focus, so the keys reach the hub's grid
    // handling.
    grid->setFocus();
    whenModal("TformOrszagAdatlap", [&](QDialog* d) {
      typeText(child<QWidget>(d, "editOrszag"), S("Kulcs"));
      click(d, "btnOk");
    });
    // The keypad modifier marks this as the keypad's plus key, the one that adds a row.
    QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Kulcs'")), 1);
    // The added country becomes current, so the following Enter modifies it.
    QCOMPARE(dm->cdsOrszag->fieldByName(S("NEV")).asString(), S("Kulcs"));

    whenModal("TformOrszagAdatlap", [&](QDialog* d) {
      auto* e = child<QLineEdit>(d, "editOrszag");
      QCOMPARE(e->text(), S("Kulcs"));
      // End moves the cursor to the end, dropping the selection, so the typed "os" is appended and
      // not typed over the selected text.
      QTest::keyClick(e, Qt::Key_End);
      typeText(e, S("os"));
      click(d, "btnOk");
    });
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Kulcsos'")), 1);

    // Keypad minus asks once; the default "yes" answer then deletes the current row.
    QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(asked_, QStringList{S("Biztosan törli az országot?|Kulcsos")});
    QCOMPARE(count(S("SELECT COUNT(*) FROM ORSZAG WHERE NEV = 'Kulcsos'")), 0);
  }
};

// Creates the application object and runs the private slots in declaration order, with each data
// function feeding its test.
QTEST_MAIN(TestTorzsadat)
#include "tst_torzsadat.moc"
