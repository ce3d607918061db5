// Collation comparison through both string forms: the built-in ASCII values
// against an independent model, the case weight that the collation table's
// header selects, the flags, table-driven values for every other character,
// characters that get no value, and the bounded form's count.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "collation_fixture.h"
#include "strings/collation_value.h"

namespace xostr::testing {
namespace {

constexpr int16_t kUnset = 0x5A5A;
constexpr xotSTRSizeT kNoLimit = 0xFFFF;

struct Case {
  Text a, b;
  int16_t expected;
  uint16_t flags = 0;
  bool wide_only = false;  // units that a byte string cannot hold
};

std::string describe(const Text &a, const Text &b, uint16_t flags) {
  std::ostringstream out;
  out << hex(a) << " against " << hex(b) << ", flags 0x" << std::hex << flags;
  return out.str();
}

class Collation : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  bool wide() const { return form().width == 2; }
  QENInfo session() const { return session_of(form().csid); }

  int16_t equal(QENInfo &info, const Text &a, const Text &b, uint16_t flags = 0) {
    HeapText s1(form(), a), s2(form(), b);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTREqual(handle(info), s1.data(), s2.data(), flags, &result), XOSTR_OK);
    return result;
  }
  int16_t nequal(QENInfo &info, const Text &a, const Text &b, uint16_t flags,
                 xotSTRSizeT count) {
    HeapText s1(form(), a), s2(form(), b);
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRnEqual(handle(info), s1.data(), s2.data(), flags, count, &result),
              XOSTR_OK);
    return result;
  }

  // Runs every case through xoSTREqual and through xoSTRnEqual without a
  // limit, which must agree.
  void expect_cases(QENInfo &info, const std::vector<Case> &cases) {
    for (const Case &c : cases) {
      if (c.wide_only && !wide()) continue;
      SCOPED_TRACE(describe(c.a, c.b, c.flags));
      EXPECT_EQ(equal(info, c.a, c.b, c.flags), c.expected);
      EXPECT_EQ(nequal(info, c.a, c.b, c.flags, kNoLimit), c.expected);
    }
  }
};

// ---- built-in values ---------------------------------------------------------

TEST_P(Collation, BuiltInOrderOfAscii) {
  QENInfo info = session();
  expect_cases(info, {
      // a small letter before its capital, a capital before the next letter
      {u"a", u"A", -1},
      {u"A", u"a", 1},
      {u"A", u"b", -1},
      {u"Z", u"a", 1},  // unlike code order
      {u"z", u"Z", -1},
      // digits before letters, letters before the other printable characters
      {u"9", u"A", -1},
      {u"0", u"a", -1},
      {u"A", u"!", -1},
      {u"z", u"!", -1},
      {u"Z", u"[", -1},
      {u"z", u"{", -1},
      // apostrophe, hyphen, space, then digits
      {u"'", u"-", -1},
      {u"-", u" ", -1},
      {u"'", u" ", -1},
      {u"-", u"0", -1},
      {u" ", u"0", -1},
      // the other printable characters in code order, 0x7F last
      {u"!", u"\"", -1},
      {u"/", u":", -1},
      {u"@", u"`", -1},
      {u"~", u"\u007f", -1},
      {u"!", u"~", -1},
      // the first difference decides
      {u"ab", u"Aa", -1},
      {u"aB", u"Ab", -1},
      {u"Ab", u"aB", 1},
      {u"a-z", u"a z", -1},
      {u"it's", u"its", -1},
      // a string that ends first sorts first, even before an apostrophe
      {u"ab", u"ab!", -1},
      {u"ab ", u"ab", 1},
      {u"", u"'", -1},
      {u"'", u"", 1},
      {u"", u"", 0},
      {u"abc", u"abc", 0},
      {u"Hello, World 42!", u"Hello, World 42!", 0},
  });
}

