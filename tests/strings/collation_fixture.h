// Shared helpers of the comparison, collation and case mapping tests:
// session strings held in heap blocks of exactly their size (so the
// sanitizer build catches a read or write past either end), sessions built
// by hand, small lookup tables built by the body writer, and an independent
// model of the built-in ASCII collation rules.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hex_text.h"
#include "registered_record.h"
#include "string_form.h"
#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::testing {

namespace tlb = xostr::tools::tlb;


// The units of a string; in a byte form every unit must fit a byte.
using Text = std::u16string;

inline std::string hex(const Text &text) {
  return hex_text(text);
}

// A string of one form in a heap block that holds exactly its units, and
// its terminator unless it is made unterminated. The block has `offset`
// spare bytes in front, so a 16-bit string may start at an odd address.
class HeapText {
 public:
  HeapText(const Form &form, const Text &text, bool terminated = true)
      : form_(&form),
        units_(text.size() + (terminated ? 1 : 0)),
        block_(new unsigned char[form.offset + units_ * form.width]) {
    std::memset(block_.get(), 0xA5, form.offset);
    for (std::size_t i = 0; i < text.size(); ++i) set(i, text[i]);
    if (terminated) set(text.size(), 0);
  }

  void *data() { return block_.get() + form_->offset; }
  const void *data() const { return block_.get() + form_->offset; }
  // Just past the block's last unit: nothing may be read there.
  const void *end() const { return block_.get() + form_->offset + units_ * form_->width; }

  uint16_t unit(std::size_t i) const {
    const unsigned char *p = block_.get() + form_->offset + i * form_->width;
    if (form_->width == 1) return *p;
    uint16_t u;
    std::memcpy(&u, p, 2);
    return u;
  }
  // Every unit of the block, terminator included.
  Text units() const {
    Text out;
    for (std::size_t i = 0; i < units_; ++i) out.push_back(unit(i));
    return out;
  }

 private:
  void set(std::size_t i, uint16_t u) {
    unsigned char *p = block_.get() + form_->offset + i * form_->width;
    if (form_->width == 1) {
      if (u > 0xFF) ADD_FAILURE() << "unit 0x" << std::hex << u << " in a byte string";
      *p = static_cast<unsigned char>(u);
    } else {
      std::memcpy(p, &u, 2);
    }
  }

  const Form *form_;
  std::size_t units_;
  std::unique_ptr<unsigned char[]> block_;
};

// ---- sessions and tables ----------------------------------------------------

inline xotSTRHStr handle(QENInfo &info) { return registered_handle(info); }

inline QENInfo session_of(uint16_t csid, uint8_t group = 0) {
  QENInfo info{};
  info.CSID = csid;
  info.OptimizationGroup = group;
  return info;
}

// A table of the given class, with the first Data byte of its common
// header, in a memory-services block like a loaded table.
inline std::unique_ptr<TableBlock> make_table(uint16_t table_class,
                                              const tlb::Body &body,
                                              uint8_t data0 = 0,
                                              uint16_t signature = tlb::kSignatureT3) {
  tlb::CommonHeader header;
  header.signature = signature;
  header.name = "strings test table";
  header.table_class = table_class;
  header.data[0] = data0;
  return std::make_unique<TableBlock>(tlb::lookup_table_bytes(header, body));
}

// A table's bytes copied into memory of the caller's own, which the engine
// reads up to the largest size a table can have and beside which the
// library keeps nothing: such a table takes the general lookup.
class CallerCopy {
 public:
  CallerCopy(const void *table, std::size_t size) : bytes_(kLargestTable) {
    std::memcpy(bytes_.data(), table, size);
  }
  explicit CallerCopy(const TableBlock &table) : CallerCopy(table.get(), table.size()) {}
  void *get() { return bytes_.data(); }

 private:
  static constexpr std::size_t kLargestTable = 65535;
  std::vector<uint8_t> bytes_;
};

// A search subtable of 16-bit keys: in a byte session a character's key is
// its byte, in a Unicode session its unit, so one table serves both forms.
struct Mapping {
  uint16_t key;
  uint32_t value;
};

