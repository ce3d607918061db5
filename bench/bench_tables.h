// The tables and texts the lookup benchmarks walk. Every table is built by
// the body writer and held in a block of the memory services, as a loaded
// table is, so that the engine bounds its reads the way it does in use.
// Every text is a few KiB of the kind of characters its table is made for,
// closed by its terminator.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "table_block.h"
#include "table_body.h"
#include "tablelib_writer.h"
#include "xostr/engine.h"

namespace xostr::bench {

namespace tlb = xostr::tools::tlb;
using tlb::Bytes;
using xostr::testing::TableBlock;

inline constexpr std::uint16_t kCp850 = 9;
inline constexpr std::uint8_t kDoubleByteGroup = 0x10;
// A few KiB: long enough that a walk is dominated by its lookups rather
// than by the loop around them.
inline constexpr std::size_t kTextBytes = 4096;

// One character to look up and what the table must give for it; a lookup
// that gives anything else means the figures would measure a broken engine.
struct Expectation {
  Bytes character;  // without the terminator
  Bytes target;
  std::uint16_t status = QEN_LOOKUP_ONE;
};

// A table, the session it is looked up in and the text walked through it.
struct LookupCase {
  std::unique_ptr<TableBlock> table;
  // The session's non-spacing-mark table, when the session has one; the
  // session points into it.
  std::unique_ptr<TableBlock> marks;
  QENInfo session{};
  Bytes text;  // terminator included
  Expectation expected;
};

inline std::unique_ptr<TableBlock> table_block(std::uint16_t table_class,
                                               std::uint16_t csid,
                                               const tlb::Body &body) {
  tlb::CommonHeader header;
  header.name = "lookup benchmark table";
  header.csid = csid;
  header.table_class = table_class;
  return std::make_unique<TableBlock>(tlb::lookup_table_bytes(header, body));
}

// Unicode units in the machine's order, as a Unicode session reads them.
inline void append_unit(Bytes &text, char16_t unit) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &unit, sizeof bytes);
  text.insert(text.end(), bytes, bytes + sizeof bytes);
}

// ---- code page 850, upper case ------------------------------------------

// The lower-case letters of the upper half and their capitals.
struct CasePair {
  std::uint8_t lower, upper;
};
inline constexpr CasePair kCp850CasePairs[] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7},
    {0x86, 0x8F}, {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4},
    {0x8B, 0xD8}, {0x8C, 0xD7}, {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2},
    {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA}, {0x97, 0xEB}, {0x9B, 0x9D},
    {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9}, {0xA4, 0xA5},
    {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

// The code page 850 bytes of the sample text's accented letters.
struct Cp850Letter {
  char16_t unicode;
  std::uint8_t byte;
};
inline constexpr Cp850Letter kCp850Letters[] = {
    {u'Ç', 0x80}, {u'ü', 0x81}, {u'é', 0x82}, {u'ä', 0x84}, {u'à', 0x85},
    {u'ê', 0x88}, {u'è', 0x8A}, {u'û', 0x96}, {u'ù', 0x97}, {u'Ü', 0x9A},
    {u'á', 0xA0}, {u'ú', 0xA3}, {u'ñ', 0xA4},
};

inline constexpr std::u16string_view kWesternSentence =
    u"Où est le café ? Ça coûte très cher, même à Zürich. Über die Brücke "
    u"gehen Mädchen, Jungen und Väter; señor Núñez bebe café en Málaga. ";

inline std::uint8_t cp850_byte(char16_t c) {
  for (const Cp850Letter &letter : kCp850Letters) {
    if (letter.unicode == c) return letter.byte;
  }
  return static_cast<std::uint8_t>(c);  // ASCII
}

// An upper-case table: ASCII through one index subtable, the upper half
// through a second, so that accented letters walk the chain.
inline std::unique_ptr<TableBlock> cp850_upper_case_table() {
  std::vector<Bytes> ascii;
  for (unsigned c = 0x20; c <= 0x7F; ++c) {
    ascii.push_back({static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c)});
  }
  std::vector<Bytes> upper_half;
  for (unsigned c = 0x80; c <= 0xFF; ++c) upper_half.push_back({static_cast<std::uint8_t>(c)});
  for (const CasePair &pair : kCp850CasePairs) upper_half[pair.lower - 0x80] = {pair.upper};
  return table_block(QEN_TABLE_TO_UPPERCASE, kCp850,
                     tlb::Body(1, 0, {tlb::index_subtable(0x20, 1, ascii),
                                 tlb::index_subtable(0x80, 1, upper_half)}));
}

inline LookupCase cp850_case() {
  LookupCase c;
  c.table = cp850_upper_case_table();
  c.session.CSID = kCp850;
  while (c.text.size() < kTextBytes) {
    for (char16_t ch : kWesternSentence) c.text.push_back(cp850_byte(ch));
  }
  c.text.push_back(0);
  c.expected = {{cp850_byte(u'é')}, {0x90}};
  return c;
}

// ---- VEXOR double-byte characters -----------------------------------------

// The lead bytes of group 0x10, and the trail bytes the table covers in each
// row: 5700 characters in all.
inline bool is_lead_byte(unsigned byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr unsigned kLastTrail = 0x9E;

struct DoubleByte {
  std::uint8_t lead, trail;
};

// Every covered character, in key order; its position is its weight.
inline std::vector<DoubleByte> covered_double_bytes() {
  std::vector<DoubleByte> covered;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!is_lead_byte(lead)) continue;
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      covered.push_back({static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)});
    }
  }
  return covered;
}

inline std::uint32_t vexor_value(DoubleByte c) {
  return (std::uint32_t{kDoubleByteGroup} << 16) | (std::uint32_t{c.lead} << 8) | c.trail;
}

