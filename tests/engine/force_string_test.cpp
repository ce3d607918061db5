// Tests of string forcing: QEN_string_force and its byte-count twin
// QEN_b_string_force.
//
// The stage tables are small and strict: a character they have no entry for
// fails the stage (except accent stripping, which copies such a character),
// so a stage that runs where it should not, or in the wrong order, shows up
// as a wrong result or as QEN_ERR_NO_TABLE.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "conversion_fixture.h"
#include "sized_result.h"

namespace {

using namespace conversion_test;

constexpr uint16_t kPreToComp = QEN_FORCE_PRETOCOMP;
constexpr uint16_t kCompToPre = QEN_FORCE_COMPTOPRE;
constexpr uint16_t kFull = QEN_FORCE_FULLPITCH;
constexpr uint16_t kHalf = QEN_FORCE_HALFPITCH;
constexpr uint16_t kLower = QEN_FORCE_LOWER;
constexpr uint16_t kUpper = QEN_FORCE_UPPER;
constexpr uint16_t kStrip = QEN_FORCE_STRIPACC;

// ---- VEXOR tables -------------------------------------------------------
// Characters used: group 1 0xE9 (e acute), 0xC9 (E acute), 0xE0 (a grave),
// 0xC0 (A grave); full-width A (0x10 0x82 0x60) and a (0x10 0x82 0x81);
// the half-width kana 0x10 0x10 0xB1 and 0xB6 and the voiced mark 0xDE.

// Upper case knows only the staged 'a', e acute and a grave.
TableBlock &upper_table() {
  static auto t = table_of(QEN_TABLE_TO_UPPERCASE, kVexor, 0x43, 0,
                           {tlb::search_subtable(4, 3,
                                                 {{0x61, {'A'}},
                                                  {0x01E0, {0x01, 0xC0}},
                                                  {0x01E9, {0x01, 0xC9}}})});
  return *t;
}

TableBlock &lower_table() {
  static auto t = table_of(QEN_TABLE_TO_LOWERCASE, kVexor, 0x43, 0,
                           {tlb::search_subtable(4, 3,
                                                 {{0x01C0, {0x01, 0xE0}},
                                                  {0x01C9, {0x01, 0xE9}}})});
  return *t;
}

// Accent stripping copies a character it has no entry for.
TableBlock &strip_table() {
  static auto t = table_of(QEN_TABLE_STRIP_ACCENTS, kVexor, 0x43, 1,
                           {tlb::search_subtable(4, 3,
                                                 {{0x01C0, {'A'}},
                                                  {0x01C9, {'E'}},
                                                  {0x01E0, {'a'}},
                                                  {0x01E9, {'e'}}})});
  return *t;
}

// Half pitch: full-width A and a, and two full-width kana, one of which
// becomes a kana and a mark (two characters, 6 bytes).
TableBlock &half_table() {
  static auto t = table_of(QEN_TABLE_TO_HALFPITCH, kVexor, 0x44, 0,
                           {tlb::search_subtable(4, 6,
                                                 {{0x108260, {'A'}},
                                                  {0x108281, {'a'}},
                                                  {0x108341, {0x10, 0x10, 0xB1}},
                                                  {0x108347, {0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE}}})});
  return *t;
}

// Full pitch: ASCII c becomes 0x10 0x82 c+0x1F; E acute, two kana and the
// kana with its mark have entries.
TableBlock &full_table() {
  static auto t = [] {
    std::vector<Bytes> ascii;
    for (unsigned c = 0x20; c <= 0x7F; ++c) {
      ascii.push_back({0x10, 0x82, static_cast<uint8_t>(c + 0x1F)});
    }
    return table_of(QEN_TABLE_TO_FULLPITCH, kVexor, 0x43, 0,
                    {tlb::index_subtable(0x20, 3, ascii),
                     tlb::search_subtable(4, 3,
                                          {{0x01C9, {0x10, 0x83, 0x45}},
                                           {0x1010B1, {0x10, 0x83, 0x41}},
                                           {0x1010B6, {0x10, 0x83, 0x76}},
                                           {0x10B6DE, {0x10, 0x83, 0x47}}})});
  }();
  return *t;
}

// A table with a valid signature whose body breaks the format: any lookup
// in it fails.
TableBlock &broken_table() {
  static auto t = [] {
    tlb::Body body(0x43, 0, {tlb::range_subtable(0, 0xFFFFFFFF, 3, {'?'})});
    body.subtables[0].type = 9;
    return block_of(tlb::lookup_table_bytes(header_of(QEN_TABLE_TO_UPPERCASE, kVexor), body));
  }();
  return *t;
}

QENInfo session(uint8_t group = 0) {
  QENInfo info = record(kVexor, group);
  info.ToUpperCaseTable = upper_table().get();
  info.ToLowerCaseTable = lower_table().get();
  info.StripAccentsTable = strip_table().get();
  info.ToHalfPitchTable = half_table().get();
  info.ToFullPitchTable = full_table().get();
  return info;
}

// ---- Unicode tables ---------------------------------------------------------

TableBlock &unicode_upper_table() {
  static auto t = table_of(QEN_TABLE_TO_UPPERCASE, kUnicode, 0x24, 0,
                           {tlb::search_subtable(4, 2,
                                                 {{0x00E9, units({0x00C9})},
                                                  {0x0101, units({0x0100})}})});
  return *t;
}

TableBlock &composition_table(uint16_t table_class) {
  static auto pre = table_of(QEN_TABLE_PRE_TO_COMP, kUnicode, 0x24, 0,
                             {tlb::search_subtable(4, 4, {{0x00E9, units({'e', 0x0301})}})});
  static auto comp = table_of(QEN_TABLE_COMP_TO_PRE, kUnicode, 0x24, 0,
                              {tlb::search_subtable(4, 2, {{0x00650301, units({0x00E9})}})});
  return table_class == QEN_TABLE_PRE_TO_COMP ? *pre : *comp;
}

QENInfo unicode_session() {
  QENInfo info = record(kUnicode);
  info.ToUpperCaseTable = unicode_upper_table().get();
  info.PreToCompTable = composition_table(QEN_TABLE_PRE_TO_COMP).get();
  info.CompToPreTable = composition_table(QEN_TABLE_COMP_TO_PRE).get();
  return info;
}

// ---- one call ---------------------------------------------------------------

using ForceFn = QEN_STATUS (*)(const uint8_t *, uint16_t, uint8_t *, uint16_t *, uint16_t,
                               const QENInfo *);

struct Call {
  Bytes text;
  uint16_t len = kNoLimit;
  uint16_t size = 0;
  uint16_t flags = 0;
  bool target = true;
};

Result force(const Call &c, const QENInfo &info, ForceFn fn = QEN_string_force) {
  const Text source(c.text, info.CSID == kUnicode ? 2 : 1);
  Target target(c.size, c.target);
  Result r;
  r.size = c.size;
  r.status = fn(source.get(), c.len, target.get(), &r.size, c.flags, &info);
  r.target = target.bytes();
  return r;
}

// A stage failed: *pSize keeps what the caller put there.
Result failed(uint16_t size, const Bytes &target) { return {QEN_ERR_NO_TABLE, size, target}; }

// The text, its terminator and `free` unwritten bytes.
Bytes terminated(const Bytes &text, size_t free = 0) {
  return cat({text, {0}, free_bytes(free)});
}

struct Case {
  const char *name;
  Call call;
  Result expected;
};

void run_cases(const std::vector<Case> &cases, const QENInfo &info,
               ForceFn fn = QEN_string_force) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(force(c.call, info, fn), c.expected)
        << "text " << hex(c.call.text) << ", flags " << hex16(c.call.flags);
  }
}

