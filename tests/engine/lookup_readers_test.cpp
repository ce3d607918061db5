// The readers of QENINT_lookup: which key each character set's text gives,
// how many bytes it takes, and what it does with the end of the text. Keys
// are seen through a table that writes them back (lookup_fixture.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lookup_fixture.h"

namespace lookup_test {
namespace {

// One row of a reader test. The test tables fill these fields by position, so a new field belongs
// at the end with a default; put in the middle, it would shift the values of existing rows.
struct ReaderCase {
  const char *what;
  QENInfo info;
  Bytes text;
  // The exact status is part of the expectation: it separates a plain character from a composed or
  // paired one and from a probe that only looks.
  uint16_t status;
  // The key as a 32-bit number. Fewer key bytes leave the top zero, so 0x01C1 is expected in the
  // result area as C1 01 00 00.
  uint32_t key;
  // Bytes the character takes in the text. It is checked twice, as the return value and as the
  // distance the string pointer moved, and it is 0 for the probes.
  long consumed;
  // Rows that leave this out put no limit on the text, so there the reader has just the terminator
  // to stop it.
  uint16_t len = kNoLimit;
  // Either an option such as QEN_LOOKUP_PAIR or, for the group probe, the group number itself.
  uint16_t flags = 0;
};

// Runs the rows one by one and compares whole outcomes. Since the echo table answers any 32-bit
// key, a misread character still succeeds and prints the key it produced, which tells more than a
// bare failure.
void expect_keys(const std::vector<ReaderCase> &cases) {
  for (const ReaderCase &c : cases) {
    SCOPED_TRACE(c.what);
    // The table is rebuilt for each row because its search subtable holds that row's expected key.
    const auto table = make_table(key_echo_body(c.key));
    // A capacity of 8 leaves room for the 4-byte echoed key, so the size check never decides these
    // rows.
    EXPECT_EQ(lookup(*table, c.info, c.text, c.len, 8, c.flags),
              found(c.status, c.consumed, le32(c.key)))
        << "text " << hex_bytes(c.text) << ", expected key 0x" << std::hex
        << c.key;
  }
}

// Short names keep each row of the tables below readable on one line.
constexpr uint16_t ONE = QEN_LOOKUP_ONE;
constexpr uint16_t COMB = QEN_LOOKUP_COMBINED;
constexpr uint16_t PAIR = QEN_LOOKUP_PAIR;

// With group 0 in the session, a group byte in the text says how to read on. In 10 82 A0 the byte
// 82 leads, giving 0x1082A0 from three bytes. In 10 A0 the byte A0 does not lead, so the group is
// doubled in the key, 0x1010A0, though just two bytes are taken. That is the same shape of key as
// the longer form g g b gives. The extra bytes after many characters show that the reader stops in
// time.
TEST(VexorReader, FullFormsWithoutOptimizationGroup) {
  expect_keys({
      // ASCII
      {"space", vexor(), {0x20}, ONE, 0x20, 1},
      {"letter before more text", vexor(), {0x41, 0x42}, ONE, 0x41, 1},
      {"DEL", vexor(), {0x7F}, ONE, 0x7F, 1},
      // bare high bytes stand for themselves
      {"bare 0x80", vexor(), {0x80, 0x41}, ONE, 0x80, 1},
      {"bare 0xFF", vexor(), {0xFF}, ONE, 0xFF, 1},
      // single-byte groups
      {"group 1 high", vexor(), {0x01, 0xC1, 0x41}, ONE, 0x01C1, 2},
      {"group 1 low", vexor(), {0x01, 0x41}, ONE, 0x0141, 2},
      {"group 0x0F", vexor(), {0x0F, 0x80}, ONE, 0x0F80, 2},
      {"group 0x18 is single-byte", vexor(), {0x18, 0xC1, 0x41}, ONE, 0x18C1, 2},
      {"group 0x1F is single-byte", vexor(), {0x1F, 0xFF}, ONE, 0x1FFF, 2},
      // double-byte groups
      {"g l t", vexor(), {0x10, 0x82, 0xA0, 0x41}, ONE, 0x1082A0, 3},
      {"g g b", vexor(), {0x10, 0x10, 0xB1, 0x41}, ONE, 0x1010B1, 3},
      {"g b, b not a lead byte", vexor(), {0x10, 0xA0, 0x41}, ONE, 0x1010A0, 2},
      {"g b, b ASCII", vexor(), {0x10, 0x41, 0x42}, ONE, 0x1041, 2},
      {"group 0x11 lead", vexor(), {0x11, 0xA1, 0xFE}, ONE, 0x11A1FE, 3},
      {"group 0x11 non-lead", vexor(), {0x11, 0xA0, 0xFE}, ONE, 0x1111A0, 2},
      {"group 0x13 lead", vexor(), {0x13, 0xFE, 0xA1}, ONE, 0x13FEA1, 3},
      {"group 0x14 every byte leads", vexor(), {0x14, 0x41, 0x42}, ONE, 0x144142, 3},
      {"group 0x17 every byte leads", vexor(), {0x17, 0x20, 0xFF}, ONE, 0x1720FF, 3},
  });
}

// The session's group is put in front of a bare high byte: C1 in group 1 gives 0x01C1 from one
// byte, the same key as the written-out 01 C1 from two. Bytes below 0x80 get no group, and a group
// byte in the text overrides the session's.
TEST(VexorReader, SingleByteOptimizationGroupTakesBareHighBytes) {
  expect_keys({
      {"bare high byte", vexor(1), {0xC1, 0xC2}, ONE, 0x01C1, 1},
      {"bare 0x80", vexor(1), {0x80}, ONE, 0x0180, 1},
      {"ASCII stays itself", vexor(1), {0x41}, ONE, 0x41, 1},
      {"full form of the same group", vexor(1), {0x01, 0xC1}, ONE, 0x01C1, 2},
      {"other group", vexor(1), {0x02, 0xC1}, ONE, 0x02C1, 2},
      {"double-byte group byte", vexor(1), {0x10, 0x82, 0xA0}, ONE, 0x1082A0, 3},
      {"group 0x18", vexor(0x18), {0xC1}, ONE, 0x18C1, 1},
  });
}

// A bare high byte is first tested for being a lead byte of the session's group. In group 0x10, 82
// A0 gives 0x1082A0 from two bytes, while B1 gives 0x1010B1 from one. The rows sit on both sides
// of the lead ranges 81 to 9F and E0 to FC, so a bound that is off by one changes a key. ASCII is
// not tested this way, even in groups where a full form lets it lead.
TEST(VexorReader, DoubleByteOptimizationGroupTakesLeadAndTrail) {
  expect_keys({
      // lead bytes of group 0x10 take the next byte
      {"0x82 0xA0", vexor(0x10), {0x82, 0xA0, 0x41}, ONE, 0x1082A0, 2},
      {"first lead 0x81", vexor(0x10), {0x81, 0x41}, ONE, 0x108141, 2},
      {"0x9F", vexor(0x10), {0x9F, 0x40}, ONE, 0x109F40, 2},
      {"0xE0", vexor(0x10), {0xE0, 0x40}, ONE, 0x10E040, 2},
      {"last lead 0xFC", vexor(0x10), {0xFC, 0xFC}, ONE, 0x10FCFC, 2},
      // other high bytes are one-byte characters of the group
      {"0x80", vexor(0x10), {0x80, 0x41}, ONE, 0x101080, 1},
      {"0xA0", vexor(0x10), {0xA0, 0x41}, ONE, 0x1010A0, 1},
      {"0xB1", vexor(0x10), {0xB1}, ONE, 0x1010B1, 1},
      {"0xDF", vexor(0x10), {0xDF, 0x41}, ONE, 0x1010DF, 1},
      {"0xFD", vexor(0x10), {0xFD, 0x41}, ONE, 0x1010FD, 1},
      // full forms mean the same characters
      {"g g b", vexor(0x10), {0x10, 0x10, 0xB1}, ONE, 0x1010B1, 3},
      {"g l t", vexor(0x10), {0x10, 0x82, 0xA0}, ONE, 0x1082A0, 3},
      {"other group", vexor(0x10), {0x01, 0xC1}, ONE, 0x01C1, 2},
      {"ASCII", vexor(0x10), {0x41, 0x82}, ONE, 0x41, 1},
      // group 0x11
      {"0x11 lead", vexor(0x11), {0xA1, 0xA2}, ONE, 0x11A1A2, 2},
      {"0x11 0xFE", vexor(0x11), {0xFE, 0xA1}, ONE, 0x11FEA1, 2},
      {"0x11 non-lead 0xA0", vexor(0x11), {0xA0, 0xA1}, ONE, 0x1111A0, 1},
      {"0x11 non-lead 0xFF", vexor(0x11), {0xFF}, ONE, 0x1111FF, 1},
      // groups 0x14 to 0x17: every high byte leads, ASCII stays ASCII
      {"0x15 high", vexor(0x15), {0x80, 0x41}, ONE, 0x158041, 2},
      {"0x15 bare ASCII", vexor(0x15), {0x41, 0x42}, ONE, 0x41, 1},
      {"0x14 bare ASCII", vexor(0x14), {0x20}, ONE, 0x20, 1},
      {"0x15 full form", vexor(0x15), {0x15, 0x41, 0x42}, ONE, 0x154142, 3},
  });
}

// A non-zero Len admits the first character whole, so the bytes taken may exceed Len: Len 1 still
// reads 10 82 A0 and returns 3. Callers that subtract the return value from a remaining length
// have to allow for that.
TEST(VexorReader, LenNeverCutsACharacter) {
  expect_keys({
      {"Len 1, three bytes", vexor(), {0x10, 0x82, 0xA0}, ONE, 0x1082A0, 3, 1},
      {"Len 2, three bytes", vexor(), {0x10, 0x82, 0xA0}, ONE, 0x1082A0, 3, 2},
      {"Len 1, bare lead", vexor(0x10), {0x82, 0xA0}, ONE, 0x1082A0, 2, 1},
  });
}

TEST(VexorReader, SessionLeadByteTableDecidesWhatLeads) {
  // Only 0xB1 leads in group 0x10; every other byte is no lead byte.
  const auto leads = make_table(
      tlb::Body(1, 2, {tlb::index_subtable(0x10B1, 1, {{1}})}));
  // The session holds a bare pointer into the table block, so leads has to stay alive until the
  // last lookup. The table is asked with the group in the high byte and the text byte in the low
  // one. That is why 0x10B1 matches B1 in group 0x10, while 0x11A1 finds no entry and A1 becomes
  // 0x1111A1.
  const QENInfo info = session(kVexor, 0x10, leads->get());
  expect_keys({
      {"0xB1 now leads", info, {0xB1, 0x41}, ONE, 0x10B141, 2},
      {"0x82 no longer leads", info, {0x82, 0xA0}, ONE, 0x101082, 1},
      {"full form g b t", info, {0x10, 0xB1, 0x41}, ONE, 0x10B141, 3},
      {"full form g b", info, {0x10, 0x82, 0xA0}, ONE, 0x101082, 2},
      {"another group asks the table too", info, {0x11, 0xA1, 0xA1}, ONE, 0x1111A1, 2},
  });
}

// A kana from A6 to DD in group 0x10 looks ahead for DE or DF. Alone, B6 has the key 0x1010B6;
// with the mark it becomes 0x10B6DE, the mark taking the place of the last byte. Up to two group
// bytes may stand before the mark and count as consumed. If the look-ahead fails, whether on
// another character, a third group byte, the terminator or Len 1, the kana is returned alone and
// the bytes looked at stay unread.
TEST(VexorReader, SoundMarksJoinTheKanaBeforeThem) {
  const QENInfo k = vexor(0x10);
  expect_keys({
      // composing
      {"B6 DE", k, {0xB6, 0xDE}, COMB, 0x10B6DE, 2},
      {"B6 DF", k, {0xB6, 0xDF, 0x41}, COMB, 0x10B6DF, 2},
      {"lowest kana A6", k, {0xA6, 0xDE}, COMB, 0x10A6DE, 2},
      {"highest kana DD", k, {0xDD, 0xDF}, COMB, 0x10DDDF, 2},
      {"mark in full form", k, {0xB6, 0x10, 0x10, 0xDE}, COMB, 0x10B6DE, 4},
      {"mark after its group byte once", k, {0xB6, 0x10, 0xDE}, COMB, 0x10B6DE, 3},
      {"kana in full form", k, {0x10, 0x10, 0xB6, 0xDE}, COMB, 0x10B6DE, 4},
      {"kana as g b", k, {0x10, 0xB6, 0xDE}, COMB, 0x10B6DE, 3},
      {"Len 2 still composes", k, {0xB6, 0xDE}, COMB, 0x10B6DE, 2, 2},
      {"group 0x10 written out in a group 0 session", vexor(0),
       {0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE}, COMB, 0x10B6DE, 6},
      // not composing
      {"Len 1", k, {0xB6, 0xDE}, ONE, 0x1010B6, 1, 1},
      {"kana A5 below the range", k, {0xA5, 0xDE}, ONE, 0x1010A5, 1},
      {"DE itself above the range", k, {0xDE, 0xDE}, ONE, 0x1010DE, 1},
      {"no mark after", k, {0xB6, 0xDD}, ONE, 0x1010B6, 1},
      {"ASCII after", k, {0xB6, 0x41}, ONE, 0x1010B6, 1},
      {"double-byte after", k, {0xB6, 0x82, 0xA0}, ONE, 0x1010B6, 1},
      {"three group bytes", k, {0xB6, 0x10, 0x10, 0x10, 0xDE}, ONE, 0x1010B6, 1},
      {"double-byte character before", k, {0x82, 0xDE}, ONE, 0x1082DE, 2},
      {"group 0x11 kana", vexor(0x11), {0x11, 0x11, 0xB6, 0xDE}, ONE, 0x1111B6, 3},
      // the look-ahead stops at the terminator
      {"kana at the end", k, {0xB6}, ONE, 0x1010B6, 1},
      {"group byte then the end", k, {0xB6, 0x10}, ONE, 0x1010B6, 1},
      {"two group bytes then the end", k, {0xB6, 0x10, 0x10}, ONE, 0x1010B6, 1},
  });
}

TEST(VexorReader, OnlyAMarkOfTheKanaGroupJoinsTheKana) {
  // 0xDE and 0xDF are sound marks only in group 0x10; in another group they
  // are characters of their own, which must not vanish into the kana's key.
  const QENInfo k = vexor(0x10);
  // What DE means depends on its group, not on its value. In a group 1 session a bare DE is the
  // character 0x01DE, so the kana 10 10 B6 ends after three bytes. Written as 10 10 DE the mark
  // names its own group and joins, which takes all six bytes.
  expect_keys({
      {"0xDE of group 1 after a kana", k, {0xB6, 0x01, 0xDE}, ONE, 0x1010B6, 1},
      {"bare 0xDE in a group 1 session", vexor(1), {0x10, 0x10, 0xB6, 0xDE}, ONE, 0x1010B6,
       3},
      {"mark written g, g, m in a group 1 session", vexor(1), {0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE},
       COMB, 0x10B6DE, 6},
  });
}

// The first key is shifted left to make room for the second: by 8 bits for an ASCII character, by
// 16 for a group byte and its following byte. So 41 then 42 gives 0x4142, and 41 then 01 C1 gives
// 0x4101C1. When a three-byte key is shifted by 16 its group byte falls off the top: 0x1082A0 with
// 0x01C1 gives 0x82A001C1. Success is reported as QEN_LOOKUP_COMBINED, even when neither character
// is composed.
TEST(VexorReader, PairReadsTwoCharactersAsOneKey) {
  expect_keys({
      // second character ASCII
      {"A B", vexor(), {0x41, 0x42, 0x43}, COMB, 0x4142, 2, 2, PAIR},
      {"group 1 char, then ASCII", vexor(), {0x01, 0xC1, 0x42}, COMB, 0x01C142, 3, 2, PAIR},
      // second character with a group byte
      {"ASCII, then group 1 char", vexor(), {0x41, 0x01, 0xC1}, COMB, 0x4101C1, 3, 2, PAIR},
      {"two group 1 chars", vexor(), {0x01, 0x41, 0x02, 0x42}, COMB, 0x01410242, 4, 2, PAIR},
      // second character a bare byte of the session's group
      {"two bare group 1 chars", vexor(1), {0xC1, 0xC2}, COMB, 0x01C101C2, 2, 2, PAIR},
      // 32-bit shifts drop what leaves the top
      {"double-byte then ASCII", vexor(), {0x10, 0x82, 0xA0, 0x41}, COMB, 0x1082A041, 4, 2,
       PAIR},
      {"double-byte then group 1", vexor(), {0x10, 0x82, 0xA0, 0x01, 0xC1}, COMB,
       0x82A001C1, 5, 2, PAIR},
      {"bare double-byte then ASCII", vexor(0x10), {0x82, 0xA0, 0x41}, COMB, 0x1082A041, 3, 2,
       PAIR},
      // the second character is a group byte and one more byte
      {"ASCII, then g l of g l t", vexor(), {0x41, 0x10, 0x82, 0xA0}, COMB, 0x411082, 3, 2,
       PAIR},
      // a composed kana is the first character
      {"kana and mark, then ASCII", vexor(0x10), {0xB6, 0xDE, 0x41}, COMB, 0x10B6DE41, 3, 2,
       PAIR},
  });
}

// With no mark table there is no look-ahead, so a combining mark after a base stays in the text
// for the next call. Surrogates are not paired either: D800 DC00 gives 0xD800 and takes two bytes.
TEST(UnicodeReader, WithoutMarkTableEveryUnitStandsAlone) {
  const QENInfo u = session(kUnicode);
  expect_keys({
      {"ASCII unit", u, units({0x0041, 0x0042}), ONE, 0x0041, 2},
      {"high unit", u, units({0xFF21}), ONE, 0xFF21, 2},
      {"mark after a base", u, units({0x0041, 0x0301}), ONE, 0x0041, 2},
      {"high surrogate", u, units({0xD800, 0xDC00}), ONE, 0xD800, 2},
      {"low surrogate", u, units({0xDC00}), ONE, 0xDC00, 2},
  });
}

// The unit after the base is looked up in the mark table, and a mark goes into the low half of the
// key: 0041 0301 gives 0x00410301 from four bytes. The first unit is not itself tested, so a mark
// at the start of the text serves as the base of the mark after it.
TEST(UnicodeReader, WithMarkTableBaseAndOneMarkFormOneValue) {
  const QENInfo u = unicode_with_marks();
  expect_keys({
      {"base alone", u, units({0x0041}), ONE, 0x0041, 2},
      {"base then non-mark", u, units({0x0041, 0x0042}), ONE, 0x0041, 2},
      {"base and mark", u, units({0x0041, 0x0301}), ONE, 0x00410301, 4},
      {"base, mark, non-mark", u, units({0x0041, 0x0301, 0x0042}), ONE, 0x00410301, 4},
      {"lowest mark", u, units({0x0065, 0x0300}), ONE, 0x00650300, 4},
      {"highest mark", u, units({0x0065, 0x036F}), ONE, 0x0065036F, 4},
      {"just past the marks", u, units({0x0065, 0x0370}), ONE, 0x0065, 2},
      {"high base and high mark", u, units({0xFF21, 0xFE20}), ONE, 0xFF21FE20, 4},
      {"a mark first is a base", u, units({0x0301, 0x0302}), ONE, 0x03010302, 4},
  });
}

// Longer mark runs give unit sequences, seen through a sequence search whose
// entries name themselves.
TEST(UnicodeReader, WithMarkTableLongerRunsAreSequences) {
  // Two to five marks after the base. Each run is the beginning of the next one, so a reader that
  // stops early or a search that accepts a partial match would answer with another run's byte.
  const std::vector<std::vector<uint16_t>> runs = {
      {0x41, 0x301, 0x302},
      {0x41, 0x301, 0x302, 0x303},
      {0x41, 0x301, 0x302, 0x303, 0x304},
      {0x41, 0x301, 0x302, 0x303, 0x304, 0x305},
  };
  std::vector<tlb::SequenceEntry> entries;
  for (size_t i = 0; i < runs.size(); ++i) {
    // The entry names its run: three units answer A0, six answer A3. The cast is needed because
    // braces do not allow narrowing from size_t.
    entries.push_back({runs[i], {static_cast<uint8_t>(0xA0 + i)}});
  }
  const auto table =
      make_table(tlb::Body(1, 0, {tlb::sequence_search_subtable(1, entries)}));
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].size());
    Bytes text;
    for (uint16_t unit : runs[i]) {
      const Bytes u = units({unit});
      text.insert(text.end(), u.begin(), u.end());
    }
    // Text after the run proves that it is ended by a non-mark and not merely by the terminator;
    // this unit must not be counted in the consumed bytes.
    const Bytes after = units({0x0042});  // a base ends the run
    text.insert(text.end(), after.begin(), after.end());
    // Two bytes per unit of the run are expected, without the closing unit: 6 for the shortest
    // run, 12 for the longest.
    EXPECT_EQ(lookup(*table, unicode_with_marks(), text),
              one(static_cast<long>(2 * runs[i].size()),
                  {static_cast<uint8_t>(0xA0 + i)}));
  }
}

