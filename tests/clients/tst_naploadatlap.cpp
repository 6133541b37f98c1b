// The care entry sheet: its checks in their order, the lists it offers,
// the day-care mode and the subsidy flag it stores.

#include <QAbstractItemModelTester>
#include <QAction>
#include <QSignalSpy>
#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "DBDateTimePicker.h"
#include "DBLookupComboBox.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Naploadatlap.h"
#include "Udm.h"

using namespace diarytest;
using platform::ClientDataSet;

class TstNaploAdatlap : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformNaploAdatlap> form_;
  QStringList shown_;

  ClientDataSet& Diary() { return *dm->cdsNaplo; }
  platform::Field F(const char* name) { return Diary().fieldByName(QString::fromLatin1(name)); }

  // A new diary row as the diary prepares it.
  void NewRow(const QVariant& client, const QDate& date, const QVariant& service,
              const QVariant& worker) {
    Diary().append();
    F("DATUM").setValue(date);
    F("ID_UGYFEL").setValue(client);
    F("ID_BNO").setValue(kF20);
    F("MENNYISEG").setValue(0);
    F("ID_ALKALMAZOTT").setValue(worker);
    F("ID_SZOLGALTATAS").setValue(service);
  }

  // Runs the sheet; `inside` acts while it is shown, then "Rendben" is
  // pressed and, when the sheet stays open, "Mégse". Returns the result.
  bool Run(int fixedClient, std::function<void(QWidget*)> inside, QString* focused = nullptr) {
    whenModal("TformNaploAdatlap", [=](QWidget* w) {
      if (inside) inside(w);
      if (!w->isVisible()) return;
      child<QPushButton>(w, "btnOk")->click();
      if (w->isVisible()) {
        if (focused && w->focusWidget()) *focused = w->focusWidget()->objectName();
        child<QPushButton>(w, "btnCancel")->click();
      }
    });
    return form_->Execute(fixedClient);
  }

  QStringList Entries(QWidget* w, const char* combo) {
    QStringList out;
    auto* c = child<QComboBox>(w, combo);
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(20);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("naploadatlap")));
    Seed();
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    form_ = std::make_unique<TformNaploAdatlap>();
    formNaploAdatlap = form_.get();
    Diary().setParam(QStringLiteral("DATUM1"), QDate(2000, 1, 1), QMetaType::QDate);
    Diary().setParam(QStringLiteral("DATUM2"), QDate(2100, 1, 1), QMetaType::QDate);
    Diary().setParam(QStringLiteral("VANELLATAS1"), 0, QMetaType::Int);
    Diary().setParam(QStringLiteral("VANELLATAS2"), 0, QMetaType::Int);
    Diary().open();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    formNaploAdatlap = nullptr;
    form_.reset();
    dm_.reset();
  }
  void init() {
    shown_.clear();
    SetOption("NAPPALI", 0);
  }
  void cleanup() {
    if (Diary().isEditing()) Diary().cancel();
  }

  // "Rendben" checks in order; the first that fails is shown and the
  // focus goes to the control that needs correcting.
  void checks_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QVariant>("service");
    QTest::addColumn<int>("worker");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString noService = QStringLiteral("Kérem adja meg a szolgáltatást!");
    const QString serviceOff = QStringLiteral("A szolgáltatás nem aktív az adott időpontban!");
    const QString clientOff = QStringLiteral("Az ellátott nem aktív a dátumon!");
    const QString noWorker = QStringLiteral("Kérem adja meg az alkalmazottat!");
    const QDate d(2024, 3, 15);
    QTest::newRow("service 'all' (0), worker missing too")
        << kAnna << d << QVariant(0) << 0 << noService << "comboSzolgaltatas";
    QTest::newRow("service NULL") << kAnna << d << QVariant() << kDolgozo << noService
                                  << "comboSzolgaltatas";
    QTest::newRow("service valid from the next day")
        << kAnna << QDate(2018, 6, 30) << QVariant(kSzolgUj) << kDolgozo << serviceOff << "dtpDatum";
    QTest::newRow("service ended") << kAnna << d << QVariant(kSzolgRegi) << kDolgozo << serviceOff
                                   << "dtpDatum";
    QTest::newRow("service on its first day, client not yet in care")
        << kAnna << QDate(2018, 7, 1) << QVariant(kSzolgUj) << kDolgozo << clientOff << "dtpDatum";
    QTest::newRow("client left the day before") << kCecilia << QDate(2024, 4, 1)
                                                << QVariant(kSzolgMindig) << kDolgozo << clientOff
                                                << "dtpDatum";
    QTest::newRow("no client") << 0 << d << QVariant(kSzolgMindig) << kDolgozo << clientOff
                               << "dtpDatum";
    QTest::newRow("no worker") << kAnna << d << QVariant(kSzolgMindig) << 0 << noWorker
                               << "comboAlkalmazott";
    QTest::newRow("client's last day") << kCecilia << QDate(2024, 3, 31)
                                       << QVariant(kSzolgMindig) << kDolgozo << QString()
                                       << QString();
    QTest::newRow("client's first day") << kAnna << QDate(2020, 1, 1) << QVariant(kSzolgMindig)
                                        << kDolgozo << QString() << QString();
  }
  void checks() {
    QFETCH(int, client);
    QFETCH(QDate, date);
    QFETCH(QVariant, service);
    QFETCH(int, worker);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    NewRow(client, date, service, worker);
    QString focused;
    const bool ok = Run(0, nullptr, &focused);
    QCOMPARE(ok, message.isEmpty());
    if (message.isEmpty()) {
      QVERIFY(shown_.isEmpty());
    } else {
      QCOMPARE(shown_, QStringList{message});
      QCOMPARE(focused, focus);
    }
    // The sheet leaves the row to its caller, still in insert state.
    QCOMPARE(Diary().state(), ClientDataSet::State::Insert);
    Diary().cancel();
  }

  // In the day-care mode the worker is not asked for: worker 1 and one
  // visit are stored, for new and changed entries alike.
  void dayCareFixesDurationAndWorker() {
    SetOption("NAPPALI", 1);
    NewRow(kAnna, QDate(2024, 3, 15), kSzolgMindig, 0);
    F("MENNYISEG").setValue(45);
    bool durationShown = true;
    const bool ok = Run(0, [&](QWidget* w) {
      durationShown = child<QWidget>(w, "DBNumericEdit1")->isVisible() ||
                      child<QWidget>(w, "labelAlkalmazott")->isVisible();
    });
    QVERIFY(ok);
    QVERIFY(shown_.isEmpty());
    QVERIFY(!durationShown);
    QCOMPARE(F("MENNYISEG").asFloat(), 1.0);
    QCOMPARE(F("ID_ALKALMAZOTT").asInteger(), 1);
    QCOMPARE(form_->height(), 257);
    Diary().cancel();
    SetOption("NAPPALI", 0);
    NewRow(kAnna, QDate(2024, 3, 15), kSzolgMindig, kDolgozo);
    QVERIFY(Run(0, nullptr));
    QCOMPARE(form_->height(), 309);
    QCOMPARE(F("MENNYISEG").asFloat(), 0.0);
    Diary().cancel();
  }

  // The subsidy flag is the client's own: 0 for a client with 0, 1 for a
  // client without a flag.
  void subsidyFlagOfTheClient_data() {
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("flag");
    QTest::newRow("flag 0") << kBela << 0;
    QTest::newRow("flag 1") << kAnna << 1;
    QTest::newRow("no flag") << kDenes << 1;
  }
  void subsidyFlagOfTheClient() {
    QFETCH(int, client);
    QFETCH(int, flag);
    NewRow(client, QDate::currentDate(), kSzolgMindig, kDolgozo);
    F("TAMOGATAS").setValue(7);
    QVERIFY(Run(client, nullptr));
    QCOMPARE(F("TAMOGATAS").asInteger(), flag);
    Diary().cancel();
  }

  // Changing the client on the sheet stores the new client's flag, not
  // the one read for the client the entry had.
  void subsidyFlagFollowsAChangeOfClient() {
    NewRow(kAnna, QDate::currentDate(), kSzolgMindig, kDolgozo);
    bool enabled = false;
    const bool ok = Run(0, [&](QWidget* w) {
      auto* combo = child<TDBLookupComboBox>(w, "comboUgyfel");
      enabled = combo->isEnabled();
      combo->setFocus();
      QTest::keyClicks(combo, QStringLiteral("Nagy"));
    });
    QVERIFY(ok);
    QVERIFY(enabled);
    QCOMPARE(F("ID_UGYFEL").asInteger(), kBela);
    QCOMPARE(F("TAMOGATAS").asInteger(), 0);
    Diary().cancel();
  }

  void fixedClientDisablesTheCombo() {
    NewRow(kAnna, QDate::currentDate(), kSzolgMindig, kDolgozo);
    bool enabled = true;
    QString shownClient;
    Run(kAnna, [&](QWidget* w) {
      enabled = child<QWidget>(w, "comboUgyfel")->isEnabled();
      shownClient = child<QComboBox>(w, "comboUgyfel")->currentText();
    });
    QVERIFY(!enabled);
    QCOMPARE(shownClient, QStringLiteral("Kovács Anna"));
    Diary().cancel();
  }

  // Only the services valid on the date are offered; changing the date
  // offers the others at once.
  void servicesValidOnTheDate() {
    NewRow(kAnna, QDate(2018, 6, 30), QVariant(), kDolgozo);
    QStringList before, after;
    Run(0, [&](QWidget* w) {
      before = Entries(w, "comboSzolgaltatas");
      auto* date = child<TDBDateTimePicker>(w, "dtpDatum");
      date->setFocus();
      date->setCurrentSection(QDateTimeEdit::MonthSection);
      QTest::keyClick(date, Qt::Key_Up);
      after = Entries(w, "comboSzolgaltatas");
    });
    QCOMPARE(F("DATUM").asDate(), QDate(2018, 7, 30));
    QVERIFY(!before.contains(QStringLiteral("Új szolgáltatás")));
    QVERIFY(before.contains(QStringLiteral("Régi szolgáltatás")));
    QVERIFY(after.contains(QStringLiteral("Új szolgáltatás")));
    QVERIFY(after.contains(QStringLiteral("Teszt szolgáltatás")));
    // The filter lives only while the sheet is open.
    QVERIFY(!dm->cdsSzolgaltatas->isFiltered());
    Diary().cancel();
  }

  // Current workers only, unless the entry's own worker has left; the
  // popup item lists every worker.
  void workersListed() {
    NewRow(kAnna, QDate::currentDate(), kSzolgMindig, kVoltDolgozo);
    QStringList formerWorkersEntry, shownName;
    Run(0, [&](QWidget* w) {
      formerWorkersEntry = Entries(w, "comboAlkalmazott");
      shownName << child<QComboBox>(w, "comboAlkalmazott")->currentText();
    });
    Diary().cancel();
    QVERIFY(formerWorkersEntry.contains(QStringLiteral("Volt Vilma")));
    QCOMPARE(shownName, QStringList{QStringLiteral("Volt Vilma")});

    NewRow(kAnna, QDate::currentDate(), kSzolgMindig, kDolgozo);
    QStringList current, all;
    Run(0, [&](QWidget* w) {
      current = Entries(w, "comboAlkalmazott");
      w->findChild<QAction*>(QStringLiteral("Mindenalkalmazottlistzsa1"))->trigger();
      all = Entries(w, "comboAlkalmazott");
    });
    Diary().cancel();
    QVERIFY(current.contains(QStringLiteral("Kovács Ottó")));
    QVERIFY(current.contains(QStringLiteral("Aktív Ági")));
    QVERIFY(!current.contains(QStringLiteral("Volt Vilma")));
    QVERIFY(all.contains(QStringLiteral("Volt Vilma")));
    // The shared worker list is given back unfiltered: the diary's worker
    // filter and the reference data still see former workers.
    NewRow(kAnna, QDate::currentDate(), kSzolgMindig, kDolgozo);
    bool filteredWhileOpen = false;
    Run(0, [&](QWidget*) { filteredWhileOpen = dm->cdsAlkalmazott->isFiltered(); });
    Diary().cancel();
    QVERIFY(filteredWhileOpen);
    QVERIFY(!dm->cdsAlkalmazott->isFiltered());
    QVERIFY(dm->cdsAlkalmazott->locate(QStringLiteral("ID_ALKALMAZOTT"), kVoltDolgozo,
                                       dm->LocateExact));
  }

  // The lookup combo lists its dataset as it is filtered, shows the
  // field's entry when the list has it, and writes only what the user
  // picks while the row is being edited.
  void lookupComboFollowsItsList() {
    ClientDataSet& services = *dm->cdsSzolgaltatas;
    AddCare(kAnna, QDate(2024, 3, 15), kSzolgUj, kDolgozo, 30);
    Diary().refresh();
    TDBLookupComboBox combo;
    QAbstractItemModelTester tester(combo.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    combo.setListSource(&services, QStringLiteral("ID_SZOLGALTATAS"), QStringLiteral("NEV"));
    combo.setDataSet(&Diary());
    combo.setDataField(QStringLiteral("ID_SZOLGALTATAS"));
    QSignalSpy edited(&combo, &TDBLookupComboBox::edited);
    const int all = combo.count();
    QCOMPARE(all, services.recordCount());

    NewRow(kAnna, QDate::currentDate(), kSzolgRegi, kDolgozo);
    QCOMPARE(combo.currentText(), QStringLiteral("Régi szolgáltatás"));
    services.setFilter(TformNaploAdatlap::ServiceFilterOn(QDate::currentDate()));
    services.setFiltered(true);
    QCOMPARE(combo.count(), services.recordCount());
    QVERIFY(combo.count() < all);
    QCOMPARE(combo.currentIndex(), -1);  // the entry's service is not offered
    services.setFiltered(false);
    services.setFilter(QString());
    QCOMPARE(combo.currentText(), QStringLiteral("Régi szolgáltatás"));

    // A pick while the row is edited goes into the field.
    combo.show();
    combo.setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTest::keyClicks(&combo, QStringLiteral("Teszt"));
    QCOMPARE(F("ID_SZOLGALTATAS").asInteger(), kSzolgMindig);
    const int picks = int(edited.count());  // one per letter that moved the choice
    QVERIFY(picks >= 1);
    Diary().cancel();

    // While the dataset browses a pick writes nothing and the field shows
    // again.
    Diary().first();
    const QVariant before = F("ID_SZOLGALTATAS").value();
    QCOMPARE(before.toInt(), kSzolgUj);
    QCOMPARE(combo.currentText(), QStringLiteral("Új szolgáltatás"));
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTest::keyClicks(&combo, QStringLiteral("Teszt"));
    QCOMPARE(F("ID_SZOLGALTATAS").value(), before);
    QCOMPARE(combo.keyValue(), before);
    QCOMPARE(edited.count(), picks);
  }

  // Minutes typed with decimals are stored as typed and shown rounded:
  // leaving "Időtartam" does not read the rounded text back. A doubled
  // decimal comma reads as one, as the user meant.
  void decimalMinutesAreStored_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1,5") << "1,5" << 1.5 << "2 perc";
    QTest::newRow("1,,5") << "1,,5" << 1.5 << "2 perc";
    QTest::newRow("12,25") << "12,25" << 12.25 << "12 perc";
  }
  void decimalMinutesAreStored() {
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    NewRow(kAnna, QDate(2024, 3, 15), kSzolgMindig, kDolgozo);
    QString text, again;
    const bool ok = Run(kAnna, [&](QWidget* w) {
      auto* minutes = child<QLineEdit>(w, "DBNumericEdit1");
      minutes->setFocus();
      QTest::keyClicks(minutes, typed);
      QTest::keyClick(minutes, Qt::Key_Tab);
      text = minutes->text();
      // Back into the field and out again, typing nothing.
      minutes->setFocus();
      QTest::keyClick(minutes, Qt::Key_Tab);
      again = minutes->text();
    });
    QVERIFY2(ok, qPrintable(shown_.join(u'|')));
    QCOMPARE(text, shown);
    QCOMPARE(again, shown);
    QCOMPARE(F("MENNYISEG").asFloat(), stored);
    // As the diary stores the entry.
    Diary().post();
    QCOMPARE(Diary().applyUpdates(-1), 0);
    const QString newest = QStringLiteral("ID_NAPLO = (SELECT MAX(ID_NAPLO) FROM NAPLO)");
    QCOMPARE(dm->SelectValue(QStringLiteral("SELECT MENNYISEG FROM NAPLO WHERE ") + newest, 0)
                 .toDouble(),
             stored);
    Exec(QStringLiteral("DELETE FROM NAPLO WHERE ") + newest);
    Diary().refresh();
  }

  // The user fills the sheet: service and worker picked, minutes and a
  // note typed.
  void userFillsTheSheet() {
    NewRow(kAnna, QDate(2024, 3, 15), 0, 0);
    const bool ok = Run(kAnna, [&](QWidget* w) {
      auto* service = child<QComboBox>(w, "comboSzolgaltatas");
      QCOMPARE(w->focusWidget(), service);
      QTest::keyClicks(service, QStringLiteral("Teszt"));
      auto* worker = child<QComboBox>(w, "comboAlkalmazott");
      worker->setFocus();
      QTest::keyClicks(worker, QStringLiteral("Kov"));
      auto* minutes = child<QWidget>(w, "DBNumericEdit1");
      minutes->setFocus();
      QTest::keyClicks(minutes, QStringLiteral("90"));
      QTest::keyClick(minutes, Qt::Key_Tab);
      screenshot(w, QStringLiteral("naploadatlap"));
    });
    QVERIFY2(ok, qPrintable(shown_.join(u'|')));
    QCOMPARE(F("ID_SZOLGALTATAS").asInteger(), kSzolgMindig);
    QCOMPARE(F("ID_ALKALMAZOTT").asInteger(), kDolgozo);
    QCOMPARE(F("MENNYISEG").asFloat(), 90.0);
    Diary().cancel();
  }

  // The sheet opens with the focus in the service drop-down: Ctrl+Tab
  // turns to the comment page from there, closed or open, and
  // Ctrl+Shift+Tab back, round the end too; the comment can be typed
  // without the mouse.
  void ctrlTabReachesTheComment() {
    NewRow(kAnna, QDate(2024, 3, 15), kSzolgMindig, kDolgozo);
    QStringList turned;
    QString focusAfter;
    bool closed = false;
    Run(kAnna, [&](QWidget* w) {
      auto* pages = child<QTabWidget>(w, "pages");
      auto* service = child<QComboBox>(w, "comboSzolgaltatas");
      QCOMPARE(w->focusWidget(), service);
      const auto page = [pages] { return pages->currentWidget()->objectName(); };
      pressCtrlTab();
      turned << page();
      focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
      pressCtrlTab(true);
      turned << page();
      pressCtrlTab(true);
      turned << page();
      pressCtrlTab();
      turned << page();
      // from the drop-down open
      service->setFocus();
      service->showPopup();
      QVERIFY(QApplication::activePopupWidget());
      pressCtrlTab();
      turned << page();
      closed = !QApplication::activePopupWidget();
      pages->setCurrentIndex(0);
    });
    QCOMPARE(turned, QStringList({"tsMegjegyzes", "tsAltalanos", "tsMegjegyzes", "tsAltalanos",
                                  "tsMegjegyzes"}));
    QVERIFY(closed);
    QCOMPARE(focusAfter, QStringLiteral("DBMemo1"));
    Diary().cancel();
  }
};

QTEST_MAIN(TstNaploAdatlap)
#include "tst_naploadatlap.moc"
