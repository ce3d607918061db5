// Tests of QEN_string_force_dov, the conversion between VEXOR text and the
// dov form (bare line ends, every other non-ASCII character as a count byte
// and its VEXOR bytes).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "conversion_fixture.h"
#include "sized_result.h"

namespace {

using namespace conversion_test;

// Every conversion goes through dov, which copies the text into an exact heap block, makes the
// engine call and packs status, reported size and target bytes into one Result that is compared
// whole. run_rows uses it for whole texts with just enough room, while LenAndRoom calls it
// directly with tight limits and character counts. Only the argument checks call the engine
// themselves, since dov cannot pass null for the text, size or session. RoundTrip ties the two
// directions together with one pair of byte strings.
constexpr uint16_t kFromVexor = QEN_DOV_FROM_VEXOR;
constexpr uint16_t kToVexor = QEN_DOV_TO_VEXOR;

struct Call {
  Bytes text;
  uint16_t len = kNoLimit;
  uint16_t size = 0;
  // False passes a null target. True with size 0 still passes a non-null pointer, to an empty
  // block, so the two kinds of size query can be told apart.
  bool target = true;
};

Result dov(const Call &c, uint16_t flags, uint8_t group = 0) {
  const QENInfo info = record(kVexor, group);
  const Text source(c.text);
  Target target(c.size, c.target);
  Result r;
  // The size goes in as the room in the target and comes back as the size of the result, so it
  // must be set before the call. It can come back larger than the room: 4 for a room of 2 when a
  // result is cut.
  r.size = c.size;
  r.status = QEN_string_force_dov(source.get(), c.len, target.get(), &r.size, flags, &info);
  r.target = target.bytes();
  return r;
}


// The whole text with its terminator, in a target of exactly that size.
struct Row {
  const char *name;
  Bytes text;
  Bytes expected;  // without the terminator
  // The session's group, which matters for bare bytes: in group 0x10 the bytes 0x82 0xA0 are one
  // character and get the count 2, while in group 1 a bare 0x82 is a character alone and gets the
  // count 1.
  uint8_t group = 0;
};

void run_rows(const std::vector<Row> &rows, uint16_t flags) {
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    const auto n = static_cast<uint16_t>(r.expected.size());
    // The room includes the terminator but the reported size does not: 'x' 0x02 0xC1 'y' becomes 5
    // bytes, is given 6 and must report 5.
    EXPECT_EQ(dov({r.text, kNoLimit, static_cast<uint16_t>(n + 1)}, flags, r.group),
              ok(n, cat({r.expected, {0}})))
        << "text " << hex(r.text);
  }
}

