#pragma once
// Clients with several subsidy periods, worked out by hand, for the tests
// of the event diary's days of care: the procedure's rows, the printed
// diary and the yearly report's task indicator check the same cases.
//
// Each case is one client, 50 "Próba Pál" (register number 50, admitted
// 2020-01-01 and not discharged unless the case says otherwise, own
// subsidy flag 1), with care rows of the code G30 (id 30, no code period)
// in the first half of 2024 and the subsidy periods of the case. A row of
// the diary counts the days of its window that lie in any of the client's
// periods with the row's flag, each day once (an open period runs to the
// window's end; no period of the flag: the whole window).
//
// The diary of 2024-01-01 .. 2024-06-30 (182 days) has for the client the
// rows given, the subsidised first: the flag, the first and the last day
// counted (none when no day is left) and the days. The yearly report's
// task indicator of G30 for January .. June is the days of each month's
// diary over the days of the month, to two decimals (0 in a month without
// care).

#include <QList>
#include <QString>
#include <QStringList>

namespace subsidyperiods {

struct DiaryRow {
  int flag = 1;
  QString first, last;  // ISO dates; empty: no day left
  int days = 0;
};

struct Case {
  const char* tag;
  QStringList statements;
  QList<DiaryRow> rows;
  QList<double> months;  // January .. June
};

constexpr int kClient = 50;
constexpr int kCode = 30;

// The cases, with care rows by the given worker and service (the
// fixtures' own).
inline QList<Case> Cases(int worker, int service) {
  const auto client = [](const char* admitted, const char* discharged) {
    return QStringLiteral(
               "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, BELEPES, KILEPES, TAMOGATAS, NEME) "
               "VALUES (%1, %1, 'Próba Pál', '%2', %3, 1, 0)")
        .arg(kClient)
        .arg(QLatin1String(admitted),
             discharged ? QStringLiteral("'%1'").arg(QLatin1String(discharged))
                        : QStringLiteral("NULL"));
  };
  const QString code =
      QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (%1, 'G30', 'Alzheimer-kór')")
          .arg(kCode);
  const auto period = [](int flag, const char* from, const char* to) {
    return QStringLiteral("INSERT INTO UGYFELTAMOGATAS (ID_UGYFEL, TAMOGATAS, KEZDET, VEGE) "
                          "VALUES (%1, %2, '%3', %4)")
        .arg(kClient)
        .arg(flag)
        .arg(QLatin1String(from),
             to ? QStringLiteral("'%1'").arg(QLatin1String(to)) : QStringLiteral("NULL"));
  };
  const auto care = [worker, service](const char* date) {
    return QStringLiteral(
               "INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, DATUM, "
               "MENNYISEG) VALUES (%1, %2, %3, %4, '%5', 30)")
        .arg(kClient)
        .arg(worker)
        .arg(kCode)
        .arg(service)
        .arg(QLatin1String(date));
  };
  const QStringList base{client("2020-01-01", nullptr), code};

  QList<Case> out;
  // 1 February .. 30 April: 29 + 31 + 30 days.
  out << Case{"one period",
              base + QStringList{period(1, "2024-02-01", "2024-04-30"), care("2024-03-10")},
              {{1, "2024-02-01", "2024-04-30", 90}},
              {0, 0, 1, 0, 0, 0}};
  // 1 January .. 15 February (46) and April .. May (61).
  out << Case{"several periods of one flag in one year",
              base + QStringList{period(1, "2024-01-01", "2024-02-15"),
                                 period(1, "2024-04-01", "2024-05-31"), care("2024-01-20"),
                                 care("2024-04-20")},
              {{1, "2024-01-01", "2024-05-31", 107}},
              {1, 0, 0, 1, 0, 0}};
  // A subsidy decision a year, all with flag 1; care every month.
  QStringList yearly = base + QStringList{period(1, "2022-01-01", "2022-12-31"),
                                          period(1, "2023-01-01", "2023-12-31"),
                                          period(1, "2024-01-01", "2024-12-31")};
  for (const char* d : {"2024-01-15", "2024-02-15", "2024-03-15", "2024-04-15", "2024-05-15",
                        "2024-06-15"})
    yearly << care(d);
  out << Case{"a period a year", yearly, {{1, "2024-01-01", "2024-06-30", 182}},
              {1, 1, 1, 1, 1, 1}};
  // Flag 1 in January .. February (60) and May .. June (61), 0 in March ..
  // April (61); one event in each.
  out << Case{"alternating flags",
              base + QStringList{period(1, "2024-01-01", "2024-02-29"),
                                 period(0, "2024-03-01", "2024-04-30"),
                                 period(1, "2024-05-01", "2024-06-30"), care("2024-01-15"),
                                 care("2024-03-15"), care("2024-05-15")},
              {{1, "2024-01-01", "2024-06-30", 121}, {0, "2024-03-01", "2024-04-30", 61}},
              {1, 0, 1, 0, 1, 0}};
  // January .. March, March .. April and 1 .. 10 February: 1 January ..
  // 30 April, each day once.
  out << Case{"overlapping periods",
              base + QStringList{period(1, "2024-01-01", "2024-03-31"),
                                 period(1, "2024-03-01", "2024-04-30"),
                                 period(1, "2024-02-01", "2024-02-10"), care("2024-02-05"),
                                 care("2024-04-20")},
              {{1, "2024-01-01", "2024-04-30", 121}},
              {0, 1, 0, 1, 0, 0}};
  // January (31) and from 1 April on, without an end (91). The May event
  // lies in no closed period and has the client's own flag, 1.
  out << Case{"an open period",
              base + QStringList{period(1, "2024-01-01", "2024-01-31"),
                                 period(1, "2024-04-01", nullptr), care("2024-01-20"),
                                 care("2024-05-20")},
              {{1, "2024-01-01", "2024-06-30", 122}},
              {1, 0, 0, 0, 1, 0}};
  // The same with the end kept as the zero date, the empty date as the
  // program has stored it (the period sheet did so when it was confirmed
  // with Enter in its empty end): no end either.
  out << Case{"an open period kept as the zero date",
              base + QStringList{period(1, "2024-01-01", "2024-01-31"),
                                 period(1, "2024-04-01", "1899-12-30"), care("2024-01-20"),
                                 care("2024-05-20")},
              {{1, "2024-01-01", "2024-06-30", 122}},
              {1, 0, 0, 0, 1, 0}};
  // The period of the code without an end, kept as the zero date: it
  // narrows nothing.
  out << Case{"a code period without an end kept as the zero date",
              base + QStringList{QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET, "
                                                "VEGE) VALUES (%1, %2, '2020-01-01', '1899-12-30')")
                                     .arg(kClient)
                                     .arg(kCode),
                                 care("2024-03-10")},
              {{1, "2024-01-01", "2024-06-30", 182}},
              {0, 0, 1, 0, 0, 0}};
  // Subsidised in 2023 only; the care of 2024 has the client's own flag.
  out << Case{"care outside every period",
              base + QStringList{period(1, "2023-01-01", "2023-12-31"), care("2024-03-10")},
              {{1, QString(), QString(), 0}},
              {0, 0, 0, 0, 0, 0}};
  out << Case{"no period", base + QStringList{care("2024-03-10")},
              {{1, "2024-01-01", "2024-06-30", 182}},
              {0, 0, 1, 0, 0, 0}};
  // Admitted 10 February, discharged 20 May, subsidised in January ..
  // February and May .. June: 10 .. 29 February (20) and 1 .. 20 May (20);
  // February's diary 20 of 29 days, May's 20 of 31.
  out << Case{"admitted and discharged inside",
              QStringList{client("2024-02-10", "2024-05-20"), code,
                          period(1, "2024-01-01", "2024-02-29"),
                          period(1, "2024-05-01", "2024-06-30"), care("2024-02-15"),
                          care("2024-05-10")},
              {{1, "2024-02-10", "2024-05-20", 40}},
              {0, 0.69, 0, 0, 0.65, 0}};
  return out;
}

// Takes a case's rows away again.
inline QStringList Cleanup() {
  return {QStringLiteral("DELETE FROM NAPLO WHERE ID_UGYFEL = %1").arg(kClient),
          QStringLiteral("DELETE FROM UGYFELBNO WHERE ID_UGYFEL = %1").arg(kClient),
          QStringLiteral("DELETE FROM UGYFELTAMOGATAS WHERE ID_UGYFEL = %1").arg(kClient),
          QStringLiteral("DELETE FROM UGYFEL WHERE ID_UGYFEL = %1").arg(kClient),
          QStringLiteral("DELETE FROM BNO WHERE ID_BNO = %1").arg(kCode)};
}

}  // namespace subsidyperiods
