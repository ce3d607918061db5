// Translation tables: each code page and Unicode, VEXOR and Unicode, and
// VEXOR and each code page. A table holds both directions; the first
// character set named in the manifest is the table's CSID.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "table_builders.h"
#include "vexor_charset.h"

namespace xostr::tools::tlbgen {
namespace {

// A value of the other set in coverage order: its character and the
// position in the order of the value the character encodes to.
// A part's number is one byte.
constexpr std::size_t kMostParts = 0xFF;

struct Ordered {
  std::uint32_t value;
  char32_t character;
  std::size_t encoded_at;  // SIZE_MAX when the character encodes to nothing
};

std::map<std::uint32_t, std::size_t> positions_of(const std::vector<std::uint32_t> &order) {
  std::map<std::uint32_t, std::size_t> position;
  for (std::size_t i = 0; i < order.size(); ++i) position.emplace(order[i], i);
  return position;
}

std::vector<Ordered> ordered_values(const Charset &set, const std::vector<std::uint32_t> &order,
                                    const std::map<std::uint32_t, std::size_t> &position) {
  std::vector<Ordered> items;
  for (const std::uint32_t value : order) {
    const char32_t character = set.to_unicode.at(value);
    const auto back = set.from_unicode.find(character);
    items.push_back(
        {value, character, back == set.from_unicode.end() ? SIZE_MAX : position.at(back->second)});
  }
  return items;
}

// The targets of one direction, split by their width when a double-byte
// set's one-byte and two-byte characters go into subtables of their own.
struct SplitTargets {
  PlanInput one, two;
  std::vector<std::uint32_t> one_keys, two_keys;  // sorted

