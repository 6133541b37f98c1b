// Times the yearly report (each measure and breakdown over a year, with
// and without the subsidy box), the quarterly report through list 1 and
// the list of active clients of a month with its export, on the benchmark
// database: 20,000 clients and 500,000 care rows in 2025. Beside the
// program's figures: the database's own fetch of the same rows. Last, the
// active clients of a month and of the whole year: time and memory (the
// most the process held, above what it held before) of the export and of
// the printout (report 10 laid out into pages), or the refusal of a list
// too long for the output.
//
//   ninja -C build bench_yearly && build/bin/bench_yearly [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "Informacio.h"
#include "Nyomtatasbeallit.h"
#include "Udmfr.h"
#include "report/Report.h"

#include "Aktivellatottlista.h"
#include "BenchData.h"
#include "ClientDataSet.h"
#include "Eveskimutatasszamitas.h"
#include "Listaeredmeny.h"
#include "ReadOnlyQuery.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udml.h"

using bench::Line;
using bench::ms;
using Bontas = TEvesKimutatasSzamitas::Bontas;
using Gyujtendo = TEvesKimutatasSzamitas::Gyujtendo;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  // what the program would tell the user goes to the console
  TformInformacio::interceptor = [](const QString& text) {
    std::printf("  message: %s\n", qPrintable(text));
  };
  auto m = bench::FilledDatabase(bench::SizeFromArgs(argc, argv), "bench_yearly");
  QElapsedTimer t;
  t.start();
  // What the reports look at besides: every tenth client leaves in 2025,
  // every seventh is not subsidised for a quarter.
  m->ExecSql(QStringLiteral(
      "UPDATE UGYFEL SET KILEPES = DATEADD(MOD(ID_UGYFEL, 365) DAY TO DATE '2025-01-01') "
      "WHERE MOD(ID_UGYFEL, 10) = 0"));
  m->ExecSql(QStringLiteral(
      "INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) SELECT ID_UGYFEL, 0, "
      "DATE '2025-04-01', DATE '2025-06-30' FROM UGYFEL WHERE MOD(ID_UGYFEL, 7) = 0"));
  Line("discharges and subsidy periods", ms(t));

  Tdml l(m.get());
  dml = &l;
  l.DataModuleCreate();
  TEvesKimutatasSzamitas sz(*m, l);
  const QDate from(2025, 1, 1), to(2025, 12, 31);

  std::printf("\nyearly table, 2025\n");
  // Headcount by day: the day-by-day count beside the one statement the
  // report uses.
  for (bool subsidy : {false, true}) {
    t.restart();
    const auto walk = sz.LetszamNaponkent(from, to, subsidy);
    const double walkMs = ms(t);
    t.restart();
    const auto once = sz.LetszamEgyben(from, to, subsidy);
    const double onceMs = ms(t);
    Line(subsidy ? "headcount by day, day walk (365 statements), subs." : "headcount by day, day walk (365 statements)", walkMs);
    Line(subsidy ? "headcount by day, one statement, subsidy" : "headcount by day, one statement", onceMs);
    if (walk != once) std::printf("  !! the two headcounts differ\n");
  }
  struct Case {
    const char* what;
    Gyujtendo g;
    Bontas b;
  };
  const Case cases[] = {
      {"headcount by day", Gyujtendo::Letszam, Bontas::Napi},
      {"minutes by day", Gyujtendo::GondozasiIdo, Bontas::Napi},
      {"cases by day", Gyujtendo::Esetszam, Bontas::Napi},
      {"headcount by code", Gyujtendo::Letszam, Bontas::Bno},
      {"minutes by code", Gyujtendo::GondozasiIdo, Bontas::Bno},
      {"cases by code", Gyujtendo::Esetszam, Bontas::Bno},
      {"task indicator by code", Gyujtendo::Feladatmutato, Bontas::Bno},
  };
  for (bool subsidy : {false, true}) {
    for (const Case& c : cases) {
      TEvesKimutatasSzamitas::Tabla tabla;
      t.restart();
      sz.Szamol({from, to, subsidy, c.b, c.g}, tabla);
      const QString what = QString::fromUtf8(c.what) + (subsidy ? QStringLiteral(", subsidy") : QString());
      Line(what.toUtf8().constData(), ms(t));
    }
  }
  // The event diary of one month, the task indicator's unit of work.
  {
    platform::SqlParams month;
    month.set(QStringLiteral("DATUM1"), QDate(2025, 3, 1));
    month.set(QStringLiteral("DATUM2"), QDate(2025, 3, 31));
    const double raw = bench::RawFetch(*m, l.cdsGondozasNegyedev->commandText(), month);
    Line("event diary of March (raw fetch)", raw);
  }

  std::printf("\nquarterly report through list 1, 2025 Q1\n");
  {
    TformListaEredmeny form;
    platform::SqlParams p;
    p.set(QStringLiteral("P_DATUM1"), QDate(2025, 1, 1));
    p.set(QStringLiteral("P_DATUM2"), QDate(2025, 3, 31));
    p.set(QStringLiteral("LETSZAM"), 2);
    double raw = bench::RawFetch(*m, QString::fromUtf8(TformListaEredmeny::HeadcountSql), p);
    m->cdsListaTetel->setParam(QStringLiteral("LISTA"), 1);
    rutin::OpenOrRefresh(*m->cdsListaTetel);
    for (m->cdsListaTetel->first(); !m->cdsListaTetel->eof(); m->cdsListaTetel->next()) {
      const QString sql = m->cdsListaTetel->fieldByName(QStringLiteral("SQL")).asString();
      if (sql.trimmed().isEmpty()) continue;
      const QString text = TformListaEredmeny::QueryText(sql, 2);
      const double one = bench::RawFetch(*m, text, p);
      raw += one;
      // the same statement in the read-only transaction the list runs it in
      t.restart();
      platform::selectValueReadOnly(m->database(), text, p);
      const QString what = QStringLiteral("  row %1 (read-only)")
                               .arg(m->cdsListaTetel->fieldByName(QStringLiteral("ID_LISTATETEL"))
                                        .asInteger());
      bench::Pair(what.toUtf8().constData(), one, ms(t));
    }
    t.restart();
    form.Run(QStringLiteral("NEGYEDÉVES KIMUTATÁS"), 1, QDate(2025, 1, 1), QDate(2025, 3, 31));
    bench::Pair("headcount and the 11 rows' statements", raw, ms(t));
  }

  std::printf("\nactive clients, March 2025\n");
  {
    TformAktivEllatottLista form;
    const QDate d1(2025, 3, 1), d2(2025, 3, 31);
    // The database's own fetch of those rows: the clients in care, day by
    // day.
    double raw = 0;
    platform::SqlParams p;
    for (QDate d = d1; d <= d2; d = d.addDays(1)) {
      p.set(QStringLiteral("DATUM"), d);
      raw += bench::RawFetch(
          *m,
          QStringLiteral("select * from ugyfel where belepes <= :datum and ((kilepes is null) or "
                         "(kilepes >= :datum)) order by nev"),
          p);
    }
    // the rows as the export makes them
    Tdm::ExcelRows list(*l.cdsAktivEllatottak);
    t.restart();
    form.GenerateExcelRows(d1, d2, list);
    const double table = ms(t);
    const qint64 rows = list.Rows();
    QTemporaryDir dir;
    t.restart();
    QString error;
    if (!list.Save(dir.filePath(QStringLiteral("aktiv.xls")), &error))
      std::printf("  !! export failed: %s\n", qPrintable(error));
    const double xls = ms(t);
    std::printf("%lld rows\n", rows);
    bench::Pair("the table", raw, table);
    bench::Pair("the table and the export", raw, table + xls);
  }

  std::printf("\nactive clients (memory: the peak above what was held before)\n");
  {
    TformAktivEllatottLista form;
    Tdmfr fr;
    dmfr = &fr;
    QTemporaryDir dir;
    const auto measure = [&](const char* what, const std::function<QString()>& step) {
      l.cdsAktivEllatottak->close();
      l.cdsAktivEllatottak->open();
      bench::ResetPeakMemory();
      const double before = bench::MemoryMb();
      t.restart();
      const QString result = step();
      const double took = ms(t);
      std::printf("%-40s %10.1f ms %8.0f MB peak  %s\n", what, took,
                  bench::PeakMemoryMb() - before, qPrintable(result));
    };
    const struct {
      const char* name;
      QDate from, to;
    } periods[] = {{"March 2025", QDate(2025, 3, 1), QDate(2025, 3, 31)},
                   {"the year 2025", QDate(2025, 1, 1), QDate(2025, 12, 31)}};
    for (const auto& period : periods) {
      const QDate d1 = period.from, d2 = period.to;
      std::printf("%s\n", period.name);
      measure("  the export (made and written)", [&]() -> QString {
        Tdm::ExcelRows rows(*l.cdsAktivEllatottak);
        if (!form.GenerateExcelRows(d1, d2, rows)) return QStringLiteral("refused");
        QString error;
        if (!rows.Save(dir.filePath(QStringLiteral("aktiv.xls")), &error))
          return QStringLiteral("export failed: ") + error;
        return QStringLiteral("%1 rows").arg(rows.Rows());
      });
      measure("  the printout (made and laid out)", [&]() -> QString {
        if (!form.GenerateActiveClients(d1, d2)) return QStringLiteral("refused");
        const int rows = l.cdsAktivEllatottak->recordCount();
        platform::report::Report r;
        r.setBindings(fr.Bindings());
        r.load(TformNyomtatasBeallit::ResolvePath(QStringLiteral("Reports\\aktivellatott.fr3")));
        r.memo(QStringLiteral("memoFeltetel"))->setPlainText(TformAktivEllatottLista::PeriodText(d1, d2));
        r.findObject(QStringLiteral("memoNYILVANTARTASI_SZAM"))->setVisible(false);
        r.prepare();
        return QStringLiteral("%1 rows, %2 pages").arg(rows).arg(r.pageCount());
      });
    }
    dmfr = nullptr;
  }
  return 0;
}
