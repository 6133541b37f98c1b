// The login dialog against a real database: users are picked in the combo
// with the keyboard, passwords typed into the password box, and the dialog
// answered with its buttons and keys while it is up.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "Bejelentkezes.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Udm.h"
#include "ModalTest.h"

namespace {

// Picks the user by name as a user does.
bool pickUser(QWidget* dialog, const QString& name) {
  // Returns what pick reports for the combo "comboDolgozo", so a caller can QVERIFY that the name
  // was there to choose.
  return pick(child<QComboBox>(dialog, "comboDolgozo"), name);
}

// The two ways a row of login_data sends the dialog: a mouse click on "bBelepes", or Return
// pressed in the password box.
enum class Submit { Button, EnterInPassword };

}  // namespace

// Needed so that Submit can be a column type in login_data and be read back with QFETCH in login.
Q_DECLARE_METATYPE(Submit)

class TestLogin : public QObject {
  Q_OBJECT

 private:
  // Path of the fresh database copy made in initTestCase.
  QString dbFile_;
  // Owns the data module opened on dbFile_; the test bodies reach it through the global dm, and
  // cleanupTestCase resets this pointer before it sets dm to null.
  std::unique_ptr<Tdm> dm_;
  // Every text the information form would have shown, caught by the interceptor set in
  // initTestCase; init empties it so each test counts only its own messages.
  QStringList shown_;

  // Looks up a user's ID_DOLGOZO by name with a bound parameter; the tests compare it with
  // dm->CurrentUserId after a login.
  int userId(const QString& name) {
    platform::SqlParams p;
    p.set(QStringLiteral("NEV"), name);
    return dm->SelectValueParams(QStringLiteral("SELECT ID_DOLGOZO FROM DOLGOZO WHERE NEV = :NEV"),
                                 p, 0)
        .toInt();
  }
  // Inserts a DOLGOZO row with JELSZO bound as a QString-typed value, so a QVariant() password, as
  // given for "Üres Jelszó", can be bound too; the "NULL password" rows of login_data depend on
  // that user.
  void addUser(const QString& name, const QVariant& password) {
    platform::SqlParams p;
    p.set(QStringLiteral("NEV"), name);
    p.set(QStringLiteral("JELSZO"), password, QMetaType::QString);
    QVERIFY(dm->ExecSqlParams(
        QStringLiteral("INSERT INTO DOLGOZO (NEV, JELSZO) VALUES (:NEV, :JELSZO)"), p));
  }

