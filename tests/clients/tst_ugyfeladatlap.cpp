// The client data sheet against a real database, driven through the
// register's record actions: the TAJ check, the leaving date against the
// care rows, the birth name and the postcode, the register number and the
// documents page by the options, the diagnosis-code periods (the combo,
// adding a code, changing a period), the re-store of the care rows from
// the periods, and the name change.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>

#include "Bnoinput.h"
#include "DBControl.h"
#include "DataErrors.h"
#include "DateTyping.h"
#include "DBComboList.h"
#include "DBDateTimePicker.h"
#include "Helyseginput.h"
#include "ModalTest.h"
#include "Ugyfel.h"
#include "Ugyfel2.h"
#include "Ugyfelarchivum.h"
#include "Ugyfelbnoadatlap.h"
#include "Ugyfeladatlap.h"
#include "Ugyfeltamadatlap.h"
#include "UgyfelFixture.h"

using namespace ugyfeltest;
using platform::ClientDataSet;

// Qt Test class whose test functions put client rows into the database, open the client sheet
// through the register's record actions, drive it with a callback, and then compare what the sheet
// showed with what reached the database. Qt Test calls init before every test function and cleanup
// after it. Any test that sets one of the sheet's static documents-page hooks therefore leaves the
// next test with the hooks cleared.
class TestUgyfelAdatlap : public QObject {
  Q_OBJECT

  Fixture fx;

  // Opens the sheet of client `id` as " Módosítás" does and runs `answer`
  // in it.
  void modify(int id, std::function<void(TformUgyfelAdatlap*)> answer) {
    // Reloading comes before the locate so that a client the test has just inserted can be found.
    // If the locate fails, QVERIFY returns from this helper before the callback is registered or
    // ModifyClient runs.
    fx.reloadClients();
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), id));
    // The answer is registered before ModifyClient, which is the call that opens the sheet. The
    // callback's checks are therefore finished by the time modify returns and the caller reads the
    // database.
    onModal<TformUgyfelAdatlap>(answer);
    // A new register form is built for each call. ModifyClient acts on the client the locate above
    // made current.
    TformUgyfel reg;
    reg.ModifyClient();
  }

  // The periods of client `id` in the database, "code:start:end" newest
  // first.
  QStringList periods(int id) {
    QStringList out;
    // NULLS LAST puts a period with no start after every dated one. That order is what the
    // expected lists rely on, for example "2:2020-01-01:-" before "1:-:-".
    QSqlQuery q(dm->database());
    q.prepare(QStringLiteral("SELECT ID_BNO, KEZDET, VEGE FROM UGYFELBNO WHERE ID_UGYFEL = ? "
                             "ORDER BY KEZDET DESC NULLS LAST"));
    q.bindValue(0, id);
    q.exec();
    // A null start or end prints as "-", so code 1 open since 2023-01-01 reads "1:2023-01-01:-".
    auto d = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toDate().toString(Qt::ISODate); };
    while (q.next()) out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), d(q.value(1)), d(q.value(2)));
    return out;
  }

 private Q_SLOTS:
  void init() { fx.open(QStringLiteral("adatlap")); }
  void cleanup() {
    // The two hooks are static members of the sheet and outlive the test that set them.
    // optionsOfTheSheet's prepare hook captures a local by reference, and without this reset a
    // later test's sheet would call it after that local is gone.
    TformUgyfelAdatlap::createDocumentsPage = nullptr;
    TformUgyfelAdatlap::prepareDocumentsPage = nullptr;
    fx.close();
  }

  void taj_data();
  void taj();
  void leavingDate_data();
  void leavingDate();
  void birthNameAndPostcode();
  void longLocalityRefusedNotCut_data();
  void longLocalityRefusedNotCut();
  void optionsOfTheSheet_data();
  void optionsOfTheSheet();
  void comboCode_data();
  void comboCode();
  void addCodeClosesOpenPeriod_data();
  void addCodeClosesOpenPeriod();
  void modifyPeriod_data();
  void modifyPeriod();
  void restoreCareRows_data();
  void restoreCareRows();
  void nameChange_data();
  void nameChange();
  void subsidyStartRequired();
  void oneSheetForEveryClient();
  void hiddenPagesLeaveNoGap();
  void ctrlTabGoesRoundTheShownPages();
  void subsidyAndArchiveAcrossClients();
  void deletedThenAddedAgain();
  void registerNumberRefusedBeforeSaving_data();
  void registerNumberRefusedBeforeSaving();
  void birthDateTypedIsTheDateStored_data();
  void birthDateTypedIsTheDateStored();
};

// ------------------------------------------------------- register number

// "Nyilv.szám" (SORSZAM, an integer) with a number it cannot hold, a
// negative number or a text that is no number, and "Rendben" (Enter in
// the box, or clicked): the sheet stays open with what was typed and the
// other changes of the sheet, the message naming the field; nothing is
// saved, not even half of the client. Corrected, both are saved.
void TestUgyfelAdatlap::registerNumberRefusedBeforeSaving_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("enter");
  QTest::addColumn<QString>("message");
  // The limit in the expected text uses U+00A0 non-breaking spaces between digit groups, and the
  // comparison is exact, so ordinary spaces would not match.
  const QString tooLarge = QStringLiteral(
      "Nyilv.szám: a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!");
  const QString negative = QStringLiteral("Nyilv.szám: a megadott szám nem lehet negatív!");
  // Each of the four inputs is run twice, once confirmed by Enter in the box and once by clicking
  // btnOk, giving eight rows.
  for (const bool enter : {true, false}) {
    const char* how = enter ? "Enter" : "Rendben clicked";
    QTest::addRow("beyond the integer range, %s", how) << "99999999999" << enter << tooLarge;
    QTest::addRow("negative, %s", how) << "-5" << enter << negative;
    QTest::addRow("no number, %s", how) << "12a" << enter << QStringLiteral("Nyilv.szám: „12a” nem szám!");
    // "12,5" expects a message of its own, not the one "12a" gets, so the sheet must tell the two
    // kinds of bad text apart.
    QTest::addRow("a fraction, %s", how) << "12,5" << enter
                                         << QStringLiteral("Nyilv.szám: csak egész szám adható meg!");
  }
}

void TestUgyfelAdatlap::registerNumberRefusedBeforeSaving() {
  QFETCH(QString, typed);
  QFETCH(bool, enter);
  QFETCH(QString, message);
  // The third argument is the register number. The first round must leave it at 7, as the SORSZAM
  // check after the first modify shows.
  fx.addClient(1, QStringLiteral("Kovács Anna"), 7);
  // Refused, then cancelled: the database keeps the client as it was.
  bool stayedOpen = false;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    // The name is changed as well. The checks after cancelling then prove that a refused number
    // lets no part of the client be saved, not only the number.
    retype(child<QLineEdit>(sheet, "editNev"), QStringLiteral("Kovács Anna Mária"));
    auto* number = child<QLineEdit>(sheet, "editNyilvszam");
    retype(number, typed);
    if (enter)
      QTest::keyClick(number, Qt::Key_Return);
    else
      click(sheet, "btnOk");
    // This is read right after the confirm. A refused confirm must leave the sheet visible, and
    // the QVERIFY after modify checks this flag.
    stayedOpen = sheet->isVisible();
    QCOMPARE(fx.shown, QStringList{message});
    QCOMPARE(number->text(), typed);
    // Focus must be back in the number box, so the user corrects it in place without hunting for
    // the field.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(number));
    QCOMPARE(child<QLineEdit>(sheet, "editNev")->text(), QStringLiteral("Kovács Anna Mária"));
    // Cancelling throws away the changed name along with the number. The database must still hold
    // "Kovács Anna" and 7.
    click(sheet, "btnCancel");
  });
  QVERIFY(stayedOpen);
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(),
           QStringLiteral("Kovács Anna"));
  QCOMPARE(fx.value("SELECT SORSZAM FROM UGYFEL WHERE ID_UGYFEL = 1").toInt(), 7);
  // Refused, then corrected: the number and the name are saved together.
  fx.shown.clear();
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    retype(child<QLineEdit>(sheet, "editNev"), QStringLiteral("Kovács Anna Mária"));
    auto* number = child<QLineEdit>(sheet, "editNyilvszam");
    retype(number, typed);
    // This round always confirms with Enter. The first confirm is refused, then "12" is typed into
    // the same open sheet and accepted, so the name typed earlier is saved together with the
    // number.
    QTest::keyClick(number, Qt::Key_Return);
    QVERIFY(sheet->isVisible());
    retype(number, QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_Return);
  });
  // Over the whole second round there is exactly one message, from the refused confirm. The
  // accepted "12" adds none.
  QCOMPARE(fx.shown, QStringList{message});
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(),
           QStringLiteral("Kovács Anna Mária"));
  QCOMPARE(fx.value("SELECT SORSZAM FROM UGYFEL WHERE ID_UGYFEL = 1").toInt(), 12);
}

