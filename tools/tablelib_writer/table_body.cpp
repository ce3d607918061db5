/*
 * Builds the binary body of lookup and translation tables. Each builder checks its input, sorts
 * entries where the reader searches them, and returns a subtable holding its descriptor fields and
 * finished data bytes. The body writer then lays the chain out in order, working out the distances
 * that link one subtable to the next. Optional fields that a caller has set replace the computed
 * distances and are written unchecked, so a malformed table can be made on purpose. A translation
 * table joins two such bodies, forward and then reverse.
 */
#include "table_body.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace xostr::tools::tlb {
namespace {

// Two single bytes and the 16-bit distance to the first subtable.
constexpr std::size_t kMainHeaderBytes = 4;
// Six bytes common to all types (type, target size, next, data offset) and eight that depend on
// the type.
constexpr std::size_t kDescriptorBytes = 14;
// A range-relative descriptor carries its Operation as a 15th byte.
constexpr std::size_t kRangeRelativeDescriptorBytes = 15;
// A translation table's forward main header follows XlateReverse and two
// unused bytes.
constexpr std::size_t kForwardMainHeader = 326;
constexpr std::uint16_t kTranslationClass = 1;
// TargSize keeps the target width in its low 5 bits.
constexpr std::uint8_t kMaxTargetWidth = 0x1F;
// The entry width is stored in one byte.
constexpr std::size_t kMaxEntryWidth = std::numeric_limits<std::uint8_t>::max();
// The zero unit that closes every sequence key.
constexpr std::size_t kUnitBytes = 2;

void append(Bytes &out, const Bytes &more) {
  out.insert(out.end(), more.begin(), more.end());
}

// A distance or count for a 16-bit field; a larger one has no encoding.
std::uint16_t fit16(std::size_t value, const char *field) {
  // Without this check the cast would wrap, and 65536 would be written as 0.
  if (value > std::numeric_limits<std::uint16_t>::max())
    throw std::length_error(std::string(field) + " does not fit 16 bits: " +
                            std::to_string(value));
  return static_cast<std::uint16_t>(value);
}

void check_width(std::uint8_t width) {
  if (width > kMaxTargetWidth)
    throw std::invalid_argument("target width above 31: " +
                                std::to_string(width));
}

void check_range(std::uint32_t low_val, std::uint32_t high_val) {
  if (low_val > high_val)
    throw std::invalid_argument("low value above high value");
}

Bytes padded(const Bytes &target, std::uint8_t width) {
  if (target.size() > width)
    throw std::invalid_argument("target of " + std::to_string(target.size()) +
                                " bytes in a width of " +
                                std::to_string(width));
  // Zeros at the end bring short targets to the common width, so entries can be found by
  // multiplication: 41 in a width of 3 becomes 41 00 00.
  Bytes out = target;
  out.resize(width, 0);
  return out;
}

// The type decides the descriptor's size, even an altered or unknown type,
// so that a malformed table is laid out the way its fields describe it.
std::size_t descriptor_size(const Subtable &sub) {
  return sub.type == kRangeRelativeSubtable ? kRangeRelativeDescriptorBytes
                                            : kDescriptorBytes;
}

Bytes descriptor(const Subtable &sub, std::uint16_t next) {
  Bytes out{sub.type, sub.targ_size};
  append(out, le16(next));
  // By default the data follows its descriptor directly, at 14 or, for a range-relative subtable,
  // 15.
  append(out, le16(sub.data_offset.value_or(
                  static_cast<std::uint16_t>(descriptor_size(sub)))));
  if (sub.type == kSearchSubtable) {
    append(out, le16(sub.num_entries));
    out.push_back(sub.key_width);
    out.push_back(sub.entry_width);
    // The search fields fill only four of the eight type-specific bytes; zeros fill the rest, from
    // 10 up to 14.
    out.resize(kDescriptorBytes, 0);
  } else {
    // Unknown types come here too, which gives the 14 bytes that descriptor_size reports for them.
    append(out, le32(sub.low_val));
    append(out, le32(sub.high_val));
  }
  if (sub.type == kRangeRelativeSubtable) out.push_back(sub.operation);
  return out;
}

}  // namespace

