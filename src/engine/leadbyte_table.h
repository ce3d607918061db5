// Where the built-in lead byte table keeps the flag of one (group, byte).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/vexor_model.h"

namespace xostr::engine {

// The table's index subtable holds one flag per byte for the groups 0x10 to
// 0x13. Groups 0x14 to 0x17 count every byte as a lead byte; their keys lie
// past the subtable, where the table's failure action answers 1.
inline constexpr unsigned kLastIndexedLeadByteGroup = 0x13;

constexpr bool has_indexed_lead_bytes(unsigned group) {
  return group >= kFirstDoubleByteGroup && group <= kLastIndexedLeadByteGroup;
}

// The key a lead-byte probe looks up, (group << 8) OR byte.
constexpr std::uint32_t lead_byte_key(unsigned group, std::uint8_t byte) {
  return (static_cast<std::uint32_t>(group) << 8) | byte;
}

// Position of the flag of (group, byte) in the table's Data1, for a group
// that has_indexed_lead_bytes.
constexpr std::size_t lead_byte_flag_index(unsigned group, std::uint8_t byte) {
  return lead_byte_key(group, byte) - lead_byte_key(kFirstDoubleByteGroup, 0);
}

}  // namespace xostr::engine
