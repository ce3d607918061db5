#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/vexor_model.h"
#include "lead_byte_rule.h"
#include "xostr/engine.h"

namespace {

using xostr::test::expected_lead_byte;

QENInfo session_with_group(uint8_t group, void *lead_byte_table = nullptr) {
  QENInfo info{};
  info.OptimizationGroup = group;
  info.LeadByteTable = lead_byte_table;
  return info;
}

void *builtin_table() { return const_cast<VEXORLEADBYTESTRUCT *>(&QENINT_vexor_leadbyte_table); }

// Bytes copied to the very end of a readable page that is followed by one
// that may not be read, so that reading one byte past them faults.
class BytesBeforeGuardPage {
 public:
  explicit BytesBeforeGuardPage(std::span<const uint8_t> bytes)
      : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    void *base = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    base_ = static_cast<uint8_t *>(base);
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) return;
    data_ = base_ + page_ - bytes.size();
    std::memcpy(data_, bytes.data(), bytes.size());
  }
  ~BytesBeforeGuardPage() {
    if (base_ != nullptr) munmap(base_, 2 * page_);
  }
  BytesBeforeGuardPage(const BytesBeforeGuardPage &) = delete;
  BytesBeforeGuardPage &operator=(const BytesBeforeGuardPage &) = delete;

  const uint8_t *data() const { return data_; }

 private:
  size_t page_;
  uint8_t *base_ = nullptr;
  uint8_t *data_ = nullptr;
};

TEST(VexorAsciiRun, CountsUpToTheFirstNonAsciiByteOrTheLimit) {
  const struct {
    std::vector<uint8_t> bytes;
    uint16_t len;
    uint16_t expected;
  } cases[] = {
      {{0x41, 0x42, 0x80, 0x00}, 10, 2},
      {{0x41, 0x42, 0x43, 0x00}, 2, 2},
      {{0x00}, 10, 0},
      {{0x41, 0x42, 0x1F, 0x43, 0x00}, 10, 2},
      {{0x41, 0x42, 0x43, 0x00}, 0, 0},
      {{0x20, 0x7F, 0x41, 0x00}, 10, 3},  // both ends of ASCII count
      {{0x41, 0x42, 0x00, 0x43, 0x00}, 10, 2},
      {{0x41, 0xFF, 0x42, 0x00}, 0xFFFF, 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(QENINT_ascii_bytesINT(c.bytes.data(), c.len), c.expected)
        << "first byte " << int(c.bytes[0]) << ", len " << c.len;
  }
}

TEST(VexorAsciiRun, EveryByteValueAloneIsARunOnlyWhenAscii) {
  for (unsigned b = 0; b <= 0xFF; ++b) {
    const uint8_t bytes[] = {static_cast<uint8_t>(b), 0x41};
    EXPECT_EQ(QENINT_ascii_bytesINT(bytes, 2), (b >= 0x20 && b <= 0x7F) ? 2 : 0) << b;
  }
}

TEST(VexorAsciiRun, ReadsNoByteAtOrPastTheLimit) {
  const uint8_t text[] = {'A', 'B', 'C', 'D'};
  const BytesBeforeGuardPage guarded{text};
  ASSERT_NE(guarded.data(), nullptr);
  EXPECT_EQ(QENINT_ascii_bytesINT(guarded.data(), sizeof text), sizeof text);
}

TEST(VexorAsciiRun, AbsentStringIsAnEmptyRun) { EXPECT_EQ(QENINT_ascii_bytesINT(nullptr, 10), 0); }

TEST(VexorCharacterSize, GroupByteGivesItsGroupsLengthInAnySession) {
  const QENInfo sessions[] = {session_with_group(0), session_with_group(1),
                              session_with_group(0x10), session_with_group(0x15)};
  for (unsigned b = 0; b < 0x20; ++b) {
    const uint16_t expected = b == 0 ? 0 : (b >= 0x10 && b <= 0x17) ? 3 : 2;
    const auto byte = static_cast<uint8_t>(b);
    for (const QENInfo &info : sessions) {
      EXPECT_EQ(QENINT_sizenonascii(byte, &info), expected)
          << "byte " << b << ", group " << int(info.OptimizationGroup);
    }
    EXPECT_EQ(QENINT_sizenonascii(byte, nullptr), expected) << "byte " << b;
  }
}

TEST(VexorCharacterSize, HighByteIsTwoBytesOnlyAsALeadByteOfTheSessionGroup) {
  const struct {
    uint8_t group;
    std::vector<uint8_t> bytes;
    uint16_t expected;
  } cases[] = {
      {0x10, {0x81, 0x9F, 0xE0, 0xFC}, 2},
      {0x10, {0x80, 0xA0, 0xDF, 0xFD}, 1},
      {0x11, {0xA0, 0xFF}, 1},
      {0x11, {0xA1, 0xFE}, 2},
      {0x15, {0x80, 0xC0, 0xFF}, 2},
      {0x01, {0x80, 0x81, 0xA1, 0xFF}, 1},
  };
  for (const auto &c : cases) {
    const QENInfo info = session_with_group(c.group);
    for (const uint8_t b : c.bytes) {
      EXPECT_EQ(QENINT_sizenonascii(b, &info), c.expected)
          << "group " << int(c.group) << ", byte " << int(b);
    }
  }
}

// Every value the record's group can hold, the ones that are no group at all
// included: some of those (0x30, 0x50, ...) pass the double-byte test.
TEST(VexorCharacterSize, AgreesWithTheLeadByteRuleForEverySessionGroupAndHighByte) {
  for (unsigned group = 0; group <= 0xFF; ++group) {
    const QENInfo info = session_with_group(static_cast<uint8_t>(group));
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      EXPECT_EQ(QENINT_sizenonascii(static_cast<uint8_t>(b), &info),
                expected_lead_byte(group, b) ? 2 : 1)
          << "group " << group << ", byte " << b;
    }
  }
}

