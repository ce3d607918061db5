// What one position of a session string sorts by, for the collation
// comparison and for the sort keys that must order strings exactly as it
// does.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "strings/ascii_collation.h"
#include "strings/collation_value.h"
#include "strings/dense_collation.h"
#include "strings/unit_access.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::strings {

// What a position sorts by. A masked collation value sits above bit 16. A
// character that gets no value at all (the session has no collation table,
// or the lookup fails) is not left to an undefined one: it takes the highest
// weights, a mark in bit 16 that puts it after every valued character (one
// without a target in the table included), and its code value, which orders
// such characters among themselves.
using Weight = std::uint64_t;

inline constexpr unsigned kValueShift = 17;
inline constexpr Weight kUnvaluedMark = Weight{1} << 16;

// A code below 0x80 whose value comes from the collation table.
inline constexpr Weight kTableWeight = ~Weight{0};

// What decides the weights of the codes below 0x80: the caller's flags,
// the weight the table asks for capitals, and whether the letters go by
// the rules.
struct AsciiRules {
  std::uint32_t mask;
  bool digits_last;
  std::uint32_t capital_weight;
  bool letters_by_rule;
};

constexpr Weight ascii_weight(std::uint32_t code, const AsciiRules &rules) {
  const AsciiCollation ascii = kAsciiCollation[code];
  std::uint32_t value = ascii.value;
  switch (ascii.rule) {
    case AsciiRule::fixed:
      break;
    case AsciiRule::digit:
      if (rules.digits_last) value += kDigitsLastOffset;
      break;
    case AsciiRule::small_letter:
      if (!rules.letters_by_rule) return kTableWeight;
      value |= kSmallCaseWeight;
      break;
    case AsciiRule::capital_letter:
      if (!rules.letters_by_rule) return kTableWeight;
      value |= rules.capital_weight;
      break;
    case AsciiRule::table:
      return kTableWeight;
  }
  return static_cast<Weight>(value & rules.mask) << kValueShift;
}

inline constexpr std::uint32_t kIgnoreCaseMask = 0xFFFFFFFC;
inline constexpr std::uint32_t kIgnoreLowBitsMask = 0xFFFFFC03;

// The weights of the codes below 0x80 under every set of rules, by an
// index: bit 0 case ignored, bit 1 low bits ignored, bit 2 digits last,
// bit 3 heavy capitals, bit 4 letters from the table.
inline constexpr std::size_t kAsciiRuleSets = 32;
using AsciiWeights = std::array<Weight, kAsciiCodes>;
inline constexpr std::array<AsciiWeights, kAsciiRuleSets> kAsciiWeights = [] {
  std::array<AsciiWeights, kAsciiRuleSets> sets{};
  for (std::size_t set = 0; set < kAsciiRuleSets; ++set) {
    std::uint32_t mask = 0xFFFFFFFF;
    if (set & 1) mask &= kIgnoreCaseMask;
    if (set & 2) mask &= kIgnoreLowBitsMask;
    const AsciiRules rules{mask, (set & 4) != 0,
                           (set & 8) ? kHeavyCapitalWeight : kLightCapitalWeight, (set & 16) == 0};
    for (std::uint32_t code = 0; code < kAsciiCodes; ++code)
      sets[set][code] = ascii_weight(code, rules);
  }
  return sets;
}();

// What a comparison settles once: the caller's flags and what the session's
// tables ask for.
struct CollationRules {
  std::uint32_t mask = 0xFFFFFFFF;
  // The weights of the codes below 0x80.
  const AsciiWeights *ascii = &kAsciiWeights[0];
  // The collation table's dense values, when they serve the session.
  const DenseCollation *dense = nullptr;
  MarkTest is_mark;

  explicit CollationRules(const QENInfo &session) : is_mark(session) {}
};

inline CollationRules rules_of(const QENInfo &session, std::uint16_t usFlags) {
  CollationRules rules(session);
  std::size_t set = 0;
  if (session.CollateTable != nullptr) {
    rules.dense = dense_collation_of(session);
    const std::uint32_t capital_weight = rules.dense != nullptr
                                             ? rules.dense->capital_weight()
                                             : capital_weight_of(session.CollateTable);
    if (capital_weight == kHeavyCapitalWeight) set |= 8;
  }
  // With two-to-one collation the table must see the letters too.
  if (session.Collate2to1Table != nullptr) set |= 16;
  if (usFlags & XOSTR_COLLATE_IGNORE_CASE) {
    rules.mask &= kIgnoreCaseMask;
    set |= 1;
  }
  if (usFlags & XOSTR_COLLATE_IGNORE_LOW_BITS) {
    rules.mask &= kIgnoreLowBitsMask;
    set |= 2;
  }
  if (usFlags & XOSTR_COLLATE_DIGITS_LAST) set |= 4;
  rules.ascii = &kAsciiWeights[set];
  return rules;
}

