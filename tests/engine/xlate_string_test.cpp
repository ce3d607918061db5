// Tests of string translation: QEN_xlate_string, its byte-count twin
// QEN_b_xlate_string and QENINT_UNI_sized.
//
// The translation tables are small and their targets differ from their
// keys, so a character that went through a table and one that was copied by
// a fast path give different results. The tables of the VEXOR fast paths
// answer every character they are asked for with '#'.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "conversion_fixture.h"
#include "engine/xlate_string.h"

namespace {

using namespace conversion_test;

constexpr uint16_t kExact = 0x0001;
constexpr uint16_t kTerminate = 0x0002;
constexpr uint16_t kNoUnkchar = 0x0004;
constexpr uint16_t kPad = 0x0008;

constexpr uint16_t kDropped = QEN_XLATE_DETAIL_DROPPED;
constexpr uint16_t kFallback = QEN_XLATE_DETAIL_FALLBACK;
constexpr uint16_t kUnk = QEN_XLATE_DETAIL_UNKCHAR;

bool is_unicode(uint16_t csid) { return csid >= 160 && csid <= 207; }

// ---- tables -------------------------------------------------------------

std::vector<Bytes> ascii_identity() {
  std::vector<Bytes> out;
  for (unsigned c = 0x20; c <= 0x7F; ++c) out.push_back({static_cast<uint8_t>(c)});
  return out;
}

// Latin (CSID 2) and Unicode. 0x84 and 0x85 have no translation; 0x83 is
// U+0100, whose low byte is 0.
TableBlock &latin_unicode() {
  static auto table = xlate_table_of(
      kLatin, kUnicode,
      tlb::Body(0x24, 0,
                {tlb::search_subtable(4, 2,
                                      {{0x09, units({0x0009})},
                                       {0x80, units({0x00C7})},
                                       {0x81, units({0x00FC})},
                                       {0x82, units({0x00E9})},
                                       {0x83, units({0x0100})}})}),
      tlb::Body(0x01, 0,
                {tlb::index_subtable(0x20, 1, ascii_identity()),
                 tlb::search_subtable(4, 1,
                                      {{0x0009, {0x09}},
                                       {0x00C7, {0x80}},
                                       {0x00E9, {0x82}},
                                       {0x00FC, {0x81}},
                                       {0x0100, {0x83}}})}));
  return *table;
}

// Latin (CSID 2) into another byte set (CSID 3): 0x81 becomes two bytes.
TableBlock &latin_other() {
  static auto table = xlate_table_of(
      kLatin, kOtherLatin,
      tlb::Body(0x24, 0,
                {tlb::search_subtable(4, 1, {{0x09, {0x0B}}, {0x80, {'C'}}, {0x82, {'e'}}}),
                 tlb::search_subtable(4, 2, {{0x81, {'u', 'e'}}})}),
      tlb::Body(0x01, 0, {tlb::search_subtable(4, 1, {{'C', {0x80}}})}));
  return *table;
}

// Fallback tables: 0x85 (and U+2026 for a Unicode source) has an entry;
// 0x80 has one too, which must never win over the translation table.
TableBlock &fallback_latin_to_other() {
  static auto table =
      table_of(QEN_TABLE_FALLBACK, kLatin, 0x01, 0,
               {tlb::search_subtable(4, 1, {{0x80, {'X'}}, {0x85, {'.'}}})});
  return *table;
}
TableBlock &fallback_latin_to_unicode() {
  static auto table = table_of(
      QEN_TABLE_FALLBACK, kLatin, 0x24, 0,
      {tlb::search_subtable(4, 2, {{0x80, units({'X'})}, {0x85, units({0x2026})}})});
  return *table;
}
TableBlock &fallback_unicode_to_latin() {
  static auto table = table_of(QEN_TABLE_FALLBACK, kUnicode, 0x01, 0,
                               {tlb::search_subtable(4, 1, {{0x2026, {'.'}}})});
  return *table;
}
// The same entries, made for another character set.
TableBlock &fallback_of_other_set() {
  static auto table =
      table_of(QEN_TABLE_FALLBACK, kOtherLatin, 0x01, 0,
               {tlb::search_subtable(4, 1, {{0x80, {'X'}}, {0x85, {'.'}}})});
  return *table;
}
// The same entries with a header that cannot be read.
TableBlock &fallback_unreadable() {
  static auto table = table_of(
      QEN_TABLE_FALLBACK, kLatin, 0x01, 0,
      {tlb::search_subtable(4, 1, {{0x80, {'X'}}, {0x85, {'.'}}})}, 0x1234);
  return *table;
}

// VEXOR and code page 850. Forward: 0x01 0x41 is 'a', 0x02 0x82 is 'x',
// everything else '#'. Reverse: a byte b of 0x80 and above is group 1's b.
TableBlock &vexor_cp850() {
  static auto table = xlate_table_of(
      kVexor, kCp850,
      tlb::Body(0x01, 0,
                {tlb::search_subtable(4, 1, {{0x0141, {'a'}}, {0x0282, {'x'}}}),
                 tlb::range_subtable(0, 0xFFFFFFFF, 1, {'#'})}),
      tlb::Body(0x43, 0,
                {tlb::range_relative_subtable(0x80, 0xFF, tlb::kU16Operand, 0x0100,
                                              9)}));
  return *table;
}

// VEXOR and code page 932: every VEXOR character that reaches it is '#'.
TableBlock &vexor_cp932() {
  static auto table = xlate_table_of(
      kVexor, kCp932, tlb::Body(0x01, 0, {tlb::range_subtable(0, 0xFFFFFFFF, 1, {'#'})}),
      tlb::Body(0x01, 0, {tlb::range_subtable(0, 0xFFFFFFFF, 1, {'#'})}));
  return *table;
}

// VEXOR into Unicode, for a few characters; a half-width kana with the
// voiced mark is read as one key.
TableBlock &vexor_unicode() {
  static auto table = xlate_table_of(
      kVexor, kUnicode,
      tlb::Body(0x24, 0,
                {tlb::search_subtable(4, 2,
                                      {{0x0182, units({0x00E9})},
                                       {0x1010B1, units({0xFF71})},
                                       {0x1010B6, units({0xFF76})},
                                       {0x1010DE, units({0xFF9E})},
                                       {0x1082A0, units({0x3042})},
                                       {0x10B6DE, units({0x30AC})}})}),
      tlb::Body(0x43, 0, {tlb::search_subtable(4, 3, {{0x00E9, {0x01, 0x82}}})}));
  return *table;
}

// Code page 932 into Unicode.
TableBlock &cp932_unicode() {
  static auto table = xlate_table_of(
      kCp932, kUnicode,
      tlb::Body(0x24, 0,
                {tlb::search_subtable(4, 2,
                                      {{0xB1, units({0xFF71})},
                                       {0x82A0, units({0x3042})}})}),
      tlb::Body(0x01, 0, {tlb::search_subtable(4, 1, {{0xFF71, {0xB1}}})}));
  return *table;
}

// ---- unknown characters, each in a block of exactly its size -----------

const Text &unk_question() {
  static Text t(str("?"));
  return t;
}
const Text &unk_two_chars() {
  static Text t(str("?!"));
  return t;
}
const Text &unk_unicode() {  // two units, both stand in
  static Text t(units({0xFFFD, 0x003F}), 2);
  return t;
}

// ---- records ---------------------------------------------------------------

QENInfo latin() { return record(kLatin); }

// A byte target fed from Latin.
QENInfo other_target(const void *unk = unk_question().get(),
                     void *fallback = fallback_latin_to_other().get()) {
  QENInfo info = record(kOtherLatin);
  info.TranslationTable = latin_other().get();
  info.FallbackTable = fallback;
  info.Unkchar = unk;
  return info;
}

// A Unicode target fed from Latin.
QENInfo unicode_target(uint16_t csid = kUnicode) {
  QENInfo info = record(csid);
  info.TranslationTable = latin_unicode().get();
  info.FallbackTable = fallback_latin_to_unicode().get();
  info.Unkchar = unk_unicode().get();
  return info;
}

// A Latin target fed from Unicode.
QENInfo latin_target() {
  QENInfo info = record(kLatin);
  info.TranslationTable = latin_unicode().get();
  info.FallbackTable = fallback_unicode_to_latin().get();
  info.Unkchar = unk_question().get();
  return info;
}

QENInfo vexor(uint8_t group, void *lead_byte_table = nullptr) {
  QENInfo info = record(kVexor, group);
  info.LeadByteTable = lead_byte_table;
  return info;
}

QENInfo cp850_target() {
  QENInfo info = record(kCp850);
  info.TranslationTable = vexor_cp850().get();
  info.Unkchar = unk_question().get();
  return info;
}

QENInfo cp932_target() {
  QENInfo info = record(kCp932);
  info.TranslationTable = vexor_cp932().get();
  info.Unkchar = unk_question().get();
  return info;
}

QENInfo unicode_from_vexor() {
  QENInfo info = record(kUnicode);
  info.TranslationTable = vexor_unicode().get();
  info.Unkchar = unk_unicode().get();
  return info;
}

// ---- one call ---------------------------------------------------------------

enum class Count { kCharacters, kBytes };

struct Result {
  uint16_t status = 0;
  uint16_t size = 0;  // *pSize after the call
  Bytes target;       // the whole target buffer
  uint16_t detail = 0;