// ---- arguments and tables ---------------------------------------------------

TEST(StringForce, RejectsMissingArguments) {
  const QENInfo info = session();
  const Text text(str("ab"));
  uint8_t buffer[4];
  struct Arg {
    const char *name;
    const uint8_t *string;
    uint8_t *target;
    bool with_size;
    const QENInfo *info;
  } args[] = {
      {"no source", nullptr, buffer, true, &info},
      {"no size", text.get(), buffer, false, &info},
      {"no record", text.get(), buffer, true, nullptr},
      {"no target with a size", text.get(), nullptr, true, &info},
  };
  for (ForceFn fn : {QEN_string_force, QEN_b_string_force}) {
    for (const Arg &a : args) {
      SCOPED_TRACE(a.name);
      uint16_t size = 4;
      std::memset(buffer, kFree, sizeof buffer);
      EXPECT_EQ(fn(a.string, kNoLimit, a.target, a.with_size ? &size : nullptr, kUpper, a.info),
                QEN_ERR_BAD_ARG);
      EXPECT_EQ(size, 4);
      EXPECT_EQ(Bytes(buffer, buffer + 4), free_bytes(4));
    }
  }
}

TEST(StringForce, FlagsMustAskForAStageWithoutContradiction) {
  // Flag errors come before the table checks: this record has no tables.
  const QENInfo bare = record(kVexor);
  const QENInfo unicode = record(kUnicode);
  struct Row {
    uint16_t flags;
    const QENInfo &info;
  } rows[] = {
      {0x0000, bare},          {0x0080, bare},          {0xFF80, bare},
      {kUpper | kLower, bare}, {kFull | kHalf, bare},   {kPreToComp | kCompToPre, unicode},
      {kPreToComp, bare},      {kCompToPre | kUpper, bare},
  };
  for (ForceFn fn : {QEN_string_force, QEN_b_string_force}) {
    for (const Row &r : rows) {
      SCOPED_TRACE(hex16(r.flags));
      EXPECT_EQ(force({str("ab"), kNoLimit, 4, r.flags}, r.info, fn),
                (Result{QEN_ERR_BAD_ARG, 4, free_bytes(4)}));
    }
  }
}

