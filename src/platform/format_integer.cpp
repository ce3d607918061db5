/*
 * Turns an integer into text in separate pieces: a sign or base prefix, leading zeros, digits and
 * padding. The raw bits are first cut to the directive's size and split into magnitude and sign,
 * so the digit code works on unsigned values alone. The lengths of the pieces then settle the
 * padding, and the pieces go to the sink from left to right.
 */
#include "platform/format_integer.h"

#include <charconv>
#include <cstddef>

namespace xostr::platform {
namespace {

struct Magnitude {
  std::uint32_t value;
  bool negative;
};

Magnitude magnitude_of(const FormatDirective &directive, std::uint32_t bits) {
  const bool is_long = directive.size == FormatSize::kLong;
  if (directive.type != 'd' && directive.type != 'i') {
    return {is_long ? bits : bits & 0xFFFFu, false};
  }
  // The cast to 16 bits carries the sign: bits 0xFFFF become -1 for a short d, but stay 65535 for
  // u.
  const std::int32_t value = is_long ? static_cast<std::int32_t>(bits)
                                     : static_cast<std::int16_t>(bits & 0xFFFFu);
  // Negated in unsigned arithmetic, so that the most negative value has its
  // magnitude too.
  if (value < 0) return {0u - static_cast<std::uint32_t>(value), true};
  return {static_cast<std::uint32_t>(value), false};
}

int base_of(char type) {
  switch (type) {
    case 'o': return 8;
    case 'x':
    case 'X': return 16;
    default: return 10;
  }
}

}  // namespace

void put_integer(FormatSink &sink, const FormatDirective &directive, std::uint32_t bits) {
  const Magnitude m = magnitude_of(directive, bits);

  char digits[11];  // 32 bits in octal take 11 digits
  std::size_t count = 0;
  // A precision of 0 writes no digit for the value 0.
  if (m.value != 0 || directive.precision.value_or(1) != 0) {
    count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, m.value, base_of(directive.type)).ptr -
        digits);
  }
  if (directive.type == 'X') {
    for (std::size_t i = 0; i < count; ++i)
      if (digits[i] >= 'a') digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
  }

  // The precision is a minimum digit count: 42 with precision 5 gets 3 zeros, and a longer number
  // is not cut.
  std::size_t zeros = directive.precision ? padding(*directive.precision, count) : 0;
  // "#o" makes the first digit a 0, adding one only when there is none.
  if (directive.alternate && directive.type == 'o' && zeros == 0 &&
      (count == 0 || digits[0] != '0'))
    zeros = 1;

  // Two bytes suffice: a sign goes only with d and i, "0x" only with x and X.
  char prefix[2];
  std::size_t prefix_length = 0;
  if (m.negative) {
    prefix[prefix_length++] = '-';
  } else if (directive.type == 'd' || directive.type == 'i') {
    if (directive.plus) prefix[prefix_length++] = '+';
    else if (directive.space) prefix[prefix_length++] = ' ';
  } else if (directive.alternate && (directive.type == 'x' || directive.type == 'X') &&
             m.value != 0) {
    prefix[prefix_length++] = '0';
    prefix[prefix_length++] = directive.type;
  }

  // The prefix counts towards the width and goes before padding zeros but after padding spaces: 42
  // has pad 2 under both "%+05d" and "%+5d", giving "+0042" and "  +42".
  const std::size_t pad = padding(directive.width, prefix_length + zeros + count);
  const bool zero_pad = directive.zero && !directive.left && !directive.precision;
  if (!directive.left && !zero_pad) sink.fill(' ', pad);
  sink.append(prefix, prefix_length);
  if (zero_pad) sink.fill('0', pad);
  sink.fill('0', zeros);
  sink.append(digits, count);
  if (directive.left) sink.fill(' ', pad);
}

}  // namespace xostr::platform