TEST_P(Collation, FlagsMaskTheValuesAndMoveTheDigits) {
  QENInfo info = session();
  expect_cases(info, {
      // 0x0001: the case weights 1 and 2 vanish
      {u"abc", u"ABC", 0, kFlagNoCase},
      {u"aBc", u"AbC", 0, kFlagNoCase},
      {u"abc", u"ABD", -1, kFlagNoCase},
      {u"abd", u"ABC", 1, kFlagNoCase},
      {u"ab", u"ABC", -1, kFlagNoCase},
      // 0x0004 keeps bits 0 and 1: the case weights still count
      {u"a", u"A", -1, kFlagLowBits},
      {u"A", u"b", -1, kFlagLowBits},
      // both together
      {u"abc", u"ABC", 0, kFlagNoCase | kFlagLowBits},
      // 0x0008: digits after the letters, before the other characters
      {u"A", u"1", -1, kFlagDigitsLast},
      {u"z", u"0", -1, kFlagDigitsLast},
      {u"Z", u"0", -1, kFlagDigitsLast},
      {u"9", u"!", -1, kFlagDigitsLast},
      {u"0", u"9", -1, kFlagDigitsLast},
      {u"1", u" ", 1, kFlagDigitsLast},
      {u"x1", u"xA", 1, kFlagDigitsLast},
      {u"1", u"A", -1},  // and without the flag
      {u"ABC1", u"abc9", -1, kFlagNoCase | kFlagDigitsLast},
      {u"ABC", u"abc", 0, kFlagNoCase | kFlagDigitsLast},
      // 0x0002 is accepted and changes nothing; other bits are ignored
      {u"a", u"A", -1, kFlagNothing},
      {u"1", u"A", -1, kFlagNothing},
      {u"a", u"A", -1, 0xFFF0},
      {u"1", u"A", -1, 0xFFF0},
      {u"abc", u"ABC", 0, 0xFFF1},
      {u"A", u"1", -1, 0xFFF8},
  });
}

// Every pair of printable ASCII characters, under every flag that changes
// something and in sessions whose collation table would answer ASCII too:
// the table must not be consulted for them.
TEST_P(Collation, EveryAsciiPairFollowsTheBuiltInRules) {
  // Everything the table answers sorts at primary weight 0x10, which no
  // built-in value has.
  const auto everything = make_table(
      QEN_TABLE_COLLATE,
      tlb::Body(0x84, 0, {tlb::range_subtable(0, 0xFFFF, 4, tlb::le32(0x10000000))}));
  const auto wide_capitals = make_table(
      QEN_TABLE_COLLATE,
      tlb::Body(0x84, 0, {tlb::range_subtable(0, 0xFFFF, 4, tlb::le32(0x10000000))}), 1);
  struct Setup {
    const char *what;
    void *table;
    uint32_t upper_weight;
  } setups[] = {
      {"no collation table", nullptr, kUpperWeight},
      {"a table that answers every character", everything->get(), kUpperWeight},
      {"the same table asking for capitals of 0x2000", wide_capitals->get(),
       kWideUpperWeight},
  };
  const uint16_t flag_sets[] = {0, kFlagNoCase, kFlagLowBits, kFlagNoCase | kFlagLowBits,
                                kFlagDigitsLast, kFlagNoCase | kFlagDigitsLast};

  std::vector<std::unique_ptr<HeapText>> strings;
  for (uint16_t c = 0x20; c <= 0x7F; ++c) {
    strings.push_back(std::make_unique<HeapText>(form(), Text(1, c)));
  }
  for (const Setup &setup : setups) {
    SCOPED_TRACE(setup.what);
    QENInfo info = session();
    info.CollateTable = setup.table;
    for (uint16_t flags : flag_sets) {
      int failures = 0;
      for (uint16_t a = 0x20; a <= 0x7F && failures < 5; ++a) {
        for (uint16_t b = 0x20; b <= 0x7F && failures < 5; ++b) {
          const int expected = model_compare(std::string(1, static_cast<char>(a)),
                                             std::string(1, static_cast<char>(b)), flags,
                                             setup.upper_weight);
          int16_t result = kUnset, bounded = kUnset;
          EXPECT_EQ(xoSTREqual(handle(info), strings[a - 0x20]->data(),
                               strings[b - 0x20]->data(), flags, &result),
                    XOSTR_OK);
          EXPECT_EQ(xoSTRnEqual(handle(info), strings[a - 0x20]->data(),
                                strings[b - 0x20]->data(), flags, 1, &bounded),
                    XOSTR_OK);
          if (result != expected || bounded != expected) {
            ++failures;
            ADD_FAILURE() << describe(Text(1, a), Text(1, b), flags) << ": expected "
                          << expected << ", got " << result << " (bounded " << bounded
                          << ")";
          }
        }
      }
    }
  }
}

// ---- the case weight of capitals -------------------------------------------

