// xoSTRSprintf in both session forms. Formats, outputs and %s strings lie in
// heap blocks of exactly their size, and the 16-bit cases run again at odd
// addresses. Each output block starts filled with a guard unit, so a test
// sees exactly which units a call wrote.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/formatter.h"
#include "unit_text.h"
#include "xostr/xostr.h"

namespace {

using xostr::testing::Form;
using xostr::testing::Session;
using xostr::testing::Text;

constexpr char16_t kGuard = u'~';
constexpr xotSTRSizeT kUnset = 0xBEEF;

struct Result {
  xotSTATUS status;
  xotSTRSizeT count;
  std::u16string output;  // every unit of the output block
};

// Formats `format` with `values` in a session of `form`, into an output
// block of `capacity` units.
template <class... Values>
Result format_in(const Form &form, std::size_t capacity, const std::u16string &format,
                 Values... values) {
  Session session(form.csid);
  Text text(form, format);
  Text out(form, std::u16string(capacity, kGuard), false);
  xotSTRSizeT count = kUnset;
  const xotSTATUS status =
      xoSTRSprintf(session.handle(), &count, out.data(), text.data(), values...);
  return {status, count, out.units()};
}

// What an output block of `capacity` units holds after `text` was written.
std::u16string written(const std::u16string &text, std::size_t capacity) {
  std::u16string out = text + u'\0';
  out.resize(capacity, kGuard);
  return out;
}

constexpr std::size_t kCap = 64;

class UnicodeSprintf : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() { return GetParam(); }
  void expect(const Result &r, const std::u16string &text, std::size_t capacity = kCap) {
    EXPECT_EQ(r.status, text.empty() ? XOSTR_ERR_FAILED : XOSTR_OK);
    EXPECT_EQ(r.count, text.size());
    EXPECT_EQ(r.output, written(text, capacity));
  }
};

TEST_P(UnicodeSprintf, ReadsOneFlagAndZeroAsAWidthDigit) {
  // Every format is given 42 alone; a "|%d" after a directive that does not parse
  // shows that the directive took nothing.
  const struct {
    std::u16string format, text;
  } cases[] = {
      {u"n=%d;", u"n=42;"},
      {u"%05d", u"00042"},      // "0" is a width digit, which the byte formatter reads as its flag
      {u"%-5d|", u"42   |"},
      {u"%+d", u"+42"},
      {u"% d", u" 42"},
      {u"%#x", u"0x2a"},
      {u"%#o", u"052"},
      {u"%5.3d", u"  042"},
      {u"%X", u"2A"},
      {u"%%|%d", u"%%|42"},     // each "%" begins a directive whose type is no letter
      {u"%d%", u"42%"},
      {u"%-+d|%d", u"%-+d|42"}, // a second flag ends the directive
      {u"%0-5d|%d", u"%0-5d|42"}, // "0" is no flag, so "-" cannot follow it
      {u"%q|%d", u"%q|42"},
      {u"%*d|%d", u"%*d|42"},
      {u"%lld|%d", u"%lld|42"},
      {u"%\u0164", u"42"},      // the type letter is the low byte: 0x0164 is "d"
      {u"%\u0135d|%d", u"%\u0135d|42"},  // a digit is a whole unit: 0x0135 is none
      {u"\u00e9%d\u4e00", u"\u00e942\u4e00"},
  };
  for (const auto &c : cases) expect(format_in(form(), kCap, c.format, 42), c.text);
}

TEST_P(UnicodeSprintf, WritesStringsWithWidthAndPrecision) {
  Text s(form(), u"a\u4e00");
  const struct {
    std::u16string format, text;
  } cases[] = {
      {u"%s", u"a\u4e00"},
      {u"%5s", u"   a\u4e00"},
      {u"%-5s|", u"a\u4e00   |"},
      {u"%.1s", u"a"},
      {u"%5.1s", u"    a"},
      {u"%-5.1s|", u"a    |"},
      {u"%-.1s|", u"a|"},
      {u"%.5s", u"a\u4e00"},
      {u"%1s", u"a\u4e00"},
      {u"%-1s|", u"a\u4e00|"},
      {u"%05s", u"   a\u4e00"},   // padded with spaces: the library writes s
      {u"%.0s|", u"|"},
      {u"%5.s", u"   a\u4e00"},   // "." without digits gives a string no precision
      {u"%65538.1s", u" a"},     // the width wraps at 16 bits: 65538 is 2
      {u"%65535s", u"a\u4e00"},  // 65535 is no width at all
  };
  for (const auto &c : cases) expect(format_in(form(), kCap, c.format, s.data()), c.text);
  expect(format_in(form(), kCap, u"[%3s]", static_cast<const void *>(nullptr)), u"[   ]");
}

