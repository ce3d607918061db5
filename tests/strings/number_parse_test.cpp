// Number parsing, run through both string forms and at an odd address for
// the 16-bit form. Texts and separators sit in blocks of exactly their size,
// so a parse that reads past a terminator, or a copy into the 256-byte
// working buffer that runs past it, is caught by the sanitizer build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "unit_text.h"

namespace xostr::testing {
namespace {

std::string show(const std::u16string &s) { return ::testing::PrintToString(s); }

constexpr double kInf = std::numeric_limits<double>::infinity();

class NumberParsing : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() const { return GetParam(); }

  int16_t atoi(const std::u16string &s) {
    Text text(form(), s);
    int16_t value = 0x5A5A;
    EXPECT_EQ(xoSTRAtoi(session_.handle(), text.data(), &value), XOSTR_OK);
    return value;
  }
  int32_t atol(const std::u16string &s) {
    Text text(form(), s);
    int32_t value = 0x5A5A5A5A;
    EXPECT_EQ(xoSTRAtol(session_.handle(), text.data(), &value), XOSTR_OK);
    return value;
  }
  // The separator is one unit of its own block, unterminated.
  double atof(const std::u16string &s, char16_t separator = u'.') {
    Text text(form(), s);
    Text sep(form(), std::u16string(1, separator), false);
    double value = -12345.0;
    EXPECT_EQ(xoSTRAtof(session_.handle(), text.data(), &value, sep.data()), XOSTR_OK);
    return value;
  }

  Session session_{GetParam().csid};
};

// Compares reals exactly, the sign of 0 included.
void expect_real(double actual, double expected) {
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << actual;
}

TEST_P(NumberParsing, IntegersTakeOneSignAndWrapAroundIn32Bits) {
  const struct {
    std::u16string text;
    int16_t atoi;
    int32_t atol;
  } cases[] = {
      {u"  -42abc", -42, -42},
      {u"+7", 7, 7},
      {u"007", 7, 7},
      {u"abc", 0, 0},
      {u"", 0, 0},
      {u"12 34", 12, 12},
      {u"- 5", 0, 0},  // the sign must touch the digits
      {u"+-5", 0, 0},  // one sign only
      {u"70000", 4464, 70000},
      {u"-70000", -4464, -70000},
      {u"32768", -32768, 32768},
      {u"2147483647", -1, 2147483647},
      {u"2147483648", 0, INT32_MIN},
      {u"-2147483648", 0, INT32_MIN},
      {u"4294967297", 1, 1},
      {u"99999999999", -6145, 1215752191},  // several wraps
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text));
    EXPECT_EQ(atoi(c.text), c.atoi);
    EXPECT_EQ(atol(c.text), c.atol);
  }
}

TEST_P(NumberParsing, IntegersSkipSpacesAndTabsRealsEveryWhiteSpace) {
  const struct {
    std::u16string text;
    int32_t integer;
    double real;
  } cases[] = {
      {u" \t 5", 5, 5.0},
      {u"\n5", 0, 5.0},
      {u"\v\f\r5", 0, 5.0},
      {u"\t\n -5", 0, -5.0},
      {u"\u00a05", 0, 0.0},  // no-break space is not white space
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text));
    EXPECT_EQ(atoi(c.text), c.integer);
    EXPECT_EQ(atol(c.text), c.integer);
    expect_real(atof(c.text), c.real);
  }
}

TEST_P(NumberParsing, RealIsTheLongestDecimalPrefix) {
  const struct {
    std::u16string text;
    double value;
  } cases[] = {
      {u"3.25", 3.25},
      {u"-.5", -0.5},
      {u"+2.5", 2.5},
      {u"5.", 5.0},
      {u"1..5", 1.0},
      {u"2.5e3x", 2500.0},
      {u"1E-2", 0.01},
      {u"1e", 1.0},
      {u"1e+", 1.0},
      {u"1e-x", 1.0},
      {u"-0", -0.0},
      {u"1e-310", 1e-310},  // subnormal, still in range
      // nothing that forms a number
      {u".", 0.0},
      {u"+", 0.0},
      {u"-", 0.0},
      {u"--5", 0.0},
      {u"inf", 0.0},
      {u"nan", 0.0},
      {u"0x1p3", 0.0},
      // out of range: infinity and 0, with the sign of the text
      {u"1e400", kInf},
      {u"-1e400", -kInf},
      {u"100e307", kInf},
      {u"1e99999999999999999999", kInf},
      {u"1e-400", 0.0},
      {u"-1e-400", -0.0},
      {u"1000e-327", 0.0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text));
    expect_real(atof(c.text), c.value);
  }
}

