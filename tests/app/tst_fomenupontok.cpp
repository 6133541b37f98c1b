// Which window each item of the main window opens, with every form of the
// program made and wired as the program makes them (urlapok), on a
// database of its own: each menu item and speed button is chosen as a user
// chooses it, and the windows that come up are noted by class and title
// (for a printout, also the report that reaches the print dialog) and
// given up. An item left without its window is refused at start-up and
// says so when chosen.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "DmFixture.h"
#include "Fomenu.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "Rutin.h"
#include "Nyomtatasbeallit.h"
#include "Udm.h"
#include "Urlapok.h"

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Notes every modal window that comes up while it lives, as
// "class|title" (the print dialog with " report <id>"), and answers it:
// the first time a kind of window comes up it is answered so that the way
// goes on (the period chooser and the client picker with "Rendben", the
// yes/no question with "Nem"), the print dialog and any other window are
// given up with Esc.
class WindowWalk : public QObject {
 public:
  WindowWalk() { qApp->installEventFilter(this); }
  ~WindowWalk() override { qApp->removeEventFilter(this); }
  QStringList shown;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show) return false;
    auto* d = qobject_cast<QDialog*>(o);
    if (!d || !d->isWindow() || !d->isModal()) return false;
    const QString cls = QString::fromLatin1(d->metaObject()->className());
    QString what = cls + u'|' + d->windowTitle();
    if (d == formNyomtatasBeallit)
      what += S(" report ") + QString::number(int(formNyomtatasBeallit->reportId()));
    shown << what;
    const bool first = !answered_.contains(cls);
    answered_.insert(cls);
    const QPointer<QDialog> target(d);
    modaltest::answerWhenUp([target](QWidget* w) { return w == target; },
                            [cls, first](QWidget* w) {
                              if (first && (cls == S("TformIdoszakInput") ||
                                            cls == S("TformUgyfelInput"))) {
                                click(w, "btnOk");
                              } else if (first && cls == S("TformBiztos")) {
                                click(w, "b_nem");
                              } else {
                                QTest::keyClick(w, Qt::Key_Escape);
                              }
                            },
                            what);
    return false;
  }

 private:
  QSet<QString> answered_;
};

}  // namespace

