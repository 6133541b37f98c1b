// The client register against a real database: a new client's defaults,
// cancelling a new client, the search box with the sort orders, the keypad
// keys, the delete guard, and a client written as a whole or not at all
// when the database refuses a part of it.

#include <QLineEdit>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTabWidget>

#include "DBComboList.h"
#include "DBGrid.h"
#include "Dokumentumadatlap.h"
#include "Dokumentumlap.h"
#include "Udmd.h"
#include "Ugyfel.h"
#include "Ugyfelarchivum.h"
#include "Ugyfeladatlap.h"
#include "Ugyfeltamadatlap.h"
#include "UgyfelFixture.h"

using namespace ugyfeltest;
using platform::ClientDataSet;

// Each slot drives a `TformUgyfel` register modally through `onModal` handlers. A handler is
// registered before the call that shows its window, so it runs once that window is up. Handlers
// nest, so the register's handler can register one for the client sheet before clicking the button
// that opens it. Results are collected in captured locals and checked after `Execute()` returns.
class TestUgyfel : public QObject {
  Q_OBJECT

  // Types the first letters of an item into a combo, as a user picks it.
  static void Pick(QWidget* w, const char* combo, const QString& letters) {
    auto* c = child<QComboBox>(w, combo);
    c->setFocus();
    // Waiting longer than the application's keyboard input interval makes the combo start a new
    // keyboard search. Without the wait, the letters would be added to whatever was typed into a
    // combo just before.
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTest::keyClicks(c, letters);
  }

  // Opened in `init()` and closed in `cleanup()`, so each test function and each data row works on
  // the database that `fx.open` sets up for "ugyfel". The fixture also records the messages shown
  // (`shown`), the questions asked (`asked`) and the reply to give (`answer`).
  Fixture fx;

  // Returns an empty string when the client list has no rows, so callers can compare against ""
  // without reading a field of a missing record.
  QString currentName() {
    ClientDataSet& c = *dm->cdsUgyfel;
    return c.isEmpty() ? QString() : c.fieldByName(QStringLiteral("NEV")).asString();
  }

 private Q_SLOTS:
  void init() { fx.open(QStringLiteral("ugyfel")); }
  void cleanup() { fx.close(); }

  void newClientDefaults_data();
  void newClientDefaults();
  void cancelLeavesNothing();
  void search_data();
  void search();
  void keypadPlus_data();
  void keypadPlus();
  void deleteGuard_data();
  void deleteGuard();
  void refusedWriteLeavesNothing_data();
  void refusedWriteLeavesNothing();
  void sortOrderAfterClosing();
  void careDiaryAndExport();
  void documentsOfAGivenUpClient_data();
  void documentsOfAGivenUpClient();
  void orderFilterAndSearchInOneRegister();
};

// `textual` is written to the SZOVEGES_NYILVSZAM option. A positive `existingMax` adds one client
// with that register number. `sorszam` is the number the new client should get. With numeric
// numbers it is the largest plus one, so 41 gives 42 and an empty table gives 1. With textual
// numbers it is null, so no number is proposed.
void TestUgyfel::newClientDefaults_data() {
  QTest::addColumn<int>("textual");
  QTest::addColumn<int>("existingMax");  // 0: no client yet
  QTest::addColumn<QVariant>("sorszam");
  QTest::newRow("numeric, empty table") << 0 << 0 << QVariant(1);
  QTest::newRow("numeric, after 41") << 0 << 41 << QVariant(42);
  QTest::newRow("textual numbers") << 1 << 41 << QVariant();
}

