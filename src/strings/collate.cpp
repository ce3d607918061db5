// Comparing session strings by collation.
//
// One pass, position by position: each code unit of either string gets a
// collation value, the caller's flags mask parts of it away, and the first
// position whose masked values differ decides. There is no second pass for
// accents or case, no expansion or contraction and no ignorable character.
// A multi-byte character is several positions: at each, the collation table
// values the character that begins there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/table_view.h"
#include "frame/export_alias.h"
#include "frame/session_handle.h"
#include "strings/ascii_collation.h"
#include "strings/collation_value.h"
#include "strings/unit_access.h"
#include "tables/tlb_layout.h"
#include "xostr/xostr.h"

namespace xostr::strings {
namespace {

// A collation table asks for capitals to weigh 0x2000 by this first byte
// of the Data field of its common header.
constexpr std::uint8_t kHeavyCapitalsMark = 1;
constexpr std::uint32_t kLightCapitalWeight = 2;
constexpr std::uint32_t kHeavyCapitalWeight = 0x2000;

constexpr std::uint32_t kIgnoreCaseMask = 0xFFFFFFFC;
constexpr std::uint32_t kIgnoreLowBitsMask = 0xFFFFFC03;

// No reader of any character set looks at more units than this for one
// character: a Unicode base and six marks, or a VEXOR character written in
// full and a sound mark after it.
constexpr std::size_t kCharacterWindow = 8;

struct CollationRules {
  bool letters_by_rule = true;  // off when the session has a two-to-one table
  std::uint32_t capital_weight = kLightCapitalWeight;
  std::uint32_t mask = 0xFFFFFFFF;
  bool digits_last = false;
};

CollationRules rules_of(const QENInfo &session, std::uint16_t usFlags) {
  CollationRules rules;
  // With two-to-one collation the table must see the letters too.
  rules.letters_by_rule = session.Collate2to1Table == nullptr;
  if (session.CollateTable != nullptr) {
    const engine::TableView table = engine::view_of_table(session.CollateTable);
    if (table.holds(tables::kDataAt, 1) && table.u8(tables::kDataAt) == kHeavyCapitalsMark) {
      rules.capital_weight = kHeavyCapitalWeight;
    }
  }
  if (usFlags & XOSTR_COLLATE_IGNORE_CASE) rules.mask &= kIgnoreCaseMask;
  if (usFlags & XOSTR_COLLATE_IGNORE_LOW_BITS) rules.mask &= kIgnoreLowBitsMask;
  rules.digits_last = (usFlags & XOSTR_COLLATE_DIGITS_LAST) != 0;
  return rules;
}

// What a position sorts by. A masked collation value sits above bit 16. A
// character that gets no value at all (the session has no collation table,
// or the lookup fails) is not left to an undefined one: it takes the highest
// weights, a mark in bit 16 that puts it after every valued character (one
// without a target in the table included), and its code value, which orders
// such characters among themselves.
using Weight = std::uint64_t;

Weight valued(std::uint32_t value, const CollationRules &rules) {
  return static_cast<Weight>(value & rules.mask) << 17;
}

Weight unvalued(std::uint16_t code, const CollationRules &rules) {
  return valued(kNoTargetValue, rules) | Weight{1} << 16 | code;
}

// The table's value for the character at unit i, looked up in a copy of at
// most `remaining` units of the string, so that a bounded comparison reads
// nothing past its count: a character the count cuts short is one the table
// has no target for.
template <class Units>
Weight table_weight(const QENInfo &session, const CollationRules &rules, const void *s,
                    std::size_t i, std::size_t remaining, std::uint16_t code) {
  const auto *at = static_cast<const unsigned char *>(s) + i * Units::width;
  unsigned char window[(kCharacterWindow + 1) * Units::width] = {};
  const std::size_t units = bounded_length<Units>(at, std::min(remaining, kCharacterWindow));
  std::memcpy(window, at, units * Units::width);
  const auto value = xoSTRICollVal(session, window);
  return value ? valued(*value, rules) : unvalued(code, rules);
}

template <class Units>
Weight weight_at(const QENInfo &session, const CollationRules &rules, const void *s,
                 std::size_t i, std::size_t remaining) {
  const std::uint16_t code = Units::load(s, i);
  if (code < kAsciiCodes) {
    const AsciiCollation ascii = kAsciiCollation[code];
    switch (ascii.rule) {
      case AsciiRule::fixed:
        return valued(ascii.value, rules);
      case AsciiRule::digit:
        return valued(rules.digits_last ? ascii.value + kDigitsLastOffset : ascii.value, rules);
      case AsciiRule::small_letter:
        if (rules.letters_by_rule) return valued(ascii.value | kSmallCaseWeight, rules);
        break;
      case AsciiRule::capital_letter:
        if (rules.letters_by_rule) return valued(ascii.value | rules.capital_weight, rules);
        break;
      case AsciiRule::table:
        break;
    }
  }
  return table_weight<Units>(session, rules, s, i, remaining, code);
}

template <class Units>
std::int16_t collate(const QENInfo &session, const CollationRules &rules, const void *s1,
                     const void *s2, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t a = Units::load(s1, i);
    const std::uint16_t b = Units::load(s2, i);
    // A string that ends first sorts first; two that end together are equal.
    if (a == 0 || b == 0) return order_of(a, b);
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
