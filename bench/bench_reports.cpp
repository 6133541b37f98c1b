// Times the report launchers of the main window up to the prepared pages
// on the benchmark database (20,000 clients, 500,000 care rows in 2025):
// report 1 for the year, report 2 for the year, report 3 for a month and
// the event diary (report 9) for the first half-year. Beside each: the
// plain database work of the same report, the same procedures and
// statements with the same parameters fetched with a forward-only query,
// and the share of it the launcher and the report engine add. Each report
// runs in turns (3 by default) with its plain work; the best of each side
// is printed, so the share stays readable on a busy machine.
//
//   ninja -C build bench_reports && build/bin/bench_reports [clients] [rows] [turns]

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "BenchData.h"
#include "ClientDataSet.h"
#include "Idoszakinput.h"
#include "Informacio.h"
#include "Nyomtatasbeallit.h"
#include "Pleasewait.h"
#include "Riportinditok.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "report/Report.h"

using bench::Line;
using bench::ms;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Reads every value of every row of a prepared, executed query.
int drain(QSqlQuery& q) {
  int rows = 0;
  const int columns = q.record().count();
  while (q.next()) {
    ++rows;
    for (int c = 0; c < columns; ++c) q.value(c);
  }
  return rows;
}

QSqlQuery prepared(Tdm& m, const QString& sql) {
  QSqlQuery q(m.database());
  q.setForwardOnly(true);
  q.prepare(sql);
  return q;
}

// The answers a user gives: the period typed into the chooser, "Tovább" in
// the print dialog (to the screen: the pages are taken before the preview).
struct User {
  QDate from, to;
  QElapsedTimer clock;
  double printAnswered = 0;  // ms from the launcher's start
  double pagesReady = 0;
  int pages = 0;
  int rows = 0;  // of the report's main list: clients, or diary rows
  QTimer poll;

  User() {
    QObject::connect(&poll, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || !w->isVisible()) return;
      if (w == formIdoszakInput) {
        formIdoszakInput->pickerDatum1->setDate(from);
        if (to.isValid()) formIdoszakInput->pickerDatum2->setDate(to);
        w->findChild<QPushButton*>(S("btnOk"))->click();
      } else if (w == formNyomtatasBeallit) {
        printAnswered = ms(clock);
        w->findChild<QPushButton*>(S("bRendben"))->click();
      }
    });
    poll.start(1);
    TformNyomtatasBeallit::outputInterceptor = [this](platform::report::Report& r, int) {
      pagesReady = ms(clock);
      pages = r.pageCount();
      for (platform::ClientDataSet* ds : {dml->cdsRadezidtt, dml->cdsGondozasNegyedev})
        if (ds->isActive() && ds->recordCount() > 0) rows = ds->recordCount();
      return true;
    };
  }
  // Runs a launcher; returns its milliseconds up to the prepared pages.
  double run(const std::function<void()>& launcher, const QDate& a, const QDate& b) {
    from = a;
    to = b;
    pages = 0;
    rows = 0;
    clock.start();
    launcher();
    return pagesReady;
  }
};

// The best of a report's turns: the plain work's fastest run, and the
// launcher's fastest run with what it took to get there.
struct Best {
  double plain = std::numeric_limits<double>::max();
  double total = std::numeric_limits<double>::max();
  double printAnswered = 0;
  double pagesReady = 0;
  int pages = 0;
  int rows = 0;
};

// The plain work once to warm the cache, then the plain work and the
// launcher by turns.
Best BestOfTurns(int turns, const std::function<double()>& raw, User& user,
                 const std::function<void()>& launcher, const QDate& from, const QDate& to) {
  Best best;
  raw();
  for (int i = 0; i < turns; ++i) {
    best.plain = std::min(best.plain, raw());
    const double total = user.run(launcher, from, to);
    if (total < best.total) {
      best.total = total;
      best.printAnswered = user.printAnswered;
      best.pagesReady = user.pagesReady;
      best.pages = user.pages;
      best.rows = user.rows;
    }
  }
  return best;
}