void TestUgyfel::newClientDefaults() {
  QFETCH(int, textual);
  QFETCH(int, existingMax);
  QFETCH(QVariant, sorszam);
  fx.setOption("SZOVEGES_NYILVSZAM", textual);
  if (existingMax > 0) fx.addClient(500, QStringLiteral("Régi Ügyfél"), existingMax);
  fx.reloadClients();
  // `GEN_ID(..., 0)` reads the generator without advancing it, so the client created below is
  // expected to take the current value plus one.
  const int nextId = fx.value("SELECT GEN_ID(GEN_UGYFEL, 0) FROM RDB$DATABASE").toInt() + 1;

  TformUgyfel reg;
  QString sheetNyilvszam;
  int sheetCodes = -1;
  bool ferfi = false;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* sheet) {
      // These are read before anything is typed, so they show what the sheet proposes on its own:
      // the register number, how many code periods are prepared, and whether the first sex button
      // is checked.
      sheetNyilvszam = child<QLineEdit>(sheet, "editNyilvszam")->text();
      sheetCodes = dm->cdsUgyfelBNO->recordCount();
      ferfi = child<QAbstractButton>(sheet, "radioNeme1")->isChecked();
      typeText(child<QLineEdit>(sheet, "editNev"), QStringLiteral("Új Ügyfél"));
      click(sheet, "btnOk");
    });
    // The click blocks while the sheet is modal. When it returns, the sheet's handler has already
    // pressed OK.
    click(r, "btnNew");
    r->close();
  });
  reg.Execute();

  // A null expected number means the sheet shows an empty field, not "0".
  QCOMPARE(sheetNyilvszam, sorszam.isValid() ? sorszam.toString() : QString());
  QCOMPARE(sheetCodes, 1);
  QVERIFY(ferfi);
  // No message box may appear while a new client is saved with the defaults.
  QCOMPARE(fx.shown, QStringList());
  const QVariantList id{nextId};
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = ?", id).toString(),
           QStringLiteral("Új Ügyfél"));
  QCOMPARE(fx.value("SELECT SORSZAM FROM UGYFEL WHERE ID_UGYFEL = ?", id), sorszam);
  QCOMPARE(fx.value("SELECT BELEPES FROM UGYFEL WHERE ID_UGYFEL = ?", id).toDate(),
           QDate::currentDate());
  QCOMPARE(fx.value("SELECT ALLAMPOLGARSAG FROM UGYFEL WHERE ID_UGYFEL = ?", id).toString(),
           QStringLiteral("Magyar"));
  QCOMPARE(fx.value("SELECT TAMOGATAS FROM UGYFEL WHERE ID_UGYFEL = ?", id).toInt(), 1);
  // With the first sex button checked, 0 is stored in NEME.
  QCOMPARE(fx.value("SELECT NEME FROM UGYFEL WHERE ID_UGYFEL = ?", id), QVariant(0));
  QCOMPARE(fx.value("SELECT KILEPES FROM UGYFEL WHERE ID_UGYFEL = ?", id), QVariant());
  // One period: the first code by code (A00 has id 3), with no dates.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_UGYFEL = ?", id), 1);
  QCOMPARE(fx.value("SELECT ID_BNO FROM UGYFELBNO WHERE ID_UGYFEL = ?", id).toInt(), 3);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_UGYFEL = ? AND KEZDET IS NULL AND "
                    "VEGE IS NULL",
                    id),
           1);
}

// Cancelling the sheet of a new client must leave the register on the existing client, with no
// pending code periods and nothing written to the client, code or subsidy tables.
void TestUgyfel::cancelLeavesNothing() {
  fx.addClient(500, QStringLiteral("Meglévő"), 1);
  fx.reloadClients();
  const int before = fx.value("SELECT GEN_ID(GEN_UGYFEL, 0) FROM RDB$DATABASE").toInt();
  TformUgyfel reg;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* sheet) {
      typeText(child<QLineEdit>(sheet, "editNev"), QStringLiteral("Elvetett"));
      click(sheet, "btnCancel");
    });
    click(r, "btnNew");
    // These checks run after the sheet was cancelled but while the register is still open. They
    // show the list went back to the existing row rather than keeping an empty new one.
    QCOMPARE(dm->cdsUgyfel->recordCount(), 1);
    QCOMPARE(currentName(), QStringLiteral("Meglévő"));
    QCOMPARE(dm->cdsUgyfelBNO->changeCount(), 0);
    r->close();
  });
  reg.Execute();
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL"), 1);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELBNO"), 0);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS"), 0);
  // The id taken for the abandoned client stays used.
  QCOMPARE(fx.value("SELECT GEN_ID(GEN_UGYFEL, 0) FROM RDB$DATABASE").toInt(), before + 1);
}

