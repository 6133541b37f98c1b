// The client chooser by criteria and the query it builds from the marks.

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Udm.h"
#include "Udml.h"
#include "Ugyfelinputcheck.h"

using namespace diarytest;
using Marks = TformUgyfelInputCheck::Marks;
using MarkSet = TformUgyfelInputCheck::MarkSet;
using G = TformUgyfelInputCheck;

// Registers MarkSet as a metatype so that QTest::addColumn<MarkSet> and QFETCH can carry a whole
// mark set through a QVariant in the sql() table.
Q_DECLARE_METATYPE(MarkSet)

namespace {

// Every composed query starts with this column list. DISTINCT matters once the code tables are
// joined: a client with several matching codes would otherwise come back once per code.
const QString kSelect = QStringLiteral(
    "SELECT DISTINCT 1 AS BEJELOLVE, U.ID_UGYFEL, U.NEV, U.SZULETESINEV, U.TAJSZAM, U.IRSZAM, "
    "U.HELYSEG, U.CIM, U.SORSZAM, U.SZULONEV, U.BELEPES, U.SZULETESIIDO, U.NYILVANTARTASI_SZAM ");
// The leading space separates the last WHERE term from ORDER BY, since the composer ends its terms
// with a space.
const QString kOrder = QStringLiteral(" ORDER BY U.NEV ");

// Copies `m` and sets one group's include and exclude lists in the copy, so nested calls build a
// set with several groups. For example, With(gNeme, {1}, {}, With(gBNO, {3, 7}, {})) marks two
// groups, and the caller's set is left alone.
MarkSet With(int group, QList<int> inc, QList<int> exc, MarkSet m = MarkSet()) {
  m[size_t(group)].include = inc;
  m[size_t(group)].exclude = exc;
  return m;
}

// The age-range lookup handed to ComposeClientFilterSql. Ids 1, 2 and 3 give the bounds the
// expected texts spell out (1 gives 18 to 64); any other id gives {-1, -1}.
QPair<int, int> Bounds(int id) {
  switch (id) {
    case 1: return {18, 64};
    case 2: return {65, 120};
    case 3: return {0, 17};
    default: return {-1, -1};
  }
}

}  // namespace