Subtable index_subtable(std::uint32_t low_val, std::uint8_t width,
                        const std::vector<Bytes> &targets) {
  check_width(width);
  // Must come before the subtractions below, where a size of 0 minus 1 would wrap to a huge
  // number.
  if (targets.empty())
    throw std::invalid_argument("an index subtable covers at least one value");
  // Subtracting on the right avoids an overflow in the test itself. From 0xFFFFFFFE two targets
  // fit, but a third is refused, as 2 is more than the 1 left.
  if (targets.size() - 1 > std::numeric_limits<std::uint32_t>::max() - low_val)
    throw std::invalid_argument("index subtable runs past the last value");
  Subtable sub;
  sub.type = kIndexSubtable;
  sub.targ_size = width;
  sub.low_val = low_val;
  // The high value is inclusive: three targets from 0x80 end at 0x82.
  sub.high_val = low_val + static_cast<std::uint32_t>(targets.size() - 1);
  // The target of a value v therefore starts at (v - low_val) * width in the data.
  for (const Bytes &target : targets) append(sub.data, padded(target, width));
  return sub;
}

Subtable search_subtable(std::uint8_t key_width, std::uint8_t width,
                         std::vector<SearchEntry> entries) {
  if (key_width < 1 || key_width > 4)
    throw std::invalid_argument("value key width not 1 to 4: " +
                                std::to_string(key_width));
  check_width(width);
  // Sorting also brings equal keys together, which the duplicate check below needs, as it compares
  // neighbours only.
  std::sort(entries.begin(), entries.end(),
            [](const SearchEntry &a, const SearchEntry &b) {
              return a.key < b.key;
            });
  if (std::adjacent_find(entries.begin(), entries.end(),
                         [](const SearchEntry &a, const SearchEntry &b) {
                           return a.key == b.key;
                         }) != entries.end())
    throw std::invalid_argument("two search entries with the same key");

  Subtable sub;
  sub.type = kSearchSubtable;
  sub.targ_size = width;
  sub.num_entries = fit16(entries.size(), "NumEntries");
  sub.key_width = key_width;
  // At most 4 + 31 = 35, so the cast loses nothing.
  sub.entry_width = static_cast<std::uint8_t>(key_width + width);
  for (const SearchEntry &entry : entries) {
    // Width 4 is excluded first because shifting a 32-bit key by 32 is undefined. With width 1,
    // key 0x1FF leaves 1 after the shift and is refused.
    if (key_width < 4 && entry.key >> (8 * key_width) != 0)
      throw std::invalid_argument("key " + std::to_string(entry.key) +
                                  " wider than " + std::to_string(key_width) +
                                  " bytes");
    // Highest byte first, unlike the little-endian header fields: 0x1234 in two bytes is 12 34.
    // The bytes then sort in the same order as the numbers.
    for (int shift = 8 * (key_width - 1); shift >= 0; shift -= 8)
      sub.data.push_back(static_cast<std::uint8_t>(entry.key >> shift));
    append(sub.data, padded(entry.target, width));
  }
  return sub;
}

Subtable sequence_search_subtable(std::uint8_t width,
                                  std::vector<SequenceEntry> entries,
                                  std::optional<std::uint8_t> key_width) {
  check_width(width);
  // Even an empty key, or a table without entries, keeps room for the closing zero unit.
  std::size_t longest = kUnitBytes;
  for (const SequenceEntry &entry : entries) {
    // The reader stops at the first zero unit, so one inside a key would
    // cut it short.
    if (std::find(entry.units.begin(), entry.units.end(), 0) !=
        entry.units.end())
      throw std::invalid_argument("zero unit inside a sequence key");
    // Three units need 2 * 3 + 2 = 8 bytes.
    longest = std::max(longest, kUnitBytes * entry.units.size() + kUnitBytes);
  }
  // A given key width can widen the key area but not shrink it below the longest key.
  const std::size_t area = key_width ? *key_width : longest;
  if (area < longest)
    throw std::invalid_argument("sequence key of " + std::to_string(longest) +
                                " bytes in a key width of " +
                                std::to_string(area));
  // This bound also lets both widths be cast to a byte without loss. With a target width of 31,
  // the key area can reach 224 bytes: 111 units and the closing zero.
  if (area + width > kMaxEntryWidth)
    throw std::length_error("entry wider than 255 bytes");

  // Comparing the unit vectors orders them as the reader does: units as
  // unsigned numbers, and a key that is a prefix of another first, since its
  // zero unit is below any unit of the longer key.
  std::sort(entries.begin(), entries.end(),
            [](const SequenceEntry &a, const SequenceEntry &b) {
              return a.units < b.units;
            });
  if (std::adjacent_find(entries.begin(), entries.end(),
                         [](const SequenceEntry &a, const SequenceEntry &b) {
                           return a.units == b.units;
                         }) != entries.end())
    throw std::invalid_argument("two search entries with the same sequence");

  Subtable sub;
  sub.type = kSearchSubtable;
  sub.targ_size = width;
  sub.num_entries = fit16(entries.size(), "NumEntries");
  sub.key_width = static_cast<std::uint8_t>(area);
  sub.entry_width = static_cast<std::uint8_t>(area + width);
  for (const SequenceEntry &entry : entries) {
    Bytes key;
    // Units are stored low byte first, so 0x0041 is 41 00; they must be compared as units, since
    // comparing raw bytes could give another order.
    for (std::uint16_t unit : entry.units) append(key, le16(unit));
    key.resize(area, 0);  // the closing zero unit and the padding
    append(sub.data, key);
    append(sub.data, padded(entry.target, width));
  }
  return sub;
}