// ------------------------------------------------------------ birth date

// The birth date typed part by part into the sheet of a client, saved with
// "Rendben" and read back from the database: exactly the date typed, or,
// refused with a message naming the field, the date the client had.
void TestUgyfelAdatlap::birthDateTypedIsTheDateStored_data() {
  // A row holds only an index into datetyping::Cases(). The test reads the case's keys and
  // expected date from that table itself.
  QTest::addColumn<int>("row");
  // The ways the issue was seen, and a refusal of each kind (the whole
  // table is swept over every date control by tst_bevitel).
  const QStringList seen{QStringLiteral("year Tab month Tab day"),
                         QStringLiteral("the separator the control shows"),
                         QStringLiteral("no separator"),
                         QStringLiteral("impossible day"),
                         QStringLiteral("impossible day, Tabs"),
                         QStringLiteral("hyphens, a one-digit month"),
                         QStringLiteral("a one-digit day then a separator"),
                         QStringLiteral("a two-digit year")};
  // Rows are chosen by case name. A name in seen that matches no case adds no row and causes no
  // failure.
  const auto& cases = datetyping::Cases();
  for (int i = 0; i < int(cases.size()); ++i)
    if (seen.contains(QString::fromLatin1(cases[size_t(i)].name)))
      QTest::newRow(cases[size_t(i)].name) << i;
}

void TestUgyfelAdatlap::birthDateTypedIsTheDateStored() {
  QFETCH(int, row);
  const datetyping::Case& c = datetyping::Cases()[size_t(row)];
  fx.addClient(1, QStringLiteral("Kovács Anna"), 7);
  // The birth date starts as datetyping::Start(). A refused typing must leave exactly that value
  // in the database.
  fx.exec("UPDATE UGYFEL SET SZULETESIIDO = ? WHERE ID_UGYFEL = 1", {datetyping::Start()});
  QDate earliest, latest;
  DataErrors told;  // what the controls tell the user
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* picker = child<TDBDateTimePicker>(sheet, "dateSzuletesiido");
    // The picker's limits are read while the sheet is open, because Expected decides between
    // stored and refused from the typed date and these two bounds.
    earliest = picker->MinDate();
    latest = picker->maximumDate();
    tabTo(sheet, "dateSzuletesiido");
    datetyping::Type(QString::fromLatin1(c.keys));
    // Leave is called before btnOk, so the picker has finished with the typed parts before the
    // sheet saves.
    datetyping::Leave(picker);
    click(sheet, "btnOk");
  });
  const QDate stored = fx.value("SELECT SZULETESIIDO FROM UGYFEL WHERE ID_UGYFEL = 1").toDate();
  // On a stored outcome the saved day must equal the case's year, month and day, and the controls
  // must have told the user nothing.
  if (datetyping::Expected(c, earliest, latest) == datetyping::Outcome::Stored) {
    QCOMPARE(stored, QDate(c.year, c.month, c.day));
    QCOMPARE(told.messages, QStringList());
  } else {
    QCOMPARE(stored, datetyping::Start());
    QCOMPARE(told.messages.size(), 1);
    // Only the field-name prefix and the shown form of the case are checked, not the whole message
    // text.
    QVERIFY2(told.messages.first().startsWith(QStringLiteral("Születési dátum: ")) &&
                 told.messages.first().contains(datetyping::Shown(c)),
             qPrintable(told.messages.first()));
  }
  QCOMPARE(fx.shown, QStringList());
}

// ------------------------------------------------------------------ TAJ

void TestUgyfelAdatlap::taj_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("focusBack");
  // Both refused rows expect the same single message, the sheet's TajMessage.
  const QStringList refused{QString::fromUtf8(TformUgyfelAdatlap::TajMessage)};
  // The valid number is typed with spaces. The database check compares against the typed text, so
  // the spaces must be kept.
  QTest::newRow("valid") << "123 456 788" << QStringList() << false;
  QTest::newRow("wrong check digit") << "123456789" << refused << true;
  QTest::newRow("too short") << "12345678" << refused << true;
  // An empty TAJ raises no message, keeps no focus, and is stored as NULL.
  QTest::newRow("empty") << "" << QStringList() << false;
}

void TestUgyfelAdatlap::taj() {
  QFETCH(QString, typed);
  QFETCH(QStringList, shown);
  QFETCH(bool, focusBack);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  bool focusOnTaj = false;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* taj = child<QLineEdit>(sheet, "editTAJ");
    // Focus goes into the box first, so the Tab below leaves it and triggers the check.
    taj->setFocus();
    typeText(taj, typed);
    QTest::keyClick(taj, Qt::Key_Tab);
    // QTRY_COMPARE keeps retrying for a while, so a message that appears after the Tab has been
    // handled still counts.
    QTRY_COMPARE(fx.shown, shown);
    focusOnTaj = QApplication::focusWidget() == taj;
    // The value stays and can be stored.
    click(sheet, "btnOk");
  });
  QCOMPARE(focusOnTaj, focusBack);
  // A refused TAJ is still saved as typed. The message only warns, it does not block btnOk.
  QCOMPARE(fx.value("SELECT TAJSZAM FROM UGYFEL WHERE ID_UGYFEL = 1"),
           typed.isEmpty() ? QVariant() : QVariant(typed));
}

// -------------------------------------------------------- leaving date

void TestUgyfelAdatlap::leavingDate_data() {
  QTest::addColumn<QVariant>("stored");   // KILEPES before
  QTest::addColumn<QString>("action");    // pick / tick / untick
  QTest::addColumn<QDate>("picked");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<QVariant>("expected");  // KILEPES after
  // The client's only care row is on this day. A leaving date on the same day is accepted, while
  // one day earlier, 2024-05-09, is refused and KILEPES stays NULL.
  const QDate lastCare(2024, 5, 10);
  QTest::newRow("the day of the last care") << QVariant() << "pick" << lastCare << false << QVariant(lastCare);
  QTest::newRow("the day before: refused") << QVariant() << "pick" << lastCare.addDays(-1) << true << QVariant();
  // Ticking an empty leaving date fills in today in the picker, and today is what gets stored.
  QTest::newRow("ticked, no date: today") << QVariant() << "tick" << QDate() << false << QVariant(QDate::currentDate());
  // Starting from a stored 2024-06-01, unticking saves NULL.
  QTest::newRow("unticked: no date") << QVariant(QDate(2024, 6, 1)) << "untick" << QDate() << false << QVariant();
}

void TestUgyfelAdatlap::leavingDate() {
  QFETCH(QVariant, stored);
  QFETCH(QString, action);
  QFETCH(QDate, picked);
  QFETCH(bool, refused);
  QFETCH(QVariant, expected);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  // The stored value goes in before the sheet opens. tickedAtStart then shows that the box follows
  // the saved date: ticked only in the untick row.
  fx.exec("UPDATE UGYFEL SET KILEPES = ? WHERE ID_UGYFEL = 1", {stored});
  // This care row dates from before the test adds an end date, and it is the row the leaving date
  // is checked against.
  fx.addCare(1, QDate(2024, 5, 10));
  bool stayedOpen = false;
  bool tickedAtStart = true;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* kilepes = child<TDBDateTimePicker>(sheet, "dateKilepes");
    tickedAtStart = kilepes->Checked();
    // Any action other than pick clicks the check box. That ticks it in the tick row and unticks
    // it in the untick row.
    if (action == QStringLiteral("pick")) pickDate(kilepes, picked);
    else kilepes->checkBox()->click();
    if (action == QStringLiteral("tick")) QCOMPARE(kilepes->date(), QDate::currentDate());
    click(sheet, "btnOk");
    // A refused save leaves the sheet open, so it is cancelled here. The callback must not return
    // while the modal sheet is still showing.
    stayedOpen = sheet->isVisible();
    if (stayedOpen) click(sheet, "btnCancel");
  });
  QCOMPARE(tickedAtStart, stored.isValid());
  QCOMPARE(stayedOpen, refused);
  QCOMPARE(fx.shown, refused ? QStringList{QString::fromUtf8(TformUgyfelAdatlap::KilepesMessage)}
                             : QStringList());
  QCOMPARE(fx.value("SELECT KILEPES FROM UGYFEL WHERE ID_UGYFEL = 1"), expected);
}

