// Collation values from the session's collation table.

#include "strings/collation_value.h"

#include "strings/character_lookup.h"
#include "tables/tlb_layout.h"

namespace xostr::strings {

std::optional<std::uint32_t> xoSTRICollVal(const QENInfo &session, const void *pString) {
  if (session.CollateTable == nullptr) return std::nullopt;
  const LookupAnswer answer = look_up(session, session.CollateTable, pString);
  if (answer.outcome == QEN_LOOKUP_NONE) return kNoTargetValue;
  // A result larger than four bytes, or a broken table.
  if (!answer.found()) return std::nullopt;
  // Table results that are numbers are written low byte first.
  return tables::load_u32(answer.result.data()) & kTableValueBits;
}

}  // namespace xostr::strings