TEST_P(UnicodeSprintf, WritesCharactersAsOneUnitStrings) {
  const struct {
    std::u16string format;
    int value;
    std::u16string text;
  } cases[] = {
      {u"%c", 0xE9, u"\u00e9"},
      {u"%3c", 0xE9, u"  \u00e9"},
      {u"%-3c|", 0xE9, u"\u00e9  |"},
      {u"%c", 0x1234E9, u"\u34e9"},  // cut to 16 bits
      {u"%c|", 0, u"|"},             // a zero unit is an empty string
      {u"%.0c|", 'x', u"|"},
  };
  for (const auto &c : cases) expect(format_in(form(), kCap, c.format, c.value), c.text);
}

TEST_P(UnicodeSprintf, TakesEachValueAtTheSizeOfItsType) {
  Text s(form(), u"st");
  int target = 7;
  expect(format_in(form(), kCap, u"%d,%ld,%hd", 70000, 0x100000005L, -1), u"4464,5,-1");
  expect(format_in(form(), kCap, u"%Lx|%lu|%u", 0xABCDEF12L, -1L, 65537),
         u"abcdef12|4294967295|1");
  expect(format_in(form(), kCap, u"%.2e|%d", 1234.5, 7), u"1.23e+03|7");
  expect(format_in(form(), kCap, u"%g|%f|%d", 0.5f, 2.25, 3), u"0.5|2.250000|3");
  expect(format_in(form(), kCap, u"%n|%d", &target, 5), u"|5");
  EXPECT_EQ(target, 7);
  expect(format_in(form(), kCap, u"%p|%d", reinterpret_cast<void *>(std::uintptr_t{0x1234}), 9),
         u"0x1234|9");
  expect(format_in(form(), kCap, u"%s|%d", s.data(), 3), u"st|3");
  expect(format_in(form(), kCap, u"%c|%d", 'x', 4), u"x|4");
  // "L" on a real takes a double all the same.
  expect(format_in(form(), kCap, u"%Lf|%d", 2.5, 6), u"2.500000|6");
}

TEST_P(UnicodeSprintf, BoundsLongDirectivesHugeWidthsAndTheWholeOutput) {
  // A numeric conversion's text is cut at 255 bytes.
  expect(format_in(form(), 300, u"%99999d", 42), std::u16string(255, u' '), 300);
  expect(format_in(form(), 300, u"%-99999d|", 42), u"42" + std::u16string(253, u' ') + u"|", 300);
  // Numeric digits are the byte formatter's, which saturates: 65538 does
  // not wrap to 2 as it does for a string.
  expect(format_in(form(), 300, u"%65538d", 42), std::u16string(255, u' '), 300);
  // A directive too long for its area keeps its first units, its prefix and its
  // type letter: the value is still read as 32 bits, and the next directive
  // takes the next value.
  const std::u16string long_directive = u"%-" + std::u16string(300, u'1') + u"ld|%d";
  expect(format_in(form(), 300, long_directive, 0x12345678L, 8),
         u"305419896" + std::u16string(246, u' ') + u"|8", 300);
  // Former fault: a long run of leading zeros pushed the digits that carry
  // the width or precision out of the narrowed directive.
  expect(format_in(form(), kCap, u"%" + std::u16string(300, u'0') + u"7d", 42), u"0000042");
  expect(format_in(form(), kCap, u"%." + std::u16string(300, u'0') + u"5d", 42), u"00042");

  // The whole output stops at 65535 units.
  Text ab(form(), u"ab");
  const Result r = format_in(form(), 65536, u"%60000s%60000s", ab.data(), ab.data());
  EXPECT_EQ(r.status, XOSTR_OK);
  EXPECT_EQ(r.count, 65535);
  EXPECT_EQ(r.output, std::u16string(59998, u' ') + u"ab" + std::u16string(5535, u' ') + u'\0');
  const Result literal = format_in(form(), 65536, std::u16string(70000, u'x'));
  EXPECT_EQ(literal.count, 65535);
  EXPECT_EQ(literal.output, std::u16string(65535, u'x') + u'\0');
}

INSTANTIATE_TEST_SUITE_P(SixteenBitForms, UnicodeSprintf,
                         ::testing::Values(xostr::testing::kUnicodeForm,
                                           xostr::testing::kOddUnicodeForm),
                         xostr::testing::form_name);

class Sprintf : public ::testing::TestWithParam<Form> {
 protected:
  const Form &form() { return GetParam(); }
};

TEST_P(Sprintf, AbsentReferencesFailWithNothingWrittenOrStored) {
  Session session(form().csid);
  Text format(form(), u"x%d");
  Text out(form(), std::u16string(8, kGuard), false);
  const std::u16string untouched = out.units();
  const xotSTRHStr h = session.handle();
  xotSTRSizeT count = kUnset;
  EXPECT_EQ(xoSTRSprintf(0, &count, out.data(), format.data(), 1), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSprintf(h, nullptr, out.data(), format.data(), 1), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSprintf(h, &count, nullptr, format.data(), 1), XOSTR_ERR_FAILED);
  EXPECT_EQ(xoSTRSprintf(h, &count, out.data(), nullptr, 1), XOSTR_ERR_FAILED);
  EXPECT_EQ(count, kUnset);
  EXPECT_EQ(out.units(), untouched);
}