// Clients are added in a different order from their names so that each sort order puts a different
// row first. `order` is written to the RADEZIDTT_SORREND option: 0 sorts by name, 4 by start of
// care, 5 by register number. When nothing matches, the current row must not move. `fromLast`
// makes that visible, because the row left current is then the last one in the order shown.
void TestUgyfel::search_data() {
  QTest::addColumn<int>("textual");
  QTest::addColumn<int>("order");
  QTest::addColumn<bool>("fromLast");  // the last row is current before
  QTest::addColumn<bool>("pasted");    // the text arrives at once
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected");  // the current client afterwards
  // Clients (register numbers): Ács Béla 3 / "B-7", Kovács Anna 12 / "A-1",
  // Kovács Ödön 120 / "A-12", Nagy Éva -1 / "C".
  QTest::newRow("name, partial, any case") << 0 << 0 << false << false << "kovács" << "Kovács Anna";
  QTest::newRow("name, further letters") << 0 << 0 << false << false << "kovács ö" << "Kovács Ödön";
  QTest::newRow("nothing matches: row stays") << 0 << 0 << true << false << "zz" << "Nagy Éva";
  QTest::newRow("start of care searches the name") << 0 << 4 << false << false << "nagy" << "Nagy Éva";
  QTest::newRow("register number 12") << 0 << 5 << false << false << "12" << "Kovács Anna";
  QTest::newRow("register number 120") << 0 << 5 << false << false << "120" << "Kovács Ödön";
  // Pasting "12a" puts the whole text in at once, so no digit-only prefix is searched on the way.
  // Because it is not a number, the last row (Kovács Ödön, 120) stays current.
  QTest::newRow("12a is no number") << 0 << 5 << true << true << "12a" << "Kovács Ödön";
  // Nagy Éva really has -1, yet the search must not find her. The last row by register number
  // stays current.
  QTest::newRow("-1 searches nothing") << 0 << 5 << true << false << "-1" << "Kovács Ödön";
  // With textual numbers the search is a case-insensitive prefix match, so "a-1" finds "A-1"
  // before "A-12".
  QTest::newRow("textual number, partial") << 1 << 5 << false << false << "a-1" << "Kovács Anna";
  QTest::newRow("textual number, A-12") << 1 << 5 << false << false << "A-12" << "Kovács Ödön";
}

void TestUgyfel::search() {
  QFETCH(int, textual);
  QFETCH(int, order);
  QFETCH(bool, fromLast);
  QFETCH(bool, pasted);
  QFETCH(QString, typed);
  QFETCH(QString, expected);
  fx.setOption("SZOVEGES_NYILVSZAM", textual);
  fx.setOption("RADEZIDTT_SORREND", order);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 12, QStringLiteral("A-1"));
  fx.addClient(2, QStringLiteral("Ács Béla"), 3, QStringLiteral("B-7"));
  fx.addClient(3, QStringLiteral("Nagy Éva"), -1, QStringLiteral("C"));
  fx.addClient(4, QStringLiteral("Kovács Ödön"), 120, QStringLiteral("A-12"));
  fx.reloadClients();

  TformUgyfel reg;
  QString found;
  QString columnShown;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    auto* grid = child<platform::DBGrid>(r, "grid");
    // The register's combo must open on the index stored in the option.
    QCOMPARE(child<QComboBox>(r, "comboSorrend")->currentIndex(), order);
    // The first column's header is taken here and checked below for every row. The register-number
    // column leads the grid whatever the sort order.
    columnShown = grid->model()->headerData(0, Qt::Horizontal).toString();
    // The current row is set before typing, so the "row stays" cases can tell that a failed search
    // did not move it.
    if (fromLast) dm->cdsUgyfel->last();
    else dm->cdsUgyfel->first();
    auto* box = child<QLineEdit>(r, "keresMezo");
    box->setFocus();
    // `setText` delivers the text as one change. `typeText` delivers it letter by letter, so
    // intermediate prefixes are searched too.
    if (pasted) box->setText(typed);
    else typeText(box, typed);
    found = currentName();
    r->close();
  });
  reg.Execute();
  QCOMPARE(found, expected);
  QCOMPARE(columnShown, QStringLiteral("Nyilv.szám"));
}

void TestUgyfel::keypadPlus_data() {
  QTest::addColumn<bool>("inSearchBox");
  QTest::newRow("grid focused: a new client") << false;
  QTest::newRow("search box focused: a plus sign") << true;
}

// The keypad plus key has two meanings. In the grid it starts a new client and opens the sheet. In
// the search box it is just a character. The sheet handler is registered only for the grid case,
// and it cancels, so the table keeps its single client either way.
void TestUgyfel::keypadPlus() {
  QFETCH(bool, inSearchBox);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.reloadClients();
  TformUgyfel reg;
  bool sheetShown = false;
  QString text;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    auto* box = child<QLineEdit>(r, "keresMezo");
    QWidget* target = inSearchBox ? static_cast<QWidget*>(box) : child<QWidget>(r, "grid");
    target->setFocus();
    if (!inSearchBox)
      onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* sheet) {
        sheetShown = true;
        click(sheet, "btnCancel");
      });
    // `Qt::KeypadModifier` marks the key as coming from the numeric keypad rather than the main
    // keyboard's plus.
    QTest::keyClick(target, Qt::Key_Plus, Qt::KeypadModifier);
    text = box->text();
    r->close();
  });
  reg.Execute();
  QCOMPARE(sheetShown, !inSearchBox);
  QCOMPARE(text, inSearchBox ? QStringLiteral("+") : QString());
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL"), 1);
}

