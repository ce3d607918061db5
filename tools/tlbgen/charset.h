// A character set's repertoire as ICU's converters give it: every character
// value of the set (a byte, or lead byte << 8 | trail byte) with the Unicode
// character it stands for.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace xostr::tools::tlbgen {

struct Charset {
  std::uint16_t csid = 0;
  std::string label;
  bool unicode = false;      // the characters are the BMP's own units
  bool double_byte = false;  // values above 0xFF are lead and trail bytes
  bool vexor = false;        // values are VEXOR character values
  // Every value the set decodes, control characters included, NUL not.
  std::map<std::uint32_t, char32_t> to_unicode;
  // The value each Unicode character encodes to: only round trips, so a
  // character that two values decode to names the one it encodes to.
  std::map<char32_t, std::uint32_t> from_unicode;
  // Characters the vendor's table writes into the set one way only (ICU
  // holds them as fallbacks): a look-alike encoded as a character of the
  // set that decodes to something else. Never a character of from_unicode.
  std::map<char32_t, std::uint32_t> one_way;
  // The lead bytes of a double-byte set, user-defined areas included.
  std::set<std::uint8_t> lead_bytes;
};

// Reads the repertoire of an ICU converter ("unicode" for the BMP: every
// assigned character but surrogates and private use). Throws
// std::runtime_error for a converter ICU does not know.
Charset load_charset(std::uint16_t csid, const std::string &converter, const std::string &label);

// The bytes of a character value, most significant first: one byte, lead
// then trail, or a VEXOR character's full form.
std::string value_bytes(std::uint32_t value);

}  // namespace xostr::tools::tlbgen
