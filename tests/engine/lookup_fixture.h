// Shared helpers of the lookup engine tests: tables built by the body writer
// and held in blocks of the memory services, texts held in heap blocks of
// exactly their size (terminator included), and one call of QENINT_lookup
// with everything it reports gathered into an Outcome.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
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

namespace lookup_test {

namespace tlb = xostr::tools::tlb;
using Bytes = tlb::Bytes;
using xostr::testing::TableBlock;

// Character sets.
inline constexpr uint16_t kSingleByte = 0;  // any set without its own reader
inline constexpr uint16_t kCp850 = 9;
inline constexpr uint16_t kCp932 = 18;
inline constexpr uint16_t kCp949 = 24;
inline constexpr uint16_t kCp950 = 26;
inline constexpr uint16_t kCp936 = 27;
inline constexpr uint16_t kCp932Alias = 97;
inline constexpr uint16_t kUnicode = 160;
inline constexpr uint16_t kVexor = 256;

inline constexpr uint16_t kNoLimit = 0xFFFF;

// ---- tables -------------------------------------------------------------

inline tlb::CommonHeader test_header(uint16_t signature = tlb::kSignatureT3,
                                     uint16_t csid = tlb::kAnyCharset) {
  tlb::CommonHeader header;
  header.signature = signature;
  header.name = "lookup test table";
  header.csid = csid;
  header.table_class = QEN_TABLE_PROPERTY;
  return header;
}

inline Bytes table_bytes(const tlb::Body &body,
                         uint16_t signature = tlb::kSignatureT3) {
  return tlb::lookup_table_bytes(test_header(signature), body);
}

inline std::unique_ptr<TableBlock> block_of(const Bytes &bytes) {
  return std::make_unique<TableBlock>(bytes);
}

inline std::unique_ptr<TableBlock> make_table(const tlb::Body &body) {
  return block_of(table_bytes(body));
}

// A table whose one subtable answers no key the tests use, so that every
// lookup ends in the failure action.
inline tlb::Body miss_body(uint8_t targ_info, uint8_t failure_action) {
  return tlb::Body(targ_info, failure_action,
              {tlb::index_subtable(
                  0xFFFFFFFF, static_cast<uint8_t>(std::max(1, targ_info & 0x1F)),
                  {Bytes{}})});
}

// Writes every value key it is asked for back as a 32-bit number, low byte
// first: a search subtable holds the key the test expects, and anything
// else falls to a range-relative subtable that passes the value through, so
// a wrong key shows up as itself.
inline tlb::Body key_echo_body(uint32_t expected_key) {
  return tlb::Body(0x84, 0,
              {tlb::search_subtable(4, 4, {{expected_key, tlb::le32(expected_key)}}),
               tlb::range_relative_subtable(0, 0xFFFFFFFF, tlb::kNoOperand, 0, 0)});
}

// A non-spacing-mark table: the combining marks 0x0300..0x036F and
// 0xFE20..0xFE2F answer 1, every other unit the failure action's 0.
inline tlb::Body mark_body() {
  return tlb::Body(1, 2,
              {tlb::range_subtable(0x0300, 0x036F, 1, {1}),
               tlb::range_subtable(0xFE20, 0xFE2F, 1, {1})});
}

inline TableBlock &mark_table() {
  static TableBlock table(table_bytes(mark_body()));
  return table;
}

// Every unit is a mark, so that two units u1, u2 read as the one value
// (u1 << 16) OR u2.
inline TableBlock &all_marks_table() {
  static TableBlock table(
      table_bytes(tlb::Body(1, 0, {tlb::range_subtable(0, 0xFFFF, 1, {1})})));
  return table;
}

// Code page 932 into VEXOR forward, VEXOR into 932 backward; ASCII marks
// which direction answered.
inline Bytes cp932_vexor_table_bytes() {
  const tlb::Body forward = tlb::Body(
      0x43, 0,
      {tlb::range_subtable(0x00, 0x7F, 1, {'F'}),
       tlb::range_relative_subtable(0x80, 0xFFFF, tlb::kU32Operand, 0x10, 10)});
  const tlb::Body reverse = tlb::Body(
      0x02, 0,
      {tlb::range_subtable(0x00, 0x7F, 2, {'R', 'V'}),
       tlb::range_relative_subtable(0x100000, 0x17FFFF, tlb::kNoOperand, 0, 11)});
  return tlb::table_bytes(tlb::translation_table(test_header(tlb::kSignatureT3, kCp932),
                                                 "VEXOR", kVexor, forward, reverse));
}

// ---- sessions and texts -----------------------------------------------

inline QENInfo session(uint16_t csid, uint8_t group = 0,
                       void *lead_byte_table = nullptr,
                       void *mark_table = nullptr) {
  QENInfo info{};
  info.CSID = csid;
  info.OptimizationGroup = group;
  info.LeadByteTable = lead_byte_table;
  info.UnicodeNSMTable = mark_table;
  return info;
}

inline QENInfo vexor(uint8_t group = 0) { return session(kVexor, group); }

inline QENInfo unicode_with_marks() {
  return session(kUnicode, 0, nullptr, mark_table().get());
}

// Unicode units in the machine's order, as a Unicode session reads them.
inline Bytes units(std::initializer_list<uint16_t> list) {
  Bytes bytes(list.size() * 2);
  size_t at = 0;
  for (uint16_t unit : list) {
    std::memcpy(bytes.data() + at, &unit, 2);
    at += 2;
  }
  return bytes;
}

inline bool is_unit_text(uint16_t csid) {
  return csid == kUnicode || csid == QEN_CSID_UNIT_PROBE;
}

inline Bytes le32(uint32_t v) { return tlb::le32(v); }
inline Bytes le16(uint16_t v) { return tlb::le16(v); }

// ---- one lookup -----------------------------------------------------------

struct Outcome {
  uint16_t status = 0;
  uint16_t returned = 0;
  uint16_t result_bytes = 0;  // *pResultBytes after the call
  Bytes written;              // the result area's first result_bytes bytes
                              // (success and QEN_LOOKUP_NONE only)
  long advanced = 0;          // how far *ppString moved
  bool area_untouched = true;
  Bytes area;                 // the whole result area after the call

