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

// The values of the characters ICU ignores (controls, marks alone), in code
// order: below every printable character (the apostrophe's built-in value
// is 0x00010000) and clear of bits 14 and 15, which the comparison clears.
inline constexpr std::uint32_t kCollationIgnorable = 0x00000800;
inline constexpr std::uint32_t kLastIgnorable = 0x00003FFF;

// Character value to collation value for every character of `set`; `locale`
// is an ICU locale name, "" for the root order. No two characters share a
// value.
std::map<std::uint32_t, std::uint32_t> collation_values(const Charset &set,
                                                        const std::string &locale);

// A character that a table has no room for sorts after every value of
// `values`, in the order of its character value v, by the value
// code_order_value(base, v): v's low 14 bits with (base + v >> 14) above
// them, so that the bits 14 and 15 the comparison clears are never used and
// no two characters are equal. One range-relative subtable (add) computes
// each run of 0x4000 values. The base is the first 16-bit place above the
// highest value; the highest character value is `last`.
std::uint32_t code_order_base(const std::map<std::uint32_t, std::uint32_t> &values,
                              std::uint32_t last);
std::uint32_t code_order_value(std::uint32_t base, std::uint32_t value);

}  // namespace xostr::tools::tlbgen
