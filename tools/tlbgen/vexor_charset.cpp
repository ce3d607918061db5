/*
 * Builds VEXOR as a two-way character set and turns its values into target bytes. vexor_charset
 * fills both maps from ASCII, the shifted controls and the upper part of each code page, taking
 * the groups as preference_order sorts them. That order decides how a shared character is encoded,
 * since emplace keeps the first value stored for a key.
 */
#include "vexor_charset.h"

#include <algorithm>
#include <stdexcept>

namespace xostr::tools::tlbgen {

// Group 0x02 with 0xE5 gives 0x02E5. Group 0x10 with 0x8140 gives 0x108140, and with 0xB1 gives
// 0x1010B1.
std::uint32_t vexor_value(std::uint8_t group, std::uint32_t value) {
  const std::uint32_t g = group;
  if (!is_double_byte_group(group)) {
    if (value > 0xFF) throw std::runtime_error("a double-byte character in a single-byte group");
    return (g << 8) | value;
  }
  // A one-byte character of a double-byte group repeats the group byte.
  return value > 0xFF ? (g << 16) | value : (g << 16) | (g << 8) | value;
}

std::vector<VexorGroup> preference_order(std::vector<VexorGroup> groups) {
  std::sort(groups.begin(), groups.end(), [](const VexorGroup &a, const VexorGroup &b) {
    const bool a_first = a.group == kOptimizationGroup, b_first = b.group == kOptimizationGroup;
    return a_first != b_first ? a_first : a.group < b.group;
  });
  return groups;
}

Charset vexor_charset(std::uint16_t csid, const std::string &label,
                      const std::vector<VexorGroup> &groups) {
  Charset set{csid, label, false, false, true, {}, {}, {}, {}};
  for (std::uint32_t c = 0x20; c <= 0x7F; ++c) {
    set.to_unicode.emplace(c, c);
    set.from_unicode.emplace(c, c);
  }
  for (std::uint32_t c = 0x01; c < 0x20; ++c) {
    const std::uint32_t value = (std::uint32_t{kControlGroup} << 8) | (c + 0x20);
    set.to_unicode.emplace(value, c);
    set.from_unicode.emplace(c, value);
  }
  for (const VexorGroup &group : preference_order(groups)) {
    // The code page's ASCII and controls are VEXOR's own.
    for (const auto &[value, character] : group.code_page->to_unicode)
      if (value >= 0x80) set.to_unicode.emplace(vexor_value(group.group, value), character);
    for (const auto &[character, value] : group.code_page->from_unicode)
      if (value >= 0x80) set.from_unicode.emplace(character, vexor_value(group.group, value));
  }
  return set;
}

tlb::Bytes vexor_target(std::uint32_t value, std::size_t width) {
  tlb::Bytes bytes;
  for (const char byte : value_bytes(value)) bytes.push_back(static_cast<std::uint8_t>(byte));
  // The character may not be longer than width, as the subtraction is unsigned. In width 3, 0x02E5
  // becomes 00 02 E5.
  bytes.insert(bytes.begin(), width - bytes.size(), 0);
  return bytes;
}

}  // namespace xostr::tools::tlbgen