// Random formats from a fixed seed: well-formed directives of the integer
// letters, each given an int, mixed with text that looks like directives but is
// none (stray flags, "*", "%", digits that make huge widths). Whatever the
// format, the output stays inside a block of exactly 65536 units, ends at
// the unit the count names, and the status follows the count.
TEST_P(Sprintf, RandomFormatsStayInsideTheOutput) {
  Session session(form().csid);
  std::mt19937 random(20261221);
  // No "l" or "L": every value passed is an int.
  const std::string junk = "%-+ #0123456789.h*qZ";
  const std::string letters = "diuoxXc";
  const std::string flags = "-+ #0";
  Text out(form(), std::u16string(0x10000, kGuard), false);
  for (int trial = 0; trial < 1500; ++trial) {
    // Each "%" takes at most one value, and 34 are passed.
    std::u16string format;
    int percents = 0;
    while (format.size() < 300 && random() % 12 != 0) {
      if (random() % 2 == 0 && percents < 34) {
        ++percents;
        format += u'%';
        if (random() % 2 == 0) format += static_cast<char16_t>(flags[random() % flags.size()]);
        if (random() % 2 == 0) format += std::u16string(random() % 7 + 1, u'9');
        if (random() % 3 == 0) format += u".7";
        if (random() % 3 == 0) format += u'h';
        format += static_cast<char16_t>(letters[random() % letters.size()]);
      } else {
        const char c = junk[random() % junk.size()];
        if (c == '%' && ++percents > 34) continue;
        format += static_cast<char16_t>(c);
      }
    }
    Text text(form(), format);
    xotSTRSizeT count = kUnset;
    const xotSTATUS status = xoSTRSprintf(session.handle(), &count, out.data(), text.data(), 1, -2,
                                          300, 40000, 65, -32768, 7, 0, 9, 10, 11, 12, 13, 14, 15,
                                          16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                          30, 31, 32, 33, 34);
    ASSERT_NE(count, kUnset);
    EXPECT_EQ(status, count != 0 ? XOSTR_OK : XOSTR_ERR_FAILED);
    EXPECT_EQ(out.unit(count), 0u) << "trial " << trial;
  }
}

TEST_P(Sprintf, AnEmptyResultFailsWithItsCountStored) {
  Text empty(form(), u"");
  int target = 7;
  for (const Result &r : {format_in(form(), 4, u""), format_in(form(), 4, u"%s", empty.data()),
                          format_in(form(), 4, u"%n", &target)}) {
    EXPECT_EQ(r.status, XOSTR_ERR_FAILED);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.output, written(u"", 4));
  }
  EXPECT_EQ(target, 7);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Sprintf, ::testing::ValuesIn(xostr::testing::kForms),
                         xostr::testing::form_name);

// ---- byte sessions ----------------------------------------------------------

std::string formatter_text(const char *format, ...) {
  std::vector<char> area(70000);
  va_list args;
  va_start(args, format);
  const std::size_t n = xostr::platform::format_arguments(area.data(), area.size(), format, &args);
  va_end(args);
  return std::string(area.data(), n);
}

std::u16string widened(const std::string &bytes) {
  std::u16string out;
  for (unsigned char b : bytes) out += static_cast<char16_t>(b);
  return out;
}

// The byte session writes what the formatter writes, into an output block of
// exactly that text and its terminator.
template <class... Values>
void expect_formatter_text(const char *format, Values... values) {
  const std::string text = formatter_text(format, values...);
  const Result r =
      format_in(xostr::testing::kByteForm, text.size() + 1, widened(format), values...);
  EXPECT_EQ(r.status, XOSTR_OK) << format;
  EXPECT_EQ(r.count, text.size()) << format;
  EXPECT_EQ(r.output, widened(text) + u'\0') << format;
}

TEST(ByteSprintf, WritesWhatTheFormatterWrites) {
  Text s(xostr::testing::kByteForm, u"ab");
  int target = 7;
  expect_formatter_text("n=%d;", 42);
  expect_formatter_text("%-+5d|%s|%c|%lx|%.2f|%%|%q", 7, s.data(), 'z', 0xBEEFL, 3.14159);
  expect_formatter_text("%05d|%#o|% d|%-+ #0x|%hd", 42, 8, 3, 255, 70000);
  expect_formatter_text("%n%p|%Lu|%e", &target, static_cast<void *>(&target), -1L, 0.25);
  expect_formatter_text("%300d", 1);
  EXPECT_EQ(target, 7);
  // Unlike a Unicode session, "%%" is one "%" and flags combine freely.
  EXPECT_EQ(formatter_text("%%|%-+d", 4), "%|+4");
}

TEST(ByteSprintf, TheWholeOutputStopsAt65535Bytes) {
  const Result r = format_in(xostr::testing::kByteForm, 65536, u"%60000d%60000d", 1, 2);
  EXPECT_EQ(r.status, XOSTR_OK);
  EXPECT_EQ(r.count, 65535);
  EXPECT_EQ(r.output, std::u16string(59999, u' ') + u"1" + std::u16string(5535, u' ') + u'\0');
}

}  // namespace
