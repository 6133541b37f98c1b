#pragma once
// The report launchers of the main window's "Lekérdezések" menu: each asks
// for a period, prepares the report datasets of dml, builds the values the
// print dialog puts into the template and hands both to the print dialog.
//
//   care hours   report 1  per client, the services as columns
//                report 2  per calendar month, with the total of the period
//                report 3  per service and worker, from a day up to today
//   event diary  report 5 (quarters, before 2016) or 9 (half-years)
//                report 11, or 12 broken down by service (from July 2018)
//                report 17 with head counts and four counts (from 2020)
//   day care     reports 13 to 16 and the care agreement (6): Nappaliinditok.h
//
// The program's entry wires them to the main window's items:
//
//   for (const riportinditok::Launcher& l : riportinditok::Launchers())
//     TformFomenu::SetOpener(l.item, l.run);
//
// A launcher runs to its end inside the call. Once it has asked what it
// needs (the period, a client, a question) it works inside a LauncherScope
// (Launch): the busy window is up and the datasets are read in one read
// transaction of the database. The print dialog lays the pages out in the
// same transaction, so that what they show (a client's, a month's or a
// service's rows, read as the bands reach them, and the totals read
// before) is one snapshot of the database, and ends it as soon as the
// pages are ready, before the preview, the printer's dialog or the file
// dialog waits for the user. Whatever the launcher shows or adds on
// the way (the busy window, the caption rows of the total columns, the
// month rows, the diary's group totals, the datasets it opened) is taken
// back on every path, a failure included; the failure, and a failure to
// take something back or to end the read transaction, is shown to the
// user with its reason. Nothing is written to the database.
//
// The arithmetic is reachable without the dialogs: CareHoursValues and
// EventDiaryValues turn a period (and the datasets) into the value array
// the print dialog gets, so tests and other callers can check the figures.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

#include "Fomenu.h"
#include "ReportIds.h"

class BusyWindow;

namespace platform {
class ClientDataSet;
class Transaction;
}

namespace riportinditok {

// ---------------------------------------------------------------- wiring

struct Launcher {
  TformFomenu::Item item;     // the main window's menu item
  std::function<void()> run;  // the launcher, failures shown to the user
};
// Every launcher of this unit with the main window's item it belongs to.
const QList<Launcher>& Launchers();

// How a launcher hands its report to the print dialog. Empty: the print
// dialog (formNyomtatasBeallit->PrintReport). Returns whether the user
// went on with "Tovább".
inline std::function<bool(ReportId report, const QVariantList& values)> printReport;
// Hands a report to printReport when it is set, else to the print dialog.
bool Print(ReportId report, const QVariantList& values);

// ---------------------------------------------------------------- scope

// One run of a launcher, from the moment it has asked what it needs. It
// begins with the busy window on the screen and a read transaction of the
// database in which the run's datasets are read and the report's pages
// laid out (one snapshot, and the many small reads of a report do not each
// start and commit one of their own).
// Clean-ups registered with OnExit run when the run ends, the last
// registered first, on every path; one that fails does not stop the
// others. Only Launch makes one, and ends it whatever the work did.
class LauncherScope {
 public:
  ~LauncherScope();
  LauncherScope(const LauncherScope&) = delete;
  LauncherScope& operator=(const LauncherScope&) = delete;

  void OnExit(std::function<void()> cleanup);
  // Closes the dataset when the run ends.
  void CloseOnExit(platform::ClientDataSet& ds);
  // Appends a row of the given values (by field name) to the dataset and
  // posts it; the run's end cancels the dataset's pending changes, so the
  // row exists only for this run.
  void AppendForRun(platform::ClientDataSet& ds, const QList<QPair<QString, QVariant>>& values);

  // The data is read: closes the busy window and hands the report to the
  // print dialog (Print below), which lays the pages out in the run's read
  // transaction and ends it once they are ready
  // (TformNyomtatasBeallit::endCallersReading), or when it makes none; a
  // failure to end it is told there. Returns whether the user went on.
  bool Print(ReportId report, const QVariantList& values);

  // Ends the run: the clean-ups, then the read transaction unless the
  // print dialog ended it (committed when the run went through, else
  // rolled back), then the busy window. Returns what failed, each in words
  // for the user.
  QStringList End(bool ranThrough);

 private:
  friend void Launch(const std::function<void(LauncherScope& scope)>& work);
  LauncherScope();
  void EndReading();

