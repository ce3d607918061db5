// The collation value of a character by the session's collation table.
#pragma once

#include <cstdint>
#include <optional>

#include "xostr/engine.h"

namespace xostr::strings {

// Bits 14 and 15 of a table's value do not weigh in a comparison; every
// value the table gives has them cleared.
inline constexpr std::uint32_t kTableValueBits = 0xFFFF3FFF;

// The highest primary and secondary weights: the value of a character that
// the collation table has no target for, after every built-in value.
inline constexpr std::uint32_t kNoTargetValue = 0xFFFF3FFF;

// The case weight of an ASCII capital letter in a session whose collation
// table (present) is `table`: its header may ask for the heavy weight.
std::uint32_t capital_weight_of(const void *table);

// What the collation table says of the character at a position: its value,
// nothing when it gets none, and the bytes the reader took for it (0 when
// there was no whole character to read).
struct CollationLookup {
  std::optional<std::uint32_t> value;
  std::uint16_t consumed = 0;
};

// The character that begins at pString, read up to the string's terminator,
// looked up in `table` as the session reads its characters; kNoTargetValue
// when the table has no target for it. No value when the lookup fails (a
// result larger than four bytes, a broken table).
CollationLookup look_up_collation(const QENInfo &session, const void *table,
                                  const void *pString);

// The value of the character at pString by the session's CollateTable;
// nothing when the session has no collation table or the lookup fails.
std::optional<std::uint32_t> xoSTRICollVal(const QENInfo &session, const void *pString);

}  // namespace xostr::strings
