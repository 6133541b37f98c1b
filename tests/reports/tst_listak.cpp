// The editor of user-defined lists against a real database, driven as the
// administrator uses it: the list of lists, the list sheet and the row
// sheet, confirmed with their buttons and Enter, left with "Mégse", Esc and
// the close button; what the database holds afterwards.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "ClientDataSet.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Lista.h"
#include "Listateteladatlap.h"
#include "Listatetelsoradatlap.h"
#include "ModalTest.h"
#include "Rutin.h"
#include "Udm.h"

#include <QSqlQuery>

using platform::ClientDataSet;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// How a sheet is left.
// EnterOnCancel: Tab from the first box until "Mégse" has the focus, then
// Enter.
enum class Leave { Ok, Enter, Cancel, Escape, CloseButton, EnterOnCancel };

void leave(QDialog* sheet, Leave how, const char* enterBox = "editNev") {
  switch (how) {
    case Leave::Ok: click(sheet, "btnOk"); break;
    case Leave::Enter: {
      QWidget* box = child<QWidget>(sheet, enterBox);
      box->setFocus();
      QTest::keyClick(box, Qt::Key_Return);
      break;
    }
    case Leave::Cancel: click(sheet, "btnCancel"); break;
    case Leave::Escape: QTest::keyClick(sheet, Qt::Key_Escape); break;
    case Leave::CloseButton: sheet->close(); break;
    case Leave::EnterOnCancel:
      child<QWidget>(sheet, "editNev")->setFocus();
      tabToAndPressEnter(sheet, "btnCancel");
      break;
  }
}

}  // namespace

