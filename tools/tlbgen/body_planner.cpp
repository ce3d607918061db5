/*
 * Turns a list of character values and targets into a chain of subtables, weighing the bytes of
 * entries against those of descriptors. The entries are sorted and made unique once, and both
 * passes of plan_subtables walk that list by position. The first pass cuts out runs that a range
 * or range-relative subtable can answer and marks them as taken; the second groups the rest into
 * clusters, each of which becomes an index subtable or joins the single search subtable.
 */
#include "body_planner.h"

#include <algorithm>

namespace xostr::tools::tlbgen {
namespace {

constexpr std::size_t kDescriptor = 14;

// Range-relative operations.
constexpr std::uint8_t kOpAdd = 2;
constexpr std::uint8_t kOpSubtract = 3;
constexpr std::uint8_t kOpMultiply = 4;

// The target points into PlanInput::targets, so the input must stay alive and unchanged while
// items are in use.
struct Item {
  std::uint32_t key;
  const tlb::Bytes *target;
};

std::uint32_t number_of(const tlb::Bytes &bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

bool all_unused(const PlanInput &input, std::uint32_t from, std::uint32_t to) {
  // Without the callback no value counts as unused, so only an empty gap passes: the neighbours 5
  // and 6 give from 6 and to 5.
  if (!input.unused) return from > to;
  for (std::uint32_t key = from; key <= to; ++key)
    if (!input.unused(key)) return false;
  return true;
}

// Length of the run of equal targets that starts at items[first]; gaps
// between its values hold only unused values.
std::size_t constant_run(const PlanInput &input, const std::vector<Item> &items,
                         std::size_t first) {
  std::size_t last = first;
  while (last + 1 < items.size() && *items[last + 1].target == *items[first].target &&
         all_unused(input, items[last].key + 1, items[last + 1].key - 1))
    ++last;
  return last - first + 1;
}

// Length of the run of consecutive values whose targets are value + delta.
std::size_t linear_run(const std::vector<Item> &items, std::size_t first) {
  // The difference wraps in 32 bits, so one comparison serves both directions: 0x61 to 0x41 gives
  // 0xFFFFFFE0, which plan_subtables writes as subtract 0x20.
  const std::uint32_t delta = number_of(*items[first].target) - items[first].key;
  std::size_t last = first;
  while (last + 1 < items.size() && items[last + 1].key == items[last].key + 1 &&
         number_of(*items[last + 1].target) - items[last + 1].key == delta)
    ++last;
  return last - first + 1;
}

// Length of the run of consecutive values whose targets are value × factor,
// the factor being the step between the first two targets. The engine
// multiplies in 32 bits and keeps the target's width of the product.
std::size_t scaled_run(const PlanInput &input, const std::vector<Item> &items, std::size_t first,
                       std::uint32_t &factor) {
  if (first + 1 >= items.size() || items[first + 1].key != items[first].key + 1) return 0;
  // Shifting a 32-bit number by 32 is undefined, so four-byte targets get their mask directly.
  const std::uint32_t mask = input.width >= 4 ? 0xFFFFFFFFu : (1u << (8 * input.width)) - 1;
  factor = (number_of(*items[first + 1].target) - number_of(*items[first].target)) & mask;
  auto fits = [&](std::size_t k) {
    return ((items[k].key * factor) & mask) == number_of(*items[k].target);
  };
  // A step of 0 means equal targets, which constant_run covers. The step alone is no proof: 3 to 7
  // and 4 to 9 step by 2, but 3 × 2 is 6, so there is no run and factor must not be used.
  if (factor == 0 || !fits(first)) return 0;
  std::size_t last = first;
  while (last + 1 < items.size() && items[last + 1].key == items[last].key + 1 && fits(last + 1))
    ++last;
  return last - first + 1;
}

// Whether a foreign value lies strictly between two values.
bool foreign_between(const PlanInput &input, std::uint32_t low, std::uint32_t high) {
  if (input.foreign == nullptr) return false;
  const auto next = std::upper_bound(input.foreign->begin(), input.foreign->end(), low);
  return next != input.foreign->end() && *next < high;
}

// The input's entries by value, the first of equal values kept.
std::vector<Item> sorted_items(const PlanInput &input) {
  std::vector<Item> items;
  items.reserve(input.targets.size());
  for (const auto &[key, target] : input.targets) items.push_back({key, &target});
  // Stability keeps equal values in input order, so that unique leaves the first one given.
  std::stable_sort(items.begin(), items.end(),
                   [](const Item &a, const Item &b) { return a.key < b.key; });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const Item &a, const Item &b) { return a.key == b.key; }),
              items.end());
  return items;
}

}  // namespace

