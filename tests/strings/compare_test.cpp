// Code-unit comparison, plain and bounded, through both string forms. Every
// string lies in a heap block of exactly its size; the bounded cases also
// hand over strings without a terminator, so that a look past the count
// shows up in the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "collation_fixture.h"

namespace {

using xostr::testing::Form;
using xostr::testing::HeapText;
using xostr::testing::Text;
using xostr::testing::hex;

constexpr int16_t kUnset = 0x5A5A;

class CodeUnitCompare : public ::testing::TestWithParam<Form> {
 protected:
  CodeUnitCompare() { info_.CSID = form().csid; }
  const Form &form() const { return GetParam(); }
  xotSTRHStr session() { return xostr::testing::handle(info_); }
  bool wide() const { return form().width == 2; }

  int16_t cmp(const Text &a, const Text &b) {
    HeapText s1(form(), a), s2(form(), b);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRCmp(session(), s1.data(), s2.data(), &result), XOSTR_OK);
    return result;
  }
  int16_t ncmp(const Text &a, const Text &b, xotSTRSizeT count, bool terminated = true) {
    HeapText s1(form(), a, terminated), s2(form(), b, terminated);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRnCmp(session(), s1.data(), s2.data(), count, &result), XOSTR_OK);
    return result;
  }

  QENInfo info_{};
};

struct Case {
  Text a, b;
  int16_t expected;
  bool wide_only = false;  // units that a byte string cannot hold
};

TEST_P(CodeUnitCompare, OrdersByUnsignedUnitValue) {
  const Case cases[] = {
      // first difference decides, the result is exactly -1, 0 or 1
      {u"abc", u"abd", -1},
      {u"abd", u"abc", 1},
      {u"abc", u"abc", 0},
      {u"a", u"z", -1},
      {u"z", u"a", 1},
      {u"Zb", u"aa", -1},  // code order: capitals before small letters
      // a prefix sorts first
      {u"ab", u"abc", -1},
      {u"abc", u"ab", 1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"a", u"", 1},
      // units of 0x80 and above are unsigned, not negative
      {u"\u00e9", u"z", 1},
      {u"z", u"\u00e9", -1},
      {u"\u00ff", u"\u0001", 1},
      {u"a\u0080", u"a\u007f", 1},
      {u"\u00e9\u00e9", u"\u00e9\u00e9", 0},
      // 16-bit units compare as whole unsigned 16-bit numbers
      {u"\u8000", u"\u7fff", 1, true},
      {u"\uffff", u"\u0100", 1, true},
      {u"\u0100", u"\u00ff", 1, true},
      {u"\u0141", u"\u0161", -1, true},
      {u"\u0041\uffff", u"\u0041\u0100", 1, true},
  };
  for (const Case &c : cases) {
    if (c.wide_only && !wide()) continue;
    SCOPED_TRACE(hex(c.a) + " against " + hex(c.b));
    EXPECT_EQ(cmp(c.a, c.b), c.expected);
  }
}

struct BoundedCase {
  Text a, b;
  xotSTRSizeT count;
  int16_t expected;
  bool wide_only = false;
};

TEST_P(CodeUnitCompare, BoundedCompareStopsAtTheCount) {
  const BoundedCase cases[] = {
      // the difference lies beyond the count
      {u"abX", u"abY", 2, 0},
      {u"abX", u"abY", 3, -1},
      {u"abY", u"abX", 3, 1},
      {u"abX", u"abY", 1, 0},
      {u"abX", u"abY", 0xFFFF, -1},
      // a difference within the count decides
      {u"aX", u"bX", 1, -1},
      {u"b", u"a", 1, 1},
      // the strings end within the count
      {u"ab", u"ab", 5, 0},
      {u"ab", u"abc", 5, -1},
      {u"abc", u"ab", 5, 1},
      {u"ab", u"abc", 2, 0},
      {u"", u"", 1, 0},
      {u"", u"a", 1, -1},
      // unsigned units
      {u"\u00e9", u"z", 1, 1},
      {u"a\u00e9", u"az", 2, 1},
      {u"\u8000", u"\u7fff", 1, 1, true},
      {u"x\uffff", u"x\u0001", 2, 1, true},
  };
  for (const BoundedCase &c : cases) {
    if (c.wide_only && !wide()) continue;
    SCOPED_TRACE(hex(c.a) + " against " + hex(c.b) + ", count " + std::to_string(c.count));
    EXPECT_EQ(ncmp(c.a, c.b, c.count), c.expected);
  }
}