TEST(StringForceDov, RejectsMissingArgumentsAndFlags) {
  const QENInfo info = record(kVexor);
  const Text text(str("ab"));
  uint8_t buffer[4];
  uint16_t size = 4;
  EXPECT_EQ(QEN_string_force_dov(nullptr, kNoLimit, buffer, &size, kFromVexor, &info),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_string_force_dov(text.get(), kNoLimit, buffer, nullptr, kFromVexor, &info),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_string_force_dov(text.get(), kNoLimit, buffer, &size, kFromVexor, nullptr),
            QEN_ERR_BAD_ARG);
  // A null target is an error here because the size is 4; with size 0 it is a size query, as
  // LenAndRoom shows.
  EXPECT_EQ(QEN_string_force_dov(text.get(), kNoLimit, nullptr, &size, kFromVexor, &info),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(size, 4);
  // None of these values names a direction. 0xFFFC sets every bit except the low two and must
  // still be rejected, with size and target left as they were.
  for (uint16_t flags : {0x0000, 0x0004, 0xFFFC}) {
    SCOPED_TRACE(hex16(flags));
    EXPECT_EQ(dov({str("ab"), kNoLimit, 3}, flags), (Result{QEN_ERR_BAD_ARG, 3, free_bytes(3)}));
  }
}

// The count covers the group byte too, so 0x02 0xC1 becomes 0x02 0x02 0xC1. Line ends have two
// VEXOR spellings, 0x01 0x0D and 0x0F 0x2D, and both shrink to a bare 0x0D.
TEST(StringForceDov, FromVexor) {
  run_rows(
      {
          {"ASCII", str("a b~"), str("a b~")},
          {"line ends", {0x01, 0x0D, 0x0F, 0x2A, 0x0F, 0x2D, 0x01, 0x0A}, {0x0D, 0x0A, 0x0D, 0x0A}},
          {"group character", {'x', 0x02, 0xC1, 'y'}, {'x', 0x02, 0x02, 0xC1, 'y'}},
          {"other 0x0F pairs take a count", {0x0F, 0x29, 0x0F, 0x2C}, {0x02, 0x0F, 0x29, 0x02, 0x0F, 0x2C}},
          {"other 0x01 pairs take a count", {0x01, 0x09, 0x01, 0x82}, {0x02, 0x01, 0x09, 0x02, 0x01, 0x82}},
          {"double-byte character", {0x10, 0x82, 0xA0}, {0x03, 0x10, 0x82, 0xA0}},
          {"one-byte character of group 16", {0x10, 0x10, 0xB1}, {0x03, 0x10, 0x10, 0xB1}},
          {"bare byte of group 1", {0x82, 'a'}, {0x01, 0x82, 'a'}, 1},
          {"bare double-byte character", {0x82, 0xA0, 0xB1}, {0x02, 0x82, 0xA0, 0x01, 0xB1}, 0x10},
          // A character cut short by the terminator is left out.
          {"group byte before the terminator", {'A', 0x01}, {'A'}},
          {"line-end escape before the terminator", {'A', 0x0F}, {'A'}},
          {"lead byte before the terminator", {'A', 0x10, 0x82}, {'A'}},
          {"bare lead byte before the terminator", {'A', 0x82}, {'A'}, 0x10},
      },
      kFromVexor);
  // Both directions asked for: from VEXOR.
  run_rows({{"both bits", {0x01, 0x0D, 0x02, 0xC1}, {0x0D, 0x02, 0x02, 0xC1}}},
           kFromVexor | kToVexor);
}

// A control byte or a byte escaped by 0x01 is written as 0x0F and the byte plus 0x20, kept to 8
// bits: 0x0D gives 0x2D, and 0xF0 wraps to 0x10. From 0x02 up, the tested lead bytes are counts,
// and a count that runs into the terminator drops its whole character.
TEST(StringForceDov, ToVexor) {
  run_rows(
      {
          {"ASCII", str("a b~"), str("a b~")},
          {"control bytes", {0x0D, 0x0A, 0x09, 0x0C}, {0x0F, 0x2D, 0x0F, 0x2A, 0x0F, 0x29, 0x0F, 0x2C}},
          {"escaped byte", {0x01, 0x41, 0x01, 0xF0}, {0x0F, 0x61, 0x0F, 0x10}},
          {"counted characters", {0x02, 0x02, 0xC1, 'x', 0x03, 0x10, 0x82, 0xA0},
           {0x02, 0xC1, 'x', 0x10, 0x82, 0xA0}},
          {"count above 3", {0x04, 0x10, 0x82, 0xA0, 'z', 'y'}, {0x10, 0x82, 0xA0, 'z', 'y'}},
          // Counted bytes are copied whatever they are.
          {"count over line ends", {0x02, 0x0D, 0x0A}, {0x0D, 0x0A}},
          // Nothing past the terminator.
          {"escape before the terminator", {'A', 0x01}, {'A'}},
          {"count reaching the terminator", {'X', 0x04, 'a', 'b'}, {'X'}},
          {"count of 2 with one byte", {'X', 0x02, 0xC1}, {'X'}},
      },
      kToVexor);
}

TEST(StringForceDov, RoundTrip) {
  // Line ends are spelled with 0x0F because that is the form written on the way back; 0x01 0x0D
  // would return as 0x0F 0x2D. The pair 0x0F 0x29 survives because it travels as a counted
  // character, not as a bare 0x09.
  const Bytes vexor{'A', 0x0F, 0x2D, 0x0F, 0x2A, 0x02, 0xC1, 0x10, 0x82, 0xA0,
                    0x10, 0x10, 0xB1, 0x0F, 0x29, 'z'};
  const Bytes form{'A', 0x0D, 0x0A, 0x02, 0x02, 0xC1, 0x03, 0x10, 0x82, 0xA0,
                   0x03, 0x10, 0x10, 0xB1, 0x02, 0x0F, 0x29, 'z'};
  run_rows({{"there", vexor, form}}, kFromVexor);
  run_rows({{"back", form, vexor}}, kToVexor);
}

// When the text ends at its terminator, the last byte of room is kept for it: 0x10 0x82 0xA0 with
// room 2 gives 0x03 and 0. When Len stops the call first, no terminator is written and both bytes
// hold data, 0x03 0x10. The reported size is 4 either way.
TEST(StringForceDov, LenAndRoom) {
  struct Case {
    const char *name;
    uint16_t flags;
    Call call;
    Result expected;
  } cases[] = {
      // Len counts characters: an ASCII run takes one per byte.
      {"Len, from VEXOR", kFromVexor, {{'a', 'b', 0x01, 0x0D, 'c'}, 3, 3}, ok(3, {'a', 'b', 0x0D})},
      {"Len, to VEXOR", kToVexor, {{0x0D, 'a', 'b', 0x02, 0x02, 0xC1}, 2, 3}, ok(3, {0x0F, 0x2D, 'a'})},
      {"Len, counted character", kToVexor, {{0x02, 0x02, 0xC1, 'x'}, 1, 2}, ok(2, {0x02, 0xC1})},
      // Results are cut at a byte boundary.
      {"count byte and part", kFromVexor, {{0x10, 0x82, 0xA0}, 1, 2}, cut(4, {0x03, 0x10})},
      {"count byte only, terminated", kFromVexor, {{0x10, 0x82, 0xA0}, kNoLimit, 2}, cut(4, {0x03, 0})},
      {"escape cut", kToVexor, {{0x0D}, 1, 1}, cut(2, {0x0F})},
      {"escape cut, terminated", kToVexor, {{0x0D, 'a'}, kNoLimit, 2}, cut(3, {0x0F, 0})},
      {"counted bytes cut", kToVexor, {{0x02, 0x02, 0xC1, 'x'}, kNoLimit, 2}, cut(3, {0x02, 0})},
      {"ASCII cut", kFromVexor, {str("abc"), kNoLimit, 3}, cut(3, {'a', 'b', 0})},
      {"room for the terminator only", kFromVexor, {str("abc"), kNoLimit, 1}, cut(3, {0})},
      // A terminator that has no room is not written: the call measures.
      {"size query", kFromVexor, {{0x02, 0xC1, 'a'}, kNoLimit, 0, false}, ok(4, {})},
      {"size query with a target", kToVexor, {{0x0D, 'a'}, kNoLimit, 0}, ok(3, {})},
      {"size 0 without a terminator", kToVexor, {{0x0D, 'a'}, 2, 0}, cut(3, {})},
      {"empty", kFromVexor, {{}, kNoLimit, 1}, ok(0, {0})},
      {"Len 0", kToVexor, {str("a"), 0, 1}, ok(0, {kFree})},
      {"Len beyond the text", kFromVexor, {{0x02, 0xC1}, 100, 3}, ok(3, {0x02, 0x02, 0xC1})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The group stays at its default of 0, so the non-ASCII characters in these texts carry their
    // own group bytes.
    EXPECT_EQ(dov(c.call, c.flags), c.expected) << "text " << hex(c.call.text);
  }
}

}  // namespace
