// Times the shared datasets on a database of realistic size: 20,000
// clients and 500,000 care rows in one year. Prints the raw fetch of each
// statement with a plain forward-only query beside the datasets' figures.
// The machine is shared and its load varies: each open is measured several
// times, the plain fetch and the dataset taking turns, and the best of each
// is printed, so that the ratio compares like with like.
//
//   ninja -C build bench_datasets && build/bin/bench_datasets [clients] [rows] [repeats]

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

#include "BenchData.h"
#include "DataSetModel.h"
#include "Rutin.h"
#include "Udm.h"

using bench::Line;
using bench::ms;
using bench::Pair;

namespace {

// The best of `repeats` timings of each of two steps run by turns.
std::pair<double, double> BestOfTurns(int repeats, const std::function<double()>& first,
                                      const std::function<double()>& second) {
  double a = std::numeric_limits<double>::max(), b = a;
  for (int i = 0; i < repeats; ++i) {
    a = std::min(a, first());
    b = std::min(b, second());
  }
  return {a, b};
}

double Timed(const std::function<void()>& step) {
  QElapsedTimer t;
  t.start();
  step();
  return ms(t);
}

// What a grid asks for to paint its first page: the row count and the
// display text of each visible cell of the first rows.
void PaintFirstPage(platform::DataSetModel& model, int rows) {
  const int n = std::min(rows, model.rowCount());
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  auto m = bench::FilledDatabase(bench::SizeFromArgs(argc, argv));
  std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
  std::printf("%-52s %13s %13s %7s\n", "step (best of turns)", "plain fetch", "dataset", "ratio");
  QElapsedTimer t;

  // ---- the client register
  platform::SqlParams clientParams;
  clientParams.set("BNO", 0);
  platform::ClientDataSet* u = m->cdsUgyfel;
  u->setParam("BNO", 0);
  const QString clientSql = u->commandText();
  bench::RawFetch(*m, clientSql, clientParams);  // both on a warm cache
  const auto [rawClients, cdsClients] = BestOfTurns(
      2 * repeats, [&] { return bench::RawFetch(*m, clientSql, clientParams); },
      [&] {
        u->close();
        return Timed([&] { rutin::OpenOrRefresh(*u); });
      });
  Pair("open the client register (cdsUgyfel)", rawClients, cdsClients);

  // ---- the diary of a year
  platform::SqlParams year;
  year.set("DATUM1", QDate(2025, 1, 1));
  year.set("DATUM2", QDate(2025, 12, 31));
  year.set("VANELLATAS1", 0);
  year.set("VANELLATAS2", 0);
  year.set("ELLATAS1", QVariant(QMetaType(QMetaType::QDate)));
  year.set("ELLATAS2", QVariant(QMetaType(QMetaType::QDate)));
  platform::ClientDataSet* n = m->cdsNaplo;
  for (const auto& p : year.list()) n->setParam(p.name, p.value);
  const QString diarySql = n->commandText();
  bench::RawFetch(*m, diarySql, year);
  const auto [rawDiary, cdsDiary] = BestOfTurns(
      repeats, [&] { return bench::RawFetch(*m, diarySql, year); },
      [&] {
        n->close();
        return Timed([&] { rutin::OpenOrRefresh(*n); });
      });
  Pair("open the diary for a year (cdsNaplo, names on a date)", rawDiary, cdsDiary);

  // The diary read again after a save, with and without the names on a
  // date (the handler's share).
  const auto [rawAgain, cdsAgain] =
      BestOfTurns(repeats, [&] { return bench::RawFetch(*m, diarySql, year); },
                  [&] { return Timed([&] { n->refresh(); }); });
  Pair("refresh the diary (names on a date)", rawAgain, cdsAgain);
  {
    auto calc = [mm = m.get()](platform::ClientDataSet& ds) { mm->cdsNaploCalcFields(ds); };
    n->setOnCalcFields(nullptr);
    const auto [rawPlain, cdsPlain] =
        BestOfTurns(repeats, [&] { return bench::RawFetch(*m, diarySql, year); },
                    [&] { return Timed([&] { n->refresh(); }); });
    Pair("refresh the diary without the names on a date", rawPlain, cdsPlain);
    n->setOnCalcFields(calc);
    n->refresh();
  }

  // The diary's first page: the grid's model over the dataset, from the
  // start of the open until the first page's cells can be painted, beside
  // the plain query's first rows (the database sorts the year before it
  // hands over the first row).
  {
    constexpr int kPageRows = 40;
    platform::DataSetModel model(n);
    const auto [rawFirst, cdsFirst] = BestOfTurns(
        repeats, [&] { return bench::RawFetch(*m, diarySql, year, kPageRows); },
        [&] {
          n->close();
          return Timed([&] {
            rutin::OpenOrRefresh(*n);
            PaintFirstPage(model, kPageRows);
          });
        });
    Pair("diary: first page painted after opening", rawFirst, cdsFirst);
    Line("diary: the whole open, for comparison", cdsDiary);
  }
  std::printf("diary rows: %d\n", n->recordCount());

  // ---- steps in memory
  t.restart();
  m->cdsUgyfel->setIndexName("bySzuletesinev");
  Line("clients: switch index", ms(t));
  t.restart();
  m->cdsUgyfel->setIndexName("byNev");
  Line("clients: switch index back", ms(t));
  t.restart();
  m->cdsUgyfel->locate("NEV", QString("ügyfél 1999"), m->LocateSearch);
  Line("clients: partial Locate", ms(t));
  t.restart();
  n->setIndexName("byUgyfel");
  Line("diary: switch index (date, client name)", ms(t));
  t.restart();
  n->setFilter("ID_SZOLGALTATAS = 102 AND MENNYISEG > 50");
  n->setFiltered(true);
  Line("diary: filter text", ms(t));
  std::printf("diary rows passing the filter: %d\n", n->recordCount());
  n->setFiltered(false);

  t.restart();
  n->first();
  for (int i = 0; i < 1000 && !n->eof(); ++i) {
    n->edit();
    n->fieldByName("MENNYISEG").setValue(30.0 + i % 7);
    n->post();
    n->next();
  }
  Line("diary: 1,000 edits in memory", ms(t));
  t.restart();
  const int errors = n->applyUpdates(-1);
  Line("diary: apply 1,000 edits", ms(t));
  if (errors) std::printf("apply errors: %d (%s)\n", errors, qPrintable(n->lastError()));

  QTemporaryDir dir;
  t.restart();
  m->WriteExcelFile(*m->cdsUgyfel, dir.filePath("gondozottak.xls"));
  Line("export of the clients to .xls", ms(t));
  std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
  return 0;
}
