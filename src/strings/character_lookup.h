// One character of a session string looked up in one of the session's
// tables, for the string calls that map a character to a 16-bit value
// (property words, case and accent mappings).
#pragma once

#include <cstdint>
#include <optional>

#include "xostr/engine.h"

namespace xostr::strings {

// The first two result bytes, low byte first, of the character at pChar in
// table; nothing when there is no table or the lookup fails (any outcome
// above QEN_LOOKUP_COMBINED, "no target" included). pChar is not moved; the
// reader stops at the string's terminator.
std::optional<std::uint16_t> lookup_value(const QENInfo &session, const void *table,
                                          const void *pChar);

}  // namespace xostr::strings
