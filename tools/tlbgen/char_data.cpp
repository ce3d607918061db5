/*
 * Asks ICU about one character at a time and keeps no state between calls. The property word is
 * built in two steps: the general category picks the first bits, then the case, space, hex digit
 * and script queries add theirs whatever the category was. The mapping functions give back their
 * argument when there is nothing to map, so a caller can find the characters concerned by
 * comparing.
 */
#include "char_data.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

namespace xostr::tools::tlbgen {

std::uint16_t property_word(char32_t c) {
  const auto u = static_cast<UChar32>(c);
  std::uint16_t word = 0;
  switch (u_charType(u)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
      word = kPropLetter;
      break;
    // A titlecase letter (ǅ) is neither upper nor lower case, as in
    // Unicode's Uppercase and Lowercase properties.
    case U_TITLECASE_LETTER:
      word = kPropLetter | kPropTitle;
      break;
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
      word = kPropLetter | kPropCaseless;
      break;
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
      word = kPropMark;
      break;
    case U_DECIMAL_DIGIT_NUMBER:
      word = kPropDigit;
      break;
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
      word = kPropOtherNumber;
      break;
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
      word = kPropPunct;
      break;
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
      word = kPropPunct | kPropSymbol;
      break;
    case U_CONTROL_CHAR:
      word = kPropControl;
      break;
    default:
      break;
  }
  // Case is Unicode's: a letter without case (中, א, ก) is neither upper nor
  // lower case, while the feminine ordinal ª, the modifier ʰ and the Roman
  // numeral ⅰ are lower case.
  if (u_hasBinaryProperty(u, UCHAR_LOWERCASE)) word |= kPropLower;
  if (u_hasBinaryProperty(u, UCHAR_UPPERCASE)) word |= kPropUpper;
  // These bits come on top of the category's: A ends as letter, upper and hex digit, 0x4101, and a
  // tab as control and space, 0x1002.
  if (u_isspace(u)) word |= kPropSpace;
  if (u_isxdigit(u)) word |= kPropHexDigit;
  UErrorCode error = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(u, &error);
  if (is_ideograph(c) || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA)
    word |= kPropForceBreak;
  return word;
}

char32_t upper_of(char32_t c) {
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}
char32_t lower_of(char32_t c) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

bool is_ideograph(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_IDEOGRAPHIC);
}

// Spacing marks (Mc) do not count here, although property_word gives them kPropMark.
bool is_nonspacing(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

// é decomposes to e and U+0301 and gives e; a Hangul syllable decomposes to letters, not marks,
// and comes back unchanged.
char32_t stripped_of(char32_t c) {
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(error);
  icu::UnicodeString decomposed;
  if (U_FAILURE(error) || !nfd->getDecomposition(static_cast<UChar32>(c), decomposed)) return c;
  const UChar32 base = decomposed.char32At(0);
  // The index counts UTF-16 units, so a character beyond U+FFFF moves it by two.
  for (int32_t i = U16_LENGTH(base); i < decomposed.length();) {
    const UChar32 mark = decomposed.char32At(i);
    if (!is_nonspacing(static_cast<char32_t>(mark))) return c;
    i += U16_LENGTH(mark);
  }
  // A base beyond 16 bits is refused, and so is a decomposition without a mark: the ohm sign
  // U+2126 becomes a lone omega and therefore stays as it is.
  if (base > 0xFFFF || decomposed.length() == U16_LENGTH(base)) return c;
  return static_cast<char32_t>(base);
}

}  // namespace xostr::tools::tlbgen
