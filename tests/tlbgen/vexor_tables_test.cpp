// VEXOR's tables in the default library: every character of every code
// page goes into VEXOR and back unchanged, and out of VEXOR into Unicode as
// ICU reads it; pitch and key composition for a few characters of each
// kind. In the CJK library, whose pairs are whole in parts, every character
// of every group reaches Unicode and every code page that holds it.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <map>
#include <string>
#include <vector>

#include "icu_code_page.h"
#include "installed_library.h"
#include "tables/xlate_setup.h"

namespace xostr::testing {
namespace {

struct GroupCodePage {
  xotSTRCharSet csid;
  const char *converter;
  std::uint8_t group;
};

const GroupCodePage kGroups[] = {
    {9, "ibm-850_P100-1995", 0x01}, {2, "ibm-852_P100-1995", 0x06}, {8, "ibm-437_P100-1995", 0x03},
    {80, "windows-1250", 0x04},     {81, "windows-1251", 0x05},     {82, "windows-1252", 0x07},
    {18, "windows-932", 0x10},      {24, "windows-949-2000", 0x11}, {26, "windows-950-2000", 0x12},
    {27, "windows-936-2000", 0x13},
};

void PrintTo(const GroupCodePage &cp, std::ostream *out) {
  *out << "CSID " << cp.csid;
}

// Bytes and Unicode character of every character of a code page that
// encodes back to the same bytes, controls being the C0 controls and
// user-defined areas left out as in the library.
std::map<std::string, char32_t> round_trips(const char *name) {
  std::map<std::string, char32_t> chars;
  IcuCodePage code_page(name);
  code_page.for_each_sequence([&](const std::string &bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1 && (first < 0x20 || first == 0x7F)) {
      chars[bytes] = first;
      return;
    }
    const char32_t c = code_page.decode(bytes);
    if (c != 0 && (c < 0xE000 || c > 0xF8FF) && c >= 0x20 && code_page.encodes_to(c, bytes))
      chars[bytes] = c;
  });
  return chars;
}

std::string translate(const void *table, const QENInfo *info, const std::string &input,
                      std::uint8_t target_group) {
  std::string text = input;
  text.append(3, '\0');
  const auto *at = reinterpret_cast<const std::uint8_t *>(text.data());
  std::uint8_t result[8] = {};
  std::uint16_t size = sizeof result, status = 0;
  const std::uint16_t used = QENINT_lookup(&at, 0xFFFF, table, result, &size, &status, info,
                                           QEN_LOOKUP_XLATE | target_group);
  if (status > 3 || used != input.size()) return {};
  return std::string(reinterpret_cast<const char *>(result), size);
}

// The characters of group 1 from 0x80 and their bytes in 850.
std::map<char32_t, std::string> group1_characters() {
  std::map<char32_t, std::string> group1;
  for (const auto &[bytes, c] : round_trips("ibm-850_P100-1995"))
    if (static_cast<unsigned char>(bytes[0]) >= 0x80) group1[c] = bytes;
  return group1;
}

// The full form VEXOR gives a character of the code page: ASCII itself, a
// control in group 15, a character that group 1 holds in group 1, any
// other in the code page's own group.
std::string expected_vexor(const GroupCodePage &cp, const std::string &bytes, char32_t c,
                           const std::map<char32_t, std::string> &group1) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1 && b < 0x20) return {'\x0F', static_cast<char>(b + 0x20)};
  if (bytes.size() == 1 && b < 0x80) return bytes;
  const auto in_group1 = group1.find(c);
  if (in_group1 != group1.end() && cp.group != 1) return '\x01' + in_group1->second;
  const char g = static_cast<char>(cp.group);
  if (cp.group < 0x10) return g + bytes;
  return bytes.size() == 1 ? std::string{g, g} + bytes : g + bytes;
}

class VexorTranslation : public ::testing::TestWithParam<GroupCodePage> {
 protected:
  InstalledLibrary library_;
};

