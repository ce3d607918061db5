// Tests of the pitch conversions QENINT_tohalfpitch and QENINT_tofullpitch
// and of QENINT_convert, which puts half pitch and upper case together.
//
// The pitch tables answer a character they have no entry for with one zero
// byte (failure action 4), and their entries map characters to targets that
// differ from the input, so a character that was copied and one that went
// through a table give different results. Sessions without any table show
// the same from the other side: a lookup there fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hex_text.h"
#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace {

namespace tlb = xostr::tools::tlb;
using Bytes = tlb::Bytes;
using xostr::testing::TableBlock;

constexpr uint16_t kVexor = 256;
// Larger than the length of any text used here, so the terminating zero ends the reading instead.
// Tests of the length limit pass 0 or 1 in its place.
constexpr uint16_t kNoLimit = 0xFFFF;
constexpr uint16_t kForcingCapacity = 7;  // what string forcing passes

// Lead bytes of group 0x10 by the built-in rule.
bool lead_of_0x10(unsigned byte) {
  // The gap between the two ranges matters as much as the ranges: 0xA0 to 0xDF, and also 0x80 and
  // 0xFD to 0xFF, stand for one-byte characters. So 0x82 0xA0 is one character of two bytes, while
  // 0xB1 0x41 is two characters of one byte.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// ---- tables -----------------------------------------------------------

Bytes table_of(uint16_t table_class, uint8_t targ_info, uint8_t failure_action,
               std::vector<tlb::Subtable> subtables) {
  // The tables below differ in class, targ_info, failure action and subtables; name and character
  // set are the same for them all. The bytes returned here are what a TableBlock is built from.
  tlb::CommonHeader header;
  header.name = "pitch test table";
  header.csid = kVexor;
  header.table_class = table_class;
  tlb::Body body;
  body.targ_info = targ_info;
  body.failure_action = failure_action;
  body.subtables = std::move(subtables);
  return tlb::lookup_table_bytes(header, body);
}

// Half pitch: up to two VEXOR characters per target (format 0x44, largest
// result 4 bytes); no entry gives one zero byte.
TableBlock &half_table() {
  // The static is built on first use and lives until the program ends, so the raw pointer that
  // session() stores stays valid in any test. Keys are the group byte followed by the character's
  // bytes, so 0x82 0xA0 of group 0x10 is looked up as 0x1082A0. Targets carry their group bytes
  // too: 0x10 0x10 0xB1 comes out as the single byte 0xB1 in a group 0x10 session and as three
  // bytes in a group 1 session.
  static TableBlock table(table_of(
      QEN_TABLE_TO_HALFPITCH, 0x44, 4,
      {tlb::search_subtable(
          4, 6,
          {
              {0x01E9, {0x45}},                                   // -> 'E'
              {0x108260, {0x41}},                                 // -> 'A'
              {0x108281, {0x61}},                                 // -> 'a'
              {0x1082A0, {0x10, 0x10, 0xB1}},                     // -> kana B1
              {0x108347, {0x10, 0x10, 0xB6, 0x10, 0x10, 0xDE}},  // kana + mark
              {0x10B141, {0x43}},  // only read with a lead byte table of B0..BF
          })}));
  return table;
}

// Full pitch (format 0x43, largest result 3 bytes): ASCII c becomes
// 0x10, 0x82, c + 0x1F; no entry gives one zero byte.
TableBlock &full_table() {
  // The lambda runs once, when the static is initialised, because the list of ASCII targets has to
  // be computed before the table can be built.
  static TableBlock table([] {
    std::vector<Bytes> ascii;
    // Entries must be pushed in key order without gaps, because the index subtable below starts at
    // 0x20 and finds a target by its position. For 'A', 0x41, the position is 0x21 and the target
    // 0x10 0x82 0x60.
    for (unsigned c = 0x20; c <= 0x7F; ++c) {
      ascii.push_back({0x10, 0x82, static_cast<uint8_t>(c + 0x1F)});
    }
    // The search subtable takes the keys outside ASCII. Its last key, 0x10B6DE, packs the kana
    // 0xB6 and the sound mark 0xDE into one key behind the group byte, which lets two characters
    // become one. The kana alone has a different key, 0x1010B6, and a different target, so a test
    // can tell which of the two was looked up.
    return table_of(QEN_TABLE_TO_FULLPITCH, 0x43, 4,
                    {tlb::index_subtable(0x20, 3, ascii),
                     tlb::search_subtable(4, 3,
                                          {
                                              {0x01E9, {0x10, 0x83, 0x45}},
                                              {0x1010B1, {0x10, 0x83, 0x41}},
                                              {0x1010B6, {0x10, 0x83, 0x76}},
                                              {0x10B6DE, {0x10, 0x83, 0x47}},
                                          })});
  }());
  return table;
}

// Upper case (format 0x43): a..z and the full-pitch 0x108281; no entry is
// a failed lookup (failure action 0).
TableBlock &upper_table() {
  // Position 0 stands for 0x61, so 'a' gives 0x41 and 'z', 0x7A, gives 0x5A. Failure action 0
  // instead of the 4 of the pitch tables is what lets the convert tests see a failing upper-case
  // step: with a zero byte as the answer, mode 0 would replace its half-pitch result.
  static TableBlock table([] {
    std::vector<Bytes> letters;
    for (unsigned c = 0x61; c <= 0x7A; ++c) {
      letters.push_back({static_cast<uint8_t>(c - 0x20)});
    }
    return table_of(
        QEN_TABLE_TO_UPPERCASE, 0x43, 0,
        {tlb::index_subtable(0x61, 3, letters),
         tlb::search_subtable(4, 3, {{0x108281, {0x10, 0x82, 0x60}}})});
  }());
  return table;
}

// A session lead byte table under which the lead bytes of group 0x10 are
// 0xB0 to 0xBF, nothing like the built-in rule.
TableBlock &own_lead_byte_table() {
  // There is one flag for each of the 256 byte values, in order from key 0x1000, which is group
  // byte 0x10 followed by the byte. Key 0x10B1 therefore finds 1 and key 0x1082 finds 0, the
  // reverse of the built-in rule for both bytes.
  static TableBlock table([] {
    std::vector<Bytes> flags;
    for (unsigned b = 0; b <= 0xFF; ++b) {
      flags.push_back({static_cast<uint8_t>(b >= 0xB0 && b <= 0xBF ? 1 : 0)});
    }
    return table_of(QEN_TABLE_LEADBYTE, 1, 2,
                    {tlb::index_subtable(0x1000, 1, flags)});
  }());
  return table;
}

// A table whose one entry, 0x1082A0, is the bytes 1, 2, ... width, copied
// as they are (format = width).
std::unique_ptr<TableBlock> wide_table(uint8_t width) {
  // Width 7 gives the target 1, 2, 3, 4, 5, 6, 7, so a result that was cut short or shifted shows
  // in the comparison. The caller owns the table and must keep it alive as long as a QENInfo holds
  // its pointer.
  Bytes target(width);
  for (uint8_t i = 0; i < width; ++i) target[i] = static_cast<uint8_t>(i + 1);
  return std::make_unique<TableBlock>(
      table_of(QEN_TABLE_TO_HALFPITCH, width, 0,
               {tlb::search_subtable(4, width, {{0x1082A0, target}})}));
}

void *builtin_lead_byte_table() {
  // The cast is needed because the built-in table is const, while session() takes the lead byte
  // table as a plain void pointer.
  return const_cast<VEXORLEADBYTESTRUCT *>(&QENINT_vexor_leadbyte_table);
}

// ---- sessions -----------------------------------------------------------

QENInfo session(uint8_t group, void *lead_byte_table = nullptr) {
  // The braces zero the fields that are not set below. With no lead byte table given the slot
  // stays null, and the tests then expect the built-in rule for lead bytes.
  QENInfo info{};
  info.CSID = kVexor;
  info.OptimizationGroup = group;
  info.LeadByteTable = lead_byte_table;
  info.ToHalfPitchTable = half_table().get();
  info.ToFullPitchTable = full_table().get();
  info.ToUpperCaseTable = upper_table().get();
  return info;
}

// The table slots stay null here, so a conversion that gives the right result with this session
// cannot have looked anything up.
QENInfo without_tables(uint8_t group) {
  QENInfo info{};
  info.CSID = kVexor;
  info.OptimizationGroup = group;
  return info;
}

// ---- one call -------------------------------------------------------------

struct Result {
  // The in and out values of one call, gathered so that a single comparison covers them together.
  // A test that expects success thereby also checks the return value, the reported size and the
  // movement of the string pointer.
  uint16_t status = 0;
  uint16_t returned = 0;
  uint16_t result_bytes = 0;  // *pResultBytes after the call
  Bytes written;              // see run()
  long advanced = 0;          // how far *ppString moved

  bool operator==(const Result &) const = default;
};

std::string hex(const Bytes &bytes) {
  return xostr::testing::hex_text(bytes);
}

std::ostream &operator<<(std::ostream &out, const Result &r) {
  return out << "status 0x" << std::hex << r.status << std::dec
             << ", returned " << r.returned << ", result bytes "
             << r.result_bytes << ", written " << hex(r.written)
             << ", advanced " << r.advanced;
}

// GoogleTest finds this overload through the argument's namespace and uses it when EXPECT_EQ
// fails, so the message names the fields instead of dumping the object's raw bytes.
void PrintTo(const Result &r, std::ostream *out) { *out << r; }

// This relies on the numeric order of the outcome constants: whatever lies from QEN_LOOKUP_PEEK to
// QEN_LOOKUP_COMBINED counts as success. run() uses it to decide whether the reported size is a
// result length or something else.
bool is_success(uint16_t status) {
  return status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
}

// The fill value marks bytes the call left alone. A written byte that happens to be 0xEE looks the
// same as an untouched one, which is why run() also goes by the reported size after a success.
constexpr uint8_t kUnwritten = 0xEE;
constexpr size_t kAreaSize = 64;

// Runs one conversion of the character at the start of text. The text gets
// its terminating zero and lives in a heap block of exactly its size; the
// result area is larger than the capacity, and a write past the capacity
// fails the test. `written` holds, after a success, the result bytes and
// anything else the call wrote after them; after a failure, everything the
// call wrote into the result area (nothing, as a rule).
template <typename Call>
Result run(const Bytes &text, uint16_t capacity, Call call) {
  // With a block of exactly the needed size, a read beyond the terminator leaves the allocation,
  // where a memory checker can notice it. An empty text still gets one byte, the terminator.
  std::unique_ptr<uint8_t[]> storage(new uint8_t[text.size() + 1]);
  std::copy(text.begin(), text.end(), storage.get());
  storage[text.size()] = 0;

  alignas(8) std::array<uint8_t, kAreaSize> area;
  area.fill(kUnwritten);
  const uint8_t *string = storage.get();
  // This variable carries the capacity into the call and the result size, or the size needed, out
  // of it.
  uint16_t result_bytes = capacity;
  // An odd starting value makes a call that forgets to set its outcome show up as 0x5A5A in the
  // comparison.
  uint16_t status = 0x5A5A;
  Result r;
  r.returned = call(&string, area.data(), &result_bytes, &status);
  r.status = status;
  r.result_bytes = result_bytes;
  r.advanced = static_cast<long>(string - storage.get());

  size_t touched = 0;
  // The scan keeps the last changed position rather than stopping at the first unchanged one, so a
  // stray byte behind a gap is included as well.
  for (size_t i = 0; i < kAreaSize; ++i) {
    if (area[i] != kUnwritten) touched = i + 1;
  }
  size_t shown = touched;
  // Copying the single byte 0xEE leaves touched at 0, since the byte equals the fill value; the
  // reported size 1 brings it back into written. After a failure the reported size may be the room
  // needed, so it must not be taken for a length and touched alone counts.
  if (is_success(status)) shown = std::max<size_t>(touched, result_bytes);
  // The limit keeps the copy inside the area even if a call reports more than 64 result bytes.
  r.written.assign(area.begin(), area.begin() + std::min(shown, kAreaSize));
  // The failure is recorded without ending the test, so the caller still gets the Result and its
  // comparison prints the remaining fields.
  if (touched > capacity) {
    ADD_FAILURE() << "result byte " << touched - 1
                  << " written past the capacity " << capacity;
  }
  return r;
}

Result half(const QENInfo &info, const Bytes &text,
            uint16_t capacity = kForcingCapacity, uint16_t len = kNoLimit) {
  return run(text, capacity,
             [&](const uint8_t **s, void *area, uint16_t *bytes, uint16_t *st) {
               return QENINT_tohalfpitch(s, len, area, bytes, st, &info);
             });
}

Result full(const QENInfo &info, const Bytes &text,
            uint16_t capacity = kForcingCapacity, uint16_t len = kNoLimit) {
  return run(text, capacity,
             [&](const uint8_t **s, void *area, uint16_t *bytes, uint16_t *st) {
               return QENINT_tofullpitch(s, len, area, bytes, st, &info);
             });
}

// QENINT_convert returns nothing; `returned` stays 0.
Result convert(const QENInfo &info, const Bytes &text, uint16_t control,
               uint16_t capacity = kForcingCapacity, uint16_t len = kNoLimit) {
  return run(text, capacity,
             [&](const uint8_t **s, void *area, uint16_t *bytes, uint16_t *st) {
               QENINT_convert(s, len, area, bytes, control, st, &info);
               return uint16_t{0};
             });
}

// ---- expected results -----------------------------------------------------

Result converted(uint16_t status, long consumed, const Bytes &result) {
  // The return value and the movement of the string pointer must agree, so both are set from
  // consumed. The result size is independent of them: 0x82 0xA0 turned into 0xB1 consumes two
  // bytes and yields one.
  Result r;
  r.status = status;
  r.returned = static_cast<uint16_t>(consumed);
  r.result_bytes = static_cast<uint16_t>(result.size());
  r.written = result;
  r.advanced = consumed;
  return r;
}

// One character read (and copied, or converted) into result.
Result one(long consumed, const Bytes &result) {
  return converted(QEN_LOOKUP_ONE, consumed, result);
}

// A kana and its sound mark read as one key.
Result combined(long consumed, const Bytes &result) {
  return converted(QEN_LOOKUP_COMBINED, consumed, result);
}

Result nothing() {
  // Fields not set here stay zero, including the result size. Since run() passes in a capacity,
  // usually 7, a match requires the call to have reset that word to 0 as well.
  Result r;
  r.status = QEN_LOOKUP_NONE;
  return r;
}

Result size_needed(uint16_t needed, uint16_t occupied) {
  // Two different sizes come back: the room needed in the size word and the bytes the character
  // occupies in the return value. ASCII 0x41 to full pitch with room for 2 gives 3 and 1. Nothing
  // is written and the string does not move, so the same call can be repeated with a larger area.
  Result r;
  r.status = QEN_LOOKUP_RESULT_SIZE;
  r.returned = occupied;
  r.result_bytes = needed;
  return r;
}

// What QENINT_convert reports: the same, without a return value.
Result no_return(Result r) {
  // The pointer movement is kept, so the number of bytes consumed is still checked for
  // QENINT_convert.
  r.returned = 0;
  return r;
}

struct Case {
  const char *what;
  uint8_t group;
  Bytes text;
  Result expected;
};

// ---- half pitch -----------------------------------------------------------

TEST(HalfPitch, CopiesWhatHasNoNarrowerFormWithoutATable) {
  // The row with 0x01 0xE9 is the telling one: the table maps that key to 0x45, so getting the two
  // bytes back proves they were copied. In the rows where another 0x41 follows the character,
  // reading too far would change the consumed count.
  const Case cases[] = {
      {"ASCII", 1, {0x41, 0x42}, one(1, {0x41})},
      {"group 1 with group byte", 1, {0x01, 0xE9, 0x41}, one(2, {0x01, 0xE9})},
      {"bare byte of group 1", 1, {0x91, 0x41}, one(1, {0x91})},
      {"group 0x0F", 1, {0x0F, 0x80, 0x41}, one(2, {0x0F, 0x80})},
      {"group 0x18 is single-byte", 1, {0x18, 0x41, 0x41}, one(2, {0x18, 0x41})},
      {"group 0x1F is single-byte", 1, {0x1F, 0xFF, 0x41}, one(2, {0x1F, 0xFF})},
      {"group 0 session, bare byte", 0, {0xB1, 0x41}, one(1, {0xB1})},
      {"ASCII, group 0x10", 0x10, {0x41, 0x42}, one(1, {0x41})},
      {"ASCII, group 0x14", 0x14, {0x41, 0x42}, one(1, {0x41})},
  };
  // Each row runs twice. With tables a wrong lookup gives a different result, and without them it
  // fails outright.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(half(session(c.group), c.text), c.expected);
    EXPECT_EQ(half(without_tables(c.group), c.text), c.expected);
  }
}