// A weight table: a search subtable keyed by the character value 0x10LLTT.
inline std::unique_ptr<TableBlock> vexor_weight_table(const std::vector<DoubleByte> &covered) {
  std::vector<tlb::SearchEntry> entries;
  for (std::size_t i = 0; i < covered.size(); ++i) {
    entries.push_back({vexor_value(covered[i]), tlb::le16(static_cast<std::uint16_t>(i))});
  }
  return table_block(QEN_TABLE_COLLATE, XOSTR_CSID_VEXOR,
                     tlb::Body(2, 0, {tlb::search_subtable(3, 2, std::move(entries))}));
}

// The text is the covered characters in a fixed pseudo-random order, each in
// the short form (lead, trail) that the optimization group allows.
inline LookupCase vexor_case() {
  const std::vector<DoubleByte> covered = covered_double_bytes();
  LookupCase c;
  c.table = vexor_weight_table(covered);
  c.session.CSID = XOSTR_CSID_VEXOR;
  c.session.OptimizationGroup = kDoubleByteGroup;
  std::minstd_rand pick(850);
  while (c.text.size() < kTextBytes) {
    const DoubleByte ch = covered[pick() % covered.size()];
    c.text.insert(c.text.end(), {ch.lead, ch.trail});
  }
  c.text.push_back(0);
  const std::size_t sample = 1234;
  c.expected = {{covered[sample].lead, covered[sample].trail},
                tlb::le16(static_cast<std::uint16_t>(sample))};
  return c;
}

// ---- Unicode with combining marks ----------------------------------------

inline constexpr char16_t kFirstMark = 0x0300;
inline constexpr char16_t kLastMark = 0x036F;

// The session's non-spacing-mark table: 1 for the combining marks, the
// failure action's 0 for everything else.
inline std::unique_ptr<TableBlock> mark_table() {
  return table_block(QEN_TABLE_UNICODE_NSM, XOSTR_CSID_UNICODE,
                     tlb::Body(1, 2, {tlb::range_subtable(kFirstMark, kLastMark, 1, {1})}));
}

// The Latin-1 capitals written as a base letter and one combining mark. Each
// small letter lies 0x20 above its capital, and so does its base.
struct Composition {
  char16_t base, mark, composed;
};
inline constexpr Composition kLatin1Capitals[] = {
    {u'A', 0x0300, 0x00C0}, {u'A', 0x0301, 0x00C1}, {u'A', 0x0302, 0x00C2},
    {u'A', 0x0303, 0x00C3}, {u'A', 0x0308, 0x00C4}, {u'A', 0x030A, 0x00C5},
    {u'C', 0x0327, 0x00C7}, {u'E', 0x0300, 0x00C8}, {u'E', 0x0301, 0x00C9},
    {u'E', 0x0302, 0x00CA}, {u'E', 0x0308, 0x00CB}, {u'I', 0x0300, 0x00CC},
    {u'I', 0x0301, 0x00CD}, {u'I', 0x0302, 0x00CE}, {u'I', 0x0308, 0x00CF},
    {u'N', 0x0303, 0x00D1}, {u'O', 0x0300, 0x00D2}, {u'O', 0x0301, 0x00D3},
    {u'O', 0x0302, 0x00D4}, {u'O', 0x0303, 0x00D5}, {u'O', 0x0308, 0x00D6},
    {u'U', 0x0300, 0x00D9}, {u'U', 0x0301, 0x00DA}, {u'U', 0x0302, 0x00DB},
    {u'U', 0x0308, 0x00DC}, {u'Y', 0x0301, 0x00DD},
};
inline constexpr char16_t kSmallOffset = 0x20;

inline std::vector<Composition> latin1_compositions() {
  std::vector<Composition> all;
  for (const Composition &capital : kLatin1Capitals) {
    all.push_back(capital);
    all.push_back({static_cast<char16_t>(capital.base + kSmallOffset), capital.mark,
                   static_cast<char16_t>(capital.composed + kSmallOffset)});
  }
  return all;
}

// A composition table: a base letter with its mark is keyed by the value
// (base << 16) OR mark and gives the composed letter. Anything else, a bare
// letter above all, gives itself through failure action 1.
inline std::unique_ptr<TableBlock> compose_table(const std::vector<Composition> &compositions) {
  std::vector<tlb::SearchEntry> entries;
  for (const Composition &c : compositions) {
    entries.push_back({(std::uint32_t{c.base} << 16) | c.mark, tlb::le16(c.composed)});
  }
  return table_block(QEN_TABLE_COMPOSE, XOSTR_CSID_UNICODE,
                     tlb::Body(2, 1, {tlb::search_subtable(4, 2, std::move(entries))}));
}

// The western sentence with every composed letter written as base and mark.
inline LookupCase unicode_case() {
  const std::vector<Composition> compositions = latin1_compositions();
  LookupCase c;
  c.table = compose_table(compositions);
  c.marks = mark_table();
  c.session.CSID = XOSTR_CSID_UNICODE;
  c.session.UnicodeNSMTable = c.marks->get();
  while (c.text.size() < kTextBytes) {
    for (char16_t ch : kWesternSentence) {
      const Composition *decomposed = nullptr;
      for (const Composition &comp : compositions) {
        if (comp.composed == ch) decomposed = &comp;
      }
      if (decomposed == nullptr) {
        append_unit(c.text, ch);
      } else {
        append_unit(c.text, decomposed->base);
        append_unit(c.text, decomposed->mark);
      }
    }
  }
  append_unit(c.text, 0);
  append_unit(c.expected.character, u'e');
  append_unit(c.expected.character, 0x0301);
  c.expected.target = tlb::le16(u'é');
  return c;
}

}  // namespace xostr::bench
