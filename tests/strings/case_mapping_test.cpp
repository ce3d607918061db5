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

// A base character and the marks after it are one key; when the table holds
// no entry for that key the base is mapped alone and its marks are kept.
TEST(CaseMappingMarks, ABaseWithMarksMapsAloneUnlessTheTableHoldsTheSequence) {
  const auto marks = make_table(QEN_TABLE_UNICODE_NSM,
                                tlb::Body(1, 0, {tlb::range_subtable(0x0300, 0x036F, 1, {1})}));
  std::vector<tlb::SearchEntry> upper_map;
  for (const Mapping &m : kToUpper) upper_map.push_back({m.key, tlb::le16(static_cast<uint16_t>(m.value))});
  upper_map.push_back({0x00E00301, tlb::le16(0x1E00)});  // a sequence entry wins
  const auto upper = make_table(QEN_TABLE_TO_UPPERCASE,
                                tlb::Body(0x82, 0, {tlb::search_subtable(4, 2, upper_map)}));
  const auto lower = case_table(QEN_TABLE_TO_LOWERCASE, kToLower);
  for (const Form *form : {&kUnicodeForm, &kOddUnicodeForm}) {
    SCOPED_TRACE(form->name);
    QENInfo info = session_of(kUnicode);
    info.UnicodeNSMTable = marks->get();
    info.ToUpperCaseTable = upper->get();
    info.ToLowerCaseTable = lower->get();
    const struct {
      const Direction &direction;
      Text in, out;
    } cases[] = {
        {kUpper, u"é́̀x", u"É́̀X"},
        {kUpper, u"à́", u"Ḁ́"},
        {kLower, u"ΆÉ", u"άé"},
        {kUpper, u"ÿ́", u"ÿ́"},  // no entry for the base either
    };
    for (const auto &c : cases) {
      HeapText s(*form, c.in);
      EXPECT_EQ(c.direction.call(handle(info), s.data()), XOSTR_OK);
      EXPECT_EQ(hex(s.units()), hex(c.out + u'\0')) << c.direction.name << " " << hex(c.in);
    }
  }
}

// ---- multi-byte byte sessions ---------------------------------------------

std::vector<uint8_t> bytes_of(const HeapText &s, std::size_t n) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(s.unit(i)));
  return out;
}

struct ByteCase {
  const char *what;
  Direction direction;
  std::vector<uint8_t> in, out;
};

void expect_byte_cases(QENInfo &info, const std::vector<ByteCase> &cases) {
  for (const ByteCase &c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.direction.name);
    HeapText s(kByteForm, Text(c.in.begin(), c.in.end()));
    EXPECT_EQ(c.direction.call(handle(info), s.data()), XOSTR_OK);
    std::vector<uint8_t> expected = c.out;
    expected.push_back(0);
    EXPECT_EQ(hex_text(bytes_of(s, c.in.size() + 1)), hex_text(expected));
  }
}