// ------------------------------------------------ birth name, postcode

void TestUgyfelAdatlap::birthNameAndPostcode() {
  fx.exec("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (1, '7400', 'Kaposvár')");
  fx.exec("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (2, '7401', 'Kaposfüred')");
  // Longer than the client's locality column (30).
  fx.exec("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (3, '7402', "
          "'Kaposszerdahely-Alsóhegyi dűlő vége')");
  // Refreshed after the direct inserts, so cdsHelyseg holds the three new localities before any
  // sheet opens.
  rutin::OpenOrRefresh(*dm->cdsHelyseg);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(2, QStringLiteral("Nagy Éva"), 2);
  fx.addClient(3, QStringLiteral("Kiss Béla"), 3);
  fx.exec("UPDATE UGYFEL SET SZULETESINEV = 'Szabó Éva' WHERE ID_UGYFEL = 2");
  // The array is indexed by client id, so index 0 is never used. Client 1 types 7401, client 2
  // types 9999 (no locality has it), and client 3 types 7402 (its name is too long).
  const QString postcodes[] = {QString(), QStringLiteral("7401"), QStringLiteral("9999"),
                               QStringLiteral("7402")};
  DataErrors told;
  for (int id : {1, 2, 3})
    modify(id, [&](TformUgyfelAdatlap* sheet) {
      // Focus only enters and leaves the birth-name box. The checks below show client 1's empty
      // birth name filled from the name, and client 2's existing one kept.
      child<QLineEdit>(sheet, "dbSzuletesiNev")->setFocus();
      auto* irszam = child<QLineEdit>(sheet, "editIrszam");
      irszam->setFocus();
      typeText(irszam, postcodes[id]);
      QTest::keyClick(irszam, Qt::Key_Tab);
      click(sheet, "btnOk");
    });
  QCOMPARE(fx.value("SELECT SZULETESINEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(), QStringLiteral("Kovács Anna"));
  QCOMPARE(fx.value("SELECT SZULETESINEV FROM UGYFEL WHERE ID_UGYFEL = 2").toString(), QStringLiteral("Szabó Éva"));
  // Typing 7401 alone sets client 1's locality to Kaposfüred.
  QCOMPARE(fx.value("SELECT HELYSEG FROM UGYFEL WHERE ID_UGYFEL = 1").toString(), QStringLiteral("Kaposfüred"));
  // A postcode no locality has leaves the locality as it was.
  QCOMPARE(fx.value("SELECT HELYSEG FROM UGYFEL WHERE ID_UGYFEL = 2"), QVariant());
  // A locality name longer than the column is not cut: the user is told,
  // as when typing it, and the locality stays as it was.
  QCOMPARE(fx.value("SELECT HELYSEG FROM UGYFEL WHERE ID_UGYFEL = 3"), QVariant());
  // Across the three clients exactly one message is given, by client 3's too-long locality, naming
  // the field and the 30-character limit. Nothing goes through fx.shown.
  QCOMPARE(told.messages, QStringList{platform::TooLongText(QStringLiteral("Helység"), 30)});
  QCOMPARE(fx.shown, QStringList());
}

// A locality from the register whose name is longer than the client's
// column (30), put into the address or the relative's address by a typed
// postcode or by the locality picker: nothing is cut; the user is told,
// naming the field as when typing, and the address stays as it was (the
// picker's postcode too, so the address never holds one place's postcode
// with another's name).
void TestUgyfelAdatlap::longLocalityRefusedNotCut_data() {
  QTest::addColumn<bool>("relative");
  QTest::addColumn<bool>("picker");
  QTest::newRow("postcode typed") << false << false;
  QTest::newRow("locality picked") << false << true;
  QTest::newRow("relative's postcode typed") << true << false;
  QTest::newRow("relative's locality picked") << true << true;
}

void TestUgyfelAdatlap::longLocalityRefusedNotCut() {
  QFETCH(bool, relative);
  QFETCH(bool, picker);
  fx.exec("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (3, '7402', "
          "'Kaposszerdahely-Alsóhegyi dűlő vége')");
  rutin::OpenOrRefresh(*dm->cdsHelyseg);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.exec("UPDATE UGYFEL SET IRSZAM = '7400', HELYSEG = 'Kaposvár', HOZZATARTOZO_IRSZAM = '7400', "
          "HOZZATARTOZO_HELYSEG = 'Kaposvár' WHERE ID_UGYFEL = 1");
  DataErrors told;
  // The static picker is replaced by one that only moves the register onto locality 3. The scope
  // guard restores the original even if a check fails partway.
  const auto picked = TformUgyfelAdatlap::selectLocality;
  TformUgyfelAdatlap::selectLocality = [] {
    return dm->cdsHelyseg->locate(QStringLiteral("ID_HELYSEG"), 3);
  };
  const auto restore = qScopeGuard([&] { TformUgyfelAdatlap::selectLocality = picked; });
  QString shownLocality;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* pages = child<QTabWidget>(sheet, "pages");
    // The relative's address fields are on page 1, so that page is opened before they are used.
    if (relative) pages->setCurrentIndex(1);
    if (picker) {
      click(sheet, relative ? "btnSelectIrszamHT" : "btnSelectIrszamAlap");
    } else {
      auto* postcode = child<QLineEdit>(sheet, relative ? "DBEdit8" : "editIrszam");
      retype(postcode, QStringLiteral("7402"));
      QTest::keyClick(postcode, Qt::Key_Tab);
    }
    // This is read before saving. The box must still show Kaposvár, not the refused long name.
    shownLocality = child<QLineEdit>(sheet, relative ? "editHTHelyseg" : "editHelyseg")->text();
    click(sheet, "btnOk");
  });
  QCOMPARE(told.messages, QStringList{platform::TooLongText(QStringLiteral("Helység"), 30)});
  QCOMPARE(shownLocality, QStringLiteral("Kaposvár"));
  QCOMPARE(fx.value(relative ? "SELECT HOZZATARTOZO_HELYSEG FROM UGYFEL WHERE ID_UGYFEL = 1"
                             : "SELECT HELYSEG FROM UGYFEL WHERE ID_UGYFEL = 1")
               .toString(),
           QStringLiteral("Kaposvár"));
  // The postcode depends on the path. A typed 7402 stays in the box and is saved, while the picker
  // sets postcode and name together and so leaves 7400.
  QCOMPARE(fx.value(relative ? "SELECT HOZZATARTOZO_IRSZAM FROM UGYFEL WHERE ID_UGYFEL = 1"
                             : "SELECT IRSZAM FROM UGYFEL WHERE ID_UGYFEL = 1")
               .toString(),
           picker ? QStringLiteral("7400") : QStringLiteral("7402"));
  QCOMPARE(fx.shown, QStringList());
}

// ------------------------------------------------ register number, pages

void TestUgyfelAdatlap::optionsOfTheSheet_data() {
  QTest::addColumn<int>("textual");
  QTest::addColumn<int>("documents");
  QTest::addColumn<QString>("nyilvszam");
  QTest::addColumn<bool>("documentsTab");
  QTest::newRow("numeric, no documents") << 0 << 0 << "12" << false;
  QTest::newRow("textual, documents") << 1 << 1 << "A-12" << true;
}