// `hasCare` gives Nagy Éva a care row, which makes the register refuse the deletion before asking
// anything. `questions` is how many confirmations are expected. `left` is the client count
// afterwards. The row whose tag contains "refuses" also installs a trigger that rejects the delete
// in the database.
void TestUgyfel::deleteGuard_data() {
  QTest::addColumn<bool>("hasCare");
  QTest::addColumn<bool>("answer");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<int>("questions");
  QTest::addColumn<int>("left");
  QTest::newRow("care rows: refused") << true << true << QStringList{"Az ügyfél nem törölhető!"} << 0 << 2;
  QTest::newRow("no care, yes") << false << true << QStringList() << 1 << 1;
  QTest::newRow("no care, no") << false << false << QStringList() << 1 << 2;
  QTest::newRow("no care, the database refuses")
      << false << true << QStringList{"A gondozott nem lett törölve!"} << 1 << 2;
}

void TestUgyfel::deleteGuard() {
  QFETCH(bool, hasCare);
  QFETCH(bool, answer);
  QFETCH(QStringList, shown);
  QFETCH(int, questions);
  QFETCH(int, left);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(2, QStringLiteral("Nagy Éva"), 2);
  if (hasCare) fx.addCare(2, QDate(2024, 5, 6));
  // Kovács Anna always has a care row. She is never the one deleted, and the check below requires
  // her to remain in every row.
  fx.addCare(1, QDate(2024, 5, 6));
  // The refusal is chosen by the data tag's text, so renaming that row would silently drop the
  // trigger.
  const bool refusedByDatabase = QByteArray(QTest::currentDataTag()).contains("refuses");
  if (refusedByDatabase) {
    // The exception plus a BEFORE DELETE trigger make any DELETE on UGYFEL fail. The exception's
    // text then travels into the program's message.
    fx.exec("CREATE EXCEPTION E_TOROL 'Nem torolheto'");
    fx.exec("CREATE TRIGGER TESZT_TOROL FOR UGYFEL ACTIVE BEFORE DELETE POSITION 0 AS "
            "BEGIN EXCEPTION E_TOROL; END");
  }
  fx.reloadClients();
  // The fixture gives this reply to the "are you sure" question.
  fx.answer = answer;
  TformUgyfel reg;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("NEV"), QStringLiteral("Nagy Éva")));
    click(r, "btnDelete");
    r->close();
  });
  reg.Execute();
  // The database's reason follows the program's message.
  QStringList firstLines;
  // Only each message's first line is compared. For the database refusal, the text after the first
  // line is checked separately for the exception's message.
  for (const QString& t : fx.shown) firstLines << t.section(u'\n', 0, 0);
  QCOMPARE(firstLines, shown);
  if (refusedByDatabase) QVERIFY(fx.shown.first().contains(QStringLiteral("Nem torolheto")));
  QCOMPARE(fx.asked.size(), questions);
  if (questions)
    QCOMPARE(fx.asked.first(), qMakePair(QStringLiteral("Biztos, hogy törli?"), QStringLiteral("Nagy Éva")));
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL"), left);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = 1"), 1);
  // The in-memory list must match the table. A refused or declined delete must not drop the row
  // from the list either.
  QCOMPARE(dm->cdsUgyfel->recordCount(), left);
}

// Each combination checks two outcomes after the refusal. Either the reopened sheet is given up
// and nothing pending may reach the database, or the name is corrected and everything pending is
// stored together.
void TestUgyfel::refusedWriteLeavesNothing_data() {
  QTest::addColumn<bool>("newClient");
  QTest::addColumn<bool>("fixAfterwards");
  QTest::newRow("new client, given up") << true << false;
  QTest::newRow("new client, name corrected") << true << true;
  QTest::newRow("existing client, given up") << false << false;
  QTest::newRow("existing client, name corrected") << false << true;
}

