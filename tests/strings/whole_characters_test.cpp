// Text of the double-byte code pages and of VEXOR, changed in place through
// the sessions of the default library: every double-byte character is
// mapped whole or left alone, and a lead byte before a byte that is no
// trail byte stands alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "registered_record.h"
#include "hex_text.h"
#include "installed_library.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Units = std::u16string;

struct CodePage {
  xotSTRCharSet csid;
  std::uint8_t group;  // the VEXOR group of its characters
};
const CodePage kDoubleByteCodePages[] = {{18, 0x10}, {27, 0x13}, {24, 0x11}, {26, 0x12}};

using Mapper = xotSTATUS (*)(xotSTRHStr, xotSTRUniStr);
struct Direction {
  const char *name;
  Mapper call;
  char ascii_in, ascii_out;
};
const Direction kDirections[] = {{"upper", &xoSTRIUpr, 'a', 'A'}, {"lower", &xoSTRILwr, 'A', 'a'}};

Bytes mapped(xotSTRHStr session, Mapper call, Bytes text) {
  text.push_back(0);
  EXPECT_EQ(call(session, text.data()), XOSTR_OK);
  text.pop_back();
  return text;
}

Bytes stripped(xotSTRHStr session, Bytes text) {
  text.push_back(0);
  EXPECT_EQ(xoSTRConv(session, text.data(), text.data(), XOSTR_CONV_STRIPACC), XOSTR_OK);
  text.pop_back();
  return text;
}

// The text's Unicode units through the library's own translation, with
// untranslatable characters left out.
Units unicode_of(const Session &unicode, xotSTRHStr from, const Bytes &text) {
  Bytes source = text;
  source.push_back(0);
  char16_t result[64] = {};
  if (xoSTRCpyXlate(unicode.handle(), from, result, source.data(), QEN_XLATE_NOUNKCHAR) != XOSTR_OK)
    return u"failed";
  return Units(result);
}

char16_t first_unit_of(const void *text) {
  char16_t unit;
  std::memcpy(&unit, text, sizeof unit);
  return unit;
}

// The first lead byte of the group from 0x81 up, by the session's table.
std::uint8_t a_lead_byte(const QENInfo &info, std::uint8_t group) {
  std::uint8_t byte = 0x81;
  while (QENINT_is_leadbyte(&byte, info.LeadByteTable, group) == 0) ++byte;
  return byte;
}

Units units_mapped(const Session &unicode, Mapper call, Units text) {
  text.push_back(0);
  EXPECT_EQ(call(unicode.handle(), text.data()), XOSTR_OK);
  text.pop_back();
  return text;
}

// The code page of each VEXOR group: a character of the group is that code
// page's character of the same bytes.
const std::pair<std::uint8_t, xotSTRCharSet> kGroupCodePages[] = {
    {0x01, 9}, {0x03, 8}, {0x04, 80}, {0x05, 81}, {0x06, 2}, {0x07, 82},
    {0x10, 18}, {0x11, 24}, {0x12, 26}, {0x13, 27}};

class WholeCharacters : public ::testing::Test {
 protected:
  // A character is corrupted when mapping it changed it into anything but
  // the character its Unicode case mapping names; the ASCII letter after it
  // must be mapped by rule, which shows that the walk stayed in step.
  void count_corrupted(xotSTRHStr session, const std::vector<Bytes> &characters,
                       const std::string &what) {
    for (const Direction &d : kDirections) {
      std::size_t corrupted = 0;
      std::string examples;
      for (Bytes text : characters) {
        text.push_back(static_cast<std::uint8_t>(d.ascii_in));
        const Bytes got = mapped(session, d.call, text);
        Bytes expected_tail(text.begin(), text.end() - 1);
        const bool ascii_ok = got.back() == static_cast<std::uint8_t>(d.ascii_out);
        Bytes body(got.begin(), got.end() - 1);
        const bool same = body == expected_tail;
        const Units in = unicode_of_character(session, expected_tail);
        const Units out = unicode_of_character(session, body);
        // A character that does not reach Unicode must become a letter of
        // the case asked for.
        const bool its_pair = in.empty() ? is_of_case(out, d) : out == units_mapped(unicode_, d.call, in);
        if (!ascii_ok || !(same || its_pair)) {
          if (++corrupted <= 8) examples += " " + hex_text(text) + "->" + hex_text(got);
        }
      }
      EXPECT_EQ(corrupted, 0u) << what << " " << d.name << ":" << examples;
    }
  }

