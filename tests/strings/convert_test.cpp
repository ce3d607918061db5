// The one-session conversions: xoSTRHalf and xoSTRFull, which copy their
// string unchanged, and xoSTRConv, which copies and then changes case and
// strips accents as its flags ask. Run through both string forms, and at an
// odd address for the 16-bit one.
//
// Every session carries pitch tables that turn every character into 'X', so
// a call that consulted them would show. Sources lie in heap blocks of
// exactly their size; targets have two guard units after the string.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "registered_record.h"
#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xlate_fixture.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::testing {
namespace {

namespace tlb = xostr::tools::tlb;

// A table of 16-bit results by 16-bit values: a byte session looks a byte up
// by its value and keeps the low byte of the result, a Unicode session looks
// its unit up whole.
tlb::Bytes mapping_table(std::uint16_t table_class,
                         const std::vector<std::pair<std::uint16_t, std::uint16_t>> &mappings) {
  std::vector<tlb::SearchEntry> entries;
  for (const auto &[from, to] : mappings) entries.push_back({from, tlb::le16(to)});
  tlb::CommonHeader header;
  header.name = "conversion test table";
  header.table_class = table_class;
  return tlb::lookup_table_bytes(header, tlb::Body(0x82, 0, {tlb::search_subtable(2, 2, entries)}));
}

tlb::Bytes everything_to_x(std::uint16_t table_class) {
  tlb::CommonHeader header;
  header.name = "maps everything to X";
  header.table_class = table_class;
  return tlb::lookup_table_bytes(
      header, tlb::Body(0x82, 0, {tlb::range_subtable(0, 0xFFFFFFFF, 2, tlb::le16('X'))}));
}

// The session's tables. 'É' (0xC9) has no accent entry, so upper-casing
// before stripping and after give different strings.
struct Tables {
  TableBlock half{everything_to_x(QEN_TABLE_TO_HALFPITCH)};
  TableBlock full{everything_to_x(QEN_TABLE_TO_FULLPITCH)};
  TableBlock upper{mapping_table(QEN_TABLE_TO_UPPERCASE,
                                 {{0x00E8, 0x00C8}, {0x00E9, 0x00C9}, {0x0153, 0x0152}})};
  TableBlock lower{mapping_table(QEN_TABLE_TO_LOWERCASE,
                                 {{0x00C8, 0x00E8}, {0x00C9, 0x00E9}, {0x0152, 0x0153}})};
  TableBlock strip{mapping_table(QEN_TABLE_STRIP_ACCENTS,
                                 {{0x00C8, 'E'}, {0x00E8, 'e'}, {0x00E9, 'e'}, {0x0101, 'a'}})};
};

// The text every flag case converts, and what each step makes of it.
const std::u16string kText = u"Ab\u00e9\u00c8z";
const std::u16string kUpper = u"AB\u00c9\u00c8Z";
const std::u16string kLower = u"ab\u00e9\u00e8z";
const std::u16string kStripped = u"AbeEz";
const std::u16string kUpperStripped = u"AB\u00c9EZ";
const std::u16string kLowerStripped = u"abeez";

using Pitch = xotSTATUS (*)(xotSTRHStr, xotSTRUniStr, xotSTRConstUniStr);
struct PitchCall {
  const char *name;
  Pitch call;
};
const PitchCall kPitchCalls[] = {{"xoSTRHalf", &xoSTRHalf}, {"xoSTRFull", &xoSTRFull}};

class Converting : public ::testing::TestWithParam<Form> {
 protected:
  Converting() {
    record_.CSID = form().csid;
    record_.ToHalfPitchTable = tables_.half.get();
    record_.ToFullPitchTable = tables_.full.get();
    record_.ToUpperCaseTable = tables_.upper.get();
    record_.ToLowerCaseTable = tables_.lower.get();
    record_.StripAccentsTable = tables_.strip.get();
  }
  const Form &form() const { return GetParam(); }
  xotSTRHStr session() { return xostr::testing::registered_handle(record_); }
  std::size_t offset() const { return form().offset; }
  Bytes text(const std::u16string &units) const { return form_text(form(), units); }
  // Room for the text and two guard units after it.
  std::size_t target_size(const Bytes &text) const { return offset() + text.size() + 2 * form().width; }
  Bytes written(const Bytes &text) const { return guards(offset()) + text + guards(2 * form().width); }