  std::vector<std::function<void()>> cleanups_;
  std::unique_ptr<platform::Transaction> transaction_;
  std::unique_ptr<BusyWindow> busy_;
};

// Runs a launcher's work inside a LauncherScope and shows the user, in one
// message, what failed: the work itself, a clean-up, ending the read
// transaction.
void Launch(const std::function<void(LauncherScope& scope)>& work);

// Asks the period chooser (formIdoszakInput) in the given mode; on
// "Rendben" the first and the last day (time of day left out).
bool AskPeriod(int mode, QDate& from, QDate& to);

// ---------------------------------------------------------------- care hours

enum class CareHoursReport {
  PerClient = int(ReportId::CareHoursPerClient),
  Yearly = int(ReportId::CareHoursYearly),
  Daily = int(ReportId::CareHoursDaily),
};

// The texts the care-hours templates print (the value array):
//   1  "2019. 01. 01. - 2019. 12. 31."
//   2  "2019. év", "(2019. 01. 01. - 2019. 12. 31.)"
//   3  "2019.március.05." for one day, else "2019.03.01. - 2019.03.05."
QVariantList CareHoursValues(CareHoursReport report, const QDate& from, const QDate& to);

// One row of the month list of report 2: every calendar month the period
// touches, whole, from the start's month to the end's.
struct MonthRow {
  int number = 0;  // 1..12
  QString name;    // "Január" ...
  QDate first, last;
};
QList<MonthRow> MonthRows(const QDate& from, const QDate& to);

// The captions of the total columns appended to the service list for the
// run (ID_SZOLGALTATAS, SORREND, NEV, RIPORT_NEV).
struct CaptionRow {
  int id;
  int order;
  QString name;
  QString reportName;
};
QList<CaptionRow> CaptionRows(CareHoursReport report);

// The launchers: report 1, 2, 3.
void Gondozsirkgondozottanknt1Click();
void Radezidsirkvessszestje1Click();
void Gondozsirknapisszestje1Click();

// ---------------------------------------------------------------- event diaries

enum class DiaryLauncher {
  Diary,      // "Gondozási és eseménynapló": report 5 or 9
  From2018,   // "… 2018.07.01-től": report 11 or 12
  From2020,   // "… 2020.01.01-től": report 17
};

// Quarters (the forms before 2016) or half-years.
bool UsesQuarters(DiaryLauncher launcher, const QDate& from);
// The report id: by the start's year for the first launcher, by the answer
// to "Szolgáltatásonként bontott kimutatás készüljön?" for the second.
ReportId DiaryReportId(DiaryLauncher launcher, const QDate& from, bool byService);
// Calendar days of the period, both ends counted.
int DiaryDays(const QDate& from, const QDate& to);
// "2019. 1. félév", "2015. 2. negyedév" for a whole quarter or half-year,
// else "Időszak : 2019.02.01 - 2019.05.31".
QString DiaryPeriodText(DiaryLauncher launcher, const QDate& from, const QDate& to);
// days / period rounded to two decimals, a half away from zero (the
// program's one rounding, platform::formatter::roundHalfAway); 0 for a
// period of no days.
double DiaryAverage(int days, int periodDays);

// The figures of one walk over the diary rows.
struct DiaryTotals {
  int days = 0, subsidisedDays = 0, otherDays = 0;            // GONDOZASNAPOK
  float average = 0, subsidisedAverage = 0, otherAverage = 0;  // ATLAG, single precision
  int clients = 0, subsidisedClients = 0, otherClients = 0;   // LETSZAM
  int groups = 0;
};
// Walks the diary rows (cdsGondozasNegyedev, in its order) and appends one
// row per group of consecutive rows with the same code and subsidy flag to
// the group totals (cdsGondozasNegyedevOssz, emptied first). The groups
// are Tdml::DiaryGroups: a client's repeated rows in a group (one per
// worker, or per name) count once, with the first row's days; a row
// without a flag is not subsidised.
DiaryTotals SumDiaryGroups(platform::ClientDataSet& rows, platform::ClientDataSet& groups,
                           int periodDays);

// Reads the diary of the period into dml's datasets (cdsGondozasNegyedev
// open, cdsGondozasNegyedevOssz filled) and returns the report's value
// array: 8 values, 15 for the 2020 form. The caller closes and empties the
// datasets.
QVariantList EventDiaryValues(DiaryLauncher launcher, const QDate& from, const QDate& to);

// The launchers: report 5/9, 11/12 (also the " Eseménynapló " button), 17.
void Gondozsisesemnynapl1Click();
void Gondozsisesemnynapl20180701tl1Click();
void Gondozsisesemnynapl20180701tl2Click();

}  // namespace riportinditok
