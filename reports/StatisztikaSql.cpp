/*
 * Builds the general query's SQL text, a second statement that counts its clients, and a
 * description of the filters, all from a Filters value; it also shapes the columns of the result
 * once it is opened. BuildQuery grows four strings: the select list, FROM, WHERE and GROUP BY.
 * FirstBreakdown assigns the grouping and SecondBreakdown appends to it, so they must run in that
 * order. A table is joined only when a breakdown or filter needs its alias, and every client value
 * is read on the period's last day. ShapeColumns labels the same breakdown kinds, using the column
 * NEV for the first breakdown and NEV2 for the second.
 */
#include "StatisztikaSql.h"

#include <cmath>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "Rutin.h"

namespace statisztika {

namespace {

using S = QString;

// Ends each line of the filter description.
const QChar kLineFeed(10);

// The quarter of the diary row's month (1 for January to March … 4 for
// October to December), in the database's own whole-number arithmetic
// (dialect 3 divides whole numbers without a fraction); the year is left
// out, as with the months.
const char* const kQuarter = "((EXTRACT(MONTH FROM N.DATUM) + 2) / 3)";

QString QuarterExpr() { return QString::fromLatin1(kQuarter); }

// The quarter as a label under the given alias; August gives (8 + 2) / 3 = 3, shown as "3.
// negyedév".
QString QuarterName(const char* column) {
  return S("CAST(") + QuarterExpr() + S(" AS VARCHAR(2)) || '. negyedév' ") +
         QString::fromLatin1(column) + S(" ");
}

// The diary row's day as the program writes dates (2024. 01. 05.), so that
// the result and its printout show it in the house style; as text it
// sorts by date.
QString DayName(const char* column) {
  return S("CAST(EXTRACT(YEAR FROM N.DATUM) AS VARCHAR(4)) || '. ' || "
           "LPAD(CAST(EXTRACT(MONTH FROM N.DATUM) AS VARCHAR(2)), 2, '0') || '. ' || "
           "LPAD(CAST(EXTRACT(DAY FROM N.DATUM) AS VARCHAR(2)), 2, '0') || '.' ") +
         QString::fromLatin1(column) + S(" ");
}

// The client's name valid on the period's last day (the current name when
// it has not changed since). The client's current name is grouped on with
// the client, so the name is looked up once per result row, not once per
// care row.
QString NameOnPeriodEnd(const QString& periodEnd, const char* column) {
  // The text ends in ", ", so a select column must follow it; both breakdown helpers append
  // MAX(U.SZULETESIIDO) right after it.
  return S("(SELECT R_ERTEK FROM get_archivumbejegyzes(1,N.ID_UGYFEL,1,U.NEV, '") + periodEnd +
         S("','00:00:00')) ") + QString::fromLatin1(column) + S(", ");
}

// Breakdown 1: its select columns (the first one its key or number) and
// its grouping.
void FirstBreakdown(int kind, const QString& periodEnd, QString& s, QString& g) {
  // Each case appends to the select list but assigns the grouping, which is why SecondBreakdown,
  // appending ", ..." to g, has to come after this.
  switch (kind) {
    case Client:
      s += S("N.ID_UGYFEL, ") + NameOnPeriodEnd(periodEnd, "NEV") +
           S("MAX(U.SZULETESIIDO) AS SZULETESIIDO ");
      g = S("GROUP BY N.ID_UGYFEL, U.NEV ");
      break;
    case Bno:
      s += S("N.ID_BNO, MAX(B.NEV) AS NEV, MAX(B.KOD) AS BNOKOD ");
      g = S("GROUP BY N.ID_BNO ");
      break;
    case Service:
      s += S("N.ID_SZOLGALTATAS, MAX(SZ.NEV) NEV ");
      g = S("GROUP BY N.ID_SZOLGALTATAS ");
      break;
    case Worker:
      s += S("N.ID_ALKALMAZOTT, MAX(A.NEV) NEV ");
      g = S("GROUP BY N.ID_ALKALMAZOTT ");
      break;
    case Day:
      // The day label is derived from N.DATUM alone, so grouping on the date needs no aggregate
      // around it.
      s += S("N.DATUM, ") + DayName("NEV");
      g = S("GROUP BY N.DATUM ");
      break;
    case Month:
      s += S("EXTRACT(MONTH FROM N.DATUM) HONAP, CAST(EXTRACT(MONTH FROM N.DATUM) AS VARCHAR(2)) "
             "|| '. hó' NEV ");
      g = S("GROUP BY EXTRACT(MONTH FROM N.DATUM) ");
      break;
    case Year:
      s += S("EXTRACT(YEAR FROM N.DATUM) EV, CAST(EXTRACT(YEAR FROM N.DATUM) AS VARCHAR(4)) || "
             "'. év' NEV ");
      g = S("GROUP BY EXTRACT(YEAR FROM N.DATUM) ");
      break;
    case Quarter:
      s += QuarterExpr() + S(" NEGYEDEV ") + S(", ") + QuarterName("NEV");
      // The quarter expression is the first select column, so the grouping names it by position.
      g = S("GROUP BY 1");
      break;
    case Sex:
      // NEME 1 is shown as 'Nő' and any other value as 'Férfi'; the sex filter below writes the
      // matching value.
      s += S("U.NEME, CAST(CASE WHEN NEME = 1 THEN 'Nő' ELSE 'Férfi' END AS VARCHAR(5)) AS NEV ");
      g = S("GROUP BY U.NEME ");
      break;
    case Status:
      s += S("U.UJBELEPO, CAST(CASE WHEN UJBELEPO = 1 THEN 'Új' ELSE 'Régi' END AS VARCHAR(4)) "
             "AS NEV ");
      g = S("GROUP BY U.UJBELEPO ");
      break;
    case AgeRange:
      s += S("EL.ID_ELETKOR_TARTOMANY, MAX(EL.NEV) AS NEV ");
      g = S("GROUP BY EL.ID_ELETKOR_TARTOMANY ");
      break;
  }
}

// Breakdown 2 adds name columns only. By quarter it groups on the
// position of its own column: the fourth after a breakdown 1 of three
// select columns (client, code), else the third.
void SecondBreakdown(int kind, int firstKind, const QString& periodEnd, QString& s, QString& g) {
  switch (kind) {
    case Client:
      s += S(", ") + NameOnPeriodEnd(periodEnd, "NEV2") + S("MAX(U.SZULETESIIDO) AS SZULETESIIDO ");
      g += S(", N.ID_UGYFEL, U.NEV ");
      break;
    case Bno:
      s += S(", MAX(B.NEV) AS NEV2, MAX(B.KOD) AS BNOKOD ");
      g += S(", N.ID_BNO ");
      break;
    case Service:
      s += S(", MAX(SZ.NEV) NEV2 ");
      g += S(", N.ID_SZOLGALTATAS ");
      break;
    case Worker:
      s += S(", MAX(A.NEV) NEV2 ");
      g += S(", N.ID_ALKALMAZOTT ");
      break;
    case Day:
      s += S(", ") + DayName("NEV2");
      g += S(", N.DATUM ");
      break;
    case Month:
      s += S(", CAST(EXTRACT(MONTH FROM N.DATUM) AS VARCHAR(2)) || '. hó' NEV2 ");
      g += S(", EXTRACT(MONTH FROM N.DATUM) ");
      break;
    case Year:
      s += S(", CAST(EXTRACT(YEAR FROM N.DATUM) AS VARCHAR(4)) || '. év' NEV2 ");
      g += S(", EXTRACT(YEAR FROM N.DATUM) ");
      break;
    case Quarter: {
      // Client puts three columns before the quarter (ID_UGYFEL, NEV, SZULETESIIDO), and so does
      // Bno (ID_BNO, NEV, BNOKOD); every other kind puts two, so the quarter after Service is
      // column 3.
      const int firstColumns = (firstKind == Client || firstKind == Bno) ? 3 : 2;
      s += S(", ") + QuarterName("NEV2");
      g += S(", ") + QString::number(firstColumns + 1);
      break;
    }
    case Sex:
      s += S(", CAST(CASE WHEN NEME = 1 THEN 'Nő' ELSE 'Férfi' END AS VARCHAR(5)) AS NEV2 ");
      g += S(", U.NEME ");
      break;
    case Status:
      s += S(", CAST(CASE WHEN UJBELEPO = 1 THEN 'Új' ELSE 'Régi' END AS VARCHAR(4)) AS NEV2 ");
      g += S(", U.UJBELEPO ");
      break;
    case AgeRange:
      s += S(", MAX(EL.NEV) AS NEV2 ");
      g += S(", EL.ID_ELETKOR_TARTOMANY ");
      break;
  }
}

// These values come from UGYFELLISTA's alias U, so a breakdown on them needs the client block
// joined.
bool IsClientAttribute(int kind) { return kind == Sex || kind == Status || kind == AgeRange; }

// Dates in the description use the program's short date format; the statement itself gets
// rutin::DateToSqlText.
QString DateText(const QDate& d) { return d.toString(platform::formatter::shortDateFormat()); }

}  // namespace

// For example, 17.9 gives 17 and -0.5 gives 0.
int WholeYears(double value) { return int(std::trunc(value)); }

// The select list, FROM and WHERE are each finished before the next filter decides its joins. The
// period-end text `end` is reused for UGYFELLISTA and for the name lookup.
Query BuildQuery(const Filters& f) {
  Query q;
  const QString end = rutin::DateToSqlText(f.periodEnd);
  QString& desc = q.filterDescription;

  desc = S("Időszak: ") + DateText(f.periodStart) + S(" - ") + DateText(f.periodEnd) + kLineFeed;
  QString s = S("SELECT ");
  QString from = S("FROM NAPLO N ");
  // Both ends of the period are inclusive.
  QString w = S("WHERE N.DATUM >= '") + rutin::DateToSqlText(f.periodStart) +
              S("' AND DATUM <= '") + end + S("' ");
  QString g;

  if (f.careFromOn) {
    // These conditions refer to U; careFromOn and careToOn are part of clientBlock so that U is
    // always in FROM when they are written.
    w += S(" AND U.BELEPES >= '") + rutin::DateToSqlText(f.careFrom) + S("' ");
    desc += S("Ellátás kezdete nagyobb egyenlő mint ") + DateText(f.careFrom) + kLineFeed;
  }
  if (f.careToOn) {
    w += S(" AND U.BELEPES <= '") + rutin::DateToSqlText(f.careTo) + S("' ");
    desc += S("Ellátás kezdete kissebb egyenlő mint ") + DateText(f.careTo) + kLineFeed;
  }

  FirstBreakdown(f.breakdown1, end, s, g);
  // A second breakdown equal to the first is dropped, so each kind is grouped at most once; the
  // flag also tells ShapeColumns and the result window.
  q.secondBreakdown = f.secondChecked && f.breakdown1 != f.breakdown2;
  const bool second = q.secondBreakdown;
  const auto secondIs = [&](int kind) { return second && f.breakdown2 == kind; };
  if (second) SecondBreakdown(f.breakdown2, f.breakdown1, end, s, g);

  // MENNYISEG is summed as minutes, so 135 gives ORA = FLOOR(2.25) = 2 and PERC = 135 - 120 = 15.
  s += S(", SUM(N.MENNYISEG) MENNYI, FLOOR(SUM(N.MENNYISEG) / 60.0) AS ORA, (SUM(N.MENNYISEG) - "
         "FLOOR(SUM(N.MENNYISEG) / 60.0) * 60.0) AS PERC ");

  // The clients' attributes on the period's last day.
  const bool clientBlock =
      f.breakdown1 == Client || f.clientId != 0 || secondIs(Client) || f.careFromOn ||
      f.careToOn || f.status != 0 || f.ageFrom != 0 || f.ageTo != 0 || f.sex != 0 ||
      IsClientAttribute(f.breakdown1) || (second && IsClientAttribute(f.breakdown2)) ||
      f.subsidy != 0;
  // UGYFELLISTA is called with the period end, so age, sex and status are those valid on that day.
  if (clientBlock) {
    from += S(", UGYFELLISTA('") + end + S("') U ");
    w += S("AND N.ID_UGYFEL = U.ID_UGYFEL ");
    // The lower bound is written even when ageFrom is 0 (ELETKOR >= 0); the upper bound is added
    // only for ageTo > 0. With 0 and 65, the description reads "65 év alatt".
    if (f.ageFrom != 0 || f.ageTo != 0) {
      w += S("AND U.ELETKOR >= ") + QString::number(f.ageFrom) + S(" ");
      if (f.ageFrom > 0 && f.ageTo > 0) {
        w += S("AND U.ELETKOR <= ") + QString::number(f.ageTo) + S(" ");
        desc += S("Életkor : ") + QString::number(f.ageFrom) + S(" és ") +
                QString::number(f.ageTo) + S(" év között") + kLineFeed;
      } else {
        if (f.ageFrom > 0)
          desc += S("Életkor : ") + QString::number(f.ageFrom) + S(" év felett ") + kLineFeed;
        if (f.ageTo > 0) {
          w += S("AND U.ELETKOR <= ") + QString::number(f.ageTo) + S(" ");
          desc += S("Életkor : ") + QString::number(f.ageTo) + S(" év alatt ") + kLineFeed;
        }
      }
    }
    if (f.sex != 0) {
      // sex 1 writes NEME = 0 and sex 2 writes NEME = 1, which the breakdown labels 'Nő'.
      w += S("AND U.NEME = ") + QString::number(f.sex - 1) + S(" ");
      desc += S("Neme: ") + f.sexText + kLineFeed;
    }
    if (f.subsidy != 0) {
      // subsidy 1 writes TAMOGATAS = 0 and subsidy 2 writes TAMOGATAS = 1.
      w += S("AND N.TAMOGATAS = ") + QString::number(f.subsidy - 1) + S(" ");
      desc += S("Támogatás: ") + f.subsidyText + kLineFeed;
    }
  }

  if (f.breakdown1 == Bno || f.bnoId != 0 || secondIs(Bno)) {
    from += S(", BNO B ");
    w += S("AND N.ID_BNO = B.ID_BNO ");
  }
  if (f.breakdown1 == Service || f.serviceId != 0 || secondIs(Service)) {
    from += S(", SZOLGALTATAS SZ ");
    w += S("AND N.ID_SZOLGALTATAS = SZ.ID_SZOLGALTATAS ");
  }
  if (f.breakdown1 == Worker || f.workerId != 0 || secondIs(Worker)) {
    from += S(", ALKALMAZOTT A ");
    w += S("AND N.ID_ALKALMAZOTT = A.ID_ALKALMAZOTT ");
  }
  // This condition uses U.ELETKOR; an AgeRange breakdown always sets clientBlock, so U is joined.
  if (f.breakdown1 == AgeRange || secondIs(AgeRange)) {
    from += S(", ELETKOR_TARTOMANY EL ");
    w += S("AND U.ELETKOR >= EL.ELETKOR_TOL AND U.ELETKOR <= EL.ELETKOR_IG ");
  }

  if (f.clientId != 0) {
    w += S("AND N.ID_UGYFEL = ") + QString::number(f.clientId) + S(" ");
    desc += S("Radezidtt: ") + f.clientText + kLineFeed;
  }
  if (f.bnoId != 0) {
    w += S("AND N.ID_BNO = ") + QString::number(f.bnoId) + S(" ");
    desc += S("BNO: ") + f.bnoText + kLineFeed;
  }
  if (f.serviceId != 0) {
    w += S("AND N.ID_SZOLGALTATAS = ") + QString::number(f.serviceId) + S(" ");
    desc += S("Szolgáltatás: ") + f.serviceText + kLineFeed;
  }
  if (f.workerId != 0) {
    w += S("AND N.ID_ALKALMAZOTT = ") + QString::number(f.workerId) + S(" ");
    desc += S("Alkalmazott: ") + f.workerText + kLineFeed;
  }
  if (f.status != 0) {
    // status 1 writes UJBELEPO = 1 and any other non-zero status writes 0.
    w += S("AND U.UJBELEPO = ") + QString::number(f.status == 1 ? 1 : 0) + S(" ");
    desc += S("Státusz: ") + f.statusText + kLineFeed;
  }

  // This count is per group. A client who falls into several groups is counted in each of them,
  // but only once by countSql, which has no grouping.
  s += S(", COUNT(DISTINCT N.ID_UGYFEL) AS UGYFELSZAM ");
  q.countSql = S("SELECT COUNT(DISTINCT N.ID_UGYFEL) AS UGYFELSZAM ") + from + w;
  // The four parts are put together in the order select list, tables, conditions, grouping.
  q.sql = s + from + w + g;
  return q;
}

namespace {

// A field the result lacks is skipped silently, so one call serves every breakdown. The format is
// set only when one is given, and the label is read as UTF-8.
void Column(platform::ClientDataSet& ds, const char* name, int width, const char* label,
            const char* format = nullptr) {
  platform::Field field = ds.findField(QString::fromLatin1(name));
  if (!field.isValid()) return;
  field.setDisplayWidth(width);
  field.setDisplayLabel(QString::fromUtf8(label));
  if (format) field.setDisplayFormat(QString::fromUtf8(format));
  field.setVisible(true);
}

// The name columns of a breakdown: the name (NEV or NEV2) and, for a
// client, the date of birth, for a code, the code.
void NameColumns(platform::ClientDataSet& ds, int kind, const char* name, bool second) {
  switch (kind) {
    case Client:
      Column(ds, name, 40, "Radezidtt");
      Column(ds, "SZULETESIIDO", 11, "Születési idő");
      break;
    case Bno:
      // The BNO name is twice as wide under the second breakdown.
      Column(ds, name, second ? 120 : 60, "BNO megnevezés");
      Column(ds, "BNOKOD", 4, "BNO kód");
      break;
    case Service: Column(ds, name, 40, "Szolgáltatás neve"); break;
    case Worker: Column(ds, name, 40, "Alkalmazott neve"); break;
    case Day: Column(ds, name, 20, "Dátum"); break;
    case Month: Column(ds, name, 20, "Hónap"); break;
    case Year: Column(ds, name, 20, "Év"); break;
    case Quarter: Column(ds, name, 20, "Negyedév"); break;
    case Sex: Column(ds, name, 5, "Neme"); break;
    case Status: Column(ds, name, second ? 8 : 7, "Státusz"); break;
    case AgeRange: Column(ds, name, 30, "Életkor"); break;
  }
}

}  // namespace

void ShapeColumns(platform::ClientDataSet& ds, int breakdown1, bool secondBreakdown,
                  int breakdown2) {
  // The first column is the first breakdown's key (id, date, month, year, quarter number, NEME,
  // UJBELEPO or age range id), and it is hidden.
  if (ds.fieldCount() > 0) ds.field(0).setVisible(false);
  Column(ds, "MENNYI", 16, "Időtartam", "#0 perc");
  Column(ds, "ORA", 10, "Óra", "#0 óra");
  Column(ds, "PERC", 10, "Perc", "#0 perc");
  Column(ds, "UGYFELSZAM", 8, "Létszám");
  if (platform::Field count = ds.findField(QStringLiteral("UGYFELSZAM")); count.isValid())
    count.setVisible(breakdown1 != Client);
  NameColumns(ds, breakdown1, "NEV", false);
  // Equal breakdowns were dropped by BuildQuery, so the two calls never label the same kind.
  if (secondBreakdown) NameColumns(ds, breakdown2, "NEV2", true);
}

}  // namespace statisztika
