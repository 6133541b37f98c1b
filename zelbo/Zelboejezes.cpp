#include "Zelboejezes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

// How an expression is evaluated
// ------------------------------
// kiertekel(s, context):
//  1. trim blanks (every character up to and including ' '); empty -> 0;
//  2. while s is "( ... )" with the first "(" closed by the last ")",
//     drop the pair and trim again (empty -> 0);
//  3. scan s from the left for the operator to split at: a "(" skips its
//     group (the character after the closing ")" is then looked at as a
//     possible operator without being taken for a group start; an unclosed
//     group runs to the end); at each position a two-character operator is
//     tried first when at least one more character follows the pair, then a
//     one-character one. The operator with the highest level wins; among
//     equal levels the rightmost, except ",", of which the leftmost;
//  4. no operator: "min"/"max"/"ha" (any case) starts a function whose
//     arguments are the rest of the text; otherwise the text is a number;
//  5. an operator with nothing before it: unary "+", "-", "!", any other 0;
//  6. otherwise evaluate both sides and apply the operator; "&" and "|"
//     stop after the left side when it decides, and "," does what the
//     context says.
//
// Done naively, each split rescans its whole part, so a flat chain such as
// 1+1+...+1 costs time quadratic in its length, and the splitting recurses
// once per operator. Two things keep long input cheap without changing any
// result:
//  * The scan of a text and the scan of its left part visit the same
//    positions up to the last two characters of the left part (only there
//    can a two-character operator be read differently, and a group that
//    starts before the split operator also closes before it). The candidates
//    of the last scan are kept with the running choice after each of them,
//    so a left part continues from that record and scans only its tail.
//  * A chosen "," cannot be replaced by anything that follows, so a scan
//    stops there; right-hand parts of a list such as 1,2,3,... are scanned
//    up to their own first comma only.
// Parentheses are matched once for the whole text, so skipping a group and
// recognising an enclosing pair take constant time. Pending work is kept on
// a heap-allocated stack, so nesting depth is limited by memory, not by the
// thread's stack.