  // The Unicode of one character; a VEXOR character's through the code page
  // of its group, which holds the characters whose translation from VEXOR
  // the library may lack.
  Units unicode_of_character(xotSTRHStr session, const Bytes &text) const {
    const QENInfo &info = *reinterpret_cast<const QENInfo *>(session);
    if (info.CSID != XOSTR_CSID_VEXOR || text.empty()) return unicode_of(unicode_, session, text);
    std::uint8_t group = info.OptimizationGroup;
    Bytes bytes = text;
    if (bytes[0] < 0x20) {
      group = bytes[0];
      bytes.erase(bytes.begin());
      if (!bytes.empty() && bytes[0] == group) bytes.erase(bytes.begin());
    }
    for (std::size_t i = 0; i < std::size(kGroupCodePages); ++i) {
      if (kGroupCodePages[i].first == group) return unicode_of(unicode_, group_sessions_[i]->handle(), bytes);
    }
    return unicode_of(unicode_, session, text);
  }

  bool is_of_case(const Units &text, const Direction &d) const {
    const Mapper other = d.call == &xoSTRIUpr ? &xoSTRILwr : &xoSTRIUpr;
    return !text.empty() && units_mapped(unicode_, d.call, text) == text &&
           units_mapped(unicode_, other, text) != text;
  }

  InstalledLibrary library_;
  Session unicode_{1, "enu", XOSTR_CSID_UNICODE};
  // The sessions of kGroupCodePages, in its order.
  std::vector<std::unique_ptr<Session>> group_sessions_ = [] {
    std::vector<std::unique_ptr<Session>> sessions;
    for (const auto &[group, csid] : kGroupCodePages) sessions.push_back(std::make_unique<Session>(1, "enu", csid));
    return sessions;
  }();
};

std::vector<Bytes> double_byte_characters(const QENInfo &info, std::uint8_t group,
                                          const Bytes &prefix) {
  std::vector<Bytes> characters;
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    const auto l = static_cast<std::uint8_t>(lead);
    if (QENINT_is_leadbyte(&l, info.LeadByteTable, group) == 0) continue;
    for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
      Bytes text = prefix;
      text.push_back(l);
      text.push_back(static_cast<std::uint8_t>(trail));
      characters.push_back(text);
    }
  }
  return characters;
}

TEST_F(WholeCharacters, NoDoubleByteCharacterOfACodePageIsCorrupted) {
  for (const CodePage &cp : kDoubleByteCodePages) {
    const Session session(1, "enu", cp.csid);
    const auto characters = double_byte_characters(*session.info(), cp.group, {});
    ASSERT_GT(characters.size(), 1000u) << cp.csid;
    count_corrupted(session.handle(), characters, "CSID " + std::to_string(cp.csid));
  }
}

TEST_F(WholeCharacters, NoDoubleByteCharacterOfVexorIsCorrupted) {
  const Session vexor(1, "enu", XOSTR_CSID_VEXOR);
  for (const CodePage &cp : kDoubleByteCodePages) {
    // In full form in the session as opened, and without the group byte in
    // a copy of it whose optimization group is the code page's.
    QENInfo bare = *vexor.info();
    bare.OptimizationGroup = cp.group;
    const auto full = double_byte_characters(bare, cp.group, {cp.group});
    const auto short_form = double_byte_characters(bare, cp.group, {});
    count_corrupted(vexor.handle(), full, "VEXOR group " + std::to_string(cp.group));
    count_corrupted(xostr::testing::registered_handle(bare), short_form,
                    "bare VEXOR group " + std::to_string(cp.group));
  }
}

