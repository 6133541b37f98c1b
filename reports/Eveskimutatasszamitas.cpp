/*
 * Computes the yearly tables of care records into plain row structures and writes them to a grid
 * dataset. Szamol sets up either 31 day rows plus a total row (NAP 32), or one row per diagnosis
 * code found in the diary plus a total row (NAP 0). It fills the month cells by walking days or
 * month windows, then sums every row but the last into the total row. EvesNyomtatvany reads the
 * code rows once and copies them into four tables, one per measure. Kiir appends rows in the same
 * column order that DeclareFields declares.
 */
#include "Eveskimutatasszamitas.h"

#include <QCollator>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>

#include "ClientDataSet.h"
#include "Formatter.h"
#include "Rutin.h"
#include "SqlParams.h"
#include "Udm.h"
#include "Udml.h"

using platform::ClientDataSet;
using platform::FieldDef;

namespace {

// Source literals hold UTF-8 text, so each one is turned into a QString explicitly.
QString S(const char* s) { return QString::fromUtf8(s); }

// The subsidy clauses: each counts only the clients whose subsidy status is
// 1 on the date the measure looks at.
const char* const kTamogatasUgyfel =
    "  and (select r_tamogatas from get_ugyfel_tamogatas(:datum,u.id_ugyfel)) = 1 ";
// The daily clause tests subsidy status on the diary day; the monthly clause tests it on the last
// day of the month window.
const char* const kTamogatasNaploNapi =
    "  and (select r_tamogatas from get_ugyfel_tamogatas(:datum,N.id_ugyfel)) = 1 ";
const char* const kTamogatasNaploHavi =
    "  and (select r_tamogatas from get_ugyfel_tamogatas(:datum2,N.id_ugyfel)) = 1 ";

// The statements below are prepared once, read forward and run again and
// again with other parameter values; a failure throws the database's
// message.
void Elokeszit(platform::Statement& st, const QString& sql) {
  // Each statement is prepared once and read forward only, so it can be run again with new
  // parameters.
  st.query().setForwardOnly(true);
  if (!st.prepare(sql)) throw EDatabaseError(st.error());
}

void Futtat(platform::Statement& st, const platform::SqlParams& p) {
  if (!st.exec(p)) throw EDatabaseError(st.error());
}

// The first column of the first row as a number (0 for no row or NULL).
double Ertek(platform::Statement& st, const platform::SqlParams& p) {
  Futtat(st, p);
  // The statement is finished after its one value is read, so the next run with other parameters
  // starts clean.
  const std::optional<QVariant> v = st.firstValue();
  st.finish();
  return v && !v->isNull() ? v->toDouble() : 0.0;
}

// A count or a sum read as a whole number (the program's one rounding).
double Egesz(double v) { return platform::formatter::roundHalfAway(v, 0); }

// The month cell is overwritten, while the row total grows. Each month and day-of-month pair
// occurs once within a single year, so nothing is lost.
void Hozzaad(TEvesKimutatasSzamitas::Sor& s, int honap, double v) {
  s.ho[size_t(honap - 1)] = v;
  s.osszesen = s.osszesen.toDouble() + v;
}

}  // namespace

TEvesKimutatasSzamitas::TEvesKimutatasSzamitas(Tdm& dataModule, Tdml& listModule)
    : dm_(dataModule), dml_(listModule) {}

QString TEvesKimutatasSzamitas::IdoszakHiba(const QDate& kezd, const QDate& vege) {
  // Invalid dates are refused with the same text as a reversed period.
  if (!kezd.isValid() || !vege.isValid() || vege < kezd) return S(ForditottIdoszakText);
  // The table has one column per month: a second year would fall into the
  // same cells.
  if (kezd.year() != vege.year()) return S(KetEvText);
  return QString();
}

// ---------------------------------------------------------------- rows

void TEvesKimutatasSzamitas::NapiSorok(Tabla& t) {
  t.bontas = Bontas::Napi;
  t.sorok.clear();
  // Day rows sit at index day-1, so a cell is reached by d.day() - 1. The 32nd row is the total
  // row.
  for (int nap = 1; nap <= 32; ++nap) {
    Sor s;
    s.nap = nap;
    s.napnev = nap == 32 ? S(OsszesenText) : QString::number(nap);
    t.sorok.push_back(s);
  }
}

