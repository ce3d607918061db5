// The digits come from std::to_chars, which is exact and reads no locale.
// A double has at most 1074 digits after the point in fixed notation and at
// most 767 significant digits, so every digit asked for past kExactDigits is
// a 0: the text is built with kExactDigits at most and the rest of the
// precision is written as zeros. A precision of 65535 costs no more area
// than one of 1100, and the result is still exact.
#include "platform/format_real.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xostr::platform {
namespace {

constexpr std::uint32_t kExactDigits = 1100;
// Sign, 309 integer digits, point, kExactDigits digits and an exponent.
constexpr std::size_t kTextArea = 1 + 309 + 1 + kExactDigits + 8;

// The text of one real, sign included: chars[0, length), with `zeros` more
// 0 digits due at `zeros_at` (the end of the digits, before any exponent).
struct RealText {
  char chars[kTextArea];
  std::size_t length = 0;
  std::size_t zeros_at = 0;
  std::uint32_t zeros = 0;

  void set(double value, std::chars_format format, std::uint32_t precision) {
    const std::uint32_t exact = std::min(precision, kExactDigits);
    // The area holds the longest text, so to_chars cannot run out of room.
    length = static_cast<std::size_t>(
        std::to_chars(chars, chars + kTextArea, value, format, static_cast<int>(exact)).ptr -
        chars);
    zeros = precision - exact;
    const char *e = static_cast<const char *>(std::memchr(chars, 'e', length));
    zeros_at = e == nullptr ? length : static_cast<std::size_t>(e - chars);
  }
  bool has_point() const { return std::memchr(chars, '.', zeros_at) != nullptr; }
  void insert(std::size_t at, char c) {
    std::memmove(chars + at + 1, chars + at, length - at);
    chars[at] = c;
    ++length;
    if (zeros_at >= at) ++zeros_at;
  }
  void erase(std::size_t at, std::size_t n) {
    std::memmove(chars + at, chars + at + n, length - at - n);
    length -= n;
    zeros_at -= n;
  }
  // The decimal exponent of a text in scientific notation.
  int exponent() const {
    int value = 0;
    for (std::size_t i = zeros_at + 2; i < length; ++i) value = value * 10 + (chars[i] - '0');
    return chars[zeros_at + 1] == '-' ? -value : value;
  }
};

// "%g": scientific notation when the exponent is below -4 or not below the
// precision, else fixed notation; without "#", trailing zeros of the
// fraction and a bare point go.
void set_general(RealText &text, double value, std::uint32_t precision, bool alternate) {
  const std::uint32_t p = precision == 0 ? 1 : precision;
  text.set(value, std::chars_format::scientific, p - 1);
  const int x = text.exponent();
  if (x >= -4 && static_cast<std::int64_t>(p) > x) {
    const std::int64_t decimals = static_cast<std::int64_t>(p) - 1 - x;
    text.set(value, std::chars_format::fixed, static_cast<std::uint32_t>(decimals));
  }
  if (alternate || !text.has_point()) return;
  text.zeros = 0;
  std::size_t end = text.zeros_at;
  while (text.chars[end - 1] == '0') --end;
  if (text.chars[end - 1] == '.') --end;
  text.erase(end, text.zeros_at - end);
}

}  // namespace

void put_real(FormatSink &sink, const FormatDirective &directive, double value) {
  RealText text;
  const bool finite = std::isfinite(value);
  const std::uint32_t precision = directive.precision.value_or(6);
  if (!finite) {
    text.set(value, std::chars_format::general, 0);  // "inf" or "nan", no digits
  } else if (directive.type == 'e' || directive.type == 'E') {
    text.set(value, std::chars_format::scientific, precision);
  } else if (directive.type == 'f') {
    text.set(value, std::chars_format::fixed, precision);
  } else {
    set_general(text, value, precision, directive.alternate);
  }
  if (finite && directive.alternate && !text.has_point()) text.insert(text.zeros_at, '.');
  if (directive.type == 'E' || directive.type == 'G') {
    for (std::size_t i = 0; i < text.length; ++i)
      if (text.chars[i] >= 'a' && text.chars[i] <= 'z')
        text.chars[i] = static_cast<char>(text.chars[i] - 'a' + 'A');
  }

  // The sign stands apart so that zeros of the padding go after it.
  const char *body = text.chars;
  std::size_t body_length = text.length;
  std::size_t zeros_at = text.zeros_at;
  char sign = 0;
  if (body[0] == '-') {
    sign = '-';
    ++body;
    --body_length;
    --zeros_at;
  } else if (directive.plus) {
    sign = '+';
  } else if (directive.space) {
    sign = ' ';
  }

  const std::size_t pad = padding(directive.width, (sign != 0 ? 1 : 0) + body_length + text.zeros);
  const bool zero_pad = directive.zero && !directive.left && finite;
  if (!directive.left && !zero_pad) sink.fill(' ', pad);
  if (sign != 0) sink.put(sign);
  if (zero_pad) sink.fill('0', pad);
  sink.append(body, zeros_at);
  sink.fill('0', text.zeros);
  sink.append(body + zeros_at, body_length - zeros_at);
  if (directive.left) sink.fill(' ', pad);
}

}  // namespace xostr::platform