std::size_t key_count(const PlanInput &input) {
  return sorted_items(input).size();
}

std::vector<tlb::Subtable> plan_subtables(const PlanInput &input) {
  const std::vector<Item> items = sorted_items(input);
  const std::size_t width = input.width;
  // A run earns its own range subtable once the entries it replaces cost
  // more than its descriptor.
  const std::size_t entry_cost = input.key_width + width;
  // With two-byte keys and targets an entry costs 4 bytes, so a run must replace more than 14 + 2
  // + 4 = 20 bytes: 5 entries are not enough, 6 are.
  auto worth_a_range = [&](std::size_t length) {
    return length * entry_cost > kDescriptor + width + entry_cost;
  };

  std::vector<tlb::Subtable> ranges;
  std::vector<bool> taken(items.size(), false);
  for (std::size_t i = 0; i < items.size();) {
    const std::size_t same = constant_run(input, items, i);
    const std::size_t linear = input.numeric ? linear_run(items, i) : 0;
    std::uint32_t factor = 0;
    const std::size_t scaled = input.numeric ? scaled_run(input, items, i, factor) : 0;
    // The longest run wins; on a tie constant goes before linear, and linear before scaled.
    if (worth_a_range(same) && same >= linear && same >= scaled) {
      ranges.push_back(tlb::range_subtable(items[i].key, items[i + same - 1].key, input.width,
                                           *items[i].target));
      std::fill(taken.begin() + i, taken.begin() + i + same, true);
      i += same;
    } else if (scaled > linear && worth_a_range(scaled)) {
      ranges.push_back(tlb::range_relative_subtable(items[i].key, items[i + scaled - 1].key,
                                                    tlb::kU32Operand, factor, kOpMultiply));
      std::fill(taken.begin() + i, taken.begin() + i + scaled, true);
      i += scaled;
    } else if (linear > 1 && worth_a_range(linear)) {
      const std::uint32_t delta = number_of(*items[i].target) - items[i].key;
      const bool up = delta < 0x80000000u;
      ranges.push_back(tlb::range_relative_subtable(items[i].key, items[i + linear - 1].key,
                                                    tlb::kU32Operand, up ? delta : 0u - delta,
                                                    up ? kOpAdd : kOpSubtract));
      std::fill(taken.begin() + i, taken.begin() + i + linear, true);
      i += linear;
    } else {
      ++i;
    }
  }

  // The rest, in clusters of values close enough that an index subtable's
  // holes cost less than a descriptor.
  std::vector<tlb::Subtable> indexes;
  std::vector<tlb::SearchEntry> searched;
  for (std::size_t i = 0; i < items.size();) {
    if (taken[i]) {
      ++i;
      continue;
    }
    std::size_t last = i;
    // A taken entry ends the cluster, so an index never spans a range's values. With two-byte
    // targets up to 7 missing values (14 bytes) are bridged, unless a foreign value lies among
    // them: the hole would answer in its place.
    while (last + 1 < items.size() && !taken[last + 1] &&
           (items[last + 1].key - items[last].key - 1) * width <= kDescriptor &&
           !foreign_between(input, items[last].key, items[last + 1].key))
      ++last;
    const std::size_t count = last - i + 1;
    const std::size_t span = items[last].key - items[i].key + 1;
    // With two-byte keys and targets, 8 consecutive values cost 14 + 16 = 30 bytes against 32 as
    // search entries and become an index; 7 cost 28 either way and go to the search.
    if (kDescriptor + span * width < count * entry_cost) {
      std::vector<tlb::Bytes> targets;
      std::size_t next = i;
      for (std::uint32_t key = items[i].key; key <= items[last].key; ++key) {
        if (items[next].key == key) {
          targets.push_back(*items[next++].target);
        } else {
          targets.push_back(input.hole ? input.hole(key) : tlb::Bytes(width, 0));
        }
      }
      indexes.push_back(tlb::index_subtable(items[i].key, input.width, targets));
    } else {
      for (std::size_t k = i; k <= last; ++k) searched.push_back({items[k].key, *items[k].target});
    }
    i = last + 1;
  }

  std::vector<tlb::Subtable> chain = std::move(ranges);
  chain.insert(chain.end(), indexes.begin(), indexes.end());
  // When no entry is left over the chain has no search subtable; an empty input gives an empty
  // chain.
  if (!searched.empty())
    chain.push_back(tlb::search_subtable(input.key_width, input.width, std::move(searched)));
  return chain;
}

}  // namespace xostr::tools::tlbgen