  bool operator==(const Result &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Result &r) {
  return out << "status " << hex16(r.status) << ", size " << r.size
             << ", target " << hex(r.target) << ", detail " << hex16(r.detail);
}
void PrintTo(const Result &r, std::ostream *out) { *out << r; }

struct Call {
  Bytes text;
  uint16_t len = kNoLimit;
  uint16_t size = 0;
  uint16_t flags = kTerminate;
  bool target = true;  // false: no target buffer at all
  Count count = Count::kCharacters;
};

Result xlate(const Call &c, const QENInfo &from, const QENInfo &to) {
  const Text source(c.text, is_unicode(from.CSID) ? 2 : 1);
  Target target(c.size, c.target);
  Result r;
  r.size = c.size;
  r.detail = 0x5A5A;
  r.status = (c.count == Count::kCharacters ? QEN_xlate_string : QEN_b_xlate_string)(
      source.get(), c.len, &from, target.get(), &r.size, c.flags, &to, &r.detail);
  r.target = target.bytes();
  return r;
}

Result ok(uint16_t size, const Bytes &target, uint16_t detail = 0) {
  return {QEN_OK, size, target, detail};
}
Result cut(uint16_t size, const Bytes &target, uint16_t detail = 0) {
  return {QEN_ERR_TARGET_SIZE, size, target, detail};
}

struct Case {
  const char *name;
  Call call;
  Result expected;
};

void run_cases(const std::vector<Case> &cases, const QENInfo &from, const QENInfo &to) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xlate(c.call, from, to), c.expected) << "text " << hex(c.call.text);
  }
}

// ---- arguments --------------------------------------------------------------

TEST(XlateString, RejectsMissingArgumentsAndClearsTheDetail) {
  const QENInfo from = latin();
  const QENInfo to = other_target();
  const Text text(str("ab"));
  uint8_t buffer[4];

  struct Arg {
    const char *name;
    const uint8_t *string;
    const QENInfo *from;
    uint8_t *target;
    bool with_size;
    uint16_t size;
    const QENInfo *to;
  } args[] = {
      {"no source", nullptr, &from, buffer, true, 4, &to},
      {"no source record", text.get(), nullptr, buffer, true, 4, &to},
      {"no target record", text.get(), &from, buffer, true, 4, nullptr},
      {"no size", text.get(), &from, buffer, false, 4, &to},
      {"no target with a size", text.get(), &from, nullptr, true, 4, &to},
  };
  for (const auto &fn : {QEN_xlate_string, QEN_b_xlate_string}) {
    for (const Arg &a : args) {
      SCOPED_TRACE(a.name);
      uint16_t size = a.size;
      uint16_t detail = 0xFFFF;
      std::memset(buffer, kFree, sizeof buffer);
      EXPECT_EQ(fn(a.string, kNoLimit, a.from, a.target, a.with_size ? &size : nullptr,
                   kTerminate, a.to, &detail),
                QEN_ERR_BAD_ARG);
      EXPECT_EQ(detail, 0);
      EXPECT_EQ(size, a.size);
      EXPECT_EQ(Bytes(buffer, buffer + 4), free_bytes(4));
    }
  }
}

TEST(XlateString, EndModeMustBeOneOfTheAcceptedCombinations) {
  const QENInfo from = latin();
  const QENInfo to = other_target();
  struct Flags {
    uint16_t flags;
    Count count;
  } bad[] = {
      {0x0000, Count::kCharacters}, {kNoUnkchar, Count::kCharacters},
      {0x000B, Count::kCharacters}, {0x000F, Count::kCharacters},
      {0x0000, Count::kBytes},      {0x0003, Count::kBytes},
      {kPad, Count::kBytes},        {0x000B, Count::kBytes},
  };
  for (const Flags &f : bad) {
    SCOPED_TRACE(hex16(f.flags) + (f.count == Count::kBytes ? " bytes" : " characters"));
    EXPECT_EQ(xlate({str("ab"), kNoLimit, 4, f.flags, true, f.count}, from, to),
              (Result{QEN_ERR_BAD_ARG, 4, free_bytes(4), 0}));
  }
}

