// Property tests of string translation: random well-formed VEXOR texts,
// written in the form that translation into VEXOR writes for the record's
// optimization group, are translated into Unicode or code page 932 and back
// through a pair of tables that are each other's inverse. Both legs must
// give the expected text exactly, and the way back must give the original.
//
// The texts mix ASCII, group 1 and the double-byte group 16 (double-byte
// characters and one-byte characters), so they exercise the ASCII runs, the
// table path and, into code page 932, both group-16 fast paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_fixture.h"

namespace {

using namespace conversion_test;

constexpr uint32_t kSeed = 20261221;
constexpr int kTexts = 300;
constexpr int kLongestText = 40;  // characters
constexpr uint16_t kTerminate = 0x0002;

// One character of the alphabet.
struct Char {
  uint32_t value;  // the VEXOR character value (its full form, big-endian)
  uint16_t unit;   // its Unicode counterpart
  Bytes cp932;     // its code page 932 counterpart (empty: none)
};

// The full form of a character value.
Bytes full_form(uint32_t value) {
  if (value < 0x100) return {static_cast<uint8_t>(value)};
  if (value < 0x10000) return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value)};
}

// The form of a character in text written for optimization group `group`.
Bytes written_form(uint32_t value, uint8_t group) {
  const Bytes full = full_form(value);
  if (full.size() == 1 || full[0] != group) return full;
  if (full.size() == 2) {  // single-byte group: g, b
    return full[1] >= 0x80 ? Bytes{full[1]} : full;
  }
  if (full[1] >= 0x20) return {full[1], full[2]};      // g, l, t
  return full[2] >= 0x80 ? Bytes{full[2]} : full;      // g, g, b
}

// Bytes that a sound mark could join to a kana before them are left out of
// every group, so that each character is read on its own.
bool is_mark(unsigned b) { return b == 0xDE || b == 0xDF; }

std::vector<Char> alphabet() {
  std::vector<Char> chars;
  uint16_t next_unit = 0x0400;
  auto unit = [&] {
    if ((next_unit & 0xFF) == 0) ++next_unit;
    return next_unit++;
  };
  for (unsigned c = 0x20; c <= 0x7F; ++c) {
    chars.push_back({c, static_cast<uint16_t>(c), {static_cast<uint8_t>(c)}});
  }
  // Group 1, mostly bytes of 0x80 and above; in code page 932 each becomes
  // a double-byte character with lead byte 0xF0.
  uint8_t trail = 0x40;
  auto group1 = [&](unsigned b) {
    chars.push_back({0x0100 | b, unit(), {0xF0, trail++}});
  };
  group1(0x41);
  group1(0x7E);
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    if (!is_mark(b)) group1(b);
  }
  // Group 16 double-byte characters (none with lead byte 0xF0).
  for (unsigned l : {0x81, 0x82, 0x88, 0x9F, 0xE0, 0xEF, 0xFC}) {
    for (unsigned t : {0x40, 0x41, 0x7E, 0x80, 0x9F, 0xA0, 0xFC}) {
      chars.push_back({0x100000 | (l << 8) | t, unit(),
                       {static_cast<uint8_t>(l), static_cast<uint8_t>(t)}});
    }
  }
  // Group 16 one-byte characters: bytes that are no lead byte of the group.
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (lead || is_mark(b)) continue;
    chars.push_back({0x101000 | b, unit(), {static_cast<uint8_t>(b)}});
  }
  // One written below 0x80 keeps its group bytes in every form; code page
  // 932 has nothing for it.
  chars.push_back({0x101041, unit(), {}});
  return chars;
}

const std::vector<Char> &chars() {
  static const std::vector<Char> all = alphabet();
  return all;
}

Bytes padded(Bytes b, size_t width) {
  b.resize(width, 0);
  return b;
}

// VEXOR and Unicode, each direction the other's inverse.
TableBlock &vexor_unicode() {
  static auto table = [] {
    std::vector<tlb::SearchEntry> to_unicode, to_vexor;
    for (const Char &c : chars()) {
      to_unicode.push_back({c.value, units({c.unit})});
      to_vexor.push_back({c.unit, padded(full_form(c.value), 3)});
    }
    return xlate_table_of(kVexor, kUnicode,
                          tlb::Body(0x24, 0, {tlb::search_subtable(4, 2, to_unicode)}),
                          tlb::Body(0x43, 0, {tlb::search_subtable(4, 3, to_vexor)}));
  }();
  return *table;
}

// VEXOR and code page 932, each direction the other's inverse.
TableBlock &vexor_cp932() {
  static auto table = [] {
    std::vector<tlb::SearchEntry> single, twin, to_vexor;
    for (const Char &c : chars()) {
      if (c.cp932.empty()) continue;
      uint32_t key = 0;
      for (uint8_t b : c.cp932) key = (key << 8) | b;
      (c.cp932.size() == 1 ? single : twin).push_back({c.value, c.cp932});
      to_vexor.push_back({key, padded(full_form(c.value), 3)});
    }
    return xlate_table_of(kVexor, kCp932,
                          tlb::Body(0x24, 0,
                                    {tlb::search_subtable(4, 1, single),
                                     tlb::search_subtable(4, 2, twin)}),
                          tlb::Body(0x43, 0, {tlb::search_subtable(4, 3, to_vexor)}));
  }();
  return *table;
}