// Callers take ASCII themselves; asked anyway, the size is an ASCII
// character's length.
TEST(VexorCharacterSize, AsciiByteIsOneByteLong) {
  const QENInfo info = session_with_group(0x15);
  for (unsigned b = 0x20; b <= 0x7F; ++b) {
    EXPECT_EQ(QENINT_sizenonascii(static_cast<uint8_t>(b), &info), 1) << b;
    EXPECT_EQ(QENINT_sizenonascii(static_cast<uint8_t>(b), nullptr), 1) << b;
  }
}

// No record means no optimization group: a high byte stands alone.
TEST(VexorCharacterSize, WithoutASessionRecordHighByteIsOneByteLong) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    EXPECT_EQ(QENINT_sizenonascii(static_cast<uint8_t>(b), nullptr), 1) << b;
  }
}

TEST(VexorLeadByte, AgreesWithTheRuleForEveryByteOfEveryDoubleByteGroup) {
  for (uint16_t group = 0x10; group <= 0x17; ++group) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      EXPECT_EQ(QENINT_is_leadbyte(&byte, nullptr, group) != 0, expected_lead_byte(group, b))
          << "group " << group << ", byte " << b;
    }
  }
}

// Only double-byte groups have lead bytes. Several of these values pass the
// double-byte test (0x30, 0x110, 0x1010) and lie past the table's keys.
TEST(VexorLeadByte, ValueThatIsNoDoubleByteGroupHasNone) {
  const uint16_t groups[] = {0x00, 0x01, 0x0F, 0x18, 0x1F, 0x20, 0x30, 0x50, 0x110, 0x1010, 0xFFFF};
  for (const uint16_t group : groups) {
    for (unsigned b = 0; b <= 0xFF; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      EXPECT_EQ(QENINT_is_leadbyte(&byte, nullptr, group), 0) << "group " << group << ", byte " << b;
    }
  }
}