// Five marks are the limit. A sixth makes the whole character fail; it is not cut down to five
// marks or to the base.
TEST(UnicodeReader, SixMarksAreTooManyForOneCharacter) {
  // The table would answer the base 0x41, so a reader that fell back to the base alone would show
  // up as a success.
  const auto table = make_table(key_echo_body(0x41));
  // Unlike empty text, this reports two zero bytes as written; the area is filled with 0xEE
  // beforehand, so they really come from the call. The return value stays 0 and the string does
  // not move, so a loop that advances by the return value needs its own way past such a character.
  Outcome too_many;
  too_many.status = QEN_LOOKUP_NONE;
  too_many.result_bytes = 2;
  too_many.written = {0x00, 0x00};
  const QENInfo u = unicode_with_marks();
  EXPECT_EQ(lookup(*table, u, units({0x41, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305})),
            too_many);
  // Eight marks give the same outcome as six, so the result does not depend on how far the run
  // goes over the limit.
  EXPECT_EQ(lookup(*table, u,
                   units({0x41, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307})),
            too_many);
}

// The lead byte test uses the character set's group, but the group does not enter the key: 82 A0
// gives 0x82A0 here and 0x1082A0 in VEXOR text. Sound marks are not joined either, so B1 DE gives
// B1 alone and leaves DE for the next call.
TEST(PlatformDoubleByteReader, LeadBytesOfTheSetsGroupTakeATrailByte) {
  expect_keys({
      // code page 932: group 0x10
      {"932 lead", session(kCp932), {0x82, 0xA0, 0x41}, ONE, 0x82A0, 2},
      {"932 lead E0", session(kCp932), {0xE0, 0x40}, ONE, 0xE040, 2},
      {"932 half-width kana", session(kCp932), {0xB1, 0xDE}, ONE, 0xB1, 1},
      {"932 ASCII", session(kCp932), {0x41, 0x82}, ONE, 0x41, 1},
      {"932 lead, ASCII trail", session(kCp932), {0x81, 0x40}, ONE, 0x8140, 2},
      // CSID 97 reads like 932
      {"97 lead", session(kCp932Alias), {0x82, 0xA0}, ONE, 0x82A0, 2},
      {"97 kana", session(kCp932Alias), {0xB1}, ONE, 0xB1, 1},
      // code pages 949, 950, 936: groups 0x11 to 0x13
      {"949 lead", session(kCp949), {0xA1, 0xA2}, ONE, 0xA1A2, 2},
      {"949 last lead", session(kCp949), {0xFE, 0xFE}, ONE, 0xFEFE, 2},
      {"949 0x82 is no lead", session(kCp949), {0x82, 0xA0}, ONE, 0x82, 1},
      {"950 lead", session(kCp950), {0xA4, 0x40}, ONE, 0xA440, 2},
      {"950 0xA0 is no lead", session(kCp950), {0xA0, 0xA1}, ONE, 0xA0, 1},
      {"936 lead", session(kCp936), {0xB0, 0xA1}, ONE, 0xB0A1, 2},
      {"936 0xFF is no lead", session(kCp936), {0xFF, 0xA1}, ONE, 0xFF, 1},
  });
}

