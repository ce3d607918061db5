/*
 * Works out the marks of a table one page of 256 units at a time and keeps them for later queries.
 * A query goes through marks_of to the shared set. Where there is none, the general lookup answers
 * each time.
 */
#include "engine/nonspacing_marks.h"

#include <cstring>

#include "xostr/engine.h"

namespace xostr::engine {

FlagPage MarkSet::page(unsigned high) const {
  FlagPage page;
  if (state_[high].load(std::memory_order_acquire) != kUnknown) {
    for (unsigned k = 0; k < 4; ++k) page.bits[k] = bits_[4 * high + k].load(std::memory_order_relaxed);
    return page;
  }
  for (unsigned low = 0; low < 256; ++low) {
    const std::uint8_t unit[2] = {static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high)};
    const std::uint8_t *at = unit;
    if (QENINT_unicode_isnonspacing(&at, table_) != 0) page.set(low);
  }
  // Page 0x03 fills words 12 to 15, so unit 0x0301 is bit 1 of word 12, where is_mark looks.
  for (unsigned k = 0; k < 4; ++k) bits_[4 * high + k].store(page.bits[k], std::memory_order_relaxed);
  const bool any = (page.bits[0] | page.bits[1] | page.bits[2] | page.bits[3]) != 0;
  // Stored last, with release: a thread that acquires a known state then sees the four words too,
  // not zeros that would read as no marks.
  state_[high].store(any ? kWithMarks : kWithoutMarks, std::memory_order_release);
  return page;
}

const MarkSet *marks_of(const void *table) {
  return derived_of<MarkSet>(table, Derived::nonspacing_marks,
                             [&](const TableView &) { return std::make_unique<MarkSet>(table); });
}

bool is_nonspacing_mark(const void *table, const std::uint8_t *at) {
  if (const MarkSet *marks = marks_of(table)) {
    std::uint16_t unit;
    std::memcpy(&unit, at, sizeof unit);
    return marks->is_mark(unit);
  }
  const std::uint8_t *probe = at;
  return QENINT_unicode_isnonspacing(&probe, table) != 0;
}

}  // namespace xostr::engine