TEST(XlateString, TargetWithoutTranslationTableIsNoTable) {
  QENInfo to = other_target();
  to.TranslationTable = nullptr;
  for (Count count : {Count::kCharacters, Count::kBytes}) {
    EXPECT_EQ(xlate({str("ab"), kNoLimit, 4, kTerminate, true, count}, latin(), to),
              (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4), 0}));
  }
}

// ---- end modes and size accounting ----------------------------------------

TEST(XlateString, EndModesIntoAByteTarget) {
  run_cases(
      {
          // Exact: no terminator, no padding.
          {"exact", {str("ab"), kNoLimit, 2, kExact}, ok(2, str("ab"))},
          {"exact and pad", {str("ab"), 5, 5, kExact | kPad}, ok(5, {'a', 'b', 0, 0, 0})},
          {"exact and terminate", {str("ab"), kNoLimit, 3, kExact | kTerminate},
           ok(2, {'a', 'b', 0})},
          // Terminate reserves the zero byte from the start.
          {"terminate", {str("ab"), kNoLimit, 3, kTerminate}, ok(2, {'a', 'b', 0})},
          {"terminate, room to spare", {str("ab"), kNoLimit, 5, kTerminate},
           ok(2, {'a', 'b', 0, kFree, kFree})},
          {"terminate and pad: terminator only", {str("ab"), 5, 5, kTerminate | kPad},
           ok(2, {'a', 'b', 0, kFree, kFree})},
          // Padding: one zero byte per count of Len left after the end.
          {"pad", {str("ab"), 5, 5, kPad}, ok(5, {'a', 'b', 0, 0, 0})},
          {"pad, nothing left", {str("ab"), 2, 2, kPad}, ok(2, str("ab"))},
          {"pad, Len stops early", {str("abc"), 2, 3, kPad}, ok(2, {'a', 'b', kFree})},
          {"pad does not fit", {str("ab"), 5, 4, kPad}, cut(5, {'a', 'b', 0, 0})},
          {"pad without a target only measures the text", {str("ab"), 5, 0, kPad, false},
           cut(2, {})},
          {"pad, size 0 with a target", {str("ab"), 5, 0, kPad}, cut(5, {})},
          // A dropped character still takes its count.
          {"pad after a dropped character", {{'a', 0x84}, 4, 3, kPad | kNoUnkchar},
           ok(3, {'a', 0, 0}, kDropped)},
          {"Len beyond the text", {str("ab"), 100, 2, kExact}, ok(2, str("ab"))},
          // An empty source.
          {"empty, terminate", {{}, kNoLimit, 1, kTerminate}, ok(0, {0})},
          {"Len 0, terminate", {str("ab"), 0, 2, kTerminate}, ok(0, {0, kFree})},
          {"empty, exact", {{}, kNoLimit, 0, kExact}, ok(0, {})},
          {"empty, pad", {{}, 3, 3, kPad}, ok(3, {0, 0, 0})},
      },
      latin(), other_target());
}

TEST(XlateString, EndModesIntoAUnicodeTarget) {
  run_cases(
      {
          {"exact", {str("abc"), kNoLimit, 6, kExact}, ok(6, units({'a', 'b', 'c'}))},
          {"terminate", {str("abc"), kNoLimit, 8, kTerminate},
           ok(6, units({'a', 'b', 'c', 0}))},
          {"pad", {str("ab"), 4, 8, kPad}, ok(8, units({'a', 'b', 0, 0}))},
          {"empty, terminate", {{}, kNoLimit, 2, kTerminate}, ok(0, {0, 0})},
          {"empty, terminate, room to spare", {{}, kNoLimit, 3, kTerminate},
           ok(0, {0, 0, kFree})},
      },
      latin(), unicode_target());
}

TEST(XlateString, AnyCsidFrom160To207IsAUnicodeTarget) {
  run_cases({{"CSID 200", {str("ab"), kNoLimit, 6, kTerminate}, ok(4, units({'a', 'b', 0}))},
             {"CSID 207", {str("a"), kNoLimit, 4, kTerminate}, ok(2, units({'a', 0}))}},
            latin(), unicode_target(200));
  run_cases({{"CSID 207", {str("a"), kNoLimit, 4, kTerminate}, ok(2, units({'a', 0}))}},
            latin(), unicode_target(207));
  run_cases({{"CSID 208 is a byte set", {str("a"), kNoLimit, 2, kTerminate},
              ok(1, {'a', 0})}},
            latin(), unicode_target(208));
}

TEST(XlateString, ResultsThatDoNotFitAreCutAndTheTerminatorKept) {
  run_cases(
      {
          {"exact fit", {str("abc"), kNoLimit, 4, kTerminate}, ok(3, str(std::string("abc\0", 4)))},
          {"one byte short", {str("abc"), kNoLimit, 3, kTerminate}, cut(3, {'a', 'b', 0})},
          {"room for the terminator only", {str("abc"), kNoLimit, 1, kTerminate},
           cut(3, {0})},
          // A two-byte translation is cut at a byte boundary.
          {"translation cut", {{'a', 0x81}, kNoLimit, 3, kTerminate}, cut(3, {'a', 'u', 0})},
          {"translation cut, exact", {{'a', 0x81, 'b'}, kNoLimit, 2, kExact},
           cut(4, {'a', 'u'})},
          {"exact, size 0, no target", {str("abc"), kNoLimit, 0, kExact, false}, cut(3, {})},
          {"exact, size 0, target", {str("abc"), kNoLimit, 0, kExact}, cut(3, {})},
          // Terminate with a size of 0 measures.
          {"size query", {{'a', 0x81, 'b'}, kNoLimit, 0, kTerminate, false}, ok(4, {})},
          {"size query with a target", {{'a', 0x81, 'b'}, kNoLimit, 0, kTerminate},
           ok(4, {})},
          {"size query, empty", {{}, kNoLimit, 0, kTerminate, false}, ok(0, {})},
      },
      latin(), other_target());
}

