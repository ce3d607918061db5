#include "engine/subtables.h"

#include <array>
#include <optional>

#include "engine/target_builder.h"

namespace xostr::engine {
namespace {

// The key at the start of an entry, width bytes read as a big-endian number.
std::uint32_t entry_key(const std::uint8_t *entry, unsigned width) {
  std::uint32_t key = 0;
  for (unsigned i = 0; i < width; ++i) key = (key << 8) | entry[i];
  return key;
}

int compare(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The comparators of the value search. Narrow keys compare the low bits of
// the value; 3- and 4-byte keys the whole of it, so that a value above
// 0xFFFFFF is greater than every 3-byte key. Every comparison is unsigned.
int QENINT_bsearch_cmp1(std::uint32_t value, const std::uint8_t *entry) {
  return compare(value & 0xFF, entry_key(entry, 1));
}
int QENINT_bsearch_cmp2(std::uint32_t value, const std::uint8_t *entry) {
  return compare(value & 0xFFFF, entry_key(entry, 2));
}
int QENINT_bsearch_cmp3(std::uint32_t value, const std::uint8_t *entry) {
  return compare(value, entry_key(entry, 3));
}
int QENINT_bsearch_cmp4(std::uint32_t value, const std::uint8_t *entry) {
  return compare(value, entry_key(entry, 4));
}

using Comparator = int (*)(std::uint32_t, const std::uint8_t *);
constexpr std::array<Comparator, 5> kComparators{nullptr, QENINT_bsearch_cmp1, QENINT_bsearch_cmp2,
                                                 QENINT_bsearch_cmp3, QENINT_bsearch_cmp4};

// The comparison of a unit sequence with an entry's key units (low byte
// first), unit by unit; both ending together are equal. Units past the
// table's end leave the result empty.
std::optional<int> QENINT_bsearch_lushort_z(const std::uint16_t *units, const TableView &table,
                                            std::size_t entry) {
  for (std::size_t i = 0;; ++i) {
    const std::size_t at = entry + 2 * i;
    if (!table.holds(at, 2)) return std::nullopt;
    const std::uint16_t unit = table.u16(at);
    if (units[i] != unit) return units[i] < unit ? -1 : 1;
    if (unit == 0) return 0;
  }
}

struct SearchShape {
  std::size_t entries;  // offset of the first entry
  std::uint16_t count;
  std::uint8_t key_width;
  std::uint8_t entry_width;
};

// The entries of a search subtable, when they lie wholly inside the table
// and every entry holds its key.
std::optional<SearchShape> search_shape(const TableView &table, std::size_t at,
                                        const QENINT_INDEXSUBTABLESTRUCT &desc) {
  const SearchShape shape{at + desc.Data, table.u16(at + kNumEntriesAt), table.u8(at + kKeyWidthAt),
                          table.u8(at + kEntryWidthAt)};
  if (shape.entry_width < shape.key_width) return std::nullopt;
  if (!table.holds(shape.entries, std::size_t{shape.count} * shape.entry_width)) return std::nullopt;
  return shape;
}

// The binary search over a subtable's entries. order compares the key with
// an entry's key, and is empty when the entry's key cannot be read; on a hit
// the target after the entry's key is written.
template <typename Order>
SubtableResult search_entries(const TableView &table, const SearchShape &shape,
                              std::uint8_t TargSize, const TargetRequest &request, Order order) {
  std::size_t low = 0;
  std::size_t high = shape.count;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    const std::size_t entry = shape.entries + mid * shape.entry_width;
    const std::optional<int> relation = order(entry);
    if (!relation) return SubtableResult::broken;
    if (*relation == 0) return write_target(table.from(entry + shape.key_width), TargSize, request);
    if (*relation < 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return SubtableResult::not_here;
}

}  // namespace

SubtableResult write_target(std::span<const std::uint8_t> target, std::uint8_t TargSize,
                            const TargetRequest &request) {
  const auto written = QENINT_lookup_build_target_data(request.result, target, request.TargInfo,
                                                       TargSize, request.OptGroup);
  if (written == kBrokenTarget) return SubtableResult::broken;
  *request.pResultBytes = static_cast<std::uint16_t>(written);
  return SubtableResult::found;
}

bool read_descriptor(const TableView &table, std::size_t at, QENINT_INDEXSUBTABLESTRUCT &desc) {
  if (!table.holds(at, kDescriptorSize)) return false;
  desc.Type = table.u8(at + kTypeAt);
  desc.TargSize = table.u8(at + kTargSizeAt);
  desc.Next = table.u16(at + kNextAt);
  desc.Data = table.u16(at + kDataAt);
  desc.LowVal = table.u32(at + kLowValAt);
  desc.HighVal = table.u32(at + kHighValAt);
  return true;
}

SubtableResult QENINT_subtable_index(const TableView &table, std::size_t at,
                                     const QENINT_INDEXSUBTABLESTRUCT &desc,
                                     std::uint32_t InputChar, const TargetRequest &request) {
  const std::size_t element =
      at + desc.Data + std::size_t{InputChar - desc.LowVal} * (desc.TargSize & kSizeBits);
  if (element > table.size) return SubtableResult::broken;
  return write_target(table.from(element), desc.TargSize, request);
}

SubtableResult QENINT_subtable_search(const TableView &table, std::size_t at,
                                      const QENINT_INDEXSUBTABLESTRUCT &desc,
                                      std::uint32_t InputChar, const TargetRequest &request) {
  const auto shape = search_shape(table, at, desc);
  if (!shape || shape->key_width < 1 || shape->key_width > 4) return SubtableResult::broken;
  const Comparator cmp = kComparators[shape->key_width];
  return search_entries(table, *shape, desc.TargSize, request, [&](std::size_t entry) {
    return std::optional<int>{cmp(InputChar, table.bytes + entry)};
  });
}

SubtableResult QENINT_subtable_unicode_search(const TableView &table, std::size_t at,
                                              const QENINT_INDEXSUBTABLESTRUCT &desc,
                                              const std::uint16_t *MultiCharInputBuffer,
                                              const TargetRequest &request) {
  const auto shape = search_shape(table, at, desc);
  if (!shape) return SubtableResult::broken;
  return search_entries(table, *shape, desc.TargSize, request, [&](std::size_t entry) {
    return QENINT_bsearch_lushort_z(MultiCharInputBuffer, table, entry);
  });
}

SubtableResult QENINT_subtable_range(const TableView &table, std::size_t at,
                                     const QENINT_INDEXSUBTABLESTRUCT &desc,
                                     const TargetRequest &request) {
  const std::size_t target = at + desc.Data;
  if (target > table.size) return SubtableResult::broken;
  return write_target(table.from(target), desc.TargSize, request);
}

}  // namespace xostr::engine
