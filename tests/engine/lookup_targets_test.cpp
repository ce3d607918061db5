// What a found target becomes in the result area: the format codes, VEXOR
// targets written for a target optimization group, the result-size probe,
// and translation mode (direction, target group, empty targets).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup_fixture.h"

namespace lookup_test {
namespace {

// One index subtable at 0x41 of the given width and target.
std::unique_ptr<TableBlock> one_target(uint8_t targ_info, uint8_t width, const Bytes &target,
                                       uint8_t failure_action = 0) {
  // LowVal and HighVal are both 0x41, so only that key finds the target. Callers pass a target of
  // exactly width bytes, the size the subtable records for an entry.
  return make_table(tlb::Body(targ_info, failure_action, {tlb::index_subtable(0x41, width, {target})}));
}

TEST(TargetFormats, CopyTheNamedNumberOfBytes) {
  // The width only spaces the entries; TargInfo decides how many bytes are copied. 0x01 copies one
  // byte of a two-byte target, and a code without a rule of its own copies as many bytes as its
  // low five bits say: 0x63 AND 0x1F = 3, 0x88 AND 0x1F = 8.
  const struct {
    const char *what;
    uint8_t targ_info;
    uint8_t width;
    Bytes target;
    Bytes result;
  } cases[] = {
      // fixed sizes, in stored order
      {"0x01", 0x01, 1, {0x9A}, {0x9A}},
      {"0x01 from a wider target", 0x01, 2, {0x9A, 0x9B}, {0x9A}},
      {"0x02", 0x02, 2, {0x12, 0x34}, {0x12, 0x34}},
      {"0x02 with a zero first byte", 0x02, 2, {0x00, 0x34}, {0x00, 0x34}},
      {"0x04", 0x04, 4, {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}},
      // numbers, low byte first as stored
      {"0x82", 0x82, 2, {0x34, 0x12}, {0x34, 0x12}},
      {"0x84", 0x84, 4, {0x78, 0x56, 0x34, 0x12}, {0x78, 0x56, 0x34, 0x12}},
      // zero-terminated strings
      {"0x25 string", 0x25, 6, {'a', 'b', 'c', 0, 'x', 'y'}, {'a', 'b', 'c'}},
      {"0x25 five bytes", 0x25, 6, {'a', 'b', 'c', 'd', 'e', 0}, {'a', 'b', 'c', 'd', 'e'}},
      {"0x25 empty", 0x25, 3, {0, 'x', 'y'}, {}},
      // any other code: TargInfo AND 0x1F bytes
      {"0x03", 0x03, 3, {1, 2, 3}, {1, 2, 3}},
      {"0x06", 0x06, 6, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"0x63", 0x63, 3, {1, 2, 3}, {1, 2, 3}},
      {"0x88", 0x88, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"0x00 writes nothing", 0x00, 1, {0x9A}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = one_target(c.targ_info, c.width, c.target);
    EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}, kNoLimit, 8), one(1, c.result));
  }
}

TEST(TargetFormats, Format24TakesEachSubtablesWidth) {
  // With 0x24 the number of bytes comes from the subtable that answers, so one table can hold
  // targets of 1, 2, 3, 4 and 8 bytes. Each subtable here holds a single key, so the key alone
  // tells which width applies.
  const auto table = make_table(tlb::Body(
      0x24, 0,
      {tlb::index_subtable(0x41, 1, {{0xA1}}),
       tlb::index_subtable(0x42, 2, {{0xB1, 0xB2}}),
       tlb::index_subtable(0x43, 4, {{0xC1, 0xC2, 0xC3, 0xC4}}),
       tlb::index_subtable(0x44, 3, {{0xD1, 0xD2, 0xD3}}),
       tlb::search_subtable(1, 8, {{0x45, {1, 2, 3, 4, 5, 6, 7, 8}}}),
       tlb::range_subtable(0x46, 0x46, 2, {0x00, 0x00})}));
  const QENInfo s = session(kSingleByte);
  EXPECT_EQ(lookup(*table, s, {0x41}), one(1, {0xA1}));
  EXPECT_EQ(lookup(*table, s, {0x42}), one(1, {0xB1, 0xB2}));
  EXPECT_EQ(lookup(*table, s, {0x43}), one(1, {0xC1, 0xC2, 0xC3, 0xC4}));
  EXPECT_EQ(lookup(*table, s, {0x44}), one(1, {0xD1, 0xD2, 0xD3}));
  // wider than 4 copies that many bytes too, when the capacity holds them
  EXPECT_EQ(lookup(*table, s, {0x45}, kNoLimit, 8), one(1, {1, 2, 3, 4, 5, 6, 7, 8}));
  // a zero target is still a target outside translation mode
  EXPECT_EQ(lookup(*table, s, {0x46}), one(1, {0x00, 0x00}));
}

