// The subtables of a table body: where each one applies, how a search
// compares keys, what a range-relative subtable computes, and how the chain
// and the signature are read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup_fixture.h"

namespace lookup_test {
namespace {

// ---- index ------------------------------------------------------------------

TEST(IndexSubtable, AnswersFromLowValToHighValAndFallsThroughOutside) {
  const auto table = make_table(tlb::Body(
      2, 0,
      {tlb::index_subtable(0x41, 2, {{'a', 'A'}, {'b', 'B'}, {'c', 'C'}}),
       tlb::range_subtable(0, 0xFF, 2, {'?', '?'})}));
  const QENInfo s = session(kSingleByte);
  EXPECT_EQ(lookup(*table, s, {0x41}), one(1, {'a', 'A'}));  // LowVal: first
  EXPECT_EQ(lookup(*table, s, {0x42}), one(1, {'b', 'B'}));
  EXPECT_EQ(lookup(*table, s, {0x43}), one(1, {'c', 'C'}));  // HighVal: last
  EXPECT_EQ(lookup(*table, s, {0x44}), one(1, {'?', '?'}));  // HighVal + 1
  EXPECT_EQ(lookup(*table, s, {0x40}), one(1, {'?', '?'}));  // LowVal - 1
}

// Values with bit 31 set must stay above 0x7FFFFFFF. The second index ends at 0xFFFFFFFF, so a
// limit computed as HighVal + 1 would wrap to 0 and lose its entries. 0x82A001C3 lies one past the
// first index, below the second and above the range, so nothing answers it.
TEST(IndexSubtable, ComparesValuesAsUnsigned32BitNumbers) {
  const auto table = make_table(tlb::Body(
      1, 0,
      {tlb::index_subtable(0x82A001C0, 1, {{0xC0}, {0xC1}, {0xC2}}),
       tlb::index_subtable(0xFFFFFFFE, 1, {{0xFE}, {0xFF}}),
       tlb::range_subtable(0, 0x7FFFFFFF, 1, {'-'})}));
  const struct {
    uint32_t value;
    Bytes result;
  } cases[] = {
      {0x82A001C0, {0xC0}}, {0x82A001C2, {0xC2}}, {0x82A001C3, {}},
      {0xFFFFFFFE, {0xFE}}, {0xFFFFFFFF, {0xFF}}, {0x00410042, {'-'}},
      {0x0041, {'-'}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    const Outcome o = lookup_value(*table, c.value);
    // An empty result stands for "no target". The size 4 can be fixed because the one such case,
    // 0x82A001C3, is above 0xFFFF; a missing value of at most 0xFFFF would have to expect 0.
    if (c.result.empty()) {
      EXPECT_EQ(o, no_target(4));
    } else {
      EXPECT_EQ(o, value_found(c.value, c.result));
    }
  }
  // The same key as a VEXOR pair: 0x10 0x82 0xA0 then 0x01 0xC1.
  EXPECT_EQ(lookup(*table, vexor(), {0x10, 0x82, 0xA0, 0x01, 0xC1}, 2, 8, QEN_LOOKUP_PAIR),
            combined(5, {0xC1}));
}

// ---- search -----------------------------------------------------------------

TEST(SearchSubtable, TwoByteKeysCompareUnsigned) {
  // The keys must ascend as unsigned numbers, because a binary search relies on their order.
  // Compared as signed 16-bit numbers, 0x8000, 0xFF21 and 0xFFFF would sort below 0x0041 and the
  // search would turn the wrong way.
  const std::vector<uint16_t> keys = {0x0041, 0x00C1, 0x7FFF, 0x8000, 0xFF21, 0xFFFF};
  std::vector<tlb::SearchEntry> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    entries.push_back({keys[i], {static_cast<uint8_t>(0xA0 + i)}});
  }
  const auto table = make_table(tlb::Body(1, 0, {tlb::search_subtable(2, 1, entries)}));
  const QENInfo u = session(kUnicode);
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(lookup(*table, u, units({keys[i]})), one(2, {static_cast<uint8_t>(0xA0 + i)}));
  }
  // missing keys between and around the entries
  for (uint16_t missing : {0x0001, 0x0042, 0x8001, 0xFF20, 0xFF22, 0xFFFE}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(lookup(*table, u, units({missing})), no_target(2));
  }
}

// Widths 1 and 2 cut the value down to the key before comparing, while width 3 compares all 32
// bits although the key has only 24. Cutting there as well would make 0x1082A041 match the key
// 0x82A041 and 0x01FFFFFF match 0xFFFFFF, two cases that must miss.
TEST(SearchSubtable, KeyWidthSelectsHowMuchOfTheValueIsCompared) {
  const auto keys1 = make_table(tlb::Body(
      1, 0, {tlb::search_subtable(1, 1, {{0x41, {1}}, {0x80, {2}}, {0xC1, {3}}, {0xFF, {4}}})}));
  const auto keys2 = make_table(tlb::Body(
      1, 0, {tlb::search_subtable(2, 1, {{0x0041, {1}}, {0x82A0, {2}}, {0xFFFF, {3}}})}));
  const auto keys3 = make_table(tlb::Body(
      1, 0,
      {tlb::search_subtable(3, 1,
                            {{0x000041, {1}}, {0x1082A0, {2}}, {0x82A041, {3}}, {0xFFFFFF, {4}}})}));
  const auto keys4 = make_table(tlb::Body(
      1, 0,
      {tlb::search_subtable(4, 1,
                            {{0x00000041, {1}},
                             {0x7FFFFFFF, {2}},
                             {0x80000001, {3}},
                             {0x82A001C1, {4}},
                             {0xFFFFFFFF, {5}}})}));
  const struct {
    const char *what;
    const TableBlock &table;
    uint32_t value;
    uint8_t target;  // 0: no entry
  } cases[] = {
      // 1-byte keys: the low 8 bits
      {"1: 0x41", *keys1, 0x41, 1},
      {"1: low byte of 0x01C1", *keys1, 0x01C1, 3},
      {"1: low byte of 0x1080", *keys1, 0x1080, 2},
      {"1: low byte of 0xFFFF", *keys1, 0xFFFF, 4},
      {"1: low byte of 0x12340041", *keys1, 0x12340041, 1},
      {"1: 0x42", *keys1, 0x42, 0},
      // 2-byte keys: the low 16 bits
      {"2: 0x41", *keys2, 0x41, 1},
      {"2: low half of 0x1082A0", *keys2, 0x1082A0, 2},
      {"2: low half of 0xFFFFFFFF", *keys2, 0xFFFFFFFF, 3},
      {"2: 0x82A1", *keys2, 0x82A1, 0},
      // 3-byte keys: the whole value, above 0xFFFFFF greater than every key
      {"3: 0x41", *keys3, 0x41, 1},
      {"3: 0x1082A0", *keys3, 0x1082A0, 2},
      {"3: 0x82A041", *keys3, 0x82A041, 3},
      {"3: 0xFFFFFF", *keys3, 0xFFFFFF, 4},
      {"3: 0x1082A041 is above every key", *keys3, 0x1082A041, 0},
      {"3: 0x01FFFFFF is above every key", *keys3, 0x01FFFFFF, 0},
      {"3: 0x00010041 is no key", *keys3, 0x00010041, 0},
      // 4-byte keys: the whole value, unsigned
      {"4: 0x41", *keys4, 0x41, 1},
      {"4: 0x7FFFFFFF", *keys4, 0x7FFFFFFF, 2},
      {"4: 0x80000001", *keys4, 0x80000001, 3},
      {"4: 0x82A001C1", *keys4, 0x82A001C1, 4},
      {"4: 0xFFFFFFFF", *keys4, 0xFFFFFFFF, 5},
      {"4: 0x80000002", *keys4, 0x80000002, 0},
      {"4: 0x7FFFFFFE", *keys4, 0x7FFFFFFE, 0},
      {"4: 0x00410001", *keys4, 0x00410001, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = lookup_value(c.table, c.value);
    if (c.target == 0) {
      // The reported size follows the value and not the key width: a missing value of at most
      // 0xFFFF gives 0 and a wider one 4. So 0x42 in the 1-byte table expects 0, and 0x1082A041 in
      // the 3-byte table expects 4.
      EXPECT_EQ(o, no_target(c.value <= 0xFFFF ? 0 : 4));
    } else {
      EXPECT_EQ(o, value_found(c.value, {c.target}));
    }
  }
}

TEST(SearchSubtable, BinarySearchFindsEveryEntryOfALongTable) {
  // Odd keys 1 to 255 with 2-byte targets; every even key is missing.
  std::vector<tlb::SearchEntry> entries;
  for (uint16_t key = 1; key < 256; key += 2) {
    // Each of the 128 keys gets a different target, from 0x0103 for key 1 to 0x03FD for key 255,
    // so a hit on a neighbouring entry gives wrong bytes.
    entries.push_back({key, le16(static_cast<uint16_t>(key * 3 + 0x100))});
  }
  const auto table = make_table(tlb::Body(2, 0, {tlb::search_subtable(2, 2, entries)}));
  // Starting at 0 and ending at 256 adds one miss below the first key and one above the last,
  // where a search bound could step outside the entries.
  for (uint16_t value = 0; value <= 256; ++value) {
    SCOPED_TRACE(value);
    const Outcome o = lookup_value(*table, value);
    if (value % 2 == 1) {
      EXPECT_EQ(o, peek(le16(static_cast<uint16_t>(value * 3 + 0x100))));
    } else {
      EXPECT_EQ(o, no_target(0));
    }
  }
}

TEST(SearchSubtable, EntriesAreEntryWidthApartAndTheTargetFollowsTheKey) {
  // Each entry: 2-byte key, 1-byte target, 1 byte of filler.
  tlb::Subtable s;
  s.type = tlb::kSearchSubtable;
  s.targ_size = 1;
  s.num_entries = 3;
  s.key_width = 2;
  // The step between entries comes from this field and not from key plus target, which would be 2
  // + 1 = 3. With a step of 3 the second key would be read from bytes 3 and 4 as 0xEE00, instead
  // of from bytes 4 and 5 as 0x0042.
  s.entry_width = 4;
  // Keys are stored with the high byte first. The filler 0xEE belongs to no expected result, so it
  // shows up if a target is read from the wrong place.
  s.data = {0x00, 0x41, 'a', 0xEE, 0x00, 0x42, 'b', 0xEE, 0xFF, 0x21, 'c', 0xEE};
  const auto table = make_table(tlb::Body(1, 0, {s}));
  const QENInfo u = session(kUnicode);
  EXPECT_EQ(lookup(*table, u, units({0x0041})), one(2, {'a'}));
  EXPECT_EQ(lookup(*table, u, units({0x0042})), one(2, {'b'}));
  EXPECT_EQ(lookup(*table, u, units({0xFF21})), one(2, {'c'}));
  // 0x4200 is the second key with its bytes swapped; it would be found if the keys were read low
  // byte first.
  EXPECT_EQ(lookup(*table, u, units({0x4200})), no_target(2));
}

TEST(SearchSubtable, EmptySearchFallsThrough) {
  // A search subtable without entries has nothing to compare and must pass the value on. An upper
  // bound computed as count - 1 in unsigned arithmetic would wrap here.
  const auto table = make_table(tlb::Body(
      1, 0,
      {tlb::search_subtable(2, 1, {}), tlb::range_subtable(0, 0xFFFF, 1, {'r'})}));
  EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}), one(1, {'r'}));
}

