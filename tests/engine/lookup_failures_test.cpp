// What a lookup yields without a target (the failure actions), absent
// arguments, and the two tests built on the lookup: the lead-byte test with a
// session table and the non-spacing-mark test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "lead_byte_rule.h"
#include "lookup_fixture.h"

namespace lookup_test {
namespace {

// ---- failure actions --------------------------------------------------------

TEST(FailureActions, EachActionsResult) {
  const QENInfo v = vexor();
  // One group character of three bytes: group 0x10, lead 0x82, trail 0xA0. This is where the 3 in
  // each expected outcome comes from.
  const Bytes text = {0x10, 0x82, 0xA0};
  const struct {
    uint8_t action;
    uint16_t capacity;
    Outcome expected;
    // Kept apart from expected because an action may store more than it reports: action 2 reports
    // the one byte {0x00}, yet stores two zero bytes when the capacity allows.
    size_t area_bytes;      // bytes of the area the action stores
    Bytes stored;           // what those bytes hold
  } cases[] = {
      {0, 8, no_target(3), 0, {}},
      {1, 8, one(3, text), 3, text},
      {2, 8, one(3, {0x00}), 2, {0x00, 0x00}},
      {3, 8, one(3, {0x01}), 2, {0x01, 0x00}},
      {4, 8, one(3, {0x00}), 1, {0x00}},
      {5, 8, one(3, {0x00, 0x00}), 2, {0x00, 0x00}},
      {6, 8, one(3, {0x00, 0x00, 0x00, 0x00}), 4, {0x00, 0x00, 0x00, 0x00}},
      {6, 4, one(3, {0x00, 0x00, 0x00, 0x00}), 4, {0x00, 0x00, 0x00, 0x00}},
      // actions 2 and 3 keep to a capacity of 1
      {2, 1, one(3, {0x00}), 1, {0x00}},
      {3, 1, one(3, {0x01}), 1, {0x01}},
      // 7 and above act as 0
      {7, 8, no_target(3), 0, {}},
      {8, 8, no_target(3), 0, {}},
      {0x80, 8, no_target(3), 0, {}},
      {0xFF, 8, no_target(3), 0, {}},
  };
  for (const auto &c : cases) {
    // The conversion to unsigned prints the action as a number; a uint8_t would be streamed as a
    // character.
    SCOPED_TRACE(testing::Message() << "action " << unsigned{c.action} << ", capacity "
                                    << c.capacity);
    const auto table = make_table(miss_body(1, c.action));
    const Outcome o = lookup(*table, v, text, kNoLimit, c.capacity);
    EXPECT_EQ(o, c.expected);
    EXPECT_EQ(Bytes(o.area.begin(), o.area.begin() + static_cast<long>(c.area_bytes)),
              c.stored);
    // For the other actions area_bytes is 0. With capacity 4, action 6 makes this area[4], the
    // first byte past the capacity, so a store beyond the limit shows up here too.
    if (c.action >= 1 && c.action <= 6) {
      EXPECT_EQ(o.area[c.area_bytes], kUnwritten) << "nothing stored past the action's bytes";
    }
  }
}

TEST(FailureActions, ActionOneEchoesEveryByteTheReaderTook) {
  // No key matches, so the result is the text the reader took. That makes this body a way to see
  // how many bytes a reader consumes.
  const auto table = make_table(miss_body(1, 1));
  const struct {
    const char *what;
    QENInfo info;
    Bytes text;
    // Bytes come back as written, not in a normal form: the kana and mark case keeps the mark's
    // 0x10 0x10 prefix and gives 4 bytes, while the bare 0xB1 gains no prefix and gives 1. Text
    // after the character, such as the 0x42 after ASCII 0x41, must not appear.
    Outcome expected;
    uint16_t flags = 0;
  } cases[] = {
      {"ASCII", vexor(), {0x41, 0x42}, one(1, {0x41})},
      {"group 1 character", vexor(), {0x01, 0xC1, 0x41}, one(2, {0x01, 0xC1})},
      {"bare short form stays short", vexor(0x10), {0xB1, 0x41}, one(1, {0xB1})},
      {"bare lead and trail", vexor(0x10), {0x82, 0xA0}, one(2, {0x82, 0xA0})},
      {"kana and mark as written", vexor(0x10), {0xB6, 0x10, 0x10, 0xDE, 0x41},
       combined(4, {0xB6, 0x10, 0x10, 0xDE})},
      {"pair: both characters", vexor(), {0x41, 0x42, 0x43}, combined(2, {0x41, 0x42}),
       QEN_LOOKUP_PAIR},
      {"pair of group characters", vexor(), {0x01, 0xC1, 0x02, 0xC2},
       combined(4, {0x01, 0xC1, 0x02, 0xC2}), QEN_LOOKUP_PAIR},
      {"Unicode unit", session(kUnicode), units({0x3042, 0x0301}), one(2, units({0x3042}))},
      {"Unicode base and mark", unicode_with_marks(), units({0x0041, 0x0301}),
       one(4, units({0x0041, 0x0301}))},
      {"Unicode sequence", unicode_with_marks(), units({0x0041, 0x0301, 0x0302}),
       one(6, units({0x0041, 0x0301, 0x0302}))},
      {"932 double-byte", session(kCp932), {0x82, 0xA0}, one(2, {0x82, 0xA0})},
      {"single-byte", session(kSingleByte), {0xC1, 0xC2}, one(1, {0xC1})},
      {"probe took nothing", session(QEN_CSID_GROUP_PROBE), {0x82}, peek({}), 0x10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The limit of 2 is not a count of bytes: under it the kana and mark take 4 bytes and the
    // Unicode sequence takes 6.
    EXPECT_EQ(lookup(*table, c.info, c.text, 2, 8, c.flags), c.expected);
  }
}

TEST(FailureActions, KeepTheReadersOutcome) {
  const auto zero = make_table(miss_body(1, 4));
  const auto one_ = make_table(miss_body(2, 3));
  // A failure action supplies the result bytes and nothing else. The kana and mark stay combined
  // with 2 bytes taken, and the two probe sessions below stay peeks.
  EXPECT_EQ(lookup(*zero, vexor(0x10), {0xB6, 0xDE}), combined(2, {0x00}));
  EXPECT_EQ(lookup(*zero, vexor(), {0x41, 0x42}, 2, 8, QEN_LOOKUP_PAIR), combined(2, {0x00}));
  EXPECT_EQ(lookup(*one_, session(QEN_CSID_GROUP_PROBE), {0x82}, 1, 8, 0x10), peek({0x01}));
  EXPECT_EQ(lookup(*one_, session(QEN_CSID_UNIT_PROBE), units({0x0301})), peek({0x01}));
}

TEST(FailureActions, ActionZeroGivesTheCharactersSizeAndPutsItBack) {
  const auto table = make_table(miss_body(1, 0));
  const struct {
    const char *what;
    QENInfo info;
    Bytes text;
    // The size of the character that was read, although the string does not move past it. A base
    // and mark count as 4 bytes, two units; a probe takes nothing and gives 0.
    uint16_t occupied;
  } cases[] = {
      {"VEXOR full form", vexor(), {0x10, 0x10, 0xB1}, 3},
      {"kana and mark", vexor(0x10), {0xB6, 0xDE}, 2},
      {"Unicode base and mark", unicode_with_marks(), units({0x41, 0x301}), 4},
      {"932", session(kCp932), {0x82, 0xA0}, 2},
      {"probe", session(QEN_CSID_UNIT_PROBE), units({0x41}), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lookup(*table, c.info, c.text), no_target(c.occupied));
  }
}

// ---- absent arguments -------------------------------------------------------

TEST(LookupArguments, AnAbsentReferenceIsABadArgumentAndNothingIsWritten) {
  // The range covers 0x41, so the lookup would find a target with every argument in place. What
  // fails it is the one left out.
  const auto table = make_table(tlb::Body(1, 1, {tlb::range_subtable(0, 0xFF, 1, {'r'})}));
  const uint8_t text[] = {0x41, 0x00};
  const QENInfo info = session(kSingleByte);
  // kStringRef passes null for the string reference itself, while kString passes a reference to a
  // null string. Both count as absent.
  enum Absent { kStringRef, kString, kTable, kResult, kResultBytes, kStatus, kInfo };
  for (Absent absent : {kStringRef, kString, kTable, kResult, kResultBytes, kStatus, kInfo}) {
    SCOPED_TRACE(static_cast<int>(absent));
    const uint8_t *string = absent == kString ? nullptr : text;
    alignas(8) uint8_t area[8];
    std::fill(std::begin(area), std::end(area), kUnwritten);
    uint16_t result_bytes = 8;
    // Set beforehand so that an unwritten status shows. In the kStatus case the lookup has no
    // address to report to, and this value must survive.
    uint16_t status = 0x5A5A;
    const uint16_t returned = QENINT_lookup(
        absent == kStringRef ? nullptr : &string, kNoLimit,
        absent == kTable ? nullptr : table->get(), absent == kResult ? nullptr : area,
        absent == kResultBytes ? nullptr : &result_bytes, absent == kStatus ? nullptr : &status,
        absent == kInfo ? nullptr : &info, 0);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(status, absent == kStatus ? 0x5A5A : QEN_LOOKUP_BAD_ARG);
    EXPECT_EQ(result_bytes, 8);
    EXPECT_EQ(string, absent == kString ? nullptr : text);
    for (uint8_t b : area) EXPECT_EQ(b, kUnwritten);
  }
}

// ---- lead-byte test with a session table ----------------------------------

TEST(LeadByteTest, SessionTableDecidesAndItsFailureActionAnswersTheRest) {
  // Keys are the group shifted left by 8 and joined with the byte, so group 0x10 and byte 0x81
  // give 0x1081. The stored 0 at 0x1082 and the absent 0x1084 both answer no, the first through
  // its entry and the second through action 2.
  const auto two_groups = make_table(tlb::Body(
      1, 2,
      {tlb::index_subtable(0x1081, 1, {{1}, {0}, {1}}), tlb::index_subtable(0x11A1, 1, {{1}})}));
  const auto all_lead = make_table(miss_body(1, 3));
  // Action 0 leaves the result area as it was, so the lead-byte test needs a zero answer of its
  // own for this case.
  const auto none_lead = make_table(miss_body(1, 0));
  // Read low byte first, the target bytes 0x00 0x01 form 0x0100. Looking at the first byte alone
  // would answer no.
  const auto wide = make_table(tlb::Body(2, 4, {tlb::index_subtable(0x1081, 2, {{0x00, 0x01}})}));
  // With a good signature this table would answer 1 for any group and byte tried here, so a no
  // shows that the signature was checked.
  const auto bad = block_of(table_bytes(tlb::Body(1, 3, {tlb::range_subtable(0, 0xFFFF, 1, {1})}),
                                        0x0000));
  const struct {
    const char *what;
    const void *table;
    uint16_t group;
    uint8_t byte;
    bool lead;
  } cases[] = {
      // entries of the table
      {"0x1081", two_groups->get(), 0x10, 0x81, true},
      {"0x1082 is 0", two_groups->get(), 0x10, 0x82, false},
      {"0x1083", two_groups->get(), 0x10, 0x83, true},
      {"0x11A1", two_groups->get(), 0x11, 0xA1, true},
      // no entry: failure action 2 answers 0
      {"0x1084", two_groups->get(), 0x10, 0x84, false},
      {"0x1181", two_groups->get(), 0x11, 0x81, false},
      {"0x11A2", two_groups->get(), 0x11, 0xA2, false},
      // other failure actions
      {"action 3 answers 1", all_lead->get(), 0x10, 0x41, true},
      {"action 3, group 0x14", all_lead->get(), 0x14, 0x00, true},
      {"action 0 writes nothing", none_lead->get(), 0x10, 0x81, false},
      // a 16-bit result whose low byte is 0
      {"two-byte target 0x00 0x01", wide->get(), 0x10, 0x81, true},
      {"two-byte table, action 4", wide->get(), 0x10, 0x82, false},
      // a table that fails answers 0
      {"bad signature", bad->get(), 0x10, 0x81, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A heap block of exactly one byte lets a sanitizer build catch a read of the byte after it.
    const std::unique_ptr<uint8_t[]> byte(new uint8_t[1]{c.byte});
    EXPECT_EQ(QENINT_is_leadbyte(byte.get(), c.table, c.group) != 0, c.lead);
  }
}

TEST(LeadByteTest, BuiltInTableAsSessionTableAgreesWithTheBuiltInRule) {
  // The copy holds the same bytes at another address, so its answers must come from the contents
  // and not from recognising the built-in table's pointer.
  const TableBlock copy(Bytes(reinterpret_cast<const uint8_t *>(&QENINT_vexor_leadbyte_table),
                              reinterpret_cast<const uint8_t *>(&QENINT_vexor_leadbyte_table) +
                                  sizeof(QENINT_vexor_leadbyte_table)));
  // The table's index stops at key 0x13FF. Groups 0x14 to 0x17 lie beyond it and are answered by
  // failure action 3, so group 0x15 with byte 0x00, key 0x1500, is a lead byte.
  for (uint16_t group = 0x10; group <= 0x17; ++group) {
    for (unsigned value = 0; value < 256; ++value) {
      const uint8_t byte = static_cast<uint8_t>(value);
      const bool expected = xostr::test::expected_lead_byte(group, value);
      ASSERT_EQ(QENINT_is_leadbyte(&byte, &QENINT_vexor_leadbyte_table, group) != 0, expected)
          << "group 0x" << std::hex << group << ", byte 0x" << value;
      ASSERT_EQ(QENINT_is_leadbyte(&byte, copy.get(), group) != 0, expected)
          << "copy, group 0x" << std::hex << group << ", byte 0x" << value;
      // Without a table the function falls back on the built-in rule, which must agree with the
      // table for each pair of group and byte.
      ASSERT_EQ(QENINT_is_leadbyte(&byte, nullptr, group) != 0, expected)
          << "no table, group 0x" << std::hex << group << ", byte 0x" << value;
    }
  }
}

TEST(LeadByteTest, BuiltInTableServesTheReaders) {
  // The session wants a pointer to non-const, hence the cast. The table itself is const, so
  // nothing may write through this pointer.
  void *builtin = const_cast<VEXORLEADBYTESTRUCT *>(&QENINT_vexor_leadbyte_table);
  const auto table = make_table(miss_body(1, 1));
  // 0x82 is a lead byte in group 0x10 and brings its trail along. 0xB1 in the next check lies
  // between the ranges 0x81 to 0x9F and 0xE0 to 0xFC and stands alone.
  EXPECT_EQ(lookup(*table, session(kVexor, 0x10, builtin), {0x82, 0xA0}), one(2, {0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, session(kVexor, 0x10, builtin), {0xB1, 0xA0}), one(1, {0xB1}));
  EXPECT_EQ(lookup(*table, session(kVexor, 0x15, builtin), {0x80, 0x41}), one(2, {0x80, 0x41}));
  // These two answers fit the 0xA1 to 0xFE range that the table gives groups 0x11 to 0x13: 0xA1
  // leads a pair and 0x82 is a single byte. In group 0x10 0x82 would be a lead byte.
  EXPECT_EQ(lookup(*table, session(kCp949, 0, builtin), {0xA1, 0xA2}), one(2, {0xA1, 0xA2}));
  EXPECT_EQ(lookup(*table, session(kCp949, 0, builtin), {0x82, 0xA2}), one(1, {0x82}));
}

// ---- non-spacing-mark test --------------------------------------------------

TEST(NonSpacingMarkTest, AsksTheTableAboutTheUnitWithoutMovingTheString) {
  // The usual answers are turned round here: the range gives 0 and the rest gets 1 from action 3.
  // The function must pass on the table's answer and apply no rule of its own to 0x0301.
  const auto one_for_rest = make_table(tlb::Body(1, 3, {tlb::range_subtable(0x0300, 0x036F, 1, {0})}));
  const auto nothing_for_rest = make_table(tlb::Body(1, 0, {tlb::range_subtable(0x0300, 0x036F, 1, {1})}));
  // The signature is one above 0x3354, the value the built-in table carries, so a near match must
  // fail as well.
  const auto bad = block_of(table_bytes(mark_body(), 0x3355));
  const struct {
    const char *what;
    const void *table;
    uint16_t unit;
    bool mark;
  } cases[] = {
      // marks
      {"0x0300", mark_table().get(), 0x0300, true},
      {"0x0301", mark_table().get(), 0x0301, true},
      {"0x036F", mark_table().get(), 0x036F, true},
      {"0xFE20", mark_table().get(), 0xFE20, true},
      // no marks
      {"0x02FF", mark_table().get(), 0x02FF, false},
      {"0x0370", mark_table().get(), 0x0370, false},
      {"0x0041", mark_table().get(), 0x0041, false},
      {"0xFE30", mark_table().get(), 0xFE30, false},
      {"zero unit", mark_table().get(), 0x0000, false},
      // the table's answers, whatever they are
      {"target 0 in the range", one_for_rest->get(), 0x0301, false},
      {"action 3 outside", one_for_rest->get(), 0x0041, true},
      {"action 0 outside", nothing_for_rest->get(), 0x0041, false},
      {"action 0, inside", nothing_for_rest->get(), 0x0301, true},
      // no answer
      {"no table", nullptr, 0x0301, false},
      {"bad signature", bad->get(), 0x0301, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The unit gets a block of its own, two bytes long, so reading on to a second unit would run
    // past it.
    const std::unique_ptr<uint16_t[]> unit(new uint16_t[1]{c.unit});
    const uint8_t *start = reinterpret_cast<const uint8_t *>(unit.get());
    // The function receives the address of this pointer and could move it, so the start is kept
    // separately for the check below.
    const uint8_t *string = start;
    // A null table and a table that fails both come out as no mark; the caller gets a yes or no
    // and no error code.
    EXPECT_EQ(QENINT_unicode_isnonspacing(&string, c.table) != 0, c.mark);
    EXPECT_EQ(string, start);
  }
}

}  // namespace
}  // namespace lookup_test