Subtable range_subtable(std::uint32_t low_val, std::uint32_t high_val,
                        std::uint8_t width, const Bytes &target) {
  check_width(width);
  check_range(low_val, high_val);
  Subtable sub;
  sub.type = kRangeSubtable;
  sub.targ_size = width;
  sub.low_val = low_val;
  sub.high_val = high_val;
  // One target serves the whole range, so the data is a single entry of the full width.
  sub.data = padded(target, width);
  return sub;
}

Subtable range_relative_subtable(std::uint32_t low_val, std::uint32_t high_val,
                                 std::uint8_t operand_format,
                                 std::uint32_t operand,
                                 std::uint8_t operation) {
  check_range(low_val, high_val);
  Subtable sub;
  sub.type = kRangeRelativeSubtable;
  // Here the field holds the operand's format and not a width, which is why check_width is not
  // called.
  sub.targ_size = operand_format;
  sub.low_val = low_val;
  sub.high_val = high_val;
  sub.operation = operation;
  // The format fixes how many data bytes follow: none, one, two or four. A narrower format keeps
  // the operand's low bytes, so 0x12345 as 16 bits is 45 23.
  switch (operand_format) {
    case kNoOperand:
      break;
    case kByteOperand:
      sub.data = {static_cast<std::uint8_t>(operand)};
      break;
    case kU16Operand:
      sub.data = le16(static_cast<std::uint16_t>(operand));
      break;
    case kU32Operand:
      sub.data = le32(operand);
      break;
    default:
      throw std::invalid_argument("unknown operand format " +
                                  std::to_string(operand_format));
  }
  return sub;
}

Bytes body_bytes(const Body &body) {
  const std::vector<Subtable> &chain = body.subtables;
  Bytes out{body.targ_info, body.failure_action};
  // Distance 4 points just past the main header; 0 stands for an empty chain.
  append(out, le16(body.first_subtable.value_or(
                  chain.empty() ? 0 : static_cast<std::uint16_t>(kMainHeaderBytes))));
  for (std::size_t k = 0; k < chain.size(); ++k) {
    const Subtable &sub = chain[k];
    const bool last = k + 1 == chain.size();
    // The distance runs from the start of this subtable to the start of the next: a 14-byte
    // descriptor with 6 data bytes gives 20. The last one gets 0, which ends the chain, so its own
    // length needs no 16-bit check.
    const std::uint16_t next =
        sub.next ? *sub.next
        : last   ? 0
                 : fit16(descriptor_size(sub) + sub.data.size(), "subtable Next");
    append(out, descriptor(sub, next));
    append(out, sub.data);
  }
  return out;
}

Bytes lookup_table_bytes(const CommonHeader &header, const Body &body) {
  Bytes out = common_header(header);
  append(out, body_bytes(body));
  return out;
}

Table translation_table(CommonHeader header, const std::string &xlate_name,
                        std::uint16_t xlate_csid, const Body &forward,
                        const Body &reverse) {
  // Replaces the class in the function's own copy, whatever the caller had put there.
  header.table_class = kTranslationClass;
  // Laid out first because its length decides where the reverse body starts. With an empty chain
  // it is 4 bytes, which puts the reverse at 326 + 4 = 330.
  const Bytes forward_bytes = body_bytes(forward);
  Table table;
  table.header = std::move(header);
  table.xlate_name = xlate_name;
  table.xlate_csid = xlate_csid;
  // XlateReverse counts from the start of the table, not from the body.
  table.body = le16(
      fit16(kForwardMainHeader + forward_bytes.size(), "XlateReverse"));
  // With the two bytes of XlateReverse these make four, so the forward main header starts at
  // offset 4 of the body.
  table.body.insert(table.body.end(), 2, 0);  // unused
  append(table.body, forward_bytes);
  append(table.body, body_bytes(reverse));
  return table;
}

Bytes le16(std::uint16_t value) {
  // Shifts give the low byte first on any host: 0x1234 becomes 34 12.
  return {static_cast<std::uint8_t>(value),
          static_cast<std::uint8_t>(value >> 8)};
}

Bytes le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value),
          static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 24)};
}

}  // namespace xostr::tools::tlb
