// "Is this unit a non-spacing mark?" in constant time: a bitmap of every
// unit, derived from a non-spacing-mark table through the lookup, 256 units
// at a time as text reaches them. The Unicode reader asks this after every
// character, so the general lookup (a walk of the whole mark table) would
// cost more than the character's own translation.
#pragma once

#include <cstdint>

#include "engine/derived.h"

namespace xostr::engine {

class MarkSet {
 public:
  explicit MarkSet(const void *table) : table_(table) {}
  // Whether QENINT_unicode_isnonspacing gives non-zero for the unit.
  bool is_mark(std::uint16_t unit) const {
    const FlagPage *built = pages_.peek(unit >> 8);
    return (built != nullptr ? *built : page(static_cast<unsigned>(unit >> 8))).test(unit & 0xFF);
  }
  const FlagPage &page(unsigned high) const;

 private:
  const void *table_;
  LazyPages<FlagPage, 256> pages_;
};

// The marks of a mark table; nullptr for a table that is no block of ours.
const MarkSet *marks_of(const void *table);

// Whether the unit at `at` is a mark by the table (present), through the
// bitmap where there is one.
bool is_nonspacing_mark(const void *table, const std::uint8_t *at);

}  // namespace xostr::engine