void TestUgyfelAdatlap::optionsOfTheSheet() {
  QFETCH(int, textual);
  QFETCH(int, documents);
  QFETCH(QString, nyilvszam);
  QFETCH(bool, documentsTab);
  // Both options are set before the sheet opens, because the visible tabs and the text in the
  // number box depend on them.
  fx.setOption("SZOVEGES_NYILVSZAM", textual);
  fx.setOption("DOKUMENTUMKEZELES", documents);
  // Client 5 has number 12 and the text A-12. The textual option decides which of the two the box
  // shows.
  fx.addClient(5, QStringLiteral("Kovács Anna"), 12, QStringLiteral("A-12"));
  int preparedFor = -1;
  // With the documents option on, the sheet builds its documents page from this hook, and a plain
  // label is enough to produce the tab.
  TformUgyfelAdatlap::createDocumentsPage = [](QWidget* parent) {
    return new QLabel(QStringLiteral("dokumentumok"), parent);
  };
  // This records the client the documents page is prepared for. It stays -1 when the option is off
  // and the hook is never called.
  TformUgyfelAdatlap::prepareDocumentsPage = [&](QWidget*, int id) { preparedFor = id; };
  QStringList tabs;
  QString shown;
  modify(5, [&](TformUgyfelAdatlap* sheet) {
    auto* pages = child<QTabWidget>(sheet, "pages");
    // Only visible tabs are collected. Their texts keep the leading and trailing spaces the
    // expected list spells out.
    for (int i = 0; i < pages->count(); ++i)
      if (pages->isTabVisible(i)) tabs << pages->tabText(i);
    shown = child<QLineEdit>(sheet, "editNyilvszam")->text();
    // The "..." buttons show the hidden pages.
    click(sheet, "SpeedButton1");
    QCOMPARE(pages->currentIndex(), int(TformUgyfelAdatlap::PageBNO));
    click(sheet, "BitBtn1");
    QVERIFY(!pages->isTabVisible(TformUgyfelAdatlap::PageBNO));
    click(sheet, "SpeedButton2");
    QCOMPARE(pages->currentIndex(), int(TformUgyfelAdatlap::PageTamogatas));
    pages->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(sheet, "SpeedButton3");
    QCOMPARE(pages->currentIndex(), int(TformUgyfelAdatlap::PageArchivum));
    click(sheet, "btnCancel");
  });
  QStringList expected{QStringLiteral("Általános adatok "), QStringLiteral("Hozzátartozó "),
                       QStringLiteral("Megjegyzés ")};
  if (documentsTab) expected << QStringLiteral(" Dokumentumok ");
  QCOMPARE(tabs, expected);
  QCOMPARE(shown, nyilvszam);
  QCOMPARE(preparedFor, documentsTab ? 5 : -1);
}

// --------------------------------------------------- code periods

void TestUgyfelAdatlap::comboCode_data() {
  QTest::addColumn<int>("steps");  // arrow-key steps in the combo
  QTest::addColumn<QStringList>("expected");
  QTest::addColumn<QStringList>("shown");
  // Codes by code: A00 (3), F20 (1), F32 (2). Periods: F20 newest, F32 older.
  QTest::newRow("another code: same dates") << -1
      << QStringList{"3:2023-01-01:-", "2:2020-01-01:2022-12-31"} << QStringList();
  // Down moves to F32, the code of the older period. That choice is refused and the newest period
  // keeps code 1.
  QTest::newRow("the code of an older period: refused") << 1
      << QStringList{"1:2023-01-01:-", "2:2020-01-01:2022-12-31"}
      << QStringList{QString::fromUtf8(TformUgyfelAdatlap::SameCodeMessage)};
}

void TestUgyfelAdatlap::comboCode() {
  QFETCH(int, steps);
  QFETCH(QStringList, expected);
  QFETCH(QStringList, shown);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  // Client 1 has code 1 (F20) open since 2023 and code 2 (F32) ended 2022-12-31. The combo shows
  // the newest period's code, F20.
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 1, '2023-01-01')");
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (1, 2, '2020-01-01', '2022-12-31')");
  QString before, after;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* combo = child<TDBComboList>(sheet, "comboBNO");
    before = combo->currentText();
    combo->setFocus();
    // The combo lists A00, F20, F32 in that order. Up from F20 reaches A00 and Down reaches F32.
    QTest::keyClick(combo, steps < 0 ? Qt::Key_Up : Qt::Key_Down);
    after = combo->currentText();
    click(sheet, "btnOk");
  });
  QCOMPARE(before, QStringLiteral("F20 - Skizofrénia"));
  // A refused choice puts the combo back on F20.
  QCOMPARE(after, shown.isEmpty() ? QStringLiteral("A00 - Kolera") : QStringLiteral("F20 - Skizofrénia"));
  QCOMPARE(fx.shown, shown);
  // When accepted, only the newest period's code changes, to 3, and both periods keep their dates.
  QCOMPARE(periods(1), expected);
}

void TestUgyfelAdatlap::addCodeClosesOpenPeriod_data() {
  QTest::addColumn<QStringList>("before");  // "code:start:end"
  QTest::addColumn<int>("added");
  QTest::addColumn<QStringList>("expected");
  // Dates are relative to the run day, because a new period starts today and the open one it
  // replaces ends yesterday.
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  const QString yesterday = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
  // Code 1, open since 2020, gets yesterday as its end, and code 2 starts today with no end.
  QTest::newRow("one open period")
      << QStringList{"1:2020-01-01:-"} << 2
      << QStringList{"2:" + today + ":-", "1:2020-01-01:" + yesterday};
  // Only the open period is closed. Code 1's period, ended 2019-12-31, keeps that date.
  QTest::newRow("a closed period keeps its end")
      << QStringList{"3:2020-01-01:-", "1:2019-01-01:2019-12-31"} << 2
      << QStringList{"2:" + today + ":-", "3:2020-01-01:" + yesterday, "1:2019-01-01:2019-12-31"};
  // A period with no start is closed too, getting only an end of yesterday.
  QTest::newRow("a period without dates")
      << QStringList{"3:-:-"} << 1 << QStringList{"1:" + today + ":-", "3:-:" + yesterday};
  // Adding code 1, which is already open, adds no row and closes nothing.
  QTest::newRow("a code the client has: nothing new")
      << QStringList{"1:2020-01-01:-"} << 1 << QStringList{"1:2020-01-01:-"};
}

void TestUgyfelAdatlap::addCodeClosesOpenPeriod() {
  QFETCH(QStringList, before);
  QFETCH(int, added);
  QFETCH(QStringList, expected);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  // Each "code:start:end" entry becomes one row, with "-" inserted as NULL.
  for (const QString& p : before) {
    const QStringList f = p.split(u':');
    auto v = [](const QString& s) { return s == u"-" ? QVariant() : QVariant(QDate::fromString(s, Qt::ISODate)); };
    fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (1, ?, ?, ?)",
            {f[0].toInt(), v(f[1]), v(f[2])});
  }
  int firstInList = 0;
  int comboCode = 0;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    click(sheet, "SpeedButton1");
    // The picker's answer is registered before BitBtn10, the click that opens the picker modally.
    onModal<TformBNOInput>([&](TformBNOInput* picker) {
      QVERIFY(dm->cdsBNO->locate(QStringLiteral("ID_BNO"), added));
      click(picker, "btnOk");
    });
    click(sheet, "BitBtn10");
    ClientDataSet& codes = *dm->cdsUgyfelBNO;
    // Row 0 of the client's code list and the combo's selection must both be the newest period's
    // code: 2 or 1 in the adding rows, and 1 where nothing was added.
    firstInList = codes.valueAt(0, codes.fieldIndex(QStringLiteral("ID_BNO"))).toInt();
    comboCode = child<TDBComboList>(sheet, "comboBNO")->selectID();
    click(sheet, "btnOk");
  });
  const int newest = expected.first().section(u':', 0, 0).toInt();
  QCOMPARE(firstInList, newest);
  QCOMPARE(comboCode, newest);
  QCOMPARE(periods(1), expected);
}

void TestUgyfelAdatlap::modifyPeriod_data() {
  QTest::addColumn<QDate>("start");  // invalid: the start unticked
  QTest::addColumn<QStringList>("expected");
  // Moving code 1's start to 2023-06-01 closes code 2's open period the day before, on 2023-05-31.
  QTest::newRow("start moved: the open older one closes")
      << QDate(2023, 6, 1) << QStringList{"1:2023-06-01:-", "2:2020-01-01:2023-05-31"};
  // With no start there is no day to close the older one on.
  QTest::newRow("start removed: nothing closes")
      << QDate() << QStringList{"2:2020-01-01:-", "1:-:-"};
}

