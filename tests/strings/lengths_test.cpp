// String lengths in code units and in bytes, run through both string forms.
// Texts sit in blocks of exactly their size, so a count that runs past the
// terminator (or past the limit of a bounded count) is caught by the
// sanitizer build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

class Lengths : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  Session session_{GetParam().csid};
};

// Texts whose units fit a byte; the 16-bit form gets more below.
const std::u16string kCommonTexts[] = {
    u"", u"a", u"abc", u"a\u00e9\u00ffz", u"\u0080",
    std::u16string(1000, u'x'),  // a count wider than a byte
};

TEST_P(Lengths, LenCountsUnitsBeforeTheTerminator) {
  for (const std::u16string &s : kCommonTexts) {
    SCOPED_TRACE(::testing::PrintToString(s));
    Text text(form(), s);
    xotSTRSizeT len = 0xBEEF;
    EXPECT_EQ(xoSTRLen(session_.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, s.size());
  }
}

TEST_P(Lengths, LenBytesCountsTheTerminatorInBytes) {
  for (const std::u16string &s : kCommonTexts) {
    SCOPED_TRACE(::testing::PrintToString(s));
    Text text(form(), s);
    xotSTRSizeT len = 0xBEEF;
    EXPECT_EQ(xoSTRLenBytes(session_.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, (s.size() + 1) * form().width);
  }
}

TEST_P(Lengths, BoundedLenBytesStopsAtTheLimitOrAfterTheTerminator) {
  // min(length + 1, limit) units.
  const struct {
    std::u16string text;
    xotSTRSizeT limit;
    std::size_t units;
  } cases[] = {
      // a 3-unit string
      {u"abc", 10, 4},
      {u"abc", 4, 4},
      {u"abc", 3, 3},  // the terminator lies outside the limit
      {u"abc", 2, 2},
      {u"abc", 1, 1},
      {u"abc", 0, 0},
      {u"abc", 0xFFFF, 4},
      // the empty string
      {u"", 0, 0},
      {u"", 1, 1},
      {u"", 5, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text) + " limit " + std::to_string(c.limit));
    Text text(form(), c.text);
    xotSTRSizeT len = 0xBEEF;
    EXPECT_EQ(xoSTRnLenBytes(session_.handle(), text.data(), c.limit, &len), XOSTR_OK);
    EXPECT_EQ(len, c.units * form().width);
  }
}

TEST_P(Lengths, BoundedLenBytesReadsNoUnitPastTheLimit) {
  // A run of units with no terminator at all: a bounded count must not look
  // at the unit after the last one it may count.
  for (xotSTRSizeT limit : {0, 1, 2, 3}) {
    SCOPED_TRACE(limit);
    Text text(form(), u"abc", /*terminated=*/false);
    xotSTRSizeT len = 0xBEEF;
    EXPECT_EQ(xoSTRnLenBytes(session_.handle(), text.data(), limit, &len), XOSTR_OK);
    EXPECT_EQ(len, limit * form().width);
  }
}

TEST_P(Lengths, SizeofNullIsOneUnit) {
  xotSTRSizeT len = 0xBEEF;
  EXPECT_EQ(xoSTRSizeofNull(session_.handle(), &len), XOSTR_OK);
  EXPECT_EQ(len, form().width);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Lengths, ::testing::ValuesIn(kForms), form_name);

// ---- the 16-bit form ---------------------------------------------------------

// Units with a zero byte in them end nothing: only a zero unit does.
TEST(UnicodeLengths, UnitsWithAZeroByteAreCounted) {
  for (const Form &form : {kUnicodeForm, kOddUnicodeForm}) {
    SCOPED_TRACE(form.name);
    Session session(kUnicode);
    Text text(form, u"\u0100\u4100\u00ff\uff00");
    xotSTRSizeT len = 0;
    EXPECT_EQ(xoSTRLen(session.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(xoSTRLenBytes(session.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(xoSTRnLenBytes(session.handle(), text.data(), 3, &len), XOSTR_OK);
    EXPECT_EQ(len, 6);
    EXPECT_EQ(xoSTRnLenBytes(session.handle(), text.data(), 9, &len), XOSTR_OK);
    EXPECT_EQ(len, 10);
  }
}

// ---- byte sessions -------------------------------------------------------------

// Lengths count bytes, not characters: a double-byte character is two.
TEST(ByteLengths, MultiByteCharactersCountTheirBytes) {
  Session vexor(kVexor, 0x10);
  Session cp932(kCp932);
  for (Session *session : {&vexor, &cp932}) {
    Text text(std::vector<uint8_t>{0x82, 0xA0, 'a', 0});
    xotSTRSizeT len = 0;
    EXPECT_EQ(xoSTRLen(session->handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(xoSTRLenBytes(session->handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 4);
    EXPECT_EQ(xoSTRnLenBytes(session->handle(), text.data(), 1, &len), XOSTR_OK);
    EXPECT_EQ(len, 1);  // half a character
  }
}

// Only CSID 160 selects 16-bit units.
TEST(LengthsForm, OnlyCsid160CountsSixteenBitUnits) {
  for (uint16_t csid : {0, 9, 159, 161, 256, 0xFFFE}) {
    SCOPED_TRACE(csid);
    Session session(csid);
    // 'a', 0 read as bytes is one unit long; as 16-bit units it would be 2.
    Text text(std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0});
    xotSTRSizeT len = 0;
    EXPECT_EQ(xoSTRLen(session.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 1);
    EXPECT_EQ(xoSTRLenBytes(session.handle(), text.data(), &len), XOSTR_OK);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(xoSTRSizeofNull(session.handle(), &len), XOSTR_OK);
    EXPECT_EQ(len, 1);
  }
}

}  // namespace
}  // namespace xostr::testing
