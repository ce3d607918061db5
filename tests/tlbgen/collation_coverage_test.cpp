// Every character has a collation value of its own: no two distinct
// characters of the BMP, or of the Chinese and Korean code pages, compare
// equal at full strength, whatever room the tables have. The Latin, Greek
// and Cyrillic letters follow ICU's root order at primary strength (flags
// 0x0005), except the letters ICU expands into more than one (æ sorts as
// a e): a single pass gives each character one place of its own.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <string>
#include <vector>

#include "icu_code_page.h"
#include "installed_library.h"

namespace xostr::testing {
namespace {

struct CharacterSession {
  xotSTRCharSet csid;
  const char *converter;  // nullptr: Unicode
};

void PrintTo(const CharacterSession &set, std::ostream *out) {
  *out << "CSID " << set.csid;
}

bool assigned(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type != U_UNASSIGNED && type != U_SURROGATE && type != U_PRIVATE_USE_CHAR;
}

std::string unicode_text(char32_t c) {
  return std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8), '\0', '\0'};
}

// Every character of the set as a string of its session, with the
// terminator.
std::vector<std::string> characters_of(const CharacterSession &set) {
  std::vector<std::string> texts;
  if (set.converter == nullptr) {
    for (char32_t c = 1; c <= 0xFFFF; ++c)
      if (assigned(c)) texts.push_back(unicode_text(c));
    return texts;
  }
  IcuCodePage code_page(set.converter);
  code_page.for_each_character([&](const std::string &bytes, char32_t c) {
    if (assigned(c)) texts.push_back(bytes + std::string(2, '\0'));
  });
  return texts;
}

int compare(const Session &session, const std::string &a, const std::string &b,
            std::uint16_t flags) {
  std::int16_t got = 9;
  EXPECT_EQ(xoSTREqual(session.handle(), reinterpret_cast<xotSTRConstUniStr>(a.data()),
                       reinterpret_cast<xotSTRConstUniStr>(b.data()), flags, &got),
            XOSTR_OK);
  return got;
}

std::string hex(const std::string &text) {
  std::string out;
  char digits[4];
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(text[i]));
    out += digits;
  }
  return out;
}

class CollationCoverage : public ::testing::TestWithParam<CharacterSession> {
 protected:
  InstalledLibrary library_;
};

// Printable ASCII has built-in values; every other character is put in the
// order of its table value; each value must be its own and each character
// must compare above the one before it, which makes every character of the
// set compare unequal to every other. (A byte session would go on to the
// trail byte of two characters of one value.)
TEST_P(CollationCoverage, NoTwoCharactersCompareEqual) {
  const Session session(1, "enu", GetParam().csid);
  std::vector<std::pair<std::uint32_t, std::string>> texts;
  for (const std::string &text : characters_of(GetParam())) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 0x20 && first < 0x80 && (GetParam().converter != nullptr || text[1] == 0))
      continue;
    texts.emplace_back(collation_value(session, text) & 0xFFFF3FFF, text);
  }
  ASSERT_GT(texts.size(), 10000u);
  std::sort(texts.begin(), texts.end());
  int unordered = 0;
  for (std::size_t i = 1; i < texts.size(); ++i)
    if ((texts[i - 1].first == texts[i].first ||
         compare(session, texts[i - 1].second, texts[i].second, 0) != -1) &&
        ++unordered <= 20)
      ADD_FAILURE() << hex(texts[i - 1].second) << " / " << hex(texts[i].second);
  EXPECT_EQ(unordered, 0);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CollationCoverage,
                         ::testing::Values(CharacterSession{160, nullptr},
                                           CharacterSession{27, "windows-936-2000"},
                                           CharacterSession{24, "windows-949-2000"},
                                           CharacterSession{26, "windows-950-2000"}),
                         [](const auto &info) { return std::to_string(info.param.csid); });

// Whether ICU's root order gives the character more than one primary
// weight.
bool expands(UCollator *collator, char16_t unit) {
  UErrorCode error = U_ZERO_ERROR;
  UCollationElements *elements = ucol_openElements(collator, &unit, 1, &error);
  int primaries = 0;
  for (int32_t order = ucol_next(elements, &error); order != UCOL_NULLORDER && U_SUCCESS(error);
       order = ucol_next(elements, &error))
    primaries += ucol_primaryOrder(order) != 0 ? 1 : 0;
  ucol_closeElements(elements);
  return primaries > 1;
}

TEST(CollationCoverage, LatinGreekAndCyrillicLettersFollowIcuRootOrderAtPrimaryStrength) {
  const InstalledLibrary library;
  const Session session(1, "enu", 160);
  UErrorCode error = U_ZERO_ERROR;
  UCollator *collator = ucol_open("", &error);
  ASSERT_TRUE(U_SUCCESS(error));
  ucol_setStrength(collator, UCOL_PRIMARY);
  std::vector<char16_t> letters;
  std::size_t expansions = 0;
  for (char32_t c = 0x41; c <= 0xFFFF; ++c) {
    const auto u = static_cast<UChar32>(c);
    if (!assigned(c) || !u_isalpha(u)) continue;
    const UScriptCode script = uscript_getScript(u, &error);
    if (script != USCRIPT_LATIN && script != USCRIPT_GREEK && script != USCRIPT_CYRILLIC) continue;
    if (expands(collator, static_cast<char16_t>(c))) {
      ++expansions;
      continue;
    }
    letters.push_back(static_cast<char16_t>(c));
  }
  ASSERT_GT(letters.size(), 1500u);
  EXPECT_LT(expansions, 200u);
  std::stable_sort(letters.begin(), letters.end(), [&](char16_t a, char16_t b) {
    return ucol_strcoll(collator, &a, 1, &b, 1) == UCOL_LESS;
  });
  // Along ICU's order each step is a rise or a tie; a table that agrees at
  // every step agrees on every pair.
  int mismatches = 0;
  for (std::size_t i = 1; i < letters.size(); ++i) {
    const char16_t a = letters[i - 1], b = letters[i];
    const int expected = ucol_strcoll(collator, &a, 1, &b, 1) == UCOL_LESS ? -1 : 0;
    const int got = compare(session, unicode_text(a), unicode_text(b), 0x0005);
    if (got != expected && ++mismatches <= 20)
      ADD_FAILURE() << std::hex << "U+" << int(a) << " / U+" << int(b) << ": " << got
                    << ", ICU " << expected;
  }
  EXPECT_EQ(mismatches, 0);
  ucol_close(collator);
}

}  // namespace
}  // namespace xostr::testing