namespace {

using Poz = std::uint32_t;
constexpr Poz nincs = std::numeric_limits<Poz>::max();

// Longest text evaluated (16 MiB). Far beyond any real expression; it keeps
// the evaluator's own memory (a few dozen bytes per input character at most)
// within reason.
constexpr std::size_t leghosszabbKifejezes = std::size_t(1) << 24;

// Scanning steps allowed per character of input (plus a fixed allowance),
// a guard against inputs that would otherwise keep the evaluator busy for
// too long. Ordinary expressions, however long, need a few steps per
// character.
constexpr std::uint64_t lepesKarakterenkent = 64;
constexpr std::uint64_t lepesAlap = 1u << 20;

enum class Kornyezet : std::uint8_t { Ures, Min, Max, Ha, Elso, Masodik };

Kornyezet kornyezetbol(std::string_view k) {
  if (k == "min") return Kornyezet::Min;
  if (k == "max") return Kornyezet::Max;
  if (k == "ha") return Kornyezet::Ha;
  if (k == "elso") return Kornyezet::Elso;
  if (k == "masodik") return Kornyezet::Masodik;
  return Kornyezet::Ures;
}

enum class Fajta : std::uint8_t {
  Egyeb,
  Vesszo,
  Plusz,
  Minusz,
  Szor,
  Per,
  Es,
  Vagy,
  Nagyobb,
  NagyobbEgyenlo,
  Kisebb,
  KisebbEgyenlo,
  NemEgyenlo,
  Egyenlo,
  Nem,
};

Fajta fajtaja(std::string_view szoveg) {
  static constexpr std::pair<std::string_view, Fajta> fajtak[] = {
      {",", Fajta::Vesszo},
      {"+", Fajta::Plusz},
      {"-", Fajta::Minusz},
      {"*", Fajta::Szor},
      {"/", Fajta::Per},
      {"&", Fajta::Es},
      {"|", Fajta::Vagy},
      {">", Fajta::Nagyobb},
      {">=", Fajta::NagyobbEgyenlo},
      {"<", Fajta::Kisebb},
      {"<=", Fajta::KisebbEgyenlo},
      {"!=", Fajta::NemEgyenlo},
      {"=", Fajta::Egyenlo},
      {"!", Fajta::Nem},
  };
  for (const auto& [t, f] : fajtak)
    if (t == szoveg) return f;
  return Fajta::Egyeb;
}

bool ures(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool szamjegy(char c) { return c >= '0' && c <= '9'; }

char kisbetu(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A part of the expression: the half-open range [eleje, vege).
struct Nezet {
  Poz eleje;
  Poz vege;
  bool uresE() const { return eleje >= vege; }
};

// An operator met while scanning, with the choice made so far.
struct Jelolt {
  Poz pos;
  std::uint8_t hossz;
  std::uint8_t index;  // table entry
  std::int16_t szint;
  Poz valasztott;  // index of the chosen candidate after this one
};

// How the operator of the next part is to be found.
enum class Mod : std::uint8_t {
  Friss,  // scan it from its start
  Bal,    // left part of the last scan: continue from its record
  Level,  // known to hold no operator
};

struct Feladat {
  Nezet nezet;
  Kornyezet kornyezet;
  Mod mod;
  Poz szulo;  // for Mod::Bal: the candidate the parent split at
};

// What to do with a value when it arrives.
enum class Lepes : std::uint8_t { Negal, Tagad, BalUtan, JobbUtan, HaFeltetel };

struct Keret {
  Lepes lepes;
  Fajta fajta;
  Kornyezet kornyezet;
  Nezet jobb;
};

long double veges(long double x) {
  if (!std::isfinite(x)) throw Zelboejezes::Hiba("a számítás eredménye nem ábrázolható");
  return x;
}

class Kiertekelo {
 public:
  Kiertekelo(const Zelboejezes& z, std::string_view s);
  long double futtat(Kornyezet k);

 private:
  void lep(std::uint64_t n = 1);
  Nezet vag(Nezet v);
  bool korbezart(Nezet v) const;
  int operatorIndex(std::string_view szoveg) const;
  int operatorItt(Poz p, Poz vege) const;
  void felvesz(Poz p, std::uint8_t hossz, int index);
  bool vesszoVegleges() const;
  void szkennel(Poz p, Poz vege);
  Poz frissSzkenneles(Nezet v);
  Poz balSzkenneles(Nezet v, Poz szulo);
  bool kezdodik(Nezet v, std::string_view nev) const;
  long double szam(Nezet v);
  bool kiszamol(Feladat& f, long double& ertek);
  static long double kombinal(Fajta f, Kornyezet k, long double bal, long double jobb);

  const Zelboejezes& z;
  std::string_view s;
  std::vector<Poz> par;  // for each "(": the position of its ")", or nincs
  std::vector<Jelolt> lista;
  Poz listaEredet = nincs;
  std::vector<Keret> verem;
  std::vector<long double> balErtekek;  // left values of the JobbUtan frames
  std::uint64_t lepesek = 0;
  std::uint64_t lepesKeret = 0;

  // Operator look-up, filled from the table.
  int egyKarakteres[256];
  bool parKezdet[256];
  struct KetKarakteres {
    char elso, masodik;
    int index;
  };
  std::vector<KetKarakteres> ketKarakteresek;
  Fajta fajtak[Zelboejezes::tablaMeret];
  // A chosen "," of at least this level is final.
  int vegsoVesszoSzint = std::numeric_limits<int>::max();
};

Kiertekelo::Kiertekelo(const Zelboejezes& z_, std::string_view s_) : z(z_), s(s_) {
  if (s.size() > leghosszabbKifejezes) throw Zelboejezes::Hiba("a kifejezés túl hosszú");
  lepesKeret = lepesAlap + lepesKarakterenkent * s.size();

  const int db = std::clamp(z.muveletSzam, 0, Zelboejezes::tablaMeret);
  int masMax = -1;
  int vesszoMax = -1;
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    egyKarakteres[c] = operatorIndex(std::string_view(&ch, 1));
    parKezdet[c] = false;
  }
  for (int i = 0; i < Zelboejezes::tablaMeret; ++i)
    fajtak[i] = i < db ? fajtaja(z.muveletek[i].szoveg) : Fajta::Egyeb;
  for (int i = 0; i < db; ++i) {
    const muvelet& m = z.muveletek[i];
    if (m.szoveg.size() == 2 && operatorIndex(m.szoveg) == i) {
      parKezdet[static_cast<unsigned char>(m.szoveg[0])] = true;
      ketKarakteresek.push_back({m.szoveg[0], m.szoveg[1], i});
    }
    if (m.szint < 0) continue;
    if (fajtak[i] == Fajta::Vesszo)
      vesszoMax = std::max<int>(vesszoMax, m.szint);
    else
      masMax = std::max<int>(masMax, m.szint);
  }
  // Nothing replaces a "," whose level is above every other operator's
  // and not below any other ","'s.
  vegsoVesszoSzint = std::max(masMax + 1, vesszoMax);

  par.assign(s.size(), nincs);
  std::vector<Poz> nyitott;
  for (Poz i = 0; i < s.size(); ++i) {
    if (s[i] == '(') {
      nyitott.push_back(i);
    } else if (s[i] == ')' && !nyitott.empty()) {
      par[nyitott.back()] = i;
      nyitott.pop_back();
    }
  }
}

void Kiertekelo::lep(std::uint64_t n) {
  lepesek += n;
  if (lepesek > lepesKeret)
    throw Zelboejezes::Hiba("a kifejezés kiértékelése túl sok lépést igényelne");
}

Nezet Kiertekelo::vag(Nezet v) {
  while (v.eleje < v.vege && ures(s[v.eleje])) {
    ++v.eleje;
    lep();
  }
  while (v.vege > v.eleje && ures(s[v.vege - 1])) {
    --v.vege;
    lep();
  }
  return v;
}

// Whether the first "(" of v is closed by its last character: the same as
// scanning the inside with a counter that must not go below zero and must
// end at zero.
bool Kiertekelo::korbezart(Nezet v) const {
  return v.vege - v.eleje >= 2 && s[v.eleje] == '(' && s[v.vege - 1] == ')' &&
         par[v.eleje] == v.vege - 1;
}

// Table index of the entry whose text is `szoveg`, when it is an operator
// (the level look-up gives it a level), otherwise -1.
int Kiertekelo::operatorIndex(std::string_view szoveg) const {
  if (z.prioritas(szoveg) < 0) return -1;
  const int db = std::clamp(z.muveletSzam, 0, Zelboejezes::tablaMeret);
  for (int i = 0; i < db; ++i)
    if (z.muveletek[i].szoveg == szoveg) return i;
  return -1;
}

// Table index of the operator read at p in a part ending at vege, or -1:
// the pair at p when a character follows it and it is an operator,
// otherwise the single character.
int Kiertekelo::operatorItt(Poz p, Poz vege) const {
  const auto c = static_cast<unsigned char>(s[p]);
  if (p + 3 <= vege && parKezdet[c]) {
    for (const KetKarakteres& k : ketKarakteresek)
      if (k.elso == s[p] && k.masodik == s[p + 1]) return k.index;
  }
  return egyKarakteres[c];
}

void Kiertekelo::felvesz(Poz p, std::uint8_t hossz, int index) {
  const std::int16_t szint = z.muveletek[index].szint;
  const Poz elozo = lista.empty() ? nincs : lista.back().valasztott;
  const int elozoSzint = elozo == nincs ? -1 : lista[elozo].szint;
  const bool csere = fajtak[index] == Fajta::Vesszo ? szint > elozoSzint : szint >= elozoSzint;
  const Poz sajat = static_cast<Poz>(lista.size());
  lista.push_back({p, hossz, static_cast<std::uint8_t>(index), szint, csere ? sajat : elozo});
}

bool Kiertekelo::vesszoVegleges() const {
  if (lista.empty()) return false;
  const Jelolt& v = lista[lista.back().valasztott];
  return fajtak[v.index] == Fajta::Vesszo && v.szint >= vegsoVesszoSzint;
}

// Continues the scan of the current list from p to vege.
void Kiertekelo::szkennel(Poz p, Poz vege) {
  if (vesszoVegleges()) return;
  bool csoportUtan = false;
  while (p < vege) {
    lep();
    if (!csoportUtan && s[p] == '(') {
      const Poz zaro = par[p];
      if (zaro == nincs || zaro >= vege) return;  // the group runs to the end of the part
      p = zaro + 1;
      csoportUtan = true;  // the next character is only an operator candidate
      continue;
    }
    csoportUtan = false;
    const int index = operatorItt(p, vege);
    std::uint8_t hossz = 1;
    if (index >= 0) {
      hossz = static_cast<std::uint8_t>(std::max<std::size_t>(1, z.muveletek[index].szoveg.size()));
      felvesz(p, hossz, index);
      if (vesszoVegleges()) return;  // nothing after it can take its place
    }
    p += hossz;
  }
}

Poz Kiertekelo::frissSzkenneles(Nezet v) {
  lista.clear();
  listaEredet = v.eleje;
  szkennel(v.eleje, v.vege);
  return lista.empty() ? nincs : lista.back().valasztott;
}

// The left part v of the last scanned part, which was split at candidate
// `szulo`: candidates more than two characters before v's end were read
// exactly as v's own scan reads them, so only the rest is scanned again.
Poz Kiertekelo::balSzkenneles(Nezet v, Poz szulo) {
  const Poz hatar = v.vege - v.eleje >= 2 ? v.vege - 2 : v.eleje;
  Poz marad = std::min<Poz>(szulo, static_cast<Poz>(lista.size()));
  while (marad > 0 && lista[marad - 1].pos >= hatar) --marad;
  lista.resize(marad);
  const Poz honnan = marad > 0 ? lista[marad - 1].pos + lista[marad - 1].hossz : v.eleje;
  szkennel(honnan, v.vege);
  return lista.empty() ? nincs : lista.back().valasztott;
}

bool Kiertekelo::kezdodik(Nezet v, std::string_view nev) const {
  if (v.vege - v.eleje < nev.size()) return false;
  for (std::size_t i = 0; i < nev.size(); ++i)
    if (kisbetu(s[v.eleje + i]) != nev[i]) return false;
  return true;
}

// A number: digits with at most one "." among or around them (at least one
// digit in all), optionally followed by "e" or "E" and digits. Signs never
// reach this point: "+" and "-" are operators.
long double Kiertekelo::szam(Nezet v) {
  lep(v.vege - v.eleje);
  const char* const eleje = s.data() + v.eleje;
  const char* const vege = s.data() + v.vege;
  const char* p = eleje;
  std::size_t jegyek = 0;
  while (p < vege && szamjegy(*p)) {
    ++p;
    ++jegyek;
  }
  if (p < vege && *p == '.') {
    ++p;
    while (p < vege && szamjegy(*p)) {
      ++p;
      ++jegyek;
    }
  }
  if (jegyek == 0) throw Zelboejezes::Hiba("nem szám");
  const char* const mantisszaVege = p;
  long long kitevo = 0;
  if (p < vege && (*p == 'e' || *p == 'E')) {
    ++p;
    const char* const kitevoEleje = p;
    while (p < vege && szamjegy(*p)) {
      kitevo = std::min<long long>(kitevo * 10 + (*p - '0'), 1'000'000'000LL);
      ++p;
    }
    if (p == kitevoEleje) throw Zelboejezes::Hiba("nem szám");
  }
  if (p != vege) throw Zelboejezes::Hiba("nem szám");

  long double x = 0;
  const auto [hol, hiba] = std::from_chars(eleje, vege, x, std::chars_format::general);
  if (hiba == std::errc() && hol == vege) return x;
  if (hiba != std::errc::result_out_of_range) throw Zelboejezes::Hiba("nem szám");

  // Out of range: too large is an error, too small reads as zero.
  long long nagysagrend = 0;  // decimal exponent of the first non-zero digit
  const char* q = eleje;
  long long egeszJegyek = 0;
  while (q < mantisszaVege && *q == '0') ++q;
  while (q < mantisszaVege && szamjegy(*q)) {
    ++q;
    ++egeszJegyek;
  }
  if (egeszJegyek > 0) {
    nagysagrend = egeszJegyek - 1;
  } else {
    if (q < mantisszaVege && *q == '.') ++q;
    long long nullak = 0;
    while (q < mantisszaVege && *q == '0') {
      ++q;
      ++nullak;
    }
    nagysagrend = -nullak - 1;
  }
  if (nagysagrend + kitevo >= 0) throw Zelboejezes::Hiba("a szám túl nagy");
  return 0;
}

long double Kiertekelo::kombinal(Fajta f, Kornyezet k, long double bal, long double jobb) {
  switch (f) {
    case Fajta::Plusz:
      return veges(bal + jobb);
    case Fajta::Minusz:
      return veges(bal - jobb);
    case Fajta::Szor:
      return veges(bal * jobb);
    case Fajta::Per:
      if (jobb == 0) throw Zelboejezes::Hiba("osztás nullával");
      return veges(bal / jobb);
    case Fajta::Nagyobb:
      return bal > jobb ? 1 : 0;
    case Fajta::NagyobbEgyenlo:
      return bal >= jobb ? 1 : 0;
    case Fajta::Kisebb:
      return bal < jobb ? 1 : 0;
    case Fajta::KisebbEgyenlo:
      return bal <= jobb ? 1 : 0;
    case Fajta::NemEgyenlo:
      return bal != jobb ? 1 : 0;
    case Fajta::Egyenlo:
      return bal == jobb ? 1 : 0;
    case Fajta::Es:
      return (bal != 0 && jobb != 0) ? 1 : 0;
    case Fajta::Vagy:
      return (bal != 0 || jobb != 0) ? 1 : 0;
    case Fajta::Vesszo:
      if (k == Kornyezet::Min) return jobb < bal ? jobb : bal;
      if (k == Kornyezet::Max) return jobb > bal ? jobb : bal;
      return 0;
    case Fajta::Nem:
    case Fajta::Egyeb:
      break;
  }
  return 0;
}

// Evaluates the part f describes as far as it can without a value from a
// sub-part. Returns true with the value in `ertek`, or false after pushing
// what waits for a sub-part and setting f to that sub-part.
bool Kiertekelo::kiszamol(Feladat& f, long double& ertek) {
  Nezet v = f.nezet;
  Kornyezet k = f.kornyezet;
  Mod mod = f.mod;
  Poz szulo = f.szulo;

  for (;;) {
    v = vag(v);
    if (v.uresE()) {
      ertek = 0;
      return true;
    }
    while (korbezart(v)) {
      lep();
      v = vag({v.eleje + 1, v.vege - 1});
      mod = Mod::Friss;
      if (v.uresE()) {
        ertek = 0;
        return true;
      }
    }

    Poz valasztott = nincs;
    if (mod == Mod::Bal && listaEredet == v.eleje)
      valasztott = balSzkenneles(v, szulo);
    else if (mod != Mod::Level)
      valasztott = frissSzkenneles(v);

    if (valasztott == nincs) {
      // No operator. A function name takes the rest as its arguments;
      // the rest holds no operator either (its scan would visit the
      // same positions to the same end), unless parentheses enclose it.
      if (kezdodik(v, "min") || kezdodik(v, "max")) {
        k = kisbetu(s[v.eleje + 1]) == 'i' ? Kornyezet::Min : Kornyezet::Max;
        v.eleje += 3;
        mod = Mod::Level;
        continue;
      }
      if (kezdodik(v, "ha")) {
        k = Kornyezet::Ha;
        v.eleje += 2;
        mod = Mod::Level;
        continue;
      }
      ertek = szam(v);
      return true;
    }

    const Jelolt j = lista[valasztott];
    const Fajta fajta = fajtak[j.index];
    const Nezet jobb{j.pos + j.hossz, v.vege};

    if (j.pos == v.eleje) {
      switch (fajta) {
        case Fajta::Plusz:
          v = jobb;
          k = Kornyezet::Ures;
          mod = Mod::Friss;
          continue;
        case Fajta::Minusz:
        case Fajta::Nem:
          lep();
          verem.push_back({fajta == Fajta::Minusz ? Lepes::Negal : Lepes::Tagad, fajta, k, {}});
          f = {jobb, Kornyezet::Ures, Mod::Friss, 0};
          return false;
        default:
          ertek = 0;
          return true;
      }
    }

    const Nezet bal{v.eleje, j.pos};
    if (fajta == Fajta::Vesszo) {
      switch (k) {
        case Kornyezet::Elso:
          v = bal;
          k = Kornyezet::Ures;
          mod = Mod::Bal;
          szulo = valasztott;
          continue;
        case Kornyezet::Masodik:
          v = jobb;
          k = Kornyezet::Ures;
          mod = Mod::Friss;
          continue;
        case Kornyezet::Ha:
          lep();
          verem.push_back({Lepes::HaFeltetel, fajta, k, jobb});
          f = {bal, Kornyezet::Ures, Mod::Bal, valasztott};
          return false;
        default:
          break;  // min, max and no function: both sides are evaluated
      }
    }
    lep();
    verem.push_back({Lepes::BalUtan, fajta, k, jobb});
    f = {bal, Kornyezet::Ures, Mod::Bal, valasztott};
    return false;
  }
}

long double Kiertekelo::futtat(Kornyezet k) {
  Feladat f{{0, static_cast<Poz>(s.size())}, k, Mod::Friss, 0};
  long double ertek = 0;
  for (;;) {
    if (!kiszamol(f, ertek)) continue;
    // Hand the value to whatever waits for it, until something needs a
    // further sub-part evaluated.
    for (;;) {
      if (verem.empty()) return ertek;
      Keret& r = verem.back();
      bool tovabb = false;
      switch (r.lepes) {
        case Lepes::Negal:
          ertek = -ertek;
          verem.pop_back();
          break;
        case Lepes::Tagad:
          ertek = ertek == 0 ? 1 : 0;
          verem.pop_back();
          break;
        case Lepes::HaFeltetel: {
          const Nezet jobb = r.jobb;
          const Kornyezet kk = ertek != 0 ? Kornyezet::Elso : Kornyezet::Masodik;
          verem.pop_back();
          f = {jobb, kk, Mod::Friss, 0};
          tovabb = true;
          break;
        }
        case Lepes::BalUtan:
          if (r.fajta == Fajta::Es && ertek == 0) {
            ertek = 0;
            verem.pop_back();
            break;
          }
          if (r.fajta == Fajta::Vagy && ertek != 0) {
            ertek = 1;
            verem.pop_back();
            break;
          }
          balErtekek.push_back(ertek);
          r.lepes = Lepes::JobbUtan;
          f = {r.jobb, Kornyezet::Ures, Mod::Friss, 0};
          tovabb = true;
          break;
        case Lepes::JobbUtan:
          ertek = kombinal(r.fajta, r.kornyezet, balErtekek.back(), ertek);
          balErtekek.pop_back();
          verem.pop_back();
          break;
      }
      if (tovabb) break;
    }
  }
}

}  // namespace

Zelboejezes::Zelboejezes() {
  static constexpr struct {
    const char* szoveg;
    std::int16_t szint;
  } tabla[tablaMeret] = {
      {",", 4}, {"+", 3},  {"-", 3}, {"*", 2},  {"/", 2},  {"&", 1}, {"|", 1},
      {">", 0}, {">=", 0}, {"<", 0}, {"<=", 0}, {"!=", 0}, {"=", 0}, {"!", 0},
  };
  for (int i = 0; i < tablaMeret; ++i) {
    muveletek[i].szoveg = tabla[i].szoveg;
    muveletek[i].szint = tabla[i].szint;
  }
  muveletSzam = tablaMeret;
}

int Zelboejezes::keres(std::string_view szoveg) const {
  const int db = std::clamp(muveletSzam, 0, tablaMeret);
  for (int i = 0; i < db; ++i)
    if (muveletek[i].szoveg == szoveg) return i;
  return -1;
}

std::int16_t Zelboejezes::prioritas(std::string_view szoveg) const {
  const int i = keres(szoveg);
  return i < 0 ? std::int16_t(-1) : muveletek[i].szint;
}

long double Zelboejezes::kiertekel(std::string_view kifejezes, std::string_view kornyezet) const {
  Kiertekelo k(*this, kifejezes);
  return k.futtat(kornyezetbol(kornyezet));
}
