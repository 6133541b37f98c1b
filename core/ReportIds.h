#pragma once
// The printouts of the report catalogue (table NYOMTATVANY, whose rows 1 to
// 17 the schema upgrade writes) by their ids: the one list by which the
// launchers and forms name the report they print, the print dialog decides
// what each report's template gets, and the catalogue is looked up.
//
//   formNyomtatasBeallit->PrintReport(ReportId::ActiveClients, {periodText});
//
// Reports() gives every id with how many values its caller hands over
// (the print dialog checks that many arrived).

#include <QList>
#include <QString>

enum class ReportId : int {
  CareHoursPerClient = 1,        // care hours per client (a year)
  CareHoursYearly = 2,           // care hours by month
  CareHoursDaily = 3,            // care minutes per worker and service
  Statistics = 4,                // the statistics result
  EventDiaryQuarterly = 5,       // event diary, periods before 2016
  Agreement = 6,                 // the care agreement (rich-text template)
  CareDiary = 7,                 // the care diary list
  ListResult = 8,                // a user-defined list (the quarterly report)
  EventDiary2016 = 9,            // event diary from 2016 (half-years)
  ActiveClients = 10,            // the active clients list
  EventDiary2018 = 11,           // event diary from July 2018
  EventDiary2018ByService = 12,  // the same, broken down by service
  DayCareMonthlyDiary = 13,      // one day-care client's month
  DayCareMonthlySheet = 14,      // the day-care monthly summary sheet
  DayCareYearlyDiary = 15,       // one day-care client's months of a period
  DayCareYearlySummary = 16,     // all day-care clients' months of a period
  EventDiary2020 = 17,           // event diary from 2020, with head counts
};

struct ReportInfo {
  ReportId id;
  int values;  // how many values the caller hands over (at least)
};

// Every report of the catalogue, by id.
const QList<ReportInfo>& Reports();
// How many values the report reads (0 for an unknown id).
int RequiredValues(ReportId id);
// The catalogue's key of the report (NYOMTATVANY.ID_NYOMTATVANY).
constexpr int CatalogueId(ReportId id) { return int(id); }