TEST(SequenceSearch, ComparesUnitsUnsignedUntilTheClosingZero) {
  // The entries ascend unit by unit. The first sequence comes before its four-unit extension
  // because its closing zero compares below 0x0303, and the entries with 0xFE20, 0x8000 and 0xFF21
  // are in their right places only when units compare unsigned.
  const std::vector<tlb::SequenceEntry> entries = {
      {{0x0041, 0x0301, 0x0302}, {1}},
      {{0x0041, 0x0301, 0x0302, 0x0303}, {2}},
      {{0x0041, 0x0301, 0xFE20}, {3}},
      {{0x0041, 0xFE20, 0x0301}, {4}},
      {{0x0061, 0x0301, 0x0302}, {5}},
      {{0x8000, 0x0301, 0x0302}, {6}},
      {{0xFF21, 0x0301, 0x0302}, {7}},
  };
  // Value keys are answered before the sequence subtable is reached.
  const auto table = make_table(tlb::Body(
      1, 0,
      {tlb::range_subtable(0, 0xFFFFFFFF, 1, {'v'}), tlb::sequence_search_subtable(1, entries)}));
  const QENInfo u = unicode_with_marks();
  for (const auto &e : entries) {
    Bytes text;
    for (uint16_t unit : e.units) {
      const Bytes b = units({unit});
      text.insert(text.end(), b.begin(), b.end());
    }
    SCOPED_TRACE(hex_bytes(text));
    EXPECT_EQ(lookup(*table, u, text), one(static_cast<long>(text.size()), e.target));
  }
  // sequences that are no entry
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0301, 0x0303})), no_target(6));
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0302, 0x0301})), no_target(6));
  // The first four units equal an entry, but the comparison goes on to the closing zero: the entry
  // has 0 where the text has 0x0304, so a matching prefix is not enough.
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0301, 0x0302, 0x0303, 0x0304})),
            no_target(10));
  EXPECT_EQ(lookup(*table, u, units({0xFF22, 0x0301, 0x0302})), no_target(6));
  // value keys
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0301})), one(4, {'v'}));
  // A base alone or with one mark forms a value and is caught by the range subtable in front; from
  // two marks on, the text is looked up as a sequence.
  EXPECT_EQ(lookup(*table, u, units({0x0041})), one(2, {'v'}));
}