void report(const char* what, const Best& b) {
  std::printf("\n%s: %d pages\n", what, b.pages);
  if (b.rows > 0) std::printf("  rows listed: %d\n", b.rows);
  Line("  plain database work", b.plain);
  Line("  launcher to the print dialog", b.printAnswered);
  Line("  engine (data walk and pages)", b.pagesReady - b.printAnswered);
  if (b.rows > 0)
    Line("  engine per 1,000 rows", 1000.0 * (b.pagesReady - b.printAnswered) / b.rows);
  bench::Pair("  launcher and engine together", b.plain, b.total);
  Line("  added to the database work", b.plain > 0 ? 100.0 * (b.total - b.plain) / b.plain : 0,
       "%");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const int turns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  auto m = bench::FilledDatabase(bench::SizeFromArgs(argc, argv), "bench_reports");
  QElapsedTimer t;
  t.start();
  // What the reports read besides the care rows: every fiftieth client
  // admitted in 2025, every tenth discharged in 2025, every seventh not
  // subsidised in the second quarter (two diary rows), the codes' periods,
  // and a waiting list of 300.
  m->ExecSql(S("UPDATE UGYFEL SET BELEPES = DATEADD(MOD(ID_UGYFEL, 300) DAY TO DATE '2025-01-01') "
               "WHERE MOD(ID_UGYFEL, 50) = 0"));
  m->ExecSql(S("UPDATE UGYFEL SET KILEPES = DATEADD(MOD(ID_UGYFEL, 365) DAY TO DATE '2025-01-01') "
               "WHERE MOD(ID_UGYFEL, 10) = 0"));
  m->ExecSql(S("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) SELECT ID_UGYFEL, "
               "0, DATE '2025-04-01', DATE '2025-06-30' FROM UGYFEL WHERE MOD(ID_UGYFEL, 7) = 0"));
  m->ExecSql(S("UPDATE UGYFELBNO SET KEZDET = (SELECT BELEPES FROM UGYFEL U WHERE U.ID_UGYFEL = "
               "UGYFELBNO.ID_UGYFEL)"));
  m->ExecSql(S("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
               "INSERT INTO UGYFEL2 (ID_UGYFEL2, NEV) VALUES (:I, 'Várakozó ' || :I); "
               "I = I + 1; END END"));
  Line("admissions, discharges, periods, waiting list", ms(t));

  Tdml l(m.get());
  dml = &l;
  Tdmfr fr;
  dmfr = &fr;
  l.DataModuleCreate();
  QWidget owner;
  formIdoszakInput = new TformIdoszakInput(&owner);
  formPleaseWait = new TformPleaseWait(&owner);
  formNyomtatasBeallit = new TformNyomtatasBeallit(&owner);
  TformInformacio::interceptor = [](const QString& text) {
    std::printf("message: %s\n", qPrintable(text));
  };
  QApplication::setQuitOnLastWindowClosed(false);
  User user;
  Tdm& db = *m;
  const QDate y1(2025, 1, 1), y2(2025, 12, 31);

  std::printf("load average: %s; each report %d turns, the best of each side\n",
              qPrintable(bench::LoadAverage()), turns);
  {
    const auto raw = [&] {
      QElapsedTimer w;
      w.start();
      QSqlQuery clients(db.database());
      clients.setForwardOnly(true);
      platform::SqlParams period;
      period.set(S("DATUM1"), y1, QMetaType::QDate);
      period.set(S("DATUM2"), y2, QMetaType::QDate);
      platform::prepareWithParams(clients, dml->cdsRadezidtt->commandText(), period);
      clients.exec();
      QList<int> ids;
      while (clients.next()) ids << clients.value(0).toInt();
      QSqlQuery hours = prepared(db, S("SELECT * FROM GET_RADEZIDI_ORASZAM(?, ?, ?, 0) ORDER BY R_SORREND"));
      for (int id : ids) {
        hours.bindValue(0, y1);
        hours.bindValue(1, y2);
        hours.bindValue(2, id);
        hours.exec();
        drain(hours);
      }
      QSqlQuery all = prepared(db, S("SELECT * FROM GET_RADEZIDI_ORASZAM(?, ?, 0, 0) ORDER BY R_SORREND"));
      all.addBindValue(y1);
      all.addBindValue(y2);
      all.exec();
      drain(all);
      QSqlQuery services = prepared(db, S("SELECT * FROM SZOLGALTATAS ORDER BY SORREND"));
      services.exec();
      drain(services);
      return ms(w);
    };
    report("report 1, care hours per client, 2025",
           BestOfTurns(turns, raw, user, riportinditok::Gondozsirkgondozottanknt1Click, y1, y2));
  }
  {
    const auto raw = [&] {
      QElapsedTimer w;
      w.start();
      QSqlQuery hours = prepared(db, S("SELECT * FROM GET_RADEZIDI_ORASZAM(?, ?, 0, 1) ORDER BY R_SORREND"));
      for (const riportinditok::MonthRow& month : riportinditok::MonthRows(y1, y2)) {
        hours.bindValue(0, month.first);
        hours.bindValue(1, month.last);
        hours.exec();
        drain(hours);
      }
      hours.bindValue(0, y1);
      hours.bindValue(1, y2);
      hours.exec();
      drain(hours);
      QSqlQuery services = prepared(db, S("SELECT * FROM SZOLGALTATAS ORDER BY SORREND"));
      services.exec();
      drain(services);
      return ms(w);
    };
    report("report 2, care hours by month, 2025",
           BestOfTurns(turns, raw, user, riportinditok::Radezidsirkvessszestje1Click, y1, y2));
  }
  {
    // one day is chosen; the report runs to today: December 2025 is the
    // month of care in it
    const QDate from(2025, 12, 1), today = QDate::currentDate();
    const auto raw = [&] {
      QElapsedTimer w;
      w.start();
      QSqlQuery services = prepared(db, S("SELECT * FROM SZOLGALTATAS ORDER BY SORREND"));
      services.exec();
      QList<int> ids;
      while (services.next()) ids << services.value(0).toInt();
      QSqlQuery minutes = prepared(db, S("SELECT * FROM GET_RADEZIDK_ORASZAMA(?, ?, ?) ORDER BY R_SORREND"));
      for (int id : ids + QList<int>{0}) {
        minutes.bindValue(0, from);
        minutes.bindValue(1, today);
        minutes.bindValue(2, id);
        minutes.exec();
        drain(minutes);
      }
      QSqlQuery workers = prepared(db, dml->cdsAlkalmazott->commandText());
      workers.exec();
      drain(workers);
      return ms(w);
    };
    report("report 3, care minutes per service and worker, December 2025",
           BestOfTurns(turns, raw, user, riportinditok::Gondozsirknapisszestje1Click, from, QDate()));
  }
  {
    const QDate h1(2025, 1, 1), h2(2025, 6, 30);
    platform::SqlParams period;
    period.set(S("DATUM1"), h1, QMetaType::QDate);
    period.set(S("DATUM2"), h2, QMetaType::QDate);
    const QString sql = dml->cdsGondozasNegyedev->commandText();
    const auto raw = [&] { return bench::RawFetch(db, sql, period); };
    report("report 9, event diary, first half of 2025",
           BestOfTurns(turns, raw, user, riportinditok::Gondozsisesemnynapl1Click, h1, h2));
  }
  std::printf("\nload average at the end: %s\n", qPrintable(bench::LoadAverage()));
  TformNyomtatasBeallit::outputInterceptor = nullptr;
  TformInformacio::interceptor = nullptr;
  return 0;
}
