// The C++ layer gives what the C calls give, for texts of any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installed_library.h"
#include "xostr/xostr.hpp"

namespace xostr::testing {
namespace {

using ::xostr::Session;

// Holds the C++ wrappers to the C calls by running both on the same open sessions and comparing
// the results. The fixture opens four sessions for each test, and c_translate supplies expected
// values and also turns Unicode literals into source texts for the byte sets. Inputs past one
// call's limit come from repeated, and their expected results are assembled from short C
// translations. Errors, counts, zero units and cut positions are checked against literal values
// instead, because there a comparison with the C call would say too little or is not possible.
constexpr xotSTRCharSet kUnicode = 160, kVexor = 256, k850 = 9, k932 = 18;

class LayerTest : public ::testing::Test {
 protected:
  // Declared ahead of the sessions, so it is constructed before they open and destroyed after they
  // close.
  InstalledLibrary library_;
  Session unicode_{1, "enu", kUnicode};
  Session cp850_{1, "enu", k850};
  Session cp932_{81, "jpn", k932};
  Session vexor_{81, "jpn", kVexor};
};

// One call of the C interface on a short text.
template <class Out, class In>
Out c_translate(const Session &to, const Session &from, const In &text,
                std::uint16_t flags = 0) {
  // The C call is told no buffer size, so the room must suffice beforehand: four output units for
  // each input unit and eight more, 20 units for a text of three. The buffer starts zeroed, so a
  // call that writes nothing yields an empty text.
  std::vector<typename Out::value_type> buffer(4 * text.size() + 8);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_EQ(xoSTRCpyXlate(to.handle(), from.handle(), buffer.data(), text.c_str(), flags),
            XOSTR_OK);
  // Reads up to the first zero unit, as the call itself does with c_str(). Texts with zeros inside
  // therefore cannot get their expected value here.
  return Out(buffer.data());
}

template <class Text>
Text repeated(const Text &prefix, const Text &unit, std::size_t min_size) {
  // Only whole units are added, so the result may pass min_size: "x" and a unit of 4 with a
  // minimum of 70000 give 1 + 17500 * 4 = 70001. An empty unit would never end the loop.
  Text text = prefix;
  while (text.size() < min_size) text += unit;
  return text;
}

TEST_F(LayerTest, SessionsOpenMoveAndReportFailures) {
  try {
    Session bad(3, "enu", k850);
    // Returns from the test at once, so the checks below run only if the constructor threw.
    FAIL() << "a country without a mapping opened";
  } catch (const ::xostr::Error &e) {
    EXPECT_EQ(e.status(), XOSTR_ERR_FAILED);
    EXPECT_NE(std::string(e.what()).find("opening a session"), std::string::npos);
  }
  Session moved = std::move(cp850_);
  // The emptied session is read on purpose: handle 0 shows that ownership went to the new object
  // and is not held twice.
  EXPECT_EQ(cp850_.handle(), 0u);
  EXPECT_EQ(moved.csid(), k850);
  EXPECT_EQ(::xostr::upper(moved, std::string("abc")), "ABC");
  cp850_ = std::move(moved);
  EXPECT_NE(cp850_.handle(), 0u);
  EXPECT_EQ(::xostr::status_text(0x1234), "unknown status 0x1234");
}

TEST_F(LayerTest, ShortTranslationsEqualTheCall) {
  const std::u16string unicode = u"Smörgåsbord, café, 日本語, ｶﾞ and \u4E02?";
  const std::string in850 = c_translate<std::string>(cp850_, unicode_, std::u16string(u"Grüße, Ærø"));
  const std::string in932 = c_translate<std::string>(cp932_, unicode_, unicode);
  const std::string in_vexor = c_translate<std::string>(vexor_, unicode_, unicode);

  EXPECT_EQ(::xostr::translate(cp850_, unicode_, unicode),
            c_translate<std::string>(cp850_, unicode_, unicode));
  // The result type is named when the target is Unicode; without it translate returns bytes.
  EXPECT_EQ(::xostr::translate<std::u16string>(unicode_, cp850_, in850),
            c_translate<std::u16string>(unicode_, cp850_, in850));
  EXPECT_EQ(::xostr::translate<std::u16string>(unicode_, cp932_, in932),
            c_translate<std::u16string>(unicode_, cp932_, in932));
  EXPECT_EQ(::xostr::translate(cp932_, vexor_, in_vexor),
            c_translate<std::string>(cp932_, vexor_, in_vexor));
  EXPECT_EQ(::xostr::translate(cp850_, unicode_, unicode, QEN_XLATE_NOUNKCHAR),
            c_translate<std::string>(cp850_, unicode_, unicode, QEN_XLATE_NOUNKCHAR));
}

TEST_F(LayerTest, UntranslatedCharactersAreCountedInBothModes) {
  // Two ideographs have no place in 850; the question mark is a character.
  const std::u16string text = u"a\u4E00b?\u4E01";
  for (const std::uint16_t flags : {std::uint16_t{0}, std::uint16_t{QEN_XLATE_NOUNKCHAR}}) {
    std::size_t untranslated = 0;
    const std::string result = ::xostr::translate(cp850_, unicode_, text, flags, &untranslated);
    EXPECT_EQ(untranslated, 2u) << flags;
    EXPECT_EQ(result, flags == 0 ? "a?b??" : "ab?");
  }
}

TEST_F(LayerTest, ZeroUnitsAreCharactersOfTheirOwn) {
  using namespace std::string_literals;
  // The s suffix keeps the length, here four units with two zeros; a plain pointer would end the
  // text after "a".
  EXPECT_EQ(::xostr::translate<std::u16string>(unicode_, cp850_, "a\0b\0"s), u"a\0b\0"s);
  EXPECT_EQ(::xostr::translate(cp850_, unicode_, u"\0"s), "\0"s);
  EXPECT_EQ(::xostr::translate(cp850_, unicode_, u""s), ""s);
  EXPECT_EQ(::xostr::upper(cp850_, "a\0b"s), "A\0B"s);
  // The difference lies behind the zero. A comparison that stopped there would see "a" twice and
  // give 0.
  EXPECT_EQ(::xostr::compare(cp850_, "a\0b"s, "a\0c"s), -1);
  EXPECT_EQ(::xostr::compare(cp850_, "a\0"s, "a"s), 1);
  EXPECT_EQ(::xostr::compare(cp850_, "a\0b"s, "a\0b"s), 0);
}

// Texts far past the calls' 65535 bytes, whose characters fall across every
// place a call could cut them, translate as their pieces do.
TEST_F(LayerTest, LongTextsTranslateAsTheirPieces) {
  struct Case {
    const char *name;
    const Session *from;
    const Session *to;
    std::u16string unit;  // made into the source's set by the C call
  };
  const Case cases[] = {
      {"932 to Unicode", &cp932_, &unicode_, u"日本語のテキスト、ｶﾞ。"},
      {"Unicode with marks to 850", &unicode_, &cp850_, u"e\u0301A\u030A\u0327 "},
      {"VEXOR to Unicode", &vexor_, &unicode_, u"Grüße 日本 ｶﾞｷﾞ ±"},
      {"VEXOR to 932", &vexor_, &cp932_, u"ｶﾞ漢字ｱ"},
      {"Unicode to 932", &unicode_, &cp932_, u"漢字かな"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.from->unicode()) {
      // The minimum counts units, so a Unicode text is at least 140000 bytes long. This branch
      // expects a byte result, so a case with a Unicode source needs a byte target.
      const std::u16string text = repeated(std::u16string(u"x"), c.unit, 70000);
      const std::string piece = c_translate<std::string>(*c.to, *c.from, c.unit);
      const std::string prefix = c_translate<std::string>(*c.to, *c.from, std::u16string(u"x"));
      // The number of copies is carried over, not the length, since a piece may change size. For
      // the four characters of the last case, 70001 units less the "x" are 17500 copies; at two
      // bytes a character the result is 1 + 17500 * 8 = 140001 bytes.
      const std::string expected = repeated(prefix, piece, prefix.size() + piece.size() * ((text.size() - 1) / c.unit.size()));
      EXPECT_EQ(::xostr::translate(*c.to, *c.from, text), expected);
      continue;
    }
    const std::string unit = c_translate<std::string>(*c.from, unicode_, c.unit);
    const std::string text = repeated(std::string("x"), unit, 70000);
    const std::size_t copies = (text.size() - 1) / unit.size();
    if (c.to->unicode()) {
      const std::u16string piece = c_translate<std::u16string>(*c.to, *c.from, unit);
      EXPECT_EQ(::xostr::translate<std::u16string>(*c.to, *c.from, text),
                repeated(std::u16string(u"x"), piece, 1 + piece.size() * copies));
    } else {
      const std::string piece = c_translate<std::string>(*c.to, *c.from, unit);
      const std::string prefix = c_translate<std::string>(*c.to, *c.from, std::string("x"));
      EXPECT_EQ(::xostr::translate(*c.to, *c.from, text),
                repeated(prefix, piece, prefix.size() + piece.size() * copies));
    }
  }
}

TEST_F(LayerTest, CaseAndAccentsEqualTheCallsAtAnyLength) {
  const std::u16string unicode = repeated(std::u16string(u"-"), std::u16string(u"Ärger über Ça Ω "), 70000);
  const std::string bytes = c_translate<std::string>(cp850_, unicode_, std::u16string(u"Ärger über Ça "));
  const std::string long_bytes = repeated(std::string("-"), bytes, 70000);

  // The C calls change the text in place, so each gets its own copy and the original remains as
  // input for the wrappers.
  std::u16string up16 = unicode, low16 = unicode, strip16 = unicode;
  ASSERT_EQ(xoSTRIUpr(unicode_.handle(), up16.data()), XOSTR_OK);
  ASSERT_EQ(xoSTRILwr(unicode_.handle(), low16.data()), XOSTR_OK);
  ASSERT_EQ(xoSTRConv(unicode_.handle(), strip16.data(), strip16.data(), XOSTR_CONV_STRIPACC), XOSTR_OK);
  EXPECT_EQ(::xostr::upper(unicode_, unicode), up16);
  EXPECT_EQ(::xostr::lower(unicode_, unicode), low16);
  EXPECT_EQ(::xostr::strip_accents(unicode_, unicode), strip16);
  // Equality alone would also hold if neither side changed anything.
  EXPECT_NE(up16, unicode);

  std::string up = long_bytes, low = long_bytes, strip = long_bytes;
  ASSERT_EQ(xoSTRIUpr(cp850_.handle(), up.data()), XOSTR_OK);
  ASSERT_EQ(xoSTRILwr(cp850_.handle(), low.data()), XOSTR_OK);
  ASSERT_EQ(xoSTRConv(cp850_.handle(), strip.data(), strip.data(), XOSTR_CONV_STRIPACC), XOSTR_OK);
  EXPECT_EQ(::xostr::upper(cp850_, long_bytes), up);
  EXPECT_EQ(::xostr::lower(cp850_, long_bytes), low);
  EXPECT_EQ(::xostr::strip_accents(cp850_, long_bytes), strip);
}

TEST_F(LayerTest, ComparisonAndSortingFollowTheCall) {
  const Session swedish(46, "sve", kUnicode);
  std::vector<std::u16string> words = {u"ö", u"Zebra", u"år", u"apa", u"äpple", u"Apa", u"z"};
  for (const std::u16string &a : words)
    for (const std::u16string &b : words)
      for (const std::uint16_t flags : {0, XOSTR_COLLATE_IGNORE_CASE, XOSTR_COLLATE_IGNORE_LOW_BITS}) {
        // Starts outside the results -1, 0 and 1, so a call that stores nothing is noticed.
        std::int16_t expected = 2;
        ASSERT_EQ(xoSTREqual(swedish.handle(), a.c_str(), b.c_str(), flags, &expected), XOSTR_OK);
        EXPECT_EQ(::xostr::compare(swedish, a, b, flags), expected);
      }
  std::stable_sort(words.begin(), words.end(), ::xostr::Collator(swedish));
  // A fixed order, since the loop above shows only that both sides agree. Swedish puts å, ä and ö
  // after z.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"apa", u"Apa", u"z", u"Zebra", u"år", u"äpple", u"ö"}));
}

TEST_F(LayerTest, CharacterTestsEqualTheCalls) {
  const std::u16string characters = u"aZ5 !\tÅß日\u0301";
  for (const char16_t unit : characters)
    for (const ::xostr::CharClass c : ::xostr::kCharClasses) {
      // The C test needs a terminated text, while the wrapper takes a view of exactly one unit.
      const char16_t text[2] = {unit, 0};
      const xotSTATUS status = ::xostr::detail::test_class(c, unicode_.handle(), text);
      // Any status other than XOSTR_TRUE, a failure included, must come out as false.
      EXPECT_EQ(::xostr::is(unicode_, c, std::u16string_view(text, 1)), status == XOSTR_TRUE)
          << ::xostr::char_class_name(c) << " " << static_cast<unsigned>(unit);
    }
  EXPECT_TRUE(::xostr::is(cp932_, ::xostr::CharClass::forcebrk, c_translate<std::string>(cp932_, unicode_, std::u16string(u"日"))));
}

TEST_F(LayerTest, TextInTheWrongFormIsRefused) {
  EXPECT_THROW(::xostr::translate(cp850_, unicode_, std::string("abc")), ::xostr::Error);
  // The input form is right here; the default byte result is what does not fit a Unicode target.
  EXPECT_THROW(::xostr::translate(unicode_, cp850_, std::string("abc")), ::xostr::Error);
  EXPECT_THROW(::xostr::upper(cp850_, std::u16string_view(u"abc")), ::xostr::Error);
  EXPECT_THROW(::xostr::compare(unicode_, "a", "b"), ::xostr::Error);
}

TEST_F(LayerTest, CutsFallOnlyBetweenCharacters) {
  struct Case {
    const char *name;
    const Session *session;
    std::string text;
    std::size_t limit;
    std::size_t cut;
  };
  // Characters start at 0, 1 and 3 and the text ends at 5, so a limit of 2 falls back to 1 and a
  // limit of 3 stands.
  const std::string sjis = "a\x93\xfa\x96\x7b";  // a, two double-byte characters
  const Session cp97(81, "jpn", 97);
  // A literal is split before "b" because b is a hex digit and would join the escape in front of
  // it. The kana with its sound mark fills bytes 1 to 6 as one character, so limit 5 gives 1 and
  // limit 7 stands; an unfinished mark at the end holds the cut back too.
  const Case cases[] = {
      {"932 before a double-byte character", &cp932_, sjis, 1, 1},
      {"932 inside one", &cp932_, sjis, 2, 1},
      {"932 after one", &cp932_, sjis, 3, 3},
      {"932 trail byte like a lead byte", &cp932_, "\x81\x81\x81\x81" "b", 3, 2},
      {"VEXOR group sequence", &vexor_, "a\x10\x93\xfa" "b", 3, 1},
      {"VEXOR kana and its sound mark", &vexor_, "a\x10\x10\xb6\x10\x10\xde" "b", 5, 1},
      {"VEXOR after the sound mark", &vexor_, "a\x10\x10\xb6\x10\x10\xde" "b", 7, 7},
      {"VEXOR kana without a mark", &vexor_, "a\x10\x10\xb6" "b", 4, 4},
      {"VEXOR kana, the end inside what may be its mark", &vexor_, "a\x10\x10\xb6\x10\x10", 4, 1},
      {"a single-byte set anywhere", &cp850_, "abc", 2, 2},
      {"CSID 97, read as 932, inside a character", &cp97, sjis, 2, 1},
      {"a limit past the end", &cp932_, sjis, 9, sjis.size()},
  };
  for (const Case &c : cases)
    EXPECT_EQ(::xostr::character_boundary(*c.session, c.text, c.limit), c.cut) << c.name;

  // Units: a at 0, e at 1 with marks at 2 and 3, b at 4, a surrogate pair at 5 and 6, c at 7.
  // Limits 2 and 3 would part e from a mark and give 1; limit 6 would split the pair and gives 5.
  const std::u16string marks = u"ae\u0301\u0302b\U0001F600c";
  EXPECT_EQ(::xostr::character_boundary(unicode_, marks, 2), 1u);
  EXPECT_EQ(::xostr::character_boundary(unicode_, marks, 3), 1u);
  EXPECT_EQ(::xostr::character_boundary(unicode_, marks, 4), 4u);
  EXPECT_EQ(::xostr::character_boundary(unicode_, marks, 6), 5u);
}

}  // namespace
}  // namespace xostr::testing