TEST(HalfPitch, CopiesEveryBareByteOfASingleByteGroupAndEveryAscii) {
  for (uint8_t group : {uint8_t{1}, uint8_t{0x10}}) {
    // The range starts at 0x20 because lower values act as group bytes and would take the next
    // byte with them. In group 0x10 the bytes from 0x80 up go to the table, so they are left to
    // the tests further down.
    for (unsigned b = 0x20; b <= 0xFF; ++b) {
      if (group == 0x10 && b >= 0x80) continue;
      SCOPED_TRACE(::testing::Message() << "group " << unsigned{group}
                                        << ", byte 0x" << std::hex << b);
      const uint8_t byte = static_cast<uint8_t>(b);
      EXPECT_EQ(half(session(group), {byte, 0x41}), one(1, {byte}));
    }
  }
}

TEST(HalfPitch, TerminatorAndCharactersItCutsShortOnTheCopyPath) {
  // The terminator itself is an empty character.
  EXPECT_EQ(half(session(1), {}), one(0, {}));
  // On this path the terminator is a success that consumes and yields nothing. The table path
  // answers the same empty text with QEN_LOOKUP_NONE.
  EXPECT_EQ(half(without_tables(1), {}), one(0, {}));
  // A group byte directly before the terminator is nothing to copy.
  EXPECT_EQ(half(session(1), {0x01}), nothing());
  EXPECT_EQ(half(session(1), {0x1F}), nothing());
}

