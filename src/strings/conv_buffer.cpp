// Filling the working buffer of number parsing.
//
// Only the number at the start of a string matters, so a copy stops after
// 255 characters and the buffer always ends with a zero byte: a longer string
// never runs past the buffer. The terminator is tested before the separator,
// so a separator of 0 never carries a copy past the end of its string.

#include "strings/conv_buffer.h"

#include "strings/unit_access.h"

namespace xostr::strings {
namespace {

// One per thread, so that number calls of several threads never overwrite
// each other's text.
thread_local char xosConvBuff[kConvBuffSize];

constexpr std::size_t kMostCharacters = kConvBuffSize - 1;

}  // namespace

// A non-ASCII separator is still read as the decimal point: the separator
// test comes before the end at the first unit of 0x80 or above, so a caller
// whose separator lies outside ASCII gets its fractions.
const char *narrow_into_conv_buffer(const void *s, std::uint16_t separator) {
  std::size_t n = 0;
  for (; n < kMostCharacters; ++n) {
    const std::uint16_t unit = WideUnits::load(s, n);
    if (unit == 0) break;
    if (unit == separator) {
      xosConvBuff[n] = '.';
    } else if (unit >= 0x80) {
      break;
    } else {
      xosConvBuff[n] = static_cast<char>(unit);
    }
  }
  xosConvBuff[n] = '\0';
  return xosConvBuff;
}

const char *copy_into_conv_buffer(const void *s, std::uint8_t separator) {
  std::size_t n = 0;
  for (; n < kMostCharacters; ++n) {
    const std::uint8_t byte = ByteUnits::load(s, n);
    if (byte == 0) break;
    xosConvBuff[n] = byte == separator ? '.' : static_cast<char>(byte);
  }
  xosConvBuff[n] = '\0';
  return xosConvBuff;
}

}  // namespace xostr::strings