class TestFomenuPontok : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<QObject> modules_;
  QStringList messages_;

  // Chooses the item as a user does, in the care mode that shows it;
  // returns when what it started is over.
  void choose(const QString& name) {
    QObject* o = child<QObject>(formFomenu, name);
    const int tag = TformFomenu::TagOf(o);
    if (tag == TformFomenu::TagHomeCare || tag == TformFomenu::TagDayCare) {
      QVERIFY(dm->ExecSql(S("UPDATE OPCIO SET NAPPALI = %1").arg(tag == TformFomenu::TagDayCare)));
      rutin::OpenOrRefresh(*dm->cdsOpcio);
      dm->LoadUserRights(dm->CurrentUserId);
      formFomenu->ApplyRights();
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
      QVERIFY2(a->isEnabled(), qPrintable(name));
      a->trigger();
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
      QVERIFY2(b->isEnabled(), qPrintable(name));
      QTest::mouseClick(b, Qt::LeftButton);
    } else {
      QFAIL(qPrintable(name + S(" is neither a menu item nor a button")));
    }
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QApplication::setQuitOnLastWindowClosed(false);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("fomenupontok")), &messages_);
    // a client to pick, and a saved query the user may run
    for (const char* sql :
         {"INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, NEME) VALUES (1, 1, "
          "'Antal Ödön', '2023-05-01', 0)",
          "INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO, ID_MUVELET) VALUES (1, "
          "'Ellátottak', 0, 8)",
          "UPDATE OR INSERT INTO JOGOSULTSAG (ID_DOLGOZO, ID_MUVELET, JOG) VALUES (1, 8, 1) "
          "MATCHING (ID_DOLGOZO, ID_MUVELET)"})
      QVERIFY2(dm->ExecSql(S(sql)), sql);
    dm->CurrentUserId = 1;
    dm->cdsStatsema->setParam(S("ID_DOLGOZO"), 1, QMetaType::Int);
    modules_ = std::make_unique<QObject>();
    urlapok::CreateMainWindow();
    urlapok::CreateForms(modules_.get());
    formFomenu->BuildSavedQueryMenu();
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    watchModals();
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    urlapok::FreeForms();
    modules_.reset();
    QVERIFY(!unansweredModal);
  }

  void init() { messages_.clear(); }
  void cleanup() { ++generation; }

  // Every item of the main window, and what comes up when it is chosen.
  void everyItemOpensItsWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("windows");
    const QString period = S("TformIdoszakInput|IDŐSZAK VÁLASZTÁS");
    const QString picker = S("TformUgyfelInput|RADEZIDTT NYILVÁNTARTÁS");
    const auto print = [](int id) {
      return S("TformNyomtatasBeallit|NYOMTATÁS BEÁLLÍTÁSAI report ") + QString::number(id);
    };
    const auto row = [](const char* item, const QStringList& windows) {
      QTest::newRow(item) << S(item) << windows;
    };
    // "Törzsadatok"
    row("Radezidttnyilvntarts1", {S("TformUgyfel|RADEZIDTT NYILVÁNTARTÁS")});
    row("Vrlistanyilvntarts1", {S("TformUgyfel2|VÁRÓLISTA NYILVÁNTARTÁS")});
    row("rzsadatokbelltsai1", {S("TformTorzsadat|TÖRZSADATOK, BEÁLLÍTÁSOK ")});
    // "Műveletek"
    row("Gondozsoknyilvntartsa1", {S("TformNaplo|GONDOZÁSOK")});
    row("Radezidttanknt1", {period, picker,
                            S("TformGondozasCsoportosUgyfelAdatlap|GONDOZÁSOK CSOPORTOS RÖGZÍTÉSE"),
                            picker});
    row("Napibontsban1",
        {period, S("TformGondozasCsoportosNapiAdatlap|GONDOZÁSOK CSOPORTOS RÖGZÍTÉSE")});
    // "Lekérdezések"
    row("ltalnoslekrdezs1", {S("TformStatisztika|ÁLTALÁNOS LEKÉRDEZÉS")});
    row("Gondozsirkgondozottanknt1", {period, print(1)});
    row("Radezidsirkvessszestje1", {period, print(2)});
    row("Gondozsirknapisszestje1", {period, print(3)});
    row("Nappalielltsbanrszeslkltogatsisesemnynaplja1", {picker, period, print(13)});
    row("Nappalielltsbanrszeslkltogatsisesemnynapljahavi1", {picker, period, print(15)});
    row("Nappalielltsbanrszeslkltogatsisesemnynapljaves1", {period, print(16)});
    row("Havisszestlap1", {period, print(14)});
    // the period chooser proposes the current half-year: from 2016 on
    row("Gondozsisesemnynapl1", {period, print(9)});
    row("Gondozsisesemnynapl20180701tl1",
        {period, S("TformBiztos|MEGERŐSÍTÉS"), print(11)});
    row("Gondozsisesemnynapl20180701tl2", {period, print(17)});
    row("miMegallapodas", {picker, print(6)});
    row("Negyedvesjelentsksztse1", {S("TformNegyedevesKimutatas|NEGYEDÉVES KIMUTATÁS")});
    row("veskimutatsksztse1", {S("TfromEvesKimutatas|ÉVES KIMUTATÁS")});
    row("Aktvelltottaklistja1", {S("TformAktivEllatottLista|AKTÍV ELLÁTOTTAK LISTÁJA")});
    // "Egyéb"
    row("Aprogrambelltsai1", {S("TformOpcio|BEÁLLÍTÁSOK")});
    row("Dolgozknyilvntartsa1", {S("TformDolgozo|FELHASZNÁLÓ NYILVÁNTARTÁS")});
    row("Felhasznlvlts1", {S("TformBejelentkezes|BEJELENTKEZÉS")});
    row("Jelszcsere1", {});  // the item has no handler
    row("Prgramfrisstse1", {S("TformUpdate|FRISSÍTÉS")});
    // the speed buttons
    row("speedUjbiz", {S("TformUgyfel|RADEZIDTT NYILVÁNTARTÁS")});
    row("SpeedButton1", {S("TformTorzsadat|TÖRZSADATOK, BEÁLLÍTÁSOK ")});
    row("SpeedButton2", {S("TformNaplo|GONDOZÁSOK")});
    row("speedStatisztika", {S("TformStatisztika|ÁLTALÁNOS LEKÉRDEZÉS")});
    row("spEsemenyNaplo", {period, S("TformBiztos|MEGERŐSÍTÉS"), print(11)});
    row("spEvesKimutatas", {S("TfromEvesKimutatas|ÉVES KIMUTATÁS")});
    row("SpeedButton3", {S("TformUgyfel2|VÁRÓLISTA NYILVÁNTARTÁS")});
  }
  void everyItemOpensItsWindow() {
    QFETCH(QString, item);
    QFETCH(QStringList, windows);
    QStringList shown;
    {
      WindowWalk walk;
      choose(item);
      shown = walk.shown;
    }
    QCOMPARE(shown, windows);
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(u'\n')));
  }

  // A saved query runs at once and shows its result; "Kilépés" closes the
  // main window, which ends the program.
  void savedQueryAndExit() {
    QMenu* saved = formFomenu->findChild<QMenu*>(S("mMentettStat"));
    QVERIFY(saved && saved->menuAction()->isVisible());
    QCOMPARE(saved->actions().size(), 1);
    QStringList shown;
    {
      WindowWalk walk;
      saved->actions().first()->trigger();
      shown = walk.shown;
    }
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(S("TformStatisztikaEredmeny|LEKÉRDEZÉS EREDMÉNY - Ellátottak")),
             qPrintable(shown[0]));

    struct CloseSpy : QObject {
      int closes = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) ++closes;
        return false;
      }
    } spy;
    formFomenu->installEventFilter(&spy);
    choose(S("Kilps1"));
    formFomenu->removeEventFilter(&spy);
    QCOMPARE(spy.closes, 1);
  }

  // An item left without its window: the start refuses it, naming the
  // item, and choosing it says so instead of doing nothing.
  void missingWindowFailsLoudly_data() {
    QTest::addColumn<int>("item");
    for (const TformFomenu::Item i : TformFomenu::Items())
      QTest::newRow(qPrintable(TformFomenu::ItemName(i))) << int(i);
  }
  void missingWindowFailsLoudly() {
    QFETCH(int, item);
    const auto i = TformFomenu::Item(item);
    const QString name = TformFomenu::ItemName(i);
    QVERIFY(TformFomenu::MissingOpeners().isEmpty());
    TformFomenu::CheckOpeners();

    TformFomenu::SetOpener(i, nullptr);
    QCOMPARE(TformFomenu::MissingOpeners(), QStringList{name});
    QString refused;
    try {
      TformFomenu::CheckOpeners();
    } catch (const std::logic_error& e) {
      refused = QString::fromUtf8(e.what());
    }
    QVERIFY2(refused.contains(name), qPrintable(refused));
    {
      WindowWalk walk;
      choose(name);
      QCOMPARE(walk.shown, QStringList());
    }
    QCOMPARE(messages_, QStringList{S("A(z) „%1” menüponthoz nem tartozik megnyitandó ablak.").arg(name)});

    // the program's wiring gives it back
    urlapok::WireMenus();
    QVERIFY(TformFomenu::HasOpener(i));
  }
};

QTEST_MAIN(TestFomenuPontok)
#include "tst_fomenupontok.moc"