TEST(XlateString, UnicodeResultsThatDoNotFit) {
  run_cases(
      {
          {"exact fit", {str("abc"), kNoLimit, 8, kTerminate}, ok(6, units({'a', 'b', 'c', 0}))},
          // The ASCII run writes whole units only.
          {"one byte short", {str("abc"), kNoLimit, 7, kTerminate},
           cut(6, cat({units({'a', 'b', 0}), {kFree}}))},
          {"exact, odd room", {str("abc"), kNoLimit, 5, kExact},
           cut(6, cat({units({'a', 'b'}), {kFree}}))},
          // A translated unit is cut in half when the room is odd.
          {"translated unit cut in half", {{0x80, 0x81}, kNoLimit, 5, kTerminate},
           cut(4, {0xC7, 0x00, 0xFC, 0x00, 0x00})},
          {"translated after ASCII, odd room", {{'a', 'b', 0x80}, kNoLimit, 5, kExact},
           cut(6, {'a', 0, 'b', 0, 0xC7})},
          {"room for the terminator only", {str("ab"), kNoLimit, 2, kTerminate},
           cut(4, {0, 0})},
          // A terminator of two bytes cannot go into one.
          {"one byte", {str("ab"), kNoLimit, 1, kTerminate}, cut(4, {kFree})},
          {"one byte, empty source", {{}, kNoLimit, 1, kTerminate}, cut(0, {kFree})},
          {"size query", {{'a', 0x80}, kNoLimit, 0, kTerminate, false}, ok(4, {})},
          {"size query with a target", {{'a', 0x80}, kNoLimit, 0, kTerminate}, ok(4, {})},
      },
      latin(), unicode_target());
}

// ---- ASCII runs and the table ---------------------------------------------

TEST(XlateString, AsciiRunsAndTranslatedCharacters) {
  run_cases(
      {
          {"byte target", {{'a', 0x80, 'b', 0x82, 0x09, 'c'}, kNoLimit, 7, kTerminate},
           ok(6, {'a', 'C', 'b', 'e', 0x0B, 'c', 0})},
          {"two-byte result", {{0x81, 'x'}, kNoLimit, 4, kTerminate}, ok(3, {'u', 'e', 'x', 0})},
          // Len counts characters: a run stops at the count.
          {"Len within a run", {str("abcdef"), 3, 3, kExact}, ok(3, str("abc"))},
          {"Len across a translation", {{'a', 0x81, 'b', 'c'}, 3, 4, kExact},
           ok(4, {'a', 'u', 'e', 'b'})},
      },
      latin(), other_target());
  run_cases(
      {
          {"Unicode target", {{'a', 0x80, 'b', 0x83, 0x09}, kNoLimit, 12, kTerminate},
           ok(10, units({'a', 0xC7, 'b', 0x0100, 0x0009, 0}))},
      },
      latin(), unicode_target());
}

TEST(XlateString, UnicodeSourceEndsOnlyAtAZeroUnit) {
  run_cases(
      {
          // 0x0100 has a zero low byte and 0x4100 a zero high byte: neither
          // ends the text.
          {"units with a zero byte", {units({'a', 0x0100, 0x00E9, 'b'}), kNoLimit, 5, kTerminate},
           ok(4, {'a', 0x83, 0x82, 'b', 0})},
          {"Len counts units", {units({'a', 'b', 0x00C7, 'c'}), 3, 3, kExact},
           ok(3, {'a', 'b', 0x80})},
          {"fallback for a Unicode source", {units({0x2026, 'x'}), kNoLimit, 3, kTerminate},
           ok(2, {'.', 'x', 0}, kFallback)},
          {"unknown unit", {units({0x4100, 'x'}), kNoLimit, 3, kTerminate},
           ok(2, {'?', 'x', 0}, kUnk)},
      },
      record(kUnicode), latin_target());
}

// ---- characters without a translation -------------------------------------

TEST(XlateString, FallbackUnknownCharacterAndDropping) {
  // 0x84 has no translation anywhere; 0x85 only in the fallback table.
  const Bytes text{'a', 0x84, 0x85, 0x80, 'b'};
  struct Row {
    const char *name;
    QENInfo to;
    uint16_t flags;
    Result expected;
  } rows[] = {
      {"fallback and unknown character", other_target(), kTerminate,
       ok(5, {'a', '?', '.', 'C', 'b', 0, kFree}, kFallback | kUnk)},
      {"no unknown character wanted", other_target(), kTerminate | kNoUnkchar,
       ok(4, {'a', '.', 'C', 'b', 0, kFree, kFree}, kFallback | kDropped)},
      {"no unknown character in the record", other_target(nullptr), kTerminate,
       ok(4, {'a', '.', 'C', 'b', 0, kFree, kFree}, kFallback | kDropped)},
      {"no fallback table", other_target(unk_question().get(), nullptr), kTerminate,
       ok(5, {'a', '?', '?', 'C', 'b', 0, kFree}, kUnk)},
      {"no fallback, no unknown character", other_target(nullptr, nullptr), kTerminate,
       ok(3, {'a', 'C', 'b', 0, kFree, kFree, kFree}, kDropped)},
      // The fallback serves only a source in its own character set.
      {"fallback of another character set", other_target(unk_question().get(), fallback_of_other_set().get()),
       kTerminate, ok(5, {'a', '?', '?', 'C', 'b', 0, kFree}, kUnk)},
      // A fallback whose header cannot be read is never used.
      {"fallback with an unreadable header", other_target(unk_question().get(), fallback_unreadable().get()),
       kTerminate, ok(5, {'a', '?', '?', 'C', 'b', 0, kFree}, kUnk)},
      // Only the first character of the unknown-character string stands in.
      {"unknown character of two characters", other_target(unk_two_chars().get()),
       kTerminate, ok(5, {'a', '?', '.', 'C', 'b', 0, kFree}, kFallback | kUnk)},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(xlate({text, kNoLimit, 7, r.flags}, latin(), r.to), r.expected);
  }
}

TEST(XlateString, DetailWordMayBeAbsent) {
  const Text source(Bytes{0x84, 'a'});
  const QENInfo from = latin();
  const QENInfo to = other_target();
  Target target(3);
  uint16_t size = 3;
  EXPECT_EQ(QEN_xlate_string(source.get(), kNoLimit, &from, target.get(), &size,
                             kTerminate, &to, nullptr),
            QEN_OK);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(target.bytes(), (Bytes{'?', 'a', 0}));
}