// ---- VEXOR targets ----------------------------------------------------------

struct VexorTargetCase {
  const char *what;
  uint8_t targ_info;
  uint8_t group;  // the session's optimization group, the target group here
  Bytes target;
  Bytes result;
};

void expect_vexor_targets(const std::vector<VexorTargetCase> &cases) {
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = one_target(c.targ_info, static_cast<uint8_t>(c.target.size()), c.target);
    // The key 0x41 is ASCII and is read as one byte whatever the session's group is, so a change
    // of group affects only how the target is written.
    EXPECT_EQ(lookup(*table, vexor(c.group), {0x41}), one(1, c.result));
  }
}

TEST(VexorTargets, OneCharacterInTheShortFormOfTheTargetGroup) {
  // A group byte is dropped only where the character can still be told without it. In target group
  // 1, 01 C1 becomes C1, but 01 41 stays, because a bare 41 is ASCII. In group 0x10, 10 82 A0
  // becomes 82 A0 and 10 10 B1 becomes B1. Characters of other groups keep their full form.
  expect_vexor_targets({
      // ASCII
      {"ASCII", 0x43, 0, {0x41, 0, 0}, {0x41}},
      {"ASCII in a group 0x10 target", 0x43, 0x10, {0x41, 0, 0}, {0x41}},
      // no target group: full forms
      {"single-byte full form", 0x43, 0, {0x01, 0xC1, 0}, {0x01, 0xC1}},
      {"g l t", 0x43, 0, {0x10, 0x82, 0xA0}, {0x10, 0x82, 0xA0}},
      {"g g b", 0x43, 0, {0x10, 0x10, 0xB1}, {0x10, 0x10, 0xB1}},
      // single-byte target group
      {"group 1, b of 0x80 and above", 0x43, 1, {0x01, 0xC1, 0}, {0xC1}},
      {"group 1, b 0x80", 0x43, 1, {0x01, 0x80, 0}, {0x80}},
      {"group 1, b below 0x80", 0x43, 1, {0x01, 0x41, 0}, {0x01, 0x41}},
      {"another single-byte group", 0x43, 1, {0x02, 0xC1, 0}, {0x02, 0xC1}},
      {"double-byte group in a group 1 target", 0x43, 1, {0x10, 0x82, 0xA0},
       {0x10, 0x82, 0xA0}},
      // double-byte target group
      {"g l t loses g", 0x43, 0x10, {0x10, 0x82, 0xA0}, {0x82, 0xA0}},
      {"g l t with l 0x20", 0x43, 0x10, {0x10, 0x20, 0x41}, {0x20, 0x41}},
      {"g g b, b of 0x80 and above", 0x43, 0x10, {0x10, 0x10, 0xB1}, {0xB1}},
      {"g g b, b below 0x80", 0x43, 0x10, {0x10, 0x10, 0x41}, {0x10, 0x10, 0x41}},
      {"another double-byte group", 0x43, 0x10, {0x11, 0xA1, 0xA1}, {0x11, 0xA1, 0xA1}},
      {"single-byte group in a group 0x10 target", 0x43, 0x10, {0x01, 0xC1, 0},
       {0x01, 0xC1}},
      {"group 0x11 target", 0x43, 0x11, {0x11, 0xA1, 0xA2}, {0xA1, 0xA2}},
      {"group 0x11, g g b", 0x43, 0x11, {0x11, 0x11, 0xA0}, {0xA0}},
      // zero padding in front of the character
      {"padded ASCII", 0x43, 0, {0, 0, 0x41}, {0x41}},
      {"padded g b", 0x43, 0, {0, 0x01, 0xC1}, {0x01, 0xC1}},
      {"padded g b, short form", 0x43, 1, {0, 0x01, 0xC1}, {0xC1}},
      {"all padding", 0x43, 0, {0, 0, 0}, {}},
  });
}

