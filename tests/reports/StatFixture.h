#pragma once
// The small care diary the statistics tests count, worked out by hand.
//
// Clients (attributes on 2023-12-31):
//   1001 Kiss Anna      woman, born 1950-03-15 (73), care from 2015-05-01 (old);
//                       called "Nagy Anna" until her name changed on 2023-09-01
//   1002 Tóth Béla      man, born 1958-12-20 (65; 64 until 2023-12-19),
//                       care from 2023-02-01 (new in 2023)
//   1003 Szabó Cecília  woman, born 1990-07-01 (33), care from 2020-01-10 (old)
// Codes 901 F20 "Skizofrénia", 902 F32 "Depresszió"; services 901 "Lelki
// támogatás", 902 "Házi segítség"; workers 901 "Kovács Ottó", 902 "Lengyel
// Petra"; age ranges "Fiatal" 18-64 and "Idős" 65-120.
//
// Care rows (client, date, code, service, worker, minutes, subsidy):
//   r1 Anna    2023-01-10 F20 Lelki Kovács  60 1
//   r2 Anna    2023-02-15 F20 Házi  Lengyel 30 1
//   r3 Anna    2023-10-05 F32 Lelki Kovács  45 1
//   r4 Béla    2023-02-20 F32 Lelki Lengyel 50 1
//   r5 Béla    2023-11-30 F32 Házi  Lengyel 25 0   (not taken into account)
//   r6 Cecília 2023-04-12 F20 Házi  Kovács  40 1
//   r7 Cecília 2023-07-01 F20 Lelki Kovács  20 1
//   r8 Anna    2022-01-20 F20 Lelki Kovács  35 1
//   r9 Cecília 2022-10-10 F20 Házi  Lengyel 15 1
//   r10 Béla   2024-01-02 F32 Lelki Kovács 100 1   (after the periods tested)
// 2023 in sum: 270 minutes (4 hours 30 minutes) to 3 clients.

#include <QDate>
#include <QString>
#include <QtTest>

#include "ClientDataSet.h"
#include "ModalTest.h"
#include "Udm.h"

namespace statfixture {

constexpr int kAnna = 1001, kBela = 1002, kCecilia = 1003;
constexpr int kF20 = 901, kF32 = 902;
constexpr int kLelki = 901, kHazi = 902;
constexpr int kKovacs = 901, kLengyel = 902;
// The program's first user, who saves the schemas.
constexpr int kUser = 1;

inline void Exec(const QString& sql) {
  if (!dm->ExecSql(sql)) qFatal("statement failed: %s", qPrintable(sql));
}

inline int Count(const QString& sql) { return dm->SelectValue(sql, 0).toInt(); }

inline void AddCare(int client, const char* date, int code, int service, int worker, int minutes,
                    int subsidy) {
  Exec(QStringLiteral("INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
                      "DATUM, MENNYISEG, TAMOGATAS) VALUES (%1, %2, %3, %4, '%5', %6, %7)")
           .arg(client)
           .arg(worker)
           .arg(code)
           .arg(service)
           .arg(QString::fromLatin1(date))
           .arg(minutes)
           .arg(subsidy));
}

inline void Seed() {
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Skizofrénia')"));
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (902, 'F32', 'Depresszió')"));
  Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (901, 'Lelki támogatás', 91)"));
  Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (902, 'Házi segítség', 92)"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (901, 'Kovács Ottó')"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV) VALUES (902, 'Lengyel Petra')"));
  Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (901, 'Fiatal', 18, 64)"));
  Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (902, 'Idős', 65, 120)"));
  const char* const clients[] = {
      "(1001, 1, 'Kiss Anna', 'Kiss Anna', '1950-03-15', 1, '2015-05-01', '111111110')",
      "(1002, 2, 'Tóth Béla', 'Tóth Béla', '1958-12-20', 0, '2023-02-01', '222222220')",
      "(1003, 3, 'Szabó Cecília', 'Szabó Cecília', '1990-07-01', 1, '2020-01-10', '333333330')"};
  for (const char* c : clients)
    Exec(QStringLiteral("INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULETESIIDO, "
                        "NEME, BELEPES, TAJSZAM) VALUES ") +
         QString::fromUtf8(c));
  // Her name until 2023-09-01.
  Exec(QStringLiteral("INSERT INTO ARCHIVUM (TABLA, ID_HIVATKOZAS, INFORMACIO, ERTEK, DATUM, "
                      "IDOPONT) VALUES (1, 1001, 1, 'Nagy Anna', '2023-09-01', '10:00:00')"));
  AddCare(kAnna, "2023-01-10", kF20, kLelki, kKovacs, 60, 1);
  AddCare(kAnna, "2023-02-15", kF20, kHazi, kLengyel, 30, 1);
  AddCare(kAnna, "2023-10-05", kF32, kLelki, kKovacs, 45, 1);
  AddCare(kBela, "2023-02-20", kF32, kLelki, kLengyel, 50, 1);
  AddCare(kBela, "2023-11-30", kF32, kHazi, kLengyel, 25, 0);
  AddCare(kCecilia, "2023-04-12", kF20, kHazi, kKovacs, 40, 1);
  AddCare(kCecilia, "2023-07-01", kF20, kLelki, kKovacs, 20, 1);
  AddCare(kAnna, "2022-01-20", kF20, kLelki, kKovacs, 35, 1);
  AddCare(kCecilia, "2022-10-10", kF20, kHazi, kLengyel, 15, 1);
  AddCare(kBela, "2024-01-02", kF32, kLelki, kKovacs, 100, 1);
  dm->cdsUgyfel->setParam(QStringLiteral("BNO"), 0);
  dm->cdsBNO->setParam(QStringLiteral("UGYFEL"), 0);
  for (platform::ClientDataSet* ds : {dm->cdsUgyfel, dm->cdsBNO, dm->cdsSzolgaltatas,
                                      dm->cdsAlkalmazott, dm->cdsEletkorTartomany}) {
    if (ds->isActive())
      ds->refresh();
    else
      ds->open();
  }
  dm->CurrentUserId = kUser;
  dm->LoadUserRights(kUser);
}

}  // namespace statfixture
