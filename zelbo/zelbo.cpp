// The two functions libzelbo exports. Everything thrown inside stops here.
#include "zelbo.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "Behelyettesites.h"
#include "Zelboejezes.h"

namespace {

// Runs the library's arithmetic in the default floating-point environment
// (round to nearest, full x87 precision, no traps), whatever the caller has
// set, and gives the caller's environment back afterwards, flags included.
class AlapLebegopontos {
 public:
  AlapLebegopontos() {
    std::fegetenv(&hivo);
    std::fesetenv(FE_DFL_ENV);
  }
  ~AlapLebegopontos() { std::fesetenv(&hivo); }
  AlapLebegopontos(const AlapLebegopontos&) = delete;
  AlapLebegopontos& operator=(const AlapLebegopontos&) = delete;

 private:
  std::fenv_t hivo;
};

std::string_view szoveg(const char* p) { return p ? std::string_view(p) : std::string_view(); }

}  // namespace

extern "C" ZELBO_API double _kiertekel(const char* kifejezes) {
  AlapLebegopontos kornyezet;
  try {
    const Zelboejezes z;
    const double d = static_cast<double>(z.kiertekel(szoveg(kifejezes)));
    if (std::isfinite(d)) return d;
  } catch (...) {
  }
  return std::numeric_limits<double>::quiet_NaN();
}

extern "C" ZELBO_API char* _behelyettesit(const char* text, const char* what, const char* with) {
  try {
    const std::string ki = zelbo::behelyettesit(szoveg(text), szoveg(what), szoveg(with));
    auto* p = static_cast<char*>(std::malloc(ki.size() + 1));
    if (p) std::memcpy(p, ki.c_str(), ki.size() + 1);
    return p;
  } catch (...) {
    return nullptr;
  }
}