TEST(StringForce, EveryStageAskedForNeedsAValidTable) {
  auto bad_signature = table_of(QEN_TABLE_TO_UPPERCASE, kVexor, 0x43, 0,
                                {tlb::range_subtable(0, 0xFFFFFFFF, 3, {'?'})}, 0x3355);
  struct Row {
    const char *name;
    uint16_t flags;
    void *QENInfo::*slot;
  } rows[] = {
      {"upper", kUpper, &QENInfo::ToUpperCaseTable},
      {"lower", kLower, &QENInfo::ToLowerCaseTable},
      {"strip accents", kStrip, &QENInfo::StripAccentsTable},
      {"half pitch", kHalf, &QENInfo::ToHalfPitchTable},
      {"full pitch", kFull, &QENInfo::ToFullPitchTable},
      {"upper of several", kUpper | kStrip | kHalf, &QENInfo::ToUpperCaseTable},
      {"strip of several", kUpper | kStrip | kHalf, &QENInfo::StripAccentsTable},
      {"half of several", kUpper | kStrip | kHalf, &QENInfo::ToHalfPitchTable},
  };
  for (ForceFn fn : {QEN_string_force, QEN_b_string_force}) {
    for (const Row &r : rows) {
      SCOPED_TRACE(r.name);
      QENInfo info = session();
      info.*r.slot = nullptr;
      // Even text that no stage would see.
      EXPECT_EQ(force({str("ab"), kNoLimit, 4, r.flags}, info, fn),
                (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}));
      EXPECT_EQ(force({{}, kNoLimit, 4, r.flags}, info, fn),
                (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}));
      info.*r.slot = bad_signature->get();
      EXPECT_EQ(force({str("ab"), kNoLimit, 4, r.flags}, info, fn),
                (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}));
    }
  }
  // Only the tables of the stages asked for are checked; a table signed
  // "3T" is valid.
  QENInfo info = record(kVexor);
  info.ToUpperCaseTable = upper_table().get();
  EXPECT_EQ(force({str("ab"), kNoLimit, 3, kUpper}, info), ok(2, terminated(str("AB"))));
  auto swapped = table_of(QEN_TABLE_TO_LOWERCASE, kVexor, 0x43, 0,
                          {tlb::search_subtable(4, 3, {{0x01C9, {0x01, 0xE9}}})},
                          tlb::kSignature3T);
  info = record(kVexor);
  info.ToLowerCaseTable = swapped->get();
  EXPECT_EQ(force({{'A', 0x01, 0xC9}, kNoLimit, 4, kLower}, info),
            ok(3, terminated({'a', 0x01, 0xE9})));
}

