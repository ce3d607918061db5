// The case, accent and property tables of every character set of the
// default library and every code page of the further libraries, character
// by character, against ICU; and the further libraries' translations.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <cstring>
#include <map>
#include <string>

#include "icu_code_page.h"
#include "installed_library.h"

namespace xostr::testing {
namespace {

struct CharacterSet {
  xotSTRCharSet csid;
  const char *converter;        // nullptr for Unicode and VEXOR
  const char *group = nullptr;  // the further library, nullptr for the default
};

const CharacterSet kSets[] = {
    {160, nullptr},
    {8, "ibm-437_P100-1995"},
    {9, "ibm-850_P100-1995"},
    {2, "ibm-852_P100-1995"},
    {80, "windows-1250"},
    {81, "windows-1251"},
    {82, "windows-1252"},
    {18, "windows-932"},
    {27, "windows-936-2000"},
    {24, "windows-949-2000"},
    {26, "windows-950-2000"},
    {256, nullptr},
    // The further libraries: each holds 437, 850 and 1252 too.
    {1, "ibm-851_P100-1995", "greek"},
    {15, "ibm-869_P100-1995", "greek"},
    {83, "windows-1253", "greek"},
    {82, "windows-1252", "greek"},
    {10, "ibm-855_P100-1995", "cyrillic"},
    {7, "ibm-866_P100-1995", "cyrillic"},
    {81, "windows-1251", "cyrillic"},
    {8, "ibm-437_P100-1995", "cyrillic"},
    {4, "ibm-857_P100-1995", "turkish"},
    {84, "windows-1254", "turkish"},
    {9, "ibm-850_P100-1995", "turkish"},
    {5, "ibm-862_P100-1995", "hebrew"},
    {85, "windows-1255", "hebrew"},
    {6, "ibm-864_X110-1999", "arabic"},
    {86, "windows-1256", "arabic"},
    {16, "windows-874-2000", "thai"},
    {11, "ibm-860_P100-1995", "dos-latin"},
    {12, "ibm-861_P100-1995", "dos-latin"},
    {13, "ibm-863_P100-1995", "dos-latin"},
    {14, "ibm-865_P100-1995", "dos-latin"},
    {18, "windows-932", "cjk"},
    {27, "windows-936-2000", "cjk"},
    {24, "windows-949-2000", "cjk"},
    {26, "windows-950-2000", "cjk"},
    {256, nullptr, "cjk"},
};

// VEXOR's groups in the order in which a character is looked for in them.
const std::pair<char, const char *> kVexorGroups[] = {
    {0x01, "ibm-850_P100-1995"}, {0x03, "ibm-437_P100-1995"}, {0x04, "windows-1250"},
    {0x05, "windows-1251"},      {0x06, "ibm-852_P100-1995"}, {0x07, "windows-1252"},
    {0x10, "windows-932"},       {0x11, "windows-949-2000"},  {0x12, "windows-950-2000"},
    {0x13, "windows-936-2000"},
};

void PrintTo(const CharacterSet &set, std::ostream *out) {
  *out << "CSID " << set.csid << (set.group != nullptr ? " in " : "")
       << (set.group != nullptr ? set.group : "");
}

// The set's characters: their bytes (or, for Unicode, the unit low byte
// first) and the Unicode character, with the bytes each Unicode character
// encodes to. As in the library, the ASCII control bytes are the controls
// of the same number and the user-defined areas (Private Use) are left out.
struct Repertoire {
  std::map<std::string, char32_t> characters;
  std::map<char32_t, std::string> encoded;
};

Repertoire repertoire_of(const CharacterSet &set);

// VEXOR's characters in full form, from the code pages of its groups.
Repertoire vexor_repertoire() {
  Repertoire r;
  for (char c = 0x20; c < 0x7F; ++c) {
    r.characters[std::string(1, c)] = static_cast<char32_t>(c);
    r.encoded[static_cast<char32_t>(c)] = std::string(1, c);
  }
  for (char c = 0x01; c < 0x20; ++c) {
    const std::string full{'\x0F', static_cast<char>(c + 0x20)};
    r.characters[full] = static_cast<char32_t>(c);
    r.encoded[static_cast<char32_t>(c)] = full;
  }
  for (const auto &[group, converter] : kVexorGroups) {
    const Repertoire code_page = repertoire_of({0, converter});
    for (const auto &[bytes, c] : code_page.characters) {
      if (static_cast<unsigned char>(bytes[0]) < 0x80) continue;
      const bool double_byte = group >= 0x10;
      const std::string full = std::string(1, group) +
                               (double_byte && bytes.size() == 1 ? std::string(1, group) : "") +
                               bytes;
      r.characters[full] = c;
      if (code_page.encoded.at(c) == bytes) r.encoded.emplace(c, full);
    }
  }
  return r;
}

Repertoire repertoire_of(const CharacterSet &set) {
  Repertoire r;
  if (set.csid == 256) return vexor_repertoire();
  if (set.converter == nullptr) {
    for (char32_t c = 1; c <= 0xFFFF; ++c) {
      const auto type = u_charType(static_cast<UChar32>(c));
      if (type == U_UNASSIGNED || type == U_SURROGATE || type == U_PRIVATE_USE_CHAR) continue;
      const std::string bytes{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
      r.characters[bytes] = c;
      r.encoded[c] = bytes;
    }
    return r;
  }
  IcuCodePage code_page(set.converter);
  code_page.for_each_character([&](const std::string &bytes, char32_t c) {
    if (c >= 0xE000 && c <= 0xF8FF) return;
    r.characters[bytes] = c;
    const bool control = c < 0x20 || c == 0x7F;
    if (control || code_page.encodes_to(c, bytes)) r.encoded[c] = bytes;
  });
  return r;
}

// What the session's table gives for the character: the result's bytes, or
// nothing when the lookup fails.
std::string lookup(const Session &session, std::uint16_t table_id, const std::string &bytes) {
  std::string text = bytes;
  text.append(2, '\0');
  const auto *at = reinterpret_cast<const std::uint8_t *>(text.data());
  std::uint8_t result[4] = {};
  std::uint16_t size = 4, status = 0;
  QENINT_lookup(&at, 0xFFFF, session.table(table_id), result, &size, &status, session.info(), 0);
  if (status > 3) return {};
  return std::string(reinterpret_cast<const char *>(result), size);
}

// A VEXOR character as a session of optimization group 1 writes it.
std::string short_form(const std::string &full) {
  if (full.size() == 2 && full[0] == '\x01' && static_cast<unsigned char>(full[1]) >= 0x80)
    return full.substr(1);
  return full;
}

// The character a case or accent result names, as the string calls take it:
// a Unicode unit, in a byte session the bytes of the character, in VEXOR
// the character as its session (optimization group 1) writes it.
std::string image_bytes(const CharacterSet &set, const std::string &result) {
  if (set.csid == 256) return short_form(result);
  if (set.csid == 160 || result.empty()) return result.substr(0, 2);
  const std::size_t length = result.size() > 1 && result[1] != '\0' ? 2 : 1;
  return result.substr(0, length);
}

char32_t stripped(char32_t c) {
  UErrorCode error = U_ZERO_ERROR;
  icu::UnicodeString d;
  if (!icu::Normalizer2::getNFDInstance(error)->getDecomposition(static_cast<UChar32>(c), d) ||
      d.length() < 2)
    return c;
  for (int32_t i = 1; i < d.length(); ++i) {
    const auto type = u_charType(d.charAt(i));
    if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK) return c;
  }
  return d.charAt(0);
}

class CharacterTables : public ::testing::TestWithParam<CharacterSet> {
 protected:
  InstalledLibrary library_{GetParam().group};
};

TEST_P(CharacterTables, CaseMappingsAgreeWithIcu) {
  const CharacterSet set = GetParam();
  const Repertoire r = repertoire_of(set);
  const Session session(1, "enu", set.csid);
  for (const std::uint16_t table : {QEN_TABLE_TO_UPPERCASE, QEN_TABLE_TO_LOWERCASE}) {
    for (const auto &[bytes, c] : r.characters) {
      const char32_t mapped = table == QEN_TABLE_TO_UPPERCASE
                                  ? static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)))
                                  : static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
      const auto target = r.encoded.find(mapped);
      const std::string expected =
          image_bytes(set, mapped != c && target != r.encoded.end() ? target->second : bytes);
      // A lookup that finds nothing leaves the character as it is.
      const std::string result = lookup(session, table, bytes);
      ASSERT_EQ(image_bytes(set, result.empty() ? bytes : result), expected)
          << "CSID " << set.csid << " table " << table << " U+" << std::hex
          << static_cast<unsigned>(c);
    }
  }
}

