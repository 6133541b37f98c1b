/*
 * Seed writes the fixed rows, some dated in the year the test runs, and then reopens or refreshes
 * dm's cached client, code, locality, service, worker and age-range datasets so that forms opened
 * afterwards see them. The id constants name those same rows, so a change to one must be made in
 * the other. Exec stops the whole test run on the first failing statement. SetOption and AddCare
 * change the data later in a test, and Count reads a single number back, all through dm's
 * connection.
 */
#pragma once
// Shared by the tests of the care diary and the client pickers: a small
// set of clients, codes, localities, services, workers and age ranges
// written into a test database. (Modal windows and widgets: ModalTest.h.)

#include <QApplication>
#include <QDate>
#include <QtTest>

#include "ModalTest.h"
#include "Udm.h"

namespace diarytest {

// Clients of the seed data.
constexpr int kAnna = 1001;    // woman, 75, subsidy 1, codes F20 (2020) and F32 (2023)
// His BELEPES and his F10 code both start on 1 January of the current year, so he counts as new in
// whichever year the tests run.
constexpr int kBela = 1002;    // man, 35, subsidy 0, new this year, code F10
constexpr int kCecilia = 1003; // woman, 25, subsidy 1, left on 2024-03-31, no code
// His postal code 9999 and town 'Sehol' match no HELYSEG row, which is why he has no locality.
constexpr int kDenes = 1004;   // man, 86, subsidy NULL, codes F20 and F32, no locality
// Codes.
constexpr int kF20 = 901, kF32 = 902, kF10 = 903, kZ99 = 904;  // Z99: nobody's
// Services: 901 always valid, 902 from 2018-07-01, 903 until 2019-12-31.
constexpr int kSzolgMindig = 901, kSzolgUj = 902, kSzolgRegi = 903;
// Workers: 1 the day-care worker, 901 and 903 current, 902 has left.
constexpr int kDolgozo = 901, kVoltDolgozo = 902, kDolgozo2 = 903;

// For example, ThisYear(3, 15) run in 2025 gives 2025-03-15; a day the month lacks, such as (2,
// 30), gives an invalid QDate.
inline QDate ThisYear(int month, int day) {
  return QDate(QDate::currentDate().year(), month, day);
}

// Each doubled quote in the format prints one literal quote, so a date comes out as '2025-03-15'
// with the quotes, ready to be placed in SQL.
inline QString Lit(const QDate& d) { return d.toString(QStringLiteral("''yyyy-MM-dd''")); }

inline void Exec(const QString& sql) {
  // qFatal ends the process, so no test goes on with data that is only partly seeded.
  if (!dm->ExecSql(sql)) qFatal("seed statement failed: %s", qPrintable(sql));
}

inline void Seed() {
  // Used only for Béla's entry date and code start, so that only his rows depend on the current
  // year.
  const QString year = QString::number(QDate::currentDate().year());
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (901, 'F20', 'Schizophrenia')"));
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (902, 'F32', 'Depressziós epizód')"));
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (903, 'F10', 'Alkohol okozta zavarok')"));
  Exec(QStringLiteral("INSERT INTO BNO (ID_BNO, KOD, NEV) VALUES (904, 'Z99', 'Nincs gondozottja')"));
  Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (901, '6720', 'Szeged')"));
  Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (902, '1000', 'Budapest')"));
  Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (903, '6720', 'Szeged-Alsóváros')"));
  Exec(QStringLiteral("INSERT INTO HELYSEG (ID_HELYSEG, IRSZAM, HELYSEG) VALUES (904, '5000', 'Szolnok')"));
  Exec(QStringLiteral(
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, SZULETESIIDO, NEME, "
      "TAMOGATAS, BELEPES, IRSZAM, HELYSEG, TAJSZAM) VALUES (1001, 1, 'Kovács Anna', 'Kiss Anna', "
      "'Fehér Mária', '1950-01-10', 1, 1, '2020-01-01', '6720', 'Szeged', '111111110')"));
  Exec(QStringLiteral(
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, SZULETESIIDO, NEME, "
      "TAMOGATAS, BELEPES, IRSZAM, HELYSEG, TAJSZAM) VALUES (1002, 2, 'Nagy Béla', 'Nagy Béla', "
      "'Antal Éva', '1990-01-02', 0, 0, '%1-01-01', '1000', 'Budapest', '222222220')")
           .arg(year));
  Exec(QStringLiteral(
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, SZULETESIIDO, NEME, "
      "TAMOGATAS, BELEPES, KILEPES, IRSZAM, HELYSEG, TAJSZAM) VALUES (1003, 3, 'Szabó Cecília', "
      "'Szabó Cecília', 'Bodnár Ilona', '2000-01-07', 1, 1, '2019-01-01', '2024-03-31', '6720', "
      "'Szeged', '333333330')"));
  Exec(QStringLiteral(
      "INSERT INTO UGYFEL (ID_UGYFEL, SORSZAM, NEV, SZULETESINEV, SZULONEV, SZULETESIIDO, NEME, "
      "TAMOGATAS, BELEPES, IRSZAM, HELYSEG, TAJSZAM) VALUES (1004, 4, 'Tóth Dénes', 'Tóth Dénes', "
      "'Cseh Rózsa', '1939-01-01', 0, NULL, '2021-01-01', '9999', 'Sehol', '444444440')"));
  Exec(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1001, 901, '2020-01-01')"));
  Exec(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1001, 902, '2023-03-01')"));
  Exec(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1002, 903, '%1-01-01')").arg(year));
  Exec(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1004, 901, '2021-01-01')"));
  Exec(QStringLiteral("INSERT INTO UGYFELBNO (ID_UGYFEL, ID_BNO, KEZDET) VALUES (1004, 902, '2021-01-01')"));
  Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (901, 'Fiatal', 18, 64)"));
  Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (902, 'Idős', 65, 120)"));
  Exec(QStringLiteral("INSERT INTO ELETKOR_TARTOMANY (ID_ELETKOR_TARTOMANY, NEV, ELETKOR_TOL, ELETKOR_IG) VALUES (903, 'Gyermek', 0, 17)"));
  Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND) VALUES (901, 'Teszt szolgáltatás', 90)"));
  Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND, DATUM1) VALUES (902, 'Új szolgáltatás', 91, '2018-07-01')"));
  Exec(QStringLiteral("INSERT INTO SZOLGALTATAS (ID_SZOLGALTATAS, NEV, SORREND, DATUM2) VALUES (903, 'Régi szolgáltatás', 92, '2019-12-31')"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (1, 'Nappali ellátás', NULL)"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (901, 'Kovács Ottó', 0)"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (902, 'Volt Vilma', 1)"));
  Exec(QStringLiteral("INSERT INTO ALKALMAZOTT (ID_ALKALMAZOTT, NEV, STATUS) VALUES (903, 'Aktív Ági', NULL)"));
  for (platform::ClientDataSet* ds :
       {dm->cdsUgyfel, dm->cdsBNO, dm->cdsHelyseg, dm->cdsSzolgaltatas, dm->cdsAlkalmazott,
        dm->cdsEletkorTartomany}) {
    // A dataset that is already open holds its rows from earlier, so it is refreshed to pick up
    // the inserts; one that is closed is simply opened.
    if (ds->isActive())
      ds->refresh();
    else
      ds->open();
  }
}

// Sets an option of the options row and reads the row again.
inline void SetOption(const char* column, int value) {
  // The column name is placed into the SQL text as it is, and the UPDATE changes only the row with
  // ID_OPCIO = 1.
  Exec(QStringLiteral("UPDATE OPCIO SET %1 = %2 WHERE ID_OPCIO = 1")
           .arg(QString::fromLatin1(column))
           .arg(value));
  // The refresh must come after the UPDATE, or code that reads cdsOpcio would still see the old
  // value.
  dm->cdsOpcio->refresh();
}

// Inserts a diary row straight into the database.
inline void AddCare(int client, const QDate& date, int service, int worker, double minutes,
                    int code = kF20) {
  // The date is written in ISO form; arg(double) writes 30 as "30" and 1.5 as "1.5", so whole
  // minutes need no decimal point.
  Exec(QStringLiteral("INSERT INTO NAPLO (ID_UGYFEL, ID_ALKALMAZOTT, ID_BNO, ID_SZOLGALTATAS, "
                      "DATUM, MENNYISEG) VALUES (%1, %2, %3, %4, '%5', %6)")
           .arg(client)
           .arg(worker)
           .arg(code)
           .arg(service)
           .arg(date.toString(Qt::ISODate))
           .arg(minutes));
}

// A NULL or non-numeric result reads as 0, because QVariant::toInt returns 0 when it cannot
// convert.
inline int Count(const QString& sql) { return dm->SelectValue(sql, 0).toInt(); }

}  // namespace diarytest
