// Case mapping in place and the per-character case and accent lookups,
// through both string forms: ASCII letters by rule without any table, every
// other unit through small case tables, failed lookups leaving characters as
// they are, and the byte form working byte by byte on multi-byte text.
// Strings lie in heap blocks of exactly their size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "collation_fixture.h"
#include "strings/case_lookup.h"

namespace xostr::testing {
namespace {

using Mapper = xotSTATUS (*)(xotSTRHStr, xotSTRUniStr);

struct Direction {
  const char *name;
  Mapper call;
};
const Direction kUpper{"upper", &xoSTRIUpr};
const Direction kLower{"lower", &xoSTRILwr};

Text ascii_upper(Text t) {
  for (char16_t &c : t) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 0x20);
  }
  return t;
}
Text ascii_lower(Text t) {
  for (char16_t &c : t) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 0x20);
  }
  return t;
}

Text printable_ascii() {
  Text t;
  for (char16_t c = 0x20; c <= 0x7F; ++c) t.push_back(c);
  return t;
}

// A case table of 16-bit mappings, which a Unicode session reads as the
// unit and a byte session by its first (low) byte.
std::unique_ptr<TableBlock> case_table(uint16_t table_class, const std::vector<Mapping> &m,
                                       uint8_t failure_action = 0) {
  return make_table(table_class, tlb::Body(0x82, failure_action, {value_search(m, 2)}));
}

// Maps every character to 'X'.
std::unique_ptr<TableBlock> everything_to_x(uint16_t table_class) {
  return make_table(table_class,
                    tlb::Body(0x82, 0, {tlb::range_subtable(0, 0xFFFFFFFF, 2, tlb::le16('X'))}));
}

const std::vector<Mapping> kToUpper = {
    {0x01, 0x1A},  // a control character goes to the table
    {0xE0, 0xC0}, {0xE9, 0xC9}, {0xF1, 0xD1},
    {0x0101, 0x0100}, {0x0153, 0x0152}, {0x03B1, 0x0391},
};
const std::vector<Mapping> kToLower = {
    {0x02, 0x1B},
    {0xC0, 0xE0}, {0xC9, 0xE9}, {0xD1, 0xF1},
    {0x0100, 0x0101}, {0x0152, 0x0153}, {0x0391, 0x03B1},
};

class CaseMapping : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }
  bool wide() const { return form().width == 2; }

  // Maps `in` in place and returns every unit of its block afterwards.
  Text map(QENInfo &info, const Direction &d, const Text &in) {
    HeapText s(form(), in);
    EXPECT_EQ(d.call(handle(info), s.data()), XOSTR_OK);
    return s.units();
  }

  struct Case {
    const Direction &direction;
    Text in, out;
    bool wide_only = false;
  };
  void expect_cases(QENInfo &info, const std::vector<Case> &cases) {
    for (const Case &c : cases) {
      if (c.wide_only && !wide()) continue;
      SCOPED_TRACE(std::string(c.direction.name) + " " + hex(c.in));
      EXPECT_EQ(hex(map(info, c.direction, c.in)), hex(c.out + u'\0'));
    }
  }
};

TEST_P(CaseMapping, AsciiMapsByRuleWhateverTheTablesHold) {
  const auto upper_x = everything_to_x(QEN_TABLE_TO_UPPERCASE);
  const auto lower_x = everything_to_x(QEN_TABLE_TO_LOWERCASE);
  const Text ascii = printable_ascii();
  for (bool with_tables : {false, true}) {
    SCOPED_TRACE(with_tables ? "tables that map everything to X" : "no tables");
    QENInfo info = session_of(form().csid);
    if (with_tables) {
      info.ToUpperCaseTable = upper_x->get();
      info.ToLowerCaseTable = lower_x->get();
    }
    expect_cases(info, {
        {kUpper, u"abc", u"ABC"},
        {kLower, u"ABC", u"abc"},
        {kUpper, u"Hello, World 42!", u"HELLO, WORLD 42!"},
        {kLower, u"Hello, World 42!", u"hello, world 42!"},
        // digits, punctuation and the space are never changed
        {kUpper, ascii, ascii_upper(ascii)},
        {kLower, ascii, ascii_lower(ascii)},
    });
  }
}