TEST(VexorLeadByte, AbsentByteIsNoLeadByte) {
  EXPECT_EQ(QENINT_is_leadbyte(nullptr, nullptr, 0x14), 0);
  EXPECT_EQ(QENINT_is_leadbyte(nullptr, builtin_table(), 0x10), 0);
}

// The built-in table, carried by a session as its own, says what the rule
// says, failure action included for the groups past its keys.
TEST(VexorLeadByte, BuiltInTableAsSessionTableGivesTheRule) {
  for (unsigned group = 0x10; group <= 0x17; ++group) {
    const QENInfo info = session_with_group(static_cast<uint8_t>(group), builtin_table());
    for (unsigned b = 0x80; b <= 0xFF; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      const bool lead = expected_lead_byte(group, b);
      EXPECT_EQ(QENINT_is_leadbyte(&byte, builtin_table(), static_cast<uint16_t>(group)) != 0, lead)
          << "group " << group << ", byte " << b;
      EXPECT_EQ(QENINT_sizenonascii(byte, &info), lead ? 2 : 1) << "group " << group << ", byte " << b;
    }
  }
}

TEST(VexorCharacterValue, FullFormReadsAsOneBigEndianNumber) {
  const struct {
    std::vector<uint8_t> full_form;
    uint32_t value;
  } cases[] = {
      {{0x41}, 0x41},
      {{0x01, 0x80}, 0x0180},
      {{0x10, 0x82, 0xA0}, 0x1082A0},
      {{0x10, 0x10, 0xB1}, 0x1010B1},
      {{0x17, 0xFF, 0x00}, 0x17FF00},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(xostr::engine::character_value(c.full_form), c.value) << std::hex << c.value;
  }
}

// In a session of group 0x10, a bare byte that is no lead byte is a one-byte
// character of that group, read as group, group, byte; a bare lead byte
// takes its trail byte along, read as group, lead, trail.
TEST(VexorCharacterValue, BareBytesOfADoubleByteOptimizationGroupExpandToTheirFullForm) {
  constexpr uint8_t kGroup = 0x10;
  const QENInfo info = session_with_group(kGroup);

  const uint8_t full_one_byte_char[] = {kGroup, kGroup, 0xB1};
  const uint8_t bare_one_byte_char[] = {0xB1};
  ASSERT_EQ(QENINT_sizenonascii(full_one_byte_char[0], &info), 3);
  ASSERT_EQ(QENINT_sizenonascii(bare_one_byte_char[0], &info), 1);
  const uint8_t expanded_one_byte_char[] = {kGroup, kGroup, bare_one_byte_char[0]};
  EXPECT_EQ(xostr::engine::character_value(full_one_byte_char), 0x1010B1u);
  EXPECT_EQ(xostr::engine::character_value(expanded_one_byte_char), 0x1010B1u);

  const uint8_t bare_double_byte_char[] = {0x82, 0xA0};
  ASSERT_EQ(QENINT_sizenonascii(bare_double_byte_char[0], &info), 2);
  const uint8_t expanded_double_byte_char[] = {kGroup, bare_double_byte_char[0],
                                               bare_double_byte_char[1]};
  EXPECT_EQ(xostr::engine::character_value(expanded_double_byte_char), 0x1082A0u);
}

TEST(VexorGroupMap, GivesTheGroupOfEachPlatformCharacterSet) {
  struct {
    unsigned csid;
    uint8_t group;
  } const groups[] = {{1, 0x02},  {2, 0x06},  {9, 0x01},  {18, 0x10},
                      {24, 0x11}, {26, 0x12}, {27, 0x13}};
  for (unsigned csid = 0; csid < 32; ++csid) {
    uint8_t expected = 0;
    for (const auto &g : groups) {
      if (g.csid == csid) expected = g.group;
    }
    EXPECT_EQ(QENINT_CSTOGRPMAP[csid], expected) << "CSID " << csid;
  }
}

}  // namespace