// The database refuses the client row itself, after the periods, the
// subsidy period and the archived name have been written in the same
// transaction.
void TestUgyfel::refusedWriteLeavesNothing() {
  QFETCH(bool, newClient);
  QFETCH(bool, fixAfterwards);
  // The trigger rejects any insert or update that sets NEV to 'Hibás Név', on new and existing
  // rows alike.
  fx.exec("CREATE EXCEPTION E_TESZT 'A nev nem fogadhato el'");
  fx.exec("CREATE TRIGGER TESZT_UGYFEL FOR UGYFEL ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS "
          "BEGIN IF (NEW.NEV = 'Hibás Név') THEN EXCEPTION E_TESZT; END");
  fx.addClient(7, QStringLiteral("Régi Név"), 1);
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (7, 1, '2020-01-01')");
  fx.reloadClients();
  // A new client is expected to take the generator's next value. An existing one is client 7.
  const int id = newClient ? fx.value("SELECT GEN_ID(GEN_UGYFEL, 0) FROM RDB$DATABASE").toInt() + 1 : 7;

  TformUgyfel reg;
  int reopened = 0;
  QVariantList onReopen;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* sheet) {
      auto* nev = child<QLineEdit>(sheet, "editNev");
      // The new client is given the same name as client 7. The name later archived is then "Régi
      // Név" in every row, which the final archive check relies on.
      if (newClient) typeText(nev, QStringLiteral("Régi Név"));
      // A subsidy period ...
      click(sheet, "SpeedButton2");
      // Registered before `btnTamNew` is clicked; that click opens the subsidy sheet, which stores
      // 2024-01-01 to 2024-06-30.
      onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
        pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2024, 1, 1));
        pickDate(child<TDateTimePicker>(tam, "dateVege"), QDate(2024, 6, 30));
        click(tam, "btnOk");
      });
      click(sheet, "btnTamNew");
      // ... a changed code period (back on the first page) ...
      child<QTabWidget>(sheet, "pages")->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
      child<TDBComboList>(sheet, "comboBNO")->setFocus();
      // One step down in the code combo moves the code period to the next code in the list. That
      // is the value the reopened sheet and the database are compared against.
      QTest::keyClick(child<QWidget>(sheet, "comboBNO"), Qt::Key_Down);
      // ... and a name change that the database will refuse.
      click(sheet, "SpeedButton3");
      // Registered before `BitBtn4` is clicked. The dialog dates the name change to 2024-03-01 and
      // types the name the trigger refuses.
      onModal<TformUgyfelArchivum>([&](TformUgyfelArchivum* a) {
        pickDate(child<TDateTimePicker>(a, "dtpDatum"), QDate(2024, 3, 1));
        typeText(child<QLineEdit>(a, "editNev"), QStringLiteral("Hibás Név"));
        click(a, "btnOk");
      });
      click(sheet, "BitBtn4");
      // After the name dialog, the sheet's name field already holds the refused name, so pressing
      // OK below sends it to the database.
      QCOMPARE(nev->text(), QStringLiteral("Hibás Név"));
      // The sheet comes back after the refusal, with everything pending.
      onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* again) {
        ++reopened;
        ClientDataSet& codes = *dm->cdsUgyfelBNO;
        onReopen = {codes.updatesPending(), codes.recordCount(),
                    codes.valueAt(0, codes.fieldIndex(QStringLiteral("ID_BNO"))).toInt(),
                    dm->cdsUgyfeltam->updatesPending(), dm->cdsUgyfeltam->recordCount(),
                    dm->cdsUgyfelArchivum->updatesPending(), dm->cdsUgyfelArchivum->recordCount(),
                    child<QLineEdit>(again, "editNev")->text()};
        if (!fixAfterwards) {
          click(again, "btnCancel");
          return;
        }
        auto* name = child<QLineEdit>(again, "editNev");
        name->setFocus();
        // All the text is selected first so the typed name replaces "Hibás Név" instead of being
        // appended to it.
        name->selectAll();
        typeText(name, QStringLiteral("Jó Név"));
        click(again, "btnOk");
      });
      click(sheet, "btnOk");
    });
    if (newClient) {
      click(r, "btnNew");
    } else {
      QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 7));
      click(r, "btnModify");
    }
    r->close();
  });
  reg.Execute();

  QCOMPARE(reopened, 1);
  // Exactly one message: the register's save-failed text followed by the trigger's exception
  // message.
  QCOMPARE(fx.shown.size(), 1);
  QVERIFY2(fx.shown.first().startsWith(QString::fromUtf8(TformUgyfel::SaveFailed)), qPrintable(fx.shown.first()));
  QVERIFY2(fx.shown.first().contains(QStringLiteral("A nev nem fogadhato el")), qPrintable(fx.shown.first()));
  // The code change, the subsidy period and the archived name are pending
  // again, not lost.
  const int code = newClient ? 1 : 2;  // the code after A00 or F20
  QCOMPARE(onReopen, (QVariantList{true, 1, code, true, 1, true, 1, QStringLiteral("Hibás Név")}));

  const QVariantList key{id};
  if (!fixAfterwards) {
    // Given up: a new client leaves no row at all. An existing one keeps its old name and its
    // original code 1. No subsidy or archive row is left behind for either.
    QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = ?", key), newClient ? 0 : 1);
    if (!newClient) {
      QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 7").toString(), QStringLiteral("Régi Név"));
      QCOMPARE(fx.value("SELECT ID_BNO FROM UGYFELBNO WHERE ID_UGYFEL = 7").toInt(), 1);
    }
    QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_UGYFEL = ?", key), newClient ? 0 : 1);
    QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = ?", key), 0);
    QCOMPARE(fx.count("SELECT COUNT(*) FROM ARCHIVUM WHERE ID_HIVATKOZAS = ?", key), 0);
    return;
  }
  // Corrected: the client row carries the new name. The changed code, the subsidy period and the
  // archived old name, dated on the day chosen in the dialog, are all stored.
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = ?", key).toString(), QStringLiteral("Jó Név"));
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_UGYFEL = ?", key), 1);
  QCOMPARE(fx.value("SELECT ID_BNO FROM UGYFELBNO WHERE ID_UGYFEL = ?", key).toInt(), code);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = ? AND KEZDET = "
                    "'2024-01-01' AND VEGE = '2024-06-30'",
                    key),
           1);
  QCOMPARE(fx.value("SELECT ERTEK FROM ARCHIVUM WHERE ID_HIVATKOZAS = ? AND DATUM = '2024-03-01'", key)
               .toString(),
           QStringLiteral("Régi Név"));
}

