// The body writer's bytes against the body format written out by hand, so
// that a lookup test built on the writer tests the reader against the format
// and not against the writer's own idea of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "table_body.h"

namespace {

namespace tlb = xostr::tools::tlb;

// Copies the half-open range from `from` up to but not including `to`. Nothing checks the bounds,
// so `to` must not exceed the size of `b`; the tests on whole tables assert the size first for
// that reason.
tlb::Bytes slice(const tlb::Bytes &b, std::size_t from, std::size_t to) {
  return tlb::Bytes(b.begin() + from, b.begin() + to);
}

TEST(TableBody, ChainsEveryKindOfSubtableAfterTheCommonHeader) {
  tlb::Body body;
  body.targ_info = 0x02;
  body.failure_action = 0x01;
  body.subtables = {
      tlb::index_subtable(0x41, 2, {{0x61}, {0x10, 0x20}}),
      tlb::search_subtable(2, 1, {{0x1234, {0x07}}}),
      tlb::range_subtable(0x80, 0xFF, 1, {0x3F}),
      tlb::range_relative_subtable(0x100, 0x1FF, tlb::kU16Operand, 0x1234, 2),
  };
  // Each descriptor takes 14 bytes and Next counts from its own start: 14 + 2 targets of 2 bytes =
  // 18, 14 + 3 = 17, 14 + 1 = 15. The main header's third field, 4, places the first subtable
  // right behind it. Numbers are little-endian except the search key, where 0x1234 is written 12
  // 34.
  const tlb::Bytes expected{
      0x02, 0x01, 0x04, 0x00,  // main header
      // index: Next 18, Data 14, 0x41..0x42, two targets padded to 2 bytes
      0x00, 0x02, 0x12, 0x00, 0x0E, 0x00, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00,
      0x00, 0x00, 0x61, 0x00, 0x10, 0x20,
      // search: Next 17, one entry, key width 2, entry width 3
      0x01, 0x01, 0x11, 0x00, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x03, 0x00, 0x00,
      0x00, 0x00, 0x12, 0x34, 0x07,
      // range: Next 15, 0x80..0xFF, one target
      0x02, 0x01, 0x0F, 0x00, 0x0E, 0x00, 0x80, 0x00, 0x00, 0x00, 0xFF, 0x00,
      0x00, 0x00, 0x3F,
      // range-relative: last (Next 0), Data 15 past Operation 2, u16 operand
      0x03, 0x82, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFF, 0x01,
      0x00, 0x00, 0x02, 0x34, 0x12};
  EXPECT_EQ(tlb::body_bytes(body), expected);

  // Offsets in the body are relative, so the same bytes must appear unchanged behind the 192-byte
  // common header.
  const tlb::Bytes table = tlb::lookup_table_bytes(tlb::CommonHeader{}, body);
  ASSERT_EQ(table.size(), 192 + expected.size());
  EXPECT_EQ(slice(table, 192, table.size()), expected);
}

TEST(TableBody, RangeRelativeOperandTakesTheBytesItsFormatNames) {
  const struct {
    std::uint8_t format;
    tlb::Bytes operand;
  } cases[] = {
      {tlb::kNoOperand, {}},
      {tlb::kByteOperand, {0x78}},
      {tlb::kU16Operand, {0x78, 0x56}},
      {tlb::kU32Operand, {0x78, 0x56, 0x34, 0x12}},
  };
  for (const auto &c : cases) {
    // One operand value serves all formats, so the narrower ones must keep its low bytes: the byte
    // format stores 0x78 and the 16-bit format 78 56.
    const tlb::Subtable sub =
        tlb::range_relative_subtable(0, 1, c.format, 0x12345678, 0);
    // In a range-relative subtable this field holds the operand format code, not a count of target
    // bytes.
    EXPECT_EQ(sub.targ_size, c.format);
    EXPECT_EQ(sub.data, c.operand) << "format " << int(c.format);
  }
}

// Big-endian keys make byte order and numeric order agree. The high-bit keys catch a signed
// comparison, which would put 0x8000 ahead of 0x0041 and 0x80000000 ahead of 1.
TEST(TableBody, ValueKeysAreBigEndianAndSortedAsUnsignedNumbers) {
  // Keys given highest first; each target is the key's place in the input.
  const struct {
    std::uint8_t key_width;
    std::vector<tlb::SearchEntry> entries;
    tlb::Bytes data;
  } cases[] = {
      {1, {{0xFF, {1}}, {0x01, {2}}}, {0x01, 2, 0xFF, 1}},
      {2,
       {{0xFF21, {1}}, {0x0041, {2}}, {0x8000, {3}}},
       {0x00, 0x41, 2, 0x80, 0x00, 3, 0xFF, 0x21, 1}},
      {3,
       {{0xFFFFFF, {1}}, {0x123456, {2}}},
       {0x12, 0x34, 0x56, 2, 0xFF, 0xFF, 0xFF, 1}},
      {4,
       {{0x80000000, {1}}, {0x00000001, {2}}},
       {0x00, 0x00, 0x00, 0x01, 2, 0x80, 0x00, 0x00, 0x00, 1}},
  };
  for (const auto &c : cases) {
    const tlb::Subtable sub = tlb::search_subtable(c.key_width, 1, c.entries);
    EXPECT_EQ(sub.data, c.data) << "key width " << int(c.key_width);
    EXPECT_EQ(sub.num_entries, c.entries.size());
    EXPECT_EQ(sub.key_width, c.key_width);
    // An entry is its key followed directly by its target, here one byte, so key width 4 gives
    // entry width 5.
    EXPECT_EQ(sub.entry_width, c.key_width + 1);
  }
}

TEST(TableBody, SequenceKeysSortUnitByUnitAndArePadded) {
  // Units are stored low byte first but compared as numbers, so the order differs from a plain
  // byte comparison. By bytes, 21 FF would precede 41 00, and 00 80 would precede 42 00; by value
  // both come later.
  const tlb::Subtable sub = tlb::sequence_search_subtable(
      1, {{{0x0041, 0x0042}, {1}},
          {{0xFF21}, {3}},
          {{0x0041}, {2}},
          {{0x0041, 0x8000}, {4}}});
  // The longest key, two units and the zero unit, sets the key width.
  EXPECT_EQ(sub.num_entries, 4);
  // The longest sequence has two units; with the zero unit that is 3 units of 2 bytes, or 6. The
  // one-byte target makes the entry 7.
  EXPECT_EQ(sub.key_width, 6);
  EXPECT_EQ(sub.entry_width, 7);
  const tlb::Bytes data{
      0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 2,  // a prefix sorts first
      0x41, 0x00, 0x42, 0x00, 0x00, 0x00, 1,
      0x41, 0x00, 0x00, 0x80, 0x00, 0x00, 4,  // 0x8000 above 0x0042
      0x21, 0xFF, 0x00, 0x00, 0x00, 0x00, 3};
  EXPECT_EQ(sub.data, data);

  // A key width given by the caller replaces the computed one. One unit and its zero need 4 bytes,
  // and zeros fill the other 4. The target AA is likewise padded to its width of 2.
  const tlb::Subtable wide =
      tlb::sequence_search_subtable(2, {{{0x0041}, {0xAA}}}, 8);
  EXPECT_EQ(wide.key_width, 8);
  EXPECT_EQ(wide.entry_width, 10);
  EXPECT_EQ(wide.data, (tlb::Bytes{0x41, 0x00, 0, 0, 0, 0, 0, 0, 0xAA, 0x00}));
}

TEST(TableBody, TranslationTableNamesTheReverseMainHeader) {
  tlb::Body forward;
  // The 19 bytes are a 4-byte main header, a 14-byte descriptor and one target byte.
  forward.subtables = {tlb::range_subtable(0, 0xFF, 1, {0x3F})};  // 19 bytes
  tlb::Body reverse;
  reverse.targ_info = 0x02;
  reverse.failure_action = 0x02;  // no subtables: Next 0
  const tlb::Table table =
      tlb::translation_table(tlb::CommonHeader{}, "cp850", 9, forward, reverse);
  EXPECT_EQ(table.header.table_class, 1);

  const tlb::Bytes b = tlb::table_bytes(table);
  // The forward body starts at 326: 192 bytes of common header, the second name up to 320, its
  // character set number in 2 bytes, XlateReverse in 2 and 2 unused. The reverse body adds only
  // its 4-byte main header.
  ASSERT_EQ(b.size(), 326u + 19 + 4);
  EXPECT_EQ(b[132], 1);
  EXPECT_EQ(slice(b, 320, 322), (tlb::Bytes{0x09, 0x00}));
  // XlateReverse 345 = 326 + 19, two unused bytes, the forward main header.
  EXPECT_EQ(slice(b, 322, 330),
            (tlb::Bytes{0x59, 0x01, 0x00, 0x00, 0x01, 0x00, 0x04, 0x00}));
  EXPECT_EQ(slice(b, 345, b.size()), (tlb::Bytes{0x02, 0x02, 0x00, 0x00}));
}

// Fields set by hand reach the output even when they contradict the data, while fields left alone
// are still computed. This is how a test builds a damaged table.
TEST(TableBody, AlteredFieldsAndOverridesAreWrittenAsGiven) {
  tlb::Subtable unknown = tlb::range_subtable(1, 2, 1, {0x05});
  unknown.type = 9;
  // Neither the false Next nor the false data offset moves anything: the target byte 05 still
  // follows its descriptor, and the next subtable follows that.
  unknown.next = 0x1234;
  unknown.data_offset = 0x40;
  tlb::Subtable overfull = tlb::search_subtable(1, 1, {{0x41, {0x01}}});
  // The count is written as 50 (0x32) though one entry follows; Next stays 14 + 2 = 16, taken from
  // the real data.
  overfull.num_entries = 50;
  // An index turned range-relative gains the Operation byte.
  tlb::Subtable retyped = tlb::index_subtable(0x10, 1, {{0x07}});
  // The type at writing time decides the layout. The data offset goes from 14 to 15 and the byte
  // 0B goes in ahead of the old target 07.
  retyped.type = tlb::kRangeRelativeSubtable;
  retyped.operation = 0x0B;
  tlb::Body body;
  body.first_subtable = 0x20;
  body.subtables = {unknown, overfull, retyped};

  const tlb::Bytes expected{
      0x01, 0x00, 0x20, 0x00,
      0x09, 0x01, 0x34, 0x12, 0x40, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
      0x00, 0x00, 0x05,
      0x01, 0x01, 0x10, 0x00, 0x0E, 0x00, 0x32, 0x00, 0x01, 0x02, 0x00, 0x00,
      0x00, 0x00, 0x41, 0x01,
      0x03, 0x01, 0x00, 0x00, 0x0F, 0x00, 0x10, 0x00, 0x00, 0x00, 0x10, 0x00,
      0x00, 0x00, 0x0B, 0x07};
  EXPECT_EQ(tlb::body_bytes(body), expected);
}

TEST(TableBody, HelpersRejectWhatTheFormatCannotHold) {
  // Each call sits in a lambda so that it runs inside EXPECT_THROW. Some cases are edges: two
  // targets from 0xFFFFFFFF would need a value past 32 bits, one unit with its zero needs 4 key
  // bytes and gets 3, and the equal keys 7 are not neighbours in the input.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"target wider than its width",
       [] { tlb::index_subtable(0, 1, {{1, 2}}); }},
      {"index without targets", [] { tlb::index_subtable(0, 1, {}); }},
      {"index past the last value",
       [] { tlb::index_subtable(0xFFFFFFFF, 1, {{1}, {2}}); }},
      {"width above 31", [] { tlb::range_subtable(0, 1, 32, {}); }},
      {"range low above high", [] { tlb::range_subtable(2, 1, 1, {}); }},
      {"key width 0", [] { tlb::search_subtable(0, 1, {}); }},
      {"key width 5", [] { tlb::search_subtable(5, 1, {}); }},
      {"key wider than key width",
       [] { tlb::search_subtable(1, 1, {{0x100, {}}}); }},
      {"equal value keys",
       [] { tlb::search_subtable(2, 1, {{7, {1}}, {8, {2}}, {7, {3}}}); }},
      {"equal sequences",
       [] {
         tlb::sequence_search_subtable(1, {{{0x41, 0x42}, {1}},
                                           {{0x41, 0x42}, {2}}});
       }},
      {"zero unit inside a sequence",
       [] { tlb::sequence_search_subtable(1, {{{0x41, 0, 0x42}, {1}}}); }},
      {"sequence longer than its key width",
       [] { tlb::sequence_search_subtable(1, {{{0x41}, {1}}}, 3); }},
      {"unknown operand format",
       [] { tlb::range_relative_subtable(0, 1, 0x02, 0, 0); }},
  };
  for (const auto &[name, call] : cases)
    EXPECT_THROW(call(), std::invalid_argument) << name;
}

