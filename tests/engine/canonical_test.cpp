// Tests of QEN_canonical, which rewrites VEXOR text written for one
// optimization group into the form for another.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "conversion_fixture.h"
#include "sized_result.h"

namespace {

using namespace conversion_test;


Result canonical(const Bytes &text, uint16_t len, const QENInfo &from, uint16_t size,
                 const QENInfo &to, bool target_present = true) {
  const Text source(text);
  Target target(size, target_present);
  Result r;
  r.size = size;
  r.status = QEN_canonical(source.get(), len, &from, target.get(), &r.size, &to);
  r.target = target.bytes();
  return r;
}

QENInfo vexor(uint8_t group, void *lead_byte_table = nullptr) {
  QENInfo info = record(kVexor, group);
  info.LeadByteTable = lead_byte_table;
  return info;
}

// Under this session table 0x82 and 0xB2 are the lead bytes of group 16;
// the built-in rule differs on 0xB2 and 0xE0.
TableBlock &own_leads() {
  static auto table = lead_byte_table({0x82, 0xB2});
  return *table;
}

struct Row {
  const char *name;
  uint8_t from;
  uint8_t to;
  Bytes text;
  Bytes expected;  // without the terminator
  bool own_lead_bytes = false;
};

TEST(Canonical, RewritesTheFormOfEachGroup) {
  const std::vector<Row> rows = {
      {"bare group-1 byte gets its group byte", 1, 0, {0x41, 0x82}, {0x41, 0x01, 0x82}},
      {"group-1 character loses its group byte", 0, 1, {0x01, 0x82}, {0x82}},
      {"but not before ASCII", 0, 1, {0x01, 0x41, 0x01, 0x7F}, {0x01, 0x41, 0x01, 0x7F}},
      // Bare, the control byte would read as a group byte of its own.
      {"nor before a control byte", 0, 1, {0x01, 0x0D, 'a'}, {0x01, 0x0D, 'a'}},
      {"nor a one-byte character of group 16 that is ASCII", 0, 0x10, {0x10, 0x10, 0x41},
       {0x10, 0x10, 0x41}},
      {"other groups pass", 0, 1, {0x02, 0xC1, 0x0D, 0x41, 0x18, 0x99}, {0x02, 0xC1, 0x0D, 0x41, 0x18, 0x99}},
      {"ASCII passes", 1, 0, str("Hello, world~"), str("Hello, world~")},
      // The same group on both sides turns every character of it around.
      {"same group", 1, 1, {0x82, 0x01, 0xE9, 'a'}, {0x01, 0x82, 0xE9, 'a'}},
      {"group 1 to group 16", 1, 0x10, {0x82, 0x10, 0x82, 0xA0, 0x10, 0x10, 0xB1},
       {0x01, 0x82, 0x82, 0xA0, 0xB1}},
      {"group 16 to group 1", 0x10, 1, {0x82, 0xA0, 0xB1, 0x01, 0x82},
       {0x10, 0x82, 0xA0, 0x10, 0x10, 0xB1, 0x82}},
      // Group 16 with the built-in lead bytes.
      {"one-byte character gets both group bytes", 0x10, 0, {0xB1}, {0x10, 0x10, 0xB1}},
      {"double-byte character gets one", 0x10, 0, {0x82, 0xA0}, {0x10, 0x82, 0xA0}},
      {"built-in lead bytes", 0x10, 0, {0xB2, 0x41, 0xE0, 0x40}, {0x10, 0x10, 0xB2, 0x41, 0x10, 0xE0, 0x40}},
      {"both group bytes dropped", 0, 0x10, {0x10, 0x10, 0xB1}, {0xB1}},
      {"one group byte dropped", 0, 0x10, {0x10, 0x82, 0xA0}, {0x82, 0xA0}},
      {"explicit form of group 16 passes to group 0", 0x10, 0, {0x10, 0x10, 0xB1, 0x10, 0x82, 0xA0},
       {0x10, 0x10, 0xB1, 0x10, 0x82, 0xA0}},
      // The source record's lead byte table decides what a bare byte is.
      {"own lead bytes: one-byte character", 0x10, 0, {0xB1}, {0x10, 0x10, 0xB1}, true},
      {"own lead bytes: double-byte character", 0x10, 0, {0x82, 0xA0}, {0x10, 0x82, 0xA0}, true},
      {"own lead bytes differ", 0x10, 0, {0xB2, 0x41, 0xE0, 0x40}, {0x10, 0xB2, 0x41, 0x10, 0x10, 0xE0, 0x40}, true},
      // A character cut short by the terminator is left out.
      {"group byte before the terminator", 0, 1, {0x41, 0x01}, {0x41}},
      {"0x10 before the terminator", 0, 0x10, {0x41, 0x10}, {0x41}},
      {"0x10 0x10 before the terminator", 0, 0x10, {0x41, 0x10, 0x10}, {0x41}},
      {"0x10 and a lead byte", 0, 0, {0x41, 0x10, 0x82}, {0x41}},
      {"bare lead byte", 0x10, 0, {0x41, 0x82}, {0x41}},
      // A target group that is no group byte matches a bare byte, which has
      // no group byte to lose.
      {"bare byte equal to the target group", 0, 0x82, {0x82, 0x82, 0x82, 0xC0}, {0x82, 0x82, 0x82, 0xC0}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    const auto n = static_cast<uint16_t>(r.expected.size());
    EXPECT_EQ(canonical(r.text, kNoLimit, vexor(r.from, r.own_lead_bytes ? own_leads().get() : nullptr),
                        static_cast<uint16_t>(n + 1), vexor(r.to)),
              ok(n, cat({r.expected, {0}})))
        << "text " << hex(r.text) << ", group " << unsigned{r.from} << " to " << unsigned{r.to};
  }
}

TEST(Canonical, LenAndRoom) {
  const QENInfo one = vexor(1);
  const QENInfo zero = vexor(0);
  struct Case {
    const char *name;
    Bytes text;
    uint16_t len;
    uint16_t size;
    bool target;
    Result expected;
  } cases[] = {
      {"Len counts characters", {0x82, 0x82, 0x82}, 2, 4, true, ok(4, {0x01, 0x82, 0x01, 0x82})},
      {"Len counts ASCII bytes", {'a', 'b', 0x82, 'c'}, 3, 4, true, ok(4, {'a', 'b', 0x01, 0x82})},
      {"exact fit", {0x82}, kNoLimit, 3, true, ok(2, {0x01, 0x82, 0})},
      // A character that does not fit is left out whole.
      {"left out, later one written", {0x82, 'A'}, 2, 1, true, cut(3, {'A'})},
      {"left out, terminator written", {0x82}, kNoLimit, 2, true, cut(2, {0, kFree})},
      {"ASCII cut at a byte", str("abc"), kNoLimit, 3, true, cut(3, {'a', 'b', 0})},
      {"room for the terminator only", str("abc"), kNoLimit, 1, true, cut(3, {0})},
      // With no room at all the size needed is reported as a cut.
      {"size 0, no target", {0x82, 'a'}, kNoLimit, 0, false, cut(3, {})},
      {"size 0 with a target", {0x82, 'a'}, kNoLimit, 0, true, cut(3, {})},
      {"size 0, empty text", {}, kNoLimit, 0, true, ok(0, {})},
      {"size 0, no terminator", {0x82, 'a'}, 2, 0, false, cut(3, {})},
      {"Len 0", {0x82}, 0, 1, true, ok(0, {kFree})},
      {"Len beyond the text", {0x82, 'a'}, 100, 3, true, ok(3, {0x01, 0x82, 'a'})},
      {"empty", {}, kNoLimit, 1, true, ok(0, {0})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canonical(c.text, c.len, one, c.size, zero, c.target), c.expected);
  }
}

TEST(Canonical, RejectsBadArguments) {
  const QENInfo from = vexor(1);
  const QENInfo to = vexor(0);
  QENInfo other_set = to;
  other_set.CSID = kCp850;
  const Text text(Bytes{0x82});
  uint8_t buffer[3] = {kFree, kFree, kFree};
  uint16_t size = 3;
  EXPECT_EQ(QEN_canonical(nullptr, kNoLimit, &from, buffer, &size, &to), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_canonical(text.get(), kNoLimit, nullptr, buffer, &size, &to), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_canonical(text.get(), kNoLimit, &from, buffer, &size, nullptr), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_canonical(text.get(), kNoLimit, &from, buffer, nullptr, &to), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_canonical(text.get(), kNoLimit, &from, nullptr, &size, &to), QEN_ERR_BAD_ARG);
  EXPECT_EQ(QEN_canonical(text.get(), kNoLimit, &from, buffer, &size, &other_set),
            QEN_ERR_BAD_ARG);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(Bytes(buffer, buffer + 3), free_bytes(3));
  // Equal CSIDs of any character set are accepted.
  QENInfo a = record(kCp850, 1);
  QENInfo b = record(kCp850, 0);
  EXPECT_EQ(canonical({0x82}, kNoLimit, a, 3, b), ok(2, {0x01, 0x82, 0}));
}

}  // namespace
