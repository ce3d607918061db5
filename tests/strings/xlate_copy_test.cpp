// The translating copies xoSTRCpyXlate and xoSTRnCpyXlate, run over a table
// library of the test's own with sessions opened against it, so that every
// copy has to give its target session the translation table itself; and the
// single-character translation xoSTRIXlateChar over records filled by hand.
//
// Sources lie in heap blocks of exactly their size; targets have two guard
// bytes after what a call should write, so a test sees exactly which bytes
// were written, and the sanitizer build catches anything beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/memory_services.h"
#include "strings/xlate_char.h"
#include "registered_record.h"
#include "table_block.h"
#include "table_body.h"
#include "xlate_fixture.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::testing {
namespace {

constexpr std::uint16_t kCp437 = 8;  // a second byte set, for byte-to-byte copies

// ---- the table library ------------------------------------------------------

// Code page 850 into Unicode: a few accented letters and the dotless i, whose
// unit has a high byte. 0x90 and 0x91 have no entry; ASCII needs none, since
// a byte source copies it without the table. Results are two bytes wide, so
// that a single-character lookup fits its three-byte result area.
tlb::Body cp850_to_unicode() {
  return tlb::Body(0x02, 0,
                   {tlb::search_subtable(2, 2,
                                         {{0x82, tlb::le16(0x00E9)},
                                          {0x85, tlb::le16(0x00E0)},
                                          {0x87, tlb::le16(0x00E7)},
                                          {0xD5, tlb::le16(0x0131)}})});
}

// Unicode into code page 850. A Unicode source has no ASCII run, so ASCII
// goes through the table as well. U+0100, U+20AC and U+4E00 have no entry.
tlb::Body unicode_to_cp850() {
  std::vector<tlb::Bytes> ascii;
  for (unsigned c = 0x20; c <= 0x7F; ++c) ascii.push_back({static_cast<std::uint8_t>(c)});
  return tlb::Body(0x01, 0,
                   {tlb::index_subtable(0x20, 1, ascii),
                    tlb::search_subtable(2, 1,
                                         {{0x00E0, {0x85}},
                                          {0x00E7, {0x87}},
                                          {0x00E9, {0x82}},
                                          {0x0131, {0xD5}}})});
}

tlb::CommonHeader header_of(std::uint16_t table_class, std::uint16_t csid,
                            const std::string &name) {
  tlb::CommonHeader header;
  header.name = name;
  header.table_class = table_class;
  header.csid = csid;
  return header;
}

tlb::Table cp850_unicode_table() {
  return tlb::translation_table(header_of(QEN_TABLE_TRANSLATION, kCp850, "cp850 and Unicode"),
                                "Unicode", kUnicode, cp850_to_unicode(), unicode_to_cp850());
}

// Code page 437 and code page 850: the cent sign is 0x9B in one and 0xBD in
// the other. 0x80 of code page 437 has no entry.
tlb::Table cp437_cp850_table() {
  return tlb::translation_table(
      header_of(QEN_TABLE_TRANSLATION, kCp437, "cp437 and cp850"), "cp850", kCp850,
      tlb::Body(0x01, 0, {tlb::search_subtable(2, 1, {{0x9B, {0xBD}}})}),
      tlb::Body(0x01, 0, {tlb::search_subtable(2, 1, {{0xBD, {0x9B}}})}));
}

tlb::Library xlate_library() {
  return library_with({cp850_unicode_table(), cp437_cp850_table()});
}

// A fallback table for a Unicode target fed from code page 850: it knows
// 0x91 ('æ'), which the translation table does not.
tlb::Bytes cp850_fallback_bytes() {
  return tlb::lookup_table_bytes(
      header_of(QEN_TABLE_FALLBACK, kCp850, "cp850 fallback"),
      tlb::Body(0x02, 0, {tlb::search_subtable(2, 2, {{0x91, tlb::le16(0x00E6)}})}));
}

std::string name_of(const void *table) {
  const char *name = nullptr;
  if (table == nullptr || QEN_get_table_name(table, &name) != QEN_OK) return "";
  return name;
}

// ---- the calls ----------------------------------------------------------------

// The count that selects xoSTRCpyXlate in the tables of cases below; any
// other count is passed to xoSTRnCpyXlate.
constexpr int kWhole = -1;

xotSTATUS translate(xotSTRHStr target, xotSTRHStr source, void *dst, const void *src,
                    int count, std::uint16_t flags) {
  if (count == kWhole) return xoSTRCpyXlate(target, source, dst, src, flags);
  return xoSTRnCpyXlate(target, source, dst, src, static_cast<xotSTRSizeT>(count), flags);
}

std::string call_name(int count) {
  return count == kWhole ? "xoSTRCpyXlate" : "xoSTRnCpyXlate count " + std::to_string(count);
}

class XlateCopy : public LibraryTest {
 protected:
  XlateCopy() { install(xlate_library()); }
  ~XlateCopy() override {
    for (xotSTRHStr handle : handles_) xoSTRCloseStrSession(handle);
  }