TEST(VexorTargets, TwoAndThreeCharacters) {
  // Characters are taken one after the other, skipping zero bytes, and each is shortened by
  // itself. In the "three" case with group 1: skip 00, 01 C1 gives C1, skip 00 00, 41 stays, and
  // 10 10 B1 stays whole because its group is not 1. Format 0x44 takes up to two characters and
  // 0x45 up to three; running out early is no failure.
  expect_vexor_targets({
      {"two in 3-byte slots", 0x44, 0x10, {0, 0, 0x41, 0x10, 0x82, 0xA0}, {0x41, 0x82, 0xA0}},
      {"two short ones", 0x44, 1, {0x01, 0xC1, 0, 0x01, 0xC2, 0}, {0xC1, 0xC2}},
      {"two in two bytes", 0x44, 0, {0x41, 0x42}, {0x41, 0x42}},
      {"two, second missing", 0x44, 0, {0x41, 0, 0, 0, 0, 0}, {0x41}},
      {"three", 0x45, 1, {0, 0x01, 0xC1, 0, 0, 0x41, 0x10, 0x10, 0xB1},
       {0xC1, 0x41, 0x10, 0x10, 0xB1}},
      {"three ASCII", 0x45, 0, {0x41, 0x42, 0x43}, {0x41, 0x42, 0x43}},
      {"three, double-byte short", 0x45, 0x10, {0x10, 0x82, 0xA0, 0x10, 0x10, 0xB1, 0, 0, 0x41},
       {0x82, 0xA0, 0xB1, 0x41}},
      {"three, only one there", 0x45, 0, {0x41, 0, 0, 0, 0, 0, 0, 0, 0}, {0x41}},
      // a one-character target stops after the first
      {"one of two present", 0x43, 0, {0x41, 0x42, 0x43}, {0x41}},
  });
}

