// Word lists of the locales with their own collation tables, compared pair
// by pair with xoSTREqual and with ICU's collator of the same locale. With
// case and accents ignored (flags 0x0001 | 0x0004) the library's one-pass
// comparison must agree with ICU at primary strength; the words hold no
// contractions or expansions.
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

#include "installed_library.h"

namespace xostr::testing {
namespace {

struct Locale {
  std::uint16_t country;
  const char *language;
  const char *icu_locale;
  std::vector<std::string> words;  // UTF-8
};

const Locale kLocales[] = {
    {46,
     "sve",
     "sv",
     {"zebra", "ål", "äpple", "öra", "ö", "år", "ärlig", "Örebro", "apa", "Zorn", "byxa", "åska",
      "ände", "over", "Ödla", "våg", "yxa"}},
    {358, "fin", "fi", {"zeta", "äiti", "öljy", "Åland", "auto", "yö", "Äänekoski", "kala"}},
    {45,
     "dan",
     "da",
     {"zone", "æble", "ø", "ål", "Ærø", "øl", "ærlig", "åben", "bil", "Zealand", "yder"}},
    {47, "nor", "no", {"zoo", "ære", "ørn", "år", "Øst", "bok", "Ålesund", "ærlig"}},
    {34,
     "esp",
     "es",
     {"nada", "ñandú", "nube", "oso", "Ñu", "niño", "nido", "Núñez", "mano", "año", "anual"}},
    {49,
     "deu",
     "de",
     {"Äpfel", "Apfel", "Bär", "baden", "Zug", "Öl", "Ofen", "über", "Ufer", "Übel", "ähnlich",
      "Ahnung", "Mädchen", "Made"}},
};

void PrintTo(const Locale &locale, std::ostream *out) {
  *out << locale.icu_locale;
}

int sign(int value) {
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}

std::u16string utf16(const std::string &utf8) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  return std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length()));
}

std::string encoded(const char *converter_name, const std::string &utf8) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter *converter = ucnv_open(converter_name, &error);
  const std::u16string units = utf16(utf8);
  char out[128];
  const int32_t n = ucnv_fromUChars(converter, out, sizeof out, units.data(),
                                    static_cast<int32_t>(units.size()), &error);
  ucnv_close(converter);
  return std::string(out, static_cast<std::size_t>(n));
}

int icu_order(UCollator *collator, const std::string &a, const std::string &b) {
  const std::u16string x = utf16(a), y = utf16(b);
  return static_cast<int>(ucol_strcoll(collator, x.data(), static_cast<int32_t>(x.size()), y.data(),
                                       static_cast<int32_t>(y.size())));
}

class LocaleCollation : public ::testing::TestWithParam<Locale> {
 protected:
  InstalledLibrary library_;
};

TEST_P(LocaleCollation, AgreesWithIcuIgnoringCaseAndAccents) {
  const Locale &locale = GetParam();
  UErrorCode error = U_ZERO_ERROR;
  UCollator *collator = ucol_open(locale.icu_locale, &error);
  ASSERT_TRUE(U_SUCCESS(error));
  ucol_setStrength(collator, UCOL_PRIMARY);
  const Session unicode(locale.country, locale.language, 160);
  const Session cp1252(locale.country, locale.language, 82);
  const Session cp850(locale.country, locale.language, 9);
  const std::pair<const Session *, const char *> byte_sessions[] = {{&cp1252, "windows-1252"},
                                                                    {&cp850, "ibm-850_P100-1995"}};
  for (const std::string &a : locale.words) {
    for (const std::string &b : locale.words) {
      const int expected = sign(icu_order(collator, a, b));
      const std::u16string ua = utf16(a) + u'\0', ub = utf16(b) + u'\0';
      std::int16_t got = 9;
      xoSTREqual(unicode.handle(), reinterpret_cast<xotSTRConstUniStr>(ua.data()),
                 reinterpret_cast<xotSTRConstUniStr>(ub.data()), 0x0005, &got);
      EXPECT_EQ(got, expected) << "Unicode, " << locale.icu_locale << ": " << a << " / " << b;
      for (const auto &[session, converter] : byte_sessions) {
        const std::string ba = encoded(converter, a), bb = encoded(converter, b);
        got = 9;
        xoSTREqual(session->handle(), reinterpret_cast<xotSTRConstUniStr>(ba.c_str()),
                   reinterpret_cast<xotSTRConstUniStr>(bb.c_str()), 0x0005, &got);
        EXPECT_EQ(got, expected) << converter << ", " << locale.icu_locale << ": " << a << " / "
                                 << b;
      }
    }
  }
  ucol_close(collator);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleCollation, ::testing::ValuesIn(kLocales),
                         [](const auto &info) { return std::string(info.param.icu_locale); });

