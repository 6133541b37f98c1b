/*
 * Launches the day-care reports and the care agreement. Each launcher picks the client first where
 * the report needs one, then asks for the period, and opens data only inside Launch, so cancelling
 * a chooser reads nothing. The DayCareReport value selects the dataset of dml, whether a client is
 * needed and the period chooser's mode, and its int value is also the report id handed to Print.
 * The client data is registered for closing before it is opened, while the report's own dataset is
 * left open after the run.
 */
#include "Nappaliinditok.h"

#include "ClientDataSet.h"
#include "Idoszakinput.h"
#include "Nyomtatasbeallit.h"
#include "Riportinditok.h"
#include "Rutin.h"
#include "Udm.h"
#include "Udml.h"
#include "Ugyfelinput.h"
#include "Uzenet.h"

using platform::ClientDataSet;

namespace riportinditok {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

ClientDataSet& DayCareDataSet(DayCareReport report) {
  Tdml& l = *dml;
  switch (report) {
    case DayCareReport::MonthlyDiary: return *l.cdsNappaliEsemenynaplo;
    case DayCareReport::MonthlySheet: return *l.cdsNapplaiHaviOsszesito;
    case DayCareReport::YearlyDiary: return *l.cdsNappaliEsemenynaploHavi;
    case DayCareReport::YearlySummary: return *l.cdsNappaliEsemenynaploEves;
  }
  // Reached only for a value outside the enum; it falls back to the monthly diary's dataset.
  return *l.cdsNappaliEsemenynaplo;
}

bool IsOneClient(DayCareReport report) {
  return report == DayCareReport::MonthlyDiary || report == DayCareReport::YearlyDiary;
}

int DayCarePeriodMode(DayCareReport report) {
  switch (report) {
    case DayCareReport::MonthlyDiary: return TformIdoszakInput::PickedMonth;
    case DayCareReport::MonthlySheet: return TformIdoszakInput::CurrentMonth;
    case DayCareReport::YearlyDiary:
    case DayCareReport::YearlySummary: break;
  }
  // Both yearly reports reach the current-year mode through the fall-through above.
  return TformIdoszakInput::CurrentYear;
}

void OpenDayCare(DayCareReport report, int client, const QDate& from, const QDate& to) {
  ClientDataSet& ds = DayCareDataSet(report);
  // the previous run's rows go first, whatever becomes of this run
  ds.close();
  // Only the one-client reports get P_UGYFEL; the others are given just the period.
  if (IsOneClient(report)) ds.setParam(S("P_UGYFEL"), client, QMetaType::Int);
  ds.setParam(S("P_DATUM1"), from, QMetaType::QDate);
  ds.setParam(S("P_DATUM2"), to, QMetaType::QDate);
  rutin::OpenOrRefresh(ds);
}

void OpenClientData(int client) {
  ClientDataSet& ds = *dml->cdsRadezidttAdatok;
  ds.close();
  ds.setParam(S("UGYFEL"), client, QMetaType::Int);
  rutin::OpenOrRefresh(ds);
}

bool PickClient(int& client) {
  if (!formUgyfelInput->Execute()) return false;
  // The id is read from the current row of dm->cdsUgyfel once the picker has been confirmed.
  client = dm->cdsUgyfel->fieldByName(S("ID_UGYFEL")).asInteger();
  return true;
}

namespace {

void DayCare(DayCareReport report) {
  int client = 0;
  // For the all-client reports client stays 0 and OpenDayCare does not pass it on.
  if (IsOneClient(report) && !PickClient(client)) return;
  QDate from, to;
  if (!AskPeriod(DayCarePeriodMode(report), from, to)) return;

  Launch([&](LauncherScope& scope) {
    OpenDayCare(report, client, from, to);
    if (IsOneClient(report)) {
      // the record's header names the client and gives its data
      scope.CloseOnExit(*dml->cdsRadezidttAdatok);
      OpenClientData(client);
    }

    scope.Print(ReportOf(report), {});
  });
}

void Agreement() {
  int client = 0;
  if (!PickClient(client)) return;
  Launch([&](LauncherScope& scope) {
    // Registered before the open for the same reason: a failed open or print still closes the
    // client data.
    scope.CloseOnExit(*dml->cdsRadezidttAdatok);
    OpenClientData(client);
    scope.Print(ReportId::Agreement, {});
  });
}

}  // namespace

void Nappalielltsbanrszeslkltogatsisesemnynaplja1Click() {
  uzenet::Guarded([] { DayCare(DayCareReport::MonthlyDiary); });
}
void Nappalielltsbanrszeslkltogatsisesemnynapljahavi1Click() {
  uzenet::Guarded([] { DayCare(DayCareReport::YearlyDiary); });
}
void Nappalielltsbanrszeslkltogatsisesemnynapljaves1Click() {
  uzenet::Guarded([] { DayCare(DayCareReport::YearlySummary); });
}
void Havisszestlap1Click() { uzenet::Guarded([] { DayCare(DayCareReport::MonthlySheet); }); }
void miMegallapodasClick() { uzenet::Guarded(Agreement); }

}  // namespace riportinditok