  void add(std::uint32_t key, std::uint32_t value) {
    PlanInput &input = value > 0xFF ? two : one;
    input.targets.emplace_back(key, char_target(value, input.width));
  }
  std::vector<tlb::Subtable> chain() {
    for (auto [input, keys] : {std::pair{&one, &one_keys}, std::pair{&two, &two_keys}}) {
      for (const auto &[key, target] : input->targets) keys->push_back(key);
      std::sort(keys->begin(), keys->end());
    }
    // Each chain's index subtables keep clear of the other's values, since
    // a hole would answer for them first.
    one.foreign = &two_keys;
    two.foreign = &one_keys;
    std::vector<tlb::Subtable> subtables = plan_subtables(one);
    std::vector<tlb::Subtable> more = plan_subtables(two);
    subtables.insert(subtables.end(), more.begin(), more.end());
    return subtables;
  }
};

// The values of `items` one table holds, [begin, end), of a pair whose
// tables together hold the first `covered`: a pair cut to one table has
// begin 0 and end == covered; a pair split into parts covers all its items,
// each part a slice after the one before.
struct Slice {
  std::size_t begin, end, covered;
  bool holds(std::size_t i) const { return i >= begin && i < end; }
};

// The values of the slice go into `to_unicode`; those whose character
// encodes to them are handed to `to_set`. A character with two values goes
// to the one it encodes to, or, when that one is beyond the pair's room,
// to the first covered one. So a character and its round trip are always
// in the same table of a pair.
template <class ToSet>
void take_covered(const std::vector<Ordered> &items, const Slice &slice, PlanInput &to_unicode,
                  ToSet to_set) {
  for (std::size_t i = slice.begin; i < slice.end; ++i) {
    const Ordered &item = items[i];
    to_unicode.targets.emplace_back(item.value,
                                    tlb::le16(static_cast<std::uint16_t>(item.character)));
    if (item.encoded_at == SIZE_MAX || (item.encoded_at != i && item.encoded_at < slice.covered))
      continue;
    to_set(item);
  }
}

// Unicode (the table's CSID) and another set over a slice of `items`. Into the set go the round trips of the covered values and then
// the vendor's one-way mappings onto them.
tlb::Table unicode_pair(const TableEntry &entry, const Charset &unicode, const Charset &set,
                        const std::vector<Ordered> &items,
                        const std::map<std::uint32_t, std::size_t> &position, const Slice &slice) {
  PlanInput to_unicode;
  to_unicode.width = 2;
  to_unicode.key_width = key_width_of(set);
  to_unicode.unused = unused_in(set);
  auto table = [&](const tlb::Body &forward) {
    // A Unicode target is two bytes that may begin with 0 (U+0100): the
    // per-subtable format keeps such a target from counting as empty.
    const tlb::Body reverse(kFormatPerSubtable, kFailNone, plan_subtables(to_unicode));
    return tlb::translation_table(header_of(entry), set.label, set.csid, forward, reverse);
  };
  if (set.vexor) {
    // Whole VEXOR characters, which the lookup writes in the short form of
    // the target's optimization group.
    PlanInput to_set;
    to_set.width = 3;
    to_set.key_width = 2;
    to_set.unused = unused_in(unicode);
    take_covered(items, slice, to_unicode, [&](const Ordered &item) {
      to_set.targets.emplace_back(item.character, vexor_target(item.value, to_set.width));
    });
    return table(tlb::Body(kFormatVexor1, kFailNone, plan_subtables(to_set)));
  }
  SplitTargets to_set;
  to_set.one.width = 1;
  to_set.two.width = 2;
  to_set.one.key_width = to_set.two.key_width = 2;
  to_set.one.unused = to_set.two.unused = unused_in(unicode);
  take_covered(items, slice, to_unicode,
               [&](const Ordered &item) { to_set.add(item.character, item.value); });
  for (const auto &[character, value] : set.one_way)
    if (slice.holds(position.at(value))) to_set.add(character, value);
  // A double-byte set gets one format per subtable: a two-byte character
  // costs two bytes, not a string's three.
  if (set.double_byte) return table(tlb::Body(kFormatPerSubtable, kFailNone, to_set.chain()));
  return table(tlb::Body(kFormatByte, kFailNone, plan_subtables(to_set.one)));
}

tlb::Subtable computed(std::uint32_t low, std::uint32_t high, std::uint8_t operation,
                       std::uint32_t operand) {
  // The 32-bit operand format also gives a VEXOR result room for a whole
  // character.
  return tlb::range_relative_subtable(low, high, tlb::kU32Operand, operand, operation);
}

// VEXOR (the table's CSID) and a code page of group g. The code page's own
// characters are computed: its group's values lose the group byte going
// out and gain it coming in. Characters of other groups that the code page
// holds (`order`) are listed, those of the slice; coming in, a character of
// group 1 is written in group 1, the optimization group, rather than in g.
// The pair's first table (the slice from 0) holds everything but the listed
// characters beyond its slice; a further part holds only its slice, out of
// VEXOR, since every character into VEXOR is already in the first.
tlb::Table vexor_pair(const TableEntry &entry, const Charset &vexor, const Charset &set,
                      std::uint8_t group, const Charset *group1,
                      const std::vector<std::uint32_t> &order, const Slice &slice) {
  const std::uint32_t g = group;
  const bool first_part = slice.begin == 0;
  PlanInput out;  // VEXOR to the code page
  out.width = set.double_byte ? 3 : 2;
  out.key_width = 3;
  if (first_part)
    for (std::uint32_t c = 1; c < 0x20; ++c)
      out.targets.emplace_back((std::uint32_t{kControlGroup} << 8) | (c + 0x20),
                               char_target(c, out.width));
  for (std::size_t i = slice.begin; i < slice.end; ++i) {
    const std::uint32_t value = order[i];
    const auto target = set.from_unicode.find(vexor.to_unicode.at(value));
    if (target != set.from_unicode.end())
      out.targets.emplace_back(value, char_target(target->second, out.width));
  }
  std::vector<tlb::Subtable> out_chain = plan_subtables(out);
  if (!first_part)
    return tlb::translation_table(header_of(entry), set.label, set.csid,
                                  tlb::Body(kFormatString, kFailNone, std::move(out_chain)),
                                  tlb::Body(kFormatVexor1, kFailNone, {}));
  out_chain.push_back(computed(0x20, 0x7F, kOpDropGroup, 0));
  if (is_double_byte_group(group))
    out_chain.push_back(computed(g << 16, (g << 16) | 0xFFFF, kOpDropGroup, 0));
  else
    out_chain.push_back(computed((g << 8) | 0x80, (g << 8) | 0xFF, kOpDropGroup, 0));

  PlanInput in;  // the code page to VEXOR
  in.width = 3;
  in.key_width = key_width_of(set);
  // A listed run's holes must say what the computed subtables after it
  // would, since the first subtable that covers a value answers for it.
  in.hole = [group](std::uint32_t value) { return vexor_target(vexor_value(group, value), 3); };
  if (group1 != nullptr && group != kOptimizationGroup)
    for (const auto &[value, character] : set.to_unicode) {
      if (value < 0x80) continue;
      const auto there = group1->from_unicode.find(character);
      if (there != group1->from_unicode.end() && there->second >= 0x80)
        in.targets.emplace_back(value,
                                vexor_target(vexor_value(kOptimizationGroup, there->second), 3));
    }
  std::vector<tlb::Subtable> in_chain = plan_subtables(in);
  in_chain.push_back(computed(0x01, 0x1F, kOpAdd, (std::uint32_t{kControlGroup} << 8) | 0x20));
  in_chain.push_back(computed(0x20, 0x7F, kOpAdd, 0));
  if (is_double_byte_group(group))
    in_chain.push_back(computed(0x80, 0xFFFF, kOpPrefixGroup, g));
  else
    in_chain.push_back(computed(0x80, 0xFF, kOpOr, g << 8));

  return tlb::translation_table(header_of(entry), set.label, set.csid,
                                tlb::Body(kFormatString, kFailNone, std::move(out_chain)),
                                tlb::Body(kFormatVexor1, kFailNone, std::move(in_chain)));
}

// A pair that one table cannot hold, in parts: each the most of the rest of
// `order` that fits, part 1 listed first and the table a runtime that knows
// no parts takes; part 2, part 3 and so on are marked by their number in the
// first data byte of the header and follow it in the library. `build` makes
// the table of one slice; each part's `covered` counts its slice.
std::vector<BuiltTable> in_parts(
    const TableEntry &entry, const std::vector<std::uint32_t> &order,
    const std::function<tlb::Table(const TableEntry &, const Slice &)> &build) {
  std::vector<BuiltTable> parts;
  std::size_t begin = 0;
  do {
    const std::vector<std::uint32_t> rest(order.begin() + static_cast<std::ptrdiff_t>(begin),
                                          order.end());
    TableEntry part = entry;
    if (!parts.empty()) part.name += " part " + std::to_string(parts.size() + 1);
    BuiltTable built = fit(part, rest, [&](std::size_t count) {
      return build(part, Slice{begin, begin + count, order.size()});
    });
    if (built.covered == 0 && !rest.empty()) fail(entry, "a part holds no character");
    if (parts.size() + 1 > kMostParts)
      fail(entry, "needs more than " + std::to_string(kMostParts) + " parts");
    built.table.header.data[0] = parts.empty() ? 0 : static_cast<std::uint8_t>(parts.size() + 1);
    begin += built.covered;
    parts.push_back(std::move(built));
  } while (begin < order.size());
  return parts;
}

// The tables of a pair: in parts when the manifest asks for them, else one
// table that holds as much of `order` as fits. Each counts its repertoire
// as all of `order`.
std::vector<BuiltTable> pair_tables(
    const TableEntry &entry, const std::vector<std::uint32_t> &order,
    const std::function<tlb::Table(const TableEntry &, const Slice &)> &build) {
  if (has_data_option(entry, "parts")) {
    std::vector<BuiltTable> parts = in_parts(entry, order, build);
    for (BuiltTable &part : parts) part.repertoire = order.size();
    return parts;
  }
  return {fit(entry, order,
              [&](std::size_t count) { return build(entry, Slice{0, count, count}); })};
}

}  // namespace

std::vector<BuiltTable> translation_table(const TableEntry &entry, const Context &context) {
  const Charset &first = context.charset(entry, entry.csid);
  const Charset &second = context.charset(entry, *entry.xlate_csid);
  if (first.unicode && !second.unicode) {
    const std::vector<std::uint32_t> order = coverage_order(entry, second);
    const std::map<std::uint32_t, std::size_t> position = positions_of(order);
    const std::vector<Ordered> items = ordered_values(second, order, position);
    return pair_tables(entry, order, [&](const TableEntry &part, const Slice &slice) {
      return unicode_pair(part, first, second, items, position, slice);
    });
  }
  if (first.vexor && !second.unicode && !second.vexor) {
    const std::uint8_t group = context.manifest.group_of(second.csid);
    if (group == 0) fail(entry, "the code page has no VEXOR group");
    const Charset *group1 = context.group_charset(entry, kOptimizationGroup);
    // The code page's own group is always whole; what may not fit are the
    // characters of other groups that the code page also holds.
    std::vector<std::uint32_t> order;
    std::size_t own = 0;
    for (const auto &[value, character] : first.to_unicode) {
      const std::uint32_t value_group = value >> (value > 0xFFFF ? 16 : 8);
      if (value < 0x100 || value_group == group)
        ++own;
      else if (value_group != kControlGroup && second.from_unicode.contains(character))
        order.push_back(value);
    }
    std::vector<BuiltTable> parts =
        pair_tables(entry, order, [&](const TableEntry &part, const Slice &slice) {
          return vexor_pair(part, first, second, group, group1, order, slice);
        });
    parts.front().covered += own + 31;
    for (BuiltTable &part : parts) part.repertoire = first.to_unicode.size();
    return parts;
  }
  fail(entry,
       "translation tables pair Unicode with a code page or VEXOR, or VEXOR with a code page");
}

}  // namespace xostr::tools::tlbgen