inline tlb::Subtable value_search(const std::vector<Mapping> &mappings,
                                  uint8_t width) {
  std::vector<tlb::SearchEntry> entries;
  for (const Mapping &m : mappings) {
    entries.push_back({m.key, width == 4 ? tlb::le32(m.value)
                              : width == 2 ? tlb::le16(static_cast<uint16_t>(m.value))
                                           : tlb::Bytes{static_cast<uint8_t>(m.value)}});
  }
  return tlb::search_subtable(2, width, entries);
}

// Values on the scale of the built-in ones: primary weight in bits 24 to
// 31, secondary in 16 to 23, case in the low bits.
inline const std::vector<Mapping> kLatinValues = {
    {0x01, 0x00030000},  // a control character between hyphen and space
    {0xB0, 0x7F80C000},  // bits 14 and 15 set: they do not weigh
    {0xB1, 0x7F800000},
    {0xC0, 0x41010002},  // A grave
    {0xC9, 0x45010002},  // E acute
    {0xE0, 0x41010001},  // a grave
    {0xE8, 0x45020001},  // e grave
    {0xE9, 0x45010001},  // e acute
    {0xEA, 0x45000104},  // e circumflex and e diaeresis differ in bits 2 to 9 only
    {0xEB, 0x450003F8},
    {0xF1, 0x4E010001},  // n tilde
    {0x0152, 0x4F010002},  // OE ligature
    {0x0153, 0x4F010001},  // oe ligature
    {0xFF21, 0x41030002},  // full-width A
};

inline std::unique_ptr<TableBlock> latin_collation(uint8_t data0 = 0) {
  return make_table(QEN_TABLE_COLLATE, tlb::Body(0x84, 0, {value_search(kLatinValues, 4)}),
                    data0);
}

// ---- the built-in collation rules -----------------------------------------

inline constexpr uint16_t kFlagNoCase = 0x0001;
inline constexpr uint16_t kFlagNothing = 0x0002;
inline constexpr uint16_t kFlagLowBits = 0x0004;
inline constexpr uint16_t kFlagDigitsLast = 0x0008;

inline constexpr uint32_t kLowerWeight = 1;
inline constexpr uint32_t kUpperWeight = 2;
inline constexpr uint32_t kWideUpperWeight = 0x2000;  // collate table Data[0] == 1

// The collation value of a printable ASCII unit (0x20 to 0x7F) with the
// letter rule in force. Written from the rules, not from the library.
inline uint32_t ascii_collation(uint16_t c, uint16_t flags, uint32_t upper_weight) {
  if (c >= 'a' && c <= 'z') return (uint32_t{c} - 0x20u) << 24 | kLowerWeight;
  if (c >= 'A' && c <= 'Z') return uint32_t{c} << 24 | upper_weight;
  if (c >= '0' && c <= '9') {
    return (uint32_t{c} << 24) + ((flags & kFlagDigitsLast) ? 0x30000000u : 0u);
  }
  if (c == ' ') return 0x00040000;
  if (c == '\'') return 0x00010000;
  if (c == '-') return 0x00020000;
  return 0x7F000000u | uint32_t{c} << 16;
}

inline uint32_t compare_mask(uint16_t flags) {
  uint32_t mask = 0xFFFFFFFF;
  if (flags & kFlagNoCase) mask &= 0xFFFFFFFC;
  if (flags & kFlagLowBits) mask &= 0xFFFFFC03;
  return mask;
}

// -1, 0 or 1: the collation order of two strings of printable ASCII.
inline int model_compare(const std::string &a, const std::string &b, uint16_t flags,
                         uint32_t upper_weight = kUpperWeight) {
  const uint32_t mask = compare_mask(flags);
  for (std::size_t i = 0;; ++i) {
    const unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (ca == 0 || cb == 0) return ca == cb ? 0 : (ca < cb ? -1 : 1);
    const uint32_t va = ascii_collation(ca, flags, upper_weight) & mask;
    const uint32_t vb = ascii_collation(cb, flags, upper_weight) & mask;
    if (va != vb) return va < vb ? -1 : 1;
  }
}

inline Text text_of(const std::string &s) { return Text(s.begin(), s.end()); }

}  // namespace xostr::testing
