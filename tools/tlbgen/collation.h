// Collation values of a character set's characters under one locale's
// ICU collator, on the scale of the library's built-in ASCII values:
//
//   bits 24..31  primary: an ASCII letter's capital or digit's code for the
//                characters that sort as it, 0x7F and up for symbols (after
//                ASCII punctuation), 0x5B and up for other scripts
//   bits 16..23, 10..13  the position after that primary (bits 14 and 15
//                are cleared by the comparison and stay unused)
//   bits 2..9    accent weight, 0 for the plain letter
//   bits 0..1    case: 1 small, 2 capital, as the built-in letters
//
// A long run of characters in both code and ICU order (Hangul syllables)
// gets the values v << 16 of its character values v, with bits 0..15
// zero, so that one range-relative subtable computes the run; the other
// scripts jump past ASCII punctuation and the symbols to reach it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "charset.h"

namespace xostr::tools::tlbgen {

// Character value to collation value for every character of `set`; `locale`
// is an ICU locale name, "" for the root order.
std::map<std::uint32_t, std::uint32_t> collation_values(const Charset &set,
                                                        const std::string &locale);

}  // namespace xostr::tools::tlbgen
