// Letters followed by combining marks, through the Unicode sessions of the
// default library: a sequence the tables do not hold is translated as its
// canonical composition, else as its base with each mark by itself, and
// case mapping and the character tests take the base with its marks.
#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "hex_text.h"
#include "installed_library.h"

namespace xostr::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

class MarkedLetters : public ::testing::Test {
 protected:
  Bytes translated(xotSTRCharSet csid, std::u16string text, std::uint16_t flags) {
    const Session target(1, "enu", csid);
    return translated_into(target.handle(), text, flags);
  }
  Bytes translated_into(xotSTRHStr target, std::u16string text, std::uint16_t flags) {
    text.push_back(0);
    std::uint8_t result[128] = {};
    EXPECT_EQ(xoSTRCpyXlate(target, unicode_.handle(), result, text.data(), flags), XOSTR_OK);
    return Bytes(result, result + std::char_traits<char>::length(reinterpret_cast<char *>(result)));
  }

  InstalledLibrary library_;
  Session unicode_{1, "enu", XOSTR_CSID_UNICODE};
};

Bytes bytes_of(const char *text) {
  return Bytes(text, text + std::char_traits<char>::length(text));
}

TEST_F(MarkedLetters, ALetterWithMarksKeepsItsLetterInACodePage) {
  const struct {
    const char *what;
    xotSTRCharSet csid;
    std::u16string text;
    std::uint16_t flags;
    Bytes expected;
  } cases[] = {
      // a + acute is a-acute, which code page 850 holds as 0xA0
      {"carácter", 9, u"cara\u0301cter", 0, bytes_of("car\xA0" "cter")},
      {"Använd", 9, u"Anva\u0308nd", 0, bytes_of("Anv\x84nd")},
      {"Använd in 1252", 82, u"Anva\u0308nd", 0, bytes_of("Anv\xE4nd")},
      // no composite: the base, and the unknown character for the mark
      {"форма̀та", 81, u"форма\u0300та", 0, bytes_of("\xF4\xEE\xF0\xEC\xE0?\xF2\xE0")},
      {"форма̀та, unknown characters left out", 81, u"форма\u0300та", QEN_XLATE_NOUNKCHAR,
       bytes_of("\xF4\xEE\xF0\xEC\xE0\xF2\xE0")},
      // a-diaeresis takes the first mark; the acute after it stays a mark
      {"two marks, one composes", 9, u"a\u0308\u0301b", 0, bytes_of("\x84?b")},
      // the cedilla, which a lacks, does not block the acute of a higher class
      {"a mark that does not block", 9, u"a\u0327\u0301", 0, bytes_of("\xA0?")},
      // a mark of a higher class standing before the acute blocks it
      {"a mark that blocks", 9, u"a\u0315\u0301", 0, bytes_of("a??")},
      {"a precomposed letter and a mark", 9, u"\u00e1\u0301", 0, bytes_of("\xA0?")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hex_text(translated(c.csid, c.text, c.flags)), hex_text(c.expected));
  }
}

// Over every canonical pair of the BMP whose second character is a
// non-spacing mark: a code page that holds the composite gets it from the
// base and mark written apart.
TEST_F(MarkedLetters, EveryCompositeACodePageHoldsIsReachedFromItsParts) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::vector<std::array<char16_t, 3>> pairs;  // base, mark, composite
  for (UChar32 c = 0x80; c <= 0xFFFF; ++c) {
    icu::UnicodeString parts;
    if (!nfc->getRawDecomposition(c, parts) || parts.length() != 2) continue;
    if (nfc->composePair(parts[0], parts[1]) != c) continue;
    const char16_t mark[] = {parts[1], 0};
    const auto *at = reinterpret_cast<const std::uint8_t *>(mark);
    if (QENINT_unicode_isnonspacing(&at, unicode_.info()->UnicodeNSMTable) == 0) continue;
    pairs.push_back({parts[0], parts[1], static_cast<char16_t>(c)});
  }
  ASSERT_GT(pairs.size(), 800u);
  for (const xotSTRCharSet csid : {8, 9, 2, 80, 81, 82, 18, 27, 24, 26}) {
    const Session code_page(1, "enu", csid);
    std::size_t held = 0, missed = 0;
    std::string examples;
    for (const auto &[base, mark, composite] : pairs) {
      const Bytes whole = translated_into(code_page.handle(), std::u16string(1, composite), QEN_XLATE_NOUNKCHAR);
      if (whole.empty()) continue;
      ++held;
      const Bytes apart = translated_into(code_page.handle(), std::u16string{base, mark}, QEN_XLATE_NOUNKCHAR);
      if (apart != whole && ++missed <= 5) examples += " " + hex_text(std::u16string{base, mark});
    }
    EXPECT_EQ(missed, 0u) << "CSID " << csid << " (" << held << " held):" << examples;
  }
}