void TEvesKimutatasSzamitas::KodSorok(const QDate& kezd, const QDate& vege, Tabla& t) {
  t.bontas = Bontas::Bno;
  t.sorok.clear();
  platform::SqlParams p;
  p.set(S("DATUM1"), kezd, QMetaType::QDate);
  p.set(S("DATUM2"), vege, QMetaType::QDate);
  platform::Statement kodok(dm_.database());
  Elokeszit(kodok, S("SELECT DISTINCT ID_BNO FROM NAPLO WHERE DATUM BETWEEN :DATUM1 AND :DATUM2"));
  Futtat(kodok, p);
  std::vector<int> ids;
  while (kodok.query().next()) ids.push_back(kodok.query().value(0).toInt());
  kodok.query().finish();
  for (int id : ids) {
    Sor s;
    s.nap = id;
    // Each code is fetched separately; an id with no BNO row gets an empty name.
    s.napnev = dm_.SelectValue(S("SELECT KOD FROM BNO WHERE ID_BNO = ") + QString::number(id),
                               QString())
                   .toString();
    t.sorok.push_back(s);
  }
  // By the code, as the staff look them up; the total row comes after
  // them, whatever the codes are called.
  QCollator coll{QLocale(QLocale::Hungarian, QLocale::Hungary)};
  std::stable_sort(t.sorok.begin(), t.sorok.end(), [&coll](const Sor& a, const Sor& b) {
    // Empty names sort before every non-empty name. Two empty names compare equal, and stable_sort
    // then keeps their query order.
    if (a.napnev.isEmpty() || b.napnev.isEmpty()) return a.napnev.isEmpty() && !b.napnev.isEmpty();
    return coll.compare(a.napnev, b.napnev) < 0;
  });
  Sor ossz;
  ossz.nap = 0;
  ossz.napnev = S(OsszesenText);
  t.sorok.push_back(ossz);
}

std::vector<TEvesKimutatasSzamitas::Ablak> TEvesKimutatasSzamitas::Honapok(const QDate& kezd,
                                                                           const QDate& vege) {
  std::vector<Ablak> out;
  // Each month is built in the end date's year; IdoszakHiba has already tied that to the start
  // date's year.
  const int ev = vege.year();
  for (int m = kezd.month(); m <= vege.month(); ++m) {
    const QDate elso(ev, m, 1);
    Ablak a;
    a.honap = m;
    // The first and last windows are clipped to the period. For 15 March to 10 May the windows are
    // 15–31 March, 1–30 April and 1–10 May.
    a.elso = std::max(elso, kezd);
    a.utolso = std::min(rutin::MonthEnd(elso), vege);
    out.push_back(a);
  }
  return out;
}

// ---------------------------------------------------------------- day walk

std::vector<int> TEvesKimutatasSzamitas::LetszamNaponkent(const QDate& kezd, const QDate& vege,
                                                           bool tamogatas) {
  std::vector<int> out;
  QString sql = S("select count(*) from ugyfel u where belepes <= :datum and ((kilepes is null) "
                  "or (kilepes >= :datum))");
  if (tamogatas) sql += S(kTamogatasUgyfel);
  platform::Statement q(dm_.database());
  Elokeszit(q, sql);
  platform::SqlParams p;
  // One query runs per day of the period.
  for (QDate d = kezd; d <= vege; d = d.addDays(1)) {
    p.set(S("DATUM"), d, QMetaType::QDate);
    out.push_back(int(Egesz(Ertek(q, p))));
  }
  return out;
}

