// Shared pieces of the length, character-test, search and breaking tests:
// the two string forms, texts held in heap blocks of exactly their size (so
// the sanitizer build catches a read past the terminator), session records
// filled by hand, and a small property table.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "string_form.h"
#include "registered_record.h"
#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"
#include "xostr/xostr.h"

namespace xostr::testing {

namespace tlb = xostr::tools::tlb;

inline constexpr uint16_t kCp932 = 18;
inline constexpr uint16_t kVexor = 256;

// A session record filled by hand; its address is the handle.
class Session {
 public:
  explicit Session(uint16_t csid, uint8_t group = 0, void *properties = nullptr) {
    record_.CSID = csid;
    record_.OptimizationGroup = group;
    record_.PropertyTable = properties;
  }
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;
  xotSTRHStr handle() { return xostr::testing::registered_handle(record_); }

 private:
  QENInfo record_{};
};

// Text of one form in a heap block of exactly its size: the units, then a
// zero unit unless the text is built unterminated. Byte texts take the low
// byte of each unit; tests that need a byte text give only units below 0x100.
class Text {
 public:
  static constexpr std::ptrdiff_t kNull = -1;     // index_of the null address
  static constexpr std::ptrdiff_t kOutside = -2;  // outside, or between units

  Text(const Form &form, const std::u16string &units, bool terminated = true)
      : width_(form.width),
        count_(units.size() + (terminated ? 1 : 0)),
        block_(new unsigned char[form.offset + count_ * width_ + (count_ == 0 ? 1 : 0)]),
        start_(block_.get() + form.offset) {
    for (std::size_t i = 0; i < units.size(); ++i) set(i, units[i]);
    if (terminated) set(units.size(), 0);
  }

  // Bytes exactly as given, for byte sessions of multi-byte character sets.
  explicit Text(const std::vector<uint8_t> &bytes)
      : width_(1),
        count_(bytes.size()),
        block_(new unsigned char[bytes.size() == 0 ? 1 : bytes.size()]),
        start_(block_.get()) {
    if (!bytes.empty()) std::memcpy(start_, bytes.data(), bytes.size());
  }

  void *data() { return start_; }
  // The address of unit i; i may be the count (one past the end) only to be
  // compared with.
  void *at(std::size_t i) { return start_ + i * width_; }

  // The unit index of an address inside the text (the count for one past
  // the end), kNull or kOutside.
  std::ptrdiff_t index_of(const void *p) const {
    if (p == nullptr) return kNull;
    const auto *b = static_cast<const unsigned char *>(p);
    if (b < start_ || b > start_ + count_ * width_) return kOutside;
    const std::size_t off = static_cast<std::size_t>(b - start_);
    if (off % width_ != 0) return kOutside;
    return static_cast<std::ptrdiff_t>(off / width_);
  }

  uint16_t unit(std::size_t i) const {
    if (width_ == 1) return start_[i];
    uint16_t u;
    std::memcpy(&u, start_ + i * 2, 2);
    return u;
  }

  // Every unit of the block, terminator included.
  std::u16string units() const {
    std::u16string out;
    for (std::size_t i = 0; i < count_; ++i) out += static_cast<char16_t>(unit(i));
    return out;
  }

 private:
  void set(std::size_t i, uint16_t u) {
    if (width_ == 1) {
      start_[i] = static_cast<unsigned char>(u);
    } else {
      std::memcpy(start_ + i * 2, &u, 2);
    }
  }