TEST(SequenceSearch, SequencesAreNoValuesForIndexRangeOrRangeRelative) {
  // Between them these subtables accept every 32-bit value, so a lookup that turned the sequence
  // into a value, even a truncated one, would find a target here.
  const auto table = make_table(tlb::Body(
      1, 0,
      {tlb::index_subtable(0, 1, std::vector<Bytes>(0x100, Bytes{'i'})),
       tlb::range_subtable(0, 0xFFFFFFFF, 1, {'r'}),
       tlb::range_relative_subtable(0, 0xFFFFFFFF, tlb::kNoOperand, 0, 0)}));
  const QENInfo u = unicode_with_marks();
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0301, 0x0302})), no_target(6));
  EXPECT_EQ(lookup(*table, u, units({0x0041, 0x0301, 0x0302, 0x0303, 0x0304, 0x0305})),
            no_target(12));
  EXPECT_EQ(lookup(*table, u, units({0x0041})), one(2, {'i'}));
}

// ---- range ------------------------------------------------------------------

TEST(RangeSubtable, OneTargetForTheWholeRange) {
  // The catch-all stands last, because the first subtable that fits ends the search. With signed
  // comparison the second range would start at the largest number and end at a negative one, so it
  // would hold nothing, and 0x7FFFFFFF would come back as "**".
  const auto table = make_table(tlb::Body(
      2, 0,
      {tlb::range_subtable(0x0100, 0x01FF, 2, {'r', 'g'}),
       tlb::range_subtable(0x7FFFFFFF, 0x80000001, 2, {'h', 'i'}),  // across bit 31
       tlb::range_subtable(0, 0xFFFFFFFF, 2, {'*', '*'})}));
  const struct {
    uint32_t value;
    Bytes result;
  } cases[] = {
      {0x0100, {'r', 'g'}},     {0x0180, {'r', 'g'}},     {0x01FF, {'r', 'g'}},
      {0x00FF, {'*', '*'}},     {0x0200, {'*', '*'}},     {0x7FFFFFFF, {'h', 'i'}},
      {0x7FFFFFFE, {'*', '*'}}, {0x80000001, {'h', 'i'}}, {0x80000002, {'*', '*'}},
      {0xFFFFFFFF, {'*', '*'}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(lookup_value(*table, c.value), value_found(c.value, c.result));
  }
}

// ---- range-relative ---------------------------------------------------------

struct RangeRelCase {
  uint8_t operation;
  uint8_t format;
  uint32_t operand;
  uint32_t value;
  uint32_t expected;
};

// Runs each case in a table of its own, whose range covers all 32-bit values so that the value
// reaches the operation. TargInfo 0x84 returns four bytes, low byte first, so no bit of the result
// is lost.
void expect_computations(const std::vector<RangeRelCase> &cases) {
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << unsigned{c.operation} << ", format 0x"
                                    << std::hex << unsigned{c.format} << ", operand 0x"
                                    << c.operand << ", value 0x" << c.value);
    // The builder takes format, operand, operation, while the case lists the operation first.
    // Format and operation have the same type, so swapping them would still compile and test
    // something else.
    const auto table = make_table(tlb::Body(
        0x84, 0,
        {tlb::range_relative_subtable(0, 0xFFFFFFFF, c.format, c.operand, c.operation)}));
    EXPECT_EQ(lookup_value(*table, c.value), value_found(c.value, le32(c.expected)));
  }
}

