// Times the shared datasets on a database of realistic size: 20,000
// clients and 500,000 care rows in one year. Prints the raw fetch of each
// statement with a plain forward-only query beside the datasets' figures.
//
//   ninja -C build bench_datasets && build/bin/bench_datasets [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchData.h"
#include "Rutin.h"
#include "Udm.h"

using bench::Line;
using bench::ms;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  auto m = bench::FilledDatabase(bench::SizeFromArgs(argc, argv));
  QElapsedTimer t;

  platform::SqlParams none;
  platform::SqlParams clientParams;
  clientParams.set("BNO", 0);
  // Both figures on a warm cache: the statement runs once before either.
  bench::RawFetch(*m, m->cdsUgyfel->commandText(), clientParams);
  const double rawClients = bench::RawFetch(*m, m->cdsUgyfel->commandText(), clientParams);
  t.restart();
  m->cdsUgyfel->setParam("BNO", 0);
  m->cdsUgyfel->refresh();
  const double cdsClients = ms(t);
  Line("clients: raw fetch", rawClients);
  Line("clients: open cdsUgyfel", cdsClients);
  Line("clients: ratio", cdsClients / rawClients, "x");

  platform::SqlParams year;
  year.set("DATUM1", QDate(2025, 1, 1));
  year.set("DATUM2", QDate(2025, 12, 31));
  year.set("VANELLATAS1", 0);
  year.set("VANELLATAS2", 0);
  year.set("ELLATAS1", QVariant(QMetaType(QMetaType::QDate)));
  year.set("ELLATAS2", QVariant(QMetaType(QMetaType::QDate)));
  bench::RawFetch(*m, m->cdsNaplo->commandText(), year);
  const double rawDiary = bench::RawFetch(*m, m->cdsNaplo->commandText(), year);
  platform::ClientDataSet* n = m->cdsNaplo;
  for (const auto& p : year.list()) n->setParam(p.name, p.value);
  t.restart();
  rutin::OpenOrRefresh(*n);
  const double cdsDiary = ms(t);
  Line("diary: raw fetch of a year", rawDiary);
  Line("diary: open cdsNaplo for a year (incl. names on a date)", cdsDiary);
  Line("diary: ratio", cdsDiary / rawDiary, "x");
  {
    // The same fetch without the client names on a date, to tell the
    // layer's share from the handler's.
    auto calc = [m = m.get()](platform::ClientDataSet& ds) { m->cdsNaploCalcFields(ds); };
    n->setOnCalcFields(nullptr);
    t.restart();
    n->refresh();
    Line("diary: refresh without the names on a date", ms(t));
    n->setOnCalcFields(calc);
    t.restart();
    n->refresh();
    Line("diary: refresh with them", ms(t));
  }
  std::printf("diary rows: %d\n", n->recordCount());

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
  return 0;
}
