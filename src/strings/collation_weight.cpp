/*
 * Settles once, from the session's tables and the caller's flags, the rules for weighing
 * characters, before a comparison walks its strings.
 */
#include "strings/collation_weight.h"

namespace xostr::strings {
namespace {

constexpr std::uint32_t kIgnoreCaseMask = 0xFFFFFFFC;
// Clears bits 2 to 9 and keeps the two that the case mask clears.
constexpr std::uint32_t kIgnoreLowBitsMask = 0xFFFFFC03;

}  // namespace

CollationRules rules_of(const QENInfo &session, std::uint16_t usFlags) {
  CollationRules rules(session);
  // With two-to-one collation the table must see the letters too.
  rules.letters_by_rule = session.Collate2to1Table == nullptr;
  if (session.CollateTable != nullptr) {
    rules.dense = dense_collation_of(session);
    // Without dense values, the table's own header decides.
    rules.capital_weight = rules.dense != nullptr ? rules.dense->capital_weight()
                                                  : capital_weight_of(session.CollateTable);
  }
  // Both flags together leave the mask at 0xFFFFFC00.
  if (usFlags & XOSTR_COLLATE_IGNORE_CASE) rules.mask &= kIgnoreCaseMask;
  if (usFlags & XOSTR_COLLATE_IGNORE_LOW_BITS) rules.mask &= kIgnoreLowBitsMask;
  rules.digits_last = (usFlags & XOSTR_COLLATE_DIGITS_LAST) != 0;
  return rules;
}

}  // namespace xostr::strings