// ---- ASCII ----------------------------------------------------------------------

TEST(StringForce, AsciiRunsFollowTheCaseRuleWithoutATable) {
  // The case table breaks every lookup: ASCII must not reach it.
  QENInfo info = session();
  info.ToUpperCaseTable = broken_table().get();
  info.ToLowerCaseTable = broken_table().get();
  run_cases(
      {
          {"upper", {str("abc"), kNoLimit, 4, kUpper}, ok(3, terminated(str("ABC")))},
          {"upper, only a to z", {str("Az[`@{~"), kNoLimit, 8, kUpper},
           ok(7, terminated(str("AZ[`@{~")))},
          {"lower, only A to Z", {str("Az[`@{~"), kNoLimit, 8, kLower},
           ok(7, terminated(str("az[`@{~")))},
          {"half pitch keeps ASCII", {str("aB"), kNoLimit, 3, kHalf}, ok(2, terminated(str("aB")))},
          {"strip keeps ASCII", {str("aB"), kNoLimit, 3, kStrip}, ok(2, terminated(str("aB")))},
      },
      info);
}

TEST(StringForce, FullPitchTakesAsciiOneCharacterAtATime) {
  run_cases(
      {
          {"full", {str("aB"), kNoLimit, 7, kFull},
           ok(6, terminated({0x10, 0x82, 0x80, 0x10, 0x82, 0x61}))},
          // The case rule comes first.
          {"full and upper", {str("aB"), kNoLimit, 7, kFull | kUpper},
           ok(6, terminated({0x10, 0x82, 0x60, 0x10, 0x82, 0x61}))},
          {"full and lower", {str("aB"), kNoLimit, 7, kFull | kLower},
           ok(6, terminated({0x10, 0x82, 0x80, 0x10, 0x82, 0x81}))},
      },
      session());
}

// ---- stages -----------------------------------------------------------------------

TEST(StringForce, EachStageConvertsThroughItsTable) {
  run_cases(
      {
          {"upper", {{'a', 0x01, 0xE9, 'b'}, kNoLimit, 5, kUpper},
           ok(4, terminated({'A', 0x01, 0xC9, 'B'}))},
          {"lower", {{0x01, 0xC9, 'X'}, kNoLimit, 4, kLower}, ok(3, terminated({0x01, 0xE9, 'x'}))},
          {"strip", {{0x01, 0xE9, 0x01, 0xC0, 0x01, 0x41}, kNoLimit, 5, kStrip},
           ok(4, terminated({'e', 'A', 0x01, 0x41}))},
          {"half", {{0x10, 0x82, 0x60, 0x10, 0x83, 0x41}, kNoLimit, 5, kHalf},
           ok(4, terminated({'A', 0x10, 0x10, 0xB1}))},
          {"half into two characters", {{0x10, 0x83, 0x47}, kNoLimit, 7, kHalf},
           ok(6, terminated({0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE}))},
          // Double-byte characters are full pitch already and are copied.
          {"full", {{0x10, 0x10, 0xB1, 0x10, 0x82, 0x60}, kNoLimit, 7, kFull},
           ok(6, terminated({0x10, 0x83, 0x41, 0x10, 0x82, 0x60}))},
      },
      session());
}

TEST(StringForce, StageResultsAreWrittenForTheSessionGroup) {
  // In group 1, e acute is the bare byte 0xE9.
  run_cases({{"upper in group 1", {{0xE9, 'a', 0xE0}, kNoLimit, 4, kUpper},
              ok(3, terminated({0xC9, 'A', 0xC0}))}},
            session(1));
}