TEST_P(CharacterTables, AccentStrippingAgreesWithIcu) {
  const CharacterSet set = GetParam();
  const Repertoire r = repertoire_of(set);
  const Session session(1, "enu", set.csid);
  for (const auto &[bytes, c] : r.characters) {
    const auto base = r.encoded.find(stripped(c));
    const bool strips = stripped(c) != c && base != r.encoded.end();
    const std::string result = image_bytes(set, lookup(session, QEN_TABLE_STRIP_ACCENTS, bytes));
    const bool zero = result.empty() || result[0] == '\0';
    if (strips)
      ASSERT_EQ(result, image_bytes(set, base->second))
          << "CSID " << set.csid << " U+" << std::hex << static_cast<unsigned>(c);
    else
      ASSERT_TRUE(zero) << "CSID " << set.csid << " U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST_P(CharacterTables, PropertyWordsAgreeWithIcu) {
  const CharacterSet set = GetParam();
  const Repertoire r = repertoire_of(set);
  const Session session(1, "enu", set.csid);
  for (const auto &[bytes, c] : r.characters) {
    const std::string result = lookup(session, QEN_TABLE_PROPERTY, bytes);
    ASSERT_EQ(result.size(), 2u);
    const unsigned word =
        static_cast<unsigned char>(result[0]) | static_cast<unsigned char>(result[1]) << 8;
    const auto u = static_cast<UChar32>(c);
    const auto type = u_charType(u);
    const auto mask = U_MASK(type);
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(u, &error);
    const bool forced = u_hasBinaryProperty(u, UCHAR_IDEOGRAPHIC) || script == USCRIPT_HIRAGANA ||
                        script == USCRIPT_KATAKANA;
    const std::pair<unsigned, bool> bits[] = {
        {0x0002, type == U_CONTROL_CHAR},
        {0x0004, forced},
        {0x0100, static_cast<bool>(u_isxdigit(u))},
        {0x0200, static_cast<bool>(u_hasBinaryProperty(u, UCHAR_LOWERCASE))},
        {0x0400, type == U_DECIMAL_DIGIT_NUMBER},
        {0x0800, (mask & (U_GC_P_MASK | U_GC_S_MASK)) != 0},
        {0x1000, static_cast<bool>(u_isspace(u))},
        {0x4000, static_cast<bool>(u_hasBinaryProperty(u, UCHAR_UPPERCASE))},
    };
    for (const auto &[bit, expected] : bits)
      ASSERT_EQ((word & bit) != 0, expected)
          << "CSID " << set.csid << " U+" << std::hex << static_cast<unsigned>(c) << " bit " << bit;
  }
}

// The case tables of the double-byte sets map whole characters to their
// partners: full-width, Greek, Cyrillic and Roman numeral letters, both
// ways (932's ⅶ FA46 to Ⅶ 875A, never to ⑦ 8746).
TEST(DoubleByteCaseTables, MapWholeCharactersToTheirPartners) {
  const InstalledLibrary library;
  const struct {
    xotSTRCharSet csid;
    const char *upper, *lower;
  } pairs[] = {
      {18, "\x82\x60", "\x82\x81"}, {18, "\x83\x9F", "\x83\xBF"},
      {18, "\x84\x40", "\x84\x70"}, {18, "\x87\x5A", "\xFA\x46"},
      {27, "\xA3\xC1", "\xA3\xE1"}, {27, "\xA6\xA1", "\xA6\xC1"},
      {27, "\xA7\xA1", "\xA7\xD1"}, {27, "\xA2\xF7", "\xA2\xA7"},
      {24, "\xA3\xC1", "\xA3\xE1"}, {24, "\xA5\xC1", "\xA5\xE1"},
      {24, "\xAC\xA1", "\xAC\xD1"}, {24, "\xA5\xB6", "\xA5\xA7"},
      {26, "\xA2\xCF", "\xA2\xE9"}, {26, "\xA3\x44", "\xA3\x5C"},
      {256, "\x10\x82\x60", "\x10\x82\x81"},
  };
  for (const auto &pair : pairs) {
    const Session session(1, "enu", pair.csid);
    const CharacterSet set{pair.csid, pair.csid == 256 ? nullptr : "double-byte"};
    EXPECT_EQ(image_bytes(set, lookup(session, QEN_TABLE_TO_UPPERCASE, pair.lower)), pair.upper)
        << pair.csid;
    EXPECT_EQ(image_bytes(set, lookup(session, QEN_TABLE_TO_LOWERCASE, pair.upper)), pair.lower)
        << pair.csid;
  }
}

// The case tests through the public calls, for every BMP unit from 0x80:
// Unicode's Lowercase and Uppercase properties, so that a letter without
// case (中 한 א ا ก あ) and a titlecase letter (ǅ) are neither; but every
// letter, with case or without, is a letter to xoSTRIsalpha.
TEST(UnicodeCharacterTests, CaseTestsFollowUnicodesCaseProperties) {
  const InstalledLibrary library;
  const Session session(1, "enu", 160);
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::uint16_t unit[2] = {static_cast<std::uint16_t>(c), 0};
    const auto u = static_cast<UChar32>(c);
    ASSERT_EQ(xoSTRIslower(session.handle(), unit) == XOSTR_TRUE,
              static_cast<bool>(u_hasBinaryProperty(u, UCHAR_LOWERCASE)))
        << "U+" << std::hex << static_cast<unsigned>(c);
    ASSERT_EQ(xoSTRIsupper(session.handle(), unit) == XOSTR_TRUE,
              static_cast<bool>(u_hasBinaryProperty(u, UCHAR_UPPERCASE)))
        << "U+" << std::hex << static_cast<unsigned>(c);
    // Marks that Unicode counts as lower case (U+0345) are letters too.
    ASSERT_EQ(xoSTRIsalpha(session.handle(), unit) == XOSTR_TRUE,
              u_isalpha(u) || u_hasBinaryProperty(u, UCHAR_LOWERCASE) ||
                  u_hasBinaryProperty(u, UCHAR_UPPERCASE))
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
  const struct {
    char16_t c;
    bool lower, upper;
  } examples[] = {{u'中', false, false}, {u'한', false, false}, {u'א', false, false},
                  {u'ا', false, false},  {u'ก', false, false},  {u'あ', false, false},
                  {u'ǅ', false, false},  {u'ª', true, false},   {u'ğ', true, false},
                  {u'İ', false, true},   {u'Ａ', false, true},  {u'ａ', true, false}};
  for (const auto &e : examples) {
    const std::uint16_t unit[2] = {e.c, 0};
    EXPECT_EQ(xoSTRIslower(session.handle(), unit) == XOSTR_TRUE, e.lower) << std::hex << +e.c;
    EXPECT_EQ(xoSTRIsupper(session.handle(), unit) == XOSTR_TRUE, e.upper) << std::hex << +e.c;
  }
}

// An unassigned code point between characters that map (U+1FB5 among the
// Greek letters with accents) is neither stripped nor case-mapped.
TEST(UnicodeCharacterTables, UnassignedCodePointsAreLeftAlone) {
  const InstalledLibrary library;
  const Session session(1, "enu", 160);
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (u_charType(static_cast<UChar32>(c)) != U_UNASSIGNED) continue;
    const std::string bytes{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    for (const std::uint16_t table :
         {QEN_TABLE_STRIP_ACCENTS, QEN_TABLE_TO_UPPERCASE, QEN_TABLE_TO_LOWERCASE}) {
      const std::string result = lookup(session, table, bytes);
      ASSERT_TRUE(result.find_first_not_of('\0') == std::string::npos)
          << "U+" << std::hex << static_cast<unsigned>(c) << " table " << table;
    }
  }
}

// A single-byte code page's characters through xoSTRCpyXlate, both ways:
// every character reaches Unicode, every round trip comes back, and the
// vendor's one-way mappings onto characters are written too. (The default library's code
// pages are compared with iconv as well, in xlate_iconv_test.)
TEST_P(CharacterTables, SingleByteTranslationAgreesWithIcu) {
  const CharacterSet set = GetParam();
  if (set.converter == nullptr || IcuCodePage(set.converter).multi_byte())
    GTEST_SKIP() << "not a single-byte code page";
  const Repertoire r = repertoire_of(set);
  const Session code_page(1, "enu", set.csid);
  const Session unicode(1, "enu", 160);
  auto translate = [](const Session &to, const Session &from, std::string text) {
    text.append(2, '\0');
    char result[8] = {};
    EXPECT_EQ(xoSTRCpyXlate(to.handle(), from.handle(), result, text.data(), QEN_XLATE_NOUNKCHAR),
              XOSTR_OK);
    const bool wide = to.info()->CSID == XOSTR_CSID_UNICODE;
    return std::string(result, wide ? (result[0] | result[1]) != 0 ? 2 : 0 : std::strlen(result));
  };
  for (const auto &[bytes, c] : r.characters) {
    const std::string unit{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    ASSERT_EQ(translate(unicode, code_page, bytes), unit)
        << "CSID " << set.csid << " byte " << std::hex << +static_cast<unsigned char>(bytes[0]);
  }
  IcuCodePage vendor(set.converter);
  std::size_t one_way = 0;
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const auto round_trip = r.encoded.find(c);
    std::string expected =
        round_trip != r.encoded.end() ? round_trip->second : vendor.encode_with_one_way(c);
    // Only a character of the set is written: not a byte the set leaves
    // undefined, nor the control bytes whose DOS glyphs the IBM tables write
    // § ¶ • and the like to (text keeps its controls).
    const bool control = expected.size() == 1 && (static_cast<unsigned char>(expected[0]) < 0x20 ||
                                                  expected[0] == 0x7F);
    if (control || !r.characters.contains(expected)) expected.clear();
    if (round_trip == r.encoded.end() && !expected.empty()) ++one_way;
    const std::string unit{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    ASSERT_EQ(translate(code_page, unicode, unit), expected)
        << "CSID " << set.csid << " U+" << std::hex << static_cast<unsigned>(c);
  }
  RecordProperty("one_way", static_cast<int>(one_way));
}

std::string test_name(const ::testing::TestParamInfo<CharacterSet> &info) {
  std::string name = "CSID" + std::to_string(info.param.csid);
  if (info.param.group != nullptr) name += std::string("_") + info.param.group;
  for (char &ch : name)
    if (ch == '-') ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryCharacterSet, CharacterTables, ::testing::ValuesIn(kSets), test_name);

}  // namespace
}  // namespace xostr::testing
