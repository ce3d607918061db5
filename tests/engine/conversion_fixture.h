// Shared helpers of the conversion engine tests (translation, forcing, the
// dov form, canonical form and key composition).
//
// Every source text lives in a heap block of exactly its size, terminator
// included, and every target in a heap block of exactly the size the call
// is told, so that the sanitizer build catches a read or write outside
// either. Targets start filled with kFree; a byte that still holds kFree
// after the call was not written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iomanip>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "hex_text.h"
#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace conversion_test {

namespace tlb = xostr::tools::tlb;
using Bytes = tlb::Bytes;
using xostr::testing::TableBlock;

// Character sets.
inline constexpr uint16_t kLatin = 2;  // a byte set without a reader of its own
inline constexpr uint16_t kOtherLatin = 3;
inline constexpr uint16_t kCp850 = 9;
inline constexpr uint16_t kCp932 = 18;
inline constexpr uint16_t kUnicode = 160;
inline constexpr uint16_t kVexor = 256;

inline constexpr uint16_t kNoLimit = 0xFFFF;
inline constexpr uint8_t kFree = 0xEE;  // a target byte nobody wrote

// ---- bytes ------------------------------------------------------------

// Unicode units, each stored low byte first.
inline Bytes units(std::initializer_list<uint16_t> list) {
  Bytes out;
  for (uint16_t u : list) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

inline Bytes str(const std::string &s) { return Bytes(s.begin(), s.end()); }

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// n bytes of kFree.
inline Bytes free_bytes(size_t n) { return Bytes(n, kFree); }

inline std::string hex(const Bytes &bytes) {
  return xostr::testing::hex_text(bytes);
}

inline std::string hex16(uint32_t v) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << v;
  return out.str();
}

// ---- heap blocks ------------------------------------------------------

// A zero-terminated text in a block of exactly its size: the bytes and then
// `terminator` zero bytes (2 for Unicode text).
class Text {
 public:
  explicit Text(const Bytes &bytes, size_t terminator = 1)
      : size_(bytes.size() + terminator), block_(new uint8_t[size_]) {
    if (!bytes.empty()) std::memcpy(block_.get(), bytes.data(), bytes.size());
    std::memset(block_.get() + bytes.size(), 0, terminator);
  }
  const uint8_t *get() const { return block_.get(); }
  const char *chars() const {
    return reinterpret_cast<const char *>(block_.get());
  }

 private:
  size_t size_;
  std::unique_ptr<uint8_t[]> block_;
};

// A target of exactly `size` bytes filled with kFree, or no target at all.
class Target {
 public:
  explicit Target(uint16_t size, bool present = true) : size_(size) {
    if (present) {
      block_.reset(new uint8_t[size]);
      std::memset(block_.get(), kFree, size);
    }
  }
  uint8_t *get() { return block_.get(); }
  Bytes bytes() const {
    if (!block_) return {};
    return Bytes(block_.get(), block_.get() + size_);
  }

 private:
  uint16_t size_;
  std::unique_ptr<uint8_t[]> block_;
};

// ---- tables -------------------------------------------------------------

inline tlb::CommonHeader header_of(uint16_t table_class, uint16_t csid,
                                   uint16_t signature = tlb::kSignatureT3) {
  tlb::CommonHeader header;
  header.signature = signature;
  header.name = "conversion test table";
  header.csid = csid;
  header.table_class = table_class;
  return header;
}

inline std::unique_ptr<TableBlock> block_of(const Bytes &bytes) {
  return std::make_unique<TableBlock>(bytes);
}

// A table of any class but translation.
inline std::unique_ptr<TableBlock> table_of(
    uint16_t table_class, uint16_t csid, uint8_t targ_info,
    uint8_t failure_action, std::vector<tlb::Subtable> subtables,
    uint16_t signature = tlb::kSignatureT3) {
  return block_of(tlb::lookup_table_bytes(
      header_of(table_class, csid, signature),
      tlb::Body(targ_info, failure_action, std::move(subtables))));
}

// A translation table: forward is csid into xlate_csid, reverse the other
// way.
inline std::unique_ptr<TableBlock> xlate_table_of(uint16_t csid,
                                                  uint16_t xlate_csid,
                                                  const tlb::Body &forward,
                                                  const tlb::Body &reverse) {
  return block_of(tlb::table_bytes(tlb::translation_table(
      header_of(QEN_TABLE_TRANSLATION, csid), "second set", xlate_csid,
      forward, reverse)));
}

// A session lead byte table for group 0x10 under which exactly `leads` are
// lead bytes.
inline std::unique_ptr<TableBlock> lead_byte_table(std::set<unsigned> leads) {
  std::vector<Bytes> flags;
  for (unsigned b = 0; b <= 0xFF; ++b) {
    flags.push_back({static_cast<uint8_t>(leads.count(b) ? 1 : 0)});
  }
  return table_of(QEN_TABLE_LEADBYTE, kVexor, 1, 2,
                  {tlb::index_subtable(0x1000, 1, flags)});
}

// ---- sessions -------------------------------------------------------------

inline QENInfo record(uint16_t csid, uint8_t group = 0) {
  QENInfo info{};
  info.CSID = csid;
  info.OptimizationGroup = group;
  return info;
}

}  // namespace conversion_test
