// The single-client picker: sort order of the options, code filter,
// search, choosing and giving up.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Udm.h"
#include "Ugyfelinput.h"

using namespace diarytest;
using platform::ClientDataSet;

class TstUgyfelInput : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformUgyfelInput> form_;
  QStringList shown_;

  ClientDataSet& Clients() { return *dm->cdsUgyfel; }
  int Current() { return Clients().fieldByName(QStringLiteral("ID_UGYFEL")).asInteger(); }

  bool Run(std::function<void(QWidget*)> inside) {
    whenModal("TformUgyfelInput", [inside](QWidget* w) {
      inside(w);
      if (w->isVisible()) child<QPushButton>(w, "btnCancel")->click();
    });
    return form_->Execute();
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(20);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("ugyfelinput")));
    Seed();
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    form_ = std::make_unique<TformUgyfelInput>();
    formUgyfelInput = form_.get();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformUgyfelInput::newClient = nullptr;
    formUgyfelInput = nullptr;
    form_.reset();
    dm_.reset();
  }
  void init() {
    shown_.clear();
    SetOption("RADEZIDTT_SORREND", 0);
    SetOption("SZOVEGES_NYILVSZAM", 0);
  }

  // The picker opens in the options' order and leaves the list in it.
  void orderOfTheOptions_data() {
    QTest::addColumn<int>("sorrend");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("indexAfter");
    QTest::newRow("name") << 0 << kAnna << "byNev";
    QTest::newRow("mother's name") << 2 << kBela << "bySzulonev";
    QTest::newRow("TAJ") << 3 << kAnna << "byTAJ";
    QTest::newRow("register number falls back to name") << 5 << kAnna << "byNev";
  }
  void orderOfTheOptions() {
    QFETCH(int, sorrend);
    QFETCH(int, first);
    QFETCH(QString, indexAfter);
    SetOption("RADEZIDTT_SORREND", sorrend);
    int shownFirst = 0, sortIndex = -1;
    Run([&](QWidget* w) {
      shownFirst = Current();
      sortIndex = child<QComboBox>(w, "comboSorrend")->currentIndex();
    });
    QCOMPARE(shownFirst, first);
    QCOMPARE(sortIndex, sorrend);
    QCOMPARE(Clients().indexName(), indexAfter);
  }

  // A code filter narrows the list while the picker is open; after the
  // choice the list holds every client and stands on the chosen one.
  void filterByCodeAndChoose() {
    int listed = -1;
    const bool ok = Run([&](QWidget* w) {
      auto* codes = child<QComboBox>(w, "comboBNO");
      codes->setFocus();
      QTest::keyClicks(codes, QStringLiteral("Alk"));
      listed = Clients().recordCount();
      child<QPushButton>(w, "btnOk")->click();
    });
    QVERIFY(ok);
    QCOMPARE(listed, 1);
    QCOMPARE(Clients().recordCount(), 4);
    QCOMPARE(Current(), kBela);
    QCOMPARE(Clients().param(QStringLiteral("BNO")).toInt(), 0);
  }

  // A code no client has leaves an empty list: "Rendben" is a refusal.
  void emptyListChoosesNothing() {
    const bool ok = Run([&](QWidget* w) {
      auto* codes = child<QComboBox>(w, "comboBNO");
      codes->setFocus();
      // Letters typed within the type-ahead interval join the last ones.
      QTest::qWait(QApplication::keyboardInputInterval() + 50);
      QTest::keyClicks(codes, QStringLiteral("Nincs"));
      QCOMPARE(Clients().recordCount(), 0);
      child<QPushButton>(w, "btnOk")->click();
    });
    QVERIFY(!ok);
    QCOMPARE(Clients().recordCount(), 4);
  }

  void cancelGivesUp() {
    const bool ok = Run([&](QWidget*) {
      Clients().locate(QStringLiteral("ID_UGYFEL"), kDenes, dm->LocateExact);
    });
    QVERIFY(!ok);
  }

  // Esc and the window's close button give up as "Mégse" does, wherever
  // the focus is; only "Rendben" (or Enter) chooses. The same picker is
  // used again for each way.
  void onlyRendbenChooses_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("Esc in the grid") << "esc grid" << false;
    QTest::newRow("Esc in the search box") << "esc search" << false;
    QTest::newRow("Esc in the code combo") << "esc combo" << false;
    QTest::newRow("close button") << "close" << false;
    QTest::newRow("Mégse") << "cancel" << false;
    QTest::newRow("Rendben") << "ok" << true;
    QTest::newRow("Enter in the grid") << "enter grid" << true;
  }
  void onlyRendbenChooses() {
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    Clients().locate(QStringLiteral("ID_UGYFEL"), kAnna, dm->LocateExact);
    const bool ok = Run([&](QWidget* w) {
      // Another client is the current one when the window goes.
      QVERIFY(Clients().locate(QStringLiteral("ID_UGYFEL"), kCecilia, dm->LocateExact));
      QWidget* focus = child<QWidget>(w, "grid");
      if (how.endsWith(QStringLiteral("search"))) focus = child<QWidget>(w, "keresMezo");
      if (how.endsWith(QStringLiteral("combo"))) focus = child<QWidget>(w, "comboBNO");
      focus->setFocus();
      if (how.startsWith(QStringLiteral("esc")))
        QTest::keyClick(focus, Qt::Key_Escape);
      else if (how == QStringLiteral("close"))
        w->close();
      else if (how == QStringLiteral("cancel"))
        child<QPushButton>(w, "btnCancel")->click();
      else if (how == QStringLiteral("ok"))
        child<QPushButton>(w, "btnOk")->click();
      else
        QTest::keyClick(focus, Qt::Key_Return);
      QVERIFY(!w->isVisible());
    });
    QCOMPARE(ok, chosen);
    if (chosen) QCOMPARE(Current(), kCecilia);
  }

  // Typing in the grid searches the sort column; Enter chooses.
  void typeAheadAndEnter_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::newRow("name") << 0 << "tot" << kDenes;
    QTest::newRow("birth name") << 1 << "kis" << kAnna;
    QTest::newRow("mother's name") << 2 << "bod" << kCecilia;
    QTest::newRow("TAJ") << 3 << "222" << kBela;
    QTest::newRow("care start searches the name") << 4 << "sza" << kCecilia;
    // Numeric register numbers are not searched: the cursor stays on the
    // first row.
    QTest::newRow("register number") << 5 << "3" << kAnna;
  }
  void typeAheadAndEnter() {
    QFETCH(int, sort);
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QString searchText;
    const bool ok = Run([&](QWidget* w) {
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      for (int i = 0; i < sort; ++i) QTest::keyClick(order, Qt::Key_Down);
      QCOMPARE(order->currentIndex(), sort);
      auto* grid = child<QTableView>(w, "grid");
      grid->setFocus();
      Clients().first();
      QTest::keyClicks(grid, typed);
      searchText = child<QLineEdit>(w, "keresMezo")->text();
      QTest::keyClick(grid, Qt::Key_Return);
    });
    QVERIFY(ok);
    QCOMPARE(searchText, typed);
    QCOMPARE(Current(), chosen);
  }

  // " Új gondozott" runs the register's new client and leaves the picker
  // open.
  void newClientKeepsThePickerOpen() {
    int calls = 0;
    bool stillOpen = false;
    TformUgyfelInput::newClient = [&] { ++calls; };
    Run([&](QWidget* w) {
      child<QPushButton>(w, "btnNew")->click();
      stillOpen = w->isVisible();
    });
    TformUgyfelInput::newClient = nullptr;
    QCOMPARE(calls, 1);
    QVERIFY(stillOpen);
  }

  void screenshot() {
    Run([&](QWidget* w) {
      ::screenshot(w, QStringLiteral("ugyfelinput"));
    });
  }
};

QTEST_MAIN(TstUgyfelInput)
#include "tst_ugyfelinput.moc"
