// Searching by code units and stepping a position, run through both string
// forms. Every text, character set and needle sits in a block of exactly its
// size, so a search that reads past a terminator is caught by the sanitizer
// build. Results are unit indexes into the text; kNull is the null address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

constexpr std::ptrdiff_t kNull = Text::kNull;

std::string show(const std::u16string &s) { return ::testing::PrintToString(s); }

class Searching : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  xotSTRHStr session() { return session_.handle(); }

  // The index that a position call leaves in its variable, started at `from`.
  template <class Call>
  std::ptrdiff_t position_after(Text &text, std::size_t from, Call call) {
    void *position = text.at(from);
    EXPECT_EQ(call(&position), XOSTR_OK);
    return text.index_of(position);
  }

  Session session_{GetParam().csid};
};

// One search for a character: text, where the search starts, the character
// and the index found.
struct CharSearch {
  std::u16string text;
  std::size_t from;
  char16_t c;
  std::ptrdiff_t found;
};

TEST_P(Searching, ChrFindsTheFirstEqualUnit) {
  const CharSearch cases[] = {
      {u"abcb", 0, u'b', 1},
      {u"abcb", 0, u'a', 0},
      {u"abcb", 0, u'x', kNull},
      {u"abcb", 0, 0, 4},  // 0 finds the terminator
      {u"abcb", 2, u'b', 3},  // the search starts at the position
      {u"abcb", 2, u'a', kNull},
      {u"", 0, u'a', kNull},
      {u"", 0, 0, 0},
      {u"a\u00e9b\u00ff", 0, 0xFF, 3},  // units compare unsigned
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " from " + std::to_string(c.from) + " for " +
                 std::to_string(c.c));
    Text text(form(), c.text), ch(form(), std::u16string(1, c.c));
    EXPECT_EQ(position_after(text, c.from,
                             [&](xotSTRUniStr *p) { return xoSTRChr(session(), p, ch.data()); }),
              c.found);
  }
}

TEST_P(Searching, RChrFindsTheLastEqualUnitFromThePositionOn) {
  const CharSearch cases[] = {
      {u"abcb", 0, u'b', 3},
      {u"abc", 0, u'a', 0},  // the first unit is examined too
      {u"aaa", 0, u'a', 2},
      {u"abc", 0, u'x', kNull},
      {u"abcb", 0, 0, 4},   // 0 finds the terminator
      {u"", 0, u'a', kNull},
      {u"", 0, 0, 0},
      {u"abca", 1, u'a', 3},
      {u"abcb", 1, u'a', kNull},  // nothing before the position is examined
      {u"\u00e9a\u00e9b", 0, 0xE9, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " from " + std::to_string(c.from) + " for " +
                 std::to_string(c.c));
    Text text(form(), c.text), ch(form(), std::u16string(1, c.c));
    EXPECT_EQ(position_after(text, c.from,
                             [&](xotSTRUniStr *p) { return xoSTRrChr(session(), p, ch.data()); }),
              c.found);
  }
}

// One span or break over a set: text, set, count or index.
struct SetSearch {
  std::u16string text;
  std::u16string set;
  std::ptrdiff_t result;
};

TEST_P(Searching, CSpnCountsTheLeadingUnitsOutsideTheSet) {
  const SetSearch cases[] = {
      {u"abc,d", u",;", 3},
      {u"abc;d", u",;", 3},
      {u"abc,d", u"", 5},  // an empty set: the whole length
      {u",abc", u",", 0},
      {u"abc", u"xyz", 3},
      {u"", u",", 0},
      {u"", u"", 0},
      {u"\u00e9\u00a0x", u"\u00a0", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " over " + show(c.set));
    Text text(form(), c.text), set(form(), c.set);
    xotSTRSizeT index = 0xBEEF;
    EXPECT_EQ(xoSTRcSpn(session(), text.data(), set.data(), &index), XOSTR_OK);
    EXPECT_EQ(index, c.result);
  }
}