TEST(RangeRelativeSubtable, Operations0And1) {
  using tlb::kNoOperand;
  // Operation 0 returns the value and ignores an operand. Operation 1 moves the character into the
  // upper half and looks at bits 8 to 15 to decide how much: 0x00011041 has 0x10 there, so only
  // 0x41 moves, while 0x12345678 has 0x56, so 0x5678 moves and 0x1234 is dropped.
  expect_computations({
      {0, kNoOperand, 0, 0x1082A0, 0x1082A0},
      {0, tlb::kByteOperand, 0x55, 0x0041, 0x0041},
      // group byte below 0x20: only the low byte moves up
      {1, kNoOperand, 0, 0x0141, 0x410000},
      {1, kNoOperand, 0, 0x1F41, 0x410000},
      {1, kNoOperand, 0, 0x00011041, 0x410000},
      // otherwise the low 16 bits
      {1, kNoOperand, 0, 0x2041, 0x20410000},
      {1, kNoOperand, 0, 0x8140, 0x81400000},
      {1, kNoOperand, 0, 0x12345678, 0x56780000},
  });
}

TEST(RangeRelativeSubtable, ArithmeticIsUnsigned32Bit) {
  using tlb::kByteOperand;
  using tlb::kU16Operand;
  using tlb::kU32Operand;
  // Results are cut to 32 bits without a sign: 0xFFFF0001 + 0xFFFF is 0x100000000 and leaves 0, 1
  // - 2 wraps to 0xFFFFFFFF, and 0x00010001 * 0x00010000 keeps only 0x00010000. The product 0xFFFF
  // * 0xFFFF = 0xFFFE0001 needs 32-bit unsigned operands, since 16-bit ones would be promoted to
  // int and overflow.
  expect_computations({
      // 2: add
      {2, kByteOperand, 0x05, 0x0041, 0x0046},
      {2, kU16Operand, 0xFFFF, 0xFFFF0001, 0x00000000},
      {2, kU32Operand, 0x80000000, 0x12340001, 0x92340001},
      // 3: subtract
      {3, kByteOperand, 0x01, 0x0041, 0x0040},
      {3, kByteOperand, 0x02, 0x0001, 0xFFFFFFFF},
      {3, kU32Operand, 0x00010000, 0x00010001, 0x00000001},
      // 4: multiply
      {4, kByteOperand, 0x10, 0x1234, 0x00012340},
      {4, kU32Operand, 0x00010000, 0x00010001, 0x00010000},
      {4, kU16Operand, 0xFFFF, 0xFFFF, 0xFFFE0001},
      // 5: unsigned quotient
      {5, kByteOperand, 0x10, 0x1234, 0x0123},
      {5, kByteOperand, 0x02, 0xFFFF0001, 0x7FFF8000},
      {5, kU32Operand, 0x80000000, 0xFFFF0001, 0x00000001},
      {5, kU32Operand, 0xFFFFFFFF, 0xFFFF0001, 0x00000000},
      // 8: and, 9: or
      {8, kU32Operand, 0xFF00FF00, 0x12345678, 0x12005600},
      {8, kByteOperand, 0x0F, 0x1234, 0x0004},
      {9, kU32Operand, 0x00FF0000, 0x1234, 0x00FF1234},
      {9, kByteOperand, 0x80, 0x0041, 0x00C1},
      // 12 and above: the value as it is
      {12, kByteOperand, 0x07, 0x1234, 0x1234},
      {255, kU32Operand, 0xFFFFFFFF, 0x00410042, 0x00410042},
  });
}

