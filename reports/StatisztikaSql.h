#pragma once
// The statement of the general query, built from the filter values alone
// (no widgets), so that what reaches the database can be read and tested
// piece by piece:
//
//   statisztika::Filters f;
//   f.periodStart = QDate(2018, 1, 1);
//   f.periodEnd = QDate(2018, 12, 31);
//   f.breakdown1 = statisztika::Service;
//   f.workerId = 5;
//   f.workerText = "Kovács Ottó";
//   const statisztika::Query q = statisztika::BuildQuery(f);
//   // q.sql: SELECT N.ID_SZOLGALTATAS, MAX(SZ.NEV) NEV , SUM(...) ... GROUP BY ...
//
// The statement is four texts in this order: the select list (S), the
// tables (F), the conditions (W) and the grouping (G). Only ids, dates
// (M/D/YYYY) and whole numbers are written into it; the texts of the
// combos go only into the description of the filters.
//
// The client attributes (age, sex, new/old status, care start) and the
// client's name are those valid on the last day of the period: they come
// from the procedure UGYFELLISTA and GET_ARCHIVUMBEJEGYZES on that day.

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace statisztika {

// The eleven kinds of breakdown, in the order of the radio groups.
enum Breakdown {
  Client = 0,
  Bno = 1,
  Service = 2,
  Worker = 3,
  Day = 4,
  Month = 5,
  Year = 6,
  Quarter = 7,
  Sex = 8,
  Status = 9,
  AgeRange = 10,
};
constexpr int BreakdownCount = 11;

// What the query form's controls hold. Ids 0 and item indexes 0 stand for
// "all"; the texts are the combos' shown entries (for the description).
struct Filters {
  QDate periodStart;
  QDate periodEnd;
  bool careFromOn = false;  // lower bound of the care start (BELEPES)
  QDate careFrom;
  bool careToOn = false;    // upper bound
  QDate careTo;
  int ageFrom = 0;  // whole years; 0 = no bound
  int ageTo = 0;
  int status = 0;  // 0 everyone, 1 new clients only, 2 old ones only
  QString statusText;
  int clientId = 0;
  QString clientText;
  int sex = 0;  // 0 everyone, 1 male, 2 female
  QString sexText;
  int bnoId = 0;
  QString bnoText;
  int subsidy = 0;  // 0 every row, 1 rows not taken into account, 2 taken into account
  QString subsidyText;
  int serviceId = 0;
  QString serviceText;
  int workerId = 0;
  QString workerText;
  int breakdown1 = Client;
  bool secondChecked = false;  // "Bontás 2." ticked
  int breakdown2 = Client;
};

struct Query {
  QString sql;       // the grouped statement
  QString countSql;  // the distinct clients of the whole selection
  bool secondBreakdown = false;
  // One line per filter, each ending in a line feed.
  QString filterDescription;
};

// The ages typed into the edits, as the statement uses them: truncated
// toward zero.
int WholeYears(double value);

Query BuildQuery(const Filters& filters);

// Labels, widths, formats and visibility of the result's columns for the
// breakdowns of a run (the dataset just opened from BuildQuery's sql).
void ShapeColumns(platform::ClientDataSet& result, int breakdown1, bool secondBreakdown,
                  int breakdown2);

}  // namespace statisztika