inline Weight valued(std::uint32_t value, const CollationRules &rules) {
  return static_cast<Weight>(value & rules.mask) << kValueShift;
}

inline Weight unvalued(std::uint16_t code, const CollationRules &rules) {
  return valued(kNoTargetValue, rules) | kUnvaluedMark | code;
}

// No reader of any character set looks at more units than this for one
// character: a Unicode base and six marks, or a VEXOR character written in
// full and a sound mark after it.
inline constexpr std::size_t kCharacterWindow = 8;

// The table's value for the character at unit i through the general lookup,
// in a copy of at most `remaining` units of the string, so that a bounded
// comparison reads nothing past its count: a character the count cuts short
// is one the table has no target for.
template <class Units>
std::optional<std::uint32_t> looked_up_value(const QENInfo &session, const void *s, std::size_t i,
                                             std::size_t remaining) {
  const auto *at = static_cast<const unsigned char *>(s) + i * Units::width;
  unsigned char window[(kCharacterWindow + 1) * Units::width] = {};
  const std::size_t units = bounded_length<Units>(at, std::min(remaining, kCharacterWindow));
  std::memcpy(window, at, units * Units::width);
  return xoSTRICollVal(session, window);
}

// The same value from the dense values first; kLookUpValue when they cannot
// give it.
template <class Units>
std::uint32_t dense_value(const QENInfo &session, const CollationRules &rules,
                          const DenseCollation &dense, const void *s, std::size_t i,
                          std::size_t remaining) {
  if constexpr (Units::width == 2) {
    return dense.unicode_value_at(session, rules.is_mark, s, i, remaining);
  } else {
    return dense.byte_value_at(session, s, i, remaining);
  }
}

template <class Units>
[[gnu::noinline]] Weight table_weight(const QENInfo &session, const CollationRules &rules,
                                      const void *s, std::size_t i, std::size_t remaining,
                                      std::uint16_t code) {
  if (rules.dense != nullptr) {
    const std::uint32_t value = dense_value<Units>(session, rules, *rules.dense, s, i, remaining);
    if (value != kLookUpValue) return valued(value, rules);
  }
  const auto value = looked_up_value<Units>(session, s, i, remaining);
  return value ? valued(*value, rules) : unvalued(code, rules);
}

// Whether the built-in rules give a unit its weight, which then depends on
// the unit alone and not on the units after it.
inline bool weighed_by_rule(std::uint16_t code, const CollationRules &rules) {
  return code < kAsciiCodes && (*rules.ascii)[code] != kTableWeight;
}

// Whether two strings whose units at i are equal and not 0 spell the same
// character from there, so that their weights at i are equal: the next
// units are equal too (or the count leaves them out), and the character
// takes no more than the unit and that next one. A Unicode unit takes the
// next one only when it is a mark; a code page character takes at most two
// bytes; a VEXOR one may take more.
template <class Units>
bool same_character_at(const QENInfo &session, const CollationRules &rules, const void *s1,
                       const void *s2, std::size_t i, std::size_t remaining) {
  if (remaining < 2) return true;
  const std::uint16_t next = Units::load(s1, i + 1);
  if (next != Units::load(s2, i + 1)) return false;
  if constexpr (Units::width == 2) {
    return next == 0 || !rules.is_mark.any() ||
           !rules.is_mark(static_cast<const unsigned char *>(s1) + (i + 1) * Units::width);
  } else {
    return session.CSID != XOSTR_CSID_VEXOR;
  }
}

// The weight of unit i (not the terminator) of a string of which
// `remaining` units from i on may be read.
template <class Units>
[[gnu::always_inline]] inline Weight weight_at(const QENInfo &session, const CollationRules &rules,
                                               const void *s, std::size_t i,
                                               std::size_t remaining) {
  const std::uint16_t code = Units::load(s, i);
  if (code < kAsciiCodes) {
    const Weight weight = (*rules.ascii)[code];
    if (weight != kTableWeight) return weight;
  }
  return table_weight<Units>(session, rules, s, i, remaining, code);
}

}  // namespace xostr::strings
