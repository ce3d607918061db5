/*
 * Holds the steps the table builders share: headers, keys and targets, the order of coverage, and
 * the size limit. A builder either makes one body and passes it to single_body, or gives fit a
 * callback that builds a table from the first n values of an order. Both end in finish, which
 * measures the table and throws when it is above kTableLimit.
 */
#include "table_common.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "vexor_charset.h"

namespace xostr::tools::tlbgen {

void fail(const TableEntry &entry, const std::string &what) {
  std::string message = "table '";
  message += entry.name;
  message += "' (line ";
  message += std::to_string(entry.line);
  message += "): ";
  message += what;
  throw std::runtime_error(message);
}

// The second set of a translation entry is not carried over here.
tlb::CommonHeader header_of(const TableEntry &entry) {
  tlb::CommonHeader header;
  header.name = entry.name;
  header.csid = entry.csid;
  header.table_class = entry.table_class;
  header.revision = entry.revision;
  header.countries = entry.countries;
  header.languages = entry.languages;
  return header;
}

std::uint8_t key_width_of(const Charset &set) {
  if (set.vexor) return 3;
  return set.unicode || set.double_byte ? 2 : 1;
}

// resize pads with zeros but also cuts: a character longer than `width` would lose its last bytes.
// The single byte 41 in width 2 becomes 41 00.
tlb::Bytes char_target(std::uint32_t value, std::size_t width) {
  tlb::Bytes bytes;
  for (const char byte : value_bytes(value)) bytes.push_back(static_cast<std::uint8_t>(byte));
  bytes.resize(width, 0);
  return bytes;
}

// self_target tests the flags in this same order; keep the two in step, or the format will not
// match the bytes.
SelfShape self_shape_of(const Charset &set) {
  if (set.unicode) return {kFormatU16, 2, true};
  if (set.vexor) return {kFormatVexor1, 3, false};
  if (set.double_byte) return {kFormatTwoBytes, 2, false};
  return {kFormatByte, 1, false};
}

tlb::Bytes self_target(const Charset &set, std::uint32_t value, std::size_t width) {
  if (set.unicode) return tlb::le16(static_cast<std::uint16_t>(value));
  if (set.vexor) return vexor_target(value, width);
  return char_target(value, width);
}

// The function keeps a reference to the set, which must outlive it.
std::function<bool(std::uint32_t)> unused_in(const Charset &set) {
  return [&set](std::uint32_t value) { return !set.to_unicode.contains(value); };
}

std::function<bool(std::uint32_t)> unused_in_text(const Charset &set) {
  // An empty function, not one that returns false: calling it throws, so whoever receives it must
  // test it first.
  if (set.unicode) return {};
  return unused_in(set);
}

namespace {

// The comma-separated options after "icu:" of a translation table's data.
std::vector<std::string> data_options(const TableEntry &entry) {
  std::vector<std::string> options;
  const std::string prefix = "icu:";
  if (entry.data.rfind(prefix, 0) != 0) return options;
  // "icu:first=81-9F,parts" gives "first=81-9F" and then "parts"; with no comma left, min takes
  // the end of the text, and the next start lies past it and ends the loop. A bare "icu:" gives
  // one empty option.
  std::size_t at = prefix.size();
  while (at <= entry.data.size()) {
    const std::size_t comma = std::min(entry.data.find(',', at), entry.data.size());
    options.push_back(entry.data.substr(at, comma - at));
    at = comma + 1;
  }
  return options;
}

}  // namespace

bool has_data_option(const TableEntry &entry, const std::string &option) {
  const std::vector<std::string> options = data_options(entry);
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::vector<std::uint32_t> coverage_order(const TableEntry &entry, const Charset &set) {
  // Low above high is an empty range, so without the option no value counts as core and
  // double-byte values keep their order.
  unsigned low = 0x100, high = 0;
  const std::string prefix = "first=";
  for (const std::string &option : data_options(entry)) {
    if (option.rfind(prefix, 0) != 0) continue;
    const std::string range = option.substr(prefix.size());
    const auto dash = range.find('-');
    if (dash == std::string::npos) fail(entry, "first=<lo>-<hi> expected");
    // Both bounds are hexadecimal without a prefix: "81-9F" is 0x81 to 0x9F. Text that is no
    // number makes stoul throw.
    low = static_cast<unsigned>(std::stoul(range.substr(0, dash), nullptr, 16));
    high = static_cast<unsigned>(std::stoul(range.substr(dash + 1), nullptr, 16));
  }
  auto core = [&](std::uint32_t value) {
    const unsigned lead = (value >> 8) & 0xFF, trail = value & 0xFF;
    return lead >= low && lead <= high && trail >= low && trail <= high;
  };
  // Two passes, each value taken in exactly one. With 81-9F, the values 0x41, 0x8140 and 0x8181
  // come out as 0x41, 0x8181, 0x8140, because the trail byte 0x40 is outside the range.
  std::vector<std::uint32_t> order;
  for (const bool first : {true, false})
    for (const auto &[value, character] : set.to_unicode)
      if (value <= 0xFF ? first : core(value) == first) order.push_back(value);
  return order;
}

BuiltTable finish(const TableEntry &entry, tlb::Table table, std::size_t covered,
                  std::size_t repertoire) {
  const std::size_t size = tlb::table_bytes(table).size();
  if (size > kTableLimit) fail(entry, "needs " + std::to_string(size) + " bytes, more than 65535");
  return {std::move(table), size, covered, repertoire};
}

BuiltTable single_body(const TableEntry &entry, const tlb::Body &body, std::size_t covered,
                       std::size_t repertoire) {
  tlb::Table table;
  table.header = header_of(entry);
  table.body = tlb::body_bytes(body);
  return finish(entry, std::move(table), covered, repertoire);
}

// Searches for the largest count by building tables and measuring them, so `build` must accept any
// count from 0 to order.size(). The search expects the size to grow with the count.
BuiltTable fit(const TableEntry &entry, const std::vector<std::uint32_t> &order,
               const std::function<tlb::Table(std::size_t)> &build) {
  // A table too large for its 16-bit offsets cannot even be written; any
  // other failure is a fault of the data or the compiler and stops it.
  // The largest table tried that fits, kept so that it is not built again.
  std::optional<std::pair<std::size_t, tlb::Table>> best;
  auto size_of = [&](std::size_t count) -> std::size_t {
    try {
      tlb::Table table = build(count);
      const std::size_t size = tlb::table_bytes(table).size();
      if (size <= kTableLimit && (!best || count > best->first)) best.emplace(count, std::move(table));
      return size;
    } catch (const std::length_error &) {
      return kTableLimit + 1;
    }
  };
  std::size_t count = order.size();
  const std::size_t whole = size_of(count);
  if (whole > kTableLimit) {
    // A table grows about linearly with its characters: guess the count
    // from the sizes of none and all, then bracket the guess and bisect.
    const std::size_t empty = size_of(0);
    // With 10000 values, 535 bytes for none and 130535 for all, the guess is 10000 * 65000 /
    // 130000 = 5000. When the whole table threw, its size counts as 65536, so the guess lands near
    // the full count and the bracket has to widen. min keeps the subtraction from wrapping when
    // even the empty table is too large.
    const std::size_t guess =
        whole > empty ? count * (kTableLimit - std::min(empty, kTableLimit)) / (whole - empty) : 0;
    std::size_t low = 0, high = count;  // low fits, high does not
    // A guess of 5000 tries 4936 and 5064 first, then doubles the distance. A side already settled
    // costs no more builds, as the comparison comes before size_of. The loop ends at the latest
    // when the bracket reaches 0 and count.
    for (std::size_t step = 64;; step *= 2) {
      const std::size_t below = guess > step ? guess - step : 0;
      const std::size_t above = std::min(count, guess + step);
      if (below > low && size_of(below) <= kTableLimit) low = below;
      if (above < high && size_of(above) > kTableLimit) high = above;
      if ((low == below || below == 0) && (high == above || above == count)) break;
    }
    // Halves the gap until low and high are neighbours; 4936 to 5064 takes seven builds.
    while (high - low > 1) {
      const std::size_t middle = low + (high - low) / 2;
      if (size_of(middle) <= kTableLimit)
        low = middle;
      else
        high = middle;
    }
    count = low;
  }
  // The kept table is used if it has the chosen count; otherwise it is built again, and finish
  // still checks its size.
  tlb::Table table = best && best->first == count ? std::move(best->second) : build(count);
  return finish(entry, std::move(table), count, order.size());
}

}  // namespace xostr::tools::tlbgen
