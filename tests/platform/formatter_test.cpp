// The byte formatter, checked against the C library's snprintf wherever
// both define the text, and on its own where the text is ours: the cuts to
// 16 and 32 bits, p, n, directives that do not parse, and the bounded area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/formatter.h"

namespace {

using xostr::platform::format_arguments;

constexpr std::size_t kWide = 8192;

// Our text for `format` and the values after it, in an area of `capacity`
// bytes held in a heap block of exactly that size.
std::string ours_in(std::size_t capacity, const char *format, ...) {
  std::unique_ptr<char[]> area(new char[capacity == 0 ? 1 : capacity]);
  va_list args;
  va_start(args, format);
  char *out = capacity == 0 ? nullptr : area.get();
  const std::size_t n = format_arguments(out, capacity, format, &args);
  va_end(args);
  if (capacity == 0) return std::string();
  EXPECT_EQ(std::strlen(area.get()), n) << format;
  return std::string(area.get(), n);
}

// Our text and the C library's for the same values. "L" means a 32-bit
// value to us and a long double to C, so C is given "l" instead.
struct Texts {
  std::string ours, theirs;
};

Texts both(const char *format, ...) {
  std::string c_format = format;
  for (char &c : c_format)
    if (c == 'L') c = 'l';
  std::vector<char> a(kWide), b(kWide);
  va_list args, copy;
  va_start(args, format);
  va_copy(copy, args);
  const std::size_t n = format_arguments(a.data(), a.size(), format, &args);
  const int m = std::vsnprintf(b.data(), b.size(), c_format.c_str(), copy);
  va_end(copy);
  va_end(args);
  return {std::string(a.data(), n), std::string(b.data(), static_cast<std::size_t>(m))};
}

// Whether the last integer conversion of `format` is d or i.
bool is_signed(const char *format) {
  const std::string f = format;
  const char type = f[f.find_last_of("diouxX")];
  return type == 'd' || type == 'i';
}

TEST(Formatter, SixteenBitIntegersMatchTheCLibrary) {
  const char *formats[] = {
      "%d",    "%i",     "%5d",    "%-5d|",  "%05d",    "%+d",    "% d",   "%+ d",
      "% +5d", "%.3d",   "%8.3d",  "%-8.3d", "%08.3d",  "%.0d",   "%+.0d", "%5.0d",
      "%-05d", "%0-5d",  "%00005d", "%-+6d", "%hd",     "%+08hd", "%.d",   "%1d",
      "%u",    "%+u",    "% u",    "%x",     "%X",      "%#x",    "%#X",   "%#08x",
      "%-#8x", "%#.0x",  "%o",     "%#o",    "%#.0o",   "%#5.3o", "%#.6o", "%hu",
      "%12.7X", "%#-12.7x", "%.0u",
  };
  const int signed_values[] = {0, 1, -1, 42, -42, 255, 4096, 32767, -32768};
  const int unsigned_values[] = {0, 1, 8, 42, 255, 4096, 32767, 32768, 65535};
  for (const char *format : formats) {
    for (int v : is_signed(format) ? signed_values : unsigned_values) {
      const Texts t = both(format, v);
      EXPECT_EQ(t.ours, t.theirs) << format << " with " << v;
    }
  }
}

TEST(Formatter, ThirtyTwoBitIntegersMatchTheCLibrary) {
  const char *formats[] = {"%ld", "%li",   "%+ld",  "% 12ld", "%-12ld|", "%012ld", "%.10ld",
                           "%Ld", "%lu",   "%lx",   "%lX",    "%#lx",    "%lo",    "%#lo",
                           "%Lx", "%#14.10lX", "%.0lu"};
  const long signed_values[] = {0, -1, 65536, -65537, 123456789, 2147483647L, -2147483647L - 1};
  const long unsigned_values[] = {0, 1, 65536, 0x7FFFFFFFL, 0x80000000L, 0xDEADBEEFL, 0xFFFFFFFFL};
  for (const char *format : formats) {
    for (long v : is_signed(format) ? signed_values : unsigned_values) {
      const Texts t = both(format, v);
      EXPECT_EQ(t.ours, t.theirs) << format << " with " << v;
    }
  }
}

TEST(Formatter, IntegersAreCutToTheSizeOfTheirPrefix) {
  const struct {
    const char *format;
    int value;
    const char *text;
  } shorts[] = {
      {"%d", 70000, "4464"},     {"%d", 40000, "-25536"}, {"%i", 65535, "-1"},
      {"%hd", 0x18000, "-32768"}, {"%u", -1, "65535"},     {"%x", 0x12345, "2345"},
      {"%o", -1, "177777"},       {"%+u", 65536, "0"},     {"%#X", -16, "0XFFF0"},
  };
  for (const auto &c : shorts) EXPECT_EQ(ours_in(64, c.format, c.value), c.text) << c.format;

  const struct {
    const char *format;
    long value;
    const char *text;
  } longs[] = {
      {"%ld", 0x1FFFFFFFFL, "-1"},
      {"%lx", 0x123456789L, "23456789"},
      {"%Lu", -1L, "4294967295"},
      {"%ld", 0x180000000L, "-2147483648"},
  };
  for (const auto &c : longs) EXPECT_EQ(ours_in(64, c.format, c.value), c.text) << c.format;
}

TEST(Formatter, CharactersAndStringsMatchTheCLibrary) {
  for (const char *format : {"%c", "%3c", "%-3c|", "%.0c"}) {
    const Texts t = both(format, 'A');
    EXPECT_EQ(t.ours, t.theirs) << format;
  }
  for (const char *format : {"%s", "%8s", "%-8s|", "%.2s", "%8.3s", "%-8.3s|", "%.0s|", "%2s",
                             "%.10s"}) {
    const Texts t = both(format, "hello");
    EXPECT_EQ(t.ours, t.theirs) << format;
  }
  const Texts empty = both("[%5s]", "");
  EXPECT_EQ(empty.ours, empty.theirs);
}

TEST(Formatter, StringsReadNoFurtherThanThePrecisionOrTheTerminator) {
  // Three bytes and no terminator, in a block of exactly that size: a
  // precision of 3 must not look at a fourth byte.
  std::unique_ptr<char[]> unterminated(new char[3]{'a', 'b', 'c'});
  EXPECT_EQ(ours_in(64, "%.3s|", unterminated.get()), "abc|");
  EXPECT_EQ(ours_in(64, "%.2s|", unterminated.get()), "ab|");
  // A precision beyond the terminator stops at it.
  std::unique_ptr<char[]> shorter(new char[2]{'x', 0});
  EXPECT_EQ(ours_in(64, "%.100s|", shorter.get()), "x|");
  // An absent string is empty.
  EXPECT_EQ(ours_in(64, "[%s][%3s]", static_cast<const char *>(nullptr),
                    static_cast<const char *>(nullptr)),
            "[][   ]");
}

TEST(Formatter, AZeroCharacterIsOneByteWritten) {
  char area[8];
  std::memset(area, '~', sizeof area);
  auto run = [&](const char *format, ...) {
    va_list args;
    va_start(args, format);
    const std::size_t n = format_arguments(area, sizeof area, format, &args);
    va_end(args);
    return n;
  };
  EXPECT_EQ(run("a%cb", 0), 3u);
  EXPECT_EQ(std::string(area, 4), std::string("a\0b\0", 4));
}

TEST(Formatter, RealsMatchTheCLibrary) {
  const char *formats[] = {
      "%e",     "%E",     "%f",      "%g",     "%G",     "%.0e",   "%#.0e",  "%.0f",
      "%#.0f",  "%10.3f", "%-10.3f|", "%010.3f", "%+f",   "% f",    "%+e",    "%.3g",
      "%#.3g",  "%#g",    "%.10g",   "%.0g",   "%#.0g",  "%12.4E", "%-+14.3e|", "%.20f",
      "%.40e",  "%.17g",  "%#.17G",  "%08g",   "%+010.2E", "%.1g", "%.2g",
  };
  const double values[] = {0.0,      -0.0,    1.0,       -1.5,    0.1,     123456.789,
                           1e-5,     1e-4,    0.0001234, 99999.5, 1e300,
                           -2.5e-300, 9.9999995, 5e-324,  1.7976931348623157e308,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const char *format : formats) {
    for (double v : values) {
      const Texts t = both(format, v);
      EXPECT_EQ(t.ours, t.theirs) << format << " with " << v;
    }
  }
}

TEST(Formatter, AlternateGeneralFormKeepsItsZerosWhenRoundingCarries) {
  // 999999.5 rounds to 1e+06 at 6 significant digits, so "%#g" takes the
  // scientific form with 5 digits after the point, and "#" keeps them. (The
  // C library of this host drops them here, so it is no reference.)
  EXPECT_EQ(ours_in(64, "%g|%#g|%#.3g", 999999.5, 999999.5, 999.5), "1e+06|1.00000e+06|1.00e+03");
}

TEST(Formatter, RealsStayExactPastTheirLastSignificantDigit) {
  // Digits this far out are written as zeros without being converted; the
  // text must still be the C library's to the last digit.
  const struct {
    const char *format;
    double value;
  } cases[] = {
      {"%.1500f", 5e-324},        {"%.1200f", 0.1},       {"%.1300e", 0.1},
      {"%.1300e", 5e-324},        {"%#.1500g", 0.1},      {"%.1500g", 0.1},
      {"%#.1400G", 1e-300},       {"%-1600.1200f|", 2.5}, {"%.2000g", 1.7976931348623157e308},
  };
  for (const auto &c : cases) {
    const Texts t = both(c.format, c.value);
    EXPECT_EQ(t.ours, t.theirs) << c.format;
  }
}

TEST(Formatter, AddressesAreHexWithZeroX) {
  const void *a = reinterpret_cast<const void *>(std::uintptr_t{0x1234abcd});
  EXPECT_EQ(ours_in(64, "%p", a), "0x1234abcd");
  EXPECT_EQ(ours_in(64, "[%12p]", a), "[  0x1234abcd]");
  EXPECT_EQ(ours_in(64, "[%-12p]", a), "[0x1234abcd  ]");
  EXPECT_EQ(ours_in(64, "%p", static_cast<const void *>(nullptr)), "0x0");
}

TEST(Formatter, CountConversionTakesAnAddressAndWritesNothing) {
  int target = 7;
  short small = 9;
  EXPECT_EQ(ours_in(64, "a%nb%hnc%ln|%d", &target, &small, &target, 5), "abc|5");
  EXPECT_EQ(target, 7);
  EXPECT_EQ(small, 9);
}

TEST(Formatter, DirectivesThatDoNotParseAreWrittenAndTakeNoValue) {
  // Every format ends in "|%d" and is given 42 alone: the 42 shows that the
  // directive before it took nothing.
  const struct {
    const char *format, *text;
  } cases[] = {
      {"%q|%d", "%q|42"},     {"%*d|%d", "%*d|42"},   {"%.*d|%d", "%.*d|42"},
      {"%lld|%d", "%lld|42"}, {"%hhd|%d", "%hhd|42"}, {"%5%d", "%542"},
      {"%-+ #0|%d", "%-+ #0|42"}, {"%%|%d", "%|42"},  {"%5.2|%d", "%5.2|42"},
  };
  for (const auto &c : cases) EXPECT_EQ(ours_in(64, c.format, 42), c.text) << c.format;
  // A prefix on a real is accepted and ignored: the value is still a double.
  EXPECT_EQ(ours_in(64, "%lf|%Lg|%hd", 0.5, 2.0, 3), "0.500000|2|3");
  // The format ending inside a directive.
  for (const char *format : {"%", "x%", "%5", "%-", "%.", "%l", "%5.3h"})
    EXPECT_EQ(ours_in(64, format), format);
}

TEST(Formatter, NeverWritesPastTheCapacity) {
  // Each area is a heap block of exactly the capacity.
  EXPECT_EQ(ours_in(0, "%d", 12345), "");
  EXPECT_EQ(ours_in(1, "%d", 12345), "");
  EXPECT_EQ(ours_in(4, "%d", 12345), "123");
  EXPECT_EQ(ours_in(4, "ab%s", "cdef"), "abc");
  EXPECT_EQ(ours_in(5, "%-8d|", 7), "7   ");
  EXPECT_EQ(ours_in(3, "%.2f", 3.14159), "3.");
  EXPECT_EQ(ours_in(6, "%.1500f", 0.1), "0.100");

  EXPECT_EQ(ours_in(301, "%300d", 42), std::string(298, ' ') + "42");
  EXPECT_EQ(ours_in(100, "%300d", 42), std::string(99, ' '));
  EXPECT_EQ(ours_in(100, "%-300d", 42), "42" + std::string(97, ' '));
  EXPECT_EQ(ours_in(100, "%.300d", 42), std::string(99, '0'));

  const std::string long_format(2000, 'x');
  EXPECT_EQ(ours_in(100, long_format.c_str()), std::string(99, 'x'));
  EXPECT_EQ(ours_in(2001, long_format.c_str()), long_format);
}

TEST(Formatter, HugeWidthsAndPrecisionsSaturateAt65535) {
  EXPECT_EQ(ours_in(70000, "%99999d", 42), std::string(65533, ' ') + "42");
  EXPECT_EQ(ours_in(70000, "%.4294967296d", 42), std::string(65533, '0') + "42");
  // 2000 digits of width.
  const std::string wide = "%" + std::string(2000, '9') + "d|";
  EXPECT_EQ(ours_in(70000, wide.c_str(), 42), std::string(65533, ' ') + "42|");
  EXPECT_EQ(ours_in(256, wide.c_str(), 42), std::string(255, ' '));
  const std::string precise = "%." + std::string(2000, '9') + "f";
  const std::string text = ours_in(70000, precise.c_str(), 1.0);
  EXPECT_EQ(text, "1." + std::string(65535, '0'));
}

}  // namespace