TEST(StringForce, StagesRunHalfPitchCaseAccentsFullPitch) {
  // Each case fails, or gives another result, when its stages run in any
  // other order.
  run_cases(
      {
          // Half pitch of full-width a is 'a', which the case table knows.
          {"half, then upper", {{0x10, 0x82, 0x81}, kNoLimit, 2, kHalf | kUpper},
           ok(1, terminated({'A'}))},
          // Stripping first would give 'e', which the case table lacks.
          {"upper, then strip", {{0x01, 0xE9}, kNoLimit, 2, kUpper | kStrip},
           ok(1, terminated({'E'}))},
          // Full pitch knows E acute, not e acute.
          {"upper, then full", {{0x01, 0xE9}, kNoLimit, 4, kUpper | kFull},
           ok(3, terminated({0x10, 0x83, 0x45}))},
          {"lower, strip, full", {{0x01, 0xC9}, kNoLimit, 4, kLower | kStrip | kFull},
           ok(3, terminated({0x10, 0x82, 0x84}))},
      },
      session());
}

TEST(StringForce, KanaAndMarkReadTogetherCountAsTwoCharacters) {
  const Bytes text{0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE, 'A'};
  run_cases(
      {
          {"Len 2", {text, 2, 3, kFull}, ok(3, {0x10, 0x83, 0x47})},
          {"Len 3", {text, 3, 6, kFull}, ok(6, {0x10, 0x83, 0x47, 0x10, 0x82, 0x60})},
          // A count of one reads one character: no mark joins it.
          {"Len 1", {text, 1, 3, kFull}, ok(3, {0x10, 0x83, 0x76})},
          {"to the terminator", {text, kNoLimit, 7, kFull},
           ok(6, terminated({0x10, 0x83, 0x47, 0x10, 0x82, 0x60}))},
      },
      session());
}

TEST(StringForce, AFailingStageEndsTheCall) {
  // 0x01 0xD7 is in no case table; 0x10 0x88 0x9F in no pitch table.
  run_cases(
      {
          {"upper", {{'a', 'b', 0x01, 0xD7, 'c'}, kNoLimit, 6, kUpper},
           failed(6, cat({str("AB"), free_bytes(4)}))},
          {"upper after a staged character", {{0x01, 0xE9, 0x01, 0xD7}, kNoLimit, 5, kUpper},
           failed(5, cat({{0x01, 0xC9}, free_bytes(3)}))},
          // Half pitch gives 'A', which the case table lacks.
          {"second stage", {{'a', 0x10, 0x82, 0x60}, kNoLimit, 4, kHalf | kUpper},
           failed(4, cat({str("A"), free_bytes(3)}))},
          {"half", {{'a', 0x10, 0x88, 0x9F}, kNoLimit, 4, kHalf}, failed(4, cat({str("a"), free_bytes(3)}))},
          {"full", {{'a', 0x01, 0xE9}, kNoLimit, 5, kFull},
           failed(5, cat({{0x10, 0x82, 0x80}, free_bytes(2)}))},
          {"no room to report", {{0x01, 0xD7}, kNoLimit, 0, kUpper, false}, failed(0, {})},
      },
      session());
}

TEST(StringForce, StageResultsLongerThanSixBytesFail) {
  Bytes seven{1, 2, 3, 4, 5, 6, 7};
  auto wide = table_of(QEN_TABLE_TO_UPPERCASE, kVexor, 7, 0,
                       {tlb::search_subtable(4, 7, {{0x01E9, seven}})});
  auto wider = table_of(QEN_TABLE_TO_UPPERCASE, kVexor, 8, 0,
                        {tlb::search_subtable(4, 8, {{0x01E9, cat({seven, {8}})}})});
  auto six = table_of(QEN_TABLE_TO_UPPERCASE, kVexor, 6, 0,
                      {tlb::search_subtable(4, 6, {{0x01E9, {1, 2, 3, 4, 5, 6}}})});
  QENInfo info = session();
  info.ToUpperCaseTable = wide->get();
  EXPECT_EQ(force({{'a', 0x01, 0xE9}, kNoLimit, 10, kUpper}, info),
            failed(10, cat({{'A'}, free_bytes(9)})));
  info.ToUpperCaseTable = wider->get();
  EXPECT_EQ(force({{'a', 0x01, 0xE9}, kNoLimit, 10, kUpper}, info),
            failed(10, cat({{'A'}, free_bytes(9)})));
  info.ToUpperCaseTable = six->get();
  EXPECT_EQ(force({{'a', 0x01, 0xE9}, kNoLimit, 10, kUpper}, info),
            ok(7, terminated({'A', 1, 2, 3, 4, 5, 6}, 2)));
}