// VEXOR text is mapped one whole character at a time, and a character only
// by one character of its own size: a VEXOR case table writes the short
// form of the session's optimization group, which a character written with
// its group byte gets back in full form.
TEST(CaseMappingBytes, VexorTextMapsWholeCharacters) {
  const std::vector<tlb::SearchEntry> upper_entries = {
      {0x01E8, {0x07, 0xC8, 0x00}},  // into another group
      {0x01E9, {0x01, 0xC9, 0x00}},
      {0x1082A0, {0x10, 0x82, 0xA1}},
      {0x1082A2, {'X', 0x00, 0x00}},  // one byte for three
      {0x101041, {0x10, 0x10, 0x42}},
  };
  const auto upper = make_table(QEN_TABLE_TO_UPPERCASE,
                                tlb::Body(0x43, 0, {tlb::search_subtable(4, 3, upper_entries)}));
  const struct {
    uint8_t group;
    std::vector<ByteCase> cases;
  } sessions[] = {
      {0,
       {{"group byte and byte", kUpper, {0x01, 0xE9, 'a'}, {0x01, 0xC9, 'A'}},
        {"double-byte character", kUpper, {0x10, 0x82, 0xA0, 'b'}, {0x10, 0x82, 0xA1, 'B'}},
        {"one-byte character of a double-byte group", kUpper, {0x10, 0x10, 0x41}, {0x10, 0x10, 0x42}},
        {"a mapping of another size", kUpper, {0x10, 0x82, 0xA2, 'c'}, {0x10, 0x82, 0xA2, 'C'}},
        {"cut short", kUpper, {'a', 0x10, 0x82}, {'A', 0x10, 0x82}}}},
      {1,
       {{"bare byte of the group", kUpper, {0xE9, 'a'}, {0xC9, 'A'}},
        {"the group's character with its group byte", kUpper, {0x01, 0xE9}, {0x01, 0xC9}},
        {"a mapping into another group is longer", kUpper, {0xE8, 'a'}, {0xE8, 'A'}}}},
      {0x10,
       {{"bare double-byte character", kUpper, {0x82, 0xA0, 'a'}, {0x82, 0xA1, 'A'}},
        {"with its group byte", kUpper, {0x10, 0x82, 0xA0}, {0x10, 0x82, 0xA1}},
        // A trail byte is never an ASCII letter of its own.
        {"trail bytes that are ASCII letters", kUpper, {0x83, 0x61, 0x83, 0x63, 'a'},
         {0x83, 0x61, 0x83, 0x63, 'A'}},
        {"trail bytes that are ASCII letters", kLower, {0x83, 0x41, 0x83, 0x43, 'A'},
         {0x83, 0x41, 0x83, 0x43, 'a'}}}},
  };
  for (const auto &session : sessions) {
    SCOPED_TRACE("optimization group " + std::to_string(session.group));
    QENInfo info = session_of(XOSTR_CSID_VEXOR, session.group);
    info.ToUpperCaseTable = upper->get();
    expect_byte_cases(info, session.cases);
  }
}

// The double-byte code pages go by the lead bytes of their group: the lead
// byte and its trail byte are mapped together or not at all, and a lead
// byte before a byte below 0x40 is a character of its own.
TEST(CaseMappingBytes, DoubleByteCodePagesMapWholeCharacters) {
  const std::vector<tlb::SearchEntry> upper_entries = {
      {0x0081, {0x82, 0x00}},  // a lead byte read on its own
      {0x00B1, {0xB2, 0x00}},
      {0x8281, {0x82, 0x60}},
      {0x8282, {'B', 0x00}},  // one byte for two
      {0xFA46, {0xFA, 0x56}},
  };
  const std::vector<tlb::SearchEntry> lower_entries = {{0x8260, {0x82, 0x81}}};
  const auto upper = make_table(QEN_TABLE_TO_UPPERCASE,
                                tlb::Body(2, 1, {tlb::search_subtable(2, 2, upper_entries)}));
  const auto lower = make_table(QEN_TABLE_TO_LOWERCASE,
                                tlb::Body(2, 1, {tlb::search_subtable(2, 2, lower_entries)}));
  for (uint16_t csid : {18, 97}) {
    SCOPED_TRACE(csid);
    QENInfo info = session_of(csid);
    info.ToUpperCaseTable = upper->get();
    info.ToLowerCaseTable = lower->get();
    expect_byte_cases(
        info,
        {{"full-width letters", kUpper, {0x82, 0x81, 'a'}, {0x82, 0x60, 'A'}},
         {"full-width letters", kLower, {0x82, 0x60, 'A'}, {0x82, 0x81, 'a'}},
         {"a whole double-byte mapping", kUpper, {0xFA, 0x46}, {0xFA, 0x56}},
         {"a one-byte character", kUpper, {0xB1, 'a'}, {0xB2, 'A'}},
         {"a mapping of another size", kUpper, {0x82, 0x82}, {0x82, 0x82}},
         {"trail bytes that are ASCII letters", kLower, {0x83, 0x41, 0x83, 0x43, 0x83, 0x45},
          {0x83, 0x41, 0x83, 0x43, 0x83, 0x45}},
         {"a lead byte before a line feed", kUpper, {0x81, 0x0A, 'a', 'b'}, {0x81, 0x0A, 'A', 'B'}},
         {"a lead byte cut short", kUpper, {'a', 0x82}, {'A', 0x82}}});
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
