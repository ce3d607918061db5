// The lead bytes of the double-byte groups, written out as ranges for the
// tests, independently of the library's own rule.
#pragma once

namespace xostr::test {

struct LeadByteRange {
  unsigned first_group, last_group, first_byte, last_byte;
};
inline constexpr LeadByteRange kLeadByteRanges[] = {
    {0x10, 0x10, 0x81, 0x9F},
    {0x10, 0x10, 0xE0, 0xFC},
    {0x11, 0x13, 0xA1, 0xFE},
    {0x14, 0x17, 0x00, 0xFF},
};

inline bool expected_lead_byte(unsigned group, unsigned byte) {
  for (const auto &r : kLeadByteRanges) {
    if (group >= r.first_group && group <= r.last_group && byte >= r.first_byte &&
        byte <= r.last_byte)
      return true;
  }
  return false;
}

}  // namespace xostr::test
