// Canonical composition of a Unicode base character with the combining
// marks written after it, for the characters of the Basic Multilingual
// Plane: a + U+0301 is U+00E1. The data comes from Unicode's normalization
// data when the library is built.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace xostr::engine {

// The canonical composite of base and mark; 0 when they have none.
std::uint16_t composite_of(std::uint16_t base, std::uint16_t mark);

// The canonical combining class of a unit; 0 for a starter.
std::uint8_t combining_class(std::uint16_t unit);

// Composes base with marks mark_at(0) to mark_at(count - 1), in the order
// written, as canonical composition does: a mark joins the base unless a
// mark left standing before it has class 0 or a class not below its own.
// Only composites that accept(composite) takes are made, so that a
// composition stops at the last character the caller can use. Calls
// standing(mark) for each mark that does not join, in order, and returns
// the composed base. The marks are not reordered first.
template <class MarkAt, class Accept, class Standing>
std::uint16_t compose(std::uint16_t base, std::size_t count, MarkAt &&mark_at, Accept &&accept,
                      Standing &&standing) {
  // The highest class among the marks left standing; 256 once a starter
  // stands, which blocks every mark after it.
  constexpr unsigned kBlocksAll = 256;
  unsigned blocking = 0;
  bool any_standing = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t mark = mark_at(i);
    const unsigned cls = combining_class(mark);
    const bool blocked = any_standing && blocking >= (cls == 0 ? 0u : cls);
    const std::uint16_t composite = blocked ? 0 : composite_of(base, mark);
    if (composite != 0 && accept(composite)) {
      base = composite;
      continue;
    }
    standing(mark);
    any_standing = true;
    blocking = cls == 0 ? kBlocksAll : std::max(blocking, cls);
  }
  return base;
}

}  // namespace xostr::engine
