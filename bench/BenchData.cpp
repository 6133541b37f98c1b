/*
 * Builds and measures the benchmark database. FilledDatabase copies an upgraded database, opens it
 * through a data module and fills it with two server-side loops: first the clients with their
 * codes and the two workers, then the care rows, which point at clients by number and so need the
 * client count of the same Size. RawFetch gives the plain query figure that the benchmarks set
 * beside their own, Line and Pair print the table, and the remaining helpers read the load and the
 * process's memory from Linux /proc files.
 */
#include "BenchData.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#include "DmFixture.h"

namespace bench {

// A non-numeric argument becomes 0 through atoi; missing arguments keep the defaults of Size.
Size SizeFromArgs(int argc, char** argv) {
  Size s;
  if (argc > 1) s.clients = std::atoi(argv[1]);
  if (argc > 2) s.rows = std::atoi(argv[2]);
  return s;
}

std::unique_ptr<Tdm> FilledDatabase(const Size& size, const char* name) {
  std::printf("data: %d clients, %d care rows in 2025\n", size.clients, size.rows);
  const QString file = testdb::copyOfUpgraded(QString::fromLatin1(name));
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
                .arg(size.clients));
  m->ExecSql(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
      "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, MENNYISEG) "
      "VALUES (1 + MOD(:I, %2), 1 + MOD(:I, 2), 1 + MOD(:I, 2), 100 + MOD(:I, 5), "
      "DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), 15 + MOD(:I, 90)); "
      "I = I + 1; END END")
                .arg(size.rows)
                .arg(size.clients));
  Line("filling the database", ms(t));
  return m;
}

double RawFetch(Tdm& m, const QString& sql, const platform::SqlParams& params, int rows) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(m.database());
  q.setForwardOnly(true);
  platform::prepareWithParams(q, sql, params);
  q.exec();
  // A negative rows reads every row; 40 stops after the first 40. Every value is read so that each
  // column is converted, not only fetched.
  const int columns = q.record().count();
  for (int r = 0; (rows < 0 || r < rows) && q.next(); ++r)
    for (int c = 0; c < columns; ++c) q.value(c);
  return ms(t);
}

void Line(const char* what, double value, const char* unit) {
  std::printf("%-52s %10.1f %s\n", what, value, unit);
}

void Pair(const char* what, double raw, double program) {
  // The ratio is printed as 0 when the plain figure is 0, rather than dividing by it.
  std::printf("%-52s %10.1f ms %10.1f ms %6.2fx\n", what, raw, program,
              raw > 0 ? program / raw : 0.0);
}

QString LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  // Keeps the first three fields: "0.52 0.48 0.40 1/234 5678" gives "0.52 0.48 0.40"; an
  // unreadable file gives "?".
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2)
                                     : QStringLiteral("?");
}

namespace {

double StatusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

}  // namespace

double MemoryMb() { return StatusMb("VmRSS:"); }
double PeakMemoryMb() { return StatusMb("VmHWM:"); }

void ResetPeakMemory() {
  // what was freed goes back to the system first, so the peak that follows
  // counts only what the next step holds
  malloc_trim(0);
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace bench