TEST_P(Searching, SpnCountsTheLeadingUnitsInTheSet) {
  const SetSearch cases[] = {
      {u"  ab", u" ", 2},
      {u"  ab", u"", 0},  // an empty set: nothing
      {u"aaa", u"a", 3},  // up to the terminator, which is no member
      {u"abcd", u"cba", 3},
      {u"xab", u"ab", 0},
      {u"", u" ", 0},
      {u"\u00a0\u00a0x", u"\u00a0", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " over " + show(c.set));
    Text text(form(), c.text), set(form(), c.set);
    xotSTRSizeT index = 0xBEEF;
    EXPECT_EQ(xoSTRSpn(session(), text.data(), set.data(), &index), XOSTR_OK);
    EXPECT_EQ(index, c.result);
  }
}

TEST_P(Searching, PbrkFindsTheFirstUnitInTheSet) {
  const struct {
    std::u16string text;
    std::size_t from;
    std::u16string set;
    std::ptrdiff_t found;
  } cases[] = {
      {u"abc", 0, u"xyz", kNull},
      {u"abc", 0, u"cb", 1},
      {u"abc", 0, u"c", 2},
      {u"abc", 0, u"", kNull},  // an empty set finds nothing, not the terminator
      {u"", 0, u"a", kNull},
      {u"abca", 1, u"a", 3},  // the search starts at the position
      {u"x\u00ff", 0, u"\u00ff", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " from " + std::to_string(c.from) + " over " + show(c.set));
    Text text(form(), c.text), set(form(), c.set);
    EXPECT_EQ(position_after(text, c.from,
                             [&](xotSTRUniStr *p) { return xoSTRPbrk(session(), p, set.data()); }),
              c.found);
  }
}

TEST_P(Searching, StrFindsTheFirstOccurrence) {
  const struct {
    std::u16string text;
    std::size_t from;
    std::u16string needle;
    std::ptrdiff_t found;
  } cases[] = {
      {u"hello", 0, u"lo", 3},
      {u"hello", 0, u"hello", 0},
      {u"hello", 0, u"o", 4},   // at the very end
      {u"hello", 0, u"hex", kNull},
      {u"hello", 0, u"loo", kNull},  // would run past the terminator
      {u"xy", 0, u"xyz", kNull},     // longer than the text
      {u"aab", 0, u"ab", 1},         // a partial match does not skip ahead
      {u"abab", 0, u"bab", 1},
      {u"lolo", 1, u"lo", 2},  // the search starts at the position
      {u"", 0, u"a", kNull},
      // An empty needle leaves the position where it was.
      {u"hello", 0, u"", 0},
      {u"hello", 2, u"", 2},
      {u"", 0, u"", 0},
      {u"\u00e9t\u00e9", 0, u"t\u00e9", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " from " + std::to_string(c.from) + " for " + show(c.needle));
    Text text(form(), c.text), needle(form(), c.needle);
    EXPECT_EQ(position_after(text, c.from,
                             [&](xotSTRUniStr *p) { return xoSTRStr(session(), p, needle.data()); }),
              c.found);
  }
}

TEST_P(Searching, NextStepsOneUnitButNotPastTheTerminator) {
  Text text(form(), u"ab");
  const auto next = [&](xotSTRUniStr *p) { return xoSTRNext(session(), p); };
  EXPECT_EQ(position_after(text, 0, next), 1);
  EXPECT_EQ(position_after(text, 1, next), 2);
  EXPECT_EQ(position_after(text, 2, next), 2);  // at the terminator: stays
  Text empty(form(), u"");
  EXPECT_EQ(position_after(empty, 0, next), 0);
}

TEST_P(Searching, PrevStepsBackOneUnit) {
  Text text(form(), u"ab");
  const auto prev = [&](xotSTRUniStr *p) { return xoSTRPrev(session(), p); };
  EXPECT_EQ(position_after(text, 2, prev), 1);  // from the terminator
  EXPECT_EQ(position_after(text, 1, prev), 0);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Searching, ::testing::ValuesIn(kForms), form_name);

