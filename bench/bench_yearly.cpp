// Times the yearly report (each measure and breakdown over a year, with
// and without the subsidy box), the quarterly report through list 1 and
// the list of active clients of a month with its export, on the benchmark
// database: 20,000 clients and 500,000 care rows in 2025. Beside the
// program's figures: the database's own fetch of the same rows. The
// quarterly report is also timed on a database a tenth the size, so its
// growth with the data shows in one run (it should grow no faster than the
// data: at most about ten times). Last, the active clients of a month and
// of the whole year: time and memory (the most the process held, above
// what it held before) of the export and of the printout (report 10 laid
// out into pages), or the refusal of a list too long for the output.
//
//   ninja -C build bench_yearly && build/bin/bench_yearly [clients] [rows]

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

#include "Aktivellatottlista.h"
#include "BenchData.h"
#include "ClientDataSet.h"
#include "Eveskimutatasszamitas.h"
#include "Informacio.h"
#include "Listaeredmeny.h"
#include "Nyomtatasbeallit.h"
#include "ReadOnlyQuery.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udmfr.h"
#include "Udml.h"
#include "report/Report.h"

using bench::Line;
using bench::ms;
using Bontas = TEvesKimutatasSzamitas::Bontas;
using Gyujtendo = TEvesKimutatasSzamitas::Gyujtendo;

namespace {

// What the reports look at besides the common fill: every tenth client
// leaves in 2025, every seventh is not subsidised for a quarter.
void AddReportData(Tdm& m) {
  QElapsedTimer t;
  t.start();
  m.ExecSql(QStringLiteral(
      "UPDATE UGYFEL SET KILEPES = DATEADD(MOD(ID_UGYFEL, 365) DAY TO DATE '2025-01-01') "
      "WHERE MOD(ID_UGYFEL, 10) = 0"));
  m.ExecSql(QStringLiteral(
      "INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) SELECT ID_UGYFEL, 0, "
      "DATE '2025-04-01', DATE '2025-06-30' FROM UGYFEL WHERE MOD(ID_UGYFEL, 7) = 0"));
  Line("discharges and subsidy periods", ms(t));
}

const QDate kQuarterFrom(2025, 1, 1), kQuarterTo(2025, 3, 31);

// The statements of the quarterly report of 2025 Q1 through list 1 on dm
// (the headcount and the list's rows), each fetched plainly and in the
// read-only transaction the list runs it in; with `print`, each row's
// figures. Returns the plain fetches' sum in ms.
double QuarterlyStatements(bool print) {
  platform::SqlParams p;
  p.set(QStringLiteral("P_DATUM1"), kQuarterFrom);
  p.set(QStringLiteral("P_DATUM2"), kQuarterTo);
  p.set(QStringLiteral("LETSZAM"), 2);
  double raw = bench::RawFetch(*dm, QString::fromUtf8(TformListaEredmeny::HeadcountSql), p);
  dm->cdsListaTetel->setParam(QStringLiteral("LISTA"), 1);
  rutin::OpenOrRefresh(*dm->cdsListaTetel);
  QElapsedTimer t;
  for (dm->cdsListaTetel->first(); !dm->cdsListaTetel->eof(); dm->cdsListaTetel->next()) {
    const QString sql = dm->cdsListaTetel->fieldByName(QStringLiteral("SQL")).asString();
    if (sql.trimmed().isEmpty()) continue;
    const QString text = TformListaEredmeny::QueryText(sql, 2);
    const double one = bench::RawFetch(*dm, text, p);
    raw += one;
    t.restart();
    platform::selectValueReadOnly(dm->database(), text, p);
    if (print) {
      const QString what = QStringLiteral("  row %1 (read-only)")
                               .arg(dm->cdsListaTetel->fieldByName(QStringLiteral("ID_LISTATETEL"))
                                        .asInteger());
      bench::Pair(what.toUtf8().constData(), one, ms(t));
    }
  }
  return raw;
}

// A database of the benchmark with its list data module; use() makes it
// the one the forms work on.
struct Database {
  std::unique_ptr<Tdm> m;
  std::unique_ptr<Tdml> l;
  Database(const bench::Size& size, const char* name) : m(bench::FilledDatabase(size, name)) {
    AddReportData(*m);
    l = std::make_unique<Tdml>(m.get());
    use();
    l->DataModuleCreate();
  }
  void use() {
    dm = m.get();
    dml = l.get();
  }
};

// One run of the quarterly report as the form computes it, in ms.
double QuarterlyReport(TformListaEredmeny& form) {
  QElapsedTimer t;
  t.start();
  form.Run(QStringLiteral("NEGYEDÉVES KIMUTATÁS"), 1, kQuarterFrom, kQuarterTo);
  return ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  // what the program would tell the user goes to the console
  TformInformacio::interceptor = [](const QString& text) {
    std::printf("  message: %s\n", qPrintable(text));
  };
  const bench::Size size = bench::SizeFromArgs(argc, argv);

  // A database a tenth the size, for the quarterly report's growth.
  Database tenth({size.clients / 10, size.rows / 10}, "bench_yearly_tenth");
  std::printf("\n");
  Database all(size, "bench_yearly");
  all.use();
  Tdm* m = all.m.get();
  Tdml& l = *all.l;
  std::printf("load average: %s\n", qPrintable(bench::LoadAverage()));
  QElapsedTimer t;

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
    const double raw = QuarterlyStatements(true);
    tenth.use();
    QuarterlyStatements(false);
    TformListaEredmeny tenthForm;
    all.use();
    TformListaEredmeny allForm;
    // Turns on the two databases one after the other, so that the load of
    // the machine weighs on both alike; the best turn of each.
    double tenthBest = 0, allBest = 0;
    for (int turn = 0; turn < 5; ++turn) {
      tenth.use();
      const double a = QuarterlyReport(tenthForm);
      all.use();
      const double b = QuarterlyReport(allForm);
      if (turn == 0 || a < tenthBest) tenthBest = a;
      if (turn == 0 || b < allBest) allBest = b;
    }
    bench::Pair("headcount and the 11 rows' statements", raw, allBest);
    std::printf("%-52s %10.1f ms %10.1f ms %6.2fx (aim at 20,000 clients: 12x at most)\n",
                "the quarterly report, a tenth of the data and all", tenthBest, allBest,
                tenthBest > 0 ? allBest / tenthBest : 0.0);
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
  std::printf("load average at end: %s\n", qPrintable(bench::LoadAverage()));
  return 0;
}
