// Times the shared datasets on a database of realistic size: 20,000
// clients and 500,000 care rows in one year. Prints the raw fetch of each
// statement with a plain forward-only query beside the datasets' figures.
//
//   ninja -C build bench_datasets && build/bin/bench_datasets [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

#include "DmFixture.h"
#include "Rutin.h"
#include "Udm.h"

namespace {
double ms(QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

double rawFetch(Tdm& m, const QString& sql, const platform::SqlParams& params) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(m.database());
  q.setForwardOnly(true);
  platform::prepareWithParams(q, sql, params);
  q.exec();
  const int columns = q.record().count();
  while (q.next())
    for (int c = 0; c < columns; ++c) q.value(c);
  return ms(t);
}

void line(const char* what, double value, const char* unit = "ms") {
  std::printf("%-52s %10.1f %s\n", what, value, unit);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const int clients = argc > 1 ? atoi(argv[1]) : 20000;
  const int rows = argc > 2 ? atoi(argv[2]) : 500000;
  std::printf("data: %d clients, %d care rows in 2025\n", clients, rows);

  const QString file = testdb::copyOfUpgraded("bench");
  auto m = testdb::openDm(file);
  QElapsedTimer t;
  t.start();
  m->ExecSql(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
      "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (1, 'F20', 'Skizofrénia'); "
      "INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (2, 'F32', 'Depresszió'); "
      "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (1, 'Gondozó Gáspár'); "
      "INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (2, 'Segítő Sára'); "
      "WHILE (I <= %1) DO BEGIN "
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, TAJSZAM, BELEPES, NEME) "
      "VALUES (:I, :I, 'Ügyfél ' || (MOD(:I * 7919, %1)) || ' Ödön', 'Született ' || :I, "
      "'Anya ' || :I, LPAD(:I, 9, '0'), DATEADD(MOD(:I, 3000) DAY TO DATE '2015-01-01'), MOD(:I, 2)); "
      "INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO) VALUES (:I, 1 + MOD(:I, 2)); "
      "I = I + 1; END END")
                .arg(clients));
  m->ExecSql(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1 + MOD(:I, %2), 1 + MOD(:I, 2), 1 + MOD(:I, 2), 100 + MOD(:I, 5), "
      "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), 15 + MOD(:I, 90)); "
      "I = I + 1; END END")
                .arg(rows)
                .arg(clients));
  line("filling the database", ms(t));

  platform::SqlParams none;
  platform::SqlParams clientParams;
  clientParams.set("BNO", 0);
  // Both figures on a warm cache: the statement runs once before either.
  rawFetch(*m, m->cdsUgyfel->commandText(), clientParams);
  const double rawClients = rawFetch(*m, m->cdsUgyfel->commandText(), clientParams);
  t.restart();
  m->cdsUgyfel->setParam("BNO", 0);
  m->cdsUgyfel->refresh();
  const double cdsClients = ms(t);
  line("clients: raw fetch", rawClients);
  line("clients: open cdsUgyfel", cdsClients);
  line("clients: ratio", cdsClients / rawClients, "x");

  platform::SqlParams year;
  year.set("DATUM1", QDate(2025, 1, 1));
  year.set("DATUM2", QDate(2025, 12, 31));
  year.set("VANELLATAS1", 0);
  year.set("VANELLATAS2", 0);
  year.set("ELLATAS1", QVariant(QMetaType(QMetaType::QDate)));
  year.set("ELLATAS2", QVariant(QMetaType(QMetaType::QDate)));
  rawFetch(*m, m->cdsNaplo->commandText(), year);
  const double rawDiary = rawFetch(*m, m->cdsNaplo->commandText(), year);
  platform::ClientDataSet* n = m->cdsNaplo;
  for (const auto& p : year.list()) n->setParam(p.name, p.value);
  t.restart();
  rutin::OpenOrRefresh(*n);
  const double cdsDiary = ms(t);
  line("diary: raw fetch of a year", rawDiary);
  line("diary: open cdsNaplo for a year (incl. names on a date)", cdsDiary);
  line("diary: ratio", cdsDiary / rawDiary, "x");
  {
    // The same fetch without the client names on a date, to tell the
    // layer's share from the handler's.
    auto calc = [m = m.get()](platform::ClientDataSet& ds) { m->cdsNaploCalcFields(ds); };
    n->setOnCalcFields(nullptr);
    t.restart();
    n->refresh();
    line("diary: refresh without the names on a date", ms(t));
    n->setOnCalcFields(calc);
    t.restart();
    n->refresh();
    line("diary: refresh with them", ms(t));
  }
  std::printf("diary rows: %d\n", n->recordCount());

  t.restart();
  m->cdsUgyfel->setIndexName("bySzuletesinev");
  line("clients: switch index", ms(t));
  t.restart();
  m->cdsUgyfel->setIndexName("byNev");
  line("clients: switch index back", ms(t));
  t.restart();
  m->cdsUgyfel->locate("NEV", QString("ügyfél 1999"), m->LocateSearch);
  line("clients: partial Locate", ms(t));
  t.restart();
  n->setIndexName("byUgyfel");
  line("diary: switch index (date, client name)", ms(t));
  t.restart();
  n->setFilter("ID_SZOLGALTATAS = 102 AND MENNYISEG > 50");
  n->setFiltered(true);
  line("diary: filter text", ms(t));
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
  line("diary: 1,000 edits in memory", ms(t));
  t.restart();
  const int errors = n->applyUpdates(-1);
  line("diary: apply 1,000 edits", ms(t));
  if (errors) std::printf("apply errors: %d (%s)\n", errors, qPrintable(n->lastError()));

  QTemporaryDir dir;
  t.restart();
  m->WriteExcelFile(*m->cdsUgyfel, dir.filePath("gondozottak.xls"));
  line("export of the clients to .xls", ms(t));
  return 0;
}
