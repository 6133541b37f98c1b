// Saved query schemas: saving the query form's filters under a name and a
// kind of period, loading them back, deleting them, and running them from
// the main window's "Mentett lekérdezések" menu; what the database holds
// afterwards (STATSEMA, STATTETEL, MUVELET, JOGOSULTSAG).

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "Biztos.h"
#include "DateTimePicker.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Fomenu.h"
#include "Informacio.h"
#include "ModalTest.h"
#include "NumericEdit.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "StatFixture.h"
#include "Statisztika.h"
#include "Statisztikaeredmeny.h"
#include "Statsemaadatlap.h"
#include "Statsemainput.h"
#include "Udm.h"

using namespace statfixture;
using platform::ClientDataSet;
using S = QString;

namespace {

void Pick(QDialog* w, const char* combo, const QString& letters) {
  auto* c = child<QComboBox>(w, combo);
  c->setFocus();
  QTest::qWait(QApplication::keyboardInputInterval() + 20);
  typeText(c, letters);
}

// Chooses a drop-down list's entry with the arrow keys, as from its top.
void Choose(QDialog* w, const char* combo, int index) {
  auto* c = child<QComboBox>(w, combo);
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
}

void Type(QDialog* w, const char* edit, const QString& text) {
  auto* e = child<QLineEdit>(w, edit);
  e->setFocus();
  e->selectAll();
  typeText(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

void Tick(QDialog* w, const char* picker, const QDate& date) {
  auto* p = child<TDateTimePicker>(w, picker);
  p->checkBox()->click();
  p->setDate(date);
}

// A click on a button; radio buttons and check boxes are clicked without
// the mouse, so two quick clicks are never taken for a double click.
void Click(QDialog* w, const char* button) {
  auto* b = child<QAbstractButton>(w, button);
  if (qobject_cast<QPushButton*>(b))
    QTest::mouseClick(b, Qt::LeftButton);
  else
    b->click();
}

// Every filter of the form set, breakdowns service and worker.
void FillEverything(QDialog* w) {
  Tick(w, "pickerEllatas1", QDate(2020, 1, 1));
  Tick(w, "pickerEllatas2", QDate(2023, 6, 30));
  Type(w, "editEletkor1", S("20"));
  Type(w, "editEletkor2", S("70"));
  Choose(w, "comboStatusz", 2);
  Pick(w, "comboUgyfel", S("Kiss"));
  Pick(w, "comboNeme", S("n"));
  Pick(w, "comboBNO", S("Skiz"));
  Choose(w, "comboTamogatas", 2);
  Pick(w, "comboSzolgaltatas", S("Lelki"));
  Pick(w, "comboAlkalmazott", S("Leng"));
  child<QTabWidget>(w, "pc")->setCurrentIndex(1);
  Click(w, "radioBontas1_2");
  Click(w, "checkBontas");
  Click(w, "radioBontas2_3");
  child<QTabWidget>(w, "pc")->setCurrentIndex(0);
}

const QStringList kEverythingRows = {
    "1:20:", "2:70:", "3:2:", "4:1001:", "5:2:", "6:901:", "7:2:",
    "8:901:", "9:902:", "10:2:", "11:3:", "12:0:2020. 01. 01.", "13:0:2023. 06. 30."};

// The controls that a schema sets, as text.
QStringList Controls(QDialog* w) {
  const auto picker = [w](const char* n) {
    auto* p = child<TDateTimePicker>(w, n);
    return p->Checked() ? p->date().toString(Qt::ISODate) : S("-");
  };
  const auto combo = [w](const char* n) { return child<QComboBox>(w, n)->currentText(); };
  const auto radio = [w](const char* group) {
    for (int i = 0; i < 11; ++i)
      if (child<QRadioButton>(w, qPrintable(S("%1_%2").arg(QString::fromLatin1(group)).arg(i)))
              ->isChecked())
        return QString::number(i);
    return S("-");
  };
  return {picker("pickerEllatas1"),
          picker("pickerEllatas2"),
          child<QLineEdit>(w, "editEletkor1")->text(),
          child<QLineEdit>(w, "editEletkor2")->text(),
          combo("comboStatusz"),
          combo("comboUgyfel"),
          combo("comboNeme"),
          combo("comboBNO"),
          combo("comboTamogatas"),
          combo("comboSzolgaltatas"),
          combo("comboAlkalmazott"),
          radio("radioBontas1"),
          child<QCheckBox>(w, "checkBontas")->isChecked() ? radio("radioBontas2") : S("-"),
          child<QWidget>(w, "radioBontas2")->isEnabled() ? S("enabled") : S("disabled")};
}

}  // namespace

class TstStatsema : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformFomenu> menu_;
  TformStatisztika* form_ = nullptr;  // owned by the main window, like the program's
  QStringList messages_;
  QStringList asked_;
  bool answer_ = true;

  // The filter rows of a schema as "type:value:text", in the order written.
  static QStringList Items(int schemaId) {
    QStringList rows;
    QSqlQuery q(dm->database());
    q.exec(S("SELECT SZUROTIPUS, SZUROERTEK, SZUROSZOVEG FROM STATTETEL WHERE ID_STATSEMA = %1 "
             "ORDER BY ID_STATTETEL")
               .arg(schemaId));
    while (q.next())
      rows << S("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
    return rows;
  }
  static int SchemaId(const QString& name) {
    platform::SqlParams p;
    p.set(S("NEV"), name);
    return dm->SelectValueParams(S("SELECT ID_STATSEMA FROM STATSEMA WHERE NEV = :NEV"), p, 0)
        .toInt();
  }
  static QStringList Rows(const char* sql) {
    QStringList rows;
    QSqlQuery q(dm->database());
    if (!q.exec(QString::fromUtf8(sql))) qFatal("%s", sql);
    while (q.next()) {
      QStringList cells;
      for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
      rows << cells.join(S("|"));
    }
    return rows;
  }
  // A schema written straight into the database (its operation row and
  // the users' rights come from the triggers).
  static int Insert(int id, const QString& name, int period, const QStringList& items) {
    platform::SqlParams p;
    p.set(S("ID"), id);
    p.set(S("NEV"), name);
    p.set(S("P"), period);
    if (!dm->ExecSqlParams(
            S("INSERT INTO STATSEMA (ID_STATSEMA, NEV, IDOSZAKJELZO) VALUES (:ID, :NEV, :P)"), p))
      qFatal("schema");
    for (const QString& item : items) {
      platform::SqlParams i;
      i.set(S("ID"), dm->NextId(S("GEN_STATTETEL")));
      i.set(S("S"), id);
      i.set(S("T"), item.section(u':', 0, 0).toInt());
      i.set(S("V"), item.section(u':', 1, 1).toInt());
      i.set(S("X"), item.section(u':', 2));
      if (!dm->ExecSqlParams(S("INSERT INTO STATTETEL (ID_STATTETEL, ID_STATSEMA, SZUROTIPUS, "
                               "SZUROERTEK, SZUROSZOVEG) VALUES (:ID, :S, :T, :V, :X)"),
                             i))
        qFatal("item");
    }
    dm->LoadUserRights(kUser);
    return id;
  }

  // Opens the query form and runs `inside` while it is shown; it is closed
  // with "Bezárás" afterwards.
  void OnForm(const std::function<void(QDialog*)>& inside) {
    whenModal("TformStatisztika", [&](QDialog* w) {
      inside(w);
      if (w->isVisible()) Click(w, "btnCancel");
    });
    form_->Execute(0);
  }

  // Saves the form's filters: the save dialog gets the name and the period
  // kind and is left through `leave` ("ok", "enter", "cancel", "esc",
  // "close", "enter on the period", "enter on cancel").
  void Save(QDialog* w, const QString& name, int period, const char* leave) {
    const QString how = QString::fromLatin1(leave);
    whenModal("TformStatsemaAdatlap", [&](QDialog* d) {
      auto* edit = child<QLineEdit>(d, "editNev");
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
      QVERIFY(child<QRadioButton>(d, "rgIdoszak_0")->isChecked());
      typeText(edit, name);
      Click(d, qPrintable(S("rgIdoszak_%1").arg(period)));
      screenshot(d, S("statsema-mentes"));
      if (how == S("ok")) Click(d, "btnOk");
      if (how == S("cancel")) Click(d, "btnCancel");
      if (how == S("esc")) QTest::keyClick(d, Qt::Key_Escape);
      if (how == S("close")) d->close();
      if (how == S("enter")) QTest::keyClick(edit, Qt::Key_Return);
      if (how == S("enter on the period"))
        pressOn(child<QRadioButton>(d, qPrintable(S("rgIdoszak_%1").arg(period))), Qt::Key_Return);
      if (how == S("enter on cancel")) {
        edit->setFocus();
        tabToAndPressEnter(d, "btnCancel");
      }
    });
    Click(w, "BitBtn5");
  }

  // Loads a schema with the load button: the list is walked with the
  // arrow keys to the schema's name and taken with `leave` ("enter", "ok",
  // "cancel", "esc", "close", "enter on ok", "enter on cancel").
  void Load(QDialog* w, const QString& name, const char* leave = "enter") {
    const QString how = QString::fromLatin1(leave);
    whenModal("TformStatsemaInput", [&](QDialog* d) {
      auto* grid = child<platform::DBGrid>(d, "gridUgyfel");
      ClientDataSet& list = *dm->cdsStatsema;
      list.first();
      for (int i = 0; i < list.recordCount() && list.fieldByName(S("NEV")).asString() != name; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
      screenshot(d, S("statsema-lista"));
      if (how == S("enter")) QTest::keyClick(grid, Qt::Key_Return);
      if (how == S("ok")) Click(d, "btnOk");
      if (how == S("cancel")) Click(d, "btnCancel");
      if (how == S("esc")) QTest::keyClick(d, Qt::Key_Escape);
      if (how == S("close")) d->close();
      if (how == S("enter on ok")) tabToAndPressEnter(d, "btnOk");
      if (how == S("enter on cancel")) tabToAndPressEnter(d, "btnCancel");
    });
    Click(w, "BitBtn6");
  }

  QMenu* SavedMenu() { return child<QMenu>(menu_.get(), "mMentettStat"); }
  QStringList MenuItems() {
    QStringList items;
    for (QAction* a : SavedMenu()->actions()) items << a->text();
    return items;
  }
  QAction* MenuItem(const QString& text) {
    for (QAction* a : SavedMenu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals();
    // A combo's type-ahead starts again after this pause.
    QApplication::setKeyboardInputInterval(60);
    dm_ = testdb::openDm(testdb::copyOfUpgraded(S("statsema")));
    Seed();
    // The forms as the program makes them: owned by the main window, the
    // items wired by the query form itself.
    menu_ = std::make_unique<TformFomenu>();
    formFomenu = menu_.get();
    formPleaseWait = new TformPleaseWait(menu_.get());
    form_ = formStatisztika = new TformStatisztika(menu_.get());
    formStatisztikaEredmeny = new TformStatisztikaEredmeny(menu_.get());
    formStatsemaAdatlap = new TformStatsemaAdatlap(menu_.get());
    formStatsemaInput = new TformStatsemaInput(menu_.get());
    TformStatisztika::InstallIntoMainWindow();
    TformInformacio::interceptor = [this](const QString& t) { messages_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString& d) {
      asked_ << q + S("|") + d;
      return answer_;
    };
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    formStatisztika = nullptr;
    formStatisztikaEredmeny = nullptr;
    formStatsemaAdatlap = nullptr;
    formStatsemaInput = nullptr;
    formPleaseWait = nullptr;
    formFomenu = nullptr;
    menu_.reset();
    dm_.reset();
  }
  void init() {
    unansweredModal = false;
    messages_.clear();
    asked_.clear();
    answer_ = true;
  }
  void cleanup() {
    ++generation;  // polls of this test stop
    QVERIFY2(!unansweredModal, "a window was left unanswered");
    QVERIFY(!formPleaseWait->isVisible());
  }

  // The rows a save writes: the schema with its period kind, its filter
  // rows by the table of types (status and sex always, subsidy only when
  // chosen), the operation row the trigger makes, and the user's right to
  // it, so the schema is listed for the user at once.
  void saveWritesTheRows_data() {
    QTest::addColumn<bool>("everything");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("every filter, current week, Rendben")
        << true << 2 << "ok" << kEverythingRows;
    QTest::newRow("defaults, current year, Enter in the name")
        << false << 0 << "enter" << QStringList{"3:0:", "5:0:", "10:0:"};
    QTest::newRow("defaults, current day, Enter on the period")
        << false << 3 << "enter on the period" << QStringList{"3:0:", "5:0:", "10:0:"};
  }
  void saveWritesTheRows() {
    QFETCH(bool, everything);
    QFETCH(int, period);
    QFETCH(QString, leave);
    QFETCH(QStringList, items);
    const QString name = S("Mentés %1").arg(QTest::currentDataTag()).left(38);
    QStringList listed;
    OnForm([&](QDialog* w) {
      if (everything) FillEverything(w);
      Save(w, name, period, qPrintable(leave));
      for (dm->cdsStatsema->first(); !dm->cdsStatsema->eof(); dm->cdsStatsema->next())
        listed << dm->cdsStatsema->fieldByName(S("NEV")).asString();
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    const int id = SchemaId(name);
    QVERIFY(id > 0);
    QVERIFY(listed.contains(name));
    QCOMPARE(Items(id), items);
    QCOMPARE(Rows(qPrintable(S("SELECT S.IDOSZAKJELZO, M.LEIRAS, M.TIPUS, J.JOG FROM STATSEMA S "
                                "JOIN MUVELET M ON M.ID_MUVELET = S.ID_MUVELET JOIN JOGOSULTSAG J "
                                "ON J.ID_MUVELET = M.ID_MUVELET AND J.ID_DOLGOZO = 1 WHERE "
                                "S.ID_STATSEMA = %1")
                                 .arg(id))),
             QStringList{S("%1|%2 lekerdezese|4|1").arg(period).arg(name)});
    // The main window's menu was rebuilt when the form closed.
    const char* kinds[] = {"Aktuális év", "Aktuális hónap", "Aktuális hét", "Aktuális nap"};
    QVERIFY(MenuItems().contains(S("%1 ( %2 )").arg(name, QString::fromUtf8(kinds[period]))));
  }

  // Leaving the save dialog any way but "Rendben" writes nothing.
  void cancelledSaveWritesNothing_data() {
    QTest::addColumn<QString>("leave");
    QTest::newRow("Mégse") << "cancel";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close button") << "close";
    QTest::newRow("Enter on Mégse, reached with Tab") << "enter on cancel";
  }
  void cancelledSaveWritesNothing() {
    QFETCH(QString, leave);
    const QStringList before = Rows("SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) "
                                    "FROM STATTETEL UNION ALL SELECT COUNT(*) FROM MUVELET");
    OnForm([&](QDialog* w) {
      FillEverything(w);
      Save(w, S("Elvetett"), 1, qPrintable(leave));
    });
    QCOMPARE(Rows("SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) FROM STATTETEL "
                  "UNION ALL SELECT COUNT(*) FROM MUVELET"),
             before);
    QVERIFY(!dm->cdsStatsema->updatesPending());
    QVERIFY(!dm->cdsStatsema->locate(S("NEV"), S("Elvetett"), dm->LocateExact));
  }

  // A name the operation row cannot hold with " lekerdezese" is refused
  // before anything is written; the dialog stays open for a shorter one.
  void tooLongNameIsRefused() {
    const QString tooLong = S("Éves összesítő a megye részére, szolgáltatásonként");  // 50
    const QString fits = tooLong.left(TformStatisztika::MaxSchemaNameLength);
    const int schemas = Count(S("SELECT COUNT(*) FROM STATSEMA"));
    const int items = Count(S("SELECT COUNT(*) FROM STATTETEL"));
    bool stayed = false;
    OnForm([&](QDialog* w) {
      whenModal("TformStatsemaAdatlap", [&](QDialog* d) {
        auto* edit = child<QLineEdit>(d, "editNev");
        typeText(edit, tooLong);
        QTest::keyClick(edit, Qt::Key_Return);
        stayed = d->isVisible();
        QCOMPARE(Count(S("SELECT COUNT(*) FROM STATSEMA")), schemas);
        edit->selectAll();
        typeText(edit, fits);
        Click(d, "btnOk");
      });
      Click(w, "BitBtn5");
    });
    QVERIFY(stayed);
    QCOMPARE(messages_, QStringList{TformStatsemaAdatlap::NameTooLongMessage()});
    QCOMPARE(messages_.first(), S("A megnevezés legfeljebb 38 karakter lehet!"));
    QCOMPARE(Count(S("SELECT COUNT(*) FROM STATSEMA")), schemas + 1);
    QCOMPARE(Count(S("SELECT COUNT(*) FROM STATTETEL")), items + 3);
    const int id = SchemaId(fits);
    QCOMPARE(Rows(qPrintable(S("SELECT M.LEIRAS FROM STATSEMA S JOIN MUVELET M ON M.ID_MUVELET "
                                "= S.ID_MUVELET WHERE S.ID_STATSEMA = %1")
                                 .arg(id))),
             QStringList{fits + S(" lekerdezese")});
  }

  // The schema, its filter rows and its operation row are written
  // together: when a filter row is refused, none of them stays, the user
  // is told why and the busy window is gone.
  void saveIsOneTransaction() {
    Exec(S("ALTER TABLE STATTETEL ADD CONSTRAINT CHK_STATTETEL_TESZT CHECK (SZUROTIPUS < 13)"));
    const QStringList before = Rows(
        "SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) FROM STATTETEL UNION ALL "
        "SELECT COUNT(*) FROM MUVELET UNION ALL SELECT COUNT(*) FROM JOGOSULTSAG");
    bool busyAfter = true;
    OnForm([&](QDialog* w) {
      FillEverything(w);
      Save(w, S("Félbemaradt"), 0, "ok");
      busyAfter = formPleaseWait->isVisible();
    });
    Exec(S("ALTER TABLE STATTETEL DROP CONSTRAINT CHK_STATTETEL_TESZT"));
    QVERIFY(!busyAfter);
    QCOMPARE(messages_.size(), 1);
    QVERIFY2(messages_.first().contains(S("CHK_STATTETEL_TESZT")), qPrintable(messages_.first()));
    QCOMPARE(Rows("SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) FROM STATTETEL UNION "
                  "ALL SELECT COUNT(*) FROM MUVELET UNION ALL SELECT COUNT(*) FROM JOGOSULTSAG"),
             before);
    QVERIFY(!dm->cdsStatsema->locate(S("NEV"), S("Félbemaradt"), dm->LocateExact));
    QVERIFY(!dm->cdsStatsema->updatesPending());
    QVERIFY(!MenuItems().join(S(";")).contains(S("Félbemaradt")));
  }

  // A saved schema comes back as it was saved, with the period around
  // today: the week from Monday to Sunday here.
  void loadBringsBackTheFilters() {
    const QString name = S("Heti teljes");
    QStringList saved, loaded, fresh;
    OnForm([&](QDialog* w) {
      FillEverything(w);
      saved = Controls(w);
      Save(w, name, 2, "ok");
    });
    QString caption;
    QDate from, to;
    OnForm([&](QDialog* w) {
      fresh = Controls(w);
      Load(w, name);
      loaded = Controls(w);
      from = child<TDateTimePicker>(w, "pickerDatum1")->date();
      to = child<TDateTimePicker>(w, "pickerDatum2")->date();
      caption = formStatisztikaEredmeny->windowTitle();
    });
    QCOMPARE(loaded, saved);
    QVERIFY(fresh != saved);
    const QDate today = QDate::currentDate();
    QCOMPARE(from, rutin::WeekStart(today));
    QCOMPARE(to, rutin::WeekEnd(today));
    QCOMPARE(from.dayOfWeek(), 1);
    QCOMPARE(caption, S("LEKÉRDEZÉS EREDMÉNY - Heti teljes ( %1 - %2 ) ")
                          .arg(from.toString(S("yyyy. MM. dd.")), to.toString(S("yyyy. MM. dd."))));
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  // Loading with the button does not reset the form: what the schema does
  // not hold keeps the user's values; leaving the list without "Rendben"
  // loads nothing.
  void loadKeepsWhatTheSchemaLacks_data() {
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("loads");
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Rendben") << "ok" << true;
    QTest::newRow("Mégse") << "cancel" << false;
    QTest::newRow("Esc") << "esc" << false;
    QTest::newRow("close button") << "close" << false;
    QTest::newRow("Enter on Rendben, reached with Tab") << "enter on ok" << true;
    QTest::newRow("Enter on Mégse, reached with Tab") << "enter on cancel" << false;
  }
  void loadKeepsWhatTheSchemaLacks() {
    QFETCH(QString, leave);
    QFETCH(bool, loads);
    if (!SchemaId(S("Csak évek")))
      Insert(9101, S("Csak évek"), 1, {"3:0:", "5:0:", "10:6:"});
    QStringList controls;
    QDate from;
    OnForm([&](QDialog* w) {
      Type(w, "editEletkor1", S("30"));
      Type(w, "editEletkor2", S("50"));
      Pick(w, "comboNeme", S("f"));
      Load(w, S("Csak évek"), qPrintable(leave));
      controls = Controls(w);
      from = child<TDateTimePicker>(w, "pickerDatum1")->date();
    });
    const QDate today = QDate::currentDate();
    QCOMPARE(controls.mid(2, 3), (QStringList{"30", "50", "-- mindenki --"}));
    QCOMPARE(controls.at(6), loads ? S("-- mindenki --") : S("férfi"));
    QCOMPARE(controls.at(11), loads ? S("6") : S("0"));
    QCOMPARE(from, loads ? rutin::MonthStart(today) : rutin::YearStart(today));
  }

  // Care-start dates saved in any short-date form read back; a text that
  // is no date is skipped with a message and the rest still loads.
  void savedDatesInOtherForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("picker");  // "-": left unticked
    QTest::newRow("with blanks") << "2018. 01. 02." << "2018-01-02";
    QTest::newRow("without blanks") << "2018.01.02." << "2018-01-02";
    QTest::newRow("without the closing dot") << "2018.1.2" << "2018-01-02";
    QTest::newRow("not a date") << "jövő hét" << "-";
    QTest::newRow("no such day") << "2018.02.30." << "-";
  }
  void savedDatesInOtherForms() {
    QFETCH(QString, text);
    QFETCH(QString, picker);
    static int next = 9200;
    const QString name = S("Régi dátum %1").arg(++next);
    Insert(next, name, 0, {S("13:0:") + text, "10:6:"});
    QStringList controls;
    OnForm([&](QDialog* w) {
      Load(w, name);
      controls = Controls(w);
      QVERIFY(!formPleaseWait->isVisible());
    });
    QCOMPARE(controls.at(1), picker);
    QCOMPARE(controls.at(11), S("6"));  // the row after it
    if (picker == S("-"))
      QCOMPARE(messages_,
               QStringList{S("A mentett ellátáskezdet nem olvasható dátumként, ezért kimarad: ") +
                           text});
    else
      QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
  }

  // " Séma törlése" asks first; the schema and its operation row go, its
  // filter rows stay.
  void deleteSchema() {
    const int id = Insert(9301, S("Törlendő"), 3, {"3:0:", "5:0:", "10:2:"});
    const int operation = Count(S("SELECT ID_MUVELET FROM STATSEMA WHERE ID_STATSEMA = 9301"));
    QVERIFY(operation > 0);
    QVERIFY(Count(S("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_MUVELET = %1").arg(operation)) > 0);
    for (bool answer : {false, true}) {
      answer_ = answer;
      OnForm([&](QDialog* w) {
        whenModal("TformStatsemaInput", [&](QDialog* d) {
          ClientDataSet& list = *dm->cdsStatsema;
          auto* grid = child<platform::DBGrid>(d, "gridUgyfel");
          list.first();
          for (int i = 0; i < list.recordCount() && list.fieldByName(S("NEV")).asString() !=
                                                        S("Törlendő");
               ++i)
            QTest::keyClick(grid, Qt::Key_Down);
          Click(d, "btnTorles");
          Click(d, "btnCancel");
        });
        Click(w, "BitBtn6");
      });
    }
    QCOMPARE(asked_, (QStringList{"Valóban törli a sémát?|Törlendő",
                                  "Valóban törli a sémát?|Törlendő"}));
    QCOMPARE(Count(S("SELECT COUNT(*) FROM STATSEMA WHERE ID_STATSEMA = %1").arg(id)), 0);
    QCOMPARE(Count(S("SELECT COUNT(*) FROM MUVELET WHERE ID_MUVELET = %1").arg(operation)), 0);
    QCOMPARE(Count(S("SELECT COUNT(*) FROM JOGOSULTSAG WHERE ID_MUVELET = %1").arg(operation)), 0);
    QCOMPARE(Items(id), (QStringList{"3:0:", "5:0:", "10:2:"}));
    QVERIFY(!MenuItems().join(S(";")).contains(S("Törlendő")));
  }

  // " Séma törlése" reached with Tab takes Enter as a click: it asks,
  // deletes the schema on "Igen" (its filter rows stay) and keeps the list
  // open; nothing is loaded into the query form.
  void deleteSchemaWithEnter() {
    const int id = Insert(9311, S("Enterrel törölt"), 1, {"1:30:", "3:1:", "5:2:", "10:4:"});
    const QString caption = formStatisztikaEredmeny->windowTitle();
    QStringList before, after;
    bool stayed = false;
    OnForm([&](QDialog* w) {
      before = Controls(w);
      whenModal("TformStatsemaInput", [&](QDialog* d) {
        ClientDataSet& list = *dm->cdsStatsema;
        auto* grid = child<platform::DBGrid>(d, "gridUgyfel");
        list.first();
        for (int i = 0; i < list.recordCount() &&
                        list.fieldByName(S("NEV")).asString() != S("Enterrel törölt");
             ++i)
          QTest::keyClick(grid, Qt::Key_Down);
        grid->setFocus();
        tabToAndPressEnter(d, "btnTorles");
        stayed = d->isVisible();
        Click(d, "btnCancel");
      });
      Click(w, "BitBtn6");
      after = Controls(w);
    });
    QVERIFY(stayed);
    QCOMPARE(asked_, QStringList{"Valóban törli a sémát?|Enterrel törölt"});
    QCOMPARE(Count(S("SELECT COUNT(*) FROM STATSEMA WHERE ID_STATSEMA = %1").arg(id)), 0);
    QCOMPARE(Items(id), (QStringList{"1:30:", "3:1:", "5:2:", "10:4:"}));
    QCOMPARE(after, before);
    QCOMPARE(formStatisztikaEredmeny->windowTitle(), caption);
  }

  // An age bound beyond the integer range is refused, naming the bound,
  // whether the query is run (button or Enter) or saved: nothing runs,
  // nothing is written, and the focus is on the bound to correct it.
  void ageBeyondTheIntegerRangeIsRefused_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    const QString from = S("Életkor (alsó határ): a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!");
    const QString to = S("Életkor (felső határ): a megadott szám túl nagy, legfeljebb 2\u00a0147\u00a0483\u00a0647 lehet!");
    QTest::newRow("lower bound, Tovább") << "editEletkor1" << "run" << from;
    QTest::newRow("upper bound, Tovább") << "editEletkor2" << "run" << to;
    QTest::newRow("lower bound, Enter in it") << "editEletkor1" << "enter" << from;
    QTest::newRow("lower bound, saved") << "editEletkor1" << "save" << from;
    QTest::newRow("upper bound, saved") << "editEletkor2" << "save" << to;
  }
  void ageBeyondTheIntegerRangeIsRefused() {
    QFETCH(QString, edit);
    QFETCH(QString, action);
    QFETCH(QString, message);
    const QStringList before = Rows("SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) "
                                    "FROM STATTETEL");
    ShownDialogs opened;
    opened.watch(formStatisztikaEredmeny);
    opened.watch(formStatsemaAdatlap);
    OnForm([&](QDialog* w) {
      auto* bound = child<TNumericEdit>(w, edit);
      bound->setFocus();
      bound->selectAll();
      typeText(bound, S("99999999999999999999"));  // as much as it takes: 19 nines
      if (action == S("enter")) {
        QTest::keyClick(bound, Qt::Key_Return);
      } else {
        QTest::keyClick(bound, Qt::Key_Tab);
        Click(w, action == S("save") ? "BitBtn5" : "btnOk");
      }
      QCOMPARE(messages_, QStringList{message});
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bound));
      QCOMPARE(bound->text(), S("9999999999999999999"));
      QCOMPARE(bound->Ertek(), 0.0);
      // Corrected, the query runs with the bound.
      messages_.clear();
      retype(bound, S("70"));
      QTest::keyClick(bound, Qt::Key_Tab);
      Click(w, "btnOk");
    });
    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
    QCOMPARE(opened.shown, QStringList{formStatisztikaEredmeny->objectName()});
    QVERIFY(form_->FilterDescription.contains(
        edit == S("editEletkor1") ? S("Életkor : 70 év felett") : S("Életkor : 70 év alatt")));
    QCOMPARE(Rows("SELECT COUNT(*) FROM STATSEMA UNION ALL SELECT COUNT(*) FROM STATTETEL"),
             before);
  }

  // A schema name with "&" shows in the menu as it was typed, and gives
  // its item no shortcut letter.
  void menuShowsTheNameAsTyped() {
    Insert(9501, S("Kiss & Nagy Bt. & társai"), 0, {"10:0:"});
    menu_->BuildSavedQueryMenu();
    QAction* item = nullptr;
    for (QAction* a : SavedMenu()->actions())
      if (a->property("Tag").toInt() == 9501) item = a;
    QVERIFY(item);
    const QString text = item->text();
    QCOMPARE(drawnCaption(text), S("Kiss & Nagy Bt. & társai ( Aktuális év )"));
    QVERIFY(QKeySequence::mnemonic(text).isEmpty());
    SavedMenu()->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(SavedMenu()));
    screenshot(SavedMenu(), S("mentett-lekerdezesek"));
    SavedMenu()->hide();
    Exec(S("DELETE FROM STATSEMA WHERE ID_STATSEMA = 9501"));
    menu_->BuildSavedQueryMenu();
  }

  // A saved query runs from the main window's menu without the query
  // form, on the period around today, and the menu is rebuilt afterwards;
  // an item whose schema was deleted meanwhile runs nothing.
  void runFromTheMenu() {
    AddCare(kCecilia, qPrintable(QDate::currentDate().toString(Qt::ISODate)), kF20, kHazi,
            kKovacs, 33, 1);
    Insert(9401, S("Mai szolgáltatások"), 3, {"3:0:", "5:0:", "10:2:"});
    Insert(9402, S("Elavult"), 0, {"10:0:"});
    menu_->BuildSavedQueryMenu();
    QAction* item = MenuItem(S("Mai szolgáltatások ( Aktuális nap )"));
    QVERIFY(item);
    QVERIFY(MenuItem(S("Elavult ( Aktuális év )")));
    // Deleted from another workstation meanwhile.
    Exec(S("DELETE FROM STATSEMA WHERE ID_STATSEMA = 9402"));

    QStringList rows;
    QString caption;
    bool formShown = true;
    for (int run = 0; run < 2; ++run) {
      whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
        formShown = form_->isVisible();
        caption = e->windowTitle();
        ClientDataSet& r = *dm->cdsStat;
        rows.clear();
        for (r.first(); !r.eof(); r.next())
          rows << r.fieldByName(S("NEV")).asString() + S(" = ") +
                      QString::number(r.fieldByName(S("MENNYI")).asInteger());
        QTest::keyClick(e, Qt::Key_Escape);
      });
      item = MenuItem(S("Mai szolgáltatások ( Aktuális nap )"));
      QVERIFY(item);
      item->trigger();
      QVERIFY(!formShown);
      QCOMPARE(rows, QStringList{S("Házi segítség = 33")});
      const QString today = QDate::currentDate().toString(S("yyyy. MM. dd."));
      QCOMPARE(caption, S("LEKÉRDEZÉS EREDMÉNY - Mai szolgáltatások ( %1 - %1 ) ").arg(today));
      QVERIFY(!dm->cdsStat->isActive());
      QVERIFY(!MenuItems().join(S(";")).contains(S("Elavult")));
    }

    // A stale item: its schema is gone.
    QAction* stale = MenuItem(S("Mai szolgáltatások ( Aktuális nap )"));
    Exec(S("DELETE FROM STATSEMA WHERE ID_STATSEMA = 9401"));
    bool resultShown = false;
    whenModal("TformStatisztikaEredmeny", [&](QDialog* e) {
      resultShown = true;
      e->reject();
    });
    stale->trigger();
    QTest::qWait(100);
    QVERIFY(!resultShown);
    QCOMPARE(messages_, QStringList{S("A mentett lekérdezés már nem létezik.")});
    QVERIFY(!MenuItems().join(S(";")).contains(S("Mai szolgáltatások")));
    Exec(S("DELETE FROM NAPLO WHERE ID_UGYFEL = 1003 AND MENNYISEG = 33"));
  }

  // The main window's "Általános lekérdezés" opens the query form.
  void generalQueryItem() {
    bool shown = false;
    whenModal("TformStatisztika", [&](QDialog* w) {
      shown = true;
      QCOMPARE(w->windowTitle(), S("ÁLTALÁNOS LEKÉRDEZÉS"));
      Click(w, "btnCancel");
    });
    menu_->ltalnoslekrdezs1Click();
    QVERIFY(shown);
    shown = false;
    whenModal("TformStatisztika", [&](QDialog* w) {
      shown = true;
      QTest::keyClick(w, Qt::Key_Escape);
    });
    menu_->speedStatisztikaClick();
    QVERIFY(shown);
  }
};

QTEST_MAIN(TstStatsema)
#include "tst_statsema.moc"
