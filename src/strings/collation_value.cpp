// Collation values from the session's collation table.

#include "strings/collation_value.h"

#include "tables/tlb_layout.h"

namespace xostr::strings {
namespace {

// No bound on the character: the reader stops at the string's terminator.
constexpr std::uint16_t kNoLength = 0xFFFF;

}  // namespace

std::optional<std::uint32_t> xoSTRICollVal(const QENInfo &session, const void *pString) {
  const void *table = session.CollateTable;
  if (table == nullptr) return std::nullopt;
  const auto *at = static_cast<const std::uint8_t *>(pString);
  // Zero-filled, so that a table whose results are shorter than four bytes
  // still gives a defined value.
  std::uint8_t result[4] = {0, 0, 0, 0};
  std::uint16_t result_bytes = sizeof result;
  std::uint16_t outcome = QEN_LOOKUP_NONE;
  QENINT_lookup(&at, kNoLength, table, result, &result_bytes, &outcome, &session, 0);
  if (outcome == QEN_LOOKUP_NONE) return kNoTargetValue;
  // A result larger than four bytes, or a broken table.
  if (outcome > QEN_LOOKUP_COMBINED) return std::nullopt;
  // Table results that are numbers are written low byte first.
  return tables::load_u32(result) & kTableValueBits;
}

}  // namespace xostr::strings
