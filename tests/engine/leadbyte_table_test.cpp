#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lead_byte_rule.h"
#include "xostr/engine.h"

namespace {

// The table as the bytes a table file would hold.
const uint8_t *table_bytes() {
  return reinterpret_cast<const uint8_t *>(&QENINT_vexor_leadbyte_table);
}
constexpr size_t kTableSize = 1234;

uint16_t le16(size_t at) {
  const uint8_t *b = table_bytes() + at;
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t le32(size_t at) {
  return le16(at) | static_cast<uint32_t>(le16(at + 2)) << 16;
}

using xostr::test::expected_lead_byte;

TEST(VexorLeadByteTable, PartsLieWhereTheFileFormPutsThem) {
  static_assert(sizeof(VEXORLEADBYTESTRUCT) == kTableSize);
  EXPECT_EQ(offsetof(VEXORLEADBYTESTRUCT, Header), 0u);
  EXPECT_EQ(offsetof(VEXORLEADBYTESTRUCT, MHeader), 192u);
  EXPECT_EQ(offsetof(VEXORLEADBYTESTRUCT, SubHeader1), 196u);
  EXPECT_EQ(offsetof(VEXORLEADBYTESTRUCT, Data1), 210u);
}

TEST(VexorLeadByteTable, CommonHeaderNumbersAreStoredLowByteFirst) {
  EXPECT_EQ(table_bytes()[0], 'T');
  EXPECT_EQ(table_bytes()[1], '3');
  const struct {
    size_t at;
    uint16_t value;
  } fields[] = {{0, 0x3354}, {130, 256}, {132, 2}, {134, 0x0100}};
  for (const auto &f : fields) EXPECT_EQ(le16(f.at), f.value) << "offset " << f.at;
}

TEST(VexorLeadByteTable, CommonHeaderTextsAreZeroFilledToTheirFieldSize) {
  const struct {
    size_t at;
    size_t size;
    std::string_view text;
  } fields[] = {
      {2, 128, "VEXOR Lead Byte Table"},
      {136, 24, "**"},
      {160, 24, "**"},
      {184, 8, ""},
  };
  for (const auto &f : fields) {
    for (size_t i = 0; i < f.size; ++i) {
      const uint8_t expected = i < f.text.size() ? static_cast<uint8_t>(f.text[i]) : 0;
      EXPECT_EQ(table_bytes()[f.at + i], expected) << "offset " << f.at << " + " << i;
    }
  }
}

TEST(VexorLeadByteTable, BodyIsOneIndexSubtableOverGroups10To13) {
  EXPECT_EQ(table_bytes()[192], 1);  // TargInfo: one byte copied
  EXPECT_EQ(table_bytes()[193], 3);  // FailureAction: answers 1
  EXPECT_EQ(le16(194), 4);           // first descriptor right after the main header

  EXPECT_EQ(table_bytes()[196], 0);  // index subtable
  EXPECT_EQ(table_bytes()[197], 1);  // one-byte targets
  EXPECT_EQ(le16(198), 0);           // last of the chain
  EXPECT_EQ(le16(200), 14);          // data right after the descriptor
  EXPECT_EQ(le32(202), 0x1000u);
  EXPECT_EQ(le32(206), 0x13FFu);
}

TEST(VexorLeadByteTable, DataHoldsTheLeadByteFlagOfEachGroupAndByte) {
  for (unsigned group = 0x10; group <= 0x13; ++group) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const size_t entry = (group - 0x10) * 256 + b;
      EXPECT_EQ(QENINT_vexor_leadbyte_table.Data1[entry], expected_lead_byte(group, b) ? 1 : 0)
          << "group " << group << ", byte " << b;
    }
  }
}

// Following the offsets as a reader of table bodies does, from the main
// header to the descriptor to the data, the key (group << 8) OR byte finds
// the rule's answer, and keys past the index take the failure action.
TEST(VexorLeadByteTable, ReadLikeAnyTableItAnswersTheRuleForEveryDoubleByteGroup) {
  constexpr size_t kMainHeader = 192;
  const size_t descriptor = kMainHeader + le16(kMainHeader + 2);
  const size_t data = descriptor + le16(descriptor + 4);
  const uint32_t low = le32(descriptor + 6);
  const uint32_t high = le32(descriptor + 10);
  const unsigned width = table_bytes()[descriptor + 1] & 0x1F;
  ASSERT_EQ(table_bytes()[kMainHeader + 1], 3);  // a key it lacks answers 1

  for (unsigned group = 0x10; group <= 0x17; ++group) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const uint32_t key = group << 8 | b;
      unsigned answer = 1;
      if (key >= low && key <= high) {
        const size_t at = data + (key - low) * width;
        ASSERT_LT(at, kTableSize);
        answer = table_bytes()[at];
      }
      EXPECT_EQ(answer != 0, expected_lead_byte(group, b)) << "group " << group << ", byte " << b;
    }
  }
}

}  // namespace
