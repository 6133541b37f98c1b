// The main window against a real database: its menus and buttons as
// designed, the rights and the two care modes applied to them, the
// saved-query menu, the first activation with its login, the user switch,
// and the items that close the program.

#include <QScreen>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "Bejelentkezes.h"
#include "DmFixture.h"
#include "Fomenu.h"
#include "Informacio.h"
#include "Udm.h"
#include "ModalTest.h"
#include "Update.h"

namespace {

// Answers the login dialog as a user: picks the user, types the password
// and presses Enter; with an empty name it cancels with Esc.
void answerLogin(const QString& user, const QString& password) {
  // The handler is registered before the action that opens the dialog, and the first check fails
  // the test if a dialog other than the login form comes up.
  whenModal([user, password](QWidget* d) {
    QCOMPARE(d, static_cast<QWidget*>(formBejelentkezes));
    auto* edit = child<QLineEdit>(d, QStringLiteral("editJelszo"));
    // An empty name is how a caller asks for a cancelled login, as the user switch does when it
    // expects nothing to change.
    if (user.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Escape);
      return;
    }
    // pick fails the check when the name is not among the combo's users; QVERIFY inside the lambda
    // then only leaves the lambda.
    QVERIFY(pick(child<QComboBox>(d, QStringLiteral("comboDolgozo")), user));
    edit->setFocus();
    QTest::keyClicks(edit, password);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

// Visible in the menu (items, submenus) or in the button column.
bool shown(QObject* c) {
  // A submenu's place in its parent menu is carried by its menuAction, so the QMenu widget's own
  // visibility would not tell whether the entry is listed.
  if (auto* m = qobject_cast<QMenu*>(c)) return m->menuAction()->isVisible();
  if (auto* a = qobject_cast<QAction*>(c)) return a->isVisible();
  // Anything that is neither menu nor action is taken as a widget; isHidden is used rather than
  // isVisible so a button counts as shown even while its window is not on screen.
  return !static_cast<QWidget*>(c)->isHidden();
}
// Mirrors shown: the same three cases in the same order.
bool enabled(QObject* c) {
  if (auto* m = qobject_cast<QMenu*>(c)) return m->menuAction()->isEnabled();
  if (auto* a = qobject_cast<QAction*>(c)) return a->isEnabled();
  return static_cast<QWidget*>(c)->isEnabled();
}

// The texts come in menu order, and a separator adds an empty string.
QStringList captions(QMenu* menu) {
  QStringList out;
  for (QAction* a : menu->actions()) out << a->text();
  return out;
}

}  // namespace

// Runs against one shared main window for the design, rights and saved-query tests, and builds a
// window of its own for each activation and close test.
class TestFomenu : public QObject {
  Q_OBJECT

 private:
  // Owns the data module; the code under test reaches it through the global dm, which
  // cleanupTestCase clears after the reset.
  std::unique_ptr<Tdm> dm_;
  // Owns the shared main window; tests that build a window of their own point the global
  // formFomenu at it and point it back here before they return.
  std::unique_ptr<TformFomenu> window_;
  // Texts that the information form would have shown, gathered by its interceptor and cleared
  // before each test.
  QStringList shown_;
  int restricted_ = 0;  // JOG 0 for operations 4 and 5
  int noDiary_ = 0;     // JOG 0 for operations 6 and 8
  int noRights_ = 0;    // no JOGOSULTSAG row at all
  // Saved-query name to its ID_STATSEMA, used to check that each saved-query item carries its
  // schema's ID as its tag.
  QHash<QString, int> schemas_;

  // Returns the new user's ID, or 0 when the insert fails; the ID is read back by name, so each
  // name passed here is used only once.
  int newUser(const QString& name, const QString& password) {
    platform::SqlParams p;
    p.set(QStringLiteral("NEV"), name);
    p.set(QStringLiteral("JELSZO"), password);
    if (!dm->ExecSqlParams(
            QStringLiteral("INSERT INTO DOLGOZO (NEV, JELSZO) VALUES (:NEV, :JELSZO)"), p))
      return 0;
    return dm->SelectValueParams(
                 QStringLiteral("SELECT ID_DOLGOZO FROM DOLGOZO WHERE NEV = :NEV"), p, 0)
        .toInt();
  }
  // Writes NAPPALI on every OPCIO row; the rows below use 0 for home care and 1 for day care.
  void setMode(int nappali) {
    QVERIFY(dm->ExecSql(QStringLiteral("UPDATE OPCIO SET NAPPALI = %1").arg(nappali)));
  }
  // What the main window does after a login of that user.
  void applyFor(TformFomenu& w, int userId) {
    // The rights are loaded into dm first, because ApplyRights is then called with no user and
    // works from what dm holds.
    dm->LoadUserRights(userId);
    w.ApplyRights();
  }
  // qFatal ends the whole run, so a component renamed in the form stops every test instead of
  // crashing on a null pointer.
  QObject* component(TformFomenu& w, const QString& name) {
    if (QObject* c = w.findChild<QObject*>(name)) return c;
    qFatal("no component %s", qPrintable(name));
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // The tests close main windows; the test run goes on.
    QApplication::setQuitOnLastWindowClosed(false);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("fomenu")));

    restricted_ = newUser(QStringLiteral("Korlátozott Kató"), QStringLiteral("k"));
    noDiary_ = newUser(QStringLiteral("Naplótlan Nándor"), QStringLiteral("n"));
    noRights_ = newUser(QStringLiteral("Jogtalan János"), QStringLiteral("j"));
    // ID 1 is the administrator in every table below, so each new user must get a higher ID; 0
    // would mean newUser failed.
    QVERIFY(restricted_ > 1 && noDiary_ > 1 && noRights_ > 1);
    // The update changes only the rights rows that the new user already has; without those rows
    // the restricted rows of rights() would show everything.
    QVERIFY(dm->ExecSql(QStringLiteral(
        "UPDATE JOGOSULTSAG SET JOG = 0 WHERE ID_DOLGOZO = %1 AND ID_MUVELET IN (4, 5)")
                            .arg(restricted_)));
    QVERIFY(dm->ExecSql(QStringLiteral(
        "UPDATE JOGOSULTSAG SET JOG = 0 WHERE ID_DOLGOZO = %1 AND ID_MUVELET IN (6, 8)")
                            .arg(noDiary_)));

    // Saved queries: each gets an operation of its own, granted to every
    // user that has rights rows; the restricted user loses the weekly one.
    const struct {
      const char* name;
      // Bound as IDOSZAKJELZO; it decides the caption's suffix, e.g. 1 gives "Havi kliensek (
      // Aktuális hónap )", 0 gives "( Aktuális év )" and 2 gives "( Aktuális hét )".
      int period;
    } saved[] = {{"Havi kliensek", 1}, {"Éves összesítő", 0}, {"Heti új ügyfelek", 2}};
    for (const auto& s : saved) {
      platform::SqlParams p;
      p.set(QStringLiteral("NEV"), QString::fromUtf8(s.name));
      p.set(QStringLiteral("P"), s.period, QMetaType::Short);
      QVERIFY(dm->ExecSqlParams(
          QStringLiteral("INSERT INTO STATSEMA (NEV, IDOSZAKJELZO) VALUES (:NEV, :P)"), p));
      // The insert does not return the new ID, so it is looked up by the name just bound.
      schemas_[QString::fromUtf8(s.name)] =
          dm->SelectValueParams(
                QStringLiteral("SELECT ID_STATSEMA FROM STATSEMA WHERE NEV = :NEV"), p, 0)
              .toInt();
    }
    // The subquery finds the operation that belongs to the weekly schema, so only that saved query
    // is refused; savedQueryMenu then expects the restricted user to see the other two.
    QVERIFY(dm->ExecSql(QStringLiteral(
        "UPDATE JOGOSULTSAG SET JOG = 0 WHERE ID_DOLGOZO = %1 AND ID_MUVELET = "
        "(SELECT ID_MUVELET FROM STATSEMA WHERE NEV = 'Heti új ügyfelek')")
                            .arg(restricted_)));
    // Last, as new operations are granted to every user.
    QVERIFY(dm->ExecSql(
        QStringLiteral("DELETE FROM JOGOSULTSAG WHERE ID_DOLGOZO = %1").arg(noRights_)));

    // The window is created first because the three dialogs are parented to it, and deleting it
    // through window_ also deletes them.
    formFomenu = new TformFomenu;
    window_.reset(formFomenu);
    formInformacio = new TformInformacio(formFomenu);
    formBejelentkezes = new TformBejelentkezes(formFomenu);
    formUpdate = new TformUpdate(formFomenu);
    // Instead of showing a box, the information form hands its text to this lambda, so a test can
    // compare the messages.
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
  }
  void cleanupTestCase() {
    // The interceptor captures this object, so it is cleared before anything else; the dialogs die
    // with the window, so their globals are only set to null.
    TformInformacio::interceptor = nullptr;
    window_.reset();
    formFomenu = nullptr;
    formInformacio = nullptr;
    formBejelentkezes = nullptr;
    formUpdate = nullptr;
    dm_.reset();
    dm = nullptr;
  }
  void init() {
    shown_.clear();
    // Each test starts in home care, and a test that wants day care sets it itself.
    setMode(0);
  }

