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
  MarkSet(const MarkSet &) = delete;
  MarkSet &operator=(const MarkSet &) = delete;

  // Whether QENINT_unicode_isnonspacing gives non-zero for the unit. Once a
  // page is known its bits answer, whether it holds marks or not: text that
  // goes between pages with marks and pages without (kana and kanji) then
  // takes no branch on the page's kind.
  bool is_mark(std::uint16_t unit) const {
    if (__builtin_expect(state_[unit >> 8].load(std::memory_order_acquire) == kUnknown, 0))
      return page(static_cast<unsigned>(unit >> 8)).test(unit & 0xFF);
    return ((bits_[unit >> 6].load(std::memory_order_relaxed) >> (unit & 63)) & 1) != 0;
  }
  // The marks among the 256 units high << 8 to (high << 8) + 255.
  FlagPage page(unsigned high) const;

 private:
  // What is known of a page of 256 units.
  static constexpr std::uint8_t kUnknown = 0;
  static constexpr std::uint8_t kWithoutMarks = 1;
  static constexpr std::uint8_t kWithMarks = 2;

  const void *table_;
  // One bit per unit, and per page what is known of it. Threads that work
  // out the same page store the same bits and state.
  mutable std::array<std::atomic<std::uint64_t>, 1024> bits_{};
  mutable std::array<std::atomic<std::uint8_t>, 256> state_{};
};

// The marks of a mark table; nullptr for a table that is no block of ours.
const MarkSet *marks_of(const void *table);

// Whether the unit at `at` is a mark by the table (present), through the
// bitmap where there is one.
bool is_nonspacing_mark(const void *table, const std::uint8_t *at);

}  // namespace xostr::engine
