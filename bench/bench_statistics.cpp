// Times the general query on a database of realistic size: 20,000 clients
// and 500,000 care rows in 2025, with birth dates, name changes, age
// ranges and rows not taken into account added for the statistics. For
// each breakdown it prints the two statements (the grouped one and the
// count of clients) fetched with a plain forward-only query beside the
// program's run of the same query: the count through dm, cdsStat opened
// from the statement, its columns shaped, its order set and the totals
// walked, as the query form and its result window do.
//
//   ninja -C build bench_statistics && build/bin/bench_statistics [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "BenchData.h"
#include "ClientDataSet.h"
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

void Run(Tdm& m, const Case& c) {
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
  result.close();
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
      {"by age range", AgeRange, -1, 0},
      {"by service and worker", Service, Worker, 0},
      {"by worker and quarter", Worker, Quarter, 0},
  };
  for (const Case& c : cases) Run(*m, c);
  std::printf("load average at end: %s\n", qPrintable(bench::LoadAverage()));
  return 0;
}
