#pragma once
// The arithmetic of the yearly report, apart from any window: for a period
// of one calendar year, one measure of the care records per month,
// broken down by day of the month or by diagnosis code (BNO).
//
//   TEvesKimutatasSzamitas szamitas(*dm, *dml);
//   TEvesKimutatasSzamitas::Tabla t;
//   szamitas.Szamol({kezd, vege, tamogatas, Bontas::Bno, Gyujtendo::Feladatmutato}, t);
//   TEvesKimutatasSzamitas::Kiir(t, *cdsAdatok);
//
// Rows. By day: 32 rows, the days 1..31 and the total row "Összesen:"
// (NAP 32). By code: one row per diagnosis code with care rows in the
// period, in the order of the codes (Hungarian collation), then the total
// row (NAP 0) - always last, whatever the codes are called.
//
// Measures (each month's cell, and the row's total in OSSZESEN):
//   headcount  by day: the clients in care on that day (admitted on or
//              before it, not left before it); by code: the clients with
//              care rows of the code in the month
//   minutes    the care minutes (by code rounded to whole minutes)
//   cases      the care rows
//   task indicator (by code only): the clients of the code in care per day
//              of the month, from the event diary, to two decimals (a half
//              to the even hundredth); subsidised and other clients of one
//              code add up in the month's cell
// The subsidy box counts only clients whose subsidy status is 1: on each
// day (headcount and cases by day), on the period's last day (minutes by
// day), on the month's last counted day (by code).
//
// The total row holds the sums over the other rows, added up and kept in
// single precision as the funder's form has them.
//
// Statements run on dm's connection; the care minutes by day and the task
// indicator use dml's datasets (cdsEvesKimutatasLetszam, cdsGondozasNegyedev).
// A database error leaves the function (the rows computed so far stay in
// the table).

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace platform {
class ClientDataSet;
}
class Tdm;
class Tdml;

class TEvesKimutatasSzamitas {
 public:
  enum class Bontas { Napi = 0, Bno = 1 };
  enum class Gyujtendo { Letszam = 0, GondozasiIdo = 1, Esetszam = 2, Feladatmutato = 3 };

  struct Beallitas {
    QDate kezd;
    QDate vege;
    bool tamogatas = false;
    Bontas bontas = Bontas::Napi;
    Gyujtendo gyujtendo = Gyujtendo::Letszam;
  };

  struct Sor {
    int nap = 0;      // day 1..32, or the code's id (0: the total row)
    QString napnev;   // the day, the code, or "Összesen:"
    std::array<double, 12> ho{};  // January .. December
    QVariant osszesen;            // null until a value is added
  };

  struct Tabla {
    Bontas bontas = Bontas::Napi;
    std::vector<Sor> sorok;  // in the order shown, the total row last
  };

  static constexpr const char* OsszesenText = "Összesen:";
  static constexpr const char* ForditottIdoszakText =
      "Az időszak vége nem lehet korábbi a kezdeténél!";
  static constexpr const char* KetEvText =
      "Az éves kimutatás időszakának egy naptári évre kell esnie!";

  TEvesKimutatasSzamitas(Tdm& dataModule, Tdml& listModule);

  // Why the period cannot be computed (end before start, more than one
  // calendar year); empty when it can.
  static QString IdoszakHiba(const QDate& kezd, const QDate& vege);

  // The table of one measure and breakdown. The task indicator is computed
  // by code whatever breakdown is asked. Throws EDatabaseError or
  // DataSetError; `out` then holds what was computed so far.
  void Szamol(const Beallitas& b, Tabla& out);

  // The yearly form: the four measures by code for the period, into four
  // tables with the same code rows (headcount, minutes, cases, task
  // indicator).
  void EvesNyomtatvany(const QDate& kezd, const QDate& vege, bool tamogatas,
                       std::array<Tabla, 4>& out);

  // Headcount by day, day by day as the staff count it: one statement per
  // day of the period. counts[i] belongs to kezd + i days.
  std::vector<int> LetszamNaponkent(const QDate& kezd, const QDate& vege, bool tamogatas);
  // The same numbers from one statement over the whole period (the
  // clients in care at any time of it, with their subsidy periods); what
  // the report uses.
  std::vector<int> LetszamEgyben(const QDate& kezd, const QDate& vege, bool tamogatas);

  // The fields of a yearly table (NAP, NAPNEV, HO1 .. HO12, OSSZESEN) with
  // their labels and display formats; on a dataset not yet opened.
  static void DeclareFields(platform::ClientDataSet& ds);
  // Replaces the dataset's rows by the table's (the dataset must have the
  // fields above and be open in memory); NAPNEV's label follows the
  // breakdown ("Nap" or "BNO kód").
  static void Kiir(const Tabla& t, platform::ClientDataSet& ds);

  // The month's task indicator value: days of care / days of the window,
  // to two decimals, a half away from zero (the program's one rounding,
  // platform::formatter::roundHalfAway); 0 for a window of no days.
  static double Feladatmutato(long long napok, int ablakHossz);
  // The total row: the sums over the other rows in single precision.
  static void OsszesenSor(Tabla& t);

 private:
  struct Ablak {
    int honap;  // 1..12
    QDate elso;
    QDate utolso;
  };
  static std::vector<Ablak> Honapok(const QDate& kezd, const QDate& vege);

  void NapiSorok(Tabla& t);
  void KodSorok(const QDate& kezd, const QDate& vege, Tabla& t);
  void NapiSetaLetszam(const Beallitas& b, Tabla& t);
  void NapiSetaEsetszam(const Beallitas& b, Tabla& t);
  void NapiGondozasiIdo(const Beallitas& b, Tabla& t);
  void HaviSetaKodonkent(const Beallitas& b, Gyujtendo g, Tabla& t);
  void HaviFeladatmutato(const Beallitas& b, Tabla& t);

  Tdm& dm_;
  Tdml& dml_;
};
