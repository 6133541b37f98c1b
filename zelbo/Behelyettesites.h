// Text substitution inside libzelbo (internal; the export is in zelbo.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelbo {

// Longest text the library hands out, in bytes (the original 8-bit strings
// had 32-bit signed lengths).
inline constexpr std::size_t leghosszabbSzoveg = 0x7fffffff;

// `szoveg` with `mit` replaced by `mivel`, as zelbo.h describes for
// _behelyettesit: the leftmost occurrence is replaced again and again until
// none is left. When that would not end (`mivel` contains `mit`) or would
// take too long, each occurrence of `mit` in `szoveg` is replaced once
// instead, left to right. An empty `mit` leaves the text as it is.
// Throws std::length_error for a result longer than leghosszabbSzoveg and
// std::bad_alloc when memory runs out.
std::string behelyettesit(std::string_view szoveg, std::string_view mit, std::string_view mivel);

// The same, always replacing each occurrence of `mit` in `szoveg` once.
std::string behelyettesitEgyszer(std::string_view szoveg, std::string_view mit,
                                 std::string_view mivel);

// Work allowed to the repeated replacement before it gives way to the single
// pass: this many character steps plus eight per character of `szoveg` and
// `mivel`.
inline constexpr std::size_t ismetlesAlapKeret = std::size_t(1) << 26;

}  // namespace zelbo