std::vector<int> TEvesKimutatasSzamitas::LetszamEgyben(const QDate& kezd, const QDate& vege,
                                                        bool tamogatas) {
  // A reversed period gives zero or fewer days, and an empty result.
  const qint64 napok = kezd.daysTo(vege) + 1;
  std::vector<int> out(size_t(std::max<qint64>(napok, 0)), 0);
  if (napok <= 0) return out;
  // The clients in care at any time of the period; with the subsidy box
  // also their subsidy periods that touch it, in the order the subsidy
  // procedure picks them (the earliest start first).
  const QString sql =
      tamogatas
          ? S("SELECT U.ID_UGYFEL, U.BELEPES, U.KILEPES, U.TAMOGATAS, T.KEZDET, T.VEGE, "
              "T.TAMOGATAS FROM UGYFEL U LEFT JOIN UGYFELTAMOGATAS T ON T.ID_UGYFEL = "
              "U.ID_UGYFEL AND T.KEZDET <= :DATUM2 AND T.VEGE >= :DATUM1 WHERE U.BELEPES <= "
              ":DATUM2 AND ((U.KILEPES IS NULL) OR (U.KILEPES >= :DATUM1)) ORDER BY "
              "U.ID_UGYFEL, T.KEZDET, T.TAMOGATAS")
          : S("SELECT U.ID_UGYFEL, U.BELEPES, U.KILEPES FROM UGYFEL U WHERE U.BELEPES <= "
              ":DATUM2 AND ((U.KILEPES IS NULL) OR (U.KILEPES >= :DATUM1))");
  platform::Statement q(dm_.database());
  Elokeszit(q, sql);
  platform::SqlParams p;
  p.set(S("DATUM1"), kezd, QMetaType::QDate);
  p.set(S("DATUM2"), vege, QMetaType::QDate);
  Futtat(q, p);
  QSqlQuery& r = q.query();

  // Without the subsidy box a client adds one to each day of its stay
  // (a running sum over the changes).
  std::vector<int> valtozas(out.size() + 1, 0);
  struct Idoszak {
    qint64 tol, ig;  // days from kezd
    QVariant tamogatas;
  };
  // The rows come grouped by client: the loop consumes every row of one client, and leaves r on
  // the first row of the next.
  bool van = r.next();
  while (van) {
    const int id = r.value(0).toInt();
    const QDate belepes = r.value(1).toDate();
    const QDate kilepes = r.isNull(2) ? QDate() : r.value(2).toDate();
    const QVariant alap = tamogatas ? r.value(3) : QVariant();
    std::vector<Idoszak> idoszakok;
    // one row per subsidy period of the client (or one row without any)
    do {
      // The left join gives one row with null period columns when a client has no subsidy period;
      // that row adds no period.
      if (tamogatas && !r.isNull(4) && !r.isNull(5))
        idoszakok.push_back({kezd.daysTo(r.value(4).toDate()), kezd.daysTo(r.value(5).toDate()),
                             r.value(6)});
      van = r.next();
    } while (van && r.value(0).toInt() == id);

    // The stay is clipped to the period; a client who leaves before it starts gets tol greater
    // than ig and is skipped.
    const qint64 tol = std::max<qint64>(0, kezd.daysTo(belepes));
    const qint64 ig = std::min<qint64>(napok - 1, kilepes.isValid() ? kezd.daysTo(kilepes) : napok - 1);
    if (tol > ig) continue;
    if (!tamogatas) {
      ++valtozas[size_t(tol)];
      --valtozas[size_t(ig + 1)];
      continue;
    }
    for (qint64 d = tol; d <= ig; ++d) {
      // The client's own subsidy value applies unless a period covers the day. The
      // earliest-starting period that covers it wins.
      QVariant flag = alap;
      for (const Idoszak& i : idoszakok)
        if (i.tol <= d && d <= i.ig) {
          flag = i.tamogatas;
          break;
        }
      if (!flag.isNull() && flag.toInt() == 1) ++out[size_t(d)];
    }
  }
  r.finish();
  if (!tamogatas) {
    int n = 0;
    for (size_t i = 0; i < out.size(); ++i) out[i] = n += valtozas[i];
  }
  return out;
}

// Offsets map back to dates by stepping a day at a time from the start date.
void TEvesKimutatasSzamitas::NapiSetaLetszam(const Beallitas& b, Tabla& t) {
  const std::vector<int> szamok = LetszamEgyben(b.kezd, b.vege, b.tamogatas);
  QDate d = b.kezd;
  for (int v : szamok) {
    Hozzaad(t.sorok[size_t(d.day() - 1)], d.month(), v);
    d = d.addDays(1);
  }
}

void TEvesKimutatasSzamitas::NapiSetaEsetszam(const Beallitas& b, Tabla& t) {
  QString sql = S("SELECT COUNT(*) FROM NAPLO N WHERE DATUM = :DATUM");
  if (b.tamogatas) sql += S(kTamogatasNaploNapi);
  platform::Statement q(dm_.database());
  Elokeszit(q, sql);
  platform::SqlParams p;
  for (QDate d = b.kezd; d <= b.vege; d = d.addDays(1)) {
    p.set(S("DATUM"), d, QMetaType::QDate);
    // One query runs per day of the period, and each count is rounded to a whole number.
    Hozzaad(t.sorok[size_t(d.day() - 1)], d.month(), Egesz(Ertek(q, p)));
  }
}

