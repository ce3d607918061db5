// ASCII characters are classified by the classes of the POSIX locale, held
// in the bits of a property word, so that an ASCII character and one from
// the property table are tested by the same mask. The property table's
// entries for 0x00 to 0x7F are never consulted.

#include "strings/char_class.h"

#include <array>

#include "frame/session_handle.h"
#include "strings/properties.h"
#include "strings/unit_access.h"

namespace xostr::strings {
namespace {

inline constexpr unsigned kFirstNonAscii = 0x80;

constexpr std::uint16_t ascii_word(unsigned c) {
  std::uint16_t word = 0;
  const bool upper = c >= 'A' && c <= 'Z';
  const bool lower = c >= 'a' && c <= 'z';
  const bool digit = c >= '0' && c <= '9';
  if (upper) word |= kPropUpper;
  if (lower) word |= kPropLower;
  if (digit) word |= kPropDigit;
  if ((c >= 0x09 && c <= 0x0D) || c == 0x20) word |= kPropSpace;
  if (c < 0x20 || c == 0x7F) word |= kPropControl;
  if (c > 0x20 && c < 0x7F && !upper && !lower && !digit) word |= kPropPunct;
  if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) word |= kPropHexDigit;
  return word;
}

constexpr auto kAsciiWords = [] {
  std::array<std::uint16_t, kFirstNonAscii> words{};
  for (unsigned c = 0; c < kFirstNonAscii; ++c) words[c] = ascii_word(c);
  return words;
}();

}  // namespace

std::uint16_t class_word(xotSTRHStr hStr, xotSTRConstUniStr pChar) {
  const unsigned unit = first_unit(*frame::record_of(hStr), pChar);
  if (unit < kFirstNonAscii) return kAsciiWords[unit];
  return xoSTRIGetProps(hStr, pChar);
}

}  // namespace xostr::strings