  // ------------------------------------------------------------ design

  void design() {
    TformFomenu& w = *window_;
    // The trailing space belongs to the title.
    QCOMPARE(w.windowTitle(), QStringLiteral("MORVALIK NYILVÁNTARTÓ RENDSZER "));
    // Client area (below the menu bar) 851 × 547, on a screen narrower than
    // that (the test's) as wide as the screen.
    const QRect screen = w.screen()->availableGeometry();
    // E.g. on a screen 1920 wide the width is 851, on one 800 wide it is 800.
    QCOMPARE(w.width(), qMin(851, screen.width()));
    // The 547 is the client area only, so the menu bar's height is taken off first.
    QCOMPARE(w.height() - w.menuBar()->sizeHint().height(), 547);
    QCOMPARE(child<QWidget>(&w, QStringLiteral("statusPanel0"))->width(), 100);
    QCOMPARE(child<QWidget>(&w, QStringLiteral("statusPanel1"))->width(), 250);

    // The menus with their items in order; "-" is a separator line.
    const QList<QPair<QString, QStringList>> menus = {
        {QStringLiteral("Törzsadatok"),
         {"Radezidttnyilvntarts1", "Vrlistanyilvntarts1", "-N2", "rzsadatokbelltsai1"}},
        {QStringLiteral("Műveletek"), {"Gondozsoknyilvntartsa1", "mGondozasCsoportos"}},
        {QStringLiteral("Lekérdezések"),
         {"ltalnoslekrdezs1", "mMentettStat", "-N3", "Gondozsirkgondozottanknt1",
          "Radezidsirkvessszestje1", "Gondozsirknapisszestje1",
          "Nappalielltsbanrszeslkltogatsisesemnynaplja1",
          "Nappalielltsbanrszeslkltogatsisesemnynapljahavi1",
          "Nappalielltsbanrszeslkltogatsisesemnynapljaves1", "Havisszestlap1", "-N6",
          "Gondozsisesemnynapl1", "Gondozsisesemnynapl20180701tl1",
          "Gondozsisesemnynapl20180701tl2", "-N4", "miMegallapodas", "-N5",
          "Negyedvesjelentsksztse1", "veskimutatsksztse1", "Aktvelltottaklistja1"}},
        {QStringLiteral("Egyéb"),
         {"Aprogrambelltsai1", "-N7", "Dolgozknyilvntartsa1", "Felhasznlvlts1", "Jelszcsere1",
          "Prgramfrisstse1", "-N1", "Kilps1"}},
    };
    // One action per top-level menu, in menu-bar order.
    const QList<QAction*> tops = w.menuBar()->actions();
    QCOMPARE(tops.size(), menus.size());
    for (int i = 0; i < menus.size(); ++i) {
      QCOMPARE(tops[i]->text(), menus[i].first);
      QStringList names;
      for (QAction* a : tops[i]->menu()->actions()) {
        // A submenu is recorded by the submenu's object name, and a separator by its own name with
        // a leading "-", e.g. separator N6 becomes "-N6".
        const QString name = a->menu() ? a->menu()->objectName() : a->objectName();
        names << (a->isSeparator() ? QStringLiteral("-") + name : name);
      }
      QCOMPARE(names, menus[i].second);
    }
    // The group-entry submenu holds exactly these two items, in this order.
    QCOMPARE(captions(child<QMenu>(&w, QStringLiteral("mGondozasCsoportos"))),
             (QStringList{QStringLiteral("Radezidttankénti bontásban"),
                          QStringLiteral("Napi bontásban")}));

    // The speed buttons in their column.
    QStringList buttons;
    // The names are compared in the order findChildren returns them under the scroll panel.
    for (auto* b : child<QWidget>(&w, QStringLiteral("scrollPanel"))->findChildren<QToolButton*>())
      buttons << b->objectName();
    QCOMPARE(buttons, (QStringList{"speedUjbiz", "SpeedButton1", "SpeedButton2", "speedStatisztika",
                                   "spEsemenyNaplo", "spEvesKimutatas", "SpeedButton3"}));
  }