  std::size_t width_;
  std::size_t count_;
  std::unique_ptr<unsigned char[]> block_;
  unsigned char *start_;
};

// ---- the property table ------------------------------------------------------

// Property bits that the character tests read.
inline constexpr uint16_t kControl = 0x0002;
inline constexpr uint16_t kForcedBreak = 0x0004;
inline constexpr uint16_t kHexDigit = 0x0100;
inline constexpr uint16_t kLower = 0x0200;
inline constexpr uint16_t kDigit = 0x0400;
inline constexpr uint16_t kPunct = 0x0800;
inline constexpr uint16_t kSpace = 0x1000;
inline constexpr uint16_t kUpper = 0x4000;
// Any letter, with case or without: the letter tests read it beside the two
// case bits.
inline constexpr uint16_t kLetter = 0x0001;
// The bits no test reads.
inline constexpr uint16_t kUnreadBits = 0xA0F8;
// A letter that makes a word by itself, as an ideograph does.
inline constexpr uint16_t kIdeograph = kUpper | kForcedBreak;

// Characters of the property table, by value. Values 0x80 to 0xFF serve a
// single-byte session (the byte) and a Unicode session (the unit) alike.
inline constexpr uint16_t kNel = 0x85;          // control
inline constexpr uint16_t kBreakOnly = 0x86;    // forced break, not a letter
inline constexpr uint16_t kNbsp = 0xA0;         // space
inline constexpr uint16_t kOrdinal = 0xAA;      // hex digit (alone)
inline constexpr uint16_t kSuperTwo = 0xB2;     // digit
inline constexpr uint16_t kInvQuestion = 0xBF;  // punctuation
inline constexpr uint16_t kEAcuteUpper = 0xC9;  // upper
inline constexpr uint16_t kTimes = 0xD7;        // only unread bits
inline constexpr uint16_t kAGrave = 0xE0;       // not in the table
inline constexpr uint16_t kEAcute = 0xE9;       // lower
inline constexpr uint16_t kByteIdeo = 0xF7;     // ideograph-like letter
inline constexpr uint16_t kEveryBit = 0xFF;     // every bit
// Unicode only.
inline constexpr uint16_t kAMacron = 0x0100;    // upper; its low byte is 0
inline constexpr uint16_t kLStroke = 0x0141;    // lower; its low byte is 'A'
inline constexpr uint16_t kHighA = 0x4100;      // not in the table; high byte 'A'
inline constexpr uint16_t kArabicZero = 0x0660; // digit
inline constexpr uint16_t kIdeoOne = 0x4E00;    // ideograph
inline constexpr uint16_t kIdeoTwo = 0x4E8C;    // ideograph
inline constexpr uint16_t kWideA = 0xFF21;      // upper and hex digit
// VEXOR characters of the double-byte group 0x10, keyed by their value.
inline constexpr uint32_t kVexorHiraganaA = 0x1082A0;  // lower
inline constexpr uint32_t kVexorKanji = 0x10889F;      // ideograph
// A double-byte character of code page 932, keyed by lead and trail byte.
inline constexpr uint32_t kCp932HiraganaA = 0x82A0;    // lower

// The property table: every ASCII value has every property (the tests must
// not ask it about ASCII), then the characters above. Characters not listed
// have no target and the failure action writes nothing.
inline tlb::Bytes property_table_bytes() {
  const std::vector<tlb::SearchEntry> words = {
      {kNel, tlb::le16(kControl)},
      {kBreakOnly, tlb::le16(kForcedBreak)},
      {kNbsp, tlb::le16(kSpace)},
      {kOrdinal, tlb::le16(kHexDigit)},
      {kSuperTwo, tlb::le16(kDigit)},
      {kInvQuestion, tlb::le16(kPunct)},
      {kEAcuteUpper, tlb::le16(kUpper)},
      {kTimes, tlb::le16(kUnreadBits)},
      {kEAcute, tlb::le16(kLower)},
      {kByteIdeo, tlb::le16(kIdeograph)},
      {kEveryBit, tlb::le16(0xFFFF)},
      {kAMacron, tlb::le16(kUpper)},
      {kLStroke, tlb::le16(kLower)},
      {kArabicZero, tlb::le16(kDigit)},
      {kIdeoOne, tlb::le16(kIdeograph)},
      {kIdeoTwo, tlb::le16(kIdeograph)},
      {kWideA, tlb::le16(kUpper | kHexDigit)},
      {kVexorHiraganaA, tlb::le16(kLower)},
      {kVexorKanji, tlb::le16(kIdeograph)},
      {kCp932HiraganaA, tlb::le16(kLower)},
  };
  tlb::CommonHeader header;
  header.name = "test character properties";
  header.table_class = QEN_TABLE_PROPERTY;
  return tlb::lookup_table_bytes(
      header, tlb::Body(0x82, 0,
                        {tlb::range_subtable(0x00, 0x7F, 2, tlb::le16(0xFFFF)),
                         tlb::search_subtable(4, 2, words)}));
}

inline TableBlock &property_table() {
  static TableBlock table(property_table_bytes());
  return table;
}

}  // namespace xostr::testing
