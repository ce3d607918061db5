// The readers that take one key from a string, one per kind of character
// set; the session record's CSID chooses.
#pragma once

#include <cstdint>

#include "engine/input_key.h"
#include "xostr/engine.h"

namespace xostr::engine {

enum class ReadResult {
  key,             // key holds what was read
  nothing,         // no character: end of text, Len 0, or a character cut short
  too_many_marks,  // a Unicode base character with 6 or more marks
  size_probe,      // a double-byte set's result area holds less than 3 bytes;
                   // key.consumed is the size of the character
};

// Whether a byte can be the second byte of a character that a lead byte
// begins. None of the double-byte code pages (nor VEXOR's double-byte groups)
// uses a byte below 0x40 so, and every control byte is one of those: after
// such a byte the lead byte stands alone, an unknown character, and the byte
// is read as a character of its own.
constexpr bool is_trail_byte(std::uint8_t byte) { return byte >= 0x40; }

// Whether the CSID is one of the platform double-byte character sets, whose
// text a lead-byte test splits into characters of one and two bytes.
bool is_platform_double_byte(std::uint16_t csid);

// The VEXOR group whose lead bytes split the text of a platform double-byte
// character set.
std::uint16_t platform_group(std::uint16_t csid);

// Reads the key at text. capacity is the caller's result capacity, which the
// platform double-byte readers consult before anything else.
ReadResult read_key(const std::uint8_t *text, std::uint16_t Len,
                    const QENInfo &info, std::uint16_t Flags,
                    std::uint16_t capacity, InputKey &key);

}  // namespace xostr::engine
