// Line-break and word positions, run through both string forms with the
// test property table, so that characters above ASCII can be letters
// (U+00E9), characters without properties (U+00E0), forced breaks that are
// letters (U+00F7, like an ideograph) and forced breaks that are not
// (U+0086). A call that finds nothing must leave the position alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit_text.h"

namespace xostr::testing {
namespace {

constexpr xotSTATUS kOk = XOSTR_OK;
constexpr xotSTATUS kNone = XOSTR_ERR_NOT_FOUND;

// One call from one position: the status and the position after it (the
// start for kNone).
struct Move {
  std::u16string text;
  std::size_t from;
  xotSTATUS status;
  std::size_t to;
};

std::string trace(const Move &m) {
  return ::testing::PrintToString(m.text) + " from " + std::to_string(m.from);
}

class Breaking : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  xotSTRHStr session() { return session_.handle(); }

  // Runs a position call and checks its status and where it left the
  // position.
  template <class Call>
  void check(const Move &m, Call call) {
    SCOPED_TRACE(trace(m));
    Text text(form(), m.text);
    void *position = text.at(m.from);
    EXPECT_EQ(call(text, &position), m.status);
    EXPECT_EQ(text.index_of(position),
              static_cast<std::ptrdiff_t>(m.status == kOk ? m.to : m.from));
  }