TEST_F(MarkedLetters, ALetterAndItsMarksCountAsOneCharacter) {
  const Session cp850(1, "enu", 9);
  std::u16string text = u"cácter";
  text.push_back(0);
  std::uint8_t result[8];
  std::fill(std::begin(result), std::end(result), 0xEE);
  ASSERT_EQ(xoSTRnCpyXlate(cp850.handle(), unicode_.handle(), result, text.data(), 3, 0), XOSTR_OK);
  EXPECT_EQ(hex_text(Bytes(result, result + 4)), hex_text(Bytes{'c', 0xA0, 'c', 0xEE}));
}

TEST_F(MarkedLetters, ABaseWithoutATranslationIsOneUnknownCharacter) {
  // An ideograph and a mark: nothing of it reaches code page 850.
  EXPECT_EQ(hex_text(translated(9, u"x\u4E2D\u0301y", 0)), hex_text(bytes_of("x?y")));
  EXPECT_EQ(hex_text(translated(9, u"x\u4E2D\u0301y", QEN_XLATE_NOUNKCHAR)),
            hex_text(bytes_of("xy")));
}

std::u16string mapped(xotSTRHStr session, xotSTATUS (*call)(xotSTRHStr, xotSTRUniStr),
                      std::u16string text) {
  text.push_back(0);
  EXPECT_EQ(call(session, text.data()), XOSTR_OK);
  text.pop_back();
  return text;
}

TEST_F(MarkedLetters, CaseMappingMapsTheBaseAndKeepsItsMarks) {
  const struct {
    xotSTATUS (*call)(xotSTRHStr, xotSTRUniStr);
    std::u16string in, out;
  } cases[] = {
      {&xoSTRIUpr, u"Респу\u0301блика", u"РЕСПУ\u0301БЛИКА"},
      {&xoSTRILwr, u"РЕСПУ\u0301БЛИКА", u"респу\u0301блика"},
      {&xoSTRIUpr, u"e\u0301\u0300t\u00e9", u"E\u0301\u0300T\u00c9"},
      {&xoSTRIUpr, u"\u00e9\u0301", u"\u00c9\u0301"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(hex_text(mapped(unicode_.handle(), c.call, c.in)), hex_text(c.out)) << hex_text(c.in);
  }
}

TEST_F(MarkedLetters, AccentsOfTheBaseAreStrippedAndItsMarksKept) {
  std::u16string text = u"\u00e9\u0301";
  text.push_back(0);
  ASSERT_EQ(xoSTRConv(unicode_.handle(), text.data(), text.data(), XOSTR_CONV_STRIPACC), XOSTR_OK);
  EXPECT_EQ(hex_text(text), hex_text(std::u16string(u"e\u0301") + u'\0'));
}

TEST_F(MarkedLetters, TheCharacterTestsSeeTheBase) {
  const std::u16string lower = u"\u0443\u0301", upper = u"\u0423\u0301\u0300";
  const xotSTRHStr h = unicode_.handle();
  EXPECT_EQ(xoSTRIsalpha(h, lower.c_str()), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIslower(h, lower.c_str()), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIsupper(h, lower.c_str()), XOSTR_OK);
  EXPECT_EQ(xoSTRIsupper(h, upper.c_str()), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIsalnum(h, upper.c_str()), XOSTR_TRUE);
  EXPECT_EQ(xoSTRIspunct(h, upper.c_str()), XOSTR_OK);
}

}  // namespace
}  // namespace xostr::testing