TEST_P(Collation, CollateTableHeaderSelectsTheCapitalsWeight) {
  const tlb::Body answers_nothing(0x84, 0, {tlb::range_subtable(0xFFFFFFFF, 0xFFFFFFFF, 4,
                                                                 tlb::le32(0))});
  const struct {
    uint8_t data0;
    bool wide_capitals;
  } headers[] = {{0, false}, {2, false}, {0xFF, false}, {1, true}};
  for (const auto &h : headers) {
    SCOPED_TRACE("Data[0] = " + std::to_string(h.data0));
    const auto table = make_table(QEN_TABLE_COLLATE, answers_nothing, h.data0);
    QENInfo info = session();
    info.CollateTable = table->get();
    // 0x2000 survives the loss of bits 0 and 1 (and of bits 2 to 9)
    const int16_t ignoring_case = h.wide_capitals ? -1 : 0;
    expect_cases(info, {
        {u"abc", u"ABC", ignoring_case, kFlagNoCase},
        {u"ABC", u"abc", static_cast<int16_t>(-ignoring_case), kFlagNoCase},
        {u"abc", u"ABC", ignoring_case, kFlagNoCase | kFlagLowBits},
        {u"abc", u"ABC", -1},
        {u"abc", u"ABC", -1, kFlagLowBits},
        // the weight stays below the next letter
        {u"A", u"b", -1},
        {u"Z", u"z", 1},
        {u"abc", u"ABD", -1, kFlagNoCase},
    });
  }
}

// ---- table-driven values ---------------------------------------------------

TEST_P(Collation, OtherCharactersTakeTheirValuesFromTheCollateTable) {
  const auto table = latin_collation();
  QENInfo info = session();
  info.CollateTable = table->get();
  expect_cases(info, {
      // accented letters between their base letter and the next one
      {u"A", u"\u00e0", -1},
      {u"\u00e0", u"\u00c0", -1},
      {u"\u00c0", u"b", -1},
      {u"\u00c0", u"B", -1},
      {u"E", u"\u00e9", -1},
      {u"\u00e9", u"\u00c9", -1},
      {u"\u00c9", u"\u00e8", -1},
      {u"\u00e8", u"f", -1},
      {u"\u00f1", u"n", 1},
      {u"\u00f1", u"o", -1},
      {u"\u00ea", u"\u00eb", -1},
      {u"\u00ea", u"e", 1},
      {u"\u00e9", u"\u00e9", 0},
      // one pass: the accent in the second position outweighs every later letter
      {u"r\u00e9a", u"reb", 1},
      {u"r\u00e9sum\u00e9", u"resume", 1},
      {u"\u00e0z", u"\u00c0a", -1},
      // bits 14 and 15 of a table value are cleared
      {u"\u00b0", u"\u00b1", 0},
      {u"\u00b0x", u"\u00b1y", -1},
      {u"\u00b0", u"~", 1},
      // control characters go to the table as well
      {u"-", u"\u0001", -1},
      {u"\u0001", u" ", -1},
      // the masks apply to table values
      {u"\u00e9", u"\u00c9", 0, kFlagNoCase},
      {u"\u00e0", u"\u00c0", 0, kFlagNoCase},
      {u"\u00e9", u"\u00e8", -1, kFlagNoCase},
      {u"\u00ea", u"\u00eb", 0, kFlagLowBits},
      {u"\u00ea", u"e", -1, kFlagLowBits},
      {u"\u00ea", u"E", 0, kFlagNoCase | kFlagLowBits},
      // units beyond a byte
      {u"\u0153", u"\u0152", -1, 0, true},
      {u"\u0153", u"O", 1, 0, true},
      {u"\u0153", u"p", -1, 0, true},
      {u"\uff21", u"\u00e0", 1, 0, true},
      {u"\uff21", u"B", -1, 0, true},
  });
}

TEST_P(Collation, ACharacterWithoutATargetSortsAfterEveryBuiltInValue) {
  const auto table = latin_collation();
  QENInfo info = session();
  info.CollateTable = table->get();
  // 0xFE, 0xFF, 0x0100 and 0xFFFF have no entry; they all take the highest
  // weights, so two of them are equal at their position.
  expect_cases(info, {
      {u"\u00ff", u"~", 1},
      {u"\u00ff", u"\u007f", 1},
      {u"\u00ff", u"Z", 1},
      {u"\u00ff", u"\u00f1", 1},
      {u"~", u"\u00fe", -1},
      {u"\u00ff", u"\u00fe", 0},
      {u"\u00ffa", u"\u00feb", -1},
      {u"\u00feb", u"\u00ffa", 1},
      {u"\u00ff", u"\u00ff!", -1},
      // the string that ends first sorts first, whatever the other one holds
      {u"ab", u"ab\u00ff", -1},
      {u"ab\u00e9", u"ab", 1},
      {u"\u0100", u"~", 1, 0, true},
      {u"\uffff", u"\u0100", 0, 0, true},
      {u"\uffffa", u"\u0100b", -1, 0, true},
  });
}