struct Sample {
  Bytes vexor;
  Bytes other;  // the text in the other character set
};

// A random text of characters that `other` has a counterpart for.
Sample sample(std::mt19937 &random, uint8_t group, bool cp932) {
  std::uniform_int_distribution<int> length(0, kLongestText);
  std::uniform_int_distribution<size_t> pick(0, chars().size() - 1);
  Sample s;
  for (int n = length(random); n > 0;) {
    const Char &c = chars()[pick(random)];
    if (cp932 && c.cp932.empty()) continue;
    const Bytes form = written_form(c.value, group);
    s.vexor.insert(s.vexor.end(), form.begin(), form.end());
    const Bytes other = cp932 ? c.cp932 : units({c.unit});
    s.other.insert(s.other.end(), other.begin(), other.end());
    --n;
  }
  return s;
}

struct Leg {
  uint16_t query_status = 0;
  uint16_t status = 0;
  uint16_t measured = 0;  // *pSize of the size query
  uint16_t size = 0;
  Bytes text;             // the result without its terminator
  Bytes terminator;
  uint16_t detail = 0;
};

// Measures, then translates into a target of exactly the size needed.
Leg translate(const Bytes &text, const QENInfo &from, const QENInfo &to) {
  const size_t unit = from.CSID == kUnicode ? 2 : 1;
  const size_t terminator = to.CSID == kUnicode ? 2 : 1;
  const Text source(text, unit);
  Leg leg;
  leg.measured = 0;
  uint16_t detail = 0;
  leg.query_status = QEN_xlate_string(source.get(), kNoLimit, &from, nullptr, &leg.measured,
                                      kTerminate, &to, &detail);
  leg.size = static_cast<uint16_t>(leg.measured + terminator);
  Target target(leg.size);
  leg.status = QEN_xlate_string(source.get(), kNoLimit, &from, target.get(), &leg.size,
                                kTerminate, &to, &leg.detail);
  Bytes out = target.bytes();
  leg.terminator.assign(out.end() - static_cast<long>(terminator), out.end());
  out.resize(out.size() - terminator);
  leg.text = out;
  return leg;
}

std::string describe(int n, uint8_t group, const Sample &s) {
  std::ostringstream out;
  out << "seed " << kSeed << ", text " << n << ", optimization group " << unsigned{group}
      << ", VEXOR " << hex(s.vexor) << ", other " << hex(s.other);
  return out.str();
}

// Checks one leg; returns false after reporting a failure.
bool leg_ok(const char *what, const Leg &leg, const Bytes &expected, size_t terminator,
            const std::string &context) {
  const bool ok = leg.query_status == QEN_OK && leg.status == QEN_OK &&
                  leg.measured == expected.size() &&
                  leg.size == expected.size() && leg.text == expected &&
                  leg.terminator == Bytes(terminator, 0) && leg.detail == 0;
  if (!ok) {
    ADD_FAILURE() << what << " failed for " << context << "\n  size query status "
                  << hex16(leg.query_status) << ", status " << hex16(leg.status)
                  << ", measured " << leg.measured << ", size " << leg.size << ", detail "
                  << hex16(leg.detail) << "\n  got      " << hex(leg.text) << " + "
                  << hex(leg.terminator) << "\n  expected " << hex(expected);
  }
  return ok;
}

void round_trips(uint16_t other_csid, TableBlock &table, std::initializer_list<uint8_t> groups) {
  std::mt19937 random(kSeed);
  const bool cp932 = other_csid == kCp932;
  const size_t other_terminator = cp932 ? 1 : 2;
  for (uint8_t group : groups) {
    QENInfo vexor = record(kVexor, group);
    vexor.TranslationTable = table.get();
    QENInfo other = record(other_csid);
    other.TranslationTable = table.get();
    for (int n = 0; n < kTexts; ++n) {
      const Sample s = sample(random, group, cp932);
      const std::string context = describe(n, group, s);
      const Leg there = translate(s.vexor, vexor, other);
      if (!leg_ok("VEXOR to the other set", there, s.other, other_terminator, context)) return;
      const Leg back = translate(there.text, other, vexor);
      if (!leg_ok("back to VEXOR", back, s.vexor, 1, context)) return;
    }
  }
}

TEST(XlateRoundTrip, VexorToUnicodeAndBack) {
  round_trips(kUnicode, vexor_unicode(), {0, 1, 0x10});
}

TEST(XlateRoundTrip, VexorToCodePage932AndBack) {
  round_trips(kCp932, vexor_cp932(), {0, 1, 0x10});
}

}  // namespace