TEST(HalfPitch, CopyNeverWritesPastTheCapacity) {
  // A copy is exactly as long as its character, so the needed and the occupied size are equal
  // here. The empty text at the end of this test succeeds even with no room, as it needs none.
  EXPECT_EQ(half(session(1), {0x01, 0xE9}, 1), size_needed(2, 2));
  EXPECT_EQ(half(session(1), {0x01, 0xE9}, 0), size_needed(2, 2));
  EXPECT_EQ(half(session(1), {0x41}, 0), size_needed(1, 1));
  EXPECT_EQ(half(session(1), {0x91}, 0), size_needed(1, 1));
  EXPECT_EQ(half(session(1), {0x01, 0xE9}, 2), one(2, {0x01, 0xE9}));
  EXPECT_EQ(half(session(1), {0x41}, 1), one(1, {0x41}));
  EXPECT_EQ(half(session(1), {}, 0), one(0, {}));
}

TEST(HalfPitch, DoubleByteGroupCharactersGoToTheTable) {
  // The character 0x1082A0 appears in both sessions to show how the output form follows the
  // session: three bytes with group bytes in group 1, the bare 0xB1 in group 0x10. A result of
  // 0x00 means the lookup ran and found no entry. In the last row the kana and mark are joined
  // into the key 0x10B6DE, which this table lacks, so the outcome is combined although the result
  // is the zero byte.
  const Case cases[] = {
      {"full form, group 1 session", 1, {0x10, 0x82, 0x60, 0x41}, one(3, {0x41})},
      {"target kana written in full form", 1, {0x10, 0x82, 0xA0},
       one(3, {0x10, 0x10, 0xB1})},
      {"group 0x11, no entry", 1, {0x11, 0xA3, 0xC1}, one(3, {0x00})},
      {"one-byte form, no entry", 1, {0x10, 0x10, 0xB1}, one(3, {0x00})},
      {"bare, group 0x10 session", 0x10, {0x82, 0xA0, 0x41}, one(2, {0xB1})},
      {"full form, group 0x10 session", 0x10, {0x10, 0x82, 0xA0}, one(3, {0xB1})},
      {"target of two characters", 0x10, {0x83, 0x47}, one(2, {0xB6, 0xDE})},
      {"half-width kana, no entry", 0x10, {0xB1, 0x41}, one(1, {0x00})},
      {"one-byte form, group 0x10 session", 0x10, {0x10, 0x10, 0xB1},
       one(3, {0x00})},
      {"single-byte group, group 0x10 session", 0x10, {0x01, 0xE9},
       one(2, {0x45})},
      {"kana and mark read as one key", 0x10, {0xB6, 0xDE, 0x41},
       combined(2, {0x00})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(half(session(c.group), c.text), c.expected);
  }
}

TEST(HalfPitch, DoubleByteOptimizationGroupSendsEveryNonAsciiByteToTheTable) {
  const QENInfo info = session(0x10);
  // None of the texts built here has an entry, so the zero byte proves the lookup, whereas a copy
  // would return the first byte itself. The consumed count shows how the text was split: three
  // bytes after a group byte from 0x10 to 0x17, two after other bytes below 0x20, and above ASCII
  // two for a lead byte and one otherwise.
  for (unsigned f = 0x01; f <= 0xFF; ++f) {
    if (f >= 0x20 && f < 0x80) continue;
    SCOPED_TRACE(::testing::Message() << "first byte 0x" << std::hex << f);
    const uint8_t first = static_cast<uint8_t>(f);
    if (f >= 0x10 && f <= 0x17) {
      EXPECT_EQ(half(info, {first, 0xE0, 0xA1, 0x41}), one(3, {0x00}));
    } else if (f < 0x20) {
      EXPECT_EQ(half(info, {first, 0x41, 0x41}), one(2, {0x00}));
    } else {
      EXPECT_EQ(half(info, {first, 0x41, 0x41}),
                one(lead_of_0x10(f) ? 2 : 1, {0x00}));
    }
  }
}

TEST(HalfPitch, TablePathPassesLenTheSessionAndTheLookupsOutcome) {
  const QENInfo info = session(0x10);
  EXPECT_EQ(half(info, {}), nothing());
  EXPECT_EQ(half(info, {0x82}), nothing());  // lead byte before the end
  EXPECT_EQ(half(info, {0x82, 0xA0}, kForcingCapacity, 0), nothing());
  // A length of 1 hides the sound mark, so the kana is read alone and the outcome is one character
  // rather than a combined one.
  EXPECT_EQ(half(info, {0xB6, 0xDE}, kForcingCapacity, 1), one(1, {0x00}));
  // The room is checked against the table's largest result, not the actual one: 0xB1 would fit
  // into 3 bytes, yet 4 are asked for. The 2 is the size of the character in the text.
  EXPECT_EQ(half(info, {0x82, 0xA0}, 3), size_needed(4, 2));

  // The session's lead byte table decides how the lookup reads the text.
  const QENInfo own = session(0x10, own_lead_byte_table().get());
  // With 0xB1 as a lead byte the two bytes form the key 0x10B141, whose target is 0x43. By the
  // built-in rule 0xB1 would be read alone and give the zero byte.
  EXPECT_EQ(half(own, {0xB1, 0x41}), one(2, {0x43}));
  EXPECT_EQ(half(own, {0x82, 0xA0}), one(1, {0x00}));
  const QENInfo builtin = session(0x10, builtin_lead_byte_table());
  EXPECT_EQ(half(builtin, {0x82, 0xA0}), one(2, {0xB1}));
  EXPECT_EQ(half(builtin, {0x83, 0x47}), one(2, {0xB6, 0xDE}));
}

TEST(HalfPitch, EmptyTableSlotFailsOnlyWhereTheTableIsNeeded) {
  QENInfo info = session(0x10);
  info.ToHalfPitchTable = nullptr;
  // The fields are compared one by one because the size word is left open for this failure.
  const Result r = half(info, {0x82, 0xA0});
  EXPECT_EQ(r.status, QEN_LOOKUP_BAD_ARG);
  EXPECT_EQ(r.returned, 0);
  EXPECT_EQ(r.advanced, 0);
  EXPECT_EQ(r.written, Bytes{});
  EXPECT_EQ(half(info, {0x41}), one(1, {0x41}));
}

// ---- full pitch -----------------------------------------------------------

TEST(FullPitch, CopiesDoubleByteCharactersWithoutATable) {
  // The targets 0x1082xx have no entry as keys in the full-pitch table, so a lookup would give
  // 0x00 instead of the bytes put in. The sessions without tables confirm that none is needed.
  const Case cases[] = {
      {"full form, group 1 session", 1, {0x10, 0x82, 0x60, 0x41},
       one(3, {0x10, 0x82, 0x60})},
      {"full form, group 0x10 session", 0x10, {0x10, 0x82, 0x60, 0x41},
       one(3, {0x10, 0x82, 0x60})},
      {"full form of group 0x13", 1, {0x13, 0xA1, 0xA1}, one(3, {0x13, 0xA1, 0xA1})},
      {"full form of group 0x17", 1, {0x17, 0x41, 0x42}, one(3, {0x17, 0x41, 0x42})},
      {"bare, group 0x10", 0x10, {0x82, 0x60, 0x41}, one(2, {0x82, 0x60})},
      {"bare, lead byte 0xFC", 0x10, {0xFC, 0xFC}, one(2, {0xFC, 0xFC})},
      {"bare, group 0x11", 0x11, {0xA1, 0xA2}, one(2, {0xA1, 0xA2})},
      {"bare, group 0x14: every high byte leads", 0x14, {0xB1, 0x41},
       one(2, {0xB1, 0x41})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(full(session(c.group), c.text), c.expected);
    EXPECT_EQ(full(without_tables(c.group), c.text), c.expected);
  }
}

TEST(FullPitch, CopiesEveryLeadByteCharacterOfGroup0x10) {
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    if (!lead_of_0x10(b)) continue;
    SCOPED_TRACE(::testing::Message() << "lead byte 0x" << std::hex << b);
    const uint8_t lead = static_cast<uint8_t>(b);
    EXPECT_EQ(full(session(0x10), {lead, 0x40, 0x41}), one(2, {lead, 0x40}));
  }
}

TEST(FullPitch, SendsEveryAsciiCharacterToTheTable) {
  // Group 0x14 counts every byte value as a lead byte, yet a bare ASCII
  // byte is still one character of its own.
  for (uint8_t group : {uint8_t{0}, uint8_t{1}, uint8_t{0x10}, uint8_t{0x14}}) {
    for (unsigned c = 0x20; c <= 0x7F; ++c) {
      SCOPED_TRACE(::testing::Message() << "group 0x" << std::hex
                                        << unsigned{group} << ", byte 0x" << c);
      const uint8_t ch = static_cast<uint8_t>(c);
      const uint8_t wide = static_cast<uint8_t>(c + 0x1F);
      // The result belongs to group 0x10, so only a session of that group may drop the group byte.
      // For 'A' it gets 0x82 0x60, while the others, group 0x14 included, get 0x10 0x82 0x60.
      const Bytes expected =
          group == 0x10 ? Bytes{0x82, wide} : Bytes{0x10, 0x82, wide};
      EXPECT_EQ(full(session(group), {ch, 0x41}), one(1, expected));
    }
  }
}

TEST(FullPitch, SendsOneByteCharactersToTheTable) {
  // Different spellings of one character must reach the same entry: in group 1, 0xE9 and 0x01 0xE9
  // both use key 0x01E9 and differ just in the bytes consumed. The same holds for 0xB1 and 0x10
  // 0x10 0xB1.
  const Case cases[] = {
      {"bare byte of group 1", 1, {0xE9, 0x41}, one(1, {0x10, 0x83, 0x45})},
      {"group 1 with group byte", 1, {0x01, 0xE9}, one(2, {0x10, 0x83, 0x45})},
      {"0x82 leads nothing in group 1", 1, {0x82, 0x60}, one(1, {0x00})},
      {"one-byte form, group 1 session", 1, {0x10, 0x10, 0xB1},
       one(3, {0x10, 0x83, 0x41})},
      {"bare kana", 0x10, {0xB1, 0x41}, one(1, {0x83, 0x41})},
      {"one-byte form of the kana", 0x10, {0x10, 0x10, 0xB1, 0x41},
       one(3, {0x83, 0x41})},
      {"single-byte group, group 0x10 session", 0x10, {0x01, 0xE9},
       one(2, {0x83, 0x45})},
      {"0x80, no entry", 0x10, {0x80, 0x41}, one(1, {0x00})},
      {"0xA0, no entry", 0x10, {0xA0, 0x41}, one(1, {0x00})},
      {"0xDF, no entry", 0x10, {0xDF, 0x41}, one(1, {0x00})},
      {"0xFD, no entry", 0x10, {0xFD, 0x41}, one(1, {0x00})},
      {"one-byte form, group 0x14 session", 0x14, {0x10, 0x10, 0xB1},
       one(3, {0x10, 0x83, 0x41})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(full(session(c.group), c.text), c.expected);
  }
}

TEST(FullPitch, KanaAndSoundMarkBecomeOneFullPitchCharacter) {
  const QENInfo info = session(0x10);
  // The three spellings lead to the one key 0x10B6DE. The consumed count covers both characters
  // along with any group bytes, hence 2 for the bare pair and 4 where one of them is in its
  // three-byte form.
  EXPECT_EQ(full(info, {0xB6, 0xDE, 0x41}), combined(2, {0x83, 0x47}));
  EXPECT_EQ(full(info, {0x10, 0x10, 0xB6, 0xDE}), combined(4, {0x83, 0x47}));
  EXPECT_EQ(full(info, {0xB6, 0x10, 0x10, 0xDE}), combined(4, {0x83, 0x47}));
  // Len 1 reads the kana alone.
  EXPECT_EQ(full(info, {0xB6, 0xDE}, kForcingCapacity, 1), one(1, {0x83, 0x76}));
}

TEST(FullPitch, PairSurvivesAHalfAndFullRoundTrip) {
  const QENInfo info = session(0x10);
  const Result narrow = half(info, {0x83, 0x47});
  // An ASSERT is used because the next step feeds on these bytes. Half pitch splits 0x83 0x47 into
  // 0xB6 0xDE, and full pitch joins the pair through its combined key into 0x83 0x47 again.
  ASSERT_EQ(narrow, one(2, {0xB6, 0xDE}));
  EXPECT_EQ(full(info, narrow.written), combined(2, {0x83, 0x47}));
}

TEST(FullPitch, SessionLeadByteTableDecidesWhatIsCopied) {
  // Lead bytes 0xB0 to 0xBF only: 0x82 becomes a one-byte character.
  const QENInfo own = session(0x10, own_lead_byte_table().get());
  EXPECT_EQ(full(own, {0xB1, 0x41, 0x42}), one(2, {0xB1, 0x41}));
  EXPECT_EQ(full(own, {0x82, 0x60}), one(1, {0x00}));
  // The full form is copied although 0x82 is no lead byte in this session: after the group byte,
  // the two bytes are taken as they are.
  EXPECT_EQ(full(own, {0x10, 0x82, 0x60}), one(3, {0x10, 0x82, 0x60}));
  // The built-in table gives the built-in rule.
  const QENInfo builtin = session(0x10, builtin_lead_byte_table());
  EXPECT_EQ(full(builtin, {0x82, 0x60}), one(2, {0x82, 0x60}));
  EXPECT_EQ(full(builtin, {0xB1, 0x41}), one(1, {0x83, 0x41}));
  EXPECT_EQ(full(builtin, {0xB6, 0xDE}), combined(2, {0x83, 0x47}));
}

TEST(FullPitch, TerminatorAndCharactersItCutsShort) {
  // A missing byte gives the same outcome whether the character would have been copied or looked
  // up. Unlike the half-pitch copy, the terminator is no success here, because it goes to the
  // table.
  const Case cases[] = {
      {"terminator, group 1", 1, {}, nothing()},
      {"terminator, group 0x10", 0x10, {}, nothing()},
      {"terminator, group 0x14", 0x14, {}, nothing()},
      {"group, lead, end", 1, {0x10, 0x82}, nothing()},
      {"group, end", 1, {0x10}, nothing()},
      {"group 0x10 twice, end", 0x10, {0x10, 0x10}, nothing()},
      {"bare lead, end", 0x10, {0x82}, nothing()},
      {"bare byte, end, group 0x14", 0x14, {0xB1}, nothing()},
      {"single-byte group, end", 1, {0x01}, nothing()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(full(session(c.group), c.text), c.expected);
  }
}

TEST(FullPitch, CapacityIsHonouredOnBothPaths) {
  // A copy asks for the size of the character itself, 3 in full form and 2 when bare. The table
  // path further down asks for the table's largest result instead.
  EXPECT_EQ(full(session(1), {0x10, 0x82, 0x60}, 2), size_needed(3, 3));
  EXPECT_EQ(full(session(0x10), {0x82, 0x60}, 1), size_needed(2, 2));
  EXPECT_EQ(full(session(1), {0x10, 0x82, 0x60}, 3), one(3, {0x10, 0x82, 0x60}));
  EXPECT_EQ(full(session(0x10), {0x82, 0x60}, 2), one(2, {0x82, 0x60}));
  // Table path: the table's largest result is 3 bytes.
  EXPECT_EQ(full(session(1), {0x41}, 2), size_needed(3, 1));
  EXPECT_EQ(full(session(1), {0x41}, 3), one(1, {0x10, 0x82, 0x60}));
}

TEST(FullPitch, EmptyTableSlotFailsOnlyWhereTheTableIsNeeded) {
  QENInfo info = session(1);
  info.ToFullPitchTable = nullptr;
  const Result r = full(info, {0x41});
  EXPECT_EQ(r.status, QEN_LOOKUP_BAD_ARG);
  EXPECT_EQ(r.returned, 0);
  EXPECT_EQ(r.advanced, 0);
  EXPECT_EQ(r.written, Bytes{});
  EXPECT_EQ(full(info, {0x10, 0x82, 0x60}), one(3, {0x10, 0x82, 0x60}));
}

// ---- absent references ----------------------------------------------------

using PitchCall = uint16_t (*)(const uint8_t **, uint16_t, void *, uint16_t *,
                               uint16_t *, const QENInfo *);

// QENINT_convert in the shape of the pitch calls, with the mode fixed.
template <uint16_t kMode>
uint16_t convert_in_mode(const uint8_t **s, uint16_t len, void *area,
                         uint16_t *bytes, uint16_t *status, const QENInfo *info) {
  // The mode is a template argument so that each instance is an ordinary function with the
  // signature of PitchCall and can stand in the case table beside the pitch functions.
  QENINT_convert(s, len, area, bytes, kMode, status, info);
  return 0;
}

TEST(PitchArguments, AbsentReferencesAreRejectedBeforeAnythingIsWritten) {
  const struct {
    const char *what;
    PitchCall call;
    uint8_t text[4];  // zero-terminated
  } cases[] = {
      {"half, copy path", QENINT_tohalfpitch, {0x41}},
      {"half, table path", QENINT_tohalfpitch, {0x10, 0x82, 0x60}},
      {"full, copy path", QENINT_tofullpitch, {0x10, 0x82, 0x60}},
      {"full, table path", QENINT_tofullpitch, {0x41}},
      {"convert, ASCII", convert_in_mode<QENINT_CONVERT_HALF_UPPER>, {0x61}},
      {"convert, half", convert_in_mode<QENINT_CONVERT_HALF>, {0x10, 0x82, 0x60}},
      {"convert, upper", convert_in_mode<QENINT_CONVERT_UPPER>, {0x10, 0x82, 0x81}},
      {"convert, copy", convert_in_mode<QENINT_CONVERT_COPY>, {0x10, 0x82, 0x60}},
  };
  // The session has its tables and the texts are valid, so the one absent reference is the reason
  // a call is rejected.
  const QENInfo info = session(1);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t area[8];
    std::memset(area, kUnwritten, sizeof area);
    const Bytes untouched(sizeof area, kUnwritten);
    auto area_bytes = [&] { return Bytes(area, area + sizeof area); };
    const uint8_t *string = c.text;
    uint16_t bytes = kForcingCapacity;
    uint16_t status = 0;

    // The outcome is cleared before the calls that report one; otherwise a value left by the
    // previous rejection could pass for this one's.
    status = 0;
    EXPECT_EQ(c.call(nullptr, kNoLimit, area, &bytes, &status, &info), 0);
    EXPECT_EQ(status, QEN_LOOKUP_BAD_ARG) << "no string reference";

    const uint8_t *no_string = nullptr;
    status = 0;
    EXPECT_EQ(c.call(&no_string, kNoLimit, area, &bytes, &status, &info), 0);
    EXPECT_EQ(status, QEN_LOOKUP_BAD_ARG) << "no string";
    EXPECT_EQ(no_string, nullptr);

    status = 0;
    EXPECT_EQ(c.call(&string, kNoLimit, nullptr, &bytes, &status, &info), 0);
    EXPECT_EQ(status, QEN_LOOKUP_BAD_ARG) << "no result area";
    EXPECT_EQ(string, c.text);

    status = 0;
    EXPECT_EQ(c.call(&string, kNoLimit, area, nullptr, &status, &info), 0);
    EXPECT_EQ(status, QEN_LOOKUP_BAD_ARG) << "no result size";
    EXPECT_EQ(string, c.text);

    status = 0;
    EXPECT_EQ(c.call(&string, kNoLimit, area, &bytes, &status, nullptr), 0);
    EXPECT_EQ(status, QEN_LOOKUP_BAD_ARG) << "no session";
    EXPECT_EQ(string, c.text);

    // The size word is set again because the earlier calls were free to change it. Without an
    // outcome word, the rejection can be seen just from the return value, the unmoved string and
    // the unchanged size.
    bytes = kForcingCapacity;
    EXPECT_EQ(c.call(&string, kNoLimit, area, &bytes, nullptr, &info), 0);
    EXPECT_EQ(string, c.text) << "no outcome word";
    EXPECT_EQ(bytes, kForcingCapacity) << "no outcome word";

    // One comparison after the six calls is enough, since none of them may write to the area.
    EXPECT_EQ(area_bytes(), untouched);
  }
}

// ---- convert --------------------------------------------------------------

TEST(Convert, AsciiNeedsNoTableAndOnlyModes0And2RaiseLetters) {
  const QENInfo info = without_tables(0x10);
  for (uint16_t mode : {0, 1, 2, 3, 4, 0xFFFF}) {
    for (unsigned c = 0x20; c <= 0x7F; ++c) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", byte 0x"
                                        << std::hex << c);
      const uint8_t ch = static_cast<uint8_t>(c);
      // The session has no tables, so raising must work without the upper-case table. In modes 0
      // and 2, 0x61 becomes 0x41, while 0x60 and 0x7B, just outside the letters, stay as they are.
      const bool raise = (mode == 0 || mode == 2) && c >= 0x61 && c <= 0x7A;
      const uint8_t expected = raise ? static_cast<uint8_t>(c - 0x20) : ch;
      EXPECT_EQ(convert(info, {ch, 0x61}, mode), no_return(one(1, {expected})));
    }
  }
}

