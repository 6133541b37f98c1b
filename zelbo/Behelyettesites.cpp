#include "Behelyettesites.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zelbo {

namespace {

// Knuth-Morris-Pratt matcher of `minta`: allapot is the length of the
// longest prefix of minta that ends the text read so far.
class Kereso {
 public:
  explicit Kereso(std::string_view minta) : m(minta), hatar(minta.size(), 0) {
    std::size_t k = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
      while (k > 0 && m[i] != m[k]) k = hatar[k - 1];
      if (m[i] == m[k]) ++k;
      hatar[i] = k;
    }
  }

  std::size_t hossz() const { return m.size(); }

  // Next state after reading c in state q (q < hossz()). `lepes` counts
  // the work done.
  std::size_t olvas(std::size_t q, char c, std::size_t& lepes) const {
    while (q > 0 && m[q] != c) {
      q = hatar[q - 1];
      ++lepes;
    }
    return m[q] == c ? q + 1 : q;
  }

  // Start positions of the occurrences of the pattern in t, left to right,
  // each searched after the end of the previous one.
  std::vector<std::size_t> elofordulasok(std::string_view t) const {
    std::vector<std::size_t> hol;
    std::size_t q = 0;
    std::size_t lepes = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      q = olvas(q, t[i], lepes);
      if (q == m.size()) {
        hol.push_back(i + 1 - m.size());
        q = 0;
      }
    }
    return hol;
  }

 private:
  std::string_view m;
  std::vector<std::size_t> hatar;  // longest proper border of m[0..i]
};

// Repeats "replace the leftmost occurrence" until none is left, without
// searching from the start each time: the text is built from the left and
// never holds an occurrence, so the only occurrence that can appear ends at
// the character just added, and it is then the leftmost one. Its
// replacement is read next, before the rest of the input. Gives up (no
// value) when the work grows past `keret` steps.
std::optional<std::string> ismetelve(std::string_view szoveg, std::string_view mivel,
                                     const Kereso& kereso, std::size_t keret) {
  const std::size_t m = kereso.hossz();
  std::string ki;
  ki.reserve(szoveg.size());
  std::vector<std::size_t> beszurasok;  // read positions in pending copies of `mivel`
  std::size_t i = 0;
  std::size_t q = 0;
  std::size_t lepes = 0;
  for (;;) {
    char c;
    if (!beszurasok.empty()) {
      std::size_t& o = beszurasok.back();
      c = mivel[o];
      if (++o == mivel.size()) beszurasok.pop_back();
    } else if (i < szoveg.size()) {
      c = szoveg[i++];
    } else {
      break;
    }
    ++lepes;
    q = kereso.olvas(q, c, lepes);
    if (q == m) {
      // The occurrence is the last m - 1 characters built plus c.
      ki.resize(ki.size() - (m - 1));
      // The state depends only on the last m - 1 characters left.
      q = 0;
      for (std::size_t k = ki.size() > m - 1 ? ki.size() - (m - 1) : 0; k < ki.size(); ++k) {
        q = kereso.olvas(q, ki[k], lepes);
        ++lepes;
      }
      if (!mivel.empty()) beszurasok.push_back(0);
    } else {
      ki.push_back(c);
    }
    if (lepes > keret) return std::nullopt;
  }
  if (ki.size() > leghosszabbSzoveg) throw std::length_error("a szöveg túl hosszú");
  return ki;
}

std::string egyszer(std::string_view szoveg, std::string_view mivel, const Kereso& kereso) {
  const std::vector<std::size_t> hol = kereso.elofordulasok(szoveg);
  const std::size_t m = kereso.hossz();
  // Length of the result, checked against the limit before anything is
  // built (it could be far larger than memory).
  const std::size_t marad = szoveg.size() - hol.size() * m;
  if (marad > leghosszabbSzoveg ||
      (mivel.size() > 0 && hol.size() > (leghosszabbSzoveg - marad) / mivel.size()))
    throw std::length_error("a szöveg túl hosszú");
  std::string ki;
  ki.reserve(marad + hol.size() * mivel.size());
  std::size_t honnan = 0;
  for (const std::size_t p : hol) {
    ki.append(szoveg.substr(honnan, p - honnan));
    ki.append(mivel);
    honnan = p + m;
  }
  ki.append(szoveg.substr(honnan));
  return ki;
}

}  // namespace

std::string behelyettesitEgyszer(std::string_view szoveg, std::string_view mit,
                                 std::string_view mivel) {
  if (mit.empty()) {
    if (szoveg.size() > leghosszabbSzoveg) throw std::length_error("a szöveg túl hosszú");
    return std::string(szoveg);
  }
  return egyszer(szoveg, mivel, Kereso(mit));
}

std::string behelyettesit(std::string_view szoveg, std::string_view mit, std::string_view mivel) {
  if (mit.empty()) return behelyettesitEgyszer(szoveg, mit, mivel);
  const Kereso kereso(mit);
  // A replacement that holds the searched text would be found again
  // forever.
  if (kereso.elofordulasok(mivel).empty()) {
    const std::size_t keret = ismetlesAlapKeret + 8 * (szoveg.size() + mivel.size());
    if (std::optional<std::string> ki = ismetelve(szoveg, mivel, kereso, keret))
      return std::move(*ki);
  }
  return egyszer(szoveg, mivel, kereso);
}

}  // namespace zelbo