// Option 5 makes the register sort by register number while it is open. After it closes, the
// shared client list must be back on the name index for other users of the data set.
void TestUgyfel::sortOrderAfterClosing() {
  fx.setOption("SZOVEGES_NYILVSZAM", 0);
  fx.setOption("RADEZIDTT_SORREND", 5);
  fx.addClient(1, QStringLiteral("Béla"), 2);
  fx.addClient(2, QStringLiteral("Anna"), 9);
  fx.reloadClients();
  TformUgyfel reg;
  QString indexWhileOpen;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    indexWhileOpen = dm->cdsUgyfel->indexName();
    r->close();
  });
  reg.Execute();
  QCOMPARE(indexWhileOpen, QStringLiteral("bySorszam"));
  QCOMPARE(dm->cdsUgyfel->indexName(), QStringLiteral("byNev"));
}

// " Gondozások" opens the diary of the current client and finds that
// client again afterwards; the popup's export proposes gondozottak.xls.
void TestUgyfel::careDiaryAndExport() {
  fx.addClient(1, QStringLiteral("Ács Béla"), 1);
  fx.addClient(2, QStringLiteral("Kovács Anna"), 2);
  fx.addClient(3, QStringLiteral("Nagy Éva"), 3);
  fx.reloadClients();
  QTemporaryDir dir;
  QString proposed;
  // The save-file hook records the proposed name and returns a path without an extension. The file
  // checked below is "lista.xls", so the export must supply the extension.
  dm->askSaveFileName = [&](const QString& p) {
    proposed = p;
    return dir.filePath(QStringLiteral("lista"));
  };
  QList<int> diaryOf;
  // This stands in for the care diary. It records which client it was opened for, then moves the
  // list and reopens it. The register must locate the original client again afterwards.
  TformUgyfel::openCareDiary = [&](int id) {
    diaryOf << id;
    // The diary works on the list meanwhile.
    dm->cdsUgyfel->last();
    rutin::OpenOrRefresh(*dm->cdsUgyfel);
  };
  QString afterDiary;
  TformUgyfel reg;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 2));
    // `BitBtn1` opens the diary for the current client, which the `locate` above set to id 2.
    click(r, "BitBtn1");
    afterDiary = currentName();
    r->findChild<QAction*>(QStringLiteral("RadezidttakadatainakEXCELbementse1"))->trigger();
    r->close();
  });
  reg.Execute();
  // Both hooks are shared and outlive this test. They are cleared so later tests get the real
  // behaviour back.
  TformUgyfel::openCareDiary = nullptr;
  dm->askSaveFileName = nullptr;
  QCOMPARE(diaryOf, QList<int>{2});
  QCOMPARE(afterDiary, QStringLiteral("Kovács Anna"));
  QCOMPARE(proposed, QStringLiteral("gondozottak.xls"));
  QVERIFY(QFileInfo(dir.filePath(QStringLiteral("lista.xls"))).size() > 0);
  QCOMPARE(fx.shown, QStringList{QStringLiteral("A mentés befejeződött!")});
}

