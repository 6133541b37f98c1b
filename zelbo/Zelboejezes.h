// The expression evaluator inside libzelbo.
//
// An expression is split at its loosest operator and both sides are
// evaluated in turn; see zelbo.h for the grammar as a caller sees it.
// This class is internal to the library: nothing outside zelbo/ and its
// tests uses it, and none of its symbols leave the shared library.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// One entry of the operator table: its text and how loosely it binds
// (a higher level binds more loosely).
struct muvelet {
  std::string szoveg;
  std::int16_t szint = -1;
};

class Zelboejezes {
 public:
  // Raised for a text that does not read as a number, a division by zero
  // and a value out of range. The exported functions turn it into the
  // documented error value; inside the library it is an ordinary C++
  // exception.
  class Hiba : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr int tablaMeret = 14;

  Zelboejezes();

  // Level of the operator whose text is exactly `szoveg` among the first
  // muveletSzam table entries (the first such entry wins), -1 if none.
  std::int16_t prioritas(std::string_view szoveg) const;

  // Value of `kifejezes` evaluated under the function context `kornyezet`
  // ("", "min", "max", "ha", "elso" or "masodik"; anything else behaves as
  // ""). Throws Hiba on an evaluation error and std::bad_alloc when memory
  // runs out. Values are computed in extended precision (long double).
  long double kiertekel(std::string_view kifejezes, std::string_view kornyezet = {}) const;

  muvelet muveletek[tablaMeret];
  int muveletSzam = 0;

 private:
  // Index of the table entry whose text is exactly `szoveg`, -1 if none.
  int keres(std::string_view szoveg) const;
};