  Session session_{GetParam().csid, 0, property_table().get()};
};

TEST_P(Breaking, LineBreaksFallAfterOneUnbreakablePiece) {
  const Move moves[] = {
      // opening brackets stay with what follows, closing punctuation with
      // what precedes
      {u"(see) this", 0, kOk, 5},
      {u"(see) this", 5, kOk, 6},
      {u"(see) this", 6, kNone, 0},  // the last piece reaches the end
      {u"([x]) y", 0, kOk, 5},
      {u"a, b", 0, kOk, 2},
      {u"a, b", 2, kOk, 3},
      {u"a, b", 3, kNone, 0},
      {u"a.b c", 0, kOk, 2},
      {u"a (b)", 1, kOk, 2},
      {u"a (b)", 2, kNone, 0},
      {u"a b.", 2, kNone, 0},
      {u"((", 0, kNone, 0},
      // a word, digits included; any other character is a piece by itself
      {u"ab9 c", 0, kOk, 3},
      {u"word", 0, kNone, 0},
      {u"", 0, kNone, 0},
      {u"!!", 0, kOk, 1},
      {u"!!", 1, kNone, 0},
      // characters above ASCII, by the property table
      {u"caf\u00e9 x", 0, kOk, 4},
      {u"x\u00e0b", 0, kOk, 1},
      {u"x\u00e0b", 1, kOk, 2},
      // a forced break is a piece by itself and ends a word before it
      {u"\u00f7\u00f7a", 0, kOk, 1},
      {u"\u00f7\u00f7a", 1, kOk, 2},
      {u"\u00f7\u00f7a", 2, kNone, 0},
      {u"ab\u00f7c", 0, kOk, 2},
      {u"ab\u00f7c", 2, kOk, 3},
      {u"(\u00f7)x", 0, kOk, 3},
      {u"a\u0086b", 0, kOk, 1},
      {u"a\u0086b", 1, kOk, 2},
  };
  for (const Move &m : moves) {
    check(m, [&](Text &, xotSTRUniStr *p) { return xoSTRLineBrk(session(), p); });
  }
}

TEST_P(Breaking, NextWordSkipsTheRestOfTheWordAndTheGap) {
  const Move moves[] = {
      {u"foo, bar", 0, kOk, 5},
      {u"foo, bar", 5, kNone, 0},
      {u"foo bar", 1, kOk, 4},  // from inside a word
      {u"foo bar", 3, kOk, 4},  // from the gap
      {u" , x", 0, kOk, 3},
      {u"foo", 0, kNone, 0},
      {u"foo  ", 0, kNone, 0},  // only a gap follows
      {u"", 0, kNone, 0},
      {u"caf\u00e9 x", 0, kOk, 5},
      {u"x\u00e0y", 0, kOk, 2},  // no properties: part of the gap
      // a forced break is a word of one character
      {u"\u00f7\u00f7x", 0, kOk, 1},
      {u"\u00f7ab", 0, kOk, 1},
      {u"ab\u00f7", 0, kOk, 2},
      {u"a \u00f7", 0, kOk, 2},
      {u"\u00f7", 0, kNone, 0},
      {u"a\u0086b", 0, kOk, 1},
      {u"a\u0086b", 1, kOk, 2},
  };
  for (const Move &m : moves) {
    check(m, [&](Text &, xotSTRUniStr *p) { return xoSTRNextWord(session(), p); });
  }
}

TEST_P(Breaking, PrevWordGoesBackToTheStartOfThePreviousWord) {
  const struct {
    Move move;
    std::size_t start;  // pStrStart
  } cases[] = {
      {{u"foo bar", 4, kOk, 0}, 0},
      {{u"foo bar", 5, kOk, 0}, 0},  // from inside a word: the one before it
      {{u"foo bar", 7, kOk, 4}, 0},  // from the terminator
      {{u"foo  bar", 4, kOk, 0}, 0},
      {{u"foo", 1, kNone, 0}, 0},  // no earlier word
      {{u"foo bar", 0, kNone, 0}, 0},
      {{u"  foo", 2, kNone, 0}, 0},
      // never before pStrStart
      {{u"foo bar", 4, kOk, 1}, 1},
      {{u"foo bar", 6, kNone, 0}, 4},
      {{u"caf\u00e9 x", 5, kOk, 0}, 0},
      {{u"a\u00e0b", 2, kOk, 0}, 0},
      // forced breaks
      {{u"ab\u00f7", 2, kOk, 0}, 0},
      {{u"\u00f7\u00f7", 1, kOk, 0}, 0},  // two words
      {{u"x \u00f7ab", 2, kOk, 0}, 0},
      // inside a word right after a forced break: it stops at the forced
      // break without having crossed a gap
      {{u"x \u00f7ab", 4, kNone, 0}, 0},
      {{u"x \u00f7ab", 3, kNone, 0}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    check(c.move, [&](Text &text, xotSTRUniStr *p) {
      return xoSTRPrevWord(session(), p, text.at(c.start));
    });
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, Breaking, ::testing::ValuesIn(kForms), form_name);

// ---- the 16-bit form ---------------------------------------------------------

// Units are classified whole: 0x0100 is a letter although its low byte is 0,
// 0x4100 none although a byte of it is 'A'.
class UnicodeBreaking : public Breaking {};

TEST_P(UnicodeBreaking, IdeographsAndWholeUnits) {
  const std::u16string ideographs{kIdeoOne, kIdeoTwo, u'.'};
  const std::u16string macron{u'a', kAMacron, u' ', u'b'};
  const std::u16string high_a{u'a', kHighA, u'b'};
  const auto line = [&](Text &, xotSTRUniStr *p) { return xoSTRLineBrk(session(), p); };
  const auto next = [&](Text &, xotSTRUniStr *p) { return xoSTRNextWord(session(), p); };
  const auto prev = [&](Text &text, xotSTRUniStr *p) {
    return xoSTRPrevWord(session(), p, text.data());
  };
  check({ideographs, 0, kOk, 1}, line);
  check({ideographs, 1, kNone, 0}, line);
  check({ideographs, 0, kOk, 1}, next);
  check({ideographs, 1, kOk, 0}, prev);
  check({macron, 0, kOk, 2}, line);
  check({macron, 0, kOk, 3}, next);
  check({macron, 3, kOk, 0}, prev);
  check({high_a, 0, kOk, 1}, line);
  check({high_a, 0, kOk, 2}, next);
  check({high_a, 2, kOk, 0}, prev);
}

INSTANTIATE_TEST_SUITE_P(SixteenBitUnits, UnicodeBreaking,
                         ::testing::Values(kUnicodeForm, kOddUnicodeForm), form_name);

// ---- byte sessions -------------------------------------------------------------

// Positions move by bytes even through a double-byte character: a forced
// break that is two bytes long is passed by one step of one byte.
TEST(ByteBreaking, PositionsMoveByBytes) {
  Session session(kVexor, 0x10, property_table().get());
  Text text(std::vector<uint8_t>{0x88, 0x9F, 'a', 0});  // a kanji, then 'a'
  void *p = text.data();
  EXPECT_EQ(xoSTRIsforcebrk(session.handle(), p), XOSTR_TRUE);
  EXPECT_EQ(xoSTRLineBrk(session.handle(), &p), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 1);
  p = text.data();
  EXPECT_EQ(xoSTRNextWord(session.handle(), &p), XOSTR_OK);
  EXPECT_EQ(text.index_of(p), 1);
}

}  // namespace
}  // namespace xostr::testing
