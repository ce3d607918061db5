// Tables of one character set's own characters: properties, case, accents,
// non-spacing marks, collation and lead bytes.
#include <unicode/uscript.h>

#include <map>
#include <set>

#include "char_data.h"
#include "collation.h"
#include "table_builders.h"
#include "vexor_charset.h"

namespace xostr::tools::tlbgen {
namespace {

// Case and accent tables: `image` gives the Unicode character a character
// maps to; only characters whose image differs and is in the set are kept.
BuiltTable self_map_table(const TableEntry &entry, const Charset &set, char32_t (*image)(char32_t),
                          bool holes_are_identity, std::uint8_t failure_action) {
  const SelfShape shape = self_shape_of(set);
  PlanInput input;
  input.width = shape.width;
  input.key_width = key_width_of(set);
  input.numeric = shape.numeric;
  input.unused = unused_in_text(set);
  if (holes_are_identity)
    input.hole = [&set, width = shape.width](std::uint32_t value) {
      return self_target(set, value, width);
    };
  for (const auto &[value, character] : set.to_unicode) {
    const char32_t mapped = image(character);
    if (mapped == character) continue;
    const auto target = set.from_unicode.find(mapped);
    if (target == set.from_unicode.end()) continue;
    input.targets.emplace_back(value, self_target(set, target->second, shape.width));
  }
  const tlb::Body body(shape.format, failure_action, plan_subtables(input));
  return single_body(entry, body, input.targets.size(), set.to_unicode.size());
}

}  // namespace

BuiltTable case_table(const TableEntry &entry, const Charset &set, bool upper) {
  // A character without another case is the case call's own answer when
  // the lookup finds nothing. Copying it would be the same for a code page
  // character, but a Unicode base with its marks, or a kana with its sound
  // mark, is longer than the result area the case calls pass.
  const std::uint8_t failure = set.unicode || set.vexor ? kFailNone : kFailCopy;
  return self_map_table(entry, set, upper ? upper_of : lower_of, true, failure);
}

BuiltTable strip_table(const TableEntry &entry, const Charset &set) {
  const bool wide = set.unicode || set.double_byte || set.vexor;
  return self_map_table(entry, set, stripped_of, false, wide ? kFailZeroWord : kFailZeroByte);
}

BuiltTable properties_table(const TableEntry &entry, const Charset &set) {
  PlanInput input;
  input.width = 2;
  input.key_width = key_width_of(set);
  input.numeric = true;
  input.unused = unused_in_text(set);
  for (const auto &[value, character] : set.to_unicode)
    input.targets.emplace_back(value, tlb::le16(property_word(character)));
  const tlb::Body body(kFormatU16, kFailZeroWord, plan_subtables(input));
  return single_body(entry, body, input.targets.size(), set.to_unicode.size());
}

BuiltTable marks_table(const TableEntry &entry, const Charset &set) {
  if (!set.unicode) fail(entry, "non-spacing marks are a table of Unicode");
  PlanInput input;
  input.width = 1;
  input.key_width = 2;
  input.unused = unused_in_text(set);
  for (const auto &[value, character] : set.to_unicode)
    if (is_nonspacing(character)) input.targets.emplace_back(value, tlb::Bytes{1});
  const tlb::Body body(kFormatByte, kFailZeroByte, plan_subtables(input));
  return single_body(entry, body, input.targets.size(), set.to_unicode.size());
}

// Unicode's characters in the order in which a collation table takes
// them: the characters ICU ignores, those of the library's code pages that
// are not ideographs, the Latin, Greek and Cyrillic letters and the Hangul
// syllables, the ideographs the code pages hold, and then the rest. What
// the table has no room for sorts in code order after everything it holds.
std::vector<std::uint32_t> unicode_coverage_order(
    const Charset &unicode, const Context &context,
    const std::map<std::uint32_t, std::uint32_t> &values) {
  std::vector<std::uint32_t> tiers[4];
  for (const auto &[value, character] : unicode.to_unicode) {
    bool held = false;
    for (const auto &[csid, set] : context.charsets)
      held = held || (!set.unicode && !set.vexor && set.from_unicode.contains(character));
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(character), &error);
    // The Hangul syllables cost one subtable whatever the library holds.
    const bool alphabet = script == USCRIPT_LATIN || script == USCRIPT_GREEK ||
                          script == USCRIPT_CYRILLIC ||
                          (character >= 0xAC00 && character <= 0xD7A3);
    std::size_t tier = 3;
    if (is_ideograph(character))
      tier = held ? 2 : 3;
    else if (held || values.at(value) <= kLastIgnorable)
      tier = 0;
    else if (alphabet)
      tier = 1;
    tiers[tier].push_back(value);
  }
  std::vector<std::uint32_t> order;
  for (const auto &tier : tiers) order.insert(order.end(), tier.begin(), tier.end());
  return order;
}