  Tables tables_;
  QENInfo record_{};
};

// ---- pitch ----------------------------------------------------------------------------

TEST_P(Converting, PitchCallsCopyTheStringUnchanged) {
  std::vector<std::u16string> texts = {kText, u"", u"x"};
  // a unit whose low byte is 0 does not end a Unicode string
  if (form().width == 2) texts.push_back(u"\u0100\uff21a");
  for (const PitchCall &pitch : kPitchCalls) {
    for (const std::u16string &units : texts) {
      const Bytes in = text(units);
      SCOPED_TRACE(std::string(pitch.name) + " " + hex(in));
      Block src(offset(), in), dst(target_size(in));
      EXPECT_EQ(pitch.call(session(), dst.at(offset()), src.at(offset())), XOSTR_OK);
      EXPECT_EQ(hex(dst.bytes()), hex(written(in)));
      EXPECT_EQ(hex(src.bytes()), hex(guards(offset()) + in));
    }
  }
}

TEST_P(Converting, PitchCallsOnOneAddressLeaveTheString) {
  const Bytes in = text(kText);
  for (const PitchCall &pitch : kPitchCalls) {
    SCOPED_TRACE(pitch.name);
    Block s(offset(), in);
    EXPECT_EQ(pitch.call(session(), s.at(offset()), s.at(offset())), XOSTR_OK);
    EXPECT_EQ(hex(s.bytes()), hex(guards(offset()) + in));
  }
}

// ---- xoSTRConv ------------------------------------------------------------------------

// Pitch first (a plain copy), then case, upper winning over lower, then
// accents; bits other than the five are ignored.
TEST_P(Converting, ConvAppliesTheStepsItsFlagsAskFor) {
  const struct {
    std::uint16_t flags;
    const std::u16string &result;
  } cases[] = {
      {XOSTR_CONV_HALF, kText},
      {XOSTR_CONV_FULL, kText},
      {XOSTR_CONV_HALF | XOSTR_CONV_FULL, kText},
      {XOSTR_CONV_UPPER, kUpper},
      {XOSTR_CONV_LOWER, kLower},
      {XOSTR_CONV_UPPER | XOSTR_CONV_LOWER, kUpper},
      {XOSTR_CONV_STRIPACC, kStripped},
      {XOSTR_CONV_UPPER | XOSTR_CONV_STRIPACC, kUpperStripped},
      {XOSTR_CONV_LOWER | XOSTR_CONV_STRIPACC, kLowerStripped},
      {XOSTR_CONV_UPPER | XOSTR_CONV_LOWER | XOSTR_CONV_STRIPACC, kUpperStripped},
      {XOSTR_CONV_HALF | XOSTR_CONV_UPPER, kUpper},
      {XOSTR_CONV_FULL | XOSTR_CONV_LOWER | XOSTR_CONV_STRIPACC, kLowerStripped},
      {XOSTR_CONV_HALF | XOSTR_CONV_STRIPACC, kStripped},
      {0x001F, kUpperStripped},
      {0xFFFF, kUpperStripped},
      {0xFFE0 | XOSTR_CONV_LOWER, kLower},
  };
  const Bytes in = text(kText);
  for (const auto &c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    Block src(offset(), in), dst(target_size(in));
    EXPECT_EQ(xoSTRConv(session(), dst.at(offset()), src.at(offset()), c.flags), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(written(text(c.result))));
    EXPECT_EQ(hex(src.bytes()), hex(guards(offset()) + in));
  }
}

TEST_P(Converting, ConvWithoutAnyOfTheFiveBitsWritesNothing) {
  const Bytes in = text(kText);
  for (std::uint16_t flags : {0x0000, 0x0020, 0xFFE0}) {
    SCOPED_TRACE("flags " + std::to_string(flags));
    Block src(offset(), in), dst(target_size(in));
    const Bytes before = dst.bytes();
    EXPECT_EQ(xoSTRConv(session(), dst.at(offset()), src.at(offset()), flags), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(before));
  }
}

TEST_P(Converting, ConvOnOneAddressWorksInPlace) {
  const struct {
    std::uint16_t flags;
    const std::u16string &result;
  } cases[] = {
      {XOSTR_CONV_UPPER, kUpper},
      {XOSTR_CONV_LOWER, kLower},
      {XOSTR_CONV_STRIPACC, kStripped},
      {XOSTR_CONV_UPPER | XOSTR_CONV_STRIPACC, kUpperStripped},
      {XOSTR_CONV_HALF | XOSTR_CONV_LOWER, kLower},
      {XOSTR_CONV_HALF, kText},
      {XOSTR_CONV_FULL, kText},
      {0x0000, kText},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("flags " + std::to_string(c.flags));
    Block s(offset(), text(kText));
    EXPECT_EQ(xoSTRConv(session(), s.at(offset()), s.at(offset()), c.flags), XOSTR_OK);
    EXPECT_EQ(hex(s.bytes()), hex(guards(offset()) + text(c.result)));
  }
}

// ---- absent references ----------------------------------------------------------------

TEST_P(Converting, AbsentReferencesFailWithNothingWritten) {
  const Bytes in = text(kText);
  Block src(offset(), in), dst(target_size(in));
  const Bytes untouched = dst.bytes();
  void *to = dst.at(offset());
  const void *from = src.at(offset());
  for (const PitchCall &pitch : kPitchCalls) {
    SCOPED_TRACE(pitch.name);
    EXPECT_EQ(pitch.call(0, to, from), XOSTR_ERR_FAILED);
    EXPECT_EQ(pitch.call(session(), nullptr, from), XOSTR_ERR_FAILED);
    EXPECT_EQ(pitch.call(session(), to, nullptr), XOSTR_ERR_FAILED);
  }
  for (std::uint16_t flags : {0x0000, XOSTR_CONV_UPPER, XOSTR_CONV_HALF, XOSTR_CONV_STRIPACC}) {
    SCOPED_TRACE("xoSTRConv flags " + std::to_string(flags));
    EXPECT_EQ(xoSTRConv(0, to, from, flags), XOSTR_ERR_FAILED);
    EXPECT_EQ(xoSTRConv(session(), nullptr, from, flags), XOSTR_ERR_FAILED);
    EXPECT_EQ(xoSTRConv(session(), to, nullptr, flags), XOSTR_ERR_FAILED);
  }
  EXPECT_EQ(hex(dst.bytes()), hex(untouched));
  EXPECT_EQ(hex(src.bytes()), hex(guards(offset()) + in));
}

INSTANTIATE_TEST_SUITE_P(BothForms, Converting, ::testing::ValuesIn(kForms), form_name);

// ---- the forms apart ------------------------------------------------------------------

// Units are mapped whole: U+01E9 is neither upper-cased nor stripped as its
// low byte 0xE9 would be.
TEST(ConvertingUnicode, UnitsAreMappedWhole) {
  Tables tables;
  QENInfo info{};
  info.CSID = kUnicode;
  info.ToUpperCaseTable = tables.upper.get();
  info.StripAccentsTable = tables.strip.get();
  const struct {
    std::uint16_t flags;
    std::u16string result;
  } cases[] = {
      {XOSTR_CONV_UPPER, u"\u0152\u0101\u01e9"},
      {XOSTR_CONV_STRIPACC, u"\u0153a\u01e9"},
      {XOSTR_CONV_UPPER | XOSTR_CONV_STRIPACC, u"\u0152a\u01e9"},
  };
  const Bytes in = unit_text(u"\u0153\u0101\u01e9");
  for (const Form *form : {&kUnicodeForm, &kOddUnicodeForm}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(form->name) + " flags " + std::to_string(c.flags));
      Block src(form->offset, in), dst(form->offset + in.size() + 4);
      EXPECT_EQ(xoSTRConv(xostr::testing::registered_handle(info), dst.at(form->offset),
                          src.at(form->offset), c.flags),
                XOSTR_OK);
      EXPECT_EQ(hex(dst.bytes()), hex(guards(form->offset) + unit_text(c.result) + guards(4)));
    }
  }
}