  // One row per designed component: its object name, the text it shows, its tag, and the tooltip,
  // which is checked on tool buttons only.
  void items_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("hint");
    // The row label is also the object name that items() looks up.
    auto row = [](const char* name, const char* caption, int tag, const char* hint = "") {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << tag
                          << QString::fromUtf8(hint);
    };
    row("speedUjbiz", "Radezidttak ", 4, "Radezidttak");
    row("SpeedButton1", "Törzsadatok ", 1, "Radezidttak");
    row("SpeedButton2", "Gondozások ", 6, "Radezidttak");
    row("speedStatisztika", "Lekérdezés ", 8, "Statisztika készítése");
    row("spEsemenyNaplo", " Eseménynapló ", 1000, " Eseménynapló ");
    row("spEvesKimutatas", " Éves kimutatás ", 1000, " Éves kimutatás ");
    row("SpeedButton3", "Várólista", 4, "Radezidttak");
    row("Radezidttnyilvntarts1", "Radezidtt nyilvántartás", 4);
    row("Vrlistanyilvntarts1", "Várólista nyilvántartás", 0);
    row("rzsadatokbelltsai1", "Törzsadatok beállításai", 1);
    row("Gondozsoknyilvntartsa1", "Gondozások nyilvántartása", 6);
    row("mGondozasCsoportos", "Gondozások csoportos rögzítése", 6);
    row("Radezidttanknt1", "Radezidttankénti bontásban", 0);
    row("Napibontsban1", "Napi bontásban", 0);
    row("ltalnoslekrdezs1", "Általános lekérdezés", 8);
    row("mMentettStat", "Mentett lekérdezések", 0);
    row("Gondozsirkgondozottanknt1", "Éves nyilvántartás és összesítő a gondozási órákról", 1000);
    row("Radezidsirkvessszestje1", "Gondozási órák éves összesítője", 1000);
    row("Gondozsirknapisszestje1", "Gondozási órák napi összesítője", 1000);
    row("Nappalielltsbanrszeslkltogatsisesemnynaplja1",
        "Nappali ellátásban részesülők látogatási és eseménynaplója - havi", 1001);
    row("Nappalielltsbanrszeslkltogatsisesemnynapljahavi1",
        "Nappali ellátásban részesülők látogatási és eseménynaplója - éves", 1001);
    row("Nappalielltsbanrszeslkltogatsisesemnynapljaves1",
        "Nappali ellátásban részesülők látogatási és eseménynaplója - éves (összesítő)", 1001);
    row("Havisszestlap1", "Havi összesítő lap", 1001);
    // Separators carry a tag although they have no text; the rights rows below expect N6 and N4 to
    // be hidden in day care with the items around them.
    row("N6", "", 1000);
    row("Gondozsisesemnynapl1", "Gondozási és eseménynapló", 1000);
    row("Gondozsisesemnynapl20180701tl1", "Gondozási és eseménynapló 2018.07.01-től", 1000);
    // Tag 0: the rights rows expect this diary item to be shown in both care modes.
    row("Gondozsisesemnynapl20180701tl2", "Gondozási és eseménynapló 2020.01.01-től", 0);
    row("N4", "", 1000);
    row("miMegallapodas", "Megállapodási nyomtatvány készítés", 1000);
    row("N5", "", 1000);
    row("Negyedvesjelentsksztse1", "Negyedéves jelentés készítése", 1000);
    row("veskimutatsksztse1", "Éves kimutatás készítése", 1000);
    row("Aktvelltottaklistja1", "Aktív ellátottak listája", 1000);
    row("Aprogrambelltsai1", "A program beállításai", 7);
    row("Dolgozknyilvntartsa1", "Felhasználók nyilvántartása", 5);
    row("Felhasznlvlts1", "Felhasználó váltás", 0);
    row("Jelszcsere1", "Jelszócsere", 0);
    row("Prgramfrisstse1", "A program frissítése", 0);
    row("Kilps1", "Kilépés", 0);
  }
  // Reads the caption from where each kind keeps it: a submenu's title, an action's text, a
  // button's text.
  void items() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, tag);
    QFETCH(QString, hint);
    QObject* c = component(*window_, name);
    QString text;
    if (auto* m = qobject_cast<QMenu*>(c))
      text = m->title();
    else if (auto* a = qobject_cast<QAction*>(c))
      text = a->text();
    else
      text = static_cast<QAbstractButton*>(c)->text();
    QCOMPARE(text, caption);
    QCOMPARE(TformFomenu::TagOf(c), tag);
    // A component is listed among the window's tagged components exactly when its tag is not 0.
    QCOMPARE(window_->TaggedComponents().contains(c), tag != 0);
    // Menu rows leave the hint empty, and it is not checked for them.
    if (auto* b = qobject_cast<QToolButton*>(c)) QCOMPARE(b->toolTip(), hint);
  }

  // ------------------------------------------------------- rights, modes

  void rights_data() {
    QTest::addColumn<QString>("user");  // admin, restricted, noDiary, noRights
    QTest::addColumn<int>("nappali");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expectShown");
    QTest::addColumn<bool>("expectEnabled");
    // enabled defaults to true and is compared only for buttons.
    auto row = [](const char* label, const char* user, int nappali, const char* name,
                  bool visible, bool enabled = true) {
      QTest::newRow(label) << QString::fromLatin1(user) << nappali << QString::fromLatin1(name)
                           << visible << enabled;
    };
    // Every right granted, home care.
    row("admin/home/client register", "admin", 0, "Radezidttnyilvntarts1", true);
    row("admin/home/user register", "admin", 0, "Dolgozknyilvntartsa1", true);
    row("admin/home/clients button", "admin", 0, "speedUjbiz", true, true);
    row("admin/home/waiting button", "admin", 0, "SpeedButton3", true, true);
    row("admin/home/event diary button", "admin", 0, "spEsemenyNaplo", true, true);
    row("admin/home/yearly button", "admin", 0, "spEvesKimutatas", true, true);
    row("admin/home/report 1", "admin", 0, "Gondozsirkgondozottanknt1", true);
    row("admin/home/separator N6", "admin", 0, "N6", true);
    row("admin/home/agreement", "admin", 0, "miMegallapodas", true);
    row("admin/home/active clients", "admin", 0, "Aktvelltottaklistja1", true);
    // In home care the day-care items tagged 1001 are hidden even from a user with every right.
    row("admin/home/day-care monthly", "admin", 0, "Nappalielltsbanrszeslkltogatsisesemnynaplja1",
        false);
    row("admin/home/monthly sheet", "admin", 0, "Havisszestlap1", false);
    row("admin/home/group entry", "admin", 0, "mGondozasCsoportos", false);
    row("admin/home/diary 2020", "admin", 0, "Gondozsisesemnynapl20180701tl2", true);
    // Day care: the home-care items and buttons go, the day-care ones come.
    row("admin/day/report 1", "admin", 1, "Gondozsirkgondozottanknt1", false);
    row("admin/day/report 3", "admin", 1, "Gondozsirknapisszestje1", false);
    row("admin/day/separator N6", "admin", 1, "N6", false);
    row("admin/day/separator N4", "admin", 1, "N4", false);
    row("admin/day/agreement", "admin", 1, "miMegallapodas", false);
    row("admin/day/quarterly", "admin", 1, "Negyedvesjelentsksztse1", false);
    row("admin/day/event diary button", "admin", 1, "spEsemenyNaplo", false);
    row("admin/day/yearly button", "admin", 1, "spEvesKimutatas", false);
    row("admin/day/day-care yearly summary", "admin", 1,
        "Nappalielltsbanrszeslkltogatsisesemnynapljaves1", true);
    row("admin/day/monthly sheet", "admin", 1, "Havisszestlap1", true);
    row("admin/day/group entry", "admin", 1, "mGondozasCsoportos", true);
    row("admin/day/diary 2020", "admin", 1, "Gondozsisesemnynapl20180701tl2", true);
    row("admin/day/clients button", "admin", 1, "speedUjbiz", true, true);
    // JOG 0 for operations 4 (clients) and 5 (users).
    row("restricted/client register", "restricted", 0, "Radezidttnyilvntarts1", false);
    row("restricted/user register", "restricted", 0, "Dolgozknyilvntartsa1", false);
    // A refused right leaves a button shown but disabled, while the menu item for the same
    // operation is hidden.
    row("restricted/clients button", "restricted", 0, "speedUjbiz", true, false);
    row("restricted/waiting button", "restricted", 0, "SpeedButton3", true, false);
    // Tag 0, so refusing operation 4 does not touch it, whereas the waiting-list button, tagged 4,
    // is disabled.
    row("restricted/waiting list item", "restricted", 0, "Vrlistanyilvntarts1", true);
    row("restricted/reference button", "restricted", 0, "SpeedButton1", true, true);
    row("restricted/options", "restricted", 0, "Aprogrambelltsai1", true);
    row("restricted/day/group entry", "restricted", 1, "mGondozasCsoportos", true);
    // JOG 0 for operations 6 (diary) and 8 (query).
    row("noDiary/diary item", "noDiary", 0, "Gondozsoknyilvntartsa1", false);
    row("noDiary/diary button", "noDiary", 0, "SpeedButton2", true, false);
    row("noDiary/query item", "noDiary", 0, "ltalnoslekrdezs1", false);
    row("noDiary/query button", "noDiary", 0, "speedStatisztika", true, false);
    row("noDiary/clients button", "noDiary", 0, "speedUjbiz", true, true);
    // Here the mode decides: with JOG 0 for operation 6 the group entry still shows in day care,
    // and in home care it is hidden even for the administrator.
    row("noDiary/day/group entry despite JOG 0", "noDiary", 1, "mGondozasCsoportos", true);
    row("noDiary/home/group entry", "noDiary", 0, "mGondozasCsoportos", false);
    // No rights rows: everything as designed.
    row("noRights/client register", "noRights", 0, "Radezidttnyilvntarts1", true);
    row("noRights/user register", "noRights", 0, "Dolgozknyilvntartsa1", true);
    row("noRights/clients button", "noRights", 0, "speedUjbiz", true, true);
    row("noRights/waiting button", "noRights", 0, "SpeedButton3", true, true);
    row("noRights/diary button", "noRights", 0, "SpeedButton2", true, true);
    row("noRights/query item", "noRights", 0, "ltalnoslekrdezs1", true);
    // The care mode still applies without any rights rows.
    row("noRights/day/report 1", "noRights", 1, "Gondozsirkgondozottanknt1", false);
    row("noRights/day/monthly sheet", "noRights", 1, "Havisszestlap1", true);
  }
  void rights() {
    QFETCH(QString, user);
    QFETCH(int, nappali);
    QFETCH(QString, name);
    QFETCH(bool, expectShown);
    QFETCH(bool, expectEnabled);
    // The administrator is ID 1; the others come from initTestCase.
    const QHash<QString, int> ids = {{QStringLiteral("admin"), 1},
                                     {QStringLiteral("restricted"), restricted_},
                                     {QStringLiteral("noDiary"), noDiary_},
                                     {QStringLiteral("noRights"), noRights_}};
    TformFomenu& w = *window_;
    // Whatever an earlier user and mode left must not matter: first the
    // most restricted state the other users give, in the other mode.
    setMode(1 - nappali);
    applyFor(w, restricted_);
    applyFor(w, noDiary_);
    setMode(nappali);
    applyFor(w, ids.value(user));

    QObject* c = component(w, name);
    // Menu items are not checked for being enabled, as the rights only hide them.
    QCOMPARE(shown(c), expectShown);
    // (A hidden menu item counts as disabled too; the rights enable or
    // disable buttons only.)
    if (qobject_cast<QAbstractButton*>(c)) QCOMPARE(enabled(c), expectEnabled);
  }

  void savedQueryMenu_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("items");
    // Each caption is the schema name, " ( ", the period's text and " )".
    const QString monthly = QStringLiteral("Havi kliensek ( Aktuális hónap )");
    const QString yearly = QStringLiteral("Éves összesítő ( Aktuális év )");
    const QString weekly = QStringLiteral("Heti új ügyfelek ( Aktuális hét )");
    QTest::newRow("all granted") << "admin" << QStringList{monthly, yearly, weekly};
    QTest::newRow("weekly refused") << "restricted" << QStringList{monthly, yearly};
    QTest::newRow("no rights rows: hidden") << "noRights" << QStringList{};
  }
  void savedQueryMenu() {
    QFETCH(QString, user);
    QFETCH(QStringList, items);
    // Any user name other than admin and restricted maps to noRights.
    const int id = user == QLatin1String("admin")        ? 1
                   : user == QLatin1String("restricted") ? restricted_
                                                         : noRights_;
    TformFomenu& w = *window_;
    auto* menu = child<QMenu>(&w, QStringLiteral("mMentettStat"));
    // Another user's list first: the menu is rebuilt, not added to.
    applyFor(w, id == 1 ? restricted_ : 1);
    applyFor(w, id);

    // The saved-query submenu is hidden exactly when the user has no item in it.
    QCOMPARE(menu->menuAction()->isVisible(), !items.isEmpty());
    QStringList texts = captions(menu);
    // Both lists are sorted, so only the set of captions is checked, not their order.
    texts.sort();
    items.sort();
    QCOMPARE(texts, items);
    for (QAction* a : menu->actions()) {
      // The text before " ( " is the schema name, e.g. "Havi kliensek ( Aktuális hónap )" gives
      // "Havi kliensek", and the item's tag must be that schema's ID.
      const QString name = a->text().section(QStringLiteral(" ( "), 0, 0);
      QCOMPARE(TformFomenu::TagOf(a), schemas_.value(name));
      // The items are the menu's, not governed by the rights of the form.
      QVERIFY(!w.TaggedComponents().contains(a));
    }
    // A schema added meanwhile appears when the menu is rebuilt.
    if (user == QLatin1String("admin")) {
      // Period 3 gives the suffix "( Aktuális nap )"; the rights are reloaded first so dm holds
      // the row granted for the new schema's operation.
      QVERIFY(dm->ExecSql(QStringLiteral(
          "INSERT INTO STATSEMA (NEV, IDOSZAKJELZO) VALUES ('Napi forgalom', 3)")));
      dm->LoadUserRights(1);
      w.BuildSavedQueryMenu();
      QVERIFY(captions(menu).contains(QStringLiteral("Napi forgalom ( Aktuális nap )")));
      // The schema is removed again, or the restricted row that follows would also list it and
      // fail.
      QVERIFY(dm->ExecSql(QStringLiteral("DELETE FROM STATSEMA WHERE NEV = 'Napi forgalom'")));
    }
  }

  // ------------------------------------------ activation, login, switch

  void firstActivation() {
    // A window of its own, so its first activation can be watched; the global points at it until
    // the end of the test.
    TformFomenu w;
    formFomenu = &w;
    // With no current user, showing the window runs the first login.
    dm->CurrentUserId = 0;
    dm->CurrentUserName.clear();
    setMode(1);
    // The answer is set up before show, which opens the login.
    answerLogin(QStringLiteral("Rendszergazda"), QStringLiteral("admin"));
    w.show();
    // The login runs after show returns, so the status text is polled until it changes or the wait
    // times out.
    QTRY_COMPARE(w.StatusText(1), QStringLiteral("Rendszergazda"));
    QVERIFY(w.isVisible());
    QVERIFY(w.isMaximized());
    QCOMPARE(dm->CurrentUserId, 1);
    // Status panel 0 holds the program's version.
    QCOMPARE(w.StatusText(0), QStringLiteral("1.0.0.12"));
    // Rights and mode applied: day care.
    QVERIFY(!shown(component(w, QStringLiteral("spEsemenyNaplo"))));
    QVERIFY(shown(component(w, QStringLiteral("mGondozasCsoportos"))));
    QVERIFY(shown(component(w, QStringLiteral("mMentettStat"))));
    // Later activations do not log in again.
    w.FormActivate();
    w.activateWindow();
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    w.close();
    formFomenu = window_.get();
  }

  void cancelledFirstLoginCloses() {
    TformFomenu w;
    formFomenu = &w;
    dm->CurrentUserId = 0;
    dm->CurrentUserName.clear();
    bool sawLogin = false;
    // Escape goes to whatever has focus, so the check on the dialog does not depend on which
    // widget that is.
    whenModal([&](QWidget* d) {
      sawLogin = d == formBejelentkezes;
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    w.show();
    QTRY_VERIFY(sawLogin);
    // Cancelling the first login closes the window and leaves no user logged in and an empty user
    // panel.
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(dm->CurrentUserId, 0);
    QCOMPARE(w.StatusText(1), QString());
    formFomenu = window_.get();
  }

  void userSwitch() {
    TformFomenu w;
    formFomenu = &w;
    answerLogin(QStringLiteral("Rendszergazda"), QStringLiteral("admin"));
    w.show();
    QTRY_COMPARE(w.StatusText(1), QStringLiteral("Rendszergazda"));
    auto* switchItem = child<QAction>(&w, QStringLiteral("Felhasznlvlts1"));
    QObject* clients = component(w, QStringLiteral("Radezidttnyilvntarts1"));
    QObject* users = component(w, QStringLiteral("Dolgozknyilvntartsa1"));
    QObject* clientsButton = component(w, QStringLiteral("speedUjbiz"));
    auto* saved = child<QMenu>(&w, QStringLiteral("mMentettStat"));
    // The administrator sees all three saved queries.
    QCOMPARE(saved->actions().size(), 3);

    // To the restricted user.
    answerLogin(QStringLiteral("Korlátozott Kató"), QStringLiteral("k"));
    // The switch runs inside trigger, so the results are checked right after it without waiting.
    switchItem->trigger();
    QCOMPARE(w.StatusText(1), QStringLiteral("Korlátozott Kató"));
    QCOMPARE(dm->CurrentUserId, restricted_);
    QVERIFY(!shown(clients));
    QVERIFY(!shown(users));
    QVERIFY(!enabled(clientsButton));
    QCOMPARE(saved->actions().size(), 2);

    // To a user without any rights row: nothing the previous user's rights
    // hid stays hidden.
    answerLogin(QStringLiteral("Jogtalan János"), QStringLiteral("j"));
    switchItem->trigger();
    QCOMPARE(w.StatusText(1), QStringLiteral("Jogtalan János"));
    QVERIFY(shown(clients));
    QVERIFY(shown(users));
    QVERIFY(enabled(clientsButton));
    // With no rights rows the saved-query submenu has no item and is hidden.
    QVERIFY(!saved->menuAction()->isVisible());

    // A cancelled switch changes nothing.
    answerLogin(QString(), QString());
    switchItem->trigger();
    QCOMPARE(w.StatusText(1), QStringLiteral("Jogtalan János"));
    QCOMPARE(dm->CurrentUserId, noRights_);

    // A wrong password, then cancel: still nothing changes.
    whenModal([](QWidget* d) {
      auto* edit = child<QLineEdit>(d, QStringLiteral("editJelszo"));
      QTest::keyClicks(edit, QStringLiteral("rossz"));
      QTest::keyClick(edit, Qt::Key_Return);
      QTest::keyClick(edit, Qt::Key_Escape);
    });
    switchItem->trigger();
    // Exactly one message: the failed attempt, shown once.
    QCOMPARE(shown_, QStringList{QStringLiteral("Sikertelen bejelentkezés!")});
    QCOMPARE(w.StatusText(1), QStringLiteral("Jogtalan János"));

    // Back to the restricted user, then to the administrator.
    answerLogin(QStringLiteral("Korlátozott Kató"), QStringLiteral("k"));
    switchItem->trigger();
    QVERIFY(!shown(users));
    answerLogin(QStringLiteral("Rendszergazda"), QStringLiteral("admin"));
    switchItem->trigger();
    QCOMPARE(w.StatusText(1), QStringLiteral("Rendszergazda"));
    QVERIFY(shown(clients));
    QVERIFY(shown(users));
    QVERIFY(enabled(clientsButton));
    QCOMPARE(saved->actions().size(), 3);
    QVERIFY(w.isVisible());
    w.close();
    formFomenu = window_.get();
  }

  // The rights editor leaves another user's rights in dm; after the user register is opened from
  // the menu, the window must show the logged-in user's own rights again.
  void userRegisterReappliesOwnRights() {
    // The rights editor of the user register leaves another user's rights
    // in dm; afterwards the menu shows the logged-in user's own.
    TformFomenu& w = *window_;
    // The logged-in user is the restricted one, while dm holds the rights of the user with no
    // rows.
    dm->CurrentUserId = restricted_;
    dm->LoadUserRights(noRights_);
    child<QAction>(&w, QStringLiteral("Dolgozknyilvntartsa1"))->trigger();
    QVERIFY(!shown(component(w, QStringLiteral("Radezidttnyilvntarts1"))));
    QVERIFY(!enabled(component(w, QStringLiteral("SpeedButton3"))));
  }

  // ------------------------------------------------- items that close

  void updateWithoutDownloadKeepsRunning() {
    TformFomenu w;
    answerLogin(QStringLiteral("Rendszergazda"), QStringLiteral("admin"));
    w.show();
    QTRY_COMPARE(w.StatusText(1), QStringLiteral("Rendszergazda"));
    bool sawUpdate = false;
    // Escape closes the update dialog without a download, and the window must stay open.
    whenModal([&](QWidget* d) {
      sawUpdate = d == formUpdate;
      QTest::keyClick(d, Qt::Key_Escape);
    });
    child<QAction>(&w, QStringLiteral("Prgramfrisstse1"))->trigger();
    QVERIFY(sawUpdate);
    QVERIFY(w.isVisible());
    // Closing the last window does not end the test run, since initTestCase turned that off.
    child<QAction>(&w, QStringLiteral("Kilps1"))->trigger();
    QVERIFY(!w.isVisible());
  }
};

// Creates the application object and runs the private slots as test functions.
QTEST_MAIN(TestFomenu)
#include "tst_fomenu.moc"