 private Q_SLOTS:
  // Runs once: the locale is set first, the users are added before the forms are built, and the
  // interceptor is set so that refusals land in shown_ instead of a message box.
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    dbFile_ = testdb::copyOfUpgraded(QStringLiteral("login"));
    dm_ = testdb::openDm(dbFile_);
    // Three users beside the "Rendszergazda" of the upgraded copy: one with accented letters, one
    // with a NULL password, one with an empty one. layout counts these four in the combo.
    addUser(QStringLiteral("Kovács Éva"), QStringLiteral("Árvíztűrő"));
    addUser(QStringLiteral("Üres Jelszó"), QVariant());
    addUser(QStringLiteral("Őri Ödön"), QStringLiteral(""));
    formInformacio = new TformInformacio;
    formBejelentkezes = new TformBejelentkezes;
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
  }
  // Hooks are cleared and the forms deleted before the data module goes, and the global pointers
  // are nulled so nothing refers to the freed objects.
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    delete formBejelentkezes;
    delete formInformacio;
    formBejelentkezes = nullptr;
    formInformacio = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  // -7 and "előző" mark the user logged in before each test; a refused or cancelled login must
  // leave both untouched, as login and cancel check.
  void init() {
    shown_.clear();
    dm->CurrentUserId = -7;
    dm->CurrentUserName = QStringLiteral("előző");
  }

  // The lambda checks the dialog while Execute runs and closes it with "BitBtn2"; a failing
  // QCOMPARE returns only from the lambda, so ok is set last to prove every check inside passed.
  void layout() {
    bool ok = false;
    whenModal([&](QWidget* d) {
      QCOMPARE(d, static_cast<QWidget*>(formBejelentkezes));
      QCOMPARE(child<QWidget>(d, "Ablaknev1")->property("Text").toString(),
               QStringLiteral("Bejelentkezés"));
      QCOMPARE(child<QPushButton>(d, "bBelepes")->text(), QStringLiteral(" Belépés"));
      QVERIFY(child<QPushButton>(d, "bBelepes")->isDefault());
      QCOMPARE(child<QPushButton>(d, "BitBtn2")->text(), QStringLiteral(" Mégse"));
      auto* edit = child<QLineEdit>(d, "editJelszo");
      QCOMPARE(edit->echoMode(), QLineEdit::Password);
      // The users in name order, the first one chosen, the focus on the combo.
      auto* combo = child<QComboBox>(d, "comboDolgozo");
      // Four users, in name order, as added in initTestCase with "Rendszergazda".
      QCOMPARE(combo->count(), 4);
      QCOMPARE(combo->itemText(0), QStringLiteral("Kovács Éva"));
      QCOMPARE(combo->itemText(1), QStringLiteral("Őri Ödön"));
      QCOMPARE(combo->itemText(2), QStringLiteral("Rendszergazda"));
      QCOMPARE(combo->itemText(3), QStringLiteral("Üres Jelszó"));
      QCOMPARE(combo->currentIndex(), 0);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(combo));
      QVERIFY(edit->text().isEmpty());
      // Fixed size; centred on the desktop.
      QCOMPARE(d->minimumSize(), d->maximumSize());
      // The centres are allowed to differ by one pixel, to cover integer rounding of the centre
      // point.
      const QPoint centre = d->screen()->availableGeometry().center();
      QVERIFY(qAbs(d->geometry().center().x() - centre.x()) <= 1);
      QVERIFY(qAbs(d->geometry().center().y() - centre.y()) <= 1);
      ok = true;
      // Closing with "BitBtn2" makes Execute return false, which the line after the lambda checks.
      child<QPushButton>(d, "BitBtn2")->click();
    });
    QVERIFY(!formBejelentkezes->Execute());
    QVERIFY(ok);
  }

  void login_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Submit>("submit");
    QTest::addColumn<bool>("accepted");

    const QString admin = QStringLiteral("Rendszergazda");
    QTest::newRow("right password") << admin << "admin" << Submit::Button << true;
    QTest::newRow("right password, Enter") << admin << "admin" << Submit::EnterInPassword << true;
    QTest::newRow("upper case refused") << admin << "ADMIN" << Submit::Button << false;
    QTest::newRow("trailing blank refused") << admin << "admin " << Submit::Button << false;
    // An empty box against a user who has a password is refused, unlike the rows for "Üres Jelszó"
    // and "Őri Ödön".
    QTest::newRow("empty box refused") << admin << "" << Submit::EnterInPassword << false;
    QTest::newRow("another user's password")
        << admin << QStringLiteral("Árvíztűrő") << Submit::Button << false;
    QTest::newRow("Hungarian letters")
        << QStringLiteral("Kovács Éva") << QStringLiteral("Árvíztűrő") << Submit::Button << true;
    QTest::newRow("Hungarian letters, case differs")
        << QStringLiteral("Kovács Éva") << QStringLiteral("árvíztűrő") << Submit::Button << false;
    // A NULL password accepts only an empty box: the next row, with "x" typed, is refused.
    QTest::newRow("NULL password, empty box")
        << QStringLiteral("Üres Jelszó") << "" << Submit::Button << true;
    QTest::newRow("NULL password, something typed")
        << QStringLiteral("Üres Jelszó") << "x" << Submit::Button << false;
    QTest::newRow("empty password, empty box")
        << QStringLiteral("Őri Ödön") << "" << Submit::EnterInPassword << true;
  }
  void login() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(Submit, submit);
    QFETCH(bool, accepted);

    // "not checked" differs from the empty string expected after a refusal, so a lambda that never
    // reaches the refusal branch makes the compare fail.
    bool stayedOpen = false;
    QString boxAfterRefusal = QStringLiteral("not checked");
    whenModal([&](QWidget* d) {
      QVERIFY(pickUser(d, user));
      auto* edit = child<QLineEdit>(d, "editJelszo");
      edit->setFocus();
      typeText(edit, password);
      QCOMPARE(edit->text(), password);
      if (submit == Submit::Button)
        QTest::mouseClick(child<QPushButton>(d, "bBelepes"), Qt::LeftButton);
      else
        QTest::keyClick(edit, Qt::Key_Return);
      // On acceptance the dialog has closed itself; on refusal it must still be up, its box read,
      // and Escape then cancels it so that Execute returns false.
      if (accepted) return;
      // Refused: the dialog stays for another try, the box emptied.
      stayedOpen = d->isVisible();
      boxAfterRefusal = edit->text();
      QTest::keyClick(edit, Qt::Key_Escape);
    });
    const bool result = formBejelentkezes->Execute();

    QCOMPARE(result, accepted);
    if (accepted) {
      QVERIFY2(shown_.isEmpty(), qPrintable(shown_.join(u'\n')));
      QCOMPARE(dm->CurrentUserId, userId(user));
      QCOMPARE(dm->CurrentUserName, user);
      // The employee dataset is left positioned on the user who logged in.
      QCOMPARE(dm->cdsDolgozo->fieldByName(QStringLiteral("NEV")).asString(), user);
    } else {
      // Exactly one message, the refusal, for the single failed try.
      QCOMPARE(shown_, QStringList{QStringLiteral("Sikertelen bejelentkezés!")});
      QVERIFY(stayedOpen);
      QCOMPARE(boxAfterRefusal, QString());
      // Cancelled after the refusal: the previous user is kept.
      QCOMPARE(dm->CurrentUserId, -7);
      QCOMPARE(dm->CurrentUserName, QStringLiteral("előző"));
    }
  }

  // A refusal and then the right password in one showing: Execute returns true, shown_ holds the
  // one refusal, and "Rendszergazda" has id 1 in the upgraded copy.
  void secondTryInTheSameDialog() {
    whenModal([&](QWidget* d) {
      QVERIFY(pickUser(d, QStringLiteral("Rendszergazda")));
      auto* edit = child<QLineEdit>(d, "editJelszo");
      edit->setFocus();
      typeText(edit, QStringLiteral("rossz"));
      QTest::keyClick(edit, Qt::Key_Return);
      QVERIFY(d->isVisible());
      // The refusal emptied the box, so the typed text is "admin" alone and not "rosszadmin".
      typeText(edit, QStringLiteral("admin"));
      QTest::keyClick(edit, Qt::Key_Return);
    });
    QVERIFY(formBejelentkezes->Execute());
    QCOMPARE(shown_.size(), 1);
    QCOMPARE(dm->CurrentUserId, 1);
    QCOMPARE(dm->CurrentUserName, QStringLiteral("Rendszergazda"));
  }

  void cancel_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Mégse") << false;
    QTest::newRow("Esc") << true;
  }
  // Both ways of cancelling, with the right password typed, leave the sentinels set by init.
  void cancel() {
    QFETCH(bool, byEscape);
    whenModal([&](QWidget* d) {
      // Even with the right password typed, cancelling logs nobody in.
      QVERIFY(pickUser(d, QStringLiteral("Rendszergazda")));
      auto* edit = child<QLineEdit>(d, "editJelszo");
      edit->setFocus();
      typeText(edit, QStringLiteral("admin"));
      if (byEscape)
        QTest::keyClick(edit, Qt::Key_Escape);
      else
        QTest::mouseClick(child<QPushButton>(d, "BitBtn2"), Qt::LeftButton);
    });
    QVERIFY(!formBejelentkezes->Execute());
    QVERIFY(shown_.isEmpty());
    QCOMPARE(dm->CurrentUserId, -7);
    QCOMPARE(dm->CurrentUserName, QStringLiteral("előző"));
  }

  // Two Execute calls on the same form object: the first leaves text in the box and cancels, the
  // second must start with the box empty and list the user added just before.
  void boxEmptiedAndNewUsersListed() {
    // A password left from the previous showing is gone; a user added
    // meanwhile (on another workstation) is offered.
    addUser(QStringLiteral("Új Kolléga"), QStringLiteral("uj"));
    whenModal([&](QWidget* d) {
      auto* edit = child<QLineEdit>(d, "editJelszo");
      QVERIFY(edit->text().isEmpty());
      typeText(edit, QStringLiteral("maradék"));
      QTest::keyClick(edit, Qt::Key_Escape);
    });
    QVERIFY(!formBejelentkezes->Execute());
    whenModal([&](QWidget* d) {
      QVERIFY(child<QLineEdit>(d, "editJelszo")->text().isEmpty());
      QVERIFY(pickUser(d, QStringLiteral("Új Kolléga")));
      auto* edit = child<QLineEdit>(d, "editJelszo");
      edit->setFocus();
      typeText(edit, QStringLiteral("uj"));
      QTest::mouseClick(child<QPushButton>(d, "bBelepes"), Qt::LeftButton);
    });
    QVERIFY(formBejelentkezes->Execute());
    QCOMPARE(dm->CurrentUserId, userId(QStringLiteral("Új Kolléga")));
    // The new user's id is above 1, the id of "Rendszergazda", so the login did not fall back to
    // the first user.
    QVERIFY(dm->CurrentUserId > 1);
  }

  // Runs last: empties DOLGOZO.
  void noUsersAtAll() {
    // QTest runs slots in the order they are declared, so this one, being last, can delete every
    // user without harming the others.
    QVERIFY(dm->ExecSql(QStringLiteral("DELETE FROM DOLGOZO")));
    // Something typed is refused ...
    whenModal([&](QWidget* d) {
      QCOMPARE(child<QComboBox>(d, "comboDolgozo")->count(), 0);
      auto* edit = child<QLineEdit>(d, "editJelszo");
      edit->setFocus();
      typeText(edit, QStringLiteral("admin"));
      QTest::keyClick(edit, Qt::Key_Return);
      QVERIFY(d->isVisible());
      QTest::keyClick(edit, Qt::Key_Escape);
    });
    QVERIFY(!formBejelentkezes->Execute());
    // One refusal message for the typed password; the Escape after it adds none.
    QCOMPARE(shown_.size(), 1);
    // ... and an empty box logs in as nobody.
    whenModal([&](QWidget* d) {
      QTest::mouseClick(child<QPushButton>(d, "bBelepes"), Qt::LeftButton);
    });
    QVERIFY(formBejelentkezes->Execute());
    // With no users, an empty box logs in with id 0 and an empty name.
    QCOMPARE(dm->CurrentUserId, 0);
    QCOMPARE(dm->CurrentUserName, QString());
  }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