// The subtables that give the characters of `order` from `count` on, which
// the table has no room for, their values in code order (code_order_value):
// one for each run of 0x4000 values that holds one of them.
std::vector<tlb::Subtable> code_order_subtables(std::uint32_t base,
                                                const std::vector<std::uint32_t> &order,
                                                std::size_t count) {
  std::set<std::uint32_t> runs;
  for (std::size_t i = count; i < order.size(); ++i) runs.insert(order[i] >> 14);
  std::vector<tlb::Subtable> chain;
  for (const std::uint32_t run : runs) {
    const std::uint32_t low = run << 14;
    chain.push_back(tlb::range_relative_subtable(low, low + 0x3FFF, tlb::kU32Operand,
                                                 code_order_value(base, low) - low, kOpAdd));
  }
  return chain;
}

BuiltTable collation_table(const TableEntry &entry, const Charset &set, const Context &context) {
  const bool ordered = entry.data.rfind("icu:first=", 0) == 0;
  const std::string locale = entry.data.size() > 4 && !ordered ? entry.data.substr(4) : "";
  const std::map<std::uint32_t, std::uint32_t> values = collation_values(set, locale);
  const std::vector<std::uint32_t> order =
      set.unicode ? unicode_coverage_order(set, context, values) : coverage_order(entry, set);
  std::vector<std::pair<std::uint32_t, tlb::Bytes>> targets;
  for (const std::uint32_t value : order) targets.emplace_back(value, tlb::le32(values.at(value)));
  const std::uint32_t base = code_order_base(values, set.to_unicode.rbegin()->first);
  return fit(entry, order, [&](std::size_t count) {
    PlanInput input;
    input.width = 4;
    input.key_width = key_width_of(set);
    input.numeric = true;
    input.unused = unused_in(set);
    input.targets.assign(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(count));
    const bool partial = count < order.size();
    // An index's hole answers for its value: with characters in code order
    // after the table, a hole holds that character's value.
    if (partial)
      input.hole = [base](std::uint32_t value) { return tlb::le32(code_order_value(base, value)); };
    std::vector<tlb::Subtable> chain = plan_subtables(input);
    if (partial) {
      const std::vector<tlb::Subtable> rest = code_order_subtables(base, order, count);
      chain.insert(chain.end(), rest.begin(), rest.end());
    }
    tlb::Table table;
    table.header = header_of(entry);
    table.body = tlb::body_bytes(tlb::Body(kFormatU32, kFailNone, std::move(chain)));
    return table;
  });
}

// One table for every double-byte group, keyed by group << 8 | byte as the
// lead-byte probe asks: 1 for the lead bytes of the group's code page.
// Like the built-in rule it answers 1 for groups without a code page.
BuiltTable leadbyte_table(const TableEntry &entry, const Context &context) {
  constexpr std::uint32_t kFirst = 0x1000, kLast = 0x17FF;
  std::vector<tlb::Bytes> flags(kLast - kFirst + 1, tlb::Bytes{1});
  std::size_t covered = 0;
  for (const GroupEntry &group : context.manifest.groups) {
    if (!is_double_byte_group(group.group)) continue;
    const std::uint32_t base = (std::uint32_t{group.group} << 8) - kFirst;
    for (std::uint32_t byte = 0; byte <= 0xFF; ++byte) flags[base + byte] = tlb::Bytes{0};
    for (const std::uint8_t lead : context.charset(entry, group.csid).lead_bytes)
      flags[base + lead] = tlb::Bytes{1};
    ++covered;
  }
  const tlb::Body body(kFormatByte, kFailOne, {tlb::index_subtable(kFirst, 1, flags)});
  return single_body(entry, body, covered, 8);
}

}  // namespace xostr::tools::tlbgen