TEST(GenericCollation, AccentsFollowTheirLetterAndCaseDecidesLast) {
  const InstalledLibrary library;
  const Session session(1, "enu", 160);
  auto order = [&](const std::string &a, const std::string &b, std::uint16_t flags) {
    const std::u16string ua = utf16(a) + u'\0', ub = utf16(b) + u'\0';
    std::int16_t got = 9;
    xoSTREqual(session.handle(), reinterpret_cast<xotSTRConstUniStr>(ua.data()),
               reinterpret_cast<xotSTRConstUniStr>(ub.data()), flags, &got);
    return got;
  };
  struct Case {
    const char *a, *b;
    std::uint16_t flags;
    int expected;
  };
  const Case cases[] = {
      {"a", "á", 0, -1},     {"á", "b", 0, -1},     {"A", "á", 0, -1},          {"é", "É", 0, -1},
      {"é", "É", 0x0001, 0}, {"e", "é", 0x0004, 0}, {"ábc", "abd", 0x0004, -1}, {"z", "α", 0, -1},
      {"~", "α", 0, 1},      {"Ω", "ω", 0x0001, 0}, {"2", "²", 0, -1},          {"²", "3", 0, -1},
      // Letters no code page of the library holds: ğ after g with an
      // accent weight, İ as I with one; other scripts and ideographs each
      // in a place of their own.
      {"g", "ğ", 0, -1},     {"g", "ğ", 0x0004, 0}, {"ğ", "h", 0x0005, -1},     {"I", "İ", 0, -1},
      {"I", "İ", 0x0005, 0}, {"ș", "ț", 0, -1},     {"ș", "s", 0x0004, 0},      {"ơ", "ư", 0, -1},
      {"א", "ש", 0, -1},     {"香", "高", 0, -1},   {"ə", "f", 0x0005, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(order(c.a, c.b, c.flags), c.expected) << c.a << " / " << c.b << " " << c.flags;
}

// A character as a session of the character set writes it, with two zero
// bytes after it; empty when the code page lacks it.
std::string session_text(const char *converter_name, char16_t unit) {
  std::string text;
  if (converter_name == nullptr) {
    text.assign(reinterpret_cast<const char *>(&unit), sizeof unit);
  } else {
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converter_name, &error);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &error);
    char out[8];
    const int32_t n = ucnv_fromUChars(converter, out, sizeof out, &unit, 1, &error);
    ucnv_close(converter);
    if (U_FAILURE(error)) return {};
    text.assign(out, static_cast<std::size_t>(n));
  }
  return text.append(2, '\0');
}

// The character value a session's lookup keys the character by: the unit,
// or lead << 8 | trail.
unsigned key_of(const std::string &text, bool unicode) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (unicode) return byte(0) | byte(1) << 8;
  return byte(1) != 0 ? byte(0) << 8 | byte(1) : byte(0);
}

struct CjkSession {
  xotSTRCharSet csid;
  const char *converter;  // nullptr: Unicode
  bool every_syllable;    // the table holds every Hangul syllable
  char16_t beyond_room;   // a character the table has no room for
};

void PrintTo(const CjkSession &session, std::ostream *out) {
  *out << session.csid;
}

class CjkCollation : public ::testing::TestWithParam<CjkSession> {
 protected:
  InstalledLibrary library_;
};