TEST(Convert, AsciiWithoutRoomAsksForOneByte) {
  for (uint16_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(convert(session(0x10), {0x61}, mode, 0),
              no_return(size_needed(1, 0)));
  }
}

TEST(Convert, EachModeOnNonAsciiCharacters) {
  // In mode 0 the upper-case step works on the half-pitch result, but the consumed count is that
  // of the original character: 0x82 0x81 becomes 0x61, then 0x41, with 2 bytes consumed. If the
  // second step finds no entry, the first result stands. In mode 2 the lookup is the first step,
  // so a missing entry fails the call.
  const struct {
    const char *what;
    uint8_t group;
    uint16_t mode;
    Bytes text;
    Result expected;
  } cases[] = {
      // Full-pitch 'a': half pitch gives 'a', upper case of that 'A'.
      {"half then upper", 0x10, 0, {0x82, 0x81, 0x41}, one(2, {0x41})},
      {"half", 0x10, 1, {0x82, 0x81, 0x41}, one(2, {0x61})},
      {"upper", 0x10, 2, {0x82, 0x81, 0x41}, one(2, {0x82, 0x60})},
      {"copy", 0x10, 3, {0x82, 0x81, 0x41}, one(2, {0x82, 0x81})},
      {"mode 4 copies", 0x10, 4, {0x82, 0x81, 0x41}, one(2, {0x82, 0x81})},
      {"mode 0xFFFF copies", 0x10, 0xFFFF, {0x82, 0x81}, one(2, {0x82, 0x81})},
      {"half then upper, full form in group 1", 1, 0, {0x10, 0x82, 0x81},
       one(3, {0x41})},
      // The upper-case table has no entry for the kana: half pitch stands.
      {"half kana, no upper case", 0x10, 0, {0x82, 0xA0}, one(2, {0xB1})},
      {"half gives kana and mark", 0x10, 0, {0x83, 0x47}, one(2, {0xB6, 0xDE})},
      {"half copies, no upper case", 1, 0, {0x01, 0xE9, 0x41},
       one(2, {0x01, 0xE9})},
      // The outcome is that of the half-pitch step.
      {"kana and mark read as one key", 0x10, 0, {0xB6, 0xDE},
       combined(2, {0x00})},
      {"half, no entry", 0x10, 1, {0xB1, 0x41}, one(1, {0x00})},
      {"half copies", 1, 1, {0x01, 0xE9}, one(2, {0x01, 0xE9})},
      // Copy: the character's size by the session.
      {"copy full form", 0x10, 3, {0x10, 0x82, 0x81, 0x41},
       one(3, {0x10, 0x82, 0x81})},
      {"copy group 1 character", 0x10, 3, {0x01, 0xE9, 0x41}, one(2, {0x01, 0xE9})},
      {"copy bare one-byte character", 0x10, 3, {0xB1, 0x41}, one(1, {0xB1})},
      {"copy bare byte, group 1", 1, 3, {0x82, 0x81}, one(1, {0x82})},
      {"mode 5 copies the bare byte, group 1", 1, 5, {0x82, 0x81}, one(1, {0x82})},
      // A failed first step: its outcome, nothing copied.
      {"upper, no entry", 0x10, 2, {0xB1, 0x41}, nothing()},
      {"half, terminator", 0x10, 1, {}, nothing()},
      {"half, no room", 0x10, 1, {0x82, 0x81}, size_needed(4, 0)},
      {"half then upper, no room", 0x10, 0, {0x82, 0x81}, size_needed(4, 0)},
      {"upper, no room", 0x10, 2, {0x82, 0x81}, size_needed(3, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Rows that expect a size error get one byte less than the size they name, 3 for the
    // half-pitch table and 2 for the upper-case one, which tests the exact boundary. Other rows
    // use the usual 7.
    const uint16_t capacity =
        c.expected.status == QEN_LOOKUP_RESULT_SIZE ? c.expected.result_bytes - 1
                                                    : kForcingCapacity;
    EXPECT_EQ(convert(session(c.group), c.text, c.mode, capacity),
              no_return(c.expected));
  }
}

TEST(Convert, WithoutAnUpperCaseTableMode0GivesTheHalfPitchResult) {
  QENInfo info = session(0x10);
  info.ToUpperCaseTable = nullptr;
  EXPECT_EQ(convert(info, {0x82, 0x81}, QENINT_CONVERT_HALF_UPPER),
            no_return(one(2, {0x61})));
  EXPECT_EQ(convert(info, {0x82, 0x81}, QENINT_CONVERT_COPY),
            no_return(one(2, {0x82, 0x81})));

  // Here the upper-case lookup is the first step, so its missing table is an error. In mode 0 it
  // comes second and the half-pitch result was already there to fall back on.
  const Result upper = convert(info, {0x82, 0x81}, QENINT_CONVERT_UPPER);
  EXPECT_EQ(upper.status, QEN_LOOKUP_BAD_ARG);
  EXPECT_EQ(upper.advanced, 0);
  EXPECT_EQ(upper.written, Bytes{});

  // Modes 0 and 1 both begin with half pitch, so the intact upper-case table does not help either
  // of them.
  info = session(0x10);
  info.ToHalfPitchTable = nullptr;
  for (uint16_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const Result r = convert(info, {0x82, 0x81}, mode);
    EXPECT_EQ(r.status, QEN_LOOKUP_BAD_ARG);
    EXPECT_EQ(r.advanced, 0);
    EXPECT_EQ(r.written, Bytes{});
  }
}

TEST(Convert, StepsGetAtMostSixBytesOfRoom) {
  // The test owns both tables while info holds raw pointers into them, so they must outlive the
  // calls below.
  const auto seven = wide_table(7);
  const auto six = wide_table(6);
  QENInfo info = session(0x10);

  // The conversion itself would write all seven bytes.
  info.ToHalfPitchTable = seven->get();
  EXPECT_EQ(half(info, {0x82, 0xA0}, 7), one(2, {1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(convert(info, {0x82, 0xA0}, QENINT_CONVERT_HALF, 7),
            no_return(size_needed(7, 0)));
  // Offering 40 bytes changes nothing, which shows that the limit comes from the room given to the
  // step and not from the caller's capacity.
  EXPECT_EQ(convert(info, {0x82, 0xA0}, QENINT_CONVERT_HALF, 40),
            no_return(size_needed(7, 0)));

  // A fresh session puts the normal half-pitch table back, so the wide upper-case table is the one
  // thing that differs.
  info = session(0x10);
  info.ToUpperCaseTable = seven->get();
  EXPECT_EQ(convert(info, {0x82, 0xA0}, QENINT_CONVERT_UPPER, 40),
            no_return(size_needed(7, 0)));

  info = session(0x10);
  info.ToHalfPitchTable = six->get();
  // Six bytes are the largest result that passes, which together with the failing seven fixes the
  // boundary from both sides.
  EXPECT_EQ(convert(info, {0x82, 0xA0}, QENINT_CONVERT_HALF, 7),
            no_return(one(2, {1, 2, 3, 4, 5, 6})));
  info = session(0x10);
  info.ToUpperCaseTable = six->get();
  // Here the caller's capacity is also exactly 6, so a result that fills both limits must still be
  // delivered whole.
  EXPECT_EQ(convert(info, {0x82, 0xA0}, QENINT_CONVERT_UPPER, 6),
            no_return(one(2, {1, 2, 3, 4, 5, 6})));
}

}  // namespace
