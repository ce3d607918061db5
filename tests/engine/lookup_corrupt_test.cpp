// Broken tables: every lookup must answer with a failure code (or, for a
// table cut short after the part it needs, the full table's answer) and
// never read outside the table; the sanitizer build catches any read past
// a table's block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup_fixture.h"

namespace lookup_test {
namespace {

// Runs lookups against damaged table bytes and checks the outcome in two ways. Well-formed tables
// are cut at every length, and each probe's outcome on the cut table is compared with its outcome
// on the whole one. Tables with a deliberate fault, and sound tables whose target does not fit the
// result area, go through expect_broken, which wants exactly the outcome broken_table(). A Probe
// carries what a lookup takes besides the table, and run() joins the two.
struct Probe {
  QENInfo info;
  Bytes text;
  // Probes are written as positional brace lists, such as {group_probe, {0x81}, 1, 2, 0x10} for
  // limit 1, capacity 2 and flags 0x10. The last three fields share one type, so reordering them
  // would still compile and silently change the probes that list them.
  uint16_t len = kNoLimit;
  uint16_t capacity = 8;
  uint16_t flags = 0;
};

Outcome run(const TableBlock &table, const Probe &p) {
  return lookup(table, p.info, p.text, p.len, p.capacity, p.flags);
}

// ---- every truncation of valid tables --------------------------------------

struct ValidTable {
  const char *what;
  Bytes bytes;
  // Each probe has to succeed on the uncut table, either by a target or by a failure action that
  // yields a result.
  std::vector<Probe> probes;
};

std::vector<tlb::SearchEntry> many_entries() {
  std::vector<tlb::SearchEntry> entries;
  // The keys rise in steps of two from 0x40 to 0x5E, which makes 16 entries, and 0x40 gets the
  // target 0x60. The odd keys are absent, so a probe such as 0x51 falls between two entries and
  // misses.
  for (uint16_t key = 0x40; key < 0x60; key += 2) {
    entries.push_back({key, {static_cast<uint8_t>(key + 0x20)}});
  }
  return entries;
}

std::vector<ValidTable> valid_tables() {
  const Bytes builtin(reinterpret_cast<const uint8_t *>(&QENINT_vexor_leadbyte_table),
                      reinterpret_cast<const uint8_t *>(&QENINT_vexor_leadbyte_table) +
                          sizeof(QENINT_vexor_leadbyte_table));
  const QENInfo group_probe = session(QEN_CSID_GROUP_PROBE);
  // The probes of a table reach different parts of it, so different cuts affect them. In the first
  // table 0x41 and 0x45 are the first and last of five index elements, 0x5A misses both subtables
  // and takes failure action 4, and Unicode 0x0150 gets past the index to the range. In the search
  // table 0x40 and 0x5E are the end entries, 0x51 misses between them and 0x4000 misses above
  // them. The lone 0x41 of the sequence table matches no listed sequence, which leaves the range
  // subtable to answer it.
  return {
      {"index and range",
       table_bytes(tlb::Body(0x02, 4,
                        {tlb::index_subtable(0x41, 2, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}),
                         tlb::range_subtable(0x100, 0x1FF, 2, {'r', 'g'})})),
       {{session(kSingleByte), {0x41}},
        {session(kSingleByte), {0x45}},
        {session(kSingleByte), {0x5A}},
        {session(kUnicode), units({0x0150})}}},
      {"search",
       table_bytes(tlb::Body(1, 1, {tlb::search_subtable(2, 1, many_entries())})),
       {{session(kSingleByte), {0x40}},
        {session(kSingleByte), {0x5E}},
        {session(kSingleByte), {0x51}},
        {session(kUnicode), units({0x4000})}}},
      {"range and range-relative into a string",
       table_bytes(tlb::Body(0x25, 0,
                        {tlb::range_subtable(0x41, 0x41, 6, {'a', 'b', 'c'}),
                         tlb::range_relative_subtable(0x80, 0xFFFF, tlb::kByteOperand, 0x10, 10)})),
       {{session(kCp932), {0x41}}, {session(kCp932), {0xB1}}, {session(kCp932), {0x82, 0xA0}}}},
      {"sequence search",
       table_bytes(tlb::Body(1, 0,
                        {tlb::range_subtable(0, 0xFFFFFFFF, 1, {'v'}),
                         tlb::sequence_search_subtable(
                             1, {{{0x41, 0x301, 0x302}, {1}},
                                 {{0x41, 0x301, 0x302, 0x303}, {2}},
                                 {{0x61, 0x301, 0x302, 0x303, 0x304, 0x305}, {3}}})})),
       {{unicode_with_marks(), units({0x41, 0x301, 0x302})},
        {unicode_with_marks(), units({0x61, 0x301, 0x302, 0x303, 0x304, 0x305})},
        {unicode_with_marks(), units({0x41, 0x301, 0x302, 0x303})},
        {unicode_with_marks(), units({0x41})}}},
      {"VEXOR targets",
       table_bytes(tlb::Body(0x45, 1,
                        {tlb::index_subtable(0x41, 9,
                                             {{0, 0x01, 0xC1, 0, 0, 0x41, 0x10, 0x82, 0xA0},
                                              {0x10, 0x10, 0xB1, 0, 0, 0, 0, 0, 0}})})),
       {{vexor(1), {0x41}}, {vexor(0x10), {0x42}}, {vexor(0x10), {0x43}}}},
      {"widths of 0x24",
       table_bytes(tlb::Body(0x24, 3,
                        {tlb::index_subtable(0x41, 1, {{0xA1}}),
                         tlb::search_subtable(2, 8, {{0x42, {1, 2, 3, 4, 5, 6, 7, 8}}}),
                         tlb::range_subtable(0x43, 0x44, 3, {0xD1, 0xD2, 0xD3})})),
       {{session(kSingleByte), {0x41}},
        {session(kSingleByte), {0x42}},
        {session(kSingleByte), {0x44}},
        {session(kSingleByte), {0x45}}}},
      {"translation",
       cp932_vexor_table_bytes(),
       {{session(kCp932), {0x82, 0xA0}, kNoLimit, 8, QEN_LOOKUP_XLATE | 0x10},
        {session(kCp932), {0x41}, kNoLimit, 8, QEN_LOOKUP_XLATE},
        {vexor(0x10), {0xB1}, kNoLimit, 8, QEN_LOOKUP_XLATE},
        {vexor(0x10), {0x41}, kNoLimit, 8, QEN_LOOKUP_XLATE}}},
      {"built-in lead byte table",
       builtin,
       {{group_probe, {0x81}, 1, 2, 0x10},
        {group_probe, {0xFE}, 1, 2, 0x13},
        {group_probe, {0x41}, 1, 2, 0x15}}},
  };
}

TEST(TruncatedTables, AnswerAsTheWholeTableOrFail) {
  for (const ValidTable &t : valid_tables()) {
    SCOPED_TRACE(t.what);
    const TableBlock whole(t.bytes);
    std::vector<Outcome> full;
    for (const Probe &p : t.probes) {
      full.push_back(run(whole, p));
      // These outcomes are the yardstick for the cut tables, so a probe that fails on the whole
      // table would make the comparison worthless. The assertion ends the test there.
      ASSERT_TRUE(is_success(full.back().status)) << "the whole table answers " << full.back();
    }
    // The lengths run from 0 to one byte short of the whole, so cuts fall inside multi-byte fields
    // as well as between fields.
    for (size_t cut = 0; cut < t.bytes.size(); ++cut) {
      // A new block is made for each length. Passing the full block with a smaller size would
      // leave the missing bytes readable and hide a read past the cut.
      const TableBlock part(Bytes(t.bytes.begin(), t.bytes.begin() + static_cast<long>(cut)));
      for (size_t i = 0; i < t.probes.size(); ++i) {
        const Outcome o = run(part, t.probes[i]);
        // Success is right when the cut removed only bytes this probe does not need, for example
        // the data of a later subtable. The outcome must then be the full one, not a shortened
        // target.
        if (is_success(o.status)) {
          EXPECT_EQ(o, full[i]) << "cut at " << cut << ", probe " << i;
        } else {
          // Failure codes are expected above QEN_LOOKUP_COMBINED. Which one comes back is left
          // open, because it may depend on where the cut falls.
          EXPECT_GT(o.status, QEN_LOOKUP_COMBINED) << "cut at " << cut << ", probe " << i;
          // A failed lookup must leave the string where it was, so the caller still stands at the
          // same character.
          EXPECT_EQ(o.advanced, 0) << "cut at " << cut << ", probe " << i;
        }
      }
    }
  }
}

TEST(TruncatedTables, TooShortForTheSignature) {
  for (size_t size : {0, 1}) {
    SCOPED_TRACE(size);
    // The signature takes two bytes. The one-byte table holds the right first byte, 'T', so only
    // its length can give it away.
    const TableBlock table(Bytes(size, 'T'));
    const Outcome o = lookup(table, session(kSingleByte), {0x41}, kNoLimit, 8);
    EXPECT_EQ(o.status, QEN_LOOKUP_BAD_TABLE);
    EXPECT_EQ(o.returned, 0);
    EXPECT_EQ(o.advanced, 0);
    EXPECT_EQ(o.result_bytes, 8) << "the result size is not written";
    EXPECT_TRUE(o.area_untouched);
  }
}

// ---- broken parts -----------------------------------------------------------

struct BrokenTable {
  const char *what;
  Bytes bytes;
  // Chosen so that the lookup has to use the broken part; a key answered earlier in the chain
  // would pass the fault by.
  Probe probe;
};

// A body's bytes with one subtable changed after the helper built it.
template <typename Change>
Bytes changed(tlb::Subtable s, Change change, uint8_t targ_info = 1, uint8_t failure_action = 0,
              std::vector<tlb::Subtable> before = {}) {
  // The change comes after the helper has filled in the fields, so the altered one disagrees with
  // the rest. The changed subtable goes last, behind those given in before.
  change(s);
  before.push_back(s);
  return table_bytes(tlb::Body(targ_info, failure_action, before));
}

// Its only key is 0x7000, so the probe byte 0x41 misses it and the lookup must go on along the
// chain.
tlb::Subtable miss_first() { return tlb::index_subtable(0x7000, 1, {{0}}); }

std::vector<BrokenTable> broken_offsets() {
  const Probe a{session(kSingleByte), {0x41}};
  // The range covers 0x41, so nothing but the offset to the first subtable keeps this table from
  // answering.
  tlb::Body far_first = tlb::Body(1, 0, {tlb::range_subtable(0, 0xFF, 1, {'r'})});
  far_first.first_subtable = 0x1000;
  tlb::Body wrapping_first = far_first;
  // Offset 176 lies inside the table, so a sum kept in 16 bits would pass a bounds check and take
  // header bytes for a descriptor. The sum has to be wider than the field.
  wrapping_first.first_subtable = 0xFFF0;  // 192 + 0xFFF0 wraps to 176
  Bytes far_reverse = cp932_vexor_table_bytes();
  // Bytes 322 and 323, low byte first, now read 0x7FF0, or 32752, far beyond the end of the block.
  far_reverse[322] = 0xF0;
  far_reverse[323] = 0x7F;
  Bytes short_reverse = cp932_vexor_table_bytes();
  short_reverse.resize(330);  // the forward main header is all that is left
  // Raising high_val to 0xFFFF lets 0x41 into a one-element index, where its element would lie 65
  // bytes into data that holds 1. In the far case 0x40000001 x 4 is 0x100000004, which 32 bits
  // would cut to 4. The index, range and operand cases cut by the end keep 2 bytes where 4 are
  // needed, so checking only the start of a read is not enough.
  return {
      // main header
      {"first subtable past the end", table_bytes(far_first), a},
      {"first subtable wraps", table_bytes(wrapping_first), a},
      // descriptor chain
      {"Next past the end",
       changed(miss_first(), [](tlb::Subtable &s) { s.next = 0x2000; }), a},
      {"Next wraps back into the header",  // 196 + 0xFFF0 wraps to 180
       changed(miss_first(), [](tlb::Subtable &s) { s.next = 0xFFF0; }), a},
      {"Next past the end after a subtable",
       changed(miss_first(), [](tlb::Subtable &s) { s.next = 0x0400; }, 1, 0,
               {tlb::index_subtable(0x7001, 1, {{0}})}),
       a},
      // data
      {"Data past the end",
       changed(tlb::range_subtable(0, 0xFF, 1, {'r'}), [](tlb::Subtable &s) { s.data_offset = 0x3000; }),
       a},
      {"Data wraps",
       changed(tlb::range_subtable(0, 0xFF, 1, {'r'}), [](tlb::Subtable &s) { s.data_offset = 0xFFA0; }),  // 196 + 0xFFA0 wraps to 100
       a},
      {"index element past the end",
       changed(tlb::index_subtable(0, 1, {{'a'}}), [](tlb::Subtable &s) { s.high_val = 0xFFFF; }),
       a},
      {"index element far past the end",
       // (0x40000001 - 0) x 4 cut to 32 bits would be the second element
       changed(tlb::index_subtable(0, 4, {{'a', 'b', 'c', 'd'}, {'e', 'f', 'g', 'h'}}),
               [](tlb::Subtable &s) { s.high_val = 0xFFFFFFFF; }, 4),
       {input_for(0x40000001).info, input_for(0x40000001).text}},
      {"index element cut by the end",
       changed(tlb::index_subtable(0x41, 4, {{'a', 'b', 'c', 'd'}}),
               [](tlb::Subtable &s) { s.data.resize(2); }, 4),
       a},
      {"range target cut by the end",
       changed(tlb::range_subtable(0, 0xFF, 4, {1, 2, 3, 4}),
               [](tlb::Subtable &s) { s.data.resize(2); }, 4),
       a},
      {"32-bit operand cut by the end",
       changed(tlb::range_relative_subtable(0, 0xFF, tlb::kU32Operand, 1, 2),
               [](tlb::Subtable &s) { s.data.resize(2); }, 0x84),
       a},
      {"16-bit operand missing",
       changed(tlb::range_relative_subtable(0, 0xFF, tlb::kU16Operand, 1, 2),
               [](tlb::Subtable &s) { s.data.clear(); }, 0x84),
       a},
      {"operation byte missing",
       [] {
         Bytes b = table_bytes(tlb::Body(0x84, 0,
                                    {tlb::range_relative_subtable(0, 0xFF, tlb::kNoOperand, 0, 0)}));
         // With no operand stored, the operation byte ends the table, so dropping one byte removes
         // just that.
         b.pop_back();
         return b;
       }(),
       a},
      {"search entries past the end",
       changed(tlb::search_subtable(2, 1, {{0x41, {1}}, {0x42, {2}}, {0x43, {3}}}),
               [](tlb::Subtable &s) { s.num_entries = 50; }),
       a},
      {"last search entry cut",
       changed(tlb::search_subtable(2, 1, {{0x41, {1}}, {0x42, {2}}, {0x43, {3}}}),
               [](tlb::Subtable &s) { s.data.pop_back(); }),
       {session(kSingleByte), {0x43}}},
      {"sequence key runs into the end",
       [] {
         tlb::Subtable s;
         s.type = tlb::kSearchSubtable;
         s.targ_size = 0;
         s.num_entries = 1;
         s.key_width = 4;
         s.entry_width = 4;
         // The probe starts with these same two units, so a comparison that keeps matching moves
         // on to a third unit, which the table does not hold.
         s.data = units({0x41, 0x301});  // no closing zero unit
         return table_bytes(tlb::Body(1, 0, {s}));
       }(),
       {unicode_with_marks(), units({0x41, 0x301, 0x302})}},
      {"string without its zero",
       changed(tlb::index_subtable(0x41, 3, {{'a', 'b', 'c'}}), [](tlb::Subtable &) {}, 0x25),
       a},
      // translation
      {"XlateReverse past the end", far_reverse, {vexor(0x10), {0xB1}, kNoLimit, 8, QEN_LOOKUP_XLATE}},
      {"reverse direction cut off", short_reverse,
       {vexor(0x10), {0xB1}, kNoLimit, 8, QEN_LOOKUP_XLATE}},
  };
}

std::vector<BrokenTable> broken_formats() {
  const Probe a{session(kSingleByte), {0x41}};
  // Only the declared widths change; the data still has 2-byte keys and 1-byte targets. The bad
  // key widths come with a larger entry width, as in (5, 6), so the key width alone is wrong. The
  // calls with key width 2 make the entry too narrow instead.
  const auto search_with = [](uint8_t key_width, uint8_t entry_width) {
    return changed(tlb::search_subtable(2, 1, {{0x41, {1}}, {0x42, {2}}}),
                   [=](tlb::Subtable &s) {
                     s.key_width = key_width;
                     s.entry_width = entry_width;
                   });
  };
  // In a range-relative subtable targ_size holds the operand format. The data keeps its full
  // 32-bit operand, so an unknown format fails for its own sake and not for want of bytes.
  const auto operand_format = [](uint8_t format) {
    return changed(tlb::range_relative_subtable(0, 0xFF, tlb::kU32Operand, 1, 2),
                   [=](tlb::Subtable &s) { s.targ_size = format; }, 0x84);
  };
  // Operation 5 divides. Without an operand the divisor counts as zero too, so kNoOperand belongs
  // with the formats that store a 0.
  const auto divide_by_zero = [](uint8_t format) {
    return table_bytes(
        tlb::Body(0x84, 0, {tlb::range_relative_subtable(0, 0xFF, format, 0, 5)}));
  };
  // Both unknown kinds sit in range subtables that would otherwise answer 0x41. Type 4 is met in
  // the first descriptor, 0xFF only after one step along the chain.
  return {
      // key and entry widths of a value search
      {"KeyWidth 0", search_with(0, 3), a},
      {"KeyWidth 5", search_with(5, 6), a},
      {"KeyWidth 8", search_with(8, 9), a},
      {"EntryWidth below KeyWidth", search_with(2, 1), a},
      {"EntryWidth 0", search_with(2, 0), a},
      // operand formats
      {"operand format 2", operand_format(0x02), a},
      {"operand format 4", operand_format(0x04), a},
      {"operand format 0x81", operand_format(0x81), a},
      {"operand format 0x83", operand_format(0x83), a},
      {"operand format 0xFF", operand_format(0xFF), a},
      // division by zero
      {"divide, no operand", divide_by_zero(tlb::kNoOperand), a},
      {"divide by byte 0", divide_by_zero(tlb::kByteOperand), a},
      {"divide by 32-bit 0", divide_by_zero(tlb::kU32Operand), a},
      // unknown subtable kinds
      {"Type 4", changed(tlb::range_subtable(0, 0xFF, 1, {'r'}), [](tlb::Subtable &s) { s.type = 4; }), a},
      {"Type 0xFF after a miss",
       changed(tlb::range_subtable(0, 0xFF, 1, {'r'}), [](tlb::Subtable &s) { s.type = 0xFF; }, 1, 0,
               {miss_first()}),
       a},
  };
}

// These tables are well formed; what is short is the room in the result area. Action 5 stores 2
// bytes and finds 1, action 6 stores 4 and finds 2, and the string abcdef needs 6 without its
// closing zero and finds 5. Action 2 can shrink to one byte, so it takes a capacity of 0 to make
// it fail.
std::vector<BrokenTable> targets_beyond_capacity() {
  return {
      {"action 1 echoes 3 bytes into 2", table_bytes(miss_body(1, 1)),
       {vexor(), {0x10, 0x82, 0xA0}, kNoLimit, 2}},
      {"action 1 echoes a sequence into 4", table_bytes(miss_body(2, 1)),
       {unicode_with_marks(), units({0x41, 0x301, 0x302}), kNoLimit, 4}},
      {"action 5 into 1", table_bytes(miss_body(1, 5)), {session(kSingleByte), {0x41}, kNoLimit, 1}},
      {"action 6 into 2", table_bytes(miss_body(1, 6)), {session(kSingleByte), {0x41}, kNoLimit, 2}},
      {"action 2 into 0", table_bytes(miss_body(0, 2)), {session(kSingleByte), {0x41}, kNoLimit, 0}},
      {"0x24 width 8 into 4",
       table_bytes(tlb::Body(0x24, 0, {tlb::index_subtable(0x41, 8, {{1, 2, 3, 4, 5, 6, 7, 8}})})),
       {session(kSingleByte), {0x41}, kNoLimit, 4}},
      {"0x25 string of 6 into 5",
       table_bytes(tlb::Body(0x25, 0, {tlb::index_subtable(0x41, 7, {{'a', 'b', 'c', 'd', 'e', 'f'}})})),
       {session(kSingleByte), {0x41}, kNoLimit, 5}},
      {"0x45 of 9 bytes into 5",
       table_bytes(tlb::Body(0x45, 0,
                        {tlb::index_subtable(0x41, 9,
                                             {{0x10, 0x82, 0xA0, 0x11, 0xA1, 0xA1, 0x12, 0xA1, 0xA1}})})),
       {vexor(), {0x41}, kNoLimit, 5}},
      {"operation 11 gives 2 bytes into 1",
       table_bytes(tlb::Body(0x01, 0, {tlb::range_relative_subtable(0, 0xFFFFFF, tlb::kNoOperand, 0, 11)})),
       {vexor(), {0x10, 0x82, 0xA0}, kNoLimit, 1}},
      {"translated empty target falls to action 1 into 2",
       [] {
         // The key joins the bytes 0x10, 0x82, 0xA0 high byte first. Its target is a single 0, an
         // empty one, so action 1 steps in and echoes 3 bytes. Both directions share the body, so
         // the choice of direction does not affect the result.
         const tlb::Body b = tlb::Body(0x01, 1, {tlb::index_subtable(0x1082A0, 1, {{0x00}})});
         return tlb::table_bytes(tlb::translation_table(
             test_header(tlb::kSignatureT3, kVexor), "other", 300, b, b));
       }(),
       {vexor(), {0x10, 0x82, 0xA0}, kNoLimit, 2, QEN_LOOKUP_XLATE}},
  };
}

void expect_broken(const std::vector<BrokenTable> &tables) {
  for (const BrokenTable &t : tables) {
    SCOPED_TRACE(t.what);
    const TableBlock table(t.bytes);
    // The whole outcome is compared and not just the status, so these faults must all look the
    // same to a caller.
    EXPECT_EQ(run(table, t.probe), broken_table());
  }
}

TEST(BrokenTables, OffsetsAndCountsThatLeadOutsideTheTable) { expect_broken(broken_offsets()); }

TEST(BrokenTables, WidthsOperandFormatsDivisionAndKinds) { expect_broken(broken_formats()); }

TEST(BrokenTables, ATargetIsNeverWrittenPastTheCapacity) {
  expect_broken(targets_beyond_capacity());
}

TEST(BrokenTables, SubtablesBeforeABrokenOneAreTried) {
  tlb::Subtable unknown = tlb::range_subtable(0, 0xFF, 1, {'r'});
  unknown.type = 9;
  tlb::Subtable bad_width = tlb::search_subtable(2, 1, {{0x42, {2}}});
  bad_width.key_width = 6;
  // Both broken subtables cover 0x42, and action 1 echoes a miss. If the lookup skipped the broken
  // subtable, 0x42 would come back as a result and the second check would notice.
  for (const tlb::Subtable &broken : {unknown, bad_width}) {
    const auto table =
        make_table(tlb::Body(1, 1, {tlb::index_subtable(0x41, 1, {{'a'}}), broken}));
    // The index subtable answers 0x41 before the chain reaches the broken one, so a fault matters
    // only to keys that get as far as it.
    EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}), one(1, {'a'}));
    EXPECT_EQ(lookup(*table, session(kSingleByte), {0x42}), broken_table());
  }
}

}  // namespace
}  // namespace lookup_test
