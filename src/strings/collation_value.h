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

// The collation value of the character that begins at pString, read up to
// the string's terminator, from the session's CollateTable; kNoTargetValue
// when the table has no target for it. Nothing when the session has no
// collation table or the lookup fails (a result larger than four bytes, a
// broken table).
std::optional<std::uint32_t> xoSTRICollVal(const QENInfo &session, const void *pString);

}  // namespace xostr::strings