class TestListak : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformLista> lista_;
  QStringList asked_;
  QStringList messages_;
  bool answer_ = true;

  int count(const QString& sql) { return dm->SelectValue(sql, -1).toInt(); }
  // Every list and row as the database holds them.
  QStringList snapshot() {
    QStringList out;
    QSqlQuery q(dm->database());
    q.exec(S("SELECT 'L', ID_LISTA, NEV, NULL, NULL, NULL FROM LISTA UNION ALL SELECT 'T', "
             "ID_LISTATETEL, NEV, TIPUS, SQL, FORMATUM FROM LISTATETEL ORDER BY 1, 2"));
    while (q.next()) {
      QStringList v;
      for (int i = 0; i < 6; ++i) v << q.value(i).toString();
      out << v.join(u'|');
    }
    return out;
  }

  // Runs `inside` in the list of lists, then closes it.
  void withLists(const std::function<void(QDialog*)>& inside) {
    bool ran = false;
    whenModal("TformLista", [&](QDialog* d) {
      ran = true;
      inside(d);
      click(d, "btnClose");
    });
    lista_->Execute();
    QVERIFY(ran);
  }

  // Presses a button that opens a sheet, and answers the sheet.
  void onSheet(QWidget* owner, const char* button, const char* sheetClass,
               const std::function<void(QDialog*)>& answer) {
    bool shown = false;
    whenModal(sheetClass, [&](QDialog* d) {
      shown = true;
      answer(d);
    });
    click(owner, button);
    QVERIFY2(shown, sheetClass);
  }

  // Adds a row on the list sheet through the row sheet.
  void addRow(QDialog* listSheet, const QString& name, int kind, const QString& format,
              const QString& sql, Leave how) {
    onSheet(listSheet, "BitBtn10", "TformListaTetelSorAdatlap", [&](QDialog* row) {
      // a new row starts as a separator
      QCOMPARE(child<QComboBox>(row, "comboTipus")->currentIndex(), 0);
      typeText(child<QWidget>(row, "editNev"), name);
      auto* combo = child<QComboBox>(row, "comboTipus");
      combo->setFocus();
      if (kind == 1) QTest::keyClick(combo, Qt::Key_Down);
      if (!format.isEmpty()) typeText(child<QWidget>(row, "DBEdit1"), format);
      if (!sql.isEmpty()) typeText(child<QWidget>(row, "DBMemo1"), sql);
      leave(row, how, "DBEdit1");
    });
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("listak")), &messages_);
    lista_ = std::make_unique<TformLista>();
    formLista = lista_.get();
    TformBiztos::interceptor = [this](const QString& q, const QString& detail) {
      asked_ << q + S(" / ") + detail;
      return answer_;
    };
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    watchModals();
  }

  void init() {
    ++generation;  // polls of an earlier test stop
    asked_.clear();
    messages_.clear();
    answer_ = true;
  }

  void cleanupTestCase() {
    TformBiztos::interceptor = nullptr;
    TformInformacio::interceptor = nullptr;
    lista_.reset();
    QVERIFY(!unansweredModal);
  }

  // A new list with two rows, confirmed with the buttons or with Enter:
  // the list and its rows are in the database, with ids that never meet
  // list 1 and its rows, the rows in the order they were made.
  void newListSaved_data() {
    QTest::addColumn<bool>("enter");
    QTest::newRow("Rendben") << false;
    QTest::newRow("Enter") << true;
  }
  void newListSaved() {
    QFETCH(bool, enter);
    const Leave how = enter ? Leave::Enter : Leave::Ok;
    const QString name = enter ? S("Második lista") : S("Első lista");
    withLists([&](QDialog* lists) {
      onSheet(lists, "BitBtn10", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        typeText(child<QWidget>(sheet, "editNev"), name);
        addRow(sheet, S("Ellátottak száma"), 1, S("#0 Fő"),
               S("SELECT COUNT(*) FROM UGYFEL"), how);
        addRow(sheet, S("Tagolás"), 0, QString(), QString(), how);
        QCOMPARE(child<platform::DBGrid>(sheet, "gridSorok")->model()->rowCount(), 2);
        screenshot(sheet, S("listateteladatlap"));
        leave(sheet, how);
      });
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    const int id = count(S("SELECT ID_LISTA FROM LISTA WHERE NEV = '") + name + S("'"));
    QVERIFY2(id > 1, "a new list gets an id of its own");
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTA WHERE ID_LISTA = 1")), 1);
    QSqlQuery q(dm->database());
    QVERIFY(q.exec(QStringLiteral("SELECT ID_LISTATETEL, NEV, TIPUS, FORMATUM, SQL FROM LISTATETEL "
                                  "WHERE ID_LISTA = %1 ORDER BY ID_LISTATETEL").arg(id)));
    QStringList rows;
    int previous = 13;  // list 1 has the rows 2 to 13
    while (q.next()) {
      QVERIFY(q.value(0).toInt() > previous);
      previous = q.value(0).toInt();
      rows << QStringList{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString()}
                  .join(u'|');
    }
    QCOMPARE(rows, (QStringList{S("Ellátottak száma|1|#0 Fő|SELECT COUNT(*) FROM UGYFEL"),
                                S("Tagolás|0||")}));
    // the list of lists shows it
    QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), id));
  }

  // The list and its rows are written together: when the database refuses
  // a row (its id taken already), the list is not written either, and the
  // user is told why.
  void listAndRowsTogether() {
    const int next = count(S("SELECT GEN_ID(GEN_LISTATETEL, 0) FROM RDB$DATABASE")) + 1;
    QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, "
                                       "TIPUS) VALUES (%1, 999, 'Foglalt', 0)")
                            .arg(next)));
    const QStringList before = snapshot();
    withLists([&](QDialog* lists) {
      onSheet(lists, "BitBtn10", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        typeText(child<QWidget>(sheet, "editNev"), S("Ütköző lista"));
        addRow(sheet, S("Ütköző sor"), 0, QString(), QString(), Leave::Ok);
        leave(sheet, Leave::Ok);
      });
      QVERIFY(!dm->cdsLista->locate(S("NEV"), S("Ütköző lista")));
    });
    QCOMPARE(snapshot(), before);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_[0].contains(S("PK_LISTATETEL")), qPrintable(messages_[0]));
    QVERIFY(dm->ExecSql(S("DELETE FROM LISTATETEL WHERE ID_LISTA = 999")));
  }

  // Leaving a sheet of a new list any other way keeps nothing, rows added
  // in it included; on an existing list every change of the sheet is
  // dropped, its name, rows added, changed and deleted.
  void leavingDropsEverything_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Mégse") << int(Leave::Cancel);
    QTest::newRow("Esc") << int(Leave::Escape);
    QTest::newRow("close button") << int(Leave::CloseButton);
    QTest::newRow("Enter on Mégse, reached with Tab") << int(Leave::EnterOnCancel);
  }
  void leavingDropsEverything() {
    QFETCH(int, how);
    const QStringList before = snapshot();
    withLists([&](QDialog* lists) {
      // a new list
      onSheet(lists, "BitBtn10", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        typeText(child<QWidget>(sheet, "editNev"), S("Eldobott lista"));
        addRow(sheet, S("Eldobott sor"), 1, QString(), S("SELECT 1 FROM RDB$DATABASE"), Leave::Ok);
        leave(sheet, Leave(how));
      });
      // list 1
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 1));
      onSheet(lists, "BitBtn11", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), S("Negyedéves kimutatás"));
        typeText(child<QWidget>(sheet, "editNev"), S(" (javított)"));
        addRow(sheet, S("Új sor"), 0, QString(), QString(), Leave::Ok);
        dm->cdsListaTetel->first();
        onSheet(sheet, "BitBtn11", "TformListaTetelSorAdatlap", [&](QDialog* row) {
          typeText(child<QWidget>(row, "editNev"), S(" módosítva"));
          leave(row, Leave::Ok);
        });
        dm->cdsListaTetel->last();
        dm->cdsListaTetel->prior();
        click(sheet, "BitBtn12");
        leave(sheet, Leave(how));
      });
    });
    QCOMPARE(snapshot(), before);
    QCOMPARE(asked_.size(), 1);
    QVERIFY(asked_[0].startsWith(S("Biztos, hogy törli a sort? / ")));
    QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 1));
    QCOMPARE(dm->cdsLista->fieldByName(S("NEV")).asString(), S("Negyedéves kimutatás"));
  }

  // The row sheet: the kind shown as stored, "Számított sor" stored as 1;
  // a row sheet left without "Rendben" leaves the row as it was.
  void rowSheet_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("Mégse") << int(Leave::Cancel);
    QTest::newRow("Esc") << int(Leave::Escape);
    QTest::newRow("close button") << int(Leave::CloseButton);
    QTest::newRow("Enter on Mégse, reached with Tab") << int(Leave::EnterOnCancel);
  }
  void rowSheet() {
    QFETCH(int, how);
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (70, 'Sorlap')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS, SQL, "
                          "FORMATUM) VALUES (700, 70, 'Számolt', 1, 'SELECT 2 FROM RDB$DATABASE', "
                          "'#0.00')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS) VALUES "
                          "(701, 70, 'Tagoló', NULL)")));
    rutin::OpenOrRefresh(*dm->cdsLista);
    withLists([&](QDialog* lists) {
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 70));
      onSheet(lists, "BitBtn11", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        // the computed row: shown as one; changes dropped by the way out
        QVERIFY(dm->cdsListaTetel->locate(S("ID_LISTATETEL"), 700));
        onSheet(sheet, "BitBtn11", "TformListaTetelSorAdatlap", [&](QDialog* row) {
          QCOMPARE(child<QComboBox>(row, "comboTipus")->currentIndex(), 1);
          QCOMPARE(child<QLineEdit>(row, "DBEdit1")->text(), S("#0.00"));
          QCOMPARE(child<QPlainTextEdit>(row, "DBMemo1")->toPlainText(),
                   S("SELECT 2 FROM RDB$DATABASE"));
          typeText(child<QWidget>(row, "editNev"), S(" más"));
          child<QComboBox>(row, "comboTipus")->setCurrentIndex(0);
          leave(row, Leave(how));
        });
        QCOMPARE(dm->cdsListaTetel->fieldByName(S("NEV")).asString(), S("Számolt"));
        QCOMPARE(dm->cdsListaTetel->fieldByName(S("TIPUS")).asInteger(), 1);
        // the row without a kind shows as a separator; made a computed row
        QVERIFY(dm->cdsListaTetel->locate(S("ID_LISTATETEL"), 701));
        onSheet(sheet, "BitBtn11", "TformListaTetelSorAdatlap", [&](QDialog* row) {
          QCOMPARE(child<QComboBox>(row, "comboTipus")->currentIndex(), 0);
          child<QComboBox>(row, "comboTipus")->setCurrentIndex(1);
          leave(row, Leave::Ok);
        });
        leave(sheet, Leave::Ok);
      });
    });
    QCOMPARE(count(S("SELECT TIPUS FROM LISTATETEL WHERE ID_LISTATETEL = 700")), 1);
    QCOMPARE(dm->SelectValue(S("SELECT NEV FROM LISTATETEL WHERE ID_LISTATETEL = 700"), QString())
                 .toString(),
             S("Számolt"));
    QCOMPARE(count(S("SELECT TIPUS FROM LISTATETEL WHERE ID_LISTATETEL = 701")), 1);
    QVERIFY(dm->ExecSql(S("DELETE FROM LISTATETEL WHERE ID_LISTA = 70")));
    QVERIFY(dm->ExecSql(S("DELETE FROM LISTA WHERE ID_LISTA = 70")));
  }

  // Changes of an existing list confirmed: the name, a new row, a changed
  // and a deleted one, written together; the rows come in the order they
  // were made, whatever order the database keeps them in.
  void existingListChanged() {
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (60, 'Régi')")));
    for (int id : {40, 30, 50})
      QVERIFY(dm->ExecSql(QStringLiteral("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, "
                                         "TIPUS) VALUES (%1, 60, 'Sor %1', 0)")
                              .arg(id)));
    rutin::OpenOrRefresh(*dm->cdsLista);
    QStringList shownOrder;
    withLists([&](QDialog* lists) {
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 60));
      screenshot(lists, S("lista"));
      onSheet(lists, "BitBtn11", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        ClientDataSet& rows = *dm->cdsListaTetel;
        for (rows.first(); !rows.eof(); rows.next())
          shownOrder << rows.fieldByName(S("NEV")).asString();
        child<QLineEdit>(sheet, "editNev")->selectAll();
        typeText(child<QWidget>(sheet, "editNev"), S("Megújított"));
        QVERIFY(rows.locate(S("ID_LISTATETEL"), 40));
        onSheet(sheet, "BitBtn11", "TformListaTetelSorAdatlap", [&](QDialog* row) {
          screenshot(row, S("listatetelsoradatlap"));
          typeText(child<QWidget>(row, "DBEdit1"), S("#0"));
          leave(row, Leave::Enter, "DBEdit1");
        });
        QVERIFY(rows.locate(S("ID_LISTATETEL"), 50));
        answer_ = false;
        click(sheet, "BitBtn12");  // "Nem": stays
        answer_ = true;
        click(sheet, "BitBtn12");
        addRow(sheet, S("Utolsó"), 1, QString(), S("SELECT 3 FROM RDB$DATABASE"), Leave::Ok);
        leave(sheet, Leave::Ok);
      });
    });
    QCOMPARE(shownOrder, (QStringList{S("Sor 30"), S("Sor 40"), S("Sor 50")}));
    QCOMPARE(asked_, (QStringList{S("Biztos, hogy törli a sort? / Sor 50"),
                                  S("Biztos, hogy törli a sort? / Sor 50")}));
    QCOMPARE(dm->SelectValue(S("SELECT NEV FROM LISTA WHERE ID_LISTA = 60"), QString()).toString(),
             S("Megújított"));
    QCOMPARE(dm->SelectValue(S("SELECT FORMATUM FROM LISTATETEL WHERE ID_LISTATETEL = 40"),
                             QString())
                 .toString(),
             S("#0"));
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTATETEL WHERE ID_LISTATETEL = 50")), 0);
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTATETEL WHERE ID_LISTA = 60")), 3);
    QCOMPARE(count(S("SELECT TIPUS FROM LISTATETEL WHERE ID_LISTA = 60 AND NEV = 'Utolsó'")), 1);
  }

  // Deleting a list asks first ("Nem" keeps it); it removes the list, not
  // its rows.
  void deleteList() {
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTA (ID_LISTA, NEV) VALUES (80, 'Törlendő')")));
    QVERIFY(dm->ExecSql(S("INSERT INTO LISTATETEL (ID_LISTATETEL, ID_LISTA, NEV, TIPUS) VALUES "
                          "(800, 80, 'Marad', 0)")));
    rutin::OpenOrRefresh(*dm->cdsLista);
    withLists([&](QDialog* lists) {
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 80));
      answer_ = false;
      click(lists, "BitBtn12");
      QVERIFY(dm->cdsLista->locate(S("ID_LISTA"), 80));
      answer_ = true;
      click(lists, "BitBtn12");
      QVERIFY(!dm->cdsLista->locate(S("ID_LISTA"), 80));
    });
    QCOMPARE(asked_, (QStringList{S("Biztos, hogy törölni kívánja a lisát? / Törlendő"),
                                  S("Biztos, hogy törölni kívánja a lisát? / Törlendő")}));
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTA WHERE ID_LISTA = 80")), 0);
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTATETEL WHERE ID_LISTA = 80")), 1);
  }

  // " Módosítás" and " Törlés" with nothing to act on do nothing.
  void nothingToActOn() {
    QVERIFY(dm->ExecSql(S("DELETE FROM LISTA")));
    withLists([&](QDialog* lists) {
      QCOMPARE(dm->cdsLista->recordCount(), 0);
      click(lists, "BitBtn11");
      click(lists, "BitBtn12");
      QCOMPARE(QApplication::activeModalWidget(), lists);
      // a new list without rows: the row buttons do nothing either
      onSheet(lists, "BitBtn10", "TformListaTetelAdatlap", [&](QDialog* sheet) {
        QCOMPARE(dm->cdsListaTetel->recordCount(), 0);
        click(sheet, "BitBtn11");
        click(sheet, "BitBtn12");
        QCOMPARE(QApplication::activeModalWidget(), sheet);
        leave(sheet, Leave::Cancel);
      });
    });
    QVERIFY(asked_.isEmpty());
    QCOMPARE(count(S("SELECT COUNT(*) FROM LISTA")), 0);
  }

  // A double click on " Új lista": its first click opens the list sheet,
  // whose " Új sor" lies under the pointer; the double click's second
  // press, double click and release then arrive there (the window system
  // sends them to the window under the pointer) and are not taken for a
  // click of " Új sor". A click there after the double-click interval, or
  // a quick click somewhere the first one was not, is an ordinary click.
  // (Last: each row sheet it opens takes an id from the generator, which
  // the fixed ids of the tests above must not meet.)
  void doubleClickOpensOnlyTheSheet_data() {
    QTest::addColumn<bool>("underThePointer");
    QTest::addColumn<int>("delay");  // ms after the first click
    QTest::addColumn<int>("rowSheets");
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTest::newRow("double click") << true << 1 << 0;
    QTest::newRow("second click after the interval") << true << interval + 50 << 1;
    QTest::newRow("quick click elsewhere") << false << 1 << 1;
  }
  void doubleClickOpensOnlyTheSheet() {
    QFETCH(bool, underThePointer);
    QFETCH(int, delay);
    QFETCH(int, rowSheets);
    // The row sheets opened, each given up at once.
    struct RowSheets : QObject {
      int shown = 0;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->inherits("TformListaTetelSorAdatlap")) {
          ++shown;
          QTimer::singleShot(0, o, [o] { static_cast<QDialog*>(o)->reject(); });
        }
        return false;
      }
    } rows;
    qApp->installEventFilter(&rows);
    const QStringList before = snapshot();
    bool sheetShown = false;
    withLists([&](QDialog* lists) {
      auto* newList = child<QPushButton>(lists, "BitBtn10");
      const QPoint first = newList->mapTo(lists, newList->rect().center());
      const QPoint pointer = lists->mapToGlobal(first);
      whenModal("TformListaTetelAdatlap", [&](QDialog* sheet) {
        sheetShown = true;
        auto* newRow = child<QPushButton>(sheet, "BitBtn10");
        // The sheet opened with its " Új sor" under the pointer (or,
        // for a click elsewhere, away from it).
        const QPoint offset = underThePointer ? QPoint() : QPoint(0, 3 * newRow->height());
        sheet->move(sheet->pos() + pointer + offset - newRow->mapToGlobal(newRow->rect().center()));
        const QPoint at = sheet->mapFromGlobal(pointer + offset);
        QCOMPARE(sheet->childAt(at), static_cast<QWidget*>(newRow));
        screenshot(sheet, QStringLiteral("lista-dupla-kattintas"));
        QTest::mousePress(sheet->windowHandle(), Qt::LeftButton, {}, at, delay);
        QTest::mouseRelease(sheet->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(rows.shown, rowSheets);
        // After it, " Új sor" takes a click as ever.
        QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, at,
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QCOMPARE(rows.shown, rowSheets + 1);
        click(sheet, "btnCancel");
      });
      QTest::mouseClick(lists->windowHandle(), Qt::LeftButton, {}, first);
    });
    qApp->removeEventFilter(&rows);
    QVERIFY(sheetShown);
    QCOMPARE(snapshot(), before);
  }
};

QTEST_MAIN(TestListak)
#include "tst_listak.moc"