void TestUgyfelAdatlap::modifyPeriod() {
  QFETCH(QDate, start);
  QFETCH(QStringList, expected);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 1, '2023-01-01')");
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 2, '2020-01-01')");
  // Both flags start opposite to the expected values, so the checks prove the period sheet
  // actually reported them.
  bool startTicked = false, endTicked = true;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    click(sheet, "SpeedButton1");
    // The first row of the list, code 1 from 2023-01-01, is made current so the period sheet edits
    // that period.
    dm->cdsUgyfelBNO->first();
    onModal<TformUgyfelBNOAdatlap>([&](TformUgyfelBNOAdatlap* period) {
      auto* kezdet = child<TDBDateTimePicker>(period, "dateKezdet");
      startTicked = kezdet->Checked();
      endTicked = child<TDBDateTimePicker>(period, "dateVege")->Checked();
      if (start.isValid()) pickDate(kezdet, start);
      else kezdet->checkBox()->click();
      click(period, "btnOk");
    });
    // BitBtn3 opens the period sheet answered above, and btnOk then saves the client sheet with
    // the changed period.
    click(sheet, "BitBtn3");
    click(sheet, "btnOk");
  });
  // The period being edited has a start and no end, and the pickers must open showing exactly
  // that.
  QVERIFY(startTicked);
  QVERIFY(!endTicked);
  QCOMPARE(periods(1), expected);
}

// --------------------------------------------------------- re-store

void TestUgyfelAdatlap::restoreCareRows_data() {
  // In the first row, care dates inside code 1's 2024-01-01..2024-03-31 period get 1, and dates
  // from 2024-04-01 on get 2. Dates before any period (2023-12-31) or at 2099-02-01 keep 3.
  QTest::addColumn<bool>("subsidy");
  QTest::addColumn<QStringList>("periodRows");  // "value:start:end"
  QTest::addColumn<QStringList>("expected");    // "date=value" of the care rows
  QTest::addColumn<int>("deletedCode");         // deleted from the code list meanwhile
  // Care rows, all with code 3 and subsidy 1 before.
  QTest::newRow("codes: two periods")
      << false << QStringList{"2:2024-04-01:-", "1:2024-01-01:2024-03-31"}
      << QStringList{"2023-12-31=3", "2024-02-01=1", "2024-04-01=2", "2099-02-01=3"} << 0;
  // A period without dates covers 2000-01-01 to 2099-01-01 but neither 1999-12-31 nor 2099-02-01,
  // so those two rows keep 3.
  QTest::newRow("codes: no dates, 2000 to 2099")
      << false << QStringList{"1:-:-"}
      << QStringList{"1999-12-31=3", "2000-01-01=1", "2099-01-01=1", "2099-02-01=3"} << 0;
  // 2024-04-01 lies in both code 2 (from 2024-03-01) and code 1 (to 2024-04-30), and it gets 1.
  // 2024-05-01 lies only in code 2.
  QTest::newRow("codes: overlap, the older period wins")
      << false << QStringList{"2:2024-03-01:-", "1:2024-01-01:2024-04-30"}
      << QStringList{"2024-02-01=1", "2024-04-01=1", "2024-05-01=2"} << 0;
  // The sheet still lists the period; its code would make the rows vanish
  // from the diary.
  QTest::newRow("codes: a code deleted while the sheet is open is skipped")
      << false << QStringList{"2:2024-03-01:-", "1:2024-01-01:2024-04-30"}
      << QStringList{"2024-02-01=3", "2024-04-01=2", "2024-05-01=2"} << 1;
  // The row above it deletes code 1: 2024-02-01 keeps 3, and 2024-04-01, covered by code 2 too,
  // gets 2. In the subsidy row, days inside 2024-01-01..2024-03-31 get 0 and the rest keep 1.
  QTest::newRow("subsidy: one period")
      << true << QStringList{"0:2024-01-01:2024-03-31"}
      << QStringList{"2023-12-31=1", "2024-02-01=0", "2024-04-01=1"} << 0;
}

void TestUgyfelAdatlap::restoreCareRows() {
  QFETCH(bool, subsidy);
  QFETCH(QStringList, periodRows);
  QFETCH(QStringList, expected);
  QFETCH(int, deletedCode);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(2, QStringLiteral("Nagy Éva"), 2);
  // "-" becomes NULL, so a period may lack a start, an end or both.
  auto v = [](const QString& s) { return s == u"-" ? QVariant() : QVariant(QDate::fromString(s, Qt::ISODate)); };
  for (const QString& p : periodRows) {
    const QStringList f = p.split(u':');
    if (subsidy)
      fx.exec("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES (1, ?, ?, ?)",
              {f[0].toInt(), v(f[1]), v(f[2])});
    else
      fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, VEGE) VALUES (1, ?, ?, ?)",
              {f[0].toInt(), v(f[1]), v(f[2])});
  }
  // Every expected date gets a care row for client 1 and one for client 2, both with code 3.
  // Client 2's rows are the control that must not change.
  for (const QString& e : expected) {
    fx.addCare(1, QDate::fromString(e.section(u'=', 0, 0), Qt::ISODate), 3);
    fx.addCare(2, QDate::fromString(e.section(u'=', 0, 0), Qt::ISODate), 3);
  }
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    // This shows the code page or the subsidy page, whose re-store button is clicked next.
    click(sheet, subsidy ? "SpeedButton2" : "SpeedButton1");
    // The code is deleted directly in the database after the sheet has loaded its periods, so the
    // sheet still lists the period when re-storing.
    if (deletedCode) fx.exec("DELETE FROM BNO WHERE ID_BNO = ?", {deletedCode});
    click(sheet, subsidy ? "btnTamStore" : "BitBtn2");
    // Written at once: cancelling the sheet keeps it.
    click(sheet, "btnCancel");
  });
  // Exactly one question is asked, and its text depends on whether codes or subsidies are
  // re-stored.
  QCOMPARE(fx.asked.size(), 1);
  QCOMPARE(fx.asked.first().first, subsidy ? QStringLiteral("Újra tárolja a megadottak szerint?")
                                           : QStringLiteral("Újra tárolja a BNO kódokat a megadottak szerint?"));
  const char* column = subsidy ? "SELECT TAMOGATAS FROM NAPLO WHERE ID_UGYFEL = ? AND DATUM = ?"
                               : "SELECT ID_BNO FROM NAPLO WHERE ID_UGYFEL = ? AND DATUM = ?";
  for (const QString& e : expected) {
    const QDate day = QDate::fromString(e.section(u'=', 0, 0), Qt::ISODate);
    // Comparing "date=value" strings makes a failure show which day got which value.
    QCOMPARE(e.section(u'=', 0, 0) + u'=' + fx.value(column, {1, day}).toString(), e);
    // Another client's rows are not touched.
    QCOMPARE(fx.value(column, {2, day}).toInt(), subsidy ? 1 : 3);
  }
}

// ------------------------------------------------------- name change

void TestUgyfelAdatlap::nameChange_data() {
  QTest::addColumn<bool>("saved");
  QTest::newRow("sheet saved") << true;
  QTest::newRow("sheet cancelled") << false;
}

void TestUgyfelAdatlap::nameChange() {
  QFETCH(bool, saved);
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(2, QStringLiteral("Nagy Éva"), 2);
  QStringList listed;
  QString nameShown;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    // SpeedButton3 opens the archive page. The entry dialog's answer is registered before BitBtn4
    // opens it.
    click(sheet, "SpeedButton3");
    onModal<TformUgyfelArchivum>([&](TformUgyfelArchivum* a) {
      // The dialog's date starts as today, and 2024-03-01 is picked as the day of the change.
      QCOMPARE(child<TDateTimePicker>(a, "dtpDatum")->date(), QDate::currentDate());
      pickDate(child<TDateTimePicker>(a, "dtpDatum"), QDate(2024, 3, 1));
      typeText(child<QLineEdit>(a, "editNev"), QStringLiteral("Szabó Anna"));
      click(a, "btnOk");
    });
    click(sheet, "BitBtn4");
    ClientDataSet& archive = *dm->cdsUgyfelArchivum;
    // The archive list is read while the sheet is open. It already holds the old name, even though
    // the sheet has not saved yet.
    for (int pos = 0; pos < archive.recordCount(); ++pos)
      listed << archive.displayTextAt(pos, archive.fieldIndex(QStringLiteral("ERTEK")));
    // The sheet's name box shows the new name as soon as the entry dialog closes.
    nameShown = child<QLineEdit>(sheet, "editNev")->text();
    click(sheet, saved ? "btnOk" : "btnCancel");
  });
  QCOMPARE(listed, QStringList{QStringLiteral("Kovács Anna")});
  QCOMPARE(nameShown, QStringLiteral("Szabó Anna"));
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 1").toString(),
           saved ? QStringLiteral("Szabó Anna") : QStringLiteral("Kovács Anna"));
  // Cancelling the sheet drops the archive entry too, so the entry is written only together with
  // the sheet.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM ARCHIVUM"), saved ? 1 : 0);
  // The stored entry carries table 1, information 1, the client's id, the picked day, the old name
  // and a timestamp. Asked for 2024-02-15, before the change day, the procedure returns the old
  // name.
  if (saved) {
    QCOMPARE(fx.count("SELECT COUNT(*) FROM ARCHIVUM WHERE TABLA = 1 AND ID_HIVATKOZAS = 1 AND "
                      "INFORMACIO = 1 AND DATUM = '2024-03-01' AND ERTEK = 'Kovács Anna' AND "
                      "IDOPONT IS NOT NULL"),
             1);
    // Read back the way reports read it: the old name up to the day.
    QCOMPARE(fx.value("SELECT R_ERTEK FROM GET_ARCHIVUMBEJEGYZES(1, 1, 1, 'Szabó Anna', "
                      "'2024-02-15', '00:00:00')").toString(),
             QStringLiteral("Kovács Anna"));
  }
}

