// The group entry of one client over a month against a real database: the
// month is chosen in the period chooser, the client in the client picker,
// the grid is ticked with Space and Enter as a user does, and "Rendben"
// writes the month; then the next client is asked for. The month of
// GroupEntryFixture.h is the data; expected rows are worked out by hand.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "Biztos.h"
#include "Csoportosnaplo.h"
#include "DBGrid.h"
#include "DmFixture.h"
#include "Gondozascsoportosugyfeladatlap.h"
#include "GroupEntryFixture.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "Pleasewait.h"
#include "Rutin.h"
#include "Udml.h"
#include "Ugyfelinput.h"

using namespace groupentry;
using csoportosnaplo::ServiceCellDelegate;
using Form = TformGondozasCsoportosUgyfelAdatlap;

namespace {
const QString kSection = QStringLiteral("\\formGondozasCsoportosUgyfelAdatlap\\Form");
}  // namespace

class TestGroupEntryPerClient : public QObject {
  Q_OBJECT

  QTemporaryDir config_;
  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<Tdml> dml_;  // the grids' datasets
  QStringList dmMessages_;
  QStringList shown_;
  QStringList asked_;
  bool answer_ = true;
  std::unique_ptr<Form> form_;
  int databases_ = 0;

  // The clients the picker chooses, in turn, each with what to do in the
  // window that follows; an empty queue cancels the picker.
  struct Pick {
    int client;
    std::function<void(QWidget*)> inside;
  };
  QList<Pick> picks_;
  int pickerCalls_ = 0;
  int windowsShown_ = 0;
  int choosersShown_ = 0;

  platform::DBGrid* grid() { return child<platform::DBGrid>(form_.get(), "grid"); }
  QAbstractItemModel* model() { return grid()->model(); }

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
  int count(int row, int column) {
    const int n = ServiceCellDelegate::ServiceColumn(model()->index(row, column));
    if (n == 0) return -1;
    platform::ClientDataSet* ds = form_->dataSet();
    return ds->valueAt(row, ds->fieldIndex(csoportosnaplo::FlagField(n))).toInt();
  }
  // The grid row of a day of the month (days run from the 1st).
  int rowOfDay(int day) {
    const int row = day - 1;
    const QDate shown =
        form_->dataSet()->valueAt(row, form_->dataSet()->fieldIndex(QStringLiteral("R_DATUM")))
            .toDate();
    return shown.day() == day ? row : -1;
  }
  // "day:service=count" for every service cell that is not 0.
  QString nonZeroCells() {
    QStringList cells;
    for (int r = 0; r < model()->rowCount(); ++r)
      for (int c = 1; c < model()->columnCount(); ++c)
        if (const int n = count(r, c); n != 0)
          cells << QStringLiteral("%1:%2=%3")
                       .arg(r + 1)
                       .arg(model()->headerData(c, Qt::Horizontal).toString())
                       .arg(n);
    return cells.join(u' ');
  }
  void press(Qt::Key key, int row, int column) {
    grid()->setFocus();
    grid()->setCurrentIndex(model()->index(row, column));
    QTest::keyClick(grid(), key);
  }

  // Runs the sequence as the main window does, the month chosen as the
  // one holding `month` (unless samePeriod), then the queued clients.
  void run(const QDate& month, bool samePeriod = false) {
    if (!samePeriod)
      whenModal([this, month](QWidget* chooser) {
        ++choosersShown_;
        formIdoszakInput->dtpDatum->setDate(month);
        QTest::mouseClick(child<QPushButton>(chooser, "btnOk"), Qt::LeftButton);
      }, formIdoszakInput);
    form_->Execute(samePeriod);
    QVERIFY(picks_.isEmpty());
  }