TEST(TableBody, NumbersBeyondTheirFieldsAreLengthErrors) {
  // A descriptor's Next reaches at most 65535 bytes; the last one has no
  // Next to fill, so its data may be of any size.
  tlb::Subtable big;
  // With the 14-byte descriptor this gives a Next of exactly 65535, the largest that fits. It is
  // read at body offset 6: 4 bytes of main header, then type and size.
  big.data.resize(65535 - 14);
  tlb::Body body;
  // The empty second subtable is needed so that the big one is not the last and has to fill its
  // Next.
  body.subtables = {big, tlb::Subtable{}};
  EXPECT_EQ(slice(tlb::body_bytes(body), 6, 8), (tlb::Bytes{0xFF, 0xFF}));
  body.subtables[0].data.push_back(0);
  EXPECT_THROW(tlb::body_bytes(body), std::length_error);
  body.subtables.pop_back();
  EXPECT_NO_THROW(tlb::body_bytes(body));

  // XlateReverse counts from the start of the table: 326 + the forward body.
  tlb::Body forward;
  forward.subtables = {tlb::Subtable{}};
  // The four parts add up to a reverse offset of exactly 65535, so one more data byte overflows
  // it. A table's own body starts at XlateReverse, hence the slice from 0.
  forward.subtables[0].data.resize(65535 - 326 - 4 - 14);
  EXPECT_EQ(slice(tlb::translation_table({}, "x", 1, forward, {}).body, 0, 2),
            (tlb::Bytes{0xFF, 0xFF}));
  forward.subtables[0].data.push_back(0);
  EXPECT_THROW(tlb::translation_table({}, "x", 1, forward, {}),
               std::length_error);

  std::vector<tlb::SearchEntry> entries(65536);
  // The keys must differ, or the duplicate check would throw std::invalid_argument instead. 65536
  // entries are one more than the 16-bit count holds.
  for (std::uint32_t k = 0; k < entries.size(); ++k) entries[k].key = k;
  EXPECT_THROW(tlb::search_subtable(4, 0, entries), std::length_error);
  // The entry width is a single byte, and 255 + 1 does not fit.
  EXPECT_THROW(tlb::sequence_search_subtable(1, {}, 255), std::length_error);
}

}  // namespace