// A subsidy period needs its start: "Rendben" without one says so and the
// period sheet stays open until a start is picked.
void TestUgyfelAdatlap::subsidyStartRequired() {
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  bool stayedOpen = false;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    click(sheet, "SpeedButton2");
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      // The first OK comes with no start picked. It is refused with the missing-data message, and
      // the period sheet stays open.
      click(tam, "btnOk");
      stayedOpen = tam->isVisible();
      // A start is then picked and the box ticked, and the second OK is accepted.
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2024, 2, 1));
      child<QCheckBox>(tam, "checkTamogatas")->click();
      click(tam, "btnOk");
    });
    // btnTamNew opens the period sheet that the answer above drives. The client sheet is then
    // saved.
    click(sheet, "btnTamNew");
    click(sheet, "btnOk");
  });
  QVERIFY(stayedOpen);
  QCOMPARE(fx.shown, QStringList{QString::fromUtf8("Hiányzó adat: Kezdete")});
  // Exactly one row is stored: subsidy 1 from the ticked box, the picked start, and no end.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = 1 AND TAMOGATAS = 1 "
                    "AND KEZDET = '2024-02-01' AND VEGE IS NULL"),
           1);
}

// The program keeps one sheet: each client it shows is shown from its own
// row, whatever the client before it had (sex, subsidy box, leaving date,
// the page shown), whether the sheet edits a client, makes a new one or
// admits an applicant from the waiting list.
void TestUgyfelAdatlap::oneSheetForEveryClient() {
  // Every call below uses this one sheet through formUgyfelAdatlap, which is set to null after the
  // waiting-list round.
  TformUgyfelAdatlap sheet;
  formUgyfelAdatlap = &sheet;
  TformUgyfel reg;
  TformUgyfel2 waitingList;
  // Ids above the generator's, which new clients take.
  fx.addClient(101, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(102, QStringLiteral("Kiss Béla"), 2);
  // Anna has NEME 1, TAMOGATAS 0 and a leaving date. Béla keeps what addClient gives him, and the
  // checks expect him shown as a man with the subsidy box ticked.
  fx.exec("UPDATE UGYFEL SET NEME = 1, TAMOGATAS = 0, KILEPES = '2024-06-01' WHERE ID_UGYFEL = 101");
  // An applicant on the waiting list with NEME 0, admitted later through the same sheet.
  fx.exec("INSERT INTO UGYFEL2 (ID_UGYFEL2, SORSZAM, NEV, NEME) VALUES (7, 1, 'Tóth Dénes', 0)");

  // page and codesTab start opposite to what every client must show, so a callback that never ran
  // fails the checks.
  struct Seen {
    bool woman = false, man = false, subsidy = false, leaving = false;
    int page = -1;
    bool codesTab = true;
  };
  // Looks at the sheet, then shows the hidden codes page (so the next
  // client must start on the first page again) and closes it.
  auto look = [&](Seen& seen, const char* button, const QString& name = QString()) {
    // Captures seen by reference and the button and name by value. A name is typed only for the
    // new client.
    onModal<TformUgyfelAdatlap>([&seen, button, name](TformUgyfelAdatlap* s) {
      QCOMPARE(s, formUgyfelAdatlap);
      seen.woman = child<QRadioButton>(s, "radioNeme2")->isChecked();
      seen.man = child<QRadioButton>(s, "radioNeme1")->isChecked();
      seen.subsidy = child<QCheckBox>(s, "checkTamogatas")->isChecked();
      seen.leaving = child<TDBDateTimePicker>(s, "dateKilepes")->Checked();
      auto* pages = child<QTabWidget>(s, "pages");
      seen.page = pages->currentIndex();
      seen.codesTab = pages->isTabVisible(TformUgyfelAdatlap::PageBNO);
      if (!name.isEmpty()) typeText(child<QLineEdit>(s, "editNev"), name);
      click(s, "SpeedButton1");
      click(s, button);
    });
  };
  // A local modify that hides the member. It does the same reload and locate, but answers with
  // look and uses the shared reg.
  auto modify = [&](int id, Seen& seen, const char* button) {
    fx.reloadClients();
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), id));
    look(seen, button);
    reg.ModifyClient();
  };
  auto neme = [&](const QVariant& name) {
    return fx.value("SELECT NEME FROM UGYFEL WHERE NEV = ?", {name});
  };

  Seen anna, bela, again, fresh, before, denes;
  // The order is Anna saved, Béla saved, Anna cancelled, a new client saved, Anna cancelled, and
  // the applicant admitted. Each client follows one that differs in sex, subsidy or leaving date.
  modify(101, anna, "btnOk");
  modify(102, bela, "btnOk");
  modify(101, again, "btnCancel");
  // The answer is set before NewClient, which opens the same sheet for a client not yet in the
  // database.
  look(fresh, "btnOk", QStringLiteral("Új Ödön"));
  reg.NewClient();
  modify(101, before, "btnCancel");
  onModal<TformUgyfel2>([&](TformUgyfel2* list) {
    QVERIFY(dm->cdsUgyfel2->locate(QStringLiteral("ID_UGYFEL2"), 7));
    look(denes, "btnOk");
    // Inside the waiting list the applicant is located, BitBtn1 opens the sheet answered by look,
    // and the list is then closed.
    click(list, "BitBtn1");
    click(list, "btnClose");
  });
  // Execute shows the waiting list modally, and the answer registered above drives it.
  waitingList.Execute();
  formUgyfelAdatlap = nullptr;

  // NEME stays 1 for Anna and is 0 for Béla, the new client and the admitted applicant.
  QCOMPARE(neme(QStringLiteral("Kovács Anna")), QVariant(1));
  QCOMPARE(neme(QStringLiteral("Kiss Béla")), QVariant(0));
  QCOMPARE(neme(QStringLiteral("Új Ödön")), QVariant(0));
  QCOMPARE(neme(QStringLiteral("Tóth Dénes")), QVariant(0));
  // Admitting the applicant removes it from UGYFEL2.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFEL2"), 0);
  // Anna's three openings all show her own row: woman, no subsidy, a leaving date, whatever the
  // sheet held before.
  for (const Seen* s : {&anna, &again, &before}) {
    QVERIFY(s->woman && !s->man);
    QVERIFY(!s->subsidy && s->leaving);
  }
  for (const Seen* s : {&bela, &fresh, &denes}) {
    QVERIFY2(s->man && !s->woman, "a man is shown as a man");
    QVERIFY(s->subsidy && !s->leaving);
  }
  // Every opening starts on the general page with the code tab hidden, even though look showed
  // that tab for the client before.
  for (const Seen* s : {&anna, &bela, &again, &fresh, &before, &denes}) {
    QCOMPARE(s->page, int(TformUgyfelAdatlap::PageAltalanos));
    QVERIFY(!s->codesTab);
  }
}

