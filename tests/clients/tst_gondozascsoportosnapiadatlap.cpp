// The group entry of one day against a real database: the day is chosen in
// the period chooser, the grid is ticked with Space and Enter as a user
// does, and "Rendben" writes the day. The month of GroupEntryFixture.h is
// the data; every expected row is worked out by hand from it.

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "Csoportosnaplo.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Gondozascsoportosnapiadatlap.h"
#include "GroupEntryFixture.h"
#include "Idoszakinput.h"
#include "Biztos.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Udml.h"

using namespace groupentry;
using csoportosnaplo::ServiceCellDelegate;

namespace {
const QDate kDay(2021, 3, 10);
const QString kSection = QStringLiteral("\\formGondozasCsoportosNapiAdatlap\\Form");
}  // namespace

class TestGroupEntryPerDay : public QObject {
  Q_OBJECT

  QTemporaryDir config_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;  // the grids' datasets
  QStringList dmMessages_;
  QStringList shown_;  // the program's message box
  QStringList asked_;  // the confirmations
  bool answer_ = true;
  std::unique_ptr<TformGondozasCsoportosNapiAdatlap> form_;
  int databases_ = 0;

  platform::DBGrid* grid() { return child<platform::DBGrid>(form_.get(), "grid"); }
  QAbstractItemModel* model() { return grid()->model(); }

  int rowOf(const QString& name) {
    for (int r = 0; r < model()->rowCount(); ++r)
      if (model()->index(r, 0).data().toString() == name) return r;
    return -1;
  }
  int columnOf(const QString& title) {
    for (int c = 0; c < model()->columnCount(); ++c)
      if (model()->headerData(c, Qt::Horizontal).toString() == title) return c;
    return -1;
  }
  QStringList headers() {
    QStringList titles;
    for (int c = 0; c < model()->columnCount(); ++c)
      titles << model()->headerData(c, Qt::Horizontal).toString();
    return titles;
  }
  // The number behind a service cell, as the dataset holds it.
  int count(int row, int column) {
    const int n = ServiceCellDelegate::ServiceColumn(model()->index(row, column));
    if (n == 0) return -1;
    platform::ClientDataSet* ds = form_->dataSet();
    return ds->valueAt(row, ds->fieldIndex(csoportosnaplo::FlagField(n))).toInt();
  }
  bool ticked(int row, int column) {
    return ServiceCellDelegate::Ticked(model()->index(row, column));
  }
  // The counts of a client's row, column after column.
  QString rowCounts(int row) {
    QStringList parts;
    for (int c = 2; c < model()->columnCount(); ++c) parts << QString::number(count(row, c));
    return parts.join(u' ');
  }
  // Puts the cursor on a cell and presses a key there.
  void press(Qt::Key key, int row, int column) {
    grid()->setFocus();
    grid()->setCurrentIndex(model()->index(row, column));
    QTest::keyClick(grid(), key);
  }