QTEST_MAIN(TestUgyfel)
#include "tst_ugyfel.moc"

// A document added on the sheet is stored at once; when the sheet of a new
// client is given up, the client does not exist and its documents go too,
// as for a given-up admission. A stored client keeps the document added on
// a sheet given up later.
void TestUgyfel::documentsOfAGivenUpClient_data() {
  // `button` is the sheet button pressed at the end. `documents` is how many documents the client
  // should have in the database afterwards.
  QTest::addColumn<bool>("newClient");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("documents");
  QTest::newRow("new client given up") << true << "btnCancel" << 0;
  QTest::newRow("new client saved") << true << "btnOk" << 1;
  QTest::newRow("stored client, sheet given up") << false << "btnCancel" << 1;
}

void TestUgyfel::documentsOfAGivenUpClient() {
  QFETCH(bool, newClient);
  QFETCH(QString, button);
  QFETCH(int, documents);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("beutalo.pdf"));
  {
    // A small file with a PDF header gives the document sheet a real file to store.
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4");
  }
  // Document handling is switched on and one document type is inserted. The type list is refreshed
  // so the sheet's combo can offer it.
  fx.setOption("DOKUMENTUMKEZELES", 1);
  fx.exec("INSERT INTO DOKUMENTUMTIPUS (ID_DOKUMENTUMTIPUS, NEV, JELZO) VALUES (1, 'Beutaló', 1)");
  dm->cdsDokumentumtipus->refresh();
  fx.addClient(500, QStringLiteral("Meglévő Márta"), 1);
  fx.reloadClients();
  Tdmd module;
  // The global `dmd` points at a local module. It is reset to null before the function returns,
  // while `module` still exists.
  dmd = &module;
  TDokumentumLap::InstallIntoClientSheet();
  // The file dialog is replaced so that choosing a file always returns the one written above.
  TformDokumentumAdatlap::askOpenFileName = [file](QWidget*, const QString&) { return file; };
  TformUgyfelAdatlap sheet;
  formUgyfelAdatlap = &sheet;
  int client = 0;
  TformUgyfel reg;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* s) {
      // Read when the sheet opens. Even a new client already has its id here, and that id is what
      // the document is stored against.
      client = dm->cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger();
      if (newClient) typeText(child<QLineEdit>(s, "editNev"), QStringLiteral("Új Ödön"));
      child<QTabWidget>(s, "pages")->setCurrentIndex(TformUgyfelAdatlap::PageDokumentum);
      auto* types = child<QComboBox>(s, "comboDokumentumtipus");
      types->setFocus();
      // Moving down once in the type combo selects the single inserted type before the document
      // sheet opens.
      QTest::keyClick(types, Qt::Key_Down);
      // Registered before `btnNewKep` is clicked. In the document sheet, the file is chosen and
      // the sheet confirmed.
      onModal<TformDokumentumAdatlap>([&](TformDokumentumAdatlap* d) {
        click(d, "btnSelectFile");
        click(d, "BitBtn5");
      });
      click(s, "btnNewKep");
      // The document is in the database before the client sheet closes, whatever is pressed next.
      QCOMPARE(fx.count("SELECT COUNT(*) FROM DOKUMENTUM WHERE ID_HIVATKOZAS = ?", {client}), 1);
      click(s, qPrintable(button));
    });
    if (!newClient) QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 500));
    click(r, newClient ? "btnNew" : "btnModify");
    r->close();
  });
  reg.Execute();
  // Every global pointer and hook set above is cleared, so no later test sees this test's sheet,
  // module or dialog replacement.
  formUgyfelAdatlap = nullptr;
  TformUgyfelAdatlap::createDocumentsPage = nullptr;
  TformUgyfelAdatlap::prepareDocumentsPage = nullptr;
  TformDokumentumAdatlap::askOpenFileName = nullptr;
  dmd = nullptr;
  QVERIFY(client > 0);
  // Only a new client whose sheet is given up disappears. In that case its document goes too, as
  // the data row's count shows.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL WHERE ID_UGYFEL = ?", {client}),
           newClient && button == QStringLiteral("btnCancel") ? 0 : 1);
  QCOMPARE(fx.count("SELECT COUNT(*) FROM DOKUMENTUM WHERE ID_HIVATKOZAS = ?", {client}), documents);
  QCOMPARE(fx.shown, QStringList());
}