TEST(RangeRelativeSubtable, ShiftsUseTheLowByteOfTheOperandAnd32IsTooFar) {
  using tlb::kByteOperand;
  using tlb::kU16Operand;
  using tlb::kU32Operand;
  // 0x0104 shifts by 4 and 0x0120 by 0x20 = 32. C++ leaves a 32-bit shift by 32 or more undefined,
  // and some processors use only the low five bits of the count, so 33 would act as 1 and give
  // 0x2468. Such counts therefore need a branch of their own that gives 0.
  expect_computations({
      // 6: left
      {6, kByteOperand, 4, 0x1234, 0x00012340},
      {6, kU16Operand, 0x0104, 0x1234, 0x00012340},
      {6, kByteOperand, 31, 0x0003, 0x80000000},
      {6, kByteOperand, 0, 0x1234, 0x1234},
      {6, kByteOperand, 32, 0x1234, 0},
      {6, kByteOperand, 33, 0x1234, 0},
      {6, kByteOperand, 0xFF, 0x1234, 0},
      {6, kU16Operand, 0x0120, 0x1234, 0},
      // 7: right, unsigned
      {7, kByteOperand, 4, 0xFFFF0001, 0x0FFFF000},
      {7, kByteOperand, 31, 0x80010001, 0x00000001},
      {7, kU32Operand, 0x00000108, 0x12345678, 0x00123456},
      {7, kByteOperand, 32, 0xFFFF0001, 0},
      {7, kByteOperand, 0x40, 0xFFFF0001, 0},
  });
}