TEST_P(CaseMapping, OtherUnitsMapThroughTheCaseTables) {
  const auto upper = case_table(QEN_TABLE_TO_UPPERCASE, kToUpper);
  const auto lower = case_table(QEN_TABLE_TO_LOWERCASE, kToLower);
  QENInfo info = session_of(form().csid);
  info.ToUpperCaseTable = upper->get();
  info.ToLowerCaseTable = lower->get();
  expect_cases(info, {
      {kUpper, u"caf\u00e9 \u00e0 la ma\u00f1ana", u"CAF\u00c9 \u00c0 LA MA\u00d1ANA"},
      {kLower, u"CAF\u00c9 \u00c0 LA MA\u00d1ANA", u"caf\u00e9 \u00e0 la ma\u00f1ana"},
      // characters the table does not map stay
      {kUpper, u"\u00c9\u00ff\u00b5", u"\u00c9\u00ff\u00b5"},
      {kLower, u"\u00e9\u00ff\u00b5", u"\u00e9\u00ff\u00b5"},
      // control values go to the table, not to the ASCII rule
      {kUpper, u"\u0001\u0002a", u"\u001a\u0002A"},
      {kLower, u"\u0001\u0002A", u"\u0001\u001ba"},
      // 16-bit units, looked up whole
      {kUpper, u"\u0101\u0153\u03b1x", u"\u0100\u0152\u0391X", true},
      {kLower, u"\u0100\u0152\u0391X", u"\u0101\u0153\u03b1x", true},
      // units beyond 0x7F are never mapped by their low byte
      {kLower, u"\u0141\u0641", u"\u0141\u0641", true},
      {kUpper, u"\u0161\u6100", u"\u0161\u6100", true},
  });
}

TEST_P(CaseMapping, FailedLookupsLeaveCharactersAsTheyAre) {
  const auto bad_signature = make_table(
      QEN_TABLE_TO_UPPERCASE, tlb::Body(0x82, 0, {value_search(kToUpper, 2)}), 0, 0x3333);
  // 6-byte results do not fit the result area of a case lookup
  const auto too_wide = make_table(
      QEN_TABLE_TO_UPPERCASE,
      tlb::Body(0x06, 0, {tlb::range_subtable(0, 0xFFFF, 6, {'X', 'X', 'X', 'X', 'X', 'X'})}));
  tlb::Subtable unknown_kind = tlb::range_subtable(0, 0xFFFF, 2, tlb::le16('X'));
  unknown_kind.type = 9;
  const auto broken_chain = make_table(QEN_TABLE_TO_UPPERCASE,
                                       tlb::Body(0x82, 0, {unknown_kind}));
  const auto no_target = case_table(QEN_TABLE_TO_UPPERCASE, {{0xFFFE, 'X'}});
  const struct {
    const char *what;
    void *table;
  } setups[] = {
      {"no table", nullptr},
      {"a wrong signature", bad_signature->get()},
      {"results too wide", too_wide->get()},
      {"an unknown subtable", broken_chain->get()},
      {"no target", no_target->get()},
  };
  for (const auto &setup : setups) {
    SCOPED_TRACE(setup.what);
    QENInfo info = session_of(form().csid);
    info.ToUpperCaseTable = setup.table;
    info.ToLowerCaseTable = setup.table;
    expect_cases(info, {
        {kUpper, u"\u00e9a\u0001\u00ff", u"\u00e9A\u0001\u00ff"},
        {kLower, u"\u00c9A\u0002\u0080", u"\u00c9a\u0002\u0080"},
        {kUpper, u"\u0101\uffffz", u"\u0101\uffffZ", true},
        {kLower, u"\u0100\uffffZ", u"\u0100\uffffz", true},
    });
  }
}

TEST_P(CaseMapping, AnEmptyStringIsLeftAsItIs) {
  const auto upper = everything_to_x(QEN_TABLE_TO_UPPERCASE);
  QENInfo info = session_of(form().csid);
  info.ToUpperCaseTable = upper->get();
  info.ToLowerCaseTable = upper->get();
  expect_cases(info, {{kUpper, u"", u""}, {kLower, u"", u""}});
}