TEST(XlateString, UnknownCharacterIsOneCharacterOfTheTarget) {
  const Text group1(Bytes{0x01, 0xA8, 0x01, 0xA9});  // two group-1 characters
  const Text lead(Bytes{0x82, 0xA0, 0x82});          // a double-byte character
  const Text cut_short(Bytes{0x10, 0x82});           // shorter than its group says
  struct Row {
    const char *name;
    const Text &unk;
    uint8_t group;  // the target's optimization group
    Bytes expected;
  } rows[] = {
      {"group character", group1, 0, {'a', 0x01, 0xA8, 'b'}},
      {"lead byte in a double-byte group", lead, 0x10, {'a', 0x82, 0xA0, 'b'}},
      {"the same byte in group 0", lead, 0, {'a', 0x82, 'b'}},
      {"never past its terminator", cut_short, 0, {'a', 0x10, 0x82, 'b'}},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    QENInfo to = cp850_target();
    to.CSID = kVexor;
    to.OptimizationGroup = r.group;
    to.TranslationTable = latin_unicode().get();  // knows nothing of VEXOR
    to.Unkchar = r.unk.get();
    const auto size = static_cast<uint16_t>(r.expected.size());
    EXPECT_EQ(xlate({{'a', 0x84, 'b'}, kNoLimit, size, kExact}, latin(), to),
              ok(size, r.expected, kUnk));
  }
}

TEST(XlateString, UnknownCharacterOfAUnicodeTargetIsAllItsUnits) {
  run_cases({{"two units", {{0x84, 'a'}, kNoLimit, 8, kTerminate},
              ok(6, units({0xFFFD, 0x003F, 'a', 0}), kUnk)},
             {"fallback", {{0x85, 0x80}, kNoLimit, 6, kTerminate},
              ok(4, units({0x2026, 0x00C7, 0}), kFallback)}},
            latin(), unicode_target());
}

TEST(XlateString, LookupFailuresAreNoTranslation) {
  // A subtable of an unknown kind: the lookup reports a broken table.
  tlb::Body broken_body(0x01, 0, {tlb::search_subtable(4, 1, {{0x80, {'C'}}})});
  broken_body.subtables[0].type = 9;
  auto broken = xlate_table_of(kLatin, kOtherLatin, broken_body, tlb::Body(0x01, 0, {}));
  // Results larger than the 26-byte result area: the lookup asks for room.
  auto too_wide = xlate_table_of(
      kLatin, kOtherLatin,
      tlb::Body(27, 0, {tlb::range_subtable(0x80, 0xFF, 27, Bytes(27, 'W'))}),
      tlb::Body(0x01, 0, {}));
  // 26 bytes fit.
  Bytes widest;
  for (uint8_t i = 0; i < 26; ++i) widest.push_back(static_cast<uint8_t>('A' + i));
  auto widest_table = xlate_table_of(
      kLatin, kOtherLatin, tlb::Body(26, 0, {tlb::range_subtable(0x80, 0xFF, 26, widest)}),
      tlb::Body(0x01, 0, {}));

  QENInfo to = other_target(unk_question().get(), nullptr);
  to.TranslationTable = broken->get();
  EXPECT_EQ(xlate({{0x80}, 1, 2, kTerminate}, latin(), to), ok(1, {'?', 0}, kUnk));
  EXPECT_EQ(xlate({{0x80}, 1, 2, kTerminate | kNoUnkchar}, latin(), to),
            ok(0, {0, kFree}, kDropped));

  to.TranslationTable = too_wide->get();
  EXPECT_EQ(xlate({{0x80, 'a', 0x81}, kNoLimit, 4, kTerminate}, latin(), to),
            ok(3, {'?', 'a', '?', 0}, kUnk));

  to.TranslationTable = widest_table->get();
  EXPECT_EQ(xlate({{0x80}, kNoLimit, 27, kTerminate}, latin(), to),
            ok(26, cat({widest, {0}})));
}

// ---- the VEXOR fast paths ---------------------------------------------------

TEST(XlateString, VexorOfGroup1PassesThroughIntoCodePage850) {
  run_cases(
      {
          {"every byte from 0x20 up", {{'A', 0x82, 0xE9, ' ', 0xFF, 0x80, 'z'}, kNoLimit, 8, kTerminate},
           ok(7, {'A', 0x82, 0xE9, ' ', 0xFF, 0x80, 'z', 0})},
          // A group byte ends the run; its character goes to the table.
          {"group characters", {{0x82, 0x02, 0x82, 0x01, 0x41, 0x83}, kNoLimit, 5, kTerminate},
           ok(4, {0x82, 'x', 'a', 0x83, 0})},
          {"Len counts the run's bytes", {{0x82, 0xE9, 0xFF}, 2, 2, kExact}, ok(2, {0x82, 0xE9})},
          {"run cut", {{0x82, 0xE9, 0xFF}, kNoLimit, 3, kTerminate}, cut(3, {0x82, 0xE9, 0})},
      },
      vexor(1), cp850_target());
}

// Former fault: the pass-through runs read the byte after the last counted
// character before they looked at the count. The source here ends with its
// last counted byte, in a block of exactly that size.
TEST(XlateString, PassThroughRunsReadNothingPastTheCount) {
  const struct {
    const char *name;
    QENInfo from, to;
    Bytes text;  // two characters
  } runs[] = {{"into 850", vexor(1), cp850_target(), {0x82, 0xA9}},
              {"into 932", vexor(0x10), cp932_target(), {0xB1, 0xB2}}};
  for (const auto &run : runs) {
    SCOPED_TRACE(run.name);
    const Text text(run.text, 0);
    Target target(2);
    uint16_t size = 2, detail = 0;
    EXPECT_EQ(QEN_xlate_string(text.get(), 2, &run.from, target.get(), &size, kExact, &run.to,
                               &detail),
              QEN_OK);
    EXPECT_EQ(target.bytes(), run.text);
  }
}

TEST(XlateString, Group1CharactersOfOtherGroupsDropTheirGroupByteInto850) {
  for (uint8_t group : {0, 2, 0x10}) {
    SCOPED_TRACE("source group " + std::to_string(group));
    run_cases(
        {
            {"0x01 and a byte above 0x7F", {{0x01, 0x82, 'a', 0x01, 0xFF}, kNoLimit, 4, kTerminate},
             ok(3, {0x82, 'a', 0xFF, 0})},
            // A second byte of 0x7F or below is the table's.
            {"0x01 and ASCII", {{0x01, 0x41, 0x01, 0x7F}, kNoLimit, 3, kTerminate},
             ok(2, {'a', '#', 0})},
            {"another group", {{0x02, 0x82}, kNoLimit, 2, kTerminate}, ok(1, {'x', 0})},
            {"cut", {{0x01, 0x82, 0x01, 0xE9, 'a'}, kNoLimit, 2, kTerminate},
             cut(3, {0x82, 0})},
            {"Len", {{0x01, 0x82, 0x01, 0xE9}, 1, 1, kExact}, ok(1, {0x82})},
        },
        vexor(group), cp850_target());
  }
}