TEST_F(WholeCharacters, TheReportedTextsSurvive) {
  const struct {
    const char *what;
    xotSTRCharSet csid;
    int operation;  // 0 upper, 1 lower, 2 strip accents
    Bytes in;
    std::vector<Bytes> acceptable;
  } cases[] = {
      {"katakana whose trail bytes are capitals", 18, 1, {0x83, 0x41, 0x83, 0x43, 0x83, 0x45},
       {{0x83, 0x41, 0x83, 0x43, 0x83, 0x45}}},
      {"a hanzi whose trail byte is a small letter", 27, 0, {0x81, 0x61}, {{0x81, 0x61}}},
      {"a VEXOR katakana", XOSTR_CSID_VEXOR, 1, {0x10, 0x83, 0x41}, {{0x10, 0x83, 0x41}}},
      // a one-byte form cannot take the place of two bytes
      {"a-macron stripped", 27, 2, {0xA8, 0xA1, 'x'}, {{0xA8, 0xA1, 'x'}}},
      // small roman numeral seven: itself, or one of the code page's capitals
      {"small roman seven", 18, 0, {0xFA, 0x46}, {{0xFA, 0x46}, {0xFA, 0x50}, {0x87, 0x5A}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const Session session(1, "enu", c.csid);
    const Bytes got = c.operation == 2 ? stripped(session.handle(), c.in)
                                       : mapped(session.handle(), kDirections[c.operation].call, c.in);
    bool found = false;
    for (const Bytes &ok : c.acceptable) found = found || got == ok;
    EXPECT_TRUE(found) << hex_text(got);
  }
}

// A lead byte followed by a byte below 0x40 (every control byte among
// them) is the unknown character by itself, and the byte after it is
// translated as itself: no line feed is lost.
TEST_F(WholeCharacters, ALeadByteBeforeANonTrailByteStandsAlone) {
  const char16_t unknown = first_unit_of(unicode_.info()->Unkchar);
  for (const CodePage &cp : kDoubleByteCodePages) {
    const Session session(1, "enu", cp.csid);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      const auto l = static_cast<std::uint8_t>(lead);
      if (QENINT_is_leadbyte(&l, session.info()->LeadByteTable, cp.group) == 0) continue;
      for (unsigned next = 0x01; next < 0x40; ++next) {
        const Bytes text = {l, static_cast<std::uint8_t>(next), 'a', 'b'};
        Bytes source = text;
        source.push_back(0);
        char16_t result[16] = {};
        ASSERT_EQ(xoSTRCpyXlate(unicode_.handle(), session.handle(), result, source.data(), 0),
                  XOSTR_OK);
        const Units expected = {unknown, static_cast<char16_t>(next), u'a', u'b'};
        ASSERT_EQ(hex_text(Units(result)), hex_text(expected))
            << "CSID " << cp.csid << " " << hex_text(text);
      }
    }
  }
  // The report: 81 0A 61 62 in code page 932.
  const Session cp932(1, "enu", 18);
  char16_t result[8] = {};
  const std::uint8_t text[] = {0x81, 0x0A, 0x61, 0x62, 0};
  ASSERT_EQ(xoSTRCpyXlate(unicode_.handle(), cp932.handle(), result, text, 0), XOSTR_OK);
  EXPECT_EQ(hex_text(Units(result)), hex_text(Units{unknown, u'\n', u'a', u'b'}));
}

TEST_F(WholeCharacters, AVexorLeadByteBeforeANonTrailByteStandsAlone) {
  const Session vexor(1, "enu", XOSTR_CSID_VEXOR);
  const char16_t unknown = first_unit_of(unicode_.info()->Unkchar);
  for (const CodePage &cp : kDoubleByteCodePages) {
    QENInfo bare = *vexor.info();
    bare.OptimizationGroup = cp.group;
    const struct {
      const char *form;
      xotSTRHStr session;
      Bytes prefix;
    } forms[] = {{"with its group byte", vexor.handle(), {cp.group}},
                 {"bare", xostr::testing::registered_handle(bare), {}}};
    for (const auto &form : forms) {
      const std::uint8_t lead = a_lead_byte(bare, cp.group);
      Bytes source = form.prefix;
      for (const std::uint8_t byte : {lead, std::uint8_t{' '}, std::uint8_t{'?'}, std::uint8_t{'a'},
                                      std::uint8_t{0}})
        source.push_back(byte);
      char16_t result[16] = {};
      ASSERT_EQ(xoSTRCpyXlate(unicode_.handle(), form.session, result, source.data(), 0), XOSTR_OK);
      EXPECT_EQ(hex_text(Units(result)), hex_text(Units{unknown, u' ', u'?', u'a'}))
          << "group " << int{cp.group} << " " << form.form;
    }
  }
}

}  // namespace
}  // namespace xostr::testing