TEST(VexorTargets, TargetGroupIsTheSessionsWithoutTranslation) {
  // Outside translation mode the low byte of Flags is not the target group.
  const auto table = one_target(0x43, 3, {0x10, 0x82, 0xA0});
  // In both calls the low byte of Flags names another group than the session does. If it counted,
  // this call would lose its 0x10 and the next one would keep it.
  EXPECT_EQ(lookup(*table, vexor(0), {0x41}, kNoLimit, 8, 0x0010), one(1, {0x10, 0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, vexor(0x10), {0x41}, kNoLimit, 8, 0x0001), one(1, {0x82, 0xA0}));
}

// ---- result-size probe -----------------------------------------------------

TEST(ResultSizeProbe, TooSmallACapacityGivesTheNeededSizeAndTheCharacterSize) {
  const auto echo = make_table(key_echo_body(0));
  const struct {
    const char *what;
    uint8_t targ_info;
    QENInfo info;
    Bytes text;
    uint16_t capacity;
    // The largest size the format can give, not the size of the actual target; in these cases it
    // equals TargInfo AND 0x1F. Format 0x43 asks for 3 even where the short form of a character
    // takes 2.
    uint16_t needed;
    // Bytes the character takes in the source text, reported although nothing is written. The
    // group probe expects 0.
    uint16_t occupied;
    uint16_t flags = 0;
  } cases[] = {
      {"VEXOR g l t, capacity 0", 0x43, vexor(), {0x10, 0x82, 0xA0}, 0, 3, 3},
      {"VEXOR g l t, capacity 2", 0x43, vexor(), {0x10, 0x82, 0xA0}, 2, 3, 3},
      {"bare lead and trail", 0x43, vexor(0x10), {0x82, 0xA0}, 0, 3, 2},
      {"kana and mark", 0x43, vexor(0x10), {0xB6, 0xDE}, 0, 3, 2},
      {"pair", 0x44, vexor(), {0x01, 0xC1, 0x42}, 3, 4, 3, QEN_LOOKUP_PAIR},
      {"0x84", 0x84, vexor(), {0x41}, 2, 4, 1},
      {"0x25", 0x25, vexor(), {0x41}, 4, 5, 1},
      {"0x45", 0x45, vexor(), {0x41}, 4, 5, 1},
      {"0x24", 0x24, vexor(), {0x01, 0x41}, 3, 4, 2},
      {"Unicode unit", 0x02, session(kUnicode), units({0x41}), 1, 2, 2},
      {"Unicode base and mark", 0x02, unicode_with_marks(), units({0x41, 0x301}), 0, 2, 4},
      {"Unicode sequence", 0x02, unicode_with_marks(), units({0x41, 0x301, 0x302}), 0, 2, 6},
      {"single-byte", 0x04, session(kSingleByte), {0xC1}, 3, 4, 1},
      {"932 at 3 but below the table", 0x04, session(kCp932), {0x82, 0xA0}, 3, 4, 2},
      {"probe", 0x02, session(QEN_CSID_GROUP_PROBE), {0x82}, 1, 2, 0, 0x10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = make_table(tlb::Body(c.targ_info, 1, {tlb::range_subtable(0, 0xFFFFFFFF,
        static_cast<uint8_t>(std::max(1, c.targ_info & 0x1F)), {0x41})}));
    const Outcome o = lookup(*table, c.info, c.text, kNoLimit, c.capacity, c.flags);
    EXPECT_EQ(o, size_needed(c.needed, c.occupied));
    // A capacity that is too small must leave the area alone, since a partly written target could
    // be taken for a whole one.
    EXPECT_TRUE(o.area_untouched);
  }
  // The largest result itself is enough.
  EXPECT_EQ(lookup(*echo, vexor(), {0x10, 0x82, 0xA0}, kNoLimit, 4),
            one(3, le32(0x1082A0)));
}

// ---- translation mode -------------------------------------------------------

constexpr uint16_t XLATE = QEN_LOOKUP_XLATE;

TEST(TranslationMode, DirectionFollowsTheSessionsCharacterSet) {
  // The two directions of this table answer 0x41 differently, 'F' forward and 'R' 'V' back, so the
  // result shows which body was used.
  const auto table = block_of(cp932_vexor_table_bytes());
  // the table's own CSID: forward, main header at 326
  EXPECT_EQ(lookup(*table, session(kCp932), {0x41}, kNoLimit, 8, XLATE), one(1, {'F'}));
  // any other CSID: the direction named by XlateReverse
  EXPECT_EQ(lookup(*table, vexor(), {0x41}, kNoLimit, 8, XLATE), one(1, {'R', 'V'}));
  EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}, kNoLimit, 8, XLATE),
            one(1, {'R', 'V'}));
  // The alias does not count as the table's own CSID, so it selects the reverse direction like any
  // other number.
  EXPECT_EQ(lookup(*table, session(kCp932Alias), {0x41}, kNoLimit, 8, XLATE),
            one(1, {'R', 'V'}));
}