  // Opens the form as the main window does for the day; `inside` runs
  // while the window is shown.
  void openDay(const QDate& day, std::function<void(QWidget*)> inside) {
    AnswerTheDay(day);
    bool ran = false;
    whenModal([&](QWidget* w) {
      ran = true;
      inside(w);
    }, form_.get());
    form_->Execute();
    QVERIFY(ran);
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    formIdoszakInput = new TformIdoszakInput;
    formPleaseWait = new TformPleaseWait;
  }
  void cleanupTestCase() {
    delete formIdoszakInput;
    delete formPleaseWait;
    formIdoszakInput = nullptr;
    formPleaseWait = nullptr;
  }
  void init() {
    dml_.reset();
    dm_.reset();
    dm_ = testdb::openDm(
        testdb::copyOfUpgraded(QStringLiteral("napi%1").arg(++databases_)), &dmMessages_);
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    const QString failed = Run(SeedStatements());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    shown_.clear();
    asked_.clear();
    answer_ = true;
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      asked_ << q;
      return answer_;
    };
    QSettings(QStringLiteral("Duvozod"), QStringLiteral("radezid")).clear();
    form_ = std::make_unique<TformGondozasCsoportosNapiAdatlap>();
  }
  void cleanup() {
    form_.reset();
    dml_.reset();
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    QVERIFY2(dmMessages_.isEmpty(), qPrintable(dmMessages_.join(u'\n')));
  }

  // The columns are the services valid on the day, in SORREND order, the
  // lower id first where SORREND is equal.
  void columnsAreTheServicesOfTheDay_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("titles");
    const QStringList fixed{"Radezidtt neve", "TAJ szám"};
    QTest::newRow("5 March: group session still valid")
        << QDate(2021, 3, 5)
        << fixed + QStringList{"Foglalkoztatás", "Étkeztetés", "Tanácsadás", "Csoportfoglalkozás"};
    QTest::newRow("10 March: neither group session nor outing")
        << kDay << fixed + QStringList{"Foglalkoztatás", "Étkeztetés", "Tanácsadás"};
    QTest::newRow("20 March: outing valid")
        << QDate(2021, 3, 20)
        << fixed + QStringList{"Foglalkoztatás", "Étkeztetés", "Tanácsadás", "Kirándulás"};
  }
  void columnsAreTheServicesOfTheDay() {
    QFETCH(QDate, day);
    QFETCH(QStringList, titles);
    openDay(day, [&](QWidget* w) {
      QCOMPARE(child<QLabel>(w, "labelDatum")->text(),
               day.toString(QStringLiteral("yyyy. MM. dd.")));
      QCOMPARE(headers(), titles);
      // Every client once, by name; the header row is not shown.
      QCOMPARE(model()->rowCount(), 3);
      QCOMPARE(model()->index(0, 0).data().toString(), QStringLiteral("Ács Cecília"));
      QCOMPARE(model()->index(1, 0).data().toString(), QStringLiteral("Bíró Béla"));
      QCOMPARE(model()->index(2, 0).data().toString(), QStringLiteral("Kovács Anna"));
      QCOMPARE(model()->index(2, 1).data().toString(), QStringLiteral("111111110"));
      if (day == kDay) screenshot(form_.get(), QStringLiteral("csoportos_napi"));
      // The window opens on the first client's first service cell.
      QCOMPARE(grid()->currentIndex(), model()->index(0, 2));
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(count(0, 2), 1);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(!form_->isVisible());
    QVERIFY(shown_.isEmpty());
    QCOMPARE(NaploRows().size(), 8);  // "Mégse" writes nothing
  }

  // Each count lands in its client's row under its service's column; every
  // count above 0 shows the tick (saving writes a row for it).
  void countsArePlacedByClientAndService_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tick");
    QTest::newRow("Kovács, Foglalkoztatás") << "Kovács Anna" << "Foglalkoztatás" << 1 << true;
    QTest::newRow("Kovács, Étkeztetés") << "Kovács Anna" << "Étkeztetés" << 0 << false;
    QTest::newRow("Kovács, Tanácsadás") << "Kovács Anna" << "Tanácsadás" << 0 << false;
    QTest::newRow("Bíró, Foglalkoztatás") << "Bíró Béla" << "Foglalkoztatás" << 0 << false;
    QTest::newRow("Bíró, Étkeztetés") << "Bíró Béla" << "Étkeztetés" << 1 << true;
    QTest::newRow("Bíró, Tanácsadás twice: ticked") << "Bíró Béla" << "Tanácsadás" << 2 << true;
    QTest::newRow("Ács, Tanácsadás") << "Ács Cecília" << "Tanácsadás" << 0 << false;
  }
  void countsArePlacedByClientAndService() {
    QFETCH(QString, client);
    QFETCH(QString, service);
    QFETCH(int, count);
    QFETCH(bool, tick);
    openDay(kDay, [&](QWidget* w) {
      const int row = rowOf(client);
      const int column = columnOf(service);
      QVERIFY(row >= 0);
      QVERIFY(column >= 2);
      QCOMPARE(this->count(row, column), count);
      QCOMPARE(ticked(row, column), tick);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
  }

  // Space and Enter flip a service cell, nothing else does; saving
  // replaces the rows of the columns' services of the clients concerned
  // and keeps the row of the service that is not valid on the day, with
  // its comment and its key.
  void saveReplacesOnlyTheShownCells() {
    const int keptId = dm->SelectValue(
        QStringLiteral("SELECT ID_NAPLO FROM NAPLO WHERE COMMENT = 'megtartandó'"), 0).toInt();
    QVERIFY(keptId > 0);
    openDay(kDay, [&](QWidget* w) {
      const int acs = rowOf(QStringLiteral("Ács Cecília"));
      const int biro = rowOf(QStringLiteral("Bíró Béla"));
      const int kovacs = rowOf(QStringLiteral("Kovács Anna"));
      const int fogl = columnOf(QStringLiteral("Foglalkoztatás"));
      const int etk = columnOf(QStringLiteral("Étkeztetés"));
      const int tan = columnOf(QStringLiteral("Tanácsadás"));

      press(Qt::Key_Space, acs, tan);
      QCOMPARE(rowCounts(acs), QStringLiteral("0 0 1"));
      QVERIFY(ticked(acs, tan));
      press(Qt::Key_Return, kovacs, fogl);
      QCOMPARE(rowCounts(kovacs), QStringLiteral("0 0 0"));
      QVERIFY(!ticked(kovacs, fogl));
      // Two rows of one service: ticked, and saved as one row.
      QCOMPARE(rowCounts(biro), QStringLiteral("0 1 2"));
      QVERIFY(ticked(biro, tan));
      press(Qt::Key_Enter, kovacs, etk);
      QCOMPARE(rowCounts(kovacs), QStringLiteral("0 1 0"));
      // The cell stays current: a second Space flips it back, a third again.
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(rowCounts(kovacs), QStringLiteral("0 0 0"));
      QTest::keyClick(grid(), Qt::Key_Space);
      QCOMPARE(rowCounts(kovacs), QStringLiteral("0 1 0"));

      // Not on the name or the social security number, not by mouse.
      press(Qt::Key_Space, biro, 0);
      press(Qt::Key_Return, biro, 1);
      QCOMPARE(rowCounts(biro), QStringLiteral("0 1 2"));
      const QRect cell = grid()->visualRect(model()->index(acs, fogl));
      QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
      QCOMPARE(rowCounts(acs), QStringLiteral("0 0 1"));
      screenshot(form_.get(), QStringLiteral("csoportos_napi_ticked"));

      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QCOMPARE(asked_, QStringList{QStringLiteral("Biztosan rögzíti a változásokat?")});
    QCOMPARE(shown_, QStringList{QStringLiteral("A rögzítés sikerült!")});
    QVERIFY(!form_->isVisible());
    // date|client|service|worker|bno|quantity|subsidy|comment
    QCOMPARE(NaploRows(), QStringList({
                              "2021-03-10|1|1|1|9|1|1|-",
                              "2021-03-10|1|4|5|7|30|1|megtartandó",
                              "2021-03-10|2|1|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              "2021-03-10|3|3|1|0|1|1|-",
                              "2021-03-11|1|2|5|7|30|1|másnap",
                              "2021-03-20|1|5|5|7|1|1|kirándulás",
                              "2021-04-01|1|2|5|7|1|1|április",
                          }));
    QCOMPARE(dm->SelectValue(QStringLiteral("SELECT ID_NAPLO FROM NAPLO WHERE COMMENT = "
                                            "'megtartandó'"), 0).toInt(), keptId);
  }

  // A client with two rows of one service on the day: the cell shows the
  // tick, and what the grid shows is what saving writes: one row while it
  // is ticked, none once Space has unticked it.
  void cellOfTwoRows_data() {
    QTest::addColumn<int>("spaces");
    QTest::addColumn<bool>("tick");
    QTest::newRow("left as it is") << 0 << true;
    QTest::newRow("unticked") << 1 << false;
    QTest::newRow("unticked and ticked again") << 2 << true;
  }
  void cellOfTwoRows() {
    QFETCH(int, spaces);
    QFETCH(bool, tick);
    bool shown = false;
    openDay(kDay, [&](QWidget* w) {
      const int biro = rowOf(QStringLiteral("Bíró Béla"));
      const int tan = columnOf(QStringLiteral("Tanácsadás"));
      QVERIFY(ticked(biro, tan));
      grid()->setFocus();
      grid()->setCurrentIndex(model()->index(biro, tan));
      for (int i = 0; i < spaces; ++i) QTest::keyClick(grid(), Qt::Key_Space);
      shown = ticked(biro, tan);
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QCOMPARE(shown, tick);
    QCOMPARE(NaploRows(false, QStringLiteral("ID_UGYFEL = 2 AND ID_SZOLGALTATAS = 3")),
             tick ? QStringList{"2021-03-10|2|3|6|5|1|1|-"} : QStringList());
  }

  // Thirteen services on the day: the twelfth column flips like the
  // others, and the thirteenth service's row (no column) outlives the save.
  void thirteenthServiceKeepsItsRows() {
    QStringList more;
    for (int id = 6; id <= 15; ++id)
      more << QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) "
                             "VALUES (%1, 'Szolgáltatás %1', %2)").arg(id).arg(id + 4);
    more << QStringLiteral("INSERT INTO NAPLO (DATUM, ID_UGYFEL, ID_SZOLGALTATAS, ID_ALKALMAZOTT, "
                           "ID_BNO, MENNYISEG, COMMENT) VALUES ('2021-03-10', 2, 15, 6, 5, 1, "
                           "'tizenharmadik')");
    const QString failed = Run(more);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    openDay(kDay, [&](QWidget* w) {
      QCOMPARE(model()->columnCount(), 2 + 12);
      QCOMPARE(model()->headerData(13, Qt::Horizontal).toString(),
               QStringLiteral("Szolgáltatás 14"));
      QCOMPARE(columnOf(QStringLiteral("Szolgáltatás 15")), -1);
      const int biro = rowOf(QStringLiteral("Bíró Béla"));
      press(Qt::Key_Space, biro, 13);
      QCOMPARE(count(biro, 13), 1);
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    QCOMPARE(shown_, QStringList{QStringLiteral("A rögzítés sikerült!")});
    QCOMPARE(NaploRows(false, QStringLiteral("ID_UGYFEL = 2")),
             QStringList({"2021-03-10|2|1|6|5|1|1|-", "2021-03-10|2|3|6|5|1|1|-",
                          "2021-03-10|2|14|1|5|1|0|-", "2021-03-10|2|15|6|5|1|1|tizenharmadik"}));
  }

  // A save the database refuses half-way leaves every row as it was, says
  // why, and keeps the window open with its ticks; "Nem" writes nothing.
  void refusedSaveLeavesTheDatabaseAsItWas() {
    const QString failed = Run({QStringLiteral(
        "ALTER TABLE NAPLO ADD CONSTRAINT CHK_PROBA CHECK (ID_UGYFEL <> 3 OR ID_SZOLGALTATAS <> 3)")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QStringList before = NaploRows(true);
    QCOMPARE(before.size(), 8);
    openDay(kDay, [&](QWidget* w) {
      const int acs = rowOf(QStringLiteral("Ács Cecília"));
      const int kovacs = rowOf(QStringLiteral("Kovács Anna"));
      press(Qt::Key_Space, kovacs, columnOf(QStringLiteral("Foglalkoztatás")));  // a delete
      press(Qt::Key_Space, acs, columnOf(QStringLiteral("Étkeztetés")));  // an insert that works
      press(Qt::Key_Space, acs, columnOf(QStringLiteral("Tanácsadás")));  // refused

      answer_ = false;
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      QVERIFY(w->isVisible());
      QVERIFY(shown_.isEmpty());
      QCOMPARE(NaploRows(true), before);

      answer_ = true;
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
      QCOMPARE(asked_.size(), 2);
      QCOMPARE(shown_.size(), 1);
      QVERIFY(!shown_[0].contains(QStringLiteral("A rögzítés sikerült!")));
      QVERIFY2(shown_[0].contains(QStringLiteral("CHK_PROBA")), qPrintable(shown_[0]));
      QVERIFY(w->isVisible());
      QCOMPARE(rowCounts(acs), QStringLiteral("0 1 1"));
      QCOMPARE(NaploRows(true), before);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QVERIFY(!form_->isVisible());
    QCOMPARE(NaploRows(true), before);
  }

  // The window opens with the size kept at the last closing (798 x 534
  // when there is none or it cannot be read), and closing keeps the size,
  // by "Mégse" as by Esc.
  void windowSizeIsKept_data() {
    QTest::addColumn<QString>("width");   // stored text; empty: none
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("opened");
    QTest::newRow("nothing stored yet") << QString() << QString() << QSize(798, 534);
    QTest::newRow("stored") << "900" << "600" << QSize(900, 600);
    QTest::newRow("width unreadable") << "széles" << "610" << QSize(798, 610);
  }
  void windowSizeIsKept() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, opened);
    if (!width.isEmpty()) rutin::WriteRegistryValue(kSection, QStringLiteral("Szélesség"), width);
    if (!height.isEmpty())
      rutin::WriteRegistryValue(kSection, QStringLiteral("Magasság"), height);
    openDay(kDay, [&](QWidget* w) {
      QCOMPARE(w->size(), opened);
      w->resize(850, 640);
      QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
    });
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Szélesség"), 0).toInt(), 850);
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Magasság"), 0).toInt(), 640);
    // A new form, as at the next run of the program.
    form_ = std::make_unique<TformGondozasCsoportosNapiAdatlap>();
    openDay(kDay, [&](QWidget* w) {
      QCOMPARE(w->size(), QSize(850, 640));
      w->resize(820, 560);
      QTest::keyClick(grid(), Qt::Key_Escape);
    });
    QVERIFY(!form_->isVisible());
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Szélesség"), 0).toInt(), 820);
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Magasság"), 0).toInt(), 560);
    QVERIFY(shown_.isEmpty());
    QCOMPARE(NaploRows().size(), 8);  // closing writes nothing
  }

  // Twelve service columns do not fit the window: the client's name and TAJ
  // number stay in view while the services scroll, in the same window for
  // one day after the other, and ticking works in the scrolled columns.
  void nameAndTajStayInViewWhileServicesScroll() {
    const QString failed = Run(ManyServices());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (const QDate& day : {kDay, QDate(2021, 3, 20)}) {
      openDay(day, [&](QWidget*) {
        QCOMPARE(headers().size(), day == kDay ? 2 + 11 : 2 + 12);
        const int row = rowOf(QStringLiteral("Kovács Anna"));
        grid()->setCurrentIndex(model()->index(row, 2));
        MoveToTheLastColumnKeepingTheFixedOnes(grid(), 2);
        QCOMPARE(grid()->frozenView()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("TAJ szám"));
        const int last = model()->columnCount() - 1;
        QCOMPARE(headers().at(last), QStringLiteral("Művészetterápia"));
        QTest::keyClick(grid(), Qt::Key_Space);
        QCOMPARE(count(row, last), 1);
        screenshot(form_.get(), QStringLiteral("csoportos_napi_gorgetve_%1").arg(day.day()));
        // back to the first service: out from under the fixed columns
        for (int c = last; c > 2; --c) QTest::keyClick(grid(), Qt::Key_Left);
        QCOMPARE(grid()->currentIndex().column(), 2);
        QVERIFY(grid()->visualRect(grid()->currentIndex()).left() >= grid()->frozenWidth());
        QTest::keyClick(grid(), Qt::Key_Escape);
      });
      QVERIFY(!form_->isVisible());
    }
    QVERIFY(shown_.isEmpty());
  }

  // A cancelled day chooser opens nothing.
  void cancelledChooserOpensNothing() {
    bool ran = false;
    whenModal([](QWidget* chooser) {
      QTest::mouseClick(child<QPushButton>(chooser, "btnCancel"), Qt::LeftButton);
    }, formIdoszakInput);
    QTimer::singleShot(300, [&] { ran = form_->isVisible(); });
    form_->Execute();
    QTest::qWait(350);
    QVERIFY(!ran);
    QVERIFY(!form_->dataSet()->isActive());
  }
  // One window, day after day: Esc after ticks writes nothing and the
  // next opening does not show them; each save writes its own day only,
  // and a day opened again shows what was saved for it.
  void oneWindowDayAfterDay() {
    const QStringList before = NaploRows();
    const QString acs = QStringLiteral("Ács Cecília"), biro = QStringLiteral("Bíró Béla"),
                  kovacs = QStringLiteral("Kovács Anna");
    auto tick = [&](const QString& client, const char* service) {
      press(Qt::Key_Space, rowOf(client), columnOf(QString::fromUtf8(service)));
    };
    auto counts = [&] {
      return QStringList{rowCounts(rowOf(acs)), rowCounts(rowOf(biro)), rowCounts(rowOf(kovacs))};
    };
    QStringList seen;
    openDay(kDay, [&](QWidget*) {
      tick(acs, "Étkeztetés");
      QTest::keyClick(grid(), Qt::Key_Escape);
    });
    QVERIFY(asked_.isEmpty() && shown_.isEmpty());
    QCOMPARE(NaploRows(), before);
    openDay(kDay, [&](QWidget* w) {
      seen << counts();
      tick(acs, "Foglalkoztatás");
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    openDay(QDate(2021, 3, 11), [&](QWidget* w) {
      seen << counts();
      tick(kovacs, "Foglalkoztatás");
      tick(biro, "Étkeztetés");
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    });
    openDay(kDay, [&](QWidget*) {
      seen << counts();
      QTest::keyClick(grid(), Qt::Key_Escape);
    });
    // Ács, Bíró, Kovács: the 10th, the 11th, the 10th again
    QCOMPARE(seen, QStringList({"0 0 0", "0 1 2", "1 0 0", "0 0 0", "0 0 0", "1 0 0",
                                "1 0 0", "0 1 1", "1 0 0"}));
    QCOMPARE(shown_, QStringList(2, QStringLiteral("A rögzítés sikerült!")));
    // date|client|service|worker|bno|quantity|subsidy|comment
    QCOMPARE(NaploRows(), QStringList({
                              "2021-03-10|1|2|5|7|30|1|eredeti",
                              "2021-03-10|1|4|5|7|30|1|megtartandó",
                              "2021-03-10|2|1|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              "2021-03-10|3|2|1|0|1|1|-",
                              "2021-03-11|2|1|1|5|1|0|-",
                              "2021-03-20|1|5|5|7|1|1|kirándulás",
                              "2021-04-01|1|2|5|7|1|1|április",
                          }));
  }
};

QTEST_MAIN(TestGroupEntryPerDay)
#include "tst_gondozascsoportosnapiadatlap.moc"
