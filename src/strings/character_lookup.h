// One character of a session string looked up in one of the session's
// tables, for the string calls that map a character to a value (property
// words, case and accent mappings, collation values).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "xostr/engine.h"

namespace xostr::strings {

// What a lookup left: its outcome, the first four bytes of its result area
// (zero where it wrote nothing) and the size it gave the result.
struct LookupAnswer {
  std::uint16_t outcome = QEN_LOOKUP_NONE;
  std::array<std::uint8_t, 4> result{};
  std::uint16_t size = 0;

  bool found() const { return outcome >= QEN_LOOKUP_PEEK && outcome <= QEN_LOOKUP_COMBINED; }
};

// Looks the character at pChar up in table (present). pChar is not moved;
// the reader stops at the string's terminator.
LookupAnswer look_up(const QENInfo &session, const void *table, const void *pChar);

// The first two result bytes, low byte first, of the character at pChar in
// table; nothing when there is no table or the lookup fails (any outcome
// above QEN_LOOKUP_COMBINED, "no target" included).
std::optional<std::uint16_t> lookup_value(const QENInfo &session, const void *table,
                                          const void *pChar);

// In a Unicode session, whether the unit at pChar is a base character with
// non-spacing marks after it, which the readers look up as one key.
bool has_marks_after(const QENInfo &session, const void *pChar);

// The first two result bytes of the unit at pChar alone, without the marks
// after it; nothing when there is no table or the lookup fails.
std::optional<std::uint16_t> unit_value(const void *table, const void *pChar);

}  // namespace xostr::strings
