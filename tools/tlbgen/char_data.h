// What ICU says about one Unicode character, in the forms the tables hold.
#pragma once

#include <cstdint>

namespace xostr::tools::tlbgen {

// Property word bits.
inline constexpr std::uint16_t kPropLetter = 0x0001;  // any letter
inline constexpr std::uint16_t kPropControl = 0x0002;
inline constexpr std::uint16_t kPropForceBreak = 0x0004;  // ideographs, kana
inline constexpr std::uint16_t kPropMark = 0x0008;        // combining marks
inline constexpr std::uint16_t kPropSymbol = 0x0010;
inline constexpr std::uint16_t kPropOtherNumber = 0x0020;  // Nl, No
inline constexpr std::uint16_t kPropHexDigit = 0x0100;
inline constexpr std::uint16_t kPropLower = 0x0200;
inline constexpr std::uint16_t kPropDigit = 0x0400;
inline constexpr std::uint16_t kPropPunct = 0x0800;
inline constexpr std::uint16_t kPropSpace = 0x1000;
inline constexpr std::uint16_t kPropTitle = 0x2000;
inline constexpr std::uint16_t kPropUpper = 0x4000;
inline constexpr std::uint16_t kPropCaseless = 0x8000;  // Lo, Lm

// The property word, from the general category (and ICU's white space,
// hex digit, ideograph and script data).
std::uint16_t property_word(char32_t c);

// Simple one-to-one case mappings.
char32_t upper_of(char32_t c);
char32_t lower_of(char32_t c);

// The base of a character whose canonical decomposition is a base followed
// only by non-spacing marks; c itself for any other character.
char32_t stripped_of(char32_t c);

// Whether c is an ideograph (ICU's Ideographic property).
bool is_ideograph(char32_t c);

// Whether c is a non-spacing mark (general category Mn or Me).
bool is_nonspacing(char32_t c);

}  // namespace xostr::tools::tlbgen