// VEXOR text is stripped one whole character at a time: the group byte
// 0x01 and 0x82 after it read as 0x0182, and 0x82 is never looked up on its
// own. A character is replaced only by a form of the same size, and a
// result that begins with 0 is nothing to strip.
TEST(ConvertingBytes, VexorAccentsAreStrippedByWholeCharacters) {
  TableBlock strip(mapping_table(QEN_TABLE_STRIP_ACCENTS, {{0x0182, 0x4501},  // 01 45
                                                           {0x0183, 'e'},     // one byte
                                                           {0x0184, 0x4500},  // 00 45
                                                           {0x0082, 'x'}}));
  const struct {
    const char *what;
    Bytes in, out;
  } cases[] = {
      {"mapped whole", {0x01, 0x82, 'a', 0x00}, {0x01, 0x45, 'a', 0x00}},
      {"a form of another size", {0x01, 0x83, 'a', 0x00}, {0x01, 0x83, 'a', 0x00}},
      {"a form that begins with 0", {0x01, 0x84, 0x00}, {0x01, 0x84, 0x00}},
      {"cut short by the terminator", {'a', 0x01, 0x00}, {'a', 0x01, 0x00}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QENInfo info{};
    info.CSID = XOSTR_CSID_VEXOR;
    info.StripAccentsTable = strip.get();
    Block src(0, c.in), dst(c.in.size() + 2);
    EXPECT_EQ(xoSTRConv(xostr::testing::registered_handle(info), dst.at(0), src.at(0),
                        XOSTR_CONV_STRIPACC),
              XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(c.out + guards(2)));
  }
}

// Only CSID 160 holds 16-bit units: every other session copies bytes and
// stops at the first zero byte.
TEST(ConvertingBytes, PitchCallsCopyBytesInEverySessionButUnicode) {
  const Bytes in = {'a', 0x00, 'b', 0x00, 0x00, 0x00};
  for (std::uint16_t csid : {0, 9, 161, 256, 0xFFFE}) {
    for (const PitchCall &pitch : kPitchCalls) {
      SCOPED_TRACE(std::string(pitch.name) + " CSID " + std::to_string(csid));
      QENInfo info{};
      info.CSID = csid;
      Block src(0, in), dst(in.size());
      EXPECT_EQ(pitch.call(xostr::testing::registered_handle(info), dst.at(0), src.at(0)), XOSTR_OK);
      EXPECT_EQ(hex(dst.bytes()), hex(Bytes{'a', 0x00} + guards(4)));
    }
  }
}

}  // namespace
}  // namespace xostr::testing