// Hangul syllables and ideographs from every part of their blocks, the
// syllables on both sides of the compatibility jamo that sort between two
// initial consonants, and kana. Runs of syllables are computed, jamo are
// squeezed between them, most of the rest is listed. Every pair of
// characters the table holds compares as ICU's root order says, with and
// without case and accents (ICU at tertiary and at primary strength); one
// it has no room for sorts after them, and two such in code order. A
// character beyond the room has the value of its character value in code
// order above a floor, which a character known to be beyond it shows.
TEST_P(CjkCollation, HangulAndIdeographsFollowIcuRootOrder) {
  const Session session(1, "enu", GetParam().csid);
  const bool unicode = GetParam().converter == nullptr;
  const std::string probe = session_text(GetParam().converter, GetParam().beyond_room);
  const std::uint32_t floor =
      ((collation_value(session, probe) >> 16) - (key_of(probe, unicode) >> 14)) << 16;
  UErrorCode error = U_ZERO_ERROR;
  UCollator *collator = ucol_open("", &error);
  ASSERT_TRUE(U_SUCCESS(error));
  std::vector<char16_t> wanted = {0xAC8B, 0xAC8C, 0xB097, 0xB098, 0xD7A3, 0x3131, 0x3132,
                                  0x3134, 0x314E, 0x3042, 0x30AB, 0xFA0E, 0xF900, 0x1100};
  for (char16_t c = 0xAC00; c <= 0xD7A3; c += 37) wanted.push_back(c);
  for (char16_t c = 0x4E00; c <= 0x9FFF; c += 97) wanted.push_back(c);
  for (char16_t c = 0x3400; c <= 0x4DBF; c += 97) wanted.push_back(c);
  struct Character {
    char16_t unit;
    std::string text;
    bool held;
  };
  std::vector<Character> sample;
  std::size_t held_ideographs = 0;
  for (const char16_t c : wanted) {
    const std::string text = session_text(GetParam().converter, c);
    if (text.empty()) continue;  // not in the code page
    const bool held = collation_value(session, text) < floor;
    sample.push_back({c, text, held});
    if (GetParam().every_syllable && c >= 0xAC00 && c <= 0xD7A3) {
      EXPECT_TRUE(held) << std::hex << int(c);
    }
    held_ideographs += (c >= 0x4E00 && c <= 0x9FFF && held) ? 1 : 0;
  }
  EXPECT_GT(held_ideographs, 20u);

  int mismatches = 0;
  for (const std::uint16_t flags : {0x0000, 0x0005}) {
    ucol_setStrength(collator, flags == 0 ? UCOL_TERTIARY : UCOL_PRIMARY);
    for (const Character &a : sample) {
      for (const Character &b : sample) {
        // Two characters beyond the room are in code order, which a
        // comparison without case and accents sees in blocks of 1024.
        if (!a.held && !b.held && flags != 0) continue;
        const int expected = !a.held && !b.held
                                 ? sign(static_cast<int>(key_of(a.text, unicode)) -
                                        static_cast<int>(key_of(b.text, unicode)))
                             : !b.held ? -1
                             : !a.held ? 1
                                       : sign(ucol_strcoll(collator, &a.unit, 1, &b.unit, 1));
        std::int16_t got = 9;
        xoSTREqual(session.handle(), reinterpret_cast<xotSTRConstUniStr>(a.text.data()),
                   reinterpret_cast<xotSTRConstUniStr>(b.text.data()), flags, &got);
        if (got != expected && ++mismatches <= 20)
          ADD_FAILURE() << std::hex << "U+" << int(a.unit) << " / U+" << int(b.unit) << " flags "
                        << flags << ": " << std::dec << got << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  ucol_close(collator);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CjkCollation,
                         ::testing::Values(CjkSession{160, nullptr, true, 0xFFFD},
                                           CjkSession{24, "windows-949-2000", false, 0xD7A3}),
                         [](const auto &info) { return std::to_string(info.param.csid); });

}  // namespace
}  // namespace xostr::testing
