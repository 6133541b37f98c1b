// The waiting list and its sheet against a real database, driven as a user
// would: new entries with their register numbers, changes, deletions, rows
// the database refuses, the sort orders of the options, the search box,
// the spreadsheet export, and the admission of an applicant as a client.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "Biztos.h"
#include "DBGrid.h"
#include "DBControl.h"
#include "DataErrors.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Udm.h"
#include "ModalTest.h"
#include "Udmd.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"
#include "Ugyfel2adatlap.h"
#include "Ugyfeladatlap.h"

namespace {

}  // namespace

// One database module and one waiting-list form serve the whole test case, created in
// `initTestCase`. `init` restores the options and the three applicants before each row. Messages
// and confirmations are intercepted into `messages_` and `questions_`, and `answer_` is the reply
// given to every question.
class TestUgyfel2 : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  std::unique_ptr<Tdm> m_;
  std::unique_ptr<TformUgyfel2> form_;
  QStringList messages_;
  QStringList questions_;
  bool answer_ = true;

  platform::ClientDataSet& List() { return *m_->cdsUgyfel2; }
  // `Value` passes a null QVariant and `Count` passes -1 as `SelectValue`'s default.
  QVariant Value(const QString& sql) { return m_->SelectValue(sql, QVariant()); }
  int Count(const QString& sql) { return m_->SelectValue(sql, -1).toInt(); }

  // Edits the single option row, posts it, and applies it to the database. The comparison requires
  // the apply to report zero errors.
  void SetOption(const char* field, const QVariant& value) {
    platform::ClientDataSet& o = *m_->cdsOpcio;
    o.edit();
    o.fieldByName(field).setValue(value);
    o.post();
    QCOMPARE(o.applyUpdates(), 0);
  }

  // Three applicants whose orders all differ.
  void InsertApplicants() {
    QVERIFY(m_->ExecSql("DELETE FROM UGYFEL2"));
    QVERIFY(m_->ExecSql(
        "INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, SZULETESINEV, SZULONEV, TAJSZAM) "
        "VALUES (101, 3, 'Ábel Anna', 'Zöld Anna', 'Kiss Mária', '222222222')"));
    QVERIFY(m_->ExecSql(
        "INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, SZULETESINEV, SZULONEV, TAJSZAM) "
        "VALUES (102, 1, 'Bodnár Béla', 'Bodnár Béla', 'Nagy Éva', '111111111')"));
    QVERIFY(m_->ExecSql(
        "INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, SZULETESINEV, SZULONEV, TAJSZAM) "
        "VALUES (103, 7, 'Cserepes Cecília', 'Antal Cecília', 'Ács Ilona', '333333333')"));
  }

  // Runs the waiting list modally and hands it to `act`, then closes it.
  void WithList(std::function<void(QWidget*)> act) {
    bool shown = false;
    whenModal("TformUgyfel2", [&](QWidget* f) {
      shown = true;
      act(f);
      click(f, "btnClose");
    });
    form_->Execute();
    QVERIFY(shown);
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Each message the module reports is added to `messages_`.
    m_ = testdb::openDm(testdb::copyOfUpgraded("ugyfel2"), &messages_);
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    // A question with detail text is recorded as "question|detail", for example "Biztos, hogy
    // törli?|Cserepes Cecília". A question without detail is recorded alone.
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      questions_ << (d.isEmpty() ? q : q + "|" + d);
      return answer_;
    };
    form_ = std::make_unique<TformUgyfel2>();
  }
  void cleanupTestCase() {
    // The form is destroyed while the interceptors are still installed; they are cleared
    // afterwards.
    form_.reset();
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    m_->askSaveFileName = nullptr;
  }
  // Runs before every row. Rows deleted, admitted or added by an earlier row are replaced, but
  // clients created in UGYFEL are not. That is why the admission tests compare against counts
  // taken at their start.
  void init() {
    messages_.clear();
    questions_.clear();
    answer_ = true;
    SetOption("RADEZIDTT_SORREND", 0);
    SetOption("SZOVEGES_NYILVSZAM", 0);
    InsertApplicants();
  }
  // Every test must leave both lists without pending updates, whether it saved or gave up.
  void cleanup() {
    QVERIFY(!List().updatesPending());
    QVERIFY(!m_->cdsUgyfel->updatesPending());
  }

  // ---- records --------------------------------------------------------------

  void newEntry_data() {
    // `number` is the register number the new sheet proposes. It is the largest existing number
    // plus one, so 7 gives 8, and 1 on an empty list. Textual numbering of clients still gives 1
    // here.
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<int>("textualNumbers");
    QTest::addColumn<int>("number");
    QTest::newRow("after the largest number") << false << 0 << 8;
    QTest::newRow("first entry") << true << 0 << 1;
    QTest::newRow("first entry, clients numbered by text") << true << 1 << 1;
  }
  void newEntry() {
    QFETCH(bool, emptyList);
    QFETCH(int, textualNumbers);
    QFETCH(int, number);
    if (emptyList) QVERIFY(m_->ExecSql("DELETE FROM UGYFEL2"));
    SetOption("SZOVEGES_NYILVSZAM", textualNumbers);
    int id = 0;
    WithList([&](QWidget* f) {
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        QCOMPARE(sheet->windowTitle(), QString("VÁRÓLISTA ADATLAP"));
        QCOMPARE(child<QLineEdit>(sheet, "editNyilvszam")->text(), QString::number(number));
        QCOMPARE(child<QLineEdit>(sheet, "editAllampolgarsag")->text(), QString("Magyar"));
        QVERIFY(child<QRadioButton>(sheet, "radioNeme1")->isChecked());
        typeText(child<QLineEdit>(sheet, "editNev"), "Új Ödön");
        typeText(child<QLineEdit>(sheet, "editCim"), "Fő utca 1.");
        click(sheet, "radioNeme2");
        // The new row already has its id while the sheet is open; that id is used to read the
        // stored row afterwards.
        id = List().fieldByName("ID_UGYFEL2").asInteger();
        screenshot(sheet, "ugyfel2adatlap");
        click(sheet, "btnOk");
      });
      click(f, "btnNew");
      // The list stands on the new entry.
      QCOMPARE(List().fieldByName("NEV").asString(), QString("Új Ödön"));
    });
    QVERIFY(id > 0);
    QVariantList row;
    QVERIFY(m_->SelectRow(QString("SELECT SORSZAM, NEV, NEME, ALLAMPOLGARSAG, CIM FROM UGYFEL2 "
                                  "WHERE ID_UGYFEL2 = %1").arg(id), row, 5));
    QCOMPARE(row[0].toInt(), number);
    QCOMPARE(row[1].toString(), QString("Új Ödön"));
    // The second sex button is stored as NEME 1.
    QCOMPARE(row[2].toInt(), 1);
    QCOMPARE(row[3].toString(), QString("Magyar"));
    QCOMPARE(row[4].toString(), QString("Fő utca 1."));
    QCOMPARE(messages_, QStringList());
  }

  // After the sheet is cancelled, neither the list nor the table may contain the typed entry.
  void newEntryCancelled() {
    WithList([&](QWidget* f) {
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        typeText(child<QLineEdit>(sheet, "editNev"), "Elvetett Elek");
        click(sheet, "btnCancel");
      });
      click(f, "btnNew");
      QCOMPARE(List().recordCount(), 3);
    });
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2"), 3);
  }

  void modifyEntry_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    // The row tags are the sheet's button captions. Only "Rendben" stores the changed name. With
    // either button the list stays on row 102.
    QTest::newRow("Rendben") << true << "Bodnár Benedek";
    QTest::newRow("Mégse") << false << "Bodnár Béla";
  }
  void modifyEntry() {
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 102));
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QString("Bodnár Béla"));
        QVERIFY(child<QRadioButton>(sheet, "radioNeme1")->isChecked());
        retype(child<QLineEdit>(sheet, "editNev"), "Bodnár Benedek");
        click(sheet, ok ? "btnOk" : "btnCancel");
      });
      click(f, "btnModify");
      QCOMPARE(List().fieldByName("ID_UGYFEL2").asInteger(), 102);
      QCOMPARE(List().fieldByName("NEV").asString(), stored);
    });
    QCOMPARE(Value("SELECT NEV FROM UGYFEL2 WHERE ID_UGYFEL2 = 102").toString(), stored);
  }

  // One sheet for a woman, then a man, then a new entry: each shows and
  // stores its own sex and birth date; a man's sheet after a woman's edits
  // nothing of hers.
  void womanManNewOnOneSheet() {
    // Anna is given sex 1 and the leap day 1936-02-29 as her birth date, which must survive a save
    // of her sheet unchanged.
    QVERIFY(m_->ExecSql("UPDATE UGYFEL2 SET NEME = 1, SZULETESIIDO = '1936-02-29' WHERE ID_UGYFEL2 = 101"));
    bool annaWoman = false, belaMan = false, newMan = false;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 101));
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        annaWoman = child<QRadioButton>(sheet, "radioNeme2")->isChecked();
        // The TAJ number with spaces is stored exactly as typed.
        retype(child<QLineEdit>(sheet, "editTAJ"), "111 111 110");
        click(sheet, "btnOk");
      });
      click(f, "btnModify");
      QVERIFY(List().locate("ID_UGYFEL2", 102));
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        belaMan = child<QRadioButton>(sheet, "radioNeme1")->isChecked() &&
                  !child<QRadioButton>(sheet, "radioNeme2")->isChecked();
        // Escape closes Béla's sheet without saving. His NEME, null in the table, must stay null,
        // so nothing of Anna's was written into his row.
        QTest::keyClick(sheet, Qt::Key_Escape);
      });
      click(f, "btnModify");
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        newMan = child<QRadioButton>(sheet, "radioNeme1")->isChecked();
        // The new entry starts as a man even after Anna's sheet was shown. It gets no birth date,
        // and no value is carried over from the earlier sheets.
        typeText(child<QLineEdit>(sheet, "editNev"), "Őry Űrsula Hajnalka Kálmánné Szőllősi");
        click(sheet, "radioNeme2");
        click(sheet, "btnOk");
      });
      click(f, "btnNew");
    });
    QVERIFY(annaWoman);
    QVERIFY(belaMan);
    QVERIFY(newMan);
    QCOMPARE(messages_, QStringList());
    QCOMPARE(Value("SELECT NEME FROM UGYFEL2 WHERE ID_UGYFEL2 = 101").toInt(), 1);
    QCOMPARE(Value("SELECT SZULETESIIDO FROM UGYFEL2 WHERE ID_UGYFEL2 = 101").toDate(), QDate(1936, 2, 29));
    QCOMPARE(Value("SELECT TAJSZAM FROM UGYFEL2 WHERE ID_UGYFEL2 = 101").toString(), QString("111 111 110"));
    QCOMPARE(Value("SELECT NEME FROM UGYFEL2 WHERE ID_UGYFEL2 = 102"), QVariant());
    QCOMPARE(Value("SELECT NEME FROM UGYFEL2 WHERE NEV = 'Őry Űrsula Hajnalka Kálmánné Szőllősi'").toInt(), 1);
    QCOMPARE(Value("SELECT SZULETESIIDO FROM UGYFEL2 WHERE NEV = 'Őry Űrsula Hajnalka Kálmánné Szőllősi'"), QVariant());
  }

  void refusedEntryComesBackOnTheSheet() {
    // A check constraint makes the database reject the name "Tilos Tivadar".
    QVERIFY(m_->ExecSql("ALTER TABLE UGYFEL2 ADD CONSTRAINT CHK_UGYFEL2_TESZT CHECK (NEV <> 'Tilos Tivadar')"));
    int shown = 0;
    WithList([&](QWidget* f) {
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        ++shown;
        typeText(child<QLineEdit>(sheet, "editNev"), "Tilos Tivadar");
        // Registered before OK is pressed, because the rejected save shows the sheet again with
        // the typed name.
        whenModal("TformUgyfel2Adatlap", [&](QWidget* again) {
          ++shown;
          // What was typed is still there, to correct or give up.
          QCOMPARE(child<QLineEdit>(again, "editNev")->text(), QString("Tilos Tivadar"));
          click(again, "btnCancel");
        });
        click(sheet, "btnOk");
      });
      click(f, "btnNew");
      QCOMPARE(List().recordCount(), 3);
    });
    // The constraint is dropped so later tests in this test case, which share the database, can
    // store any name.
    m_->ExecSql("ALTER TABLE UGYFEL2 DROP CONSTRAINT CHK_UGYFEL2_TESZT");
    QCOMPARE(shown, 2);
    QCOMPARE(messages_.size(), 1);
    // The message begins with the form's save-failed text and carries the constraint's name from
    // the database error.
    QVERIFY(messages_[0].startsWith(TformUgyfel2::SaveFailed));
    QVERIFY(messages_[0].contains("CHK_UGYFEL2_TESZT"));
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2"), 3);
  }

  void sheetFieldHandlers() {
    // Any leftover rows with the fixed ids are removed first so the inserts cannot collide; they
    // are removed again at the end. The locality list is refreshed so the sheet's lookup sees the
    // change.
    m_->ExecSql("DELETE FROM HELYSEG WHERE ID_HELYSEG IN (9901, 9902)");
    QVERIFY(m_->ExecSql("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (9901, '6799', 'Tesztfalva')"));
    QVERIFY(m_->ExecSql("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (9902, '6798', "
                        "'Tesztfalva-Alsótanyák és Felsőszőlők')"));
    m_->cdsHelyseg->refresh();
    WithList([&](QWidget* f) {
      whenModal("TformUgyfel2Adatlap", [&](QWidget* sheet) {
        auto* nev = child<QLineEdit>(sheet, "editNev");
        auto* taj = child<QLineEdit>(sheet, "editTAJ");
        auto* birthName = child<QLineEdit>(sheet, "dbSzuletesiNev");
        auto* irszam = child<QLineEdit>(sheet, "editIrszam");
        typeText(nev, "Kiss Kata");
        // Entering the empty birth name copies the name.
        birthName->setFocus(Qt::TabFocusReason);
        QCOMPARE(birthName->text(), QString("Kiss Kata"));
        // Leaving the postcode fills the locality.
        typeText(irszam, "6799");
        child<QLineEdit>(sheet, "editCim")->setFocus(Qt::TabFocusReason);
        QCOMPARE(child<QLineEdit>(sheet, "editHelyseg")->text(), QString("Tesztfalva"));
        // A valid TAJ number passes; a wrong one is told and gets the focus.
        typeText(taj, "111111110");
        nev->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        QCOMPARE(messages_, QStringList());
        retype(taj, "111111111");
        nev->setFocus(Qt::TabFocusReason);
        // `QTRY_COMPARE` waits for the message, since it may arrive after focus has moved. Focus
        // must then be back on the TAJ field.
        QTRY_COMPARE(messages_, QStringList{TformUgyfel2Adatlap::TajMessage});
        QVERIFY(taj->hasFocus());
        auto* pages = child<QTabWidget>(sheet, "pages");
        QCOMPARE(pages->count(), 3);
        pages->setCurrentIndex(TformUgyfel2Adatlap::PageHozzatartozo);
        // A locality longer than the column is not cut: told, as typing
        // it would be, and the relative's locality stays empty.
        QStringList told;
        {
          // While `errors` is in scope it collects the data errors raised. They are copied out
          // before it goes away.
          DataErrors errors;
          auto* relativePostcode = child<QLineEdit>(sheet, "DBEdit8");
          typeText(relativePostcode, "6798");
          child<QLineEdit>(sheet, "editHTCim")->setFocus(Qt::TabFocusReason);
          told = errors.messages;
        }
        // The 36-character locality for postcode 6798 exceeds the 30-character column. It is
        // reported as too long and not filled in cut short.
        QCOMPARE(told, QStringList{platform::TooLongText("Helység", 30)});
        QCOMPARE(child<QLineEdit>(sheet, "editHTHelyseg")->text(), QString());
        screenshot(sheet, "ugyfel2adatlap-hozzatartozo");
        click(sheet, "btnCancel");
      });
      click(f, "btnNew");
    });
    m_->ExecSql("DELETE FROM HELYSEG WHERE ID_HELYSEG IN (9901, 9902)");
    m_->cdsHelyseg->refresh();
  }

  // The confirmation is asked in both rows, with the applicant's name as detail; only "yes"
  // deletes.
  void deleteEntry_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("no") << false << 3;
    QTest::newRow("yes") << true << 2;
  }
  void deleteEntry() {
    QFETCH(bool, answer);
    QFETCH(int, left);
    answer_ = answer;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 103));
      click(f, "btnDelete");
      QCOMPARE(List().recordCount(), left);
    });
    QCOMPARE(questions_, QStringList{"Biztos, hogy törli?|Cserepes Cecília"});
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2"), left);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2 WHERE ID_UGYFEL2 = 103"), answer ? 0 : 1);
  }

  // ---- order and search ---------------------------------------------------

  void sortOrderOfTheOptions_data() {
    // `option` is the stored RADEZIDTT_SORREND value. `comboIndex` is the combo position shown,
    // and `index` is the data set's index name. `names` is the name column in grid order. Option 5
    // has no combo entry, so the combo shows -1.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("names");
    const QString a = "Ábel Anna", b = "Bodnár Béla", c = "Cserepes Cecília";
    QTest::newRow("0 name") << 0 << 0 << "byNev" << QStringList{a, b, c};
    QTest::newRow("1 birth name") << 1 << 1 << "bySzuletesinev" << QStringList{c, b, a};
    QTest::newRow("2 mother's name") << 2 << 2 << "bySzulonev" << QStringList{c, a, b};
    QTest::newRow("3 TAJ") << 3 << 3 << "byTAJ" << QStringList{b, a, c};
    QTest::newRow("4 register number") << 4 << 4 << "bySorszam" << QStringList{b, a, c};
    // No entry for 5: the order of the last use stays (here: by TAJ).
    QTest::newRow("5 keeps the order") << 5 << -1 << "byTAJ" << QStringList{b, a, c};
  }
  void sortOrderOfTheOptions() {
    QFETCH(int, option);
    QFETCH(int, comboIndex);
    QFETCH(QString, index);
    QFETCH(QStringList, names);
    // The TAJ index is set before the option, so row 5 can show that an option without an order
    // leaves the previous index in place.
    List().setIndexName("byTAJ");
    SetOption("RADEZIDTT_SORREND", option);
    QStringList shown;
    WithList([&](QWidget* f) {
      QCOMPARE(child<QComboBox>(f, "comboSorrend")->currentIndex(), comboIndex);
      QCOMPARE(List().indexName(), index);
      auto* grid = child<platform::DBGrid>(f, "grid");
      // The name column is found through the grid's model, so the names are read in the order the
      // grid displays them.
      const int nameColumn = grid->dataSetModel()->columnOfField(List().fieldIndex("NEV"));
      for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown << grid->model()->index(r, nameColumn).data().toString();
      // The register number is a column of the list.
      QVERIFY(grid->dataSetModel()->columnOfField(List().fieldIndex("SORSZAM")) >= 0);
      if (option == 0) screenshot(f, "ugyfel2");
    });
    QCOMPARE(shown, names);
  }

  void search_data() {
    // `order` is a combo entry's text. The search matches against the field of that order and
    // lands on the first match in it. Where nothing matches, the first row stays current.
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    QTest::newRow("name, partly, any case") << "Név" << "cSe" << "Cserepes Cecília";
    QTest::newRow("birth name") << "Születési név" << "zö" << "Ábel Anna";
    QTest::newRow("mother's name") << "Anyja neve" << "NAGY" << "Bodnár Béla";
    QTest::newRow("TAJ") << "TAJ szám" << "33" << "Cserepes Cecília";
    QTest::newRow("register number") << "Nyilvántartási szám" << "7" << "Cserepes Cecília";
    // The list is ordered by register number: Bodnár (1) stands first.
    QTest::newRow("register number, not a number") << "Nyilvántartási szám" << "x" << "Bodnár Béla";
    QTest::newRow("register number, part of one") << "Nyilvántartási szám" << "3" << "Ábel Anna";
    QTest::newRow("register number, none such") << "Nyilvántartási szám" << "9" << "Bodnár Béla";
  }
  void search() {
    QFETCH(QString, order);
    QFETCH(QString, text);
    QFETCH(QString, found);
    WithList([&](QWidget* f) {
      auto* combo = child<QComboBox>(f, "comboSorrend");
      combo->setFocus();
      // Home goes to the first entry, then Down is pressed until the text matches. The loop is
      // bounded by the entry count, and the comparison after it fails if no entry matched.
      QTest::keyClick(combo, Qt::Key_Home);
      for (int i = 0; i < combo->count() && combo->currentText() != order; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
      QCOMPARE(combo->currentText(), order);
      // The first row is made current so the no-match rows report where the list started.
      List().first();
      typeText(child<QLineEdit>(f, "keresMezo"), text);
      QCOMPARE(List().fieldByName("NEV").asString(), found);
    });
  }

  void typingInTheGridSearches() {
    WithList([&](QWidget* f) {
      auto* grid = child<platform::DBGrid>(f, "grid");
      grid->setFocus();
      // Letters typed in the grid go to the search box and search the list, just as typing in the
      // box does.
      QTest::keyClicks(grid, "bod");
      QCOMPARE(child<QLineEdit>(f, "keresMezo")->text(), QString("bod"));
      QCOMPARE(List().fieldByName("NEV").asString(), QString("Bodnár Béla"));
    });
  }

  void exportProposesItsFileName() {
    const QString target = dir_.filePath("kimenet.xls");
    QString proposed;
    // The hook records the proposed file name and answers with a path in the temporary directory.
    m_->askSaveFileName = [&](const QString& p) {
      proposed = p;
      return target;
    };
    WithList([&](QWidget* f) {
      auto* action = f->findChild<QAction*>("RadezidttakadatainakEXCELbementse1");
      QVERIFY(action);
      QCOMPARE(action->text(), QString("Várólistások adatainak EXCEL-be mentése"));
      action->trigger();
    });
    m_->askSaveFileName = nullptr;
    QCOMPARE(proposed, QString("varolista.xls"));
    QVERIFY(QFileInfo(target).size() > 0);
    QCOMPARE(messages_, QStringList{"A mentés befejeződött!"});
  }

  // ---- admission ------------------------------------------------------------

  void admissionMakesTheApplicantAClient() {
    // Every column the admission should copy is given a distinct value on applicant 103, with sex
    // 1. The number of clients and the next register number, the largest plus one, are read before
    // admitting.
    QVERIFY(m_->ExecSql(
        "UPDATE UGYFEL2 SET SZULETESIHELY = 'Kolozsvár', SZULETESIIDO = '1941-05-06', "
        "IRSZAM = '6720', HELYSEG = 'Szeged', CIM = 'Tisza Lajos krt. 2.', "
        "ALLAMPOLGARSAG = 'Román', COMMENT = 'Sürgős', HOZZATARTOZO_NEV = 'Cserepes Csaba', "
        "HOZZATARTOZO_IRSZAM = '1011', HOZZATARTOZO_HELYSEG = 'Budapest', "
        "HOZZATARTOZO_CIM = 'Fő u. 3.', TARTOZKODAS = 'otthon', NEME = 1 WHERE ID_UGYFEL2 = 103"));
    const int clients = Count("SELECT COUNT(*) FROM UGYFEL");
    const int nextNumber = Count("SELECT COALESCE(MAX(SORSZAM), 0) FROM UGYFEL") + 1;
    // Whether the new client should get a code period depends on whether the BNO table has any
    // rows.
    const bool codes = Count("SELECT COUNT(*) FROM BNO") > 0;
    int clientId = 0;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 103));
      whenModal("TformUgyfelAdatlap", [&](QWidget* sheet) {
        // The new client's id is taken from the client list while its sheet, prefilled from the
        // applicant, is open.
        clientId = m_->cdsUgyfel->fieldByName("ID_UGYFEL").asInteger();
        QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QString("Cserepes Cecília"));
        QCOMPARE(child<QLineEdit>(sheet, "editAllampolgarsag")->text(), QString("Román"));
        QVERIFY(child<QRadioButton>(sheet, "radioNeme2")->isChecked());
        click(sheet, "btnOk");
      });
      // `BitBtn1` asks the admission question, opens the client sheet, and on OK removes the
      // applicant from the list and the table.
      click(f, "BitBtn1");
      QCOMPARE(List().recordCount(), 2);
      QVERIFY(!List().locate("ID_UGYFEL2", 103));
    });
    QCOMPARE(questions_, QStringList{TformUgyfel2::AdmitQuestion});
    QCOMPARE(messages_, QStringList());
    QVERIFY(clientId > 0);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL"), clients + 1);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2 WHERE ID_UGYFEL2 = 103"), 0);
    QVariantList row;
    QVERIFY(m_->SelectRow(QString(
        "SELECT NEV, SZULETESINEV, SZULONEV, SZULETESIHELY, SZULETESIIDO, TAJSZAM, IRSZAM, "
        "HELYSEG, CIM, ALLAMPOLGARSAG, COMMENT, HOZZATARTOZO_NEV, HOZZATARTOZO_IRSZAM, "
        "HOZZATARTOZO_HELYSEG, HOZZATARTOZO_CIM, TARTOZKODAS, NEME, SORSZAM, BELEPES, TAMOGATAS "
        "FROM UGYFEL WHERE ID_UGYFEL = %1").arg(clientId), row, 20));
    const QVariantList expected{"Cserepes Cecília", "Antal Cecília", "Ács Ilona", "Kolozsvár",
                                QDate(1941, 5, 6), "333333333", "6720", "Szeged",
                                "Tisza Lajos krt. 2.", "Román", "Sürgős", "Cserepes Csaba",
                                "1011", "Budapest", "Fő u. 3.", "otthon", 1, nextNumber,
                                QDate::currentDate(), 1};
    // Values are compared as strings so dates, numbers and texts from the row and the expectations
    // can be checked in one loop. A failure names the column index.
    for (int i = 0; i < expected.size(); ++i)
      QVERIFY2(row[i].toString() == expected[i].toString(),
               qPrintable(QString("column %1: %2 <> %3").arg(i).arg(row[i].toString(), expected[i].toString())));
    QCOMPARE(Count(QString("SELECT COUNT(*) FROM UGYFELBNO WHERE ID_UGYFEL = %1").arg(clientId)),
             codes ? 1 : 0);
  }

  void admissionOfAnApplicantWithEmptyValues() {
    // Null citizenship, birth date and sex on the applicant must reach the client as they are, not
    // as the new client's defaults.
    QVERIFY(m_->ExecSql("UPDATE UGYFEL2 SET ALLAMPOLGARSAG = NULL, SZULETESIIDO = NULL, "
                        "NEME = NULL WHERE ID_UGYFEL2 = 101"));
    int clientId = 0;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 101));
      whenModal("TformUgyfelAdatlap", [&](QWidget* sheet) {
        clientId = m_->cdsUgyfel->fieldByName("ID_UGYFEL").asInteger();
        click(sheet, "btnOk");
      });
      click(f, "BitBtn1");
    });
    QVariantList row;
    QVERIFY(m_->SelectRow(QString("SELECT ALLAMPOLGARSAG, SZULETESIIDO, NEME FROM UGYFEL "
                                  "WHERE ID_UGYFEL = %1").arg(clientId), row, 3));
    QCOMPARE(row[0].toString(), QString());  // the default "Magyar" is replaced
    QVERIFY(row[1].isNull());                // no birth date, not the zero date
    QCOMPARE(row[2].toInt(), 0);
  }

  // Either refusal, the question answered no or the client sheet cancelled, must leave the client
  // table, the code periods, the client list and the applicant unchanged.
  void refusedAdmissionChangesNothing_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("question answered no") << false;
    QTest::newRow("client sheet given up") << true;
  }
  void refusedAdmissionChangesNothing() {
    QFETCH(bool, answer);
    answer_ = answer;
    const int clients = Count("SELECT COUNT(*) FROM UGYFEL");
    const int codes = Count("SELECT COUNT(*) FROM UGYFELBNO");
    const int listed = m_->cdsUgyfel->recordCount();
    bool sheetShown = false;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 102));
      // The client sheet is expected only when the question is answered yes; its handler cancels
      // it.
      if (answer)
        whenModal("TformUgyfelAdatlap", [&](QWidget* sheet) {
          sheetShown = true;
          click(sheet, "btnCancel");
        });
      click(f, "BitBtn1");
      QCOMPARE(List().recordCount(), 3);
      QCOMPARE(List().fieldByName("ID_UGYFEL2").asInteger(), 102);
    });
    QCOMPARE(sheetShown, answer);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL"), clients);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFELBNO"), codes);
    QCOMPARE(m_->cdsUgyfel->recordCount(), listed);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2 WHERE ID_UGYFEL2 = 102 AND NEV = 'Bodnár Béla'"), 1);
  }

  void refusedRemovalLeavesBothAsTheyWere() {
    // The applicant's removal is refused: the new client is not stored
    // either, the user is told why and gets the sheet back.
    QVERIFY(m_->ExecSql("CREATE EXCEPTION E_UGYFEL2_TESZT 'A várólistás nem törölhető'"));
    QVERIFY(m_->ExecSql("CREATE TRIGGER TD_UGYFEL2_TESZT FOR UGYFEL2 BEFORE DELETE AS "
                        "BEGIN IF (OLD.ID_UGYFEL2 = 102) THEN EXCEPTION E_UGYFEL2_TESZT; END"));
    const int clients = Count("SELECT COUNT(*) FROM UGYFEL");
    int sheets = 0;
    WithList([&](QWidget* f) {
      QVERIFY(List().locate("ID_UGYFEL2", 102));
      whenModal("TformUgyfelAdatlap", [&](QWidget* sheet) {
        ++sheets;
        // The sheet comes back after the refusal: given up the second time.
        whenModal("TformUgyfelAdatlap", [&](QWidget* again) {
          ++sheets;
          click(again, "btnCancel");
        });
        click(sheet, "btnOk");
      });
      click(f, "BitBtn1");
      QVERIFY(List().locate("ID_UGYFEL2", 102));
    });
    // The trigger and the exception are dropped so later tests can delete applicant 102 again.
    m_->ExecSql("DROP TRIGGER TD_UGYFEL2_TESZT");
    m_->ExecSql("DROP EXCEPTION E_UGYFEL2_TESZT");
    QCOMPARE(sheets, 2);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL"), clients);
    QCOMPARE(Count("SELECT COUNT(*) FROM UGYFEL2 WHERE ID_UGYFEL2 = 102"), 1);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith(QString::fromUtf8(TformUgyfel::SaveFailed)));
    QVERIFY(messages_[0].contains("E_UGYFEL2_TESZT"));
  }

  void givenUpAdmissionDropsItsDocuments() {
    // The document module is connected and made the global `dmd` for this test. It is cleared
    // before the local module is destroyed.
    Tdmd documents;
    documents.Connect();
    dmd = &documents;
    answer_ = true;
    int clientId = 0;
    WithList([&](QWidget* f) {
      whenModal("TformUgyfelAdatlap", [&](QWidget* sheet) {
        // A document attached on the new client's sheet.
        clientId = m_->cdsUgyfel->fieldByName("ID_UGYFEL").asInteger();
        // A document stored against the new client's id while its sheet is open must be removed
        // when the admission is given up.
        documents.AddDocument(clientId, 1, "felvételi.pdf", "x");
        click(sheet, "btnCancel");
      });
      click(f, "BitBtn1");
    });
    dmd = nullptr;
    QVERIFY(clientId > 0);
    QCOMPARE(Count(QString("SELECT COUNT(*) FROM DOKUMENTUM WHERE ID_HIVATKOZAS = %1").arg(clientId)), 0);
  }
};

QTEST_MAIN(TestUgyfel2)
#include "tst_ugyfel2.moc"
