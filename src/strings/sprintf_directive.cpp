#include "strings/sprintf_directive.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/formatter.h"

namespace xostr::strings {
namespace {

// Each of the two scratch areas of a numeric conversion, one for its
// narrowed directive and one for its text, holds 256 bytes.
constexpr std::size_t kScratchBytes = 256;

// The letters that end a directive when it is narrowed to bytes.
constexpr char kDirectiveEnds[] = "diuoxXfeEgGcspn*";
// The type letters of a conversion, each of which takes a value.
constexpr char kTypeLetters[] = "diouxXeEfgGnpsc";

std::uint16_t unit_at(const void *p) { return WideUnits::load(p, 0); }
std::uint8_t low_byte(const void *p, std::size_t i) {
  return static_cast<std::uint8_t>(WideUnits::load(p, i) & 0xFFu);
}

// Decimal digits at *ppFormat, accumulated in 16 bits; kSprintfUnspecified
// when there are none.
std::uint16_t read_number(const void **ppFormat) {
  std::uint16_t unit = unit_at(*ppFormat);
  if (unit < '0' || unit > '9') return kSprintfUnspecified;
  std::uint16_t value = 0;
  do {
    value = static_cast<std::uint16_t>(value * 10 + (unit - '0'));
    *ppFormat = next_unit(*ppFormat);
    unit = unit_at(*ppFormat);
  } while (unit >= '0' && unit <= '9');
  return value;
}

bool ends_directive(std::uint8_t byte) {
  return byte != 0 && std::strchr(kDirectiveEnds, byte) != nullptr;
}

void put_spaces(SprintfOutput &out, std::size_t n) {
  for (; n > 0 && !out.full(); --n) out.put(0x0020);
}

// Writes the 16-bit string s with the width and precision of its directive: at
// most `precision` units of it, padded with spaces to the width, before it
// or, with "-", after it.
void put_string(SprintfOutput &out, const void *s, std::uint16_t flags, std::uint16_t width,
                std::uint16_t precision) {
  // An absent string is written as an empty one.
  static constexpr std::uint16_t kEmpty = 0;
  if (s == nullptr) s = &kEmpty;
  // No more than the output can hold is measured: a longer string leaves no
  // room for padding either way.
  const std::size_t length = bounded_length<WideUnits>(
      s, precision == kSprintfUnspecified ? SprintfOutput::kMaxUnits : precision);
  const std::size_t padding =
      width != kSprintfUnspecified && width > length ? width - length : 0;
  const bool left = (flags & kSprintfLeft) != 0;
  if (!left) put_spaces(out, padding);
  for (std::size_t i = 0; i < length && !out.full(); ++i) out.put(WideUnits::load(s, i));
  if (left) put_spaces(out, padding);
}

// Narrows the directive at pDirective to bytes: "%", then the low byte of each unit
// up to and including the first that ends a directive. A run of digits goes on
// as the number it makes, saturated at 65535, after a single "0" when it
// starts with zeros and is a width (where the formatter reads "0" as its
// flag): the formatter reads the same width and precision as from the
// digits themselves, and no directive outgrows the area however many digits it
// has. The units before the type letter are a flag, digits, "." and a
// prefix, none of which ends a directive.
void narrow_directive(const void *pDirective, char (&area)[kScratchBytes]) {
  std::size_t n = 0;
  const auto put = [&](char c) {
    if (n < kScratchBytes - 1) area[n++] = c;
  };
  put('%');
  std::size_t i = 1;
  for (std::uint8_t byte = low_byte(pDirective, i); !ends_directive(byte);
       byte = low_byte(pDirective, i)) {
    if (byte < '0' || byte > '9') {
      put(static_cast<char>(byte));
      ++i;
      continue;
    }
    const bool precision = low_byte(pDirective, i - 1) == '.';
    if (byte == '0' && !precision) put('0');
    std::uint32_t value = 0;
    for (; byte >= '0' && byte <= '9'; byte = low_byte(pDirective, ++i))
      value = std::min<std::uint32_t>(value * 10 + (byte - '0'), 0xFFFF);
    if (value != 0 || precision) {
      char digits[8];
      const auto written = std::to_chars(digits, digits + sizeof digits, value);
      for (const char *d = digits; d != written.ptr; ++d) put(*d);
    }
  }
  put(static_cast<char>(low_byte(pDirective, i)));
  area[n] = 0;
}

}  // namespace

bool xoSTRISprintfGetFlags(const void **ppFormat, std::uint16_t *pFlags) {
  *pFlags = 0;
  switch (unit_at(*ppFormat)) {
    case 0: return false;
    case '-': *pFlags = kSprintfLeft; break;
    case '+': *pFlags = kSprintfPlus; break;
    case ' ': *pFlags = kSprintfSpace; break;
    case '#': *pFlags = kSprintfAlternate; break;
    default: return true;
  }
  *ppFormat = next_unit(*ppFormat);
  return true;
}

void xoSTRISprintfGetWidth(const void **ppFormat, std::uint16_t *pWidth) {
  *pWidth = read_number(ppFormat);
}

void xoSTRISprintfGetPrecision(const void **ppFormat, std::uint16_t *pPrecision) {
  *pPrecision = kSprintfUnspecified;
  if (unit_at(*ppFormat) != '.') return;
  *ppFormat = next_unit(*ppFormat);
  *pPrecision = read_number(ppFormat);
}

bool xoSTRISprintfGetPrefix(const void **ppFormat, std::uint16_t *pFlags) {
  switch (unit_at(*ppFormat)) {
    case 0: return false;
    case 'h': *pFlags |= kSprintfShort; break;
    case 'l':
    case 'L': *pFlags |= kSprintfLong; break;
    default: return true;
  }
  *ppFormat = next_unit(*ppFormat);
  return true;
}

bool xoSTRISprintfGetType(const void **ppFormat, std::uint16_t *pType, std::uint16_t flags,
                          std::va_list *args, platform::FormatValue *pValue) {
  const std::uint16_t unit = unit_at(*ppFormat);
  const char type = static_cast<char>(unit & 0xFFu);
  if (unit == 0 || type == 0 || std::strchr(kTypeLetters, type) == nullptr) return false;
  *pValue = platform::fetch_value(type, (flags & kSprintfLong) != 0, args);
  *pType = static_cast<std::uint8_t>(type);
  *ppFormat = next_unit(*ppFormat);
  return true;
}

void xoSTRISprintfOutput(SprintfOutput &out, const void *pDirective, std::uint16_t type,
                         std::uint16_t flags, std::uint16_t width, std::uint16_t precision,
                         const platform::FormatValue &value) {
  if (type == 'c') {
    const std::uint16_t one_unit[2] = {static_cast<std::uint16_t>(value.integer), 0};
    put_string(out, one_unit, flags, width, precision);
    return;
  }
  if (type == 's') {
    put_string(out, value.address, flags, width, precision);
    return;
  }
  char directive[kScratchBytes];
  narrow_directive(pDirective, directive);
  char text[kScratchBytes];
  const std::size_t length = platform::format_value(text, sizeof text, directive, value);
  for (std::size_t i = 0; i < length; ++i) out.put(static_cast<std::uint8_t>(text[i]));
}

}  // namespace xostr::strings
