// The care diary, driven as the staff drive it: the period and the
// filters, sorting and searching, new entries, changes and deletions
// through the entry sheet, the multi-client mode's work rows, printing,
// and a row the database refuses.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "Biztos.h"
#include "DateTimePicker.h"
#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Naplo.h"
#include "Naploadatlap.h"
#include "Pleasewait.h"
#include "Udm.h"
#include "Udml.h"
#include "Ugyfelinput.h"
#include "Ugyfelinputcheck.h"

using namespace diarytest;
using platform::ClientDataSet;

namespace {

const int kYear = QDate::currentDate().year();

}  // namespace

class TstNaplo : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;  // the chooser works on its datasets
  std::unique_ptr<TformNaplo> form_;
  std::unique_ptr<TformNaploAdatlap> sheet_;
  std::unique_ptr<TformUgyfelInput> picker_;
  std::unique_ptr<TformUgyfelInputCheck> chooser_;
  QStringList shown_;
  QStringList asked_;
  bool answer_ = true;

  ClientDataSet& Diary() { return *dm->cdsNaplo; }
  int CurrentInt(const char* field) {
    return Diary().fieldByName(QString::fromLatin1(field)).asInteger();
  }
  // The ids of the diary rows listed, in the grid's order.
  QList<int> Listed() {
    QList<int> ids;
    const int f = Diary().fieldIndex(QStringLiteral("ID_NAPLO"));
    for (int pos = 0; pos < Diary().recordCount(); ++pos) ids << Diary().valueAt(pos, f).toInt();
    return ids;
  }
  int Rows(const QString& where) {
    return Count(QStringLiteral("SELECT COUNT(*) FROM NAPLO WHERE ") + where);
  }

  // Opens the diary and runs `inside` while it is shown; it is closed with
  // " Bezárás" afterwards.
  void Run(int clientId, std::function<void(QWidget*)> inside) {
    whenModal("TformNaplo", [inside](QWidget* w) {
      inside(w);
      if (w->isVisible()) child<QPushButton>(w, "btnClose")->click();
    });
    form_->Execute(clientId);
  }

  // Picks an entry of a combo as a user does: focus, then its first
  // letters.
  static void Pick(QWidget* w, const char* combo, const QString& letters) {
    auto* c = child<QComboBox>(w, combo);
    c->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTest::keyClicks(c, letters);
  }

  // Fills the entry sheet with a service, a worker and minutes, then
  // presses "Rendben".
  static void FillSheet(QWidget* s, const QString& minutes) {
    Pick(s, "comboSzolgaltatas", QStringLiteral("Teszt"));
    Pick(s, "comboAlkalmazott", QStringLiteral("Kov"));
    auto* edit = child<QLineEdit>(s, "DBNumericEdit1");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, minutes);
    QTest::keyClick(edit, Qt::Key_Tab);
    child<QPushButton>(s, "btnOk")->click();
  }

  // Chooses a client in the single-client picker by its name.
  static void ChooseInPicker(const QString& typed) {
    whenModal("TformUgyfelInput", [typed](QWidget* p) {
      child<QLineEdit>(p, "keresMezo")->setText(typed);
      child<QPushButton>(p, "btnOk")->click();
    });
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(20);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("naplo")));
    dml_ = testdb::openDml();
    Seed();
    // Durations of a week and more are refused by the database.
    Exec(QStringLiteral("ALTER TABLE NAPLO ADD CONSTRAINT CHK_NAPLO_TESZT CHECK (MENNYISEG < 10000)"));
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked_ << q + QStringLiteral("|") + d;
      return answer_;
    };
    form_ = std::make_unique<TformNaplo>();
    sheet_ = std::make_unique<TformNaploAdatlap>();
    picker_ = std::make_unique<TformUgyfelInput>();
    chooser_ = std::make_unique<TformUgyfelInputCheck>();
    formNaplo = form_.get();
    formNaploAdatlap = sheet_.get();
    formUgyfelInput = picker_.get();
    formUgyfelInputCheck = chooser_.get();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    TformNaplo::printReport = nullptr;
    formNaplo = nullptr;
    formNaploAdatlap = nullptr;
    formUgyfelInput = nullptr;
    formUgyfelInputCheck = nullptr;
    form_.reset();
    sheet_.reset();
    picker_.reset();
    chooser_.reset();
    dml_.reset();
    dm_.reset();
  }
  void init() {
    shown_.clear();
    asked_.clear();
    answer_ = true;
    SetOption("MULTIUGYFEL", 0);
    SetOption("NAPPALI", 0);
    Exec(QStringLiteral("DELETE FROM NAPLO"));
    Exec(QStringLiteral("DELETE FROM TMPUGYFEL"));
    AddCare(kAnna, ThisYear(2, 10), kSzolgMindig, kDolgozo, 60, kF20);
    AddCare(kAnna, ThisYear(3, 5), kSzolgMindig, kDolgozo2, 30, kF32);
    AddCare(kBela, ThisYear(2, 11), kSzolgMindig, kDolgozo, 45, kF10);
    AddCare(kDenes, ThisYear(1, 20), kSzolgUj, kDolgozo2, 20, kF20);
    AddCare(kAnna, QDate(kYear - 1, 12, 30), kSzolgMindig, kDolgozo, 15, kF20);
  }

  // The diary opens on the current year, all filters on "all", sorted by
  // date, with the search box empty and disabled; the sums are those of
  // the rows listed.
  void opensOnTheCurrentYear() {
    QDate from, to;
    bool searchEnabled = true, ellatasTicked = true;
    int count = 0;
    double minutes = 0;
    QString sums;
    Run(0, [&](QWidget* w) {
      from = child<TDateTimePicker>(w, "pickerDatum1")->date();
      to = child<TDateTimePicker>(w, "pickerDatum2")->date();
      searchEnabled = child<QLineEdit>(w, "keresMezo")->isEnabled();
      ellatasTicked = child<TDateTimePicker>(w, "pickerEllatas1")->Checked() ||
                      child<TDateTimePicker>(w, "pickerEllatas2")->Checked();
      count = form_->ListedCount();
      minutes = form_->ListedMinutes();
      sums = child<QLabel>(w, "labelOsszesen")->text();
      screenshot(w, QStringLiteral("naplo"));
    });
    QCOMPARE(from, QDate(kYear, 1, 1));
    QCOMPARE(to, QDate(kYear, 12, 31));
    QVERIFY(!searchEnabled);
    QVERIFY(!ellatasTicked);
    QCOMPARE(count, 4);
    QCOMPARE(minutes, 155.0);
    QCOMPARE(sums, QStringLiteral("Összesen: 4 gondozás, 155 perc (2 óra 35 perc)"));
    // Closed: the dataset is unfiltered and closed, the flags are off.
    QVERIFY(!Diary().isActive());
    QVERIFY(!Diary().isFiltered());
    QVERIFY(!dm->NaploFilterClient && !dm->NaploFilterBno && !dm->NaploFilterService &&
            !dm->NaploFilterEmployee);
  }

  // Each filter combo narrows the list in memory; the sums follow.
  void filters_data() {
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("minutes");
    QTest::newRow("client") << "comboUgyfel" << "Kov" << 2 << 90.0;
    QTest::newRow("code") << "comboBNO" << "Sch" << 2 << 80.0;
    QTest::newRow("service") << "comboSzolgaltatas" << "Teszt" << 3 << 135.0;
    QTest::newRow("worker") << "comboAlkalmazott" << "Akt" << 2 << 50.0;
  }
  void filters() {
    QFETCH(QString, combo);
    QFETCH(QString, letters);
    QFETCH(int, count);
    QFETCH(double, minutes);
    int listed = 0, back = 0;
    double sum = 0;
    bool flagged = false;
    Run(0, [&](QWidget* w) {
      Pick(w, combo.toLatin1().constData(), letters);
      listed = Diary().recordCount();
      sum = form_->ListedMinutes();
      flagged = Diary().isFiltered();
      // Back to "all".
      auto* c = child<QComboBox>(w, combo.toLatin1().constData());
      QTest::keyClick(c, Qt::Key_Home);
      back = Diary().recordCount();
    });
    QCOMPARE(listed, count);
    QCOMPARE(sum, minutes);
    QVERIFY(flagged);
    QCOMPARE(back, 4);
  }

  // Ticking a care-start bound queries again: only clients whose care
  // began in the year.
  void careStartBounds() {
    int ticked = 0, unticked = 0;
    QVariant param;
    Run(0, [&](QWidget* w) {
      auto* from = child<TDateTimePicker>(w, "pickerEllatas1");
      QTest::mouseClick(from->checkBox(), Qt::LeftButton);
      ticked = Diary().recordCount();
      param = Diary().param(QStringLiteral("VANELLATAS1"));
      QTest::mouseClick(from->checkBox(), Qt::LeftButton);
      unticked = Diary().recordCount();
    });
    QCOMPARE(param.toInt(), 1);
    QCOMPARE(ticked, 1);
    QCOMPARE(unticked, 4);
  }

  // Sort by worker and type "kov" in the grid: the first row of that
  // worker, in either case.
  void sortAndSearch() {
    bool enabled = false, disabledAgain = true;
    QString worker, typed;
    Run(0, [&](QWidget* w) {
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      for (int i = 0; i < 5; ++i) QTest::keyClick(order, Qt::Key_Down);
      QCOMPARE(Diary().indexName(), QStringLiteral("byAlkalmazott"));
      enabled = child<QLineEdit>(w, "keresMezo")->isEnabled();
      auto* grid = child<QTableView>(w, "grid");
      grid->setFocus();
      Diary().last();
      QTest::keyClicks(grid, QStringLiteral("kov"));
      typed = child<QLineEdit>(w, "keresMezo")->text();
      worker = Diary().fieldByName(QStringLiteral("ALKALMAZOTTNEV")).asString();
      order->setFocus();
      QTest::keyClick(order, Qt::Key_Home);
      disabledAgain = !child<QLineEdit>(w, "keresMezo")->isEnabled() &&
                      child<QLineEdit>(w, "keresMezo")->text().isEmpty();
    });
    QVERIFY(enabled);
    QCOMPARE(typed, QStringLiteral("kov"));
    QCOMPARE(worker, QStringLiteral("Kovács Ottó"));
    QVERIFY(disabledAgain);
  }

  // A new entry for a client picked in the single-client picker, with the
  // client's latest code, today's date and the client's subsidy flag;
  // the list shows it at once.
  void newEntryRoundTrip() {
    int current = 0;
    QString service;
    Run(0, [&](QWidget* w) {
      ChooseInPicker(QStringLiteral("Nagy"));
      whenModal("TformNaploAdatlap",
                [](QWidget* s) { FillSheet(s, QStringLiteral("75")); });
      child<QPushButton>(w, "btnNew")->click();
      current = CurrentInt("ID_UGYFEL");
      service = Diary().fieldByName(QStringLiteral("SZOLGALTATASNEV")).asString();
    });
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'|')));
    const QString where = QStringLiteral("ID_UGYFEL = %1 AND DATUM = '%2' AND MENNYISEG = 75")
                              .arg(kBela)
                              .arg(QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(Rows(where), 1);
    QCOMPARE(Rows(where + QStringLiteral(" AND ID_BNO = 903 AND TAMOGATAS = 0 AND "
                                         "ID_SZOLGALTATAS = 901 AND ID_ALKALMAZOTT = 901")),
             1);
    // The list was read again: the new row is current, with its names.
    QCOMPARE(current, kBela);
    QCOMPARE(service, QStringLiteral("Teszt szolgáltatás"));
  }

  // The client's latest code is proposed; a client without codes gets
  // the code the code list stands on.
  void proposedCode() {
    int proposed = 0;
    Run(0, [&](QWidget* w) {
      ChooseInPicker(QStringLiteral("Kov"));
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        proposed = CurrentInt("ID_BNO");
        child<QPushButton>(s, "btnCancel")->click();
      });
      child<QPushButton>(w, "btnNew")->click();
    });
    QCOMPARE(proposed, kF32);
    QCOMPARE(Rows(QStringLiteral("0 = 0")), 5);
    QCOMPARE(Diary().changeCount(), 0);
  }

  // A new entry is dated today, or the period's nearer end when today
  // lies outside it.
  void newEntryDate_data() {
    QTest::addColumn<int>("years");
    QTest::addColumn<QDate>("date");
    QTest::newRow("current year") << 0 << QDate::currentDate();
    QTest::newRow("last year") << -1 << QDate(kYear - 1, 12, 31);
    QTest::newRow("next year") << 1 << QDate(kYear + 1, 1, 1);
  }
  void newEntryDate() {
    QFETCH(int, years);
    QFETCH(QDate, date);
    QDate proposed;
    int listed = -1;
    Run(0, [&](QWidget* w) {
      for (const char* name : {"pickerDatum1", "pickerDatum2"}) {
        auto* p = child<TDateTimePicker>(w, name);
        p->setFocus();
        p->setCurrentSection(QDateTimeEdit::YearSection);
        for (int i = 0; i < std::abs(years); ++i)
          QTest::keyClick(p, years < 0 ? Qt::Key_Down : Qt::Key_Up);
      }
      listed = Diary().recordCount();
      ChooseInPicker(QStringLiteral("Kov"));
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        proposed = Diary().fieldByName(QStringLiteral("DATUM")).asDate();
        child<QPushButton>(s, "btnCancel")->click();
      });
      child<QPushButton>(w, "btnNew")->click();
    });
    QCOMPARE(proposed, date);
    QCOMPARE(listed, years == 0 ? 4 : years == -1 ? 1 : 0);
  }

  // With a client chosen in the combo, new entries take that client
  // without asking; a diary opened for one client has the combo fixed.
  void clientOfTheDiary() {
    bool comboEnabled = true, sheetClientEnabled = true;
    Run(kCecilia, [&](QWidget* w) {
      comboEnabled = child<QWidget>(w, "comboUgyfel")->isEnabled();
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        sheetClientEnabled = child<QWidget>(s, "comboUgyfel")->isEnabled();
        child<QPushButton>(s, "btnCancel")->click();
      });
      child<QPushButton>(w, "btnNew")->click();  // no picker: it would wait
    });
    QVERIFY(!comboEnabled);
    QVERIFY(!sheetClientEnabled);

    int client = 0;
    Run(0, [&](QWidget* w) {
      Pick(w, "comboUgyfel", QStringLiteral("Tot"));
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        client = CurrentInt("ID_UGYFEL");
        child<QPushButton>(s, "btnCancel")->click();
      });
      child<QPushButton>(w, "btnNew")->click();
    });
    QCOMPARE(client, kDenes);
  }

  void modifyRoundTrip() {
    int id = 0;
    Run(0, [&](QWidget* w) {
      Diary().locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
      id = CurrentInt("ID_NAPLO");
      whenModal("TformNaploAdatlap", [](QWidget* s) {
        auto* edit = child<QLineEdit>(s, "DBNumericEdit1");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("50"));
        QTest::keyClick(edit, Qt::Key_Tab);
        child<QPushButton>(s, "btnOk")->click();
      });
      // Enter on the grid changes the current row.
      auto* grid = child<QTableView>(w, "grid");
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Return);
    });
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'|')));
    QCOMPARE(Rows(QStringLiteral("ID_NAPLO = %1 AND MENNYISEG = 50").arg(id)), 1);
    QCOMPARE(Rows(QStringLiteral("0 = 0")), 5);
  }

  void deleteAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");
    QTest::newRow("Nem leaves the row") << false << 5;
    QTest::newRow("Igen deletes it") << true << 4;
  }
  void deleteAsksFirst() {
    QFETCH(bool, yes);
    QFETCH(int, left);
    answer_ = yes;
    int listed = 0;
    Run(0, [&](QWidget* w) {
      Diary().locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
      child<QPushButton>(w, "btnDelete")->click();
      listed = Diary().recordCount();
    });
    QCOMPARE(asked_, QStringList{QStringLiteral("Biztos, hogy törli?|")});
    QCOMPARE(Rows(QStringLiteral("0 = 0")), left);
    QCOMPARE(listed, left - 1);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1").arg(kBela)), yes ? 0 : 1);
  }

  // After an entry is saved, changed or deleted the year is read again,
  // under the busy window, and what another workstation saved meanwhile
  // is listed too; the busy window is gone afterwards.
  void readAgainAfterSave_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("new entry") << QStringLiteral("btnNew");
    QTest::newRow("change") << QStringLiteral("btnModify");
    QTest::newRow("deletion") << QStringLiteral("btnDelete");
  }
  void readAgainAfterSave() {
    QFETCH(QString, button);
    auto busy = std::make_unique<TformPleaseWait>();
    formPleaseWait = busy.get();
    QList<bool> busyAtFetch;
    bool busyAfter = true;
    int othersId = 0;
    QList<int> listed;
    Run(0, [&](QWidget* w) {
      Diary().locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
      // another workstation's entry, after the diary was read
      AddCare(kCecilia, ThisYear(4, 1), kSzolgMindig, kDolgozo, 25, kF20);
      othersId = dm->SelectValue(QStringLiteral("SELECT MAX(ID_NAPLO) FROM NAPLO"), 0).toInt();
      auto spy = connect(&Diary(), &ClientDataSet::beforeFetch, this,
                         [&] { busyAtFetch << formPleaseWait->isVisible(); });
      if (button == QStringLiteral("btnNew")) ChooseInPicker(QStringLiteral("Nagy"));
      if (button != QStringLiteral("btnDelete"))
        whenModal("TformNaploAdatlap",
                  [](QWidget* s) { FillSheet(s, QStringLiteral("35")); });
      child<QPushButton>(w, qPrintable(button))->click();
      disconnect(spy);
      busyAfter = formPleaseWait->isVisible();
      listed = Listed();
    });
    formPleaseWait = nullptr;
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'|')));
    QCOMPARE(busyAtFetch, QList<bool>{true});
    QVERIFY(!busyAfter);
    QVERIFY(listed.contains(othersId));
    QCOMPARE(listed.size(), Rows(QStringLiteral("EXTRACT(YEAR FROM DATUM) = %1").arg(kYear)));
  }

  // " Új gondozás" in the diary of every client asks the client; giving
  // the picker up (Esc, its close button or "Mégse") opens no entry sheet
  // and adds no row, though a client is current in the shared list.
  void newEntryGivenUpInThePicker_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close button") << "close";
    QTest::newRow("Mégse") << "cancel";
  }
  void newEntryGivenUpInThePicker() {
    QFETCH(QString, how);
    bool pickerCame = false, sheetCame = false;
    int listed = -1;
    Run(0, [&](QWidget* w) {
      whenModal("TformUgyfelInput", [&](QWidget* p) {
        pickerCame = true;
        dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
        if (how == QStringLiteral("esc"))
          QTest::keyClick(child<QWidget>(p, "grid"), Qt::Key_Escape);
        else if (how == QStringLiteral("close"))
          p->close();
        else
          child<QPushButton>(p, "btnCancel")->click();
      });
      // A sheet that comes up anyway is noted and given up.
      ShownDialogs sheet;
      sheet.watch(sheet_.get());
      child<QPushButton>(w, "btnNew")->click();
      sheetCame = !sheet.shown.isEmpty();
      listed = Listed().size();
    });
    QVERIFY(pickerCame);
    QVERIFY(!sheetCame);
    QCOMPARE(listed, 4);
    QCOMPARE(Rows(QStringLiteral("0 = 0")), 5);
  }

  // Keypad plus in the search box types a "+"; in the grid it starts a
  // new entry. Keypad minus deletes, after the question.
  void keypadKeys() {
    QString text;
    bool pickerCame = false;
    Run(0, [&](QWidget* w) {
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      QTest::keyClick(order, Qt::Key_Down);
      auto* search = child<QLineEdit>(w, "keresMezo");
      search->setFocus();
      QTest::keyClick(search, Qt::Key_Plus, Qt::KeypadModifier);
      text = search->text();
      whenModal("TformUgyfelInput", [&](QWidget* p) {
        pickerCame = true;
        child<QPushButton>(p, "btnCancel")->click();
      });
      auto* grid = child<QTableView>(w, "grid");
      grid->setFocus();
      QTest::keyClick(grid, Qt::Key_Plus, Qt::KeypadModifier);
      answer_ = false;
      QTest::keyClick(grid, Qt::Key_Minus, Qt::KeypadModifier);
    });
    QCOMPARE(text, QStringLiteral("+"));
    QVERIFY(pickerCame);
    QCOMPARE(asked_.size(), 1);
    QCOMPARE(Rows(QStringLiteral("0 = 0")), 5);
  }

  // A row the database refuses is shown to the user and the sheet comes
  // back with it; corrected, it is written. Given up, nothing stays
  // pending.
  void refusedRowIsReported() {
    int sheets = 0;
    Run(0, [&](QWidget* w) {
      ChooseInPicker(QStringLiteral("Nagy"));
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        ++sheets;
        FillSheet(s, QStringLiteral("20000"));
        // Refused: the sheet is shown again with what was typed.
        whenModal("TformNaploAdatlap", [&](QWidget* again) {
          ++sheets;
          QCOMPARE(child<QComboBox>(again, "comboSzolgaltatas")->currentText(),
                   QStringLiteral("Teszt szolgáltatás"));
          QCOMPARE(Diary().fieldByName(QStringLiteral("MENNYISEG")).asFloat(), 20000.0);
          auto* edit = child<QLineEdit>(again, "DBNumericEdit1");
          edit->setFocus();
          edit->selectAll();
          QTest::keyClicks(edit, QStringLiteral("40"));
          QTest::keyClick(edit, Qt::Key_Tab);
          child<QPushButton>(again, "btnOk")->click();
        });
      });
      child<QPushButton>(w, "btnNew")->click();
    });
    QCOMPARE(sheets, 2);
    QCOMPARE(shown_.size(), 1);
    QVERIFY(shown_.first().startsWith(QStringLiteral("A gondozás adatai nem kerültek mentésre!")));
    QVERIFY2(shown_.first().contains(QStringLiteral("CHK_NAPLO_TESZT")), qPrintable(shown_.first()));
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND MENNYISEG = 40").arg(kBela)), 1);
    QCOMPARE(Rows(QStringLiteral("MENNYISEG = 20000")), 0);

    // A refused change given up leaves the row as it was.
    shown_.clear();
    int pending = -1;
    double shownAfter = 0;
    Run(0, [&](QWidget* w) {
      Diary().locate(QStringLiteral("ID_UGYFEL"), kDenes, dm->LocateExact);
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        auto* edit = child<QLineEdit>(s, "DBNumericEdit1");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("99999"));
        QTest::keyClick(edit, Qt::Key_Tab);
        whenModal("TformNaploAdatlap", [](QWidget* again) {
          child<QPushButton>(again, "btnCancel")->click();
        });
        child<QPushButton>(s, "btnOk")->click();
      });
      child<QPushButton>(w, "btnModify")->click();
      pending = Diary().changeCount();
      Diary().locate(QStringLiteral("ID_UGYFEL"), kDenes, dm->LocateExact);
      shownAfter = Diary().fieldByName(QStringLiteral("MENNYISEG")).asFloat();
    });
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(pending, 0);
    QCOMPARE(shownAfter, 20.0);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND MENNYISEG = 20").arg(kDenes)), 1);
  }

  // A refused row the diary's filter would hide is still the one the
  // sheet shows again; the filter holds afterwards.
  void refusedRowOutsideTheFilter() {
    QString worker;
    double minutes = 0;
    int client = 0, listedAfter = 0;
    bool filtered = false;
    Run(0, [&](QWidget* w) {
      Pick(w, "comboAlkalmazott", QStringLiteral("Akt"));
      ChooseInPicker(QStringLiteral("Nagy"));
      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        FillSheet(s, QStringLiteral("20000"));  // another worker: outside the filter
        whenModal("TformNaploAdatlap", [&](QWidget* again) {
          worker = child<QComboBox>(again, "comboAlkalmazott")->currentText();
          minutes = Diary().fieldByName(QStringLiteral("MENNYISEG")).asFloat();
          client = CurrentInt("ID_UGYFEL");
          auto* edit = child<QLineEdit>(again, "DBNumericEdit1");
          edit->setFocus();
          edit->selectAll();
          QTest::keyClicks(edit, QStringLiteral("40"));
          QTest::keyClick(edit, Qt::Key_Tab);
          child<QPushButton>(again, "btnOk")->click();
        });
      });
      child<QPushButton>(w, "btnNew")->click();
      listedAfter = Diary().recordCount();
      filtered = Diary().isFiltered();
    });
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(worker, QStringLiteral("Kovács Ottó"));
    QCOMPARE(minutes, 20000.0);
    QCOMPARE(client, kBela);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND MENNYISEG = 40 AND ID_ALKALMAZOTT = %2")
                      .arg(kBela)
                      .arg(kDolgozo)),
             1);
    QVERIFY(filtered);
    QCOMPARE(listedAfter, 2);
  }

  // The multi-client mode: one work id per opening; the first new entry
  // asks the chooser, the next ones reuse its client until a filter
  // changes; the work rows go when the diary closes.
  void multiClientWorkRows() {
    SetOption("MULTIUGYFEL", 1);
    int workId = 0, rowsWhileOpen = 0, chooserRuns = 0;
    QList<int> clients;
    Run(0, [&](QWidget* w) {
      workId = form_->WorkId;
      auto chooseCecilia = [&] {
        whenModal("TformUgyfelInputCheck", [&](QWidget* c) {
          ++chooserRuns;
          child<QLineEdit>(c, "editKeres")->setText(QStringLiteral("Szab"));
          child<QPushButton>(c, "btnOk")->click();
        });
      };
      auto sheetTakes = [&] {
        whenModal("TformNaploAdatlap", [&](QWidget* s) {
          clients << CurrentInt("ID_UGYFEL");
          child<QPushButton>(s, "btnCancel")->click();
        });
      };
      chooseCecilia();
      sheetTakes();
      child<QPushButton>(w, "btnNew")->click();
      rowsWhileOpen = Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL WHERE ID_WORK = %1").arg(workId));
      sheetTakes();
      child<QPushButton>(w, "btnNew")->click();  // no chooser this time
      // A filter change: the chooser again.
      Pick(w, "comboBNO", QStringLiteral("Sch"));
      Pick(w, "comboBNO", QStringLiteral("-"));
      chooseCecilia();
      sheetTakes();
      child<QPushButton>(w, "btnNew")->click();
    });
    QVERIFY(workId > 0);
    QCOMPARE(chooserRuns, 2);
    QCOMPARE(clients, (QList<int>{kCecilia, kCecilia, kCecilia}));
    QCOMPARE(rowsWhileOpen, 1);
    QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TMPUGYFEL")), 0);
  }

  // Day care: no duration and worker columns; a new entry needs no
  // worker and counts one visit.
  void dayCare() {
    SetOption("NAPPALI", 1);
    QStringList headers;
    QString sums;
    Run(0, [&](QWidget* w) {
      auto* grid = child<QTableView>(w, "grid");
      for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
      ChooseInPicker(QStringLiteral("Nagy"));
      whenModal("TformNaploAdatlap", [](QWidget* s) {
        Pick(s, "comboSzolgaltatas", QStringLiteral("Teszt"));
        screenshot(s, QStringLiteral("naploadatlap_nappali"));
        child<QPushButton>(s, "btnOk")->click();
      });
      child<QPushButton>(w, "btnNew")->click();
      sums = child<QLabel>(w, "labelOsszesen")->text();
      screenshot(w, QStringLiteral("naplo_nappali"));
    });
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'|')));
    QVERIFY(!headers.contains(QStringLiteral("Időtartam")));
    QVERIFY(!headers.contains(QStringLiteral("Alkalmazott")));
    QVERIFY(headers.contains(QStringLiteral("Szolgáltatás")));
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND ID_ALKALMAZOTT = 1 AND MENNYISEG = 1")
                      .arg(kBela)),
             1);
    QCOMPARE(sums, QStringLiteral("Összesen: 5 gondozás"));
  }

  // " Nyomtatás" hands report 7 and the condition lines to the print
  // dialog.
  void printConditions() {
    int report = 0;
    QStringList plain, ticked;
    TformNaplo::printReport = [&](ReportId id, const QStringList& values) {
      report = int(id);
      (plain.isEmpty() ? plain : ticked) = values;
    };
    Run(0, [&](QWidget* w) {
      child<QPushButton>(w, "BitBtn1")->click();
      QTest::mouseClick(child<TDateTimePicker>(w, "pickerEllatas2")->checkBox(), Qt::LeftButton);
      Pick(w, "comboAlkalmazott", QStringLiteral("Kov"));
      child<QPushButton>(w, "BitBtn1")->click();
    });
    TformNaplo::printReport = nullptr;
    const QString period = QStringLiteral("Időszak : %1. 01. 01. - %1. 12. 31.").arg(kYear);
    QCOMPARE(report, 7);
    QCOMPARE(plain, (QStringList{period, "", "", "", "", ""}));
    QCOMPARE(ticked, (QStringList{period, QStringLiteral("Ellátás : %1. 12. 31. -ig").arg(kYear),
                                  "", "", "", QStringLiteral("Alkalmazott : Kovács Ottó")}));
  }
  // A new entry whose client is changed on the sheet is the current row
  // once saved, under the client it was stored for: " Törlés" pressed
  // right after it deletes that entry, not an older one of the client
  // first picked.
  void newEntryForAnotherClientBecomesCurrent() {
    int current = 0, currentClient = 0, annasBefore = 0;
    AddCare(kAnna, ThisYear(4, 2), kSzolgMindig, kDolgozo, 10, kF32);  // her newest, listed
    Run(0, [&](QWidget* w) {
      annasBefore = Rows(QStringLiteral("ID_UGYFEL = %1").arg(kAnna));
      ChooseInPicker(QStringLiteral("Kov"));
      whenModal("TformNaploAdatlap", [](QWidget* s) {
        Pick(s, "comboUgyfel", QStringLiteral("Nagy"));
        FillSheet(s, QStringLiteral("25"));
      });
      child<QPushButton>(w, "btnNew")->click();
      current = CurrentInt("ID_NAPLO");
      currentClient = CurrentInt("ID_UGYFEL");
      child<QPushButton>(w, "btnDelete")->click();
    });
    QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'|')));
    QCOMPARE(currentClient, kBela);
    QVERIFY(current > 0);
    QCOMPARE(Rows(QStringLiteral("ID_NAPLO = %1").arg(current)), 0);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1").arg(kAnna)), annasBefore);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND MENNYISEG = 25").arg(kBela)), 0);
  }
  // One opening with the client filter on and the list sorted by worker:
  // the row clicked is the one changed and the one deleted, a new entry
  // after one the sheet refused is stored whole, and the sums follow
  // every step.
  void oneOpeningFilteredAndSorted() {
    QStringList sums;
    QList<int> listed;
    int changed = 0, deleted = 0;
    Run(0, [&](QWidget* w) {
      auto* grid = child<QTableView>(w, "grid");
      auto click = [&](int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        return CurrentInt("ID_NAPLO");
      };
      auto sum = [&] { sums << child<QLabel>(w, "labelOsszesen")->text(); };
      Pick(w, "comboUgyfel", QStringLiteral("Kov"));
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      for (int i = 0; i < 5; ++i) QTest::keyClick(order, Qt::Key_Down);
      listed = Listed();  // Aktív Ági's row, then Kovács Ottó's
      sum();

      changed = click(1);
      whenModal("TformNaploAdatlap", [](QWidget* s) {
        auto* edit = child<QLineEdit>(s, "DBNumericEdit1");
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("40"));
        QTest::keyClick(edit, Qt::Key_Tab);
        child<QPushButton>(s, "btnOk")->click();
      });
      child<QPushButton>(w, "btnModify")->click();
      sum();

      whenModal("TformNaploAdatlap", [&](QWidget* s) {
        child<QPushButton>(s, "btnOk")->click();  // no service: refused
        child<QPushButton>(s, "btnCancel")->click();
      });
      child<QPushButton>(w, "btnNew")->click();
      sum();
      whenModal("TformNaploAdatlap", [](QWidget* s) { FillSheet(s, QStringLiteral("25")); });
      child<QPushButton>(w, "btnNew")->click();
      sum();

      deleted = click(0);
      child<QPushButton>(w, "btnDelete")->click();
      sum();
    });
    QCOMPARE(listed.size(), 2);
    QCOMPARE(changed, listed[1]);
    QCOMPARE(deleted, listed[0]);
    QCOMPARE(shown_, QStringList{QStringLiteral("Kérem adja meg a szolgáltatást!")});
    QCOMPARE(sums, QStringList({"Összesen: 2 gondozás, 90 perc (1 óra 30 perc)",
                                "Összesen: 2 gondozás, 70 perc (1 óra 10 perc)",
                                "Összesen: 2 gondozás, 70 perc (1 óra 10 perc)",
                                "Összesen: 3 gondozás, 95 perc (1 óra 35 perc)",
                                "Összesen: 2 gondozás, 65 perc (1 óra 5 perc)"}));
    QCOMPARE(Rows(QStringLiteral("ID_NAPLO = %1 AND MENNYISEG = 40").arg(changed)), 1);
    QCOMPARE(Rows(QStringLiteral("ID_NAPLO = %1").arg(deleted)), 0);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1 AND DATUM = '%2' AND MENNYISEG = 25 AND "
                                 "ID_SZOLGALTATAS = %3 AND ID_ALKALMAZOTT = %4 AND ID_BNO = %5 "
                                 "AND TAMOGATAS = 1")
                      .arg(kAnna)
                      .arg(QDate::currentDate().toString(Qt::ISODate))
                      .arg(kSzolgMindig)
                      .arg(kDolgozo)
                      .arg(kF32)),
             1);
    QCOMPARE(Rows(QStringLiteral("0 = 0")), 5);
  }
  // A row another workstation deleted after the diary was read: changing
  // or deleting it is reported as not saved (a change shows the sheet
  // again, here given up), nothing is stored for it, and the list read
  // again no longer shows it.
  void rowDeletedElsewhere_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("sheets");
    QTest::newRow("change") << QStringLiteral("btnModify") << 2;
    QTest::newRow("deletion") << QStringLiteral("btnDelete") << 0;
  }
  void rowDeletedElsewhere() {
    QFETCH(QString, button);
    QFETCH(int, sheets);
    int id = 0, shownSheets = 0, pending = -1;
    QList<int> listed;
    Run(0, [&](QWidget* w) {
      Diary().locate(QStringLiteral("ID_UGYFEL"), kBela, dm->LocateExact);
      id = CurrentInt("ID_NAPLO");
      Exec(QStringLiteral("DELETE FROM NAPLO WHERE ID_NAPLO = %1").arg(id));
      if (sheets > 0)
        whenModal("TformNaploAdatlap", [&](QWidget* s) {
          ++shownSheets;
          FillSheet(s, QStringLiteral("50"));
          // The sheet again once the save is refused (waited for only now:
          // a wait begun while this showing is up would answer this one).
          whenModal("TformNaploAdatlap", [&](QWidget* again) {
            ++shownSheets;
            child<QPushButton>(again, "btnCancel")->click();
          });
        });
      child<QPushButton>(w, qPrintable(button))->click();
      pending = Diary().changeCount();
      listed = Listed();
    });
    QCOMPARE(shownSheets, sheets);
    QCOMPARE(shown_.size(), 1);
    QVERIFY2(shown_[0].startsWith(QStringLiteral("A gondozás adatai nem kerültek mentésre!")),
             qPrintable(shown_[0]));
    QCOMPARE(pending, 0);
    QVERIFY(!listed.contains(id));
    QCOMPARE(listed.size(), 3);
    QCOMPARE(Rows(QStringLiteral("ID_UGYFEL = %1").arg(kBela)), 0);
    QCOMPARE(Rows(QStringLiteral("MENNYISEG = 50")), 0);
  }
};

QTEST_MAIN(TstNaplo)
#include "tst_naplo.moc"
