// The built-in collation values of printable ASCII.
//
// A value puts a primary weight in bits 24 to 31 and a secondary weight in
// bits 16 to 23. The order: apostrophe, hyphen and space (primary weight 0,
// in that order), digits, letters (each small letter just before its
// capital), then every other printable character in code order.
#pragma once

#include <array>
#include <cstdint>

namespace xostr::strings {

// How a code below 0x80 gets its collation value.
enum class AsciiRule : std::uint8_t {
  table,           // control codes: from the collation table
  fixed,           // the value as it stands
  digit,           // the value, moved behind the letters on request
  small_letter,    // the capital's value with case weight 1
  capital_letter,  // the value with the capital case weight
};

struct AsciiCollation {
  AsciiRule rule = AsciiRule::table;
  std::uint32_t value = 0;
};

constexpr AsciiCollation ascii_collation_of(std::uint32_t code) {
  if (code < 0x20) return {AsciiRule::table, 0};
  if (code >= 'a' && code <= 'z') return {AsciiRule::small_letter, (code - ('a' - 'A')) << 24};
  if (code >= 'A' && code <= 'Z') return {AsciiRule::capital_letter, code << 24};
  if (code >= '0' && code <= '9') return {AsciiRule::digit, code << 24};
  if (code == '\'') return {AsciiRule::fixed, 0x00010000};
  if (code == '-') return {AsciiRule::fixed, 0x00020000};
  if (code == ' ') return {AsciiRule::fixed, 0x00040000};
  return {AsciiRule::fixed, 0x7F000000 | code << 16};
}

inline constexpr std::uint32_t kAsciiCodes = 0x80;

inline constexpr std::array<AsciiCollation, kAsciiCodes> kAsciiCollation = [] {
  std::array<AsciiCollation, kAsciiCodes> values{};
  for (std::uint32_t code = 0; code < kAsciiCodes; ++code) values[code] = ascii_collation_of(code);
  return values;
}();

// The case weight of a small letter; a capital weighs more: 2, or 0x2000
// when the collation table asks for it.
inline constexpr std::uint32_t kSmallCaseWeight = 1;
inline constexpr std::uint32_t kLightCapitalWeight = 2;
inline constexpr std::uint32_t kHeavyCapitalWeight = 0x2000;
// Moves a digit's value from before the letters to after them.
inline constexpr std::uint32_t kDigitsLastOffset = 0x30000000;

}  // namespace xostr::strings