TEST_P(VexorTranslation, CodePageCharactersGoThroughVexorUnchanged) {
  const GroupCodePage cp = GetParam();
  const std::map<char32_t, std::string> group1 = group1_characters();

  const Session code_page(1, "enu", cp.csid);
  const Session vexor(1, "enu", 256);
  const Session unicode(1, "enu", 160);
  ASSERT_EQ(tables::xoSTRISetupXlateTables(code_page.handle(), vexor.handle()), XOSTR_OK);
  ASSERT_EQ(tables::xoSTRISetupXlateTables(vexor.handle(), unicode.handle()), XOSTR_OK);
  const void *pair = vexor.table(QEN_TABLE_TRANSLATION);
  const void *to_unicode = unicode.table(QEN_TABLE_TRANSLATION);
  const Session vexor_of_unicode(1, "enu", 256);
  ASSERT_EQ(tables::xoSTRISetupXlateTables(unicode.handle(), vexor_of_unicode.handle()), XOSTR_OK);
  const void *from_unicode = vexor_of_unicode.table(QEN_TABLE_TRANSLATION);

  std::size_t reached_unicode = 0;
  const auto chars = round_trips(cp.converter);
  for (const auto &[bytes, c] : chars) {
    const std::string full = translate(pair, code_page.info(), bytes, 0);
    ASSERT_EQ(full, expected_vexor(cp, bytes, c, group1))
        << "CSID " << cp.csid << " U+" << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(translate(pair, vexor.info(), full, 0), bytes)
        << "CSID " << cp.csid << " U+" << std::hex << static_cast<unsigned>(c);
    const std::string unit = translate(to_unicode, vexor.info(), full, 0);
    if (unit.empty()) continue;  // beyond the VEXOR-Unicode table's room
    ++reached_unicode;
    ASSERT_EQ(unit, std::string({static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)}))
        << "CSID " << cp.csid << " U+" << std::hex << static_cast<unsigned>(c);
    // And back: Unicode into VEXOR, in the short form of group 1, and on to
    // Unicode again.
    const std::string back = translate(from_unicode, unicode.info(), unit, 1);
    ASSERT_FALSE(back.empty()) << "CSID " << cp.csid << " U+" << std::hex
                               << static_cast<unsigned>(c);
    ASSERT_EQ(translate(to_unicode, vexor_of_unicode.info(), back, 0), unit)
        << "CSID " << cp.csid << " U+" << std::hex << static_cast<unsigned>(c);
  }
  // The table between VEXOR and Unicode holds the single-byte groups whole.
  if (cp.group < 0x10) {
    EXPECT_EQ(reached_unicode, chars.size());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, VexorTranslation, ::testing::ValuesIn(kGroups),
                         [](const auto &info) { return "CSID" + std::to_string(info.param.csid); });