TEST(StringForce, ACharacterCutShortByTheTerminatorIsLeftOut) {
  for (ForceFn fn : {QEN_string_force, QEN_b_string_force}) {
    run_cases(
        {
            {"group byte, upper", {{'a', 0x01}, kNoLimit, 3, kUpper}, ok(1, terminated({'A'}, 1))},
            {"group byte, strip", {{'a', 0x01}, kNoLimit, 3, kStrip}, ok(1, terminated({'a'}, 1))},
            {"0x10 and a lead byte, half", {{'a', 0x10, 0x82}, kNoLimit, 3, kHalf},
             ok(1, terminated({'a'}, 1))},
            // Full pitch copies double-byte characters: not past the end.
            {"0x10 and a lead byte, full", {{'a', 0x10, 0x82}, kNoLimit, 5, kFull},
             ok(3, terminated({0x10, 0x82, 0x80}, 1))},
        },
        session(), fn);
    run_cases(
        {
            // In group 16 the full-width a is written without its group byte.
            {"bare lead byte, full", {{'a', 0x82}, kNoLimit, 4, kFull},
             ok(2, terminated({0x82, 0x80}, 1))},
            {"bare lead byte, upper", {{'a', 0x82}, kNoLimit, 3, kUpper}, ok(1, terminated({'A'}, 1))},
        },
        session(0x10), fn);
  }
}

// ---- room and size --------------------------------------------------------------------

TEST(StringForce, ACharacterThatDoesNotFitIsLeftOutWhole) {
  const Bytes text{0x01, 0xE9, 'x'};  // e acute becomes two bytes, 'x' one
  run_cases(
      {
          {"exact fit", {text, kNoLimit, 4, kUpper}, ok(3, terminated({0x01, 0xC9, 'X'}))},
          {"no terminator, exact fit", {text, 2, 3, kUpper}, ok(3, {0x01, 0xC9, 'X'})},
          {"later character still fits", {text, 2, 1, kUpper}, cut(3, {'X'})},
          {"later character and terminator", {text, kNoLimit, 2, kUpper}, cut(3, {'X', 0})},
          {"room for the terminator only", {text, kNoLimit, 1, kUpper}, cut(3, {0})},
          {"ASCII run cut at a byte", {str("abc"), kNoLimit, 3, kUpper}, cut(3, {'A', 'B', 0})},
          {"six-byte result left out", {{0x10, 0x83, 0x47, 'a'}, 2, 5, kHalf},
           cut(7, cat({str("a"), free_bytes(4)}))},
          // A terminator that has no room is not written: the call measures.
          {"size query", {text, kNoLimit, 0, kUpper, false}, ok(3, {})},
          {"size query with a target", {text, kNoLimit, 0, kUpper}, ok(3, {})},
          {"size 0 without a terminator", {text, 2, 0, kUpper}, cut(3, {})},
          {"empty text", {{}, kNoLimit, 1, kUpper}, ok(0, {0})},
          {"Len 0", {text, 0, 1, kUpper}, ok(0, {kFree})},
          {"Len beyond the text", {text, 100, 3, kUpper}, ok(3, {0x01, 0xC9, 'X'})},
      },
      session());
}

// ---- Unicode sessions -------------------------------------------------------------------

