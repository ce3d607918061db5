// VEXOR as a character set: ASCII, the controls in group 0x0F (written
// 0x0F, control + 0x20, as the dov form writes them), and in each group the
// characters of its code page. A Unicode character that several groups
// hold is written in the first of them in group order, group 1 (the
// optimization group of VEXOR sessions) first and then by group number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "charset.h"
#include "tablelib_writer.h"

namespace xostr::tools::tlbgen {

inline constexpr std::uint8_t kControlGroup = 0x0F;
inline constexpr std::uint8_t kOptimizationGroup = 0x01;

struct VexorGroup {
  std::uint8_t group;
  const Charset *code_page;
};

// Groups 0x10 to 0x17 are the double-byte groups.
inline bool is_double_byte_group(std::uint8_t group) {
  return (group & 0x18) == 0x10;
}

// The VEXOR value of a code page character in a group.
std::uint32_t vexor_value(std::uint8_t group, std::uint32_t code_page_value);

// The groups in the order in which a character is looked for in them.
std::vector<VexorGroup> preference_order(std::vector<VexorGroup> groups);

Charset vexor_charset(std::uint16_t csid, const std::string &label,
                      const std::vector<VexorGroup> &groups);

// A VEXOR character's full form as a target of `width` bytes: zero bytes
// first, then the character.
tlb::Bytes vexor_target(std::uint32_t value, std::size_t width);

}  // namespace xostr::tools::tlbgen