// The CJK library holds the pair of VEXOR and Unicode in parts: there every
// character of every group reaches Unicode and comes back, through the
// public calls, which take all the parts.
TEST(VexorInTheCjkLibrary, EveryCharacterOfEveryGroupReachesUnicodeAndBack) {
  const InstalledLibrary library("cjk");
  const std::map<char32_t, std::string> group1 = group1_characters();
  const Session vexor(1, "enu", 256);
  const Session unicode(1, "enu", 160);
  for (const GroupCodePage &cp : kGroups) {
    std::size_t lost = 0, walked = 0;
    for (const auto &[bytes, c] : round_trips(cp.converter)) {
      const std::string full = expected_vexor(cp, bytes, c, group1);
      const std::string unit{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      ++walked;
      const auto in = translated_copy(full, vexor, unicode);
      const auto out = translated_copy(unit, unicode, vexor);
      const bool whole = in && out && *in == unit && !out->empty() &&
                         translated_copy(*out, vexor, unicode) == unit;
      lost += !whole;
      if (!whole && lost <= 5)
        ADD_FAILURE() << "CSID " << cp.csid << " U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(lost, 0u) << "CSID " << cp.csid << ": " << lost << " of " << walked;
  }
}

// And out of VEXOR into each code page of the library: every character of
// every group that the code page holds.
TEST(VexorInTheCjkLibrary, EveryCharacterOfEveryGroupReachesEachCodePageThatHoldsIt) {
  const InstalledLibrary library("cjk");
  const std::map<char32_t, std::string> group1 = group1_characters();
  const Session vexor(1, "enu", 256);
  for (const GroupCodePage &target : kGroups) {
    if (target.csid == 2 || target.csid == 80 || target.csid == 81) continue;  // no tables here
    std::map<char32_t, std::string> held;
    for (const auto &[bytes, c] : round_trips(target.converter)) held.emplace(c, bytes);
    const Session code_page(1, "enu", target.csid);
    std::size_t lost = 0, walked = 0;
    for (const GroupCodePage &cp : kGroups) {
      for (const auto &[bytes, c] : round_trips(cp.converter)) {
        const auto there = held.find(c);
        if (there == held.end()) continue;
        ++walked;
        const auto out = translated_copy(expected_vexor(cp, bytes, c, group1), vexor, code_page);
        const bool whole = out && *out == there->second;
        lost += !whole;
        if (!whole && lost <= 5)
          ADD_FAILURE() << "into CSID " << target.csid << " from group " << int{cp.group}
                        << " U+" << std::hex << static_cast<unsigned>(c);
      }
    }
    EXPECT_EQ(lost, 0u) << "into CSID " << target.csid << ": " << lost << " of " << walked;
  }
}

std::string pitch(const Session &session, const std::string &input, bool half) {
  std::string text = input;
  text.append(3, '\0');
  const auto *at = reinterpret_cast<const std::uint8_t *>(text.data());
  std::uint8_t result[8] = {};
  std::uint16_t size = 7, status = 0;
  if (half)
    QENINT_tohalfpitch(&at, 0xFFFF, result, &size, &status, session.info());
  else
    QENINT_tofullpitch(&at, 0xFFFF, result, &size, &status, session.info());
  if (status > 3) return "(failed)";
  return std::string(reinterpret_cast<const char *>(result), size);
}

TEST(VexorPitch, WideAndNarrowFormsChangeIntoEachOther) {
  const InstalledLibrary library;
  const Session vexor(1, "enu", 256);  // optimization group 1
  struct Case {
    std::string from, to;
    bool half;
  };
  const Case cases[] = {
      {"\x10\x82\x60", "A", true},                         // FULLWIDTH A, 932
      {"\x13\xA3\xC1", "A", true},                         // FULLWIDTH A, 936
      {"\x10\x81\x40", " ", true},                         // ideographic space
      {"\x10\x83\x41", "\x10\x10\xB1", true},              // katakana A
      {"\x10\x83\x4B", "\x10\x10\xB6\x10\x10\xDE", true},  // GA: KA and voiced mark
      {"A", "\x10\x82\x60", false},
      {"\x10\x10\xB1", "\x10\x83\x41", false},
      {"\x10\x10\xB6\x10\x10\xDE", "\x10\x83\x4B", false},
      {"\x10\x88\x9F", "\x10\x88\x9F", false},  // already wide
      {"\x01\x82", "\x01\x82", false},          // no wide form: copied
  };
  for (const Case &c : cases)
    EXPECT_EQ(pitch(vexor, c.from, c.half), c.to) << (c.half ? "half " : "full ") << c.from;
}

TEST(VexorCompose, TwoKeysMakeOneCharacter) {
  const InstalledLibrary library;
  const Session vexor(1, "enu", 256);  // optimization group 1: 850 written bare
  auto compose = [&](const std::string &keys) {
    const auto *at = reinterpret_cast<const std::uint8_t *>(keys.c_str());
    std::uint8_t result[4] = {};
    std::uint16_t size = 3, status = 0;
    QENINT_lookup(&at, 2, vexor.table(QEN_TABLE_COMPOSE), result, &size, &status, vexor.info(),
                  QEN_LOOKUP_PAIR);
    return status > 3 ? std::string("(none)")
                      : std::string(reinterpret_cast<const char *>(result), size);
  };
  EXPECT_EQ(compose("'e"), "\x82");      // é, code page 850 0x82
  EXPECT_EQ(compose("\"u"), "\x81");     // ü
  EXPECT_EQ(compose("ss"), "\xE1");      // ß
  EXPECT_EQ(compose("=C"), "\x04\x80");  // €: not in 850, the first group with it is 1250's
  EXPECT_EQ(compose("qq"), "(none)");
}

}  // namespace
}  // namespace xostr::testing