  // A session for the United States and English, closed with the test.
  xotSTRHStr open(std::uint16_t csid) {
    const std::uint16_t country = 1;
    xotSTRHStr handle = 0;
    EXPECT_EQ(xoSTROpenStrSession(&handle, &country, "enu", static_cast<xotSTRCharSet>(csid)),
              XOSTR_OK);
    handles_.push_back(handle);
    return handle;
  }
  static QENInfo &record(xotSTRHStr handle) { return *reinterpret_cast<QENInfo *>(handle); }

  // Puts the fallback table into the session's slot; the session owns it
  // from then on and frees it when it is closed.
  void *give_fallback(xotSTRHStr handle) {
    const tlb::Bytes bytes = cp850_fallback_bytes();
    void *table = nullptr;
    EXPECT_EQ(platform::xoMEMPtrAllocate(static_cast<std::uint32_t>(bytes.size()), 0, &table), 0u);
    if (table != nullptr) std::memcpy(table, bytes.data(), bytes.size());
    record(handle).FallbackTable = table;
    return table;
  }

 private:
  std::vector<xotSTRHStr> handles_;
};

// ---- translation ----------------------------------------------------------------

TEST_F(XlateCopy, TranslatesBetweenTheSessionsCharacterSets) {
  const struct {
    std::uint16_t target, source;
    Bytes text, written;
  } cases[] = {
      {kUnicode, kCp850, byte_text("abc"), {0x61, 0x00, 0x62, 0x00, 0x63, 0x00, 0x00, 0x00}},
      {kUnicode, kCp850, byte_text("\x82t\x85\xD5\x87"), unit_text(u"\u00e9t\u00e0\u0131\u00e7")},
      {kCp850, kUnicode, unit_text(u"abc"), byte_text("abc")},
      {kCp850, kUnicode, unit_text(u"\u00e9t\u00e0\u0131\u00e7 ~"), byte_text("\x82t\x85\xD5\x87 ~")},
      {kCp850, kCp437, byte_text("5\x9B"), byte_text("5\xBD")},
      {kCp437, kCp850, byte_text("5\xBD"), byte_text("5\x9B")},
      // an empty source gives the terminator alone
      {kUnicode, kCp850, byte_text(""), unit_text(u"")},
      {kCp850, kUnicode, unit_text(u""), byte_text("")},
  };
  // Offset 1 puts a Unicode source or target at an odd address.
  for (std::size_t offset : {0u, 1u}) {
    for (const auto &c : cases) {
      SCOPED_TRACE("from " + std::to_string(c.source) + " into " + std::to_string(c.target) +
                   " at offset " + std::to_string(offset) + ": " + hex(c.text));
      const xotSTRHStr target = open(c.target), source = open(c.source);
      Block src(offset, c.text), dst(offset + c.written.size() + 2);
      EXPECT_EQ(xoSTRCpyXlate(target, source, dst.at(offset), src.at(offset), 0), XOSTR_OK);
      EXPECT_EQ(hex(dst.bytes()), hex(guards(offset) + c.written + guards(2)));
      EXPECT_EQ(hex(src.bytes()), hex(guards(offset) + c.text));
    }
  }
}

TEST_F(XlateCopy, UntranslatableCharactersBecomeTheUnknownCharacterOrAreDropped) {
  const struct {
    std::uint16_t target, source;
    Bytes text;
    std::uint16_t flags;
    Bytes written;
  } cases[] = {
      {kUnicode, kCp850, byte_text("a\x90" "b"), 0, unit_text(u"a?b")},
      {kUnicode, kCp850, byte_text("a\x90" "b"), QEN_XLATE_NOUNKCHAR, unit_text(u"ab")},
      // U+0100 does not end the source although its low byte is 0
      {kCp850, kUnicode, unit_text(u"a\u4e00\u0100b\u20ac"), 0, byte_text("a??b?")},
      {kCp850, kUnicode, unit_text(u"a\u4e00\u0100b\u20ac"), QEN_XLATE_NOUNKCHAR, byte_text("ab")},
      {kCp850, kCp437, byte_text("\x80" "a"), 0, byte_text("?a")},
      {kCp850, kCp437, byte_text("\x80" "a"), QEN_XLATE_NOUNKCHAR, byte_text("a")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(hex(c.text) + " flags " + std::to_string(c.flags));
    const xotSTRHStr target = open(c.target), source = open(c.source);
    Block src(0, c.text), dst(c.written.size() + 2);
    EXPECT_EQ(xoSTRCpyXlate(target, source, dst.at(0), src.at(0), c.flags), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(c.written + guards(2)));
  }
}

TEST_F(XlateCopy, BoundedCopyPadsTheCountLeftOrEndsWithoutTerminator) {
  const Bytes ab = {'a', 'b'};
  const Bytes ab_units = {0x61, 0x00, 0x62, 0x00};
  const struct {
    std::uint16_t target, source;
    Bytes text;
    xotSTRSizeT count;
    std::uint16_t flags;
    Bytes written;
  } cases[] = {
      // one zero byte for every count the source leaves over
      {kCp850, kCp437, byte_text("ab"), 5, 0, ab + Bytes(3, 0)},
      {kCp850, kCp437, byte_text("ab"), 3, 0, ab + Bytes(1, 0)},
      // the count used up: no terminator
      {kCp850, kCp437, byte_text("ab"), 2, 0, ab},
      {kCp850, kCp437, byte_text("abcd"), 2, 0, ab},
      {kCp850, kCp437, byte_text("ab"), 0, 0, {}},
      // asked for, the terminator comes instead of the padding
      {kCp850, kCp437, byte_text("ab"), 2, QEN_XLATE_TERMINATE, ab + Bytes(1, 0)},
      {kCp850, kCp437, byte_text("ab"), 5, QEN_XLATE_TERMINATE, ab + Bytes(1, 0)},
      {kCp850, kCp437, byte_text("abcd"), 2, QEN_XLATE_TERMINATE, ab + Bytes(1, 0)},
      {kCp850, kCp437, byte_text("ab"), 0, QEN_XLATE_TERMINATE, Bytes(1, 0)},
      // the exact end together with the padding still pads
      {kCp850, kCp437, byte_text("ab"), 4, QEN_XLATE_EXACT, ab + Bytes(2, 0)},
      // a Unicode target: two zero bytes for every count left
      {kUnicode, kCp850, byte_text("ab"), 5, 0, ab_units + Bytes(6, 0)},
      {kUnicode, kCp850, byte_text("ab"), 2, 0, ab_units},
      {kUnicode, kCp850, byte_text("ab"), 2, QEN_XLATE_TERMINATE, ab_units + Bytes(2, 0)},
      // the count is of characters: a Unicode source counts units, not bytes
      {kCp850, kUnicode, unit_text(u"\u00e9\u00e0x"), 2, 0, {0x82, 0x85}},
      {kCp850, kUnicode, unit_text(u"ab"), 4, 0, ab + Bytes(2, 0)},
      // a dropped character still takes its count
      {kUnicode, kCp850, byte_text("a\x90" "b"), 5, QEN_XLATE_NOUNKCHAR, ab_units + Bytes(4, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(hex(c.text) + " count " + std::to_string(c.count) + " flags " +
                 std::to_string(c.flags));
    const xotSTRHStr target = open(c.target), source = open(c.source);
    Block src(0, c.text), dst(c.written.size() + 2);
    EXPECT_EQ(xoSTRnCpyXlate(target, source, dst.at(0), src.at(0), c.count, c.flags), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(c.written + guards(2)));
  }
}

TEST_F(XlateCopy, EndModesTheTranslationRefusesFail) {
  // xoSTRCpyXlate adds the terminator to the caller's flags, xoSTRnCpyXlate
  // the padding; all three end bits together are refused.
  const struct {
    int count;
    std::uint16_t flags;
    xotSTATUS status;
    Bytes written;
  } cases[] = {
      {kWhole, QEN_XLATE_EXACT, XOSTR_OK, byte_text("ab")},
      {kWhole, QEN_XLATE_PAD, XOSTR_OK, byte_text("ab")},
      {kWhole, QEN_XLATE_EXACT | QEN_XLATE_PAD, XOSTR_ERR_FAILED, {}},
      {kWhole, 0x000B, XOSTR_ERR_FAILED, {}},
      {kWhole, 0x000F, XOSTR_ERR_FAILED, {}},
      {4, QEN_XLATE_EXACT, XOSTR_OK, {'a', 'b', 0, 0}},
      {4, QEN_XLATE_EXACT | QEN_XLATE_TERMINATE, XOSTR_ERR_FAILED, {}},
      {4, 0x000B, XOSTR_ERR_FAILED, {}},
      {4, 0x0007, XOSTR_ERR_FAILED, {}},
  };
  const xotSTRHStr target = open(kCp850), source = open(kCp437);
  for (const auto &c : cases) {
    SCOPED_TRACE(call_name(c.count) + " flags " + std::to_string(c.flags));
    Block src(0, byte_text("ab")), dst(6);
    EXPECT_EQ(translate(target, source, dst.at(0), src.at(0), c.count, c.flags), c.status);
    EXPECT_EQ(hex(dst.bytes()), hex(c.written + guards(6 - c.written.size())));
  }
}

// ---- failures ------------------------------------------------------------------------

TEST_F(XlateCopy, AbsentReferencesFailWithNothingWritten) {
  const xotSTRHStr target = open(kUnicode), source = open(kCp850);
  Block src(0, byte_text("ab")), dst(8);
  // Without a target buffer the call ends before a table is attached.
  EXPECT_EQ(xoSTRCpyXlate(target, source, nullptr, src.at(0), 0), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRnCpyXlate(target, source, nullptr, src.at(0), 2, 0), XOSTR_ERR_FAILED);
  EXPECT_EQ(record(target).TranslationTable, nullptr);

  for (int count : {kWhole, 2}) {
    SCOPED_TRACE(call_name(count));
    EXPECT_EQ(translate(target, source, dst.at(0), nullptr, count, 0), XOSTR_ERR_FAILED);
    EXPECT_EQ(translate(0, source, dst.at(0), src.at(0), count, 0), XOSTR_ERR_FAILED);
    EXPECT_EQ(translate(target, 0, dst.at(0), src.at(0), count, 0), XOSTR_ERR_FAILED);
  }
  EXPECT_EQ(hex(dst.bytes()), hex(guards(8)));
  EXPECT_EQ(hex(src.bytes()), hex(byte_text("ab")));
}

TEST_F(XlateCopy, ATableThatCannotBeAttachedKeepsItsStatus) {
  const xotSTRHStr unicode = open(kUnicode), cp437 = open(kCp437), cp850 = open(kCp850);
  Block src437(0, byte_text("ab")), src850(0, byte_text("ab")), dst(8);
  for (int count : {kWhole, 2}) {
    SCOPED_TRACE(call_name(count));
    // The library has no table between code page 437 and Unicode.
    EXPECT_EQ(translate(unicode, cp437, dst.at(0), src437.at(0), count, 0), XOSTR_ERR_TABLE);
    EXPECT_EQ(record(unicode).TranslationTable, nullptr);
  }
  remove_library();
  for (int count : {kWhole, 2}) {
    SCOPED_TRACE(call_name(count) + " without a library");
    EXPECT_EQ(translate(unicode, cp850, dst.at(0), src850.at(0), count, 0),
              XOSTR_ERR_NO_LIBRARY);
  }
  EXPECT_EQ(hex(dst.bytes()), hex(guards(8)));
}

// ---- the target session's tables -----------------------------------------------------

TEST_F(XlateCopy, TheTableIsAttachedOnFirstUseAndKept) {
  const xotSTRHStr target = open(kCp850), unicode = open(kUnicode), cp437 = open(kCp437);
  EXPECT_EQ(record(target).TranslationTable, nullptr);

  Block e_acute(0, unit_text(u"\u00e9"));
  {
    Block dst(3);
    EXPECT_EQ(xoSTRCpyXlate(target, unicode, dst.at(0), e_acute.at(0), 0), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(Bytes{0x82, 0x00, kGuard}));
  }
  void *attached = record(target).TranslationTable;
  EXPECT_EQ(name_of(attached), "cp850 and Unicode");

  // The session keeps its table: the next copy needs no library.
  remove_library();
  {
    Block dst(3);
    EXPECT_EQ(xoSTRnCpyXlate(target, unicode, dst.at(0), e_acute.at(0), 1, QEN_XLATE_TERMINATE),
              XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(Bytes{0x82, 0x00, kGuard}));
  }
  EXPECT_EQ(record(target).TranslationTable, attached);

  // A source of a character set the table does not name brings another.
  install(xlate_library());
  {
    Block cent(0, byte_text("\x9B")), dst(3);
    EXPECT_EQ(xoSTRCpyXlate(target, cp437, dst.at(0), cent.at(0), 0), XOSTR_OK);
    EXPECT_EQ(hex(dst.bytes()), hex(Bytes{0xBD, 0x00, kGuard}));
  }
  EXPECT_EQ(name_of(record(target).TranslationTable), "cp437 and cp850");
}

TEST_F(XlateCopy, AskingForPaddingLeavesTheFallbackTableOutOfThatCallOnly) {
  const xotSTRHStr target = open(kUnicode), source = open(kCp850);
  void *fallback = give_fallback(target);
  ASSERT_NE(fallback, nullptr);
  Block src(0, byte_text("a\x91"));
  const struct {
    const char *what;
    int count;
    std::uint16_t flags;
    xotSTATUS status;
    Bytes written;
  } cases[] = {
      {"padding asked for: the unknown character", kWhole, QEN_XLATE_PAD, XOSTR_OK,
       unit_text(u"a?")},
      {"padding asked for, no unknown character", kWhole, QEN_XLATE_PAD | QEN_XLATE_NOUNKCHAR,
       XOSTR_OK, unit_text(u"a")},
      {"no padding asked for: the fallback translates", kWhole, 0, XOSTR_OK,
       unit_text(u"a\u00e6")},
      {"the bounded copy pads of itself and keeps the fallback", 2, 0, XOSTR_OK,
       {0x61, 0x00, 0xE6, 0x00}},
      {"the bounded copy with padding asked for", 2, QEN_XLATE_PAD, XOSTR_OK,
       {0x61, 0x00, 0x3F, 0x00}},
      {"a failing call", kWhole, QEN_XLATE_PAD | QEN_XLATE_EXACT, XOSTR_ERR_FAILED, {}},
      {"a failing bounded call", 2, 0x000B, XOSTR_ERR_FAILED, {}},
      {"the fallback serves again", kWhole, 0, XOSTR_OK, unit_text(u"a\u00e6")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Block dst(8);
    EXPECT_EQ(translate(target, source, dst.at(0), src.at(0), c.count, c.flags), c.status);
    EXPECT_EQ(hex(dst.bytes()), hex(c.written + guards(8 - c.written.size())));
    EXPECT_EQ(record(target).FallbackTable, fallback);
  }
  // Failures before the translation leave the slot alone as well.
  Block dst(8);
  EXPECT_EQ(xoSTRCpyXlate(target, source, dst.at(0), nullptr, QEN_XLATE_PAD), XOSTR_ERR_FAILED);
  EXPECT_EQ(record(target).FallbackTable, fallback);
  const xotSTRHStr cp437 = open(kCp437);
  EXPECT_EQ(xoSTRCpyXlate(target, cp437, dst.at(0), src.at(0), QEN_XLATE_PAD), XOSTR_ERR_TABLE);
  EXPECT_EQ(record(target).FallbackTable, fallback);
  EXPECT_EQ(hex(dst.bytes()), hex(guards(8)));
}

// ---- overlapping source and target -------------------------------------------------

// Source and target in one block. The bytes a translation reads run up to
// and including the terminator it stops at, or to the last character it
// counts; the bytes it writes include the terminator and the padding. When
// the two share a byte the call is refused and the block keeps every byte.
TEST_F(XlateCopy, OverlappingSourceAndTargetAreRefused) {
  const struct {
    const char *what;
    std::uint16_t target, source;
    std::size_t block;   // bytes of the block that holds both
    std::size_t src_at;  // where the source lies in it
    Bytes text;
    std::size_t dst_at;  // where the target starts
    int count;
    std::uint16_t flags;
    bool refused;
    Bytes written;  // when not refused
  } cases[] = {
      {"the same address", kCp850, kCp437, 3, 0, byte_text("ab"), 0, kWhole, 0, true, {}},
      {"target inside the source", kCp850, kCp437, 8, 0, byte_text("abcd"), 2, kWhole, 0, true, {}},
      {"source inside the target", kUnicode, kCp850, 8, 2, byte_text("ab"), 0, kWhole, 0, true, {}},
      {"target ends on the source's first byte", kCp850, kCp437, 8, 3, byte_text("abc"), 0,
       kWhole, 0, true, {}},
      {"target ends where the source starts", kCp850, kCp437, 8, 4, byte_text("abc"), 0, kWhole,
       0, false, byte_text("abc")},
      {"target starts on the source's terminator", kCp850, kCp437, 8, 0, byte_text("abc"), 3,
       kWhole, 0, true, {}},
      {"target starts after the source's terminator", kCp850, kCp437, 8, 0, byte_text("abc"), 4,
       kWhole, 0, false, byte_text("abc")},
      {"target on the last byte of a Unicode terminator", kCp850, kUnicode, 9, 1, unit_text(u"ab"),
       6, kWhole, 0, true, {}},
      {"target right after a Unicode source", kCp850, kUnicode, 10, 1, unit_text(u"ab"), 7,
       kWhole, 0, false, byte_text("ab")},
      {"a Unicode target one byte into the source", kUnicode, kCp850, 8, 5, byte_text("ab"), 0,
       kWhole, 0, true, {}},
      {"a Unicode target ending where the source starts", kUnicode, kCp850, 10, 7,
       byte_text("ab"), 1, kWhole, 0, false, unit_text(u"ab")},
      {"a Unicode source ends at a zero unit, not at a zero byte", kCp850, kUnicode, 6, 0,
       unit_text(u"\u0100b"), 3, kWhole, 0, true, {}},
      {"dropped characters write nothing", kCp850, kCp437, 7, 3, byte_text("a\x80" "b"), 0,
       kWhole, QEN_XLATE_NOUNKCHAR, false, byte_text("ab")},
      // the bounded copy reads only the characters it counts
      {"bounded: target right after the characters counted", kCp850, kCp437, 5, 0,
       byte_text("abcd"), 2, 2, 0, false, {'a', 'b'}},
      {"bounded: target on a character counted", kCp850, kCp437, 5, 0, byte_text("abcd"), 1, 2, 0,
       true, {}},
      {"bounded: target right after the units counted", kCp850, kUnicode, 10, 0,
       unit_text(u"abcd"), 4, 2, 0, false, {'a', 'b'}},
      {"bounded: target on a unit counted", kCp850, kUnicode, 10, 0, unit_text(u"abcd"), 3, 2, 0,
       true, {}},
      {"bounded: a short source is read to its terminator", kCp850, kCp437, 8, 0,
       byte_text("ab"), 2, 5, 0, true, {}},
      {"bounded: target after a short source", kCp850, kCp437, 8, 0, byte_text("ab"), 3, 5, 0,
       false, {'a', 'b', 0, 0, 0}},
      {"bounded: the padding reaches the source", kCp850, kCp437, 7, 4, byte_text("ab"), 0, 5, 0,
       true, {}},
      {"bounded: the padding ends where the source starts", kCp850, kCp437, 8, 5,
       byte_text("ab"), 0, 5, 0, false, {'a', 'b', 0, 0, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + call_name(c.count));
    const xotSTRHStr target = open(c.target), source = open(c.source);
    Block block(c.block);
    block.put(c.src_at, c.text);
    Bytes expected = block.bytes();
    if (!c.refused) {
      std::copy(c.written.begin(), c.written.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.dst_at));
    }
    EXPECT_EQ(translate(target, source, block.at(c.dst_at), block.at(c.src_at), c.count, c.flags),
              c.refused ? XOSTR_ERR_FAILED : XOSTR_OK);
    EXPECT_EQ(hex(block.bytes()), hex(expected));
  }
}

// ---- xoSTRIXlateChar ----------------------------------------------------------------

QENInfo session_record(std::uint16_t csid, void *translation) {
  QENInfo info{};
  info.CSID = csid;
  info.TranslationTable = translation;
  return info;
}

xotSTRHStr handle_of(QENInfo &info) { return xostr::testing::registered_handle(info); }

Bytes one_unit(char16_t unit) { return unit_text(std::u16string(1, unit)); }

// The character's own session holds the table and reads the character; the
// result session only decides whether one byte or two count.
TEST(XlateChar, TranslatesThroughTheTableOfTheCharactersSession) {
  TableBlock table(tlb::table_bytes(cp850_unicode_table()));
  QENInfo cp850 = session_record(kCp850, table.get());
  QENInfo unicode = session_record(kUnicode, table.get());
  QENInfo cp850_bare = session_record(kCp850, nullptr);
  const struct {
    const char *what;
    QENInfo *result, *from;
    std::size_t at;  // where the character lies in its block
    Bytes character;
    std::uint16_t expected;
  } cases[] = {
      {"into Unicode", &unicode, &cp850, 0, byte_text("\x82"), 0x00E9},
      {"into Unicode, a unit with a high byte", &unicode, &cp850, 0, byte_text("\xD5"), 0x0131},
      {"a byte result session keeps the first byte", &cp850, &cp850, 0, byte_text("\xD5"), 0x0031},
      {"from Unicode at an odd address", &cp850, &unicode, 1, one_unit(u'\u0131'), 0x00D5},
      {"a one-byte result read as two bytes", &unicode, &unicode, 0, one_unit(u'\u00e9'), 0x0082},
      {"no translation", &unicode, &cp850, 0, byte_text("\x90"), 0},
      {"no translation from Unicode", &cp850, &unicode, 0, one_unit(u'\u4e00'), 0},
      {"no table in the character's session", &unicode, &cp850_bare, 0, byte_text("\x82"),
       0x060C},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Block character(c.at, c.character);
    EXPECT_EQ(strings::xoSTRIXlateChar(handle_of(*c.result), handle_of(*c.from),
                                       character.at(c.at)),
              c.expected);
    EXPECT_EQ(hex(character.bytes()), hex(guards(c.at) + c.character));
  }
}

TEST(XlateChar, FailedLookupsAndAbsentReferencesGiveTheTableStatus) {
  // Results of up to four bytes do not fit the three-byte result area.
  TableBlock wide(tlb::table_bytes(tlb::translation_table(
      header_of(QEN_TABLE_TRANSLATION, kCp850, "wide results"), "Unicode", kUnicode,
      tlb::Body(0x24, 0, {tlb::search_subtable(2, 2, {{0x82, tlb::le16(0x00E9)}})}),
      unicode_to_cp850())));
  TableBlock table(tlb::table_bytes(cp850_unicode_table()));
  QENInfo wide_cp850 = session_record(kCp850, wide.get());
  QENInfo cp850 = session_record(kCp850, table.get());
  QENInfo unicode = session_record(kUnicode, table.get());
  Block character(0, byte_text("\x82"));
  EXPECT_EQ(strings::xoSTRIXlateChar(handle_of(unicode), handle_of(wide_cp850), character.at(0)),
            0x060C);
  EXPECT_EQ(strings::xoSTRIXlateChar(0, handle_of(cp850), character.at(0)), 0x060C);
  EXPECT_EQ(strings::xoSTRIXlateChar(handle_of(unicode), 0, character.at(0)), 0x060C);
  EXPECT_EQ(strings::xoSTRIXlateChar(handle_of(unicode), handle_of(cp850), nullptr), 0x060C);
}

}  // namespace
}  // namespace xostr::testing
