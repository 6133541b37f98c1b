#pragma once
// The day-care report launchers of the main window's "Lekérdezések" menu
// and the care agreement of one client:
//
//   report 13  one client's visits per service and day of a month
//   report 15  one client's visits per service and month of a period
//   report 16  all clients' visits per service and month of a period
//   report 14  the monthly summary sheet: distinct clients per day
//   report  6  the care agreement ("Megállapodás"), a rich-text template
//              filled from the client's data (dml->cdsRadezidttAdatok)
//
// Each launcher asks for what it needs (the client first, then the
// period), opens the report's dataset of dml and hands the report to the
// print dialog without values: the templates read everything from the
// datasets. They run inside a LauncherScope (Riportinditok.h): the busy
// window is closed on every path and a failure is shown with its reason.
//
// The day-care datasets stay open after the report until the same command
// runs again; the client's data (cdsRadezidttAdatok), which the agreement
// and the headers of reports 13 and 15 print, is closed after the print.
// Nothing is written to the database.
//
// They are wired to the main window with the other launchers
// (riportinditok::Launchers()).

#include <QDate>

#include "ReportIds.h"

namespace platform {
class ClientDataSet;
}

namespace riportinditok {

enum class DayCareReport {
  MonthlyDiary = int(ReportId::DayCareMonthlyDiary),    // "… - havi"
  MonthlySheet = int(ReportId::DayCareMonthlySheet),    // "Havi összesítő lap"
  YearlyDiary = int(ReportId::DayCareYearlyDiary),      // "… - éves"
  YearlySummary = int(ReportId::DayCareYearlySummary),  // "… - éves (összesítő)"
};
constexpr ReportId ReportOf(DayCareReport report) { return ReportId(int(report)); }

// The dataset of dml a day-care report prints.
platform::ClientDataSet& DayCareDataSet(DayCareReport report);
// Whether the report is of one client (the client picker comes first).
bool IsOneClient(DayCareReport report);
// The period chooser's mode: a picked month for the monthly diary, the
// current month for the summary sheet, else the current year.
int DayCarePeriodMode(DayCareReport report);

// Closes the report's dataset, sets its client (one-client reports) and
// period, and opens it.
void OpenDayCare(DayCareReport report, int client, const QDate& from, const QDate& to);
// Closes the client's data and opens it for the client (its name, birth,
// address, TAJ number, and the code and name of its first care event).
void OpenClientData(int client);

// The single-client picker; on "Rendben" the chosen client's id.
bool PickClient(int& client);

// The launchers.
void Nappalielltsbanrszeslkltogatsisesemnynaplja1Click();      // report 13
void Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click();  // report 15
void Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click();   // report 16
void Havisszestlap1Click();                                    // report 14
void miMegallapodasClick();                                    // report 6

}  // namespace riportinditok