TEST(XlateString, VexorOfGroup16PassesThroughIntoCodePage932) {
  run_cases(
      {
          {"bytes from 0x20 up", {{'A', 0x82, 0xA0, 0xB1, ' ', 0xE0, 0x40}, kNoLimit, 8, kTerminate},
           ok(7, {'A', 0x82, 0xA0, 0xB1, ' ', 0xE0, 0x40, 0})},
          {"group characters go to the table", {{0xB1, 0x01, 0x82, 0x82, 0xA0}, kNoLimit, 5, kTerminate},
           ok(4, {0xB1, '#', 0x82, 0xA0, 0})},
          // Len counts characters: a lead byte and its trail byte are one.
          {"Len", {{0x82, 0xA0, 0xB1, 0x82, 0xA0}, 2, 3, kExact}, ok(3, {0x82, 0xA0, 0xB1})},
          {"run cut at a byte", {{0x82, 0xA0, 0x82, 0xA0}, kNoLimit, 4, kTerminate},
           cut(4, {0x82, 0xA0, 0x82, 0})},
          // A lead byte takes a trail byte only: before a byte below 0x40 it
          // stands alone and goes to the table, and the group byte after it
          // begins a character of its own.
          {"lead byte and a low byte", {{0x82, 0x0D, 'a'}, kNoLimit, 4, kTerminate},
           ok(2, {'#', '#', 0, kFree})},
          {"lead byte and the lowest trail byte", {{0x82, 0x40, 'a'}, kNoLimit, 4, kTerminate},
           ok(3, {0x82, 0x40, 'a', 0})},
      },
      vexor(0x10), cp932_target());
}

TEST(XlateString, CodePage932RunUsesTheSourceLeadByteTable) {
  // Under this table 0x82 is a single byte and 0xB1 a lead byte.
  auto leads = lead_byte_table({0xB1});
  run_cases({{"Len with own lead bytes", {{0x82, 0xB1, 0x41, 0x82}, 1, 1, kExact},
              ok(1, {0x82})}},
            vexor(0x10, leads->get()), cp932_target());
  run_cases({{"Len with built-in lead bytes", {{0x82, 0xB1, 0x41, 0x82}, 1, 2, kExact},
              ok(2, {0x82, 0xB1})}},
            vexor(0x10), cp932_target());
  // The difference shows where a character is cut short by the terminator.
  run_cases({{"0xB1 is a lead byte", {{0x82, 0xB1}, kNoLimit, 3, kTerminate},
              ok(1, {0x82, 0, kFree}, kDropped)}},
            vexor(0x10, leads->get()), cp932_target());
  run_cases({{"0x82 is a lead byte", {{0x82, 0xB1}, kNoLimit, 3, kTerminate},
              ok(2, {0x82, 0xB1, 0})}},
            vexor(0x10), cp932_target());
}

TEST(XlateString, Group16CharactersOfOtherGroupsDropTheirGroupByteInto932) {
  for (uint8_t group : {0, 1}) {
    SCOPED_TRACE("source group " + std::to_string(group));
    run_cases(
        {
            {"0x10, lead, trail", {{0x10, 0x82, 0xA0, 'a', 0x10, 0xE0, 0x40}, kNoLimit, 6, kTerminate},
             ok(5, {0x82, 0xA0, 'a', 0xE0, 0x40, 0})},
            // The one-byte form 0x10 0x10 b is the table's.
            {"one-byte character", {{0x10, 0x10, 0xB1}, kNoLimit, 2, kTerminate}, ok(1, {'#', 0})},
            {"cut within the character", {{0x10, 0x82, 0xA0}, kNoLimit, 1, kExact},
             cut(2, {0x82})},
            {"Len", {{0x10, 0x82, 0xA0, 0x10, 0x82, 0xA1}, 1, 2, kExact}, ok(2, {0x82, 0xA0})},
        },
        vexor(group), cp932_target());
  }
}

// ---- characters cut short by the terminator --------------------------------

TEST(XlateString, CharacterCutShortByTheTerminatorIsLeftOut) {
  struct Row {
    const char *name;
    QENInfo from;
    QENInfo to;
    Bytes text;
    Result expected;
  } rows[] = {
      {"group byte, into Unicode", vexor(0), unicode_from_vexor(), {'A', 0x01},
       ok(2, cat({units({'A', 0}), free_bytes(2)}), kDropped)},
      {"bare lead byte, into Unicode", vexor(0x10), unicode_from_vexor(), {'A', 0x82},
       ok(2, cat({units({'A', 0}), free_bytes(2)}), kDropped)},
      {"0x10 and a lead byte, into Unicode", vexor(0), unicode_from_vexor(), {0x10, 0x82},
       ok(0, cat({units({0}), free_bytes(4)}), kDropped)},
      {"group byte 0x01, into 850", vexor(0), cp850_target(), {'A', 0x01},
       ok(1, {'A', 0, kFree, kFree, kFree, kFree}, kDropped)},
      {"0x10 and a lead byte, into 932", vexor(0), cp932_target(), {'A', 0x10, 0x82},
       ok(1, {'A', 0, kFree, kFree, kFree, kFree}, kDropped)},
      {"lead byte in the 932 run", vexor(0x10), cp932_target(), {'A', 'B', 0x82},
       ok(2, {'A', 'B', 0, kFree, kFree, kFree}, kDropped)},
      {"lead byte after a single byte in the 932 run", vexor(0x10), cp932_target(), {0xB1, 0x82},
       ok(1, {0xB1, 0, kFree, kFree, kFree, kFree}, kDropped)},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    const auto size = static_cast<uint16_t>(r.expected.target.size());
    EXPECT_EQ(xlate({r.text, kNoLimit, size, kTerminate}, r.from, r.to), r.expected);
  }
  // A lead byte of code page 932 text before the terminator.
  QENInfo to = record(kUnicode);
  to.TranslationTable = cp932_unicode().get();
  to.Unkchar = unk_unicode().get();
  EXPECT_EQ(xlate({{0xB1, 0x82, 0xA0, 0x82}, kNoLimit, 8, kTerminate}, record(kCp932), to),
            ok(4, cat({units({0xFF71, 0x3042, 0}), free_bytes(2)}), kDropped));
}