// One register: the sort order changed on the combo while open, the code
// filter on and off, and the search box finding the first match in the
// order shown; a client edited in between keeps its place.
void TestUgyfel::orderFilterAndSearchInOneRegister() {
  // Clients 2 and 3 get start-of-care dates, all three get TAJ numbers, and clients 3 and 1 get
  // code periods, so each sort order and the code filter put a different client first. The
  // expected `seen` list follows the calls below one by one.
  fx.addClient(1, QStringLiteral("Kovács Anna"), 12);
  fx.addClient(2, QStringLiteral("kiss Béla"), 1);
  fx.addClient(3, QStringLiteral("Kovács Ödön"), 120);
  fx.exec("UPDATE UGYFEL SET BELEPES = '2018-01-01', TAJSZAM = '333' WHERE ID_UGYFEL = 3");
  fx.exec("UPDATE UGYFEL SET BELEPES = '2019-01-01', TAJSZAM = '111' WHERE ID_UGYFEL = 2");
  fx.exec("UPDATE UGYFEL SET TAJSZAM = '222' WHERE ID_UGYFEL = 1");
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (3, 2)");
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (1, 1)");
  fx.reloadClients();
  TformUgyfelAdatlap sheet;
  formUgyfelAdatlap = &sheet;
  TformUgyfel reg;
  QStringList seen;
  QList<int> listed;
  onModal<TformUgyfel>([&](TformUgyfel* r) {
    auto* order = child<QComboBox>(r, "comboSorrend");
    auto* box = child<QLineEdit>(r, "keresMezo");
    auto search = [&](const QString& text) {
      box->setFocus();
      box->clear();
      typeText(box, text);
      seen << currentName();
    };
    // Ordered by start of care, "kov" finds Kovács Ödön, whose 2018 date puts him ahead of Kovács
    // Anna.
    order->setCurrentIndex(4);  // by start of care
    search(QStringLiteral("kov"));
    // Switching the order empties the search box; the empty text is recorded as the second entry
    // of `seen`.
    order->setCurrentIndex(0);
    seen << box->text();
    search(QStringLiteral("kov"));
    // "KI" finds "kiss Béla": the name search ignores case.
    search(QStringLiteral("KI"));
    order->setCurrentIndex(3);  // by TAJ number
    // Ordered by TAJ number, the box matches TAJ numbers, so "Kov" matches nothing and kiss Béla
    // stays current. "22" then finds Kovács Anna's '222'.
    search(QStringLiteral("Kov"));
    search(QStringLiteral("22"));
    order->setCurrentIndex(5);  // by register number
    // By register number, "1" finds kiss Béla (1) and "12" finds Kovács Anna (12), ahead of 120.
    search(QStringLiteral("1"));
    search(QStringLiteral("12"));
    // Only the clients with the code F32.
    Pick(r, "comboBNO", QStringLiteral("Depr"));
    listed << dm->cdsUgyfel->recordCount();
    search(QStringLiteral("120"));
    Pick(r, "comboBNO", QStringLiteral("-"));
    listed << dm->cdsUgyfel->recordCount();
    // Kovács Anna renamed on her sheet; the list stays on her.
    order->setCurrentIndex(0);
    search(QStringLiteral("Kovács A"));
    // The sheet renames Kovács Anna to Ábel Anna. After saving, the register stays on her even
    // though the new name sorts her first.
    onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* s) {
      auto* nev = child<QLineEdit>(s, "editNev");
      nev->selectAll();
      typeText(nev, QStringLiteral("Ábel Anna"));
      click(s, "btnOk");
    });
    click(r, "btnModify");
    seen << currentName();
    search(QStringLiteral("á"));
    r->close();
  });
  reg.Execute();
  formUgyfelAdatlap = nullptr;
  QCOMPARE(seen, (QStringList{"Kovács Ödön", "", "Kovács Anna", "kiss Béla", "kiss Béla",
                              "Kovács Anna", "kiss Béla", "Kovács Anna", "Kovács Ödön",
                              "Kovács Anna", "Ábel Anna", "Ábel Anna"}));
  QCOMPARE(listed, (QList<int>{1, 3}));
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(), QStringLiteral("Ábel Anna"));
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL"), 3);
}