TEST_P(NumberParsing, SeparatorAndDotAreBothTheDecimalPoint) {
  const struct {
    std::u16string text;
    char16_t separator;
    double value;
  } cases[] = {
      {u"3,25", u',', 3.25},
      {u"3,25", u'.', 3.0},
      {u"1.5", u',', 1.5},
      {u"1,5e1", u',', 15.0},
      {u"1,5,5", u',', 1.5},
      {u"3\u00b725", u'\u00b7', 3.25},  // a separator outside ASCII
      {u"1.5", u'\0', 1.5},              // 0 replaces nothing
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " separator " + show(std::u16string(1, c.separator)));
    expect_real(atof(c.text, c.separator), c.value);
  }
}

TEST_P(NumberParsing, NoMoreThan255CharactersAreRead) {
  const std::u16string digits = u"1" + std::u16string(299, u'0');
  expect_real(atof(digits), 1e254);

  // A byte string is read where it lies by the integer calls, whole; every
  // other text goes through the working buffer and is cut after 255.
  const bool in_place = form().width == 1;
  const std::u16string late = std::u16string(290, u'0') + u"12345";
  EXPECT_EQ(atol(late), in_place ? 12345 : 0);

  const std::u16string last_seen = std::u16string(254, u' ') + u"7";
  const std::u16string first_unseen = std::u16string(255, u' ') + u"7";
  EXPECT_EQ(atol(last_seen), 7);
  expect_real(atof(last_seen), 7.0);
  EXPECT_EQ(atol(first_unseen), in_place ? 7 : 0);
  expect_real(atof(first_unseen), 0.0);
}

TEST_P(NumberParsing, EachCallReadsOnlyItsOwnText) {
  // The working buffer still holds the longer text of the call before.
  expect_real(atof(u"123456.75"), 123456.75);
  expect_real(atof(u"7"), 7.0);
  EXPECT_EQ(atol(u"987654"), 987654);
  EXPECT_EQ(atol(u"8"), 8);
}

INSTANTIATE_TEST_SUITE_P(BothForms, NumberParsing, ::testing::ValuesIn(kForms), form_name);

// Cases where a 16-bit unit and its low byte read differently.
using UnicodeNumberParsing = NumberParsing;

TEST_P(UnicodeNumberParsing, TheFirstUnitOutsideAsciiEndsTheText) {
  const struct {
    std::u16string text;
    int32_t integer;
    double real;
  } cases[] = {
      {u"12\u00b23", 12, 12.0},
      {u"1\u01312", 1, 1.0},  // low byte '1'
      {u"1\u012e5", 1, 1.0},  // low byte '.'
      {u"2.5\u00e9", 2, 2.5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text));
    EXPECT_EQ(atol(c.text), c.integer);
    expect_real(atof(c.text), c.real);
  }
}

TEST_P(UnicodeNumberParsing, TheSeparatorIsMatchedAsAWholeUnit) {
  const struct {
    std::u16string text;
    char16_t separator;
    double value;
  } cases[] = {
      {u"3\u066b25", u'\u066b', 3.25},
      {u"3\u012c25", u'\u012c', 3.25},
      {u"3,25", u'\u012c', 3.0},  // ',' is only the separator's low byte
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(show(c.text) + " separator " + show(std::u16string(1, c.separator)));
    expect_real(atof(c.text, c.separator), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(UnicodeForms, UnicodeNumberParsing,
                         ::testing::Values(kUnicodeForm, kOddUnicodeForm), form_name);

TEST(NumberParsingRefusal, AnAbsentSessionOrReferenceStoresNothing) {
  Session session(kCp850);
  Text text(kByteForm, u"42");
  Text sep(kByteForm, u".", false);
  const xotSTRHStr h = session.handle();
  int16_t i = 0x5A5A;
  int32_t l = 0x5A5A5A5A;
  double d = -12345.0;

  EXPECT_EQ(xoSTRAtoi(0, text.data(), &i), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtoi(h, nullptr, &i), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtoi(h, text.data(), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtol(0, text.data(), &l), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtol(h, nullptr, &l), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtol(h, text.data(), nullptr), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtof(0, text.data(), &d, sep.data()), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtof(h, nullptr, &d, sep.data()), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtof(h, text.data(), nullptr, sep.data()), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRAtof(h, text.data(), &d, nullptr), XOSTR_ERR_FAILED);

  EXPECT_EQ(i, 0x5A5A);
  EXPECT_EQ(l, 0x5A5A5A5A);
  EXPECT_EQ(d, -12345.0);
}

}  // namespace
}  // namespace xostr::testing