void TEvesKimutatasSzamitas::NapiGondozasiIdo(const Beallitas& b, Tabla& t) {
  // The dataset's rows give a date and a care amount; rows for the same date overwrite the month
  // cell, while every row adds to the row total.
  ClientDataSet& ds = *dml_.cdsEvesKimutatasLetszam;
  ds.close();
  ds.setParam(S("P_DATUM1"), b.kezd, QMetaType::QDate);
  ds.setParam(S("P_DATUM2"), b.vege, QMetaType::QDate);
  ds.setParam(S("TAMOGATAS"), b.tamogatas ? 1 : 0, QMetaType::Int);
  rutin::OpenOrRefresh(ds);
  const platform::Field datum = ds.fieldByName(S("DATUM"));
  const platform::Field ora = ds.fieldByName(S("ORA"));
  for (ds.first(); !ds.eof(); ds.next()) {
    const QDate d = datum.asDate();
    Hozzaad(t.sorok[size_t(d.day() - 1)], d.month(), ora.asFloat());
  }
}

// ---------------------------------------------------------------- month walk

void TEvesKimutatasSzamitas::HaviSetaKodonkent(const Beallitas& b, Gyujtendo g, Tabla& t) {
  QString eleje;
  switch (g) {
    case Gyujtendo::Letszam:
      eleje = S("SELECT COUNT(DISTINCT ID_UGYFEL) FROM NAPLO N WHERE ID_BNO = ");
      break;
    case Gyujtendo::GondozasiIdo:
      eleje = S("SELECT COALESCE(SUM(MENNYISEG),0) FROM NAPLO N WHERE ID_BNO = ");
      break;
    default:
      eleje = S("SELECT COUNT(*) FROM NAPLO N WHERE ID_BNO = ");
      break;
  }
  const std::vector<Ablak> honapok = Honapok(b.kezd, b.vege);
  platform::SqlParams p;
  // every row but the total row, which is last
  for (size_t i = 0; i + 1 < t.sorok.size(); ++i) {
    Sor& s = t.sorok[i];
    QString sql = eleje + QString::number(s.nap) + S(" AND DATUM BETWEEN :DATUM1 AND :DATUM2");
    if (b.tamogatas) sql += S(kTamogatasNaploHavi);
    platform::Statement q(dm_.database());
    Elokeszit(q, sql);
    for (const Ablak& a : honapok) {
      p.set(S("DATUM1"), a.elso, QMetaType::QDate);
      p.set(S("DATUM2"), a.utolso, QMetaType::QDate);
      Hozzaad(s, a.honap, Egesz(Ertek(q, p)));
    }
  }
}

double TEvesKimutatasSzamitas::Feladatmutato(long long napok, int ablakHossz) {
  // A zero-length window gives 0 instead of dividing by zero.
  if (ablakHossz <= 0) return 0;
  // the program's one rounding, as the event diary's average has it for
  // the same figure
  return platform::formatter::roundHalfAway(double(napok) / ablakHossz, 2);
}

void TEvesKimutatasSzamitas::HaviFeladatmutato(const Beallitas& b, Tabla& t) {
  ClientDataSet& ds = *dml_.cdsGondozasNegyedev;
  std::map<int, Sor*> sorok;  // the code rows by id (the total row is last)
  for (size_t i = 0; i + 1 < t.sorok.size(); ++i) sorok[t.sorok[i].nap] = &t.sorok[i];
  for (const Ablak& a : Honapok(b.kezd, b.vege)) {
    // A window of 1–30 April has a length of 30.
    const int hossz = int(a.elso.daysTo(a.utolso)) + 1;
    ds.setParam(S("DATUM1"), a.elso, QMetaType::QDate);
    ds.setParam(S("DATUM2"), a.utolso, QMetaType::QDate);
    rutin::OpenOrRefresh(ds);
    // Cells of this month start from nothing: a code's subsidised and
    // other clients add up.
    for (auto& [nap, s] : sorok) s->ho[size_t(a.honap - 1)] = 0;

    for (const Tdml::DiaryGroup& g : Tdml::DiaryGroups(ds, b.tamogatas)) {
      // no code row has the id 0 (the total row's)
      const auto it = g.bno == 0 ? sorok.end() : sorok.find(g.bno);
      // Groups whose code has no row in the table are dropped.
      if (it == sorok.end()) continue;
      const double v = Feladatmutato(g.days, hossz);
      Sor& s = *it->second;
      s.ho[size_t(a.honap - 1)] += v;
      s.osszesen = s.osszesen.toDouble() + v;
    }
  }
}

// ---------------------------------------------------------------- totals

