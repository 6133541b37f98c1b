// Times the general query on a database of realistic size: 20,000 clients
// and 500,000 care rows in 2025, with birth dates, name changes, age
// ranges and rows not taken into account added for the statistics. For
// each breakdown it prints the two statements (the grouped one and the
// count of clients) fetched with a plain forward-only query beside the
// program's run of the same query: the count through dm, cdsStat opened
// from the statement, its columns shaped, its order set and the totals
// walked, as the query form and its result window do; and the database's
// plan of the grouped statement. At the end each breakdown's time beside
// the time by month, the cheapest statement over the same care rows: a
// breakdown whose time grows faster than the care rows (a join looked up
// once per client through every care row of the period, a function called
// for every care row) stands out there as a growing ratio.
//
//   ninja -C build bench_statistics && build/bin/bench_statistics [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "BenchData.h"
#include "ClientDataSet.h"
#include "QueryPlan.h"
#include "StatisztikaSql.h"
#include "Udm.h"

using bench::Line;
using bench::ms;
using statisztika::Filters;

namespace {

// What the statistics read beyond the common fill.
void AddStatisticsData(Tdm& m) {
  QElapsedTimer t;
  t.start();
  // Birth dates from 1930 to 2004, so every age range has clients.
  m.ExecSql(QStringLiteral(
      "UPDATE UGYFEL SET SZULETESIIDO = DATEADD(MOD(ID_UGYFEL * 37, 27000) DAY TO DATE "
      "'1930-01-01')"));
  // Every twentieth client changed name in the middle of the year.
  m.ExecSql(QStringLiteral(
      "INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, IDOPONT) "
      "SELECT 1, ID_UGYFEL, 1, 'Előző ' || NEV, DATE '2025-06-15', TIME '10:00:00' FROM UGYFEL "
      "WHERE MOD(ID_UGYFEL, 20) = 0"));
  m.ExecSql(QStringLiteral(
      "EXECUTE BLOCK AS BEGIN "
      "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
      "VALUES (901, 'Fiatal felnőtt', 18, 39); "
      "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
      "VALUES (902, 'Középkorú', 40, 64); "
      "INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) "
      "VALUES (903, 'Idős', 65, 120); END"));
  // One care row in seven is not taken into account.
  m.ExecSql(QStringLiteral(
      "UPDATE NAPLO SET TAMOGATAS = CASE WHEN MOD(ID_NAPLO, 7) = 0 THEN 0 ELSE 1 END"));
  Line("adding birth dates, names, age ranges, subsidy", ms(t));
}

struct Case {
  const char* what;
  int breakdown1;
  int breakdown2;  // -1: none
  int sex;         // a client-attribute filter
};

// Runs the case as the program does, the best of a few turns; returns the
// program's time in ms.
double Run(Tdm& m, const Case& c) {
  Filters f;
  f.periodStart = QDate(2025, 1, 1);
  f.periodEnd = QDate(2025, 12, 31);
  f.breakdown1 = c.breakdown1;
  f.secondChecked = c.breakdown2 >= 0;
  f.breakdown2 = std::max(c.breakdown2, 0);
  f.sex = c.sex;
  f.sexText = c.sex == 2 ? QStringLiteral("nő") : QString();
  const statisztika::Query q = statisztika::BuildQuery(f);

  const platform::SqlParams none;
  // Both figures on a warm cache: the statements run once before either.
  // Statements of a few seconds are timed three times and the best time
  // is taken, as the machine is shared; the long ones once.
  const double first = bench::RawFetch(m, q.sql, none);
  const int tries = first < 20000 ? 3 : 1;
  double raw = 0, program = 0, opened = 0, shaped = 0, total = 0;
  int clients = 0;
  platform::ClientDataSet& result = *m.cdsStat;
  for (int i = 0; i < tries; ++i) {
    const double r = bench::RawFetch(m, q.sql, none) + bench::RawFetch(m, q.countSql, none);
    if (i == 0 || r < raw) raw = r;

    QElapsedTimer t;
    t.start();
    clients = m.SelectValue(q.countSql, 0).toInt();
    result.close();
    result.setIndexName(QString());
    result.setCommandText(q.sql);
    result.open();
    const double o = ms(t);
    QElapsedTimer own;
    own.start();
    statisztika::ShapeColumns(result, f.breakdown1, q.secondBreakdown, f.breakdown2);
    result.setIndexName(q.secondBreakdown ? QStringLiteral("byNev2") : QStringLiteral("byNev"));
    total = 0;
    const int minutes = result.fieldIndex(QStringLiteral("MENNYI"));
    for (int pos = 0; pos < result.recordCount(); ++pos)
      total += result.valueAt(pos, minutes).toDouble();
    result.first();
    const double sh = ms(own);
    const double p = ms(t);
    if (i == 0 || p < program) {
      program = p;
      opened = o;
      shaped = sh;
    }
    if (i + 1 < tries) result.close();
  }
  bench::Pair(c.what, raw, program);
  std::printf("    %d rows, %d clients, %.0f minutes; the form's own work %.1f ms "
              "(opening %.1f ms)\n",
              result.recordCount(), clients, total, shaped, opened);
  try {
    std::printf("    %s\n", qPrintable(queryplan::Plan(m.database(), q.sql)));
  } catch (const std::exception& e) {
    std::printf("    no plan: %s\n", e.what());
  }
  result.close();
  return program;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Each line as it comes: some statements take minutes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  auto m = bench::FilledDatabase(bench::SizeFromArgs(argc, argv));
  AddStatisticsData(*m);
  std::printf("load average at start: %s\n", qPrintable(bench::LoadAverage()));
  std::printf("%-52s %13s %13s %7s\n", "a year of 2025", "plain fetch", "program", "ratio");

  using namespace statisztika;
  const Case cases[] = {
      {"by service", Service, -1, 0},
      {"by worker", Worker, -1, 0},
      {"by code", Bno, -1, 0},
      {"by client (names on the period end)", Client, -1, 0},
      {"by month", Month, -1, 0},
      {"by quarter", Quarter, -1, 0},
      {"by day", Day, -1, 0},
      {"by service, women only (client attributes)", Service, -1, 2},
      {"by sex", Sex, -1, 0},
      {"by status (new or old)", Status, -1, 0},
      {"by age range", AgeRange, -1, 0},
      {"by client and quarter", Client, Quarter, 0},
      {"by code and client", Bno, Client, 0},
      {"by service and worker", Service, Worker, 0},
      {"by worker and quarter", Worker, Quarter, 0},
  };
  std::vector<double> times;
  double byMonth = 0;
  for (const Case& c : cases) {
    times.push_back(Run(*m, c));
    if (c.breakdown1 == Month && c.breakdown2 < 0) byMonth = times.back();
  }
  std::printf("load average at end: %s\n", qPrintable(bench::LoadAverage()));

  // Each breakdown beside the one by month. Aims: every breakdown within
  // 5 times the month's, the quarter alone within 1.5 times.
  std::printf("\n%-52s %13s %9s %7s\n", "beside the breakdown by month", "program", "x month",
              "aim");
  for (size_t i = 0; i < times.size(); ++i) {
    const Case& c = cases[i];
    const double aim = c.breakdown1 == Quarter && c.breakdown2 < 0 ? 1.5 : 5.0;
    const double ratio = byMonth > 0 ? times[i] / byMonth : 0.0;
    std::printf("%-52s %10.1f ms %8.2fx %6.1fx%s\n", c.what, times[i], ratio, aim,
                ratio > aim ? "  over the aim" : "");
  }
  return 0;
}