TEST_P(Collation, WithATwoToOneTableLettersComeFromTheCollateTable) {
  const auto table = make_table(
      QEN_TABLE_COLLATE,
      tlb::Body(0x84, 0,
                {value_search({{'A', 0x10000001}, {'a', 0x10000000}, {'b', 0x7F7F0001}}, 4)}));
  const auto two_to_one = make_table(
      QEN_TABLE_COLLATE_2TO1, tlb::Body(1, 0, {tlb::range_subtable(0xFFFF, 0xFFFF, 1, {0})}));
  QENInfo info = session();
  info.CollateTable = table->get();
  info.Collate2to1Table = two_to_one->get();
  expect_cases(info, {
      {u"a", u"0", -1},
      {u"A", u"0", -1},
      {u"a", u"A", -1},
      {u"b", u"~", 1},
      {u"b", u"\u007f", 1},
      {u"c", u"~", 1},  // no target: after everything
      {u"z", u"\u00ff", 0},
      // the other characters keep their built-in values
      {u"0", u"1", -1},
      {u"-", u"0", -1},
      {u"!", u"~", -1},
      {u"a", u"0", -1, kFlagDigitsLast},
  });
  // Without the two-to-one table the same collation table leaves the
  // letters to the built-in rule.
  info.Collate2to1Table = nullptr;
  expect_cases(info, {
      {u"a", u"0", 1},
      {u"b", u"~", -1},
      {u"c", u"~", -1},
      {u"a", u"A", -1},
  });
}

// A character that gets no value, because the session has no collation
// table or because its lookup fails, sorts after every built-in value, and
// two of them compare by their code values.
TEST_P(Collation, ACharacterWithoutAValueSortsAfterTheBuiltInsByCode) {
  const auto bad_signature = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x84, 0, {value_search(kLatinValues, 4)}), 0, 0x3333);
  const auto too_wide = make_table(  // results of 5 bytes do not fit 4
      QEN_TABLE_COLLATE, tlb::Body(0x85, 0, {tlb::range_subtable(0, 0xFFFF, 5, {1, 2, 3, 4, 5})}));
  tlb::Subtable unknown_kind = tlb::range_subtable(0, 0xFFFF, 4, tlb::le32(0x10000000));
  unknown_kind.type = 9;
  const auto broken_chain = make_table(  // 0xD0 is found before the walk breaks
      QEN_TABLE_COLLATE,
      tlb::Body(0x84, 0, {value_search({{0xD0, 0x44010001}}, 4), unknown_kind}));
  const struct {
    const char *what;
    void *table;
  } setups[] = {
      {"no collation table", nullptr},
      {"a table with a wrong signature", bad_signature->get()},
      {"a table whose results exceed the value", too_wide->get()},
      {"a table whose chain breaks", broken_chain->get()},
  };
  for (const auto &setup : setups) {
    SCOPED_TRACE(setup.what);
    QENInfo info = session();
    info.CollateTable = setup.table;
    expect_cases(info, {
        {u"\u00e9", u"~", 1},
        {u"\u00e9", u"\u007f", 1},
        {u"\u00e9", u"z", 1},
        {u"~", u"\u00e9", -1},
        {u"\u00e9", u"\u00ea", -1},
        {u"\u00ea", u"\u00e9", 1},
        {u"\u00e9", u"\u00e9", 0},
        {u"\u00e9a", u"\u00e9b", -1},
        {u"\u00ff", u"\u0080", 1},
        {u"\u0001", u"~", 1},
        {u"\u0001", u"\u0002", -1},
        {u"\u001f", u"\u0080", -1},
        {u"\u0001", u" ", 1},
        {u"\u0001", u"\u00e9", -1},  // code values are unsigned
        {u"\u00e9", u"\u00ea", -1, kFlagDigitsLast},
        {u"\u00e9", u"9", 1, kFlagDigitsLast},
        {u"\u00e9", u"\u0100", -1, 0, true},
        {u"\u0100", u"\u00ff", 1, 0, true},
        {u"\uffff", u"\ufffe", 1, 0, true},
        {u"\u8000", u"\u7fff", 1, 0, true},
    });
  }
  // A character that the broken chain answers keeps its value.
  QENInfo info = session();
  info.CollateTable = broken_chain->get();
  expect_cases(info, {{u"\u00d0", u"D", 1}, {u"\u00d0", u"E", -1}, {u"\u00d0", u"\u00e9", -1}});

  // With a two-to-one table but no collation table the letters have no
  // value either: after everything built in, in code order.
  const auto two_to_one = make_table(
      QEN_TABLE_COLLATE_2TO1, tlb::Body(1, 0, {tlb::range_subtable(0xFFFF, 0xFFFF, 1, {0})}));
  info.CollateTable = nullptr;
  info.Collate2to1Table = two_to_one->get();
  expect_cases(info, {
      {u"a", u"~", 1},
      {u"a", u"0", 1},
      {u"B", u"a", -1},
      {u"a", u"A", 1},
      {u"ab", u"ab", 0},
      {u"ab", u"aB", 1},
  });
}