void TEvesKimutatasSzamitas::OsszesenSor(Tabla& t) {
  // A table with no rows is left as it is.
  if (t.sorok.empty()) return;
  Sor& ossz = t.sorok.back();
  std::array<float, 12> ho{};
  float osszesen = 0;
  for (size_t i = 0; i + 1 < t.sorok.size(); ++i) {
    const Sor& s = t.sorok[i];
    // The sums are kept in float and widened to double when stored in the total row.
    for (size_t m = 0; m < 12; ++m) ho[m] = float(double(ho[m]) + s.ho[m]);
    osszesen = float(double(osszesen) + s.osszesen.toDouble());
  }
  for (size_t m = 0; m < 12; ++m) ossz.ho[m] = double(ho[m]);
  ossz.osszesen = double(osszesen);
}

// ---------------------------------------------------------------- entries

void TEvesKimutatasSzamitas::Szamol(const Beallitas& b, Tabla& out) {
  const Gyujtendo g = b.gyujtendo;
  // the task indicator exists by code only
  const Bontas bontas = g == Gyujtendo::Feladatmutato ? Bontas::Bno : b.bontas;
  out.sorok.clear();
  out.bontas = bontas;
  if (bontas == Bontas::Napi) {
    NapiSorok(out);
    switch (g) {
      case Gyujtendo::Letszam: NapiSetaLetszam(b, out); break;
      case Gyujtendo::GondozasiIdo: NapiGondozasiIdo(b, out); break;
      // Here only case count reaches the default branch.
      default: NapiSetaEsetszam(b, out); break;
    }
  } else {
    KodSorok(b.kezd, b.vege, out);
    if (g == Gyujtendo::Feladatmutato)
      HaviFeladatmutato(b, out);
    else
      HaviSetaKodonkent(b, g, out);
  }
  OsszesenSor(out);
}

void TEvesKimutatasSzamitas::EvesNyomtatvany(const QDate& kezd, const QDate& vege,
                                              bool tamogatas, std::array<Tabla, 4>& out) {
  Tabla sorok;
  KodSorok(kezd, vege, sorok);
  // All four tables get the same code rows in the same order before any measure is filled in.
  for (Tabla& t : out) t = sorok;
  const Gyujtendo meres[4] = {Gyujtendo::Letszam, Gyujtendo::GondozasiIdo, Gyujtendo::Esetszam,
                              Gyujtendo::Feladatmutato};
  for (int i = 0; i < 4; ++i) {
    // The fields are, in order: start, end, subsidy box, breakdown, measure.
    Beallitas b{kezd, vege, tamogatas, Bontas::Bno, meres[i]};
    if (meres[i] == Gyujtendo::Feladatmutato)
      HaviFeladatmutato(b, out[size_t(i)]);
    else
      HaviSetaKodonkent(b, meres[i], out[size_t(i)]);
    OsszesenSor(out[size_t(i)]);
  }
}

// ---------------------------------------------------------------- dataset

void TEvesKimutatasSzamitas::DeclareFields(ClientDataSet& ds) {
  static const char* const honapok[12] = {"Január", "Február", "Március", "Április",
                                          "Május",  "Június",  "Július", "Aug.",
                                          "Szept.", "Okt.",    "Nov.",   "Dec."};
  // The field order must match the row Kiir builds: NAP, NAPNEV, HO1 to HO12, OSSZESEN.
  ds.addField(FieldDef::int32(S("NAP")).label(S("Dátum")).hidden());
  ds.addField(FieldDef::text(S("NAPNEV"), 20).label(S("Nap")));
  for (int m = 1; m <= 12; ++m)
    ds.addField(FieldDef::float64(S("HO%1").arg(m))
                    .label(S(honapok[m - 1]))
                    .width(7)
                    .format(S("### ### ##0")));
  ds.addField(FieldDef::float64(S("OSSZESEN")).label(S("Összesen")).format(S("### ### ###")));
}

void TEvesKimutatasSzamitas::Kiir(const Tabla& t, ClientDataSet& ds) {
  // The dataset is reopened before the rows are appended. Controls are disabled for the whole load
  // and enabled again after moving to the first row.
  ds.disableControls();
  ds.close();
  ds.open();
  // The label of the name column follows the table's breakdown.
  ds.fieldByName(S("NAPNEV")).setDisplayLabel(t.bontas == Bontas::Napi ? S("Nap") : S("BNO kód"));
  for (const Sor& s : t.sorok) {
    QVariantList v;
    v << s.nap << s.napnev;
    for (double h : s.ho) v << h;
    v << s.osszesen;
    ds.appendRow(v);
  }
  ds.first();
  ds.enableControls();
}
