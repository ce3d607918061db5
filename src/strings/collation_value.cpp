// Collation values from the session's collation table.

#include "strings/collation_value.h"

#include "engine/table_view.h"
#include "strings/ascii_collation.h"
#include "tables/tlb_layout.h"

namespace xostr::strings {
namespace {

// No bound on the character: the reader stops at the string's terminator.
constexpr std::uint16_t kNoLength = 0xFFFF;

// A collation table asks for capitals to weigh 0x2000 by this first byte
// of the Data field of its common header.
constexpr std::uint8_t kHeavyCapitalsMark = 1;

}  // namespace

std::uint32_t capital_weight_of(const void *table) {
  const engine::TableView view = engine::view_of_table(table);
  return view.holds(tables::kDataAt, 1) && view.u8(tables::kDataAt) == kHeavyCapitalsMark
             ? kHeavyCapitalWeight
             : kLightCapitalWeight;
}

CollationLookup look_up_collation(const QENInfo &session, const void *table,
                                  const void *pString) {
  // A working copy: the lookup moves the address it is given.
  const auto *at = static_cast<const std::uint8_t *>(pString);
  std::uint8_t result[4] = {};
  std::uint16_t size = sizeof result;
  std::uint16_t outcome = QEN_LOOKUP_NONE;
  const std::uint16_t consumed =
      QENINT_lookup(&at, kNoLength, table, result, &size, &outcome, &session, 0);
  if (outcome == QEN_LOOKUP_NONE) return {kNoTargetValue, consumed};
  // A result larger than four bytes, or a broken table.
  if (outcome < QEN_LOOKUP_PEEK || outcome > QEN_LOOKUP_COMBINED) return {std::nullopt, consumed};
  // Table results that are numbers are written low byte first.
  return {tables::load_u32(result) & kTableValueBits, consumed};
}

std::optional<std::uint32_t> xoSTRICollVal(const QENInfo &session, const void *pString) {
  if (session.CollateTable == nullptr) return std::nullopt;
  return look_up_collation(session, session.CollateTable, pString).value;
}

}  // namespace xostr::strings
