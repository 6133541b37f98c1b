// The care diary on a large year: reading it is bounded by the database
// (the layer beside a plain forward-only fetch of the same statement), and
// the steps on rows already in memory (filters, sort orders, search, sums)
// read nothing from the database and stay far below the time of reading.
//
// 100,000 rows by default; NAPLO_PERF_ROWS=500000 measures the size of a
// busy year. The figures are printed.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>
#include <memory>

#include "DiaryTestData.h"
#include "DmFixture.h"
#include "Informacio.h"
#include "Naplo.h"
#include "Udm.h"

using namespace diarytest;

namespace {

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

}  // namespace

class TstNaploPerf : public QObject {
  Q_OBJECT

  std::unique_ptr<Tdm> dm_;
  std::unique_ptr<TformNaplo> form_;
  int rows_ = 100000;
  const int clients_ = 5000;

  double RawFetch() {
    QSqlQuery q(dm->database());
    q.setForwardOnly(true);
    platform::prepareWithParams(q, dm->cdsNaplo->commandText(), dm->cdsNaplo->params());
    QElapsedTimer t;
    t.start();
    q.exec();
    const int columns = q.record().count();
    while (q.next())
      for (int c = 0; c < columns; ++c) q.value(c);
    return Ms(t);
  }

  // Records the connection has read from tables so far.
  qint64 Reads() {
    return dm->SelectValue(QStringLiteral(
                               "SELECT R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM "
                               "MON$ATTACHMENTS A JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = "
                               "A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                           0)
        .toLongLong();
  }

 private Q_SLOTS:
  void initTestCase() {
    watchModals(900);
    rows_ = qEnvironmentVariableIntValue("NAPLO_PERF_ROWS");
    if (rows_ <= 0) rows_ = 100000;
    dm_ = testdb::openDm(testdb::copyOfUpgraded(QStringLiteral("naploperf")));
    Seed();
    const int year = QDate::currentDate().year();
    QElapsedTimer t;
    t.start();
    Exec(QStringLiteral(
             "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
             "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULONEV, TAJSZAM, BELEPES, NEME) "
             "VALUES (10000 + :I, 100 + :I, 'Ügyfél ' || MOD(:I * 7919, %1) || ' Ödön', "
             "'Anya ' || :I, LPAD(:I, 9, '0'), DATE '2015-01-01', MOD(:I, 2)); "
             "I = I + 1; END END")
             .arg(clients_));
    Exec(QStringLiteral(
             "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
             "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
             "MENNYISEG) VALUES (10001 + MOD(:I, %2), 901 + 2 * MOD(:I, 2), 901 + MOD(:I, 3), "
             "901 + MOD(:I, 2), DATEADD(MOD(:I, 365) DAY TO DATE '%3-01-01'), 15 + MOD(:I, 90)); "
             "I = I + 1; END END")
             .arg(rows_)
             .arg(clients_)
             .arg(year));
    std::printf("data: %d clients, %d care rows this year (filled in %.0f ms)\n", clients_ + 4,
                rows_, Ms(t));
    dm->cdsUgyfel->refresh();
    TformInformacio::interceptor = [](const QString& t) { qWarning("shown: %s", qPrintable(t)); };
    form_ = std::make_unique<TformNaplo>();
  }
  void cleanupTestCase() {
    TformInformacio::interceptor = nullptr;
    form_.reset();
    dm_.reset();
  }

  void aYearOfRows() {
    double raw = 0, open = 0, worst = 0;
    QStringList figures;
    int listed = 0, recordsRead = -1;
    whenModal("TformNaplo", [&](QWidget* w) {
      listed = dm->cdsNaplo->recordCount();
      RawFetch();  // warm cache for both figures
      raw = RawFetch();
      QElapsedTimer t;
      t.start();
      form_->ApplyParams();
      open = Ms(t);

      const qint64 idle = Reads();
      const qint64 before = Reads();
      const qint64 probe = before - idle;  // what one look costs
      auto step = [&](const QString& what, const std::function<void()>& f) {
        QElapsedTimer s;
        s.start();
        f();
        const double ms = Ms(s);
        worst = std::max(worst, ms);
        figures << QStringLiteral("%1: %2 ms").arg(what).arg(ms, 0, 'f', 1);
      };
      // One step per letter typed: each letter that moves the choice
      // filters anew.
      auto pick = [&](const char* name, const QString& letters) {
        auto* c = child<QComboBox>(w, name);
        c->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 20);
        for (const QChar ch : letters)
          step(QStringLiteral("filter %1 '%2'").arg(QLatin1String(name), ch),
               [&] { QTest::keyClick(c, ch.toLatin1()); });
      };
      pick("comboAlkalmazott", QStringLiteral("Kov"));
      pick("comboSzolgaltatas", QStringLiteral("Teszt"));
      pick("comboBNO", QStringLiteral("Sch"));
      pick("comboUgyfel", QStringLiteral("Kov"));
      pick("comboUgyfel", QStringLiteral("-"));
      pick("comboBNO", QStringLiteral("-"));
      auto* order = child<QComboBox>(w, "comboSorrend");
      order->setFocus();
      for (int i = 1; i <= 5; ++i)
        step(QStringLiteral("sort order %1").arg(i), [&] { QTest::keyClick(order, Qt::Key_Down); });
      auto* grid = child<QTableView>(w, "grid");
      grid->setFocus();
      step(QStringLiteral("search 'kov' typed in the grid"),
           [&] { QTest::keyClicks(grid, QStringLiteral("kov")); });
      step(QStringLiteral("scroll to the end"), [&] { QTest::keyClick(grid, Qt::Key_End); });
      recordsRead = int(Reads() - before - probe);
    });
    form_->Execute(0);
    std::printf("diary rows listed: %d\n", listed);
    std::printf("raw fetch of the year: %.0f ms; diary read again: %.0f ms (%.2fx)\n", raw, open,
                open / raw);
    for (const QString& f : figures) std::printf("  %s\n", qPrintable(f));
    QCOMPARE(listed, rows_);
    // Reading is the database's work; the layer adds its share on top.
    QVERIFY2(open < raw * 2.0 + 500, qPrintable(QStringLiteral("%1 vs %2").arg(open).arg(raw)));
    // Steps in memory: nothing read from the database, and quick.
    QCOMPARE(recordsRead, 0);
    // No step in memory comes near the time of reading the rows: a query
    // per row, or work growing faster than the rows, would (the bound
    // leaves room for a busy machine; the figures above are the measure).
    QVERIFY2(worst < 1000.0 * rows_ / 100000.0, qPrintable(figures.join(u'\n')));
  }
};

QTEST_MAIN(TstNaploPerf)
#include "tst_naplo_perf.moc"