// ---- the 16-bit form ---------------------------------------------------------

// Units are compared whole. Each text holds a unit whose one byte equals a
// byte of the unit searched for, so a search by bytes would answer at an
// address between two units, or at the wrong unit.
class UnicodeSearching : public ::testing::TestWithParam<Form> {
 protected:
  xotSTRHStr session() { return session_.handle(); }
  Session session_{kUnicode};
};

TEST_P(UnicodeSearching, UnitsAreComparedWhole) {
  const Form &form = GetParam();
  const char16_t kA = u'A', kHighA = 0x4100, kComma = u',', kCommaA = 0x2C41;
  {
    Text text(form, {kHighA, kA}), ch(form, std::u16string(1, kA));
    void *p = text.data();
    EXPECT_EQ(xoSTRChr(session(), &p, ch.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 1) << "Chr";
  }
  {
    Text text(form, {kA, kHighA}), ch(form, std::u16string(1, kA));
    void *p = text.data();
    EXPECT_EQ(xoSTRrChr(session(), &p, ch.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 0) << "rChr";
  }
  {
    // A zero byte inside a unit is no terminator.
    Text text(form, {0x0100, kA}), ch(form, u"");
    void *p = text.data();
    EXPECT_EQ(xoSTRChr(session(), &p, ch.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 2) << "Chr of 0";
    p = text.data();
    EXPECT_EQ(xoSTRrChr(session(), &p, ch.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 2) << "rChr of 0";
  }
  {
    Text text(form, {kCommaA, u'b', kComma}), set(form, std::u16string(1, kComma));
    xotSTRSizeT index = 0;
    EXPECT_EQ(xoSTRcSpn(session(), text.data(), set.data(), &index), XOSTR_OK);
    EXPECT_EQ(index, 2) << "cSpn";
    void *p = text.data();
    EXPECT_EQ(xoSTRPbrk(session(), &p, set.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 2) << "Pbrk";
  }
  {
    Text text(form, {0x2020, u' '}), set(form, u" ");
    xotSTRSizeT index = 9;
    EXPECT_EQ(xoSTRSpn(session(), text.data(), set.data(), &index), XOSTR_OK);
    EXPECT_EQ(index, 0) << "Spn";
  }
  {
    // The bytes of "lo" appear between the units 0x6C00 and 0x6F00.
    Text text(form, {0x6C00, 0x6F00, u'l', u'o'}), needle(form, u"lo");
    void *p = text.data();
    EXPECT_EQ(xoSTRStr(session(), &p, needle.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), 2) << "Str";
  }
  {
    Text text(form, {0x6C00, 0x6F00}), needle(form, u"lo");
    void *p = text.data();
    EXPECT_EQ(xoSTRStr(session(), &p, needle.data()), XOSTR_OK);
    EXPECT_EQ(text.index_of(p), kNull) << "Str without a match";
  }
}

INSTANTIATE_TEST_SUITE_P(SixteenBitUnits, UnicodeSearching,
                         ::testing::Values(kUnicodeForm, kOddUnicodeForm), form_name);

// ---- byte sessions -------------------------------------------------------------

// In a multi-byte character set a trail byte is a unit like any other: it is
// found, and stepping moves into the middle of a character.
TEST(ByteSearching, BytesOfMultiByteCharactersAreSingleUnits) {
  Session session(kVexor, 0x10);
  Text text(std::vector<uint8_t>{0x81, 0x82, 'a', 0});
  Text trail(std::vector<uint8_t>{0x82, 0});
  void *p = text.data();
  EXPECT_EQ(xoSTRChr(session.handle(), &p, trail.data()), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 1);
  p = text.data();
  EXPECT_EQ(xoSTRNext(session.handle(), &p), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 1);
}

}  // namespace
}  // namespace xostr::testing