TEST(StringForce, UnicodeSessionsWalkUnits) {
  const QENInfo info = unicode_session();
  run_cases(
      {
          // No stage: the character is copied; ASCII keeps its case.
          {"composition only", {units({'a', 0x00E9, 0x0100, 'B'}), kNoLimit, 10, kPreToComp},
           ok(8, units({'a', 0x00E9, 0x0100, 'B', 0}))},
          {"the other composition bit", {units({'a', 0x00E9}), kNoLimit, 6, kCompToPre},
           ok(4, units({'a', 0x00E9, 0}))},
          {"upper", {units({'a', 0x00E9, 0x0101, 'b'}), kNoLimit, 10, kPreToComp | kUpper},
           ok(8, units({'A', 0x00C9, 0x0100, 'B', 0}))},
          {"Len counts units", {units({'a', 0x00E9, 'b'}), 2, 4, kPreToComp | kUpper},
           ok(4, units({'A', 0x00C9}))},
          {"unit without a case entry", {units({'a', 0x00FF}), kNoLimit, 6, kPreToComp | kUpper},
           failed(6, cat({units({'A'}), free_bytes(4)}))},
          // Room for whole units only; the terminator is two zero bytes.
          {"unit left out", {units({'a', 'b'}), 2, 3, kPreToComp}, cut(4, cat({units({'a'}), {kFree}}))},
          {"terminator kept", {units({'a', 'b'}), kNoLimit, 5, kPreToComp},
           cut(4, cat({units({'a', 0}), {kFree}}))},
          {"size query", {units({'a', 0x00E9}), kNoLimit, 0, kPreToComp, false}, ok(4, {})},
          {"empty", {{}, kNoLimit, 2, kPreToComp}, ok(0, units({0}))},
      },
      info);
  // The composition bits need their table.
  QENInfo missing = info;
  missing.PreToCompTable = nullptr;
  EXPECT_EQ(force({units({'a'}), kNoLimit, 4, kPreToComp}, missing),
            (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}));
  missing = info;
  missing.CompToPreTable = nullptr;
  EXPECT_EQ(force({units({'a'}), kNoLimit, 4, kCompToPre}, missing),
            (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}));
}

// Pitch in a Unicode session: each unit is looked up in the pitch table as
// it stands, from a table keyed by units (made for Unicode or for every
// character set); the VEXOR pitch rules, which step by group-byte sizes,
// never walk 16-bit text.
TEST(StringForce, UnicodePitchLooksUpWholeUnits) {
  // Unknown units are echoed; 0x41E9 has bytes that the VEXOR rules read as
  // a bare high byte and ASCII.
  auto half_any = table_of(QEN_TABLE_TO_HALFPITCH, QEN_CSID_ANY, 0x24, 1,
                           {tlb::search_subtable(4, 2, {{0xFF21, units({'A'})}})});
  auto full_unicode = table_of(QEN_TABLE_TO_FULLPITCH, kUnicode, 0x24, 1,
                               {tlb::search_subtable(4, 2, {{0x0061, units({0xFF41})}})});
  QENInfo info = unicode_session();
  info.ToHalfPitchTable = half_any->get();
  info.ToFullPitchTable = full_unicode->get();
  run_cases(
      {
          {"half, units kept whole", {units({0x41E9, 0x4242}), kNoLimit, 6, kHalf},
           ok(4, units({0x41E9, 0x4242, 0}))},
          {"half, a unit below 0x100", {units({0x00E9, 'A'}), kNoLimit, 6, kHalf},
           ok(4, units({0x00E9, 'A', 0}))},
          {"half through the table", {units({0xFF21, 'b'}), kNoLimit, 6, kHalf},
           ok(4, units({'A', 'b', 0}))},
          {"full takes ASCII too", {units({'a', 0x00E9}), kNoLimit, 6, kFull},
           ok(4, units({0xFF41, 0x00E9, 0}))},
          {"Len counts units", {units({'a', 'a', 'a'}), 2, 4, kFull}, ok(4, units({0xFF41, 0xFF41}))},
      },
      info);
}

