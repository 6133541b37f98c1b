// Enter and Space in the lists of the application core that share the list
// keys (the user register, the reference-data hub, the printer register)
// and in the two pickers that use them: a button that has the focus does
// its own action on Enter or Space, never the list's modify or the
// picker's "Rendben"; Enter in the grid (or the hub's tree) still opens
// the current row's sheet, as Enter in the search box does where the list
// says so.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Alkalmazottadatlap.h"
#include "Biztos.h"
#include "Bnodatlap.h"
#include "Bnoinput.h"
#include "DmFixture.h"
#include "Dolgozo.h"
#include "Dolgozoadatlap.h"
#include "Helysegadatlap.h"
#include "Helyseginput.h"
#include "Informacio.h"
#include "Nyomtato.h"
#include "Nyomtatoadatlap.h"
#include "Rutin.h"
#include "Torzsadat.h"
#include "Udm.h"
#include "ModalTest.h"

using platform::ClientDataSet;

namespace {

// Runs a seed statement on the data module's connection and stops the whole program on failure,
// since the rows are added once in initTestCase and every row of the tests relies on them.
void Exec(const QString& sql) {
  QSqlQuery q(dm->database());
  if (!q.exec(sql)) qFatal("seed statement failed: %s", qPrintable(sql));
}

// The names of a list's widgets.
struct Parts {
  // Object names that child() looks up in the form; it stops the program if one is missing, so a
  // renamed widget shows at once.
  const char* add;
  // Null for the pickers, which is how keys_data leaves out their delete rows.
  const char* remove;  // nullptr: none
  const char* close;
  const char* search;  // nullptr: none
  const char* grid;
};

}  // namespace