// One chooser form is built in initTestCase and reused by every test, so each test opens it again
// through Execute rather than building a fresh one.
class TstUgyfelInputCheck : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;  // the chooser works on its datasets
  // Published through the global formUgyfelInputCheck while the tests run, and destroyed before
  // the data modules in cleanupTestCase.
  std::unique_ptr<TformUgyfelInputCheck> form_;
  // Texts the information window would have shown, gathered by the interceptor and cleared before
  // each test; an empty list means no message came up.
  QStringList shown_;

  // Looked up by object name on each call, so it always finds the form's current tree.
  QTreeWidget* Tree() { return child<QTreeWidget>(form_.get(), "treeBesorolas"); }
  QTableView* Grid() { return child<QTableView>(form_.get(), "gridUgyfelek"); }

  // The clients the result list holds, by id.
  QList<int> Listed() {
    // Reads each row by position and sorts the ids, so the result can be compared with a fixed id
    // list no matter what order the query returns.
    QList<int> ids;
    platform::ClientDataSet& ds = *form_->cdsTmpUgyfel;
    const int f = ds.fieldIndex(QStringLiteral("ID_UGYFEL"));
    for (int pos = 0; pos < ds.recordCount(); ++pos) ids << ds.valueAt(pos, f).toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // A failing QVERIFY here only returns from this helper, and the calling test goes on. The parent
  // is expanded and the item scrolled into view first, because visualItemRect gives an empty
  // rectangle for a hidden row.
  void Click(QTreeWidgetItem* item, Qt::MouseButton button = Qt::LeftButton) {
    QVERIFY(item);
    if (item->parent()) item->parent()->setExpanded(true);
    Tree()->scrollToItem(item);
    const QRect r = Tree()->visualItemRect(item);
    QTest::mouseClick(Tree()->viewport(), button, {}, r.center());
  }

  // Opens the chooser and runs `inside` while it is shown; the chooser is
  // closed by `inside` or afterwards with " Mégse".
  bool Run(int workId, int mode, std::function<void(QWidget*)> inside) {
    // The handler must be registered before Execute, because Execute blocks until the dialog
    // closes. Pressing " Mégse" when `inside` left the dialog open guarantees that Execute
    // returns.
    whenModal("TformUgyfelInputCheck", [inside](QWidget* w) {
      inside(w);
      if (w->isVisible()) child<QPushButton>(w, "btnCancel")->click();
    });
    // With mode 1 the chooser runs in multi-select mode, where the "captionKivalasztva" caption is
    // shown; with mode 0 it stays hidden.
    return form_->Execute(workId, mode);
  }

 private Q_SLOTS:
  // Order matters: modals are watched before anything can open one, and the database copy and both
  // data modules exist before Seed fills them and before the form that reads their datasets is
  // created.
  void initTestCase() {
    watchModals(20);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("inputcheck")));
    dml_ = testdb::openDml();
    Seed();
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    form_ = std::make_unique<TformUgyfelInputCheck>();
    formUgyfelInputCheck = form_.get();
  }
  // Undone in reverse: the hooks and the global pointer are cleared before the form goes, and the
  // form goes before the data modules whose datasets it uses.
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    formUgyfelInputCheck = nullptr;
    form_.reset();
    dml_.reset();
    dm_.reset();
  }
  void init() { shown_.clear(); }

  // The query text for the marks, piece by piece.
  void sql_data() {
    // Each row gives a mark set and the exact text ComposeClientFilterSql must return for it,
    // spaces included.
    QTest::addColumn<MarkSet>("marks");
    QTest::addColumn<QString>("expected");
    // With no marks only "0 = 0" stands in the WHERE clause; it lets every later term start with
    // AND.
    QTest::newRow("no marks: every client")
        << MarkSet() << kSelect + " FROM UGYFEL U WHERE 0 = 0 " + kOrder;
    // Traced: the code group adds the two code tables, their join and "B.ID_BNO IN (3,7)". The
    // gender group adds "U.NEME IN (1)". Age ids 1 and 2 become the ranges 18–64 and 65–120,
    // joined by OR. The terms always come in this order, whatever order the With calls nest in.
    QTest::newRow("worked example")
        << With(G::gEletkor, {1, 2}, {}, With(G::gNeme, {1}, {}, With(G::gBNO, {3, 7}, {})))
        << kSelect +
               " FROM UGYFEL U, BNO B, UGYFELBNO UB WHERE 0 = 0  AND B.ID_BNO =  UB.ID_BNO AND "
               "UB.ID_UGYFEL = U.ID_UGYFEL AND (  B.ID_BNO IN (3,7) )  AND U.NEME IN (1)  AND (  ( "
               "U.ELETKOR >= 18 AND U.ELETKOR <= 64 )  OR (U.ELETKOR >= 65 AND U.ELETKOR <= 120)  ) " +
               kOrder;
    // A group with only exclusions gives a NOT IN term and no IN term.
    QTest::newRow("code excluded")
        << With(G::gBNO, {}, {5})
        << kSelect +
               " FROM UGYFEL U, BNO B, UGYFELBNO UB WHERE 0 = 0  AND B.ID_BNO =  UB.ID_BNO AND "
               "UB.ID_UGYFEL = U.ID_UGYFEL AND (  B.ID_BNO NOT IN (5) ) " + kOrder;
    // Both lists of one locality group go into a single parenthesis joined by OR. The locality
    // table is joined on the upper-cased postcode.
    QTest::newRow("locality both ways")
        << With(G::gHelyseg, {2}, {4, 6})
        << kSelect +
               " FROM UGYFEL U, HELYSEG H WHERE 0 = 0  AND UPPER(H.IRSZAM) = UPPER(U.IRSZAM) AND "
               "(  H.ID_HELYSEG IN (2)  OR  H.ID_HELYSEG NOT IN (4,6) ) " + kOrder;
    // When both joins are needed, the code tables come before the locality table in FROM, and the
    // code term comes before the locality term.
    QTest::newRow("codes and localities join both")
        << With(G::gHelyseg, {2}, {}, With(G::gBNO, {1}, {}))
        << kSelect +
               " FROM UGYFEL U, BNO B, UGYFELBNO UB, HELYSEG H WHERE 0 = 0  AND B.ID_BNO =  "
               "UB.ID_BNO AND UB.ID_UGYFEL = U.ID_UGYFEL AND (  B.ID_BNO IN (1) )  AND "
               "UPPER(H.IRSZAM) = UPPER(U.IRSZAM) AND (  H.ID_HELYSEG IN (2) ) " + kOrder;
    // Include and exclude in the same gender group become one parenthesised OR, not two AND terms.
    QTest::newRow("man included, woman excluded: one term with OR")
        << With(G::gNeme, {0}, {1})
        << kSelect + " FROM UGYFEL U WHERE 0 = 0  AND ( U.NEME IN (0) OR U.NEME NOT IN (1) ) " + kOrder;
    QTest::newRow("subsidy excluded")
        << With(G::gTamogatas, {}, {0})
        << kSelect + " FROM UGYFEL U WHERE 0 = 0  AND U.TAMOGATAS NOT IN (0) " + kOrder;
    // The status group filters the UJBELEPO column.
    QTest::newRow("status included")
        << With(G::gStatusz, {1}, {})
        << kSelect + " FROM UGYFEL U WHERE 0 = 0  AND U.UJBELEPO IN (1) " + kOrder;
    // A single age range gets only the outer parenthesis; compare the worked example, where each
    // of several ranges gets its own.
    QTest::newRow("one age range: no inner parentheses")
        << With(G::gEletkor, {3}, {})
        << kSelect + " FROM UGYFEL U WHERE 0 = 0  AND (  U.ELETKOR >= 0 AND U.ELETKOR <= 17 ) " + kOrder;
    // Excluded ranges form one "AND NOT ( ... OR ... )" block after the included ones.
    QTest::newRow("age ranges both ways")
        << With(G::gEletkor, {1}, {2, 3})
        << kSelect +
               " FROM UGYFEL U WHERE 0 = 0  AND (  U.ELETKOR >= 18 AND U.ELETKOR <= 64 )  AND NOT "
               "(  ( U.ELETKOR >= 65 AND U.ELETKOR <= 120 )  OR (U.ELETKOR >= 0 AND U.ELETKOR <= 17)  ) " +
               kOrder;
  }
  void sql() {
    QFETCH(MarkSet, marks);
    QFETCH(QString, expected);
    // Static, so the text is checked without opening the dialog; &Bounds decides the age numbers
    // that appear.
    const QString text = TformUgyfelInputCheck::ComposeClientFilterSql(marks, &Bounds);
    QCOMPARE(text, expected);
    // Fixed pieces, ids and bounds only: no lower-case letter, no quote.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[a-z'\"]"))), qPrintable(text));
  }

  // The marks the user sets in the tree select the clients the database
  // finds with the query built from them.
  void marksSelectClients_data() {
    // Each row names a tree group, the leaf text inside it, which button marks it (include or
    // exclude), and the sorted ids the list must then hold.
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("leaf");
    QTest::addColumn<bool>("include");
    QTest::addColumn<QList<int>>("listed");
    // Including Férfi and excluding Nő must give the same two clients.
    QTest::newRow("Férfi") << int(G::gNeme) << "Férfi" << true << QList<int>{kBela, kDenes};
    QTest::newRow("Nő excluded") << int(G::gNeme) << "Nő" << false << QList<int>{kBela, kDenes};
    QTest::newRow("subsidy Igen") << int(G::gTamogatas) << "Igen" << true
                                  << QList<int>{kAnna, kCecilia};
    QTest::newRow("status Új") << int(G::gStatusz) << "Új" << true << QList<int>{kBela};
    // A code leaf's text is the bracketed code followed by its name, and FindLeaf matches the
    // whole text.
    QTest::newRow("code F32") << int(G::gBNO) << "[F32]Depressziós epizód" << true
                              << QList<int>{kAnna, kDenes};
    // Every client with at least one other code stays; a client without
    // codes goes.
    QTest::newRow("code F20 excluded") << int(G::gBNO) << "[F20]Schizophrenia" << false
                                       << QList<int>{kAnna, kBela, kDenes};
    QTest::newRow("locality by postcode") << int(G::gHelyseg) << "6720 Szeged-Alsóváros" << true
                                          << QList<int>{kAnna, kCecilia};
    // Including Idős gives the same clients as excluding Fiatal in the next row.
    QTest::newRow("age range Idős") << int(G::gEletkor) << "Idős" << true
                                    << QList<int>{kAnna, kDenes};
    QTest::newRow("age range Fiatal excluded") << int(G::gEletkor) << "Fiatal" << false
                                               << QList<int>{kAnna, kDenes};
  }
  void marksSelectClients() {
    QFETCH(int, group);
    QFETCH(QString, leaf);
    QFETCH(bool, include);
    QFETCH(QList<int>, listed);
    QList<int> seen, all, after;
    // Work id 0 and mode 0: the single-choice mode; the dialog is closed by the " Mégse" fallback
    // in Run.
    Run(0, 0, [&](QWidget*) {
      all = Listed();
      QTreeWidgetItem* node = form_->FindLeaf(group, leaf);
      QVERIFY2(node, qPrintable(leaf));
      // A left press includes and a right press excludes; the list is requeried at once, so
      // Listed() right after reflects the new mark.
      Click(node, include ? Qt::LeftButton : Qt::RightButton);
      QCOMPARE(TformUgyfelInputCheck::StateOf(node),
               int(include ? G::Include : G::Exclude));
      seen = Listed();
      // The same press again takes the mark back: every client returns.
      Click(node, include ? Qt::LeftButton : Qt::RightButton);
      QCOMPARE(TformUgyfelInputCheck::StateOf(node), int(G::Neutral));
      after = Listed();
    });
    QCOMPARE(seen, listed);
    QCOMPARE(after, all);
    // Checks that the unfiltered list really was loaded, so the equality in the line above is not
    // trivially true for two empty lists.
    QVERIFY(all.contains(kCecilia));
    QVERIFY(shown_.isEmpty());
  }

  // Typed text never reaches the query: the search box only moves the
  // cursor.
  void typedTextStaysOutOfTheQuery() {
    QString sql;
    int rows = -1;
    Run(0, 0, [&](QWidget* w) {
      // Quote, OR and comment text in the search box must not change the query: the Nő mark alone
      // decides the rows.
      child<QLineEdit>(w, "editKeres")->setText(QStringLiteral("x' OR 1=1 --"));
      Click(form_->FindLeaf(G::gNeme, QStringLiteral("Nő")));
      sql = form_->BuildClientFilterSql();
      rows = form_->cdsTmpUgyfel->recordCount();
    });
    QVERIFY(!sql.contains(u'\''));
    QVERIFY(!sql.contains(QStringLiteral("OR 1=1")));
    // Two rows: the clients left when Férfi's two are taken away, so the search text filtered
    // nothing.
    QCOMPARE(rows, 2);
  }

  // A right press toggles between Exclude and Neutral and makes the item current. A left press
  // after a return to Neutral gives Include.
  void rightClickThenLeftClick() {
    int afterRight = 0, afterSecondRight = 0, afterLeft = 0;
    Run(0, 0, [&](QWidget*) {
      QTreeWidgetItem* node = form_->FindLeaf(G::gNeme, QStringLiteral("Nő"));
      Click(node, Qt::RightButton);
      afterRight = TformUgyfelInputCheck::StateOf(node);
      QCOMPARE(Tree()->currentItem(), node);
      Click(node, Qt::RightButton);
      afterSecondRight = TformUgyfelInputCheck::StateOf(node);
      Click(node, Qt::RightButton);
      Click(node, Qt::LeftButton);
      afterLeft = TformUgyfelInputCheck::StateOf(node);
    });
    QCOMPARE(afterRight, int(G::Exclude));
    QCOMPARE(afterSecondRight, int(G::Neutral));
    QCOMPARE(afterLeft, int(G::Include));
  }

  // Opening a group (by keyboard or its button) does not swallow the next
  // press on a leaf.
  void pressAfterExpandingMarksTheLeaf() {
    int state = 0;
    Run(0, 0, [&](QWidget*) {
      QTreeWidgetItem* group = Tree()->topLevelItem(G::gNeme);
      Tree()->setFocus();
      Tree()->setCurrentItem(group);
      // Expands through the keyboard, so the following mouse press is the first one the tree sees
      // on the leaf.
      QTest::keyClick(Tree(), Qt::Key_Right);  // opens the group
      QVERIFY(group->isExpanded());
      QTreeWidgetItem* leaf = form_->FindLeaf(G::gNeme, QStringLiteral("Férfi"));
      QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                        Tree()->visualItemRect(leaf).center());
      state = TformUgyfelInputCheck::StateOf(leaf);
    });
    QCOMPARE(state, int(G::Include));
  }

  void keysOfTheTree() {
    int leafState = 0, groupState = 0, rowsBefore = 0, rowsAfter = 0;
    Run(0, 0, [&](QWidget*) {
      QTreeWidgetItem* leaf = form_->FindLeaf(G::gTamogatas, QStringLiteral("Nem"));
      leaf->parent()->setExpanded(true);
      Tree()->setFocus();
      Tree()->setCurrentItem(leaf);
      // Shift+Return on a leaf sets Exclude, the same as a right press.
      QTest::keyClick(Tree(), Qt::Key_Return, Qt::ShiftModifier);
      leafState = TformUgyfelInputCheck::StateOf(leaf);
      rowsBefore = form_->cdsTmpUgyfel->recordCount();
      // Space on a group changes its picture only.
      Tree()->setCurrentItem(Tree()->topLevelItem(G::gBNO));
      QTest::keyClick(Tree(), Qt::Key_Space);
      groupState = TformUgyfelInputCheck::StateOf(Tree()->topLevelItem(G::gBNO));
      rowsAfter = form_->cdsTmpUgyfel->recordCount();
    });
    QCOMPARE(leafState, int(G::Exclude));
    QCOMPARE(groupState, int(G::Include));
    QCOMPARE(rowsBefore, 2);  // Anna and Cecília (Dénes's NULL passes neither test)
    QCOMPARE(rowsAfter, rowsBefore);
  }

  // Confirming replaces the work id's rows by the one chosen client.
  void confirmWritesTheWorkTable() {
    // Work 15 gets two rows and work 16 one, so the test can show that confirming replaces only
    // the rows of its own work id.
    Exec(QStringLiteral("DELETE FROM TMPUGYFEL"));
    Exec(QStringLiteral("INSERT INTO TMPUGYFEL (ID_WORK, ID_UGYFEL) VALUES (15, 1003)"));
    Exec(QStringLiteral("INSERT INTO TMPUGYFEL (ID_WORK, ID_UGYFEL) VALUES (15, 1004)"));
    Exec(QStringLiteral("INSERT INTO TMPUGYFEL (ID_WORK, ID_UGYFEL) VALUES (16, 1004)"));
    const bool ok = Run(15, 0, [&](QWidget* w) {
      QVERIFY(!child<QWidget>(w, "captionKivalasztva")->isVisible());
      Click(form_->FindLeaf(G::gNeme, QStringLiteral("Férfi")));
      // The search box finds Béla; Enter confirms through the default
      // button.
      child<QLineEdit>(w, "editKeres")->setText(QStringLiteral("nagy"));
      // Return in the grid reaches the default button and confirms with the row the search box
      // moved to.
      QTest::keyClick(Grid(), Qt::Key_Return);
    });
    QVERIFY(ok);
    QCOMPARE(form_->ChosenClientId(), kBela);
    // Count returns the first column of the first row, so the same helper reads both a COUNT and
    // the single id that is left.
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 15")), 1);
    QCOMPARE(Count(QStringLiteral("SELECT ID_UGYFEL FROM TMPUGYFEL WHERE ID_WORK = 15")), kBela);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 16")), 1);
    // Nothing of one use is seen in the next.
    QVERIFY(!form_->cdsTmpUgyfel->isActive());
    // The tree is emptied when Execute returns, so a later run builds it again.
    QCOMPARE(Tree()->topLevelItemCount(), 0);
  }

  // A cancel writes nothing to the work table; a double click on a row then confirms it.
  void doubleClickConfirmsAndCancelLeavesAlone() {
    Exec(QStringLiteral("DELETE FROM TMPUGYFEL"));
    const bool cancelled = Run(20, 0, [&](QWidget* w) {
      child<QPushButton>(w, "btnCancel")->click();
    });
    QVERIFY(!cancelled);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL")), 0);

    const bool chosen = Run(20, 0, [&](QWidget*) {
      form_->cdsTmpUgyfel->locate(QStringLiteral("ID_UGYFEL"), kCecilia, dm->LocateExact);
      // recNo counts from 1 and model rows count from 0. The single click makes the row current
      // before the double click confirms it.
      const QModelIndex idx = Grid()->model()->index(form_->cdsTmpUgyfel->recNo() - 1, 0);
      const QPoint at = Grid()->visualRect(idx).center();
      QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    });
    QVERIFY(chosen);
    QCOMPARE(form_->ChosenClientId(), kCecilia);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 20")), 1);
  }

  // A confirmation with an empty list chooses nothing, whatever the list
  // of the work id held before.
  void emptyResultChoosesNothing() {
    Exec(QStringLiteral("DELETE FROM TMPUGYFEL"));
    // Confirming with no marks takes the list's current row, the first by name, and returns true.
    QVERIFY(Run(30, 0, [](QWidget* w) { child<QPushButton>(w, "btnOk")->click(); }));
    QCOMPARE(form_->ChosenClientId(), kAnna);  // first by name
    const bool ok = Run(30, 0, [&](QWidget* w) {
      // Man and new and over 65: nobody.
      Click(form_->FindLeaf(G::gStatusz, QStringLiteral("Új")));
      Click(form_->FindLeaf(G::gEletkor, QStringLiteral("Idős")));
      QCOMPARE(form_->cdsTmpUgyfel->recordCount(), 0);
      child<QPushButton>(w, "btnOk")->click();
    });
    // With the list empty, " Rendben" returns false.
    QVERIFY(!ok);
  }

  // Removing takes a row out of the list only: the table keeps all its clients, and refreshing
  // rebuilds the list to its former length.
  void removeAndRefreshRows() {
    int afterRemove = 0, afterRefresh = 0, before = 0, inDb = 0;
    Run(0, 0, [&](QWidget* w) {
      before = form_->cdsTmpUgyfel->recordCount();
      w->findChild<QAction*>(QStringLiteral("Eltvolts1"))->trigger();
      afterRemove = form_->cdsTmpUgyfel->recordCount();
      inDb = Count(QStringLiteral("SELECT COUNT(*) FROM UGYFEL"));
      w->findChild<QAction*>(QStringLiteral("Frissts1"))->trigger();
      afterRefresh = form_->cdsTmpUgyfel->recordCount();
    });
    QCOMPARE(afterRemove, before - 1);
    QCOMPARE(inDb, before);
    QCOMPARE(afterRefresh, before);
  }

  // The multi-select mode: marks per row, and the marked rows written.
  void multiSelect() {
    Exec(QStringLiteral("DELETE FROM TMPUGYFEL"));
    int countAfterUnmark = -1, countAfterAll = -1;
    const bool ok = Run(40, 1, [&](QWidget* w) {
      QVERIFY(child<QWidget>(w, "captionKivalasztva")->isVisible());
      // Unmarking all then marking all should give 0 and then every listed client, 4 here.
      w->findChild<QAction*>(QStringLiteral("miOsszesKijelolMegszuntet"))->trigger();
      countAfterUnmark = form_->MarkedCount();
      w->findChild<QAction*>(QStringLiteral("miOsszesKijelol"))->trigger();
      countAfterAll = form_->MarkedCount();
      // Unmark Anna with Space on the mark column.
      form_->cdsTmpUgyfel->locate(QStringLiteral("ID_UGYFEL"), kAnna, dm->LocateExact);
      Grid()->setFocus();
      Grid()->setCurrentIndex(Grid()->model()->index(form_->cdsTmpUgyfel->recNo() - 1, 0));
      // Space on the mark column of Anna's row toggles her mark off, so three marked rows are
      // written.
      QTest::keyClick(Grid(), Qt::Key_Space);
      child<QPushButton>(w, "btnOk")->click();
    });
    QVERIFY(ok);
    QCOMPARE(countAfterUnmark, 0);
    QCOMPARE(countAfterAll, 4);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 40")), 3);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 40 AND "
                                  "ID_UGYFEL = 1001")),
             0);
    // Without single marks every client of the query is written.
    QVERIFY(Run(41, 1, [&](QWidget* w) {
      // In multi-select mode, with no row marked by hand, confirming writes every client the Nő
      // mark lets through: two.
      Click(form_->FindLeaf(G::gNeme, QStringLiteral("Nő")));
      child<QPushButton>(w, "btnOk")->click();
    }));
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = 41")), 2);
  }

  // Captures the single mode with one include and one exclude mark, then the multi-select mode
  // with Béla's row marked through ToggleMark.
  void screenshot() {
    Run(0, 0, [&](QWidget* w) {
      Click(form_->FindLeaf(G::gNeme, QStringLiteral("Nő")));
      Click(form_->FindLeaf(G::gEletkor, QStringLiteral("Fiatal")), Qt::RightButton);
      ::screenshot(w, QStringLiteral("ugyfelinputcheck"));
    });
    Run(0, 1, [&](QWidget* w) {
      form_->cdsTmpUgyfel->locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
      form_->ToggleMark();
      ::screenshot(w, QStringLiteral("ugyfelinputcheck_multi"));
    });
  }
};

// Builds the application object the widgets need and runs every private slot in declaration order.
QTEST_MAIN(TstUgyfelInputCheck)
#include "tst_ugyfelinputcheck.moc"
