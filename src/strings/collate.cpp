// Comparing session strings by collation.
//
// One pass, position by position: each code unit of either string gets a
// collation value, the caller's flags mask parts of it away, and the first
// position whose masked values differ decides. There is no second pass for
// accents or case, no expansion or contraction and no ignorable character.
// A multi-byte character is several positions: at each, the collation table
// values the character that begins there.

#include <cstddef>
#include <cstdint>

#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/collation_weight.h"
#include "strings/unit_access.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

template <class Units>
std::int16_t collate(const QENInfo &session, const CollationRules &rules, const void *s1,
                     const void *s2, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t a = Units::load(s1, i);
    const std::uint16_t b = Units::load(s2, i);
    if (a == b) {
      if (a == 0) return 0;
      // Equal units that the rules weigh weigh the same; a character the
      // table values may still differ by what follows it.
      if (weighed_by_rule(a, rules) || same_character_at<Units>(session, rules, s1, s2, i, count - i)) {
        continue;
      }
    } else if (a == 0 || b == 0) {
      // A string that ends first sorts first.
      return order_of(a, b);
    }
    const Weight wa = weight_at<Units>(session, rules, s1, i, count - i);
    const Weight wb = weight_at<Units>(session, rules, s2, i, count - i);
    if (wa != wb) return order_of(wa, wb);
  }
  return 0;
}

xotSTATUS collate_strings(xotSTRHStr hStr, const void *pString1, const void *pString2,
                          std::uint16_t usFlags, std::size_t count, std::int16_t *pCmpValue) {
  const QENInfo *session = frame::record_of(hStr);
  if (session == nullptr || pString1 == nullptr || pString2 == nullptr || pCmpValue == nullptr) {
    return XOSTR_ERR_FAILED;
  }
  const CollationRules rules = rules_of(*session, usFlags);
  *pCmpValue = with_units(*session, [&](auto units) {
    return collate<decltype(units)>(*session, rules, pString1, pString2, count);
  });
  return XOSTR_OK;
}

}  // namespace
}  // namespace xostr::strings

extern "C" {

xotSTATUS xoSTREqual(xotSTRHStr hStr, xotSTRConstUniStr pString1, xotSTRConstUniStr pString2,
                     uint16_t usFlags, int16_t *pCmpValue) {
  // No count: only the terminators end the comparison.
  return xostr::strings::collate_strings(hStr, pString1, pString2, usFlags, SIZE_MAX, pCmpValue);
}

xotSTATUS xoSTRnEqual(xotSTRHStr hStr, xotSTRConstUniStr pString1, xotSTRConstUniStr pString2,
                      uint16_t usFlags, xotSTRSizeT uCount, int16_t *pCmpValue) {
  return xostr::strings::collate_strings(hStr, pString1, pString2, usFlags, uCount, pCmpValue);
}

}  // extern "C"

XOSTR_EXPORT_ALIAS(xoSTREqual, XOSTREQUAL)
XOSTR_EXPORT_ALIAS(xoSTRnEqual, XOSTRNEQUAL)
