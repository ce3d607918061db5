// How VEXOR text is built from bytes: the role of each byte value, the
// length of a character from its first byte, the double-byte groups and
// their built-in lead bytes, and the value a character is keyed by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace xostr::engine {

// Byte values below this one are the terminator (0) and the group bytes
// 0x01 to 0x1F, each of which begins a character of the group it names.
inline constexpr std::uint8_t kFirstAsciiByte = 0x20;
// Bytes from here on are not ASCII: standing alone, they belong to the
// session's optimization group.
inline constexpr std::uint8_t kFirstHighByte = 0x80;

// The double-byte groups are 0x10 to 0x17; the rest of the engine tells
// them apart by this one test, so it is the only place that spells it.
// Values above 31 are no groups at all, yet some of them (0x30, ...) pass
// the test too; whatever indexes per-group data must also check the range.
constexpr bool is_double_byte_group(unsigned group) {
  return (group & 0x18) == 0x10;
}

inline constexpr unsigned kFirstDoubleByteGroup = 0x10;
inline constexpr unsigned kLastDoubleByteGroup = 0x17;

constexpr bool is_ascii_byte(std::uint8_t byte) {
  return byte >= kFirstAsciiByte && byte < kFirstHighByte;
}

// Length in bytes of a character that begins with byte 0 to 31, the group
// byte included: 0 for the terminator, 3 for a double-byte group (group,
// lead, trail or group, group, byte), 2 for a single-byte group.
inline constexpr std::array<std::uint8_t, kFirstAsciiByte> grpsize = [] {
  std::array<std::uint8_t, kFirstAsciiByte> sizes{};
  for (unsigned byte = 1; byte < sizes.size(); ++byte) {
    sizes[byte] = is_double_byte_group(byte) ? 3 : 2;
  }
  return sizes;
}();

// The built-in lead bytes of each double-byte group; other groups have none.
constexpr bool is_builtin_lead_byte(unsigned group, std::uint8_t byte) {
  switch (group) {
    case 0x10:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 0x11:
    case 0x12:
    case 0x13:
      return byte >= 0xA1 && byte <= 0xFE;
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
      return true;
    default:
      return false;
  }
}

// The key under which tables hold a character: the bytes of its full form
// (at most 3: group, lead, trail) read as one big-endian number.
constexpr std::uint32_t character_value(std::span<const std::uint8_t> full_form) {
  std::uint32_t value = 0;
  for (const std::uint8_t byte : full_form) value = (value << 8) | byte;
  return value;
}

}  // namespace xostr::engine