TEST_P(CodeUnitCompare, BoundedCompareReadsNothingPastTheCount) {
  // Strings of exactly `count` units with no terminator after them: any read
  // past the count leaves the block.
  const BoundedCase cases[] = {
      {u"abc", u"abc", 3, 0},
      {u"abc", u"abd", 3, -1},
      {u"abd", u"abc", 3, 1},
      {u"abc", u"abc", 1, 0},
      {u"\u00e9", u"\u00e9", 1, 0},
      {u"\u00e9", u"e", 1, 1},
  };
  for (const BoundedCase &c : cases) {
    SCOPED_TRACE(hex(c.a) + " against " + hex(c.b) + ", count " + std::to_string(c.count));
    HeapText s1(form(), c.a.substr(0, c.count), false), s2(form(), c.b.substr(0, c.count), false);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRnCmp(session(), s1.data(), s2.data(), c.count, &result), XOSTR_OK);
    EXPECT_EQ(result, c.expected);
  }
}

TEST_P(CodeUnitCompare, ZeroCountIsEqualWithoutReadingEitherString) {
  // Addresses just past the end of two blocks: any read there is caught.
  HeapText x(form(), u"x", false), y(form(), u"y", false);
  int16_t result = kUnset;
  EXPECT_EQ(xoSTRnCmp(session(), x.end(), y.end(), 0, &result), XOSTR_OK);
  EXPECT_EQ(result, 0);
  HeapText a(form(), u"a"), b(form(), u"b");
  result = kUnset;
  EXPECT_EQ(xoSTRnCmp(session(), a.data(), b.data(), 0, &result), XOSTR_OK);
  EXPECT_EQ(result, 0);
}

TEST_P(CodeUnitCompare, AbsentReferencesFailWithNothingStored) {
  HeapText a(form(), u"a"), b(form(), u"b");
  int16_t result = kUnset;
  EXPECT_EQ(xoSTRCmp(0, a.data(), b.data(), &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCmp(session(), a.data(), nullptr, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRCmp(session(), a.data(), b.data(), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCmp(0, a.data(), b.data(), 1, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCmp(session(), nullptr, b.data(), 1, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCmp(session(), a.data(), b.data(), 1, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(result, kUnset);
}

INSTANTIATE_TEST_SUITE_P(BothForms, CodeUnitCompare,
                         ::testing::ValuesIn(xostr::testing::kForms),
                         xostr::testing::form_name);

// Only CSID 160 compares 16-bit units: the same bytes give the opposite
// answer in every other session.
TEST(CodeUnitCompareForm, OnlyCsid160ComparesSixteenBitUnits) {
  // As bytes, 'b' against 'a'; as 16-bit units, 0x0062 against 0x0161 on a
  // little-endian host (the high byte decides), or 0x6200 against 0x6101.
  const unsigned char s1[] = {'b', 0x00, 0, 0};
  const unsigned char s2[] = {'a', 0x01, 0, 0};
  uint16_t probe;
  std::memcpy(&probe, s2, 2);
  const int16_t wide_order = probe == 0x0161 ? -1 : 1;
  for (uint16_t csid : {0, 9, 18, 159, 161, 256}) {
    SCOPED_TRACE(csid);
    QENInfo info = xostr::testing::session_of(csid);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRCmp(xostr::testing::handle(info), s1, s2, &result), XOSTR_OK);
    EXPECT_EQ(result, 1);
    result = kUnset;
    EXPECT_EQ(xoSTRnCmp(xostr::testing::handle(info), s1, s2, 1, &result), XOSTR_OK);
    EXPECT_EQ(result, 1);
  }
  QENInfo info = xostr::testing::session_of(160);
  int16_t result = kUnset;
  EXPECT_EQ(xoSTRCmp(xostr::testing::handle(info), s1, s2, &result), XOSTR_OK);
  EXPECT_EQ(result, wide_order);
  result = kUnset;
  EXPECT_EQ(xoSTRnCmp(xostr::testing::handle(info), s1, s2, 1, &result), XOSTR_OK);
  EXPECT_EQ(result, wide_order);
}

}  // namespace
