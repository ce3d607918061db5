// The translation tables and texts of the string translation benchmarks.
// Code page 850's mapping comes from the system's converter (iconv), so the
// tables are real and the same converter can be timed beside the library.
#pragma once

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace xostr::bench {

namespace tlb = xostr::tools::tlb;
using tlb::Bytes;
using xostr::testing::TableBlock;

inline constexpr std::uint16_t kCp850Csid = 9;
inline constexpr std::uint16_t kCp932Csid = 18;
inline constexpr std::uint16_t kUnicodeCsid = XOSTR_CSID_UNICODE;
inline constexpr std::uint16_t kVexorCsid = XOSTR_CSID_VEXOR;
// A 64 KiB text goes through in pieces of 8 KiB: a size is 16 bits wide, so
// no single translation result can reach 64 KiB, and a caller converting a
// large text works piece by piece too.
inline constexpr std::size_t kTextBytes = 64 * 1024;
inline constexpr std::size_t kPieceBytes = 8 * 1024;
inline constexpr unsigned kPieces = kTextBytes / kPieceBytes;

// Converts bytes with iconv; nothing when the converter refuses them.
inline std::optional<Bytes> iconv_convert(const char *from, const char *to, const Bytes &in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  Bytes out(in.size() * 4 + 16);
  char *src = const_cast<char *>(reinterpret_cast<const char *>(in.data()));
  std::size_t src_left = in.size();
  char *dst = reinterpret_cast<char *>(out.data());
  std::size_t dst_left = out.size();
  const std::size_t done = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || src_left != 0) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

// The Unicode unit of each code page 850 byte from 0x80 up.
inline std::array<std::uint16_t, 128> cp850_upper_half() {
  std::array<std::uint16_t, 128> units{};
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const auto unit = iconv_convert("CP850", "UTF-16LE", {static_cast<std::uint8_t>(b)});
    if (unit && unit->size() == 2) units[b - 0x80] = static_cast<std::uint16_t>((*unit)[0] | ((*unit)[1] << 8));
  }
  return units;
}

// Code page 850 and Unicode both ways: the control and ASCII bytes map to
// themselves through an index subtable, the upper half through a second one
// forward and a search subtable back.
inline std::unique_ptr<TableBlock> cp850_unicode_table() {
  const auto upper = cp850_upper_half();
  std::vector<Bytes> low_forward;
  std::vector<Bytes> low_reverse;
  for (unsigned c = 1; c < 0x80; ++c) {
    low_forward.push_back(tlb::le16(static_cast<std::uint16_t>(c)));
    low_reverse.push_back({static_cast<std::uint8_t>(c)});
  }
  std::vector<Bytes> high_forward;
  std::vector<tlb::SearchEntry> high_reverse;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    high_forward.push_back(tlb::le16(upper[b - 0x80]));
    high_reverse.push_back({upper[b - 0x80], {static_cast<std::uint8_t>(b)}});
  }
  tlb::CommonHeader header;
  header.name = "code page 850 and Unicode";
  header.csid = kCp850Csid;
  const tlb::Table table = tlb::translation_table(
      header, "Unicode", kUnicodeCsid,
      tlb::Body(2, 0, {tlb::index_subtable(1, 2, low_forward), tlb::index_subtable(0x80, 2, high_forward)}),
      tlb::Body(1, 0, {tlb::index_subtable(1, 1, low_reverse), tlb::search_subtable(2, 1, high_reverse)}));
  return std::make_unique<TableBlock>(tlb::table_bytes(table));
}

// Any translation table: the VEXOR fast paths never look a character up,
// yet a target without a table refuses to translate.
inline std::unique_ptr<TableBlock> placeholder_table(std::uint16_t csid, std::uint16_t xlate_csid) {
  tlb::CommonHeader header;
  header.name = "placeholder";
  header.csid = csid;
  const tlb::Table table = tlb::translation_table(header, "other", xlate_csid,
                                                  tlb::Body(1, 0, {}), tlb::Body(1, 0, {}));
  return std::make_unique<TableBlock>(tlb::table_bytes(table));
}

// Western European text in code page 850: words of ASCII letters with the
// accented letters of French, German and Spanish mixed in, from a fixed
// seed: one piece of kPieceBytes, closed by its terminator.
inline Bytes western_cp850_text(unsigned piece) {
  static constexpr std::uint8_t accented[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x87, 0x88,
                                              0x8A, 0x8E, 0x90, 0x94, 0x99, 0x9A, 0xA0, 0xA1,
                                              0xA2, 0xA3, 0xA4, 0xE1};
  std::mt19937 random(850 + piece);
  Bytes text;
  while (text.size() < kPieceBytes - 16) {
    const unsigned length = 2 + random() % 8;
    for (unsigned k = 0; k < length; ++k) {
      if (random() % 8 == 0) {
        text.push_back(accented[random() % sizeof accented]);
      } else {
        text.push_back(static_cast<std::uint8_t>('a' + random() % 26));
      }
    }
    text.push_back(random() % 10 == 0 ? ',' : ' ');
  }
  text.resize(kPieceBytes - 1, ' ');
  text.push_back(0);
  return text;
}

inline Bytes ascii_text(unsigned piece) {
  Bytes text = western_cp850_text(piece);
  for (std::uint8_t &b : text)
    if (b >= 0x80) b = 'e';
  return text;
}

// VEXOR text of ASCII and code page 850 letters. Written for group 1, the
// letters stand bare; written for no group, each carries its group byte.
inline Bytes vexor_cp850_text(unsigned piece, bool bare) {
  Bytes text;
  for (const std::uint8_t b : western_cp850_text(piece)) {
    if (b >= 0x80 && !bare) text.push_back(0x01);
    text.push_back(b);
  }
  return text;
}

// VEXOR text of ASCII and code page 932 double-byte characters (kanji rows
// 0x88 to 0x9F), each written with its group byte, from a fixed seed.
inline Bytes vexor_cp932_text(unsigned piece) {
  std::mt19937 random(932 + piece);
  Bytes text;
  while (text.size() < kPieceBytes - 3) {
    if (random() % 4 == 0) {
      text.push_back(static_cast<std::uint8_t>('a' + random() % 26));
    } else {
      text.push_back(0x10);
      text.push_back(static_cast<std::uint8_t>(0x88 + random() % 0x18));
      text.push_back(static_cast<std::uint8_t>(0x40 + random() % 0x3F));
    }
  }
  text.push_back(0);
  return text;
}

// The units of a Unicode text, low byte first, closed by a zero unit.
inline Bytes unicode_of_cp850(const Bytes &cp850) {
  Bytes body(cp850.begin(), cp850.end() - 1);
  Bytes units = iconv_convert("CP850", "UTF-16LE", body).value_or(Bytes{});
  units.insert(units.end(), {0, 0});
  return units;
}

}  // namespace xostr::bench