// ---- the bounded form -------------------------------------------------------

TEST_P(Collation, BoundedCompareLooksAtNoMoreThanTheCount) {
  QENInfo info = session();
  const struct {
    Text a, b;
    xotSTRSizeT count;
    int16_t expected;
    uint16_t flags;
  } cases[] = {
      {u"ab", u"abc", 2, 0, 0},
      {u"ab", u"abc", 3, -1, 0},
      {u"abc", u"ab", 3, 1, 0},
      {u"abX", u"abY", 2, 0, 0},
      {u"abX", u"abY", 3, -1, 0},
      {u"aX", u"AY", 1, -1, 0},
      {u"aX", u"AY", 1, 0, kFlagNoCase},
      {u"aX", u"AY", 2, -1, kFlagNoCase},
      {u"a", u"a", 1, 0, 0},
      {u"a", u"a", 2, 0, 0},
      {u"", u"", 1, 0, 0},
      {u"", u"a", 1, -1, 0},
      {u"a", u"", 1, 1, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(describe(c.a, c.b, c.flags) + ", count " + std::to_string(c.count));
    EXPECT_EQ(nequal(info, c.a, c.b, c.flags, c.count), c.expected);
    // Strings of exactly `count` units without a terminator: a read past
    // the count leaves the block.
    if (c.a.size() >= c.count && c.b.size() >= c.count) {
      HeapText s1(form(), c.a.substr(0, c.count), false);
      HeapText s2(form(), c.b.substr(0, c.count), false);
      int16_t result = kUnset;
      EXPECT_EQ(xoSTRnEqual(handle(info), s1.data(), s2.data(), c.flags, c.count, &result),
                XOSTR_OK);
      EXPECT_EQ(result, c.expected) << "unterminated";
    }
  }
}

TEST_P(Collation, BoundedCompareOfTableCharactersStopsAtTheCount) {
  const auto table = latin_collation();
  QENInfo info = session();
  info.CollateTable = table->get();
  HeapText s1(form(), u"\u00e9\u00e0", false), s2(form(), u"\u00e9\u00c0", false);
  int16_t result = kUnset;
  EXPECT_EQ(xoSTRnEqual(handle(info), s1.data(), s2.data(), 0, 1, &result), XOSTR_OK);
  EXPECT_EQ(result, 0);
  result = kUnset;
  EXPECT_EQ(xoSTRnEqual(handle(info), s1.data(), s2.data(), 0, 2, &result), XOSTR_OK);
  EXPECT_EQ(result, -1);
}

TEST_P(Collation, ZeroCountStoresEqualWithoutReadingEitherString) {
  QENInfo info = session();
  // Addresses just past the end of two blocks: any read there is caught.
  HeapText x(form(), u"x", false), y(form(), u"y", false);
  int16_t result = kUnset;
  EXPECT_EQ(xoSTRnEqual(handle(info), x.end(), y.end(), 0, 0, &result), XOSTR_OK);
  EXPECT_EQ(result, 0);
  HeapText a(form(), u"a"), b(form(), u"b");
  result = kUnset;
  EXPECT_EQ(xoSTRnEqual(handle(info), a.data(), b.data(), kFlagDigitsLast, 0, &result),
            XOSTR_OK);
  EXPECT_EQ(result, 0);
}

TEST_P(Collation, AbsentReferencesFailWithNothingStored) {
  QENInfo info = session();
  HeapText a(form(), u"a"), b(form(), u"b");
  int16_t result = kUnset;
  EXPECT_EQ(xoSTREqual(0, a.data(), b.data(), 0, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTREqual(handle(info), nullptr, b.data(), 0, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTREqual(handle(info), a.data(), nullptr, 0, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTREqual(handle(info), a.data(), b.data(), 0, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnEqual(0, a.data(), b.data(), 0, 1, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnEqual(handle(info), nullptr, b.data(), 0, 1, &result), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnEqual(handle(info), a.data(), b.data(), 0, 1, nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(result, kUnset);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Collation, ::testing::ValuesIn(kForms), form_name);

// ---- multi-byte byte sessions -----------------------------------------------

// A byte session compares byte positions: at each one the value is that of
// the character that the remaining bytes spell, and the count is in bytes.
TEST(CollationBytes, MultiByteTextIsComparedBytePositionByBytePosition) {
  const auto table = make_table(
      QEN_TABLE_COLLATE,
      tlb::Body(0x84, 0,
                {tlb::search_subtable(4, 4, {{0x00E9, tlb::le32(0x50000000)},
                                             {0x00EA, tlb::le32(0x40000000)},
                                             {0x01E9, tlb::le32(0x45010001)},
                                             {0x01EA, tlb::le32(0x45010001)}})}));
  const struct {
    const char *what;
    uint8_t group;
    xotSTRSizeT count;
    int16_t expected;
  } cases[] = {
      // 0x01 0xE9 and 0x01 0xEA are equal as characters; the bare second
      // bytes are not
      {"no optimization group", 0, kNoLimit, 1},
      {"no optimization group, one position", 0, 1, 0},
      {"no optimization group, two positions", 0, 2, 1},
      // with group 1 a bare 0xE9 is 0x01E9 again
      {"optimization group 1", 1, kNoLimit, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QENInfo info = session_of(XOSTR_CSID_VEXOR, c.group);
    info.CollateTable = table->get();
    HeapText s1(kByteForm, u"\u0001\u00e9"), s2(kByteForm, u"\u0001\u00ea");
    int16_t result = kUnset;
    EXPECT_EQ(xoSTRnEqual(handle(info), s1.data(), s2.data(), 0, c.count, &result), XOSTR_OK);
    EXPECT_EQ(result, c.expected);
  }
}

// ---- the collation value of one character ----------------------------------

TEST(CollationValue, TableValuesLoseBits14And15) {
  const auto table = latin_collation();
  for (const Form &form : kForms) {
    SCOPED_TRACE(form.name);
    QENInfo info = session_of(form.csid);
    info.CollateTable = table->get();
    const struct {
      uint16_t unit;
      uint32_t value;
    } cases[] = {{0xE9, 0x45010001}, {0xB0, 0x7F800000}, {0xEB, 0x450003F8}, {0x01, 0x00030000}};
    for (const auto &c : cases) {
      SCOPED_TRACE(c.unit);
      // the character is read up to the string's terminator only
      HeapText s(form, Text(1, c.unit));
      EXPECT_EQ(xostr::strings::xoSTRICollVal(info, s.data()).value_or(0xDEADBEEF), c.value);
    }
  }
}

TEST(CollationValue, AFailedLookupGivesNoValue) {
  const auto bad_signature = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x84, 0, {value_search(kLatinValues, 4)}), 0, 0x3333);
  const auto too_wide = make_table(
      QEN_TABLE_COLLATE, tlb::Body(0x85, 0, {tlb::range_subtable(0, 0xFFFF, 5, {1, 2, 3, 4, 5})}));
  for (const Form &form : kForms) {
    SCOPED_TRACE(form.name);
    HeapText s(form, u"\u00e9");
    QENInfo info = session_of(form.csid);
    EXPECT_FALSE(xostr::strings::xoSTRICollVal(info, s.data()).has_value());
    info.CollateTable = bad_signature->get();
    EXPECT_FALSE(xostr::strings::xoSTRICollVal(info, s.data()).has_value());
    info.CollateTable = too_wide->get();
    EXPECT_FALSE(xostr::strings::xoSTRICollVal(info, s.data()).has_value());
  }
}

}  // namespace
}  // namespace xostr::testing