TEST(PlatformDoubleByteReader, SessionLeadByteTableDecidesWhatLeads) {
  const auto leads = make_table(
      tlb::Body(1, 2, {tlb::index_subtable(0x10B1, 1, {{1}})}));
  // The entry for 0x10B1 matches although the session's group is 0 and the text has no group byte:
  // the 0x10 comes from code page 932 itself. The key that is looked up afterwards is still
  // 0xB141, without the group.
  const QENInfo info = session(kCp932, 0, leads->get());
  expect_keys({
      {"0xB1 now leads", info, {0xB1, 0x41}, ONE, 0xB141, 2},
      {"0x82 no longer leads", info, {0x82, 0xA0}, ONE, 0x82, 1},
  });
}

TEST(PlatformDoubleByteReader, CapacityBelowThreeAsksOnlyForTheCharacterSize) {
  // The table's largest result is 1, yet a capacity of 2 is refused.
  const auto table = make_table(miss_body(1, 4));
  const auto leads = make_table(
      tlb::Body(1, 2, {tlb::index_subtable(0x10B1, 1, {{1}})}));
  const struct {
    const char *what;
    QENInfo info;
    Bytes text;
    uint16_t capacity;
    // The size of the character, which is reported even though the call is refused. The lead byte
    // test must therefore run before the capacity check, and the session's own table has to be
    // honoured there too.
    uint16_t occupied;
  } cases[] = {
      {"932 lead, capacity 2", session(kCp932), {0x82, 0xA0}, 2, 2},
      {"932 kana, capacity 2", session(kCp932), {0xB1}, 2, 1},
      {"932 ASCII, capacity 0", session(kCp932), {0x41}, 0, 1},
      {"97 lead, capacity 1", session(kCp932Alias), {0x82, 0xA0}, 1, 2},
      {"949 lead, capacity 2", session(kCp949), {0xA1, 0xA2}, 2, 2},
      {"949 0x82, capacity 2", session(kCp949), {0x82, 0xA0}, 2, 1},
      {"session table: 0xB1 leads", session(kCp932, 0, leads->get()), {0xB1, 0x41}, 2, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = lookup(*table, c.info, c.text, kNoLimit, c.capacity);
    // The call asks for 3 bytes, returns the character's size and leaves the string where it was,
    // so the caller can repeat it with a larger area.
    EXPECT_EQ(o, size_needed(3, c.occupied));
    // Comparing outcomes does not cover the result area, so a refused call that had already
    // written something needs this separate check.
    EXPECT_TRUE(o.area_untouched);
  }
  // At 3 the lookup goes ahead.
  EXPECT_EQ(lookup(*table, session(kCp932), {0x82, 0xA0}, kNoLimit, 3), one(2, {0x00}));
}

// Group bytes and lead bytes mean nothing in these sets. For CSID 300 the text 10 82 A0 gives the
// key 0x10 and one byte, where a VEXOR session would take all three.
TEST(SingleByteReader, EveryByteIsOneCharacter) {
  expect_keys({
      {"set 0 high", session(kSingleByte), {0xC1, 0xC2}, ONE, 0xC1, 1},
      {"set 0 ASCII", session(kSingleByte), {0x41, 0x42}, ONE, 0x41, 1},
      {"set 0 control byte", session(kSingleByte), {0x01, 0x10}, ONE, 0x01, 1},
      {"850 has a VEXOR group but one-byte text", session(kCp850), {0x82, 0xA0}, ONE, 0x82, 1},
      {"851", session(1), {0xFF}, ONE, 0xFF, 1},
      {"other CSID", session(300), {0x10, 0x82, 0xA0}, ONE, 0x10, 1},
  });
}

// The probes build a key without consuming text, so status is QEN_LOOKUP_PEEK and the pointer
// stays put. For the group probe Flags carries the group: 0x1234 shifted by 8 and cut to 16 bits
// is 0x3400, and with the byte 41 the key is 0x3441. Neither the terminator nor Len 0 stops a
// probe; the rows with empty text read the terminator itself as a key of zero.
TEST(Probes, LookAtTheTextWithoutMovingIt) {
  const uint16_t PEEK = QEN_LOOKUP_PEEK;
  const QENInfo group = session(QEN_CSID_GROUP_PROBE);
  const QENInfo unit = session(QEN_CSID_UNIT_PROBE);
  expect_keys({
      // group probe: (Flags << 8) AND 0xFFFF, OR the byte
      {"group 0x10", group, {0x82}, PEEK, 0x1082, 0, 1, 0x10},
      {"group 0x11", group, {0xA1, 0xA1}, PEEK, 0x11A1, 0, kNoLimit, 0x11},
      {"flags above 8 bits drop", group, {0x41}, PEEK, 0x3441, 0, 1, 0x1234},
      {"zero byte is a key too", group, {}, PEEK, 0x1000, 0, 1, 0x10},
      {"Len 0 is not examined", group, {0x82}, PEEK, 0x1082, 0, 0, 0x10},
      // unit probe: the unit as it is
      {"unit", unit, units({0x0301}), PEEK, 0x0301, 0, kNoLimit},
      {"high unit", unit, units({0xFE20}), PEEK, 0xFE20, 0, kNoLimit},
      {"zero unit", unit, {}, PEEK, 0x0000, 0, kNoLimit},
      {"unit probe, Len 0", unit, units({0x0041}), PEEK, 0x0041, 0, 0},
  });
}

// ---- nothing to read -------------------------------------------------------

TEST(Readers, EmptyTextAndLenZeroReadNothing) {
  // This table has an answer for key 0 and passes other keys through. A reader that took the
  // terminator for a character would therefore succeed, and only one that forms no key at all can
  // report QEN_LOOKUP_NONE with no result bytes.
  const auto table = make_table(key_echo_body(0));
  // It just has to be present: no row here gets as far as depending on which bytes lead.
  const auto leads = make_table(miss_body(1, 3));
  const struct {
    const char *what;
    QENInfo info;
    Bytes some_text;  // what Len 0 must not read
    uint16_t flags;
  } sets[] = {
      {"VEXOR", vexor(), {0x41}, 0},
      {"VEXOR group 0x10", vexor(0x10), {0x82, 0xA0}, 0},
      {"VEXOR pair", vexor(), {0x41, 0x42}, QEN_LOOKUP_PAIR},
      {"VEXOR with lead byte table", session(kVexor, 0x10, leads->get()), {0xB1, 0x41}, 0},
      {"Unicode", session(kUnicode), units({0x41}), 0},
      {"Unicode with marks", unicode_with_marks(), units({0x41, 0x301}), 0},
      {"932", session(kCp932), {0x82, 0xA0}, 0},
      {"949", session(kCp949), {0xA1, 0xA1}, 0},
      {"950", session(kCp950), {0xA1, 0xA1}, 0},
      {"936", session(kCp936), {0xA1, 0xA1}, 0},
      {"97", session(kCp932Alias), {0x82, 0xA0}, 0},
      {"single-byte", session(kSingleByte), {0x41}, 0},
      {"850", session(kCp850), {0xC1}, 0},
  };
  for (const auto &s : sets) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(lookup(*table, s.info, {}, kNoLimit, 8, s.flags), nothing_to_read());
    // The text is readable and would give a character, so Len 0 alone must stop the reader. The
    // probes are missing from this list because they ignore Len.
    EXPECT_EQ(lookup(*table, s.info, s.some_text, 0, 8, s.flags), nothing_to_read());
    // Even a capacity too small for the table: there is nothing to size.
    EXPECT_EQ(lookup(*table, s.info, {}, kNoLimit, 0, s.flags), nothing_to_read());
  }
}

