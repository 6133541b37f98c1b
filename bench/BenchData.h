#pragma once
// The benchmarks' database: a copy of the upgraded database filled with
// clients and one year (2025) of care rows, and the helpers every benchmark
// prints with. Each benchmark program adds what else it needs (periods,
// waiting list …) on top of this fill.

#include <QElapsedTimer>
#include <QString>
#include <memory>

#include "SqlParams.h"
#include "Udm.h"

namespace bench {

struct Size {
  int clients = 20000;
  int rows = 500000;
};

// The size from the command line: [clients] [care rows].
Size SizeFromArgs(int argc, char** argv);

// A fresh upgraded database with `clients` clients (two codes, two workers)
// and `rows` care rows spread over 2025, opened through a data module.
// Prints how long the fill took.
std::unique_ptr<Tdm> FilledDatabase(const Size& size, const char* name = "bench");

inline double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// Runs the statement with a plain forward-only query and reads every value
// of every row (of the first `rows` rows only, when given: when the
// database can first hand rows over); returns the milliseconds it took.
double RawFetch(Tdm& m, const QString& sql, const platform::SqlParams& params, int rows = -1);

// One line of the table the benchmarks print.
void Line(const char* what, double value, const char* unit = "ms");
// The plain fetch and the program's figure side by side, with their ratio.
void Pair(const char* what, double raw, double program);

// The machine's load average over 1, 5 and 15 minutes, as the kernel gives it.
QString LoadAverage();

// The process's memory as the kernel counts it (/proc/self/status), in MB:
// what it holds now (VmRSS) and the most it held (VmHWM) since the start or
// since ResetPeakMemory(), which gives what was freed back to the system
// and sets the peak back to what is held then.
double MemoryMb();
double PeakMemoryMb();
void ResetPeakMemory();

}  // namespace bench