TEST(RangeRelativeSubtable, Operation10PutsAGroupByteInFront) {
  using tlb::kByteOperand;
  using tlb::kU16Operand;
  // The operand T is ORed in at bit 24 and, for a one-byte character, also at bit 16. With T =
  // 0x1234 the first copy keeps only 0x34 in the top byte, and the second puts 0x12 there and 0x34
  // below; 0x34 OR 0x12 is 0x36, hence 0x363400B1.
  expect_computations({
      // one-byte character: T, T, 0, v
      {10, kByteOperand, 0x10, 0x00B1, 0x101000B1},
      // double-byte character: T, 0, l, t
      {10, kByteOperand, 0x10, 0x82A0, 0x100082A0},
      // a wider operand: bits above 32 are dropped
      {10, kU16Operand, 0x1234, 0x00B1, 0x363400B1},
      {10, kU16Operand, 0x1234, 0x82A0, 0x340082A0},
  });
}

TEST(RangeRelativeSubtable, OutputFormats) {
  // The 16-bit number format keeps zero bytes: 0x0001FFFF + 1 = 0x00020000 has a zero low half and
  // still gives two bytes. Streams and strings skip them, so 0x10001000 gives only 0x10 0x10. A
  // one-byte stream takes the first non-zero byte from the top, 0x12 of 0x1234, not the low byte.
  const struct {
    const char *what;
    uint8_t targ_info;
    uint8_t operation;
    uint8_t format;
    uint32_t operand;
    uint32_t value;
    Bytes result;
  } cases[] = {
      // 16-bit value: the low half, low byte first
      {"0x82", 0x82, 0, tlb::kNoOperand, 0, 0x1234, {0x34, 0x12}},
      {"0x82 of a 32-bit value", 0x82, 2, tlb::kByteOperand, 1, 0x0001FFFF, {0x00, 0x00}},
      {"0x82 keeps the low half", 0x82, 0, tlb::kNoOperand, 0, 0x12345678, {0x78, 0x56}},
      // byte stream: the non-zero bytes, most significant first
      {"1 byte", 0x01, 0, tlb::kNoOperand, 0, 0x1234, {0x12}},
      {"2 bytes", 0x02, 0, tlb::kNoOperand, 0, 0x1234, {0x12, 0x34}},
      {"2 bytes, zero bytes dropped", 0x02, 0, tlb::kNoOperand, 0, 0x00120034, {0x12, 0x34}},
      {"4 bytes", 0x04, 0, tlb::kNoOperand, 0, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
      {"3 bytes (other code)", 0x03, 0, tlb::kNoOperand, 0, 0x00414243, {0x41, 0x42, 0x43}},
      {"string", 0x25, 0, tlb::kNoOperand, 0, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
      {"string of one byte", 0x25, 0, tlb::kNoOperand, 0, 0x0041, {0x41}},
      {"string without zero bytes", 0x25, 0, tlb::kNoOperand, 0, 0x10001000, {0x10, 0x10}},
      {"0x24 takes the operand width", 0x24, 0, tlb::kU16Operand, 0, 0x1234, {0x12, 0x34}},
      // operation 10 into a string: the VEXOR full forms
      {"10: T T v", 0x25, 10, tlb::kByteOperand, 0x10, 0x00B1, {0x10, 0x10, 0xB1}},
      {"10: T l t", 0x25, 10, tlb::kByteOperand, 0x10, 0x82A0, {0x10, 0x82, 0xA0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = make_table(tlb::Body(
        c.targ_info, 0,
        {tlb::range_relative_subtable(0, 0xFFFFFFFF, c.format, c.operand, c.operation)}));
    EXPECT_EQ(lookup_value(*table, c.value), value_found(c.value, c.result));
  }
}

TEST(RangeRelativeSubtable, Operation11DropsTheGroupByte) {
  // The output format becomes 1 or 2 whatever the table's TargInfo.
  for (uint8_t targ_info : {0x02, 0x04, 0x25}) {
    SCOPED_TRACE(unsigned{targ_info});
    const auto table = make_table(tlb::Body(
        targ_info, 0, {tlb::range_relative_subtable(0, 0xFFFFFFFF, tlb::kNoOperand, 0, 11)}));
    // group 1, byte 0x41: one byte
    EXPECT_EQ(lookup(*table, vexor(), {0x01, 0x41}), one(2, {0x41}));
    // double-byte character: two bytes
    EXPECT_EQ(lookup(*table, vexor(), {0x10, 0x82, 0xA0}), one(3, {0x82, 0xA0}));
    // one-byte character of a double-byte group
    EXPECT_EQ(lookup(*table, vexor(), {0x10, 0x10, 0xB1}), one(3, {0xB1}));
    EXPECT_EQ(lookup(*table, vexor(0x10), {0xB1}), one(1, {0xB1}));
    // 0x20 in bits 8 to 15 still counts as a group byte, 0x21 not
    EXPECT_EQ(lookup_value(*table, 0x2041), peek({0x41}));
    // The limit includes 0x20 here, unlike in operation 1, where 0x2041 already keeps both bytes,
    // so the two operations cannot share one comparison.
    EXPECT_EQ(lookup_value(*table, 0x2141), peek({0x21, 0x41}));
  }
}

TEST(RangeRelativeSubtable, Operation10IntoVexorTargets) {
  // Code page 932 into VEXOR, written for the session's optimization group.
  const auto table = make_table(tlb::Body(
      0x43, 0,
      {tlb::range_relative_subtable(0x80, 0xFFFF, tlb::kU32Operand, 0x10, 10)}));
  EXPECT_EQ(lookup(*table, session(kCp932, 0), {0xB1}), one(1, {0x10, 0x10, 0xB1}));
  EXPECT_EQ(lookup(*table, session(kCp932, 0), {0x82, 0xA0}), one(2, {0x10, 0x82, 0xA0}));
  // The session's group 0x10 matches the group bytes that the operation put in front, so they are
  // taken off again when the VEXOR target is written, and 0x101000B1 ends up as 0xB1.
  EXPECT_EQ(lookup(*table, session(kCp932, 0x10), {0xB1}), one(1, {0xB1}));
  EXPECT_EQ(lookup(*table, session(kCp932, 0x10), {0x82, 0xA0}), one(2, {0x82, 0xA0}));
  // outside the range: no target
  EXPECT_EQ(lookup(*table, session(kCp932, 0x10), {0x41}), no_target(1));
}

TEST(RangeRelativeSubtable, AppliesOnlyWithinItsRange) {
  const auto table = make_table(tlb::Body(
      0x84, 0,
      {tlb::range_relative_subtable(0x100, 0x1FF, tlb::kByteOperand, 1, 2),
       tlb::range_subtable(0, 0xFFFF, 4, le32(0xAAAAAAAA))}));
  EXPECT_EQ(lookup_value(*table, 0x100), peek(le32(0x101)));
  // The range is checked against the incoming value, not the result: 0x1FF + 1 = 0x200 is returned
  // although 0x200 itself lies outside.
  EXPECT_EQ(lookup_value(*table, 0x1FF), peek(le32(0x200)));
  EXPECT_EQ(lookup_value(*table, 0x0FF), peek(le32(0xAAAAAAAA)));
  EXPECT_EQ(lookup_value(*table, 0x200), peek(le32(0xAAAAAAAA)));
}

// ---- chain ------------------------------------------------------------------

TEST(SubtableChain, TheFirstSubtableThatAnswersWins) {
  // The subtables overlap: 0x41 is in both ranges, and 0x43 is in the search and the second range.
  // For these keys '2' could appear only if the chain were read out of order.
  const auto table = make_table(tlb::Body(
      1, 0,
      {tlb::search_subtable(1, 1, {{0x43, {'s'}}}), tlb::range_subtable(0x41, 0x42, 1, {'1'}),
       tlb::range_subtable(0x41, 0x43, 1, {'2'})}));
  const QENInfo s = session(kSingleByte);
  EXPECT_EQ(lookup(*table, s, {0x41}), one(1, {'1'}));
  EXPECT_EQ(lookup(*table, s, {0x43}), one(1, {'s'}));
  EXPECT_EQ(lookup(*table, s, {0x44}), no_target(1));
}

TEST(SubtableChain, NextAndDataAreOffsetsFromTheDescriptor) {
  // Each subtable is a 14-byte descriptor and a 1-byte target.
  constexpr uint16_t kSubtableSize = 15;
  // The descriptors start at 0, 15 and 30. Next counts from the descriptor that holds it, so 30 in
  // the first one leads straight to the third.
  tlb::Subtable a = tlb::index_subtable(0x41, 1, {{'a'}});
  a.next = 2 * kSubtableSize;  // skips b
  tlb::Subtable b = tlb::range_subtable(0, 0xFF, 1, {'b'});
  tlb::Subtable c = tlb::range_subtable(0, 0xFF, 1, {'c'});
  const auto skipping = make_table(tlb::Body(1, 0, {a, b, c}));
  EXPECT_EQ(lookup(*skipping, session(kSingleByte), {0x41}), one(1, {'a'}));
  EXPECT_EQ(lookup(*skipping, session(kSingleByte), {0x42}), one(1, {'c'}));

  // The main header's Next names the first subtable.
  tlb::Body from_b = tlb::Body(1, 0, {tlb::index_subtable(0x41, 1, {{'a'}}), b, c});
  // This offset counts from the main header. The first subtable starts at 4, and adding the 15
  // bytes it takes gives 19, where b starts.
  from_b.first_subtable = 4 + kSubtableSize;
  const auto later_start = make_table(from_b);
  EXPECT_EQ(lookup(*later_start, session(kSingleByte), {0x41}), one(1, {'b'}));

  // Data may lie further away than right after the descriptor.
  tlb::Subtable far = tlb::range_subtable(0, 0xFF, 1, {'x'});
  far.data = {'x', 'y'};
  // The descriptor takes bytes 0 to 13, 'x' is at 14 and 'y' at 15. Data taken from right behind
  // the descriptor would give 'x'.
  far.data_offset = 15;
  const auto far_data = make_table(tlb::Body(1, 0, {far}));
  EXPECT_EQ(lookup(*far_data, session(kSingleByte), {0x41}), one(1, {'y'}));
}

// ---- signature --------------------------------------------------------------

TEST(TableSignature, ThreeTIsReadLikeTThree) {
  const tlb::Body b = tlb::Body(
      0x24, 0,
      {tlb::index_subtable(0x41, 2, {{0x12, 0x34}, {0x56, 0x78}}),
       tlb::search_subtable(2, 4, {{0x82A0, le32(0x11223344)}}),
       tlb::range_relative_subtable(0x1000, 0x1FFF, tlb::kU16Operand, 0x0102, 2)});
  const auto t3 = block_of(table_bytes(b, tlb::kSignatureT3));
  const auto swapped = block_of(table_bytes(b, tlb::kSignature3T));
  const struct {
    QENInfo info;
    Bytes text;
  } inputs[] = {
      {session(kSingleByte), {0x41}},   {session(kSingleByte), {0x42}},
      {session(kSingleByte), {0x43}},   {session(kCp932), {0x82, 0xA0}},
      {session(kCp932), {0x10}},        {session(kUnicode), units({0x1234})},
  };
  for (const auto &in : inputs) {
    SCOPED_TRACE(hex_bytes(in.text));
    EXPECT_EQ(lookup(*swapped, in.info, in.text), lookup(*t3, in.info, in.text));
  }
  // Equal answers alone would also come from two tables that fail alike, so the known results are
  // checked as well.
  EXPECT_EQ(lookup(*swapped, session(kSingleByte), {0x42}), one(1, {0x56, 0x78}));
  EXPECT_EQ(lookup(*swapped, session(kCp932), {0x82, 0xA0}), one(2, le32(0x11223344)));
  // 0x1234 + 0x0102 = 0x1336. Format 0x24 takes two bytes because the operand is 16 bits wide, and
  // writes the high one first.
  EXPECT_EQ(lookup(*swapped, session(kUnicode), units({0x1234})), one(2, {0x13, 0x36}));
}

TEST(TableSignature, AnyOtherSignatureIsRefusedBeforeReading) {
  const tlb::Body b = tlb::Body(1, 1, {tlb::range_subtable(0, 0xFF, 1, {'r'})});
  // The last value is 0x3354 with bit 15 flipped, 0xB354, so a single wrong bit is enough for a
  // refusal.
  for (uint16_t signature : {0x0000, 0x3353, 0x5434, 0x3333, 0x5454, 0x3354 ^ 0x8000}) {
    SCOPED_TRACE(signature);
    const auto table = block_of(table_bytes(b, signature));
    const struct {
      QENInfo info;
      Bytes text;
      uint16_t len;
    } inputs[] = {
        {session(kSingleByte), {0x41}, kNoLimit},
        {session(kSingleByte), {}, kNoLimit},  // even with nothing to read
        {vexor(), {0x41}, 0},
        {session(QEN_CSID_GROUP_PROBE), {0x41}, 1},
    };
    for (const auto &in : inputs) {
      const Outcome o = lookup(*table, in.info, in.text, in.len, 8);
      EXPECT_EQ(o.status, QEN_LOOKUP_BAD_TABLE);
      EXPECT_EQ(o.returned, 0);
      EXPECT_EQ(o.advanced, 0);
      EXPECT_EQ(o.result_bytes, 8) << "the result size is not written";
      EXPECT_TRUE(o.area_untouched);
    }
  }
}

}  // namespace
}  // namespace lookup_test