TEST(XlateString, UntranslatableVexorCharactersAreSkippedWhole) {
  // A fallback for VEXOR text, read in the source's optimization group.
  auto fallback = table_of(QEN_TABLE_FALLBACK, kVexor, 0x24, 0,
                           {tlb::search_subtable(4, 2, {{0x0241, units({0x0102})},
                                                        {0x02C1, units({0x0103})}})});
  QENInfo to = unicode_from_vexor();
  to.FallbackTable = fallback->get();
  const Bytes text{0x03, 0xC1, 'a', 0x10, 0x88, 0x9F, 0x02, 0x41, 'b'};
  run_cases({{"unknown characters", {text, kNoLimit, 16, kTerminate},
              ok(14, units({0xFFFD, 0x003F, 'a', 0xFFFD, 0x003F, 0x0102, 'b', 0}), kUnk | kFallback)},
             {"dropped", {text, kNoLimit, 8, kTerminate | kNoUnkchar},
              ok(6, units({'a', 0x0102, 'b', 0}), kDropped | kFallback)},
             {"dropped, Len in bytes", {text, 3, 2, kExact | kNoUnkchar, true, Count::kBytes},
              ok(2, units({'a'}), kDropped)}},
            vexor(0), to);
  // A bare byte belongs to the source's group in the fallback too.
  run_cases({{"bare byte of the source group", {{0xC1, 'a'}, kNoLimit, 6, kTerminate},
              ok(4, units({0x0103, 'a', 0}), kFallback)}},
            vexor(2), to);
}

TEST(XlateString, CharacterWithMoreMarksThanAKeyHoldsIsSkippedWhole) {
  // The lookup cannot read a base character with six marks as one key; the
  // translation must still step over all of it, once.
  auto marks = table_of(QEN_TABLE_UNICODE_NSM, kUnicode, 1, 0,
                        {tlb::range_subtable(0x0300, 0x036F, 1, {1})});
  QENInfo from = record(kUnicode);
  from.UnicodeNSMTable = marks->get();
  const Bytes text = units({'a', 'e', 0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0x0306, 'b'});
  run_cases({{"unknown character", {text, kNoLimit, 4, kTerminate}, ok(3, cat({str("a?b"), {0}}), kUnk)},
             {"dropped", {text, kNoLimit, 3, kTerminate | kNoUnkchar}, ok(2, cat({str("ab"), {0}}), kDropped)}},
            from, latin_target());
}

// A base character with marks that the tables do not hold as one
// character: its canonical composition as far as the tables translate the
// composite, else the base alone, then each mark that stands on its own.
TEST(XlateString, ALetterWithMarksTheTablesLackIsComposedOrSplit) {
  // U+2026 counts as a mark here, to show a mark through the fallback table.
  auto marks = table_of(QEN_TABLE_UNICODE_NSM, kUnicode, 1, 0,
                        {tlb::range_subtable(0x0300, 0x036F, 1, {1}),
                         tlb::range_subtable(0x2026, 0x2026, 1, {1})});
  QENInfo from = record(kUnicode);
  from.UnicodeNSMTable = marks->get();
  run_cases(
      {
          {"composed", {units({'e', 0x0301, 'z'}), kNoLimit, 3, kTerminate}, ok(2, {0x82, 'z', 0})},
          // C + cedilla is U+00C7; with the acute it would be U+1E08, which
          // the table lacks, so the acute stands on its own
          {"composed as far as translated", {units({'C', 0x0327, 0x0301}), kNoLimit, 3, kTerminate},
           ok(2, {0x80, '?', 0}, kUnk)},
          {"a standing mark left out", {units({'C', 0x0327, 0x0301}), kNoLimit, 2, kTerminate | kNoUnkchar},
           ok(1, {0x80, 0}, kDropped)},
          {"a mark through the fallback table", {units({'x', 0x2026}), kNoLimit, 3, kTerminate},
           ok(2, {'x', '.', 0}, kFallback)},
          {"no composite: the base and its mark", {units({'e', 0x0331}), kNoLimit, 3, kTerminate},
           ok(2, {'e', '?', 0}, kUnk)},
          {"a base without a translation is one unknown character",
           {units({0x0101, 0x0301, 'z'}), kNoLimit, 3, kTerminate}, ok(2, {'?', 'z', 0}, kUnk)},
          {"one character of Len", {units({'e', 0x0301, 'z'}), 1, 1, kExact}, ok(1, {0x82})},
      },
      from, latin_target());
}

TEST(XlateString, LenIsHandedToTheLookup) {
  // A count of 1 reads exactly one character, so no mark joins the kana;
  // a kana and its mark read together count as one character.
  const Bytes kana{0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE, 'a'};
  run_cases(
      {
          {"to the terminator", {kana, kNoLimit, 6, kTerminate}, ok(4, units({0x30AC, 'a', 0}))},
          {"Len 1", {kana, 1, 2, kExact}, ok(2, units({0xFF76}))},
          {"Len 2", {kana, 2, 4, kExact}, ok(4, units({0x30AC, 'a'}))},
          {"bytes: Len 1", {kana, 1, 2, kExact, true, Count::kBytes}, ok(2, units({0xFF76}))},
          {"bytes: Len 3", {kana, 3, 2, kExact, true, Count::kBytes}, ok(2, units({0x30AC}))},
          {"bytes: Len 7", {kana, 7, 4, kExact, true, Count::kBytes}, ok(4, units({0x30AC, 'a'}))},
      },
      vexor(0), unicode_from_vexor());
  run_cases({{"bare kana and mark", {{0xB6, 0xDE, 'a'}, kNoLimit, 6, kTerminate},
              ok(4, units({0x30AC, 'a', 0}))}},
            vexor(0x10), unicode_from_vexor());
}

// ---- results for the target's optimization group ---------------------------

TEST(XlateString, VexorResultsAreWrittenForTheTargetGroup) {
  QENInfo to = record(kVexor, 1);
  to.TranslationTable = vexor_cp850().get();
  run_cases({{"group 1", {{'A', 0x82, 0xE9}, kNoLimit, 4, kTerminate}, ok(3, {'A', 0x82, 0xE9, 0})}},
            record(kCp850), to);
  to.OptimizationGroup = 0;
  run_cases({{"group 0", {{'A', 0x82, 0xE9}, kNoLimit, 6, kTerminate},
              ok(5, {'A', 0x01, 0x82, 0x01, 0xE9, 0})}},
            record(kCp850), to);
}

// ---- the byte-count twin ------------------------------------------------------