// The subsidy periods and archived names of three clients in turn on the
// one sheet: a woman's changed, a man's added and given up, a new client's
// added; each reaches the database as the sheet left it, and only for its
// own client.
void TestUgyfelAdatlap::subsidyAndArchiveAcrossClients() {
  TformUgyfelAdatlap sheet;
  formUgyfelAdatlap = &sheet;
  // The guard clears the global sheet pointer even when a check fails partway.
  auto restore = qScopeGuard([] { formUgyfelAdatlap = nullptr; });
  TformUgyfel reg;
  fx.addClient(101, QString::fromUtf8("Kovács Anna"), 1);
  fx.addClient(102, QString::fromUtf8("Kiss Béla"), 2);
  // A leap-day birth date, 1940-02-29, must come back unchanged after the sheet saves Anna.
  fx.exec("UPDATE UGYFEL SET NEME = 1, SZULETESIIDO = '1940-02-29' WHERE ID_UGYFEL = 101");
  // Anna starts with one subsidy period and one archived name. Béla has neither, so any row he
  // shows would come from Anna.
  fx.exec("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET) VALUES (101, 1, '2023-01-01')");
  fx.exec("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, DATUM, ERTEK) VALUES (1, 101, 1, '2020-01-01', 'Szabó Anna')");
  // The subsidy periods of one client as "value:start:end", oldest start first, with "-" for no
  // end.
  auto tamOf = [&](int id) {
    QStringList out;
    QSqlQuery q(dm->database());
    q.prepare(QStringLiteral("SELECT TAMOGATAS, KEZDET, VEGE FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = ? ORDER BY KEZDET"));
    q.bindValue(0, id);
    q.exec();
    while (q.next())
      out << QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate),
                                            q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toDate().toString(Qt::ISODate));
    return out;
  };
  // The same steps as the member modify, using this test's register form.
  auto modifyClient = [&](int id, std::function<void(TformUgyfelAdatlap*)> answer) {
    fx.reloadClients();
    QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), id));
    onModal<TformUgyfelAdatlap>(answer);
    reg.ModifyClient();
  };
  int annaRows = -1, belaRows = -1, newRows = -1, annaArchive = -1, belaArchive = -1;
  modifyClient(101, [&](TformUgyfelAdatlap* s) {
    click(s, "SpeedButton2");
    // The count is read right after the subsidy page opens, and it must be Anna's single row.
    annaRows = dm->cdsUgyfeltam->recordCount();
    // The first answer, for btnTamMod, edits Anna's period: start 2023-02-01, and the box clicked
    // turns 1 into 0.
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2023, 2, 1));
      child<QCheckBox>(tam, "checkTamogatas")->click();
      click(tam, "btnOk");
    });
    click(s, "btnTamMod");
    // The second answer, for btnTamNew, adds a period from 2024-01-01 with the box clicked, stored
    // as 1.
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2024, 1, 1));
      child<QCheckBox>(tam, "checkTamogatas")->click();
      click(tam, "btnOk");
    });
    click(s, "btnTamNew");
    child<QTabWidget>(s, "pages")->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(s, "SpeedButton3");
    annaArchive = dm->cdsUgyfelArchivum->recordCount();
    // BitBtn5 acts on the archive page. After saving, no archive row is left for client 101.
    click(s, "BitBtn5");
    click(s, "btnOk");
  });
  QCOMPARE(fx.shown, QStringList());
  QCOMPARE(annaRows, 1);
  QCOMPARE(annaArchive, 1);
  QCOMPARE(tamOf(101), (QStringList{"0:2023-02-01:-", "1:2024-01-01:-"}));
  QCOMPARE(fx.count("SELECT COUNT(*) FROM ARCHIVUM WHERE ID_HIVATKOZAS = 101"), 0);
  QCOMPARE(fx.value("SELECT SZULETESIIDO FROM UGYFEL WHERE ID_UGYFEL = 101").toDate(), QDate(1940, 2, 29));
  QCOMPARE(fx.value("SELECT NEME FROM UGYFEL WHERE ID_UGYFEL = 101").toInt(), 1);

  // Béla's round: his subsidy and archive pages must open empty after Anna's.
  modifyClient(102, [&](TformUgyfelAdatlap* s) {
    click(s, "SpeedButton2");
    belaRows = dm->cdsUgyfeltam->recordCount();
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2024, 5, 1));
      // Escape abandons the new period, so no subsidy row reaches the database for Béla.
      QTest::keyClick(tam, Qt::Key_Escape);
    });
    click(s, "btnTamNew");
    child<QTabWidget>(s, "pages")->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(s, "SpeedButton3");
    belaArchive = dm->cdsUgyfelArchivum->recordCount();
    // Béla gets a TAJ and a name longer than 40 characters. The name is stored cut to its first
    // 40.
    retype(child<QLineEdit>(s, "editTAJ"), QStringLiteral("111 111 110"));
    retype(child<QLineEdit>(s, "editNev"), QString::fromUtf8("Kiss Béla Őrs Űrhajós Ödön Kálmán Jenő X"));
    click(s, "btnOk");
  });
  // After saving, the register is still on Béla.
  QCOMPARE(dm->cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger(), 102);
  QCOMPARE(belaRows, 0);
  QCOMPARE(belaArchive, 0);
  QCOMPARE(tamOf(102), QStringList());
  QCOMPARE(fx.value("SELECT NEV FROM UGYFEL WHERE ID_UGYFEL = 102").toString(),
           QString::fromUtf8("Kiss Béla Őrs Űrhajós Ödön Kálmán Jenő X").left(40));
  QCOMPARE(fx.value("SELECT TAJSZAM FROM UGYFEL WHERE ID_UGYFEL = 102").toString(), QStringLiteral("111 111 110"));
  QCOMPARE(fx.value("SELECT NEME FROM UGYFEL WHERE ID_UGYFEL = 102").toInt(), 0);
  // Béla's round leaves Anna's periods as her own round left them.
  QCOMPARE(tamOf(101), (QStringList{"0:2023-02-01:-", "1:2024-01-01:-"}));

  fx.reloadClients();
  // A new client: radioNeme2 stores NEME 1, and the birth date stays NULL instead of taking
  // Anna's.
  onModal<TformUgyfelAdatlap>([&](TformUgyfelAdatlap* s) {
    typeText(child<QLineEdit>(s, "editNev"), QString::fromUtf8("Új Őze"));
    child<QRadioButton>(s, "radioNeme2")->click();
    click(s, "SpeedButton2");
    newRows = dm->cdsUgyfeltam->recordCount();
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2025, 1, 1));
      click(tam, "btnOk");
    });
    click(s, "btnTamNew");
    click(s, "btnOk");
  });
  // NewClient opens the sheet answered above. The register then stands on the new client's id.
  reg.NewClient();
  QCOMPARE(newRows, 0);
  const int newId = fx.value("SELECT ID_UGYFEL FROM UGYFEL WHERE NEV = ?", {QString::fromUtf8("Új Őze")}).toInt();
  QVERIFY(newId > 0);
  QCOMPARE(dm->cdsUgyfel->fieldByName(QStringLiteral("ID_UGYFEL")).asInteger(), newId);
  QCOMPARE(fx.value("SELECT NEME FROM UGYFEL WHERE ID_UGYFEL = ?", {newId}).toInt(), 1);
  QCOMPARE(fx.value("SELECT SZULETESIIDO FROM UGYFEL WHERE ID_UGYFEL = ?", {newId}), QVariant());
  // The new client has exactly its own single subsidy period, while Anna's two are unchanged.
  QCOMPARE(tamOf(newId).size(), 1);
  QCOMPARE(tamOf(101), (QStringList{"0:2023-02-01:-", "1:2024-01-01:-"}));
  QCOMPARE(fx.shown, QStringList());
}

// A period deleted on the sheet and made again with the same key before
// "Rendben" (the code re-added, the subsidy period typed again): the
// database holds the new one, nothing is refused.
void TestUgyfelAdatlap::deletedThenAddedAgain() {
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  // One open code period and one closed subsidy period, each to be deleted and made again on the
  // sheet.
  fx.exec("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1, 1, '2020-01-01')");
  fx.exec("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) VALUES (1, 1, '2023-01-01', '2023-12-31')");
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    // SpeedButton1 shows the codes and BitBtn12 deletes code 1's period. BitBtn10 then re-adds
    // code 1 through the picker, and that period starts today.
    click(sheet, "SpeedButton1");
    click(sheet, "BitBtn12");
    onModal<TformBNOInput>([&](TformBNOInput* picker) {
      QVERIFY(dm->cdsBNO->locate(QStringLiteral("ID_BNO"), 1));
      click(picker, "btnOk");
    });
    click(sheet, "BitBtn10");
    child<QTabWidget>(sheet, "pages")->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(sheet, "SpeedButton2");
    // btnTamDel deletes the subsidy period. btnTamNew then makes one for the same client with
    // start 2023-01-01, ticked, and no end.
    click(sheet, "btnTamDel");
    onModal<TformUgyfelTamAdatlap>([&](TformUgyfelTamAdatlap* tam) {
      pickDate(child<TDateTimePicker>(tam, "dateKezdet"), QDate(2023, 1, 1));
      child<QCheckBox>(tam, "checkTamogatas")->click();
      click(tam, "btnOk");
    });
    click(sheet, "btnTamNew");
    click(sheet, "btnOk");
  });
  QCOMPARE(fx.shown, QStringList());
  // The only code period left is code 1 from today, with no end.
  QCOMPARE(periods(1), QStringList{"1:" + QDate::currentDate().toString(Qt::ISODate) + ":-"});
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = 1 AND TAMOGATAS = 1 "
                    "AND KEZDET = '2023-01-01' AND VEGE IS NULL"),
           1);
  // Only the new subsidy period remains; the deleted one, ended 2023-12-31, is gone.
  QCOMPARE(fx.count("SELECT COUNT(*) FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = 1"), 1);
}

