// The routines that step through VEXOR text, and the VEXOR group of each
// platform character set.
#include "engine/vexor_model.h"

#include <cstdint>

#include "engine/leadbyte_table.h"
#include "engine/lookup.h"
#include "xostr/engine.h"

namespace xostr::engine {
namespace {

struct CsidGroup {
  std::uint16_t csid;
  std::uint8_t group;
};

// The platform character sets that have a VEXOR group of their own; the lead
// bytes of a double-byte group split the text of its code page.
constexpr CsidGroup kCsidGroups[] = {
    {1, 0x02},   // code page 851
    {2, 0x06},   // code page 852
    {9, 0x01},   // code page 850
    {18, 0x10},  // code page 932
    {24, 0x11},  // code page 949
    {26, 0x12},  // code page 950
    {27, 0x13},  // code page 936
};

constexpr std::uint8_t group_of_csid(std::uint16_t csid) {
  for (const CsidGroup &pair : kCsidGroups) {
    if (pair.csid == csid) return pair.group;
  }
  return 0;
}

// The built-in rule: groups 0x10 to 0x13 read their flag from the built-in
// table, one array access; every other value asks the rule itself, which
// counts every byte of 0x14 to 0x17 and none of a value that is no
// double-byte group, so the flag index never leaves the table.
std::int16_t builtin_lead_byte_flag(unsigned group, std::uint8_t byte) {
  if (has_indexed_lead_bytes(group)) {
    return QENINT_vexor_leadbyte_table.Data1[lead_byte_flag_index(group, byte)];
  }
  return is_builtin_lead_byte(group, byte) ? 1 : 0;
}

}  // namespace
}  // namespace xostr::engine

using xostr::engine::group_of_csid;

// A C array takes only a brace list, so each entry asks the pair list.
extern "C" constexpr std::uint8_t QENINT_CSTOGRPMAP[32] = {
    group_of_csid(0),  group_of_csid(1),  group_of_csid(2),  group_of_csid(3),
    group_of_csid(4),  group_of_csid(5),  group_of_csid(6),  group_of_csid(7),
    group_of_csid(8),  group_of_csid(9),  group_of_csid(10), group_of_csid(11),
    group_of_csid(12), group_of_csid(13), group_of_csid(14), group_of_csid(15),
    group_of_csid(16), group_of_csid(17), group_of_csid(18), group_of_csid(19),
    group_of_csid(20), group_of_csid(21), group_of_csid(22), group_of_csid(23),
    group_of_csid(24), group_of_csid(25), group_of_csid(26), group_of_csid(27),
    group_of_csid(28), group_of_csid(29), group_of_csid(30), group_of_csid(31),
};

uint16_t QENINT_ascii_bytesINT(const uint8_t *pString, uint16_t len) {
  // No string has no ASCII run.
  if (pString == nullptr) return 0;
  uint16_t count = 0;
  // The count is checked first: the byte at pString[len] may lie past the
  // caller's buffer.
  while (count < len && xostr::engine::is_ascii_byte(pString[count])) ++count;
  return count;
}

uint16_t QENINT_sizenonascii(uint8_t first_byte, const QENInfo *pInfo) {
  using namespace xostr::engine;
  if (first_byte < kFirstAsciiByte) return grpsize[first_byte];
  // Callers take ASCII themselves and never ask; the answer is the length an
  // ASCII character has, rather than an index past the end of grpsize.
  if (first_byte < kFirstHighByte) return 1;
  // Without a session record there is no optimization group, so a high byte
  // is a character by itself.
  if (pInfo == nullptr) return 1;
  const unsigned group = pInfo->OptimizationGroup;
  if (is_double_byte_group(group) &&
      QENINT_is_leadbyte(&first_byte, pInfo->LeadByteTable, static_cast<uint16_t>(group)) != 0) {
    return 2;
  }
  return 1;
}

int16_t QENINT_is_leadbyte(const uint8_t *pCharacter, const void *pLeadByteTable,
                           uint16_t OptimizationGroup) {
  // No byte to test is no lead byte.
  if (pCharacter == nullptr) return 0;
  if (pLeadByteTable == nullptr) {
    return xostr::engine::builtin_lead_byte_flag(OptimizationGroup, *pCharacter);
  }
  // A session's own table answers for the key (group << 8) OR byte; a lookup
  // that writes nothing leaves the flag 0.
  return static_cast<int16_t>(xostr::engine::probe_flag(pCharacter, pLeadByteTable,
                                                        QEN_CSID_GROUP_PROBE, OptimizationGroup));
}
