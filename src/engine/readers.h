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

// Reads the key at text. capacity is the caller's result capacity, which the
// platform double-byte readers consult before anything else.
ReadResult read_key(const std::uint8_t *text, std::uint16_t Len,
                    const QENInfo &info, std::uint16_t Flags,
                    std::uint16_t capacity, InputKey &key);

}  // namespace xostr::engine