// One data module and one instance of each list and picker serve every test row, so the seeded
// rows and the interceptors set in initTestCase hold for all of them.
class TestCoreListKeys : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  // Created at the end of initTestCase, after the sheets and message forms they open, and reopened
  // with Execute for each row.
  std::unique_ptr<TformDolgozo> users_;
  std::unique_ptr<TformTorzsadat> hub_;
  std::unique_ptr<TformNyomtato> printers_;
  std::unique_ptr<TformHelysegInput> places_;
  std::unique_ptr<TformBNOInput> codes_;
  // Records the sheets opened while a row runs; keys() compares their comma-joined names with the
  // row's "sheets" column, e.g. "TformDolgozoAdatlap new".
  ShownDialogs sheets_;
  // Texts captured by both interceptors, so a refused delete and an asked delete each count once.
  QStringList asked_;
  // What a picker's Execute returned; the lists leave it false.
  bool chosen_ = false;

  // Any name that is not one of the four checked falls through to the code picker, as "code
  // picker" does.
  QDialog* Form(const QString& list) {
    if (list == QStringLiteral("user register")) return users_.get();
    if (list == QStringLiteral("reference data")) return hub_.get();
    if (list == QStringLiteral("printer register")) return printers_.get();
    if (list == QStringLiteral("locality picker")) return places_.get();
    return codes_.get();
  }
  // Falls through to the code picker in the same way as Form; the two must stay in step.
  static Parts PartsOf(const QString& list) {
    if (list == QStringLiteral("user register"))
      return {"btnUj", "btnTorles", "btnBezaras", "editKeres", "gridDolgozo"};
    if (list == QStringLiteral("reference data"))
      return {"BitBtn7", "BitBtn9", "btnClose", nullptr, "gridAlkalmazott"};
    if (list == QStringLiteral("printer register"))
      return {"btnNew", "btnDelete", "btnClose", "editKeres", "gridNyomtato"};
    if (list == QStringLiteral("locality picker"))
      return {"Button1", nullptr, "btnCancel", "keresMezo", "gridHelyseg"};
    return {"Button1", nullptr, "btnCancel", "keresMezo", "grid"};
  }
  // Execute blocks until the form closes, so the keys are pressed from the whenModal callback
  // queued before this call. chosen_ is reset so one row cannot see the previous row's choice.
  void Open(const QString& list) {
    chosen_ = false;
    if (list == QStringLiteral("user register")) users_->Execute();
    else if (list == QStringLiteral("reference data")) hub_->Execute();
    else if (list == QStringLiteral("printer register")) printers_->Execute();
    else if (list == QStringLiteral("locality picker")) chosen_ = places_->Execute();
    else chosen_ = codes_->Execute(0);
  }

 private Q_SLOTS:
  void initTestCase() {
    // A fresh copy of the upgraded database; each seeded row below uses id 901 so the lists have a
    // current row.
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("corelistkeys")));
    Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (901, 'Gondozó Géza', 0)"));
    Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Skizofrénia')"));
    Exec(QStringLiteral("INSERT INTO DOLGOZO (ID_DOLGOZO, NEV, JELSZO) VALUES (901, 'Teszt Elek', 'titok')"));
    Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (901, '6720', 'Szeged')"));
    Exec(QStringLiteral("INSERT INTO NYOMTATO (ID_NYOMTATO, NEV, TIPUS, VEZERLOKOD, SOROKSZAMA, ALAPERTELMEZETT) VALUES (901, 'Irodai', 0, -1, 0, 1)"));
    // Opened after seeding so the lists show the 901 rows.
    for (ClientDataSet* ds : {dm->cdsAlkalmazott, dm->cdsBNO, dm->cdsDolgozo, dm->cdsHelyseg,
                              dm->cdsNyomtato})
      rutin::OpenOrRefresh(*ds);
    // 902 differs from the seeded user 901.
    dm->CurrentUserId = 902;  // someone else than the user on the list
    // A refused delete tells why instead of asking: both count as the
    // delete action.
    TformInformacio::interceptor = [this](const QString& t) { asked_ << t; };
    // Answers "no" to every delete question, so in keys() a delete button may ask but never
    // removes a row.
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      asked_ << q;
      return false;
    };
    // The global sheet and message forms exist before the lists are built and are deleted in
    // cleanupTestCase.
    formInformacio = new TformInformacio;
    formBiztos = new TformBiztos;
    formDolgozoAdatlap = new TformDolgozoAdatlap;
    formAlkalmazottAdatlap = new TformAlkalmazottAdatlap;
    formNyomtatoAdatlap = new TformNyomtatoAdatlap;
    formHelysegAdatlap = new TformHelysegAdatlap;
    formBNOAdatlap = new TformBNOAdatlap;
    sheets_.watch(formDolgozoAdatlap, dm->cdsDolgozo);
    sheets_.watch(formAlkalmazottAdatlap, dm->cdsAlkalmazott);
    sheets_.watch(formNyomtatoAdatlap, dm->cdsNyomtato);
    sheets_.watch(formHelysegAdatlap, dm->cdsHelyseg);
    sheets_.watch(formBNOAdatlap, dm->cdsBNO);
    users_ = std::make_unique<TformDolgozo>();
    hub_ = std::make_unique<TformTorzsadat>();
    printers_ = std::make_unique<TformNyomtato>();
    places_ = std::make_unique<TformHelysegInput>();
    codes_ = std::make_unique<TformBNOInput>();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    // The globals have different types, so their addresses are taken as QDialog** to delete them
    // in one loop; each is nulled afterwards so no stale pointer outlives the test.
    for (QDialog** d : {reinterpret_cast<QDialog**>(&formInformacio),
                        reinterpret_cast<QDialog**>(&formBiztos),
                        reinterpret_cast<QDialog**>(&formDolgozoAdatlap),
                        reinterpret_cast<QDialog**>(&formAlkalmazottAdatlap),
                        reinterpret_cast<QDialog**>(&formNyomtatoAdatlap),
                        reinterpret_cast<QDialog**>(&formHelysegAdatlap),
                        reinterpret_cast<QDialog**>(&formBNOAdatlap)}) {
      delete *d;
      *d = nullptr;
    }
  }

  // Lists with a delete button get six rows and pickers four, plus the hub's tree row: 3×6 + 2×4 +
  // 1 = 27 rows.
  void keys_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("sheets");
    QTest::addColumn<int>("questions");  // deletes asked about (or refused)
    QTest::addColumn<bool>("closed");
    const struct {
      const char* list;
      QString sheet;
      bool picker;
    } lists[] = {
        {"user register", "TformDolgozoAdatlap", false},
        {"reference data", "TformAlkalmazottAdatlap", false},
        {"printer register", "TformNyomtatoAdatlap", false},
        {"locality picker", "TformHelysegAdatlap", true},
        {"code picker", "TformBNOAdatlap", true},
    };
    // An empty string stands for "no sheet opened", matching the join of an empty sheets_.shown.
    const QString none;
    for (const auto& l : lists) {
      const QByteArray n(l.list);
      const Parts p = PartsOf(QString::fromLatin1(l.list));
      if (p.remove) {
        QTest::newRow(n + ": Enter on a focused delete button") << l.list << "enter delete" << none << 1 << false;
        QTest::newRow(n + ": Space on a focused delete button") << l.list << "space delete" << none << 1 << false;
      }
      QTest::newRow(n + ": Enter on a focused close button") << l.list << "enter close" << none << 0 << true;
      // A new button opens the list's sheet for a new row, e.g. "TformNyomtatoAdatlap new".
      QTest::newRow(n + ": Enter on a focused new button") << l.list << "enter new" << l.sheet + " new" << 0 << false;
      QTest::newRow(n + ": Space on a focused new button") << l.list << "space new" << l.sheet + " new" << 0 << false;
      // Enter in the grid: a list changes the row, a picker chooses it.
      QTest::newRow(n + ": Enter in the grid")
          << l.list << "enter grid" << (l.picker ? none : l.sheet + " edit") << 0 << l.picker;
    }
    // Only the hub has a tree, so this row stands outside the loop.
    QTest::newRow("reference data: Enter on the tree") << "reference data" << "enter tree"
                                                        << "TformAlkalmazottAdatlap edit" << 0 << false;
  }
  void keys() {
    QFETCH(QString, list);
    QFETCH(QString, action);
    QFETCH(QString, sheets);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    // Cleared per row because the members persist across rows.
    asked_.clear();
    sheets_.shown.clear();
    QDialog* form = Form(list);
    const Parts parts = PartsOf(list);
    bool ran = false, stillOpen = false;
    // Waits until this form is the active modal window, presses the key, lets queued events run,
    // then rejects the form if it is still up so Open returns and the next row can start.
    whenModal([&](QWidget*) {
      ran = true;
      auto press = [form](const char* name, Qt::Key key) { pressOn(child<QWidget>(form, name), key); };
      if (action == QStringLiteral("enter delete")) press(parts.remove, Qt::Key_Return);
      else if (action == QStringLiteral("space delete")) press(parts.remove, Qt::Key_Space);
      else if (action == QStringLiteral("enter close")) press(parts.close, Qt::Key_Return);
      else if (action == QStringLiteral("enter new")) press(parts.add, Qt::Key_Return);
      else if (action == QStringLiteral("space new")) press(parts.add, Qt::Key_Space);
      else if (action == QStringLiteral("enter tree")) press("TreeView1", Qt::Key_Return);
      else press(parts.grid, Qt::Key_Return);
      // Actions triggered by the key may be queued; without this the visibility check could come
      // too early.
      QCoreApplication::processEvents();
      stillOpen = form->isVisible();
      if (stillOpen) form->reject();
    }, form);
    Open(list);
    QVERIFY(ran);
    QCOMPARE(sheets_.shown.join(u','), sheets);
    QCOMPARE(asked_.size(), questions);
    // Only the close button and Enter in a picker's grid are expected to close the form.
    QCOMPARE(!stillOpen, closed);
    // Only Enter in a picker's grid chooses.
    QCOMPARE(chosen_, closed && action == QStringLiteral("enter grid"));
  }

  // Enter held down on a focused delete button: the first press asks the
  // question once; the key's repeats, which reach the question's focused
  // "Igen", answer nothing. The user's own "Nem" keeps the row.
  void heldEnterOnDelete_data() {
    // Only the lists that have a delete button, each with the table its delete would shrink.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("table");
    QTest::newRow("user register") << "user register" << "DOLGOZO";
    QTest::newRow("reference data") << "reference data" << "ALKALMAZOTT";
    QTest::newRow("printer register") << "printer register" << "NYOMTATO";
  }
  void heldEnterOnDelete() {
    QFETCH(QString, list);
    QFETCH(QString, table);
    // Counts straight from the database, so a delete that went through shows even if the list was
    // not refreshed.
    const auto count = [&table] {
      return dm->SelectValue(QStringLiteral("SELECT COUNT(*) FROM ") + table, 0).toInt();
    };
    const int before = count();
    QVERIFY(before > 0);
    // the real question, as the user meets it
    const auto interceptor = TformBiztos::interceptor;
    TformBiztos::interceptor = nullptr;
    const auto restore = qScopeGuard([interceptor] { TformBiztos::interceptor = interceptor; });
    bool stillAsking = false, focusOnYes = false;
    // Runs once the question is shown: records whether "Igen" has the focus, then sends three
    // auto-repeat release/press pairs and a final real release of Enter.
    ShownDialogs question([&](QDialog* d) {
      focusOnYes = QApplication::focusWidget() == child<QWidget>(d, "b_igen");
      // the key goes on repeating while it is held, then is let go
      for (int i = 0; i < 3; ++i) {
        QTest::simulateEvent(d->windowHandle(), false, Qt::Key_Return, Qt::NoModifier,
                             QStringLiteral("\r"), true);
        QTest::simulateEvent(d->windowHandle(), true, Qt::Key_Return, Qt::NoModifier,
                             QStringLiteral("\r"), true);
      }
      QTest::simulateEvent(d->windowHandle(), false, Qt::Key_Return, Qt::NoModifier,
                           QStringLiteral("\r"), false);
      stillAsking = d->isVisible();
      // The user's own "Nem" keeps the row, so the count must not change.
      if (stillAsking) click(d, "b_nem");
    });
    question.watch(formBiztos);
    QDialog* form = Form(list);
    bool ran = false;
    whenModal([&](QWidget*) {
      ran = true;
      auto* remove = child<QWidget>(form, QString::fromLatin1(PartsOf(list).remove));
      remove->setFocus();
      // One real press with no release: the release and the repeats then arrive while the question
      // is up.
      QTest::simulateEvent(form->windowHandle(), true, Qt::Key_Return, Qt::NoModifier,
                           QStringLiteral("\r"), false);
      form->reject();
    }, form);
    Open(list);
    QVERIFY(ran);
    // Unchanged only if none of the repeats answered "Igen".
    QCOMPARE(count(), before);
    QCOMPARE(question.shown.size(), 1);
    QVERIFY(focusOnYes);
    QVERIFY(stillAsking);
  }
};

// Creates the application the forms need and runs the test slots in order, initTestCase first.
QTEST_MAIN(TestCoreListKeys)
#include "tst_corelistkeys.moc"