TEST(TranslationMode, TargetGroupIsTheLowByteOfFlags) {
  const auto table = block_of(cp932_vexor_table_bytes());
  // The session's own group (0x10) does not count in translation mode.
  const QENInfo cp932 = session(kCp932, 0x10);
  // Flags carries both the XLATE bit and the target group. Group 0x10 matches and shortens the
  // character; with 0 or 0x11 the full form stays, although the session has group 0x10.
  EXPECT_EQ(lookup(*table, cp932, {0x82, 0xA0}, kNoLimit, 8, XLATE | 0x10), one(2, {0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, cp932, {0xB1}, kNoLimit, 8, XLATE | 0x10), one(1, {0xB1}));
  EXPECT_EQ(lookup(*table, cp932, {0x82, 0xA0}, kNoLimit, 8, XLATE),
            one(2, {0x10, 0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, cp932, {0xB1}, kNoLimit, 8, XLATE), one(1, {0x10, 0x10, 0xB1}));
  EXPECT_EQ(lookup(*table, cp932, {0xB1}, kNoLimit, 8, XLATE | 0x11),
            one(1, {0x10, 0x10, 0xB1}));
}

TEST(TranslationMode, BackIntoTheDoubleByteSet) {
  const auto table = block_of(cp932_vexor_table_bytes());
  const QENInfo v = vexor(0x10);
  // The session's group 0x10 lets the short forms be read. Short and full forms name the same
  // character, so the targets agree and only the number of bytes read differs: 2 against 3 here, 1
  // against 3 for B1.
  EXPECT_EQ(lookup(*table, v, {0x82, 0xA0}, kNoLimit, 8, XLATE), one(2, {0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, v, {0x10, 0x82, 0xA0}, kNoLimit, 8, XLATE), one(3, {0x82, 0xA0}));
  EXPECT_EQ(lookup(*table, v, {0xB1}, kNoLimit, 8, XLATE), one(1, {0xB1}));
  EXPECT_EQ(lookup(*table, v, {0x10, 0x10, 0xB1}, kNoLimit, 8, XLATE), one(3, {0xB1}));
  // The group 1 character finds no target in this direction; its 2 bytes are still reported.
  EXPECT_EQ(lookup(*table, v, {0x01, 0xC1}, kNoLimit, 8, XLATE), no_target(2));
}

TEST(TranslationMode, ATargetThatWritesNothingOrStartsWithZeroIsNoTarget) {
  // The usual test looks at the first byte written: 00 01 under 0x02 is no target though its
  // second byte is set. Format 0x24 looks at the first two bytes instead, so 00 01 counts, while
  // 00 00 01 and a single 00 do not. A string or VEXOR target that writes nothing does not count
  // either.
  const struct {
    const char *what;
    uint8_t targ_info;
    uint8_t width;
    Bytes target;
    bool is_target;
    Bytes result;  // when it is a target
  } cases[] = {
      {"one zero byte", 0x01, 1, {0x00}, false, {}},
      {"non-zero byte", 0x01, 1, {0x61}, true, {0x61}},
      {"two bytes, first zero", 0x02, 2, {0x00, 0x01}, false, {}},
      {"0x84 zero low byte", 0x84, 4, {0x00, 0x01, 0x00, 0x00}, false, {}},
      {"0x24, 0x00 0x01", 0x24, 2, {0x00, 0x01}, true, {0x00, 0x01}},
      {"0x24, 0x00 0x00", 0x24, 2, {0x00, 0x00}, false, {}},
      {"0x24, one zero byte", 0x24, 1, {0x00}, false, {}},
      {"0x24, 0x00 0x00 0x01", 0x24, 3, {0x00, 0x00, 0x01}, false, {}},
      {"0x24, 'x' 0x00", 0x24, 2, {'x', 0x00}, true, {'x', 0x00}},
      {"empty string", 0x25, 3, {0x00, 'a', 'b'}, false, {}},
      {"string", 0x25, 3, {'a', 'b', 0x00}, true, {'a', 'b'}},
      {"VEXOR, all padding", 0x43, 3, {0, 0, 0}, false, {}},
      {"VEXOR, padded character", 0x43, 3, {0, 0, 0x61}, true, {0x61}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The same body serves both directions, so it does not matter which one the session picks. No
    // expected target is 0x41, so an echoed 0x41 shows that the target was turned down.
    const tlb::Body b = tlb::Body(c.targ_info, 1, {tlb::index_subtable(0x41, c.width, {c.target})});
    const auto table = block_of(tlb::table_bytes(tlb::translation_table(
        test_header(tlb::kSignatureT3, kSingleByte), "other", 300, b, b)));
    // failure action 1 echoes the character when the target does not count
    EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}, kNoLimit, 8, XLATE),
              one(1, c.is_target ? c.result : Bytes{0x41}));
    // outside translation mode the same body's target always counts
    const auto plain = make_table(b);
    const Outcome o = lookup(*plain, session(kSingleByte), {0x41}, kNoLimit, 8);
    EXPECT_EQ(o.status, QEN_LOOKUP_ONE);
    EXPECT_NE(o.written, Bytes{0x41}) << o;
  }
}

TEST(TranslationMode, NoTargetWithFailureActionZeroPutsTheCharacterBack) {
  // The target is a lone zero byte, which does not count in translation mode, and failure action 0
  // does not echo the character. The first lookup uses the table's own CSID and goes forward; 300
  // goes back, through the same body.
  const tlb::Body b = tlb::Body(0x01, 0, {tlb::index_subtable(0x41, 1, {{0x00}})});
  const auto table = block_of(tlb::table_bytes(
      tlb::translation_table(test_header(tlb::kSignatureT3, kSingleByte), "other", 300, b, b)));
  EXPECT_EQ(lookup(*table, session(kSingleByte), {0x41}, kNoLimit, 8, XLATE), no_target(1));
  EXPECT_EQ(lookup(*table, session(300), {0x41}, kNoLimit, 8, XLATE), no_target(1));
}

}  // namespace
}  // namespace lookup_test