// Combinations without a sensible meaning fail with a status, before
// anything is written, instead of giving garbage: a pitch table of a byte
// character set in a Unicode session, or a table too short for the
// character set in its header. A stage that gives a part of a unit fails
// the call like a character without an entry.
TEST(StringForce, UnicodeStagesRefuseWhatIsNotUnits) {
  auto vexor_half = table_of(QEN_TABLE_TO_HALFPITCH, kVexor, 0x24, 1, {});
  auto short_table = block_of({0x54, 0x33, 0, 0});
  // VEXOR results: e acute becomes the one byte 'e'.
  auto byte_results = table_of(QEN_TABLE_TO_HALFPITCH, QEN_CSID_ANY, 0x43, 1,
                               {tlb::search_subtable(4, 3, {{0x00E9, {'e'}}})});
  auto byte_upper = table_of(QEN_TABLE_TO_UPPERCASE, kUnicode, 0x43, 1,
                             {tlb::search_subtable(4, 3, {{0x00E9, {'E'}}})});
  const Bytes text = units({0x00E9, 'A'});
  struct Row {
    const char *what;
    void *half;
    void *upper;
    uint16_t flags;
    Result expected;
  };
  const Row rows[] = {
      {"byte-set half-pitch table", vexor_half->get(), nullptr, kHalf,
       {QEN_ERR_NO_TABLE, 6, free_bytes(6)}},
      {"half-pitch table without a CSID", short_table->get(), nullptr, kHalf,
       {QEN_ERR_NO_TABLE, 6, free_bytes(6)}},
      {"half pitch giving one byte", byte_results->get(), nullptr, kHalf, failed(6, free_bytes(6))},
      {"case giving one byte", nullptr, byte_upper->get(), kPreToComp | kUpper,
       failed(6, free_bytes(6))},
  };
  for (const Row &r : rows) {
    SCOPED_TRACE(r.what);
    QENInfo info = unicode_session();
    info.ToHalfPitchTable = r.half;
    if (r.upper != nullptr) info.ToUpperCaseTable = r.upper;
    EXPECT_EQ(force({text, kNoLimit, 6, r.flags}, info), r.expected);
  }
  // Full pitch is checked the same way.
  QENInfo info = unicode_session();
  info.ToFullPitchTable = vexor_half->get();
  EXPECT_EQ(force({text, kNoLimit, 6, kFull}, info), (Result{QEN_ERR_NO_TABLE, 6, free_bytes(6)}));
}

// A table of fewer than two bytes has no signature: the check of a stage's
// table reads nothing past its end.
TEST(StringForce, TablesTooShortForASignatureAreNotValid) {
  for (const Bytes &bytes : {Bytes{}, Bytes{0x54}}) {
    SCOPED_TRACE(bytes.size());
    auto tiny = block_of(bytes);
    for (const uint16_t flags : {kUpper, kLower, kHalf, kFull, kStrip}) {
      QENInfo info = session();
      for (void **slot : {&info.ToUpperCaseTable, &info.ToLowerCaseTable, &info.ToHalfPitchTable,
                          &info.ToFullPitchTable, &info.StripAccentsTable}) {
        *slot = tiny->get();
      }
      EXPECT_EQ(force({str("ab"), kNoLimit, 4, flags}, info),
                (Result{QEN_ERR_NO_TABLE, 4, free_bytes(4)}))
          << hex16(flags);
    }
  }
}

// ---- the byte-count twin -----------------------------------------------------------------

TEST(BStringForce, LenCountsSourceBytes) {
  const Bytes accents{0x01, 0xE9, 0x01, 0xE0, 'a'};
  const Bytes kana{0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE, 'A'};
  run_cases(
      {
          {"ASCII", {str("abc"), 2, 2, kUpper}, ok(2, str("AB"))},
          {"one character", {accents, 2, 2, kUpper}, ok(2, {0x01, 0xC9})},
          {"a character is taken whole", {accents, 3, 4, kUpper}, ok(4, {0x01, 0xC9, 0x01, 0xC0})},
          {"all bytes", {accents, 5, 5, kUpper}, ok(5, {0x01, 0xC9, 0x01, 0xC0, 'A'})},
          {"to the terminator", {accents, kNoLimit, 6, kUpper},
           ok(5, terminated({0x01, 0xC9, 0x01, 0xC0, 'A'}))},
          {"kana and mark are six bytes", {kana, 6, 3, kFull}, ok(3, {0x10, 0x83, 0x47})},
          {"and the next character", {kana, 7, 6, kFull},
           ok(6, {0x10, 0x83, 0x47, 0x10, 0x82, 0x60})},
      },
      session(), QEN_b_string_force);
}

}  // namespace