TEST_P(CaseMapping, AbsentReferencesFailWithNothingWritten) {
  QENInfo info = session_of(form().csid);
  HeapText s(form(), u"abc");
  EXPECT_EQ(xoSTRIUpr(0, s.data()), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRILwr(0, s.data()), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRIUpr(handle(info), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRILwr(handle(info), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(hex(s.units()), hex(Text(u"abc") + u'\0'));
}

INSTANTIATE_TEST_SUITE_P(BothForms, CaseMapping, ::testing::ValuesIn(kForms), form_name);

// ---- multi-byte byte sessions ---------------------------------------------

std::vector<uint8_t> bytes_of(const HeapText &s, std::size_t n) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(s.unit(i)));
  return out;
}

// At every byte that is not printable ASCII the lookup reads the character
// that begins there, and only the first byte of its mapping is written back.
TEST(CaseMappingBytes, MultiByteTextIsRewrittenByteByByte) {
  std::vector<tlb::SearchEntry> entries = {
      {0x0082, {0x83, 0x00}},    // the lead byte read on its own
      {0x00A0, {0xA1, 0x00}},    // the trail byte read on its own
      {0x00E9, {0xD0, 0x00}},    // the bare byte in a session without a group
      {0x01E9, {0x02, 0xC9}},    // group 1, byte 0xE9
      {0x1082A0, {0x11, 0x99}},  // group 0x10, double-byte 0x82 0xA0
  };
  const auto upper = make_table(QEN_TABLE_TO_UPPERCASE,
                                tlb::Body(2, 0, {tlb::search_subtable(4, 2, entries)}));
  const Form &form = kByteForm;
  const struct {
    const char *what;
    uint8_t group;
    std::vector<uint8_t> in, out;
  } cases[] = {
      // 0x01 0xE9 reads as 0x01E9, then 0xE9 alone as 0xE9
      {"single-byte group, no optimization group", 0, {0x01, 0xE9, 'a'}, {0x02, 0xD0, 'A'}},
      // with group 1 the bare 0xE9 is group 1's character 0x01E9 again
      {"single-byte group, optimization group 1", 1, {0x01, 0xE9, 'a'}, {0x02, 0x02, 'A'}},
      {"double-byte group", 0, {0x10, 0x82, 0xA0, 'b'}, {0x11, 0x83, 0xA1, 'B'}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QENInfo info = session_of(XOSTR_CSID_VEXOR, c.group);
    info.ToUpperCaseTable = upper->get();
    HeapText s(form, Text(c.in.begin(), c.in.end()));
    EXPECT_EQ(xoSTRIUpr(handle(info), s.data()), XOSTR_OK);
    std::vector<uint8_t> expected = c.out;
    expected.push_back(0);
    EXPECT_EQ(bytes_of(s, c.in.size() + 1), expected);
  }
}

TEST(CaseMappingBytes, AsciiMapsByRuleInEveryByteSession) {
  const auto upper_x = everything_to_x(QEN_TABLE_TO_UPPERCASE);
  const auto lower_x = everything_to_x(QEN_TABLE_TO_LOWERCASE);
  for (uint16_t csid : {0, 18, 24, 97, 256, 0xFFFE}) {
    SCOPED_TRACE(csid);
    QENInfo info = session_of(csid, csid == XOSTR_CSID_VEXOR ? 1 : 0);
    info.ToUpperCaseTable = upper_x->get();
    info.ToLowerCaseTable = lower_x->get();
    HeapText s(kByteForm, u"abc XYZ 09!~");
    EXPECT_EQ(xoSTRIUpr(handle(info), s.data()), XOSTR_OK);
    EXPECT_EQ(hex(s.units()), hex(Text(u"ABC XYZ 09!~") + u'\0'));
    EXPECT_EQ(xoSTRILwr(handle(info), s.data()), XOSTR_OK);
    EXPECT_EQ(hex(s.units()), hex(Text(u"abc xyz 09!~") + u'\0'));
  }
}

// The reader of a platform double-byte set answers a result area of less
// than three bytes with a size probe; the case lookups offer more, so such a
// session maps byte by byte like a VEXOR one: the lead byte by the whole
// character, the trail byte by the character it spells on its own.
TEST(CaseMappingBytes, PlatformDoubleByteCharactersMapByteByByte) {
  const auto upper = everything_to_x(QEN_TABLE_TO_UPPERCASE);
  const auto lower = everything_to_x(QEN_TABLE_TO_LOWERCASE);
  QENInfo info = session_of(18);
  info.ToUpperCaseTable = upper->get();
  info.ToLowerCaseTable = lower->get();
  const std::vector<uint8_t> in = {0x82, 0xA0, 0xB1, 'a', 'B'};
  HeapText s(kByteForm, Text(in.begin(), in.end()));
  EXPECT_EQ(xoSTRIUpr(handle(info), s.data()), XOSTR_OK);
  EXPECT_EQ(bytes_of(s, 6), (std::vector<uint8_t>{'X', 'X', 'X', 'A', 'B', 0}));
}

// ---- the per-character lookups ---------------------------------------------

using Lookup = uint16_t (*)(const QENInfo &, const void *);

TEST(CaseLookups, MapThroughTheirOwnTables) {
  const auto upper = case_table(QEN_TABLE_TO_UPPERCASE, kToUpper);
  const auto lower = case_table(QEN_TABLE_TO_LOWERCASE, kToLower);
  for (const Form &form : kForms) {
    SCOPED_TRACE(form.name);
    QENInfo info = session_of(form.csid);
    info.ToUpperCaseTable = upper->get();
    info.ToLowerCaseTable = lower->get();
    const struct {
      const char *what;
      Lookup lookup;
      uint16_t in, out;
      bool wide_only;
    } cases[] = {
        {"upper", xostr::strings::xoSTRIToUpperLookup, 0xE9, 0xC9, false},
        {"upper", xostr::strings::xoSTRIToUpperLookup, 0x01, 0x1A, false},
        {"upper, not in the table", xostr::strings::xoSTRIToUpperLookup, 0xC9, 0xC9, false},
        {"upper", xostr::strings::xoSTRIToUpperLookup, 0x03B1, 0x0391, true},
        {"upper, not in the table", xostr::strings::xoSTRIToUpperLookup, 0x0391, 0x0391, true},
        {"lower", xostr::strings::xoSTRIToLowerLookup, 0xC9, 0xE9, false},
        {"lower, not in the table", xostr::strings::xoSTRIToLowerLookup, 0xE9, 0xE9, false},
        {"lower", xostr::strings::xoSTRIToLowerLookup, 0x0152, 0x0153, true},
    };
    for (const auto &c : cases) {
      if (c.wide_only && form.width == 1) continue;
      SCOPED_TRACE(std::string(c.what) + " " + hex(Text(1, c.in)));
      HeapText s(form, Text(1, c.in));
      EXPECT_EQ(c.lookup(info, s.data()), c.out);
    }
  }
}

TEST(CaseLookups, AByteSessionTakesTheFirstByteOfTheMapping) {
  // Two-byte targets: a byte session keeps the first, a Unicode session
  // reads both as its unit.
  const auto upper = make_table(
      QEN_TABLE_TO_UPPERCASE,
      tlb::Body(2, 0, {tlb::search_subtable(2, 2, {{0xE9, {0xC9, 0x55}}})}));
  QENInfo bytes = session_of(kCp850);
  bytes.ToUpperCaseTable = upper->get();
  HeapText b(kByteForm, u"\u00e9");
  EXPECT_EQ(xostr::strings::xoSTRIToUpperLookup(bytes, b.data()), 0x00C9);

  QENInfo wide = session_of(kUnicode);
  wide.ToUpperCaseTable = upper->get();
  HeapText w(kUnicodeForm, u"\u00e9");
  uint16_t unit;
  const uint8_t stored[] = {0xC9, 0x55};
  std::memcpy(&unit, stored, 2);
  EXPECT_EQ(xostr::strings::xoSTRIToUpperLookup(wide, w.data()), unit);
}

TEST(CaseLookups, AMappingOfZeroIsAMappingForCaseButNothingToStripForAccents) {
  // Only the accent lookup reads a zero result as "keep the character".
  const auto zero = case_table(QEN_TABLE_TO_UPPERCASE, {{0xE9, 0}});
  for (const Form &form : kForms) {
    SCOPED_TRACE(form.name);
    QENInfo info = session_of(form.csid);
    info.ToUpperCaseTable = zero->get();
    info.ToLowerCaseTable = zero->get();
    info.StripAccentsTable = zero->get();
    HeapText s(form, u"\u00e9");
    EXPECT_EQ(xostr::strings::xoSTRIToUpperLookup(info, s.data()), 0);
    EXPECT_EQ(xostr::strings::xoSTRIToLowerLookup(info, s.data()), 0);
    EXPECT_EQ(xostr::strings::xoSTRIStripAccLookup(info, s.data()), 0xE9);
  }
}

TEST(CaseLookups, FailedLookupsGiveTheCharacterItself) {
  const auto bad_signature = make_table(
      QEN_TABLE_TO_UPPERCASE, tlb::Body(0x82, 0, {value_search(kToUpper, 2)}), 0, 0x3333);
  const auto too_wide = make_table(
      QEN_TABLE_TO_UPPERCASE,
      tlb::Body(0x06, 0, {tlb::range_subtable(0, 0xFFFF, 6, {'X', 'X', 'X', 'X', 'X', 'X'})}));
  const auto no_target = case_table(QEN_TABLE_TO_UPPERCASE, {{0xFFFE, 'X'}});
  void *tables[] = {nullptr, bad_signature->get(), too_wide->get(), no_target->get()};
  const Lookup lookups[] = {xostr::strings::xoSTRIToUpperLookup,
                            xostr::strings::xoSTRIToLowerLookup,
                            xostr::strings::xoSTRIStripAccLookup};
  for (const Form &form : kForms) {
    for (std::size_t t = 0; t < std::size(tables); ++t) {
      SCOPED_TRACE(std::string(form.name) + ", table " + std::to_string(t));
      QENInfo info = session_of(form.csid);
      info.ToUpperCaseTable = tables[t];
      info.ToLowerCaseTable = tables[t];
      info.StripAccentsTable = tables[t];
      for (uint16_t unit : {0x00E9, 0x0001, 0x00FF, 0x0101, 0xFFFF}) {
        if (unit > 0xFF && form.width == 1) continue;
        HeapText s(form, Text(1, unit));
        for (Lookup lookup : lookups) {
          const uint16_t got = lookup(info, s.data());
          EXPECT_EQ(form.width == 1 ? (got & 0xFF) : got, unit) << hex(Text(1, unit));
        }
      }
    }
  }
}

TEST(AccentLookup, StripsThroughTheTableAndKeepsWhatItZeroes) {
  const auto strip = make_table(
      QEN_TABLE_STRIP_ACCENTS,
      tlb::Body(2, 0,
                {tlb::search_subtable(2, 2,
                                      {{0x00C9, {'E', 0}},
                                       {0x00E6, {0, 0}},        // nothing to strip
                                       {0x00E9, {'e', 0}},
                                       {0x00EC, {0, 'i'}},      // a zero first byte
                                       {0x0101, {'a', 0}},
                                       {0x1EA0, {'A', 0}}})}));
  struct Expect {
    uint16_t in, out;
  };
  // A byte session keeps its character when the first result byte is 0,
  // and uses the low byte otherwise.
  {
    QENInfo info = session_of(kCp850);
    info.StripAccentsTable = strip->get();
    for (const Expect &e : {Expect{0xE9, 'e'}, Expect{0xC9, 'E'}, Expect{0xE6, 0xE6},
                            Expect{0xEC, 0xEC}, Expect{0xE8, 0xE8}}) {
      SCOPED_TRACE(e.in);
      HeapText s(kByteForm, Text(1, e.in));
      EXPECT_EQ(xostr::strings::xoSTRIStripAccLookup(info, s.data()) & 0xFF, e.out);
    }
  }
  // A Unicode session keeps its unit only when the whole result is 0.
  uint16_t zero_then_i;
  const uint8_t stored[] = {0, 'i'};
  std::memcpy(&zero_then_i, stored, 2);
  for (const Form *form : {&kUnicodeForm, &kOddUnicodeForm}) {
    SCOPED_TRACE(form->name);
    QENInfo info = session_of(kUnicode);
    info.StripAccentsTable = strip->get();
    for (const Expect &e : {Expect{0xE9, 'e'}, Expect{0x0101, 'a'}, Expect{0x1EA0, 'A'},
                            Expect{0xE6, 0xE6}, Expect{0xEC, zero_then_i},
                            Expect{0x0100, 0x0100}}) {
      SCOPED_TRACE(e.in);
      HeapText s(*form, Text(1, e.in));
      EXPECT_EQ(xostr::strings::xoSTRIStripAccLookup(info, s.data()), e.out);
    }
  }
}

}  // namespace
}  // namespace xostr::testing
