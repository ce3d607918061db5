/*
 * Binary searches over constant sorted tables give the composite of a base and mark, and the
 * combining class of a unit.
 */
#include "engine/unicode_composition.h"

#include <algorithm>
#include <iterator>

namespace xostr::engine {
namespace {

struct Composition {
  std::uint16_t base, mark, composite;
};
struct CombiningClassRun {
  std::uint16_t first, last;
  std::uint8_t ccc;
};

#include "engine/unicode_compositions.inc"

}  // namespace

std::uint16_t composite_of(std::uint16_t base, std::uint16_t mark) {
  const auto *end = std::end(kCompositions);
  // The table must be sorted by base, then mark; the key's composite of 0 is never compared.
  const auto *at = std::lower_bound(std::begin(kCompositions), end, Composition{base, mark, 0},
                                    [](const Composition &a, const Composition &b) {
                                      return a.base != b.base ? a.base < b.base : a.mark < b.mark;
                                    });
  return at != end && at->base == base && at->mark == mark ? at->composite : 0;
}

std::uint8_t combining_class(std::uint16_t unit) {
  const auto *end = std::end(kCombiningClasses);
  // Finds the first run starting past the unit, so with ordered, disjoint runs only the one before
  // can hold it.
  const auto *at = std::upper_bound(std::begin(kCombiningClasses), end, unit,
                                    [](std::uint16_t u, const CombiningClassRun &run) { return u < run.first; });
  if (at == std::begin(kCombiningClasses)) return 0;
  --at;
  // The unit may lie in a gap: with runs 10-12 and 20-25, 15 steps back to 10-12 and gives 0.
  return unit <= at->last ? at->ccc : 0;
}

}  // namespace xostr::engine
