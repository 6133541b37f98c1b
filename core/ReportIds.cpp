#include "ReportIds.h"

const QList<ReportInfo>& Reports() {
  static const QList<ReportInfo> list{
      {ReportId::CareHoursPerClient, 1},       // Éves nyilvántartás és összesítő a gondozási órákról
      {ReportId::CareHoursYearly, 2},          // Gondozási órák éves összesítője
      {ReportId::CareHoursDaily, 1},           // Gondozási órák napi összesítője
      {ReportId::Statistics, 4},               // Általános lekérdezés: eredmény
      {ReportId::EventDiaryQuarterly, 8},      // Gondozási és eseménynapló (2016 előtt)
      {ReportId::Agreement, 0},                // Megállapodási nyomtatvány készítés
      {ReportId::CareDiary, 6},                // Gondozások nyilvántartása
      {ReportId::ListResult, 0},               // Lista eredmény (negyedéves jelentés)
      {ReportId::EventDiary2016, 8},           // Gondozási és eseménynapló
      {ReportId::ActiveClients, 1},            // Aktív ellátottak listája
      {ReportId::EventDiary2018, 8},           // … 2018.07.01-től
      {ReportId::EventDiary2018ByService, 8},  // … 2018.07.01-től, szolgáltatásonként
      {ReportId::DayCareMonthlyDiary, 0},      // Nappali ellátás: … eseménynapló - havi
      {ReportId::DayCareMonthlySheet, 0},      // Havi összesítő lap
      {ReportId::DayCareYearlyDiary, 0},       // Nappali ellátás: … eseménynapló - éves
      {ReportId::DayCareYearlySummary, 0},     // … - éves (összesítő)
      {ReportId::EventDiary2020, 15},          // Gondozási és eseménynapló 2020.01.01-től
  };
  return list;
}

int RequiredValues(ReportId id) {
  for (const ReportInfo& r : Reports())
    if (r.id == id) return r.values;
  return 0;
}