TEST(BXlateString, LenCountsSourceBytes) {
  run_cases(
      {
          {"ASCII", {str("abcdef"), 3, 3, kExact, true, Count::kBytes}, ok(3, str("abc"))},
          {"a translated byte", {{'a', 0x81, 'b'}, 2, 3, kExact, true, Count::kBytes},
           ok(3, {'a', 'u', 'e'})},
          // 0x0009 is taken as exact; nothing is padded.
          {"pad is ignored", {str("ab"), 5, 5, kExact | kPad, true, Count::kBytes},
           ok(2, {'a', 'b', kFree, kFree, kFree})},
          {"terminate and pad", {str("ab"), 5, 5, kTerminate | kPad, true, Count::kBytes},
           ok(2, {'a', 'b', 0, kFree, kFree})},
          {"size query", {{'a', 0x81, 'b'}, kNoLimit, 0, kTerminate, false, Count::kBytes},
           ok(4, {})},
          {"cut", {{'a', 0x81, 'b'}, kNoLimit, 3, kTerminate, true, Count::kBytes},
           cut(4, {'a', 'u', 0})},
          {"dropped character takes its bytes", {{0x84, 'a', 'b'}, 2, 2, kExact | kNoUnkchar, true, Count::kBytes},
           ok(1, {'a', kFree}, kDropped)},
      },
      latin(), other_target());
  run_cases(
      {
          // A unit is two bytes; a count that ends inside one still takes
          // it whole.
          {"units", {units({'a', 0x00E9, 'b'}), 4, 2, kExact, true, Count::kBytes},
           ok(2, {'a', 0x82})},
          {"unit taken whole", {units({'a', 0x00E9, 'b'}), 3, 2, kExact, true, Count::kBytes},
           ok(2, {'a', 0x82})},
      },
      record(kUnicode), latin_target());
  run_cases(
      {
          {"group character taken whole", {{0x01, 0x82, 'A'}, 1, 2, kExact, true, Count::kBytes},
           ok(2, units({0x00E9}))},
          {"double-byte character", {{0x10, 0x82, 0xA0, 'A'}, 3, 2, kExact, true, Count::kBytes},
           ok(2, units({0x3042}))},
      },
      vexor(0), unicode_from_vexor());
  run_cases(
      {
          {"0x01 path takes 2", {{0x01, 0x82, 0x01, 0xE9}, 2, 2, kExact, true, Count::kBytes},
           ok(1, {0x82, kFree})},
          {"0x01 path taken whole", {{0x01, 0x82, 0x01, 0xE9}, 3, 2, kExact, true, Count::kBytes},
           ok(2, {0x82, 0xE9})},
      },
      vexor(0), cp850_target());
  run_cases(
      {
          {"850 run, one per byte", {{0x82, 0xE9, 0xFF}, 2, 3, kExact, true, Count::kBytes},
           ok(2, {0x82, 0xE9, kFree})},
      },
      vexor(1), cp850_target());
  run_cases(
      {
          {"0x10 path takes 3", {{0x10, 0x82, 0xA0, 0x10, 0x82, 0xA1}, 3, 4, kExact, true, Count::kBytes},
           ok(2, {0x82, 0xA0, kFree, kFree})},
          {"0x10 path taken whole", {{0x10, 0x82, 0xA0, 0x10, 0x82, 0xA1}, 4, 4, kExact, true, Count::kBytes},
           ok(4, {0x82, 0xA0, 0x82, 0xA1})},
      },
      vexor(0), cp932_target());
  run_cases(
      {
          {"932 run, two for a lead byte", {{0x82, 0xA0, 0xB1, 0x41}, 3, 4, kExact, true, Count::kBytes},
           ok(3, {0x82, 0xA0, 0xB1, kFree})},
          {"932 run, lead byte taken whole", {{0x82, 0xA0, 0xB1}, 1, 3, kExact, true, Count::kBytes},
           ok(2, {0x82, 0xA0, kFree})},
      },
      vexor(0x10), cp932_target());
}

// ---- measuring Unicode text --------------------------------------------------

TEST(UniSized, CountsBytesBeforeTheZeroUnit) {
  struct Row {
    const char *name;
    Bytes text;
    uint16_t expected;
  } rows[] = {
      {"empty", {}, 0},
      {"ab", units({'a', 'b'}), 4},
      {"units with a zero byte", units({0x0100, 0x4100, 'c'}), 6},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.name);
    const Text text(r.text, 2);
    EXPECT_EQ(QENINT_UNI_sized(text.get()), r.expected);
  }
}

// ---- the reach of a translation ---------------------------------------------

using xostr::engine::translation_reach;

// Former fault: after a walk that stopped at a character cut short by a zero
// byte, the reach looked for a zero unit beyond it. A source of CSID 161 is
// 16-bit text to the translation but read as bytes by the lookup; the block
// ends with its last byte, so a read past the walk's own is caught.
TEST(TranslationReach, ReadsNoMoreOfTheSourceThanTheTranslation) {
  const QENInfo from = record(161);
  const QENInfo to = latin_target();
  const Text text({0x61, 0x00, 0x62, 0x63}, 0);
  const auto reach = translation_reach(text.get(), 0xFFFF, from, 0xFFFF, kTerminate, to);
  ASSERT_TRUE(reach.has_value());
  EXPECT_LE(reach->source_bytes, 4u);
}

TEST(TranslationReach, CountsWhatTheTranslationWritesAndReads) {
  const QENInfo from = latin();
  const QENInfo to = unicode_target();
  const Text text(str("abc"));
  // Terminated: three units and the terminator written, the text and its
  // terminator read.
  auto reach = translation_reach(text.get(), 0xFFFF, from, 0xFFFF, kTerminate, to);
  ASSERT_TRUE(reach.has_value());
  EXPECT_EQ(reach->source_bytes, 4u);
  EXPECT_EQ(reach->target_bytes, 8u);
  // Two characters counted, padded: nothing past them is read.
  reach = translation_reach(text.get(), 2, from, 0xFFFF, QEN_XLATE_PAD, to);
  ASSERT_TRUE(reach.has_value());
  EXPECT_EQ(reach->source_bytes, 2u);
  EXPECT_EQ(reach->target_bytes, 4u);
  // Five counted: the two left over are padding.
  reach = translation_reach(text.get(), 5, from, 0xFFFF, QEN_XLATE_PAD, to);
  ASSERT_TRUE(reach.has_value());
  EXPECT_EQ(reach->target_bytes, 10u);
  // A call that would fail before reading has no reach.
  EXPECT_FALSE(translation_reach(text.get(), 5, from, 0xFFFF, 0x000B, to).has_value());
}

}  // namespace