// QTEST_MAIN supplies main. The member functions defined after it still belong to the class
// declared above.
QTEST_MAIN(TestUgyfelAdatlap)
#include "tst_ugyfeladatlap.moc"

// ------------------------------------------------------------ page tabs

// The tabs of the visible pages, left to right, with their places in the
// tab bar; a gap or an overlap shows as a left edge not where the previous
// tab ended.
static QStringList tabPlaces(QTabWidget* pages, bool* contiguous) {
  QTabBar* bar = pages->tabBar();
  QStringList out;
  // edge is the first pixel after the previous visible tab, or -1 before the first one.
  int edge = -1;
  *contiguous = true;
  for (int i = 0; i < pages->count(); ++i) {
    if (!pages->isTabVisible(i)) continue;
    const QRect r = bar->tabRect(i);
    // Tabs at 0..99 and 100..179 keep contiguous true. A next tab starting at 260 leaves an
    // 80-pixel gap and sets it false.
    if (edge >= 0 && r.left() != edge) *contiguous = false;
    // The first visible tab must start at the bar's left edge, 0.
    if (edge < 0 && r.left() != 0) *contiguous = false;
    // QRect::right is the last pixel inside the rectangle, hence the +1.
    edge = r.right() + 1;
    // Texts are trimmed, so the expected lists are written without the tabs' spaces.
    out << pages->tabText(i).trimmed();
  }
  return out;
}

// After a client whose sheet showed the subsidy and the archive pages, the
// next client's sheet (the same sheet) shows its tabs side by side, with no
// room left where the hidden pages were; the third, with its code page
// opened, too.
void TestUgyfelAdatlap::hiddenPagesLeaveNoGap() {
  // the documents page last, after the pages that come and go
  fx.setOption("DOKUMENTUMKEZELES", 1);
  // The documents page comes last, after the pages that come and go. A label is enough to give it
  // a tab.
  TformUgyfelAdatlap::createDocumentsPage = [](QWidget* parent) {
    return new QLabel(QStringLiteral("dokumentumok"), parent);
  };
  TformUgyfelAdatlap::prepareDocumentsPage = [](QWidget*, int) {};
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  fx.addClient(2, QStringLiteral("Bíró Béla"), 2);
  fx.addClient(3, QStringLiteral("Ács Cecília"), 3);
  // one sheet for the whole run, as the program has it
  auto sheetOfTheRun = std::make_unique<TformUgyfelAdatlap>();
  formUgyfelAdatlap = sheetOfTheRun.get();
  auto forget = qScopeGuard([] { formUgyfelAdatlap = nullptr; });
  // Collects the sheet handed to each callback, to prove that all three calls get this one object.
  QList<TformUgyfelAdatlap*> sheets;
  const QStringList general{"Általános adatok", "Hozzátartozó", "Megjegyzés", "Dokumentumok"};
  bool contiguous = false;
  QStringList tabs;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    sheets << sheet;
    auto* pages = child<QTabWidget>(sheet, "pages");
    // For client 1 the subsidy and archive pages are opened: the four general tabs plus two makes
    // six.
    click(sheet, "SpeedButton2");
    pages->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(sheet, "SpeedButton3");
    tabs = tabPlaces(pages, &contiguous);
    screenshot(sheet, QStringLiteral("ugyfeladatlap_lapok_1"));
    click(sheet, "btnCancel");
  });
  QCOMPARE(tabs.size(), 6);
  QVERIFY(contiguous);
  modify(2, [&](TformUgyfelAdatlap* sheet) {
    sheets << sheet;
    auto* pages = child<QTabWidget>(sheet, "pages");
    tabs = tabPlaces(pages, &contiguous);
    screenshot(sheet, QStringLiteral("ugyfeladatlap_lapok_2"));
    click(sheet, "btnCancel");
  });
  // Client 2 shows only the four general tabs, with no gap where client 1's extra pages were.
  QCOMPARE(tabs, general);
  QVERIFY(contiguous);
  modify(3, [&](TformUgyfelAdatlap* sheet) {
    sheets << sheet;
    auto* pages = child<QTabWidget>(sheet, "pages");
    // Client 3 opens the code page: four tabs plus one makes five.
    click(sheet, "SpeedButton1");
    tabs = tabPlaces(pages, &contiguous);
    click(sheet, "btnCancel");
  });
  QCOMPARE(tabs.size(), 5);
  QVERIFY(contiguous);
  // All three callbacks received the same sheet object.
  QCOMPARE(sheets, QList<TformUgyfelAdatlap*>(3, sheetOfTheRun.get()));
}

// Ctrl+Tab and Ctrl+Shift+Tab go round the pages whose tabs the sheet
// shows, from a field of the first page and from the diagnosis-code
// drop-down, closed or open; the pages the sheet keeps hidden ("BNO kódok "
// among them) never come up, and one shown with its button joins the round.
void TestUgyfelAdatlap::ctrlTabGoesRoundTheShownPages() {
  fx.addClient(1, QStringLiteral("Kovács Anna"), 1);
  QStringList shown, forward, backward, fromCombo, withCodes;
  bool closed = false;
  modify(1, [&](TformUgyfelAdatlap* sheet) {
    auto* pages = child<QTabWidget>(sheet, "pages");
    // The current page's text, untrimmed, so it compares with the tab texts collected above.
    const auto page = [pages] { return pages->tabText(pages->currentIndex()); };
    for (int i = 0; i < pages->count(); ++i)
      if (pages->isTabVisible(i)) shown << pages->tabText(i);
    // The round starts from a field on the first page.
    child<QWidget>(sheet, "editNev")->setFocus();
    // One press per shown tab, so the forward round ends back on the first tab, giving shown
    // rotated by one.
    for (qsizetype i = 0; i < shown.size(); ++i) {
      pressCtrlTab();
      forward << page();
    }
    // Going backward from the first tab visits the last tab, then the others down to the first.
    for (qsizetype i = 0; i < shown.size(); ++i) {
      pressCtrlTab(true);
      backward << page();
    }
    auto* codes = child<QComboBox>(sheet, "comboBNO");
    // From the code drop-down, closed and then with its list open, one press must still move to
    // the second shown tab.
    for (bool open : {false, true}) {
      pages->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
      codes->setFocus();
      if (open) codes->showPopup();
      pressCtrlTab();
      fromCombo << page();
    }
    // The open list must be closed by the last press.
    closed = !QApplication::activePopupWidget();
    // the codes' page shown with its button: in the round now
    pages->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    click(sheet, "SpeedButton1");
    pages->setCurrentIndex(TformUgyfelAdatlap::PageAltalanos);
    child<QWidget>(sheet, "editNev")->setFocus();
    // The loop stops at the first repeated tab and is bounded by the page count. With the code
    // page shown the round has one tab more.
    for (int i = 0; i < pages->count(); ++i) {
      pressCtrlTab();
      if (withCodes.contains(page())) break;
      withCodes << page();
    }
    click(sheet, "btnCancel");
  });
  QVERIFY(!shown.contains(QStringLiteral("BNO kódok ")));
  QVERIFY(shown.size() >= 3);
  // shown from its second entry onward, with the first entry moved to the end.
  QStringList rotated = shown.mid(1) << shown.first();
  QCOMPARE(forward, rotated);
  QStringList back;
  for (qsizetype i = shown.size() - 1; i >= 0; --i) back << shown.at(i);
  QCOMPARE(backward, back);
  QCOMPARE(fromCombo, QStringList({shown.at(1), shown.at(1)}));
  QVERIFY(closed);
  QVERIFY(withCodes.contains(QStringLiteral("BNO kódok ")));
  // The round with codes has exactly one tab more than the round without them.
  QCOMPARE(withCodes.size(), shown.size() + 1);
}