// An incomplete character is not consumed, and its bytes are not returned as characters of their
// own. The same holds for a pair: 10 82 A0 with nothing after it returns 0, not 3, although its
// first character is whole. The text block ends right at the terminator, so a reader that steps
// over it leaves the allocation, which a memory checker can catch.
TEST(Readers, CharacterCutShortByTheTerminatorIsNothingToRead) {
  // Any key at all would be answered with a success, so a terminator taken as a trail byte, such
  // as 82 00 read as one character, would fail the comparison.
  const auto table = make_table(key_echo_body(0));
  const struct {
    const char *what;
    QENInfo info;
    Bytes text;
    uint16_t flags;
  } cases[] = {
      // group byte, then the end
      {"single-byte group byte", vexor(), {0x01}, 0},
      {"group byte 0x1F", vexor(), {0x1F}, 0},
      {"double-byte group byte", vexor(), {0x10}, 0},
      {"g l", vexor(), {0x10, 0x82}, 0},
      {"g g", vexor(), {0x10, 0x10}, 0},
      {"g l, group 0x14", vexor(), {0x14, 0x41}, 0},
      // bare lead byte of the optimization group, then the end
      {"bare lead 0x82", vexor(0x10), {0x82}, 0},
      {"bare lead 0xA1", vexor(0x11), {0xA1}, 0},
      {"bare high byte, group 0x15", vexor(0x15), {0x80}, 0},
      // a pair whose second character is missing or cut
      {"pair, second is the terminator", vexor(), {0x41}, QEN_LOOKUP_PAIR},
      {"pair, second is a group byte", vexor(), {0x41, 0x01}, QEN_LOOKUP_PAIR},
      {"pair after a full character", vexor(), {0x10, 0x82, 0xA0}, QEN_LOOKUP_PAIR},
      {"pair after a kana and mark", vexor(0x10), {0xB6, 0xDE}, QEN_LOOKUP_PAIR},
      // platform double-byte sets: a lead byte, then the end
      {"932", session(kCp932), {0x82}, 0},
      {"949", session(kCp949), {0xA1}, 0},
      {"950", session(kCp950), {0xA1}, 0},
      {"936", session(kCp936), {0xFE}, 0},
      {"97", session(kCp932Alias), {0xE0}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Capacity is ample here, so the outcome comes from the missing byte and not from the size of
    // the result area.
    EXPECT_EQ(lookup(*table, c.info, c.text, kNoLimit, 8, c.flags), nothing_to_read());
  }
}

}  // namespace
}  // namespace lookup_test