  bool operator==(const Outcome &o) const {
    return status == o.status && returned == o.returned &&
           result_bytes == o.result_bytes && written == o.written &&
           advanced == o.advanced;
  }
};

inline std::string hex_bytes(const Bytes &bytes) {
  return xostr::testing::hex_text(bytes);
}

inline std::ostream &operator<<(std::ostream &out, const Outcome &o) {
  return out << "status 0x" << std::hex << o.status << std::dec
             << ", returned " << o.returned << ", result bytes "
             << o.result_bytes << ", written " << hex_bytes(o.written)
             << ", advanced " << o.advanced;
}

inline void PrintTo(const Outcome &o, std::ostream *out) { *out << o; }

inline bool is_success(uint16_t status) {
  return status >= QEN_LOOKUP_PEEK && status <= QEN_LOOKUP_COMBINED;
}

inline constexpr uint8_t kUnwritten = 0xEE;
inline constexpr size_t kAreaSize = 64;

// Looks up the character at the start of text. The text gets its
// terminator (a zero unit for Unicode and the unit probe, else a zero byte)
// and lives in a heap block of exactly its size. The result area is larger
// than the capacity; the call fails the test if it writes past the
// capacity.
inline Outcome lookup(const void *table, const QENInfo &info, const Bytes &text,
                      uint16_t len = kNoLimit, uint16_t capacity = 8,
                      uint16_t flags = 0) {
  const size_t terminator = is_unit_text(info.CSID) ? 2 : 1;
  std::unique_ptr<uint8_t[]> storage(new uint8_t[text.size() + terminator]);
  if (!text.empty()) std::memcpy(storage.get(), text.data(), text.size());
  std::memset(storage.get() + text.size(), 0, terminator);

  alignas(8) std::array<uint8_t, kAreaSize> area;
  area.fill(kUnwritten);
  const uint8_t *string = storage.get();
  uint16_t result_bytes = capacity;
  uint16_t status = 0x5A5A;
  Outcome o;
  o.returned = QENINT_lookup(&string, len, table, area.data(), &result_bytes,
                             &status, &info, flags);
  o.status = status;
  o.result_bytes = result_bytes;
  o.advanced = static_cast<long>(string - storage.get());
  if ((is_success(status) || status == QEN_LOOKUP_NONE) &&
      result_bytes <= kAreaSize) {
    o.written.assign(area.begin(), area.begin() + result_bytes);
  }
  o.area.assign(area.begin(), area.end());
  for (size_t i = 0; i < kAreaSize; ++i) {
    if (area[i] != kUnwritten) o.area_untouched = false;
  }
  for (size_t i = capacity; i < kAreaSize; ++i) {
    if (area[i] != kUnwritten) {
      ADD_FAILURE() << "result byte " << i << " written past the capacity "
                    << capacity << " (status 0x" << std::hex << status << ")";
      break;
    }
  }
  return o;
}

inline Outcome lookup(const TableBlock &table, const QENInfo &info,
                      const Bytes &text, uint16_t len = kNoLimit,
                      uint16_t capacity = 8, uint16_t flags = 0) {
  return lookup(table.get(), info, text, len, capacity, flags);
}

// ---- expected outcomes ----------------------------------------------------

// A target (or a failure action's result) for a character of `consumed`
// bytes.
inline Outcome found(uint16_t status, long consumed, const Bytes &result) {
  Outcome o;
  o.status = status;
  o.returned = static_cast<uint16_t>(consumed);
  o.result_bytes = static_cast<uint16_t>(result.size());
  o.written = result;
  o.advanced = consumed;
  return o;
}

inline Outcome one(long consumed, const Bytes &result) {
  return found(QEN_LOOKUP_ONE, consumed, result);
}

inline Outcome combined(long consumed, const Bytes &result) {
  return found(QEN_LOOKUP_COMBINED, consumed, result);
}

inline Outcome peek(const Bytes &result) {
  return found(QEN_LOOKUP_PEEK, 0, result);
}

// There was nothing to read.
inline Outcome nothing_to_read() {
  Outcome o;
  o.status = QEN_LOOKUP_NONE;
  return o;
}

// A character of `occupied` bytes was read but has no target, and the
// failure action is 0.
inline Outcome no_target(uint16_t occupied) {
  Outcome o;
  o.status = QEN_LOOKUP_NONE;
  o.returned = occupied;
  return o;
}

inline Outcome broken_table() {
  Outcome o;
  o.status = QEN_LOOKUP_BAD_TABLE;
  return o;
}

inline Outcome size_needed(uint16_t needed, uint16_t occupied) {
  Outcome o;
  o.status = QEN_LOOKUP_RESULT_SIZE;
  o.returned = occupied;
  o.result_bytes = needed;
  return o;
}

// ---- key sources ----------------------------------------------------------

// A session and text whose lookup key is the value v: the unit probe for
// 16-bit values, else a Unicode base and mark (both halves must be
// non-zero).
struct ValueInput {
  QENInfo info;
  Bytes text;
};

inline ValueInput input_for(uint32_t v) {
  if (v > 0xFFFF && (v & 0xFFFF) == 0) {
    ADD_FAILURE() << "no text reads as the value 0x" << std::hex << v;
  }
  if (v <= 0xFFFF) {
    return {session(QEN_CSID_UNIT_PROBE), units({static_cast<uint16_t>(v)})};
  }
  return {session(kUnicode, 0, nullptr, all_marks_table().get()),
          units({static_cast<uint16_t>(v >> 16), static_cast<uint16_t>(v)})};
}

// What a lookup of the value v gives when the result is written.
inline Outcome value_found(uint32_t v, const Bytes &result) {
  return v <= 0xFFFF ? peek(result) : one(4, result);
}

// Looks up the value v.
inline Outcome lookup_value(const TableBlock &table, uint32_t v,
                            uint16_t capacity = 8, uint16_t flags = 0) {
  const ValueInput in = input_for(v);
  return lookup(table, in.info, in.text, kNoLimit, capacity, flags);
}

}  // namespace lookup_test