 private Q_SLOTS:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    formIdoszakInput = new TformIdoszakInput;
    formPleaseWait = new TformPleaseWait;
    Form::clientPicker = [this] {
      ++pickerCalls_;
      if (picks_.isEmpty()) return false;
      const Pick pick = picks_.takeFirst();
      whenModal([this, pick](QWidget* w) {
        ++windowsShown_;
        pick.inside(w);
      }, form_.get());
      dm->cdsUgyfel->setParam(QStringLiteral("BNO"), 0);
      rutin::OpenOrRefresh(*dm->cdsUgyfel);
      return dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), pick.client);
    };
  }
  void cleanupTestCase() {
    Form::clientPicker = nullptr;
    delete formIdoszakInput;
    delete formPleaseWait;
    formIdoszakInput = nullptr;
    formPleaseWait = nullptr;
  }
  void init() {
    dml_.reset();
    dm_.reset();
    dm_ = testdb::openDm(
        testdb::copyOfUpgraded(QStringLiteral("ugyfel%1").arg(++databases_)), &dmMessages_);
    dml_ = std::make_unique<Tdml>(dm_.get());
    dml = dml_.get();
    const QString failed = Run(SeedStatements());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    shown_.clear();
    asked_.clear();
    answer_ = true;
    picks_.clear();
    pickerCalls_ = windowsShown_ = choosersShown_ = 0;
    TformInformacio::interceptor = [this](const QString& t) { shown_ << t; };
    TformBiztos::interceptor = [this](const QString& q, const QString&) {
      asked_ << q;
      return answer_;
    };
    QSettings(QStringLiteral("Duvozod"), QStringLiteral("radezid")).clear();
    form_ = std::make_unique<Form>();
  }
  void cleanup() {
    form_.reset();
    dml_.reset();
    TformInformacio::interceptor = nullptr;
    TformBiztos::interceptor = nullptr;
    QVERIFY2(dmMessages_.isEmpty(), qPrintable(dmMessages_.join(u'\n')));
  }

  // One row per day of the month; the columns are the services valid over
  // the whole month; each count sits in its day's row under its service.
  void monthGrid_data() {
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("cells");
    const QStringList three{"Dátum", "Foglalkoztatás", "Étkeztetés", "Tanácsadás"};
    QTest::newRow("March, Kovács: services of part of the month have no column")
        << QDate(2021, 3, 17) << 1 << "Kovács Anna ( 111111110 ) " << three << 31
        << "10:Foglalkoztatás=1 11:Foglalkoztatás=1";
    QTest::newRow("March, Bíró: two rows of one service count 2")
        << QDate(2021, 3, 1) << 2 << "Bíró Béla ( 123456788 ) " << three << 31
        << "10:Étkeztetés=1 10:Tanácsadás=2";
    QTest::newRow("February 2021: group session valid all month")
        << QDate(2021, 2, 3) << 1 << "Kovács Anna ( 111111110 ) "
        << three + QStringList{"Csoportfoglalkozás"} << 28 << "";
    QTest::newRow("February of a leap year")
        << QDate(2024, 2, 29) << 3 << "Ács Cecília (  ) " << three + QStringList{"Kirándulás"}
        << 29 << "";
  }
  void monthGrid() {
    QFETCH(QDate, month);
    QFETCH(int, client);
    QFETCH(QString, label);
    QFETCH(QStringList, titles);
    QFETCH(int, days);
    QFETCH(QString, cells);
    picks_ << Pick{client, [&](QWidget* w) {
                     QCOMPARE(child<QLabel>(w, "labelDatum")->text(), label);
                     QCOMPARE(headers(), titles);
                     QCOMPARE(model()->rowCount(), days);
                     const QDate first(month.year(), month.month(), 1);
                     QCOMPARE(model()->index(0, 0).data().toString(),
                              first.toString(QStringLiteral("yyyy. MM. dd.")));
                     QCOMPARE(model()->index(days - 1, 0).data().toString(),
                              first.addDays(days - 1).toString(QStringLiteral("yyyy. MM. dd.")));
                     QCOMPARE(nonZeroCells(), cells);
                     if (client == 2) screenshot(form_.get(), QStringLiteral("csoportos_ugyfel"));
                     QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
                   }};
    run(month);
    QCOMPARE(windowsShown_, 1);
    QCOMPARE(pickerCalls_, 2);  // the next client is asked for, then cancelled
    QVERIFY(shown_.isEmpty());
  }

  // Eleven service columns do not fit the window: the date stays in view
  // while the services scroll, for one client after the other in the same
  // window.
  void dateStaysInViewWhileServicesScroll() {
    const QString failed = Run(ManyServices());
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    for (int client : {1, 2})
      picks_ << Pick{client, [&, client](QWidget*) {
                       QCOMPARE(headers().size(), 1 + 11);
                       grid()->setCurrentIndex(model()->index(rowOfDay(10), 1));
                       MoveToTheLastColumnKeepingTheFixedOnes(grid(), 1);
                       QCOMPARE(grid()->frozenView()->model()->headerData(0, Qt::Horizontal).toString(),
                                QStringLiteral("Dátum"));
                       QCOMPARE(model()->index(rowOfDay(10), 0).data().toString(),
                                QStringLiteral("2021. 03. 10."));
                       if (client == 1) screenshot(form_.get(), QStringLiteral("csoportos_ugyfel_gorgetve"));
                       QTest::keyClick(grid(), Qt::Key_Escape);
                     }};
    run(QDate(2021, 3, 1));
    QCOMPARE(windowsShown_, 2);
    QVERIFY(shown_.isEmpty());
  }

  // Saving replaces the client's rows of the columns' services in the
  // month and keeps the rest: the group session's and the outing's rows
  // (no column in March), April, and the other client.
  void saveReplacesOnlyTheShownCells() {
    picks_ << Pick{1, [&](QWidget* w) {
                     const int tan = columnOf(QStringLiteral("Tanácsadás"));
                     const int fogl = columnOf(QStringLiteral("Foglalkoztatás"));
                     press(Qt::Key_Space, rowOfDay(5), tan);
                     press(Qt::Key_Return, rowOfDay(10), fogl);
                     // Not on the date column.
                     press(Qt::Key_Space, rowOfDay(12), 0);
                     QCOMPARE(nonZeroCells(), QStringLiteral("5:Tanácsadás=1 11:Foglalkoztatás=1"));
                     QVERIFY(ServiceCellDelegate::Ticked(model()->index(rowOfDay(5), tan)));
                     screenshot(form_.get(), QStringLiteral("csoportos_ugyfel_ticked"));
                     QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
                   }};
    run(QDate(2021, 3, 1));
    QCOMPARE(asked_, QStringList{QStringLiteral("Biztosan rögzíti a változásokat?")});
    QCOMPARE(shown_, QStringList{QStringLiteral("A rögzítés sikerült!")});
    QCOMPARE(pickerCalls_, 2);
    // date|client|service|worker|bno|quantity|subsidy|comment
    QCOMPARE(NaploRows(), QStringList({
                              "2021-03-05|1|3|1|9|1|1|-",
                              "2021-03-10|1|4|5|7|30|1|megtartandó",
                              "2021-03-10|2|1|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              // ticked before and after: kept with its comment
                              "2021-03-11|1|2|5|7|30|1|másnap",
                              "2021-03-20|1|5|5|7|1|1|kirándulás",
                              "2021-04-01|1|2|5|7|1|1|április",
                          }));
  }

  // Two rows of one service on a day show the tick, and saving writes
  // what the grid shows: one row while it is ticked, none once unticked.
  void cellOfTwoRows_data() {
    QTest::addColumn<int>("spaces");
    QTest::addColumn<bool>("tick");
    QTest::newRow("left as it is") << 0 << true;
    QTest::newRow("unticked") << 1 << false;
  }
  void cellOfTwoRows() {
    QFETCH(int, spaces);
    QFETCH(bool, tick);
    bool shown = false, before = false;
    picks_ << Pick{2, [&](QWidget* w) {
                     const int tan = columnOf(QStringLiteral("Tanácsadás"));
                     before = ServiceCellDelegate::Ticked(model()->index(rowOfDay(10), tan));
                     grid()->setFocus();
                     grid()->setCurrentIndex(model()->index(rowOfDay(10), tan));
                     for (int i = 0; i < spaces; ++i) QTest::keyClick(grid(), Qt::Key_Space);
                     shown = ServiceCellDelegate::Ticked(model()->index(rowOfDay(10), tan));
                     QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
                   }};
    run(QDate(2021, 3, 1));
    QVERIFY(before);
    QCOMPARE(shown, tick);
    QCOMPARE(NaploRows(false, QStringLiteral("ID_UGYFEL = 2 AND ID_SZOLGALTATAS = 3")),
             tick ? QStringList{"2021-03-10|2|3|6|5|1|1|-"} : QStringList());
  }

  // The month is asked once; every further client gets the same month,
  // also when the main window's call starts with samePeriod.
  void nextClientsKeepTheMonth() {
    QStringList labels;
    auto look = [&](QWidget* w) {
      labels << child<QLabel>(w, "labelDatum")->text() +
                    QString::number(model()->rowCount());
      QTest::keyClick(grid(), Qt::Key_Escape);
    };
    picks_ << Pick{1, look} << Pick{2, look};
    run(QDate(2024, 2, 1));
    picks_ << Pick{3, look};
    run(QDate(), true);
    QCOMPARE(choosersShown_, 1);
    QCOMPARE(pickerCalls_, 5);
    QCOMPARE(labels, QStringList({"Kovács Anna ( 111111110 ) 29", "Bíró Béla ( 123456788 ) 29",
                                  "Ács Cecília (  ) 29"}));
    QCOMPARE(form_->PeriodStart, QDate(2024, 2, 1));
    QCOMPARE(form_->PeriodEnd, QDate(2024, 2, 29));
  }

  // A save the database refuses half-way leaves every row as it was, says
  // why, and keeps the window open with its ticks.
  void refusedSaveLeavesTheDatabaseAsItWas() {
    const QString failed = Run({QStringLiteral(
        "ALTER TABLE NAPLO ADD CONSTRAINT CHK_PROBA CHECK (ID_UGYFEL <> 1 OR ID_SZOLGALTATAS <> 3)")});
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QStringList before = NaploRows(true);
    QCOMPARE(before.size(), 8);
    picks_ << Pick{1, [&](QWidget* w) {
                     press(Qt::Key_Space, rowOfDay(10), columnOf(QStringLiteral("Foglalkoztatás")));
                     press(Qt::Key_Space, rowOfDay(5), columnOf(QStringLiteral("Étkeztetés")));
                     press(Qt::Key_Space, rowOfDay(6), columnOf(QStringLiteral("Tanácsadás")));
                     QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
                     QCOMPARE(shown_.size(), 1);
                     QVERIFY(!shown_[0].contains(QStringLiteral("A rögzítés sikerült!")));
                     QVERIFY2(shown_[0].contains(QStringLiteral("CHK_PROBA")), qPrintable(shown_[0]));
                     QVERIFY(w->isVisible());
                     QCOMPARE(nonZeroCells(),
                              QStringLiteral("5:Étkeztetés=1 6:Tanácsadás=1 11:Foglalkoztatás=1"));
                     QCOMPARE(NaploRows(true), before);
                     QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
                   }};
    run(QDate(2021, 3, 1));
    QCOMPARE(windowsShown_, 1);
    QCOMPARE(NaploRows(true), before);
  }

  // The window opens with the size kept at the last closing, 798 x 534 when
  // there is none, and closing keeps the size.
  void windowSizeIsKept_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("opened");
    QTest::newRow("nothing stored yet") << QString() << QString() << QSize(798, 534);
    QTest::newRow("stored") << "900" << "600" << QSize(900, 600);
    QTest::newRow("height missing") << "900" << "" << QSize(900, 534);
    QTest::newRow("height unreadable") << "900" << "magas" << QSize(900, 534);
  }
  void windowSizeIsKept() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, opened);
    if (!width.isEmpty()) rutin::WriteRegistryValue(kSection, QStringLiteral("Szélesség"), width);
    if (!height.isEmpty())
      rutin::WriteRegistryValue(kSection, QStringLiteral("Magasság"), height);
    QList<QSize> sizes;
    auto resizeTo = [&](QSize next) {
      return [&, next](QWidget* w) {
        sizes << w->size();
        w->resize(next);
        QTest::mouseClick(child<QPushButton>(w, "btnCancel"), Qt::LeftButton);
      };
    };
    picks_ << Pick{1, resizeTo(QSize(850, 640))} << Pick{2, resizeTo(QSize(810, 550))};
    run(QDate(2021, 3, 1));
    QCOMPARE(sizes, QList<QSize>({opened, QSize(850, 640)}));
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Szélesség"), 0).toInt(), 810);
    QCOMPARE(rutin::ReadRegistryValue(kSection, QStringLiteral("Magasság"), 0).toInt(), 550);
    // The other form's values are its own.
    QCOMPARE(rutin::ReadRegistryValue(QStringLiteral("\\formGondozasCsoportosNapiAdatlap\\Form"),
                                      QStringLiteral("Szélesség"), 0).toInt(), 0);
  }

  // With the program's own client picker: the sequence ends when the
  // picker is given up by Esc or its close button, as by "Mégse", and no
  // grid opens for the client that happens to be current in the list.
  void realPickerGivenUpEndsTheSequence_data() {
    QTest::addColumn<int>("chosenFirst");  // clients chosen before giving up
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc at once") << 0 << "esc";
    QTest::newRow("close button at once") << 0 << "close";
    QTest::newRow("Esc after one client") << 1 << "esc";
    QTest::newRow("Mégse after one client") << 1 << "cancel";
  }
  void realPickerGivenUpEndsTheSequence() {
    QFETCH(int, chosenFirst);
    QFETCH(QString, how);
    TformUgyfelInput picker;
    const auto fake = Form::clientPicker;
    Form::clientPicker = [&picker] { return picker.Execute(); };
    // Each showing of the picker and of the grid window is answered here:
    // the picker chooses Bíró Béla chosenFirst times and is then given up;
    // each grid is closed by Esc. A window shown more often than that is
    // counted and given up, so a fault ends the test instead of hanging it.
    int pickers = 0, grids = 0;
    ShownDialogs answers([&](QDialog* d) {
      if (d == &picker) {
        ++pickers;
        QVERIFY(dm->cdsUgyfel->locate(QStringLiteral("ID_UGYFEL"), 2));
        if (pickers <= chosenFirst)
          QTest::mouseClick(child<QPushButton>(d, "btnOk"), Qt::LeftButton);
        else if (pickers > chosenFirst + 1)
          QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
        else if (how == QStringLiteral("esc"))
          QTest::keyClick(child<QWidget>(d, "grid"), Qt::Key_Escape);
        else if (how == QStringLiteral("close"))
          d->close();
        else
          QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
      } else if (d == form_.get()) {
        ++grids;
        QTest::keyClick(grid(), Qt::Key_Escape);
      }
    });
    answers.watch(&picker);
    answers.watch(form_.get());
    const QStringList before = NaploRows(true);
    run(QDate(2021, 3, 1));
    Form::clientPicker = fake;
    QCOMPARE(pickers, chosenFirst + 1);
    QCOMPARE(grids, chosenFirst);
    QVERIFY(!picker.isVisible());
    QCOMPARE(NaploRows(true), before);
  }

  // Cancelling the month chooser asks no client and opens nothing.
  void cancelledMonthOpensNothing() {
    whenModal([](QWidget* chooser) {
      QTest::mouseClick(child<QPushButton>(chooser, "btnCancel"), Qt::LeftButton);
    }, formIdoszakInput);
    form_->Execute(false);
    QCOMPARE(pickerCalls_, 0);
    QCOMPARE(windowsShown_, 0);
  }
  // One sequence, client after client: each save writes that client's
  // month only, Esc after ticks writes nothing, and a client picked again
  // shows what was saved for them.
  void clientAfterClientInOneSequence() {
    QStringList seen;
    auto tick = [&](int day, const char* service) {
      press(Qt::Key_Space, rowOfDay(day), columnOf(QString::fromUtf8(service)));
    };
    auto save = [&](QWidget* w) {
      QTest::mouseClick(child<QPushButton>(w, "btnOk"), Qt::LeftButton);
    };
    picks_ << Pick{1, [&](QWidget* w) {
                     tick(11, "Foglalkoztatás");
                     tick(12, "Étkeztetés");
                     save(w);
                   }}
           << Pick{2, [&](QWidget*) {
                     tick(3, "Étkeztetés");
                     QTest::keyClick(grid(), Qt::Key_Escape);
                   }}
           << Pick{1, [&](QWidget* w) {
                     seen << nonZeroCells();
                     tick(10, "Foglalkoztatás");
                     save(w);
                   }}
           << Pick{3, [&](QWidget* w) {
                     tick(1, "Étkeztetés");
                     save(w);
                   }}
           << Pick{2, [&](QWidget*) {
                     seen << nonZeroCells();
                     QTest::keyClick(grid(), Qt::Key_Escape);
                   }};
    run(QDate(2021, 3, 1));
    QCOMPARE(seen, QStringList({"10:Foglalkoztatás=1 12:Étkeztetés=1",
                                "10:Étkeztetés=1 10:Tanácsadás=2"}));
    QCOMPARE(shown_, QStringList(3, QStringLiteral("A rögzítés sikerült!")));
    // date|client|service|worker|bno|quantity|subsidy|comment
    QCOMPARE(NaploRows(), QStringList({
                              "2021-03-01|3|1|1|0|1|1|-",
                              "2021-03-10|1|4|5|7|30|1|megtartandó",
                              "2021-03-10|2|1|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              "2021-03-10|2|3|6|5|1|1|-",
                              "2021-03-12|1|1|1|9|1|1|-",
                              "2021-03-20|1|5|5|7|1|1|kirándulás",
                              "2021-04-01|1|2|5|7|1|1|április",
                          }));
  }
};

QTEST_MAIN(TestGroupEntryPerClient)
#include "tst_gondozascsoportosugyfeladatlap.moc"
